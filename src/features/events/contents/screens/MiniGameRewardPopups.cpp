/*
 * Shows what the mini games pay out: a scrolling ladder of mission rewards and two toasts that
 * name prizes. Each MakeParam packs the values that the matching activation reads back under the
 * same keys, so the two sides must change together. The ladder popup turns mission rows into one
 * parameter per slot and marks the last one, which gets a title of its own. The toasts look up
 * their prizes in EventDataSet and leave the wording of name and amount to ResultItemUtil.
 */
#include "features/events/contents/screens/MiniGameRewardPopups.h"

#include <fmt/format.h>

#include "engine/scene/GameObject.h"
#include "features/events/framework/data/EventDataSet.h"
#include "features/missions/data/MissionDataSet.h"
#include "foundation/core/Locale.h"
#include "foundation/core/ZUtil.h"

namespace features {

using foundation::Locale;
using foundation::ResultItemUtil;
using foundation::ZUtil;

// ---- the mission ladder ----

ParamRef SlotEventMiniGameReward::MakeParam(const engine::Ref<MissionEventMiniGameModel>& row, int miniGameId,
                                            bool isLast) {
    auto p = makeParam();
    p->set("model", row);
    p->set("minigame_id", miniGameId);
    p->set("isLast", isLast);
    return p;
}

void SlotEventMiniGameReward::OnCreate() {
    CustomSlotInterface::OnCreate();
    // The button has its own isInit flag and may already be set up, so it is created only when
    // needed.
    if (!_slotResultRewardBtn->isInit) _slotResultRewardBtn->OnCreate();
}

void SlotEventMiniGameReward::OnActivate(const UIParam& param) {
    // A slot can be activated before it was created; BuildInfo below needs the reward button
    // ready.
    if (!isInit) OnCreate();
    CustomSlotInterface::OnActivate(param);
    _model = param.getOr<engine::Ref<MissionEventMiniGameModel>>("model", nullptr);
    _miniGameId = param.getOr<int>("minigame_id", 0);
    _isLast = param.getOr<bool>("isLast", false);
    // Without a row there is nothing to show, and the lines below read the model unchecked.
    if (!_model) {
        gameObject().setActive(false);
        return;
    }
    _slotResultRewardBtn->BuildInfo(_model->reward_type, _model->reward_id, _model->reward_amount);
    std::string count = ZUtil::commaNotation(_model->objective_value);
    // The last step uses the repeat title: for mini game 2 the key is
    // EVENT.MINIGAME_MISSION_REPEAT_TITLE_2, for earlier steps EVENT.MINIGAME_MISSION_TITLE_2. As
    // the pattern is picked while running, it needs fmt::runtime to pass fmt's compile-time format
    // check.
    auto titleKey = _isLast ? "EVENT.MINIGAME_MISSION_REPEAT_TITLE_{}" : "EVENT.MINIGAME_MISSION_TITLE_{}";
    _titleText->setText(Locale::getValue(fmt::format(fmt::runtime(titleKey), _miniGameId), count));
    _descText->setText(Locale::getValue(fmt::format("EVENT.MINIGAME_MISSION_DESC_{}", _miniGameId), count));
}

ParamRef PopupEventMiniGameReward::MakeParam(int miniGameId, int missionId) {
    auto p = ::makeParam();
    p->set("mini_game_id", miniGameId);
    p->set("mission_id", missionId);
    return p;
}

void PopupEventMiniGameReward::onCreate() {
    UIBase::onCreate();
    _dimBtn->onClick.add(*this, [this] { onBack(); });
    InitSlots(*_scroll, *_tempSlot, 6);
}

void PopupEventMiniGameReward::onActivate(const ParamRef& param) {
    UIBase::onActivate(param);
    // Both ids must be set before BuildScroll, which uses the mission id to find the rows and
    // passes the mini game id to each slot.
    _miniGameId = param ? param->getOr<int>("mini_game_id", 0) : 0;
    _missionId = param ? param->getOr<int>("mission_id", 0) : 0;
    _descText->setText(Locale::get(fmt::format("EVENT.MINIGAME_REWARD_DESC_{}", _miniGameId)));
    BuildScroll();
}

// Replaces the old parameters before the list is built with the new row count. Of 4 rows, only
// index 3 satisfies i + 1 == count and becomes the last step; with no rows the loop does not run.
void PopupEventMiniGameReward::BuildScroll() {
    _params.clear();
    auto rows = MissionDataSet::GetMiniGameModelList(_missionId);
    size_t count = rows.size();
    for (size_t i = 0; i < count; ++i)
        _params.push_back(SlotEventMiniGameReward::MakeParam(rows[i], _miniGameId, i + 1 == count));
    _scroll->build(rowCount(), 0);
}

// ---- the toasts ----

ParamRef PopupToastInfoBlueMarbleReward::MakeParam(int id) {
    auto p = ::makeParam();
    p->set("id", id);
    return p;
}

void PopupToastInfoBlueMarbleReward::onCreate() {
    UIBase::onCreate();
    _dimBtn->onClick.add(*this, [this] { onBack(); });
}

void PopupToastInfoBlueMarbleReward::onActivate(const ParamRef& param) {
    UIBase::onActivate(param);
    // A missing parameter looks up id 0, and an id without a row gives an empty text.
    auto row = EventDataSet::getMiniGameBlueMarbleReward(param ? param->getOr<int>("id", 0) : 0);
    _text->setText(row ? ResultItemUtil::getNameAmount(row->rewardType, row->reward_id, BBNumber(row->reward_value))
                       : std::string());
}

ParamRef PopupToastInfoMiniGame::MakeParam(MiniGameType miniGameType, int id) {
    auto p = ::makeParam();
    p->set("mini_game_type", miniGameType);
    p->set("id", id);
    return p;
}

void PopupToastInfoMiniGame::onCreate() {
    UIBase::onCreate();
    _dimBtn->onClick.add(*this, [this] { onBack(); });
}

void PopupToastInfoMiniGame::onActivate(const ParamRef& param) {
    UIBase::onActivate(param);
    _miniGameType = param ? param->getOr<MiniGameType>("mini_game_type", MiniGameType::NONE) : MiniGameType::NONE;
    _contentId = param ? param->getOr<int>("id", 0) : 0;
    // The oven and star machine rows share this base type, so one loop can print either. Another
    // game type leaves the list empty, and every line ends up hidden.
    std::vector<engine::Ref<EventMiniGameSlotRow>> prizes;
    if (_miniGameType == MiniGameType::Oven)
        for (auto& row : EventDataSet::getMiniGameOven(_contentId)) prizes.push_back(row);
    else if (_miniGameType == MiniGameType::StarMachine)
        for (auto& row : EventDataSet::getMiniGameStarMachine(_contentId)) prizes.push_back(row);
    size_t filled = 0;
    auto lines = _textList.all();
    for (auto& row : prizes) {
        // The popup has a fixed set of labels; prizes beyond them are not shown.
        if (filled >= lines.size()) break;
        // A null row is passed over without using up a label, so the shown lines have no gap.
        if (!row) continue;
        // An earlier opening with fewer prizes may have hidden this label.
        lines[filled]->gameObject().setActive(true);
        lines[filled]->setText(
            ResultItemUtil::getNameAmount(row->rewardType, row->reward_id, BBNumber(row->reward_value)));
        ++filled;
    }
    // Hides the labels left over. With 5 labels and 4 rows, one of them null, 3 are filled and
    // those at index 3 and 4 are hidden.
    for (size_t i = filled; i < lines.size(); ++i) lines[i]->gameObject().setActive(false);
}

// Counts the labels by their own active flag, so after an activation it equals the number of
// prizes written.
int PopupToastInfoMiniGame::shownLines() const {
    int n = 0;
    for (auto* line : _textList.all())
        if (line->gameObject().activeSelf()) ++n;
    return n;
}

}  // namespace features
