// The abyss's requests against scripted replies: what each sends and how its reply lands.
#include <gtest/gtest.h>

#include <algorithm>

#include "engine/layout/Layouts.h"
#include "engine/net/InProcessHttpClient.h"
#include "engine/widgets/Toggle.h"
#include "features/contents/abyss/AbyssInstall.h"
#include "features/contents/abyss/data/AbyssDungeonDataSet.h"
#include "features/contents/abyss/logic/AbyssLogic.h"
#include "features/contents/abyss/screens/AbyssRuneScreens.h"
#include "features/events/EventScreens.h"
#include "features/missions/data/MissionDataSet.h"
#include "features/player/data/PlayerDataSet.h"
#include "foundation/session/LoadingManager.h"
#include "support/GameServerFixture.h"

namespace abyss_requests_test {

using namespace features;
using namespace foundation;
using engine::Json;
using D = AbyssDungeonDataSet;

namespace {

// Runs the abyss calls against an in-process server that answers from scripted tables, then checks
// both the traffic and the state left behind. A test fills replies or failures under an action's
// name, makes a call, lets settle carry the exchange through, and reads actions and fields for
// what was sent. D and AbyssLogic keep static state that outlives a test, so it is cleared on both
// sides of each one. The later tests open real popups on the same fixture.
class AbyssRequestsTest : public testing_support::GameServerTest {
protected:
    void SetUp() override {
        // The base goes up before the resets and comes down after them, so both resets run while
        // the test server's environment stands.
        GameServerTest::SetUp();
        D::reset();
        AbyssLogic::reset();
    }
    void TearDown() override {
        D::reset();
        AbyssLogic::reset();
        GameServerTest::TearDown();
    }
    engine::InProcessHttpClient::Reply serve(const std::string& action, const engine::HttpRequest& r) override {
        // Recorded before the outcome is chosen, so a request that is made to fail still counts as
        // sent.
        actions.push_back(action);
        fields[action] = r.fields;
        engine::InProcessHttpClient::Reply reply;
        // A scripted failure wins over a scripted reply for the same action. Entries are not used
        // up: the action keeps failing until the test changes the map.
        if (auto f = failures.find(action); f != failures.end()) {
            reply.status = 406;
            reply.body = R"({"message":")" + f->second + R"("})";
            return reply;
        }
        // The script is pasted in as raw JSON, so it must be valid by itself. An action with no
        // script still succeeds, with an empty object as its response.
        reply.body = R"({"response":)" + (replies.count(action) ? replies[action] : "{}") + "}";
        return reply;
    }
    // Keeps the order in which the fields were sent. An action that was never sent gives an empty
    // list, because the lookup creates an empty entry.
    std::vector<std::string> names(const std::string& action) {
        std::vector<std::string> out;
        for (auto& [n, v] : fields[action]) out.push_back(n);
        return out;
    }
    // Five frames are enough for the exchanges made here, including a page call that sends two
    // requests.
    void settle() { frames(5); }
    // Both are keyed by action: replies holds the JSON of the response, failures only the message
    // text.
    std::map<std::string, std::string> replies, failures;
    // In order of arrival with repeats kept, so it serves for both order checks and counts.
    std::vector<std::string> actions;
    // Holds the latest request of each action only; a repeat overwrites the earlier fields.
    std::map<std::string, engine::HttpPairs> fields;
};

TEST_F(AbyssRequestsTest, APurchaseSendsPickAndCountOnlyWhenTheyCountInThatOrder) {
    struct Case {
        int count, pick;
        std::vector<std::string> sent;
    } cases[] = {{1, 0, {"shop_id"}},
                 {5, 0, {"shop_id", "count"}},
                 {1, 3, {"shop_id", "pick_id"}},
                 {5, 3, {"shop_id", "pick_id", "count"}}};
    // A count of 1 and a pick of 0 are left out of the request. With count 5 and pick 3 all three
    // fields go, the pick before the count although ShopBuy takes them the other way round.
    for (auto& c : cases) {
        AbyssLogic::ShopBuy(7, c.count, nullptr, c.pick);
        settle();
        auto sent = names("abyss/shop_buy");
        // The transport adds its own fields; the action's come in the order given.
        std::vector<std::string> own;
        for (auto& n : sent)
            if (n == "shop_id" || n == "pick_id" || n == "count") own.push_back(n);
        EXPECT_EQ(own, c.sent) << c.count << " " << c.pick;
    }
}

TEST_F(AbyssRequestsTest, AFightEndsWithItsGainsAndWithoutAStartNothingIsSent) {
    bool done = false;
    // No battle has been started, so the success callback must run inside the call itself, before
    // any frame.
    AbyssLogic::BattleEnd(true, 12.5f, [&] { done = true; }, nullptr);
    EXPECT_TRUE(done);
    // Frames are run even so, to show that nothing was queued for later.
    settle();
    EXPECT_TRUE(actions.empty());

    replies["abyss/battle_start"] = R"({"player_abyss":{"floor":4,"best_floor":3,"ticket_count":2},"battle_id":"b-9"})";
    replies["abyss/battle_end"] =
        R"({"player_abyss":{"floor":4,"best_floor":4},"player_abyss_runes":[{"rune_id":11,"count":2}],
            "blackcash_reward":80,"abyssstone_reward":"","player_abyss_party":{"hero_1":5}})";
    // Three are held before the fight and the reply brings two. Adding gives the 5 expected below,
    // while taking the reply as the new total would give 2.
    D::SetRuneCount(11, 3);
    AbyssLogic::BattleStart(4, nullptr, nullptr);
    settle();
    // The start must have landed before the fight is ended, since the battle id it stores is what
    // the first BattleEnd lacked.
    EXPECT_EQ(*D::GetBattleId(), "b-9");
    // Still true from the first BattleEnd, so it is cleared to make the second callback visible.
    done = false;
    AbyssLogic::BattleEnd(true, 12.5f, [&] { done = true; }, nullptr);
    settle();
    EXPECT_TRUE(done);
    EXPECT_EQ(D::GetPlayerAbyssRune(11)->count, 5) << "the fight's runes are gains";
    // One entry per unit: a single reply line with count 2 becomes two instances.
    EXPECT_EQ(AbyssLogic::GetBattleResultRuneInstances().size(), 2u);
    EXPECT_EQ(AbyssLogic::GetBattleResultBlackcashReward(), 80);
    EXPECT_EQ(AbyssLogic::GetBattleResultAbyssstoneReward(), 0);
    // Hero 5 stands in the party the reply returned and is credited with one battle.
    EXPECT_EQ(D::GetHeroBattleCount(5), 1);
    // Once the end has landed the id is gone, which is the state in which the first BattleEnd sent
    // nothing.
    EXPECT_FALSE(D::GetBattleId());
    std::string win, time;
    // Values travel as text: the flag as a capitalised "True", the time as "12.5" with no padding.
    for (auto& [n, v] : fields["abyss/battle_end"]) {
        if (n == "is_win") win = v;
        if (n == "clear_time") time = v;
    }
    EXPECT_EQ(win, "True");
    EXPECT_EQ(time, "12.5");
}

