#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "engine/core/Clock.h"
#include "engine/core/Log.h"
#include "features/battle/data/CombatEffectData.h"
#include "features/heroes/HeroesInstall.h"
#include "features/heroes/data/CarryingEffectDataSet.h"
#include "features/heroes/data/HeroDataSet.h"
#include "features/heroes/data/HeroTables.h"
#include "features/heroes/logic/HeroListManager.h"
#include "features/heroes/logic/HeroLogic.h"
#include "features/heroes/logic/HeroRewards.h"
#include "features/heroes/screens/SlotHeroCard.h"
#include "features/social/collections/data/CollectionBeans.h"
#include "foundation/core/FeatureTypeManager.h"
#include "foundation/core/Locale.h"
#include "foundation/core/Log.h"
#include "foundation/core/ResultItem.h"
#include "foundation/core/TimeControl.h"

namespace hero_data_set_test {

using namespace features;
using namespace foundation;
using engine::Json;

namespace {

// A small table set: two heroes, grades 1 to 6, awake rows 0 to 4, three conversion rows.
const char* kTables = R"({"hero_model_set":{
  "hero_const":{"level_reset_cost":300},
  "grade_effect_model":[{"id":71,"name":"a","icon":"i71","data":"x","islands_data":"","desc":"","buff_view":"1 2"}],
  "hero_reveal_model":[{"id":1,"name":"r","stat_type":"Atk","stat_value":100,"reveal_type":"Atk","reveal_value":5,
                        "relic_type":"None","icon":"r1"}],
  "hero_model":[{"id":7,"role":"Supporter","attribute":"Wind","grade_effect_1":71,"reveal_id":1,"base_atk":50},
                {"id":8,"role":"??","attribute":"","reveal_id":1}],
  "hero_grade_model":[{"grade":1,"soul_next":20},{"grade":2,"soul_next":40},{"grade":3,"soul_next":60},
                      {"grade":4,"soul_next":80},{"grade":5,"soul_next":100},{"grade":6,"soul_next":0}],
  "hero_promote_model":[],
  "hero_promote_bonus_stat_model":[{"grade":2,"grade_bonus_atk":0.2}],
  "hero_awake_bonus_stat_model":[],
  "hero_awake_model":[{"awake":0},{"awake":1},{"awake":2},{"awake":3},{"awake":4}],
  "hero_convert_model":[{"convert_count":0,"need_count":10},{"convert_count":1,"need_count":20},
                        {"convert_count":2,"need_count":30}],
  "hero_convert_awaken_stone_model":[{"convert_count":0,"need_count":5}],
  "hero_skin_model":[{"hero_id":7,"skin_id":0,"idx":700},{"hero_id":7,"skin_id":3,"idx":703,"atk_value":0.05}],
  "hero_manage_model":[{"hero_id":7,"is_active":true,"is_gacha":true},
                       {"hero_id":8,"is_active":true,"is_gacha":true,"is_collaboration":1}],
  "hero_facility_model":[],
  "hero_reveal_prob":"10@@5.5",
  "soul_link_const":{"default_count":2,"add_member_count":3,"default_origin_count":3}}})";

class HeroDataSetTest : public ::testing::Test {
protected:
    void SetUp() override {
        FeatureTypeManager::clear();
        HeroDataSet::initModel(Json::parse(kTables));
    }
    static void owned(const char* json) { HeroDataSet::setHeroList(Json::parse(json)); }
};

