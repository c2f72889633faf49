#pragma once
// The rules the familiar and pet actions and their tables share: table sizes, prices and the pet dungeon's clock.
#include "server/Sandbox.h"

namespace sandbox {

constexpr int kFamiliarIds[] = {1, 2, 3, 4};
constexpr int kFamiliarLastGrade = 9;
/// The level rows go past the highest cap (the last grade's plus five per transcend step) and end in a cost of -1.
constexpr int kFamiliarLastLevel = 130;
constexpr int kPetLastLevel = 1802;
constexpr int kPetMaxTicket = 3;
/// The pet dungeon's boss wears the figure and name of this stage monster.
constexpr int kPetBossMonster = 109;
constexpr int kPetPackageGroup = 41;
constexpr int kFamiliarResetCash = 200;

/// Souls a grade needs for the next; -1 on the last grade.
inline int soulsToEvolve(int grade) { return grade >= kFamiliarLastGrade ? -1 : 20 * (grade + 1); }
inline int maxLevelOfGrade(int grade) { return grade <= 0 ? 1 : 10 + 10 * grade; }
/// Familiar magicite from `level` to the next; -1 on the last row.
inline Amount levelCost(int level) { return level >= kFamiliarLastLevel ? Amount(-1) : Amount(50 * level); }
inline int transcendCost(int level) { return 50 * (level + 1); }
inline int petLevelCost(int level) { return 10 + level / 10; }
/// The evolution stage of a pet level: a new look (and a new effect) every ascension step.
inline int petEvolution(int level) { return level < 900 ? 1 : level < 1800 ? 2 : 3; }
/// The next refresh of the pet dungeon tickets: the next 06:00 of the server's day.
int64_t nextPetRefresh(int64_t now);

}  // namespace sandbox
