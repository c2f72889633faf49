// The daily contents with real taps. The bingo board: the home button opens it, two openings complete the first row
// and its mark shows, the missions tab lists claimable missions first and a claim earns openings; a restart keeps it
// all. The manual: from the menu, an entry, its neighbours and a related entry, and back to the list. The notices:
// a banner list reply opens them highest order first, a banner opens its text, and only the close button hands back.
#include <gtest/gtest.h>

#include "engine/input/Input.h"
#include "engine/layout/RectTransform.h"
#include "features/events/daily/data/AdvContentsDataSet.h"
#include "features/events/daily/data/BingoDataSet.h"
#include "features/events/daily/screens/adv/AdvContentsPopups.h"
#include "features/events/daily/screens/banner/PopupBannerList.h"
#include "features/events/daily/screens/bingo/PopupBingo.h"
#include "features/events/daily/screens/help/PopupHelp.h"
#include "features/events/framework/logic/EventLogic.h"
#include "features/missions/data/MissionDataSet.h"
#include "foundation/session/LoadingManager.h"
#include "foundation/ui/UIManager.h"
#include "server/Sandbox.h"
#include "support/Driver.h"
#include "support/Holdings.h"
#include "support/Journey.h"
#include "support/TempFolder.h"
#include "support/TitleSignIn.h"

namespace daily_journey {

using namespace features;
using namespace testing_support;
using D = BingoDataSet;

namespace {

bool openBingo(Driver& driver, std::string* why) {
    if (!signInForHeroes(driver, why, 4)) return false;
    auto tap = tapPast(driver, "_bingoButton");
    if (!tap.ok || !driver.until("Bingo").ok) {
        *why = "the bingo board did not open: " + tap.output;
        return false;
    }
    driver.wait(1);
    return true;
}

Driver::Result tapCell(Driver& driver, int cell) {
    int n = nthWhere<ObjBingoGame>(driver, "_thisBtn", [cell](ObjBingoGame& c) { return c.objId() == cell; });
    return n < 0 ? Driver::Result{false, "no cell " + std::to_string(cell)} : driver.tap("_thisBtn", n);
}

bool lineMarkShown(Driver& driver, int line) { return driver.find("_lineMark" + std::to_string(line)) != nullptr; }

/// A banner list as the servers write it: a big notice with a link, a small one without, and one that is neither.
constexpr const char* kBannerReply = R"({"banner_list": [
    {"key": "https://banner.corvane.game/banner/banner_2.png", "link": "", "content": "Maintenance on Tuesday.",
     "start_at": 1700000000, "end_at": 1900000000, "order": 3, "is_big": 0},
    {"key": "https://banner.corvane.game/banner/banner_1.png", "link": "https://corvane.game/news/festival",
     "content": "The winter festival begins.", "start_at": 1700000000, "end_at": 1900000000, "order": 9, "is_big": 1},
    {"key": "https://banner.corvane.game/banner/banner_2.png", "link": "https://corvane.game/news/guilds",
     "content": "Guild wars return.", "start_at": 1700000000, "end_at": 1900000000, "order": 5, "is_big": -1}]})";

void deliverBanners(const std::string& body) {
    foundation::Response res;
    res.success = true;
    ASSERT_TRUE(res.processJson(body));
    EventLogic::afterBannerListPage(res);
}

Driver::Result tapBannerOfOrder(Driver& driver, int order) {
    int n = nthWhere<SlotBanner>(driver, "btnThis",
                                 [order](SlotBanner& s) { return s.banner() && s.banner()->order == order; });
    return n < 0 ? Driver::Result{false, "no banner of order " + std::to_string(order)} : driver.tap("btnThis", n);
}

bool shown(Driver& driver, const std::string& name) { return driver.find(name) != nullptr; }

}  // namespace

