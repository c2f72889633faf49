#include <gtest/gtest.h>

#include <algorithm>
#include <functional>

#include "engine/core/Log.h"
#include "engine/storage/PreferenceStore.h"
#include "features/battle/battle/records/CombatUnitInfo.h"
#include "features/captain/data/CaptainDataSet.h"
#include "features/captain/data/CaptainPrefabResolver.h"
#include "features/captain/data/TestUnitData.h"
#include "features/captain/logic/CaptainLogic.h"
#include "features/captain/logic/CaptainRewards.h"
#include "features/captain/screens/CaptainBattlePages.h"
#include "features/captain/screens/CaptainSlots.h"
#include "features/captain/screens/user_info/PopupUserInfo.h"
#include "features/heroes/logic/HeroLogic.h"
#include "features/missions/data/MissionDataSet.h"
#include "features/player/data/PlayerDataSet.h"
#include "features/stage/data/PartyDataSet.h"
#include "foundation/core/FeatureTypeManager.h"
#include "foundation/core/Locale.h"
#include "foundation/core/Log.h"
#include "foundation/core/ResultItem.h"

namespace captain_data_test {

using namespace features;
using engine::Json;
using foundation::StatType;

namespace {

/// A small table set: the parts each test needs, in the shape the server sends.
const char* kTables = R"({"captain_model_set":{
  "captain_model":[{"id":1,"role":"Tanker"},{"id":2,"role":"MeleeDealer"},{"id":3,"role":"MeleeDealer"}],
  "captain_grade_effect_model":[
    {"id":1,"grade":2,"effect_stat":"Atk","effect_num":0.1,"target":"All"},
    {"id":2,"grade":3,"effect_stat":"Atk","effect_num":0.2,"target":"Captain"},
    {"id":3,"grade":4,"effect_stat":"MaxHp","effect_num":0.3,"target":"RoleTK"}],
  "captain_equipment_model":[],"captain_equipment_grade_model":[],"captain_equipment_effect_model":[],
  "captain_skin_effect_model":[{"id":10,"effect_type":"Atk","effect_value":"100"},
                               {"id":11,"effect_type":"Def","effect_value":"50"},
                               {"id":12,"feature_type":"DecEngineCost","feature_value":"0.875","locale_key":"FX.COST"},
                               {"id":13,"effect_type":"Atk","effect_value":"0.125","locale_key":"FX.ATK"}],
  "captain_skin_model":[{"id":0},{"id":3,"effect_list":"10 x 77"},{"id":5,"effect_list":"10 11","is_colorful":1},
                        {"id":6,"effect_list":"10","is_colorful":false},{"id":8,"effect_list":"12 10"}],
  "return_bonus_model":[],
  "promote_battle_model":[{"id":1,"boss_id":5,"monster_list":"11 12"}],
  "promote_model":[{"grade":1,"pure_soul":1}],
  "const_model":{"buy_preset_cost":100},
  "awaken_model":[{"awaken":1},{"awaken":3},{"awaken":2}],
  "awaken_battle_grade_model":[],
  "awaken_battle_stage_model":[{"stage":1,"boss_id":7,"monster_list":""},{"stage":2,"boss_id":7,"monster_list":"8"}],
  "trait_model":[{"id":12,"tier":1,"data":"","base_group":"PlayerGroup","target_base":"All"},
                 {"id":15,"tier":2,"data":"","base_group":"PlayerGroup","target_base":"All"}],
  "trait_level_model":[{"trait_id":12,"level":1},{"trait_id":12,"level":5},{"trait_id":12,"level":3},
                       {"trait_id":15,"level":10}],
  "trait_tier_model":[{"tier":1,"next_tier_pure_star":5},{"tier":2,"next_tier_pure_star":0}]}})";

