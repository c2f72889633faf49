// The event requests against scripted replies: the calendar reload by checksum, the day's start check that retries
// with pauses and gives up, and how replies reach the callbacks (overlay order, values minus one, reward lists).
#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

#include "engine/core/Clock.h"
#include "engine/net/InProcessHttpClient.h"
#include "engine/scene/GameObject.h"
#include "engine/storage/PreferenceStore.h"
#include "features/events/framework/data/EventDataSet.h"
#include "features/events/framework/logic/EventLogic.h"
#include "features/stage/data/PlayerStageInfo.h"
#include "foundation/core/BuildConfig.h"
#include "foundation/core/MM.h"
#include "foundation/core/TimeControl.h"
#include "foundation/session/Comm.h"
#include "foundation/session/LoadingManager.h"
#include "support/EngineFixture.h"

namespace event_logic_test {

using namespace features;
using namespace foundation;

namespace {

// Sends real EventLogic requests through Comm to an in-process HTTP client that answers from a
// queue per action, then checks callbacks, stored event data, popups and the server overlay.
// Replies have to be queued with say() before the request goes out, and frames() has to run before
// results are checked, since requests finish over several frames. The empty Runner component is
// what Comm and EventLogic are given to run on. Comm, EventLogic and the data sets keep static
// state, so the fixture resets it around a test.
class Runner : public engine::Component {
    COMPONENT(Runner)
};

// One queued reply. The status is passed on as it stands, so a test may use 0, which is no HTTP
// status, for a request that got no proper answer.
struct Scripted {
    int status = 200;
    std::string body;
};

class EventLogicTest : public testing_support::EngineTest {
protected:
    // Static state is cleared before anything new is wired in. The root object comes before the
    // Runner and the LoadingManager, which both live on it, and the Runner comes before
    // Comm::init, which takes it.
    void SetUp() override {
        EngineTest::SetUp();
        Comm::reset();
        MM::reset();
        EventDataSet::clear();
        EventLogic::reset();
        engine::PreferenceStore::install(std::make_shared<engine::PreferenceStore>());
        root = engine::GameObject::create("Game");
        runner = &root->addComponent<Runner>();
        Comm::init(*runner);
        EventLogic::retryHost = runner->handle<engine::Component>();
        Comm::setSite(CommType::main, "http://game.test/game/");
        LoadingManager::createIn(*root);
        // Popups are recorded instead of shown. The confirm action is kept so that a test can
        // press it later; a newer popup replaces the older one's action.
        Comm::hooks().showSystemPopup = [this](const std::string& text, std::function<void()> confirm) {
            popups.push_back(text);
            onConfirm = std::move(confirm);
        };
        Comm::hooks().quit = [this] { ++quits; };
        // Joins a reply's event_check to the calendar: Comm reports the checksum here and
        // EventDataSet decides whether to ask for event/event_list. Without this hook the reload
        // test would see no reload.
        Comm::hooks().checkEvent = [](int64_t check) { EventDataSet::checkEvent(check); };
        engine::HttpClient::install(std::make_shared<engine::InProcessHttpClient>([this](const engine::HttpRequest& r) {
            engine::InProcessHttpClient::Reply tracking;
            // Tracking calls are answered before the action is cut out, because their address has
            // no "/game/" in it. find would return npos, npos + 6 wraps round to 5, and a
            // meaningless piece of the address would land in sent.
            if (r.url.find("track.test") != std::string::npos) {
                for (auto& [k, v] : r.fields)
                    if (k == "extend") tracked.push_back(v);
                tracking.body = "{}";
                return tracking;
            }
            auto action = r.url.substr(r.url.find("/game/") + 6);
            sent.push_back(action);
            engine::InProcessHttpClient::Reply reply;
            auto& queue = script[action];
            // An action with nothing queued gets a successful empty response, so a test scripts
            // only the replies it cares about. The reply is copied out before the queue's front is
            // erased, so it stays valid.
            Scripted next = queue.empty() ? Scripted{200, R"({"response":{}})"} : queue.front();
            if (!queue.empty()) queue.erase(queue.begin());
            reply.status = next.status;
            reply.body = next.body;
            return reply;
        }));
    }
    void TearDown() override {
        engine::HttpClient::install(nullptr);
        engine::PreferenceStore::install(nullptr);
        EventLogic::reset();
        EventDataSet::clear();
        // The maintenance test leaves this static flag raised; it is lowered here so that it does
        // not carry over into the next test.
        PlayerStageInfo::SyncStop = false;
        MM::reset();
        // The hooks point into this test: a later test must not call them.
        Comm::hooks().showSystemPopup = nullptr;
        Comm::hooks().quit = nullptr;
        Comm::reset();
        // The hooks hold this fixture: the next test must not reach a freed one.
        Comm::hooks() = {};
        EngineTest::TearDown();
    }
    // Appends to the action's queue, so replies are used in the order they were said. One that is
    // not used waits for the next request of that action.
    void say(const std::string& action, int status, std::string body) {
        script[action].push_back({status, std::move(body)});
    }
    // Counts requests sent, whatever their replies were, so failed tries are included.
    int count(const std::string& action) const {
        int n = 0;
        for (auto& a : sent) n += a == action;
        return n;
    }
    bool overlay() const { return LoadingManager::GetNowLoading(LoadingType::Server); }

