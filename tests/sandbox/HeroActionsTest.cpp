// The hero actions of the servers: prices by the client's own formula, conditions, and refusals that change nothing.
#include <map>

#include "SandboxFixture.h"

namespace sandbox_testing {
namespace hero_actions_test {
namespace {

using sandbox::intAt;
using sandbox::textAt;

const boost::json::object& heroIn(const boost::json::array& heroes, int id) {
    for (auto& h : heroes)
        if (intAt(h.as_object(), "hero_id") == id) return h.as_object();
    throw std::runtime_error("no hero " + std::to_string(id));
}

// Every hero joins at its base grade, the grade by which the recruitment's odds list it: a new captain's first
// heroes too, so that the stars the odds give a hero are the stars its card shows.
TEST_F(SandboxTest, ANewCaptainsHeroesStandAtTheirBaseGrades) {
    open();
    signIn();
    std::map<int64_t, int64_t> baseGrade;
    for (auto& row : servers->tables().get("hero").at("hero_model_set").at("hero_model").as_array())
        baseGrade[intAt(row.as_object(), "id")] = intAt(row.as_object(), "base_grade");
    int owned = 0;
    auto account = stored();
    for (auto& h : account.at("hero").as_array()) {
        auto& hero = h.as_object();
        if (intAt(hero, "grade") < 1) continue;
        ++owned;
        EXPECT_EQ(intAt(hero, "grade"), baseGrade.at(intAt(hero, "hero_id"))) << "hero " << intAt(hero, "hero_id");
    }
    EXPECT_EQ(owned, 3);
}

// The veteran's heroes stand at their base grades or above: none shows fewer stars than the odds rate it.
TEST_F(VeteranSandboxTest, NoHeroStandsBelowItsBaseGrade) {
    std::map<int64_t, int64_t> baseGrade;
    for (auto& row : servers->tables().get("hero").at("hero_model_set").at("hero_model").as_array())
        baseGrade[intAt(row.as_object(), "id")] = intAt(row.as_object(), "base_grade");
    auto account = stored();
    for (auto& h : account.at("hero").as_array()) {
        auto& hero = h.as_object();
        if (intAt(hero, "grade") < 1) continue;
        EXPECT_GE(intAt(hero, "grade"), baseGrade.at(intAt(hero, "hero_id"))) << "hero " << intAt(hero, "hero_id");
    }
}

TEST_F(SandboxTest, HeroesLevelPromoteAndAwakenForTheirPrice) {
    auto opts = options();
    opts.account = "veteran";
    open(opts);
    signIn();
    auto up = post("/game/hero/level_up", {{"hero_id", "1"}, {"amount", "1"}});
    ASSERT_EQ(up.status, 200);
    EXPECT_EQ(intAt(up.at("level_up_hero"), "level"), 20);
    auto& cost = up.response().at("result").as_array().at(0).as_object();
    EXPECT_EQ(textAt(cost, "target"), "Magicite");
    EXPECT_NEAR(sandbox::Amount::parse(textAt(cost, "big_amount"))->value(), 551, 0.01);
    EXPECT_EQ(post("/game/hero/level_up", {{"hero_id", "1"}, {"amount", "0"}}).status, 400);
    EXPECT_EQ(post("/game/hero/level_up", {{"hero_id", "1"}, {"amount", "2147483647"}}).status, 400)
        << "past the largest level";
    // A batch above ten thousand levels is no bad amount: the veteran is refused it only for the magicite it lacks.
    EXPECT_EQ(post("/game/hero/level_up", {{"hero_id", "1"}, {"amount", "12000"}}).status, 406);
    EXPECT_EQ(post("/game/hero/level_up", {{"hero_id", "99"}, {"amount", "1"}}).status, 406);

    // Awakening asks for the top grade first; a refusal leaves every soul where it was.
    EXPECT_EQ(post("/game/hero/awake", {{"hero_id", "1"}, {"other_hero_id_1", "5"}, {"other_hero_id_2", "9"}}).status,
              406);
    auto promoted = post("/game/hero/promote", {{"hero_id", "1"}});
    ASSERT_EQ(promoted.status, 200);
    EXPECT_EQ(intAt(promoted.response().at("hero").as_array().at(0).as_object(), "grade"), 5);
    EXPECT_EQ(intAt(promoted.at("player_carrying_effect"), "carrying_effect_id"), 15);
    EXPECT_EQ(post("/game/hero/promote", {{"hero_id", "1"}}).status, 406);
    // Hero 4 is a water hero: not a material for a fire hero.
    EXPECT_EQ(post("/game/hero/awake", {{"hero_id", "1"}, {"other_hero_id_1", "5"}, {"other_hero_id_2", "4"}}).status,
              406);
    EXPECT_EQ(intAt(heroIn(stored().at("hero").as_array(), 5), "soul"), 25);
    auto awoke = post("/game/hero/awake", {{"hero_id", "1"}, {"other_hero_id_1", "5"}, {"other_hero_id_2", "9"}});
    ASSERT_EQ(awoke.status, 200);
    auto& heroes = awoke.response().at("hero").as_array();
    EXPECT_EQ(intAt(heroIn(heroes, 1), "awake"), 1);
    EXPECT_EQ(intAt(heroIn(heroes, 5), "soul"), 15);
    EXPECT_EQ(intAt(heroIn(heroes, 9), "soul"), 10);
}

TEST_F(SandboxTest, ConversionsCountPerDayAndSkinsMustBeOwnedAndOut) {
    auto opts = options();
    opts.account = "veteran";
    open(opts);
    signIn();
    EXPECT_EQ(post("/game/hero/convert", {{"material_hero_id", "8"}, {"reward_hero_id", "21"}}).status, 406);
    auto once = post("/game/hero/convert", {{"material_hero_id", "8"}, {"reward_hero_id", "18"}});
    ASSERT_EQ(once.status, 200);
    EXPECT_EQ(intAt(once.at("player_hero_convert"), "convert_count"), 1);
    EXPECT_EQ(intAt(heroIn(stored().at("hero").as_array(), 18), "soul"), 10 + 5) << "the veteran's own 10 and 5 more";
    EXPECT_EQ(intAt(heroIn(stored().at("hero").as_array(), 8), "soul"), 110 - 10) << "ten of its souls spent";
    EXPECT_EQ(post("/game/hero/set_skin", {{"hero_id", "1"}, {"skin_id", "2"}}).status, 200);
    EXPECT_EQ(post("/game/hero/set_skin", {{"hero_id", "1"}, {"skin_id", "3"}}).status, 406);
    EXPECT_EQ(post("/game/hero/set_skin", {{"hero_id", "1"}, {"skin_id", "5"}}).status, 406);
    auto fav = post("/game/hero/set_favorite", {{"hero_id", "3"}, {"favorite", "True"}});
    EXPECT_TRUE(fav.at("hero").at("is_favorite").as_bool());
}

}  // namespace
}  // namespace hero_actions_test
}  // namespace sandbox_testing

