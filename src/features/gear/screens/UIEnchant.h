#pragma once
#include <deque>
#include <functional>
#include <string>

#include "engine/effects/ParticleSystem.h"
#include "engine/layout/View.h"
#include "engine/render/Canvas.h"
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

/// A gain text that rises from a level-up button, with a few sparks, and fades; its end hands it back to its slot.
class EnchantSlotTextObj : public engine::Component {
    COMPONENT(EnchantSlotTextObj)
public:
    static constexpr float RISE_SECONDS = 0.8f;
    static constexpr float RISE_UNITS = 56.0f;
    VIEW(engine::Label, _levelUpText);
    VIEW(engine::GameObject, _particleFx);

    void onCreate(std::function<void()> cb);
    void onActivate(const std::string& text);
    /// Shows the text (at `fontSize` unless 0) and plays its rise and sparks from the start.
    void PlaySlotText(const std::string& text, float fontSize);
    /// Hides the text, stops its sparks and rewinds the rise, then tells its slot.
    void HideSlot();
    bool isPlaying() const { return _tweenAnim.valid() && !_tweenAnim.done(); }

private:
    engine::Routine TweenAnim();
    void setRise(float t);
    engine::RoutineHandle _tweenAnim;
    engine::CanvasGroup* _canvasGroup = nullptr;
    engine::ParticleSystem* _sparks = nullptr;
    engine::Vec2 _origin{};
    std::function<void()> _cb;
};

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
    VIEW(engine::GameObject, _levelUpFx);
    VIEW(engine::Label, _levelUpTextObj);
    VIEW(engine::GameObject, _level100UpFxObj);
    VIEW(engine::GameObject, _level100UpFx);
    VIEW(engine::GameObject, _level100UpTextObj);
    /// The rising gain texts of a slot; a hold faster than they rise reuses the oldest.
    VIEW_LIST(EnchantSlotTextObj, _slotTextList);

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
    /// A gain text has risen: the oldest playing one goes back to the waiting ones.
    void LevelUpEffObjCompleteCb();
    foundation::Role role() const { return _role; }
    int playingTexts() const { return static_cast<int>(_activeQueue.size()); }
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
    /// The sparks of the two effects, and the gain text of a purchase (the text object's own label).
    engine::ParticleSystem* _levelUpSparks = nullptr;
    engine::ParticleSystem* _level100UpSparks = nullptr;
    engine::Label* _levelUpText = nullptr;
    std::deque<EnchantSlotTextObj*> _waitQueue, _activeQueue;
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
    VIEW(engine::GameObject, _bubbleTransform);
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
    engine::GameObject& BubbleTransform() { return *_bubbleTransform; }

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
