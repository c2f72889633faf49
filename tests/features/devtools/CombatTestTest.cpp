/*
 * Exercises the developer combat test together with the battle code that obeys it: the text that
 * describes a test player, the lookup of players by slot number, the switches that change skill
 * rolls and blows, and an inspector that picks a unit and buffs it. Most cases put a CombatTest in
 * the scene, set its public fields and then call the battle code, which is handed no reference to
 * the test. A frame must have started the component before CombatTest::instance() returns it, so
 * addTest() steps the world. Refusals are checked by their text among the log lines that the
 * fixture collects.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/Log.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/World.h"
#include "features/battle/HeroRowFixture.h"
#include "features/battle/battle/stats/CombatActions.h"
#include "features/devtools/battle/CombatTest.h"
#include "features/devtools/battle/CombatTestSystem.h"
#include "foundation/core/Log.h"

namespace battle_test {
namespace combat_test_test {
namespace {

/// The battle rows of one hero (id 7) and a combat test object whose switches the cases set; the log lines are kept.
class CombatTestTest : public HeroRowFixture {
protected:
    // The listener goes in after the base set-up, so lines logged by that set-up are not kept.
    void SetUp() override {
        HeroRowFixture::SetUp();
        _listener = engine::Log::listen([this](engine::LogLevel, std::string_view marked) {
            // The cases match on plain text. emplace_back makes an owned string, so the kept line
            // does not depend on the view, which is only lent to the listener for the call.
            auto line = foundation::Log::plain(marked);
            lines.emplace_back(line);
        });
    }
    void TearDown() override {
        // The listener captures this fixture, so it has to be gone before the fixture is. Taking
        // it out first also keeps the lines of the teardown itself out of the list.
        engine::Log::unlisten(_listener);
        // A case that made no combat test leaves the pointer null, hence the check.
        if (testObject) testObject->destroy();
        testObject.reset();
        HeroRowFixture::TearDown();
        // A frame ends the destruction, so the next case starts with no combat test in the scene.
        engine::World::step(0);
    }
    /// A combat test in the scene, started (its first frame run).
    CombatTest& addTest() {
        testObject = engine::GameObject::create("CombatTest");
        auto& test = testObject->addComponent<CombatTest>();
        // A step of zero seconds runs the component's start without letting any game time pass.
        engine::World::step(0);
        return test;
    }
    // Matches a part of any line kept since the set-up or the last lines.clear(), so a text logged
    // by an earlier step of the same case counts too.
    bool logged(const std::string& text) const {
        for (auto& l : lines)
            if (l.find(text) != std::string::npos) return true;
        return false;
    }
    std::shared_ptr<engine::GameObject> testObject;
    std::vector<std::string> lines;

private:
    int _listener = 0;
};

TEST_F(CombatTestTest, ATestFileMakesOneRecordPerHeroInItsCell) {
    // A model id 0 keeps its cell empty; a blank line and a line the unit reader refuses are left out.
    TestPlayerData player(
        "captain|id:1 grade:4\nhero|id:7 level:5 grade:2\nhero|id:0\n\n"
        "hero|id:7 level:3,weapon|tier:x\r\nhero|id:7 level:9 grade:4\n",
        GroupType::player);
    ASSERT_TRUE(player.m_playerCaptain);
    // The hero with id 0 is still an entry in both lists; it drops out only when the records are
    // made.
    EXPECT_EQ(player.m_heroDataList.size(), 3u);
    EXPECT_EQ(player.m_heroList.size(), 3u);
    EXPECT_TRUE(logged("a test player's line is left out"));
    auto infos = player.MakeInfoList();
    // Cells are numbered from 1 over the hero lines that were accepted. The first hero takes cell
    // 1, id 0 uses up cell 2 without giving a record, the blank and the refused line use up none,
    // and the last hero lands in cell 3.
    ASSERT_EQ(infos.size(), 2u);
    EXPECT_EQ(infos[0]->cellIdx, 1);
    EXPECT_EQ(infos[1]->cellIdx, 3);
    EXPECT_EQ(infos[1]->m_unitGrade, 4);
    // The captain gets no record of its own here: its grade travels on the hero's record.
    EXPECT_EQ(infos[0]->m_captainGrade, 4);
    EXPECT_EQ(infos[0]->m_unitType, CombatUnitType::hero);

    // The same hero line under the other group gives an enemy unit type, so the side comes from
    // the group argument and not from the text.
    TestPlayerData enemy("hero|id:7 level:2", GroupType::enemy_player);
    auto enemyInfos = enemy.MakeInfoList();
    ASSERT_EQ(enemyInfos.size(), 1u);
    EXPECT_EQ(enemyInfos[0]->m_captainGrade, 1) << "no captain line: grade 1";
    EXPECT_EQ(enemyInfos[0]->m_unitType, CombatUnitType::enemy_hero);
    EXPECT_TRUE(logged("player captain is null. checkthisout"));
}

TEST_F(CombatTestTest, PlayersComeOnlyFromTheTestAndItsTwoSlots) {
    EXPECT_TRUE(CombatTest::MakePlayerData(1).empty()) << "no combat test in the scene";
    {
        // The scene's test is the battle's from its start: made but not yet started, its switches read off.
        testObject = engine::GameObject::create("CombatTest");
        auto& early = testObject->addComponent<CombatTest>();
        early.useOnlySkill = true;
        EXPECT_EQ(CombatTest::instance(), nullptr) << "before its start";
        engine::World::step(0);
        EXPECT_EQ(CombatTest::instance(), &early) << "from its start";
        // The first test must be gone before addTest() puts another in the scene, and destroy() is
        // only completed by a frame, hence the step. The block keeps the reference to the
        // destroyed component from being used further down.
        testObject->destroy();
        testObject.reset();
        engine::World::step(0);
    }
    auto& test = addTest();
    test.player01 = std::make_shared<TestPlayerData>("hero|id:7", GroupType::player);
    test.player02 = std::make_shared<TestPlayerData>("hero|id:7\nhero|id:7", GroupType::enemy_player);
    // Slot 1 answers with player01 and slot 2 with player02. Any other number, such as 3, gives an
    // empty list even with a test in the scene.
    EXPECT_EQ(CombatTest::MakePlayerData(1).size(), 1u);
    EXPECT_EQ(CombatTest::MakePlayerData(2).size(), 2u);
    EXPECT_TRUE(CombatTest::MakePlayerData(3).empty());
    // Neither a stage nor a monster prefab has been set, so each start is recognised by the line
    // it logs about that.
    test.StartStageTest();
    EXPECT_TRUE(logged("Test Stage idx is 0."));
    test.StartMonsterTest();
    EXPECT_TRUE(logged("Prefab is NULL!!"));
}

TEST_F(CombatTestTest, SwitchesReadOffWithoutATestAndKeepTheirPrecedence) {
    auto a = record("a", CombatUnitType::enemy_hero, 1, 1000, 1e9);
    a->m_combatSkillModel = SkillDataSet::GetSkillModel(10, CombatSkillType::Normal);
    auto t = record("t", CombatUnitType::enemy_hero, 1, 1, 1e9);
    // Defence 100 halves a blow in this set-up: an attack of 1000 gives an action amount of 1000
    // and a damage of 500.
    t->m_baseStat[StatType::Def] = 100;
    startBattle({a}, {t});
    // Builds a new attack info at each call, so the switches set just before it are the ones that
    // shape the amount.
    auto amount = [&] { return CombatAttackInfo(player(0), enemy(0), SkillEffectType::Attack, BBNumber(1), false); };
    EXPECT_FALSE(player(0).CheckSkillUse()) << "no test: the unit's own roll (chance 0)";
    EXPECT_NEAR(amount().actionAmount.toDouble(), 1000, 1e-3);

    auto& test = addTest();
    // The expected columns are the result of CheckSkillUse(), the amount before defence and the
    // damage after it. The unit's own chance is 0, so a true in the skill column can only come
    // from a switch. With defence in place 10000 comes out as 5000, yet 1 stays 1.
    struct Case {
        bool onlySkill, onlyNormal, one, tenThousand, ignoreDef;
        bool skill;
        double amount, damage;
    } cases[] = {
        {false, false, false, false, false, false, 1000, 500},
        {true, false, false, false, false, true, 1000, 500},
        {false, true, false, false, false, false, 1000, 500},
        {true, true, false, false, false, true, 1000, 500},  // only skills wins
        {false, false, true, false, false, false, 1, 1},
        {false, false, true, true, false, false, 10000, 5000},  // 10000 wins over 1
        {false, false, false, false, true, false, 1000, 1000},
    };
    // Each row writes all five switches, so nothing carries over from the row before.
    for (auto& c : cases) {
        test.useOnlySkill = c.onlySkill;
        test.useOnlyNormalAttack = c.onlyNormal;
        test.use1Dmg = c.one;
        test.use10000dmg = c.tenThousand;
        test.useIgnoreDef = c.ignoreDef;
        EXPECT_EQ(player(0).CheckSkillUse(), c.skill);
        auto blow = amount();
        // The tolerance is a millionth of the expected value, because the rows range from 1 to
        // 10000.
        EXPECT_NEAR(blow.actionAmount.toDouble(), c.amount, 1e-6 * c.amount);
        EXPECT_NEAR(blow.Calc().toDouble(), c.damage, 1e-6 * c.damage);
    }
}

// The test unit sets up a grade effect only while its switch is on; a scene without a combat test reads every
// switch as off, as for the battle's other switches.
TEST_F(CombatTestTest, TheTestUnitsGradeEffectsFollowTheirSwitches) {
    HeroGradeEffectModel row;
    // Clears the kept lines and takes a new unit, so each call reports only its own effects. The
    // three answers stand for effects 3, 4 and 5 in that order, which is why switching off 4 gives
    // true, false, true.
    auto initAll = [&] {
        lines.clear();
        DataTestUnit unit;
        unit.InitGradeEffect_03(row);
        unit.InitGradeEffect_04(row);
        unit.InitGradeEffect_05(row);
        return std::vector<bool>{logged("DataTestUnit::InitGradeEffect_3()"),
                                 logged("DataTestUnit::InitGradeEffect_4()"),
                                 logged("DataTestUnit::InitGradeEffect_5()")};
    };
    EXPECT_EQ(initAll(), (std::vector<bool>{false, false, false})) << "no combat test in the scene";
    auto& test = addTest();
    EXPECT_EQ(initAll(), (std::vector<bool>{true, true, true})) << "the switches start on";
    test.testHeroGradeEffect_4 = false;
    EXPECT_EQ(initAll(), (std::vector<bool>{true, false, true}));
}

TEST_F(CombatTestTest, TheInspectorPicksLivingUnitsAndCastsOnlyValidBuffs) {
    auto a = record("first", CombatUnitType::enemy_hero, 1, 10, 100);
    auto b = record("second", CombatUnitType::enemy_hero, 2, 10, 100);
    startBattle({a, b}, {record("foe", CombatUnitType::enemy_hero, 1, 1, 100)});
    auto obj = engine::GameObject::create("inspector");
    auto& system = obj->addComponent<CombatTestSystem>();
    system.InitCombatTestSystem();
    // Group 0 holds the first list given to startBattle, so index 0 is "first" and index 1 is
    // "second".
    system.SelectGroup(0);
    system.SetTargetUnit(1);
    EXPECT_EQ(system.m_targetUnit->info().m_unitName, "second");
    system.SetTargetUnit(2);
    EXPECT_EQ(system.m_targetUnit->info().m_unitName, "first") << "an index past the living units: the first";
    EXPECT_NE(system.m_unitStatData.find("HP : "), std::string::npos);
    EXPECT_NE(system.m_unitStatData.find("first Lv."), std::string::npos);

    // A duration of 0 is refused before anything reaches the unit: a line is logged and the buff
    // list stays empty.
    system.duration = 0;
    system.AddCustomBuff();
    EXPECT_TRUE(logged("Invalid Value. Checkthisout"));
    EXPECT_TRUE(system.m_targetUnit->stat->GetBuffInfoList().empty());
    system.duration = 3;
    // The value is a share of the stat: an attack of 10 raised by 0.5 becomes 10 * 1.5 = 15.
    system.effectValue = 0.5f;
    system.AddCustomBuff();
    EXPECT_EQ(system.m_targetUnit->stat->GetBuffInfoList().size(), 1u);
    EXPECT_NEAR(system.m_targetUnit->GetStat(StatType::Atk).toDouble(), 15, 1e-6);
    // No frame runs after the buff is added, so the unit's texts are refreshed by hand before the
    // buff text is read.
    system.UpdateUnitData();
    EXPECT_NE(system.m_unitBuffData, "");
    // This object is not testObject, so the case has to destroy it itself; the step in TearDown
    // completes that.
    obj->destroy();
}

}  // namespace
}  // namespace combat_test_test
}  // namespace battle_test
