// The guild boss fight's rules: how damage climbs the boss's levels and when the guild's purifications let it fall,
// the crowd of other members' ships, the member slots under the fight, the live ranking and the cash boss's share
// of health on the result.
#include <gtest/gtest.h>

#include <array>
#include <type_traits>
#include <vector>

#include "GuildBossScreens.h"
#include "app/Features.h"
#include "engine/animation/SkeletonData.h"
#include "engine/core/Log.h"
#include "engine/layout/Layouts.h"
#include "engine/render/Sprite.h"
#include "engine/scene/GameObject.h"
#include "engine/widgets/Kit.h"
#include "features/battle/battle/engine/CombatMain.h"
#include "features/battle/view/BattleViewFeature.h"
#include "features/battle/view/CombatUnitView.h"
#include "features/battle/view/DummyShipObject.h"
#include "features/battle/view/FigureProvider.h"
#include "features/battle/view/UnitAnimator.h"
#include "features/captain/data/CaptainDataSet.h"
#include "features/player/data/PlayerDataSet.h"
#include "features/social/guild_boss/battle/CombatGuildBossStates.h"
#include "features/social/guild_boss/battle/GuildBossUnit.h"
#include "features/social/guild_boss/battle/GuildRaidFieldObject.h"
#include "features/social/guild_boss/data/GuildBossDataSet.h"
#include "features/social/guild_boss/screens/GuildBossBattleScreens.h"
#include "features/social/guild_boss/screens/PageGuildBossMasonry.h"
#include "features/startup/StartupInstall.h"
#include "foundation/core/Log.h"
#include "support/EngineFixture.h"

namespace guild_boss_fight_test {

using namespace features;
using engine::Json;

namespace {

/// One grade whose boss has 100 health a level at levels 1 to 4.
const char* kTables = R"({"guild_boss_model_set":{"const":{"battle_time":60,"torch_power":0.25},
  "model":[{"id":1,"monster_grade_id":5}],
  "monster_grade":[{"id":5,"grade":1,"monster_id":11,"need_purify":10}],
  "monster":[{"id":11,"monster_id":201,"atk":"10","max_hp":"100"}],
  "reward":[],"season_reward":[]}})";

class GuildBossUnitTest : public testing::Test {
protected:
    void SetUp() override {
        GuildBossDataSet::InitModel(Json::parse(kTables));
        GuildBossDataSet::SetGuildBossSeason(Json::parse(R"({"id":1,"guild_boss_id":1})"));
    }
    void TearDown() override { GuildBossDataSet::clear(); }
    /// The guild has `guild` purifications of the grade, the player `mine` of them already reported.
    void counts(int guild, int mine) {
        GuildBossDataSet::SetGuildBossMonster(
            Json::parse(R"({"grade":1,"purify_count":)" + std::to_string(guild) + "}"));
        GuildBossDataSet::SetPlayerGuildBossBattleInfo(
            Json::parse(R"({"player_id":7,"grade":1,"current_purify_count":)" + std::to_string(mine) + "}"));
    }
    static void boss(GuildBossUnit& b) {
        b.bossGrade = 1;
        b.bossBaseHp = BBNumber(100);
        b.nextLevelDmg = GuildBossDataSet::GetGuildBossHp(b.bossBaseHp, 1, 1);
        b.ChangeState(CombatUnitState::idle);
    }
};

TEST_F(GuildBossUnitTest, DamageClimbsALevelOnlyPastTheFullHealthOfTheLevel) {
    counts(0, 0);
    struct Case {
        double damage;
        int level;
        double left;
    };
    for (auto c : {Case{100, 1, 0}, Case{101, 2, 99}, Case{350, 4, 50}}) {
        GuildBossUnit b;
        boss(b);
        b.totalDmg = BBNumber(c.damage);
        b.UpdateLevel();
        EXPECT_EQ(b.curLevel, c.level) << c.damage;
        EXPECT_NEAR(b.GetCurLeftHp().toDouble(), c.left, 1e-9) << c.damage;
        EXPECT_EQ(GuildBossDataSet::battleLevel, c.level - 1) << c.damage;
        EXPECT_TRUE(b.IsAlive()) << c.damage;
    }
}

