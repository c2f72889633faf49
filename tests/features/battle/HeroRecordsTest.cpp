#include <cmath>
#include <string>
#include <vector>

#include "HeroRowFixture.h"
#include "engine/core/Log.h"
#include "engine/json/Json.h"
#include "features/battle/battle/records/HeroRecords.h"
#include "features/battle/battle/records/KeptHeroRecords.h"
#include "features/battle/battle/records/StatLayers.h"
#include "features/battle/battle/stats/CombatStat.h"
#include "features/captain/data/CaptainTables.h"
#include "features/captain/data/TestUnitData.h"
#include "features/contents/abyss/data/AbyssDungeonDataSet.h"
#include "features/gear/data/EmblemDataSet.h"
#include "features/gear/data/EquipmentDataSet.h"
#include "features/heroes/data/CarryingEffectDataSet.h"
#include "features/heroes/data/HeroDataSet.h"
#include "features/player/data/PlayerDataSet.h"
#include "foundation/core/Log.h"
#include "foundation/session/PlayerDataVersion.h"

namespace battle_test {
namespace hero_records_test {
namespace {

using HeroRecordsTest = HeroRowFixture;

TEST_F(HeroRecordsTest, FormulasFollowTheGameModeOfTheMoment) {
    EXPECT_EQ(d(CombatUnitInfo::CalcHeroLevelBonus(1)), 1.0);
    EXPECT_NEAR(d(CombatUnitInfo::CalcHeroLevelBonus(11)), std::pow(1.03, 10), 1e-5);

    CombatUnitInfo info;
    info.m_unitType = CombatUnitType::hero;
    StatTerms t;
    t.baseStat = BBNumber(100), t.equipStat = BBNumber(7), t.revealBaseStat = BBNumber(3);
    t.levelBonus = BBNumber(2), t.gradeBonus = BBNumber(0.5), t.passiveBonus = BBNumber(1),
    t.petEffectBonus = BBNumber(1);
    struct Case {
        GameMode mode;
        bool islands;
        double atk, maxHp;
    } cases[] = {
        // general: (100 x 1.5 x 2 + 10) x level 2 x pet 2
        {GameMode::Stage, false, 310 * 2 * 2, 310 * 2 * 2},
        // arena: the pet counts for nothing; health's base is tripled before the factors, the flat terms are not
        {GameMode::Arena, false, 310 * 2, (300 * 1.5 * 2 + 10) * 2},
        {GameMode::ArenaReady, false, 310 * 2, (300 * 1.5 * 2 + 10) * 2},
        // abyss: no level factor
        {GameMode::Abyss, false, 310 * 2, 310 * 2},
        {GameMode::AbyssReady, false, 310 * 2 * 2, 310 * 2 * 2},
        // islands: no passive and no account term, whatever the mode
        {GameMode::Arena, true, 160 * 2, 160 * 2},
    };
    for (auto& c : cases) {
        root->m_gameMode = c.mode;
        info.useIslandsBattleStat = c.islands;
        EXPECT_NEAR(d(info.CalcBaseAtk(t)), c.atk, 1e-6) << static_cast<int>(c.mode) << " " << c.islands;
        EXPECT_NEAR(d(info.CalcBaseMaxHp(t)), c.maxHp, 1e-6) << static_cast<int>(c.mode) << " " << c.islands;
    }
    root->m_gameMode = GameMode::Stage;
    info.useIslandsBattleStat = false;

    // The abyss's attack addition lifts attack on the main stage's modes only, not in another content's battle.
    AbyssDungeonDataSet::SetPlayerAbyssAtk(engine::Json::parse(R"({"level":3,"atk_value":0.5})"));
    StatTerms plain;
    plain.baseStat = BBNumber(100), plain.levelBonus = BBNumber(1);
    struct AbyssCase {
        GameMode mode;
        double atk;
    } abyssCases[] = {{GameMode::Stage, 150},       {GameMode::StageBoss, 150}, {GameMode::LevelTower, 150},
                      {GameMode::SoulDungeon, 100}, {GameMode::GuildBoss, 100}, {GameMode::Tower, 100}};
    for (auto& c : abyssCases) {
        root->m_gameMode = c.mode;
        EXPECT_NEAR(d(info.CalcBaseAtk(plain)), c.atk, 1e-4) << static_cast<int>(c.mode);
    }
    AbyssDungeonDataSet::SetPlayerAbyssAtk(engine::Json::parse("null"));
    root->m_gameMode = GameMode::Stage;

    StatTerms low;
    low.baseStat = BBNumber(0.4);
    EXPECT_EQ(d(info.CalcBaseThreat(low)), 1.0);
    // Speed's account terms multiply, the crit terms add.
    StatTerms spd;
    spd.baseStat = BBNumber(200), spd.gradeCarryBonus = BBNumber(0.5);
    EXPECT_NEAR(d(info.CalcBaseAtkSpd(spd)), 300, 1e-9);
    spd.baseStat = BBNumber(0.1);
    EXPECT_NEAR(d(info.CalcBaseCritProb(spd)), 0.6, 1e-9);
}

TEST_F(HeroRecordsTest, RowRecordsPickSkinSkillAndFactors) {
    root->m_gameMode = GameMode::Stage;
    auto ctx = HeroRecords::Context(row(), 50, 4, 0, 0, 3);
    EXPECT_NEAR(d(ctx->GetBaseStat(StatType::Atk)), 100, 1e-6);  // raw, whatever the level
    EXPECT_EQ(ctx->m_captainGrade, 3);
    EXPECT_EQ(ctx->m_unitType, CombatUnitType::hero);

    struct Case {
        CombatUnitType type;
        int awake;
        std::string prefab;
        CombatSkillType skill;
    } cases[] = {
        {CombatUnitType::enemy_promote, 0, "p0", CombatSkillType::Normal},
        {CombatUnitType::enemy_promote, 1, "p1", CombatSkillType::Awaken},
        {CombatUnitType::enemy_souldungeon, 1, "p100", CombatSkillType::Awaken},
    };
    for (auto& c : cases) {
        auto r = HeroRecords::FromRow(row(), c.type, 4, 11, c.awake, 2, false);
        EXPECT_EQ(r->m_prefabKey, c.prefab);
        EXPECT_EQ(r->cellIdx, 2);
        EXPECT_EQ(r->m_unitModelId, 7);
        EXPECT_EQ(r->viewIdentifier, 7);
        // Only the plain skill exists in the test tables, so the awakened form finds none.
        EXPECT_EQ(static_cast<bool>(r->m_combatSkillModel), c.skill == CombatSkillType::Normal);
    }
    auto r = HeroRecords::FromRow(row(), CombatUnitType::enemy_promote, 4, 11, 1, 1, false);
    // Atk: 100 x 1.5 x 1.1 x 1.03^10; Def: 10 x 2 without level; speed with its reveal share at level 0.
    EXPECT_NEAR(d(r->GetBaseStat(StatType::Atk)), 100 * 1.5 * 1.1 * std::pow(1.03, 10), 1e-3);
    EXPECT_NEAR(d(r->GetBaseStat(StatType::Def)), 20, 1e-6);
    EXPECT_NEAR(d(r->GetBaseStat(StatType::Threat)), 1, 1e-9);
    EXPECT_NEAR(d(r->GetBaseStat(StatType::ResistCC)), 0.04, 1e-6);
    EXPECT_EQ(r->m_baseStat.size(), 17u);
}

TEST_F(HeroRecordsTest, APromotionTrialFieldsRowRecordsBossFirst) {
    CaptainPromoteBattleModel trial;
    trial.boss_id = 7;
    trial.boss_grade = 4;
    trial.boss_level = 11;
    trial.monsterList = {7, 999, 7};
    trial.monster_grade = 2;
    trial.monster_level = 3;
    auto enemies = trial.MakePromoteBattleEnemyInfo();
    ASSERT_EQ(enemies.size(), 3u) << "a monster without a hero row is left out";
    auto same = [](const UnitInfoRef& a, const UnitInfoRef& b) {
        for (auto s : {StatType::Atk, StatType::Def, StatType::MaxHp, StatType::AtkSpd, StatType::Threat})
            EXPECT_EQ(a->GetBaseStat(s).toDouble(), b->GetBaseStat(s).toDouble()) << engine::enumName(s);
    };
    same(enemies[0], HeroRecords::FromRow(row(), CombatUnitType::enemy_promote, 4, 11, 0, 0, false));
    same(enemies[1], HeroRecords::FromRow(row(), CombatUnitType::enemy_promote, 2, 3, 0, 1, false));
    // Speed carries the row's reveal share, as every table-made hero's does.
    EXPECT_GT(enemies[0]->GetBaseStat(StatType::AtkSpd).toDouble(), 200);
    EXPECT_EQ(enemies[0]->m_unitType, CombatUnitType::enemy_promote);
    std::vector<int> cells;
    for (auto& e : enemies) cells.push_back(e->cellIdx);
    EXPECT_EQ(cells, (std::vector<int>{0, 1, 3})) << "cells follow the list, the missing monster's too";
}

TEST_F(HeroRecordsTest, PlayerHeroTakesItsGradeAndAccountBonuses) {
    root->m_gameMode = GameMode::Stage;
    HeroDataSet::setHeroList(engine::Json::parse(
        R"({"hero":[{"hero_id":7,"level":11,"grade":3,"awake":0,"battle_power":"1","set_skin":0}]})"));
    auto hero = HeroDataSet::getHero(7);
    auto g3 = HeroRecords::PlayerHero(*hero, 11, 0, CombatUnitType::hero, 1, false);
    auto promoted = engine::makeRef<Hero>(*hero);
    promoted->grade = 4;
    auto g4 = HeroRecords::PlayerHero(*promoted, 11, 0, CombatUnitType::hero, 1, false);
    EXPECT_NEAR(d(g3->GetBaseStat(StatType::Atk)), 100 * std::pow(1.03, 10), 1e-3);
    EXPECT_NEAR(d(g4->GetBaseStat(StatType::Atk)) / d(g3->GetBaseStat(StatType::Atk)), 1.5, 1e-6);
    EXPECT_EQ(g4->m_prefabKey, "p0");
    EXPECT_TRUE(g4->m_combatSkillModel);
    EXPECT_NEAR(d(g4->GetBaseStat(StatType::ResistFire)), 0.02, 1e-6);
    EXPECT_EQ(g4->m_baseStat.size(), 17u);
    // The hero screens' value is the battle's.
    EXPECT_EQ(d(promoted->CalcBaseAtk(11)), d(g4->GetBaseStat(StatType::Atk)));
}

// A fight's resists take of the hero's gear only the emblem's sub stat: a piece or an emblem main stat that names a
// resist counts on the hero screens, not in battle.
TEST_F(HeroRecordsTest, ABattlesResistsTakeOnlyTheEmblemsSubStat) {
    root->m_gameMode = GameMode::Stage;
    EquipmentDataSet::initModel(engine::Json::parse(R"({"equipment_data_set":{
      "equipment_const_model":[{"max_crest_count":3,"max_preset_count":3,"unlock_preset_cost":200}],
      "equipment_model":[{"id":71,"hero_id":7,"equip_part":"Weapon","stat_main":"ResistFire","stat_sub_1":"CritProb",
                          "stat_sub_2":"Penetration","stat_own":"Atk"}],
      "equipment_tier_model":[{"equipment_id":71,"tier":1,"stat_main":0.3,"stat_sub_1":0,"stat_sub_2":0}],
      "equipment_data_model":[],"crest_value_prob_model":[]}})"));
    EmblemDataSet::InitModel(engine::Json::parse(R"({"emblem_model_set":{
      "const_model":{"craft_soul":30,"max_crest_count":4,"crest_cost_lock_0":10,"crest_cost_lock_1":15,
                     "crest_cost_lock_2":20,"crest_cost_lock_3":30,"unlock_preset_cost":200},
      "model":[{"attribute":"Wind","main_stat_1":"ResistWater","main_stat_2":"MaxHp","sub_stat":"ResistAll",
                "sub_stat_value":0.05,"reinforce_main_material":"WindMaterial"}],
      "reinforce":[{"reinforce":0,"cost_soul":10,"cost_main_material":20,"main_stat_value_1":0.4,
                    "main_stat_value_2":800}],
      "crest_prob":[]}})"));
    HeroDataSet::setHeroList(engine::Json::parse(
        R"({"hero":[{"hero_id":7,"level":1,"grade":1,"awake":0,"battle_power":"1","set_skin":0}]})"));
    EquipmentDataSet::SetEquipment(engine::Json::parse(
        R"({"equipment_id":71,"tier":1,"rarity":"Advanced","is_equip":true,"preset_id":0,"unlock_preset_id_list":"0"})"));
    EmblemDataSet::SetPlayerEmblem(engine::Json::parse(R"({"hero_id":7,"reinforce":0})"));
    auto hero = HeroDataSet::getHero(7);
    auto r = HeroRecords::PlayerHero(*hero, 1, 0, CombatUnitType::hero, 1, false);
    ASSERT_NEAR(d(hero->GetEquipStat(StatType::ResistFire)), 0.3, 1e-6) << "the piece is worn";
    ASSERT_NEAR(d(hero->GetEquipStat(StatType::ResistWater)), 0.4, 1e-6) << "the emblem is made";
    EXPECT_NEAR(d(r->GetBaseStat(StatType::ResistFire)), 0.02, 1e-6) << "the row's alone";
    EXPECT_NEAR(d(r->GetBaseStat(StatType::ResistWater)), 0, 1e-6);
    EXPECT_NEAR(d(r->GetBaseStat(StatType::ResistAll)), 0.01 + 0.05, 1e-6) << "the emblem's sub stat counts";
    EquipmentDataSet::reset();
    EmblemDataSet::reset();
}

// A stage's next wave with an unchanged party gets copies of its heroes' records as last made, until the player's
// data moves, as each reply moves it: a bonus that came meanwhile counts from then on, and a hero changed in place
// (a grade) is seen at once. What a unit does to its own copy reaches no later wave.
TEST_F(HeroRecordsTest, AKeptRecordIsMadeAgainOnceThePlayersDataMoves) {
    root->m_gameMode = GameMode::Stage;
    HeroDataSet::setHeroList(engine::Json::parse(
        R"({"hero":[{"hero_id":7,"level":11,"grade":3,"awake":0,"battle_power":"1","set_skin":0}]})"));
    auto hero = HeroDataSet::getHero(7);
    auto made = [&] {
        return d(HeroRecords::PlayerHero(*hero, 11, 0, CombatUnitType::hero, 1, false)->GetBaseStat(StatType::Atk));
    };
    auto wave = [&] {
        KeptHeroRecords keep;
        return HeroRecords::PlayerHero(*hero, 11, 0, CombatUnitType::hero, 1, false);
    };
    auto atk = [](const UnitInfoRef& r) { return d(r->GetBaseStat(StatType::Atk)); };
    CarryingEffectDataSet::initModel(engine::Json::parse(R"({"carrying_effect_model_set":{"carrying_effect_model_list":[
        {"id":1,"carry_type":"grade","effect_stat":"Atk","effect_num":0.5,"target":"All"}]}})"));
    KeptHeroRecords::forget();
    auto first = wave();
    double plain = made();
    first->m_baseStat[StatType::Atk] = BBNumber(1);
    auto second = wave();
    EXPECT_NE(second, first);
    EXPECT_EQ(atk(second), plain);

    // An effect carried from another hero's grade, as its reply brings it.
    CarryingEffectDataSet::SetPlayerCarryingEffect(engine::Json::parse(R"([{"carrying_effect_id":1,"count":1}])"));
    double carried = made();
    ASSERT_NE(carried, plain) << "the bonus counts in a record made anew";
    EXPECT_EQ(atk(wave()), plain) << "kept while nothing says the data moved";
    foundation::PlayerDataVersion::bump();
    EXPECT_EQ(atk(wave()), carried);

    hero->grade = 4;
    double promoted = made();
    ASSERT_NE(promoted, carried);
    EXPECT_EQ(atk(wave()), promoted);
    // Another fight's rule (the arena's counts no carried effect) is another record.
    root->m_gameMode = GameMode::Arena;
    double arena = made();
    ASSERT_NE(arena, promoted);
    EXPECT_EQ(atk(wave()), arena);
    CarryingEffectDataSet::initModel(
        engine::Json::parse(R"({"carrying_effect_model_set":{"carrying_effect_model_list":[]}})"));
    KeptHeroRecords::forget();
}

