// The raid's actions on the servers: a summon within the best record for a stone, fights that only the started
// fight may report and that break hearts by the health's share, the summoner's last fight opening the raid to
// others, collections, searches within their price, and sweeps within the sweep record.
#include "SandboxFixture.h"

namespace sandbox_testing {
namespace raid_actions_test {
namespace {

using sandbox::intAt;
namespace json = boost::json;

// Plays raid requests against the veteran's account and compares each reply with the raid state
// stored after it. A fight is a battle_start followed by a battle_finish for the same battle_id,
// and the tests keep to that order except where they expect a refusal. Raid 1001 is the running
// one that they fight, while 1003 is already cleared and waits to be collected. Many checks take a
// value before an action and compare it afterwards, so moving a request past such a reading
// changes what is tested.
class RaidSandboxTest : public VeteranSandboxTest {
protected:
    // Asks for the stored account anew at each call, so a value kept from before an action has to
    // be held in a local.
    json::object raidState() { return stored().at("player_raid").as_object(); }
    // Takes a page's reply, where raid_battle_info_my is an array. An unknown id gives an empty
    // object, on which the caller's at() throws and so fails the test.
    json::object mine(const json::object& reply, int64_t id) {
        for (auto& r : reply.at("raid_battle_info_my").as_array())
            if (intAt(r.as_object(), "battle_id") == id) return r.as_object();
        return {};
    }
};

// Both refusals answer 406, so their order tells them apart: level 11 is tried while raid 1001
// still holds the place, level 13 only once that raid is open to others.
TEST_F(RaidSandboxTest, APageTellsTheVeteransRaidsAndASummonStaysWithinTheBestRecord) {
    auto page = post("/game/raid/page");
    ASSERT_EQ(page.status, 200);
    EXPECT_EQ(page.response().at("raid_battle_info_my").as_array().size(), 4u);
    EXPECT_EQ(page.response().at("raid_battle_info_other").as_array().size(), 4u) << "the rivals' raids";
    EXPECT_EQ(post("/game/raid/summon", {{"use_adv", "False"}, {"tier", "3"}, {"level", "11"}}).status, 406)
        << "a raid of the player's still runs";
    // Spend the current raid's fights so that it opens to others.
    for (int k = 0; k < 2; ++k) {
        ASSERT_EQ(post("/game/raid/battle_start", {{"battle_id", "1001"}}).status, 200);
        // Health is left over and no win is claimed, so the raid stays uncleared and only its
        // fights are used up.
        auto finish = post("/game/raid/battle_finish",
                           {{"battle_id", "1001"}, {"damage", "1000"}, {"remain_hp", "1e20"}, {"is_win", "False"}});
        ASSERT_EQ(finish.status, 200);
    }
    EXPECT_TRUE(mine(post("/game/raid/page").response(), 1001).at("can_assist").as_bool());
    EXPECT_EQ(post("/game/raid/summon", {{"use_adv", "False"}, {"tier", "3"}, {"level", "13"}}).status, 406)
        << "above the best record";
    int64_t stones = intAt(raidState(), "summon_stone");
    // Level 30 passes at tier 2 although level 13 was refused at tier 3, so the tier weighs before
    // the level in the record.
    auto summon = post("/game/raid/summon", {{"use_adv", "False"}, {"tier", "2"}, {"level", "30"}});
    ASSERT_EQ(summon.status, 200);
    EXPECT_EQ(intAt(raidState(), "summon_stone"), stones - 1);
    // The summon's reply holds the new raid as a single object, not the array a page gives, so
    // mine() does not fit here.
    EXPECT_EQ(intAt(summon.response().at("raid_battle_info_my").as_object(), "level"), 30);
}

// The raid's seasons are numbered from its first, one a fortnight: the page reads a season in the tens, not the
// fortnights since 1970, and the number moves on with the season's end.
TEST_F(RaidSandboxTest, TheSeasonsAreNumberedFromTheFirstOneAFortnight) {
    // Each call posts the page again, so it shows the season at the clock's present time.
    auto season = [&] { return post("/game/raid/page").response().at("raid_season").as_object(); };
    auto now = season();
    int64_t id = intAt(now, "id");
    EXPECT_GE(id, 1);
    // Fifty years hold about 1300 fortnights, so a bound of 200 tells the two ways of counting
    // apart.
    EXPECT_LT(id, 200) << "counted from 1970";
    EXPECT_EQ(intAt(raidState(), "season_id"), id);
    // The clock moves by a distance, not to a time: with 1000 seconds left in the season it moves
    // 1060, a minute into the next.
    servers->clock().move(intAt(now, "end_at") - servers->clock().now() + 60);
    auto next = season();
    EXPECT_EQ(intAt(next, "id"), id + 1);
    // Seasons meet without a gap, the new one starting at the very second the old one ends.
    EXPECT_EQ(intAt(next, "start_at"), intAt(now, "end_at"));
    EXPECT_EQ(intAt(raidState(), "season_id"), id + 1);
}

// The raid pass scores the season's raid points: its score is the raid's record of them, from the start and as a
// fight pays more.
TEST_F(RaidSandboxTest, TheRaidPassScoresTheSeasonsRaidPoints) {
    // Gives -1 when the account has no pass 2, which cannot match the points because they are
    // checked to be above zero. The account is held in a local so that the array outlives the
    // loop.
    auto passScore = [&] {
        auto account = stored();
        for (auto& s : account.at("player_pass_season").as_array())
            if (intAt(s.as_object(), "pass_id") == 2) return intAt(s.as_object(), "score");
        return int64_t{-1};
    };
    int64_t before = intAt(raidState(), "accumulate_raid_point");
    EXPECT_GT(before, 0);
    EXPECT_EQ(passScore(), before);
    ASSERT_EQ(post("/game/raid/battle_start", {{"battle_id", "1001"}}).status, 200);
    // A lost fight with little damage is enough, since the test needs only some points to be paid.
    ASSERT_EQ(post("/game/raid/battle_finish",
                   {{"battle_id", "1001"}, {"damage", "5"}, {"remain_hp", "1e30"}, {"is_win", "False"}})
                  .status,
              200);
    EXPECT_GT(intAt(raidState(), "accumulate_raid_point"), before) << "the fight paid raid points";
    EXPECT_EQ(passScore(), intAt(raidState(), "accumulate_raid_point"));
}

// Raid 1001 goes through a report without a start, a fight that breaks no heart and a fight that
// kills, each step building on the state the last one left.
TEST_F(RaidSandboxTest, OnlyTheStartedFightReportsAndItsHealthNeverRises) {
    EXPECT_EQ(post("/game/raid/battle_finish",
                   {{"battle_id", "1001"}, {"damage", "1"}, {"remain_hp", "0"}, {"is_win", "True"}})
                  .status,
              406)
        << "no fight was started";
    ASSERT_EQ(post("/game/raid/battle_start", {{"battle_id", "1001"}}).status, 200);
    auto before = post("/game/raid/page").response();
    // Read after the start and before the report, so the report alone could change it.
    std::string hp(mine(before, 1001).at("remain_hp").as_string());
    auto finish = post("/game/raid/battle_finish",
                       {{"battle_id", "1001"}, {"damage", "5"}, {"remain_hp", "1e30"}, {"is_win", "False"}});
    ASSERT_EQ(finish.status, 200);
    EXPECT_EQ(std::string(finish.response().at("battle_raid_info").as_object().at("remain_hp").as_string()), hp)
        << "a report cannot heal the boss";
    // The heart state is a text, not a number: "0" here, where the health did not fall, and "2"
    // below, where it falls to nothing.
    EXPECT_EQ(std::string(finish.response().at("raid_battle_heart_state").as_string()), "0");
    // The earlier report closed its fight, so the kill is reported under a start of its own.
    ASSERT_EQ(post("/game/raid/battle_start", {{"battle_id", "1001"}}).status, 200);
    auto kill = post("/game/raid/battle_finish",
                     {{"battle_id", "1001"}, {"damage", "5"}, {"remain_hp", "0"}, {"is_win", "True"}});
    ASSERT_EQ(kill.status, 200);
    EXPECT_EQ(std::string(kill.response().at("raid_battle_heart_state").as_string()), "2");
    EXPECT_TRUE(kill.response().at("battle_raid_info").as_object().at("is_clear").as_bool());
    EXPECT_EQ(post("/game/raid/battle_start", {{"battle_id", "1001"}}).status, 406) << "a cleared raid is over";
}

TEST_F(RaidSandboxTest, CollectionsSearchesAndSweepsKeepTheirConditions) {
    EXPECT_EQ(post("/game/raid/calculate", {{"battle_id", "1001"}}).status, 406) << "still running";
    // Taken before the collection, to show that collecting raid 1003 does not move the level.
    int64_t level = intAt(raidState(), "level");
    auto collected = post("/game/raid/calculate", {{"battle_id", "1003"}});
    ASSERT_EQ(collected.status, 200);
    EXPECT_TRUE(collected.response().at("calculate_raid_battle_info").as_object().at("is_clear").as_bool());
    EXPECT_EQ(intAt(raidState(), "level"), level) << "a clear below the best leaves it";
    // Raid 1003 is already collected, so this takes what is left, one lost raid among it; the
    // repeat then finds nothing and is refused.
    auto all = post("/game/raid/calculate_all");
    ASSERT_EQ(all.status, 200);
    EXPECT_EQ(intAt(all.response(), "lose_count"), 1);
    EXPECT_EQ(post("/game/raid/calculate_all").status, 406) << "nothing left to collect";

    // A count of 31 is refused as a bad request (400), while 30 below gets past that check and
    // fails on the points held (406).
    EXPECT_EQ(post("/game/raid/search", {{"count", "31"}}).status, 400);
    auto search = post("/game/raid/search", {{"count", "5"}});
    ASSERT_EQ(search.status, 200);
    EXPECT_EQ(search.response().at("result").as_array().size(), 6u) << "the price and five prizes";
    EXPECT_EQ(post("/game/raid/search", {{"count", "30"}}).status, 406) << "not enough raid points";

    auto page = post("/game/raid/page").response();
    // The last of the other players' raids serves as one the sweep record covers, in contrast to
    // raid 1001.
    int64_t rival = intAt(page.at("raid_battle_info_other").as_array().back().as_object(), "battle_id");
    EXPECT_EQ(post("/game/raid/sweep", {{"battle_id", "1001"}}).status, 406) << "tier 3 is above the sweep record";
    auto sweep = post("/game/raid/sweep", {{"battle_id", std::to_string(rival)}});
    ASSERT_EQ(sweep.status, 200);
    // Sweeping a rival's raid counts as an assist, so the stored count of fights in others' raids
    // has to include it.
    EXPECT_EQ(intAt(raidState(), "other_battle_count"), 5) << "the day's last rewarded assist";
}

// The page is asked for twice because a second visit must find the friend's raid again and not add
// another.
TEST_F(RaidSandboxTest, TheFriendsPageShowsTheFirstFriendsRaidOpenToHelpOnce) {
    auto page = post("/game/friend/friend_page");
    ASSERT_EQ(page.status, 200);
    auto& raids = page.response().at("raid_battle_info_friend").as_array();
    // Asserted, not just expected, because raids[0] below is not bounds-checked and must not be
    // read from an empty array.
    ASSERT_EQ(raids.size(), 1u);
    EXPECT_EQ(intAt(raids[0].as_object(), "summon_player_id"), 5001) << "the veteran's first friend";
    EXPECT_TRUE(raids[0].as_object().at("can_assist").as_bool());
    auto again = post("/game/friend/friend_page");
    EXPECT_EQ(again.response().at("raid_battle_info_friend").as_array().size(), 1u) << "one running raid, not two";
}

}  // namespace
}  // namespace raid_actions_test
}  // namespace sandbox_testing
