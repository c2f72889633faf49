// The abyss page: the floor page it opens on and how its arrows step, and the boss panel: what a floor drops, the
// chances of each rune quality and the room the lines take.
#include <fmt/format.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <set>

#include "engine/layout/Layouts.h"
#include "engine/layout/RectTransform.h"
#include "engine/render/Sprite.h"
#include "engine/text/Label.h"
#include "features/contents/abyss/AbyssInstall.h"
#include "features/contents/abyss/data/AbyssDungeonDataSet.h"
#include "features/contents/abyss/logic/AbyssLogic.h"
#include "features/contents/abyss/screens/AbyssRuneScreens.h"
#include "features/contents/abyss/screens/PageAbyssDuck.h"
#include "features/contents/abyss/screens/PageAbyssInfinit.h"
#include "features/events/EventScreens.h"
#include "features/stage/StageInstall.h"
#include "support/EngineFixture.h"
#include "support/GameServerFixture.h"

namespace abyss_page_test {

using namespace features;
using engine::Json;
using D = AbyssDungeonDataSet;

/// The abyss screens open under a screen root on clean abyss data, over either kind of engine fixture.
template <class Base>
class AbyssScreensTest : public Base {
protected:
    void SetUp() override {
        Base::SetUp();
        D::reset();
        this->installKit();
        testing_support::installEventScreens();
        stage::install();
        installAbyss();
        ui = testing_support::makeScreenRoot();
    }
    void TearDown() override {
        ui.reset();
        this->frames(1);
        D::reset();
        Base::TearDown();
    }
    std::shared_ptr<engine::GameObject> ui;
};

class AbyssPageTest : public AbyssScreensTest<testing_support::EngineTest> {};

TEST_F(AbyssPageTest, TheBossPanelTellsTheDropAsItStandsAndEachChanceToTwoPlacesHalvesUp) {
    // Floor 1: 1/8 of the weight is Rare, 12.5 %; floor 2: 97 of 800, 12.125 % exactly, a half at the third place.
    D::initModel(Json::parse(R"({"abyss_dungeon_model_set":{
        "level_monster":[{"id":1,"monster_id":"abc"},{"id":2,"monster_id":"abc"}],
        "level_reward_rune_weight":[{"id":1,"Common":7,"Rare":1},{"id":2,"Common":703,"Rare":97}],
        "level_reward_rune_amount":[{"id":1,"reward_rune_amount_int":1200,"reward_blackcash_amount":50},
                                    {"id":2,"reward_rune_amount_int":3,"reward_abyssstone_amount":9}]}})"));
    expectErrors();  // the reward icons are not packed here
    auto* page = engine::Layouts::open<PageAbyssInfinit>("Abyss/Page-Abyss_Infinit", ui.get());
    ASSERT_NE(page, nullptr);
    page->onCreate();
    auto chances = [&] {
        std::vector<std::string> out;
        for (auto& child : page->treward_rune->children())
            if (auto* slot = child->getComponent<SlotResultRewardBtn>(); slot && child->activeSelf())
                out.push_back(slot->_rewardSlot->_amountText->text());
        return out;
    };
    auto height = [&] { return page->treward_rune->getComponent<engine::RectTransform>()->sizeDelta().y; };
    float initial = height();

    page->OnClickSlotBossInfo(1);
    EXPECT_TRUE(page->tBossInfo->activeSelf());
    EXPECT_EQ(page->ttestFallVal->text(), "1200") << "the drop is the row's number, without groups";
    auto lines = chances();
    ASSERT_EQ(lines.size(), 6u) << "black cash, then the five qualities";
    EXPECT_EQ(std::vector<std::string>(lines.begin() + 1, lines.end()),
              (std::vector<std::string>{"87.50%", "12.50%", "0.00%", "0.00%", "0.00%"}));
    EXPECT_FLOAT_EQ(height(), initial) << "six lines fill one row";

