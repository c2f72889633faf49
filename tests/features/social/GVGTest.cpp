// The guild war's requests against scripted replies (merged claims, the quiet battle start, the battle end's reward
// lines, the page's purchases), the boss's level climb, and the rules of the war's screens: the opening floor, the
// pass level reached and the world map's window, the ticket countdown, and the next term's tables taken while the
// game runs.
#include <gtest/gtest.h>

#include "app/StartupTables.h"
#include "engine/core/Clock.h"
#include "engine/layout/Layouts.h"
#include "engine/layout/RectTransform.h"
#include "engine/layout/Theme.h"
#include "engine/render/Canvas.h"
#include "engine/render/Sprite.h"
#include "engine/scene/ComponentRegistry.h"
#include "features/companions/CompanionsInstall.h"
#include "features/home/HomeInstall.h"
#include "features/rewards/RewardsInstall.h"
#include "features/rewards/screens/slots/PopupRewardList.h"
#include "features/social/ScriptedGuildServer.h"
#include "features/social/guild/GuildInstall.h"
#include "features/social/guild/battle/CombatGVGStates.h"
#include "features/social/guild/data/GVGDataSet.h"
#include "features/social/guild/logic/GVGLogic.h"
#include "features/social/guild/screens/GVGScreens.h"
#include "features/social/guild/screens/PageGVG.h"
#include "foundation/assets/ResourceManager.h"
#include "foundation/core/CSave.h"
#include "foundation/core/Locale.h"
#include "foundation/core/TickGenerator.h"
#include "foundation/core/TimeControl.h"
#include "foundation/session/LoadingManager.h"
#include "foundation/ui/UIManager.h"
#include "foundation/ui/UIPopupLayer.h"

namespace gvgtest {

using namespace features;
using engine::Json;
using foundation::ResultItemTarget;

namespace {

/// Runs the screen manager's routines for a page that is opened here.
class ScreenRunner : public engine::Component {
    COMPONENT(ScreenRunner)
};

int shopTold = 0;
void countShopTold() { ++shopTold; }

/// Stands in for the reward list and keeps the lines it was opened with.
class RecordingRewardList : public UIBase {
    COMPONENT(RecordingRewardList)
public:
    std::vector<foundation::ResultItemRef> lines;
    void onActivate(const ParamRef& p) override {
        lines = p->getOr<std::vector<foundation::ResultItemRef>>("reward_list", {});
    }
};

constexpr const char* kTables = R"({"gvg_model_set":{
    "const":{"max_ticket":5,"max_ticket_buy":3,"ticket_cost":50,"ticket_tick":3600,"start_at":1799990000,
             "end_at":1800010000,"view_end_at":1800010000},
    "floor":[{"floor":1},{"floor":2},{"floor":3}],
    "shop":[{"shop_id":1,"reward_type":"Cash","cost":10,"max_buy_count":150}],
    "pass":[{"id":1,"level_score":100}],
    "pass_level":[{"pass_id":1,"level":1},{"pass_id":1,"level":2},{"pass_id":1,"level":3}]}})";

class GVGTest : public testing_support::ScriptedGuildServerTest {
protected:
    void SetUp() override {
        ScriptedGuildServerTest::SetUp();
        GVGLogic::reset();
        GVGDataSet::clear();
        GVGDataSet::InitModel(Json::parse(kTables));
    }
    void TearDown() override {
        foundation::Comm::hooks().showSystemPopup = nullptr;
        GVGLogic::reset();
        GVGDataSet::clear();
        ScriptedGuildServerTest::TearDown();
    }
    bool overlay() const { return foundation::LoadingManager::GetNowLoading(foundation::LoadingType::Server); }
};

TEST_F(GVGTest, AClaimMergesItsLinesAndASweepWithoutGainsCallsBackEmpty) {
    replies["gvg/base_clear"] = {200, R"({"player_gvg_pass":{"base_level":2},"result":[
        {"type":"Acquire","target":"Cash","amount":20},{"type":"Acquire","target":"Cash","amount":30}]})"};
    std::vector<foundation::ResultItemRef> lines;
    GVGLogic::ClearBase(2, [&](const auto& l) { lines = l; });
    settle();
    EXPECT_EQ(fields["level"], "2");
    ASSERT_EQ(lines.size(), 1u) << "one line of the same reward";
    EXPECT_EQ(lines[0]->amount, 50);
    EXPECT_EQ(GVGDataSet::PlayerGVGPass()->base_level, 2);
    EXPECT_FALSE(overlay());

    replies["gvg/sweep"] = {200, R"({})"};
    int calls = 0;
    GVGLogic::Sweep(3, 2, [&](const auto& l) {
        ++calls;
        EXPECT_TRUE(l.empty());
    });
    settle();
    EXPECT_EQ(calls, 1);
    EXPECT_EQ(forms.back(), "floor=3&count=2&");
}

