// The game left open over the servers' day turning over, or over a content's end: each place is opened with real
// taps, the servers' clock moves past the next reset (or the end) while it shows, and the player waits, reads the
// page, leaves it and opens it again. Every row holds: no error line, no countdown reading below zero, what the page
// shows after opening it again is the servers' state, and the back key leads home.
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <regex>
#include <sstream>
#include <string>
#include <vector>

#include "engine/text/Label.h"
#include "events/EventRules.h"
#include "features/contents/abyss/data/AbyssDungeonDataSet.h"
#include "features/contents/islands/data/IslandsDataSet.h"
#include "features/events/daily/data/AttendanceDataSet.h"
#include "features/events/framework/data/EventDataSet.h"
#include "features/events/framework/data/HolidayEventDataSet.h"
#include "features/missions/passes/PassDataSet.h"
#include "features/shop/data/InAppDataSet.h"
#include "features/shop/screens/inapp/SlotShopInAppPackageVer3.h"
#include "features/shop/screens/token/PageShopToken.h"
#include "features/social/guild/data/GVGDataSet.h"
#include "foundation/core/Locale.h"
#include "foundation/core/TimeControl.h"
#include "foundation/ui/UIManager.h"
#include "guild/GuildRules.h"
#include "journeys/ShopSteps.h"
#include "server/Sandbox.h"
#include "support/Driver.h"
#include "support/Journey.h"
#include "support/TempFolder.h"
#include "support/TitleSignIn.h"

