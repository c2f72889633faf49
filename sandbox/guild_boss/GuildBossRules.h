#pragma once
// What the guild boss actions, tables and samples share: the settings and the guild's boss state, which lives in
// the servers' notes of the account because it belongs to the player's guild.
#include <string_view>
#include <vector>

#include "server/Sandbox.h"

namespace sandbox {

constexpr int kGuildBossMaxTicket = 2;
constexpr int kGuildBossSeats = 5;
constexpr int kGuildBossTorchCost = 1;
constexpr int64_t kGuildBossTorchLength = 3600;
constexpr int kGuildBossBattleTime = 60;
constexpr int64_t kGuildBossJoinWait = 86400;
/// The grades that have rows; a higher grade takes the row four grades below, down to grade 1.
constexpr int kGuildBossGrades = 4;

/// Purifications a grade needs: 4, 6, 8, 10 for the grades with rows.
inline int guildBossNeed(int grade) { return 4 + 2 * ((grade - 1) % kGuildBossGrades); }
/// The row a grade falls back to.
inline int guildBossRowGrade(int grade) { return grade <= kGuildBossGrades ? grade : 1 + (grade - 1) % 4; }
/// The guild coin of one purification and of one battle, and the fame of a battle, at a grade.
inline int guildBossPurifyCoin(int grade) { return 15 * guildBossRowGrade(grade); }
inline int guildBossBattleCoin(int grade) { return 20 * guildBossRowGrade(grade); }
inline int guildBossBattleFame(int grade) { return 10 * guildBossRowGrade(grade); }

/// The hero ids of the player's party of that type, slots 1 to 6; none without one.
std::vector<int64_t> partyOfType(Call& call, std::string_view type);
/// Mails the rewards of a season reward row (the guild's league) to the account, one mail a kind.
void mailGuildBossSeasonReward(json::object& account, int64_t now, int64_t leagueId);
/// The heroes that already fought, from the standing's "battle_hero".
std::vector<int64_t> usedHeroes(const json::object& me);
/// Adds the party's heroes to those that already fought.
void markUsedHeroes(json::object& me, const std::vector<int64_t>& party);
/// "change_party": six ids, each 0 or an owned hero, none twice, saved on the party of that type.
void savePartyOfType(Call& call, std::string_view type);

/// The cash boss: one ticket a day, five levels whose health carries from one fight to the next.
constexpr int kCashBossLevels = 5;
void installGuildCashBoss(Server& server);

}  // namespace sandbox
