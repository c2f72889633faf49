#pragma once
#include "engine/core/Enum.h"

namespace features::ranking_states {

// The hub's pages and the rankings each panel can show, declared inside `PageNewRanking` as its own enumerations;
// here so that the rows, which every content uses, need not know the page.
ENUM(PageState, int, Player = 0, Guild = 1, Contents = 2, Abyss = 3)
ENUM(RankingState, int, None = 0, Promote = 1, Stage = 2, Tower = 3, Arena = 4, Wasteland = 5, AbyssSeason = 6,
     AbyssDaily = 7, LevelTower = 8)
ENUM(GuildRankingState, int, None = 0, Fame = 1, GuildBoss = 2)

}  // namespace features::ranking_states
