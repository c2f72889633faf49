// The event mini-games: the mission ladder's next step and target, the oven's fire by fill level, the board's
// wrapping walk and tumbling die, and the games built from their layouts against scripted replies: a wheel whose
// automatic run stops on the drawn cell under the pointer and keeps the player on the tab while it spins, and an
// oven that may be played again after a refused request, also when the event's page asked again fails too.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>

#include "app/RewardReceivers.h"
#include "engine/core/Clock.h"
#include "engine/effects/ParticleSystem.h"
#include "engine/json/Json.h"
#include "engine/layout/Layouts.h"
#include "engine/layout/RectTransform.h"
#include "engine/render/Canvas.h"
#include "engine/render/Sprite.h"
#include "engine/scene/GameObject.h"
#include "features/events/contents/ContentsInstall.h"
#include "features/events/contents/screens/EventShopPanels.h"
#include "features/events/contents/screens/minigame/MiniGamePanels.h"
#include "features/events/contents/screens/minigame/MiniGameStarMachineOven.h"
#include "features/events/contents/screens/minigame/MiniGameWheels.h"
#include "features/events/contents/screens/minigame/SlotMiniGameBlueMarble.h"
#include "features/events/framework/EventsInstall.h"
#include "features/events/framework/data/EventDataSet.h"
#include "features/home/HomeInstall.h"
#include "features/missions/MissionsInstall.h"
#include "features/missions/data/MissionDataSet.h"
#include "features/rewards/RewardsInstall.h"
#include "foundation/assets/ResourceManager.h"
#include "foundation/core/Locale.h"
#include "foundation/core/MM.h"
#include "foundation/core/TimeControl.h"
#include "foundation/session/Comm.h"
#include "foundation/ui/UIManager.h"
#include "support/EventTestData.h"
#include "support/GameServerFixture.h"

