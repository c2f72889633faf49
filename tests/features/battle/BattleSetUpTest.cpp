#include "BattleFixture.h"
#include "engine/animation/AnimationState.h"
#include "engine/render/Canvas.h"
#include "engine/scene/GameObject.h"
#include "features/battle/battle/engine/CombatLogManager.h"
#include "features/battle/battle/field/CombatManager.h"
#include "features/battle/view/CombatCameraManager.h"
#include "features/companions/battle/CombatFamiliar.h"
#include "features/player/data/ContentsDataSet.h"
#include "features/player/data/PlayerDataSet.h"
#include "foundation/session/SoundManager.h"

namespace battle_test {
namespace battle_set_up_test {
namespace {

class BattleSetUpTest : public BattleFixture {
protected:
    void heroAgainstMonster() {
        startBattle({record("hero", CombatUnitType::enemy_hero, 1, 1, 1000)},
                    {record("slime", CombatUnitType::monster, 1, 1, 1e9)}, GameMode::Arena, StageType::NormalStage);
    }
    void TearDown() override {
        CombatMain::stageCoroutineLock = false;
        CombatMain::boss_stage_available = CombatMain::try_boss_state = false;
        BattleFixture::TearDown();
    }
};

/// A figure whose middle and body points are told apart.
struct MarkedFigure : UnitFigure {
    using UnitFigure::UnitFigure;
    engine::Vec3 CenterPos() const override { return {1, 2, 3}; }
    engine::Vec3 RandomHitPos() const override { return {4, 5, 6}; }
};

// The familiar's blow reaches the foe and the side's log only while the battle plays.
TEST_F(BattleSetUpTest, TheFamiliarsBlowLandsAndCountsOnlyWhileTheBattlePlays) {
    heroAgainstMonster();
    CombatFamiliar familiar;
    familiar.familiarAtk = BBNumber(250);
    root->m_playState = false;
    EXPECT_FALSE(root->ProcFamiliarAttack(familiar, enemy(0)));
    EXPECT_NEAR(enemy(0).GetCurHp().toDouble(), 1e9, 1e-3);
    root->m_playState = true;
    ASSERT_TRUE(root->ProcFamiliarAttack(familiar, enemy(0)));
    EXPECT_NEAR(enemy(0).GetCurHp().toDouble(), 1e9 - 250, 1e-3);
    auto* log = CombatLogManager::getCurLog(&root->m_playerGroup);
    ASSERT_NE(log, nullptr);
    EXPECT_NEAR(log->getTotalDmg().toDouble(), 250, 1e-6);
    // A fallen side or a missing target gets no blow.
    EXPECT_FALSE(CombatManager::DoFamiliarAttack(&root->m_playerGroup, familiar, nullptr));
    EXPECT_FALSE(CombatManager::DoFamiliarAttack(nullptr, familiar, &enemy(0)));
}

// The familiar's blow flashes at a random point of the foe's body, at its own size, not at the foe's middle.
TEST_F(BattleSetUpTest, TheFamiliarsBlowFlashesAtAPointOfTheFoesBody) {
    heroAgainstMonster();
    auto& target = enemy(0);
    auto figure = target.unitView;
    target.unitView = std::make_shared<MarkedFigure>(std::make_shared<engine::AnimationState>(creature));
    std::vector<std::pair<std::string, engine::Vec3>> fx;
    float scale = 0;
    target.onEffect.add([&](CombatUnit&, const std::string& key, engine::Vec3 at, const CombatUnit::FxLook& look) {
        fx.emplace_back(key, at);
        scale = look.scale;
    });
    CombatFamiliar familiar;
    familiar.familiarAtk = BBNumber(1);
    ASSERT_TRUE(CombatManager::DoFamiliarAttack(&root->m_playerGroup, familiar, &target));
    ASSERT_EQ(fx.size(), 1u);
    EXPECT_EQ(fx[0].first, "fx_prefab/fx_using_skill.prefab");
    EXPECT_EQ(fx[0].second, (engine::Vec3{4, 5, 6}));
    EXPECT_FLOAT_EQ(scale, 1);
    target.unitView = figure;
}

// Asking for the boss while a stage changes, or while nothing plays, changes nothing; otherwise play stops and the
// boss is on its way.
TEST_F(BattleSetUpTest, TheBossIsAskedForOnlyWhileAStagePlays) {
    heroAgainstMonster();
    CombatMain::boss_stage_available = true;
    struct Case {
        bool changing, playing, taken;
    };
    for (auto c : {Case{true, true, false}, Case{false, false, false}, Case{false, true, true}}) {
        CombatMain::stageCoroutineLock = c.changing;
        CombatMain::try_boss_state = false;
        root->m_playState = c.playing;
        root->SetBossStageTry();
        EXPECT_EQ(CombatMain::try_boss_state, c.taken) << c.changing << c.playing;
        EXPECT_EQ(root->m_playState, c.playing && !c.taken);
    }
    EXPECT_FALSE(CombatMain::boss_stage_available);
}

// A scene that covers the battle hides its view, bars included, and mutes its sound while the fight goes on; every
// hide mutes again, whatever another screen switched in between.
TEST_F(BattleSetUpTest, HidingTheBattleDarkensItsCanvasAndMutesItWhileItPlays) {
    heroAgainstMonster();
    auto canvasObject = engine::GameObject::create("combat_canvas");
    auto& canvas = canvasObject->addComponent<engine::Canvas>();
    root->m_combatCanvas = canvasObject->handle();
    using Sound = foundation::SoundManager;
    root->SetStageEnable(false);
    EXPECT_FALSE(canvas.enabled());
    EXPECT_TRUE(Sound::sourceMuted(Sound::Type::BGM));
    EXPECT_TRUE(root->isPlaying());
    Sound::SetStageMuteState(false);
    root->SetStageEnable(false);
    EXPECT_TRUE(Sound::sourceMuted(Sound::Type::BGM));
    root->SetStageEnable(true);
    EXPECT_TRUE(canvas.enabled());
    EXPECT_FALSE(Sound::sourceMuted(Sound::Type::BGM));
    Sound::SetStageMuteState(true);
    root->SetStageEnable(true);
    EXPECT_FALSE(Sound::sourceMuted(Sound::Type::BGM));
}

// Without a field the shifts move nothing and report it.
TEST_F(BattleSetUpTest, WithoutAFieldNothingShifts) {
    EXPECT_FALSE(root->SetCorvaneOffset(1, 0));
    EXPECT_FALSE(root->SetFamiliarAndPetCellOffset(1, 0));
    EXPECT_FALSE(root->SetCorvaneVisibility(false));
    EXPECT_FALSE(root->RestoreCorvanePositionAndVisibility());
    EXPECT_FALSE(root->originalShipPosition.has_value());
}

// The session opens with the story for a player without a name, whether or not the contents record came, or for a
// named one who has not seen the first chapter; with no player record there is nothing to open.
TEST_F(BattleSetUpTest, TheStoryOpensTheSessionForANamelessPlayerOrAnUnseenFirstChapter) {
    struct Case {
        const char* player;    // the player record, or empty for none
        const char* contents;  // the contents record, or empty for none
        bool story;
    };
    const Case cases[] = {
        {R"({"player":{"id":7,"level":1}})", "", true},
        {R"({"player":{"id":7,"level":1,"name":""}})", R"({"cutscene_id":3})", true},
        {R"({"player":{"id":7,"level":1,"name":"Ann"}})", R"({"cutscene_id":0})", true},
        {R"({"player":{"id":7,"level":1,"name":"Ann"}})", R"({"cutscene_id":1})", false},
        {R"({"player":{"id":7,"level":1,"name":"Ann"}})", "", false},
        {"", R"({"cutscene_id":0})", false},
    };
    for (const auto& c : cases) {
        PlayerDataSet::reset();
        ContentsDataSet::reset();
        if (*c.player) PlayerDataSet::setPlayer(engine::Json::parse(c.player));
        if (*c.contents) ContentsDataSet::SetPlayerContents(engine::Json::parse(c.contents), false);
        EXPECT_EQ(CombatMain::NeedsOpening(), c.story) << c.player << " / " << c.contents;
    }
    PlayerDataSet::reset();
    ContentsDataSet::reset();
}

// The arena's last fall brings the stage camera close to the falling unit within a second; elsewhere it stays.
TEST_F(BattleSetUpTest, TheArenasLastFallClosesTheCameraOnTheFallenUnit) {
    for (auto mode : {GameMode::Arena, GameMode::StageBoss}) {
        auto rig = engine::GameObject::create("rig");
        auto& cameras = rig->addComponent<CombatCameraManager>();
        auto follower = engine::GameObject::create("close follower", rig.get());
        cameras.m_stageCloseCamFollower = follower->handle();
        root->stageCameraManager = cameras.handle<CombatCameraManager>();
        startBattle({record("hero", CombatUnitType::enemy_hero, 1, 1, 1000)},
                    {record("slime", CombatUnitType::monster, 1, 1, 1e9)}, mode, StageType::NormalStage);
        auto& foe = enemy(0);
        auto figure = foe.unitView;
        foe.unitView = std::make_shared<MarkedFigure>(std::make_shared<engine::AnimationState>(creature));
        foe.unit_state = CombatUnit::UnitState::die;  // its death complete
        root->m_enemyGroup.ProcUnitDie(foe);
        EXPECT_EQ(root->m_enemyGroup.groupState, GroupState::die);
        if (mode == GameMode::Arena)
            EXPECT_EQ(follower->position(), (engine::Vec3{1, 2, 0})) << "on the unit's centre";
        else
            EXPECT_EQ(follower->position(), (engine::Vec3{})) << engine::enumName(mode);
        foe.unitView = figure;
        root->stageCameraManager = {};
    }
}

}  // namespace
}  // namespace battle_set_up_test
}  // namespace battle_test
