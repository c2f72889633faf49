// The missions' store: counts arrive as partial updates, the guide and achievement rules, the claimable flags that
// replies raise and the toasts they queue once per claimable period, and the fixed kinds of the objectives.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <regex>
#include <sstream>

#include "app/StartupTables.h"
#include "features/contents/islands/data/IslandsDataSet.h"
#include "features/missions/data/MissionDataSet.h"
#include "features/missions/screens/PageMission.h"
#include "features/startup/logic/StartFlowLogin.h"
#include "foundation/core/MM.h"
#include "support/EngineFixture.h"

namespace mission_data_set_test {

using namespace features;
using engine::Json;
using O = MissionObjective;

namespace {

constexpr const char* kTable = R"({"mission_model_set":{
  "model":[{"mission_id":1,"mission_type":"Daily","objective":"GachaCount","objective_value":1,"reward_type":"Cash","reward_value":50},
           {"mission_id":2,"mission_type":"Daily","objective":"StageClearCount","objective_value":5},
           {"mission_id":11,"mission_type":"Weekly","objective":"DailyClear","objective_value":5},
           {"mission_id":21,"mission_type":"Repeat","objective":"TarrantLevelUpCount","objective_value":5}],
  "guide_model":[{"id":1,"objective":"GachaCount","objective_value":1,"indicator_id":1,"reward_type":"Cash","reward_value":"100"},
                 {"id":2,"objective":"GuideCount","objective_value":0,"indicator_id":5},
                 {"id":3,"objective":"GachaCount","objective_value":11},
                 {"id":4,"objective":"StageClearCount","objective_value":1},
                 {"id":5,"objective":"EquipmentEquipCount","objective_value":1}],
  "achievement_model":[{"mission_id":101,"idx":1,"objective":"GachaCount","objective_value":1,"tag_id":7},
                       {"mission_id":101,"idx":2,"objective":"GachaCount","objective_value":10},
                       {"mission_id":102,"idx":1,"objective":"Familiar1Evolve","objective_value":3}]}})";

class MissionDataSetTest : public testing_support::EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        foundation::MM::reset();
        MissionDataSet::InitModel(Json::parse(kTable));
        MissionDataSet::toastHost().missions = [this](const auto& d, const auto& w, const auto& r) {
            for (auto& s : d) toasted.push_back(s->mission_id);
            for (auto& s : w) toasted.push_back(s->mission_id);
            for (auto& s : r) toasted.push_back(s->mission_id);
        };
        MissionDataSet::toastHost().achievements = [this](const auto& a) {
            for (auto& s : a) toasted.push_back(s->mission_id);
        };
    }
    void TearDown() override {
        MissionDataSet::toastHost() = {};
        MissionDataSet::InitModel(Json::parse("{}"));
        foundation::MM::reset();
        EngineTest::TearDown();
    }
    static void reply(const std::string& missionList) {
        MissionDataSet::SetCanClearViewList(Json::parse(R"({"player_mission_list":)" + missionList + "}"), true);
    }
    std::vector<int> toasted;
};

TEST_F(MissionDataSetTest, ACountUpdateKeepsWhatItLeavesOutOrSendsAsNull) {
    MissionDataSet::SetPlayerMissionCount(
        Json::parse(R"([{"objective":"GachaCount","daily_count":2,"weekly_count":5,"total_count":40}])"));
    struct Case {
        const char* update;
        int64_t daily, weekly, total;
    } cases[] = {
        {R"({"objective":"GachaCount","total_count":41})", 2, 5, 41},
        {R"({"objective":"GachaCount","daily_count":null,"weekly_count":6,"total_count":42})", 2, 6, 42},
        {R"({"objective":"NONE","daily_count":99})", 2, 6, 42},
        {R"({"daily_count":99})", 2, 6, 42},
    };
    for (auto& c : cases) {
        MissionDataSet::SetPlayerMissionCount(Json::parse(c.update));
        auto count = MissionDataSet::GetMissionCount(O::GachaCount);
        ASSERT_TRUE(count) << c.update;
        EXPECT_EQ(count->daily_count, c.daily) << c.update;
        EXPECT_EQ(count->weekly_count, c.weekly) << c.update;
        EXPECT_EQ(count->total_count, c.total) << c.update;
    }
    EXPECT_FALSE(MissionDataSet::GetMissionCount(O::NONE));
}

