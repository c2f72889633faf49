// The equipment, emblem and alchemy tables and the player's gear: what a piece gives, what a roll costs, how pieces
// are stored and worn, which tiers open, and what a creation needs.
#include <gtest/gtest.h>

#include <string>

#include "engine/layout/Layouts.h"
#include "engine/layout/RectTransform.h"
#include "engine/render/Canvas.h"
#include "engine/widgets/Kit.h"
#include "features/contents/dungeons/data/FlyIslandDataSet.h"
#include "features/gear/GearInstall.h"
#include "features/gear/data/AlchemyDataSet.h"
#include "features/gear/data/EmblemDataSet.h"
#include "features/gear/data/EquipmentBoxRows.h"
#include "features/gear/data/EquipmentDataSet.h"
#include "features/gear/logic/AlchemyLogic.h"
#include "features/gear/screens/EquipmentRewardPopups.h"
#include "features/heroes/data/HeroDataSet.h"
#include "features/home/HomeInstall.h"
#include "features/rewards/RewardsInstall.h"
#include "features/rewards/data/RandomItemTables.h"
#include "foundation/ui/UIInstall.h"
#include "support/EngineFixture.h"

namespace gear_data_test {

using namespace features;
using engine::Json;
using foundation::StatType;

namespace {

// Heroes 1 to 4 of the four elements; hero 4 is not active.
std::string heroTables() {
    // Indexed by id - 1, so hero 1 is Fire, 2 Water, 3 Earth and 4 Wind; the alchemy cost test
    // relies on hero 2 being Water.
    const char* elements[] = {"Fire", "Water", "Earth", "Wind"};
    std::string heroes, manage;
    for (int id = 1; id <= 4; ++id) {
        // The comma goes in front of every row but the first, which keeps the joined list valid
        // JSON.
        heroes += (id > 1 ? "," : "") + std::string(R"({"id":)") + std::to_string(id) +
                  R"(,"role":"Tanker","attribute":")" + elements[id - 1] + R"(","base_grade":1})";
        manage += (id > 1 ? "," : "") + std::string(R"({"hero_id":)") + std::to_string(id) + R"(,"is_active":)" +
                  (id == 4 ? "false" : "true") + R"(,"is_gacha":true})";
    }
    return R"({"hero_model_set":{"grade_effect_model":[],"hero_reveal_model":[],"hero_model":[)" + heroes +
           R"(],"hero_grade_model":[{"grade":1,"soul_next":20}],"hero_promote_model":[],
           "hero_promote_bonus_stat_model":[],"hero_awake_bonus_stat_model":[],"hero_awake_model":[{"awake":0}],
           "hero_convert_model":[],"hero_convert_awaken_stone_model":[],"hero_skin_model":[],"hero_manage_model":[)" +
           manage + R"(],"hero_facility_model":[],"hero_reveal_prob":"10",
           "soul_link_const":{"default_count":2,"add_member_count":3,"default_origin_count":3}}})";
}

// Hero 1 has a weapon 11 and an armor 12; tier rows for tiers 1 to 3 and the generic weapon row 1 at tier 2.
const char* kEquipment = R"({"equipment_data_set":{
  "equipment_const_model":[{"max_crest_count":3,"max_preset_count":3,"unlock_preset_cost":200}],
  "equipment_model":[
    {"id":11,"hero_id":1,"equip_part":"Weapon","stat_main":"Atk","stat_sub_1":"CritProb","stat_sub_2":"Penetration","stat_own":"Atk"},
    {"id":12,"hero_id":1,"equip_part":"Armor","stat_main":"MaxHp","stat_sub_1":"Def","stat_sub_2":"CritRes","stat_own":"MaxHp"},
    {"id":21,"hero_id":2,"equip_part":"Weapon","stat_main":"Atk","stat_sub_1":"CritProb","stat_sub_2":"Penetration","stat_own":"Atk"}],
  "equipment_tier_model":[
    {"equipment_id":11,"tier":1,"stat_main":10,"stat_sub_1":0.01,"stat_sub_2":2},
    {"equipment_id":11,"tier":3,"stat_main":90,"stat_sub_1":0.03,"stat_sub_2":6},
    {"equipment_id":12,"tier":1,"stat_main":100,"stat_sub_1":5,"stat_sub_2":0.02},
    {"equipment_id":1,"tier":2,"stat_main":40,"stat_sub_1":0.02,"stat_sub_2":4}],
  "equipment_data_model":[
    {"tier":1,"rarity":"Advanced","crest_orb":10,"crest_orb_lock_1":15,"crest_orb_lock_2":25,"stat_sub_count":0,"crest_count":0,"stat_own_value":0.01},
    {"tier":1,"rarity":"Rare","crest_orb":10,"crest_orb_lock_1":15,"crest_orb_lock_2":25,"stat_sub_count":1,"crest_count":3,"stat_own_value":0.025},
    {"tier":3,"rarity":"Rare","crest_orb":30,"crest_orb_lock_1":45,"crest_orb_lock_2":75,"stat_sub_count":1,"crest_count":1,"stat_own_value":0.03},
    {"tier":3,"rarity":"Epic","crest_orb":30,"crest_orb_lock_1":45,"crest_orb_lock_2":75,"stat_sub_count":2,"crest_count":2,"stat_own_value":0.04}],
  "crest_value_prob_model":[
    {"id":1,"stat_type":"Atk","value":0.05},{"id":2,"stat_type":"Atk","value":0.02},
    {"id":3,"stat_type":"AtkSpd","value":7},{"id":4,"stat_type":"CritProb","value":0.01234},
    {"id":5,"stat_type":"Def","value":12.5},{"id":6,"stat_type":"AtkSpd","value":1234.567}]}})";

