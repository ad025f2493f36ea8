/*
 * Switches a component's flag first and then runs the matching hook, which therefore already sees
 * the new state.
 */
#include "framework/world/ComponentBase.h"

void ComponentBase::ComponentEnable()
{
    active = true;
    ComponentOnEnable();
}

void ComponentBase::ComponentDisable()
{
    active = false;
    ComponentOnDisable();
}
