#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include "engine/core/Dict.h"
#include "engine/core/Enum.h"
#include "engine/core/Ref.h"
#include "engine/json/Json.h"
#include "features/missions/data/MissionTables.h"
#include "foundation/core/Bean.h"
#include "foundation/core/ResultItem.h"

namespace features {

using engine::Ref;

ENUM(AttendanceType, int, Newbie = 0, Normal = 1, Event = 2, Target = 3)

/// One ordinary calendar: its final reward after `period` days, its window and its look.
class AttendanceModel : public foundation::Bean {
public:
    using AttendanceType = ::features::AttendanceType;
    int id = 0;
    std::string info_name;
    AttendanceType type = AttendanceType::Event;
    int period = 0;
    foundation::ResultItemTarget rewardType = foundation::ResultItemTarget::None;
    int reward_id = 0;
    int64_t reward_value = 0;
    int64_t start_at = 0, end_at = 0;
    int event_type = 0;
    BEAN_FIELDS(id, info_name, period, reward_id, reward_value, start_at, end_at, event_type)
    void setdata(const engine::Json& json) override;
};

/// One day of an ordinary calendar.
class AttendanceItemModel : public foundation::Bean {
public:
    int attendance_id = 0, idx = 0;
    foundation::ResultItemTarget rewardType = foundation::ResultItemTarget::None;
    int reward_id = 0;
    int64_t reward_value = 0;
    BEAN_FIELDS(attendance_id, idx, reward_id, reward_value)
    void setdata(const engine::Json& json) override;
};

/// A calendar of the first days, claimed by the player day by day once its objective is reached.
class AttendanceNewbieModel : public foundation::Bean {
public:
    int id = 0;
    bool is_active = false;
    MissionObjective unlockType = MissionObjective::NONE;
    int unlock_value = 0;
    int64_t start_at = 0, end_at = 0;
    BEAN_FIELDS(id, is_active, unlock_value, start_at, end_at)
    void setdata(const engine::Json& json) override;
};

/// One day of a calendar of the first days.
class AttendanceNewbieItemModel : public foundation::Bean {
public:
    int attendance_id = 0, day = 0;
    foundation::ResultItemTarget rewardType = foundation::ResultItemTarget::None;
    int reward_id = 0;
    int reward_value = 0;
    BEAN_FIELDS(attendance_id, day, reward_id, reward_value)
    void setdata(const engine::Json& json) override;
};

/// Where the player stands in one ordinary calendar; `is_processed` marks the day the reply has just counted.
class PlayerAttendance : public foundation::Bean {
public:
    int player_id = 0, attendance_id = 0, cur_idx = 0;
    int64_t attendance_at = 0, end_at = 0;
    bool is_processed = false;
    BEAN_FIELDS(player_id, attendance_id, cur_idx, attendance_at, end_at, is_processed)
};

/// The last claimed day of one calendar of the first days.
class PlayerAttendanceNewbie : public foundation::Bean {
public:
    static constexpr const char* KEY = "player_attendance_newbie";
    int attendance_id = 0, cur_idx = 0;
    BEAN_FIELDS(attendance_id, cur_idx)
};

/// The attendance calendars and the player's place in them.
class AttendanceDataSet {
public:
    /// Builds the calendars from the "attendance" table and forgets the player's ordinary rows.
    static void InitModel(const engine::Json& json);
    /// The calendars of a newer "attendance" table, taken while the game runs: the player's rows stay until the
    /// servers send them again. A table without its calendars is turned down (false) and the calendars stay.
    static bool TakeModel(const engine::Json& json);
    /// The player's rows from a reply, then the time of the reply as the last check.
    static void initAndUpdateAttendance(const engine::Json& json);
    /// Replaces the player's ordinary rows with the reply's "player_attendance"; none without it.
    static void setPlayerAttendance(const engine::Json& json);
    /// One newbie row (an object) or several (an array), each replacing the row of its calendar.
    static void SetPlayerNewbie(const engine::Json& json);

    static Ref<AttendanceModel> getAttendanceModel(int id) { return attendanceModelDict.get(id, nullptr); }
    static Ref<AttendanceItemModel> getAttendanceItemModel(int id, int idx);
    static std::vector<Ref<AttendanceItemModel>> getAttendanceItemModelList(int id);
    static Ref<PlayerAttendance> getPlayerAttendance(int id) { return playerAttendanceDict.get(id, nullptr); }
    static Ref<AttendanceNewbieModel> GetNewbieModel(int id) { return _newbieModelDic.get(id, nullptr); }
    static Ref<AttendanceNewbieItemModel> GetNewbieItemModel(int id, int day);
    static std::vector<Ref<AttendanceNewbieItemModel>> GetNewbieItemModelList(int id);
    static int GetNewbieMaxDay(int id) { return _newbieMaxDayDic.get(id, 0); }
    static Ref<PlayerAttendanceNewbie> GetPlayerNewbie(int id) { return _playerNewbieDic.get(id, nullptr); }
    static std::vector<Ref<AttendanceModel>> getAttendanceModelList() { return attendanceModelDict.values(); }
    static std::vector<Ref<PlayerAttendance>> getPlayerAttendanceList() { return playerAttendanceDict.values(); }
    static std::vector<Ref<AttendanceNewbieModel>> GetNewbieModelList() { return _newbieModelDic.values(); }

    /// No row of the Normal calendar yet.
    static bool IsPlayerNewbie();
    static bool IsNewbiePassUnlock(int id);
    /// The last day of a newbie calendar that may be claimed today: the game days since the account was made.
    static int NewbieEndDay(int id);
    static bool CanGetNewbie(int id);
    static void clear();
    /// Forgets the player's rows and the last check, for a new login.
    static void ResetPlayer();

    /// When the attendance was last asked for; 0 or less asks again.
    static inline int64_t refreshAt = -1;
    static inline int normalAttendanceModelIdx = 2;
    /// The start of the game day on which the table was last known to be the servers' (taken or found unchanged);
    /// 0 before any.
    static inline int64_t tableDay = 0;
    /// Counts the tables taken while the game ran, so that an open calendar can tell it has a newer one.
    static inline int tableVersion = 0;

private:
    static void setTables(const engine::Json& set);

    static inline engine::Dict<int, Ref<AttendanceModel>> attendanceModelDict;
    static inline engine::Dict<int, engine::Dict<int, Ref<AttendanceItemModel>>> attendanceItemModelDict;
    static inline engine::Dict<int, Ref<AttendanceNewbieModel>> _newbieModelDic;
    static inline engine::Dict<int, engine::Dict<int, Ref<AttendanceNewbieItemModel>>> _newbieItemModelDic;
    static inline engine::Dict<int, int> _newbieMaxDayDic;
    static inline engine::Dict<int, Ref<PlayerAttendance>> playerAttendanceDict;
    static inline engine::Dict<int, Ref<PlayerAttendanceNewbie>> _playerNewbieDic;
};

}  // namespace features
