// The event popups' tabs and shops: a host opens on the missions while its event runs and on the token shop after
// its end, refuses the missions then and holds a playing mini-game's tab; a package tab groups the event's banners
// with a bought step replaced by the next; a token shop good shows and refuses in the shop's order; the holiday's
// dates read at UTC + 9 from server time.
#include <fmt/format.h>
#include <gtest/gtest.h>

#include "engine/core/Clock.h"
#include "engine/layout/Layouts.h"
#include "engine/layout/RectTransform.h"
#include "engine/layout/Theme.h"
#include "engine/render/Canvas.h"
#include "engine/scene/ComponentRegistry.h"
#include "engine/storage/PreferenceStore.h"
#include "features/events/EventScreens.h"
#include "features/events/contents/ContentsInstall.h"
#include "features/events/contents/screens/EventBonusPopups.h"
#include "features/events/contents/screens/EventShopPanels.h"
#include "features/events/contents/screens/HolidayEventScreens.h"
#include "features/events/contents/screens/PopupDungeonEvent.h"
#include "features/events/framework/EventsInstall.h"
#include "features/events/framework/data/EventDataSet.h"
#include "features/home/HomeInstall.h"
#include "features/missions/MissionsInstall.h"
#include "features/rewards/RewardsInstall.h"
#include "features/shop/ShopInstall.h"
#include "features/shop/data/InAppDataSet.h"
#include "foundation/core/Locale.h"
#include "foundation/core/MM.h"
#include "foundation/core/Setting.h"
#include "foundation/core/TimeControl.h"
#include "foundation/session/Comm.h"
#include "support/EngineFixture.h"
#include "support/EventTestData.h"