// An awakening trial's enemy: a hero written as numbers, wearing its own weapon of a tier and rarity.
TEST_F(HeroRecordsTest, AHeroWrittenAsNumbersWearsItsEquipmentOfOneTier) {
    EquipmentDataSet::initModel(engine::Json::parse(R"({"equipment_data_set":{
      "equipment_const_model":[{"max_crest_count":3,"max_preset_count":3,"unlock_preset_cost":200}],
      "equipment_model":[{"id":71,"hero_id":7,"equip_part":"Weapon","stat_main":"Atk","stat_sub_1":"CritProb",
                          "stat_sub_2":"Penetration","stat_own":"Atk"}],
      "equipment_tier_model":[{"equipment_id":71,"tier":4,"stat_main":50,"stat_sub_1":0.1,"stat_sub_2":3}],
      "equipment_data_model":[],"crest_value_prob_model":[]}})"));
    TestUnitData data(7, 1, 4, 1, 4, 4, 4, CombatUnitType::enemy_hero);
    auto bare = HeroRecords::FromTestData(data, 0, EquipRarity::Legendary, 2);
    auto worn = HeroRecords::FromTestData(data, 4, EquipRarity::Legendary, 2);
    auto plain = HeroRecords::FromTestData(data, 4, EquipRarity::Advanced, 2);
    ASSERT_TRUE(bare && worn && plain);
    EXPECT_EQ(worn->cellIdx, 2);
    EXPECT_EQ(worn->m_unitType, CombatUnitType::enemy_hero);
    EXPECT_EQ(worn->m_skinId, 1) << "awakened: the first skin";
    EXPECT_EQ(worn->m_prefabKey, "p1");
    auto atk = [](const UnitInfoRef& i) { return i->m_baseStat.at(StatType::Atk).toDouble(); };
    // Attack 100 x grade 4's 1.5 x awakening's 1.1, and the weapon's 50 on top.
    EXPECT_NEAR(atk(bare), 100 * 1.5 * 1.1, 1e-3);
    EXPECT_NEAR(atk(worn), 100 * 1.5 * 1.1 + 50, 1e-3);
    EXPECT_NEAR(worn->m_baseStat.at(StatType::CritProb).toDouble(), 0.2, 1e-5) << "a legendary piece's sub stats";
    EXPECT_NEAR(plain->m_baseStat.at(StatType::CritProb).toDouble(), 0.1, 1e-5) << "an advanced one has none";
    TestUnitData nobody(999, 1, 1, 0, 0, 0, 0, CombatUnitType::enemy_hero);
    EXPECT_FALSE(HeroRecords::FromTestData(nobody, 4, EquipRarity::Legendary, 0));
}

