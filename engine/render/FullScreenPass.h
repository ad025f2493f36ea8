#pragma once

#include "engine/core/Script.h"
#include "engine/render/Material.h"

#include <cstdint>
#include <memory>

namespace engine
{
class Camera;

/// A pass over the whole image of the camera on the same object, after that camera has rendered, through a
/// material whose float properties drive the effect. No pixels are drawn: the render step calls OnPass and counts
/// the frames. A script class: effects that change their material over time derive from it.
class FullScreenPass : public Script
{
    ENGINE_COMPONENT(FullScreenPass, Script)
public:
    FullScreenPass();
    ~FullScreenPass() override;

    Material* BaseMaterial() const { return m_material; }
    void SetBaseMaterial(Material* material);
    /// This pass's own copy of the material, made on first use (an empty material without one).
    Material* GetMaterial();

    /// Frames in which the pass ran.
    std::uint64_t AppliedFrames() const { return m_appliedFrames; }

    static void DeclareFields(FieldList<FullScreenPass>& f);

    /// Runs the pass for `camera` (the render step, engine internal).
    void Apply(Camera& camera);

protected:
    /// Called once per rendered frame of `camera`, after it rendered.
    virtual void OnPass(Camera& camera);

private:
    Material* m_material = nullptr;
    std::unique_ptr<Material> m_ownMaterial;
    std::uint64_t m_appliedFrames = 0;
};
} // namespace engine