class CaptainDataTest : public ::testing::Test {
protected:
    void SetUp() override {
        engine::PreferenceStore::install(std::make_shared<engine::PreferenceStore>());
        CaptainDataSet::reset();
        PlayerDataSet::reset();
        CaptainDataSet::initModel(Json::parse(kTables));
    }
    void TearDown() override {
        CaptainDataSet::reset();
        PlayerDataSet::reset();
        engine::PreferenceStore::install(nullptr);
    }
    static void captainOwning(const char* skins) {
        PlayerDataSet::setPlayerCaptain(
            Json::parse(std::string(R"({"level":40,"grade":3,"skin_list":")") + skins + R"("})"));
    }
    static CombatUnitInfo unit(CombatUnitType type, foundation::Role role) {
        CombatUnitInfo i;
        i.m_unitType = type;
        i.m_unitRole = role;
        return i;
    }
};

TEST_F(CaptainDataTest, RowsAreIndexedAsTheTablesSay) {
    // A later row of a role replaces the earlier one; a role without a row falls back to row 1.
    EXPECT_EQ(CaptainDataSet::GetCaptainModelByRole(foundation::Role::MeleeDealer)->id, 3);
    EXPECT_EQ(CaptainDataSet::GetCaptainModelByRole(foundation::Role::Supporter)->id, 1);
    EXPECT_EQ(CaptainDataSet::MaxAwaken(), 3);
    EXPECT_EQ(CaptainDataSet::GetTraitMaxLevel(12), 5);
    EXPECT_EQ(CaptainDataSet::GetTraitMaxLevel(99), 0);
    EXPECT_EQ(CaptainDataSet::TraitMaxTier(), 2);
    EXPECT_EQ(CaptainDataSet::GetTotalPureStar(), 6);
    // A skin sums its effects by stat and lists only the ids that have a row.
    auto skin3 = CaptainDataSet::GetCaptainSkinModel(3);
    EXPECT_EQ(skin3->effectList, std::vector<int>{10});
    EXPECT_EQ(CaptainDataSet::GetCaptainSkinModel(5)->GetCostumeStatBonus(StatType::Def), BBNumber(50));
    EXPECT_TRUE(CaptainDataSet::GetCaptainSkinModel(5)->is_colorful);
    EXPECT_FALSE(CaptainDataSet::GetCaptainSkinModel(6)->is_colorful);
    // A stage without monsters gets the stand-by set, whatever boss it named.
    auto standBy = CaptainDataSet::GetAwakenBattleStageModel(1);
    EXPECT_EQ(standBy->boss_id, 24);
    EXPECT_EQ(standBy->boss_level, 10000);
    EXPECT_EQ(standBy->monsterList, (std::vector<int>{61, 62, 63, 64}));
    // Only an absent or empty list stands by: a text with no number in it keeps the stage's own boss, alone.
    auto lone =
        Bean::makeBean<CaptainAwakenBattleStageModel>(Json::parse(R"({"stage":3,"boss_id":7,"monster_list":"x"})"));
    EXPECT_EQ(lone->boss_id, 7);
    EXPECT_TRUE(lone->monsterList.empty());
    EXPECT_EQ(CaptainDataSet::GetAwakenBattleStageModel(2)->GetGradeModelId(4), 0);
}

TEST_F(CaptainDataTest, GradeEffectsCountTheRowsUpToTheGradeForTheUnitsTheyTarget) {
    auto tanker = unit(CombatUnitType::hero, foundation::Role::Tanker);
    auto captain = unit(CombatUnitType::player_captain, foundation::Role::MeleeDealer);
    struct Case {
        const CombatUnitInfo* unit;
        int grade;
        StatType stat;
        float expected;
    };
    // Asked in both orders: the caches must not depend on who asked first.
    for (auto order : {0, 1}) {
        CaptainDataSet::initModel(Json::parse(kTables));
        std::vector<Case> cases{{&tanker, 3, StatType::Atk, 0.1f},  {&tanker, 3, StatType::MaxHp, 0.0f},
                                {&captain, 3, StatType::Atk, 0.3f}, {&tanker, 4, StatType::MaxHp, 0.3f},
                                {&captain, 1, StatType::Atk, 0.0f}, {&tanker, 0, StatType::Atk, 0.0f}};
        if (order) std::reverse(cases.begin(), cases.end());
        for (auto& c : cases)
            EXPECT_FLOAT_EQ(CaptainDataSet::GetCaptainGradeEffect(*c.unit, c.grade, c.stat), c.expected)
                << c.grade << " " << engine::enumName(c.stat);
    }
}

// A unit under several target bases adds their totals in the order the bases first appear in the table, not in the
// order of their names: float sums differ by order. Here 2^24 + 1 + 1 stays 2^24, where 1 + 1 + 2^24 is 2^24 + 2.
TEST_F(CaptainDataTest, GradeEffectsOfSeveralTargetsAddUpInTheTablesOrder) {
    std::string tables = kTables;
    auto from = tables.find(R"("captain_grade_effect_model":[)");
    auto to = tables.find("],", from) + 1;
    tables.replace(from, to - from, R"("captain_grade_effect_model":[
    {"id":1,"grade":2,"effect_stat":"Atk","effect_num":16777216,"target":"Captain"},
    {"id":2,"grade":2,"effect_stat":"Atk","effect_num":1,"target":"RoleMD"},
    {"id":3,"grade":2,"effect_stat":"Atk","effect_num":1,"target":"All"}])");
    CaptainDataSet::initModel(Json::parse(tables));
    auto captain = unit(CombatUnitType::player_captain, foundation::Role::MeleeDealer);
    EXPECT_EQ(CaptainDataSet::GetCaptainGradeEffect(captain, 2, StatType::Atk), 16777216.0f);
}

