#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/device/Device.h"
#include "features/home/screens/PageQuickMenu.h"
#include "support/FakeDevice.h"

namespace quick_menu_test {

// The quick menu opens the addresses that its tables name only when they are web addresses; anything else (a file,
// a script, another scheme, an empty text) is refused and never reaches the device.
TEST(QuickMenu, OnlyWebAddressesFromTheTablesAreOpened) {
    auto device = std::make_shared<testing_support::FakeDevice>();
    engine::Device::install(device);
    struct Case {
        const char* address;
        bool opened;
    } cases[] = {{"https://intro.example/page", true},
                 {"HTTP://intro.example", true},
                 {"http://", false},
                 {"file:///etc/passwd", false},
                 {"javascript:alert(1)", false},
                 {"mailto:team@example.com", false},
                 {"intro.example", false},
                 {"", false}};
    std::vector<std::string> expected;
    for (const auto& c : cases) {
        EXPECT_EQ(PageQuickMenu::openWebAddress(c.address), c.opened) << c.address;
        if (c.opened) expected.push_back(c.address);
    }
    EXPECT_EQ(device->opened, expected);
    engine::Device::install(nullptr);
}

}  // namespace quick_menu_test
