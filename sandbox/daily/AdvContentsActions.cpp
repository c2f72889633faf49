// The ad-reward contents of the game server: the fortune wheel with free and ad spins a day and a cooldown after
// each ad spin, the stamp card that every watched video stamps, the ad mail's cash, and the ad state itself.
#include <algorithm>

#include "server/Sandbox.h"

namespace sandbox {
namespace {

constexpr int kWheel = 1, kFree = 2, kAdv = 3, kAdvTick = 300, kStamps = 10, kMailCash = 30, kMailTick = 4 * 3600;

json::object& adv(Call& call) {
    auto& a = call.state("player_adv");
    for (auto* key : {"adv_removed", "stamp_count", "adv_mail_refresh_at", "adv_remove_finish_at"})
        if (!a.contains(key)) a[key] = 0;
    return a;
}

json::object& wheel(Call& call) {
    auto& w = call.state("player_fortune_wheel");
    if (!w.contains("refresh_at")) {
        w["free_count"] = 0;
        w["adv_count"] = 0;
        w["adv_refresh_at"] = 0;
    }
    // The counts start again each game day.
    if (intAt(w, "refresh_at") <= call.now()) {
        w["free_count"] = 0;
        w["adv_count"] = 0;
        w["refresh_at"] = ServerClock::nextDayStart(call.now());
    }
    return w;
}

const json::array& wheelRewards(Call& call) {
    return call.table("adv_contents").at("fortune_wheel_reward_model").as_array();
}

/// A spin: free spins first; an ad spin needs the cooldown past and counts as a watched video.
void fortuneWheel(Call& call) {
    std::string type = call.text("type");
    auto& w = wheel(call);
    if (type == "Free") {
        if (intAt(w, "free_count") >= kFree) call.refuse(406, "lack_count");
        w["free_count"] = intAt(w, "free_count") + 1;
    } else if (type == "Adv") {
        if (intAt(w, "adv_count") >= kAdv) call.refuse(406, "lack_count");
        if (call.now() < intAt(w, "adv_refresh_at")) call.refuse(406, "adv_cool_time");
        w["adv_count"] = intAt(w, "adv_count") + 1;
        w["adv_refresh_at"] = call.now() + kAdvTick;
        call.count("WatchAds");
    } else {
        call.refuse(400, "wrong_type");
    }
    // The draw by weight, from the player's own sequence of spins.
    const auto& rewards = wheelRewards(call);
    int64_t total = 0;
    for (auto& r : rewards) total += intAt(r.as_object(), "weight");
    int64_t spins = intAt(call.notes(), "wheel_spins") + 1;
    call.notes()["wheel_spins"] = spins;
    int64_t pick = (spins * 7919) % std::max<int64_t>(1, total);
    for (auto& r : rewards) {
        auto& row = r.as_object();
        pick -= intAt(row, "weight");
        if (pick >= 0) continue;
        call.grant(textAt(row, "reward_type"), static_cast<int>(intAt(row, "reward_id")),
                   Amount(static_cast<int64_t>(std::stoll(textAt(row, "reward_amount", "0")))));
        break;
    }
    call.reply["player_fortune_wheel"] = w;
    call.reply["player_adv"] = adv(call);
}

/// A full card pays its reward and starts the next card.
void getReward(Call& call) {
    auto& a = adv(call);
    if (intAt(a, "stamp_count") < kStamps) call.refuse(406, "raid_cannot_get_reward");
    call.grant("GachaTicket", 0, Amount(5));
    a["stamp_count"] = intAt(a, "stamp_count") - kStamps;
    call.reply["player_adv"] = a;
}

void getPlayerAdv(Call& call) { call.reply["player_adv"] = adv(call); }

/// The ad mail: its cash for a video, offered again after a while.
void advMail(Call& call) {
    auto& a = adv(call);
    if (call.now() < intAt(a, "adv_mail_refresh_at")) call.refuse(406, "ad_cooldown");
    call.grant("Cash", 0, Amount(kMailCash));
    a["adv_mail_refresh_at"] = call.now() + kMailTick;
    call.count("WatchAds");
    call.reply["player_adv"] = a;
}

json::object advTable() {
    const char* kinds[] = {"Cash", "Mana", "GachaTicket", "Magicite", "Cash", "SkinTicket", "Mana", "GachaTicket"};
    const char* amounts[] = {"50", "200000", "1", "20000", "200", "1", "1000000", "3"};
    const int weights[] = {20, 20, 15, 15, 8, 4, 12, 6};
    json::array rewards;
    for (int idx = 0; idx < 8; ++idx)
        rewards.push_back(json::object{{"id", kWheel},
                                       {"idx", idx + 1},
                                       {"reward_type", kinds[idx]},
                                       {"reward_id", 0},
                                       {"reward_amount", amounts[idx]},
                                       {"weight", weights[idx]}});
    return json::object{{"const_model", json::object{{"fortune_wheel_id", kWheel},
                                                     {"fortune_wheel_free_count", kFree},
                                                     {"fortune_wheel_adv_count", kAdv},
                                                     {"fortune_wheel_adv_tick", kAdvTick},
                                                     {"adv_mail_reward_cash", kMailCash},
                                                     {"adv_mail_tick", kMailTick}}},
                        {"fortune_wheel_reward_model", std::move(rewards)},
                        {"stamp_model", json::object{{"id", 1},
                                                     {"max_reward_count", kStamps},
                                                     {"reward_type", "GachaTicket"},
                                                     {"reward_id", 0},
                                                     {"reward_amount", "5"}}}};
}

}  // namespace

void installAdvContents(Server& server) {
    server.table("adv_contents", advTable);
    // The veteran's card lacks one stamp; the wheel is fresh for the day.
    server.sample([](json::object& account, SampleContext& s) {
        auto& a = objectAt(account, "player_adv");
        for (auto* key : {"adv_removed", "stamp_count", "adv_mail_refresh_at", "adv_remove_finish_at"})
            if (!a.contains(key)) a[key] = 0;
        if (s.veteran()) a["stamp_count"] = 9;
        account["player_fortune_wheel"] = json::object{{"free_count", 0},
                                                       {"adv_count", 0},
                                                       {"refresh_at", ServerClock::nextDayStart(s.now)},
                                                       {"adv_refresh_at", 0}};
    });
    // Every watched video stamps the card, and the reply tells the client.
    server.onCount([](Call& call, std::string_view objective, const json::object&) {
        if (objective != "WatchAds") return;
        auto& a = adv(call);
        a["stamp_count"] = intAt(a, "stamp_count") + 1;
        call.reply["player_adv"] = a;
    });
    server.on("adv_contents/fortune_wheel", fortuneWheel);
    server.on("adv_contents/get_reward", getReward);
    server.on("adv_contents/get_player_adv", getPlayerAdv);
    server.on("adv_contents/adv_mail", advMail);
}

}  // namespace sandbox
