// The familiar and pet tables and the player's companions: lookups and their fallbacks, the account bonuses,
// gained familiars, and what a second load of the tables forgets.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/Log.h"

#include "features/battle/data/SkillTables.h"
#include "features/companions/data/FamiliarDataSet.h"
#include "features/companions/data/PetDataSet.h"
#include "features/companions/logic/CompanionRewards.h"
#include "features/stage/data/PartyDataSet.h"
#include "foundation/core/Log.h"

namespace companion_data_test {

using namespace features;
using engine::Json;
using foundation::StatType;

namespace {

/// Familiar 7 at grades 1 (tier 2), 2 (tier 3) and 3 (tier 4); aura 72 has rows for grades 1 and 5, group
/// effect 71 for levels 1 and 10; transcend effects 1 (Atk), 2 (Atk) and 3 (CritMag).
const char* kFamiliarTables = R"({"familiar_model_set":{
  "familiar_model":[
    {"id":7,"grade":1,"tier":2,"idx":701,"base_skin":70,"damage_rate":"2","atk_spd":200,"atk_cooltime":3,
     "tier_effect_1":71,"tier_effect_2":72,"tier_effect_3":73,"tier_effect_4":74,"carry_effect":9001},
    {"id":7,"grade":2,"tier":3,"idx":702,"base_skin":70,"damage_rate":"2","atk_spd":200,"atk_cooltime":3,
     "tier_effect_1":71,"tier_effect_2":72,"tier_effect_3":73,"tier_effect_4":74,"carry_effect":9001},
    {"id":7,"grade":3,"tier":4,"idx":703,"base_skin":70,"damage_rate":"2","atk_spd":200,"atk_cooltime":3,
     "tier_effect_1":71,"tier_effect_2":72,"tier_effect_3":73,"tier_effect_4":74,"carry_effect":9001}],
  "familiar_grade_model":[{"grade":1,"tier":2,"familiar_soul_next":30,"max_level":60},
                          {"grade":2,"tier":3,"familiar_soul_next":-1,"max_level":80}],
  "familiar_level_model":[{"level":1,"level_up_cost":"10"},{"level":2,"level_up_cost":-1}],
  "familiar_effect_model":[{"id":71,"effect_type":"GroupEffect","effect_id":71},
                           {"id":72,"effect_type":"Aura","effect_id":72},
                           {"id":73,"effect_type":"CombatEffect","effect_id":73},
                           {"id":74,"effect_type":"Sparkle","effect_id":74},
                           {"id":75,"effect_id":75}],
  "familiar_group_effect_model":[
    {"id":71,"level":1,"base_group":"EnemyGroup","target_base":"All","interval":0,"data":"Passive|StatType:Def Value:-2"},
    {"id":71,"level":10,"base_group":"PlayerGroup","target_base":"All","interval":5,"data":"Passive|StatType:Def Value:3"}],
  "familiar_aura_model":[{"id":72,"grade":1,"target":"AllAlly","stat_type1":"Atk","value1":0.01,"stat_type2":"None"},
                         {"id":72,"grade":5,"target":"AllAlly","stat_type1":"Atk","value1":0.02,"stat_type2":"MaxHp","value2":0.01}],
  "familiar_combat_effect_model":[{"id":73,"data":""}],
  "familiar_skin_model":[{"id":70,"prefab_key":"familiar/F7","skeleton_key":"f7"}],
  "familiar_transcend_model":[{"familiar_id":7,"effect_id_1":1,"effect_id_2":2,"effect_id_3":3}],
  "familiar_transcend_effect_model":[{"id":1,"stat_type":"Atk","feature_type":"NONE"},
                                     {"id":2,"stat_type":"Atk","feature_type":"NONE"},
                                     {"id":3,"stat_type":"CritMag","feature_type":"NONE"}],
  "familiar_transcend_effect_level_model":[
    {"id":1,"level":1,"stat_value":"0.1","cost_soul":5},{"id":1,"level":2,"stat_value":"0.15","cost_soul":5},
    {"id":2,"level":1,"stat_value":"0.2","cost_soul":5},
    {"id":3,"level":1,"stat_value":"0.1","cost_soul":5},{"id":3,"level":2,"stat_value":"0.2","cost_soul":5}]}})";

// Bonuses are big numbers; as doubles they can be compared within a tolerance.
double d(const BBNumber& v) { return v.toDouble(); }