TEST_F(GVGTest, ARefusedBattleStartIsToldOnceAndCallsItsFailOnce) {
    expectErrors();
    int popups = 0, started = 0, failed = 0;
    foundation::Comm::hooks().showSystemPopup = [&](const std::string&, std::function<void()>) { ++popups; };
    replies["gvg/battle_start"] = {406, R"({"message":"lack_ticket"})"};
    GVGLogic::BattleStart(2, [&] { ++started; }, [&] { ++failed; });
    settle();
    // The fail path shows nothing of its own, so the transport tells the refusal.
    EXPECT_EQ(popups, 1);
    EXPECT_EQ(started, 0);
    EXPECT_EQ(failed, 1);
    EXPECT_FALSE(overlay());
}

TEST_F(GVGTest, TheBattleEndStoresItsRewardLinesAndARefusalLeavesByItsWayBack) {
    replies["gvg/battle_end"] = {200, R"({"player_gvg":{"floor":2,"token":40},
        "player_gvg_floor":{"floor":2,"level":3,"damage":"2.5E6","is_first_clear":true},"result":[
        {"type":"Acquire","target":"Cash","amount":30},{"type":"Acquire","target":"Essence","amount":20},
        {"type":"Acquire","target":"GVGEventToken","amount":25}]})"};
    int done = 0;
    GVGLogic::BattleEnd(7, 2, 3, BBNumber(2500000), [&] { ++done; });
    settle();
    EXPECT_EQ(fields["battle_id"], "7");
    EXPECT_EQ(fields["battle_floor"], "2");
    EXPECT_EQ(fields["level"], "3");
    EXPECT_EQ(done, 1);
    ASSERT_EQ(GVGDataSet::BattleRewardList().size(), 3u);
    EXPECT_EQ(GVGDataSet::BattleRewardList()[2]->target, ResultItemTarget::GVGEventToken);
    EXPECT_TRUE(GVGDataSet::GetPlayerFloor(2)->is_first_clear);

    // A report the servers refuse keeps the last fight's records and goes back by the caller's way.
    expectErrors();
    foundation::Comm::hooks().showSystemPopup = [](const std::string&, std::function<void()> ok) {
        if (ok) ok();
    };
    replies["gvg/battle_end"] = {406, R"({"message":"invalid_battle"})"};
    int back = 0;
    GVGLogic::BattleEnd(8, 2, 1, BBNumber(10), [&] { ++done; }, [&] { ++back; });
    settle();
    EXPECT_EQ(done, 1);
    EXPECT_EQ(back, 1);
    EXPECT_EQ(GVGDataSet::PlayerGVG()->floor, 2);
    EXPECT_FALSE(overlay());
}

TEST_F(GVGTest, ThePageBringsThePurchasesSoASoldOutGoodStaysSoldOut) {
    replies["gvg/page"] = {200, R"({"player_gvg":{"floor":1,"token":5},"player_gvg_floor":[{"floor":1,"level":2}],
        "player_gvg_pass":{"base_level":0},"player_gvg_shop":[{"shop_id":1,"buy_count":150}]})"};
    GVGLogic::Page(nullptr);
    settle();
    auto good = SlotGVGShop::GoodOf(*GVGDataSet::GetShopModel(1));
    EXPECT_TRUE(good.soldOut());
    EXPECT_EQ(GVGDataSet::GetPlayerFloor(1)->level, 2);
}

TEST_F(GVGTest, TheBossClimbsALevelForEachHealthItsDamageCovers) {
    // The war's factors double the health of each level: 100, 200, 400 ...
    EXPECT_EQ(GVGBossUnit::LevelHp(BBNumber(100), 1), BBNumber(100));
    EXPECT_EQ(GVGBossUnit::LevelHp(BBNumber(100), 3), BBNumber(400));
    GVGBossUnit boss;
    boss.bossBaseHp = BBNumber(100);
    boss.curLevel = 1;
    boss.nextLevelDmg = BBNumber(100);
    boss.totalDmg = BBNumber(299);
    boss.UpdateLevel();
    EXPECT_EQ(boss.curLevel, 2) << "299 covers level 1 only";
    boss.totalDmg = BBNumber(700);
    boss.UpdateLevel();
    EXPECT_EQ(boss.curLevel, 4) << "100 + 200 + 400 covered";
    // A boss without health never climbs (and never loops).
    GVGBossUnit empty;
    empty.curLevel = 1;
    empty.totalDmg = BBNumber(5);
    empty.UpdateLevel();
    EXPECT_EQ(empty.curLevel, 1);
}

