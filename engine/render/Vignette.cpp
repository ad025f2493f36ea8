/*
 * Exposes the vignette's four values by field name, bound directly to the members and not to their
 * clamping setters.
 */
#include "engine/render/Vignette.h"

namespace engine
{
void Vignette::DeclareFields(FieldList<Vignette>& f)
{
    f.Add<&Vignette::m_intensity>("intensity");
    f.Add<&Vignette::m_smoothness>("smoothness");
    f.Add<&Vignette::m_color>("color");
    f.Add<&Vignette::m_opacity>("opacity");
}
} // namespace engine
