#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <functional>

#include "engine/camera/CameraRig.h"
#include "engine/input/Input.h"
#include "engine/layout/RectTransform.h"
#include "engine/layout/Theme.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Scene.h"
#include "engine/scene/World.h"
#include "engine/text/Label.h"
#include "engine/widgets/EventSystem.h"
#include "features/battle/battle/engine/CombatMain.h"
#include "features/battle/screens/BattlePopups.h"
#include "features/battle/view/CombatBackground.h"
#include "features/battle/view/CombatCameraManager.h"
#include "features/companions/data/PetDataSet.h"
#include "features/companions/screens/pet/PagePetDungeon.h"
#include "features/contents/abyss/data/AbyssDungeonDataSet.h"
#include "features/contents/abyss/screens/PageAbyssInfinit.h"
#include "features/contents/dungeons/DungeonsUtil.h"
#include "features/contents/dungeons/data/FlyIslandDataSet.h"
#include "features/contents/dungeons/data/MagiciteMineDataSet.h"
#include "features/contents/dungeons/data/SoulDungeonDataSet.h"
#include "features/contents/dungeons/data/WastelandDataSet.h"
#include "features/contents/dungeons/screens/PageFlyIsland.h"
#include "features/contents/dungeons/screens/PageMagiciteMine.h"
#include "features/contents/dungeons/screens/PageSoulDungeon.h"
#include "features/contents/dungeons/screens/PageWasteland.h"
#include "features/contents/dungeons/screens/PopupCorvaneParts.h"
#include "features/contents/islands/data/IslandsDataSet.h"
#include "features/contents/islands/screens/PopupBattleInfoIsland.h"
#include "features/contents/towers/data/TowerDataSet.h"
#include "features/contents/towers/screens/PageTower.h"
#include "features/contents/towers/screens/PageTowerInfinite.h"
#include "features/player/data/PlayerDataSet.h"
#include "features/social/guild/data/GVGDataSet.h"
#include "features/social/guild/screens/PageGVG.h"
#include "foundation/assets/ResourceManager.h"
#include "foundation/core/CommonEnum.h"
#include "foundation/core/FeatureTypeManager.h"
#include "foundation/core/Locale.h"
#include "foundation/core/ZUtil.h"
#include "foundation/session/LoadingManager.h"
#include "foundation/ui/UIManager.h"
#include "others/PlayerNames.h"
#include "support/Driver.h"
#include "support/Holdings.h"
#include "support/IslandsSteps.h"
#include "support/Journey.h"
#include "support/TempFolder.h"
#include "support/TitleSignIn.h"
#include "support/TrackedNames.h"

