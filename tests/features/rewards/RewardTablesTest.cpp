// The recruitment, choose-one and random box tables: how they read, what their lookups answer, and the chances
// they derive from the hero pools.
#include <gtest/gtest.h>

#include <string>

#include "features/companions/data/FamiliarDataSet.h"
#include "features/heroes/data/HeroDataSet.h"
#include "features/missions/data/MissionDataSet.h"
#include "features/rewards/data/GachaDataSet.h"
#include "features/rewards/data/PickItemDataSet.h"
#include "features/rewards/data/RandomItemTables.h"
#include "features/rewards/screens/boxes/PopupHeroRate.h"
#include "features/rewards/screens/boxes/PopupResultItemSelect.h"
#include "foundation/core/Locale.h"

namespace reward_tables_test {

using namespace features;
using engine::Json;

namespace {

// Heroes 1 to 9: elements cycle Fire, Water, Earth, Wind; hero 5 is Chaos. Hero 6 is a collaboration hero, hero 7
// an arena hero, hero 8 inactive; hero 9 is of base grade 2.
std::string heroTables() {
    const char* elements[] = {"Fire", "Water", "Earth", "Wind", "Chaos", "Water", "Earth", "Wind", "Fire"};
    const int grades[] = {3, 3, 3, 3, 2, 3, 3, 3, 2};
    std::string heroes, manage;
    for (int id = 1; id <= 9; ++id) {
        heroes += (id > 1 ? "," : "") + std::string(R"({"id":)") + std::to_string(id) +
                  R"(,"role":"Tanker","attribute":")" + elements[id - 1] + R"(","base_grade":)" +
                  std::to_string(grades[id - 1]) + "}";
        manage += (id > 1 ? "," : "") + std::string(R"({"hero_id":)") + std::to_string(id) + R"(,"is_active":)" +
                  (id == 8 ? "false" : "true") + R"(,"is_gacha":true,"is_collaboration":)" + (id == 6 ? "1" : "0") +
                  R"(,"is_arena":)" + (id == 7 ? "true" : "false") + "}";
    }
    return R"({"hero_model_set":{"grade_effect_model":[],"hero_reveal_model":[],"hero_model":[)" + heroes +
           R"(],"hero_grade_model":[{"grade":1,"soul_next":20}],"hero_promote_model":[],
           "hero_promote_bonus_stat_model":[],"hero_awake_bonus_stat_model":[],"hero_awake_model":[{"awake":0}],
           "hero_convert_model":[],"hero_convert_awaken_stone_model":[],"hero_skin_model":[],"hero_manage_model":[)" +
           manage + R"(],"hero_facility_model":[],"hero_reveal_prob":"10",
           "soul_link_const":{"default_count":2,"add_member_count":3,"default_origin_count":3}}})";
}

class RewardTablesTest : public ::testing::Test {
protected:
    void SetUp() override {
        HeroDataSet::initModel(Json::parse(heroTables()));
        PickRandomItemDataSet::Init();
        GachaDataSet::clear();
    }
};