TEST_F(HeroDataSetTest, TablesGiveTheirDerivedValuesAndFallbacks) {
    EXPECT_EQ(HeroDataSet::maxGrade(), 6);
    EXPECT_EQ(HeroDataSet::MaxAwake(), 5);
    EXPECT_EQ(HeroDataSet::maxSoulConvert(), 3);
    EXPECT_EQ(HeroDataSet::getConvertModel(3)->need_count, 30);
    EXPECT_EQ(HeroDataSet::getConvertModel(99)->need_count, 30);
    auto seven = HeroDataSet::getHeroModel(7);
    EXPECT_EQ(seven->role, Role::Supporter);
    EXPECT_EQ(HeroDataSet::getHeroModel(8)->role, Role::Tanker);
    EXPECT_EQ(HeroDataSet::getHeroModel(8)->attribute, Attribute::Fire);
    EXPECT_EQ(seven->GetGradeEffectModel(3)->buffViewList, (std::vector<int>{1, 2}));
    EXPECT_FALSE(seven->GetGradeEffectModel(2));
    EXPECT_EQ(HeroDataSet::GetRevealProbValue(0)->toDouble(), 10.0);
    EXPECT_EQ(HeroDataSet::GetRevealProbValue(1)->toDouble(), 5.5);
    EXPECT_FALSE(HeroDataSet::GetRevealProbValue(2));
    EXPECT_EQ(HeroDataSet::GetHeroSkin(703)->skin_id, 3);
    EXPECT_TRUE(HeroDataSet::CanPickRandomHero(7));
    EXPECT_FALSE(HeroDataSet::CanPickRandomHero(8));
    EXPECT_FALSE(HeroDataSet::CanSoulConvert(99));
    // The collection's heroes (the odds of a random equipment box count them) outlive the login's fresh start;
    // a collaboration hero is not among them.
    ASSERT_EQ(HeroDataSet::getOriginalHeroList().size(), 1u);
    EXPECT_EQ(HeroDataSet::getOriginalHeroList()[0]->id, 7);
}

TEST_F(HeroDataSetTest, GradeEffectEntriesFollowTheTextInForce) {
    auto effect = HeroDataSet::GetGradeEffectModel(71);
    ASSERT_TRUE(effect && effect->GetCombatEffectDataDict());
    EXPECT_EQ(effect->GetCombatEffectDataDict()->size(), 0u);  // "x" names no kind of entry
    // A text replaced after a battle has read the first one gives its own entries.
    effect->SetTestGradeEffectData("Custom|a:1,Passive|StatType:Atk Value:0.1,Custom|b:2");
    auto* dict = effect->GetCombatEffectDataDict();
    ASSERT_TRUE(dict && dict->find(CombatEffectType::Custom));
    ASSERT_EQ(dict->find(CombatEffectType::Custom)->size(), 2u);
    EXPECT_EQ((*dict->find(CombatEffectType::Custom))[1]->dataDict.get("b"), "2");
    EXPECT_TRUE(effect->GetCombatEffectData(CombatEffectType::Passive, 0));
    EXPECT_THROW(effect->GetCombatEffectData(CombatEffectType::Passive, 1), engine::GameError);
    // One that cannot be read is an error of the tables, told as it is read.
    EXPECT_THROW(effect->SetTestGradeEffectData("Custom"), engine::GameError);
}

// The tables' two warnings are one line each: an unknown grade effect, and a grade effect with no effect data.
TEST_F(HeroDataSetTest, TheTablesWarningsAreOneLineEach) {
    std::vector<std::string> warnings;
    int listener = engine::Log::listen([&](engine::LogLevel written, std::string_view marked) {
        auto level = foundation::Log::severity(written, marked);
        auto line = foundation::Log::plain(marked);
        if (level == engine::LogLevel::Warning) warnings.emplace_back(line);
    });
    EXPECT_FALSE(HeroDataSet::GetGradeEffectModel(999));
    auto effect = HeroDataSet::GetGradeEffectModel(71);
    ASSERT_TRUE(effect);
    effect->SetTestGradeEffectData("");
    EXPECT_FALSE(effect->GetCombatEffectDataDict());
    engine::Log::unlisten(listener);
    EXPECT_EQ(warnings,
              (std::vector<std::string>{"999 is invalid id. CHECK THIS OUT", "71 is empty data. check this out"}));
}

