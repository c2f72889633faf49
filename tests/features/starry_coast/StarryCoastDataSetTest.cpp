// The starry coast's records and data set: names read leniently, the lists that come as spaced texts, points,
// shovel regeneration, the sweep research, and what a table load resets.
#include <gtest/gtest.h>

#include "features/contents/starry_coast/data/StarryCoastDataSet.h"
#include "foundation/core/Locale.h"
#include "support/NameWarnings.h"

namespace starry_coast_data_set_test {

using namespace features;
using engine::Json;
using D = StarryCoastDataSet;

namespace {

// The table holds deliberate oddities: maps 3 and 5 are both Cancer and Hard, map 6 has no relic
// type and an unreadable difficulty, map 2 has no difficulty, and two relic pool rows share an id.
// Everything is static, hence the reset on both sides of each test.
class StarryCoastDataSetTest : public ::testing::Test {
protected:
    void SetUp() override {
        D::reset();
        D::InitModel(Json::parse(R"({"starry_coast_model_set":{
            "const":{"max_coast_shovel":10,"coast_shovel_tick":1800},
            "map":[{"id":1,"relic_type":"Cancer","difficulty":"easy"},{"id":2,"relic_type":"Aries"},
                   {"id":3,"relic_type":"cancer","difficulty":"Hard"},{"id":4,"relic_type":"Libra","difficulty":"Hard"},
                   {"id":5,"relic_type":"Cancer","difficulty":"Hard"},{"id":6,"difficulty":"Impossible"}],
            "tile":[{"id":1,"hp":1}],"obstacle":[],"relic_pool":[{"id":1,"relic_id":101},{"id":1,"relic_id":102}],
            "reward_pool":[{"id":1,"reward_type":"Nonsense","reward_value":5}],
            "research":[{"id":7,"research_type":"SweepDifficulty"},{"id":8,"research_type":"SweepCost"}],
            "research_level":[{"research_id":7,"level":0,"stat_value":3},{"research_id":7,"level":1,"stat_value":2},
                              {"research_id":8,"level":0,"stat_value":5}]}})"));
    }
    void TearDown() override { D::reset(); }
};

TEST_F(StarryCoastDataSetTest, TablesReadTheirNamesLenientlyAndKeepTheirOrder) {
    EXPECT_EQ(D::GetMapModel(1)->difficulty, CoastDifficulty::Easy);
    EXPECT_EQ(D::GetMapModel(2)->difficulty, CoastDifficulty::Normal) << "no difficulty is Normal";
    EXPECT_EQ(D::GetMapModel(6)->difficulty, CoastDifficulty::Normal) << "an unknown one too";
    EXPECT_EQ(D::GetMapModel(6)->relicType, RelicType::NONE);
    // Each type is listed once, in the order it first appears in the map rows. The missing type of
    // map 6 counts as an entry of its own, NONE.
    EXPECT_EQ(D::MapRelicTypeList,
              (std::vector<RelicType>{RelicType::Cancer, RelicType::Aries, RelicType::Libra, RelicType::NONE}));
    EXPECT_EQ(D::GetMapModel(RelicType::Cancer, CoastDifficulty::Hard)->id, 3) << "the first of two in the table";
    // Maps 1, 3 and 5; the lower-case "cancer" of map 3 belongs with the others.
    EXPECT_EQ(D::GetMapModelList(RelicType::Cancer).size(), 3u);
    // Pool rows with the same id gather into one list, unlike a repeated relic id, where the later
    // row replaces the earlier.
    EXPECT_EQ(D::GetRelicPoolModel(1)->size(), 2u);
    EXPECT_EQ(D::GetResearchModel(CoastResearchType::SweepCost)->id, 8);
    // Both kinds of miss give null: a level that a known research lacks, and a research that has
    // no levels at all.
    EXPECT_EQ(D::GetResearchLevelModel(7, 5), nullptr);
    EXPECT_EQ(D::GetResearchLevelModel(99, 0), nullptr);
}

// A name the tables cannot read falls back to the field's default through the common enumeration reader, which
// says so in the log, a missing name as much as an unknown one.
TEST_F(StarryCoastDataSetTest, ANameThatReadsAsNoMemberIsWarnedOf) {
    // Collecting starts after SetUp's load, whose table has unreadable names of its own. In this
    // table the relic and research types are readable, so the two difficulties account for both
    // lines.
    test_support::NameWarnings warnings;
    D::InitModel(Json::parse(R"({"starry_coast_model_set":{"const":{},
        "map":[{"id":1,"relic_type":"Leo","difficulty":"Impossible"},{"id":2,"relic_type":"Leo"}],
        "research":[{"id":7,"research_type":"SweepDifficulty"}]}})"));
    EXPECT_EQ(D::GetMapModel(1)->difficulty, CoastDifficulty::Normal);
    EXPECT_EQ(D::GetMapModel(2)->difficulty, CoastDifficulty::Normal);
    EXPECT_EQ(warnings.lines, (std::vector<std::string>{"[StringToEnum] Parse failed!! String is Impossible",
                                                        "[StringToEnum] String is null!! String is "}));
}

