// The tower records and rules: damaged table and reply texts, the season clock, tickets and bonus, the star
// conditions, what a floor's group effects do, the floor the sky page shows, and what the world-map page keeps or
// replaces.
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "engine/core/Clock.h"
#include "features/battle/battle/field/CombatGroup.h"
#include "features/battle/data/SkillTables.h"
#include "features/contents/towers/battle/CombatTowerStates.h"
#include "features/contents/towers/data/TowerDataSet.h"
#include "features/contents/towers/logic/TowerLogic.h"
#include "features/contents/towers/screens/PageTower.h"
#include "features/contents/towers/screens/PopupBattleResultTower.h"
#include "foundation/core/TimeControl.h"

namespace tower_rules_test {

using namespace features;
using engine::Json;
using foundation::Attribute;

namespace {

// Counted in seconds, like the close, end and ticket times in the replies. The manual clock is
// built in milliseconds, hence the factor of 1000 in SetUp.
constexpr int64_t kNow = 1767225600;  // the manual clock's start

/// Floors 1, 2 and 5 of the sky tower (floor 2's boss has 1000 health), two effect rows on floor 2, a repeated
/// floor 5 whose later row wins, infinite floor 1 with its three conditions and a damaged effect list, and a league
/// whose reward list has a piece that is not a number.
const char* kTables = R"({"tower_model_set":{
  "tower_const_model":{"max_ticket":5,"ticket_tick":600,"try_count_infinite":3,"infinite_max_floor":45},
  "tower_model":[{"id":1,"boss_id":1,"reward_id":0,"reward_type":"Cash","reward_value":"10"},
                 {"id":2,"boss_id":2,"reward_id":0,"reward_type":"Cash","reward_value":"20"},
                 {"id":5,"boss_id":2,"reward_id":0,"reward_type":"Cash","reward_value":"1"},
                 {"id":5,"boss_id":2,"reward_id":0,"reward_type":"Magicite","reward_value":"50"}],
  "tower_boss_model":[{"id":1,"monster_id":201,"attribute":"Water","atk":"5","max_hp":"100"},
                      {"id":2,"monster_id":202,"attribute":"Fire","atk":"5","max_hp":"1000"}],
  "tower_floor_model":[{"id":1,"floor":2,"idx":1,"group_effect_id":7},{"id":1,"floor":2,"idx":2,"group_effect_id":8}],
  "tower_infinite_model":[{"id":1,"floor":1,"boss_id":9,"reward_id":0,"reward_type":"Cash","reward_value":"5"}],
  "tower_infinite_boss_model":[{"id":9,"monster_id":201,"max_level":5,"atk":"3","base_hp":"100"}],
  "tower_infinite_floor_model":[{"id":1,"floor":1,"grade_id_1":1,"grade_id_2":2,"group_effect_id":"12 x  15"}],
  "tower_infinite_grade_model":[{"id":1,"grade_type":"Clear","value":0},{"id":2,"grade_type":"ClearTimeUnder","value":20},
                                {"id":3,"grade_type":"Sparkle","value":1}],
  "tower_infinite_league_model":[{"id":1,"league":1,"tower_infinite_reward_list":"11 ? 12"}],
  "tower_infinite_reward_model":[],
  "tower_infinite_shop_model":[{"tower_id":1,"shop_id":3,"reward_type":"Cash","reward_amount":"5","cost":10,
                                "max_buy_count":1}]}})";

