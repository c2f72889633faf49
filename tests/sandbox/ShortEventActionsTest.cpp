// The short event's games on the stand-in servers: any special find of a mining floor opens the next floor, and a
// completed bingo line pays its reward by mail as its list says.
#include <algorithm>

#include "SandboxFixture.h"
#include "events/EventRules.h"

namespace sandbox_testing {
namespace short_event_actions_test {
namespace {

using sandbox::intAt;
using sandbox::textAt;

// Three days in seconds, the step in which onTurnOf looks ahead for the wanted event.
constexpr int64_t kTurn = 3 * 86400;

// Puts the clock on a chosen event before the player signs in, and reads the mail counter so that
// a test can tell how many mails an action produced.
class ShortEventSandboxTest : public SandboxTest {
protected:
    /// Opens the servers on the turn of the short event of that content (1 mining, 2 trading, 3 bingo), signed in.
    void onTurnOf(int content) {
        open();
        // Looks at the present moment, then 3 and 6 days on; content already running matches at k
        // = 0 and the clock moves by nothing. Offsets count from the current clock, so one test
        // can call this repeatedly.
        for (int k = 0; k < 3; ++k)
            if (sandbox::runningEvent(servers->now() + k * kTurn, "ShortEvent").contentId == content) {
                servers->moveClock(k * kTurn);
                // Once the clock has moved, now() has moved too, so another pass would measure its
                // offset from the new time.
                break;
            }
        // Signing in follows the clock move, so the player's session starts within the chosen
        // turn.
        signIn();
        ASSERT_EQ(post("/game/event/short_event_page").status, 200);
    }
    // Reads the id the next mail will get, not the number of mails waiting; only the difference
    // between two readings means anything. It counts as 1 while the field is absent.
    int64_t mails() { return intAt(stored().at("_sandbox").as_object(), "next_mail_id", 1); }
};

TEST_F(ShortEventSandboxTest, AnySpecialFindOfAMiningFloorOpensTheNextFloor) {
    onTurnOf(1);
    // The same request succeeds after a find, which ties this refusal to the missing find and not
    // to the request's form.
    EXPECT_EQ(post("/game/event/short_mini_game_next_floor", {{"floor", "1"}}).status, 406) << "nothing found yet";
    bool found = false;
    for (int tile = 1; tile <= 10 && !found; ++tile) {
        auto dig = post("/game/event/short_mini_game", {{"obj_id", std::to_string(tile)}});
        ASSERT_EQ(dig.status, 200) << tile;
        auto& state = dig.at("player_event_short");
        // One of the four flags is enough, and the outer loop then stops digging.
        for (int idx = 1; idx <= 4; ++idx) found = found || state.at("got_reward_" + std::to_string(idx)).as_bool();
    }
    ASSERT_TRUE(found) << "ten digs make a find";
    auto next = post("/game/event/short_mini_game_next_floor", {{"floor", "1"}});
    ASSERT_EQ(next.status, 200);
    EXPECT_EQ(intAt(next.at("player_event_short"), "floor"), 2);
    // The new floor starts with no opened tiles carried over from the digs above.
    EXPECT_EQ(textAt(next.at("player_event_short"), "obj_opened"), "");
}

TEST_F(ShortEventSandboxTest, ACompletedBingoLineIsListedAndMailed) {
    onTurnOf(3);
    // Read after onTurnOf, so mail from signing in stays out of the count.
    int64_t before = mails();
    // Cells 1 to 4 leave the row one short, so each reply must list no reward; cell 5 completes
    // it.
    for (int cell = 1; cell <= 4; ++cell) {
        auto open = post("/game/event/short_bingo_open",
                         {{"short_event_id", "3"}, {"floor", "1"}, {"obj_id", std::to_string(cell)}});
        ASSERT_EQ(open.status, 200) << cell;
        EXPECT_TRUE(open.response().at("short_bingo_model").as_array().empty());
    }
    auto line = post("/game/event/short_bingo_open", {{"short_event_id", "3"}, {"floor", "1"}, {"obj_id", "5"}});
    ASSERT_EQ(line.status, 200);
    auto& rewards = line.response().at("short_bingo_model").as_array();
    ASSERT_EQ(rewards.size(), 1u) << "the top row";
    EXPECT_EQ(intAt(rewards.front().as_object(), "idx"), 1);
    // The difference spans all five openings, so it also shows that the first four sent nothing.
    EXPECT_EQ(mails(), before + 1) << "its reward waits in the mailbox";
    EXPECT_EQ(post("/game/event/short_bingo_open", {{"short_event_id", "3"}, {"floor", "1"}, {"obj_id", "5"}}).status,
              406)
        << "a cell opens once";
}

// Each short event, whichever runs, has missions on every day tab under its own id, and a claimed mission scores
// for the event's score ladder.
TEST_F(ShortEventSandboxTest, EveryShortEventHasMissionsOnEveryDayThatScoreForItsLadder) {
    for (int content = 1; content <= sandbox::kShortCount; ++content) {
        SCOPED_TRACE("short event " + std::to_string(content));
        onTurnOf(content);
        auto& rows = servers->tables().get("mission").at("mission_model_set").at("event_short_model").as_array();
        for (int day = 1; day <= sandbox::kShortEventDays; ++day)
            EXPECT_TRUE(std::any_of(
                rows.begin(), rows.end(),
                [&](auto& r) { return intAt(r.as_object(), "id") == content && intAt(r.as_object(), "day") == day; }))
                << "day " << day;
        // Attendance has to be posted before the page is fetched, since the page's mission states
        // are searched below for one that can be claimed.
        ASSERT_EQ(post("/game/attendance/page").status, 200) << "the day's attendance counts";
        auto page = post("/game/event/short_event_page");
        ASSERT_EQ(page.status, 200);
        // onTurnOf doesn't itself check that it found the event; this does.
        ASSERT_EQ(intAt(page.at("player_event_short"), "contents_id"), content);
        int64_t score = intAt(page.at("player_event_short"), "score");
        // Each mission shows with the player's counter of its objective, without which its slot hides.
        for (auto& r : rows) {
            if (intAt(r.as_object(), "id") != content) continue;
            auto& counts = page.response().at("player_mission_event_short_count").as_array();
            EXPECT_TRUE(std::any_of(counts.begin(), counts.end(), [&](auto& c) {
                return intAt(c.as_object(), "contents_id") == content &&
                       textAt(c.as_object(), "objective") == textAt(r.as_object(), "objective");
            })) << textAt(r.as_object(), "objective");
        }
        // Points into the page's reply, which must stay alive until the claim is built. With
        // several claimable missions the last one is used.
        const object* due = nullptr;
        for (auto& v : page.response().at("player_mission_event_short").as_array())
            if (intAt(v.as_object(), "content_id") == content && textAt(v.as_object(), "state") == "CanClear")
                due = &v.as_object();
        ASSERT_NE(due, nullptr) << "the day's attendance is due";
        // The mission is named by event, day and index together, with day and index taken from the
        // page's own entry.
        auto claim = post("/game/mission/short_event_mission_clear", {{"id", std::to_string(content)},
                                                                      {"day", std::to_string(intAt(*due, "day"))},
                                                                      {"idx", std::to_string(intAt(*due, "idx"))}});
        ASSERT_EQ(claim.status, 200);
        EXPECT_GT(intAt(claim.at("player_event_short"), "score"), score) << "the claim scores";
    }
}

}  // namespace
}  // namespace short_event_actions_test
}  // namespace sandbox_testing
