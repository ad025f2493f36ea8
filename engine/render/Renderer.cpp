/*
 * Pairs a shared material with a private copy made on demand; replacing the shared one drops the
 * copy, so the next GetMaterial copies the new asset.
 */
#include "engine/render/Renderer.h"

namespace engine
{
Renderer::Renderer() = default;
Renderer::~Renderer() = default;

void Renderer::DeclareFields(FieldList<Renderer>& f)
{
    f.Add<&Renderer::m_material>("material");
}

void Renderer::SetBaseMaterial(Material* material)
{
    m_material = material;
    // Destroys the copy, so a pointer returned earlier by GetMaterial must not be used after this.
    m_ownMaterial.reset();
}

Material* Renderer::GetMaterial()
{
    if (!m_ownMaterial)
    {
        m_ownMaterial = m_material ? std::make_unique<Material>(*m_material) : std::make_unique<Material>();
        if (m_material)
            m_ownMaterial->SetPath(m_material->Path() + " (instance)");
    }
    return m_ownMaterial.get();
}
} // namespace engine
