// The attack as the data set keeps it: what the start reply brings (heroes' health, bans, guards), the queues'
// health and the dead-before-battle rule, the round length, the refusal texts, and what the end reply writes back;
// and the duel's own multipliers, caps and same-control window.
#include <gtest/gtest.h>

#include "engine/storage/PreferenceStore.h"
#include "features/battle/battle/records/CombatUnitInfo.h"
#include "features/battle/battle/units/CombatUnit.h"
#include "features/captain/data/CaptainCombatData.h"
#include "features/captain/data/CaptainDataSet.h"
#include "features/contents/islands/battle/CombatIslandsStates.h"
#include "features/contents/islands/data/IslandsDataSet.h"
#include "features/contents/islands/data/IslandsRules.h"
#include "features/contents/islands/screens/PopupIslandRevenueReward.h"
#include "features/heroes/data/HeroDataSet.h"
#include "features/player/data/PlayerDataSet.h"
#include "features/stage/data/PartyDataSet.h"
#include "foundation/core/Locale.h"
#include "support/EngineFixture.h"

namespace islands_battle_data_test {

using namespace features;
using engine::Json;
using foundation::Attribute;
using foundation::Role;

namespace {

// The constants are spliced in as raw JSON objects, so the caller writes the commas between them,
// and an empty string would give an empty list. Island 101 is guarded by heroes 30, 31 and 32,
// island 102 by 40 and 41. Hero 12 is banned by the table itself, which the tests tell apart from
// a ban that a battle's reply brings.
std::string tables(const std::string& consts) {
    return R"({"islands_model_set":{"const":[)" + consts + R"(],
      "pve_stage":[{"small_islands_id":101,"order_no":1,"monster_list":"30 31 32"},
                   {"small_islands_id":102,"order_no":2,"monster_list":"40 41"}],
      "ban":[{"id":1,"ban_type":"Hero","ban_details":"12"}]}})";
}

// A ratio of -1 means that no health was recorded and reads as full; 0 means dead, and values
// between are the share of the maximum left.
UnitInfoRef record(int id, float ratio) {
    auto r = std::make_shared<CombatUnitInfo>();
    r->m_unitModelId = id;
    r->m_remainHpRatio = ratio;
    return r;
}

// IslandsDataSet is static and shared by the whole test program, so each test starts from a
// cleared session with small tables and leaves an empty model behind.
class IslandsBattleDataTest : public testing_support::EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        engine::PreferenceStore::install(std::make_shared<engine::PreferenceStore>());
        IslandsDataSet::ClearPlayerSessionData();
        // A round length of 0 counts as not set, so a battle whose reply names no duration falls
        // back to 60 seconds.
        load(R"({"field":"attack_duration","value":"0"})");
        // The order matters: the page is made from the tables just loaded, and the selection below
        // picks one of that page's islands.
        IslandsDataSet::ApplyPageFromConfig();
        IslandsDataSet::SelectIsland(102);
    }
    void TearDown() override {
        IslandsDataSet::ClearPlayerSessionData();
        IslandsDataSet::InitModel(engine::Json::parse("{}"));
        EngineTest::TearDown();
    }
    // Replaces the tables in the middle of a test. The page is not rebuilt here; a test that needs
    // islands from new tables calls ApplyPageFromConfig itself.
    void load(const std::string& consts) { IslandsDataSet::InitModel(Json::parse(tables(consts))); }
};

