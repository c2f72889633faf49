#include "features/events/contents/screens/SlotMiniGameRouletteReward.h"

#include "foundation/ui/UIObjEnum.h"

namespace features {

void SlotMiniGameRouletteReward::OnActivate(foundation::ResultItemTarget target, int id, const BBNumber& amount) {
    RewardType = target;
    RewardId = id;
    RewardValue = amount;
    gameObject().setActive(true);
    showSprite(*_iconImage, foundation::ResultItemUtil::getResultItemSprite(target, id).name);
    _amountText->setText(foundation::ResultItemUtil::getAmountStr(target, amount, false));
}

}  // namespace features
