#pragma once
#include <memory>

#include "features/battle/view/HpSliders.h"

namespace features {

class CombatUnit;
class CombatGroup;

/// What a unit bar reads of a battle unit; a unit gone from the battle reads as fallen.
std::shared_ptr<HpBarUnit> UnitBarSource(const std::shared_ptr<CombatUnit>& unit);
/// What a group bar reads of one side of the running battle; a side of a battle that has ended reads as empty.
std::shared_ptr<HpBarGroup> GroupBarSource(const CombatGroup* group);
/// The group, if it is still one of the two sides of the running battle.
CombatGroup* LiveGroup(const CombatGroup* group);

}  // namespace features
