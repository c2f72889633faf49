// The passes of the game server: four contents passes counted by objectives and five season passes counted by
// score, each a track of levels with a base and a gold reward claimed in order. Daily mission claims add season
// score; the top gold reward of a season goes to the mailbox.
#include <algorithm>

#include "events/EventRules.h"
#include "mail/Mailbox.h"
#include "missions/MissionRules.h"

namespace sandbox {
namespace {

constexpr int kMissionPassLevels = 5;
constexpr int kLevelScore = 100;
/// The events each season pass runs in, by pass id (season, raid, seasonal event, dungeon event, abyss).
constexpr const char* kSeasonEventTypes[] = {"SeasonPass", "RaidPass", "SeasonalEvent", "DungeonEvent", "AbyssPass"};
constexpr int kSeasonEventBase = 500;
constexpr int kPeriodEvent = 601;

struct ContentsPass {
    int id;
    const char* objective;
    int step;
};
constexpr ContentsPass kContents[] = {
    {1, "StageClearCount", 10}, {2, "TowerBest", 5}, {3, "RPCount", 100}, {4, "RestoreRelicCount", 1}};

const char* rewardOf(int level, bool gold) {
    static constexpr const char* base[] = {"Mana", "GachaTicket", "Cash", "Mana", "GachaTicket"};
    static constexpr const char* goldRewards[] = {"Cash", "Cash", "GachaTicket", "Cash", "Magicite"};
    return (gold ? goldRewards : base)[(level - 1) % kMissionPassLevels];
}
int64_t amountOf(int level, bool gold) { return (gold ? 100 : 40) * level; }

/// The contents a season pass runs through: the seasonal and dungeon events' passes one season for each content the
/// event takes in turn, the others one.
int seasonContents(int passId) { return passId == 3 ? kSeasonalCount : passId == 4 ? kDungeonCount : 1; }

/// The content of the season a pass runs now: that of its event while the event runs, else the first.
int runningContent(int passId, int64_t now) {
    if (passId != 3 && passId != 4) return 1;
    int content = runningEvent(now, kSeasonEventTypes[passId - 1]).contentId;
    return content > 0 ? content : 1;
}

/// The event a season pass runs in now: the calendar's of its kind, or the one of its own that the event list adds
/// when the calendar has none of that kind.
int passEventOf(int passId, int64_t now) {
    auto event = runningEvent(now, kSeasonEventTypes[passId - 1]);
    return event.running() ? event.eventId : kSeasonEventBase + passId;
}

json::object levelRow(const char* idKey, int passId, int level, bool season, int contentId = 1) {
    json::object row{{idKey, passId},
                     {"level", level},
                     {"base_reward_type", rewardOf(level, false)},
                     {"base_reward_id", 0},
                     {"base_reward_value", amountOf(level, false)},
                     {"gold_reward_type", rewardOf(level, true)},
                     {"gold_reward_id", 0},
                     {"gold_reward_value", amountOf(level, true)}};
    if (season) row["content_id"] = contentId;
    return row;
}

json::object eventOf(int64_t now, int id, const char* type, int contentId, int64_t startOffset, int64_t days) {
    int64_t start = now + startOffset, end = start + days * 86400;
    return json::object{{"id", id},
                        {"type", type},
                        {"event_target_type", "Everyone"},
                        {"event_show_type", "All"},
                        {"content_id", contentId},
                        {"start_at", start},
                        {"end_at", end},
                        {"view_start_at", start},
                        {"view_end_at", end},
                        {"banner_img", ""}};
}

json::object& seasonState(Call& call, int64_t passId) {
    for (auto& v : call.list("player_pass_season"))
        if (intAt(v.as_object(), "pass_id") == passId) return v.as_object();
    call.refuse(406, "not_found_pass");
}

json::object& contentsState(Call& call, int64_t passId) {
    for (auto& v : call.list("player_pass_contents"))
        if (intAt(v.as_object(), "pass_id") == passId) return v.as_object();
    call.refuse(406, "not_found_pass");
}

const ContentsPass* contentsPass(int64_t id) {
    for (auto& c : kContents)
        if (c.id == id) return &c;
    return nullptr;
}

int64_t contentsCount(Call& call, const ContentsPass& pass) {
    return intAt(countsOf(call, pass.objective), "total_count");
}

/// Claims a level of one track, with every reached level below it still unclaimed, so that nothing is lost when a
/// later level is claimed first; refuses a level claimed already, one not reached, or gold that is not owned.
void claimLevel(Call& call, json::object& state, int64_t level, bool gold, bool reached, bool season) {
    const char* key = gold ? "gold_level" : "base_level";
    if (level < 1 || level > kMissionPassLevels) call.refuse(406, "not_found_pass_level");
    if (gold && !(state["is_gold"].is_bool() && state["is_gold"].get_bool())) call.refuse(406, "pass_not_gold");
    if (intAt(state, key) >= level) call.refuse(406, "already_receive");
    if (!reached) call.refuse(406, "pass_not_reached");
    for (int64_t l = intAt(state, key) + 1; l <= level; ++l) {
        int n = static_cast<int>(l);
        // The season's top gold reward is sent by mail.
        if (season && gold && n == kMissionPassLevels) {
            arrayAt(call.reply, "reward_mail_list")
                .push_back(json::object{{"reward_target", rewardOf(n, true)},
                                        {"reward_id", 0},
                                        {"reward_amount", Amount(amountOf(n, true)).text()}});
            sendMail(call, {.title = both("Season pass reward", "赛季通行证奖励"),
                            .content = both("The top reward of the season pass.", "赛季通行证的最高奖励。"),
                            .target = rewardOf(n, true),
                            .amount = Amount(amountOf(n, true))});
            continue;
        }
        call.grant(rewardOf(n, gold), 0, Amount(amountOf(n, gold)));
    }
    state[key] = level;
}

/// Every reached and unclaimed level of both tracks (gold when owned).
template <class Reached>
void claimAll(Call& call, json::object& state, Reached reached, bool season) {
    int64_t top = 0;
    while (top < kMissionPassLevels && reached(top + 1)) ++top;
    bool gold = state["is_gold"].is_bool() && state["is_gold"].get_bool();
    bool any = false;
    for (int track = 0; track < (gold ? 2 : 1); ++track)
        if (intAt(state, track ? "gold_level" : "base_level") < top) {
            claimLevel(call, state, top, track == 1, true, season);
            any = true;
        }
    if (!any) call.refuse(406, "no_reward");
}

void contentsClear(Call& call, bool all) {
    int64_t id = call.integer("pass_id");
    auto* pass = contentsPass(id);
    if (!pass) call.refuse(406, "not_found_pass");
    auto& state = contentsState(call, id);
    auto reached = [&](int64_t level) { return contentsCount(call, *pass) >= pass->step * level; };
    if (!all) {
        int64_t level = call.integer("level");
        claimLevel(call, state, level, call.flag("is_gold"), reached(level), false);
    } else {
        claimAll(call, state, reached, false);
    }
    call.reply["player_pass_contents"] = state;
}

void seasonClear(Call& call, bool all) {
    int64_t id = call.integer("pass_id");
    auto& state = seasonState(call, id);
    if (intAt(state, "event_id") == 0) call.refuse(406, "pass_season_over");
    auto reached = [&](int64_t level) { return intAt(state, "score") >= kLevelScore * level; };
    if (!all) {
        int64_t level = call.integer("level");
        claimLevel(call, state, level, call.flag("is_gold"), reached(level), true);
    } else {
        claimAll(call, state, reached, true);
    }
    call.reply["player_pass_season"] = state;
    if (!call.reply.contains("mail_is_exist")) call.reply["mail_is_exist"] = false;
}

void makePassState(json::object& account, SampleContext& s) {
    bool vet = s.veteran();
    json::array contents, seasons;
    for (auto& c : kContents)
        contents.push_back(
            json::object{{"pass_id", c.id}, {"base_level", vet ? 1 : 0}, {"gold_level", 0}, {"is_gold", vet}});
    for (int id = 1; id <= 5; ++id)
        seasons.push_back(json::object{{"pass_id", id},
                                       {"content_id", runningContent(id, s.now)},
                                       {"score", vet ? 350 : 0},
                                       {"base_level", vet ? 1 : 0},
                                       {"gold_level", 0},
                                       {"is_gold", vet},
                                       {"event_id", passEventOf(id, s.now)}});
    account["player_pass_contents"] = std::move(contents);
    account["player_pass_season"] = std::move(seasons);
}

}  // namespace

json::object passTable() {
    json::array models, levels, seasons, seasonLevels, seasonMissions;
    for (auto& c : kContents) {
        models.push_back(json::object{{"id", c.id}, {"objective", c.objective}});
        for (int l = 1; l <= kMissionPassLevels; ++l) {
            auto row = levelRow("pass_id", c.id, l, false);
            row["condition_value"] = c.step * l;
            levels.push_back(std::move(row));
        }
    }
    for (int id = 1; id <= 5; ++id)
        for (int content = 1; content <= seasonContents(id); ++content) {
            seasons.push_back(json::object{{"id", id},
                                           {"content_id", content},
                                           {"mail_id", 0},
                                           {"level_score", kLevelScore},
                                           {"banner_url", "pass_season_" + std::to_string(id)},
                                           {"pass_chain_id", id == 1 ? 1 : 0}});
            for (int l = 1; l <= kMissionPassLevels; ++l)
                seasonLevels.push_back(levelRow("pass_id", id, l, true, content));
        }
    // The daily missions' score for the season pass of content 1.
    for (int mission : {1, 2, 3})
        seasonMissions.push_back(json::object{{"pass_season_id", 1}, {"mission_id", mission}, {"score", kLevelScore}});
    json::object set{{"model_contents", std::move(models)},
                     {"model_contents_level", std::move(levels)},
                     {"model_season_mission", std::move(seasonMissions)},
                     {"model_season", std::move(seasons)},
                     {"model_season_level", std::move(seasonLevels)}};
    return json::object{{"pass", std::move(set)}};
}

/// A daily mission's claim adds its score to the season pass, as a "PassSeasonScore" line carrying the new state.
void addSeasonScore(Call& call, int64_t score) {
    if (score <= 0) return;
    call.grant("PassSeasonScore", 1, Amount(score));
}

void installPassActions(Server& server) {
    server.table("pass", passTable);
    server.sample(makePassState);
    // When a pass's event ends and the next of its kind begins, the pass begins that event's season afresh; the
    // rewards reached and left unclaimed in the one that ended come by mail.
    server.onNewDay([](Call& call) {
        if (!call.readAccount().contains("player_pass_season")) return;
        for (int id = 1; id <= 5; ++id) {
            int event = passEventOf(id, call.now());
            json::array unclaimed;
            for (auto& v : call.list("player_pass_season")) {
                auto& state = v.as_object();
                if (intAt(state, "pass_id") != id || intAt(state, "event_id") == event) continue;
                int64_t reached = std::min<int64_t>(kMissionPassLevels, intAt(state, "score") / kLevelScore);
                bool gold = state["is_gold"].is_bool() && state["is_gold"].get_bool();
                for (int track = 0; track < (gold ? 2 : 1); ++track)
                    for (int64_t l = intAt(state, track ? "gold_level" : "base_level") + 1; l <= reached; ++l)
                        unclaimed.push_back(json::object{{"level", l}, {"gold", track == 1}});
                state["event_id"] = event;
                state["content_id"] = runningContent(id, call.now());
                state["score"] = 0;
                state["base_level"] = 0;
                state["gold_level"] = 0;
                state["is_gold"] = false;
            }
            for (auto& u : unclaimed) {
                int level = static_cast<int>(intAt(u.as_object(), "level"));
                bool gold = u.as_object().at("gold").as_bool();
                sendMail(call, {.title = both("Season pass reward", "赛季通行证奖励"),
                                .content = both("A reward of the season pass that ended before it was claimed.",
                                                "赛季通行证结束前未领取的奖励。"),
                                .target = rewardOf(level, gold),
                                .amount = Amount(amountOf(level, gold))});
            }
        }
    });
    server.wallet().define(
        "PassSeasonScore",
        {.balance = [](Call& call, int id) { return Amount(intAt(seasonState(call, id), "score")); },
         .change =
             [](Call& call, int id, Amount d) {
                 auto& s = seasonState(call, id);
                 s["score"] = intAt(s, "score") + d.whole();
             },
         .bean = [](Call& call, int id) -> std::optional<json::value> { return seasonState(call, id); }});
    // The calendar carries the season passes' events and the period mission's. A pass runs in the event of its
    // kind that the calendar runs; only a kind the calendar lacks gets an event of its own, so that no two events
    // of one kind (two dungeon events, say) run at once.
    server.afterAction([](Call& call) {
        if (call.action() != "event/event_list") return;
        auto& events = arrayAt(call.reply, "event");
        auto listed = [&events](std::string_view type) {
            for (auto& e : events)
                if (e.is_object() && textAt(e.as_object(), "type") == type) return true;
            return false;
        };
        for (int id = 1; id <= 5; ++id)
            if (!listed(kSeasonEventTypes[id - 1]))
                events.push_back(eventOf(call.now(), kSeasonEventBase + id, kSeasonEventTypes[id - 1], 1, -86400, 28));
        // The period mission began two days ago: it is on its third day.
        events.push_back(eventOf(call.now(), kPeriodEvent, "PeriodMission", 1, -2 * 86400 - 3600, 7));
    });
    server.on("pass/season_page", [](Call& call) {
        call.reply["player_season_pass_list"] = call.list("player_pass_season");
        call.reply["player_pass_contents"] = contentsState(call, 1);
    });
    server.on("pass/contents_clear", [](Call& call) { contentsClear(call, false); });
    server.on("pass/contents_all_clear", [](Call& call) { contentsClear(call, true); });
    server.on("pass/season_clear", [](Call& call) { seasonClear(call, false); });
    server.on("pass/season_all_clear", [](Call& call) { seasonClear(call, true); });
}

}  // namespace sandbox
