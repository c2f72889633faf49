// The islands slots built from their layouts with no texts laid over them: the island cell's picture for each
// resource kind and state, the words of a party slot row, and the details of a logged battle.
#include <gtest/gtest.h>

#include <string>

#include "engine/layout/Layouts.h"
#include "engine/render/Sprite.h"
#include "engine/scene/GameObject.h"
#include "engine/storage/PreferenceStore.h"
#include "engine/text/Label.h"
#include "features/battle/view/BattleViewFeature.h"
#include "features/contents/islands/IslandsInstall.h"
#include "features/contents/islands/data/IslandsDataSet.h"
#include "features/contents/islands/screens/PageIslandConcentrateCollect.h"
#include "features/contents/islands/screens/PageIslandRanking.h"
#include "features/contents/islands/screens/PagePassIsland.h"
#include "features/contents/islands/screens/PageWorldmapIsland.h"
#include "features/contents/islands/screens/PopupIslandReport.h"
#include "features/events/EventScreens.h"
#include "features/player/data/PlayerDataSet.h"
#include "features/social/arena/ArenaInstall.h"
#include "features/social/ranking/RankingInstall.h"
#include "features/stage/StageInstall.h"
#include "features/stage/data/PartyDataSet.h"
#include "features/stage/screens/party/PartyPresetScreens.h"
#include "foundation/assets/ResourceManager.h"
#include "foundation/core/Locale.h"
#include "foundation/ui/UIManager.h"
#include "support/EngineFixture.h"

namespace islands_slots_test {

using namespace features;
using engine::Json;

namespace {

using testing_support::anySprite;

/// Runs the screen manager's routines in a test.
class ScreenRunner : public engine::Component {
    COMPONENT(ScreenRunner)
};

std::string nameOf(const engine::Image& image) { return image.sprite() ? image.sprite()->name : ""; }

class IslandsSlotsTest : public testing_support::EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        installKit();
        stage::install();
        installIslands();
        engine::Sprites::setResolver(anySprite);
        engine::PreferenceStore::install(std::make_shared<engine::PreferenceStore>());
        PlayerDataSet::setPlayer(Json::parse(R"({"player":{"id":9}})"));
        IslandsDataSet::ClearPlayerSessionData();
        // Three layers whose resource kinds are 2, none and one past the four the pictures cover.
        IslandsDataSet::InitModel(Json::parse(R"({"islands_model_set":{"pve_stage":[
            {"small_islands_id":101,"order_no":1,"small_islands_resource":2},
            {"small_islands_id":102,"order_no":2,"small_islands_resource":0},
            {"small_islands_id":103,"order_no":3,"small_islands_resource":5}]}})"));
        IslandsDataSet::ApplyPageFromConfig();
        ui = testing_support::makeUiCanvas();
    }
    void TearDown() override {
        engine::Label::lookup = nullptr;
        ui.reset();
        IslandsDataSet::ClearPlayerSessionData();
        IslandsDataSet::InitModel(Json::parse("{}"));
        PlayerDataSet::ClearSessionPlayerForAccountSwitch();
        engine::Sprites::setResolver(nullptr);
        EngineTest::TearDown();
    }
    std::shared_ptr<engine::GameObject> ui;
};

// A cell the list hands from island to island: a kind the pictures cover shows its picture for the state, and a kind
// they do not cover leaves the picture the cell had.
// A pass row's level badge, drawn on the layer above the list, turns as its row turns in the world.
TEST_F(IslandsSlotsTest, APassRowsBadgeTurnsWithItsRowAboveTheList) {
    expectErrors();                          // the pass has no rows here: the row draws nothing of its own
    testing_support::installEventScreens();  // the reward cells
    auto* page = engine::Layouts::open<PagePassIsland>("islands/PagePassIsland", ui.get());
    ASSERT_NE(page, nullptr);
    auto* content = page->_scroll->content();
    ASSERT_NE(content, nullptr);
    auto* copy = engine::Layouts::clone(page->tSlotIslandPassRewardList->gameObject(), &content->gameObject());
    ASSERT_NE(copy, nullptr);
    auto& row = *copy->getComponent<SlotIslandPassRewardList>();
    float inRow = row.passLv->localEulerAngles().z;
    copy->setActive(true);
    content->gameObject().setLocalEulerAngles({0, 0, 30});
    row.OnActivate(*SlotIslandPassRewardList::MakeParam(1, page->_passLvLayer.get(), true));
    frames(3);
    ASSERT_EQ(row.passLv->parent(), page->_passLvLayer.get());
    EXPECT_FLOAT_EQ(row.passLv->localEulerAngles().z, 30 + inRow);
}

