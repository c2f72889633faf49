#pragma once
#include <cstdint>

#include "engine/core/Ref.h"
#include "engine/json/Json.h"
#include "foundation/core/Bean.h"

namespace features {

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
};

/// The ad-reward contents' data. What is built so far is the player's ad state that every reply carrying
/// "player_adv" updates.
class AdvContentsDataSet {
public:
    /// Replaces the state from a "player_adv" object; an absent object leaves it.
    static void SetPlayerAdv(const engine::Json& json);
    static engine::Ref<PlayerAdv> GetPlayerAdv() { return _playerAdv; }
    static bool isAdvRemoved() { return _playerAdv && _playerAdv->isAdvRemoved(); }
    static void clear() { _playerAdv = nullptr; }

private:
    static inline engine::Ref<PlayerAdv> _playerAdv;
};

}  // namespace features
