#pragma once
#include "engine/core/Dict.h"
#include "engine/core/Ref.h"
#include "engine/layout/View.h"
#include "engine/text/Label.h"
#include "engine/widgets/Toggle.h"
#include "foundation/core/CommonEnum.h"
#include "foundation/ui/SlotStat.h"

namespace features {

class Hero;

/// A hero's ten main stats in ordinary battles (PvE) or in the arena (PvP), switched by two toggles. An owned,
/// active hero shows its own values at the captain's grade; any other hero its table's base values.
class UIHeroInfoLevelupStatus : public engine::Component {
    COMPONENT(UIHeroInfoLevelupStatus)
public:
    ENUM_NESTED(StatusState, int, None = 0, PvE = 1, PvP = 2)

    VIEW(engine::Toggle, _pveToggle);
    VIEW(engine::Toggle, _pvpToggle);
    HeroStatSlots _statSlots{this};

    void onCreate();
    void build(int heroId);
    void buildPvE();
    void buildPvP();
    void onChangePvEToggle(bool isOn);
    void onChangePvPToggle(bool isOn);
    void onDeactivate();

    StatusState statusState() const { return _statusState; }
    const engine::Dict<foundation::StatType, engine::Handle<SlotStat>>& slotDic() const { return _slotDic; }

private:
    void buildFor(bool arena);
    engine::Dict<foundation::StatType, engine::Handle<SlotStat>> _slotDic;
    StatusState _statusState = StatusState::None;
    int _heroId = 0;
    bool _created = false;
};

/// Six value lines of a hero's attributes (attack, critical, defence, health and two sailor abilities), found by
/// their slots' paths. It shows and hides with its hero; the lines keep the texts its layout gives them.
class UIHeroInfoAttribute : public engine::Component {
    COMPONENT(UIHeroInfoAttribute)
public:
    void onCreate();
    void initLocale() {}
    void onActivate(int heroId);
    void buildAttribute() {}
    void onDeactivate();
    engine::Ref<Hero> hero() const;

    engine::Handle<engine::Label> attackValue, criticalValue, defenseValue, hpValue, sailorAbility1Value,
        sailorAbility2Value;
    int heroId = 0;

private:
    bool _created = false;
};

}  // namespace features
