// The memoir: the book of the player's statistics that opens for a season, and its one-time share reward by mail.
#include "mail/Mailbox.h"
#include "server/Sandbox.h"

namespace sandbox {
namespace {

// Returned by reference, so what memoirClaim writes through it lands in the call's own state,
// where entryOf and memoirPage read it back. Bind the result to a reference: a plain auto would
// copy the object and the claim would be lost.
json::object& memoirOf(Call& call) { return call.state("player_memoir"); }

json::object entryOf(Call& call) {
    // A share_claimed of 0 counts as unclaimed. The reward flag and the red dot both come from
    // this one value, so the dot shows exactly as long as the reward is still waiting.
    bool claimed = intAt(memoirOf(call), "share_claimed") != 0;
    // The window is counted from the moment of the call and not from a stored season, so it slides
    // along and does not run out: at now = 1,000,000 it runs from 740,800 to 1,950,400, fourteen
    // days wide.
    return json::object{{"open", true},
                        {"start_at", call.now() - 86400 * 3},
                        {"end_at", call.now() + 86400 * 11},
                        {"reward_claimed", claimed},
                        {"red_dot", !claimed}};
}

void memoirEntry(Call& call) { call.reply["memoir_entry"] = entryOf(call); }

/// The book, compiled from the account as it stands: three pages (the second leaves the registration date and
/// the day count to the client, one hides an egg), a summary with a shown and a hidden rank, and the owner.
void memoirPage(Call& call) {
    auto& player = call.state("player");
    auto& memoir = memoirOf(call);
    // Read once here, as the statistics, the arguments of the first page and the owner block must
    // all show the same level and stage.
    int64_t level = intAt(player, "level"), stage = intAt(player, "max_stage");
    // An account without a creation time counts as seven days old, which gives a
    // register_duration_sec of 604,800 however often the page is opened.
    int64_t created = intAt(player, "create_at", call.now() - 86400 * 7);
    // Only some of these follow the account; the mine, abyss, bond and awakening figures are fixed
    // samples. The two percentiles step at a threshold: level 49 gives 42 and level 50 gives 85.5,
    // stage 499 gives 37 and stage 500 gives 91.25.
    json::object stats{{"player_id", intAt(player, "id")},
                       {"level", level},
                       {"level_percentile", level >= 50 ? 85.5 : 42},
                       {"max_stage", stage},
                       {"stage_percentile", stage >= 500 ? 91.25 : 37},
                       {"mine_stage", 12},
                       {"mine_stage_percentile", 64},
                       {"play_time_sec", intAt(player, "play_time")},
                       {"play_time_percentile", 50},
                       {"abyss_max_level", 8},
                       {"relationship_group_count", 5},
                       {"awaken_count", 3},
                       {"register_duration_sec", call.now() - created},
                       {"create_at_ts", created},
                       {"summary_text_id", 1},
                       {"share_claimed", intAt(memoir, "share_claimed")},
                       {"share_claimed_at", intAt(memoir, "share_claimed_at")}};
    // Each text carries numbered places, and args fills them by position from {0}. The numbers are
    // passed as strings, so level 12 and stage 340 go out as "12" and "340". A translation may
    // reorder the places, as page two does, but must keep their numbers.
    json::array dims{
        json::object{{"id", 1},
                     {"title", say("Maiden Voyage", "初次启航")},
                     {"content", say("You took the helm at level {0} and flew to stage {1}.\\nThe clouds remember you.",
                                     "你在{0}级时接过舵轮，一路飞到了第{1}关。\\n云海记得你的航迹。")},
                     {"args", json::array{std::to_string(level), std::to_string(stage)}},
                     {"has_egg", false},
                     {"unlocked", true}},
        json::object{{"id", 2},
                     {"title", say("Days Aloft", "云上时光")},
                     {"content", say("Captain {0} of the {1}: aloft since {2}, {3} days in all.",
                                     "{1}的船长{0}：自{2}起航，至今共{3}天。")},
                     {"args", json::array{textAt(player, "name"), say("Corvane", "科尔瓦号")}},
                     {"has_egg", true},
                     {"egg_text",
                      say("A seagull has been riding on your mast for {0} days.", "有只海鸥已在你的桅杆上歇了{0}天。")},
                     {"egg_args", json::array{"3"}},
                     {"unlocked", true}},
        json::object{{"id", 3},
                     {"title", say("Bonds", "羁绊")},
                     {"content", say("{0} heroes awakened beside you.", "{0}位英雄在你身边觉醒。")},
                     {"args", json::array{"3"}},
                     {"has_egg", true},
                     {"egg_text", ""},
                     {"unlocked", true}},
    };
    // These ranks are constant text and are not worked out from the percentiles above. The hidden
    // one still sends its row, with visible set to false and a placeholder as its value.
    json::array summary{
        json::object{{"key", "level_rank"}, {"label", say("Level", "等级")}, {"value", "85%"}, {"visible", true}},
        json::object{{"key", "stage_rank"},
                     {"label", say("Stage", "关卡")},
                     {"value", say("hidden", "隐藏")},
                     {"visible", false}}};
    // The three local containers are moved into the reply, so nothing may read them after this
    // statement.
    call.reply["memoir_page"] = json::object{{"snapshot_at", call.now()},
                                             {"snapshot_at_label", say("today", "今天")},
                                             {"from_cache", false},
                                             {"dims", std::move(dims)},
                                             {"summary", std::move(summary)},
                                             {"player", json::object{{"name", textAt(player, "name")},
                                                                     {"guild_name", textAt(player, "guild_name")},
                                                                     {"level", level},
                                                                     {"tag_id", intAt(player, "tag")}}},
                                             {"player_memoir", std::move(stats)},
                                             {"summary_text_id", 1},
                                             {"summary_text", say("You sailed far.", "你已远航千里。")},
                                             {"reward_claimed", intAt(memoir, "share_claimed") != 0}};
}

/// The share reward, once: the second claim answers that it was already taken and sends nothing.
void memoirClaim(Call& call) {
    auto& memoir = memoirOf(call);
    // Taken before the flag is set below, because the reply must tell the state the claim found
    // and not the one it leaves.
    bool already = intAt(memoir, "share_claimed") != 0;
    int64_t mailId = 0;
    if (!already) {
        memoir["share_claimed"] = 1;
        memoir["share_claimed_at"] = call.now();
        // The reward travels only as this mail; no balance is changed here. The id that comes back
        // replaces the 0 that stands for no mail sent.
        mailId = sendMail(call, {.title = both("Memoir share reward", "回忆录分享奖励"),
                                 .content = both("Thank you for sharing your memoir.", "感谢你分享自己的回忆录。"),
                                 .target = "Cash",
                                 .amount = Amount(200)});
    }
    // reward_claimed is true either way, so already_claimed tells the two cases apart: a first
    // claim answers false with the new mail's id, a repeat answers true with mail_id 0.
    call.reply["memoir_claim"] =
        json::object{{"reward_claimed", true}, {"already_claimed", already}, {"mail_id", mailId}};
}

}  // namespace

void installMemoir(Server& server) {
    server.on("memoir/entry", memoirEntry);
    server.on("memoir/page", memoirPage);
    server.on("memoir/claim", memoirClaim);
}

}  // namespace sandbox