namespace mini_game_test {

using namespace features;
using engine::Json;
using foundation::TimeControl;

namespace {

constexpr int64_t kNow = 1767225600;  // 2026-01-01 00:00 UTC

std::vector<Ref<MissionEventMiniGameModel>> ladder(std::initializer_list<int> objectives) {
    std::vector<Ref<MissionEventMiniGameModel>> rows;
    int slot = 0;
    for (int value : objectives) {
        auto row = engine::makeRef<MissionEventMiniGameModel>();
        row->id = 1;
        row->slot_id = ++slot;
        row->objective_value = value;
        rows.push_back(row);
    }
    return rows;
}

TEST(MiniGameMission, OneTimeStepsComeFirstThenTheLastRepeatsAskingItsOwnCountMore) {
    auto rows = ladder({10, 30, 60, 50});
    struct Case {
        int claimed, slot;
        int64_t target;
        bool repeat;
    } cases[] = {{0, 1, 10, false}, {1, 2, 30, false}, {2, 3, 60, false}, {3, 4, 110, true}, {5, 4, 210, true}};
    // The table may send the steps out of slot order: a step is the row of its slot.
    auto shuffled = std::vector{rows[2], rows[0], rows[3], rows[1]};
    for (const auto& sent : {rows, shuffled})
        for (const auto& c : cases) {
            auto step = SlotMiniGameMission::StepOf(sent, c.claimed);
            ASSERT_TRUE(step.row) << c.claimed;
            EXPECT_EQ(step.row->slot_id, c.slot) << c.claimed;
            EXPECT_EQ(step.target, c.target) << c.claimed;
            EXPECT_EQ(step.repeat, c.repeat) << c.claimed;
        }
    EXPECT_FALSE(SlotMiniGameMission::StepOf({}, 0).row) << "a calendar without the ladder shows no step";
}

TEST(MiniGameOven, TheFireGrowsWithTheFillLevelAndAnOvenPastFullIsFull) {
    using S = SlotMiniGameOven::Stage;
    struct Case {
        int current;
        S stage;
    } cases[] = {{0, S::Small}, {9, S::Small}, {10, S::Medium}, {29, S::Medium}, {30, S::Full}, {31, S::Full}};
    for (const auto& c : cases) EXPECT_EQ(SlotMiniGameOven::StageOf(c.current, 10, 30), c.stage) << c.current;
}

TEST(MiniGameBoard, ThePieceWrapsPastTheLastCellAndTheDieNeverShowsAFaceTwiceInARow) {
    EXPECT_EQ(SlotMiniGameBlueMarble::GetPiecePosition(19, 20), 19);
    EXPECT_EQ(SlotMiniGameBlueMarble::GetPiecePosition(20, 20), 0);
    EXPECT_EQ(SlotMiniGameBlueMarble::GetPiecePosition(21, 20), 1);
    EXPECT_EQ(SlotMiniGameBlueMarble::GetPiecePosition(45, 20), 5)
        << "a stored cell beyond the board still lands on it";
    for (int shown = 0; shown < 6; ++shown)
        for (int run = 0; run < 20; ++run) {
            auto faces = SlotMiniGameBlueMarble::TumblingFaces(shown);
            ASSERT_EQ(faces.size(), 8u);
            EXPECT_NE(faces.front(), shown);
            for (size_t i = 0; i < faces.size(); ++i) {
                EXPECT_GE(faces[i], 0);
                EXPECT_LT(faces[i], 6);
                if (i > 0) EXPECT_NE(faces[i], faces[i - 1]);
            }
        }
}

/// Runs the screen manager's routines in the tests that open popups.
class Runner : public engine::Component {
    COMPONENT(Runner)
};

/// The mini-game panels built from their layouts, with a running seasonal event (a roulette or an oven) and a
/// scripted game server.
class MiniGameScreensTest : public testing_support::ScriptedServerTest {
protected:
    void SetUp() override {
        ScriptedServerTest::SetUp();
        clock = std::make_shared<engine::ManualClock>(kNow * 1000, 0);
        engine::Clock::install(clock);
        TimeControl::reset();
        TimeControl::setServerTime(kNow);
        EventDataSet::clear();
        foundation::Locale::clear();
        foundation::Locale::localeDataSet(
            "SERVER_minigame_playing||playing\nSERVER_lack_minigame_ticket||lack\nSERVER_invalid_access||invalid\n"
            "EVENT.MINIGAME_AUTO||auto\nEVENT.MINIGAME_AUTO_OFF||stop\nEVENT.MINIGAME_MISSION_TITLE_3||spin {0}");
        installKit();
        home::install();
        installRewards();
        installMissions();
        installEvents();
        installEventContents();
        app::installRewardReceivers();
        engine::Sprites::setResolver([](std::string_view) { return std::make_shared<const engine::Sprite>(); });
        MissionDataSet::InitModel(Json::parse(R"({"mission_model_set":{"event_minigame_model":[
            {"id":1,"slot_id":1,"objective_value":3,"reward_type":"Cash","reward_id":0,"reward_amount":"30"},
            {"id":1,"slot_id":2,"objective_value":5,"reward_type":"Cash","reward_id":0,"reward_amount":"30"}]}})"));
        ui = engine::GameObject::create("UI");
        ui->addComponent<engine::RectTransform>().stretch();
        ui->addComponent<engine::Canvas>();
    }
    void TearDown() override {
        ui.reset();
        frames(1);
        engine::Sprites::setResolver(nullptr);
        EventDataSet::clear();
        MissionDataSet::InitModel(Json());
        TimeControl::reset();
        engine::Clock::install(nullptr);
        ScriptedServerTest::TearDown();
    }
    /// A seasonal event of one game, with eight cells for a wheel, and the player's state.
    void seasonal(const char* game, int tickets, int value = 0) {
        std::string cells;
        for (int slot = 1; slot <= 8; ++slot)
            cells += std::string(slot > 1 ? "," : "") + R"({"id":1,"slot_id":)" + std::to_string(slot) +
                     R"(,"weight":10,"reward_type":"Cash","reward_id":0,"reward_value":)" + std::to_string(slot) + "}";
        std::string seasonalRow = R"([{"id":1,"mini_game_type":")" + std::string(game) +
                                  R"(","mini_game_content_id":1,"mini_game_mission_id":1}])";
        std::string rouletteRows = "[" + cells + "]";
        std::string set = testing_support::eventSet(
            {{"seasonal_model", seasonalRow.c_str()},
             {"miniGame_roulette_model", rouletteRows.c_str()},
             {"miniGame_oven_reward_model", R"([{"id":1,"reward_type":"Cash","reward_value":500}])"}},
            "", R"({"id":1,"oven_small_count":3,"oven_max_count":10})");
        EventDataSet::InitModel(Json::parse(set));
        foundation::Response res;
        res.json = Json::parse(R"({"event":[{"id":801,"type":"SeasonalEvent","event_target_type":"Everyone",)"
                               R"("event_show_type":"All","content_id":1,"view_start_at":)" +
                               std::to_string(kNow - 100) + R"(,"start_at":)" + std::to_string(kNow - 100) +
                               R"(,"end_at":)" + std::to_string(kNow + 86400) + R"(,"view_end_at":)" +
                               std::to_string(kNow + 86400) + R"(,"banner_img":""}]})");
        EventDataSet::EventLoaded(res);
        EventDataSet::SetPlayerSeasonal(Json::parse(state(tickets, value)));
    }
    /// A reply whose ticket line carries the player's new state, as the servers answer a play.
    static std::string played(int spent, int tickets, int value, int count, const std::string& more = "") {
        return R"({"result":[{"type":"Consume","target":"SeasonalEventMiniGameTicket","reward_id":1,"amount":)" +
               std::to_string(spent) + R"(,"bean":)" + state(tickets, value, count) + "}]" + more + "}";
    }
    static std::string state(int tickets, int value, int count = 0) {
        return R"({"contents_id":1,"mini_game_ticket":)" + std::to_string(tickets) + R"(,"mini_game_value":)" +
               std::to_string(value) + R"(,"mini_game_mission_count":)" + std::to_string(count) +
               R"(,"mini_game_reward_count":0})";
    }
    PanelSeasonalEventMiniGame* panel() {
        auto* p = engine::Layouts::open<PanelSeasonalEventMiniGame>("Event/Panel-SeasonalEventMiniGame", ui.get());
        EXPECT_NE(p, nullptr);
        if (p) {
            p->OnCreate();
            p->OnActivate();
        }
        return p;
    }
    /// Runs game time forward.
    void play(float seconds) { frames(static_cast<int>(seconds * 60)); }
    int count(const std::string& action) { return static_cast<int>(std::count(sent.begin(), sent.end(), action)); }
    std::shared_ptr<engine::ManualClock> clock;
    std::shared_ptr<engine::GameObject> ui;
};