// The tests run on a clock that moves only when told to, so times such as kNow + 100 stay exact
// however long a test takes.
class TowerRulesTest : public ::testing::Test {
protected:
    // The manual clock goes in before the server time is set, so both start from the same moment,
    // kNow. With the real clock still installed, the two would not agree and the season and ticket
    // checks would depend on the day they run.
    void SetUp() override {
        clock = std::make_shared<engine::ManualClock>(kNow * 1000, 0);
        engine::Clock::install(clock);
        foundation::TimeControl::setServerTime(kNow);
        TowerDataSet::initModel(Json::parse(kTables));
        TowerDataSet::setTowerSeason(Json::parse(R"({"id":1,"state":"running","tower_id":1})"));
        TowerDataSet::setTowerInfiniteSeason(Json::parse(R"({"id":1,"state":"running","tower_id":1})"));
    }
    // The data sets and the clock are shared by the process, so both are taken out again;
    // otherwise later tests would find this season and a clock standing still.
    void TearDown() override {
        TowerDataSet::clear();
        engine::Clock::install(nullptr);
    }
    // Replaces the current season by one with the given state and times, in seconds, and returns
    // the record the data set made of it. The state is passed as text so that a test can also give
    // one the game does not know.
    static Ref<TowerSeason> season(const std::string& state, int64_t close, int64_t end) {
        TowerDataSet::setTowerSeason(Json::parse(R"({"id":2,"state":")" + state + R"(","close_at":)" +
                                                 std::to_string(close) + R"(,"end_at":)" + std::to_string(end) +
                                                 R"(,"tower_id":1})"));
        return TowerDataSet::getTowerSeason();
    }
    std::shared_ptr<engine::ManualClock> clock;
};

TEST_F(TowerRulesTest, DamagedTableTextsAreSkippedOrTakenAsNeutralInsteadOfFailingTheLoad) {
    // The text "12 x  15" holds a word and a double space; neither yields a number or a zero in
    // the list.
    auto floor = TowerDataSet::getTowerInfiniteFloorModel(1, 1);
    ASSERT_NE(floor, nullptr);
    EXPECT_EQ(floor->groupIdList, (std::vector<int>{12, 15})) << "pieces that are not numbers are skipped";
    // The row has only grade_id_1 and grade_id_2, yet the map has an entry for 3 as well, so at(3)
    // does not throw and a missing condition can be told by its id 0.
    EXPECT_EQ(floor->gradeIdMap.at(3), 0) << "a missing condition id is 0";
    EXPECT_EQ(TowerDataSet::GetLeagueModel(1)->rewardList, (std::vector<int>{11, 12}));
    // "Sparkle" is no known condition, and the row is kept with the type Clear instead of being
    // dropped.
    EXPECT_EQ(TowerDataSet::getTowerInfiniteGradeModel(3)->gradeType, TowerInfiniteGradeModel::GradeType::Clear);
    // Floor 5 stands twice in the table, first paying Cash and then Magicite.
    EXPECT_EQ(TowerDataSet::getTowerModel(5)->rewardType, foundation::ResultItemTarget::Magicite)
        << "a repeated floor keeps its later row";
    EXPECT_EQ(TowerDataSet::getTowerConstModel()->infinite_max_floor, 45);
    // An unknown season state reads as undone, which is closed.
    auto s = season("paused", kNow + 100, kNow + 200);
    EXPECT_EQ(s->cur_state, TowerSeasonBase::SeasonState::undone);
    EXPECT_TRUE(s->isSeasonClosed());
    // A floor record without its flags reads them as not met.
    auto rec = Bean::makeBean<PlayerTowerInfiniteFloor>(Json::parse(R"({"floor":4,"grade_clear_2":true})"));
    EXPECT_FALSE(rec->IsClearGrade(1));
    EXPECT_TRUE(rec->IsClearGrade(2));
    EXPECT_EQ(rec->GetClearGradeCount(), 1);
}

TEST_F(TowerRulesTest, TheSeasonClockCombinesTheStateWithTheDevicesTime) {
    // The close time is 10 seconds past and the end is an hour away. Between the two the season is
    // being counted but is not closed yet.
    auto running = season("running", kNow - 10, kNow + 3600);
    EXPECT_TRUE(running->IsCalculating()) << "past its close a running season is being counted";
    EXPECT_FALSE(running->isSeasonClosed());
    EXPECT_TRUE(running->isSeasonRemainDay());
    // The close is still three days ahead, so here the state "calculating" alone makes the season
    // both counted and closed.
    auto counting = season("calculating", kNow + 86400 * 3, kNow + 86400 * 4);
    EXPECT_TRUE(counting->IsCalculating());
    EXPECT_TRUE(counting->isSeasonClosed());
    // The same times as before with the state "running" give the opposite answer, which shows that
    // the state and the clock each have a say.
    auto fresh = season("running", kNow + 86400 * 3, kNow + 86400 * 4);
    EXPECT_FALSE(fresh->IsCalculating());
    EXPECT_FALSE(fresh->isSeasonRemainDay());
    // The advance is one second more than the four days to end_at. The record is not loaded again
    // and its state is still "running", so the answer has to be worked out from the clock at the
    // time of the call.
    clock->advance(86400 * 4 + 1);
    EXPECT_TRUE(fresh->isSeasonClosed());
}