TEST_F(GuildBossUnitTest, TheBossFallsWhenTheGuildsAndThisFightsPurificationsMeetTheNeed) {
    // The guild holds 7 of the 10, 2 of them the player's own: the boss falls on reaching level 6, not at 5.
    counts(7, 2);
    GuildBossUnit b;
    boss(b);
    b.totalDmg = BBNumber(401);  // level 5
    b.UpdateLevel();
    EXPECT_EQ(b.curLevel, 5);
    EXPECT_TRUE(b.IsAlive());
    b.totalDmg += b.nextLevelDmg;  // into level 6
    b.UpdateLevel();
    EXPECT_EQ(b.curLevel, 6);
    EXPECT_FALSE(b.IsAlive());

    // A guild that met the need before the fight: the first counted blow ends it.
    counts(10, 0);
    GuildBossUnit done;
    boss(done);
    done.totalDmg = BBNumber(1);
    done.UpdateLevel();
    EXPECT_FALSE(done.IsAlive());
}

TEST_F(GuildBossUnitTest, TheBurningTorchAddsItsShareOfTheLevelToBlowsOnTheBossOnly) {
    counts(0, 0);
    auto infos = GuildBossDataSet::MakeGuildBossInfo();
    ASSERT_EQ(infos.size(), 1u);
    GuildBossUnit b;
    b.unit_info = infos[0];
    boss(b);
    auto monsterInfo = std::make_shared<CombatUnitInfo>(*infos[0]);
    monsterInfo->m_unitType = CombatUnitType::monster;
    GuildBossUnit other;
    other.unit_info = monsterInfo;
    boss(other);
    EXPECT_TRUE(GuildBossDataSet::TorchDamageOn(b) == BBNumber::Zero) << "no guild boss held: no torch";

    GuildBossDataSet::SetGuildBoss(Json::parse(R"({"torch_end_at":4000000000})"));
    BBNumber ratio = GuildBossDataSet::GetTorchDamageRatio();
    EXPECT_GT(ratio.toDouble(), 0.0);
    EXPECT_NEAR(GuildBossDataSet::TorchDamageOn(b).toDouble(), (BBNumber(100) * ratio).toDouble(), 1e-9)
        << "the share of the level's health";
    EXPECT_TRUE(GuildBossDataSet::TorchDamageOn(other) == BBNumber::Zero) << "only the guild boss burns";

    GuildBossDataSet::SetGuildBoss(Json::parse(R"({"torch_end_at":1})"));
    EXPECT_TRUE(GuildBossDataSet::TorchDamageOn(b) == BBNumber::Zero) << "the torch went out";
}

TEST_F(GuildBossUnitTest, ABlowOutsideThePlayChangesNothing) {
    counts(0, 0);
    GuildBossUnit b;
    boss(b);
    EXPECT_FALSE(b.TakeDmgAndCheckDie(nullptr, BBNumber(500), true));
    EXPECT_TRUE(b.totalDmg == BBNumber::Zero);
    EXPECT_EQ(b.curLevel, 1);
}

TEST(GuildFightBossUnits, TheSkillClockIsASingleFloatFiveSecondsOn) {
    // Both guild bosses keep their next skill time as a 32-bit float of the battle clock.
    EXPECT_TRUE((std::is_same_v<decltype(GuildFightBossUnit::nextSkillUseTime), float>));
    GuildCashBossUnit b;
    b.SetSkillCooltime();
    EXPECT_FLOAT_EQ(b.nextSkillUseTime, static_cast<float>(CombatMain::gameTime()) + 5.0f);
    EXPECT_FALSE(b.CheckSkillUse()) << "not before five seconds have passed";
}

TEST(GuildBossMemberSlots, MembersKeepTheirSlotsAndNewcomersFillTheLowestFreeOne) {
    std::array<int, 4> slots{};
    UIBattleInfoGuildBoss::PlaceMembers(slots, {2, 3, 4, 5, 6});
    EXPECT_EQ(slots, (std::array<int, 4>{2, 3, 4, 5}));
    // The member of slot 1 leaves: the waiting one takes that slot, the others stay.
    UIBattleInfoGuildBoss::PlaceMembers(slots, {2, 4, 5, 6});
    EXPECT_EQ(slots, (std::array<int, 4>{2, 6, 4, 5}));
    UIBattleInfoGuildBoss::PlaceMembers(slots, {});
    EXPECT_EQ(slots, (std::array<int, 4>{}));
}

class GuildBossBandTest : public testing_support::GuildBossScreensTest {
protected:
    std::string constants() const override { return R"({"join_member_count":4})"; }
};

