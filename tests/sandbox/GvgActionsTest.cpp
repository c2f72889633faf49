// The guild war's actions of the servers: a fight's ticket and the report only its start may send, the first
// clear paid once, sweeps of cleared floors, the shop's limit and the pass's claims one level at a time.
#include "SandboxFixture.h"

namespace sandbox_testing {
namespace gvg_actions_test {
namespace {

using sandbox::intAt;

// Posts guild war requests to the sandbox servers and checks the replies, the saved account and
// the mail. A fight takes two steps: start spends a ticket and its reply carries a battle_id in
// player_gvg, and end must return that id with the same floor. Both war and gvg read the saved
// account, so they show what was kept and not just what a reply said. The expected figures rest on
// the veteran's state, such as floor 3 cleared and two tickets in hand, and the requests of a test
// build on each other in order.
class GvgSandboxTest : public VeteranSandboxTest {
protected:
    // Returned by value, because the account it is taken from is a local that ends with the call.
    // Each call loads the account again, so a figure to compare across a request must be saved
    // beforehand.
    object war() {
        auto account = stored();
        return account.at("_sandbox").as_object().at("gvg").as_object();
    }
    int64_t gvg(const char* key) { return intAt(war().at("player_gvg").as_object(), key); }
    Reply start(int floor) { return post("/game/gvg/battle_start", {{"floor", std::to_string(floor)}}); }
    // The damage travels as text in exponent form, so a fight can report more than a 64-bit
    // integer holds.
    Reply end(int64_t id, int floor, int level, const char* damage = "2.500000E6") {
        return post("/game/gvg/battle_end", {{"battle_id", std::to_string(id)},
                                             {"battle_floor", std::to_string(floor)},
                                             {"level", std::to_string(level)},
                                             {"damage", damage}});
    }
};

// A floor keeps its best damage as the big number it is, beyond 64 bits too; a weaker fight leaves it.
TEST_F(GvgSandboxTest, AFloorKeepsItsBestDamageBeyond64Bits) {
    ASSERT_EQ(post("/game/gvg/page").status, 200);
    // The strong fight comes first and the weak one second, with 3e25 expected after both: 2.5e6
    // must not replace it. The two fights use up the veteran's two tickets.
    for (auto [damage, best] : {std::pair{"3.000000E+025", 3e25}, std::pair{"2.500000E+006", 3e25}}) {
        auto started = start(4);
        ASSERT_EQ(started.status, 200);
        auto ended = end(intAt(started.at("player_gvg"), "battle_id"), 4, 3, damage);
        ASSERT_EQ(ended.status, 200);
        auto kept = sandbox::Amount::parse(sandbox::textAt(ended.at("player_gvg_floor"), "damage"));
        ASSERT_TRUE(kept) << damage;
        // The ratio is compared with 1, because neighbouring doubles near 3e25 lie billions apart
        // and a small absolute tolerance would mean nothing there.
        EXPECT_NEAR(kept->value() / best, 1, 1e-6) << damage;
    }
}

TEST_F(GvgSandboxTest, AFightTakesATicketAndOnlyItsOwnReportEndsIt) {
    auto page = post("/game/gvg/page");
    ASSERT_EQ(page.status, 200);
    EXPECT_EQ(intAt(page.at("player_gvg"), "floor"), 3);
    EXPECT_EQ(page.response().at("player_gvg_shop").as_array().size(), 2u) << "the purchases come with the page";
    EXPECT_EQ(start(5).status, 406) << "two floors above the cleared one";
    auto started = start(4);
    ASSERT_EQ(started.status, 200);
    int64_t id = intAt(started.at("player_gvg"), "battle_id");
    // Two tickets less one: the refused start on floor 5 took none.
    EXPECT_EQ(gvg("ticket"), 1);
    // This report and the next are each wrong in one field only. Neither closes the fight, since
    // the right report with the same id is still accepted after them.
    EXPECT_EQ(end(id + 1, 4, 3).status, 406) << "another battle";
    EXPECT_EQ(end(id, 3, 3).status, 406) << "another floor";
    int64_t tokens = gvg("token");
    auto ended = end(id, 4, 3);
    ASSERT_EQ(ended.status, 200);
    EXPECT_EQ(intAt(ended.at("player_gvg"), "floor"), 4);
    EXPECT_TRUE(ended.at("player_gvg_floor").at("is_first_clear").as_bool());
    EXPECT_EQ(gvg("token"), tokens + 35) << "the floor's token reward";
    EXPECT_EQ(end(id, 4, 3).status, 406) << "a report ends its fight once";
    // The next fight of the floor pays its tokens, not the first clear again.
    auto again = start(4);
    ASSERT_EQ(again.status, 200);
    auto second = end(intAt(again.at("player_gvg"), "battle_id"), 4, 2);
    ASSERT_EQ(second.status, 200);
    for (auto& line : second.response().at("result").as_array())
        EXPECT_NE(line.as_object().at("target").as_string(), "Cash") << "the first clear is paid once";
    // The two accepted starts spent both tickets, so an open floor is refused too.
    EXPECT_EQ(start(4).status, 406) << "no tickets left";
}

// The war of a term runs 27 days and its last day is closed; the next term's tables (a new checksum) open the next
// war afresh, and the veteran's pass levels reached and left unclaimed come by mail, once.
TEST_F(GvgSandboxTest, AWarEndsItsTermClosesAndTheNextOpensAfreshWithTheUnclaimedPassMailed) {
    // Reads the tables anew on each call, because the window moves when the next term's tables
    // come in.
    auto windowOf = [&] {
        auto& c = servers->tables().get("gvg").at("gvg_model_set").as_object().at("const").as_object();
        return std::pair{intAt(c, "start_at"), intAt(c, "end_at")};
    };
    // A list without a gvg entry gives 0; if the entry were absent both times, the later check for
    // a changed checksum would fail.
    auto checksum = [&] {
        auto list = post("/game/model/list");
        for (auto& m : list.response().at("model").as_array())
            if (m.as_object().at("key").as_string() == "gvg") return intAt(m.as_object(), "checksum");
        return int64_t{0};
    };
    // Mails are counted by their English title, which is why the page is asked for in that
    // language.
    auto mails = [&] {
        int n = 0;
        auto page = post("/game/mail/page", {{"language", "en"}});
        for (auto& m : page.response().at("mail_view_list").as_array())
            n += m.as_object().at("title").as_string() == "Guild war pass reward";
        return n;
    };
    // These locals hide the fixture's start and end methods for the rest of the test.
    auto [start, end] = windowOf();
    EXPECT_LT(start, servers->now());
    EXPECT_EQ(end - start, 27 * 86400);
    ASSERT_EQ(post("/game/gvg/page").status, 200);
    int64_t before = checksum();
    // The veteran's 250 tokens reach two levels of the free track, one claimed.
    servers->moveClock(end - servers->now() + 3600);
    auto closed = post("/game/gvg/page");
    EXPECT_EQ(closed.status, 406) << "the term's last day";
    EXPECT_EQ(checksum(), before) << "the same term";
    // The clock stood one hour past the 27 days; one day more makes 28 days and an hour, the first
    // hour of the next term.
    servers->moveClock(86400);
    EXPECT_NE(checksum(), before) << "the next term's tables";
    auto [nextStart, nextEnd] = windowOf();
    EXPECT_EQ(nextStart, start + 28 * 86400);
    EXPECT_EQ(nextEnd, end + 28 * 86400);
    auto page = post("/game/gvg/page");
    ASSERT_EQ(page.status, 200);
    EXPECT_EQ(intAt(page.at("player_gvg"), "floor"), 0) << "the next war from its first floor";
    EXPECT_EQ(intAt(page.at("player_gvg"), "accumulate_token"), 0);
    EXPECT_EQ(intAt(page.at("player_gvg_pass"), "base_level"), 0);
    EXPECT_TRUE(page.response().at("player_gvg_shop").as_array().empty());
    // Two token figures part ways here: accumulate_token, which is counted per war, returns to 0,
    // while the balance to spend is carried over.
    EXPECT_EQ(intAt(page.at("player_gvg"), "token"), 300) << "the tokens stay";
    EXPECT_EQ(mails(), 1) << "the second level of the free track";
    ASSERT_EQ(post("/game/gvg/page").status, 200);
    EXPECT_EQ(mails(), 1) << "paid once";
}

TEST_F(GvgSandboxTest, SweepsTicketsAndTheShopKeepTheirLimits) {
    EXPECT_EQ(post("/game/gvg/sweep", {{"floor", "4"}, {"count", "1"}}).status, 406) << "not cleared";
    EXPECT_EQ(post("/game/gvg/sweep", {{"floor", "3"}, {"count", "3"}}).status, 406) << "two tickets";
    ASSERT_EQ(post("/game/gvg/sweep", {{"floor", "3"}, {"count", "2"}}).status, 200);
    EXPECT_EQ(gvg("ticket"), 0);
    // Four is refused whole and not cut down to three, so the next request can still buy the full
    // three.
    EXPECT_EQ(post("/game/gvg/buy_ticket", {{"count", "4"}}).status, 406) << "three a day";
    ASSERT_EQ(post("/game/gvg/buy_ticket", {{"count", "3"}}).status, 200);
    EXPECT_EQ(gvg("ticket"), 3);
    EXPECT_EQ(gvg("ticket_buy"), 3);
    int64_t tokens = gvg("token");
    EXPECT_EQ(post("/game/gvg/buy_shop", {{"shop_id", "2"}, {"pick_id", "0"}, {"count", "1"}}).status, 406)
        << "sold out";
    // A pick_id of 0 makes no choice: it is refused for this item but accepted for item 3 below.
    EXPECT_EQ(post("/game/gvg/buy_shop", {{"shop_id", "1"}, {"pick_id", "0"}, {"count", "1"}}).status, 406)
        << "a pick box needs its choice";
    auto bought = post("/game/gvg/buy_shop", {{"shop_id", "3"}, {"pick_id", "0"}, {"count", "3"}});
    ASSERT_EQ(bought.status, 200);
    // Three bought now make five, so the veteran had already bought two. That reaches the limit,
    // and even one more is refused below.
    EXPECT_EQ(intAt(bought.at("player_gvg_shop"), "buy_count"), 5);
    // Three at 30 tokens each. The balance was read before the two refusals, so this also shows
    // that they cost nothing.
    EXPECT_EQ(gvg("token"), tokens - 90);
    EXPECT_EQ(post("/game/gvg/buy_shop", {{"shop_id", "3"}, {"pick_id", "0"}, {"count", "1"}}).status, 406);
}

TEST_F(GvgSandboxTest, ThePassIsClaimedOneReachedLevelAtATime) {
    EXPECT_EQ(post("/game/gvg/base_clear", {{"level", "3"}}).status, 406) << "level 2 comes first";
    EXPECT_EQ(post("/game/gvg/gold_clear", {{"level", "1"}}).status, 406) << "no gold track";
    auto claimed = post("/game/gvg/base_clear", {{"level", "2"}});
    ASSERT_EQ(claimed.status, 200);
    EXPECT_EQ(intAt(claimed.at("player_gvg_pass"), "base_level"), 2);
    // Level 3 is now next in order, so this refusal comes from the tokens and not from a skipped
    // level.
    EXPECT_EQ(post("/game/gvg/base_clear", {{"level", "3"}}).status, 406) << "250 tokens reach level 2";
    EXPECT_EQ(post("/game/gvg/all_clear").status, 406) << "nothing left to claim";
}

}  // namespace
}  // namespace gvg_actions_test
}  // namespace sandbox_testing