TEST(BingoJourney, OpeningsCompleteALineAndMissionsEarnMoreAcrossARestart) {
    TempFolder dir("bingo-journey");
    auto options = veteranAtTitleIn(dir.path());
    {
        Driver driver(options);
        std::string why;
        ASSERT_TRUE(openBingo(driver, &why)) << why;
        auto board = D::GetPlayerBingo();
        ASSERT_TRUE(board);
        ASSERT_EQ(board->bingo_count, 3);
        EXPECT_FALSE(lineMarkShown(driver, 0));

        // Cells 3 and 4 (numbers 2 and 3) finish the first row, which the veteran had started. Each tap plays the
        // cell's opening sparkle, which is gone once played.
        auto sparkle = [&driver](int cell) {
            auto* c =
                componentWhere<ObjBingoGame>(driver, "_thisBtn", [cell](ObjBingoGame& g) { return g.objId() == cell; });
            return c && c->_openEffect->activeSelf();
        };
        for (int cell : {2, 3}) {
            EXPECT_FALSE(sparkle(cell)) << cell;
            ASSERT_TRUE(tapCell(driver, cell).ok);
            EXPECT_TRUE(sparkle(cell)) << cell;
            ASSERT_TRUE(driver.until("RewardList").ok);
            ASSERT_TRUE(closeRewards(driver));
            driver.wait(1.5);
            EXPECT_FALSE(sparkle(cell)) << cell << " keeps its sparkle over the opened cell";
        }
        EXPECT_EQ(D::GetPlayerBingo()->bingo_count, 1);
        EXPECT_EQ(D::GetPlayerBingo()->total_bingo, 1);
        EXPECT_TRUE(lineMarkShown(driver, 0)) << "the first row's mark";
        // An opened cell takes no opening.
        takeRequestsOf(driver, "");
        ASSERT_TRUE(tapCell(driver, 2).ok);
        driver.wait(0.5);
        EXPECT_EQ(takeRequestsOf(driver, "bingo/bingo_open"), 0);

        // The first line's step is claimable now.
        ASSERT_TRUE(tapOnScreen(driver, "Bingo", "_claimBtn").ok);
        ASSERT_TRUE(driver.until("RewardList").ok);
        ASSERT_TRUE(closeRewards(driver));
        driver.wait(0.5);
        EXPECT_EQ(D::GetPlayerBingo()->achieve_reward_count, 1);

        // The missions: the claimable ones come first; claiming all earns as many openings.
        ASSERT_TRUE(driver.tap("_missionToggle").ok);
        driver.wait(1);
        auto* popup = UIManager::get<PopupBingo>(UI::Type::Bingo);
        ASSERT_NE(popup, nullptr);
        ASSERT_GE(popup->_missionPanel->missions().size(), 3u);
        int claimable = 0;
        for (int id : popup->_missionPanel->missions()) {
            auto state = MissionDataSet::GetPlayerMissionBingo(id);
            claimable += state && state->state == MissionState::CanClear ? 1 : 0;
        }
        ASSERT_GE(claimable, 3);
        auto first = MissionDataSet::GetPlayerMissionBingo(popup->_missionPanel->missions().front());
        EXPECT_EQ(first->state, MissionState::CanClear) << "claimable missions first";
        ASSERT_TRUE(driver.tap("_allClearBtn").ok);
        ASSERT_TRUE(waitUntil(driver, [&] { return D::GetPlayerBingo()->bingo_count == 1 + claimable; }, 3));
        driver.wait(0.5);
        ASSERT_TRUE(driver.tap("_gameToggle").ok);
        driver.wait(0.5);
        EXPECT_TRUE(driver.unexpectedErrors().empty());
    }
    {
        Driver driver(options);
        std::string why;
        ASSERT_TRUE(openBingo(driver, &why)) << why;
        EXPECT_GE(D::GetPlayerBingo()->bingo_count, 4);
        EXPECT_EQ(D::GetPlayerBingo()->achieve_reward_count, 1);
        EXPECT_TRUE(lineMarkShown(driver, 0));
        EXPECT_TRUE(driver.unexpectedErrors().empty());
    }
}

