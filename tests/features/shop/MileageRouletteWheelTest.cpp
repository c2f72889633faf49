// The mileage roulette's spin-up: one animation made with the popup, standing still until the first spin, and played
// again from its start for every spin, so that a wheel spun many times carries one spin-up, not one a spin.
#include <gtest/gtest.h>

#include <memory>

#include "ShopScreenFixture.h"
#include "engine/animation/Tween.h"
#include "engine/layout/Layouts.h"
#include "engine/scene/Time.h"
#include "features/shop/screens/token/PageShopMileage.h"

namespace mileage_roulette_wheel_test {

using namespace features;

namespace {

class MileageRouletteWheelTest : public shop_screen_fixture::ShopScreenTest {
protected:
    void SetUp() override {
        ShopScreenTest::SetUp();
        popup = engine::Layouts::open<PopupMileageRoulette>("shop/Popup-MileageRoulette", host.get());
        ASSERT_NE(popup, nullptr);
        popup->onCreate();
    }
    /// The animations the wheel carries, and how many of them are playing.
    std::pair<int, int> wheelTweens() const {
        auto* player = popup->_wheelTransform->getComponent<engine::TweenPlayer>();
        if (!player) return {0, 0};
        int playing = 0;
        for (auto& t : player->tweens()) playing += t->isPlaying() ? 1 : 0;
        return {static_cast<int>(player->tweens().size()), playing};
    }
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
