// The gift shop's data and requests: tables and their fallbacks, threshold states, the exchange's updates and
// flags, the price shown before a purchase, and how replies (also broken ones) reach the data and the callbacks.
#include <gtest/gtest.h>

#include <algorithm>
#include <map>

#include "engine/core/Clock.h"
#include "engine/layout/Layouts.h"
#include "engine/layout/RectTransform.h"
#include "engine/net/InProcessHttpClient.h"
#include "engine/render/Canvas.h"
#include "engine/render/Sprite.h"
#include "features/events/campaigns/CampaignsInstall.h"
#include "features/events/campaigns/data/GiftShopDataSet.h"
#include "features/events/campaigns/logic/GiftShopLogic.h"
#include "features/events/campaigns/screens/PageGiftShop.h"
#include "features/events/campaigns/screens/PopupGiftShopTokenShop.h"
#include "features/home/HomeInstall.h"
#include "features/player/data/PlayerDataSet.h"
#include "features/rewards/RewardsInstall.h"
#include "features/shop/ShopInstall.h"
#include "features/shop/data/InAppDataSet.h"
#include "foundation/core/MM.h"
#include "foundation/core/TimeControl.h"
#include "foundation/session/LoadingManager.h"
#include "support/GameServerFixture.h"

namespace gift_shop_test {

using namespace features;
using engine::Json;
using foundation::TimeControl;
using State = GiftAchieveState;

namespace {

// The tables below spell out their windows around this second as plain numbers, so the two have to
// be changed together. Content 3 ends at exactly this value.
constexpr int64_t kNow = 1'800'000'000;

// Products and thresholds stand in reverse order, so a list that comes back with the lowest first
// has been sorted. Content 1 has only the older cycle keys while content 2 has both. One content
// has a visible exchange good, the other only a hidden one.
const char* kTables = R"({"gift_shop_model_set":{
  "gift_contents":[
    {"id":1,"name":"Spring","start_at":1799990000,"end_at":1800100000,"is_cycle":1,"cycle_interval":7,"order":2,
     "is_achieve_cycle":1},
    {"id":2,"name":"Festival","start_at":1799990000,"end_at":1800100000,"is_gift_cycle":0,"is_cycle":1,"order":1,
     "unlock_level_value":30},
    {"id":3,"name":"Ended","start_at":1799990000,"end_at":1800000000,"order":3}],
  "gift_shop":[{"id":1,"idx":2,"shop_product_id":602,"giftpoints_value":2000,"price":1999},
               {"id":1,"idx":1,"shop_product_id":601,"giftpoints_value":50,"price":0}],
  "gift_achieve_reward":[{"id":1,"slot_id":2,"achieve_count":1000,"reward_type":"Cash","reward_id":0,"reward_value":5},
                         {"id":1,"slot_id":1,"achieve_count":500,"reward_type":"NoSuchTarget","reward_value":1}],
  "gift_exchange":[{"short_gift_id":1,"shop_id":1,"is_hide":0,"max_buy_count":5},
                   {"short_gift_id":2,"shop_id":1,"is_hide":1,"max_buy_count":5}]}})";