TEST(HelpJourney, TheManualFromTheMenuWithItsSearchArrowsAndRelatedEntries) {
    Driver driver(veteranAtTitle());
    std::string why;
    ASSERT_TRUE(signInForHeroes(driver, &why, 4)) << why;
    ASSERT_TRUE(tapPast(driver, "_menuBtn").ok);
    ASSERT_TRUE(driver.until("QuickMenu").ok);
    driver.wait(0.5);
    ASSERT_TRUE(tapOnScreen(driver, "QuickMenu", "_helpBtn").ok);
    ASSERT_TRUE(driver.until("Help").ok);
    driver.wait(0.5);
    auto* help = UIManager::get<PopupHelp>(UI::Type::Help);
    ASSERT_NE(help, nullptr);
    EXPECT_EQ(help->shown().size(), 6u);

    // An entry, its neighbour, and a related entry.
    ASSERT_TRUE(tapOnScreen(driver, "Help", "_thisBtn").ok);
    driver.wait(0.5);
    EXPECT_EQ(help->currentId(), 1);
    ASSERT_TRUE(tapOnScreen(driver, "Help", "_leftBtn").ok);
    driver.wait(0.3);
    EXPECT_EQ(help->currentId(), 6) << "the first entry's left neighbour is the last";
    ASSERT_TRUE(tapOnScreen(driver, "Help", "_rightBtn").ok);
    driver.wait(0.3);
    EXPECT_EQ(help->currentId(), 1);
    ASSERT_TRUE(tapOnScreen(driver, "Help", "_thisBtn", 0).ok);  // the first related entry
    driver.wait(0.3);
    EXPECT_EQ(help->currentId(), 2);

    // Close returns to the list; the back key closes the popup.
    ASSERT_TRUE(tapOnScreen(driver, "Help", "_closeBtn").ok);
    driver.wait(0.3);
    EXPECT_EQ(help->currentId(), 0);
    driver.back();
    driver.wait(0.5);
    EXPECT_FALSE(UIManager::isActive(UI::Type::Help));
    EXPECT_TRUE(driver.unexpectedErrors().empty());
}