    page->OnClickSlotBossInfo(2);
    EXPECT_EQ(page->ttestFallVal->text(), "3");
    lines = chances();
    ASSERT_EQ(lines.size(), 6u) << "the five qualities, then the abyss stones";
    EXPECT_EQ(lines[1], "12.13%") << "a half at the third place goes up";
    EXPECT_EQ(lines[0], "87.88%");

    page->OnClickSlotBossInfo(3);
    EXPECT_FALSE(page->tBossInfo->activeSelf()) << "a floor without its row shows no panel";
}

TEST_F(AbyssPageTest, TheBossPanelShowsOneEffectRowPerBuffAndHidesTheRest) {
    // Floor 1 has two buffs, floor 2 none: each effect's row shows or hides, its label stays as it is.
    D::initModel(Json::parse(R"({"abyss_dungeon_model_set":{
        "level_monster":[{"id":1,"monster_id":"abc","group_effect_id_1":7,"group_effect_id_2":8},
                         {"id":2,"monster_id":"abc"}]}})"));
    expectErrors();  // the reward icons are not packed here
    auto* page = engine::Layouts::open<PageAbyssInfinit>("Abyss/Page-Abyss_Infinit", ui.get());
    ASSERT_NE(page, nullptr);
    page->onCreate();
    ASSERT_EQ(page->_bossEffectTextList.size(), 4u);
    auto rows = [&] {
        std::vector<bool> out;
        std::set<engine::GameObject*> parents;
        for (auto* text : page->_bossEffectTextList) {
            EXPECT_TRUE(text->gameObject().activeSelf()) << "the label itself is never hidden";
            parents.insert(text->gameObject().parent());
            out.push_back(text->gameObject().parent()->activeSelf());
        }
        EXPECT_EQ(parents.size(), 4u) << "each label has a row of its own";
        return out;
    };
    page->OnClickSlotBossInfo(1);
    EXPECT_EQ(rows(), (std::vector<bool>{true, true, false, false}));
    page->OnClickSlotBossInfo(2);
    EXPECT_EQ(rows(), (std::vector<bool>{false, false, false, false}));
}

TEST_F(AbyssPageTest, TheTwoRewardTemplatesAreTheFirstSlotsAndAStoneCopyGoesWithTheStones) {
    // Floor 1 drops black cash and abyss stones (seven lines), floor 2 black cash alone (six), floor 3 stones alone.
    D::initModel(Json::parse(R"({"abyss_dungeon_model_set":{
        "level_monster":[{"id":1,"monster_id":"abc"},{"id":2,"monster_id":"abc"},{"id":3,"monster_id":"abc"}],
        "level_reward_rune_amount":[{"id":1,"reward_blackcash_amount":50,"reward_abyssstone_amount":9},
                                    {"id":2,"reward_blackcash_amount":50},{"id":3,"reward_abyssstone_amount":9}]}})"));
    expectErrors();  // the reward icons are not packed here
    auto* page = engine::Layouts::open<PageAbyssInfinit>("Abyss/Page-Abyss_Infinit", ui.get());
    ASSERT_NE(page, nullptr);
    page->onCreate();
    SlotResultRewardBtn* general = &*page->tSlotResultReward;
    SlotResultRewardBtn* rune = &*page->tSlotResultReward_Rune;
    EXPECT_EQ(page->rewardSlots(), (std::vector<SlotResultRewardBtn*>{general, rune}))
        << "made with the page: the general template, then the rune template";
    // What stands in the area once a floor is shown: how many slots, how many of them shown.
    auto slots = [&] {
        frames(1);  // a slot let go leaves at the end of the frame
        int made = 0, shown = 0;
        for (auto& child : page->treward_rune->children())
            if (child->getComponent<SlotResultRewardBtn>()) {
                ++made;
                shown += child->activeSelf() ? 1 : 0;
            }
        return std::pair{made, shown};
    };
    struct Case {
        int floor, made, shown;
        const char* why;
    };
    for (auto c : {Case{1, 7, 7, "the templates and five copies: four for the chances, one for the stones"},
                   Case{2, 6, 6, "without stones the stones' copy is let go"},
                   Case{3, 6, 6, "the stones take the last chance's slot; no copy is needed"},
                   Case{2, 6, 6, "a last copy is let go without stones and made again for the chances"}}) {
        page->OnClickSlotBossInfo(c.floor);
        EXPECT_EQ(slots(), std::pair(c.made, c.shown)) << "floor " << c.floor << ": " << c.why;
        EXPECT_TRUE(general->gameObject().activeSelf()) << "floor " << c.floor << ": the general template shows a line";
        ASSERT_FALSE(page->rewardSlots().empty());
        EXPECT_EQ(page->rewardSlots().front(), general);
    }
}

