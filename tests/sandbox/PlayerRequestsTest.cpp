// The player's own requests: buffs renewed by adverts, the newcomers' ranking and the world-map page.
#include "SandboxFixture.h"

namespace sandbox_testing {
namespace sandbox_player_requests_test {
namespace {

using sandbox::intAt;
using sandbox::textAt;

TEST_F(SandboxTest, AnAdvertRenewsABuffThreeTimesADayWithACoolDown) {
    open();
    signIn();
    auto first = post("/game/player/player_buff", {{"buff_id", "2"}});  // the ended speed buff
    ASSERT_EQ(first.status, 200);
    auto& buff = first.at("player_buff");
    EXPECT_EQ(intAt(buff, "adv_count"), 1);
    EXPECT_EQ(intAt(buff, "end_at"), kBeforeDayChange + 1800);
    auto tooSoon = post("/game/player/player_buff", {{"buff_id", "2"}});
    EXPECT_EQ(tooSoon.status, 406);
    EXPECT_EQ(intAt(stored().at("player_buff").as_array().at(1).as_object(), "adv_count"), 1);
    EXPECT_EQ(post("/game/player/player_buff", {{"buff_id", "9"}}).status, 406);
    // The running attack buff grows from its end, not from now.
    auto running = post("/game/player/player_buff", {{"buff_id", "1"}});
    ASSERT_EQ(running.status, 200);
    EXPECT_EQ(intAt(running.at("player_buff"), "end_at"), kBeforeDayChange + 1200 + 1800);
}

TEST_F(SandboxTest, NewcomersRankingAndTheWorldMapDay) {
    open();
    signIn();
    auto started = post("/game/player/newbie_ranking_start");
    ASSERT_EQ(started.status, 200);
    EXPECT_EQ(started.at("player_newbie").at("is_start").as_int64(), 1);
    EXPECT_EQ(post("/game/player/newbie_ranking_reward").status, 406) << "no reward before the ranking ends";
    EXPECT_EQ(post("/game/player/newbie_ranking_refresh").status, 200);
    EXPECT_EQ(textAt(post("/game/contents/worldmap_page").response(), "today"), "WEDNESDAY")
        << "05:59:50 on a Thursday still belongs to Wednesday's game day";
    auto info = post("/game/player/player_info", {{"player_id", "777"}});
    ASSERT_EQ(info.status, 200);
    for (auto* view : {"captain_view", "stage_party_view", "arena_party_view", "wasteland_party_view"})
        EXPECT_TRUE(info.at("player_info").contains(view)) << view;
}

// One's own profile names the guild its page names, counts the heroes held, and gives the places the arena and the
// leaderboards give (the tower's ranking has no place for the player: "-"), with the abyss's best floor and the runes
// held.
TEST_F(VeteranSandboxTest, TheOwnProfileAgreesWithTheGuildTheHeroesAndTheRankings) {
    auto info = post("/game/player/player_info",
                     {{"player_id", std::to_string(intAt(stored().at("player").as_object(), "id"))}});
    ASSERT_EQ(info.status, 200);
    auto& profile = info.at("player_info");
    auto guild = post("/game/guild/guild_info", {{"guild_id", "100"}});
    ASSERT_EQ(guild.status, 200);
    EXPECT_FALSE(textAt(guild.at("target_guild"), "name").empty());
    EXPECT_EQ(textAt(profile, "guild_name"), textAt(guild.at("target_guild"), "name"));
    EXPECT_EQ(intAt(profile, "guild_level"), intAt(guild.at("target_guild"), "level"));
    EXPECT_EQ(intAt(profile, "hero_count"), static_cast<int64_t>(stored().at("hero").as_array().size()));
    EXPECT_GT(intAt(profile, "hero_count"), 0);
    auto arena = post("/game/arena/page");
    ASSERT_EQ(arena.status, 200);
    EXPECT_EQ(intAt(profile, "current_arena_ranking"), intAt(arena.at("player_arena"), "ranking"));
    EXPECT_EQ(intAt(profile, "current_arena_league"), intAt(arena.at("player_arena"), "league_id"));
    struct Place {
        const char* profileKey;
        const char* path;
        const char* row;
    };
    for (auto p : {Place{"current_stage_ranking", "/game/ranking/ranking_stage", "rank_stage_player"},
                   Place{"current_hero_ranking", "/game/ranking/ranking_hero", "rank_hero_player"},
                   Place{"current_abyss_ranking", "/game/ranking/ranking_abyss", "rank_abyss_player"}}) {
        auto ranked = post(p.path);
        ASSERT_EQ(ranked.status, 200) << p.path;
        EXPECT_EQ(intAt(profile, p.profileKey), intAt(ranked.at(p.row), "rank")) << p.profileKey;
    }
    EXPECT_EQ(intAt(profile, "current_tower_ranking"), -1);
    // The abyss's best floor and the runes held, counted by quality.
    auto abyss = stored().at("player_abyss").as_object();
    EXPECT_EQ(intAt(profile, "abyss_max_floor"), intAt(abyss, "best_floor"));
    EXPECT_GT(intAt(profile, "abyss_max_floor"), 0);
    int64_t runes = 0;
    for (auto& [quality, n] : profile.at("abyss_rune_quality_count").as_object()) runes += n.as_int64();
    EXPECT_EQ(runes, static_cast<int64_t>(stored().at("player_abyss_rune_instances").as_array().size()));
    EXPECT_GT(runes, 0);
}

sandbox::Amount amountAt(const sandbox::json::object& o, const char* key) {
    return sandbox::Amount::parse(textAt(o, key)).value_or(sandbox::Amount(-1));
}

/// A profile's party adds up: its power is its heroes' and its captain's together.
void expectPartyAddsUp(const sandbox::json::object& party, const std::string& what) {
    sandbox::Amount sum = amountAt(party, "captain_battle_power");
    for (int i = 1; i <= 6; ++i) sum += amountAt(party.at("hero_" + std::to_string(i)).as_object(), "battle_power");
    EXPECT_EQ(sum.text(), amountAt(party, "battle_power").text()) << what;
}

// One's own profile fields the parties the account fields, each hero at the power the hero list gives it, and every
// profile's party power is its heroes' and captain's together; a ranked rival's profile counts the heroes the hero
// ranking counts of them.
TEST_F(VeteranSandboxTest, AProfilesPartiesAndHeroesAgreeWithTheAccountAndTheRankings) {
    auto me = post("/game/player/player_info",
                   {{"player_id", std::to_string(intAt(stored().at("player").as_object(), "id"))}});
    ASSERT_EQ(me.status, 200);
    auto account = stored();
    auto heroPower = [&](int64_t id) {
        for (auto& h : account.at("hero").as_array())
            if (intAt(h.as_object(), "hero_id") == id) return amountAt(h.as_object(), "battle_power").text();
        return std::string("none");
    };
    for (auto [key, type] : {std::pair{"stage_party_view", "Basic"}, std::pair{"arena_party_view", "Arena"},
                             std::pair{"wasteland_party_view", "Wasteland"}}) {
        auto& view = me.at("player_info").at(key).as_object();
        for (auto& p : account.at("party").as_array()) {
            if (textAt(p.as_object(), "type") != type) continue;
            for (int i = 1; i <= 6; ++i) {
                auto slot = "hero_" + std::to_string(i);
                int64_t id = intAt(p.as_object(), slot);
                auto& hero = view.at(slot).as_object();
                EXPECT_EQ(intAt(hero, "hero_id"), id) << key << " " << slot;
                if (id) EXPECT_EQ(amountAt(hero, "battle_power").text(), heroPower(id)) << key << " " << slot;
            }
        }
        EXPECT_EQ(amountAt(view, "captain_battle_power").text(),
                  amountAt(account.at("player_captain").as_object(), "battle_power").text());
        expectPartyAddsUp(view, key);
    }
    auto ranked = post("/game/ranking/ranking_hero");
    ASSERT_EQ(ranked.status, 200);
    auto& first = ranked.response().at("rank_hero_all").as_array().at(0).as_object();
    auto rival = post("/game/player/player_info", {{"player_id", std::to_string(intAt(first, "player_id"))}});
    ASSERT_EQ(rival.status, 200);
    auto& profile = rival.at("player_info");
    EXPECT_EQ(intAt(profile, "hero_awake_count"), intAt(first, "grade8"));
    EXPECT_GE(intAt(profile, "hero_count"), intAt(first, "grade3"));
    for (auto* key : {"stage_party_view", "arena_party_view", "wasteland_party_view"})
        expectPartyAddsUp(profile.at(key).as_object(), std::string("a rival's ") + key);
}

// The veteran's ended window still owes its reward: the claim mails a line of each band that holds a rank, once.
TEST_F(SandboxTest, TheNewcomersRewardIsMailedOnce) {
    auto o = options();
    o.account = "veteran";
    open(o);
    signIn();
    auto mails = [&] { return stored().at("_sandbox").at("mailbox").as_array().size(); };
    size_t before = mails();
    auto reward = post("/game/player/newbie_ranking_reward");
    ASSERT_EQ(reward.status, 200);
    EXPECT_FALSE(reward.at("player_newbie").at("available_receive_reward").as_bool());
    EXPECT_TRUE(reward.response().at("mail_is_exist").as_bool());
    // Rank 2 of the stage ranking and 12 of the heroes': 1000 gems, 500 essence and 10 tickets, then 300, 200, 3.
    ASSERT_EQ(mails(), before + 6);
    std::vector<int64_t> gems;
    auto box = stored().at("_sandbox").at("mailbox").as_array();
    for (size_t i = before; i < box.size(); ++i)
        if (textAt(box[i].as_object(), "reward_target") == "Cash")
            gems.push_back(sandbox::Amount::parse(textAt(box[i].as_object(), "reward_amount"))
                               .value_or(sandbox::Amount())
                               .whole());
    EXPECT_EQ(gems, (std::vector<int64_t>{1000, 300}));
    EXPECT_EQ(post("/game/player/newbie_ranking_reward").status, 406) << "a second claim";
    EXPECT_EQ(mails(), before + 6);
}

}  // namespace
}  // namespace sandbox_player_requests_test
}  // namespace sandbox_testing
