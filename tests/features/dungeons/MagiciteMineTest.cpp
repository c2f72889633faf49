// The magicite mine's rules: its tables and the player's tickets, the boss that counts the crystals' damage, and
// the sweep's choice of runs.
#include <gtest/gtest.h>

#include "features/contents/dungeons/battle/CombatMagiciteMineStates.h"
#include "features/contents/dungeons/data/MagiciteMineDataSet.h"

namespace magicite_mine_test {

using namespace features;
using engine::Json;

namespace {

// The mine's tables are loaded from JSON, and the tests then check the ticket refill, the purchase
// limits, the units built from a stage row and the boss's level. Purchase rows are a parameter so
// that a test can leave a gap in them. The tables and the player's mine are static, so each test
// loads the tables first, and a second load replaces the rows for everything after it. The boss is
// built straight from a stage row, without a running fight.
void loadMine(const char* buyRows = R"([{"buy_count":0,"cost":50},{"buy_count":1,"cost":80},
                                        {"buy_count":2,"cost":90},{"buy_count":3,"cost":99},{"buy_count":4,"cost":120}])") {
    MagiciteMineDataSet::InitModel(Json::parse(std::string(R"({"magicite_mine_model_set":{
        "const":{"max_ticket":2,"battle_time":30,"buy_ticket_adv_count":2,"enter_day":"1 7",
                 "sweep_bonus_ticket_double":2,"sweep_bonus_ticket_triple":3},
        "stage":[{"stage":1,"unlock_level":1,"level":5,"base_hp":"1.000000E+002","base_def":"5","reward_standard":10},
                 {"stage":2,"unlock_level":90,"level":6,"base_hp":"200","base_def":"5","reward_standard":20}],
        "buy_ticket":)") + buyRows + "}}"));
}

TEST(MagiciteMineTest, TablesAndTheDaysRefill) {
    loadMine();
    auto& c = *MagiciteMineDataSet::GetConstModel();
    EXPECT_EQ(c.enter_day, (std::vector<FlyIslandDay>{FlyIslandDay::Monday, FlyIslandDay::Sunday}));
    EXPECT_EQ(MagiciteMineDataSet::MaxBuyTicketCount, 5);
    // The table writes this figure with an exponent, 1.000000E+002, which must read as 100.
    EXPECT_EQ(MagiciteMineDataSet::GetStageModel(1)->base_hp.toDouble(), 100);
    EXPECT_TRUE(MagiciteMineDataSet::GetMaxRewardMagicite(99).IsZero()) << "an unknown stage pays nothing";

    // A gap among the purchases ends them there.
    loadMine(R"([{"buy_count":0,"cost":50},{"buy_count":1,"cost":80},{"buy_count":3,"cost":99}])");
    // The maximum is the highest buy_count plus one, here 3 + 1 = 4, and not the number of rows,
    // which is three. It can therefore promise more purchases than the rows allow.
    EXPECT_EQ(MagiciteMineDataSet::MaxBuyTicketCount, 4);

    // The refill time of 1 lies far in the past, and the two advert purchases already equal the
    // limit of 2. Only a refill can make another one possible.
    MagiciteMineDataSet::SetPlayerMagiciteMine(
        Json::parse(R"({"ticket":1,"ticket_update_at":1,"buy_ticket_count":2,"buy_ticket_adv_count":2,"stage":3,
                       "battle_id":"x","battle_stage":"4"})"));
    auto mine = MagiciteMineDataSet::GetPlayerMagiciteMine();
    EXPECT_EQ(mine->battle_id, 0) << "an unreadable fight id reads as none";
    EXPECT_EQ(mine->battle_stage, 4);
    EXPECT_TRUE(mine->IsAlreadyClearStage(3));
    // The recorded stage is the highest one cleared, so 3 counts as cleared and 4 does not, even
    // though a fight on stage 4 is recorded.
    EXPECT_FALSE(mine->IsAlreadyClearStage(4));
    // The refill time has passed: the day's counts start again and two tickets come, beyond the cap.
    EXPECT_TRUE(mine->CanBuyTicketAdv());
    // Asking whether a ticket can be bought has run the refill itself, so the question changes the
    // player's state: 1 + 2 = 3 tickets against a cap of 2.
    EXPECT_EQ(mine->ticket, 3);
    EXPECT_EQ(mine->buy_ticket_count, 0);
    mine->UpdateTicket();
    EXPECT_EQ(mine->ticket, 3) << "one refill a day";
    // The rows with the gap are still loaded. After two purchases the next needs the row with
    // buy_count 2, and its absence refuses the purchase although the maximum says 4.
    mine->buy_ticket_count = 2;
    EXPECT_FALSE(mine->CanBuyTicket()) << "the third purchase has no row";

    // At the cap the refill only starts the day's counts again.
    MagiciteMineDataSet::SetPlayerMagiciteMine(
        Json::parse(R"({"ticket":2,"ticket_update_at":1,"buy_ticket_count":4})"));
    mine = MagiciteMineDataSet::GetPlayerMagiciteMine();
    mine->UpdateTicket();
    EXPECT_EQ(mine->ticket, 2);
    EXPECT_EQ(mine->buy_ticket_count, 0);
    // A null reply must leave the same object in place, so pointers are compared here and not
    // contents.
    MagiciteMineDataSet::SetPlayerMagiciteMine(Json());
    EXPECT_EQ(MagiciteMineDataSet::GetPlayerMagiciteMine(), mine) << "a reply without the mine keeps it";
}