TEST_F(GVGTest, TheBossBarNamesTheBossBeforeItsFloor) {
    EXPECT_EQ(CombatGVGState::BossTitle("云端飞龙", 4), "云端飞龙 第4层");
    EXPECT_EQ(CombatGVGState::BossTitle("", 4), "第4层") << "a boss without a name shows the floor alone";
}

TEST_F(GVGTest, TheScreensOpenOnTheRightFloorLevelAndWindow) {
    struct FloorCase {
        const char* gvg;
        int floor;
    };
    for (auto c : {FloorCase{R"({"floor":0})", 1}, FloorCase{R"({"floor":2})", 2}, FloorCase{R"({"floor":25})", 3}}) {
        GVGDataSet::SetPlayerGVG(Json::parse(c.gvg));
        EXPECT_EQ(PageGVG::StartFloor(), c.floor) << c.gvg;
    }
    GVGDataSet::SetPlayerGVG(Json::parse(R"({"accumulate_token":250})"));
    EXPECT_EQ(PageGVGPass::ReachedLevel(), 0) << "no pass record reaches nothing";
    EXPECT_FALSE(SlotPassGVG::Reached(3));
    GVGDataSet::SetPlayerGVGPass(Json::parse(R"({"base_level":1})"));
    EXPECT_EQ(PageGVGPass::ReachedLevel(), 2);
    EXPECT_TRUE(SlotPassGVG::Reached(2));

    // The world map's button: strictly after the start, up to and with the end.
    struct WindowCase {
        int64_t now;
        bool shown;
    };
    for (auto c : {WindowCase{1799990000, false}, WindowCase{1799990001, true}, WindowCase{1800010000, true},
                   WindowCase{1800010001, false}}) {
        foundation::TimeControl::setServerTime(c.now);
        EXPECT_EQ(ObjWorldmapGVG::IsInWindow(), c.shown) << c.now;
    }
}

// Below the cap the countdown text is set at once, also for a step already due on opening, whose countdown then stops
// without adding a ticket (the time left reads as none); at the cap it is empty.
TEST_F(GVGTest, TheTicketCountdownShowsOnceBelowTheCapAndNothingAtIt) {
    installKit();
    home::install();
    installRewards();
    installCompanions();
    installGuild();
    foundation::Locale::clear();
    foundation::Locale::localeDataSet("ENGINE.METAL_CHARGE_TIME_LEFT||{0} left");
    engine::Sprites::setResolver([](std::string_view) { return std::make_shared<const engine::Sprite>(); });
    auto ui = engine::GameObject::create("UI");
    ui->addComponent<engine::RectTransform>().stretch();
    ui->addComponent<engine::Canvas>();
    auto* page = engine::Layouts::open<PageGVG>("GVG/Page-Worldmap_GVG", ui.get());
    ASSERT_NE(page, nullptr);
    struct Case {
        int ticket;
        int64_t lastTicketAt;
        const char* shown;
    } cases[] = {
        {2, kNow - 600, "00:50:00 left"},   // the next ticket in 50 minutes
        {2, kNow - 7200, "00:00:00 left"},  // a step already due: shown once, then the countdown stops
        {5, kNow - 600, ""},                // at the cap
    };
    for (const auto& c : cases) {
        GVGDataSet::SetPlayerGVG(Json::parse("{\"ticket\":" + std::to_string(c.ticket) +
                                             ",\"last_ticket_at\":" + std::to_string(c.lastTicketAt) + "}"));
        page->BuildTicket();
        EXPECT_EQ(page->_ticketTimeText->text(), c.shown) << c.ticket << " tickets, last at " << c.lastTicketAt;
        EXPECT_EQ(GVGDataSet::PlayerGVG()->ticket, c.ticket) << "the client adds no ticket of its own";
    }
    ui.reset();
    engine::Sprites::setResolver(nullptr);
    foundation::Locale::clear();
}

