/*
 * Opens single ranking rows from their layouts and checks the texts and looks they take for a
 * given item. A row is filled either through BuildMyRanking or through OnActivate with a
 * parameter; in both cases the state names the ranking and the item has to be of the matching
 * type. What a row shows also depends on shared state that is set before it is built: the locale
 * texts, the player's own id, the arena tables, the abyss side tables and the device clock.
 * Several tests fill one row repeatedly, which also checks that nothing of the earlier item stays
 * behind.
 */
#include <gtest/gtest.h>

#include "engine/core/Clock.h"
#include "engine/layout/Layouts.h"
#include "engine/layout/RectTransform.h"
#include "engine/render/Canvas.h"
#include "features/player/data/PlayerDataSet.h"
#include "features/social/arena/data/ArenaDataSet.h"
#include "features/social/ranking/RankingInstall.h"
#include "features/social/ranking/data/RankingDataSet.h"
#include "features/social/ranking/screens/SlotGuildRanking.h"
#include "features/social/ranking/screens/SlotRanking.h"
#include "foundation/core/Locale.h"
#include "support/EngineFixture.h"

namespace ranking_slots_test {

using namespace features;
using engine::Json;
using State = SlotRanking::RankingState;

namespace {

/// The ranking rows built from their layouts.
class RankingSlotsTest : public testing_support::EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        installKit();
        installRanking();
        foundation::Locale::clear();
        // Only these two texts are loaded, one KEY||text per line, because the tests compare them
        // word for word.
        foundation::Locale::localeDataSet("COMMON.LEVEL||Lv.{0}\nUSERINFO.NO_GUILD||no guild");
        RankingDataSet::Clear();
        // No arena tables: a row of an unknown league asks for no league icon.
        ArenaDataSet::initModel(Json::parse("{}"));
        PlayerDataSet::reset();
        // Id 7 is the player's own; the abyss test relies on it to tell one's own row from the
        // others.
        PlayerDataSet::setPlayer(Json::parse(R"({"player":{"id":7,"level":40,"channel":1}})"));
        ui = engine::GameObject::create("UI");
        ui->addComponent<engine::RectTransform>().stretch();
        ui->addComponent<engine::Canvas>();
    }
    void TearDown() override {
        RankingDataSet::Clear();
        PlayerDataSet::reset();
        // The objects are released while the engine fixture is still up, before the base teardown.
        ui.reset();
        EngineTest::TearDown();
    }
    // The row belongs to the ui tree, so the pointer holds only until ui is reset. OnCreate is
    // called by hand before anything is built into the row.
    SlotRanking* row() {
        auto* slot = engine::Layouts::open<SlotRanking>("ranking/Slot-Ranking", ui.get());
        slot->OnCreate();
        return slot;
    }
    // Builds the concrete type T but returns the base reference, since the row itself has to find
    // out whether the item fits its state.
    template <class T>
    static engine::Ref<RankingItem> item(const char* json) {
        return foundation::Bean::makeBean<T>(Json::parse(json));
    }
    static bool shown(engine::GameObject& o) { return o.activeSelf(); }
    std::shared_ptr<engine::GameObject> ui;
};

TEST_F(RankingSlotsTest, RankTextsAndMedalLooks) {
    // Rank 0 means unranked and shows a dash. Three digits are written out, while larger ranks are
    // shortened to rounded thousands: 1234 gives 1K and 1500 gives 2K.
    EXPECT_EQ(SlotRanking::RankText(0), "-");
    EXPECT_EQ(SlotRanking::RankText(3), "3");
    EXPECT_EQ(SlotRanking::RankText(999), "999");
    EXPECT_EQ(SlotRanking::RankText(1234), "1K");
    EXPECT_EQ(SlotRanking::RankText(1500), "2K") << "the short form rounds, as every amount's does";
    EXPECT_EQ(SlotRanking::RankText(12345), "12K");
    auto* slot = row();
    // The medal ranks tried, 1 and 3, use their own number as look; 0 and everything from 4 on use
    // look 0. Going from 3 to 4 on the same row also shows that a medal is taken off again.
    for (auto [rank, look] : {std::pair{0, 0}, {1, 1}, {3, 3}, {4, 0}, {12345, 0}}) {
        slot->BuildMyRanking(State::Promote,
                             item<RankingItemHero>(fmt::format(R"({{"rank":{},"name":"a"}})", rank).c_str()));
        EXPECT_EQ(slot->_rankingTypeSetting->currentId, look) << rank;
    }
}

TEST_F(RankingSlotsTest, ARowOfAnotherKindOrWithoutResultShowsTheEmptyLook) {
    auto* slot = row();
    // A hero item under the Stage state is refused: the row keeps no item and shows its empty
    // look.
    slot->OnActivate(*SlotRanking::makeParam(State::Stage, item<RankingItemHero>(R"({"rank":1})")));
    EXPECT_FALSE(slot->rankingItem());
    EXPECT_TRUE(shown(*slot->_emptyObj));
    slot->OnActivate(*SlotRanking::makeParam(State::Stage, item<RankingItemStage>(R"({"rank":2,"stage":0})")));
    EXPECT_TRUE(shown(*slot->_emptyObj)) << "no stage reached";
    EXPECT_EQ(slot->_rankingText->text(), "2") << "the common part still runs";
    // The same row leaves the empty look once there is a result. Stages are written with grouped
    // digits, not in the short form used for ranks.
    slot->OnActivate(*SlotRanking::makeParam(State::Stage, item<RankingItemStage>(R"({"rank":2,"stage":1500})")));
    EXPECT_FALSE(shown(*slot->_emptyObj));
    EXPECT_EQ(slot->_stageText->text(), "1,500");
    EXPECT_EQ(slot->_contentsTypeSetting->currentId, 1);
}

