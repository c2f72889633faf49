/*
 * Fills one row of the mission list from a parameter set and claims that row's reward when its
 * button is clicked. The MakeParam functions write the keys that OnActivate reads back, and two
 * flags in them decide whether the row is an islands, abyss or main-page mission. OnActivate
 * stores the ids and calls one build method, which joins table rows with the player's progress and
 * passes count, state and reward to shared setters. The click handlers work later from the same
 * stored ids, so they depend on the last activation. Claims finish in callbacks that use shared
 * data and messages instead of the row.
 */
#include "features/missions/screens/SlotMission.h"

#include "features/contents/abyss/logic/AbyssLogic.h"
#include "features/contents/islands/data/IslandsDataSet.h"
#include "features/contents/islands/logic/IslandsLogic.h"

#include <algorithm>

#include "features/captain/data/CaptainDataSet.h"
#include "features/missions/MissionRewards.h"
#include "features/missions/data/MissionDataSet.h"
#include "features/missions/logic/MissionLogic.h"
#include "features/missions/passes/PassDataSet.h"
#include "features/rewards/screens/slots/PopupRewardList.h"
#include "foundation/assets/ResourceManager.h"
#include "foundation/core/Locale.h"
#include "foundation/core/MM.h"
#include "foundation/core/ResultItem.h"
#include "foundation/core/ZUtil.h"
#include "foundation/ui/UIManager.h"

