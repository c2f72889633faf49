// The in-app shop sells what the pages that buy from it ask for: a pass page finds its gold track by the pass it
// shows, so a pass without one has a buy button that does nothing.
#include "SandboxFixture.h"
#include "shop/ShopRules.h"

namespace sandbox_testing {
namespace shop_catalogue_test {
namespace {

using sandbox::intAt;
using sandbox::textAt;

TEST_F(SandboxTest, EveryPassSellsItsGoldTrack) {
    open();
    auto catalogue = sandbox::inAppCatalogue(kBeforeDayChange);
    auto& products = catalogue.at("shop_in_app_product_model").as_array();
    auto& entries = catalogue.at("shop_in_app_model").as_array();
    auto sold = [&](const char* rewardType, int64_t passId) {
        for (auto& p : products) {
            auto& product = p.as_object();
            if (textAt(product, "product_type") != "Pass" || textAt(product, "reward_type") != rewardType ||
                intAt(product, "reward_id") != passId)
                continue;
            for (auto& e : entries)
                if (intAt(e.as_object(), "product_id") == intAt(product, "id")) return true;
        }
        return false;
    };
    int passes = 0;
    for (auto& [setKey, lists] : servers->tables().get("pass")) {
        if (!lists.is_object()) continue;
        for (auto [list, type] : {std::pair{"model_season", "PassSeason"}, std::pair{"model_contents", "PassContents"}})
            if (lists.as_object().contains(list))
                for (auto& row : lists.as_object().at(list).as_array()) {
                    ++passes;
                    auto id = intAt(row.as_object(), "id");
                    EXPECT_TRUE(sold(type, id)) << list << " " << id << " has no gold track for sale";
                }
    }
    EXPECT_GE(passes, 6);
}

// A store entry's allowance comes back at the change of its period (the game day, the Monday), and not before: the
// fixture starts ten seconds before the change of a Thursday.
TEST_F(SandboxTest, AStoreEntrysAllowanceComesBackAtItsPeriodsChange) {
    open();
    signIn();
    constexpr int64_t kDay = 86400;
    struct Case {
        const char* code;
        int limit;
        int64_t boughtAt, stillUsedAt, renewedAt;  // seconds from the start
    } cases[] = {
        {"corvane.gift_pack_small", 3, 0, 9, 10},                         // daily
        {"corvane.gift_pack_large", 1, 10, 4 * kDay + 9, 4 * kDay + 10},  // weekly
    };
    int64_t at = 0;
    auto buyAt = [&](const Case& c, int64_t when) {
        servers->moveClock(when - at);
        at = when;
        return post("/game/in_app/buy_in_app/ambrisk/purchase_token", {{"code", c.code}}).status;
    };
    for (auto& c : cases) {
        for (int i = 0; i < c.limit; ++i) ASSERT_EQ(buyAt(c, c.boughtAt), 200) << c.code << " " << i;
        EXPECT_EQ(buyAt(c, c.boughtAt), 406) << c.code;
        EXPECT_EQ(buyAt(c, c.stillUsedAt), 406) << c.code << " before the change";
        EXPECT_EQ(buyAt(c, c.renewedAt), 200) << c.code << " after the change";
    }
    // A pack sold without limit pays its first purchase twice, once for good: no day's change renews that. What a
    // pack pays comes by mail.
    auto cashPaid = [&] {
        post("/game/mail/receive_all", {{"language", "en"}});
        EXPECT_EQ(post("/game/in_app/buy_in_app/ambrisk/purchase_token", {{"code", "corvane.cash_60"}}).status, 200);
        auto reply = post("/game/mail/receive_all", {{"language", "en"}});
        int64_t paid = 0;
        if (auto* lines = reply.response().if_contains("result"))
            for (auto& line : lines->as_array())
                if (textAt(line.as_object(), "target") == "Cash") paid += intAt(line.as_object(), "amount");
        return paid;
    };
    EXPECT_EQ(cashPaid(), 120);
    servers->moveClock(kDay);
    EXPECT_EQ(cashPaid(), 60);
}

// The renewals of every period fall at a game day's change: the next one, the next Monday's, the first of the next
// month's; the limited forms renew as their periods do, and the other kinds never.
// The free diamonds and a diamond pouch go to the mailbox, as their reward list tells the player: the purse moves
// only once the mail is received, and by what the list showed.
TEST_F(SandboxTest, TheFreeDiamondsAndABoughtPouchComeByMail) {
    open();
    signIn();
    auto cash = [this] { return intAt(stored().at("player_cash").as_object(), "cash1"); };
    struct Case {
        const char* path;
        sandbox::Pairs fields;
        int64_t paid;
    };
    const Case cases[] = {{"/game/in_app/buy_free_inapp", {{"id", "104"}, {"is_adv", "false"}}, 20},
                          {"/game/in_app/buy_in_app/ambrisk/purchase_token", {{"code", "corvane.cash_60"}}, 120}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.path);
        post("/game/mail/receive_all", {{"language", "en"}});
        int64_t before = cash();
        auto bought = post(c.path, c.fields);
        ASSERT_EQ(bought.status, 200) << bought.http.body;
        EXPECT_EQ(cash(), before) << "paid into the purse, not the mailbox";
        EXPECT_TRUE(bought.response().at("mail_is_exist").as_bool());
        ASSERT_EQ(post("/game/mail/receive_all", {{"language", "en"}}).status, 200);
        EXPECT_EQ(cash(), before + c.paid);
    }
}

TEST(ShopRenewal, EachPeriodRenewsAtItsOwnDayChange) {
    constexpr int64_t kDay = 86400, kChange = kBeforeDayChange + 10;  // Thursday the first of a month, 06:00
    struct Case {
        const char* refresh;
        int64_t now, next;
    } cases[] = {
        {"Daily", kBeforeDayChange, kChange},
        {"LimitedDaily", kChange, kChange + kDay},
        {"Weekly", kBeforeDayChange, kChange + 4 * kDay},
        {"LimitedWeekly", kChange + 4 * kDay, kChange + 11 * kDay},
        {"Monthly", kBeforeDayChange, kChange},
        {"LimitedMonthly", kChange, kChange + 31 * kDay},
        {"Always", kChange, 0},
        {"Limited", kChange, 0},
    };
    for (auto& c : cases) {
        EXPECT_EQ(sandbox::nextRenewalAt(c.refresh, c.now), c.next) << c.refresh;
        if (c.next == 0)
            EXPECT_EQ(sandbox::renewalPeriodOf(c.refresh, c.now), -1) << c.refresh;
        else
            EXPECT_NE(sandbox::renewalPeriodOf(c.refresh, c.next - 1), sandbox::renewalPeriodOf(c.refresh, c.next))
                << c.refresh;
    }
}

}  // namespace
}  // namespace shop_catalogue_test
}  // namespace sandbox_testing