TEST_F(CaptainDataTest, TheCostumeBonusFollowsTheOwnedSkinsAndATableLoadDropsBothCaches) {
    captainOwning("3 5");
    EXPECT_EQ(CaptainDataSet::GetCaptainCostumeStatBonus(StatType::Atk), BBNumber(200));
    EXPECT_EQ(CaptainDataSet::GetCaptainCostumeStatBonus(StatType::Def), BBNumber(50));
    EXPECT_EQ(CaptainDataSet::GetCaptainCostumeStatBonus(StatType::MaxHp), BBNumber::Zero);
    auto captain = unit(CombatUnitType::player_captain, foundation::Role::Tanker);
    EXPECT_FLOAT_EQ(CaptainDataSet::GetCaptainGradeEffect(captain, 3, StatType::Atk), 0.3f);

    // Another login with new tables and as many skins, of other kinds: nothing of the old sums may stay.
    std::string next = kTables;
    next.replace(next.find(R"("effect_value":"100")"), 20, R"("effect_value":"7")");
    next.replace(next.find(R"("effect_num":0.2)"), 16, R"("effect_num":0.5)");
    CaptainDataSet::initModel(Json::parse(next));
    captainOwning("3 6");
    EXPECT_EQ(CaptainDataSet::GetCaptainCostumeStatBonus(StatType::Atk), BBNumber(14));
    EXPECT_EQ(CaptainDataSet::GetCaptainCostumeStatBonus(StatType::Def), BBNumber::Zero);
    EXPECT_FLOAT_EQ(CaptainDataSet::GetCaptainGradeEffect(captain, 3, StatType::Atk), 0.6f);
}

// An outfit won in play gives its account bonus at once, from the effects of its row that name a bonus kind; the
// same outfit again adds nothing.
TEST_F(CaptainDataTest, AnOutfitWonInPlayBringsItsAccountBonusAtOnce) {
    captainOwning("0");
    foundation::FeatureTypeManager::clear();
    auto won = foundation::Bean::makeBean<foundation::ResultItem>(Json::parse(R"({"amount":1,"reward_id":8})"));
    won->target = foundation::ResultItem::Target::CaptainSkin;
    CaptainRewards::skin(*won, Json::parse(R"({"id":8,"effect_list":"12 10"})"));
    EXPECT_EQ(PlayerDataSet::GetPlayerCaptain()->skinList, (std::vector<int>{0, 8}));
    EXPECT_EQ(foundation::FeatureTypeManager::getValue(foundation::FeatureType::DecEngineCost), BBNumber(0.875));
    auto list = foundation::FeatureTypeManager::getFeatureData(foundation::FeatureListType::CaptainSkin);
    ASSERT_TRUE(list);
    EXPECT_EQ(list->featureMap.size(), 1u) << "an effect of no bonus kind adds nothing";
    CaptainRewards::skin(*won, Json::parse(R"({"id":8,"effect_list":"12 10"})"));
    EXPECT_EQ(foundation::FeatureTypeManager::getValue(foundation::FeatureType::DecEngineCost), BBNumber(0.875));
    foundation::FeatureTypeManager::clear();
}

