// The guild and guild mission tables, the guilds of the world and the sample accounts' guilds. Long tables come
// from formulas.
#include <algorithm>
#include <set>
#include <string>

#include "guild/GuildRules.h"
#include "others/OtherPlayers.h"
#include "ranking/RankingRows.h"

namespace sandbox {
namespace {

/// Researches 1 to 4 raise account bonuses, 5 to 8 the units' stats.
const char* researchFeature(int id) {
    // Ids 5 to 8 fall to the default here, as ids 1 to 4 do in researchStat, so a research has a
    // real name in one column and a filler in the other. The fillers differ in case: "NONE" here,
    // "None" there.
    switch (id) {
        case 1:
            return "IncAttendanceGuildContribution";
        case 2:
            return "IncTeamworkJoinGuildCoin";
        case 3:
            return "IncAttendanceDia";
        case 4:
            return "IncGuildBossRewardCoint";
        default:
            return "NONE";
    }
}
const char* researchStat(int id) {
    switch (id) {
        case 5:
            return "Penetration";
        case 6:
            return "AtkSpd";
        case 7:
            return "SkillProb";
        case 8:
            return "CritMag";
        default:
            return "None";
    }
}

/// What a research adds at a level, in its kind's own unit: the account bonuses whole amounts (contribution, coins,
/// diamonds), the unit stats a factor (0.01 for 1%).
std::string researchValue(int id, int level) {
    // Indexed by id - 1, so the range check on the next line must match the array's length.
    // Research 2 at level 3 gives "15".
    static const int perLevel[] = {10, 5, 1, 5};
    if (id >= 1 && id <= 4) return std::to_string(perLevel[id - 1] * level);
    // Exponent text keeps floating-point rounding out of the table: level 3 gives "3E-2", which is
    // 0.03.
    return std::to_string(level) + "E-2";
}

json::object guildTables() {
    json::array levels, research, researchLevels, frames, thumbs, colors, lobbyStates;
    // next_exp is the total experience at which the following level begins: 100 for level 1, 4500
    // for level 9, and -1 on the last level. Capacity grows from 20 members at level 1 to 38 at
    // level 10.
    for (int level = 1; level <= kGuildLastLevel; ++level)
        levels.push_back(json::object{{"level", level},
                                      {"next_exp", level == kGuildLastLevel ? -1 : guildLevelExp(level + 1)},
                                      {"max_member", guildCapacity(level)},
                                      {"guildlevel_bonus", std::to_string(20 + 5 * level)},
                                      {"guildlevel_daily", std::to_string(level)}});
    for (int id : kGuildResearchIds) {
        research.push_back(json::object{{"id", id},
                                        {"feature_type", researchFeature(id)},
                                        {"stat_type", researchStat(id)},
                                        {"max_level", guildResearchMaxLevel(id)},
                                        {"unlock_level", guildResearchUnlock(id)}});
        // Level 0 has a row too, for a research not yet raised. A row's contribution is what it
        // takes to leave that level: research 8 gets 50, 100 and 150 for levels 0 to 2, then -1 at
        // level 3.
        for (int level = 0; level <= guildResearchMaxLevel(id); ++level)
            researchLevels.push_back(json::object{{"id", id},
                                                  {"level", level},
                                                  {"contribution", guildResearchNeed(id, level)},
                                                  {"value", researchValue(id, level)}});
    }
    // Frames 1 to 3 are free, 4 and 5 open with the guild's level, 6 is a reward.
    for (int id = 1; id <= 6; ++id)
        frames.push_back(json::object{{"id", id},
                                      {"unlock_type", id <= 3   ? "NONE"
                                                      : id <= 5 ? "Level"
                                                                : "Reward"},
                                      {"unlock_level", id == 4   ? 3
                                                       : id == 5 ? 5
                                                                 : 0}});
    // Thumbs 1 to 5 are free, 6 opens at guild level 2, 7 at level 6, and 8 is a reward. guildRow
    // relies on this split when it picks a thumb from 1 to 5.
    for (int id = 1; id <= 8; ++id)
        thumbs.push_back(json::object{{"id", id},
                                      {"hero_id", id},
                                      {"unlock_type", id <= 5   ? "NONE"
                                                      : id <= 7 ? "Level"
                                                                : "Reward"},
                                      {"unlock_level", id == 6   ? 2
                                                       : id == 7 ? 6
                                                                 : 0}});
    const char* sigils[] = {"#f2c14e", "#6fb1fc", "#e45d5d"};
    const char* shapes[] = {"#ffffff", "#2b2d42"};
    for (int i = 0; i < 3; ++i)
        colors.push_back(json::object{{"color_id", i + 1}, {"code", sigils[i]}, {"type", "sigil"}});
    // Shape colours count from 11 and sigil colours from 1, so both kinds fit in one list without
    // sharing an id, as long as there are at most ten sigils.
    for (int i = 0; i < 2; ++i)
        colors.push_back(json::object{{"color_id", 11 + i}, {"code", shapes[i]}, {"type", "shape"}});
    const char* animations[] = {"idle", "sit", "sleep", "cheer", "dance"};
    // The remainder keeps the index inside the five animations, which repeat over the states:
    // state 1 gets "sit", state 5 "idle" and state 14 "dance".
    for (int id = 1; id <= kGuildLobbyStates; ++id)
        lobbyStates.push_back(json::object{{"id", id},
                                           {"icon_name", "icon_member_state_" + std::to_string(id)},
                                           {"animation_key", animations[id % 5]}});
    json::object constants{{"create_price", kGuildCreatePrice},
                           {"create_req_level", kGuildCreateLevel},
                           {"max_teamwork_total_count", kGuildTeamworkJoins},
                           {"max_teamwork_join_member", 3},
                           {"teamwork_mission_count1", 5},
                           {"teamwork_mission_count2", 12},
                           {"teamwork_mission_count3", 20},
                           {"teamwork_reward_target_1", "GuildContribution"},
                           {"teamwork_reward_target_2", "GuildCoin"},
                           {"teamwork_reward_target_3", "Cash"},
                           {"teamwork_reward_amount_1", 100},
                           {"teamwork_reward_amount_2", 200},
                           {"teamwork_reward_amount_3", 50},
                           {"name_change_price", kGuildNameChangePrice}};
    return json::object{{"guild_model_set", json::object{{"guild_model", constants},
                                                         {"level_model", levels},
                                                         {"research_model", research},
                                                         {"research_level_model", researchLevels},
                                                         {"frame_model", frames},
                                                         {"thumb_model", thumbs},
                                                         {"color_model", colors},
                                                         {"member_lobby_state_model", lobbyStates}}}};
}

const char* kMissionObjectives[] = {"DailyClear", "GachaCount", "TarrantLevelUpCount", "StageClearCount",
                                    "ReturnCount"};

json::object missionTables() {
    json::array models, difficulties;
    // The objectives are read at d - 1, so the list needs an entry for each difficulty. Difficulty
    // 1 asks for 1, the others for twice their number, up to 10. Torches start at difficulty 4
    // with 1 and reach 2 at difficulty 5.
    for (int d = 1; d <= 5; ++d) {
        models.push_back(json::object{{"id", d},
                                      {"objective", kMissionObjectives[d - 1]},
                                      {"objective_value", d == 1 ? 1 : 2 * d},
                                      {"unlock_level", 1},
                                      {"difficulty", d}});
        difficulties.push_back(json::object{{"difficulty", d},
                                            {"torch", d >= 4 ? d - 3 : 0},
                                            {"fame", 10 * d},
                                            {"guild_contribution", 20 * d},
                                            {"guild_coin", 10 * d},
                                            {"guild_cash", 10 * d}});
    }
    return json::object{{"guild_mission_model_set", json::object{{"model", models}, {"difficulty", difficulties}}}};
}

// The index is a seed that makes rows differ, not a place in the list. Index 3 gives contribution
// 120, fame 225, month_fame 65, attendance three hours ago and a join 13 days ago. The remainder
// holds month_fame to 110 at most, below the lowest fame of 120 that a seed from 0 up can give.
json::object memberRow(int64_t playerId, int64_t guildId, const char* position, int index, int64_t now) {
    return json::object{{"attendance_at", now - 3600 * (index % 5)},
                        {"captain_view", playerLookOf(playerId)},
                        {"contribution", 40 * index},
                        {"fame", 120 + 35 * index},
                        {"month_fame", 20 + 15 * (index % 7)},
                        {"guild_id", guildId},
                        {"join_at", now - 86400 * (10 + index)},
                        {"login_at", now - 1800 * index},
                        {"max_stage", 200 + 45 * index},
                        {"player_id", playerId},
                        {"player_level", playerLevelOf(playerId)},
                        {"player_name", playerName(playerId)},
                        {"position", position},
                        {"rejoin_at", 0},
                        {"tag", playerTagOf(playerId)},
                        {"teamwork_count", kGuildTeamworkJoins},
                        {"teamwork_create_at", 0},
                        {"teamwork_join_at", 0},
                        {"use_contribution", 10 * index},
                        {"lobby_state_id", 0}};
}

json::object guildRow(int64_t id, const char* name, const char* accept, int level, const char* intro, int64_t now) {
    // The leader is left blank for worldGuild to fill. Frame and thumb follow from the id and stay
    // among the free ones: id 101 gives frame 3, thumb 2 and fame rank 1, while a multiple of 7
    // gets rank -1. Experience sits 40 past the level's start, short of the next level, since the
    // narrowest step is 100.
    return json::object{{"id", id},
                        {"name", name},
                        {"leader_id", 0},
                        {"leader_name", ""},
                        {"frame_id", 1 + id % 3},
                        {"thumb_id", 1 + id % 5},
                        {"frame_list", "6"},
                        {"thumb_list", "8"},
                        {"intro", intro},
                        {"guild_accept", accept},
                        {"level", level},
                        {"exp", guildLevelExp(level) + 40},
                        {"fame", 1500 * level},
                        {"notice", ""},
                        {"member", 0},
                        {"max_member", guildCapacity(level)},
                        {"create_at", now - 86400 * 60},
                        {"prev_exp", guildLevelExp(level)},
                        {"next_exp", level >= kGuildLastLevel ? -1 : guildLevelExp(level + 1)},
                        {"attendance_reward", 0},
                        {"fame_rank", id % 7 == 0 ? -1 : static_cast<int>(id % 50)},
                        {"boss_rank", -1},
                        {"total_teamwork", 2},
                        {"teamwork_refresh_at", 0},
                        {"next_name_change_at", 0}};
}

/// A guild of the world: its row, its members (the first is the master), research and teamworks.
json::object worldGuild(int64_t id, const char* name, const char* accept, int level, int members, int64_t firstId,
                        const char* intro, int64_t now) {
    // Ids run on from firstId, and the seed is the id modulo 24, so a player's figures depend on
    // the id and not on the place in the list: 20001 gives seed 9.
    json::array rows;
    for (int i = 0; i < members; ++i)
        rows.push_back(memberRow(firstId + i, id,
                                 i == 0   ? "master"
                                 : i == 1 ? "subMaster"
                                          : "member",
                                 static_cast<int>(firstId + i) % 24, now));
    json::object guild = guildRow(id, name, accept, level, intro, now);
    guild["leader_id"] = firstId;
    // The name is read from the first row, so callers must ask for at least one member.
    guild["leader_name"] = rows[0].as_object()["player_name"];
    return json::object{{"guild", guild},
                        {"members", rows},
                        {"research", json::array{}},
                        {"teamworks", json::array{}},
                        {"requests", json::array{}}};
}

json::object teamworkRow(int64_t id, int64_t guildId, const json::object& creator, std::string data, int64_t createAt,
                         bool expire) {
    // The callers write `data` as three places of comma-separated player ids, with 0 for a free
    // one. `expire` is taken as given and not worked out from the times, so the caller has to keep
    // it in step with createAt.
    return json::object{{"id", id},
                        {"guild_id", guildId},
                        {"create_id", creator.at("player_id")},
                        {"create_name", creator.at("player_name")},
                        {"create_at", createAt},
                        {"expire_at", createAt + kGuildTeamworkLength},
                        {"data", std::move(data)},
                        {"expire", expire}};
}

/// The veteran's guild: the veteran as master, nine others of whom two sub-masters and three in a lobby state, a
/// request to join, research under way, and teamworks of every kind.
json::object veteranGuild(int64_t vetId, int64_t now) {
    // Ten rows are asked for because the first is dropped below, which leaves 30002 to 30010 and
    // room for the veteran as the tenth member. worldGuild has named 30001 as leader, so the
    // leader fields must be replaced.
    json::object record =
        worldGuild(100, guildName(100).c_str(), "Apply", 3, 10, 30001, "We sail at dawn and share the loot.", now);
    auto& guild = record["guild"].as_object();
    guild["leader_id"] = vetId;
    guild["leader_name"] = "Aldric";
    // Level 3 begins at 300 and level 4 at 600, so this gives 450, halfway through the level.
    guild["exp"] = (guildLevelExp(3) + guildLevelExp(4)) / 2;
    guild["notice"] = "Guild war tonight: spend your tickets!";
    guild["total_teamwork"] = 9;
    guild["frame_id"] = 2;
    guild["thumb_id"] = 3;
    guild["fame_rank"] = 4;
    auto& members = record["members"].as_array();
    // A record's members exclude the player, whose row is kept under "player_guild" and put in
    // front by publishGuild. A row for the player here would be shown and counted twice.
    members.erase(members.begin());  // the first row gives way to the veteran
    // The erase shifted the list, so positions are set again: 30002 and 30003 become the
    // sub-masters, as many as kGuildMaxSubMasters allows. Rows 3 to 5 get lobby states 1 to 3.
    for (size_t i = 0; i < members.size(); ++i) {
        auto& m = members[i].as_object();
        m["position"] = i < 2 ? "subMaster" : "member";
        if (i >= 3 && i < 6) m["lobby_state_id"] = static_cast<int64_t>(i - 2);
    }
    auto member = [&](size_t i) -> const json::object& { return members[i].as_object(); };
    auto id = [&](size_t i) { return std::to_string(intAt(member(i), "player_id")); };
    auto& teamworks = record["teamworks"].as_array();
    json::object vet{{"player_id", vetId}, {"player_name", "Aldric"}};
    // The four cover the cases: one joiner with two free places, the veteran with one other, a
    // full one, and one that began six hours ago and so, at four hours' length, ended two hours
    // ago.
    teamworks.push_back(teamworkRow(1, 100, member(2), id(2) + ",0,0", now - 1800, false));
    teamworks.push_back(teamworkRow(2, 100, vet, std::to_string(vetId) + "," + id(3) + ",0", now - 3000, false));
    teamworks.push_back(teamworkRow(3, 100, member(4), id(4) + "," + id(5) + "," + id(6), now - 5000, false));
    teamworks.push_back(teamworkRow(4, 100, member(7), id(7) + ",0,0", now - 6 * 3600, true));
    // The guild's chat: events, members' lines and stamps, an open and an ended teamwork, the veteran's own line
    // and a line whose markup must show as typed.
    auto line = [&](int64_t n, const json::object& who, const char* action, json::object more) {
        // Ids run from 5001 to 5008 and the lines lie five minutes apart, from 55 down to 20
        // minutes old. tellGuild continues from the last line's id, so the board must stay in this
        // order.
        json::object out{{"chat_id", 5000 + n},
                         {"player_id", who.at("player_id")},
                         {"player_name", who.at("player_name")},
                         {"tag_id", intAt(who, "tag")},
                         {"message", ""},
                         {"create_at", now - 3600 + 300 * n},
                         {"target_name_1", ""},
                         {"target_name_2", ""},
                         {"teamwork_id", 0},
                         {"action_type", action}};
        // The given fields overwrite the defaults by key, so a line carries the full set of keys
        // whatever its kind.
        for (auto& kv : more) out[kv.key()] = kv.value();
        return out;
    };
    // The teamwork ids refer to the teamworks made above, 4 ended and 1 still open, so both places
    // must be renumbered together.
    record["board"] = json::array{
        line(1, member(8), "Join", {{"target_name_1", member(8).at("player_name")}}),
        line(2, member(7), "Teamwork", {{"target_name_1", member(7).at("player_name")}, {"teamwork_id", 4}}),
        line(3, member(2), "Message", {{"message", "Torch is lit, hit the boss now!"}}),
        line(4, member(3), "Stamp", {{"target_name_1", "2"}}),
        line(5, vet, "GuildBossWin", {{"target_name_1", "3"}}),
        line(6, member(2), "Teamwork", {{"target_name_1", member(2).at("player_name")}, {"teamwork_id", 1}}),
        line(7, member(5), "Message", {{"message", "Two more tickets and I am out for today"}}),
        line(8, vet, "Message", {{"message", "Good work everyone, two grades to go."}})};
    // Research 5 needs 150 contribution to leave level 2, so 40 shows it part way. Research 8
    // takes its level from guildResearchMaxLevel and stays complete if that limit changes.
    record["research"] = json::array{
        json::object{{"guild_id", 100}, {"research_id", 5}, {"level", 2}, {"exp", 40}},
        json::object{{"guild_id", 100}, {"research_id", 6}, {"level", 1}, {"exp", 0}},
        json::object{{"guild_id", 100}, {"research_id", 8}, {"level", guildResearchMaxLevel(8)}, {"exp", 0}}};
    // The guild's name, level, frame and thumb are plain copies of the values set above and have
    // to change with them.
    record["requests"] = json::array{json::object{{"id", 1},
                                                  {"guild_id", 100},
                                                  {"player_id", 40001},
                                                  {"tag", playerTagOf(40001)},
                                                  {"player_name", playerName(40001)},
                                                  {"player_level", playerLevelOf(40001)},
                                                  {"send_at", now - 7200},
                                                  {"captain_view", playerLookOf(40001)},
                                                  {"guild_name", guildName(100)},
                                                  {"guild_level", 3},
                                                  {"frame_id", 2},
                                                  {"thumb_id", 3}}};
    return record;
}

}  // namespace

void installGuildTables(Server& server) {
    server.table("guild", guildTables);
    server.table("guild_mission", missionTables);
    server.sample([](json::object& account, SampleContext& s) {
        // Built locally and stored at the end, once the veteran's block has written the member
        // count into the last record.
        json::array world;
        world.push_back(
            worldGuild(101, guildName(101).c_str(), "Instant", 2, 6, 20001, "Friendly crew, everyone welcome.", s.now));
        world.push_back(
            worldGuild(102, guildName(102).c_str(), "Apply", 4, 9, 20101, "Tell us your best stage.", s.now));
        world.push_back(worldGuild(103, guildName(103).c_str(), "Reject", 5, 12, 20201, "Not recruiting.", s.now));
        // The member count comes from guildCapacity itself, 20 at level 1, so the guild stays full
        // if the formula changes.
        world.push_back(
            worldGuild(104, guildName(104).c_str(), "Instant", 1, guildCapacity(1), 20301, "Always full.", s.now));
        int64_t me = intAt(objectAt(account, "player"), "id");
        // The generated row supplies the full set of keys, then the account's own name, level,
        // captain and tag replace the invented ones. Guild id 0 stands for no guild.
        json::object row = memberRow(me, 0, "member", 0, s.now);
        row["player_name"] = textAt(objectAt(account, "player"), "name");
        row["player_level"] = intAt(objectAt(account, "player"), "level");
        // The player's own row draws the player's own captain, as every reply's does.
        row["captain_view"] = json::object{{"player_id", me}};
        if (auto* captain = account.if_contains("player_captain"); captain && captain->is_object())
            if (auto* look = captain->as_object().if_contains("captain_view"); look && look->is_object())
                row["captain_view"] = *look;
        row["tag"] = intAt(objectAt(account, "player"), "tag");
        // Seed 0 still yields fame 120, month_fame 20 and a join ten days ago, so the history is
        // cleared for a player without a guild; the veteran's block sets its own.
        row["contribution"] = 0;
        row["use_contribution"] = 0;
        row["fame"] = 0;
        row["month_fame"] = 0;
        row["attendance_at"] = 0;
        row["join_at"] = 0;
        if (s.veteran()) {
            // Must be pushed last, because the next veteran block finds this guild through
            // world.back().
            world.push_back(veteranGuild(me, s.now));
            // myGuildRecord searches by this id, so it has to equal the id that veteranGuild gives
            // its record.
            row["guild_id"] = 100;
            row["position"] = "master";
            row["contribution"] = 800;
            row["use_contribution"] = 1200;
            row["fame"] = 640;
            row["month_fame"] = 210;
            row["join_at"] = s.now - 86400 * 90;
            row["attendance_at"] = s.now - 86400;
            row["teamwork_count"] = 3;
            json::array missions;
            const char* states[] = {"CanClear", "Ready", "Ready", "Ready", "Clear"};
            for (int d = 1; d <= 5; ++d)
                missions.push_back(
                    json::object{{"difficulty", std::to_string(d)}, {"mission_id", d}, {"state", states[d - 1]}});
            account["guild_mission_list"] = missions;
        }
        if (s.veteran()) {
            // The player's guild as the sign-in tells it.
            json::object& mine = world.back().as_object();
            // The player's row comes first and the nine others follow, the same order that
            // publishGuild keeps.
            json::array members{row};
            for (auto& m : mine["members"].as_array()) members.push_back(m);
            auto& guild = mine["guild"].as_object();
            // Written into the world's record before the copy below, so the record and the
            // account's "guild" both say 10.
            guild["member"] = static_cast<int64_t>(members.size());
            account["guild"] = guild;
            account["guild_member_list"] = members;
            account["guild_research"] = mine["research"];
            auto& player = objectAt(account, "player");
            player["guild_id"] = 100;
            player["guild_name"] = guild["name"];
        }
        // Stored only now because the account gets a copy: changes made to `row` after this would
        // not reach it.
        account["player_guild"] = row;
        objectAt(account, "_sandbox")["guild_world"] = world;
    });
}

json::object rankedGuildRecord(int64_t guildId, int64_t now) {
    auto row = rankingGuild(guildId);
    if (row.empty()) return {};
    int rank = static_cast<int>(intAt(row, "rank"));
    // The players of the rankings, friend lists and chat whose rows name it, and its own crew, named apart from them,
    // as many as it counts.
    auto others = rankedGuildPlayers(guildId);
    // Names already used by the listed players, so that no generated crew member shares one with
    // them.
    std::set<std::string> taken;
    for (auto id : others) taken.insert(playerName(id));
    int count = static_cast<int>(intAt(row, "member"));
    // Each rank starts its own block of 100 ids: rank 7 begins at 60700. Crews of neighbouring
    // ranks stay apart while one guild uses no more than its block, skipped ids included.
    int64_t crewId = 60000 + 100 * rank;
    // Skips ids whose name is taken, reserves the name found and moves past its id. If 60700 and
    // 60701 have taken names, the call returns 60702 and the next search starts at 60703.
    auto nextCrew = [&] {
        while (taken.contains(playerName(crewId))) ++crewId;
        taken.insert(playerName(crewId));
        return crewId++;
    };
    auto record = worldGuild(guildId, textAt(row, "name").c_str(), "Reject", static_cast<int>(intAt(row, "level")), 1,
                             nextCrew(), "", now);
    auto& members = record["members"].as_array();
    // The crew fills what the listed players leave: a count of 30 with 4 listed gives 26. At least
    // one is kept, because the master already made above is crew.
    int crew = std::max(1, count - static_cast<int>(others.size()));
    for (int i = 1; i < crew; ++i) {
        int64_t id = nextCrew();
        members.push_back(memberRow(id, guildId, i == 1 ? "subMaster" : "member", static_cast<int>(id % 24), now));
    }
    // The count is the limit, so listed players beyond it are left out: with a count of 3 and 5
    // listed, the master and the first two of them make up the guild.
    for (size_t i = 0; i < others.size() && static_cast<int>(members.size()) < count; ++i)
        members.push_back(memberRow(others[i], guildId, "member", static_cast<int>(others[i] % 24), now));
    // worldGuild derived these three from the id; the ranking row's values replace them so that
    // the guild looks the same in both places.
    auto& guild = record["guild"].as_object();
    guild["frame_id"] = row.at("frame_id");
    guild["thumb_id"] = row.at("thumb_id");
    guild["fame_rank"] = rank;
    return record;
}

json::object* guildRecord(Call& call, int64_t guildId) {
    // Id 0 marks a player without a guild, so it ends here without a search.
    if (guildId < 1) return nullptr;
    // The pointer leads into the stored list itself, so edits through it change the world. It must
    // not be kept across an addition to or removal from that list.
    for (auto& g : arrayAt(call.notes(), "guild_world"))
        if (intAt(g.as_object().at("guild").as_object(), "id") == guildId) return &g.as_object();
    return nullptr;
}

json::object& myMemberRow(Call& call) {
    auto& row = call.state("player_guild");
    // "player_id" tells a finished row from a new one, so this runs once per player; publishGuild
    // refreshes the name, level, tag and captain later.
    if (!row.contains("player_id")) {
        auto& player = call.state("player");
        row["player_id"] = intAt(player, "id");
        row["player_name"] = textAt(player, "name");
        row["guild_id"] = 0;
        row["position"] = "member";
        row["teamwork_count"] = kGuildTeamworkJoins;
        row["captain_view"] = json::object{{"player_id", intAt(player, "id")}};
        if (auto* look = call.state("player_captain").if_contains("captain_view"); look && look->is_object())
            row["captain_view"] = *look;
    }
    return row;
}

json::object* myGuildRecord(Call& call) { return guildRecord(call, intAt(myMemberRow(call), "guild_id")); }

void publishGuild(Call& call) {
    auto& account = call.account();
    auto& me = myMemberRow(call);
    auto& player = call.state("player");
    // The row holds copies of the player's data, which may have changed since the last call, so
    // they are renewed before the row goes into the member list.
    me["player_level"] = intAt(player, "level");
    me["player_name"] = textAt(player, "name");
    me["login_at"] = call.now();
    me["tag"] = intAt(player, "tag");
    // The player's own row draws the player's own captain.
    if (auto* look = call.state("player_captain").if_contains("captain_view"); look && look->is_object())
        me["captain_view"] = *look;
    json::object* record = myGuildRecord(call);
    // Without a guild the "guild" key goes away, which replyGuild tests for, while the two lists
    // stay as empty arrays so that they can still be sent.
    if (!record) {
        account.erase("guild");
        account["guild_member_list"] = json::array{};
        account["guild_research"] = json::array{};
        player["guild_id"] = 0;
        player["guild_name"] = "";
        return;
    }
    auto& guild = record->at("guild").as_object();
    json::array members{me};
    for (auto& m : record->at("members").as_array()) members.push_back(m);
    guild["member"] = static_cast<int64_t>(members.size());
    int level = static_cast<int>(intAt(guild, "level"));
    // Capacity and both experience bounds are worked out from the level, so a caller that raises
    // the level need only change "level" and publish. Level 4 gives 26 members and the bounds 600
    // and 1000.
    guild["max_member"] = guildCapacity(level);
    guild["prev_exp"] = guildLevelExp(level);
    guild["next_exp"] = level >= kGuildLastLevel ? -1 : guildLevelExp(level + 1);
    // Copied after the count and bounds are set; an earlier copy would hand the client the old
    // figures.
    account["guild"] = guild;
    account["guild_member_list"] = members;
    account["guild_research"] = record->at("research");
    player["guild_id"] = intAt(guild, "id");
    player["guild_name"] = textAt(guild, "name");
}

json::array& guildBoardOf(json::object& record) {
    if (!record.contains("board")) record["board"] = json::array{};
    return record.at("board").as_array();
}

void tellGuild(Call& call, json::object& record, const char* action, json::object fields) {
    constexpr size_t kBoardLines = 50;
    auto& board = guildBoardOf(record);
    auto& player = call.state("player");
    // Numbering goes on from the newest line, not from the board's size, so ids keep rising after
    // old lines are dropped. An empty board starts at 5001.
    int64_t last = board.empty() ? 5000 : intAt(board.back().as_object(), "chat_id");
    json::object line{{"chat_id", last + 1},
                      {"player_id", intAt(player, "id")},
                      {"player_name", textAt(player, "name")},
                      {"tag_id", intAt(player, "tag_id", 1)},
                      {"message", ""},
                      {"create_at", call.now()},
                      {"target_name_1", ""},
                      {"target_name_2", ""},
                      {"teamwork_id", 0},
                      {"action_type", action}};
    for (auto& kv : fields) line[kv.key()] = kv.value();
    // The new line goes in before the trim, so the 51st line pushes out the oldest.
    board.push_back(std::move(line));
    while (board.size() > kBoardLines) board.erase(board.begin());
}

void replyGuild(Call& call) {
    // Publishing first renews the account keys read below and makes sure that both lists exist.
    publishGuild(call);
    auto& account = call.account();
    if (account.contains("guild")) call.reply["guild"] = account["guild"];
    call.reply["player_guild"] = myMemberRow(call);
    call.reply["guild_member_list"] = account["guild_member_list"];
    call.reply["guild_research"] = account["guild_research"];
}

}  // namespace sandbox