TEST_F(MiniGameScreensTest, AnAutomaticSpinLandsTheDrawnCellUnderThePointerAndHoldsTheTabUntilItEnds) {
    seasonal("Roulette", 1);
    auto* tab = panel();
    ASSERT_TRUE(tab);
    auto* wheel = dynamic_cast<SlotMiniGameRoulette*>(tab->currentGame());
    ASSERT_TRUE(wheel) << "the running event's game is shown";
    EXPECT_TRUE(wheel->gameObject().activeSelf());
    EXPECT_EQ(tab->_slotMiniGameMission->_countText->text(), "0/3");
    EXPECT_EQ(tab->_slotMiniGameMission->_descText->text(), "spin 3");
    // Each cell holds the reward of its slot and writes its amount.
    auto& built = wheel->_rewardSlotList;
    ASSERT_EQ(built.size(), 8u);
    EXPECT_EQ(built[4].RewardId, 0);
    EXPECT_EQ(built[4].RewardValue, BBNumber(5));
    EXPECT_EQ(built[4]._rewardValueText->text(),
              foundation::ResultItemUtil::getAmountStr(foundation::ResultItemTarget::Cash, BBNumber(5), false));

    // The last ticket: one automatic spin, onto the fourth cell.
    replies["event/roulette"] = {200, played(1, 0, 0, 1, R"(,"roulette_slot_id":4)")};
    wheel->OnClickAutoBtn();
    settle();
    EXPECT_EQ(count("event/roulette"), 1);
    EXPECT_NE(forms.back().find("use_multi=False"), std::string::npos) << forms.back();
    EXPECT_EQ(wheel->rewardId(), 3);
    EXPECT_FALSE(wheel->isAuto()) << "no ticket left: the spin that began is the last";
    EXPECT_FALSE(tab->CanOnBack()) << "the wheel still turns";
    EXPECT_EQ(tab->_slotMiniGameMission->_countText->text(), "1/3") << "the strip follows the play";
    wheel->OnClickOnceBtn();
    EXPECT_EQ(count("event/roulette"), 1) << "no play while the wheel turns";

    play(3);
    EXPECT_TRUE(tab->CanOnBack());
    float angle = wheel->_wheelTransform->localEulerAngles().z;
    EXPECT_GE(angle, 205.f + 360.f - 0.5f);
    EXPECT_LE(angle, 245.f + 360.f + 0.5f);
    // The drawn cell stands highest on the wheel, under the pointer.
    constexpr float kRadians = 3.14159265f / 180.f;
    auto height = [&](SlotMiniGameRouletteReward& cell) {
        auto at = cell.gameObject().getComponent<engine::RectTransform>()->anchoredPosition();
        return std::sin(angle * kRadians) * at.x + std::cos(angle * kRadians) * at.y;
    };
    auto& cells = wheel->_rewardSlotList;
    for (size_t i = 0; i < cells.size(); ++i)
        if (i != 3) EXPECT_GT(height(cells[3]), height(cells[static_cast<long long>(i)]) + 1.f) << i;
    EXPECT_EQ(wheel->_autoText->text(), "auto");

    wheel->OnClickOnceBtn();
    EXPECT_EQ(count("event/roulette"), 1) << "no ticket, no request";
}