TEST_F(MissionDataSetTest, TheGuideStepIsClaimableByItsTotalCountAndTheFirstRecruitmentStepGates) {
    struct Case {
        int guideId;
        const char* counts;
        bool canClear;
    } cases[] = {
        {2, "[]", true},                                                               // value 0, no count
        {1, "[]", false},                                                              // value 1, no count
        {1, R"([{"objective":"GachaCount","daily_count":0,"total_count":1}])", true},  // total, not daily
        {3, R"([{"objective":"GachaCount","daily_count":20,"total_count":10}])", false},
        {9, "[]", false},  // past the chain
    };
    for (auto& c : cases) {
        MissionDataSet::InitModel(Json::parse(kTable));
        MissionDataSet::SetPlayerMissionManager(Json::parse(R"({"guide_id":)" + std::to_string(c.guideId) + "}"));
        MissionDataSet::SetPlayerMissionCount(Json::parse(c.counts));
        EXPECT_EQ(MissionDataSet::playerMissionManager()->CanClearGuide(), c.canClear) << c.guideId << c.counts;
    }
    EXPECT_TRUE(MissionDataSet::playerMissionManager()->isCompleteGuide());
    EXPECT_EQ(MissionDataSet::GetGuideModelIdx(O::GachaCount), 1);  // the first of two recruitment steps
    EXPECT_EQ(MissionDataSet::GetGuideModelIdx(O::EquipmentEquipCount), 5);
    EXPECT_EQ(MissionDataSet::GetGuideModelIdx(O::StageClearCount), 0);  // no gate: any guide id is past it
}

TEST_F(MissionDataSetTest, AChainPastItsLastStepIsFinishedAndListsItsLastStep) {
    MissionDataSet::SetPlayerAchievement(Json::parse(R"([{"mission_id":101,"current_idx":3,"state":"Ready"}])"));
    auto state = MissionDataSet::GetPlayerAchievement(101);
    EXPECT_TRUE(state->isMaxIdx());
    EXPECT_EQ(state->getResultState(), MissionState::Clear);
    auto list = MissionDataSet::GetPlayerAchievementModelList();
    ASSERT_EQ(list.size(), 2u);
    EXPECT_EQ(list[0]->idx, 2);  // 101's last step
    EXPECT_EQ(list[1]->idx, 1);  // 102 without a state starts at its first
    EXPECT_EQ(MissionDataSet::GetAchievementModelByTag(7)->mission_id, 101);
    EXPECT_EQ(MissionDataSet::GetAchievementName(*MissionDataSet::GetAchievementModel(102, 1)),
              "MISSION.ACHIEVEMENT_TITLE_102_3");
    // A parse that names no state is in progress, never claimable.
    MissionDataSet::SetPlayerMissionLimit(Json::parse(R"({"mission_id":1,"mission_type":"Daily"})"));
    EXPECT_EQ(MissionDataSet::GetLimit(1)->state, MissionState::Ready);
}

TEST_F(MissionDataSetTest, AMissionToastsOncePerClaimablePeriodAndItsFlagStaysUp) {
    const char* claimable = R"({"can_clear_limit_list":[{"mission_id":1,"mission_type":"Daily","state":"CanClear"}]})";
    reply(claimable);
    reply(claimable);
    EXPECT_EQ(toasted, std::vector<int>{1});
    EXPECT_TRUE(MissionDataSet::CanClearDaily);
    EXPECT_TRUE(MissionDataSet::CanClearTotal);
    // Claimed on another path: the reply reports Ready, and only a recomputation lowers the flag.
    reply(R"({"can_clear_limit_list":[{"mission_id":1,"mission_type":"Daily","state":"Ready"}]})");
    EXPECT_TRUE(MissionDataSet::CanClearDaily);
    MissionDataSet::CheckExistCanClear();
    EXPECT_FALSE(MissionDataSet::CanClearDaily);
    // After its single claim it toasts again when it is next claimable.
    MissionDataSet::RemoveAlreadyToastLimit(1);
    reply(claimable);
    EXPECT_EQ(toasted, (std::vector<int>{1, 1}));
}

