// The farm shop's and the seed bag's rules as their screens read them: the first refusal of a tap in the farm's order,
// the stock looks, how a row draws them and how a good that passes is bought; the seeds the bag lists and the
// batches a rule makes.
#include <gtest/gtest.h>

#include "engine/layout/Layouts.h"
#include "engine/widgets/Kit.h"
#include "features/contents/farm/FarmInstall.h"
#include "features/contents/farm/data/FarmDataSet.h"
#include "features/contents/farm/logic/FarmLogic.h"
#include "features/contents/farm/screens/FarmScreenUtil.h"
#include "features/contents/farm/screens/FarmShopPayState.h"
#include "features/contents/farm/screens/PopupFarmReinforce.h"
#include "features/contents/farm/screens/PopupFarmTokenShop.h"
#include "features/contents/farm/screens/PopupSellFarmReinforce.h"
#include "features/events/EventScreens.h"
#include "features/missions/data/MissionDataSet.h"
#include "features/rewards/RewardsInstall.h"
#include "foundation/core/Locale.h"
#include "foundation/core/TickGenerator.h"
#include "foundation/core/TimeControl.h"
#include "support/EngineFixture.h"

namespace farm_shop_screens_test {

using namespace features;
using engine::Json;
using Route = SlotContentShop::Route;

namespace {

// Feeds server-style JSON into the farm's static data sets, then checks what the screens' static
// rules answer and what opened layouts show. Rule tests build a good or a model and compare the
// result at once; screen tests run the installs first, open a layout, then call create and
// activate by hand before reading its widgets. The data sets, the mission counts, the loaded texts
// and the server time are shared by the whole process, so a test sets what it depends on before it
// reads a result. This fixture clears the player's farm page after its tests.
class FarmShopScreensTest : public testing_support::EngineTest {
protected:
    // The page is static, so without this the next test would start with this one's tokens, seeds
    // and warehouse. It goes before the base teardown, while the engine fixture is still up.
    void TearDown() override {
        FarmDataSet::ClearPlayerFarmPage();
        EngineTest::TearDown();
    }
    // Each call makes a fresh row, so the tests name just the fields they are about; "{}" is a
    // valid row too, and one without an objective.
    static Ref<FarmShopModel> row(const std::string& json) {
        return foundation::Bean::makeBean<FarmShopModel>(Json::parse(json));
    }
};

// The refusal and the stock look rank their reasons differently. A tap is refused for an owned
// look first, then for the objective, the limit and the money, while the drawn look puts the lock
// above everything else and never tells of owning or of money.
TEST_F(FarmShopScreensTest, ATapIsRefusedInTheFarmsOrder) {
    // Nothing of the objective is done yet, so every row with an objective is locked.
    FarmDataSet::ParsePlayerFarmShop(Json::parse(R"([{"shop_type":"FarmToken","shop_id":3,"buy_count":5}])"));
    struct Case {
        const char* row;
        bool lookOwned;
        double held;
        const char* refusal;
        ContentShop::Look look;
    };
    // Rows one and two meet two reasons at once, to show which wins: an owned look is refused as
    // owned though it is drawn locked, and shop id 3 has 5 of 5 bought yet is refused for its
    // objective. The last two differ by one coin: 49 against a cost of 50 is refused, exactly 50
    // passes with an empty refusal.
    const Case cases[] = {
        {R"({"shop_type":"FarmToken","shop_id":1,"reward_type":"FarmDressUpWindmill","reward_id":101,"cost":10,
            "buy_count":1,"objective":"StageClearBest","objective_value":5})",
         true, 100, "SERVER_already_have_skin", ContentShop::Locked},
        {R"({"shop_type":"FarmToken","shop_id":3,"reward_type":"FarmSeed","reward_id":10101,"cost":10,"buy_count":5,
            "objective":"StageClearBest","objective_value":5})",
         false, 100, "SERVER_event_shop_lack_objective_count", ContentShop::Locked},
        {R"({"shop_type":"FarmToken","shop_id":4,"reward_type":"FarmSeed","reward_id":10101,"cost":10,"buy_count":0})",
         false, 100, "SERVER_lack_count", ContentShop::SoldOut},
        {R"({"shop_type":"Cash","shop_id":5,"reward_type":"FarmTicket","cost":50,"buy_count":3})", false, 49,
         "SERVER_lack_resource", ContentShop::OnSale},
        {R"({"shop_type":"Cash","shop_id":6,"reward_type":"FarmTicket","cost":50,"buy_count":3})", false, 50, "",
         ContentShop::OnSale},
    };
    for (auto& c : cases) {
        auto good = FarmShopGood(*row(c.row));
        // Whether the player can pay is handed in as a plain bool, so the case's held amount
        // decides it and no balance has to be set up.
        EXPECT_EQ(ContentShop::Refusal(good, c.lookOwned, c.held >= good.cost, SlotFarmTokenShop::FarmChecks(),
                                       "SERVER_event_shop_lack_objective_count"),
                  c.refusal)
            << c.row;
        EXPECT_EQ(ContentShop::StockLook(good, c.lookOwned), c.look) << c.row;
    }
    // A limit of 0 is a real limit here, not "no limit": 0 bought of 0 is already sold out, as the
    // third case shows, and the row writes it as such.
    auto limitless = FarmShopGood(*row(R"({"shop_type":"FarmToken","shop_id":4,"buy_count":0})"));
    EXPECT_EQ(ContentShop::StockText(limitless), "0/0");
}

