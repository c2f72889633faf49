// The newcomer contest's data: the two spellings of a band's keys, the bands a rank falls in, constants as pairs,
// the tolerant readers of packs and windows, the orders it keeps, and what an empty own row leaves alone.
#include <gtest/gtest.h>

#include "features/events/campaigns/data/RookieKingDataSet.h"

namespace rookie_king_data_test {

using namespace features;
using engine::Json;
using foundation::Bean;
using D = RookieKingDataSet;
using T = foundation::ResultItemTarget;

namespace {

// The data set is reached through static calls, so what one test applies would still be held when
// the next one starts. Clearing it on both sides lets each test begin from nothing, and leaves
// nothing behind for other suites in the same process.
class RookieKingDataTest : public testing::Test {
protected:
    void SetUp() override { D::clear(); }
    void TearDown() override { D::clear(); }
};

// The bands go in as 3, 1, 2 and overlap on purpose: ranks 4 and 5 lie both in band 2 (2-5) and in
// band 3 (4-10). Rank 5 must give band 2, rank 6 band 3, and ranks 0 and 11 lie outside them all.
TEST_F(RookieKingDataTest, BandsReadEitherSpellingAndARankFindsTheLowestBandThatHoldsIt) {
    D::ApplyRewardList(Json::parse(R"([
        {"id":3,"min_rank":4,"max_rank":10,"reward_target1":"cash","reward_id1":0,"reward_amount1":"50","mailid":8003},
        {"id":1,"min_rank":1,"max_rank":1,"reward_target_1":"Cash","reward_amount_1":500,"reward_target_2":"Nope"},
        {"id":2,"min_rank":2,"max_rank":5,"reward_target_1":"GachaTicket","reward_amount_1":3}])"));
    ASSERT_EQ(D::GetRewardList().size(), 3u);
    EXPECT_EQ(D::GetRewardList()[0]->id, 1) << "held by the lowest rank first";
    // Band 3 is the one with unspaced keys, a lower-case target and its amount as text, so these
    // three lines cover the second spelling, the case-blind target and the text amount together.
    auto third = D::GetRewardById(3);
    EXPECT_EQ(third->reward_target[0], T::Cash);
    EXPECT_EQ(third->reward_amount[0], 50);
    EXPECT_EQ(third->mail_id, 8003);
    // An unknown target becomes None instead of dropping the band, and a band without a mail id
    // gets 8000.
    EXPECT_EQ(D::GetRewardById(1)->reward_target[1], T::None);
    EXPECT_EQ(D::GetRewardById(1)->mail_id, 8000);
    struct Case {
        int rank, band;
    } cases[] = {{1, 1}, {2, 2}, {5, 2}, {6, 3}, {10, 3}, {11, 0}, {0, 0}};
    for (auto& c : cases) {
        auto band = D::GetRewardForRank(c.rank);
        // A missing band comes back as null and is written as 0 here, which no band in the list
        // uses as its id.
        EXPECT_EQ(band ? band->id : 0, c.band) << "rank " << c.rank;
    }
    D::clear();
    EXPECT_EQ(D::GetRewardForRank(1), nullptr);
}

// The pair list repeats max_hide_channel (5, then 6) and holds a pair with an empty field name.
// The repeat must overwrite, and the nameless pair must not stop the pairs after it from being
// read.
TEST_F(RookieKingDataTest, ConstantsAsPairsReadLikeAnObjectAndATableWithoutThemClearsThem) {
    D::initModel(Json::parse(R"({"rookie_king_model_set":{"const":[
        {"field":"min_hide_channel","value":3},{"field":"max_hide_channel","value":5},{"field":"","value":1},
        {"field":"rookie_king_level","value":0},{"field":"max_hide_channel","value":6}]}})"));
    auto c = D::GetRookieKingConst();
    ASSERT_TRUE(c);
    EXPECT_EQ(c->min_hide_channel, 3);
    EXPECT_EQ(c->max_hide_channel, 6) << "a later pair wins";
    // The level was sent as 0, which counts as not set: the level needed is then 4.
    EXPECT_EQ(c->LevelNeeded(), 4);
    // This table has no constants at all. Those held from the first table must go rather than
    // linger beside the new data.
    D::initModel(Json::parse(R"({"rookie_king_reward_list":[]})"));
    EXPECT_EQ(D::GetRookieKingConst(), nullptr);
}

