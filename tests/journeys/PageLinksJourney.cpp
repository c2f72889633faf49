// The buttons that open a page outside the game (the stage's community and news, the menu's notices, community and
// about the game, the title's terms and announcement): where the page cannot open (a desktop has no store pages, a
// machine with nothing to open links), the player is told so on the screen, and the game stays where it was.
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "engine/device/Device.h"
#include "foundation/core/Locale.h"
#include "foundation/ui/UIManager.h"
#include "support/Driver.h"
#include "support/FakeDevice.h"
#include "support/Journey.h"
#include "support/TitleSignIn.h"

namespace page_links_journey {

using namespace testing_support;

namespace {

/// Taps the button and waits for the note that the page cannot open, then for it to go; the reason when it does
/// not show.
std::string toldItCannotOpen(Driver& driver, const std::string& button) {
    auto tapped = driver.tap(button);
    if (!tapped.ok) return "tap " + button + ": " + tapped.output;
    const std::string note = foundation::Locale::get("COMMON.PAGE_CANNOT_OPEN");
    bool shown = false;
    for (int i = 0; i < 20 && !shown; ++i) {
        driver.wait(0.1);
        shown = driver.tree().find(note) != std::string::npos;
    }
    if (!shown) return button + " showed nothing";
    for (int i = 0; i < 80 && driver.tree().find(note) != std::string::npos; ++i) driver.wait(0.1);
    return {};
}

}  // namespace

TEST(PageLinksJourney, TheTitlesTermsAndAnnouncementSayWhenTheyCannotOpen) {
    auto device = std::make_shared<FakeDevice>();
    device->opens = false;
    DriverOptions options;
    options.title = true;
    Driver driver(options);
    std::string why;
    ASSERT_TRUE(driver.start(&why)) << why;
    engine::Device::install(device);
    for (int i = 0; i < 100 && !driver.find("_btn_Announ"); ++i) driver.wait(0.1);
    int asked = 0;
    for (const char* button : {"_btn_Announ", "_userAgreementBtn", "_privacyPolicyBtn"}) {
        if (!driver.find(button)) continue;
        ++asked;
        EXPECT_EQ(toldItCannotOpen(driver, button), "");
    }
    EXPECT_GT(asked, 0) << "the title shows its buttons";
    engine::Device::install(nullptr);
    for (auto& e : driver.unexpectedErrors()) ADD_FAILURE() << "error logged: " << e;
}

TEST(PageLinksJourney, TheStagesAndTheMenusPagesSayWhenTheyCannotOpen) {
    auto device = std::make_shared<FakeDevice>();
    device->opens = false;
    Driver driver(veteranAtTitle());
    std::string why;
    ASSERT_TRUE(signInToQuietHome(driver, &why)) << why;
    engine::Device::install(device);
    int asked = 0;
    // The stage's community (the store's page) and news (a web page).
    for (const char* button : {"_taptapCommunityBtn", "tBtn_Taptap_2"}) {
        if (!driver.find(button)) continue;
        ++asked;
        EXPECT_EQ(toldItCannotOpen(driver, button), "");
    }
    // The menu's notices (the store's board), community and about the game (web pages).
    ASSERT_TRUE(driver.tap("_menuBtn").ok);
    ASSERT_TRUE(driver.until("QuickMenu").ok);
    driver.wait(0.5);
    for (const char* button : {"_noticeBtn", "_communityBtn", "_introBtn"}) {
        SCOPED_TRACE(button);
        if (!driver.find(button)) continue;
        ++asked;
        EXPECT_EQ(toldItCannotOpen(driver, button), "");
        EXPECT_TRUE(UIManager::isActive(UI::Type::QuickMenu)) << "the menu stays";
    }
    EXPECT_GE(asked, 3);
    engine::Device::install(nullptr);
    for (auto& e : driver.unexpectedErrors()) ADD_FAILURE() << "error logged: " << e;
}

}  // namespace page_links_journey