    std::shared_ptr<engine::GameObject> root;
    Runner* runner = nullptr;
    // Keyed by the action as cut from the address, such as event/roulette.
    std::map<std::string, std::vector<Scripted>> script;
    std::vector<std::string> sent, popups, tracked;
    std::function<void()> onConfirm;
    int quits = 0;
};

TEST_F(EventLogicTest, ANewChecksumReloadsOnceAndAFailedReloadWaitsForAnotherOrAForcedOne) {
    expectErrors();
    // Two pages carry checksum 77 but only one list reply is queued. The first page triggers the
    // list request, which fails with 500; the second brings the same 77 and asks for nothing.
    for (int i = 0; i < 2; ++i) say("event/dungeon_page", 200, R"({"response":{},"event_check":77})");
    say("event/event_list", 500, "{}");
    EventLogic::DungeonPage(nullptr);
    frames(20);
    EventLogic::DungeonPage(nullptr);
    frames(20);
    EXPECT_EQ(count("event/event_list"), 1) << "the same checksum twice";
    EXPECT_EQ(popups.size(), 1u) << "the failed list gets the common popup";

    say("event/dungeon_page", 200, R"({"response":{},"event_check":77})");
    // This good list reply stays queued through the next page, because 77 is already known. It is
    // used only after forceReloadEventReady lets the same checksum count again, which takes the
    // number of list requests from 1 to 2.
    say("event/event_list", 200, R"({"response":{"event":[]}})");
    EventLogic::DungeonPage(nullptr);
    frames(20);
    EXPECT_EQ(count("event/event_list"), 1) << "a failed reload is not retried on the same checksum";
    EventDataSet::forceReloadEventReady();
    say("event/dungeon_page", 200, R"({"response":{},"event_check":77})");
    EventLogic::DungeonPage(nullptr);
    frames(20);
    EXPECT_EQ(count("event/event_list"), 2);

    // Both values differ from the 77 seen before, so it is the value itself that stops the reload,
    // not a repeat.
    for (const char* check : {"0", "-5"}) {
        say("event/dungeon_page", 200, std::string(R"({"response":{},"event_check":)") + check + "}");
        EventLogic::DungeonPage(nullptr);
        frames(20);
    }
    EXPECT_EQ(count("event/event_list"), 2) << "zero and negative checksums never reload";
}

TEST_F(EventLogicTest, TheDayStartCheckIsSentAgainAfterAPauseWithTheOverlayUpAndNoPopup) {
    expectErrors();
    say("event/check_event_start", 500, "{}");
    say("event/check_event_start", 200,
        R"({"response":{"player_event_short":{"contents_id":3,"obj_opened":"1 2"},"short_mission_is_delete":true}})");
    int done = 0;
    EventLogic::CheckEventStart([&] { ++done; }, false);
    // Ten frames are enough for the 500 to come back but not for the pause to run out, so the
    // check is caught waiting between its two tries.
    frames(10);
    EXPECT_EQ(count("event/check_event_start"), 1);
    EXPECT_TRUE(overlay());
    EXPECT_TRUE(popups.empty());
    frames(120);
    EXPECT_EQ(count("event/check_event_start"), 2) << "sent again after its pause";
    // The callback waits for the good reply; the failed first try did not call it.
    EXPECT_EQ(done, 1);
    EXPECT_FALSE(overlay());
    EXPECT_EQ(EventDataSet::_playerEventShort->contents_id, 3);
}

TEST_F(EventLogicTest, TheDayStartCheckGivesUpAfterItsTriesAndMaintenanceQuits) {
    expectErrors();
    // Exactly as many failures are queued as there are tries. One try too many would get the
    // default successful reply, and both the request count and done would show it.
    for (int i = 0; i < EventLogic::CheckEventStartTries; ++i) say("event/check_event_start", 0, "");
    int done = 0;
    EventLogic::CheckEventStart([&] { ++done; }, false);
    // Long enough to cover the pauses between all the tries, not just one.
    frames(60 * 40);
    EXPECT_EQ(count("event/check_event_start"), EventLogic::CheckEventStartTries);
    EXPECT_EQ(popups.size(), 1u) << "one popup when it gives up";
    EXPECT_FALSE(overlay());
    EXPECT_EQ(done, 0);

    // Maintenance is not retried: the popup is there within 20 frames. It also raises SyncStop,
    // and its confirm leads to quit.
    say("event/check_event_start", 503, "{}");
    EventLogic::CheckEventStart(nullptr, false);
    frames(20);
    ASSERT_EQ(popups.size(), 2u);
    EXPECT_TRUE(PlayerStageInfo::SyncStop);
    EXPECT_FALSE(overlay());
    // Must hold before the call below, since calling an empty std::function throws.
    ASSERT_TRUE(onConfirm);
    onConfirm();
    EXPECT_EQ(quits, 1);
}

TEST_F(EventLogicTest, RepliesReachTheirCallbacksAsTheyAreMeant) {
    struct Case {
        const char* action;
        const char* body;
        std::function<void(int&)> send;
        int expected;
    };
    // The first three replies name a slot or a die face counted from 1 and the callback gets it
    // counted from 0: 1 becomes 0, 6 becomes 5, and "8", sent as text, becomes 7. The dungeon
    // reward's 2 is passed on unchanged.
    const Case cases[] = {
        {"event/roulette", R"({"response":{"roulette_slot_id":1}})",
         [](int& got) { EventLogic::roulette(true, 1, [&](int v) { got = v; }, false, nullptr); }, 0},
        {"event/bluemarble", R"({"response":{"dice_result_eyes":6}})",
         [](int& got) { EventLogic::blueMarble(false, 4, [&](int v) { got = v; }, nullptr); }, 5},
        {"event/mooncake", R"({"response":{"mooncake_slot_id":"8"}})",
         [](int& got) { EventLogic::Mooncake(false, 5, [&](int v) { got = v; }, true, nullptr); }, 7},
        {"event/get_dungeon_achieve_reward", R"({"response":{"start_reward_slot_id":2}})",
         [](int& got) { EventLogic::getDungeonAchieveReward(3, [&](int v) { got = v; }); }, 2},
    };
    for (auto& c : cases) {
        say(c.action, 200, c.body);
        // A value no case expects, so a callback that never ran cannot pass for a result of 0.
        int got = -99;
        c.send(got);
        frames(90);
        EXPECT_EQ(got, c.expected) << c.action;
        EXPECT_FALSE(overlay()) << c.action;
    }
}

TEST_F(EventLogicTest, ABattleEndKeepsTheGainedLinesAndHidesTheOverlayBeforeItsCallback) {
    // The reply mixes a spent ticket with gained Cash. The list kept for the reward display leaves
    // the Consume line out, so one entry remains.
    say("event/dungeon_battle_end", 200, R"({"response":{"result":[
        {"type":"Consume","target":"DungeonEventTicket","reward_id":1,"amount":1,
         "bean":{"contents_id":1,"dungeon_ticket":4,"floor":"0 1","battle_id":"3"}},
        {"type":"Acquire","target":"Cash","reward_id":0,"amount":50}]}})");
    bool called = false;
    EventLogic::DungeonBattleEnd(3, 5, [&] { called = true; });
    frames(90);
    EXPECT_TRUE(called);
    EXPECT_FALSE(overlay());
    ASSERT_EQ(EventDataSet::RewardList().size(), 1u);
    EXPECT_EQ(EventDataSet::RewardList()[0]->target, ResultItemTarget::Cash);
    EXPECT_TRUE(sent.back() == "event/dungeon_battle_end");
}

