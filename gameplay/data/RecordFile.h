#pragma once

#include "engine/core/App.h"
#include "engine/core/Exception.h"
#include "framework/managers/FileManager.h"
#include "gameplay/data/SaveRecords.h"

#include <functional>
#include <memory>
#include <string>

/// The file handling shared by the three save records.
class RecordFile
{
public:
    /// True when the folder `dir` or the file `path` does not exist: the record then writes its first-run contents.
    static bool Missing(const std::string& dir, const std::string& path);

    /// Writes `record` whole to `path`, creating the folder `dir` first when it is missing. Errors reach the caller.
    template <class T>
    static void Write(const std::string& dir, const std::string& path, const T& record)
    {
        FileManager& files = *FileManager::Instance();
        if (!files.ExistDirectory(dir))
            CreateFolder(dir);
        files.SavaFile(path, record, SaveBinding());
    }

    /// The file at `path` read back as a T. When it cannot be (cut short, damaged, or holding another class of
    /// record), it is moved aside (MoveAside) with a warning, `recover` puts the record's first-run contents in
    /// place and writes them, and the new file is read instead.
    template <class T>
    static std::shared_ptr<T> Read(const std::string& path, const std::function<void()>& recover)
    {
        FileManager& files = *FileManager::Instance();
        std::string problem;
        try
        {
            if (std::shared_ptr<T> read = files.ReadFile<T>(path, SaveBinding()))
                return read;
            problem = "it holds another kind of record";
        }
        catch (const engine::FormatError& e)
        {
            problem = e.what();
        }
        SetAside(path, problem);
        recover();
        std::shared_ptr<T> read = files.ReadFile<T>(path, SaveBinding());
        if (!read)
            throw engine::FormatError("save file " + path + " was written anew but reads back as another record");
        return read;
    }

    /// The record kept in "/Data/" + `fileName` under the persistent folder, read as Read does. Sets the paths of
    /// `record` first; when the folder or the file is missing, `firstRun` puts the first-run contents in `record` and
    /// writes them. A file that cannot be read back resets `record` to a default T (its paths kept) before
    /// `firstRun` runs again. Returns what was read, with the paths of `record`.
    template <class T>
    static T Load(T& record, const std::string& fileName, const std::function<void()>& firstRun)
    {
        const std::string& persistent = engine::App::PersistentFolder();
        record._savaDirPath = persistent + "/Data";
        record._savaDataPath = persistent + "/Data/" + fileName;
        if (Missing(record._savaDirPath, record._savaDataPath))
            firstRun();
        std::shared_ptr<T> read = Read<T>(record._savaDataPath,
                                          [&]
                                          {
                                              record = WithPathsOf(record, T());
                                              firstRun();
                                          });
        return WithPathsOf(record, *read);
    }

    /// Renames the file at `path` to `path` + ".damaged" (or ".damaged.2", ".damaged.3", ... when that name is
    /// taken) beside it, and returns the new path. Exception when the rename fails.
    static std::string MoveAside(const std::string& path);

private:
    /// `contents` with the save paths of `record`.
    template <class T>
    static T WithPathsOf(const T& record, T contents)
    {
        contents._savaDirPath = record._savaDirPath;
        contents._savaDataPath = record._savaDataPath;
        return contents;
    }

    static void CreateFolder(const std::string& dir);
    /// MoveAside and a warning naming the file, the problem and where the file is kept.
    static void SetAside(const std::string& path, const std::string& problem);
};
