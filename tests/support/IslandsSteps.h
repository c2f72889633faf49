#pragma once
// The steps the islands journeys share: a tap that tells what was on screen when it missed, and the way from the
// stage through the world map to the islands map.
#include <gtest/gtest.h>

#include <cstdint>
#include <initializer_list>
#include <string>

#include "features/contents/islands/screens/IslandsRoster.h"
#include "features/contents/islands/screens/PageWorldmapIsland.h"
#include "foundation/ui/UIManager.h"
#include "foundation/ui/UIObjEnum.h"
#include "server/Sandbox.h"
#include "support/Driver.h"
#include "support/Journey.h"
#include "support/TitleSignIn.h"

namespace testing_support {

inline void tapOrFail(Driver& driver, const std::string& name, int nth = 0) {
    auto r = driver.tap(name, nth);
    std::string shown;
    for (auto& s : driver.screens()) shown += s + " ";
    ASSERT_TRUE(r.ok) << name << ": " << r.output << " on " << shown;
}

/// The whole number a counter shows, -1 when it shows none.
inline int64_t shownCount(UIObjEnum* counter) {
    std::string digits;
    if (counter && counter->_enumValueText)
        for (char ch : counter->_enumValueText->plainText())
            if (ch >= '0' && ch <= '9') digits += ch;
    return digits.empty() ? -1 : std::stoll(digits);
}

/// A whole number of the servers' islands records down that path of keys, -1 without one.
inline int64_t serverIslandsValue(Driver& driver, std::initializer_list<const char*> path) {
    auto account = driver.servers().storedAccount(driver.servers().accountName());
    const boost::json::value* v = account ? account->if_contains("_islands") : nullptr;
    for (const char* key : path) v = v && v->is_object() ? v->as_object().if_contains(key) : nullptr;
    return v && v->is_int64() ? v->as_int64() : -1;
}

/// A count of the servers' record of the islands' wallet, -1 without one.
inline int64_t serverWallet(Driver& driver, const char* field) {
    return serverValue(driver, "player_islands_wallet", field);
}

/// From the stage through the world map's islands marker to the islands map.
inline void openIslands(Driver& driver) {
    UIManager::HideAllPopup();
    driver.wait(0.5);
    ASSERT_NO_FATAL_FAILURE(tapOrFail(driver, "_worldmapBtn"));
    ASSERT_TRUE(driver.until("Worldmap").ok);
    driver.wait(1);
    ASSERT_NO_FATAL_FAILURE(tapOrFail(driver, "tBtn_Islands/_btn"));
    ASSERT_TRUE(driver.until("PageWorldmapIsland").ok);
    driver.wait(1);
}

inline void signInToIslands(Driver& driver) {
    std::string why;
    ASSERT_TRUE(signInForHeroes(driver, &why, 4)) << why;
    ASSERT_NO_FATAL_FAILURE(openIslands(driver));
}

/// Taps the map's cell of that island.
inline void tapIsland(Driver& driver, int smallIslandsId) {
    for (int n = 0; n < 40; ++n) {
        auto* button = driver.find("_thisButton", n);
        if (!button) break;
        auto* cell = button->parent() ? button->parent()->getComponent<features::SlotWorldmapIsland>() : nullptr;
        if (cell && cell->smallIslandsId() == smallIslandsId) return tapOrFail(driver, "_thisButton", n);
    }
    FAIL() << "no cell of island " << smallIslandsId << " in view";
}

/// Taps the roster row of that hero, or that button of the row ("infoBtn").
inline void tapRosterHero(Driver& driver, int heroId, const std::string& name = "thisBtn") {
    for (int n = 0; n < 60; ++n) {
        auto* button = driver.find(name, n);
        if (!button) break;
        auto* row = button->parent() ? button->parent()->getComponent<features::SlotHeroIslandRoster>() : nullptr;
        if (row && row->HeroId() == heroId) return tapOrFail(driver, name, n);
    }
    FAIL() << "no roster row of hero " << heroId;
}

}  // namespace testing_support
