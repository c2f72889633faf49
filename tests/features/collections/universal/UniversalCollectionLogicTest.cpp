// The universal collection's requests against scripted replies: the fields each action sends, the order in which a
// page load and a star-up finish (publish, bonus, callback), the visitor check, and refusals that change nothing.
#include <gtest/gtest.h>

#include "features/social/collections/universal/data/UniversalCollectionDataSet.h"
#include "features/social/collections/universal/logic/UniversalCollectionLogic.h"
#include "foundation/core/MM.h"
#include "foundation/session/LoadingManager.h"
#include "support/GameServerFixture.h"

namespace universal_collection_logic_test {

using namespace features;
using engine::Json;
using D = UniversalCollectionDataSet;
using L = UniversalCollectionLogic;
using T = foundation::ResultItem::Target;

namespace {

// Listens for the update event while scripted replies are played, and keeps what happened in
// order. Publishes and the tests' "done" marks go into one list, so their sequence can be compared
// directly.
class UniversalCollectionLogicTest : public testing_support::ScriptedServerTest {
protected:
    // The base fixture is set up first. Data and logic are then reset before the subscription
    // starts, so the recorded events belong to the test itself.
    void SetUp() override {
        ScriptedServerTest::SetUp();
        D::reset();
        L::reset();
        foundation::MM::sub(foundation::MMKey::UniversalCollectionUpdate, this,
                            &UniversalCollectionLogicTest::onUpdate);
    }
    void TearDown() override {
        // The key, object and method match those of the subscription. It must end while the
        // fixture still exists, or a later publish would call into a destroyed object.
        foundation::MM::unsub(foundation::MMKey::UniversalCollectionUpdate, this,
                              &UniversalCollectionLogicTest::onUpdate);
        D::reset();
        L::reset();
        ScriptedServerTest::TearDown();
    }
    void onUpdate() {
        events.push_back("publish");
        // The overlay is sampled at the moment of the publish, because once the requests have
        // settled it is down and its earlier state can no longer be seen.
        overlayAtPublish.push_back(foundation::LoadingManager::GetNowLoading(foundation::LoadingType::Server));
    }
    std::vector<bool> overlayAtPublish;
    // Counts over the whole test, not since the last step, so a test with several actions has to
    // compare running totals.
    int countOf(const std::string& action) { return static_cast<int>(std::count(sent.begin(), sent.end(), action)); }
    std::vector<std::string> events;
};

TEST_F(UniversalCollectionLogicTest, TheOwnPageLoadPublishesTwiceAndCallsBackAfterTheBonus) {
    reply("universal_collection/main", R"({"universal_collection_main":{"is_self":true,"collector_level":2}})");
    reply("universal_collection/bonus_detail", R"({"universal_collection_bonus":{"item_list":[{"atk_value":0.05}]}})");
    // Target 0 asks for the player's own page, and the form sends it as 0. The reply's is_self
    // then leads on to the bonus request.
    L::Main(0, [this] { events.push_back("done"); });
    settle();
    EXPECT_EQ(formOf("universal_collection/main"), "target_player_id=0&");
    // One publish belongs to the page and one to the bonus. The callback comes last, so a caller
    // can read the bonus in it.
    EXPECT_EQ(events, (std::vector<std::string>{"publish", "publish", "done"}));
    EXPECT_EQ(overlayAtPublish, (std::vector<bool>{true, true})) << "the page stays covered until the bonus is in";
    EXPECT_FALSE(foundation::LoadingManager::GetNowLoading(foundation::LoadingType::Server));
    // This is an exact comparison, so the expected value repeats the float steps. (1.0f + 0.05f) -
    // 1.0f is not quite 0.05f, and the plain literal would fail.
    EXPECT_EQ(D::GetHoldAtkBonus(), (1.0f + 0.05f) - 1.0f) << "the product in floats";
}

// The sign-in's bonus refresh shows no overlay of its own, so its reply must not end the one another request shows:
// ending it would uncover that request's screen to taps before its reply is in.
TEST_F(UniversalCollectionLogicTest, TheSignInBonusRefreshLeavesAnotherRequestsOverlay) {
    using foundation::LoadingManager;
    using foundation::LoadingType;
    reply("universal_collection/bonus_detail", R"({"universal_collection_bonus":{"item_list":[{"atk_value":0.1}]}})");
    // Raised by hand to stand for a request still under way elsewhere.
    LoadingManager::startLoading(LoadingType::Server);
    L::RefreshBonusDetail(nullptr);
    settle();
    EXPECT_EQ(events, (std::vector<std::string>{"publish"}));
    EXPECT_TRUE(LoadingManager::GetNowLoading(LoadingType::Server)) << "the other request still covers its screen";
    // The overlay state is global, so the test takes down what it raised and leaves nothing for
    // the next one.
    LoadingManager::endLoading(LoadingType::Server);
}

TEST_F(UniversalCollectionLogicTest, AnotherPlayersPageNeitherPublishesNorFetchesTheBonus) {
    reply("universal_collection/main", R"({"universal_collection_main":{"is_self":false,"privacy_mode":1}})");
    bool done = false;
    // The callback still arrives for another player's page, so a screen waiting for it can open.
    // The bonus is skipped because it belongs to the viewer, not to the player being visited.
    L::Main(50003, [&] { done = true; });
    settle();
    EXPECT_TRUE(done);
    EXPECT_TRUE(events.empty());
    EXPECT_EQ(countOf("universal_collection/bonus_detail"), 0);
    EXPECT_FALSE(D::IsViewingSelf());
}

TEST_F(UniversalCollectionLogicTest, AStarUpWaitsForTheBonusOnlyFromTheThirdStar) {
    reply("universal_collection/star_up", R"({"star_up_result":{"new_star":2,"gained_exp":60},
        "result":[{"type":"Consume","target":"UniversePoints","amount":100}]})");
    reply("universal_collection/bonus_detail", R"({"universal_collection_bonus":{"item_list":[]}})");
    // A counter and not a flag, so a callback that ran twice for one star-up would be noticed.
    int done = 0;
    L::StarUp(1, T::Corvane, 2, 2, [&] { ++done; });
    settle();
    EXPECT_EQ(formOf("universal_collection/star_up"), "module_id=1&reward_type=Corvane&reward_id=2&target_star=2&");
    EXPECT_EQ(done, 1);
    EXPECT_EQ(countOf("universal_collection/bonus_detail"), 0);
    // Drops the samples of the first star-up; the two that follow are the second one's own publish
    // and that of its bonus.
    overlayAtPublish.clear();
    // The scripted reply is the same as before and still says new_star 2. What brings in the bonus
    // request is the target star 3 passed by the caller.
    L::StarUp(1, T::Hero, 2, 3, [&] { ++done; });
    settle();
    EXPECT_EQ(countOf("universal_collection/bonus_detail"), 1);
    EXPECT_EQ(done, 2);
    EXPECT_EQ(overlayAtPublish, (std::vector<bool>{true, true})) << "covered until the bonus is in";
    EXPECT_FALSE(foundation::LoadingManager::GetNowLoading(foundation::LoadingType::Server));
}

TEST_F(UniversalCollectionLogicTest, PrivacyListsTravelOnlyWithTheThirdMode) {
    reply("universal_collection/privacy_set", R"({"privacy_detail":{"privacy_mode":3,"hidden_collection_id":"4"}})");
    // With mode 3 both list fields are sent even when empty, which states that nothing is hidden.
    // Leaving them out would not say so.
    L::PrivacySet(3, "", "", nullptr);
    settle();
    EXPECT_EQ(formOf("universal_collection/privacy_set"), "privacy_mode=3&hidden_collection_id=&hidden_tab_type_ids=&");
    ASSERT_TRUE(D::GetPrivacyDetail());
    EXPECT_EQ(D::GetPrivacyDetail()->hidden_collection_id, (std::vector<int>{4}));
    // Lists are passed on purpose although mode 2 has no use for them; the form must contain the
    // mode alone.
    L::PrivacySet(2, "4", "12", nullptr);
    settle();
    EXPECT_EQ(formOf("universal_collection/privacy_set"), "privacy_mode=2&");
}

TEST_F(UniversalCollectionLogicTest, TheVisitorCheckAnswersBlockedForAHiddenCollection) {
    // Access is refused in two ways: a normal reply whose mode is 2, or status 406 with the
    // message collection_hidden. Mode 3 hides single parts and leaves the page open.
    struct Case {
        int status;
        const char* body;
        bool blocked;
    } cases[] = {
        {200, R"({"universal_collection_main":{"is_self":false,"privacy_mode":2}})", true},
        {200, R"({"universal_collection_main":{"is_self":false,"privacy_mode":3}})", false},
        {406, R"({"message":"collection_hidden"})", true},
    };
    expectErrors();
    for (auto& c : cases) {
        SCOPED_TRACE(c.body);
        reply("universal_collection/main", c.body, c.status);
        // Declared inside the loop so that each case starts unanswered. The optional keeps "no
        // answer" apart from "not blocked", which a plain bool would mix up.
        std::optional<bool> answer;
        L::CheckVisitorAccess(50001, [&](bool blocked) { answer = blocked; });
        settle();
        ASSERT_TRUE(answer.has_value());
        EXPECT_EQ(*answer, c.blocked);
    }
    EXPECT_TRUE(events.empty()) << "the check publishes nothing";
}

TEST_F(UniversalCollectionLogicTest, ARefusedBoxClaimLeavesTheBoxAndNeverCallsBack) {
    // Filling the data set directly publishes nothing, so the empty event list at the end speaks
    // for the refused claim alone.
    D::ApplyMain(Json::parse(R"({"universal_collection_main":{"is_self":true},
        "universal_collection_module_list":[{"module_id":1,"box_can_claim":true}]})"));
    reply("universal_collection/box_claim", R"({"message":"internal"})", 500);
    expectErrors();
    bool called = false;
    L::BoxClaim(1, [&] { called = true; });
    settle();
    // A failed claim skips the callback, so a caller must not count on it for clean-up. The box
    // stays claimable, and the player can try again.
    EXPECT_FALSE(called);
    EXPECT_TRUE(D::CanClaimModuleBox(1));
    EXPECT_TRUE(events.empty());
}

}  // namespace

}  // namespace universal_collection_logic_test
