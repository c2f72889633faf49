#include <cmath>

#include "HeroRowFixture.h"
#include "engine/json/Json.h"
#include "engine/storage/PreferenceStore.h"
#include "features/battle/data/CombatValue.h"
#include "features/battle/data/SkillDataSet.h"
#include "features/captain/data/CaptainCombatData.h"
#include "features/captain/data/CaptainDataSet.h"
#include "features/captain/data/PlayerCaptain.h"
#include "features/player/data/PlayerDataSet.h"

namespace battle_test {
namespace captain_records_test {
namespace {

/// A captain of one role with round stats, no equipment, traits or grade effects.
class CaptainRecordsTest : public HeroRowFixture {
protected:
    void SetUp() override {
        HeroRowFixture::SetUp();
        engine::PreferenceStore::install(std::make_shared<engine::PreferenceStore>());
        CaptainDataSet::reset();
        PlayerDataSet::reset();
        CaptainDataSet::initModel(engine::Json::parse(R"({"captain_model_set":{
  "captain_model":[{"id":1,"name":"captain","role":"MeleeDealer","base_atk":100,"base_life":1000,"base_def":10,
                    "base_atkspd":200,"base_threat":2}],
  "captain_grade_effect_model":[],
  "captain_equipment_model":[{"id":7,"equip_part":"Weapon","stat_main":"Threat"}],
  "captain_equipment_grade_model":[{"equipment_id":7,"grade":1,"stat_main":3}],
  "captain_equipment_effect_model":[],"captain_skin_effect_model":[],"captain_skin_model":[{"id":0}],
  "promote_battle_model":[],"promote_model":[],"const_model":{},"awaken_model":[],"awaken_battle_grade_model":[],
  "awaken_battle_stage_model":[],"trait_model":[],"trait_level_model":[],"trait_tier_model":[]}})"));
        PlayerDataSet::setPlayerCaptain(engine::Json::parse(R"({"level":11,"grade":1})"));
        CaptainDataSet::SetPlayerPreset(engine::Json::parse(R"([{"preset_id":1,"role":"MeleeDealer","weapon":7}])"));
    }
    void TearDown() override {
        CaptainDataSet::reset();
        PlayerDataSet::reset();
        engine::PreferenceStore::install(nullptr);
        HeroRowFixture::TearDown();
    }
};

// The captain's stats are combined by the same formulas as every unit's, so a battle's own rules reach it too.
TEST_F(CaptainRecordsTest, TheCaptainsStatsFollowTheRulesOfTheBattle) {
    auto data = CaptainCombatData::ForPlayer(1);
    ASSERT_TRUE(data);
    double level = std::pow(1.03, 10);
    struct Case {
        GameMode mode;
        double maxHp;
    } cases[] = {
        {GameMode::Stage, 1000 * level},
        // The arena multiplies every fighter's base health.
        {GameMode::Arena, 1000 * CombatValue::ARENA_MAX_HP_FACTOR() * level},
    };
    for (auto& c : cases) {
        root->m_gameMode = c.mode;
        auto unit = data->MakeUnitInfo(11, CombatUnitType::player_captain);
        EXPECT_NEAR(d(unit->GetBaseStat(StatType::MaxHp)), c.maxHp, c.maxHp * 1e-6) << engine::enumName(c.mode);
        EXPECT_NEAR(d(unit->GetBaseStat(StatType::Atk)), 100 * level, 1e-4);
        EXPECT_NEAR(d(unit->GetBaseStat(StatType::AtkSpd)), 200, 1e-6);
        EXPECT_NEAR(d(unit->GetBaseStat(StatType::Threat)), 2, 1e-6);
    }
    // A captain's figure is no hero's: its identity is the captain row's id with the captains' own figure mark.
    auto unit = data->MakeUnitInfo(1, CombatUnitType::player_captain);
    EXPECT_EQ(unit->m_unitModelId, 1);
    EXPECT_EQ(unit->viewIdentifier, -1);
    EXPECT_EQ(unit->cellIdx, 0);
    EXPECT_TRUE(unit->Equals(data->MakeUnitInfo(11, CombatUnitType::player_captain).get())) << "at any level";
}

// A stat asked without a unit is asked of a captain unit made for the call, which first takes the worn pieces as the
// captain's records stand now: a piece the preset names that arrives in place (a reward line) counts at once.
TEST_F(CaptainRecordsTest, AStatAskedWithoutAUnitSeesThePiecesAsTheyAreNow) {
    auto data = CaptainCombatData::ForPlayer(1);
    ASSERT_TRUE(data);
    EXPECT_NEAR(d(data->GetPlayerCaptainStat(StatType::Threat)), 2, 1e-6);
    PlayerDataSet::GetPlayerCaptain()->SetCaptainEquip(engine::Json::parse(R"({"equipment_id":7,"refine":0})"));
    EXPECT_NEAR(d(data->GetPlayerCaptainStat(StatType::Threat)), 5, 1e-6);
    EXPECT_EQ(data->GetCaptainWearEquipList().size(), 1u);
    EXPECT_NEAR(d(data->GetEquipStat(StatType::Threat)), 3, 1e-6);
}

// The captain's skill form is the player's captain's: a record of the player's captain made at another awakening (a
// screen's preview) keeps the form the captain has now. An opponent's captain fights with the form it has earned,
// not with the player's: the skill of another player's snapshot cannot hang on the viewer's own captain.
TEST_F(CaptainRecordsTest, TheSkillFormIsThePlayersCaptainsAndAnOpponentsItsOwn) {
    SkillDataSet::initModel(engine::Json::parse(R"({"skill_data_set":{"combat_skill_effect_model":[],
      "combat_buff_model":[],"combat_target_model":[],"combat_group_effect_model":[],"combat_skill_model":[
        {"id":30,"type":"Normal","effect_list":"","name":"","icon":"","desc":""},
        {"id":30,"type":"Awaken","effect_list":"","name":"","icon":"","desc":""}]}})"));
    CaptainDataSet::GetCaptainModelByRole(foundation::Role::MeleeDealer)->combat_skill_id = 30;
    auto data = CaptainCombatData::ForPlayer(1);
    ASSERT_TRUE(data);
    auto preview = data->MakeUnitInfo(1, 1, 1, CombatUnitType::player_captain);
    ASSERT_TRUE(preview->m_combatSkillModel);
    EXPECT_EQ(preview->m_combatSkillModel->type, CombatSkillType::Normal) << "the player's captain is not awakened";

    auto awakened =
        foundation::Bean::makeBean<PlayerCaptain>(engine::Json::parse(R"({"level":11,"grade":1,"awake":1})"));
    CaptainCombatData opponent(awakened, data->playerPreset, {});
    auto theirs = opponent.MakeUnitInfo(1, CombatUnitType::enemy_captain);
    ASSERT_TRUE(theirs->m_combatSkillModel);
    EXPECT_EQ(theirs->m_combatSkillModel->type, CombatSkillType::Awaken);
}

}  // namespace
}  // namespace captain_records_test
}  // namespace battle_test
