// The islands data set: the table load with its constants, the map's islands and their guards' health, the climb's
// layers and caps, stations, roster and party slots, the wallet and shop, the pass arithmetic, missions, and the
// account-switch clear.
#include <gtest/gtest.h>

#include "engine/storage/PreferenceStore.h"
#include "features/captain/data/PlayerCaptain.h"
#include "features/contents/islands/data/IslandsDataSet.h"
#include "features/contents/islands/data/IslandsRules.h"
#include "features/player/data/PlayerDataSet.h"
#include "foundation/core/Locale.h"
#include "support/EngineFixture.h"

namespace islands_data_test {

using namespace features;
using engine::Json;

namespace {

/// Twelve layers: party caps 1, 2, 3 from layers 1, 4 and 7, difficulty 1 then 2, two bands.
std::string tables(const std::string& extraConst = "") {
    // Builds ids 101 to 112 with order numbers 1 to 12. Tests name layers by id, so the roll-back
    // of 107 and the cleared mark of 105 are ids rather than order numbers.
    std::string stages;
    for (int layer = 1; layer <= 12; ++layer) {
        // The team count steps up at layers 4 and 7, and the hero cap is six per team. Layer 3
        // gives 1 team and 6 heroes, layer 4 gives 2 and 12, and layer 7 gives 3 and 18.
        int teams = layer >= 7 ? 3 : layer >= 4 ? 2 : 1;
        if (!stages.empty()) stages += ",";
        stages += R"({"small_islands_id":)" + std::to_string(100 + layer) + R"(,"order_no":)" + std::to_string(layer) +
                  R"(,"max_team_battle":)" + std::to_string(teams) + R"(,"max_hero_battle":)" +
                  std::to_string(6 * teams) + R"(,"islands_difficulty":)" + (layer <= 6 ? "1" : "2") +
                  R"(,"monster_list":"30 31 32"})";
    }
    // Rows stand out of order here: the upper retreat band before the lower, pass level 2 before
    // 1, mission step 2 before 1. The order checks below would prove nothing if the rows were
    // already sorted. The extra constants are spliced straight after the last entry, so a
    // non-empty argument must begin with its own comma.
    return R"({"islands_model_set":{"const":[{"field":"attack_duration","value":" 12 "}, {"field":"dying_damage_mul","value":"1e-1"},
        {"field":"free_heal_daily_max_times","value":"1.5"})" +
           extraConst + R"(],
      "pve_stage":[)" +
           stages + R"(],
      "pve_stage_atk":[{"id":1,"small_islands_id":101,"effect":"atk","value":0.05},{"id":2,"small_islands_id":104,"effect":"Atk","value":0.1}],
      "pve_stage_retreat":[{"id":2,"min_layer":107,"max_layer":112,"roll_back":107},{"id":1,"min_layer":101,"max_layer":106,"roll_back":101}],
      "shop":[{"id":2,"order":1},{"id":1,"order":1},{"id":3,"order":0}],
      "ban":[{"id":1,"ban_type":"hero","ban_details":"12"},{"id":2,"ban_type":"Buff","ban_details":"silence"},{"id":3,"ban_type":"Hero","ban_details":"x"}],
      "pass":[{"content_id":1,"level":2,"pass_exp":100,"reward1_type":"IslLgCoin","reward1_value":5},
              {"content_id":1,"level":1,"pass_exp":100,"reward1_type":"IslLgCoin","reward1_value":5,"reward3_type":"IslTicket","reward3_value":1},
              {"content_id":1,"level":3,"pass_exp":100,"reward1_type":"None","reward1_value":9}],
      "mission":[{"mission_id":1,"idx":2,"objective":"A","objective_value":5,"reward_type":"IslLgCoin","reward_value":20},
                 {"mission_id":1,"idx":1,"objective":"A","objective_value":2,"reward_type":"IslLgCoin","reward_value":10},
                 {"mission_id":2,"idx":1,"objective":"B","objective_value":1,"is_achievement":1}],
      "hero_concentrate_star_item":[{"id":1,"item_type":"IslMeteorStone","item_id":2,"item_num":3},
                                    {"id":1,"item_type":"IslMeteorStone","item_id":2,"item_num":4},
                                    {"id":1,"item_type":"IslMeteorStone","item_id":3,"item_num":0}]}})";
}

// The data set is reached through static calls, so what one test loads would still be there for
// the next. Set-up and tear-down therefore bracket each test with a fresh session, a fresh
// preference store and a known set of tables.
class IslandsDataTest : public testing_support::EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        // A new store per test matters because the chosen battle slot is kept on the device and
        // outlives a session clear. Without it, a slot picked in one test could come back in
        // another.
        engine::PreferenceStore::install(std::make_shared<engine::PreferenceStore>());
        IslandsDataSet::ClearPlayerSessionData();
        IslandsDataSet::InitModel(Json::parse(tables()));
        // The player's own id is 9. The map test relies on it differing from 77, the holder it
        // expects to be reported as someone else.
        PlayerDataSet::setPlayer(Json::parse(R"({"player":{"id":9}})"));
    }
    void TearDown() override {
        PlayerDataSet::ClearSessionPlayerForAccountSwitch();
        // An empty object is loaded rather than null, because a null load leaves the shop rows and
        // the retreat bands of the last load in place.
        IslandsDataSet::InitModel(engine::Json::parse("{}"));
        EngineTest::TearDown();
    }
    // Both helpers take raw JSON text so that a test can show exactly which keys a reply carries.
    // Leaving a key out and sending it as null are different cases in several tests.
    static void page(const std::string& json) { IslandsDataSet::ApplyPageData(Json::parse(json)); }
    static void map(const std::string& json) { IslandsDataSet::ApplyMap(Json::parse(json)); }
};