// A claim moves the strip on to the next step and opens the reward list with what the reply gave, also when it gave
// no line (the list then shows none), as a claim always ends in that list.
TEST_F(MiniGameScreensTest, AClaimMovesTheStripOnAndEndsInTheRewardList) {
    struct Case {
        const char* name;
        const char* result;
    } cases[] = {
        {"with a line", R"(,"result":[{"type":"Acquire","target":"Magicite","reward_id":0,"amount":30}])"},
        {"with none", ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        seasonal("Roulette", 1);
        auto* tab = panel();
        ASSERT_TRUE(tab);
        auto& strip = *tab->_slotMiniGameMission;
        EXPECT_EQ(strip._countText->text(), "0/3");
        std::string claimed = R"({"contents_id":1,"mini_game_ticket":1,"mini_game_value":0,)"
                              R"("mini_game_mission_count":4,"mini_game_reward_count":1})";
        replies["event/seasonal_miniGame_mission_clear"] = {200,
                                                            R"({"player_event_seasonal":)" + claimed + c.result + "}"};
        // The list's own screen is not built here: its show stops at the missing asset, which names it.
        UIManager::init(ui->addComponent<Runner>());
        auto saved = ResourceManager::instantiator();  // put back after, for the tests that follow
        ResourceManager::instantiator() = [](const std::string&) { return std::shared_ptr<engine::GameObject>(); };
        strip.OnClickGetRewardBtn();
        settle();
        EXPECT_EQ(count("event/seasonal_miniGame_mission_clear"), 1);
        // Both one-time steps claimed: the repeating step asks for 3 + 5 × 1.
        EXPECT_EQ(strip._countText->text(), "4/8");
        EXPECT_EQ(takeErrors(), std::vector<std::string>{"[UI show error] not exist Instantiate asset  RewardList"})
            << "the reward list opens";
        sent.clear();
        UIManager::reset();
        ResourceManager::instantiator() = saved;
        tab->gameObject().destroy();
    }
}

TEST_F(MiniGameScreensTest, ARefusedStackLeavesTheOvenPlayableAndACookBelowFullSendsNothing) {
    seasonal("Oven", 5, 4);
    auto* tab = panel();
    ASSERT_TRUE(tab);
    auto* oven = dynamic_cast<SlotMiniGameOven*>(tab->currentGame());
    ASSERT_TRUE(oven);
    // Which of the small, medium and large fires and the full oven's glow burn.
    auto fires = [&] {
        std::string lit;
        for (auto* node : {oven->_smallParticleSystem.get(), oven->_mediumParticleSystem.get(),
                           oven->_largeParticleSystem.get(), oven->_glowParticleSystem.get()}) {
            auto* fire = node->getComponent<engine::ParticleSystem>();
            lit += fire && fire->isPlaying() ? '1' : '0';
        }
        return lit;
    };
    EXPECT_EQ(oven->stage(), SlotMiniGameOven::Stage::Medium);
    EXPECT_EQ(fires(), "0100");
    EXPECT_EQ(oven->_sliderText->text(), "4/10");
    EXPECT_TRUE(oven->_onceBtn->gameObject().activeSelf());
    EXPECT_FALSE(oven->_cookBtn->gameObject().activeSelf());

    oven->OnClickCookBtn();
    EXPECT_EQ(count("event/oven_complete"), 0) << "a cook below full is refused here";

    // Refused, and the event's page asked again after it fails too: the one refusal is told, and the oven is free
    // all the same.
    expectErrors();
    replies["event/oven_stack"] = {406, R"({"message":"oven_full"})"};
    replies["event/seasonal_event_page"] = {500, R"({"message":"internal_server_error"})"};
    int told = UIManager::toldCount();
    oven->OnClickMultiBtn();
    settle();
    settle();
    EXPECT_EQ(count("event/oven_stack"), 1);
    EXPECT_EQ(count("player/main"), 1) << "the holdings asked again";
    EXPECT_EQ(count("event/seasonal_event_page"), 1) << "and the event";
    EXPECT_EQ(UIManager::toldCount() - told, 1) << "one popup";
    EXPECT_FALSE(oven->getIsPlaying()) << "a refused stack must not hold the popup";
    EXPECT_TRUE(tab->CanOnBack());
    replies.erase("event/seasonal_event_page");

    replies["event/oven_stack"] = {200, played(5, 0, 10, 6)};
    oven->OnClickMultiBtn();
    settle();
    EXPECT_EQ(count("event/oven_stack"), 2);
    EXPECT_NE(forms.back().find("is_max=True"), std::string::npos) << forms.back();
    EXPECT_FALSE(oven->getIsPlaying());
    EXPECT_EQ(oven->stage(), SlotMiniGameOven::Stage::Full);
    EXPECT_EQ(fires(), "0011") << "a full oven burns its large fire and glows";
    EXPECT_EQ(oven->_sliderText->text(), "10/10");
    EXPECT_TRUE(oven->_cookBtn->gameObject().activeSelf());
    EXPECT_FALSE(oven->_slotBtn->gameObject().activeSelf());
    EXPECT_TRUE(oven->_slotResultRewardBtn->gameObject().activeSelf());
}

// A stack whose reply gains nothing still opens the reward list, as every play of the oven does.
TEST_F(MiniGameScreensTest, AStackThatGainsNothingStillOpensTheRewardList) {
    seasonal("Oven", 5, 4);
    auto* tab = panel();
    ASSERT_TRUE(tab);
    auto* oven = dynamic_cast<SlotMiniGameOven*>(tab->currentGame());
    ASSERT_TRUE(oven);
    replies["event/oven_stack"] = {200, played(1, 4, 5, 0)};  // the ticket spent, and no line gained
    // The list's own screen is not built here: its show stops at the missing asset, which names it.
    UIManager::init(ui->addComponent<Runner>());
    auto saved = ResourceManager::instantiator();
    ResourceManager::instantiator() = [](const std::string&) { return std::shared_ptr<engine::GameObject>(); };
    oven->OnClickOnceBtn();
    settle();
    EXPECT_EQ(count("event/oven_stack"), 1);
    EXPECT_EQ(oven->_sliderText->text(), "5/10");
    EXPECT_EQ(takeErrors(), std::vector<std::string>{"[UI show error] not exist Instantiate asset  RewardList"})
        << "the reward list opens";
    EXPECT_FALSE(oven->getIsPlaying());
    UIManager::reset();
    ResourceManager::instantiator() = saved;
}

// A trade made on the short event's floor ends in the reward list, also when its reply gave no line, and its slot
// turns to the traded look.
TEST_F(MiniGameScreensTest, ATradeMadeEndsInTheRewardListAndShowsItselfTraded) {
    auto* trade =
        engine::Layouts::open<SlotShortEventShopTokenTrading>("Event/Slot-ShortEventShopTokenTrading", ui.get());
    ASSERT_NE(trade, nullptr);
    trade->OnCreate();
    UIManager::init(ui->addComponent<Runner>());
    auto saved = ResourceManager::instantiator();
    ResourceManager::instantiator() = [](const std::string&) { return std::shared_ptr<engine::GameObject>(); };
    trade->AfterTrade({});
    settle();
    EXPECT_EQ(takeErrors(), std::vector<std::string>{"[UI show error] not exist Instantiate asset  RewardList"})
        << "the reward list opens";
    EXPECT_EQ(trade->status(), 2);
    UIManager::reset();
    ResourceManager::instantiator() = saved;
}

}  // namespace

}  // namespace mini_game_test