// A row without effect data says so while the tables load, before any battle reads it.
TEST_F(HeroDataSetTest, AnEmptyGradeEffectWarnsWhenTheTablesLoad) {
    std::string tables = kTables;
    tables.replace(tables.find("\"data\":\"x\""), 10, "\"data\":\"\"");
    std::vector<std::string> warnings;
    int listener = engine::Log::listen([&](engine::LogLevel written, std::string_view marked) {
        auto level = foundation::Log::severity(written, marked);
        auto line = foundation::Log::plain(marked);
        if (level == engine::LogLevel::Warning) warnings.emplace_back(line);
    });
    HeroDataSet::initModel(Json::parse(tables));
    engine::Log::unlisten(listener);
    EXPECT_EQ(std::count(warnings.begin(), warnings.end(), "71 is empty data. check this out"), 1);
}

TEST_F(HeroDataSetTest, BadTablesAreRefused) {
    // A grade effect's battle data are read with its row: an unreadable text, plain or for islands, fails the load.
    const std::pair<const char*, const char*> unreadable[] = {{"\"data\":\"x\"", "\"data\":\"Custom\""},
                                                              {"\"islands_data\":\"\"", "\"islands_data\":\"Custom\""}};
    for (auto [text, bad] : unreadable) {
        std::string effect = kTables;
        effect.replace(effect.find(text), std::string_view(text).size(), bad);
        EXPECT_THROW(HeroDataSet::initModel(Json::parse(effect)), engine::GameError) << bad;
    }
    std::string dupe = kTables;
    dupe.replace(dupe.find("{\"id\":8"), 7, "{\"id\":7");
    EXPECT_THROW(HeroDataSet::initModel(Json::parse(dupe)), engine::GameError);
    std::string badReveal = kTables;
    badReveal.replace(badReveal.find("\"reveal_type\":\"Atk\""), 19, "\"reveal_type\":\"Nope\"");
    EXPECT_THROW(HeroDataSet::initModel(Json::parse(badReveal)), engine::GameError);
    std::string badRelic = kTables;
    badRelic.replace(badRelic.find("\"relic_type\":\"None\""), 19, "\"relic_type\":\"Nope\"");
    EXPECT_THROW(HeroDataSet::initModel(Json::parse(badRelic)), engine::GameError);
}

TEST_F(HeroDataSetTest, LevelUpCostsFollowTheClosedFormula) {
    const std::pair<int, double> totals[] = {{1, 0},     {2, 100},     {5, 414},    {18, 3196},    {19, 3585},
                                             {20, 4136}, {21, 4735.3}, {39, 26712}, {40, 29321.36}};
    for (auto [level, total] : totals)
        EXPECT_NEAR(HeroDataSet::GetTotalLevelUpCost(level).toDouble(), total, 0.01) << level;
    const std::tuple<int, int, double> diffs[] = {{1, 1, 100}, {18, 1, 389}, {19, 1, 551}, {20, 10, 8586.5}};
    for (auto [from, n, cost] : diffs)
        EXPECT_NEAR(HeroDataSet::GetDiffLevelUpCost(from, n).toDouble(), cost, 0.01) << from << "+" << n;
}

