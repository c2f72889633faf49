// The ship, engine, room, research and component rules read from their tables: the ships' effect, the engine's
// steps and prices, the rooms' neutral bonuses, the research costs and cash price, and the components' prices and
// odds.
#include <gtest/gtest.h>

#include "engine/core/Log.h"
#include "features/corvane/CorvaneInstall.h"
#include "features/corvane/data/CorvaneComponentDataSet.h"
#include "features/corvane/data/CorvaneDataSet.h"
#include "features/corvane/data/EngineDataSet.h"
#include "features/corvane/data/FacilityDataSet.h"
#include "features/corvane/data/LaboratoryDataSet.h"
#include "features/heroes/data/HeroDataSet.h"
#include "foundation/core/CommonEnum.h"
#include "foundation/core/FeatureTypeManager.h"
#include "foundation/core/Log.h"
#include "foundation/core/ResultItem.h"
#include "support/EngineFixture.h"
#include "support/NameWarnings.h"

namespace corvane_tables_test {

using namespace features;
using engine::Json;

namespace {

class CorvaneTablesTest : public testing_support::EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        foundation::FeatureTypeManager::clear();
    }
    void TearDown() override {
        CorvaneDataSet::clear();
        EngineDataSet::clear();
        FacilityDataSet::clear();
        LaboratoryDataSet::clear();
        TrainingDataSet::clear();
        CorvaneComponentDataSet::clear();
        foundation::FeatureTypeManager::clear();
        HeroDataSet::ClearPlayerSessionData();
        EngineTest::TearDown();
    }
};

// A ship's picture is its own where the package has one and the first ship's otherwise, in a reward line as on the
// ship's own screens.
TEST_F(CorvaneTablesTest, AShipWithoutItsOwnPictureShowsTheFirstShipsInARewardLine) {
    installCorvane();
    auto saved = foundation::CommonEnumUtil::spriteExists;
    foundation::CommonEnumUtil::spriteExists = [](const std::string&, const std::string& name) {
        return name == "Img_corvane_1" || name == "Img_corvane_2";
    };
    using foundation::ResultItemUtil;
    using T = foundation::ResultItemTarget;
    struct Case {
        int ship;
        const char* shown;
    } cases[] = {{2, "Img_corvane_2"}, {7, "Img_corvane_1"}};
    for (auto& c : cases) {
        auto icon = ResultItemUtil::getResultItemSprite(T::Corvane, c.ship);
        EXPECT_EQ(icon.atlas, AtlasName::IMAGE_CORVANE) << c.ship;
        EXPECT_EQ(icon.name, c.shown) << c.ship;
    }
    foundation::CommonEnumUtil::spriteExists = saved;
}

TEST_F(CorvaneTablesTest, OwnedShipsAddTheirEffectWhetherFlownOrNot) {
    CorvaneDataSet::initModel(Json::parse(R"({"corvane_model_set":{"corvane_const":{},"corvane_model":[
        {"id":1,"acquire_type":"CaptainLevel","stat_value":5},{"id":3,"acquire_type":"nonsense","stat_value":7.5}]}})"));
    expectErrors();  // the unknown acquisition name is a warning
    EXPECT_EQ(CorvaneDataSet::getCorvaneModel(3)->acquireType, CorvaneModel::AcquireType::NONE);
    CorvaneDataSet::SetPlayerCorvane(
        Json::parse(R"({"corvane_id":1,"have_corvane_list":"1 3  9","laboratory_id":0,"laboratory_level_up_at":0})"));
    auto ship = CorvaneDataSet::playerCorvane();
    EXPECT_EQ(ship->have_corvane_id, (std::vector<int>{1, 3, 9})) << "an id without a row is kept and adds nothing";
    EXPECT_FLOAT_EQ(ship->TotalEffectValue, 12.5f);
    EXPECT_FLOAT_EQ(CorvaneDataSet::GetCorvaneAtkEffect(), 0.125f) << "no battle running: the ships count";
    EXPECT_FALSE(ship->IsLaboratoryLevelingFinish()) << "no research runs, whatever the end time";
    CorvaneDataSet::AddCorvane(1);
    EXPECT_FLOAT_EQ(CorvaneDataSet::playerCorvane()->TotalEffectValue, 17.5f) << "a won ship counts at once";
    CorvaneDataSet::SetPlayerCorvane(Json());
    EXPECT_TRUE(CorvaneDataSet::playerCorvane()) << "an absent record changes nothing";
    CorvaneDataSet::initModel(Json::parse(R"({"corvane_model_set":{"corvane_model":[]}})"));
    EXPECT_FALSE(CorvaneDataSet::playerCorvane()) << "a table load forgets the fleet until the player data comes";
}

