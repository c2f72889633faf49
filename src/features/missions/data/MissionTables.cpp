/*
 * Turns mission replies and table rows into linked objects, and decides whether a guide step or an
 * achievement chain is complete. Reading goes in two steps: the bean fields are filled from the
 * JSON, then a table row is looked up by the ids just read, or text is parsed into an enum. The
 * links are taken once, at that moment, so the tables must be loaded before player states are
 * read. The `Make` functions build the same states from a list row instead of a reply.
 */
#include "features/missions/data/MissionTables.h"

#include "features/missions/data/MissionDataSet.h"
#include "foundation/core/Log.h"
#include "foundation/core/ZUtil.h"

namespace features {

using foundation::ZUtil;

Ref<GuideModel> PlayerMissionManager::getGuideModel() const { return MissionDataSet::GetGuideModel(guide_id); }

bool PlayerMissionManager::CanClearGuide() const {
    auto step = getGuideModel();
    if (!step) return false;
    auto count = MissionDataSet::GetMissionCount(step->objective);
    // No stored count is treated as a count of zero, so only a goal of 0 or less is met; a goal of
    // 1 is not.
    if (!count) return step->objective_value < 1;
    return count->total_count >= step->objective_value;
}

// Reads by hand instead of through `Bean::setdata`, so that a partial update can be laid over an
// existing object. With 5 daily and 40 total stored, a reply holding only a daily count of 6
// leaves the total at 40.
void PlayerMissionCount::setdata(const engine::Json& json) {
    if (!json.isObject()) return;
    if (json.contains("objective"))
        objective = ZUtil::stringToEnum<MissionObjective>(json["objective"].asNullableText(), MissionObjective::NONE);
    for (auto [key, field] : {std::pair{"daily_count", &daily_count}, std::pair{"weekly_count", &weekly_count},
                              std::pair{"total_count", &total_count}})
        if (MissionDataSet::MissionCountJsonHasValue(json, key)) *field = json[key].asInt64();
}

void PlayerMissionLimit::setdata(const engine::Json& json) {
    Bean::setdata(json);
    // `model` is not a bean field, so nothing in the JSON fills it; the lookup has to follow the
    // base call, which sets `mission_id`.
    model = MissionDataSet::GetModel(mission_id);
}

Ref<PlayerMissionLimit> PlayerMissionLimit::Make(const MissionView& view) {
    auto state = engine::makeRef<PlayerMissionLimit>();
    state->mission_id = view.mission_id;
    state->mission_type = view.mission_type;
    state->model = MissionDataSet::GetModel(view.mission_id);
    return state;
}

void PlayerMissionRepeat::setdata(const engine::Json& json) {
    Bean::setdata(json);
    model = MissionDataSet::GetModel(mission_id);
}

Ref<PlayerMissionRepeat> PlayerMissionRepeat::Make(const MissionView& view) {
    auto state = engine::makeRef<PlayerMissionRepeat>();
    state->mission_id = view.mission_id;
    // The repeats already done set the next goal: with an objective value of 10 and a
    // `repeat_count` of 2, `currentTarget` gives 10 * (2 + 1) = 30.
    state->clear_count = view.repeat_count;
    state->model = MissionDataSet::GetModel(view.mission_id);
    return state;
}

// If the last step has idx 3, a `current_idx` of 4 finds no row, and `getResultState` then answers
// `Clear` whatever `state` holds.
bool PlayerAchievement::isMaxIdx() const { return !MissionDataSet::GetAchievementModel(mission_id, current_idx); }

void PlayerMissionEventSeasonal::setdata(const engine::Json& json) {
    Bean::setdata(json);
    model = MissionDataSet::GetSeasonalEventModel(mission_id);
}

Ref<PlayerMissionEventSeasonal> PlayerMissionEventSeasonal::Make(const MissionView& view) {
    auto state = engine::makeRef<PlayerMissionEventSeasonal>();
    state->mission_id = view.mission_id;
    state->mission_type = view.mission_type;
    state->model = MissionDataSet::GetSeasonalEventModel(view.mission_id);
    return state;
}

void PlayerMissionEventDungeon::setdata(const engine::Json& json) {
    Bean::setdata(json);
    model = MissionDataSet::GetDungeonEventModel(mission_id);
}

Ref<PlayerMissionEventDungeon> PlayerMissionEventDungeon::Make(const MissionView& view) {
    auto state = engine::makeRef<PlayerMissionEventDungeon>();
    state->mission_id = view.mission_id;
    state->mission_type = view.mission_type;
    state->model = MissionDataSet::GetDungeonEventModel(view.mission_id);
    return state;
}

void PlayerMissionBingo::setdata(const engine::Json& json) {
    Bean::setdata(json);
    // Bingo rows are keyed by event and mission together, so both ids must have been read before
    // this lookup.
    model = MissionDataSet::GetBingoModel(content_id, mission_id);
}

namespace {
/// An abyss goal is named exactly as its member: another case or a number names none.
AbyssMissionObjective abyssObjective(const std::string& text) {
    // Empty text gives `NONE` quietly; only a non-empty name that fails to parse is logged.
    if (text.empty()) return AbyssMissionObjective::NONE;
    if (auto v = engine::enumTryParse<AbyssMissionObjective>(text)) return *v;
    foundation::Log::w("[StringToEnum] Parse failed!! String is " + text);
    return AbyssMissionObjective::NONE;
}
foundation::ResultItem::Target rewardTarget(const std::string& text) {
    return foundation::ResultItem::parseTarget(text.empty() ? std::nullopt : std::optional<std::string_view>(text));
}
}  // namespace

void AbyssMissionModel::setdata(const engine::Json& json) {
    Bean::setdata(json);
    objectiveType = abyssObjective(objective);
    rewardType = rewardTarget(reward_type);
}

void AbyssMissionView::setdata(const engine::Json& json) {
    AbyssMissionModel::setdata(json);
    // Resets the state even on an object that is being read again: a view at "CanClear" falls back
    // to "Ready" when the new JSON omits it or sends null.
    if (json.isObject() && (!json.contains("state") || json["state"].isNull())) state = "Ready";
}

// Leaves `mission_id`, `idx` and the player's progress as they are, so the caller must pass the
// row that matches this view. The parsed enums are copied along with their texts to keep the two
// in step.
void AbyssMissionView::takeModel(const AbyssMissionModel& m) {
    is_achievement = m.is_achievement;
    objective_name = m.objective_name;
    objective_value = m.objective_value;
    reward_id = m.reward_id;
    reward_value = m.reward_value;
    reward_type = m.reward_type;
    objective = m.objective;
    abyss_pass_score = m.abyss_pass_score;
    objectiveType = m.objectiveType;
    rewardType = m.rewardType;
}

void PlayerAbyssMissionCount::setdata(const engine::Json& json) {
    Bean::setdata(json);
    objectiveType = abyssObjective(objective);
}

}  // namespace features
