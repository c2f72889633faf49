#include <gtest/gtest.h>

#include "engine/layout/RectTransform.h"
#include "engine/scene/ComponentRegistry.h"
#include "engine/text/Label.h"
#include "engine/widgets/Toggle.h"
#include "features/player/data/PlayerDataSet.h"
#include "features/social/ranking/data/RankingDataSet.h"
#include "features/social/ranking/screens/NewbieRankingPopups.h"
#include "features/social/ranking/screens/PageNewRanking.h"
#include "foundation/core/Locale.h"
#include "foundation/core/TimeControl.h"
#include "foundation/core/ZUtil.h"
#include "foundation/ui/UIManager.h"
#include "foundation/ui/UIMeta.h"
#include "others/PlayerNames.h"
#include "server/Sandbox.h"
#include "support/Driver.h"
#include "support/Journey.h"
#include "support/TempFolder.h"
#include "support/TitleSignIn.h"

namespace ranking_journey {

using namespace features;
using namespace testing_support;

namespace {

/// The label under a node of that name, as the player reads it.
std::string labelUnder(Driver& driver, const std::string& node, const std::string& label, int nth = 0) {
    auto* n = driver.find(node, nth);
    auto* l = n ? n->findDeep(label) : nullptr;
    auto* c = l ? l->getComponent<engine::Label>() : nullptr;
    return c ? c->plainText() : "<none>";
}

/// Signs in through the title and waits until the main stage runs with its popups closed.
bool signIn(Driver& driver, std::string* why) {
    if (!signInThroughTitle(driver, why)) return false;
    driver.closeDayPopups();
    closePopups(driver);
    return true;
}

/// From the stage's ranking button to the hub.
bool openHub(Driver& driver, std::string* why) {
    auto tapped = tapPast(driver, "_rankingBtn");
    if (!tapped.ok) {
        *why = tapped.output;
        return false;
    }
    if (!driver.until("NewRanking").ok) {
        *why = "the ranking hub did not open";
        return false;
    }
    driver.wait(1);
    return true;
}

PageNewRanking* hub() {
    auto* meta = UIMeta::find(UI::Type::NewRanking);
    auto* obj = meta ? meta->obj.tryGet() : nullptr;
    return obj ? obj->getComponent<PageNewRanking>() : nullptr;
}

/// Changes a sample account before the servers first make it.
void withAccount(DriverOptions& options, std::function<void(sandbox::json::object&)> change) {
    std::string name = options.account;
    options.beforeBoot = [name, change](sandbox::Sandbox& s) {
        auto account = s.makeAccount(name);
        change(account);
        s.saveAccount(name, account);
    };
}

// A veteran browses the hub: the promotion ranking with their own row, the stage ranking fetched once with their own
// row at 12K, the arena with its season reward button, the wasteland's countdown to the game week, which fetches
// again when the week turns, the guild fame's monthly countdown, and a rival's profile from their row. A new
// opening starts on the player page again, and after a restart the own stage row reads the same.
TEST(RankingJourney, AVeteranBrowsesEveryPageAndARestartKeepsTheirOwnRow) {
    TempFolder dir("ranking-journey");
    auto options = veteranAtTitleIn(dir);
    std::string ownStage;
    {
        Driver driver(options);
        std::string why;
        ASSERT_TRUE(signIn(driver, &why)) << why;
        ASSERT_TRUE(openHub(driver, &why)) << why;
        EXPECT_EQ(textOf(driver, "_titleTabText"), foundation::Locale::get("RANKING_USER_TAB"));
        EXPECT_FALSE(RankingDataSet::getRankingHeroList().empty());
        EXPECT_TRUE(driver.find("_thisBtn", 1)) << "rows show under the own row";
        EXPECT_EQ(labelUnder(driver, "_mySlotRanking", "_nameText"), PlayerDataSet::getPlayer()->name);
        shot(driver, "ranking-promote");

        takeRequestsOf(driver, "ranking/ranking_stage");
        ASSERT_TRUE(driver.tap("_stageToggle").ok);
        driver.wait(1);
        EXPECT_EQ(takeRequestsOf(driver, "ranking/ranking_stage"), 1);
        ownStage = labelUnder(driver, "_mySlotRanking", "_rankingText");
        EXPECT_EQ(ownStage, "12K");
        // The row shows the stage the servers ranked; the stages play on behind the hub, so it may be one behind.
        ASSERT_TRUE(RankingDataSet::myRankingStage);
        int rankedStage = RankingDataSet::myRankingStage->stage;
        EXPECT_EQ(labelUnder(driver, "_mySlotRanking", "_stageText"), foundation::ZUtil::commaNotation(rankedStage));
        EXPECT_LE(PlayerDataSet::getPlayer()->max_stage - rankedStage, 1);

        ASSERT_TRUE(driver.tap("_rightBtn").ok);
        driver.wait(1);
        EXPECT_EQ(textOf(driver, "_titleTabText"), foundation::Locale::get("RANKING_CONTENTS_TAB"));
        // The arena's season rewards show once the arena's popup is there to open.
        EXPECT_EQ(driver.find("_seasonRewardBtn") != nullptr,
                  UIMeta::find(UI::Type::ArenaSeasonRewardInfo) &&
                      engine::ComponentRegistry::has("PopupArenaSeasonRewardInfo"));
        shot(driver, "ranking-arena");

        takeRequestsOf(driver, "ranking/ranking_wasteland");
        ASSERT_TRUE(driver.tap("_wastelandToggle").ok);
        driver.wait(1);
        EXPECT_EQ(takeRequestsOf(driver, "ranking/ranking_wasteland"), 1);
        EXPECT_FALSE(driver.find("_seasonRewardBtn"));
        EXPECT_NE(textOf(driver, "_remainSeasonText"), "") << "the countdown to the game week runs";
        int64_t toWeek =
            foundation::TimeControl::getNextWeekStartByGame() - foundation::TimeControl::getCurrentServerTime();
        driver.clock(static_cast<double>(toWeek) + 2);
        driver.wait(2);
        EXPECT_EQ(takeRequestsOf(driver, "ranking/ranking_wasteland"), 1) << "the week's end fetches again";
        closePopups(driver);

        ASSERT_TRUE(driver.tap("_rightBtn").ok);
        driver.wait(1);
        EXPECT_EQ(textOf(driver, "_titleTabText"), foundation::Locale::get("GUILD.TAB_RANKING"));
        EXPECT_NE(textOf(driver, "_remainSeasonText"), "") << "the fame ranking counts down to the month";
        EXPECT_FALSE(RankingDataSet::getGuildRankingFameList().empty());
        // Each guild's emblem fills its well, over the well's stand-in shield, and runs onto nothing beside it.
        int emblems = 0;
        for (int n = 0; auto* holder = driver.find("_emblemParent", n); ++n) {
            auto* well = holder->parent();
            ASSERT_TRUE(well);
            auto box = well->getComponent<engine::RectTransform>()->worldRect();
            for (auto& c : holder->children()) {
                if (!c->activeSelf()) continue;
                ++emblems;
                auto r = c->getComponent<engine::RectTransform>()->worldRect();
                EXPECT_TRUE(r.x >= box.x - 1 && r.y >= box.y - 1 && r.xMax() <= box.xMax() + 1 &&
                            r.yMax() <= box.yMax() + 1)
                    << "an emblem of " << r.w << "x" << r.h << " in a well of " << box.w << "x" << box.h;
            }
            for (auto& c : well->children())
                if (c.get() != holder && c->getComponent<engine::Label>())
                    EXPECT_LT(c->siblingIndex(), holder->siblingIndex())
                        << "the stand-in shield is drawn over the emblem";
        }
        EXPECT_GT(emblems, 3);
        shot(driver, "ranking-guild");

        // Abyss, then round to the player page, which shows the stage ranking it was left on.
        ASSERT_TRUE(driver.tap("_rightBtn").ok);
        driver.wait(0.5);
        EXPECT_EQ(textOf(driver, "_titleTabText"), foundation::Locale::get("RANKING.ABYSS"));
        ASSERT_TRUE(driver.tap("_rightBtn").ok);
        driver.wait(1);
        ASSERT_TRUE(hub());
        EXPECT_EQ(hub()->playerState(), PageNewRanking::RankingState::Stage);
        auto rival = RankingDataSet::getRankingStage(1);
        ASSERT_TRUE(rival);
        ASSERT_TRUE(tapIn(driver, "_thisBtn", "_scroll").ok);
        ASSERT_TRUE(driver.until("UserInfoPopup").ok);
        driver.wait(1);
        std::string name = rival->name.value_or("");
        EXPECT_EQ(name, sandbox::playerName(50001));
        EXPECT_NE(driver.tree().find(name), std::string::npos) << "the profile names the rival as the row does";
        driver.back();
        driver.wait(0.5);
        driver.back();
        driver.wait(1);
        ASSERT_TRUE(openHub(driver, &why)) << why;
        EXPECT_EQ(hub()->pageState(), PageNewRanking::PageState::Player);
        EXPECT_EQ(hub()->playerState(), PageNewRanking::RankingState::Promote);
        for (auto& e : driver.unexpectedErrors()) ADD_FAILURE() << "error logged: " << e;
    }
    {
        Driver driver(options);
        std::string why;
        ASSERT_TRUE(signIn(driver, &why)) << why;
        ASSERT_TRUE(openHub(driver, &why)) << why;
        ASSERT_TRUE(driver.tap("_stageToggle").ok);
        driver.wait(1);
        EXPECT_EQ(labelUnder(driver, "_mySlotRanking", "_rankingText"), ownStage);
        // The ship has gone on clearing stages: the row follows the stage the player stands at.
        EXPECT_EQ(labelUnder(driver, "_mySlotRanking", "_stageText"),
                  foundation::ZUtil::commaNotation(PlayerDataSet::getPlayer()->max_stage));
        for (auto& e : driver.unexpectedErrors()) ADD_FAILURE() << "error logged: " << e;
    }
}

// A returning player whose newcomers' window has run out meets its end notice at every showing of the player
// ranking until they tick its box; then it is ended and comes no more.
TEST(RankingJourney, TheEndNoticeComesBackUntilItsBoxIsTicked) {
    Driver driver(returningAtTitle());
    std::string why;
    ASSERT_TRUE(signIn(driver, &why)) << why;
    ASSERT_TRUE(openHub(driver, &why)) << why;
    ASSERT_TRUE(driver.until("NewbieRankingEnd").ok);
    driver.wait(0.5);
    ASSERT_TRUE(tapOnScreen(driver, "NewbieRankingEnd", "_closeBtn").ok);
    driver.wait(0.5);
    EXPECT_EQ(takeRequestsOf(driver, "player/newbie_ranking_end"), 0);
    driver.back();
    driver.wait(1);
    ASSERT_TRUE(openHub(driver, &why)) << why;
    ASSERT_TRUE(driver.until("NewbieRankingEnd").ok);
    driver.wait(0.5);
    ASSERT_TRUE(driver.tap("_toggle").ok);
    ASSERT_TRUE(tapOnScreen(driver, "NewbieRankingEnd", "_closeBtn").ok);
    driver.wait(1);
    EXPECT_EQ(takeRequestsOf(driver, "player/newbie_ranking_end"), 1);
    ASSERT_TRUE(PlayerDataSet::playerNewbie());
    EXPECT_EQ(PlayerDataSet::playerNewbie()->is_end, 1);
    for (auto& e : driver.unexpectedErrors()) ADD_FAILURE() << "error logged: " << e;
}

// The notice put away with the back key ends nothing; its box stays as the player left it, so the next showing's
// close ends the window.
TEST(RankingJourney, TheEndNoticeKeepsItsTickedBoxWhenPutAwayWithBack) {
    Driver driver(returningAtTitle());
    std::string why;
    ASSERT_TRUE(signIn(driver, &why)) << why;
    ASSERT_TRUE(openHub(driver, &why)) << why;
    ASSERT_TRUE(driver.until("NewbieRankingEnd").ok);
    driver.wait(0.5);
    ASSERT_TRUE(driver.tap("_toggle").ok);
    ASSERT_TRUE(driver.back().ok);
    driver.wait(0.5);
    EXPECT_FALSE(UIManager::isActive(UI::Type::NewbieRankingEnd));
    EXPECT_EQ(takeRequestsOf(driver, "player/newbie_ranking_end"), 0);
    driver.back();
    driver.wait(1);
    ASSERT_TRUE(openHub(driver, &why)) << why;
    ASSERT_TRUE(driver.until("NewbieRankingEnd").ok);
    driver.wait(0.5);
    auto* notice = UIManager::get<features::PopupNewbieRankingEnd>(UI::Type::NewbieRankingEnd);
    ASSERT_NE(notice, nullptr);
    EXPECT_TRUE(notice->_toggle->isOn());
    ASSERT_TRUE(tapOnScreen(driver, "NewbieRankingEnd", "_closeBtn").ok);
    driver.wait(1);
    EXPECT_EQ(takeRequestsOf(driver, "player/newbie_ranking_end"), 1);
    for (auto& e : driver.unexpectedErrors()) ADD_FAILURE() << "error logged: " << e;
}

// A player whose newcomers' window waits to start and who has no ranking channel: the player rankings show the
// empty view; the newcomers' button opens their panel, whose first showing explains the ranking and starts it once;
// the reward table shows the bands of the ranking shown.
TEST(RankingJourney, ANewcomerStartsTheirRankingFromTheHub) {
    auto options = returningAtTitle();
    withAccount(options, [](sandbox::json::object& account) {
        account["player"].as_object()["channel"] = 0;
        auto& n = account["player_newbie"].as_object();
        n["is_start"] = 0;
        n["end_ranking_at"] = sandbox::intAt(n, "start_ranking_at") + 30 * 86400;
    });
    Driver driver(options);
    std::string why;
    ASSERT_TRUE(signIn(driver, &why)) << why;
    ASSERT_TRUE(openHub(driver, &why)) << why;
    EXPECT_TRUE(driver.find("_emptyObj")) << "no channel: no player ranking";
    EXPECT_FALSE(driver.find("_newbieInfoBtn")) << "the newcomers' panel opens its notice itself";
    ASSERT_TRUE(driver.tap("_newbieRankingBtn").ok);
    ASSERT_TRUE(driver.until("NewbieRankingInfo").ok);
    driver.wait(0.5);
    ASSERT_TRUE(tapOnScreen(driver, "NewbieRankingInfo", "_dimBtn").ok);
    driver.wait(1);
    EXPECT_EQ(takeRequestsOf(driver, "player/newbie_ranking_start"), 1);
    ASSERT_TRUE(PlayerDataSet::playerNewbie());
    EXPECT_EQ(PlayerDataSet::playerNewbie()->is_start, 1);
    EXPECT_NE(textOf(driver, "_remainSeasonText"), "");
    shot(driver, "ranking-newbie");

    ASSERT_TRUE(driver.tap("_rewardInfoBtn").ok);
    ASSERT_TRUE(driver.until("NewbieRankingRewardInfo").ok);
    driver.wait(0.5);
    EXPECT_TRUE(driver.find("_slotReward1"));
    ASSERT_TRUE(tapOnScreen(driver, "NewbieRankingRewardInfo", "_dimBtn").ok);
    driver.wait(0.5);
    ASSERT_TRUE(driver.tap("_getRewardBtn").ok);
    driver.wait(0.5);
    EXPECT_EQ(takeRequestsOf(driver, "player/newbie_check_ranking"), 0) << "no reward yet: a toast, nothing sent";
    for (auto& e : driver.unexpectedErrors()) ADD_FAILURE() << "error logged: " << e;
}

// A running newcomer with a reward to claim: the claim checks the ranks, shows them with the rewards and takes
// them, after which no reward is left.
TEST(RankingJourney, ANewcomerClaimsTheirRankReward) {
    auto options = returningAtTitle();
    withAccount(options, [](sandbox::json::object& account) {
        auto& n = account["player_newbie"].as_object();
        n["end_ranking_at"] = sandbox::intAt(n, "start_ranking_at") + 30 * 86400;
        n["available_receive_reward"] = true;
    });
    Driver driver(options);
    std::string why;
    ASSERT_TRUE(signIn(driver, &why)) << why;
    ASSERT_TRUE(openHub(driver, &why)) << why;
    ASSERT_TRUE(driver.tap("_newbieRankingBtn").ok);
    driver.wait(1);
    ASSERT_TRUE(driver.tap("_getRewardBtn").ok);
    ASSERT_TRUE(driver.until("NewbieRankingCheck").ok);
    driver.wait(0.5);
    EXPECT_EQ(takeRequestsOf(driver, "player/newbie_check_ranking"), 1);
    ASSERT_TRUE(tapOnScreen(driver, "NewbieRankingCheck", "_confirmBtn").ok);
    driver.wait(1);
    EXPECT_EQ(takeRequestsOf(driver, "player/newbie_ranking_reward"), 1);
    EXPECT_FALSE(PlayerDataSet::playerNewbie()->available_receive_reward);
    closeRewards(driver);
    for (auto& e : driver.unexpectedErrors()) ADD_FAILURE() << "error logged: " << e;
}

// A new player below captain level 4 is told when the rankings open and sees no hub.
TEST(RankingJourney, ANewPlayerIsToldTheLevelTheRankingsOpenAt) {
    DriverOptions options;
    options.account = "new";
    options.title = true;
    Driver driver(options);
    std::string why;
    ASSERT_TRUE(tapThroughTitle(driver, &why)) << why;
    ASSERT_TRUE(driver.passOpening(&why)) << why;
    closePopups(driver);
    auto tapped = tapPast(driver, "_rankingBtn");
    ASSERT_TRUE(tapped.ok) << tapped.output;
    driver.wait(0.5);
    EXPECT_FALSE(hub() && hub()->isActive);
    EXPECT_NE(driver.tree().find(foundation::Locale::getValue("CONTENTS.CAPTAIN_LEVEL_LOCKED", "4")),
              std::string::npos);
    for (auto& e : driver.unexpectedErrors()) ADD_FAILURE() << "error logged: " << e;
}

}  // namespace

}  // namespace ranking_journey
