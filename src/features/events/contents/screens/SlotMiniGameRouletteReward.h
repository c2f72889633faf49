#pragma once
#include "engine/layout/View.h"
#include "engine/text/Label.h"
#include "engine/widgets/Image.h"
#include "foundation/core/BBNumber.h"
#include "foundation/core/ResultItem.h"

namespace features {

/// One reward cell of a prize wheel: the reward's icon and its amount, and the reward it stands for.
class SlotMiniGameRouletteReward : public engine::Component {
    COMPONENT(SlotMiniGameRouletteReward)
public:
    VIEW(engine::Image, _iconImage);
    VIEW(engine::Label, _amountText);
    foundation::ResultItemTarget RewardType = foundation::ResultItemTarget::None;
    int RewardId = 0;
    BBNumber RewardValue;
    void OnActivate(foundation::ResultItemTarget target, int id, const BBNumber& amount);
};

/// A reward cell of the mooncake wheel.
class SlotMiniGameMooncakeReward : public SlotMiniGameRouletteReward {
    COMPONENT(SlotMiniGameMooncakeReward)
};

}  // namespace features
