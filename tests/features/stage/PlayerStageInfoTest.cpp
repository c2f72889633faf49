// The main stage's progress record as the device keeps it, and the price of many levels at once.
#include <gtest/gtest.h>

#include "engine/json/Json.h"
#include "features/stage/data/LevelUpManager.h"
#include "features/stage/data/PlayerStageInfo.h"

namespace player_stage_info_test {

using features::LevelUpManager;
using features::PlayerStageInfo;
using foundation::Role;

// The text has no entry for the tank, so the 9 read back for that role can only have come from
// "Ghost". The other entries show a name that differs in case alone and one in the underscored
// form.
TEST(PlayerStageInfoRecord, EnchantLevelsKeepTheirRolesThroughTheDevicesCopy) {
    // Role names in any case, and the names that earlier copies wrote, both load; anything else counts as the tank.
    PlayerStageInfo saved(R"({"player_stage":12,"player_mana":"5E3","metal":"7","guide_count":3,
        "enchant_data":{"meleedealer":4,"range_dealer":6,"Supporter":2,"Ghost":9},"play_time":55,"change_at":100})");
    EXPECT_EQ(saved.GetStage(), 12);
    EXPECT_EQ(saved.getGuideCount(), 3);
    EXPECT_EQ(saved.getEnchantLevel(Role::MeleeDealer), 4);
    EXPECT_EQ(saved.getEnchantLevel(Role::RangeDealer), 6);
    EXPECT_EQ(saved.getEnchantLevel(Role::Supporter), 2);
    EXPECT_EQ(saved.getEnchantLevel(Role::Tanker), 9) << "an unknown role sets the tank's level";
    EXPECT_EQ(saved.enchantLevel("melee_dealer"), 4);

    // Whatever spelling was loaded, the enchant text is written with the role's own name, so
    // "meleedealer" comes back out as "MeleeDealer".
    auto data = engine::Json::parse(saved.getEnchantDataToJson());
    EXPECT_EQ(data["MeleeDealer"].asInt(), 4);
    EXPECT_EQ(data["Tanker"].asInt(), 9);

    // The copy written now loads back the same.
    PlayerStageInfo again(saved.MakeDataToJson());
    // Walking roles() instead of naming the roles here means that a role added to that table is
    // checked for the round trip too.
    for (auto& [role, name] : PlayerStageInfo::roles())
        EXPECT_EQ(again.getEnchantLevel(role), saved.getEnchantLevel(role)) << name;
    EXPECT_EQ(again.getGuideCount(), 3);
    EXPECT_EQ(again.PlayTime, 55);

    // A record built from nothing starts its enchant levels at 1, not 0, and a role it does not
    // hold reads as 1 as well.
    PlayerStageInfo fresh;
    EXPECT_EQ(fresh.getEnchantLevel(Role::Supporter), 1);
    EXPECT_EQ(fresh.getEnchantLevel(Role::NONE), 1);
    fresh.setEnchantLevel(Role::NONE, 5);
    EXPECT_EQ(fresh.getEnchantLevel(Role::NONE), 1) << "a role the record does not hold is ignored";
}

// The server sends a flat field for each role, where the device's copy nests them under
// enchant_data. A role without a field, here the melee dealer, reads as level 1.
TEST(PlayerStageInfoRecord, TheServersFormCarriesEnchantsAndPlayTime) {
    PlayerStageInfo info;
    info.setdata(engine::Json::parse(
        R"({"player_id":3,"change_at":9,"stage":40,"mana":"1E4","metal":"2E1","guide_count":1,
            "enchant_tanker":7,"enchant_supporter":3,"play_time":1200})"));
    EXPECT_EQ(info.getEnchantLevel(Role::Tanker), 7);
    EXPECT_EQ(info.getEnchantLevel(Role::Supporter), 3);
    EXPECT_EQ(info.getEnchantLevel(Role::MeleeDealer), 1);
    EXPECT_EQ(info.PlayTime, 1200);
    auto params = info.getParam();
    // The pairs are read by position below, so their order counts as well as their number. The
    // assert also keeps that indexing in range.
    ASSERT_EQ(params.size(), 10u);
    EXPECT_EQ(params[4], (std::pair<std::string, std::string>{"enchant_tanker", "7"}));
    EXPECT_EQ(params[8], (std::pair<std::string, std::string>{"play_time", "1200"}));
}

TEST(LevelUpManagerPrice, OffersTheRoundedCountsTheManaReaches) {
    EXPECT_EQ(LevelUpManager::nextBracket(10), 20);
    EXPECT_EQ(LevelUpManager::nextBracket(90), 100);
    EXPECT_EQ(LevelUpManager::nextBracket(100), 200);
    EXPECT_EQ(LevelUpManager::nextBracket(900), 1000);
    EXPECT_EQ(LevelUpManager::nextBracket(1000), 2000);

    // With the first level at 10 mana, 50 would pay for four single levels (about 43), but the
    // smallest offer is ten levels, so the count and both costs stay zero.
    auto none = LevelUpManager::getMaxMultiReinforce(0, BBNumber(50));
    EXPECT_EQ(none.count, 0);
    EXPECT_EQ(none.cost, BBNumber::Zero);
    EXPECT_EQ(none.costOf50, BBNumber::Zero);

    // Ten levels from level 0 cost 10 x (1.05^10 - 1) / 0.05, about 125.8, a little more with the rounding.
    auto ten = LevelUpManager::getMaxMultiReinforce(0, BBNumber(130));
    EXPECT_EQ(ten.count, 10);
    EXPECT_NEAR(ten.cost.toDouble(), 126.5, 1.0);

    // By the same formula 300 levels cost about 4.5e8 and 400 about 6e10, so 1e9 mana reaches well
    // past the 100 asked for here. That also makes the price of 50 levels a real part of the
    // whole.
    auto many = LevelUpManager::getMaxMultiReinforce(0, BBNumber(1e9));
    EXPECT_GE(many.count, 100);
    EXPECT_GT(many.costOf50, BBNumber::Zero);
    EXPECT_GT(many.cost, many.costOf50);
}

}  // namespace player_stage_info_test
