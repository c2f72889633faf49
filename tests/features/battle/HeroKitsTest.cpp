/*
 * Checks the special rules of the hero kits: which class a record becomes, and how a kit alters
 * its blows, stacks and debuffs. The fixture turns the row table into the JSON that the hero data
 * is loaded from, so a kit reads its numbers from the same effect texts a reader sees in the
 * table. A test starts a battle with one kit as player 0, sets its target, then fires a trigger,
 * builds a blow or lets time run. Building a blow already moves some kits' counters, so the order
 * and number of calls matter even where no damage is dealt.
 */
#include "BattleFixture.h"
#include "engine/json/Json.h"
#include "features/battle/battle/heroes/HeroKits.h"
#include "features/battle/battle/stats/CombatActions.h"
#include "features/battle/battle/stats/CombatBuffInfo.h"
#include "features/battle/battle/stats/CombatStat.h"
#include "features/contents/dungeons/battle/CombatMagiciteMineStates.h"
#include "features/heroes/data/HeroDataSet.h"
#include "features/stage/battle/StageMonsterUnit.h"

namespace battle_test {
namespace hero_kits_test {
namespace {

// Hero rows whose grade effects hold the descriptions each kit reads; one id per kit, grades 3 to 5.
const char* kRows[][4] = {
    // id, grade 3, grade 4, grade 5
    {"21", "", "", "Custom|MaxStack:4 Value:1.5"},  // violinist
    {"22", "",
     "Custom|CheckTrigger:AttackHit TargetKey:AllEnemies,Aura|StatType:Atk Value:0.1 TargetKey:CasterSelf MaxStack:10",
     ""},  // lloyd
    {"23", "", "",
     "Custom|CheckTrigger:AttackHit TargetKey:AllEnemies,Aura|StatType:Atk Value:0.1 TargetKey:CasterSelf "
     "MaxStack:10"},  // informant
    {"24", "", "Custom|Id:5001 Prob:1",
     "Aura|StatType:Atk Value:0.1 TargetKey:CasterSelf MaxStack:5,Custom|CheckTrigger:AttackHit"},  // spitfire
    {"25", "", "", "Custom|Value:0.4 MaxRatio:2"},                                                  // snake trainer
    {"26", "Aura|StatType:Atk Value:0.8 TargetKey:CasterSelf MaxStack:5",
     "Aura|StatType:Atk Value:0.4 TargetKey:CasterSelf MaxStack:5 CheckTrigger:AttackHit", ""},  // weapons dealer
    {"27",
     "Aura|StatType:Atk Value:0.5 TargetKey:CasterSelf MaxStack:5,Aura|StatType:CritMag Value:0.1 TargetKey:CasterSelf "
     "MaxStack:5",
     "", ""},                                                                                              // aoding
    {"28", "", "Aura|StatType:Atk Value:0.3 TargetKey:CasterSelf MaxStack:5 CheckTrigger:AttackHit", ""},  // believer
    {"29", "Custom|Id:4001 Prob:1", "", "ToggleEffect|immuneStun:true,Custom|Id:5001 Prob:1"},             // marquise
    {"30", "", "", "Custom|Value:0 Prob:1"},                                                               // vigilante
    {"31", "", "", "Custom|Value:3 Prob:1"},                                                               // vigilante
    {"32", "", "", "Custom|Id_01:4001 Id_02:5001"},                                                        // hunter
};

// The helpers act on player 0, the hero under test, so a battle must have been started before
// target, hit, atk or debuff is used.
class HeroKitsTest : public BattleFixture {
protected:
    void SetUp() override {
        BattleFixture::SetUp();
        std::string effects, heroes;
        // Effect ids are handed out in table order to the cells that hold text. Hero 21 gets
        // effect 100 for grade 5, hero 22 gets 101 for grade 4, hero 23 gets 102 for grade 5, and
        // hero 24 gets 103 and 104.
        int effectId = 100;
        for (auto& r : kRows) {
            heroes += std::string(heroes.empty() ? "" : ",") + R"({"id":)" + r[0];
            for (int g = 1; g <= 3; ++g) {
                // An empty cell writes neither an effect nor a field, so the hero row simply lacks
                // that grade_effect and no id is used up.
                if (!*r[g]) continue;
                effects += std::string(effects.empty() ? "" : ",") + R"({"id":)" + std::to_string(effectId) +
                           R"(,"name":"","icon":"","data":")" + r[g] +
                           R"(","islands_data":"","desc":"","buff_view":""})";
                // The id is raised only here, after the effect row above has been written with the
                // same number; raising it earlier would leave the hero pointing at the wrong row.
                // Columns 1 to 3 become grade_effect_1 to grade_effect_3, which count from grade
                // 3.
                heroes += ",\"grade_effect_" + std::to_string(g) + "\":" + std::to_string(effectId++);
            }
            heroes += "}";
        }
        HeroDataSet::initModel(engine::Json::parse(R"({"hero_model_set":{"grade_effect_model":[)" + effects +
                                                   R"(],"hero_reveal_model":[],"hero_model":[)" + heroes + R"(],
          "hero_grade_model":[{"grade":1}],"hero_promote_model":[],"hero_promote_bonus_stat_model":[],
          "hero_awake_bonus_stat_model":[],"hero_awake_model":[{"awake":0}],"hero_convert_model":[],
          "hero_convert_awaken_stone_model":[],"hero_skin_model":[],"hero_manage_model":[],"hero_facility_model":[],
          "hero_reveal_prob":"","soul_link_const":{}}})"));
    }
    // The model id picks the row of effects and the name picks the kit, so the two must be paired
    // by the caller.
    static UnitInfoRef kit(const std::string& name, int modelId, int grade) {
        auto r = record(name, CombatUnitType::enemy_hero, 1, 100, 1000);
        r->m_unitModelId = modelId, r->m_unitGrade = grade;
        return r;
    }
    // Debuff resistance is zero so that a debuff in these tests is not lost to a resistance roll,
    // and the large health keeps the foe standing through the blows.
    static UnitInfoRef foe(int cell) {
        auto r = record("foe", CombatUnitType::enemy_hero, cell, 1, 1e6);
        r->m_baseStat[StatType::ResistDebuff] = 0;
        return r;
    }
    void target(CombatUnit& t) { player(0).SetAttackTarget(UnitRef(t.shared_from_this())); }
    // Fires the hit trigger directly, without a blow: the kit's reactions run, but no damage is
    // dealt. The target is set first because the reactions look at the current target.
    void hit(CombatUnit& t) {
        target(t);
        player(0).CheckTriggerAction(CheckTrigger::AttackHit);
    }
    double atk() { return player(0).GetStat(StatType::Atk).toDouble(); }
    static double ratio(const std::unique_ptr<CombatAttackInfo>& b) { return b->effRatio.toDouble(); }
    // Puts buff 5001 on the unit with player 0 as its giver, bypassing attacks and their triggers,
    // so a test can start from a known number of debuffs.
    void debuff(CombatUnit& u) {
        u.CheckAndAddBuff(CombatBuffInfo(&player(0), *SkillDataSet::GetCombatBuffModel(5001)));
    }
};

