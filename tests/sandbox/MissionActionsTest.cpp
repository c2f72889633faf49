// The missions of the servers' sample accounts: what the counts already meet starts claimable.
#include "SandboxFixture.h"
#include "missions/MissionRules.h"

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

// Each mission the veteran finds claimable at the start has the count its bar shows met: a claimable mission with no
// count behind it reads full, and after the claim its bar falls back to nothing (a repeat mission's target is its
// step times the claims made so far plus one).
TEST_F(MissionSandboxTest, EveryMissionTheVeteranCanClaimHasItsCountMet) {
    auto account = stored();
    auto count = [&](const std::string& objective, const char* key) -> int64_t {
        for (auto& c : account.at("mission_count_list").as_array())
            if (textAt(c.as_object(), "objective") == objective) return intAt(c.as_object(), key);
        return 0;
    };
    auto table = sandbox::missionTable();
    auto row = [&](int64_t id) -> const sandbox::json::object* {
        for (auto& r : table.at("mission_model_set").as_object().at("model").as_array())
            if (intAt(r.as_object(), "mission_id") == id) return &r.as_object();
        return nullptr;
    };
    int claimable = 0;
    for (const char* list : {"mission_limit_list", "mission_repeat_list"})
        for (auto& v : account.at(list).as_array()) {
            auto& state = v.as_object();
            if (textAt(state, "state") != "CanClear") continue;
            ++claimable;
            auto* r = row(intAt(state, "mission_id"));
            ASSERT_NE(r, nullptr) << intAt(state, "mission_id");
            std::string type = textAt(*r, "mission_type");
            const char* key = type == "Daily" ? "daily_count" : type == "Weekly" ? "weekly_count" : "total_count";
            int64_t target = intAt(*r, "objective_value") * (type == "Repeat" ? intAt(state, "clear_count") + 1 : 1);
            EXPECT_GE(count(textAt(*r, "objective"), key), target)
                << "mission " << intAt(state, "mission_id") << " (" << textAt(*r, "objective") << ") is claimable";
        }
    EXPECT_GE(claimable, 4) << "something claimable on every tab";
}

}  // namespace
}  // namespace mission_actions_test
}  // namespace sandbox_testing
