// The ready states of the contents fought from a lobby: under the loading cover, their preparation waits for the end
// of the frame in which it was handed over, after the frame has been drawn, before it touches the battle.
#include "BattleFixture.h"
#include "engine/routines/Routine.h"
#include "features/contents/lobby/LevelBossFight.h"

namespace battle_test {
namespace content_ready_test {
namespace {

using engine::Routines;

/// A lobby content's ready state that fights in the test mode and counts its preparation's first step.
class ProbeReady : public LobbyReadyState {
public:
    using LobbyReadyState::LobbyReadyState;
    int prepared = 0;
    engine::Routine prepare() { return Prepare(); }

protected:
    GameMode FightMode() const override { return GameMode::Arena; }
    void BeforeGroups(CombatMain&) override { ++prepared; }
};

/// The same for a levelling boss's content, whose tables lack the boss.
class ProbeBossReady : public LevelBossReadyState {
public:
    using LevelBossReadyState::LevelBossReadyState;
    int prepared = 0, left = 0;
    engine::Routine prepare() { return Prepare(); }

protected:
    GameMode FightMode() const override { return GameMode::Arena; }
    void BeforeGroups(CombatMain&) override { ++prepared; }
    const char* BackgroundKey() const override { return ""; }
    PartyType Party() const override { return PartyType::Farm; }
    bool PlaceBoss(CombatMain&) override { return false; }
    void LeaveWithoutBoss() override { ++left; }
};

class ContentReadyTest : public BattleFixture {};

TEST_F(ContentReadyTest, APreparationWaitsForTheEndOfTheFrame) {
    ProbeReady lobby(*root, GameMode::Arena, CombatStateType::Ready, CombatType::GroundBattle);
    ProbeBossReady boss(*root, GameMode::Arena, CombatStateType::Ready, CombatType::CorvaneBattle);
    auto lobbyRun = Routines::start(nullptr, lobby.prepare());
    auto bossRun = Routines::start(nullptr, boss.prepare());
    EXPECT_EQ(lobby.prepared + boss.prepared, 0) << "nothing before the first wait's end";
    Routines::resume(Routines::Phase::Update);
    EXPECT_EQ(lobby.prepared + boss.prepared, 0) << "not in the frame's update, before it is drawn";
    Routines::resume(Routines::Phase::EndOfFrame);
    EXPECT_EQ(lobby.prepared, 1);
    EXPECT_EQ(boss.prepared, 1);
    // The preparations now wait on loads this test does not drive: they end with it.
    lobbyRun.stop();
    bossRun.stop();
}

}  // namespace
}  // namespace content_ready_test
}  // namespace battle_test
