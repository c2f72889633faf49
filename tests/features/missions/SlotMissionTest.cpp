// A row of the mission page bound to an islands mission: the servers' view of the mission holds the step the player
// is on, so its target and reward are what the row shows, and a row still shows its mission when the season's table
// has not come in.
#include <gtest/gtest.h>

#include "MissionScreens.h"
#include "engine/layout/Layouts.h"
#include "engine/render/Sprite.h"
#include "engine/widgets/Kit.h"
#include "features/contents/islands/data/IslandsDataSet.h"
#include "features/home/HomeInstall.h"
#include "features/missions/MissionsInstall.h"
#include "features/missions/data/MissionDataSet.h"
#include "features/missions/screens/PageMission.h"
#include "features/missions/screens/SlotMission.h"
#include "features/rewards/RewardsInstall.h"
#include "foundation/core/Locale.h"
#include "foundation/core/MM.h"
#include "foundation/ui/ToastManager.h"
#include "foundation/ui/UIInstall.h"
#include "support/EngineFixture.h"
#include "support/GameServerFixture.h"
#include "support/Journey.h"

namespace slot_mission_test {

using namespace features;
using namespace foundation;
using engine::Json;

namespace {

class SlotMissionTest : public testing_support::EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        MM::reset();
        testing_support::installMissionScreens();
        host = testing_support::makeUiCanvas();
    }
    /// A row fresh from its layout, as the list makes it.
    SlotMission* newSlot() { return engine::Layouts::open<SlotMission>("missions/Slot-Mission", host.get()); }
    void TearDown() override {
        host.reset();
        IslandsDataSet::ApplyMissionModels(Json::parse("{}"));
        IslandsDataSet::ClearPlayerSessionData();
        engine::Sprites::setResolver(nullptr);
        MM::reset();
        EngineTest::TearDown();
    }
    std::shared_ptr<engine::GameObject> host;
};

}  // namespace

TEST_F(SlotMissionTest, AnIslandsRowShowsTheStepTheServersViewHolds) {
    // The table's second step of mission 7 asks for 5 and pays 100 mana; the servers' view of that step asks for 8
    // and pays 3 gems, as the season now stands.
    constexpr const char* kTable = R"({"mission":[
        {"mission_id":7,"idx":1,"objective":"IslandsBattleCount","objective_name":"Win {0} more","objective_value":2,
         "reward_type":"Mana","reward_id":0,"reward_value":50},
        {"mission_id":7,"idx":2,"objective":"IslandsBattleCount","objective_name":"Win {0} more","objective_value":5,
         "reward_type":"Mana","reward_id":0,"reward_value":100}]})";
    constexpr const char* kView = R"({"islands_mission_list":[
        {"mission_id":7,"idx":2,"current_idx":2,"current_count":3,"state":"Ready","objective":"IslandsBattleCount",
         "objective_name":"Win {0} more","objective_desc":"Battles on the islands","objective_value":8,
         "reward_type":"Cash","reward_id":0,"reward_value":3,"islands_pass_exp_value":40}]})";
    struct Case {
        const char* name;
        bool table;
        const char* title;
    } cases[] = {
        {"with the season's table", true, "Win 1 more"},
        {"before the season's table came in", false, "Win 0 more"},
    };
    for (auto& c : cases) {
        SCOPED_TRACE(c.name);
        IslandsDataSet::ApplyMissionModels(Json::parse(c.table ? kTable : "{}"));
        IslandsDataSet::ApplyMissionPage(Json::parse(kView));
        auto* slot = newSlot();
        ASSERT_NE(slot, nullptr);
        slot->OnActivate(*SlotMission::MakeParamIslands(7, 2));
        EXPECT_EQ(slot->_countText->text(), "(3/8)") << "the view's target";
        EXPECT_EQ(slot->_rewardSlot->target(), foundation::ResultItem::Target::Cash) << "the view's reward";
        EXPECT_EQ(slot->_descText->text(), "Battles on the islands");
        EXPECT_EQ(slot->_passScoreText->text(), "40");
        // Without the table the mission counts no steps, so none is left to name.
        EXPECT_EQ(slot->_titleText->text(), c.title);
        IslandsDataSet::ClearPlayerSessionData();
    }
}

namespace {

/// A row whose claims go to scripted replies.
class SlotMissionClaimTest : public testing_support::ScriptedServerTest {
protected:
    void SetUp() override {
        ScriptedServerTest::SetUp();
        testing_support::installMissionScreens();
        ui = testing_support::makeUiCanvas();
        Locale::localeDataSet("MISSION.CANNOT_ALL_RECEIVE||Nothing to claim");
        auto* toasts = engine::Layouts::open<ToastManager>("Common/ToastLayer", ui.get());
        ASSERT_NE(toasts, nullptr);
        toasts->OnCreate();
    }
    void TearDown() override {
        MissionDataSet::SetAbyssMissionPage(Json::parse(R"({"abyss_mission_list":[]})"));
        MissionDataSet::InitModel(Json::parse("{}"));
        Locale::clear();
        ui.reset();
        engine::Sprites::setResolver(nullptr);
        ScriptedServerTest::TearDown();
    }
    std::shared_ptr<engine::GameObject> ui;
};

}  // namespace

// An abyss row sends its claim as it stands and leaves the judging to the servers: a step in progress, a claimed
// step and a table step without a view are sent as a claimable one is.
TEST_F(SlotMissionClaimTest, AnAbyssRowSendsItsClaimForTheServersToJudge) {
    MissionDataSet::InitModel(Json::parse(R"({"mission_model_set":{"abyss_mission_model":[
        {"mission_id":3,"idx":1,"objective_value":2},{"mission_id":3,"idx":2,"objective_value":4},
        {"mission_id":4,"idx":1,"objective_value":1}]}})"));
    struct Case {
        const char* name;
        const char* state;  // the view's state; none for a step without a view
        int idx;
    } cases[] = {
        {"a claimable step", "CanClear", 2},
        {"a step in progress", "Ready", 2},
        {"a claimed step", "Clear", 2},
        {"a table step without a view", nullptr, 1},
    };
    for (auto& c : cases) {
        SCOPED_TRACE(c.name);
        sent.clear();
        forms.clear();
        std::string views =
            c.state ? std::string(R"({"mission_id":3,"idx":2,"current_idx":2,"state":")") + c.state + R"("})" : "";
        MissionDataSet::SetAbyssMissionPage(Json::parse(R"({"abyss_mission_list":[)" + views + "]}"));
        auto* slot = engine::Layouts::open<SlotMission>("missions/Slot-Mission", ui.get());
        ASSERT_NE(slot, nullptr);
        slot->OnActivate(*SlotMission::MakeParamAbyss(c.state ? 3 : 4, c.idx));
        slot->_getRewardBtn->onClick();
        settle();
        EXPECT_EQ(formOf("abyss/mission_clear"), c.state ? "mission_id=3&idx=2&" : "mission_id=4&idx=1&");
        EXPECT_EQ(testing_support::toastsShown().find("Nothing to claim"), std::string::npos)
            << testing_support::toastsShown();
        slot->gameObject().destroy();
    }
}

}  // namespace slot_mission_test