TEST_F(HeroDataSetTest, HeroLevelsAndTextsKeepTheirSourcesApart) {
    owned(R"({"hero":[{"hero_id":7,"level":40,"grade":2,"awake":1,"reveal_level":35,"is_soul_link":true,
                       "skin_list":"0 3","battle_power":"1.5E+003"},
                      {"hero_id":8,"level":59,"grade":1,"reveal_level":-1,"skin_list":"","battle_power":"0"}]})");
    HeroDataSet::SetPlayerSoulLink(Json::parse(R"({"link_level":300,"origin_list":"12 0 7 9"})"));
    auto hero = HeroDataSet::getHero(7);
    EXPECT_EQ(hero->GetApplyLevel(), 300);
    EXPECT_EQ(hero->GetHeroLevel(1), 300);
    // The sky tower, the abyss and the islands fight every hero at level 1, and their fights' HUDs show "Lv.1".
    for (int fixedAtOne : {4, 22, 24}) EXPECT_EQ(hero->GetHeroLevel(fixedAtOne), 1) << fixedAtOne;
    EXPECT_EQ(hero->GetEnemyHeroLevel(1), 40);
    EXPECT_EQ(hero->GetApplyRevealLevel(), 30);
    EXPECT_EQ(hero->GetDisplayLevelStrWithoutLocale(), "<style=LinkLevel>300</style>");
    EXPECT_EQ(hero->battle_power.toDouble(), 1500.0);
    auto eight = HeroDataSet::getHero(8);
    EXPECT_EQ(eight->GetApplyRevealLevel(), 0);
    EXPECT_EQ(eight->GetEnhance(), 2);
    EXPECT_TRUE(eight->skinList.empty());
    EXPECT_NEAR(HeroDataSet::GetHeroSkinBonus(7, hero->skinList, StatType::Atk).toDouble(), 0.05, 1e-6);
    EXPECT_TRUE(HeroDataSet::GetHeroSkinBonus(7, hero->skinList, StatType::Def).IsZero());
    EXPECT_NEAR(HeroDataSet::getHeroRevealModel(1)->GetBaseStatBonus(10).toDouble(), 102.0, 1e-4);
    // Reveal levels 30 and 0 of one ability: 30 * 30 * 5 * 0.0001.
    EXPECT_NEAR(HeroDataSet::getHeroRevealStatBonus(StatType::Atk).toDouble(), 0.45, 1e-5);
    EXPECT_FALSE(HeroDataSet::GetPlayerSoulLink()->IsFull());
    const std::tuple<int, int, int> skills[] = {{1, 245, 3}, {3, 245, 2}, {0, 219, 2}, {0, 220, 3}};
    for (auto [idx, level, want] : skills) EXPECT_EQ(Hero::CalcNormalSkillLevel(idx, level), want);
    EXPECT_THROW(owned(R"({"hero":[{"hero_id":9,"grade":1,"battle_power":"0"}]})"), engine::GameError);
    EXPECT_THROW(owned(R"({"hero":[{"hero_id":9,"level":1,"skin_list":"0 x","battle_power":"0"}]})"),
                 engine::GameError);
}

// A hidden ability's percent texts carry no digit grouping; the all-resist figure and the share's long text do.
TEST_F(HeroDataSetTest, HiddenAbilityPercentTextsAreNotGrouped) {
    std::string tables = kTables;
    tables.replace(tables.find("\"hero_reveal_model\":["), 21,
                   R"("hero_reveal_model":[{"id":2,"name":"c","stat_type":"CritMag","stat_value":12,)"
                   R"("reveal_type":"CritProb","reveal_value":10,"relic_type":"None","icon":"r2"},)"
                   R"({"id":3,"name":"d","stat_type":"ResistAll","stat_value":12,)"
                   R"("reveal_type":"CritProb","reveal_value":10,"relic_type":"None","icon":"r3"},)");
    tables.replace(tables.find("\"hero_model\":["), 14,
                   R"("hero_model":[{"id":20,"reveal_id":2},{"id":21,"reveal_id":3},)");
    HeroDataSet::initModel(Json::parse(tables));
    Locale::localeDataSet(
        "COMMON.PERCENT||{0}%\nTARRANT.REVEAL_ABILITY_STAT||<{0}>\n"
        "TARRANT.HIDDEN_REVEAL_STAT_7||{0}\n");
    const std::tuple<int, bool, int, bool, std::string> cases[] = {
        {20, true, 0, true, "1200%"},        // the hero's own critical damage
        {20, false, 100, true, "1000%"},     // the account's share, on its own
        {20, false, 100, false, "<1,000>"},  // the share in its sentence
        {21, true, 0, true, "1,200"},        // all resists: grouped, no percent sign
    };
    for (auto& [hero, potential, level, after, want] : cases)
        EXPECT_EQ(HeroDataSet::GetRevealLocale(hero, potential, level, after), want) << hero << " " << potential;
    Locale::clear();
}