// The tables and the owned familiars sit behind static calls, so they are loaded before and
// cleared after each test.
class FamiliarDataTest : public ::testing::Test {
protected:
    void SetUp() override { FamiliarDataSet::initModel(Json::parse(kFamiliarTables)); }
    void TearDown() override { FamiliarDataSet::clear(); }
    // The list goes in after the tables: a stored familiar takes its available effects from the
    // loaded row of its grade.
    static void own(const char* list) { FamiliarDataSet::setFamiliarList(Json::parse(list)); }
};

TEST_F(FamiliarDataTest, TheTierDecidesTheEffectsAndEachKindOnlyReachesItsOwnWalk) {
    // The number of effects follows the row's tier, not its grade: grade 1 is tier 2 and gets the
    // first two, grade 3 is tier 4 and gets all four.
    EXPECT_EQ(FamiliarDataSet::getModel(7, 1)->GetAvailableGradeEffectList(), (std::vector<int>{71, 72}));
    EXPECT_EQ(FamiliarDataSet::getModel(7, 2)->GetAvailableGradeEffectList(), (std::vector<int>{71, 72, 73}));
    EXPECT_EQ(FamiliarDataSet::getModel(7, 3)->GetAvailableGradeEffectList(), (std::vector<int>{71, 72, 73, 74}));
    // An unknown effect kind reads as None; an empty combat effect gives nothing.
    EXPECT_EQ(FamiliarDataSet::getEffectModel(74)->effectType, FamiliarEffectModel::FamiliarEffectType::None);
    EXPECT_EQ(FamiliarDataSet::getEffectModel(75)->effectType, FamiliarEffectModel::FamiliarEffectType::None);
    // At grade 3 all four effects are available, one of each kind plus the unknown one. Each walk
    // must pick out its own kind and skip the rest, and level 10 selects the second group effect
    // row.
    own(R"([{"familiar_id":7,"grade":3,"level":10,"exp":0,"is_equip":true}])");
    auto f = FamiliarDataSet::getFamiliar(7);
    EXPECT_TRUE(f->GetAvailableCombatEffectData().empty());
    ASSERT_EQ(f->GetAvailableGroupEffect().size(), 1u);
    EXPECT_FLOAT_EQ(f->GetAvailableGroupEffect()[0]->interval, 5.0f);  // the level-10 row
    ASSERT_EQ(f->GetAvailableAuraList().size(), 1u);
    EXPECT_EQ(f->GetAvailableAuraList()[0]->grade, 1);  // no grade-3 row: the grade-1 row
    // The equip mark in the list is what makes this the familiar in use, and the same object is
    // handed out by both lookups.
    EXPECT_EQ(FamiliarDataSet::useFamiliar(), f);
    // The path runs from the familiar's row over its base_skin 70 to the skin row that holds the
    // key.
    EXPECT_EQ(f->GetBasePrefabKey(), "familiar/F7");
}

// The walks' and the tables' warnings each start with the effect id they are about, on one line.
TEST_F(FamiliarDataTest, TheWarningsStartWithTheEffectTheyAreAbout) {
    std::vector<std::string> warnings;
    // The listener is attached before the load below, since half of the expected warnings come
    // from reading the tables. The fixture has already loaded them once, unheard, so they are
    // loaded again.
    int listener = engine::Log::listen([&](engine::LogLevel written, std::string_view marked) {
        auto level = foundation::Log::severity(written, marked);
        // The severity and the plain text are both recovered from the marked line, so the
        // comparison does not depend on how a line is decorated.
        auto line = foundation::Log::plain(marked);
        if (level == engine::LogLevel::Warning) warnings.emplace_back(line);
    });
    // Effect 74's kind is unknown, 75 names none, 73 has no data.
    FamiliarDataSet::initModel(Json::parse(kFamiliarTables));
    Familiar f(7, 1, 0);
    // No table has effect 99, 98 or 97. Each walk is given a different unknown id, so a warning
    // can be traced to the walk that wrote it.
    f.availableEffectList = {99};
    f.GetAvailableCombatEffectData();
    Familiar::GetGroupEffectList({98}, 1);
    Familiar::GetFamiliarAuraList({97}, 1);
    // The listener writes into a local vector by reference, so it has to be removed before that
    // vector goes out of scope.
    engine::Log::unlisten(listener);
    // The whole list is compared, which makes the order and the absence of other warnings part of
    // the check. The first three lines come from the load (effects 74, 75 and 73), the last three
    // from the walks.
    EXPECT_EQ(
        warnings,
        (std::vector<std::string>{
            "[StringToEnum] Parse failed!! String is Sparkle", "[StringToEnum] String is null!! String is ",
            "73 is empty data. check this out", "99 is invalid FamiliarEffect id. check this out",
            "98 is invalid FamiliarEffect id. check this out", "97 is invalid FamiliarEffect id. check this out"}));
}