// One equipment record as JSON. The extra text goes in before the closing brace, so it has to
// start with a comma. It may repeat a field already written, such as preset_id, and the tests then
// count on the later value being the one read.
std::string piece(int id, int tier, const char* rarity, bool worn, const std::string& extra = "") {
    return std::string(R"({"equipment_id":)") + std::to_string(id) + R"(,"tier":)" + std::to_string(tier) +
           R"(,"rarity":")" + rarity + R"(","is_equip":)" + (worn ? "true" : "false") +
           R"(,"preset_id":0,"unlock_preset_id_list":"0")" + extra + "}";
}

// Hero 4 is owned here but inactive in the tables, which lets the red dot test tell the two
// conditions apart.
std::string ownedHeroes() {
    return R"({"hero":[{"hero_id":1,"level":1,"grade":1,"soul":0,"battle_power":"0"},
                       {"hero_id":4,"level":1,"grade":1,"soul":0,"battle_power":"0"}]})";
}

// The data sets are static and keep their content from one test to the next, so SetUp clears them
// and loads a known start. Emblem and alchemy tables are left empty; the tests that need them load
// their own.
class GearDataTest : public ::testing::Test {
protected:
    void SetUp() override {
        HeroDataSet::initModel(Json::parse(heroTables()));
        EquipmentDataSet::reset();
        EmblemDataSet::reset();
        AlchemyDataSet::reset();
        FlyIslandDataSet::reset();
        EquipmentDataSet::initModel(Json::parse(kEquipment));
        HeroDataSet::setHeroList(Json::parse(ownedHeroes()));
    }
    // A stat missing from the map gives -1, so that it can't pass for a stat that is there with
    // the value 0.
    static double stat(const Dict<StatType, BBNumber>& map, StatType s) {
        auto* v = map.find(s);
        return v ? static_cast<double>(*v) : -1;
    }
};

TEST_F(GearDataTest, APieceGivesSubStatsByRarityAndItsOwningBonusOwnedOrWorn) {
    struct Case {
        const char* rarity;
        bool sub1, sub2;
    } cases[] = {{"Advanced", false, false}, {"Rare", true, false}, {"Epic", true, true}, {"Legendary", true, true}};
    // The tables have no tier 1 data row for Epic or Legendary, yet both sub stats are expected of
    // them: here the rarity itself decides how many sub stats a piece gives.
    for (auto& c : cases) {
        auto p = foundation::Bean::makeBean<PlayerEquipment>(Json::parse(piece(11, 1, c.rarity, true)));
        auto stats = p->GetEquipmentStats();
        EXPECT_DOUBLE_EQ(stat(stats, StatType::Atk), 10) << c.rarity;
        EXPECT_EQ(stats.contains(StatType::CritProb), c.sub1) << c.rarity;
        EXPECT_EQ(stats.contains(StatType::Penetration), c.sub2) << c.rarity;
    }
    // The two pieces share id and tier and differ in rarity, so they count as two. Their owning
    // bonuses add up, 0.01 for the Advanced one that isn't worn and 0.025 for the worn Rare one,
    // to 0.035.
    EquipmentDataSet::SetEquipmentList(
        Json::parse("[" + piece(11, 1, "Advanced", false) + "," + piece(11, 1, "Rare", true) + "]"));
    auto sums = EquipmentDataSet::GetHeroOwnBonusSums(1);
    EXPECT_NEAR(sums.get(StatType::Atk, 0), 0.035, 1e-6);
    // The fallback passed is 1, so reading 0 proves that the sums hold an entry for MaxHp even
    // though hero 1 owns no armor.
    EXPECT_FLOAT_EQ(sums.get(StatType::MaxHp, 1), 0);
}

