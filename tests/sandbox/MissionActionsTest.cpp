// The missions of the servers' sample accounts: what the counts already meet starts claimable.
#include "SandboxFixture.h"

namespace sandbox_testing {
namespace mission_actions_test {
namespace {

using sandbox::intAt;
using sandbox::textAt;

class MissionSandboxTest : public VeteranSandboxTest {};

// The veteran has recruited 41 times: the repeat mission of ten recruits a claim (claimed three times, so at 40 now)
// and the achievement step of twenty are met, so they can be claimed; once claimed, the repeat mission waits for 50.
TEST_F(MissionSandboxTest, TheVeteransMetMissionsCanBeClaimed) {
    struct Case {
        const char* path;
        const char* id;
        const char* reply;
        const char* after;
    };
    for (auto c : {Case{"/game/mission/repeat_clear", "22", "player_mission_repeat", "Ready"},
                   Case{"/game/mission/achievement_clear", "101", "player_achievement", "Clear"}}) {
        SCOPED_TRACE(c.path);
        auto claim = post(c.path, {{"mission_id", c.id}});
        ASSERT_EQ(claim.status, 200);
        EXPECT_EQ(textAt(claim.at(c.reply), "state"), c.after);
        EXPECT_EQ(post(c.path, {{"mission_id", c.id}}).status, 406) << "claimed twice";
    }
    auto account = stored();
    for (auto& v : account.at("mission_repeat_list").as_array())
        if (intAt(v.as_object(), "mission_id") == 22) EXPECT_EQ(intAt(v.as_object(), "clear_count"), 4);
}

}  // namespace
}  // namespace mission_actions_test
}  // namespace sandbox_testing