TEST_F(AbyssPageTest, ThePageOpensOnTheBestFloorsPageAndItsArrowsStepByOneOrTenToTheLast) {
    // 300 floors, thirty pages; floor 3 drops black cash and abyss stones beside the five chances, seven lines.
    std::string floors;
    for (int id = 1; id <= 300; ++id) floors += (id > 1 ? "," : "") + fmt::format(R"({{"id":{},"monster_id":""}})", id);
    D::initModel(Json::parse(R"({"abyss_dungeon_model_set":{"level_monster":[)" + floors + R"(],
        "level_reward_rune_amount":[{"id":3,"reward_blackcash_amount":50,"reward_abyssstone_amount":9}]}})"));
    expectErrors();  // the reward icons are not packed here
    auto* page = engine::Layouts::open<PageAbyssInfinit>("Abyss/Page-Abyss_Infinit", ui.get());
    ASSERT_NE(page, nullptr);
    auto* area = page->treward_rune->getComponent<engine::RectTransform>();
    auto height = [&] { return area->fixedHeight(); };
    float initial = height();  // before the page is made, the area's height is the layout's alone
    page->onCreate();
    struct Case {
        int best, page, floor;
    };
    // Past the last floor the page after the last one opens, with no floor on it.
    for (auto c : {Case{0, 0, 1}, Case{10, 1, 11}, Case{295, 29, 296}, Case{300, 30, 301}}) {
        D::SetPlayerAbyss(Json::parse(fmt::format(R"({{"best_floor":{}}})", c.best)));
        page->Build();
        EXPECT_EQ(page->currentPageIndex(), c.page) << "best floor " << c.best;
        EXPECT_EQ(page->currentLevel(), c.floor) << "best floor " << c.best;
        EXPECT_EQ(page->ttextTitle->text(), std::to_string(c.page + 1));
    }
    for (size_t i = 0; i < page->_stageSlotPool2.size(); ++i)
        EXPECT_FALSE(page->_stageSlotPool2[i].gameObject().activeSelf()) << "slot " << i;
    EXPECT_TRUE(page->tBtn_Left->interactable);
    EXPECT_FALSE(page->tBtn_Right->interactable);

    D::SetPlayerAbyss(Json::parse(R"({"best_floor":0})"));
    page->Build();
    EXPECT_FALSE(page->tBtn_Left->interactable);
    page->tpageToggle->setOnSilently(true);
    std::vector<int> seen;
    for (int i = 0; i < 4; ++i) {
        page->RenovateSlotAbyssInfiniteStageList(true);
        seen.push_back(page->currentPageIndex());
    }
    EXPECT_EQ(seen, (std::vector<int>{10, 20, 29, 29})) << "ten pages a step, and no step past the last";
    EXPECT_FALSE(page->tBtn_Right->interactable);
    EXPECT_TRUE(page->tBtn_Left->interactable);
    EXPECT_TRUE(page->_btn300reward->gameObject().activeSelf()) << "the last page tells of the floor-300 reward";
    EXPECT_TRUE(page->_btn300image->activeSelf()) << "floor 300 cannot be fought yet";
    page->tpageToggle->setOnSilently(false);
    page->RenovateSlotAbyssInfiniteStageList(false);
    EXPECT_EQ(page->currentPageIndex(), 28);
    EXPECT_FALSE(page->_btn300reward->gameObject().activeSelf());

    // The area is as high as its layout makes it for one row, and a row higher for each further row of six.
    ASSERT_GT(initial, 0.0f);
    page->OnClickSlotBossInfo(3);
    EXPECT_FLOAT_EQ(height(), initial + PageAbyssInfinit::REWARD_ROW_HEIGHT) << "seven lines take a second row";
    page->OnClickSlotBossInfo(2);
    EXPECT_FLOAT_EQ(height(), initial) << "the five chances fill one row";
}

