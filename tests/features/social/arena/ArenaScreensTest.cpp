// The arena's rows built from their layouts: what a row of the arena's own rankings shows.
#include <gtest/gtest.h>

#include <fmt/format.h>

#include "engine/animation/Tween.h"
#include "engine/layout/Layouts.h"
#include "engine/layout/RectTransform.h"
#include "engine/render/Canvas.h"
#include "engine/render/Sprite.h"
#include "engine/scene/ComponentRegistry.h"
#include "features/player/data/PlayerDataSet.h"
#include "features/social/arena/ArenaInstall.h"
#include "features/social/arena/data/ArenaDataSet.h"
#include "features/social/arena/screens/ArenaPanels.h"
#include "features/social/ranking/RankingInstall.h"
#include "features/social/ranking/data/RankingItems.h"
#include "foundation/core/Bean.h"
#include "foundation/core/Locale.h"
#include "foundation/ui/UITutorialData.h"
#include "support/EngineFixture.h"

namespace arena_screens_test {

using namespace features;
using engine::Json;

class ArenaScreensTest : public testing_support::EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        installKit();
        installRanking();
        installArena();
        foundation::Locale::clear();
        foundation::Locale::localeDataSet("COMMON.LEVEL||Lv.{0}");
        ArenaDataSet::initModel(Json::parse("{}"));
        PlayerDataSet::reset();
        PlayerDataSet::setPlayer(Json::parse(R"({"player":{"id":7,"level":40,"channel":1}})"));
        ui = engine::GameObject::create("UI");
        ui->addComponent<engine::RectTransform>().stretch();
        ui->addComponent<engine::Canvas>();
    }
    void TearDown() override {
        PlayerDataSet::reset();
        ui.reset();
        EngineTest::TearDown();
    }
    SlotArenaRanking* rankingRow() {
        auto* root = engine::Layouts::loadText(
            "arena-ranking-row", R"(<use layout="ranking/Slot-Ranking" class="SlotArenaRanking"/>)", ui.get());
        auto* slot = root ? root->getComponent<SlotArenaRanking>() : nullptr;
        if (slot) slot->OnCreate();
        return slot;
    }
    std::shared_ptr<engine::GameObject> ui;
};

// The arena's own ranking writes the rank in full with its thousands separator, unlike the ranking hub's short
// form; rank 0 is "-", and only ranks 1 to 3 have a look of their own. The player's own row is marked. Level, title
// and name are written at each build, and the row has no guild line and no league mark.
TEST_F(ArenaScreensTest, ARankingRowWritesTheRankInFullAndMarksThePlayersOwnRow) {
    auto* slot = rankingRow();
    ASSERT_NE(slot, nullptr);
    struct Case {
        int rank, playerId;
        const char* text;
        int look;
        bool mine;
    };
    ASSERT_TRUE(slot->_myObj);
    int level = 1234;
    for (auto c : {Case{0, 8, "-", 0, false}, Case{1, 7, "1", 1, true}, Case{3, 8, "3", 3, false},
                   Case{4, 8, "4", 0, false}, Case{1500, 7, "1,500", 0, true}, Case{12345, 8, "12,345", 0, false}}) {
        // The same name every time, at another level: the row writes each of its texts at each build.
        auto row = foundation::Bean::makeBean<RankingItemArena>(Json::parse(fmt::format(
            R"({{"rank":{},"player_id":{},"name":"a","guild_name":"Tide","level":{},"score":2000,"league_id":1}})",
            c.rank, c.playerId, ++level)));
        slot->OnActivate(*SlotArenaRanking::MakeParam(row));
        EXPECT_EQ(slot->_rankingText->text(), c.text) << c.rank;
        EXPECT_EQ(slot->_rankingTypeSetting->currentId, c.look) << c.rank;
        EXPECT_EQ(slot->isMe(), c.mine) << c.rank;
        EXPECT_EQ(slot->_myObj->activeSelf(), c.mine) << c.rank;
        EXPECT_EQ(slot->_levelText->text(), fmt::format("Lv.1,{}", level - 1000)) << c.rank;
        EXPECT_EQ(slot->_arenaPointText->text(), ArenaDataSet::GetScoreStr(2000)) << c.rank;
        // An arena row names no guild and shows no league mark, whatever the entry carries.
        EXPECT_FALSE(slot->_guildText->gameObject().activeInHierarchy()) << c.rank;
        EXPECT_FALSE(slot->_leagueImage->gameObject().activeInHierarchy()) << c.rank;
    }
}