TEST_F(HeroDataSetTest, RewardLinesReplaceHeroesAndNeverEditThem) {
    owned(R"({"hero":[{"hero_id":7,"level":3,"grade":5,"soul":10,"battle_power":"0"}]})");
    auto before = HeroDataSet::getHero(7);
    auto view = engine::makeRef<HeroView>();
    view->hero_id = 7;
    view->grade = 3;
    view->stone = 20;
    HeroDataSet::updateHeroByHeroView(view, true, 0);
    auto after = HeroDataSet::getHero(7);
    EXPECT_NE(before, after);
    EXPECT_EQ(before->soul, 10);
    EXPECT_EQ(after->grade, 5);
    EXPECT_EQ(after->soul, 30);
    view->hero_id = 8;
    HeroDataSet::updateHeroByHeroView(view, false, 30);
    auto souls = HeroDataSet::getHero(8);
    EXPECT_EQ(souls->grade, 0);
    EXPECT_EQ(souls->level, 1);
    EXPECT_EQ(souls->soul, 30);
    EXPECT_FALSE(HeroDataSet::IsActiveHero(8));
    // At grade 6 (the top) no amount of souls offers a promotion; at grade 2 forty souls do.
    owned(R"({"hero":[{"hero_id":7,"level":3,"grade":6,"soul":999,"battle_power":"0"},
                      {"hero_id":8,"level":3,"grade":2,"soul":40,"battle_power":"0"}]})");
    EXPECT_FALSE(HeroDataSet::CanPromote(7));
    EXPECT_TRUE(HeroDataSet::CanPromote(8));
}

// Only a whole-hero line keeps the hero's view on the line; a soul line adds its souls and keeps none, so the hero
// reward list never shows a soul line as a card of that hero.
TEST_F(HeroDataSetTest, OnlyAHeroLineKeepsItsViewOnTheLine) {
    owned(R"({"hero":[{"hero_id":7,"level":3,"grade":5,"soul":10,"battle_power":"0"}]})");
    ResultItem::setReceiver(ResultItemTarget::Hero, HeroRewards::hero);
    ResultItem::setReceiver(ResultItemTarget::HeroSoul, HeroRewards::heroSoul);
    auto lines = ResultItemUtil::setResultItemList(Json::parse(R"({"result":[
      {"type":"Acquire","target":"Hero","amount":1,"bean":{"hero_id":8,"grade":1,"is_new":true}},
      {"type":"Acquire","target":"HeroSoul","amount":5,"bean":{"hero_id":7,"stone":5}}]})"));
    ResultItem::clearReceivers();
    ASSERT_TRUE(lines && lines->size() == 2);
    EXPECT_TRUE(lines->at(0)->HeroView);
    EXPECT_FALSE(lines->at(1)->HeroView);
    EXPECT_EQ(lines->at(1)->reward_id, 7);
    EXPECT_EQ(HeroDataSet::getHero(7)->soul, 15);
}

// A reward's hero or skin icon is the thumbnail of that look, and the first hero's where the package lacks it, as
// every other thumbnail of the game.
TEST_F(HeroDataSetTest, RewardIconsOfHeroesFallBackToTheFirstHerosThumbnail) {
    installHeroes();
    auto saved = CommonEnumUtil::spriteExists;
    using T = ResultItemTarget;
    struct Case {
        std::vector<std::string> shipped;
        T target;
        int id;
        const char* name;
    } cases[] = {{{"thum_1", "thum_7", "thum_7_3"}, T::Hero, 7, "thum_7"},
                 {{"thum_1", "thum_7"}, T::Hero, 9, "thum_1"},
                 {{"thum_1", "thum_7", "thum_7_3"}, T::HeroSkin, 703, "thum_7_3"},
                 {{"thum_1", "thum_7"}, T::HeroSkin, 703, "thum_1"},
                 {{"thum_1", "thum_7"}, T::HeroSkin, 700, "thum_7"}};
    static const std::vector<std::string>* shipped = nullptr;
    CommonEnumUtil::spriteExists = [](const std::string&, const std::string& name) {
        return std::find(shipped->begin(), shipped->end(), name) != shipped->end();
    };
    for (auto& c : cases) {
        shipped = &c.shipped;
        EXPECT_EQ(ResultItemUtil::getResultItemSprite(c.target, c.id).name, c.name) << c.id;
    }
    CommonEnumUtil::spriteExists = saved;
    EXPECT_TRUE(ResultItemUtil::getResultItemSprite(T::HeroSkin, 999).empty());
}

