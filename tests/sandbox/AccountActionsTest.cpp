// The account's platform links, the move onto a linked account and the publisher's coupon.
#include "SandboxFixture.h"

namespace sandbox_testing {
namespace account_actions_test {
namespace {

using sandbox::textAt;

// The first entry of the platform decides. A platform without an entry counts as not linked, so a
// false result does not tell a missing entry from one whose flag is off.
bool linked(const object& account, const std::string& platform) {
    for (auto& e : account.at("user_platform_list").as_array()) {
        auto& entry = e.as_object();
        if (textAt(entry, "platform") == platform) return entry.at("is_linked").as_bool();
    }
    return false;
}

// Follows one identity through look-up, link and unlink. The look-ups must come before the link,
// because afterwards the identity belongs to the signed-in account and the precheck answers false.
TEST_F(SandboxTest, LinkingAnIdentityOfAnotherAccountMovesItHere) {
    open();
    signIn();
    sandbox::Pairs identity = {{"platform", "Google"}, {"platform_uid", "google-sample-linked"}};
    auto pre = post("/game/auth/platform/link/precheck", identity);
    ASSERT_EQ(pre.status, 200);
    // An identity held elsewhere is reported as a fact in a successful reply, not as a refusal,
    // and the link below still goes through.
    EXPECT_TRUE(pre.response().at("platform_already_linked").as_bool());
    auto info = post("/game/auth/platform/get_change_info", identity);
    ASSERT_EQ(info.status, 200);
    EXPECT_EQ(textAt(info.at("change_player"), "name"), "Aria Windward");
    EXPECT_EQ(textAt(info.response(), "change_cs_id"), "CS-LINKED-7");

    auto link = post("/game/auth/platform/link", identity);
    ASSERT_EQ(link.status, 200);
    EXPECT_TRUE(link.at("user_platform").at("is_linked").as_bool());
    // Both sides of the move are read from storage: the signed-in account gains the link and the
    // account stored as "linked" loses it.
    EXPECT_TRUE(linked(stored(), "Google"));
    EXPECT_FALSE(linked(*servers->storedAccount("linked"), "Google")) << "the other account lost the identity";
    EXPECT_FALSE(post("/game/auth/platform/link/precheck", identity).response().at("platform_already_linked").as_bool())
        << "the account's own link does not count as another's";

    // The platform is right but the uid is not, so an unlink has to match both.
    EXPECT_EQ(post("/game/auth/platform/unlink", {{"platform", "Google"}, {"platform_uid", "someone-else"}}).status,
              406);
    EXPECT_TRUE(linked(stored(), "Google")) << "a refused unlink changes nothing";
    // A platform the servers do not take is a bad request (400), unlike the 406 for a uid that
    // does not match.
    EXPECT_EQ(post("/game/auth/platform/link", {{"platform", "Myspace"}, {"platform_uid", "x"}}).status, 400);
    auto unlink = post("/game/auth/platform/unlink", identity);
    ASSERT_EQ(unlink.status, 200);
    EXPECT_FALSE(linked(stored(), "Google"));
}

// The opposite direction to linking: here the player goes over to the account that holds the
// identity, and the identity stays where it is.
TEST_F(SandboxTest, MovingOntoALinkedAccountRebindsTheNextSignIn) {
    open();
    signIn();
    sandbox::Pairs identity = {{"platform", "Google"}, {"platform_uid", "google-sample-linked"}};
    // A uid that no account holds is refused, and the session stays usable for the real change
    // that follows.
    EXPECT_EQ(post("/game/auth/platform/change", {{"platform", "Google"}, {"platform_uid", "nobody"}}).status, 406);
    ASSERT_EQ(post("/game/auth/platform/change", identity).status, 200);
    // Signing in again without reopening the servers is what shows the new binding; the name read
    // below belongs to the other account.
    signIn();
    auto main = post("/game/player/main");
    ASSERT_EQ(main.status, 200);
    EXPECT_EQ(textAt(main.at("player"), "name"), "Aria Windward");
}

// The wrong codes come first, so the later success also shows that failed tries do not use up the
// account's one use.
TEST_F(SandboxTest, TheSampleCouponWorksOncePerAccount) {
    open();
    signIn();
    EXPECT_EQ(post("/game/coupon/ambrisk/use", {{"code", "WRONG"}}).status, 406);
    EXPECT_EQ(post("/game/coupon/ambrisk/use", {{"code", " CORVANE2026"}}).status, 406) << "codes are taken as typed";
    auto used = post("/game/coupon/ambrisk/use", {{"code", "CORVANE2026"}});
    ASSERT_EQ(used.status, 200);
    EXPECT_TRUE(used.response().at("mail_is_exist").as_bool());
    auto again = post("/game/coupon/ambrisk/use", {{"code", "CORVANE2026"}});
    EXPECT_EQ(again.status, 406);
    // A wrong code is answered with 406 too, so only the message proves that this refusal is about
    // the earlier use.
    EXPECT_EQ(textAt(again.response(), "message"), "used_coupon");
}

}  // namespace
}  // namespace account_actions_test
}  // namespace sandbox_testing
