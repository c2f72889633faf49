#pragma once
#include <memory>
#include <vector>

#include "engine/animation/SkeletonAnimation.h"
#include "engine/layout/View.h"
#include "engine/routines/Routine.h"
#include "engine/text/Label.h"
#include "engine/widgets/Button.h"
#include "engine/widgets/Image.h"
#include "engine/widgets/Toggle.h"
#include "features/captain/data/CaptainCombatData.h"
#include "features/captain/logic/CaptainLogic.h"
#include "features/captain/screens/CaptainSlots.h"
#include "features/captain/screens/PanelCaptainSkin.h"
#include "features/heroes/data/HeroTables.h"
#include "features/heroes/screens/ObjHeroGradeGrid.h"
#include "features/heroes/screens/ObjSpecialAbility.h"
#include "features/heroes/screens/PageHeroInfo.h"
#include "features/heroes/screens/PopupSoulList.h"
#include "features/home/screens/ObjSoul.h"
#include "foundation/core/MM.h"
#include "foundation/ui/SlotPool.h"
#include "foundation/ui/SlotStat.h"
#include "foundation/ui/UIBase.h"
#include "foundation/ui/UIButtonUtil.h"
#include "foundation/ui/UIObjEnum.h"
#include "foundation/ui/UITypeSetting.h"

namespace features {

class PageCaptainInfo;

/// The level-up tab: the worn pieces, the skill, the grade and awakening effects, and the level with its price. A
/// tap buys one level; holding the button for 1.5 seconds opens the popup that buys several.
class PanelCaptainInfoLevelup : public UIPanel {
    COMPONENT(PanelCaptainInfoLevelup)
public:
    static constexpr float minClickTime = 1.5f;
    VIEW(engine::Button, _infoBtn);
    VIEW(engine::Button, _resetBtn);
    VIEW(engine::Label, _levelText);
    VIEW(UIObjEnum, _magiciteEnum);
    VIEW(engine::Label, _atkStatText);
    VIEW(engine::Label, _hpStatText);
    VIEW(engine::Label, _atkStatPlusText);
    VIEW(engine::Label, _hpStatPlusText);
    VIEW(UIButtonUtil, _levelUpBtn);
    VIEW(engine::Label, _levelUpPercentTextObj);
    VIEW(engine::GameObject, _levelUpUnityTextObj);
    VIEW(engine::GameObject, _levelUp20PanelEffect);
    VIEW(SlotCaptainEquipMount, _weaponSlot);
    VIEW(SlotCaptainEquipMount, _armorSlot);
    VIEW(SlotCaptainEquipMount, _accessorySlot);
    VIEW(engine::Button, _weaponBtn);
    VIEW(engine::Button, _armorBtn);
    VIEW(engine::Button, _accessoryBtn);
    VIEW(engine::Image, _skillIconImage);
    VIEW(engine::Button, _skillBtn);
    VIEW(UITypeSetting, _skillType);
    /// The captain's grade effects of grades 2 to 5, lit once reached.
    VIEW_LIST(ObjSpecialAbility, _objGradeEffectList);
    VIEW(ObjSpecialAbility, _objAwakenEffect);
    VIEW_EVENT(DownLevelUpBtn);
    VIEW_EVENT(UpLevelUpBtn);

