/*
 * Builds ranking rows from JSON and checks how RankingDataSet keeps them, with no server or screen
 * involved. Bean::makeBean turns one JSON object into one row; the store's list setters do the
 * same for whole arrays, index the rows by rank and hand them back in that order. Own rows sit
 * beside the lists as static members with their own rule for a null reply. The abyss ranking adds
 * two side tables, rune counts and hide flags, which are filled together with its list.
 */
#include <gtest/gtest.h>

#include "features/captain/data/PlayerCaptain.h"
#include "features/social/ranking/data/RankingDataSet.h"

namespace ranking_data_test {

using namespace features;
using engine::Json;

namespace {

class RankingDataTest : public ::testing::Test {
protected:
    // The store is static and outlives a test, so it is emptied on both sides: before, against
    // rows left by an earlier test of the run, and after, so that none are passed on.
    void SetUp() override { RankingDataSet::Clear(); }
    void TearDown() override { RankingDataSet::Clear(); }

    // Keeps the order of the rows as given, so comparing the result with a literal vector checks
    // both which ranks are there and how the store sorted them.
    template <class T>
    static std::vector<int> ranks(const std::vector<engine::Ref<T>>& rows) {
        std::vector<int> out;
        for (auto& r : rows) out.push_back(r->rank);
        return out;
    }
};

TEST_F(RankingDataTest, RowsFillFromTheirKeysAndLeaveTheRestEmpty) {
    // Level and name are left out on purpose: a missing number reads as 0, while a missing name
    // stays an empty optional and can be told from an empty text.
    auto stage = foundation::Bean::makeBean<RankingItemStage>(Json::parse(
        R"({"player_id":7,"rank":3,"stage":120,"captain_view":{"set_skin":2,"gender":"Female"},"player_frame":"gold"})"));
    EXPECT_EQ(stage->player_id, 7);
    EXPECT_EQ(stage->rank, 3);
    EXPECT_EQ(stage->stage, 120);
    EXPECT_EQ(stage->level, 0);
    EXPECT_FALSE(stage->name.has_value());
    ASSERT_TRUE(stage->captainView);
    EXPECT_EQ(stage->captainView->set_skin, 2);
    EXPECT_EQ(stage->player_frame, "gold");

    // A captain_view that is not an object, here the number 5, makes no view at all, so code that
    // reads a row has to test captainView first.
    auto noLook = foundation::Bean::makeBean<RankingItemHero>(Json::parse(R"({"rank":1,"captain_view":5})"));
    EXPECT_FALSE(noLook->captainView);

    // The damage comes as text and is compared as a BBNumber; a row without the key equals a
    // default BBNumber.
    auto waste = foundation::Bean::makeBean<RankingItemWasteland>(Json::parse(R"({"week_damage":"123456789"})"));
    EXPECT_EQ(waste->weekDamage, BBNumber(std::string("123456789")));
    EXPECT_EQ(foundation::Bean::makeBean<RankingItemWasteland>(Json::parse("{}"))->weekDamage, BBNumber());

    // The level tower's row tolerates what the others would refuse.
    auto levelTower = foundation::Bean::makeBean<RankingItemLevelTower>(
        Json::parse(R"({"rank":"x","max_cleared_floor":40,"score":null,"name":"Ann"})"));
    // The unreadable rank falls back to 0 and does not stop the reading: the floor and the name
    // that follow it are still filled.
    EXPECT_EQ(levelTower->rank, 0);
    EXPECT_EQ(levelTower->max_cleared_floor, 40);
    EXPECT_EQ(levelTower->name, "Ann");

    // A name, guild name or frame sent as a number reads as its text in the level tower's row as in the others.
    const char* numbers = R"({"name":1234,"guild_name":56,"player_frame":7,"rank":1})";
    auto towerNumbers = foundation::Bean::makeBean<RankingItemLevelTower>(Json::parse(numbers));
    auto stageNumbers = foundation::Bean::makeBean<RankingItemStage>(Json::parse(numbers));
    // The two rows have different types, so both are cast to the shared base to go through one
    // loop.
    for (const RankingItem* row :
         {static_cast<const RankingItem*>(towerNumbers.get()), static_cast<const RankingItem*>(stageNumbers.get())}) {
        EXPECT_EQ(row->name, "1234");
        EXPECT_EQ(row->guild_name, "56");
        EXPECT_EQ(row->player_frame, "7");
    }
}

TEST_F(RankingDataTest, KeyListsPutTheSharedKeysFirstAndEachOnce) {
    EXPECT_EQ(RankingItem::getInitBeanData(),
              (std::vector<std::string>{"player_id", "name", "guild_name", "level", "rank", "tag", "player_frame"}));
    // Seven shared keys and three extra ones make nine, not ten, because "rank" is already among
    // the shared ones; the extras keep their order at the end.
    auto withExtra = RankingItem::getInitBeanData({"stage", "rank", "stage_change_at"});
    EXPECT_EQ(withExtra.size(), 9u);
    EXPECT_EQ(withExtra.back(), "stage_change_at");
    EXPECT_EQ(RankingItemGuild::getInitBeanData({"fame"}).back(), "fame");

    // The level tower's row reads its keys by hand, and registers them after the shared ones all the same.
    std::vector<std::string> levelTowerKeys;
    for (const auto& f : RankingItemLevelTower().beanFields()) levelTowerKeys.push_back(f.name);
    EXPECT_EQ(levelTowerKeys, (std::vector<std::string>{"player_id", "name", "guild_name", "level", "rank", "tag",
                                                        "player_frame", "score", "time_score", "max_cleared_floor",
                                                        "max_floor_cleared_at", "max_floor_clear_ms"}));
}

TEST_F(RankingDataTest, ListsAreOrderedByRankAndALaterRowOfARankReplacesTheEarlier) {
    // Five entries leave three rows: the bare 7 is dropped, and "b" takes rank 1 from "a" because
    // it comes later. Rank 0 is kept as a row like the others and sorts first.
    RankingDataSet::setRankingStageList(
        Json::parse(R"([{"rank":3,"name":"c"},{"rank":1,"name":"a"},{"rank":0,"name":"z"},7,{"rank":1,"name":"b"}])"));
    auto rows = RankingDataSet::getRankingStageList();
    EXPECT_EQ(ranks(rows), (std::vector<int>{0, 1, 3}));
    EXPECT_EQ(rows[1]->name, "b");
    EXPECT_EQ(RankingDataSet::getRankingStage(3)->name, "c");
    // A rank nobody holds gives an empty reference, not the nearest row.
    EXPECT_FALSE(RankingDataSet::getRankingStage(2));

    // Ranks are ordered as numbers: as text, 120 would come before 45.
    RankingDataSet::setRankingTowerInfiniteLeagueList(
        Json::parse(R"([{"rank":120,"league_rank":2},{"rank":45,"league_rank":1},{"rank":300,"league_rank":3}])"));
    EXPECT_EQ(ranks(RankingDataSet::getRankingTowerInfiniteLeagueList()), (std::vector<int>{45, 120, 300}));

    // A null list empties the ranking, unlike a null own row, which most rankings ignore.
    RankingDataSet::setRankingStageList(Json());
    EXPECT_TRUE(RankingDataSet::getRankingStageList().empty());
}

TEST_F(RankingDataTest, ANoneMyRowKeepsTheOldOneExceptForAbyssAndGuilds) {
    // All four own rows are filled first, so that what remains after the null calls tells keeping
    // from clearing.
    auto row = Json::parse(R"({"rank":5})");
    RankingDataSet::setMyRankingArena(row);
    RankingDataSet::setMyRankingAbyss(row);
    RankingDataSet::setMyGuildRankingFame(row);
    RankingDataSet::setMyGuildRankingGuildBoss(row);
    RankingDataSet::setMyRankingArena(Json());
    RankingDataSet::setMyRankingAbyss(Json());
    RankingDataSet::setMyGuildRankingFame(Json::parse("null"));
    RankingDataSet::setMyGuildRankingGuildBoss(Json());
    ASSERT_TRUE(RankingDataSet::myRankingArena);
    EXPECT_EQ(RankingDataSet::myRankingArena->rank, 5);
    EXPECT_FALSE(RankingDataSet::myRankingAbyss);
    EXPECT_FALSE(RankingDataSet::myGuildRankingFame);
    EXPECT_FALSE(RankingDataSet::myGuildRankingGuildBoss);
}

TEST_F(RankingDataTest, AbyssRowsCarryTheirRuneCountsAndHideFlagsIndexByIndex) {
    // The three arrays are matched by their position in the reply, not by rank. "broken" makes no
    // row but still uses up index 1, so {"Peerless":9} belongs to nobody and rank 2, at index 2,
    // gets {"Legendary":1}. Rank 3 sits at index 3, past the last counts.
    RankingDataSet::setRankingAbyssAndRuneAmountList(
        Json::parse(R"([{"rank":1,"player_id":11},"broken",{"rank":2,"player_id":12},{"rank":3,"player_id":13},
                        {"rank":4,"player_id":14}])"),
        Json::parse(R"([{"Peerless":4,"Legendary":2},{"Peerless":9},{"Legendary":1}])"),
        Json::parse(R"([1,1,{"hide_rune":1},{},"1"])"));
    EXPECT_EQ(ranks(RankingDataSet::getRankingAbyssList()), (std::vector<int>{1, 2, 3, 4}));
    auto first = RankingDataSet::GetAbyssRuneAmountByRank(1);
    ASSERT_TRUE(first);
    EXPECT_EQ(first->at("Peerless"), 4);
    // Grades the reply does not mention are stored as 0, so a lookup with at() finds all five keys
    // and does not throw.
    EXPECT_EQ(first->at("Common"), 0);
    EXPECT_EQ(first->size(), 5u);
    EXPECT_EQ(RankingDataSet::GetAbyssRuneAmountByRank(2)->at("Legendary"), 1);  // index 2, past the broken row
    EXPECT_FALSE(RankingDataSet::GetAbyssRuneAmountByRank(3));                   // the counts ran out
    // Flags are looked up by player id, while counts are looked up by rank. A flag may be a number
    // or an object with hide_rune; the empty object of player 13, the text "1" of player 14 and
    // the unknown player 99 all read as 0.
    EXPECT_EQ(RankingDataSet::GetAbyssHideRune(11), 1);
    EXPECT_EQ(RankingDataSet::GetAbyssHideRune(12), 1);
    EXPECT_EQ(RankingDataSet::GetAbyssHideRune(13), 0);
    EXPECT_EQ(RankingDataSet::GetAbyssHideRune(14), 0);
    EXPECT_EQ(RankingDataSet::GetAbyssHideRune(99), 0);

