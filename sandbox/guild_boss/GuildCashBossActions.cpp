// The guild cash boss of the game server: its tables, the veteran's share, and its six actions. The guild's boss
// (its level, the health left in the level, the member fighting it), the members' fights and their parts live in
// the servers' notes ("guild_cash_boss"); the player's ticket and used heroes in the account. A refusal changes
// nothing.
#include <algorithm>

#include "guild/GuildRules.h"
#include "guild_boss/GuildBossRules.h"
#include "mail/Mailbox.h"

namespace sandbox {

// Declared outside the unnamed namespace on purpose of linkage: within it, the calls below would
// bind to a local function that has no body.
int64_t nextPetRefresh(int64_t now);

namespace {

/// The full health of a level: a hundred billion at level 1, doubling each level; a fight of the veteran wears
/// down a part of one.
Amount levelHp(int level) { return Amount(1e11 * static_cast<double>(int64_t{1} << std::max(0, level - 1))); }
// Used both for the reward rows and for the mail of a kill, so that the amount shown and the
// amount paid agree: 40 at level 1, 200 at level 5.
int levelGuildCoin(int level) { return 40 * level; }

// Builds one level row, one reward row and two reward contents for each level, tied together by
// ids worked out from the level number.
json::object cashBossTables() {
    json::array levels, rewards, contents;
    for (int l = 1; l <= kCashBossLevels; ++l) {
        // Attack grows evenly, 40 a level, while health doubles: level 3 has attack 120 and 1e11 *
        // 4 = 4e11 health. Both are stored as text.
        levels.push_back(json::object{{"id", l},
                                      {"cash_boss_id", 1},
                                      {"level", l},
                                      {"attack", Amount(40.0 * l).text()},
                                      {"hp", levelHp(l).text()}});
        // Each level owns two content ids, the odd 2l - 1 and the even 2l, joined by a blank.
        // Level 3 lists "5 6", which are the two rows pushed next; the formulas in all three
        // places have to change together.
        rewards.push_back(json::object{{"id", l},
                                       {"level", l},
                                       {"mail_id", 0},
                                       {"reward_list", std::to_string(2 * l - 1) + " " + std::to_string(2 * l)}});
        // The odd id is the guild coin: for level 3, id 5 with 120 coin.
        contents.push_back(json::object{
            {"id", 2 * l - 1}, {"reward_type", "GuildCoin"}, {"reward_id", 0}, {"reward_amount", levelGuildCoin(l)}});
        // The even id is the cash: for level 3, id 6 with 150.
        contents.push_back(
            json::object{{"id", 2 * l}, {"reward_type", "Cash"}, {"reward_id", 0}, {"reward_amount", 50 * l}});
    }
    // base_atk and base_life repeat the level 1 row, 40 and levelHp(1); the higher levels have
    // their own figures in the level rows.
    json::object monster{{"id", 1},
                         {"monster_id", 202},
                         {"attribute", ""},
                         {"base_atk", "40"},
                         {"base_def", 2.0},
                         {"base_life", levelHp(1).text()},
                         {"base_penetration", 0.0},
                         {"atk_cooltime", 2.5},
                         {"base_atkspd", 100},
                         {"base_crit_prob", 0.0},
                         {"base_crit_mag", 1.5},
                         {"base_crit_res", 0.0},
                         {"base_skill_prob", 0.0},
                         {"base_skill_id", 0},
                         {"base_resist_all", 0.0},
                         {"base_resist_fire", 0.0},
                         {"base_resist_water", 0.0},
                         {"base_resist_earth", 0.0},
                         {"base_resist_wind", 0.0},
                         {"base_resist_debuff", 0.0},
                         {"base_resist_cc", 0.0}};
    // max_ticket is the same 1 that refillCashDaily fills up to; raising one without the other
    // would make the table and the refill disagree.
    json::object constRow{{"id", 1},           {"max_ticket", 1},    {"ticket_tick", 0},
                          {"battle_time", 60}, {"daily_mail_id", 0}, {"daily_reward", 0}};
    return json::object{{"guild_cash_boss_model_set", json::object{{"const", constRow},
                                                                   {"monster", json::array{monster}},
                                                                   {"level", levels},
                                                                   {"reward", rewards},
                                                                   {"reward_content", contents}}}};
}

// The damage dealt goes into max_atk_boss_hp, and current_boss_hp stays empty in a record. The
// kill flag is the text "True" or "False", not a JSON boolean, like is_clear and is_complete in
// the replies.
json::object fightRecord(int64_t playerId, int grade, int64_t at, const Amount& damage, bool kill) {
    return json::object{{"player_id", playerId},
                        {"season_id", 3},
                        {"guild_id", 100},
                        {"grade", grade},
                        {"battle_time", at},
                        {"current_boss_hp", ""},
                        {"max_atk_boss_hp", damage.text()},
                        {"is_kill_boss", kill ? "True" : "False"}};
}

// Returns a reference into the notes, so the actions change the stored boss in place and have no
// saving step of their own.
json::object& cashState(Call& call) { return objectAt(call.notes(), "guild_cash_boss"); }
json::object& playerCashBoss(Call& call) { return call.state("player_guild_cash_boss"); }

/// A guild that has never met the cash boss meets it at level 1, untouched.
void ensureCashBoss(Call& call) {
    // The "monster" key is the sign that the boss exists. Without this early return each action
    // would put the guild back to level 1 and drop its records.
    auto& st = cashState(call);
    if (st.contains("monster")) return;
    // Needs the player to be in a guild, which is why cashBossGuildOrRefuse checks that before it
    // calls here.
    int64_t guildId = intAt(myMemberRow(call), "guild_id");
    st["guild"] =
        json::object{{"guild_id", guildId},        {"season_id", 3},      {"recent_member_id", 0}, {"current_grade", 1},
                     {"history_max_grade", false}, {"score_change_at", 0}};
    // An empty current_boss_hp stands for full health; cashBattleEnd reads it as levelHp of the
    // level. The text is filled in once a fight ends without a kill.
    st["monster"] = json::object{
        {"guild_id", guildId}, {"season_id", 3},        {"current_grade", 1},    {"grade", 1},
        {"total_count", 0},    {"battle_player_id", 0}, {"current_boss_hp", ""}, {"max_boss_hp", levelHp(1).text()}};
    st["records"] = json::array{};
    st["joins"] = json::array{};
}

/// One ticket again each game day, and the heroes that fought may fight again.
void refillCashDaily(Call& call) {
    // Runs before every action that goes through cashBossGuildOrRefuse, so the refill needs no
    // timer: it happens on the first such action after the refresh time.
    auto& me = playerCashBoss(call);
    if (intAt(me, "daily_refresh_at") > call.now()) return;
    // Fills up to 1 and does not add 1: 0 becomes 1, a stock of 3 stays 3, and several missed days
    // still give a single ticket.
    me["ticket"] = std::max<int64_t>(intAt(me, "ticket"), 1);
    me["battle_hero"] = "";
    // Moving the time forward is what makes this once a day; otherwise the next action would
    // refill the ticket and clear the used heroes again.
    me["daily_refresh_at"] = nextPetRefresh(call.now());
}

// The common entry check. The order matters, as ensureCashBoss reads the guild id from the member
// row. The code relies on refuse not returning, since the guild pointer is dereferenced at the
// end.
json::object& cashBossGuildOrRefuse(Call& call) {
    json::object* guild = myGuildRecord(call);
    if (!guild) call.refuse(406, "not_guild_member");
    ensureCashBoss(call);
    refillCashDaily(call);
    return *guild;
}

// Actions that change the boss, the ticket or the records call this after the change, so that the
// reply carries the new figures.
void replyCashFight(Call& call) {
    auto& st = cashState(call);
    call.reply["guild_cash_boss"] = st["guild"];
    call.reply["guild_cash_boss_monster"] = st["monster"];
    call.reply["player_guild_cash_boss"] = playerCashBoss(call);
    call.reply["player_guild_cash_boss_battle_info"] = arrayAt(st, "records");
}

// The page is the fight reply plus the season and the joins; the actions during a fight leave
// those two out.
void replyCashPage(Call& call) {
    replyCashFight(call);
    call.reply["guild_cash_boss_season"] = call.state("guild_cash_boss_season");
    call.reply["player_guild_cash_boss_battle_info_join"] = arrayAt(cashState(call), "joins");
}

// Opening the page can already write: it may create the boss for a new guild and refill the day's
// ticket.
void cashPage(Call& call) {
    cashBossGuildOrRefuse(call);
    replyCashPage(call);
}

void cashRefresh(Call& call) {
    cashBossGuildOrRefuse(call);
    replyCashPage(call);
    replyGuild(call);
}

// Makes all its checks first and takes the ticket, marks the heroes and opens the fight only after
// the last of them, so a refused join costs the player nothing.
void cashBattleJoin(Call& call) {
    int64_t grade = call.integer("grade");
    cashBossGuildOrRefuse(call);
    auto& st = cashState(call);
    auto& monster = st["monster"].as_object();
    // cashBattleEnd sets -1 after the last level is felled. This test has to come before the grade
    // comparison, or a finished boss would be answered as a changed level.
    if (intAt(monster, "current_grade") == -1) call.refuse(406, "guild_cash_is_all_kill");
    // Catches a request made from an old page: if level 3 has been felled since, the stored level
    // is 4 and a join for 3 is refused.
    if (grade != intAt(monster, "current_grade")) call.refuse(406, "guild_cash_boss_grade_changed");
    auto& me = playerCashBoss(call);
    auto used = usedHeroes(me);
    auto party = partyOfType(call, "GuildCashBoss");
    // Empty slots hold 0 and are skipped. With "4 5" already used, the party 1, 2, 3, 4, 0, 0 is
    // refused because of hero 4.
    for (int64_t id : party)
        if (id && std::find(used.begin(), used.end(), id) != used.end())
            call.refuse(406, "guild_boss_hero_already_battle");
    if (intAt(me, "ticket") < 1) call.refuse(406, "lack_ticket");
    me["ticket"] = intAt(me, "ticket") - 1;
    // The heroes count as used from the join on, not from the end of the fight, so leaving a fight
    // does not free them before the daily refill.
    markUsedHeroes(me, party);
    // Battle ids count up from 1 and are not given out twice, so a late end report of an earlier
    // battle cannot match the present one.
    int64_t battle = intAt(st, "next_battle_id", 1);
    st["next_battle_id"] = battle + 1;
    // There is one open fight at a time: a new join replaces the entry, and the older battle id is
    // then refused at the end. The level is kept with it, so the payments use the level that was
    // joined.
    st["fight"] = json::object{{"battle_id", std::to_string(battle)}, {"grade", grade}};
    monster["battle_player_id"] = intAt(call.state("player"), "id");
    replyCashFight(call);
    call.reply["battle_id"] = std::to_string(battle);
}

// For the two reports that need an open fight. The guild check comes first because it also creates
// the state that is looked into here.
void requireCashFight(Call& call) {
    cashBossGuildOrRefuse(call);
    if (!cashState(call).contains("fight")) call.refuse(406, "guild_cash_boss_not_join_battle");
}

void cashBattleUpdate(Call& call) {
    call.integer("purify_count");
    requireCashFight(call);
    // Each report pays a little guild coin and fame for the fight so far; the end report pays nothing more.
    int grade = static_cast<int>(intAt(cashState(call)["fight"].as_object(), "grade"));
    // The amounts follow the level of the open fight: each report at level 3 pays 6 guild coin and
    // 3 fame. The boss's health is not touched here; only the end report writes it.
    call.grant("GuildCoin", 0, Amount(2 * grade));
    call.grant("GuildFame", 0, Amount(grade));
    replyCashFight(call);
    call.reply["is_complete"] = "False";
}

// Settles the open fight: matches it by id, decides on the kill, records the damage, then moves
// the boss to its next level or stores the health that is left.
void cashBattleEnd(Call& call) {
    std::string battleId = call.text("battle_id");
    Amount remain = call.amount("remain_hp");
    Amount damage = call.amount("total_damage");
    bool kill = call.flag("is_kill_boss");
    requireCashFight(call);
    auto& st = cashState(call);
    auto& fight = st["fight"].as_object();
    // Compared as text, the form in which cashBattleJoin stored and sent the id.
    if (battleId != textAt(fight, "battle_id")) call.refuse(406, "guild_cash_boss_not_join_battle");
    // Copied out of the stored fight, not taken from the report, and still needed after the level
    // has moved on.
    int grade = static_cast<int>(intAt(fight, "grade"));
    auto& monster = st["monster"].as_object();
    int64_t me = intAt(call.state("player"), "id");
    // A kill counts only when the damage covers what was left of the level.
    Amount left = textAt(monster, "current_boss_hp").empty()
                      ? levelHp(grade)
                      : Amount::parse(textAt(monster, "current_boss_hp")).value_or(levelHp(grade));
    // Both the report's flag and enough damage are required. At level 3 with 1.6e11 left, a kill
    // reported with 1e11 damage is turned into a normal end; enough damage without the flag is no
    // kill either.
    kill = kill && damage >= left;
    // Comes after the kill has been decided, so that the record holds the checked result and not
    // the reported one.
    arrayAt(st, "records").push_back(fightRecord(me, grade, call.now(), damage, kill));
    monster["battle_player_id"] = 0;
    if (kill) {
        // Level 3 leads to 4; level 5 leads to -1, the value cashBattleJoin reads as all levels
        // felled.
        int next = grade >= kCashBossLevels ? -1 : grade + 1;
        monster["current_grade"] = next;
        monster["grade"] = next;
        // Empty again means full health, now of the next level. The level number is kept in three
        // places, two in the monster and one in the guild entry, and they have to move together.
        monster["current_boss_hp"] = "";
        monster["max_boss_hp"] = next == -1 ? std::string() : levelHp(next).text();
        st["guild"].as_object()["current_grade"] = next;
        // Title and amount use the felled level, not next, which is -1 after the last one. Level 3
        // pays 120 guild coin.
        sendMail(
            call,
            {.title = both("Crystal giant level ", "已击败") + std::to_string(grade) + both(" felled", "级碎晶巨灵"),
             .content = both("Your guild felled a level of its crystal giant.", "你的公会击败了一个等级的碎晶巨灵。"),
             .target = "GuildCoin",
             .amount = Amount(levelGuildCoin(grade))});
    } else {
        // Holds the reported rest between 0 and what was left before, so a fight can never heal
        // the boss: with 1.6e11 left, a report of 2e11 stores 1.6e11 and one of 1e11 stores 1e11.
        Amount rest = remain < Amount(0) ? Amount(0) : remain;
        monster["current_boss_hp"] = (rest > left ? left : rest).text();
    }
    // Closes the fight, so that a repeated end report is refused and cannot pay twice. The
    // reference named fight is invalid from here on.
    st.erase("fight");
    replyCashFight(call);
    // Tells the checked result, which can differ from the is_kill_boss that was sent.
    call.reply["is_clear"] = kill ? "True" : "False";
    replyGuild(call);
}

// The type has to be the very text that cashBattleJoin looks up, or a join would not see the saved
// line-up.
void cashChangeParty(Call& call) { savePartyOfType(call, "GuildCashBoss"); }

}  // namespace

// Each account gets a season and a ticket, but only the veteran gets a guild state; for the others
// ensureCashBoss makes one on the first action.
void installGuildCashBoss(Server& server) {
    server.table("guild_cash_boss", cashBossTables);
    server.sample([](json::object& account, SampleContext& s) {
        int64_t me = intAt(objectAt(account, "player"), "id");
        account["guild_cash_boss_season"] = json::object{{"id", 3},
                                                         {"guild_cash_boss_id", 1},
                                                         {"start_at", s.now - 3 * 86400},
                                                         {"battle_start_at", s.now - 3 * 86400},
                                                         {"close_at", s.now + 4 * 86400},
                                                         {"end_at", s.now + 5 * 86400},
                                                         {"state", "running"}};
        // The refresh time lies ahead, so the sample's ticket and empty hero list stay as they are
        // until the next daily refill.
        account["player_guild_cash_boss"] = json::object{{"player_id", me},
                                                         {"season_id", 3},
                                                         {"ticket", 1},
                                                         {"battle_grade", 3},
                                                         {"battle_count", 2},
                                                         {"battle_hero", ""},
                                                         {"daily_refresh_at", nextPetRefresh(s.now)}};
        if (!s.veteran()) return;
        // Level 3 with 40 % of its health left; another member is fighting it now.
        json::object state{{"guild", json::object{{"guild_id", 100},
                                                  {"season_id", 3},
                                                  {"recent_member_id", 30003},
                                                  {"current_grade", 3},
                                                  {"history_max_grade", true},
                                                  {"score_change_at", s.now - 3600}}},
                           {"monster", json::object{{"guild_id", 100},
                                                    {"season_id", 3},
                                                    {"current_grade", 3},
                                                    {"grade", 3},
                                                    {"total_count", 3},
                                                    {"battle_player_id", 30003},
                                                    {"current_boss_hp", (levelHp(3) * 0.4).text()},
                                                    {"max_boss_hp", levelHp(3).text()}}},
                           {"records", json::array{fightRecord(30002, 1, s.now - 2 * 86400, levelHp(1), true),
                                                   fightRecord(30003, 2, s.now - 86400, levelHp(2), true),
                                                   fightRecord(me, 3, s.now - 7200, levelHp(3) * 0.6, false)}},
                           {"joins", json::array{json::object{{"player_id", 30002},
                                                              {"season_id", 3},
                                                              {"guild_id", 100},
                                                              {"grade", 1},
                                                              {"current_purify_count", 1},
                                                              {"total_purify_count", 1}},
                                                 json::object{{"player_id", me},
                                                              {"season_id", 3},
                                                              {"guild_id", 100},
                                                              {"grade", 3},
                                                              {"current_purify_count", 0},
                                                              {"total_purify_count", 1}}}}};
        // Stored under the key that cashState reads. The figures fit together: the player's record
        // took 60 % of level 3, 2.4e11, and the monster has the other 1.6e11 left. There is no
        // "fight" entry, so the reports are refused until the player joins.
        objectAt(account, "_sandbox")["guild_cash_boss"] = state;
    });
    server.on("guild_cash_boss/page", cashPage);
    server.on("guild_cash_boss/refresh", cashRefresh);
    server.on("guild_cash_boss/battle_join", cashBattleJoin);
    server.on("guild_cash_boss/battle_update", cashBattleUpdate);
    server.on("guild_cash_boss/battle_end", cashBattleEnd);
    server.on("guild_cash_boss/change_party", cashChangeParty);
    // Adds the player's ticket and used heroes to the world map's reply, which belongs to another
    // action. The account is checked first because the state is read from it.
    server.afterAction([](Call& call) {
        if (call.hasAccount() && call.action() == "contents/worldmap_page")
            call.reply["player_guild_cash_boss"] = call.state("player_guild_cash_boss");
    });
}

}  // namespace sandbox
