#include <gtest/gtest.h>

#include <algorithm>

#include "engine/text/Label.h"
#include "features/social/guild_boss/data/GuildBossDataSet.h"
#include "features/social/guild_boss/screens/PageGuildBoss.h"
#include "foundation/ui/UIManager.h"
#include "support/Driver.h"
#include "support/Journey.h"
#include "support/TempFolder.h"

using namespace features;
using namespace testing_support;

namespace {

PageGuildBoss* page() { return UIManager::get<PageGuildBoss>(UI::Type::GuildBoss); }

/// From the stage through the world map's guild button and the choice of the guild boss to its page.
void enterGuildBoss(Driver& driver) {
    ASSERT_TRUE(driver.tap("_worldmapBtn").ok);
    ASSERT_TRUE(driver.until("Worldmap").ok);
    driver.wait(1);
    EXPECT_EQ(textOf(driver, "_guildBoss/_ticketText"), "2 / 2");
    auto tapped = driver.tap("_guildBoss/_btn");
    ASSERT_TRUE(tapped.ok) << tapped.output;
    ASSERT_TRUE(driver.until("PopupWorldmapChoiceGuild").ok);
    driver.wait(0.6);
    EXPECT_EQ(textOf(driver, "guildBossBtn/_enumValueText"), "2 / 2");
    ASSERT_TRUE(driver.tap("guildBossBtn/_thisBtn").ok);
    ASSERT_TRUE(driver.until("GuildBoss").ok);
    driver.wait(1);
    EXPECT_FALSE(UIManager::isActive(UI::Type::PopupWorldmapChoiceGuild));
}

/// Closes the entry popups one by one, the one on top first, noting which opened.
std::vector<UI::Type> closeEntryPopups(Driver& driver) {
    std::vector<UI::Type> seen;
    for (int i = 0; i < 8; ++i) {
        UI::Type open = UI::Type::NONE;
        for (auto t : {UI::Type::GuildBossSeasonChampion, UI::Type::GuildBossSeasonReward, UI::Type::GuildBossNext,
                       UI::Type::GuildBossReward})
            if (open == UI::Type::NONE && UIManager::isActive(t)) open = t;  // the one on top
        if (open == UI::Type::NONE) break;
        seen.push_back(open);
        driver.wait(0.6);
        if (!tapOnScreen(driver, std::string(engine::enumName(open)), "_closeBtn").ok) break;
        driver.wait(0.8);
    }
    return seen;
}

}  // namespace