    // The counts and flags have to go with the list, or those of the previous reply would show on
    // the next rows.
    RankingDataSet::setRankingAbyssAndRuneAmountList(Json(), Json(), Json());
    EXPECT_TRUE(RankingDataSet::getRankingAbyssList().empty());
    EXPECT_FALSE(RankingDataSet::GetAbyssRuneAmountByRank(1));
    EXPECT_EQ(RankingDataSet::GetAbyssHideRune(11), 0);
}

TEST_F(RankingDataTest, ClearForgetsEveryRankingAndEveryMyRow) {
    // Fills one sample of each kind of state: an own row, a plain list, and the abyss list with
    // its two side tables.
    RankingDataSet::setMyRankingStage(Json::parse(R"({"rank":12345,"name":"me"})"));
    RankingDataSet::setRankingHeroList(Json::parse(R"([{"rank":1}])"));
    RankingDataSet::setRankingAbyssAndRuneAmountList(Json::parse(R"([{"rank":1,"player_id":3}])"),
                                                     Json::parse(R"([{}])"), Json::parse("[1]"));
    RankingDataSet::Clear();
    EXPECT_FALSE(RankingDataSet::myRankingStage);
    EXPECT_TRUE(RankingDataSet::getRankingHeroList().empty());
    EXPECT_FALSE(RankingDataSet::GetAbyssRuneAmountByRank(1));
    EXPECT_EQ(RankingDataSet::GetAbyssHideRune(3), 0);
}

}  // namespace

}  // namespace ranking_data_test