namespace event_shop_tabs_test {

using namespace features;
using engine::Json;
using foundation::TimeControl;

namespace {

constexpr int64_t kNow = 1767225600;  // 2026-01-01 00:00 UTC

/// A tab panel that counts its activations and may refuse to be left, as a mini-game in play does.
class ProbePanel : public UIPanel {
    COMPONENT(ProbePanel)
public:
    // The base activation runs first, so the panel is shown as an ordinary one is before it is
    // counted. The count is never reset, so a test that opens the popup twice reads the sum of
    // both openings.
    void OnActivate() override {
        UIPanel::OnActivate();
        ++activations;
    }
    // This is the answer the popup takes into account before it lets a tab go. While playing is
    // true, both a tap on another tab and CanLeave are turned down.
    bool CanOnBack() override { return !playing; }
    int activations = 0;
    bool playing = false;
};

/// The dungeon popup with the missions answered at once, as their page reply would.
class ProbeDungeonPopup : public PopupDungeonEvent {
    COMPONENT(ProbeDungeonPopup)
public:
    // Counts the requests for the missions, apart from the panel's own activations, so a test can
    // tell a refusal made before asking from one made after.
    int missionPages = 0;

protected:
    // The continuation runs inside the call, so the tab change is finished by the time setOn or
    // AfterActivate returns and a test can check it without a reply or a frame. The count goes up
    // first, before the panel shows.
    void OpenMission(std::function<void()> then) override {
        ++missionPages;
        then();
    }
};

// The names must match the fields the popup binds, such as _toggleDic and _panelDic, and each tab
// key must have a panel under the same key. Every panel starts with active="0", so a panel found
// active was shown by the popup and not by the layout.
constexpr const char* kPopup = R"(
<popup class="ProbeDungeonPopup">
  <button name="_infoBtn"/><button name="_passBtn"/>
  <label name="_titleText"/><label name="_remainTimeText"/><box name="_passReddot"/>
  <row name="_miniGameTicketUIObjEnum" class="UIObjEnum"><label name="_enumValueText"/></row>
  <row name="_tokenAUIObjEnum" class="UIObjEnum"><label name="_enumValueText"/></row>
  <row name="_tokenBUIObjEnum" class="UIObjEnum"><label name="_enumValueText"/></row>
  <tabs name="_toggleDic">
    <tab key="Mission" plain="M"/><tab key="MiniGame" plain="G"/><tab key="ShopPackage" plain="P"/><tab key="ShopToken" plain="T"/>
  </tabs>
  <box name="_panelDic">
    <box key="Mission" class="ProbePanel" active="0"/>
    <box key="MiniGame" class="ProbePanel" active="0"/>
    <box key="ShopPackage" class="ProbePanel" active="0"/>
    <box key="ShopToken" class="ProbePanel" active="0"/>
  </box>
</popup>)";

class EventShopTabsTest : public testing_support::EngineTest {
protected:
    // The order matters: the engine fixture comes first, then clock and server time, then emptied
    // data sets, and last the classes. Every class a layout names has to be registered before a
    // test loads that layout.
    void SetUp() override {
        EngineTest::SetUp();
        // kNow counts seconds and the clock is given milliseconds, hence the factor of 1000. No
        // test moves this clock, so time stands still and window checks do not depend on when the
        // tests run.
        clock = std::make_shared<engine::ManualClock>(kNow * 1000, 0);
        engine::Clock::install(clock);
        engine::PreferenceStore::install(std::make_shared<engine::PreferenceStore>());
        TimeControl::reset();
        // Set after the reset so that it stays in force. Event windows in the tests are all
        // written relative to this same moment.
        TimeControl::setServerTime(kNow);
        foundation::MM::reset();
        // A process-wide setting, so TearDown has to put it back to korean or later tests would
        // run under this build type.
        foundation::Setting::buildType = foundation::BuildType::ambrisk;
        EventDataSet::clear();
        InAppDataSet::clear();
        foundation::Locale::clear();
        // One entry a line, key and text parted by two bars. The {0} takes the objective's value,
        // so a good that needs 50 reads "after 50". The tests compare against these short texts,
        // so a change here must be made there too.
        foundation::Locale::localeDataSet(
            "EVENT.ALERT_END_2||ended\nEVENT.SHORT_SHOP_LIMIT_TIME||not on sale now\n"
            "EVENT.SEASONAL_SHOP_LIMIT_LEVEL||after {0}");
        installKit();
        testing_support::installEventScreens();
        // The probe layout names its classes as strings, so both probes must be known to the
        // registry before openPopup loads it.
        engine::ComponentRegistry::add<ProbePanel>();
        engine::ComponentRegistry::add<ProbeDungeonPopup>();
        ui = testing_support::makeScreenRoot();
    }
    // The screen goes first and a frame runs after it, while the clock and the data sets still
    // stand, so anything the objects do on their way out finds what it needs. Only then are the
    // shared states cleared and the clock and store taken out.
    void TearDown() override {
        ui.reset();
        frames(1);
        EventDataSet::clear();
        InAppDataSet::clear();
        foundation::MM::reset();
        foundation::Setting::buildType = foundation::BuildType::korean;
        engine::PreferenceStore::install(nullptr);
        engine::Clock::install(nullptr);
        EngineTest::TearDown();
    }
    // Takes the rows without their brackets, parted by commas when there are several, and feeds
    // them through the handler for the server's reply. A test can call it again to change which
    // event is running.
    void calendar(const std::string& rows) {
        foundation::Response res;
        res.json = Json::parse("{\"event\":[" + rows + "]}");
        EventDataSet::EventLoaded(res);
    }
    /// The running dungeon event, or one whose active window ended an hour ago but is still on show.
    void dungeonEvent(bool ended) {
        // The running event lasts from a day before now to a day after it. The ended one began at
        // the same time but stopped 3600 seconds before now.
        std::string row =
            testing_support::event(9, "DungeonEvent", 1, kNow - 86400, ended ? kNow - 3600 : kNow + 86400);
        // Still on show after its end: the view window runs a day longer.
        auto at = row.find("\"view_end_at\":");
        // Everything from the view_end_at key onward is cut off and written anew, so the banner
        // field and the closing brace must be added back. A field placed after that key by the row
        // helper would be lost here. The new view end lies two days after now, past the active end
        // in both cases.
        row = row.substr(0, at) + "\"view_end_at\":" + std::to_string(kNow + 2 * 86400) + ",\"banner_img\":\"\"}";
        calendar(row);
    }
    // Runs the opening steps in order: create once, activate with the parameters, then
    // AfterActivate, after which the first tab is chosen. Returns null when the layout or its
    // class is not found. The popup lives in the tree under ui, so the pointer must not be used
    // once ui is reset.
    ProbeDungeonPopup* openPopup() {
        auto* root = engine::Layouts::loadText("probe-popup.xml", kPopup, ui.get());
        auto* popup = root ? root->getComponent<ProbeDungeonPopup>() : nullptr;
        if (popup) {
            popup->onCreate();
            popup->onActivate(PopupDungeonEvent::MakeParam());
            popup->AfterActivate();
        }
        return popup;
    }
    // The cast is unchecked. It holds only because kPopup gives all four panels the class
    // ProbePanel, so a panel of another class added there must not be read through this.
    static ProbePanel& panel(ProbeDungeonPopup& popup, PopupDungeonEvent::PanelType type) {
        return static_cast<ProbePanel&>(popup._panelDic[type]);
    }
    std::shared_ptr<engine::ManualClock> clock;
    // Owns the screen the layouts are opened under. Resetting it drops the popups opened so far,
    // and a test that goes on needs a new root.
    std::shared_ptr<engine::GameObject> ui;
};

using Tab = PopupDungeonEvent::PanelType;

TEST_F(EventShopTabsTest, ARunningEventOpensOnItsMissionsAndAnEndedOneOnItsTokenShopWithTheMissionsRefused) {
    dungeonEvent(false);
    auto* running = openPopup();
    ASSERT_NE(running, nullptr);
    EXPECT_EQ(running->currentTab(), Tab::Mission);
    EXPECT_EQ(running->missionPages, 1) << "the missions are asked for before their panel shows";
    EXPECT_EQ(panel(*running, Tab::Mission).activations, 1);
    EXPECT_NE(running->_remainTimeText->text(), "ended");

    // The first popup goes before the calendar changes, so the ended event is met by a newly
    // created popup with no tab remembered. The running pointer is not valid from here on.
    ui.reset();
    frames(1);
    ui = testing_support::makeScreenRoot();
    dungeonEvent(true);
    auto* ended = openPopup();
    ASSERT_NE(ended, nullptr);
    EXPECT_EQ(ended->currentTab(), Tab::ShopToken);
    EXPECT_EQ(ended->_remainTimeText->text(), "ended");
    // Switching the toggle on acts as a tap would: the popup's handler runs at once and may put
    // the selection back.
    ended->_toggleDic[Tab::Mission].setOn(true);
    EXPECT_EQ(ended->currentTab(), Tab::ShopToken) << "the missions are closed after the end";
    EXPECT_TRUE(ended->_toggleDic[Tab::ShopToken].isOn()) << "the token shop's tab is selected again";
    EXPECT_EQ(panel(*ended, Tab::Mission).activations, 0);
    // Zero shows that the refusal comes before the missions are asked for, not after the answer.
    EXPECT_EQ(ended->missionPages, 0);
    EXPECT_TRUE(panel(*ended, Tab::ShopToken).gameObject().activeSelf());
    ended->_toggleDic[Tab::MiniGame].setOn(true);
    EXPECT_EQ(ended->currentTab(), Tab::MiniGame) << "the mini-game stays open after the end";
}

// Closing the popup leaves the shown panel live (the countdown, which writes only into the popup, leaves the tick);
// the next opening selects its tab again, which activates that panel once more.
TEST_F(EventShopTabsTest, ClosingThePopupLeavesItsPanelLive) {
    dungeonEvent(false);
    auto* popup = openPopup();
    ASSERT_NE(popup, nullptr);
    auto& missions = panel(*popup, Tab::Mission);
    ASSERT_TRUE(missions.gameObject().activeSelf());
    // Only the popup is closed; its tree stays under ui, so the references to it and to its panel
    // remain good for the second opening, which skips onCreate.
    popup->onDeactivate();
    EXPECT_FALSE(popup->countdownRunning());
    EXPECT_TRUE(missions.gameObject().activeSelf()) << "closing the popup does not let its panel go";
    popup->onActivate(PopupDungeonEvent::MakeParam());
    popup->AfterActivate();
    // One activation from openPopup and one from the second opening, though the panel was never
    // hidden in between.
    EXPECT_EQ(missions.activations, 2);
}

// The hot time's popup closing runs the home chain's continuation once.
TEST_F(EventShopTabsTest, ClosingTheHotTimeRunsItsContinuationOnce) {
    // Now lies in the middle of a two-hour window, so the countdown has time left to run.
    calendar(testing_support::event(12, "HotTime", 1, kNow - 3600, kNow + 3600));
    auto* popup = engine::Layouts::open<PopupHotTime>("Event/Popup-Hottime", ui.get());
    ASSERT_NE(popup, nullptr);
    popup->onCreate();
    int continued = 0;
    popup->onActivate(PopupHotTime::makeParam([&] { ++continued; }));
    ASSERT_TRUE(popup->countdownRunning());
    popup->onDeactivate();
    EXPECT_EQ(continued, 1);
    // No parameter is passed this time. If the first showing's continuation were kept past its
    // closing, this second closing would run it again and the count would be 2.
    popup->onActivate(nullptr);
    popup->onDeactivate();
    EXPECT_EQ(continued, 1) << "a showing without a continuation runs none";
}

TEST_F(EventShopTabsTest, APlayingMiniGameKeepsItsTabAndTheBackKeyAndLetsGoWhenItStops) {
    dungeonEvent(false);
    auto* popup = openPopup();
    ASSERT_NE(popup, nullptr);
    popup->_toggleDic[Tab::MiniGame].setOn(true);
    ASSERT_EQ(popup->currentTab(), Tab::MiniGame);
    auto& game = panel(*popup, Tab::MiniGame);
    // From here the panel refuses to be left, so the next tap has to fail with the selection, the
    // panels and the activation counts unchanged.
    game.playing = true;

    popup->_toggleDic[Tab::ShopPackage].setOn(true);
    EXPECT_EQ(popup->currentTab(), Tab::MiniGame);
    EXPECT_TRUE(popup->_toggleDic[Tab::MiniGame].isOn()) << "the tapped tab snaps back";
    EXPECT_FALSE(popup->_toggleDic[Tab::ShopPackage].isOn());
    EXPECT_EQ(panel(*popup, Tab::ShopPackage).activations, 0);
    EXPECT_TRUE(game.gameObject().activeSelf()) << "the game's panel stays shown";
    EXPECT_FALSE(popup->CanLeave(false));

    // The same tap is repeated with only this flag changed, which shows that the earlier refusal
    // came from the game and leaves no lasting lock behind.
    game.playing = false;
    popup->_toggleDic[Tab::ShopPackage].setOn(true);
    EXPECT_EQ(popup->currentTab(), Tab::ShopPackage);
    EXPECT_EQ(panel(*popup, Tab::ShopPackage).activations, 1);
    EXPECT_FALSE(game.gameObject().activeSelf());
}

TEST_F(EventShopTabsTest, APackageTabGroupsTheEventsBannersAndABoughtStepGivesWayToTheNext) {
    // Entries 20, 21 and 25 are plain banners, the last two sharing group 7. Entries 22, 23 and 24
    // each fail one condition. Entries 30 to 32 form a chain in group 9, each step naming the one
    // before it in step_up_id.
    InAppDataSet::InitModel(Json::parse(R"({"in_app_data_set":{
        "shop_in_app_product_model":[{"id":1,"product_type":"Free"}],
        "shop_in_app_model":[
          {"id":20,"tab_type":"Event","is_banner":1,"product_id":1,"order":1},
          {"id":21,"tab_type":"Event","is_banner":1,"group_id":7,"product_id":1,"order":2},
          {"id":22,"tab_type":"Event","is_banner":0,"product_id":1,"order":3},
          {"id":23,"tab_type":"NONE","is_banner":1,"product_id":1,"order":4},
          {"id":24,"tab_type":"Event","is_banner":1,"product_id":1,"order":5},
          {"id":25,"tab_type":"Event","is_banner":1,"group_id":7,"product_id":1,"order":6},
          {"id":30,"tab_type":"Event","is_banner":1,"group_id":9,"product_id":1,"buy_count":1,"order":7},
          {"id":31,"tab_type":"Event","is_banner":1,"group_id":9,"step_up_id":30,"product_id":1,"buy_count":1,"order":8},
          {"id":32,"tab_type":"Event","is_banner":1,"group_id":9,"step_up_id":31,"product_id":1,"buy_count":0,"order":9}]}})"));
    // Stands in for the event's own list of entries. It leaves out 24 alone, which otherwise meets
    // the same conditions as 20.
    auto listed = [](int id) { return id != 24; };
    // Reads the model list anew at each call, so the purchases set between the checks are seen,
    // and reduces each group to its ids.
    auto ids = [&] {
        std::vector<std::vector<int>> out;
        for (auto& group : PanelEventShopPackage::GroupEntries(InAppDataSet::GetAllInAppModelList(), listed)) {
            out.emplace_back();
            for (auto& e : group) out.back().push_back(e->id);
        }
        return out;
    };
    using Groups = std::vector<std::vector<int>>;
    EXPECT_EQ(ids(), (Groups{{20}, {21, 25}, {30}}))
        << "no banner, another tab or an unlisted entry stays out; a group stands where its first entry does";
    InAppDataSet::setInappUserList(Json::parse(R"({"inapp_user":[{"shop_inapp_id":30,"buy_count":1}]})"));
    EXPECT_EQ(ids(), (Groups{{20}, {21, 25}, {31}})) << "the bought first step gives way to the second";
    // Step 31 is now bought beyond its limit of 1, but 32 has a buy_count of 0 and cannot take its
    // place, so 31 stays on show.
    InAppDataSet::setInappUserList(Json::parse(R"({"inapp_user":[{"shop_inapp_id":30,"buy_count":1},
                                                                  {"shop_inapp_id":31,"buy_count":5}]})"));
    EXPECT_EQ(ids(), (Groups{{20}, {21, 25}, {31}})) << "a step that asks for no purchase never shows";
}