// The floor page opened on the highest cleared floor: its record's damage in the short form, which keeps up to two
// decimals below a thousand; and the floor list, which opens with no floor marked and marks the floor shown a frame
// later, once the page is up.
TEST_F(GVGTest, TheFloorPageShowsItsRecordAndMarksTheShownFloorAFrameAfterOpening) {
    installKit();
    home::install();
    installRewards();
    installCompanions();
    installGuild();
    foundation::Locale::clear();
    engine::Sprites::setResolver([](std::string_view) { return std::make_shared<const engine::Sprite>(); });
    auto ui = engine::GameObject::create("UI");
    ui->addComponent<engine::RectTransform>().stretch();
    ui->addComponent<engine::Canvas>();
    auto* page = engine::Layouts::open<PageGVG>("GVG/Page-Worldmap_GVG", ui.get());
    ASSERT_NE(page, nullptr);
    UIManager::init(ui->addComponent<ScreenRunner>());
    page->onCreate();
    GVGDataSet::SetPlayerGVG(Json::parse(R"({"floor":2,"ticket":5,"last_ticket_at":1799999000})"));
    GVGDataSet::SetPlayerFloor(Json::parse(R"([{"floor":1,"level":4,"damage":"1500","is_first_clear":true},
                                               {"floor":2,"level":3,"damage":"512.25","is_first_clear":true}])"));
    page->onActivate(nullptr);
    engine::Layout::flush();
    EXPECT_EQ(page->currentFloor(), 2);
    EXPECT_EQ(page->_clearDamageText->text(), "512.25");
    auto look = [&](int idx) {
        auto* row = page->_scroll->slotOf(idx);
        auto* slot = row ? row->getComponent<SlotGVGFloor>() : nullptr;
        return slot ? slot->_type->currentId : -1;
    };
    EXPECT_EQ(look(1), SlotGVGFloor::Playable) << "no floor is marked as the page opens";
    page->AfterActivate();
    EXPECT_EQ(look(1), SlotGVGFloor::Selected) << "the floor shown is marked once the page is up";
    EXPECT_EQ(look(0), SlotGVGFloor::Playable);
    settle();  // the war's opening scene, asked for on the first view, has its answer
    page->onDeactivate();
    UIManager::reset();
    ui.reset();
    engine::Sprites::setResolver(nullptr);
    foundation::Locale::clear();
}

// The war's shop shows "-" for the time left once the war is over, on opening after its end and when its countdown
// runs out, which it goes on doing while the shop is hidden; the pass page keeps offering the gold track once it is
// bought, and its limit answers a tap.
TEST_F(GVGTest, TheShopShowsADashOnceTheWarIsOverAndThePassKeepsItsPurchase) {
    installKit();
    home::install();
    installRewards();
    installCompanions();
    installGuild();
    engine::Sprites::setResolver([](std::string_view) { return std::make_shared<const engine::Sprite>(); });
    auto ui = engine::GameObject::create("UI");
    ui->addComponent<engine::RectTransform>().stretch();
    ui->addComponent<engine::Canvas>();
    GVGDataSet::SetPlayerGVG(Json::parse(R"({"token":40,"accumulate_token":250})"));
    auto* shop = engine::Layouts::open<PageGVGShop>("GVG/Page-GVGShop", ui.get());
    ASSERT_NE(shop, nullptr);
    shop->onCreate();

    foundation::TimeControl::setServerTime(1800010001);  // a second past the war's end
    shop->onActivate(nullptr);
    EXPECT_EQ(shop->_seasonTimeText->text(), "-") << "opened after the end";
    shop->onDeactivate();

    foundation::TimeControl::setServerTime(1800009998);
    shop->onActivate(nullptr);
    EXPECT_NE(shop->_seasonTimeText->text(), "-") << "two seconds left";
    shop->onDeactivate();  // the war's countdown goes on behind the hidden shop
    foundation::TimeControl::setServerTime(1800010003);
    foundation::TickGenerator::tick();
    EXPECT_EQ(shop->_seasonTimeText->text(), "-") << "the countdown ran out, the shop hidden";

    GVGDataSet::SetPlayerGVGPass(Json::parse(R"({"base_level":1,"is_gold":true})"));
    auto* pass = engine::Layouts::open<PageGVGPass>("GVG/Page-GVGPass", ui.get());
    ASSERT_NE(pass, nullptr);
    pass->onCreate();
    pass->onActivate(nullptr);
    EXPECT_TRUE(pass->_purchaseBtn->gameObject().activeSelf()) << "the purchase stays on offer";
    EXPECT_FALSE(pass->_purchaseCompleteObj->activeSelf()) << "the bought look is the layout's own";
    EXPECT_EQ(pass->_scroll->startRow(), 1) << "the row before level 2, the level reached";
    pass->onDeactivate();
    GVGDataSet::ClearPlayerSessionData();
    GVGDataSet::SetPlayerGVG(Json::parse(R"({"token":40,"accumulate_token":250})"));
    pass->onActivate(nullptr);
    EXPECT_EQ(pass->_scroll->startRow(), -1) << "no claim record: the row before none";
    pass->onDeactivate();
    ui.reset();
    engine::Sprites::setResolver(nullptr);
}