// Every battle loads the flown ship's template and the lobby its skeleton data, each by its file's own name, as
// the side view of any ship does; with no fleet yet the first ship stands in.
TEST_F(CorvaneTablesTest, ShipAssetsAreNamedWithTheirFileExtensions) {
    EXPECT_EQ(CorvaneDataSet::GetCurrentCorvanePrefab(), "corvane/corvane_1.prefab");
    CorvaneDataSet::SetPlayerCorvane(Json::parse(R"({"corvane_id":3,"have_corvane_list":"1 3"})"));
    EXPECT_EQ(CorvaneDataSet::GetCurrentCorvanePrefab(), "corvane/corvane_3.prefab");
    EXPECT_EQ(CorvaneDataSet::GetCurrentCorvaneSkeleton(), "corvane/skeleton/corvane_3_SkeletonData.asset");
    EXPECT_EQ(CorvaneDataSet::GetCorvaneSidePrefab(7), "corvane/corvane_side_7.prefab");
}

class EngineTablesTest : public CorvaneTablesTest {
protected:
    void SetUp() override {
        CorvaneTablesTest::SetUp();
        EngineDataSet::InitModel(Json::parse(R"({"engine_model_set":{"engine_const":{"get_mana_time":3},
            "engine_model":[{"grade":1,"reinforce_count":3},{"grade":2,"reinforce_count":5},
                            {"grade":3,"reinforce_count":0},{"grade":4,"reinforce_count":2}]}})"));
    }
    Ref<PlayerEngine> engineAt(int grade, int reinforce) {
        EngineDataSet::SetPlayerEngine(Json::parse(fmt::format(R"({{"grade":{},"reinforce":{}}})", grade, reinforce)));
        return EngineDataSet::playerEngine();
    }
};

TEST_F(EngineTablesTest, StepsCountFromTheFirstGradeAndPricesGrowByTheSinglePrecisionFactor) {
    struct Case {
        int grade, reinforce, total;
        double price, pass;
    };
    // Step 1 is 1200 x 1.2999999523; at the last step of a grade the price doubles and the pass price equals it.
    const double step1 = 1559.9999427, step2 = 3041.9997768, upgrade3 = 2 * 6151.5993231;
    const Case cases[] = {{1, 0, 0, 1000, 1000 + step1 + step2 + upgrade3},
                          {1, 1, 1, step1, step1 + step2 + upgrade3},
                          {1, 3, 3, upgrade3, upgrade3},
                          // A record past its grade's count: only the last step of a grade is doubled, and no step
                          // of the grade is left to pass.
                          {1, 4, 4, 11995.6182400, 0}};
    for (auto& c : cases) {
        auto e = engineAt(c.grade, c.reinforce);
        EXPECT_EQ(e->TotalReinforce, c.total);
        EXPECT_NEAR(EngineDataSet::GetUpPrice(*e).toDouble(), c.price, 0.01) << c.reinforce;
        EXPECT_NEAR(EngineDataSet::GetUpGradePrice(*e).toDouble(), c.pass, 0.05) << c.reinforce;
    }
    EXPECT_EQ(engineAt(3, 0)->TotalReinforce, 4 + 6) << "grades below count their steps and their upgrade";
    EXPECT_TRUE(engineAt(3, 0)->upgradeNext()) << "a grade without reinforce steps always offers the upgrade";
    EXPECT_TRUE(EngineDataSet::IsMaxGrade(4));
    EXPECT_NEAR(EngineDataSet::CreateManaAmount(1, 0).toDouble(), 100, 1e-9);
    EXPECT_NEAR(EngineDataSet::CreateManaAmount(2, 4).toDouble(), 16000, 1e-6);
    EXPECT_EQ(EngineDataSet::CreateManaAmount(9, 4).toDouble(), 0) << "a grade without a row makes nothing";
}

