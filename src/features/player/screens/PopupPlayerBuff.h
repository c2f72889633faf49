#pragma once
#include "engine/layout/View.h"
#include "engine/widgets/Button.h"
#include "features/player/screens/PlayerBuffSlots.h"
#include "foundation/ui/UIBase.h"

namespace features {

/// The account buffs: attack, attack speed, resources and the return buff, each with its time left and its advert,
/// and below them the pioneer buff. A new game day rebuilds it while it is open.
class PopupPlayerBuff : public UIBase {
    COMPONENT(PopupPlayerBuff)
public:
    VIEW(SlotPlayerBuff, _atkBuffSlot);
    VIEW(SlotPlayerBuff, _atkSpeedBuffSlot);
    VIEW(SlotPlayerBuff, _resourceBuffSlot);
    VIEW(SlotPlayerBuff, _returnBuffSlot);
    VIEW(SlotPioneerBuff, _slotPioneerBuff);
    VIEW_OPTIONAL(engine::Button, _closeBtn);

    void onCreate() override;
    void onActivate(const ParamRef& param) override;
    void onDeactivate() override;
    void BuildSlot();
};

}  // namespace features
