// The leaderboards: every "ranking/" action answers the player among generated rivals (ids 50000 + rank, whose
// profiles "player/player_info" gives), with the player's own row at a rank that follows their progress, and the
// seasons of the contents that have one. Rankings only read the account; nothing here changes it.
#include <algorithm>
#include <string>

#include "abyss/AbyssRules.h"
#include "arena/ArenaRules.h"
#include "guild/GuildRules.h"
#include "others/OtherPlayers.h"
#include "ranking/RankingRows.h"
#include "server/Server.h"
#include "towers/TowerRules.h"

namespace sandbox {
namespace {

constexpr int kRivalCount = 30;

/// A rival's looks; one rival in ten comes without, as a row the server sends before it has the look.
json::value rivalLook(int64_t id) {
    if (id % 10 == 7) return nullptr;
    return playerLookOf(id);
}

json::object rival(int rank) {
    int64_t id = 50000 + rank;
    json::object row{{"player_id", id},
                     {"name", playerName(id)},
                     {"guild_name", rankedGuildOfPlayer(id).name},
                     {"level", playerLevelOf(id)},
                     {"rank", rank},
                     {"tag", playerTagOf(id)},
                     {"player_frame", rank <= 3 ? "frame_gold" : "frame_basic"}};
    if (auto look = rivalLook(id); !look.is_null()) row["captain_view"] = look;
    return row;
}

json::object mine(Call& call, int64_t rank) {
    auto& me = call.state("player");
    json::object row{{"player_id", intAt(me, "id")},
                     {"name", textAt(me, "name")},
                     {"guild_name", textAt(me, "guild_name")},
                     {"level", intAt(me, "level")},
                     {"rank", rank},
                     {"tag", intAt(me, "tag")},
                     {"player_frame", "frame_basic"}};
    auto& captain = call.state("player_captain");
    if (auto* look = captain.if_contains("captain_view"); look && look->is_object()) row["captain_view"] = *look;
    return row;
}

/// The rivals with their values, best first.
template <class Fill>
json::array rivals(int count, Fill fill) {
    json::array rows;
    for (int rank = 1; rank <= count; ++rank) {
        auto row = rival(rank);
        fill(row, rank);
        rows.push_back(std::move(row));
    }
    return rows;
}

int64_t bestStage(Call& call) { return intAt(call.state("player"), "max_stage"); }

/// The further the stage, the better the rank: a veteran at stage 1,200 stands 12,345th.
int64_t stageRank(Call& call) { return std::max<int64_t>(1, 13545 - bestStage(call)); }

/// The newcomers' rank the account holds for one of its two rankings ("cur_stage_rank", "cur_hero_rank"); 0 when it
/// has none.
int64_t newbieRank(Call& call, const char* key) {
    auto* n = call.readAccount().if_contains("player_newbie");
    return n && n->is_object() ? std::max<int64_t>(0, intAt(n->as_object(), key)) : 0;
}

/// The rivals of a ranking of `count` rows with the player's row among them at `myRank` (the rows from there on one
/// place lower), each filled by `fill(row, rank)`.
template <class Fill>
json::array rivalsAround(Call& call, int count, int64_t myRank, Fill fill) {
    json::array rows;
    for (int rank = 1; rank <= count; ++rank) {
        auto row = rank == myRank ? mine(call, rank) : rival(rank - (rank > myRank ? 1 : 0));
        row["rank"] = rank;
        fill(row, rank);
        rows.push_back(std::move(row));
    }
    return rows;
}

void stageReply(Call& call, int count) {
    int64_t best = bestStage(call);
    call.reply["rank_stage_all"] = rivals(count, [&](json::object& row, int rank) {
        row["stage"] = best + 5000 - 100 * rank;
        row["stage_change_at"] = call.now() - 3600 * rank;
    });
    auto me = mine(call, stageRank(call));
    me["stage"] = best;
    me["stage_change_at"] = call.now();
    call.reply["rank_stage_player"] = std::move(me);
}

/// The newcomers' stage ranking ranks the player where the account's newcomer window placed it (the rank its
/// reward is claimed by), the other newcomers' stages about the player's.
void newbieStageReply(Call& call, int count) {
    int64_t myRank = newbieRank(call, "cur_stage_rank");
    if (myRank < 1) return stageReply(call, count);
    int64_t best = bestStage(call);
    auto stageAt = [&](int64_t rank) { return std::max<int64_t>(1, best + 40 * (myRank - rank)); };
    call.reply["rank_stage_all"] = rivalsAround(call, count, myRank, [&](json::object& row, int rank) {
        row["stage"] = stageAt(rank);
        row["stage_change_at"] = call.now() - 3600 * rank;
    });
    auto me = mine(call, myRank);
    me["stage"] = stageAt(myRank);
    me["stage_change_at"] = call.now() - 3600 * myRank;
    call.reply["rank_stage_player"] = std::move(me);
}

/// The heroes counted by grade for the hero ranking: three stars and up, four, five, and the awakened.
struct HeroGrades {
    int64_t g3 = 0, g4 = 0, g5 = 0, awake = 0;
};
HeroGrades heroGrades(Call& call) {
    HeroGrades n;
    for (auto& h : call.list("hero")) {
        int64_t grade = intAt(h.as_object(), "grade");
        n.g3 += grade >= 3, n.g4 += grade >= 4, n.g5 += grade >= 5, n.awake += intAt(h.as_object(), "awake") > 0;
    }
    return n;
}

/// The more heroes of three stars and up, the better the rank.
int64_t heroRank(const HeroGrades& n) { return std::max<int64_t>(1, 5000 - 10 * (n.g3 + n.g4 + n.g5)); }

/// The abyss ranking places the player 57th, at floor 88, below its twelve rivals.
constexpr int64_t kAbyssRank = 57;
constexpr int kAbyssRivals = 12;

/// A rival's heroes by grade, fewer a place down; their profiles count the same heroes.
HeroGrades rivalHeroGrades(int64_t rank) {
    return {60 - rank, 40 - rank, std::max<int64_t>(0, 20 - rank), std::max<int64_t>(0, 8 - rank / 4)};
}

void heroReply(Call& call, int count) {
    auto [g3, g4, g5, awake] = heroGrades(call);
    call.reply["rank_hero_all"] = rivals(count, [&](json::object& row, int rank) {
        auto n = rivalHeroGrades(rank);
        row["grade3"] = n.g3, row["grade4"] = n.g4, row["grade5"] = n.g5, row["grade8"] = n.awake;
    });
    auto me = mine(call, heroRank({g3, g4, g5, awake}));
    me["grade3"] = g3, me["grade4"] = g4, me["grade5"] = g5, me["grade8"] = awake;
    call.reply["rank_hero_player"] = std::move(me);
}

/// The newcomers' hero ranking, as its stage ranking: the player at the account's newcomer rank, the others'
/// heroes about the player's, a hero of each grade more for each place above.
void newbieHeroReply(Call& call, int count) {
    int64_t myRank = newbieRank(call, "cur_hero_rank");
    if (myRank < 1) return heroReply(call, count);
    auto [g3, g4, g5, awake] = heroGrades(call);
    auto fill = [&](json::object& row, int64_t rank) {
        int64_t more = myRank - rank;
        row["grade3"] = std::max<int64_t>(0, g3 + more), row["grade4"] = std::max<int64_t>(0, g4 + more);
        row["grade5"] = std::max<int64_t>(0, g5 + more), row["grade8"] = std::max<int64_t>(0, awake + more / 4);
    };
    call.reply["rank_hero_all"] = rivalsAround(call, count, myRank, fill);
    auto me = mine(call, myRank);
    fill(me, myRank);
    call.reply["rank_hero_player"] = std::move(me);
}

json::object rankingSeason(Call& call, int64_t minutes) {
    return json::object{{"id", 1}, {"start_at", call.now() - 86400}, {"end_at", call.now() + 60 * minutes}};
}

/// An abyss ranking under its keys: the rune counts run one row short, and the hide flags come both as a number
/// and as an object; the second rival hides their runes.
void abyssReply(Call& call, const std::string& prefix, const char* seasonKey) {
    json::array rows = rivals(kAbyssRivals, [&](json::object& row, int rank) {
        row["best_floor"] = 300 - 7 * rank;
        row["floor_first_battle_at"] = call.now() - 5400 * rank;
    });
    json::array runes, hides;
    for (size_t i = 0; i + 1 < rows.size(); ++i)
        runes.push_back(json::object{
            {"Common", 30}, {"Rare", 12}, {"Epic", 6}, {"Legendary", 4 - int(i) % 4}, {"Peerless", 2 + int(i) % 3}});
    for (size_t i = 0; i < rows.size(); ++i) {
        int flag = i == 1 ? 1 : 0;
        if (i % 2)
            hides.push_back(json::object{{"hide_rune", flag}});
        else
            hides.push_back(flag);
    }
    call.reply[prefix + "_all"] = std::move(rows);
    call.reply[prefix + "_rune_amount_list"] = std::move(runes);
    call.reply[prefix + "_hide_rune_list"] = std::move(hides);
    // The player's row holds the floor the abyss holds as the player's best.
    auto me = mine(call, kAbyssRank);
    auto* abyss = call.readAccount().if_contains("player_abyss");
    me["best_floor"] = abyss && abyss->is_object() ? intAt(abyss->as_object(), "best_floor") : 0;
    me["floor_first_battle_at"] = call.now() - 7200;
    call.reply[prefix + "_player"] = std::move(me);
    // The abyss's own season, and the ranking's day in it, as the abyss's page tells them.
    auto season = AbyssSeasonClock::at(call.now());
    call.reply[seasonKey] =
        std::string_view(seasonKey) == "abyss_season" ? season.record(call.now()) : season.dayRecord(call.now());
}

/// An event ranking: all-time and of the day, the player last.
void eventReply(Call& call, const std::string& prefix) {
    auto scored = [&](int64_t top) {
        return rivals(20, [&](json::object& row, int rank) {
            row["score"] = top * (21 - rank) / 20;
            row["score_change_at"] = call.now() - 60 * rank;
        });
    };
    call.reply["rank_" + prefix + "_all"] = scored(100000);
    call.reply["rank_" + prefix + "_daily"] = scored(8000);
    for (const char* kind : {"_player", "_daily_player"}) {
        auto me = mine(call, 21);
        me["score"] = 0;
        me["score_change_at"] = call.now();
        call.reply["rank_" + prefix + kind] = std::move(me);
    }
}

/// The player's guild as its own page shows it; none while the player is in no guild.
const json::object* shownGuild(Call& call) {
    if (intAt(call.state("player"), "guild_id") < 1) return nullptr;
    auto* record = myGuildRecord(call);
    auto* guild = record ? record->if_contains("guild") : nullptr;
    return guild && guild->is_object() ? &guild->as_object() : nullptr;
}

/// The player's guild's row of a guild ranking at a rank (0: not ranked), with what its page shows of it; none while
/// the player is in no guild.
json::value myGuild(Call& call, int64_t rank, json::object values) {
    auto* guild = shownGuild(call);
    if (!guild) return nullptr;
    json::object row{{"guild_id", intAt(*guild, "id")},       {"name", textAt(*guild, "name")},
                     {"level", intAt(*guild, "level")},       {"rank", rank},
                     {"frame_id", intAt(*guild, "frame_id")}, {"thumb_id", intAt(*guild, "thumb_id")},
                     {"member", intAt(*guild, "member")}};
    for (auto& [k, v] : values) row[k] = v;
    return row;
}

/// Guilds, best first, each with `value` (the best 47,500, each place 2,500 less). With `mine` (the player's guild's
/// place and value) the player's guild takes its place among them, and the others' values lie about its own.
json::array guilds(Call& call, const char* value, const char* changedAt, std::pair<int64_t, int64_t> mine = {0, 0}) {
    auto [myRank, myValue] = mine;
    json::array rows;
    for (int rank = 1; rank <= kRankedGuilds; ++rank) {
        auto row = rank == myRank ? myGuild(call, rank, {}).as_object() : rankingGuild(kRankedGuildIds + rank);
        row[value] = myRank > 0 ? myValue + (myRank - rank) * (myValue / (kRankedGuilds + 1))
                                : 50000 - 2500 * static_cast<int64_t>(rank);
        row[changedAt] = call.now() - 600 * rank;
        rows.push_back(std::move(row));
    }
    return rows;
}

/// The fame ranking: the player's guild at the place its page shows, with its fame.
void guildFameReply(Call& call) {
    auto* guild = shownGuild(call);
    int64_t rank = guild ? intAt(*guild, "fame_rank") : 0;
    if (rank < 1 || rank > kRankedGuilds) rank = 0;
    int64_t fame = guild ? intAt(*guild, "fame") : 0;
    call.reply["rank_fame_all"] = guilds(call, "fame", "fame_change_at", {rank, fame});
    call.reply["rank_fame_guild"] = myGuild(call, rank, {{"fame", fame}, {"fame_change_at", call.now()}});
}

/// The guild boss ranking: the player's guild at the place its guild boss page gives, with the boss's grade and
/// purifications there; the others a grade apart from it for each place (at least grade 1), the purifications
/// falling down the list.
void guildBossReply(Call& call) {
    int64_t rank = 0, grade = 1, purified = 0;
    // The guild is looked up first: finding it may add to the notes, which would move the boss's entry.
    bool inGuild = shownGuild(call) != nullptr;
    if (auto* boss = call.notes().if_contains("guild_boss"); inGuild && boss && boss->is_object()) {
        rank = std::atoll(textAt(boss->as_object(), "ranking", "0").c_str());
        if (auto* monster = boss->as_object().if_contains("monster"); monster && monster->is_object()) {
            grade = std::max<int64_t>(1, intAt(monster->as_object(), "grade"));
            purified = intAt(monster->as_object(), "purify_count");
        }
    }
    if (rank < 1 || rank > kRankedGuilds) rank = 0;
    auto rows = guilds(call, "grade", "score_change_at", {rank, 0});
    for (auto& r : rows) {
        auto& row = r.as_object();
        int64_t place = intAt(row, "rank");
        row["grade"] = rank > 0 ? std::max<int64_t>(1, grade + rank - place) : 5 - (place - 1) / 4;
        row["purify_count"] = place == rank ? purified : 20 - place;
    }
    call.reply["rank_guild_boss_all"] = std::move(rows);
    call.reply["rank_guild_boss"] = myGuild(call, rank, {{"grade", grade}, {"purify_count", purified}});
    call.reply["guild_boss_season"] = rankingSeason(call, 24 * 60);
}

}  // namespace

json::object rankingRival(int rank) { return rival(rank); }

json::object rankingGuild(int64_t guildId) {
    int rank = static_cast<int>(guildId - kRankedGuildIds);
    if (rank < 1 || rank > kRankedGuilds) return {};
    // The fourth shows no banner frame.
    return json::object{{"guild_id", guildId},
                        {"name", guildName(guildId)},
                        {"level", std::max(1, 20 - rank)},
                        {"rank", rank},
                        {"frame_id", rank == 4 ? 0 : 1 + rank % 3},
                        {"thumb_id", 1 + rank % 5},
                        {"member", 30 - rank}};
}
json::object rankingMine(Call& call, int64_t rank) { return mine(call, rank); }

json::object rankingPlaces(Call& call) {
    // The arena ranks a player with a standing among its own rivals; the tower's ranking has not ranked anyone yet.
    int64_t arenaRank = 40, arenaLeague = 2;
    if (call.readAccount().contains("player_arena")) {
        json::object arena;
        arenaRankings(call, arena);
        arenaRank = intAt(arena.at("rank_arena_player").as_object(), "rank");
        arenaLeague = intAt(arena.at("rank_arena_player").as_object(), "league_id");
    }
    return json::object{{"current_stage_ranking", stageRank(call)},
                        {"current_arena_league", arenaLeague},
                        {"current_arena_ranking", arenaRank},
                        {"current_hero_ranking", heroRank(heroGrades(call))},
                        {"current_tower_ranking", -1},
                        {"current_abyss_ranking", kAbyssRank}};
}

json::object rankingPlacesOf(Call& call, int64_t id) {
    int64_t rank = id - 50000;
    bool listed = rank >= 1 && rank <= kRivalCount;
    int64_t place = listed ? rank : -1;
    // The arena's leaderboard ranks its rivals by score among the player's standing, as its page lists them.
    int64_t arenaRank = -1, arenaLeague = std::max<int64_t>(1, rivalLeague(id));
    if (call.readAccount().contains("player_arena")) {
        json::object arena;
        arenaRankings(call, arena);
        for (auto& r : arena.at("rank_arena_all").as_array())
            if (intAt(r.as_object(), "player_id") == id) {
                arenaRank = intAt(r.as_object(), "rank");
                arenaLeague = intAt(r.as_object(), "league_id");
            }
    } else if (listed) {
        arenaRank = rank;
        arenaLeague = 1 + (kRivalCount - rank) / 8;
    }
    json::object places{{"best_stage", listed ? bestStage(call) + 5000 - 100 * rank : 100 + id % 900},
                        {"current_stage_ranking", place},
                        {"current_arena_league", arenaLeague},
                        {"current_arena_ranking", arenaRank},
                        {"current_hero_ranking", place},
                        {"current_tower_ranking", place},
                        {"current_abyss_ranking", rank >= 1 && rank <= kAbyssRivals ? rank : -1}};
    // The heroes the hero ranking counts of them: the three-star ones and up, and a dozen below.
    if (listed) {
        auto n = rivalHeroGrades(rank);
        places["hero_count"] = n.g3 + 12;
        places["hero_awake_count"] = n.awake;
    }
    return places;
}

void replySkyTowerRanking(Call& call) {
    call.reply["rank_tower_all"] = rivals(kRivalCount, [&](json::object& row, int rank) {
        row["stage"] = 200 - 5 * rank;
        row["stage_change_at"] = call.now() - 1800 * rank;
    });
    // Not yet ranked: the row has rank 0.
    auto me = mine(call, 0);
    me["stage"] = 12;
    me["stage_change_at"] = call.now();
    call.reply["rank_tower_player"] = std::move(me);
}

void installRanking(Server& server) {
    server.on("ranking/ranking_stage", [](Call& call) { stageReply(call, kRivalCount); });
    server.on("ranking/ranking_newbie_stage", [](Call& call) { newbieStageReply(call, 10); });
    server.on("ranking/ranking_hero", [](Call& call) { heroReply(call, kRivalCount); });
    server.on("ranking/ranking_newbie_hero", [](Call& call) { newbieHeroReply(call, 10); });
    server.on("ranking/ranking_arena", [](Call& call) {
        // A player with an arena standing is ranked among the arena's own rivals.
        if (call.readAccount().contains("player_arena")) {
            arenaRankings(call, call.reply);
            call.reply["arena_season"] = arenaSeason(call.now());
            return;
        }
        auto all = rivals(kRivalCount, [](json::object& row, int rank) {
            row["score"] = 3000 - 40 * rank;
            row["league_id"] = 1 + (kRivalCount - rank) / 8;
        });
        call.reply["rank_arena_league"] = all;
        call.reply["rank_arena_all"] = std::move(all);
        auto me = mine(call, 40);
        me["score"] = 1400;
        me["league_id"] = 2;
        call.reply["rank_arena_player"] = std::move(me);
        call.reply["arena_season"] = rankingSeason(call, 45);
    });
    server.on("ranking/ranking_tower", [](Call& call) {
        replySkyTowerRanking(call);
        // The sky tower's own season, as its page tells it: the ranking's copy replaces the client's.
        call.reply["tower_season"] = TowerSeasonClock::at(call.now()).record(kSkyTowerId);
    });
    server.on("ranking/ranking_wasteland", [](Call& call) {
        call.reply["rank_wasteland_all"] = rivals(kRivalCount, [](json::object& row, int rank) {
            row["week_level"] = 90 - 2 * rank;
            row["week_damage"] = std::to_string(9000000000LL / rank);
        });
        auto me = mine(call, 120);
        me["week_level"] = 14;
        me["week_damage"] = "1234567";
        call.reply["rank_wasteland_player"] = std::move(me);
    });
    server.on("ranking/ranking_abyss", [](Call& call) { abyssReply(call, "rank_abyss", "abyss_season"); });
    server.on("ranking/ranking_abyss_daily",
              [](Call& call) { abyssReply(call, "rank_abyss_daily", "abyss_daily_season"); });
    server.on("ranking/ranking_event_seasonal", [](Call& call) { eventReply(call, "event_seasonal"); });
    server.on("ranking/ranking_event_dungeon", [](Call& call) { eventReply(call, "event_dungeon"); });
    server.on("ranking/ranking_guild_fame", guildFameReply);
    server.on("ranking/ranking_guild_boss", guildBossReply);

    // The newcomers' window of each sample: the veteran's has ended with its reward still to claim, the returning
    // player's has run out without being ended (the end notice), and a new player's is set but not started.
    server.sample([](json::object& account, SampleContext& s) {
        int64_t id = intAt(objectAt(account, "player"), "id");
        json::object n{{"player_id", id},
                       {"cur_stage_rank", 0},
                       {"cur_hero_rank", 0},
                       {"stage_ranking_reward_at", 0},
                       {"hero_ranking_reward_at", 0},
                       {"available_receive_reward", false}};
        if (s.veteran()) {
            n["is_start"] = 1, n["is_end"] = 1;
            n["start_ranking_at"] = s.now - 90 * 86400, n["end_ranking_at"] = s.now - 83 * 86400;
            n["cur_stage_rank"] = 2, n["cur_hero_rank"] = 12, n["available_receive_reward"] = true;
        } else if (s.name == "returning") {
            n["is_start"] = 1, n["is_end"] = 0;
            n["start_ranking_at"] = s.now - 8 * 86400, n["end_ranking_at"] = s.now - 86400;
            n["cur_stage_rank"] = 140, n["cur_hero_rank"] = 260;
        } else if (s.fresh()) {
            n["is_start"] = 0, n["is_end"] = 0;
            n["start_ranking_at"] = s.now, n["end_ranking_at"] = s.now + 7 * 86400;
        } else {
            return;
        }
        account["player_newbie"] = std::move(n);
    });
}

}  // namespace sandbox
