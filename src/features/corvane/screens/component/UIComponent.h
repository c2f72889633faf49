#pragma once
#include <cstdint>

#include "engine/layout/Looks.h"
#include "engine/layout/View.h"
#include "engine/text/Label.h"
#include "engine/widgets/Button.h"
#include "engine/widgets/Image.h"
#include "engine/widgets/Kit.h"
#include "engine/widgets/RecyclingList.h"
#include "engine/widgets/Toggle.h"
#include "features/corvane/data/ComponentTables.h"
#include "foundation/core/MM.h"
#include "foundation/ui/ParamSlotSource.h"
#include "foundation/ui/SlotPool.h"
#include "foundation/ui/SlotStat.h"
#include "foundation/ui/UIBase.h"
#include "foundation/ui/UIObjEnum.h"

namespace features {

/// A component's icon in its grade's frame, and its level.
class ObjComponent : public engine::Component {
    COMPONENT(ObjComponent)
public:
    VIEW(engine::Image, _componentIcon);
    VIEW(engine::Looks, _gradeType);
    VIEW(engine::Label, _levelText);
    void Show(const CorvaneComponent* component);
};

/// One of the ship's eight slots: the equipped component, an empty place or a lock.
class SlotComponentBase : public engine::Component {
    COMPONENT(SlotComponentBase)
public:
    ENUM_NESTED(State, int, Base = 0, Empty = 1, Lock = 2)
    VIEW(ObjComponent, _objComponent);
    VIEW(engine::Looks, _stateType);
    VIEW(engine::Button, _thisBtn);
    VIEW(engine::Label, _typeText);
    void OnCreate(CorvaneComponentType type);
    void OnActivate();
    State state() const { return _state; }

private:
    CorvaneComponentType _type = CorvaneComponentType::NONE;
    State _state = State::Empty;
};

/// A component in detail.
class SlotComponentInfo : public engine::Component {
    COMPONENT(SlotComponentInfo)
public:
    VIEW(engine::Label, _levelText);
    VIEW(engine::Label, _gradeText);
    VIEW(engine::Looks, _gradeType);
    VIEW(engine::Label, _nameText);
    VIEW(engine::Image, _componentIcon);
    VIEW(engine::Label, _battlePowerText);
    VIEW(engine::Label, _sellPriceText);
    VIEW_LIST(SlotStat, _statSlotList);
    VIEW(SlotStat, _subStatSlot);
    void Show(const CorvaneComponent& component);
};

/// The ship's components: the slots, the box, the draw by hand and the automatic draw.
class UIComponent : public UIBase {
    COMPONENT(UIComponent)
public:
    ENUM_NESTED(BoxAnimState, int, Ready = 0, CanPick = 1, Pick = 2, CanGet = 3)
    VIEW(UIObjEnum, _metalEnum);
    VIEW(engine::Label, _addMetalText);
    VIEW(engine::Button, _autoBtn);
    VIEW(engine::Looks, _autoBtnType);
    VIEW(engine::Button, _autoCancelBtn);
    VIEW(engine::Label, _battlePowerText);
    VIEW_MAP(CorvaneComponentType, SlotComponentBase, _slotDic);
    VIEW(engine::Label, _boxText);
    VIEW(engine::Label, _levelText);
    VIEW(engine::Button, _probBtn);
    VIEW(engine::GameObject, _canLevelUpReddot);
    VIEW(engine::Button, _pickBtn);
    VIEW(engine::Looks, _pickBtnType);
    VIEW(engine::GameObject, _rewardEffObj);
    VIEW(engine::GameObject, _canPickEffObj);
    VIEW(engine::GameObject, _boxIcon);

    void onCreate() override;
    void onActivate(const ParamRef& param) override;
    void onDeactivate() override;
    void OnClickPick();
    void OnClickAuto();
    BoxAnimState boxState() const { return _boxState; }