TEST_F(CorvaneTablesTest, RoomsGiveTheirNeutralValuesUntilThePlayerHasThem) {
    FacilityDataSet::InitModel(Json::parse(R"({"facility_model_set":{"facility_model":[
        {"facility_type":"Kitchen","stat_type_1":"IncStageMaxHp","stat_type_2":"IncStageImmune"}],
        "facility_level_model":[{"facility_type":"Kitchen","level":1,"level_up_cost":100,"stat_value_1":"1.1","stat_value_2":"2.7"},
                                {"facility_type":"Kitchen","level":2,"level_up_cost":0,"stat_value_1":"1.2","stat_value_2":"3"}]}})"));
    EXPECT_EQ(FacilityDataSet::GetKitchenMaxHpBonus().toDouble(), 1);
    EXPECT_EQ(FacilityDataSet::GetKitchenStageImmune(), 0);
    EXPECT_EQ(FacilityDataSet::GetStrategyAtkBonus().toDouble(), 1);
    EXPECT_EQ(FacilityDataSet::GetFamiliarAtkBonus().toDouble(), 0);
    EXPECT_EQ(FacilityDataSet::GetFamiliarAtkSpdBonus().toDouble(), 1);
    FacilityDataSet::SetPlayerFacilityList(
        Json::parse(R"([{"facility_type":"kitchen","level":1,"hero1":0,"hero2":0}])"));
    EXPECT_NEAR(FacilityDataSet::GetKitchenMaxHpBonus().toDouble(), 1.1, 1e-9) << "empty slots add nothing";
    EXPECT_EQ(FacilityDataSet::GetKitchenStageImmune(), 2) << "truncated toward zero";
    EXPECT_FALSE(FacilityDataSet::GetFacility(FacilityType::Kitchen)->isMaxLevel());
    EXPECT_NEAR(FacilityDataSet::GetFacilityLevelUpCost(FacilityType::Kitchen, 1).toDouble(), 100, 1e-9);
    FacilityDataSet::SetPlayerFacility(Json::parse(R"({"facility_type":"Kitchen","level":2})"));
    EXPECT_TRUE(FacilityDataSet::GetFacility(FacilityType::Kitchen)->isMaxLevel()) << "no row for level 3";
    expectErrors();
    EXPECT_EQ(FacilityDataSet::GetFacilityLevelUpCost(FacilityType::Kitchen, 7).toDouble(), 0);
}

// A table that lists a room or one of its levels twice keeps the first row; the essence to leave a level is the
// same reduced and floored figure for the data set as for the ship's screens.
TEST_F(CorvaneTablesTest, ARoomListedTwiceKeepsItsFirstRowAndItsCostIsReducedThenFloored) {
    FacilityDataSet::InitModel(Json::parse(R"({"facility_model_set":{"facility_model":[
        {"facility_type":"Kitchen","stat_type_1":"IncStageMaxHp"},
        {"facility_type":"Kitchen","stat_type_1":"IncStageAtk"}],
        "facility_level_model":[{"facility_type":"Kitchen","level":1,"level_up_cost":105,"stat_value_1":"1.1"},
                                {"facility_type":"Kitchen","level":1,"level_up_cost":999,"stat_value_1":"9"}]}})"));
    EXPECT_EQ(FacilityDataSet::GetFacilityModel(FacilityType::Kitchen)->statType1, foundation::StatType::IncStageMaxHp);
    ASSERT_EQ(FacilityDataSet::GetFacilityLevelModelList(FacilityType::Kitchen).size(), 1u);
    auto row = FacilityDataSet::GetFacilityLevelModel(FacilityType::Kitchen, 1);
    EXPECT_EQ(row->level_up_cost, 105);
    foundation::FeatureTypeManager::addFeatureData(foundation::FeatureListType::Facility,
                                                   Json::parse(R"({"DecFacilityCost":"0.85"})"));
    EXPECT_EQ(row->levelUpCost(), 89) << "105 x 0.85 = 89.25, floored";
    EXPECT_EQ(FacilityDataSet::GetFacilityLevelUpCost(FacilityType::Kitchen, 1).toDouble(), 89);
}

