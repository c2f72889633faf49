// The mission toasts over the toast layer: mission elements shown together and reused once finished, and
// achievements shown one after another on their one element.
#include <gtest/gtest.h>

#include "engine/layout/Layouts.h"
#include "engine/render/Canvas.h"
#include "engine/scene/ComponentRegistry.h"
#include "features/missions/data/MissionDataSet.h"
#include "features/missions/screens/MissionToasts.h"
#include "support/EngineFixture.h"

namespace mission_toasts_test {

using namespace features;
using engine::Json;

namespace {

/// The mission element as the layout makes it, with a record of when it is switched on and off.
class RecordingMissionSlot : public SlotMissionToast {
public:
    static inline std::vector<std::string> history;
    void onEnable() override { history.push_back("on"); }
    void onDisable() override { history.push_back("off"); }
};

constexpr const char* kTable = R"({"mission_model_set":{
  "model":[{"mission_id":1,"mission_type":"Daily","objective":"GachaCount","objective_value":1},
           {"mission_id":2,"mission_type":"Daily","objective":"StageClearCount","objective_value":5},
           {"mission_id":21,"mission_type":"Repeat","objective":"TarrantLevelUpCount","objective_value":5}],
  "achievement_model":[{"mission_id":101,"idx":1,"objective":"GachaCount","objective_value":1},
                       {"mission_id":101,"idx":2,"objective":"GachaCount","objective_value":10},
                       {"mission_id":102,"idx":1,"objective":"Familiar1Evolve","objective_value":3}]}})";

class MissionToastsTest : public testing_support::EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        installKit();
        engine::ComponentRegistry::add<SlotMissionToast>();
        engine::ComponentRegistry::add<SlotAchievementToast>();
        engine::ComponentRegistry::add<MissionToastHost>();
        MissionDataSet::InitModel(Json::parse(kTable));
        host = engine::Layouts::open<MissionToastHost>("missions/UI-MissionToast", nullptr);
        ASSERT_NE(host, nullptr);
    }
    void TearDown() override {
        MissionDataSet::InitModel(Json::parse("{}"));
        EngineTest::TearDown();
    }
    static Ref<PlayerAchievement> step(int missionId, int idx) {
        auto s = engine::makeRef<PlayerAchievement>();
        s->mission_id = missionId;
        s->current_idx = idx;
        return s;
    }
    std::string achievementText() { return host->_slotAchievement->_titleText->text(); }
    MissionToastHost* host = nullptr;
};

}  // namespace

TEST_F(MissionToastsTest, MissionElementsShowTogetherAndAreReusedOnceFinished) {
    auto limit = [](int id) {
        auto s = engine::makeRef<PlayerMissionLimit>();
        s->mission_id = id;
        return s;
    };
    auto repeat = engine::makeRef<PlayerMissionRepeat>();
    repeat->mission_id = 21;
    host->PlayMissionToast({limit(1), limit(2)}, {}, {repeat});
    frames(2);
    EXPECT_EQ(host->madeSlots(), 3);
    auto& shown = host->_slotMissionParent->children();
    EXPECT_EQ(shown.back()->getComponent<SlotMissionToast>()->_titleText->text(), MissionDataSet::GetMissionName(21))
        << "the repeat mission's toast is drawn on top";
    frames(4 * 60);
    EXPECT_EQ(host->waitingSlots(), 3u) << "all three finished and wait";
    host->PlayMissionToast({limit(1)}, {}, {});
    frames(2);
    EXPECT_EQ(host->madeSlots(), 3) << "a finished element is taken again";
    EXPECT_EQ(host->waitingSlots(), 2u);
}

TEST_F(MissionToastsTest, AchievementsShowOneAfterAnotherOnTheirOneElement) {
    float each = host->_slotAchievement->AnimTime();
    host->PlayAchievementToast({step(101, 1), step(102, 1), step(101, 2)});
    frames(2);
    auto first = achievementText();
    EXPECT_TRUE(host->_slotAchievement->gameObject().activeSelf());
    EXPECT_EQ(host->queuedAchievements(), 2u);
    // A second batch while one is on display joins the queue; it does not cut the one shown short.
    host->PlayAchievementToast({step(102, 1)});
    frames(2);
    EXPECT_EQ(achievementText(), first);
    EXPECT_EQ(host->queuedAchievements(), 3u);
    frames(static_cast<int>(each * 60) + 2);
    EXPECT_NE(achievementText(), first) << "the next one took its place after one animation";
    EXPECT_EQ(host->queuedAchievements(), 2u);
    frames(static_cast<int>(3 * each * 60) + 10);
    EXPECT_EQ(host->queuedAchievements(), 0u);
    // The end of the chain leaves the element as its last animation ended it: faded out, not switched off.
    auto& element = host->_slotAchievement->gameObject();
    EXPECT_TRUE(element.activeSelf()) << "not switched off when the queue is empty";
    ASSERT_NE(element.getComponent<engine::CanvasGroup>(), nullptr);
    EXPECT_FLOAT_EQ(element.getComponent<engine::CanvasGroup>()->alpha, 0) << "unseen once its animation ends";
    host->PlayAchievementToast({});
    frames(2);
    EXPECT_FLOAT_EQ(element.getComponent<engine::CanvasGroup>()->alpha, 0) << "an empty batch shows nothing";
}

// A mission element new from the pool is switched off before it shows, in the same call, so that it starts its
// showing from off as a reused one does; one reused from the queue was switched off when it finished.
TEST_F(MissionToastsTest, AMissionElementIsSwitchedOffBeforeItIsShown) {
    engine::ComponentRegistry::add("SlotMissionToast", [] { return std::make_shared<RecordingMissionSlot>(); });
    host->gameObject().destroy();
    host = engine::Layouts::open<MissionToastHost>("missions/UI-MissionToast", nullptr);
    ASSERT_NE(host, nullptr);
    host->_tempMissionSlot->gameObject().setActive(false);
    frames(1);
    auto limit = engine::makeRef<PlayerMissionLimit>();
    limit->mission_id = 1;
    RecordingMissionSlot::history.clear();
    host->PlayMissionToast({limit}, {}, {});
    EXPECT_EQ(RecordingMissionSlot::history, (std::vector<std::string>{"on", "off", "on", "off", "on"}))
        << "made from the template (built, then put away), taken from the pool, switched off, shown";
    frames(4 * 60);
    ASSERT_EQ(host->waitingSlots(), 1u);
    RecordingMissionSlot::history.clear();
    host->PlayMissionToast({limit}, {}, {});
    EXPECT_EQ(RecordingMissionSlot::history, (std::vector<std::string>{"on"})) << "a reused element is shown";
    engine::ComponentRegistry::add<SlotMissionToast>();
}

}  // namespace mission_toasts_test