namespace dungeons_journey {

using namespace features;
using namespace testing_support;

namespace {

auto mine() { return MagiciteMineDataSet::GetPlayerMagiciteMine(); }

/// A fight on foot stands in a hall with its wall and floor drawn, not on the bare clear colour.
bool fightsInAHall() {
    bool found = false;
    for (auto* scene : engine::World::scenes())
        for (auto& root : scene->roots())
            root->visit([&](engine::GameObject& o) {
                if (!o.activeInHierarchy()) return false;
                if (o.name() == "hall_floor") found = true;
                return !found;
            });
    return found;
}

/// From the stage to the mine's page through its button on the world map.
void enterMine(Driver& driver) {
    ASSERT_NO_FATAL_FAILURE(throughWorldmap(driver, "_magiciteMine/_btn"));
    ASSERT_TRUE(driver.until("MagiciteMine").ok);
    driver.wait(1);
}

/// From the stage to the soul dungeon's page, its state come.
void enterSoulDungeon(Driver& driver) {
    ASSERT_NO_FATAL_FAILURE(throughWorldmap(driver, "_soulDungeon/_btn"));
    ASSERT_TRUE(driver.until("SoulDungeon").ok);
    driver.wait(1.5);
}

/// From the stage through the fly island's choice on the world map into the earth ladder's page.
void enterEarthLadder(Driver& driver) {
    ASSERT_NO_FATAL_FAILURE(throughWorldmap(driver, "_flyIsland/_btn"));
    ASSERT_TRUE(driver.until("FlyIslandChoice").ok);
    driver.wait(0.5);
    // The four ladders stand in the middle of the choice, as far from its left edge as from its right.
    if (auto* grid = driver.find("_objList"); grid && grid->parent()) {
        auto rectOf = [](engine::GameObject& o) { return o.getComponent<engine::RectTransform>()->worldRect(); };
        auto body = rectOf(*grid->parent());
        float left = body.x + body.w, right = body.x;
        for (auto& cell : grid->children())
            if (cell->activeSelf()) {
                left = std::min(left, rectOf(*cell).x);
                right = std::max(right, rectOf(*cell).x + rectOf(*cell).w);
            }
        EXPECT_NEAR(left - body.x, body.x + body.w - right, 1.0f) << "the ladders' grid is centred";
    } else {
        ADD_FAILURE() << "no ladders' grid";
    }
    ASSERT_TRUE(tapUnder(driver, "_thisBtn", "Popup-Worldmap_Choice_FlyIsland", 2, 0.4).ok);
    ASSERT_TRUE(driver.until("FlyIsland").ok);
    driver.wait(1);
}

PageMagiciteMine* page() { return UIManager::get<PageMagiciteMine>(UI::Type::MagiciteMine); }

// The veteran's mine: the page opens on the last cleared stage (the next one needs a higher level), a fight of the
// mine's length pays magicite, the confirm leads back to the page with one ticket fewer, and a restart keeps it.
TEST(DungeonsJourney, TheMinePaysMagiciteForATicketAndKeepsItOverARestart) {
    TempFolder dir("dungeons-journey");
    auto options = veteranAtTitleIn(dir);
    int ticketsAfter = 0;
    {
        Driver driver(options);
        std::string why;
        ASSERT_TRUE(signInForHeroes(driver, &why, 4)) << why;
        ASSERT_NO_FATAL_FAILURE(enterMine(driver));
        ASSERT_TRUE(mine());
        int tickets = mine()->ticket;
        ASSERT_GE(tickets, 1);
        ASSERT_NE(page(), nullptr);
        EXPECT_EQ(page()->CurrentStage(), 3) << "stage 4 needs a higher level than the veteran's";
        EXPECT_EQ(page()->_stageText->plainText(), "3");
        // The next stage refuses with the level it needs and the page stays on stage 3.
        ASSERT_TRUE(driver.tap("_nextStageBtn").ok);
        driver.wait(0.5);
        EXPECT_EQ(page()->CurrentStage(), 3);

        ASSERT_TRUE(driver.tap("_rewardInfoBtn").ok);
        ASSERT_TRUE(driver.until("MagiciteMineReward").ok);
        driver.wait(0.5);
        ASSERT_TRUE(tapUnder(driver, "_closeBtn", "Popup-Worldmap_MagiciteMine_RewardList", 0, 0.4).ok);
        driver.wait(0.5);

        BBNumber magicite = PlayerDataSet::playerResource()->magicite;
        auto tracked = testing_support::TrackedNames::listen();
        ASSERT_TRUE(driver.tap("_startBtn").ok);
        ASSERT_TRUE(driver.until("MagiciteMineBattleResult", 90).ok);
        testing_support::TrackedNames::stop(tracked);
        // The fight tells the analytics of its own mode; the page's start tells nothing of its own.
        EXPECT_TRUE(tracked->sent("log_game_mode_magicite_combat"));
        EXPECT_FALSE(tracked->sent("log_mode_Magicite_Mine_combat"));
        driver.wait(0.5);
        EXPECT_EQ(mine()->ticket, tickets - 1);
        EXPECT_GT(PlayerDataSet::playerResource()->magicite.toDouble(), magicite.toDouble());
        EXPECT_FALSE(MagiciteMineDataSet::BattleRewardList.empty()) << "the result shows the fight's magicite";
        EXPECT_TRUE(fightsInAHall()) << "the mine's fight shows its cave";
        shot(driver, "mine-result");
        ASSERT_TRUE(driver.tap("_confirm").ok);
        ASSERT_TRUE(driver.until("MagiciteMine").ok);
        driver.wait(1);
        EXPECT_EQ(page()->_ticketText->plainText(), std::to_string(tickets - 1));
        ticketsAfter = mine()->ticket;
        for (auto& e : driver.unexpectedErrors()) ADD_FAILURE() << "error logged: " << e;
    }
    {
        Driver driver(options);
        std::string why;
        ASSERT_TRUE(signInForHeroes(driver, &why, 4)) << why;
        ASSERT_NO_FATAL_FAILURE(enterMine(driver));
        EXPECT_EQ(mine()->ticket, ticketsAfter);
        EXPECT_EQ(page()->_ticketText->plainText(), std::to_string(ticketsAfter));
    }
}

// Tickets bought for cash and for a video, then all of them swept on a cleared stage: the rewards show and the
// tickets are gone.
TEST(DungeonsJourney, TicketsAreBoughtAndSweptAway) {
    Driver driver(veteranAtTitle());
    std::string why;
    ASSERT_TRUE(signInForHeroes(driver, &why, 4)) << why;
    ASSERT_NO_FATAL_FAILURE(enterMine(driver));
    int tickets = mine()->ticket;
    ASSERT_TRUE(driver.tap("_buyTicketBtn").ok);
    ASSERT_TRUE(driver.until("PayAdv").ok);
    driver.wait(0.5);
    ASSERT_TRUE(driver.tap("_payBtn").ok);
    ASSERT_TRUE(driver.until("RewardList").ok);
    EXPECT_EQ(mine()->ticket, tickets + 1);
    EXPECT_EQ(mine()->buy_ticket_count, 1);
    ASSERT_TRUE(closeRewards(driver));
    ASSERT_TRUE(driver.tap("_advBtn").ok);
    ASSERT_TRUE(driver.until("RewardList", 10).ok);
    EXPECT_EQ(mine()->ticket, tickets + 2);
    ASSERT_TRUE(closeRewards(driver));
    // The video stamped the card, which shows itself over the mine until it is put away.
    ASSERT_TRUE(passStampCard(driver));
    shot(driver, "mine-pay");
    UIManager::hide(UI::Type::PayAdv);
    driver.wait(0.5);
    EXPECT_EQ(page()->_ticketText->plainText(), std::to_string(tickets + 2)) << "the page follows the tickets";

    ASSERT_TRUE(tapOnScreen(driver, "MagiciteMine", "_sweepBtn").ok);
    ASSERT_TRUE(driver.until("MagiciteMineSweep").ok);
    driver.wait(0.5);
    auto* sweep = UIManager::get<PopupMagiciteMineSweep>(UI::Type::MagiciteMineSweep);
    ASSERT_NE(sweep, nullptr);
    EXPECT_EQ(sweep->Count(), 1);
    ASSERT_TRUE(tapUnder(driver, "_plusBtn", "Popup-Worldmap_MagiciteMine_Sweep", 0, 0.3).ok);
    EXPECT_EQ(sweep->Count(), 2);
    shot(driver, "mine-sweep");
    BBNumber magicite = PlayerDataSet::playerResource()->magicite;
    ASSERT_TRUE(tapUnder(driver, "_sweepBtn", "Popup-Worldmap_MagiciteMine_Sweep", 0, 0.4).ok);
    ASSERT_TRUE(driver.until("RewardList").ok);
    EXPECT_EQ(mine()->ticket, tickets);
    EXPECT_GT(PlayerDataSet::playerResource()->magicite.toDouble(), magicite.toDouble());
    EXPECT_FALSE(UIManager::isActive(UI::Type::MagiciteMineSweep)) << "the sweep closes on its reply";
    for (auto& e : driver.unexpectedErrors()) ADD_FAILURE() << "error logged: " << e;
}

// A ticket bought for gems and a sweep, each made by the servers while its reply is lost or comes cut short: after
// the popup the page and the purchase show the tickets, the purchases left and the gems the servers hold.
TEST(DungeonsJourney, MinePaymentsWhoseRepliesAreLostShowTheServersTicketsAndGems) {
    Driver driver(veteranAtTitle());
    std::string why;
    ASSERT_TRUE(signInForHeroes(driver, &why, 4)) << why;
    ASSERT_NO_FATAL_FAILURE(enterMine(driver));
    auto same = [&] {
        EXPECT_EQ(mine()->ticket, serverValue(driver, "player_magicite_mine", "ticket")) << "the tickets shown";
        EXPECT_EQ(page()->_ticketText->plainText(), std::to_string(mine()->ticket)) << "the page's tickets";
        EXPECT_EQ(mine()->buy_ticket_count, serverValue(driver, "player_magicite_mine", "buy_ticket_count"));
        EXPECT_EQ(joinedDifferences(holdingsThatDiffer(driver)), "") << "the holdings differ from the servers'";
    };
    int tickets = mine()->ticket;
    ASSERT_TRUE(driver.tap("_buyTicketBtn").ok);
    ASSERT_TRUE(driver.until("PayAdv").ok);
    driver.wait(0.5);
    driver.loseReply("magicite_mine/buy_ticket");
    ASSERT_TRUE(driver.tap("_payBtn").ok);
    EXPECT_TRUE(closeErrorPopup(driver));
    driver.wait(1);
    EXPECT_EQ(serverValue(driver, "player_magicite_mine", "ticket"), tickets + 1) << "the servers sold the ticket";
    same();
    auto* pay = UIManager::get<PopupPayAdv>(UI::Type::PayAdv);
    ASSERT_NE(pay, nullptr);
    int total = MagiciteMineDataSet::MaxBuyTicketCount;
    EXPECT_EQ(pay->_payCountText->plainText(), std::to_string(total - 1) + "/" + std::to_string(total))
        << "the purchases left";
    UIManager::hide(UI::Type::PayAdv);
    driver.wait(0.5);

    ASSERT_TRUE(tapOnScreen(driver, "MagiciteMine", "_sweepBtn").ok);
    ASSERT_TRUE(driver.until("MagiciteMineSweep").ok);
    driver.wait(0.5);
    driver.loseReply("magicite_mine/sweep", true);
    ASSERT_TRUE(tapUnder(driver, "_sweepBtn", "Popup-Worldmap_MagiciteMine_Sweep", 0, 0.4).ok);
    EXPECT_TRUE(closeErrorPopup(driver));
    driver.wait(1);
    EXPECT_EQ(serverValue(driver, "player_magicite_mine", "ticket"), tickets) << "the servers made the sweep";
    same();
    for (auto& e : driver.unexpectedErrors()) ADD_FAILURE() << "error logged: " << e;
}

// The fly island from the world map: the choice opens the earth ladder on its best floor, whose sweep takes the
// tickets asked for and pays the ladder's material; a fight of the next floor reports its outcome and leads back
// to the same ladder.
TEST(DungeonsJourney, TheEarthLadderSweepsItsBestFloorAndFightsTheNext) {
    Driver driver(veteranAtTitle());
    std::string why;
    ASSERT_TRUE(signInForHeroes(driver, &why, 4)) << why;
    UIManager::HideAllPopup();
    driver.wait(0.5);
    ASSERT_TRUE(driver.tap("_worldmapBtn").ok);
    ASSERT_TRUE(driver.until("Worldmap").ok);
    driver.wait(1);
    // The world map hides the stage, which is then not drawn at all; a ladder's page shows it again behind it.
    auto stageDrawn = [] {
        auto* rig = CombatCameraManager::battleRig.tryGet();
        auto* stage = rig ? rig->stageCam() : nullptr;
        return stage && stage->gameObject().activeSelf();
    };
    EXPECT_FALSE(stageDrawn()) << "the stage is not drawn under the world map";
    auto fly = [] { return FlyIslandDataSet::playerFlyIsland(); };
    ASSERT_TRUE(fly());
    ASSERT_TRUE(driver.tap("_flyIsland/_btn").ok);
    ASSERT_TRUE(driver.until("FlyIslandChoice").ok);
    driver.wait(0.5);
    // A tap beside the ladders closes the choice; the world map's button opens it again.
    {
        auto* choice = UIManager::get<PopupWorldmapChoiceFlyIsland>(UI::Type::FlyIslandChoice);
        ASSERT_TRUE(choice && choice->_dimBtn) << "the choice has no dim to tap beside its panel";
        auto r = choice->_dimBtn->gameObject().getComponent<engine::RectTransform>()->worldRect();
        engine::Vec2 beside{r.x + 24, r.y + 24};
        auto* hit = engine::EventSystem::hit(beside);
        ASSERT_TRUE(hit && (hit == &choice->_dimBtn->gameObject() || hit->isChildOf(choice->_dimBtn->gameObject())))
            << "beside the choice lies " << (hit ? hit->path() : "nothing");
        engine::Input::injectPointerDown(beside);
        driver.frames(1);
        engine::Input::injectPointerUp(beside);
        driver.wait(0.5);
        EXPECT_FALSE(UIManager::isActive(UI::Type::FlyIslandChoice)) << "the tap beside the choice left it open";
        ASSERT_TRUE(driver.tap("_flyIsland/_btn").ok);
        ASSERT_TRUE(driver.until("FlyIslandChoice").ok);
        driver.wait(0.5);
    }
    shot(driver, "fly-choice");
    ASSERT_TRUE(tapUnder(driver, "_thisBtn", "Popup-Worldmap_Choice_FlyIsland", 2, 0.4).ok);
    ASSERT_TRUE(driver.until("FlyIsland").ok);
    driver.wait(1);
    EXPECT_FALSE(UIManager::isActive(UI::Type::FlyIslandChoice)) << "the choice closes once a ladder is entered";
    EXPECT_TRUE(stageDrawn()) << "the ladder's page has the stage behind it";
    auto* page = UIManager::get<PageFlyIsland>(UI::Type::FlyIsland);
    ASSERT_NE(page, nullptr);
    EXPECT_EQ(page->flyIslandId(), 3);
    int best = fly()->getStage(3);
    ASSERT_GE(best, 1);
    EXPECT_EQ(page->currentFloor(), best) << "the page opens on the best floor, ready to sweep";
    {
        // The reward's amount stands in the reward slot; on a bonus day the same amount again follows, coloured.
        auto ladder = FlyIslandDataSet::GetModel(3);
        auto row = FlyIslandDataSet::GetFloorModel(3, best);
        ASSERT_TRUE(ladder && row);
        int amount =
            foundation::FeatureTypeManager::getResultValue(foundation::FeatureType::IncMaterialEarn, row->reward_value);
        auto& slotText = *page->_rewardSlot->_rewardSlot->_amountText;
        auto days = ladder->enter_day;
        for (bool bonus : {false, true}) {
            ladder->enter_day.clear();
            for (int d = 0; bonus && d < 7; ++d) ladder->enter_day.push_back(static_cast<FlyIslandDay>(d));
            page->SelectFloor(best);
            auto plain = std::to_string(amount);
            EXPECT_EQ(slotText.text(),
                      bonus ? plain + "<color=#FFDC47>+" + plain + "</color>"
                            : foundation::ResultItemUtil::getAmountStr(ladder->rewardType, BBNumber(amount), false))
                << (bonus ? "a bonus day" : "another day");
        }
        ladder->enter_day = days;
        page->SelectFloor(best);
    }
    shot(driver, "fly-page");
    ASSERT_TRUE(tapOnScreen(driver, "FlyIsland", "_infoBtn").ok);
    ASSERT_TRUE(driver.until("MonsterInfo").ok);
    driver.wait(0.5);
    {
        // The boss's card names the ladder.
        auto* info = UIManager::get<PopupMonsterInfo>(UI::Type::MonsterInfo);
        ASSERT_NE(info, nullptr);
        auto ladder = FlyIslandDataSet::GetModel(3);
        ASSERT_TRUE(ladder);
        EXPECT_EQ(info->_stageText->plainText(), ladder->getName());
    }
    shot(driver, "fly-boss-card");
    ASSERT_TRUE(tapUnder(driver, "_confirmBtn", "Popup-MonsterInfo", 0, 0.4).ok);
    driver.wait(0.5);
    // The ladder's familiar button opens the familiars, as the other contents' pages do.
    ASSERT_TRUE(tapUnder(driver, "_thisBtn", "_familiarBtn", 0, 0.4).ok);
    ASSERT_TRUE(driver.until("FamiliarList").ok);
    driver.wait(0.5);
    ASSERT_TAP(tapBeside(driver, "FamiliarList"));
    driver.wait(0.5);

    int tickets = fly()->ticket_count;
    ASSERT_GE(tickets, 2);
    BBNumber earth = PlayerDataSet::playerResource()->GetResource(foundation::ResultItemTarget::EarthMaterial);
    ASSERT_TRUE(tapOnScreen(driver, "FlyIsland", "_sweepBtn").ok);
    ASSERT_TRUE(driver.until("MultiPay").ok);
    driver.wait(0.5);
    ASSERT_TRUE(tapUnder(driver, "_confirmBtn", "Popup-MultiPay", 0, 0.4).ok);
    ASSERT_TRUE(driver.until("RewardList").ok);
    EXPECT_LT(fly()->ticket_count, tickets) << "the sweep takes its tickets";
    EXPECT_GT(PlayerDataSet::playerResource()->GetResource(foundation::ResultItemTarget::EarthMaterial).toDouble(),
              earth.toDouble());
    ASSERT_TRUE(closeRewards(driver));
    driver.wait(0.5);

    // The next floor: a fight whose result leads back to the earth ladder.
    if (fly()->ticket_count < 1) return;
    auto* next = driver.find("_scroll");
    ASSERT_NE(next, nullptr);
    page->SelectFloor(best + 1);
    ASSERT_TRUE(tapOnScreen(driver, "FlyIsland", "_battleBtn").ok);
    ASSERT_TRUE(driver.until("BattleResultFlyIsland", 90).ok);
    driver.wait(0.5);
    shot(driver, "fly-result");
    // Behind the result the heads-up tells what the heroes dealt, the boss's last blow with it.
    int dealt = 0;
    for (const char* counter : {"UI-BattleInfo/m_bossDpsText", "UI-BattleInfo/m_dpsText"})
        for (int n = 0; auto* o = driver.find(counter, n); ++n)
            if (auto* label = o->getComponent<engine::Label>(); label && label->plainText() != "0") ++dealt;
    EXPECT_GT(dealt, 0) << "every hero's damage reads 0 behind the result";
    ASSERT_TRUE(tapUnder(driver, "_confirm", "Popup-BattleResult_FlyIsland", 0, 0.4).ok);
    ASSERT_TRUE(driver.until("FlyIsland").ok);
    driver.wait(1);
    EXPECT_EQ(UIManager::get<PageFlyIsland>(UI::Type::FlyIsland)->flyIslandId(), 3);
    for (auto& e : driver.unexpectedErrors()) ADD_FAILURE() << "error logged: " << e;
}

// The earth ladder's sweep and a ticket bought for gems, each made by the servers while its reply is lost or comes
// cut short: after the popup the purchase closes, and the page shows the tickets and the gems the servers hold.
TEST(DungeonsJourney, FlyIslandPaymentsWhoseRepliesAreLostShowTheServersTicketsAndGems) {
    Driver driver(veteranAtTitle());
    std::string why;
    ASSERT_TRUE(signInForHeroes(driver, &why, 4)) << why;
    ASSERT_NO_FATAL_FAILURE(enterEarthLadder(driver));
    auto fly = [] { return FlyIslandDataSet::playerFlyIsland(); };
    auto same = [&] {
        EXPECT_FALSE(UIManager::isActive(UI::Type::MultiPay)) << "the popup stays on counts that are past";
        EXPECT_EQ(fly()->ticket_count, serverValue(driver, "player_fly_island", "ticket_count")) << "the tickets";
        EXPECT_EQ(fly()->buy_ticket_count, serverValue(driver, "player_fly_island", "buy_ticket_count"));
        EXPECT_EQ(joinedDifferences(holdingsThatDiffer(driver)), "") << "the holdings differ from the servers'";
    };
    int tickets = fly()->ticket_count;
    ASSERT_GE(tickets, 1);
    ASSERT_TRUE(tapOnScreen(driver, "FlyIsland", "_sweepBtn").ok);
    ASSERT_TRUE(driver.until("MultiPay").ok);
    driver.wait(0.5);
    driver.loseReply("fly_island/sweep");
    ASSERT_TRUE(tapUnder(driver, "_confirmBtn", "Popup-MultiPay", 0, 0.4).ok);
    EXPECT_TRUE(closeErrorPopup(driver));
    driver.wait(1);
    EXPECT_LT(serverValue(driver, "player_fly_island", "ticket_count"), tickets) << "the servers made the sweep";
    same();

    ASSERT_TRUE(tapOnScreen(driver, "FlyIsland", "_buyTicketBtn").ok);
    ASSERT_TRUE(driver.until("MultiPay").ok);
    driver.wait(0.5);
    int64_t bought = serverValue(driver, "player_fly_island", "buy_ticket_count");
    driver.loseReply("fly_island/buy_ticket", true);
    ASSERT_TRUE(tapUnder(driver, "_confirmBtn", "Popup-MultiPay", 0, 0.4).ok);
    EXPECT_TRUE(closeErrorPopup(driver));
    driver.wait(1);
    EXPECT_GT(serverValue(driver, "player_fly_island", "buy_ticket_count"), bought) << "the servers sold the ticket";
    same();
    for (auto& e : driver.unexpectedErrors()) ADD_FAILURE() << "error logged: " << e;
}

// The soul dungeon opens on the difficulty of the best floor: a cleared floor is swept for the hero's souls and its
// result closes over the page; the next floor's fight reports its outcome and leads back to the page.
TEST(DungeonsJourney, TheSoulDungeonSweepsAClearedFloorAndFightsTheNext) {
    Driver driver(veteranAtTitle());
    std::string why;
    ASSERT_TRUE(signInForHeroes(driver, &why, 4)) << why;
    ASSERT_NO_FATAL_FAILURE(enterSoulDungeon(driver));
    auto soul = [] { return SoulDungeonDataSet::playerSoulDungeon(); };
    auto* page = UIManager::get<PageSoulDungeon>(UI::Type::SoulDungeon);
    ASSERT_NE(page, nullptr);
    ASSERT_TRUE(soul());
    EXPECT_EQ(page->difficulty(), SoulDungeonDifficulty::Hard) << "floor 6 is a hard floor";
    shot(driver, "soul-page");

    // Floor 6 is the second hard floor: cleared, so it sweeps.
    ASSERT_TRUE(tapOnScreen(driver, "SoulDungeon", "_detailBtn", 1).ok);
    ASSERT_TRUE(driver.until("SoulDungeonEnemyInfo").ok);
    driver.wait(0.5);
    ASSERT_TRUE(tapUnder(driver, "_closeBtn", "Popup-Worldmap_Soul_EnemyInfo", 0, 0.4).ok);
    driver.wait(0.5);
    ASSERT_TRUE(tapOnScreen(driver, "SoulDungeon", "_battleBtn", 1).ok);
    driver.wait(0.3);
    ASSERT_EQ(page->currentModelId(), 6);
    int tickets = soul()->ticket_count;
    ASSERT_TRUE(tapOnScreen(driver, "SoulDungeon", "_sweepBtn").ok);
    ASSERT_TRUE(confirmYes(driver));
    ASSERT_TRUE(driver.until("BattleResultSoul").ok);
    driver.wait(1);
    EXPECT_EQ(soul()->ticket_count, tickets - 1);
    EXPECT_TRUE(soul()->isAlreadyPlay(6));
    EXPECT_FALSE(SoulDungeonDataSet::rewardItemList.empty());
    ASSERT_TRUE(tapUnder(driver, "_confirm", "Popup-BattleResult_SoulDungeon", 0, 0.4).ok);
    driver.wait(0.5);
    EXPECT_TRUE(UIManager::isActive(UI::Type::SoulDungeon)) << "a sweep's result closes over the page";

    // Floor 7, the next one, is fought.
    ASSERT_TRUE(tapOnScreen(driver, "SoulDungeon", "_battleBtn", 2).ok);
    driver.wait(0.3);
    ASSERT_EQ(page->currentModelId(), 7);
    ASSERT_TRUE(tapOnScreen(driver, "SoulDungeon", "_battleBtn", 4).ok);
    // The page stays under the cover until the fight, a second into its set-up, puts it away.
    auto mode = [] { return CombatMain::instance() ? CombatMain::instance()->m_gameMode : GameMode::None; };
    for (int i = 0; i < 600 && mode() != GameMode::SoulDungeon; ++i) driver.frames(1);
    ASSERT_EQ(mode(), GameMode::SoulDungeon);
    EXPECT_TRUE(UIManager::isActive(UI::Type::SoulDungeon)) << "the page went before the fight was set up";
    ASSERT_TRUE(driver.until("BattleResultSoul", 120).ok);
    EXPECT_FALSE(UIManager::isActive(UI::Type::SoulDungeon)) << "the fight puts the page away";
    driver.wait(1);
    shot(driver, "soul-result");
    EXPECT_TRUE(fightsInAHall()) << "the soul dungeon's fight shows its hall";
    ASSERT_TRUE(tapUnder(driver, "_confirm", "Popup-BattleResult_SoulDungeon", 0, 0.4).ok);
    ASSERT_TRUE(driver.until("SoulDungeon").ok);
    for (auto& e : driver.unexpectedErrors()) ADD_FAILURE() << "error logged: " << e;
}

// A refresh paid in cubes that the servers make while its reply is lost, or comes cut short: after the popup the page
// shows the servers' floors, the cubes shown are those the servers hold, and the next paid refresh goes through.
TEST(DungeonsJourney, ASoulRefreshPaidInCubesWhoseReplyIsLostShowsTheServersCubes) {
    Driver driver(veteranOnStage());
    std::string why;
    ASSERT_TRUE(driver.start(&why)) << why;
    ASSERT_NO_FATAL_FAILURE(enterSoulDungeon(driver));
    auto soul = [] { return SoulDungeonDataSet::playerSoulDungeon(); };
    auto cubes = [] { return PlayerDataSet::playerResource()->cube; };
    auto heroes = [&] { return soul()->currentHeroId(1) * 100 + soul()->currentHeroId(2); };
    ASSERT_GT(soul()->refresh_count, 0);
    ASSERT_TRUE(tapOnScreen(driver, "SoulDungeon", "_refreshBtn").ok) << "the free refresh";
    driver.wait(1);
    ASSERT_EQ(soul()->refresh_count, 0);
    for (bool cut : {false, true}) {
        SCOPED_TRACE(cut ? "cut short" : "lost");
        int64_t before = cubes();
        int shown = heroes();
        driver.loseReply("soul_dungeon/refresh_cube", cut);
        ASSERT_TRUE(tapOnScreen(driver, "SoulDungeon", "_refreshBtn").ok);
        EXPECT_TRUE(closeErrorPopup(driver));
        driver.wait(1);
        EXPECT_EQ(serverValue(driver, "player_resource", "cube"), before - 50) << "the servers made the refresh";
        EXPECT_EQ(cubes(), serverValue(driver, "player_resource", "cube")) << "the cubes shown are not the servers'";
        EXPECT_NE(heroes(), shown) << "the floors shown are not the servers'";
        EXPECT_EQ(joinedDifferences(holdingsThatDiffer(driver)), "") << "the holdings differ from the servers'";
    }
    int64_t before = cubes();
    ASSERT_TRUE(tapOnScreen(driver, "SoulDungeon", "_refreshBtn").ok);
    driver.wait(1);
    EXPECT_EQ(cubes(), before - 50) << "the next paid refresh is refused";
    EXPECT_FALSE(UIManager::isActive(UI::Type::SystemPopup));
    for (auto& e : driver.unexpectedErrors()) ADD_FAILURE() << "error logged: " << e;
}

// A sweep that the servers make while its reply is lost, or comes cut short: after the popup the page shows the
// tickets the servers hold and the floor as played, and what it paid is held as the servers say.
TEST(DungeonsJourney, ASoulSweepWhoseReplyIsLostShowsTheServersTickets) {
    Driver driver(veteranOnStage());
    std::string why;
    ASSERT_TRUE(driver.start(&why)) << why;
    ASSERT_NO_FATAL_FAILURE(enterSoulDungeon(driver));
    auto soul = [] { return SoulDungeonDataSet::playerSoulDungeon(); };
    auto* page = UIManager::get<PageSoulDungeon>(UI::Type::SoulDungeon);
    ASSERT_NE(page, nullptr);
    int tickets = soul()->ticket_count;
    ASSERT_TRUE(tapOnScreen(driver, "SoulDungeon", "_battleBtn", 1).ok);
    driver.wait(0.3);
    ASSERT_EQ(page->currentModelId(), 6);
    driver.loseReply("soul_dungeon/sweep");
    ASSERT_TRUE(tapOnScreen(driver, "SoulDungeon", "_sweepBtn").ok);
    ASSERT_TRUE(confirmYes(driver));
    EXPECT_TRUE(closeErrorPopup(driver));
    driver.wait(1);
    EXPECT_EQ(serverValue(driver, "player_soul_dungeon", "ticket_count"), tickets - 1) << "the servers made the sweep";
    EXPECT_EQ(soul()->ticket_count, tickets - 1) << "the tickets shown are not the servers'";
    EXPECT_TRUE(soul()->isAlreadyPlay(6)) << "the floor swept is shown as open";
    EXPECT_EQ(joinedDifferences(holdingsThatDiffer(driver)), "") << "the holdings differ from the servers'";
    for (auto& e : driver.unexpectedErrors()) ADD_FAILURE() << "error logged: " << e;
}

namespace {

/// A start that takes a ticket: how to reach its page and start, and what it takes as the servers count it, as the
/// client holds it and as the page shows it.
struct LostStart {
    const char* name;
    const char* action;
    std::function<void(Driver&)> enterAndChoose;
    std::function<bool(Driver&)> start;
    std::function<int64_t(Driver&)> held;
    std::function<int64_t()> shown;
    std::function<int64_t()> onPage;
    /// Whether a refused or lost start tells the player; the pet dungeon's start has a failure path of its own that
    /// shows nothing and leaves a warning in the log.
    bool told = true;
};

std::function<int64_t(Driver&)> serverCount(const char* record, const char* field) {
    return [record, field](Driver& driver) { return serverValue(driver, record, field); };
}

/// The first count a label's text writes ("3/5", "3 / 5", "Tries: 3"); -1 when it writes none.
int64_t leadingCount(const engine::Label& label) {
    std::string text = label.plainText();
    size_t from = text.find_first_of("0123456789");
    if (from == std::string::npos) return -1;
    std::string count;
    for (size_t i = from; i < text.size() && (std::isdigit(static_cast<unsigned char>(text[i])) || text[i] == ','); ++i)
        if (text[i] != ',') count += text[i];
    return std::stoll(count);
}

/// The endless tower's free tries left and its tickets, from the tries made and the tickets.
int64_t endlessTries(int64_t tryCount, int64_t tickets) {
    auto c = TowerDataSet::getTowerConstModel();
    return (c ? c->try_count_infinite : 0) - tryCount + tickets;
}

/// Two starts of the case, the first reply lost, the second cut short: each time the player is told once (or, where
/// the start says nothing of a failure, not at all), the servers take one, and the client and the page show what they
/// hold once the popup is closed.
void playLostStarts(const LostStart& c) {
    Driver driver(veteranAtTitle());
    std::string why;
    ASSERT_TRUE(signInForHeroes(driver, &why, 4)) << why;
    ASSERT_NO_FATAL_FAILURE(c.enterAndChoose(driver));
    for (bool cut : {false, true}) {
        SCOPED_TRACE(cut ? "cut short" : "lost");
        int64_t held = c.held(driver);
        ASSERT_GE(held, 1);
        ASSERT_EQ(c.onPage(), held) << "the page before the start";
        driver.loseReply(c.action, cut);
        int toldBefore = UIManager::toldCount();
        ASSERT_TRUE(c.start(driver));
        // A reply cut short is told even where the start's own failure path says nothing: it is no refusal.
        bool tells = c.told || cut;
        if (tells) {
            // Told once, by a popup or by the start's own toast.
            ASSERT_TRUE(waitUntil(
                driver, [&] { return UIManager::toldCount() > toldBefore; }, 5))
                << "the player is told";
            driver.wait(0.3);
            closeErrorPopup(driver);
            driver.wait(1.5);
        } else {
            driver.wait(3);
        }
        EXPECT_EQ(UIManager::toldCount() - toldBefore, tells ? 1 : 0) << "told once, or not at all";
        EXPECT_FALSE(UIManager::isActive(UI::Type::SystemPopup)) << "a second popup";
        EXPECT_EQ(c.held(driver), held - 1) << "the servers took a ticket";
        EXPECT_EQ(c.shown(), held - 1) << "the tickets held";
        EXPECT_EQ(c.onPage(), held - 1) << "the page's tickets";
        EXPECT_EQ(joinedDifferences(holdingsThatDiffer(driver)), "") << "the holdings differ from the servers'";
        EXPECT_FALSE(foundation::LoadingManager::GetNowLoading(foundation::LoadingType::Server));
    }
    for (auto& e : driver.unexpectedErrors()) ADD_FAILURE() << "error logged: " << e;
}

/// Each start that takes a ticket, with the way to it and its counts.
const std::vector<LostStart>& ticketStarts() {
    static const std::vector<LostStart> cases = {
        {"soul dungeon", "soul_dungeon/start",
         [](Driver& driver) {
             ASSERT_NO_FATAL_FAILURE(enterSoulDungeon(driver));
             ASSERT_TRUE(tapOnScreen(driver, "SoulDungeon", "_battleBtn", 2).ok);
             driver.wait(0.3);
             ASSERT_EQ(UIManager::get<PageSoulDungeon>(UI::Type::SoulDungeon)->currentModelId(), 7);
         },
         [](Driver& driver) { return tapOnScreen(driver, "SoulDungeon", "_battleBtn", 4).ok; },
         serverCount("player_soul_dungeon", "ticket_count"),
         [] { return SoulDungeonDataSet::playerSoulDungeon()->ticket_count; },
         [] { return leadingCount(*UIManager::get<PageSoulDungeon>(UI::Type::SoulDungeon)->_ticketCountText); }},
        {"mine", "magicite_mine/battle_start", [](Driver& driver) { ASSERT_NO_FATAL_FAILURE(enterMine(driver)); },
         [](Driver& driver) { return driver.tap("_startBtn").ok; }, serverCount("player_magicite_mine", "ticket"),
         [] { return mine()->ticket; }, [] { return leadingCount(*page()->_ticketText); }},
        {"flying islands", "fly_island/start",
         [](Driver& driver) {
             ASSERT_NO_FATAL_FAILURE(enterEarthLadder(driver));
             auto* fly = UIManager::get<PageFlyIsland>(UI::Type::FlyIsland);
             fly->SelectFloor(fly->currentFloor() + 1);
         },
         [](Driver& driver) { return tapOnScreen(driver, "FlyIsland", "_battleBtn").ok; },
         serverCount("player_fly_island", "ticket_count"),
         [] { return FlyIslandDataSet::playerFlyIsland()->ticket_count; },
         [] { return leadingCount(*UIManager::get<PageFlyIsland>(UI::Type::FlyIsland)->_ticketCountText); }},
        {"sky tower", "tower/tower_start",
         [](Driver& driver) {
             ASSERT_NO_FATAL_FAILURE(throughTowerChoice(driver, 0));
             ASSERT_TRUE(driver.until("Tower").ok);
             ASSERT_TRUE(driver.until("TowerSeasonReward").ok);
             driver.wait(1);
             ASSERT_TRUE(driver.tap("_confimBtn").ok);
             ASSERT_TRUE(driver.until("RewardList").ok);
             driver.wait(1);
             UIManager::HideAllPopup();
             driver.wait(0.5);
         },
         [](Driver& driver) { return driver.tap("_enterBtn").ok; }, serverCount("player_tower", "ticket_count"),
         [] { return TowerDataSet::getPlayerTower()->ticket_count; },
         [] { return leadingCount(*UIManager::get<PageTower>(UI::Type::Tower)->_ticketCountText); }},
        // The endless tower's start on a new floor takes a free try while there is one, then a ticket.
        {"endless tower", "tower/tower_infinite_start",
         [](Driver& driver) {
             ASSERT_NO_FATAL_FAILURE(throughTowerChoice(driver, 1));
             ASSERT_TRUE(driver.until("TowerInfinite").ok);
             ASSERT_TRUE(driver.until("PopupMoneyInfo").ok);
             driver.wait(1);
             ASSERT_TRUE(driver.tap("_claimBtn").ok);
             EXPECT_TRUE(closeRewards(driver));
             driver.wait(1);
         },
         [](Driver& driver) { return driver.tap("_enterBtn").ok; },
         [](Driver& driver) {
             return endlessTries(serverValue(driver, "player_tower_infinite", "try_count"),
                                 serverValue(driver, "player_tower_infinite", "ticket_count"));
         },
         [] {
             auto tower = TowerDataSet::getPlayerTowerInfinite();
             return endlessTries(tower->try_count, tower->ticket_count);
         },
         [] {
             auto* tower = UIManager::get<PageTowerInfinite>(UI::Type::TowerInfinite);
             return leadingCount(*tower->_tryCountText) + leadingCount(*tower->_tokenUIObjEnum->_enumValueText);
         }},
        {"pet dungeon", "pet/dungeon_battle_start",
         [](Driver& driver) {
             ASSERT_NO_FATAL_FAILURE(throughWastelandChoice(driver, "_petDungeonBtn/_thisBtn", "PetDungeon"));
         },
         [](Driver& driver) { return driver.tap("_challengeBtn").ok; },
         serverCount("player_pet_dungeon", "ticket_count"),
         [] { return PetDataSet::GetPlayerPetDungeon()->ticket_count; },
         [] { return leadingCount(*UIManager::get<PagePetDungeon>(UI::Type::PetDungeon)->_ticketText); }, false},
        {"abyss", "abyss/battle_start",
         [](Driver& driver) {
             UIManager::HideAllPopup();
             driver.wait(0.5);
             ASSERT_TRUE(driver.tap("tBtn_BattleAbyssBoss").ok);
             ASSERT_TRUE(driver.until("PageAbyssInfinit").ok);
             ASSERT_TRUE(driver.until("PopupAbyssRollbackClaim").ok);
             driver.wait(0.5);
             ASSERT_TRUE(driver.tap("_claimBtn").ok);
             ASSERT_TRUE(driver.until("RewardList").ok);
             UIManager::HideAllPopup();
             driver.wait(0.5);
         },
         [](Driver& driver) { return driver.tap("tBtn_challenge").ok; }, serverCount("player_abyss", "ticket_count"),
         [] { return AbyssDungeonDataSet::GetPlayerAbyss()->ticket_count; },
         [] {
             auto* abyss = UIManager::get<PageAbyssInfinit>(UI::Type::PageAbyssInfinit);
             return leadingCount(*abyss->tObjEnumSlot->_enumValueText);
         }},
        {"guild war", "gvg/battle_start", [](Driver& driver) { ASSERT_NO_FATAL_FAILURE(throughGuildWar(driver)); },
         [](Driver& driver) {
             if (!tapOnScreen(driver, "GVG", "_battleBtn").ok) return false;
             driver.wait(0.8);
             return !UIManager::isActive(UI::Type::CommonPopup) || confirmYes(driver);
         },
         [](Driver& driver) { return serverNoteValue(driver, "gvg", "player_gvg", "ticket"); },
         [] { return GVGDataSet::PlayerGVG()->ticket; },
         [] { return leadingCount(*UIManager::get<PageGVG>(UI::Type::GVG)->_ticketText); }},
        {"islands' attack", "islands/attack_start",
         [](Driver& driver) {
             ASSERT_NO_FATAL_FAILURE(openIslands(driver));
             ASSERT_NO_FATAL_FAILURE(openIslandAttack(driver, 104, 1));
         },
         [](Driver& driver) { return driver.tap("Btn_OK").ok; }, serverCount("player_islands_wallet", "isl_ticket"),
         [] { return IslandsDataSet::Wallet()->isl_ticket; },
         [] {
             auto* popup = UIManager::get<PopupBattleInfoIsland>(UI::Type::PopupBattleInfoIsland);
             return leadingCount(*popup->_ticketEnum->_enumValueText);
         }},
    };
    return cases;
}

/// A start the servers refuse, in words of their own and with their error: each time the player is told once, in
/// those words, the overlay ends, and the page and the holdings keep what the servers hold.
void playRefusedStarts(const LostStart& c) {
    Driver driver(veteranAtTitle());
    std::string why;
    ASSERT_TRUE(signInForHeroes(driver, &why, 4)) << why;
    ASSERT_NO_FATAL_FAILURE(c.enterAndChoose(driver));
    struct Refusal {
        int status;
        const char* code;
        const char* text;
    } refusals[] = {{406, "lack_ticket", "SERVER_lack_ticket"}, {500, "", "SERVER_internal_server_error"}};
    for (auto& r : refusals) {
        SCOPED_TRACE(r.status);
        int64_t held = c.held(driver);
        driver.fail(c.action, r.status, r.code);
        int toldBefore = UIManager::toldCount();
        ASSERT_TRUE(c.start(driver));
        if (c.told) {
            ASSERT_TRUE(waitUntil(
                driver, [&] { return UIManager::toldCount() > toldBefore; }, 5))
                << "the player is told";
            driver.wait(0.5);
            std::string said = driver.tree() + toastsShown();
            EXPECT_NE(said.find(foundation::Locale::get(r.text)), std::string::npos) << "told in other words";
            closeErrorPopup(driver);
            driver.wait(1.5);
        } else {
            driver.wait(3);
        }
        EXPECT_EQ(UIManager::toldCount() - toldBefore, c.told ? 1 : 0) << "told once, or not at all";
        EXPECT_FALSE(foundation::LoadingManager::GetNowLoading()) << "an overlay stays up";
        EXPECT_EQ(c.held(driver), held) << "the servers took nothing";
        EXPECT_EQ(c.shown(), held) << "the tickets held";
        EXPECT_EQ(c.onPage(), held) << "the page's tickets";
        EXPECT_EQ(joinedDifferences(holdingsThatDiffer(driver)), "") << "the holdings differ from the servers'";
    }
    EXPECT_TRUE(driver.home().ok) << "the way home";
    for (auto& e : driver.unexpectedErrors())
        if (e.find("fail406") == std::string::npos && e.find("fail500") == std::string::npos)
            ADD_FAILURE() << "error logged: " << e;
}

}  // namespace

// Each start that takes a ticket, whose reply is lost or comes cut short after the servers took it: the player is
// told once, and after the popup the page shows the tickets the servers hold, and the holdings are theirs.
TEST(DungeonsJourney, StartsWhoseRepliesAreLostShowTheServersTickets) {
    for (const auto& c : ticketStarts()) {
        SCOPED_TRACE(c.name);
        playLostStarts(c);
    }
}

// Each start that takes a ticket, refused by the servers in words of their own or with their error: the player is
// told once in those words, and the page plays on with the tickets the servers hold.
TEST(DungeonsJourney, StartsTheServersRefuseAreToldInTheirWords) {
    for (const auto& c : ticketStarts()) {
        SCOPED_TRACE(c.name);
        playRefusedStarts(c);
    }
}

// A page opened straight, not from the world map, has no state until its own reply: the floors wait for it without
// an error, and then each shows the enemy hero the servers set on it.
TEST(DungeonsJourney, TheSoulDungeonOpenedStraightShowsItsEnemiesOnceItsStateComes) {
    Driver driver(veteranAtTitle());
    std::string why;
    ASSERT_TRUE(signInForHeroes(driver, &why, 4)) << why;
    ASSERT_FALSE(SoulDungeonDataSet::playerSoulDungeon()) << "no world map page has brought the state yet";
    ASSERT_TRUE(driver.open("SoulDungeon").ok);
    driver.wait(1.5);
    auto soul = SoulDungeonDataSet::playerSoulDungeon();
    ASSERT_TRUE(soul);
    auto* page = UIManager::get<PageSoulDungeon>(UI::Type::SoulDungeon);
    ASSERT_NE(page, nullptr);
    int shown = 0;
    for (auto* slot : page->_slotList.all()) {
        if (!slot->gameObject().activeSelf()) continue;
        ++shown;
        auto want = ResourceManager::getHeroThumbnail(soul->currentHeroId(slot->floor()), 1);
        ASSERT_TRUE(want) << "floor " << slot->floor();
        EXPECT_EQ(slot->_bossImage->sprite(), want) << "floor " << slot->floor();
    }
    EXPECT_EQ(shown, 4);
    for (auto& e : driver.unexpectedErrors()) ADD_FAILURE() << "error logged: " << e;
}

// A result the servers refuse leaves nobody on a finished fight: after the error popup the content's page is back,
// with no result opened.
TEST(DungeonsJourney, ARefusedResultLeadsBackToThePage) {
    Driver driver(veteranAtTitle());
    std::string why;
    ASSERT_TRUE(signInForHeroes(driver, &why, 4)) << why;
    ASSERT_NO_FATAL_FAILURE(enterMine(driver));
    driver.fail("magicite_mine/battle_end", 500);
    ASSERT_TRUE(driver.tap("_startBtn").ok);
    ASSERT_TRUE(waitUntil(driver, [] { return UIManager::isActive(UI::Type::SystemPopup); }, 90));
    EXPECT_TRUE(closeErrorPopup(driver));
    ASSERT_TRUE(driver.until("MagiciteMine", 10).ok);
    EXPECT_FALSE(UIManager::isActive(UI::Type::MagiciteMineBattleResult));
    EXPECT_FALSE(foundation::LoadingManager::GetNowLoading(foundation::LoadingType::Server)) << "the cover lifts";
}

/// From the stage to the wasteland's page through its choice on the world map.
void enterWasteland(Driver& driver) {
    ASSERT_NO_FATAL_FAILURE(throughWastelandChoice(driver, "_wastelandBtn/_thisBtn", "Wasteland"));
    EXPECT_FALSE(UIManager::isActive(UI::Type::WastelandChoice)) << "the choice closes once the wasteland is entered";
}

int64_t cores() { return PlayerDataSet::playerResource()->core; }

// The veteran's wasteland: its best run and top three on the page, a timed fight against the golem that pays
// cores, back to the page; home, the ship parts from the home screen, an upgrade with its new rank and chance, and
// after a restart the rank is kept.
TEST(DungeonsJourney, TheWastelandPaysCoresThatUpgradeAShipPart) {
    TempFolder dir("wasteland-journey");
    auto options = veteranAtTitleIn(dir);
    int rankAfter = 0;
    {
        Driver driver(options);
        std::string why;
        ASSERT_TRUE(signInForHeroes(driver, &why, 4)) << why;
        ASSERT_NO_FATAL_FAILURE(enterWasteland(driver));
        auto* page = UIManager::get<PageWasteland>(UI::Type::Wasteland);
        ASSERT_NE(page, nullptr);
        EXPECT_NE(page->_bestLevelText->plainText().find("12"), std::string::npos) << page->_bestLevelText->plainText();
        EXPECT_EQ(page->_rankingFirstText->plainText(), sandbox::playerName(50001));
        EXPECT_FALSE(page->_remainTimeText->plainText().empty()) << "the period counts down";
        shot(driver, "wasteland-page");
        ASSERT_TRUE(driver.tap("_rewardBtn").ok);
        ASSERT_TRUE(driver.until("WastelandReward").ok);
        driver.wait(0.5);
        ASSERT_TRUE(tapUnder(driver, "_closeBtn", "Popup-Worldmap_Wasteland_RewardList", 0, 0.4).ok);
        driver.wait(0.5);
        ASSERT_TRUE(driver.tap("_bestInfoBtn").ok);
        ASSERT_TRUE(driver.until("WastelandBattleInfo").ok);
        driver.wait(0.5);
        auto* record = UIManager::get<PopupWastelandBattleInfo>(UI::Type::WastelandBattleInfo);
        ASSERT_NE(record, nullptr);
        EXPECT_EQ(record->_mvpDamageText->plainText(), BBNumber(96000).toSimpleString(0, 2)) << "hero 2 dealt the most";
        ASSERT_TRUE(tapUnder(driver, "_closeBtn", "Popup-Worldmap_Wasteland_BattleInfo", 0, 0.4).ok);
        driver.wait(0.5);
        // The familiar button opens the familiars of the wasteland party.
        ASSERT_TRUE(driver.tap("_familiarBtn/_thisBtn").ok);
        ASSERT_TRUE(driver.until("FamiliarList").ok);
        driver.wait(0.5);
        ASSERT_TAP(tapBeside(driver, "FamiliarList"));
        driver.wait(0.5);

        int64_t coresBefore = cores();
        {
            // The golem's fight: its start line follows its tracking event, and the clouds drift slowly behind the
            // ship, as in every boss's fight.
            StartOrder order;
            ASSERT_TRUE(driver.tap("_challengeBtn").ok);
            ASSERT_TRUE(waitUntil(driver, [] { return CombatMain::isPlaying(); }, 60));
            auto tracked = order.at("track log_game_mode_wasteland_combat");
            auto logged = order.at("log CombatWastelandState :: OnBegin() param is null");
            ASSERT_LT(logged, order.count()) << "the fight's start is logged";
            EXPECT_LT(tracked, logged);
            auto* main = CombatMain::instance();
            auto* bg = main ? main->m_combatBg.tryGet() : nullptr;
            ASSERT_TRUE(bg && bg->bgObject);
            EXPECT_FLOAT_EQ(bg->bgObject->m_curFlowSpd, 0.1f);
        }
        ASSERT_TRUE(driver.until("BattleResultWasteland", 120).ok);
        driver.wait(0.5);
        EXPECT_GT(cores(), coresBefore) << "the fight pays cores";
        bool coreLine = false;
        for (auto& line : WastelandDataSet::RewardList) coreLine |= line->target == foundation::ResultItemTarget::Core;
        EXPECT_TRUE(coreLine) << "the result shows the cores";
        shot(driver, "wasteland-result");
        ASSERT_TRUE(tapUnder(driver, "_confirm", "Popup-BattleResult_Wasteland", 0, 0.4).ok);
        ASSERT_TRUE(driver.until("Wasteland").ok);
        driver.wait(1);

        ASSERT_TRUE(tapOnScreen(driver, "Wasteland", "_homeBtn").ok);
        ASSERT_TRUE(driver.until("Home").ok);
        driver.wait(2);
        ASSERT_TRUE(driver.tap("_corvanePartsBtn").ok);
        ASSERT_TRUE(driver.until("CorvaneParts").ok);
        driver.wait(0.5);
        shot(driver, "parts-list");
        auto part = WastelandDataSet::GetCorvaneParts(1);
        ASSERT_TRUE(part);
        int rank = part->level;
        ASSERT_TRUE(tapUnder(driver, "_thisBtn", "Popup-CorvaneParts", 0, 0.4).ok);
        ASSERT_TRUE(driver.until("CorvanePartsUpgrade").ok);
        driver.wait(0.5);
        auto* upgrade = UIManager::get<PopupCorvanePartsUpgrade>(UI::Type::CorvanePartsUpgrade);
        ASSERT_NE(upgrade, nullptr);
        EXPECT_EQ(upgrade->partsId(), 1);
        std::string chance = upgrade->_percentDescText->plainText();
        int64_t before = cores();
        ASSERT_TRUE(tapOnScreen(driver, "CorvanePartsUpgrade", "_upgradeBtn").ok);
        driver.wait(1);
        EXPECT_LT(cores(), before) << "the attempt costs cores";
        rankAfter = WastelandDataSet::GetCorvaneParts(1)->level;
        EXPECT_NE(upgrade->_currentLevelText->plainText().find(std::to_string(rankAfter)), std::string::npos);
        if (rankAfter != rank) EXPECT_NE(upgrade->_percentDescText->plainText(), chance) << "a new rank, a new chance";
        shot(driver, "parts-upgrade");
        for (auto& e : driver.unexpectedErrors()) ADD_FAILURE() << "error logged: " << e;
    }
    {
        Driver driver(options);
        std::string why;
        ASSERT_TRUE(signInForHeroes(driver, &why, 4)) << why;
        ASSERT_TRUE(WastelandDataSet::GetCorvaneParts(1));
        EXPECT_EQ(WastelandDataSet::GetCorvaneParts(1)->level, rankAfter) << "the rank survives a restart";
    }
}

// A ship part's upgrade whose reply is lost or comes cut short after the servers took its cores and rolled its rank:
// after the one popup the upgrade shows the servers' rank, its cost and cores, and the holdings are theirs.
TEST(DungeonsJourney, APartUpgradeWhoseReplyIsLostShowsTheServersRankAndCores) {
    Driver driver(veteranAtTitle());
    std::string why;
    ASSERT_TRUE(signInForHeroes(driver, &why, 4)) << why;
    ASSERT_TRUE(driver.tap("_corvanePartsBtn").ok);
    ASSERT_TRUE(driver.until("CorvaneParts").ok);
    driver.wait(0.5);
    ASSERT_TRUE(tapUnder(driver, "_thisBtn", "Popup-CorvaneParts", 0, 0.4).ok);
    ASSERT_TRUE(driver.until("CorvanePartsUpgrade").ok);
    driver.wait(0.5);
    auto* upgrade = UIManager::get<PopupCorvanePartsUpgrade>(UI::Type::CorvanePartsUpgrade);
    ASSERT_EQ(upgrade->partsId(), 1);
    for (bool cut : {false, true}) {
        SCOPED_TRACE(cut ? "cut short" : "lost");
        int64_t held = serverValue(driver, "player_resource", "core");
        driver.loseReply("wasteland/upgrade_corvane_parts", cut);
        ASSERT_TRUE(tapOnScreen(driver, "CorvanePartsUpgrade", "_upgradeBtn").ok);
        EXPECT_TRUE(closeErrorPopup(driver)) << "one popup tells of the failure";
        driver.wait(1);
        ASSERT_LT(serverValue(driver, "player_resource", "core"), held) << "the servers took the cores";
        int64_t rank = serverRowValue(driver, "corvane_parts", "corvane_parts_id", 1, "level");
        ASSERT_TRUE(WastelandDataSet::GetCorvaneParts(1));
        EXPECT_EQ(WastelandDataSet::GetCorvaneParts(1)->level, rank) << "the part's rank";
        EXPECT_NE(upgrade->_currentLevelText->plainText().find(std::to_string(rank)), std::string::npos)
            << upgrade->_currentLevelText->plainText();
        auto row = WastelandDataSet::GetCorvanePartsLevelModel(1, static_cast<int>(rank));
        ASSERT_TRUE(row);
        EXPECT_NE(upgrade->_upgradeCostText->plainText().find(foundation::ZUtil::commaNotation(row->core_cost)),
                  std::string::npos)
            << "the next attempt's cost: " << upgrade->_upgradeCostText->plainText();
        EXPECT_EQ(joinedDifferences(holdingsThatDiffer(driver)), "") << "the holdings differ from the servers'";
        EXPECT_FALSE(foundation::LoadingManager::GetNowLoading(foundation::LoadingType::Server));
    }
    // A part not yet acquired names the captain level it opens at, in one colour whether the level is reached or not.
    bool seen = false;
    for (auto& model : WastelandDataSet::GetCorvanePartsModelList()) {
        if (!model || WastelandDataSet::GetCorvaneParts(model->id)) continue;
        UIManager::HideAllPopup();
        driver.wait(0.5);
        UIManager::show(UI::Type::CorvanePartsUpgrade, PopupCorvanePartsUpgrade::MakeParam(model->id), false);
        driver.wait(0.5);
        auto* locked = UIManager::get<PopupCorvanePartsUpgrade>(UI::Type::CorvanePartsUpgrade);
        ASSERT_NE(locked, nullptr);
        auto color = locked->_unlockConditionDescText->color;
        EXPECT_TRUE(color == engine::Theme::color("quiet")) << "part " << model->id;
        seen = true;
        break;
    }
    EXPECT_TRUE(seen) << "the veteran has a part not yet acquired";
    for (auto& e : driver.unexpectedErrors()) ADD_FAILURE() << "error logged: " << e;
}

// A wasteland report the servers refuse leads back to the wasteland's page after the error popup.
TEST(DungeonsJourney, ARefusedWastelandReportLeadsBackToItsPage) {
    Driver driver(veteranAtTitle());
    std::string why;
    ASSERT_TRUE(signInForHeroes(driver, &why, 4)) << why;
    ASSERT_NO_FATAL_FAILURE(enterWasteland(driver));
    driver.fail("wasteland/battle_end", 500);
    ASSERT_TRUE(driver.tap("_challengeBtn").ok);
    ASSERT_TRUE(waitUntil(driver, [] { return UIManager::isActive(UI::Type::SystemPopup); }, 120));
    EXPECT_TRUE(closeErrorPopup(driver));
    ASSERT_TRUE(driver.until("Wasteland", 10).ok);
    EXPECT_FALSE(UIManager::isActive(UI::Type::BattleResultWasteland));
}

// A ship part that raises an earning shows that earning's icon in its popup, where the icon was missing from the
// package (a warning, and the stand-in icon, missing as well).
TEST(DungeonsJourney, ShipPartsThatRaiseAnEarningShowItsIcon) {
    Driver driver(veteranOnStage());
    std::string why;
    ASSERT_TRUE(driver.start(&why)) << why;
    using foundation::CommonEnumUtil;
    ASSERT_TRUE(CommonEnumUtil::spriteExists);
    int checked = 0;
    for (auto& part : WastelandDataSet::GetCorvanePartsModelList()) {
        if (!part || part->featureType == foundation::FeatureType::NONE) continue;
        auto icon = CommonEnumUtil::getFeatureIcon(part->featureType);
        EXPECT_EQ(icon.name, "icon_feature_type_" + std::to_string(static_cast<int>(part->featureType)));
        EXPECT_TRUE(CommonEnumUtil::spriteExists(icon.atlas, icon.name)) << icon.name;
        ++checked;
    }
    EXPECT_GT(checked, 0) << "a part raises an earning";
    EXPECT_TRUE(CommonEnumUtil::spriteExists(foundation::AtlasName::BASE_POINT, "icon_feature_type_100"))
        << "the stand-in icon";
}

}  // namespace

}  // namespace dungeons_journey
