/*
 * Draws one level of a contents or season pass with its base and gold reward, and sends the claim
 * when a reward is tapped. MakeParam packs the ids, OnActivate resolves them to table rows and
 * picks a look for each track through PassRewardLook, and the click handlers test the player's
 * state again before they call PassLogic. The season slot also refuses a claim once its season is
 * no longer the running one.
 */
#include "features/missions/passes/PassSlots.h"

#include "features/missions/MissionRewards.h"
#include "features/missions/passes/PassDataSet.h"
#include "features/missions/passes/PassLogic.h"
#include "features/rewards/screens/slots/PopupRewardList.h"
#include "foundation/core/Locale.h"
#include "foundation/core/ZUtil.h"
#include "foundation/ui/UIManager.h"

namespace features {

using foundation::Locale;
using foundation::ZUtil;

// The order of the tests decides: 0 is not claimable yet, 1 claimable, 2 claimed, 3 gold track
// locked. With claimedLevel 5, level 4 gives 2 whether reached or not, and level 6 gives 1 once
// reached. A locked gold track gives 3 even for levels below the claimed mark.
int PassRewardLook(bool hasState, bool gold, bool isGold, int claimedLevel, int level, bool reached) {
    if (!hasState) return 0;
    if (gold && !isGold) return 3;
    if (claimedLevel >= level) return 2;
    return reached ? 1 : 0;
}

// The key names must match those OnActivate reads; a missing key reads there as 0.
ParamRef SlotPassContents::MakeParam(int passId, int level) {
    auto p = makeParam();
    p->set("passId", passId).set("level", level);
    return p;
}

void SlotPassContents::OnCreate() {
    CustomSlotInterface::OnCreate();
    _baseRewardSlot->OnCreate();
    _goldRewardSlot->OnCreate();
    _baseRewardBtn->onClick.add(*this, [this] { OnClickBaseRewardBtn(); });
    _goldRewardBtn->onClick.add(*this, [this] { OnClickGoldRewardBtn(); });
}

void SlotPassContents::OnActivate(const UIParam& param) {
    // Creation adds the click listeners, so it is run here only while the slot is not yet
    // initialised.
    if (!isInit) OnCreate();
    CustomSlotInterface::OnActivate(param);
    int passId = param.getOr("passId", 0), level = param.getOr("level", 0);
    _model = PassDataSet::GetContentsModel(passId);
    _levelModel = PassDataSet::GetContentsLevelModel(passId, level);
    // Without a level row nothing more is drawn, and the null _levelModel turns both click
    // handlers into no-ops.
    if (!_levelModel) return;
    auto& row = *_levelModel;
    // The raid pass is labelled with its level number, the others with the value their condition
    // asks for.
    _levelText->setText(ZUtil::commaNotation(passId == PassContentsModel::PASS_RAID ? row.level : row.condition_value));
    _baseRewardSlot->BuildInfo(row.base_reward_type, row.base_reward_id, BBNumber(row.base_reward_value));
    _goldRewardSlot->BuildInfo(row.gold_reward_type, row.gold_reward_id, BBNumber(row.gold_reward_value));
    auto state = PassDataSet::GetPlayerPassContents(passId);
    bool reached = state && state->Reached(row);
    // The base track needs no purchase: gold is passed as false, so the locked look cannot come
    // up.
    _baseRewardType->active(
        PassRewardLook(state != nullptr, false, true, state ? state->base_level : 0, row.level, reached));
    _goldRewardType->active(PassRewardLook(state != nullptr, true, state && state->is_gold,
                                           state ? state->gold_level : 0, row.level, reached));
}

// The state is fetched anew, because it may have changed since the slot was drawn. Only an
// unclaimed, reached level is sent.
void SlotPassContents::OnClickBaseRewardBtn() {
    if (!_levelModel) return;
    auto state = PassDataSet::GetPlayerPassContents(_levelModel->pass_id);
    if (!state || state->base_level >= _levelModel->level || !state->Reached(*_levelModel)) return;
    PassLogic::ContentsClear(_levelModel->pass_id, _levelModel->level, false,
                             [](const auto& lines) { showMissionRewards(lines, false); });
}

void SlotPassContents::OnClickGoldRewardBtn() {
    if (!_levelModel) return;
    auto state = PassDataSet::GetPlayerPassContents(_levelModel->pass_id);
    // The gold track has its own claimed mark and also needs is_gold; claiming the base reward
    // does not affect this test.
    if (!state || !state->is_gold || state->gold_level >= _levelModel->level || !state->Reached(*_levelModel)) return;
    PassLogic::ContentsClear(_levelModel->pass_id, _levelModel->level, true,
                             [](const auto& lines) { showMissionRewards(lines, false); });
}

ParamRef SlotPassSeason::MakeParam(int passId, int contentId, int level) {
    auto p = makeParam();
    p->set("passId", passId).set("contentId", contentId).set("level", level);
    return p;
}

void SlotPassSeason::OnCreate() {
    CustomSlotInterface::OnCreate();
    _baseRewardSlot->OnCreate();
    _goldRewardSlot->OnCreate();
    _baseRewardBtn->onClick.add(*this, [this] { OnClickBaseRewardBtn(); });
    _goldRewardBtn->onClick.add(*this, [this] { OnClickGoldRewardBtn(); });
}

// Works as in the contents slot, except that the level row needs the content id as well, while the
// player's state is found by pass id alone.
void SlotPassSeason::OnActivate(const UIParam& param) {
    if (!isInit) OnCreate();
    CustomSlotInterface::OnActivate(param);
    int passId = param.getOr("passId", 0), contentId = param.getOr("contentId", 0), level = param.getOr("level", 0);
    _model = PassDataSet::GetSeasonModel(passId, contentId);
    _levelModel = PassDataSet::GetSeasonLevelModel(passId, contentId, level);
    if (!_levelModel) return;
    auto& row = *_levelModel;
    _levelText->setText(ZUtil::commaNotation(row.level));
    _baseRewardSlot->BuildInfo(row.baseRewardType, row.base_reward_id, BBNumber(row.base_reward_value));
    _goldRewardSlot->BuildInfo(row.goldRewardType, row.gold_reward_id, BBNumber(row.gold_reward_value));
    auto state = PassDataSet::GetPlayerPassSeason(passId);
    bool reached = state && state->Reached(row);
    _baseRewardType->active(
        PassRewardLook(state != nullptr, false, true, state ? state->base_level : 0, row.level, reached));
    _goldRewardType->active(PassRewardLook(state != nullptr, true, state && state->is_gold,
                                           state ? state->gold_level : 0, row.level, reached));
}

// A season that ended while the page showed is told so; its servers' state has moved on and nothing is sent.
bool SlotPassSeason::SeasonEnded(int passId) {
    // Answering true also shows the toast, so call this only when a claim is about to be sent.
    if (PassDataSet::IsSeasonStateCurrent(passId)) return false;
    UIManager::playToast(Locale::get("EVENT.ALERT_END_1"));
    return true;
}

void SlotPassSeason::OnClickBaseRewardBtn() {
    if (!_levelModel) return;
    auto state = PassDataSet::GetPlayerPassSeason(_levelModel->pass_id);
    if (!state || state->base_level >= _levelModel->level || !state->Reached(*_levelModel)) return;
    // Tested last, so a tap on a reward that could not be claimed anyway stays silent.
    if (SeasonEnded(_levelModel->pass_id)) return;
    // HasMailReward is read when the answer arrives, not when the request goes out; by then
    // applySeason has set it for this claim.
    PassLogic::SeasonClear(_levelModel->pass_id, _levelModel->level, false,
                           [](const auto& lines) { showMissionRewards(lines, PassLogic::HasMailReward()); });
}

// Same steps as the base claim, measured against gold_level and sent with the gold flag set.
void SlotPassSeason::OnClickGoldRewardBtn() {
    if (!_levelModel) return;
    auto state = PassDataSet::GetPlayerPassSeason(_levelModel->pass_id);
    if (!state || !state->is_gold || state->gold_level >= _levelModel->level || !state->Reached(*_levelModel)) return;
    if (SeasonEnded(_levelModel->pass_id)) return;
    PassLogic::SeasonClear(_levelModel->pass_id, _levelModel->level, true,
                           [](const auto& lines) { showMissionRewards(lines, PassLogic::HasMailReward()); });
}

}  // namespace features
