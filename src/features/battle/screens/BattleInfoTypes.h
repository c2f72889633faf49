#pragma once
#include "engine/core/Enum.h"

namespace features {

/// Which battle a battle HUD serves; it picks the HUD's look, its speed control, its data view and its enemy HUD.
/// `GVG` is the guild war's own fight, a boss fight like the farm boss's, which the other contents know nothing of.
ENUM(BattleInfoType, int, StoryBoss = 0, Arena = 1, PromoteBattle = 2, Souldungeon = 3, WastelandBoss = 4, Tower = 5,
     TowerInfinite = 6, RaidBoss = 7, EventBoss = 8, FlyIsland = 9, GuildBoss = 10, GuildCashBoss = 11,
     MagiciteMine = 12, AwakenBattle = 13, PetDungeon = 14, Abyss = 15, FarmBoss = 16, LevelTower = 17, GVG = 18)

/// The one line of figures a unit slot shows under its portrait.
ENUM(BattleInfoMode, int, level = 0, grade = 1, dps = 2, buff = 3, bossDps = 4)

/// The kind of unit a unit slot shows.
ENUM(BattleSlotType, int, None = 0, Captain = 1, EnemyCaptain = 2, Hero = 3)

}  // namespace features
