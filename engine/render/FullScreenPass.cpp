/*
 * Counts each application to a camera, then calls an overridable hook, and hands out a private
 * material copied from the base on demand.
 */
#include "engine/render/FullScreenPass.h"

#include "engine/render/Camera.h"

namespace engine
{
FullScreenPass::FullScreenPass() = default;
FullScreenPass::~FullScreenPass() = default;

void FullScreenPass::DeclareFields(FieldList<FullScreenPass>& f)
{
    f.Add<&FullScreenPass::m_material>("material");
}

// Dropping the copy invalidates pointers GetMaterial returned earlier.
void FullScreenPass::SetBaseMaterial(Material* material)
{
    m_material = material;
    m_ownMaterial.reset();
}

Material* FullScreenPass::GetMaterial()
{
    // Later edits to the base do not reach an existing copy.
    if (!m_ownMaterial)
        m_ownMaterial = m_material ? std::make_unique<Material>(*m_material) : std::make_unique<Material>();
    return m_ownMaterial.get();
}

void FullScreenPass::Apply(Camera& camera)
{
    ++m_appliedFrames;
    OnPass(camera);
}

void FullScreenPass::OnPass(Camera&) {}
} // namespace engine
