// The newcomer contest's screens built from their layouts against scripted replies: the hub's statuses and
// countdowns, the ranking's cap, podium and own row, the spending quests' order and looks, the vanguard states,
// the rush packs' winding path and their kinds, and the home entry's rule.
#include <gtest/gtest.h>

#include <algorithm>
#include <map>

#include "engine/core/Clock.h"
#include "engine/core/Log.h"
#include "engine/layout/Layouts.h"
#include "engine/layout/RectTransform.h"
#include "engine/render/Canvas.h"
#include "engine/render/Sprite.h"
#include "features/events/campaigns/CampaignsInstall.h"
#include "features/events/campaigns/data/RookieKingDataSet.h"
#include "features/events/campaigns/screens/rookie/PageRookieKingEnter.h"
#include "features/events/campaigns/screens/rookie/PageRookieKingRushPack.h"
#include "features/events/campaigns/screens/rookie/PageRookieKingSpend.h"
#include "features/events/campaigns/screens/rookie/PageRookieKingVanGuard.h"
#include "features/events/campaigns/screens/rookie/RookieKingRanking.h"
#include "features/events/framework/EventsInstall.h"
#include "features/home/HomeInstall.h"
#include "features/player/data/PlayerDataSet.h"
#include "features/rewards/RewardsInstall.h"
#include "features/social/ranking/RankingInstall.h"
#include "features/stage/screens/UIStageMain.h"
#include "foundation/core/Locale.h"
#include "foundation/core/Log.h"
#include "foundation/core/TimeControl.h"
#include "support/GameServerFixture.h"

