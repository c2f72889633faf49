/*
 * Shows the outcome of a level-tower fight, then leads back to the lobby or into the next floor.
 * onActivate reads the floor from the parameter, derives the chest line from it and, after a win,
 * fills the reward slots from LevelTowerLogic::LastRewardList, which must hold its lines by then.
 * Both ways out hide the popup and go through LevelTowerLogic::Page. The callbacks passed to it
 * capture nothing, so they do not depend on this popup. _continuing lets the continue path run
 * once per activation.
 */
#include "features/contents/towers/screens/PopupBattleResultLevelTower.h"

#include <charconv>

#include "engine/layout/Layouts.h"
#include "engine/render/Canvas.h"
#include "features/battle/battle/engine/CombatMain.h"
#include "features/contents/towers/data/LevelTowerDataSet.h"
#include "features/contents/towers/logic/LevelTowerLogic.h"
#include "features/stage/data/PartyDataSet.h"
#include "foundation/core/Locale.h"
#include "foundation/core/Log.h"
#include "foundation/core/ZUtil.h"
#include "foundation/session/LoadingManager.h"
#include "foundation/ui/UIManager.h"

namespace features {

using foundation::LoadingManager;
using foundation::LoadingType;
using foundation::Log;
using D = LevelTowerDataSet;

ParamRef PopupBattleResultLevelTower::makeParam(bool isWin, int floor) {
    auto p = UIBattleResultBase::makeParam(isWin);
    p->set(PARAM_FLOOR, floor);
    return p;
}

// Floor 5 gives the counts for floors 4 and 5. Floors below 1 give {0, 0}, which BuildChestLine
// treats as nothing to show.
std::pair<int, int> PopupBattleResultLevelTower::ChestCounts(int floor) {
    if (floor < 1) return {0, 0};
    return {D::GetDailyMagiciteChestCount(floor - 1), D::GetDailyMagiciteChestCount(floor)};
}

int PopupBattleResultLevelTower::FloorOf(const ParamRef& param) {
    // Any value whose text reads as a whole number names the floor.
    if (!param || !param->has(PARAM_FLOOR)) return 0;
    std::string text = param->text(PARAM_FLOOR);
    int value = 0;
    // from_chars skips no spaces and accepts no plus sign, and the end check refuses trailing
    // text: "12" gives 12, while "", " 12", "12a" and a number too large for int all give 0. "-3"
    // does pass as -3, and ChestCounts then handles it like 0.
    auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
    return ec == std::errc() && end == text.data() + text.size() ? value : 0;
}

void PopupBattleResultLevelTower::OpenLobby() { LevelTowerLogic::EnterLobby(); }

void PopupBattleResultLevelTower::onCreate() {
    // Assigned ahead of the base onCreate, so the handle is already in place while that runs.
    _confirmBtn = _confirm->handle<engine::Button>();
    UIBattleResultBase::onCreate();
    if (_continueButton) _continueButton->onClick.add(*this, [this] { OnClickContinueBtn(); });
    if (!tSlotResultRewardBtn->isInit) tSlotResultRewardBtn->OnCreate();
    // The slot in the layout serves only as the template for clones, so it stays hidden itself.
    tSlotResultRewardBtn->gameObject().setActive(false);
}

void PopupBattleResultLevelTower::SetAutoAlpha() {
    if (_autoGroup) _autoGroup->alpha = 1;
}

void PopupBattleResultLevelTower::onActivate(const ParamRef& param) {
    _continuing = false;
    SetAutoAlpha();
    UIBattleResultBase::onActivate(param);
    _floor = FloorOf(param);
    if (_resultText)
        _resultText->setText(foundation::Locale::get(_isWin ? "LEVEL_TOWER.RESULT_WIN" : "LEVEL_TOWER.RESULT_LOSE"));
    BuildChestLine();
    // Slots from an earlier activation stay in the list. They are hidden here because this method
    // skips BuildResultItem after a loss, and old rewards would otherwise remain on screen.
    if (_rewardSlot) _rewardSlot->gameObject().setActive(false);
    for (auto* slot : _rewardBtnList) slot->gameObject().setActive(false);
    if (_isWin) BuildResultItem();
}

void PopupBattleResultLevelTower::BuildChestLine() {
    auto [before, after] = ChestCounts(_floor);
    // The line appears only for a win that changes the count: 3 to 4 is shown, 4 to 4 is not, and
    // neither is a step from 0.
    bool shown = _isWin && before > 0 && after > 0 && before != after;
    if (_chestCountBgObj) _chestCountBgObj->setActive(shown);
    if (_curFloorText) {
        _curFloorText->gameObject().setActive(shown);
        if (shown) _curFloorText->setText(foundation::ZUtil::commaNotation(before));
    }
    if (_nextFloorText) {
        _nextFloorText->gameObject().setActive(shown);
        if (shown) _nextFloorText->setText(foundation::ZUtil::commaNotation(after));
    }
}

// Reuses the slots already in _rewardBtnList and clones the template only when lines outnumber
// them: with two slots and three lines, one clone is added. Hiding all of them first keeps surplus
// slots from showing old rewards, so the method can be called repeatedly. A null line takes up no
// slot.
void PopupBattleResultLevelTower::BuildResultItem() {
    UIBattleResultBase::BuildResultItem();
    if (_rewardSlot) _rewardSlot->gameObject().setActive(false);
    for (auto* slot : _rewardBtnList) slot->gameObject().setActive(false);
    size_t index = 0;
    for (auto& line : LevelTowerLogic::LastRewardList) {
        if (!line) continue;
        if (index >= _rewardBtnList.size()) {
            auto* copy = engine::Layouts::clone(tSlotResultRewardBtn->gameObject(), &*tRewardCount);
            auto* slot = copy ? copy->getComponent<SlotResultRewardBtn>() : nullptr;
            // Without a usable slot the loop stops, and the slots filled so far stay visible.
            if (!slot) {
                Log::e("[LevelTower] 结算页奖励格模板 / 容器没有在 prefab 上配置引用");
                break;
            }
            if (!slot->isInit) slot->OnCreate();
            _rewardBtnList.push_back(slot);
        }
        auto* slot = _rewardBtnList[index++];
        slot->BuildInfo(*line);
        slot->gameObject().setActive(true);
    }
}

// Counts active slots, since the list keeps hidden ones from longer reward lists and its size
// could be too high.
int PopupBattleResultLevelTower::shownRewardCount() const {
    int n = 0;
    for (auto* slot : _rewardBtnList)
        if (slot->gameObject().activeSelf()) ++n;
    return n;
}

engine::Routine PopupBattleResultLevelTower::PlayAnimEnumerator() {
    co_await UIBattleResultBase::PlayAnimEnumerator();
    // Runs only once the base animation has finished, so the auto group ends up fully opaque
    // whatever alpha it had during it.
    SetAutoAlpha();
}

// A configured value below 1, or absent constants, falls back to DEFAULT_AUTO_CONTINUE_SEC.
float PopupBattleResultLevelTower::GetAutoContinueCountdownSec() const {
    auto c = D::getConst();
    if (c && c->auto_next_countdown_seconds >= 1) return static_cast<float>(c->auto_next_countdown_seconds);
    return DEFAULT_AUTO_CONTINUE_SEC;
}

void PopupBattleResultLevelTower::OnClickContinueBtn() {
    if (_continuing) return;
    _continuing = true;
    // A lost floor is never fought again by itself.
    if (!_isWin) return Leave();
    UIManager::hide(*this);
    // The page is requested before getNextFloor is asked. With no next floor the lobby opens;
    // otherwise the start is sent under a transparent loading cover, which both outcomes remove if
    // it is still up. A failed start also ends in the lobby.
    LevelTowerLogic::Page(
        [] {
            if (!D::getNextFloor()) return OpenLobby();
            LoadingManager::startLoading(LoadingType::Transparent);
            LevelTowerLogic::Start(
                [] {
                    if (LoadingManager::GetNowLoading(LoadingType::Transparent))
                        LoadingManager::endLoading(LoadingType::Transparent);
                    if (auto* main = CombatMain::instance()) main->changeFSMState(GameMode::LevelTowerReady);
                },
                [] {
                    if (LoadingManager::GetNowLoading(LoadingType::Transparent))
                        LoadingManager::endLoading(LoadingType::Transparent);
                    OpenLobby();
                },
                0);
        },
        true, &PopupBattleResultLevelTower::OpenLobby);
}

void PopupBattleResultLevelTower::OnClickConfirmBtn() { Leave(); }

void PopupBattleResultLevelTower::Leave() {
    UIBattleResultBase::OnClickConfirmBtn();
    UIManager::hide(*this);
    // The lobby opens also when the page cannot be had: the finished fight leads nowhere else.
    LevelTowerLogic::Page(&PopupBattleResultLevelTower::OpenLobby, true, &PopupBattleResultLevelTower::OpenLobby);
}

}  // namespace features