TEST_F(IslandsDataTest, TheTablesLoadWithTheirConstantsAndOrders) {
    auto c = IslandsDataSet::GetConstModel();
    EXPECT_EQ(c->attack_duration, 12) << "blanks around a whole number";
    EXPECT_FLOAT_EQ(c->dying_damage_mul, 0.1f) << "an exponent";
    // The text is "1.5", and the whole-number reader rejects it outright instead of cutting it to
    // 1.
    EXPECT_EQ(c->free_heal_daily_max_times, 0) << "a fraction is no whole number";
    ASSERT_EQ(IslandsDataSet::PveStageList().size(), 12u);
    EXPECT_EQ(IslandsDataSet::GetPveStage(103)->monsterList, (std::vector<int>{30, 31, 32}));
    // The table lists the band 107 to 112 first, so a front entry starting at 101 shows that the
    // load sorts the bands.
    EXPECT_EQ(IslandsDataSet::PveStageRetreatList().front()->min_layer, 101);
    // Orders are 1, 1 and 0 for ids 2, 1 and 3. Id 3 comes first on its order, then the tie at 1
    // is broken by id, giving 3, 1, 2.
    auto shop = IslandsShopRules::OrderForDisplay(IslandsDataSet::ShopList());
    EXPECT_EQ(shop[0]->id, 3);
    EXPECT_EQ(shop[1]->id, 1) << "equal orders by id";
    EXPECT_TRUE(IslandsDataSet::IsHeroBanned(12));
    EXPECT_TRUE(IslandsDataSet::IsBuffBanned(BuffType::Silence));
    // Two rows ban by hero, but the details of one are "x". That row adds no id, so it neither
    // counts nor turns into a ban on hero 0.
    EXPECT_EQ(IslandsDataSet::BanHeroIds().size(), 1u);
    // Three cost lines share id 1. The two for item 2 merge to 3 + 4 = 7, and the line for item 3
    // with a count of 0 is dropped, which leaves one entry.
    auto& costs = IslandsDataSet::ConcentrateStarItemDic().at(1);
    ASSERT_EQ(costs.size(), 1u) << "equal lines add up, empty ones go";
    EXPECT_EQ(costs[0]->item_num, 7);
    // An unknown reward id yields an empty list, so a caller can loop over the result without
    // checking the id first.
    EXPECT_TRUE(IslandsDataSet::GetStageRewardContentList(99).empty());
    // The set itself loads the same as the set under its key; a load without constants falls back.
    IslandsDataSet::InitModel(Json::parse(tables())["islands_model_set"]);
    EXPECT_EQ(IslandsDataSet::PveStageList().size(), 12u);
    IslandsDataSet::InitModel(Json::parse(R"({"pve_stage":[]})"));
    EXPECT_TRUE(IslandsDataSet::ShopList().empty()) << "every table starts empty";
    // No constants came with this load, so the daily free heals fall back to 2. The account-switch
    // test counts on the same fallback.
    EXPECT_EQ(IslandsDataSet::GetFreeHealDailyMaxTimes(), 2);
    // A value that is no table object empties the stages, heroes, bans, pass and missions only.
    IslandsDataSet::InitModel(Json::parse(tables()));
    // The full tables are loaded just before this so that there is something to lose. Null empties
    // the stages and bans, while the shop and the retreat bands survive.
    IslandsDataSet::InitModel(Json::parse("null"));
    EXPECT_TRUE(IslandsDataSet::PveStageList().empty());
    EXPECT_FALSE(IslandsDataSet::IsHeroBanned(12));
    EXPECT_EQ(IslandsDataSet::ShopList().size(), 3u) << "the shop rows of the last load stay";
    EXPECT_EQ(IslandsDataSet::PveStageRetreatList().size(), 2u) << "so do the layer bands";
}

// The constants and the guard lists of the stages and the map rows read one sign at most: a plus is the number's own, a
// plus and a minus are not.
TEST_F(IslandsDataTest, TableNumbersTakeOneSignAtMost) {
    // One text is read both ways, since the two readers differ: the decimal one accepts a point
    // and an exponent, the whole one does not.
    struct Case {
        const char* text;
        int whole;
        float decimal;
    };
    // Unreadable text gives 0 rather than an error. "+.5" is 0 as a whole number but 0.5 as a
    // decimal, and "2e1" is 0 against 20. "+-3" gives 0 in both, not -3.
    for (auto c : {Case{" +12 ", 12, 12.f}, Case{"-3", -3, -3.f}, Case{"+-3", 0, 0.f}, Case{"++3", 0, 0.f},
                   Case{"+", 0, 0.f}, Case{"+.5", 0, 0.5f}, Case{"2e1", 0, 20.f}}) {
        EXPECT_EQ(IslandsConstModel::ParseInt(c.text), c.whole) << c.text;
        EXPECT_FLOAT_EQ(IslandsConstModel::ParseFloat(c.text), c.decimal) << c.text;
    }
    auto stage = foundation::Bean::makeBean<IslandsPveStageModel>(
        Json::parse(R"({"small_islands_id":1,"monster_list":" 3 0 x +7  -2 +-4 "})"));
    // The stage list skips what is no number, here "x" and "+-4", but keeps 0 and -2. It does not
    // filter by whether the id could belong to a hero.
    EXPECT_EQ(stage->monsterList, (std::vector<int>{3, 0, 7, -2}));
    // The map row's parser is stricter than the stage list: -3 is dropped although it is a
    // well-formed number. It also splits at commas, semicolons and blanks alike.
    EXPECT_EQ(IslandsDataSet::ParseHeroIdList(std::optional<std::string>(" +12,-3;+-4 5")), (std::vector<int>{12, 5}))
        << "a map row's guards";
}

