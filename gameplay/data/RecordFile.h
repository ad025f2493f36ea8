#pragma once

#include "engine/core/App.h"
#include "engine/core/Exception.h"
#include "framework/managers/FileManager.h"
#include "gameplay/data/RecordState.h"
#include "gameplay/data/SaveRecords.h"

#include <functional>
#include <memory>
#include <string>
#include <vector>

/// The file handling shared by the three save records. A record holds its two paths and its RecordState.
class RecordFile
{
public:
    /// Brings a record read from its file into the shape the game relies on: returns one line per repair (none
    /// when it was sound); engine::FormatError when it cannot be repaired without losing what it holds.
    template <class T>
    using Repair = std::function<std::vector<std::string>(T&)>;

    /// True when the folder `dir` or the file `path` does not exist: the record then writes its first-run contents.
    static bool Missing(const std::string& dir, const std::string& path);

    /// Writes `record` whole to its file, creating the folder first when it is missing. Errors reach the caller;
    /// InvalidOperationError for a record that has not loaded, whose contents are not the file's.
    template <class T>
    static void Save(const T& record)
    {
        if (record._state == RecordState::Unread)
            RefuseUnread(record._savaDataPath);
        Store(record);
    }

    /// The record kept in "/Data/" + `fileName` under the persistent folder. Sets the paths of `record` first.
    /// When the folder or the file is missing, and also when the file cannot be read back (cut short, damaged, of
    /// another class, or of a shape `repair` cannot mend), the file is moved aside with a warning, and `firstRun`
    /// puts the first-run contents into `record` (reset to a default T with its paths), which are written and read
    /// back. First-run contents once made are kept: a retry after a failed write writes them again as they are
    /// now. A record that `repair` mends is written back, its file as it was kept beside it, with a warning.
    /// Returns what was read, with the paths of `record`, as loaded.
    template <class T>
    static T Load(T& record, const std::string& fileName, const std::function<void()>& firstRun,
                  const Repair<T>& repair = {})
    {
        const std::string& persistent = engine::App::PersistentFolder();
        record._savaDirPath = persistent + "/Data";
        record._savaDataPath = persistent + "/Data/" + fileName;
        auto writeFirstRun = [&]
        {
            if (record._state == RecordState::Unread)
            {
                record = WithPathsOf(record, T());
                firstRun();
                record._state = RecordState::FirstRunMade;
            }
            Store(record);
        };
        if (Missing(record._savaDirPath, record._savaDataPath))
            writeFirstRun();
        std::vector<std::string> repairs;
        T loaded = WithPathsOf(record, *Read<T>(record._savaDataPath, writeFirstRun, repair, repairs));
        if (!repairs.empty())
        {
            const std::string kept = CopyAside(record._savaDataPath);
            Store(loaded);
            ReportRepaired(record._savaDataPath, kept, repairs);
        }
        loaded._state = RecordState::Loaded;
        return loaded;
    }

    /// Renames the file at `path` to `path` + ".damaged" (or ".damaged.2", ".damaged.3", ... when that name is
    /// taken) beside it, and returns the new path. Exception when the rename fails.
    static std::string MoveAside(const std::string& path);
    /// Copies the file at `path` to the name MoveAside would give it, and returns that name. Exception on failure.
    static std::string CopyAside(const std::string& path);

private:
    /// The file at `path` read back as a T and mended by `repair` (its lines in `repairs`). When it cannot be
    /// (cut short, damaged, holding another class of record, or beyond repair), it is moved aside (MoveAside) with
    /// a warning, `recover` puts the record's first-run contents in place and writes them, and the new file is
    /// read instead.
    template <class T>
    static std::shared_ptr<T> Read(const std::string& path, const std::function<void()>& recover,
                                   const Repair<T>& repair, std::vector<std::string>& repairs)
    {
        FileManager& files = *FileManager::Instance();
        std::string problem;
        try
        {
            if (std::shared_ptr<T> read = files.ReadFile<T>(path, SaveBinding()))
            {
                if (repair)
                    repairs = repair(*read);
                return read;
            }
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
        if (repair)
            repairs = repair(*read);
        return read;
    }

    /// Writes `record` whole to its file, creating the folder first when it is missing. Errors reach the caller.
    template <class T>
    static void Store(const T& record)
    {
        FileManager& files = *FileManager::Instance();
        if (!files.ExistDirectory(record._savaDirPath))
            CreateFolder(record._savaDirPath);
        files.SavaFile(record._savaDataPath, record, SaveBinding());
    }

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
    /// A warning naming the file, its repairs and the copy `kept` of it as it was.
    static void ReportRepaired(const std::string& path, const std::string& kept,
                               const std::vector<std::string>& repairs);
    [[noreturn]] static void RefuseUnread(const std::string& path);
    /// The first of `path` + ".damaged", ".damaged.2", ... that names nothing.
    static std::string FreeAsideName(const std::string& path);
};