// A skin effect reads with up to two decimals below a thousand as above: 12.5% is not rounded to 13.
TEST_F(CaptainDataTest, SkinEffectAmountsKeepTheirDecimals) {
    foundation::Locale::clear();
    foundation::Locale::localeDataSet("FX.COST||{0}%\nFX.ATK||+{0}%\n");
    EXPECT_EQ(CaptainDataSet::GetCaptainSkinEffectStr(12), "-12.5%");
    EXPECT_EQ(CaptainDataSet::GetCaptainSkinEffectStr(13), "+12.5%");
    EXPECT_EQ(CaptainDataSet::GetCaptainSkinEffectStr(99), "");
    foundation::Locale::clear();
}

// A look is read whole on every fill: a gender the reply leaves out is no valid name, so the figure is female, as
// for any unknown name; a look never filled is male.
TEST_F(CaptainDataTest, ALookReadsItsGenderOnEveryFill) {
    struct Case {
        const char* json;
        CaptainGender gender;
    } cases[] = {
        {R"({"gender":"male"})", CaptainGender::Male},    {R"({"gender":"Female"})", CaptainGender::Female},
        {R"({"gender":"robot"})", CaptainGender::Female}, {R"({"hair_idx":105})", CaptainGender::Female},
        {R"({"gender":""})", CaptainGender::Female},
    };
    EXPECT_EQ(CaptainView().gender, CaptainGender::Male);
    for (auto& c : cases) {
        CaptainView view;
        view.setdata(Json::parse(c.json));
        EXPECT_EQ(view.gender, c.gender) << c.json;
    }
}

// The hair atlas under an outfit: a style the outfit maps to an index at or above 0 takes the outfit's cut in place
// of every mention of its picture name; any other style, or no outfit (a line in the log), keeps its own atlas.
TEST_F(CaptainDataTest, AnOutfitSwapsTheHairItMapsForItsOwnCut) {
    auto skin = Bean::makeBean<CaptainSkinModel>(Json::parse(R"({"id":9,"costume_hair_list":"101,0 102,-1 103,2"})"));
    struct Case {
        int hair;
        bool withSkin;
        const char* key;
    } cases[] = {
        {101, true, "captain/skeleton/costume_hair/hair_101_0_Atlas/costume_hair/hair_101_0"},
        {103, true, "captain/skeleton/costume_hair/hair_103_2_Atlas/costume_hair/hair_103_2"},
        {102, true, "captain/skeleton/hair_102_Atlas/hair_102"},
        {104, true, "captain/skeleton/hair_104_Atlas/hair_104"},
        {101, false, "captain/skeleton/hair_101_Atlas/hair_101"},
    };
    for (auto& c : cases) {
        std::string img = "hair_" + std::to_string(c.hair);
        auto hair = Bean::makeBean<CaptainStyleHairModel>(
            Json::parse(R"({"id":)" + std::to_string(c.hair) + R"(,"img_key":")" + img +
                        R"(","asset_key":"captain/skeleton/)" + img + "_Atlas/" + img + R"("})"));
        std::vector<std::string> lines;
        int id = engine::Log::listen([&](engine::LogLevel, std::string_view marked) {
            auto l = foundation::Log::plain(marked);
            lines.emplace_back(l);
        });
        EXPECT_EQ(hair->getAssetKey(c.withSkin ? skin.get() : nullptr), c.key) << c.hair;
        engine::Log::unlisten(id);
        bool logged = std::any_of(lines.begin(), lines.end(),
                                  [](const std::string& l) { return l.find("스킨 없음") != std::string::npos; });
        EXPECT_EQ(logged, !c.withSkin) << c.hair;
        if (!c.withSkin)
            for (auto& l : lines) EXPECT_EQ(l.find("[CaptainStyleHairModel]"), std::string::npos) << l;
    }
}