TEST_F(RewardTablesTest, BannersReadTheirOddsAndPoolsAndMakeEachHerosChance) {
    EXPECT_EQ(GachaDataSet::getMileageMax(), 400) << "before any constants";
    GachaDataSet::initModel(Json::parse(R"({"gacha_model_set":{
        "gacha_const_model":{"mileage_use_price":250,"one_gacha_price":300,"multi_gacha_price":2700},
        "gacha_hero_pool_str":"3,1 3,2  4,1 4,99 x,1",
        "gacha_model":[{"id":1,"order":5,"base_pool_id":3,"pick_pool_id":0,"banner_img":"b1.png",
                        "prob_data":"prob3,0.5 prob3_one,0.01 event_prob3_one,0.02 prob2_one,0.5"},
                       {"id":2,"order":9,"base_pool_id":3,"pick_pool_id":4,"banner_img":"banner_7.png",
                        "prob_data":"prob3_one,0.01 event_prob3_one,0.02 event_prob3,0.25"},
                       {"id":3,"order":5,"base_pool_id":3,"prob_data":""}]}})"));
    GachaDataSet::setPlayerGacha(Json::parse(R"({"player_gacha":{"free_count":1}})"));
    EXPECT_EQ(GachaDataSet::getMileageMax(), 250);
    ASSERT_NE(GachaDataSet::getHeroPoolList(3), nullptr);
    EXPECT_EQ(*GachaDataSet::getHeroPoolList(3), (std::vector<int>{1, 2}));
    EXPECT_EQ(*GachaDataSet::getHeroPoolList(4), (std::vector<int>{1, 99})) << "the empty entry and x,1 skipped";
    // Highest order first; equal orders keep table order.
    auto order = GachaDataSet::getModelListByOrder();
    ASSERT_EQ(order.size(), 3u);
    EXPECT_EQ(order[0]->id, 2);
    EXPECT_EQ(order[1]->id, 1);
    EXPECT_EQ(order[2]->id, 3);
    auto banner = GachaDataSet::getGachaModel(2);
    EXPECT_FLOAT_EQ(banner->grade3Prob(), 0.25f);
    EXPECT_EQ(banner->baseProbOne(4), 0.0f);
    EXPECT_EQ(banner->getEventBannerUrl(), "banner_7_s.png");
    // Hero 1 is in both pools; hero 99 has no hero row and no chance.
    auto& odds = banner->getHeroProbData();
    EXPECT_FLOAT_EQ(odds.get(1, 0), 0.03f);
    EXPECT_FLOAT_EQ(odds.get(2, 0), 0.01f);
    EXPECT_FALSE(odds.contains(99));
    // A table object without the set changes nothing, not even the player's state.
    GachaDataSet::initModel(Json::parse(R"({"other":1})"));
    EXPECT_NE(GachaDataSet::getPlayerGacha(), nullptr);
    // A reload without constants keeps them, and empties the player's state until the same reply refills it.
    GachaDataSet::initModel(Json::parse(R"({"gacha_model_set":{"gacha_hero_pool_str":"","gacha_model":[]}})"));
    EXPECT_EQ(GachaDataSet::getMileageMax(), 250);
    EXPECT_EQ(GachaDataSet::getPlayerGacha(), nullptr);
}

TEST_F(RewardTablesTest, MileageRowsAreReplacedAtLoginAndMergedFromReplies) {
    GachaDataSet::setGachaAdjustList(
        Json::parse(R"({"gacha_adjust":[{"gacha_id":1,"mileage":5},{"gacha_id":3,"mileage":7}]})"));
    GachaDataSet::updateGachaAdjust(Json::parse(R"({"gacha_adjust":{"gacha_id":3,"mileage":18}})"));
    GachaDataSet::updateGachaAdjustList(Json::parse(R"({"gacha_adjust":[{"gacha_id":2,"mileage":1}]})"));
    EXPECT_EQ(GachaDataSet::mileageOf(1), 5);
    EXPECT_EQ(GachaDataSet::mileageOf(2), 1);
    EXPECT_EQ(GachaDataSet::mileageOf(3), 18);
    EXPECT_EQ(GachaDataSet::mileageOf(4), 0);
    GachaDataSet::setGachaAdjustList(Json::parse(R"({"gacha_adjust":[{"gacha_id":4,"mileage":2}]})"));
    EXPECT_EQ(GachaDataSet::mileageOf(1), 0) << "the login list replaces the rows";
}

TEST_F(RewardTablesTest, OddsTextsIgnoreTheProcessLocaleAndSkipBrokenEntries) {
    auto odds = GachaModel::parseProbData("a,0.125 b,1e-2  c d,x e,3");
    EXPECT_EQ(odds.size(), 3u);
    EXPECT_FLOAT_EQ(odds.get("a", 0), 0.125f);
    EXPECT_FLOAT_EQ(odds.get("b", 0), 0.01f);
    EXPECT_FLOAT_EQ(odds.get("e", 0), 3.0f);
}

const char* kPickTable = R"({"pick_item":{
  "hero":[{"id":1,"hero_id":3},{"id":1,"hero_id":1}],
  "hero_condition":[{"id":2,"is_fire":true,"is_water":false,"is_earth":false,"is_wind":true,
                     "is_grade1":false,"is_grade2":true,"is_grade3":true}],
  "equip":[],"equip_condition":[],
  "soul":[{"id":5,"hero_id":1,"soul_count":10},{"id":5,"hero_id":2,"soul_count":20}],
  "soul_condition":[],
  "familiar_soul":[{"id":7,"familiar_id":1,"soul_count":3}],
  "common":[{"id":10,"pick_id":0,"reward_type":"Cash","order":2},{"id":10,"pick_id":11,"reward_type":"Cash","order":1},
            {"id":10,"pick_id":12,"reward_type":"Mana","order":2},{"id":20,"pick_id":12,"reward_type":"Essence","order":0}]}})";