TEST_F(GearDataTest, CrestsFollowTheCurrentPresetAndLocksSetTheRollPrice) {
    // Preset 0 holds crest rows 1 (Atk 0.05, locked), 3 (AtkSpd 7, locked) and 2 (Atk 0.02, open);
    // preset 1 holds just row 2, open. The text starts with a comma because piece() appends it to
    // a record.
    const char* crests = R"(,"preset_0_crest_value_prob_id_1":1,"preset_0_crest_lock_1":true,
        "preset_0_crest_value_prob_id_2":3,"preset_0_crest_lock_2":true,"preset_0_crest_value_prob_id_3":2,
        "preset_1_crest_value_prob_id_1":2,"preset_1_crest_lock_1":false)";
    auto p = foundation::Bean::makeBean<PlayerEquipment>(Json::parse(piece(11, 1, "Rare", true, crests)));
    EXPECT_TRUE(p->isCrestOpened);
    // Two locks pick crest_orb_lock_2 of the tier 1 Rare row, which is 25; no lock would cost 10
    // and one lock 15.
    EXPECT_EQ(p->GetCrestOrbCost(), 25) << "two of three locked";
    EXPECT_FALSE(p->IsAllCrestLock());
    // Crests of the same stat add up: 0.05 from row 1 and 0.02 from row 2. A locked crest still
    // gives its stat.
    EXPECT_NEAR(stat(p->GetCrestStats(), StatType::Atk), 0.07, 1e-6);
    // GetCrest counts from 0 while the record's fields count from 1, so index 1 is the crest with
    // row 3, a plain amount of 7.
    EXPECT_EQ(p->GetCrest(1).GetStatValueStr(), "7");
    EXPECT_EQ(p->GetCrest(0).GetStatValueStr(), "5%");
    // A share reads in full and ungrouped; an amount grouped with at most two decimals.
    const struct {
        int id;
        const char* text;
    } values[] = {{4, "1.234%"}, {5, "1250%"}, {6, "1,234.57"}, {99, ""}};
    // The stat type picks the form of the text: CritProb and Def read as shares, so Def 12.5
    // becomes 1250%, while AtkSpd reads as an amount. Row 99 isn't in the table and gives no text.
    for (auto& v : values) EXPECT_EQ(PlayerEquipmentCrest(v.id, false).GetStatValueStr(), v.text) << v.id;

    // The appended preset_id 1 follows the 0 that piece() writes and takes its place. The same
    // crests now read from preset 1: no lock, so the price is 10, and Atk 0.02 from its single
    // crest.
    auto other = foundation::Bean::makeBean<PlayerEquipment>(
        Json::parse(piece(11, 1, "Rare", true, std::string(crests) + R"(,"preset_id":1)")));
    EXPECT_EQ(other->GetCrestOrbCost(), 10);
    EXPECT_NEAR(stat(other->GetCrestStats(), StatType::Atk), 0.02, 1e-6);

    auto noSlots = foundation::Bean::makeBean<PlayerEquipment>(Json::parse(piece(11, 1, "Advanced", false)));
    EXPECT_TRUE(noSlots->IsAllCrestLock()) << "a piece without crest slots counts as all locked";

    // The unlocked presets come as ids parted by spaces, so "0 2" opens 0 and 2 and leaves 1 shut.
    auto presets = foundation::Bean::makeBean<PlayerEquipment>(
        Json::parse(R"({"equipment_id":11,"tier":1,"rarity":"Rare","unlock_preset_id_list":"0 2"})"));
    EXPECT_TRUE(presets->IsUnlockPreset(2));
    EXPECT_FALSE(presets->IsUnlockPreset(1));
    auto none = foundation::Bean::makeBean<PlayerEquipment>(
        Json::parse(R"({"equipment_id":11,"tier":1,"rarity":"Rare","unlock_preset_id_list":""})"));
    EXPECT_FALSE(none->IsUnlockPreset(0));
}