// Runs the shop against an in-process server. A test scripts answers by action name, lets frames
// pass, and then looks at the recorded requests or at GiftShopDataSet.
class GiftShopTest : public testing_support::GameServerTest {
protected:
    // The base sets itself up first and the manual clock is installed after it. The player starts
    // at level 20, below the 30 that content 2 asks for, so that content stays closed until a test
    // raises the level.
    void SetUp() override {
        GameServerTest::SetUp();
        clock = std::make_shared<engine::ManualClock>(kNow * 1000, 8 * 60);
        engine::Clock::install(clock);
        TimeControl::reset();
        TimeControl::setServerTimezone(8);
        TimeControl::setServerTime(kNow);
        GiftShopDataSet::clear();
        GiftShopDataSet::InitModel(Json::parse(kTables));
        PlayerDataSet::setPlayer(Json::parse(R"({"player":{"id":7,"level":20}})"));
    }
    // Undoes SetUp in reverse: shop data, server time and clock go before the base is taken down.
    void TearDown() override {
        GiftShopDataSet::clear();
        TimeControl::reset();
        engine::Clock::install(nullptr);
        GameServerTest::TearDown();
    }
    // Records the request, then answers from the scripted replies. An action nobody scripted gets
    // an empty response object, so a test need only script the replies it cares about.
    engine::InProcessHttpClient::Reply serve(const std::string& action, const engine::HttpRequest& request) override {
        sent.push_back(action);
        // Emptied for every request, so the map holds the fields of the latest one alone.
        // Otherwise a field sent earlier could hide that the current request left it out.
        fields = {};
        for (auto& [k, v] : request.fields) fields[k] = v;
        engine::InProcessHttpClient::Reply reply;
        auto it = replies.find(action);
        reply.body = it != replies.end() ? it->second : R"({"response":{}})";
        if (auto d = delays.find(action); d != delays.end()) reply.delaySeconds = d->second;
        return reply;
    }
    // Writes the player's standing for a content directly, without a request. All three values are
    // sent each time, so leaving out the tokens writes 0 rather than keeping the former amount.
    void standing(int content, int points, int slot, int tokens = 0) {
        GiftShopDataSet::SetPlayerGiftShop(
            content, Json::parse(R"({"points":)" + std::to_string(points) + R"(,"achieve_slot":)" +
                                 std::to_string(slot) + R"(,"gift_token":)" + std::to_string(tokens) + "}"));
    }
    std::shared_ptr<engine::ManualClock> clock;
    // Every action in the order it was requested, kept for the whole test; the screen tests count
    // in it.
    std::vector<std::string> sent;
    std::map<std::string, std::string> fields;
    // Response bodies by action, set by a test before the request they are meant for.
    std::map<std::string, std::string> replies;
    // Seconds to hold a reply back, by action. An action without an entry keeps the reply's own
    // default.
    std::map<std::string, double> delays;
};

TEST_F(GiftShopTest, TablesLoadWithTheirFallbacksAndTheOpenContentsAreStrictlyInsideTheirWindow) {
    auto spring = GiftShopDataSet::GetContentsModel(1);
    ASSERT_TRUE(spring);
    EXPECT_EQ(spring->is_gift_cycle, 1) << "a row without the gift-cycle key takes the older one";
    EXPECT_EQ(spring->gift_cycle_interval, 7);
    EXPECT_EQ(GiftShopDataSet::GetContentsModel(2)->is_gift_cycle, 0) << "the gift-cycle key wins when both come";
    // A reward kind that cannot be read becomes None and the row stays in the table.
    EXPECT_EQ(GiftShopDataSet::GetAchieveRewardModel(1, 1)->rewardType, foundation::ResultItemTarget::None);
    auto products = GiftShopDataSet::GetShopProductModelList(1);
    ASSERT_EQ(products.size(), 2u);
    // The table lists idx 2 first, so the products are sorted by idx. The first one costs 0, which
    // is what makes it a free package.
    EXPECT_EQ(products[0]->idx, 1);
    EXPECT_TRUE(products[0]->IsFreePackage());

    // Content 2 needs level 30 and content 3 has ended: only the spring content is open.
    auto open = GiftShopDataSet::GetOpenContentsModelList();
    ASSERT_EQ(open.size(), 1u);
    EXPECT_EQ(open[0]->id, 1);
    // Level 30 is exactly what content 2 asks for, so the bound itself is enough. Content 3 stays
    // out, as its end equals now.
    PlayerDataSet::setPlayer(Json::parse(R"({"player":{"id":7,"level":30}})"));
    EXPECT_EQ(GiftShopDataSet::GetOpenContentsModelList().size(), 2u);
    TimeControl::setServerTime(1'800'100'000);  // the end itself is outside
    EXPECT_TRUE(GiftShopDataSet::GetOpenContentsModelList().empty());
}

TEST_F(GiftShopTest, TabsStandHighestOrderFirstAndContentsOfOneOrderKeepTheTablesOrder) {
    // Loads over the fixture's tables and replaces them, so contents 1 and 2 do not turn up among
    // the tabs.
    GiftShopDataSet::InitModel(Json::parse(R"({"gift_shop_model_set":{"gift_contents":[
        {"id":5,"start_at":1799990000,"end_at":1800100000,"order":1},
        {"id":6,"start_at":1799990000,"end_at":1800100000,"order":2},
        {"id":7,"start_at":1799990000,"end_at":1800100000,"order":1}]}})"));
    std::vector<int> ids;
    for (auto& content : PageGiftShop::TabContents()) ids.push_back(content->id);
    // Order 2 puts content 6 in front. Contents 5 and 7 tie at order 1 and must stay as the table
    // has them, which an unstable sort would not guarantee.
    EXPECT_EQ(ids, (std::vector<int>{6, 5, 7}));
}

