// The collection's actions on the servers: a relationship level is claimed only once it is reached and pays its
// cash and account experience; the pass grants only reached levels of tracks the player has; book entries go one
// grade at a time. A refusal changes nothing.
#include "SandboxFixture.h"

namespace sandbox_testing {
namespace collection_actions_test {
namespace {

using sandbox::intAt;
using sandbox::textAt;

class CollectionSandboxTest : public VeteranSandboxTest {
protected:
    int64_t relationshipLevel(int64_t id) {
        auto account = stored();
        for (auto& r : account.at("player_relationship").as_array())
            if (intAt(r.as_object(), "relationship_id") == id) return intAt(r.as_object(), "level");
        return -1;
    }
    int64_t passLevel(int64_t content, const char* key) {
        auto account = stored();
        for (auto& p : account.at("player_relationship_pass").as_array())
            if (intAt(p.as_object(), "content_id") == content) return intAt(p.as_object(), key);
        return -1;
    }
    std::string refusal(const std::string& path, sandbox::Pairs fields) {
        auto reply = post(path, std::move(fields));
        return reply.status == 406 ? textAt(reply.response(), "message") : "status " + std::to_string(reply.status);
    }
};

TEST_F(CollectionSandboxTest, ARelationshipLevelIsClaimedOnlyOnceReachedAndRaisesTheAccountLevel) {
    // Relationship 10 has claimed all it reached; 1 stands at level 1 and reaches two levels a grade of its heroes'
    // lowest (3: level 6).
    EXPECT_EQ(refusal("/game/collection/collect_relationship", {{"relationship_id", "10"}}), "lack_level");
    EXPECT_EQ(refusal("/game/collection/collect_relationship", {{"relationship_id", "99"}}), "not_found_relationship");
    int64_t exp = intAt(stored().at("player_relationship_exp").as_object(), "relationship_exp");
    auto done = post("/game/collection/collect_relationship", {{"relationship_id", "1"}});
    ASSERT_EQ(done.status, 200);
    EXPECT_EQ(intAt(done.at("player_relationship"), "level"), 2);
    EXPECT_EQ(intAt(done.at("player_relationship_exp"), "relationship_exp"), exp + 30 + 10) << "three heroes, level 2";
    EXPECT_EQ(relationshipLevel(1), 2);
    for (int64_t level : {3, 4, 5, 6}) {
        auto again = post("/game/collection/collect_relationship", {{"relationship_id", "1"}});
        ASSERT_EQ(again.status, 200) << level;
        EXPECT_EQ(intAt(again.at("player_relationship"), "level"), level);
    }
    EXPECT_EQ(refusal("/game/collection/collect_relationship", {{"relationship_id", "1"}}), "lack_level");
    EXPECT_EQ(relationshipLevel(1), 6);
}

TEST_F(CollectionSandboxTest, ThePassGrantsReachedLevelsOfOwnedTracksOnly) {
    EXPECT_EQ(
        refusal("/game/abyss/relationship_pass_clear", {{"content_id", "1"}, {"level", "7"}, {"is_gold", "True"}}),
        "pass_not_gold");
    EXPECT_EQ(
        refusal("/game/abyss/relationship_pass_clear", {{"content_id", "3"}, {"level", "1"}, {"is_gold", "False"}}),
        "lack_relationship_level");
    EXPECT_EQ(
        refusal("/game/abyss/relationship_pass_clear", {{"content_id", "1"}, {"level", "6"}, {"is_gold", "False"}}),
        "already_receive");
    auto done =
        post("/game/abyss/relationship_pass_clear", {{"content_id", "1"}, {"level", "8"}, {"is_gold", "False"}});
    ASSERT_EQ(done.status, 200);
    EXPECT_EQ(passLevel(1, "base_level"), 8) << "level 7 comes with 8";
    ASSERT_EQ(post("/game/abyss/relationship_pass_all_clear", {{"content_id", "1"}}).status, 200);
    EXPECT_EQ(passLevel(1, "base_level"), 10);
    EXPECT_EQ(refusal("/game/abyss/relationship_pass_all_clear", {{"content_id", "1"}}), "no_reward");
    auto page = post("/game/abyss/relationship_pass_page");
    ASSERT_EQ(page.status, 200);
    EXPECT_TRUE(page.response().at("relationship_pass_purchase_state").as_object().contains("stages"));
}

TEST_F(CollectionSandboxTest, BookEntriesGoOneGradeAtATimeUpToTheHerosGrade) {
    // Hero 5 is at grade 3 with its book claimed to grade 1.
    EXPECT_EQ(refusal("/game/collection/collection_hero", {{"hero_id", "5"}, {"select_grade", "3"}}), "invalid_grade");
    auto done = post("/game/collection/collection_hero", {{"hero_id", "5"}, {"select_grade", "2"}});
    ASSERT_EQ(done.status, 200);
    EXPECT_EQ(intAt(done.at("hero"), "collection_grade"), 2);
    ASSERT_EQ(post("/game/collection/collection_hero", {{"hero_id", "5"}, {"select_grade", "3"}}).status, 200);
    EXPECT_EQ(refusal("/game/collection/collection_hero", {{"hero_id", "5"}, {"select_grade", "4"}}), "lack_grade");
    // An equipment collection levels only at its threshold: 1031 holds 4 pieces at level 1 (two a level).
    auto level = post("/game/collection/collection_equipment", {{"collection_id", "1031"}});
    ASSERT_EQ(level.status, 200);
    EXPECT_EQ(intAt(level.at("equipment_collection"), "level"), 2);
    EXPECT_EQ(refusal("/game/collection/collection_equipment", {{"collection_id", "1031"}}), "lack_level");
}

}  // namespace
}  // namespace collection_actions_test
}  // namespace sandbox_testing