// The stage tables name their kinds by name in any case; a number names none and reads as the row's fallback.
TEST_F(IslandsDataTest, TheStageRowsNameTheirKindsByName) {
    // Each table gets a row with a proper name next to one with a digit in quotes. The pairs show
    // that digits are not taken as the position of an enum member.
    IslandsDataSet::InitModel(Json::parse(R"({"pve_stage":[
        {"small_islands_id":1,"order_no":1,"monster_equipment_rarity":"epic"},
        {"small_islands_id":2,"order_no":2,"monster_equipment_rarity":"2"}],
      "pve_stage_equipment":[{"small_islands_id":1,"monster_equipment_rarity":"LEGENDARY"},
        {"small_islands_id":2,"monster_equipment_rarity":"3"}],
      "pve_captain":[{"small_islands_id":1,"gender":"female"},{"small_islands_id":2,"gender":"2"},
        {"small_islands_id":3,"gender":"none"},{"small_islands_id":4,"gender":""}],
      "pve_stage_reward_content":[{"id":7,"reward_id":0,"reward_amount":5,"reward_type":"cash"},
        {"id":7,"reward_id":0,"reward_amount":5,"reward_type":"1"}]})"));
    EXPECT_EQ(IslandsDataSet::GetPveStage(1)->equipmentRarity, EquipRarity::Epic);
    // The text "2" is not resolved by value, so the rarity ends as NONE.
    EXPECT_EQ(IslandsDataSet::GetPveStage(2)->equipmentRarity, EquipRarity::NONE);
    EXPECT_EQ(IslandsDataSet::GetPveStageEquipment(1)->equipmentRarity, EquipRarity::Legendary);
    EXPECT_EQ(IslandsDataSet::GetPveStageEquipment(2)->equipmentRarity, EquipRarity::NONE);
    EXPECT_EQ(IslandsDataSet::GetPveCaptain(1)->MakeCaptainView()->gender, CaptainGender::Female);
    // The fallback depends on the column. An unreadable or empty gender becomes Male, whereas the
    // word "none" is a real member name and is kept as NONE.
    EXPECT_EQ(IslandsDataSet::GetPveCaptain(2)->MakeCaptainView()->gender, CaptainGender::Male);
    EXPECT_EQ(IslandsDataSet::GetPveCaptain(3)->MakeCaptainView()->gender, CaptainGender::NONE)
        << "a member the row names is that member";
    EXPECT_EQ(IslandsDataSet::GetPveCaptain(4)->MakeCaptainView()->gender, CaptainGender::Male);
    // The row is built on its own, without going through a table load, so the kind is resolved
    // when the bean is made.
    auto atk = [](const char* row) { return foundation::Bean::makeBean<IslandsPveStageAtkModel>(Json::parse(row)); };
    EXPECT_EQ(atk(R"({"id":1,"effect":"def","value":0.1})")->statType, foundation::StatType::Def);
    EXPECT_EQ(atk(R"({"id":2,"effect":"3","value":0.1})")->statType, foundation::StatType::None);
    auto& lines = IslandsDataSet::GetStageRewardContentList(7);
    ASSERT_EQ(lines.size(), 2u);
    EXPECT_EQ(lines[0]->rewardType, IslandsTarget::Cash);
    EXPECT_EQ(lines[1]->rewardType, IslandsTarget::None);
}