TEST_F(TowerRulesTest, TicketsBonusAndTheCarriedOverBoss) {
    // Loads a player record and hands back what the data set made of it, so each check below
    // starts from a new record and carries nothing over from the one before.
    auto tower = [](const std::string& body) {
        TowerDataSet::setPlayerTower(Json::parse(body));
        return TowerDataSet::getPlayerTower();
    };
    // Two of the five tickets are missing. The next one is due in 100 seconds and the one after it
    // takes a full tick of 600, so the wait until all are back is 100 + 600 = 700.
    EXPECT_EQ(tower(R"({"floor":2,"ticket_count":3,"ticket_update_at":)" + std::to_string(kNow + 100) + "}")
                  ->getMaxTicketTick(),
              700);
    // With all five tickets in hand there is nothing to wait for, whatever the update time says.
    EXPECT_EQ(tower(R"({"floor":2,"ticket_count":5,"ticket_update_at":0})")->getMaxTicketTick(), 0);
    // Four tickets are missing, but the update time is 5 seconds past. The result is 0 then,
    // neither a negative wait nor the ticks of the remaining tickets.
    EXPECT_EQ(tower(R"({"floor":2,"ticket_count":1,"ticket_update_at":)" + std::to_string(kNow - 5) + "}")
                  ->getMaxTicketTick(),
              0);
    auto t = tower(R"({"floor":2,"remain_progress":0.5,"try_count":2})");
    // Two tries give 1.15 * 1.15 = 1.3225, so the bonus compounds with each try instead of adding
    // up to 1.30.
    EXPECT_NEAR(t->getBonus().toDouble(), 1.3225, 1e-5);
    EXPECT_EQ(t->towerModel, TowerDataSet::getTowerModel(2));
    auto boss = t->MakeTowerEnemyInfo();
    ASSERT_EQ(boss.size(), 1u);
    // The record keeps the health as a share, and the boss gets it as an amount: 0.5 of floor 2's
    // 1000 is 500.
    EXPECT_NEAR(boss[0]->m_remainHp.toDouble(), 500, 1e-6);
    EXPECT_EQ(boss[0]->m_unitType, CombatUnitType::boss);
    // Zero in m_remainHp is a marker for full health, not a dead boss, so code that reads this
    // field has to treat it apart from the other values.
    EXPECT_TRUE(tower(R"({"floor":2,"remain_progress":0})")->MakeTowerEnemyInfo()[0]->m_remainHp.IsZero())
        << "no health on record counts as a whole boss";
    TowerDataSet::setPlayerTowerInfinite(Json::parse(R"({"floor":1})"));
    auto levelling = TowerDataSet::getPlayerTowerInfinite()->MakeTowerInfiniteEnemyInfo();
    ASSERT_EQ(levelling.size(), 1u);
    EXPECT_TRUE(levelling[0]->m_remainHp.IsZero()) << "the levelling boss carries no health over";
    // The share is shown as a percentage with one decimal, 0.375 as 37.5%. Only that ending is
    // checked, so the way the large number is shortened can change without touching this test.
    EXPECT_EQ(TowerBossHpText(BBNumber(2000000), 0.375f).find(" (37.5%)") != std::string::npos, true);
}