TEST_F(GiftShopTest, ThresholdStatesFollowTheClaimedSlotThenThePoints) {
    // The claimed slot is compared first: slot 0 with 0 claimed is already cleared although 100
    // points are missing. After that the points decide, and reaching the threshold exactly is
    // enough, as 0 of 0 can be cleared.
    struct Case {
        int points, claimed, slot, count;
        State state;
    } cases[] = {
        {0, 0, 1, 100, State::Locked},     {0, 0, 1, 0, State::CanClear},    {0, 0, 0, 100, State::Cleared},
        {600, 0, 1, 500, State::CanClear}, {600, 1, 1, 500, State::Cleared}, {600, 1, 2, 1000, State::Locked},
    };
    for (auto& c : cases) {
        GiftShopDataSet::clear();
        GiftShopDataSet::InitModel(Json::parse(kTables));
        // The cases with zeros leave the player without any standing, which must read the same as
        // 0 points and nothing claimed.
        if (c.points || c.claimed) standing(1, c.points, c.claimed);
        EXPECT_EQ(GiftShopDataSet::GetAchieveRewardState(1, c.slot, c.count), c.state)
            << c.points << " points, " << c.claimed << " claimed, slot " << c.slot;
    }
    // The bar stops at the last threshold unless the thresholds repeat.
    EXPECT_EQ(GiftShopDataSet::GetAchieveSliderPoints(1, 1500, 1000), 1500);
    // Content 1 has its achieve cycle switched on and shows all 1500 points. Content 2 does not
    // set it, so its bar is held at the last threshold, 1000.
    EXPECT_EQ(GiftShopDataSet::GetAchieveSliderPoints(2, 1500, 1000), 1000);
}

TEST_F(GiftShopTest, APageWithoutListsFallsBackToTheTablesAndItsStatesFollowAClaim) {
    // The reply has a standing but no lists. The product list of the page is then empty, while the
    // threshold list shown by the screen falls back to the two table rows.
    GiftShopDataSet::ApplyPage(1, Json::parse(R"({"player_gift_shop":{"points":700,"achieve_slot":0}})"));
    EXPECT_TRUE(GiftShopDataSet::GetPageShopProductList(1).empty());
    EXPECT_EQ(GiftShopDataSet::GetAchieveRewardListForUI(1).size(), 2u);

    // The reply has its products out of order and one threshold where the table has two. From here
    // on the page's rows are used in place of the table's.
    GiftShopDataSet::ApplyPage(1, Json::parse(R"({"gift_content":{"id":1,"is_achieve_cycle":0,"period_end_at":5},
        "gift_shop_list":[{"idx":3,"shop_product_id":603,"price":600},{"idx":1,"shop_product_id":601,"price":0,
                           "inapp_user":{"shop_inapp_id":601,"buy_count":1}}],
        "gift_achieve_reward_list":[{"slot_id":1,"achieve_count":500,"state":"CanClear"}]})"));
    auto page = GiftShopDataSet::GetPageShopProductList(1);
    ASSERT_EQ(page.size(), 2u);
    EXPECT_EQ(page[0]->idx, 1);
    EXPECT_EQ(page[0]->id, 1) << "page rows belong to the requested content";
    ASSERT_TRUE(page[0]->inapp_user);
    auto counters = InAppDataSet::GetInappUser(601);
    ASSERT_TRUE(counters) << "the store's counters follow the page";
    EXPECT_EQ(counters->buy_count, 1);
    // The page's buy counters were written to InAppDataSet, which this fixture's own TearDown does
    // not clear, so they are dropped once checked.
    InAppDataSet::clear();
    EXPECT_FALSE(GiftShopDataSet::IsAchieveCycle(1)) << "the page's content row wins over the table's";
    auto ui = GiftShopDataSet::GetAchieveRewardListForUI(1);
    ASSERT_EQ(ui.size(), 1u);
    // Moves the standing alone. The row handed out earlier still says CanClear until the states
    // are worked out again by the sync below.
    standing(1, 700, 1);
    GiftShopDataSet::SyncPageAchieveStates(1);
    // The list was fetched before the claim, so the sync has to change the shared rows in place.
    // Slot 1 is now the claimed slot, which turns the row from CanClear to Cleared.
    EXPECT_EQ(ui[0]->state, State::Cleared);
}

