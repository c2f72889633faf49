// The opening's identity card keeps one stamp animation, made with the card and still until the card is confirmed;
// each confirmation plays that one again, and its end leads the story on a second later.
#include <gtest/gtest.h>

#include <memory>
#include <utility>

#include "engine/animation/Tween.h"
#include "engine/layout/Layouts.h"
#include "engine/render/Sprite.h"
#include "features/captain/CaptainInstall.h"
#include "features/captain/screens/user_info/PopupTutoCaptain.h"
#include "features/rewards/RewardsInstall.h"
#include "foundation/core/MM.h"
#include "foundation/ui/UIInstall.h"
#include "support/EngineFixture.h"

namespace tutorial_captain_card_test {

using namespace features;

namespace {

class TutorialCaptainCardTest : public testing_support::LayoutCanvasTest {
protected:
    void installScreens() override {
        ui::install();
        installRewards();
        installCaptain();
    }
    void SetUp() override {
        LayoutCanvasTest::SetUp();
        card = engine::Layouts::open<PopupTutoCaptain>("captain/Popup-TutoCaptain", host.get());
        ASSERT_NE(card, nullptr);
        card->onCreate();
        foundation::MM::sub(foundation::MMKey::TutorialFinishCustom, this, &TutorialCaptainCardTest::Finished);
    }
    void TearDown() override {
        foundation::MM::unsub(foundation::MMKey::TutorialFinishCustom, this, &TutorialCaptainCardTest::Finished);
        LayoutCanvasTest::TearDown();
    }
    void Finished() { ++finished; }
    /// The stamp's animations, and how many of them are playing.
    std::pair<int, int> stampTweens() const {
        auto* player = card->_finishCustom->getComponent<engine::TweenPlayer>();
        if (!player) return {0, 0};
        int playing = 0;
        for (auto& t : player->tweens()) playing += t->isPlaying() ? 1 : 0;
        return {static_cast<int>(player->tweens().size()), playing};
    }
    PopupTutoCaptain* card = nullptr;
    int finished = 0;
};

}  // namespace

TEST_F(TutorialCaptainCardTest, TheStampIsMadeWithTheCardAndPlayedAgainAtEachConfirmation) {
    EXPECT_EQ(stampTweens(), std::make_pair(1, 0)) << "made with the card, still";
    EXPECT_FALSE(card->_finishCustom->activeSelf()) << "no stamp before the card is confirmed";

    card->afterConfirm();
    EXPECT_TRUE(card->_finishCustom->activeSelf());
    EXPECT_EQ(stampTweens(), std::make_pair(1, 1));
    frames(30);
    EXPECT_EQ(finished, 0) << "the story waits a second after the stamp settles";
    frames(60);
    EXPECT_EQ(finished, 1);

    // Stamped again (the card of an opening played again), it plays the same animation.
    card->afterConfirm();
    EXPECT_EQ(stampTweens(), std::make_pair(1, 1));
}

}  // namespace tutorial_captain_card_test