TEST(FortuneWheelJourney, FreeSpinsThenAVideoSpinStampsTheCardWhichPaysWhenFull) {
    TempFolder dir("wheel-journey");
    auto options = veteranAtTitleIn(dir.path());
    {
        Driver driver(options);
        std::string why;
        ASSERT_TRUE(signInForHeroes(driver, &why, 4)) << why;
        ASSERT_TRUE(driver.find("_fortuneWheelReddot")) << "free spins wait";
        ASSERT_TRUE(tapPast(driver, "_fortuneWheelBtn").ok);
        ASSERT_TRUE(driver.until("FortuneWheel").ok);
        driver.wait(0.5);
        auto* wheel = UIManager::get<PopupFortuneWheel>(UI::Type::FortuneWheel);
        ASSERT_NE(wheel, nullptr);
        using C = PopupFortuneWheel::ConfirmType;
        // The free spins first: each opens the reward list, with no stamp card after it.
        for (int spin = 0; spin < 2; ++spin) {
            EXPECT_EQ(wheel->confirmType(), C::Free);
            ASSERT_TRUE(tapOnScreen(driver, "FortuneWheel", "_confirmBtn").ok);
            ASSERT_TRUE(driver.until("RewardList").ok);
            ASSERT_TRUE(closeRewards(driver));
            driver.wait(0.5);
            EXPECT_FALSE(UIManager::isActive(UI::Type::EventStamp));
        }
        // Then a spin for a video: its reward list leads to the stamp card, which the video has filled.
        EXPECT_EQ(wheel->confirmType(), C::CanAdv);
        int stamps = AdvContentsDataSet::GetPlayerAdv()->stamp_count;
        ASSERT_TRUE(tapOnScreen(driver, "FortuneWheel", "_confirmBtn").ok);
        ASSERT_TRUE(driver.until("RewardList").ok);
        ASSERT_TRUE(closeRewards(driver));
        ASSERT_TRUE(driver.until("EventStamp").ok);
        driver.wait(0.5);
        EXPECT_EQ(AdvContentsDataSet::GetPlayerAdv()->stamp_count, stamps + 1);
        auto* card = UIManager::get<PopupEventStamp>(UI::Type::EventStamp);
        ASSERT_NE(card, nullptr);
        EXPECT_TRUE(card->canReward());
        EXPECT_EQ(wheel->confirmType(), C::CannotAdv) << "the next video spin waits for its cooldown";
        // A tap anywhere claims the full card.
        ASSERT_TRUE(tapOnScreen(driver, "EventStamp", "_rewardBtn").ok);
        ASSERT_TRUE(driver.until("RewardList").ok);
        ASSERT_TRUE(closeRewards(driver));
        driver.wait(0.5);
        EXPECT_FALSE(card->canReward());
        EXPECT_EQ(AdvContentsDataSet::GetPlayerAdv()->stamp_count, 0);
        EXPECT_TRUE(driver.unexpectedErrors().empty());
    }
    {
        Driver driver(options);
        std::string why;
        ASSERT_TRUE(signInForHeroes(driver, &why, 4)) << why;
        EXPECT_EQ(AdvContentsDataSet::GetPlayerAdv()->stamp_count, 0);
        EXPECT_EQ(AdvContentsDataSet::GetPlayerFortuneWheel()->free_count, 2);
        // The quick menu's stamp button shows the card without stamping.
        ASSERT_TRUE(tapPast(driver, "_menuBtn").ok);
        ASSERT_TRUE(driver.until("QuickMenu").ok);
        driver.wait(0.5);
        ASSERT_TRUE(tapOnScreen(driver, "QuickMenu", "_stampBtn").ok);
        ASSERT_TRUE(driver.until("EventStamp").ok);
        EXPECT_TRUE(UIManager::get<PopupEventStamp>(UI::Type::EventStamp)->isView());
        // The reward of a card not yet full is refused in words that fit the card: the text is shared with the
        // raid's unfinished fight, and once spoke of a raid here.
        driver.wait(0.5);
        auto tapped = tapOnScreen(driver, "EventStamp", "_rewardBtn");
        ASSERT_TRUE(tapped.ok) << tapped.output;
        driver.wait(0.3);
        EXPECT_NE(driver.tree().find("\"This reward cannot be collected yet.\""), std::string::npos)
            << "the card's refusal does not show";
        // "Tap to close", written on the card, closes it when tapped there.
        auto* words = driver.find("_closeText", nthOnScreen(driver, "EventStamp", "_closeText"));
        ASSERT_NE(words, nullptr);
        auto at = words->getComponent<engine::RectTransform>()->worldRect().center();
        engine::Input::injectPointerDown(at);
        driver.frames(1);
        engine::Input::injectPointerUp(at);
        driver.wait(1);
        EXPECT_FALSE(UIManager::isActive(UI::Type::EventStamp)) << "a tap on the card's own words left it open";
        EXPECT_TRUE(driver.unexpectedErrors().empty());
    }
}

