// What every feature relies on: the daily and weekly reset of the objective counters, and the opening of
// contents as the player reaches their thresholds.
#include <algorithm>
#include <iterator>
#include <set>
#include <sstream>

#include "server/Sandbox.h"

namespace sandbox {
namespace {

std::set<int64_t> idsOf(const std::string& blankSeparated) {
    std::set<int64_t> ids;
    std::istringstream in(blankSeparated);
    int64_t id;
    while (in >> id) ids.insert(id);
    return ids;
}

// The replies that carry the player's contents to the client. A progress report's does not, so what a sync opens
// is told in the next of these (at the latest at the next sign-in).
constexpr std::string_view kContentsReplies[] = {
    "player/main",         "stage/elite_progression", "stage/boss_end",         "captain/captain_promote",
    "mission/guide_clear", "contents/view_cutscene",  "contents/view_tutorial", "contents/view_promote_cutscene"};

/// Opens every active content row whose condition the player now meets. The client learns of what opened from the
/// contents before and after in a reply: "before" is what it was last told, so the difference is what opened since.
void openContents(Call& call) {
    auto* set = call.table("contents").if_contains("contents_model_set");
    auto* rows = set && set->is_object() ? set->as_object().if_contains("model") : nullptr;
    if (!rows || !rows->is_array()) return;
    auto& contents = call.state("player_contents");
    std::string listed = textAt(contents, "contents_list");
    auto open = idsOf(listed);
    std::string added;
    for (auto& row : rows->as_array()) {
        if (!row.is_object()) continue;
        auto& r = row.as_object();
        auto* active = r.if_contains("is_active");
        if (active && active->is_bool() && !active->get_bool()) continue;
        int64_t id = intAt(r, "id");
        if (open.count(id)) continue;
        auto* rule = call.sandbox().server().unlockRuleFor(textAt(r, "unlock_type", "Level"));
        if (!rule || !(*rule)(call, intAt(r, "unlock_value"))) continue;
        open.insert(id);
        added += (added.empty() ? "" : " ") + std::to_string(id);
    }
    if (!added.empty()) contents["contents_list"] = listed.empty() ? added : listed + " " + added;
    // The notes are reached only to change them: most actions leave them as they are.
    static const json::object none;
    auto* kept = call.readAccount().if_contains("_sandbox");
    const json::object& notes = kept && kept->is_object() ? kept->get_object() : none;
    std::string told = notes.contains("told_contents") ? textAt(notes, "told_contents") : listed;
    auto tell = [&](const std::string& what) {
        auto* v = notes.if_contains("told_contents");
        if (!v || !v->is_string() || v->get_string() != what) call.notes()["told_contents"] = what;
    };
    std::string now = textAt(contents, "contents_list");
    bool reports = std::find(std::begin(kContentsReplies), std::end(kContentsReplies), call.action()) !=
                   std::end(kContentsReplies);
    if (call.action() == "player/sync" || (!reports && added.empty())) {
        tell(told);
        return;
    }
    if (told != now) {
        json::object before = contents;
        before["contents_list"] = told;
        call.reply["before_player_contents"] = std::move(before);
        call.reply["player_contents"] = contents;
    }
    tell(now);
}

/// A number of an object of the account, without making the object when it is absent.
int64_t accountInt(Call& call, std::string_view object, std::string_view key) {
    auto* v = call.readAccount().if_contains(object);
    return v && v->is_object() ? intAt(v->as_object(), key) : 0;
}

}  // namespace

void installCore(Server& server) {
    server.onNewDay([](Call& call) {
        bool newWeek = call.notes()["new_week"].is_bool() && call.notes()["new_week"].get_bool();
        for (auto& v : call.list("mission_count_list")) {
            if (!v.is_object()) continue;
            v.as_object()["daily_count"] = 0;
            if (newWeek) v.as_object()["weekly_count"] = 0;
        }
    });
    server.unlockRule("Level", [](Call& call, int64_t value) { return intAt(call.state("player"), "level") >= value; });
    server.unlockRule("Stage",
                      [](Call& call, int64_t value) { return intAt(call.state("player"), "max_stage") >= value; });
    // A guide unlock opens once the guide chain has passed that step; a promotion unlock at that captain grade.
    server.unlockRule(
        "Guide", [](Call& call, int64_t value) { return accountInt(call, "mission_manager", "guide_id") > value; });
    server.unlockRule("CaptainPromote",
                      [](Call& call, int64_t value) { return accountInt(call, "player_captain", "grade") >= value; });
    server.afterAction(openContents);
}

}  // namespace sandbox
