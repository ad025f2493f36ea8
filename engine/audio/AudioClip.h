#pragma once

#include "engine/core/Assets.h"

#include <memory>
#include <string>
#include <vector>

namespace engine
{
/// A sound of a given length. No samples are held: playback only needs the length.
///
/// Clips are listed per resources folder in `<folder>/clips.json`: `[{"name": "shot", "length": 0.4}]`, and loaded
/// by path ("Audio/Gun/shot").
class AudioClip : public Asset
{
    ENGINE_TYPE(AudioClip, Asset)
public:
    AudioClip() = default;
    AudioClip(const std::string& name, float length);

    /// Seconds at pitch 1, >= 0.
    float Length() const { return m_length; }

    /// Assets loader and lister for clips listed in `<folder>/clips.json`.
    static std::unique_ptr<Asset> LoadListed(const std::string& path);
    static std::vector<std::string> ListFolder(const std::string& folder);
    static std::string ListFile(const std::string& folder);

private:
    float m_length = 0;
};
} // namespace engine