// The captain standing beside the duel is the islands line-up's: its data becomes the session's current captain,
// whose equipment the duel's heroes wear the bonus of, in place of the line-up fought before.
TEST_F(IslandsBattleDataTest, TheDuelsCaptainIsTheIslandsLineUpsAndBecomesTheCurrentOne) {
    PlayerDataSet::setPlayerCaptain(Json::parse(R"({"level":10,"grade":1,"battle_power":"1000"})"));
    // Two presets let the line-ups be told apart by id: the Basic party carries preset 1, the
    // IslandsBattle party preset 2.
    CaptainDataSet::SetPlayerPreset(Json::parse(R"([{"preset_id":1},{"preset_id":2}])"));
    PartyDataSet::SetParty(Json::parse(R"([{"type":"Basic","hero_1":0,"hero_2":0,"hero_3":0,"hero_4":0,"hero_5":0,
        "hero_6":0,"captain_preset_id":1},{"type":"IslandsBattle","hero_1":0,"hero_2":0,"hero_3":0,"hero_4":0,
        "hero_5":0,"hero_6":0,"captain_preset_id":2}])"));
    // Making the Basic list sets the current captain as a side effect. Without this step the later
    // change to preset 2 would not show that an earlier captain is replaced.
    PartyDataSet::MakeInfoList(PartyType::Basic);
    ASSERT_NE(PlayerDataSet::captainCombatData, nullptr);
    ASSERT_EQ(PlayerDataSet::captainCombatData->playerPreset->preset_id, 1);
    auto captain = IslandsDataSet::MakePlayerCaptainDisplayInfo();
    ASSERT_NE(captain, nullptr);
    ASSERT_NE(PlayerDataSet::captainCombatData, nullptr);
    EXPECT_EQ(PlayerDataSet::captainCombatData->playerPreset->preset_id, 2);
    // A duel's heroes made before any fight of the session wear the islands line-up's captain too.
    PlayerDataSet::captainCombatData = nullptr;
    // Only the side effect on captainCombatData counts here, so the returned list is ignored and
    // hero 77 needs no row in any table this test loads.
    PartyDataSet::MakeIslandsHeroInfoListFromHeroIds({77}, CombatUnitType::hero);
    ASSERT_NE(PlayerDataSet::captainCombatData, nullptr);
    EXPECT_EQ(PlayerDataSet::captainCombatData->playerPreset->preset_id, 2);
    // These three data sets are filled by this test and not by the fixture, so the test empties
    // them itself.
    CaptainDataSet::reset();
    PartyDataSet::reset();
    PlayerDataSet::reset();
}

// Without a player captain the duel's heroes stand beside a captain of grade 1, not of grade 0.
TEST_F(IslandsBattleDataTest, ADuelsHeroesWithoutACaptainTakeCaptainGradeOne) {
    expectErrors();  // the small hero table lacks the rows a full one has
    HeroDataSet::initModel(Json::parse(R"({"hero_model_set":{"hero_const":{},
      "grade_effect_model":[],"hero_reveal_model":[],
      "hero_model":[{"id":7,"role":"Supporter","attribute":"Wind"}],
      "hero_grade_model":[{"grade":1,"soul_next":20}],"hero_promote_model":[],"hero_promote_bonus_stat_model":[],
      "hero_awake_bonus_stat_model":[],"hero_awake_model":[{"awake":0}],"hero_convert_model":[],
      "hero_convert_awaken_stone_model":[],"hero_skin_model":[{"hero_id":7,"skin_id":0,"idx":700}],
      "hero_facility_model":[],
      "hero_manage_model":[{"hero_id":7,"is_active":true}],"hero_reveal_prob":"",
      "soul_link_const":{"default_count":2,"add_member_count":3,"default_origin_count":3}}})"));
    HeroDataSet::setHeroList(Json::parse(R"({"hero":[{"hero_id":7,"level":3,"grade":1,"battle_power":"0"}]})"));
    // Drops any captain that is still current, which is the precondition for the fallback to grade
    // 1.
    PlayerDataSet::reset();
    auto list = PartyDataSet::MakeIslandsHeroInfoListFromHeroIds({7}, CombatUnitType::hero);
    ASSERT_EQ(list.size(), 1u);
    EXPECT_EQ(list.front()->m_captainGrade, 1);
    // The stored party of a kind gives the same list from its ids; a kind with no party gives none.
    PartyDataSet::SetParty(Json::parse(R"({"type":"Arena","hero_1":0,"hero_2":7,"hero_3":0,"hero_4":0,"hero_5":0,
        "hero_6":0})"));
    auto byParty = PartyDataSet::MakeIslandsHeroInfoList(PartyType::Arena, CombatUnitType::hero);
    ASSERT_EQ(byParty.size(), 1u);
    // Hero 7 stands in hero_2 behind an empty hero_1, yet gets cell 1 as the first hero added;
    // counting places would have given 2.
    EXPECT_EQ(byParty.front()->cellIdx, 1) << "the cells count only the heroes added";
    EXPECT_TRUE(PartyDataSet::MakeIslandsHeroInfoList(PartyType::Tower, CombatUnitType::hero).empty());
    PartyDataSet::reset();
    HeroDataSet::ClearPlayerSessionData();
}

