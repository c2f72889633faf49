// The period mission of the game server: a seven-day event whose days each open two detail missions. A detail's
// claim pays its reward and adds its score; the score track's steps are claimed in order and paid by mail.
#include "mail/Mailbox.h"
#include "missions/MissionRules.h"

namespace sandbox {
namespace {

// Moves each detail mission from Ready to CanClear to Clear and keeps one running score for the
// whole event. judgePeriodDetails raises the counts and makes details claimable, claimDetail turns
// a claimable one into gems and score, and scoreReward pays out steps against that score. The
// handlers share three account lists, holding the run, its details and its counts, which
// makePeriodState fills for a sample account. periodMissionTable publishes the same targets and
// rewards that the handlers apply, so the two have to change together.
constexpr int kPeriodMission = 1;
constexpr int kPeriodMissionDays = 7;
// 176400 seconds divided by 86400 gives 2 whole days, and dayOf adds 1. makePeriodState writes
// that day 3 as plain numbers, both for the met details and for the Attendance count, so a
// different offset needs those changed too.
constexpr int kStarted = 2 * 86400 + 3600;  // the run began two days and an hour ago: it is on day 3

struct Detail {
    const char* objective;
    int value;
};
// Two missions a day: the first is met by playing that day, the second asks for more.
constexpr Detail kDetails[kPeriodMissionDays][2] = {
    {{"Attendance", 1}, {"GachaCount", 1}},          {{"Attendance", 2}, {"StageClearCount", 5}},
    {{"Attendance", 3}, {"BossStageClearCount", 1}}, {{"Attendance", 4}, {"GachaCount", 11}},
    {{"Attendance", 5}, {"IdleRewardClaim", 3}},     {{"Attendance", 6}, {"StageClearCount", 60}},
    {{"Attendance", 7}, {"TarrantLevelUpCount", 30}}};
// Total scores, not increments. Fourteen details at 10 points each give at most 140, so the last
// step can be reached with two details left unclaimed.
constexpr int kScoreSteps[] = {20, 60, 120};

/// What a score step pays (steps count from 1): gems, and recruitment tickets for the last.
struct StepReward {
    const char* type;
    int64_t value;
};
// Steps 1 and 2 pay 100 and 200 Cash, and step 3 pays 5 GachaTicket. The function accepts any
// number, so scoreReward checks the range before calling it.
StepReward stepReward(int64_t step) {
    return step == 3 ? StepReward{"GachaTicket", 5} : StepReward{"Cash", 100 * step};
}

// Days are counted in 24-hour spans from start_at, not by calendar date: 86399 seconds in is still
// day 1, and 86400 is day 2. The cap keeps the result usable as a day of kDetails even once the
// run is over.
int64_t dayOf(Call& call, const json::object& run) {
    int64_t day = (call.now() - intAt(run, "start_at")) / 86400 + 1;
    return std::min<int64_t>(day, kPeriodMissionDays);
}

// Returns a reference into the account's list, so what a handler writes through it changes the
// stored run. There is no return after the refusal, so this relies on refuse never coming back;
// detailOf does the same.
json::object& runOf(Call& call, int64_t id) {
    for (auto& v : call.list("player_period_mission"))
        if (intAt(v.as_object(), "period_mission_id") == id) return v.as_object();
    call.refuse(406, "not_found_period_mission");
}

json::object& detailOf(Call& call, int64_t id, int64_t day, int64_t detailId) {
    for (auto& v : call.list("player_period_mission_detail")) {
        auto& d = v.as_object();
        if (intAt(d, "period_mission_id") == id && intAt(d, "day") == day && intAt(d, "detail_id") == detailId)
            return d;
    }
    call.refuse(406, "not_found_mission");
}

// Both arguments count from 1 and are not checked here: day must be 1 to 7 and detailId 1 or 2.
// The rows built by makePeriodState keep to those ranges.
const Detail& detailRow(int64_t day, int64_t detailId) { return kDetails[day - 1][detailId - 1]; }

/// The run's count of an objective is its total since the run began.
json::object& countOf(Call& call, const std::string& objective) {
    for (auto& v : call.list("player_period_mission_count")) {
        auto& c = v.as_object();
        if (textAt(c, "objective") == objective) return c;
    }
    auto& list = call.list("player_period_mission_count");
    list.push_back(json::object{{"period_mission_id", kPeriodMission}, {"objective", objective}, {"count", 0}});
    return list.back().as_object();
}

// The window includes start_at and excludes end_at: a claim in the very second of end_at is
// refused.
void checkOpen(Call& call, const json::object& run) {
    if (call.now() < intAt(run, "start_at") || call.now() >= intAt(run, "end_at"))
        call.refuse(406, "period_mission_time_over");
}

// Shared by the single and the claim-all handlers. Both refusals come before the first write, so a
// refused claim leaves detail and score as they were.
void claimDetail(Call& call, json::object& run, json::object& detail) {
    if (textAt(detail, "state") != "CanClear") call.refuse(406, "mission_cannot_clear");
    int64_t day = intAt(detail, "day");
    if (day > dayOf(call, run)) call.refuse(406, "mission_cannot_clear");
    // Leaving CanClear is what stops a second claim, since the state check above then refuses it.
    detail["state"] = "Clear";
    // The 10 points here and the 20 gems per day below are the reward_score and reward_value shown
    // by periodMissionTable. A day 3 detail pays 60 gems.
    run["score"] = intAt(run, "score") + 10;
    call.grant("Cash", 0, Amount(20 * day));
}

// Has no window check and looks up no single run, so the page still answers after the event has
// ended.
void periodMissionPage(Call& call) {
    call.reply["player_period_mission"] = call.list("player_period_mission");
    call.reply["player_period_mission_detail"] = call.list("player_period_mission_detail");
    call.reply["player_period_mission_count"] = call.list("player_period_mission_count");
}

void clearDetail(Call& call) {
    auto& run = runOf(call, call.integer("period_mission_id"));
    checkOpen(call, run);
    auto& detail = detailOf(call, intAt(run, "period_mission_id"), call.integer("day"), call.integer("detail_id"));
    claimDetail(call, run, detail);
    call.reply["player_period_mission"] = run;
    call.reply["player_period_mission_detail"] = detail;
}

// Claims what is claimable on one day and skips the rest. The rows share that day, so
// claimDetail's day check refuses at the first of them or not at all, never halfway through.
void clearDetailAll(Call& call) {
    auto& run = runOf(call, call.integer("period_mission_id"));
    checkOpen(call, run);
    int64_t day = call.integer("day");
    json::array claimed;
    for (auto& v : call.list("player_period_mission_detail")) {
        auto& d = v.as_object();
        if (intAt(d, "day") != day || textAt(d, "state") != "CanClear") continue;
        claimDetail(call, run, d);
        // Added after the claim, so the reply shows the row as Clear.
        claimed.push_back(d);
    }
    if (claimed.empty()) call.refuse(406, "no_reward");
    call.reply["player_period_mission"] = run;
    call.reply["player_period_mission_detail"] = std::move(claimed);
}

/// Score steps are claimed in order, once the score reaches them; the reward goes to the mailbox.
void scoreReward(Call& call) {
    auto& run = runOf(call, call.integer("period_mission_id"));
    int64_t step = call.integer("score_id");
    // get_score_id holds the last step claimed, 0 for none, so just one step is acceptable at a
    // time. This also refuses a repeated claim.
    if (step != intAt(run, "get_score_id") + 1) call.refuse(406, "period_mission_score_order");
    // Needed even after the order check: once step 3 is claimed, step 4 is next in order and would
    // read past the end of kScoreSteps.
    if (step < 1 || step > static_cast<int64_t>(std::size(kScoreSteps))) call.refuse(406, "not_found_score");
    // Score is compared, not spent: at 70 points, steps 1 and 2 can both be claimed, while step 3
    // needs 120.
    if (intAt(run, "score") < kScoreSteps[step - 1]) call.refuse(406, "period_mission_score_lack");
    run["get_score_id"] = step;
    call.reply["player_period_mission"] = run;
    sendMail(call, {.title = both("Period mission score reward", "限时任务积分奖励"),
                    .content = both("Your reward for the score you reached.", "你所达成积分的奖励。"),
                    .target = stepReward(step).type,
                    .amount = Amount(stepReward(step).value),
                    .expireAt = call.now() + 7 * 86400});
}

void makePeriodState(json::object& account, SampleContext& s) {
    int64_t start = s.now - kStarted;
    account["player_period_mission"] = json::array{json::object{{"period_mission_id", kPeriodMission},
                                                                {"start_at", start},
                                                                {"end_at", start + kPeriodMissionDays * 86400},
                                                                {"view_start_at", start},
                                                                {"view_end_at", start + kPeriodMissionDays * 86400},
                                                                {"score", s.veteran() ? 70 : 0},
                                                                {"get_score_id", 0}}};
    json::array details, counts;
    for (int day = 1; day <= kPeriodMissionDays; ++day)
        for (int id = 1; id <= 2; ++id) {
            // The first mission of each day already reached is met; later days wait.
            bool met = id == 1 && day <= 3;
            details.push_back(json::object{{"period_mission_id", kPeriodMission},
                                           {"day", day},
                                           {"detail_id", id},
                                           {"state", met ? "CanClear" : "Ready"}});
        }
    // Objectives recur across days, such as GachaCount on days 1 and 4, but share one running
    // count, so each gets a single row.
    for (auto& day : kDetails)
        for (auto& d : day) {
            bool seen = false;
            for (auto& c : counts) seen = seen || textAt(c.as_object(), "objective") == d.objective;
            if (!seen)
                counts.push_back(json::object{{"period_mission_id", kPeriodMission},
                                              {"objective", d.objective},
                                              {"count", std::string(d.objective) == "Attendance" ? 3 : 0}});
        }
    account["player_period_mission_detail"] = std::move(details);
    account["player_period_mission_count"] = std::move(counts);
}

}  // namespace

// Here a detail's number is called "id", while the account's rows call it "detail_id"; both run
// from 1 to 2 within a day.
json::object periodMissionTable() {
    json::array details, steps;
    for (int day = 1; day <= kPeriodMissionDays; ++day)
        for (int id = 1; id <= 2; ++id) {
            auto& d = detailRow(day, id);
            details.push_back(json::object{{"period_mission_id", kPeriodMission},
                                           {"day", day},
                                           {"id", id},
                                           {"objective", d.objective},
                                           {"objective_value", d.value},
                                           {"reward_score", 10},
                                           {"reward_type", "Cash"},
                                           {"reward_id", 0},
                                           {"reward_value", 20 * day}});
        }
    for (int i = 0; i < static_cast<int>(std::size(kScoreSteps)); ++i)
        steps.push_back(json::object{{"period_mission_id", kPeriodMission},
                                     {"id", i + 1},
                                     {"score", kScoreSteps[i]},
                                     {"reward_type", stepReward(i + 1).type},
                                     {"reward_id", 0},
                                     {"reward_value", stepReward(i + 1).value}});
    json::array models{json::object{{"id", kPeriodMission},
                                    {"end_day", kPeriodMissionDays},
                                    {"period_day", kPeriodMissionDays},
                                    {"title_locale_key", "PERIOD_MISSION.TITLE_1"},
                                    {"desc_locale_key", "PERIOD_MISSION.DESC_1"},
                                    {"icon_file_name", ""},
                                    {"end_at", 0}}};
    return json::object{{"period_mission", json::object{{"model", std::move(models)},
                                                        {"model_detail", std::move(details)},
                                                        {"model_score", std::move(steps)}}}};
}

/// A counted objective moves the run's count; a detail of a day reached whose count is met becomes claimable.
void judgePeriodDetails(Call& call, std::string_view objective) {
    auto* runs = call.readAccount().if_contains("player_period_mission");
    if (!runs || !runs->is_array() || runs->as_array().empty()) return;
    auto& run = runs->as_array().front().as_object();
    if (call.now() < intAt(run, "start_at") || call.now() >= intAt(run, "end_at")) return;
    bool tracked = false;
    for (auto& day : kDetails)
        for (auto& d : day) tracked = tracked || objective == d.objective;
    // Has to come before countOf, which would otherwise add a count row for an objective no detail
    // asks for.
    if (!tracked) return;
    auto& count = countOf(call, std::string(objective));
    count["count"] = intAt(count, "count") + 1;
    int64_t today = dayOf(call, run);
    for (auto& v : call.list("player_period_mission_detail")) {
        auto& d = v.as_object();
        int64_t day = intAt(d, "day");
        // Skipping all but Ready rows keeps a claimed detail from becoming claimable again and
        // reports each one once.
        if (day > today || textAt(d, "state") != "Ready") continue;
        auto& row = detailRow(day, intAt(d, "detail_id"));
        // Counts carry over between days: after 10 GachaCount reports by day 3, day 4's target of
        // 11 is met by the first report on day 4. Just the reported objective's details are
        // examined.
        if (objective != row.objective || intAt(count, "count") < row.value) continue;
        d["state"] = "CanClear";
        reportClaimable(call, "can_clear_period_detail_list", d);
    }
}

void installPeriodMissionActions(Server& server) {
    server.table("period_mission", periodMissionTable);
    server.sample(makePeriodState);
    server.on("period_mission/page", periodMissionPage);
    server.on("period_mission/clear_detail", clearDetail);
    server.on("period_mission/clear_detail_all", clearDetailAll);
    server.on("period_mission/score_reward", scoreReward);
}

}  // namespace sandbox
