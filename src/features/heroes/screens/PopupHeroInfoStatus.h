#pragma once
#include "engine/layout/View.h"
#include "engine/text/Label.h"
#include "engine/widgets/Button.h"
#include "features/heroes/data/Hero.h"
#include "foundation/ui/SlotStat.h"
#include "foundation/ui/UIBase.h"
#include "foundation/ui/UITypeSetting.h"

namespace features {

/// A stat row with a name and two values: the hero's own and the one on board the ship.
class SlotStatLevel : public engine::Component {
    COMPONENT(SlotStatLevel)
public:
    VIEW(engine::Label, _nameText);
    VIEW(engine::Label, _valueText1);
    VIEW(engine::Label, _valueText2);

    void buildStat(foundation::StatType type, const BBNumber& value1, const BBNumber& value2);
    void buildResistStat(foundation::StatType type, const BBNumber& value1, const BBNumber& value2) {
        buildStat(type, value1, value2);
    }
    void buildStatStr(foundation::StatType type, const std::string& text1, const std::string& text2);
};

/// A hero's stats in two columns, its own and on board the ship, with its resistances; it leads to the
/// explanations and the attack breakdowns.
class PopupHeroInfoStatus : public UIBase {
    COMPONENT(PopupHeroInfoStatus)
public:
    VIEW(engine::Label, _levelText);
    VIEW_LIST(SlotStatLevel, _slotStatList);
    VIEW_LIST(SlotStatLevel, _slotResistList);
    VIEW(engine::Button, _basicStatBtn);
    VIEW(engine::Button, _corvaneStatBtn);
    VIEW(engine::Button, _atkInfoBtn);
    VIEW(engine::Button, _corvaneAtkInfoBtn);
    VIEW(engine::Button, _dimBtn);

    static ParamRef MakeParam(int heroId);
    void onCreate() override;
    void onActivate(const ParamRef& param) override;
    Ref<Hero> hero() const { return _hero; }
    /// The resist shown by row i: all and the four elements, then debuffs and crowd control (never chaos).
    static foundation::StatType ResistOfRow(int i);

private:
    Ref<Hero> _hero;
};

/// Every factor of a hero's attack, the attack they make, and the party-enhance bonus of two parties.
class PopupHeroInfoAtk : public UIBase {
    COMPONENT(PopupHeroInfoAtk)
public:
    VIEW(engine::Label, _sumValueText);
    VIEW_LIST(SlotStat, _slotStatList);
    VIEW_LIST(SlotStat, _partyEnhanceSlotStatList);
    VIEW(engine::Button, _infoBtn);
    VIEW(engine::Button, _dimBtn);

    static ParamRef MakeParam(Ref<Hero> hero);
    void onCreate() override;
    void onActivate(const ParamRef& param) override;

private:
    Ref<Hero> _hero;
};

/// The five carrying effects of a hero by grade, the current grade marked.
class PopupHeroInfoCarryingEffect : public UIBase {
    COMPONENT(PopupHeroInfoCarryingEffect)
public:
    VIEW(UITypeSetting, _gradeTypeSetting);
    VIEW_LIST(engine::Label, _effectTextList);
    VIEW(engine::Button, _dimBtn);

    static ParamRef MakeParam(int heroId, int grade);
    void onCreate() override;
    void onActivate(const ParamRef& param) override;
};

/// What the basic stats mean: a fixed text.
class PopupHeroInfoBasicStatus : public UIBase {
    COMPONENT(PopupHeroInfoBasicStatus)
public:
    VIEW(engine::Button, _dimBtn);
    void onCreate() override;
};

/// What the hero roles do: a fixed text.
class PopupToastInfoHeroRole : public UIBase {
    COMPONENT(PopupToastInfoHeroRole)
public:
    VIEW(engine::Button, _dimBtn);
    void onCreate() override;
};

}  // namespace features
