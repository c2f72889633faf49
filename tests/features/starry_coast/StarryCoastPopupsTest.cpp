// The coast's popups built from their layouts: a found piece's clip, played even when the reward popup is hidden
// before the frame ends, and the research list, whose coin count answers the coin's own message alone.
#include <gtest/gtest.h>

#include "engine/animation/AnimationClip.h"
#include "engine/layout/Layouts.h"
#include "features/contents/starry_coast/StarryCoastInstall.h"
#include "features/contents/starry_coast/data/StarryCoastDataSet.h"
#include "features/contents/starry_coast/screens/StarryCoastScreens.h"
#include "foundation/core/MM.h"
#include "foundation/ui/ResultClip.h"
#include "foundation/ui/UIManager.h"
#include "support/EngineFixture.h"

namespace starry_coast_popups_test {

using namespace features;
using engine::Json;
using D = StarryCoastDataSet;

namespace {

/// The screens' root that runs the screen manager's routines.
class CoastScreensRoot : public engine::Component {
    COMPONENT(CoastScreensRoot)
};

class StarryCoastPopupsTest : public testing_support::EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        installKit();
        installStarryCoast();
        D::reset();
        canvas = testing_support::makeUiCanvas();
        UIManager::init(canvas->addComponent<CoastScreensRoot>());
    }
    void TearDown() override {
        UIManager::reset();
        canvas.reset();
        D::reset();
        EngineTest::TearDown();
    }
    std::shared_ptr<engine::GameObject> canvas;
};

// The piece's clip waits for the end of the frame on the screens' root: the popup hidden in that frame still has it
// played.
TEST_F(StarryCoastPopupsTest, AFoundPiecesClipPlaysAtTheFramesEndEvenWhenThePopupWasHidden) {
    expectErrors();  // no relic atlas is loaded: the piece's picture is logged as missing
    auto* popup = engine::Layouts::open<PopupStarryCoastRelicReward>("Relic/Popup-RewardList_Coast", canvas.get());
    ASSERT_NE(popup, nullptr);
    popup->onCreate();
    for (bool held : {false, true}) {
        SCOPED_TRACE(held ? "a piece already held" : "a new piece");
        auto view = engine::makeRef<RelicTileGetView>();
        view->relic_id = 1;
        view->piece_id = 1;
        view->is_already_get = held;
        popup->gameObject().setActive(true);
        popup->onActivate(PopupStarryCoastRelicReward::MakeParam({view}, nullptr));
        popup->gameObject().setActive(false);
        frames(1);
        auto& slot = *popup->_slotList[0]._anim;
        auto* clips = slot.getComponent<engine::ClipAnimation>();
        ASSERT_NE(clips, nullptr);
        ASSERT_NE(clips->current(), nullptr);
        EXPECT_EQ(clips->current()->name, held ? foundation::ResultClip::Change : foundation::ResultClip::New);
    }
}

// A level-up's message refreshes the rows; the coin count is redrawn only by the coin's own message.
TEST_F(StarryCoastPopupsTest, TheResearchListsCoinCountFollowsTheCoinsOwnMessage) {
    expectErrors();  // the test draws no art
    D::SetPlayer(Json::parse(R"({"coast_coin":100})"));
    auto* popup = engine::Layouts::open<PopupStarryCoastResearch>("Relic/Popup-Worldmap_Coast_Research", canvas.get());
    ASSERT_NE(popup, nullptr);
    popup->onCreate();
    popup->onActivate(nullptr);
    auto shown = [&] { return popup->_coinObj->_enumValueText->text(); };
    EXPECT_EQ(shown(), "100");
    D::Player->coast_coin = 40;
    foundation::MM::pub(foundation::MMKey::StarryCoastResearch);
    EXPECT_EQ(shown(), "100");
    foundation::MM::pub(foundation::MMKey::ChangeCoastCoin);
    EXPECT_EQ(shown(), "40");
    popup->onDeactivate();
}

}  // namespace

}  // namespace starry_coast_popups_test