// The Kitchen's immunity count is the level value in the big numbers' own int form: truncated toward zero, and
// saturated by the bound test at eight decimals, so 2,147,483,646 already gives the largest int.
TEST_F(CorvaneTablesTest, TheKitchensImmunityTakesTheBigNumbersIntForm) {
    struct Case {
        const char* value;
        int immune;
    };
    const Case cases[] = {
        {"2.7", 2}, {"-1.5", -1}, {"2147483646", 2147483647}, {"1e12", 2147483647}, {"-2147483647", -2147483647 - 1}};
    for (auto& c : cases) {
        FacilityDataSet::InitModel(Json::parse(fmt::format(R"({{"facility_model_set":{{"facility_model":[
            {{"facility_type":"Kitchen","stat_type_1":"IncStageMaxHp","stat_type_2":"IncStageImmune"}}],
            "facility_level_model":[{{"facility_type":"Kitchen","level":1,"stat_value_1":"1","stat_value_2":"{}"}}]}}}})",
                                                           c.value)));
        FacilityDataSet::SetPlayerFacility(Json::parse(R"({"facility_type":"Kitchen","level":1})"));
        EXPECT_EQ(FacilityDataSet::GetKitchenStageImmune(), c.immune) << c.value;
    }
}

TEST_F(CorvaneTablesTest, ARoomsOrAComponentsEmptyAbilityIsNoneWithoutAWarningAndAnUnknownOneStillWarns) {
    test_support::NameWarnings warnings;
    FacilityDataSet::InitModel(Json::parse(R"({"facility_model_set":{"facility_model":[
        {"facility_type":"Kitchen","stat_type_1":"IncStageMaxHp","stat_type_2":"IncStageImmune","feature_type_1":"","feature_type_2":""},
        {"facility_type":"SteelMill","stat_type_1":"","stat_type_2":"","feature_type_1":"DecFacilityCost","feature_type_2":""}],
        "facility_level_model":[]}})"));
    auto mill = FacilityDataSet::GetFacilityModel(FacilityType::SteelMill);
    ASSERT_TRUE(mill);
    EXPECT_EQ(mill->statType1, foundation::StatType::None);
    EXPECT_EQ(mill->featureType1, foundation::FeatureType::DecFacilityCost);
    EXPECT_EQ(mill->featureType2, foundation::FeatureType::NONE);
    EXPECT_EQ(FacilityDataSet::GetFacilityModel(FacilityType::Kitchen)->statType2,
              foundation::StatType::IncStageImmune);
    auto c = CorvaneComponentDataSet::SetComponentTemp(Json::parse(R"({"id":1,"type":"Gear","corvane_component_id":3,
        "grade":1,"level":1,"ability_type_1":"MaxHp","ability_value_1":"0.05","sub_stat_type":"","sub_stat_value":"0"})"));
    ASSERT_TRUE(c);
    EXPECT_EQ(c->subStatType, foundation::StatType::None);
    EXPECT_EQ(warnings.lines, std::vector<std::string>{}) << "an empty slot is no ability";
    warnings.lines.clear();

    FacilityDataSet::InitModel(Json::parse(R"({"facility_model_set":{"facility_model":[
        {"facility_type":"Kitchen","stat_type_1":"Sparkle","feature_type_1":""}],"facility_level_model":[]}})"));
    EXPECT_EQ(FacilityDataSet::GetFacilityModel(FacilityType::Kitchen)->statType1, foundation::StatType::None);
    EXPECT_EQ(warnings.lines, std::vector<std::string>{"[StringToEnum] Parse failed!! String is Sparkle"});
}