TEST_F(GearDataTest, WearingFollowsTheRecordsInAnyOrderAndReachesTheHero) {
    // The new piece first, then the old one taken off: the part keeps the new piece.
    EquipmentDataSet::SetEquipment(Json::parse(piece(11, 1, "Rare", true)));
    // Tier 3 takes the weapon part while the tier 1 record still says it is worn; the record after
    // it then takes tier 1 off. If taking off a piece cleared the part without checking which
    // piece it holds, the part would end up empty here.
    EquipmentDataSet::SetEquipment(Json::parse(piece(11, 3, "Rare", true)));
    EquipmentDataSet::SetEquipment(Json::parse(piece(11, 1, "Rare", false)));
    auto worn = EquipmentDataSet::GetCurrentEquipment(1, foundation::EquipPart::Weapon);
    ASSERT_TRUE(worn);
    EXPECT_EQ(worn->tier, 3);
    // Both tiers count as collected, whether worn or not.
    EXPECT_EQ(EquipmentDataSet::GetHeroEquipCollectCount(1), 2);
    auto hero =
        foundation::Bean::makeBean<Hero>(Json::parse(R"({"hero_id":1,"level":1,"grade":1,"battle_power":"0"})"));
    // The worn piece alone gives its main stat, 90 from the tier 3 row, but the owning bonus comes
    // from both Rare pieces: 0.025 for tier 1 and 0.03 for tier 3 make 0.055.
    EXPECT_DOUBLE_EQ(static_cast<double>(hero->GetEquipStat(StatType::Atk)), 90);
    EXPECT_NEAR(static_cast<double>(hero->GetEquipOwnBonus(StatType::Atk)), 0.055, 1e-6);

    // This time the piece taken off is the one the part holds, so the part becomes empty.
    EquipmentDataSet::SetEquipment(Json::parse(piece(11, 3, "Rare", false)));
    EXPECT_FALSE(EquipmentDataSet::GetCurrentEquipment(1, foundation::EquipPart::Weapon));

    EquipmentDataSet::initModel(Json::parse(kEquipment));
    EXPECT_EQ(EquipmentDataSet::GetHeroEquipCollectCount(1), 0) << "the tables reset the player's pieces";
}

TEST_F(GearDataTest, ARedDotShowsABetterPieceOnlyForAnActiveHero) {
    using foundation::EquipPart;
    struct Case {
        const char* owned;
        int tier;
        bool dot;
    } cases[] = {{"Epic", 3, true}, {"Rare", 1, false}};
    for (auto& c : cases) {
        // Loading the tables again drops the pieces of the case before, so each case starts with
        // nothing owned.
        EquipmentDataSet::initModel(Json::parse(kEquipment));
        EquipmentDataSet::SetEquipment(Json::parse(piece(11, 3, "Rare", true)));
        EquipmentDataSet::SetEquipment(Json::parse(piece(11, c.tier, c.owned, false)));
        // The red dot is worked out by this call, so it has to follow the records. Against the
        // worn tier 3 Rare, an Epic of the same tier is better and a tier 1 Rare is not.
        EquipmentDataSet::UpdateCanEquip(1);
        EXPECT_EQ(HeroDataSet::GetRedDotData(1).GetCanEquip(EquipPart::Weapon), c.dot) << c.owned;
    }
    // The last case's weapons are still there, but no armor is worn, so any owned armor is an
    // improvement and lights the armor dot.
    EquipmentDataSet::SetEquipment(Json::parse(piece(12, 1, "Rare", false)));
    EquipmentDataSet::UpdateCanEquip(1);
    EXPECT_TRUE(HeroDataSet::GetRedDotData(1).GetCanEquip(EquipPart::Armor)) << "an empty part";
    // The dot is switched on by hand first, so finding it off afterwards shows that the update
    // clears it for an inactive hero and doesn't merely leave it alone.
    HeroDataSet::GetRedDotData(4).SetCanEquip(EquipPart::Weapon, true);
    EquipmentDataSet::UpdateCanEquip(4);
    EXPECT_FALSE(HeroDataSet::GetRedDotData(4).GetCanEquip(EquipPart::Weapon)) << "an inactive hero";
}

TEST_F(GearDataTest, StatsByTierFallBackToThePartsGenericRow) {
    // Tier 0 stands for no piece and gives an empty map, whatever the rarity.
    EXPECT_TRUE(EquipmentDataSet::MakeHeroEquipStatByData(1, 0, EquipRarity::Epic).empty());
    // Weapon 11 has rows for tiers 1 and 3. For tier 2 the lookup falls back to equipment id 1,
    // the generic weapon, with Atk 40. Armor 12 has no tier 2 row either, and without a generic
    // one its stat is left out and not entered as 0.
    auto t2 = EquipmentDataSet::MakeHeroEquipStatByData(1, 2, EquipRarity::Rare);
    EXPECT_DOUBLE_EQ(stat(t2, StatType::Atk), 40) << "weapon 11 has no tier 2 row: the generic weapon row";
    EXPECT_FALSE(t2.contains(StatType::MaxHp)) << "no armor row and no generic armor row";
    EXPECT_FALSE(EquipmentDataSet::TempGetTierModel(foundation::EquipPart::NONE, 2));
    // The range spans all crest rows of one stat: Atk has 0.05 and 0.02, with the larger listed
    // first. AtkSpd has 7 and 1234.567, and its minimum of 7 shows that the range starts from a
    // real row and not from 0.
    auto range = EquipmentDataSet::GetCrestRangeDataDic().get(StatType::Atk, {});
    EXPECT_FLOAT_EQ(range.minValue, 0.02f);
    EXPECT_FLOAT_EQ(range.maxValue, 0.05f);
    EXPECT_FLOAT_EQ(EquipmentDataSet::GetCrestRangeDataDic().get(StatType::AtkSpd, {}).minValue, 7);
}