TEST_F(EventLogicTest, AFailedActionCallsNothingAndChangesNothing) {
    expectErrors();
    // Gives the player a known token count first, so that the check after the refused purchase can
    // tell an untouched record from a changed one.
    EventDataSet::SetPlayerSeasonal(engine::Json::parse(R"({"contents_id":1,"token":5})"));
    say("event/seasonal_buy", 406, R"({"message":"lack_resource"})");
    bool called = false;
    EventLogic::seasonalBuy(1, 1, 0, 1, [&](auto) { called = true; }, nullptr);
    frames(90);
    EXPECT_FALSE(called);
    EXPECT_EQ(EventDataSet::_playerEventSeasonal->token, 5);
    EXPECT_FALSE(overlay());
}

TEST_F(EventLogicTest, TheSeasonalPurchaseRecordsItsLastGainAndCost) {
    // Lines are written as target, id and amount joined by bars, so these become HeroSoul|12|30
    // and Cash|0|5. Turning the second into a Consume line makes it the cost rather than a gain.
    auto lines = std::vector<ResultItemRef>{ResultItemUtil::MakeResultItem(ResultItemTarget::HeroSoul, 12, 30),
                                            ResultItemUtil::MakeResultItem(ResultItemTarget::Cash, 0, 5)};
    lines[1]->type = ResultItem::Type::Consume;
    auto fields = EventLogic::seasonalBuyTracking(lines, 1000);
    ASSERT_EQ(fields.size(), 5u);
    // A status sent as text would read with quotes around it here.
    EXPECT_EQ(fields.at(0).second.json(), "1") << "the status is a number";
    EXPECT_EQ(fields.at(1).second.json(), "1000") << "and so is the time";
    EXPECT_EQ(fields.at(2).second.text(), "HeroSoul|12|30");
    EXPECT_EQ(fields.at(4).second.text(), "Cash|0|5");
    // With no Consume line the cost field is still present at its place, only empty.
    EXPECT_EQ(EventLogic::seasonalBuyTracking({lines[0]}, 1000).at(4).second.text(), "") << "nothing spent";
}

