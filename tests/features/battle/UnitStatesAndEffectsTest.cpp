// Where a unit's effects go, the state effects of its buffs, the islands duels' rule against the same crowd
// control twice in a row, and the glow of the party's open slots.
#include <string>
#include <vector>

#include "BattleFixture.h"
#include "engine/json/Json.h"
#include "features/battle/battle/effects/CombatSkillAction.h"
#include "features/battle/battle/field/CombatGroup.h"
#include "features/contents/islands/data/IslandsDataSet.h"

namespace battle_test {
namespace unit_states_and_effects_test {
namespace {

class UnitStatesAndEffectsTest : public BattleFixture {
protected:
    /// The effects a unit asks for, with where.
    void watch(CombatUnit& u) {
        fx.clear();
        u.onEffect.add([this](CombatUnit&, const std::string& key, engine::Vec3 at, const CombatUnit::FxLook& look) {
            fx.emplace_back(key, at);
            looks.push_back(look);
        });
    }
    std::vector<std::pair<std::string, engine::Vec3>> fx;
    std::vector<CombatUnit::FxLook> looks;
};

TEST_F(UnitStatesAndEffectsTest, ASkillEffectPlaysAtItsPointSizedForTheTargetAndFacingTheCaster) {
    auto caster = record("a", CombatUnitType::enemy_hero, 1, 100, 1000);
    caster->m_unitAttribute = foundation::Attribute::Fire;
    auto hero = record("h", CombatUnitType::enemy_hero, 2, 1, 1000);
    hero->m_scale = 0.5f;
    startBattle({caster}, {record("m", CombatUnitType::monster, 1, 1, 1000), hero});
    player(0).unit_dir = CombatUnitDir::left;
    auto row = foundation::Bean::makeBean<CombatSkillEffectModel>(engine::Json::parse(
        R"({"id":9,"type":"RemoveShield","target":"CurTarget","fx_res":"fx_hit","start_pos":"ground"})"));
    CombatSkillAction action(player(0), nullptr);
    struct Case {
        int enemy;
        float scale;
    };
    for (auto c : {Case{0, 2.0f}, Case{1, 1.3f * 0.5f}}) {
        auto& target = enemy(c.enemy);
        watch(target);
        looks.clear();
        action.ProcEffectToTarget(&target, *row);
        ASSERT_EQ(fx.size(), 1u) << c.enemy;
        EXPECT_EQ(fx[0].first, "fx_hit");
        EXPECT_EQ(fx[0].second, target.GetFxPos(EffectPos::ground)) << "at the row's point of the target";
        EXPECT_FLOAT_EQ(looks[0].scale, c.scale) << "monsters a fixed size, others their figure's";
        EXPECT_EQ(looks[0].dir, CombatUnitDir::left) << "facing as the caster does";
        EXPECT_EQ(looks[0].attribute, foundation::Attribute::Fire) << "in the caster's element";
    }
}

TEST_F(UnitStatesAndEffectsTest, EffectPointsFollowTheFigureAndTheCellsGround) {
    startBattle({record("a", CombatUnitType::enemy_hero, 1, 100, 1000)},
                {record("t", CombatUnitType::enemy_hero, 1, 1, 1000)});
    auto& u = player(0);
    ASSERT_TRUE(u.unitView);
    ASSERT_NE(u.unit_cell, nullptr);
    u.unitView->position = {2, -1};
    EXPECT_EQ(u.GetFxPos(EffectPos::None), (engine::Vec3{2, -1, -1})) << "the figure's place, deeper the lower";
    EXPECT_EQ(u.GetFxPos(EffectPos::ground), u.unit_cell->GetGroundPos());
    for (int i = 0; i < 20; ++i) {
        auto p = u.GetFxPos(EffectPos::ground_rand), g = u.unit_cell->GetGroundPos();
        EXPECT_LE(std::abs(p.x - g.x), 0.25f);
        EXPECT_LE(std::abs(p.y - g.y), 0.25f);
    }
    auto* cell = u.unit_cell;
    cell->ResetCell();
    EXPECT_EQ(u.GetGroundPos(false), (engine::Vec3{2, -1, -1})) << "without a cell, the figure's place";
    u.unitView.reset();
    EXPECT_EQ(u.GetFxPos(EffectPos::center), (engine::Vec3{})) << "without a figure, the zero point";
}

TEST_F(UnitStatesAndEffectsTest, BuffsThatShowAStatePlayItsEffectOnce) {
    startBattle({record("a", CombatUnitType::enemy_hero, 1, 100, 1000)},
                {record("t", CombatUnitType::enemy_hero, 1, 1, 1000)});
    auto& u = player(0);
    watch(u);
    struct Case {
        BuffType type;
        const char* expected;  // null: no state effect
    };
    const Case cases[] = {{BuffType::Invincible, "fx_prefab/state/fx_buff_invincible.prefab"},
                          {BuffType::Shield_TargetBase, "fx_prefab/state/fx_buff_shield.prefab"},
                          {BuffType::Silence, "fx_prefab/state/fx_debuff_silence.prefab"},
                          {BuffType::Wound, "fx_prefab/state/fx_debuff_wound.prefab"},
                          {BuffType::Stun, nullptr},
                          {BuffType::Burn, nullptr}};
    for (auto& c : cases) {
        fx.clear();
        u.PrintBdcFx(c.type);
        if (!c.expected) {
            EXPECT_TRUE(fx.empty()) << engine::enumName(c.type);
            continue;
        }
        ASSERT_EQ(fx.size(), 1u) << engine::enumName(c.type);
        EXPECT_EQ(fx[0].first, c.expected);
    }
    // A buff from a table row plays the common effect at the figure's place, then its state's.
    fx.clear();
    auto attack = SkillDataSet::GetCombatBuffModel(4001);
    u.ProcBuff(&u, *attack);
    ASSERT_FALSE(fx.empty());
    EXPECT_EQ(fx[0].first, "fx_prefab/fx_common_buff.prefab");
    EXPECT_EQ(fx[0].second, u.GetFxPos(EffectPos::None));

    // A row of no category is never added, yet it shows its state's effect and its text like any other row.
    CombatBuffModel none;
    none.SetCustomBuffData(9901, 777, "none", BuffCategory::None, BuffType::Invincible, CheckTurnType::OnDamage,
                           foundation::StatType::None, 0, 2, 0, false);
    fx.clear();
    u.reservedList.clear();
    int before = u.GetBuffDebuffCount();
    u.ProcBuff(&u, none);
    EXPECT_EQ(u.GetBuffDebuffCount(), before);
    ASSERT_EQ(fx.size(), 1u);
    EXPECT_EQ(fx[0].first, "fx_prefab/state/fx_buff_invincible.prefab");
    ASSERT_EQ(u.reservedList.size(), 1u);
    EXPECT_EQ(u.reservedList[0].text, "SKILL.BDC_777");
}

// An attack turn's own effects stand at the figure's place: the skill's start, and the daze of a dazed unit.
TEST_F(UnitStatesAndEffectsTest, AnAttackTurnsSkillStartAndDazePlayAtTheFiguresPlace) {
    startBattle({record("a", CombatUnitType::enemy_hero, 1, 100, 1000)},
                {record("t", CombatUnitType::enemy_hero, 1, 1, 1000)});
    auto& u = player(0);
    ASSERT_TRUE(u.unitView);
    // A figure whose middle stands above its place, as a drawn one's does.
    struct TallFigure : UnitFigure {
        using UnitFigure::UnitFigure;
        engine::Vec3 CenterPos() const override { return {position.x, position.y + 1, position.y}; }
    };
    auto tall = std::make_shared<TallFigure>(u.unitView->state);
    u.unitView->Unbind();
    u.unitView = tall;
    tall->Bind(&u);
    tall->position = {2, -1};
    ASSERT_NE(u.GetFxPos(EffectPos::center), u.GetFxPos(EffectPos::None));
    auto firstAt = [&](const std::string& key) -> const engine::Vec3* {
        for (auto& [k, at] : fx)
            if (k == key) return &at;
        return nullptr;
    };
    watch(u);
    u.StartAttack(true, true);
    auto* skill = firstAt("fx_prefab/fx_skill_active.prefab");
    ASSERT_TRUE(skill) << "a skill turn shows its start";
    EXPECT_EQ(*skill, u.GetFxPos(EffectPos::None));
    CombatBuffModel daze;
    daze.SetCustomBuffData(99001, 99001, "daze", BuffCategory::CC, BuffType::Daze, CheckTurnType::None,
                           foundation::StatType::None, 0, 3, 0, true);
    u.stat->AddBuffInfo(CombatBuffInfo(&u, daze));
    u.stat->curAtkCooltime = 0;
    fx.clear();
    u.StartAttack(false, false);
    auto* dazed = firstAt("fx_prefab/state/fx_state_daze.prefab");
    ASSERT_TRUE(dazed) << "a dazed turn shows the daze";
    EXPECT_EQ(*dazed, u.GetFxPos(EffectPos::None));
}

// A removal says its word whether or not it found anything to remove, once a frame however often it runs.
TEST_F(UnitStatesAndEffectsTest, ARemovalSaysItsWordWhateverItRemoved) {
    startBattle({record("a", CombatUnitType::enemy_hero, 1, 100, 1000)},
                {record("t", CombatUnitType::enemy_hero, 1, 1, 1000)});
    auto& u = player(0);
    struct Case {
        BuffCategory category;
        const char* word;
        StatusType type;
    };
    for (auto c : {Case{BuffCategory::Buff, "Dispel Buff!", StatusType::Debuff},
                   Case{BuffCategory::Debuff, "Cleanse Debuff!", StatusType::Buff},
                   Case{BuffCategory::CC, "Cleanse CC!", StatusType::Buff}}) {
        SCOPED_TRACE(c.word);
        u.reservedList.clear();
        ASSERT_EQ(u.stat->GetAvailableBDCInfoList(c.category).size(), 0u);
        u.DoRemoveBuff(c.category, 1);
        u.DoRemoveBuff(c.category, -1);
        ASSERT_EQ(u.reservedList.size(), 1u) << "nothing to remove still says it";
        EXPECT_EQ(u.reservedList[0].text, c.word);
        EXPECT_EQ(u.reservedList[0].type, c.type);
        EXPECT_FALSE(u.reservedList[0].ignoreOrder);
    }
}

TEST_F(UnitStatesAndEffectsTest, AnIslandsDuelTurnsAwayTheSameControlWithinItsWindow) {
    auto stun = SkillDataSet::GetCombatBuffModel(3001);
    ASSERT_TRUE(stun);
    struct Case {
        GameMode mode;
        float window;
        bool secondBounces;
    };
    const Case cases[] = {{GameMode::Islands, 5, true}, {GameMode::Islands, 0, false}, {GameMode::Arena, 5, false}};
    for (auto& c : cases) {
        SCOPED_TRACE(engine::enumName(c.mode) + std::string(" window ") + std::to_string(c.window));
        startBattle({record("a", CombatUnitType::enemy_hero, 1, 100, 1000)},
                    {record("t", CombatUnitType::enemy_hero, 1, 1, 1000)}, c.mode);
        IslandsDataSet::InitModel(
            engine::Json::parse(R"({"const":[{"field":"immune_to_the_same_type_of_control","value":")" +
                                std::to_string(int(c.window)) + R"("}]})"));
        auto& u = player(0);
        std::vector<std::string> texts;
        u.onStatusText.add([&](CombatUnit&, const std::string& t, StatusType, bool) { texts.push_back(t); });
        rnd->fixed = 0.99f;  // no resistance
        u.ProcBuff(&enemy(0), *stun);
        ASSERT_TRUE(u.IsCcState(BuffType::Stun));
        u.DoRemoveBuff(BuffCategory::CC, -1);
        ASSERT_FALSE(u.IsCcState(BuffType::Stun));
        EXPECT_EQ(u.ShouldBlockIslandsSameTypeControl(BuffCategory::CC, BuffType::Stun), c.secondBounces);
        u.ProcBuff(&enemy(0), *stun);
        EXPECT_EQ(u.IsCcState(BuffType::Stun), !c.secondBounces);
        if (c.secondBounces) {
            // Once the window has passed, the same control takes hold again.
            u.DoRemoveBuff(BuffCategory::CC, -1);
            run(5.5);
            EXPECT_FALSE(u.ShouldBlockIslandsSameTypeControl(BuffCategory::CC, BuffType::Stun));
        }
        // A unit set up again forgets what it took.
        u.ResetSpecialEffect();
        EXPECT_FALSE(u.ShouldBlockIslandsSameTypeControl(BuffCategory::CC, BuffType::Stun));
        IslandsDataSet::InitModel(engine::Json::parse("{}"));
        TearDown();
        SetUp();
    }
}

