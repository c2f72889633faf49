/*
 * Fills a reusable banner slot from an event id. The id's range decides whether the entry is built
 * from the gacha tables or taken from the event calendar, and the picture then arrives through an
 * asynchronous load. Each activation first clears what the slot showed before, while a refresh
 * touches the red dot alone.
 */
#include "features/events/framework/screens/SlotEventBanner.h"

#include "engine/scene/GameObject.h"
#include "features/events/framework/data/EventDataSet.h"
#include "features/rewards/data/GachaDataSet.h"
#include "foundation/assets/WebBannerManager.h"
#include "foundation/core/Locale.h"
#include "foundation/core/TimeControl.h"

namespace features {

ParamRef SlotEventBanner::MakeParam(int eventId, ClickCb clickCb) {
    auto p = makeParam();
    p->set("eventId", eventId);
    if (clickCb)
        p->set("clickCb", std::move(clickCb));
    else
        p->setNull("clickCb");
    return p;
}

void SlotEventBanner::OnCreate() {
    CustomSlotInterface::OnCreate();
    // Registered once; the handler reads `_clickCb` at tap time, so a later activation can swap
    // the callback without registering again.
    _thisBtn->onClick.add(*this, [this] { OnClickThisBtn(); });
}

void SlotEventBanner::OnActivate(const UIParam& param) {
    CustomSlotInterface::OnActivate(param);
    _eventId = param.getOr<int>("eventId", 0);
    _clickCb = param.getOr<ClickCb>("clickCb", nullptr);
    _thisBtn->interactable = static_cast<bool>(_clickCb);
    _bannerImage->gameObject().setActive(false);
    _periodText->setText("");
    _entry = nullptr;
    // Compares the id with the base: with 9999 as the base, 9999 builds the standard banner, 10002
    // asks for gacha model 3, and lower ids go to the calendar. A failed lookup leaves the entry
    // null, so the picture stays hidden.
    if (_eventId == NormalGachaEvent::BaseId) {
        auto standard = engine::makeRef<NormalGachaEvent>();
        auto constants = GachaDataSet::getGachaConstModel();
        standard->banner_img = constants ? constants->default_banner_image : "";
        _entry = standard;
    } else if (_eventId > NormalGachaEvent::BaseId) {
        if (auto gacha = GachaDataSet::getGachaModel(_eventId - NormalGachaEvent::BaseId))
            _entry = engine::makeRef<NormalGachaEvent>(*gacha);
    } else {
        _entry = EventDataSet::GetGameEvent(_eventId);
        // The date comes from the player's content row, not from the entry, so an entry can show
        // without a date.
        if (auto content = EventDataSet::GetPlayerEventContent(_eventId))
            _periodText->setText(foundation::Locale::getValue(
                "EVENT.END_TIME_AT", foundation::TimeControl::ConvertDateTimeToStr(
                                         foundation::TimeStrType::YYYY_MM_DD,
                                         foundation::TimeControl::GetClientConvertedTime(content->end_at))));
    }
    if (_periodObj) _periodObj->setActive(!_periodText->text().empty());
    BuildReddot();
    // Every activation starts a new count, also one that loads nothing: a picture still on its way for the
    // slot's earlier event must not appear over an event that has none.
    int serial = ++_loadSerial;
    if (!_entry || _entry->banner_img.empty()) return;
    // The load may finish after the slot is gone, so the callback holds a handle and resolves it
    // first. A null sprite leaves the image hidden.
    auto self = handle<SlotEventBanner>();
    WebBannerManager::ImageLoad(_entry->getBannerUrl(), [self, serial](engine::SpriteRef sprite) {
        auto* slot = self.tryGet();
        if (!slot || !sprite || serial != slot->_loadSerial) return;
        slot->_bannerImage->setSprite(sprite);
        slot->_bannerImage->gameObject().setActive(true);
    });
}

void SlotEventBanner::Refresh() {
    CustomSlotInterface::Refresh();
    BuildReddot();
}

void SlotEventBanner::BuildReddot() {
    // Ids from the standard banner up name recruitment banners, which have no calendar row and no dot.
    _reddotObj->setActive(_eventId < NormalGachaEvent::BaseId && EventDataSet::IsReddot(_eventId));
}

void SlotEventBanner::OnClickThisBtn() {
    if (_clickCb) _clickCb(_eventId);
}

}  // namespace features
