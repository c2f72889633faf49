#include "features/events/campaigns/screens/SlotGiftShopResultReward.h"

namespace features {

void SlotGiftShopResultReward::OnCreate() {
    if (!_rewardBtn->isInit) _rewardBtn->OnCreate();
}

void SlotGiftShopResultReward::BuildInfo(foundation::ResultItemTarget target, int itemId, const BBNumber& amount,
                                         bool finished) {
    gameObject().setActive(true);
    _rewardBtn->gameObject().setActive(true);
    _rewardBtn->BuildInfo(target, itemId, amount);
    _finishObj->setActive(finished);
}

void SlotGiftShopResultReward::Clear() {
    _rewardBtn->gameObject().setActive(false);
    _finishObj->setActive(false);
    gameObject().setActive(false);
}

}  // namespace features