TEST_F(MissionDataSetTest, WhatIsClaimableAtLoginShowsItsDotButNeverToasts) {
    MissionDataSet::SetPlayerMissionLimit(Json::parse(R"([{"mission_id":1,"mission_type":"Daily","state":"CanClear"},
                        {"mission_id":11,"mission_type":"Weekly","state":"Ready"}])"));
    MissionDataSet::SetPlayerAchievement(Json::parse(R"([{"mission_id":101,"current_idx":1,"state":"CanClear"}])"));
    MissionDataSet::CheckExistCanClear();
    MissionDataSet::CheckAlreadyToast();
    EXPECT_TRUE(MissionDataSet::CanClearDaily);
    EXPECT_FALSE(MissionDataSet::CanClearWeekly);
    EXPECT_TRUE(MissionDataSet::CanClearAchievement);
    reply(R"({"can_clear_limit_list":[{"mission_id":1,"mission_type":"Daily","state":"CanClear"}],
              "can_clear_achievement_list":[{"mission_id":101,"current_idx":1,"state":"CanClear"}],
              "can_clear_repeat_list":[{"mission_id":21,"clear_count":0,"state":"Ready"}]})");
    EXPECT_TRUE(toasted.empty());
    EXPECT_FALSE(MissionDataSet::CanClearRepeat);
    EXPECT_EQ(MissionDataSet::GetRepeat(21)->state, MissionState::Ready);
}

TEST_F(MissionDataSetTest, ToastsHeldBackByAResultScreenPlayWhenItCloses) {
    MissionDataSet::SetCanClearViewList(
        Json::parse(R"({"player_mission_list":{"can_clear_repeat_list":[{"mission_id":21,"state":"CanClear"}]}})"),
        false);
    EXPECT_TRUE(toasted.empty());
    MissionDataSet::PlayMissionToast();
    EXPECT_EQ(toasted, std::vector<int>{21});
    MissionDataSet::PlayMissionToast();
    EXPECT_EQ(toasted, std::vector<int>{21});
}

TEST_F(MissionDataSetTest, CountsThatMakeTheGuideClaimableAskOnceForTheNotice) {
    MissionDataSet::SetPlayerMissionManager(Json::parse(R"({"guide_id":1})"));
    std::vector<bool> asked;
    MissionDataSet::processGuide = [&](bool before) {
        asked.push_back(!before && MissionDataSet::playerMissionManager()->CanClearGuide());
    };
    reply(R"({"update_count_list":[{"objective":"GachaCount","daily_count":1,"weekly_count":1,"total_count":1}]})");
    reply(R"({"update_count_list":[{"objective":"GachaCount","total_count":2}]})");
    MissionDataSet::processGuide = nullptr;
    EXPECT_EQ(asked, (std::vector<bool>{true, false}));
}