TEST_F(IslandsSlotsTest, AnIslandOfAKindWithoutPicturesKeepsTheCellsPicture) {
    auto* cell = engine::Layouts::open<SlotWorldmapIsland>("islands/Slot-WorldmapIsland", ui.get());
    ASSERT_TRUE(cell && cell->_slotImage);
    cell->OnCreate();
    ASSERT_EQ(cell->_slotSprites.size(), 12u);
    cell->OnActivate(*SlotWorldmapIsland::MakeParam(101, nullptr, 0));
    EXPECT_EQ(nameOf(*cell->_slotImage), "islands_map_2_free");
    for (int island : {102, 103}) {
        SCOPED_TRACE(island);
        cell->OnActivate(*SlotWorldmapIsland::MakeParam(island, nullptr, 1));
        EXPECT_EQ(nameOf(*cell->_slotImage), "islands_map_2_free");
        EXPECT_EQ(cell->Txt_Name->text(), std::to_string(island));
    }
}

// The main-world bonus of the islands map is the percentage in the general number form: a bonus of 1.3 % reads
// "1.3%", not the float's round trip "1.3000001%", and 5 % reads "5%".
TEST_F(IslandsSlotsTest, TheMapsBonusIsWrittenInTheGeneralNumberForm) {
    // The popups the page makes ready are not built here.
    UIManager::init(ui->addComponent<ScreenRunner>());
    auto saved = ResourceManager::instantiator();
    ResourceManager::instantiator() = [](const std::string&) { return std::shared_ptr<engine::GameObject>(); };
    auto* page = engine::Layouts::open<PageWorldmapIsland>("islands/Page-Worldmap_Island", ui.get());
    ASSERT_NE(page, nullptr);
    page->onCreate();
    for (auto [atk, shown] : {std::pair{"0.013", "1.3%"}, {"0.05", "5%"}, {"0.0012", "0.12%"}}) {
        SCOPED_TRACE(atk);
        IslandsDataSet::ApplyPlayerIslandsAtk(Json::parse(std::string(R"({"atk_value":)") + atk + "}"));
        page->onActivate(nullptr);
        EXPECT_EQ(page->Text_addition->text(), std::string("主世界加成：") + shown);
        page->onDeactivate();
    }
    UIManager::reset();
    ResourceManager::instantiator() = saved;
}

// The podium of the islands ranking: a place shows the guild name as sent, nothing for a player without a guild,
// and no figure for a row that came without a look.
TEST_F(IslandsSlotsTest, ThePodiumShowsTheGuildAsSentAndNoFigureWithoutALook) {
    installRanking();
    IslandsDataSet::RankInfo()->setdata(Json::parse(R"({"rank_type":"group","rank_islands_all":[
        {"player_id":11,"rank":1,"name":"Ann","guild_name":""},
        {"player_id":12,"rank":2,"name":"Bob","guild_name":"Reef"}]})"));
    auto* page = engine::Layouts::open<PageIslandRanking>("islands/PageIslandRanking", ui.get());
    ASSERT_NE(page, nullptr);
    page->onCreate();
    page->onActivate(nullptr);
    ASSERT_GE(page->_slotTopTierList.size(), 3u);
    auto& first = page->_slotTopTierList[0];
    EXPECT_EQ(first._nameText->text(), "Ann");
    EXPECT_EQ(first._guildText->text(), "") << "no words for a player without a guild";
    EXPECT_FALSE(first._captainSD->gameObject().activeSelf()) << "no look, no figure";
    EXPECT_EQ(page->_slotTopTierList[1]._guildText->text(), "Reef");
    EXPECT_FALSE(page->_slotTopTierList[1]._captainSD->gameObject().activeSelf());
    EXPECT_EQ(page->_slotTopTierList[2]._nameText->text(), "") << "a place without a row is cleared";
}

// A podium place writes the row's name as it came: only the list's row words a nameless player by the id.
TEST_F(IslandsSlotsTest, APodiumPlaceShowsTheRowsOwnNameEvenWhenItIsEmpty) {
    installRanking();
    IslandsDataSet::RankInfo()->setdata(Json::parse(R"({"rank_type":"group","rank_islands_all":[
        {"player_id":11,"rank":1,"name":""}]})"));
    auto* page = engine::Layouts::open<PageIslandRanking>("islands/PageIslandRanking", ui.get());
    ASSERT_NE(page, nullptr);
    page->onCreate();
    page->onActivate(nullptr);
    ASSERT_GE(page->_slotTopTierList.size(), 1u);
    EXPECT_EQ(page->_slotTopTierList[0]._nameText->text(), "");
}

