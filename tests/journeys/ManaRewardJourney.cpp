// A new player's mana rewards, with real taps.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/scene/Time.h"
#include "features/gear/logic/EnchantLogic.h"
#include "features/missions/data/MissionDataSet.h"
#include "features/player/data/PlayerDataSet.h"
#include "foundation/core/BBNumber.h"
#include "foundation/core/MM.h"
#include "server/Sandbox.h"
#include "support/Driver.h"
#include "support/GuidedPlayer.h"
#include "support/Holdings.h"
#include "support/Journey.h"
#include "support/TempFolder.h"

namespace mana_reward_journey {

using namespace features;
using namespace testing_support;
using foundation::MM;
using foundation::MMKey;

namespace {

BBNumber clientMana() { return PlayerDataSet::playerResource()->mana(); }

/// The mana the servers keep for the account.
BBNumber serverMana(Driver& driver) {
    auto account = driver.servers().storedAccount(driver.servers().accountName());
    if (!account) return BBNumber::Zero;
    return BBNumber(sandbox::textAt(account->at("player_sync_data").as_object(), "mana", "0"));
}

/// A gain of mana the client announced, with what the client and the servers held just after it.
struct ManaGain {
    BBNumber amount, client, servers;
};
/// The gains of a thousand or more: the rewards, as the engine's first grades make 100 a production.
std::vector<ManaGain>* manaGains = nullptr;
Driver* manaDriver = nullptr;
void noteManaGain(const MM::Args& args) {
    if (!manaGains || !manaDriver || args.empty()) return;
    auto* amount = std::any_cast<BBNumber>(&args.front());
    if (amount && *amount >= BBNumber(1000)) manaGains->push_back({*amount, clientMana(), serverMana(*manaDriver)});
}

const ManaGain* gainOf(const std::vector<ManaGain>& gains, double amount) {
    for (auto& g : gains)
        if (g.amount == BBNumber(amount)) return &g;
    return nullptr;
}

std::string gainsText(const std::vector<ManaGain>& gains) {
    std::string out;
    for (auto& g : gains) out += g.amount.ToString() + " ";
    return out.empty() ? "none" : out;
}

/// The daily mission "Clear stages today", which pays 5K mana.
constexpr int kClearStagesToday = 3;

int syncsSent(Driver& driver) { return driver.sent("game/player/sync").count; }

}  // namespace

// A new player follows the guide with real taps: its step at the heroes tab pays 3K mana, the daily "Clear stages
// today" that the stage's mission box claims pays 5K, and after the return to base the first days' calendar pays
// 400K on its first day. Each raises the client's mana at once, so that it never lags behind the servers' count;
// the next sync leaves the servers holding the reward, and a restart keeps it.
TEST(ManaRewardJourney, ANewPlayersManaRewardsArriveAtOnceReachTheServersAndSurviveARestart) {
    TempFolder dir("mana-reward-journey");
    DriverOptions options;
    options.account = "new";
    options.title = true;
    options.dataDir = dir.string();
    std::vector<ManaGain> gains;
    BBNumber kept;
    {
        Driver driver(options);
        std::string why;
        ASSERT_TRUE(driver.start(&why)) << why;
        manaGains = &gains;
        manaDriver = &driver;
        MM::sub(MMKey::PlusMana, &noteManaGain);
        struct Unwatch {
            ~Unwatch() {
                MM::unsub(MMKey::PlusMana, &noteManaGain);
                manaGains = nullptr;
                manaDriver = nullptr;
            }
        } unwatch;

        ASSERT_TRUE(tapStartOnTitle(driver, &why)) << why;
        ASSERT_TRUE(driver.passOpening(&why)) << why;
        double began = engine::Time::unscaledTime;
        auto elapsed = [&] { return engine::Time::unscaledTime - began; };
        GuidedPlayer player{driver};
        auto claimed = [] {
            auto m = MissionDataSet::GetLimit(kClearStagesToday);
            return m && m->state == MissionState::Clear;
        };
        while ((guideId() <= 6 || !claimed()) && elapsed() < 1800) player.step();
        ASSERT_GT(guideId(), 6) << "the guide stands at step " << guideId() << ": " << player.trail();
        ASSERT_TRUE(claimed()) << "the stages of the day were not claimed: " << player.trail();
        // The crew buys no enchant by itself from here, so that the mana only rises.
        EnchantLogic::autoLevelUp(false);
        // Back from the return, the home's chain counts the first calendar's first day.
        double back = elapsed();
        while (!gainOf(gains, 400000) && elapsed() - back < 300) player.step();

        for (auto [amount, what] :
             {std::pair{3000.0, "the guide's heroes tab"}, std::pair{5000.0, "the daily stage clears"},
              std::pair{400000.0, "the first days' Day 1"}}) {
            SCOPED_TRACE(what);
            auto* gain = gainOf(gains, amount);
            ASSERT_NE(gain, nullptr) << "no gain of " << amount << "; the gains: " << gainsText(gains);
            EXPECT_GE(gain->client, gain->servers) << "the reward left the client behind the servers' count";
        }
        // The next sync sends the mana with the reward in it, so the servers keep it.
        kept = gainOf(gains, 400000)->servers;
        int syncs = syncsSent(driver);
        EXPECT_TRUE(waitUntil(driver, [&] { return syncsSent(driver) > syncs; }, 90)) << "no sync came";
        EXPECT_GE(serverMana(driver), kept) << "the sync took the reward back from the servers";
        EXPECT_EQ(joinedDifferences(holdingsThatDiffer(driver)), "") << "the holdings differ from the servers'";
        // Magicite, which the enchant's guide step pays, is the servers' to count: the client shows their count.
        auto account = driver.servers().storedAccount(driver.servers().accountName());
        ASSERT_TRUE(account);
        EXPECT_EQ(PlayerDataSet::playerResource()->magicite,
                  BBNumber(sandbox::textAt(account->at("player_resource").as_object(), "magicite", "0")));
        for (auto& e : driver.unexpectedErrors()) ADD_FAILURE() << "error logged: " << e;
    }
    {
        options.title = false;
        Driver driver(options);
        std::string why;
        ASSERT_TRUE(driver.start(&why)) << why;
        EXPECT_GE(clientMana(), kept) << "a restart lost the mana rewards";
        for (auto& e : driver.unexpectedErrors()) ADD_FAILURE() << "error logged: " << e;
    }
}

}  // namespace mana_reward_journey
