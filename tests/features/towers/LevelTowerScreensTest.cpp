// The level tower's screens as their rules read the tables: the floor's boss and the fight's reported time, the
// result's chest line, the page's stage picture and progress and its floor reward, the lobby's picture, the chest's
// reset time, the laboratory's values, costs and counters, the idle time line, and the shop's prices and counts.
#include <gtest/gtest.h>

#include <limits>
#include <memory>
#include <string>

#include "engine/core/Clock.h"
#include "features/battle/battle/records/MonsterRecords.h"
#include "features/contents/towers/battle/CombatLevelTowerStates.h"
#include "features/contents/towers/data/LevelTowerDataSet.h"
#include "features/contents/towers/screens/LevelTowerPopups.h"
#include "features/contents/towers/screens/PageLevelTower.h"
#include "features/contents/towers/screens/PopupBattleResultLevelTower.h"
#include "features/player/data/PlayerDataSet.h"
#include "features/stage/data/StageTables.h"
#include "foundation/core/TimeControl.h"

namespace level_tower_screens_test {

using namespace features;
using engine::Json;
using D = LevelTowerDataSet;
using T = foundation::ResultItemTarget;

namespace {

// In seconds; SetUp multiplies it by 1000 for the manual clock, which is set in milliseconds. The
// chest reset time used further down, 1767250800, is 25200 seconds later, so it lies seven hours
// ahead of this clock.
constexpr int64_t kNow = 1767225600;  // the manual clock's start

/// Stages from floors 1, 51 and 101; floors 1..9 grant two chests and 10..19 three; floor 5's first reward has no
/// amount; floor 7 asks for adventurer level 120.
const char* kTables = R"({"level_tower_model_set":{
  "const_view":{"unlock_time":0},
  "floor":[{"id":5,"monster_id":201},{"id":7,"monster_id":202,"base_def":"0","objective":"PlayerLevelTotal","objective_value":120}],
  "floor_reward":[{"floor":5,"reward_type_1":"Cash","reward_amount_1":0,"reward_type_2":"LevelEssence",
                   "reward_id_2":0,"reward_amount_2":40}],
  "stage":[{"min_floor":51,"name":"B"},{"min_floor":1,"name":"A"},{"min_floor":101,"name":"C"}],
  "daily_magicite_chest_count":[{"min_floor":1,"max_floor":9,"daily_magicite_chest_count":2},
                                {"min_floor":10,"max_floor":19,"daily_magicite_chest_count":3}]}})";

// Each test starts from kTables and a clock set at kNow. Both live in static state behind
// LevelTowerDataSet and Clock, so TearDown has to undo them for the tests that follow. A test that
// needs other rows calls initModel again, and those rows then stand in place of the ones loaded
// here.
class LevelTowerScreensTest : public ::testing::Test {
protected:
    void SetUp() override {
        clock = std::make_shared<engine::ManualClock>(kNow * 1000, 0);
        engine::Clock::install(clock);
        // No monster resource rows, whatever an earlier test of the run loaded.
        StageDataSet::reset();
        D::initModel(Json::parse(kTables));
    }
    void TearDown() override {
        D::clear();
        // Takes the manual clock out of the static slot, so that code run after this test no
        // longer reads the fixed time.
        engine::Clock::install(nullptr);
    }
    std::shared_ptr<engine::ManualClock> clock;
};

TEST_F(LevelTowerScreensTest, TheFightReportsItsTimeRoundedHalvesToEven) {
    // The two ties separate the rounding modes: 2.5 goes down to 2 and 3.5 goes up to 4, while
    // rounding halves up would give 3 for the first. The other rows are plain nearest-integer
    // cases, such as 12345.6 to 12346.
    struct Case {
        float ms;
        int reported;
    } cases[] = {{12345.6f, 12346}, {2.5f, 2}, {3.5f, 4}, {0.4f, 0}, {60000.0f, 60000}};
    for (auto& c : cases) EXPECT_EQ(CombatLevelTowerState::RoundClearMs(c.ms), c.reported) << c.ms;
}