// A tap weighs the objective as the row was drawn and as it stands now: locked by either, it is refused for it.
TEST_F(FarmShopScreensTest, ATapRefusesAGoodWhoseObjectiveIsLockedAtDrawingOrAtTheTap) {
    // The look is passed as not owned and the price as affordable, and nothing of the limit of 5
    // is bought, so the objective is the one reason left that can refuse.
    auto locked = [](const ContentShopGood& good) {
        return ContentShop::Refusal(good, false, true, SlotFarmTokenShop::FarmChecks(),
                                    "SERVER_event_shop_lack_objective_count") ==
               "SERVER_event_shop_lack_objective_count";
    };
    auto shop = row(R"({"shop_type":"FarmToken","shop_id":7,"reward_type":"FarmSeed","reward_id":10101,"cost":1,
                        "buy_count":5,"objective":"StageClearBest","objective_value":5})");
    MissionDataSet::SetPlayerMissionCount(Json::parse(R"([{"objective":"StageClearBest","total_count":6}])"));
    // The good keeps the lock as it stood when it was made, here open with 6 of the 5 asked for.
    // The later count must not change this copy, since it stands for the row already on screen.
    auto drawnOpen = FarmShopGood(*shop);
    EXPECT_FALSE(locked(SlotFarmTokenShop::GoodAtTapOf(drawnOpen, *shop))) << "open then and now";
    // The count drops to 2, below the 5 asked for, after the first good was made. That good still
    // says open, so the refusal must come from looking at the shop row again at the tap.
    MissionDataSet::SetPlayerMissionCount(Json::parse(R"([{"objective":"StageClearBest","total_count":2}])"));
    auto drawnLocked = FarmShopGood(*shop);
    EXPECT_TRUE(locked(SlotFarmTokenShop::GoodAtTapOf(drawnOpen, *shop))) << "locked at the tap";
    // Now the reverse: the live count is enough again, but the good made at 2 still carries its
    // lock, and that alone must refuse.
    MissionDataSet::SetPlayerMissionCount(Json::parse(R"([{"objective":"StageClearBest","total_count":6}])"));
    EXPECT_TRUE(locked(SlotFarmTokenShop::GoodAtTapOf(drawnLocked, *shop))) << "locked when drawn";
    // The fixture's teardown clears just the farm page, so the mission counts have to be dropped
    // here or they would unlock rows in later tests.
    MissionDataSet::ClearPlayerSessionData();
}

