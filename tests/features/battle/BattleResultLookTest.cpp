// A result popup plays its outcome on its panel: a win swells it and turns its rim and title gold, a defeat shakes it
// and turns them red, and the popup's close puts its colours back for the next opening.
#include <gtest/gtest.h>

#include <string>

#include "app/Features.h"
#include "engine/animation/Animator.h"
#include "engine/layout/Layouts.h"
#include "engine/layout/Theme.h"
#include "engine/scene/GameObject.h"
#include "engine/text/Label.h"
#include "engine/widgets/Image.h"
#include "features/battle/screens/UIBattleResultBase.h"
#include "features/battle/view/BattleViewFeature.h"
#include "features/social/raid/screens/RaidBattleViews.h"
#include "features/startup/StartupInstall.h"
#include "support/EngineFixture.h"

namespace battle_result_look_test {

using namespace features;

// Loads real popup layouts onto a test canvas, unlike a popup assembled by hand, so these tests
// depend on the shipped layouts and on the component types registered for them.
class BattleResultLookTest : public testing_support::LayoutCanvasTest {
protected:
    // The features are installed here so that the layouts can resolve their popup components. A
    // layout whose component is not registered would yield no popup, and the null checks in the
    // tests would fail.
    void installScreens() override {
        startup::install();
        features::installBattleView();
        app::installFeatures();
    }
    void SetUp() override {
        LayoutCanvasTest::SetUp();
        auto* root = &host->addComponent<engine::Label>();
        // The result animation runs on the UI root, so a host component must exist before a popup
        // is activated. The hook is static and is cleared in teardown before the base fixture
        // takes the canvas down.
        UIBase::uiRootHost = [root] { return static_cast<engine::Component*>(root); };
    }
    void TearDown() override {
        UIBase::uiRootHost = nullptr;
        LayoutCanvasTest::TearDown();
    }
};

// Compares red, green and blue with a tolerance of 0.01 and ignores alpha, so a fade does not
// affect the result.
bool sameColour(engine::Color a, engine::Color b) {
    return std::abs(a.r - b.r) < 0.01f && std::abs(a.g - b.g) < 0.01f && std::abs(a.b - b.b) < 0.01f;
}

TEST_F(BattleResultLookTest, TheOutcomeColoursThePanelAndTheCloseRestoresIt) {
    auto* root = engine::Layouts::load("towers/Popup-BattleResultTower", host.get());
    // A layout that fails to load gives a null popup here, so the assertion below reports it
    // instead of the test crashing.
    auto* popup = root ? root->getComponent<UIBattleResultBase>() : nullptr;
    ASSERT_NE(popup, nullptr);
    popup->onCreate();
    ASSERT_TRUE(popup->_anim) << "the popup plays the shared result animation";
    auto* rim = popup->gameObject().findDeep("Panel")->getComponent<engine::Image>();
    auto* title = popup->gameObject().find("Panel/Inner/Header/Title")->getComponent<engine::Label>();
    ASSERT_TRUE(rim && title);
    using engine::Theme;
    // The win is repeated after the defeat to show that one popup instance can be reused: neither
    // the red of the defeat nor the earlier gold may leak into the next opening.
    const struct {
        bool win;
        const char* colour;
    } cases[] = {{true, "primary"}, {false, "lack"}, {true, "primary"}};
    for (auto& c : cases) {
        // The qualified call runs the base version even if the loaded popup overrides it. This
        // keeps the test on the shared outcome animation, and the base's own parameter is all it
        // needs.
        popup->UIBattleResultBase::onActivate(UIBattleResultBase::makeParam(c.win));
        // The colours are read one second in, at 60 frames a second, when the rim and title must
        // have arrived at the outcome's theme colour.
        frames(60);
        EXPECT_TRUE(sameColour(rim->color, Theme::color(c.colour))) << c.colour;
        EXPECT_TRUE(sameColour(title->color, Theme::color(c.colour))) << c.colour;
        // Closing goes through the base version as well, so that it undoes exactly what the base
        // activation did. The resting colours are the theme's "raised" for the rim and "text" for
        // the title.
        popup->UIBattleResultBase::onDeactivate();
        frames(5);
        EXPECT_TRUE(sameColour(rim->color, Theme::color("raised"))) << "after " << c.colour;
        EXPECT_TRUE(sameColour(title->color, Theme::color("text"))) << "after " << c.colour;
    }
}

// Every result popup's layout has the panel, its inner surface and its title that the animation plays on.
TEST_F(BattleResultLookTest, EveryResultLayoutHasWhatTheAnimationMoves) {
    // A new result popup layout has to be added to this list by hand, since nothing here discovers
    // layouts.
    const char* layouts[] = {"Abyss/Popup-BattleResult_AbyssInfinite",
                             "Battle/Popup-BattleResult_EventDungeon",
                             "Battle/Popup-BattleResult_GVG",
                             "arena/Popup-BattleResult_Arena",
                             "captain/Popup-BattleResult_CaptainAwaken",
                             "captain/Popup-BattleResult_Promo",
                             "companions/Popup-BattleResult_Pet_Crystal_Dungeon",
                             "dungeons/Popup-BattleResult_FlyIsland",
                             "dungeons/Popup-BattleResult_MagiciteMine",
                             "dungeons/Popup-BattleResult_SoulDungeon",
                             "dungeons/Popup-BattleResult_Wasteland",
                             "farm/Popup-BattleResult_Farm",
                             "guild_boss/Popup-BattleResult_GuildBoss",
                             "islands/Popup-BattleResult_Island",
                             "raid/Popup-BattleResult_Raid",
                             "towers/Popup-BattleResultTower",
                             "towers/Popup-BattleResultTowerInfinite",
                             "towers/PopupBattleResultLevelTower"};
    for (const char* layout : layouts) {
        auto* root = engine::Layouts::load(layout, host.get());
        auto* popup = root ? root->getComponent<UIBattleResultBase>() : nullptr;
        ASSERT_NE(popup, nullptr) << layout;
        // A missing path is only an expectation, so every gap in a layout is reported in one run.
        // A missing popup is an assertion and ends the test at that layout.
        for (const char* path : {"Panel", "Panel/Inner", "Panel/Inner/Header/Title"})
            EXPECT_NE(popup->gameObject().find(path), nullptr) << layout << ": " << path;
    }
}

// The raid's result hands its confirm button to the shared result hook when it is made: the base wires the one press
// that leaves the popup.
TEST_F(BattleResultLookTest, TheRaidResultHandsItsConfirmToTheSharedHook) {
    auto* root = engine::Layouts::load("raid/Popup-BattleResult_Raid", host.get());
    auto* popup = root ? root->getComponent<PopupBattleResultRaid>() : nullptr;
    ASSERT_NE(popup, nullptr);
    popup->onCreate();
    // Both handles must lead to the same button object, not merely to two buttons that look alike.
    EXPECT_EQ(popup->_confirmBtn.tryGet(), &*popup->_confirm);
    // Exactly one listener is expected. With a second one, a single press would run two handlers,
    // and with none the popup could not be left by this button.
    EXPECT_EQ(popup->_confirm->onClick.count(), 1u);
}

}  // namespace battle_result_look_test