    using UIPanel::OnCreate;
    void OnCreate(PageCaptainInfo* page);
    void OnActivate() override;
    void OnDeactivate() override;
    void update() override;
    int Level() const;
    void BuildInfo(int level);
    void BuildButton();
    void BuildEquip();
    void BuildSkill();
    void BuildEffects();
    void BuildMagicite();
    void OnClickLevelupBtn();
    /// Shows the gain of a level bought by a tap, with the mark and effect of a step of twenty when `step`.
    void PlayGain(bool step, const std::string& gain);
    /// A level bought by a tap: the page, the level's figures and the button's look follow it.
    void AfterLevelUp();
    void AfterLevelUpFailed();
    /// The outcome of the several-level popup; a success also plays the page's level-up effect.
    void AfterLevelUp(bool isSuccess);
    void OnClickResetLevelBtn();
    /// The paid reset once confirmed: without enough cash the shop's invitation opens instead.
    void AfterResetLevelConfirm();
    void AfterResetLevel(const CaptainLogic::Lines& lines);
    bool isClick = false;
    float clickTime = 0;
    /// The look the level-up button takes: 1 at the nineteenth level of a step of twenty, else 0.
    int buttonLook() const;

private:
    void OpenEquip(foundation::EquipPart part);
    PageCaptainInfo* _captainInfo = nullptr;
    engine::Handle<engine::Label> _needMagiciteText;
    engine::Handle<UITypeSetting> _levelUpBtnType;
};

/// The equipment tab: the three worn pieces and every piece of the chosen part, owned or not.
class PanelCaptainInfoEquip : public UIPanel {
    COMPONENT(PanelCaptainInfoEquip)
public:
    VIEW(engine::Toggle, _toggleWeapon);
    VIEW(engine::Toggle, _toggleArmor);
    VIEW(engine::Toggle, _toggleAccessory);
    VIEW(SlotCaptainEquipMount, _slotWeapon);
    VIEW(SlotCaptainEquipMount, _slotArmor);
    VIEW(SlotCaptainEquipMount, _slotAccessory);
    VIEW(engine::Label, _currentInfoText);
    VIEW_LIST(SlotCaptainEquipList, _slotEquipList);

    using UIPanel::OnCreate;
    void OnCreate(PageCaptainInfo* page);
    void OnActivate() override;
    void OnDeactivate() override;
    void OnChanageMountToggle(foundation::EquipPart part, bool isOn);
    void BuildCurrentEquip();
    /// The chosen part's title over the list.
    void BuildCurrentInfo();
    void BuildEquipList();
    void AfterChangeMount();
    void AfterPresetChange(const foundation::MM::Args&);
    foundation::EquipPart currentPart() const { return _currentEquipPart; }

private:
    static engine::Routine ShowWeaponListAtEndOfFrame(engine::Handle<PanelCaptainInfoEquip> self);
    PageCaptainInfo* _pageCaptainInfo = nullptr;
    foundation::EquipPart _currentEquipPart = foundation::EquipPart::Weapon;
};

/// The promotion tab: the next grade, its effect, the stat gains it brings and its price in pure souls.
class PanelCaptainInfoPromote : public UIPanel {
    COMPONENT(PanelCaptainInfoPromote)
public:
    VIEW(UIObjEnum, _pureSoulEnum);
    VIEW(ObjHeroGradeGrid, _gradeGrid);
    VIEW_LIST(engine::GameObject, _gradeEffectObjList);
    VIEW(UIButtonUtil, _promoteBtn);
    VIEW(engine::Label, _promoteCostText);
    VIEW(engine::Image, _promoteCostIcon);
    /// 0: the button pays in pure souls.
    VIEW(UITypeSetting, _promoteBtnTypeSetting);
    VIEW(ObjSpecialAbility, _abilityObj);
    VIEW(engine::Label, _abilityNameText);
    VIEW(engine::Label, _abilityDescText);
    VIEW(SlotStat, _attackSlot);
    VIEW(SlotStat, _maxHpSlot);
    VIEW(SlotStat, _defenceSlot);
    VIEW(SlotStat, _penetrationSlot);