TEST_F(FarmShopScreensTest, APassingGoodIsBoughtByItsKindAndLimit) {
    // Only the reward type and the limit are set, since the route is chosen from these two; the
    // other fields keep their defaults.
    auto good = [](const char* type, int limit) {
        ContentShopGood g;
        g.rewardType = foundation::ResultItem::parseTarget(type);
        g.maxBuyCount = limit;
        return g;
    };
    // The kind is looked at before the limit: with the same limit of 5 a seed would take the route
    // for several.
    EXPECT_EQ(SlotFarmTokenShop::RouteFor(good("PickCommon", 5)), Route::Pick) << "a pick box buys one after the pick";
    EXPECT_EQ(SlotFarmTokenShop::RouteFor(good("FarmSeed", 5)), Route::Several);
    // Just a limit of exactly 1 takes the single route, so 0 falls to the one for several. The
    // route does not guard the limit; the refusal does, and it has to be asked first.
    EXPECT_EQ(SlotFarmTokenShop::RouteFor(good("FarmSeed", 0)), Route::Several);
    EXPECT_EQ(SlotFarmTokenShop::RouteFor(good("FarmSeed", 1)), Route::One);
    auto objective = row(R"({"objective":"StageClearBest","objective_value":0})");
    EXPECT_FALSE(SlotFarmTokenShop::IsObjectiveLocked(*objective)) << "a value of 0 asks for nothing";
    EXPECT_FALSE(SlotFarmTokenShop::IsObjectiveLocked(*row("{}")));
    // With a value of 3 and no mission progress set in this test the row is locked, which shows
    // that the two unlocked rows above owe it to the zero and to the missing objective.
    EXPECT_TRUE(SlotFarmTokenShop::IsObjectiveLocked(*row(R"({"objective":"StageClearBest","objective_value":3})")));
}

TEST_F(FarmShopScreensTest, ARowPaysInTheCurrencyItsTypeNamesAndSaysItsObjective) {
    using T = foundation::ResultItemTarget;
    struct Case {
        const char* shopType;
        T cost;
    };
    // The shop's type is read as a reward's name in any letter case; a name of none pays in nothing held.
    for (auto c : {Case{"FarmToken", T::FarmToken}, Case{"Cash", T::Cash}, Case{"cash", T::Cash}, Case{"Gems", T::None},
                   Case{"", T::None}})
        EXPECT_EQ(FarmShopGood(*row(std::string(R"({"shop_type":")") + c.shopType + R"(","cost":5})")).costType, c.cost)
            << c.shopType;
    // The built-in wording is checked first, because the text loaded on the next line replaces it.
    // The level is grouped in thousands before it goes into the sentence.
    EXPECT_EQ(SlotFarmTokenShop::ObjectiveTextOf(1200), "达到1,200等级可购买");
    foundation::Locale::localeDataSet("FARM_EVENT.SEASONAL_SHOP_LIMIT_LEVEL||From level {0}");
    EXPECT_EQ(SlotFarmTokenShop::ObjectiveTextOf(30), "From level 30");
}

/// A good's row as the shop's list draws it.
class FarmShopRowTest : public FarmShopScreensTest {
protected:
    // The kit, the reward cells and the farm's classes are installed before any layout is loaded,
    // as the layouts in these tests are built out of them.
    void SetUp() override {
        FarmShopScreensTest::SetUp();
        installKit();
        testing_support::installEventScreens();  // the reward cells
        installFarm();
        ui = testing_support::makeScreenRoot();
    }
    // The screen root is released first and one frame is run after it, so that the screens are
    // gone before the farm page is cleared and the engine fixture is taken down.
    void TearDown() override {
        ui.reset();
        frames(1);
        FarmShopScreensTest::TearDown();
    }
    std::shared_ptr<engine::GameObject> ui;
};

TEST_F(FarmShopRowTest, OnlyAnOwnedLookSellsOutAndTheButtonKeepsItsLook) {
    expectErrors();  // the reward icons are not packed here
    // The shop's common slot layout is loaded with the farm's slot class in place of its own, so
    // the test reads the farm's rules on the shared row. The probe file name just labels the
    // inline text.
    auto* root = engine::Layouts::loadText(
        "probe-farm-shop-slot.xml", R"(<use layout="shop/Slot-ContentShop" class="SlotFarmTokenShop"/>)", ui.get());
    // A failed load gives a null root; passing that on as a null slot lets the assertion below
    // report it instead of crashing here.
    auto* slot = root ? root->getComponent<SlotFarmTokenShop>() : nullptr;
    ASSERT_NE(slot, nullptr);
    slot->OnCreate();
    // 500 tokens cover the cost of 10 in every case, so a refusal can't come from the price.
    FarmDataSet::ApplyFarmPage(Json::parse(R"({"player_farm":{"player_id":100,"token_count":500}})"));
    struct Case {
        const char* row;
        ContentShop::Look look;
        const char* refusal;
    };
    const Case cases[] = {
        // The captain's first skin counts as held; a farm shop sells it as any good that is no farm look.
        {R"({"shop_type":"FarmToken","shop_id":1,"reward_type":"CaptainSkin","reward_id":0,"cost":10,"buy_count":1})",
         ContentShop::OnSale, ""},
        {R"({"shop_type":"FarmToken","shop_id":2,"reward_type":"FarmSeed","reward_id":10101,"cost":10,"buy_count":0})",
         ContentShop::SoldOut, "SERVER_lack_count"},
        {R"({"shop_type":"FarmToken","shop_id":3,"reward_type":"FarmSeed","reward_id":10101,"cost":10,"buy_count":5,
            "objective":"StageClearBest","objective_value":5})",
         ContentShop::Locked, "SERVER_event_shop_lack_objective_count"},
    };
    for (auto& c : cases) {
        // One slot is activated again for each row, as a scrolling list reuses its cells, so a
        // look left over from the row before would show up as a failure.
        slot->OnActivate(*SlotFarmTokenShop::MakeParam(row(c.row)));
        EXPECT_EQ(slot->_stockType->currentId, c.look) << c.row;
        EXPECT_EQ(slot->Refusal(), c.refusal) << c.row;
        EXPECT_TRUE(slot->_buyBtnText->usableLook()) << "only the stock look tells it: " << c.row;
    }
}