TEST_F(UnitStatesAndEffectsTest, OpenSlotsGlowOnTheMainStageOnly) {
    startBattle({record("a", CombatUnitType::player_captain, 0, 100, 1000)},
                {record("t", CombatUnitType::enemy_hero, 1, 1, 1000)});
    auto& group = root->m_playerGroup;
    group.PlayEmptyCellAlarm(1, 4);
    auto& cellsNow = group.groupCellList;
    ASSERT_GE(cellsNow.size(), 5u);
    EXPECT_TRUE(cellsNow[0]->emptyAlarm) << "the captain's cell glows while a slot is open";
    EXPECT_TRUE(cellsNow[1]->emptyAlarm);
    EXPECT_TRUE(cellsNow[3]->emptyAlarm);
    EXPECT_FALSE(cellsNow[4]->emptyAlarm) << "a slot still locked does not";
    group.StopEmptyCellAlarm();
    for (auto* c : cellsNow) EXPECT_FALSE(c->emptyAlarm);
    EXPECT_EQ(group.GetGroupCenterPos(), cellsNow[0]->worldPos);
    // An arena fight under way is neither the main stage nor a content waiting to start: no glow.
    EXPECT_FALSE(CombatGroup::UsePartyAlarm());
    group.PlayEmptyCellAlarm(1, 4);
    group.UpdatePartyAlarm();
    for (auto* c : cellsNow) EXPECT_FALSE(c->emptyAlarm);
}