// A table load empties the player's counts and states until the next player data; the abyss views, their counts
// and the red dots stay until the abyss's own reply or the next recount. Signing out takes those too, as they are
// the account's.
TEST_F(MissionDataSetTest, ReloadingTheTableEmptiesThePlayersStateAndSigningOutTheAbyssViews) {
    MissionDataSet::SetPlayerMissionCount(Json::parse(R"([{"objective":"GachaCount","total_count":4}])"));
    MissionDataSet::SetPlayerMissionManager(Json::parse(R"({"guide_id":2})"));
    reply(R"({"can_clear_limit_list":[{"mission_id":1,"mission_type":"Daily","state":"CanClear"}]})");
    MissionDataSet::SetAbyssMissionPage(Json::parse(
        R"({"abyss_mission_list":[{"mission_id":1,"idx":1,"is_achievement":0,"objective_value":3,"state":"CanClear"}],
            "player_abyss_mission_count":[{"objective":"AbyssSweep","count":7}]})"));
    ASSERT_TRUE(MissionDataSet::CanClearAbyssNormal);
    MissionDataSet::InitModel(Json::parse(kTable));
    EXPECT_EQ(MissionDataSet::getMissionTotalCount(O::GachaCount), 0);
    EXPECT_FALSE(MissionDataSet::playerMissionManager());
    EXPECT_FALSE(MissionDataSet::GetLimit(1));
    EXPECT_EQ(MissionDataSet::GetAbyssMissionViewList(false).size(), 1u);
    EXPECT_EQ(MissionDataSet::GetPlayerAbyssMissionCount(AbyssMissionObjective::AbyssSweep), 7);
    EXPECT_TRUE(MissionDataSet::CanClearAbyssNormal);
    EXPECT_TRUE(MissionDataSet::CanClearDaily) << "only a recount lowers a flag";

    MissionDataSet::ClearPlayerSessionData();
    EXPECT_TRUE(MissionDataSet::GetAbyssMissionViewList(false).empty());
    EXPECT_EQ(MissionDataSet::GetPlayerAbyssMissionCount(AbyssMissionObjective::AbyssSweep), 0);
    EXPECT_FALSE(MissionDataSet::CanClearAbyssNormal);
    EXPECT_FALSE(MissionDataSet::CanClearDaily);
}

// The islands page lists the player's missions claimable first and finished last, by mission and step within each.
TEST_F(MissionDataSetTest, TheIslandsPageListsClaimableMissionsFirst) {
    IslandsDataSet::ApplyMissionPage(Json::parse(R"({"islands_mission_list":[
        {"mission_id":1,"idx":1,"state":"Clear"},{"mission_id":3,"idx":2,"state":"Ready"},
        {"mission_id":5,"idx":1,"state":"CanClear"},{"mission_id":2,"idx":4,"state":"CanClear"},
        {"mission_id":9,"idx":1,"state":"CanClear","is_achievement":1}]})"));
    std::vector<int> ids;
    for (auto& entry : PageMission::BuildIslandsEntries(false)) ids.push_back(entry->getOr("mission_id", 0));
    EXPECT_EQ(ids, (std::vector<int>{2, 5, 3, 1}));
    IslandsDataSet::ClearPlayerSessionData();
}

// A sign-in whose event missions the servers have reset loads no claimable dot for them: the states the data still
// lists are dropped before the red dots are worked out, whichever of the two events it is.
TEST_F(MissionDataSetTest, ASignInWhoseEventMissionsWereResetShowsNoDotForThem) {
    app::installPlayerMainRows();
    auto signIn = Json::parse(R"({"mission_event_seasonal_list":[{"mission_id":5,"state":"CanClear"}],
        "mission_event_dungeon_list":[{"mission_id":6,"state":"CanClear"}],
        "seasonal_mission_is_delete":true,"dungeon_mission_is_delete":true,"player_mission_bingo":[]})");
    // The player data's rows that read missions, in their order.
    for (auto& row : startup::StartFlowLogin::playerMainRows())
        if (std::string_view(row.reads).find("mission") != std::string_view::npos) row.apply(signIn);
    startup::StartFlowLogin::playerMainRows().clear();
    EXPECT_FALSE(MissionDataSet::GetSeasonalEvent(5));
    EXPECT_FALSE(MissionDataSet::GetDungeonEvent(6));
    EXPECT_FALSE(MissionDataSet::CanClearSeasonalEvent);
    EXPECT_FALSE(MissionDataSet::CanClearDungeonEvent);
}

