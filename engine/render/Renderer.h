#pragma once

#include "engine/core/Component.h"
#include "engine/render/Material.h"

#include <memory>

namespace engine
{
/// Draws its object with a material (no pixels are drawn). Disabling the component hides the object's drawing.
/// The shared material is the asset; GetMaterial gives this renderer its own copy on first use, so changes to it
/// touch no other renderer.
class Renderer : public Component
{
    ENGINE_COMPONENT(Renderer, Component)
public:
    Renderer();
    ~Renderer() override;

    /// The material asset (may be null).
    Material* BaseMaterial() const { return m_material; }
    /// Replaces the asset and drops this renderer's own copy.
    void SetBaseMaterial(Material* material);
    /// This renderer's own material: a copy of the shared one made on first use (an empty material without one).
    Material* GetMaterial();
    /// True once GetMaterial has made this renderer's own copy.
    bool HasOwnMaterial() const { return m_ownMaterial != nullptr; }

    static void DeclareFields(FieldList<Renderer>& f);

private:
    Material* m_material = nullptr;
    std::unique_ptr<Material> m_ownMaterial;
};
} // namespace engine