TEST_F(IslandsDataTest, TheMapSaysWhoHoldsEachIslandAndHowHurtItsGuardsAre) {
    // The season arrives by the page and not by the map. The later check that it is still 3
    // depends on this coming first.
    page(R"({"islands_season":{"id":3,"state":"running"}})");
    IslandsDataSet::ApplyPageFromConfig();
    map(R"({"islands_map":[
        {"small_islands_id":101,"status":2,"occupy":{"player_id":77}},
        {"small_islands_id":102,"status":2,"occupy":{"player_id":0}},
        {"small_islands_id":103,"can_attack":true,"hp_list":[{"hero_id":30,"hp":50,"max_hp":100},{"hero_id":31,"hp":100,"max_hp":100}]},
        {"small_islands_id":104},
        {"small_islands_id":105,"status":1,"npc_status":" OCCUPIED ","hp_list":[{"hero_id":30,"hp_ratio":-1}]},
        {"small_islands_id":106,"status":1,"monster_list":"12, 13;14 0 x","hp_list":[0.4]}]})");
    auto status = [](int id) { return IslandsDataSet::GetIsland(id)->status; };
    // Status 2 means occupied, and the occupy record then decides by whom: 77 is not our id 9, so
    // the island belongs to another player.
    EXPECT_EQ(status(101), IslandsStatus::OtherOccupied);
    EXPECT_EQ(status(102), IslandsStatus::SelfOccupied) << "an occupy record without a player id is ours";
    // This row has no status at all. The attack flag alone lifts the island from Locked to
    // Unoccupied, while row 104 with neither stays locked.
    EXPECT_EQ(status(103), IslandsStatus::Unoccupied);
    EXPECT_EQ(status(104), IslandsStatus::Locked);
    EXPECT_EQ(status(107), IslandsStatus::Locked) << "an island the map does not list";
    // Two of three guards reported, the third counts as an unhurt guard of average size.
    EXPECT_FLOAT_EQ(IslandsDataSet::GetIsland(103)->guardHpRatio, (150.f + 100.f) / 300.f);
    // The single-guard ratio uses that guard's own numbers, 50 of 100, and is not blended with the
    // others.
    EXPECT_FLOAT_EQ(*IslandsDataSet::TryGetGuardHpRatio(103, 30), 0.5f);
    // The one entry carries a ratio of -1, which counts as no report instead of dragging the
    // result below zero. The status text is also given with blanks and capitals.
    EXPECT_EQ(IslandsDataSet::GetIsland(105)->guardHpRatio, 1.f) << "occupied guards without entries are whole";
    // The row's own guard list wins over the 30, 31 and 32 of the stage table. The 0 and the "x"
    // in it are dropped.
    EXPECT_EQ(IslandsDataSet::GetIsland(106)->guardHeroIds, (std::vector<int>{12, 13, 14}));
    EXPECT_EQ(IslandsDataSet::Season()->id, 3) << "a map without a season keeps it";
    // An island's name and its guard captain's are the map's fixed words, whatever the texts hold.
    foundation::Locale::localeDataSet("ISLANDS.PVE_STAGE_NAME||Floor {0}\nISLANDS.PVE_DEFENDER_NAME||Guard {0}");
    IslandsDataSet::ApplyPageFromConfig();
    // The number in the name is the layer's order number 3, not its id 103, and the locale text
    // "Floor {0}" set above is not used.
    EXPECT_EQ(IslandsDataSet::GetIsland(103)->name, "第3层");
    EXPECT_EQ(IslandsDataSet::GetIsland(103)->defenderCaptainName, "守卫船长·第3层");
    foundation::Locale::localeDataSet("ISLANDS.PVE_STAGE_NAME||\nISLANDS.PVE_DEFENDER_NAME||");
    // Puts a holder on island 101 again after the islands were applied from the config, so that
    // the empty map which follows has a status it could wrongly wipe.
    map(R"({"islands_map":[{"small_islands_id":101,"status":2,"occupy":{"player_id":77}}]})");
    map(R"({"islands_map":[]})");
    EXPECT_EQ(status(101), IslandsStatus::OtherOccupied) << "an empty map leaves the islands";
}

TEST_F(IslandsDataTest, DefeatedIslandsLendTheirBonusAndTheHeldRecordComesFirst) {
    IslandsDataSet::ApplyPageFromConfig();
    // With nothing cleared no bonus applies, even though the table already has rows for layers 101
    // and 104.
    EXPECT_TRUE(IslandsDataSet::GetPveStageHoldBonus(foundation::StatType::Atk) == BBNumber::Zero);
    page(R"({"player_islands":{"max_cleared_small_id":105}})");
    EXPECT_TRUE(IslandsDataSet::IsPveStageDefeated(104));
    EXPECT_FALSE(IslandsDataSet::IsPveStageDefeated(106));
    // Clearing up to 105 passes both bonus rows, 0.05 and 0.1. The result is 0.1, so the highest
    // row reached counts and the two are not added to 0.15.
    EXPECT_TRUE(IslandsDataSet::GetPveStageHoldBonus(foundation::StatType::Atk) == BBNumber(0.1f));
    page(R"({"player_islands_atk":{"atk_value":0.15}})");
    // The server's record is preferred to the table, which still offers 0.1 for the same climb.
    EXPECT_TRUE(IslandsDataSet::GetPveStageHoldBonus(foundation::StatType::Atk) == BBNumber(0.15f));
    page(R"({"player_islands_atk":null})");
    EXPECT_FALSE(IslandsDataSet::PlayerIslandsAtk()) << "null clears the bonus";
}