// The table has floors 1, 2 and 5. Floor 4 falls back to 2, and 99 falls back to the last one, 5.
TEST_F(TowerRulesTest, TheSkyPageShowsTheNearestFloorAtOrBelowAndNothingBelowTheFirst) {
    EXPECT_EQ(PageTower::FloorRowAtOrBelow(4)->id, 2);
    EXPECT_EQ(PageTower::FloorRowAtOrBelow(99)->id, 5);
    EXPECT_EQ(PageTower::FloorRowAtOrBelow(0), nullptr) << "the search ends at floor 1";
    // The list has three outcomes that callers must tell apart: rows for a known floor, an empty
    // list for an unknown floor of a known tower, and null for an unknown tower.
    // GetFloorEffectList returns its list by itself, so an unknown tower gives an empty one there.
    ASSERT_NE(TowerDataSet::GetFloorModelList(1, 2), nullptr);
    EXPECT_EQ(TowerDataSet::GetFloorModelList(1, 2)->size(), 2u);
    ASSERT_NE(TowerDataSet::GetFloorModelList(1, 3), nullptr) << "a known tower's unknown floor has no rows";
    EXPECT_TRUE(TowerDataSet::GetFloorModelList(1, 3)->empty());
    EXPECT_EQ(TowerDataSet::GetFloorModelList(7, 2), nullptr);
    EXPECT_TRUE(TowerDataSet::GetFloorEffectList(7, 2).empty());
}

TEST_F(TowerRulesTest, StarConditions) {
    using G = TowerInfiniteGradeModel::GradeType;
    auto grade = [](G type, int value) {
        TowerInfiniteGradeModel g;
        g.gradeType = type;
        g.value = value;
        return g;
    };
    // The fields are the attribute, the hero's id, the grade, the awakening and whether the hero
    // still stands at the end. The conditions on a single hero take that id as their value.
    TowerFightHero fire{Attribute::Fire, 1, 5, 4, true}, fallenFire{Attribute::Fire, 2, 3, 0, false},
        water{Attribute::Water, 3, 5, 5, true}, wind{Attribute::Wind, 4, 1, 0, true};
    // The fallen hero is listed twice, which makes five entries. Three of them are Fire, but only
    // one Fire hero is still standing.
    std::vector<TowerFightHero> party{fire, fallenFire, water, wind, fallenFire};
    struct Case {
        G type;
        int value;
        float time;
        bool met;
    };
    // Survive asks for 5 and gets all five entries, while FireSurvive counts only heroes still
    // standing, so 1 is met and 2 is not. SameAttribute counts the fallen too, so three Fire
    // heroes meet 3 but not 4. The time limit includes its own value: 20.0 passes and 20.01 does
    // not. Hero 1 has grade 5 but awakening 4, so it meets the grade condition and fails the
    // awakening one that hero 3 meets.
    const Case cases[] = {
        {G::Clear, 0, 99, true},
        {G::Survive, 5, 10, true},  // fallen heroes count
        {G::FireSurvive, 2, 10, false},
        {G::FireSurvive, 1, 10, true},
        {G::ClearTimeUnder, 20, 20.0f, true},
        {G::ClearTimeUnder, 20, 20.01f, false},
        {G::SameAttribute, 3, 10, true},
        {G::SameAttribute, 4, 10, false},
        {G::DoNotUseAttribute, static_cast<int>(Attribute::Earth), 10, true},
        {G::DoNotUseHero, 2, 10, false},  // the hero fell but was there
        {G::UseHero, 4, 10, true},
        {G::UseHeroGrade5, 1, 10, true},
        {G::UseHeroAwake5, 1, 10, false},
        {G::UseHeroAwake5, 3, 10, true},
        {static_cast<G>(8), 0, 10, false},
    };
    for (auto& c : cases)
        EXPECT_EQ(TowerLogic::checkGrade(party, c.time, grade(c.type, c.value)), c.met)
            << "condition " << static_cast<int>(c.type) << " value " << c.value;
    // Even a value of 0, which any count would reach, is not met by an empty party.
    EXPECT_FALSE(TowerLogic::checkGrade({}, 1, grade(G::SameAttribute, 0))) << "never met without heroes";
    // Floor 1 holds Clear, a 20-second limit, and a missing third condition.
    TowerDataSet::setPlayerTowerInfinite(Json::parse(R"({"floor":1})"));
    // The text has one digit for each condition of the player's current floor, in order. At 25
    // seconds Clear is met and the limit of 20 is missed, giving "100"; at 12 seconds both are
    // met, giving "110". The missing third condition is never met, so its digit stays 0.
    EXPECT_EQ(TowerLogic::ClearGradeText(party, 25), "100");
    EXPECT_EQ(TowerLogic::ClearGradeText(party, 12), "110");
}

