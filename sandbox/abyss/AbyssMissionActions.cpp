// The abyss missions: step chains whose progress is the account's objective counters; a claimed step pays its
// reward and the abyss pass score, and the chain moves to its next step.
#include <algorithm>
#include <iterator>
#include <string_view>

#include "abyss/AbyssRules.h"

namespace sandbox {
namespace {

// The pointers lead into the mission table itself, so they must not outlive it or be kept across a
// change to it. Without an abyss_mission_model the list is empty: the page shows no chains and
// every claim is refused.
std::vector<const json::object*> missionRows(Call& call) {
    std::vector<const json::object*> rows;
    auto& set = call.table("mission").at("mission_model_set").as_object();
    if (auto it = set.find("abyss_mission_model"); it != set.end())
        for (auto& r : it->value().as_array()) rows.push_back(&r.as_object());
    return rows;
}

// A null result is how the rest of the code sees that a chain has no such step, so step numbers
// within a mission must follow each other without gaps.
const json::object* stepRow(Call& call, int64_t missionId, int64_t idx) {
    for (auto* r : missionRows(call))
        if (intAt(*r, "mission_id") == missionId && intAt(*r, "idx") == idx) return r;
    return nullptr;
}

// An objective that has no counter yet counts as 0.
int64_t progress(Call& call, const std::string& objective) {
    for (auto& v : call.list("mission_count_list"))
        if (textAt(v.as_object(), "objective") == objective) return intAt(v.as_object(), "total_count");
    return 0;
}

/// The player's place in a chain: its current step and whether that step is claimed.
json::object& chainOf(Call& call, int64_t missionId) {
    // A chain is stored the first time it is asked for, even by just opening the page, and starts
    // at step 1. Adding one can move the list's entries, so don't hold a reference from here
    // across a call for another mission.
    for (auto& v : call.list("player_abyss_mission_list"))
        if (intAt(v.as_object(), "mission_id") == missionId) return v.as_object();
    call.list("player_abyss_mission_list")
        .push_back(json::object{{"player_id", 1}, {"mission_id", missionId}, {"current_idx", 1}, {"state", "Ready"}});
    return call.list("player_abyss_mission_list").back().as_object();
}

// "CanClear" is worked out here and never stored by this code; the chain itself gets only "Ready"
// or "Clear". Claiming does not lower a counter, so a total of 12 meets a step that needs 5 and
// then one that needs 10.
std::string stateOf(Call& call, const json::object& chain) {
    if (textAt(chain, "state") == "Clear") return "Clear";
    auto* row = stepRow(call, intAt(chain, "mission_id"), intAt(chain, "current_idx"));
    if (!row) return "Clear";
    return progress(call, textAt(*row, "objective")) >= intAt(*row, "objective_value") ? "CanClear" : "Ready";
}

// Gives one view per mission id, in the order the ids first appear in the table, however many
// steps each has.
json::array views(Call& call) {
    std::vector<int64_t> ids;
    for (auto* r : missionRows(call))
        if (std::find(ids.begin(), ids.end(), intAt(*r, "mission_id")) == ids.end())
            ids.push_back(intAt(*r, "mission_id"));
    json::array out;
    for (int64_t id : ids) {
        auto& chain = chainOf(call, id);
        int64_t idx = intAt(chain, "current_idx");
        auto* row = stepRow(call, id, idx);
        // A chain standing one past its end still shows its last step: at 4 in a chain of three,
        // row 3 is used, while stateOf finds no row 4 and reports "Clear".
        if (!row) row = stepRow(call, id, idx - 1);
        if (!row) continue;
        // A copy, so that the player's fields added below do not end up in the shared table row.
        json::object view = *row;
        view["mail_id"] = 0;
        view["current_idx"] = idx;
        view["current_count"] = progress(call, textAt(*row, "objective"));
        view["state"] = stateOf(call, chain);
        out.push_back(std::move(view));
    }
    return out;
}

/// The goals an abyss mission can have; the account's other counters are the general missions' own.
constexpr std::string_view kAbyssGoals[] = {
    "AbyssChallenge",       "RuneComposite",       "RuneConversion",           "AbyssaTicketsConsume",
    "AbyssSweep",           "AcquireAtkRune",      "AcquirePenetrationRune",   "AcquireCritMagRune",
    "AcquireLifeRune",      "AcquireResistRune",   "AcquireCommonRune",        "PromotionRareRune",
    "PromotionEpicRune",    "ConsumeBlackCash",    "FirstOpenedAbyss",         "FirstPassAbyss",
    "FirstUnlockRareRune",  "FirstUnlockEpicRune", "FirstUnlockLegendaryRune", "PromotionLegendaryRune",
    "ConversionCommonRune", "ConversionRareRune",  "ConversionEpicRune",       "ConversionLegendaryRune"};

/// The counters of the abyss's goals, as the page sends them.
json::array counts(Call& call) {
    json::array out;
    for (auto& v : call.list("mission_count_list")) {
        auto objective = textAt(v.as_object(), "objective");
        if (std::find(std::begin(kAbyssGoals), std::end(kAbyssGoals), objective) == std::end(kAbyssGoals)) continue;
        out.push_back(json::object{{"player_id", 1},
                                   {"objective", textAt(v.as_object(), "objective")},
                                   {"count", intAt(v.as_object(), "total_count")}});
    }
    return out;
}

/// Pays one claimable step and moves the chain on; refuses a step that is not the chain's claimable one.
void claim(Call& call, int64_t missionId, int64_t idx) {
    // The index must be the chain's current one, so a repeated request for a step already passed
    // is refused. "CanClear" also proves that the row exists, which is why it is used below
    // without a null check.
    auto& chain = chainOf(call, missionId);
    if (intAt(chain, "current_idx") != idx || stateOf(call, chain) != "CanClear") call.refuse(406, "not_clear_mission");
    auto* row = stepRow(call, missionId, idx);
    call.grant(textAt(*row, "reward_type"), static_cast<int>(intAt(*row, "reward_id")),
               Amount(intAt(*row, "reward_value")));
    if (intAt(*row, "abyss_pass_score") > 0) call.grant("PassAbyssScore", 0, Amount(intAt(*row, "abyss_pass_score")));
    // In a chain of three, claiming step 2 finds row 3 and moves to 3 as "Ready". Claiming step 3
    // finds no row 4, so the index stays at 3 and the state "Clear" is what stops a second
    // payment.
    bool last = !stepRow(call, missionId, idx + 1);
    chain["current_idx"] = last ? idx : idx + 1;
    chain["state"] = last ? "Clear" : "Ready";
}

void missionPage(Call& call) {
    call.reply["abyss_mission_list"] = views(call);
    call.reply["player_abyss_mission_count"] = counts(call);
}

void abyssMissionMissionClear(Call& call) {
    int64_t id = call.integer("mission_id"), idx = call.integer("idx");
    claim(call, id, idx);
    call.reply["player_abyss_mission"] = chainOf(call, id);
}

void missionClearAll(Call& call) {
    auto list = boost::json::parse(call.text("mission_list"));
    if (!list.is_array() || list.as_array().empty() || list.as_array().size() > 100)
        call.refuse(400, "invalid_mission_list");
    // Claims run in list order, and each sees the chain as the one before left it. Steps 1 and 2
    // of a mission can therefore go in one request, but only in that order.
    for (auto& e : list.as_array()) {
        if (!e.is_object()) call.refuse(400, "invalid_mission_list");
        claim(call, intAt(e.as_object(), "mission_id"), intAt(e.as_object(), "idx"));
    }
    // Built after the loop, so both lists show the chains at their new steps.
    call.reply["player_abyss_mission_list"] = call.list("player_abyss_mission_list");
    call.reply["abyss_mission_list"] = views(call);
}

}  // namespace

void installAbyssMissions(Server& server) {
    server.on("abyss/mission_page", missionPage);
    server.on("abyss/mission_clear", abyssMissionMissionClear);
    server.on("abyss/mission_clear_all", missionClearAll);
}

}  // namespace sandbox