TEST_F(CaptainDataTest, PlayerStateSettersReplaceWhatTheySay) {
    CaptainDataSet::SetPlayerPreset(Json::parse(R"([{"preset_id":1,"trait_pure_star":"5 2"},{"preset_id":2}])"));
    auto one = CaptainDataSet::GetPlayerPreset(1);
    EXPECT_EQ(one->GetTraitPureStar(1), 5);
    EXPECT_EQ(one->GetTraitPureStar(2), 2);
    EXPECT_EQ(one->traitPureStarDic.size(), 2u);
    EXPECT_EQ(CaptainDataSet::GetPlayerPreset(2)->GetTotalTraitPureStar(), 0);
    EXPECT_EQ(CaptainDataSet::GetPlayerPreset(2)->traitPureStarDic.size(), 2u);
    EXPECT_EQ(CaptainDataSet::GetPlayerPreset(2)->role, foundation::Role::MeleeDealer);
    // An absent array keeps the presets; an absent trait array empties the traits.
    CaptainDataSet::SetPlayerPreset(Json());
    EXPECT_TRUE(CaptainDataSet::GetPlayerPreset(2));
    auto made = CaptainDataSet::GetPlayerTrait(2, 7);
    EXPECT_EQ(made->level, 0);
    EXPECT_EQ(CaptainDataSet::GetPlayerTrait(2, 7), made);
    CaptainDataSet::SetPlayerTrait(Json::parse(R"([{"preset_id":1,"trait_id":12,"level":3}])"));
    EXPECT_TRUE(CaptainDataSet::GetPlayerTraitList(2).empty());
    // Saving one preset's traits leaves the other presets' traits alone, and stores each under its own preset.
    CaptainDataSet::SetPlayerTrait(3, Json::parse(R"([{"preset_id":4,"trait_id":12,"level":1}])"));
    EXPECT_EQ(CaptainDataSet::GetPlayerTraitList(1).size(), 1u);
    EXPECT_EQ(CaptainDataSet::GetPlayerTraitList(4).size(), 1u);
    CaptainDataSet::AfterAwakenBattle(2, std::nullopt, "1 3");
    EXPECT_EQ(CaptainDataSet::AwakenBattleNewGrade(), (std::vector<int>{1, 3}));
    CaptainDataSet::AfterAwakenBattle(2, std::nullopt, "");
    EXPECT_TRUE(CaptainDataSet::AwakenBattleNewGrade().empty());
}

// What the lookups hand back: none for a tier without traits and for the traits before any table load, the stored
// traits themselves rather than a copy, and a table load that leaves the last awaken battle's result to its popup.
TEST_F(CaptainDataTest, LookupsGiveNoneOrTheStoreItselfAsTheTablesSay) {
    ASSERT_TRUE(CaptainDataSet::GetTraitModelListByTier(1));
    EXPECT_EQ(CaptainDataSet::GetTraitModelListByTier(1)->size(), 1u);
    EXPECT_FALSE(CaptainDataSet::GetTraitModelListByTier(9));
    ASSERT_TRUE(CaptainDataSet::GetCaptainTraitModelList());
    EXPECT_EQ(CaptainDataSet::GetCaptainTraitModelList()->size(), 2u);

    EXPECT_TRUE(CaptainDataSet::GetPlayerTraitList(1).empty());
    CaptainDataSet::SetPlayerTrait(Json::parse(R"([{"preset_id":1,"trait_id":12,"level":1}])"));
    const auto& view = CaptainDataSet::GetPlayerTraitList(1);
    EXPECT_EQ(view.size(), 1u);
    CaptainDataSet::GetPlayerTrait(1, 15);
    EXPECT_EQ(view.size(), 2u) << "a live view of the preset's traits";

    CaptainDataSet::SetPlayerAwakenBattle(Json::parse(R"({"stage":2})"));
    CaptainDataSet::SetPlayerAwakenBattle(Ref<PlayerCaptainAwakenBattle>());
    EXPECT_FALSE(CaptainDataSet::GetPlayerAwakenBattle());

    CaptainDataSet::AfterAwakenBattle(2, std::nullopt, "1 3");
    CaptainDataSet::initModel(Json::parse(kTables));
    EXPECT_EQ(CaptainDataSet::AwakenBattleStage(), 2);
    EXPECT_EQ(CaptainDataSet::AwakenBattleNewGrade(), (std::vector<int>{1, 3}));

    CaptainDataSet::reset();
    EXPECT_FALSE(CaptainDataSet::GetCaptainTraitModelList()) << "no tables loaded";
}