TEST_F(GiftShopTest, ExchangeUpdatesTouchOnlyTheirRowAndHiddenGoodsMeanNoExchange) {
    GiftShopDataSet::ApplyExchangePage(1, Json::parse(R"({"player_gift_shop":{"gift_token":300},
        "player_gift_exchange":[{"shop_id":2,"buy_count":1},{"shop_id":1,"buy_count":4,"refresh_at":9}]})"));
    EXPECT_EQ(GiftShopDataSet::GetGiftToken(1), 300);
    // Held across the updates that follow: they must write into these same row objects for the
    // later checks to see them.
    auto rows = GiftShopDataSet::GetExchangePageList(1);
    ASSERT_EQ(rows.size(), 2u);
    EXPECT_EQ(rows[0]->shop_id, 1);
    // A single object is taken as well as an array. No row has shop id 9, so both known rows keep
    // their counts of 4 and 1.
    GiftShopDataSet::ApplyExchangePage(1, Json::parse(R"({"player_gift_exchange":{"shop_id":9,"buy_count":3}})"));
    EXPECT_EQ(rows[0]->buy_count, 4);
    EXPECT_EQ(rows[1]->buy_count, 1);
    // Only the id is given, so the count goes from 4 to 0 and the refresh time from 9 to 0. A
    // missing field is not read as unchanged.
    GiftShopDataSet::ApplyExchangePage(1, Json::parse(R"({"player_gift_exchange":{"shop_id":1}})"));
    EXPECT_EQ(rows[0]->buy_count, 0) << "an update without a count resets it";
    EXPECT_EQ(rows[0]->refresh_at, 0);

    EXPECT_TRUE(GiftShopDataSet::HasGiftExchange(1)) << "without an entry row the table decides";
    EXPECT_FALSE(GiftShopDataSet::HasGiftExchange(2)) << "every good of content 2 is hidden";
    // The entry says no exchange for content 1, whose table has one, and an exchange for content
    // 2, whose goods are all hidden. The free package list is a text instead of an array.
    GiftShopDataSet::ApplyEntry(Json::parse(R"({"gift_shop_icon_visible":true,"gift_shop_entry_list":[
        {"content_id":1,"has_gift_exchange":false,"can_clear_achieve_list":[1],"can_claim_free_package_list":"x"},
        {"content_id":2,"has_gift_exchange":true}]})"));
    // The entry's no overrules the visible good of content 1. Its yes for content 2 does not
    // overrule the table, so an exchange needs both sides to agree.
    EXPECT_FALSE(GiftShopDataSet::HasGiftExchange(1));
    EXPECT_FALSE(GiftShopDataSet::HasGiftExchange(2));
    EXPECT_TRUE(GiftShopDataSet::HasTabAchieveClear(1));
    // A list that is not an array counts as empty and does not make the load fail.
    EXPECT_FALSE(GiftShopDataSet::HasTabFreePackageClear(1));
    EXPECT_TRUE(GiftShopDataSet::HasEntryData());
    // Not worked out from the tabs: it stays false although tab 1 has a threshold to clear.
    EXPECT_FALSE(GiftShopDataSet::HasGiftShopClear());
}

