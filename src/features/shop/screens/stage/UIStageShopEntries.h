#pragma once
#include "engine/layout/View.h"
#include "engine/widgets/Button.h"

namespace features {

/// The shop's entry buttons on the main stage display: the first-purchase bonus, the main step-up chain and the
/// spending campaign, each with its red dot and shown while it has something to offer. While the main stage is the
/// page in front, it also offers the timed suggestions of the catalogue once a second.
class UIStageShopEntries : public engine::Component {
    COMPONENT(UIStageShopEntries)
public:
    VIEW(engine::Button, _firstPurchaseBtn);
    VIEW(engine::GameObject, _firstPurchaseReddot);
    VIEW(engine::Button, _chainBtn);
    VIEW(engine::Button, _moneySpentBtn);
    VIEW(engine::GameObject, _moneySpentReddot);

    void Build();
    /// The chain the main screens offer: the first one marked for them that still has a step to buy.
    static int MainChainId();

protected:
    void awake() override;
    void onEnable() override;
    void onDisable() override;
    void update() override;

private:
    float _tick = 0;
};

}  // namespace features
