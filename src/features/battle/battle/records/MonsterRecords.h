#pragma once
#include "features/battle/battle/records/CombatUnitInfo.h"

namespace features {

class MonsterModel;

/// The records of the monsters and bosses that the main stage and the fly-island floors fight.
class MonsterRecords {
public:
    /// A stage monster at stage level `stageIdx + levelAdjust`; a boss stage's boss with `isBoss`.
    static UnitInfoRef StageMonster(MonsterModel& row, int stageIdx, int levelAdjust, bool isBoss, int cell);
    /// A monster boss grown by the islands boss factor to the power `adjust`.
    static UnitInfoRef LevelledMonsterBoss(MonsterModel& row, int adjust, int cell);
};

}  // namespace features