namespace day_turn_journey {

using namespace testing_support;
using features::SlotShopInAppPackageVer3;

namespace {

/// The visible texts that read as a time below zero ("-20:-10:-24", "-2d 00:00:-21").
std::vector<std::string> negativeTimes(Driver& driver) {
    static const std::regex below(R"re("[^"]*(^|[^0-9A-Za-z])-[0-9]+(d |:)[^"]*")re");
    std::vector<std::string> found;
    std::istringstream lines(driver.tree());
    for (std::string line; std::getline(lines, line);)
        if (std::regex_search(line, below)) found.push_back(line);
    return found;
}

/// Seconds from now to an hour after the end of the abyss's season.
double toAbyssSeasonEnd() {
    auto season = features::AbyssDungeonDataSet::GetAbyssSeason();
    return season ? static_cast<double>(season->end_at - foundation::TimeControl::getCurrentServerTime()) + 3600.0
                  : 8 * 86400.0;
}

/// Seconds from now to an hour after the end of the running event of a kind.
double toEventEnd(features::GameEventType type) {
    auto event = features::EventDataSet::GetEventByType(type);
    return event ? static_cast<double>(event->end_at - foundation::TimeControl::getCurrentServerTime()) + 3600.0 : 0.0;
}

/// Seconds from now to a minute after the end of the islands season the game holds.
double toIslandsSeasonEnd() {
    return static_cast<double>(features::IslandsDataSet::Season()->end_at -
                               foundation::TimeControl::getCurrentServerTime()) +
           60.0;
}

struct Place {
    const char* name;
    /// From the main stage to the page, with taps.
    std::function<void(Driver&)> open;
    /// How far the servers' clock moves while the page shows.
    std::function<double()> seconds;
    /// What the page left open shows once the time has passed.
    std::function<void(Driver&)> afterward;
    /// The way back to the page after leaving it (the back key), and what it shows then.
    std::function<void(Driver&)> reopen;
    std::function<void(Driver&)> reopened;
};

void tapTo(Driver& driver, const std::string& button, const std::string& screen) {
    auto tap = tapPast(driver, button);
    ASSERT_TRUE(tap.ok) << button << ": " << tap.output;
    ASSERT_TRUE(driver.until(screen).ok) << screen;
    driver.wait(1.5);
}

/// From the main stage to the season pass's tab of the pass page.
void toSeasonPass(Driver& d) {
    ASSERT_NO_FATAL_FAILURE(tapTo(d, "_passContentsBtn", "Pass"));
    ASSERT_TRUE(d.tap("tabSeasonPass").ok);
    d.wait(1.5);
}

void worldmapTo(Driver& driver, const std::string& button, const std::string& screen) {
    ASSERT_NO_FATAL_FAILURE(throughWorldmap(driver, button.c_str()));
    ASSERT_TRUE(driver.until(screen).ok) << screen;
    driver.wait(1.5);
}

/// The abyss page, with the popups its first visit brings closed.
void toAbyss(Driver& driver) {
    ASSERT_NO_FATAL_FAILURE(tapTo(driver, "tBtn_BattleAbyssBoss", "PageAbyssInfinit"));
    for (int i = 0; i < 4 && (UIManager::isActive(UI::Type::PopupAbyssRollbackClaim) ||
                              UIManager::isActive(UI::Type::PopupCommonGuide));
         ++i) {
        driver.back();
        driver.wait(0.5);
    }
}

/// The arena's page, with the popups of its season closed.
void toArena(Driver& driver) {
    ASSERT_TRUE(driver.enter("arena").ok);
    for (int i = 0; i < 4 && (UIManager::isActive(UI::Type::ArenaSeasonChampion) ||
                              UIManager::isActive(UI::Type::ArenaSeasonReward));
         ++i) {
        driver.back();
        driver.wait(0.5);
    }
}

/// The token shop's daily item (bought once a day) and what its slot says is left of it.
bool dailyItem(features::SlotShopToken& s) { return s.model() && s.model()->id == 2; }
std::string dailyItemLeft(Driver& driver) {
    int slot = nthWhere<features::SlotShopToken>(driver, "_buyCountText", dailyItem);
    return slot < 0 ? "" : driver.find("_buyCountText", slot)->getComponent<engine::Label>()->text();
}

void toTokenShop(Driver& driver) {
    ASSERT_NO_FATAL_FAILURE(tapTo(driver, "_homeBtn", "Home"));
    ASSERT_NO_FATAL_FAILURE(tapTo(driver, "_shopTokenBtn", "ShopToken"));
}

/// The endless tower's page, its last season's roll-back reward taken.
void toEndlessTower(Driver& driver) {
    ASSERT_NO_FATAL_FAILURE(throughTowerChoice(driver, 1));
    ASSERT_TRUE(driver.until("TowerInfinite").ok);
    driver.wait(1.5);
    if (driver.find("Popup-MoneyInfo/_claimBtn")) {
        ASSERT_TRUE(driver.tap("Popup-MoneyInfo/_claimBtn").ok);
        ASSERT_TRUE(closeRewards(driver));
    }
}

/// The guild war's tickets on its page.
std::string warTickets(Driver& driver) { return textOf(driver, "Page-Worldmap_GVG/_ticketText"); }

/// The monthly card's slot in the in-app shop, and the time left it shows.
bool monthlyCard(SlotShopInAppPackageVer3& slot) { return slot.entry() && slot.entry()->id == 300; }
std::string cardTimeLeft(Driver& driver) {
    auto* slot = componentWhere<SlotShopInAppPackageVer3>(driver, "_limitTimeText", monthlyCard);
    return slot ? slot->_limitTimeText->plainText() : std::string("(no slot)");
}
int64_t cardEnd() {
    auto status = features::InAppDataSet::GetPremiumStatus(300);
    return status ? status->received_at + status->remaining_seconds : 0;
}

/// An event popup's time left once its event has ended: none left, or the end's own text.
void expectEventEnded(Driver& driver, const std::string& popup) {
    std::string shown = textOf(driver, popup + "/_remainTimeText");
    EXPECT_TRUE(shown.ends_with("0d 00:00:00") || shown == foundation::Locale::get("EVENT.ALERT_END_2"))
        << "the ended event's time left: " << shown;
}
void expectEventRunning(Driver& driver, const std::string& popup) {
    std::string shown = textOf(driver, popup + "/_remainTimeText");
    EXPECT_NE(shown.find("d "), std::string::npos) << "the next turn's time left: " << shown;
    EXPECT_FALSE(shown.ends_with("0d 00:00:00")) << "the next turn's time left: " << shown;
}

const std::vector<Place>& places() {
    static const std::vector<Place> rows = {
        // The world map counts down to the reset and asks the servers again when it comes: the counts that came
        // back meanwhile are the servers' own.
        {"worldmap", [](Driver& d) { tapTo(d, "_worldmapBtn", "Worldmap"); }, toNextDay,
         [](Driver& d) {
             EXPECT_EQ(textOf(d, "_arena/_ticketText"), "5 / 5") << "the arena's tickets of the new day";
             EXPECT_EQ(textOf(d, "_tower/_ticketText"), "5 / 5") << "the sky tower's tickets, one an hour";
             EXPECT_EQ(textOf(d, "_starryCoast/_ticketText"), "10 / 10") << "the starry coast's shovels";
             EXPECT_EQ(textOf(d, "_refreshTimeText").substr(0, 3), "23:") << "the next reset";
         },
         nullptr, nullptr},
        // Two weeks on, one dungeon event runs at a time, and the world map opened again counts down to its end.
        {"worldmap event dungeon", [](Driver& d) { tapTo(d, "_worldmapBtn", "Worldmap"); }, [] { return 15 * 86400.0; },
         nullptr, [](Driver& d) { tapTo(d, "_worldmapBtn", "Worldmap"); },
         [](Driver& d) {
             auto running = features::EventDataSet::getEventListByType(features::GameEventType::DungeonEvent);
             std::erase_if(running, [](auto& e) { return !e->isViewActive(); });
             ASSERT_EQ(running.size(), 1u) << "dungeon events in view at once";
             EXPECT_EQ(textOf(d, "_eventTimeText"),
                       foundation::TimeControl::getRemainTimeStr(foundation::TimeStrType::d_HH_mm_ss,
                                                                 running.front()->view_end_at));
         }},
        // The missions page reloads its lists at the reset.
        {"missions", [](Driver& d) { tapTo(d, "_missionBtn", "Mission"); }, toNextDay,
         [](Driver& d) { EXPECT_EQ(textOf(d, "_infoTimeText").substr(0, 3), "23:") << "the next reset"; },
         [](Driver& d) { tapTo(d, "_missionBtn", "Mission"); }, nullptr},
        // The arena asks for its tickets when their countdown ends.
        {"arena", [](Driver& d) { ASSERT_TRUE(d.enter("arena").ok); }, toNextDay,
         [](Driver& d) { EXPECT_EQ(textOf(d, "Page-Worldmap_Arena/_ticketText"), "5 / 5"); },
         [](Driver& d) { ASSERT_TRUE(d.enter("arena").ok); },
         [](Driver& d) { EXPECT_EQ(textOf(d, "Page-Worldmap_Arena/_ticketText"), "5 / 5"); }},
        // The guild war's page counts its tickets back itself: after hours away, every step that came counts.
        {"guild war", [](Driver& d) { worldmapTo(d, "_gvg/_btn", "GVG"); }, toNextDay,
         [](Driver& d) {
             EXPECT_EQ(warTickets(d), "5 / 5") << "the tickets that came back while the page showed";
             EXPECT_EQ(textOf(d, "Page-Worldmap_GVG/_ticketTimeText"), "") << "no countdown once they are full";
         },
         [](Driver& d) {
             ASSERT_TRUE(tapIn(d, "_gvg/_btn", "Page-Worldmap").ok);
             ASSERT_TRUE(d.until("GVG").ok);
             d.wait(1.5);
         },
         [](Driver& d) { EXPECT_EQ(warTickets(d), "5 / 5") << "the servers' tickets"; }},
        // The raid's summon stones come back with the day.
        {"raid", [](Driver& d) { worldmapTo(d, "_raid/_btn", "Raid"); }, toNextDay,
         [](Driver& d) { EXPECT_EQ(textOf(d, "_summonStoneText"), "5 / 5"); }, nullptr, nullptr},
        // The raid's assist list counts down to the reset of the fights on other players' raids; the raid opened
        // again from the world map shows the servers' new count.
        {"raid assist",
         [](Driver& d) {
             ASSERT_NO_FATAL_FAILURE(worldmapTo(d, "_raid/_btn", "Raid"));
             ASSERT_NO_FATAL_FAILURE(tapTo(d, "_assistBtn", "RaidAssist"));
         },
         toNextDay, [](Driver& d) { EXPECT_EQ(textOf(d, "_enterTimeText"), "00:00:00") << "the reset has come"; },
         [](Driver& d) {
             d.back();
             d.wait(1.5);
             ASSERT_TRUE(tapIn(d, "_raid/_btn", "Page-Worldmap").ok);
             ASSERT_TRUE(d.until("Raid").ok);
             d.wait(1.5);
             ASSERT_NO_FATAL_FAILURE(tapTo(d, "_assistBtn", "RaidAssist"));
         },
         [](Driver& d) { EXPECT_EQ(textOf(d, "_enterCountText"), "5 / 5") << "the fights of the new day"; }},
        // The endless tower's free tries are the day's: the page opened again on the new day has them all.
        {"endless tower", toEndlessTower, toNextDay, nullptr,
         [](Driver& d) {
             ASSERT_TRUE(d.home().ok);
             ASSERT_NO_FATAL_FAILURE(toEndlessTower(d));
         },
         [](Driver& d) { EXPECT_EQ(textOf(d, "_tryCountText"), "3/3") << "the new day's free tries"; }},
        // A friend's gift can be sent again on the new day.
        {"friends", [](Driver& d) { tapTo(d, "_friendBtn", "Friend"); }, toNextDay,
         [](Driver& d) {
             EXPECT_EQ(textOf(d, "_sendLabel"), "Send") << "the gift of the new day";
             EXPECT_EQ(textOf(d, "_refreshTimeText").substr(0, 14), "Refresh in 23:");
         },
         [](Driver& d) { tapTo(d, "_friendBtn", "Friend"); },
         [](Driver& d) { EXPECT_EQ(textOf(d, "_sendLabel"), "Send"); }},
        // The seven-day missions end while their page shows: it says so, and a claim sends nothing.
        {"seven-day missions", [](Driver& d) { ASSERT_TRUE(d.enter("event").ok); }, [] { return 5 * 86400.0; },
         [](Driver& d) {
             EXPECT_TRUE(d.find("_endObj")) << "the ended mark";
             takeRequestsOf(d, "");
             ASSERT_TRUE(d.tap("_clearAllBtn").ok);
             d.wait(1);
             EXPECT_EQ(takeRequestsOf(d, "period_mission/clear_detail_all"), 0) << "an ended day claims nothing";
         },
         [](Driver& d) { ASSERT_TRUE(d.enter("event").ok); },
         [](Driver& d) { EXPECT_TRUE(d.find("_endObj")) << "the ended mark"; }},
        // The abyss's season ends while its shop shows: the shop says no time is left.
        {"abyss shop",
         [](Driver& d) {
             ASSERT_NO_FATAL_FAILURE(toAbyss(d));
             ASSERT_NO_FATAL_FAILURE(tapTo(d, "tBtn_shop", "PopupAbyssTokenShop"));
         },
         toAbyssSeasonEnd,
         [](Driver& d) { EXPECT_EQ(textOf(d, "_seasonTimeText"), "0d 00:00:00") << "the season has ended"; }, nullptr,
         nullptr},
        // The abyss's week ends while its page shows: the page asks again when its countdown ends and shows the next
        // season, the floors put back from the best of 11 to 7 and the season's chest to claim, which a tap takes;
        // the abyss opened again counts down the new week in its shop.
        {"abyss season", toAbyss, toAbyssSeasonEnd,
         [](Driver& d) {
             ASSERT_TRUE(d.until("PopupAbyssRollbackClaim").ok) << "the new season's chest";
             d.wait(0.5);
             auto chest = features::AbyssDungeonDataSet::GetPlayerAbyssRollbackReward();
             ASSERT_TRUE(chest);
             EXPECT_EQ(chest->source_best_floor, 11);
             EXPECT_EQ(chest->applied_floor, 8);
             EXPECT_EQ(features::AbyssDungeonDataSet::GetPlayerAbyss()->best_floor, 7);
             ASSERT_TRUE(d.tap("_claimBtn").ok);
             ASSERT_TRUE(d.until("RewardList").ok);
             EXPECT_TRUE(features::AbyssDungeonDataSet::HasClaimedRollbackReward());
             ASSERT_TRUE(closeRewards(d));
         },
         [](Driver& d) {
             ASSERT_NO_FATAL_FAILURE(toAbyss(d));
             ASSERT_NO_FATAL_FAILURE(tapTo(d, "tBtn_shop", "PopupAbyssTokenShop"));
         },
         [](Driver& d) {
             std::string left = textOf(d, "_seasonTimeText");
             EXPECT_TRUE(left.starts_with("6d 2")) << "the next season's week: " << left;
         }},
        // The week's hot time ends while the stage shows: the next one's button comes, and its claim is taken once
        // more though the last one's was.
        {"hot time", [](Driver&) {}, [] { return toEventEnd(features::GameEventType::HotTime); },
         [](Driver& d) {
             ASSERT_TRUE(tapPast(d, "_hotTimeEventButton").ok) << "the next hot time";
             ASSERT_TRUE(d.until("HotTime").ok);
             d.wait(0.5);
             takeRequestsOf(d, "");
             ASSERT_TRUE(d.tap("_claimBtn").ok);
             d.wait(1.5);
             EXPECT_EQ(takeRequestsOf(d, "event/hot_time_get"), 1) << "the next hot time's claim";
             auto taken = features::EventDataSet::_playerEventHotTime;
             ASSERT_TRUE(taken);
             EXPECT_TRUE(taken->is_reward);
             EXPECT_EQ(taken->event_id, features::EventDataSet::GetEventByType(features::GameEventType::HotTime)->id);
         },
         nullptr, nullptr},
        // Seasons that end while their page shows: the countdown comes down to nothing rather than keeping the
        // time it showed when the game went away.
        {"arena season", toArena, [] { return 6 * 86400.0; },
         [](Driver& d) { EXPECT_EQ(textOf(d, "Page-Worldmap_Arena/_seasonTimeText"), "Time left 0d 00:00:00"); },
         nullptr, nullptr},
        // The islands season ends while its map shows; the map opened again is the next season's, from the first
        // layer, counting down its two weeks.
        {"islands season", [](Driver& d) { ASSERT_TRUE(d.enter("islands").ok); }, toIslandsSeasonEnd,
         [](Driver& d) { EXPECT_EQ(textOf(d, "Page-Worldmap_Island/_timeText"), "剩余时间：0d 00:00:00"); },
         [](Driver& d) { ASSERT_TRUE(d.enter("islands").ok); },
         [](Driver& d) {
             auto season = features::IslandsDataSet::Season();
             EXPECT_EQ(season->state, "running");
             EXPECT_EQ(season->end_at - season->start_at, 14 * 86400) << "the next season's two weeks";
             std::string shown = textOf(d, "Page-Worldmap_Island/_timeText");
             EXPECT_TRUE(shown.starts_with("剩余时间：13d 23:5")) << shown;
             EXPECT_EQ(features::IslandsDataSet::PlayerIslands()->max_cleared_small_id, 0) << "from the first layer";
         }},
        // The last day of a season is for settling: the world map opened again shows the islands closed.
        {"islands season settling", [](Driver& d) { tapTo(d, "_worldmapBtn", "Worldmap"); },
         [] {
             return features::IslandsDataSet::Season()->close_at - foundation::TimeControl::getCurrentServerTime() +
                    60.0;
         },
         nullptr, [](Driver& d) { tapTo(d, "_worldmapBtn", "Worldmap"); },
         [](Driver& d) { EXPECT_EQ(textOf(d, "tBtn_Islands/_lockInfoText"), "The season has not begun"); }},
        {"islands ranking season",
         [](Driver& d) {
             ASSERT_TRUE(d.enter("islands").ok);
             ASSERT_NO_FATAL_FAILURE(tapTo(d, "_rankBtn", "PageIslandRanking"));
         },
         toIslandsSeasonEnd,
         [](Driver& d) {
             std::string shown = textOf(d, "_seasonTimeText");
             EXPECT_TRUE(shown.ends_with("0d 00:00:00")) << shown;
         },
         nullptr, nullptr},
        // The islands' income counts the time earned while it shows, up to its cap.
        {"islands income",
         [](Driver& d) {
             ASSERT_TRUE(d.enter("islands").ok);
             ASSERT_NO_FATAL_FAILURE(tapTo(d, "_revenueBtn", "PopupIslandRevenueReward"));
         },
         [] { return 2 * 86400.0; },
         [](Driver& d) {
             std::string shown = textOf(d, "PopupIslandRevenueReward/_countText");
             EXPECT_NE(shown.find("12:00:00"), std::string::npos) << "the capped time earned: " << shown;
         },
         nullptr, nullptr},
        // The recruit page's pick-up ends while it shows.
        {"recruit pick-up", [](Driver& d) { tapTo(d, "_recruitBtn", "Gacha"); }, [] { return 2 * 86400.0; },
         [](Driver& d) { EXPECT_EQ(textOf(d, "_remainTimeText"), "0d 00:00:00") << "the pick-up has ended"; }, nullptr,
         nullptr},
        // A monthly card runs out while the shop shows, on its last day after the reset (no reset redraws the shop
        // before the end), and is seen run out when the shop opens again.
        {"monthly card",
         [](Driver& d) {
             ASSERT_TRUE(openShopTab(d, "_specialTab"));
             ASSERT_TRUE(buyPackage(d, 300));
             closePopups(d, 1);
             ASSERT_TRUE(d.home().ok);
             d.clock(29 * 86400.0 + toNextDay() + 60);
             d.wait(3);
             ASSERT_TRUE(openShopTab(d, "_specialTab"));
             ASSERT_NE(cardTimeLeft(d).find("0d "), std::string::npos) << "the card's last day: " << cardTimeLeft(d);
         },
         [] { return foundation::TimeControl::getRemainTime(cardEnd()) + 60.0; },
         // The words before the time are the game's own, whatever texts the servers lay over.
         [](Driver& d) { EXPECT_EQ(cardTimeLeft(d), "剩余时间：0d 00:00:00"); },
         [](Driver& d) { ASSERT_TRUE(openShopTab(d, "_specialTab")); },
         [](Driver& d) {
             auto shown = cardTimeLeft(d);
             EXPECT_TRUE(shown.empty() || shown.ends_with("0d 00:00:00")) << shown;
         }},
        // The festival and the dungeon event end while their popups show: the time left comes down to nothing
        // rather than keeping the time it showed when the game went away, and the popup opened again counts down
        // to the end of the next turn.
        {"seasonal event", [](Driver& d) { tapTo(d, "_seasonalEventBtn", "SesonalEvent"); },
         [] { return 7 * 86400.0 + 3600; }, [](Driver& d) { expectEventEnded(d, "Popup-Seasonal_Event"); },
         [](Driver& d) { tapTo(d, "_seasonalEventBtn", "SesonalEvent"); },
         [](Driver& d) { expectEventRunning(d, "Popup-Seasonal_Event"); }},
        {"dungeon event", [](Driver& d) { tapTo(d, "_dungeonEventBtn", "DungeonEvent"); },
         [] { return 5 * 86400.0 + 3600; }, [](Driver& d) { expectEventEnded(d, "Popup-Dungeon_Event"); },
         [](Driver& d) { tapTo(d, "_dungeonEventBtn", "DungeonEvent"); },
         [](Driver& d) { expectEventRunning(d, "Popup-Dungeon_Event"); }},
        // The festival's check-in, claimed today, can be claimed once again when the day turns over.
        {"festival check-in",
         [](Driver& d) {
             ASSERT_NO_FATAL_FAILURE(tapTo(d, "_seasonalEventBtn", "SesonalEvent"));
             ASSERT_TRUE(d.tap("Popup-Seasonal_Event/_getRewardBtn").ok) << "today's check-in";
             ASSERT_TRUE(closeRewards(d));
             d.wait(1);
             ASSERT_FALSE(d.find("Popup-Seasonal_Event/_getRewardBtn")) << "claimed, the check-in waits for tomorrow";
         },
         toNextDay,
         [](Driver& d) {
             takeRequestsOf(d, "");
             ASSERT_TRUE(d.tap("Popup-Seasonal_Event/_getRewardBtn").ok) << "the new day's check-in";
             ASSERT_TRUE(closeRewards(d));
             d.wait(1);
             EXPECT_EQ(takeRequestsOf(d, "mission/seasonal_event_mission_clear"), 1);
             EXPECT_FALSE(d.find("Popup-Seasonal_Event/_getRewardBtn")) << "claimed once a day";
         },
         nullptr, nullptr},
        // The dungeon event's pass, its reached levels unclaimed, ends while its page shows: the event has moved on
        // and the servers' pass with it, so the claim says the season is over and sends nothing; opened again the
        // page shows the next event's pass.
        {"dungeon pass",
         [](Driver& d) {
             ASSERT_NO_FATAL_FAILURE(tapTo(d, "_passContentsBtn", "Pass"));
             ASSERT_TRUE(d.tap("tabDungeonEventPass").ok);
             d.wait(1.5);
         },
         [] { return 5 * 86400.0 + 3600; },
         [](Driver& d) {
             takeRequestsOf(d, "");
             ASSERT_TRUE(d.tap("Page-Pass/_allClearBtn").ok);
             d.wait(0.5);
             EXPECT_NE(toastsShown().find(foundation::Locale::get("EVENT.ALERT_END_1")), std::string::npos)
                 << toastsShown();
             d.wait(1);
             EXPECT_EQ(takeRequestsOf(d, "pass/season_all_clear"), 0) << "an ended season claims nothing";
         },
         nullptr, nullptr},
        // The season pass ends while its page shows: the time left comes down to nothing; opened again, the page shows
        // the next pass, four weeks long, from nothing.
        {"season pass", toSeasonPass,
         [] {
             auto event = features::EventDataSet::GetSeasonPassEvent(1);
             return event ? static_cast<double>(event->view_end_at - foundation::TimeControl::getCurrentServerTime()) +
                                3600.0
                          : 0.0;
         },
         [](Driver& d) { EXPECT_EQ(textOf(d, "_seasonPanel/_remainTimeText"), "-") << "the pass has ended"; },
         [](Driver& d) {
             d.back();
             d.wait(1.5);
             ASSERT_NO_FATAL_FAILURE(toSeasonPass(d));
         },
         [](Driver& d) {
             std::string left = textOf(d, "_seasonPanel/_remainTimeText");
             EXPECT_TRUE(left.starts_with("27d 22:5")) << "the next pass's four weeks: " << left;
             auto pass = features::PassDataSet::GetPlayerPassSeason(1);
             ASSERT_TRUE(pass);
             EXPECT_EQ(pass->score, 0) << "the next pass starts from nothing";
         }},
        // The guild war ends while its pass shows: the time left comes down to nothing, and the world map opened
        // again has no guild war until the next term's.
        {"guild war end",
         [](Driver& d) {
             ASSERT_NO_FATAL_FAILURE(worldmapTo(d, "_gvg/_btn", "GVG"));
             ASSERT_TRUE(tapOnScreen(d, "GVG", "_passBtn").ok);
             ASSERT_TRUE(d.until("GVGPass").ok);
             d.wait(1);
         },
         [] {
             auto war = features::GVGDataSet::GetConstModel();
             return war ? static_cast<double>(war->end_at - foundation::TimeControl::getCurrentServerTime()) + 60.0
                        : 0.0;
         },
         [](Driver& d) { EXPECT_EQ(textOf(d, "Page-GVGPass/_remainTimeText"), "-") << "the war has ended"; },
         [](Driver& d) {
             ASSERT_TRUE(d.home().ok);
             ASSERT_NO_FATAL_FAILURE(tapTo(d, "_worldmapBtn", "Worldmap"));
         },
         [](Driver& d) { EXPECT_FALSE(d.tap("_gvg/_btn").ok) << "the guild war's entry is hidden"; }},
        // The guild war's next term begins while the world map shows: the map takes the new term's tables and shows
        // the war again, whose pass counts down the term's 27 days.
        {"guild war next term", [](Driver& d) { tapTo(d, "_worldmapBtn", "Worldmap"); },
         [] {
             auto war = features::GVGDataSet::GetConstModel();
             return war ? static_cast<double>(war->end_at - foundation::TimeControl::getCurrentServerTime()) + 86400.0 +
                              3600.0
                        : 0.0;
         },
         [](Driver& d) {
             d.wait(3);
             auto war = features::GVGDataSet::GetConstModel();
             ASSERT_TRUE(war);
             EXPECT_GT(war->end_at, foundation::TimeControl::getCurrentServerTime()) << "the next term's tables";
         },
         [](Driver& d) {
             ASSERT_NO_FATAL_FAILURE(tapTo(d, "_worldmapBtn", "Worldmap"));
             ASSERT_TRUE(tapIn(d, "_gvg/_btn", "Page-Worldmap").ok) << "the war's entry shows again";
             ASSERT_TRUE(d.until("GVG").ok);
             d.wait(1.5);
             ASSERT_TRUE(tapOnScreen(d, "GVG", "_passBtn").ok);
             ASSERT_TRUE(d.until("GVGPass").ok);
             d.wait(1);
         },
         [](Driver& d) {
             std::string left = textOf(d, "Page-GVGPass/_remainTimeText");
             EXPECT_TRUE(left.starts_with("26d 2")) << "the next war's time left: " << left;
         }},
        // The token shop's daily item, bought out today, is for sale again once the shop's countdown ends.
        {"token shop",
         [](Driver& d) {
             ASSERT_NO_FATAL_FAILURE(toTokenShop(d));
             ASSERT_TRUE(buyInPurchasePopup<features::SlotShopToken>(d, dailyItem));
             d.wait(1);
             ASSERT_EQ(dailyItemLeft(d), "(0/1)");
         },
         toNextDay, [](Driver& d) { EXPECT_EQ(dailyItemLeft(d), "(1/1)") << "the new day's stock"; },
         [](Driver& d) { tapTo(d, "_shopTokenBtn", "ShopToken"); },
         [](Driver& d) { EXPECT_EQ(dailyItemLeft(d), "(1/1)") << "the new day's stock"; }},
        // The guild's missions count down to the daily reset and ask for the new day's missions once when it comes.
        {"guild missions",
         [](Driver& d) {
             ASSERT_TRUE(d.enter("guild").ok);
             ASSERT_TRUE(tapPast(d, "toggleTeamworkBoard").ok);
             d.wait(1);
             ASSERT_TRUE(tapPast(d, "_missionToggle").ok);
             d.wait(1.5);
             takeRequestsOf(d, "");
         },
         toNextDay,
         [](Driver& d) {
             d.wait(10);
             EXPECT_EQ(takeRequestsOf(d, "guild_mission/refresh"), 1) << "one look at the new day's missions";
             EXPECT_EQ(textOf(d, "_dailyMissionTimerText").substr(0, 3), "23:") << "the next reset";
         },
         nullptr, nullptr},
        // The contents with pages of their own: the day turns over on them and on their way back in.
        {"islands", [](Driver& d) { ASSERT_TRUE(d.enter("islands").ok); }, toNextDay, nullptr,
         [](Driver& d) { ASSERT_TRUE(d.enter("islands").ok); }, nullptr},
        {"guild", [](Driver& d) { ASSERT_TRUE(d.enter("guild").ok); }, toNextDay, nullptr,
         [](Driver& d) { ASSERT_TRUE(d.enter("guild").ok); }, nullptr},
        {"farm", [](Driver& d) { ASSERT_TRUE(d.enter("farm").ok); }, toNextDay, nullptr,
         [](Driver& d) { ASSERT_TRUE(d.enter("farm").ok); }, nullptr},
    };
    return rows;
}

class LeftOpen : public testing::TestWithParam<size_t> {};

}  // namespace

TEST_P(LeftOpen, OverTheResetOrTheEnd) {
    const Place& place = places()[GetParam()];
    Driver driver(veteranOnStage());
    std::string why;
    ASSERT_TRUE(driver.start(&why)) << why;
    ASSERT_NO_FATAL_FAILURE(place.open(driver));
    driver.clock(place.seconds());
    driver.wait(6);
    for (auto& line : negativeTimes(driver)) ADD_FAILURE() << "a time below zero: " << line;
    if (place.afterward) ASSERT_NO_FATAL_FAILURE(place.afterward(driver));
    if (place.reopen) {
        driver.back();
        driver.wait(1.5);
        ASSERT_NO_FATAL_FAILURE(place.reopen(driver));
        driver.wait(2);
        for (auto& line : negativeTimes(driver)) ADD_FAILURE() << "opened again, a time below zero: " << line;
        if (place.reopened) ASSERT_NO_FATAL_FAILURE(place.reopened(driver));
    }
    auto home = driver.home();
    EXPECT_TRUE(home.ok) << "stuck on: " << home.output;
    for (auto& e : driver.unexpectedErrors()) ADD_FAILURE() << "error logged: " << e;
}

std::string rowName(std::string name) {
    for (auto& c : name)
        if (!std::isalnum(static_cast<unsigned char>(c))) c = '_';
    return name;
}

INSTANTIATE_TEST_SUITE_P(DayTurnJourney, LeftOpen, testing::Range<size_t>(0, places().size()),
                         [](const testing::TestParamInfo<size_t>& info) { return rowName(places()[info.param].name); });

namespace {

/// The veteran signs in, closes what the sign-in brings, closes the game for a while (the servers' clock moves on)
/// and signs in again through the title.
struct Return {
    const char* name;
    double away;
    /// What the second sign-in brings, read before the day's popups are closed.
    std::function<void(Driver&)> greeted;
    /// The places visited afterwards, from the main stage.
    std::function<void(Driver&)> visited;
    /// When set, the moment (servers' unix seconds) the game comes back at, given the moment it went away; `away` is
    /// then not read.
    std::function<int64_t(int64_t)> backAt = nullptr;
};

/// Whether the time away's summary comes within a few seconds of the sign-in.
bool timeAwayShows(Driver& driver) {
    return waitUntil(driver, [] { return UIManager::isActive(UI::Type::PopupIdleRewardOffline); }, 5);
}

const std::vector<Return>& returns() {
    static const std::vector<Return> rows = {
        // The servers tell the offline run once, with the sign-in after it: a minute later there is none to tell.
        {"a minute later", 60,
         [](Driver& d) { EXPECT_FALSE(timeAwayShows(d)) << "the time away told again a minute later"; }, nullptr},
        // A week away: the day's sign-in greets the veteran, and the world map counts what came back meanwhile as
        // the servers do.
        {"a week later", 7 * 86400.0,
         [](Driver& d) {
             EXPECT_TRUE(waitUntil(
                 d, [] { return UIManager::isActive(UI::Type::AttendanceNew); }, 10))
                 << "the day's sign-in";
         },
         [](Driver& d) {
             ASSERT_NO_FATAL_FAILURE(tapTo(d, "_worldmapBtn", "Worldmap"));
             EXPECT_EQ(textOf(d, "_tower/_ticketText"), "5 / 5") << "the sky tower's tickets";
             EXPECT_EQ(textOf(d, "_starryCoast/_ticketText"), "10 / 10") << "the starry coast's shovels";
         }},
        // Half a day away, the sign-in tells the longest time away and the stages the crew sailed meanwhile.
        {"half a day later", 12 * 3600,
         [](Driver& d) {
             // A new day's attendance comes first; the summary follows as its reward is closed.
             for (int i = 0; i < 5 && !timeAwayShows(d); ++i) d.back();
             ASSERT_TRUE(UIManager::isActive(UI::Type::PopupIdleRewardOffline)) << "no time away told after half a day";
             d.wait(0.5);
             EXPECT_EQ(textOf(d, "Popup-IdleReward_Offline/_timeText"), "12:00:00 MAX");
             auto stage = [&](const char* name) {
                 auto text = std::regex_replace(textOf(d, std::string("Popup-IdleReward_Offline/") + name),
                                                std::regex(","), "");
                 return text.empty() ? -1 : std::stoi(text);
             };
             EXPECT_EQ(stage("_afterStageText") - stage("_beforeStageText"), 100) << "a hundred stages sailed";
         },
         nullptr},
        // Back after the event attendance's and the holiday's two weeks: the sign-in counts the next turn's first day
        // of the event's
        // calendar, and the next holiday counts its points from nothing until its own end.
        {"after the event attendance's turn", 0,
         [](Driver& d) {
             EXPECT_TRUE(waitUntil(
                 d, [] { return UIManager::isActive(UI::Type::AttendanceNew); }, 10))
                 << "the day's sign-in";
             auto event = features::AttendanceDataSet::getPlayerAttendance(12);
             ASSERT_TRUE(event);
             EXPECT_EQ(event->cur_idx, 1) << "the event's calendar from its first day";
             EXPECT_TRUE(event->is_processed);
             auto calendar = features::AttendanceDataSet::getAttendanceModel(12);
             ASSERT_TRUE(calendar);
             EXPECT_TRUE(foundation::TimeControl::nowIsWithIn(calendar->start_at, calendar->end_at))
                 << "the next turn's window";
         },
         [](Driver&) {
             auto holiday = features::EventDataSet::GetEventByType(features::GameEventType::HolidayEvent);
             ASSERT_TRUE(holiday);
             auto points = features::HolidayEventDataSet::GetPlayer(holiday->content_id);
             ASSERT_TRUE(points);
             EXPECT_EQ(points->end_at, holiday->end_at) << "the next holiday's end";
             EXPECT_EQ(points->point, 30 + points->daily_point)
                 << "the next holiday's points from nothing: the event attendance's first day and the stages since";
         },
         [](int64_t now) {
             return std::max(sandbox::attendanceTurn(now).end, sandbox::runningEvent(now, "HolidayEvent").end) + 3600;
         }},
        // Back after the guild war's term: the next war is open, from its first floor, and its pass counts down the
        // war's 27 days.
        {"after the guild war's term", 0, [](Driver&) {},
         [](Driver& d) {
             ASSERT_NO_FATAL_FAILURE(worldmapTo(d, "_gvg/_btn", "GVG"));
             ASSERT_TRUE(tapOnScreen(d, "GVG", "_passBtn").ok);
             ASSERT_TRUE(d.until("GVGPass").ok);
             d.wait(1);
             std::string left = textOf(d, "Page-GVGPass/_remainTimeText");
             EXPECT_TRUE(left.starts_with("26d 2")) << "the next war's time left: " << left;
             EXPECT_EQ(features::GVGDataSet::PlayerGVGPass()->base_level, 0) << "the next war's pass from nothing";
         },
         [](int64_t now) { return sandbox::gvgTermStart(sandbox::gvgTermOf(now) + 1) + 3600; }},
    };
    return rows;
}

class ComingBack : public testing::TestWithParam<size_t> {};

}  // namespace

TEST_P(ComingBack, AfterTimeAway) {
    const Return& row = returns()[GetParam()];
    TempFolder dir("day-turn-return-" + rowName(row.name));
    auto options = veteranAtTitleIn(dir);
    std::string why;
    {
        Driver driver(options);
        ASSERT_TRUE(signInThroughTitle(driver, &why)) << why;
        ASSERT_TRUE(timeAwayShows(driver)) << "the first sign-in tells the time away";
        driver.closeDayPopups();
        for (auto& e : driver.unexpectedErrors()) ADD_FAILURE() << "error logged: " << e;
    }
    // The time away passes with the game closed: the servers' clock moves on before it starts again.
    auto later = options;
    later.beforeBoot = [&options, &row](sandbox::Sandbox& servers) {
        if (options.beforeBoot) options.beforeBoot(servers);
        servers.moveClock(row.backAt ? row.backAt(servers.now()) - servers.now() : static_cast<int64_t>(row.away));
    };
    Driver driver(later);
    ASSERT_TRUE(signInThroughTitle(driver, &why)) << why;
    ASSERT_NO_FATAL_FAILURE(row.greeted(driver));
    driver.closeDayPopups();
    if (row.visited) ASSERT_NO_FATAL_FAILURE(row.visited(driver));
    for (auto& line : negativeTimes(driver)) ADD_FAILURE() << "a time below zero: " << line;
    auto home = driver.home();
    EXPECT_TRUE(home.ok) << "stuck on: " << home.output;
    for (auto& e : driver.unexpectedErrors()) ADD_FAILURE() << "error logged: " << e;
}

INSTANTIATE_TEST_SUITE_P(DayTurnJourney, ComingBack, testing::Range<size_t>(0, returns().size()),
                         [](const testing::TestParamInfo<size_t>& info) {
                             return rowName(returns()[info.param].name);
                         });

}  // namespace day_turn_journey
