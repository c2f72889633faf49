/*
 * Draws a reward into a cell, choosing the icon by target and id and formatting the amount by
 * target, while the slot keeps all three values in its public fields.
 */
#include "features/events/contents/screens/SlotMiniGameRouletteReward.h"

#include "foundation/ui/UIObjEnum.h"

namespace features {

void showRewardCell(engine::Image& icon, engine::Label& amount, foundation::ResultItemTarget target, int id,
                    const BBNumber& value) {
    showSprite(icon, foundation::ResultItemUtil::getResultItemSprite(target, id).name);
    amount.setText(foundation::ResultItemUtil::getAmountStr(target, value, false));
}

void SlotMiniGameRouletteReward::OnActivate(foundation::ResultItemTarget target, int id, const BBNumber& amount) {
    RewardType = target;
    RewardId = id;
    RewardValue = amount;
    // Shows the cell again if it was hidden earlier.
    gameObject().setActive(true);
    showRewardCell(*_rewardImage, *_rewardValueText, target, id, amount);
}

}  // namespace features