// A free member slot keeps its toggle where it stands, disabled and empty, so that the taken slots never shift; a
// member who leaves frees the slot's toggle the same way.
TEST_F(GuildBossBandTest, AFreeMemberSlotKeepsItsToggleDisabledInPlace) {
    expectErrors();  // no captain figures here: their loads log that the assets are missing
    auto* root = engine::Layouts::load("guild_boss/UI-BattleInfo_GuildBoss", host.get());
    ASSERT_NE(root, nullptr);
    auto* hud = root->getComponent<UIBattleInfoGuildBoss>();
    ASSERT_NE(hud, nullptr);
    hud->onCreate();
    auto seat = [](int i, int id) {
        return R"("join_member_)" + std::to_string(i) + R"(":{"player_id":)" + std::to_string(id) + R"(,"join_at":)" +
               std::to_string(10 + i) + "}";
    };
    GuildBossDataSet::SetGuildBoss(Json::parse("{" + seat(0, 21) + "," + seat(1, 22) + "}"));
    hud->BuildCaptainSD();
    GuildBossDataSet::SetGuildBoss(Json::parse("{" + seat(1, 22) + "}"));  // the first member leaves
    hud->BuildCaptainSD();
    auto toggles = hud->_toggleList.all();
    auto figures = hud->_captainSDList.all();
    ASSERT_EQ(toggles.size(), 5u);
    ASSERT_EQ(figures.size(), 4u);
    const bool taken[] = {false, true, false, false};
    for (int i = 0; i < 4; ++i) {
        SCOPED_TRACE(i);
        EXPECT_TRUE(toggles[i + 1]->gameObject().activeSelf()) << "the slot's toggle stays in the band";
        EXPECT_EQ(toggles[i + 1]->interactable, taken[i]);
        if (!taken[i]) EXPECT_FALSE(figures[i]->gameObject().activeSelf());
    }
    EXPECT_EQ(hud->_playerIdList, (std::array<int, 4>{0, 22, 0, 0}));
    root->destroy();
}

// Outside the guild boss fight (here the cash boss's, or any other) the bar hides its guild parts and shows its level,
// and the word before the purification count has its graphic switched off while its object stays.
TEST_F(GuildBossBandTest, TheBossBarSwitchesTheBattleWordsGraphicOutsideTheGuildFight) {
    auto* root = engine::Layouts::load("guild_boss/UI-BossMain_GuildBoss", host.get());
    ASSERT_NE(root, nullptr);
    auto* bar = root->getComponent<UIBossMain_GuildBoss>();
    ASSERT_NE(bar, nullptr);
    bar->onCreate();
    bar->onActivate(nullptr);
    EXPECT_FALSE(bar->tRanking->activeSelf());
    EXPECT_FALSE(bar->tQuotaInfo->activeSelf());
    EXPECT_TRUE(bar->tLevel->activeSelf());
    EXPECT_FALSE(bar->Text_Battle->enabled());
    EXPECT_TRUE(bar->Text_Battle->gameObject().activeSelf());
    bar->onDeactivate();
    root->destroy();
}

TEST(GuildBossLiveRanking, ThePlayersOwnCountRunsAheadWithTheLevelsNotYetCounted) {
    auto infos = [](std::vector<std::pair<int, int>> rows) {
        std::string text = "[";
        for (auto& [id, total] : rows)
            text += (text.size() > 1 ? "," : "") + std::string(R"({"player_id":)") + std::to_string(id) +
                    R"(,"total_purify_count":)" + std::to_string(total) + "}";
        return Bean::makeBeanList<PlayerGuildBossBattleInfo>(Json::parse(text + "]"));
    };
    auto rows = UIBossMain_GuildBoss::RankingOf(infos({{1, 10}, {2, 7}, {7, 6}}), 7, 2);
    ASSERT_EQ(rows.size(), 3u);
    EXPECT_EQ(rows[0].first->player_id, 1);
    EXPECT_EQ(rows[1].first->player_id, 7);
    EXPECT_EQ(rows[1].second, 8);
    EXPECT_EQ(rows[2].first->player_id, 2);
    // Passing the leader puts the player first; equal counts keep their order.
    rows = UIBossMain_GuildBoss::RankingOf(infos({{1, 10}, {2, 10}, {7, 6}}), 7, 5);
    EXPECT_EQ(rows[0].first->player_id, 7);
    EXPECT_EQ(rows[1].first->player_id, 1);
    EXPECT_EQ(rows[2].first->player_id, 2);
}

