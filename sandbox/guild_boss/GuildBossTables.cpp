// The guild boss tables and the guild boss's share of the sample accounts: a running season; for the veteran's
// guild a boss at grade 4 with 8 of its 10 purifications, three torches, members who fought (two with the same
// count, one who has left the guild since) and last season's result.
#include "guild/GuildRules.h"
#include "guild_boss/GuildBossRules.h"
#include "mail/Mailbox.h"
#include "others/PlayerNames.h"

namespace sandbox {

namespace {

/// The monster resource rows each grade's boss wears, from the stage tables.
constexpr int kGradeMonsters[] = {201, 202, 204, 203};

// Ranks 1, 2 to 3 and 4 to 10, then the top 30 % and the rest; the first row also pays a banner frame. The souls
// come in the reward tables' soul choice box and familiar soul box. The frame is the guild tables' reward frame.
constexpr int kSoulChoiceBox = 5, kFamiliarSoulBox = 7, kRewardFrame = 6;
// One row of the season rewards, read in two places: guildBossTables lists it in the table and
// mailGuildBossSeasonReward pays from it, so an edit here changes both alike. With percent at 1,
// start and end are percentages, otherwise they are ranks, and both ends belong to the row. A 0 in
// hero, frame or soul means the row does not pay that kind.
struct GuildBossSeasonRange {
    int id, percent, start, end, cash, hero, frame, soul;
};
// The id is the league id that mailGuildBossSeasonReward looks up, so it has to stay unique: two
// rows with the same id would both be mailed. The percent rows start at 1 again instead of going
// on after rank 10, because they count on another scale.
constexpr GuildBossSeasonRange kRanges[] = {{1, 0, 1, 1, 3000, 3, kRewardFrame, 30},
                                            {2, 0, 2, 3, 2000, 2, 0, 20},
                                            {3, 0, 4, 10, 1200, 1, 0, 10},
                                            {4, 1, 1, 30, 600, 1, 0, 5},
                                            {5, 1, 31, 100, 300, 1, 0, 2}};

// Builds every row from the rule functions and constants of GuildBossRules.h, so that a changed
// rule reaches the table without a second edit. Rows exist for grades 1 to 4 only; a higher grade
// has to be brought down with guildBossRowGrade first, as grade 6 is to row 2.
json::object guildBossTables() {
    // The monster_grade_id of 1 matches the id that all the grade rows below share; the grade
    // column tells those rows apart.
    json::array models{json::object{{"id", 1}, {"monster_grade_id", 1}}};
    json::array grades, monsters, rewards;
    // kGradeMonsters is read at g - 1, so a higher kGuildBossGrades needs one more entry there for
    // each new grade, or the loop reads past the end of the array.
    for (int g = 1; g <= kGuildBossGrades; ++g) {
        // monster_id points to the id of the monster row pushed next, which is the grade itself.
        // The purifications come out as 4 for grade 1 and 4 + 2 * 3 = 10 for grade 4.
        grades.push_back(json::object{{"id", 1}, {"grade", g}, {"monster_id", g}, {"need_purify", guildBossNeed(g)}});
        // Here id is the grade and monster_id the resource row, unlike in the grade row, where
        // monster_id holds this id. Attack and health are stored as text; attack runs from 26 at
        // grade 1 to 44 at grade 4. The health is cast to a whole number because to_string of a
        // double would add decimals: grade 2 gives 2.5 * 1e9, stored as "2500000000".
        monsters.push_back(json::object{{"id", g},
                                        {"monster_id", kGradeMonsters[g - 1]},
                                        {"attribute", g == 4 ? "" : (g == 2 ? "Water" : "Fire")},
                                        {"atk", std::to_string(20 + 6 * g)},
                                        {"def", 2.0},
                                        // Each level takes the veteran's crew some five seconds.
                                        {"max_hp", std::to_string(static_cast<long long>((2.0 + 0.25 * g) * 1e9))},
                                        {"penetration", 0.0},
                                        {"atk_cooltime", 2.5},
                                        {"atk_spd", 1.0},
                                        {"crit_prob", 0.0},
                                        {"crit_mag", 1.5},
                                        {"crit_res", 0.0},
                                        {"skill_prob", 0.0},
                                        {"combat_skill_id", 0},
                                        {"base_resist_all", 0.0},
                                        {"base_resist_fire", 0.0},
                                        {"base_resist_water", 0.0},
                                        {"base_resist_earth", 0.0},
                                        {"base_resist_wind", 0.0},
                                        {"base_resist_debuff", 0.0},
                                        {"base_resist_cc", 0.0}});
        // Within grades 1 to 4 the row grade is the grade itself, so the amounts rise in a
        // straight line: grade 4 has 40 fame and 80 coin for a battle, and 60 coin and 20
        // contribution for a purification.
        rewards.push_back(json::object{{"grade", g},
                                       {"battle_fame", guildBossBattleFame(g)},
                                       {"battle_guild_coin", guildBossBattleCoin(g)},
                                       {"purify_guild_coin", guildBossPurifyCoin(g)},
                                       {"purify_guild_contribution", 5 * g}});
    }
    // A box id is written only when its amount is above 0, so a row that does not pay a kind
    // carries 0 for both. The frame needs no such test, since its field is the id itself and
    // already 0 where there is none.
    json::array seasonRewards;
    for (auto& r : kRanges)
        seasonRewards.push_back(json::object{{"id", r.id},
                                             {"is_percent", r.percent},
                                             {"start", r.start},
                                             {"end", r.end},
                                             {"cash", r.cash},
                                             {"random_hero_id", r.hero ? kSoulChoiceBox : 0},
                                             {"random_hero_count", r.hero},
                                             {"guild_frame_id", r.frame},
                                             {"pick_familiar_soul_id", r.soul ? kFamiliarSoulBox : 0},
                                             {"pick_familiar_soul_amount", r.soul}});
    // season_reward_pick_soul_id names the same box as random_hero_id in the season rows and the
    // PickSoul mail; all three take it from kSoulChoiceBox and have to stay equal.
    json::object constRow{{"max_ticket", kGuildBossMaxTicket},
                          {"ticket_tick", 0},
                          {"torch_power", 0.2},
                          {"torch_cost", kGuildBossTorchCost},
                          {"torch_duration", kGuildBossTorchLength},
                          {"join_member_count", kGuildBossSeats},
                          {"battle_time", kGuildBossBattleTime},
                          {"season_reward_pick_soul_id", kSoulChoiceBox}};
    return json::object{{"guild_boss_model_set", json::object{{"const", constRow},
                                                              {"model", models},
                                                              {"monster_grade", grades},
                                                              {"monster", monsters},
                                                              {"reward", rewards},
                                                              {"season_reward", seasonRewards}}}};
}

// Season 7 and guild 100 are fixed here and have to match the season row, the boss and the monster
// of the sample below; a new sample season means changing them all together.
json::object battleInfo(int64_t playerId, int grade, int current, int total) {
    return json::object{{"player_id", playerId},
                        {"season_id", 7},
                        {"guild_id", 100},
                        {"grade", grade},
                        {"current_purify_count", current},
                        {"total_purify_count", total}};
}

// The heroes text has the form that usedHeroes reads, ids between blanks, so "1 2" means heroes 1
// and 2 have fought and an empty text means none has. The season is a parameter because one sample
// member still has a row from season 6, with a refresh time a day behind the others.
json::object memberBoss(int64_t playerId, int season, int ticket, int battles, const char* heroes, int64_t refreshAt) {
    return json::object{{"player_id", playerId},
                        {"season_id", season},
                        {"ticket", ticket},
                        {"battle_grade", 4},
                        {"battle_count", battles},
                        {"battle_hero", heroes},
                        {"daily_refresh_at", refreshAt}};
}

// Fills slots 1 to 4 with consecutive hero ids from first on and leaves slots 5 and 6 at hero 0,
// the mark of an empty slot: first = 3 gives 3, 4, 5, 6, 0, 0.
json::object partyView(int64_t playerId, int first) {
    json::object view{{"player_id", playerId}};
    for (int i = 1; i <= 6; ++i)
        view["hero_" + std::to_string(i)] =
            json::object{{"hero_id", i <= 4 ? first + i - 1 : 0}, {"set_skin", 0}, {"grade", 3}, {"awake", 0}};
    return view;
}

}  // namespace

// Looks up the row by league id and sends a separate mail for each kind it pays; an id without a
// row sends nothing. League 2 gives three mails: 2000 Cash, 2 of soul box 5 and 20 of familiar
// soul box 7. League 1 adds a fourth for the frame.
void mailGuildBossSeasonReward(json::object& account, int64_t now, int64_t leagueId) {
    for (auto& r : kRanges) {
        if (r.id != leagueId) continue;
        auto title = both("Guild boss season reward", "公会首领赛季奖励");
        auto content =
            both("What your guild's place in the last guild boss season earned.", "公会在上个公会首领赛季的名次奖励。");
        struct Line {
            const char* target;
            int64_t id, amount;
        };
        // The frame column holds an id and not a count, so it becomes the reward id, and the
        // amount is 1 or 0. A row without a frame thus gets amount 0 and is dropped by the test
        // below like any other unpaid kind.
        const Line lines[] = {{"Cash", 0, r.cash},
                              {"PickSoul", kSoulChoiceBox, r.hero},
                              {"GuildFrame", r.frame, r.frame ? 1 : 0},
                              {"PickFamiliarSoul", kFamiliarSoulBox, r.soul}};
        for (auto& line : lines)
            if (line.amount > 0)
                putMail(account, now,
                        {.title = title,
                         .content = content,
                         .target = line.target,
                         .rewardId = line.id,
                         .amount = Amount(line.amount)});
    }
}

// Has to be declared in namespace sandbox itself: inside the unnamed namespace it would name a
// different function, local to this file and without a body.
int64_t nextPetRefresh(int64_t now);

// The sample step works in two stages. Each account gets the season and its own tickets; only the
// veteran goes on to get the guild's state, last season's mail and a battle info.
void installGuildBossTables(Server& server) {
    server.table("guild_boss", guildBossTables);
    server.sample([](json::object& account, SampleContext& s) {
        int64_t me = intAt(objectAt(account, "player"), "id");
        int64_t refresh = nextPetRefresh(s.now);
        // The times are relative to s.now, so the sample is always on the fourth day of its
        // season: it started three days ago, battles opened a day later, it closes in four days
        // and ends in five.
        account["guild_boss_season"] = json::object{{"id", 7},
                                                    {"guild_boss_id", 1},
                                                    {"start_at", s.now - 3 * 86400},
                                                    {"battle_start_at", s.now - 2 * 86400},
                                                    {"close_at", s.now + 4 * 86400},
                                                    {"end_at", s.now + 5 * 86400},
                                                    {"state", "running"}};
        account["player_guild_boss"] = memberBoss(me, 7, kGuildBossMaxTicket, s.veteran() ? 5 : 0, "", refresh);
        if (!s.veteran()) return;
        // These values repeat facts held elsewhere in the sample: current_grade 4 is the monster's
        // grade, and recent_member_id is one of the two seated members. In the state below, the
        // snapshot's rank 3 and league 2 agree with guild 100's row in the history, and the mail
        // sent afterwards uses that same league.
        json::object boss{{"guild_id", 100},           {"season_id", 7},     {"torch_count", 3},
                          {"recent_member_id", 30003}, {"current_grade", 4}, {"torch_end_at", 0}};
        // Two members are in the fight; the other seats are free.
        json::object state{
            {"guild_boss", boss},
            {"seated", json::array{30002, 30003}},
            {"monster", json::object{{"guild_id", 100}, {"season_id", 7}, {"grade", 4}, {"purify_count", 8}}},
            {"battle_infos",
             json::array{battleInfo(30002, 4, 3, 14), battleInfo(30003, 4, 2, 9), battleInfo(30004, 4, 0, 9),
                         battleInfo(me, 4, 0, 4), battleInfo(29999, 4, 0, 6)}},
            {"member_bosses",
             json::array{memberBoss(30002, 7, 0, 8, "1 2", refresh), memberBoss(30003, 7, 1, 6, "3", refresh),
                         memberBoss(30004, 7, 2, 6, "", refresh), memberBoss(30005, 6, 0, 11, "4 5", refresh - 86400),
                         memberBoss(30006, 7, 1, 2, "", refresh), memberBoss(30007, 7, 2, 0, "", refresh),
                         memberBoss(29999, 7, 0, 3, "", refresh)}},
            {"party_views",
             json::array{partyView(30002, 1), partyView(30003, 3), partyView(30004, 5), partyView(30005, 2)}},
            {"ranking", "3"},
            {"snapshot", json::object{{"league_id", 2}, {"rank", 3}, {"grade", 6}, {"purify_count", 4}}},
            {"history", json::array{json::object{{"season_id", 6},
                                                 {"guild_id", 110},
                                                 {"name", guildName(110)},
                                                 {"level", 7},
                                                 {"frame_id", 3},
                                                 {"thumb_id", 2},
                                                 {"rank", 1},
                                                 {"league_id", 1},
                                                 {"grade", 9},
                                                 {"purify_count", 2}},
                                    json::object{{"season_id", 6},
                                                 {"guild_id", 111},
                                                 {"name", guildName(111)},
                                                 {"level", 6},
                                                 {"frame_id", 1},
                                                 {"thumb_id", 4},
                                                 {"rank", 2},
                                                 {"league_id", 2},
                                                 {"grade", 7},
                                                 {"purify_count", 5}},
                                    json::object{{"season_id", 6},
                                                 {"guild_id", 100},
                                                 {"name", guildName(100)},
                                                 {"level", 3},
                                                 {"frame_id", 2},
                                                 {"thumb_id", 3},
                                                 {"rank", 3},
                                                 {"league_id", 2},
                                                 {"grade", 6},
                                                 {"purify_count", 4}}}}};
        // The guild's state goes under the servers' notes and not beside the player's own rows.
        // The mail after it is dated ten minutes before the start of season 7, so that it belongs
        // to the season before.
        objectAt(account, "_sandbox")["guild_boss"] = state;
        // Last season's reward came by mail as the season ended, as the season reward popup says.
        mailGuildBossSeasonReward(account, s.now - 3 * 86400 - 600, 2);
        // Has the same figures as the player's entry in battle_infos above, grade 4 with 0 current
        // and 4 total; the two have to be changed together.
        account["player_guild_boss_battle_info"] = battleInfo(me, 4, 0, 4);
    });
}

}  // namespace sandbox
