// The event shops with real taps: the dungeon event's popup from the main stage, its package tab with the event's
// packs, a token shop purchase that a restart remembers; the holiday's point shop and its package popup, whose
// closing tells the servers it was seen; a player who has not seen the package meets it at home before the other
// purchase suggestions, and only once, in a sequence that goes with the game scene's root; after a late seen-report
// the next suggestion waits for the home page.
#include <gtest/gtest.h>

#include "features/events/contents/screens/EventShopPanels.h"
#include "features/events/contents/screens/HolidayEventScreens.h"
#include "features/events/contents/screens/PopupDungeonEvent.h"
#include "features/events/framework/data/EventDataSet.h"
#include "features/events/framework/data/HolidayEventDataSet.h"
#include "features/shop/logic/InAppLogic.h"
#include "features/startup/UIMain.h"
#include "foundation/core/Locale.h"
#include "foundation/core/TimeControl.h"
#include "foundation/session/LoadingManager.h"
#include "foundation/ui/UIManager.h"
#include "server/Sandbox.h"
#include "support/Driver.h"
#include "support/Journey.h"
#include "support/TempFolder.h"
#include "support/TitleSignIn.h"

namespace event_shops_journey {

using namespace features;
using namespace testing_support;

namespace {

bool openDungeonPopup(Driver& driver, std::string* why) {
    auto tap = tapPast(driver, "_dungeonEventBtn");
    if (!tap.ok || !driver.until("DungeonEvent").ok) {
        *why = "the dungeon event's popup did not open: " + tap.output;
        return false;
    }
    driver.wait(1);
    return true;
}

int boughtOfDungeonShop(int shopId) {
    auto event = EventDataSet::GetEventByType(GameEventType::DungeonEvent);
    auto row = EventDataSet::GetPlayerEventDungeonShop(event ? event->content_id : 0, shopId);
    return row ? row->buy_count : 0;
}

/// Waits at home for the first purchase suggestion or the holiday's package, closing the guild war's presentation
/// that comes before them; the type of the one that came, or none.
UI::Type firstSuggestion(Driver& driver) {
    for (int i = 0; i < 600; ++i) {
        driver.wait(0.1);
        if (UIManager::isActive(UI::Type::GVGPackage)) tapOnScreen(driver, "GVGPackage", "_dimBtn");
        for (auto type : {UI::Type::HolidayEventPackage, UI::Type::ShopInAppInducePurchase})
            if (UIManager::isActive(type)) return type;
    }
    return UI::Type::NONE;
}

}  // namespace

TEST(EventShopsJourney, TheDungeonEventsTokenShopSellsAndARestartRemembers) {
    TempFolder dir("event-shops-journey");
    auto options = veteranAtTitleIn(dir.path());
    {
        Driver driver(options);
        std::string why;
        ASSERT_TRUE(signInToQuietHome(driver, &why)) << why;
        ASSERT_TRUE(openDungeonPopup(driver, &why)) << why;
        auto* popup = UIManager::get<PopupDungeonEvent>(UI::Type::DungeonEvent);
        ASSERT_NE(popup, nullptr);
        EXPECT_NE(popup->_remainTimeText->plainText(), "") << "the event's time left";

        ASSERT_TRUE(driver.tap("_packageTab").ok);
        driver.wait(0.5);
        auto* packages = dynamic_cast<PanelEventShopPackage*>(popup->currentPanel());
        ASSERT_NE(packages, nullptr);
        EXPECT_EQ(packages->groups().size(), 2u) << "the dungeon's pack and the first step of its offer";
        {
            // A view window already over when the tab builds reads as no time left, not as the dash of its end.
            auto event = EventDataSet::GetEventByType(GameEventType::DungeonEvent);
            ASSERT_TRUE(event);
            int64_t end = event->view_end_at;
            event->view_end_at = foundation::TimeControl::getCurrentServerTime() - 5;
            packages->Build(true);
            EXPECT_EQ(
                packages->_refreshTimeText->plainText(),
                foundation::TimeControl::getRemainTimeStr(foundation::TimeStrType::d_HH_mm_ss, event->view_end_at));
            event->view_end_at = end;
            packages->Build(true);
        }

        ASSERT_TRUE(driver.tap("_tokenShopTab").ok);
        driver.wait(0.5);
        ASSERT_EQ(popup->currentTab(), PopupDungeonEvent::PanelType::ShopToken);
        if (auto* tokens = dynamic_cast<PanelEventShopToken*>(popup->currentPanel())) {
            // The token tab reads a view window already over as the package tab does: no time left.
            auto event = EventDataSet::GetEventByType(GameEventType::DungeonEvent);
            ASSERT_TRUE(event);
            int64_t end = event->view_end_at;
            event->view_end_at = foundation::TimeControl::getCurrentServerTime() - 5;
            tokens->BuildEventTime();
            EXPECT_EQ(
                tokens->_refreshTimeText->plainText(),
                foundation::TimeControl::getRemainTimeStr(foundation::TimeStrType::d_HH_mm_ss, event->view_end_at));
            event->view_end_at = end;
            tokens->BuildEventTime();
        } else {
            ADD_FAILURE() << "the token tab's panel";
        }
        int tokens = EventDataSet::_playerEventDungeon->token1;
        auto buy = tapOnScreen(driver, "DungeonEvent", "_buyBtnText");
        ASSERT_TRUE(buy.ok) << buy.output;
        ASSERT_TRUE(driver.until("MultiPayItem").ok);
        driver.wait(0.5);
        ASSERT_TRUE(driver.tap("_buyBtn").ok);
        ASSERT_TRUE(closeRewards(driver));
        EXPECT_EQ(boughtOfDungeonShop(1), 1);
        EXPECT_LT(EventDataSet::_playerEventDungeon->token1, tokens) << "the token paid for it";
        EXPECT_NE(textOf(driver, "_buyCountText").find("19/20"), std::string::npos) << "the tab redraws its stock";

        // The package tab is refused nothing; the popup closes with its button.
        ASSERT_TRUE(tapOnScreen(driver, "DungeonEvent", "_closeBtn").ok);
        driver.wait(0.5);
        EXPECT_FALSE(UIManager::isActive(UI::Type::DungeonEvent));
        for (auto& line : driver.unexpectedErrors()) ADD_FAILURE() << line;
    }
    {
        Driver driver(options);
        std::string why;
        ASSERT_TRUE(signInToQuietHome(driver, &why)) << why;
        EXPECT_EQ(boughtOfDungeonShop(1), 1);
        // This time through the dungeon's floor page, whose event button opens the same popup.
        ASSERT_TRUE(tapPast(driver, "_worldmapBtn").ok);
        ASSERT_TRUE(driver.until("Worldmap").ok);
        driver.wait(1);
        ASSERT_TRUE(driver.tap("_eventDungeon/_btn").ok);
        ASSERT_TRUE(driver.until("EventDungeon", 20).ok);
        driver.wait(1);
        ASSERT_TRUE(driver.tap("_eventBtn").ok);
        ASSERT_TRUE(driver.until("DungeonEvent").ok);
        driver.wait(1);
        ASSERT_TRUE(driver.tap("_tokenShopTab").ok);
        driver.wait(0.5);
        EXPECT_NE(textOf(driver, "_buyCountText").find("19/20"), std::string::npos);
        for (auto& line : driver.unexpectedErrors()) ADD_FAILURE() << line;
    }
}

TEST(EventShopsJourney, TheHolidayShopSellsForPointsAndItsPackageIsMarkedSeen) {
    TempFolder dir("holiday-journey");
    Driver driver(veteranAtTitleIn(dir.path()));
    std::string why;
    ASSERT_TRUE(signInToQuietHome(driver, &why)) << why;
    auto holiday = EventDataSet::GetEventByType(GameEventType::HolidayEvent);
    ASSERT_NE(holiday, nullptr) << "the veteran's calendar runs a holiday";
    int id = holiday->content_id;
    int points = HolidayEventDataSet::GetPlayer(id)->point, earned = HolidayEventDataSet::GetPlayer(id)->daily_point;

    ASSERT_TRUE(tapPast(driver, "_holidayEventShopBtn").ok);
    ASSERT_TRUE(driver.until("HolidayEventShop").ok);
    driver.wait(1);
    auto* page = UIManager::get<PageHolidayEventShop>(UI::Type::HolidayEventShop);
    ASSERT_NE(page, nullptr);
    EXPECT_GT(page->rowCount(), 0);
    EXPECT_NE(textOf(driver, "_pointText").find("/"), std::string::npos) << "today's points against the allowance";
    EXPECT_NE(textOf(driver, "_periodText").find("(UTC + 9)"), std::string::npos);
    EXPECT_TRUE(page->_slotHolidayEvent->_bannerImg->sprite()) << "the header's banner, as the table names it";
    ASSERT_TRUE(tapOnScreen(driver, "HolidayEventShop", "_buyBtnText").ok);
    ASSERT_TRUE(driver.until("MultiPayItem").ok);
    driver.wait(0.5);
    ASSERT_TRUE(driver.tap("_buyBtn").ok);
    ASSERT_TRUE(closeRewards(driver));
    // The stage goes on meanwhile, and its elite wins earn points.
    auto after = HolidayEventDataSet::GetPlayer(id);
    EXPECT_EQ(after->point, points - HolidayEventDataSet::GetShopModel(id, 1)->cost + (after->daily_point - earned))
        << "the points paid for it";
    auto shop = HolidayEventDataSet::GetPlayerShop(id, 1);
    ASSERT_NE(shop, nullptr);
    EXPECT_EQ(shop->buy_count, 1);
    ASSERT_TRUE(tapOnScreen(driver, "HolidayEventShop", "_closeBtn").ok);
    driver.wait(0.5);

    takeRequestsOf(driver, "");
    ASSERT_TRUE(tapPast(driver, "_holidayEventPackageBtn").ok);
    ASSERT_TRUE(driver.until("HolidayEventPackage").ok);
    driver.wait(0.5);
    EXPECT_EQ(textOf(driver, "_desc1Text"), foundation::Locale::get("INAPP.HOLIDAY_PACK_DESC_1_1"));
    auto* package = UIManager::get<PopupEventInAppPackage>(UI::Type::HolidayEventPackage);
    ASSERT_NE(package, nullptr);
    EXPECT_TRUE(package->_bannerImage->gameObject().activeSelf()) << "the package's banner arrived and shows";
    ASSERT_TRUE(tapOnScreen(driver, "HolidayEventPackage", "_closeBtn").ok);
    driver.wait(1);
    EXPECT_EQ(takeRequestsOf(driver, "holiday_event/view_popup"), 1) << "every close tells the servers";
    EXPECT_FALSE(UIManager::isActive(UI::Type::HolidayEventPackage));
    for (auto& line : driver.unexpectedErrors()) ADD_FAILURE() << line;
}

// A returning player at the title, in a folder of its own, who has not seen the holiday's package yet.
DriverOptions packageUnseenAtTitle(const TempFolder& dir) {
    auto options = returningAtTitle();
    options.dataDir = dir.path().string();
    options.beforeBoot = [](sandbox::Sandbox& servers) {
        auto account = servers.makeAccount("returning");
        for (auto& row : account["player_holiday_event"].as_array()) row.as_object()["is_popup_view"] = 0;
        servers.saveAccount("returning", account);
    };
    return options;
}

TEST(EventShopsJourney, AReturningPlayerMeetsTheHolidayPackageAtHomeFirstAndOnce) {
    TempFolder dir("holiday-home-journey");
    auto options = packageUnseenAtTitle(dir);
    {
        Driver driver(options);
        std::string why;
        ASSERT_TRUE(signInThroughTitle(driver, &why)) << why;
        ASSERT_EQ(firstSuggestion(driver), UI::Type::HolidayEventPackage) << "the package comes before the others";
        driver.wait(0.5);
        EXPECT_FALSE(textOf(driver, "_desc1Text").empty());
        shot(driver, "holiday-package-at-home");
        takeRequestsOf(driver, "");
        ASSERT_TRUE(tapOnScreen(driver, "HolidayEventPackage", "_closeBtn").ok);
        driver.wait(1);
        EXPECT_EQ(takeRequestsOf(driver, "holiday_event/view_popup"), 1) << "its close tells the servers";
        EXPECT_EQ(HolidayEventDataSet::GetUnseenPackage(), nullptr);
        EXPECT_EQ(firstSuggestion(driver), UI::Type::ShopInAppInducePurchase) << "the other suggestions follow";
        for (auto& line : driver.unexpectedErrors()) ADD_FAILURE() << line;
    }
    options.beforeBoot = nullptr;
    {
        Driver driver(options);
        std::string why;
        ASSERT_TRUE(signInThroughTitle(driver, &why)) << why;
        EXPECT_EQ(firstSuggestion(driver), UI::Type::ShopInAppInducePurchase)
            << "seen, the package does not come again";
        for (auto& line : driver.unexpectedErrors()) ADD_FAILURE() << line;
    }
}

// The suggestion sequence waits on the game root and goes with it: once the game scene's root has stopped what it
// runs (as when the scene goes), closing the package lets no further suggestion come.
TEST(EventShopsJourney, TheSuggestionSequenceRunsOnTheGameRoot) {
    TempFolder dir("holiday-host-journey");
    auto options = packageUnseenAtTitle(dir);
    Driver driver(options);
    std::string why;
    ASSERT_TRUE(signInThroughTitle(driver, &why)) << why;
    ASSERT_EQ(firstSuggestion(driver), UI::Type::HolidayEventPackage);
    driver.wait(0.5);
    ASSERT_TRUE(startup::GameMain::instance);
    startup::GameMain::instance->stopAllRoutines();
    ASSERT_TRUE(tapOnScreen(driver, "HolidayEventPackage", "_closeBtn").ok);
    bool suggested = waitUntil(
        driver,
        [] {
            return UIManager::isActive(UI::Type::ShopInAppInducePurchase) ||
                   UIManager::isActive(UI::Type::ShopInAppInducePurchaseSkin);
        },
        10);
    EXPECT_FALSE(suggested) << "the sequence went with the game root";
    EXPECT_FALSE(InAppLogic::IsAbleInduce());
}

// The package closed while its seen-report is answered late, past its overlay, with the player gone on to the hero
// list meanwhile: the next suggestion does not open over the hero list; it comes once the player is back home.
TEST(EventShopsJourney, APackageReportAnsweredLateLetsTheNextSuggestionWaitForHome) {
    TempFolder dir("holiday-late-journey");
    auto options = packageUnseenAtTitle(dir);
    Driver driver(options);
    std::string why;
    ASSERT_TRUE(signInThroughTitle(driver, &why)) << why;
    ASSERT_EQ(firstSuggestion(driver), UI::Type::HolidayEventPackage);
    driver.wait(0.5);
    driver.delay("holiday_event/view_popup", 20);
    ASSERT_TRUE(tapOnScreen(driver, "HolidayEventPackage", "_closeBtn").ok);
    // The overlay gives up on the reply; the player goes to the hero list before it comes.
    driver.wait(17);
    ASSERT_FALSE(foundation::LoadingManager::GetNowLoading(foundation::LoadingType::Server));
    auto heroes = tapPast(driver, "_tarrantBtn");
    std::string screens;
    for (auto& name : driver.screens()) screens += " " + name;
    ASSERT_TRUE(heroes.ok) << heroes.output << ";" << screens;
    driver.wait(6);
    EXPECT_EQ(HolidayEventDataSet::GetUnseenPackage(), nullptr) << "the late reply is taken";
    EXPECT_TRUE(UIManager::isActive(UI::Type::HeroList));
    EXPECT_FALSE(UIManager::isActive(UI::Type::ShopInAppInducePurchase)) << "no suggestion over the hero list";
    EXPECT_FALSE(UIManager::isActive(UI::Type::ShopInAppInducePurchaseSkin)) << "no suggestion over the hero list";
    ASSERT_TRUE(tapIn(driver, "_homeBtn", "UI-BottomMenu").ok);
    EXPECT_TRUE(waitUntil(
        driver, [] { return UIManager::isActive(UI::Type::ShopInAppInducePurchase); }, 10))
        << "the next suggestion comes at home";
    for (auto& line : driver.unexpectedErrors()) ADD_FAILURE() << line;
}

}  // namespace event_shops_journey
