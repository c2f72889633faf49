/*
 * Hosts the four account buff slots and the pioneer slot. All five are rebuilt when the popup
 * opens and each time the daily timer completes while it is open.
 */
#include "features/player/screens/PopupPlayerBuff.h"

#include "foundation/core/MM.h"

namespace features {

using foundation::MM;
using foundation::MMKey;

void PopupPlayerBuff::onCreate() {
    UIBase::onCreate();
    _atkBuffSlot->OnCreate(1);
    _atkSpeedBuffSlot->OnCreate(2);
    _resourceBuffSlot->OnCreate(3);
    // Id 4 is the slot's `RETURN_BUFF_ID`, which gives it its own running look and no advert
    // button.
    _returnBuffSlot->OnCreate(4);
    _slotPioneerBuff->OnCreate();
    if (_closeBtn) _closeBtn->onClick.add(*this, [this] { onBack(); });
}

void PopupPlayerBuff::onActivate(const ParamRef& param) {
    UIBase::onActivate(param);
    BuildSlot();
    MM::sub(MMKey::DailyTimerComplete, this, &PopupPlayerBuff::BuildSlot);
}

void PopupPlayerBuff::BuildSlot() {
    for (auto* slot : {&*_atkBuffSlot, &*_atkSpeedBuffSlot, &*_resourceBuffSlot, &*_returnBuffSlot}) slot->OnActivate();
    _slotPioneerBuff->OnActivate();
}

void PopupPlayerBuff::onDeactivate() {
    UIBase::onDeactivate();
    _slotPioneerBuff->onDeactive();
    // Must name the same key, object and method as the subscription in `onActivate`, so that a
    // closed popup is no longer rebuilt.
    MM::unsub(MMKey::DailyTimerComplete, this, &PopupPlayerBuff::BuildSlot);
}

}  // namespace features
