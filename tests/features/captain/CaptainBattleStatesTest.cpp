// The captain's trials and awaken battles prepare their fight under the white cover at the end of the frame in
// which the cover came up, after that frame has been drawn, as every content fought from a lobby does.
#include <functional>

#include "engine/routines/Routine.h"
#include "engine/scene/Time.h"
#include "features/battle/BattleFixture.h"
#include "features/captain/battle/CaptainBattleStates.h"

namespace battle_test {
namespace captain_battle_states_test {
namespace {

using engine::Routines;

/// The two preparations, started on their own as the battle root would start them.
class PromotePrep : public CombatCaptainPromoteReadyState {
public:
    using CombatCaptainPromoteReadyState::CombatCaptainPromoteReadyState;
    engine::Routine prepare() { return ReadyRoutine(this, 1); }
};
class AwakePrep : public CombatCaptainAwakeReadyState {
public:
    using CombatCaptainAwakeReadyState::CombatCaptainAwakeReadyState;
    engine::Routine prepare() { return ReadyRoutine(this, 1); }
};

class CaptainBattleStatesTest : public BattleFixture {};

TEST_F(CaptainBattleStatesTest, TheFightIsPreparedAtTheEndOfTheFrame) {
    PromotePrep promote(*root);
    AwakePrep awake(*root);
    const std::pair<std::function<engine::Routine()>, GameMode> cases[] = {
        {[&] { return promote.prepare(); }, GameMode::CaptainPromote},
        {[&] { return awake.prepare(); }, GameMode::CaptainAwakeBattle}};
    for (auto& [prepare, fight] : cases) {
        root->changeFSMState(GameMode::Arena, nullptr);
        Routines::start(nullptr, prepare());
        ++engine::Time::frameCount;
        Routines::resume(Routines::Phase::Update);
        EXPECT_NE(root->m_gameMode, fight) << "not in the frame's update, before it is drawn";
        Routines::resume(Routines::Phase::EndOfFrame);
        EXPECT_EQ(root->m_gameMode, fight);
    }
}

}  // namespace
}  // namespace captain_battle_states_test
}  // namespace battle_test