/// Hero tables where hero i (1, 2, ...) names the skill rows first[i-1] and second[i-1] (0 for none), and the player
/// owns each hero with a level that falls with i, so the default order is 1, 2, 3, ... . The skill rows: 10, 11, 12
/// and 13 of the Kitchen (max HP), 20 of the StrategyRoom (ATK) and 21 of the StrategyRoom with a max-HP stat.
void crewTables(const std::vector<int>& first, const std::vector<int>& second) {
    std::string heroes, owned, manage;
    for (size_t i = 0; i < first.size(); ++i) {
        std::string id = std::to_string(i + 1), sep = i ? "," : "";
        heroes += sep + R"({"id":)" + id +
                  R"(,"role":"Tanker","attribute":"Fire","base_grade":1,"reveal_id":1,"facility_id_1":)" +
                  std::to_string(first[i]) + R"(,"facility_id_2":)" + std::to_string(second[i]) + "}";
        owned += sep + R"({"hero_id":)" + id + R"(,"level":)" + std::to_string(100 - static_cast<int>(i)) +
                 R"(,"grade":1,"awake":0,"skin_list":"0","battle_power":"0"})";
        manage += sep + R"({"hero_id":)" + id + R"(,"is_active":true})";
    }
    HeroDataSet::initModel(Json::parse(R"({"hero_model_set":{"grade_effect_model":[],
      "hero_reveal_model":[{"id":1,"name":"r","stat_type":"AtkSpd","stat_value":10,"reveal_type":"Atk",
                            "reveal_value":0.1,"relic_type":"None","icon":"r1"}],
      "hero_model":[)" + heroes + R"(],"hero_grade_model":[{"grade":1}],"hero_promote_model":[],
      "hero_promote_bonus_stat_model":[],"hero_awake_bonus_stat_model":[],"hero_awake_model":[{"awake":0}],
      "hero_convert_model":[],"hero_convert_awaken_stone_model":[],"hero_skin_model":[],
      "hero_manage_model":[)" + manage +
                                       R"(],
      "hero_facility_model":[
        {"id":10,"value":1.1,"facility_type":"Kitchen","feature_type":"","stat_type":"IncStageMaxHp"},
        {"id":11,"value":1.1,"facility_type":"Kitchen","feature_type":"","stat_type":"IncStageMaxHp"},
        {"id":12,"value":1.1,"facility_type":"Kitchen","feature_type":"","stat_type":"IncStageMaxHp"},
        {"id":13,"value":1.25,"facility_type":"Kitchen","feature_type":"","stat_type":"IncStageMaxHp"},
        {"id":20,"value":1.5,"facility_type":"StrategyRoom","feature_type":"","stat_type":"IncStageAtk"},
        {"id":21,"value":1.5,"facility_type":"StrategyRoom","feature_type":"","stat_type":"IncStageMaxHp"}],
      "hero_reveal_prob":"10","soul_link_const":{"default_count":2}}})"));
    HeroDataSet::setHeroList(Json::parse(R"({"hero":[)" + owned + "]}"));
}