TEST_F(AbyssRequestsTest, ThePagePairCompletesOnItsSecondReplyAndAClaimFailureSaysWhy) {
    replies["abyss/page"] = R"({"player_abyss":{"floor":2,"best_floor":1,"ticket_count":5},
        "player_abyss_rollback_reward":{"reward_ticket":3}})";
    // A counter, not a flag, because two requests are sent: a callback run on each reply would
    // show as 2.
    int done = 0;
    AbyssLogic::Page([&] { ++done; });
    // The overlay is up as soon as the call returns, before the server has seen anything.
    EXPECT_TRUE(LoadingManager::GetNowLoading(LoadingType::Server));
    settle();
    EXPECT_EQ(done, 1);
    EXPECT_EQ(actions, (std::vector<std::string>{"abyss/page", "abyss/inlaid_page"}));
    EXPECT_FALSE(LoadingManager::GetNowLoading(LoadingType::Server));
    ASSERT_TRUE(D::CanClaimRollbackReward());

    expectErrors();
    // The message text decides what the failure does to the data. This one marks the reward as
    // claimed, and the failure callback still runs.
    failures["abyss/rollback_claim"] = "already_claimed";
    bool failed = false;
    AbyssLogic::RollbackClaim(nullptr, [&] { failed = true; });
    settle();
    EXPECT_TRUE(failed);
    EXPECT_TRUE(D::HasClaimedRollbackReward());
    EXPECT_FALSE(LoadingManager::GetNowLoading(LoadingType::Server));
    // This message removes the reward record altogether instead of marking it. Both callbacks are
    // null, so the data set is the only place where the result shows.
    failures["abyss/rollback_claim"] = "no_abyss_rollback_reward";
    AbyssLogic::RollbackClaim(nullptr, nullptr);
    settle();
    EXPECT_FALSE(D::GetPlayerAbyssRollbackReward());
}

}  // namespace