// Packs and windows are read by different rules, and this test holds them apart. A pack's number
// takes blanks, separators, brackets for a minus and exponents, while a window's flag is matched
// far more strictly.
TEST_F(RookieKingDataTest, PacksAndWindowsReadTheirValuesTolerantly) {
    struct Case {
        const char* json;
        int value;
        bool flag;
    } cases[] = {{R"(" 12 ")", 12, true},
                 {"2.9", 2, true},
                 {"null", 0, false},
                 {R"("true")", 0, true},
                 {"1", 1, true},
                 {R"("4294967297")", 1, true},
                 {R"("x")", 0, false},
                 {"0", 0, false},
                 {R"("+3")", 3, true},
                 // Any way of writing a whole number counts for an amount; a flag takes plain integers only.
                 {R"("1,000")", 1000, false},
                 {R"("12.00")", 12, false},
                 {R"x("(5)")x", -5, false},
                 {R"("7-")", -7, false},
                 {R"("2e3")", 2000, false},
                 {R"("12.5")", 0, false},
                 {R"("1e30")", 0, false}};
    for (auto& c : cases) {
        // Each value is parsed as the one element of an array and taken out again, so bare
        // numbers, texts and null all go through the same path.
        auto v = Json::parse(std::string("[") + c.json + "]")[0];
        // A number with a fraction is cut (2.9 gives 2), but a text with a real fraction gives 0,
        // as "12.5" does. The text 4294967297 is 2^32 + 1 and comes out as its low 32 bits, 1.
        EXPECT_EQ(D::ReadTolerantInt(v), c.value) << c.json;
        // The flag of 2.9 is left unchecked, so the true in that row promises nothing.
        if (std::string(c.json) != "2.9") EXPECT_EQ(D::ReadTolerantBool(v), c.flag) << c.json;
    }
    auto entry = Bean::makeBean<RookieKingEnterModel>(Json::parse(R"({"rookie_king_event_list":[
        {"event_id":"5","open":"TRUE","rush_open":"yes","start_at":"100","end_at":200}, 7,
        {"event_id":"x","open":1}]})"));
    // Three elements were sent and the bare 7 is dropped. The window whose id is "x" stays, with
    // id 0, so an unreadable id does not cost the record.
    ASSERT_EQ(entry->rookie_king_event_list.size(), 2u) << "elements that are no records are skipped";
    auto& ranking = *entry->rookie_king_event_list[0];
    EXPECT_EQ(ranking.event_id, 5);
    EXPECT_TRUE(ranking.open);
    EXPECT_FALSE(ranking.rush_open);
    EXPECT_EQ(ranking.end_at, 200);
    EXPECT_EQ(entry->rookie_king_event_list[1]->event_id, 0);
    EXPECT_FALSE(entry->rookie_king_event_list[1]->open) << "the number 1 is no flag for a window";
    // A window's flag is the text as it stands: blanks around it make it no flag, unlike a pack's flags.
    for (auto [json, flag] : {std::pair{R"("tRuE")", true},
                              {R"("1")", true},
                              {R"(" true ")", false},
                              {R"(" 1")", false},
                              {R"("yes")", false}}) {
        auto window = Bean::makeBean<RookieKingEventModel>(Json::parse(std::string(R"({"open":)") + json + "}"));
        EXPECT_EQ(window->open, flag) << json;
    }
    EXPECT_TRUE(entry->rookie_king_const_extra) << "never absent";
    // A window's id and state, and a pack page's next order, are 32-bit: a wider number does not read at all.
    auto wide = Bean::makeBean<RookieKingEventModel>(
        Json::parse(R"({"event_id":"4294967301","state":"-4294967295","end_at":"4294967301"})"));
    // 4294967301 is 2^32 + 5 and would wrap to 5, and the state would wrap to 1. Expecting 0 for
    // both tells a refused number from a wrapped one, unlike the pack values above.
    EXPECT_EQ(wide->event_id, 0);
    EXPECT_EQ(wide->state, 0);
    EXPECT_EQ(wide->end_at, 4294967301) << "the times are 64-bit";
    D::ApplyPackPage(Json::parse(R"({"rookie_king_pack_next_order":"4294967298","rookie_king_pack_list":[]})"));
    ASSERT_TRUE(D::GetPackPageModel());
    // Wrapping would give 2 here, so 0 shows that the number was refused.
    EXPECT_EQ(D::GetPackPageModel()->rookie_king_pack_next_order, 0);
    // Blanks around the digits are accepted, and the new page replaces the 0 left by the one
    // before.
    D::ApplyPackPage(Json::parse(R"({"rookie_king_pack_next_order":" 3 ","rookie_king_pack_list":[]})"));
    EXPECT_EQ(D::GetPackPageModel()->rookie_king_pack_next_order, 3);
}

