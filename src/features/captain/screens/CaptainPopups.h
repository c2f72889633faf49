#pragma once
#include <functional>
#include <memory>
#include "engine/animation/SkeletonAnimation.h"

#include "engine/layout/View.h"
#include "engine/text/Label.h"
#include "engine/widgets/Button.h"
#include "engine/widgets/Image.h"
#include "engine/widgets/Kit.h"
#include "engine/widgets/Slider.h"
#include "engine/widgets/Toggle.h"
#include "features/captain/data/CaptainCombatData.h"
#include "features/captain/screens/CaptainSlots.h"
#include "features/heroes/screens/ObjHeroGradeGrid.h"
#include "features/heroes/screens/ObjSpecialAbility.h"
#include "features/heroes/screens/PopupHeroInfoResult.h"
#include "features/heroes/screens/PopupHeroInfoStatus.h"
#include "features/stage/data/PartyDataSet.h"
#include "foundation/core/MM.h"
#include "foundation/ui/MultiLevelPicker.h"
#include "foundation/ui/SlotStat.h"
#include "foundation/ui/UIBase.h"
#include "foundation/ui/UIObjEnum.h"
#include "foundation/ui/UISequentialPlay.h"
#include "foundation/ui/UITypeSetting.h"

namespace features {

class PanelCaptainInfoLevelup;

/// Buys several captain levels at once: a slider and four step buttons choose how many, up to what the owned
/// magicite pays for. It closes at once; the outcome reaches the level-up tab that opened it, which outlives it.
class PopupCaptainInfoLevelUp : public UIBase {
    COMPONENT(PopupCaptainInfoLevelUp)
public:
    VIEW(UIObjEnum, _objEnum);
    // The player's name and the captain's face in its current look.
    VIEW_OPTIONAL(engine::Label, _nameText);
    VIEW_OPTIONAL(engine::Image, _captainImage);
    VIEW(engine::Label, _currLevel);
    VIEW(engine::Label, _nextLevel);
    VIEW(engine::Label, _unityText);
    VIEW(engine::Label, _levelValueText);
    VIEW(engine::Slider, _slider);
    VIEW(engine::Button, _downBtn);
    VIEW(engine::Button, _down10Btn);
    VIEW(engine::Button, _upBtn);
    VIEW(engine::Button, _up10Btn);
    VIEW(engine::CostButton, _confirmBtn);
    VIEW_OPTIONAL(engine::Button, _closeBtn);
    VIEW_EVENT(OnSlider);