namespace {

TEST_F(AbyssRequestsTest, ClaimAllSendsTheFirstHundredClaimableStepsOfItsListOnly) {
    std::string views = "[";
    // Ids are listed from 130 down to 1, so the expected front of {1, 2} proves that the steps
    // come out in ascending id order before the cut. Ids 101 to 130 are the ones left out.
    for (int id = 130; id >= 1; --id)
        views += R"({"mission_id":)" + std::to_string(id) + R"(,"idx":2,"is_achievement":0,"state":"CanClear"},)";
    views +=
        R"({"mission_id":500,"idx":1,"is_achievement":1,"state":"CanClear"},{"mission_id":600,"idx":1,"is_achievement":0}])";
    MissionDataSet::SetAbyssMissionPage(Json::parse(R"({"abyss_mission_list":)" + views + "}"));
    // False asks for the steps that are not achievements, true for the achievements. Mission 600
    // would sort past the hundredth place anyway, so its missing state is checked directly below.
    auto steps = AbyssLogic::ClaimAllSteps(false);
    ASSERT_EQ(steps.size(), 100u);
    EXPECT_EQ(steps.front(), (std::pair<int, int>{1, 2}));
    EXPECT_EQ(steps.back(), (std::pair<int, int>{100, 2}));
    EXPECT_EQ(AbyssLogic::ClaimAllSteps(true), (std::vector<std::pair<int, int>>{{500, 1}}));
    // A view the reply gives no state is in progress, so not claimable.
    auto stateless = MissionDataSet::GetAbyssMissionView(600, 1);
    ASSERT_NE(stateless, nullptr);
    EXPECT_EQ(stateless->state, "Ready");
    EXPECT_FALSE(stateless->IsCanClear());
    EXPECT_TRUE(MissionDataSet::GetAbyssMissionView(500, 1)->IsCanClear());

    // Setting the page replaces the earlier list, leaving one mission with no state and therefore
    // nothing to claim.
    MissionDataSet::SetAbyssMissionPage(Json::parse(R"({"abyss_mission_list":[{"mission_id":1,"idx":1}]})"));
    bool called = false;
    // The flag turns true only if the callback ran and was given no lines.
    AbyssLogic::MissionAllClear(false, [&](const AbyssLogic::Lines& lines) { called = lines.empty(); });
    settle();
    EXPECT_TRUE(called) << "nothing claimable: answered at once with nothing";
    EXPECT_TRUE(actions.empty());
    // The fixture's own resets cover D and AbyssLogic but not MissionDataSet, so the list is
    // emptied by hand.
    MissionDataSet::SetAbyssMissionPage(Json::parse(R"({"abyss_mission_list":[]})"));
}

}  // namespace