TEST_F(FarmShopRowTest, TheShopShowsTheCashBalanceFirstAndTheTokensSecond) {
    expectErrors();  // the balance icons are not packed here
    auto* shop = engine::Layouts::open<PopupFarmTokenShop>("farm/Popup-Farm_TokenShop", ui.get());
    ASSERT_NE(shop, nullptr);
    auto& cash = shop->_cashEnum->gameObject();
    auto& tokens = shop->_tokenEnum->gameObject();
    // Sibling indexes can be compared only under one parent; without this check the next line
    // could pass by chance.
    ASSERT_EQ(cash.parent(), tokens.parent());
    EXPECT_LT(cash.siblingIndex(), tokens.siblingIndex());
}

}  // namespace

namespace {

// Entries with seed id 0 or a count of 0 are left out of the list, so ids 3 and 4 vanish. The
// other three sort by seed id: 10101 twice, then 20101.
TEST(FarmSeedBag, TheBagListsHeldSeedsByIdAndCountsBatchesBySeedsAndTokens) {
    FarmDataSet::ApplyFarmPage(Json::parse(R"({"player_farm":{"player_id":100,"token_count":25},"seed_list":[
        {"id":1,"seed_id":20101,"count":2},{"id":2,"seed_id":10101,"count":7},{"id":3,"seed_id":0,"count":4},
        {"id":4,"seed_id":30101,"count":0},{"id":5,"seed_id":10101,"count":1}]})"));
    std::vector<int64_t> order;
    // The entry ids are collected rather than the seed ids, because only they can tell the two
    // stacks of seed 10101 apart and show that the sort keeps their order.
    for (auto& s : PopupFarmReinforce::MakeScrollParamList()) order.push_back(s->id);
    EXPECT_EQ(order, (std::vector<int64_t>{2, 5, 1})) << "by seed id, equal ids in the servers' order";

    auto rule = [](int need, int cost) {
        FarmSeedSynthesizeModel r;
        r.need_seed_amount = need;
        r.farmtoken_cost = cost;
        return r;
    };
    struct Case {
        int need, cost, owned;
        bool asMany;
        int count;
    };
    // The player holds 25 tokens. As many as possible is the smaller of what seeds and tokens
    // allow: need 3, cost 10, owned 7 gives min(7/3, 25/10) = 2, and cost 20 with 9 seeds gives
    // min(3, 1) = 1. A cost of 0 sets no bound, and a need of 0 counts like 1, so nothing is
    // divided by zero. Without "as many" the count is 1 even at a cost of 100, so the tokens must
    // be checked elsewhere before paying.
    for (auto c : {Case{3, 10, 7, true, 2}, Case{3, 10, 7, false, 1}, Case{3, 20, 9, true, 1}, Case{0, 0, 5, true, 5},
                   Case{1, 0, 5, true, 5}, Case{3, 10, 2, true, 0}, Case{3, 100, 9, false, 1}})
        EXPECT_EQ(PopupFarmReinforce::PendingSynthesizeCount(rule(c.need, c.cost), c.owned, c.asMany), c.count)
            << c.need << " " << c.cost << " " << c.owned << " " << c.asMany;
    // These tests do not use the fixture, so nothing else clears the page after them.
    FarmDataSet::ClearPlayerFarmPage();
}

