#pragma once
#include "engine/layout/View.h"
#include "engine/text/Label.h"
#include "engine/widgets/Button.h"
#include "features/heroes/data/Hero.h"
#include "foundation/ui/SlotStat.h"
#include "foundation/ui/UIBase.h"

namespace features {

/// A hero's attack in ship battles: every factor, the sum, the party enhance of seven parties and the main stage's
/// two bonuses.
class PopupHeroInfoCorvaneAtk : public UIBase {
    COMPONENT(PopupHeroInfoCorvaneAtk)
public:
    VIEW(engine::Label, _sumValueText);
    VIEW_LIST(SlotStat, _slotStatList);
    VIEW_LIST(SlotStat, _partyEnhanceSlotStatList);
    VIEW_LIST(SlotStat, _mainStageSlotStatList);
    VIEW(engine::Button, _infoBtn);
    VIEW(engine::Button, _dimBtn);
    static ParamRef MakeParam(Ref<Hero> hero);
    void onCreate() override;
    void onActivate(const ParamRef& param) override;

private:
    Ref<Hero> _hero;
};

}  // namespace features