TEST_F(GearDataTest, ARewardMakesANewPieceOrCrestOrbs) {
    EquipmentView view;
    // A reward marked is_new creates the player's record from id, tier and rarity alone. The piece
    // starts unworn and with preset 0 open.
    view.setdata(Json::parse(R"({"equipment_id":11,"tier":1,"rarity":"Epic","is_new":true,"orb":0})"));
    EquipmentDataSet::UpdateEquipmentView(view);
    auto owned = EquipmentDataSet::GetPlayerEquipment(EquipmentData(11, 1, EquipRarity::Epic));
    ASSERT_TRUE(owned);
    EXPECT_FALSE(owned->is_equip);
    EXPECT_TRUE(owned->IsUnlockPreset(0));
    // Asking about an id without a model row answers no.
    EXPECT_FALSE(EquipmentDataSet::IsOwn(EquipmentData(99, 1, EquipRarity::Epic))) << "no model row";
    EXPECT_TRUE(EquipmentData(11, 1, EquipRarity::Epic) == EquipmentData(11, 1, EquipRarity::Epic));
}

const char* kEmblem = R"({"emblem_model_set":{
  "const_model":{"craft_soul":30,"max_crest_count":4,"crest_cost_lock_0":10,"crest_cost_lock_1":15,
                 "crest_cost_lock_2":20,"crest_cost_lock_3":30,"unlock_preset_cost":200},
  "model":[{"attribute":"Fire","main_stat_1":"Atk","main_stat_2":"MaxHp","sub_stat":"ResistAll","sub_stat_value":0.05,
            "reinforce_main_material":"FireMaterial"}],
  "reinforce":[{"reinforce":0,"cost_soul":10,"cost_main_material":20,"main_stat_value_1":100,"main_stat_value_2":800},
               {"reinforce":1,"cost_soul":20,"cost_main_material":40,"main_stat_value_1":200,"main_stat_value_2":1600}],
  "crest_prob":[{"id":1,"stat_type":"Atk","value":0.08},{"id":2,"stat_type":"Atk","value":0.03}]}})";

TEST_F(GearDataTest, AnEmblemCostsByLocksAndGivesItsStats) {
    EmblemDataSet::InitModel(Json::parse(kEmblem));
    // The record is left open here; the loop adds the crest fields, and the closing brace is added
    // when it is parsed.
    std::string emblem = R"({"hero_id":1,"reinforce":1,"preset_id":0,"unlock_preset_id":"")";
    // Crest slots 1 and 2 get crest rows 1 and 2; slots 3 and 4 get id 0, an empty slot that adds
    // nothing. The Atk sum checked below is therefore 0.08 + 0.03 = 0.11.
    for (int c = 1; c <= 4; ++c)
        emblem += ",\"preset_0_crest_id_" + std::to_string(c) + "\":" + (c <= 2 ? std::to_string(c) : "0") +
                  ",\"preset_0_crest_lock_" + std::to_string(c) + "\":false";
    EmblemDataSet::SetPlayerEmblem(Json::parse(emblem + "}"));
    auto e = EmblemDataSet::GetPlayerEmblem(1);
    ASSERT_TRUE(e);
    EXPECT_EQ(e->unlockPresetId, std::vector<int>{0}) << "an empty text unlocks preset 0";
    // The emblem stands at reinforce 1, so MaxHp, its second main stat, comes from
    // main_stat_value_2 of that row: 1600, not the 800 of reinforce 0.
    EXPECT_DOUBLE_EQ(static_cast<double>(e->GetEmblemMainStat().get(StatType::MaxHp, {})), 1600);
    EXPECT_NEAR(static_cast<double>(e->GetCrestStats().get(StatType::Atk, {})), 0.11, 1e-6);
    // The index is the number of locked crests. With all four locked nothing is left to roll, and
    // the price is 0.
    const int costs[] = {10, 15, 20, 30, 0};
    for (int locks = 0; locks <= 4; ++locks) EXPECT_EQ(EmblemDataSet::GetConst()->GetCrestCost(locks), costs[locks]);
    // Level 1 is the highest row of the reinforce table, and that makes it the maximum.
    EXPECT_TRUE(EmblemDataSet::IsMaxReinforce(1));
    EXPECT_FLOAT_EQ(EmblemDataSet::GetCrestRangeDataDic().get(StatType::Atk, {}).minValue, 0.03f);
    EXPECT_FALSE(EmblemDataSet::GetPlayerEmblem(2));
    EmblemDataSet::InitModel(Json::parse(kEmblem));
    EXPECT_FALSE(EmblemDataSet::GetPlayerEmblem(1)) << "the tables reset the player's emblems";
}

