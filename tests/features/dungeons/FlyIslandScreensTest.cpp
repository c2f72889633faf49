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
#include "features/heroes/data/HeroDataSet.h"
#include "features/home/HomeInstall.h"
#include "features/rewards/RewardsInstall.h"
#include "features/stage/data/PartyDataSet.h"
#include "foundation/core/Locale.h"
#include "foundation/core/TimeControl.h"
#include "foundation/ui/UIManager.h"
#include "support/EngineFixture.h"
#include "support/GameServerFixture.h"

namespace fly_island_screens_test {

using namespace features;
using engine::Json;

namespace {

using testing_support::anySprite;

/// Runs the screen manager's routines for a page that is opened here.
class Runner : public engine::Component {
    COMPONENT(Runner)
};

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

// A floor near the foot of the ladder sets the list at its very end, also where the rows' spacing would leave the
// last screen's first row short of it; a floor higher up stands first in view.
TEST_F(FlyIslandScreensTest, TheFloorListStandsAtItsEndNearTheFootOfTheLadder) {
    expectErrors();  // the floors' bosses and the pictures are not loaded here
    std::string floors;
    for (int f = 1; f <= 40; ++f)
        floors += fmt::format(R"({}{{"id":3,"floor":{},"reward_value":10,"level_adjust":1,"monster_id":1}})",
                              f > 1 ? "," : "", f);
    FlyIslandDataSet::initModel(Json::parse(R"({"fly_island_model_set":{
        "fly_island_const_model":{"max_ticket":5,"ticket_tick":600},
        "fly_island_model":[{"id":3,"enter_day":""}],"fly_island_floor_model":[)" +
                                            floors + "]}}"));
    setTickets(5, kNow);
    auto* page = engine::Layouts::open<PageFlyIsland>("dungeons/Page-Worldmap_FlyIsland", ui.get());
    ASSERT_NE(page, nullptr);
    UIManager::init(ui->addComponent<Runner>());
    page->onCreate();
    // Wide spacing, so that the last screen, counted in rows without their spacing, starts short of the end.
    page->_scroll->spacing = 40;
    page->onActivate(PageFlyIsland::MakeParam(3));
    const struct {
        int floor;
        bool atEnd;
    } cases[] = {{39, true}, {5, false}};
    for (const auto& c : cases) {
        page->SelectFloor(c.floor);
        page->BuildFloorList(false);
        float at = page->_scroll->scrollPosition().y, end = page->_scroll->maxScroll().y;
        ASSERT_GT(end, 0);
        if (c.atEnd)
            EXPECT_FLOAT_EQ(at, end) << "floor " << c.floor;
        else
            EXPECT_FLOAT_EQ(at, 4 * (84 + 40.0f)) << "floor " << c.floor << " stands first in view";
    }
    page->onDeactivate();
    UIManager::reset();
}

// The sweep button's bonus for the party recorded for the ladder is written as the figure stands, not grouped.
TEST_F(FlyIslandScreensTest, TheSweepBonusIsWrittenAsItStands) {
    expectErrors();  // the floor's boss and the pictures are not loaded here
    HeroDataSet::initModel(Json::parse(R"({"hero_model_set":{"grade_effect_model":[],"hero_reveal_model":[],
        "hero_model":[{"id":7,"role":"Tanker","attribute":"Fire","base_grade":1},
                      {"id":8,"role":"Tanker","attribute":"Fire","base_grade":1}],
        "hero_grade_model":[{"grade":1}],"hero_promote_model":[],"hero_promote_bonus_stat_model":[],
        "hero_awake_bonus_stat_model":[],"hero_awake_model":[{"awake":0}],"hero_convert_model":[],
        "hero_convert_awaken_stone_model":[],"hero_skin_model":[],"hero_manage_model":[],"hero_facility_model":[],"hero_reveal_prob":"10",
        "soul_link_const":{"default_count":2,"add_member_count":3,"default_origin_count":3}}})"));
    FlyIslandDataSet::initModel(Json::parse(R"({"fly_island_model_set":{
        "fly_island_const_model":{"max_ticket":5,"ticket_tick":600,"attribute_bonus":6},
        "fly_island_model":[{"id":1,"enter_day":"","bonus_type":"Fire","reward_type":"FireMaterial"}],
        "fly_island_floor_model":[{"id":1,"floor":1,"reward_value":10,"level_adjust":1,"monster_id":1}]}})"));
    setTickets(5, kNow);
    FlyIslandDataSet::SetPlayerFlyIslandParty(
        Json::parse(R"([{"party_type":"FlyIslandFire","floor":1,"hero_1":"7","hero_2":"8"}])"));
    auto* page = engine::Layouts::open<PageFlyIsland>("dungeons/Page-Worldmap_FlyIsland", ui.get());
    ASSERT_NE(page, nullptr);
    UIManager::init(ui->addComponent<Runner>());
    page->onCreate();
    page->onActivate(PageFlyIsland::MakeParam(1));
    EXPECT_EQ(page->_sweepBonusText->text(), "+1200%") << "two heroes of the ladder's element at 6 each";
    page->onDeactivate();
    UIManager::reset();
}

// A start the servers accept leaves the page's back key blocked: the page goes and the fight begins, and only the
// page's next showing frees it again.
class FlyIslandStartTest : public testing_support::ScriptedServerTest {
protected:
    void SetUp() override {
        ScriptedServerTest::SetUp();
        installKit();
        home::install();
        installRewards();
        installCompanions();
        installDungeons();
        engine::Sprites::setResolver(anySprite);
        FlyIslandDataSet::initModel(Json::parse(R"({"fly_island_model_set":{
            "fly_island_const_model":{"max_ticket":5,"ticket_tick":600},
            "fly_island_model":[{"id":3,"enter_day":""}],
            "fly_island_floor_model":[{"id":3,"floor":1,"reward_value":10,"level_adjust":1,"monster_id":1}]}})"));
        FlyIslandDataSet::SetPlayerFlyIsland(Json::parse(R"({"ticket_count":2})"));
        // A full party, so that the start asks nothing first.
        PartyDataSet::SetParty(Json::parse(R"([{"type":"FlyIslandEarth","hero_1":1,"hero_2":2,"hero_3":3,
            "hero_4":4,"hero_5":5,"hero_6":6}])"));
        ui = testing_support::makeUiCanvas();
    }
    void TearDown() override {
        ui.reset();
        frames(1);
        FlyIslandDataSet::reset();
        PartyDataSet::reset();
        engine::Sprites::setResolver(nullptr);
        ScriptedServerTest::TearDown();
    }
    std::shared_ptr<engine::GameObject> ui;
};

TEST_F(FlyIslandStartTest, AnAcceptedStartLeavesTheBackKeyBlocked) {
    expectErrors();  // the floor's boss and the pictures are not loaded here
    auto* page = engine::Layouts::open<PageFlyIsland>("dungeons/Page-Worldmap_FlyIsland", ui.get());
    ASSERT_NE(page, nullptr);
    UIManager::init(ui->addComponent<Runner>());
    page->onCreate();
    page->onActivate(PageFlyIsland::MakeParam(3));
    reply("fly_island/start", R"({"player_fly_island":{"ticket_count":1},"battle_id":9})");
    page->OnClickStartBtn();
    settle();
    ASSERT_EQ(formOf("fly_island/start"), "fly_island_id=3&floor=1&");
    EXPECT_TRUE(page->isBlockBack());
    page->onDeactivate();
}

}  // namespace fly_island_screens_test