TEST_F(LevelTowerScreensTest, TheFloorsBossComesFromTheTableRowWithTheRecordFillingItsGaps) {
    // Floor 5 of the table has no stats; the page's record of it brings them, and an element of none reads Normal.
    LevelTowerFloor sent;
    // The record names monster 999 while the table's floor 5 names 201, so the model id checked
    // below tells which source won. The stats appear only in the record, which makes them the gaps
    // to be filled.
    sent.setdata(Json::parse(R"({"id":5,"monster_id":999,"base_atk":"120","base_life":"5000","base_atkspd":0})"));
    auto boss = MonsterRecords::LevelTowerFloorBoss(sent);
    ASSERT_NE(boss, nullptr);
    EXPECT_EQ(boss->m_level, 5);
    EXPECT_EQ(boss->m_unitModelId, 201) << "the table's monster";
    EXPECT_EQ(boss->m_unitName, "") << "no resource row: no name, not the placeholder";
    EXPECT_EQ(boss->m_unitAttribute, foundation::Attribute::Normal);
    EXPECT_EQ(boss->m_baseStat[foundation::StatType::Atk], BBNumber(120.0));
    EXPECT_EQ(boss->m_baseStat[foundation::StatType::MaxHp], BBNumber(5000.0));
    // The record does send a speed, but it is 0, and that is not kept as a speed: the default of
    // 200 takes its place.
    EXPECT_EQ(boss->m_baseStat[foundation::StatType::AtkSpd], BBNumber(200.0)) << "no speed: 200";
    EXPECT_FLOAT_EQ(boss->m_atkCooltime, 1.0f);
    EXPECT_EQ(CombatLevelTowerState::BossTitle(sent), "5层") << "a boss without a name shows the floor alone";
}

// A stat the table's row gives stands even at "0"; only a stat text it leaves out comes from the page's record.
TEST_F(LevelTowerScreensTest, TheTablesZeroStatStandsWhereAnEmptyOneTakesTheRecords) {
    LevelTowerFloor sent;
    // Each stat here takes a different path. Def is "0" in the table and 50 in the record, so the
    // table's 0 must stand; Atk is only in the record, so 80 is used; Penetration is in neither
    // and ends as zero. Testing the table's value for zero instead of for an empty text would turn
    // Def into 50.
    sent.setdata(Json::parse(R"({"id":7,"monster_id":999,"base_atk":"80","base_def":"50"})"));
    auto boss = MonsterRecords::LevelTowerFloorBoss(sent);
    ASSERT_NE(boss, nullptr);
    EXPECT_EQ(boss->m_baseStat[foundation::StatType::Def], BBNumber::Zero) << "the table says 0";
    EXPECT_EQ(boss->m_baseStat[foundation::StatType::Atk], BBNumber(80.0)) << "the table says nothing";
    EXPECT_EQ(boss->m_baseStat[foundation::StatType::Penetration], BBNumber::Zero) << "neither says anything";
}

// The page's boss health is the shown floor's own health text, the table's where the floor gives none; a "0" given
// is a health, and a floor that neither gives shows no health.
TEST_F(LevelTowerScreensTest, ThePagesBossHealthIsTheShownFloorsOwnWhereItGivesOne) {
    // Replaces the fixture's floors: 8 has a health of 5000 to fall back on, and 9 has none.
    D::initModel(Json::parse(R"({"level_tower_model_set":{"floor":[{"id":8,"base_life":"5000"},{"id":9}]}})"));
    struct Case {
        const char* sent;
        std::string shown;
    } cases[] = {{R"({"id":8,"base_life":"0"})", BBNumber::Zero.toSimpleString(0, 2) + " (100%)"},
                 {R"({"id":8,"base_life":"700"})", BBNumber(700.0).toSimpleString(0, 2) + " (100%)"},
                 {R"({"id":8})", BBNumber(5000.0).toSimpleString(0, 2) + " (100%)"},
                 {R"({"id":9})", ""}};
    for (auto& c : cases) {
        LevelTowerFloor sent;
        sent.setdata(Json::parse(c.sent));
        EXPECT_EQ(PageLevelTower::BossHpText(sent), c.shown) << c.sent;
    }
}

