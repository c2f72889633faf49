// The seasonal event's screens built from their layouts: the mini-game ladder and prize toast, the ranking rows and
// the granted daily reward, the reward table's tabs and rows, the mission panels' order, targets and achievement
// bar, and the seasonal popup's tab rules with a mini-game that keeps the player.
#include <gtest/gtest.h>

#include "engine/core/Clock.h"
#include "engine/layout/Layouts.h"
#include "engine/layout/RectTransform.h"
#include "engine/render/Canvas.h"
#include "engine/render/Sprite.h"
#include "engine/scene/ComponentRegistry.h"
#include "features/contents/abyss/data/AbyssDungeonDataSet.h"
#include "features/events/contents/ContentsInstall.h"
#include "features/events/contents/screens/EventBonusPopups.h"
#include "features/events/contents/screens/EventMissionPanels.h"
#include "features/events/contents/screens/MiniGameRewardPopups.h"
#include "features/events/contents/screens/PageEventDungeon.h"
#include "features/events/contents/screens/PopupSeasonalEvent.h"
#include "features/events/contents/screens/SeasonalEventRanking.h"
#include "features/events/framework/EventsInstall.h"
#include "features/events/framework/data/EventDataSet.h"
#include "features/heroes/HeroesInstall.h"
#include "features/heroes/data/HeroDataSet.h"
#include "features/home/HomeInstall.h"
#include "features/missions/MissionsInstall.h"
#include "features/missions/data/MissionDataSet.h"
#include "features/rewards/RewardsInstall.h"
#include "features/social/ranking/RankingInstall.h"
#include "features/social/ranking/data/RankingDataSet.h"
#include "foundation/core/Locale.h"
#include "foundation/core/MM.h"
#include "foundation/core/TickGenerator.h"
#include "foundation/core/TimeControl.h"
#include "foundation/session/Comm.h"
#include "support/EventTestData.h"
#include "support/GameServerFixture.h"

