// The ship's rooms, research, engine and components on the stand-in server: each refusal changes nothing, a room
// cannot pass the Bridge, a hero moves out of the room it stood in, research finishes only when its time is up, the
// engine takes only the step that follows, and a kept component replaces the equipped one.
#include "SandboxFixture.h"

namespace sandbox_testing {
namespace corvane_actions_test {
namespace {

using sandbox::intAt;
using sandbox::textAt;

const object* roomIn(const object& account, std::string_view type) {
    for (auto& r : account.at("facility_list").as_array())
        if (textAt(r.as_object(), "facility_type") == type) return &r.as_object();
    return nullptr;
}

/// The objectives a reply moved.
std::vector<std::string> movedObjectives(const Reply& reply) {
    std::vector<std::string> out;
    auto* list = reply.response().if_contains("player_mission_list");
    if (!list || !list->is_object()) return out;
    auto* updates = list->as_object().if_contains("update_count_list");
    if (!updates || !updates->is_array()) return out;
    for (auto& u : updates->as_array()) out.push_back(textAt(u.as_object(), "objective"));
    return out;
}

class CorvaneActionsTest : public SandboxTest {
protected:
    void SetUp() override {
        SandboxTest::SetUp();
        auto o = options();
        o.account = "veteran";
        open(o);
        signIn();
    }
};

TEST_F(CorvaneActionsTest, RoomsRiseUpToTheBridgeAndHeroesMoveBetweenThem) {
    ASSERT_EQ(post("/game/corvane/page").status, 200);
    // The Bridge is at 3 and the Kitchen at 2: one level, then the control-room refusal.
    EXPECT_EQ(post("/game/facility/level_up", {{"facility_type", "Kitchen"}}).status, 200);
    auto before = stored();
    auto refused = post("/game/facility/level_up", {{"facility_type", "Kitchen"}});
    EXPECT_EQ(refused.status, 406);
    EXPECT_EQ(stored().at("player_resource"), before.at("player_resource"));
    EXPECT_EQ(intAt(*roomIn(stored(), "Kitchen"), "level"), 3);
    // Heroes 1 and 2 stand in the Engine room; placing hero 2 in the Kitchen moves it and answers both rooms.
    auto set = post("/game/facility/set_hero", {{"facility_type", "Kitchen"}, {"hero_id_1", "2"}, {"hero_id_2", "7"}});
    ASSERT_EQ(set.status, 200);
    EXPECT_EQ(set.response().at("player_facility_list").as_array().size(), 2u);
    EXPECT_EQ(intAt(*roomIn(stored(), "Engine"), "hero2"), 0);
    EXPECT_EQ(intAt(*roomIn(stored(), "Kitchen"), "hero1"), 2);
    EXPECT_EQ(
        post("/game/facility/set_hero", {{"facility_type", "Kitchen"}, {"hero_id_1", "58"}, {"hero_id_2", "0"}}).status,
        406)
        << "a hero the player does not own";
}

TEST_F(CorvaneActionsTest, ResearchFinishesWhenItsTimeIsUpOrAtOnceForCash) {
    auto started = post("/game/laboratory/level_up", {{"laboratory_id", "3"}});
    ASSERT_EQ(started.status, 200);
    EXPECT_EQ(intAt(started.at("player_corvane"), "laboratory_id"), 3);
    EXPECT_EQ(post("/game/laboratory/level_up", {{"laboratory_id", "1"}}).status, 406) << "one at a time";
    EXPECT_EQ(post("/game/laboratory/complete").status, 406) << "not due yet";
    auto cash = post("/game/laboratory/complete_cash");
    ASSERT_EQ(cash.status, 200);
    EXPECT_EQ(intAt(cash.at("player_laboratory"), "level"), 1);
    EXPECT_TRUE(cash.response().contains("laboratory_feature_data"));
    EXPECT_EQ(intAt(cash.at("player_corvane"), "laboratory_id"), 0);
    EXPECT_EQ(post("/game/training/level_up", {{"training_id", "4"}}).status, 406) << "the training room is too low";
    ASSERT_EQ(post("/game/training/level_up", {{"training_id", "2"}}).status, 200);
    auto cancelled = post("/game/training/cancel");
    ASSERT_EQ(cancelled.status, 200);
    EXPECT_EQ(intAt(cancelled.at("player_corvane"), "training_id"), 0);
}

TEST_F(CorvaneActionsTest, TheEngineTakesOnlyTheStepThatFollows) {
    // The veteran's engine is at grade 3, one reinforce step taken of 3.
    EXPECT_EQ(post("/game/engine/upgrade", {{"grade", "3"}, {"reinforce", "1"}}).status, 406);
    EXPECT_EQ(post("/game/engine/reinforce", {{"grade", "3"}, {"reinforce", "0"}}).status, 406) << "a stale state";
    auto step = post("/game/engine/reinforce", {{"grade", "3"}, {"reinforce", "1"}});
    ASSERT_EQ(step.status, 200);
    EXPECT_EQ(intAt(step.at("player_engine"), "reinforce"), 2);
    EXPECT_FALSE(step.response().contains("result")) << "the client pays the metal itself";
    auto pass = post("/game/engine/passupgrade", {{"grade", "3"}, {"reinforce", "2"}});
    ASSERT_EQ(pass.status, 200);
    EXPECT_EQ(intAt(pass.at("player_engine"), "grade"), 4);
    EXPECT_EQ(intAt(pass.at("player_engine"), "reinforce"), 0);
}

// A new player's first pass takes the engine to grade 2, whose counter must count steps, not read "0/0".
TEST_F(SandboxTest, EveryEngineGradeHasReinforceStepsBeforeItsUpgrade) {
    auto o = options();
    o.account = "new";
    open(o);
    signIn();
    auto pass = post("/game/engine/passupgrade", {{"grade", "1"}, {"reinforce", "0"}});
    ASSERT_EQ(pass.status, 200);
    EXPECT_EQ(intAt(pass.at("player_engine"), "grade"), 2);
    EXPECT_EQ(post("/game/engine/upgrade", {{"grade", "2"}, {"reinforce", "0"}}).status, 406) << "a step comes first";
    auto step = post("/game/engine/reinforce", {{"grade", "2"}, {"reinforce", "0"}});
    ASSERT_EQ(step.status, 200);
    EXPECT_EQ(intAt(step.at("player_engine"), "reinforce"), 1);
}

TEST_F(CorvaneActionsTest, ADrawWaitsUntilItIsKeptOrSold) {
    auto drawn = post("/game/corvane_component/pick");
    ASSERT_EQ(drawn.status, 200);
    auto temp = drawn.at("corvane_component_temp");
    std::string id = std::to_string(intAt(temp, "id"));
    EXPECT_EQ(textAt(drawn.response().at("result").as_array().front().as_object(), "target"), "ComponentBox");
    auto kept = post("/game/corvane_component/select", {{"component_id", id}, {"is_select_temp", "True"}});
    ASSERT_EQ(kept.status, 200);
    EXPECT_EQ(intAt(kept.at("corvane_component"), "id"), intAt(temp, "id"));
    EXPECT_TRUE(stored().at("corvane_component_temp").as_array().empty());
    EXPECT_EQ(post("/game/corvane_component/select", {{"component_id", id}, {"is_select_temp", "False"}}).status, 406);
    EXPECT_EQ(post("/game/corvane_component/sell_component_temp").status, 406) << "nothing to sell";
    int64_t boxes = intAt(stored().at("player_corvane_component").as_object(), "box");
    for (int i = 0; i < 3; ++i)
        ASSERT_EQ(post("/game/corvane_component/auto_pick", {{"grade", "7"}, {"is_battle_power", "False"}}).status,
                  200);
    EXPECT_EQ(intAt(stored().at("player_corvane_component").as_object(), "box"), boxes - 3);
    EXPECT_EQ(post("/game/corvane_component/level_up").status, 200);
    EXPECT_EQ(intAt(stored().at("player_corvane_component").as_object(), "level"), 2);
}

}  // namespace
// The missions count a room's level, a finished research and an opened part box under their own objective names.
TEST_F(CorvaneActionsTest, EachStepMovesTheObjectiveItsMissionsCount) {
    ASSERT_EQ(post("/game/corvane/page").status, 200);
    ASSERT_EQ(post("/game/laboratory/level_up", {{"laboratory_id", "3"}}).status, 200);
    struct Case {
        const char* path;
        sandbox::Pairs fields;
        const char* objective;
    } cases[] = {
        {"/game/facility/level_up", {{"facility_type", "Kitchen"}}, "FacilityLevelUpCount"},
        {"/game/laboratory/complete_cash", {}, "ResearchCount"},
        {"/game/corvane_component/pick", {}, "ComponentBoxCount"},
    };
    for (auto& c : cases) {
        auto reply = post(c.path, c.fields);
        ASSERT_EQ(reply.status, 200) << c.path;
        auto moved = movedObjectives(reply);
        EXPECT_NE(std::find(moved.begin(), moved.end(), c.objective), moved.end()) << c.path;
    }
}

}  // namespace corvane_actions_test
}  // namespace sandbox_testing