TEST(GuildCashBossResult, TheHealthLeftIsABarAndAPercentRoundedHalfToEven) {
    struct Case {
        double remain, max;
        float bar;
        int percent;
    };
    for (auto c : {Case{1.25e9, 5e9, 0.25f, 25}, Case{1, 8, 0.125f, 12}, Case{3, 8, 0.375f, 38}, Case{9, 8, 1, 100},
                   Case{5, 0, 0, 0},
                   // The bar's own float times 100 is exactly 2.5 and goes to the even 2; the wider product
                   // would sit just above the half.
                   Case{1, 40, 0.025f, 2}}) {
        auto [bar, percent] = PopupBattleResultGuildBoss::HpShare(BBNumber(c.remain), BBNumber(c.max));
        EXPECT_FLOAT_EQ(bar, c.bar) << c.remain << "/" << c.max;
        EXPECT_EQ(percent, c.percent) << c.remain << "/" << c.max;
    }
}

// The result popup prepares its guild coin slot when it is made, as it does its own reward slot: the slot is ready
// before the first fight's rewards fill it.
TEST_F(GuildBossBandTest, TheResultPopupPreparesItsGuildCoinSlotWhenMade) {
    auto* root = engine::Layouts::load("guild_boss/Popup-BattleResult_GuildBoss", host.get());
    ASSERT_NE(root, nullptr);
    auto* popup = root->getComponent<PopupBattleResultGuildBoss>();
    ASSERT_NE(popup, nullptr);
    popup->onCreate();
    EXPECT_TRUE(popup->_guildCoinSlot->isInit);
    EXPECT_EQ(popup->_guildCoinSlot->_thisBtn->onClick.count(), 1u);
}

class GuildRaidCrowdTest : public testing_support::EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        // The captains' looks of an earlier test's tables would be asked for from a package this test has none of.
        features::CaptainDataSet::reset();
        PlayerDataSet::setPlayer(Json::parse(R"({"player":{"id":7}})"));
        host = engine::GameObject::create("field_layer");
        crowd = &GuildRaidFieldObject::Ensure(*host);
        frames(1);
    }
    void TearDown() override {
        host.reset();
        frames(1);
        GuildBossDataSet::clear();
        EngineTest::TearDown();
    }
    /// Who stands at each place, in place order; 0 for nobody.
    std::vector<int> shown() const {
        std::vector<int> out;
        for (auto& p : crowd->dummyShipList) {
            int id = 0;
            for (auto& [player, place] : crowd->usingDummyDict)
                if (place == p.tryGet()) id = player;
            out.push_back(id);
        }
        return out;
    }
    std::shared_ptr<engine::GameObject> host;
    GuildRaidFieldObject* crowd = nullptr;
};

TEST_F(GuildRaidCrowdTest, MembersTakeFreePlacesInOrderAndALeaverHandsItsPlaceOn) {
    crowd->StartDummy();
    ASSERT_EQ(crowd->dummyShipEntry.size(), 4u);
    // The player's own id is never placed; four others fill the four places, the fifth and sixth wait.
    crowd->UpdateEntryPlayer({7, 1, 2, 3, 4, 5, 6});
    crowd->UpdateDummyPlayers();
    EXPECT_EQ(shown(), (std::vector<int>{1, 2, 3, 4}));
    // The same list again changes nothing; member 2 leaving frees its place for the first who waits.
    crowd->UpdateEntryPlayer({7, 1, 2, 3, 4, 5, 6});
    EXPECT_FALSE(crowd->needUpdate);
    crowd->UpdateEntryPlayer({7, 1, 3, 4, 5, 6});
    crowd->UpdateDummyPlayers();
    EXPECT_EQ(crowd->usingDummyDict.count(2), 0u);
    EXPECT_EQ(crowd->usingDummyDict.count(5), 1u);
    EXPECT_EQ(crowd->usingDummyDict.size(), 4u);
    // A second fight starts with every place free exactly once.
    crowd->EndDummy(true);
    crowd->StartDummy();
    EXPECT_EQ(crowd->dummyShipEntry.size(), 4u);
    EXPECT_TRUE(crowd->usingDummyDict.empty());
}