namespace event_ranking_screens_test {

using namespace features;
using engine::Json;
using foundation::TimeControl;
using testing_support::eventSet;

namespace {

// In seconds; tests that move the clock multiply by 1000, because setWallMillis takes
// milliseconds.
constexpr int64_t kNow = 1767225600;  // 2026-01-01 00:00 UTC

/// A hosted panel that can refuse to be left, as a mini-game in play does.
class HeldPanel : public UIPanel {
    // The last test names this class in its layout text, so SetUp has to register it before that
    // text is loaded.
    COMPONENT(HeldPanel)
public:
    // The test flips the flag directly, to stand for a game that starts and stops.
    bool CanOnBack() override { return !playing; }
    // The count shows whether a tab was really opened, which a refused switch must not do.
    void OnActivate() override {
        UIPanel::OnActivate();
        ++activations;
    }
    bool playing = false;
    int activations = 0;
};

// Start serves as both the view start and the event start, while the view ends a day after the
// event. An event ending at kNow + 86400 thus stays in view until kNow + 172800, over but still
// visible, which the last test uses.
std::string eventRow(int id, const char* type, int64_t start, int64_t end, int content = 1) {
    return "{\"id\":" + std::to_string(id) + ",\"type\":\"" + type +
           "\",\"event_target_type\":\"Everyone\",\"event_show_type\":\"All\",\"content_id\":" +
           std::to_string(content) + ",\"view_start_at\":" + std::to_string(start) +
           ",\"start_at\":" + std::to_string(start) + ",\"end_at\":" + std::to_string(end) +
           ",\"view_end_at\":" + std::to_string(end + 86400) + ",\"banner_img\":\"\"}";
}

// The tests load small models into static data sets, open a screen from its layout and call its
// life cycle by hand. The scripted server notes each request in sent, which is how they prove what
// was or was not fetched.
class EventRankingScreensTest : public testing_support::ScriptedServerTest {
protected:
    void SetUp() override {
        ScriptedServerTest::SetUp();
        // Time moves only when a test sets this clock; a countdown also needs a tick by hand to
        // show it.
        clock = std::make_shared<engine::ManualClock>(kNow * 1000, 0);
        engine::Clock::install(clock);
        TimeControl::reset();
        TimeControl::setServerTime(kNow);
        foundation::Locale::clear();
        // One text to a line, with the key before the bars. A key that is missing here is shown as
        // itself, and some tests expect just that, such as EVENT.ALERT_END_2.
        foundation::Locale::localeDataSet(
            "EVENT.MINIGAME_MISSION_TITLE_3||play {0}\nEVENT.MINIGAME_MISSION_REPEAT_TITLE_3||every {0}\n"
            "EVENT.MINIGAME_MISSION_DESC_3||spin {0}\nRANKING_REWARD_A||#{0}\nRANKING_REWARD_B||#{0}-{1}\n"
            "EVENT.SEASONAL_RANKING_DAILY_REWARD_11||top\n总排行||total\n赛季||season\n每日||daily");
        installKit();
        home::install();
        installRewards();
        installRanking();
        installMissions();
        installEvents();
        installEventContents();
        // The registry outlives a single test while SetUp runs for each one, so the panel is added
        // only the first time.
        if (!engine::ComponentRegistry::has("HeldPanel")) engine::ComponentRegistry::add<HeldPanel>();
        EventDataSet::clear();
        RankingDataSet::Clear();
        // Any sprite name gets a blank sprite, so layouts that name pictures can be built without
        // picture files.
        engine::Sprites::setResolver([](std::string_view) { return std::make_shared<const engine::Sprite>(); });
        ui = engine::GameObject::create("UI");
        ui->addComponent<engine::RectTransform>().stretch();
        ui->addComponent<engine::Canvas>();
    }
    void TearDown() override {
        // The screens go before the data they read, with one frame in between for work they left
        // behind.
        ui.reset();
        frames(1);
        engine::Sprites::setResolver(nullptr);
        EventDataSet::clear();
        RankingDataSet::Clear();
        // Mission data is static too: an empty model and the removal of the player's seasonal
        // missions keep them out of the next test.
        MissionDataSet::InitModel(Json());
        MissionDataSet::DeletePlayerMissionSeasonalEvent(true);
        TimeControl::reset();
        engine::Clock::install(nullptr);
        ScriptedServerTest::TearDown();
    }
    // Opens and creates a screen but does not activate it. It uses EXPECT because ASSERT cannot
    // return from a function with a result, so the caller has to check for null.
    template <class T>
    T* open(const char* layout) {
        auto* screen = engine::Layouts::open<T>(layout, ui.get());
        EXPECT_NE(screen, nullptr) << layout;
        if (screen) screen->onCreate();
        return screen;
    }
    /// The calendar with a seasonal event of content 1 running from `start` to `end`.
    void calendar(int64_t start, int64_t end) {
        // The event's id is 801 but its content is 1, and the content is what the seasonal models
        // and player data in these tests are filed under.
        foundation::Response res;
        res.json = Json::parse("{\"event\":[" + eventRow(801, "SeasonalEvent", start, end) + "]}");
        EventDataSet::EventLoaded(res);
    }
    std::shared_ptr<engine::ManualClock> clock;
    std::shared_ptr<engine::GameObject> ui;
};

TEST_F(EventRankingScreensTest, TheMiniGameLadderNamesOnlyItsLastStepAsRepeating) {
    // Here id is the group and slot_id the step. Group 1 has three steps and group 2 just one,
    // which is both its first and its last.
    MissionDataSet::InitModel(Json::parse(R"({"mission_model_set":{"event_minigame_model":[
        {"id":1,"slot_id":1,"objective_value":100,"reward_type":"Cash","reward_id":0,"reward_amount":"10"},
        {"id":1,"slot_id":2,"objective_value":500,"reward_type":"Cash","reward_id":0,"reward_amount":"20"},
        {"id":1,"slot_id":3,"objective_value":12000,"reward_type":"Cash","reward_id":0,"reward_amount":"30"},
        {"id":2,"slot_id":1,"objective_value":7,"reward_type":"Cash","reward_id":0,"reward_amount":"1"}]}})"));
    auto* popup = open<PopupEventMiniGameReward>("Event/Popup-Event_MiniGameReward");
    ASSERT_TRUE(popup);
    // In group 1 only 12000 reads "every", with its thousands separated. The single step of group
    // 2 repeats as well, and group 9 has no rows, so its description stays empty.
    struct Case {
        int group;
        std::vector<std::string> titles;
        std::string lastDesc;
    } cases[] = {{1, {"play 100", "play 500", "every 12,000"}, "spin 12,000"}, {2, {"every 7"}, "spin 7"}, {9, {}, ""}};
    for (auto& c : cases) {
        // The 3 picks the texts whose keys end in _3, the only ones loaded for the ladder.
        popup->onActivate(PopupEventMiniGameReward::MakeParam(3, c.group));
        frames(2);
        ASSERT_EQ(popup->rowCount(), static_cast<int>(c.titles.size())) << c.group;
        std::vector<std::string> titles;
        std::string lastDesc;
        // The same popup has already shown another group, so rows that are not active are passed
        // over.
        for (auto* row : popup->_scroll->content()->gameObject().getComponentsInChildren<SlotEventMiniGameReward>())
            if (row->gameObject().activeSelf()) {
                titles.push_back(row->_titleText->text());
                // Each row overwrites this, so after the loop it holds the description of the
                // ladder's last step.
                lastDesc = row->_descText->text();
            }
        EXPECT_EQ(titles, c.titles) << c.group;
        EXPECT_EQ(lastDesc, c.lastDesc) << c.group;
    }
}