TEST_F(IslandsBattleDataTest, AStartReplyBringsHealthBansAndGuardsForOneBattle) {
    // Good and malformed entries are mixed on purpose: a hero id may come as text, while the id
    // "x", the bare 7, the ban "bad" and the unknown buff must not stop the entries beside them
    // from being read.
    IslandsDataSet::ApplyAttackStart(Json::parse(R"({"battle_token":"t1","attack_duration":45,
        "hero_states":[{"hero_id":"7","hp":300,"max_hp_base":1000,"status":"normal"},{"hero_id":"x","hp":1,"max_hp_base":1},7],
        "player_islands_wallet":{"isl_ticket":2},
        "const":{"banned_hero_ids":[5,"6",0,"bad"],"banned_buffs":["stun","None","NoSuchBuff"]},
        "npc":{"hp_list":[{"hero_id":40,"hp":50,"max_hp":100},{"hero_id":41,"hp":50,"max_hp":0}],"monster_list":"41 40"}})"));
    EXPECT_EQ(IslandsDataSet::BattleToken().value_or(""), "t1");
    EXPECT_FLOAT_EQ(IslandsDataSet::GetAttackDuration(), 45);
    EXPECT_EQ(IslandsDataSet::Wallet()->isl_ticket, 2);
    ASSERT_TRUE(IslandsDataSet::GetPlayerIslandsHero(7));
    EXPECT_EQ(IslandsDataSet::GetPlayerIslandsHero(7)->hp, 300);
    // The bans add up from both sources: 5 and "6" come from the reply, 12 from the ban table.
    EXPECT_TRUE(IslandsDataSet::IsHeroBanned(5) && IslandsDataSet::IsHeroBanned(6) && IslandsDataSet::IsHeroBanned(12));
    EXPECT_TRUE(IslandsDataSet::IsBuffBanned(BuffType::Stun));
    // The reply's guard list wins over the table's "40 41", and its order is kept.
    EXPECT_EQ(IslandsDataSet::GetSelectedIsland()->guardHeroIds, (std::vector<int>{41, 40}));
    // Hero 40 has 50 of 100, hence 0.5. A hero left out of the map counts as unhurt, so a maximum
    // of 0 must not produce an entry.
    EXPECT_FLOAT_EQ(IslandsDataSet::GetDefenderHpRatiosOrFallback().at(40), 0.5f);
    EXPECT_FALSE(IslandsDataSet::GetDefenderHpRatiosOrFallback().count(41)) << "no usable maximum: full health";

    std::vector<UnitInfoRef> queue{record(40, -1), record(41, -1), record(7, -1)};
    // Hero 41 has no entry in the map, so its record keeps -1 instead of being set to 0, which
    // would mean dead.
    IslandsDataSet::ApplyBattleHpRatios(queue, {{40, 0.0f}, {7, 0.3f}});
    EXPECT_FLOAT_EQ(queue[0]->m_remainHpRatio, 0);
    EXPECT_FLOAT_EQ(queue[1]->m_remainHpRatio, -1);
    // A start below 0 searches from the front. Index 0 holds ratio 0 and is skipped; index 1 holds
    // -1 and counts as alive.
    EXPECT_EQ(IslandsDataSet::FindNextAliveBattleIndex(&queue, -5), 1) << "only exactly 0 is dead before the battle";
    // Index 3 is already past the three records, so the search ends with -1.
    EXPECT_EQ(IslandsDataSet::FindNextAliveBattleIndex(&queue, 3), -1);

    // Ends the battle: the token, the reply's bans and its 45 seconds go, while the table's ban of
    // hero 12 stays.
    IslandsDataSet::ClearBattleQueues();
    EXPECT_FALSE(IslandsDataSet::BattleToken());
    EXPECT_FALSE(IslandsDataSet::IsBuffBanned(BuffType::Stun)) << "the battle's own bans end with it";
    EXPECT_TRUE(IslandsDataSet::IsHeroBanned(12));
    EXPECT_FLOAT_EQ(IslandsDataSet::GetAttackDuration(), 60) << "no round time anywhere: a minute";
}

TEST_F(IslandsBattleDataTest, AGuardListKeepsTheElementsWhoseTextIsAWholeNumber) {
    struct Case {
        const char* token;
        std::vector<int> ids;
    };
    // Elements may be numbers or text with spaces around it, and 103.0 counts as whole. Outside an
    // array, a string is split at its spaces and a single number is a list of one.
    const Case cases[] = {
        {R"([101,"102",103.0," 104 "])", {101, 102, 103, 104}},
        // A fraction, a truth value, a nested list and ids of 0 or below are no hero.
        {R"([104.5,true,[105],0,-3,"x",106])", {106}},
        {R"("101 102")", {101, 102}},
        {R"(107)", {107}},
        {R"([])", {}},
    };
    for (auto& c : cases) {
        auto ids = IslandsDataSet::ParseHeroIdList(Json::parse(c.token));
        // The result is optional, so it is checked before it is dereferenced; an empty array still
        // gives a list, only one without ids.
        ASSERT_TRUE(ids) << c.token;
        EXPECT_EQ(*ids, c.ids) << c.token;
    }
    // A Json without a value gives no list at all, which callers can tell from a list that is
    // empty.
    EXPECT_FALSE(IslandsDataSet::ParseHeroIdList(Json()));
}

