#pragma once
#include "engine/core/Enum.h"

namespace features {

/// The kinds of stage and content battle; a battle's time limit and its stage bonuses follow from it.
ENUM(StageType, int, NormalStage = 0, EliteStage = 1, BossStage = 2, Arena = 3, Island = 4, Tower = 5,
     TowerInfinite = 6, Souldungeon = 7, Raid = 8, Wasteland = 9, GuildBoss = 10, MagiciteMine = 11, AwakenBattle = 12,
     PetDungeon = 13, Abyss = 14, FarmBoss = 15, LevelTower = 16)

}  // namespace features
