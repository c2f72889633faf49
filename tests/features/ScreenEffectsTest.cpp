// The one-shot effects of the screens: each starts hidden, shows when its screen plays it (the screens switch its
// object off and on), hides itself once it has run, and plays again from its start the next time.
#include <gtest/gtest.h>

#include <string>

#include "app/Features.h"
#include "engine/input/Input.h"
#include "engine/layout/Layouts.h"
#include "engine/render/Graphic.h"
#include "engine/scene/GameObject.h"
#include "engine/widgets/Kit.h"
#include "features/battle/view/BattleViewFeature.h"
#include "features/social/chat/logic/ChatLogic.h"
#include "features/startup/StartupInstall.h"
#include "foundation/ui/TouchEffectMain.h"
#include "foundation/ui/UIManager.h"
#include "support/EngineFixture.h"

namespace screen_effects_test {

using ScreenEffects = testing_support::EngineTest;

TEST_F(ScreenEffects, AOneShotEffectShowsWhenPlayedAndIsGoneOnceItHasRun) {
    engine::installWidgets();
    startup::install();
    features::installBattleView();
    app::installFeatures();
    installKit();
    struct Case {
        const char* layout;
        const char* node;
    };
    const Case cases[] = {
        {"corvane/UI-Engine", "_manaEffect"},                   // a production
        {"corvane/UI-Engine", "_reinforceEffect"},              // a reinforce step
        {"corvane/UI-Engine", "_upgradeEffect"},                // a grade step
        {"corvane/Obj-EngineReinforce", "_effectObj"},          // a marker just filled
        {"dungeons/Slot-WorldContentsSoul", "_unlockEff"},      // a floor just opened
        {"guild_boss/Page-Worldmap_GuildBoss", "_torchOnFx"},   // a torch lit
        {"heroes/Popup-RevealResult", "_sucessFx"},             // a reveal that rose
        {"heroes/Popup-RevealResult", "_failFx"},               // a reveal that did not
        {"islands/PageIslandConcentrateCollect", "_fxObject"},  // a claim
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.layout) + " " + c.node);
        auto holder = engine::GameObject::create("Holder");
        auto* root = engine::Layouts::load(c.layout, holder.get());
        ASSERT_NE(root, nullptr);
        auto* fx = root->findDeep(c.node);
        ASSERT_NE(fx, nullptr);
        EXPECT_FALSE(fx->activeSelf()) << "shown before anything played it";
        // A row's effect lives in the list's template, which stands hidden; the test plays it there.
        for (auto* up = fx->parent(); up; up = up->parent()) up->setActive(true);
        for (int pass = 0; pass < 2; ++pass) {
            fx->setActive(false);
            fx->setActive(true);
            frames(6);
            EXPECT_TRUE(fx->activeInHierarchy()) << "pass " << pass << ": cut off as it starts";
            frames(90);
            EXPECT_FALSE(fx->activeSelf()) << "pass " << pass << ": still standing after it has run";
        }
    }
}

// The UI scene carries the touch bursts: a touch shows one where it landed and keeps the chat polling, and the burst
// ends by itself and goes back hidden. Without them in the scene the chat stopped refreshing for good once its idle
// limit had passed, however much the player touched.
TEST_F(ScreenEffects, TheUISceneShowsABurstAtATouchAndKeepsTheChatAwake) {
    installKit();
    startup::install();
    app::installFeatures();
    // Read the scene without starting it, then run its touch bursts alone.
    auto asleep = engine::GameObject::create("Asleep");
    asleep->setActive(false);
    auto* scene = engine::Layouts::load("startup/UIScene", asleep.get());
    ASSERT_NE(scene, nullptr);
    auto* main = scene->getComponentInChildren<TouchEffectMain>(true);
    ASSERT_NE(main, nullptr) << "the UI scene has no touch effect";
    auto holder = engine::GameObject::create("Holder");
    main->gameObject().setParent(holder.get(), false);
    frames(2);
    ASSERT_TRUE(UIManager::isTouchEffect);
    auto* parent = main->gameObject().findDeep("_touchParent");
    ASSERT_NE(parent, nullptr);
    auto shown = [&] {
        int n = 0;
        for (auto& c : parent->children()) n += c->activeSelf() ? 1 : 0;
        return n;
    };
    EXPECT_EQ(shown(), 0);
    features::ChatLogic::deactivateTime = 600;
    engine::Input::injectPointerDown({200, 300});
    frames(1);
    engine::Input::injectPointerUp({200, 300});
    frames(1);
    EXPECT_EQ(features::ChatLogic::deactivateTime, 0) << "the touch did not reach the chat";
    EXPECT_EQ(shown(), 1);
    for (auto* g : parent->getComponentsInChildren<engine::Graphic>(true))
        EXPECT_FALSE(g->raycastTarget) << "a burst takes the taps that follow it";
    frames(90);
    EXPECT_EQ(shown(), 0) << "the burst never ended";
    features::ChatLogic::deactivateTime = 0;
    UIManager::isTouchEffect = false;
}

}  // namespace screen_effects_test