// Vanguards are sorted by their target (20, 5, 10 becomes 5, 10, 20), but the ranking is not
// sorted at all: rank 2 was sent first and stays first.
TEST_F(RookieKingDataTest, ListsKeepTheirOrdersAndAnEmptyOwnRowLeavesTheHeldOne) {
    D::ApplyVanguardList(Json::parse(R"({"rookie_king_vanguard_list":[{"objective_value":20},{"objective_value":5},
        {"objective_value":10}],"player_rookie_king":{"player_id":7}})"));
    ASSERT_EQ(D::GetVanguardList().size(), 3u);
    EXPECT_EQ(D::GetVanguardList()[0]->objective_value, 5);
    EXPECT_EQ(D::GetVanguardList()[2]->objective_value, 20);
    EXPECT_EQ(D::GetPlayerRookieKing()->player_id, 7);

    D::ApplyRanking(Json::parse(R"({"rookie_king_ranking_list":[{"rank":2,"player_id":9},{"rank":1,"player_id":3}],
        "rookie_king_ranking_self":{"rank":40,"player_id":7,"name":"Me","relationship_exp":1.5}})"));
    ASSERT_EQ(D::GetRankingList().size(), 2u);
    EXPECT_EQ(D::GetRankingList()[0]->player_id, 9) << "the server's order is kept";
    EXPECT_EQ(D::GetRankingSelf()->relationship_exp, 0) << "only an integer is read";
    // An empty array in place of the own row means nothing new, so the row with rank 40 from the
    // reply above must still be held.
    D::ApplyRanking(Json::parse(R"({"rookie_king_ranking_self":[]})"));
    ASSERT_TRUE(D::GetRankingSelf());
    EXPECT_EQ(D::GetRankingSelf()->rank, 40);

    // With no entry applied yet, marking the contest as cleared must not create an entry model
    // just to carry the mark.
    D::SetHasRookieKingClear(true);
    EXPECT_EQ(D::GetEnterModel(), nullptr) << "nothing to mark before an entry";
    D::ApplyPackPage(Json::parse(R"({"rookie_king_pack_next_order":"3","rookie_king_pack_list":{"order":2},
        "rookie_king_shop_product_item":[{"product_id":4,"reward_type":"cash","reward_value":9},
                                         {"product_id":4,"reward_type":"","reward_value":1}]})"));
    ASSERT_TRUE(D::GetPackPageModel());
    EXPECT_EQ(D::GetPackPageModel()->rookie_king_pack_next_order, 3);
    // The pack list came as a single object instead of an array and is read as a list of one.
    ASSERT_EQ(D::GetPackPageModel()->rookie_king_pack_list.size(), 1u);
    // Two items share product 4. Both are kept in the order sent, the single lookup gives the
    // first of them, and an empty reward type reads as None without losing the item.
    EXPECT_EQ(D::GetShopProductItemListByProductId(4).size(), 2u);
    EXPECT_EQ(D::GetShopProductItemByProductId(4)->rewardType, T::Cash);
    EXPECT_EQ(D::GetShopProductItemListByProductId(4)[1]->rewardType, T::None);
    EXPECT_TRUE(D::GetShopProductItemListByProductId(5).empty());
}

}  // namespace

}  // namespace rookie_king_data_test
