#pragma once
// A shop screen opened from its layout on a canvas of its own, with the shop's and the rewards' widgets known.
#include <memory>

#include "engine/layout/Layouts.h"
#include "features/rewards/RewardsInstall.h"
#include "features/shop/ShopInstall.h"
#include "foundation/ui/UIInstall.h"
#include "support/EngineFixture.h"

namespace shop_screen_fixture {

class ShopScreenTest : public testing_support::LayoutCanvasTest {
protected:
    void installScreens() override {
        ui::install();
        features::installRewards();
        features::installShop();
    }
};

}  // namespace shop_screen_fixture