// A test player's hero owns no pieces: it wears its own rows at the tiers its line gives, each part's tier row
// adding to the row's three stats, and each piece it wears is named on one warning line.
TEST_F(HeroRecordsTest, ATestPlayersHeroWearsItsRowsAtTheTiersItsLineGives) {
    EquipmentDataSet::initModel(engine::Json::parse(R"({"equipment_data_set":{
      "equipment_const_model":[{"max_crest_count":3,"max_preset_count":3,"unlock_preset_cost":200}],
      "equipment_model":[{"id":71,"hero_id":7,"equip_part":"Weapon","stat_main":"Atk","stat_sub_1":"CritProb",
                          "stat_sub_2":"Penetration","stat_own":"Atk"},
                         {"id":72,"hero_id":7,"equip_part":"Armor","stat_main":"Def","stat_sub_1":"MaxHp",
                          "stat_sub_2":"CritRes","stat_own":"Def"}],
      "equipment_tier_model":[{"equipment_id":1,"tier":2,"stat_main":50,"stat_sub_1":0.1,"stat_sub_2":3},
                              {"equipment_id":2,"tier":2,"stat_main":7,"stat_sub_1":70,"stat_sub_2":0.5}],
      "equipment_data_model":[],"crest_value_prob_model":[]}})"));
    std::vector<std::string> pieces;  // the warnings that name a piece (the tables' own defaults warn too)
    int listener = engine::Log::listen([&](engine::LogLevel written, std::string_view marked) {
        auto level = foundation::Log::severity(written, marked);
        auto line = foundation::Log::plain(marked);
        if (level == engine::LogLevel::Warning && line.find("71") != std::string_view::npos) pieces.emplace_back(line);
    });
    // A weapon of tier 2, no armour, and an accessory of tier 3 that the hero has no row for.
    TestUnitData data(7, 1, 1, 0, 2, 0, 3, CombatUnitType::hero);
    auto r = HeroRecords::FromTestHero(data, 1, 1);
    engine::Log::unlisten(listener);
    ASSERT_TRUE(r);
    EXPECT_NEAR(d(r->m_baseStat.at(StatType::Atk)), 100 + 50, 1e-3);
    EXPECT_NEAR(d(r->m_baseStat.at(StatType::Def)), 10, 1e-3) << "no armour worn";
    EXPECT_EQ(pieces, std::vector<std::string>{"7 / 71 / Weapon"});
    EquipmentDataSet::reset();
}