TEST_F(IslandsDataTest, TheClimbDecidesTheTopLayerAndTheOpenPlaces) {
    IslandsDataSet::ApplyPageFromConfig();
    // A player who has cleared nothing can still play the first layer. Its cap of one team gives
    // the six roster places checked next.
    EXPECT_EQ(IslandsDataSet::GetPlayableTopLayer(), 101);
    EXPECT_EQ(IslandsDataSet::RosterSelectableCount(), 6);
    page(R"({"player_islands":{"max_cleared_small_id":103}})");
    // The top is the layer after the highest cleared one, so 103 gives 104. That layer is also the
    // first with two teams, which raises the team count.
    EXPECT_EQ(IslandsDataSet::GetPlayableTopLayer(), 104);
    EXPECT_EQ(IslandsDataSet::GetUnlockedTeamBattleCount(), 2);
    EXPECT_EQ(IslandsDataSet::ResolveCurrentDifficultyIndex(), 0);
    page(R"({"player_islands":{"max_cleared_small_id":112}})");
    EXPECT_EQ(IslandsDataSet::GetPlayableTopLayer(), 112) << "the last layer stays the top";
    // The unlock layer is the lowest one whose team cap reaches the asked count: 104 for two
    // teams. No layer allows four, so the answer is 0, which the lock text treats as no layer and
    // replaces with the caller's fallback.
    EXPECT_EQ(IslandsDataSet::GetTeamBattleUnlockLayer(2), 104);
    EXPECT_EQ(IslandsDataSet::GetTeamBattleUnlockLayer(4), 0);
    EXPECT_EQ(IslandsDataSet::GetIslandLockDesc(0, "fallback"), "fallback");
    // Indexes count from 0 in sorted order. Layer 108 lies in the band 107 to 112, the second one,
    // and rolls back to 107.
    EXPECT_EQ(IslandsDataSet::GetPveStageRetreatIndex(108), 1);
    EXPECT_EQ(IslandsDataSet::GetPveStageRollBackLayer(108), 107);
    // Party slots: the server's count bounded by the constant's maximum.
    IslandsDataSet::InitModel(Json::parse(tables(R"(,{"field":"max_team_battle","value":"2"})")));
    // The server unlocks 3 parties while the constant allows 2. The team count takes the smaller,
    // and the hero places follow as 2 times 6.
    IslandsDataSet::ApplyPartyUnlockAndStatus(Json::parse(R"({"party_unlock_count":3})"));
    EXPECT_EQ(IslandsDataSet::GetMaxTeamBattleCount(), 2);
    EXPECT_EQ(IslandsDataSet::MaxHeroBattleSlotCount(), 12);
    EXPECT_EQ(IslandsDataSet::ClampPartySlot(3), 3) << "the server's count may exceed the bound";
    // A slot beyond the unlocked count goes to slot 1, not to the nearest valid slot 3.
    EXPECT_EQ(IslandsDataSet::ClampPartySlot(4), 1);
    EXPECT_EQ(IslandsDataSet::GetDifficultyName(7), "");
}

TEST_F(IslandsDataTest, AMapRowThatSpeaksOfAnIslandHasTheLastWordOnItsStation) {
    IslandsDataSet::ApplyPageFromConfig();
    // The same station is held in three places: the station list, the party status and the map
    // row's slot. The steps below check that moves and withdrawals keep them in agreement.
    page(R"({"station_list":[{"party_slot":2,"small_islands_id":109}],
             "party_status":[{"slot":2,"status":"stationed","station_small_islands_id":109}]})");
    // Island 115 is outside the twelve stages of the table, yet the map may list it and a party
    // may be stationed there.
    map(R"({"islands_map":[{"small_islands_id":109,"station_party_slot":2},{"small_islands_id":115}]})");
    EXPECT_EQ(IslandsDataSet::GetStationPartySlot(109), 2);
    // A transfer must clear the old island as well as set the new one. Otherwise slot 2 would
    // appear on both 109 and 115.
    IslandsDataSet::TransferStation(2, 115);
    EXPECT_EQ(IslandsDataSet::GetStationSmallIslandsIdBySlot(2), 115);
    EXPECT_EQ(IslandsDataSet::GetStationPartySlot(109), 0);
    EXPECT_EQ(IslandsDataSet::GetStationPartySlot(115), 2);
    EXPECT_TRUE(IslandsDataSet::PartyStatusList()[0]->IsStationed());
    // A withdrawal answered with a station list: the island named must not go on showing the party.
    IslandsDataSet::ApplyWithdraw(Json::parse(R"({"station_list":[]})"), 115);
    EXPECT_EQ(IslandsDataSet::GetStationPartySlot(115), 0);
    EXPECT_TRUE(IslandsDataSet::StationList().empty());
    // The other form names what left; a slot of 0 leaves the party statuses alone.
    IslandsDataSet::TransferStation(2, 115);
    // Slot 0 means the party is not known. The station of 115 goes, while party 2 keeps its
    // stationed status, since nothing says whose status to change.
    IslandsDataSet::RemoveStation(0, 115);
    EXPECT_TRUE(IslandsDataSet::StationList().empty());
    EXPECT_TRUE(IslandsDataSet::PartyStatusList()[0]->IsStationed());
}

TEST_F(IslandsDataTest, TheRosterAndItsHeroesHealth) {
    IslandsDataSet::ApplyPageFromConfig();
    IslandsDataSet::ApplyRosterResponse(Json::parse(R"({"player_islands":{"roster_confirmed":1},
        "roster_list":[{"slot":2,"hero_id":5},{"slot":1,"hero_id":4},{"slot":3,"hero_id":0}],"roster_slot_count":25,
        "player_islands_hero":[{"hero_id":4,"hp":0,"max_hp_base":100,"status":"dying"}]})"));
    // The reply lists slot 2 before slot 1, so hero 4 at the front shows that the roster is
    // ordered by slot.
    EXPECT_EQ(IslandsDataSet::RosterList().front()->hero_id, 4);
    // The reply asks for 25 places and 18 are kept, which matches three parties of six heroes.
    EXPECT_EQ(IslandsDataSet::RosterSlotCount(), 18);
    EXPECT_TRUE(IslandsDataSet::IsPlayerHeroDying(4));
    // The list is padded with zeros to the six selectable places, so a position in it can be used
    // directly as a place on screen.
    EXPECT_EQ(IslandsDataSet::GetRosterSelectableHeroIds(), (std::vector<int>{4, 5, 0, 0, 0, 0}));
    // Two of six places are taken; with no owned hero left to place, the roster has nothing more to fill.
    EXPECT_TRUE(IslandsDataSet::IsRosterSelectableFull());
    // The second argument is the hero the caller expects. A row for hero 4 is refused when 5 was
    // asked for, so a mismatched reply cannot change the wrong hero.
    EXPECT_FALSE(IslandsDataSet::UpsertPlayerIslandsHero(Json::parse(R"({"hero_id":4,"hp":50})"), 5));
    EXPECT_TRUE(IslandsDataSet::UpsertPlayerIslandsHero(Json::parse(R"({"hero_id":4,"hp":50})"), 4));
    EXPECT_EQ(IslandsDataSet::GetPlayerIslandsHero(4)->max_hp_base, 100) << "an upsert keeps what it does not name";
    // A medicine reply of another hero only: nothing applied, the page must bring it.
    EXPECT_FALSE(IslandsDataSet::ApplyMedicineResponse(Json::parse(R"({"player_islands_hero":[{"hero_id":9}]})"), 4));
    IslandsDataSet::ApplyRosterResponse(Json::parse(R"({"roster_list":null})"));
    EXPECT_TRUE(IslandsDataSet::RosterList().empty());
    // A reset empties the roster, the health and every station even when it lists stations.
    page(R"({"station_list":[{"party_slot":1,"small_islands_id":101}]})");
    // The page before this sets up a station, and the reset reply repeats it. The listed station
    // must be ignored, because the roster that manned it is gone.
    IslandsDataSet::ApplyRosterResetResponse(
        Json::parse(R"({"station_list":[{"party_slot":1,"small_islands_id":101}]})"));
    EXPECT_TRUE(IslandsDataSet::StationList().empty());
    EXPECT_TRUE(IslandsDataSet::PlayerIslandsHeroList().empty());
    EXPECT_FALSE(IslandsDataSet::IsRosterConfirmed());
}

