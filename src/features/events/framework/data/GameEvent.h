#pragma once
#include <cstdint>
#include <string>

#include "engine/core/Enum.h"
#include "foundation/core/Bean.h"
#include "foundation/core/TimeControl.h"

namespace features {

ENUM(GameEventType, int, NONE = 0, EventAttendance = 1, PeriodMission = 2, PickUp = 3, EventPass = 4, Buff = 5,
     InfoOnly = 6, HolidayEvent = 7, SeasonalEvent = 8, DungeonEvent = 9, SeasonPass = 10, RaidPass = 11,
     AbyssPass = 12, EventBoost = 13, HotTime = 14, ShortEvent = 15)
ENUM(EventTargetType, int, Everyone = 0, Newbie = 1, Return = 2)
ENUM(EventShowType, int, NONE = 0, BannerOnly = 1, PageOnly = 2, All = 3)

struct GachaModel;

/// The time windows of an event: when it runs and when it may be seen, in server seconds. The subclasses name the
/// keys they read.
struct PlayerEventContent : foundation::Bean {
    int64_t start_at = 0, end_at = 0, view_start_at = 0, view_end_at = 0;
    /// Whole seconds to go, rounded: a start half a second ahead already counts as come.
    bool IsActive() const;
    bool CanView() const;
};

/// A player's own row for one event, kept by event id.
struct PlayerEvent : foundation::Bean {
    int player_id = 0, event_id = 0, value1 = 0, value2 = 0;
    BEAN_FIELDS(player_id, event_id, value1, value2)
};

/// One event of the server's calendar: its kind, the row of its kind's table it runs and its windows.
struct GameEvent : PlayerEventContent {
    int id = 0;
    GameEventType type = GameEventType::NONE;
    /// The audience the server chose; kept for the log, the server already filtered by it.
    EventTargetType targetType = EventTargetType::Everyone;
    EventShowType showType = EventShowType::NONE;
    int content_id = 0;
    std::string banner_img;
    /// The two ends of the active window on the device clock, for diagnostics.
    foundation::DateTime converted_start_at, converted_end_at;
    BEAN_FIELDS(id, content_id, view_start_at, start_at, end_at, view_end_at, banner_img)

    void setdata(const engine::Json& json) override;
    /// Strictly inside the window, as the device clock sees the server's instants.
    bool isActive() const;
    bool isViewActive() const;
    /// The banner's file for the interface language.
    virtual std::string banner_link_global() const;
    std::string getBannerUrl() const;
};

/// A standing recruitment banner dressed as a calendar entry, so that one banner slot shows both. Server event ids
/// stay below 9999: 9999 is the standard banner and 9999 + n the banner of recruitment n.
struct NormalGachaEvent : GameEvent {
    static constexpr int BaseId = 9999;
    NormalGachaEvent();
    explicit NormalGachaEvent(const GachaModel& gacha);
    std::string banner_link_global() const override { return banner_img; }
};

}  // namespace features