// The ship lends its crew the player's account level: 1.03 to the power of the level less one, on attack and
// health only.
TEST_F(HeroRecordsTest, TheShipLendsItsCrewTheAccountLevel) {
    CombatUnitInfo info;
    info.m_unitType = CombatUnitType::hero;
    std::map<StatType, BBNumber> stat{{StatType::Atk, BBNumber(100)}, {StatType::Def, BBNumber(10)}};
    for (int level : {1, 11}) {
        PlayerDataSet::setPlayer(engine::Json::parse(R"({"player":{"id":7,"level":)" + std::to_string(level) + "}}"));
        auto out = StatLayers::MakeIndoorStat(info, stat);
        EXPECT_NEAR(out.at(StatType::Atk).toDouble(), 100 * std::pow(1.03, level - 1), 1e-3) << level;
        EXPECT_NEAR(out.at(StatType::Def).toDouble(), 10, 1e-6) << level;
    }
    PlayerDataSet::setPlayer(engine::Json::parse(R"({"player":{"id":7,"level":1}})"));
}

TEST_F(HeroRecordsTest, ShipPartsLendTheirWholeBonusWithoutASinglePrecisionStep) {
    CombatUnitInfo info;
    info.m_unitType = CombatUnitType::hero;
    PlayerDataSet::setPlayer(engine::Json::parse(R"({"player":{"id":7,"level":1}})"));
    auto& terms = StatLayers::terms();
    auto kept = terms.shipPartsBonus;
    terms.shipPartsBonus = [](const CombatUnitInfo&, StatType) { return BBNumber(0.1); };
    std::map<StatType, BBNumber> stat{{StatType::Atk, BBNumber(1e9)}, {StatType::CritProb, BBNumber(0.2)}};
    auto out = StatLayers::MakeIndoorStat(info, stat);
    terms.shipPartsBonus = kept;
    // A float 1.1 would make this 1,100,000,023.8.
    EXPECT_NEAR(out.at(StatType::Atk).toDouble(), 1.1e9, 0.5);
    EXPECT_NEAR(out.at(StatType::CritProb).toDouble(), 0.3, 1e-12);
}