// The match is exact: "Lloyd" with a capital, the shortened "nezha" and the empty name have no
// kit. A name without one still makes a HeroUnit.
TEST_F(HeroKitsTest, EveryNameChoosesItsKitAndOthersFightPlain) {
    for (auto* name : {"aoding", "believer", "informant", "lloyd", "china3", "marquise", "nezha_water", "snaketrainer",
                       "spitfire", "violinist", "weaponsdealer", "china1", "china2", "lilu"})
        EXPECT_TRUE(HeroKits::HasKit(name)) << name;
    for (auto* name : {"Lloyd", "nezha", "nobody", ""}) EXPECT_FALSE(HeroKits::HasKit(name)) << name;
    EXPECT_TRUE(dynamic_cast<HeroUnit*>(HeroKits::Make("nobody").get()));
}

// The record's kind chooses the class before its name does; a record of no known kind fights as a stage monster,
// since a bare unit never reports its fall and its side could never be beaten.
TEST_F(HeroKitsTest, TheKindOfARecordChoosesItsClassBeforeItsName) {
    using T = CombatUnitType;
    // Each case carries its own type check as a lambda without captures, which converts to the
    // plain function pointer held here.
    struct Case {
        T type;
        const char* name;
        bool (*is)(CombatUnit*);
    };
    const Case cases[] = {
        {T::enemy_captain, "archer", [](CombatUnit* u) { return dynamic_cast<CaptainUnit*>(u) != nullptr; }},
        {T::monster, "archer", [](CombatUnit* u) { return dynamic_cast<StageMonsterUnit*>(u) != nullptr; }},
        {T::magicite_crystal, "", [](CombatUnit* u) { return dynamic_cast<MagiciteCrystal*>(u) != nullptr; }},
        {T::enemy_souldungeon, "Archer", [](CombatUnit* u) { return dynamic_cast<HeroUnit*>(u) != nullptr; }},
        {T::none, "archer", [](CombatUnit* u) { return dynamic_cast<StageMonsterUnit*>(u) != nullptr; }},
        {static_cast<T>(99), "", [](CombatUnit* u) { return dynamic_cast<StageMonsterUnit*>(u) != nullptr; }},
    };
    // The unit made in the check below is a temporary that lives until the end of that full
    // expression, long enough for the cast to look at it.
    for (const auto& c : cases) {
        CombatUnitInfo info;
        info.m_unitType = c.type;
        info.m_unitName = c.name;
        EXPECT_TRUE(c.is(CombatUnit::MakeCombatUnit(info).get())) << static_cast<int>(c.type) << " " << c.name;
    }
}

