/*
 * Drives a battle result popup through opening, countdown, toggling and closing, and checks the
 * notice text, the animator flag and how often it continues. The fixture builds the popup by hand
 * from bare components, so no layout is loaded, and a test subclass supplies the save key and the
 * duration and counts each finished countdown. Tests switch auto-continue on in the per-account
 * save before they open the popup, then step frames to pass time. The UI root hook and the time
 * scale are static and shared, so teardown resets both.
 */
#include <gtest/gtest.h>

#include "engine/animation/Animator.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Time.h"
#include "engine/text/Label.h"
#include "engine/widgets/Toggle.h"
#include "features/battle/screens/UIBattleResultBase.h"
#include "foundation/core/CSave.h"
#include "foundation/core/Locale.h"
#include "support/EngineFixture.h"

namespace battle_result_base_test {

using namespace features;

namespace {
/// A content's result popup that continues into its next battle.
class PopupTestResult : public UIBattleResultBase {
    COMPONENT(PopupTestResult)
public:
    std::string key = "test_auto_continue";
    float seconds = 2;
    int continued = 0;
    std::string GetAutoContinueSaveKey() const override { return key; }
    float GetAutoContinueCountdownSec() const override { return seconds; }
    void OnAutoContinueCountdownFinished() override { ++continued; }
};

// Owns the popup's object and a separate UI root object. The raw popup pointer belongs to obj and
// is valid only as long as obj lives.
class BattleResultBaseTest : public testing_support::EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        obj = engine::GameObject::create("PopupTestResult");
        popup = &obj->addComponent<PopupTestResult>();
        auto& a = obj->addComponent<engine::Animator>();
        // The controller needs just the integer parameter that the popup writes. Its single state
        // has no motion, so the tests read the outcome from the parameter alone.
        a.setController(engine::AnimatorController::parse(
            R"({"parameters": {"BattleResult_Flag": "Int"}, "layers": [{"name": "base", "states": [{"name": "s"}]}]})"));
        popup->_anim = a.handle<engine::Animator>();
        auto tog = engine::GameObject::create("tog", obj.get());
        popup->_autoContinueTog = tog->addComponent<engine::Toggle>().handle<engine::Toggle>();
        auto note = engine::GameObject::create("note", obj.get());
        popup->_autoContinueNoticeText = note->addComponent<engine::Label>().handle<engine::Label>();
        // Creation comes after the animator, toggle and label handles are set, because nothing
        // else in this fixture fills them.
        popup->onCreate();
        root = engine::GameObject::create("UIRoot");
        auto* host = &root->addComponent<engine::Label>();
        // The lambda keeps a raw pointer into root, so the hook may not outlive that object. A
        // label serves as host only because some component is needed there.
        UIBase::uiRootHost = [host] { return static_cast<engine::Component*>(host); };
    }
    void TearDown() override {
        UIBase::uiRootHost = nullptr;
        engine::Time::timeScale = 1;
        EngineTest::TearDown();
    }
    std::string notice() const { return popup->_autoContinueNoticeText->text(); }
    /// Opens the popup as the screens do: activated while it is still hidden, shown a frame later.
    void open(const ParamRef& param) {
        obj->setActive(false);
        popup->onActivate(param);
        frames(1);
        obj->setActive(true);
        popup->AfterActivate();
    }
    std::shared_ptr<engine::GameObject> obj, root;
    PopupTestResult* popup = nullptr;
};
}  // namespace