namespace {

TEST_F(AbyssRequestsTest, TheAltarPageSlotKeepsTheLastCallerAndThePreloadLeavesTheOverlayAlone) {
    replies["abyss/duck_page"] = R"({"abyss_duck_panel":{"pet_type":"fox","total_extract":160,"slots":[]}})";
    AbyssLogic::DuckPagePreload(nullptr);
    // Checked before any frame runs, the moment at which an ordinary page call already has its
    // overlay up.
    EXPECT_FALSE(LoadingManager::GetNowLoading(LoadingType::Server));
    settle();
    ASSERT_TRUE(D::GetAbyssDuckPanel());
    EXPECT_EQ(D::GetAbyssDuckPanel()->pet_type, "fox");

    int first = 0, second = 0;
    // Both calls are made before a frame runs, so the second replaces the first in the slot while
    // both requests are still open. The first callback is dropped for good, yet the overlay must
    // still come down.
    AbyssLogic::DuckPage([&] { ++first; });
    AbyssLogic::DuckPage([&] { ++second; });
    settle();
    EXPECT_EQ(first, 0);
    EXPECT_EQ(second, 1) << "the second caller's callback runs once, on the first reply";
    EXPECT_FALSE(LoadingManager::GetNowLoading(LoadingType::Server));
}

TEST_F(AbyssRequestsTest, AnAltarInlayRecountsFromItsUnitsAndWithoutThemTakesTheCounts) {
    D::SetAbyssDuckPanel(Json::parse(R"({"slots":[{"slot_index":0,"is_unlocked":true,"rune_instance_id":0}]})"));
    // The two lists disagree on purpose: units 40 and 41 are both rune 3, but 41 sits in the
    // altar, so one is left in the bag, while the count list says 9.
    replies["abyss/duck_inlay_rune"] =
        R"({"abyss_duck_panel":{"slots":[{"slot_index":0,"is_unlocked":true,"rune_instance_id":41,"rune_id":3}]},
            "player_abyss_rune_instances":[{"id":40,"rune_id":3,"status":"in_bag"},{"id":41,"rune_id":3,"status":"altar"}],
            "player_abyss_runes":[{"rune_id":3,"count":9}]})";
    bool done = false;
    AbyssLogic::DuckInlayRune(0, 41, [&] { done = true; });
    settle();
    EXPECT_TRUE(done);
    EXPECT_EQ(D::GetPlayerAbyssRune(3)->count, 1) << "the units win over the count list";
    bool sentInstance = false;
    // The comparisons bind tighter than |=, so the flag stays true once any pair matches.
    for (auto& [n, v] : fields["abyss/duck_inlay_rune"]) sentInstance |= n == "rune_instance_id" && v == "41";
    EXPECT_TRUE(sentInstance);

    replies["abyss/duck_inlay_rune"] =
        R"({"abyss_duck_panel":{"slots":[{"slot_index":0,"is_unlocked":true,"rune_instance_id":41,"rune_id":3}]},
            "player_abyss_runes":[{"rune_id":3,"count":4}]})";
    // Drops the units kept from the first reply, so the count list is the only source left: 4
    // listed less the 1 in the altar gives 3.
    D::SetPlayerAbyssRuneInstanceList(Json::parse("[]"));
    AbyssLogic::DuckInlayRune(0, 41, nullptr);
    settle();
    EXPECT_EQ(D::GetPlayerAbyssRune(3)->count, 3) << "the altar's rune is taken off the counts";
}

TEST_F(AbyssRequestsTest, CrossingPageCallsLeaveNoOverlayAndEachFusePageCallerIsAnswered) {
    // The two calls cross: both are made before either reply has landed.
    AbyssLogic::MissionPage(nullptr);
    AbyssLogic::MissionPageForRedDot(nullptr);
    settle();
    EXPECT_FALSE(LoadingManager::GetNowLoading(LoadingType::Server)) << "the mission page closes its own overlay";

    int first = 0, second = 0;
    // Unlike DuckPage above, a second call here must not displace the first caller.
    AbyssLogic::MixPage([&] { ++first; });
    AbyssLogic::MixPage([&] { ++second; });
    settle();
    EXPECT_EQ(first, 1) << "the fuse page keeps no single slot: every caller gets its reply";
    EXPECT_EQ(second, 1);
    EXPECT_FALSE(LoadingManager::GetNowLoading(LoadingType::Server));

    replies["abyss/mix_done"] = R"({"player_abyss_runes":[{"rune_id":12,"count":1}]})";
    // The reply names rune 12 only. Rune 11, the one handed in, must still end as an entry with
    // count 0, not as a missing entry.
    AbyssLogic::MixDone(11, 1, nullptr);
    settle();
    ASSERT_TRUE(D::GetPlayerAbyssRune(11));
    EXPECT_EQ(D::GetPlayerAbyssRune(11)->count, 0);
}

TEST_F(AbyssRequestsTest, AnInlayWithoutAChosenOrEmptySlotSendsNothing) {
    expectErrors();
    bool done = false;
    // The two InlaidSet calls differ in the last argument alone. With 0 there the callback is not
    // run either, unlike BattleEnd without a start, which reports success.
    AbyssLogic::InlaidSet(1, "in", 3, 0, [&] { done = true; });
    settle();
    EXPECT_FALSE(done);
    EXPECT_TRUE(actions.empty());
    AbyssLogic::InlaidSet(1, "in", 3, 2, [&] { done = true; });
    settle();
    EXPECT_TRUE(done);
    EXPECT_EQ(actions, (std::vector<std::string>{"abyss/inlaid_set"}));
}

}  // namespace