TEST_F(AbyssPageTest, TheAttackAdditionIsWrittenAsItsPlainNumberWithItsFraction) {
    // A floor gives half a percent: the page tells 0.5 %, not a whole percent rounded up, and no groups of three.
    D::initModel(Json::parse(R"({"abyss_dungeon_model_set":{"level_monster":[{"id":1,"monster_id":""}]}})"));
    expectErrors();  // the reward icons are not packed here
    auto* page = engine::Layouts::open<PageAbyssInfinit>("Abyss/Page-Abyss_Infinit", ui.get());
    ASSERT_NE(page, nullptr);
    page->onCreate();
    struct Case {
        const char* atk;
        const char* shown;
    };
    for (auto c : {Case{"0", "0%"}, Case{"0.005", "0.5%"}, Case{"0.015", "1.5%"}, Case{"0.15", "15%"},
                   Case{"12.345", "1234.5%"}}) {
        D::SetPlayerAbyssAtk(Json::parse(fmt::format(R"({{"atk_value":{}}})", c.atk)));
        page->Build();
        EXPECT_EQ(page->tText_addition->text(), std::string("主世界加成：") + c.shown) << "atk_value " << c.atk;
    }
}

TEST_F(AbyssPageTest, TheRuneInformationWritesTheRunesValueAsItsPlainNumber) {
    // Hundredths of a percent are the rune's own: 0.125 % is not cut to 0.13 %, and 15 % gains no float noise.
    D::initModel(Json::parse(R"({"abyss_dungeon_model_set":{"rune":[
        {"id":1,"quality":"Rare","effect":"CritProb","rune_value":0.00125},
        {"id":2,"quality":"Rare","effect":"Atk","rune_value":0.15},
        {"id":3,"quality":"Rare","effect":"ResistFire","rune_value":0.123456}]}})"));
    expectErrors();  // the rune icons are not packed here
    auto* info = engine::Layouts::open<PopupAbyssRuneInfo>("Abyss/Popup-AbyssRune_Info", ui.get());
    ASSERT_NE(info, nullptr);
    info->onCreate();
    struct Case {
        int rune;
        const char* shown;
    };
    for (auto c : {Case{1, "0.125%"}, Case{2, "15%"}, Case{3, "12.3456"}}) {
        info->onActivate(PopupAbyssRuneInfo::MakeParam(c.rune, false, false, false));
        EXPECT_EQ(info->tObjStatusRuneValue->_valueText->text(), c.shown) << "rune " << c.rune;
    }
}

TEST_F(AbyssPageTest, TheInlayPopupCountsItsLayersOnceAndTheBagMakesTenEntriesAhead) {
    D::initModel(Json::parse(R"({"abyss_dungeon_model_set":{"rune":[{"id":1,"quality":"Common"}],
        "rune_inlaid_layer":[{"id":1},{"id":2}]}})"));
    expectErrors();  // the rune icons are not packed here
    auto* inlay = engine::Layouts::open<PopupAbyssInlayRune>("Abyss/Popup-Abyss_InlayRune", ui.get());
    ASSERT_NE(inlay, nullptr);
    inlay->onCreate();
    // A third layer in tables loaded after the popup was made: the popup keeps the count it took when made.
    D::initModel(Json::parse(R"({"abyss_dungeon_model_set":{"rune":[{"id":1,"quality":"Common"}],
        "rune_inlaid_layer":[{"id":1},{"id":2},{"id":3}]}})"));
    inlay->onActivate(nullptr);
    inlay->ChangeLayer(1);
    EXPECT_EQ(inlay->GetCurrentLayerId(), 2);
    EXPECT_FALSE(inlay->tbtnPage_R->interactable) << "two layers when the popup was made";
    inlay->onDeactivate();

    auto* bag = engine::Layouts::open<PopupInventoryAbyss>("Abyss/Popup-Inventory_Abyss", ui.get());
    ASSERT_NE(bag, nullptr);
    bag->onCreate();
    auto* content = bag->_scroll->content();
    ASSERT_NE(content, nullptr);
    // The entries kept ready are made a few a frame, after those of pools made earlier (the inlay popup's among them).
    auto made = [&] { return content->gameObject().getComponentsInChildren<SlotResultRewardBtn>(true).size(); };
    for (int frame = 0; frame < 60 && made() < 10u; ++frame) frames(1);
    EXPECT_GE(made(), 10u) << "ten entries wait before the bag shows";
}