namespace rookie_king_screens_test {

using namespace features;
using engine::Json;
using foundation::Bean;
using foundation::TimeControl;
using D = RookieKingDataSet;

namespace {

// The server's now, in seconds. The windows in these tests are written as offsets from it, so the
// expected texts can be worked out by hand.
constexpr int64_t kNow = 1'800'000'000;

// Builds real layouts under one canvas and answers their requests from a script. Tests put data
// straight into the data sets or script a reply by action name, call the screen's lifecycle
// methods themselves, run frames so that replies arrive, and then read widgets or the log of sent
// actions. Time stands still unless a test advances the clock.
class RookieKingScreensTest : public testing_support::GameServerTest {
protected:
    void SetUp() override {
        // The base set up comes first, then the features are installed, and data and canvas follow
        // once these are in place.
        GameServerTest::SetUp();
        installKit();
        home::install();
        installRewards();
        installRanking();
        installEvents();
        installCampaigns();
        // The clock takes milliseconds and an offset in minutes, while the server time below takes
        // seconds and its zone in hours. Both must name the same moment and zone, or the
        // countdowns would shift.
        clock = std::make_shared<engine::ManualClock>(kNow * 1000, 8 * 60);
        engine::Clock::install(clock);
        TimeControl::reset();
        TimeControl::setServerTimezone(8);
        TimeControl::setServerTime(kNow);
        foundation::Locale::clear();
        // Short units keep the expected countdowns easy to read, such as "2d5h". The two band
        // texts differ so that a test can tell which one was chosen.
        foundation::Locale::localeDataSet(
            "COMMON.DAY||d\nCOMMON.HOUR||h\nCOMMON.MINUTE||m\nCOMMON.ENDED||ended\nCOMMON.ONGOING||on\n"
            "RANKING_REWARD_A||#{0}\nRANKING_REWARD_B||#{0}-{1}\nROOKIEKING_SPEND_TASK_TITEL_THREE||three");
        D::clear();
        PlayerDataSet::reset();
        // Player 7 is also the own player in the ranking replies. The home entry test replaces
        // this player for each of its cases.
        PlayerDataSet::setPlayer(Json::parse(R"({"player":{"id":7,"level":40,"channel":1}})"));
        // Any sprite name resolves to an empty sprite, so layouts build without image files.
        engine::Sprites::setResolver([](std::string_view) { return std::make_shared<const engine::Sprite>(); });
        ui = engine::GameObject::create("UI");
        ui->addComponent<engine::RectTransform>().stretch();
        ui->addComponent<engine::Canvas>();
    }
    void TearDown() override {
        // The screens are dropped first and one frame runs while the resolver, the data and the
        // clock they were built on are still there. Taking those away earlier would pull them from
        // under live objects.
        ui.reset();
        frames(1);
        engine::Sprites::setResolver(nullptr);
        D::clear();
        PlayerDataSet::reset();
        TimeControl::reset();
        engine::Clock::install(nullptr);
        GameServerTest::TearDown();
    }
    // Logs the action and its fields, then wraps the scripted text in a "response" object. An
    // action without a script gets an empty object, so a screen's follow-up requests still succeed
    // and show up in the log.
    engine::InProcessHttpClient::Reply serve(const std::string& action, const engine::HttpRequest& request) override {
        sent.push_back(action);
        fields.clear();
        for (auto& [k, v] : request.fields) fields[k] = v;
        fieldsOf[action] = fields;
        engine::InProcessHttpClient::Reply reply;
        auto it = replies.find(action);
        reply.body = R"({"response":)" + (it != replies.end() ? it->second : std::string("{}")) + "}";
        return reply;
    }
    // Opens a page and runs onCreate only; activation is left to the test, which may want to set
    // data first. The null check is an EXPECT because gtest's ASSERT macros cannot be used in a
    // function that returns a value, so callers check again before use.
    template <class T>
    T* open(const char* layout) {
        auto* screen = engine::Layouts::open<T>(layout, ui.get());
        EXPECT_NE(screen, nullptr) << layout;
        if (screen) screen->onCreate();
        return screen;
    }
    // The same for a single row outside its list. Rows have their own OnCreate, and tests then
    // feed them through OnActivate or a build method.
    template <class T>
    T* slot(const char* layout) {
        auto* s = engine::Layouts::open<T>(layout, ui.get());
        EXPECT_NE(s, nullptr) << layout;
        if (s) s->OnCreate();
        return s;
    }
    // Counts since the log was last emptied, which within a test happens only where the test does
    // so itself.
    int count(const std::string& action) { return static_cast<int>(std::count(sent.begin(), sent.end(), action)); }
    // Gives one window as JSON text, to be joined with commas by the caller. An end of 0 stands
    // for a window without an end.
    static std::string window(int id, int64_t start, int64_t end) {
        return R"({"event_id":)" + std::to_string(id) + R"(,"start_at":)" + std::to_string(start) + R"(,"end_at":)" +
               std::to_string(end) + "}";
    }
    // Applies an entry reply holding the given windows. The flags go in right after the list's
    // closing bracket, so a text passed there must begin with its own comma.
    void entry(const std::string& windows, const std::string& flags = "") {
        D::ApplyEntry(Json::parse(R"({"rookie_king_event_list":[)" + windows + "]" + flags + "}"));
    }
    std::shared_ptr<engine::ManualClock> clock;
    std::shared_ptr<engine::GameObject> ui;
    // Actions in the order they were sent, so that a test can check a whole chain of requests and
    // not just its parts.
    std::vector<std::string> sent;
    // Holds the last request only; a follow-up request overwrites it. Use the map by action below
    // when others may come after the one of interest.
    std::map<std::string, std::string> fields;
    std::map<std::string, std::map<std::string, std::string>> fieldsOf;
    // Inner JSON by action name, without the "response" wrapper, which is added when the reply is
    // served.
    std::map<std::string, std::string> replies;
};

// The hub reads its windows in two ways. The ranking and the contest's end go by event id (5 and
// 1), while the two right statuses go by place, second and third in the list. The entries below
// change ids and places separately to show the difference.
TEST_F(RookieKingScreensTest, HubCountdownsRoundTheRankingUpAndTheOtherWindowsDown) {
    using P = PageRookieKingEnter;
    struct Case {
        int64_t seconds;
        bool ceil;
        const char* text;
    } cases[] = {{3541, true, "60m"},
                 {3541, false, "59m"},
                 {59, true, "1m"},
                 {3600, true, "1h"},
                 {2 * 86400 + 5 * 3600 + 7, true, "2d5h"},
                 {86399, false, "23h"}};
    // 3541 seconds are 59 minutes and 1 second: rounded up they give "60m", not "1h", as the unit
    // is chosen before the rounding. From an hour on the rest is dropped, so 7 spare seconds leave
    // "2d5h" alone.
    for (auto& c : cases) EXPECT_EQ(P::CountdownText(c.seconds, c.ceil), c.text) << c.seconds;

    // The ending word and the end countdown are the game's own: texts under keys like theirs change nothing.
    foundation::Locale::localeDataSet(
        "ROOKIEKING_ENDS_IN||Ends in {0}\nROOKIEKING_EVENT_ENDS_IN||Ends in {0}d{1}h\nROOKIEKING_ENDED||Over");
    // Ranking two days and five hours from its end; spending ongoing; packs ended.
    entry(window(1, kNow - 100, kNow + 3 * 86400 + 3600) + "," + window(2, kNow - 100, kNow + 100) + "," +
          window(3, kNow - 500, kNow - 100) + "," + window(5, kNow - 100, kNow + 2 * 86400 + 5 * 3600 + 30));
    auto* hub = open<P>("RookieKing/Page-RookieKingEnter");
    ASSERT_TRUE(hub);
    hub->onActivate(nullptr);
    // The window ends 30 seconds past two days and five hours. The round-up does not turn them
    // into another hour.
    EXPECT_EQ(hub->_rankingStatuText->text(), "2d5h后结束");
    EXPECT_EQ(hub->_rightStatuText1->text(), "on");
    EXPECT_EQ(hub->_rightStatuText2->text(), "ended");
    EXPECT_FALSE(hub->_rightBtn2->interactable) << "an ended window takes no taps";
    EXPECT_TRUE(hub->_rankingBtn->interactable);
    EXPECT_EQ(hub->_endTimeText->text(), "活动结束倒计时：3天1小时");

    // Without the ranking window its status empties, the right statuses stay, and the end countdown still runs.
    entry(window(1, kNow - 100, kNow + 10) + "," + window(2, kNow + 3541, kNow + 9000));
    // Refresh and countdown are called directly, so the test need not wait for the hub's own
    // timer.
    hub->OnRefresh();
    hub->UpdateCountdown();
    EXPECT_EQ(hub->_rankingStatuText->text(), "");
    EXPECT_EQ(hub->_rightStatuText1->text(), "on") << "left as it was";
    // Ten seconds remain, which is less than an hour but not yet over: the line reads zero days
    // and hours instead of the ended text.
    EXPECT_EQ(hub->_endTimeText->text(), "活动结束倒计时：0天0小时");

    // The ranking window over: its button takes no taps; a right window not yet open counts down, and a list of
    // two leaves the second right status empty and its button tappable.
    entry(window(5, kNow - 500, kNow - 100) + "," + window(2, kNow + 3541, kNow + 9000));
    hub->OnRefresh();
    hub->UpdateCountdown();
    EXPECT_EQ(hub->_rankingStatuText->text(), "ended");
    EXPECT_FALSE(hub->_rankingBtn->interactable);
    // The window opens in 3541 seconds. Right windows round down, hence 59 where the ranking would
    // say 60.
    EXPECT_EQ(hub->_rightStatuText1->text(), "59m");
    EXPECT_EQ(hub->_rightStatuText2->text(), "") << "no third place in the list";
    EXPECT_TRUE(hub->_rightBtn2->interactable);
    // The end is exactly now, and that already counts as ended.
    entry(window(1, kNow - 100, kNow));
    hub->OnRefresh();
    hub->UpdateCountdown();
    EXPECT_EQ(hub->_endTimeText->text(), "活动已结束");

    // Back resets the spending category; the chain button without a chain does nothing.
    D::SetCurrentSpendIdx(3);
    hub->onBack();
    // The category was set to 3 just before, so 1 can only come from going back.
    EXPECT_EQ(D::GetCurrentSpendIdx(), 1);
    hub->OnClickChainPackage();
    // The log has not been emptied in this test, so this also shows that opening, refreshing and
    // leaving the hub asked the server for nothing.
    EXPECT_TRUE(sent.empty());
    hub->onDeactivate();
}

// The hub's minute refresh is counted from its activation, on real time, and ends with the hub.
TEST_F(RookieKingScreensTest, TheHubsMinuteRefreshCountsFromItsActivation) {
    // Both windows stay open for a day, so a refresh has no reason to switch the ranking button
    // off again and hide the sign this test looks for.
    entry(window(1, kNow - 100, kNow + 86400) + "," + window(5, kNow - 100, kNow + 86400));
    auto* hub = open<PageRookieKingEnter>("RookieKing/Page-RookieKingEnter");
    ASSERT_TRUE(hub);
    hub->onActivate(nullptr);
    // Each refresh makes the ranking button tappable again first: a button switched off marks the next one.
    hub->_rankingBtn->interactable = false;
    // 299 frames of 0.2 seconds make 59.8 seconds, and the two after them reach 60.2. The manual
    // clock stands still all along, so the refresh is driven by frame time and not by the clock.
    frames(299, 0.2);
    EXPECT_FALSE(hub->_rankingBtn->interactable) << "not yet a minute";
    frames(2, 0.2);
    EXPECT_TRUE(hub->_rankingBtn->interactable) << "a minute after the activation";
    hub->onDeactivate();
    hub->_rankingBtn->interactable = false;
    // 80 seconds, long enough for a timer that was left running to fire at least once.
    frames(400, 0.2);
    EXPECT_FALSE(hub->_rankingBtn->interactable) << "no refresh after the hub closed";
}

// The ranking is shown as the server sent it, and this test makes that order disagree with the
// ranks so that any sorting on the client would be noticed.
TEST_F(RookieKingScreensTest, RankingShowsTheFirstHundredAsSentWithThePodiumAndTheOwnRow) {
    expectErrors();  // the captain figures load from the package, which this test does not open
    std::string rows;
    // Row i carries rank 200 - i, so the first row has rank 199 and the last one 50. Sorted by
    // rank, p150 would lead instead of p1.
    for (int i = 1; i <= 150; ++i)
        rows += (i > 1 ? "," : "") + std::string(R"({"player_id":)") + std::to_string(50000 + i) + R"(,"rank":)" +
                std::to_string(200 - i) + R"(,"name":"p)" + std::to_string(i) + R"(","level":)" + std::to_string(i) +
                "}";
    D::ApplyRanking(Json::parse(R"({"rookie_king_ranking_list":[)" + rows +
                                R"(],"rookie_king_ranking_self":{"player_id":7,"rank":1234,"name":"me"}})"));
    auto* page = open<PageRookieKingRanking>("RookieKing/Page-RookieKingRanking");
    ASSERT_TRUE(page);
    page->onActivate(nullptr);
    frames(3);
    // 150 rows were sent; the list stops at 100.
    EXPECT_EQ(page->rows().size(), 100u);
    ASSERT_EQ(page->_slotTopTierList.size(), 3u);
    EXPECT_EQ(page->_slotTopTierList[0]._nameText->text(), "p1") << "the first row sent, whatever its rank";
    EXPECT_EQ(page->_slotTopTierList[2]._nameText->text(), "p3");
    // The own rank 1234 is shortened to thousands.
    EXPECT_EQ(page->_mySlotRanking->_rankingText->text(), "1K");

    // Two rows fill two places and clear the third; the own row without a row shows its empty look.
    D::ApplyRanking(Json::parse(R"({"rookie_king_ranking_list":[{"player_id":1,"rank":0,"name":"a"},
                                                                {"player_id":2,"rank":3,"name":"b"}]})"));
    // The own row is taken away by hand, so the empty look does not depend on what a reply without
    // one does to the row already held.
    D::SetRankingSelf(nullptr);
    // Activated three times in a row: the podium and own row must be rebuilt in place, with p3
    // from the first list wiped from the third place.
    for (int i = 0; i < 3; ++i) page->onActivate(nullptr);
    frames(3);
    EXPECT_EQ(page->_slotTopTierList[2]._nameText->text(), "");
    EXPECT_TRUE(page->_mySlotRanking->_emptyObj->activeSelf());
    page->_mySlotRanking->OnClickThisBtn();
    EXPECT_EQ(count("player/player_info"), 0) << "an empty own row opens nothing";