// The magicite a return shows is that of its gained magicite line, in whichever field the line carries it.
TEST_F(CaptainDataTest, TheReturnsMagiciteIsThatOfItsMagiciteLine) {
    struct Case {
        const char* line;  // null: the reply gained nothing
        BBNumber shown;
    };
    const Case cases[] = {
        {R"({"type":"Acquire","target":"Magicite","amount":480})", BBNumber(480)},
        {R"({"type":"Acquire","target":"Magicite","amount":3,"big_amount":"2500000"})", BBNumber(2500000)},
        {R"({"type":"Acquire","target":"Cash","amount":30})", BBNumber::Zero},
        {nullptr, BBNumber::Zero},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.line ? c.line : "none");
        CaptainDataSet::returnMagicite = BBNumber(7);
        CaptainDataSet::setReturnMagicite(
            c.line ? foundation::Bean::makeBean<foundation::ResultItem>(Json::parse(c.line)) : nullptr);
        EXPECT_EQ(CaptainDataSet::returnMagicite, c.shown);
    }
}

// The trait plan of a captain holding 10 stars, trait 12 (tier 1, at most 5) and trait 15 (tier 2, at most 10):
// the maximum takes what the budget leaves, the tier below must hold 5 before the next takes any, and the text
// sent lists the levels above 0 in the order the traits were first planned.
TEST_F(CaptainDataTest, TheTraitPlanKeepsToTheStarsAndTheTierRule) {
    struct Case {
        int first, second;  // levels planned for 12, then for 15, one tap at a time
        bool maxOnFirst;    // then the maximum on 12
        int level, total;
        bool canSave;
        const char* param;
    };
    const Case cases[] = {
        {2, 6, true, 4, 10, false, "12_4 15_6"},  // 10 < 5 + 8 - 2: the two free stars
        {2, 2, true, 5, 7, true, "12_5 15_2"},    // up to the trait's own maximum
        {4, 1, false, 4, 5, false, "12_4 15_1"},  // tier 1 holds 4 of the 5 tier 2 needs
        {5, 1, false, 5, 6, true, "12_5 15_1"},  {4, 0, false, 4, 4, true, "12_4"},
        {5, 6, false, 5, 10, true, "12_5 15_5"},  // the eleventh star is refused
    };
    auto captain = engine::makeRef<PlayerCaptain>();
    captain->pure_star = 10;
    for (const auto& c : cases) {
        PopupCaptainInfoTraitData plan;
        plan.captain = captain;
        plan.Init(1);
        plan.currentTraitId = 12;
        for (int i = 0; i < c.first; ++i) plan.AddTraitLevel();
        plan.currentTraitId = 15;
        for (int i = 0; i < c.second; ++i) plan.AddTraitLevel();
        plan.currentTraitId = 12;
        if (c.maxOnFirst) plan.SetTraitMaxLevel();
        SCOPED_TRACE(c.param);
        EXPECT_EQ(plan.GetTraitLevel(12), c.level);
        EXPECT_EQ(plan.GetTotalPureStar(), c.total);
        EXPECT_EQ(plan.GetPureStar(1), plan.GetTraitLevel(12));
        EXPECT_EQ(plan.CanSave(), c.canSave);
        EXPECT_EQ(plan.MakeParam(), c.param);
    }

    // Down to 0 a trait leaves the text; a reset plans everything away, to the empty text.
    PopupCaptainInfoTraitData plan;
    plan.captain = captain;
    plan.Init(1);
    plan.currentTraitId = 12;
    for (int i = 0; i < 3; ++i) plan.AddTraitLevel();
    plan.currentTraitId = 15;
    plan.AddTraitLevel();
    plan.currentTraitId = 12;
    plan.SetTraitMinLevel();
    EXPECT_EQ(plan.GetPureStar(1), 0);
    EXPECT_EQ(plan.MakeParam(), "15_1");
    plan.Reset();
    EXPECT_EQ(plan.currentTraitId, 0);
    plan.AddTraitLevel();
    EXPECT_EQ(plan.MakeParam(), "");
}

TEST_F(CaptainDataTest, TheCaptainsLevelDependsOnTheContent) {
    struct Case {
        int level;
        PartyType party;
        int expected;
    };
    for (auto c : {Case{1, PartyType::Arena, 1}, Case{20, PartyType::Arena, 1}, Case{21, PartyType::ArenaDefense, 2},
                   Case{100, PartyType::Arena, 5}, Case{100, PartyType::Tower, 1}, Case{100, PartyType::Basic, 100}}) {
        PlayerCaptain captain;
        captain.level = c.level;
        EXPECT_EQ(captain.GetCaptainLevel(c.party), c.expected) << c.level;
    }
    PlayerCaptain captain;
    EXPECT_TRUE(captain.isHaveSkin(0));
    EXPECT_FALSE(captain.isHaveHair(101));
}