// The crowd starts from every seat of the fight, free ones too: a free seat holds the first place until the first
// report's list, which leaves free seats out, gives that place to the member who waited.
TEST_F(GuildRaidCrowdTest, AFreeSeatHoldsAPlaceFromTheStartUntilTheFirstReport) {
    GuildBossDataSet::InitModel(Json::parse(R"({"guild_boss_model_set":{"const":{"join_member_count":5},
      "model":[],"monster_grade":[],"monster":[],"reward":[],"season_reward":[]}})"));
    auto seat = [](int i, int id) {
        return R"("join_member_)" + std::to_string(i) + R"(":{"player_id":)" + std::to_string(id) + "}";
    };
    GuildBossDataSet::SetGuildBoss(
        Json::parse("{" + seat(1, 1) + "," + seat(2, 2) + "," + seat(3, 3) + "," + seat(4, 4) + "}"));
    crowd->StartDummy();
    EXPECT_EQ(crowd->curPlayerList, (std::vector<int>{0, 1, 2, 3, 4}));
    EXPECT_EQ(crowd->usingDummyDict.count(0), 1u);
    EXPECT_EQ(crowd->usingDummyDict.count(4), 0u);
    crowd->UpdateEntryPlayer(GuildRaidFieldObject::JoinedIds());
    crowd->UpdateDummyPlayers();
    EXPECT_EQ(crowd->usingDummyDict.count(0), 0u);
    EXPECT_EQ(shown(), (std::vector<int>{4, 1, 2, 3}));
    crowd->EndDummy(true);
}

// Another member's ship sails in with its captain on deck. The crew boards while the hull is still hidden (it shows
// only as the ship comes in), so each figure's load must not be a routine of the figure's own.
TEST_F(GuildRaidCrowdTest, AMembersShipSailsInWithItsCaptainOnDeck) {
    installBattleView();
    struct Hooks {
        std::vector<std::string> refused;
        int listener = engine::Log::listen([this](engine::LogLevel written, std::string_view marked) {
            auto level = foundation::Log::severity(written, marked);
            auto line = foundation::Log::plain(marked);
            if (level == engine::LogLevel::Warning && line.find("routine not started") != std::string::npos)
                refused.emplace_back(line);
        });
        decltype(DummyShipObject::shipMaker) maker = DummyShipObject::shipMaker;
        decltype(DummyShipObject::memberSource) members = DummyShipObject::memberSource;
        decltype(FigureProvider::skeletonSource) figures = FigureProvider::skeletonSource;
        ~Hooks() {
            engine::Log::unlisten(listener);
            DummyShipObject::shipMaker = maker;
            DummyShipObject::memberSource = members;
            FigureProvider::skeletonSource = figures;
        }
    } hooks;
    DummyShipObject::shipMaker = &GuildRaidFieldObject::MakeSideShip;
    DummyShipObject::memberSource = [](int id) -> std::optional<DummyMember> {
        DummyMember m;
        m.player_name = "member" + std::to_string(id);
        m.corvane_id = 1;
        m.captainSkeletonKey = "captain";
        return m;
    };
    FigureProvider::skeletonSource = [](const std::string&) {
        static auto data = engine::SkeletonData::parse(
            R"({"name": "captain", "bones": [{"name": "root"}], "slots": [], "skins": {"default": {}},
                "animations": {"idle": {"duration": 1}, "revive": {"duration": 0.2}}})",
            "captain.json");
        return data;
    };
    crowd->StartDummy();
    crowd->UpdateEntryPlayer({7, 1});
    crowd->UpdateDummyPlayers();
    frames(60);
    auto* place = crowd->usingDummyDict.count(1) ? crowd->usingDummyDict[1] : nullptr;
    ASSERT_NE(place, nullptr);
    EXPECT_TRUE(place->isActive) << "the ship has sailed in";
    ASSERT_EQ(place->viewList.size(), 7u);
    auto& captain = *place->viewList[0];
    EXPECT_TRUE(captain.isActive) << "the captain boarded";
    EXPECT_TRUE(captain.skelObject && captain.skelObject->activeInHierarchy()) << "and stands on the shown deck";
    EXPECT_FALSE(place->viewList[1]->isActive) << "no line-up: the captain alone";
    for (auto& w : hooks.refused) ADD_FAILURE() << "warning logged: " << w;
}

