// The short event's rules as its screens read them: the tab an opening starts on, the bingo's lines, the auto
// dig's next tile, the mining odds, the floor reward pages, the mini-games' odds, the stickers' looks, and the
// trading game's floors, header and next special trade, and whether the free package can still be taken.
#include <gtest/gtest.h>

#include "engine/core/Clock.h"
#include "engine/layout/Layouts.h"
#include "engine/render/Canvas.h"
#include "features/events/contents/ContentsInstall.h"
#include "features/events/contents/screens/short/PopupShortEvent.h"
#include "features/events/contents/screens/short/ShortEventBingo.h"
#include "features/events/contents/screens/short/ShortEventMining.h"
#include "features/events/contents/screens/short/ShortEventRewards.h"
#include "features/events/contents/screens/short/ShortEventTrading.h"
#include "features/rewards/RewardsInstall.h"
#include "features/shop/data/InAppDataSet.h"
#include "foundation/core/MM.h"
#include "foundation/core/TimeControl.h"
#include "foundation/core/ZUtil.h"
#include "foundation/session/Comm.h"
#include "foundation/ui/UIInstall.h"
#include "support/EngineFixture.h"
#include "support/EventTestData.h"

namespace short_event_test {

using namespace features;
using namespace testing_support;
using engine::Json;

namespace {

constexpr int64_t kNow = 1767225600;  // 2026-01-01 00:00 UTC, 08:00 in the server's zone

// The data sets, MM and TimeControl keep static state that outlives a test, so the fixture clears
// them both before and after each one. Time comes from a manual clock, which lets a test step past
// an event's end without waiting.
class ShortEventTest : public ::testing::Test {
protected:
    void SetUp() override {
        // The clock takes milliseconds while setServerTime below takes seconds, hence the factor
        // of 1000. Both start at the same instant, so a window written as an offset from kNow
        // means the same to either.
        clock = std::make_shared<engine::ManualClock>(kNow * 1000, 0);
        engine::Clock::install(clock);
        foundation::TimeControl::reset();
        foundation::TimeControl::setServerTimezone(8);
        foundation::TimeControl::setServerTime(kNow);
        foundation::MM::reset();
        EventDataSet::clear();
    }
    // InAppDataSet is cleared here although SetUp does not touch it, because the free package test
    // fills it. The clock goes last, after everything that may have been reading time through it.
    void TearDown() override {
        EventDataSet::clear();
        InAppDataSet::clear();
        foundation::MM::reset();
        foundation::TimeControl::reset();
        engine::Clock::install(nullptr);
    }
    // Feeds the calendar the way a server reply would: the rows are bare JSON objects, comma
    // separated if several, and the brackets are added here. A test may call it again with another
    // event, and the data set then answers for that one.
    void calendar(const std::string& rows) {
        foundation::Response res;
        res.json = Json::parse("{\"event\":[" + rows + "]}");
        EventDataSet::EventLoaded(res);
    }
    // Each pair is a table's name and its rows as JSON text. The pairs hold plain character
    // pointers, so text built at run time has to sit in a named string that lives through the
    // call. Loading replaces the earlier tables: an empty list leaves no trades at all.
    void load(std::initializer_list<std::pair<const char*, const char*>> tables) {
        EventDataSet::InitModel(Json::parse(eventSet(tables)));
    }
    std::shared_ptr<engine::ManualClock> clock;
};

// Turns the marks into the indexes of the lit ones in ascending order, so an expected list has to
// be written in ascending order too.
std::vector<int> lit(const std::array<bool, SlotShortEventMiniGameBingo::LineCount>& marks) {
    std::vector<int> out;
    for (size_t i = 0; i < marks.size(); ++i)
        if (marks[i]) out.push_back(static_cast<int>(i));
    return out;
}

// The cells are numbered 1 to 25 row by row. Markers 0 to 4 are the rows, 5 to 9 the columns and
// 10 the diagonal from cell 1 to cell 25. Cells 3, 8, 13, 18 and 23 are the third column, so
// marker 5 + 2 = 7 lights; cells 21 to 25 are the fifth row, marker 4.
TEST(ShortEventBingoLines, RowsColumnsAndTheOneDiagonalLightTheirMarkers) {
    struct Case {
        std::vector<int> opened;
        std::vector<int> lines;
    } cases[] = {
        {{1, 2, 3, 4, 5}, {0}},    {{1, 7, 13, 19, 25}, {10}},
        {{5, 9, 13, 17, 21}, {}},  // the other diagonal is no line
        {{3, 8, 13, 18, 23}, {7}}, {{21, 22, 23, 24, 25, 5, 10, 15, 20}, {4, 9}},
        {{1, 2, 3, 4}, {}},        {{1, 1, 1, 1, 1, 0, 26}, {}},  // repeats and numbers off the board complete nothing
    };
    for (auto& c : cases)
        EXPECT_EQ(lit(SlotShortEventMiniGameBingo::LineMarks(c.opened)), c.lines) << testing::PrintToString(c.opened);
    // A full board lights each marker there is: five rows, five columns and one diagonal make 11.
    std::vector<int> all;
    for (int n = 1; n <= 25; ++n) all.push_back(n);
    EXPECT_EQ(lit(SlotShortEventMiniGameBingo::LineMarks(all)).size(), 11u);
}

// An opened cell's cover is lifted by its "Click" clip: it fades and shrinks while the clip plays and is gone at the
// clip's end, not at the tap's reply; a cell closed again shows its cover whole.
class ShortEventBingoCellTest : public testing_support::EngineTest {
protected:
    // The test puts a player state straight into the static event data, so it is dropped here
    // before the engine fixture takes down the rest.
    void TearDown() override {
        EventDataSet::clear();
        foundation::MM::reset();
        EngineTest::TearDown();
    }
};

TEST_F(ShortEventBingoCellTest, TheClickClipLiftsTheCoverAtItsEnd) {
    expectErrors();  // the test draws no art
    installKit();
    ui::install();
    installRewards();
    installEventContents();
    auto canvas = testing_support::makeUiCanvas();
    auto* board =
        engine::Layouts::open<SlotShortEventMiniGameBingo>("Event/Slot-ShortEventMiniGameBingo", canvas.get());
    ASSERT_NE(board, nullptr);
    // The size is asserted, not just expected, because the next line indexes the first cell.
    ASSERT_EQ(board->_objBingoDic.size(), 25u);
    auto& cell = board->_objBingoDic[0];
    ASSERT_TRUE(cell._animator) << "every cell carries its clip";
    // The cell at index 0 gets number 1, the same number the player's opened list holds further
    // down; the two have to agree for AfterOpen to treat this cell as opened.
    cell.OnCreate(1);
    cell.Set(false, true);
    cell.OnActivate();
    auto& cover = *cell._coverObj;
    // Looks the canvas group up and reads its alpha at each call, so every check below sees the
    // value of that moment.
    auto alpha = [&] { return cover.getComponent<engine::CanvasGroup>()->alpha; };
    ASSERT_TRUE(cover.activeSelf());
    // This state is what the data would hold once the tap's reply is in: cell 1 is already among
    // the opened ones. The cover must nevertheless remain until the clip has run, so the data
    // alone may not hide it.
    auto state = engine::makeRef<PlayerEventShort>();
    state->floor = 1;
    state->mini_game_ticket = 1;
    state->obj_opened = {1};
    EventDataSet::_playerEventShort = state;
    cell.AfterOpen();
    EXPECT_TRUE(cover.activeSelf()) << "the cover stays for the clip";
    // The clip is stepped by hand, so no frame timing enters the test. The first 0.3 seconds fall
    // inside the clip, where the cover is partly faded; the second 0.3 seconds reach its end,
    // where the cover is inactive.
    cell._animator->advance(0);
    cell._animator->advance(0.3f);
    EXPECT_TRUE(cover.activeSelf());
    EXPECT_GT(alpha(), 0.f);
    EXPECT_LT(alpha(), 1.f) << "the cover fades while the clip plays";
    EXPECT_TRUE(cell._animator->currentState(0).isName("Click"));
    cell._animator->advance(0.3f);
    EXPECT_FALSE(cover.activeSelf()) << "gone at the clip's end";
    // Closes the cell once its clip has run out. The cover has to come back both active and at
    // full alpha: an active cover that kept the faded alpha would pass the first check below and
    // fail the second.
    cell.Set(false, true);
    cell.OnActivate();
    cell._animator->advance(0.05f);
    EXPECT_TRUE(cover.activeSelf());
    EXPECT_FLOAT_EQ(alpha(), 1.f) << "a closed cell's clip starts again from rest";
}

// The argument lists the tiles already open, in any order. The dig fills gaps before it goes on:
// with 1, 2 and 5 open it takes 3, then 4, and only then 6. A search from the highest open tile
// would leave 3 and 4 closed.
TEST(ShortEventMiningAuto, TheNextTileIsTheLowestStillClosed) {
    EXPECT_EQ(SlotShortEventMiniGameMining::NextAutoTile({}), 1);
    EXPECT_EQ(SlotShortEventMiniGameMining::NextAutoTile({1, 2, 5}), 3);
    EXPECT_EQ(SlotShortEventMiniGameMining::NextAutoTile({1, 2, 5, 3}), 4);
    EXPECT_EQ(SlotShortEventMiniGameMining::NextAutoTile({1, 2, 3, 4, 5}), 6);
    std::vector<int> first24;
    for (int n = 1; n <= 24; ++n) first24.push_back(n);
    EXPECT_EQ(SlotShortEventMiniGameMining::NextAutoTile(first24), 25);
}

// The first argument is the board asked about and the second the player's board. Only the side it
// lies on counts, not the distance: boards 4 and 6 look alike to a player on board 3.
TEST(ShortEventStickers, BoardsBeforeAtAndAfterThePlayersBoardLookDone_CurrentAndAhead) {
    using L = SlotShortEventSticker::Look;
    EXPECT_EQ(SlotShortEventSticker::LookOf(1, 3), (L{0, 1}));
    EXPECT_EQ(SlotShortEventSticker::LookOf(2, 3), (L{0, 1}));
    EXPECT_EQ(SlotShortEventSticker::LookOf(3, 3), (L{0, 0}));
    EXPECT_EQ(SlotShortEventSticker::LookOf(4, 3), (L{2, 0}));
    EXPECT_EQ(SlotShortEventSticker::LookOf(6, 3), (L{2, 0}));
}

TEST(ShortEventMiningOdds, SpecialFindsKeepTheirChanceAndNormalRewardsShareTheRest) {
    // Only the fields the odds are made from are filled in; the other fields of the row keep their
    // defaults.
    auto special = [](int viewWeight, RewardTarget target) {
        auto row = Ref<EventShortMiniGameRewardSpecialModel>::make();
        row->view_weight = viewWeight;
        row->reward_type = target;
        return row;
    };
    auto normal = [](int weight) {
        auto row = Ref<EventShortMiniGameRewardNormalModel>::make();
        row->weight = weight;
        return row;
    };
    std::vector<PopupShortEventMiniGameRewardRate::Odds> specials, normals;
    PopupShortEventMiniGameRewardRate::ComputeOdds({special(100, RewardTarget::Cash), special(200, RewardTarget::Cash),
                                                    special(300, RewardTarget::Cash), special(400, RewardTarget::None)},
                                                   {normal(1), normal(3)}, specials, normals);
    ASSERT_EQ(specials.size(), 4u);
    ASSERT_EQ(normals.size(), 2u);
    EXPECT_FLOAT_EQ(specials[0].percent, 1.0f);
    EXPECT_FLOAT_EQ(specials[3].percent, 4.0f);
    EXPECT_EQ(specials[3].target, RewardTarget::None) << "the portal keeps its place";
    EXPECT_NEAR(normals[0].percent, 22.5f, 1e-4);
    EXPECT_NEAR(normals[1].percent, 67.5f, 1e-4);

    // The same output vectors are passed again, so they must be filled afresh: were the new odds
    // appended, normals[0] would still read 22.5 from the call before.
    PopupShortEventMiniGameRewardRate::ComputeOdds(
        {special(4000, RewardTarget::Cash), special(6000, RewardTarget::Cash)}, {normal(5)}, specials, normals);
    EXPECT_FLOAT_EQ(normals[0].percent, 0.0f) << "specials of 10000 leave nothing";
    // The specials leave 99 percent here, but the normal weights sum to 0. The share has to come
    // out as 0 and not as the NaN that 0 / 0 would give.
    PopupShortEventMiniGameRewardRate::ComputeOdds({special(100, RewardTarget::Cash)}, {normal(0)}, specials, normals);
    EXPECT_FLOAT_EQ(normals[0].percent, 0.0f) << "normal weights of nothing divide nothing";

    for (auto [value, text] : {std::pair{1.234f, "1.23"}, {12.5f, "12.5"}, {40.0f, "40"}})
        EXPECT_EQ(foundation::ZUtil::commaNotation(value, 2), text) << "two decimals at most, no trailing zeros";
}

TEST_F(ShortEventTest, AnEndedEventOpensOnTheTokenShopAndARunningOneOnTheGame) {
    load({{"short_model", R"([{"id":1,"mini_game_type":"Mining","mini_game_content_id":1}])"}});
    // Shown for a day after its end.
    calendar(R"({"id":15,"type":"ShortEvent","event_target_type":"Everyone","event_show_type":"All","content_id":1,)"
             R"("view_start_at":)" +
             std::to_string(kNow - 3600) + R"(,"start_at":)" + std::to_string(kNow - 3600) + R"(,"end_at":)" +
             std::to_string(kNow + 86400) + R"(,"view_end_at":)" + std::to_string(kNow + 3 * 86400) +
             R"(,"banner_img":""})");
    EXPECT_EQ(PopupShortEvent::StartType(), PopupShortEvent::PanelType::MiniGame);
    // Two days on lies past end_at, at one day, and before view_end_at, at three, so the event is
    // over yet still on view. Only the clock is moved; the server time has to follow it for the
    // tab to change.
    clock->setWallMillis((kNow + 2 * 86400) * 1000);
    EXPECT_EQ(PopupShortEvent::StartType(), PopupShortEvent::PanelType::ShopToken);
}

// A page starts at 1, 11, 21 and so on, so floor 10 closes the first page and floor 11 opens the
// second. Floor 13 shares the page that starts at 11, which stops at 14 because floor 15 has no
// row.
TEST_F(ShortEventTest, FloorRewardPagesHoldTenFloorsAndEndAtTheFirstMissingOne) {
    std::string floors = "[";
    for (int f = 1; f <= 14; ++f)
        floors += (f > 1 ? "," : "") + std::string("{\"id\":1,\"floor\":") + std::to_string(f) +
                  ",\"reward_type\":\"Cash\",\"reward_id\":0,\"reward_value\":1}";
    floors += "]";
    load({{"short_floor_model", floors.c_str()}});
    auto page = [](int floor) { return PopupShortEventFloorReward::PageFloors(1, floor); };
    EXPECT_EQ(page(10).front(), 1);
    EXPECT_EQ(page(10).back(), 10);
    EXPECT_EQ(page(11), (std::vector<int>{11, 12, 13, 14}));
    EXPECT_EQ(page(13), (std::vector<int>{11, 12, 13, 14}));
    EXPECT_EQ(page(0).size(), 10u) << "floor 0 falls on the first page";
    // The third page would start at floor 21, which has no row, so it ends before its first entry.
    EXPECT_TRUE(page(21).empty());
}

// The weights 1, 1 and 2 sum to 4, giving 1/4, 1/4 and 2/4. These are fractions of one, unlike the
// mining odds, which are percentages.
TEST_F(ShortEventTest, MiniGameOddsAreEachPrizesShareOfItsGamesWeights) {
    load({{"miniGame_roulette_model", R"([
        {"id":1,"slot_id":1,"weight":1,"reward_type":"Cash","reward_id":0,"reward_value":5},
        {"id":1,"slot_id":2,"weight":1,"reward_type":"Cash","reward_id":0,"reward_value":6},
        {"id":1,"slot_id":3,"weight":2,"reward_type":"Magicite","reward_id":0,"reward_value":7}])"}});
    auto rates = PopupMinigameRate::Rates(MiniGameType::Roulette, 1);
    ASSERT_EQ(rates.size(), 3u);
    EXPECT_FLOAT_EQ(rates[0].second, 0.25f);
    EXPECT_FLOAT_EQ(rates[1].second, 0.25f);
    EXPECT_FLOAT_EQ(rates[2].second, 0.5f);
    EXPECT_TRUE(PopupMinigameRate::Rates(MiniGameType::BlueMarble, 1).empty()) << "the board has no odds";
    EXPECT_TRUE(PopupMinigameRate::Rates(MiniGameType::Roulette, 2).empty()) << "no rows, no odds";
}

/// Trades of content 2: `floors` floors of three, the third of each special unless `plain`.
std::string trades(int floors, int specialFloor = 0, int specialIdx = 3, int shortFloor = 0) {
    std::string out = "[";
    for (int f = 1; f <= floors; ++f)
        for (int idx = 1; idx <= 3; ++idx) {
            // Leaves out the last trade of one floor, so that a search walking the places in order
            // meets a hole there.
            if (f == shortFloor && idx == 3) continue;
            // With specialFloor at 0 the third trade of every floor is special; with a floor
            // given, exactly one trade is, at that floor and specialIdx.
            bool special = specialFloor ? (f == specialFloor && idx == specialIdx) : idx == 3;
            // The text starts as a lone bracket, so a length above 1 means a row has been written
            // and a comma is due. This holds even when a trade was skipped, which a test on the
            // loop counters would have to allow for.
            out += (out.size() > 1 ? "," : "") + std::string("{\"id\":2,\"floor\":") + std::to_string(f) +
                   ",\"idx\":" + std::to_string(idx) + ",\"cost\":10,\"is_special\":" + (special ? "true" : "false") +
                   ",\"reward_type\":\"Magicite\",\"reward_id\":0,\"reward_value\":1}";
        }
    return out + "]";
}

TEST_F(ShortEventTest, TradingListsFloorsToNineBeyondThePlayersAndNamesTheLastOneBeyondTheEnd) {
    auto offers = trades(30);
    load({{"short_model", R"([{"id":1,"mini_game_type":"Trading","mini_game_content_id":2}])"},
          {"short_miniGame_trading_model", offers.c_str()}});
    // The arguments are the trades' content and the player's floor. A player on floor 1 sees
    // floors 1 to 1 + 9 = 10, though 30 exist.
    auto floors = SlotShortEventMiniGameTrading::ListFloors(2, 1);
    EXPECT_EQ(floors.size(), 10u);
    EXPECT_EQ(floors.back(), 10);
    EXPECT_EQ(SlotShortEventMiniGameTrading::HeaderFloor(2, 1), 1);

    // With 11 floors a player on floor 12 has passed the last one. The list then holds the 11 that
    // exist, and the header names floor 11, since floor 12 has no trades to show.
    auto eleven = trades(11);
    load({{"short_miniGame_trading_model", eleven.c_str()}});
    EXPECT_EQ(SlotShortEventMiniGameTrading::ListFloors(2, 12).size(), 11u);
    EXPECT_EQ(SlotShortEventMiniGameTrading::HeaderFloor(2, 12), 11);
    // With no trades there is no last floor to fall back on, so the header is the player's floor
    // less one: 3 gives 2.
    load({});
    EXPECT_TRUE(SlotShortEventMiniGameTrading::ListFloors(2, 3).empty());
    EXPECT_EQ(SlotShortEventMiniGameTrading::HeaderFloor(2, 3), 2) << "no trades: the floor before";
}

TEST_F(ShortEventTest, TheNextSpecialTradeIsTheFirstNotTradedAndAMissingPlaceEndsTheSearch) {
    // Floor 2's third trade is the only special among nine trades.
    auto one = trades(3, 2, 3);
    load({{"short_miniGame_trading_model", one.c_str()}});
    auto next = SlotShortEventMiniGameTrading::FindNextSpecial(2, 1);
    ASSERT_NE(next, nullptr) << "shown while the player is still below its floor";
    EXPECT_EQ(next->floor, 2);
    EXPECT_EQ(next->idx, 3);
    // The three reward flags stand for the three places of a floor, so reward_3 on floor 2 marks
    // exactly the trade found above as done.
    EventDataSet::SetPlayerShortTrading(
        Json::parse(R"([{"contents_id":1,"floor":2,"reward_1":false,"reward_2":false,"reward_3":true}])"));
    // The search passes the traded special and runs on to the end. It reports where it stopped,
    // floor 3 place 3, apart from the last special it passed, floor 2 place 3.
    auto traded = SlotShortEventMiniGameTrading::SearchSpecials(2, 1);
    EXPECT_EQ(traded.found, nullptr) << "the only special is traded";
    ASSERT_TRUE(traded.lastLooked && traded.lastSpecial);
    EXPECT_EQ(std::pair(traded.lastLooked->floor, traded.lastLooked->idx), std::pair(3, 3)) << "the last trade";
    EXPECT_EQ(std::pair(traded.lastSpecial->floor, traded.lastSpecial->idx), std::pair(2, 3));

    auto gap = trades(3, 3, 1, 2);  // floor 2 has two trades, the special waits on floor 3
    load({{"short_miniGame_trading_model", gap.c_str()}});
    // The walk goes through floor 1, then places 1 and 2 of floor 2, and stops at the missing
    // place 3. The special on floor 3 is never reached, and as no special was passed on the way,
    // lastSpecial stays null.
    auto stopped = SlotShortEventMiniGameTrading::SearchSpecials(2, 1);
    EXPECT_EQ(stopped.found, nullptr);
    ASSERT_TRUE(stopped.lastLooked);
    EXPECT_EQ(std::pair(stopped.lastLooked->floor, stopped.lastLooked->idx), std::pair(2, 2)) << "before the gap";
    EXPECT_EQ(stopped.lastSpecial, nullptr);
}

// Only the first half of the returned pair, the screen, is checked. The last three cases have no
// screen of their own and share the plain reward info.
TEST(ShortEventTrading, TheNextSpecialTradesButtonExplainsSkinsAndBoxesAndNamesEveryOtherReward) {
    using RT = foundation::ResultItemTarget;
    struct Case {
        RT target;
        UI::Type screen;
    } cases[] = {{RT::HeroSkin, UI::Type::PopupShopSkinInfo},
                 {RT::CaptainSkin, UI::Type::PopupShopSkinInfo},
                 {RT::RandomHeroCondition, UI::Type::ResultItemRateHero},
                 {RT::RandomResource, UI::Type::ResultItemRateEnum},
                 {RT::RandomEquipmentCondition, UI::Type::ResultItemRateEquip},
                 {RT::RandomFamiliarCondition, UI::Type::ResultItemRateFamiliar},
                 {RT::AbyssRune, UI::Type::RewardInfo},
                 {RT::FarmSeed, UI::Type::RewardInfo},
                 {RT::Cash, UI::Type::RewardInfo}};
    // The enum names are compared instead of the values, so a failure prints which screen was
    // expected and which one came.
    for (auto& c : cases)
        EXPECT_EQ(engine::enumName(SlotShortEventMiniGameTrading::RewardScreenOf(c.target, 7).first),
                  engine::enumName(c.screen))
            << engine::enumName(c.target);
}

// The free package is the running short event's first product priced 0, asked about until it is taken. A later short
// event looks for its own: the one found for an earlier event would light the new event's red dot for a package it
// does not sell.
TEST_F(ShortEventTest, TheFreePackageIsTheRunningEventsFirstFreeProductUntilItIsTaken) {
    // Product 40 has a price, 41, 42 and 50 are free, and each may be bought once.
    InAppDataSet::InitModel(Json::parse(R"({"in_app_data_set":{
        "shop_in_app_product_model":[{"id":1,"product_type":"Package"}],
        "shop_in_app_model":[{"id":40,"product_id":1,"price":100,"buy_count":1},
            {"id":41,"product_id":1,"price":0,"buy_count":1},{"id":42,"product_id":1,"price":0,"buy_count":1},
            {"id":50,"product_id":1,"price":0,"buy_count":1}]}})"));
    // Content 1 lists 39 first, which has no shop row: the lookup must pass over it and over the
    // priced 40 to arrive at 41.
    load({{"short_model", R"([{"id":1,"shop_product_id":[39,40,41,42]},{"id":2,"shop_product_id":[40]},
                              {"id":3,"shop_product_id":[50]}])"}});
    // Makes a short event run that started an hour ago and ends in a day. Its content picks the
    // short_model row and with it the products on sale; the event id changes at each call so that
    // it counts as a new event.
    auto running = [&](int eventId, int content) {
        calendar(R"({"id":)" + std::to_string(eventId) +
                 R"(,"type":"ShortEvent","event_target_type":"Everyone","event_show_type":"All","content_id":)" +
                 std::to_string(content) + R"(,"view_start_at":)" + std::to_string(kNow - 3600) + R"(,"start_at":)" +
                 std::to_string(kNow - 3600) + R"(,"end_at":)" + std::to_string(kNow + 86400) + R"(,"view_end_at":)" +
                 std::to_string(kNow + 86400) + R"(,"banner_img":""})");
    };
    EXPECT_FALSE(EventDataSet::CanBuyShortFreePackage()) << "no short event runs";
    running(15, 1);
    EXPECT_TRUE(EventDataSet::CanBuyShortFreePackage()) << "41, the first free product; 39 has no entry, 40 a price";
    // One purchase reaches the product's limit of 1, so 41 counts as taken. 42 is free as well and
    // still unbought, yet the answer has to be no.
    InAppDataSet::setInappUserList(Json::parse(R"({"inapp_user":[{"shop_inapp_id":41,"buy_count":1}]})"));
    EXPECT_FALSE(EventDataSet::CanBuyShortFreePackage()) << "taken: the next free product is not looked for";
    running(16, 3);
    EXPECT_TRUE(EventDataSet::CanBuyShortFreePackage()) << "the next event's own free package";
    // The event before this one had an untaken free package, 50, and content 2 sells only the
    // priced 40. A find carried over from that event would answer yes here.
    running(17, 2);
    EXPECT_FALSE(EventDataSet::CanBuyShortFreePackage()) << "an event without a free product";
}

}  // namespace

}  // namespace short_event_test
