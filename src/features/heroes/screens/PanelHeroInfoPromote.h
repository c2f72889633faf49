#pragma once
#include "engine/layout/View.h"
#include "engine/text/Label.h"
#include "engine/widgets/Button.h"
#include "features/battle/battle/records/CombatUnitInfo.h"
#include "features/heroes/data/Hero.h"
#include "features/heroes/screens/ObjHeroGradeGrid.h"
#include "features/heroes/screens/ObjSpecialAbility.h"
#include "foundation/ui/SlotStat.h"
#include "foundation/ui/UIButtonUtil.h"
#include "foundation/ui/UIObjEnum.h"
#include "foundation/ui/UITypeSetting.h"

#include "features/home/screens/ObjSoul.h"

namespace features {

class PageHeroInfo;

/// A stat of a preview record, with its gain over the record before it in brackets when there is one.
std::string StatGainText(const CombatUnitInfo& now, const CombatUnitInfo* before, foundation::StatType type);

/// The promotion tab of the hero page: the grade the next promotion reaches, the grade effect it unlocks, the base
/// stats it adds, and the hero's own souls it costs.
class PanelHeroInfoPromote : public engine::Component {
    COMPONENT(PanelHeroInfoPromote)
public:
    VIEW(UITypeSetting, _carryingEffectType);
    VIEW(engine::Button, _carryingEffectBtn);
    VIEW(UIObjEnum, _soulEnum);
    VIEW(engine::Label, _nextText);
    VIEW(ObjHeroGradeGrid, _gradeGrid);
    VIEW_LIST(engine::GameObject, _gradeEffectObjList);
    VIEW(::ObjSoul, _objSoul);
    VIEW(UIButtonUtil, _promoteBtn);
    VIEW(engine::Label, _haveSoulText);
    VIEW(ObjSpecialAbility, _objAbility);
    VIEW(engine::Label, _abilityNameText);
    VIEW(engine::Label, _abilityDescText);
    VIEW(SlotStat, _attackSlot);
    VIEW(SlotStat, _maxHpSlot);
    VIEW(SlotStat, _defenceSlot);
    VIEW(SlotStat, _penetrationSlot);

    void OnCreate(PageHeroInfo& page);
    void OnActivate();
    void OnDeactivate();

    void Build();
    void BuildPromote();
    void BuildAbility();
    void BuildSoul();
    void OnClickPromoteBtn();
    void AfterPromoteResult();
    void AfterSoulConvert();
    void OnClickCarryingEffectBtn();

    bool isMaxGrade() const { return _isMaxGrade; }
    int currentGrade() const { return _currentGrade; }
    int needSoul() const { return _needSoul; }

private:
    Ref<Hero> hero() const;
    void AfterPromote();

    PageHeroInfo* _pageHeroInfo = nullptr;
    // The text on the promote button's face.
    engine::Handle<engine::Label> _promoteCostText;
    bool _isMaxGrade = false;
    int _currentGrade = 0;
    int _needSoul = 0;
    Ref<HeroGradeEffectModel> _effectModel;
    UnitInfoRef _currentUnitInfo;
    UnitInfoRef _beforeUnitInfo;
};

}  // namespace features
