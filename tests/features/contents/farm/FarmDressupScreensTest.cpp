// The dress-up screens as they read the looks: which looks of a kind are listed, how a look shows, and the tabs'
// labels.
#include <gtest/gtest.h>

#include "features/contents/farm/data/FarmDataSet.h"
#include "features/contents/farm/screens/PopupFarmDressup.h"
#include "foundation/core/TimeControl.h"
#include "support/EngineFixture.h"

namespace farm_dressup_screens_test {

using namespace features;
using engine::Json;

namespace {

/// Four windmills: an open one, one hidden, one not active until later, and one switched off.
const char* kTables = R"({"farm_model_set":{"const":[],"boss_monster":[],"boss_stage":[],"boss_seed_drop":[],
  "seed":[],"fruit":[],"steal_seed":[],"weight_factor":[],"seed_synthesize":[],"level":[],"level_exp":[],"shop":[],
  "boss_mileage_reward":[],"boss_monthly_reward":[],"boss_reward_content":[],
  "dress_up":[{"id":1,"dress_id":101,"dress_type":"FarmDressUpWindmill","is_active":true},
              {"id":2,"dress_id":201,"dress_type":"FarmDressUpWindmill","is_active":true,"is_hide":true},
              {"id":3,"dress_id":301,"dress_type":"FarmDressUpWindmill","is_active":true,"active_time":9999999999},
              {"id":4,"dress_id":401,"dress_type":"FarmDressUpWindmill","is_active":false},
              {"id":5,"dress_id":0,"dress_type":"FarmDressUpWindmill","is_active":true}]}})";

// Checks, against a small dress-up table, which looks PopupFarmDressup lists, how
// SlotFarmThumbnail rates a look, and which label SlotFarmToggle gives a kind's index. SetUp fixes
// the server time, loads the table and empties the owned looks, so each test starts from the same
// state in the static FarmDataSet. TearDown clears the farm page data before the base fixture goes
// down.
class FarmDressupScreensTest : public testing_support::EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        // The third windmill's active_time of 9999999999 lies far past this time, so it counts as
        // not yet active whatever the machine's own clock says.
        foundation::TimeControl::setServerTime(1767218390);
        FarmDataSet::InitModel(Json::parse(kTables));
        FarmDataSet::SetPlayerFarmDressOwn(Json());  // none owned, as a sign-in without looks leaves it
    }
    void TearDown() override {
        FarmDataSet::ClearPlayerFarmPage();
        EngineTest::TearDown();
    }
};

TEST_F(FarmDressupScreensTest, AHiddenLookIsListedOnceOwnedAndAFutureOneNot) {
    using P = PopupFarmDressup;
    const std::string windmill = FarmDressUpType::Windmill;
    // Of the five rows one is left: 201 is hidden and not owned, 301 lies in the future, 401 is
    // switched off and the last has dress_id 0.
    EXPECT_EQ(P::ListedDressIds(windmill), (std::vector<int>{101}));
    EXPECT_EQ(SlotFarmThumbnail::LookOf(windmill, 101), SlotFarmThumbnail::TypeSetting::NonHave);
    FarmDataSet::SetPlayerFarmDressOwn(
        Json::parse(R"([{"dress_id":101,"is_active":true,"is_equipped":1},{"dress_id":201,"is_active":true}])"));
    // Owning 201 outweighs its is_hide flag, while 301 and 401, still not owned, stay out.
    EXPECT_EQ(P::ListedDressIds(windmill), (std::vector<int>{101, 201}));
    EXPECT_EQ(SlotFarmThumbnail::LookOf(windmill, 201), SlotFarmThumbnail::TypeSetting::Base);
    EXPECT_TRUE(P::ListedDressIds(FarmDressUpType::Ship).empty()) << "a kind without rows lists nothing";
    EXPECT_EQ(P::KindAt(5), FarmDressUpType::Ship);
    EXPECT_EQ(P::KindAt(9), FarmDressUpType::Windmill) << "out of range: the windmills";
}

TEST_F(FarmDressupScreensTest, TabsAreLabelledByTheirKindsIndex) {
    // An index without a label, such as 6 or -1, must give an empty text.
    for (auto [id, label] : {std::pair{0, "风车"}, {3, "草地"}, {4, "田地"}, {5, "飞船"}, {6, ""}, {-1, ""}})
        EXPECT_EQ(SlotFarmToggle::TitleOf(id), label) << id;
}

}  // namespace

}  // namespace farm_dressup_screens_test