TEST_F(EventRankingScreensTest, ThePrizeToastListsOvensAndStarMachinesOnly) {
    // The roulette has a row under id 2, so its zero lines below come from its type and not from
    // missing data. Oven 9 is the opposite case: a listed type without rows.
    EventDataSet::InitModel(Json::parse(eventSet(
        {{"miniGame_oven_model", R"([{"id":2,"slot_id":1,"weight":1,"reward_type":"Cash","reward_value":5},
                                     {"id":2,"slot_id":2,"weight":1,"reward_type":"Cash","reward_value":9}])"},
         {"miniGame_starmachine_model", R"([{"id":3,"slot_id":1,"weight":1,"reward_type":"Cash","reward_value":1}])"},
         {"miniGame_roulette_model", R"([{"id":2,"slot_id":1,"weight":1,"reward_type":"Cash","reward_value":1}])"}})));
    auto* toast = open<PopupToastInfoMiniGame>("Common/Popup-ToastInfo_MiniGame");
    ASSERT_TRUE(toast);
    struct Case {
        MiniGameType type;
        int id, lines;
    } cases[] = {{MiniGameType::Oven, 2, 2},
                 {MiniGameType::StarMachine, 3, 1},
                 {MiniGameType::Roulette, 2, 0},
                 {MiniGameType::Oven, 9, 0}};
    // One toast takes all the cases, so a zero after a filled list also shows that the old lines
    // are gone.
    for (auto& c : cases) {
        toast->onActivate(PopupToastInfoMiniGame::MakeParam(c.type, c.id));
        EXPECT_EQ(toast->shownLines(), c.lines) << engine::enumName(c.type) << " " << c.id;
    }
}

TEST_F(EventRankingScreensTest, RankingRowsTakeThePodiumLooksAndHideWithoutAScore) {
    expectErrors();  // the captain figures load from the package, which this test does not open
    auto* popup = open<PopupSeasonalEventRanking>("Event/Popup-Seasonal_Event_Ranking");
    ASSERT_TRUE(popup);
    auto& slot = *popup->_mySlotRanking;
    // The score decides whether a row is ranked: rank 0 with 120 points shows "-", while rank 5
    // with no points counts as unranked. Ranks 1 to 3 have looks of their own, 4 falls back to
    // look 0, and 1999 is shortened and rounded to "2K". The look of -1 is not compared.
    struct Case {
        int rank, score;
        bool ranked;
        std::string rankText;
        int look;
    } cases[] = {{0, 120, true, "-", 0}, {5, 0, false, "", -1}, {1, 10, true, "1", 1},    {2, 10, true, "2", 2},
                 {3, 10, true, "3", 3},  {4, 10, true, "4", 0}, {1999, 10, true, "2K", 0}};
    for (auto& c : cases) {
        auto row = engine::makeRef<RankingItemEvent>();
        // The name carries markup, which must come out escaped; otherwise a player could style the
        // text of someone else's screen.
        row->rank = c.rank, row->score = c.score, row->name = "<b>x</b>";
        slot.BuildMyRanking(row);
        EXPECT_EQ(slot._rankContentObj->activeSelf(), c.ranked) << c.rank << "/" << c.score;
        EXPECT_EQ(slot._emptyObj->activeSelf(), !c.ranked);
        // An unranked row shows only its empty mark, so there are no texts or looks to compare.
        if (!c.ranked) continue;
        EXPECT_EQ(slot._rankingText->text(), c.rankText);
        EXPECT_EQ(slot._rankingTypeSetting->currentId, c.look) << c.rank;
        EXPECT_EQ(slot._nameText->text(), "&lt;b&gt;x&lt;/b&gt;") << "another player's name is shown as typed";
    }
    // No row at all has to look the same as a row without points.
    slot.BuildMyRanking(nullptr);
    EXPECT_TRUE(slot._emptyObj->activeSelf());
    // The loader shows the figure once its look is in; the row only takes its loading mark away, so a look that
    // does not load leaves no figure shown.
    auto row = engine::makeRef<RankingItemEvent>();
    row->rank = 1, row->score = 10;
    slot.BuildMyRanking(row);
    // The frames let the attempt to load the figure finish, so the checks see the outcome and not
    // the wait.
    frames(3);
    EXPECT_FALSE(slot._loadingObj->activeSelf());
    EXPECT_FALSE(slot._captainSD->gameObject().activeSelf());
}