// Numbers from 1000 up are used on purpose: with smaller ones grouped and ungrouped text would
// look the same.
TEST(FarmSeedBag, TheCompoundPanelWritesItsCostAndRateWithoutGrouping) {
    FarmSeedSynthesizeModel rule;
    rule.need_seed_amount = 1200;
    rule.reward_seed_count = 3;
    rule.farmtoken_cost = 1500;
    EXPECT_EQ(PopupFarmReinforce::ConversionText(&rule), "<sprite name=icon_resultitem_2801_s> 1500");
    EXPECT_EQ(PopupFarmReinforce::RateText(&rule), "1200:3");
    // A negative cost is written as 0, the same text that a missing rule gives, so the panel never
    // shows a minus sign.
    rule.farmtoken_cost = -5;
    EXPECT_EQ(PopupFarmReinforce::ConversionText(&rule), "<sprite name=icon_resultitem_2801_s> 0");
    EXPECT_EQ(PopupFarmReinforce::ConversionText(nullptr), "<sprite name=icon_resultitem_2801_s> 0");
    // Without a rule the rate shows question marks, since a ratio of zeros would read as a real
    // one.
    EXPECT_EQ(PopupFarmReinforce::RateText(nullptr), "?:?");
}

TEST_F(FarmShopScreensTest, TheWarehouseSpeaksItsOwnWordsWhereTheTextsLackThem) {
    using U = FarmScreenUtil;
    struct Case {
        std::string text, expected;
    };
    // The texts are made while this array is built, before any farm text is loaded below, so they
    // hold the built-in words. Arguments go in as ready strings, with their icon tags and grouping
    // already applied by the caller. The last two reach one message by two ways: directly, and
    // from the server's error code.
    const Case cases[] = {
        {U::WarehouseUnitPrice({"<p> 12"}), "单价：<p> 12"},
        {U::WarehouseSellNoSelect(), "请先选择果实"},
        {U::WarehouseSellBatchCount({"3"}), "已勾选 3 个格位"},
        {U::WarehouseSellBatchIncome({"<p> 90"}), "总收入：<p> 90"},
        {U::WarehouseVipLock(), "开通VIP月卡后可使用VIP格位"},
        {U::WarehouseExpandConfirm({"1,000"}), "确认花费<sprite name=icon_resultitem_2801_s> 1,000扩建果实仓库吗？"},
        {U::WarehouseSellAmount({"2", "24"}), "出售数量 2/24"},
        {U::WarehouseSellIncome({"<p> 24"}), "总收入:<p> 24"},
        {FarmDataSet::SellPausedToast(), "当前无法出售"},
        {FarmLogic::GetFruitSellErrorToast("farm_futures_sell_paused"), "当前无法出售"},
    };
    for (auto& c : cases) EXPECT_EQ(c.text, c.expected);
    foundation::Locale::localeDataSet("FARM.WAREHOUSE_SELL_AMOUNT||Selling {0} of {1}");
    // The same call with the same arguments now gives the loaded sentence, so the words are looked
    // up at each call and not kept from the first.
    EXPECT_EQ(U::WarehouseSellAmount({"2", "24"}), "Selling 2 of 24") << "the texts' own words come first";
}

