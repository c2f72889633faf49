// The mileage roulette's spin-up: one animation made with the popup, standing still until the first spin, and played
// again from its start for every spin, so that a wheel spun many times carries one spin-up, not one a spin.
#include <gtest/gtest.h>

#include <memory>

#include "engine/animation/Tween.h"
#include "engine/layout/Layouts.h"
#include "engine/render/Sprite.h"
#include "engine/scene/Time.h"
#include "engine/widgets/Kit.h"
#include "features/rewards/RewardsInstall.h"
#include "features/shop/ShopInstall.h"
#include "features/shop/screens/token/PageShopMileage.h"
#include "foundation/ui/UIInstall.h"
#include "support/EngineFixture.h"

namespace mileage_roulette_wheel_test {

using namespace features;

namespace {

class MileageRouletteWheelTest : public testing_support::EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        engine::installWidgets();
        ui::install();
        installRewards();
        installShop();
        engine::Sprites::setResolver(testing_support::anySprite);
        testing_support::loadRepositoryLayouts();
        host = testing_support::makeUiCanvas();
        popup = engine::Layouts::open<PopupMileageRoulette>("shop/Popup-MileageRoulette", host.get());
        ASSERT_NE(popup, nullptr);
        popup->onCreate();
    }
    void TearDown() override {
        host.reset();
        engine::Sprites::setResolver(nullptr);
        EngineTest::TearDown();
    }
    /// The animations the wheel carries, and how many of them are playing.
    std::pair<int, int> wheelTweens() const {
        auto* player = popup->_wheelTransform->getComponent<engine::TweenPlayer>();
        if (!player) return {0, 0};
        int playing = 0;
        for (auto& t : player->tweens()) playing += t->isPlaying() ? 1 : 0;
        return {static_cast<int>(player->tweens().size()), playing};
    }
    std::shared_ptr<engine::GameObject> host;
    PopupMileageRoulette* popup = nullptr;
};

}  // namespace

TEST_F(MileageRouletteWheelTest, TheSpinUpIsMadeWithThePopupAndPlayedAgainForEverySpin) {
    EXPECT_EQ(wheelTweens(), std::make_pair(1, 0)) << "made with the popup, standing still";
    EXPECT_FLOAT_EQ(popup->_wheelTransform->localEulerAngles().z, 0.f) << "the wheel stays at rest until a spin";

    popup->AfterMileageRoulette({}, 3);
    EXPECT_EQ(wheelTweens(), std::make_pair(1, 1)) << "the first spin plays the one spin-up";
    popup->AfterMileageRoulette({}, 5);
    EXPECT_EQ(wheelTweens(), std::make_pair(1, 1)) << "a second spin plays it again rather than adding another";
}

}  // namespace mileage_roulette_wheel_test