// The fiftieth video of the player's whole play is a spin of the wheel: the stamp card it leads to, once closed,
// lets the shop offer to remove the videos, though the card holds four stamps and not a multiple of fifty.
TEST(FortuneWheelJourney, TheStampCardAfterTheFiftiethVideoLetsTheShopOfferTheAdRemover) {
    TempFolder dir("wheel-offer-journey");
    auto options = veteranAtTitleIn(dir.path());
    {
        Driver driver(options);
        std::string why;
        ASSERT_TRUE(signInForHeroes(driver, &why, 4)) << why;
        auto& servers = driver.servers();
        auto account = servers.storedAccount(servers.accountName());
        ASSERT_TRUE(account);
        auto& a = *account;
        a["player_adv"].as_object()["stamp_count"] = 3;
        ASSERT_TRUE(a["player_fortune_wheel"].is_object());
        auto& w = a["player_fortune_wheel"].as_object();
        w["free_count"] = 2;
        w["adv_count"] = 0;
        w["adv_refresh_at"] = 0;
        boost::json::array counts;
        if (a.contains("mission_count_list") && a["mission_count_list"].is_array())
            for (auto& v : a["mission_count_list"].as_array())
                if (!v.is_object() || v.as_object()["objective"] != "WatchAds") counts.push_back(v);
        counts.push_back(boost::json::object{
            {"objective", "WatchAds"}, {"daily_count", 0}, {"weekly_count", 0}, {"total_count", 49}});
        a["mission_count_list"] = std::move(counts);
        servers.saveAccount(servers.accountName(), a);
    }
    Driver driver(options);
    std::string why;
    ASSERT_TRUE(signInForHeroes(driver, &why, 4)) << why;
    ASSERT_TRUE(tapPast(driver, "_fortuneWheelBtn").ok);
    ASSERT_TRUE(driver.until("FortuneWheel").ok);
    driver.wait(0.5);
    ASSERT_EQ(UIManager::get<PopupFortuneWheel>(UI::Type::FortuneWheel)->confirmType(),
              PopupFortuneWheel::ConfirmType::CanAdv);
    ASSERT_TRUE(tapOnScreen(driver, "FortuneWheel", "_confirmBtn").ok);
    ASSERT_TRUE(driver.until("RewardList").ok);
    ASSERT_TRUE(closeRewards(driver));
    ASSERT_TRUE(driver.until("EventStamp").ok);
    driver.wait(0.5);
    EXPECT_EQ(AdvContentsDataSet::GetPlayerAdv()->stamp_count, 4);
    EXPECT_FALSE(UIManager::get<PopupEventStamp>(UI::Type::EventStamp)->isView());
    driver.back();
    EXPECT_TRUE(driver.until("ShopInAppInducePurchase", 5).ok) << "the shop's offer of the ad remover";
    for (auto& e : driver.unexpectedErrors()) ADD_FAILURE() << "error logged: " << e;
}

// A full card's claim whose reply is lost, and then one whose reply comes cut short, after the servers paid the card
// and started the next: after the one popup the card shows the servers' stamps and the holdings are theirs.
TEST(FortuneWheelJourney, AClaimWhoseReplyIsLostShowsTheServersCard) {
    Driver driver(veteranAtTitle());
    std::string why;
    ASSERT_TRUE(signInForHeroes(driver, &why, 4)) << why;
    auto& servers = driver.servers();
    for (bool cut : {false, true}) {
        SCOPED_TRACE(cut ? "cut short" : "lost");
        // The servers' card fills, as the videos of other days would.
        auto account = servers.storedAccount(servers.accountName());
        ASSERT_TRUE(account);
        (*account)["player_adv"].as_object()["stamp_count"] = 10;
        servers.saveAccount(servers.accountName(), *account);
        ASSERT_TRUE(tapPast(driver, "_menuBtn").ok);
        ASSERT_TRUE(driver.until("QuickMenu").ok);
        driver.wait(0.5);
        ASSERT_TRUE(tapOnScreen(driver, "QuickMenu", "_stampBtn").ok);
        ASSERT_TRUE(driver.until("EventStamp").ok);
        driver.wait(0.5);
        auto* card = UIManager::get<PopupEventStamp>(UI::Type::EventStamp);
        ASSERT_TRUE(card && card->canReward());
        driver.loseReply("adv_contents/get_reward", cut);
        ASSERT_TRUE(tapOnScreen(driver, "EventStamp", "_rewardBtn").ok);
        EXPECT_TRUE(closeErrorPopup(driver)) << "one popup tells of the failure";
        driver.wait(1);
        ASSERT_EQ(serverValue(driver, "player_adv", "stamp_count"), 0) << "the servers paid the card";
        EXPECT_EQ(AdvContentsDataSet::GetPlayerAdv()->stamp_count, 0);
        EXPECT_FALSE(card->canReward()) << "the card still offers the reward the servers paid";
        EXPECT_EQ(joinedDifferences(holdingsThatDiffer(driver)), "") << "the holdings differ from the servers'";
        EXPECT_FALSE(foundation::LoadingManager::GetNowLoading(foundation::LoadingType::Server));
        ASSERT_TRUE(driver.home().ok);
    }
    for (auto& e : driver.unexpectedErrors()) ADD_FAILURE() << "error logged: " << e;
}

