// The islands duel's display captains: one stands on its side's first cell as soon as it is made.
#include "BattleFixture.h"
#include "engine/routines/Routine.h"
#include "features/battle/battle/field/StageCell.h"
#include "features/battle/battle/units/UnitFigure.h"
#include "features/contents/islands/battle/CombatIslandsStates.h"

namespace battle_test {
namespace islands_captains_test {
namespace {

using engine::Routines;
class IslandsCaptainsTest : public BattleFixture {};

TEST_F(IslandsCaptainsTest, ACaptainStandsOnTheFirstCellTheMomentItIsMade) {
    // Neither side's list names the captain; it is made separately below, from its own record.
    startBattle({record("hero", CombatUnitType::enemy_hero, 1, 10, 100)},
                {record("guard", CombatUnitType::enemy_hero, 1, 10, 100)});
    CombatIslandsState islands(*root, CombatStateType::Combat, CombatType::GroundBattle);
    auto captain = record("captain", CombatUnitType::player_captain, 0, 1, 1);
    // No frame is run between this start and the checks below, so the routine must create and
    // place the captain before its first wait.
    auto run = Routines::start(nullptr, islands.CreateCaptainDisplayUnit(captain, &root->m_playerGroup));
    auto made = islands.createdCaptain();
    ASSERT_NE(made, nullptr) << "made without waiting a frame";
    EXPECT_TRUE(made->isDisplayOnly);
    // An ASSERT, because the position checks below dereference the view.
    ASSERT_NE(made->unitView, nullptr);
    // The expected point is asked of the cell for this very unit, in the same group the routine
    // was given, so no coordinates are fixed here.
    auto at = root->m_playerGroup.groupCellList[0]->GetCellPos(*made);
    EXPECT_FLOAT_EQ(made->unitView->Pos().x, at.x);
    EXPECT_FLOAT_EQ(made->unitView->Pos().y, at.y);
    auto slot = made;
    CombatIslandsState::ReleaseCaptainDisplayUnit(slot);
    run.stop();
}

}  // namespace
}  // namespace islands_captains_test
}  // namespace battle_test
