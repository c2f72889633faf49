// The relics of the servers: a relic is restored once, only with its five pieces and only while it is available;
// a refusal changes nothing.
#include "SandboxFixture.h"

namespace sandbox_testing {
namespace relic_actions_test {
namespace {

using sandbox::textAt;

class RelicSandboxTest : public VeteranSandboxTest {
protected:
    bool restored(int64_t id) {
        auto account = stored();
        for (auto& r : account.at("player_relic").as_array())
            if (sandbox::intAt(r.as_object(), "relic_id") == id) return r.as_object().at("is_restore").as_bool();
        return false;
    }
};

TEST_F(RelicSandboxTest, ARelicIsRestoredOnceWithAllItsPieces) {
    struct Case {
        const char* relic;
        const char* refusal;
    } refused[] = {{"301", "not_enough_relic"},
                   {"999", "not_update_relic"},
                   {"402", "not_update_relic"},
                   {"201", "already_restore"},
                   {"102", "not_enough_relic"}};
    for (auto& c : refused) {
        auto reply = post("/game/relic/restore", {{"relic_id", c.relic}});
        EXPECT_EQ(reply.status, 406) << c.relic;
        EXPECT_EQ(textAt(reply.response(), "message"), c.refusal) << c.relic;
    }
    EXPECT_FALSE(restored(301));
    auto done = post("/game/relic/restore", {{"relic_id", "101"}});
    ASSERT_EQ(done.status, 200);
    EXPECT_TRUE(done.at("player_relic").at("is_restore").as_bool());
    EXPECT_TRUE(restored(101));
    EXPECT_EQ(textAt(post("/game/relic/restore", {{"relic_id", "101"}}).response(), "message"), "already_restore");
}

}  // namespace
}  // namespace relic_actions_test
}  // namespace sandbox_testing
