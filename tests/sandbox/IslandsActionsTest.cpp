// The islands actions of the servers: the veteran's season in the middle, limits of the shop, the tickets and the
// free heals, the income that waits on held islands, the pass and missions, and a new account that cannot enter.
#include <set>

#include "SandboxFixture.h"

namespace sandbox_testing {
namespace islands_actions_test {
namespace {

using sandbox::intAt;
using sandbox::textAt;

// Plays the islands through posted requests and checks the replies, the saved account and the
// mail. Each test first opens a prepared account with start, mostly the veteran in the middle of a
// season, and moves the server clock where time has to pass. The requests of a test depend on
// their order: coins, tickets and heals spent by one are missing for the next, and the
// battle_token from attack_start has to be handed to attack_end. Refusals are told by status 406,
// often with a code in the message, while a report that can't be read gives 400.
class IslandsSandboxTest : public SandboxTest {
protected:
    // Has to run before the first request of a test, as it opens the servers on the named account
    // and signs in. A second call in the same test changes to another account.
    void start(const char* account) {
        auto opts = options();
        opts.account = account;
        open(opts);
        signIn();
    }
    // Reads the wallet out of a reply, so it fits only requests whose reply carries
    // player_islands_wallet.
    int64_t walletOf(const Reply& r, const char* key) { return intAt(r.at("player_islands_wallet"), key); }
    /// The count the islands missions hold for an objective.
    int64_t missionCount(const char* objective) {
        // The page is asked for on each call, so the count is the present one. The first row with
        // the objective decides, and -1 tells a missing objective from a count of 0.
        auto page = post("/game/islands/mission_page");
        for (auto& m : page.response().at("islands_mission_list").as_array())
            if (textAt(m.as_object(), "objective") == objective) return intAt(m.as_object(), "current_count");
        return -1;
    }
};

TEST_F(IslandsSandboxTest, TheVeteransSeasonIsUnderWay) {
    start("veteran");
    // Income is paid by whole hours, so time has to pass before any can be waiting for the check
    // on income_pending_json.
    servers->moveClock(3 * 3600);
    auto page = post("/game/islands/page");
    ASSERT_EQ(page.status, 200);
    EXPECT_EQ(textAt(page.at("islands_season"), "state"), "running");
    EXPECT_EQ(walletOf(page, "isl_heal_pill"), 5);
    EXPECT_EQ(page.response().at("station_list").as_array().size(), 1u);
    EXPECT_NE(textAt(page.at("player_islands"), "income_pending_json"), "{\"IslLgCoin\":0}") << "income waits";
    auto map = post("/game/islands/map");
    ASSERT_EQ(map.status, 200);
    auto& rows = map.response().at("islands_map").as_array();
    // Stops the test on a short list, because the rows below are read by index without a bounds
    // check.
    ASSERT_EQ(rows.size(), 12u);
    // Row n is island 101 + n, so rows[3] is island 104. The statuses seen here are 2 for an
    // island held by someone else, 1 for the one open to attack and 3 for one still locked.
    EXPECT_EQ(intAt(rows[1].as_object(), "status"), 2);
    EXPECT_EQ(intAt(rows[1].as_object().at("occupy").as_object(), "player_id"), 90001) << "a rival holds the second";
    EXPECT_EQ(intAt(rows[2].as_object(), "station_party_slot"), 1);
    EXPECT_EQ(intAt(rows[3].as_object(), "status"), 1) << "the next island";
    EXPECT_EQ(intAt(rows[4].as_object(), "status"), 3);
    EXPECT_EQ(
        post("/game/islands/rank_list", {{"rank_type", "group"}}).response().at("rank_islands_all").as_array().size(),
        4u);
    auto logs = post("/game/islands/battle_log_list", {{"offset", "0"}, {"count", "20"}});
    auto& reports = logs.response().at("battle_log_list").as_array();
    ASSERT_EQ(reports.size(), 5u);
    // Each report has the figures of its own fight: the side that won dealt more, and no two read the same.
    std::set<double> dealt;
    for (auto& r : reports) {
        // Adds up the damage of one side's heroes, where side is the key attacker or defender.
        // to_number accepts both whole and fractional JSON numbers.
        auto sum = [&](const char* side) {
            double total = 0;
            for (auto& h : r.as_object().at(side).as_object().at("heroes").as_array())
                total += h.as_object().at("damage").to_number<double>();
            return total;
        };
        // The report is told from the player's view, so the attacking side won if the player
        // attacked and won, or defended and lost. With is_attacker 0 and is_win 0 this is false ==
        // false, hence true: the rival attacked and won.
        bool attackerWon = (intAt(r.as_object(), "is_attacker") == 1) == (intAt(r.as_object(), "is_win") == 1);
        EXPECT_EQ(sum("attacker") > sum("defender"), attackerWon) << intAt(r.as_object(), "id");
        dealt.insert(sum("attacker"));
    }
    // The set drops equal totals, so five entries mean that no two reports share the same
    // attacking damage.
    EXPECT_EQ(dealt.size(), 5u);
}

TEST_F(IslandsSandboxTest, ShopLimitsTicketsAndIncomeAreKept) {
    start("veteran");
    auto buy = post("/game/islands/shop_buy", {{"shop_type", "Islands"}, {"shop_id", "1"}, {"buy_count", "1"}});
    ASSERT_EQ(buy.status, 200);
    EXPECT_EQ(walletOf(buy, "isl_lg_coin"), 450);
    // One is already bought, and three more would make four, above the season's three. The request
    // is refused whole: bought_count is still 1 when the shop page is read further down.
    EXPECT_EQ(post("/game/islands/shop_buy", {{"shop_type", "Islands"}, {"shop_id", "1"}, {"buy_count", "3"}}).status,
              406)
        << "three a season";
    EXPECT_EQ(post("/game/islands/shop_buy", {{"shop_type", "Islands"}, {"shop_id", "6"}, {"buy_count", "1"}}).status,
              406)
        << "gated by the cleared layers";
    EXPECT_EQ(post("/game/islands/shop_buy", {{"shop_type", "Islands"}, {"shop_id", "8"}, {"buy_count", "1"}}).status,
              406)
        << "a pick box needs its pick";
    auto tickets = post("/game/islands/buy_ticket", {{"buy_count", "2"}});
    ASSERT_EQ(tickets.status, 200);
    EXPECT_EQ(walletOf(tickets, "isl_ticket"), 5);
    // Two are bought today and four more would make six, above the five.
    EXPECT_EQ(post("/game/islands/buy_ticket", {{"buy_count", "4"}}).status, 406) << "five a day";
    // Kept as the starting point, so that the empty claim can be shown to add nothing and the paid
    // one exactly one.
    int64_t claims = missionCount("IslandsIncomeClaim");
    // A claim with nothing to pay leaves the result key out of its reply, which is how this test
    // tells it from a paid claim.
    EXPECT_FALSE(post("/game/islands/income_claim").response().contains("result")) << "no whole hour yet";
    EXPECT_EQ(missionCount("IslandsIncomeClaim"), claims) << "a claim of nothing collects nothing";
    // Buys item 3, which has a daily limit, unlike item 1 with its limit for the season. Only the
    // status matters to the checks.
    auto daily = [this](const char* count) {
        return post("/game/islands/shop_buy", {{"shop_type", "Islands"}, {"shop_id", "3"}, {"buy_count", count}})
            .status;
    };
    ASSERT_EQ(daily("5"), 200);
    EXPECT_EQ(daily("1"), 406) << "five a day";
    servers->moveClock(2 * 3600);
    auto claim = post("/game/islands/income_claim");
    ASSERT_EQ(claim.status, 200);
    EXPECT_GT(walletOf(claim, "isl_lg_coin"), 450);
    EXPECT_EQ(intAt(claim.at("player_islands"), "income_daily_used_sec"), 2 * 3600) << "the hours paid count today";
    EXPECT_EQ(missionCount("IslandsIncomeClaim"), claims + 1);
    EXPECT_FALSE(post("/game/islands/income_claim").response().contains("result")) << "nothing left to claim";
    // A claim takes only the whole hours it pays: 50 minutes claimed for nothing still count toward the next hour.
    int64_t coins = walletOf(claim, "isl_lg_coin");
    // With the 15 minutes added below, 65 minutes have passed since the last paid claim, enough
    // for one whole hour. If the empty claim in between restarted the count, only 15 minutes would
    // be left and nothing would be paid.
    servers->moveClock(50 * 60);
    EXPECT_FALSE(post("/game/islands/income_claim").response().contains("result"));
    servers->moveClock(15 * 60);
    auto hour = post("/game/islands/income_claim");
    ASSERT_EQ(hour.status, 200);
    EXPECT_GT(walletOf(hour, "isl_lg_coin"), coins) << "the hour begun before the claim of nothing is paid";
    auto shop = post("/game/islands/shop_page");
    for (auto& r : shop.response().at("shop_list").as_array())
        if (intAt(r.as_object(), "id") == 1) EXPECT_EQ(intAt(r.as_object(), "bought_count"), 1);
    // The clock has moved 3 hours and 5 minutes since the first five were bought, and the day
    // turned within that time. The daily count starts again, while the season's count of item 1
    // stayed at 1.
    EXPECT_EQ(daily("5"), 200) << "the next day's five";
}

TEST_F(IslandsSandboxTest, MedicineFreeHealsPassAndMissions) {
    start("veteran");
    // The refusal must not use up a pill: the heal after it leaves 4 of the veteran's 5.
    EXPECT_EQ(post("/game/islands/heal", {{"hero_id", "3"}}).status, 406) << "a hero at full health";
    auto healed = post("/game/islands/heal", {{"hero_id", "2"}});
    ASSERT_EQ(healed.status, 200);
    EXPECT_EQ(walletOf(healed, "isl_heal_pill"), 4);
    // The bound works out to 4400, and the healed hero must stand above it.
    EXPECT_GT(intAt(healed.at("player_islands_hero"), "hp"), 11000 * 4 / 10);
    auto free = post("/game/islands/party_free_heal");
    ASSERT_EQ(free.status, 200);
    EXPECT_EQ(intAt(free.response(), "free_heal_remain"), 1);
    // One free heal is still left, so it is the party's health that refuses this and not the
    // limit.
    EXPECT_EQ(post("/game/islands/party_free_heal").status, 406) << "nobody needs it now";
    auto pass = post("/game/islands/pass_clear_all");
    ASSERT_EQ(pass.status, 200);
    EXPECT_EQ(intAt(pass.at("player_islands_pass"), "base_level"), 2);
    EXPECT_EQ(post("/game/islands/pass_clear_all").status, 406);
    auto missions = post("/game/islands/mission_page");
    int claimable = 0;
    // Each comparison adds 0 or 1, which counts the missions ready to claim. At least one is
    // needed, so that the clear_all below has something to pay.
    for (auto& m : missions.response().at("islands_mission_list").as_array())
        claimable += textAt(m.as_object(), "state") == "CanClear";
    EXPECT_GE(claimable, 1);
    EXPECT_EQ(post("/game/islands/mission_clear_all").status, 200);
}

// The party that holds an island keeps its heroes, but their order may change: the battle popup's swap arrows send
// the same heroes in a new order.
TEST_F(IslandsSandboxTest, AStationedPartyMayBeReorderedButNotChanged) {
    start("veteran");
    auto parties = post("/game/islands/party_get");
    ASSERT_EQ(parties.status, 200);
    std::string held;
    // The slot is searched for by number and not by place in the list. If it were missing, held
    // would stay empty and the assertion below would stop the test.
    for (auto& p : parties.response().at("party_list").as_array())
        if (intAt(p.as_object(), "slot") == 1) held = textAt(p.as_object(), "hero_ids");
    ASSERT_EQ(held, "3,4,5,6,7,8") << "the veteran's first party holds an island";
    auto reordered = post("/game/islands/party_set", {{"slot", "1"}, {"hero_ids", "4,3,5,6,7,8"}});
    ASSERT_EQ(reordered.status, 200);
    for (auto& p : reordered.response().at("party_list").as_array())
        if (intAt(p.as_object(), "slot") == 1) EXPECT_EQ(textAt(p.as_object(), "hero_ids"), "4,3,5,6,7,8");
    // The order is the one just accepted and only the last hero is replaced by 0, an empty place,
    // so the refusal can only come from the missing hero.
    EXPECT_EQ(post("/game/islands/party_set", {{"slot", "1"}, {"hero_ids", "4,3,5,6,7,0"}}).status, 406)
        << "a hero taken out of the party that holds an island";
}

// The seasons keep the calendar: two weeks each, the last day closed for settling. The veteran's season closes and
// ends; the next one starts afresh, and the ended one's ranking place is paid by mail.
TEST_F(IslandsSandboxTest, TheSeasonClosesEndsAndTheNextStartsWithItsRankingRewardMailed) {
    start("veteran");
    auto first = post("/game/islands/page");
    ASSERT_EQ(first.status, 200);
    // A copy, so the first season's times and id stay at hand for comparison after the later
    // requests have moved on to other seasons.
    auto season = first.at("islands_season");
    EXPECT_EQ(intAt(season, "end_at") - intAt(season, "start_at"), 14 * 86400);
    // Of the 14 days the last is closed, which leaves 13 for play.
    EXPECT_EQ(intAt(season, "end_at") - intAt(season, "close_at"), 86400);
    EXPECT_GT(intAt(season, "end_at"), servers->now());
    // Gives one text per ranking mail, such as "Cash 300". The amount is parsed and cut to a whole
    // number, so the way the mail writes it doesn't matter.
    auto mails = [&] {
        std::vector<std::string> out;
        auto page = post("/game/mail/page", {{"language", "en"}});
        for (auto& m : page.response().at("mail_view_list").as_array())
            if (textAt(m.as_object(), "title") == "Islands season ranking")
                out.push_back(textAt(m.as_object(), "reward_target") + " " +
                              std::to_string(sandbox::Amount::parse(textAt(m.as_object(), "reward_amount"))->whole()));
        return out;
    };
    // Moves to one minute past the closing time. The distance is taken from the present clock, so
    // time already passed is not counted twice.
    servers->moveClock(intAt(season, "close_at") - servers->now() + 60);
    auto closed = post("/game/islands/page");
    EXPECT_EQ(closed.status, 406);
    EXPECT_EQ(textAt(closed.response(), "message"), "islands_season_not_running");
    // The world map still answers while the islands page is refused, and it is where the settling
    // state can be seen.
    EXPECT_EQ(textAt(post("/game/contents/worldmap_page").at("islands_season"), "state"), "settle");
    EXPECT_TRUE(mails().empty()) << "nothing is paid before the end";

    servers->moveClock(intAt(season, "end_at") - servers->now() + 60);
    auto next = post("/game/islands/page");
    ASSERT_EQ(next.status, 200);
    auto& nextSeason = next.at("islands_season");
    EXPECT_EQ(intAt(nextSeason, "id"), intAt(season, "id") + 1);
    EXPECT_EQ(textAt(nextSeason, "state"), "running");
    // The seasons follow each other without a gap: the end of one is the start of the next.
    EXPECT_EQ(intAt(nextSeason, "start_at"), intAt(season, "end_at"));
    EXPECT_EQ(intAt(next.at("player_islands"), "max_cleared_small_id"), 0)
        << "the new season starts at the first layer";
    EXPECT_EQ(intAt(next.at("player_islands"), "season_id"), intAt(nextSeason, "id"));
    EXPECT_TRUE(next.response().at("station_list").as_array().empty());
    // Progress, stations and the pass score start again with the season, but the wallet is carried
    // over.
    EXPECT_EQ(walletOf(next, "isl_heal_pill"), 5) << "the items stay";
    EXPECT_EQ(intAt(post("/game/islands/pass_page").at("player_islands_pass"), "score"), 0);
    // The rewards are compared in the order of the mail page, so a change in that order would fail
    // here too.
    EXPECT_EQ(mails(), (std::vector<std::string>{"Cash 300", "IslLgCoin 300"})) << "third in the group ranking";
    // Another islands request after the season has turned, to show that settling is not repeated
    // by each visit.
    post("/game/islands/map");
    EXPECT_EQ(mails().size(), 2u) << "paid once";

    // Thirty days on, two seasons later, the season still runs with time left.
    servers->moveClock(30 * 86400);
    // The clock stood one minute into season id + 1. Thirty days are two seasons of 14 days and
    // two days more, so this is id + 3 with about 12 days left, although nobody asked for a page
    // in between.
    auto later = post("/game/islands/page");
    ASSERT_EQ(later.status, 200);
    EXPECT_EQ(intAt(later.at("islands_season"), "id"), intAt(season, "id") + 3);
    EXPECT_GT(intAt(later.at("islands_season"), "end_at"), servers->now());
}

TEST_F(IslandsSandboxTest, ANewAccountMeetsTheIslandsLocked) {
    start("new");
    EXPECT_EQ(post("/game/islands/page").status, 406);
    // The account that is refused the islands page is still told of the season by the world map.
    auto world = post("/game/contents/worldmap_page");
    EXPECT_TRUE(world.response().contains("islands_season"));
}

// A new account holds the first day's attack tickets from the start, and each new day fills them back up to the
// day's three, keeping those bought beyond them.
TEST_F(IslandsSandboxTest, EachDayBringsTheAttackTicketsBack) {
    start("new");
    EXPECT_EQ(intAt(stored().at("player_islands_wallet").as_object(), "isl_ticket"), 3) << "a new account's first day";
    // Changes from the new account to the veteran, who has cleared enough to attack.
    start("veteran");
    // Started only to spend a ticket; the fight is not ended in this test.
    auto attack = post("/game/islands/attack_start", {{"small_islands_id", "104"}, {"party_slot", "2"}});
    ASSERT_EQ(attack.status, 200);
    EXPECT_EQ(walletOf(attack, "isl_ticket"), 2);
    servers->moveClock(sandbox::ServerClock::kDay);
    // Two were left and the day fills them up to 3; it does not add three to make 5.
    EXPECT_EQ(walletOf(post("/game/islands/page"), "isl_ticket"), 3) << "the next day's";
    ASSERT_EQ(post("/game/islands/buy_ticket", {{"buy_count", "2"}}).status, 200);
    servers->moveClock(sandbox::ServerClock::kDay);
    // Three and the two bought make 5, already above the day's three, so the new day neither cuts
    // them to 3 nor raises them to 8.
    EXPECT_EQ(walletOf(post("/game/islands/page"), "isl_ticket"), 5) << "those bought are kept";
}

TEST_F(IslandsSandboxTest, AnAttackSpendsATicketAndItsEndIsTakenOnceWithItsToken) {
    start("veteran");
    EXPECT_EQ(post("/game/islands/info", {{"small_islands_id", "104"}}).response().at("hp_list").as_array().size(), 2u)
        << "the next island's guards are wounded";
    EXPECT_EQ(post("/game/islands/info", {{"small_islands_id", "999"}}).status, 406);
    // One attack that must be refused: the island and party slot as they are posted, and the code
    // expected in the message.
    struct Refusal {
        const char *island, *slot, *code;
    };
    // Island 105 lies beyond the next one, 103 is already held by the veteran's first party, 104
    // is open but party 3 is locked, and 999 does not exist.
    for (auto& r : {Refusal{"105", "2", "islands_stage_locked"}, Refusal{"103", "1", "islands_stage_locked"},
                    Refusal{"104", "3", "islands_party_locked"}, Refusal{"999", "1", "islands_stage_invalid"}}) {
        auto refused = post("/game/islands/attack_start", {{"small_islands_id", r.island}, {"party_slot", r.slot}});
        EXPECT_EQ(refused.status, 406) << r.island;
        EXPECT_EQ(textAt(refused.response(), "message"), r.code) << r.island;
    }
    auto startReply = post("/game/islands/attack_start", {{"small_islands_id", "104"}, {"party_slot", "2"}});
    ASSERT_EQ(startReply.status, 200);
    // Three less one: none of the four refused starts took a ticket.
    EXPECT_EQ(walletOf(startReply, "isl_ticket"), 2);
    EXPECT_EQ(intAt(startReply.response(), "attack_duration"), 30);
    EXPECT_EQ(startReply.at("npc").at("hp_list").as_array().size(), 2u);
    std::string token = textAt(startReply.response(), "battle_token");
    ASSERT_FALSE(token.empty());
    // The report has hero 9 fallen at 0 health and hero 10 at 500 of 1000, which the checks after
    // the accepted end look for.
    std::string attacker = R"([{"hero_id":9,"damage":10,"taken":5,"kills":0,"hp":0,"max_hp":900},)"
                           R"({"hero_id":10,"damage":10,"taken":5,"kills":1,"hp":500,"max_hp":1000}])";
    // Names a single surviving guard, although the fight began with two in hp_list.
    std::string defender = R"([{"hero_id":34,"damage":1,"taken":1,"kills":1,"hp":100,"max_hp":1000}])";
    // Everything but the token is well formed, so the token alone causes the refusal. The fight
    // stays open for its real one.
    EXPECT_EQ(post("/game/islands/attack_end", {{"battle_token", "forged"},
                                                {"result", "win"},
                                                {"attacker_heroes_json", attacker},
                                                {"defender_heroes_json", defender}})
                  .status,
              406);
    // The token is right but the heroes' text is cut off. The token must outlive this failure, as
    // the next request ends the fight with it.
    EXPECT_EQ(post("/game/islands/attack_end", {{"battle_token", token},
                                                {"result", "lose"},
                                                {"attacker_heroes_json", "{"},
                                                {"defender_heroes_json", defender}})
                  .status,
              400)
        << "a broken report changes nothing";
    auto end = post("/game/islands/attack_end", {{"battle_token", token},
                                                 {"result", "lose"},
                                                 {"attacker_heroes_json", attacker},
                                                 {"defender_heroes_json", defender}});
    ASSERT_EQ(end.status, 200);
    for (auto& h : end.response().at("player_islands_hero").as_array()) {
        auto& hero = h.as_object();
        // No health left in the report turns into the dying status.
        if (intAt(hero, "hero_id") == 9) EXPECT_EQ(textAt(hero, "status"), "dying");
        // The reported 500 of 1000 must appear as half of the hero's max_hp_base.
        if (intAt(hero, "hero_id") == 10) EXPECT_EQ(intAt(hero, "hp"), intAt(hero, "max_hp_base") / 2);
    }
    auto info = post("/game/islands/info", {{"small_islands_id", "104"}});
    ASSERT_EQ(info.response().at("hp_list").as_array().size(), 1u) << "the guards keep what the attack left";
    // The same token now claims a win, but the fight was closed by its loss and the result can't
    // be changed afterwards.
    EXPECT_EQ(post("/game/islands/attack_end", {{"battle_token", token},
                                                {"result", "win"},
                                                {"attacker_heroes_json", attacker},
                                                {"defender_heroes_json", defender}})
                  .status,
              406)
        << "one end per start";
    // A loss leaves the island open to the same party. The new start gives a token of its own, and
    // the win below is reported with that.
    auto again = post("/game/islands/attack_start", {{"small_islands_id", "104"}, {"party_slot", "2"}});
    // An empty list is a valid report, unlike the broken text above, and says that no guard is
    // left.
    auto won = post("/game/islands/attack_end", {{"battle_token", textAt(again.response(), "battle_token")},
                                                 {"result", "win"},
                                                 {"attacker_heroes_json", attacker},
                                                 {"defender_heroes_json", "[]"}});
    ASSERT_EQ(won.status, 200);
    EXPECT_EQ(intAt(won.at("occupied_island"), "small_islands_id"), 104);
    // Island 104 becomes the highest one cleared, and that opens 105, whose status turns from 3 to
    // 1 on the map below.
    EXPECT_EQ(intAt(won.at("player_islands"), "max_cleared_small_id"), 104);
    EXPECT_GT(walletOf(won, "isl_lg_coin"), 500) << "the first capture pays";
    auto map = post("/game/islands/map");
    EXPECT_EQ(intAt(map.response().at("islands_map").as_array()[3].as_object(), "station_party_slot"), 2);
    EXPECT_EQ(intAt(map.response().at("islands_map").as_array()[4].as_object(), "status"), 1) << "the next one opens";
    // The newest report is that fight, with the heroes and figures it reported.
    auto logs = post("/game/islands/battle_log_list", {{"offset", "0"}, {"count", "1"}});
    auto& newest = logs.response().at("battle_log_list").as_array().at(0).as_object();
    auto& heroes = newest.at("attacker").as_object().at("heroes").as_array();
    ASSERT_EQ(heroes.size(), 2u);
    // The second hero of the report is second here too, so the log keeps the order in which the
    // heroes were sent.
    EXPECT_EQ(intAt(heroes[1].as_object(), "hero_id"), 10);
    EXPECT_EQ(heroes[1].as_object().at("damage").to_number<double>(), 10);
    EXPECT_TRUE(newest.at("defender").as_object().at("heroes").as_array().empty());
}

TEST_F(IslandsSandboxTest, MarksOpenRiseAndSwapWithTheirRefusals) {
    start("veteran");
    auto page = post("/game/islands/concentrate_page", {{"hero_id", "2"}});
    ASSERT_EQ(page.status, 200);
    EXPECT_EQ(intAt(page.response(), "opened_stage"), 202);
    EXPECT_EQ(intAt(page.response(), "concentrate_swap_remain"), 2);
    // One row per refusal: the action, the hero, the name and value of the field to post, and the
    // code expected back. The field has its own column because stars are sent as star_id and
    // stages as stage_id.
    struct Case {
        const char *action, *hero, *field, *value, *code;
    } refusals[] = {
        {"concentrate_star_up", "2", "star_id", "200023", "islands_concentrate_pre_star_not_max"},
        {"concentrate_star_up", "2", "star_id", "200021", "islands_concentrate_star_max"},
        {"concentrate_star_up", "2", "star_id", "200031", "islands_concentrate_stage_not_opened"},
        {"concentrate_star_up", "2", "star_id", "100011", "islands_concentrate_star_not_found"},
        {"concentrate_stage_up", "7", "stage_id", "101", "islands_concentrate_stage_locked"},
        {"concentrate_stage_up", "3", "stage_id", "302", "islands_concentrate_stage_locked"},
    };
    for (auto& c : refusals) {
        auto r = post(std::string("/game/islands/") + c.action, {{"hero_id", c.hero}, {c.field, c.value}});
        EXPECT_EQ(r.status, 406) << c.value;
        EXPECT_EQ(textAt(r.response(), "message"), c.code) << c.value;
    }
    // The middle one of three stars: 200021 is at its top and 200023 was refused because the star
    // before it is not, so 200022 is the one that can still rise.
    auto up = post("/game/islands/concentrate_star_up", {{"hero_id", "2"}, {"star_id", "200022"}});
    ASSERT_EQ(up.status, 200);
    EXPECT_EQ(walletOf(up, "isl_meteor_stone_1"), 8);
    // Stage 302 was refused for this hero in the table above; 301 comes first.
    auto open = post("/game/islands/concentrate_stage_up", {{"hero_id", "3"}, {"stage_id", "301"}});
    ASSERT_EQ(open.status, 200);
    EXPECT_EQ(intAt(open.response(), "opened_stage"), 301);
    EXPECT_EQ(walletOf(open, "isl_conc_crystal"), 25);
    // Hero 3 (one stage) and hero 2 (two) trade their ladders; hero 3 has the stars for the second stage.
    auto swap = post("/game/islands/concentrate_swap", {{"hero_id_a", "3"}, {"hero_id_b", "2"}});
    ASSERT_EQ(swap.status, 200) << textAt(swap.response(), "message");
    // The heroes trade how far they have come, not the stage ids: hero 3 goes from 301 to 302, and
    // hero 2 from 202 to 201.
    EXPECT_EQ(intAt(swap.at("hero_a"), "opened_stage"), 302);
    EXPECT_EQ(intAt(swap.at("hero_b"), "opened_stage"), 201);
    EXPECT_EQ(intAt(swap.at("collect_a"), "level"), 20) << "the cards go with the marks";
    // This test swaps once and the count reads 2, so one swap was already used before it.
    EXPECT_EQ(intAt(swap.response(), "concentrate_swap_used"), 2);

    auto cards = post("/game/islands/concentrate_collect_page", {{"type_id", "0"}});
    ASSERT_EQ(cards.response().at("collect_list").as_array().size(), 4u) << "hero 2 has the empty card now";
    auto claim = post("/game/islands/concentrate_collect", {{"hero_id", "3"}});
    ASSERT_EQ(claim.status, 200) << textAt(claim.response(), "message");
    EXPECT_FALSE(claim.at("collect_card").at("can_collect").as_bool());
    // The two refusals differ: a card just claimed gives cannot_collect, while hero 5's card gives
    // already_max.
    EXPECT_EQ(textAt(post("/game/islands/concentrate_collect", {{"hero_id", "3"}}).response(), "message"),
              "cannot_collect");
    EXPECT_EQ(textAt(post("/game/islands/concentrate_collect", {{"hero_id", "5"}}).response(), "message"),
              "already_max");
}

// A hero's attack counts the collection's bonus; the sign-in's must be the one the collection page gives, or the
// hero page reads a lower attack until that page is first asked for.
TEST_F(IslandsSandboxTest, TheSignInsCollectionBonusIsTheCollectionPagesOwn) {
    start("veteran");
    // This has to be asked for before the collection page. In the other order the page could have
    // set the bonus already, and a wrong one at sign-in would go unnoticed.
    auto main = post("/game/player/main");
    auto page = post("/game/islands/concentrate_collect_page", {{"type_id", "0"}});
    ASSERT_EQ(page.status, 200);
    auto& told = page.at("player_islands_concentrate_collect_atk");
    // Without this check two zero bonuses would agree and the comparison would prove nothing.
    EXPECT_NE(textAt(told, "total_atk_bonus"), "0.00000000") << "the veteran's cards give a bonus";
    // The bonus is compared as text, so both replies have to write it with the same digits and not
    // just with nearly the same value.
    EXPECT_EQ(textAt(main.at("player_islands_concentrate_collect_atk"), "total_atk_bonus"),
              textAt(told, "total_atk_bonus"));
    EXPECT_EQ(textAt(main.at("player_islands_concentrate_collect_atk"), "total_mult"), textAt(told, "total_mult"));
}

}  // namespace
}  // namespace islands_actions_test
}  // namespace sandbox_testing
