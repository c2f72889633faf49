// The collection's requests against scripted replies: the fields they send, and what each reply stores, applies
// and announces; the pass claims apply their reward lines whether or not someone waits for them.
#include <gtest/gtest.h>

#include "app/RewardReceivers.h"
#include "features/player/data/PlayerDataSet.h"
#include "features/social/collections/data/CollectionDataSet.h"
#include "features/social/collections/logic/CollectionLogic.h"
#include "foundation/core/MM.h"
#include "support/GameServerFixture.h"

namespace collection_logic_test {

using namespace features;
using engine::Json;
using D = CollectionDataSet;
using foundation::MM;
using foundation::MMKey;
using foundation::ResultItem;

namespace {

// Kept small so that results can be worked out by hand: one relationship worth 0.1 a level, and
// one pass content whose levels 1 and 2 open at account levels 1 and 2.
const char* kTables = R"({"collection_model_set":{"collection_hero_model":[],"collection_equipment_data_model":[],
  "relationship_model":[{"id":1,"value_per_level":0.1,"target_id_list":"1 2","stat_type":"Atk"}],
  "relationship_level_model":[],
  "relationship_pass_model":[{"content_id":1,"level":1,"relationship_exp":1},{"content_id":1,"level":2,"relationship_exp":2}]}})";

// The messages in the order they arrived. The subscribers below are plain functions without
// captures, so the record has to live outside the fixture; SetUp empties it for each test.
std::vector<std::string> heard;
void relLevelUp() { heard.push_back("RelationshipLevelUp"); }
void relDot() { heard.push_back("RelationshipReddot"); }
void relExp() { heard.push_back("ChangeRelationshipExp"); }
void passUpdate() { heard.push_back("RelationshipPassUpdate"); }

// Runs the request logic against scripted replies with real data sets and reward receivers behind
// it, so a test can follow a reply through to the player's state.
class CollectionLogicTest : public testing_support::ScriptedServerTest {
protected:
    void SetUp() override {
        ScriptedServerTest::SetUp();
        D::reset();
        CollectionLogic::reset();
        RelationshipPassLogic::reset();
        PlayerDataSet::reset();
        // Cleared before installing, so that the receivers present are exactly the ones installed
        // on the next line. Without them a reply's reward lines would have nowhere to go and the
        // cash checks would fail.
        ResultItem::clearReceivers();
        app::installRewardReceivers();
        D::initModel(Json::parse(kTables));
        heard.clear();
        MM::sub(MMKey::RelationshipLevelUp, &relLevelUp);
        MM::sub(MMKey::RelationshipReddot, &relDot);
        MM::sub(MMKey::ChangeRelationshipExp, &relExp);
        MM::sub(MMKey::RelationshipPassUpdate, &passUpdate);
    }
    void TearDown() override {
        D::reset();
        CollectionLogic::reset();
        RelationshipPassLogic::reset();
        PlayerDataSet::reset();
        ResultItem::clearReceivers();
        ScriptedServerTest::TearDown();
    }
};

TEST_F(CollectionLogicTest, AClaimedRelationshipRebuildsTheBonusKeepsAnUntoldStateAndAnnouncesItsThreeMessages) {
    // The reply scripted below has no account state, so this level 4 must still be there
    // afterwards; a reply that leaves the state out must not wipe it.
    D::SetPlayerRelationshipExp(Json::parse(R"({"relationship_level":4})"));
    reply("collection/collect_relationship",
          R"({"player_relationship":{"relationship_id":1,"level":3,"available_level":5}})");
    bool called = false;
    CollectionLogic::collectRelationship(1, [&] { called = true; });
    settle();
    EXPECT_EQ(formOf("collection/collect_relationship"), "relationship_id=1&");
    EXPECT_TRUE(called);
    // The claimed level, not the available one, sets the bonus: 3 * 0.1 = 0.3, where level 5 would
    // give 0.5.
    EXPECT_NEAR(D::GetRelationStatBonus(foundation::StatType::Atk), 0.3f, 1e-6);
    EXPECT_EQ(D::GetRelationshipLevel(), 4);
    // The order is part of the check. The experience message is sent even though this reply
    // brought no new experience.
    EXPECT_EQ(heard, (std::vector<std::string>{"RelationshipLevelUp", "RelationshipReddot", "ChangeRelationshipExp"}));
}

