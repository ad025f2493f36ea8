#pragma once

#include "framework/world/SingletonUI.h"

/// The minimap screen, opened and closed by the status bar. What it draws comes with the minimap itself.
class UIMinMap : public SingletonUI<UIMinMap>
{
    ENGINE_COMPONENT(UIMinMap, UIBase)
};