TEST_F(LevelTowerScreensTest, TheResultShowsTheChestLineOnlyWhenTheCountChanges) {
    // The pair holds the chest count of the floor before and that of the floor itself. For floor
    // 10 that is floor 9's 2 and floor 10's 3, a change; for floor 11 both floors fall in the 10
    // to 19 row, so the counts are equal.
    EXPECT_EQ(PopupBattleResultLevelTower::ChestCounts(10), std::make_pair(2, 3));
    EXPECT_EQ(PopupBattleResultLevelTower::ChestCounts(11), std::make_pair(3, 3));
    EXPECT_EQ(PopupBattleResultLevelTower::ChestCounts(1), std::make_pair(0, 2)) << "no row for floor 0";
    EXPECT_EQ(PopupBattleResultLevelTower::ChestCounts(0), std::make_pair(0, 0));

    // The generic lambda stores the floor with whatever type it is given, so FloorOf can be tried
    // with a number and with a text. A text that is no number, a param without the key and a null
    // param all come out as 0.
    auto param = [](auto value) {
        auto p = makeParam();
        p->set("floor", value);
        return p;
    };
    EXPECT_EQ(PopupBattleResultLevelTower::FloorOf(param(7)), 7);
    EXPECT_EQ(PopupBattleResultLevelTower::FloorOf(param(std::string("12"))), 12);
    EXPECT_EQ(PopupBattleResultLevelTower::FloorOf(param(std::string("twelve"))), 0);
    EXPECT_EQ(PopupBattleResultLevelTower::FloorOf(makeParam()), 0);
    EXPECT_EQ(PopupBattleResultLevelTower::FloorOf(nullptr), 0);
}

TEST_F(LevelTowerScreensTest, StagesGiveThePicturesAndTheProgress) {
    // Floor 76 belongs to the stage that starts at 51. Its index is 1 by rising min_floor,
    // although that row stands first in kTables, so the picture must not follow the row order.
    EXPECT_EQ(PageLevelTower::GetStageImageIndex(D::GetStage(76)), 1) << "the table lists the stages out of order";
    // Progress is the share of the way from this stage's first floor to the next one's: (76 - 51)
    // / (101 - 51) = 0.5. Floor 1 gives (1 - 1) / (51 - 1) = 0. The stage from 101 has no next one
    // to measure against, so it counts as full.
    EXPECT_FLOAT_EQ(PageLevelTower::CalcStageProgress(76), 0.5f);
    EXPECT_EQ(PageLevelTower::GetStageImageIndex(D::GetStage(120)), 2);
    EXPECT_FLOAT_EQ(PageLevelTower::CalcStageProgress(120), 1.0f) << "the last stage";
    EXPECT_FLOAT_EQ(PageLevelTower::CalcStageProgress(1), 0.0f);

    // The index is that of the last stage whose first floor has been reached, held within the
    // pictures there are. 60 cleared floors reach the stage from 51, index 1; 500 reach index 2,
    // which two pictures cut to 1. Nothing cleared gives 0, and so does having no pictures, where
    // a bare count minus one would give -1.
    struct Case {
        int cleared, pictures, index;
    } cases[] = {{0, 3, 0}, {1, 3, 0}, {60, 3, 1}, {500, 3, 2}, {500, 2, 1}, {60, 0, 0}};
    for (auto& c : cases)
        EXPECT_EQ(LevelTowerLobbyBg::StageIndexFor(c.cleared, {1, 51, 101}, c.pictures), c.index)
            << c.cleared << " with " << c.pictures;

    // With the first stage starting at 10, floor 5 lies below them all and GetStage returns null.
    // Progress then is 5 / 10 = 0.5, and the picture index accepts the null and falls back to 0.
    D::initModel(Json::parse(R"({"level_tower_model_set":{"stage":[{"min_floor":10},{"min_floor":20}]}})"));
    EXPECT_EQ(D::GetStage(5), nullptr);
    EXPECT_FLOAT_EQ(PageLevelTower::CalcStageProgress(5), 0.5f) << "below the first stage: floor / first floor";
    EXPECT_EQ(PageLevelTower::GetStageImageIndex(D::GetStage(5)), 0);
}