// Heroes of every side, captains and crystals are ready as soon as they have a figure; the bosses whose fight sets
// them ready (the wasteland's golem, the guild bosses) and a unit of no kind are not.
TEST_F(UnitStatesAndEffectsTest, WhoIsReadyAsSoonAsItsFigureIsBound) {
    using T = CombatUnitType;
    struct Case {
        T type;
        bool ready;
    };
    for (auto c : {Case{T::hero, true}, Case{T::enemy_souldungeon, true}, Case{T::enemy_hero, true},
                   Case{T::enemy_promote, true}, Case{T::player_captain, true}, Case{T::enemy_captain, true},
                   Case{T::magicite_crystal, true}, Case{T::wasteland_boss, false}, Case{T::guildraid_boss, false},
                   Case{T::guildraid_cash_boss, false}, Case{T::none, false}}) {
        auto rec = record("u", c.type, 0, 1, 1000);
        auto unit = CombatUnit::MakeCombatUnit(*rec);
        unit->SetUnitInfo(&root->m_enemyGroup, rec);
        unit->InitView();
        ASSERT_NE(unit->unitView, nullptr) << static_cast<int>(c.type);
        EXPECT_EQ(unit->unit_state == CombatUnitState::idle, c.ready) << static_cast<int>(c.type);
        unit->uninit();
    }
}

// A stat block whose unit stands on no side has no buff tier at all, its own buffs included; once the unit is on a
// side its buffs count again.
TEST_F(UnitStatesAndEffectsTest, AUnitOfNoSideHasNoBuffTierAndItsBuffsCountOnceItHasOne) {
    startBattle({record("a", CombatUnitType::enemy_hero, 1, 100, 1000)},
                {record("t", CombatUnitType::enemy_hero, 1, 1, 1000)});
    auto& u = player(0);
    u.ProcBuff(&u, *SkillDataSet::GetCombatBuffModel(4001));  // +50 % attack
    ASSERT_NEAR(u.GetStat(StatType::Atk).toDouble(), 150, 1e-6);
    auto* side = u.unit_group;
    u.unit_group = nullptr;
    EXPECT_NEAR(u.stat->GetTotalBuffStat_Tier1(StatType::Atk).toDouble(), 0, 1e-9);
    EXPECT_NEAR(u.GetStat(StatType::Atk).toDouble(), 100, 1e-6);
    u.unit_group = side;
    EXPECT_NEAR(u.GetStat(StatType::Atk).toDouble(), 150, 1e-6);
}

}  // namespace
}  // namespace unit_states_and_effects_test
}  // namespace battle_test