TEST_F(StarryCoastDataSetTest, ThePlayersRecordsReadTheirListsPointsAndShovels) {
    // The double and the trailing space are part of the check: blanks between numbers must not
    // turn into entries.
    D::SetPlayer(Json::parse(R"({"coast_shovel":9,"last_coast_shovel_at":1000,"clear_map_list":"3  12 "})"));
    auto& p = *D::Player;
    EXPECT_EQ(p.clearMapList, (std::vector<int>{3, 12}));
    EXPECT_TRUE(p.IsClear(0)) << "no prerequisite";
    EXPECT_TRUE(p.IsClear(12));
    EXPECT_FALSE(p.IsClear(4));
    // One shovel is missing, 9 of 10, and a tick is 1800. The stamp moves by the tick that was
    // granted, 1000 + 1800 = 2800, and stays there on the second call because a full stock gains
    // nothing.
    p.UpdateCoastShovel();
    EXPECT_EQ(p.coast_shovel, 10);
    EXPECT_EQ(p.last_coast_shovel_at, 2800);
    p.UpdateCoastShovel();
    EXPECT_EQ(p.coast_shovel, 10) << "the cap holds";
    EXPECT_EQ(p.last_coast_shovel_at, 2800);

    // Coordinates arrive as text or as numbers, and both forms must lead to the same point, or the
    // second record would not replace the first.
    D::SetPlayerTile(Json::parse(R"([{"pos_x":"4","pos_y":"2","hp":1},{"pos_x":4,"pos_y":2,"hp":0}])"));
    ASSERT_NE(D::GetPlayerTile({4, 2}), nullptr);
    EXPECT_EQ(D::GetPlayerTile({4, 2})->hp, 0) << "the later record of a point wins";
    EXPECT_EQ(D::GetRelicCount(), 0);
    // The second tile carries no is_get and so counts as not yet taken.
    D::SetPlayerRelicTile(Json::parse(R"([{"pos_x":1,"pos_y":1,"is_get":true},{"pos_x":2,"pos_y":1}])"));
    EXPECT_EQ(D::GetRelicCount(), 1);

    // An entry that is not a number is skipped and the ones after it are still read. No text at
    // all, as in the nullopt call below, empties the list.
    D::SetUnlockMapList(std::string("5 x 7"));
    EXPECT_EQ(D::UnlockMapList, (std::vector<int>{5, 7}));
    D::SetUnlockMapList(std::nullopt);
    EXPECT_TRUE(D::UnlockMapList.empty());
    // Filled again so that the load has something to keep. The player and the tiles set above are
    // dropped by the same load.
    D::SetUnlockMapList(std::string("5"));
    D::InitModel(Json::parse(R"({"starry_coast_model_set":{"const":{}}})"));
    EXPECT_EQ(D::Player, nullptr);
    EXPECT_EQ(D::GetPlayerTile({4, 2}), nullptr);
    EXPECT_EQ(D::UnlockMapList, (std::vector<int>{5})) << "a table load keeps the unlocked maps";
}

TEST_F(StarryCoastDataSetTest, TheSweepResearchCoversDifficultiesUpToItsLevelsValue) {
    // Each line is a key and its text, parted by "||", and {0} takes the value. DIFFICULTY_2 is
    // Normal, so a stat value of 2 reads as "Normal".
    foundation::Locale::localeDataSet(
        "COAST.SWEEP_ALLOW||Sweeps nothing yet\nCOAST.RESEARCH_DESC_7||Sweeps up to {0}\n"
        "COAST.DIFFICULTY_2||Normal\nCOAST.RESEARCH_DESC_8||{0} shovels a sweep");
    // Map 3 is Hard. The player has no research record yet, which counts as level 0, whose value 3
    // still reaches Hard.
    D::SetPlayerMap(Json::parse(R"({"map_id":3})"));
    EXPECT_TRUE(D::PlayerMap->CanSweepDifficulty()) << "level 0 allows up to Hard";
    EXPECT_EQ(D::GetResearchDesc(7), "Sweeps nothing yet") << "level 0 of the sweep research, whatever its value";
    // Level 1 of this table has the lower value 2, which covers up to Normal, so the Hard map
    // falls out of reach.
    D::SetPlayerResearch(Json::parse(R"({"research_id":7,"level":1})"));
    EXPECT_FALSE(D::PlayerMap->CanSweepDifficulty());
    EXPECT_EQ(D::GetResearchDesc(7), "Sweeps up to Normal");
    // This research is at level 0 too, yet its own text is used with the value 5: the "nothing
    // yet" text belongs to the sweep difficulty research.
    EXPECT_EQ(D::GetResearchDesc(8), "5 shovels a sweep");
}

}  // namespace

}  // namespace starry_coast_data_set_test