TEST_F(IslandsDataTest, PartySlotsKeepAHeroInOneSlotAndTheBattleSlotPerPlayer) {
    // The result has six places whatever the text holds. An unreadable piece such as "x" becomes 0
    // and keeps its position, so hero 7 stays in the fourth place.
    EXPECT_EQ(IslandsPartySlot::ParseHeroIds("12, 0 ,x,7"), (std::vector<int>{12, 0, 0, 7, 0, 0}));
    // An empty piece differs from an unreadable one: it takes no place, and hero 7 moves up to the
    // second.
    EXPECT_EQ(IslandsPartySlot::ParseHeroIds("5,,7"), (std::vector<int>{5, 7, 0, 0, 0, 0}));
    // Seven ids are given and the last is cut off, leaving 6 in the final place.
    EXPECT_EQ(IslandsPartySlot::ParseHeroIds("1,2,3,4,5,6,7")[5], 6);
    EXPECT_EQ(IslandsPartySlot::ParseHeroIds(" +12,+-3, 7 "), (std::vector<int>{12, 0, 7, 0, 0, 0})) << "one sign";
    // A count sent as text reads as the reply's other whole numbers do.
    auto count = [](const char* json) { return IslandsDataSet::TryGetJsonInt(Json::parse(json), "n"); };
    EXPECT_EQ(count(R"({"n":" +2 "})"), 2);
    EXPECT_EQ(count(R"({"n":"-1"})"), -1);
    EXPECT_EQ(count(R"({"n":"+-1"})"), std::nullopt);
    EXPECT_EQ(count(R"({"n":null})"), std::nullopt);
    EXPECT_EQ(IslandsPartySlot::ToHeroIdsString({12, 0, 5, 0, 0, 0}), "12,0,5,0,0,0");
    // An empty list is written as empty text and is not padded to six zeros.
    EXPECT_EQ(IslandsPartySlot::ToHeroIdsString({}), "");
    // Both heroes are put on the roster first, so the refusal of hero 12 below can be put down to
    // the ban and not to his being missing.
    IslandsDataSet::ApplyRosterResponse(
        Json::parse(R"({"roster_list":[{"slot":1,"hero_id":5},{"slot":2,"hero_id":12}]})"));
    IslandsDataSet::ApplyPartyGetResponse(Json::parse(
        R"({"party_unlock_count":2,"party_list":[{"slot":1,"hero_ids":"5,0,0,0,0,0"},{"slot":2,"hero_ids":"0,0,0,0,0,0"}]})"));
    // Hero 5 stands in slot 1. Seen from slot 2 he is taken, but seen from slot 1 he is not, so
    // editing a party does not block its own heroes.
    EXPECT_TRUE(IslandsDataSet::IsHeroInOtherPartySlot(5, 2));
    EXPECT_FALSE(IslandsDataSet::IsHeroInOtherPartySlot(5, 1));
    EXPECT_FALSE(IslandsDataSet::CanSetIslandsPartyHero(5, 2));
    EXPECT_FALSE(IslandsDataSet::CanSetIslandsPartyHero(12, 2)) << "a banned hero";
    EXPECT_EQ(IslandsDataSet::GetBattlePartySlot(), 1);
    IslandsDataSet::SetBattlePartySlot(2);
    IslandsDataSet::ClearPlayerSessionData();
    // The session clear puts the unlock count back to 1. It is raised to 2 again before the stored
    // slot 2 is read.
    IslandsDataSet::ApplyPartyUnlockAndStatus(Json::parse(R"({"party_unlock_count":2})"));
    EXPECT_EQ(IslandsDataSet::GetBattlePartySlot(), 2) << "kept on the device";
    // The 0 is a number, so its key settles the matter even though no party has that slot. The
    // current slot stays at 2 and the 1 in the later key is not tried.
    IslandsDataSet::TryApplyBattlePartySlotFromJson(Json::parse(R"({"battle_slot":0,"attack_party_slot":1})"));
    EXPECT_EQ(IslandsDataSet::GetBattlePartySlot(), 2) << "the first key present decides";
}

