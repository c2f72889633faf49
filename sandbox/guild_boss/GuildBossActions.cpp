// The guild boss actions of the game server. The guild's boss, its monster and the members' purifications live in
// the servers' notes ("guild_boss"); the player's tickets and battle info live in the account. A season that ends is
// told once on the next page, and the boss starts again. A refusal changes nothing.
#include <algorithm>
#include <cstdlib>

#include "guild/GuildRules.h"
#include "guild_boss/GuildBossRules.h"
#include "others/PlayerNames.h"

namespace sandbox {

// Runs the guild boss from season to season and from fight to fight. Page, refresh and join first
// demand a guild, then roll the season, make sure a boss exists and refill the day's tickets; that
// order matters, because a new boss takes its season id from the rolled season and the replies
// need a boss to read. A fight lives as the "fight" note: joining writes it, updates count against
// it, and ending pays for it and erases it. The guild's side and the player's side are separate
// records, and countPurify moves both together.
int64_t nextPetRefresh(int64_t now);

namespace {

json::object& bossState(Call& call) { return objectAt(call.notes(), "guild_boss"); }

/// The player's guild, refused for a player without one.
json::object& bossGuildOrRefuse(Call& call) {
    json::object* guild = myGuildRecord(call);
    // The refusal has to leave the function, since the next line dereferences the pointer.
    if (!guild) call.refuse(406, "not_guild_member");
    return *guild;
}

json::object& playerBoss(Call& call) { return call.state("player_guild_boss"); }

/// Tickets come back in full at 06:00, and the heroes that fought may fight again.
void refillDaily(Call& call) {
    auto& me = playerBoss(call);
    // A refresh time equal to now is already due.
    if (intAt(me, "daily_refresh_at") > call.now()) return;
    // Taking the larger value keeps tickets held above the daily maximum; the refill never lowers
    // the count.
    me["ticket"] = std::max<int64_t>(intAt(me, "ticket"), kGuildBossMaxTicket);
    me["battle_hero"] = "";
    // Counted from now and not from the missed time, so several days away bring one refill, not
    // one for each day.
    me["daily_refresh_at"] = nextPetRefresh(call.now());
}

// The season id that new boss and battle rows are stamped with; it must already be advanced when
// startBoss runs.
int64_t seasonNow(Call& call) { return intAt(call.state("guild_boss_season"), "id"); }

/// A guild that has never met the boss, or meets it in a new season, starts it at grade 1.
void startBoss(Call& call, int64_t torches) {
    // Replaces the boss, the monster, the seats and the battle infos together, so that no row of
    // an old season stays beside the new grade 1. The ranking, the member rows, and a snapshot
    // waiting to be told are left alone.
    auto& st = bossState(call);
    int64_t guildId = intAt(myMemberRow(call), "guild_id"), season = seasonNow(call);
    st["guild_boss"] = json::object{{"guild_id", guildId},   {"season_id", season}, {"torch_count", torches},
                                    {"recent_member_id", 0}, {"current_grade", 1},  {"torch_end_at", 0}};
    st["monster"] = json::object{{"guild_id", guildId}, {"season_id", season}, {"grade", 1}, {"purify_count", 0}};
    st["seated"] = json::array{};
    st["battle_infos"] = json::array{};
    // A fight still open when the season turns is dropped with the old boss; its next update or
    // end is then refused as not joined.
    st.erase("fight");
}

void ensureBoss(Call& call) {
    // A boss made here starts with one torch, while a new season hands on the count the guild
    // already had.
    if (!bossState(call).contains("guild_boss")) startBoss(call, 1);
}

// In seconds: one day to prepare, six to fight, one to settle, so a season runs 8 days or 691200
// seconds from start_at to end_at.
constexpr int64_t kSeasonPrepare = 86400, kSeasonBattle = 6 * 86400, kGuildBossSeasonSettle = 86400;

/// The season reward row of a guild's place: 1, 2 to 3, 4 to 10, then the top share.
int64_t seasonRewardRow(int64_t rank) { return rank == 1 ? 1 : rank <= 3 ? 2 : rank <= 10 ? 3 : 4; }

/// A season that has ended gives way to the next, a day of preparation and six of fighting after it. The guild's
/// result (its place, the grade it reached, the purifications of that grade) and the season's top three are told
/// once on the next page; the boss, the members' fights and the tickets start again.
void guildBossRollSeason(Call& call) {
    auto& season = call.state("guild_boss_season");
    if (!season.contains("end_at")) return;
    // Each pass closes one season and starts the next exactly where it ended, so no time is lost
    // between them. After 20 days past end_at the loop runs three times, at 0, 8 and 16 days. Each
    // pass sends its own mail, but the snapshot and history are overwritten, so the page tells the
    // latest result.
    while (call.now() >= intAt(season, "end_at")) {
        int64_t start = intAt(season, "end_at"), ended = intAt(season, "id");
        season["id"] = ended + 1;
        season["start_at"] = start;
        season["battle_start_at"] = start + kSeasonPrepare;
        season["close_at"] = start + kSeasonPrepare + kSeasonBattle;
        season["end_at"] = start + kSeasonPrepare + kSeasonBattle + kGuildBossSeasonSettle;
        // The player's own records are reset before the guild is looked up, so a player without a
        // guild starts the season afresh too.
        auto& me = playerBoss(call);
        me["season_id"] = ended + 1;
        me["ticket"] = kGuildBossMaxTicket;
        me["battle_count"] = 0;
        me["battle_hero"] = "";
        // Emptied and not filled here: myBattleInfo sees the missing player_id and writes a new
        // row for the new season.
        call.state("player_guild_boss_battle_info") = json::object{};
        json::object* record = myGuildRecord(call);
        auto& st = bossState(call);
        // Without a guild or a boss there is no result to tell. The season dates have already
        // moved on, so the loop still comes to its end.
        if (!record || !st.contains("guild_boss")) continue;
        const auto& guild = record->at("guild").as_object();
        // The ranking is kept as text; "0" or text that is no number parses to 0 and is raised to
        // 1.
        int64_t rank = std::max<int64_t>(1, std::strtoll(textAt(st, "ranking", "1").c_str(), nullptr, 10));
        auto& monster = st["monster"].as_object();
        // Must be taken before startBoss, which puts the monster back to grade 1 with no
        // purifications.
        st["snapshot"] = json::object{{"league_id", seasonRewardRow(rank)},
                                      {"rank", rank},
                                      {"grade", intAt(monster, "grade")},
                                      {"purify_count", intAt(monster, "purify_count")}};
        // The season reward popup tells the player the rewards were mailed.
        mailGuildBossSeasonReward(call.account(), start, seasonRewardRow(rank));
        call.reply["mail_is_exist"] = true;
        // The guild among the season's best, the others the stand-in rivals.
        json::array podium;
        struct Rival {
            int64_t frame, thumb;
        };
        constexpr Rival rivals[] = {{3, 2}, {1, 4}, {2, 1}};
        // The rival index moves on only when a rival takes the place, so the guild pushes the
        // others down. At rank 2 the places go to rival 110, the guild and rival 111; at rank 5
        // they go to 110, 111 and 112, and the index still stays within the three rivals.
        for (int64_t place = 1, rival = 0; place <= 3; ++place) {
            bool ours = place == rank;
            podium.push_back(json::object{{"season_id", ended},
                                          {"guild_id", ours ? intAt(guild, "id") : 110 + rival},
                                          {"name", ours ? textAt(guild, "name") : guildName(110 + rival)},
                                          {"level", ours ? intAt(guild, "level") : 7 - rival},
                                          {"frame_id", ours ? intAt(guild, "frame_id") : rivals[rival].frame},
                                          {"thumb_id", ours ? intAt(guild, "thumb_id") : rivals[rival].thumb},
                                          {"rank", place},
                                          {"league_id", seasonRewardRow(place)},
                                          {"grade", intAt(monster, "grade") + 3 - place},
                                          {"purify_count", 2 + place}});
            if (!ours) ++rival;
        }
        st["history"] = std::move(podium);
        // The torch count is read before the old boss is replaced, so unspent torches carry over
        // into the new season.
        startBoss(call, intAt(st["guild_boss"].as_object(), "torch_count"));
        for (auto& m : arrayAt(st, "member_bosses")) {
            auto& row = m.as_object();
            row["season_id"] = ended + 1;
            row["battle_count"] = 0;
            row["battle_hero"] = "";
        }
    }
    // Worked out on each call, also when no season ended, so the change from "prepare" to
    // "running" shows up at battle_start_at. The settling day still counts as "running";
    // battleJoin checks close_at for that.
    season["state"] = call.now() < intAt(season, "battle_start_at") ? "prepare" : "running";
}

// Fills the player's row on first use in a season and afterwards returns it as it is. The boss
// must exist by then, because the first grade is read from its monster.
json::object& myBattleInfo(Call& call) {
    auto& info = call.state("player_guild_boss_battle_info");
    if (!info.contains("player_id")) {
        info["player_id"] = intAt(call.state("player"), "id");
        info["season_id"] = seasonNow(call);
        info["guild_id"] = intAt(myMemberRow(call), "guild_id");
        info["grade"] = intAt(bossState(call)["monster"].as_object(), "grade");
        info["current_purify_count"] = 0;
        info["total_purify_count"] = 0;
    }
    return info;
}

/// The boss with its seats written as "join_member_0" onwards.
json::object bossReply(Call& call) {
    auto& st = bossState(call);
    // A copy, so the seat fields go into the reply and not into the notes, where "seated" remains
    // the one list of who is seated.
    json::object boss = st["guild_boss"].as_object();
    auto& seated = arrayAt(st, "seated");
    // Every seat is written, with zeros for an empty one. The join times are not stored but made
    // up from the seat's number: seat 0 joined 10 minutes ago, seat 2 30 minutes ago, whenever the
    // reply is built.
    for (int i = 0; i < kGuildBossSeats; ++i) {
        int64_t id = i < static_cast<int>(seated.size()) ? seated[i].as_int64() : 0;
        boss["join_member_" + std::to_string(i)] =
            json::object{{"player_id", id}, {"join_at", id ? call.now() - 600 * (i + 1) : 0}};
    }
    return boss;
}

/// The members' battle infos, the player's own row kept up to date among them.
json::array joinedInfos(Call& call) {
    auto& infos = arrayAt(bossState(call), "battle_infos");
    auto& mine = myBattleInfo(call);
    bool found = false;
    for (auto& i : infos)
        if (intAt(i.as_object(), "player_id") == intAt(mine, "player_id")) {
            // The list holds its own copy of the row, so it has to be overwritten with the current
            // one before the list is sent.
            i = mine;
            found = true;
        }
    // A player who joined but has purified nothing yet is not listed among the fighters.
    if (!found && intAt(mine, "total_purify_count") > 0) infos.push_back(mine);
    return infos;
}

void replyFightState(Call& call) {
    call.reply["guild_boss"] = bossReply(call);
    call.reply["guild_boss_monster"] = bossState(call)["monster"];
    call.reply["player_guild_boss"] = playerBoss(call);
    call.reply["player_guild_boss_battle_info"] = myBattleInfo(call);
}

// Needs the season rolled and the boss in place beforehand; it only reports, apart from bringing
// the player's row in the info list up to date.
void replyPageState(Call& call) {
    call.reply["guild_boss_season"] = call.state("guild_boss_season");
    replyFightState(call);
    call.reply["player_guild_boss_battle_info_join"] = joinedInfos(call);
    call.reply["guild_boss_party_view"] = arrayAt(bossState(call), "party_views");
    call.reply["ranking"] = textAt(bossState(call), "ranking", "0");
    replyGuild(call);
}

void guildBossPage(Call& call) {
    bossGuildOrRefuse(call);
    guildBossRollSeason(call);
    ensureBoss(call);
    refillDaily(call);
    replyPageState(call);
    // Last season's result is told once.
    auto& st = bossState(call);
    // The roll writes snapshot and history together, so one check covers both. Erasing them here
    // is what makes the result appear once; a refresh does not show it and leaves it for the next
    // page.
    if (st.contains("snapshot")) {
        call.reply["prev_season_snapshot"] = st["snapshot"];
        call.reply["season_history"] = st["history"];
        st.erase("snapshot");
        st.erase("history");
    }
}

void guildBossRefresh(Call& call) {
    bossGuildOrRefuse(call);
    guildBossRollSeason(call);
    ensureBoss(call);
    refillDaily(call);
    replyPageState(call);
}

void torch(Call& call) {
    bossGuildOrRefuse(call);
    ensureBoss(call);
    // A member row without a position counts as an ordinary member and may not light the torch.
    auto pos = textAt(myMemberRow(call), "position", "member");
    if (pos != "master" && pos != "subMaster") call.refuse(406, "guild_boss_torch_dont_have_right");
    auto& boss = bossState(call)["guild_boss"].as_object();
    // A torch that ends exactly now has burned out and may be lit again.
    if (intAt(boss, "torch_end_at") > call.now()) call.refuse(406, "guild_boss_torch_already_active");
    if (intAt(boss, "torch_count") < kGuildBossTorchCost) call.refuse(406, "guild_boss_lack_torch");
    boss["torch_count"] = intAt(boss, "torch_count") - kGuildBossTorchCost;
    boss["torch_end_at"] = call.now() + kGuildBossTorchLength;
    call.reply["guild_boss"] = bossReply(call);
    call.reply["guild_boss_monster"] = bossState(call)["monster"];
}

std::vector<int64_t> guildBossParty(Call& call) { return partyOfType(call, "GuildBoss"); }

void battleJoin(Call& call) {
    int64_t grade = call.integer("grade");
    bossGuildOrRefuse(call);
    guildBossRollSeason(call);
    ensureBoss(call);
    refillDaily(call);
    auto& season = call.state("guild_boss_season");
    // Both checks are needed: the state stays "running" through the settling day, and only
    // close_at ends the fighting.
    if (textAt(season, "state") != "running" || intAt(season, "close_at") <= call.now())
        call.refuse(406, "guild_boss_season_closed");
    // The wait runs from the moment the player joined the guild, so a newcomer cannot fight at
    // once.
    if (intAt(myMemberRow(call), "join_at") + kGuildBossJoinWait > call.now())
        call.refuse(406, "guild_boss_need_waiting_time");
    auto& st = bossState(call);
    // The client names the grade it saw; if the guild has cleared it since, the join is refused
    // before a ticket is spent.
    if (grade != intAt(st["guild_boss"].as_object(), "current_grade")) call.refuse(406, "guild_boss_grade_changed");
    auto& me = playerBoss(call);
    auto used = usedHeroes(me);
    auto party = guildBossParty(call);
    // Ids of 0 are empty slots and are skipped. Any hero who has fought since the last refill
    // blocks the whole party.
    for (int64_t id : party)
        if (id && std::find(used.begin(), used.end(), id) != used.end())
            call.refuse(406, "guild_boss_hero_already_battle");
    if (intAt(me, "ticket") < 1) call.refuse(406, "lack_ticket");
    // Ticket and heroes are taken only after the last check, so a refused join costs neither.
    me["ticket"] = intAt(me, "ticket") - 1;
    markUsedHeroes(me, party);
    auto& info = myBattleInfo(call);
    info["grade"] = grade;
    // The client reports a running total for each fight, so this must return to 0 or the new
    // fight's first purifications would look already counted. The season's total goes on.
    info["current_purify_count"] = 0;
    // The player takes a seat while the fight lasts.
    int64_t mine = intAt(call.state("player"), "id");
    auto& seated = arrayAt(st, "seated");
    // A player already seated is not seated twice, and when all seats are taken the fight goes
    // ahead without one.
    if (std::none_of(seated.begin(), seated.end(), [&](auto& v) { return v.as_int64() == mine; }) &&
        seated.size() < static_cast<size_t>(kGuildBossSeats))
        seated.push_back(mine);
    // The grade is fixed for the whole fight, and countPurify compares it with the monster's to
    // notice a clear. An earlier fight that was never ended is replaced.
    st["fight"] = json::object{{"grade", grade}, {"reports", 0}};
    replyFightState(call);
}

/// Counts the purifications the fight reports beyond those already counted. The grade is cleared when the guild
/// reaches its need: the boss moves to the next grade and the reply says so.
bool countPurify(Call& call, int64_t purifyCount) {
    auto& st = bossState(call);
    auto& fight = st["fight"].as_object();
    auto& info = myBattleInfo(call);
    auto& monster = st["monster"].as_object();
    int64_t grade = intAt(fight, "grade");
    // The fight's own grade is already behind the guild, so nothing more is counted or paid, and
    // the answer stays "complete" until the fight ends.
    if (intAt(monster, "grade") != grade) return true;  // the guild cleared the grade during this fight
    // The report is a total, not a step: with 30 counted, a report of 45 adds 15, and the same
    // report again, or a lower one, adds 0.
    int64_t added = std::max<int64_t>(0, purifyCount - intAt(info, "current_purify_count"));
    int64_t need = guildBossNeed(static_cast<int>(grade));
    // Never counts past the grade's need: with 90 of 100 done, a report of 15 more adds 10. The
    // rest is neither paid nor carried into the next grade.
    added = std::min(added, std::max<int64_t>(0, need - intAt(monster, "purify_count")));
    if (added > 0) {
        info["current_purify_count"] = intAt(info, "current_purify_count") + added;
        info["total_purify_count"] = intAt(info, "total_purify_count") + added;
        monster["purify_count"] = intAt(monster, "purify_count") + added;
        call.grant("GuildCoin", 0, Amount(guildBossPurifyCoin(static_cast<int>(grade)) * added));
    }
    if (intAt(monster, "purify_count") < need) return false;
    // The monster's grade and the boss's current_grade must move together: joins are checked
    // against the one and reports against the other, so a gap would make a freshly joined fight
    // count as cleared at once.
    monster["grade"] = grade + 1;
    monster["purify_count"] = 0;
    st["guild_boss"].as_object()["current_grade"] = grade + 1;
    return true;
}

void requireFight(Call& call) {
    bossGuildOrRefuse(call);
    // The note is missing before a join, after an end and after a season change, so a report in
    // any of these cases is refused.
    if (!bossState(call).contains("fight")) call.refuse(406, "guild_boss_not_join_battle");
}

void battleUpdate(Call& call) {
    int64_t purify = call.integer("purify_count");
    requireFight(call);
    bool complete = countPurify(call, purify);
    auto& st = bossState(call);
    auto& fight = st["fight"].as_object();
    int64_t reports = intAt(fight, "reports") + 1;
    fight["reports"] = reports;
    // Meanwhile the guild is busy: another member takes a seat, and once a sub-master lights the torch.
    if (reports == 2) {
        auto& seated = arrayAt(st, "seated");
        for (int64_t id : {30004, 30005})
            if (seated.size() < static_cast<size_t>(kGuildBossSeats) &&
                std::none_of(seated.begin(), seated.end(), [&](auto& v) { return v.as_int64() == id; })) {
                seated.push_back(id);
                break;
            }
    }
    auto& boss = st["guild_boss"].as_object();
    // Only on a fight's third report and only if no torch is burning; otherwise a later fight gets
    // the chance. The flag is not cleared by a new season, and this lighting takes nothing from
    // torch_count.
    if (reports == 3 && !st.contains("torch_lit_by_member") && intAt(boss, "torch_end_at") <= call.now()) {
        boss["torch_end_at"] = call.now() + kGuildBossTorchLength;
        st["torch_lit_by_member"] = true;
    }
    replyFightState(call);
    call.reply["player_guild_boss_battle_info_join"] = joinedInfos(call);
    call.reply["is_complete_purify"] = complete ? "True" : "False";
}

void guildBossBattleEnd(Call& call) {
    int64_t purify = call.integer("purify_count");
    requireFight(call);
    // The closing report goes through the same counting as the updates, so purifications already
    // reported are not paid again. It has to run while the fight note still exists.
    bool complete = countPurify(call, purify);
    auto& st = bossState(call);
    // The battle rewards follow the grade that was fought, even if this report has just moved the
    // guild to the next one, and they are paid even when nothing was purified.
    int grade = static_cast<int>(intAt(st["fight"].as_object(), "grade"));
    call.grant("GuildCoin", 0, Amount(guildBossBattleCoin(grade)));
    call.grant("GuildFame", 0, Amount(guildBossBattleFame(grade)));
    auto& me = playerBoss(call);
    me["battle_count"] = intAt(me, "battle_count") + 1;
    me["battle_grade"] = grade;
    // Once the note is gone a repeated end is refused, so the battle rewards are paid once per
    // join.
    st.erase("fight");
    int64_t mine = intAt(call.state("player"), "id");
    auto& seated = arrayAt(st, "seated");
    // Frees the player's own seat and leaves the other members seated.
    seated.erase(std::remove_if(seated.begin(), seated.end(), [&](auto& v) { return v.as_int64() == mine; }),
                 seated.end());
    replyFightState(call);
    call.reply["player_guild_boss_battle_info_join"] = joinedInfos(call);
    call.reply["guild_boss_party_view"] = arrayAt(st, "party_views");
    call.reply["is_complete_purify"] = complete ? "True" : "False";
    replyGuild(call);
}

void memberInfo(Call& call) {
    bossGuildOrRefuse(call);
    call.reply["player_guild"] = myMemberRow(call);
    int64_t mine = intAt(call.state("player"), "id");
    json::object view{{"player_id", mine}};
    auto party = guildBossParty(call);
    // Always writes hero_1 to hero_6; slots beyond the saved party get hero_id 0.
    for (int i = 1; i <= 6; ++i)
        view["hero_" + std::to_string(i)] =
            json::object{{"hero_id", i <= static_cast<int>(party.size()) ? party[i - 1] : 0},
                         {"set_skin", 0},
                         {"grade", 1},
                         {"awake", 0}};
    call.reply["guild_boss_party_view"] = view;
}

void changeParty(Call& call) { savePartyOfType(call, "GuildBoss"); }

void getBattleMember(Call& call) {
    int64_t grade = call.integer("grade");
    bossGuildOrRefuse(call);
    ensureBoss(call);
    json::array rows;
    // A row carries the grade of that member's latest fight, so someone who has moved on is no
    // longer found under the earlier grade.
    for (auto& i : joinedInfos(call))
        if (intAt(i.as_object(), "grade") == grade) rows.push_back(i);
    call.reply["player_guild_boss_battle_info_join"] = rows;
}

void getMemberGuildBoss(Call& call) {
    bossGuildOrRefuse(call);
    ensureBoss(call);
    publishGuild(call);
    call.reply["guild_member_list"] = call.account()["guild_member_list"];
    // The player's own live row comes first, followed by the stored rows of the other members.
    json::array rows{playerBoss(call)};
    for (auto& m : arrayAt(bossState(call), "member_bosses")) rows.push_back(m);
    call.reply["player_guild_boss"] = rows;
}

}  // namespace

void installGuildBossTables(Server& server);

void installGuildBoss(Server& server) {
    installGuildBossTables(server);
    installGuildCashBoss(server);
    server.on("guild_boss/page", guildBossPage);
    server.on("guild_boss/refresh", guildBossRefresh);
    server.on("guild_boss/torch", torch);
    server.on("guild_boss/battle_join", battleJoin);
    server.on("guild_boss/battle_update", battleUpdate);
    server.on("guild_boss/battle_end", guildBossBattleEnd);
    server.on("guild_boss/member_info", memberInfo);
    server.on("guild_boss/change_party", changeParty);
    server.on("guild_boss/get_battle_member", getBattleMember);
    server.on("guild_boss/get_member_guild_boss", getMemberGuildBoss);
    // The world map and the guild's reload carry the season and the player's tickets.
    server.afterAction([](Call& call) {
        if (!call.hasAccount()) return;
        // Rolled before anything is put into the reply, so neither answer shows a season that has
        // already ended.
        if (call.action() == "contents/worldmap_page" || call.action() == "guild/reload") guildBossRollSeason(call);
        if (call.action() == "contents/worldmap_page") {
            call.reply["guild_boss_season"] = call.state("guild_boss_season");
            call.reply["player_guild_boss"] = call.state("player_guild_boss");
        }
        // A player without a guild gets no boss fields on a reload. For the others the boss is
        // made first, since bossReply reads it.
        if (call.action() == "guild/reload" && myGuildRecord(call)) {
            ensureBoss(call);
            call.reply["guild_boss"] = bossReply(call);
            call.reply["guild_boss_season"] = call.state("guild_boss_season");
            call.reply["guild_boss_monster"] = bossState(call)["monster"];
            call.reply["guild_boss_ranking"] = textAt(bossState(call), "ranking", "0");
        }
    });
}

}  // namespace sandbox
