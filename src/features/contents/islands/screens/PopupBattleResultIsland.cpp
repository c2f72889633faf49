/*
 * Shows the outcome of an island battle with its rewards, then leads the player either back to the
 * world map or straight into the next island. Each activation resets the state, takes the reward
 * list from the parameter and refills a pool of cloned reward buttons. Both exits share _leaving,
 * so the popup is left once per activation, unless a failed start of the next battle clears the
 * flag and falls back to the map.
 */
#include "features/contents/islands/screens/PopupBattleResultIsland.h"

#include "engine/layout/Layouts.h"
#include "features/battle/battle/engine/CombatMain.h"
#include "features/battle/view/CombatLobbyMain.h"
#include "features/contents/islands/data/IslandsDataSet.h"
#include "features/contents/islands/logic/IslandsLogic.h"
#include "features/contents/islands/screens/PageWorldmapIsland.h"
#include "foundation/session/LoadingManager.h"
#include "foundation/ui/UIManager.h"

namespace features {

using foundation::LoadingManager;
using foundation::LoadingType;

// A null list becomes an empty one, so onActivate treats "no rewards given" and "nothing won"
// alike.
ParamRef PopupBattleResultIsland::MakeParam(bool won, const Lines* rewards) {
    auto p = UIBattleResultBase::makeParam(won);
    p->set("reward_list", rewards ? *rewards : Lines{});
    return p;
}

void PopupBattleResultIsland::onCreate() {
    _confirmBtn = _confirm->handle<engine::Button>();
    UIBattleResultBase::onCreate();
    _continueButton->onClick.add(*this, [this] { OnClickContinueBtn(); });
    if (_awakenStoneRewardSlot) _awakenStoneRewardSlot->OnCreate();
    if (!tSlotResultRewardBtn->isInit) tSlotResultRewardBtn->OnCreate();
    // The template stays hidden and serves as the source for clones, which is why BuildRewardItems
    // has to activate each button it fills.
    tSlotResultRewardBtn->gameObject().setActive(false);
}

void PopupBattleResultIsland::onActivate(const ParamRef& param) {
    _leaving = false;
    if (_autoGroup) _autoGroup->alpha = 0;
    UIBattleResultBase::onActivate(param);
    _rewardList = param ? param->getOr<Lines>("reward_list", Lines{}) : Lines{};
    BuildResultItem();
    HideAbyssOnlyNodes();
    if (_resultLook) _resultLook->active(_isWin ? 0 : 1);
    // Has to follow BuildResultItem, as the count reads which buttons are active now; earlier it
    // would reflect the previous result.
    if (_noRewardText) _noRewardText->setActive(shownRewardCount() == 0);
}

void PopupBattleResultIsland::BuildResultItem() {
    if (_rewardSlot) _rewardSlot->gameObject().setActive(false);
    if (_awakenStoneRewardSlot) _awakenStoneRewardSlot->gameObject().setActive(false);
    // Buttons outlive a result. After five rewards and then three, all five are hidden here and
    // just the first three come back.
    for (auto* b : _rewardBtnList) b->gameObject().setActive(false);
    BuildRewardItems();
}

// Reuses the button at this position or appends one new clone, so positions must be asked for in
// order without gaps. Gives null if cloning fails or the clone lacks the component.
SlotResultRewardBtn* PopupBattleResultIsland::GetOrCreateRewardBtn(size_t position) {
    if (position < _rewardBtnList.size()) return _rewardBtnList[position];
    auto* copy = engine::Layouts::clone(tSlotResultRewardBtn->gameObject(), &*tRewardCount);
    auto* slot = copy ? copy->getComponent<SlotResultRewardBtn>() : nullptr;
    if (!slot) return nullptr;
    if (!slot->isInit) slot->OnCreate();
    _rewardBtnList.push_back(slot);
    return slot;
}

void PopupBattleResultIsland::BuildRewardItems() {
    size_t position = 0;
    for (auto& line : _rewardList) {
        // A null line takes no position: for a, null, b the buttons 0 and 1 are used and no gap
        // shows.
        if (!line) continue;
        auto* btn = GetOrCreateRewardBtn(position);
        if (!btn) break;
        btn->BuildInfo(*line);
        btn->gameObject().setActive(true);
        ++position;
    }
}

// Counts active buttons instead of the lines in _rewardList, so null lines and rewards that got no
// button are left out.
int PopupBattleResultIsland::shownRewardCount() const {
    int n = 0;
    for (auto* b : _rewardBtnList)
        if (b->gameObject().activeSelf()) ++n;
    return n;
}

void PopupBattleResultIsland::HideAbyssOnlyNodes() {
    if (_tryCountText) _tryCountText->gameObject().setActive(false);
    for (auto* node : _pureStarTypeList.all()) node->setActive(false);
}

engine::Routine PopupBattleResultIsland::PlayAnimEnumerator() {
    co_await UIBattleResultBase::PlayAnimEnumerator();
    // onActivate set the alpha to 0, so the group appears only once the base animation has
    // finished.
    if (_autoGroup) _autoGroup->alpha = 1;
}

void PopupBattleResultIsland::TryAutoContinue() {
    if (_isWin)
        OnClickContinueBtn();
    else
        OnClickConfirmBtn();
}

void PopupBattleResultIsland::OnClickConfirmBtn() {
    UIBattleResultBase::OnClickConfirmBtn();
    if (_leaving) return;
    _leaving = true;
    UIManager::hide(*this);
    PageWorldmapIsland::ReturnFromBattle();
}

// Follows list order, not id arithmetic: with ids 10, 20, 30 and 10 selected it gives 20. The last
// island, an unknown selection or a null successor gives 0, which OnClickContinueBtn takes as "no
// next island".
int PopupBattleResultIsland::GetNextIslandId() {
    auto& list = IslandsDataSet::IslandList();
    for (size_t i = 0; i < list.size(); ++i)
        if (list[i] && list[i]->islandId == IslandsDataSet::SelectedIslandId)
            return i + 1 < list.size() && list[i + 1] ? list[i + 1]->islandId : 0;
    return 0;
}

void PopupBattleResultIsland::OnClickContinueBtn() {
    if (_leaving) return;
    int next = GetNextIslandId();
    // Must come before _leaving is set, or OnClickConfirmBtn would return early and never reach
    // the map.
    if (next < 1) return OnClickConfirmBtn();
    _leaving = true;
    UIManager::hide(*this);
    LoadingManager::startLoading(LoadingType::Transparent);
    IslandsLogic::BattleStart(
        next, IslandsDataSet::LastAttackSlot(), [this] { AfterContinueStart(); }, [this] { AfterContinueStartFail(); });
}

// _leaving stays true on success; the next onActivate clears it.
void PopupBattleResultIsland::AfterContinueStart() {
    if (LoadingManager::GetNowLoading(LoadingType::Transparent)) LoadingManager::endLoading(LoadingType::Transparent);
    if (auto* main = CombatMain::instance()) main->changeFSMState(GameMode::IslandsReady);
}

void PopupBattleResultIsland::AfterContinueStartFail() {
    if (LoadingManager::GetNowLoading(LoadingType::Transparent)) LoadingManager::endLoading(LoadingType::Transparent);
    // Cleared first, since OnClickConfirmBtn would otherwise stop at its own check and leave the
    // player with the popup hidden and no map.
    _leaving = false;
    OnClickConfirmBtn();
}

}  // namespace features
