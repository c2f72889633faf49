/*
 * Serves two uses of one popup: a preview from which today's chests can be claimed, and a report
 * of chests already claimed. The parameter decides: MakePreviewParam sets isPreview, MakeParam
 * leaves it out, and onActivate branches on it. In a preview, the confirm button asks first, then
 * ClaimChest sends the request and replaces the popup with the reward list. _confirming covers the
 * time the question is open and _claiming the time the request is running. In the report, the
 * confirm button just goes back.
 */
#include "features/contents/towers/screens/PopupMagiciteMineDailyReward.h"

#include "features/contents/towers/data/LevelTowerDataSet.h"
#include "features/contents/towers/logic/LevelTowerLogic.h"
#include "features/rewards/screens/slots/PopupRewardList.h"
#include "foundation/core/Locale.h"
#include "foundation/core/ZUtil.h"
#include "foundation/ui/PopupCommon.h"
#include "foundation/ui/UIManager.h"

namespace features {

using foundation::Locale;
using foundation::ZUtil;
using D = LevelTowerDataSet;

ParamRef PopupMagiciteMineDailyReward::MakePreviewParam(const Ref<MagiciteChestInfo>& info, Action onUiRefresh) {
    auto p = makeParam();
    p->set("isPreview", true);
    // Null info and an empty callback are left out of the parameter, and onActivate then reads its
    // null defaults.
    if (info) p->set("chestInfo", info);
    if (onUiRefresh) p->set("onUiRefresh", std::move(onUiRefresh));
    return p;
}

ParamRef PopupMagiciteMineDailyReward::MakeParam(int claimCount, const Lines& rewards) {
    auto p = makeParam();
    p->set("claimCount", claimCount);
    p->set("rewards", rewards);
    return p;
}

void PopupMagiciteMineDailyReward::onCreate() {
    UIBase::onCreate();
    _closeBtn->onClick.add(*this, [this] { onBack(); });
    _confirmBtn->onClick.add(*this, [this] { OnClickConfirmBtn(); });
    if (!_rewardSlot->isInit) _rewardSlot->OnCreate();
}

void PopupMagiciteMineDailyReward::onActivate(const ParamRef& param) {
    UIBase::onActivate(param);
    // A successful claim leaves the buttons disabled, so each activation must enable them again
    // along with clearing both flags.
    _claiming = _confirming = false;
    SetButtonsInteractable(true);
    BuildTitle();
    _isPreview = param && param->getOr<bool>("isPreview", false);
    if (_isPreview) {
        _chestInfo = param->getOr<Ref<MagiciteChestInfo>>("chestInfo", nullptr);
        _onUiRefresh = param->getOr<Action>("onUiRefresh", nullptr);
        BuildPreview();
        return;
    }
    // Drops the chest data and callback of an earlier preview, so the report keeps no hold on
    // them.
    _chestInfo = nullptr;
    _onUiRefresh = nullptr;
    BuildCountText(param ? param->getOr<int>("claimCount", 0) : 0);
    BuildReward(param ? param->getOr<Lines>("rewards", {}) : Lines{});
}

void PopupMagiciteMineDailyReward::BuildTitle() {
    auto player = D::getPlayerLevelTower();
    // Without player data the stage is looked up for floor 0. A missing stage, or one with no name
    // or an empty one, gets the general title.
    auto stage = D::GetStage(player ? player->max_cleared_floor : 0);
    if (stage && stage->name && !stage->name->empty())
        _titleText->setText(*stage->name);
    else
        _titleText->setText(Locale::get("LEVEL_TOWER.MAGICITE_CHEST_TITLE", "每日魔石宝箱"));
}

void PopupMagiciteMineDailyReward::BuildPreview() {
    if (!_chestInfo) {
        _countText->gameObject().setActive(false);
        _rewardSlot->gameObject().setActive(false);
        return;
    }
    // The daily limit takes precedence over what remains: limit 5 with 2 remaining gives 5, while
    // limit 0 with 2 remaining gives 2.
    int count = _chestInfo->daily_limit > 0 ? _chestInfo->daily_limit : _chestInfo->remain_count;
    BuildClaimableCountText(count);
    BuildPreviewReward(count);
}

void PopupMagiciteMineDailyReward::BuildClaimableCountText(int count) {
    _countText->gameObject().setActive(count >= 1);
    if (count >= 1)
        _countText->setText(Locale::format(Locale::get("LEVEL_TOWER.MAGICITE_CHEST_CLAIMABLE_COUNT", "可领取{0}个宝箱"),
                                           {ZUtil::commaNotation(count)}));
}

void PopupMagiciteMineDailyReward::BuildPreviewReward(int count) {
    // The reward needs both a positive count and a positive amount per chest: 5 chests at 100 each
    // show 500. The product is formed in BBNumber, not in the type of the count.
    bool shown = count > 0 && _chestInfo && _chestInfo->single_magicite_reward > 0;
    _rewardSlot->gameObject().setActive(shown);
    if (shown)
        _rewardSlot->BuildInfo(foundation::ResultItemTarget::Magicite, 0,
                               BBNumber(_chestInfo->single_magicite_reward) * BBNumber(count));
}

void PopupMagiciteMineDailyReward::BuildCountText(int claimCount) {
    _countText->gameObject().setActive(claimCount >= 1);
    if (claimCount >= 1)
        _countText->setText(Locale::format(Locale::get("LEVEL_TOWER.MAGICITE_CHEST_CLAIM_COUNT", "已领取{0}个宝箱"),
                                           {ZUtil::commaNotation(claimCount)}));
}

void PopupMagiciteMineDailyReward::BuildReward(const Lines& rewards) {
    // The single slot shows just the first line; further lines are not displayed. An empty list or
    // an unset first entry hides the slot.
    const foundation::ResultItem* first = rewards.empty() ? nullptr : rewards.front().tryGet();
    _rewardSlot->gameObject().setActive(first != nullptr);
    if (first) _rewardSlot->BuildInfo(*first);
}

void PopupMagiciteMineDailyReward::OnClickConfirmBtn() {
    if (!_isPreview) return onBack();
    // Keeps a second press from opening another question or asking while a claim is running.
    if (_claiming || _confirming) return;
    _confirming = true;
    auto handle = gameObject().handle();
    UIManager::show(UI::Type::CommonPopup,
                    PopupCommon::makeParam(
                        CommonPopupType::YesOrNo,
                        Locale::get("LEVEL_TOWER.MAGICITE_CHEST_CLAIM_CONFIRM", "确定领取今日的魔石宝箱吗？"),
                        [this, handle] {
                            // Both answers check the handle first, because the question is a
                            // separate popup and this one may be gone when it is answered. Both
                            // also clear _confirming, so that declining allows another attempt.
                            if (!handle.tryGet()) return;
                            _confirming = false;
                            ClaimChest();
                        },
                        [this, handle] {
                            if (handle.tryGet()) _confirming = false;
                        }));
}

// Disables both buttons for as long as the request runs, so the popup cannot be closed by its own
// buttons meanwhile. A failure enables them again for a retry.
void PopupMagiciteMineDailyReward::ClaimChest() {
    if (_claiming) return;
    _claiming = true;
    SetButtonsInteractable(false);
    auto handle = gameObject().handle();
    LevelTowerLogic::MagiciteChestOpen(
        [this, handle](int, const Lines& lines) {
            if (!handle.tryGet()) return;
            _claiming = false;
            // The opener's refresh runs while this popup is still open; after that it goes back,
            // and the reward list is shown last.
            if (_onUiRefresh) _onUiRefresh();
            onBack();
            UIManager::show(UI::Type::RewardList,
                            PopupRewardList::MakeParam(lines, std::nullopt, nullptr, false, false, false));
        },
        [this, handle] {
            if (!handle.tryGet()) return;
            _claiming = false;
            SetButtonsInteractable(true);
        });
}

void PopupMagiciteMineDailyReward::SetButtonsInteractable(bool on) {
    _closeBtn->interactable = on;
    _confirmBtn->interactable = on;
}

}  // namespace features