TEST(CaptainPrefabResolverTest, SkinsShareTemplatesUnlessNamedOtherwise) {
    CaptainPrefabResolver::ReloadFromText("");
    struct Case {
        const char* key;
        std::string expected;
    };
    for (auto c :
         {Case{"unit_prefab/captain/player_captain_male_xmas.prefab", CaptainPrefabResolver::SharedSmashKey},
          Case{"unit_prefab/captain/player_captain_female_zongzi_color07.prefab",
               CaptainPrefabResolver::SharedSmashKey},
          Case{"unit_prefab/captain/player_captain_female_school_color7.prefab", CaptainPrefabResolver::SharedSmashKey},
          Case{"unit_prefab/captain/player_captain_male_plain.prefab", CaptainPrefabResolver::SharedKey},
          Case{"other/player_captain_test.prefab", "other/player_captain_test.prefab"},
          Case{"ui/Player_Captain_UI.prefab", "ui/Player_Captain_UI.prefab"},
          Case{"a\\b\\captain_shared.prefab", "a/b/captain_shared.prefab"},
          Case{"a\\b\\captain_shared", "unit_prefab/captain/captain_shared.prefab"}, Case{"", ""}})
        EXPECT_EQ(CaptainPrefabResolver::Resolve(c.key), c.expected) << c.key;
    EXPECT_EQ(CaptainPrefabResolver::BuiltinSmash().size(), 122u);
    // A catalogue's text "special" adds nothing; its shared key still applies.
    CaptainPrefabResolver::ReloadFromText(R"({"shared":"x/Shared2.prefab","special":"player_captain_male_plain"})");
    EXPECT_EQ(CaptainPrefabResolver::Resolve("unit_prefab/captain/player_captain_male_plain.prefab"),
              "x/Shared2.prefab");
    CaptainPrefabResolver::ReloadFromText("");
}

TEST(TestUnitDataTest, TheTextFormNamesTheUnitAndItsGear) {
    TestUnitData player("captain|id:3 level:10 grade:2 awake:1,weapon|tier:2,armor|x:1", GroupType::player);
    EXPECT_EQ(player.unitType, CombatUnitType::player_captain);
    EXPECT_EQ(player.modelId, 3);
    EXPECT_EQ(player.level, 10);
    EXPECT_EQ(player.grade, 2);
    EXPECT_EQ(player.awake, 1);
    EXPECT_EQ(player.weaponTier, 2);
    EXPECT_EQ(player.armorTier, 0);
    EXPECT_EQ(TestUnitData("captain|id:3", GroupType::enemy_player).unitType, CombatUnitType::enemy_captain);
    EXPECT_EQ(player.GetIntValue("acc", "tier"), 0);
    EXPECT_THROW(TestUnitData("hero|level:3", GroupType::player), engine::GameError);
    EXPECT_THROW(TestUnitData("hero|id:1 id:2", GroupType::player), engine::GameError);
    // A value ends at the second colon, so an empty piece between two colons is the value and does not parse.
    EXPECT_EQ(TestUnitData("hero|id:4:7", GroupType::player).modelId, 4);
    EXPECT_THROW(TestUnitData("hero|id::3", GroupType::player), engine::GameError);
    EXPECT_EQ(TestUnitData("captain|id:1,acc|:5", GroupType::player).GetIntValue("acc", ""), 5);
}