TEST_F(LevelTowerScreensTest, ThePageShowsTheFirstRealRewardAndTheLevelLock) {
    T type = T::None;
    int id = -1, amount = 0;
    // Floor 5's Cash reward has amount 0, so the search moves on to the second slot and returns
    // its 40 LevelEssence. Floor 6 has no reward row, and the result is false.
    ASSERT_TRUE(PageLevelTower::FirstFloorReward(5, type, id, amount));
    EXPECT_EQ(type, T::LevelEssence) << "a first reward of no amount is passed over";
    EXPECT_EQ(amount, 40);
    EXPECT_FALSE(PageLevelTower::FirstFloorReward(6, type, id, amount));

    auto floor = D::getFloor(7);
    EXPECT_EQ(PageLevelTower::MakeFloorObjectiveText(floor.get()), "需要冒险等级 120");
}

TEST_F(LevelTowerScreensTest, TheChestComesBackAtTheServersNextGameDay) {
    // Without the chest's own time the page counts to the servers' next turn of the game day, not the device's.
    EXPECT_EQ(PageLevelTower::ResolveChestResetTime(), foundation::TimeControl::getServerNextDayStartByGame());
    D::setMagiciteChestPageResponse(Json::parse(R"({"chest_info":{"next_reset_at":1767250800}})"));
    EXPECT_EQ(PageLevelTower::ResolveChestResetTime(), 1767250800);

    // The two responses disagree on purpose, 0 against 1. The chest page's response is set last
    // and still loses, so the order of arrival does not decide.
    D::setPageResponse(Json::parse(R"({"player_level_tower_daily":{"daily_claimed":0}})"));
    D::setMagiciteChestPageResponse(Json::parse(R"({"chest_info":{"daily_claimed":1}})"));
    EXPECT_FALSE(PageLevelTower::IsDailyChestClaimed()) << "the day's wallet speaks first";
}

TEST_F(LevelTowerScreensTest, TheLaboratoryWritesValuesCountersAndCosts) {
    // The name picks the unit. MaxAfkDuration is given in seconds and shown in hours, so 5400 /
    // 3600 reads 1.5; the chest count is a plain number; AtkUp is a fraction shown as a signed
    // percentage. A name without a rule of its own, such as Other, is treated as a percentage too:
    // 0.125 reads +12.5%.
    struct Case {
        const char* name;
        float value;
        const char* text;
    } cases[] = {{"AtkUp", 0.05f, "+5%"},
                 {"AtkUp", -0.1f, "-10%"},
                 {"MaxAfkDuration", 7200, "+2 小时"},
                 {"MaxAfkDuration", 5400, "+1.5 小时"},
                 {"DailyMagiciteChestCount", 1, "+1 次"},
                 {"Other", 0.125f, "+12.5%"}};
    for (auto& c : cases)
        EXPECT_EQ(SlotLevelTowerLaboratory::FormatEffect(c.name, c.value), c.text) << c.name << " " << c.value;
    EXPECT_EQ(LevelTowerLabStatLabel("DailyMagiciteChestCount"), "") << "no label: the label is hidden";

    // Three ranges have three forms: 999999 keeps its digits with separators, 1234567 is cut to
    // two decimals of a million, and 2e9 is left to BBNumber's own short form.
    EXPECT_EQ(PopupLevelTowerLaboratory::FormatBigNumber(BBNumber(999999.0)), "999,999");
    EXPECT_EQ(PopupLevelTowerLaboratory::FormatBigNumber(BBNumber(1234567.0)), "1.23M");
    EXPECT_EQ(PopupLevelTowerLaboratory::FormatBigNumber(BBNumber(2e9)), BBNumber(2e9).toSimpleString(0, 2));

    LevelTowerLaboratory lab;
    lab.setdata(Json::parse(R"({"id":1,"cost1":"LevelEssence","cost2":"LevelEssence"})"));
    LevelTowerLaboratoryLevel next;
    next.setdata(Json::parse(R"({"laboratory_id":1,"level":2,"cost1_amount":100,"cost2_amount":50})"));
    // The laboratory gives the kinds of cost and the next level gives the amounts. Both slots name
    // LevelEssence here, so they are added into one entry: 100 + 50 = 150.
    auto costs = PopupLevelTowerLaboratoryDes::CostsOf(lab, &next);
    ASSERT_EQ(costs.size(), 1u) << "two costs of one kind are one";
    EXPECT_EQ(costs[0].amount, 150);
    lab.setdata(Json::parse(R"({"id":1,"cost1":"NoSuchThing","cost2":"AfkCore"})"));
    next.setdata(Json::parse(R"({"laboratory_id":1,"level":2,"cost1_amount":100,"cost2_amount":0})"));
    // Each slot is dropped for its own reason: the first has an amount of 100 but a kind that is
    // not known, the second has a known kind but an amount of 0.
    EXPECT_TRUE(PopupLevelTowerLaboratoryDes::CostsOf(lab, &next).empty()) << "unknown kinds and no amounts";
}

