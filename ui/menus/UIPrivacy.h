#pragma once

#include "engine/core/Ref.h"
#include "engine/ui/Button.h"
#include "framework/managers/UIBase.h"

#include <cstdint>

namespace engine
{
struct EnumInfo;
}

/// The region the privacy notice was made for.
enum class Area : std::int32_t
{
    CN = 0,
    Other = 1,
};
const engine::EnumInfo& DescribeEnum(Area);

/// The privacy notice: confirm hides it, quit ends the application.
class UIPrivacy : public UIBase
{
    ENGINE_COMPONENT(UIPrivacy, UIBase)
public:
    engine::Ref<engine::Button> quit;
    engine::Ref<engine::Button> confirm;
    /// Never read.
    Area area = Area::CN;

    static void DeclareFields(engine::FieldList<UIPrivacy>& f);

    /// Binds the two buttons, as the scene would: before the screen first opens, whenever that is.
    void EntityOnInitialize() override;
    void Confirm();
    void Quit();
    /// Empty.
    void InitAds() {}
};
