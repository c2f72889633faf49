#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include "engine/core/Ref.h"
#include "engine/json/Json.h"
#include "foundation/core/BBNumber.h"
#include "foundation/core/Bean.h"
#include "foundation/core/ResultItem.h"

namespace features {

using engine::Ref;

/// The constants of the voyage's idle reward, and the switches of the comeback icon per store.
class IdleRewardConstModel : public foundation::Bean {
public:
    int64_t base_reward_time = 0, base_min_limit_time = 0, base_adv_time = 0, base_adv_time_item = 0;
    int base_adv_count = 0;
    int64_t base_adv_tick = 0, offline_min_limit_time = 0, offline_max_time = 0;
    bool comeback_icon_view = false;
    std::string comeback_url;
    int comeback_icon_view_ios = 0, comeback_icon_view_bilibili = 0, comeback_icon_view_haoyou = 0,
        comeback_icon_view_douyin = 0, comeback_icon_view_taptap = 0, comeback_icon_view_xiao7 = 0,
        comeback_icon_view_mumu = 0, comeback_icon_view_leidian = 0;
    BEAN_FIELDS(base_reward_time, base_min_limit_time, base_adv_time, base_adv_time_item, base_adv_count, base_adv_tick,
                offline_min_limit_time, offline_max_time, comeback_icon_view, comeback_url, comeback_icon_view_ios,
                comeback_icon_view_bilibili, comeback_icon_view_haoyou, comeback_icon_view_douyin,
                comeback_icon_view_taptap, comeback_icon_view_xiao7, comeback_icon_view_mumu,
                comeback_icon_view_leidian)

    /// The publisher's store number: 0 TapTap, 1 App Store, 2 TikTok, 3 Tencent, 4 BiliBili, 5 Xiao7, 6 LeiDian,
    /// 7 MuMu; any other number follows TapTap.
    bool ShouldShowComebackIcon(int store) const;
};

/// The player's idle state: when the reward was last collected, and the quick earnings used and owned.
class PlayerIdleRewardBase : public foundation::Bean {
public:
    static constexpr const char* KEY = "player_idle_reward_base";
    int64_t reward_at = 0;
    int adv_count = 0;
    int64_t adv_refresh_at = 0;
    int two_hours_item_count = 0;
    int64_t adv_refresh_tick_at = 0;
    BEAN_FIELDS(reward_at, adv_count, adv_refresh_at, two_hours_item_count, adv_refresh_tick_at)
};

/// What the ship fought while the game was closed, shown once after the login.
class OfflineRewardData : public foundation::Bean {
public:
    static constexpr const char* KEY = "offline_reward";
    int before_stage = 0, stage_reward = 0;
    int64_t offline_time = 0;
    BEAN_FIELDS(before_stage, stage_reward, offline_time)
};

/// The idle reward of three currencies that the voyage gathers up to a maximum time. The server grants it; the
/// client computes the same amounts for display.
class IdleRewardDataSet {
public:
    struct Amounts {
        BBNumber metal;
        BBNumber magicite;
        int essence = 0;
    };

    static void InitModel(const engine::Json& json);
    /// Forgets the player's voyage log and offline reward; the tables stay.
    static void ClearPlayerSessionData();
    static Ref<IdleRewardConstModel> GetConstModel() { return _constModel; }
    static void SetOfflineRewardData(const engine::Json& json);
    static void InitOfflineRewardData() { _offlineRewardData = nullptr; }
    static Ref<OfflineRewardData> offlineRewardData() { return _offlineRewardData; }
    static void SetPlayerIdleRewardBase(const engine::Json& json);
    static Ref<PlayerIdleRewardBase> playerIdleRewardBase() { return _playerIdleRewardBase; }
    static void SetBaseRewardList(std::vector<foundation::ResultItemRef> list) { _baseRewardList = std::move(list); }
    static const std::vector<foundation::ResultItemRef>& BaseRewardList() { return _baseRewardList; }

    static Amounts CalculateIdleRewardBase(int64_t seconds, int level, bool useBonus);
    /// The longest accumulation: the table's time plus the account's bonus seconds.
    static int64_t GetMaxRewardTime();
    /// Seconds gathered so far, capped at the maximum; 0 without a state.
    static int64_t GetAccumulatedSeconds();

    static void reset();

private:
    static void onNewDay();
    static inline Ref<IdleRewardConstModel> _constModel;
    static inline Ref<OfflineRewardData> _offlineRewardData;
    static inline Ref<PlayerIdleRewardBase> _playerIdleRewardBase;
    static inline std::vector<foundation::ResultItemRef> _baseRewardList;
    static inline bool _subscribed = false;
};

}  // namespace features