TEST_F(RewardTablesTest, PickBoxesAnswerByBoxAndOfferId) {
    PickItemDataSet::InitModel(Json::parse(kPickTable));
    EXPECT_EQ(PickItemDataSet::GetHeroList(1).size(), 2u);
    EXPECT_TRUE(PickItemDataSet::GetHeroList(9).empty());
    EXPECT_FALSE(PickItemDataSet::GetSoulList(9).has_value()) << "an absent soul box is none, not empty";
    EXPECT_EQ(PickItemDataSet::GetSoul(5, 2)->soul_count, 20);
    EXPECT_TRUE(PickItemDataSet::GetRuneList(8).empty()) << "no rune member at all";
    auto mixed = PickItemDataSet::GetMixedList(10);
    ASSERT_EQ(mixed.size(), 3u);
    EXPECT_EQ(mixed[0]->pick_id, 11);
    EXPECT_EQ(mixed[1]->pick_id, 0) << "equal orders keep table order";
    EXPECT_EQ(mixed[2]->pick_id, 12);
    EXPECT_EQ(PickItemDataSet::GetMixedByPickId(0), nullptr);
    EXPECT_EQ(PickItemDataSet::GetMixedByPickId(12)->reward_type, "Mana") << "the first box first";
    // Fire and Wind of grades 2 and 3: Fire 3 (hero 1), Wind 3 (hero 4); hero 9 (Fire 2) comes before Wind.
    auto heroes = PickItemDataSet::GetHeroConditionModel(2)->GetHeroModelList();
    std::vector<int> ids;
    for (auto& h : heroes) ids.push_back(h->id);
    EXPECT_EQ(ids, (std::vector<int>{9, 1, 4}));
    // A malformed table leaves the last good one in place.
    EXPECT_ANY_THROW(PickItemDataSet::InitModel(Json::parse(R"({"pick_item":{"hero":[]}})")));
    EXPECT_EQ(PickItemDataSet::GetHeroList(1).size(), 2u);
    // A mixed offer's amount is a 64-bit number, its objectives' counts are 32-bit.
    auto withOffer = [](const char* offer) {
        std::string table = kPickTable;
        table.replace(table.find("\"common\":[") + 10, 0, std::string(offer) + ",");
        return Json::parse(table);
    };
    PickItemDataSet::InitModel(withOffer(R"({"id":30,"pick_id":31,"reward_type":"Cash","reward_amount":5000000000,)"
                                         R"("objective":"StageClear","objective_value":2147483647})"));
    EXPECT_EQ(PickItemDataSet::GetMixedByPickId(31)->reward_amount, 5000000000);
    EXPECT_EQ(PickItemDataSet::GetMixedByPickId(31)->objective_value, 2147483647);
    for (auto* offer : {R"({"id":30,"pick_id":32,"objective_value":2147483648})",
                        R"({"id":30,"pick_id":32,"objective_ext_value":-2147483649})"}) {
        EXPECT_ANY_THROW(PickItemDataSet::InitModel(withOffer(offer))) << offer;
        EXPECT_EQ(PickItemDataSet::GetMixedByPickId(32), nullptr) << offer;
    }
}

TEST_F(RewardTablesTest, HeroPoolsHoldOnlyHeroesThatBoxesMayOffer) {
    std::vector<int> all, equip, grade2;
    for (auto& h : PickRandomItemDataSet::GetAllHeroModelList()) all.push_back(h->id);
    for (auto& h : PickRandomItemDataSet::GetAllEquipModelList()) equip.push_back(h->id);
    for (auto& h : PickRandomItemDataSet::GetGradeHeroModelList(2)) grade2.push_back(h->id);
    EXPECT_EQ(all, (std::vector<int>{1, 2, 3, 4, 5, 9})) << "no collaboration, arena or inactive hero";
    EXPECT_EQ(equip, (std::vector<int>{1, 2, 3, 4, 5, 7, 9})) << "the arena hero may come in equipment boxes";
    EXPECT_EQ(grade2, (std::vector<int>{5, 9})) << "the Chaos hero joins the grade pool only";
    EXPECT_ANY_THROW(PickRandomItemDataSet::GetGradeHeroModelList(4));
    EXPECT_EQ(PickRandomItemDataSet::GetAttributeHeroModelList(foundation::Attribute::Fire, 4), nullptr);
}