// The captain's diagnostic lines name what went wrong in one running text, as a reader searches for it, with no
// item breaks inside.
TEST_F(CaptainDataTest, CaptainLogLinesReadAsOneText) {
    PlayerCaptainTrait unknown(1, 99), unlevelled(1, 12);
    unknown.level = 1;
    unlevelled.level = 4;
    TestUnitData record("captain|id:3", GroupType::player);
    struct Case {
        std::function<void()> act;
        std::string line;
    } cases[] = {
        {[&] { unknown.GetTraitData(); }, "PlayerCaptainTrait:: 99 trait model is null"},
        {[&] { unlevelled.GetTraitData(); }, "PlayerCaptainTrait:: 12 trait level model is null"},
        {[&] { record.GetDataDict("hero"); }, "hero is not in this data"},
        {[] { CaptainPrefabResolver::ReloadFromText("{broken"); },
         "[CaptainPrefabResolver] 解析 Catalog 失败，用内置名单: "},
    };
    for (auto& c : cases) {
        std::vector<std::string> lines;
        int id = engine::Log::listen([&](engine::LogLevel, std::string_view marked) {
            auto l = foundation::Log::plain(marked);
            lines.emplace_back(l);
        });
        c.act();
        engine::Log::unlisten(id);
        bool found = std::any_of(lines.begin(), lines.end(), [&](const std::string& l) {
            return l.find(c.line) != std::string::npos && l.find('\t') == std::string::npos;
        });
        EXPECT_TRUE(found) << c.line;
    }
    CaptainPrefabResolver::ReloadFromText("");
}

TEST(CaptainLogicTest, RequestTextsAndTheEnhanceStep) {
    EXPECT_EQ(CaptainLogic::surviveText({12, 7, 30}), "12 7 30");
    EXPECT_EQ(CaptainLogic::surviveText({}), "");
    EXPECT_TRUE(HeroLogic::crossesEnhanceStep(39, 1));
    EXPECT_FALSE(HeroLogic::crossesEnhanceStep(40, 19));
    EXPECT_TRUE(HeroLogic::crossesEnhanceStep(38, 25));
}

}  // namespace

// The awaken stage list starts at the current stage, pulled back so that the last cells fill the view, and never
// before the first cell: a table shorter than the view once gave a negative start.
TEST(CaptainAwakenBattleListTest, TheFirstCellFillsTheViewAndNeverGoesBelowZero) {
    struct Case {
        int current, count, fitting, first;
    };
    const Case cases[] = {
        {1, 20, 6, 0},    // a new player starts at the top
        {19, 20, 6, 15},  // near the end the last cells fill the view
        {10, 20, 6, 9},   // in the middle the current stage leads
        {3, 2, 6, 0},     // fewer stages than fit: from the first
        {0, 0, 5, 0},     // no stages at all
        {-4, 8, 5, 0},    // a stage before the first
    };
    for (auto& c : cases)
        EXPECT_EQ(PageCaptainAwakenBattle::FirstCell(c.current, c.count, c.fitting), c.first)
            << "stage " << c.current << " of " << c.count << ", " << c.fitting << " fit";
}

TEST(PopupUserInfoTagTest, ATimedTitleKeepsItsOwnLineBeforeTheAchievementThatEarnsIt) {
    engine::PreferenceStore::install(std::make_shared<engine::PreferenceStore>());
    foundation::Locale::clear();
    foundation::Locale::localeDataSet("TAG_LIMIT_DESC_7||timed\nMISSION.ACHIEVEMENT_TITLE_101_1||first\n");
    PlayerDataSet::reset();
    PlayerDataSet::initModel(Json::parse(R"({"player_model_set":{"tag_model":[],
      "tag_limit_model":[{"id":7,"seconds":3600}],"tag_effect_model":[],"player_buff_model":[],
      "player_buff_base_model":[],"player_buff_set_model":[],"return_const_model":{}}})"));
    MissionDataSet::InitModel(Json::parse(R"({"mission_model_set":{"achievement_model":[
      {"mission_id":101,"idx":1,"objective":"GachaCount","objective_value":1,"tag_id":7},
      {"mission_id":101,"idx":2,"objective":"GachaCount","objective_value":5,"tag_id":8}]}})"));
    struct Case {
        int tag;
        std::string line;
    } cases[] = {{7, "timed"},
                 {8, MissionDataSet::GetAchievementName(*MissionDataSet::GetAchievementModel(101, 2))},
                 {9, ""},
                 {0, ""}};
    for (auto& c : cases) EXPECT_EQ(PopupUserInfoTag::TagDesc(c.tag), c.line) << c.tag;
    MissionDataSet::InitModel(Json::parse("{}"));
    PlayerDataSet::reset();
    foundation::Locale::clear();
    engine::PreferenceStore::install(nullptr);
}

}  // namespace captain_data_test
