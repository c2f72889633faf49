#pragma once
#include "engine/layout/View.h"
#include "engine/text/Label.h"
#include "engine/widgets/Button.h"
#include "foundation/ui/UIBase.h"
#include "foundation/ui/UITypeSetting.h"

/// The ship's home, the first tab of the bottom menu: the player's level and name and the ways into the ship's
/// rooms and the contents around them, with their red dots and locked looks.
class UIHome : public UIBase {
    COMPONENT(UIHome)
public:
    VIEW(engine::Label, _userLevelText);
    VIEW(engine::Label, _userNameText);
    VIEW(engine::Button, _captainRoomBtn);
    VIEW(engine::Button, _shopTokenBtn);
    VIEW(engine::Button, _guildBtn);
    VIEW(engine::Button, _missionBtn);
    VIEW(engine::Button, _alchemyBtn);
    VIEW(engine::Button, _returnBtn);
    VIEW(engine::Button, _corvanePartsBtn);
    VIEW(engine::Button, _relicBtn);
    VIEW(engine::GameObject, _captainRedDotObj);
    VIEW(engine::GameObject, _missionRedDot);
    VIEW(engine::GameObject, _relicRedDot);
    VIEW(engine::GameObject, _guildRedDot);
    VIEW(UITypeSetting, _alchemyTypeSetting);
    VIEW(UITypeSetting, _relicTypeSetting);
    VIEW(UITypeSetting, _returnTypeSetting);
    VIEW(UITypeSetting, _guildTypeSetting);

    /// Set while a return to base is on its way: from the confirmation's request until its reward is taken.
    static inline bool isReturuning = false;
    static void ReturnSet(bool value) { isReturuning = value; }

    void onCreate() override;
    void onActivate(const ParamRef& param) override;
    void onDeactivate() override;

    void OnClickCaptainRoomBtn();
    void OnClickShopTokenBtn();
    void OnClickGuildBtn();
    void OnClickMissionBtn();
    void OnClickAlchemyBtn();
    void OnClickReturnBtn();
    void OnClickCorvanePartsBtn();
    void OnClickRelicBtn();

    void BuildUserInfo();
    void BuildMissionRedDot();
    void BuildRelicRedDot();
    void BuildCaptainRedDot();
    void BuildGuildRedDot();
    void BuildAlchemyTypeSetting();
    void BuildRelicTypeSetting();
    void BuildReturnTypeSetting();
    void BuildGuildTypeSetting();
};