// The row says MaxStack 4 and Value 1.5, so blows 4 and 8 are multiplied. Each one is asked for
// against enemy 1 but goes to enemy 0, the current target.
TEST_F(HeroKitsTest, TheViolinistMultipliesEveryFourthBlowAtItsCurrentTarget) {
    startBattle({kit("violinist", 21, 5)}, {foe(1), foe(2)});
    target(enemy(0));
    std::vector<double> seen;
    for (int k = 0; k < 8; ++k) {
        auto b = player(0).MakeNormalAttackInfo(enemy(1), SkillEffectType::Attack, 1, false);
        EXPECT_EQ(b->target, &enemy(0));
        seen.push_back(ratio(b));
    }
    // Exact comparison of doubles works because 1 and 1.5 have exact binary forms.
    EXPECT_EQ(seen, (std::vector<double>{1, 1, 1, 1.5, 1, 1, 1, 1.5}));
    // Normal and skill blows share the count: the fourth here is a skill, 1.5 x its number.
    for (int k = 0; k < 3; ++k) player(0).MakeNormalAttackInfo(enemy(0), SkillEffectType::Attack, 1, false);
    // The eight blows above ended a full cycle and three more were just made, so this skill is the
    // fourth: 2 x 1.5 = 3.
    EXPECT_NEAR(ratio(player(0).MakeSkillAttackInfo(enemy(0), SkillEffectType::Attack, 2, true)), 3, 1e-6);
}

// Only enemy 0 carries a debuff. After the hit it has none; china3 then carries it itself while
// the informant does not, and both gain one aura stack, 100 x 1.1 = 110.
TEST_F(HeroKitsTest, LloydTakesOneDebuffAndTheInformantOnlyEndsIt) {
    struct Case {
        const char* name;
        int id;
        bool takesIt;
    } cases[] = {{"china3", 22, true}, {"informant", 23, false}};
    for (auto& c : cases) {
        startBattle({kit(c.name, c.id, 5)}, {foe(1), foe(2)});
        debuff(enemy(0));
        hit(enemy(0));
        EXPECT_EQ(enemy(0).stat->GetDebuffCount(), 0) << c.name;
        EXPECT_EQ(player(0).stat->GetDebuffCount(), c.takesIt ? 1 : 0) << c.name;
        EXPECT_NEAR(atk(), 110, 1e-4) << c.name << ": one stack for the one debuff; the clean unit adds none";
    }
}

// Two hits on a foe without debuffs must leave attack at its base of 100. The foe's own blow then
// gives it the debuff of the grade 4 row, whose Prob of 1 makes that certain.
TEST_F(HeroKitsTest, TheSpitfireDebuffsAttackersAndItsAuraNeverGoesBelowZero) {
    startBattle({kit("spitfire", 24, 5)}, {foe(1)});
    hit(enemy(0));
    hit(enemy(0));
    EXPECT_NEAR(atk(), 100, 1e-6);
    CombatAttackInfo(enemy(0), player(0), SkillEffectType::Attack, BBNumber(1), false).ExecAction();
    EXPECT_EQ(enemy(0).stat->GetDebuffCount(), 1);
}

