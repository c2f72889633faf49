// The guide arrow sits on the anchor of the top-most shown screen that has one for the current step: a popup over
// a page, the earlier shown of two on one layer, 50 units up for the bottom tabs' indicator and 25 for the others.
#include <gtest/gtest.h>

#include "engine/layout/RectTransform.h"
#include "engine/scene/GameObject.h"
#include "features/missions/data/MissionDataSet.h"
#include "features/missions/screens/UIGuideManager.h"
#include "foundation/ui/UITutorialData.h"
#include "support/EngineFixture.h"

namespace uiguide_manager_test {

using namespace features;
using engine::Json;

namespace {

class UIGuideManagerTest : public testing_support::EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        MissionDataSet::InitModel(Json::parse(R"({"mission_model_set":{"guide_model":[
          {"id":1,"objective":"GachaCount","objective_value":1,"indicator_id":3},
          {"id":2,"objective":"GachaCount","objective_value":5,"indicator_id":5},
          {"id":3,"objective":"GuideCount","objective_value":9,"indicator_id":0}]}})"));
        UIGuideManager::Reset();
        arrow = engine::GameObject::create("Arrow");
        arrow->addComponent<engine::RectTransform>();
        UIGuideManager::Init(arrow.get());
    }
    void TearDown() override {
        UIGuideManager::Reset();
        screens.clear();
        arrow.reset();
        MissionDataSet::InitModel(Json::parse("{}"));
        EngineTest::TearDown();
    }
    /// A screen of that type with anchors for the given indicators.
    void screen(UI::Type type, std::initializer_list<int> indicators) {
        auto root = engine::GameObject::create(std::string(engine::enumName(type)));
        root->addComponent<engine::RectTransform>();
        for (int id : indicators) {
            auto anchor = engine::GameObject::create("anchor" + std::to_string(id), root.get());
            anchor->addComponent<engine::RectTransform>();
            anchor->addComponent<UIGuideIndicatorAnchor>().guide = id;
        }
        auto& data = root->addComponent<UIGuideIndicatorData>();
        data.OnCreate(type);
        UIGuideManager::AddIndicatorData(data);
        screens.push_back(root);
    }
    static void guide(int id) {
        MissionDataSet::SetPlayerMissionManager(Json::parse(fmt::format(R"({{"guide_id":{}}})", id)));
    }
    std::shared_ptr<engine::GameObject> arrow;
    std::vector<std::shared_ptr<engine::GameObject>> screens;
};

TEST_F(UIGuideManagerTest, TheArrowFollowsTheTopMostScreenThatHasTheStepsAnchor) {
    guide(1);
    screen(UI::Type::Mission, {3});     // a page
    screen(UI::Type::Gacha, {3});       // a page too, shown later
    screen(UI::Type::RewardList, {3});  // a popup
    UIGuideManager::ShowUI(UI::Type::Mission);
    UIGuideManager::ShowUI(UI::Type::Gacha);
    EXPECT_EQ(UIGuideManager::shownOn(), UI::Type::Mission) << "equal layers keep the first shown";
    UIGuideManager::ShowUI(UI::Type::RewardList);
    EXPECT_EQ(UIGuideManager::shownOn(), UI::Type::RewardList);
    EXPECT_TRUE(arrow->activeSelf());
    EXPECT_EQ(arrow->getComponent<engine::RectTransform>()->anchoredPosition().y, 25.f);
    UIGuideManager::HideUI(UI::Type::RewardList);
    EXPECT_EQ(UIGuideManager::shownOn(), UI::Type::Mission);
}

TEST_F(UIGuideManagerTest, AClaimableStepHidesTheArrowButTheFirstStepKeepsItAndIndicatorZeroNeverShows) {
    screen(UI::Type::Mission, {3, 5});
    guide(2);
    UIGuideManager::ShowUI(UI::Type::Mission);
    EXPECT_EQ(arrow->getComponent<engine::RectTransform>()->anchoredPosition().y, 50.f);
    MissionDataSet::SetPlayerMissionCount(Json::parse(R"([{"objective":"GachaCount","total_count":5}])"));
    UIGuideManager::CheckGuideProcessing();
    EXPECT_FALSE(arrow->activeSelf());
    UIGuideManager::ShowUI(UI::Type::Mission);
    EXPECT_FALSE(arrow->activeSelf()) << "a claimable step past the first keeps it hidden";
    guide(1);
    UIGuideManager::ShowUI(UI::Type::Mission);
    EXPECT_TRUE(arrow->activeSelf()) << "the first step shows it while it waits for its claim";
    guide(3);  // the box moves the arrow on after a claim
    UIGuideManager::UpdateGuide();
    EXPECT_FALSE(arrow->activeSelf());
}

}  // namespace

}  // namespace uiguide_manager_test