// The automatic crew of a room: the first two heroes with a skill for it take the slots in the default order, and a
// later one replaces the first slot whose hero's skill for the room has a smaller id; heroes of other rooms are never
// taken, the room's own ones are. The worked examples of the rule, case by case.
TEST_F(CorvaneTablesTest, TheAutomaticCrewFillsTheSlotsInOrderThenReplacesTheFirstWeakerOne) {
    FacilityDataSet::InitModel(Json::parse(R"({"facility_model_set":{"facility_model":[
        {"facility_type":"Kitchen","stat_type_1":"IncStageMaxHp"},{"facility_type":"StrategyRoom","stat_type_1":"IncStageAtk"}],
        "facility_level_model":[{"facility_type":"Kitchen","level":1,"stat_value_1":"1"},
                                {"facility_type":"StrategyRoom","level":1,"stat_value_1":"1"}]}})"));
    struct Case {
        std::vector<int> first, second;
        const char* rooms;  // the player's rooms and their crews
        std::pair<int, int> crew;
        const char* why;
    } cases[] = {
        {{12, 10, 11}, {0, 0, 0}, "", {1, 3}, "ids 12, 10, 11 give 12 and 11"},
        {{11, 10, 12}, {0, 0, 0}, "", {3, 2}, "ids 11, 10, 12 give 12 and 10: the first weaker slot, not the weakest"},
        {{10, 10, 10}, {0, 0, 0}, "", {1, 2}, "an equal skill never replaces"},
        {{20, 20}, {0, 0}, "", {0, 0}, "nobody with a skill for the room"},
        {{20, 10}, {0, 0}, "", {2, 0}, "one hero with a skill"},
        {{20, 20}, {0, 11}, "", {2, 0}, "a skill in the second row counts"},
        {{13, 12, 11},
         {0, 0, 0},
         R"({"facility_type":"StrategyRoom","level":1,"hero1":1,"hero2":0})",
         {2, 3},
         "a hero of another room is never taken"},
        {{10, 11, 13, 12},
         {0, 0, 0, 0},
         R"({"facility_type":"Kitchen","level":1,"hero1":3,"hero2":4})",
         {3, 4},
         "the room's own heroes are taken again while they are the best"},
    };
    for (auto& c : cases) {
        crewTables(c.first, c.second);
        FacilityDataSet::ClearPlayerSessionData();
        FacilityDataSet::SetPlayerFacilityList(Json::parse(std::string("[") + c.rooms + "]"));
        FacilityDataSet::SetHeroFacilityInfo();
        EXPECT_EQ(FacilityUtil::autoSetHero(FacilityType::Kitchen), c.crew) << c.why;
    }

    // A skill row names its room and its bonus by name, read ignoring case; an empty name is none.
    auto skill = Bean::makeBean<HeroFacilityModel>(
        Json::parse(R"({"id":30,"value":1.2,"facility_type":"kitchen","feature_type":"","stat_type":"IncStageAtk"})"));
    EXPECT_EQ(skill->facilityType, FacilityType::Kitchen);
    EXPECT_EQ(skill->featureType, foundation::FeatureType::NONE);
    skill = Bean::makeBean<HeroFacilityModel>(
        Json::parse(R"({"id":31,"value":1.2,"facility_type":"Engine","feature_type":"DecFacilityCost"})"));
    EXPECT_EQ(skill->featureType, foundation::FeatureType::DecFacilityCost);
    EXPECT_EQ(FacilityUtil::getLocaleData(*skill).first,
              FacilityDataSet::GetFeatureTypeName(foundation::FeatureType::DecFacilityCost));

    // The crew's skills of the asked stat add their value less one, whichever room their row names; an empty slot
    // and a skill of another stat add nothing.
    crewTables({13, 20, 21, 21}, {10, 0, 0, 0});
    FacilityDataSet::ClearPlayerSessionData();
    FacilityDataSet::SetPlayerFacilityList(Json::parse(R"([{"facility_type":"Kitchen","level":1,"hero1":1,"hero2":3},
        {"facility_type":"StrategyRoom","level":1,"hero1":0,"hero2":2}])"));
    EXPECT_NEAR(FacilityDataSet::GetKitchenMaxHpBonus().toDouble(), 1 + 0.25 + 0.1 + 0.5, 1e-6)
        << "both rows of hero 1, and hero 3's max-HP row of the StrategyRoom";
    EXPECT_NEAR(FacilityDataSet::GetStrategyAtkBonus().toDouble(), 1 + 0.5, 1e-6) << "an empty slot adds nothing";
    FacilityDataSet::SetPlayerFacility(
        Json::parse(R"({"facility_type":"StrategyRoom","level":1,"hero1":4,"hero2":0})"));
    EXPECT_NEAR(FacilityDataSet::GetStrategyAtkBonus().toDouble(), 1, 1e-6) << "a max-HP skill adds no ATK";
}

TEST_F(CorvaneTablesTest, ResearchRowsHoldTheNextStepAndTheCashPriceIsAMinuteACash) {
    LaboratoryDataSet::initModel(Json::parse(R"({"laboratory_model_set":{
        "laboratory_model":[{"id":5,"limit_level":1,"max_level":1,"feature_type":"IncStartStage"}],
        "laboratory_level_model":[{"id":5,"level":0,"time":600,"cost":100,"feature_value":"1"},
                                  {"id":5,"level":1,"time":-1,"cost":0,"feature_value":"1.1"}]}})"));
    EXPECT_EQ(LaboratoryDataSet::levelOf(5), 0) << "never researched";
    EXPECT_EQ(LaboratoryDataSet::getLevelUpTime(5, 0), 600);
    EXPECT_EQ(LaboratoryDataSet::getLevelUpCost(5, 1).toDouble(), 0) << "a row with time -1 starts nothing";
    EXPECT_TRUE(LaboratoryDataSet::getLevelModel(5, 1)->IsMaxLevel);
    for (auto [left, price] : {std::pair{0, 0}, {60, 0}, {61, 1}, {119, 1}, {120, 2}, {3600, 60}})
        EXPECT_EQ(LaboratoryDataSet::GetCashCost(left), price) << left;
}