TEST_F(CollectionLogicTest, PassClaimsSendTheirTrackAsTextAndApplyTheirRewardsWithoutACallback) {
    // Account level 2 opens both pass levels, so after level 1 is claimed there is still one left
    // to find.
    D::SetPlayerRelationshipExp(Json::parse(R"({"relationship_level":2})"));
    reply("abyss/relationship_pass_clear", R"({"player_relationship_pass":[{"content_id":1,"base_level":1}],
        "result":[{"type":"Acquire","target":"Cash","amount":30,"bean":{"cash1":30,"cash2":0}}]})");
    // No callback is passed, yet the reward lines must be applied all the same; applying them
    // cannot depend on someone waiting for the result.
    RelationshipPassLogic::Clear(1, 1, false, nullptr);
    settle();
    // The flag is sent as False or True with a capital letter, not as false or 0.
    EXPECT_EQ(formOf("abyss/relationship_pass_clear"), "content_id=1&level=1&is_gold=False&");
    EXPECT_EQ(PlayerDataSet::playerCash()->totalCash(), 30) << "the granted cash reaches the player's state";
    EXPECT_EQ(D::GetPlayerRelationshipPass(1)->base_level, 1);
    EXPECT_TRUE(D::HasRelationshipPassClear()) << "without the server's flag it is worked out here: level 2 is open";
    EXPECT_EQ(heard, (std::vector<std::string>{"RelationshipPassUpdate"}));

    // No pass record is sent this time, so the base track stays at level 1 and the local answer
    // would still be true. That makes the server's false a real test of which one holds.
    reply("abyss/relationship_pass_clear", R"({"has_relationship_pass_clear":false,
        "result":[{"type":"Acquire","target":"Cash","amount":5,"bean":{"cash1":35,"cash2":0}},
                  {"type":"Acquire","target":"Cash","amount":5,"bean":{"cash1":40,"cash2":0}}]})");
    std::vector<foundation::ResultItemRef> lines;
    RelationshipPassLogic::Clear(1, 2, true, [&](const auto& got) { lines = got; });
    settle();
    EXPECT_EQ(formOf("abyss/relationship_pass_clear"), "content_id=1&level=2&is_gold=True&");
    ASSERT_EQ(lines.size(), 1u) << "the callback gets the gained lines merged";
    // Two lines of 5 cash are merged into one of 10 for the callback.
    EXPECT_EQ(lines[0]->amount, 10);
    // The beans carry the player's cash after each line, 35 and then 40, so they replace the
    // state; adding them to the earlier 30 would give 105.
    EXPECT_EQ(PlayerDataSet::playerCash()->totalCash(), 40);
    EXPECT_FALSE(D::HasRelationshipPassClear()) << "the server's flag holds over the local reckoning";
}

TEST_F(CollectionLogicTest, ARefusedPassPageChangesNothingAndCallsNobody) {
    // An offer with no stages is still an offer, so the state is not null. A stored page without
    // one would clear it, which is how the last checks can tell that the refused reply was not
    // taken as a page.
    D::SetRelationshipPassPage(Json::parse(R"({"relationship_pass_purchase_state":{"stages":[]}})"));
    // Written straight into replies because the status matters here: 406 makes this a refusal, and
    // its body holds only a message.
    replies["abyss/relationship_pass_page"] = {406, R"({"message":"not_open"})"};
    expectErrors();
    bool called = false;
    RelationshipPassLogic::Page([&] { called = true; });
    settle();
    EXPECT_FALSE(called);
    EXPECT_NE(D::GetRelationshipPassPurchaseState(), nullptr);
    EXPECT_TRUE(heard.empty());
}

}  // namespace

}  // namespace collection_logic_test