// With Value 0.4 the ratio is 1 without a debuff and 1 + 0.4 = 1.4 with one, still below the row's
// MaxRatio of 2.
TEST_F(HeroKitsTest, TheSnakeTrainersNormalBlowGrowsWithItsTargetsDebuffs) {
    startBattle({kit("snaketrainer", 25, 5)}, {foe(1)});
    target(enemy(0));
    EXPECT_NEAR(ratio(player(0).MakeNormalAttackInfo(enemy(0), SkillEffectType::Attack, 1, false)), 1, 1e-6);
    debuff(enemy(0));
    EXPECT_NEAR(ratio(player(0).MakeNormalAttackInfo(enemy(0), SkillEffectType::Attack, 1, false)), 1.4, 1e-6);
}

TEST_F(HeroKitsTest, StackScaledSkillsAddTheirAurasValues) {
    // The weapons dealer stacks its grade 4 aura on the same target again: A A B B A gives two stacks.
    startBattle({kit("weaponsdealer", 26, 4)}, {foe(1), foe(2)});
    for (int k : {0, 0, 1, 1, 0}) hit(enemy(k));
    // Changes the target without firing a hit, so the two stacks stay as they are while the skill
    // asked for against enemy 0 is sent to enemy 1: 1.5 + 0.8 = 2.3.
    target(enemy(1));
    auto b = player(0).MakeSkillAttackInfo(enemy(0), SkillEffectType::Attack, 1.5f, true);
    EXPECT_NEAR(ratio(b), 1.5 + 0.4 * 2, 1e-5);
    EXPECT_EQ(b->target, &enemy(1));
    // The believer adds its value once, from its first stack on, whatever the count.
    startBattle({kit("believer", 28, 4)}, {foe(1)});
    EXPECT_NEAR(ratio(player(0).MakeSkillAttackInfo(enemy(0), SkillEffectType::Attack, 1, true)), 1, 1e-6);
    // Three hits would give 1.9 if each stack counted; the expected 1.3 shows that the value is
    // added once.
    for (int k = 0; k < 3; ++k) hit(enemy(0));
    EXPECT_NEAR(ratio(player(0).MakeSkillAttackInfo(enemy(0), SkillEffectType::Attack, 1, true)), 1.3, 1e-6);
}

// A skill probability of 1 makes the hero use its skill, and the run covers one series of five
// skill hits. Attack goes from 100 to 150, a single stack of 0.5; a stack for each hit would give
// 350.
TEST_F(HeroKitsTest, AodingGrowsItsAurasAfterEachFinishedSeries) {
    auto a = kit("aoding", 27, 3);
    a->m_combatSkillModel = SkillDataSet::GetSkillModel(10, CombatSkillType::Normal);
    a->m_baseStat[StatType::SkillProb] = 1;
    auto dummy = foe(1);
    dummy->m_baseStat[StatType::ResistCC] = 0;
    startBattle({a}, {dummy});
    int hits = 0;
    enemy(0).onDamageText.add(
        [&](CombatUnit&, const std::string&, DmgTxtType t, bool) { hits += t == DmgTxtType::Skill; });
    EXPECT_NEAR(atk(), 100, 1e-6);
    run(0.55 + 0.5 + 0.05);
    EXPECT_EQ(hits, 5);
    EXPECT_NEAR(atk(), 150, 1e-4);
}

// The row holds buff 4001 at grade 3 and 5001 at grade 5, and at grade 5 the later one must win.
// Type 401 on the target would mean that the earlier one had been used. The second half lets enemy
// 1 strike, and the debuff must land on that attacker.
TEST_F(HeroKitsTest, TheMarquiseUsesItsLaterValuesOnSkillBlowsAndAttackers) {
    startBattle({kit("marquise", 29, 5)}, {foe(1), foe(2)});
    CombatAttackInfo(player(0), enemy(0), SkillEffectType::Attack, BBNumber(1), true).ExecAction();
    EXPECT_EQ(enemy(0).stat->GetDebuffCount(), 1) << "the grade 5 debuff, not the grade 3 buff";
    EXPECT_FALSE(enemy(0).stat->typeIdDict.contains(401));
    CombatAttackInfo(enemy(1), player(0), SkillEffectType::Attack, BBNumber(1), false).ExecAction();
    EXPECT_EQ(enemy(1).stat->GetDebuffCount(), 1);
    EXPECT_TRUE(player(0).immuneStun);
}