TEST(BannerListJourney, ABannerOpensItsTextAndOnlyTheCloseButtonHandsBack) {
    Driver driver(veteranAtTitle());
    std::string why;
    ASSERT_TRUE(signInToQuietHome(driver, &why)) << why;
    int handedBack = 0;
    EventLogic::bannerListPage([&handedBack] { ++handedBack; });
    deliverBanners(kBannerReply);
    ASSERT_TRUE(driver.until("event_notice").ok);
    driver.wait(1);
    auto* popup = UIManager::get<PopupBannerList>(UI::Type::event_notice);
    ASSERT_NE(popup, nullptr);
    std::vector<int> orders;
    for (auto& b : popup->curBannerList()) orders.push_back(b->order);
    EXPECT_EQ(orders, (std::vector<int>{9, 5, 3})) << "highest order first";
    EXPECT_EQ(handedBack, 0);
    shot(driver, "banner-list");

    // The big notice: its text, its big banner and its link.
    ASSERT_TRUE(tapBannerOfOrder(driver, 9).ok);
    driver.wait(0.5);
    ASSERT_TRUE(popup->selected());
    EXPECT_EQ(popup->selected()->order, 9);
    EXPECT_EQ(popup->_contentText->text(), "The winter festival begins.");
    EXPECT_TRUE(shown(driver, "_mainBigBanner"));
    EXPECT_FALSE(shown(driver, "_mainSmallBanner"));
    EXPECT_TRUE(shown(driver, "_communityBtn"));
    shot(driver, "banner-content");
    ASSERT_TRUE(tapOnScreen(driver, "event_notice", "_closeContentBtn").ok);
    driver.wait(0.5);
    EXPECT_FALSE(popup->selected());
    EXPECT_FALSE(shown(driver, "_bodyObj"));

    // The small notice has no link, so no community button.
    ASSERT_TRUE(tapBannerOfOrder(driver, 3).ok);
    driver.wait(0.5);
    EXPECT_TRUE(shown(driver, "_mainSmallBanner"));
    EXPECT_FALSE(shown(driver, "_mainBigBanner"));
    EXPECT_FALSE(shown(driver, "_communityBtn"));
    ASSERT_TRUE(tapOnScreen(driver, "event_notice", "_closeContentBtn").ok);
    driver.wait(0.5);
    EXPECT_EQ(handedBack, 0) << "the content view's buttons hand nothing back";

    ASSERT_TRUE(tapOnScreen(driver, "event_notice", "_closeBtn").ok);
    driver.wait(0.5);
    EXPECT_FALSE(UIManager::isActive(UI::Type::event_notice));
    EXPECT_EQ(handedBack, 1);

    // The back key closes the list without handing back.
    deliverBanners(kBannerReply);
    ASSERT_TRUE(driver.until("event_notice").ok);
    driver.wait(0.5);
    driver.back();
    driver.wait(0.5);
    EXPECT_FALSE(UIManager::isActive(UI::Type::event_notice));
    EXPECT_EQ(handedBack, 1);

    // A reply with no list hands back at once and opens nothing.
    deliverBanners(R"({"player": {}})");
    driver.wait(0.5);
    EXPECT_FALSE(UIManager::isActive(UI::Type::event_notice));
    EXPECT_EQ(handedBack, 2);

    // A damaged list still opens the popup, with the records it could read, and its close button hands back.
    deliverBanners(R"({"banner_list": [7, {"key": "", "content": "Only this one.", "order": 1}]})");
    ASSERT_TRUE(driver.until("event_notice").ok);
    driver.wait(0.5);
    popup = UIManager::get<PopupBannerList>(UI::Type::event_notice);
    ASSERT_NE(popup, nullptr);
    EXPECT_EQ(popup->curBannerList().size(), 1u);
    ASSERT_TRUE(tapOnScreen(driver, "event_notice", "_closeBtn").ok);
    driver.wait(0.5);
    EXPECT_EQ(handedBack, 3);
    EventLogic::bannerListPage(nullptr);
    for (auto& e : driver.unexpectedErrors()) ADD_FAILURE() << "error logged: " << e;
}

}  // namespace daily_journey