    /// Opens the keep-or-sell popup of a drawn component.
    static void OpenChoice(int64_t tempId);

private:
    void BuildMetal();
    void BuildButtons();
    void BuildBoxCount();
    void BuildBoxLevel();
    void OnBoxChange();
    void BuildBattlePower();
    void BuildBoxState();
    void PlayBoxAnim(BoxAnimState state);
    /// The box's two animations, played by id: a slow pulse while a draw waits, a shake as one is drawn.
    static constexpr const char* CAN_PICK_TWEEN = "corvane_component_can_pick";
    static constexpr const char* PICK_TWEEN = "corvane_component_pick";
    void OnSelect(const foundation::MM::Args& args);
    void OnAutoResult();
    void OnChangeLevel();
    void OnPlusMetal(const foundation::MM::Args& args);
    /// The slots' padlocks and the automatic draw's look, as their contents stand now.
    void OnContentsOpened();
    BoxAnimState _boxState = BoxAnimState::Ready;
};

/// A drawn component for an empty slot: keep or sell.
class PopupComponentGet : public UIBase {
    COMPONENT(PopupComponentGet)
public:
    VIEW(SlotComponentInfo, _slotInfo);
    VIEW(engine::Button, _sellBtn);
    VIEW(engine::Button, _selectBtn);
    VIEW(engine::Button, _dimBtn);
    static ParamRef MakeParam(int64_t tempId);
    void onCreate() override;
    void onActivate(const ParamRef& param) override;
    void Decide(bool keep);

protected:
    int64_t _tempId = 0;
    CorvaneComponentType _changeType = CorvaneComponentType::NONE;
};

/// A drawn component beside the equipped one of its slot.
class PopupComponentChange : public PopupComponentGet {
    COMPONENT(PopupComponentChange)
public:
    VIEW(SlotComponentInfo, _beforeInfo);
    void onActivate(const ParamRef& param) override;
};

/// The equipped component of a slot.
class PopupComponentInfo : public UIBase {
    COMPONENT(PopupComponentInfo)
public:
    VIEW(SlotComponentInfo, _componentInfo);
    VIEW(engine::Button, _dimBtn);
    static ParamRef MakeParam(CorvaneComponentType type);
    void onCreate() override;
    void onActivate(const ParamRef& param) override;
};

/// A drawn component still to decide, in the inventory.
class SlotComponentInventory : public CustomSlotInterface {
    COMPONENT(SlotComponentInventory)
public:
    VIEW(ObjComponent, _objComponent);
    VIEW(engine::Button, _thisBtn);
    static ParamRef MakeParam(int64_t tempId);
    void OnCreate() override;
    void OnActivate(const UIParam& param) override;

private:
    Ref<CorvaneComponent> _componentTemp;
};

/// Every drawn component still to decide.
class PopupComponentInventory : public UIBase {
    COMPONENT(PopupComponentInventory)
public:
    VIEW(engine::RecyclingList, _scroll);
    VIEW(SlotComponentInventory, _tempSlot);
    VIEW(engine::Button, _sellBtn);
    VIEW(engine::Button, _closeBtn);
    void onCreate() override;
    void onActivate(const ParamRef& param) override;
    void onDeactivate() override;
    static constexpr int PooledEntries = 10;

private:
    void Build();
    void OnSelect(const foundation::MM::Args& args);
    std::vector<int64_t> _ids;
    /// Rows kept ready under the list from the popup's making.
    PooledSlots<SlotComponentInventory> _scrollInterface;
};

/// The chance of one grade at the box's level and the next.
class SlotComponentGradeRate : public engine::Component {
    COMPONENT(SlotComponentGradeRate)
public:
    VIEW(engine::Label, _gradeText);
    VIEW(engine::Looks, _gradeType);
    VIEW(engine::Label, _currentProb);
    VIEW(engine::Label, _nextProb);
    VIEW(engine::GameObject, _arrow);
    VIEW(engine::Label, _maxLevelProbText);
    void OnCreate(int grade);
    void Show(int level, bool atMax);

private:
    int _grade = 1;
};

/// The box's level: the odds now and after, and its metal price.
class PopupComponentLevel : public UIBase {
    COMPONENT(PopupComponentLevel)
public:
    VIEW(UIObjEnum, _metalEnum);
    VIEW(engine::Label, _currentLevelText);
    VIEW(engine::Label, _nextLevelText);
    VIEW(engine::GameObject, _levelArrow);
    VIEW_MAP(int, SlotComponentGradeRate, _gradeRateSlotDic);
    VIEW(engine::Looks, _maxLevelType);
    VIEW(engine::CostButton, _levelUpBtn);
    VIEW(engine::Button, _dimBtn);
    void onCreate() override;
    void onActivate(const ParamRef& param) override;
    void onDeactivate() override;
    void OnClickLevelUp();

private:
    void BuildMetal();
    void BuildInfo();
    void BuildOdds();
    int _levelUpPrice = 0;
};

/// The automatic draw's settings and its start.
class PopupComponentAutoPick : public UIBase {
    COMPONENT(PopupComponentAutoPick)
public:
    static constexpr const char* AUTO_GRADE = "corvane_component_auto_grade";
    static constexpr const char* AUTO_BATTLE_POWER = "corvane_component_auto_battle_power";
    VIEW(engine::Toggle, _grade2Toggle);
    VIEW(engine::Toggle, _grade3Toggle);
    VIEW(engine::Toggle, _grade4Toggle);
    VIEW(engine::Toggle, _grade5Toggle);
    VIEW(engine::Toggle, _grade6Toggle);
    VIEW(engine::Toggle, _grade7Toggle);
    VIEW(engine::Toggle, _battlePowerToggle);
    VIEW(engine::Button, _autoBtn);
    VIEW(engine::Button, _closeBtn);
    VIEW(engine::Button, _dimBtn);
    void onCreate() override;
    void AfterActivate() override;
    void OnClickAuto();

private:
    engine::Toggle* gradeToggle(int grade);
};

}  // namespace features
