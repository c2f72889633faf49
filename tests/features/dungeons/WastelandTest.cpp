// The wasteland's rules: its tables and the ship parts' bonuses, the record of the best run, the golem's climb and
// the upgrade reply's success.
#include <gtest/gtest.h>

#include <cmath>

#include "engine/core/Log.h"
#include "features/battle/battle/records/CombatUnitInfo.h"
#include "features/contents/dungeons/battle/CombatWastelandStates.h"
#include "features/contents/dungeons/data/WastelandDataSet.h"
#include "features/contents/dungeons/logic/WastelandLogic.h"
#include "features/contents/dungeons/screens/PopupCorvaneParts.h"
#include "foundation/core/Log.h"
#include "foundation/session/Comm.h"

namespace wasteland_test {

using namespace features;
using engine::Json;
using foundation::StatType;

namespace {

// One parts_model row as JSON text. The arguments are pasted in unescaped, so a quote or backslash
// in one would break the parse in load. An empty stat, target or feature still writes its key,
// with an empty string as its value.
std::string part(int id, const char* stat, const char* target, const char* feature = "") {
    return "{\"id\":" + std::to_string(id) + R"(,"unlock_level":1,"stat_type":")" + stat + R"(","target":")" + target +
           R"(","feature_type":")" + feature + "\"}";
}

// One parts_level_model row as JSON text, at a fixed cost of 100. With the default weights 0, 0, 1
// a rise is certain, so tests that care about the chance pass their own. std::to_string writes the
// value with six decimals, so 0.05f goes in as 0.050000.
std::string rank(int id, int level, float value, int down = 0, int keep = 0, int up = 1) {
    return "{\"corvane_parts_id\":" + std::to_string(id) + ",\"level\":" + std::to_string(level) +
           ",\"stat_value\":" + std::to_string(value) + ",\"core_cost\":100,\"down_weight\":" + std::to_string(down) +
           ",\"keep_weight\":" + std::to_string(keep) + ",\"up_weight\":" + std::to_string(up) + "}";
}

// Replaces the tables through InitModel, which also drops the player's state and held parts, so
// held parts must be set after it. Both arguments are rows already joined by commas, without the
// outer brackets. The three golem rows are the same for each test: a named element, an empty one
// and a numbered one, and the log test counts on the last two.
void load(const std::string& parts, const std::string& levels) {
    WastelandDataSet::InitModel(Json::parse(R"({"wasteland_model_set":{"boss_model":[
        {"id":100001,"monster_id":202,"base_life":3000,"base_atk":300,"attribute":"water","base_skill_prob":0.5},
        {"id":2,"attribute":""},{"id":3,"attribute":"2"}],"parts_model":[)" +
                                            parts + "],\"parts_level_model\":[" + levels + "]}}"));
}

// A unit with just its type set, which is what decides here whether a part aimed at All or at
// Captain reaches it.
UnitInfoRef unit(CombatUnitType type) {
    auto info = std::make_shared<CombatUnitInfo>();
    info->m_unitType = type;
    return info;
}

