#pragma once
#include "features/battle/battle/records/CombatUnitInfo.h"

namespace features {

class MonsterModel;
struct LevelTowerFloor;

/// The records of the monsters and bosses that the main stage and the fly-island floors fight.
class MonsterRecords {
public:
    /// A stage monster at stage level `stage_idx + level_adjust`; a boss stage's boss with `is_boss`.
    static UnitInfoRef StageMonster(MonsterModel& row, int stage_idx, int level_adjust, bool is_boss, int cell);
    /// A monster boss grown by the islands boss factor to the power `adjust`.
    static UnitInfoRef LevelledMonsterBoss(MonsterModel& row, int adjust, int cell);
    /// The boss of a level-tower floor at the floor's level; the table's row of the floor fills what the given
    /// record lacks.
    static UnitInfoRef LevelTowerFloorBoss(const LevelTowerFloor& floor);

    // The other contents' bosses are made by their own data sets and ready states from their own rows, all through
    // MakeBossRecord (BossRecord.h).
};

}  // namespace features
