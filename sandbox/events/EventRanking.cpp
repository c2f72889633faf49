// The seasonal ranking: the player's score grows with the event's tokens, mini-game plays and mission claims; the
// player stands among generated rivals by that score; a day with a score is settled at the next day, and the next
// ranking look pays its daily band by mail and tells the rank once.
#include "events/EventRules.h"
#include "mail/Mailbox.h"
#include "others/OtherPlayers.h"
#include "server/Server.h"

namespace sandbox {

namespace {

constexpr int kRivals = 20;

int64_t scoreOf(Call& call, const char* kind) {
    const auto& set = call.table("event").at("event").as_object();
    const auto* model = set.if_contains("seasonal_score_model");
    return model && model->is_object() ? intAt(model->as_object(), kind) : 0;
}

/// A rival's score: spread below and above the player's so the player lands among them.
int64_t rivalScore(int64_t mine, int rank) { return (mine + 1000) * (kRivals + 1 - rank) / 10; }

/// The player's place among the rivals for a score; 0 (not ranked) without a score.
int64_t rankOf(int64_t mine) {
    if (mine <= 0) return 0;
    int64_t above = 0;
    for (int rank = 1; rank <= kRivals; ++rank)
        if (rivalScore(mine, rank) > mine) ++above;
    return above + 1;
}

json::array rivals(Call& call, int64_t mine) {
    json::array rows;
    int64_t myRank = rankOf(mine);
    for (int place = 1; place <= kRivals; ++place) {
        // The player takes their own place; the rivals below move down one.
        int64_t rank = myRank > 0 && place >= myRank ? place + 1 : place;
        rows.push_back(json::object{{"player_id", 50000 + place},
                                    {"name", playerName(50000 + place)},
                                    {"guild_name", rankedGuildOfPlayer(50000 + place).name},
                                    {"level", playerLevelOf(50000 + place)},
                                    {"captain_view", playerLookOf(50000 + place)},
                                    {"rank", rank},
                                    {"tag", playerTagOf(50000 + place)},
                                    {"player_frame", 0},
                                    {"score", rivalScore(mine, place)},
                                    {"score_change_at", call.now() - 60 * place}});
    }
    return rows;
}

json::object ownRow(Call& call, int64_t score) {
    const auto& player = call.state("player");
    return json::object{{"player_id", intAt(player, "id")},
                        {"name", textAt(player, "name")},
                        {"level", intAt(player, "level")},
                        {"rank", rankOf(score)},
                        {"score", score},
                        {"score_change_at", call.now()}};
}

/// Mails the daily band that holds a rank.
void mailDailyBand(Call& call, int64_t contentId, int64_t rank) {
    for (auto* row : eventRows(call, "seasonal_daily_ranking_reward_model", {{"seasonal_event_id", contentId}})) {
        int64_t best = intAt(*row, "max_rank"), worst = intAt(*row, "min_rank");
        if (rank < best || (worst >= 0 && rank > worst)) continue;
        for (int k = 1; k <= 3; ++k) {
            auto n = std::to_string(k);
            if (intAt(*row, "reward_amount_" + n) <= 0) continue;
            sendMail(call, {.title = both("Event daily ranking", "活动每日排行"),
                            .content = both("Your reward for yesterday's event ranking.", "你在昨日活动排行中的奖励。"),
                            .target = textAt(*row, "reward_target_" + n),
                            .rewardId = intAt(*row, "reward_id_" + n),
                            .amount = Amount(intAt(*row, "reward_amount_" + n)),
                            .expireAt = call.now() + 7 * 86400});
        }
        return;
    }
}

/// Settles yesterday's daily ranking: the rank is kept for the next look, which pays it.
void settleDay(Call& call) {
    auto* state = eventState(call, kSeasonalState);
    if (!state) return;
    int64_t daily = intAt(*state, "daily_score");
    (*state)["daily_score"] = 0;
    if (daily <= 0) return;
    call.notes()["seasonal_reward_rank"] = rankOf(daily);
    (*state)["available_receive_reward"] = true;
}

void ranking(Call& call) {
    auto* state = eventState(call, kSeasonalState);
    if (!state) call.refuse(406, "event_end");
    int64_t total = intAt(*state, "score"), daily = intAt(*state, "daily_score");
    call.reply["rank_event_seasonal_all"] = rivals(call, total);
    call.reply["rank_event_seasonal_daily"] = rivals(call, daily);
    call.reply["rank_event_seasonal_player"] = ownRow(call, total);
    call.reply["rank_event_seasonal_daily_player"] = ownRow(call, daily);
    int64_t granted = 0;
    if ((*state)["available_receive_reward"].is_bool() && (*state)["available_receive_reward"].as_bool()) {
        granted = intAt(call.notes(), "seasonal_reward_rank");
        (*state)["available_receive_reward"] = false;
        call.notes()["seasonal_reward_rank"] = 0;
        if (granted > 0) mailDailyBand(call, intAt(*state, "contents_id"), granted);
    }
    call.reply["reward_rank"] = granted;
    call.reply[kSeasonalState] = *state;
}

}  // namespace

void addSeasonalScore(Call& call, const char* kind, int64_t times) {
    auto* state = eventState(call, kSeasonalState);
    int64_t points = scoreOf(call, kind) * times;
    if (!state || points <= 0) return;
    (*state)["score"] = intAt(*state, "score") + points;
    (*state)["daily_score"] = intAt(*state, "daily_score") + points;
}

void installEventRanking(Server& server) {
    server.on("event/ranking_event_seasonal", ranking);
    server.onNewDay(settleDay);
}

}  // namespace sandbox
