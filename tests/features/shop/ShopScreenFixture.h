#pragma once
// A shop screen opened from its layout on a canvas of its own, with the shop's and the rewards' widgets known.
#include <memory>

#include "engine/layout/Layouts.h"
#include "engine/render/Sprite.h"
#include "engine/widgets/Kit.h"
#include "features/rewards/RewardsInstall.h"
#include "features/shop/ShopInstall.h"
#include "foundation/ui/UIInstall.h"
#include "support/EngineFixture.h"

namespace shop_screen_fixture {

class ShopScreenTest : public testing_support::EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        engine::installWidgets();
        ui::install();
        features::installRewards();
        features::installShop();
        engine::Sprites::setResolver(testing_support::anySprite);
        testing_support::loadRepositoryLayouts();
        host = testing_support::makeUiCanvas();
    }
    void TearDown() override {
        host.reset();
        engine::Sprites::setResolver(nullptr);
        EngineTest::TearDown();
    }
    std::shared_ptr<engine::GameObject> host;
};

}  // namespace shop_screen_fixture
