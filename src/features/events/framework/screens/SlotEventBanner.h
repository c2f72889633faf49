#pragma once
#include <functional>

#include "engine/layout/View.h"
#include "engine/text/Label.h"
#include "engine/widgets/Button.h"
#include "engine/widgets/Image.h"
#include "features/events/framework/data/GameEvent.h"
#include "foundation/ui/SlotPool.h"

namespace features {

/// One page of a banner carousel: a calendar event's banner, its end date and its red dot, or a standing
/// recruitment banner (id 9999 for the standard one, 9999 + n for recruitment n), which has neither.
class SlotEventBanner : public CustomSlotInterface {
    COMPONENT(SlotEventBanner)
public:
    VIEW(engine::Label, _periodText);
    /// The end date's plate, shown only under a date.
    VIEW_OPTIONAL(engine::GameObject, _periodObj);
    VIEW(engine::Image, _bannerImage);
    VIEW(engine::Button, _thisBtn);
    VIEW(engine::GameObject, _reddotObj);

    using ClickCb = std::function<void(int)>;
    /// {"eventId", "clickCb"}: the banner's event id and what a tap runs with it (null: the banner takes no taps).
    static ParamRef MakeParam(int eventId, ClickCb clickCb);

    void OnCreate() override;
    void OnActivate(const UIParam& param) override;
    void Refresh() override;
    void OnClickThisBtn();

    int eventId() const { return _eventId; }
    /// The entry the slot shows after its last activation, or null for an id that names nothing.
    const engine::Ref<GameEvent>& entry() const { return _entry; }

private:
    void BuildReddot();
    int _eventId = 0;
    ClickCb _clickCb;
    engine::Ref<GameEvent> _entry;
    /// Counts loads, so that a picture asked for by an earlier activation cannot replace a later one's.
    int _loadSerial = 0;
};

}  // namespace features
