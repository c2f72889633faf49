/*
 * Shows one reward with its icon button and finished mark, and hides them again through Clear, so
 * the same slot can be filled repeatedly.
 */
#include "features/events/campaigns/screens/SlotGiftShopResultReward.h"

namespace features {

// The isInit check keeps a button that is already set up from being created twice.
void SlotGiftShopResultReward::OnCreate() {
    if (!slotResultRewardBtn->isInit) slotResultRewardBtn->OnCreate();
}

void SlotGiftShopResultReward::BuildInfo(foundation::ResultItemTarget target, int itemId, const BBNumber& amount,
                                         bool finished) {
    gameObject().setActive(true);
    slotResultRewardBtn->gameObject().setActive(true);
    slotResultRewardBtn->BuildInfo(target, itemId, amount);
    Finish_node->setActive(finished);
}

void SlotGiftShopResultReward::Clear() {
    slotResultRewardBtn->gameObject().setActive(false);
    Finish_node->setActive(false);
    gameObject().setActive(false);
}

}  // namespace features
