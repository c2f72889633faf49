// The universal collection of the servers: another player's collection is answered as its owner allows (all of it
// refused, a hidden book or tab refused, no red dots), star-ups and claims act on the caller and pay their costs,
// and a refusal changes nothing.
#include "SandboxFixture.h"

namespace sandbox_testing {
namespace universal_collection_actions_test {
namespace {

using sandbox::intAt;
using sandbox::textAt;

// Adds a reading of the caller's points, taken from the stored account and not from a reply, so a
// test sees what was really paid.
class UniversalCollectionSandboxTest : public VeteranSandboxTest {
protected:
    int64_t points() { return intAt(stored().at("universal_collection_main").as_object(), "universe_points"); }
};

TEST_F(UniversalCollectionSandboxTest, AVisitorMeetsTheOwnersPrivacy) {
    // The two rivals stand past the collection's level, so that a visitor's profile lets the visit through.
    int64_t unlock = 0;
    // Finds the player level that opens the collection. It stays 0 if no row matches, and the
    // check for more than 1 below stops the test then, since a level of 0 or 1 would make the
    // rivals' comparison prove nothing.
    for (auto& r : servers->tables().get("contents").at("contents_model_set").as_object().at("model").as_array())
        if (textAt(r.as_object(), "contents_type") == "Collection") unlock = intAt(r.as_object(), "unlock_value");
    ASSERT_GT(unlock, 1);
    // Rival 50015 hides the whole collection, while 50016 hides only book 4 and tab 12 of book 1.
    // The rest of the test relies on that difference.
    for (const char* rival : {"50015", "50016"}) {
        auto profile = post("/game/player/player_info", {{"player_id", rival}});
        ASSERT_EQ(profile.status, 200);
        EXPECT_GE(intAt(profile.at("player_info"), "player_level"), unlock) << "rival " << rival;
    }
    auto hidden = post("/game/universal_collection/main", {{"target_player_id", "50015"}});
    EXPECT_EQ(hidden.status, 406);
    EXPECT_EQ(textAt(hidden.response(), "message"), "collection_hidden");

    auto partly = post("/game/universal_collection/main", {{"target_player_id", "50016"}});
    ASSERT_EQ(partly.status, 200);
    EXPECT_FALSE(partly.at("universal_collection_main").at("is_self").as_bool());
    // The key must be absent altogether, not present with a false value.
    EXPECT_EQ(partly.response().if_contains("has_universal_collection_box"), nullptr) << "no red dots for a visitor";
    EXPECT_EQ(intAt(partly.at("privacy_detail"), "privacy_mode"), 3);
    auto book = post("/game/universal_collection/module_detail", {{"module_id", "4"}, {"target_player_id", "50016"}});
    EXPECT_EQ(textAt(book.response(), "message"), "collection_hidden");
    auto ships = post("/game/universal_collection/module_detail", {{"module_id", "1"}, {"target_player_id", "50016"}});
    ASSERT_EQ(ships.status, 200);
    // The book opens for the visitor, but its list is filtered: items of tab 12 are dropped
    // without any refusal.
    for (auto& item : ships.at("module_detail").at("item_list").as_array())
        EXPECT_NE(intAt(item.as_object(), "tab_type_id"), 12) << "items of a hidden tab are left out";
    // Asking for a single item by its id must not get round the filter on the list. Book 1
    // answered just above, so this refusal concerns the item and not the book.
    auto item =
        post("/game/universal_collection/item_detail",
             {{"module_id", "1"}, {"reward_type", "Corvane"}, {"reward_id", "5"}, {"target_player_id", "50016"}});
    EXPECT_EQ(textAt(item.response(), "message"), "collection_hidden");
}

TEST_F(UniversalCollectionSandboxTest, AStarUpPaysItsPointsAndRefusalsChangeNothing) {
    int64_t held = points();
    // Each row is one kind of refusal: ship 3 is not owned, ship 1 is asked to go past the highest
    // star, and ship 2 is asked for star 2 although its next one is 3, as the accepted call
    // further down shows.
    struct Case {
        const char* id;
        const char* star;
        const char* refusal;
    } refused[] = {{"3", "1", "not_owned_item"}, {"1", "4", "max_star"}, {"2", "2", "invalid_target_star"}};
    for (auto& c : refused) {
        auto reply =
            post("/game/universal_collection/star_up",
                 {{"module_id", "1"}, {"reward_type", "Corvane"}, {"reward_id", c.id}, {"target_star", c.star}});
        EXPECT_EQ(reply.status, 406) << c.id;
        EXPECT_EQ(textAt(reply.response(), "message"), c.refusal) << c.id;
    }
    // One comparison after the loop covers all three refusals, since a charge by any of them would
    // leave the points short.
    EXPECT_EQ(points(), held);
    auto up = post("/game/universal_collection/star_up",
                   {{"module_id", "1"}, {"reward_type", "Corvane"}, {"reward_id", "2"}, {"target_star", "3"}});
    ASSERT_EQ(up.status, 200);
    EXPECT_EQ(intAt(up.at("star_up_result"), "new_star"), 3);
    // The third star costs 300. Measuring against the amount held before the refusals ties the
    // whole fall to this one star-up.
    EXPECT_EQ(points(), held - 300);
    auto bonus = post("/game/universal_collection/bonus_detail", {});
    EXPECT_EQ(bonus.at("universal_collection_bonus").at("item_list").as_array().size(), 1u)
        << "the new third star lends attack; the other three-star ship is of a kind that does not";
}

TEST_F(UniversalCollectionSandboxTest, RankRewardsGoInOrderAndBoxesOnlyWhenReached) {
    // Slot 3 is refused while slot 2 is unclaimed. The order of these calls matters: slot 2 is
    // then paid once, and asking for it again gives a different refusal.
    EXPECT_EQ(textAt(post("/game/universal_collection/achieve_reward", {{"slot_id", "3"}}).response(), "message"),
              "prev_rank_not_claimed");
    EXPECT_EQ(post("/game/universal_collection/achieve_reward", {{"slot_id", "2"}}).status, 200);
    EXPECT_EQ(textAt(post("/game/universal_collection/achieve_reward", {{"slot_id", "2"}}).response(), "message"),
              "already_claimed");
    // Slot 3 is still unclaimed at this point, yet the reply speaks of reach and not of order: a
    // rank not yet attained is refused as such first.
    EXPECT_EQ(textAt(post("/game/universal_collection/achieve_reward", {{"slot_id", "5"}}).response(), "message"),
              "not_reachable");
    EXPECT_EQ(post("/game/universal_collection/box_claim", {{"module_id", "1"}}).status, 200);
    // A box pays once. The second claim gets the message of a box that cannot be claimed, not the
    // "already_claimed" that rank rewards use.
    EXPECT_EQ(textAt(post("/game/universal_collection/box_claim", {{"module_id", "1"}}).response(), "message"),
              "box_not_claimable");
}

TEST_F(UniversalCollectionSandboxTest, AProfileCarriesItsOwnersCollectorLevel) {
    // The rival's collection is open to visitors; its profile must tell the same level as the collection does.
    auto collection = post("/game/universal_collection/main", {{"target_player_id", "50016"}});
    ASSERT_EQ(collection.status, 200);
    int64_t level = intAt(collection.at("universal_collection_main"), "collector_level");
    // A level of 2 or more keeps the comparison below from passing merely because both replies
    // fell back to 0 or 1.
    EXPECT_GE(level, 2) << "a level the badge shows as it is";
    auto profile = post("/game/player/player_info", {{"player_id", "50016"}});
    ASSERT_EQ(profile.status, 200);
    EXPECT_EQ(intAt(profile.at("player_info"), "collector_level"), level);
    EXPECT_EQ(intAt(profile.at("player_info"), "collector_exp"),
              intAt(collection.at("universal_collection_main"), "collector_exp"));
    // The caller's own profile is checked too, this time against the stored account, so a profile
    // that works only for rivals would fail here.
    auto own = post("/game/player/player_info",
                    {{"player_id", std::to_string(intAt(stored().at("player").as_object(), "id"))}});
    EXPECT_EQ(intAt(own.at("player_info"), "collector_level"),
              intAt(stored().at("universal_collection_main").as_object(), "collector_level"));
}

}  // namespace
}  // namespace universal_collection_actions_test
}  // namespace sandbox_testing