TEST_F(FamiliarDataTest, AurasAndGroupEffectsFallBackToTheirFirstRow) {
    // The fallback is the first row and not the nearest: grade 3 lies between the rows for 1 and 5
    // and gets 1. Likewise a group effect at level 4 gets the level 1 row.
    EXPECT_EQ(FamiliarDataSet::getAuraModel(72, 3)->grade, 1);
    EXPECT_EQ(FamiliarDataSet::getAuraModel(72, 5)->grade, 5);
    // The fallback works within an id. An id without rows gives null, so callers still have to
    // check.
    EXPECT_EQ(FamiliarDataSet::getAuraModel(99, 1), nullptr);
    EXPECT_EQ(FamiliarDataSet::GetGroupEffectModel(71, 4)->level, 1);
    EXPECT_EQ(FamiliarDataSet::getModel(7, 4), nullptr);  // no fallback for the familiar's own rows
    // A second stat of "None" is valid and means the aura has one stat; the grade 5 row shows the
    // other case.
    EXPECT_EQ(FamiliarDataSet::getAuraModel(72, 1)->statType_2, StatType::None);
    EXPECT_EQ(FamiliarDataSet::getAuraModel(72, 5)->statType_2, StatType::MaxHp);
}

TEST_F(FamiliarDataTest, TranscendBonusesMultiplyExceptCriticalDamageWhichAdds) {
    // Grade 2 and two transcend steps matter for the level limit checked at the end; the bonuses
    // come from the effect list that follows.
    own(R"([{"familiar_id":7,"grade":2,"level":1,"exp":0,"transcend":2}])");
    FamiliarDataSet::SetFamiliarTranscendEffect(Json::parse(R"([{"familiar_id":7,"effect_id":1,"level":1},
        {"familiar_id":7,"effect_id":2,"level":1},{"familiar_id":7,"effect_id":3,"level":2}])"));
    // Effects 1 and 2 both raise Atk: 1.1 × 1.2 - 1 = 0.32, where adding them would give 0.30.
    EXPECT_NEAR(d(FamiliarDataSet::getTranscendStatBonus(StatType::Atk)), 1.1 * 1.2 - 1, 1e-9);
    EXPECT_NEAR(d(FamiliarDataSet::getTranscendStatBonus(StatType::CritMag)), 0.2, 1e-9);
    EXPECT_EQ(d(FamiliarDataSet::getTranscendStatBonus(StatType::Def)), 0.0);
    // A reply raises effect 1 to level 2.
    FamiliarDataSet::SetFamiliarTranscendEffect(Json::parse(R"({"familiar_id":7,"effect_id":1,"level":2})"));
    EXPECT_NEAR(d(FamiliarDataSet::getTranscendStatBonus(StatType::Atk)), 1.15 * 1.2 - 1, 1e-9);
    EXPECT_EQ(FamiliarDataSet::getMaxLevel(7), 90);  // 80 + 5 per transcend step
    // A familiar the player does not own has a limit of 0.
    EXPECT_EQ(FamiliarDataSet::getMaxLevel(8), 0);
}