// The player's own row under the list is a picture of the player's standing: a tap on it opens nothing, and it
// keeps no whole-row button that would do nothing; the list's rows still open a profile.
TEST_F(IslandsSlotsTest, TheOwnRowUnderTheRankingTakesNoTap) {
    installRanking();
    IslandsDataSet::RankInfo()->setdata(Json::parse(R"({"rank_type":"group","rank_islands_all":[
        {"player_id":11,"rank":1,"name":"Ann"}],"rank_islands_player":{"player_id":9,"rank":4,"name":"Me"}})"));
    auto* page = engine::Layouts::open<PageIslandRanking>("islands/PageIslandRanking", ui.get());
    ASSERT_NE(page, nullptr);
    page->onCreate();
    page->onActivate(nullptr);
    auto& own = *page->_mySlotRanking;
    EXPECT_FALSE(own.isInit) << "the own row is not set up as a list row";
    EXPECT_FALSE(own._thisBtn->gameObject().activeSelf());
    EXPECT_EQ(own._thisBtn->onClick.count(), 0u);
}

// A party slot row says what its buttons do and where its party is stationed with the game's own words.
TEST_F(IslandsSlotsTest, APartySlotRowHasItsOwnWordsWithoutTexts) {
    IslandsDataSet::ApplyPageData(Json::parse(R"({"station_list":[{"party_slot":1,"small_islands_id":102}]})"));
    auto* row = engine::Layouts::open<SlotPartyEditPreset>("stage/Slot-PartyEditPreset", ui.get());
    ASSERT_TRUE(row && row->Text_Change && row->Text_Change2 && row->_stationText);
    row->OnActivate(SlotPartyEditPreset::MakeIslandsParam(1));
    EXPECT_EQ(row->_nameText->text(), "编队1");
    EXPECT_EQ(row->Text_Change->text(), "编队");
    EXPECT_EQ(row->Text_Change2->text(), "出战");
    EXPECT_EQ(row->_stationText->text(), "驻扎：岛屿102");
    EXPECT_TRUE(row->_stationText->gameObject().activeSelf());
}

// The load button of an islands row: a caption of its own besides the two button captions, hidden or not, says "to
// battle" too; and the row's captain follows the islands party's own captain preset, so one the player lacks is shown
// as missing rather than as the first preset.
TEST_F(IslandsSlotsTest, AnIslandsRowsLoadButtonAndCaptainFollowTheIslandsParty) {
    auto* row = engine::Layouts::open<SlotPartyEditPreset>("stage/Slot-PartyEditPreset", ui.get());
    ASSERT_TRUE(row && row->_loadBtn);
    auto extra = engine::GameObject::create("Caption", &row->_loadBtn->gameObject());
    auto& caption = extra->addComponent<engine::Label>();
    extra->setActive(false);
    IslandsDataSet::EnsureIslandsParty();
    auto party = PartyDataSet::GetParty(PartyType::IslandsBattle);
    ASSERT_NE(party, nullptr);
    party->captain_preset_id = 0;
    row->OnActivate(SlotPartyEditPreset::MakeIslandsParam(1));
    EXPECT_EQ(caption.text(), "出战");
    EXPECT_EQ(row->Text_Change2->text(), "出战");
    EXPECT_EQ(row->_captainPresetIdText->text(), "0");
}

// The details of one logged battle: a record fills the blocks, and an opening without one changes nothing.
TEST_F(IslandsSlotsTest, ReportDetailsOpenedWithoutABattleKeepWhatTheyShow) {
    installBattleView();
    installArena();
    auto log = engine::makeRef<PlayerIslandsBattleLog>();
    log->setdata(Json::parse(R"({"is_attacker":1,"small_islands_id":101,
        "attacker":{"heroes":[]},"defender":{"heroes":[]}})"));
    auto* info = engine::Layouts::open<PopupIslandReportInfo>("islands/PopupIslandReportInfo", ui.get());
    ASSERT_TRUE(info && info->_attackerNameText);
    info->onCreate();
    info->onActivate(PopupIslandReportInfo::MakeParam(log));
    EXPECT_EQ(info->_attackerNameText->text(), "攻方") << "a player without a name";
    info->onActivate(nullptr);
    EXPECT_EQ(info->_attackerNameText->text(), "攻方");
}