// The only guard, 12, is banned, so the hero table supplies the replacements: 9 is taken, 12
// skipped, then 3 and 7. The queue stops at three although 5 is allowed as well.
TEST_F(IslandsBattleDataTest, AnIslandWhoseGuardsAreAllBannedIsHeldByTheFirstAllowedHeroesInTableOrder) {
    IslandsDataSet::InitModel(Json::parse(R"({"islands_model_set":{"const":[],
      "pve_stage":[{"small_islands_id":101,"order_no":1,"monster_list":"12"}],
      "ban":[{"id":1,"ban_type":"Hero","ban_details":"12"}],
      "hero":[{"id":9},{"id":12},{"id":3},{"id":7},{"id":5}]}})"));
    // SetUp built its page from other tables, so the page and the selection are made again after
    // the new model.
    IslandsDataSet::ApplyPageFromConfig();
    IslandsDataSet::SelectIsland(101);
    auto queue = IslandsDataSet::BuildGuardQueue(IslandsDataSet::GetSelectedIsland().get());
    std::vector<int> ids, cells;
    for (auto& r : queue) ids.push_back(r->m_unitModelId), cells.push_back(r->cellIdx);
    EXPECT_EQ(ids, (std::vector<int>{9, 3, 7}));
    EXPECT_EQ(cells, (std::vector<int>{1, 2, 3}));
}

TEST_F(IslandsBattleDataTest, TheRefusalOfLowHealthNamesTheRequiredShareRoundedHalfToEven) {
    struct Case {
        const char* ratio;
        const char* shown;
    };
    // 0.125 is 12.5 percent and goes down to the even 12, while 0.375 is 37.5 and goes up to the
    // even 38. Ordinary rounding would show 13 for the first and 23 for 0.225.
    for (auto c : {Case{"0.125", "12"}, Case{"0.375", "38"}, Case{"0.8", "80"}, Case{"0.225", "22"}}) {
        load(std::string(R"({"field":"hero_attack_island_req_hp_ratio","value":")") + c.ratio + R"("})");
        EXPECT_NE(IslandsDataSet::GetStartErrorText("islands_hero_hp_low").find(c.shown), std::string::npos) << c.ratio;
    }
    EXPECT_EQ(IslandsDataSet::GetStartErrorText(""), "");
    // Any other code is its own key and its own default: the servers' message may be words.
    foundation::Locale::localeDataSet("told_in_words||Not enough.\nSERVER_odd_code||Refused.");
    EXPECT_EQ(IslandsDataSet::GetStartErrorText("told_in_words"), "Not enough.");
    // The text stored under SERVER_odd_code is not looked up, so the bare code comes back.
    EXPECT_EQ(IslandsDataSet::GetStartErrorText("odd_code"), "odd_code");
    EXPECT_EQ(IslandsDataSet::GetStartErrorText("The season is closed."), "The season is closed.");
    // The texts are shared by the whole program, so both keys are blanked again for the tests that
    // follow.
    foundation::Locale::localeDataSet("told_in_words||\nSERVER_odd_code||");
}

TEST_F(IslandsBattleDataTest, AnEndReplyTakesEachHerosHealthFromItsFirstSource) {
    // Hero 8 starts at full health on a base of 5000, whereas the reply's battle counts it against
    // 1000. Its 300 of 1000 is a ratio of 0.3, and 0.3 of 5000 gives the 1500 expected below.
    IslandsDataSet::UpsertPlayerIslandsHero(Json::parse(R"({"hero_id":8,"hp":5000,"max_hp_base":5000})"), 8);
    // A bonus has to exist first, or the null in the reply would have nothing to clear.
    IslandsDataSet::ApplyPlayerIslandsAtk(Json::parse(R"({"small_islands_id":101,"atk_value":0.1})"));
    // Hero 9 is known only from the battle's local report, neither from the reply nor from the
    // roster, so its record is built from this entry.
    auto local = engine::makeRef<IslandsBattleLogHero>();
    local->hero_id = 9;
    local->hp = 250;
    local->max_hp = 1000;
    // Hero 7 is reported with 1 health both here and in the reply's attacker list; neither may
    // override the 900 of its full state.
    auto stale = engine::makeRef<IslandsBattleLogHero>();
    stale->hero_id = 7;
    stale->hp = 1;
    stale->max_hp = 1000;
    IslandsDataSet::ApplyAttackEnd(Json::parse(R"({
        "player_islands_hero":[{"hero_id":7,"hp":900,"max_hp_base":1000}],
        "attacker":{"heroes":[{"hero_id":7,"hp":1,"max_hp":1000},{"hero_id":8,"hp":300,"max_hp":1000}]},
        "player_islands_atk":null,
        "occupied_island":{"small_island_id":102,"bbg_islands_id":3}})"),
                                   {local, stale});
    EXPECT_EQ(IslandsDataSet::GetPlayerIslandsHero(7)->hp, 900) << "the full state wins over the battle's health";
    EXPECT_EQ(IslandsDataSet::GetPlayerIslandsHero(8)->hp, 1500) << "its own base takes the battle's ratio";
    ASSERT_TRUE(IslandsDataSet::GetPlayerIslandsHero(9)) << "a reported hero without a state is added";
    EXPECT_EQ(IslandsDataSet::GetPlayerIslandsHero(9)->max_hp_base, 1000);
    EXPECT_EQ(IslandsDataSet::GetPlayerIslandsHero(9)->status, "normal");
    EXPECT_FALSE(IslandsDataSet::PlayerIslandsAtk()) << "a null bonus clears it";
    EXPECT_EQ(IslandsDataSet::GetIsland(102)->status, IslandsStatus::SelfOccupied);
    // A null under the first name counts as absent: the states come under the second.
    IslandsDataSet::ApplyAttackEnd(Json::parse(R"({"player_islands_hero":null,
        "hero_states":{"hero_id":8,"hp":4000,"max_hp_base":5000},
        "attacker":{"heroes":[{"hero_id":8,"hp":100,"max_hp":1000}]}})"),
                                   {});
    // Here the states are a single object instead of an array, and still win: the battle's 100 of
    // 1000 would have made 500.
    EXPECT_EQ(IslandsDataSet::GetPlayerIslandsHero(8)->hp, 4000);
}