TEST_F(FamiliarDataTest, AGainedFamiliarAddsSoulsOrRaisesTheGrade) {
    // The idx names a table row and so a grade: 701, 702 and 703 are grades 1, 2 and 3. With 10
    // souls held and 40 gained, an equal or lower grade ends at 50 and keeps grade 2. A higher
    // grade takes over and leaves the souls at 10.
    struct Case {
        const char* owned;
        int idx, souls;
        int grade, exp;
    } cases[] = {
        {"[]", 702, 40, 2, 40},                                                   // new: its grade, the souls
        {R"([{"familiar_id":7,"grade":2,"level":5,"exp":10}])", 701, 40, 2, 50},  // lower grade: souls added
        {R"([{"familiar_id":7,"grade":2,"level":5,"exp":10}])", 702, 40, 2, 50},  // same grade: souls added
        {R"([{"familiar_id":7,"grade":1,"level":5,"exp":10}])", 703, 40, 3, 10},  // higher grade: no souls
        {R"([{"familiar_id":7,"grade":1,"level":5,"exp":10}])", 999, 40, 1, 10},  // unknown row: ignored
    };
    for (auto& c : cases) {
        // Called by hand because the framework sets up once per test, not per case. Loading the
        // tables again also forgets the familiar left by the case before.
        SetUp();
        own(c.owned);
        // is_new is false in each case, even in the first, where nothing is owned. Whether the
        // familiar is new must be decided from the player's list and not from this flag.
        FamiliarDataSet::updateFamiliarByFamiliarView(Json::parse(R"({"familiar_idx":)" + std::to_string(c.idx) +
                                                                  R"(,"is_new":false,"familiar_soul":)" +
                                                                  std::to_string(c.souls) + "}"));
        auto f = FamiliarDataSet::getFamiliar(7);
        // Stops here when the familiar is missing, since the next lines read through the pointer.
        ASSERT_TRUE(f) << c.idx;
        EXPECT_EQ(f->grade, c.grade) << c.owned << " " << c.idx;
        EXPECT_EQ(f->exp, c.exp) << c.owned << " " << c.idx;
        // A raised grade has to refresh the effects as well: the case that goes from grade 1 to 3
        // must end with four and not keep its old two.
        EXPECT_EQ(f->availableEffectList.size(), static_cast<size_t>(c.grade == 3 ? 4 : c.grade == 2 ? 3 : 2));
    }
}

// A familiar's souls line stores the familiar and is named by the familiar's table row.
TEST_F(FamiliarDataTest, ASoulsLineIsNamedByItsFamiliarsRow) {
    foundation::ResultItem line;
    line.target = foundation::ResultItemTarget::FamiliarSoul;
    // One call does two things: it fills in the reward line and puts the familiar into the
    // player's list. Nothing was owned before, so the familiar found below comes from this line.
    CompanionRewards::familiarSoul(line, Json::parse(R"({"familiar_id":7,"grade":2,"level":1,"exp":30})"));
    EXPECT_EQ(line.reward_id, 7);
    ASSERT_TRUE(FamiliarDataSet::getFamiliar(7));
    EXPECT_EQ(FamiliarDataSet::getFamiliar(7)->exp, 30);
}

TEST_F(FamiliarDataTest, EvolutionDotIconsAndASecondLoad) {
    own(R"([{"familiar_id":7,"grade":2,"level":1,"exp":999}])");
    // Grade 2 has a next cost of -1, which marks the end. Compared as a plain number, 999 souls
    // would pass it and the dot would never go out.
    EXPECT_FALSE(FamiliarDataSet::CanEvolution());  // the last grade, whatever the souls
    own(R"([{"familiar_id":7,"grade":1,"level":1,"exp":30}])");
    // Exactly the 30 souls that grade 1 asks for are enough.
    EXPECT_TRUE(FamiliarDataSet::CanEvolution());
    // The number in the name is kept between 1 and 4 here: 0 gives 1 and 6 gives 4, so an odd
    // input still names a picture.
    EXPECT_EQ(FamiliarDataSet::getFamiliarIcon(7, 0).name, "Familiar_Thum_7_1");
    EXPECT_EQ(FamiliarDataSet::getFamiliarIcon(7, 6).name, "Familiar_Thum_7_4");
    // Row 703 is grade 3 and tier 4, and the name ends in 4, so the picture follows the tier.
    EXPECT_EQ(FamiliarDataSet::getFamiliarCutIcon(703).name, "Familiar_Thum_cut_7_4");
    EXPECT_EQ(FamiliarDataSet::getAttributeIcon(5).name, "icon_attribute_1");
    EXPECT_EQ(FamiliarDataSet::getAttributeIcon(9).name, "icon_familiar_9");
    // A level-up cost of -1 marks the last level, the same sign the grade table uses.
    EXPECT_TRUE(FamiliarDataSet::getLevelModel(2)->isEnd());
    EXPECT_FALSE(FamiliarDataSet::GetExchangeCostIds());  // no exchange rows: the screen's defaults
    // Loading the tables drops the player's familiars too, so a second sign-in in the same run
    // does not start with those of the first.
    FamiliarDataSet::initModel(Json::parse(kFamiliarTables));
    EXPECT_TRUE(FamiliarDataSet::getFamiliarList().empty());
}