TEST_F(EventRankingScreensTest, AGrantedDailyRankShowsOnceAndTheTabsRebuildFromStoredRows) {
    expectErrors();  // the captain figures load from the package, which this test does not open
    calendar(kNow - 100, kNow + 86400);
    // In these tables max_rank is the better end of a band and min_rank the worse: row 11 covers
    // ranks 1 to 3 and row 12 ranks 4 to 10. Rank 40 lies in neither.
    EventDataSet::InitModel(Json::parse(eventSet({{"seasonal_daily_ranking_reward_model", R"([
        {"seasonal_event_id":1,"id":11,"max_rank":1,"min_rank":3,"reward_target_1":"Cash","reward_amount_1":5},
        {"seasonal_event_id":1,"id":12,"max_rank":4,"min_rank":10,"reward_target_1":"Cash","reward_amount_1":3}])"}})));
    // The lists differ in length, two daily rows against one in total, so the row count tells
    // which tab was built.
    RankingDataSet::setRankingEventSeasonalDailyList(Json::parse(R"([{"player_id":2,"rank":1,"score":50},
                                                                     {"player_id":3,"rank":2,"score":40}])"));
    RankingDataSet::setRankingEventSeasonalList(Json::parse(R"([{"player_id":2,"rank":1,"score":900}])"));
    // The player's own row exists for the daily ranking alone. Its rank is 0 but it has 12 points,
    // which is enough to count as ranked.
    RankingDataSet::setMyRankingEventSeasonalDaily(Json::parse(R"({"player_id":7,"rank":0,"score":12})"));
    auto* popup = open<PopupSeasonalEventRanking>("Event/Popup-Seasonal_Event_Ranking");
    ASSERT_TRUE(popup);
    // A rank the table holds opens the reward list (the journey sees it); one it lacks still resets the rank.
    struct Case {
        // After showing, rank 40 becomes -1 so that it does not come up again; 0 means nothing was
        // granted and stays as it is.
        int rank, after;
    } cases[] = {{40, -1}, {0, 0}};
    for (auto& c : cases) {
        EventDataSet::setRewardSeasonalRank(c.rank);
        // Both steps are called by hand, since no frame runs in this test to bring the second one.
        popup->onActivate(nullptr);
        popup->AfterActivate();
        EXPECT_EQ(EventDataSet::rewardSeasonalRank, c.after) << "a rank is shown once, found or not: " << c.rank;
    }
    EXPECT_EQ(popup->state(), PopupSeasonalEventRanking::EventRankingState::Daily);
    EXPECT_EQ(popup->rowCount(), 2);
    EXPECT_TRUE(popup->_mySlotRanking->isRanked());
    // Taken after the openings, so only requests made by the tab switches below could change the
    // count.
    int requests = static_cast<int>(sent.size());
    // Turning a toggle on runs the popup's handler at once; the state and rows are checked without
    // a frame in between.
    popup->_allToggle->setOn(true);
    EXPECT_EQ(popup->state(), PopupSeasonalEventRanking::EventRankingState::All);
    EXPECT_EQ(popup->rowCount(), 1);
    EXPECT_FALSE(popup->_mySlotRanking->isRanked()) << "no own row of the total ranking yet";
    popup->_dailyToggle->setOn(true);
    EXPECT_EQ(popup->rowCount(), 2);
    EXPECT_EQ(static_cast<int>(sent.size()), requests) << "switching tabs fetches nothing";
    // Leaves the popup on the total tab first, so that the return to daily can only come from
    // AfterActivate.
    popup->_allToggle->setOn(true);
    popup->AfterActivate();
    EXPECT_EQ(popup->state(), PopupSeasonalEventRanking::EventRankingState::Daily) << "each opening starts daily";
}

TEST_F(EventRankingScreensTest, TheRewardTableOpensOnTheAskedTabWithItsRows) {
    calendar(kNow - 100, kNow + 86400);
    // The daily row has a third reward with amount 0. The total rows have empty skins and tags,
    // and only row 11 has an amount, 300, in dia_reward.
    EventDataSet::InitModel(Json::parse(
        eventSet({{"seasonal_daily_ranking_reward_model", R"([{"seasonal_event_id":1,"id":11,"max_rank":1,"min_rank":1,
            "reward_target_1":"Cash","reward_amount_1":5,"reward_target_2":"Cash","reward_amount_2":2,
            "reward_target_3":"Cash","reward_amount_3":0}])"},
                  {"seasonal_all_ranking_reward_model", R"([{"seasonal_event_id":1,"id":11,"max_rank":1,"min_rank":1,
            "skin_reward":"","tag_reward":"","dia_reward":300},{"seasonal_event_id":1,"id":12,"max_rank":2,
            "min_rank":5,"skin_reward":"","tag_reward":"","dia_reward":0}])"}})));
    // Here min_rank is the better end of a band, the reverse of the seasonal tables above: 4 to 10
    // reads "#4-10". A band of a single rank takes the shorter text, "#1".
    AbyssDungeonDataSet::initModel(Json::parse(R"({"abyss_dungeon_model_set":{
        "ranking_daily_reward":[{"id":1,"min_rank":4,"max_rank":10,"reward_target1":"Cash","reward_amount1":100,
            "reward_target2":"Cash","reward_amount2":0,"reward_target3":"Mana","reward_amount3":5}],
        "ranking_reward":[{"id":1,"min_rank":1,"max_rank":1,"reward_target1":"Cash","reward_amount1":9},
                          {"id":2,"min_rank":2,"max_rank":3,"reward_target1":"Cash","reward_amount1":4}]}})"));
    auto* popup = open<PopupSeasonalEventReward>("Event/Popup-Seasonal_Event_Reward");
    ASSERT_TRUE(popup);
    // Writes each visible row as its text, a colon and one digit for each reward slot, 1 if shown.
    // "top:1110" is the row "top" with its first three slots shown and the fourth hidden.
    auto shown = [&] {
        std::vector<std::string> out;
        for (auto* row :
             popup->_scroll->content()->gameObject().getComponentsInChildren<SlotEventRankingRewardList>()) {
            if (!row->gameObject().activeSelf()) continue;
            std::string slots;
            for (auto* s : row->rewardSlots()) slots += s->gameObject().activeSelf() ? "1" : "0";
            out.push_back(row->_infoText->text() + ":" + slots);
        }
        return out;
    };
    // Opens the popup as a player would see it: activation, after-activation, then two frames
    // before the rows are read.
    auto show = [&](const ParamRef& p) {
        popup->onActivate(p);
        popup->AfterActivate();
        frames(2);
    };

    // False asks for the total tab, so the popup must not simply start on the daily one.
    show(PopupSeasonalEventReward::MakeParam(false));
    EXPECT_FALSE(popup->isDaily());
    EXPECT_TRUE(popup->_allToggle->isOn());
    // The labels are the popup's own words: the texts laid over the packaged ones do not replace them.
    EXPECT_EQ(popup->tTab_2->text(), "总排行");
    EXPECT_EQ(popup->tTab_1->text(), "每日");
    // No text is loaded for these keys, so the rows show the keys, which end in the row's id. The
    // 300 of row 11 fills the third slot; the zero of row 12 leaves all four hidden.
    EXPECT_EQ(shown(), (std::vector<std::string>{"EVENT.SEASONAL_RANKING_ALL_REWARD_11:0010",
                                                 "EVENT.SEASONAL_RANKING_ALL_REWARD_12:0000"}));
    // The rows are read straight after the switch, so they must be rebuilt without waiting for a
    // frame.
    popup->_dailyToggle->setOn(true);
    EXPECT_EQ(shown(), (std::vector<std::string>{"top:1110"})) << "a zero third amount still shows";

    // The abyss parameter takes no tab, so the static is set by hand to the season side; the daily
    // tab was the last one open.
    PopupSeasonalEventReward::currentDailyState = false;
    show(PopupSeasonalEventReward::MakeParamAbyssSeason());
    EXPECT_TRUE(popup->_allToggle->isOn());
    EXPECT_EQ(popup->tTab_2->text(), "赛季");
    // The season rows name one reward each, so only the first slot is shown.
    EXPECT_EQ(shown(), (std::vector<std::string>{"#1:1000", "#2-3:1000"}));
    popup->_dailyToggle->setOn(true);
    EXPECT_TRUE(popup->isDaily());
    // Unlike the seasonal daily table, a zero amount hides its slot here: Cash 100 shows, Cash 0
    // does not, and Mana 5 does, which gives 1010.
    EXPECT_EQ(shown(), (std::vector<std::string>{"#4-10:1010"}));
    // TearDown does not touch the abyss data, so the test that filled it has to empty it.
    AbyssDungeonDataSet::reset();
}

TEST_F(EventRankingScreensTest, MissionsSortByStateAndRepeatTargetsGrowWithClaims) {
    calendar(kNow - 100, kNow + 86400);
    // Content 1 points to mission group 1, the id that the rows of event_model below carry.
    EventDataSet::InitModel(Json::parse(eventSet({{"seasonal_model", R"([{"id":1,"mission_id":1}])"}})));
    MissionDataSet::InitModel(Json::parse(R"({"mission_model_set":{"event_model":[
        {"id":1,"mission_id":101,"mission_type":"Daily","objective":"Attendance","objective_value":1},
        {"id":1,"mission_id":102,"mission_type":"Repeat","objective":"GachaCount","objective_value":10},
        {"id":1,"mission_id":103,"mission_type":"Daily","objective":"GachaCount","objective_value":3},
        {"id":1,"mission_id":104,"mission_type":"Daily","objective":"GachaCount","objective_value":3}]}})"));
    // Mission 103 is left out on purpose: the player has no state for it yet.
    MissionDataSet::SetPlayerMissionSeasonalEvent(Json::parse(R"([
        {"mission_id":101,"content_id":1,"clear_count":1,"mission_type":"Daily","state":"Clear"},
        {"mission_id":102,"content_id":1,"clear_count":2,"mission_type":"Repeat","state":"Ready"},
        {"mission_id":104,"content_id":1,"clear_count":0,"mission_type":"Daily","state":"CanClear"}])"));
    std::vector<int> order;
    for (auto& row : PanelEventMissionBase::SortedMissions(true, 1)) order.push_back(row->mission_id);
    // The claimable 104 comes first and the claimed 101 last. In between, 102 is Ready and 103 has
    // no state; they rank the same and keep their table order.
    EXPECT_EQ(order, (std::vector<int>{104, 102, 103, 101})) << "no state counts as in progress, table order kept";

    // The two counts differ so that the checks can tell them apart: the repeating mission reads
    // the total of 25, the daily one the day's 2.
    MissionDataSet::SetPlayerMissionCount(
        Json::parse(R"({"objective":"GachaCount","daily_count":2,"total_count":25})"));
    auto* panel = engine::Layouts::open<PanelSeasonalEventMission>("Event/Panel-SeasonalEventMission", ui.get());
    ASSERT_TRUE(panel);
    panel->OnCreate();
    auto* slot = engine::Layouts::open<SlotEventMission>("Event/Slot-EventMission", ui.get());
    ASSERT_TRUE(slot);
    // Each claim moves the goal one step on: 10 times (2 claims + 1) is 30, so a total of 25 has
    // not reached it yet.
    slot->OnActivate(*SlotEventMission::MakeParam(MissionType::Repeat, 102, true));
    EXPECT_EQ(slot->target(), 30) << "claimed twice: ten times three";
    EXPECT_EQ(slot->current(), 25);
    EXPECT_EQ(slot->_countText->text(), "(25/30)");
    // The same slot now takes the daily mission 103, so the target of 30 from before must give way
    // to 3.
    slot->OnActivate(*SlotEventMission::MakeParam(MissionType::Daily, 103, true));
    EXPECT_EQ(slot->state(), MissionState::Ready);
    EXPECT_EQ(slot->current(), 2) << "the day's count of a mission without a state";
    EXPECT_EQ(slot->target(), 3);
}