TEST_F(RewardTablesTest, RandomBoxesShowWeightsAsChances) {
    RandomItemDataSet::InitModel(Json::parse(R"({"random_item":{
      "hero":[],"equip":[],"equip_condition":[],"familiar_condition":[],
      "hero_condition":[{"id":1,"fire_weight":1,"water_weight":1,"earth_weight":0,"wind_weight":0,
                         "grade1_weight":0,"grade2_weight":0,"grade3_weight":1},
                        {"id":2,"fire_weight":1,"water_weight":0,"earth_weight":0,"wind_weight":0,
                         "grade1_weight":1,"grade2_weight":1,"grade3_weight":2}],
      "resource":[{"id":3,"reward_type":"Magicite","reward_amount":10,"weight":1},
                  {"id":3,"reward_type":"Nothing","weight":1}]}})"));
    auto box = RandomItemDataSet::GetHeroConditionModel(1);
    // Fire 3 holds hero 1, Water 3 holds hero 2: half each.
    auto& rates = box->GetRateDic();
    EXPECT_FLOAT_EQ(rates.get(1, 0), 0.5f);
    EXPECT_FLOAT_EQ(rates.get(2, 0), 0.5f);
    EXPECT_FLOAT_EQ(box->GetGradeRate(3), 1.0f);
    EXPECT_EQ(box->GetGradeRate(4), 0.0f);
    // Grade 1 has a share but no Fire hero: its share is not handed to the others.
    auto mixed = RandomItemDataSet::GetHeroConditionModel(2);
    EXPECT_FLOAT_EQ(mixed->GetGradeRate(1), 0.25f);
    std::vector<int> order;
    for (auto& [id, p] : mixed->GetRateDic()) order.push_back(id);
    EXPECT_EQ(order, (std::vector<int>{1, 9})) << "grade 3 first";
    EXPECT_FLOAT_EQ(mixed->GetRateDic().get(9, 0), 0.25f);
    auto resources = RandomItemDataSet::GetResourceModel(3);
    ASSERT_EQ(resources.size(), 2u);
    EXPECT_EQ(resources[1]->rewardType, foundation::ResultItemTarget::None);
    EXPECT_TRUE(RandomItemDataSet::GetResourceModel(4).empty());
}

TEST(RewardOddsTest, ChancesReadAsPlayersExpect) {
    // Banner grade chances keep two decimals; every other chance drops trailing zeros.
    EXPECT_EQ(RatePercent(0.0125f), "1.25%");
    EXPECT_EQ(RatePercent(0.125f), "12.5%");
    EXPECT_EQ(RatePercent(1.0f / 3.0f), "33.33%");
    EXPECT_EQ(RatePercent(1.0f), "100%");
    struct Grade {
        float fraction;
        const char* text;
    } grades[] = {{0.035f, "3.50%"}, {0.00625f, "0.63%"}, {0.03125f, "3.13%"},  {0.0f, "0.00%"},
                  {1.0f, "100.00%"}, {0.5f, "50.00%"},    {0.123456f, "12.35%"}};
    // A half at the second place rounds up, as the banner's other texts do, also where the float holds it exactly.
    for (auto& g : grades) EXPECT_EQ(GradeRatePercent(g.fraction), g.text) << g.fraction;
}

TEST(RewardOddsTest, AFamiliarBoxShowsOnlyTheGradeWhoseWeightIsOne) {
    struct Case {
        int g9, g8, g6, g4;
        int tier;
    };
    // A box that names no grade shows no section rather than the grade of the box opened before it.
    const Case cases[] = {{1, 1, 0, 0, 0}, {0, 1, 1, 0, 1}, {0, 0, 1, 0, 3}, {0, 0, 0, 1, 5}, {0, 2, 3, 0, -1}};
    for (auto& c : cases) {
        RandomFamiliarConditionModel row;
        row.grade9_weight = c.g9;
        row.grade8_weight = c.g8;
        row.grade6_weight = c.g6;
        row.grade4_weight = c.g4;
        EXPECT_EQ(PopupResultItemRateFamiliar::TierOf(row), c.tier) << c.g9 << c.g8 << c.g6 << c.g4;
    }
}

