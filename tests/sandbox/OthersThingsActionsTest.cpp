// What the servers do with an action that names something the caller has no right to, a table of cases for each
// kind: a guild the caller does not lead or is not in (its chat too), a mail that is not in the caller's mailbox, a
// farm of someone who is not a friend, another player's collection, a profile of nobody. Each is refused with a
// message the client has a text for, and nothing of the account changes. And the switch that spoils what other players
// wrote: off unless asked, never the caller's own words.
#include <set>
#include <vector>

#include "SandboxFixture.h"
#include "others/OthersText.h"
#include "others/PlayerNames.h"

namespace sandbox_testing {
namespace others_things_actions_test {
namespace {

using sandbox::intAt;
using sandbox::textAt;

class OthersThingsSandboxTest : public VeteranSandboxTest {
protected:
    struct Case {
        const char* action;
        sandbox::Pairs fields;
        const char* message;
    };
    /// Each case is refused with its message, and the account and the servers' own records (the guilds of the
    /// world, the mailbox) stay as they were.
    void expectRefusedAndUnchanged(const std::vector<Case>& cases) {
        auto before = stored();
        for (auto& c : cases) {
            auto reply = post(std::string("/game/") + c.action, c.fields);
            EXPECT_EQ(reply.status, 406) << c.action;
            EXPECT_EQ(textAt(reply.response(), "message"), c.message) << c.action;
        }
        auto after = stored();
        for (auto& [key, value] : before)
            if (key != "_sandbox") EXPECT_EQ(value, after.at(key)) << key << " unchanged";
        for (const char* kept : {"guild_world", "guild_my_requests", "mailbox"}) {
            auto* was = before.at("_sandbox").as_object().if_contains(kept);
            auto* is = after.at("_sandbox").as_object().if_contains(kept);
            EXPECT_TRUE(was == is || (was && is && *was == *is)) << kept << " unchanged";
        }
    }
    int64_t me() { return intAt(stored().at("player").as_object(), "id"); }
};

// The veteran hands the guild to a member and is a plain member from then on: nothing a manager or the master does
// is theirs.
TEST_F(OthersThingsSandboxTest, APlainMembersGuildActionsAreOnlyAMembers) {
    ASSERT_EQ(post("/game/guild/delegate", {{"target_id", "30002"}}).status, 200);
    expectRefusedAndUnchanged({
        {"guild/change_notice", {{"notice", "ours now"}}, "not_guild_manager"},
        {"guild/change_setting_info", {{"intro", "ours now"}, {"is_accept", "Instant"}}, "not_guild_manager"},
        {"guild/change_setting_emblem", {{"frame_id", "1"}, {"thumb_id", "1"}}, "not_guild_manager"},
        {"guild/change_guild_name", {{"name", "Takeover"}}, "not_guild_master"},
        {"guild/promote", {{"target_id", "30005"}}, "not_guild_master"},
        {"guild/demote", {{"target_id", "30003"}}, "not_guild_master"},
        {"guild/delegate", {{"target_id", "30005"}}, "not_guild_master"},
        {"guild/dismiss", {}, "not_guild_sub_master"},
        {"guild/deport", {{"target_id", "30005"}}, "not_guild_manager"},
        {"guild/accept", {{"request_id", "1"}}, "not_guild_manager"},
        {"guild/reject", {{"request_id", "1"}}, "not_guild_manager"},
        {"guild/reject_all", {}, "not_guild_manager"},
        {"guild/break", {}, "not_guild_master"},
        {"guild_boss/torch", {}, "guild_boss_torch_dont_have_right"},
    });
}

// The master of one guild has no say over another guild's people, requests or teamworks, nor over a request that
// another player sent.
TEST_F(OthersThingsSandboxTest, AMastersGuildActionsReachOnlyTheOwnGuild) {
    const std::string stranger = "20102";  // a member of another guild
    expectRefusedAndUnchanged({
        {"guild/promote", {{"target_id", stranger}}, "not_found_member"},
        {"guild/demote", {{"target_id", stranger}}, "not_found_member"},
        {"guild/delegate", {{"target_id", stranger}}, "not_found_member"},
        {"guild/deport", {{"target_id", stranger}}, "not_found_member"},
        {"guild/accept", {{"request_id", "424242"}}, "not_found_request"},
        {"guild/reject", {{"request_id", "424242"}}, "not_found_request"},
        {"guild/cancel_request", {{"request_id", "1"}}, "not_found_request"},  // a request another player sent
        {"guild/join_teamwork", {{"teamwork_id", "424242"}}, "not_found_teamwork"},
        {"guild/join", {{"guild_id", "101"}}, "already_join_guild"},
        {"guild/send_join", {{"guild_id", "102"}}, "already_join_guild"},
        {"guild/guild_info", {{"guild_id", "424242"}}, "not_found_guild"},
    });
}

// The guild's chat is read and written as the caller, in the caller's own guild: a form that names another guild
// or speaks as another member is refused, and no line goes to either guild's board.
TEST_F(OthersThingsSandboxTest, TheGuildsChatIsOnlyTheCallersOwnGuilds) {
    const std::string mine = std::to_string(me()), guild = "100", other = "101", member = "30002";
    std::vector<Case> cases;
    for (const char* action : {"chat/guild_chat_list", "chat/send_guild_chat", "chat/send_guild_chat_stamp"}) {
        sandbox::Pairs said = {{"is_new", "1"}, {"msg", "ours now"}, {"stamp_id", "1"}};
        auto with = [&](const std::string& g, const std::string& p) {
            auto fields = said;
            fields.push_back({"guild_id", g});
            fields.push_back({"player_id", p});
            return fields;
        };
        cases.push_back({action, with(other, mine), "not_guild_member"});    // another guild's board
        cases.push_back({action, with(guild, member), "not_guild_member"});  // as another member of the own guild
        cases.push_back({action, with("0", "0"), "not_guild_member"});
    }
    expectRefusedAndUnchanged(cases);
    // The caller's own guild, as the caller, is read.
    EXPECT_EQ(post("/game/chat/guild_chat_list", {{"guild_id", guild}, {"player_id", mine}, {"is_new", "1"}}).status,
              200);
}

TEST_F(OthersThingsSandboxTest, AMailNotInTheCallersMailboxIsNotTheirs) {
    expectRefusedAndUnchanged({
        {"mail/read", {{"mail_id", "424242"}, {"type", "Notice"}, {"language", "en"}}, "not_found_mail"},
        {"mail/delete", {{"mail_id", "424242"}}, "not_found_mail"},
        {"mail/receive", {{"mail_id", "424242"}, {"type", "Reward"}}, "not_found_mail"},
        {"mail/receive_pick",
         {{"mail_id", "424242"}, {"type", "Reward"}, {"pick_id", "1"}, {"language", "en"}},
         "not_found_mail"},
    });
}

TEST_F(OthersThingsSandboxTest, AFarmIsTendedOnlyForAFriend) {
    expectRefusedAndUnchanged({
        {"farm/water", {{"owner_player_id", "90101"}, {"land_index", "[1]"}}, "farm_not_friend"},
        {"farm/fertilize", {{"owner_player_id", "90101"}, {"land_index", "[1]"}}, "farm_not_friend"},
        {"farm/exchange_farmseed", {{"friend_id", "90101"}}, "not_found_friend"},
    });
    // A friend's farm is tended.
    auto water = post("/game/farm/water", {{"owner_player_id", "5001"}, {"land_index", "[1,2,3,4,5,6]"}});
    EXPECT_NE(textAt(water.response(), "message"), "farm_not_friend");
}

// Another player's collection is looked at as its owner allows, and nothing of it is claimed, raised, bought or
// set by the caller; a form that names another player answers nothing of the caller's own in its place.
TEST_F(OthersThingsSandboxTest, AnotherPlayersCollectionIsOnlyLookedAt) {
    const std::string other = "50001", hidden = "50015";
    expectRefusedAndUnchanged({
        {"universal_collection/box_claim", {{"module_id", "1"}, {"target_player_id", other}}, "not_found_collection"},
        {"universal_collection/star_up",
         {{"module_id", "1"},
          {"reward_type", "Hero"},
          {"reward_id", "1"},
          {"target_star", "2"},
          {"target_player_id", other}},
         "not_found_collection"},
        {"universal_collection/achieve_reward",
         {{"slot_id", "1"}, {"target_player_id", other}},
         "not_found_collection"},
        {"universal_collection/privacy_set",
         {{"privacy_mode", "2"}, {"target_player_id", other}},
         "not_found_collection"},
        {"universal_collection/privacy_detail", {{"target_player_id", other}}, "not_found_collection"},
        {"universal_collection/bonus_detail", {{"target_player_id", other}}, "not_found_collection"},
        {"universal_collection/direct_purchase",
         {{"item_id", "1"}, {"target_player_id", other}},
         "not_found_collection"},
        {"universal_collection/main", {{"target_player_id", hidden}}, "collection_hidden"},
        {"universal_collection/achieve_info", {{"target_player_id", hidden}}, "collection_hidden"},
        {"universal_collection/module_detail", {{"module_id", "1"}, {"target_player_id", hidden}}, "collection_hidden"},
        {"universal_collection/item_detail",
         {{"module_id", "1"}, {"reward_type", "Corvane"}, {"reward_id", "5"}, {"target_player_id", hidden}},
         "collection_hidden"},
    });
    // The caller's own collection is set, also when the form names the caller.
    EXPECT_EQ(post("/game/universal_collection/privacy_set", {{"privacy_mode", "1"}}).status, 200);
    EXPECT_EQ(post("/game/universal_collection/privacy_set",
                   {{"privacy_mode", "1"}, {"target_player_id", std::to_string(me())}})
                  .status,
              200)
        << "naming oneself is one's own";
    EXPECT_EQ(post("/game/universal_collection/privacy_detail", {{"target_player_id", std::to_string(me())}}).status,
              200);
}

// What a profile leads to: a nobody has no profile, no friendship and no collection.
TEST_F(OthersThingsSandboxTest, AProfileOfNobodyIsRefused) {
    expectRefusedAndUnchanged({
        {"player/player_info", {{"player_id", "0"}}, "not_found_player"},
        {"friend/send_request", {{"target_id", "99"}}, "not_found_player"},
        {"universal_collection/main", {{"target_player_id", "-4"}}, "not_found_player"},
    });
}

TEST_F(OthersThingsSandboxTest, OthersWordsAreSpoiledOnlyWhenAskedAndNeverTheCallersOwn) {
    const std::string mark = "\xE1\x9A\xA0";
    auto spoiled = [&](const std::string& text) { return text.find(mark) != std::string::npos; };
    // Some are spoiled to nothing at all.
    auto changed = [&](const std::string& text) { return text.empty() || spoiled(text); };
    auto plain = post("/game/ranking/ranking_stage");
    ASSERT_EQ(plain.status, 200);
    for (auto& row : plain.response().at("rank_stage_all").as_array())
        EXPECT_FALSE(spoiled(textAt(row.as_object(), "name"))) << "off unless asked";

    servers->configure([](sandbox::Switches& s) { s.hostileText = true; });
    auto ranking = post("/game/ranking/ranking_stage");
    ASSERT_EQ(ranking.status, 200);
    int emptied = 0;
    auto& plainRows = plain.response().at("rank_stage_all").as_array();
    for (size_t k = 0; k < plainRows.size(); ++k) {
        auto& row = ranking.response().at("rank_stage_all").as_array()[k].as_object();
        auto name = textAt(row, "name");
        emptied += name.empty();
        EXPECT_TRUE(changed(name)) << name;
        // A guild's name is spoiled but never emptied: the servers take no guild without a name.
        auto guild = textAt(row, "guild_name");
        if (textAt(plainRows[k].as_object(), "guild_name").empty())
            EXPECT_TRUE(guild.empty()) << guild;
        else
            EXPECT_TRUE(spoiled(guild)) << guild;
    }
    EXPECT_LT(emptied, static_cast<int>(ranking.response().at("rank_stage_all").as_array().size()) / 2);
    EXPECT_FALSE(spoiled(textAt(ranking.at("rank_stage_player"), "name"))) << "the caller's own row";
    int64_t me = intAt(stored().at("player").as_object(), "id");
    auto chat = post("/game/chat/chat_list", {{"chat_channel_id", std::to_string(intAt(stored(), "chat_channel"))}});
    ASSERT_EQ(chat.status, 200);
    int rivals = 0;
    for (auto& line : chat.response().at("message_all").as_array()) {
        auto& l = line.as_object();
        if (intAt(l, "player_id") == me) continue;
        ++rivals;
        EXPECT_TRUE(changed(textAt(l, "player_name"))) << "a rival in the chat";
        if (textAt(l, "action_type") == "Message") EXPECT_TRUE(changed(textAt(l, "message")));
    }
    EXPECT_GT(rivals, 0);
    auto info = post("/game/player/player_info", {{"player_id", "50001"}});
    ASSERT_EQ(info.status, 200);
    EXPECT_TRUE(changed(textAt(info.at("player_info"), "player_name")));
    // A request the caller received names the caller as the one asked; the one who asked is another player.
    auto page = post("/game/friend/friend_page");
    ASSERT_EQ(page.status, 200);
    int asking = 0;
    for (auto& row : page.response().at("receive_friend_request").as_array())
        asking += spoiled(textAt(row.as_object(), "player_name"));
    EXPECT_GT(asking, 0) << "the players asking";
    // The players the caller blocked are named by their id alone.
    auto blocked = post("/game/chat/block", {{"blocked_player_id", "7003"}});
    ASSERT_EQ(blocked.status, 200);
    int blockedSpoiled = 0;
    for (auto& row : blocked.response().at("player_name_view_list").as_array()) {
        EXPECT_TRUE(changed(textAt(row.as_object(), "name"))) << "a blocked player";
        blockedSpoiled += spoiled(textAt(row.as_object(), "name"));
    }
    EXPECT_GT(blockedSpoiled, 0);
    EXPECT_FALSE(spoiled(textAt(stored().at("player").as_object(), "name"))) << "nothing spoiled is stored";
    // Every kind of spoiling comes up among a few names, and the same name is always spoiled alike; a line, a notice
    // or an introduction never comes empty.
    std::set<size_t> kinds;
    for (int64_t id = 50001; id <= 50016; ++id) {
        auto name = sandbox::playerName(id);
        auto text = sandbox::hostileText(name);
        EXPECT_EQ(text, sandbox::hostileText(name));
        EXPECT_FALSE(sandbox::hostileText(name, false).empty()) << "only a name comes empty";
        kinds.insert(text.empty()                                     ? 5
                     : text.find('<') != std::string::npos            ? 0
                     : text.find('\x01') != std::string::npos         ? 1
                     : text.find("\xE2\x80\xAE") != std::string::npos ? 2
                     : text.size() >= 200                             ? 3
                                                                      : 4);
    }
    EXPECT_GE(kinds.size(), 5u);
}

}  // namespace
}  // namespace others_things_actions_test
}  // namespace sandbox_testing
