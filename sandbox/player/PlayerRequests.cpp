// The player's own requests beside sign-in and sync: profiles, buffs renewed after an advert, the newcomers'
// ranking, the account reset and the opening of pick boxes.
#include <algorithm>
#include <cmath>
#include <optional>

#include "abyss/AbyssRules.h"
#include "guild/GuildRules.h"
#include "mail/Mailbox.h"
#include "others/OtherPlayers.h"
#include "ranking/RankingRows.h"
#include "server/Sandbox.h"

namespace sandbox {
namespace {

const json::object* rowOf(const json::object& table, std::string_view list, int64_t id) {
    auto* set = table.if_contains("player_model_set");
    if (!set || !set->is_object()) return nullptr;
    auto* rows = set->as_object().if_contains(list);
    if (!rows || !rows->is_array()) return nullptr;
    for (auto& r : rows->as_array())
        if (intAt(r.as_object(), "id") == id) return &r.as_object();
    return nullptr;
}

const json::object* profileHeroOf(Call& call, int64_t heroId) {
    for (auto& h : call.list("hero"))
        if (intAt(h.as_object(), "hero_id") == heroId) return &h.as_object();
    return nullptr;
}

/// One of the player's own parties as the account fields it: each hero with its looks, grade and power, the
/// captain's power, and the party's power their sum, as the client adds up its own party.
json::object ownProfileParty(Call& call, std::string_view type) {
    const json::object* line = nullptr;
    for (auto& p : call.list("party"))
        if (textAt(p.as_object(), "type") == type) line = &p.as_object();
    json::object party;
    Amount total(0);
    for (int i = 1; i <= 6; ++i) {
        std::string slot = "hero_" + std::to_string(i);
        const json::object* hero = line ? profileHeroOf(call, intAt(*line, slot)) : nullptr;
        Amount power = hero ? Amount::parse(textAt(*hero, "battle_power")).value_or(Amount(0)) : Amount(0);
        total += power;
        party[slot] = json::object{{"hero_id", hero ? intAt(*hero, "hero_id") : 0},
                                   {"set_skin", hero ? intAt(*hero, "set_skin") : 0},
                                   {"grade", hero ? intAt(*hero, "grade") : 0},
                                   {"awake", hero ? intAt(*hero, "awake") : 0},
                                   {"battle_power", power.text()}};
    }
    Amount captain = Amount::parse(textAt(call.state("player_captain"), "battle_power")).value_or(Amount(0));
    party["battle_power"] = (total + captain).text();
    party["captain_battle_power"] = captain.text();
    int64_t familiar = line ? intAt(*line, "familiar_id") : 0;
    int64_t familiarGrade = 0;
    for (auto& f : call.list("familiar_list"))
        if (familiar && intAt(f.as_object(), "familiar_id") == familiar) familiarGrade = intAt(f.as_object(), "grade");
    party["familiar_id"] = familiar;
    party["familiar_grade"] = familiarGrade;
    party["role"] = "MeleeDealer";
    party["attribute"] = "Normal";
    return party;
}

/// The profile of the player asked for: one's own from the account, another's generated from the id, with the
/// captain's looks and the three parties.
void playerInfo(Call& call) {
    int64_t id = call.integer("player_id");
    auto& me = call.state("player");
    json::object info;
    bool mine = id == intAt(me, "id");
    // Another player's party: six entries, one per formation slot (an empty slot has hero 0), whose powers and the
    // captain's add up to the party's, scaled to `total` when one is given.
    auto view = [&](int64_t seed, std::optional<int64_t> total = std::nullopt) {
        double heroes[6] = {}, captain = 2.0e5 * static_cast<double>(seed % 3 + 1), sum = captain;
        for (int i = 0; i < 6; ++i) {
            bool empty = i == 5 && seed % 2;
            heroes[i] = empty ? 0 : 2.0e5 * (i + 1) * static_cast<double>(seed % 5 + 1);
            sum += heroes[i];
        }
        double scale = total && sum > 0 ? static_cast<double>(*total) / sum : 1;
        json::object party;
        double fielded = 0;
        for (int i = 0; i < 6; ++i) {
            int64_t hero = heroes[i] > 0 ? 1 + (seed + i) % 20 : 0;
            double power = std::floor(heroes[i] * scale);
            fielded += power;
            party["hero_" + std::to_string(i + 1)] = json::object{{"hero_id", hero},
                                                                  {"set_skin", 0},
                                                                  {"grade", hero ? 1 + (seed + i) % 5 : 0},
                                                                  {"awake", 0},
                                                                  {"battle_power", Amount(power).text()}};
        }
        double partyPower = total ? static_cast<double>(*total) : sum;
        // A given power is written as the arena writes it.
        party["battle_power"] = total ? std::to_string(*total) : Amount(partyPower).text();
        party["captain_battle_power"] = Amount(partyPower - fielded).text();
        party["familiar_id"] = 0;
        party["familiar_grade"] = 0;
        party["role"] = "MeleeDealer";
        party["attribute"] = "Normal";
        return party;
    };
    if (mine) {
        info = json::object{{"player_id", id},
                            {"player_name", textAt(me, "name")},
                            {"player_level", intAt(me, "level")},
                            {"tag_id", intAt(me, "tag")},
                            {"channel", intAt(me, "channel")},
                            {"best_stage", intAt(me, "max_stage")},
                            {"return_count", intAt(me, "return_count")}};
        // One's own guild, crew and places, as the guild's page, the heroes and the leaderboards give them.
        if (auto* record = myGuildRecord(call)) {
            auto& guild = objectAt(*record, "guild");
            info["guild_name"] = textAt(guild, "name");
            info["guild_level"] = intAt(guild, "level", 1);
            info["guild_frame_id"] = intAt(guild, "frame_id");
            info["guild_thumb_id"] = intAt(guild, "thumb_id");
        }
        auto& heroes = call.list("hero");
        info["hero_count"] = static_cast<int64_t>(heroes.size());
        info["hero_awake_count"] = static_cast<int64_t>(std::count_if(
            heroes.begin(), heroes.end(), [](const json::value& h) { return intAt(h.as_object(), "awake") > 0; }));
        for (auto& [key, value] : rankingPlaces(call)) info[key] = value;
        // The abyss as read, so that a player who never entered it is given no abyss record.
        auto& account = call.readAccount();
        auto* abyss = account.if_contains("player_abyss");
        info["abyss_max_floor"] = abyss && abyss->is_object() ? intAt(abyss->as_object(), "best_floor") : 0;
        json::object runes;
        if (auto* units = account.if_contains("player_abyss_rune_instances"); units && units->is_array())
            for (auto& unit : units->as_array())
                if (auto* row = abyssRuneRow(intAt(unit.as_object(), "rune_id"))) {
                    auto& n = runes[textAt(*row, "quality")];
                    n = (n.is_int64() ? n.as_int64() : 0) + 1;
                }
        info["abyss_rune_quality_count"] = std::move(runes);
    } else {
        if (id < 1) call.refuse(406, "not_found_player");
        info = json::object{{"player_id", id},
                            {"player_name", playerName(id)},
                            {"player_level", playerLevelOf(id)},
                            {"tag_id", playerTagOf(id)},
                            {"channel", 1},
                            {"return_count", id % 5},
                            {"hero_count", 12},
                            {"hero_awake_count", 2},
                            {"abyss_rune_quality_count", json::object{{"Rare", 3}}}};
        // Their best stage and places, as the leaderboards list them.
        for (auto& [key, value] : rankingPlacesOf(call, id)) info[key] = value;
    }
    // One's own captain as it stands; other players' looks come from their id. Ids ending in 2 are strangers who
    // hide their rarest runes, ids ending in 3 banned players.
    if (mine)
        info["captain_view"] = objectAt(call.state("player_captain"), "captain_view");
    else {
        info["captain_view"] = playerLookOf(id);
        // The guild the player's rows name, whose page opens with that name; none for a player in no guild.
        if (auto guild = guildOfPlayer(call, id); guild.id != 0) {
            info["guild_name"] = guild.name;
            info["guild_level"] = guild.level;
            info["guild_frame_id"] = guild.frame;
            info["guild_thumb_id"] = guild.thumb;
        }
        info["abyss_hide_rune"] = id % 10 == 2 ? 1 : 0;
        info["is_ban"] = id % 10 == 3;
        info["abyss_rune_quality_count"] =
            json::object{{"Common", 12}, {"Rare", 3}, {"Epic", 2}, {"Legendary", 1}, {"Peerless", 0}};
    }
    if (mine) {
        info["stage_party_view"] = ownProfileParty(call, "Basic");
        info["arena_party_view"] = ownProfileParty(call, "Arena");
        info["wasteland_party_view"] = ownProfileParty(call, "Wasteland");
    } else {
        info["stage_party_view"] = view(id);
        // Another player's arena party is the one the arena fights, at the power it shows there.
        info["arena_party_view"] = view(id + 1, static_cast<int64_t>(playerPowerOf(id)));
        info["wasteland_party_view"] = view(id + 2);
    }
    call.reply["player_info"] = std::move(info);
}

json::object& buffOf(Call& call, int64_t buffId) {
    for (auto& b : call.list("player_buff"))
        if (intAt(b.as_object(), "buff_id") == buffId) return b.as_object();
    auto& list = call.list("player_buff");
    list.push_back(json::object{{"player_id", intAt(call.state("player"), "id")},
                                {"buff_id", buffId},
                                {"end_at", 0},
                                {"adv_count", 0},
                                {"adv_at", 0},
                                {"refresh_at", call.now()}});
    return list.back().as_object();
}

/// An advert renews a buff: at most the row's adverts a game day, never within its cool-down.
void playerBuff(Call& call) {
    int64_t buffId = call.integer("buff_id");
    const auto* base = rowOf(call.table("player"), "player_buff_base_model", buffId);
    if (!base) call.refuse(406, "not_found_buff");
    auto& buff = buffOf(call, buffId);
    int64_t now = call.now();
    if (intAt(buff, "adv_count") >= intAt(*base, "adv_count")) call.refuse(406, "adv_count_over");
    if (now < intAt(buff, "adv_at") + intAt(*base, "adv_tick")) call.refuse(406, "adv_cool_time");
    int64_t duration = intAt(*base, "duration");
    bool refresh = textAt(*base, "calculate_type") == "Refresh";
    int64_t from = refresh ? now : std::max(now, intAt(buff, "end_at"));
    buff["end_at"] = from + duration;
    buff["adv_count"] = intAt(buff, "adv_count") + 1;
    buff["adv_at"] = now;
    call.count("WatchAds");
    call.reply["player_buff"] = buff;
}

json::object& newbieOf(Call& call) {
    auto& n = call.state("player_newbie");
    if (!n.contains("player_id")) n["player_id"] = intAt(call.state("player"), "id");
    return n;
}

/// The ranks are generated from the player's progress: the further the stage, the better the rank.
void rankNewbie(Call& call, json::object& n) {
    int64_t best = intAt(call.state("player"), "max_stage");
    n["cur_stage_rank"] = std::max<int64_t>(1, 200 - best);
    n["cur_hero_rank"] = std::max<int64_t>(1, 300 - 2 * best);
}

void newbieStart(Call& call) {
    auto& n = newbieOf(call);
    if (intAt(n, "is_start") == 0) {
        n["is_start"] = 1;
        n["is_end"] = 0;
        n["start_ranking_at"] = call.now();
        n["end_ranking_at"] = call.now() + 7 * 86400;
        n["available_receive_reward"] = false;
    }
    rankNewbie(call, n);
    call.reply["player_newbie"] = n;
}

void newbieEnd(Call& call) {
    auto& n = newbieOf(call);
    if (call.now() >= intAt(n, "end_ranking_at") && intAt(n, "is_start") != 0) {
        n["is_end"] = 1;
        if (intAt(n, "stage_ranking_reward_at") == 0) n["available_receive_reward"] = true;
    }
    call.reply["player_newbie"] = n;
}

void newbieRefresh(Call& call) {
    auto& n = newbieOf(call);
    if (intAt(n, "is_start") != 0 && intAt(n, "is_end") == 0) rankNewbie(call, n);
    call.reply["player_newbie"] = n;
}

void newbieCheck(Call& call) { newbieEnd(call); }

/// The band of a newcomers' ranking ("Stage" or "Hero") that holds a rank: the first row whose ranks cover it, a
/// row without ranks covering every rank.
const json::object* newbieBand(Call& call, std::string_view type, int64_t rank) {
    auto* set = call.table("player").if_contains("player_model_set");
    auto* rows = set && set->is_object() ? set->as_object().if_contains("newbie_ranking_reward_model") : nullptr;
    if (!rows || !rows->is_array()) return nullptr;
    for (auto& r : rows->as_array()) {
        auto& row = r.as_object();
        if (textAt(row, "type") != type) continue;
        int64_t best = intAt(row, "max_rank"), worst = intAt(row, "min_rank");
        if (best < 0 || worst < 0 || (best <= rank && rank <= worst)) return &row;
    }
    return nullptr;
}

/// The rewards of both rankings arrive by mail, a mail a line of the bands that hold the player's ranks; the
/// ranking records that they were received.
void newbieReward(Call& call) {
    auto& n = newbieOf(call);
    if (!n.contains("available_receive_reward") || !n["available_receive_reward"].as_bool())
        call.refuse(406, "not_available_reward");
    for (auto [type, rank] : {std::pair<std::string_view, int64_t>{"Stage", intAt(n, "cur_stage_rank")},
                              std::pair<std::string_view, int64_t>{"Hero", intAt(n, "cur_hero_rank")}}) {
        const auto* band = newbieBand(call, type, rank);
        for (int k = 1; band && k <= 3; ++k) {
            auto line = std::to_string(k);
            if (intAt(*band, "reward_amount_" + line) <= 0) continue;
            sendMail(call,
                     {.title = both("Newcomer ranking reward", "新人排行奖励"),
                      .content = both("Your reward for your rank among the newcomers.", "你在新人排行中名次的奖励。"),
                      .target = textAt(*band, "reward_target_" + line),
                      .amount = Amount(intAt(*band, "reward_amount_" + line)),
                      .expireAt = call.now() + 7 * 86400});
        }
    }
    n["available_receive_reward"] = false;
    n["stage_ranking_reward_at"] = call.now();
    n["hero_ranking_reward_at"] = call.now();
    call.reply["player_newbie"] = n;
    call.reply["mail_is_exist"] = true;
}

/// The account starts over as a new player's: every holding, hero, mission and story mark goes, and only what
/// ties the sign-in to it stays (the servers' notes with the session and open id, the player id and the support id),
/// so the next start plays the prologue again.
void resetAccount(Call& call) {
    auto& account = call.account();
    auto notes = account.contains("_sandbox") ? account["_sandbox"].as_object() : json::object{};
    auto id = intAt(call.state("player"), "id");
    auto support = textAt(account, "cs_id");
    auto fresh = call.sandbox().makeAccount("new");
    auto& freshNotes = objectAt(fresh, "_sandbox");
    for (auto& [key, value] : freshNotes) notes[key] = value;
    fresh["_sandbox"] = std::move(notes);
    objectAt(fresh, "player")["id"] = id;
    fresh["cs_id"] = support;
    account = std::move(fresh);
    call.reply["result"] = json::array{};
}

}  // namespace

void installPlayerRequests(Server& server) {
    // Each game day the adverts of every buff count from zero again.
    server.onNewDay([](Call& call) {
        for (auto& b : call.list("player_buff")) {
            auto& buff = b.as_object();
            buff["adv_count"] = 0;
            buff["refresh_at"] = intAt(buff, "refresh_at") + 86400;
        }
    });
    server.on("player/player_info", playerInfo);
    server.on("player/player_buff", playerBuff);
    server.on("player/newbie_ranking_start", newbieStart);
    server.on("player/newbie_ranking_end", newbieEnd);
    server.on("player/newbie_ranking_refresh", newbieRefresh);
    server.on("player/newbie_check_ranking", newbieCheck);
    server.on("player/newbie_ranking_reward", newbieReward);
    server.on("auth/reset/ambrisk", resetAccount);
}

}  // namespace sandbox
