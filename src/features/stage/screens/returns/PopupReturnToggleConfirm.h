#pragma once
#include "engine/core/Ref.h"
#include "engine/layout/View.h"
#include "engine/text/Label.h"
#include "engine/widgets/Button.h"
#include "engine/widgets/Image.h"
#include "engine/widgets/Toggle.h"
#include "foundation/core/TickGenerator.h"
#include "foundation/ui/UIBase.h"

namespace features {
class Player;
}

/// The return to base: the stage reached, the magicite it brings, the pioneer bonus, three grades that multiply it
/// (the first free, the others for diamonds), the cool time, and the confirmation. The battle waits while it is
/// open; a confirmed return flies the ship home, anything else lets the battle go on.
class PopupReturnToggleConfirm : public UIBase {
    COMPONENT(PopupReturnToggleConfirm)
public:
    static constexpr const char* BONUS_TOGGLE_KEY = "return_bonus_toggle";
    static constexpr int BONUS_COUNT = 3;
    /// The privilege card of the shop's special tab, which the privilege button leads to.
    static constexpr int PrivilegeCardInAppId = 300;

    VIEW(engine::Label, _cashText);
    VIEW(engine::Label, _stageText);
    VIEW(engine::Label, _stageMagiciteText);
    VIEW(engine::Button, _pioneerInfoBtn);
    VIEW(engine::Label, _pioneerText);
    VIEW(engine::GameObject, _growthBuffObj);
    VIEW(engine::Button, _growthBuffBtn);
    VIEW(engine::Label, _growthBuffText);
    VIEW(engine::GameObject, _eventBuffObj);
    VIEW(engine::Label, _eventBuffText);
    /// The grades, each a toggle with its "x" multiplier and, past the free one, its price.
    VIEW_LIST(engine::Toggle, _bonusToggles);
    VIEW(engine::Label, _totalMagiciteText);
    /// The magicite's own icon beside the total, as every other magicite amount shows it.
    VIEW(engine::Image, _totalMagiciteIcon);
    VIEW(engine::Button, _closeBtn);
    /// The dimmed screen beside the panel: a tap there closes the question as its close button does.
    VIEW(engine::Button, _dimBtn);
    VIEW(engine::Button, _returnBtn);
    VIEW(engine::Label, _coolTimeText);
    VIEW(engine::Button, _privilegeBtn);
    VIEW(engine::Image, _privilegeImage);
    VIEW(engine::GameObject, _startStageObj);
    VIEW(engine::Label, _startStageName);
    VIEW(engine::Label, _startStageText);
    VIEW(engine::Button, _advLevelInfoBtn);
    VIEW_EVENT(OnClickAdvLevelInfo);

    void onCreate() override;
    void onActivate(const ParamRef& param) override;
    void AfterActivate() override;
    void onDeactivate() override;

    void BuildCoolTime();
    /// A grade chosen: kept for the next opening, and the total it brings.
    void OnToggle(int bonusType);
    void OnClickReturnBtn();
    void OnClickPioneerInfoBtn();
    void OnClickGrowthBuffInfoBtn();
    void OnClickPrivilegeBtn();
    void AfterReturn();

    int bonusType() const { return _bonusType; }
    int stage() const { return _stage; }

private:
    engine::Label* bonusLabel(int index, const char* name) const;
    engine::Ref<features::Player> _player;
    int _stage = 0;
    int _bonusType = 0;
    bool _successReturn = false;
    foundation::RemainTimer _timer;
};
