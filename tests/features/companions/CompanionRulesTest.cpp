// The figures the familiar and pet screens and the pet dungeon compute on their own: the soul exchange's stages,
// how many levels an enchant can buy, and how far one fight's damage takes the levelling boss.
#include <gtest/gtest.h>

#include <string>

#include "features/companions/battle/CombatFamiliar.h"
#include "features/companions/battle/CombatPetDungeonStates.h"
#include "features/companions/data/FamiliarDataSet.h"
#include "features/companions/data/PetDataSet.h"
#include "features/companions/screens/familiar/PopupFamiliarEnchant.h"
#include "features/companions/screens/familiar/PopupFamiliarExchange.h"
#include "features/companions/screens/familiar/PopupFamiliarInfo.h"

namespace companion_rules_test {

using namespace features;
using engine::Json;

namespace {

TEST(FamiliarExchangeFigures, StagesCapAnExchangeAndPayFallingRates) {
    ExchangeFigures f;  // the screen's own thresholds: 2,000, 5,000 and 100,000
    struct Case {
        int owned, used, max, amount, reward;
        const char* rate;
    } cases[] = {
        {2500, 0, 2000, 2000, 2000, "1 : 1"},      // the first stage's end caps the amount
        {2500, 2000, 2500, 500, 400, "1 : 0.8"},   // 0.8 in the second stage
        {9000, 5000, 9000, 1000, 500, "1 : 0.5"},  // 0.5 in the last
        {9000, 1950, 0, 0, 0, "1 : 1"},            // 50 left in the stage: nothing until the day changes
        {99, 0, 0, 0, 0, "1 : 1"},                 // fewer than 100 souls
        {9000, 99950, 0, 0, 0, "1 : 0.5"},         // the day's cap is reached
    };
    for (auto& c : cases) {
        EXPECT_EQ(f.MaxAmount(c.owned, c.used), c.max) << c.owned << " " << c.used;
        EXPECT_EQ(f.Reward(c.used, c.amount), c.reward) << c.used << " " << c.amount;
        EXPECT_EQ(f.RateText(c.used, c.amount), c.rate) << c.used << " " << c.amount;
    }
    // An amount that would cross a stage's end is shown as no rate at all.
    EXPECT_EQ(f.RateText(1900, 200), "0 : 0");
    EXPECT_EQ(f.Reward(1900, 200), 100 + 80);
}

TEST(FamiliarExchangeFigures, TypedAmountsRoundToEvenHundredsWithinTheMaximum) {
    struct {
        int typed, max, amount;
    } cases[] = {{150, 2000, 200}, {250, 2000, 200}, {350, 2000, 400},   {99, 2000, 100},
                 {99, 0, 0},       {0, 2000, 0},     {2600, 2000, 2000}, {-300, 2000, 0}};
    for (auto& c : cases) EXPECT_EQ(ExchangeFigures::RoundAmount(c.typed, c.max), c.amount) << c.typed;
}

/// Levels 1 to 5 cost 10 each, level 6 ends the levels with -1.
const char* kLevelTables = R"({"familiar_model_set":{"familiar_model":[],"familiar_grade_model":[],
  "familiar_effect_model":[],"familiar_group_effect_model":[],"familiar_aura_model":[],
  "familiar_combat_effect_model":[],"familiar_skin_model":[],"familiar_transcend_model":[],
  "familiar_transcend_effect_model":[],"familiar_transcend_effect_level_model":[],
  "familiar_level_model":[{"level":1,"level_up_cost":"10"},{"level":2,"level_up_cost":"10"},
    {"level":3,"level_up_cost":"10"},{"level":4,"level_up_cost":"10"},{"level":5,"level_up_cost":"10"},
    {"level":6,"level_up_cost":-1}]}})";