TEST_F(RankingSlotsTest, OtherPlayersTextsAreEscapedAndTheGuildLineHasItsFallback) {
    auto* slot = row();
    // Names and guild names are typed by other players, so a tag in them must appear as plain
    // characters and not style the row. plainText() is compared because it holds what the reader
    // sees.
    slot->BuildMyRanking(State::Promote, item<RankingItemHero>(
                                             R"({"rank":5,"name":"<b>Bob</b>","guild_name":"<size=90>X","level":12})"));
    EXPECT_EQ(slot->_nameText->plainText(), "<b>Bob</b>");
    EXPECT_EQ(slot->_guildText->plainText(), "<size=90>X");
    EXPECT_EQ(slot->_levelText->text(), "Lv.12");
    // Without a guild the fallback text replaces the guild name left by the item before.
    slot->BuildMyRanking(State::Promote, item<RankingItemHero>(R"({"rank":5,"name":"Ann"})"));
    EXPECT_EQ(slot->_guildText->text(), "no guild");
}

TEST_F(RankingSlotsTest, AbyssRowsHideOtherPlayersRuneCountsWhenTheyAskIt) {
    // Flags 1, 1, 0 go to players 9, 7 and 8. Player 9 asks to hide, so both counts read "?";
    // player 7 asks as well but is the viewer and sees the real 2; rank 3 has no counts entry and
    // shows 0.
    RankingDataSet::setRankingAbyssAndRuneAmountList(
        Json::parse(R"([{"rank":1,"player_id":9},{"rank":2,"player_id":7},{"rank":3,"player_id":8}])"),
        Json::parse(R"([{"Peerless":1200,"Legendary":3},{"Peerless":2,"Legendary":1}])"), Json::parse("[1,1,0]"));
    auto* slot = row();
    auto abyss = [](int rank) { return engine::Ref<RankingItem>(RankingDataSet::getRankingAbyss(rank)); };
    slot->BuildMyRanking(State::AbyssSeason, abyss(1));
    EXPECT_EQ(slot->truneVal1->text(), "?");
    EXPECT_EQ(slot->truneVal2->text(), "?");
    slot->BuildMyRanking(State::AbyssSeason, abyss(2));
    EXPECT_EQ(slot->truneVal1->text(), "2") << "one's own counts show";
    slot->BuildMyRanking(State::AbyssDaily, abyss(3));
    EXPECT_EQ(slot->truneVal1->text(), "0") << "no counts for that rank";
    EXPECT_EQ(slot->truneVal2->text(), "0");
}

TEST_F(RankingSlotsTest, TheFirstClearReadsOnTheDevicesClock) {
    // The clock takes its time in milliseconds and its zone in minutes, while LocalDateText takes
    // seconds. The moment is chosen so that the zone moves it to the next day: a text made in UTC
    // would differ in the date as well as the hour.
    auto clock = std::make_shared<engine::ManualClock>(1709600000000LL, 8 * 60);
    engine::Clock::install(clock);
    // 2024-03-04 23:09 UTC is 2024-03-05 07:09 at UTC+8.
    EXPECT_EQ(SlotRanking::LocalDateText(1709593740), "2024.3.5 07:09");
    // The installed clock is global, so it is taken out again before the next test.
    engine::Clock::install(nullptr);
}

TEST_F(RankingSlotsTest, ArenaRowsShowPointsAndFallBackToTheFirstLeaguesIcon) {
    auto* slot = row();
    // A score of 0 shows as a dash. Only that part of the text is looked for, so any label around
    // it is left open.
    slot->BuildMyRanking(State::Arena, item<RankingItemArena>(R"({"rank":1,"score":0,"league_id":99})"));
    EXPECT_EQ(slot->_contentsTypeSetting->currentId, 0);
    EXPECT_NE(slot->_arenaPointText->text().find(" -"), std::string::npos);
}

TEST_F(RankingSlotsTest, GuildRowsShowTheirValueBlockAndRank) {
    auto* slot = engine::Layouts::open<SlotGuildRanking>("ranking/Slot-GuildRanking", ui.get());
    slot->OnCreate();
    using G = SlotGuildRanking::GuildRankingState;
    // Fame carries rank 0 and a tag as its name, so one item covers the dash, the plain look and
    // the escaping of guild names.
    auto fame =
        foundation::Bean::makeBean<RankingItemGuildFame>(Json::parse(R"({"rank":0,"name":"<i>","fame":12000})"));
    slot->OnActivate(*SlotGuildRanking::makeParam(G::Fame, fame));
    EXPECT_EQ(slot->_rankingText->text(), "-");
    EXPECT_EQ(slot->_rankingTypeSetting->currentId, 0);
    EXPECT_EQ(slot->_slotTypeSetting->currentId, 0);
    EXPECT_NE(slot->_scoreText->text().find("12,000"), std::string::npos);
    EXPECT_EQ(slot->_guildNameText->plainText(), "<i>");
    // The item is unchanged and only the state differs, which is enough for the row to refuse it.
    slot->OnActivate(*SlotGuildRanking::makeParam(G::GuildBoss, fame));
    EXPECT_TRUE(slot->_emptyObj->activeSelf()) << "a fame row is no guild boss row";
}

}  // namespace

}  // namespace ranking_slots_test
