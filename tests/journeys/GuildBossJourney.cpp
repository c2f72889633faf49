#include <gtest/gtest.h>

#include <algorithm>

#include "engine/text/Label.h"
#include "features/battle/battle/engine/CombatMain.h"
#include "features/battle/view/DummyShipObject.h"
#include "features/social/chat/screens/PageChat.h"
#include "features/social/guild_boss/battle/CombatGuildBossStates.h"
#include "features/social/guild_boss/battle/GuildBossUnit.h"
#include "features/social/guild_boss/battle/GuildRaidFieldObject.h"
#include "features/social/guild_boss/data/GuildBossDataSet.h"
#include "features/social/guild_boss/screens/GuildBossBattleScreens.h"
#include "features/social/guild_boss/screens/GuildBossPopups.h"
#include "features/social/guild_boss/screens/PageGuildBoss.h"
#include "foundation/core/Locale.h"
#include "foundation/core/Log.h"
#include "foundation/session/LoadingManager.h"
#include "foundation/session/SceneManager.h"
#include "foundation/ui/UIManager.h"
#include "server/Sandbox.h"
#include "support/Driver.h"
#include "support/Journey.h"
#include "support/TempFolder.h"

namespace guild_boss_journey {

using namespace features;
using namespace testing_support;

namespace {

PageGuildBoss* page() { return UIManager::get<PageGuildBoss>(UI::Type::GuildBoss); }

/// From the stage through the world map's guild button to the choice of the guild's two bosses.
void toBossChoice(Driver& driver) {
    ASSERT_TRUE(driver.tap("_worldmapBtn").ok);
    ASSERT_TRUE(driver.until("Worldmap").ok);
    driver.wait(1);
    ASSERT_TRUE(driver.tap("_guildBoss/_btn").ok);
    ASSERT_TRUE(driver.until("PopupWorldmapChoiceGuild").ok);
    driver.wait(0.6);
}

/// From the stage through the world map's guild button and the choice of the guild boss to its page.
void enterGuildBoss(Driver& driver, const std::string& tickets = "2 / 2") {
    ASSERT_TRUE(driver.tap("_worldmapBtn").ok);
    ASSERT_TRUE(driver.until("Worldmap").ok);
    driver.wait(1);
    EXPECT_EQ(textOf(driver, "_guildBoss/_ticketText"), tickets);
    auto tapped = driver.tap("_guildBoss/_btn");
    ASSERT_TRUE(tapped.ok) << tapped.output;
    ASSERT_TRUE(driver.until("PopupWorldmapChoiceGuild").ok);
    driver.wait(0.6);
    EXPECT_EQ(textOf(driver, "guildBossBtn/_enumValueText"), tickets);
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
        // The grade's reward has no close mark: a tap beside it closes it.
        const std::string name(engine::enumName(open));
        auto closed =
            open == UI::Type::GuildBossReward ? tapBeside(driver, name) : tapOnScreen(driver, name, "_closeBtn");
        if (!closed.ok) break;
        driver.wait(0.8);
    }
    return seen;
}

/// Whether a toast with that text is on screen now.
bool toastShown(Driver& driver, const std::string& text) {
    for (int n = 0; n < 12; ++n) {
        auto* o = driver.find("_text", n);
        if (!o) break;
        if (auto* l = o->getComponent<engine::Label>(); l && o->activeInHierarchy() && l->plainText() == text)
            return true;
    }
    return false;
}

/// Lights the torch from the page, as the master does.
void lightTorch(Driver& driver) {
    ASSERT_TRUE(tapOnScreen(driver, "GuildBoss", "_torchBtn").ok);
    ASSERT_TRUE(driver.until("GuildBossTorch").ok);
    driver.wait(0.6);
    ASSERT_TRUE(tapOnScreen(driver, "GuildBossTorch", "_torchBtn").ok);
    driver.wait(1.5);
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
        // The choice of the two bosses closes with a tap beside it, and leaves the world map as it was.
        ASSERT_NO_FATAL_FAILURE(toBossChoice(driver));
        auto beside = tapBeside(driver, "PopupWorldmapChoiceGuild");
        ASSERT_TRUE(beside.ok) << beside.output;
        driver.wait(0.6);
        ASSERT_FALSE(UIManager::isActive(UI::Type::PopupWorldmapChoiceGuild));
        ASSERT_TRUE(driver.back().ok);
        driver.wait(1);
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
        int rankingRows = 0;
        if (auto* content = p->_rankingScroll->content())
            for (auto& child : content->gameObject().children())
                if (child->getComponent<SlotGuildBossMemberRanking>()) ++rankingRows;
        EXPECT_GE(rankingRows, 10) << "the ranking's rows are made ahead, ten of them, however few members it has";
        EXPECT_EQ(
            p->_uiChat->_contentText->plainText(),
            foundation::Locale::getValue("CHAT.STAGE_CHAT_MSG", "Aldric", "Good work everyone, two grades to go."))
            << "the ticker shows the guild's newest line";

        // The boss's screens: the grades with the members' purifications, the rewards, the skills.
        ASSERT_TRUE(tapOnScreen(driver, "GuildBoss", "_bossInfoBtn").ok);
        ASSERT_TRUE(driver.until("GuildBossInfo").ok);
        driver.wait(1);
        EXPECT_EQ(textOf(driver, "_gradePanel/_purifyCountText"), "8");
        // Each list of the popup makes ten rows ahead, more than it shows here.
        auto rowsMade = [](engine::RecyclingList& list, CustomSlotInterface& templateSlot) {
            int shown = static_cast<int>(list.visibleSlots().size());
            EXPECT_LT(shown, 10);
            return rowObjectsOf(list.content()->gameObject(), templateSlot.gameObject());
        };
        {
            auto* info = UIManager::get<PopupGuildBossInfo>(UI::Type::GuildBossInfo);
            ASSERT_NE(info, nullptr);
            EXPECT_EQ(rowsMade(*info->_gradePanel->_rankingScroll, *info->_gradePanel->_tempSlot), 10);
            EXPECT_EQ(rowsMade(*info->_memberPanel->_scroll, *info->_memberPanel->_tempSlot), 10);
        }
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
        {
            auto* rewards = UIManager::get<PopupGuildBossRewardInfo>(UI::Type::GuildBossRewardInfo);
            ASSERT_NE(rewards, nullptr);
            EXPECT_EQ(rowsMade(*rewards->_scroll, *rewards->_tempSlot), 10);
        }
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
    // The cash boss ticket is shown with or without a guild: the day's one ticket is still there.
    auto* cashTicket = driver.find("_guildBoss/_ticketText2");
    ASSERT_NE(cashTicket, nullptr) << "the map's guild button shows the cash boss ticket";
    EXPECT_TRUE(cashTicket->activeInHierarchy());
    EXPECT_EQ(textOf(driver, "_guildBoss/_ticketText2"), "1 / 1");
    ASSERT_TRUE(driver.tap("_guildBoss/_btn").ok);
    ASSERT_TRUE(confirmYes(driver));
    ASSERT_TRUE(driver.until("GuildBefore").ok);
    EXPECT_FALSE(UIManager::isActive(UI::Type::Worldmap));
    for (auto& e : driver.unexpectedErrors()) ADD_FAILURE() << "error logged: " << e;
}

// The veteran fights the guild boss of grade 4, whose guild holds 8 of the 10 purifications: behind the cover the
// boss rises, the bar reads its level and the guild's quota, members' ships sail in with their toast and the lit torch
// is told once. Two purifications complete the grade: the result is a win with the guild coin, and the page comes
// back with one ticket less, the heroes used, and the boss of grade 5 announced without a reward. After a restart
// the page holds the same, without the announcement.
TEST(GuildBossJourney, TheVeteranPurifiesTheGradeInAFight) {
    std::vector<std::string> refused;
    int listener = engine::Log::listen([&](engine::LogLevel written, std::string_view marked) {
        auto level = foundation::Log::severity(written, marked);
        auto line = foundation::Log::plain(marked);
        if (level == engine::LogLevel::Warning && line.find("routine not started") != std::string::npos)
            refused.emplace_back(line);
    });
    TempFolder dir("guild-boss-fight-journey");
    auto options = veteranOnStage();
    options.dataDir = dir.string();
    {
        Driver driver(options);
        std::string why;
        ASSERT_TRUE(driver.start(&why)) << why;
        ASSERT_NO_FATAL_FAILURE(enterGuildBoss(driver));
        closeEntryPopups(driver);
        ASSERT_NO_FATAL_FAILURE(lightTorch(driver));

        ASSERT_TRUE(tapOnScreen(driver, "GuildBoss", "_battleBtn").ok);
        ASSERT_TRUE(confirmYes(driver));
        bool covered = waitUntil(
            driver, [] { return foundation::LoadingManager::GetNowLoading(foundation::LoadingType::GuildBoss); }, 3);
        EXPECT_TRUE(covered) << "the guild boss's cover comes up";
        ASSERT_TRUE(driver.until("GuildBossBattleMain", 40).ok);
        EXPECT_FALSE(UIManager::isActive(UI::Type::GuildBoss));
        driver.wait(0.5);
        // The page names the boss by its grade; the fight shows no level of its own beside it, which would read
        // as another grade.
        EXPECT_EQ(textOf(driver, "m_bossLevelTxt"), "") << "the guild boss's bar shows a level";
        EXPECT_NE(textOf(driver, "m_bossNameTxt"), "");
        EXPECT_EQ(textOf(driver, "tQuotaInfo/_purifyCountText"), "8");
        EXPECT_EQ(textOf(driver, "tQuotaInfo/_needPurifyCountText"), "/10");
        EXPECT_TRUE(UIManager::isActive(UI::Type::GuildBossBattleInfo));
        shot(driver, "guild-boss-fight");

        // The torch is told once, as the fight begins; the progress replies seat another member, whose ship sails
        // in with its toast.
        bool torchToast = waitUntil(
            driver, [&] { return toastShown(driver, foundation::Locale::get("GUILDBOSS.BOARD_MSG_TORCH_EFFECT")); }, 8);
        EXPECT_TRUE(torchToast);
        bool shipIn = waitUntil(
            driver,
            [] {
                auto* crowd = GuildRaidFieldObject::current.tryGet();
                if (!crowd) return false;
                for (auto& p : crowd->dummyShipList)
                    if (p && p->isActive) return true;
                return false;
            },
            12);
        EXPECT_TRUE(shipIn) << "a member's ship joins the field";
        // Its captain and the heroes of the member's line-up stand on its deck.
        driver.wait(0.5);
        for (auto& p : GuildRaidFieldObject::current->dummyShipList) {
            if (!p || !p->isActive) continue;
            auto member = DummyShipObject::memberSource(p->dummyPlayerId);
            ASSERT_TRUE(member);
            size_t crew = 1;
            if (member->heroes)
                for (auto& [hero, skin] : *member->heroes) crew += hero != 0;
            size_t standing = 0;
            for (auto& v : p->viewList)
                if (v && v->isActive && v->skelObject && v->skelObject->activeInHierarchy()) ++standing;
            EXPECT_GT(crew, 1u) << "the member has a line-up";
            EXPECT_EQ(standing, crew) << "member " << p->dummyPlayerId << "'s crew on deck";
        }
        shot(driver, "guild-boss-crowd");

        // The purified boss falls in its own clip before the result.
        bool falls = waitUntil(
            driver,
            [] {
                auto* root = CombatMain::instance();
                auto* state = root ? dynamic_cast<CombatGuildBossState*>(root->currentState()) : nullptr;
                auto* boss = state ? state->curBossUnit() : nullptr;
                auto* controller = boss ? boss->bossAnimController : nullptr;
                return controller && controller->GetCurAnimName(0) == "boss_dead";
            },
            90);
        EXPECT_TRUE(falls) << "the boss's fall plays its death clip";
        shot(driver, "guild-boss-fall");

        ASSERT_TRUE(driver.until("GuildBossBattleResult", 90).ok);
        driver.wait(1);
        auto* result = UIManager::get<PopupBattleResultGuildBoss>(UI::Type::GuildBossBattleResult);
        ASSERT_NE(result, nullptr);
        EXPECT_TRUE(result->_isWin) << "the guild completed the grade";
        EXPECT_EQ(result->_stateText->plainText(), foundation::Locale::get("GUILDBOSS.RESULT_STATE_CLEAR"));
        EXPECT_TRUE(result->_guildCoinSlot->gameObject().activeInHierarchy()) << "the guild coin won";
        shot(driver, "guild-boss-result");
        ASSERT_TRUE(tapOnScreen(driver, "GuildBossBattleResult", "_confirm").ok);
        ASSERT_TRUE(driver.until("GuildBoss", 20).ok);
        driver.wait(1.5);
        EXPECT_FALSE(UIManager::isActive(UI::Type::GuildBossBattleMain));
        auto seen = closeEntryPopups(driver);
        EXPECT_NE(std::find(seen.begin(), seen.end(), UI::Type::GuildBossNext), seen.end()) << "grade 5 is announced";
        EXPECT_EQ(std::find(seen.begin(), seen.end(), UI::Type::GuildBossReward), seen.end())
            << "the row of grade 1 pays no reward of a grade before";
        ASSERT_NE(page(), nullptr);
        EXPECT_EQ(page()->_ticketText->plainText(), "1 / 2");
        auto mine = GuildBossDataSet::GetPlayerGuildBoss();
        ASSERT_TRUE(mine);
        EXPECT_FALSE(mine->battleHeroList.empty()) << "the heroes that fought are marked";
        for (auto& e : driver.unexpectedErrors()) ADD_FAILURE() << "error logged: " << e;
    }
    engine::Log::unlisten(listener);
    for (auto& w : refused) ADD_FAILURE() << "warning logged: " << w;
    {
        Driver driver(options);
        std::string why;
        ASSERT_TRUE(driver.start(&why)) << why;
        ASSERT_NO_FATAL_FAILURE(enterGuildBoss(driver, "1 / 2"));
        driver.wait(0.5);
        EXPECT_FALSE(UIManager::isActive(UI::Type::GuildBossNext)) << "grade 5 was announced already";
        ASSERT_NE(page(), nullptr);
        EXPECT_EQ(page()->_ticketText->plainText(), "1 / 2");
        for (auto& e : driver.unexpectedErrors()) ADD_FAILURE() << "error logged: " << e;
    }
}

// The guild's lobby leads to the guild boss too: its button replaces the guild and its lobby with the boss's page.
TEST(GuildBossJourney, TheGuildLobbyLeadsToTheGuildBoss) {
    Driver driver(veteranOnStage());
    std::string why;
    ASSERT_TRUE(driver.start(&why)) << why;
    ASSERT_TRUE(tapPast(driver, "_guildBtn").ok);
    ASSERT_TRUE(driver.until("GuildMain").ok);
    driver.wait(2);
    closeRewards(driver);
    auto tapped = tapPast(driver, "_guildBossBtn");
    ASSERT_TRUE(tapped.ok) << tapped.output;
    ASSERT_TRUE(driver.until("GuildBoss").ok);
    driver.wait(1.5);
    EXPECT_FALSE(UIManager::isActive(UI::Type::GuildMain));
    EXPECT_FALSE(foundation::SceneManager::checkSceneActive(foundation::SceneType::guild_lobby));
    closeEntryPopups(driver);
    ASSERT_NE(page(), nullptr);
    EXPECT_EQ(page()->_purifyText->plainText(), "8");
    for (auto& e : driver.unexpectedErrors()) ADD_FAILURE() << "error logged: " << e;
}

namespace {

/// From the stage into a guild boss fight, up to the moment the boss's bar shows.
void enterFight(Driver& driver) {
    ASSERT_NO_FATAL_FAILURE(enterGuildBoss(driver));
    closeEntryPopups(driver);
    ASSERT_TRUE(tapOnScreen(driver, "GuildBoss", "_battleBtn").ok);
    ASSERT_TRUE(confirmYes(driver));
    ASSERT_TRUE(driver.until("GuildBossBattleMain", 40).ok);
}

/// Answers whatever question or error popup is up with its yes button.
bool answerPopup(Driver& driver) {
    for (int i = 0; i < 60; ++i) {
        if (UIManager::isActive(UI::Type::SystemPopup) || UIManager::isActive(UI::Type::CommonPopup)) {
            driver.wait(0.4);
            return driver.tap("_yesBtn").ok;
        }
        driver.wait(0.25);
    }
    return false;
}

}  // namespace

// The guild boss keeps the guild's news fresh while the player stays: the page asks again for the guild's chat every
// ten seconds and for the boss's state every thirty, and the fight's panel asks for the chat every second.
TEST(GuildBossJourney, ThePageAndTheFightKeepTheGuildsNewsFresh) {
    Driver driver(veteranOnStage());
    std::string why;
    ASSERT_TRUE(driver.start(&why)) << why;
    ASSERT_NO_FATAL_FAILURE(enterGuildBoss(driver));
    closeEntryPopups(driver);
    int chats = driver.sent("game/chat/guild_chat_list").count,
        refreshes = driver.sent("game/guild_boss/refresh").count;
    driver.wait(31);
    EXPECT_GE(driver.sent("game/chat/guild_chat_list").count - chats, 3) << "the page's chat is asked for again";
    EXPECT_EQ(driver.sent("game/guild_boss/refresh").count - refreshes, 1) << "the page refreshes by itself";
    EXPECT_FALSE(foundation::LoadingManager::GetNowLoading()) << "the refresh's cover is gone";

    ASSERT_TRUE(tapOnScreen(driver, "GuildBoss", "_battleBtn").ok);
    ASSERT_TRUE(confirmYes(driver));
    ASSERT_TRUE(driver.until("GuildBossBattleMain", 40).ok);
    refreshes = driver.sent("game/guild_boss/refresh").count;
    chats = driver.sent("game/chat/guild_chat_list").count;
    driver.wait(4);
    EXPECT_GE(driver.sent("game/chat/guild_chat_list").count - chats, 3)
        << "the fight's chat is asked for every second";
    EXPECT_EQ(driver.sent("game/guild_boss/refresh").count, refreshes) << "the page's refresh stops with the page";
    for (auto& e : driver.unexpectedErrors()) ADD_FAILURE() << "error logged: " << e;
}

// A refused end report and then a refused page still end the fight: its popups lead the player out of the ended
// battle to the world map, with the battle back on the stage.
TEST(GuildBossJourney, ARefusedEndAndARefusedPageStillLeaveTheFight) {
    Driver driver(veteranOnStage());
    std::string why;
    ASSERT_TRUE(driver.start(&why)) << why;
    driver.fail("guild_boss/battle_end", 500);
    ASSERT_NO_FATAL_FAILURE(enterFight(driver));
    driver.fail("guild_boss/page", 500);
    ASSERT_TRUE(answerPopup(driver)) << "the end report's refusal is told";
    ASSERT_TRUE(answerPopup(driver)) << "and then the page's";
    ASSERT_TRUE(driver.until("Worldmap", 20).ok);
    driver.wait(1);
    EXPECT_FALSE(UIManager::isActive(UI::Type::GuildBossBattleMain));
    EXPECT_FALSE(UIManager::isActive(UI::Type::GuildBossBattleResult));
    EXPECT_EQ(CombatMain::gameMode(), GameMode::Stage);
    for (auto& e : driver.unexpectedErrors()) ADD_FAILURE() << "error logged: " << e;
}

// An end report dropped, refused or broken while the purified boss falls: its message, confirmed or closed with the
// back key, leads back to the page, and the fall's white flash, cut short by the leaving, does not stay over the
// page; the back key leads home.
TEST(GuildBossJourney, AFailedEndReportDuringTheFallLeavesNoFlashOverThePage) {
    struct Case {
        int status;
        bool backKey;
    };
    for (auto [status, backKey] : {Case{0, false}, Case{406, false}, Case{500, true}}) {
        SCOPED_TRACE("status " + std::to_string(status) + (backKey ? ", the back key" : ""));
        Driver driver(veteranOnStage());
        std::string why;
        ASSERT_TRUE(driver.start(&why)) << why;
        driver.fail("guild_boss/battle_end", status);
        ASSERT_NO_FATAL_FAILURE(enterFight(driver));
        if (backKey) {
            bool told = waitUntil(
                driver,
                [&] {
                    return driver.sent("game/guild_boss/battle_end").count > 0 &&
                           UIManager::isActive(UI::Type::CommonPopup);
                },
                90);
            ASSERT_TRUE(told) << "the end report's failure is told";
            driver.wait(0.4);
            driver.back();
        } else {
            ASSERT_TRUE(answerPopup(driver)) << "the end report's failure is told";
        }
        bool back = waitUntil(
            driver,
            [] { return UIManager::isActive(UI::Type::GuildBoss) && !foundation::LoadingManager::GetNowLoading(); },
            30);
        EXPECT_TRUE(back) << "the page comes back with nothing over it";
        auto home = driver.home();
        EXPECT_TRUE(home.ok) << home.output;
    }
}

// An end reply that comes after its overlay gave up is applied but may open no result: the fight goes back to the
// guild boss page instead of staying in the ended battle.
TEST(GuildBossJourney, ALateEndReplyLeavesTheFightForThePage) {
    Driver driver(veteranOnStage());
    std::string why;
    ASSERT_TRUE(driver.start(&why)) << why;
    driver.delay("guild_boss/battle_end", 20);
    ASSERT_NO_FATAL_FAILURE(enterFight(driver));
    bool back = waitUntil(
        driver, [] { return UIManager::isActive(UI::Type::GuildBoss) && !foundation::LoadingManager::GetNowLoading(); },
        60);
    EXPECT_TRUE(back) << "the page comes back";
    EXPECT_FALSE(UIManager::isActive(UI::Type::GuildBossBattleMain));
    EXPECT_EQ(CombatMain::gameMode(), GameMode::Stage);
    for (auto& e : driver.unexpectedErrors()) ADD_FAILURE() << "error logged: " << e;
}

// The servers saying that the player is no longer in the fight is told once; no more reports go after it, and its
// popup leads back to the page.
TEST(GuildBossJourney, BeingOutOfTheFightIsToldOnceAndStopsTheReports) {
    Driver driver(veteranOnStage());
    std::string why;
    ASSERT_TRUE(driver.start(&why)) << why;
    driver.fail("guild_boss/battle_update", 406);
    driver.servers().fail("guild_boss/battle_update", 406, "guild_boss_not_join_battle");
    ASSERT_NO_FATAL_FAILURE(enterFight(driver));
    ASSERT_TRUE(waitUntil(driver, [] { return UIManager::isActive(UI::Type::SystemPopup); }, 20));
    takeRequestsOf(driver, "guild_boss/battle_update");
    driver.wait(6);
    EXPECT_EQ(takeRequestsOf(driver, "guild_boss/battle_update"), 0) << "no report after the refusal";
    ASSERT_TRUE(answerPopup(driver));
    ASSERT_TRUE(driver.until("GuildBoss", 20).ok);
    EXPECT_FALSE(UIManager::isActive(UI::Type::SystemPopup)) << "one popup only";
    EXPECT_EQ(CombatMain::gameMode(), GameMode::Stage);
    for (auto& e : driver.unexpectedErrors()) ADD_FAILURE() << "error logged: " << e;
}

namespace {

/// From the stage through the world map's guild button and the choice of the crystal giant to its page.
void enterCashBoss(Driver& driver) {
    ASSERT_NO_FATAL_FAILURE(toBossChoice(driver));
    ASSERT_TRUE(driver.tap("cashBossBtn/_thisBtn").ok);
    ASSERT_TRUE(driver.until("GuildBossMasonry").ok);
    driver.wait(1);
}

/// The whole percent the page shows of the level's health left, from "…(NN%)"; -1 without one.
int percentShown(Driver& driver) {
    std::string text = textOf(driver, "tText_BossHPValue");
    auto open = text.rfind('('), close = text.rfind('%');
    if (open == std::string::npos || close == std::string::npos || close < open) return -1;
    return std::stoi(text.substr(open + 1, close - open - 1));
}

}  // namespace

// The cash boss page's chat ticker opens the chat as a guild boss screen's does: the guild's chat alone, with no
// channel to change.
TEST(GuildBossJourney, TheCashBossTickerOpensTheGuildsChatAlone) {
    Driver driver(veteranOnStage());
    std::string why;
    ASSERT_TRUE(driver.start(&why)) << why;
    ASSERT_NO_FATAL_FAILURE(enterCashBoss(driver));
    ASSERT_TRUE(tapOnScreen(driver, "GuildBossMasonry", "_chatBtn").ok);
    ASSERT_TRUE(driver.until("Chat").ok);
    driver.wait(1);
    auto* chat = dynamic_cast<features::PageChat*>(UIManager::get(UI::Type::Chat));
    ASSERT_NE(chat, nullptr);
    EXPECT_TRUE(chat->_guildToggle->isOn());
    EXPECT_FALSE(chat->_worldToggle->gameObject().activeSelf()) << "no other tab";
    EXPECT_FALSE(chat->_systemToggle->gameObject().activeSelf());
    EXPECT_FALSE(chat->_channelBtn->gameObject().activeSelf()) << "no channel to change";
    for (auto& e : driver.unexpectedErrors()) ADD_FAILURE() << "error logged: " << e;
}

// A cash boss end reply that comes while its lateness is being handled still leaves the fight for the page.
TEST(GuildBossJourney, ALateCashBossEndReplyLeavesTheFightForThePage) {
    Driver driver(veteranOnStage());
    std::string why;
    ASSERT_TRUE(driver.start(&why)) << why;
    driver.delay("guild_cash_boss/battle_end", 20);
    ASSERT_NO_FATAL_FAILURE(enterCashBoss(driver));
    ASSERT_TRUE(tapOnScreen(driver, "GuildBossMasonry", "tBtn_Battle").ok);
    ASSERT_TRUE(confirmYes(driver));
    ASSERT_TRUE(driver.until("GuildBossBattleMain", 40).ok);
    bool back = waitUntil(
        driver,
        [] { return UIManager::isActive(UI::Type::GuildBossMasonry) && !foundation::LoadingManager::GetNowLoading(); },
        150);
    EXPECT_TRUE(back) << "the page comes back";
    EXPECT_FALSE(UIManager::isActive(UI::Type::GuildBossBattleMain));
    EXPECT_EQ(CombatMain::gameMode(), GameMode::Stage);
    for (auto& e : driver.unexpectedErrors()) ADD_FAILURE() << "error logged: " << e;
}

// The veteran's crystal giant stands at level 3 with 40 % of its health left while another member fights it. Its
// popups tell the rule, the rewards of every level and the guild's fights. A fight takes up the 40 % and wears it
// down; the page then shows less health and no ticket, and a second fight is refused for the ticket. After a restart
// the page holds the same.
TEST(GuildBossJourney, TheVeteranWearsDownTheCrystalGiant) {
    TempFolder dir("guild-cash-boss-journey");
    auto options = veteranOnStage();
    options.dataDir = dir.string();
    int after = -1;
    {
        Driver driver(options);
        std::string why;
        ASSERT_TRUE(driver.start(&why)) << why;
        ASSERT_NO_FATAL_FAILURE(enterCashBoss(driver));
        EXPECT_EQ(textOf(driver, "tText_Lv"), "Lv.3 碎晶巨灵") << "the boss's own text, whatever the texts served";
        EXPECT_EQ(textOf(driver, "tText_GradeCount"), "2 级");
        EXPECT_EQ(percentShown(driver), 40);
        EXPECT_EQ(textOf(driver, "tText_EnumValue"), "1 / 1");
        auto* remind = driver.find("tRemind_Battle");
        EXPECT_TRUE(remind && remind->activeInHierarchy()) << "a member is fighting it now";
        shot(driver, "cash-boss-page");

        ASSERT_TRUE(tapOnScreen(driver, "GuildBossMasonry", "tBtn_BossRule").ok);
        ASSERT_TRUE(driver.until("PopupGuildCashBossRule").ok);
        driver.wait(0.6);
        ASSERT_TRUE(tapOnScreen(driver, "PopupGuildCashBossRule", "_dimBtn").ok);
        driver.wait(0.6);
        ASSERT_TRUE(tapOnScreen(driver, "GuildBossMasonry", "tBtn_Reward").ok);
        ASSERT_TRUE(driver.until("PopupCashBossReward").ok);
        driver.wait(0.8);
        EXPECT_GE(nthOnScreen(driver, "PopupCashBossReward", "tRewardLv", 4), 0) << "a row for each of five levels";
        EXPECT_GE(nthOnScreen(driver, "PopupCashBossReward", "_thisBtn", 9), 0) << "two rewards a level";
        shot(driver, "cash-boss-rewards");
        ASSERT_TRUE(tapOnScreen(driver, "PopupCashBossReward", "tTouch").ok);
        driver.wait(0.6);
        ASSERT_TRUE(tapOnScreen(driver, "GuildBossMasonry", "tBtn_Ranking").ok);
        ASSERT_TRUE(driver.until("PopupCashBossRanking").ok);
        driver.wait(0.8);
        EXPECT_GE(nthOnScreen(driver, "PopupCashBossRanking", "ttext_ackLv", 2), 0) << "the guild's three fights";
        shot(driver, "cash-boss-records");
        ASSERT_TRUE(tapOnScreen(driver, "PopupCashBossRanking", "tTouch").ok);
        driver.wait(0.6);

        ASSERT_TRUE(tapOnScreen(driver, "GuildBossMasonry", "tBtn_Battle").ok);
        ASSERT_TRUE(confirmYes(driver));
        ASSERT_TRUE(driver.until("GuildBossBattleMain", 40).ok);
        driver.wait(4);
        EXPECT_EQ(textOf(driver, "m_bossLevelTxt"), "Lv.3") << "the level its record names";
        if (auto* bar = UIManager::get<UIBossMain_GuildBoss>(UI::Type::GuildBossBattleMain)) {
            const auto white = std::pair{engine::Color{1, 1, 1, 1}, engine::Color{1, 1, 1, 1}};
            EXPECT_EQ(bar->m_hpFrontImg->gradient, UIBossMain_Wasteland::colorList()[0]) << "its first colours";
            EXPECT_EQ(bar->m_hpBackImg->gradient, white) << "the bar never takes a level's colours";
        } else {
            ADD_FAILURE() << "no boss bar over the cash boss fight";
        }
        shot(driver, "cash-boss-fight");
        // The result opens with the end reply, in the frame that takes it.
        bool replied = false;
        for (int frame = 0; frame < 120 * 60 && !replied; ++frame) {
            driver.wait(0.001);
            replied = driver.sent("game/guild_cash_boss/battle_end").lastStatus == 200;
        }
        ASSERT_TRUE(replied) << "the end report is answered";
        EXPECT_TRUE(UIManager::isActive(UI::Type::GuildBossBattleResult) || UIManager::isBusy())
            << "the result's opening is under way in the frame of the end reply";
        ASSERT_TRUE(driver.until("GuildBossBattleResult", 5).ok);
        driver.wait(1);
        auto* result = UIManager::get<PopupBattleResultGuildBoss>(UI::Type::GuildBossBattleResult);
        ASSERT_NE(result, nullptr);
        EXPECT_EQ(result->_stateText->plainText(), foundation::Locale::get("guild_cash_boss_stateText"));
        EXPECT_TRUE(result->_guildCoinSlot->gameObject().activeInHierarchy()) << "the fight's guild coin";
        shot(driver, "cash-boss-result");
        ASSERT_TRUE(tapOnScreen(driver, "GuildBossBattleResult", "_confirm").ok);
        ASSERT_TRUE(driver.until("GuildBossMasonry", 20).ok);
        driver.wait(1.5);
        after = percentShown(driver);
        EXPECT_GE(after, 0);
        EXPECT_LT(after, 40) << "the fight wore the level down";
        EXPECT_EQ(textOf(driver, "tText_EnumValue"), "0 / 1");
        ASSERT_TRUE(tapOnScreen(driver, "GuildBossMasonry", "tBtn_Battle").ok);
        driver.wait(0.5);
        EXPECT_FALSE(UIManager::isActive(UI::Type::CommonPopup)) << "no ticket: refused before any question";
        for (auto& e : driver.unexpectedErrors()) ADD_FAILURE() << "error logged: " << e;
    }
    {
        Driver driver(options);
        std::string why;
        ASSERT_TRUE(driver.start(&why)) << why;
        ASSERT_NO_FATAL_FAILURE(enterCashBoss(driver));
        EXPECT_EQ(percentShown(driver), after);
        EXPECT_EQ(textOf(driver, "tText_EnumValue"), "0 / 1");
        for (auto& e : driver.unexpectedErrors()) ADD_FAILURE() << "error logged: " << e;
    }
}

}  // namespace guild_boss_journey
