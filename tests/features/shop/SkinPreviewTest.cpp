// The skin illustration popup's set-up: its back button is wired before its illustration host is made, so that a
// host that cannot be made leaves a popup that still closes.
#include <gtest/gtest.h>

#include <string>

#include "ShopScreenFixture.h"
#include "engine/core/Log.h"
#include "features/shop/screens/skin/PopupShopSkinInfo.h"
#include "foundation/core/Log.h"

namespace skin_preview_test {

using namespace features;

namespace {
class SkinPreviewTest : public shop_screen_fixture::ShopScreenTest {};
}  // namespace

TEST_F(SkinPreviewTest, TheIllustrationPopupWiresItsBackButtonBeforeItMakesItsIllustrationHost) {
    expectErrors();  // with no asset facade here, the host's shared picture cannot be loaded
    auto* popup = engine::Layouts::open<PopupShopSkinIllustDetail>("shop/Popup-Shop_Costume_Detail", host.get());
    ASSERT_NE(popup, nullptr);
    // The host asks for its shared picture as it is made; the answer (a failure, here) comes at once.
    int wiredWhenHostMade = -1;
    int listener = engine::Log::listen([&](engine::LogLevel, std::string_view marked) {
        auto line = foundation::Log::plain(marked);
        if (line.find("[UIFullIllustManager]") != std::string_view::npos && wiredWhenHostMade < 0)
            wiredWhenHostMade = static_cast<int>(popup->_backBtn->onClick.count());
    });
    popup->onCreate();
    engine::Log::unlisten(listener);
    EXPECT_EQ(wiredWhenHostMade, 1) << "the back button is wired by the time the host is made";
}

}  // namespace skin_preview_test