// The veteran's guild boss: the map's guild button leads through the choice to the page, where the boss of the
// guild's grade is announced once on the device with the reward of the grade before; the page reads the guild's
// purifications and the tickets, and the master lights the torch, whose countdown then runs. After a restart the
// page comes back without the announcement and with the torch still burning.
TEST(GuildBossJourney, TheVeteranMeetsTheBossAndLightsTheTorch) {
    TempFolder dir("guild-boss-journey");
    auto options = veteranOnStage();
    options.dataDir = dir.string();
    {
        Driver driver(options);
        std::string why;
        ASSERT_TRUE(driver.start(&why)) << why;
        ASSERT_NO_FATAL_FAILURE(enterGuildBoss(driver));
        auto seen = closeEntryPopups(driver);
        auto has = [&](UI::Type t) { return std::find(seen.begin(), seen.end(), t) != seen.end(); };
        EXPECT_TRUE(has(UI::Type::GuildBossNext)) << "the grade's boss is announced";
        EXPECT_TRUE(has(UI::Type::GuildBossReward)) << "with the reward of the grade before";
        EXPECT_TRUE(has(UI::Type::GuildBossSeasonChampion)) << "last season's podium";
        EXPECT_TRUE(has(UI::Type::GuildBossSeasonReward)) << "and the guild's season reward";
        auto* p = page();
        ASSERT_NE(p, nullptr);
        EXPECT_EQ(p->_purifyText->plainText(), "8");
        EXPECT_EQ(p->_needPurifyText->plainText(), " / 10");
        EXPECT_EQ(p->_ticketText->plainText(), "2 / 2");
        EXPECT_EQ(p->_torchTimeText->plainText(), "");

        // The boss's screens: the grades with the members' purifications, the rewards, the skills.
        ASSERT_TRUE(tapOnScreen(driver, "GuildBoss", "_bossInfoBtn").ok);
        ASSERT_TRUE(driver.until("GuildBossInfo").ok);
        driver.wait(1);
        EXPECT_EQ(textOf(driver, "_gradePanel/_purifyCountText"), "8");
        ASSERT_TRUE(tapOnScreen(driver, "GuildBossInfo", "_nextGradeBtn").ok);
        driver.wait(1);
        EXPECT_EQ(textOf(driver, "_gradePanel/_purifyCountText"), "0") << "the grade after the current one";
        ASSERT_TRUE(tapOnScreen(driver, "GuildBossInfo", "_guildMemberToggle").ok);
        driver.wait(1);
        EXPECT_GE(nthOnScreen(driver, "GuildBossInfo", "_totalCountText"), 0) << "the members' battles";
        ASSERT_TRUE(tapOnScreen(driver, "GuildBossInfo", "_closeBtn").ok);
        driver.wait(0.8);
        ASSERT_TRUE(tapOnScreen(driver, "GuildBoss", "_rewardInfoBtn").ok);
        ASSERT_TRUE(driver.until("GuildBossRewardInfo").ok);
        driver.wait(0.8);
        EXPECT_GE(nthOnScreen(driver, "GuildBossRewardInfo", "_rankingText"), 0);
        ASSERT_TRUE(tapOnScreen(driver, "GuildBossRewardInfo", "_closeBtn").ok);
        driver.wait(0.8);
        ASSERT_TRUE(tapOnScreen(driver, "GuildBoss", "_bossSkillInfoBtn").ok);
        ASSERT_TRUE(driver.until("GuildBossSkill").ok);
        driver.wait(0.8);
        ASSERT_TRUE(tapOnScreen(driver, "GuildBossSkill", "_closeBtn").ok);
        driver.wait(0.8);

        ASSERT_TRUE(tapOnScreen(driver, "GuildBoss", "_torchBtn").ok);
        ASSERT_TRUE(driver.until("GuildBossTorch").ok);
        driver.wait(0.6);
        ASSERT_TRUE(tapOnScreen(driver, "GuildBossTorch", "_torchBtn").ok);
        driver.wait(1.5);
        EXPECT_FALSE(UIManager::isActive(UI::Type::GuildBossTorch));
        EXPECT_TRUE(GuildBossDataSet::IsTorchActive());
        EXPECT_NE(p->_torchTimeText->plainText().find(':'), std::string::npos) << p->_torchTimeText->plainText();
        // A second light is refused on the page itself.
        ASSERT_TRUE(tapOnScreen(driver, "GuildBoss", "_torchBtn").ok);
        driver.wait(0.5);
        EXPECT_FALSE(UIManager::isActive(UI::Type::GuildBossTorch));
        for (auto& e : driver.unexpectedErrors()) ADD_FAILURE() << "error logged: " << e;
    }
    {
        Driver driver(options);
        std::string why;
        ASSERT_TRUE(driver.start(&why)) << why;
        ASSERT_NO_FATAL_FAILURE(enterGuildBoss(driver));
        driver.wait(0.5);
        EXPECT_FALSE(UIManager::isActive(UI::Type::GuildBossNext)) << "announced once per season and grade";
        EXPECT_FALSE(UIManager::isActive(UI::Type::GuildBossSeasonChampion)) << "last season is told once";
        ASSERT_NE(page(), nullptr);
        EXPECT_NE(page()->_torchTimeText->plainText().find(':'), std::string::npos);
        for (auto& e : driver.unexpectedErrors()) ADD_FAILURE() << "error logged: " << e;
    }
}

// A player without a guild sees the map's guild button say so; a tap offers the guild search, which replaces the
// map.
TEST(GuildBossJourney, WithoutAGuildTheButtonLeadsToTheGuildSearch) {
    DriverOptions options;
    options.account = "returning";
    Driver driver(options);
    std::string why;
    ASSERT_TRUE(driver.start(&why)) << why;
    driver.closeDayPopups();
    ASSERT_TRUE(tapPast(driver, "_worldmapBtn").ok);
    ASSERT_TRUE(driver.until("Worldmap").ok);
    driver.wait(1);
    auto* noGuild = driver.find("_guildBoss/_noGuildText");
    ASSERT_NE(noGuild, nullptr) << "the map's guild button tells the player has no guild";
    EXPECT_TRUE(noGuild->activeInHierarchy());
    ASSERT_TRUE(driver.tap("_guildBoss/_btn").ok);
    ASSERT_TRUE(confirmYes(driver));
    ASSERT_TRUE(driver.until("GuildBefore").ok);
    EXPECT_FALSE(UIManager::isActive(UI::Type::Worldmap));
    for (auto& e : driver.unexpectedErrors()) ADD_FAILURE() << "error logged: " << e;
}
