#pragma once
#include "engine/layout/View.h"
#include "engine/text/Label.h"
#include "engine/widgets/Button.h"
#include "features/stage/screens/idle/IdleRewardSlots.h"
#include "foundation/core/TickGenerator.h"
#include "foundation/ui/UIBase.h"

/// The quick earnings: the idle reward of a fixed voyage time, bought by watching an advert (a few a day, a short
/// wait apart) or by spending quick-earning items.
class PopupIdleRewardBaseGetNow : public UIBase {
    COMPONENT(PopupIdleRewardBaseGetNow)
public:
    VIEW(engine::Label, _itemCountText);
    VIEW(engine::Label, _advCountText);
    VIEW(engine::Label, _advTickText);
    VIEW(engine::Button, _advGetBtn);
    VIEW(engine::Button, _getBtn);
    VIEW(engine::Button, _closeBtn);
    VIEW(engine::GameObject, _slotParent);
    VIEW(engine::GameObject, _tempSlot);

    void onCreate() override;
    void onActivate(const ParamRef& param) override;
    void onDeactivate() override;
    void BuildReward();
    void BuildAdvCount();
    void BuildIdleRewardTwoHour();
    void OnTickAdvTick();
    void OnCompleteAdvTick() { BuildAdvCount(); }
    void OnClickAdvGetBtn();
    void AdvGet();
    void AfterAdvGet();
    void OnClickGetBtn();
    void BaseRewardItem(int count);
    void AfterItemGet();

private:
    IdleRewardSlots _slots;
    foundation::RemainTimer _advTickTimer;
};
