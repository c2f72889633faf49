// Another player of the servers as every screen shows them: their name, level, arena power, guild and captain's look
// all follow from their id, so that a ranking row, an arena target, a chat line, a friend, a guild member, a raid's
// helper and the profile tell one player alike.
#pragma once
#include <string>
#include <vector>

#include "guild/GuildRules.h"
#include "others/PlayerNames.h"
#include "ranking/RankingRows.h"
#include "server/Sandbox.h"

namespace sandbox {

/// A guild as another player's row or profile names it, with its banner; id 0 and no name for a player in no guild.
struct OtherGuild {
    int64_t id = 0;
    std::string name;
    int64_t level = 0, frame = 0, thumb = 0;
};

namespace other_players {

/// The players met outside a guild, by the ids their lists give them: the leaderboards' (the arena's sixty cover the
/// rankings', raids' and events'), the friend lists', the chat's talkers, the islands' rivals and the farms' visitors.
struct Pool {
    int64_t first, last;
};
constexpr Pool kPools[] = {{50001, 50060}, {5001, 5040}, {7001, 7005}, {90001, 90003}, {90101, 90102}};

inline bool inPool(int64_t id) {
    for (auto& p : kPools)
        if (id >= p.first && id <= p.last) return true;
    return false;
}

/// The own crew of a ranked guild, ids 60000 + 100 * rank and on, as its page lists them.
constexpr int64_t kFirstCrew = 60000;

/// The ranked guild a player of the pools would join by their id; 0 for none, as for one player in three.
inline int64_t drawnGuildOf(int64_t id) {
    uint64_t h = player_names::mix(player_names::mix(static_cast<uint64_t>(id)) ^ 0x165667B1u);
    return h % 3 == 0 ? 0 : kRankedGuildIds + 1 + static_cast<int64_t>(h / 3 % kRankedGuilds);
}

/// The ranked guild (ids 701 to 715) a player's id belongs to; 0 for none. A guild's members are named apart: a
/// player of the pools named as one drawn to the guild before them is in none.
inline int64_t rankedGuildIdOf(int64_t id) {
    if (id > kFirstCrew && id < kFirstCrew + 100 * (kRankedGuilds + 1)) {
        int64_t rank = (id - kFirstCrew) / 100;
        return rank >= 1 && rank <= kRankedGuilds ? kRankedGuildIds + rank : 0;
    }
    if (!inPool(id)) return 0;
    int64_t guild = drawnGuildOf(id);
    if (guild == 0) return 0;
    std::string name = playerName(id);
    for (auto& p : kPools)
        for (int64_t other = p.first; other <= p.last; ++other) {
            if (other == id) return guild;
            if (drawnGuildOf(other) == guild && playerName(other) == name) return 0;
        }
    return guild;
}

}  // namespace other_players

/// The look of another player's captain: the picture every list, fight and profile draws of them.
inline json::object playerLookOf(int64_t id) {
    return json::object{{"player_id", id},
                        {"captain_id", 1 + id % 4},
                        {"gender", id % 2 ? "Female" : "Male"},
                        {"set_skin", id % 3},
                        {"hair_idx", id % 2 ? 201 : 101},
                        {"hair_color", 301 + id % 3},
                        {"eye_idx", id % 2 ? 201 : 101},
                        {"eye_color", 401 + id % 2},
                        {"grade", 1 + id % 5},
                        {"awake", 0}};
}

/// The title another player shows beside their name: none, "Rookie Captain" or "Sky Veteran", one player in three each.
inline int64_t playerTagOf(int64_t id) {
    return static_cast<int64_t>(player_names::mix(static_cast<uint64_t>(id) ^ 0x3C6EF372u) % 3);
}

/// The guild another player's id belongs to among the ranked guilds, whose pages open from every guild ranking.
inline OtherGuild rankedGuildOfPlayer(int64_t id) {
    int64_t guild = other_players::rankedGuildIdOf(id);
    if (guild == 0) return {};
    auto row = rankingGuild(guild);
    return {guild, textAt(row, "name"), intAt(row, "level"), intAt(row, "frame_id"), intAt(row, "thumb_id")};
}

/// The guild another player is in, as the account's world stands: the world's guild that counts them among its
/// members (so that a member put out of a guild is no longer of it), else their ranked guild, else none.
inline OtherGuild guildOfPlayer(Call& call, int64_t id) {
    for (auto& g : arrayAt(call.notes(), "guild_world")) {
        auto& record = g.as_object();
        for (auto& m : arrayAt(record, "members"))
            if (intAt(m.as_object(), "player_id") == id) {
                auto& guild = objectAt(record, "guild");
                return {intAt(guild, "id"), textAt(guild, "name"), intAt(guild, "level", 1), intAt(guild, "frame_id"),
                        intAt(guild, "thumb_id")};
            }
    }
    return rankedGuildOfPlayer(id);
}

/// The players met outside a guild whose ranked guild is `guildId`: its page counts them among its members.
inline std::vector<int64_t> rankedGuildPlayers(int64_t guildId) {
    std::vector<int64_t> ids;
    for (auto& p : other_players::kPools)
        for (int64_t id = p.first; id <= p.last; ++id)
            if (other_players::rankedGuildIdOf(id) == guildId) ids.push_back(id);
    return ids;
}

}  // namespace sandbox
