// The daily contents on the servers: the wheel's free spins, then a video spin with its cooldown that stamps the
// card, the full card's reward, and the bingo board's openings, lines and steps.
#include "SandboxFixture.h"

namespace sandbox_testing {
namespace daily_actions_test {
namespace {

using sandbox::intAt;
using sandbox::textAt;

class DailySandboxTest : public VeteranSandboxTest {};

TEST_F(DailySandboxTest, WheelSpinsFreeThenByVideoAndEveryVideoStampsTheCard) {
    auto main = post("/game/player/main");
    ASSERT_EQ(main.status, 200);
    ASSERT_TRUE(main.response().contains("player_fortune_wheel"));
    EXPECT_EQ(intAt(main.at("player_adv"), "stamp_count"), 9);
    EXPECT_EQ(post("/game/adv_contents/fortune_wheel", {{"type", "Adv"}}).status, 200) << "ad spins need no free one";
    for (int spin = 0; spin < 2; ++spin)
        ASSERT_EQ(post("/game/adv_contents/fortune_wheel", {{"type", "Free"}}).status, 200);
    EXPECT_EQ(post("/game/adv_contents/fortune_wheel", {{"type", "Free"}}).status, 406) << "two free spins a day";
    auto cooling = post("/game/adv_contents/fortune_wheel", {{"type", "Adv"}});
    EXPECT_EQ(cooling.status, 406) << "the cooldown after a video spin";
    auto account = stored();
    EXPECT_EQ(intAt(account.at("player_adv").as_object(), "stamp_count"), 10);
    auto reward = post("/game/adv_contents/get_reward");
    ASSERT_EQ(reward.status, 200);
    EXPECT_EQ(intAt(reward.at("player_adv"), "stamp_count"), 0);
    EXPECT_EQ(post("/game/adv_contents/get_reward").status, 406) << "a card that is not full";
}

// Every rewarded video stamps the card, wherever it was watched: a new captain's first videos, one a content.
TEST_F(SandboxTest, EveryVideoWatchedStampsTheCard) {
    open();
    signIn();
    struct Case {
        const char* path;
        sandbox::Pairs fields;
    };
    const Case cases[] = {
        {"/game/gacha/pick", {{"type", "1"}, {"count", "1"}, {"cost_type", "Adv"}}},
        {"/game/adv_contents/fortune_wheel", {{"type", "Adv"}}},
        {"/game/adv_contents/adv_mail", {}},
    };
    int64_t stamps = intAt(stored().at("player_adv").as_object(), "stamp_count");
    for (auto& c : cases) {
        auto reply = post(c.path, c.fields);
        ASSERT_EQ(reply.status, 200) << c.path;
        ++stamps;
        EXPECT_EQ(intAt(reply.at("player_adv"), "stamp_count"), stamps) << c.path << ": the reply tells the new count";
        EXPECT_EQ(intAt(stored().at("player_adv").as_object(), "stamp_count"), stamps) << c.path;
    }
}

TEST_F(DailySandboxTest, BingoOpeningsPayLinesAndStepsAndTheNextBoardWaitsForEveryStep) {
    // The veteran has cells 0, 1 and 5 open and three openings.
    ASSERT_EQ(post("/game/bingo/bingo_open", {{"obj_id", "1"}}).status, 406) << "an opened cell";
    ASSERT_EQ(post("/game/bingo/bingo_achieve_open").status, 406) << "no line yet";
    ASSERT_EQ(post("/game/bingo/bingo_open", {{"obj_id", "2"}}).status, 200);
    auto opened = post("/game/bingo/bingo_open", {{"obj_id", "3"}});
    ASSERT_EQ(opened.status, 200);
    EXPECT_EQ(textAt(opened.at("player_bingo"), "obj_opened"), "0 1 2 3 5");
    EXPECT_EQ(intAt(opened.at("player_bingo"), "total_bingo"), 1);
    ASSERT_EQ(post("/game/bingo/bingo_achieve_open").status, 200);
    EXPECT_EQ(post("/game/bingo/next_stage").status, 406) << "nine steps still to claim";
    ASSERT_EQ(post("/game/bingo/bingo_open", {{"obj_id", "4"}}).status, 200);
    EXPECT_EQ(post("/game/bingo/bingo_open", {{"obj_id", "6"}}).status, 406) << "no openings left";
}

// Each new day's sign-in pays a day of every calendar, the event's holiday points among them.
TEST_F(DailySandboxTest, EveryDayOfTheCalendarsIsPaidAtItsSignIn) {
    for (int day = 1; day <= 7; ++day) {
        servers->moveClock(sandbox::ServerClock::kDay);
        auto page = post("/game/attendance/page");
        ASSERT_EQ(page.status, 200) << "day " << day;
        EXPECT_TRUE(page.response().at("is_processed").as_bool()) << "day " << day;
    }
}

}  // namespace
}  // namespace daily_actions_test
}  // namespace sandbox_testing