TEST_F(HeroKitsTest, ACaptainWithTheDoubleAttackSwitchStrikesTwicePerAttack) {
    auto captain = record("captain", CombatUnitType::player_captain, 0, 10, 1000);
    startBattle({captain}, {foe(1)});
    int hits = 0;
    enemy(0).onDamageText.add(
        [&](CombatUnit&, const std::string&, DmgTxtType t, bool) { hits += t != DmgTxtType::Skill; });
    target(enemy(0));
    // The switch and the chance are varied separately: two strikes need both, and either one
    // missing leaves the single normal strike.
    struct Case {
        bool on;
        float prob;
        int hits;
    } cases[] = {{true, 1, 2}, {true, 0, 1}, {false, 1, 1}};
    for (auto& c : cases) {
        // The battle and its listener are shared by the three cases, so the count has to start
        // again for each.
        hits = 0;
        player(0).SetDoubleAttack(c.on, c.prob);
        player(0).DoNormalAttack();
        EXPECT_EQ(hits, c.hits) << c.on << " " << c.prob;
    }
}

// With Prob 1 the lucky case is certain, so the row's Value is the number of attacks: row 31 gives
// three, and row 30, with Value 0, gives none at all.
TEST_F(HeroKitsTest, ALuckyVigilanteStrikesAsOftenAsItsRowSays) {
    struct Case {
        int row, attacks;
    } cases[] = {{30, 0}, {31, 3}};
    for (auto& c : cases) {
        startBattle({kit("vigilante", c.row, 5)}, {foe(1)});
        target(enemy(0));
        // The count is cumulative, so the test compares the difference across one call.
        int before = player(0).GetAtkCount();
        player(0).DoNormalAttack();
        EXPECT_EQ(player(0).GetAtkCount() - before, c.attacks) << "row " << c.row;
    }
}

// Each series of the hunter marks the units it chose at its own start, even when a second series has chosen others
// meanwhile: the first series' later runs still buff its first target.
TEST_F(HeroKitsTest, AHuntersSeriesMarksTheTargetsItChoseItselfWhenTwoOverlap) {
    auto h = kit("hunter", 32, 5);
    h->m_combatSkillModel = SkillDataSet::GetSkillModel(10, CombatSkillType::Normal);
    startBattle({h}, {foe(1), foe(2)});
    int marks[2] = {0, 0};
    for (int i = 0; i < 2; ++i)
        enemy(i).onStatusText.add(
            [&marks, i](CombatUnit&, const std::string&, StatusType t, bool) { marks[i] += t == StatusType::Buff; });
    target(enemy(0));
    player(0).DoSkill();
    // A short run leaves the first series unfinished, so the change of target and the second skill
    // fall in its middle.
    run(0.05);
    target(enemy(1));
    player(0).DoSkill();
    // Taken after both series have begun, so marks already made on enemy 0 are left out and only
    // the first series' remaining runs are counted.
    int first = marks[0];
    run(0.2);
    EXPECT_EQ(marks[0] - first, 2) << "the first series' second and third runs mark its own target";
}

// The row is irrelevant here, since grade 1 reaches none of its effects and only the name matters.
// The direction is read straight after DoSkill with no time run, so the turn has to happen inside
// that call.
TEST_F(HeroKitsTest, RepeatedSkillsTurnTowardsTheTargetFirstButTheHuntersDoNot) {
    struct Case {
        const char* name;
        CombatUnit::Dir after;
    } cases[] = {
        {"puppeteer", CombatUnit::Dir::right}, {"spotter", CombatUnit::Dir::right}, {"hunter", CombatUnit::Dir::left}};
    for (auto& c : cases) {
        startBattle({kit(c.name, 21, 1)}, {foe(1)});
        target(enemy(0));
        player(0).SetDir(CombatUnit::Dir::left);
        player(0).DoSkill();
        EXPECT_EQ(player(0).unit_dir, c.after) << c.name;
    }
}

}  // namespace
}  // namespace hero_kits_test
}  // namespace battle_test
