#pragma once
#include "engine/layout/View.h"
#include "features/rewards/screens/slots/SlotResultReward.h"

namespace features {

/// A reward of a campaign list: the reward's icon button and a finished mark once it is claimed.
class SlotGiftShopResultReward : public engine::Component {
    COMPONENT(SlotGiftShopResultReward)
public:
    VIEW(SlotResultRewardBtn, slotResultRewardBtn);
    VIEW(engine::GameObject, Finish_node);
    void OnCreate();
    void BuildInfo(foundation::ResultItemTarget target, int itemId, const BBNumber& amount, bool finished);
    void Clear();
};

}  // namespace features