namespace sandbox_testing {
namespace hero_actions_test {
namespace {

TEST_F(SandboxTest, TheSoulLinkFillsItsOriginsAndMembersWaitAfterARemoval) {
    auto opts = options();
    opts.account = "veteran";
    open(opts);
    signIn();
    auto autoFill = post("/game/soul_link/origin_auto");
    ASSERT_EQ(autoFill.status, 200);
    // The three highest heroes fill the three slots; the fourth widget stays locked and empty.
    EXPECT_EQ(sandbox::textAt(autoFill.at("player_soul_link"), "origin_list"), "2 3 4 0");
    EXPECT_EQ(intAt(autoFill.at("player_soul_link"), "link_level"), 181);
    EXPECT_EQ(post("/game/soul_link/origin_add", {{"hero_id", "2"}, {"idx", "0"}}).status, 406);

    auto linked = post("/game/soul_link/link_add", {{"hero_id", "16"}, {"idx", "0"}});
    ASSERT_EQ(linked.status, 200);
    EXPECT_TRUE(linked.at("hero").at("is_soul_link").as_bool());
    EXPECT_EQ(post("/game/hero/level_up", {{"hero_id", "16"}, {"amount", "1"}}).status, 406);
    EXPECT_EQ(post("/game/soul_link/link_add", {{"hero_id", "2"}, {"idx", "1"}}).status, 406) << "an origin";

    auto removed = post("/game/soul_link/link_remove", {{"idx", "0"}});
    ASSERT_EQ(removed.status, 200);
    EXPECT_GT(intAt(removed.at("player_soul_link_member"), "can_link_at"), 0);
    EXPECT_EQ(post("/game/soul_link/link_add", {{"hero_id", "16"}, {"idx", "0"}}).status, 406) << "still waiting";
    servers->moveClock(61);
    EXPECT_EQ(post("/game/soul_link/link_add", {{"hero_id", "16"}, {"idx", "0"}}).status, 200);

    auto bought = post("/game/soul_link/link_buy_count");
    ASSERT_EQ(bought.status, 200);
    EXPECT_EQ(intAt(bought.at("player_soul_link"), "add_member_count"), 1);
    EXPECT_EQ(stored().at("player_soul_link_member").as_array().size(), 3u);
}

}  // namespace
}  // namespace hero_actions_test
}  // namespace sandbox_testing