// The stage layer's enchant, guild research and ship component terms are big numbers too.
TEST_F(HeroRecordsTest, TheStageLayerTakesItsTermsWithoutASinglePrecisionStep) {
    CombatUnitInfo info;
    info.m_unitType = CombatUnitType::hero;
    auto& terms = StatLayers::terms();
    auto kept = terms;
    terms.enchantBonus = [](foundation::Role) { return BBNumber(0.1); };
    terms.guildResearch = [](int id) { return id == 5 ? BBNumber(0.1) : BBNumber::Zero; };
    terms.componentStat = [](StatType s) { return s == StatType::CritProb ? BBNumber(0.1) : BBNumber::Zero; };
    terms.shipPartsStageBonus = [](StatType) { return BBNumber::Zero; };
    std::map<StatType, BBNumber> stat{
        {StatType::Atk, BBNumber(1e9)}, {StatType::Penetration, BBNumber(1e9)}, {StatType::CritProb, BBNumber(0.2)}};
    auto out = StatLayers::MakeStageStat(info, stat);
    terms = kept;
    // A float 1.1 would make these 1,100,000,023.8.
    EXPECT_NEAR(out.at(StatType::Atk).toDouble(), 1.1e9, 0.5) << "enchant";
    EXPECT_NEAR(out.at(StatType::Penetration).toDouble(), 1.1e9, 0.5) << "guild research";
    EXPECT_NEAR(out.at(StatType::CritProb).toDouble(), 0.3, 1e-12) << "ship component";
}

// A side without battle-start layers fights on its record's own stats, so a stat the battle forces (the golem's
// berserk speed) is the record's from then on; a hero's block is layered over a copy and leaves its record alone.
TEST_F(HeroRecordsTest, AForcedStatReachesTheRecordOnlyOfAUnitWithoutLayers) {
    for (auto type : {CombatUnitType::wasteland_boss, CombatUnitType::hero}) {
        auto info = std::make_shared<CombatUnitInfo>();
        info->m_unitType = type;
        info->m_baseStat = {{StatType::AtkSpd, BBNumber(2)}, {StatType::Atk, BBNumber(10)}};
        CombatStat stat(nullptr, info);
        stat.SetStatForce(StatType::AtkSpd, BBNumber(3));
        bool layered = type == CombatUnitType::hero;
        EXPECT_NEAR(info->GetBaseStat(StatType::AtkSpd).toDouble(), layered ? 2 : 3, 1e-9) << engine::enumName(type);
        EXPECT_NEAR(info->GetBaseStat(StatType::Atk).toDouble(), 10, 1e-9);
    }
}

}  // namespace
}  // namespace hero_records_test
}  // namespace battle_test