const char* kAlchemy = R"({"alchemy_data_set":{
  "alchemy_const_model":{"max_tier":3,"hero_count":3,"free_refresh_count":3,"creation_count":6,"refresh_tick":600,
                         "tier_1_open":1,"tier_2_open":5},
  "alchemy_model":[{"tier":1,"main_cost":10,"superior_cost":5,"equal_cost":3,"inferior_cost":1}],
  "alchemy_level_model":[{"level":1,"advanced":60,"rare":30,"epic":9,"legendary":1}],
  "alchemy_special_model":[{"id":1},{"id":3},{"id":2}],
  "alchemy_special_pool_str":"1,101 1,102  2,201"}})";

TEST_F(GearDataTest, TiersOpenByTheBestFlyIslandFloor) {
    AlchemyDataSet::InitModel(Json::parse(kAlchemy));
    // Loading the alchemy tables is not enough to open alchemy: it also needs the player's fly
    // island record, which SetUp has cleared.
    EXPECT_FALSE(AlchemyDataSet::IsAlchemyOpen()) << "no ladder yet";
    // The best floor over all stages counts, here 5 from stage 3 and not the 2 from stage 1. Tier
    // 2 opens at 5, so the threshold itself is enough.
    FlyIslandDataSet::SetPlayerFlyIsland(Json::parse(R"({"stage_1":2,"stage_3":5})"));
    EXPECT_TRUE(AlchemyDataSet::IsTierOpen(2)) << "floor 5 reaches the threshold exactly";
    // A new record replaces the old one, so the best floor falls to 4 and tier 2 shuts again.
    FlyIslandDataSet::SetPlayerFlyIsland(Json::parse(R"({"stage_3":4})"));
    EXPECT_FALSE(AlchemyDataSet::IsTierOpen(2));
    EXPECT_FALSE(AlchemyDataSet::IsTierOpen(3)) << "a tier the table does not name needs floor 10000";
    // The rows are listed as 1, 3, 2: the highest id is wanted, not the id of the last row.
    EXPECT_EQ(AlchemyDataSet::AlchemySpecialLastId(), 3);
    // The pool text holds pairs parted by spaces, with the list's id before the comma and a hero
    // after it. Pairs with the same first number gather in one list in their written order, and
    // the double space in the table's text adds no entry.
    auto pool = AlchemyDataSet::getSpecialHeroPoolList(1);
    ASSERT_TRUE(pool);
    EXPECT_EQ(*pool, (std::vector<int>{101, 102}));
    // Level chances are kept as percent figures, so Epic gives 9 and not 0.09.
    EXPECT_FLOAT_EQ(AlchemyDataSet::GetLevelModel(1)->getProb(EquipRarity::Epic), 9);
}

TEST_F(GearDataTest, OffersReadByTierAndCostsFollowTheElementCycle) {
    AlchemyDataSet::InitModel(Json::parse(kAlchemy));
    // Each offer is three fields joined by underscores, the part second and the count last. Four
    // offers are sent and hero_count is 3, so the fourth is dropped; "armor" in lower case still
    // reads as Armor.
    AlchemyDataSet::SetPlayerAlchemy(
        Json::parse(R"({"free_refresh_count":1,"tier1_hero_data":"1_Weapon_0 2_armor_1 3_Accessory_0 4_Weapon_0"})"));
    auto* offers = AlchemyDataSet::playerAlchemy()->HeroDataList(1);
    ASSERT_TRUE(offers);
    ASSERT_EQ(offers->size(), 3u) << "offers beyond the count are ignored";
    EXPECT_EQ((*offers)[1].equipPart, foundation::EquipPart::Armor);
    EXPECT_EQ((*offers)[1].count, 1);

    AlchemyUtil util;
    // Hero 2 at tier 1. The single tier row is spread over the elements as seen from Water: 10
    // (main_cost) for Water itself, 5 (superior_cost) for Fire, 3 (equal_cost) for Wind and 1
    // (inferior_cost) for Earth. Chaos is outside the cycle and costs nothing.
    util.Calculate(2, 1);  // a Water hero
    using T = foundation::ResultItemTarget;
    EXPECT_EQ(util.GetResource(T::WaterMaterial), 10);
    EXPECT_EQ(util.GetResource(T::FireMaterial), 5);
    EXPECT_EQ(util.GetResource(T::WindMaterial), 3);
    EXPECT_EQ(util.GetResource(T::EarthMaterial), 1);
    EXPECT_EQ(util.GetResource(T::ChaosMaterial), 0);

    // Slots count from 0 in the code and from 1 in the text, so 5 and 0 become 6 and 1. The given
    // order is kept and a space follows each number, the last one included.
    EXPECT_EQ(AlchemyLogic::creationList({5, 0}), "6 1 ");
    EXPECT_EQ(AlchemyLogic::creationList({}), "");
}

