#pragma once

#include "engine/core/Assets.h"
#include "engine/math/Vector2.h"

#include <memory>
#include <string>
#include <vector>

namespace engine
{
/// A picture by path under assets/resources/ (no pixels are kept; only its size matters headless).
///
/// A sprite "Folder/name" exists when one of these is found, in this order:
/// - "Folder/name.png": the size is read from the file's header;
/// - "Folder/name.json" holding an object with a "sprite" member: {"sprite": {"width": 64, "height": 32}} (both
///   optional, 0 when left out), so that a template of the same name is never taken for a sprite;
/// - an entry "name" in the sprite list "Folder/sprites.json": {"name": [64, 32], "other": []} (a size, or an
///   empty array for an unknown size).
class Sprite final : public Asset
{
    ENGINE_TYPE(Sprite, Asset)
public:
    /// Size in pixels (0 when unknown).
    Vector2 Size() const { return m_size; }
    void SetSize(Vector2 size);

    /// The loader and folder lister registered with Assets (toolkit internal).
    static std::unique_ptr<Asset> Load(const std::string& path);
    static std::vector<std::string> List(const std::string& folder);

private:
    Vector2 m_size;
};
} // namespace engine
