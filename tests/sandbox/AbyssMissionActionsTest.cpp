// The abyss missions' page of the servers: it carries the counters of the abyss's own goals, not the general
// missions' counters the account also holds.
#include "SandboxFixture.h"

namespace sandbox_testing {
namespace abyss_mission_actions_test {
namespace {

using sandbox::intAt;
using sandbox::textAt;

class AbyssMissionSandboxTest : public VeteranSandboxTest {
protected:
    /// The page's counters, goal by goal.
    std::map<std::string, int64_t> pageCounts() {
        auto page = post("/game/abyss/mission_page");
        EXPECT_EQ(page.status, 200);
        std::map<std::string, int64_t> out;
        for (auto& c : page.response().at("player_abyss_mission_count").as_array())
            out[textAt(c.as_object(), "objective")] = intAt(c.as_object(), "count");
        return out;
    }
};

TEST_F(AbyssMissionSandboxTest, ThePageCountsTheAbyssGoalsOnly) {
    // The veteran has drawn, cleared stages and logged in: general counters, none of them the abyss's.
    EXPECT_EQ(pageCounts(), (std::map<std::string, int64_t>{}));

    ASSERT_EQ(post("/game/abyss/rollback_claim").status, 200);
    auto floor = std::to_string(intAt(stored().at("player_abyss").as_object(), "best_floor"));
    auto start = post("/game/abyss/battle_start", {{"floor", floor}});
    ASSERT_EQ(start.status, 200);
    auto id = std::string(start.response().at("battle_id").as_string());
    ASSERT_EQ(post("/game/abyss/battle_end", {{"battle_id", id}, {"is_win", "False"}, {"clear_time", "30"}}).status,
              200);
    EXPECT_EQ(pageCounts(), (std::map<std::string, int64_t>{{"AbyssChallenge", 1}}));
}

}  // namespace
}  // namespace abyss_mission_actions_test
}  // namespace sandbox_testing