TEST_F(EventRankingScreensTest, TheDailyResetCountsDownAndStaysAtItsEndWhileTheMissionsReload) {
    calendar(kNow - 100, kNow + 86400);
    EventDataSet::InitModel(Json::parse(eventSet({{"seasonal_model", R"([{"id":1,"mission_id":1}])"}})));
    // The next refresh lies two seconds ahead, which the countdown first shows as 00:00:02.
    MissionDataSet::SetPlayerMissionManager(Json::parse("{\"daily_refresh_at\":" + std::to_string(kNow + 2) + "}"));
    auto* panel = engine::Layouts::open<PanelSeasonalEventMission>("Event/Panel-SeasonalEventMission", ui.get());
    ASSERT_TRUE(panel);
    panel->OnCreate();
    panel->OnActivate();
    EXPECT_EQ(panel->_dailyResetText->text(), "00:00:02");
    // Moving the clock changes no text by itself; the tick after it makes the panel look at the
    // time again.
    clock->setWallMillis((kNow + 1) * 1000);
    foundation::TickGenerator::tick();
    EXPECT_EQ(panel->_dailyResetText->text(), "00:00:01");
    // One second past the refresh: the time left would be negative, and the text has to stop at
    // zero.
    clock->setWallMillis((kNow + 3) * 1000);
    foundation::TickGenerator::tick();
    // The tick only starts the request, so it is given time to run before the sent ones are
    // counted.
    settle();
    // Exactly one: the end of the countdown must not ask again and again while the answer is on
    // its way.
    EXPECT_EQ(std::count(sent.begin(), sent.end(), "mission/event_page"), 1) << "the new day's missions are asked";
    EXPECT_EQ(panel->_dailyResetText->text(), "00:00:00") << "an ended countdown is not a blank";
    panel->OnDeactivate();
    // TearDown does not clear the refresh time, so it is emptied here for the tests that follow.
    MissionDataSet::SetPlayerMissionManager(Json::parse("{}"));
}