// A refresh of the opponents plays the tab's flash over them, and the flash runs to its end; the next refresh plays
// it again from its start.
TEST_F(ArenaScreensTest, ARefreshPlaysItsEffectOverTheOpponents) {
    // The page's thumbnails and tutorial marks come from other features.
    engine::ComponentRegistry::add<SlotUnitThumb>();
    engine::ComponentRegistry::add<ObjTutorialIndicator>();
    auto* root = engine::Layouts::load("arena/Page-Worldmap_Arena", ui.get());
    ASSERT_NE(root, nullptr);
    auto* panelObject = root->findDeep("_seedPanel");
    auto* panel = panelObject ? panelObject->getComponent<PanelArenaSeed>() : nullptr;
    ASSERT_NE(panel, nullptr);
    panelObject->setActive(true);
    panel->onCreate();
    ArenaDataSet::setPlayerArena(Json::parse(R"({"score":1000,"target_refresh_at":4102444800})"));
    auto* effect = panelObject->findDeep("_refreshEff");
    ASSERT_NE(effect, nullptr);
    auto* player = effect->getComponent<engine::TweenPlayer>();
    ASSERT_NE(player, nullptr) << "the refresh effect has nothing to play";
    ASSERT_FALSE(player->tweens().empty());
    for (int pass = 0; pass < 2; ++pass) {
        panel->AfterRefreshTarget();
        EXPECT_TRUE(effect->activeInHierarchy()) << pass;
        for (auto& t : player->tweens()) EXPECT_TRUE(t->isPlaying()) << pass;
        frames(60);
        for (auto& t : player->tweens()) EXPECT_TRUE(t->isComplete()) << pass;
    }
    panel->onDeactivate();
}

// The records are pages of their list, one record a page: the step buttons turn the list's page and the counter,
// a swipe turns the counter with the page, and switching to the other kind and back starts at the first record.
TEST_F(ArenaScreensTest, TheRecordsTurnAsPagesOfTheirList) {
    engine::ComponentRegistry::add<SlotUnitThumb>();
    engine::Sprites::setResolver([](std::string_view) { return std::make_shared<const engine::Sprite>(); });
    auto* root = engine::Layouts::load("arena/Panel-ArenaRecord", ui.get());
    auto* panel = root ? root->getComponent<PanelArenaRecord>() : nullptr;
    ASSERT_NE(panel, nullptr);
    panel->onCreate();
    auto record = [](int id) {
        return foundation::Bean::makeBean<ArenaBattleHistory>(
            Json::parse(fmt::format(R"({{"id":{},"opponent_name":"r{}"}})", id, id)));
    };
    ArenaDataSet::battleHistoryAttackList = {record(3), record(2), record(1)};
    ArenaDataSet::battleHistoryDefenseList = {record(9)};
    panel->onActivate(nullptr);
    frames(2);
    auto& attack = *panel->_attackScroll;
    EXPECT_EQ(attack.pageCount(), 3) << "a page for each record";
    EXPECT_EQ(attack.page(), 0);
    EXPECT_EQ(panel->_recordCountText->text(), "1/3");
    panel->_nextBtn->onClick();
    EXPECT_EQ(attack.page(), 1) << "the step button turns the list";
    EXPECT_EQ(panel->_recordCountText->text(), "2/3");
    attack.setPage(2);  // where a swipe settles
    EXPECT_EQ(panel->_recordCountText->text(), "3/3");
    EXPECT_FALSE(panel->_nextBtn->gameObject().activeSelf());
    EXPECT_TRUE(panel->_prevBtn->gameObject().activeSelf());
    panel->_defenseToggle->setOn(true);
    EXPECT_EQ(panel->_defenseScroll->pageCount(), 1);
    EXPECT_EQ(panel->_recordCountText->text(), "1/1");
    panel->_attackToggle->setOn(true);
    EXPECT_EQ(attack.page(), 0) << "back to the first record";
    EXPECT_EQ(panel->_recordCountText->text(), "1/3");
    ArenaDataSet::battleHistoryAttackList.clear();
    ArenaDataSet::battleHistoryDefenseList.clear();
    engine::Sprites::setResolver(nullptr);
}

}  // namespace arena_screens_test
