#pragma once
#include "engine/layout/View.h"
#include "engine/text/Label.h"
#include "engine/widgets/Image.h"
#include "foundation/core/BBNumber.h"
#include "foundation/core/ResultItem.h"

namespace features {

/// A reward's icon and its amount (without the emoji form) in a cell's two views: the wheels' cells and the
/// board's share it.
void showRewardCell(engine::Image& icon, engine::Label& amount, foundation::ResultItemTarget target, int id,
                    const BBNumber& value);

/// One reward cell of a prize wheel: the reward's icon and its amount, and the reward it stands for.
class SlotMiniGameRouletteReward : public engine::Component {
    COMPONENT(SlotMiniGameRouletteReward)
public:
    VIEW(engine::Image, _rewardImage);
    VIEW(engine::Label, _rewardValueText);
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
