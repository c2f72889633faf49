// The ad-reward contents' rules: the spins left (an over-counted kind offers none and takes nothing from the
// other), the day's reset, the stamps on the current card, the permanent and timed removal of the videos, and a
// timed removal that starts again from the server's clock when a skewed device clock would stretch or cut it.
#include <gtest/gtest.h>

#include "engine/core/Clock.h"
#include "features/events/daily/data/AdvContentsDataSet.h"
#include "foundation/core/TimeControl.h"

namespace adv_contents_test {

using namespace features;
using engine::Json;
using foundation::TimeControl;
using D = AdvContentsDataSet;

namespace {

constexpr int64_t kNow = 1'800'000'000;

class AdvContentsTest : public testing::Test {
protected:
    void SetUp() override {
        clock = std::make_shared<engine::ManualClock>(kNow * 1000, 8 * 60);
        engine::Clock::install(clock);
        TimeControl::reset();
        TimeControl::setServerTime(kNow);
        D::InitModel(Json::parse(R"({"const_model":{"fortune_wheel_id":1,"fortune_wheel_free_count":2,
            "fortune_wheel_adv_count":3},"stamp_model":{"max_reward_count":10,"reward_type":"Cash","reward_amount":"5"},
            "fortune_wheel_reward_model":[{"id":1,"idx":2,"reward_type":"Cash","reward_amount":"50"},
                                          {"id":1,"idx":1,"reward_type":"nothing","reward_amount":"1e3"}]})"));
    }
    void TearDown() override {
        D::clear();
        TimeControl::reset();
        engine::Clock::install(nullptr);
    }
    std::shared_ptr<engine::ManualClock> clock;
};

TEST_F(AdvContentsTest, SpinsLeftNeverGoBelowNoneAndTheDayChangeStartsThemAgain) {
    struct Case {
        int freeUsed, advUsed, freeLeft, advLeft, total;
    } cases[] = {{0, 0, 2, 3, 5}, {3, 0, -1, 3, 3}, {2, 2, 0, 1, 1}, {3, 4, -1, -1, 0}};
    for (auto& c : cases) {
        PlayerFortuneWheel w;
        w.free_count = c.freeUsed;
        w.adv_count = c.advUsed;
        EXPECT_EQ(w.GetRemainFreeCount(), c.freeLeft);
        EXPECT_EQ(w.GetRemainAdvCount(), c.advLeft);
        EXPECT_EQ(w.GetRemainTotalCount(), c.total) << "an over-counted kind takes nothing from the other";
    }
    D::SetPlayerFortuneWheel(Json::parse(R"({"free_count":2,"adv_count":3,"refresh_at":1800003600})"));
    EXPECT_FALSE(D::CanSpin());
    D::GetPlayerFortuneWheel()->Refresh();
    EXPECT_EQ(D::GetPlayerFortuneWheel()->GetRemainFreeCount(), 2);
    EXPECT_EQ(D::GetPlayerFortuneWheel()->refresh_at, 1800003600 + 86400);
    EXPECT_TRUE(D::CanSpin());
    D::SetPlayerFortuneWheel(Json::parse(R"({"free_count":2,"adv_count":0,"adv_refresh_at":1800000090})"));
    EXPECT_FALSE(D::CanSpin()) << "an ad spin waits for its cooldown";
    // The wheel's rewards in table order; an unknown target is none.
    auto rows = D::GetFortuneWheelRewardModelList(1);
    ASSERT_EQ(rows.size(), 2u);
    EXPECT_EQ(rows[0]->idx, 2);
    EXPECT_EQ(rows[1]->rewardType, foundation::ResultItemTarget::None);
    EXPECT_TRUE(D::GetFortuneWheelRewardModelList(7).empty());
}

TEST_F(AdvContentsTest, StampsOnTheCardAndTheRemovalOfTheVideos) {
    for (auto [count, shown] : {std::pair{12, 2}, {10, 0}, {4, 4}}) {
        D::SetPlayerAdv(Json::parse(R"({"stamp_count":)" + std::to_string(count) + "}"));
        EXPECT_EQ(D::GetPlayerAdv()->GetShowStampCount(), shown) << count;
    }
    D::InitModel(Json::parse(R"({"stamp_model":{"max_reward_count":0}})"));
    D::SetPlayerAdv(Json::parse(R"({"stamp_count":12})"));
    EXPECT_EQ(D::GetPlayerAdv()->GetShowStampCount(), 12) << "a card of no stamps leaves the count";

    D::SetPlayerAdv(Json::parse(R"({"adv_removed":1,"adv_remove_finish_at":1})"));
    EXPECT_TRUE(D::isAdvRemoved());
    D::SetPlayerAdv(Json::parse(R"({"adv_removed":0,"adv_remove_finish_at":1799990000})"));
    EXPECT_FALSE(D::isAdvRemoved());
    D::SetPlayerAdv(Json());
    EXPECT_TRUE(D::GetPlayerAdv()) << "an absent object leaves the state";
}

TEST_F(AdvContentsTest, ATimedRemovalExtendsARunningOneAndRestartsAnEndedOneFromTheServerClock) {
    AdvRemovePeriodModel day;
    day.duration = 86400;
    // The device's clock runs an hour behind the server's.
    TimeControl::setServerTime(kNow + 3600);
    D::SetPlayerAdv(Json::parse(R"({"adv_remove_finish_at":1799913600})"));  // ended the day before
    D::CalcRemoveAdv(day, 2);
    EXPECT_EQ(D::GetPlayerAdv()->adv_remove_finish_at, TimeControl::getCurrentServerTime() + 2 * 86400);
    EXPECT_TRUE(D::isAdvRemoved());
    int64_t end = D::GetPlayerAdv()->adv_remove_finish_at;
    D::CalcRemoveAdv(day, 2);
    EXPECT_EQ(D::GetPlayerAdv()->adv_remove_finish_at, end + 2 * 86400) << "a running removal grows from its end";
}

}  // namespace

}  // namespace adv_contents_test
