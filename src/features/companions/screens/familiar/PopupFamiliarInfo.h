#pragma once
#include <array>

#include "engine/layout/View.h"
#include "engine/text/Label.h"
#include "engine/widgets/Button.h"
#include "engine/widgets/Image.h"
#include "engine/widgets/Slider.h"
#include "features/companions/screens/familiar/FamiliarWidgets.h"
#include "features/stage/data/PartyDataSet.h"
#include "foundation/ui/UIBase.h"
#include "foundation/ui/UIObjEnum.h"
#include "foundation/ui/UITypeSetting.h"

namespace features {

/// One tier effect of a familiar: its title, its description with the values of the familiar's level and grade,
/// and the grade that opens it while it is locked.
class SlotFamiliarEffect : public engine::Component {
    COMPONENT(SlotFamiliarEffect)
public:
    VIEW(engine::Label, _titleText);
    VIEW(engine::Label, _descText);
    VIEW(engine::Label, _lockText);
    VIEW(UITypeSetting, _uiTypeSetting);
    void Build(int familiarId, int idx);
    static int getEffectId(int familiarId, int idx);

private:
    int _effectId = 0;
};

/// One transcend effect of a familiar on its page: the effect's name and level, and its value.
class FamiliarTranscendList : public engine::Component {
    COMPONENT(FamiliarTranscendList)
public:
    VIEW(UITypeSetting, _unlockSetting);
    VIEW(engine::Label, _statusName);
    VIEW(engine::Label, _statusValue);
    void Build(int familiarId, int effId, int effLevel);
    void Build();
};

/// One familiar in full, with every upgrade: a level for magicite (holding the button opens the several-level
/// popup), the level reset, evolution with souls and, from the last grade, transcendence; its carried bonus, tier
/// effects and transcend effects; and the button that puts it into the party being edited or takes it out.
class PopupFamiliarInfo : public UIBase {
    COMPONENT(PopupFamiliarInfo)
public:
    static constexpr float minClickTime = 1.5f;

    /// The player's familiar magicite.
    VIEW(UIObjEnum, _uiObjEnum);
    VIEW(engine::Label, _nameText);
    VIEW(engine::Label, _carryingText);
    VIEW(ObjFamiliarGrade, _objFamiliarGrade);
    VIEW(engine::Image, _attributeImg);
    VIEW(engine::Image, _iconImg);
    VIEW(engine::Image, _soulIconImg);
    VIEW(engine::Label, _levelText);
    VIEW(engine::Label, _enchantCostText);
    VIEW(engine::Slider, _evolutionSlider);
    VIEW(engine::Label, _evolutionText);
    VIEW(engine::Label, _equipText);
    VIEW(engine::GameObject, _particleSystem);
    VIEW(SlotFamiliarEffect, _slotFamiliarEffect1);
    VIEW_LIST(FamiliarTranscendList, _transcendLists);
    VIEW(engine::Button, _enchantBtn);
    VIEW(engine::Button, _resetBtn);
    VIEW(engine::Button, _evolutionBtn);
    VIEW(engine::Button, _equipBtn);
    VIEW(engine::Button, _tierEffectBtn);
    VIEW(engine::Button, _evolutionInfoBtn);
    VIEW(engine::Button, _transcendInfoBtn);
    VIEW(engine::Button, _carryingEffectBtn);
    VIEW(engine::Button, _closeBtn);
    VIEW(UITypeSetting, _onOffUiTypeSetting);
    VIEW(UITypeSetting, _gradeUiTypeSetting);
    VIEW(UITypeSetting, _btnTypeSetting);

    static ParamRef MakeParam(int familiarId, PartyType partyType);
    void onCreate() override;
    void onActivate(const ParamRef& param) override;
    void onDeactivate() override;
    void update() override;

    void DownEnchantBtn() { isClick = true; }
    void UpEnchantBtn() { isClick = false; }
    void OnClickEnchant();
    void OnClickReset();
    void OnClickEvolution();
    void OnClickEquip();
    void AfterEnchant();
    void AfterTranscend();
    void BuildAll();
    /// Whether the level cost allows an enchant: a cost of -1 ends the levels like the cap does.
    static bool CanPayLevel(const BBNumber& cost, const BBNumber& magicite);

private:
    void BuildInfo();
    void BuildCarryingEffect();
    void BuildFamiliar();
    void BuildMagicite();
    void BuildEffects();
    void BuildButtons();
    BBNumber levelCost() const;
    BBNumber magicite() const;
    int soulNeed() const;

    int _familiarId = 0;
    PartyType _partyType = PartyType::None;
    bool _isLive = false;
    bool _infoChanged = false;
    bool isClick = false;
    float clickTime = 0;
    /// Set when a hold opened the several-level popup, so that its release buys nothing.
    bool _holdOpened = false;
};

/// The four tier effects of a familiar, with the grades that open the last two.
class PopupFamiliarEffectList : public UIBase {
    COMPONENT(PopupFamiliarEffectList)
public:
    VIEW(engine::Label, _levelText);
    VIEW(ObjFamiliarGrade, _objFamiliarGrade);
    VIEW(engine::Image, _attributeImg);
    VIEW(SlotFamiliarEffect, _slot1);
    VIEW(SlotFamiliarEffect, _slot2);
    VIEW(SlotFamiliarEffect, _slot3);
    VIEW(SlotFamiliarEffect, _slot4);
    VIEW(engine::Button, _dimBtn);
    static ParamRef MakeParam(int familiarId);
    void onCreate() override;
    void onActivate(const ParamRef& param) override;
};

/// The fixed explanations of evolution and of transcendence.
class PopupFamiliarEvolutionInfo : public UIBase {
    COMPONENT(PopupFamiliarEvolutionInfo)
public:
    VIEW(engine::Button, _dimBtn);
    void onCreate() override;
};

}  // namespace features