// A box by condition offers one piece per hero and allowed part, in table order, at its tier and rarity; a choice
// row read again forgets the piece it made before.
TEST_F(GearDataTest, EquipmentBoxesOfferTheirPiecesByPartAndRow) {
    struct Case {
        const char* flags;
        std::vector<int> ids;
    };
    // A flag that is missing counts as false, so the second case offers just armor 12. The first
    // case shows the order of the table: hero 1's weapon and armor come before hero 2's weapon,
    // not all weapons first.
    for (auto c : {Case{R"("is_weapon_active":true,"is_armor_active":true)", {11, 12, 21}},
                   Case{R"("is_armor_active":true)", {12}}, Case{R"("is_accessory_active":false)", {}}}) {
        SCOPED_TRACE(c.flags);
        auto row = Bean::makeBean<PickEquipConditionModel>(
            Json::parse(std::string(R"({"id":7,"tier":2,"rarity":"Epic",)") + c.flags + "}"));
        std::vector<int> ids;
        for (auto& d : row->GetEquipmentDataList()) {
            ids.push_back(d.modelId);
            EXPECT_EQ(d.tier, 2);
            EXPECT_EQ(d.rarity, EquipRarity::Epic);
        }
        EXPECT_EQ(ids, c.ids);
    }
    auto pick = Bean::makeBean<PickEquipModel>(
        Json::parse(R"({"id":3,"pick_id":301,"equipment_id":11,"tier":1,"rarity":"rare"})"));
    EXPECT_EQ(pick->GetEquipmentData(), EquipmentData(11, 1, EquipRarity::Rare)) << "rarity by name, any case";
    ASSERT_TRUE(pick->GetEquipmentData().model);
    // The piece was already made by the calls above, so this second read has to discard it. The
    // new text names no rarity, and the Rare of the first read stays.
    pick->setdata(Json::parse(R"({"equipment_id":12,"tier":3})"));
    EXPECT_EQ(pick->GetEquipmentData(), EquipmentData(12, 3, EquipRarity::Rare));
    // The attached model row has to change with the id as well; a stale one would still say
    // Weapon.
    EXPECT_EQ(pick->GetEquipmentData().model->equip_part, EquipPart::Armor);
}

// The odds of a random equipment box: a part with no share hides its section while its lines still read 0%, a box
// whose weights are all zero hides every section rather than dividing by zero, and another box leaves no line of the
// first behind.
class EquipmentOddsTest : public testing_support::EngineTest {
protected:
    // The tables come first, then the screen and the installs, then the layouts, and the popup
    // last, since opening it needs both its layout and the canvas.
    void SetUp() override {
        EngineTest::SetUp();
        HeroDataSet::initModel(Json::parse(heroTables()));
        // The heroes an odds popup counts: the three active ones.
        HeroDataSet::setOriginalHeroList(
            {HeroDataSet::getHeroModel(1), HeroDataSet::getHeroModel(2), HeroDataSet::getHeroModel(3)});
        // Box 1 weighs weapon 2, armor 0 and accessory 1, which makes shares of 2/3, 0 and 1/3.
        // Box 2 has no weight at all, so its total is 0.
        RandomItemDataSet::InitModel(Json::parse(R"({"hero":[],"hero_condition":[],"resource":[],"equip":[],
          "familiar_condition":[],"equip_condition":[
            {"id":1,"tier3_weight":1,"weapon_weight":2,"armor_weight":0,"accessory_weight":1},
            {"id":2,"tier3_weight":0,"weapon_weight":0,"armor_weight":0,"accessory_weight":0}]})"));
        openScreen();
        engine::installWidgets();
        ui::install();
        home::install();
        installRewards();
        installGear();
        testing_support::loadRepositoryLayouts();
        host = testing_support::makeUiCanvas();
        popup = engine::Layouts::open<PopupResultItemRateEquipment>("gear/Popup-ResultItem_Rate_Equipment", host.get());
        ASSERT_NE(popup, nullptr);
        popup->onCreate();
    }
    void TearDown() override {
        // The popup pointer owns nothing: the popup was opened under this canvas, and the pointer
        // must not be used once the canvas is released.
        host.reset();
        EngineTest::TearDown();
    }
    std::shared_ptr<engine::GameObject> host;
    PopupResultItemRateEquipment* popup = nullptr;
};

