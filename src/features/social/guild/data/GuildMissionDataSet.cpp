/*
 * Turns guild mission JSON into lookup tables and answers the screens' questions from them.
 * InitModel fills the mission and reward tables and empties the player's missions, so player rows
 * have to be fed in after it. SetPlayerMission then lays the player's rows over what is there,
 * keyed by difficulty. The state is static and shared by all callers until clear or
 * ClearPlayerSessionData drops it.
 */
#include "features/social/guild/data/GuildMissionDataSet.h"

#include <charconv>

#include "features/missions/data/MissionDataSet.h"
#include "foundation/core/JsonEnum.h"
#include "foundation/core/ZUtil.h"

namespace features {

using engine::Json;
using foundation::Bean;
using foundation::ZUtil;

void GuildMissionModel::setdata(const Json& json) {
    Bean::setdata(json);
    objective = foundation::looseEnum<MissionObjective>(json, "objective", MissionObjective::NONE);
}

void PlayerGuildMission::setdata(const Json& json) {
    Bean::setdata(json);
    auto text = GetJsonText(json, "difficulty").value_or("");
    int value = 0;
    auto [ptr, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
    // The whole text must be a number: "3" gives 3, while "3a", "Hard" and an empty text give 0.
    // The end pointer is compared because from_chars accepts "3a" and stops after the 3.
    difficulty = ec == std::errc() && ptr == text.data() + text.size() ? value : 0;
    state = foundation::looseEnum<MissionState>(json, "state", MissionState::Ready);
}

void GuildMissionDataSet::InitModel(const Json& json) {
    Json set = json.isObject() ? json["guild_mission_model_set"] : Json();
    _modelDic = {};
    _difficultyModelDic = {};
    if (set.isObject() && set["model"].isArray())
        for (auto& row : Bean::makeBeanList<GuildMissionModel>(set["model"])) _modelDic.set(row->id, row);
    if (set.isObject() && set["difficulty"].isArray())
        for (auto& row : Bean::makeBeanList<GuildMissionDifficultyModel>(set["difficulty"]))
            _difficultyModelDic.set(row->difficulty, row);
    _playerMissionDic = {};
}

void GuildMissionDataSet::SetPlayerMission(const engine::Ref<PlayerGuildMission>& mission) {
    // Dropping null here is what lets IsExistCanClear dereference each stored mission unchecked.
    if (mission) _playerMissionDic.set(mission->difficulty, mission);
}

void GuildMissionDataSet::SetPlayerMission(const Json& json) {
    if (json.isObject()) {
        SetPlayerMission(Bean::makeBean<PlayerGuildMission>(json));
    } else if (json.isArray()) {
        for (auto& row : Bean::makeBeanList<PlayerGuildMission>(json)) SetPlayerMission(row);
    }
}

void GuildMissionDataSet::setGuildMissionRewardList(const Json& reply) {
    _rewardList = foundation::ResultItemUtil::setResultItemList(reply);
}

std::string GuildMissionDataSet::GetMissionDescLocale(int missionId) {
    auto model = GetModel(missionId);
    // An id without a model gives an empty text.
    return model ? MissionDataSet::GetObjectiveDesc(model->objective, model->objective_value) : std::string();
}

bool GuildMissionDataSet::IsExistCanClear() {
    for (auto& [difficulty, mission] : _playerMissionDic)
        if (mission->state == MissionState::CanClear) return true;
    return false;
}

void GuildMissionDataSet::clear() {
    _modelDic = {};
    _difficultyModelDic = {};
    _playerMissionDic = {};
    _rewardList.reset();
}

}  // namespace features
