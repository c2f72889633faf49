// The publisher's side of the stand-in game server: accounts by open id, the tracking record and the push flag.
#include "SandboxFixture.h"

namespace sandbox_testing {
namespace platform_actions_test {
namespace {

using sandbox::textAt;

// Drives the sandbox through posted requests and checks reply statuses, reply fields and, for the
// tracking record and the push flag, what the account has stored afterwards. Each test calls open
// and signIn before its first request. Where a value is read from a reply for later use, its
// status is asserted first, so a refused request ends the test there.
class PublisherActionsTest : public SandboxTest {
protected:
    // The open id is pasted into the JSON text unescaped, so "alice" gives
    // {"code":0,"openId":"alice"}; an id with a quote or backslash would break the text.
    Reply publisherLogin(const std::string& openId) {
        return post(
            "/game/auth/login/ambrisk",
            {{"device_uid", "device-1"}, {"version", "1.0.0"}, {"json", R"({"code":0,"openId":")" + openId + "\"}"}});
    }
};

TEST_F(PublisherActionsTest, EachOpenIdSignsInToItsOwnAccount) {
    open();
    signIn();
    auto first = publisherLogin("alice");
    ASSERT_EQ(first.status, 200);
    auto firstId = first.response().at("user_id").as_int64();
    auto second = publisherLogin("bob");
    ASSERT_EQ(second.status, 200);
    EXPECT_NE(second.response().at("user_id").as_int64(), firstId) << "another open id is another player";
    EXPECT_EQ(publisherLogin("alice").response().at("user_id").as_int64(), firstId) << "and alice comes back";
    EXPECT_FALSE(textAt(first.response(), "access_token").empty());
}

TEST_F(PublisherActionsTest, TheTrackingRecordKeepsEachCodeOnce) {
    open();
    signIn();
    // The third code repeats the first, so the stored list must stay at two, in order of first
    // arrival.
    for (auto code : {"A0005", "B0003", "A0005"})
        ASSERT_EQ(post("/game/ambrisk/event_tracking", {{"event_name", code}}).status, 200);
    EXPECT_EQ(textAt(stored().at("ambrisk_event_tracking").as_object(), "eventKey"), "A0005,B0003");
    // The comma separates codes in the stored eventKey, so this one name would read back as two.
    EXPECT_EQ(post("/game/ambrisk/event_tracking", {{"event_name", "A,B"}}).status, 400) << "one code at a time";
    auto main = post("/game/player/main");
    EXPECT_EQ(textAt(main.at("ambrisk_event_tracking"), "eventKey"), "A0005,B0003") << "the record comes back";
}

TEST_F(PublisherActionsTest, OnlyTheGuildTorchHasAPushFlag) {
    open();
    signIn();
    // Turned off first, so that the refused "True" below would show if it had touched the flag.
    auto off = post("/game/push/set_is_push", {{"contents", "GuildTorch"}, {"is_push", "False"}});
    ASSERT_EQ(off.status, 200);
    EXPECT_FALSE(off.at("player_push").at("is_guild_torch").as_bool());
    EXPECT_EQ(post("/game/push/set_is_push", {{"contents", "Normal"}, {"is_push", "True"}}).status, 400);
    EXPECT_FALSE(stored().at("player_push").as_object().at("is_guild_torch").as_bool()) << "a refusal changes nothing";
    auto token = post("/game/coupon/get_token");
    ASSERT_EQ(token.status, 200);
    EXPECT_FALSE(textAt(token.response(), "token").empty());
}

}  // namespace
}  // namespace platform_actions_test
}  // namespace sandbox_testing
