#pragma once
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "engine/core/Ref.h"
#include "engine/json/Json.h"
#include "foundation/core/Bean.h"
#include "foundation/core/ResultItem.h"
#include "foundation/core/ZUtil.h"

namespace features {

using engine::Ref;

/// The spending campaign's settings, sent as a list of name and value rows.
struct MoneySpentConst {
    static constexpr const char* KEY = "money_spent_const";
    int money_spent_level = 0;
    std::string money_spent_start, money_spent_close, money_spent_end;
    int64_t startAt = 0, closeAt = 0, endAt = 0;
    static Ref<MoneySpentConst> Parse(const engine::Json& token);
    /// "yyyy-MM-dd HH:mm:ss" (or a looser date and time) on the device's clock, as Unix seconds; 0 when unreadable.
    static int64_t ParseTimeToUnix(const std::string& text);
};

struct MoneySpentRewardItemModel : foundation::Bean {
    std::string reward_type;
    int64_t reward_value = 0;
    int product_id = 0;
    int reward_id = 0;
    BEAN_FIELDS(reward_type, reward_value, product_id, reward_id)
    int DisplayItemId() const { return reward_id != 0 ? reward_id : product_id; }
    /// The reward kind the line names, letter case ignored; none when its text names no kind. "None" is a kind too,
    /// and such a line is shown and counted like any other.
    std::optional<foundation::ResultItemTarget> Target() const {
        return foundation::ZUtil::parseEnum<foundation::ResultItemTarget>(reward_type);
    }
};

/// One mission of the campaign: accumulated spending, the daily sign-in, or the daily prize (id 2201).
struct MoneySpentMissionModel : foundation::Bean {
    static constexpr const char* KEY = "money_spent_mission";
    int mission_id = 0;
    std::string mission_type, objective;
    int64_t objective_value = 0, progress = 0;
    std::string state;
    bool unlocked = false;
    BEAN_FIELDS(mission_id, mission_type, objective, objective_value, progress, state, unlocked)
    std::vector<Ref<MoneySpentRewardItemModel>> reward_item_list;
    void setdata(const engine::Json& json) override;
    bool IsDaily() const { return mission_type == "Daily"; }
    bool IsLimit() const { return mission_type == "Limit"; }
    bool IsAttendance() const { return objective == "Attendance"; }
    bool IsReady() const { return state == "Ready"; }
    bool IsCanClear() const { return state == "CanClear"; }
    bool IsCleared() const { return state == "Clear"; }
    /// 2 claimed, 0 claimable, 1 anything else.
    int GetClaimUiTypeIdx() const { return IsCleared() ? 2 : (unlocked && IsCanClear() ? 0 : 1); }
};

struct MoneySpentPageModel : foundation::Bean {
    static constexpr const char* KEY = "money_spent_page";
    bool visible = false;
    std::string phase;
    int64_t money_spent_start = 0, money_spent_close = 0, money_spent_end = 0;
    int64_t total_spent = 0, daily_spent = 0;
    bool has_clear = false;
    BEAN_FIELDS(visible, phase, money_spent_start, money_spent_close, money_spent_end, total_spent, daily_spent,
                has_clear)
    std::vector<Ref<MoneySpentMissionModel>> mission_list;
    void setdata(const engine::Json& json) override;
    bool IsRush() const { return phase == "rush"; }
    bool IsShow() const { return phase == "show"; }
};

struct MoneySpentClaimModel : foundation::Bean {
    static constexpr const char* KEY = "money_spent_claim";
    int mission_id = 0;
    bool has_clear = false;
    BEAN_FIELDS(mission_id, has_clear)
};

/// The spending campaign: its settings from the login tables, and the page and claim states the server sends.
class MoneySpentDataSet {
public:
    static constexpr int DailyLoopMissionId = 2201;
    static void InitModel(const engine::Json& json);
    static Ref<MoneySpentConst> GetConst() { return _const; }
    static Ref<MoneySpentPageModel> GetPageModel() { return _page; }
    static Ref<MoneySpentClaimModel> GetClaimModel() { return _claim; }
    static bool HasClear() { return _page && _page->has_clear; }
    static bool CanShowEntry();
    static void ApplyPage(const engine::Json& payload);
    static void ApplyClaim(const engine::Json& payload);
    static void ApplyClaimAll(const engine::Json& payload);
    static Ref<MoneySpentMissionModel> FindMission(int missionId);
    static Ref<MoneySpentMissionModel> GetDailyLoopMission() { return FindMission(DailyLoopMissionId); }
    static void SetHasClear(bool value) {
        if (_page) _page->has_clear = value;
    }
    /// The reward lines of every unlocked, claimable mission, as a claim would give them.
    static std::vector<foundation::ResultItemRef> BuildClaimableRewardPreview();
    static void Clear();

private:
    static inline Ref<MoneySpentConst> _const;
    static inline Ref<MoneySpentPageModel> _page;
    static inline Ref<MoneySpentClaimModel> _claim;
};

}  // namespace features