TEST_F(AbyssPageTest, APickBoxRuneNeedsItsCountAndShowsIt) {
    D::initModel(Json::parse(R"({"abyss_dungeon_model_set":{"rune":[{"id":1,"quality":"Rare","name":"Ember"}]}})"));
    expectErrors();  // the rune icons are not packed here
    auto* slot = engine::Layouts::open<SlotResultItemRune>("Abyss/Slot-ResultItemRune", ui.get());
    ASSERT_NE(slot, nullptr);
    auto param = SlotResultItemRune::MakeParam(D::GetRuneModel(1), 3, nullptr);
    slot->OnActivate(*param);
    EXPECT_EQ(slot->tText_Count->text(), "3");
    // A box that forgot the count is a fault of its caller, not a rune offered none.
    auto without = makeParam();
    without->set("runeModel", D::GetRuneModel(1));
    EXPECT_THROW(slot->OnActivate(*without), std::exception);
}

// The altar's look grows on every axis alike with the essence, and leaving the page puts it back to its size.
TEST_F(AbyssPageTest, TheAltarLookGrowsUniformlyAndLeavingPutsItBack) {
    engine::Sprites::setResolver([](std::string_view) { return std::make_shared<const engine::Sprite>(); });
    auto* page = engine::Layouts::open<PageAbyssDuck>("Abyss/Page-AbyssDuck", ui.get());
    ASSERT_NE(page, nullptr);
    page->onCreate();
    std::pair<int, float> cases[] = {{149, 1.0f}, {300, 1.5f}, {450, 2.5f}};
    for (auto [essence, scale] : cases) {
        SCOPED_TRACE(essence);
        D::SetAbyssDuckPanel(Json::parse(R"({"pet_type":"fox","total_extract":)" + std::to_string(essence) + "}"));
        page->BuildMainIcon();
        auto shown = page->_duckImage->gameObject().localScale();
        EXPECT_EQ(std::vector<float>({shown.x, shown.y, shown.z}), std::vector<float>({scale, scale, scale}));
    }
    page->onDeactivate();
    auto left = page->_duckImage->gameObject().localScale();
    EXPECT_EQ(std::vector<float>({left.x, left.y, left.z}), std::vector<float>({1, 1, 1}));
    engine::Sprites::setResolver(nullptr);
}

// The inlay popup asks for its layers when shown and draws them from the reply: until it comes, nothing of the
// layers or totals is drawn; then it opens on the highest layer that holds a rune.
class AbyssInlayRequestTest : public AbyssScreensTest<testing_support::ScriptedServerTest> {};

