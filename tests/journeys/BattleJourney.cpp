#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <functional>

#include "engine/animation/AnimationState.h"
#include "engine/animation/Animator.h"
#include "engine/animation/SkeletonAnimation.h"
#include "engine/animation/Tween.h"
#include "engine/camera/CameraRig.h"
#include "engine/effects/WorldText.h"
#include "engine/render/Graphic.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Time.h"
#include "engine/scene/World.h"
#include "engine/text/Label.h"
#include "features/battle/battle/engine/CombatMain.h"
#include "features/battle/battle/units/CombatUnit.h"
#include "features/battle/battle/units/LevelingBossUnit.h"
#include "features/battle/screens/BattlePopups.h"
#include "features/battle/screens/UIBattleInfo.h"
#include "features/battle/screens/UIBattleInfoEnemy.h"
#include "features/battle/screens/UIBossMain.h"
#include "features/battle/screens/UIBossMain_Wasteland.h"
#include "features/battle/view/CombatBackground.h"
#include "features/battle/view/CombatCameraManager.h"
#include "features/battle/view/CombatField.h"
#include "features/battle/view/CombatTextObjects.h"
#include "features/battle/view/CombatUI.h"
#include "features/battle/view/CombatUnitView.h"
#include "features/battle/view/DrawnUnitFigure.h"
#include "features/battle/view/FigureProvider.h"
#include "features/player/data/ContentsDataSet.h"
#include "features/player/data/PlayerDataSet.h"
#include "features/stage/battle/CombatStageBossState.h"
#include "features/stage/data/PlayerStageInfo.h"
#include "foundation/core/CSave.h"
#include "foundation/session/LoadingManager.h"
#include "foundation/ui/UIManager.h"
#include "support/Driver.h"
#include "support/Journey.h"
#include "support/ScreenWays.h"
#include "support/TempFolder.h"

