#pragma once

#include "framework/world/SingletonUI.h"

/// The settings screen, opened and closed by the run's buttons. Its pages come with the settings screen itself.
class UISet : public SingletonUI<UISet>
{
    ENGINE_COMPONENT(UISet, UIBase)
};