    // Rank 0 reads "-" in the plain look; rank 3 its medal; rank 4 the plain look again.
    auto* row = slot<SlotRookieKingRanking>("RookieKing/Slot-RookieKingRanking");
    // Each entry is rank, expected look and expected text. One row object is used throughout, so
    // rank 4 after rank 3 also shows that the medal look is taken back.
    for (auto [rank, look, text] : {std::tuple{0, 0, "-"}, {3, 3, "3"}, {4, 0, "4"}}) {
        row->BuildMyRanking(Bean::makeBean<RookieKingRankingItem>(
            Json::parse(R"({"player_id":9,"rank":)" + std::to_string(rank) + "}")));
        EXPECT_EQ(row->_rankingTypeSetting->currentId, look) << rank;
        EXPECT_EQ(row->_rankingText->text(), text);
    }
    // However often the own row is built, a tap asks for one profile.
    replies["player/player_info"] = R"({"player_info":{"player_id":9,"name":"x"}})";
    // The row is built three times before the tap. If each build added to what a tap does, three
    // requests would go out instead of one.
    for (int i = 0; i < 3; ++i)
        row->BuildMyRanking(Bean::makeBean<RookieKingRankingItem>(Json::parse(R"({"player_id":9,"rank":4})")));
    row->OnClickThisBtn();
    frames(2);
    EXPECT_EQ(count("player/player_info"), 1);
}

// The bands arrive as 3, 1, 2 and mix both key spellings, yet must be listed from the lowest rank
// on.
TEST_F(RookieKingScreensTest, RewardBandsListInRankOrderWithTheirRangeTexts) {
    D::ApplyRewardList(Json::parse(R"([
        {"id":3,"min_rank":4,"max_rank":10,"reward_target1":"Cash","reward_amount1":10},
        {"id":1,"min_rank":1,"max_rank":1,"reward_target_1":"Cash","reward_amount_1":50,"reward_target_2":"Cash"},
        {"id":2,"min_rank":2,"max_rank":3,"reward_target_1":"Cash","reward_amount_1":20}])"));
    auto* popup = open<PopupRookieKingRankingReward>("RookieKing/Popup-RookieKingRankingReward");
    ASSERT_TRUE(popup);
    popup->AfterActivate();
    frames(3);
    EXPECT_EQ(popup->rowCount(), 3);
    auto* first = popup->_scroll->slotOf(0);
    ASSERT_TRUE(first);
    auto* band = first->getComponent<SlotEventRankingRewardList>();
    // Band 1 starts and ends at the same rank and takes the text with one number. The 2-3 band
    // further down takes the text with two.
    EXPECT_EQ(band->_infoText->text(), "#1");
    EXPECT_TRUE(band->_slotReward1->gameObject().activeSelf());
    // Band 1 names Cash as its second target but gives no amount, so a known target alone is not
    // enough to show a reward.
    EXPECT_FALSE(band->_slotReward2->gameObject().activeSelf()) << "a reward without an amount is hidden";
    EXPECT_EQ(popup->_scroll->slotOf(1)->getComponent<SlotEventRankingRewardList>()->_infoText->text(), "#2-3");
}

// Follows the page from its data through a tab change to a claim. The quests shown belong to the
// current category, with those still to be claimed ahead of the claimed ones.
TEST_F(RookieKingScreensTest, SpendingQuestsShowOneCategoryOpenFirstAndAClaimRebuildsOnce) {
    // All quests made here are complete and claimable, so the order checked below can come only
    // from the claimed flag and the place in the list.
    auto quest = [](int id, int idx, bool claimed) {
        return R"({"id":)" + std::to_string(id) + R"(,"idx":)" + std::to_string(idx) + R"(,"objective_value":10,)" +
               R"("progress":10,"can_claim":true,"claimed":)" + (claimed ? "true" : "false") +
               R"(,"reward_type":"Cash","reward_value":5})";
    };
    std::string page = R"({"rookie_king_spend_page":{"rookie_king_spend_quest_list":[)" + quest(1, 2, true) + "," +
                       quest(2, 2, false) + "," + quest(3, 2, true) + "," + quest(4, 2, false) + "," +
                       quest(5, 1, false) + "]}}";
    // The same page is held as data and scripted as the reply, so the request made on activation
    // brings back what is already there and cannot disturb the order.
    D::ApplySpendPage(Json::parse(page));
    replies["rookie_king/spend_page"] = page;
    D::SetCurrentSpendIdx(2);
    auto* screen = open<PageRookieKingSpend>("RookieKing/Page-RookieKingSpend");
    ASSERT_TRUE(screen);
    screen->onActivate(nullptr);
    frames(3);
    EXPECT_EQ(screen->FirstOnTab(), 2);
    EXPECT_EQ(count("rookie_king/spend_page"), 1) << "turning tab 2 on asks for its page";
    std::vector<int> ids;
    for (auto& q : screen->shown()) ids.push_back(q->id);
    // Of category 2, quests 2 and 4 are unclaimed and come first, then the claimed 1 and 3. Within
    // each group the sent order holds, and quest 5 is absent because it belongs to category 1.
    EXPECT_EQ(ids, (std::vector<int>{2, 4, 1, 3}));

    // Tab 3: its page is asked for, and the hub's next spending button asks for 3 too.
    screen->_toggles[2].setOn(true);
    frames(3);
    // The toggles count from 0 and the categories from 1, so toggle 2 asks for category 3.
    EXPECT_EQ(fields["idx"], "3");
    EXPECT_EQ(D::GetCurrentSpendIdx(), 3);
    // The scripted page has no quest of category 3, so an empty list here means the filter moved
    // with the tab.
    EXPECT_TRUE(screen->shown().empty());

    // A claim, the entry, then the page again: the page rebuilds once, on the fresh page.
    int rebuilt = 0;
    // The callback refers to a local counter and Fresh outlives this test, so it has to be cleared
    // again before the counter goes out of scope.
    SlotRookieKingSpend::Fresh.add([&] { ++rebuilt; });
    auto* row = slot<SlotRookieKingSpend>("RookieKing/Slot-RookieKingSpend");
    row->OnActivate(
        *SlotRookieKingSpend::makeParam(Bean::makeBean<RookieKingSpendQuestModel>(Json::parse(quest(4, 2, false)))));
    EXPECT_TRUE(row->_claimBtn->gameObject().activeSelf());
    // Drops the page requests made so far, so that the exact comparison below sees the claim's own
    // chain and nothing else.
    sent.clear();
    row->OnClickClaim();
    // The requests of a claim go out one after another, so it takes several frames for the chain
    // to finish.
    frames(6);
    EXPECT_EQ(sent,
              (std::vector<std::string>{"rookie_king/spend_claim", "rookie_king/entry", "rookie_king/spend_page"}));
    EXPECT_EQ(rebuilt, 1);
    SlotRookieKingSpend::Fresh.clear();
    screen->onDeactivate();

    // Looks: a claimed quest that is also claimable shows no claim; an empty target, an odd category, a bad reward.
    row->OnActivate(*SlotRookieKingSpend::makeParam(Bean::makeBean<RookieKingSpendQuestModel>(Json::parse(
        R"({"id":9,"idx":7,"objective_value":0,"progress":5,"can_claim":true,"claimed":true,"reward_type":"Nope"})"))));
    // Claimed wins over claimable: the button goes and the completed mark shows.
    EXPECT_FALSE(row->_claimBtn->gameObject().activeSelf());
    EXPECT_TRUE(row->_complete->activeSelf());
    // The target is 0, so the fraction must be given as 0 without dividing by it, while the text
    // still prints the raw numbers.
    EXPECT_EQ(row->_progressSlider->fraction(), 0.f);
    EXPECT_EQ(row->_progressText->text(), "5/0");
    // Category 7 does not exist and falls back to the title of the third.
    EXPECT_EQ(row->_titleText->text(), "three");
    EXPECT_EQ(row->_descText->text(), "描述_9") << "no text for ROOKIEKING_SPEND_TASK_DESC_THREE_9";
    // The reward type cannot be read, so its button is hidden rather than shown with nothing on
    // it.
    EXPECT_FALSE(row->_rewardBtn->gameObject().activeSelf());
}

// The state does not follow the server's can_claim or reached flags. No first player means vacant
// even with both set; with one it is claimable although can_claim is false, until claimed is set.
TEST_F(RookieKingScreensTest, VanguardStatesFollowTheFirstPlayerAndTheClaimOnly) {
    using S = SlotRookieKingVanGuard::State;
    struct Case {
        const char* json;
        S state;
        bool rewardTaps;
        const char* name;
    } cases[] = {
        {R"({"objective_value":10,"first_player_id":0,"can_claim":true,"reached":true})", S::Vacant, false, "虚位以待"},
        {R"({"objective_value":20,"first_player_id":5,"first_player_name":"Ann","level":33,"can_claim":false})",
         S::Claimable, true, "Ann"},
        {R"({"objective_value":30,"first_player_id":5,"first_player_name":"Ann","claimed":true,"can_claim":true})",
         S::Claimed, false, "Ann"},
    };
    expectErrors();  // the first player's captain loads from the package, which this test does not open
    // The goal line and the vacant seat are the game's own: texts under keys like theirs change nothing.
    foundation::Locale::localeDataSet("ROOKIEKING_VACANT||Open seat\nROOKIEKING_VANGUARD_GOAL||Reach level {0}");
    // One row shows all the cases in turn, so each also has to undo the marks, name and button
    // state of the one before.
    auto* row = slot<SlotRookieKingVanGuard>("RookieKing/Slot-RookieKingVanGuard");
    for (auto& c : cases) {
        auto m = Bean::makeBean<RookieKingVanguardModel>(Json::parse(c.json));
        EXPECT_EQ(SlotRookieKingVanGuard::StateOf(*m), c.state) << c.json;
        row->OnActivate(*SlotRookieKingVanGuard::makeParam(m));
        EXPECT_EQ(row->_rewardBtn->interactable, c.rewardTaps) << c.json;
        EXPECT_EQ(row->_firstNameText->text(), c.name);
        EXPECT_EQ(row->_desText->text(), "缘分等级达成" + std::to_string(m->objective_value));
        // Lock, check and glow belong to one state each, so exactly one of them is on at a time.
        EXPECT_EQ(row->_lockImage->activeSelf(), c.state == S::Vacant);
        EXPECT_EQ(row->_checkImage->activeSelf(), c.state == S::Claimed);
        EXPECT_EQ(row->_glowEffect->activeSelf(), c.state == S::Claimable);
    }
    // The last case sends no level. The 33 of the case before must not be left standing.
    EXPECT_EQ(row->_levelText->text(), "Lv.0");
    // Back to the vacant case, whose flags claim it can be claimed. The tap methods are called
    // directly, past the disabled button, so they have to refuse by themselves.
    row->OnActivate(
        *SlotRookieKingVanGuard::makeParam(Bean::makeBean<RookieKingVanguardModel>(Json::parse(cases[0].json))));
    row->OnClickHead();
    row->OnClickReward();
    frames(2);
    EXPECT_TRUE(sent.empty()) << "a vacant milestone answers no tap";

    // The list is accepted as a bare array too, and is again put in order of its targets.
    D::ApplyVanguardList(Json::parse(R"([{"objective_value":30},{"objective_value":10},{"objective_value":20}])"));
    auto* page = open<PageRookieKingVanGuard>("RookieKing/Page-RookieKingVanGuard");
    page->onActivate(nullptr);
    page->AfterActivate();
    frames(2);
    ASSERT_EQ(page->rowCount(), 3);
    EXPECT_EQ(page->_scroll->slotOf(0)->getComponent<SlotRookieKingVanGuard>()->milestone()->objective_value, 10);
    page->onDeactivate();
}

// The places read as rows of two, with every second row running backwards. Five packs lie as 1 2,
// then 4 3, then 5: the arrows go right from 1, down from 2, left from 3 and down from 4, and 5 as
// the last has none.
TEST_F(RookieKingScreensTest, RushPacksWindBackAndForthWithArrowsToTheNext) {
    auto packs = [](int n) {
        std::vector<Ref<RookieKingPackItem>> out;
        for (int i = 1; i <= n; ++i)
            out.push_back(Bean::makeBean<RookieKingPackItem>(Json::parse(R"({"order":)" + std::to_string(i) + "}")));
        return out;
    };
    struct Case {
        int packs;
        std::vector<int> orders;  // 0 for the place without a pack
        std::vector<int> arrows;  // 1 right, 2 left, 3 down, 0 none
    } cases[] = {
        {5, {1, 2, 4, 3, 5}, {1, 3, 3, 2, 0}}, {3, {1, 2, 0, 3}, {1, 3, 0, 0}}, {4, {1, 2, 4, 3}, {1, 3, 3, 0}}};
    // With three packs the second row is still filled to two places. Pack 3 sits in the fourth,
    // right below pack 2, and the third stays empty to keep the path joined.
    for (auto& c : cases) {
        auto places = PageRookieKingRushPack::Layout(packs(c.packs));
        ASSERT_EQ(places.size(), c.orders.size()) << c.packs;
        for (size_t k = 0; k < places.size(); ++k) {
            // An empty place carries no pack, and its null default is what tells it apart from a
            // filled one.
            auto pack = places[k]->getOr<Ref<RookieKingPackItem>>("PackItem", nullptr);
            EXPECT_EQ(pack ? pack->order : 0, c.orders[k]) << c.packs << " place " << k;
            // Positions count from 1, left to right and row by row, whatever the pack's order.
            EXPECT_EQ(places[k]->get<int>("Position"), static_cast<int>(k) + 1);
            int arrow = pack ? SlotRookieKingPack::ArrowOf(pack->order, static_cast<int>(k) + 1, c.packs) : 0;
            EXPECT_EQ(arrow, c.arrows[k]) << c.packs << " place " << k;
        }
    }
}

// The line follows window 3 alone. Window 1 is given another end in the same entry, so that
// reading the wrong one would show nine days.
TEST_F(RookieKingScreensTest, RushPackTimeCountsDaysAndHoursToThePacksWindowInTheGamesOwnWords) {
    // Texts under keys like the line's own change nothing; only the packaged text of its key replaces it.
    foundation::Locale::localeDataSet("ROOKIEKING_PACK_EXPIRE_IN||Packs leave in {0}d{1}h");
    auto* page = open<PageRookieKingRushPack>("RookieKing/Page-RookieKingRushPack");
    ASSERT_TRUE(page);
    entry(window(1, kNow - 100, kNow + 9 * 86400) + "," + window(3, kNow - 100, kNow + 2 * 86400 + 5 * 3600 + 30));
    page->UpdateExpireTime();
    EXPECT_EQ(page->_timeText->text(), "2天5小时后礼包消失");
    // An end of 0 lies far in the past, yet must give an empty line and not a negative or ended
    // countdown.
    entry(window(3, kNow - 100, 0));
    page->UpdateExpireTime();
    EXPECT_EQ(page->_timeText->text(), "") << "a window without an end";
    entry(window(1, kNow - 100, kNow + 9 * 86400));
    page->UpdateExpireTime();
    EXPECT_EQ(page->_timeText->text(), "") << "no packs' window";
    foundation::Locale::localeDataSet("ROOKIEKING_PACK_EXPIRE_TIME||Soon gone");
    entry(window(3, kNow - 100, kNow + 86400));
    page->UpdateExpireTime();
    // The replacing text has no places for numbers, so it is shown as it stands.
    EXPECT_EQ(page->_timeText->text(), "Soon gone");
}

// Two kinds of time are at work: frames drive the hourly timer, and the manual clock supplies the
// time the line is worked out from. Both have to be moved for the text to change.
TEST_F(RookieKingScreensTest, RushPackTimeIsWrittenAgainEveryHourFromTheActivation) {
    auto* page = open<PageRookieKingRushPack>("RookieKing/Page-RookieKingRushPack");
    ASSERT_TRUE(page);
    entry(window(3, kNow - 100, kNow + 2 * 86400 + 5 * 3600 + 30));
    page->onActivate(nullptr);
    EXPECT_EQ(page->_timeText->text(), "2天5小时后礼包消失");
    // An hour of real time after the activation, before the page has gone through its showing's later steps.
    clock->advance(3600);
    // 18001 frames of 0.2 seconds are 3600.2 seconds, just past the hour. The hour taken from the
    // clock leaves two days, four hours and 30 seconds.
    frames(18001, 0.2);
    EXPECT_EQ(page->_timeText->text(), "2天4小时后礼包消失");
    page->onDeactivate();
    clock->advance(3600);
    // Another hour passes on both. A timer still running would now write three hours in place of
    // four.
    frames(18001, 0.2);
    EXPECT_EQ(page->_timeText->text(), "2天4小时后礼包消失") << "a closed page is not written";
}

// One slot goes through the three ways to get a pack: claimed for free, paid with diamonds, or
// bought in the store. They are told apart by is_buy and the price, and only the free one may
// reach the server here.
TEST_F(RookieKingScreensTest, PacksClaimFreeAtOnceRefuseShortDiamondsAndBuyStorePacks) {
    // The free pack's word is the path's own, not the gift shop's text.
    foundation::Locale::localeDataSet("GIFTSHOP.FREE||Free");
    // 50 diamonds in all, enough for the free pack and half of what the priced one costs.
    PlayerDataSet::setPlayerCash(Json::parse(R"({"cash1":50,"cash2":0})"));
    auto* pack = slot<SlotRookieKingPack>("RookieKing/Slot-RookieKingPack");
    // Shows a pack in the same slot each time, so the looks of the pack before must be replaced,
    // not just added to.
    auto show = [&](const char* json) {
        pack->OnActivate(
            *SlotRookieKingPack::makeParam(Bean::makeBean<RookieKingPackItem>(Json::parse(json)), 1, 2, 0));
    };
    show(R"({"order":1,"is_buy":0,"product_price":0,"unlocked":true,"can_claim":true})");
    EXPECT_TRUE(pack->_buyBtn->interactable);
    EXPECT_EQ(pack->_item1Count->text(), "免费");
    pack->OnClickBuyBtn();
    frames(2);
    EXPECT_EQ(count("rookie_king/pack_claim"), 1) << "a free pack needs no confirmation";
    EXPECT_EQ(fieldsOf["rookie_king/pack_claim"]["order"], "1");

    // These requests must be through before the log is emptied. One arriving later would make the
    // checks for an empty log fail.
    frames(8);  // the claim's entry and pack page follow
    sent.clear();
    show(R"({"order":2,"is_buy":0,"product_price":100,"unlocked":true,"can_claim":true})");
    // The shortfall's system popup needs the screen manager, which this test has not: the line that says it could
    // not open shows the popup was asked for, and nothing was sent.
    std::vector<std::string> lines;
    // The listener writes into a local list, so it is removed right after the call it watches.
    int listener = engine::Log::listen([&](engine::LogLevel, std::string_view marked) {
        auto line = foundation::Log::plain(marked);
        lines.emplace_back(line);
    });
    // Answers yes directly, without the confirmation being opened, so the balance has to be
    // checked at this step too.
    pack->onYes();
    engine::Log::unlisten(listener);
    EXPECT_TRUE(std::any_of(lines.begin(), lines.end(), [](const std::string& l) {
        return l.find("the screen manager is not running") != l.npos;
    })) << "the shortfall's popup is asked for";
    frames(2);
    EXPECT_TRUE(sent.empty()) << "50 diamonds do not pay 100";

    // A store pack: usable while open and unclaimed, whatever its claim flag says; claiming does nothing.
    show(R"({"order":3,"is_buy":1,"shop_product_id":611,"unlocked":true,"can_claim":false})");
    // The claim flag is false, yet the button stays on: for a store pack it does not count.
    EXPECT_TRUE(pack->_buyBtn->interactable);
    EXPECT_FALSE(pack->_dim->activeSelf());
    show(R"({"order":3,"is_buy":1,"shop_product_id":611,"unlocked":true,"can_claim":true})");
    pack->OnClickBuyBtn();
    frames(2);
    // The log has stayed empty since the free claim, so the store pack's tap sent no pack_claim,
    // even with can_claim set.
    EXPECT_TRUE(sent.empty());

    // Claimed: no buy button, the claimed mark; locked: dimmed and untappable.
    show(R"({"order":4,"is_buy":0,"product_price":0,"unlocked":true,"claimed":true})");
    // The pack is free and unlocked, so nothing but the claimed flag can have taken the button
    // away.
    EXPECT_FALSE(pack->_buyBtn->gameObject().activeSelf());
    EXPECT_TRUE(pack->_claimedObj->activeSelf());
    show(R"({"order":5,"is_buy":0,"product_price":0,"unlocked":false})");
    EXPECT_TRUE(pack->_dim->activeSelf());
    EXPECT_FALSE(pack->_buyBtn->interactable);
}

// Each row lets one condition decide. A level of 0 in the constants means 4, so level 3 fails and
// 4 passes; the hidden channels include their bounds, so 5 is out and 7 is in; the last row passes
// on both and fails because the contest has ended.
TEST_F(RookieKingScreensTest, TheHomeEntryNeedsItsLevelAChannelOutsideTheBandAndAContestNotEnded) {
    struct Case {
        int level, channel;
        const char* constants;
        bool ended, shown;
    } cases[] = {
        {3, 1, R"({"rookie_king_level":0})", false, false},
        {4, 1, R"({"rookie_king_level":0})", false, true},
        {9, 5, R"({"min_hide_channel":5,"max_hide_channel":6})", false, false},
        {9, 7, R"({"min_hide_channel":5,"max_hide_channel":6})", false, true},
        {9, 1, R"({"rookie_king_level":8})", true, false},
    };
    for (auto& c : cases) {
        // Constants and the ended mark of the row before would otherwise still be held and decide
        // this one.
        D::clear();
        PlayerDataSet::setPlayer(Json::parse(R"({"player":{"id":7,"level":)" + std::to_string(c.level) +
                                             R"(,"channel":)" + std::to_string(c.channel) + "}}"));
        D::ApplyRookieKingConst(Json::parse(c.constants));
        // An entry is applied only for the ended case, so the rows expected to show also prove
        // that the home entry does not need one.
        if (c.ended) D::ApplyEntry(Json::parse(R"({"has_rookie_king_ended":true})"));
        EXPECT_EQ(UIStageMain::CanShowRookieKingEntry(), c.shown) << c.level << " " << c.channel << " " << c.constants;
    }
    D::clear();
    // The player of the last row is still set, with level 9 and channel 1, so the missing
    // constants alone are the reason for the refusal.
    EXPECT_FALSE(UIStageMain::CanShowRookieKingEntry()) << "no constants";
}

}  // namespace

}  // namespace rookie_king_screens_test
