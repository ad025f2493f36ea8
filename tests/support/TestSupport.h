#pragma once

#include <cstdint>
#include <filesystem>
#include <string>

#include <gtest/gtest.h>

namespace testsupport
{
/// Called by every test main after the types are registered: installs the shared test environment.
void InstallEnvironment();

/// A fresh folder under the system's temporary folder, removed with its contents when the object goes.
class TempDir
{
public:
    TempDir();
    ~TempDir();
    TempDir(const TempDir&) = delete;
    TempDir& operator=(const TempDir&) = delete;
    const std::filesystem::path& Path() const { return m_path; }
    std::string String() const { return m_path.string(); }

private:
    std::filesystem::path m_path;
};

/// While it lives, no file this process writes grows beyond `bytes`: a write past that fails (EFBIG), as on a full
/// disk.
class FileSizeLimit
{
public:
    explicit FileSizeLimit(std::uint64_t bytes);
    ~FileSizeLimit();
    FileSizeLimit(const FileSizeLimit&) = delete;
    FileSizeLimit& operator=(const FileSizeLimit&) = delete;

private:
    std::uint64_t m_saved = 0;
    void (*m_handler)(int) = nullptr;
};

/// The source tree's assets folder (as configured by the build).
std::filesystem::path AssetsDir();
/// The build tree (where baked navigation meshes and built test programs live).
std::filesystem::path BuildDir();
/// True when running under CI (CI=true): tests that need an optional tool then fail instead of skipping.
bool UnderCi();
} // namespace testsupport

/// Expects `statement` to throw a std::exception whose what() contains `text`.
#define EXPECT_ERROR_TEXT(statement, text)                                                                             \
    do                                                                                                                 \
    {                                                                                                                  \
        bool thrown_ = false;                                                                                          \
        try                                                                                                            \
        {                                                                                                              \
            statement;                                                                                                 \
        }                                                                                                              \
        catch (const std::exception& e_)                                                                               \
        {                                                                                                              \
            thrown_ = true;                                                                                            \
            EXPECT_NE(std::string(e_.what()).find(text), std::string::npos)                                            \
                << "error text: " << e_.what() << "\nexpected to contain: " << (text);                                 \
        }                                                                                                              \
        EXPECT_TRUE(thrown_) << "expected an error containing: " << (text);                                            \
    } while (false)