namespace features {

using foundation::Locale;
using foundation::ZUtil;
using T = foundation::ResultItem::Target;
using Missions = MissionDataSet;

// Carries neither the abyss nor the islands flag, so OnActivate takes both as false and goes on to
// the switch on mission type.
ParamRef SlotMission::MakeParam(MissionType missionType, int missionId, int passId) {
    auto p = makeParam();
    p->set("mission_type", missionType).set("mission_id", missionId).set("pass_id", passId);
    return p;
}

// The mission type is left out because the flag alone routes the row; idx is the step used to look
// up the table row and sent with the claim.
ParamRef SlotMission::MakeParamAbyss(int missionId, int idx) {
    auto p = makeParam();
    p->set("is_abyss", true).set("mission_id", missionId).set("idx", idx);
    return p;
}

ParamRef SlotMission::MakeParamIslands(int missionId, int idx) {
    auto p = makeParam();
    p->set("is_islands", true).set("mission_id", missionId).set("idx", idx);
    return p;
}

// The nested reward slot is created by hand here, so it has been set up before any build method
// passes it a reward.
void SlotMission::OnCreate() {
    CustomSlotInterface::OnCreate();
    _moveBtn->onClick.add(*this, [] {});
    _getRewardBtn->onClick.add(*this, [this] { OnClickGetReward(); });
    _CaptainEquipment->onClick.add(*this, [this] { OnClickCaptainEquipment(); });
    _rewardSlot->OnCreate();
}

// Runs again each time the row is given another entry, so both flags are rewritten first and a
// reused row does not keep its former kind. Islands is tested before abyss, and each of those
// branches returns before the main-page keys are read.
void SlotMission::OnActivate(const UIParam& param) {
    // Activation can come before creation; the click handlers and the nested slot have to exist
    // before anything is built.
    if (!isInit) OnCreate();
    CustomSlotInterface::OnActivate(param);
    _isAbyss = param.getOr("is_abyss", false);
    _isIslands = param.getOr("is_islands", false);
    if (_isIslands) {
        _missionId = param.getOr("mission_id", 0);
        _islandsIdx = param.getOr("idx", 0);
        BuildIslands();
        return;
    }
    if (_isAbyss) {
        _missionId = param.getOr("mission_id", 0);
        _abyssIdx = param.getOr("idx", 0);
        BuildAbyss();
        return;
    }
    _missionType = param.getOr("mission_type", MissionType::Daily);
    _missionId = param.getOr("mission_id", 0);
    _passId = param.getOr("pass_id", 0);
    switch (_missionType) {
        case MissionType::Daily:
        case MissionType::Weekly:
            BuildLimit();
            break;
        case MissionType::Repeat:
            BuildRepeat();
            break;
        case MissionType::Achievement:
            BuildAchievement();
            break;
    }
}

// Text other than the two known words, including empty text, counts as Ready, so an unknown state
// is shown as still in progress.
MissionState SlotMission::StateOfText(const std::string& state) {
    return state == "CanClear" ? MissionState::CanClear : state == "Clear" ? MissionState::Clear : MissionState::Ready;
}

// Once a mission is claimable or claimed, the count is raised to at least the target, so a counter
// that stands lower still reads as complete. With count 3 and target 5, Ready gives (3/5) and
// Clear gives (5/5). A count above the target is kept: 7 gives (7/5).
std::string SlotMission::CountText(int64_t count, int64_t target, MissionState state) {
    if (state != MissionState::Ready) count = std::max(count, target);
    return "(" + ZUtil::commaNotation(count) + "/" + ZUtil::commaNotation(target) + ")";
}

float SlotMission::CountFraction(int64_t count, int64_t target, MissionState state) {
    if (state != MissionState::Ready) count = std::max(count, target);
    // A target of 0 is met by anything; the bar must never read a division by zero.
    if (target <= 0) return 1.f;
    return std::clamp(static_cast<float>(count) / static_cast<float>(target), 0.f, 1.f);
}

void SlotMission::SetCount(int64_t count, int64_t target, MissionState state) {
    _countText->setText(CountText(count, target, state));
    _countSlider->setValue(CountFraction(count, target, state));
}

// Claimable is passed apart from the state because abyss and islands rows take it from their
// view's IsCanClear rather than from the state. The index given to _typeSetting is the enum value
// plus one, so the order of MissionState must stay matched to it.
void SlotMission::SetState(MissionState state, bool claimable) {
    _getRewardBtn->setUsableLook(claimable);
    _typeSetting->active(static_cast<int>(state) + 1);
}

// Shows exactly one of the two reward widgets and sets both on every call, since a reused row may
// have shown the other kind before. Captain equipment appears as an icon only; the amount is used
// just by the ordinary reward slot.
void SlotMission::SetReward(T target, int id, int64_t amount) {
    bool equipment = target == T::CaptainEquipment;
    _CaptainEquipment->gameObject().setActive(equipment);
    _rewardSlot->gameObject().setActive(!equipment);
    if (equipment)
        _imageCapatainEquipment->setSprite(CaptainDataSet::GetEquipIcon(id).name);
    else
        _rewardSlot->BuildInfo(target, id, BBNumber(static_cast<double>(amount)));
}

// A pass id of 0 means there is no pass to look in. The score is hidden when the pass has no row
// for this mission, which also clears what a reused row showed earlier.
void SlotMission::SetPassScore() {
    auto row = _passId != 0 ? PassDataSet::GetSeasonMissionModel(_passId, _missionId) : nullptr;
    _passScoreObj->setActive(row != nullptr);
    if (row) _passScoreText->setText(ZUtil::commaNotation(row->score));
    SetScoreIcon(_isAbyss ? "icon_resultitem_5005" : "icon_resultitem_5002");
}

void SlotMission::SetScoreIcon(const char* name) {
    if (timg) timg->setSprite(std::string(::AtlasName::RESULT_REWARD) + "/" + name);
}

// Builds daily and weekly rows. A mission with no player record yet is shown as Ready, and one
// without a table row writes nothing.
void SlotMission::BuildLimit() {
    auto row = Missions::GetModel(_missionId);
    if (!row) return;
    _objective = row->objective;
    _titleText->setText(Missions::GetMissionName(_missionId));
    _descText->setText(Missions::GetObjectiveDesc(_objective, 0));
    auto limit = Missions::GetLimit(_missionId);
    auto state = limit ? limit->state : MissionState::Ready;
    // The count is asked for by mission type as well as objective, unlike repeat missions and
    // achievements, which read the total count.
    SetCount(Missions::GetCountFor(_missionType, _objective), row->objective_value, state);
    SetState(state, state == MissionState::CanClear);
    SetReward(row->reward_type, row->reward_id, row->reward_value);
    SetPassScore();
}

void SlotMission::BuildRepeat() {
    auto row = Missions::GetModel(_missionId);
    if (!row) return;
    _objective = row->objective;
    _titleText->setText(Missions::GetMissionName(_missionId));
    _descText->setText(Missions::GetObjectiveDesc(_objective, 0));
    auto repeat = Missions::GetRepeat(_missionId);
    auto state = repeat ? repeat->state : MissionState::Ready;
    // The total count is not reset by a claim, so the target grows instead: with an objective of
    // 10 and 3 clears the target is 40, and a total of 34 shows (34/40). Widening before the
    // multiplication keeps a large product from overflowing int.
    int64_t target = repeat ? int64_t(row->objective_value) * (repeat->clear_count + 1) : row->objective_value;
    SetCount(Missions::getMissionTotalCount(_objective), target, state);
    SetState(state, state == MissionState::CanClear);
    SetReward(row->reward_type, row->reward_id, row->reward_value);
    _passScoreObj->setActive(false);
    SetScoreIcon("icon_resultitem_5002");
}

// Shows the step the player stands on, starting from step 1 when there is no record. When no model
// exists for the current index, the last step is shown in its place.
void SlotMission::BuildAchievement() {
    auto player = Missions::GetPlayerAchievement(_missionId);
    auto step = Missions::GetAchievementModel(_missionId, player ? player->current_idx : 1);
    if (!step) step = Missions::GetLastAchievementModel(_missionId);
    if (!step) return;
    _objective = step->objective;
    _titleText->setText(Missions::GetAchievementName(*step));
    _descText->setText(Missions::GetObjectiveDesc(_objective, step->objective_value));
    auto state = player ? player->getResultState() : MissionState::Ready;
    // A Check objective is either met or not, so its count comes from the state: (0/1) while
    // Ready, (1/1) afterwards.
    if (Missions::GetObjectiveType(_objective) == ObjectiveType::Check)
        SetCount(state != MissionState::Ready ? 1 : 0, 1, state);
    else
        SetCount(Missions::getMissionTotalCount(_objective), step->objective_value, state);
    SetState(state, state == MissionState::CanClear);
    SetReward(step->reward_type, step->reward_id, step->reward_value);
    _passScoreObj->setActive(false);
    SetScoreIcon("icon_resultitem_5002");
}

// Joins two sources: the view gives state, step and count, while the table model gives target and
// reward. The model is required, first by the row's own idx and then by the view's; the view may
// be absent, and the row is then shown as Ready with a count of 0.
void SlotMission::BuildAbyss() {
    auto view = Missions::GetAbyssMissionView(_missionId, _abyssIdx);
    auto model = Missions::GetAbyssMissionModel(_missionId, _abyssIdx);
    if (!model) {
        if (!view) return;
        model = Missions::GetAbyssMissionModel(_missionId, view->idx);
        if (!model) return;
    }
    bool achievement = (view ? view->is_achievement : model->is_achievement) == 1;
    MissionState state = MissionState::Ready;
    int step = _abyssIdx;
    if (view) {
        state = StateOfText(view->state);
        step = view->current_idx;
    }
    int64_t remaining = 0;
    if (state != MissionState::Clear) {
        // Counts the steps left, the current one included. With 5 steps and step 3, two are done
        // and 3 remain; a step of 0 clamps to none done and gives 5. A cleared mission keeps 0.
        int n = static_cast<int>(Missions::GetAbyssMissionModelsByMissionId(_missionId).size());
        remaining = std::max(0, n - std::clamp(step - 1, 0, n));
    }
    std::string key = std::string(achievement ? "MISSION.ABYSS_ACHIEVEMENT_TITLE_" : "MISSION.ABYSS_NORMAL_TITLE_") +
                      std::to_string(_missionId);
    _titleText->setText(Locale::getValue(key, ZUtil::commaNotation(remaining)));
    _descText->setText(view && !view->objective_name.empty() ? view->objective_name : model->objective_name);
    int64_t count = view ? view->current_count : 0;
    // Written directly instead of through SetCount, so the count is shown as the view gives it,
    // whatever the state.
    _countText->setText("(" + ZUtil::commaNotation(count) + "/" +
                        ZUtil::commaNotation(int64_t(model->objective_value)) + ")");
    _countSlider->setValue(
        model->objective_value > 0 ? std::clamp(static_cast<float>(count) / model->objective_value, 0.f, 1.f) : 1.f);
    // Without a view there is nothing to claim, so the button takes its unusable look.
    SetState(state, view && view->IsCanClear());
    SetReward(model->rewardType, model->reward_id, model->reward_value);
    int score = view ? view->abyss_pass_score : model->abyss_pass_score;
    _passScoreObj->setActive(score >= 1);
    if (score >= 1) _passScoreText->setText(std::to_string(score));
    SetScoreIcon("icon_resultitem_5005");
}

// Looks for the view of the exact step, then for one of the mission as a whole. The model falls
// back from the row's idx to the view's idx and then to the mission's first step.
void SlotMission::BuildIslands() {
    using I = IslandsDataSet;
    auto view = I::GetIslandsMissionView(_missionId, _islandsIdx);
    if (!view) view = I::GetIslandsMissionView(_missionId);
    auto model = I::GetIslandsMissionModel(_missionId, _islandsIdx);
    if (!model && view) model = I::GetIslandsMissionModel(_missionId, view->idx);
    if (!model) {
        auto steps = I::GetIslandsMissionModelsByMissionId(_missionId);
        if (!steps.empty()) model = steps.front();
    }
    // Past this point at least one of the two exists, which is why the branches below that have no
    // view can dereference the model.
    if (!model && !view) return;
    // The servers' view of the mission carries the step the player stands on, with its target and reward; the
    // season's table row stands in only until the mission page has answered.
    const IslandsMissionModel& shown = view ? static_cast<const IslandsMissionModel&>(*view) : *model;
    MissionState state = view ? StateOfText(view->state) : MissionState::Ready;
    // Falls back field by field: a text left empty in the view is taken from the table row, and
    // stays empty if there is no row either.
    auto textOf = [&](std::string IslandsMissionModel::* field) -> std::string {
        if (view && !((*view).*field).empty()) return (*view).*field;
        return model ? (*model).*field : std::string();
    };
    int steps = static_cast<int>(I::GetIslandsMissionModelsByMissionId(_missionId).size());
    // A current_idx of 0 or less is treated as not given, and the view's own idx is used.
    int step = view ? (view->current_idx > 0 ? view->current_idx : view->idx) : model->idx;
    _titleText->setText(IslandsMissionModel::FormatObjectiveName(textOf(&IslandsMissionModel::objective_name), steps,
                                                                 step, state == MissionState::Clear));
    _descText->setText(textOf(&IslandsMissionModel::objective_desc));
    // Without a view the progress comes from the player's own counter for the model's objective.
    int64_t count = view ? view->current_count : I::GetPlayerIslandsMissionCount(model->objective);
    SetCount(count, shown.objective_value, state);
    SetState(state, view && view->IsCanClear());
    SetReward(shown.rewardType, shown.reward_id, shown.reward_value);
    _passScoreObj->setActive(shown.islands_pass_exp_value > 0);
    if (shown.islands_pass_exp_value > 0) _passScoreText->setText(ZUtil::commaNotation(shown.islands_pass_exp_value));
    SetScoreIcon("icon_resultitem_5011");
}

// Islands and main-page rows check the current data before sending and show a toast if nothing can
// be claimed, because the state may have changed since the row was built. None of the answer
// callbacks captures the row, so it can be given another entry before the answer arrives.
void SlotMission::OnClickGetReward() {
    if (_isIslands) {
        auto view = IslandsDataSet::GetIslandsMissionView(_missionId);
        if (!view || !view->IsCanClear()) {
            UIManager::playToast(Locale::get("MISSION.CANNOT_ALL_RECEIVE"));
            return;
        }
        IslandsLogic::MissionClear(
            _missionId, _islandsIdx,
            [](const IslandsLogic::Lines& lines) {
                auto merged = foundation::ResultItemUtil::MergeResultItemList(lines);
                if (!merged.empty()) showMissionRewards(merged, true);
            },
            nullptr);
        return;
    }
    if (_isAbyss) {
        // The servers judge an abyss claim themselves: the row sends it as it stands. What it gives comes by mail.
        AbyssLogic::MissionClear(_missionId, _abyssIdx, [](const AbyssLogic::Lines& lines) {
            auto merged = foundation::ResultItemUtil::MergeResultItemList(lines);
            if (!merged.empty()) showMissionRewards(merged, true);
            // Published even when no reward lines came back, since the claim can still have
            // changed the mission's state.
            foundation::MM::pub(foundation::MMKey::MissionChange);
        });
        return;
    }
    // The table's own type takes precedence over the one passed in, and it selects both the record
    // checked below and the type sent. Achievements are left out because their rows come from
    // separate achievement models.
    MissionType type = _missionType;
    if (type != MissionType::Achievement)
        if (auto row = Missions::GetModel(_missionId)) type = row->mission_type;
    // Stays false when the player has no record of the mission, so such a row ends in the toast.
    bool claimable = false;
    switch (type) {
        case MissionType::Daily:
        case MissionType::Weekly: {
            auto s = Missions::GetLimit(_missionId);
            claimable = s && s->state == MissionState::CanClear;
            break;
        }
        case MissionType::Repeat: {
            auto s = Missions::GetRepeat(_missionId);
            claimable = s && s->state == MissionState::CanClear;
            break;
        }
        case MissionType::Achievement: {
            auto s = Missions::GetPlayerAchievement(_missionId);
            claimable = s && s->getResultState() == MissionState::CanClear;
            break;
        }
    }
    if (!claimable) {
        UIManager::playToast(Locale::get("MISSION.CANNOT_ALL_RECEIVE"));
        return;
    }
    MissionLogic::MissionClear(type, _missionId, [] {
        showMissionRewards(Missions::RewardList, false);
        foundation::MM::pub(foundation::MMKey::MissionChange);
    });
}

// Acts only while _missionType is Achievement. It finds the step just as BuildAchievement does,
// fallback to the last one included, so the popup describes the reward the row shows.
void SlotMission::OnClickCaptainEquipment() {
    if (_missionType != MissionType::Achievement) return;
    auto player = Missions::GetPlayerAchievement(_missionId);
    auto step = Missions::GetAchievementModel(_missionId, player ? player->current_idx : 1);
    if (!step) step = Missions::GetLastAchievementModel(_missionId);
    if (step)
        UIManager::show(UI::Type::RewardInfo, PopupResultRewardInfo::MakeParam(step->reward_type, step->reward_id));
}

}  // namespace features