// A warehouse cell waiting for an expansion counts down to its end and then asks for the warehouse once; a cell drawn
// after that end starts no countdown and asks for nothing.
TEST_F(FarmShopScreensTest, AnExpansionCountdownAsksForTheWarehouseOnlyWhenItRunsOut) {
    using foundation::TimeControl;
    expectErrors();  // the test draws no art
    installKit();
    installFarm();
    auto canvas = testing_support::makeUiCanvas();
    auto* cell = engine::Layouts::open<SlotFarmFruitRewardSeepBtn>("farm/Slot-FarmFruitRewardSeepBtn", canvas.get());
    ASSERT_NE(cell, nullptr);
    auto& face = *cell->_expandFace;
    // The server clock is set by hand, so the countdown depends on this number and not on how long
    // the test runs.
    int64_t now = 1'800'000'000;
    TimeControl::setServerTime(now);
    int asked = 0;
    // Applies a warehouse whose expansion is under way and ends at the given server second; the
    // cell's face takes its end from this page, not from an argument.
    auto expandEnding = [](int64_t at) {
        FarmDataSet::ApplyWarehousePage(
            Json::parse(R"({"warehouse_meta":{"unlocked_normal_slots":2,"expand_status":1,"expand_finish_at":)" +
                        std::to_string(at) + "}}"));
    };
    expandEnding(now + 5);
    // The callback stands in for the warehouse fetch and just counts. It holds the local counter
    // by reference, so the cell must not tick beyond this test.
    face.BeginCooldown([&] { ++asked; });
    foundation::TickGenerator::tick();
    EXPECT_EQ(asked, 0) << "still running";
    // One second past the end of now + 5. The second tick matters: a countdown that did not stop
    // itself would ask again on it, and then on every later one.
    TimeControl::setServerTime(now + 6);
    foundation::TickGenerator::tick();
    foundation::TickGenerator::tick();
    EXPECT_EQ(asked, 1) << "its end asks once";
    // The page still names the end at now + 5, which has passed. Asking here would let a cell
    // redrawn from the same page fetch over and over.
    face.BeginCooldown([&] { ++asked; });
    foundation::TickGenerator::tick();
    EXPECT_EQ(asked, 1) << "drawn after its end: no countdown and no fetch";
}

// The seed bag shows its choice in the seed information (plant) and the compound panel, never as a mark on a cell:
// neither at opening, nor after a tap, nor after a switch of mode.
TEST_F(FarmShopScreensTest, TheBagMarksNoCellAsChosen) {
    expectErrors();  // the test draws no art
    installKit();
    installRewards();
    installFarm();
    FarmDataSet::ApplyFarmPage(Json::parse(R"({"player_farm":{"player_id":100,"token_count":25},"seed_list":[
        {"id":1,"seed_id":20101,"count":2},{"id":2,"seed_id":10101,"count":7}]})"));
    auto canvas = testing_support::makeUiCanvas();
    auto* popup = engine::Layouts::open<PopupFarmReinforce>("farm/Popup-Farm_Reinforce", canvas.get());
    ASSERT_NE(popup, nullptr);
    popup->onCreate();
    // Two frames are run before counting, so the list has time to lay out its cells. The cells are
    // counted as well, because zero marks in an empty list would prove nothing. A cell without a
    // mark object counts as unmarked.
    auto marked = [&] {
        frames(2);
        int cells = 0, marks = 0;
        for (auto* cell : popup->_seedList->gameObject().getComponentsInChildren<SlotResultRewardSeepBtn>(false)) {
            ++cells;
            if (cell->_selectedObj && cell->_selectedObj->activeSelf()) ++marks;
        }
        EXPECT_EQ(cells, 2);
        return marks;
    };
    // No seed is asked for, so the popup picks the first of its list, 10101 by the order of ids; a
    // choice exists although no cell shows it.
    popup->onActivate(PopupFarmReinforce::MakePlantParam(nullptr));
    EXPECT_EQ(marked(), 0) << "the first seed chosen to plant";
    popup->HandleClickSeed(20101);
    EXPECT_EQ(marked(), 0) << "another seed tapped";
    // The mode is switched before the tap, so this tap goes through the compound panel's handling
    // and not the planting one.
    popup->SetMode(PopupFarmReinforce::ReinforceMode::Compound);
    popup->HandleClickSeed(10101);
    EXPECT_EQ(marked(), 0) << "a seed tapped in compound mode";
    popup->onDeactivate();
}