// The bag's hide switch turned on before the bag's own count request is answered asks again, and that second call
// takes the one callback the requests hold: the counts then come in for the switch's judgement only, and the switch
// asks once more the next time it is turned on.
TEST_F(AbyssRequestsTest, TheHideSwitchAskedBeforeTheBagsCountsArriveAsksAgainNextTime) {
    installKit();
    testing_support::installEventScreens();
    installAbyss();
    // Nine Peerless runes are required and the scripted reply gives two, so the switch is bound to
    // be refused.
    D::initModel(Json::parse(R"({"abyss_dungeon_model_set":{
        "const":[{"field":"unlock_rune_peerless_min","value":"9"}],
        "rune":[{"id":1,"quality":"Common"},{"id":5,"quality":"Peerless"}]}})"));
    replies["abyss/inlaid_page"] = R"({"player_abyss_runes":[{"rune_id":5,"count":2}]})";
    expectErrors();  // the rune icons are not packed here
    auto ui = testing_support::makeScreenRoot();
    auto* bag = engine::Layouts::open<PopupInventoryAbyss>("Abyss/Popup-Inventory_Abyss", ui.get());
    ASSERT_NE(bag, nullptr);
    bag->onCreate();
    // Activation sends the first count request. No frame runs before the switch is set, so that
    // request is still unanswered when the second goes out.
    bag->onActivate(nullptr);
    bag->_hideToggle->setOn(true);
    settle();
    // Counts from the start of the test, so the figures add up: one for activation, one for each
    // time the switch is turned on.
    auto asked = [&] { return std::count(actions.begin(), actions.end(), "abyss/inlaid_page"); };
    EXPECT_EQ(asked(), 2);
    EXPECT_FALSE(bag->_hideToggle->isOn()) << "two Peerless runes where nine are needed";
    // The reply went to the switch's callback, so the bag's own snapshot was never marked ready.
    // That is why the next turn asks again and the count reaches 3.
    EXPECT_FALSE(bag->serverCountSnapshotReady());
    bag->_hideToggle->setOn(true);
    settle();
    EXPECT_EQ(asked(), 3);
    EXPECT_FALSE(bag->_hideToggle->isOn());
    ui.reset();
    frames(1);
}

// A conversion sends its materials in the order the player chose them, whatever their ids.
TEST_F(AbyssRequestsTest, AConversionSendsItsMaterialsInTheOrderTheyWereChosen) {
    installKit();
    testing_support::installEventScreens();
    installAbyss();
    D::initModel(Json::parse(R"({"abyss_dungeon_model_set":{
        "const":[{"field":"convert_need_count","value":"3"},{"field":"convert_reward_count","value":"1"}],
        "rune":[{"id":11,"quality":"Rare","effect":"Atk"},{"id":12,"quality":"Rare","effect":"Def"},
                {"id":13,"quality":"Rare","effect":"Life"}]}})"));
    // Two each of 11 and 12 cover the three materials needed; 13 is not owned and serves as the
    // target.
    D::SetPlayerAbyssRuneList(Json::parse(R"([{"rune_id":11,"count":2},{"rune_id":12,"count":2}])"));
    replies["abyss/rune_change_page"] = R"({"conver_remain_daily":"3"})";
    expectErrors();  // the rune icons are not packed here
    auto ui = testing_support::makeScreenRoot();
    auto* fuse = engine::Layouts::open<PopupAbyssRuneFuse>("Abyss/Popup-Abyss_RuneFuse", ui.get());
    ASSERT_NE(fuse, nullptr);
    fuse->onCreate();
    fuse->onActivate(nullptr);
    settle();
    ASSERT_TRUE(fuse->tPopupInventoryAbyss_Fuse->tTab_2);
    // The conversion tab asks for its own page, so that reply is let in before any rune is picked.
    fuse->tPopupInventoryAbyss_Fuse->tTab_2->setOn(true);
    settle();
    // The second argument is the rune's new total, not an addition. Rune 12 goes to 1 and later to
    // 2, which with one of rune 11 makes exactly 3, and it keeps the first place it took.
    fuse->OnRuneSlotSelected(12, 1);
    fuse->OnRuneSlotSelected(11, 1);
    fuse->OnRuneSlotSelected(12, 2);
    fuse->OnTargetChosen(13);
    fuse->Submit();
    settle();
    std::string sent;
    // The whole list travels as JSON text inside one field, so it is parsed again before it can be
    // compared.
    for (auto& [n, v] : fields["abyss/rune_change_done"])
        if (n == "source_list") sent = v;
    auto list = Json::parse(sent);
    ASSERT_TRUE(list.isArray()) << sent;
    std::vector<std::pair<int, int>> order;
    for (Json e : list.elements()) order.emplace_back(e["rune_id"].asInt(), e["count"].asInt());
    // Sorting by id would put rune 11 first.
    EXPECT_EQ(order, (std::vector<std::pair<int, int>>{{12, 2}, {11, 1}}));
    fuse->onDeactivate();
    ui.reset();
    frames(1);
}

