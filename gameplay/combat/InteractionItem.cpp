/*
 * Registers the interaction fields under the names used in code.
 */
#include "gameplay/combat/InteractionItem.h"

void InteractionItem::DeclareFields(engine::FieldList<InteractionItem>& f)
{
    f.Add<&InteractionItem::isOpen>("isOpen");
    f.Add<&InteractionItem::openTime>("openTime");
}
