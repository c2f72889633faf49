// The rules every content's own shop shares: stock looks, refusal order and the buy-several bound.
#include <gtest/gtest.h>

#include "features/shop/screens/content/ContentShop.h"

namespace features {
namespace content_shop_test {
namespace {

using Check = ContentShop::Check;
using T = foundation::ResultItemTarget;

ContentShopGood good(int max, int bought, int64_t cost, int64_t objective = 0, int64_t progress = 0) {
    ContentShopGood g;
    g.rewardType = T::Mana;
    g.costType = T::BlackCash;
    g.maxBuyCount = max;
    g.buyCount = bought;
    g.cost = cost;
    g.objectiveValue = objective;
    g.progress = progress;
    return g;
}

TEST(ContentShopTest, StockShowsWhatIsLeftAndLockWinsOverSoldOut) {
    struct Case {
        ContentShopGood g;
        bool skin;
        std::string text;
        ContentShop::Look look;
    } cases[] = {
        {good(3, 2, 10), false, "1/3", ContentShop::OnSale},
        {good(3, 3, 10), false, "0/3", ContentShop::SoldOut},
        {good(3, 5, 10), false, "0/3", ContentShop::SoldOut},
        {good(3, 0, 10), true, "3/3", ContentShop::SoldOut},
        {good(1500, 0, 10), false, "1,500/1,500", ContentShop::OnSale},
        {good(3, 3, 10, 50, 49), false, "0/3", ContentShop::Locked},
        {good(3, 0, 10, 50, 50), false, "3/3", ContentShop::OnSale},
    };
    for (auto& c : cases) {
        EXPECT_EQ(ContentShop::StockText(c.g), c.text);
        EXPECT_EQ(ContentShop::StockLook(c.g, c.skin), c.look) << c.text;
    }
}

TEST(ContentShopTest, TheFirstRefusalInTheShopsOrderWins) {
    std::vector<Check> abyss{Check::Skin, Check::Count, Check::Resource};
    std::vector<Check> tower{Check::Skin, Check::Resource, Check::Count, Check::Objective};
    auto soldOutAndPoor = good(3, 3, 100);
    EXPECT_EQ(ContentShop::Refusal(soldOutAndPoor, false, false, abyss), "SERVER_lack_count");
    EXPECT_EQ(ContentShop::Refusal(soldOutAndPoor, false, false, tower), "SERVER_lack_resource");
    EXPECT_EQ(ContentShop::Refusal(soldOutAndPoor, true, false, tower), "SERVER_already_have_skin");
    EXPECT_EQ(ContentShop::Refusal(good(3, 0, 10, 50, 49), false, true, tower),
              "SERVER_event_shop_lack_objective_count_2");
    // A shop that does not check the requirement lets a locked good through.
    EXPECT_EQ(ContentShop::Refusal(good(3, 0, 10, 50, 49), false, true, abyss), "");
    EXPECT_EQ(ContentShop::Refusal(good(3, 2, 10), false, true, tower), "");
}

TEST(ContentShopTest, SeveralAreBoundedByWhatIsLeftTheBalanceAndTheCapNeverBelowOne) {
    EXPECT_EQ(ContentShop::MaxCount(good(5, 4, 10), BBNumber(1000)), 1);
    EXPECT_EQ(ContentShop::MaxCount(good(50, 0, 10), BBNumber(125)), 12);
    EXPECT_EQ(ContentShop::MaxCount(good(500, 0, 1), BBNumber(1e12)), 100);
    EXPECT_EQ(ContentShop::MaxCount(good(500, 0, 0), BBNumber(0)), 100);
    EXPECT_EQ(ContentShop::MaxCount(good(5, 0, 10), BBNumber(3)), 1);
}

}  // namespace
}  // namespace content_shop_test
}  // namespace features