    static ParamRef MakeParam(PanelCaptainInfoLevelup* panel);
    void onCreate() override;
    void onActivate(const ParamRef& param) override;
    void BuildMax();
    void BuildText();
    void SetAmount(int amount);
    void OnConfirm();
    int maxLevel() const { return _picker.most(); }
    int amount() const { return _picker.amount(); }

private:
    engine::Handle<PanelCaptainInfoLevelup> _panelCaptainInfoLevelup;
    foundation::MultiLevelPicker _picker;
    BBNumber _cost;
};

/// One piece of captain equipment: its stats at the captain's grade and its two effects, with the buttons that put
/// it on or take it off the shown preset when opened from the equipment list.
class PopupCaptainEquipInfo : public UIBase {
    COMPONENT(PopupCaptainEquipInfo)
public:
    VIEW(engine::Image, _equipImage);
    VIEW(ObjHeroGradeGrid, _gradeObj);
    VIEW(engine::Label, _nameText);
    VIEW(SlotStat, _mainStatSlot);
    VIEW(SlotStat, _subStatSlot1);
    VIEW(SlotStat, _subStatSlot2);
    VIEW(engine::Label, _ownEffectText);
    VIEW(engine::Label, _wearEffectText);
    VIEW(engine::Button, _mountBtn);
    VIEW(engine::Button, _unmountBtn);
    VIEW_OPTIONAL(engine::Button, _closeBtn);
    static ParamRef MakeParam(std::shared_ptr<CaptainCombatData> data, int equipId, bool isEquipPage);
    void onCreate() override;
    void onActivate(const ParamRef& param) override;

private:
    void AfterMount();
    std::shared_ptr<CaptainCombatData> _captainCombatData;
    Ref<CaptainEquipmentModel> _model;
    bool _isEquipPage = false;
};

/// The new grade after a promotion: the stars lit one after another, the grade's effect and the unit's attack and
/// health.
class PopupCaptainInfoPromoteResult : public UIBase {
    COMPONENT(PopupCaptainInfoPromoteResult)
public:
    VIEW(engine::SkeletonGraphic, _captainSD);
    /// One star a grade; the stars of the grade before light one by one, then the new one pops in.
    VIEW(UISequentialPlay, _gradeSequentialPlay);
    VIEW(ObjSpecialAbility, _objGradeEffect);
    VIEW(engine::Label, _abilityNameText);
    VIEW(engine::Label, _abilityDescText);
    VIEW(SlotStat, _attackSlot);
    VIEW(SlotStat, _hpSlot);
    VIEW_LIST(SlotHeroFootnote, _footnoteList);
    VIEW_OPTIONAL(engine::Button, _closeBtn);
    static ParamRef MakeParam(std::shared_ptr<CombatUnitInfo> unitInfo);
    void onCreate() override;
    void onActivate(const ParamRef& param) override;
    void onBack() override;
    /// The opening's cues: the stars before the new grade, one by one with the clip, and the clip alone.
    void PlayGradeGridSequential(const std::string& clip);
    void PlaySoundEffect(const std::string& clip);
    /// The stars lit now.
    int litStars() const;

private:
    void PopNewGrade();
    std::shared_ptr<CombatUnitInfo> _unitInfo;
    std::string _clip;
    int _grade = 0;
};

/// The awakening just made: the marks, the awakening effect, attack and health, and on the first awakening the
/// skill it wakes and the contents it opens.
class PopupCaptainInfoAwakenResult : public UIBase {
    COMPONENT(PopupCaptainInfoAwakenResult)
public:
    VIEW(engine::SkeletonGraphic, _captainSD);
    /// One mark an awakening; the marks of the awakenings before light one by one, then the new one pops in.
    VIEW(UISequentialPlay, _gradeSequentialPlay);
    VIEW(ObjSpecialAbility, _objAwakenEffect);
    VIEW(engine::Label, _abilityNameText);
    VIEW(engine::Label, _abilityDescText);
    VIEW(SlotStat, _attackSlot);
    VIEW(SlotStat, _hpSlot);
    VIEW(engine::GameObject, _skillObj);
    VIEW(engine::Image, _skillIcon);
    VIEW(engine::Label, _skillNameText);
    VIEW(engine::Label, _skillDescText);
    VIEW_LIST(SlotHeroFootnote, _slotFootnoteList);
    VIEW(engine::GameObject, _unlockContentsText);
    VIEW_OPTIONAL(engine::Button, _closeBtn);
    static ParamRef MakeParam(int presetId);
    void onCreate() override;
    void onActivate(const ParamRef& param) override;
    void onBack() override;
    /// The opening's cues: the clip alone, and the marks before the new awakening one by one.
    void PlaySoundEffect(const std::string& clip);
    void PlayAwakenGridSequential();
    /// The marks lit now.
    int litMarks() const;

private:
    void PopNewAwaken();
    int _awake = 0;
};

/// The role and element of a preset, chosen by an awakened captain.
class PopupCaptainInfoJob : public UIBase {
    COMPONENT(PopupCaptainInfoJob)
public:
    VIEW_MAP(foundation::Role, engine::Toggle, _roleToggleDic);
    VIEW_MAP(foundation::Attribute, engine::Toggle, _attributeToggleDic);
    VIEW(engine::Label, _roleText);
    VIEW(engine::Label, _roleDescText);
    VIEW(engine::Image, _skillIconImage);
    VIEW(engine::Label, _skillNameText);
    VIEW(engine::Label, _skillDescText);
    VIEW(engine::Label, _attributeText);
    VIEW(engine::Label, _attributeDescText);
    VIEW(engine::Button, _confirmBtn);
    VIEW_OPTIONAL(engine::Button, _closeBtn);
    static ParamRef MakeParam(int presetId);
    void onCreate() override;
    void onActivate(const ParamRef& param) override;
    void AfterActivate() override;
    void onDeactivate() override;
    void OnConfirm();
    /// Switching a toggle on picks its role or element; switching one off changes nothing.
    void OnChangeRoleToggle(foundation::Role role, bool isOn);
    void OnChangeAttributeToggle(foundation::Attribute attribute, bool isOn);
    foundation::Role currentRole() const { return _currentRole; }
    foundation::Attribute currentAttribute() const { return _currentAttribute; }

private:
    void BuildRole();
    void BuildAttribute();
    Ref<PlayerCaptainPreset> _playerPreset;
    foundation::Role _currentRole = foundation::Role::Tanker;
    foundation::Attribute _currentAttribute = foundation::Attribute::Normal;
};

/// The preset slots: pick one to show, buy the next, rename an owned one.
class PopupCaptainInfoPreset : public UIBase {
    COMPONENT(PopupCaptainInfoPreset)
public:
    VIEW_LIST(SlotCaptainInfoPreset, _slotList);
    VIEW(engine::Button, _confirmBtn);
    VIEW(engine::Button, _infoBtn);
    VIEW_OPTIONAL(engine::Button, _closeBtn);
    static ParamRef MakeParam(int currentPresetId);
    void onCreate() override;
    void onActivate(const ParamRef& param) override;
    void onDeactivate() override;
    void BuildSlots();
    int selectPresetId() const { return _selectPresetId; }

private:
    void AfterSelect(const foundation::MM::Args& args);
    int _currentPresetId = 1, _selectPresetId = 1;
};

/// Where the stars of one preset go: a tier list per tier, the selected trait with its effect, and the buttons that
/// plan levels; confirm saves the plan.
class PopupCaptainInfoTrait : public UIBase {
    COMPONENT(PopupCaptainInfoTrait)
public:
    VIEW(engine::Button, _infoBtn);
    VIEW(engine::Label, _pureStarText);
    VIEW(engine::Button, _resetBtn);
    VIEW_MAP(int, SlotCaptainInfoTraitList, _traitListDic);
    VIEW(engine::Image, _traitIcon);
    VIEW(UITypeSetting, _tierType);
    VIEW(engine::Label, _traitNameText);
    VIEW(engine::Label, _traitEffectText);
    VIEW(engine::Label, _traitLevelText);
    VIEW(engine::GameObject, _emptyObj);
    VIEW(engine::Button, _minusBtn);
    VIEW(engine::Button, _addBtn);
    VIEW(engine::Button, _minBtn);
    VIEW(engine::Button, _maxBtn);
    VIEW(engine::Button, _confirmBtn);
    VIEW_OPTIONAL(engine::Button, _closeBtn);
    static ParamRef MakeParam(int presetId);
    void onCreate() override;
    void onActivate(const ParamRef& param) override;
    void onDeactivate() override;
    void OnConfirm();
    PopupCaptainInfoTraitData& data() { return _data; }

private:
    void BuildAll();
    void AfterSelect();
    void BuildStar();
    void BuildTierLists();
    void BuildSelected();
    void AfterLevelChange();
    void AfterSave();
    PopupCaptainInfoTraitData _data;
    int _presetId = 1;
};

/// The captain's level, main stats (its own and aboard the ship) and resistances. A tap beside it closes it.
class PopupCaptainInfoStatus : public UIBase {
    COMPONENT(PopupCaptainInfoStatus)
public:
    VIEW(engine::Label, _levelText);
    VIEW_LIST(SlotStatLevel, _slotStatList);
    VIEW_LIST(SlotStatLevel, _slotResistList);
    VIEW(engine::Button, _basicStatBtn);
    VIEW(engine::Button, _corvaneStatBtn);
    VIEW(engine::Button, _dimBtn);
    static ParamRef MakeParam(std::shared_ptr<CaptainCombatData> data);
    void onCreate() override;
    void onActivate(const ParamRef& param) override;
    /// The fixed explanations of how the stats are made, on land and aboard.
    void onClickBasicSiatInfoBtn();
    void onClickCorvaneSiatInfoBtn();
};

/// What the captain's roles do; a fixed explanation.
class PopupToastInfoCaptainRole : public UIBase {
    COMPONENT(PopupToastInfoCaptainRole)
public:
    VIEW(engine::Button, _dimBtn);
    void onCreate() override;
};

/// A party's battle power, split into the captain's share and each hero's. A tap beside it closes it.
class PopupCaptainInfoBattlePower : public UIBase {
    COMPONENT(PopupCaptainInfoBattlePower)
public:
    VIEW(engine::Label, _battlePowerText);
    VIEW(engine::Label, _captainBattlePowerText);
    VIEW(engine::Label, _captainNameText);
    VIEW_LIST(engine::Label, _heroNameTextList);
    VIEW_LIST(engine::Label, _heroBPTextList);
    VIEW(engine::Button, _dimBtn);
    static ParamRef MakeParam(Ref<PartyView> view);
    void onCreate() override;
    void onActivate(const ParamRef& param) override;
};

}  // namespace features