// A reward line's hero brings the relationships it opened as rows of their own, and none when it names none.
TEST_F(HeroDataSetTest, AHeroViewReadsItsRelationshipsAsRows) {
    auto view = foundation::Bean::makeBean<HeroView>(engine::Json::parse(
        R"({"hero_id":7,"grade":1,"is_new":true,"stone":5,
            "player_relationship_list":[{"relationship_id":2,"level":1,"available_level":3}]})"));
    ASSERT_EQ(view->player_relationship_list.size(), 1u);
    EXPECT_EQ(view->player_relationship_list[0]->relationship_id, 2);
    EXPECT_TRUE(view->player_relationship_list[0]->isCanReward());
    auto bare = foundation::Bean::makeBean<HeroView>(engine::Json::parse(R"({"hero_id":8,"grade":1})"));
    EXPECT_TRUE(bare->player_relationship_list.empty());
}

TEST_F(HeroDataSetTest, SoulLinkMembersAndOriginSlots) {
    HeroDataSet::SetPlayerSoulLink(Json::parse(R"({"add_member_count":1,"link_level":5,"origin_list":"12 5 7 0"})"));
    EXPECT_TRUE(HeroDataSet::GetPlayerSoulLink()->IsFull());
    EXPECT_EQ(HeroDataSet::GetMaxMemberCount(), 3);
    HeroDataSet::SetPlayerSoulLinkMember(Json::parse(R"([{"idx":0,"hero_id":4},{"idx":1,"hero_id":0}])"));
    HeroDataSet::SetPlayerSoulLinkMember(Json::parse(R"({"idx":1,"hero_id":9})"));
    EXPECT_TRUE(HeroDataSet::isSoulLinkMember(9));
    EXPECT_TRUE(HeroDataSet::isSoulLinkMember(4));
    EXPECT_EQ(HeroDataSet::GetPlayerSoulLinkMemberList().size(), 2u);
}

