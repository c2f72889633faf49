// The dungeon event's floor boss and floor list: the boss climbs one level per full share of the floor's health
// (strictly beyond it, several in one hit, never past the clear level, where it dies once), its bar reads the share
// still to deal (0, not a division by zero, for a floor without health), and the floor list opens on the chosen
// floor as far as its end allows; the hot time's banner is named for the interface language.
#include <gtest/gtest.h>

#include <memory>

#include "features/events/contents/battle/CombatEventDungeonStates.h"
#include "features/events/contents/screens/EventBonusPopups.h"
#include "features/events/contents/screens/PageEventDungeon.h"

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