TEST(GiftShopPriceTest, APriceShowsItsCentsUnlessItIsWhole) {
    // The price is in hundredths: 1999 is 19.99, never a truncated 19.
    struct Case {
        // The price as the tables hold it, a whole number of hundredths.
        int hundredths;
        const char* text;
    } cases[] = {{1999, "19.99"}, {2000, "20"}, {600, "6"}, {5, "0.05"}, {100005, "1,000.05"}, {0, "0"}};
    // The cents keep two digits, so 5 reads 0.05. They are dropped when they are zero, so 2000
    // reads 20. Thousands are grouped: 100005 is 1,000.05.
    for (auto& c : cases) EXPECT_EQ(SlotGiftShopReward::PriceText(c.hundredths), c.text) << c.hundredths;
}

TEST_F(GiftShopTest, RequestsSendTheirFieldsAndRepliesReachTheDataAndTheCallbacks) {
    // Content, good and number of units; a null callback is allowed. The frames after each call
    // give the request and its reply time to run before the fields are read.
    GiftShopLogic::ExchangeBuy(1, 4, 1, nullptr);
    frames(10);
    // Asked with count rather than with the index operator, which would insert the missing key
    // into the map.
    EXPECT_EQ(fields.count("count"), 0u) << "one unit sends no count";
    EXPECT_EQ(fields["shop_id"], "4");
    GiftShopLogic::ExchangeBuy(1, 4, 3, nullptr);
    frames(10);
    EXPECT_EQ(fields["count"], "3");

    // A claim whose rewards list is empty still moves the standing and answers.
    replies["gift_shop/achieve_all_clear"] = R"({"response":{"player_gift_shop":{"points":900,"achieve_slot":2}}})";
    int claimed = 0;
    // The reply has a standing and no rewards list. The callback must still run exactly once and
    // the claimed slot must move to 2.
    GiftShopLogic::AchieveAllClear(1, [&] { ++claimed; });
    frames(10);
    EXPECT_EQ(claimed, 1);
    EXPECT_EQ(GiftShopDataSet::GetPlayerGiftShop(1)->achieve_slot, 2);

    // A reply the data cannot take is logged; the overlay still goes and the page still hears back.
    expectErrors();
    // The idx cannot be read as a number, so applying the page fails halfway through handling the
    // reply. The callback and the end of the overlay must not depend on that step succeeding.
    replies["gift_shop/page"] = R"({"response":{"gift_shop_list":[{"idx":"not a number"}]}})";
    int paged = 0;
    GiftShopLogic::Page(1, [&] { ++paged; });
    frames(10);
    EXPECT_EQ(paged, 1);
    EXPECT_FALSE(foundation::LoadingManager::GetNowLoading(foundation::LoadingType::Server));

    // The entry goes without the overlay.
    GiftShopLogic::Entry(nullptr);
    // Checked before any frame has passed, while the entry request cannot have been answered yet.
    // An overlay raised by it would still be up here.
    EXPECT_FALSE(foundation::LoadingManager::GetNowLoading(foundation::LoadingType::Server));
}

TEST(GiftShopMailListTest, ThresholdRewardsAreReadAsTextAndMerged) {
    // Amounts come as text or as a number, and lines with the same target and id are added up: 100
    // + 50 = 150 Cash. The ticket has another target and keeps its own line.
    auto lines = GiftShopLogic::BuildRewardMailList(Json::parse(R"({"reward_mail_list":[
        {"reward_target":"Cash","reward_id":0,"reward_amount":"100"},
        {"reward_target":"Cash","reward_id":0,"reward_amount":50},
        {"reward_target":"GachaTicket","reward_id":0,"reward_amount":"2"}]})"));
    ASSERT_EQ(lines.size(), 2u);
    EXPECT_EQ(lines[0]->amount, 150);
    EXPECT_TRUE(GiftShopLogic::BuildRewardMailList(Json::parse("{}")).empty());
}