TEST_F(EventRankingScreensTest, AGrowthRowGivesTheBonusFiguresOfItsHerosGradeAndAwakening) {
    calendar(kNow - 100, kNow + 86400);
    // Each value list is read by position, counted from 1. Grade 3 takes the third figure, 0.035,
    // shown as 3.5 percent; awakening 2 takes the second, 12.5, shown as 1,250.
    EventDataSet::InitModel(Json::parse(eventSet(
        {{"seasonal_model", R"([{"id":1,"target_hero_id":"7 8","normal_growth_buff_id":1,"awaken_growth_buff_id":2}])"},
         {"seasonal_buff_model", R"([{"id":1,"buff_type":"ReturnMagicite","value":"0.01 0.02 0.035 0.04"},
                                     {"id":2,"buff_type":"ReturnMagicite","value":"0.5 12.5 13 14"}])"}})));
    // The event targets heroes 7 and 8 but the player has only 7, so the row of hero 8 has to show
    // zeros instead of failing.
    HeroDataSet::setHeroList(
        Json::parse(R"({"hero":[{"hero_id":7,"grade":3,"awake":2,"level":1,"battle_power":"0"}]})"));
    // The plus and the percent sign stand in the text, so the slot must pass a bare number or they
    // would appear twice. These lines add to the texts from SetUp.
    foundation::Locale::localeDataSet(
        "EVENT.SEASONAL_DIARY_DESC_1||grade +{0}%\nEVENT.SEASONAL_DIARY_DESC_2||awake +{0}%");
    // The growth row contains hero widgets, which SetUp does not register. One name stands for
    // them all, so the install runs once in a process, and before the layout is opened.
    if (!engine::ComponentRegistry::has("ObjHeroGradeGrid")) installHeroes();
    auto* slot = engine::Layouts::open<SlotEventGrowthDiary>("Event/Slot-EventGrowthDiary", ui.get());
    ASSERT_TRUE(slot);
    slot->OnCreate();
    struct Case {
        int hero;
        const char *normal, *awaken;
    } cases[] = {{7, "grade +3.5%", "awake +1,250%"}, {8, "grade +0%", "awake +0%"}};
    for (auto& c : cases) {
        slot->Build(true, c.hero);
        EXPECT_EQ(slot->_normalText->text(), c.normal) << "the figure alone goes into the text; hero " << c.hero;
        EXPECT_EQ(slot->_awakenText->text(), c.awaken) << c.hero;
    }
    // No package here: the portraits' atlas is missing, and that is all that may be said.
    for (auto& line : takeErrors()) EXPECT_NE(line.find("TarrantThumb"), std::string::npos) << line;
    // TearDown leaves the hero list alone, so it is emptied here.
    HeroDataSet::setHeroList(Json::parse(R"({"hero":[]})"));
}

// The boost list keeps its ten slots ready from its making, and lists the boosts running now in the calendar's
// order, each in the look of its boost.
TEST_F(EventRankingScreensTest, TheBoostListHoldsItsSlotsReadyAndShowsTheRunningBoostsInOrder) {
    // The content id is the boost: 3 and 2 are running, while 4 starts only in 100 seconds. The
    // order 3, 2 also shows that the list is not sorted by number.
    foundation::Response res;
    res.json = Json::parse("{\"event\":[" + eventRow(901, "EventBoost", kNow - 100, kNow + 3600, 3) + "," +
                           eventRow(902, "EventBoost", kNow + 100, kNow + 3600, 4) + "," +
                           eventRow(903, "EventBoost", kNow - 100, kNow + 7200, 2) + "]}");
    EventDataSet::EventLoaded(res);
    auto* popup = open<PopupEventBoost>("Event/Popup-EventBoost");
    ASSERT_TRUE(popup);
    // Runs as many frames as there are slots, so they may be made one in each frame.
    frames(PopupEventBoost::kReadySlots);
    // Counts inactive slots too, since a ready slot need not be shown, and leaves out the template
    // that sits in the same list.
    auto slots = [&] {
        int n = 0;
        for (auto* slot : popup->_scroll->content()->gameObject().getComponentsInChildren<SlotEventBoost>(true))
            if (slot != &*popup->_tempSlot) ++n;
        return n;
    };
    EXPECT_EQ(slots(), PopupEventBoost::kReadySlots) << "the slots are made before any boost is listed";
    popup->onActivate(nullptr);
    frames(2);
    // The calendar's order is kept: event 901 with boost 3, then 903 with boost 2.
    EXPECT_EQ(popup->boosts(), (std::vector<int>{3, 2})) << "a boost not yet started is not listed";
    std::vector<int> looks;
    for (auto* slot : popup->_scroll->content()->gameObject().getComponentsInChildren<SlotEventBoost>())
        if (slot->gameObject().activeSelf()) looks.push_back(slot->_boostTypeSetting->currentId);
    // For these boosts the look is the number less one: 3 gives 2 and 2 gives 1.
    EXPECT_EQ(looks, (std::vector<int>{2, 1}));
    EXPECT_EQ(slots(), PopupEventBoost::kReadySlots) << "the two rows came from the ready slots";
}

TEST_F(EventRankingScreensTest, TheAchievementBarListsAllButTheLastPointWhichStandsApart) {
    calendar(kNow - 100, kNow + 86400);
    // Builds five points at 10, 20, 30, 40 and 50, each with its own slot id, so that the last one
    // can be told from the rest.
    std::string rows;
    for (int s = 1; s <= 5; ++s)
        rows += (s > 1 ? "," : "") + std::string(R"({"id":1,"slot_id":)") + std::to_string(s) + R"(,"achieve_count":)" +
                std::to_string(10 * s) + R"(,"reward_type":"Cash","reward_value":1})";
    rows = "[" + rows + "]";
    EventDataSet::InitModel(Json::parse(eventSet(
        {{"achieve_reward", rows.c_str()}, {"seasonal_model", R"([{"id":1,"achieve_reward_id":1,"mission_id":1}])"}})));
    // The player has 35 and has claimed one reward, which puts the four listed points into three
    // different states.
    EventDataSet::SetPlayerSeasonal(
        Json::parse(R"({"contents_id":1,"mission_achieve_count":35,"achieve_reward_count":1})"));
    auto* bar = engine::Layouts::open<SlotEventAchieveReward>("Event/Slot-EventAchieveReward", ui.get());
    ASSERT_TRUE(bar);
    bar->OnCreate();
    bar->Build(1, true);
    auto points = bar->shownPoints();
    // Four and not five, because the last point has its own place on the bar. A wrong size stops
    // the test here, before the states are compared.
    ASSERT_EQ(points.size(), 4u);
    std::vector<EventAchieveSlotState> states;
    for (auto* p : points) states.push_back(p->slotState());
    using S = EventAchieveSlotState;
    // With one claim made, the point at 10 is claimed; 20 and 30 are within the 35 reached and
    // wait to be claimed; 40 is still out of reach.
    EXPECT_EQ(states, (std::vector<S>{S::Claimed, S::Due, S::Due, S::Locked}));
    EXPECT_EQ(bar->_lastPoint->slotId(), 5);
    // The figure after the slash is the last point's 50, although that point is not in the list.
    EXPECT_EQ(bar->_achieveText->text(), "35/50");
}

TEST_F(EventRankingScreensTest, ThePopupKeepsAPlayingMiniGameAndRefusesMissionsAfterTheEnd) {
    // The event ends at kNow + 86400 and leaves the view a day later; the second half of the test
    // plays between the two.
    calendar(kNow - 100, kNow + 86400);
    EventDataSet::SetPlayerSeasonal(Json::parse(R"({"contents_id":1,"token":3})"));
    // A small layout in place of the packaged one, so the tabs can hold panels the test controls.
    // Names must match the popup's fields and keys its panel types. ShopPackage has a tab but no
    // panel, on purpose.
    auto* root = engine::Layouts::loadText("held.xml", R"(
<popup class="PopupSeasonalEvent" close="0">
  <label name="_titleText"/><label name="_remainTimeText"/>
  <row name="_miniGameTicketUIObjEnum" class="UIObjEnum"><label name="_enumValueText"/></row>
  <row name="_tokenUIObjEnum" class="UIObjEnum"><label name="_enumValueText"/></row>
  <button name="_infoBtn" plain="i"/><button name="_passBtn" plain="p"/><button name="_rankingBtn" plain="r"/>
  <button name="_closeBtn" plain="x"/><box name="_passReddot"/><box name="_rankingReddot"/>
  <tabs name="_toggleDic"><tab key="Mission" plain="m"/><tab key="MiniGame" plain="g"/><tab key="ShopPackage" plain="s"/>
    <tab key="ShopToken" plain="t"/></tabs>
  <box name="_panelDic">
    <box key="Mission" class="HeldPanel" active="0"/><box key="MiniGame" class="HeldPanel" active="0"/>
    <box key="ShopToken" class="HeldPanel" active="0"/>
  </box>
</popup>)",
                                           ui.get());
    ASSERT_TRUE(root);
    auto* popup = root->getComponent<PopupSeasonalEvent>();
    ASSERT_TRUE(popup);
    popup->onCreate();
    using P = PopupSeasonalEvent::PanelType;
    // The cast gives null if the panel is missing or of another class, which the check below
    // catches. The scene keeps ownership of both panels.
    auto* game = dynamic_cast<HeldPanel*>(popup->_panelDic.find(P::MiniGame));
    auto* shop = dynamic_cast<HeldPanel*>(popup->_panelDic.find(P::ShopToken));
    ASSERT_TRUE(game && shop);
    EXPECT_FALSE(popup->_toggleDic[P::ShopPackage].gameObject().activeSelf()) << "no panel, no tab";

    // Without a parameter and with the event running, the popup picks its first tab itself.
    popup->onActivate(nullptr);
    popup->AfterActivate();
    // The mission tab sends a request when it opens, and this lets the exchange finish before the
    // tab is checked.
    settle();
    EXPECT_EQ(popup->currentTab(), P::Mission);
    EXPECT_EQ(std::count(sent.begin(), sent.end(), "mission/event_page"), 1) << "the mission tab asks first";

    // This tab needs no request, so its panel is checked as active without settling first.
    popup->_toggleDic[P::MiniGame].setOn(true);
    EXPECT_EQ(popup->currentTab(), P::MiniGame);
    EXPECT_EQ(game->activations, 1);
    game->playing = true;
    // The toggle is already on when the popup hears of it, so a refusal also has to turn the old
    // tab's toggle back on.
    popup->_toggleDic[P::ShopToken].setOn(true);
    EXPECT_EQ(popup->currentTab(), P::MiniGame) << "a playing mini-game keeps its tab";
    EXPECT_TRUE(popup->_toggleDic[P::MiniGame].isOn());
    // Zero shows that the shop was refused before it opened, not opened and closed again.
    EXPECT_EQ(shop->activations, 0);
    // Neither button may send a request during play, so the count must be the same after both.
    size_t before = sent.size();
    popup->OnClickPassBtn();
    popup->onClickRanking();
    EXPECT_EQ(sent.size(), before) << "the pass and the ranking wait for the mini-game";
    // Frees the panel again, or the next switches would be refused for the wrong reason.
    game->playing = false;

    // After the end, inside the view window: the token shop first, and the mission tab refused.
    clock->setWallMillis((kNow + 2 * 86400 - 100) * 1000);
    popup->onActivate(nullptr);
    popup->AfterActivate();
    EXPECT_EQ(popup->currentTab(), P::ShopToken);
    // No text is loaded for this key, so the label shows the key itself: the notice of the end
    // stands where the time left was.
    EXPECT_EQ(popup->_remainTimeText->text(), "EVENT.ALERT_END_2");
    // After the end the refusal comes from the date, not from a panel that holds on; the toggle
    // has to go back here too.
    popup->_toggleDic[P::Mission].setOn(true);
    EXPECT_EQ(popup->currentTab(), P::ShopToken);
    EXPECT_TRUE(popup->_toggleDic[P::ShopToken].isOn()) << "the tab goes back";
    popup->_toggleDic[P::MiniGame].setOn(true);
    EXPECT_EQ(popup->currentTab(), P::MiniGame) << "the other tabs still open";
    popup->onDeactivate();
}

}  // namespace

}  // namespace event_ranking_screens_test