TEST_F(EventShopTabsTest, ATokenShopGoodShowsItsStockAndRefusesInTheShopsOrder) {
    // Goods 1 and 2 differ only in what was bought. Goods 3 and 4 have an end_at of 100, long
    // before now, and differ in their token. Good 5 is in its window but needs 50 stage clears
    // that the player does not have.
    EventDataSet::InitModel(Json::parse(testing_support::eventSet({{"dungeon_shop_model", R"([
        {"dungeon_event_id":1,"shop_id":1,"reward_type":"Magicite","reward_id":0,"reward_amount":"100","cost_type":"DungeonEventTokenA","cost_id":0,"cost":10,"max_buy_count":3,"objective":"NONE","objective_value":0,"start_at":0,"end_at":9999999999},
        {"dungeon_event_id":1,"shop_id":2,"reward_type":"Magicite","reward_id":0,"reward_amount":"100","cost_type":"DungeonEventTokenA","cost_id":0,"cost":10,"max_buy_count":3,"objective":"NONE","objective_value":0,"start_at":0,"end_at":9999999999},
        {"dungeon_event_id":1,"shop_id":3,"reward_type":"Magicite","reward_id":0,"reward_amount":"100","cost_type":"DungeonEventTokenB","cost_id":0,"cost":10,"max_buy_count":3,"objective":"NONE","objective_value":0,"start_at":0,"end_at":100},
        {"dungeon_event_id":1,"shop_id":4,"reward_type":"Magicite","reward_id":0,"reward_amount":"100","cost_type":"DungeonEventTokenA","cost_id":0,"cost":10,"max_buy_count":3,"objective":"NONE","objective_value":0,"start_at":0,"end_at":100},
        {"dungeon_event_id":1,"shop_id":5,"reward_type":"Magicite","reward_id":0,"reward_amount":"100","cost_type":"DungeonEventTokenA","cost_id":0,"cost":10,"max_buy_count":3,"objective":"StageClearCount","objective_value":50,"start_at":0,"end_at":9999999999}])"}})));
    // Every good costs 10, so 25 of the first token covers the price and 5 of the second does not.
    // Only good 3 is therefore short.
    EventDataSet::SetPlayerDungeon(Json::parse(R"({"contents_id":1,"token1":25,"token2":5})"));
    // Three bought of three allowed leaves "0/3" for good 2; the others have no purchases and read
    // "3/3".
    EventDataSet::SetPlayerDungeonShop(Json::parse(R"([{"contents_id":1,"shop_id":2,"buy_count":3}])"));
    auto* root = engine::Layouts::loadText(
        "probe-slot.xml", R"(<use layout="shop/Slot-ContentShop" class="SlotDungeonEventShopToken"/>)", ui.get());
    auto* slot = root ? root->getComponent<SlotDungeonEventShopToken>() : nullptr;
    ASSERT_NE(slot, nullptr);
    slot->OnCreate();
    // The price is a label of its own beneath the buy button, and its colour is checked apart from
    // the look of the button.
    auto* cost = slot->_buyBtnText->gameObject().find("Cost");
    ASSERT_NE(cost, nullptr);
    // The look and the refusal are separate fields because they can come from different causes:
    // good 3 looks locked for its window, yet is refused for its balance.
    struct Case {
        int shopId;
        ContentShop::Look look;
        std::string stock, lockText, refusal;
        bool lackColour;
    };
    // The rows are drawn one after another in the same slot, as a list reuses them.
    const Case cases[] = {
        {1, ContentShop::OnSale, "3/3", "", "", false},
        {2, ContentShop::SoldOut, "0/3", "", "SERVER_lack_count", false},
        // Out of its window and short of token B: the balance is checked before the window, and the price of the
        // greyed good still shows that it is short.
        {3, ContentShop::Locked, "3/3", "not on sale now", "SERVER_lack_resource", true},
        {4, ContentShop::Locked, "3/3", "not on sale now", "EVENT.TOKEN_SHOP_TIMEOUT", false},
        {5, ContentShop::Locked, "3/3", "after 50", "SERVER_event_shop_lack_objective_count", false},
        {3, ContentShop::Locked, "3/3", "not on sale now", "SERVER_lack_resource", true},
        {1, ContentShop::OnSale, "3/3", "", "", false},
    };
    // Goods 3 and 1 come round a second time to check that nothing is carried over: the lock text
    // and the lack colour must appear again for 3 and be gone again for 1.
    for (const auto& c : cases) {
        slot->OnActivate(*SlotDungeonEventShopToken::MakeParam(EventDataSet::GetDungeonShopModel(1, c.shopId)));
        ASSERT_TRUE(slot->hasGood()) << c.shopId;
        EXPECT_EQ(slot->StockLook(), c.look) << c.shopId;
        EXPECT_EQ(slot->_buyCountText->text(), c.stock) << c.shopId;
        EXPECT_EQ(slot->_objectiveText->text(), c.lockText) << c.shopId;
        EXPECT_EQ(slot->Refusal(), c.refusal) << c.shopId;
        EXPECT_EQ(cost->getComponent<engine::Label>()->color == engine::Theme::color("lack"), c.lackColour) << c.shopId;
        EXPECT_TRUE(slot->_buyBtnText->usableLook()) << "only the stock look tells it: " << c.shopId;
        EXPECT_TRUE(slot->_buyBtnText->interactable) << c.shopId;
    }
}

// A holiday good with no purchases allowed is sold out from the start; its button stays lit and the tap says so.
TEST_F(EventShopTabsTest, AHolidayGoodSoldOutKeepsItsButtonLitAndItsTapSaysSo) {
    auto* root = engine::Layouts::loadText(
        "probe-holiday-slot.xml", R"(<use layout="shop/Slot-ContentShop" class="SlotHolidayEventShop"/>)", ui.get());
    auto* slot = root ? root->getComponent<SlotHolidayEventShop>() : nullptr;
    ASSERT_NE(slot, nullptr);
    slot->OnCreate();
    // With nothing bought, the stock equals the limit: 0 gives "0/0" and sold out, 2 gives "2/2"
    // and on sale. The second case also checks that the reused slot drops the sold-out state.
    const struct {
        int maxBuyCount;
        ContentShop::Look look;
        std::string stock;
    } cases[] = {{0, ContentShop::SoldOut, "0/0"}, {2, ContentShop::OnSale, "2/2"}};
    for (const auto& c : cases) {
        // A new row for each case, built directly and not through the data set, so the limit is
        // the only thing that differs.
        auto row = engine::makeRef<HolidayEventShopModel>();
        row->holiday_event_id = 1;
        row->shop_id = 1;
        row->rewardType = foundation::ResultItemTarget::Magicite;
        row->reward_value = 100;
        row->max_buy_count = c.maxBuyCount;
        slot->OnActivate(*SlotHolidayEventShop::MakeParam(row));
        ASSERT_TRUE(slot->hasGood());
        EXPECT_EQ(slot->StockLook(), c.look) << c.maxBuyCount;
        EXPECT_EQ(slot->_buyCountText->text(), c.stock) << c.maxBuyCount;
        EXPECT_TRUE(slot->_buyBtnText->usableLook()) << "only the stock look tells it: " << c.maxBuyCount;
        EXPECT_EQ(slot->Refusal(), c.maxBuyCount == 0 ? "SERVER_lack_count" : "") << c.maxBuyCount;
    }
}

TEST_F(EventShopTabsTest, TheShortShopListsCashRowsFirstAndItsTokenTabOnlyForAMiningEvent) {
    // Ids below 10 belong to short event 1 and the rest to event 2, so shopRow(11, "Cash") is the
    // second event's only row. The doubled braces are how the format string writes a single brace.
    auto shopRow = [](int shopId, const char* cost) {
        return fmt::format(
            R"({{"short_event_id":{0},"shop_id":{1},"reward_type":"Magicite","reward_id":0,"reward_amount":10,)"
            R"("cost_type":"{2}","cost":5,"max_buy_count":3,"objective":"NONE","objective_value":0,)"
            R"("start_at":0,"end_at":9999999999}})",
            shopId < 10 ? 1 : 2, shopId, cost);
    };
    // Event 1 gets one cash row, two token rows and one paid in Magicite, which shows that a
    // currency belonging to neither tab is left out.
    std::string shop = "[" + shopRow(1, "Cash") + "," + shopRow(2, "ShortEventToken") + "," +
                       shopRow(3, "ShortEventToken") + "," + shopRow(4, "Magicite") + "," + shopRow(11, "Cash") + "]";
    std::string models = R"([{"id":1,"mini_game_type":"Mining"},{"id":2,"mini_game_type":"Trading"}])";
    // The set takes plain character pointers, so both strings are named variables that outlive the
    // call.
    EventDataSet::InitModel(
        Json::parse(testing_support::eventSet({{"short_model", models.c_str()}, {"short_shop_model", shop.c_str()}})));
    // Must come before the load and the activations, so that the errors for the icons do not fail
    // the test.
    expectErrors();  // the price icons are not packed here
    auto* root = engine::Layouts::load("Event/Panel-ShortEventShopToken", ui.get());
    auto* panel = root ? root->getComponent<PanelShortEventShopToken>() : nullptr;
    ASSERT_NE(panel, nullptr);
    panel->OnCreate();

    // The 1 ties the calendar row to short model 1, the Mining one. The second half uses 2, the
    // Trading one.
    calendar(testing_support::event(15, "ShortEvent", 1, kNow - 100, kNow + 86400));
    panel->OnActivate();
    EXPECT_TRUE(panel->isCash());
    EXPECT_TRUE(panel->_toggleGroup->activeSelf()) << "a mining event has a token tab";
    EXPECT_EQ(panel->rowCount(), 1) << "the cash tab lists the rows paid in premium currency";
    // This also leaves the panel on its token tab, so the later check for the cash tab proves a
    // real return to it.
    panel->_tokenToggle->setOn(true);
    EXPECT_FALSE(panel->isCash());
    EXPECT_EQ(panel->rowCount(), 2) << "the token tab the rows paid in tokens; other currencies in neither";
    panel->OnDeactivate();

    // The same panel is used again after its closing, so the tab, the token toggle's visibility
    // and the rows must all be worked out afresh. Only row 11 belongs to this event, hence the
    // count of 1.
    calendar(testing_support::event(16, "ShortEvent", 2, kNow - 100, kNow + 86400));
    panel->OnActivate();
    EXPECT_TRUE(panel->isCash()) << "each opening starts on the cash tab";
    EXPECT_FALSE(panel->_toggleGroup->activeSelf()) << "other short events show the cash tab alone";
    EXPECT_EQ(panel->rowCount(), 1);
}

TEST_F(EventShopTabsTest, TheHolidaysDatesReadAtUtcPlusNineFromServerTime) {
    // 2026-01-01 15:30 UTC is already the 2nd at UTC + 9, whatever the device's zone.
    int64_t start = kNow + 15 * 3600 + 1800, end = kNow + 5 * 86400;
    // Adding nine hours turns 15:30 on the 1st into 00:30 on the 2nd. The end, midnight UTC on the
    // 6th, becomes 09:00 on the same day, so its date does not move.
    EXPECT_EQ(SlotHolidayEvent::PeriodText(start, end), "2026-01-02(UTC + 9)~2026-01-06(UTC + 9)");
}

}  // namespace

}  // namespace event_shop_tabs_test