TEST_F(AbyssInlayRequestTest, TheLayerIsDrawnOnlyFromThePageReply) {
    D::initModel(Json::parse(R"({"abyss_dungeon_model_set":{"rune":[{"id":1,"quality":"Common"}],
        "rune_inlaid_layer":[{"id":1},{"id":2}]}})"));
    D::SetPlayerAbyssRuneInlaidList(Json::parse(R"([{"id":1,"layer_id":2,"slot_id":1,"rune_id":1}])"));
    D::SetPlayerAbyssRuneEffectBonus(Json::parse(R"({"player_id":1,"Atk":0.25})"));
    expectErrors();  // the rune icons are not packed here
    auto* inlay = engine::Layouts::open<PopupAbyssInlayRune>("Abyss/Popup-Abyss_InlayRune", ui.get());
    ASSERT_NE(inlay, nullptr);
    inlay->onCreate();
    inlay->onActivate(nullptr);
    EXPECT_EQ(inlay->tSlotAbyssInlayRuneList->ttext_smallTitle->text(), "") << "no layer is drawn before the reply";
    EXPECT_EQ(inlay->tText_titleValList.all()[0]->text(), "") << "nor the totals";
    settle();
    EXPECT_EQ(std::count(sent.begin(), sent.end(), "abyss/inlaid_page"), 1);
    EXPECT_EQ(inlay->GetCurrentLayerId(), 2);
    EXPECT_NE(inlay->tSlotAbyssInlayRuneList->ttext_smallTitle->text(), "");
    EXPECT_NE(inlay->tText_titleValList.all()[0]->text(), "");
    inlay->onDeactivate();
}

// The server's counts belong to the inventory popup: a list made from it inside another popup neither asks for
// them nor shows them.
TEST_F(AbyssInlayRequestTest, OnlyTheInventoryItselfAsksAndShowsTheServersCounts) {
    D::initModel(Json::parse(R"({"abyss_dungeon_model_set":{"rune":[{"id":1,"quality":"Common"}]}})"));
    D::SetPlayerAbyssRuneList(Json::parse(R"([{"rune_id":1,"count":3}])"));
    D::SetServerRuneCountSnapshot(Json::parse(R"([{"rune_id":1,"count":5}])"));
    expectErrors();  // the rune icons are not packed here
    auto* popup = engine::Layouts::open<PopupInventoryAbyss>("Abyss/Popup-Inventory_Abyss", ui.get());
    auto* host = engine::Layouts::open<PopupAbyssInlayRune>("Abyss/Popup-Abyss_InlayRune", ui.get());
    ASSERT_TRUE(popup && host);
    popup->onCreate();
    auto& inventory = *popup;
    auto& inlayList = *host->tPopupInventoryAbyssInlay;
    inlayList.InlayRuneCreate();
    ASSERT_EQ(inventory.GetDisplayRuneList().size(), 1u);
    EXPECT_EQ(inventory.GetDisplayRuneList()[0].amount.toLong(), 5);
    ASSERT_EQ(inlayList.GetDisplayRuneList().size(), 1u);
    EXPECT_EQ(inlayList.GetDisplayRuneList()[0].amount.toLong(), 3);

    inlayList.onActivate(nullptr);
    settle();
    EXPECT_EQ(std::count(sent.begin(), sent.end(), "abyss/inlaid_page"), 0);
    inventory.onActivate(nullptr);
    settle();
    EXPECT_EQ(std::count(sent.begin(), sent.end(), "abyss/inlaid_page"), 1);
    EXPECT_TRUE(inventory.serverCountSnapshotReady());
}

// The page asked again without overlay (a mail may have brought tickets) redraws only from a reply that brings the
// abyss record.
using AbyssQuietPageTest = AbyssInlayRequestTest;

TEST_F(AbyssQuietPageTest, TheQuietPageRedrawsOnlyWhenItsReplyBringsTheRecord) {
    int redrawn = 0;
    reply("abyss/page", "{}");
    AbyssLogic::PageQuiet([&] { ++redrawn; });
    settle();
    EXPECT_EQ(redrawn, 0) << "a reply without the record leaves the counter as it is";
    reply("abyss/page", R"({"player_abyss":{"player_id":1,"ticket_count":4}})");
    AbyssLogic::PageQuiet([&] { ++redrawn; });
    settle();
    EXPECT_EQ(redrawn, 1);
    ASSERT_TRUE(D::GetPlayerAbyss());
    EXPECT_EQ(D::GetPlayerAbyss()->ticket_count, 4);
    AbyssLogic::reset();
}

}  // namespace abyss_page_test
