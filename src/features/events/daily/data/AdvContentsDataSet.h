#pragma once
#include <cstdint>
#include <memory>
#include <vector>

#include "engine/core/Dict.h"
#include "engine/core/Ref.h"
#include "engine/json/Json.h"
#include "foundation/core/BBNumber.h"
#include "foundation/core/Bean.h"
#include "foundation/core/ResultItem.h"

namespace foundation {
class RemainTimer;
}

namespace features {

/// The ad-reward contents' settings: the wheel's reward set and its daily spins, and the ad mail's cash.
struct AdvContentsConstModel : foundation::Bean {
    int fortune_wheel_id = 0, fortune_wheel_free_count = 0, fortune_wheel_adv_count = 0, fortune_wheel_adv_tick = 0;
    int adv_mail_reward_cash = 0, adv_mail_tick = 0;
    BEAN_FIELDS(fortune_wheel_id, fortune_wheel_free_count, fortune_wheel_adv_count, fortune_wheel_adv_tick,
                adv_mail_reward_cash, adv_mail_tick)
};

/// A reward of the wheel: its place on the wheel and what it gives.
struct FortuneWheelRewardModel : foundation::Bean {
    int id = 0, idx = 0;
    foundation::ResultItemTarget rewardType = foundation::ResultItemTarget::None;
    int reward_id = 0;
    BBNumber rewardAmount;
    int weight = 0;
    BEAN_FIELDS(id, idx, reward_id, weight)
    void setdata(const engine::Json& json) override;
};

/// The stamp card: the stamps that fill it and the reward of a full card.
struct AdvStampConstModel : foundation::Bean {
    int id = 0, max_reward_count = 0, reward_id = 0;
    foundation::ResultItemTarget rewardType = foundation::ResultItemTarget::None;
    BBNumber rewardAmount;
    BEAN_FIELDS(id, max_reward_count, reward_id)
    void setdata(const engine::Json& json) override;
};

/// A timed removal of the videos, as a reward line brings it.
struct AdvRemovePeriodModel : foundation::Bean {
    int id = 0;
    int64_t duration = 0;
    BEAN_FIELDS(id, duration)
};

/// The player's advertisement state: ads removed for good, the stamps counted by the server, when the ad mail is
/// offered again, and the end of a timed ad removal.
struct PlayerAdv : foundation::Bean {
    static constexpr const char* KEY = "player_adv";
    int adv_removed = 0;
    int stamp_count = 0;
    int64_t adv_mail_refresh_at = 0;
    int64_t adv_remove_finish_at = 0;
    BEAN_FIELDS(adv_removed, stamp_count, adv_mail_refresh_at, adv_remove_finish_at)
    /// Removed for good, or the server clock is still before the end of the timed removal.
    bool isAdvRemoved() const;
    /// The stamps on the current card: the count modulo a full card.
    int GetShowStampCount() const;
};

/// The wheel spins the player used this game day, the next reset, and the end of the cooldown between ad spins.
struct PlayerFortuneWheel : foundation::Bean {
    static constexpr const char* KEY = "player_fortune_wheel";
    int free_count = 0, adv_count = 0;
    int64_t refresh_at = 0, adv_refresh_at = 0;
    BEAN_FIELDS(free_count, adv_count, refresh_at, adv_refresh_at)
    /// Spins left today; below 0 when the server counted more than the settings allow.
    int GetRemainFreeCount() const;
    int GetRemainAdvCount() const;
    /// Spins of either kind left today, each kind counted as none when it went below 0.
    int GetRemainTotalCount() const;
    /// The day change: both counts start again and the next reset is a day later.
    void Refresh();
};

/// The ad-reward contents: the wheel, the stamp card, the ad mail and the removal of the videos.
class AdvContentsDataSet {
public:
    enum class FortuneWheelType { Free = 0, Adv = 1 };

    static void InitModel(const engine::Json& json);
    static engine::Ref<AdvContentsConstModel> GetConstModel() { return _constModel; }
    static engine::Ref<AdvStampConstModel> GetStampConstModel() { return _stampModel; }
    static std::vector<engine::Ref<FortuneWheelRewardModel>> GetFortuneWheelRewardModelList(int id);
    static engine::Ref<PlayerFortuneWheel> GetPlayerFortuneWheel() { return _playerFortuneWheel; }
    static engine::Ref<PlayerAdv> GetPlayerAdv() { return _playerAdv; }
    static foundation::RemainTimer& FortuneWheelRefreshTimer();
    static foundation::RemainTimer& FortuneWheelAdvRefreshTimer();
    /// Replaces the state from a reply's object; an absent object leaves it.
    static void SetPlayerFortuneWheel(const engine::Json& json);
    static void SetPlayerAdv(const engine::Json& json);
    static bool isAdvRemoved() { return _playerAdv && _playerAdv->isAdvRemoved(); }
    /// Extends the timed removal by `amount` periods: from now on the server clock when it has ended, else from
    /// its end.
    static void CalcRemoveAdv(const AdvRemovePeriodModel& period, int64_t amount);
    /// Whether the wheel has a spin to offer: a free one, or an ad one after its cooldown.
    static bool CanSpin();
    static void clear();

private:
    static void OnDayChange();
    static inline engine::Ref<AdvContentsConstModel> _constModel;
    static inline engine::Ref<AdvStampConstModel> _stampModel;
    static inline engine::Dict<int, engine::Dict<int, engine::Ref<FortuneWheelRewardModel>>> _wheelRewardDic;
    static inline engine::Ref<PlayerFortuneWheel> _playerFortuneWheel;
    static inline engine::Ref<PlayerAdv> _playerAdv;
    static inline bool _subscribed = false;
};

}  // namespace features