TEST(WastelandTest, TablesAndTheShipPartsBonuses) {
    // Part 7 has rows for ranks 9 and 10 alone, so its top rank is 10 and any lower rank held has
    // no row. Part 3's rank 0 carries the weight 16777217, one past the point where a float still
    // holds every whole number.
    load(part(1, "Atk", "All") + "," + part(2, "Atk", "Captain") + "," + part(3, "AtkSpdRatio", "All") + "," +
             part(4, "", "") + "," + part(5, "Def", "") + "," + part(6, "Atk_Stage", "All") + "," +
             part(7, "Atk", "All") + "," + part(8, "1", "5"),
         rank(1, 0, 0, 20, 30, 50) + "," + rank(1, 1, 0.05f) + "," + rank(2, 1, 0.10f) + "," + rank(3, 1, 0.2f) + "," +
             rank(4, 0, 0, 0, 0, 0) + "," + rank(5, 1, 0.3f) + "," + rank(6, 1, 0.4f) + "," + rank(7, 9, 0.5f) + "," +
             rank(7, 10, 0.6f) + "," + rank(3, 0, 0, 16777217, 0, 1));
    auto boss = WastelandDataSet::GetWastelandBossModel(100001);
    EXPECT_EQ(boss->attribute, foundation::Attribute::Water);
    EXPECT_EQ(boss->base_skill_prob, 0) << "the golem has no skill chance";
    EXPECT_EQ(WastelandDataSet::GetWastelandBossModel(2)->attribute, foundation::Attribute::Fire);
    // The tables name members; a number names none and reads as the first member.
    EXPECT_EQ(WastelandDataSet::GetWastelandBossModel(3)->attribute, foundation::Attribute::Fire);
    EXPECT_EQ(WastelandDataSet::GetCorvanePartsModel(8)->statType, StatType::None);
    EXPECT_EQ(WastelandDataSet::GetCorvanePartsModel(8)->targetBase, TargetBase::None);
    // 50 of 20 + 30 + 50 gives 0.5.
    EXPECT_FLOAT_EQ(WastelandDataSet::GetCorvanePartsLevelModel(1, 0)->UpWeight, 0.5f);
    // Three zero weights divide 0 by 0, which is NaN in floating point and no error.
    EXPECT_TRUE(std::isnan(WastelandDataSet::GetCorvanePartsLevelModel(4, 0)->UpWeight)) << "the row still loads";
    // 16777217 has no float of its own and rounds to 16777216; adding 1 in float would leave it
    // there. Summed as integers the total is 16777218, which a float holds exactly, so the two
    // orders give different chances.
    EXPECT_EQ(WastelandDataSet::GetCorvanePartsLevelModel(3, 0)->UpWeight, 1.0f / 16777218.0f)
        << "the weights are summed whole before the sum becomes a float";
    EXPECT_EQ(WastelandDataSet::GetCorvanePartsModel(4)->statType, StatType::None);
    EXPECT_TRUE(WastelandDataSet::IsPartsMaxLevel(7, 10));
    EXPECT_FALSE(WastelandDataSet::IsPartsMaxLevel(7, 9));
    EXPECT_TRUE(WastelandDataSet::IsPartsMaxLevel(99, 0)) << "a part without ranks is always at its top";

    // Part 7 is held at rank 3, which has no row. Part 6 raises Atk_Stage, a stat of its own, so
    // its 0.4 must stay out of the Atk sums below.
    WastelandDataSet::SetCorvaneParts(Json::parse(R"([{"corvane_parts_id":1,"level":1},{"corvane_parts_id":2,"level":1},
        {"corvane_parts_id":3,"level":1},{"corvane_parts_id":5,"level":1},{"corvane_parts_id":6,"level":1},
        {"corvane_parts_id":7,"level":3}])"));
    auto hero = unit(CombatUnitType::hero), captain = unit(CombatUnitType::player_captain);
    EXPECT_NEAR(WastelandDataSet::GetPartsBuffStat(StatType::Atk, *hero).toDouble(), 0.05, 1e-6);
    // The captain gets the part for All and the one for Captain, 0.05 + 0.10; the hero above gets
    // the first alone.
    EXPECT_NEAR(WastelandDataSet::GetPartsBuffStat(StatType::Atk, *captain).toDouble(), 0.15, 1e-6);
    // Part 3 is written as AtkSpdRatio, yet its 0.2 answers for both AtkSpd and AtkSpdRatio.
    EXPECT_NEAR(WastelandDataSet::GetPartsBuffStat(StatType::AtkSpd, *hero).toDouble(), 0.2, 1e-6);
    EXPECT_NEAR(WastelandDataSet::GetPartsBuffStat(StatType::AtkSpdRatio, *hero).toDouble(), 0.2, 1e-6);
    EXPECT_TRUE(WastelandDataSet::GetPartsBuffStat(StatType::Def, *hero).IsZero()) << "no target matches nobody";
    // A rank without its row adds nothing until the row is there.
    EXPECT_NEAR(WastelandDataSet::GetPartsBuffStat(StatType::Atk, *hero).toDouble(), 0.05, 1e-6);

    WastelandDataSet::SetPlayerWasteland(Json::parse(R"({"wasteland_level":3,"refresh_at":10})"));
    load(part(1, "Atk", "All"), rank(1, 0, 0));
    EXPECT_EQ(WastelandDataSet::GetPlayerWasteland(), nullptr) << "a new login sends the player's side again";
    EXPECT_TRUE(WastelandDataSet::GetCorvanePartsList().empty());
}

// The golem's element is told in the log whenever it falls back to fire, for an empty text as for an unknown one;
// a part's empty stat or target is the usual way of saying none and is not told.
TEST(WastelandTest, TheGolemsElementThatFallsBackToFireIsTold) {
    std::vector<std::string> warnings;
    // The listener holds a reference to the local warnings, so it must be removed before the test
    // returns. Unlisten therefore stands ahead of the ASSERT, which leaves the test at once when
    // it fails.
    int id = engine::Log::listen([&](engine::LogLevel written, std::string_view marked) {
        auto level = foundation::Log::severity(written, marked);
        auto line = foundation::Log::plain(marked);
        // Other sources may log during the load; keeping just the warnings that name the data set
        // makes the count of two exact.
        if (level == engine::LogLevel::Warning && line.find("WastelandDataSet") != std::string_view::npos)
            warnings.emplace_back(line);
    });
    load(part(4, "", ""), rank(4, 0, 0));
    engine::Log::unlisten(id);
    ASSERT_EQ(warnings.size(), 2u) << "the empty and the numbered element; the part's empty names are not told";
    EXPECT_NE(warnings[0].find("attribute"), std::string::npos);
    EXPECT_NE(warnings[1].find("attribute names no member: 2"), std::string::npos);
}

TEST(WastelandTest, TheListShowsNineParts) {
    std::string parts, levels;
    // Eleven parts, two more than the list holds, so the cut after the ninth shows.
    for (int id = 1; id <= 11; ++id) {
        parts += (id > 1 ? "," : "") + part(id, "Atk", "All");
        levels += (id > 1 ? "," : "") + rank(id, 0, 0);
    }
    load(parts, levels);
    auto listed = PopupCorvaneParts::ListedParts();
    EXPECT_EQ(listed, (std::vector<int>{1, 2, 3, 4, 5, 6, 7, 8, 9}));
}

