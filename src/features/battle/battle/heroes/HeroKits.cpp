#include "features/battle/battle/heroes/HeroKits.h"

#include <functional>
#include <map>

#include "features/battle/battle/effects/CombatSkillAction.h"
#include "features/battle/battle/engine/CombatMain.h"
#include "features/battle/battle/stats/CombatActions.h"
#include "features/battle/battle/units/UnitFigure.h"
#include "features/battle/data/SkillDataSet.h"

namespace features {

namespace {

template <class T, class... A>
std::function<UnitRef()> kit(A... a) {
    return [=] { return UnitRef(std::make_shared<T>(a...)); };
}

class RepeatKit : public RepeatSkillUnit {
public:
    using RepeatSkillUnit::RepeatSkillUnit;
};

const std::map<std::string, std::function<UnitRef()>>& table() {
    static const std::map<std::string, std::function<UnitRef()>> t{
        {"alicia", kit<AliciaUnit>()},
        {"china1", kit<AliciaUnit>()},
        {"javier", kit<JavierUnit>()},
        {"china2", kit<JavierUnit>()},
        {"nezha_fire", kit<NezhaFireUnit>()},
        {"puppeteer", kit<RepeatKit>(3, 5, false)},
        {"preta", kit<RepeatKit>(3, 5, false)},
        {"flutist", kit<RepeatKit>(3, 5, false)},
        {"younggeneral", kit<RepeatKit>(3, 5, false)},
        {"flooddragon", kit<RepeatKit>(3, 5, false)},
        {"tethys", kit<RepeatKit>(3, 5, false)},
        {"egyptianmau", kit<RepeatKit>(3, 5, false)},
        {"spotter", kit<RepeatKit>(3, 5, true)},
        {"spearman", kit<SpearManUnit>()},
    };
    return t;
}

}  // namespace

UnitRef HeroKits::Make(const std::string& name) {
    auto it = table().find(name);
    return it != table().end() ? it->second() : UnitRef(std::make_shared<HeroUnit>());
}

bool HeroKits::HasKit(const std::string& name) { return table().count(name) != 0; }

std::unique_ptr<CombatAttackInfo> AliciaUnit::MakeNormalAttackInfo(CombatUnit& t, SkillEffectType type, float n,
                                                                   bool skill) {
    auto info = HeroUnit::MakeNormalAttackInfo(t, type, n, skill);
    if (info_grade() >= 4) info->SetCrit(true);
    return info;
}

std::unique_ptr<CombatAttackInfo> AliciaUnit::MakeSkillAttackInfo(CombatUnit& t, SkillEffectType type, float n,
                                                                  bool skill) {
    auto info = HeroUnit::MakeSkillAttackInfo(t, type, n, skill);
    if (info_grade() >= 4) info->SetCrit(true);
    return info;
}

void RepeatSkillUnit::DoSkill() {
    if (CheckAttackAvailable(target_unit.tryGet())) SetDir(target_unit.tryGet());
    if (!m_skillAction) return;
    if (_keep) m_skillAction->MakeTargetList();
    bool awakened = unit_info->m_combatSkillModel && unit_info->m_combatSkillModel->type == CombatSkillType::Awaken;
    step(0, awakened ? _awakened : _normal);
}

void RepeatSkillUnit::step(int index, int count) {
    if (index >= count) {
        if (CombatMain::isPlaying()) AfterSeries();
        return;
    }
    if (!CombatMain::isPlaying()) return step(index + 1, count);
    m_skillAction->ProcSkillAction(!_keep);
    AfterRepetition();
    // The next run waits on the figure, so that stopping the figure's actions ends the series.
    if (!unitView) return;
    std::weak_ptr<CombatUnit> weak = shared_from_this();
    unitView->Schedule(0.1f, [weak, index, count] {
        if (auto self = std::static_pointer_cast<RepeatSkillUnit>(weak.lock())) self->step(index + 1, count);
    });
}

void SpearManUnit::PostInit() {
    HeroUnit::PostInit();
    // TODO(heroes): the grade 5 row names the debuff; without the hero table the spearman puts none on attackers.
    if (unit_info->m_unitGrade < 5 || debuffId == 0) return;
    RegisterAdditionalDefenceAction([this](CombatAttackInfo&, CombatUnit& attacker) {
        if (!attacker.IsAlive()) return;
        if (auto row = SkillDataSet::GetCombatBuffModel(debuffId)) attacker.ProcBuff(this, *row);
    });
}

}  // namespace features