TEST_F(EquipmentOddsTest, APartWithoutShareHidesItsSectionAndNoWeightsHideAll) {
    // The popup makes one line per hero in this list for each part, so the checks use its size, 3
    // here, and insist that it isn't empty because it also serves as a divisor.
    size_t heroes = HeroDataSet::getOriginalHeroList().size();
    ASSERT_GT(heroes, 0u);
    popup->onActivate(
        PopupResultItemRateEquipment::MakeParam(foundation::ResultItemTarget::RandomEquipmentCondition, 1));
    EXPECT_EQ(popup->tier(), 3);
    EXPECT_TRUE(popup->_weaponSection->activeSelf());
    EXPECT_FALSE(popup->_armorSection->activeSelf()) << "armor has no share";
    EXPECT_TRUE(popup->_accessorySection->activeSelf());
    EXPECT_EQ(popup->lines(2).size(), heroes) << "armor lines are still made";
    // Parts are numbered 1 weapon, 2 armor, 3 accessory.
    for (auto* line : popup->lines(2)) EXPECT_EQ(line->prob(), 0.0f);
    // A part's share is split evenly among the heroes: 2/3 over 3 heroes gives about 0.2222 for
    // each weapon line.
    for (auto* line : popup->lines(1)) EXPECT_FLOAT_EQ(line->prob(), 2.0f / 3.0f / static_cast<float>(heroes));
    // The same popup is activated again without being closed in between, so lines of box 1 that
    // weren't given back would show up as 6 per part where 3 are expected.
    popup->onActivate(
        PopupResultItemRateEquipment::MakeParam(foundation::ResultItemTarget::RandomEquipmentCondition, 2));
    // Box 1 has weight on tier 3 and reads tier 3; box 2 has none there and reads tier 4.
    EXPECT_EQ(popup->tier(), 4);
    for (auto* section : {&*popup->_weaponSection, &*popup->_armorSection, &*popup->_accessorySection})
        EXPECT_FALSE(section->activeSelf());
    for (int part = 1; part <= 3; ++part) {
        EXPECT_EQ(popup->lines(part).size(), heroes) << "the first box's lines went back to their pools";
        // A NaN equals nothing, not even itself, so this comparison with 0 also catches a division
        // of 0 by 0.
        for (auto* line : popup->lines(part)) EXPECT_EQ(line->prob(), 0.0f) << "no share, and no NaN";
    }
}

// A line names the hero's piece with the tier's name put in, the tier's own text read as a format as well (its
// doubled braces stand for one), and its chance in hundredths.
TEST_F(EquipmentOddsTest, ALineNamesThePieceWithItsTierAndItsChance) {
    // The texts are set before onActivate, which fills the lines. The first one is the name of
    // hero 1's weapon with a place for the tier; the second is the name of tier 3, the tier box 1
    // gives.
    foundation::Locale::localeDataSet("TARRANT.EQUIP_1_1||{0} sabre\nTARRANT.EQUIP_TIER_NAME_3||{{T3}}");
    popup->onActivate(
        PopupResultItemRateEquipment::MakeParam(foundation::ResultItemTarget::RandomEquipmentCondition, 1));
    ASSERT_FALSE(popup->lines(1).empty());
    // Two formatting passes lead here: the tier's text {{T3}} becomes {T3}, and that goes into
    // "{0} sabre". With one pass the doubled braces would still show.
    EXPECT_EQ(popup->lines(1)[0]->_nameText->plainText(), "{T3} sabre");
    // The weapon share of 2/3 over 3 heroes is 0.2222..., shown with two decimals as 22.22%; the
    // section's own text shows the whole 2/3, rounded up to 66.67%.
    EXPECT_EQ(popup->lines(1)[0]->_probText->plainText(), "22.22%");
    EXPECT_EQ(popup->_weaponProbText->plainText(), "66.67%");
    // The texts are static as well, so they are cleared to keep them out of later tests.
    foundation::Locale::clear();
}

}  // namespace

}  // namespace gear_data_test