// The fuse popup draws its selection once the fuse page has answered, handles each change of either tab (the one
// turned off first, while no tab is on), and writes the conversions left once the conversion page has answered.
TEST_F(AbyssRequestsTest, TheFusePopupDrawsWhatItsPagesBringOnceTheyAnswerAndHandlesEveryTabChange) {
    installKit();
    testing_support::installEventScreens();
    installAbyss();
    D::initModel(Json::parse(R"({"abyss_dungeon_model_set":{
        "const":[{"field":"convert_need_count","value":"3"},{"field":"convert_reward_count","value":"1"}],
        "rune":[{"id":11,"quality":"Rare","effect":"Atk"}]}})"));
    D::SetPlayerAbyssRuneList(Json::parse(R"([{"rune_id":11,"count":2}])"));
    replies["abyss/rune_change_page"] = R"({"conver_remain_daily":"3"})";
    expectErrors();  // the rune icons are not packed here
    auto ui = testing_support::makeScreenRoot();
    auto* fuse = engine::Layouts::open<PopupAbyssRuneFuse>("Abyss/Popup-Abyss_RuneFuse", ui.get());
    ASSERT_NE(fuse, nullptr);
    fuse->onCreate();
    auto& list = *fuse->tPopupInventoryAbyss_Fuse;
    int raised = 0;
    // The handler holds raised by reference, so the popup must be gone before this scope ends. It
    // is added before activation, yet the total is 2 after the first tab change, so opening the
    // popup raises nothing.
    list.OnTabChanged.add(*fuse, [&raised] { ++raised; });
    // A marker text: while it stands, nothing has drawn over it.
    fuse->_haveResourceSoulText->setText("held");
    fuse->onActivate(nullptr);
    EXPECT_EQ(fuse->_haveResourceSoulText->text(), "held") << "nothing is drawn before the fuse page answers";
    settle();
    EXPECT_EQ(fuse->_haveResourceSoulText->text(), "0");

    fuse->tText_Title_1->setText("before");
    ASSERT_TRUE(list.tTab_2);
    list.tTab_2->setOn(true);
    // Read before any frame runs, so both changes are raised inside setOn itself.
    EXPECT_EQ(raised, 2) << "the fuse tab turned off and the conversion tab turned on";
    EXPECT_EQ(fuse->tText_Title_1->text(), "before") << "the conversions left wait for the conversion page";
    settle();
    EXPECT_EQ(std::count(actions.begin(), actions.end(), "abyss/rune_change_page"), 1);
    EXPECT_EQ(fuse->tText_Title_1->text(), Locale::getValue("TARRANT.CONVERT_REMAINING", "3"));
    // The same label serves both tabs: an amount for the fuse tab, a fixed caption for the
    // conversion tab.
    EXPECT_EQ(fuse->_haveResourceSoulText->text(), Locale::get("ABYSS.ONE_KEY_CLEAR"));

    // Going back raises two more changes and redraws the amount, but must not ask for the
    // conversion page again.
    list.tTab_1->setOn(true);
    settle();
    EXPECT_EQ(raised, 4);
    EXPECT_EQ(std::count(actions.begin(), actions.end(), "abyss/rune_change_page"), 1);
    EXPECT_EQ(fuse->_haveResourceSoulText->text(), "0");
    fuse->onDeactivate();
    ui.reset();
    frames(1);
}

}  // namespace abyss_requests_test
