// A ladder's page built from its layout: the ticket count beside the countdown to the next ticket.
#include <gtest/gtest.h>

#include <fmt/format.h>

#include <string>

#include "engine/layout/Layouts.h"
#include "engine/render/Sprite.h"
#include "features/battle/screens/UIBattleResultBase.h"
#include "features/companions/CompanionsInstall.h"
#include "features/contents/dungeons/DungeonsInstall.h"
#include "features/contents/dungeons/data/FlyIslandDataSet.h"
#include "features/contents/dungeons/screens/PageFlyIsland.h"
#include "features/home/HomeInstall.h"
#include "features/rewards/RewardsInstall.h"
#include "foundation/core/Locale.h"
#include "foundation/core/TimeControl.h"
#include "support/EngineFixture.h"

namespace fly_island_screens_test {

using namespace features;
using engine::Json;

namespace {

using testing_support::anySprite;

constexpr int64_t kNow = 1'700'000'000;

class FlyIslandScreensTest : public testing_support::EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        installKit();
        home::install();
        installRewards();
        installCompanions();
        installDungeons();
        engine::Sprites::setResolver(anySprite);
        foundation::Locale::localeDataSet("ENGINE.METAL_CHARGE_TIME_LEFT||next in {0}\n");
        foundation::TimeControl::setServerTime(kNow);
        FlyIslandDataSet::initModel(Json::parse(R"({"fly_island_model_set":{
            "fly_island_const_model":{"max_ticket":5,"ticket_tick":600},
            "fly_island_model":[{"id":3,"enter_day":""}],
            "fly_island_floor_model":[{"id":3,"floor":1,"reward_value":10,"level_adjust":1,"monster_id":1}]}})"));
        ui = testing_support::makeUiCanvas();
    }
    void TearDown() override {
        FlyIslandDataSet::reset();
        foundation::Locale::clear();
        ui.reset();
        engine::Sprites::setResolver(nullptr);
        EngineTest::TearDown();
    }
    static void setTickets(int tickets, int64_t refreshAt) {
        FlyIslandDataSet::SetPlayerFlyIsland(
            Json::parse(fmt::format(R"({{"ticket_count":{},"refresh_at":{}}})", tickets, refreshAt)));
    }
    std::shared_ptr<engine::GameObject> ui;
};

// Below the cap the time to the next ticket shows at once, one already due as zero; at the cap there is none.
TEST_F(FlyIslandScreensTest, TheTicketCountdownShowsAtOnceAndADueTicketReadsZero) {
    expectErrors();  // the floor's boss and the pictures are not loaded here
    auto* page = engine::Layouts::open<PageFlyIsland>("dungeons/Page-Worldmap_FlyIsland", ui.get());
    ASSERT_NE(page, nullptr);
    page->onCreate();
    const struct {
        int tickets;
        int64_t refreshAt;
        const char* count;
        const char* shown;  // the start of the countdown's text
    } cases[] = {
        {1, kNow - 3600, "1 / 5", "next in 00:00:00"},  // the next ticket is already due
        {2, kNow - 60, "2 / 5", "next in 00:0"},
        {5, kNow - 60, "5 / 5", ""},
    };
    for (const auto& c : cases) {
        setTickets(c.tickets, c.refreshAt);
        page->BuildTicket();
        EXPECT_EQ(page->_ticketCountText->text(), c.count);
        EXPECT_EQ(page->_ticketTimeText->text().rfind(c.shown, 0), 0u)
            << c.tickets << " tickets: " << page->_ticketTimeText->text();
        if (!*c.shown) EXPECT_EQ(page->_ticketTimeText->text(), "");
    }
}

// The result shows the material a win paid; a loss after it shows none, not the last win's line.
TEST_F(FlyIslandScreensTest, TheResultShowsAWinsMaterialAndALossNone) {
    auto* popup = engine::Layouts::open<PopupBattleResultFlyIsland>("dungeons/Popup-BattleResult_FlyIsland", ui.get());
    ASSERT_NE(popup, nullptr);
    popup->onCreate();
    ASSERT_TRUE(popup->_rewardSlot);
    FlyIslandDataSet::SetRewardItem(
        foundation::ResultItemUtil::MakeResultItem(foundation::ResultItem::Target::EarthMaterial, 0, 10));
    popup->onActivate(UIBattleResultBase::makeParam(true));
    EXPECT_TRUE(popup->_rewardSlot->gameObject().activeSelf());
    popup->onActivate(UIBattleResultBase::makeParam(false));
    EXPECT_FALSE(popup->_rewardSlot->gameObject().activeSelf()) << "a loss shows the last win's reward";
    FlyIslandDataSet::SetRewardItem(nullptr);
    popup->onActivate(UIBattleResultBase::makeParam(true));
    EXPECT_FALSE(popup->_rewardSlot->gameObject().activeSelf()) << "a win without a reward line shows no slot";
}

}  // namespace
}  // namespace fly_island_screens_test