// A good's row: the stock look alone says it is sold out; the button stays lit with its price in its own colour,
// and the tap tests the tokens before the purchases left.
TEST_F(GVGTest, AShopGoodSoldOutOrShortOfTokensKeepsItsButtonAndPriceLook) {
    installKit();
    installRewards();
    installGuild();
    engine::Sprites::setResolver([](std::string_view) { return std::make_shared<const engine::Sprite>(); });
    auto ui = engine::GameObject::create("UI");
    ui->addComponent<engine::RectTransform>().stretch();
    ui->addComponent<engine::Canvas>();
    auto* root = engine::Layouts::loadText("probe-gvg-slot.xml",
                                           R"(<use layout="shop/Slot-ContentShop" class="SlotGVGShop"/>)", ui.get());
    auto* slot = root ? root->getComponent<SlotGVGShop>() : nullptr;
    ASSERT_NE(slot, nullptr);
    slot->OnCreate();
    auto* cost = slot->_buyBtnText->gameObject().find("Cost");
    ASSERT_NE(cost, nullptr);
    const struct {
        int tokens, bought;
        ContentShop::Look look;
        const char* stock;
        const char* refusal;
    } cases[] = {
        {40, 0, ContentShop::OnSale, "150/150", ""},
        {40, 150, ContentShop::SoldOut, "0/150", "SERVER_lack_count"},
        {5, 150, ContentShop::SoldOut, "0/150", "SERVER_lack_resource"},
        {5, 0, ContentShop::OnSale, "150/150", "SERVER_lack_resource"},
    };
    for (const auto& c : cases) {
        GVGDataSet::SetPlayerGVG(Json::parse(R"({"token":)" + std::to_string(c.tokens) + "}"));
        GVGDataSet::SetPlayerShop(Json::parse(R"([{"shop_id":1,"buy_count":)" + std::to_string(c.bought) + "}]"));
        slot->OnActivate(*SlotGVGShop::MakeParam(GVGDataSet::GetShopModel(1)));
        EXPECT_EQ(slot->StockLook(), c.look) << c.tokens << " " << c.bought;
        EXPECT_EQ(slot->_buyCountText->text(), c.stock) << c.tokens << " " << c.bought;
        EXPECT_TRUE(slot->_buyBtnText->usableLook()) << "only the stock look tells it: " << c.bought;
        EXPECT_NE(cost->getComponent<engine::Label>()->color, engine::Theme::color("lack")) << c.tokens;
        EXPECT_EQ(slot->Refusal(), c.refusal) << c.tokens << " " << c.bought;
    }
    ui.reset();
    engine::Sprites::setResolver(nullptr);
}