// A party reply's number keys of the wrong kind count as absent: a null battle slot lets the next key decide, and a
// null unlock count reads as the team battle count.
TEST_F(IslandsDataTest, APartyReplysNullNumberCountsAsAbsent) {
    IslandsDataSet::ApplyPartyUnlockAndStatus(Json::parse(R"({"party_unlock_count":3})"));
    IslandsDataSet::TryApplyBattlePartySlotFromJson(Json::parse(R"({"battle_slot":null,"attack_party_slot":2})"));
    EXPECT_EQ(IslandsDataSet::GetBattlePartySlot(), 2) << "the first key of a number decides";
    // An empty array is no number either, so the search moves on from the first key to the next
    // and takes 3.
    IslandsDataSet::TryApplyBattlePartySlotFromJson(Json::parse(R"({"battle_party_slot":[],"battle_slot":3})"));
    EXPECT_EQ(IslandsDataSet::GetBattlePartySlot(), 3);
    // This entry point replaces a null count with the team battle count, which comes to the same 3
    // here. The call further down skips a null instead, so the two reach one value by different
    // ways.
    IslandsDataSet::ApplyPartyResponse(Json::parse(R"({"party_unlock_count":null})"));
    EXPECT_EQ(IslandsDataSet::PartyUnlockCount(), 3) << "the team battle count, which reads the count held";
    EXPECT_EQ(IslandsDataSet::GetBattlePartySlot(), 3);
    IslandsDataSet::ApplyPartyUnlockAndStatus(Json::parse(R"({"party_unlock_count":null})"));
    EXPECT_EQ(IslandsDataSet::PartyUnlockCount(), 3) << "a null count changes nothing";
}

TEST_F(IslandsDataTest, TheWalletIsReplacedOrPatched) {
    IslandsDataSet::ApplyWallet(Json::parse(R"({"isl_ticket":3,"isl_lg_coin":500,"isl_meteor_stone_2":4})"));
    auto w = IslandsDataSet::Wallet();
    // Meteor stones are counted per item id, so id 2 finds 4 and id 4, not in the reply, gives 0.
    // Tickets have a single balance and ignore the id passed.
    EXPECT_EQ(w->GetAmount(IslandsTarget::IslMeteorStone, 2), 4);
    EXPECT_EQ(w->GetAmount(IslandsTarget::IslMeteorStone, 4), 0);
    EXPECT_EQ(w->GetAmount(IslandsTarget::IslTicket, 7), 3);
    EXPECT_FALSE(PlayerIslandsWallet::IsWalletItem(static_cast<IslandsTarget>(3499)));
    // Only the keys in the patch are touched: the ticket count drops to 1 while the 500 coins
    // stay. The replacement below names tickets alone, and the coins fall to 0.
    IslandsDataSet::MergeWallet(Json::parse(R"({"isl_ticket":1,"isl_shell":"x"})"));
    EXPECT_EQ(IslandsDataSet::Wallet()->isl_lg_coin, 500) << "a patch keeps the rest";
    EXPECT_EQ(IslandsDataSet::Wallet()->isl_ticket, 1);
    IslandsDataSet::ApplyWallet(Json::parse(R"({"isl_ticket":2})"));
    EXPECT_EQ(IslandsDataSet::Wallet()->isl_lg_coin, 0) << "a replacement does not";
    IslandsShopModel row;
    // Objective names are matched with their exact case. The lower-case form is not recognised as
    // a condition, so the row is open even at 0 cleared; the exact form needs 12, and 11 is not
    // enough.
    row.objective = "seasonclearislands";
    row.objective_value = 12;
    EXPECT_TRUE(IslandsShopRules::IsPurchaseUnlocked(&row, 0));
    row.objective = "SeasonClearIslands";
    EXPECT_FALSE(IslandsShopRules::IsPurchaseUnlocked(&row, 11));
    EXPECT_TRUE(IslandsShopRules::IsPurchaseUnlocked(&row, 12));
    auto shop = Bean::makeBean<IslandsShopModel>(Json::parse(R"({"id":1})"));
    // A row that names no cost type is priced in occupy points.
    EXPECT_EQ(shop->costType, IslandsTarget::IslOccupyPoint);
}

TEST_F(IslandsDataTest, PassLevelsAndWhatAClaimGave) {
    // Each level costs 100, so a score of 150 reaches level 1 and leaves 50 towards level 2, a
    // progress of 0.5. Level 9 is not in the table and shows 0.
    IslandsDataSet::ApplyPlayerIslandsPass(
        Json::parse(R"({"content_id":1,"score":150,"base_level":0,"is_premium":true})"));
    EXPECT_EQ(IslandsDataSet::GetIslandsPassReachedLevel(), 1);
    EXPECT_EQ(IslandsDataSet::GetIslandsPassLevelCurrentExp(2), 50);
    EXPECT_FLOAT_EQ(IslandsDataSet::GetIslandsPassLevelProgress(2), 0.5f);
    EXPECT_FLOAT_EQ(IslandsDataSet::GetIslandsPassLevelProgress(9), 0.f);
    EXPECT_TRUE(IslandsDataSet::HasClaimableIslandsPassReward());
    EXPECT_TRUE(IslandsDataSet::Red()->has_islands_pass_reward);
    auto now =
        Bean::makeBean<PlayerIslandsPass>(Json::parse(R"({"base_level":3,"premium_level":1,"is_premium":true})"));
    // The three zeros are the levels claimed before, so the lines cover what lies between them and
    // the new state. They run level by level: coins for base 1, the ticket for premium 1, then
    // coins for base 2. Base 3 is of type None and adds nothing despite its value of 9.
    auto lines = IslandsDataSet::CollectClaimedPassRewards(0, 0, 0, *now);
    ASSERT_EQ(lines.size(), 3u) << "base 1 and 2, premium 1; a None column is no reward";
    EXPECT_EQ(lines[1]->target, IslandsTarget::IslTicket);
    // A score of 300 reaches level 3 and the base claims are at 3 too, so nothing is left to
    // collect.
    IslandsDataSet::ApplyPlayerIslandsPass(Json::parse(R"({"content_id":1,"score":300,"base_level":3})"));
    EXPECT_FALSE(IslandsDataSet::HasClaimableIslandsPassReward());
}