// The screens built from their layouts.
class GiftShopScreensTest : public GiftShopTest {
protected:
    // The base comes first, then the installs of the features the shop screens are built with, and
    // last the canvas root under which the layouts are opened.
    void SetUp() override {
        GiftShopTest::SetUp();
        installKit();
        home::install();
        installRewards();
        installShop();
        installCampaigns();
        // Any sprite name gives an empty sprite, so the layouts can be built without art files.
        engine::Sprites::setResolver([](std::string_view) { return std::make_shared<const engine::Sprite>(); });
        ui = engine::GameObject::create("UI");
        ui->addComponent<engine::RectTransform>().stretch();
        ui->addComponent<engine::Canvas>();
    }
    // The screens are released first, with a frame to let them go, while the resolver, the data
    // and the clock are still there.
    void TearDown() override {
        ui.reset();
        frames(1);
        engine::Sprites::setResolver(nullptr);
        GiftShopTest::TearDown();
    }
    // Builds a screen under the root and calls onCreate by hand. Activation is left to the test. A
    // failed layout is reported here but still returns null, so callers assert on the result
    // before using it.
    template <class T>
    T* open(const char* layout) {
        auto* screen = engine::Layouts::open<T>(layout, ui.get());
        EXPECT_NE(screen, nullptr) << layout;
        if (screen) screen->onCreate();
        return screen;
    }
    // Counts over the whole test, so a test that has already opened a page compares with a number
    // taken beforehand.
    int count(const std::string& action) { return static_cast<int>(std::count(sent.begin(), sent.end(), action)); }
    std::shared_ptr<engine::GameObject> ui;
};

