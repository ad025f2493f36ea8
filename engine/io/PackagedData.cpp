/*
 * Resolves a requested path against a root folder, refuses it unless the canonical result lies
 * beneath that root, then loads the whole file into memory. Each accessor goes through IsDone(),
 * which runs Complete() once, so results may be asked for in any order and come from the stored
 * members afterwards.
 */
#include "engine/io/PackagedData.h"

#include "engine/core/App.h"

#include <fstream>

namespace engine
{
namespace
{
/// True when `path` lies inside `folder` (both canonical).
bool Inside(const std::filesystem::path& folder, const std::filesystem::path& path)
{
    auto f = folder.begin();
    auto p = path.begin();
    // Compares whole components, not characters: "/data/pack2/a" is not inside "/data/pack",
    // though the strings share a prefix.
    for (; f != folder.end(); ++f, ++p)
    {
        if (p == path.end() || *f != *p)
            return false;
    }
    // The folder itself does not count as inside.
    return p != path.end();
}
} // namespace

PackagedDataRequest::PackagedDataRequest(std::string path)
    : PackagedDataRequest(std::filesystem::path(App::PackagedDataPath()), std::move(path))
{
}

PackagedDataRequest::PackagedDataRequest(std::filesystem::path root, std::string path)
    : m_root(std::move(root)), m_path(std::move(path))
{
}

bool PackagedDataRequest::IsDone()
{
    if (!m_done)
        Complete();
    return true;
}

const std::string& PackagedDataRequest::Error()
{
    IsDone();
    return m_error;
}

const std::string& PackagedDataRequest::Text()
{
    IsDone();
    return m_data;
}

std::span<const std::uint8_t> PackagedDataRequest::Bytes()
{
    IsDone();
    return {reinterpret_cast<const std::uint8_t*>(m_data.data()), m_data.size()};
}

void PackagedDataRequest::Complete()
{
    // Set before the work, so a failed request is final too and is not retried.
    m_done = true;
    std::error_code ec;
    const std::filesystem::path root = std::filesystem::weakly_canonical(m_root, ec);
    std::filesystem::path wanted(m_path);
    if (wanted.is_relative())
        wanted = m_root / wanted;
    const std::filesystem::path file = std::filesystem::weakly_canonical(wanted, ec);
    if (ec || !Inside(root, file))
    {
        m_error = "path outside the packaged data folder: " + m_path;
        return;
    }
    if (!std::filesystem::is_regular_file(file, ec))
    {
        m_error = "file not found: " + m_path;
        return;
    }
    std::ifstream in(file, std::ios::binary);
    std::string data;
    char buffer[65536];
    // The last block is usually short and fails the stream, so gcount() decides: 70000 bytes
    // arrive as 65536, then 4464.
    while (in.read(buffer, sizeof buffer) || in.gcount() > 0)
        data.append(buffer, static_cast<std::size_t>(in.gcount()));
    // A file that could not be opened ends here as well, since it never reaches end of file.
    if (!in.eof() || in.bad())
    {
        m_error = "cannot read: " + m_path;
        return;
    }
    m_data = std::move(data);
}
} // namespace engine
