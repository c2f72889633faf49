// The arena lounge with the packed figures: its gate stands in "idle" and, as a fight begins, flares "open" once on a
// track of its own over the idle, which keeps running.
#include <gtest/gtest.h>

#include "engine/animation/SkeletonAnimation.h"
#include "engine/scene/GameObject.h"
#include "features/battle/view/BattleViewFeature.h"
#include "features/battle/view/CombatLobbyObject.h"
#include "features/social/arena/battle/CombatArenaStates.h"
#include "foundation/assets/ResourceManager.h"
#include "support/PackageFixture.h"

namespace arena_lounge_test {

using namespace features;

namespace {

class ArenaLoungeTest : public testing_support::PackageTest {
protected:
    ArenaLoungeTest() : PackageTest("arena-lounge") {}
    void SetUp() override {
        PackageTest::SetUp();
        // The battle view goes in before the lounge is made. The resource facade must also exist
        // before bringUp runs, and the active package can be used only once that has finished.
        installBattleView();
        facade = engine::GameObject::create("ResourceManager");
        facade->addComponent<ResourceManager>();
        run(bringUp());
        ResourceManager::useActivePackage();
    }
    void TearDown() override {
        // The lounge goes before the resource facade it was loaded through, and both go before the
        // base fixture takes down what lies under them.
        lounge.reset();
        facade.reset();
        PackageTest::TearDown();
    }
    std::shared_ptr<engine::GameObject> facade, lounge;
};

TEST_F(ArenaLoungeTest, TheGateStandsInItsIdleAndFlaresOpenOnceAsAFightBegins) {
    lounge = CombatLobbyManager::MakePlainLounge("combat_lobby/lounge_arena.prefab");
    // The lounge owns this component, so the pointer is good only while the lounge is held.
    auto* arena = lounge->getComponent<ArenaLoungeObject>();
    ASSERT_TRUE(arena);
    auto* gate = arena->skelAnim.tryGet();
    ASSERT_TRUE(gate) << "the lounge has a figure to play";
    ASSERT_TRUE(gate->valid());
    // One frame lets the lounge start its idle before the tracks are read.
    frames(1);
    auto* idle = gate->state().current(0);
    ASSERT_TRUE(idle);
    EXPECT_EQ(idle->animationName(), "idle");
    EXPECT_TRUE(idle->loop);
    // Track 1 is empty until the fight begins, so what is found there afterwards was put there by
    // the start call.
    EXPECT_FALSE(gate->state().current(1));

    arena->PlayArenaStartAnim();
    // Read without running a frame: the start call sets the track at once.
    auto* open = gate->state().current(1);
    ASSERT_TRUE(open);
    EXPECT_EQ(open->animationName(), "open");
    EXPECT_FALSE(open->loop) << "played once";
    ASSERT_TRUE(gate->state().current(0));
    EXPECT_EQ(gate->state().current(0)->animationName(), "idle") << "the idle runs on under it";
}

}  // namespace

}  // namespace arena_lounge_test