/// Pet 1 lists effects 1 (Atk), 2 (MaxHp) and 3 (a feature); levels 1, 900, 901 and 1800 have rows, with the
/// evolution stage 1 at level 1 and 4 at level 1800.
const char* kPetTables = R"({"pet_model_set":{
  "pet_const":{"max_ticket":3,"boss_id":1,"boss_level_up_factor":"1.5","shop_id":4},
  "pet_dungeon_model":[{"id":1}],
  "pet_model":[{"id":1,"pet_effect_list":"1 2 3"},{"id":2,"pet_effect_list":""}],
  "pet_level_model":[{"level":1,"level_up_cost":5,"evolution_level":1},{"level":900,"level_up_cost":5,"evolution_level":2},
                     {"level":901,"level_up_cost":5,"evolution_level":2},{"level":1800,"level_up_cost":-1,"evolution_level":4}],
  "pet_effect_model":[
    {"id":1,"level":1,"stat_type":"Atk","stat_value":"0.1","feature_type":"NONE","feature_value":"0"},
    {"id":1,"level":900,"stat_type":"Atk","stat_value":"0.5","feature_type":"NONE","feature_value":"0"},
    {"id":1,"level":901,"stat_type":"Atk","stat_value":"0.52","feature_type":"NONE","feature_value":"0"},
    {"id":1,"level":1800,"stat_type":"Atk","stat_value":"0.9","feature_type":"NONE","feature_value":"0"},
    {"id":2,"level":1800,"stat_type":"MaxHp","stat_value":"0.3","feature_type":"NONE","feature_value":"0"},
    {"id":3,"level":1800,"stat_type":"None","stat_value":"0","feature_type":"IncMagiciteEarn","feature_value":"1.2"}],
  "pet_shop_model":[{"level":1,"dia_cost":100,"awaken_stone_cost":1,"reward_amount":50}],
  "pet_dungeon_reward_model":[],
  "pet_dungeon_boss_model":[{"id":1,"monster_id":7,"attribute":"Earth","base_atk":"50","base_life":"1000"}],
  "pet_skin_model":[{"id":1,"skin_id":4,"prefab_key":"pet/P4","skeleton_key":"p4"}]}})";

// Holds the pet tables for the length of one test; the player's pets and their summed bonus live
// in the same static store and are cleared with them.
class PetDataTest : public ::testing::Test {
protected:
    void SetUp() override { PetDataSet::InitModel(Json::parse(kPetTables)); }
    void TearDown() override { PetDataSet::clear(); }
};

TEST_F(PetDataTest, UnlockedEffectsFollowTheEvolutionStageAndOnlyStatsReachTheBonus) {
    EXPECT_EQ(PetDataSet::GetPetModel(2)->effectList.size(), 0u);
    // The count comes from the evolution stage of the level's row and is then limited by the pet's
    // own list. A level without a row is treated like the first stage, and a pet with no effects
    // stays at 0 whatever its stage.
    EXPECT_EQ(PetDataSet::GetUnlockedPetEffectCount(1, 1), 2);     // stage 1: the first two
    EXPECT_EQ(PetDataSet::GetUnlockedPetEffectCount(1, 1800), 3);  // stage 4, but only three effects
    EXPECT_EQ(PetDataSet::GetUnlockedPetEffectCount(1, 5), 2);     // no level row: two
    EXPECT_EQ(PetDataSet::GetUnlockedPetEffectCount(2, 1), 0);
    EXPECT_EQ(PetDataSet::GetPartyFamiliar(PartyType::Basic), nullptr);
    // At level 1800 all three effects are unlocked. Effects 1 and 2 give 0.9 Atk and 0.3 MaxHp,
    // while effect 3 is a feature with stat None.
    PetDataSet::SetPlayerPet(Json::parse(R"([{"pet_id":1,"level":1800}])"));
    EXPECT_NEAR(d(PetDataSet::GetPetEffectBonus(StatType::Atk)), 0.9, 1e-9);
    EXPECT_NEAR(d(PetDataSet::GetPetEffectBonus(StatType::MaxHp)), 0.3, 1e-9);
    // The feature's 1.2 must not end up in the stat sums under None.
    EXPECT_EQ(d(PetDataSet::GetPetEffectBonus(StatType::None)), 0.0);
    EXPECT_EQ(PetDataSet::GetPlayerPet(1)->GetBasePrefabKey(), "pet/P4");
    // A level-up replaces the pet's share.
    PetDataSet::SetPlayerPet(Json::parse(R"({"pet_id":1,"level":900})"));
    EXPECT_NEAR(d(PetDataSet::GetPetEffectBonus(StatType::Atk)), 0.5, 1e-9);
    EXPECT_EQ(d(PetDataSet::GetPetEffectBonus(StatType::MaxHp)), 0.0);
}

