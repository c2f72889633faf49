/*
 * Keeps an event calendar in memory, by id and by type, and answers which events of a type exist
 * or are still to be seen. A changed checksum makes checkEvent request the list; the reply goes to
 * EventLoaded, which empties both maps, refills them from the same rows and then announces the
 * update. The lookups read whatever the last reply left.
 */
#include "features/events/data/EventDataSet.h"

#include <algorithm>

#include "features/battle/data/BattleParse.h"

#include "features/rewards/data/GachaDataSet.h"
#include "foundation/core/Log.h"
#include "foundation/core/MM.h"
#include "foundation/core/TimeControl.h"
#include "foundation/core/ZUtil.h"
#include "foundation/session/Comm.h"

namespace features {

using foundation::Log;
using foundation::TimeControl;

bool PlayerEventContent::IsActive() const {
    // The end is exclusive to the second: with end_at 200 the event still runs at 199, with 1
    // second left, but not at 200.
    return TimeControl::getRemainTime(start_at) <= 0 && TimeControl::getRemainTime(end_at) >= 1;
}

bool PlayerEventContent::CanView() const {
    return TimeControl::getRemainTime(view_start_at) <= 0 && TimeControl::getRemainTime(view_end_at) >= 1;
}

void GameEvent::setdata(const engine::Json& json) {
    foundation::Bean::setdata(json);
    using foundation::ZUtil;
    // The three enums arrive as text under keys of their own, so they are read apart from the
    // listed fields, each with a fallback.
    type = ZUtil::stringToEnum(Bean::GetJsonText(json, "type"), GameEventType::NONE);
    targetType = ZUtil::stringToEnum(Bean::GetJsonText(json, "event_target_type"), EventTargetType::Everyone);
    showType = ZUtil::stringToEnum(Bean::GetJsonText(json, "event_show_type"), EventShowType::NONE);
}

// Mind the first letter: this is not the inherited IsActive, which counts remaining seconds
// instead.
bool GameEvent::isActive() const { return TimeControl::nowIsWithIn(start_at, end_at); }
bool GameEvent::isViewActive() const { return TimeControl::nowIsWithIn(view_start_at, view_end_at); }

NormalGachaEvent::NormalGachaEvent() {
    id = 9999;
    content_id = 1;
}

NormalGachaEvent::NormalGachaEvent(const GachaModel& gacha) {
    content_id = gacha.id;
    // The offset lifts these ids above 9999: gacha 3 becomes 10002.
    id = gacha.id + 9999;
    auto constants = GachaDataSet::getGachaConstModel();
    banner_img = gacha.id == 1 ? (constants ? constants->default_banner_image : "") : gacha.getEventBannerUrl();
}

void EventDataSet::checkEvent(int64_t check) {
    if (check == eventCheck || isProcessEvent) return;
    isProcessEvent = true;
    try {
        loadEvent();
        // Reached only when loadEvent did not throw; after a throw the old checksum stays, so the
        // same value tries again.
        eventCheck = check;
    } catch (const std::exception& e) {
        Log::e("Event Error", e.what());
    }
    isProcessEvent = false;
}

void EventDataSet::loadEvent() { foundation::Comm::request("event/event_list", &EventDataSet::EventLoaded); }

void EventDataSet::EventLoaded(foundation::Response& res) {
    if (!res.json.isObject()) {
        Log::e("[EventDataSet.EventLoaded] res or res.json is null (data error), skip.");
        return;
    }
    eventMap = {};
    eventTypeMap = {};
    if (!res.json.contains("event")) return;
    for (auto& row : foundation::Bean::makeBeanList<GameEvent>(res.json["event"])) {
        eventMap.set(row->id, row);
        eventTypeMap[row->type].push_back(row);
    }
    foundation::MM::pub(foundation::MMKey::EventUpdate);
}

std::vector<engine::Ref<GameEvent>> EventDataSet::getEventListByType(GameEventType type) {
    return eventTypeMap.get(type, {});
}

std::optional<std::vector<engine::Ref<GameEvent>>> EventDataSet::getEventListOrderByStart(GameEventType type) {
    auto* list = eventTypeMap.find(type);
    if (!list) return std::nullopt;
    // Sorting a copy keeps the stored list in reply order, which GetEventByType's first match
    // depends on.
    auto out = *list;
    stableSort(out, [](auto& a, auto& b) { return a->start_at > b->start_at; });
    return out;
}

engine::Ref<GameEvent> EventDataSet::GetEventByType(GameEventType type) {
    for (auto& row : eventTypeMap.get(type, {}))
        if (TimeControl::nowIsBefore(row->view_end_at)) return row;
    return nullptr;
}

void EventDataSet::clear() {
    eventMap = {};
    eventTypeMap = {};
    eventCheck = 0;
    isProcessEvent = false;
}

}  // namespace features