TEST(MissionObjectives, EachObjectiveHasItsFixedKind) {
    struct Case {
        int objective;
        ObjectiveType kind;
    } cases[] = {{236, ObjectiveType::Check},     {237, ObjectiveType::Achieve}, {233, ObjectiveType::Count},
                 {197, ObjectiveType::Check},     {2, ObjectiveType::Count},     {300, ObjectiveType::Count},
                 {163, ObjectiveType::CheckText}, {87, ObjectiveType::Check},    {245, ObjectiveType::Achieve}};
    for (auto& c : cases)
        EXPECT_EQ(MissionDataSet::GetObjectiveType(static_cast<O>(c.objective)), c.kind) << c.objective;
    // The wire names: 249 members, each kind as many as the game's list has.
    int counts[4] = {};
    for (auto o : engine::enumValues<O>()) ++counts[static_cast<int>(MissionDataSet::GetObjectiveType(o))];
    EXPECT_EQ(engine::enumValues<O>().size(), 249u);
    EXPECT_EQ(counts[static_cast<int>(ObjectiveType::Count)], 144);
    EXPECT_EQ(counts[static_cast<int>(ObjectiveType::Check)], 64);
    EXPECT_EQ(counts[static_cast<int>(ObjectiveType::Achieve)], 32);
    EXPECT_EQ(counts[static_cast<int>(ObjectiveType::CheckText)], 9);
    EXPECT_FALSE(engine::enumDefined<O>(18));
    EXPECT_EQ(MissionDataSet::GetAbyssObjectiveDesc(AbyssMissionObjective::AbyssSweep, 12000), "12,000");
}

// An abyss goal and its counter are read by the goal's exact name; anything else names no goal.
TEST(MissionObjectives, AnAbyssGoalIsReadByItsExactName) {
    using A = AbyssMissionObjective;
    const std::pair<const char*, A> cases[] = {{"AbyssSweep", A::AbyssSweep},
                                               {"AbyssaTicketsConsume", A::AbyssaTicketsConsume},
                                               {"abyssSweep", A::NONE},
                                               {"5", A::NONE},
                                               {"", A::NONE}};
    for (auto& [text, goal] : cases) {
        auto json = Json::parse(std::string(R"({"objective":")") + text + R"("})");
        EXPECT_EQ(foundation::Bean::makeBean<AbyssMissionModel>(json)->objectiveType, goal) << text;
        EXPECT_EQ(foundation::Bean::makeBean<PlayerAbyssMissionCount>(json)->objectiveType, goal) << text;
    }
}

// Every mission counter the stand-in servers move is named as the game names its goals (a general mission's or an
// abyss mission's), since the game reads each counter of a reply by that name and warns of one it does not know. The
// names are read from the servers' own sources, so that a new counter under another name fails here.
TEST(MissionObjectives, EveryCounterTheStandInServersMoveIsAGoalTheGameKnows) {
    namespace fs = std::filesystem;
    const char* root = std::getenv("CORVANE_ROOT");
    fs::path sources = fs::path(root ? root : ".") / "sandbox";
    ASSERT_TRUE(fs::is_directory(sources)) << sources;
    static const std::regex counted(R"re(call\.count\("([A-Za-z0-9_]+)"\s*[,)])re");
    int seen = 0;
    for (auto& entry : fs::recursive_directory_iterator(sources)) {
        if (entry.path().extension() != ".cpp") continue;
        std::ifstream in(entry.path());
        std::stringstream text;
        text << in.rdbuf();
        auto all = text.str();
        for (auto it = std::sregex_iterator(all.begin(), all.end(), counted); it != std::sregex_iterator(); ++it) {
            auto name = (*it)[1].str();
            ++seen;
            EXPECT_TRUE(engine::enumTryParse<O>(name) || engine::enumTryParse<AbyssMissionObjective>(name))
                << entry.path().filename().string() << " counts \"" << name << "\", a goal the game does not know";
        }
    }
    EXPECT_GT(seen, 50) << "the servers' counters were not found";
}

}  // namespace

}  // namespace mission_data_set_test
