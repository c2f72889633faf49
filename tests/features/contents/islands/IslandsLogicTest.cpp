// The islands requests against scripted replies: the page flow's order and its failures, replies that outlive an
// account switch, the withdrawal, the shop, and a medicine reply that lacks the hero.
#include <gtest/gtest.h>

#include <algorithm>

#include "engine/layout/Layouts.h"
#include "engine/render/Sprite.h"
#include "engine/storage/PreferenceStore.h"
#include "features/contents/islands/IslandsInstall.h"
#include "features/contents/islands/data/IslandsDataSet.h"
#include "features/contents/islands/data/IslandsRules.h"
#include "features/contents/islands/logic/IslandsLogic.h"
#include "features/contents/islands/screens/IslandsRoster.h"
#include "features/contents/islands/screens/PopupBattleInfoIsland.h"
#include "features/heroes/HeroesInstall.h"
#include "features/heroes/data/HeroDataSet.h"
#include "features/social/arena/ArenaInstall.h"
#include "features/stage/StageInstall.h"
#include "foundation/core/Locale.h"
#include "foundation/session/Comm.h"
#include "foundation/session/LoadingManager.h"
#include "foundation/ui/ToastManager.h"
#include "support/GameServerFixture.h"
#include "support/Journey.h"

namespace islands_logic_test {

using namespace features;
using engine::Json;

namespace {

class IslandsLogicTest : public testing_support::ScriptedServerTest {
protected:
    void SetUp() override {
        ScriptedServerTest::SetUp();
        engine::PreferenceStore::install(std::make_shared<engine::PreferenceStore>());
        IslandsLogic::reset();
        IslandsDataSet::ClearPlayerSessionData();
        IslandsDataSet::InitModel(Json::parse(
            R"({"pve_stage":[{"small_islands_id":101,"order_no":1},{"small_islands_id":102,"order_no":2}]})"));
    }
    void TearDown() override {
        IslandsDataSet::ClearPlayerSessionData();
        IslandsDataSet::InitModel(engine::Json::parse("{}"));
        ScriptedServerTest::TearDown();
    }
};

TEST_F(IslandsLogicTest, ThePageFlowLoadsPageMapAndRewardsInOrder) {
    expectErrors();
    replies["islands/page"] = {
        200, R"({"islands_season":{"id":2,"state":"running"},"player_islands_wallet":{"isl_ticket":3}})"};
    replies["islands/map"] = {500, R"({"message":"boom"})"};
    int opened = 0;
    IslandsLogic::Page([&] { ++opened; });
    settle();
    EXPECT_EQ(sent, (std::vector<std::string>{"islands/page", "islands/map", "islands/reward_info"}))
        << "a failed map does not stop the flow";
    EXPECT_EQ(opened, 1);
    EXPECT_EQ(IslandsDataSet::Wallet()->isl_ticket, 3);
    EXPECT_EQ(IslandsDataSet::IslandList().size(), 2u);
    EXPECT_EQ(IslandsDataSet::SelectedIslandId, 101);
}

TEST_F(IslandsLogicTest, AClosedContentEndsTheFlowWithoutTheMap) {
    expectErrors();
    replies["islands/page"] = {406, R"({"message":"contents_not_open_islands"})"};
    int opened = 0;
    IslandsLogic::Page([&] { ++opened; });
    settle();
    EXPECT_EQ(sent, (std::vector<std::string>{"islands/page"})) << "locked on the client too: no retry";
    EXPECT_EQ(opened, 0);
    // Any other refusal still opens the map with the stage table's islands.
    replies["islands/page"] = {406, R"({"message":"other"})"};
    IslandsLogic::Page([&] { ++opened; });
    settle();
    EXPECT_EQ(opened, 1);
    EXPECT_EQ(IslandsDataSet::IslandList().size(), 2u);
}

// Toasts in fixed words stand whatever the texts hold: the page flow's stage table that gave no islands, a failed
// ticket purchase's general failure and the pass's and missions' failures without a code; a closed content is told
// in the words of its own key.
TEST_F(IslandsLogicTest, FixedToastWordsStandWhateverTheTextsHold) {
    expectErrors();
    installKit();
    auto canvas = testing_support::makeUiCanvas();
    auto* layer = engine::Layouts::open<ToastManager>("Common/ToastLayer", canvas.get());
    ASSERT_NE(layer, nullptr);
    layer->OnCreate();
    foundation::Locale::localeDataSet(
        "ISLANDS.CONFIG_NOT_LOADED||The islands could not be loaded\ncontents_not_open_islands||Islands are closed.");
    IslandsDataSet::InitModel(Json::parse(R"({"pve_stage":[]})"));
    replies["islands/page"] = {200, R"({"islands_season":{"id":2,"state":"running"}})"};
    int opened = 0;
    IslandsLogic::Page([&] { ++opened; });
    settle();
    EXPECT_EQ(opened, 1) << "the flow goes on";
    auto shown = testing_support::toastsShown();
    EXPECT_NE(shown.find("占岛配置未加载"), std::string::npos) << shown;
    EXPECT_EQ(shown.find("could not be loaded"), std::string::npos) << shown;
    for (auto* slot : layer->gameObject().getComponentsInChildren<SlotToastMessage>()) slot->Withdraw();
    replies["islands/page"] = {406, R"({"message":"contents_not_open_islands"})"};
    IslandsLogic::Page([&] { ++opened; });
    settle();
    EXPECT_EQ(opened, 1);
    shown = testing_support::toastsShown();
    EXPECT_NE(shown.find("Islands are closed."), std::string::npos) << shown;
    for (auto* slot : layer->gameObject().getComponentsInChildren<SlotToastMessage>()) slot->Withdraw();
    // A failed ticket purchase tells its general failure in fixed words, with no code and as an unknown code's
    // default.
    foundation::Locale::localeDataSet("ISLANDS.TICKET_BUY_FAILED||The tickets could not be bought");
    for (const char* code : {"", "odd_code"}) {
        SCOPED_TRACE(code);
        IslandsLogic::PlayBuyTicketFailToast(code);
        shown = testing_support::toastsShown();
        EXPECT_NE(shown.find("购买征海令失败"), std::string::npos) << shown;
        EXPECT_EQ(shown.find("could not be bought"), std::string::npos) << shown;
        for (auto* slot : layer->gameObject().getComponentsInChildren<SlotToastMessage>()) slot->Withdraw();
    }
    // So do the medicine's and the rare power star's failures without a code.
    foundation::Locale::localeDataSet(
        "ISLANDS.HEAL_PILL_USE_FAILED||Tonic failed\nISLANDS.UNDYING_PILL_USE_FAILED||Tonic failed\nISLANDS.SUPER_"
        "STAR_USE_FAILED||Star failed");
    IslandsLogic::PlayMedicineFailToast("", IslandsMedicineMode::Heal);
    IslandsLogic::PlayMedicineFailToast("", IslandsMedicineMode::Undying);
    IslandsLogic::PlayRarePowerStarFailToast("");
    shown = testing_support::toastsShown();
    for (const char* told : {"补血玉浆使用失败", "渡厄玉浆使用失败", "珍稀超级星使用失败"})
        EXPECT_NE(shown.find(told), std::string::npos) << shown;
    EXPECT_EQ(shown.find("failed"), std::string::npos) << shown;
    for (auto* slot : layer->gameObject().getComponentsInChildren<SlotToastMessage>()) slot->Withdraw();
    foundation::Locale::localeDataSet(
        "ISLANDS.HEAL_PILL_USE_FAILED||\nISLANDS.UNDYING_PILL_USE_FAILED||\nISLANDS.SUPER_STAR_USE_FAILED||");
    // The pass's and the missions' replies that bring nothing are told in their fixed words too.
    foundation::Locale::localeDataSet(
        "ISLANDS.PASS_LOAD_FAILED||Pass not loaded\nISLANDS.CLAIM_FAILED||Not claimed\nISLANDS.BUY_FAILED||Not "
        "bought\nISLANDS.MISSION_LOAD_FAILED||Missions not loaded");
    struct Case {
        const char* action;
        const char* told;
        std::function<void()> send;
    } cases[] = {
        {"islands/pass_page", "占岛战令数据获取失败", [] { IslandsLogic::PassPage(nullptr, nullptr); }},
        {"islands/pass_clear_all", "领取失败", [] { IslandsLogic::PassClearAll(nullptr, nullptr); }},
        {"islands/pass_buy_exp", "购买失败", [] { IslandsLogic::PassBuyExp(nullptr, nullptr); }},
        {"islands/mission_page", "占岛任务数据获取失败", [] { IslandsLogic::MissionPage(nullptr, nullptr); }},
        {"islands/mission_clear_all", "领取失败", [] { IslandsLogic::MissionClearAll(nullptr, nullptr); }},
    };
    for (auto& c : cases) {
        SCOPED_TRACE(c.action);
        replies[c.action] = {200, "null"};
        c.send();
        settle();
        shown = testing_support::toastsShown();
        EXPECT_NE(shown.find(c.told), std::string::npos) << shown;
        EXPECT_EQ(shown.find("Not "), std::string::npos) << shown;
        EXPECT_EQ(shown.find("not loaded"), std::string::npos) << shown;
        for (auto* slot : layer->gameObject().getComponentsInChildren<SlotToastMessage>()) slot->Withdraw();
    }
    foundation::Locale::localeDataSet(
        "ISLANDS.CONFIG_NOT_LOADED||\ncontents_not_open_islands||\nISLANDS.TICKET_BUY_FAILED||\nISLANDS.PASS_LOAD_"
        "FAILED||\nISLANDS.CLAIM_FAILED||\nISLANDS.BUY_FAILED||\nISLANDS.MISSION_LOAD_FAILED||");
}

// An attack's own refusals before and after the start, and a failed island request without a code, are the game's
// fixed words whatever texts the servers lay over the packaged ones.
TEST_F(IslandsLogicTest, AnAttacksOwnRefusalsStandInFixedWords) {
    expectErrors();
    installKit();
    auto canvas = testing_support::makeUiCanvas();
    auto* layer = engine::Layouts::open<ToastManager>("Common/ToastLayer", canvas.get());
    ASSERT_NE(layer, nullptr);
    layer->OnCreate();
    foundation::Locale::localeDataSet(
        "ISLANDS.PARTY_NEEDS_HEROES||Put heroes in first\nISLANDS.INFO_LOAD_FAILED||Island not loaded");
    IslandsDataSet::ApplyPageFromConfig();
    int failed = 0;
    IslandsLogic::BattleStart(101, 1, nullptr, [&] { ++failed; });
    settle();
    EXPECT_EQ(failed, 1);
    auto shown = testing_support::toastsShown();
    EXPECT_NE(shown.find("请先编排Tarrant（船长不参战）"), std::string::npos) << shown;
    for (auto* slot : layer->gameObject().getComponentsInChildren<SlotToastMessage>()) slot->Withdraw();
    replies["islands/info"] = {406, "{}"};
    IslandsLogic::Info(101, nullptr, [&] { ++failed; }, false);
    settle();
    EXPECT_EQ(failed, 2);
    shown = testing_support::toastsShown();
    EXPECT_NE(shown.find("岛屿信息获取失败"), std::string::npos) << shown;
    EXPECT_EQ(shown.find("first"), std::string::npos) << shown;
    EXPECT_EQ(shown.find("not loaded"), std::string::npos) << shown;
    foundation::Locale::localeDataSet("ISLANDS.PARTY_NEEDS_HEROES||\nISLANDS.INFO_LOAD_FAILED||");
}

// The hero part of a rare power star's reply is the heroes alone; the reply's captain and wallet are taken beside it.
TEST_F(IslandsLogicTest, ARarePowerStarsHeroPartLeavesTheWalletToTheReply) {
    IslandsDataSet::ApplyWallet(Json::parse(R"({"isl_rare_power_star":3})"));
    IslandsLogic::ApplyRarePowerStarHero(Json::parse(R"({"player_islands_wallet":{"isl_rare_power_star":2}})"));
    EXPECT_EQ(IslandsDataSet::Wallet()->isl_rare_power_star, 3);
    replies["islands/rare_power_star"] = {200, R"({"player_islands_wallet":{"isl_rare_power_star":2}})"};
    int done = 0;
    IslandsLogic::RarePowerStar(7, [&] { ++done; }, nullptr);
    settle();
    EXPECT_EQ(done, 1);
    EXPECT_EQ(IslandsDataSet::Wallet()->isl_rare_power_star, 2);
}

TEST_F(IslandsLogicTest, RepliesOfAnOlderSessionAreDropped) {
    replies["islands/page"] = {200, R"({"player_islands_wallet":{"isl_ticket":9}})"};
    int opened = 0, partyDone = 0;
    IslandsLogic::Page([&] { ++opened; });
    IslandsLogic::PartyGet([&] { ++partyDone; }, [&] { ++partyDone; });
    IslandsLogic::InvalidateSession();
    IslandsDataSet::ClearPlayerSessionData();
    settle();
    EXPECT_EQ(opened, 0);
    EXPECT_EQ(partyDone, 0);
    EXPECT_EQ(IslandsDataSet::Wallet()->isl_ticket, 0);
    // Requests outside the session still apply their reply.
    replies["islands/shop_page"] = {200, R"({"shop_list":[{"id":4}],"player_islands_wallet":{"isl_lg_coin":7}})"};
    IslandsLogic::ShopPage(nullptr, nullptr);
    IslandsLogic::InvalidateSession();
    settle();
    EXPECT_EQ(IslandsDataSet::Wallet()->isl_lg_coin, 7);
}

TEST_F(IslandsLogicTest, AWithdrawalClearsTheIslandItNamed) {
    IslandsDataSet::ApplyPageFromConfig();
    IslandsDataSet::ApplyMap(Json::parse(R"({"islands_map":[{"small_islands_id":102,"station_party_slot":1}]})"));
    replies["islands/withdraw"] = {200, R"({"station_list":[],"party_unlock_count":1})"};
    int done = 0;
    IslandsLogic::Withdraw(0, 102, [&] { ++done; }, nullptr);
    settle();
    EXPECT_EQ(done, 1);
    EXPECT_NE(forms.back().find("small_islands_id=102"), std::string::npos);
    EXPECT_EQ(forms.back().find("party_slot"), std::string::npos);
    EXPECT_EQ(IslandsDataSet::GetStationPartySlot(102), 0);
}

// A withdrawal or a party change the servers refuse, or fail at, whose screens say nothing of it: the player is told
// once, in the words of the refusal or of the servers' error, and the overlay ends.
TEST_F(IslandsLogicTest, ARefusedWithdrawalOrPartyChangeIsToldOnce) {
    expectErrors();
    std::vector<std::string> popups;
    foundation::Comm::hooks().showSystemPopup = [&](const std::string& m, std::function<void()>) {
        popups.push_back(m);
    };
    foundation::Locale::localeDataSet(
        "SERVER_islands_not_stationed||This party is not stationed.\nSERVER_islands_party_stationed||It is stationed.");
    struct Case {
        const char* action;
        int status;
        const char* body;
        const char* told;
        std::function<void()> send;
    } cases[] = {
        {"islands/withdraw", 406, R"({"message":"islands_not_stationed"})", "This party is not stationed.",
         [] { IslandsLogic::Withdraw(0, 102, nullptr, nullptr); }},
        {"islands/withdraw", 500, "{}", "SERVER_internal_server_error",
         [] { IslandsLogic::Withdraw(1, 0, nullptr, nullptr); }},
        {"islands/party_set", 406, R"({"message":"islands_party_stationed"})", "It is stationed.",
         [] { IslandsLogic::PartySet(1, {4, 3}, nullptr, nullptr); }},
        {"islands/party_set", 500, "{}", "SERVER_internal_server_error",
         [] { IslandsLogic::PartySet(1, {4, 3}, nullptr, nullptr); }},
    };
    for (auto& c : cases) {
        SCOPED_TRACE(std::string(c.action) + " " + std::to_string(c.status));
        popups.clear();
        replies[c.action] = {c.status, c.body};
        c.send();
        settle();
        EXPECT_EQ(popups, std::vector<std::string>{c.told});
        EXPECT_FALSE(foundation::LoadingManager::GetNowLoading(foundation::LoadingType::Server));
    }
    foundation::Comm::hooks().showSystemPopup = nullptr;
    foundation::Locale::localeDataSet("SERVER_islands_not_stationed||\nSERVER_islands_party_stationed||");
}

// The roster saves its new parties one after another, each from the callback of the one before: the callbacks of a
// party request sent from such a callback are its own and run at its reply.
TEST_F(IslandsLogicTest, APartySaveSentFromASavesCallbackRunsItsOwnCallback) {
    replies["islands/party_set"] = {200, R"({"party_list":[]})"};
    std::vector<int> done;
    IslandsLogic::PartySet(
        1, {4},
        [&] {
            done.push_back(1);
            IslandsLogic::PartySet(
                2, {5},
                [&] {
                    done.push_back(2);
                    IslandsLogic::PartySet(3, {6}, [&] { done.push_back(3); }, nullptr);
                },
                nullptr);
        },
        nullptr);
    settle();
    EXPECT_EQ(done, (std::vector<int>{1, 2, 3}));
    replies["islands/party_get"] = {200, R"({"party_list":[]})"};
    int read = 0;
    IslandsLogic::PartyGet([&] { IslandsLogic::PartyGet([&] { ++read; }, nullptr); }, nullptr);
    settle();
    EXPECT_EQ(read, 1);
}

TEST_F(IslandsLogicTest, TheShopSendsItsFieldsAndAFailureChangesNothing) {
    expectErrors();
    IslandsDataSet::ApplyWallet(Json::parse(R"({"isl_lg_coin":500})"));
    replies["islands/shop_buy"] = {406, R"({"message":"islands_shop_buy_limit"})"};
    replies["islands/shop_page"] = {200, R"({"shop_list":[{"id":3}],"player_islands_wallet":{"isl_lg_coin":500}})"};
    int failed = 0, redrawn = 0;
    IslandsLogic::ShopBuy("Islands", 3, 0, 0, nullptr, [&] { ++failed; }, [&] { ++redrawn; });
    settle();
    EXPECT_EQ(failed, 1);
    // A purchase may be made though its reply is lost: the holdings and the shop are asked again, then it redraws.
    EXPECT_EQ(redrawn, 1);
    auto buy = std::find(sent.begin(), sent.end(), "islands/shop_buy");
    ASSERT_NE(buy, sent.end());
    EXPECT_EQ(std::vector<std::string>(buy, sent.end()),
              (std::vector<std::string>{"islands/shop_buy", "player/main", "islands/shop_page"}));
    const std::string& form = forms[static_cast<size_t>(buy - sent.begin())];
    EXPECT_NE(form.find("buy_count=1"), std::string::npos) << "a count below 1 is sent as 1";
    EXPECT_EQ(form.find("pick_id"), std::string::npos);
    EXPECT_EQ(IslandsDataSet::Wallet()->isl_lg_coin, 500);
    // A reply without its rows empties them.
    replies["islands/shop_buy"] = {200, R"({"player_islands_wallet":{"isl_lg_coin":450}})"};
    size_t lines = 99;
    IslandsLogic::ShopBuy("Islands", 3, 2, 5, [&](const IslandsLogic::Lines& l) { lines = l.size(); }, nullptr);
    settle();
    EXPECT_EQ(lines, 0u);
    EXPECT_NE(forms.back().find("pick_id=5"), std::string::npos);
    EXPECT_TRUE(IslandsDataSet::ShopList().empty());
    EXPECT_EQ(IslandsDataSet::Wallet()->isl_lg_coin, 450);
}

TEST_F(IslandsLogicTest, AMedicineReplyWithoutTheHeroReloadsThePage) {
    replies["islands/heal"] = {
        200, R"({"player_islands_wallet":{"isl_heal_pill":4},"player_islands_hero":[{"hero_id":9,"hp":1}]})"};
    replies["islands/page"] = {200, R"({"player_islands_hero":[{"hero_id":4,"hp":70,"max_hp_base":100}]})"};
    int healed = 0;
    IslandsLogic::Heal(4, [&] { ++healed; }, nullptr, false);
    settle();
    EXPECT_EQ(sent, (std::vector<std::string>{"islands/heal", "islands/page"}));
    EXPECT_EQ(healed, 1);
    EXPECT_EQ(IslandsDataSet::Wallet()->isl_heal_pill, 4);
    EXPECT_EQ(IslandsDataSet::GetPlayerIslandsHero(4)->hp, 70);
}

// A use-on-all batch still running when the roster closes asks for no further hero, but a refusal that comes after
// it is told as it would have been with the roster open.
TEST_F(IslandsLogicTest, ARefusalOfABatchThatOutlivedTheRosterIsTold) {
    expectErrors();
    installKit();
    installHeroes();
    installIslands();
    auto canvas = testing_support::makeUiCanvas();
    auto* layer = engine::Layouts::open<ToastManager>("Common/ToastLayer", canvas.get());
    ASSERT_NE(layer, nullptr);
    layer->OnCreate();
    IslandsDataSet::ApplyPageData(Json::parse(R"({"player_islands_wallet":{"isl_heal_pill":3}})"));
    IslandsDataSet::ApplyRosterResponse(Json::parse(R"({"player_islands":{"roster_confirmed":1},
        "roster_list":[{"slot":1,"hero_id":4},{"slot":2,"hero_id":5}],
        "player_islands_hero":[{"hero_id":4,"hp":10,"max_hp_base":100},{"hero_id":5,"hp":20,"max_hp_base":100}]})"));
    auto* roster = engine::Layouts::open<PopupIslandRosterGet>("islands/PopupIslandRosterGet", canvas.get());
    ASSERT_NE(roster, nullptr);
    roster->onCreate();
    roster->onActivate(nullptr);
    roster->OnClickHealBtn();
    ASSERT_EQ(roster->medicineMode(), IslandsMedicineMode::Heal);
    replies["islands/heal"] = {406, R"({"message":"islands_heal_pill_not_enough"})"};
    roster->OnClickHealBtn();
    roster->onDeactivate();
    settle();
    EXPECT_EQ(std::count(sent.begin(), sent.end(), "islands/heal"), 1) << "no further hero is asked for";
    auto shown = testing_support::toastsShown();
    EXPECT_NE(shown.find("补血玉浆不足"), std::string::npos) << shown;
}

// The pre-battle popup names the guarded island alone, and its recover-all tells a missing medicine or a party with
// nobody to treat in the same words as the roster's use-on-all.
TEST_F(IslandsLogicTest, ThePreBattlePopupNamesTheIslandAndTellsItsMedicineAsTheRosterDoes) {
    expectErrors();
    installKit();
    stage::install();
    installHeroes();
    installArena();
    installIslands();
    auto canvas = testing_support::makeUiCanvas();
    auto* layer = engine::Layouts::open<ToastManager>("Common/ToastLayer", canvas.get());
    ASSERT_NE(layer, nullptr);
    layer->OnCreate();
    IslandsDataSet::ApplyPageFromConfig();
    IslandsDataSet::SetPartySlotHeroIds(1, {4, 0, 0, 0, 0, 0});
    auto* popup = engine::Layouts::open<PopupBattleInfoIsland>("islands/Popup-BattleInfoIsland", canvas.get());
    ASSERT_NE(popup, nullptr);
    popup->onCreate();
    popup->onActivate(PopupBattleInfoIsland::MakeParam(101));
    ASSERT_TRUE(popup->_enemyNameText);
    EXPECT_EQ(popup->_enemyNameText->text(), "岛屿101") << "no guard captain's name after it";
    struct Case {
        const char* hero;
        const char* told;
    } cases[] = {{R"({"hero_id":4,"hp":10,"max_hp_base":100})", "补血玉浆不足"},
                 {R"({"hero_id":4,"hp":0,"max_hp_base":100,"status":"dying"})", "渡厄玉浆不足"},
                 {R"({"hero_id":4,"hp":100,"max_hp_base":100})", "没有需要使用的Tarrant"}};
    for (auto& c : cases) {
        SCOPED_TRACE(c.told);
        IslandsDataSet::ApplyPageData(Json::parse(std::string(R"({"player_islands_wallet":{"isl_heal_pill":0},
            "player_islands_hero":[)") + c.hero + "]}"));
        popup->OnClickRecoverAllBtn();
        auto shown = testing_support::toastsShown();
        EXPECT_NE(shown.find(c.told), std::string::npos) << shown;
        for (auto* slot : layer->gameObject().getComponentsInChildren<SlotToastMessage>()) slot->Withdraw();
    }
    EXPECT_TRUE(sent.empty()) << "nothing to use sends nothing";
    popup->onDeactivate();
}

// A party place holds a hero the account has no card of (not owned here): the place shows an empty card, yet the
// health of the hero it holds, so the player sees what the attack would take in.
TEST_F(IslandsLogicTest, APlaceHoldingAHeroWithoutCardStillShowsThatHerosHealth) {
    expectErrors();
    installKit();
    stage::install();
    installHeroes();
    installArena();
    installIslands();
    auto canvas = testing_support::makeUiCanvas();
    IslandsDataSet::ApplyPageFromConfig();
    IslandsDataSet::ApplyPageData(Json::parse(R"({"player_islands_hero":[{"hero_id":77,"hp":30,"max_hp_base":100}]})"));
    IslandsDataSet::SetPartySlotHeroIds(1, {77, 0, 0, 0, 0, 0});
    ASSERT_FALSE(HeroDataSet::getHero(77) && HeroDataSet::getHero(77)->grade > 0) << "the hero must not be owned";
    auto* popup = engine::Layouts::open<PopupBattleInfoIsland>("islands/Popup-BattleInfoIsland", canvas.get());
    ASSERT_NE(popup, nullptr);
    popup->onCreate();
    popup->onActivate(PopupBattleInfoIsland::MakeParam(101));
    ASSERT_GE(popup->self_SlotArenaBattleInfos.size(), 2u);
    for (bool refreshed : {false, true}) {
        SCOPED_TRACE(refreshed ? "after the map's refresh" : "on opening");
        if (refreshed) popup->RefreshSelfHpFromMap();
        auto& held = popup->self_SlotArenaBattleInfos[0];
        ASSERT_TRUE(held._hpText);
        EXPECT_TRUE(held._hpText->gameObject().activeSelf());
        EXPECT_EQ(held._hpText->text(), "30%");
        EXPECT_FALSE(popup->self_SlotArenaBattleInfos[1]._hpText->gameObject().activeSelf()) << "an empty place";
    }
    popup->onDeactivate();
}

// The party-slot buttons wear the chosen slot's picture and the others' picture, and the pictures follow a new choice.
TEST_F(IslandsLogicTest, ThePartyButtonsWearTheChosenAndTheNormalPicture) {
    expectErrors();
    installKit();
    stage::install();
    installHeroes();
    installArena();
    installIslands();
    // Every picture is found by its name, so that the test reads which one each button wears.
    engine::Sprites::setResolver([](std::string_view name) {
        auto sprite = std::make_shared<engine::Sprite>();
        sprite->name = std::string(name);
        return sprite;
    });
    struct ForgetPictures {
        ~ForgetPictures() { engine::Sprites::setResolver(nullptr); }
    } forget;
    auto canvas = testing_support::makeUiCanvas();
    IslandsDataSet::InitModel(Json::parse(R"({"const":[{"field":"default_max_team_battle","value":"3"}],
        "pve_stage":[{"small_islands_id":101,"order_no":1,"max_team_battle":3}]})"));
    IslandsDataSet::ApplyPageFromConfig();
    auto* popup = engine::Layouts::open<PopupBattleInfoIsland>("islands/Popup-BattleInfoIsland", canvas.get());
    ASSERT_NE(popup, nullptr);
    popup->onCreate();
    popup->onActivate(PopupBattleInfoIsland::MakeParam(101));
    ASSERT_TRUE(popup->_filterObj);
    auto pictures = [&] {
        std::vector<std::string> names;
        for (auto* b : popup->_filterObj->getComponentsInChildren<engine::Button>(false)) {
            auto* look = b->gameObject().getComponent<engine::Image>();
            names.push_back(look && look->sprite() ? look->sprite()->name : "(none)");
        }
        return names;
    };
    const std::string on = "islands_party_btn_selected", off = "islands_party_btn_normal";
    EXPECT_EQ(pictures(), (std::vector<std::string>{on, off, off}));
    replies["islands/party_get"] = {200, R"({"party_list":[]})"};
    popup->SelectPartySlot(3);
    EXPECT_EQ(pictures(), (std::vector<std::string>{off, off, on}));
    settle();
    EXPECT_EQ(pictures(), (std::vector<std::string>{off, off, on})) << "the reloaded party keeps the choice";
    popup->onDeactivate();
}

TEST_F(IslandsLogicTest, ASuccessWithoutPayloadFailsWithoutASuccessText) {
    replies["islands/heal"] = {200, "null"};
    std::string code = "unset";
    IslandsLogic::Heal(4, nullptr, [&](const std::string& c) { code = c; }, true);
    settle();
    EXPECT_EQ(code, "") << "the transport's status text is no refusal code";
    // A body that cannot be read fails with the transport's own code, which the toasts look up as any other.
    expectErrors();
    replies["islands/heal"] = {500, "cut sho"};
    IslandsLogic::Heal(4, nullptr, [&](const std::string& c) { code = c; }, true);
    settle();
    EXPECT_EQ(code, "DATA_PARSE_ERROR");
}

TEST_F(IslandsLogicTest, AClaimAllWithoutLinesCountsTheClaimedLevels) {
    IslandsDataSet::InitModel(Json::parse(R"({"pass":[
        {"content_id":1,"level":1,"pass_exp":10,"reward1_type":"IslLgCoin","reward1_value":5},
        {"content_id":1,"level":2,"pass_exp":10,"reward1_type":"IslLgCoin","reward1_value":5}]})"));
    IslandsDataSet::ApplyPlayerIslandsPass(Json::parse(R"({"content_id":1,"score":20,"base_level":0})"));
    replies["islands/pass_clear_all"] = {200, R"({"player_islands_pass":{"content_id":1,"score":20,"base_level":2}})"};
    IslandsLogic::Lines got;
    IslandsLogic::PassClearAll([&](const IslandsLogic::Lines& l) { got = l; }, nullptr);
    settle();
    ASSERT_EQ(got.size(), 1u) << "two equal lines merged";
    EXPECT_EQ(got[0]->amount, 10);
    EXPECT_FALSE(IslandsDataSet::Red()->has_islands_pass_reward);
}

// Reward lines that cannot be read (a damaged reply) were paid into nothing the player sees: the claim is told as a
// broken reply, not shown as rewards worked out from the levels.
TEST_F(IslandsLogicTest, AClaimAllWhoseLinesCannotBeReadIsToldAsABrokenReply) {
    expectErrors();
    std::vector<std::string> popups;
    foundation::Comm::hooks().showSystemPopup = [&](const std::string& m, std::function<void()>) {
        popups.push_back(m);
    };
    IslandsDataSet::InitModel(Json::parse(R"({"pass":[
        {"content_id":1,"level":1,"pass_exp":10,"reward1_type":"IslLgCoin","reward1_value":5}]})"));
    IslandsDataSet::ApplyPlayerIslandsPass(Json::parse(R"({"content_id":1,"score":20,"base_level":0})"));
    replies["islands/pass_clear_all"] = {
        200, R"({"player_islands_pass":{"content_id":1,"score":20,"base_level":1},"result":"garbled"})"};
    int shown = 0, failed = 0;
    IslandsLogic::PassClearAll([&](const IslandsLogic::Lines&) { ++shown; }, [&] { ++failed; });
    settle();
    foundation::Comm::hooks().showSystemPopup = nullptr;
    EXPECT_EQ(shown, 0) << "rewards shown from a reply whose lines could not be read";
    EXPECT_EQ(failed, 1);
    EXPECT_EQ(popups.size(), 1u) << "the player is not told";
}

}  // namespace

}  // namespace islands_logic_test