/// A familiar table of the given familiar ids, each with a row at every grade of `grades` (and the grade table
/// holding exactly those grades); `noBase` has no grade-0 row.
std::string familiarTables(const std::vector<int>& ids, const std::vector<int>& grades, int noBase = 0) {
    std::string models, gradeRows;
    for (int id : ids)
        for (int g : grades) {
            if (id == noBase && g == 0) continue;
            models += std::string(models.empty() ? "" : ",") + R"({"id":)" + std::to_string(id) + R"(,"grade":)" +
                      std::to_string(g) + R"(,"idx":)" + std::to_string(id * 100 + g) + "}";
        }
    for (int g : grades)
        gradeRows += std::string(gradeRows.empty() ? "" : ",") + R"({"grade":)" + std::to_string(g) + "}";
    std::string empty;
    for (const char* key :
         {"familiar_effect_model", "familiar_aura_model", "familiar_group_effect_model", "familiar_combat_effect_model",
          "familiar_level_model", "familiar_skin_model", "familiar_transcend_model", "familiar_transcend_effect_model",
          "familiar_transcend_effect_level_model"})
        empty += std::string(",\"") + key + "\":[]";
    return R"({"familiar_model_set":{"familiar_model":[)" + models + R"(],"familiar_grade_model":[)" + gradeRows + "]" +
           empty + "}}";
}

}  // namespace

// The odds of a familiar box: as many familiars as the table's rows over its grades, ids from 1 to that number that
// have a grade-0 row, each at one over that number.
TEST(FamiliarBoxOdds, TheTablesRowsOverItsGradesCountTheFamiliars) {
    struct Case {
        std::vector<int> ids, grades;
        int noBase;
        std::vector<int> listed;
        float share;
    } cases[] = {
        {{1, 2, 3, 4, 5, 6, 7, 8, 9, 10}, {0, 1}, 0, {1, 2, 3, 4, 5, 6, 7, 8, 9, 10}, 0.1f},
        {{1, 2, 4}, {0, 1, 2}, 0, {1, 2}, 1.0f / 3},  // ids are expected to run from 1: 3 has no row, 4 is past
        {{1, 2, 3}, {0, 1}, 2, {1}, 0.5f},            // 5 rows over 2 grades make 2 familiars; 2 has no grade-0 row
        {{}, {0, 1}, 0, {}, 0.0f},
    };
    for (auto& c : cases) {
        FamiliarDataSet::initModel(Json::parse(familiarTables(c.ids, c.grades, c.noBase)));
        EXPECT_EQ(PopupResultItemRateFamiliar::FamiliarIdsOfBox(), c.listed) << c.ids.size();
        EXPECT_FLOAT_EQ(PopupResultItemRateFamiliar::ShareOfBox(), c.share) << c.ids.size();
    }
    FamiliarDataSet::initModel(Json::parse(familiarTables({}, {})));
}

// An offer of the mixed box: an objective of no name, "NONE" or a name the client does not know asks nothing; the
// lock text names each objective that asks something, one a line.
TEST(MixedBoxOffers, UnknownObjectivesAreMetAndTheLockNamesEveryOther) {
    using O = MissionObjective;
    MissionDataSet::SetPlayerMissionCount(Json::parse(R"([{"objective":"GachaCount","total_count":4}])"));
    struct Case {
        const char* objective;
        int64_t value;
        bool met;
    } cases[] = {{"", 9, true},
                 {"NONE", 9, true},
                 {"NoSuchObjective", 9, true},
                 {"GachaCount", 4, true},
                 {"GachaCount", 5, false}};
    for (auto& c : cases) EXPECT_EQ(MixedOfferRules::met(c.objective, c.value), c.met) << c.objective << c.value;

    PickMixedModel offer;
    offer.objective = "GachaCount";
    offer.objective_value = 5;
    offer.objective_ext = "NoSuchObjective";
    EXPECT_EQ(MixedOfferRules::lockReason(offer), MissionDataSet::GetObjectiveDesc(O::GachaCount, 5));
    offer.objective_ext = "StageClearCount";
    offer.objective_ext_value = 9;
    EXPECT_EQ(MixedOfferRules::lockReason(offer), MissionDataSet::GetObjectiveDesc(O::GachaCount, 5) + "\n" +
                                                      MissionDataSet::GetObjectiveDesc(O::StageClearCount, 9));
    offer.objective = "NONE";
    offer.objective_ext = "";
    EXPECT_EQ(MixedOfferRules::lockReason(offer), foundation::Locale::get("COMMON_SELECT_LOCKED", "条件未满足"));
    MissionDataSet::SetPlayerMissionCount(Json::parse(R"([{"objective":"GachaCount","total_count":0}])"));
}

}  // namespace reward_tables_test
