/*
 * Runs whole fights frame by frame and checks the rules that join attacks, figures, buffs, auras
 * and the stage clock. Damage comes from events in a figure's animation, not from the start of a
 * swing, so many tests choose their run times to fall just before or just after such an event. A
 * test usually fills both sides, lets some frames pass, steps in with a buff or a changed value,
 * and reads health, animation or the recorded end of the battle. Random draws are scripted by the
 * fixture, which keeps the expected numbers exact.
 */
#include "BattleFixture.h"
#include "engine/animation/AnimationState.h"
#include "engine/json/Json.h"
#include "engine/scene/Time.h"
#include "features/battle/battle/field/CombatAura.h"
#include "features/battle/battle/heroes/HeroKits.h"
#include "features/battle/battle/stats/CombatActions.h"
#include "features/battle/battle/stats/HeldFullHealth.h"
#include "features/battle/data/CombatEffectData.h"

namespace battle_test {
namespace battle_flow_test {
namespace {

class BattleFlowTest : public BattleFixture {
protected:
    /// A hero against a monster that never hits back.
    void heroAgainstMonster(double monsterHp) {
        // The hero's attack is 100, so a monster with 1000 health takes ten blows, while one with
        // 1e12 outlasts the stage's limit of 10 s.
        startBattle({record("hero", CombatUnitType::enemy_hero, 1, 100, 1000)},
                    {record("slime", CombatUnitType::monster, 1, 1, monsterHp)}, GameMode::Arena,
                    StageType::NormalStage);
    }
};

TEST_F(BattleFlowTest, ABlowLandsOnlyOnTheFiguresEventAndOnce) {
    heroAgainstMonster(1000);
    run(1.0 / 60);
    EXPECT_EQ(player(0).unitView->Current(), "attack");
    EXPECT_NEAR(enemy(0).GetCurHp().toDouble(), 1000, 1e-6) << "starting the swing deals nothing";
    // Together with the first frame this makes 16 frames, about 0.27 s, still short of the event.
    run(0.25);
    EXPECT_NEAR(enemy(0).GetCurHp().toDouble(), 1000, 1e-6);
    run(0.1);  // the humanoid's "atk_eff" is 0.3 s into its attack
    EXPECT_NEAR(enemy(0).GetCurHp().toDouble(), 900, 1e-6);
    // This reaches 40 frames, about 0.67 s. The cooldown of 1 s has not passed, so a second loss
    // of health could only come from the same swing.
    run(0.3);
    EXPECT_NEAR(enemy(0).GetCurHp().toDouble(), 900, 1e-6) << "one event, one blow";
}

TEST_F(BattleFlowTest, CrowdControlCancelsThePendingBlow) {
    heroAgainstMonster(1000);
    // Six frames bring the swing to 0.1 s, well before its event at 0.3 s. The half second after
    // the stun then runs past that moment, and the blow must not come.
    run(0.1);
    player(0).ProcBuff(&enemy(0), *SkillDataSet::GetCombatBuffModel(3001));
    EXPECT_TRUE(player(0).IsCcState(BuffType::Stun));
    run(0.5);
    EXPECT_NEAR(enemy(0).GetCurHp().toDouble(), 1000, 1e-6);
    EXPECT_EQ(player(0).unitView->Current(), "stun");
}

// A control that lands switches its own state on the figure and leaves the ones still running: a petrified
// hero put to sleep stays stone until the petrification ends.
TEST_F(BattleFlowTest, ANewControlLeavesTheFiguresRunningStatesOn) {
    heroAgainstMonster(1000);
    // Makes a control row that the fixture's tables lack. The id is the type id with a 0 appended,
    // so type 311 gets the id 3110.
    auto row = [](const char* typeId, const char* type) {
        return foundation::Bean::makeBean<CombatBuffModel>(engine::Json::parse(
            std::string(R"({"type_id":)") + typeId + R"(,"id":)" + typeId + R"(0,"buff_category":"CC","buff_type":")" +
            type +
            R"(","check_turn":"StartAttack","effect_stat":"None","effect_value":0,"duration":3,"removable":1})"));
    };
    auto stone = row("311", "Petrification"), sleep = row("312", "Sleep");
    rnd->fixed = 0.99f;  // no resistance
    auto& hero = player(0);
    hero.ProcBuff(&enemy(0), *stone);
    ASSERT_EQ(hero.unitView->Current(), "petrification");
    hero.ProcBuff(&enemy(0), *sleep);
    ASSERT_TRUE(hero.IsCcState(BuffType::Sleep));
    EXPECT_EQ(hero.unitView->Current(), "petrification") << "the stone stays while it lasts";
    // With the petrification gone, the same sleep row now reaches the figure, which shows that the
    // running state had held it back and not the row itself.
    hero.DoRemoveBuff(BuffCategory::CC, -1);
    hero.ProcBuff(&enemy(0), *sleep);
    EXPECT_EQ(hero.unitView->Current(), "sleep");
}

TEST_F(BattleFlowTest, NoFigureNoAttack) {
    // Taken away before the sides are filled, so neither unit is given a figure. Without one there
    // is no swing and no event, and three seconds pass with an attack count of 0.
    UnitFigure::provider = nullptr;
    heroAgainstMonster(1000);
    run(3);
    EXPECT_EQ(player(0).GetAtkCount(), 0);
    EXPECT_NEAR(enemy(0).GetCurHp(true).toDouble(), 1000, 1e-6);
}

TEST_F(BattleFlowTest, AttackSpeedIsKnownBeforeTheFirstSwing) {
    heroAgainstMonster(1000);
    // Read without running a frame of the fight, so the ratio must already be worked out when the
    // battle begins. The record's attack speed of 200 stands for a factor of 1.
    EXPECT_FLOAT_EQ(player(0).GetCurAtkSpdRatio(), 1.0f);
}

TEST_F(BattleFlowTest, AMonsterThatOutlastsTheLimitTimesOutOnce) {
    heroAgainstMonster(1e12);
    // Asks for 1200 frames, but run() returns as soon as play stops, so the result measures the
    // limit: 10 s are 600 frames.
    int frames = run(20);
    EXPECT_NEAR(frames, 600, 2) << "the normal stage's 10 s";
    EXPECT_EQ(state().defeats, 1);
    EXPECT_EQ(state().clears, 0);
    CombatMain::StageClearProc(true);
    EXPECT_EQ(state().clears, 0) << "a second end is ignored";
}

TEST_F(BattleFlowTest, TheClockKeepsItsStepAfterDaysOfPlay) {
    heroAgainstMonster(1e12);
    // Six days are 518400 s. A float of that size can only move in steps of 1/32 s, which is
    // coarser than a frame of 1/60 s, so the clock has to be kept in double precision.
    root->m_gameTime = 6 * 24 * 3600.0;
    // Starts the stage again from the new time. The deadline set by startBattle() would already
    // lie days in the past.
    root->SetStagePlay(StageType::NormalStage);
    double before = root->m_gameTime;
    run(1.0 / 60);
    EXPECT_NEAR(root->m_gameTime - before, 1.0 / 60, 1e-9);
    run(20);
    EXPECT_EQ(state().defeats, 1) << "a battle still times out";
}

// A boss that levels up buys time, never more than one whole limit; a developer's test battle runs without a limit
// while the limit it would have keeps its value.
TEST_F(BattleFlowTest, AnExtendedDeadlineNeverExceedsOneWholeLimit) {
    heroAgainstMonster(1e12);
    root->SetStagePlay(StageType::BossStage);  // 30 s
    ASSERT_FLOAT_EQ(root->m_expireTime, 30);
    // Pairs of seconds added and seconds left, starting from 3 s: 5 gives 8, 40 would give 43 and
    // is cut to 30, and 0 or a negative value changes nothing.
    const std::pair<float, double> cases[] = {{5, 8}, {40, 30}, {0, 3}, {-2, 3}};
    for (auto [added, left] : cases) {
        SCOPED_TRACE(added);
        root->m_stageExpireAt = root->m_gameTime + 3;
        root->AddStageExpireTime(added);
        EXPECT_NEAR(root->GetRemainStageTime(), left, 1e-6);
    }
    // The flag matters while the stage is started, and it is cleared straight after so that it
    // cannot leak into other tests. The deadline set under it stays in force.
    CombatMain::combatTestMode = true;
    root->SetStagePlay(StageType::BossStage);
    CombatMain::combatTestMode = false;
    EXPECT_NEAR(root->GetRemainStageTime(), 9999999, 1e-3);
    EXPECT_FLOAT_EQ(root->m_expireTime, 30);
    // The cap also works downwards: 9999999 s and 5 more are cut to the 30 s of this stage.
    root->AddStageExpireTime(5);
    EXPECT_NEAR(root->GetRemainStageTime(), 30, 1e-6) << "the cap is one whole limit from now";
}

// The run dialog's pause stops the clock and keeps the speed the player had, fast mode too.
TEST_F(BattleFlowTest, APauseGivesBackTheSpeedItTook) {
    heroAgainstMonster(1e12);
    engine::Time::timeScale = 2;
    root->SetCombatPause(true);
    EXPECT_FLOAT_EQ(engine::Time::timeScale, 0);
    EXPECT_FALSE(CombatMain::isPlaying());
    root->SetCombatPause(false);
    EXPECT_FLOAT_EQ(engine::Time::timeScale, 2);
    EXPECT_TRUE(CombatMain::isPlaying());
    // The first resume has used up the stored speed, so this one cannot bring the 2 back.
    root->SetCombatPause(false);
    EXPECT_FLOAT_EQ(engine::Time::timeScale, 1) << "a resume without a pause takes the plain speed";
    engine::Time::timeScale = 1;
}

// The numbers decide the winner in advance: an enemy falls after five blows of 300, while a hero
// stands forty blows of 50.
TEST_F(BattleFlowTest, TwoSidesFightUntilOneIsWipedOut) {
    startBattle(
        {record("p1", CombatUnitType::enemy_hero, 1, 300, 2000),
         record("p2", CombatUnitType::enemy_hero, 2, 300, 2000)},
        {record("e1", CombatUnitType::enemy_hero, 1, 50, 1500), record("e2", CombatUnitType::enemy_hero, 2, 50, 1500)});
    root->m_stageExpireAt = 0;  // no limit: only a wipe ends it
    run(60);
    EXPECT_EQ(state().clears, 1);
    EXPECT_EQ(state().defeats, 0);
    EXPECT_FALSE(enemy(0).IsAlive());
    EXPECT_FALSE(enemy(1).IsAlive());
    EXPECT_TRUE(player(0).IsAlive() || player(1).IsAlive());
    EXPECT_GT(player(0).GetAtkCount() + player(1).GetAtkCount(), 0);
}

// The winning side's standing units take the pose, three promotions with the last one held; the fallen do not.
TEST_F(BattleFlowTest, TheWinnersStandingUnitsTakeTheirPoseAndTheFallenDoNot) {
    startBattle({record("p1", CombatUnitType::enemy_hero, 1, 300, 2000)},
                {record("e1", CombatUnitType::enemy_hero, 1, 50, 1500)});
    root->m_stageExpireAt = 0;
    run(60);
    ASSERT_TRUE(player(0).IsAlive());
    ASSERT_FALSE(enemy(0).IsAlive());
    // What the fallen unit shows is noted before the pose is asked for, since the check is that
    // the call leaves it alone, whichever animation that is.
    auto before = enemy(0).unitView->Current();
    root->m_enemyGroup.PlayWinningPose();
    root->m_playerGroup.PlayWinningPose();
    EXPECT_EQ(enemy(0).unitView->Current(), before);
    auto& track = *player(0).unitView->state;
    int promotions = 0;
    // Counts finished plays, and only from here on, so the first promotion must not have ended
    // before the listener is added.
    track.onComplete.add([&](engine::TrackEntry& e) { promotions += e.animationName() == "promote"; });
    EXPECT_EQ(player(0).unitView->Current(), "promote");
    // Moves the animation alone for ten seconds, without the battle. That leaves room for further
    // promotions, so a count of exactly 3 shows that the series ends.
    for (int i = 0; i < 600; ++i) track.update(1.0f / 60);
    EXPECT_EQ(promotions, 3);
    EXPECT_EQ(player(0).unitView->Current(), "promote") << "the last promotion is held";
}

// Two heroes of 500 health make a pool of 1000, which three blows of 400 empty. The loss is taken
// from the group, so a hero's own health still reads 500 after the defeat.
TEST_F(BattleFlowTest, InTheShipHeroesShareOneHealthPool) {
    auto boss = record("boss", CombatUnitType::boss, 1, 400, 1e12);
    startBattle({record("h1", CombatUnitType::hero, 1, 1, 500), record("h2", CombatUnitType::hero, 2, 1, 500)}, {boss},
                GameMode::StageBoss, StageType::BossStage);
    EXPECT_NEAR(root->m_playerGroup.GetGroupMaxHp().toDouble(), 1000, 1e-6);
    run(30);
    EXPECT_EQ(state().defeats, 1);
    EXPECT_NEAR(root->m_playerGroup.GetGroupCurHp().toDouble(), 0, 1e-6);
    EXPECT_NEAR(player(0).GetCurHp().toDouble(), 500, 1e-6) << "the heroes themselves are untouched";
}

TEST_F(BattleFlowTest, RebindingStartsTogglesAndRatiosFromZero) {
    auto hero = record("hero", CombatUnitType::enemy_hero, 1, 100, 1000);
    heroAgainstMonster(1000);
    auto toggle = CombatEffectData::MakeCombatEffectData("ToggleEffect|AddDmg_CurHpRatio:true Value:0.1");
    for (int stage = 0; stage < 3; ++stage) {
        // Binding the unit again must clear what the toggle added before. If it did not, three
        // rounds of 0.1 would add up to 0.3.
        player(0).SetUnitInfo(&root->m_playerGroup, hero);
        player(0).ApplyCombatEffect(player(0), *toggle[0]);
    }
    EXPECT_FLOAT_EQ(player(0).dmgCurHpRatio, 0.1f);
}

// A side's effect hands its own entry to the unit: the multiplier the unit keeps is the row's, not a copy read again
// from its text, while a triggered buff still gets a copy of its own that counts its firings apart.
TEST_F(BattleFlowTest, ASidesEffectGivesTheUnitItsOwnEntry) {
    heroAgainstMonster(1000);
    auto& u = player(0);
    // The comma separates two descriptions, so the list holds the amplifier at index 0 and the
    // triggered buff at index 1.
    auto list = CombatEffectData::MakeCombatEffectData(
        "AtkAmp|CheckTrigger:AttackHit Value:2,BDC|Id:4001 CheckTrigger:AttackStart TargetKey:CasterSelf MaxCount:1");
    for (auto& d : list) d->ApplyCombatEffect(root->m_playerGroup, u);
    auto& amp = static_cast<CombatEffectAtkAmp&>(*list[0]);
    // Changed only after the effect was handed over. A unit with a copy of its own would still
    // answer 2 below, so the 3 proves that it reads this very entry.
    amp.atkAmplifier = BBNumber(3);
    CombatAttackInfo blow(u, enemy(0), SkillEffectType::Attack, BBNumber(1), false);
    EXPECT_NEAR(u.CalcAdditionalAttackRatio(blow, u, enemy(0)).toDouble(), 3, 1e-9);
    auto& reactions = u.triggerActionDict[CheckTrigger::AttackStart];
    ASSERT_EQ(reactions.size(), 1u);
    // The limit of one firing is counted in the entry itself. Shared between units, the first to
    // fire would use it up for the others.
    EXPECT_NE(reactions[0].data.get(), list[1].get());
}

TEST_F(BattleFlowTest, APeriodicEffectCountsItsLimitPerBattle) {
    auto row = SkillDataSet::GetCombatGroupEffectModel(1);  // buff 4001 on each ally, at most once
    for (int battle = 0; battle < 2; ++battle) {
        heroAgainstMonster(1e12);
        // The effect is reserved after startBattle() has already begun the fight, so CombatBegin()
        // is called again to take it up. Its interval is 1 s, and the 3 s that follow leave room
        // for it to fire.
        root->m_playerGroup.ReserveCycleEffect({row});
        root->CombatBegin();
        run(3);
        EXPECT_TRUE(player(0).stat->typeIdDict.contains(401)) << "battle " << battle;
    }
    auto* bdc = dynamic_cast<CombatEffectBdc*>(row->effectDataList[0].get());
    // The row lives in the table across both battles. With a limit of 1, counting on the row
    // itself would leave the second battle without the buff.
    EXPECT_EQ(bdc->curCallCount, 0) << "the table row's own description is never spent";
}

// Taking the buff triggers a reaction that gives the same buff again, which would recurse without
// end. The bound of 100 is only a ceiling for the test: it requires that the chain repeats and
// then stops, not at which depth.
TEST_F(BattleFlowTest, AReactionThatFeedsItselfIsCutShort) {
    heroAgainstMonster(1000);
    auto& u = player(0);
    auto buff = SkillDataSet::GetCombatBuffModel(4001);
    int calls = 0;
    u.RegisterTriggerAction(CheckTrigger::TakeBuff, CombatTriggerAction(
                                                        [&](const std::shared_ptr<CombatEffectData>&) {
                                                            ++calls;
                                                            u.ProcBuff(&u, *buff);
                                                        },
                                                        nullptr));
    u.ProcBuff(&u, *buff);
    EXPECT_GT(calls, 1);
    EXPECT_LT(calls, 100);
}

TEST_F(BattleFlowTest, AnAuraThatReadsItsOwnStatCountsAsNothingInside) {
    heroAgainstMonster(1000);
    auto& u = player(0);
    auto e =
        CombatEffectData::MakeCombatEffectData("Aura|StatType:Def Value:0.5 CondType:DefUnder_1 TargetKey:CasterSelf");
    u.ApplyCombatEffect(u, *e[0]);
    // Base defence 0: below 1, so the aura holds; inside its own test it counts as nothing.
    EXPECT_NEAR(u.GetStat(StatType::Def).toDouble(), 0, 1e-6);
    // The aura's condition asks for the defence that the aura itself raises. Left out of its own
    // test, it sees 0.5, which is below 1, and so it holds: 0.5 * 1.5 = 0.75.
    u.stat->statDict[StatType::Def] = 0.5;
    EXPECT_NEAR(u.GetStat(StatType::Def).toDouble(), 0.75, 1e-9);
}

// The plain-key and text forms of an aura read the same keys as a description but neither "Prob" nor "BuffHeroId";
// the text form takes member names only, written out in full.
TEST_F(BattleFlowTest, AnAuraFromKeysOrTextReadsItsKeysButNotItsChanceOrHero) {
    heroAgainstMonster(1000);
    auto& u = player(0);
    // Passed as a std::string to pick the text form; the map further down picks the form with
    // plain keys.
    CombatAura text(u, std::string("StatType:Def Value:0.5 MaxStack:3 CondType:NoCond Prob:0.1 BuffHeroId:7"));
    EXPECT_EQ(text.statType, StatType::Def);
    EXPECT_NEAR(text.statAmount.toDouble(), 0.5, 1e-6);
    EXPECT_EQ(text.maxStack, 3);
    EXPECT_EQ(text.curStack, 0) << "a held aura of three stacks starts empty";
    EXPECT_FLOAT_EQ(text.prob, 1);
    EXPECT_EQ(text.buffHeroId, 0);
    // The text names no target, and the aura falls back to the unit it was made for.
    ASSERT_EQ(text.targetList.size(), 1u);
    EXPECT_EQ(text.targetList[0].tryGet(), &u);

    CombatAura numbered(u, std::string("StatType:3 Value:0.5"));
    EXPECT_EQ(numbered.statType, StatType::None) << "a number is no member name in the text form";

    CombatAura keys(u, std::map<std::string, std::string>{
                           {"StatType", "Def"}, {"Value", "0.25"}, {"StackType", "AllyCount"}, {"Prob", "0.1"}});
    EXPECT_EQ(keys.statType, StatType::Def);
    EXPECT_EQ(keys.stackType, CombatAura::StackType::AllyCount);
    // AllyCount counts the other units on the side, and this hero fights alone.
    EXPECT_EQ(keys.curStack, 0) << "no other unit on the side";
    EXPECT_FLOAT_EQ(keys.prob, 1);
}

TEST_F(BattleFlowTest, AHeldFullHealthIsTheSummedOneAndFollowsAChangeToTheUnit) {
    heroAgainstMonster(1000);
    auto& u = player(0);
    // Full health that grows with the health lost: the aura's answer asks the unit's health ratio, and so its full
    // health, while it answers.
    auto e = CombatEffectData::MakeCombatEffectData(
        "Aura|StatType:MaxHp Value:0.01 StackType:LostHpRatio_2 TargetKey:CasterSelf");
    u.ApplyCombatEffect(u, *e[0]);
    // The loss of 400 from 1000 is 40 %. One stack for each 2 % makes 20 stacks of 0.01, which
    // raises the full health by a fifth to 1200.
    u.stat->TakeDmgAndCheckDie(BBNumber(400));
    BBNumber before = u.GetStat(StatType::MaxHp);
    ASSERT_NEAR(before.toDouble(), 1200, 1e-3) << "40 % lost: 20 stacks of 1 %";
    BBNumber heldAfterHit;
    {
        // The hold lasts until the closing brace. Within it, repeated questions must give the same
        // answer as the full sum, but a change to the unit has to be noticed.
        HeldFullHealth hold;
        EXPECT_EQ(u.GetStat(StatType::MaxHp), before);
        EXPECT_EQ(u.GetStat(StatType::MaxHp), before) << "asked again within the hold";
        u.stat->TakeDmgAndCheckDie(BBNumber(300));
        heldAfterHit = u.GetStat(StatType::MaxHp);
    }
    // Asked after the hold has ended, so this answer is summed afresh and shows that the held one
    // was not stale.
    EXPECT_EQ(heldAfterHit, u.GetStat(StatType::MaxHp)) << "a blow within the hold is seen";
    EXPECT_GT(heldAfterHit, before);
}

TEST_F(BattleFlowTest, TheRootForgetsItselfWhenDestroyed) {
    heroAgainstMonster(1000);
    run(0.5);
    // Destroyed in the middle of a fight. The static questions below must then answer without a
    // root, and the reset in TearDown finds an empty pointer and does nothing.
    root.reset();
    EXPECT_EQ(CombatMain::instance(), nullptr);
    EXPECT_FALSE(CombatMain::isInit());
    EXPECT_FALSE(CombatMain::isPlaying());
    EXPECT_EQ(CombatMain::gameMode(), GameMode::Stage);
}

TEST_F(BattleFlowTest, ARepeatedSkillRunsOnTheFigureAndAStunCutsItShort) {
    auto puppeteer = record("puppeteer", CombatUnitType::enemy_hero, 1, 100, 1000);
    puppeteer->m_combatSkillModel = SkillDataSet::GetSkillModel(10, CombatSkillType::Normal);
    // A skill chance of 1 makes the swing a skill. The target has an attack of 0 and a health of
    // 1e9, so neither side falls while the hits are counted.
    puppeteer->m_baseStat[StatType::SkillProb] = 1;
    auto target = record("dummy", CombatUnitType::enemy_hero, 1, 0, 1e9);
    target->m_baseStat[StatType::ResistCC] = 0;
    ASSERT_TRUE(HeroKits::HasKit("puppeteer"));
    startBattle({puppeteer}, {target});
    int hits = 0;
    // Only damage shown as a skill's is counted, so ordinary blows do not blur the number of runs.
    enemy(0).onDamageText.add(
        [&](CombatUnit&, const std::string&, DmgTxtType t, bool) { hits += t == DmgTxtType::Skill; });
    // At 0.6 s the first run has landed; the others follow near 0.65 s and 0.75 s, within the next
    // 0.3 s.
    run(0.6);  // the skill event at 0.55 s, then two more runs 0.1 s apart
    run(0.3);
    EXPECT_EQ(hits, 3);
    // The next series: the first run lands, then a stun stops the figure.
    hits = 0;
    while (hits == 0 && root->m_playState) run(1.0 / 60);
    // The loop above stops on the frame of the first hit, so the stun comes before the second run,
    // which is 0.1 s away. The half second after it would have covered both remaining runs.
    player(0).ProcBuff(&enemy(0), *SkillDataSet::GetCombatBuffModel(3001));
    run(0.5);
    EXPECT_EQ(hits, 1);
}

}  // namespace
}  // namespace battle_flow_test
}  // namespace battle_test