TEST_F(LevelTowerScreensTest, TheIdleTimeLineAndTheShopsPricesAndCounts) {
    // The second argument is the limit in seconds, and only that part of the line is checked:
    // 43200 seconds read as 12 hours, and 5400 as 1.5 without being rounded to a whole hour.
    EXPECT_NE(PopupLevelTowerIdleReward::TimeText(3600, 12 * 3600).find("最多12小时"), std::string::npos);
    EXPECT_NE(PopupLevelTowerIdleReward::TimeText(0, 90 * 60).find("最多1.5小时"), std::string::npos);

    auto shop = [](const std::string& fields) {
        LevelTowerShop s;
        s.setdata(Json::parse("{" + fields + "}"));
        return s;
    };
    // A buy_count above 0 is a limit, and the result is what remains of it: 5 - 2 = 3 even with
    // nothing owned, and 5 - 7 is held at 0. With buy_count 0 the owned amount decides: 1000 / 300
    // gives 3. That path never goes below 1, so owning 10 against a price of 300 gives 1, and a
    // price of 0 gives 1 without a division.
    struct Case {
        const char* fields;
        int64_t owned;
        int max;
    } cases[] = {{R"("buy_count":5,"bought_count":5,"cost_value":10)", 1000, 0},
                 {R"("buy_count":5,"bought_count":7,"cost_value":10)", 1000, 0},
                 {R"("buy_count":5,"bought_count":2,"cost_value":10)", 0, 3},
                 {R"("buy_count":0,"cost_value":300)", 1000, 3},
                 {R"("buy_count":0,"cost_value":300)", 10, 1},
                 {R"("buy_count":0,"cost_value":0)", 1000, 1}};
    for (auto& c : cases) EXPECT_EQ(SlotLevelTowerShop::MaxCount(shop(c.fields), c.owned), c.max) << c.fields;
    EXPECT_TRUE(D::IsShopSoldOut(&*std::make_shared<LevelTowerShop>(shop(R"("buy_count":5,"bought_count":7)"))));

    // A price of 1.5 billion must use the short form and not the grouped digits, while 999 below
    // goes through the common amount text unchanged.
    std::string big = SlotLevelTowerShop::FormatPrice(T::LevelEssence, 1500000000);
    EXPECT_EQ(big.find("1,500,000,000"), std::string::npos) << big;
    EXPECT_NE(big.find(BBNumber(1.5e9).toSimpleString(0, 2)), std::string::npos) << big;
    EXPECT_EQ(SlotLevelTowerShop::FormatPrice(T::LevelEssence, 999),
              foundation::ResultItemUtil::getAmountStr(T::LevelEssence, int64_t{999}, true));

    // A big resource past the 64-bit range still pays for the good: it counts as the range's bound.
    PlayerDataSet::SetPlayerResource(Json::parse(R"({"magicite":"1e30"})"));
    // 1e30 is far above the 64-bit limit of about 9.2e18, so the amount stops at that limit.
    // Divided by the price of 300 it is still about 3e16, more than an int holds, so MaxCount has
    // to stop at the int limit as well; a plain cast could turn it into a wrong or negative count.
    EXPECT_EQ(SlotLevelTowerShop::GetPlayerAmount(T::Magicite), std::numeric_limits<int64_t>::max());
    EXPECT_EQ(SlotLevelTowerShop::MaxCount(shop(R"("buy_count":0,"cost_value":300)"),
                                           SlotLevelTowerShop::GetPlayerAmount(T::Magicite)),
              std::numeric_limits<int>::max());
    PlayerDataSet::SetPlayerResource(Json::parse(R"({"magicite":"1500"})"));
    EXPECT_EQ(SlotLevelTowerShop::GetPlayerAmount(T::Magicite), 1500);
}

}  // namespace

}  // namespace level_tower_screens_test
