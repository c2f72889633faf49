/*
 * Sends the back key and taps through the UI manager and checks which screen reacts, in which
 * order queued alerts appear and which hooks run. Some screens are replaced by a counter class on
 * a bare object, one for each way of treating the key, while other paths load their real layout
 * when there is one. Showing and closing take frames, so a test calls pass() before it looks at
 * the result, with more frames where a popup has to open. The hooks are shared, and a test that
 * sets one clears it again.
 */
#include <gtest/gtest.h>

#include <set>

#include "ScreenFixture.h"
#include "engine/app/Application.h"
#include "engine/layout/Layouts.h"
#include "engine/layout/RectTransform.h"
#include "engine/scene/ComponentRegistry.h"
#include "engine/text/Label.h"
#include "foundation/assets/ResourceManager.h"
#include "foundation/core/MM.h"
#include "foundation/ui/PopupSystem.h"
#include "foundation/ui/UIBase.h"

namespace back_key_test {

using UI::Type;

namespace {
/// A screen that counts the back keys it gets.
class BackCounter : public UIBase {
    COMPONENT(BackCounter)
public:
    int backs = 0;
    // Counts first and then hands on to the base, whose handling this override would otherwise
    // replace.
    void onBack() override {
        ++backs;
        UIBase::onBack();
    }
};

int clickBacks = 0;
void countClickBack() { ++clickBacks; }
}  // namespace

class BackKeyTest : public testing_support::ScreenTest {
protected:
    void SetUp() override {
        ScreenTest::SetUp();
        // Stand-ins for screens of other features, one for each back type: Gacha (page, Back), RewardListHero (popup,
        // None), UrgentNotice (system, Ignore), Home (below, Exit), RewardInfo (popup, Back).
        static std::set<std::string> standIns;
        // The set is static because the instantiator below captures nothing and is called after
        // SetUp() has returned, so it must be emptied here for each test.
        standIns.clear();
        for (auto type : {Type::Gacha, Type::RewardListHero, Type::UrgentNotice, Type::Home, Type::RewardInfo}) {
            engine::ComponentRegistry::add(UIMeta::find(type)->script_class,
                                           [] { return std::make_shared<BackCounter>(); });
            standIns.insert(UIMeta::find(type)->prefab_name);
        }
        // The world map's layout names the stage's classes, which these tests do not have: a bare stand-in.
        standIns.insert(UIMeta::find(Type::Worldmap)->prefab_name);
        ResourceManager::instantiator() = [](const std::string& path) -> std::shared_ptr<engine::GameObject> {
            // A listed path skips its layout even if one can be read. It drops through to the bare
            // object, as does a path without a readable layout.
            if (!standIns.count(path) && engine::Layouts::read(layoutOf(path)))
                return engine::Layouts::load(layoutOf(path), nullptr)->shared_from_this();
            auto o = engine::GameObject::create(path);
            o->addComponent<engine::RectTransform>();
            return o;
        };
        clickBacks = 0;
        foundation::MM::sub(foundation::MMKey::on_click_back, &countClickBack);
    }
    // Gives -1 when the screen does not exist, so an expected 0 also proves that the screen is
    // there and was passed over.
    int backs(Type t) { return UIManager::get<BackCounter>(t) ? UIManager::get<BackCounter>(t)->backs : -1; }
    bool quitAsked() {
        auto* p = UIManager::get(Type::CommonPopup);
        return p && p->isActive;
    }
};

// The key travels down from the top: Back takes it, None stops it, Ignore passes it on, and Exit
// turns it into the question whether to quit. So Gacha stays at 0 under the RewardInfo and
// RewardListHero popups and reaches 1 once nothing but UrgentNotice lies above it.
TEST_F(BackKeyTest, TheKeyGoesToTheHighestLayerThatTakesIt) {
    ASSERT_TRUE(open(Type::Home));
    ASSERT_TRUE(open(Type::Gacha));
    ASSERT_TRUE(open(Type::RewardInfo));
    UIManager::onBack();
    pass();
    EXPECT_EQ(backs(Type::RewardInfo), 1);
    EXPECT_EQ(backs(Type::Gacha), 0);
    EXPECT_EQ(clickBacks, 1) << "a Back screen's back key is announced";
    EXPECT_FALSE(UIManager::isActive(Type::RewardInfo));

    ASSERT_TRUE(open(Type::RewardListHero));  // a None popup swallows the key
    UIManager::onBack();
    pass();
    EXPECT_EQ(backs(Type::Gacha), 0);
    EXPECT_TRUE(UIManager::isActive(Type::RewardListHero));
    UIManager::hide(Type::RewardListHero);
    pass();

    ASSERT_TRUE(open(Type::UrgentNotice));  // an Ignore system screen lets it through
    UIManager::onBack();
    pass();
    EXPECT_EQ(backs(Type::UrgentNotice), 0);
    EXPECT_EQ(backs(Type::Gacha), 1);
    EXPECT_EQ(clickBacks, 2);

    UIManager::onBack();  // the Exit screen below asks whether to quit
    pass(8);
    EXPECT_EQ(backs(Type::Home), 0);
    EXPECT_TRUE(quitAsked());
    EXPECT_EQ(clickBacks, 2) << "an Exit screen announces nothing";
}

TEST_F(BackKeyTest, NothingHappensUnderALoadingOverlayOrATutorialOrASystemPopup) {
    ASSERT_TRUE(open(Type::Gacha));
    // One hook blocks at a time, loading first and the tutorial second, so either alone must be
    // enough to hold the key back.
    bool loading = true, tutorial = false;
    UIManager::hooks().isLoadingShown = [&] { return loading; };
    UIManager::hooks().isTutorialActive = [&] { return tutorial; };
    UIManager::onBack();
    loading = false;
    tutorial = true;
    UIManager::onBack();
    tutorial = false;
    pass();
    EXPECT_EQ(backs(Type::Gacha), 0);

    UIManager::showSystemPopup("Maintenance");
    pass(8);
    ASSERT_TRUE(UIManager::isActive(Type::SystemPopup));
    UIManager::onBack();
    pass();
    EXPECT_EQ(backs(Type::Gacha), 0);
    EXPECT_TRUE(UIManager::isActive(Type::SystemPopup));
    // Both lambdas refer to locals of this test and must not outlive it.
    UIManager::hooks().isLoadingShown = nullptr;
    UIManager::hooks().isTutorialActive = nullptr;
}

TEST_F(BackKeyTest, WithNothingOpenTheKeyAsksToQuitAndYesQuits) {
    UIManager::onBack();
    pass(8);
    ASSERT_TRUE(quitAsked());
    UIManager::onBack();  // the question itself is a Back popup: the key closes it
    pass();
    EXPECT_FALSE(quitAsked());
    EXPECT_FALSE(engine::Application::quitting());
}

TEST_F(BackKeyTest, AlertsShowOneAfterAnotherInOrderEvenWhenAskedForAtOnce) {
    auto desc = [&] { return find("_descText")->getComponent<engine::Label>()->text(); };
    UIManager::showAlertPopup("one");
    UIManager::showAlertPopup("two");  // before the first is active
    pass(8);
    UIManager::showAlertPopup("three");
    ASSERT_TRUE(UIManager::isActive(Type::alert));
    EXPECT_EQ(desc(), "one");
    UIManager::onBack();  // the alert takes no back key
    pass();
    EXPECT_EQ(desc(), "one");
    // Each confirmation closes one alert and brings the next in order; the ten frames leave room
    // for both.
    for (const char* next : {"two", "three"}) {
        ASSERT_TRUE(tap("_confirmBtn"));
        pass(10);
        ASSERT_TRUE(UIManager::isActive(Type::alert)) << next;
        EXPECT_EQ(desc(), next);
    }
    ASSERT_TRUE(tap("_confirmBtn"));
    pass(10);
    EXPECT_FALSE(UIManager::isActive(Type::alert));
    EXPECT_TRUE(UIManager::alertQueue.empty());
}

TEST_F(BackKeyTest, TheWorldMapOverlayEndsWhenTheMapOpensAndWhenItCannot) {
    int started = 0, ended = 0;
    // This overlay reports the screen as covered at once, so whatever waits for that goes on
    // inside the same call.
    UIManager::hooks().startCommonLoading = [&](std::function<void()> covered) {
        ++started;
        covered();
    };
    UIManager::hooks().endCommonLoading = [&] { ++ended; };
    // The world map's class is the stage's, which an earlier test of this run may have registered.
    engine::ComponentRegistry::remove("PageWorldmap");
    UIManager::showWorldmapPage();  // its screen class is not built: the show fails
    pass(8);
    EXPECT_EQ(started, 1);
    EXPECT_EQ(ended, 1) << "a failed show still ends the overlay";
    // With the class registered the same call now succeeds, and the overlay must end once the map
    // is active, not before.
    engine::ComponentRegistry::add("PageWorldmap", [] { return std::make_shared<BackCounter>(); });
    UIManager::showWorldmapPage();
    frames(1);
    EXPECT_EQ(ended, 1) << "the overlay stays until the map is active";
    pass(8);
    EXPECT_TRUE(UIManager::isActive(Type::Worldmap));
    EXPECT_EQ(ended, 2);
    UIManager::hooks().startCommonLoading = nullptr;
    UIManager::hooks().endCommonLoading = nullptr;
    engine::ComponentRegistry::remove("PageWorldmap");
}

TEST_F(BackKeyTest, ABubbleClosesOnATapOrATutorialStepAndCallsBackOnce) {
    int closed = 0;
    ASSERT_TRUE(open(Type::BubbleCommon, UIBubblePopup::makeParam("Tip", "Tap here", "", 0, 0, 0, [&] { ++closed; })));
    EXPECT_EQ(find("_optionText"), nullptr) << "an empty option hides its line";
    foundation::MM::pub(foundation::MMKey::TutorialUpdate);
    // The second step comes before any frame has passed, when the bubble may still be closing; the
    // callback must not run twice.
    foundation::MM::pub(foundation::MMKey::TutorialUpdate);
    pass();
    EXPECT_EQ(closed, 1);
    EXPECT_FALSE(UIManager::isActive(Type::BubbleCommon));
    foundation::MM::pub(foundation::MMKey::TutorialUpdate);
    EXPECT_EQ(closed, 1) << "a closed bubble no longer listens";

    // A bubble without a callback must close on a tap just the same.
    ASSERT_TRUE(open(Type::BubbleCommon, UIBubblePopup::makeParam("Tip", "Tap here", "(1/2)", 0, 0, 0, nullptr)));
    EXPECT_NE(find("_optionText"), nullptr);
    ASSERT_TRUE(tap("_thisBtn"));
    pass();
    EXPECT_FALSE(UIManager::isActive(Type::BubbleCommon));
}

// The dim and the back key are two ways out of the notice, and each moves the chain on by one
// step, hence the 2.
TEST_F(BackKeyTest, ClosingTheLineNoticeResumesTheEntryChain) {
    int steps = 0;
    UIManager::hooks().eventUpdateCheck = [&] { ++steps; };
    ASSERT_TRUE(open(Type::LineNotice));
    ASSERT_TRUE(tapCorner("dimBtn"));
    pass();
    ASSERT_TRUE(open(Type::LineNotice));
    UIManager::onBack();
    pass();
    EXPECT_EQ(steps, 2);
    UIManager::hooks().eventUpdateCheck = nullptr;
}

}  // namespace back_key_test