    using UIPanel::OnCreate;
    void OnCreate(PageCaptainInfo* page);
    void OnActivate() override;
    void Build();
    void OnClickPromote();
    void AfterPromoteResult();
    bool isMaxGrade() const { return _isMaxGrade; }
    int currentGrade() const { return _currentGrade; }

private:
    PageCaptainInfo* _page = nullptr;
    bool _isMaxGrade = false;
    int _currentGrade = 1;
    std::shared_ptr<CombatUnitInfo> _currentUnitInfo;
    std::shared_ptr<CombatUnitInfo> _beforeUnitInfo;
};

/// The soul a captain's awakening takes from one picked hero: that hero's soul with its count, or the empty look;
/// the count is red while the pick has too few.
class CaptainAwakenObjAwakenSoul : public engine::Component {
    COMPONENT(CaptainAwakenObjAwakenSoul)
public:
    VIEW(::ObjSoul, _objSoul);
    VIEW(UITypeSetting, _uiTypeSetting);
    VIEW(engine::Label, _enumValueText);
    static ParamRef MakeParam(bool isEmpty, int heroId, bool isLack);
    /// Also takes the dictionary of the hero awakening's soul figure, which has the same keys.
    void BuildInfo(const ParamRef& param);
    bool isEmpty() const { return _isEmpty; }
    int heroId() const { return _heroId; }
    bool isLack() const { return _isLack; }

private:
    bool _isEmpty = true;
    int _heroId = 0;
    bool _isLack = true;
};

/// The awakening tab: the marks to come, the awakening effect with its gains, the skill, the costs and two pickers
/// of the heroes whose souls it takes.
class PanelCaptainInfoAwaken : public UIPanel {
    COMPONENT(PanelCaptainInfoAwaken)
public:
    /// One hero picker: the hero whose souls an awakening takes, chosen in the soul list; the other picker's hero is
    /// blocked there.
    class SlotAwakenSelectSoul : public PopupSoulList::IUISoulList {
    public:
        void Init();
        std::vector<Ref<HeroModel>> heroSoulList() const override { return _heroSoulList; }
        int needCount() const override { return _awakenModel ? _awakenModel->hero_soul : 0; }
        void SelectHero(int heroId) override;
        void OnClickSelectBtn();
        void Build();
        int HeroId = 0;
        SlotAwakenSelectSoul* _otherSlot = nullptr;
        PanelCaptainInfoAwaken* _outer = nullptr;
        CaptainAwakenObjAwakenSoul* _objAwakenSoul = nullptr;
        engine::Label* _soulText = nullptr;
        engine::Label* _needCountText = nullptr;
        UIButtonUtil* _selectBtn = nullptr;

    private:
        Ref<CaptainAwakenModel> _awakenModel;
        std::vector<Ref<HeroModel>> _heroSoulList;
    };

    VIEW(engine::Button, _awakenBattleBtn);
    VIEW(UIObjEnum, _awakenStoneObj);
    VIEW(UIObjEnum, _awakenStoneObj2);
    VIEW(UIObjEnum, _pureSoulObj);
    VIEW(engine::Label, _nextText);
    VIEW(ObjHeroGradeGrid, _gradeGrid);
    VIEW(SlotStat, _atkSlot);
    VIEW(SlotStat, _maxHpSlot);
    VIEW(SlotStat, _defenceSlot);
    VIEW(SlotStat, _penetrationSlot);
    VIEW(ObjSpecialAbility, _carryingEffectObj);
    VIEW(engine::Label, _carryingEffectNameText);
    VIEW(engine::Label, _carryingEffectDescText);
    VIEW(engine::Image, _skillIconImage);
    VIEW(engine::Button, _skillBtn);
    VIEW(engine::GameObject, _awakenObj);
    VIEW(engine::Label, _needPureSoulText);
    VIEW(engine::Label, _needAwakenStoneText);
    /// The two pickers' buttons; each holds its picker's soul, hero name and count of souls needed.
    VIEW(UIButtonUtil, _selectBtn1);
    VIEW(UIButtonUtil, _selectBtn2);
    VIEW(engine::CostButton, _awakenBtn);

