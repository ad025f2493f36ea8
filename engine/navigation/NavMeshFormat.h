#pragma once
// Private to engine/navigation: the baked mesh file. Little-endian as the machine writes it:
//   "BGNM", u32 version, f32 origin[3], f32 tileWidth, f32 tileHeight, i32 maxTiles, i32 maxPolys,
//   f32 agentRadius, f32 agentHeight, f32 agentClimb, u32 tileCount,
//   then per tile: i32 x, i32 z, u32 size, the tile's Detour data (size bytes).

#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

namespace engine::detail
{
constexpr char kNavMeshMagic[4] = {'B', 'G', 'N', 'M'};
constexpr std::uint32_t kNavMeshVersion = 1;

struct NavMeshHeader
{
    float origin[3] = {};
    float tileWidth = 0;
    float tileHeight = 0;
    std::int32_t maxTiles = 0;
    std::int32_t maxPolys = 0;
    float agentRadius = 0;
    float agentHeight = 0;
    float agentClimb = 0;
    std::uint32_t tileCount = 0;
};

/// Why a tile's Detour data (4-byte aligned) may not be handed to Detour, or empty when it may. `maxPolys` is the
/// mesh's polygon limit per tile.
std::string CheckTile(const std::uint8_t* data, std::size_t size, int maxPolys);

class ByteWriter
{
public:
    explicit ByteWriter(std::vector<std::uint8_t>& out) : m_out(out) {}
    template <class T>
    void Put(const T& value)
    {
        const auto* p = reinterpret_cast<const std::uint8_t*>(&value);
        m_out.insert(m_out.end(), p, p + sizeof(T));
    }
    void Bytes(const std::uint8_t* data, std::size_t size) { m_out.insert(m_out.end(), data, data + size); }

private:
    std::vector<std::uint8_t>& m_out;
};

class ByteReader
{
public:
    ByteReader(const std::uint8_t* data, std::size_t size) : m_data(data), m_size(size) {}
    template <class T>
    bool Get(T& value)
    {
        if (m_size - m_at < sizeof(T))
            return false;
        std::memcpy(&value, m_data + m_at, sizeof(T));
        m_at += sizeof(T);
        return true;
    }
    const std::uint8_t* Take(std::size_t size)
    {
        if (m_size - m_at < size)
            return nullptr;
        const std::uint8_t* p = m_data + m_at;
        m_at += size;
        return p;
    }
    bool AtEnd() const { return m_at == m_size; }

private:
    const std::uint8_t* m_data;
    std::size_t m_size;
    std::size_t m_at = 0;
};
} // namespace engine::detail