TEST_F(TowerRulesTest, FloorEffectsActNowOrOnTheirPeriodOnTheirOwnSide) {
    // The interval decides when a row acts: 0 means now, a positive number means on that period,
    // and a negative one means not at all. The side decides on whom it acts.
    auto row = [](int id, BaseGroup side, float interval) {
        auto r = engine::makeRef<CombatGroupEffectModel>();
        r->id = id;
        r->baseGroup = side;
        r->interval = interval;
        return r;
    };
    // The rows mix the sides and intervals. Rows 1 and 5 act now, row 2 repeats for the players
    // and row 6 for the enemy. Rows 3 and 7 drop out by their negative interval, and row 4 by
    // having no side, although its interval of 0 would let it act now.
    std::vector<Ref<CombatGroupEffectModel>> rows{
        row(1, BaseGroup::EnemyGroup, 0),  row(2, BaseGroup::PlayerGroup, 5), row(3, BaseGroup::PlayerGroup, -1),
        row(4, BaseGroup::None, 0),        row(5, BaseGroup::PlayerGroup, 0), row(6, BaseGroup::EnemyGroup, 2),
        row(7, BaseGroup::EnemyGroup, -3),
    };
    auto ids = [](const std::vector<Ref<CombatGroupEffectModel>>& list) {
        std::vector<int> out;
        for (auto& r : list) out.push_back(r->id);
        return out;
    };
    // Both sides' rows that act now keep the list's order: the enemy's first row before the player's.
    auto now = [](const CombatGroupEffectPlan& plan) {
        std::vector<std::pair<int, bool>> out;
        for (auto& n : plan.now) out.emplace_back(n.row->id, n.onPlayers);
        return out;
    };
    using Now = std::vector<std::pair<int, bool>>;
    auto plan = PlanCombatGroupEffects(rows, true);
    EXPECT_EQ(now(plan), (Now{{1, false}, {5, true}}))
        << "a negative interval acts neither now nor later, and a row of no side on neither";
    EXPECT_EQ(ids(plan.playerCycle), (std::vector<int>{2}));
    EXPECT_EQ(ids(plan.enemyCycle), (std::vector<int>{6}));
    // With the flag off, rows 2 and 6 are left out altogether; they are not moved to the rows that
    // act now.
    auto once = PlanCombatGroupEffects(rows, false);
    EXPECT_EQ(now(once), (Now{{1, false}, {5, true}}));
    EXPECT_TRUE(once.playerCycle.empty() && once.enemyCycle.empty()) << "the endless tower keeps no periods";
}

TEST_F(TowerRulesTest, TheWorldMapReplacesTheFloorsButKeepsPurchases) {
    // Flags 1 and 3 are set with 2 between them unset, so a count of 2 shows that the stars are
    // added up and not taken from the highest one reached.
    TowerDataSet::setPlayerTowerInfiniteFloor(Json::parse(R"([{"floor":1,"grade_clear_1":true,"grade_clear_2":false,
                                                              "grade_clear_3":true}])"));
    TowerDataSet::SetPlayerTowerInfiniteShop(Json::parse(R"([{"tower_id":1,"shop_id":3,"buy_count":1},
                                                             {"tower_id":1,"shop_id":4,"buy_count":2}])"));
    EXPECT_EQ(TowerDataSet::getPlayerTowerInfiniteFloor(1)->GetClearGradeCount(), 2);
    // An empty Json stands for a reply that has no floor list, and it clears the records just as a
    // new list would replace them.
    TowerDataSet::setPlayerTowerInfiniteFloor(Json());
    EXPECT_EQ(TowerDataSet::getPlayerTowerInfiniteFloor(1), nullptr) << "a page without floors leaves none";
    // The second list names only good 3. Purchases are merged by good, so good 4 keeps its count
    // of 2, whereas a floor missing from a new floor list would be gone.
    TowerDataSet::SetPlayerTowerInfiniteShop(Json::parse(R"([{"tower_id":1,"shop_id":3,"buy_count":1}])"));
    EXPECT_EQ(TowerDataSet::getPlayerTowerInfiniteShop(1, 4)->buy_count, 2) << "a shorter list keeps the others";
}

}  // namespace

}  // namespace tower_rules_test