TEST_F(BattleResultBaseTest, TheCountdownKeepsRealSecondsAndContinuesOnce) {
    // Seconds are rounded up and never fall below 1: 2.2 shows as 3, while 0 and -4 both show as
    // 1.
    EXPECT_EQ(UIBattleResultBase::CountdownSeconds(2.2f), 3);
    EXPECT_EQ(UIBattleResultBase::CountdownSeconds(0), 1);
    EXPECT_EQ(UIBattleResultBase::CountdownSeconds(-4), 1);

    // The notice's words are the popup's own: texts the servers lay over the packaged ones leave them.
    foundation::Locale::localeDataSet(
        "BATTLE_RESULT.AUTO_CONTINUE||Auto battle\nBATTLE_RESULT.AUTO_CONTINUE_IN||Next battle in {0}s\n");
    foundation::CSave::SetBoolByAccount(popup->key, "", true);
    popup->seconds = 2.2f;
    // A frozen and a doubled game clock must give the same notice. After 61 frames, a countdown on
    // scaled time would still show 3 at scale 0 and already show 1 at scale 2.
    for (float scale : {0.f, 2.f}) {
        engine::Time::timeScale = scale;
        popup->continued = 0;
        open(UIBattleResultBase::makeParam(true));
        EXPECT_EQ(notice(), "自动战斗 3秒");
        frames(61);
        EXPECT_EQ(notice(), "自动战斗 2秒") << scale;
        frames(120);
        EXPECT_EQ(popup->continued, 1) << scale;
        EXPECT_EQ(notice(), "自动战斗");
        popup->onDeactivate();
    }
}

// The animation and the countdown run on the UI root: a popup laid aside while it counts still goes on, and its
// animation plays once it shows.
TEST_F(BattleResultBaseTest, TheCountdownGoesOnWhileThePopupIsHidden) {
    foundation::CSave::SetBoolByAccount(popup->key, "", true);
    obj->setActive(false);
    popup->onActivate(UIBattleResultBase::makeParam(false));
    // 150 frames are 2.5 seconds at 60 a second, past the default 2 second countdown.
    frames(150);
    EXPECT_EQ(popup->continued, 1) << "counted while hidden";
    EXPECT_EQ(popup->_anim->getInteger("BattleResult_Flag"), 0) << "the animation waits for the popup to show";
    obj->setActive(true);
    frames(2);
    EXPECT_EQ(popup->_anim->getInteger("BattleResult_Flag"), -1);
    popup->onDeactivate();
}

TEST_F(BattleResultBaseTest, ClosingOrTurningOffStopsItAndEachAccountKeepsItsChoice) {
    foundation::CSave::SetBoolByAccount(popup->key, "", true);
    open(UIBattleResultBase::makeParam(true));
    frames(30);
    popup->onDeactivate();
    frames(200);
    EXPECT_EQ(popup->continued, 0) << "closing during the countdown never continues";
    EXPECT_EQ(popup->_anim->getInteger("BattleResult_Flag"), 0);

    open(UIBattleResultBase::makeParam(true));
    // Switching the toggle off in mid-countdown must do three things: change the notice, store the
    // choice and stop the count.
    popup->_autoContinueTog->setOn(false);
    EXPECT_EQ(notice(), "勾选将自动战斗");
    // The fallback passed here is true, so a false result can only come from a stored value. For
    // account 42 the same fallback shows that the false was not written there too.
    EXPECT_FALSE(foundation::CSave::GetBoolByAccount(popup->key, "", true)) << "the choice is remembered";
    EXPECT_TRUE(foundation::CSave::GetBoolByAccount(popup->key, "42", true)) << "another account keeps its own";
    frames(200);
    EXPECT_EQ(popup->continued, 0);
    popup->onDeactivate();

    // Without a key the popup opens without a countdown; the toggle still starts one, storing nothing.
    popup->key.clear();
    open(nullptr);
    frames(2);
    EXPECT_EQ(popup->_anim->getInteger("BattleResult_Flag"), -1) << "no outcome is a defeat";
    EXPECT_FALSE(popup->counting());
    popup->_autoContinueTog->setOn(true);
    EXPECT_TRUE(popup->counting());
    // 130 frames are about 2.17 seconds, just enough for the 2 second countdown that the toggle
    // started.
    frames(130);
    EXPECT_EQ(popup->continued, 1);
}

}  // namespace battle_result_base_test
