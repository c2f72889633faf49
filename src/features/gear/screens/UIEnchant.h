#pragma once
#include <string>

#include "engine/layout/View.h"
#include "engine/routines/Routine.h"
#include "engine/text/Label.h"
#include "engine/widgets/Button.h"
#include "engine/widgets/Slider.h"
#include "engine/widgets/Toggle.h"
#include "foundation/core/BBNumber.h"
#include "foundation/core/CommonEnum.h"
#include "foundation/core/MM.h"
#include "foundation/ui/UIBase.h"
#include "foundation/ui/UIButtonUtil.h"
#include "foundation/ui/UISequentialPlay.h"
#include "foundation/ui/UITypeSetting.h"

namespace features {

class UIEnchant;

/// One role's enchant: its level, rate and the next level's price, with a button that buys a level per tap and,
/// held, keeps buying, five at a time once held a second.
class SlotEnchant : public engine::Component {
    COMPONENT(SlotEnchant)
public:
    static constexpr float LEVEL_UP_ADD_SPEED_DELAY = 1.0f;
    static constexpr float LEVEL_UP_SPEED_FIRST = 0.1f;

    VIEW(engine::Label, _nameText);
    VIEW(UIButtonUtil, _levelUpBtnUtil);
    VIEW(engine::Label, _levelText);
    VIEW(engine::Label, _rateText);
    VIEW(engine::Label, _plusRateText);
    VIEW(UITypeSetting, _level100TypeSetting);
    VIEW(engine::GameObject, _levelUpFxObj);
    VIEW(engine::GameObject, _levelUpTextObj);
    VIEW(engine::GameObject, _level100UpFxObj);

    void OnCreate(UIEnchant& screen, foundation::Role role);
    void Build();
    void BuildInfo();
    void BuildCanLevelUp();
    void BuildButton();
    void OnClickLevelUpBtn();
    void OnUpLevelUpBtn();
    void AfterLevelUp();
    void LevelUp();
    void AfterAutoLevelUp(const BBNumber& before);
    /// The enchant tutorial's own button over the level-up button: one level, whatever it costs here.
    VIEW_EVENT(OnClickTutorialLevelUpBtn);
    foundation::Role role() const { return _role; }
    int lvlUpAmount = 1;
    bool isPromote = false;

private:
    engine::Routine UpdateLevelAmount();
    UIEnchant* _uiEnchant = nullptr;
    foundation::Role _role = foundation::Role::NONE;
    DownListener* _levelUpListener = nullptr;
    BBNumber _beforeValue;
    engine::RoutineHandle _amountRoutine;
    engine::Handle<engine::Label> _costText;
};

/// The enchant tab: the four role enchants, the engine's mana production with its progress bar, and the switch of
/// the automatic purchase.
class UIEnchant : public UIBase {
    COMPONENT(UIEnchant)
public:
    VIEW(engine::Gauge, _getManaTimeSlider);
    VIEW(engine::Label, _createManaText);
    VIEW(SlotEnchant, _tankerSlot);
    VIEW(SlotEnchant, _meleeDealerSlot);
    VIEW(SlotEnchant, _rangeDealerSlot);
    VIEW(SlotEnchant, _supporterSlot);
    VIEW(engine::Toggle, _autoLevelUpToggle);
    VIEW(engine::GameObject, _autoLevelUpLockObj);
    VIEW(UISequentialPlay, _slotSequentialPlay);
    VIEW(engine::Button, _infoBtn);

    void onCreate() override;
    void onActivate(const ParamRef& param) override;
    void AfterActivate() override;
    void onDeactivate() override;

    void BuildManaEarn();
    void BuildSlots();
    void BuildAutoEnchantBtn();
    void UpdateCanLevelUp();
    void AfterReturnBase();
    void AutoEnchantCb(const foundation::MM::Args& args);
    void SlotClickCb();
    void OnChangeAutoLevelUpToggle(bool isOn);
    SlotEnchant* slotOf(foundation::Role role);
    UISequentialPlay& SlotSequentialPlay() { return *_slotSequentialPlay; }

private:
    engine::Routine ManaTimeEnumerator();
    engine::RoutineHandle _manaRoutine;
};

/// The short explanation of the role enchant.
class PopupEnchantBubble : public UIBase {
    COMPONENT(PopupEnchantBubble)
public:
    VIEW(engine::Label, _tankerText);
    VIEW(engine::Button, _dimBtn);
    void onCreate() override;
    void onActivate(const ParamRef& param) override;
};

}  // namespace features