TEST_F(PetDataTest, ASecondAccountWithoutAPetKeepsNoBonusOfTheFirst) {
    PetDataSet::SetPlayerPet(Json::parse(R"([{"pet_id":1,"level":1800}])"));
    // Makes sure there is a bonus to lose; without it the check after the second load could pass
    // with nothing proved.
    ASSERT_GT(d(PetDataSet::GetPetEffectBonus(StatType::Atk)), 0.0);
    // The order is that of a new sign-in: tables first, then an empty pet list. An empty list
    // brings no pet whose share could be replaced, so the old sum has to be gone by other means.
    PetDataSet::InitModel(Json::parse(kPetTables));
    PetDataSet::SetPlayerPet(Json::parse("[]"));
    EXPECT_EQ(d(PetDataSet::GetPetEffectBonus(StatType::Atk)), 0.0);
    EXPECT_EQ(PetDataSet::GetPlayerPetDungeon(), nullptr);
}

TEST_F(PetDataTest, StepValuesStarsAndTheBossGrowth) {
    // The value shown is the gain within the current star, measured from the last level of the
    // star before. Up to level 900 nothing is subtracted; at 901 it is 0.52 - 0.5 = 0.02, and at
    // 1800 it is 0.9 - 0.5 = 0.4.
    EXPECT_NEAR(d(PetDataSet::GetPetEffectCurrentStarTierValue(1, 900, false)), 0.5, 1e-9);
    EXPECT_NEAR(d(PetDataSet::GetPetEffectCurrentStarTierValue(1, 901, false)), 0.02, 1e-9);
    EXPECT_NEAR(d(PetDataSet::GetPetEffectCurrentStarTierValue(1, 1800, false)), 0.4, 1e-9);
    // The last argument switches from the stat value to the feature value. With no base row to
    // subtract, the full 1.2 stands.
    EXPECT_NEAR(d(PetDataSet::GetPetEffectCurrentStarTierValue(3, 1800, true)), 1.2, 1e-9);  // no row at 900
    EXPECT_EQ(d(PetDataSet::GetPetEffectCurrentStarTierValue(1, 0, false)), 0.0);
    // A star spans 900 levels, and its last level still belongs to it. Counted from level - 1, 900
    // gives 899 / 900 = 0 stars and shows 900, while 901 gives 1 star and shows 1. Dividing the
    // level itself would grant the star one level early and show 0.
    struct {
        int level, stars, shown;
    } steps[] = {{1, 0, 1}, {900, 0, 900}, {901, 1, 1}, {1800, 1, 900}, {1801, 2, 1}, {2701, 3, 1}};
    for (auto& s : steps) {
        EXPECT_EQ(PetDataSet::StarCount(s.level), s.stars) << s.level;
        EXPECT_EQ(PetDataSet::DisplayLevel(s.level), s.shown) << s.level;
    }
    EXPECT_NEAR(d(PetDataSet::GetPetDungeonBossHp(BBNumber(1000), 1)), 1000.0, 1e-9);
    // Growth is compounded once per level above the first, with the table's factor 1.5: level 1
    // keeps 1000, and level 3 gives 1000 × 1.5 × 1.5 = 2250. Attack follows the same rule, 50 ×
    // 1.5 = 75 at level 2.
    EXPECT_NEAR(d(PetDataSet::GetPetDungeonBossHp(BBNumber(1000), 3)), 2250.0, 1e-6);
    EXPECT_NEAR(d(PetDataSet::GetPetDungeonBossAtk(BBNumber(50), 2)), 75.0, 1e-9);
}

}  // namespace

}  // namespace companion_data_test