// A pick box bought in the war's shop shows the first line as the servers sent it, not the lines merged, and tells
// the shop.
TEST_F(GVGTest, APickBoxPurchaseShowsItsFirstLineAsItCame) {
    installKit();
    installRewards();
    installGuild();
    engine::Sprites::setResolver([](std::string_view) { return std::make_shared<const engine::Sprite>(); });
    engine::ComponentRegistry::add("PopupRewardList", [] { return std::make_shared<RecordingRewardList>(); });
    auto saved = ResourceManager::instantiator();
    ResourceManager::instantiator() = [](const std::string& path) { return engine::GameObject::create(path); };
    auto ui = engine::GameObject::create("UI");
    ui->addComponent<engine::RectTransform>().stretch();
    ui->addComponent<engine::Canvas>();
    UIManager::init(ui->addComponent<ScreenRunner>());
    std::vector<UIManager::LayerEntry> layers;
    for (auto layer : engine::enumValues<UI::Layer>())
        layers.push_back({layer, engine::GameObject::create(engine::enumName(layer), ui.get()).get()});
    std::vector<UIPopupLayer*> depths;
    auto popups = engine::GameObject::create("LayerPopups", ui.get());
    for (int i = 0; i < 4; ++i) {
        auto depth = engine::GameObject::create("Depth" + std::to_string(i), popups.get());
        engine::GameObject::create("Dim", depth.get());
        depths.push_back(&depth->addComponent<UIPopupLayer>());
    }
    UIManager::initLayer(layers, depths);
    auto* root = engine::Layouts::loadText("probe-gvg-pick.xml",
                                           R"(<use layout="shop/Slot-ContentShop" class="SlotGVGShop"/>)", ui.get());
    auto* slot = root ? root->getComponent<SlotGVGShop>() : nullptr;
    ASSERT_NE(slot, nullptr);
    slot->OnCreate();
    shopTold = 0;
    foundation::MM::sub(foundation::MMKey::GVGShopBuy, &countShopTold);
    using foundation::ResultItemUtil;
    slot->AfterPick({ResultItemUtil::MakeResultItem(ResultItemTarget::Cash, 0, 5),
                     ResultItemUtil::MakeResultItem(ResultItemTarget::Cash, 0, 7)});
    frames(3);
    auto* list = UIManager::get<RecordingRewardList>(UI::Type::RewardList);
    ASSERT_NE(list, nullptr);
    ASSERT_EQ(list->lines.size(), 1u);
    EXPECT_EQ(list->lines.front()->amount, 5) << "the first line, not the two merged";
    EXPECT_EQ(shopTold, 1);
    foundation::MM::unsub(foundation::MMKey::GVGShopBuy, &countShopTold);
    UIManager::reset();
    ResourceManager::instantiator() = saved;
    engine::ComponentRegistry::add<PopupRewardList>();
    ui.reset();
    engine::Sprites::setResolver(nullptr);
}

// Once the war's term has ended, the world map's button asks the servers' list of tables, and takes the war's tables
// as a sign-in does when their checksum has changed. While the term runs it asks nothing; later it asks again at most
// once in ten minutes, and fetches nothing while the list gives the checksum it holds.
TEST_F(GVGTest, AnEndedTermTakesTheNextTermsTablesOnceTheyChange) {
    app::installModelInitializers();
    foundation::CSave::deleteChecksum("gvg");
    replies["model/list"] = {200, R"({"model":[{"key":"gvg","checksum":77},{"key":"event","checksum":5}]})"};
    replies["model/detail"] = {200, R"({"gvg_model_set":{
        "const":{"max_ticket":5,"start_at":1800096400,"end_at":1802429200,"view_end_at":1802429200},
        "floor":[{"floor":1}],"shop":[],"pass":[{"id":1,"level_score":100}],"pass_level":[]}})"};
    int taken = 0;
    auto take = [&] {
        GVGLogic::TakeNextTerm([&] { ++taken; });
        settle();
    };
    take();
    EXPECT_EQ(count("model/list"), 0) << "the term runs";

    foundation::TimeControl::setServerTime(1800096500);
    take();
    EXPECT_EQ(count("model/list"), 1);
    EXPECT_EQ(count("model/detail"), 1);
    EXPECT_EQ(fields["key"], "gvg");
    EXPECT_EQ(taken, 1);
    EXPECT_EQ(GVGDataSet::GetConstModel()->end_at, 1802429200) << "the next term's tables";
    EXPECT_EQ(foundation::CSave::getModelChecksum("gvg"), 77) << "cached as a sign-in caches them";
    EXPECT_TRUE(ObjWorldmapGVG::IsInWindow());

    // That term ends too; the servers have no newer tables yet.
    foundation::TimeControl::setServerTime(1802429300);
    take();
    EXPECT_EQ(count("model/list"), 2);
    EXPECT_EQ(count("model/detail"), 1) << "the same checksum is not fetched";
    foundation::TimeControl::setServerTime(1802429300 + 300);
    take();
    EXPECT_EQ(count("model/list"), 2) << "asked again within ten minutes";
    foundation::TimeControl::setServerTime(1802429300 + 700);
    take();
    EXPECT_EQ(count("model/list"), 3);
    EXPECT_EQ(taken, 1);
    foundation::CSave::deleteChecksum("gvg");
}

}  // namespace

}  // namespace gvgtest
