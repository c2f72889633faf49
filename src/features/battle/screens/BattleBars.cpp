/*
 * Gives the health bars closures that ask the battle for its current figures on each read, so no
 * ratio is stored here. A unit's source holds a weak reference; a side's source holds a plain
 * pointer that LiveGroup checks again before each use.
 */
#include "features/battle/screens/BattleBars.h"

#include "features/battle/battle/engine/CombatMain.h"
#include "features/battle/battle/field/CombatGroup.h"
#include "features/battle/battle/units/CombatUnit.h"

namespace features {

std::shared_ptr<HpBarUnit> UnitBarSource(const std::shared_ptr<CombatUnit>& unit) {
    if (!unit) return nullptr;
    auto bar = std::make_shared<HpBarUnit>();
    // Capturing the shared pointer itself would let a bar keep its unit alive after the battle
    // drops it.
    std::weak_ptr<CombatUnit> weak = unit;
    bar->alive = [weak] {
        auto u = weak.lock();
        return u && u->IsAlive();
    };
    bar->hpRatio = [weak] {
        auto u = weak.lock();
        return u ? u->GetCurHpRatio() : 0.f;
    };
    bar->hpBarRatio = [weak] {
        auto u = weak.lock();
        return u ? u->GetCurHpBarRatio() : 0.f;
    };
    bar->shieldRatio = [weak] {
        auto u = weak.lock();
        return u ? u->GetCurShieldRatio() : 0.f;
    };
    return bar;
}

CombatGroup* LiveGroup(const CombatGroup* group) {
    auto* root = CombatMain::instance();
    if (!root || !group) return nullptr;
    // Only addresses are compared, so a stale pointer is not dereferenced; the result comes from
    // the running battle, which also makes it non-const.
    if (group == &root->m_playerGroup) return &root->m_playerGroup;
    if (group == &root->m_enemyGroup) return &root->m_enemyGroup;
    return nullptr;
}

std::shared_ptr<HpBarGroup> GroupBarSource(const CombatGroup* group) {
    if (!LiveGroup(group)) return nullptr;
    auto bar = std::make_shared<HpBarGroup>();
    bar->unitTotalHpRatio = [group] {
        auto* g = LiveGroup(group);
        return g ? g->GetUnitTotalHpRatio() : 0.f;
    };
    bar->groupHpRatio = [group] {
        auto* g = LiveGroup(group);
        return g ? g->GetGroupHpRatio() : 0.f;
    };
    bar->isAlive = [group] {
        auto* g = LiveGroup(group);
        return g && g->groupState == GroupState::alive;
    };
    return bar;
}

}  // namespace features