TEST_F(GiftShopScreensTest, AShopWithNothingOpenClosesAtOnceYetAsksForTheEntryLikeEveryOpening) {
    TimeControl::setServerTime(1'800'200'000);  // every content's window has passed
    ASSERT_TRUE(GiftShopDataSet::GetOpenContentsModelList().empty());
    auto* page = open<PageGiftShop>("GiftShop/Page-GiftShop");
    ASSERT_TRUE(page);
    page->onActivate(nullptr);
    frames(5);
    // With no content open there is none to select, so the id stays 0 and no page is requested,
    // while the entry request still goes out once.
    EXPECT_EQ(page->currentContentsId(), 0);
    EXPECT_EQ(count("gift_shop/entry"), 1);
    EXPECT_EQ(count("gift_shop/page"), 0);
    page->onDeactivate();
}

// Kept outside the fixture because the message is subscribed with a plain function, which has no
// test object to count in. The same function address is used again to unsubscribe.
int giftShopRefreshes = 0;
void countGiftShopRefresh() { ++giftShopRefreshes; }

// A claim's refresh rebuilds the points bar and asks for the entry whether or not the page still shows, and the
// entry's reply marks the tabs and tells the shop's listeners; a claim whose reply comes after the page is gone
// reaches nothing, as the bar it would rebuild no longer exists.
TEST_F(GiftShopScreensTest, AClaimsRefreshRunsAfterThePageClosedAndNotAfterItIsGone) {
    expectErrors();  // the test draws no art
    auto* page = open<PageGiftShop>("GiftShop/Page-GiftShop");
    ASSERT_TRUE(page);
    page->onActivate(nullptr);
    frames(5);
    ASSERT_EQ(page->currentContentsId(), 1);
    // Closes the page without destroying it, so its bar can still be rebuilt.
    page->onDeactivate();
    frames(5);
    standing(1, 1500, 0);
    // Opening the page has already asked for the entry, so the refresh is measured against this
    // count.
    int entries = count("gift_shop/entry");
    giftShopRefreshes = 0;
    foundation::MM::sub(foundation::MMKey::GiftShopRefresh, &countGiftShopRefresh);
    page->RefreshAchieveReward();
    frames(5);
    foundation::MM::unsub(foundation::MMKey::GiftShopRefresh, &countGiftShopRefresh);
    // Content 1 repeats its thresholds, so the points run past the last one, 1000, and are not cut
    // off.
    EXPECT_EQ(page->tSlotGiftShopAchieveReward->Text_achieveExp->text(), "1500/1000");
    EXPECT_EQ(count("gift_shop/entry"), entries + 1);
    EXPECT_EQ(giftShopRefreshes, 1) << "the entry's reply is told";

    // Holds the claim's reply back for half a second, long enough for the page to be destroyed
    // between request and reply.
    delays["gift_shop/achieve_all_clear"] = 0.5;
    page->tSlotGiftShopAchieveReward->OnClickAchieveAllClear(1);
    // Taken before the destroy, since the page pointer must not be used afterwards. The handle can
    // still be asked and then yields nothing.
    auto bar = page->tSlotGiftShopAchieveReward->handle<SlotGiftShopAchieveReward>();
    ui->destroy();
    frames(1);
    ASSERT_FALSE(bar.tryGet()) << "the page is gone before the reply";
    // Enough frames for the delayed reply to come in. The claim was sent once, but its callback no
    // longer has a bar to refresh, so no further entry request follows.
    frames(60);
    EXPECT_EQ(count("gift_shop/achieve_all_clear"), 1);
    EXPECT_EQ(count("gift_shop/entry"), entries + 1) << "nothing asked for a page that is gone";
}

TEST_F(GiftShopScreensTest, ASoldOutGoodShowsItsCoverAndKeepsItsButtonsLook) {
    auto* shop = open<PopupGiftShopTokenShop>("GiftShop/Popup-GiftShop_TokenShop");
    ASSERT_TRUE(shop);
    // The popup's template slot is used directly, so no exchange list has to be requested or laid
    // out.
    auto* slot = shop->_tempSlot->gameObject().getComponent<SlotCommonTokenShop>();
    ASSERT_TRUE(slot);
    // Creation is done once; a slot that is already initialised must not be created again.
    if (!slot->isInit) slot->OnCreate();
    // With 40 tokens the good for 10 can be paid and the one for 50 cannot.
    standing(1, 0, 0, 40);
    struct Case {
        const char* row;
        const char* stock;
        int look;
        bool lacking;
    } cases[] = {
        {R"({"shop_id":1,"max_buy_count":5,"buy_count":7,"cost_type":"GiftToken","cost_amount":10})", "0/5", 1, false},
        {R"({"shop_id":2,"max_buy_count":5,"buy_count":1,"cost_type":"GiftToken","cost_amount":50})", "4/5", 0, true},
        {R"({"shop_id":3,"max_buy_count":1,"buy_count":0,"cost_type":"Cash","cost_amount":999999})", "1/1", 0, false}};
    // One slot is used for all rows, so each activation has to set everything anew: the sold-out
    // look 1 of the first row must return to 0 for the second. Having bought 7 of 5 shows a stock
    // of 0, not -2.
    for (auto& c : cases) {
        auto row = foundation::Bean::makeBean<GiftExchangeModel>(Json::parse(c.row));
        slot->OnActivate(*SlotCommonTokenShop::MakeParam(1, row));
        EXPECT_EQ(slot->_buyCountText->text(), c.stock) << c.row;
        EXPECT_EQ(slot->_stockType->currentId, c.look) << c.row;
        EXPECT_TRUE(slot->_buyBtnText->usableLook()) << "only the cover says sold out: " << c.row;
        // The good for 999999 Cash is not reported as lacking although the test gives the player
        // no cash, so a shortage shows here for the token cost alone.
        EXPECT_EQ(slot->CheckHasEnoughCost(), !c.lacking) << c.row;
    }
}

}  // namespace

}  // namespace gift_shop_test