TEST(MagiciteMineTest, TheCrystalsAreSevenAndTheBossClimbsToTheClearLevel) {
    loadMine();
    auto row = MagiciteMineDataSet::GetStageModel(1);
    auto units = row->MakeMineUnitInfoList();
    ASSERT_EQ(units.size(), 7u);
    EXPECT_EQ(units[0]->m_prefabKey, CombatMagiciteMineState::MAGICITE_BOSS_KEY);
    // The order of the list carries meaning: the boss comes first, then three melee crystals at 1
    // to 3 and three ranged ones at 4 to 6.
    for (size_t i = 1; i < units.size(); ++i) {
        EXPECT_EQ(units[i]->m_prefabKey, CombatMagiciteMineState::MAGICITE_CRYSTAL_KEY);
        EXPECT_EQ(units[i]->m_unitRole, i <= 3 ? foundation::Role::MeleeDealer : foundation::Role::RangeDealer);
    }
    for (auto& u : units) {
        // The boss shares the crystals' unit type and name, so only its prefab key tells it apart.
        // The attack stat is missing altogether, not present as zero.
        EXPECT_EQ(u->m_unitType, CombatUnitType::magicite_crystal);
        EXPECT_EQ(u->m_unitName, "mine_crystal_unit");
        EXPECT_EQ(u->m_baseStat.count(foundation::StatType::Atk), 0u) << "crystals do not attack";
    }

    // Each level takes the stage's base_hp of 100. Damage of exactly 100 stays on level 1 and 101
    // begins level 2, while 301 has used up three levels and stands on the fourth. The stage's
    // level of 5 is the ceiling, however large the damage.
    struct Case {
        double damage;
        int level;
    } cases[] = {{100, 1}, {101, 2}, {301, 4}, {401, 5}, {1e9, 5}};
    for (auto& c : cases) {
        // The level is worked out from the total damage, so a fresh boss with its total set
        // directly jumps to its level in one update.
        MagiciteMineBossUnit boss(*row);
        boss.totalDmg = BBNumber(c.damage);
        boss.UpdateLevel();
        EXPECT_EQ(boss.curLevel, c.level) << c.damage;
        // Reaching level 5 is already the end: at 401 the boss is dead without a further 100
        // damage.
        EXPECT_EQ(boss.IsAlive(), c.level < 5) << c.damage;
        EXPECT_EQ(boss.GetCurShieldRatio(), 0.f) << "the boss bar reads a shield it has none of";
    }
}

}  // namespace

}  // namespace magicite_mine_test