TEST_F(CorvaneTablesTest, ComponentsSortTheirAbilitiesAndShowTheirPriceAndOdds) {
    // A bigger table loaded first: the table after it names its own top level.
    CorvaneComponentDataSet::InitModel(Json::parse(R"({"corvane_component_model_set":{"model":[],
        "level_model":[{"level":1},{"level":5}],"grade_model":[]}})"));
    CorvaneComponentDataSet::InitModel(Json::parse(R"({"corvane_component_model_set":{"model":[],
        "level_model":[{"level":1,"level_up_metal":300},{"level":2,"level_up_metal":0}],
        "grade_model":[{"level":1,"grade":1,"prob":1},{"level":1,"grade":2,"prob":2}]}})"));
    EXPECT_NEAR(CorvaneComponentDataSet::GetGradePercent(1, 1), 33.333f, 0.001);
    EXPECT_NEAR(CorvaneComponentDataSet::GetGradePercent(1, 2), 66.667f, 0.001);
    EXPECT_EQ(CorvaneComponentDataSet::GetGradePercent(1, 3), 0);
    EXPECT_TRUE(CorvaneComponentDataSet::IsMaxLevel(2));
    EXPECT_TRUE(CorvaneComponentDataSet::IsMaxLevel(3));
    auto c = CorvaneComponentDataSet::SetComponentTemp(Json::parse(R"({"id":9000000000,"type":"Gear",
        "corvane_component_id":3,"grade":3,"level":2,"battle_power":"123",
        "ability_type_1":"MaxHp","ability_value_1":"0.05","ability_type_2":"IncMetalEarn","ability_value_2":"1.1",
        "ability_type_3":"","ability_value_3":"0","sub_stat_type":"","sub_stat_value":"0"})"));
    ASSERT_TRUE(c);
    EXPECT_EQ(c->id, 9000000000LL) << "ids are 64-bit";
    EXPECT_EQ(c->statDic.size(), 1u);
    EXPECT_EQ(c->featureTypeDic.size(), 1u);
    EXPECT_EQ(c->subStatType, foundation::StatType::None);
    struct Price {
        int grade, level, metal;
        double bonus;
    };
    // A whole base keeps its last unit (113 is 113, not 112), with or without a bonus on the metal earned.
    for (auto p :
         {Price{3, 2, 122, 1}, {1, 1, 101, 1}, {7, 10, 823, 1}, {1, 13, 113, 1}, {1, 16, 116, 1}, {1, 16, 174, 1.5}}) {
        foundation::FeatureTypeManager::clear();
        if (p.bonus != 1)
            foundation::FeatureTypeManager::addFeatureData(
                foundation::FeatureListType::Laboratory,
                Json::parse(fmt::format(R"({{"IncMetalEarn":"{}"}})", p.bonus)));
        c->grade = p.grade;
        c->level = p.level;
        EXPECT_EQ(c->SellMetal(), p.metal) << p.grade << " " << p.level << " x" << p.bonus;
    }
    foundation::FeatureTypeManager::clear();
    c->corvane_component_id = 0;
    EXPECT_EQ(c->SellMetal(), 0) << "an empty component sells for nothing";
    EXPECT_EQ(CorvaneComponentDataSet::GetContentsType(CorvaneComponentType::Dessert),
              ContentsType::CorvaneComponentDessert);
    EXPECT_EQ(CorvaneComponentDataSet::GetContentsType(static_cast<CorvaneComponentType>(9)), ContentsType::NONE);
}

}  // namespace

}  // namespace corvane_tables_test