TEST_F(IslandsDataTest, MissionsFollowTheirLatestStep) {
    // The table lists step 2 before step 1, and the front entry is step 1, so the steps are sorted
    // on load or on reading.
    EXPECT_EQ(IslandsDataSet::GetIslandsMissionModelList(false).front()->idx, 1);
    // The reply holds the finished step 1 beside the open step 2 of the same mission. The view
    // must follow step 2, or the player would see a step already cleared.
    IslandsDataSet::ApplyMissionResponse(Json::parse(R"({
        "player_islands_finished_mission":{"mission_id":1,"current_idx":1,"state":"Clear"},
        "player_islands_mission":{"mission_id":1,"current_idx":2,"state":"CanClear"}})"));
    auto view = IslandsDataSet::GetIslandsMissionView(1);
    ASSERT_TRUE(view);
    EXPECT_EQ(view->idx, 2);
    // The reply has no count for the step. Being claimable lifts the shown count to the target of
    // 5.
    EXPECT_EQ(view->current_count, 5) << "a claimable step shows at least its target";
    EXPECT_TRUE(IslandsDataSet::CanClearIslandsMissionNormal);
    EXPECT_TRUE(IslandsDataSet::HasIslandsPassEntryRedDot());
    EXPECT_FALSE(IslandsDataSet::TryApplyMissionRedDotResponse(Json::parse(R"({"player_islands_mission_list":[]})")));
    // An empty page still counts as loaded, and it clears the mission held from the reply above
    // instead of leaving it on show.
    IslandsDataSet::ApplyMissionPage(Json::parse("{}"));
    EXPECT_TRUE(IslandsDataSet::HasLoadedMissionPage);
    EXPECT_TRUE(IslandsDataSet::GetIslandsMissionViewList(false).empty());
    // The placeholder takes the third argument, here 3. When that is 0 the target 5 is shown
    // instead, and with the last flag set the text shows 0 whatever the others say.
    EXPECT_EQ(IslandsMissionModel::FormatObjectiveName("剩{0}", 5, 3, false), "剩3");
    EXPECT_EQ(IslandsMissionModel::FormatObjectiveName("剩{0}", 5, 0, false), "剩5");
    EXPECT_EQ(IslandsMissionModel::FormatObjectiveName("剩{0}", 5, 3, true), "剩0");
}

TEST_F(IslandsDataTest, AnAccountSwitchForgetsThePlayerButNotTheTables) {
    page(R"({"islands_season":{"id":3,"state":"running"},"player_islands":{"max_cleared_small_id":104},
             "player_islands_wallet":{"isl_ticket":3},"free_heal_remain":1})");
    IslandsDataSet::ApplyPageFromConfig();
    IslandsDataSet::SelectedStageDifficulty = 2;
    EXPECT_EQ(IslandsDataSet::GetFreeHealRemainCount(), 1);
    // This page has a used count but no remainder, so the earlier remainder must not linger. The
    // result is worked out as 2 - 1 = 1.
    page(R"({"player_islands":{"free_heal_used":1}})");
    EXPECT_EQ(IslandsDataSet::GetFreeHealRemainCount(), 1) << "the remainder forgotten, the daily two less one used";
    IslandsDataSet::ClearPlayerSessionData();
    EXPECT_EQ(IslandsDataSet::Season()->id, 0);
    EXPECT_EQ(IslandsDataSet::Wallet()->isl_ticket, 0);
    EXPECT_EQ(IslandsDataSet::PartyUnlockCount(), 1);
    // Slots count from 1, so a cleared session edits party 1, while the stage difficulty goes to
    // -1, which stands for no choice.
    EXPECT_EQ(IslandsDataSet::EditingPartySlot, 1);
    EXPECT_EQ(IslandsDataSet::SelectedStageDifficulty, -1);
    EXPECT_TRUE(IslandsDataSet::IslandList().empty());
    // The stage row is still found after the clear. Tables do not belong to a player, so a switch
    // needs no new table load.
    EXPECT_TRUE(IslandsDataSet::GetPveStage(101));
    // A world map page without a season must not bring back the earlier player's running season 3;
    // the season entry stays closed.
    IslandsDataSet::ApplyWorldmapPageData(Json::parse("{}"));
    EXPECT_FALSE(
        IslandsWorldmapEntryRules::IsSeasonOpen(IslandsDataSet::Season()->id, IslandsDataSet::Season()->state));
}

}  // namespace

}  // namespace islands_data_test
