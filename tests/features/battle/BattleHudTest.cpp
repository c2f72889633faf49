/*
 * Drives the battle HUDs, boss bars, start banner and info popups against a small staged battle
 * and checks the text, visibility, colours and timing they end up with. The cases built on
 * BattleHudTest share its embedded battle and its canvas: they stage a fight, open a screen under
 * the canvas, then take it through onCreate, onActivate and AfterActivate in that order. From
 * there a case changes unit or battle state directly and steps frames, since the widgets pick up
 * most changes on the next frame. The fight comes before the screen because the screen parameters
 * point at the unit groups of battle.root. Much of the state touched is static, such as the time
 * scale, locale texts, sprite resolver and arena data, so TearDown or the case itself puts it
 * back.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <functional>

#include "BattleFixture.h"
#include "engine/core/Log.h"
#include "engine/json/Json.h"
#include "engine/layout/Layouts.h"
#include "engine/layout/RectTransform.h"
#include "engine/render/Canvas.h"
#include "engine/render/Renderer.h"
#include "engine/render/Sprite.h"
#include "engine/scene/ComponentRegistry.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Time.h"
#include "engine/widgets/Kit.h"
#include "features/battle/battle/records/CombatUnitInfo.h"
#include "features/battle/battle/stats/CombatStat.h"
#include "features/battle/battle/units/LevelingBossUnit.h"
#include "features/battle/data/SkillDataSet.h"
#include "features/battle/screens/BattleBars.h"
#include "features/battle/screens/BattlePopups.h"
#include "features/battle/screens/UIBattleInfo.h"
#include "features/battle/screens/UIBattleInfoEnemy.h"
#include "features/battle/screens/UIBossMain.h"
#include "features/battle/screens/UIBossMain_Wasteland.h"
#include "features/battle/view/BattleViewClock.h"
#include "features/battle/view/BattleViewFeature.h"
#include "features/captain/data/CaptainCombatData.h"
#include "features/captain/data/PlayerCaptain.h"
#include "features/contents/dungeons/battle/CombatFlyIslandStates.h"
#include "features/contents/dungeons/battle/CombatMagiciteMineStates.h"
#include "features/contents/dungeons/battle/CombatSoulDungeonStates.h"
#include "features/contents/dungeons/data/FlyIslandDataSet.h"
#include "features/contents/towers/battle/CombatLevelTowerStates.h"
#include "features/contents/towers/data/TowerDataSet.h"
#include "features/heroes/HeroesInstall.h"
#include "features/home/HomeInstall.h"
#include "features/player/data/PlayerBeans.h"
#include "features/rewards/RewardsInstall.h"
#include "features/rewards/screens/slots/SlotResultReward.h"
#include "features/social/arena/battle/CombatArenaStates.h"
#include "features/social/arena/data/ArenaDataSet.h"
#include "features/social/guild_boss/battle/GuildBossUnit.h"
#include "features/social/guild_boss/data/GuildCashBossDataSet.h"
#include "features/social/guild_boss/screens/GuildBossBattleScreens.h"
#include "features/social/guild_boss/screens/SlotGuildBossMemberRanking.h"
#include "features/social/raid/data/RaidTables.h"
#include "features/social/raid/screens/RaidBattleViews.h"
#include "foundation/assets/ResourceManager.h"
#include "foundation/core/CommonEnum.h"
#include "foundation/core/Locale.h"
#include "foundation/core/Log.h"
#include "foundation/core/TimeControl.h"
#include "foundation/ui/UIInstall.h"
#include "support/EngineFixture.h"

namespace battle_hud_test {

using namespace features;
using Mode = SlotBattleInfo::InfoMode;

namespace {

/// The battle of the battle tests, driven from a screen test.
struct HudBattle : battle_test::BattleFixture {
    // Test leaves TestBody pure virtual, so this empty body is what lets the fixture be created as
    // a plain member object instead of being run as a test of its own.
    void TestBody() override {}
    // The framework calls SetUp and TearDown only on the test it runs, not on a fixture held as a
    // member. The owner therefore has to call open and close from its own SetUp and TearDown, and
    // the pair must stay balanced.
    void open() { SetUp(); }
    void close() { TearDown(); }
    using BattleFixture::record;
    using BattleFixture::root;
    using BattleFixture::run;
    using BattleFixture::startBattle;
};

// Fixture for the screen cases: an engine test that holds a whole battle fixture inside it, so
// that one case can both advance the battle and step engine frames. The two advance separately:
// battle.run and CombatUpdate drive the battle, frames drives the engine.
class BattleHudTest : public testing_support::EngineTest {
protected:
    // Runs the base setup first, then the installers and repository layouts, then the locale and
    // sprite hooks, and only then starts the battle and builds the canvas. By the time a case
    // opens a layout, the component types and texts it draws on are in place.
    void SetUp() override {
        EngineTest::SetUp();
        openScreen();
        engine::installWidgets();
        ui::install();
        installHeroes();
        installBattleView();
        testing_support::loadRepositoryLayouts();
        foundation::Locale::clear();
        // Each row is a key and its text parted by two bars, and rows are parted by a newline. The
        // cases for the skill toast add their own rows in the same form.
        foundation::Locale::localeDataSet(
            "BATTLE.DATA_TYPE_GRADE||Grade\nBATTLE.DATA_TYPE_DPS||DPS\nBATTLE.DATA_TYPE_BDC||Buffs\n"
            "BATTLE.DATA_TYPE_LEVEL||Level");
        // Records the name of every sprite asked for and answers with an empty sprite, so no image
        // files are needed. A widget given a sprite thus holds a non-null pointer whatever the
        // name was; to prove that the right picture was chosen a case has to look in asked.
        engine::Sprites::setResolver([this](std::string_view name) {
            asked.emplace_back(name);
            return std::make_shared<const engine::Sprite>();
        });
        battle.open();
        // The parent of the screens opened here, stretched so that layouts have an area to fit. It
        // is held by shared pointer and released in TearDown.
        canvas = engine::GameObject::create("UI");
        canvas->addComponent<engine::RectTransform>().stretch();
        canvas->addComponent<engine::Canvas>();
        // The captain's slot loads its figure through the asset facade, which has no package here.
        canvas->addComponent<ResourceManager>();
    }
    void TearDown() override {
        // The screens go before the battle does: they were handed pointers to the player and enemy
        // groups of battle.root, which close takes down.
        canvas.reset();
        // The resolver installed in SetUp captured this fixture, so it must not stay registered
        // after the fixture is gone.
        engine::Sprites::setResolver(nullptr);
        battle.close();
        // Time scale is static, and cases here leave it changed: the banner case ends with it at
        // 2. Without this reset the next test would run its frames at that speed.
        engine::Time::timeScale = 1;
        foundation::Locale::clear();
        EngineTest::TearDown();
    }
    /// A party of a captain and `heroes` heroes against one monster, playing.
    void fight(int heroes) {
        // The captain takes index 0, so hero i is recorded at index i + 1. The heroes follow the
        // captain in the party list, which is why cases find the first hero at position 1 of the
        // group's unit list but at position 0 of the HUD's hero slots.
        std::vector<UnitInfoRef> party{battle.record("captain", CombatUnitType::player_captain, 0, 10, 1000)};
        for (int i = 0; i < heroes; ++i) {
            auto r = battle.record("hero" + std::to_string(i), CombatUnitType::hero, i + 1, 10, 1000);
            // Gives the heroes different levels, so a label tells which hero a slot holds: hero 0
            // is level 20, hero 1 level 21 and so on.
            r->m_level = 20 + i;
            r->m_unitGrade = 3;
            party.push_back(r);
        }
        battle.startBattle(party, {battle.record("slime", CombatUnitType::monster, 0, 50, 1e9)});
    }
    // Opens a player HUD of the given kind and takes it through the full opening sequence, ending
    // with AfterActivate, which binds the captain's slot. It reads battle.root's player group, so
    // call fight first. The canvas keeps the screen; the caller gets a plain pointer, and a case
    // that opens several HUDs deactivates and destroys each one before the next.
    UIBattleInfo* openHud(BattleInfoType type) {
        auto* hud = engine::Layouts::open<UIBattleInfo>("Battle/UI-BattleInfo", canvas.get());
        EXPECT_NE(hud, nullptr);
        auto player = engine::Ref<Player>(std::make_shared<Player>());
        player->name = "Mira";
        hud->onCreate();
        hud->onActivate(UIBattleInfo::MakeParam(type, player, &battle.root->m_playerGroup, 1, 0));
        hud->AfterActivate();
        return hud;
    }
    // Declared ahead of the canvas, so that even without TearDown the canvas would be destroyed
    // first, members being destroyed in reverse order.
    HudBattle battle;
    std::shared_ptr<engine::GameObject> canvas;
    // Sprite names in the order they were asked for. It grows from SetUp on, so a case interested
    // in one action clears it just before that action.
    std::vector<std::string> asked;
};

}  // namespace

TEST_F(BattleHudTest, EachKindOfHudStartsInItsModeAndStepsThroughTheRest) {
    // One HUD kind with what it should show on opening: its starting line of information, whether
    // the speed button is visible, and whether the data view is.
    struct Row {
        BattleInfoType type;
        Mode first;
        bool speedShown;
        bool dataView;
    };
    // The kinds that start on bossDps have no data view here. StoryBoss is also the one row
    // without a speed button, so LevelTower shows that a boss-damage HUD may still offer speed
    // control.
    const Row rows[] = {{BattleInfoType::StoryBoss, Mode::bossDps, false, false},
                        {BattleInfoType::Arena, Mode::grade, true, true},
                        {BattleInfoType::PromoteBattle, Mode::level, true, true},
                        {BattleInfoType::TowerInfinite, Mode::level, true, false},
                        {BattleInfoType::LevelTower, Mode::bossDps, true, false}};
    fight(2);
    for (const Row& r : rows) {
        auto* hud = openHud(r.type);
        auto name = engine::enumName(r.type);
        EXPECT_EQ(hud->curInfoMode, r.first) << name;
        // The mode lives both on the HUD and on its slots, so the captain's slot is checked too: a
        // HUD that changed only its own field would pass the check before this one.
        EXPECT_EQ(hud->m_captainSlot->infoMode(), r.first) << name;
        EXPECT_EQ(hud->spdModeBtn.object().activeSelf(), r.speedShown) << name;
        EXPECT_EQ(hud->_dataViewObject->activeSelf(), r.dataView) << name;
        // Four presses come round to the start; a boss fight keeps its damage against the boss.
        std::vector<Mode> seen;
        // There are four ordinary modes, so four presses visit each of them once and land on the
        // first again. A HUD starting on grade, for example, records the other three and then
        // grade.
        for (int i = 0; i < 4; ++i) {
            hud->onClickInfoModeChange();
            seen.push_back(hud->curInfoMode);
        }
        EXPECT_EQ(hud->curInfoMode, r.first) << name;
        if (r.first != Mode::bossDps) {
            // The order of the steps is not part of the check, only that all four modes turn up.
            // Sorting uses the enum's own order, so the expected list must be written in that
            // order too.
            std::sort(seen.begin(), seen.end());
            EXPECT_EQ(seen, (std::vector<Mode>{Mode::level, Mode::grade, Mode::dps, Mode::buff})) << name;
        }
        // Closing and destroying the HUD here means that the next row opens a fresh one, with no
        // mode or button state carried over from this kind.
        hud->onDeactivate();
        hud->gameObject().destroy();
    }
}

TEST_F(BattleHudTest, TheSpeedControlOpensAsEachContentLastLeftIt) {
    // Pairs a HUD kind with the static flag in which that content's battle state remembers its
    // speed setting.
    struct Row {
        BattleInfoType type;
        bool* flag;
    };
    const Row rows[] = {{BattleInfoType::Arena, &CombatArenaState::useFastMode},
                        {BattleInfoType::Souldungeon, &CombatSoulDungeonState::useFastMode},
                        {BattleInfoType::FlyIsland, &CombatFlyIslandState::useFastMode},
                        {BattleInfoType::MagiciteMine, &CombatMagiciteMineState::useFastMode},
                        {BattleInfoType::LevelTower, &CombatLevelTowerState::useFastMode}};
    fight(2);
    for (const Row& r : rows) {
        // The flags are static and outlive this case, so the old value is kept and put back at the
        // end of the row. The flag has to be set before openHud, because the HUD takes it up while
        // opening.
        bool saved = *r.flag;
        *r.flag = true;
        auto* hud = openHud(r.type);
        EXPECT_TRUE(hud->useFastMode) << engine::enumName(r.type);
        EXPECT_EQ(hud->spdModeTypeSetting->currentId, 1) << engine::enumName(r.type) << " shows the fast look";
        hud->onDeactivate();
        hud->gameObject().destroy();
        *r.flag = saved;
    }
}

TEST_F(BattleHudTest, TheCaptainAndHeroesFillTheSlotsInGroupOrder) {
    // Four heroes against six slots leaves two slots to spare, which lets the loop check both the
    // filled and the empty ones.
    fight(4);
    auto* hud = openHud(BattleInfoType::PromoteBattle);
    EXPECT_TRUE(hud->m_captainSlot->isBound());
    EXPECT_EQ(hud->m_captainSlot->slotType(), BattleSlotType::Captain);
    ASSERT_EQ(hud->m_heroSlotList.size(), 6u);
    for (int i = 0; i < 6; ++i) {
        auto& slot = hud->m_heroSlotList[i];
        // Slots are filled from the front without gaps: 0 to 3 are bound and visible, 4 and 5 are
        // neither. The captain, though first in the group, takes no hero slot.
        EXPECT_EQ(slot.isBound(), i < 4) << i;
        EXPECT_EQ(slot.gameObject().activeSelf(), i < 4) << i;
    }
    // Slot 1 holds the second hero, whose level fight set to 20 + 1.
    EXPECT_EQ(hud->m_heroSlotList[1].m_levelText->text(), "Lv.21");
    EXPECT_EQ(hud->m_playerNameTxt->text(), "Mira");
    // Leaving forgets every unit.
    hud->onDeactivate();
    // The captain's slot is checked for its binding and the hero's for its visibility, so leaving
    // must both drop the units and hide the hero slots.
    EXPECT_FALSE(hud->m_captainSlot->isBound());
    EXPECT_FALSE(hud->m_heroSlotList[0].gameObject().activeSelf());
}

// Opening a HUD clears its hero slots; its captain's slot is left as it stands until the binding after activation.
TEST_F(BattleHudTest, OpeningAHudClearsOnlyItsHeroSlots) {
    fight(2);
    auto* hud = engine::Layouts::open<UIBattleInfo>("Battle/UI-BattleInfo", canvas.get());
    auto* enemy = engine::Layouts::open<UIBattleInfoEnemy>("Battle/UI-BattleInfo_Enemy", canvas.get());
    ASSERT_NE(hud, nullptr);
    ASSERT_NE(enemy, nullptr);
    // The screens are opened step by step instead of through openHud, because openHud goes on to
    // AfterActivate. That would bind the captain's slot and hide the state which activation alone
    // leaves.
    hud->onCreate();
    enemy->onCreate();
    // The two HUD classes take different parameters, so each row carries its activation as a
    // closure, and the loop can treat the player's and the enemy's screen alike.
    struct Row {
        const char* name;
        SlotBattleInfo* captain;
        SlotBattleInfo* hero;
        std::function<void()> activate;
    };
    auto player = engine::Ref<Player>(std::make_shared<Player>());
    const Row rows[] = {
        {"player", &*hud->m_captainSlot, &hud->m_heroSlotList[0],
         [&] {
             hud->onActivate(
                 UIBattleInfo::MakeParam(BattleInfoType::PromoteBattle, player, &battle.root->m_playerGroup, 1, 0));
         }},
        {"enemy", &*enemy->m_captainSlot, &enemy->m_heroSlotList[0],
         [&] {
             enemy->onActivate(UIBattleInfoEnemy::MakeParam(
                 BattleInfoType::PromoteBattle, "Rook", &battle.root->m_playerGroup, &battle.root->m_enemyGroup, 1, 0));
         }},
    };
    for (const Row& r : rows) {
        // Both slots are switched on first. The hero's slot being off afterwards can then only
        // come from activation, and the captain's slot still being on shows that activation left
        // it alone.
        r.captain->gameObject().setActive(true);
        r.hero->gameObject().setActive(true);
        r.activate();
        EXPECT_TRUE(r.captain->gameObject().activeSelf()) << r.name;
        EXPECT_FALSE(r.hero->gameObject().activeSelf()) << r.name;
    }
}

// A slot shows its element's badge only for an element it has the colours of, and a hero's portrait in a queue
// shows its role as a fighting hero's slot does: where either stayed an empty white square.
TEST_F(BattleHudTest, APortraitShowsItsRoleAndABadgeOnlyAnElementItKnows) {
    fight(1);
    auto* hud = openHud(BattleInfoType::PromoteBattle);
    auto& fighting = hud->m_heroSlotList[0];
    ASSERT_TRUE(fighting.isBound());
    EXPECT_FALSE(fighting.m_bossAttributeBg->gameObject().activeSelf()) << "a hero of no element";
    // With one hero in the party, slot 3 is unbound. It can therefore be given a portrait without
    // a fighting unit behind it, as a queue does.
    auto& portrait = hud->m_heroSlotList[3];
    auto info = battle.record("guard", CombatUnitType::hero, 4, 10, 1000, foundation::Role::Tanker);
    // The record is given an element so that the badge must appear; the fighting hero above has
    // none, and its badge must stay hidden.
    info->m_unitAttribute = foundation::Attribute::Water;
    // Drops the names gathered while the HUD was opening, so that a role icon found below was
    // asked for by SetHeroPortrait.
    asked.clear();
    portrait.SetHeroPortrait(info.get(), false);
    EXPECT_TRUE(portrait.m_bossAttributeBg->gameObject().activeSelf());
    // A non-null sprite shows that an icon was set at all. Which icon it was is told by the
    // recorded name, since the resolver answers every name with the same kind of empty sprite.
    EXPECT_NE(portrait.m_roleImage->sprite(), nullptr);
    auto role = foundation::CommonEnumUtil::getRoleSprite(foundation::Role::Tanker).name;
    EXPECT_NE(std::find(asked.begin(), asked.end(), role), asked.end()) << "the tank's role icon";
}

TEST_F(BattleHudTest, TheClockShowsMinutesAndSecondsOfWhatIsLeft) {
    fight(1);
    auto* hud = openHud(BattleInfoType::Arena);
    struct Row {
        int seconds;
        const char* text;
    };
    // Whole hours are dropped from the display: 3725 seconds are 62 minutes and 5 seconds, and the
    // text reads 02:05. The other rows cover zero, the last value below a minute, and a two-digit
    // minute count.
    for (auto r : {Row{3725, "02:05"}, Row{0, "00:00"}, Row{59, "00:59"}, Row{600, "10:00"}}) {
        hud->SetRemainTime(r.seconds);
        EXPECT_EQ(hud->_remainTimeText->text(), r.text) << r.seconds;
    }
    // Only a running clock follows the battle.
    hud->SetRemainTime(999);
    // 999 seconds are 16 minutes and 39 seconds. The text must still say so after a second of
    // battle, because following the battle's clock has not been switched on yet.
    battle.run(1);
    frames(1);
    EXPECT_EQ(hud->_remainTimeText->text(), "16:39");
    // From here on the HUD replaces the hand-set time with the battle's own on the next frame.
    hud->SetBattleInfoUpdate(true);
    frames(1);
    // The remaining stage time has a fraction, and the cast cuts it off, so the label counts whole
    // seconds that are left rather than rounding up.
    int left = static_cast<int>(battle.root->GetRemainStageTime());
    EXPECT_EQ(hud->_remainTimeText->text(), foundation::TimeControl::getSecondsToMMSS(left));
}

TEST_F(BattleHudTest, ASlotShowsRunningBuffsAHitAndAFall) {
    fight(1);
    auto* hud = openHud(BattleInfoType::PromoteBattle);
    // The buff line has to be chosen before the frame runs: this HUD opens on the level line, and
    // the icons checked below belong to the buff line.
    hud->SetCurInfoMode(Mode::buff);
    auto& slot = hud->m_heroSlotList[0];
    auto unit = slot.targetUnit();
    ASSERT_TRUE(unit);
    // Six buffs for a slot with five icons: five are drawn, and the sixth is what turns the
    // ellipsis on. Id 201 is added first and so gets the first icon.
    for (int id : {201, 301, 302, 303, 304, 305}) {
        CombatBuffInfo b;
        b.typeId = id;
        b.duration = b.leftDuration = 3;
        b.buffCategory = BuffCategory::Buff;
        b.buffType = BuffType::Stat;
        unit->stat->AddBuffInfo(b);
    }
    frames(1);
    auto icons = slot.m_buffObjList.all();
    ASSERT_EQ(icons.size(), 5u);
    for (size_t i = 0; i < icons.size(); ++i) EXPECT_NE(icons[i]->shownId(), 0) << i;
    EXPECT_TRUE(slot.m_ellipsisObj->activeSelf());
    // An ended buff leaves its icon the next frame.
    for (auto& [id, b] : unit->stat->typeIdDict) b->leftDuration = id == 201 ? 3 : 0;
    // One buff of six is left, so the first icon stays, the second empties to id 0, and the
    // ellipsis goes because everything fits again.
    frames(1);
    EXPECT_NE(icons[0]->shownId(), 0);
    EXPECT_EQ(icons[1]->shownId(), 0);
    EXPECT_FALSE(slot.m_ellipsisObj->activeSelf());

    // A blow flashes the slot; a fall greys it.
    frames(1);
    // Health is written straight into the stat, with no damage call. The flash therefore has to
    // come from the slot itself finding less health in this frame than before, which is why a
    // frame is run ahead of the change.
    unit->stat->m_curHp = unit->stat->m_curHp * 0.5;
    frames(1);
    EXPECT_TRUE(slot.m_hitTweenObj->activeSelf());
    unit->ChangeState(CombatUnitState::die);
    frames(1);
    // Look 1 of the slot's type setting is the greyed one, reached in the frame after the unit's
    // state turns to die.
    EXPECT_EQ(slot.m_uiTypeSetting->currentId, 1);
}

// A slot follows its unit only while the battle plays: once it stops, switching lines away and back shows the buff
// icons the slot last filled, since nothing empties them but the frames of a playing battle.
TEST_F(BattleHudTest, ASlotsBuffIconsStayAsLastFilledOnceTheBattleStops) {
    fight(1);
    auto* hud = openHud(BattleInfoType::PromoteBattle);
    hud->SetCurInfoMode(Mode::buff);
    auto& slot = hud->m_heroSlotList[0];
    auto unit = slot.targetUnit();
    ASSERT_TRUE(unit);
    CombatBuffInfo b;
    b.typeId = 201;
    b.duration = b.leftDuration = 3;
    b.buffCategory = BuffCategory::Buff;
    b.buffType = BuffType::Stat;
    unit->stat->AddBuffInfo(b);
    // A frame with the battle still playing is needed to draw the icon; stopping the battle before
    // this would leave nothing to keep.
    frames(1);
    auto icons = slot.m_buffObjList.all();
    ASSERT_FALSE(icons.empty());
    ASSERT_NE(icons[0]->shownId(), 0);
    // Stops the battle without ending the buff or closing the HUD. The frames that follow still
    // run for the engine, but the slot no longer follows its unit.
    CombatMain::ChangePlayState(false);
    frames(2);
    // Goes to another line and back, which hides and shows the icons. The icon must still carry
    // its id, as no step of this change resets it.
    slot.ChangeInfoMode(Mode::level);
    slot.ChangeInfoMode(Mode::buff);
    EXPECT_NE(icons[0]->shownId(), 0) << "a change of line empties no icon";
}

TEST_F(BattleHudTest, RunningPausesOnlyAPlayingBattleAndNoResumesIt) {
    fight(1);
    auto* hud = openHud(BattleInfoType::Tower);
    // With the battle not playing, pressing run must leave the time scale at 1, so a battle that
    // is already over cannot be frozen by a late press.
    battle.root->m_playState = false;
    hud->onClickRunBtn();
    EXPECT_EQ(engine::Time::timeScale, 1.f);
    battle.root->m_playState = true;
    // The pause is set on the root directly here. It works by bringing the engine's time scale to
    // 0, and cancelling has to bring it back to 1 and leave the battle playing.
    battle.root->SetCombatPause(true);
    EXPECT_EQ(engine::Time::timeScale, 0.f);
    hud->onClickRunCancelBtn();
    EXPECT_EQ(engine::Time::timeScale, 1.f);
    EXPECT_TRUE(CombatMain::isPlaying());
    // Confirming gives the fight up: the battle stops and the state counts one defeat. The cast
    // below relies on the battle fixture running its fights in a TestFightState.
    hud->onClickRunConfirmBtn();
    EXPECT_FALSE(CombatMain::isPlaying());
    EXPECT_EQ(static_cast<battle_test::TestFightState*>(battle.root->currentState())->defeats, 1);
}

// The run button asks in the words of the mode it leaves: the main stage and four contents have their own, every
// other mode, the stage boss among them, the plain question.
// An opponent's captain slot wears the captain's own look; without one, the look of the arena opponent the player
// chose on the arena page, not the start reply's snapshot; without either, the player's own captain.
TEST(SlotBattleInfoLook, AnEnemyCaptainWithoutItsOwnLookWearsTheOpponentsCandidateLook) {
    // The captain id marks where a look came from: 1 is the unit's own, 2 the opponent chosen on
    // the arena page, 3 the snapshot of the start reply.
    auto viewOf = [](int id) {
        auto v = engine::makeRef<CaptainView>();
        v->captain_id = id;
        return v;
    };
    auto own = engine::makeRef<PlayerCaptain>();
    own->captainView = viewOf(1);
    // Two units of the same type, of which just one gets combat data. The lookup can only tell
    // them apart by whether that data supplies a look.
    CombatUnitInfo withOwn, without;
    withOwn.m_unitType = without.m_unitType = CombatUnitType::enemy_captain;
    withOwn.m_captainCombatData =
        std::make_shared<CaptainCombatData>(own, nullptr, std::vector<Ref<PlayerCaptainTrait>>{});
    auto snapshot = engine::makeRef<PlayerCaptain>();
    snapshot->captainView = viewOf(3);
    // ArenaDataSet is static and this case has no fixture to clean up after it, so both entries
    // are saved here and put back at the end.
    auto savedTarget = ArenaDataSet::battleEnemyTargetInfo;
    auto savedSnapshot = ArenaDataSet::battleEnemyInfo.playerCaptain;
    ArenaDataSet::battleEnemyInfo.playerCaptain = snapshot;
    using S = SlotBattleInfo::SlotType;
    struct Row {
        const CombatUnitInfo* info;
        Ref<CaptainView> candidate;
        int look;  // the captain id of the look worn; 0: the player's own (or the stand-in)
    };
    // The rows go down the order of choice: with both looks present the unit's own wins, without
    // it the candidate's is worn, and with neither the result falls back further. The snapshot is
    // set throughout, so wearing id 3 would show up in the last row.
    for (auto& r : {Row{&withOwn, viewOf(2), 1}, Row{&without, viewOf(2), 2}, Row{&without, nullptr, 0}}) {
        ArenaDataSet::battleEnemyTargetInfo.captainView = r.candidate;
        auto look = SlotBattleInfo::CaptainLook(S::EnemyCaptain, *r.info);
        ASSERT_TRUE(look);
        // For the fallback the exact captain is not fixed, as it depends on the player's data. A
        // look must exist, and it must not be the snapshot's.
        if (r.look)
            EXPECT_EQ(look->captain_id, r.look);
        else
            EXPECT_NE(look->captain_id, 3) << "the start reply's snapshot is not the opponent's look here";
    }
    ArenaDataSet::battleEnemyTargetInfo = savedTarget;
    ArenaDataSet::battleEnemyInfo.playerCaptain = savedSnapshot;
}

// A HUD tells the limit of its battle's stage kind; the pet dungeon's HUD takes the wasteland's, and the guild cash
// boss its own row's length, nothing without the row.
TEST(BattleHudTimeLimit, EachHudTakesTheLimitOfItsStageKind) {
    using B = BattleInfoType;
    // Several HUD kinds share a limit: both StoryBoss and EventBoss take the boss stage's, and
    // PromoteBattle takes the soul dungeon's, as the pet dungeon takes the wasteland's. Note that
    // PromoteBattle has no stage kind of its own in this table.
    const std::pair<B, StageType> cases[] = {{B::StoryBoss, StageType::BossStage},
                                             {B::EventBoss, StageType::BossStage},
                                             {B::Arena, StageType::Arena},
                                             {B::PromoteBattle, StageType::Souldungeon},
                                             {B::Souldungeon, StageType::Souldungeon},
                                             {B::WastelandBoss, StageType::Wasteland},
                                             {B::PetDungeon, StageType::Wasteland},
                                             {B::Tower, StageType::Tower},
                                             {B::TowerInfinite, StageType::TowerInfinite},
                                             {B::RaidBoss, StageType::Raid},
                                             {B::FlyIsland, StageType::Island},
                                             {B::GuildBoss, StageType::GuildBoss},
                                             {B::MagiciteMine, StageType::MagiciteMine},
                                             {B::AwakenBattle, StageType::AwakenBattle},
                                             {B::Abyss, StageType::Abyss},
                                             {B::FarmBoss, StageType::FarmBoss},
                                             {B::LevelTower, StageType::LevelTower}};
    // Compares the two lookups with each other rather than with fixed seconds, so a changed limit
    // needs no change here as long as the HUD still maps to the same stage kind.
    for (auto [hud, stage] : cases)
        EXPECT_FLOAT_EQ(UIBattleInfo::ExpireTimeOf(hud), CombatMain::GetStageExpireTime(stage))
            << engine::enumName(hud);
    // The data set is static and may hold a row from elsewhere; clearing it makes sure that the
    // missing-row result of 0 is what is measured.
    GuildCashBossDataSet::clear();
    EXPECT_FLOAT_EQ(UIBattleInfo::ExpireTimeOf(B::GuildCashBoss), 0);
}

TEST(BattleHudRunQuestion, EachModeAsksInItsOwnWords) {
    // A game mode and the locale key of its question. The two stage modes are easy to swap: the
    // key that speaks of a boss stage belongs to Stage, while StageBoss gets the plain one.
    struct Case {
        GameMode mode;
        const char* key;
    } cases[] = {{GameMode::Stage, "COMMON.ESCAPE_MAIN_BOSS_STAGE"},
                 {GameMode::StageBoss, "COMMON.RUN_DESC"},
                 {GameMode::Arena, "COMMON.ESCAPE_ARENA"},
                 {GameMode::Island, "COMMON.ESCAPE_FLYISLAND"},
                 {GameMode::SoulDungeon, "COMMON.ESCAPE_SOULDUNGEON"},
                 {GameMode::Tower, "COMMON.ESCAPE_TOWER"},
                 {GameMode::PetDungeon, "COMMON.RUN_DESC"}};
    // EscapeKey returns a C string, so the characters are compared; a plain equality would compare
    // addresses.
    for (auto& c : cases) EXPECT_STREQ(UIBattleInfo::EscapeKey(c.mode), c.key) << engine::enumName(c.mode);
}

TEST_F(BattleHudTest, TheEnemyHudFollowsThePlayersModeAndTheSoulDungeonsDoesNot) {
    fight(2);
    auto* enemy = engine::Layouts::open<UIBattleInfoEnemy>("Battle/UI-BattleInfo_Enemy", canvas.get());
    ASSERT_NE(enemy, nullptr);
    enemy->onCreate();
    // The enemy HUD is given both groups, the player's first. Its slots are bound from the
    // enemy's, here the lone monster that fight created.
    enemy->onActivate(UIBattleInfoEnemy::MakeParam(BattleInfoType::Arena, "Rook", &battle.root->m_playerGroup,
                                                   &battle.root->m_enemyGroup, 1, 0));
    enemy->AfterActivate();
    EXPECT_EQ(enemy->m_playerNameTxt->text(), "Rook");
    // The monster has no kind of its own: it shows its bar and nothing more.
    EXPECT_TRUE(enemy->m_captainSlot->isBound());
    // The monster is bound to the captain's slot as the first enemy unit, but its unit type gives
    // no slot kind, so the slot type is None.
    EXPECT_EQ(enemy->m_captainSlot->slotType(), BattleSlotType::None);
    enemy->ChangeInfoMode(Mode::grade);
    EXPECT_EQ(enemy->m_captainSlot->infoMode(), Mode::grade);

    auto* soul = engine::Layouts::open<UIBattleInfoEnemy_Souldungeon>("Battle/UI-Soul_BattleInfo_Enemy", canvas.get());
    ASSERT_NE(soul, nullptr);
    soul->onCreate();
    soul->onActivate(UIBattleInfoEnemy_Souldungeon::MakeParam("Crypt", &battle.root->m_playerGroup,
                                                              &battle.root->m_enemyGroup, 0, 0));
    soul->AfterActivate();
    EXPECT_EQ(soul->txtDungeonName->text(), "Crypt");
    // The soul dungeon's enemy screen has a single line to show and stays on level whatever is
    // asked of it, unlike the enemy HUD above, which passed the change on to its slot.
    soul->ChangeInfoMode(Mode::dps);
    EXPECT_EQ(soul->curInfoMode, Mode::level);
    // The health bar starts from an opening fill, so a little time must pass before its value is
    // above zero.
    frames(2);
    EXPECT_GT(soul->m_enemyHpSlider->mainValue(), 0.f);
}

TEST_F(BattleHudTest, ALevelingBossWearsTheColoursOfItsLevelAndTheNextBehind) {
    // A boss level with the places in the colour list of the bar in front and of the one showing
    // behind it.
    struct Row {
        int level, front, back;
    };
    // The rows follow a list of five colours that wraps round: the front is (level + 4) mod 5 and
    // the back is level mod 5. Level 5 gives 4 and 0, the same as level 0, and the back colour
    // becomes the front one at the next level.
    for (Row r : {Row{0, 4, 0}, Row{1, 0, 1}, Row{4, 3, 4}, Row{5, 4, 0}}) {
        auto [front, back] = UIBossMain_Wasteland::ColorIndexes(r.level);
        EXPECT_EQ(front, r.front) << r.level;
        EXPECT_EQ(back, r.back) << r.level;
    }
    fight(1);
    // The boss is made by hand and attached to the enemy group, since fight only puts a plain
    // monster there and this bar needs a leveling unit.
    auto boss = std::make_shared<LevelingBossUnit>();
    boss->SetUnitInfo(&battle.root->m_enemyGroup, battle.record("golem", CombatUnitType::wasteland_boss, 0, 1, 1e6));
    boss->curLevel = 1;
    // The level takes 1000 damage and 250 has been dealt, which leaves 750. That is the number the
    // bar should show, and the slider should stand at 0.75.
    boss->nextLevelDmg = 1000;
    boss->totalDmg = 250;
    boss->ChangeState(CombatUnitState::idle);
    auto* bar = engine::Layouts::open<UIBossMain_Wasteland>("Battle/UI-BossMain_Wasteland", canvas.get());
    ASSERT_NE(bar, nullptr);
    bar->onCreate();
    // The opening count lasts 0.2 seconds. The last argument tells whether the crew's health is
    // shown, and false hides it.
    bar->onActivate(UIBossMain_Wasteland::MakeParam(engine::Ref<LevelingBossUnit>(boss), "Golem", 0.2f, 0, false));
    bar->AfterActivate();
    EXPECT_FALSE(bar->m_playerHpSlider.object().activeSelf()) << "the content hides the crew's health";
    // Its number goes with the bar that holds it, and the row's ship mark with them.
    EXPECT_TRUE(bar->m_playerHpTxt->gameObject().activeSelf());
    EXPECT_FALSE(bar->m_playerHpTxt->gameObject().activeInHierarchy());
    // At 60 frames a second 20 frames are about 0.33 seconds, enough for the 0.2 second count to
    // finish and the bar to go live.
    frames(20);
    ASSERT_TRUE(bar->isActivated);
    EXPECT_TRUE(bar->bossHpBg->activeSelf());
    EXPECT_EQ(bar->m_bossLevelTxt->text(), "Lv.1");
    EXPECT_EQ(bar->m_bossHpTxt->text(), BBNumber(750).toDmgString(0, 2));
    auto& colours = UIBossMain_Wasteland::colorList();
    // Level 1 takes colour 0 in front and colour 1 behind, as in the second row of the table
    // above.
    EXPECT_EQ(bar->m_hpFrontImg->gradient->first.r, colours[0].first.r);
    EXPECT_EQ(bar->m_hpBackImg->gradient->second.g, colours[1].second.g);
    EXPECT_FLOAT_EQ(bar->m_hpSlider->curRatio(), 0.75f);
    // A level-up changes the level and the colours the next frame.
    boss->curLevel = 2;
    frames(1);
    EXPECT_EQ(bar->m_bossLevelTxt->text(), "Lv.2");
    EXPECT_EQ(bar->m_hpFrontImg->gradient->first.r, colours[1].first.r);
    // On death the number is emptied, and the back bar turns transparent instead of showing the
    // colour of a level that will not come.
    boss->ChangeState(CombatUnitState::die);
    frames(1);
    EXPECT_EQ(bar->m_bossHpTxt->text(), "");
    EXPECT_EQ(bar->m_hpBackImg->gradient->first.a, 0.f);
    // Opened again without a boss, the bar does nothing more: it keeps the colours it had.
    bar->onDeactivate();
    // The empty reference must be accepted without touching the images: the front keeps colour 1
    // from level 2, its alpha included.
    bar->onActivate(UIBossMain_Wasteland::MakeParam(engine::Ref<LevelingBossUnit>(), "", 0, 0, true));
    EXPECT_EQ(bar->m_hpFrontImg->gradient->first.r, colours[1].first.r);
    EXPECT_EQ(bar->m_hpFrontImg->gradient->first.a, colours[1].first.a);
}

// The level a leveling boss's bar names: the guild cash boss's record names its own, any other boss shows the level
// it has climbed to, whatever the fight's mode.
TEST_F(BattleHudTest, OnlyTheGuildCashBossNamesTheLevelOfItsRecord) {
    fight(1);
    // The record names grade 7, while each boss below is at level 2, so the label shows which of
    // the two sources was used.
    GuildCashBossDataSet::SetGuildCashBossMonster(engine::Json::parse(R"({"current_grade":7})"));
    struct Row {
        bool cashBoss;
        GameMode mode;
        const char* level;
    };
    // Crosses both boss classes with both modes. The 7 goes along with the class and not with the
    // mode, so a choice made on the game mode would fail the second and third rows.
    for (Row r : {Row{true, GameMode::GuildCashBoss, "Lv.7"}, Row{false, GameMode::GuildCashBoss, "Lv.2"},
                  Row{true, GameMode::GuildBoss, "Lv.7"}, Row{false, GameMode::GuildBoss, "Lv.2"}}) {
        // Held as the base type, so the bar gets the same kind of reference in every row and has
        // to find out for itself which boss it was given.
        std::shared_ptr<LevelingBossUnit> boss;
        if (r.cashBoss)
            boss = std::make_shared<GuildCashBossUnit>();
        else
            boss = std::make_shared<LevelingBossUnit>();
        boss->SetUnitInfo(&battle.root->m_enemyGroup, battle.record("boss", CombatUnitType::wasteland_boss, 0, 1, 1e6));
        boss->curLevel = 2;
        battle.root->m_gameMode = r.mode;
        auto* bar = engine::Layouts::open<UIBossMain_Wasteland>("Battle/UI-BossMain_Wasteland", canvas.get());
        ASSERT_NE(bar, nullptr);
        bar->onCreate();
        bar->onActivate(UIBossMain_Wasteland::MakeParam(engine::Ref<LevelingBossUnit>(boss), "Boss", 0, 0, true));
        // No frame is run before reading, so the level must already be written during activation.
        EXPECT_EQ(bar->m_bossLevelTxt->text(), r.level) << r.cashBoss << " " << engine::enumName(r.mode);
        bar->onDeactivate();
        bar->gameObject().destroy();
    }
    GuildCashBossDataSet::SetGuildCashBossMonster(engine::Json());
}

// In the cash boss's fight the guild bosses' bar is the plain leveling-boss bar: its number is the boss's own health
// and its colours stay the first pair; only the guild boss's fight shows what is left of the level.
TEST_F(BattleHudTest, TheGuildCashBossBarShowsTheBossesOwnHealth) {
    // The guild boss layout uses these component types, and they are registered by hand here
    // because the installers called in SetUp are not relied on for them. Registration has to come
    // before the layout is opened.
    engine::ComponentRegistry::add<UIRankingDirection>();
    engine::ComponentRegistry::add<SlotGuildBossMemberRanking>();
    engine::ComponentRegistry::add<UIBossMain_GuildBoss>();
    fight(1);
    battle.root->m_gameMode = GameMode::GuildCashBoss;
    auto boss = std::make_shared<GuildCashBossUnit>();
    boss->SetUnitInfo(&battle.root->m_enemyGroup, battle.record("cash", CombatUnitType::wasteland_boss, 0, 1, 1e6));
    // Gives the boss a level state whose remaining amount differs from the health set below. The
    // bar could draw either number, and this keeps them apart.
    boss->SetBossBaseStatWithCurrentHp(1000, 400, 1);
    boss->ChangeState(CombatUnitState::idle);
    boss->SetBossHp(BBNumber(321));
    // Guards the case itself: if the rest of the level happened to equal 321, the check on the
    // text could not tell the two sources apart.
    ASSERT_NE(boss->GetCurLeftHp(), BBNumber(321));
    auto* bar = engine::Layouts::open<UIBossMain_GuildBoss>("guild_boss/UI-BossMain_GuildBoss", canvas.get());
    ASSERT_NE(bar, nullptr);
    bar->onCreate();
    bar->onActivate(UIBossMain_Wasteland::MakeParam(engine::Ref<LevelingBossUnit>(boss), "Cash", 0, 0, true));
    bar->AfterActivate();
    // Raises the level after the bar has opened. A bar that followed levels would move its front
    // to another colour, whereas here it has to stay on the first.
    boss->curLevel = 3;
    frames(3);
    ASSERT_TRUE(bar->isActivated);
    EXPECT_EQ(bar->m_bossHpTxt->text(), BBNumber(321).toDmgString(0, 2));
    EXPECT_EQ(bar->m_hpFrontImg->gradient->first.r, UIBossMain_Wasteland::colorList()[0].first.r);
    bar->onDeactivate();
}

TEST_F(BattleHudTest, ThePlainBossBarShowsTheBossesBuffsAndOnTheGroundTheCrewsSummedHealth) {
    fight(1);
    auto& boss = *battle.root->m_enemyGroup.m_unitList.at(0);
    // Two buffs on a bar with at least three icons: they are drawn in the order they were added,
    // and the next icon has to read 0.
    for (int id : {201, 501}) {
        CombatBuffInfo b;
        b.typeId = id;
        b.duration = b.leftDuration = 2;
        b.buffCategory = BuffCategory::Buff;
        b.buffType = BuffType::Stat;
        boss.stat->AddBuffInfo(b);
    }
    auto* bar = engine::Layouts::open<UIBossMain>("Battle/UI-BossMain", canvas.get());
    ASSERT_NE(bar, nullptr);
    bar->onCreate();
    bar->onActivate(UIBossMain::MakeParam(battle.root->m_enemyGroup.m_unitList.at(0), "Slime", 0.2f, 0));
    bar->AfterActivate();
    frames(20);
    ASSERT_TRUE(bar->isActivated);
    // One more frame after the count has ended, since the icons and the crew's summed health are
    // drawn by the live frames and not by the opening count.
    frames(1);
    auto icons = bar->m_buffList.all();
    ASSERT_GE(icons.size(), 3u);
    EXPECT_EQ(icons[0]->shownId(), 201);
    EXPECT_EQ(icons[1]->shownId(), 501);
    EXPECT_EQ(icons[2]->shownId(), 0);
    // The arena fights on the ground: the crew's number is its living units' health.
    BBNumber sum = BBNumber::Zero;
    for (auto& u : battle.root->m_playerGroup.GetAllUnitList()) sum = sum + u->GetCurHp();
    EXPECT_EQ(bar->m_playerHpTxt->text(), sum.toDmgString(0, 2));
    // Position 1 is the hero, the captain being at 0. Its health is read before it dies, because
    // the sum must drop by exactly that amount.
    auto& hero = *battle.root->m_playerGroup.m_unitList.at(1);
    BBNumber heroHp = hero.GetCurHp();
    hero.ChangeState(CombatUnitState::die);
    frames(1);
    EXPECT_EQ(bar->m_playerHpTxt->text(), (sum - heroHp).toDmgString(0, 2));
    // On the ground the screen drives the crew's bar itself and keeps the bar's own following off, and only the
    // following ends an opening fill: one started during the live frames runs to its end, and the bar then shows
    // the units' summed health.
    bar->m_playerHpSlider->InitHpRatio(GroupBarSource(&battle.root->m_playerGroup), 5, 0);
    // Three frames are 0.05 seconds of a 5 second fill, so the bar has barely moved. Were the live
    // frames to set it to the crew's ratio, it would already be far above 0.1.
    frames(3);
    EXPECT_LT(bar->m_playerHpSlider->mainValue(), 0.1f) << "the fill runs on";
    // 302 frames cover the whole 5 seconds plus two frames to settle, after which the bar has to
    // stand at the group's total ratio, fallen hero included.
    frames(5 * 60 + 2);
    EXPECT_FLOAT_EQ(bar->m_playerHpSlider->mainValue(), battle.root->m_playerGroup.GetUnitTotalHpRatio());
}

// A raid boss comes into its fight with the health its earlier fights left: the bar's opening count still runs to
// its full health, and the first live frame drops to the health left.
// The bars read the ship's travel speed of the battle root: on a main stage with the return-to-base speed buff the
// opening fills and the boss bar's count run that much faster.
TEST_F(BattleHudTest, TheBarsTakeTheShipsSpeedOfTheBattleRoot) {
    // No fight is needed, as the speed depends on the root's game mode and two static fields. All
    // three are put back at the end, since the static ones would otherwise speed up later cases.
    auto mode = battle.root->m_gameMode;
    battle.root->m_gameMode = GameMode::Stage;
    CombatMain::returnBaseBuffMode = true;
    CombatMain::corvaneSpdBuffValue = 1;
    // The buff value is added to a base of 1, so a value of 1 doubles the speed.
    EXPECT_FLOAT_EQ(BattleViewClock::corvaneSpeed(), 2.f);
    CombatMain::returnBaseBuffMode = false;
    CombatMain::corvaneSpdBuffValue = 0;
    battle.root->m_gameMode = mode;
}

// The figures' and effects' clock is the battle's: it stops with the battle while the engine's runs on, and its frame
// time stays that of the last playing frame.
TEST_F(BattleHudTest, TheFiguresClockIsTheBattlesOwn) {
    fight(1);
    // Lets the battle play for a moment, so there is a last playing frame whose length can be
    // kept. The assertion below makes sure that it is not zero, as comparing zeros would prove
    // nothing.
    battle.run(0.05);
    EXPECT_DOUBLE_EQ(BattleViewClock::gameTime(), CombatMain::gameTime());
    double stopped = BattleViewClock::gameTime();
    float lastFrame = BattleViewClock::gameDeltaTime();
    ASSERT_GT(lastFrame, 0.f);
    double engineBefore = engine::Time::time;
    CombatMain::ChangePlayState(false);
    // Updating the stopped battle must move neither its time nor its frame length, so the calls
    // are made on purpose after the stop.
    for (int k = 0; k < 3; ++k) battle.root->CombatUpdate(1.0f / 60);
    frames(3);
    // Shows that the engine's clock did move on, which is what makes the standing battle clock
    // meaningful.
    ASSERT_GT(engine::Time::time, engineBefore);
    EXPECT_DOUBLE_EQ(BattleViewClock::gameTime(), stopped) << "the battle's clock stands still";
    EXPECT_FLOAT_EQ(BattleViewClock::gameDeltaTime(), lastFrame);
}

// The opening count of a boss bar takes the crew's maximum health as it stands in each frame, and ends on it; a
// bar closed during the count lets it run to its end, the leveling boss's bar as the plain one.
TEST_F(BattleHudTest, TheOpeningCountTakesTheCrewsMaximumHealthOfEachFrame) {
    fight(1);
    auto& group = battle.root->m_playerGroup;
    // A maximum 5000 above the real one, so text drawn from the value at opening differs from text
    // drawn from the value of a later frame.
    const BBNumber raised = group.GetGroupMaxHp() + BBNumber(5000);
    auto* plain = engine::Layouts::open<UIBossMain>("Battle/UI-BossMain", canvas.get());
    ASSERT_NE(plain, nullptr);
    plain->onCreate();
    plain->onActivate(UIBossMain::MakeParam(battle.root->m_enemyGroup.m_unitList.at(0), "Slime", 0.3f, 0));
    plain->AfterActivate();
    auto boss = std::make_shared<LevelingBossUnit>();
    boss->SetUnitInfo(&battle.root->m_enemyGroup, battle.record("golem", CombatUnitType::wasteland_boss, 0, 1, 1e6));
    boss->nextLevelDmg = 1000;
    boss->ChangeState(CombatUnitState::idle);
    auto* levels = engine::Layouts::open<UIBossMain_Wasteland>("Battle/UI-BossMain_Wasteland", canvas.get());
    ASSERT_NE(levels, nullptr);
    levels->onCreate();
    levels->onActivate(UIBossMain_Wasteland::MakeParam(engine::Ref<LevelingBossUnit>(boss), "Golem", 0.3f, 0, true));
    levels->AfterActivate();
    // Four frames are well inside the 0.3 second count, which takes about 18, so both bars are
    // still counting when the maximum changes and one of them is closed.
    frames(4);
    const BBNumber before = group.m_groupMaxHp;
    group.m_groupMaxHp = raised;
    // Closed in mid-count. The count must still reach its end on this bar, and with the raised
    // maximum, as the checks after the loop show.
    levels->onDeactivate();
    // Waits for the end of the count frame by frame, and gives up after 60 frames so that a count
    // that gets stuck fails the case instead of hanging it.
    for (int i = 0; i < 60 && !plain->isActivated; ++i) frames(1);
    ASSERT_TRUE(plain->isActivated);
    EXPECT_EQ(plain->m_playerHpTxt->text(), raised.toDmgString(0, 2));
    EXPECT_TRUE(levels->isActivated) << "the closed bar's count ran to its end";
    EXPECT_EQ(levels->m_playerHpTxt->text(), raised.toDmgString(0, 2));
    group.m_groupMaxHp = before;

    // The mine's boss takes no buffs: its bar leaves the icons as they are.
    MagiciteMineStageModel stage;
    auto mine = std::make_shared<MagiciteMineBossUnit>(stage);
    levels->onActivate(UIBossMain_Wasteland::MakeParam(engine::Ref<LevelingBossUnit>(mine), "Mine", 0, 0, false));
    auto icons = levels->m_buffList.all();
    ASSERT_FALSE(icons.empty());
    // The icon is set by hand, so any redraw of the buffs would show: this boss carries none, and
    // the id would not survive being filled from its list.
    icons[0]->UpdateView(201);
    levels->UpdateBossBuff();
    EXPECT_EQ(icons[0]->shownId(), 201);
}

TEST_F(BattleHudTest, TheRaidBarCountsUpToTheBossesFullHealthThenShowsWhatIsLeft) {
    // The raid layout's own component types have to be known before the layout is opened, as SetUp
    // does not register them by name.
    engine::ComponentRegistry::add<SlotRaidBossHeart>();
    engine::ComponentRegistry::add<UIBossMain_Raid>();
    fight(1);
    auto boss = battle.root->m_enemyGroup.m_unitList.at(0);
    // A quarter of the health stands in for the damage of earlier fights. The assertion below
    // keeps full and remaining health apart, as the case turns on which of them is shown.
    boss->TestSetCurHpRatio(0.25f);
    BBNumber full = boss->GetStat(StatType::MaxHp), left = boss->GetCurHp();
    ASSERT_LT(left, full);
    auto raid = foundation::Bean::makeBean<RaidBattleInfo>(
        engine::Json::parse(R"({"battle_id":1,"tier":2,"level":3,"max_heart_break":3,"remain_heart_break":1})"));
    auto* bar = engine::Layouts::open<UIBossMain_Raid>("raid/UI-BossMain_Raid", canvas.get());
    ASSERT_NE(bar, nullptr);
    bar->onCreate();
    bar->onActivate(UIBossMain_Raid::MakeParam(boss, 3, "Golem", raid, 0.2f, 0));
    bar->AfterActivate();
    // Stops on the very frame in which the bar goes live. Running a fixed number of frames would
    // overshoot, because the next live frame already replaces the full health with what is left.
    for (int i = 0; i < 120 && !bar->isActivated; ++i) frames(1);
    ASSERT_TRUE(bar->isActivated);
    EXPECT_EQ(bar->m_bossHpTxt->text(), full.toDmgString(0, 2)) << "the count ends on the full health";
    frames(1);
    EXPECT_EQ(bar->m_bossHpTxt->text(), left.toDmgString(0, 2)) << "then the bar follows the health left";
}

TEST_F(BattleHudTest, TheStartBannerSpansTheLengthItIsGivenAndClosesOnce) {
    auto* banner = engine::Layouts::open<PopupBattleStart>("Battle/Popup-BattleStart", canvas.get());
    ASSERT_NE(banner, nullptr);
    banner->onCreate();
    // The length asked for, then the playing speed and the waiting time that should come of it.
    struct Row {
        float duration;
        float speed;
        float wait;
    };
    // The banner's clip lasts 1.2 s; a length of 0.5 s plays it 2.4 times as fast.
    for (Row r : {Row{0.5f, 2.4f, 0.5f}, Row{0, 1, 1.2f}, Row{-3, 1, 1.2f}}) {
        // A length of 0.5 against a clip of 1.2 gives a speed of 1.2 / 0.5 = 2.4. Zero or a
        // negative length asks for nothing special: the clip plays at its own speed and is waited
        // for in full.
        banner->onActivate(PopupBattleStart::MakeParam(r.duration));
        EXPECT_NEAR(banner->player()->speed, r.speed, 1e-5) << r.duration;
        EXPECT_NEAR(banner->_waitDuration, r.wait, 1e-5) << r.duration;
        banner->onDeactivate();
        // The player is reused between openings, so closing has to bring its speed back to 1.
        EXPECT_EQ(banner->player()->speed, 1.f);
    }
    banner->onActivate(PopupBattleStart::MakeParam(0.5f));
    banner->AfterActivate();
    // At double speed half a second of battle time passes in a quarter of a real second.
    engine::Time::timeScale = 2;
    // At double speed a frame is 1/30 of a second of battle time: 14 frames are 0.47, just short
    // of the 0.5 asked for, and two more make 0.53, which is past it.
    frames(14);
    EXPECT_FALSE(banner->_isHiding);
    frames(2);
    EXPECT_TRUE(banner->_isHiding);
    EXPECT_EQ(banner->player()->speed, 1.f);
    // The clip's end may be reported after the wait has already begun the hiding. The second
    // signal must change nothing.
    banner->OnStartAnimationEnd();
    EXPECT_TRUE(banner->_isHiding);
}

TEST_F(BattleHudTest, TheSkillToastShowsOneFootnoteABuffAndTheAwakenedForm) {
    // Two models share skill id 10 and differ by type. The normal one has effect 1 with three buff
    // views; the awakened one adds effect 2 with a fourth, which gives the footnote counts of 3
    // and 4 below.
    SkillDataSet::initModel(engine::Json::parse(R"({"skill_data_set":{
      "combat_skill_effect_model":[{"id":1,"type":"BDC","target":"CurTarget","data":"3001","buff_view":"301 501 502"},
                                   {"id":2,"type":"BDC","target":"CurTarget","data":"3001","buff_view":"201"}],
      "combat_buff_model":[], "combat_target_model":[{"key":"CurTarget","target_group":"Enemy","target_base":"Target",
        "target_count":-1,"condition":"NoCond"}], "combat_group_effect_model":[],
      "combat_skill_model":[{"id":10,"type":"Normal","effect_list":"1","name":"","icon":"","desc":""},
                            {"id":10,"type":"Awaken","effect_list":"1 2","name":"","icon":"","desc":""}]}})"));
    // The awakened text is found under the plain key with _1 added. Awakening 2 has no text of its
    // own here and is expected to show the same one as awakening 1.
    foundation::Locale::localeDataSet("SKILL.COMBAT_DESC_10||plain\nSKILL.COMBAT_DESC_10_1||awakened");
    auto* toast = engine::Layouts::open<PopupToastInfoSkill>("Common/Popup-ToastInfo_Skill", canvas.get());
    ASSERT_NE(toast, nullptr);
    toast->onCreate();
    struct Row {
        int awaken;
        size_t footnotes;
        const char* desc;
    };
    for (Row r : {Row{0, 3, "plain"}, Row{1, 4, "awakened"}, Row{2, 4, "awakened"}}) {
        toast->onActivate(PopupToastInfoSkill::MakeParam(10, r.awaken));
        auto rows = toast->_slotFootnoteList.all();
        // The layout holds five footnote rows, more than either form needs, so the loop can also
        // check that the spare ones are hidden.
        ASSERT_EQ(rows.size(), 5u);
        for (size_t i = 0; i < rows.size(); ++i)
            EXPECT_EQ(rows[i]->gameObject().activeSelf(), i < r.footnotes) << r.awaken << " row " << i;
        bool awakened = r.awaken >= 1;
        EXPECT_EQ(toast->_awakenObj->activeSelf(), awakened);
        EXPECT_EQ(toast->_normalDescText.object().activeSelf(), !awakened);
        // Reads whichever label is visible, as the normal and the awakened form each have their
        // own.
        EXPECT_EQ((awakened ? toast->_awakenDescText : toast->_normalDescText)->text(), r.desc);
    }
}

TEST_F(BattleHudTest, TheBossCardDrawsItsFloorRewardInTheSharedRewardSlot) {
    // Supplies one floor for each kind of card: floor 3 of island 1 pays 1500 and tower row 7 pays
    // 2500000. Both have a boss id of 0, which names no monster.
    FlyIslandDataSet::initModel(engine::Json::parse(R"({"fly_island_model_set":{
        "fly_island_const_model":{"max_ticket":5},
        "fly_island_model":[{"id":1,"enter_day":"1","bonus_type":"Fire","reward_type":"FireMaterial"}],
        "fly_island_floor_model":[{"id":1,"floor":3,"monster_id":0,"reward_value":1500}]}})"));
    TowerDataSet::initModel(engine::Json::parse(R"({"tower_model_set":{
        "tower_model":[{"id":7,"boss_id":0,"reward_type":"Metal","reward_id":0,"reward_value":2500000}]}})"));
    // The reward slot's component types are installed before the card is opened, so that its node
    // can carry the shared slot.
    home::install();
    installRewards();
    auto* card = engine::Layouts::open<PopupMonsterInfo>("Common/Popup-MonsterInfo", canvas.get());
    ASSERT_NE(card, nullptr);
    card->onCreate();
    // The reward is drawn as every screen draws one: the icon in the frame of its kind, and its amount.
    auto* node = card->gameObject().findDeep("_rewardSlot", true);
    ASSERT_NE(node, nullptr);
    auto* slot = node->getComponent<SlotResultReward>();
    ASSERT_NE(slot, nullptr) << "the card's reward is a plain icon, not the shared reward slot";
    // A card parameter with the reward it should draw; where shown is false, the target and amount
    // are just fillers.
    struct Row {
        ParamRef param;
        bool shown;
        foundation::ResultItemTarget target;
        BBNumber amount;
    };
    using T = foundation::ResultItemTarget;
    // The same card is activated three times in a row, and the soul dungeon comes last. Its slot
    // therefore has to be hidden actively, after the two earlier rows have switched it on.
    for (auto& r : {Row{PopupMonsterInfo::makeFlyIslandParam(1, 3), true, T::FireMaterial, BBNumber(1500)},
                    Row{PopupMonsterInfo::makeTowerParam(7), true, T::Metal, BBNumber(2500000)},
                    Row{PopupMonsterInfo::makeSoulDungeonParam(1), false, T::None, BBNumber::Zero}}) {
        card->onActivate(r.param);
        EXPECT_EQ(node->activeSelf(), r.shown) << static_cast<int>(r.target);
        if (r.shown)
            EXPECT_EQ(slot->_amountText->text(), foundation::ResultItemUtil::getAmountStr(r.target, r.amount, false));
    }
    // The tower's boss figure is asked for by the floor's boss id, which says so when it names no monster.
    std::vector<std::string> warned;
    // The level and the text are both read back through foundation::Log, so the comparison works
    // on the bare message. The listener writes into a local list and must be removed before that
    // list goes out of scope.
    int listener = engine::Log::listen([&warned](engine::LogLevel level, std::string_view line) {
        if (foundation::Log::severity(level, line) == engine::LogLevel::Warning)
            warned.emplace_back(foundation::Log::plain(line));
    });
    // Opens the tower card a second time just to catch its warning: row 7 has boss id 0, and the
    // message has to name that id.
    card->onActivate(PopupMonsterInfo::makeTowerParam(7));
    engine::Log::unlisten(listener);
    EXPECT_NE(std::find(warned.begin(), warned.end(), "0 is null. check this out"), warned.end());
}

}  // namespace battle_hud_test