TEST_F(IslandsBattleDataTest, TheDuelsFactorsFollowTheConstantsOnlyInTheirPairs) {
    load(R"({"field":"fire_beat_wind","value":"1.3"},{"field":"meleedealer_deat_supporter","value":"1.2"},
            {"field":"dying_damage_mul","value":"1.5"},{"field":"water_beat_fire","value":"0"},
            {"field":"isl_hero_atkspd_max","value":"300"})");
    EXPECT_FLOAT_EQ(IslandsDataSet::GetAttributeBeatMul(Attribute::Fire, Attribute::Wind), 1.3f);
    EXPECT_FLOAT_EQ(IslandsDataSet::GetAttributeBeatMul(Attribute::Wind, Attribute::Fire), 1) << "no reverse";
    EXPECT_FLOAT_EQ(IslandsDataSet::GetAttributeBeatMul(Attribute::Water, Attribute::Fire), 1) << "0 is off";
    EXPECT_FLOAT_EQ(IslandsDataSet::GetAttributeBeatMul(Attribute::Chaos, Attribute::Wind), 1);
    EXPECT_FLOAT_EQ(IslandsDataSet::GetRoleBeatMul(Role::MeleeDealer, Role::Supporter), 1.2f);
    CombatUnitInfo dying, fine;
    dying.isIslandsDying = true;
    EXPECT_FLOAT_EQ(IslandsDataSet::GetDyingTakenMul(&dying), 1.5f);
    EXPECT_FLOAT_EQ(IslandsDataSet::GetDyingTakenMul(&fine), 1);
    // The cap constant is 300, so 450 is cut down to it.
    EXPECT_EQ(static_cast<int>(IslandsDataSet::ClampIslandsAtkSpd(BBNumber(450))), 300);
    EXPECT_EQ(static_cast<int>(IslandsDataSet::ClampIslandsSkillProb(BBNumber(0.9))), 0) << "no cap: unchanged";

    IslandsSameTypeControlImmunity window;
    // A control of kind 16 lands at time 10 with a window of 3 seconds. Times 10.5 and 12.9 fall
    // inside it; 13.0 is 10 + 3 and already outside, so the end is exclusive.
    window.RecordSuccessfulControl(true, true, 16, 10, 3);
    EXPECT_TRUE(window.ShouldBlock(true, true, 16, 10.5f, 3));
    EXPECT_TRUE(window.ShouldBlock(true, true, 16, 12.9f, 3));
    EXPECT_FALSE(window.ShouldBlock(true, true, 16, 13.0f, 3)) << "the window ends";
    EXPECT_FALSE(window.ShouldBlock(true, true, 19, 11, 3)) << "another kind lands";
    EXPECT_FALSE(window.ShouldBlock(false, true, 16, 11, 3)) << "only in the islands fight";
    window.RecordSuccessfulControl(true, false, 17, 10, 3);
    EXPECT_FALSE(window.IsImmune(17, 11)) << "debuffs never start a window";
}

