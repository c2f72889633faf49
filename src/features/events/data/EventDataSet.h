#pragma once
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "engine/core/Dict.h"
#include "engine/core/Enum.h"
#include "engine/core/Ref.h"
#include "engine/json/Json.h"
#include "foundation/core/Bean.h"

namespace foundation {
struct Response;
}

namespace features {

ENUM(GameEventType, int, NONE = 0, EventAttendance = 1, PeriodMission = 2, PickUp = 3, EventPass = 4, Buff = 5,
     InfoOnly = 6, HolidayEvent = 7, SeasonalEvent = 8, DungeonEvent = 9, SeasonPass = 10, RaidPass = 11,
     AbyssPass = 12, EventBoost = 13, HotTime = 14, ShortEvent = 15)
ENUM(EventTargetType, int, Everyone = 0, Newbie = 1, Return = 2)
ENUM(EventShowType, int, NONE = 0, BannerOnly = 1, PageOnly = 2, All = 3)

struct GachaModel;

/// The time windows of an event: when it runs and when it may be seen, in server seconds.
struct PlayerEventContent : foundation::Bean {
    int64_t start_at = 0, end_at = 0, view_start_at = 0, view_end_at = 0;
    bool IsActive() const;
    bool CanView() const;
};

/// One event of the server's calendar: its kind, the row of its kind's table it runs and its windows.
struct GameEvent : PlayerEventContent {
    int id = 0;
    GameEventType type = GameEventType::NONE;
    EventTargetType targetType = EventTargetType::Everyone;
    EventShowType showType = EventShowType::NONE;
    int content_id = 0;
    std::string banner_img;
    BEAN_FIELDS(id, content_id, view_start_at, start_at, end_at, view_end_at, banner_img)
    void setdata(const engine::Json& json) override;
    bool isActive() const;
    bool isViewActive() const;
};

/// A standing recruitment banner dressed as a calendar entry, so that one banner slot shows both.
struct NormalGachaEvent : GameEvent {
    NormalGachaEvent();
    explicit NormalGachaEvent(const GachaModel& gacha);
};

/// The client's copy of the event calendar, rebuilt whole from "event/event_list" whenever a reply carries a new
/// event checksum.
// TODO(events): the event tables, the players' event states and the daily refresh belong to the event framework.
class EventDataSet {
public:
    /// Called after every successful reply with a positive "event_check".
    static void checkEvent(int64_t check);
    static void loadEvent();
    static void EventLoaded(foundation::Response& res);
    static void forceReloadEventReady() { eventCheck = 0; }

    static engine::Ref<GameEvent> GetGameEvent(int eventId) { return eventMap.get(eventId, nullptr); }
    static std::vector<engine::Ref<GameEvent>> getEventListByType(GameEventType type);
    /// Latest start first, equal starts in reply order; none when the type has no rows.
    static std::optional<std::vector<engine::Ref<GameEvent>>> getEventListOrderByStart(GameEventType type);
    static engine::Ref<GameEvent> GetEventByType(GameEventType type);
    static void clear();

private:
    static inline engine::Dict<int, engine::Ref<GameEvent>> eventMap;
    static inline engine::Dict<GameEventType, std::vector<engine::Ref<GameEvent>>> eventTypeMap;
    static inline int64_t eventCheck = 0;
    static inline bool isProcessEvent = false;
};

}  // namespace features
