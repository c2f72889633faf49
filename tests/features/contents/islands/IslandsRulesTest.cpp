// The islands' pure rules: health ratios and the health a battle leaves, the time-out and the speeds, the battle
// report's JSON, the roster's places and pickers, medicine, and the kinds of meteor stone lines.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "features/contents/islands/data/IslandsRules.h"

namespace islands_rules_test {

using namespace features;
using engine::Json;

namespace {

TEST(IslandsRulesTest, HealthRatiosAndTheHealthABattleLeaves) {
    // A ratio is held within 0 and 1, so 150 of 100 gives 1 and -5 of 100 gives 0. A maximum of
    // zero or a health that is NaN gives no ratio, since neither can be divided into a meaningful
    // share.
    EXPECT_EQ(IslandsBattleHpRules::TryGetRatio(150, 100), 1.f);
    EXPECT_EQ(IslandsBattleHpRules::TryGetRatio(-5, 100), 0.f);
    EXPECT_FALSE(IslandsBattleHpRules::TryGetRatio(5, 0));
    EXPECT_FALSE(IslandsBattleHpRules::TryGetRatio(NAN, 10));
    // Only a ratio of exactly 0 or one that starts there counts as dead here; -1 does not, so a
    // hero with a negative ratio is still sent into the fight.
    EXPECT_FALSE(IslandsBattleHpRules::IsPreBattleDead(-1));
    EXPECT_TRUE(IslandsBattleHpRules::IsPreBattleDead(0));
    std::vector<float> ratios{0, -1, 0};
    // The -1 at index 1 counts as alive, so the search passes the dead hero at 0 and stops there.
    // A negative start searches from the beginning; from index 2 only a dead hero is left and the
    // answer is -1.
    EXPECT_EQ(IslandsBattleHpRules::FindNextAliveIndex(&ratios, -5), 1);
    EXPECT_EQ(IslandsBattleHpRules::FindNextAliveIndex(&ratios, 2), -1);
    std::vector<IslandsBattleHpEntry> two{{1, 50, 100}, {2, 100, 100}};
    std::vector<int> four{1, 2, 3, 4};
    // Heroes 3 and 4 have no entry and count as full: (0.5 + 1 + 1 + 1) / 4 = 0.875. Leaving them
    // out would give 0.75.
    EXPECT_FLOAT_EQ(*IslandsBattleHpRules::TryGetIslandNpcTotalRatio(&four, two), 0.875f);
    EXPECT_FALSE(IslandsBattleHpRules::TryGetTotalRatio({{1, 5, 0}}));
    // What carries over is the share of health, not the figure: 600 of 1000 is 0.6, and 0.6 of the
    // lasting maximum 5000 is 3000. With no lasting maximum (0) the battle's own is kept, and one
    // that would round to 0, such as 0.4, becomes 1 so that later ratios can still be taken.
    auto kept = IslandsBattleHpRules::TryResolvePersistentHp(600, 1000, 5000);
    EXPECT_EQ(kept->hp, 3000);
    EXPECT_EQ(kept->maxHpBase, 5000);
    EXPECT_EQ(IslandsBattleHpRules::TryResolvePersistentHp(600, 1000, 0)->maxHpBase, 1000);
    EXPECT_EQ(IslandsBattleHpRules::TryResolvePersistentHp(0.2, 0.4, 0)->maxHpBase, 1);
    // Halves round up, negatives become 0, and a value too large for 64 bits stops at INT64_MAX,
    // because converting it directly is undefined in C++.
    EXPECT_EQ(IslandsBattleHpRules::ToHpLong(2.5), 3);
    EXPECT_EQ(IslandsBattleHpRules::ToHpLong(0.49), 0);
    EXPECT_EQ(IslandsBattleHpRules::ToHpLong(-1), 0);
    EXPECT_EQ(IslandsBattleHpRules::ToHpLong(1e300), INT64_MAX);
    // Reported entries: full records, ratios, bare numbers; a negative ratio is no entry.
    auto entry = [](const char* j) { return IslandsBattleHpRules::TryParseNpcHpEntry(Json::parse(j)); };
    EXPECT_EQ(entry(R"({"hero_id":5,"hp":30,"max_hp":120})")->max_hp, 120);
    EXPECT_EQ(entry(R"({"id":5,"hp_ratio":0.5})")->hero_id, 5);
    // A bare number has no hero id or maximum beside it; it is kept unrounded as the health.
    EXPECT_EQ(entry("0.4")->hp, 0.4);
    EXPECT_FALSE(entry(R"({"hero_id":5,"hp_ratio":-1})"));
    // Surrounding spaces and letter case are ignored, and a word outside the known states falls
    // back to "none".
    EXPECT_EQ(IslandsNpcStatusRules::Normalize(" In_Progress "), "in_progress");
    EXPECT_EQ(IslandsNpcStatusRules::Normalize("held"), "none");
}

TEST(IslandsRulesTest, RoundsSpeedsAndTheReport) {
    // On time-out a tie goes to the defender: the attacker must have the strictly higher ratio.
    EXPECT_FALSE(IslandsBattleRoundRules::ResolveTimeout(0.5f, 0.5f).attacker_wins);
    EXPECT_TRUE(IslandsBattleRoundRules::ResolveTimeout(0.6f, 0.5f).counts_as_kill);
    // An unknown mode falls back to 0, and stepping past mode 3 wraps to 0.
    EXPECT_EQ(IslandsBattleSpeedRules::NormalizeMode(7), 0);
    EXPECT_EQ(IslandsBattleSpeedRules::NextMode(3), 0);
    EXPECT_EQ(IslandsBattleSpeedRules::GetLabel(2), "x6");
    EXPECT_EQ(IslandsBattleSpeedRules::GetTimeScale(3), 12.f);
    IslandsBattleHeroPayload::Stats stats;
    // The map starts empty: the first kill creates the hero's record and the second adds to it.
    IslandsBattleHeroPayload::RecordKill(&stats, 7);
    IslandsBattleHeroPayload::RecordKill(&stats, 7);
    EXPECT_EQ(stats[7]->kills, 2);
    auto snap = [](int id, int64_t hp) {
        auto h = engine::makeRef<IslandsBattleLogHero>();
        h->hero_id = id;
        h->hp = hp;
        h->max_hp = 100;
        return h;
    };
    // The snapshot with hero id 0 is an empty place and is dropped, which leaves two heroes in
    // their given order.
    auto party = IslandsBattleHeroPayload::CompleteParty({snap(6, 40), snap(7, 90), snap(0, 1)}, stats);
    ASSERT_EQ(party.size(), 2u);
    EXPECT_EQ(party[0]->hp, 40) << "a hero that never fought reports its health as it was";
    EXPECT_EQ(party[1]->kills, 2);
    EXPECT_EQ(IslandsBattleHeroPayload::MakeJson({}), "[]");
    EXPECT_EQ(IslandsBattleHeroPayload::MakeJson({snap(6, 40)}),
              R"([{"hero_id":6,"damage":0,"taken":0,"kills":0,"hp":40,"max_hp":100}])");
    // JSON has no word for a figure that is not finite: the whole report would fail to parse on the servers.
    auto spoiled = snap(8, 10);
    spoiled->damage = std::numeric_limits<float>::quiet_NaN();
    spoiled->taken = 12.5f;
    EXPECT_EQ(IslandsBattleHeroPayload::MakeJson({spoiled}),
              R"([{"hero_id":8,"damage":0,"taken":12.5,"kills":0,"hp":10,"max_hp":100}])");
}

TEST(IslandsRulesTest, RosterPlacesAndPickers) {
    std::vector<int> a{5, 5, 7}, b{5, 0, 7};
    // The repeated hero 5 does not fill a second place, and a 0 fills none. A roster of size 0 is
    // never full.
    EXPECT_FALSE(IslandsRosterRules::IsFull(&a, 3));
    EXPECT_TRUE(IslandsRosterRules::IsFull(&b, 2));
    EXPECT_FALSE(IslandsRosterRules::IsFull(&b, 0));
    std::vector<int> chosen{1, 9, 0};
    // Hero 9 already stands in place 2, so it may be chosen again for that place but not for place
    // 3. The last argument, when true, refuses even hero 4, who stands nowhere.
    EXPECT_TRUE(IslandsRosterRules::CanSelectHero(&chosen, 2, 3, 9, false));
    EXPECT_FALSE(IslandsRosterRules::CanSelectHero(&chosen, 3, 3, 9, false));
    EXPECT_FALSE(IslandsRosterRules::CanSelectHero(&chosen, 3, 3, 4, true));
    EXPECT_EQ(IslandsRosterRules::ResolveSlotState(19, 25, 3), IslandsRosterSlotState::Locked);
    EXPECT_EQ(IslandsRosterRules::ResolveSlotState(2, 3, 0), IslandsRosterSlotState::Empty);
    // Both bounds belong to the better colour: 60 percent still gives 0 and 30 percent still gives
    // 1. A maximum of 0 gives the lowest colour, 2.
    for (auto [hp, color] : {std::pair{60, 0}, {59, 1}, {30, 1}, {29, 2}})
        EXPECT_EQ(IslandsRosterRules::GetHpColorIndex(hp, 100), color) << hp;
    EXPECT_EQ(IslandsRosterRules::GetHpColorIndex(5, 0), 2);
    EXPECT_FLOAT_EQ(IslandsRosterRules::GetHpRatio(1, 3), 1.f / 3.f);
    EXPECT_EQ(IslandsRosterRules::MakeHeroesJson({}), "[]");
    EXPECT_EQ(IslandsRosterRules::MakeHeroesJson({{0, 1, 1}, {4, 10, 10}}), R"([{"hero_id":4,"hp":10,"max_hp":10}])");
    EXPECT_EQ(IslandsRosterRules::MakeHeroIds({3, 0, 8}), "3,8");
    std::function<int(const int&)> id = [](const int& h) { return h; };
    std::function<bool(const int&)> any = [](const int&) { return true; };
    // The recommended heroes come out in the rule's own order, 72 before 76, whatever order they
    // arrived in; the others follow.
    EXPECT_EQ(IslandsRosterRules::MoveRecommendedAvailableToFront<int>({76, 10, 72}, id, any),
              (std::vector<int>{72, 76, 10}));
    std::function<bool(const int&)> odd = [](const int& h) { return h % 2 == 1; };
    // The sort is stable: the selected 1 and 3 go last, and each group keeps its order.
    EXPECT_EQ(IslandsRosterRules::SortSelectedLast<int>({1, 2, 3, 4}, odd), (std::vector<int>{2, 4, 1, 3}));
}

TEST(IslandsRulesTest, MedicineIsCheckedBeforeItIsAskedFor) {
    using M = IslandsMedicineMode;
    using V = IslandsMedicineValidation;
    EXPECT_EQ(IslandsRosterRules::ValidateMedicine(M::Heal, 100, 100, true, 3), V::HpHealthy);
    // A maximum of 0 means the hero's state is not known, which is reported before the question of
    // whether it is dying.
    EXPECT_EQ(IslandsRosterRules::ValidateMedicine(M::Undying, 0, 0, false, 3), V::HeroStateMissing);
    EXPECT_EQ(IslandsRosterRules::ValidateMedicine(M::Heal, 40, 100, false, 0), V::ItemNotEnough);
    // Zero health alone is not enough for the undying medicine; the dying flag decides.
    EXPECT_EQ(IslandsRosterRules::ValidateMedicine(M::Undying, 0, 100, false, 1), V::NotDying);
    EXPECT_EQ(IslandsRosterRules::ValidateMedicine(M::None, 0, 100, false, 1), V::ModeNotSelected);
    EXPECT_EQ(IslandsRosterRules::ToggleMedicineMode(M::Heal, M::Heal), M::None);
    EXPECT_EQ(IslandsRosterRules::ToggleMedicineMode(M::Heal, M::Undying), M::Undying);
}

TEST(IslandsRulesTest, MeteorStoneLinesFindTheirKind) {
    // The kind is read from the key's ending, so a null value still tells it. Two different kinds
    // are ambiguous and give 0.
    EXPECT_EQ(IslandsRewardRules::InferMeteorStoneRewardId(Json::parse(R"({"isl_meteor_stone_2":null})")), 2);
    EXPECT_EQ(
        IslandsRewardRules::InferMeteorStoneRewardId(Json::parse(R"({"isl_meteor_stone_1":1,"isl_meteor_stone_3":1})")),
        0);
    // The target is compared without regard to case, and a reward_id of 0 gives way to id.
    EXPECT_EQ(
        IslandsRewardRules::ReadMeteorStoneRewardId(Json::parse(R"({"target":"islmeteorstone","reward_id":0,"id":3})")),
        3);
    EXPECT_EQ(IslandsRewardRules::ReadMeteorStoneRewardId(Json::parse(R"({"target":"IslMeteorStone","reward_id":-2})")),
              0);
    EXPECT_EQ(IslandsRewardRules::ReadMeteorStoneRewardId(Json::parse(R"({"target":"IslLgCoin","reward_id":2})")), 0);
    // An id is read as every whole number of a reply is; a negative one, a fraction or a word is none.
    for (auto [value, id] : std::vector<std::pair<const char*, int>>{
             {R"(" 2 ")", 2}, {R"("+2")", 2}, {"2", 2}, {R"("-2")", 0}, {"2.5", 0}, {R"("two")", 0}, {"null", 0}})
        EXPECT_EQ(IslandsRewardRules::ParsePositiveInt(Json::parse(value)), id) << value;
    using foundation::ResultItemUtil;
    auto stone = [] { return ResultItemUtil::MakeResultItem(IslandsTarget::IslMeteorStone, 0, 1); };
    IslandsRewardRules::Lines lines{stone(), ResultItemUtil::MakeResultItem(IslandsTarget::IslLgCoin, 0, 1), stone()};
    std::vector<int> ids{0, 2, 3};
    // Zeros in the id list are skipped, and only stone lines take an id. The coin line uses none
    // up, so the last stone still gets 3.
    IslandsRewardRules::FillMissingMeteorStoneRewardIds(&lines, &ids);
    EXPECT_EQ(lines[0]->reward_id, 2);
    EXPECT_EQ(lines[1]->reward_id, 0);
    EXPECT_EQ(lines[2]->reward_id, 3);
    IslandsRewardRules::Lines three{stone(), stone(), stone()};
    IslandsRewardRules::FillMissingMeteorStoneRewardIdsFromResultRows(
        &three, Json::parse(R"([{"target":"IslMeteorStone","reward_id":1},{"target":"IslMeteorStone"}])"));
    // Ids are not reused: the second row names no kind, so its line stays 0 instead of repeating
    // the first row's 1.
    EXPECT_EQ(three[0]->reward_id, 1);
    EXPECT_EQ(three[1]->reward_id, 0);
    EXPECT_EQ(three[2]->reward_id, 0) << "no row for the third line";
}

}  // namespace

}  // namespace islands_rules_test