TEST_F(IslandsBattleDataTest, SnapshotsReportTheHealthBeforeTheBattle) {
    auto half = record(30, 0.5f), unset = record(31, -1), none = record(32, 0.3f);
    half->m_baseStat[foundation::StatType::MaxHp] = BBNumber(999);
    unset->m_baseStat[foundation::StatType::MaxHp] = BBNumber(999);
    IslandsDataSet::UpsertPlayerIslandsHero(Json::parse(R"({"hero_id":32,"hp":700,"max_hp_base":600})"), 32);
    // Four records go in and three snapshots come out, because a record with id 0 is an empty
    // place. Half of 999 is 499.5, reported as 500.
    auto snaps = CombatIslandsState::BuildPartySnapshots({half, unset, none, record(0, 1)});
    ASSERT_EQ(snaps.size(), 3u);
    EXPECT_EQ(snaps[0]->hp, 500) << "halves away from zero";
    EXPECT_EQ(snaps[1]->hp, 999);
    EXPECT_EQ(snaps[2]->max_hp, 600) << "a record without base health falls back to the roster";
    // The roster's 700 is cut to its maximum of 600, and the record's own ratio of 0.3 is not
    // applied, which would have given 180.
    EXPECT_EQ(snaps[2]->hp, 600);
}

TEST(IslandsRevenueTest, PendingIncomeIsSummedByKindAndTheEarningTimeNeverRunsBackwards) {
    using P = PopupIslandRevenueReward;
    // Sums is ordered by kind and then by id, which the iterator steps below rely on.
    P::Sums sums;
    // Kinds match whatever their letter case, and amounts may be text. The id after IslShell is
    // dropped, so 10 and 5 join under id 0 as 15, while the stones keep ids 2 and 5 apart. An
    // unknown kind and an amount of 0 leave no entry, hence three sums.
    P::AppendPendingEntries(
        R"({"IslMeteorStone:2":3,"islmeteorstone:5":"1","IslShell:7":10,"IslShell":5,"Nope":9,"IslLgCoin":0})", sums);
    ASSERT_EQ(sums.size(), 3u);
    auto it = sums.begin();
    EXPECT_EQ(it->first, (P::RewardKey{P::Target::IslShell, 0}));
    EXPECT_EQ(static_cast<int>(it->second), 15);
    ++it;
    EXPECT_EQ(it->first, (P::RewardKey{P::Target::IslMeteorStone, 2}));
    ++it;
    EXPECT_EQ(it->first, (P::RewardKey{P::Target::IslMeteorStone, 5}));
    P::Sums none;
    // Text that cannot be parsed adds nothing and throws nothing, just like an empty object.
    P::AppendPendingEntries("{not json", none);
    P::AppendPendingEntries("{}", none);
    EXPECT_TRUE(none.empty());
    // The arguments are the current time, the start, the cap and whether anyone is stationed. Here
    // 1000 - 1010 is -10, which is raised to 0.
    EXPECT_EQ(P::EarnedSeconds(1000, 1010, 3600, true), 0) << "a lagging clock right after a claim";
    EXPECT_EQ(P::EarnedSeconds(10000, 1000, 0, true), 0) << "no cap: nothing to earn, the cap is reached at once";
    // 9000 seconds have passed, but the cap holds the result at 3600.
    EXPECT_EQ(P::EarnedSeconds(10000, 1000, 3600, true), 3600);
    EXPECT_EQ(P::EarnedSeconds(10000, 1000, 3600, false), 0) << "nobody stationed earns nothing";
}

}  // namespace

}  // namespace islands_battle_data_test
