#pragma once
// What the guild actions, tables and samples share: the table's sizes and prices, and the guilds of the world.
// The guilds other than the player's live in the servers' notes; the player's own is copied to the account's
// "guild", "guild_member_list" and "guild_research" after every change.
#include <string>

#include "server/Sandbox.h"

namespace sandbox {

constexpr int kGuildCreatePrice = 500;
constexpr int kGuildCreateLevel = 10;
constexpr int kGuildNameChangePrice = 300;
constexpr int kGuildTeamworkJoins = 5;
constexpr int kGuildLastLevel = 10;
constexpr int kGuildResearchIds[] = {1, 2, 3, 4, 5, 6, 7, 8};
constexpr int kGuildMaxSubMasters = 2;
/// How long a player who left waits to join again, a master to rename, a member to found another teamwork.
constexpr int64_t kGuildRejoinWait = 24 * 3600;
constexpr int64_t kGuildRenameWait = 7 * 24 * 3600;
constexpr int64_t kGuildTeamworkWait = 3600;
constexpr int64_t kGuildTeamworkLength = 4 * 3600;
constexpr int kGuildLobbyStates = 14;

/// Experience at which a guild level begins, and its member capacity.
inline int guildLevelExp(int level) { return level <= 1 ? 0 : 100 * (level - 1) * level / 2; }
inline int guildCapacity(int level) { return 18 + 2 * level; }
inline int guildResearchMaxLevel(int id) { return id == 8 ? 3 : 10; }
inline int guildResearchUnlock(int id) { return id == 7 ? 5 : 1; }
/// Contribution that completes a research level; -1 on the last one.
inline int guildResearchNeed(int id, int level) { return level >= guildResearchMaxLevel(id) ? -1 : 50 * (level + 1); }

/// The guild record of the world with that id; null when there is none.
json::object* guildRecord(Call& call, int64_t guildId);
/// A guild that only the rankings list, as a record of the world would hold it (its row, members, no research);
/// empty for an id the rankings do not name.
json::object rankedGuildRecord(int64_t guildId, int64_t now);
/// The player's own guild record; null when the player is in no guild.
json::object* myGuildRecord(Call& call);
/// The player's member row, made for a player who never had one.
json::object& myMemberRow(Call& call);
/// Copies the player's guild to the account keys that the client reads, or removes them without a guild.
void publishGuild(Call& call);
/// Adds a line by the player to the guild's chat board: a member's line or stamp, or a guild event. `fields` gives
/// what the kind carries (message, target names, teamwork id); the board keeps its newest lines.
void tellGuild(Call& call, json::object& record, const char* action, json::object fields);
/// The guild's chat board, made empty for a guild that never had one.
json::array& guildBoardOf(json::object& record);

/// The reply keys of the player's guild: "guild", "player_guild", "guild_member_list", "guild_research".
void replyGuild(Call& call);

/// The guild war runs in terms of four weeks from 2025-12-23 06:00 server time (game day 20445): each war lasts the
/// first 27 days of its term and the last day is closed. The number of the term that holds a moment, and a term's
/// start.
constexpr int64_t kGvgFirstDay = 20445;
constexpr int kGvgTermDays = 28, kGvgWarDays = 27;
int64_t gvgTermOf(int64_t now);
int64_t gvgTermStart(int64_t term);

}  // namespace sandbox
