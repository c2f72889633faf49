#pragma once
// The steps the islands journeys share: the way from the stage through the world map to the islands map, and the
// islands' own cells, rows and paid steps.
#include <gtest/gtest.h>

#include <cstdint>
#include <functional>
#include <initializer_list>
#include <string>

#include "features/contents/islands/screens/IslandsRoster.h"
#include "features/contents/islands/screens/PageWorldmapIsland.h"
#include "foundation/core/Locale.h"
#include "foundation/session/LoadingManager.h"
#include "foundation/ui/UIManager.h"
#include "foundation/ui/UIObjEnum.h"
#include "server/Sandbox.h"
#include "support/Driver.h"
#include "support/Holdings.h"
#include "support/Journey.h"
#include "support/TitleSignIn.h"

namespace testing_support {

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

/// From the islands map to the attack popup of that island, with the party of that slot (0 the first) picked.
inline void openIslandAttack(Driver& driver, int smallIslandsId, int slot) {
    ASSERT_NO_FATAL_FAILURE(tapIsland(driver, smallIslandsId));
    ASSERT_TRUE(driver.until("PopupBattleInfoIsland").ok);
    driver.wait(1);
    ASSERT_NO_FATAL_FAILURE(tapOrFail(driver, "_filterBtnTemplate", slot));
    driver.wait(1);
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

/// A paid step of the islands (an item, a mark's step) whose reply is lost or cut short after the servers made it.
struct LostIslandsPayment {
    const char* name;
    const char* action;
    bool cut;
    /// To where it is paid.
    std::function<void(Driver&)> open;
    /// The taps up to its last one (the chooser or the question it opens, if any), and the last tap, which sends it.
    std::function<void(Driver&)> ask;
    std::function<void(Driver&)> send;
    /// The count of the servers' it changes (one of the wallet's, the gems, the pass's level), and by how much.
    std::function<int64_t(Driver&)> held;
    int change;
    /// That count as the screen shows it.
    std::function<int64_t()> shown;
    /// Checks that what it changes is shown as the servers hold it; none where the count says it all.
    std::function<void(Driver&)> same;
    /// Whether a second one can be paid.
    bool again;
    /// The key of the words that tell of the failure, where a toast of its own tells of it.
    const char* told = nullptr;
};

/// Pays it with its reply lost or cut short: the player is told once, in words, the chooser made on the past count
/// is gone, the screen and the holdings are the servers', and a second one goes out on them and is made.
inline void playLostIslandsPayment(const LostIslandsPayment& c) {
    Driver driver(veteranAtTitle());
    ASSERT_NO_FATAL_FAILURE(c.open(driver));
    auto held = [&] { return c.held(driver); };
    int64_t before = held();
    // Enough held for what it spends, and for the second one where one is paid again.
    ASSERT_GE(before, c.change < 0 ? -c.change * (c.again ? 2 : 1) : 0);
    ASSERT_EQ(c.shown(), before) << "the screen before";
    driver.loseReply(c.action, c.cut);
    ASSERT_NO_FATAL_FAILURE(c.ask(driver));
    int toldBefore = UIManager::toldCount();
    ASSERT_NO_FATAL_FAILURE(c.send(driver));
    ASSERT_TRUE(waitUntil(driver, [&] { return UIManager::toldCount() > toldBefore; }, 5)) << "the player is told";
    auto toasts = toastsShown();
    EXPECT_EQ(toasts.find("DATA_PARSE_ERROR"), std::string::npos) << "told by a code: " << toasts;
    if (c.told)
        EXPECT_NE(toasts.find(foundation::Locale::get(c.told)), std::string::npos) << "told in other words: " << toasts;
    driver.wait(0.3);
    closeErrorPopup(driver);
    driver.wait(1.5);
    EXPECT_EQ(UIManager::toldCount() - toldBefore, 1) << "told once";
    EXPECT_FALSE(UIManager::isActive(UI::Type::SystemPopup)) << "a second popup";
    EXPECT_FALSE(UIManager::isActive(UI::Type::MultiPay)) << "the chooser on a past count is gone";
    ASSERT_EQ(held(), before + c.change) << "the servers made it";
    EXPECT_EQ(c.shown(), before + c.change) << "the count shown";
    if (c.same) ASSERT_NO_FATAL_FAILURE(c.same(driver));
    EXPECT_EQ(joinedDifferences(holdingsThatDiffer(driver)), "") << "the holdings differ from the servers'";
    EXPECT_FALSE(foundation::LoadingManager::GetNowLoading(foundation::LoadingType::Server));
    if (c.again) {
        // The next one goes out on what the servers hold, and is made.
        ASSERT_NO_FATAL_FAILURE(c.ask(driver));
        ASSERT_NO_FATAL_FAILURE(c.send(driver));
        ASSERT_TRUE(waitUntil(driver, [&] { return held() == before + 2 * c.change; }, 5)) << "the next one is made";
        driver.wait(1);
        EXPECT_FALSE(UIManager::isActive(UI::Type::SystemPopup));
        EXPECT_EQ(c.shown(), before + 2 * c.change);
        if (c.same) ASSERT_NO_FATAL_FAILURE(c.same(driver));
    }
    for (auto& e : driver.unexpectedErrors()) ADD_FAILURE() << "error logged: " << e;
}

}  // namespace testing_support
