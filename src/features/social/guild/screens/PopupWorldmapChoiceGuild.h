#pragma once
#include "engine/core/Enum.h"
#include "engine/layout/View.h"
#include "engine/widgets/Button.h"
#include "foundation/ui/UIBase.h"
#include "foundation/ui/UIObjEnum.h"
#include "foundation/ui/UITypeSetting.h"

namespace features {

/// The two bosses of a guild: the guild boss and the guild cash boss.
ENUM(GuildType, int, ordinary = 0, masonry = 1)

/// One boss's button of the world map's guild choice: its tickets, the look of having some left, and a tap that
/// loads the boss's page.
class ObjWorldmapGuildBtn : public engine::Component {
    COMPONENT(ObjWorldmapGuildBtn)
public:
    VIEW(engine::Button, _thisBtn);
    VIEW(UIObjEnum, tUIObjEnum);
    VIEW_OPTIONAL(UITypeSetting, _buttonTypeSetting);

    void onCreate();
    void SetUIObjEnum(GuildType kind);
    void UpdateUIObjEnum();
    void UpdateButtonState(int tickets);
    void OnClick();
    GuildType guildType = GuildType::ordinary;
};

/// The choice between the guild's two bosses, opened from the world map by a guild member. The ticket counts are
/// read when it opens.
class PopupWorldmapChoiceGuild : public UIBase {
    COMPONENT(PopupWorldmapChoiceGuild)
public:
    VIEW_LIST(ObjWorldmapGuildBtn, _objList);
    VIEW_OPTIONAL(engine::Button, _dimBtn);

    void start() override;
    void onCreate() override;
    void onActivate(const ParamRef& param) override;
};

}  // namespace features