TEST_F(HeroDataSetTest, CarryingEffectsSumOnlyTheirKindAndTargets) {
    CarryingEffectDataSet::initModel(Json::parse(R"({"carrying_effect_model_set":{"carrying_effect_model_list":[
        {"id":1,"carry_type":"grade","effect_stat":"Atk","effect_num":0.02,"target":"All"},
        {"id":2,"carry_type":"grade","effect_stat":"Atk","effect_num":0.02,"target":"FireAttribute"},
        {"id":3,"carry_type":"awaken","effect_stat":"Atk","effect_num":0.5,"target":"All"},
        {"id":4,"carry_type":"grade","effect_stat":"Atk","effect_num":0.5},
        {"id":5,"carry_type":"grade","effect_stat":"Def","effect_num":0.1,"target":"fireattribute"}]}})"));
    CarryingEffectDataSet::SetPlayerCarryingEffect(Json::parse(R"([{"carrying_effect_id":1,"count":3},
        {"carrying_effect_id":2,"count":3},{"carrying_effect_id":3,"count":1},{"carrying_effect_id":4,"count":1},
        {"carrying_effect_id":99,"count":5},{"carrying_effect_id":5,"count":2}])"));
    auto waterUnit = [](std::string_view t) { return t == "All" || t == "WaterAttribute"; };
    auto fireUnit = [](std::string_view t) { return t == "All" || t == "FireAttribute"; };
    using C = CarryingEffectModel::CarryType;
    EXPECT_NEAR(CarryingEffectDataSet::GetCarryingEffectStat(waterUnit, C::grade, StatType::Atk), 0.06f, 1e-6);
    EXPECT_NEAR(CarryingEffectDataSet::GetCarryingEffectStat(fireUnit, C::grade, StatType::Atk), 0.12f, 1e-6);
    EXPECT_NEAR(CarryingEffectDataSet::GetCarryingEffectStat(fireUnit, C::awaken, StatType::Atk), 0.5f, 1e-6);
    // A target written in another letter case names its member all the same.
    EXPECT_NEAR(CarryingEffectDataSet::GetCarryingEffectStat(fireUnit, C::grade, StatType::Def), 0.2f, 1e-6);
    EXPECT_EQ(CarryingEffectDataSet::GetCarryingEffectStat(waterUnit, C::grade, StatType::Def), 0.f);
    // A later list (a raid search's) replaces only the rows it names; the others stay.
    CarryingEffectDataSet::SetPlayerCarryingEffect(Json::parse(R"([{"carrying_effect_id":2,"count":1}])"));
    EXPECT_NEAR(CarryingEffectDataSet::GetCarryingEffectStat(fireUnit, C::grade, StatType::Atk), 0.08f, 1e-6);
    EXPECT_NEAR(CarryingEffectDataSet::GetCarryingEffectStat(fireUnit, C::awaken, StatType::Atk), 0.5f, 1e-6);
    // A sign-out forgets them all; a single row then joins an empty set.
    HeroDataSet::ClearPlayerSessionData();
    EXPECT_EQ(CarryingEffectDataSet::GetCarryingEffectStat(fireUnit, C::awaken, StatType::Atk), 0.f);
    CarryingEffectDataSet::SetPlayerCarryingEffect(Json::parse(R"({"carrying_effect_id":1,"count":1})"));
    EXPECT_NEAR(CarryingEffectDataSet::GetCarryingEffectStat(fireUnit, C::grade, StatType::Atk), 0.02f, 1e-6);
}

}  // namespace

namespace {

TEST_F(HeroDataSetTest, HeroListsKeepTheirStatedOrderAndFilters) {
    // Hero 7 is a wind supporter, hero 8 a fire tanker.
    owned(R"({"hero":[{"hero_id":8,"level":300,"grade":1,"battle_power":"0"},
                      {"hero_id":7,"level":1,"grade":1,"is_favorite":true,"battle_power":"0"}]})");
    auto ids = [](const HeroListManager::Heroes& list) {
        std::vector<int> out;
        for (auto& h : list) out.push_back(h->hero_id);
        return out;
    };
    EXPECT_EQ(ids(HeroListManager::normalSorting()), (std::vector<int>{7, 8}));
    owned(R"({"hero":[{"hero_id":8,"level":30,"grade":1,"battle_power":"0"},
                      {"hero_id":7,"level":30,"grade":1,"battle_power":"0"}]})");
    EXPECT_EQ(ids(HeroListManager::normalSorting()), (std::vector<int>{8, 7}))
        << "at equal levels fire comes before wind";
    HeroDataSet::SetPlayerSoulLinkMember(Json::parse(R"([{"idx":0,"hero_id":8}])"));
    EXPECT_EQ(ids(HeroListManager::normalSorting()), (std::vector<int>{7, 8})) << "members of the link come after";
    FilterManager filter;
    filter.SelectAttribute(Attribute::Fire, true);
    EXPECT_EQ(ids(HeroListManager::filterSorting(HeroDataSet::getHeroList(), filter)), (std::vector<int>{8}));
    filter.SelectRole(Role::Supporter, true);
    EXPECT_TRUE(HeroListManager::filterSorting(HeroDataSet::getHeroList(), filter).empty());
    EXPECT_EQ(ids(HeroListManager::removeBanHeroSorting(HeroDataSet::getHeroList(), {BanType::Fire})),
              (std::vector<int>{7}));
    // Souls-only heroes and heroes without an active row are not fielded.
    owned(R"({"hero":[{"hero_id":8,"level":1,"grade":0,"battle_power":"0"},
                      {"hero_id":7,"level":1,"grade":1,"battle_power":"0"}]})");
    EXPECT_EQ(ids(HeroListManager::HaveHeroList()), (std::vector<int>{7}));
}

