// The missions of the servers' sample accounts: what the counts already meet starts claimable.
#include <functional>
#include <map>
#include <set>
#include <sstream>

#include "SandboxFixture.h"
#include "events/EventRules.h"
#include "gear/GearRules.h"
#include "missions/MissionRules.h"

namespace sandbox_testing {
namespace mission_actions_test {
namespace {

using sandbox::intAt;
using sandbox::textAt;

class MissionSandboxTest : public VeteranSandboxTest {};

// The veteran has recruited 41 times: the repeat mission of ten recruits a claim (claimed three times, so at 40 now)
// and the achievement step of twenty are met, so they can be claimed; once claimed, the repeat mission waits for 50.
TEST_F(MissionSandboxTest, TheVeteransMetMissionsCanBeClaimed) {
    struct Case {
        const char* path;
        const char* id;
        const char* reply;
        const char* after;
    };
    for (auto c : {Case{"/game/mission/repeat_clear", "22", "player_mission_repeat", "Ready"},
                   Case{"/game/mission/achievement_clear", "101", "player_achievement", "Clear"}}) {
        SCOPED_TRACE(c.path);
        auto claim = post(c.path, {{"mission_id", c.id}});
        ASSERT_EQ(claim.status, 200);
        EXPECT_EQ(textAt(claim.at(c.reply), "state"), c.after);
        EXPECT_EQ(post(c.path, {{"mission_id", c.id}}).status, 406) << "claimed twice";
    }
    auto account = stored();
    for (auto& v : account.at("mission_repeat_list").as_array())
        if (intAt(v.as_object(), "mission_id") == 22) EXPECT_EQ(intAt(v.as_object(), "clear_count"), 4);
}

// Each mission the veteran finds claimable at the start has the count its bar shows met: a claimable mission with no
// count behind it reads full, and after the claim its bar falls back to nothing (a repeat mission's target is its
// step times the claims made so far plus one).
TEST_F(MissionSandboxTest, EveryMissionTheVeteranCanClaimHasItsCountMet) {
    auto account = stored();
    auto count = [&](const std::string& objective, const char* key) -> int64_t {
        for (auto& c : account.at("mission_count_list").as_array())
            if (textAt(c.as_object(), "objective") == objective) return intAt(c.as_object(), key);
        return 0;
    };
    auto table = sandbox::missionTable();
    auto row = [&](int64_t id) -> const sandbox::json::object* {
        for (auto& r : table.at("mission_model_set").as_object().at("model").as_array())
            if (intAt(r.as_object(), "mission_id") == id) return &r.as_object();
        return nullptr;
    };
    int claimable = 0;
    for (const char* list : {"mission_limit_list", "mission_repeat_list"})
        for (auto& v : account.at(list).as_array()) {
            auto& state = v.as_object();
            if (textAt(state, "state") != "CanClear") continue;
            ++claimable;
            auto* r = row(intAt(state, "mission_id"));
            ASSERT_NE(r, nullptr) << intAt(state, "mission_id");
            std::string type = textAt(*r, "mission_type");
            const char* key = type == "Daily" ? "daily_count" : type == "Weekly" ? "weekly_count" : "total_count";
            int64_t target = intAt(*r, "objective_value") * (type == "Repeat" ? intAt(state, "clear_count") + 1 : 1);
            EXPECT_GE(count(textAt(*r, "objective"), key), target)
                << "mission " << intAt(state, "mission_id") << " (" << textAt(*r, "objective") << ") is claimable";
        }
    EXPECT_GE(claimable, 4) << "something claimable on every tab";
}

// The sign-in's first sync sends the progress the account already holds (its role enchants, its guide count): it
// reaches no goal the account did not already meet, so nothing becomes claimable then and no toast shows over the
// title's loading bar.
TEST_F(MissionSandboxTest, TheFirstSyncOfTheVeteransOwnProgressMakesNothingClaimable) {
    auto account = stored();
    auto& sync = account.at("player_sync_data").as_object();
    sandbox::Pairs fields;
    for (const char* key : {"stage", "mana", "metal", "guide_count", "enchant_tanker", "enchant_melee_dealer",
                            "enchant_range_dealer", "enchant_supporter", "play_time", "sync_count"}) {
        auto& v = sync.at(key);
        fields.emplace_back(key, v.is_string() ? std::string(v.as_string()) : std::to_string(intAt(sync, key)));
    }
    fields.emplace_back("is_repeat_stage", "False");
    auto claimable = [](const object& a) {
        std::set<int64_t> ids;
        for (auto& v : a.at("mission_achievement_list").as_array())
            if (textAt(v.as_object(), "state") == "CanClear") ids.insert(intAt(v.as_object(), "mission_id"));
        return ids;
    };
    auto before = claimable(account);
    ASSERT_EQ(post("/game/player/sync", fields).status, 200);
    EXPECT_EQ(claimable(stored()), before) << "an achievement became claimable at the first sync";
}

// The seasonal and dungeon events take their contents in turn, and their passes run a season of the content the
// event runs: the pass table holds that season and its levels on every day of a month, the veteran's passes are in
// it, and when the event moves on the pass begins the next content's season afresh.
TEST_F(MissionSandboxTest, TheEventsPassesRunTheSeasonOfTheContentTheirEventRuns) {
    auto& table = servers->tables().get("pass").at("pass").as_object();
    auto has = [&](const char* list, int64_t id, int64_t content) {
        for (auto& r : table.at(list).as_array())
            if (intAt(r.as_object(), list == std::string("model_season") ? "id" : "pass_id") == id &&
                intAt(r.as_object(), "content_id") == content)
                return true;
        return false;
    };
    auto passState = [&](int64_t id) {
        auto account = stored();
        for (auto& v : account.at("player_pass_season").as_array())
            if (intAt(v.as_object(), "pass_id") == id) return v.as_object();
        return object{};
    };
    struct Pass {
        int64_t id;
        const char* event;
    };
    std::set<int64_t> contents;
    int64_t start = servers->clock().now();
    for (int day = 0; day < 30; ++day)
        for (auto p : {Pass{3, "SeasonalEvent"}, Pass{4, "DungeonEvent"}}) {
            auto running = sandbox::runningEvent(start + day * 86400, p.event);
            if (!running.running()) continue;
            contents.insert(p.id * 10 + running.contentId);
            EXPECT_TRUE(has("model_season", p.id, running.contentId)) << p.event << " on day " << day;
            EXPECT_TRUE(has("model_season_level", p.id, running.contentId)) << p.event << " on day " << day;
        }
    EXPECT_GE(contents.size(), 4u) << "the events turn to other contents within the month";
    for (auto p : {Pass{3, "SeasonalEvent"}, Pass{4, "DungeonEvent"}})
        EXPECT_EQ(intAt(passState(p.id), "content_id"), sandbox::runningEvent(start, p.event).contentId) << p.event;
    // Past the dungeon event's turn, its pass holds the next content's season from its start.
    auto before = sandbox::runningEvent(start, "DungeonEvent");
    ASSERT_TRUE(before.running());
    servers->moveClock(before.end - start + 3600);
    ASSERT_EQ(post("/game/pass/season_page").status, 200);
    auto after = sandbox::runningEvent(servers->clock().now(), "DungeonEvent");
    ASSERT_NE(after.contentId, before.contentId);
    auto dungeon = passState(4);
    EXPECT_EQ(intAt(dungeon, "content_id"), after.contentId);
    EXPECT_EQ(intAt(dungeon, "score"), 0);
    EXPECT_EQ(intAt(dungeon, "base_level"), 0);
}

// The general season pass runs four weeks, then the next begins: the new pass starts from nothing, and what the
// veteran reached and left unclaimed in the one that ended (levels 2 and 3 of the free track, 1 to 3 of the gold
// one) comes by mail, once. A pass keeps ending at each turn, thirty days on as well.
TEST_F(MissionSandboxTest, ASeasonPassEndsAndTheNextBeginsWithTheUnclaimedRewardsMailed) {
    auto passState = [&](int64_t id) {
        auto account = stored();
        for (auto& v : account.at("player_pass_season").as_array())
            if (intAt(v.as_object(), "pass_id") == id) return v.as_object();
        return object{};
    };
    auto mails = [&] {
        int n = 0;
        auto page = post("/game/mail/page", {{"language", "en"}});
        for (auto& m : page.response().at("mail_view_list").as_array())
            n += textAt(m.as_object(), "title") == "Season pass reward";
        return n;
    };
    int64_t start = servers->clock().now();
    auto first = sandbox::runningEvent(start, "SeasonPass");
    ASSERT_TRUE(first.running());
    EXPECT_EQ(first.end - first.start, 28 * 86400);
    EXPECT_EQ(intAt(passState(1), "event_id"), first.eventId);
    EXPECT_EQ(intAt(passState(1), "score"), 350);
    EXPECT_EQ(mails(), 0);
    servers->moveClock(first.end - start + 3600);
    ASSERT_EQ(post("/game/pass/season_page").status, 200);
    auto next = sandbox::runningEvent(servers->clock().now(), "SeasonPass");
    ASSERT_TRUE(next.running());
    EXPECT_NE(next.eventId, first.eventId);
    EXPECT_EQ(next.start, first.end);
    auto pass = passState(1);
    EXPECT_EQ(intAt(pass, "event_id"), next.eventId);
    EXPECT_EQ(intAt(pass, "score"), 0);
    EXPECT_EQ(intAt(pass, "base_level"), 0);
    EXPECT_FALSE(pass.at("is_gold").as_bool()) << "the gold track is bought again for each pass";
    // The raid and abyss passes turned at the same time, with the same reached levels; the seasonal and dungeon
    // events' passes turned before, each with what it had reached.
    EXPECT_GE(mails(), 15);
    int paid = mails();
    ASSERT_EQ(post("/game/pass/season_page").status, 200);
    EXPECT_EQ(mails(), paid) << "paid once";
    servers->moveClock(30 * 86400);
    auto later = sandbox::runningEvent(servers->clock().now(), "SeasonPass");
    ASSERT_TRUE(later.running());
    EXPECT_GT(later.end, servers->clock().now());
    EXPECT_LE(later.end - servers->clock().now(), 28 * 86400);
}

// The veteran's daily event missions that start claimable (each event's check-in) are met by the day's count that
// the screens show beside them: none reads 0/1 with its claim open.
TEST_F(MissionSandboxTest, TheVeteransClaimableEventMissionsShowTheirCountsMet) {
    auto account = stored();
    auto table = sandbox::missionTable();
    const auto& rows = table.at("mission_model_set").as_object().at("event_model").as_array();
    auto dailyCount = [&](std::string_view objective) -> int64_t {
        for (auto& c : account.at("mission_count_list").as_array())
            if (textAt(c.as_object(), "objective") == objective) return intAt(c.as_object(), "daily_count");
        return 0;
    };
    int claimable = 0;
    for (const char* list : {"mission_event_seasonal_list", "mission_event_dungeon_list"})
        for (auto& v : account.at(list).as_array()) {
            auto& state = v.as_object();
            if (textAt(state, "state") != "CanClear" || textAt(state, "mission_type") != "Daily") continue;
            for (auto& r : rows) {
                auto& row = r.as_object();
                if (intAt(row, "mission_id") != intAt(state, "mission_id")) continue;
                ++claimable;
                EXPECT_GE(dailyCount(textAt(row, "objective")), intAt(row, "objective_value"))
                    << list << " " << intAt(state, "mission_id") << " " << textAt(row, "objective");
            }
        }
    EXPECT_EQ(claimable, 2);
}

// A claim of all pays what the single claims of the same missions pay, and moves them and the event's points alike:
// each case claims every claimable mission of a list one by one on one copy of the veteran and all at once on
// another, and compares what arrived and what the account then holds.
TEST_F(MissionSandboxTest, EveryClaimAllPaysWhatItsSingleClaimsPay) {
    struct Case {
        const char* list;
        const char* single;
        std::vector<const char*> keys;  // the fields a single claim names its mission by, as the state holds them
        const char* all;
        sandbox::Pairs allFields;
        std::vector<std::pair<const char*, const char*>> moved;  // what else the claims move: a state's field
    };
    const Case cases[] = {
        {"mission_limit_list",
         "/game/mission/limit_clear",
         {"mission_id"},
         "/game/mission/limit_all_clear",
         {{"mission_type", "Daily"}},
         {}},
        {"mission_repeat_list", "/game/mission/repeat_clear", {"mission_id"}, "/game/mission/repeat_all_clear", {}, {}},
        {"mission_event_seasonal_list",
         "/game/mission/seasonal_event_mission_clear",
         {"mission_id"},
         "/game/event/seasonal_mission_all_clear",
         {},
         {{"player_event_seasonal", "mission_achieve_count"}, {"player_event_seasonal", "score"}}},
        {"mission_event_dungeon_list",
         "/game/mission/dungeon_event_mission_clear",
         {"mission_id"},
         "/game/event/dungeon_mission_all_clear",
         {},
         {{"player_event_dungeon", "mission_achieve_count"}}},
        // A bingo mission pays an opening of the board, not a reward line.
        {"player_mission_bingo",
         "/game/mission/bingo_clear",
         {"mission_id"},
         "/game/mission/bingo_all_clear",
         {},
         {{"player_bingo", "bingo_count"}}},
    };
    using Paid = std::map<std::pair<std::string, int64_t>, int64_t>;
    auto add = [](Paid& paid, const Reply& reply) {
        auto* lines = reply.response().if_contains("result");
        if (!lines) return;
        for (auto& l : lines->as_array())
            if (textAt(l.as_object(), "type") == "Acquire")
                paid[{textAt(l.as_object(), "target"), intAt(l.as_object(), "reward_id")}] +=
                    intAt(l.as_object(), "amount");
    };
    int copy = 0;
    auto freshVeteran = [&] {
        auto o = options();
        o.dataDir = dir / ("copy-" + std::to_string(++copy));
        o.account = "veteran";
        open(o);
        cookie.clear();
        signIn();
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.all);
        freshVeteran();
        Paid one, all;
        int claimable = 0;
        auto before = stored();
        for (auto& v : before.at(c.list).as_array()) {
            auto& state = v.as_object();
            if (textAt(state, "state") != "CanClear") continue;
            if (c.allFields.size() && textAt(state, "mission_type") != c.allFields.front().second) continue;
            sandbox::Pairs fields;
            for (const char* k : c.keys) fields.emplace_back(k, std::to_string(intAt(state, k)));
            auto claim = post(c.single, fields);
            ASSERT_EQ(claim.status, 200) << intAt(state, "mission_id");
            add(one, claim);
            ++claimable;
        }
        ASSERT_GT(claimable, 0) << "the veteran has something to claim in " << c.list;
        auto afterOne = stored();
        freshVeteran();
        auto claimAll = post(c.all, c.allFields);
        ASSERT_EQ(claimAll.status, 200);
        add(all, claimAll);
        auto afterAll = stored();
        EXPECT_TRUE(!all.empty() || !c.moved.empty()) << "the claim of all paid nothing";
        EXPECT_EQ(one, all);
        EXPECT_EQ(sandbox::json::serialize(afterOne.at(c.list)), sandbox::json::serialize(afterAll.at(c.list)));
        for (auto [key, field] : c.moved) {
            SCOPED_TRACE(field);
            EXPECT_EQ(intAt(afterOne.at(key).as_object(), field), intAt(afterAll.at(key).as_object(), field));
            EXPECT_GT(intAt(afterAll.at(key).as_object(), field), intAt(before.at(key).as_object(), field));
        }
    }
}

// The other claims of all (the passes, the abyss's and the islands' missions, the guild war's pass, the gift shop's
// points, the period mission's day and the money-spent campaign) pay what their single claims pay: on one copy of
// the veteran every level or mission is claimed one by one, on another each list is claimed at once, and what
// arrived (reward lines and mails) and the whole account after must be the same. The gift shop's points and the
// islands' pass have no single claim: each reached row of their tables is what one by one would pay.
TEST_F(MissionSandboxTest, EveryOtherClaimAllPaysWhatItsSingleClaimsPay) {
    using Paid = std::map<std::pair<std::string, int64_t>, int64_t>;
    auto add = [](Paid& paid, const Reply& reply) {
        ASSERT_TRUE(reply.status == 200 || reply.status == 406) << reply.status << " " << reply.http.body;
        if (reply.status != 200) return;
        if (auto* lines = reply.response().if_contains("result"))
            for (auto& l : lines->as_array())
                if (textAt(l.as_object(), "type") == "Acquire")
                    paid[{textAt(l.as_object(), "target"), intAt(l.as_object(), "reward_id")}] +=
                        intAt(l.as_object(), "amount");
    };
    auto mailed = [](const object& account, Paid& paid) {
        auto* box = account.at("_sandbox").as_object().if_contains("mailbox");
        if (!box) return;
        for (auto& m : box->as_array())
            if (m.as_object().contains("reward_target"))
                paid[{"mail " + textAt(m.as_object(), "reward_target"), intAt(m.as_object(), "reward_id")}] +=
                    static_cast<int64_t>(std::stod(textAt(m.as_object(), "reward_amount")));
    };
    auto each = [](const Reply& page, const char* list, auto fn) {
        ASSERT_EQ(page.status, 200) << page.http.body;
        for (auto& v : page.response().at(list).as_array())
            if (textAt(v.as_object(), "state") == "CanClear") fn(v.as_object());
    };
    auto levels = [&](Paid& paid, const char* path, const char* idKey, std::vector<int> ids, int top) {
        for (int id : ids)
            for (int level = 1; level <= top; ++level)
                for (const char* gold : {"false", "true"})
                    add(paid,
                        post(path, {{idKey, std::to_string(id)}, {"level", std::to_string(level)}, {"is_gold", gold}}));
    };
    auto allOf = [&](Paid& paid, const char* path, const char* idKey, std::vector<int> ids) {
        for (int id : ids) add(paid, post(path, {{idKey, std::to_string(id)}}));
    };
    struct Case {
        const char* name;
        std::function<void(Paid&)> one, all;
        bool single = true;  // false: `one` reads what each reached row pays, and claims nothing
    };
    const Case cases[] = {
        {"contents passes", [&](Paid& p) { levels(p, "/game/pass/contents_clear", "pass_id", {1, 2, 3, 4}, 5); },
         [&](Paid& p) { allOf(p, "/game/pass/contents_all_clear", "pass_id", {1, 2, 3, 4}); }},
        {"season passes", [&](Paid& p) { levels(p, "/game/pass/season_clear", "pass_id", {1, 2, 3, 4, 5}, 5); },
         [&](Paid& p) { allOf(p, "/game/pass/season_all_clear", "pass_id", {1, 2, 3, 4, 5}); }},
        {"abyss missions",
         [&](Paid& p) {
             each(post("/game/abyss/mission_page"), "abyss_mission_list", [&](const object& m) {
                 add(p, post("/game/abyss/mission_clear", {{"mission_id", std::to_string(intAt(m, "mission_id"))},
                                                           {"idx", std::to_string(intAt(m, "current_idx"))}}));
             });
         },
         [&](Paid& p) {
             array list;
             each(post("/game/abyss/mission_page"), "abyss_mission_list", [&](const object& m) {
                 list.push_back(object{{"mission_id", intAt(m, "mission_id")}, {"idx", intAt(m, "current_idx")}});
             });
             add(p, post("/game/abyss/mission_clear_all", {{"mission_list", sandbox::json::serialize(list)}}));
         }},
        {"abyss relationship passes",
         [&](Paid& p) { levels(p, "/game/abyss/relationship_pass_clear", "content_id", {1, 2, 3}, 10); },
         [&](Paid& p) { allOf(p, "/game/abyss/relationship_pass_all_clear", "content_id", {1, 2, 3}); }},
        {"islands missions",
         [&](Paid& p) {
             each(post("/game/islands/mission_page"), "islands_mission_list", [&](const object& m) {
                 add(p, post("/game/islands/mission_clear", {{"mission_id", std::to_string(intAt(m, "mission_id"))},
                                                             {"idx", std::to_string(intAt(m, "current_idx"))}}));
             });
         },
         [&](Paid& p) {
             ASSERT_EQ(post("/game/islands/mission_page").status, 200);
             add(p, post("/game/islands/mission_clear_all"));
         }},
        {"guild war pass",
         [&](Paid& p) {
             for (int level = 1; level <= 30; ++level)
                 for (const char* path : {"/game/gvg/base_clear", "/game/gvg/gold_clear"})
                     add(p, post(path, {{"level", std::to_string(level)}}));
         },
         [&](Paid& p) { add(p, post("/game/gvg/all_clear")); }},
        {"period mission",
         [&](Paid& p) {
             auto page = post("/game/period_mission/page");
             each(page, "player_period_mission_detail", [&](const object& d) {
                 add(p, post("/game/period_mission/clear_detail",
                             {{"period_mission_id", std::to_string(intAt(d, "period_mission_id"))},
                              {"day", std::to_string(intAt(d, "day"))},
                              {"detail_id", std::to_string(intAt(d, "detail_id"))}}));
             });
         },
         [&](Paid& p) {
             std::set<std::pair<int64_t, int64_t>> days;
             each(post("/game/period_mission/page"), "player_period_mission_detail",
                  [&](const object& d) { days.insert({intAt(d, "period_mission_id"), intAt(d, "day")}); });
             for (auto [id, day] : days)
                 add(p, post("/game/period_mission/clear_detail_all",
                             {{"period_mission_id", std::to_string(id)}, {"day", std::to_string(day)}}));
         }},
        {"money spent",
         [&](Paid& p) {
             auto page = post("/game/money_spent/page");
             ASSERT_EQ(page.status, 200);
             for (auto& m : page.at("money_spent_page").at("mission_list").as_array())
                 if (textAt(m.as_object(), "state") == "CanClear")
                     add(p, post("/game/money_spent/claim",
                                 {{"mission_id", std::to_string(intAt(m.as_object(), "mission_id"))}}));
         },
         [&](Paid& p) { add(p, post("/game/money_spent/claim_all")); }},
        {"islands pass",
         [&](Paid& p) {
             auto page = post("/game/islands/pass_page");
             ASSERT_EQ(page.status, 200);
             auto& mine = page.at("player_islands_pass");
             auto flag = [&](const char* k) { return mine.contains(k) && mine.at(k).as_bool(); };
             for (auto& r : page.response().at("islands_pass_list").as_array()) {
                 auto& row = r.as_object();
                 int64_t level = intAt(row, "level");
                 if (level > intAt(mine, "score") / intAt(row, "pass_exp")) continue;
                 auto pay = [&](int n) {
                     std::string slot = "reward" + std::to_string(n) + "_";
                     p[{textAt(row, slot + "type"), intAt(row, slot + "id")}] += intAt(row, slot + "value");
                 };
                 if (level > intAt(mine, "base_level")) pay(1);
                 if (flag("is_advanced") && level > intAt(mine, "advanced_level")) pay(2);
                 if (flag("is_premium") && level > intAt(mine, "premium_level")) pay(3);
             }
         },
         [&](Paid& p) { add(p, post("/game/islands/pass_clear_all")); }, false},
        {"gift shop points",
         [&](Paid& p) {
             auto page = post("/game/gift_shop/page", {{"content_id", "1"}});
             ASSERT_EQ(page.status, 200) << page.http.body;
             auto& mine = page.at("player_gift_shop");
             for (auto& r : page.response().at("gift_achieve_reward_list").as_array()) {
                 auto& row = r.as_object();
                 if (intAt(row, "slot_id") > intAt(mine, "achieve_slot") &&
                     intAt(row, "achieve_count") <= intAt(mine, "points"))
                     p[{"mail " + textAt(row, "reward_type"), intAt(row, "reward_id")}] += intAt(row, "reward_value");
             }
         },
         [&](Paid& p) { add(p, post("/game/gift_shop/achieve_all_clear", {{"content_id", "1"}})); }, false},
    };
    // Counts and standings that reach more than one level or mission of each list (the veteran has one or none of
    // some): a claim of all that stopped at the first would then differ.
    int copy = 0;
    auto freshVeteran = [&] {
        auto o = options();
        o.dataDir = dir / ("other-copy-" + std::to_string(++copy));
        o.account = "veteran";
        o.extra = [](sandbox::Server& server) {
            server.on("probe/count", [](sandbox::Call& call) {
                for (auto& v : call.list("mission_count_list"))
                    if (textAt(v.as_object(), "objective") == call.text("objective")) {
                        v.as_object()["total_count"] = call.integer("count");
                        return;
                    }
                call.list("mission_count_list")
                    .push_back(object{{"objective", call.text("objective")},
                                      {"daily_count", 0},
                                      {"weekly_count", 0},
                                      {"total_count", call.integer("count")}});
            });
            // Sets the field at a path of the account ("a/b/c") to a value written as JSON.
            server.on("probe/set", [](sandbox::Call& call) {
                object* at = &call.account();
                std::string path = call.text("path");
                for (size_t slash; (slash = path.find('/')) != std::string::npos; path.erase(0, slash + 1))
                    at = &sandbox::objectAt(*at, path.substr(0, slash));
                (*at)[path] = sandbox::json::parse(call.text("value"));
            });
        };
        open(o);
        cookie.clear();
        signIn();
        for (auto [objective, count] : {std::pair{"StageClearCount", "30"},
                                        {"TowerBest", "15"},
                                        {"RPCount", "300"},
                                        {"AbyssChallenge", "50"},
                                        {"AbyssSweep", "50"},
                                        {"RuneComposite", "50"}})
            ASSERT_EQ(post("/game/probe/count", {{"objective", objective}, {"count", count}}).status, 200);
        for (auto [path, value] : {std::pair{"_sandbox/money_spent/total_spent", "500"},
                                   {"_sandbox/gvg/player_gvg/accumulate_token", "3000"},
                                   {"_sandbox/gvg/player_gvg_pass/is_gold", "true"},
                                   {"_islands/mission_counts/IslandsHeal", "5"},
                                   {"_islands/mission_counts/IslandsShopBuy", "5"},
                                   {"_islands/mission_counts/IslandsClear", "20"},
                                   {"_islands/pass/is_advanced", "true"}})
            ASSERT_EQ(post("/game/probe/set", {{"path", path}, {"value", value}}).status, 200) << path;
    };
    // The parts of the account that differ, by name.
    // The parts of the account that differ, by name (the servers' own notes by theirs; when each request came in
    // is no part of what a claim moves).
    std::function<std::set<std::string>(const object&, const object&, std::string)> differing =
        [&](const object& a, const object& b, std::string prefix) {
            std::set<std::string> keys;
            for (auto& [k, v] : a) {
                if (k == "_seen" || k == "session") continue;
                if (!b.contains(k)) {
                    keys.insert(prefix + std::string(k));
                } else if (sandbox::json::serialize(v) != sandbox::json::serialize(b.at(k))) {
                    if (k == "_sandbox" && v.is_object() && b.at(k).is_object())
                        keys.merge(differing(v.as_object(), b.at(k).as_object(), "_sandbox."));
                    else
                        keys.insert(prefix + std::string(k));
                }
            }
            for (auto& [k, v] : b)
                if (!a.contains(k)) keys.insert(prefix + std::string(k));
            return keys;
        };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Paid one, all;
        freshVeteran();
        Paid before;
        mailed(stored(), before);
        c.one(one);
        auto afterOne = stored();
        mailed(afterOne, one);
        freshVeteran();
        c.all(all);
        auto afterAll = stored();
        mailed(afterAll, all);
        for (auto& [k, n] : before) {
            if ((one[k] -= n) == 0) one.erase(k);
            if ((all[k] -= n) == 0) all.erase(k);
        }
        EXPECT_FALSE(one.empty()) << "the veteran has something to claim";
        EXPECT_EQ(one, all);
        if (!c.single) continue;
        auto keys = differing(afterOne, afterAll, "");
        EXPECT_TRUE(keys.empty()) << [&] {
            std::string out = "the accounts differ in:";
            for (auto& k : keys) out += " " + k;
            return out;
        }();
    }
}

/// A new account whose guide and stage a probe moves on, to the guide's last steps.
sandbox::SandboxOptions atTheGuidesLastSteps(sandbox::SandboxOptions o) {
    o.extra = [](sandbox::Server& server) {
        server.on("probe/guide", [](sandbox::Call& call) {
            call.state("mission_manager")["guide_id"] = call.integer("guide");
            call.state("player")["max_stage"] = call.integer("stage");
        });
    };
    return o;
}

// Every step of the guide waits for what it asks the player to do: none is claimable on arrival, so the guide's
// arrow shows the way to it meanwhile. The heroes tab's step is met by a hero levelled up there.
TEST_F(SandboxTest, EveryGuideStepWaitsForWhatItAsks) {
    auto table = sandbox::missionTable();
    for (auto& r : table.at("mission_model_set").as_object().at("guide_model").as_array()) {
        SCOPED_TRACE(intAt(r.as_object(), "id"));
        EXPECT_GE(intAt(r.as_object(), "objective_value"), 1) << textAt(r.as_object(), "objective");
    }
    open(atTheGuidesLastSteps(options()));
    signIn();
    ASSERT_EQ(post("/game/probe/guide", {{"guide", "4"}, {"stage", "12"}}).status, 200);
    EXPECT_EQ(post("/game/mission/guide_clear", {{"guide_id", "4"}}).status, 406) << "nothing done yet";
    ASSERT_EQ(post("/game/hero/level_up", {{"hero_id", "1"}, {"amount", "1"}}).status, 200);
    EXPECT_EQ(post("/game/mission/guide_clear", {{"guide_id", "4"}}).status, 200) << "a hero levelled up";
}

// The guide's earth isle step comes a few dozen stages in, after a return to base: the fly island opens as the
// player reaches that step, not where the stage ladder would put it.
TEST_F(SandboxTest, TheFlyIslandIsOpenWhereTheGuideAsksForTheEarthIsle) {
    open(atTheGuidesLastSteps(options()));
    signIn();
    auto flyIsland = [this] {
        for (auto& r : servers->tables().get("contents").at("contents_model_set").as_object().at("model").as_array())
            if (textAt(r.as_object(), "contents_type") == "FlyIsland") return intAt(r.as_object(), "id");
        return int64_t{0};
    };
    auto open = [&] {
        std::istringstream list(textAt(stored().at("player_contents").as_object(), "contents_list"));
        for (int64_t id; list >> id;)
            if (id == flyIsland()) return true;
        return false;
    };
    ASSERT_NE(flyIsland(), 0);
    ASSERT_EQ(post("/game/probe/guide", {{"guide", "7"}, {"stage", "41"}}).status, 200);
    ASSERT_EQ(post("/game/player/main").status, 200);
    EXPECT_FALSE(open()) << "the twenty stages' step comes first";
    ASSERT_EQ(post("/game/probe/guide", {{"guide", "8"}, {"stage", "41"}}).status, 200);
    ASSERT_EQ(post("/game/player/main").status, 200);
    EXPECT_TRUE(open()) << "the earth isle's step stands at stage 41";
}

// The guide's last steps follow one another as the game opens them: the earth isle's first floor (a fire floor does
// not count), then an alchemy creation from its materials, then the piece it made worn; each is claimed once done.
// Whichever of the alchemy's offers the player takes, the piece it makes is one a hero of theirs can wear: an offer
// is either made and worn, or refused for its cost with nothing spent.
TEST_F(SandboxTest, TheGuidesLastStepsLeadFromTheEarthIsleToTheAlchemyToItsGearWhicheverOfferIsTaken) {
    int made = 0;
    for (int slot = 1; slot <= 6; ++slot) {
        SCOPED_TRACE(slot);
        auto o = atTheGuidesLastSteps(options());
        o.dataDir = dir / ("offer-" + std::to_string(slot));
        open(o);
        cookie.clear();
        signIn();
        ASSERT_EQ(post("/game/probe/guide", {{"guide", "8"}, {"stage", "400"}}).status, 200);
        auto claim = [this](const char* step) {
            return post("/game/mission/guide_clear", {{"guide_id", step}}).status;
        };
        auto winFloor1 = [this](const char* ladder) {
            ASSERT_EQ(post("/game/fly_island/start", {{"fly_island_id", ladder}, {"floor", "1"}}).status, 200)
                << ladder;
            auto id = std::to_string(intAt(stored().at("player_fly_island").as_object(), "battle_id"));
            ASSERT_EQ(post("/game/fly_island/win", {{"battle_id", id}}).status, 200) << ladder;
        };
        ASSERT_NO_FATAL_FAILURE(winFloor1("1"));
        EXPECT_EQ(claim("8"), 406) << "a fire floor is not the earth isle's";
        ASSERT_NO_FATAL_FAILURE(winFloor1("3"));
        EXPECT_EQ(claim("8"), 200) << "the earth isle's floor";
        auto resources = sandbox::json::serialize(stored().at("player_resource"));
        auto creation = post("/game/alchemy/creation_multi",
                             {{"creation_list", std::to_string(slot) + " "}, {"tier", "1"}, {"is_tutorial", "True"}});
        if (creation.status != 200) {
            EXPECT_EQ(sandbox::json::serialize(stored().at("player_resource")), resources) << "nothing spent";
            continue;
        }
        ++made;
        EXPECT_EQ(claim("9"), 200) << "the alchemy's creation";
        auto& piece = creation.response().at("alchemy_result").as_array().at(0).as_object();
        auto hero = sandbox::heroOfEquipment(static_cast<int>(intAt(piece, "equipment_id")));
        bool owned = false;
        auto account = stored();
        for (auto& h : account.at("hero").as_array())
            owned = owned || (intAt(h.as_object(), "hero_id") == hero && intAt(h.as_object(), "grade") > 0);
        EXPECT_TRUE(owned) << "the offer was for hero " << hero << ", whom the player does not have";
        ASSERT_EQ(post("/game/equipment/equip", {{"equipment_id", std::to_string(intAt(piece, "equipment_id"))},
                                                 {"tier", std::to_string(intAt(piece, "tier"))},
                                                 {"rarity", textAt(piece, "rarity")}})
                      .status,
                  200);
        EXPECT_EQ(claim("10"), 200) << "its piece worn";
    }
    EXPECT_GE(made, 1) << "some offer can be made with what the earth isle's step leaves";
}

}  // namespace
}  // namespace mission_actions_test
}  // namespace sandbox_testing