// Putting the boss's own skeleton back at the start of a fight builds it afresh, with a new animation state that
// the figure listens to once: one swing lands one blow, and the figure keeps its skin.
TEST_F(GuildRaidCrowdTest, TheBosssSkeletonPutBackIsBuiltAfreshAndSwingsOnce) {
    installBattleView();
    installGuildBossBattle();
    auto data = engine::SkeletonData::parse(
        R"({"name": "boss", "bones": [{"name": "root"}], "slots": [], "skins": {"default": {}, "dark": {}},
            "events": {"atk_eff": {}}, "animations": {"idle": {"duration": 1}, "init": {"duration": 0.5},
            "attack": {"duration": 0.8, "events": [{"time": 0.4, "name": "atk_eff"}]}}})",
        "boss.json");
    auto obj =
        CombatUnitView::Create("boss", data, UnitAnimator::shared(), host.get(), false, CombatUnitType::guildraid_boss);
    auto& view = obj->requireComponent<CombatUnitView>();
    int blows = 0;
    auto unit = std::make_shared<CombatUnitViewTarget>();
    unit->unitType = CombatUnitType::guildraid_boss;
    unit->doNormalAttack = [&blows] { ++blows; };
    unit->atkSpdRatio = [] { return 1.0f; };
    view.SetUnit(unit);
    auto* skel = view.m_meshRenderer.tryGet();
    ASSERT_NE(skel, nullptr);
    skel->initialSkinName = "dark";
    frames(2);
    auto* boss = dynamic_cast<GuildBossController*>(view.controller());
    ASSERT_NE(boss, nullptr);

    auto before = skel->stateRef();
    boss->ResetBoss();
    EXPECT_TRUE(skel->stateRef() != before) << "the skeleton is built again, with a new animation state";
    EXPECT_EQ(skel->initialSkinName, "dark");
    view.PlayAnim("attackOn", false, 1);
    frames(60);
    EXPECT_EQ(blows, 1) << "the figure hears the swing's event once";
}

TEST(GuildCashBossPage, TheHealthLeftAndItsShare) {
    struct Case {
        const char *current, *max;
        double left;
        float bar;
    };
    for (auto c : {Case{"", "8", 8, 1}, Case{"3", "8", 3, 0.375f}, Case{"5", "", 5, 1}, Case{"x", "8", 0, 0},
                   Case{"", "", 0, 0}}) {
        auto [left, bar] = PageGuildBossMasonry::HealthOf(c.current, c.max);
        EXPECT_NEAR(left.toDouble(), c.left, 1e-9) << c.current << "/" << c.max;
        EXPECT_FLOAT_EQ(bar, c.bar) << c.current << "/" << c.max;
    }
    auto rows = Bean::makeBeanList<PlayerGuildCashBossBattleInfo>(Json::parse(
        R"([{"player_id":1,"battle_time":100},{"player_id":2,"battle_time":300},{"player_id":3,"battle_time":200},
            {"player_id":4,"battle_time":300}])"));
    std::vector<int> order;
    for (auto& r : PopupCashBossRanking::Ordered(rows)) order.push_back(r->player_id);
    EXPECT_EQ(order, (std::vector<int>{2, 4, 3, 1})) << "newest first, ties in the reply's order";
}

TEST(GuildCashBossPage, TheBossAreaSpeaksInItsOwnWords) {
    struct Case {
        int grade;
        const char *current, *max;
        const char *title, *level, *felled, *health;
        bool allKilled;
    };
    for (auto c : {Case{1, "", "8", "Lv.1 碎晶巨灵", "1 等级", "0 级", "8(100%)", false},
                   Case{1200, "3", "8", "Lv.1200 碎晶巨灵", "1200 等级", "1199 级", "3(38%)", false},
                   // The share is the bar's float times 100, its half going to the even neighbour: 12.5 reads 12,
                   // and 45 of 1,000 (a float product of exactly 4.5) reads 4.
                   Case{2, "1", "8", "Lv.2 碎晶巨灵", "2 等级", "1 级", "1(12%)", false},
                   Case{2, "45", "1000", "Lv.2 碎晶巨灵", "2 等级", "1 级", "45(4%)", false},
                   Case{-1, "", "", "已击败所有等级碎晶巨灵", "30 等级", "30 级", "0(0%)", true}}) {
        GuildCashBossMonster boss;
        boss.current_grade = c.grade;
        boss.current_boss_hp = c.current;
        boss.max_boss_hp = c.max;
        auto area = PageGuildBossMasonry::BossAreaOf(boss, 30);
        EXPECT_EQ(area.title, c.title) << c.grade;
        EXPECT_EQ(area.level, c.level) << c.grade;
        EXPECT_EQ(area.felled, c.felled) << c.grade;
        EXPECT_EQ(area.health, c.health) << c.grade;
        EXPECT_EQ(area.allKilled, c.allKilled) << c.grade;
    }
}

}  // namespace

}  // namespace guild_boss_fight_test
