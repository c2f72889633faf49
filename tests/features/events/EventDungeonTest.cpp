// The dungeon event's floor boss and floor list: the boss climbs one level per full share of the floor's health
// (strictly beyond it, several in one hit, never past the clear level, where it dies once), its bar reads the share
// still to deal (0, not a division by zero, for a floor without health), and the floor list opens on the chosen
// floor as far as its end allows, a floor opens only when the cleared list holds its opener, and a fight goes back to
// the running dungeon's lobby with its own music; the hot time's banner is named for the interface language.
#include <gtest/gtest.h>

#include <memory>

#include "engine/core/Clock.h"
#include "engine/layout/Layouts.h"
#include "engine/render/Sprite.h"
#include "features/battle/BattleFixture.h"
#include "features/events/EventScreens.h"
#include "features/events/contents/battle/CombatEventDungeonStates.h"
#include "features/events/contents/screens/EventBonusPopups.h"
#include "features/events/contents/screens/PageEventDungeon.h"
#include "features/events/framework/data/EventDataSet.h"
#include "features/heroes/HeroesInstall.h"
#include "foundation/core/TimeControl.h"
#include "foundation/session/Comm.h"
#include "support/EventTestData.h"
#include "support/GameServerFixture.h"

namespace event_dungeon_test {

using namespace features;

namespace {

/// A boss of the floor (health per level, clear level) that has taken `damage` in all.
void hit(EventDungeonBossUnit& boss, double damage) {
    boss.totalDmg += BBNumber(damage);
    boss.UpdateLevel();
}

void floorOf(EventDungeonBossUnit& boss, double hp, int clearLevel) {
    boss.bossBaseHp = BBNumber(hp);
    boss.nextLevelDmg = BBNumber(hp);
    boss.curLevel = 1;
    boss.clearLevel = clearLevel;
}

TEST(EventDungeonBoss, EachFullShareOfTheFloorsHealthRaisesALevelUpToTheClearLevel) {
    struct Case {
        double total;
        int level;
        bool alive;
        float ratio;
    } cases[] = {
        {0, 1, true, 1.0f},      {1000, 1, true, 0.0f},  // exactly one share: still level 1, nothing left of it
        {1001, 2, true, 0.999f}, {2500, 3, true, 0.5f},  // one hit may climb two levels
        {3001, 4, true, 0.999f}, {4000, 4, true, 0.0f},
        {4001, 5, false, 0.0f},  {1e9, 5, false, 0.0f},  // far beyond: the climb stops at the clear level
    };
    for (const auto& c : cases) {
        auto boss = std::make_shared<EventDungeonBossUnit>();
        floorOf(*boss, 1000, 5);
        hit(*boss, c.total);
        EXPECT_EQ(boss->curLevel, c.level) << c.total;
        EXPECT_EQ(boss->IsAlive(), c.alive) << c.total;
        if (c.alive) EXPECT_NEAR(boss->GetCurHpRatio(), c.ratio, 1e-3) << c.total;
    }
}

TEST(EventDungeonBoss, ItDiesOnceAndLaterHitsChangeNothing) {
    auto boss = std::make_shared<EventDungeonBossUnit>();
    floorOf(*boss, 1000, 3);
    hit(*boss, 2001);
    EXPECT_FALSE(boss->IsAlive());
    EXPECT_EQ(boss->curLevel, 3);
    EXPECT_EQ(boss->unit_state, CombatUnitState::die) << "it died";
    auto reached = boss->prevTotalDmg;
    hit(*boss, 5000);  // a beaten boss climbs no further
    EXPECT_EQ(boss->curLevel, 3);
    EXPECT_EQ(boss->prevTotalDmg, reached);
}

TEST(EventDungeonBoss, AFloorWithoutHealthClimbsOneLevelAHitAndReadsEmpty) {
    EventDungeonBossUnit boss;
    floorOf(boss, 0, 10);
    EXPECT_FLOAT_EQ(boss.GetCurHpRatio(), 0.0f) << "no division by zero";
    hit(boss, 0);
    EXPECT_EQ(boss.curLevel, 1) << "a hit of nothing raises nothing";
    hit(boss, 5);
    EXPECT_EQ(boss.curLevel, 2);
    hit(boss, 5);
    EXPECT_EQ(boss.curLevel, 3);

    EventDungeonBossUnit beaten;
    floorOf(beaten, 1000, 1);
    EXPECT_FALSE(beaten.IsAlive()) << "a clear level of 1 is beaten from the start";
}

// The boss has no health to lose: setting the floor's figures and a hit that climbs a level leave the unit's own
// health as it was, so a blow reckoned from the target's health meets what the unit was given, not the level's
// remainder (the boss bar reads the remainder of the level itself).
class EventDungeonBossFightTest : public battle_test::BattleFixture {};

TEST_F(EventDungeonBossFightTest, AHitInThePlayClimbsWithoutTouchingTheUnitsHealth) {
    startBattle({record("hero", CombatUnitType::enemy_hero, 1, 100, 1000)},
                {record("boss", CombatUnitType::event_boss, 1, 1, 5000)}, GameMode::Arena, StageType::Arena);
    auto* boss = dynamic_cast<EventDungeonBossUnit*>(&enemy(0));
    ASSERT_NE(boss, nullptr);
    BBNumber given = boss->stat->curHp();
    boss->SetEventBossStat(BBNumber(1), BBNumber(1000), 5);
    ASSERT_TRUE(CombatMain::isPlaying());
    EXPECT_FALSE(boss->TakeDmgAndCheckDie(nullptr, BBNumber(1300), true));
    EXPECT_EQ(boss->curLevel, 2);
    EXPECT_EQ(boss->GetCurLeftHp(), BBNumber(700));
    EXPECT_EQ(boss->stat->curHp(), given) << "nothing is taken from the unit's health";
}

TEST(EventDungeonFloors, TheListOpensOnTheChosenFloorAsFarAsItsEndAllows) {
    struct Case {
        int current, floors, visible, start;
        bool atEnd;
    } cases[] = {
        {3, 10, 4, 2, false},  // the chosen floor at the top
        {9, 10, 4, 7, true},   // no further than the last screenful, which then sits at the far end
        {7, 10, 4, 6, false},  // exactly the last screenful
        {1, 3, 4, 0, false},   // fewer floors than fit
        {0, 5, 4, 0, false},
    };
    for (const auto& c : cases) {
        auto [start, atEnd] = PageEventDungeon::StartRow(c.current, c.floors, c.visible);
        EXPECT_EQ(start, c.start) << c.current << " of " << c.floors;
        EXPECT_EQ(atEnd, c.atEnd) << c.current << " of " << c.floors;
    }
}

class EventDungeonFloorGateTest : public testing_support::ScriptedServerTest {
protected:
    void SetUp() override {
        ScriptedServerTest::SetUp();
        installKit();
        testing_support::installEventScreens();
        installHeroes();
        EventDataSet::clear();
        engine::Sprites::setResolver([](std::string_view) { return std::make_shared<const engine::Sprite>(); });
        ui = testing_support::makeScreenRoot();
    }
    void TearDown() override {
        ui.reset();
        frames(1);
        engine::Sprites::setResolver(nullptr);
        EventDataSet::clear();
        ScriptedServerTest::TearDown();
    }
    std::shared_ptr<engine::GameObject> ui;
};

// The lobby a floor's fight goes back to is the running dungeon event's, as the calendar has it now, even while the
// player's dungeon state still names the dungeon fought; with no dungeon event running, the one the state names. A
// dungeon's fight plays its own music, none when its row names none.
TEST_F(EventDungeonFloorGateTest, AFightReturnsToTheRunningDungeonAndPlaysItsOwnMusic) {
    auto clock = std::make_shared<engine::ManualClock>(int64_t(1767225600) * 1000, 0);
    engine::Clock::install(clock);
    foundation::TimeControl::reset();
    foundation::TimeControl::setServerTime(1767225600);
    EventDataSet::InitModel(engine::Json::parse(testing_support::eventSet(
        {{"dungeon_model", R"([{"id":1,"dungeon_bgm_key":"bgm_one"},{"id":2,"dungeon_bgm_key":""}])"}})));
    EventDataSet::SetPlayerDungeon(engine::Json::parse(R"({"contents_id":1,"floor":"0"})"));
    auto lobbyRow = [] {
        auto row = EventDungeonLobbyRow();
        return row ? row->id : 0;
    };
    EXPECT_EQ(lobbyRow(), 1) << "no dungeon event running: the state's dungeon";
    foundation::Response res;
    res.json = engine::Json::parse(
        "{\"event\":[" + testing_support::event(901, "DungeonEvent", 2, 1767225600 - 60, 1767225600 + 86400) + "]}");
    EventDataSet::EventLoaded(res);
    EXPECT_EQ(lobbyRow(), 2) << "the calendar's running dungeon";
    EXPECT_EQ(CombatEventDungeonState::FightMusicOf(1), std::optional<std::string>("bgm_one"));
    EXPECT_EQ(CombatEventDungeonState::FightMusicOf(2), std::optional<std::string>(""))
        << "a dungeon without fight music plays none of its own";
    EXPECT_EQ(CombatEventDungeonState::FightMusicOf(3), std::nullopt) << "a dungeon the tables lack";
    foundation::TimeControl::reset();
    engine::Clock::install(nullptr);
}

// The first floor is opened by floor 0, which the servers put in the cleared list from the start: with no list, or an
// empty one, no floor is open, the first included, and its tap is refused with the toast.
TEST_F(EventDungeonFloorGateTest, AFloorOpensOnlyWhenTheClearedListHoldsItsOpener) {
    EventDataSet::InitModel(engine::Json::parse(testing_support::eventSet(
        {{"dungeon_floor_model", R"([{"id":4,"floor":1,"open_floor":0},{"id":4,"floor":2,"open_floor":1},
                                     {"id":4,"floor":3,"open_floor":2}])"}})));
    auto* page = engine::Layouts::open<PageEventDungeon>("Event/Page-Worldmap_EventDungeon", ui.get());
    ASSERT_NE(page, nullptr);
    auto& slot = *page->_tempSlot;
    slot.OnCreate();
    struct Case {
        const char* state;  // the player's dungeon state, or none
        int floor, look;    // 1 open, 0 locked
    } cases[] = {
        {nullptr, 1, 0},
        {R"({"floor":""})", 1, 0},
        {R"({"floor":"0"})", 1, 1},
        {R"({"floor":"0"})", 2, 0},
        {R"({"floor":"0 1"})", 2, 1},
        {R"({"floor":"0 1"})", 3, 0},
    };
    for (const auto& c : cases) {
        EventDataSet::_playerEventDungeon = nullptr;
        if (c.state) EventDataSet::SetPlayerDungeon(engine::Json::parse(c.state));
        int clicked = 0;
        slot.OnActivate(*SlotEventDungeonBattleStage::MakeParam(4, c.floor, false, [&](int f) { clicked = f; }));
        EXPECT_EQ(slot._typeSetting->currentId, c.look) << (c.state ? c.state : "no state") << " floor " << c.floor;
        slot.onClickThisBtn();
        EXPECT_EQ(clicked, c.look ? c.floor : 0) << (c.state ? c.state : "no state") << " floor " << c.floor;
    }
}

// The sweep's count runs from one to the tickets held, its buttons stopping at either end; its confirm closes it and
// hands the count to the screen that opened it, which sends the sweep: the count sends nothing itself.
TEST_F(EventDungeonFloorGateTest, TheSweepCountHandsItsCountToTheScreenThatOpenedIt) {
    EventDataSet::InitModel(engine::Json::parse(testing_support::eventSet({})));
    EventDataSet::SetPlayerDungeon(engine::Json::parse(R"({"contents_id":4,"floor":"0 1","dungeon_ticket":7})"));
    auto* popup = engine::Layouts::open<PopupMultiPayEventDungeon>("Event/Popup-MultiPay_Event", ui.get());
    ASSERT_NE(popup, nullptr);
    popup->onCreate();
    int confirmed = 0;
    popup->onActivate(PopupMultiPayEventDungeon::MakeParam([&](int count) { confirmed = count; }));
    EXPECT_EQ(popup->_ticketCountText->plainText(), "1 / 7");
    popup->_minusBtn->onClick();
    EXPECT_EQ(popup->_ticketCountText->plainText(), "1 / 7") << "down at one";
    for (int i = 0; i < 8; ++i) popup->_plusBtn->onClick();
    EXPECT_EQ(popup->_ticketCountText->plainText(), "7 / 7") << "up at the tickets held";
    popup->_minusBtn->onClick();
    popup->_minusBtn->onClick();
    popup->_sweepBtn->onClick();
    settle();
    EXPECT_EQ(confirmed, 5);
    EXPECT_EQ(formOf("event/dungeon_sweep"), "(none)");
}

}  // namespace

namespace {

TEST(EventHotTime, TheBannerNameCarriesTheInterfaceLanguage) {
    using L = foundation::Language;
    struct Case {
        L language;
        const char* key;
        const char* name;
    } cases[] = {
        {L::ChineseSimplified, "hot_1.png", "hot_1_ChineseSimplified.png"},
        {L::Japanese, "hot_1.png", "hot_1_Japanese.png"},
        {L::Korean, "hot_1.png", "hot_1.png"},  // Korean keeps the key
        {L::English, "hot_1.png", "hot_1_English.png"},
        {L::French, "abc", "abc"},  // no extension to split off
    };
    for (const auto& c : cases)
        EXPECT_EQ(PopupHotTime::LocalisedBanner(c.key, c.language), c.name) << engine::enumName(c.language);
}

}  // namespace

}  // namespace event_dungeon_test
