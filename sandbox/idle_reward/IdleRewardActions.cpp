// The voyage's idle reward: metal, magicite and essence gathered since the last collection up to a maximum time,
// and the quick earnings by advert (a few a day, a short wait apart) or by item.
#include <algorithm>

#include "corvane/CorvaneRules.h"
#include "server/Sandbox.h"

namespace sandbox {
namespace {

// A short minimum and maximum, so that a player meets a full voyage log within a session.
constexpr int64_t kBaseRewardTime = 8 * 3600;
constexpr int64_t kMinLimitTime = 60;
constexpr int64_t kQuickTime = 2 * 3600;
constexpr int kAdvCount = 2;
constexpr int64_t kIdleRewardAdvTick = 300;
constexpr int64_t kOfflineMax = 12 * 3600;
constexpr int64_t kOfflineMin = 600;
/// The stages the crew sails on by itself while the player is away: a hundred in the longest time away.
constexpr int64_t kOfflineSecondsAStage = kOfflineMax / 100;

json::object idleTable() {
    json::object row{{"base_reward_time", kBaseRewardTime},   {"base_min_limit_time", kMinLimitTime},
                     {"base_adv_time", kQuickTime},           {"base_adv_time_item", kQuickTime},
                     {"base_adv_count", kAdvCount},           {"base_adv_tick", kIdleRewardAdvTick},
                     {"offline_min_limit_time", kOfflineMin}, {"offline_max_time", kOfflineMax},
                     {"comeback_icon_view", false},           {"comeback_url", "https://example.invalid/comeback"}};
    for (auto* store : {"ios", "bilibili", "haoyou", "douyin", "taptap", "xiao7", "mumu", "leidian"})
        row[std::string("comeback_icon_view_") + store] = 0;
    return json::object{{"idle_reward_model_set", json::object{{"const", std::move(row)}}}};
}

/// The same amounts the client shows: metal grows steeply with the level, magicite gently, essence by the second;
/// the account's bonuses on earned metal and magicite raise both.
void idleRewardPay(Call& call, int64_t seconds) {
    int64_t level = std::max<int64_t>(1, intAt(call.state("player"), "level"));
    BBNumber metal = BBNumber(seconds * (level - 1) * 1500) *
                     BBNumber::Pow(BBNumber(static_cast<double>(2.2f)), static_cast<double>(level - 2)) *
                     BBNumber(5 * level + 1) * bonusTotal(call, "IncMetalEarn", true);
    BBNumber magicite = BBNumber(2 * seconds) *
                        BBNumber::Pow(BBNumber(static_cast<double>(1.1f)), static_cast<double>(level - 1)) *
                        bonusTotal(call, "IncMagiciteEarn", true);
    float essence = (static_cast<float>(level) * 0.000006f + 0.0025f) * static_cast<float>(seconds);
    if (metal > BBNumber::Zero) call.grant("Metal", 0, Amount(metal));
    if (magicite > BBNumber::Zero) call.grant("Magicite", 0, Amount(BBNumber::Floor(magicite)));
    if (essence >= 1) call.grant("Essence", 0, Amount(static_cast<int64_t>(essence)));
}

/// The stage progress rides along; it must be one the player could have reached.
void checkStage(Call& call) {
    int64_t stage = call.integer("stage");
    if (stage < 1 || stage > intAt(call.state("player"), "max_stage") + 10) call.refuse(406, "stage_error");
}

/// The player's idle state; the advert count starts again at each game day, whose start it keeps as the next
/// refresh.
json::object& idleState(Call& call) {
    auto& idle = call.state("player_idle_reward_base");
    if (intAt(idle, "adv_refresh_at") <= call.now()) {
        idle["adv_count"] = 0;
        idle["adv_refresh_at"] = ServerClock::nextDayStart(call.now());
    }
    return idle;
}

void idleRewardPage(Call& call) { call.reply["player_idle_reward_base"] = idleState(call); }

void baseReward(Call& call) {
    checkStage(call);
    auto& idle = idleState(call);
    // The longest voyage, raised by the account's bonus on it.
    BBNumber longest = BBNumber(kBaseRewardTime) + bonusTotal(call, "IncIdleRewardBaseMaxTime", false);
    int64_t gathered = std::min(call.now() - intAt(idle, "reward_at"), Amount(BBNumber::Floor(longest)).whole());
    if (gathered < kMinLimitTime) call.refuse(406, "idle_reward_too_early");
    idleRewardPay(call, gathered);
    idle["reward_at"] = call.now();
    call.reply["player_idle_reward_base"] = idle;
}

void baseRewardAdv(Call& call) {
    checkStage(call);
    auto& idle = idleState(call);
    if (intAt(idle, "adv_count") >= kAdvCount) call.refuse(406, "adv_count_over");
    if (call.now() < intAt(idle, "adv_refresh_tick_at")) call.refuse(406, "adv_cool_time");
    idleRewardPay(call, kQuickTime);
    idle["adv_count"] = intAt(idle, "adv_count") + 1;
    idle["adv_refresh_tick_at"] = call.now() + kIdleRewardAdvTick;
    call.reply["player_idle_reward_base"] = idle;
    call.count("WatchAds");
    call.reply["player_adv"] = call.state("player_adv");
}

void baseRewardItem(Call& call) {
    int64_t count = call.integer("count");
    checkStage(call);
    auto& idle = idleState(call);
    if (count < 1 || count > intAt(idle, "two_hours_item_count")) call.refuse(406, "lack_item");
    idleRewardPay(call, kQuickTime * count);
    idle["two_hours_item_count"] = intAt(idle, "two_hours_item_count") - count;
    call.reply["player_idle_reward_base"] = idle;
}

/// A new player's log starts full enough to collect; a veteran also has a capped offline summary and two items.
void makeIdleState(json::object& account, SampleContext& sample) {
    account["player_idle_reward_base"] = json::object{{"reward_at", sample.now - (sample.veteran() ? 3 * 3600 : 600)},
                                                      {"adv_count", 0},
                                                      {"adv_refresh_at", 0},
                                                      {"two_hours_item_count", 2},
                                                      {"adv_refresh_tick_at", 0}};
    if (sample.veteran())
        account["offline_reward"] =
            json::object{{"before_stage", 1100}, {"stage_reward", 1200}, {"offline_time", kOfflineMax}};
}

/// The summary of a time away of `away` seconds: as long as it was, up to the longest, and the stages the crew
/// sailed on meanwhile, up to the stage it stands at now.
json::object offlineSummary(Call& call, int64_t away) {
    int64_t told = std::min(away, kOfflineMax);
    int64_t stage = std::max<int64_t>(1, intAt(call.state("player"), "max_stage"));
    return json::object{{"before_stage", std::max<int64_t>(1, stage - told / kOfflineSecondsAStage)},
                        {"stage_reward", stage},
                        {"offline_time", told}};
}

}  // namespace

void installIdleReward(Server& server) {
    server.table("idle_reward", idleTable);
    server.sample(makeIdleState);
    // The summary of the time away comes with the sign-in after it, once: the sample's with the first sign-in, and
    // then one with each sign-in that comes at least the least offline time after the account's last request (a
    // sign-in a minute later has no offline run to tell). A new session's first request takes the time away, before
    // the sign-in's own requests.
    server.afterAction([](Call& call) {
        if (!call.hasAccount()) return;
        auto& account = call.readAccount();
        std::string session;
        if (auto* notes = account.if_contains("_sandbox"); notes && notes->is_object())
            session = textAt(notes->as_object(), "session");
        json::object seen;
        if (auto* kept = account.if_contains("_seen"); kept && kept->is_object()) seen = kept->as_object();
        int64_t last = intAt(seen, "last_request_at");
        if (textAt(seen, "session") != session) {
            seen["session"] = session;
            seen["away"] = last > 0 ? call.now() - last : 0;
        }
        if (call.action() == "player/main") {
            call.reply["player_idle_reward_base"] = idleState(call);
            int64_t away = seen.contains("away") ? intAt(seen, "away") : last > 0 ? call.now() - last : 0;
            seen.erase("away");
            if (account.contains("offline_reward"))
                call.account().erase("offline_reward");
            else if (away >= kOfflineMin)
                call.reply["offline_reward"] = offlineSummary(call, away);
        }
        seen["last_request_at"] = call.now();
        call.state("_seen") = std::move(seen);
    });
    server.on("idle_reward/page", idleRewardPage);
    server.on("idle_reward/base_reward", baseReward);
    server.on("idle_reward/base_reward_adv", baseRewardAdv);
    server.on("idle_reward/base_reward_item", baseRewardItem);
}

}  // namespace sandbox