    using UIPanel::OnCreate;
    void OnCreate(PageCaptainInfo* page);
    void OnActivate() override;
    void OnDeactivate() override;
    void Build();
    void BuildSkill();
    /// The client's check, in the order the servers' refusals come; toasts the first failing rule when asked.
    bool CanAwake(bool isPlayToast);
    void RefreshAwakenButton();
    void OnClickAwaken();
    void AfterAwakenResult();
    void OnClickAwakenBattle();
    SlotAwakenSelectSoul _slotAwakenSelect1, _slotAwakenSelect2;

private:
    void AfterCaptainPresetChange(const foundation::MM::Args&);
    PageCaptainInfo* _info = nullptr;
};

/// The captain within one preset: the figure, name, grade and job in the header, and the level-up, equipment,
/// promotion and awakening tabs. Panels read the captain through the page's combat data, which the page builds anew
/// after every change; closing the page after a change tells the other screens.
class PageCaptainInfo : public UIBase {
    COMPONENT(PageCaptainInfo)
public:
    static constexpr const char* KeyOpenSkinTab = "openSkinTab";
    VIEW(engine::SkeletonGraphic, _captainSD);
    VIEW(engine::Label, _nameText);
    VIEW(ObjHeroGradeGrid, _gradeGrid);
    VIEW(engine::Label, _roleText);
    VIEW(engine::Label, _attributeText);
    VIEW(engine::Label, _presetNameText);
    VIEW(engine::Label, _presetIdText);
    VIEW(UITypeSetting, _presetAttributeType);
    VIEW(engine::GameObject, _promoteRedDot);
    VIEW(engine::GameObject, _jobRedDot);
    VIEW(engine::GameObject, _traitRedDot);
    VIEW(engine::Button, _jobInfoBtn);
    VIEW(engine::Button, _jobChangeBtn);
    VIEW(engine::Button, _traitBtn);
    VIEW(engine::Button, _presetBtn);
    VIEW(engine::Button, tBtn_JewelInventory);
    VIEW(engine::Button, _heroLeftBtn);
    VIEW(engine::Button, _heroRightBtn);
    VIEW(ObjHeroLevelUpEffect, _levelUpEff);
    VIEW(engine::GameObject, _levelUp20Eff);
    VIEW(engine::Toggle, _levelUpToggle);
    VIEW(engine::Toggle, _equipToggle);
    VIEW(engine::Toggle, _promoteToggle);
    VIEW(engine::Toggle, _awakenToggle);
    VIEW(engine::Toggle, _skinToggle);
    VIEW(PanelCaptainInfoLevelup, _panelLevelup);
    VIEW(PanelCaptainInfoEquip, _panelEquip);
    VIEW(PanelCaptainInfoPromote, _panelPromote);
    VIEW(PanelCaptainInfoAwaken, _panelAwaken);
    VIEW(PanelCaptainSkin, _panelSkin);
    VIEW_OPTIONAL(engine::Button, _closeBtn);

    /// `iUIHeroInfo` is the hero list the page came from, which its arrows walk; null when it came from elsewhere.
    static ParamRef MakeParam(const PageHeroInfo::IUIHeroInfo* iUIHeroInfo, int presetId, bool openSkinTab = false);
    void onCreate() override;
    void onActivate(const ParamRef& param) override;
    void AfterActivate() override;
    void onDeactivate() override;

    const std::shared_ptr<features::CaptainCombatData>& CaptainCombatData() const { return _captainCombatData; }
    int presetId() const { return _presetId; }
    void UpdateCaptainCombatData(int presetId);
    void RefreshCaptainCombatData() { UpdateCaptainCombatData(_presetId); }
    void SetIsChangeTrue() { _isChange = true; }
    bool isChange() const { return _isChange; }
    void AfterChangeCaptain();
    void AfterAwaken();
    void BuildCaptainSD();
    /// Switches to the looks tab (the colour page opens the captain there).
    void ShowSkinTab();
    void BuildCaptainGrade();
    void BuildName();
    void BuildJobBtn();
    void BuildCaptainInfo();
    void BuildRedDot();
    void BuildPreset();
    void BuildLevelUpEff();

private:
    void AfterChangeCaptainInfo();
    void AfterPresetChange(const foundation::MM::Args& args);
    void AfterTraitChange();
    void OnTab(UIPanel* panel, bool isOn);
    void BuildMoveHeroBtn();
    void OnClickMoveHero(bool isRight);
    void AfterLevelUpEff(ObjHeroLevelUpEffect& effect);
    PageHeroInfo::HeldHeroesRef _iUIHeroInfo;
    std::unique_ptr<SlotPool<ObjHeroLevelUpEffect>> _levelUpEffPool;
    std::shared_ptr<features::CaptainCombatData> _captainCombatData;
    int _presetId = 1;
    bool _isChange = false;
    UIPanel* _activePanel = nullptr;
    bool _openSkinTab = false;
};

}  // namespace features