namespace battle_journey {

using namespace features;
using namespace testing_support;

// The main stage as a player watches it: a sky that moves, drawn figures that swing, blows that rise as numbers
// over the foes, and stages that fall one after another; after a restart the ship flies on from where it was.
TEST(BattleJourney, TheStagePlaysDrawnUnderAMovingSkyAndFliesOnAfterARestart) {
    TempFolder dir("battle-journey");
    testing_support::DriverOptions options;
    options.account = "new";
    options.dataDir = dir.string();
    int reached = 0;
    {
        Driver game(options);
        std::string why;
        ASSERT_TRUE(game.start(&why)) << why;
        auto* root = CombatMain::instance();
        ASSERT_NE(root, nullptr);
        // The sky: its clouds pass under the ship.
        auto* clouds = engine::World::findObject("cloud_bank");
        ASSERT_NE(clouds, nullptr);
        auto* scroll = clouds->getComponent<engine::TextureScroll>();
        float before = scroll->offset.x;
        // Every fighter is drawn, and the drawing is what swings.
        game.wait(0.5);
        ASSERT_FALSE(root->m_playerGroup.m_unitList.empty());
        for (auto& u : root->m_playerGroup.m_unitList)
            EXPECT_NE(dynamic_cast<DrawnUnitFigure*>(u->unitView.get()), nullptr) << u->info().m_unitName;
        int numbers = 0;
        for (int i = 0; i < 60; ++i) {
            game.wait(0.1);
            numbers = std::max(numbers, CombatTextBase::pool().activeCount());
        }
        EXPECT_GT(numbers, 0) << "blows rise as numbers";
        EXPECT_NE(scroll->offset.x, before) << "the clouds pass";
        game.wait(20);
        reached = PlayerDataSet::getPlayerStageInfo()->GetStage();
        EXPECT_GT(reached, 1) << "the first foes fall";
        game.shot((dir / "stage.png").string());
        for (auto& e : game.unexpectedErrors()) ADD_FAILURE() << "error logged: " << e;
    }
    {
        Driver game(options);
        std::string why;
        ASSERT_TRUE(game.start(&why)) << why;
        game.wait(1);
        EXPECT_GE(PlayerDataSet::getPlayerStageInfo()->GetStage(), reached) << "the ship flies on from where it was";
        for (auto& e : game.unexpectedErrors()) ADD_FAILURE() << "error logged: " << e;
    }
}

namespace {}  // namespace

// A boss fight as a player watches it: the view blends to the boss, the boss bar fills and then follows the blows
// with its trailing bar behind, the crew's slots count their damage a second and numbers rise over the boss; the run
// question freezes everything and "no" lets it go on.
// The boss fight's set-up makes its boss and the boss's group effects, waits one frame, and only then turns the
// view to the boss and opens its bars.
TEST(BattleJourney, TheBossFightTurnsTheViewOneFrameAfterItsBossIsMade) {
    testing_support::DriverOptions options;
    Driver game(options);
    std::string why;
    ASSERT_TRUE(game.start(&why)) << why;
    ASSERT_TRUE(waitUntil(game, [] { return PlayerDataSet::getPlayerStageInfo()->GetStage() >= 11; }, 120));
    auto* root = CombatMain::instance();
    ASSERT_NE(root, nullptr);
    auto* cameras = root->stageCameraManager.tryGet();
    ASSERT_NE(cameras, nullptr);
    ASSERT_TRUE(game.tap("_bossBtn").ok);
    ASSERT_TRUE(game.until("StageMainBoss").ok);
    game.wait(1);
    for (int i = 0; i < 5 && game.find("_nextBtn"); ++i) game.tap("_nextBtn"), game.wait(0.5);
    ASSERT_TRUE(game.tap("_battleBtn").ok);
    auto bossMade = [&] {
        auto& foes = root->m_enemyGroup.m_unitList;
        return CombatMain::IsBossMode() && !foes.empty() && foes.front()->info().m_unitType == CombatUnitType::boss;
    };
    for (int frames = 0; frames < 600 && !bossMade(); ++frames) {
        game.frames(1);
        if (game.find("_yesBtn")) game.tap("_yesBtn");
    }
    ASSERT_TRUE(bossMade()) << "the boss fight began within ten seconds";
    EXPECT_NE(cameras->m_curCamMode, CamMode::Boss) << "the frame the boss is made still shows the stage's view";
    game.frames(1);
    EXPECT_EQ(cameras->m_curCamMode, CamMode::Boss) << "the view turns in the next frame";
    for (auto& e : game.unexpectedErrors()) ADD_FAILURE() << "error logged: " << e;
}

TEST(BattleJourney, ABossFightBlendsToTheBossCountsItsBarAndFreezesOnTheRunQuestion) {
    testing_support::DriverOptions options;
    Driver game(options);
    std::string why;
    ASSERT_TRUE(game.start(&why)) << why;
    // The first boss waits at the end of the tenth stage.
    ASSERT_TRUE(waitUntil(game, [] { return PlayerDataSet::getPlayerStageInfo()->GetStage() >= 11; }, 120));
    auto* root = CombatMain::instance();
    ASSERT_NE(root, nullptr);
    auto* cameras = root->stageCameraManager.tryGet();
    ASSERT_NE(cameras, nullptr) << "the battle has its camera rig";
    EXPECT_NE(cameras->m_curCamMode, CamMode::Boss);
    ASSERT_TRUE(game.tap("_bossBtn").ok);
    ASSERT_TRUE(game.until("StageMainBoss").ok);
    game.wait(1);
    for (int i = 0; i < 5 && game.find("_nextBtn"); ++i) game.tap("_nextBtn"), game.wait(0.5);
    // A double speed stored on the device from before: the boss's heads-up has no speed control and switches it off
    // as it opens, so the fight plays at normal speed and the device keeps the switched-off choice.
    foundation::CSave::SetBool(CombatStageBossState::FAST_MODE_KEY, true);
    auto battle = game.tap("_battleBtn");
    ASSERT_TRUE(battle.ok) << battle.output;
    game.wait(0.3);
    if (game.find("_yesBtn")) ASSERT_TRUE(game.tap("_yesBtn").ok);
    ASSERT_TRUE(game.until("BossMain", 10).ok);
    auto* bar = UIManager::get<UIBossMain>(UI::Type::BossMain);
    ASSERT_NE(bar, nullptr);
    // The view blends to the boss: the brain is between two shots for a while, then on the boss's.
    EXPECT_TRUE(waitUntil(game, [&] { return cameras->m_curCamMode == CamMode::Boss; }, 5));
    auto* brain = cameras->stageCam();
    ASSERT_NE(brain, nullptr);
    bool blended = false;
    float lowest = 2, highest = -1;
    for (int i = 0; i < 120; ++i) {
        game.frames(1);
        blended = blended || brain->isBlending();
        float v = bar->m_hpSlider->mainValue();
        lowest = std::min(lowest, v), highest = std::max(highest, v);
        if (CombatMain::isPlaying()) break;
    }
    EXPECT_TRUE(blended) << "the view blends, it does not cut";
    EXPECT_LT(lowest, highest) << "the boss bar fills as the fight opens";
    ASSERT_TRUE(waitUntil(game, [] { return CombatMain::isPlaying(); }, 10));
    EXPECT_EQ(engine::Time::timeScale, 1.f) << "the boss fight plays at normal speed";
    EXPECT_FALSE(foundation::CSave::GetBool(CombatStageBossState::FAST_MODE_KEY, true));
    int numbers = 0;
    bool trailed = false;
    for (int i = 0; i < 120 && CombatMain::isPlaying(); ++i) {
        game.frames(1);
        numbers = std::max(numbers, CombatTextBase::pool().activeCount());
        trailed = trailed || bar->m_hpSlider->subValue() > bar->m_hpSlider->mainValue() + 1e-4f;
    }
    EXPECT_GT(numbers, 0) << "blows rise as numbers";
    EXPECT_TRUE(trailed) << "the trailing bar slides after the main bar";
    auto* hud = UIManager::get<UIBattleInfo>(UI::Type::BattleInfo);
    ASSERT_NE(hud, nullptr);
    EXPECT_EQ(hud->curInfoMode, SlotBattleInfo::InfoMode::bossDps) << "the slots count damage a second";
    if (const char* out = std::getenv("CORVANE_SHOTS")) game.shot(std::string(out) + "/boss-fight.png");
    if (!CombatMain::isPlaying()) GTEST_SKIP() << "the boss fell before the run question could be asked";
    // The run question freezes the fight; "no" lets it go on.
    ASSERT_TRUE(game.tap("_runBtn").ok);
    game.frames(15);
    ASSERT_TRUE(game.find("_noBtn") != nullptr) << game.tree();
    double frozenAt = CombatMain::gameTime();
    game.wait(1);
    EXPECT_EQ(CombatMain::gameTime(), frozenAt) << "all freezes under the question";
    EXPECT_EQ(engine::Time::timeScale, 0.f);
    ASSERT_TRUE(game.tap("_noBtn").ok);
    game.wait(0.5);
    EXPECT_GT(CombatMain::gameTime(), frozenAt) << "no resumes";
    for (auto& e : game.unexpectedErrors()) ADD_FAILURE() << "error logged: " << e;
}

// A boss start answered past its overlay, with the player gone on meanwhile (the boss list closed, a tab tapped),
// starts no fight: the stage plays on, and the boss is fought from its button again, whose end the servers take.
TEST(BattleJourney, ABossStartAnsweredLateStartsNoFightAndTheBossWaitsForItsButton) {
    testing_support::DriverOptions options;
    Driver game(options);
    std::string why;
    ASSERT_TRUE(game.start(&why)) << why;
    ASSERT_TRUE(waitUntil(game, [] { return PlayerDataSet::getPlayerStageInfo()->GetStage() >= 11; }, 120));
    auto startBoss = [&] {
        ASSERT_TRUE(game.tap("_bossBtn").ok);
        ASSERT_TRUE(game.until("StageMainBoss").ok);
        game.wait(1);
        for (int i = 0; i < 5 && game.find("_nextBtn"); ++i) game.tap("_nextBtn"), game.wait(0.5);
        auto battle = game.tap("_battleBtn");
        ASSERT_TRUE(battle.ok) << battle.output;
        game.wait(0.3);
        if (game.find("_yesBtn")) ASSERT_TRUE(game.tap("_yesBtn").ok);
    };
    game.delay("stage/boss_start", 20);
    ASSERT_NO_FATAL_FAILURE(startBoss());
    // The overlay gives up on the reply; the player closes the boss list and goes on before the reply comes.
    game.wait(17);
    ASSERT_FALSE(foundation::LoadingManager::GetNowLoading(foundation::LoadingType::Server));
    game.back();
    game.wait(0.5);
    EXPECT_FALSE(UIManager::isActive(UI::Type::StageMainBoss));
    tapPast(game, "_tarrantBtn");
    game.wait(6);
    EXPECT_EQ(game.sent("game/stage/boss_start").count, 1);
    EXPECT_TRUE(CombatMain::IsStageMode()) << "no fight starts";
    EXPECT_FALSE(UIManager::isActive(UI::Type::BossMain));
    EXPECT_FALSE(foundation::LoadingManager::GetNowLoading()) << "no cover is left up";
    // From its button again the fight starts, and its end (the player runs) is the servers' open battle.
    tapPast(game, "_homeBtn");
    game.wait(1);
    ASSERT_NO_FATAL_FAILURE(startBoss());
    ASSERT_TRUE(game.until("BossMain", 10).ok);
    ASSERT_TRUE(waitUntil(game, [] { return CombatMain::isPlaying(); }, 10));
    ASSERT_TRUE(game.tap("_runBtn").ok);
    game.frames(15);
    ASSERT_TRUE(game.tap("_yesBtn").ok);
    EXPECT_TRUE(waitUntil(game, [&] { return game.sent("game/stage/boss_end").lastStatus >= 0; }, 10));
    EXPECT_EQ(game.sent("game/stage/boss_end").lastStatus, 200) << "the servers take the fight's end";
    EXPECT_TRUE(waitUntil(game, [] { return CombatMain::IsStageMode(); }, 20));
    for (auto& e : game.unexpectedErrors()) ADD_FAILURE() << "error logged: " << e;
}

// A hero's skill explained: the hero page's skill button opens the skill's card with its name and text.
TEST(BattleJourney, TheHeroPageSkillButtonOpensTheSkillCard) {
    Driver game(veteranOnStage());
    std::string why;
    ASSERT_TRUE(game.start(&why)) << why;
    ASSERT_TRUE(game.open("HeroListPage").ok);
    game.wait(0.5);
    auto tapped = game.tap("Page-HeroList/_thisBtn", 0);
    ASSERT_TRUE(tapped.ok) << tapped.output;
    ASSERT_TRUE(game.until("HeroInfo").ok);
    game.wait(0.5);
    for (int i = 0; i < 20 && game.find("_nextBtn"); ++i) game.tap("_nextBtn"), game.wait(0.3);
    auto skill = game.tap("_skillBtn");
    ASSERT_TRUE(skill.ok) << skill.output;
    ASSERT_TRUE(game.until("ToastInfoSkill", 5).ok);
    auto* card = UIManager::get<PopupToastInfoSkill>(UI::Type::ToastInfoSkill);
    ASSERT_NE(card, nullptr);
    EXPECT_FALSE(card->_nameText->plainText().empty()) << "the card names the skill";
    if (const char* out = std::getenv("CORVANE_SHOTS")) game.shot(std::string(out) + "/skill-card.png");
    ASSERT_TRUE(game.back().ok);
    game.wait(0.5);
    EXPECT_FALSE(UIManager::isActive(UI::Type::ToastInfoSkill));
    for (auto& e : game.unexpectedErrors()) ADD_FAILURE() << "error logged: " << e;
}

// The familiar's health aura reaches the crew before the ship takes its shared health: a stage starts with the ship
// full and its health the crew's health with the aura.
TEST(BattleJourney, TheShipStartsFullWithTheFamiliarsHealthAura) {
    Driver game(veteranOnStage());
    std::string why;
    ASSERT_TRUE(game.start(&why)) << why;
    auto* root = CombatMain::instance();
    ASSERT_NE(root, nullptr);
    root->StartStage(CombatMain::m_curStageIdx(), true);
    for (int i = 0; i < 600 && (CombatMain::isStageChangeProc() || !CombatMain::isPlaying()); ++i) game.frames(1);
    ASSERT_TRUE(CombatMain::isPlaying());
    ASSERT_NE(root->m_familiar, nullptr) << "the veteran's party flies with its familiar";
    auto& group = root->m_playerGroup;
    ASSERT_FALSE(group.m_unitList.empty());
    ASSERT_GT(group.GetGroupAuraStat(*group.m_unitList.front(), foundation::StatType::MaxHp, 2), BBNumber::Zero)
        << "the familiar raises the crew's health";
    BBNumber crewHealth = BBNumber::Zero;
    for (auto& unit : group.m_unitList) crewHealth += unit->GetStat(foundation::StatType::MaxHp);
    EXPECT_NEAR(group.GetGroupMaxHp().toDouble() / crewHealth.toDouble(), 1.0, 1e-9);
    EXPECT_NEAR(group.GetGroupCurHp().toDouble() / group.GetGroupMaxHp().toDouble(), 1.0, 1e-3);
    for (auto& e : game.unexpectedErrors()) ADD_FAILURE() << "error logged: " << e;
}

// A stage change behind an open page: its fade hides the battle while the field is rebuilt, not the page over it,
// so a hero card tapped meanwhile still opens its hero.
TEST(BattleJourney, AStageChangeBehindAPageLeavesThePageItsTaps) {
    Driver game(veteranOnStage());
    std::string why;
    ASSERT_TRUE(game.start(&why)) << why;
    ASSERT_TRUE(game.open("HeroListPage").ok);
    game.wait(0.5);
    auto* root = CombatMain::instance();
    ASSERT_NE(root, nullptr);
    // Going back a stage changes it under the fade.
    root->StartStage(CombatMain::m_curStageIdx() - 1, false);
    game.frames(2);
    ASSERT_TRUE(foundation::LoadingManager::GetNowLoading(foundation::LoadingType::Stage));
    auto tapped = game.tap("Page-HeroList/_thisBtn", 0);
    ASSERT_TRUE(tapped.ok) << tapped.output;
    EXPECT_TRUE(foundation::LoadingManager::GetNowLoading(foundation::LoadingType::Stage))
        << "the tap came while the stage was still changing";
    ASSERT_TRUE(game.until("HeroInfo", 3).ok) << "the page kept its tap";
    for (auto& e : game.unexpectedErrors()) ADD_FAILURE() << "error logged: " << e;
}

// A boss too strong for the crew: the ship rocks under its blows, the crew is shocked, the ship goes down in its
// explosions and the endless stages come back, the boss still waiting.
TEST(BattleJourney, AStrongBossSinksTheShipAndTheStagesReturn) {
    testing_support::DriverOptions options;
    Driver game(options);
    std::string why;
    ASSERT_TRUE(game.start(&why)) << why;
    auto stage = [] { return PlayerDataSet::getPlayerStageInfo()->GetStage(); };
    auto fightBoss = [&] {
        ASSERT_TRUE(game.tap("_bossBtn").ok);
        ASSERT_TRUE(game.until("StageMainBoss").ok);
        game.wait(1);
        for (int i = 0; i < 5 && game.find("_nextBtn"); ++i) game.tap("_nextBtn"), game.wait(0.5);
        ASSERT_TRUE(game.tap("_battleBtn").ok);
        game.wait(0.3);
        if (game.find("_yesBtn")) ASSERT_TRUE(game.tap("_yesBtn").ok);
        ASSERT_TRUE(game.until("BossMain", 10).ok);
    };
    // The first boss is a lesson the crew wins; its story is read through.
    ASSERT_TRUE(waitUntil(game, [&] { return stage() >= 11; }, 120));
    fightBoss();
    ASSERT_TRUE(game.until("ReturnLevelUp", 60).ok);
    game.back();
    game.wait(3);
    for (double t = 0; t < 120 && ContentsDataSet::isCutscenePlaying(); t += 0.2) {
        if (game.find("_choiceBtn"))
            game.tap("_choiceBtn");
        else if (game.find("_coverBtn"))
            game.tap("_coverBtn");
        game.wait(0.2);
    }
    game.closeDayPopups();
    // The second boss outmatches a crew this young.
    ASSERT_TRUE(waitUntil(game, [&] { return stage() >= 21 && CombatMain::IsStageMode(); }, 240)) << stage();
    game.requests();
    fightBoss();
    auto* root = CombatMain::instance();
    auto* ship =
        root->m_combatField ? dynamic_cast<CombatShipObject*>(root->m_combatField->combatFieldObj.tryGet()) : nullptr;
    ASSERT_NE(ship, nullptr) << "the boss is fought on the ship";
    bool sank = false, shocked = false, rocked = false;
    for (int i = 0; i < 120 * 30 && CombatMain::IsBossMode(); ++i) {
        game.frames(1);
        if (ship->shipAnimator && ship->shipAnimator->currentState(0).isName("dead")) sank = true;
        if (ship->shipAnimator && ship->shipAnimator->currentState(0).isName("hit")) rocked = true;
        for (auto& u : root->m_playerGroup.m_unitList)
            if (auto* view = FigureProvider::ViewOf(u->unitView.get()); view && view->skeleton())
                if (auto* e = view->skeleton()->state().current(0); e && e->animationName() == "shock") shocked = true;
    }
    EXPECT_TRUE(shocked) << "the crew is shocked as the ship goes down";
    EXPECT_TRUE(sank) << "the ship plays its going down";
    EXPECT_TRUE(rocked) << "the ship rocks under the boss's blows";
    ASSERT_TRUE(waitUntil(game, [] { return CombatMain::IsStageMode() && CombatMain::isPlaying(); }, 30));
    auto log = game.requests();
    EXPECT_NE(log.find("stage/boss_end battle_id=2 is_win=False"), std::string::npos) << log;
    EXPECT_EQ(PlayerDataSet::getPlayer()->last_boss_id, 1) << "the boss still waits";
    for (auto& e : game.unexpectedErrors()) ADD_FAILURE() << "error logged: " << e;
}

namespace {

int stageNow() {
    auto info = PlayerDataSet::getPlayerStageInfo();
    return info ? info->GetStage() : 0;
}

/// Waits until the battle plays; false after `limit` seconds.
bool untilPlaying(Driver& game, double limit) {
    for (double t = 0; t < limit && !CombatMain::isPlaying(); t += 0.1) game.wait(0.1);
    return CombatMain::isPlaying();
}

}  // namespace

// A player back after a while finds the ship far out, where the foes outlast the crew: a normal stage gives up
// after its ten seconds and the ship steps five stages back. The world map opens over the stages and closes again
// while they go on behind it.
TEST(BattleJourney, AFoeTooStrongTimesOutAfterTenSecondsAndTheStagesGoOnBehindTheMap) {
    testing_support::DriverOptions options;
    options.account = "returning";
    Driver game(options);
    std::string why;
    ASSERT_TRUE(game.start(&why)) << why;
    ASSERT_TRUE(untilPlaying(game, 10));
    auto* root = CombatMain::instance();
    ASSERT_NE(root, nullptr);
    int from = stageNow();
    ASSERT_GT(from, 10);
    ASSERT_EQ(root->m_curStageType, StageType::NormalStage);
    EXPECT_FLOAT_EQ(root->m_expireTime, 10.f);
    double started = root->m_stageExpireAt - root->m_expireTime;
    double ended = 0;
    for (double t = 0; t < 15 && !ended; t += 0.1) {
        game.wait(0.1);
        if (!CombatMain::isPlaying()) ended = root->m_gameTime;
    }
    ASSERT_GT(ended, 0) << "the stage never ended";
    EXPECT_NEAR(ended - started, 10.0, 0.2) << "the stage gives up after its limit";
    game.wait(3);
    EXPECT_EQ(stageNow(), from - 5) << "a lost stage sends the ship five back";
    EXPECT_FALSE(root->m_enemyGroup.m_unitList.empty());

    // The world map covers the stages, which go on behind it.
    int stages = root->stageIdentifier();
    game.closeDayPopups();
    UIManager::HideAllPopup();
    game.wait(0.5);
    ASSERT_TRUE(game.tap("_worldmapBtn").ok);
    ASSERT_TRUE(game.until("Worldmap").ok);
    game.wait(15);
    for (int i = 0; i < 6 && !UIManager::isActive(UI::Type::StageMain); ++i) {
        game.back();
        game.wait(1);
    }
    EXPECT_TRUE(UIManager::isActive(UI::Type::StageMain));
    EXPECT_TRUE(CombatMain::IsStageMode());
    EXPECT_NE(root->stageIdentifier(), stages) << "another stage was fought meanwhile";
    for (auto& e : game.unexpectedErrors()) ADD_FAILURE() << "error logged: " << e;
}

// The second stage boss is too much for a returning crew: its blows lower the ship's one bar and its buffs show as
// words; the story boss's HUD has no speed control, the run question freezes everything until it is cancelled,
// and when the bar is empty the ship goes down and the battle ends once, lost.
TEST(BattleJourney, AStageBossSinksTheShipOnceAndTheRunQuestionFreezesItMeanwhile) {
    int ends = 0, wins = 0, words = 0;
    struct Listen {
        int id;
        ~Listen() { CombatMain::onBattleEnd.remove(id); }
    } listen{CombatMain::onBattleEnd.add([&](bool won) {
        if (CombatMain::IsBossMode()) ++ends, wins += won;
    })};
    testing_support::DriverOptions options;
    options.account = "returning";
    Driver game(options);
    std::string why;
    ASSERT_TRUE(game.start(&why)) << why;
    ASSERT_TRUE(untilPlaying(game, 10));
    auto* root = CombatMain::instance();
    ASSERT_TRUE(game.tap("_bossBtn").ok);
    ASSERT_TRUE(game.until("StageMainBoss").ok);
    game.wait(1);
    for (int i = 0; i < 5 && game.find("_nextBtn"); ++i) game.tap("_nextBtn"), game.wait(0.5);
    auto battle = game.tap("_battleBtn");
    ASSERT_TRUE(battle.ok) << battle.output;
    game.wait(0.5);
    if (game.find("_yesBtn")) ASSERT_TRUE(game.tap("_yesBtn").ok);
    ASSERT_TRUE(game.until("BattleInfo", 10).ok);
    ASSERT_TRUE(untilPlaying(game, 10));
    ASSERT_TRUE(CombatMain::IsBossMode());
    auto& crew = root->m_playerGroup;
    BBNumber full = crew.GetGroupMaxHp();
    ASSERT_GT(full, BBNumber::Zero);
    for (auto& u : root->m_enemyGroup.m_unitList)
        u->onStatusText.add([&](CombatUnit&, const std::string&, StatusType, bool) { ++words; });
    for (auto& u : crew.m_unitList)
        u->onStatusText.add([&](CombatUnit&, const std::string&, StatusType, bool) { ++words; });
    for (int i = 0; i < 40 && crew.GetGroupCurHp() >= full; ++i) game.wait(0.1);
    EXPECT_LT(crew.GetGroupCurHp(), full) << "the boss's blows lower the ship's bar";

    // A story boss's HUD keeps the battle at its own pace: no speed control, and the clock runs at one.
    EXPECT_EQ(game.find("spdModeBtn"), nullptr);
    EXPECT_FLOAT_EQ(engine::Time::timeScale, 1.f);
    double before = root->m_gameTime;
    game.wait(1);
    EXPECT_NEAR(root->m_gameTime - before, 1.0, 0.1);

    // The run question stops everything; cancelling it goes on where it was.
    ASSERT_TRUE(game.tap("_runBtn").ok);
    game.wait(0.3);
    before = root->m_gameTime;
    BBNumber hp = crew.GetGroupCurHp();
    game.wait(2);
    EXPECT_DOUBLE_EQ(root->m_gameTime, before) << "the run question freezes the battle";
    EXPECT_EQ(crew.GetGroupCurHp(), hp);
    ASSERT_TRUE(game.tap("_noBtn").ok);
    EXPECT_FLOAT_EQ(engine::Time::timeScale, 1.f);
    before = root->m_gameTime;
    game.wait(0.5);
    EXPECT_NEAR(root->m_gameTime - before, 0.5, 0.1);

    // The bar runs out: the ship goes down and the battle is lost, once.
    for (int i = 0; i < 400 && ends == 0; ++i) game.wait(0.1);
    EXPECT_EQ(ends, 1);
    EXPECT_EQ(wins, 0);
    EXPECT_LE(crew.GetGroupCurHp(), BBNumber::Zero) << "the ship's health ran out before the time did";
    EXPECT_GT(words, 0) << "buffs show as words";
    game.wait(5);
    EXPECT_EQ(ends, 1) << "the battle ends once";
    for (auto& e : game.unexpectedErrors()) ADD_FAILURE() << "error logged: " << e;
}

// Four battle screens wait for contents that are not built yet: the arena opens the start banner, the towers and
// dungeons open the boss card, the soul dungeon its enemy side and the farm its boss's bar. Until their openers exist
// this journey opens each directly through the screen manager, over the running main stage and with what those
// contents will give it, and checks what a player sees there.
TEST(BattleJourney, TheBannerAndBarsOfContentsStillToComeShowOverTheStage) {
    testing_support::DriverOptions options;
    Driver game(options);
    std::string why;
    ASSERT_TRUE(game.start(&why)) << why;
    ASSERT_TRUE(untilPlaying(game, 10));
    auto* root = CombatMain::instance();
    ASSERT_NE(root, nullptr);
    ASSERT_FALSE(root->m_enemyGroup.m_unitList.empty());

    // The start banner pops in and closes itself after the length it was given.
    UIManager::show(UI::Type::BattleStart, PopupBattleStart::MakeParam(0.6f));
    ASSERT_TRUE(game.until("BattleStart", 5).ok);
    auto* banner = UIManager::get<PopupBattleStart>(UI::Type::BattleStart);
    ASSERT_NE(banner, nullptr);
    EXPECT_FLOAT_EQ(banner->_waitDuration, 0.6f);
    ASSERT_NE(banner->player(), nullptr);
    EXPECT_TRUE(banner->player()->isPlaying()) << "its clip plays";
    game.wait(1.2);
    EXPECT_FALSE(UIManager::isActive(UI::Type::BattleStart)) << "the banner closes by itself";

    // A tower floor's boss card; its confirm button closes it.
    UIManager::show(UI::Type::MonsterInfo, PopupMonsterInfo::makeTowerParam(3));
    ASSERT_TRUE(game.until("MonsterInfo", 5).ok);
    game.wait(0.5);
    ASSERT_TRUE(game.find("_confirmBtn") != nullptr) << game.tree();
    ASSERT_TRUE(game.tap("_confirmBtn").ok);
    game.wait(0.5);
    EXPECT_FALSE(UIManager::isActive(UI::Type::MonsterInfo));

    // The soul dungeon's side of its battle: the dungeon's name, and both sides' bars filling.
    auto soulType = UI::Type::SoulDungeonBattleInfo_Enemy;
    UIManager::show(soulType, UIBattleInfoEnemy_Souldungeon::MakeParam("Crypt of Echoes", &root->m_playerGroup,
                                                                       &root->m_enemyGroup, 0.3f, 0));
    ASSERT_TRUE(game.until("SoulDungeonBattleInfo_Enemy", 5).ok);
    game.wait(1);
    auto* soul = UIManager::get<UIBattleInfoEnemy_Souldungeon>(soulType);
    ASSERT_NE(soul, nullptr);
    EXPECT_EQ(soul->txtDungeonName->text(), "Crypt of Echoes");
    EXPECT_GT(soul->m_enemyHpSlider->mainValue(), 0.f) << "the foes' bar filled";
    EXPECT_GT(soul->m_playerHpSlider->mainValue(), 0.f) << "the crew's bar filled";
    if (const char* out = std::getenv("CORVANE_SHOTS")) game.shot(std::string(out) + "/soul-dungeon-side.png");
    UIManager::hide(soulType);

    // The farm boss's bar: its level, what is left of the level, and the crew's health, which it always shows.
    auto boss = std::make_shared<LevelingBossUnit>();
    boss->SetUnitInfo(&root->m_enemyGroup, root->m_enemyGroup.m_unitList.front()->unit_info);
    boss->curLevel = 2;
    boss->nextLevelDmg = 1000;
    boss->totalDmg = 400;
    boss->ChangeState(CombatUnitState::idle);
    UIManager::show(UI::Type::UIBossMainFame,
                    UIBossMainFame::MakeParam(engine::Ref<LevelingBossUnit>(boss), "Scarecrow King", 0.2f, 0));
    ASSERT_TRUE(game.until("UIBossMainFame", 5).ok);
    game.wait(1);
    auto* fame = UIManager::get<UIBossMainFame>(UI::Type::UIBossMainFame);
    ASSERT_NE(fame, nullptr);
    EXPECT_EQ(fame->m_bossLevelTxt->text(), "Lv.2");
    EXPECT_EQ(fame->m_bossNameTxt->text(), "Scarecrow King");
    EXPECT_EQ(fame->m_bossHpTxt->text(), BBNumber(600).toDmgString(0, 2));
    EXPECT_TRUE(fame->m_playerHpSlider.object().activeInHierarchy()) << "the farm's bar always shows the crew";
    if (const char* out = std::getenv("CORVANE_SHOTS")) game.shot(std::string(out) + "/farm-boss-bar.png");
    UIManager::hide(UI::Type::UIBossMainFame);
    game.wait(0.5);
    EXPECT_TRUE(CombatMain::IsStageMode()) << "the stage plays on";
    for (auto& e : game.unexpectedErrors()) ADD_FAILURE() << "error logged: " << e;
}

// The bar a fighter can carry over its head (the battle shows none of its own; the developer's views attach them):
// attached to every fighter of the running main stage, each sits on the battle's canvas over its figure's head and
// follows its health; when the next foes come the fallen foes' bars wait in their pool, and the crew's stay.
TEST(BattleJourney, BarsAttachedToTheFightersFloatOverTheirHeadsAndWaitForTheNextFoes) {
    TempFolder dir("battle-bars");
    std::filesystem::create_directories(dir);
    DriverOptions options;
    options.account = "new";
    Driver game(options);
    std::string why;
    ASSERT_TRUE(game.start(&why)) << why;
    auto* root = CombatMain::instance();
    ASSERT_NE(root, nullptr);
    auto foeStands = [root] {
        for (auto& u : root->m_enemyGroup.m_unitList)
            if (u->IsAlive()) return CombatMain::isPlaying();
        return false;
    };
    ASSERT_TRUE(waitUntil(game, foeStands, 20));
    std::vector<UnitRef> fighters;
    for (auto* group : {&root->m_playerGroup, &root->m_enemyGroup})
        for (auto& u : group->m_unitList)
            if (u->IsAlive()) fighters.push_back(u);
    ASSERT_GE(fighters.size(), 2u);
    for (auto& u : fighters) u->AttachUiView();
    game.wait(0.2);
    auto* cameras = CombatCameraManager::battleRig.tryGet();
    ASSERT_NE(cameras, nullptr);
    for (auto& u : fighters) {
        if (!u->IsAlive()) continue;
        ASSERT_TRUE(u->m_uiView) << u->info().m_unitName << " has its bar";
        auto& bar = *u->m_uiView;
        EXPECT_EQ(bar.gameObject().parent(), root->m_combatCanvas.tryGet()) << "on the battle's canvas";
        auto* view = FigureProvider::ViewOf(u->unitView.get());
        ASSERT_NE(view, nullptr);
        auto head = cameras->GetUIPosFromWorld(view->GetUIPos());
        auto at = bar.gameObject().position();
        EXPECT_NEAR(at.x, head.x, 12) << u->info().m_unitName << "'s bar stands over its head";
        EXPECT_NEAR(at.y, head.y, 12) << u->info().m_unitName;
        EXPECT_TRUE(at.x > 0 && at.x < 720 && at.y > 0 && at.y < 1280) << "on the screen";
        EXPECT_TRUE(bar.m_objHpBar && bar.m_objHpBar->activeInHierarchy());
    }
    game.shot((dir / "bars.png").string());
    // The foes fall under the crew's blows; their bars empty on the way.
    auto it = std::find_if(fighters.begin(), fighters.end(),
                           [root](auto& u) { return u->unit_group == &root->m_enemyGroup && u->m_uiView; });
    ASSERT_NE(it, fighters.end()) << "a foe carries a bar";
    auto foe = *it;
    auto* foeBar = foe->m_uiView.tryGet();
    ASSERT_NE(foeBar, nullptr);
    float lowest = 1;
    ASSERT_TRUE(waitUntil(
        game,
        [&] {
            if (foe->IsAlive() && foeBar->m_imgCurHp) lowest = std::min(lowest, foeBar->m_imgCurHp->fillAmount());
            return !foe->IsAlive();
        },
        30));
    EXPECT_LT(lowest, 1.f) << "the foe's bar went down with the blows";
    size_t foes = 0;
    for (auto& u : fighters) foes += u->unit_group == &root->m_enemyGroup;
    ASSERT_TRUE(waitUntil(game, [&] { return CombatUI::idleCount() >= foes; }, 30)) << "the next foes came";
    for (auto& u : root->m_playerGroup.m_unitList) EXPECT_TRUE(u->m_uiView) << "the crew keeps its bars";
    for (auto& e : game.unexpectedErrors()) ADD_FAILURE() << "error logged: " << e;
}

// The numbers and words of a boss fight rise towards the boss's bar at the top of the screen, which draws over the
// battle: each fades out before it climbs behind the bar's panel, so no number is seen through or over it. The
// contents stand for the bars: the raid's, the guild boss's, the levelling boss's and the plain one.
TEST(BattleJourney, ABossFightsNumbersFadeBeforeTheyClimbBehindItsBar) {
    struct Case {
        const char* content;
        UI::Type bar;
    };
    for (auto [content, bar] :
         {Case{"raid", UI::Type::BossMain_Raid}, Case{"guild_boss", UI::Type::GuildBossBattleMain},
          Case{"magicite_mine", UI::Type::BossMain_Wasteland}, Case{"level_tower", UI::Type::BossMain}}) {
        SCOPED_TRACE(content);
        testing_support::DriverOptions options;
        options.account = "veteran";
        Driver game(options);
        std::string why;
        ASSERT_TRUE(game.start(&why)) << why;
        auto started = startContentFight(game, content);
        ASSERT_TRUE(started.ok) << started.output;
        ASSERT_TRUE(game.until(std::string(engine::enumName(bar)), 60).ok);
        auto* screen = UIManager::get(bar);
        ASSERT_NE(screen, nullptr);
        auto* panel = screen->gameObject().findDeep("_bossPanel");
        ASSERT_NE(panel, nullptr);
        auto* rig = CombatCameraManager::battleRig.tryGet();
        auto* camera = rig ? rig->m_mainCam.tryGet() : nullptr;
        ASSERT_NE(camera, nullptr);
        // Each frame of a few seconds of the fight: the texts that still show (a fading one may pass the edge nearly
        // gone) stand below the panel's lower edge.
        int seen = 0, over = 0;
        std::string worst;
        for (int frame = 0; frame < 360; ++frame) {
            game.wait(1.0 / 60);
            if (!UIManager::isActive(bar)) break;
            float edge = panel->getComponent<engine::RectTransform>()->worldRect().y;
            for (auto* text : CombatTextBase::shown()) {
                auto* label = text->txtFont.tryGet();
                if (!label || label->color.a < 0.3f) continue;
                ++seen;
                auto r = label->rect();
                float top = -1e30f;
                for (float x : {r.x, r.xMax()}) {
                    auto world =
                        label->gameObject().worldMatrix().transformPoint(engine::Vec3(engine::Vec2{x, r.yMax()}));
                    top = std::max(top, camera->worldToScreen(world).y);
                }
                if (top > edge + 1) {
                    ++over;
                    if (worst.empty())
                        worst = label->text() + " at " + std::to_string(top) + " over " + std::to_string(edge);
                }
            }
        }
        EXPECT_GT(seen, 0) << "the fight showed numbers";
        EXPECT_EQ(over, 0) << "texts shown over the bar's panel, first: " << worst;
        for (auto& e : game.unexpectedErrors()) ADD_FAILURE() << "error logged: " << e;
    }
}

}  // namespace battle_journey
