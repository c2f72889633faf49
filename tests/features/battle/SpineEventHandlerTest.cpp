// A figure's animation events bound to reactions by its template: order, dropped bindings, lobby figures and the
// battle-effects option.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/animation/AnimationState.h"
#include "engine/animation/SkeletonAnimation.h"
#include "engine/animation/SkeletonData.h"
#include "engine/effects/ParticleSystem.h"
#include "engine/scene/GameObject.h"
#include "features/battle/view/BattleViewFeature.h"
#include "features/battle/view/CombatUnitView.h"
#include "features/battle/view/SpineEventHandler.h"
#include "features/battle/view/UnitAnimator.h"
#include "features/startup/logic/GameOptionManager.h"
#include "support/EngineFixture.h"

namespace spine_event_handler_test {

using namespace features;

namespace {

/// A figure with a step at 0.1 s and a skill whose effect lands at 0.5 s.
std::shared_ptr<const engine::SkeletonData> figure() {
    // The events sit early enough for short plays: 0.2 s of move passes the step at 0.1 s, and 0.6
    // s of skill passes skill_eff at 0.5 s. No clip fires atk_eff.
    return engine::SkeletonData::parse(R"({"name": "unit", "bones": [{"name": "root"}],
          "slots": [{"name": "body", "bone": "root", "attachment": "body"}],
          "skins": {"default": {"body": {"body": {"y": 0.5, "width": 1, "height": 1}}}},
          "events": {"atk_eff": {}, "skill_eff": {}, "step": {}},
          "animations": {"idle": {"duration": 1}, "move": {"duration": 0.5, "events": [{"time": 0.1, "name": "step"}]},
                         "skill": {"duration": 1, "events": [{"time": 0.5, "name": "skill_eff"}]}}})",
                                       "unit.json");
}

// Gives each test a fresh figure with its bindings already filled in by Create but not yet active:
// a test may change the handler's lists first and then calls Init.
class SpineEventHandlerTest : public testing_support::EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        installBattleView();
        // The option is static and outlives a test, so it is set here and put back in TearDown
        // after the test that turns it off.
        startup::GameOptionManager::SetCombatFxOn(true);
        obj = CombatUnitView::Create("unit", figure(), UnitAnimator::shared());
        view = obj->getComponent<CombatUnitView>();
        // A dummy figure ignores its animation events, so with this flag left on no reaction would
        // run.
        view->isDummy = false;
        handler = obj->getComponent<SpineEventHandler>();
    }
    void TearDown() override {
        startup::GameOptionManager::SetCombatFxOn(true);
        // The figure is released before the pools are cleared and the engine is shut down. From
        // here on view and handler dangle, as they point into components of obj.
        obj.reset();
        CombatUnitView::ClearPools();
        EngineTest::TearDown();
    }
    // Starts the clip from its beginning without looping and advances it in one step; the events
    // passed on the way have run their reactions by the time this returns. The state is fetched
    // anew on each call, so it also works after the skeleton has been rebuilt.
    void play(const char* clip, float seconds) {
        auto& state = view->skeleton()->state();
        state.setAnimation(0, clip, false);
        state.update(seconds);
    }
    std::shared_ptr<engine::GameObject> obj;
    CombatUnitView* view = nullptr;
    SpineEventHandler* handler = nullptr;
};

}  // namespace

TEST_F(SpineEventHandlerTest, AFigureCarriesTheReactionsOfTheEventsItsSkeletonHas) {
    ASSERT_NE(handler, nullptr);
    std::vector<std::string> bound;
    // The list is read before Init, which shows that the bindings come from the figure's creation.
    for (auto& b : handler->m_dataList) bound.push_back(b.eventName);
    // A figure without a creature's entrance has no landing to bind.
    EXPECT_EQ(bound, (std::vector<std::string>{"step", "skill_eff"}));
    handler->Init();
    auto* sparks = handler->m_effectDict.at("cast")->effectSource.tryGet();
    ASSERT_NE(sparks, nullptr);
    play("skill", 0.6f);
    EXPECT_TRUE(sparks->isPlaying()) << "the skill's sparks fly when its effect lands";
}

TEST_F(SpineEventHandlerTest, BindingsRunInTemplateOrderAndThoseOfUnknownEventsAreDropped) {
    std::vector<std::string> calls;
    // Callbacks are grouped under a key, and a binding names an event and a key. Both lists must
    // be set before Init, which builds the lookup by event name from them.
    handler->m_funcDataList = {{"first", {[&] { calls.push_back("first"); }}},
                               {"second", {[&] { calls.push_back("second"); }, [&] { calls.push_back("again"); }}}};
    handler->m_dataList = {{"step", HandleType::Action, "first"},
                           {"no_such_event", HandleType::Action, "first"},
                           {"step", HandleType::Action, "second"},
                           {"step", HandleType::Action, "missing"},
                           {"step", HandleType::TMP_HitTiming, "first"}};
    handler->Init();
    EXPECT_EQ(handler->m_handleDataDict.count("no_such_event"), 0u);
    // Init drops a binding for an event the skeleton lacks, but keeps one whose key has no
    // callbacks. Of five bindings four stay under step, and the missing key is passed over when
    // the event comes.
    EXPECT_EQ(handler->m_handleDataDict.at("step").size(), 4u);
    play("move", 0.2f);
    EXPECT_EQ(calls, (std::vector<std::string>{"first", "second", "again"}))
        << "in order; a missing key is skipped and a hit-timing binding does nothing";
    // A figure in the lobby shows a unit without fighting: it ignores all of its events.
    calls.clear();
    // Init is not called again, so the flag is looked at when an event arrives, not when the
    // bindings are built.
    view->isDummy = true;
    play("move", 0.2f);
    EXPECT_TRUE(calls.empty());
}

TEST_F(SpineEventHandlerTest, WithBattleEffectsOffCallbacksStillRunButNoSparksFly) {
    int calls = 0;
    handler->m_funcDataList = {{"count", {[&] { ++calls; }}}};
    // The binding is added to the template's own, not put in their place, so skill_eff still has
    // its sparks and the test can tell the two reactions apart.
    handler->m_dataList.push_back({"skill_eff", HandleType::Action, "count"});
    handler->Init();
    // Switched off after Init, so the option has to be honoured when the event arrives.
    startup::GameOptionManager::SetCombatFxOn(false);
    play("skill", 0.6f);
    EXPECT_EQ(calls, 1);
    EXPECT_FALSE(handler->m_effectDict.at("cast")->effectSource->isPlaying());
}

TEST_F(SpineEventHandlerTest, ARebuiltSkeletonIsListenedToAgain) {
    int steps = 0;
    handler->m_funcDataList = {{"count", {[&] { ++steps; }}}};
    handler->m_dataList = {{"step", HandleType::Action, "count"}};
    handler->Init();
    // The rebuild replaces the animation state the handler was listening to, and Init is not
    // called again. A count of 0 would mean the handler lost the figure, and 2 that it listens
    // twice.
    ASSERT_TRUE(view->skeleton()->initialize(true));
    play("move", 0.2f);
    EXPECT_EQ(steps, 1);
}

}  // namespace spine_event_handler_test