TEST_F(EventLogicTest, TheSeasonalPurchaseIsTrackedWithTheServerTimeAfterItsCallback) {
    BuildConfig::set("tracking_url", "http://track.test/");
    auto clock = std::make_shared<engine::ManualClock>();
    engine::Clock::install(clock);
    say("event/seasonal_buy", 200, R"({"response":{"result":[
        {"type":"Acquire","target":"Cash","reward_id":0,"amount":30},
        {"type":"Consume","target":"SeasonalEventToken","reward_id":1,"amount":5,
         "bean":{"contents_id":1,"token":0}}]}})");
    int64_t after = 0;
    EventLogic::seasonalBuy(
        1, 2, 0, 1,
        [&](auto) {
            // The clock moves inside the callback and the time is read after that. The tracked
            // time can match only if it is taken once the callback has run; one taken earlier
            // would lag behind.
            clock->advance(10);
            after = TimeControl::getCurrentServerTime();
        },
        nullptr);
    frames(90);
    // The fixture's own TearDown resets neither the clock nor the tracking address, so both are
    // put back here, before the first ASSERT that could leave the test early.
    engine::Clock::install(nullptr);
    BuildConfig::set("tracking_url", "");
    ASSERT_EQ(tracked.size(), 1u);
    // The comma after the time makes the whole number match, not just its leading digits.
    EXPECT_NE(tracked[0].find(R"("is_status":1,"convert_time":)" + std::to_string(after) + ","), std::string::npos)
        << tracked[0];
    EXPECT_NE(tracked[0].find(R"("convert_cost":"SeasonalEventToken|1|5")"), std::string::npos) << tracked[0];
}

}  // namespace

}  // namespace event_logic_test