// A warehouse cell scrolled out of the grid goes back into the pool cleared: a ticked fruit cell loses its tick and a
// VIP cell its badge, so that neither stands in the cell when it is taken again.
TEST_F(FarmShopScreensTest, AWarehouseCellGivenBackIsClearedBeforeItIsPooled) {
    using Mode = SlotFarmFruitRewardSeepBtn::Mode;
    expectErrors();  // the test draws no art
    installKit();
    installRewards();
    installFarm();
    auto canvas = testing_support::makeUiCanvas();
    auto* popup = engine::Layouts::open<PopupSellFarmReinforce>("farm/Popup-Farm_SellReinforce", canvas.get());
    ASSERT_NE(popup, nullptr);
    popup->onCreate();
    // The cells are taken from and given back to the popup's own source, the same path the grid
    // uses while scrolling, but without having to scroll.
    auto* source = &popup->cellSource();
    auto fruit = foundation::Bean::makeBean<PlayerFarmFruitWarehouseSlot>(
        Json::parse(R"({"slot_index":3,"is_unlocked":1,"fruit_id":20101,"quality":2,"count":4})"));
    struct Case {
        const char* name;
        Mode mode;
    } cases[] = {{"a ticked fruit cell in batch mode", Mode::Fruit}, {"a VIP lock", Mode::VipLock}};
    // Both cases pass the same fruit and the same ticked set; only the mode and the slot index
    // differ, so each draws its own mark, the tick or the VIP badge.
    for (auto& c : cases) {
        SCOPED_TRACE(c.name);
        auto* row = source->takeSlot(*popup->_grid);
        ASSERT_NE(row, nullptr);
        auto* cell = row->getComponent<SlotFarmFruitRewardSeepBtn>();
        ASSERT_NE(cell, nullptr);
        UIParam p;
        p.set("display_mode", c.mode);
        p.set("warehouse_slot", fruit);
        p.set("slot_index", c.mode == Mode::VipLock ? 1001 : 3);
        p.set("batch_mode", true);
        // Slot 3 is in the ticked set, so the fruit cell is drawn with its tick; index 1001 is
        // not, which leaves the VIP case to its badge.
        p.set("batch_selected_slot_indexes", std::make_shared<std::set<int>>(std::set<int>{3}));
        cell->OnActivate(p);
        // One of the marks must be on before the cell is returned; otherwise the checks for a
        // cleared cell below would pass without anything having been cleared.
        ASSERT_TRUE(cell->_tick->activeSelf() || cell->_expandFace->_vipBadge->activeSelf()) << "drawn as the case";
        source->returnSlot(*row);
        EXPECT_FALSE(row->activeSelf());
        // The cell can still be read after its return because the pool hides it and keeps it. Both
        // marks are checked in both cases, as the next taker may draw it in any mode.
        EXPECT_FALSE(cell->_tick->activeSelf());
        EXPECT_FALSE(cell->_expandFace->_vipBadge->activeSelf());
    }
}

// The sale popup groups the digits of the count and of the unit price; the income it names is written as it stands.
TEST_F(FarmShopScreensTest, TheSaleGroupsItsCountAndPriceAndWritesItsIncomeAsItStands) {
    using U = FarmScreenUtil;
    expectErrors();  // the test draws no art
    installKit();
    installFarm();
    // The model set is given with all its tables, empty but for the fruit one, whose single value
    // of 1500 is the unit price that the popup shows.
    FarmDataSet::InitModel(Json::parse(R"({"farm_model_set":{"const":[],"boss_monster":[],"boss_stage":[],
      "boss_seed_drop":[],"seed":[],"fruit":[{"id":1,"seed_id":10103,"single_value":1500}],"steal_seed":[],
      "weight_factor":[],"seed_synthesize":[],"level":[],"level_exp":[],"shop":[],"boss_mileage_reward":[],
      "boss_monthly_reward":[],"boss_reward_content":[]}})"));
    FarmDataSet::ApplyWarehousePage(Json::parse(R"({"warehouse_meta":{"unlocked_normal_slots":2},
      "warehouse_slot_list":[{"slot_index":1,"fruit_id":1,"count":1200}]})"));
    auto canvas = testing_support::makeUiCanvas();
    auto* sale = engine::Layouts::open<PopupFarmSellOpt>("farm/Popup-Farm_SellOpt", canvas.get());
    ASSERT_NE(sale, nullptr);
    sale->onCreate();
    sale->onActivate(PopupFarmSellOpt::MakeParam(1, nullptr));
    // 1000 is within the 1200 held, so the count stands as given and both numbers are large enough
    // to need grouping.
    sale->ApplySellCount(1000);
    EXPECT_EQ(sale->_amountText->text(), U::WarehouseSellAmount({"1,000", "1,200"}));
    EXPECT_EQ(sale->_priceText->text(), U::WarehouseUnitPrice({"<sprite name=icon_resultitem_2801_s> 1,500"}));
    // 1000 fruits at 1500 each make 1500000, written without commas while the price above has
    // them. The expected texts go through the same wording helpers, so the test checks the numbers
    // and not the sentence around them.
    EXPECT_EQ(sale->_incomeText->text(), U::WarehouseSellIncome({"<sprite name=icon_resultitem_2801_s> 1500000"}));
}

}  // namespace

}  // namespace farm_shop_screens_test