TEST(FamiliarEnchant, TheMostLevelsStopAtTheMagiciteTheCapAndTheEndOfTheLevels) {
    FamiliarDataSet::initModel(Json::parse(kLevelTables));
    struct {
        int level, cap;
        double magicite;
        int most;
    } cases[] = {
        {1, 4, 25, 2},     // magicite for exactly two levels
        {1, 4, 1000, 3},   // all levels to the cap
        {1, 4, 29, 2},     // one short of the third
        {3, 4, 10, 1},     // one below the cap
        {4, 99, 1000, 2},  // levels 4 and 5; level 6 costs -1 and is never bought or priced
        {6, 99, 1000, 0},  // at the last level nothing can be bought
    };
    for (auto& c : cases)
        EXPECT_EQ(PopupFamiliarEnchant::FindMaxAmount(c.level, c.cap, BBNumber(c.magicite)), c.most)
            << c.level << " " << c.cap << " " << c.magicite;
    EXPECT_NEAR(PopupFamiliarEnchant::TotalCost(4, 2).toDouble(), 20.0, 1e-9);
    // A single enchant is never sent for a level that costs -1, however much magicite there is.
    EXPECT_FALSE(PopupFamiliarInfo::CanPayLevel(BBNumber::MinusOne, BBNumber(1e9)));
    EXPECT_TRUE(PopupFamiliarInfo::CanPayLevel(BBNumber(10), BBNumber(10)));
    FamiliarDataSet::clear();
}

std::string petTables(const char* factor) {
    return std::string(R"({"pet_model_set":{"pet_const":{"max_ticket":3,"boss_id":1,"boss_level_up_factor":")") +
           factor +
           R"(","shop_id":1},"pet_dungeon_model":[],"pet_model":[],"pet_level_model":[],"pet_effect_model":[],
           "pet_shop_model":[],"pet_dungeon_reward_model":[],"pet_dungeon_boss_model":[],"pet_skin_model":[]}})";
}

TEST(PetDungeonBoss, DamageClimbsLevelsOnAStrictExcessAndNeverHangs) {
    struct {
        const char* factor;
        double damage;
        int level;
        double left;
    } cases[] = {
        {"2", 1000, 1, 0},     // exactly the level's health: still level 1, nothing left
        {"2", 1001, 2, 1999},  // one more: level 2 with 1,999 of 2,000 left
        {"2", 7001, 4, 7999},  // one hit completes three levels
        {"0.5", 1e12, 3, 0},   // health that shrinks to nothing ends the climb instead of looping for ever
    };
    for (auto& c : cases) {
        PetDataSet::InitModel(Json::parse(petTables(c.factor)));
        PetDungeonBossUnit boss;
        boss.bossBaseHp = BBNumber(1000);
        boss.curLevel = 1;
        boss.nextLevelDmg = PetDataSet::GetPetDungeonBossHp(boss.bossBaseHp, 1);
        boss.totalDmg = BBNumber(c.damage);
        boss.UpdateLevel();
        if (std::string(c.factor) == "0.5") {
            EXPECT_GE(boss.curLevel, 2) << c.factor;  // it climbed, and returned
        } else {
            EXPECT_EQ(boss.curLevel, c.level) << c.damage;
            EXPECT_NEAR(boss.GetCurLeftHp().toDouble(), c.left, 1e-6) << c.damage;
        }
    }
    // The blow of level 3 with base attack 50 and factor 2.
    PetDataSet::InitModel(Json::parse(petTables("2")));
    EXPECT_NEAR(PetDataSet::GetPetDungeonBossAtk(BBNumber(50), 3).toDouble(), 200.0, 1e-9);
    PetDataSet::clear();
}

}  // namespace

namespace {

TEST(CombatFamiliarCadence, AnAttackStartsOnTheFrameAfterTheCooldownRunsOutAndTheRestIsDropped) {
    CombatFamiliar familiar;
    familiar.atkSpd = 1.0f;  // atk_spd 200
    familiar.baseAtkCooltime = familiar.curAtkCooltime = 3.0f;
    int restarts = 0;
    float last = familiar.curAtkCooltime;
    for (int frame = 0; frame < 28; ++frame) {  // 7 seconds at 0.25 s a frame
        familiar.UpdateAttack(0.25f);
        if (familiar.curAtkCooltime > last) ++restarts;
        last = familiar.curAtkCooltime;
    }
    EXPECT_EQ(restarts, 2) << "about every 3 seconds, counting the frame that finds the cooldown at zero";
    EXPECT_FLOAT_EQ(familiar.GetStat(foundation::StatType::Def).toDouble(), 0.0);
    // Without attack speed the cooldown never runs out.
    CombatFamiliar still;
    still.atkSpd = 0;
    still.baseAtkCooltime = still.curAtkCooltime = 3.0f;
    for (int frame = 0; frame < 100; ++frame) still.UpdateAttack(0.25f);
    EXPECT_FLOAT_EQ(still.curAtkCooltime, 3.0f);
}

}  // namespace

}  // namespace companion_rules_test