// The claim filter popup shows the page's filter a frame after it opens, whatever was last tapped in it.
TEST_F(IslandsSlotsTest, TheClaimFilterPopupShowsThePagesFilterAFrameAfterItOpens) {
    using Filter = PageIslandConcentrateCollect::FilterType;
    auto* popup = engine::Layouts::open<PopupIslandConcentrateCollectFilter>(
        "islands/PopupIslandConcentrateCollectFilter", ui.get());
    ASSERT_NE(popup, nullptr);
    popup->onCreate();
    auto* notReach = popup->_toggleDic.find(static_cast<int>(Filter::NotReach));
    ASSERT_NE(notReach, nullptr);
    popup->onActivate(PopupIslandConcentrateCollectFilter::MakeParam(Filter::NotReach));
    EXPECT_FALSE(notReach->isOn()) << "not yet in the frame it opens";
    EXPECT_EQ(popup->filterType(), Filter::NotReach);
    frames(1);
    EXPECT_TRUE(notReach->isOn());
    popup->onDeactivate();
}

// The claimable state's red dot sits on its own tab, whatever the widths of the tabs' words.
TEST_F(IslandsSlotsTest, TheClaimFilterPopupsRedDotSitsOnTheClaimTab) {
    using Filter = PageIslandConcentrateCollect::FilterType;
    openScreen();  // laid out, to see where the red dot stands
    foundation::Locale::localeDataSet(
        "ISLANDS.CONCENTRATE_COLLECT_FILTER_0||All\nISLANDS.CONCENTRATE_COLLECT_FILTER_1||To claim\n"
        "ISLANDS.CONCENTRATE_COLLECT_FILTER_2||Not reached yet");
    engine::Label::lookup = [](const std::string& key) { return foundation::Locale::get(key); };
    auto* popup = engine::Layouts::open<PopupIslandConcentrateCollectFilter>(
        "islands/PopupIslandConcentrateCollectFilter", ui.get());
    ASSERT_NE(popup, nullptr);
    auto* dot = popup->_redDotDic.find(static_cast<int>(Filter::CanCollect));
    auto* canCollect = popup->_toggleDic.find(static_cast<int>(Filter::CanCollect));
    ASSERT_TRUE(dot && canCollect);
    dot->setActive(true);
    frames(2);
    auto tab = canCollect->gameObject().getComponent<engine::RectTransform>()->worldRect();
    auto at = dot->getComponent<engine::RectTransform>()->worldRect().center();
    EXPECT_TRUE(at.x > tab.x && at.x < tab.xMax()) << at.x << " outside " << tab.x << ".." << tab.xMax();
}

// Each element tab's red dot on the collection page sits on its own tab.
TEST_F(IslandsSlotsTest, TheCollectionPagesElementRedDotsSitOnTheirTabs) {
    openScreen();  // laid out, to see where the red dots stand
    foundation::Locale::localeDataSet(
        "ISLANDS.CONCENTRATE_COLLECT_FIRE||Fire\nISLANDS.CONCENTRATE_COLLECT_WIND||Wind\n"
        "ISLANDS.CONCENTRATE_COLLECT_EARTH||Earth\nISLANDS.CONCENTRATE_COLLECT_WATER||Water and tide");
    engine::Label::lookup = [](const std::string& key) { return foundation::Locale::get(key); };
    expectErrors();  // the hero cards' pictures are not packed here
    auto* page = engine::Layouts::open<PageIslandConcentrateCollect>("islands/PageIslandConcentrateCollect", ui.get());
    ASSERT_NE(page, nullptr);
    ASSERT_EQ(page->_typeToggles.size(), page->_typeRedDots.size());
    for (size_t i = 0; i < page->_typeRedDots.size(); ++i) page->_typeRedDots[i].setActive(true);
    frames(2);
    for (size_t i = 0; i < page->_typeRedDots.size(); ++i) {
        auto tab = page->_typeToggles[i].gameObject().getComponent<engine::RectTransform>()->worldRect();
        auto at = page->_typeRedDots[i].getComponent<engine::RectTransform>()->worldRect().center();
        EXPECT_TRUE(at.x > tab.x && at.x < tab.xMax())
            << "tab " << i << ": " << at.x << " outside " << tab.x << ".." << tab.xMax();
    }
}

}  // namespace

}  // namespace islands_slots_test
