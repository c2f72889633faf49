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
    // The pet dungeon's boss is made by the pet dungeon's ready state.
    // The tower bosses are made from their own rows by the towers (TowerBossStats::MakeUnitInfo). The abyss boss, its
    // health and armour cut by the runes, is made by the abyss record (PlayerAbyss::MakeAbyssEnemyInfo). The wasteland
    // boss is made by its ready state. The magicite mine's crystals are made by its stage row. The farm boss is made by
    // its ready state. The guild boss is made by the guild boss data set. The guild cash boss is made by the cash boss
    // data set. The event dungeon's floor boss is made by the event data set. The raid boss, with the raid's remaining
    // health, is made by the raid data set.
};

}  // namespace features