TEST(WastelandTest, TheBestRunsRecord) {
    // Slot 4 is sent with hero 0, slots 5 and 6 and the captain are left out, and each must still
    // read as empty or zero.
    WastelandDataSet::SetPlayerWastelandParty(Json::parse(R"({"wasteland_level":7,"best_damage_hero_id":2,
        "best_damage":"500","hero_1":{"hero_id":1,"damage":"10"},"hero_2":{"hero_id":2,"damage":"50"},
        "hero_3":{"hero_id":3,"damage":"50"},"hero_4":{"hero_id":0}})"));
    auto best = WastelandDataSet::GetPlayerWastelandParty();
    ASSERT_EQ(best->heroViewList.size(), 6u) << "one entry a slot, empty ones too";
    EXPECT_EQ(best->heroViewList[3]->hero_id, 0);
    EXPECT_TRUE(best->captainDamage.IsZero());
    // 10 + 50 + 50; the best single hit of 500 is no part of the sum.
    EXPECT_NEAR(best->TotalDamage.toDouble(), 110, 1e-9);
    WastelandDataSet::SetPlayerWastelandParty(Json());
    // The pointers are compared, so the very same record must still be held, not an equal copy.
    EXPECT_EQ(WastelandDataSet::GetPlayerWastelandParty(), best) << "an absent record keeps the last";
}

TEST(WastelandTest, TheGolemClimbsALevelForEachBarEmptied) {
    // Each level's bar is 1.1 times the one before, counted from level 1: 3000, then 3300, and one
    // step back for level 0, about 2727.
    EXPECT_NEAR(WastelandDataSet::GetWastelandBossHp(BBNumber(3000), 1).toDouble(), 3000, 1e-6);
    EXPECT_NEAR(WastelandDataSet::GetWastelandBossHp(BBNumber(3000), 2).toDouble(), 3300, 0.01);
    EXPECT_NEAR(WastelandDataSet::GetWastelandBossHp(BBNumber(3000), 0).toDouble(), 3000 / 1.1, 0.01);
    WastelandBossUnit golem;
    EXPECT_NEAR(golem.nextLevelDmg.toDouble(), 3000, 1e-6);
    golem.totalDmg = BBNumber(3000);
    golem.UpdateLevel();
    EXPECT_EQ(golem.curLevel, 1) << "exactly a bar is not yet more than it";
    EXPECT_TRUE(golem.GetCurLeftHp().IsZero());
    // totalDmg is the run's whole damage, not one hit. The first three bars add up to 9930, and
    // the fourth, 3993, would need more than 13923, so the climb stops at level 4.
    golem.totalDmg = BBNumber(10000);
    golem.UpdateLevel();
    EXPECT_EQ(golem.curLevel, 4) << "3000 + 3300 + 3630 lie below 10000";
    // A hit beyond any table climbs no further than the bound in one go, and the golem goes berserk.
    golem.totalDmg = BBNumber::Pow(BBNumber(10), 9000);
    golem.UpdateLevel();
    // The bound counts from the level the golem already had, hence the 4.
    EXPECT_EQ(golem.curLevel, 4 + WastelandBossUnit::MAX_LEVEL_UP_PER_HIT);
    EXPECT_TRUE(golem.isBerserkMode);
}

TEST(WastelandTest, AnUpgradeCountsAsASuccessOnlyWhenTheRankRises) {
    // Loading empties the held parts, so the first reply is measured against rank 0.
    load(part(1, "Atk", "All"), rank(1, 0, 0) + "," + rank(1, 5, 0.1f) + "," + rank(1, 4, 0.08f));
    struct Case {
        const char* reply;
        bool success;
    } cases[] = {{R"({"corvane_parts":{"corvane_parts_id":1,"level":5}})", true},
                 {R"({"corvane_parts":{"corvane_parts_id":1,"level":5}})", false},
                 {R"({"corvane_parts":{"corvane_parts_id":1,"level":4}})", false},
                 {R"({"corvane_parts":{"corvane_parts_id":1,"level":5}})", true}};
    // The cases build on each other, since the held rank carries over: 0 to 5 rises, 5 to 5 stays,
    // 5 to 4 falls, and 4 to 5 rises again. Their order matters.
    for (auto& c : cases) {
        // success starts as the opposite of what is expected, so a callback that never runs cannot
        // pass.
        bool told = false, success = !c.success;
        WastelandLogic::reset();
        // The request goes first to hand over the callback; the reply is then passed straight to
        // the handler, with no server in between.
        WastelandLogic::UpgradeCorvaneParts(1, [&](bool s) { told = true, success = s; }, nullptr);
        foundation::Response res;
        res.json = Json::parse(c.reply);
        WastelandLogic::AfterUpgradeCorvaneParts(res);
        EXPECT_TRUE(told);
        EXPECT_EQ(success, c.success) << c.reply;
    }
    EXPECT_EQ(WastelandDataSet::GetCorvaneParts(1)->level, 5);
}

}  // namespace

}  // namespace wasteland_test