// The hero lists step the hero page through every listed hero's row, in their order, but a row of no role gets no
// card; a hero the tables lack has neither.
TEST_F(HeroDataSetTest, AHeroListCardsEveryRowButOneOfNoRole) {
    owned(R"({"hero":[{"hero_id":8,"level":30,"grade":1,"battle_power":"0"},
                      {"hero_id":999,"level":50,"grade":1,"battle_power":"0"},
                      {"hero_id":7,"level":10,"grade":1,"battle_power":"0"}]})");
    HeroDataSet::getHeroModel(8)->role = Role::NONE;
    auto cards = HeroCards::Of(HeroListManager::normalSorting());
    std::vector<int> rows;
    for (auto& row : cards.rows) rows.push_back(row->id);
    EXPECT_EQ(rows, (std::vector<int>{8, 7}));
    EXPECT_EQ(cards.cardIds, (std::vector<int>{7}));
}

// A box that names a hero the tables lack still lists the heroes they know, by grade; the unknown one stays a gap
// for its list to skip.
TEST_F(HeroDataSetTest, RowsSortedByGradeKeepAGapForAHeroTheTablesLack) {
    HeroListManager::Models rows{HeroDataSet::getHeroModel(8), HeroDataSet::getHeroModel(999),
                                 HeroDataSet::getHeroModel(7)};
    ASSERT_FALSE(rows[1]);
    HeroListManager::Models sorted;
    ASSERT_NO_THROW(sorted = HeroListManager::modelFilterSorting(rows, FilterManager()));
    std::vector<int> ids;
    for (auto& m : sorted)
        if (m) ids.push_back(m->id);
    EXPECT_EQ(ids, (std::vector<int>{8, 7}));
}

TEST(HeroLogicRules, ALevelUpCrossingAStepOfTwentyIsNoted) {
    const std::tuple<int, int, bool> cases[] = {{19, 1, true}, {20, 1, false}, {18, 5, true}, {1, 18, false}};
    for (auto [level, amount, crosses] : cases)
        EXPECT_EQ(HeroLogic::crossesEnhanceStep(level, amount), crosses) << level << "+" << amount;
}

}  // namespace

namespace {

// A member slot is ready as soon as its countdown has no whole second left, even with a fraction still to run.
TEST(SoulLinkMemberSlots, AWaitEndsWhenNoWholeSecondIsLeft) {
    constexpr int64_t kNow = 1773178200;
    auto clock = std::make_shared<engine::ManualClock>(kNow * 1000, 8 * 60);
    engine::Clock::install(clock);
    TimeControl::reset();
    TimeControl::setServerTime(kNow);
    clock->advance(0.6);
    const std::tuple<int, int64_t, SoulLinkSlotState> cases[] = {{7, kNow + 5, SoulLinkSlotState::Filled},
                                                                 {0, kNow + 2, SoulLinkSlotState::CoolTime},
                                                                 {0, kNow + 1, SoulLinkSlotState::Empty},
                                                                 {0, 0, SoulLinkSlotState::Empty}};
    for (auto [hero, at, state] : cases) {
        PlayerSoulLinkMember member;
        member.hero_id = hero;
        member.can_link_at = at;
        EXPECT_EQ(member.State(), state) << hero << " " << at - kNow;
    }
    engine::Clock::install(nullptr);
}

}  // namespace

}  // namespace hero_data_set_test
