#pragma once
#include <cstdint>
#include <map>
#include <string>
#include <utility>
#include <vector>

#include "foundation/core/BBNumber.h"
#include "foundation/core/Bean.h"

namespace features {

/// The player's progress on the main stage: stage, mana, metal, guide count, enchant levels per role and play time.
/// It is kept on the device and sent to the server with "player/sync"; every change of mana or metal stamps it with
/// the server time, so the newer of the device's and the server's copy wins at the next login.
class PlayerStageInfo : public foundation::Bean {
public:
    /// While set, the progress is neither sent nor stamped: the session is ending or a return to base is in flight.
    static inline bool SyncStop = false;
    static constexpr int START_MANA = 3000;

    int player_id = 0;
    int64_t change_at = 0;
    int stage = 1;
    int guide_count = 0;
    int64_t PlayTime = 0;
    int syncCount = 1;
    /// Enchant level by role name ("tanker", "melee_dealer", "range_dealer", "supporter").
    std::map<std::string, int> enchant;

    BEAN_FIELDS(player_id, change_at)
    PlayerStageInfo() = default;
    /// The device's copy as `MakeDataToJson` wrote it; an empty text is a fresh progress.
    explicit PlayerStageInfo(const std::string& text);
    void setdata(const engine::Json& json) override;

    BBNumber getMana() const { return BBNumber(_mana); }
    BBNumber getMetal() const { return BBNumber(_metal); }
    void setMana(const BBNumber& v);
    void setMetal(const BBNumber& v);
    int enchantLevel(const std::string& role) const;
    /// Sets the enchant level of a role the record holds, as a change of the progress; other names are ignored.
    void setEnchantLevel(const std::string& role, int level);
    int GetStage() const { return stage; }
    /// Moves to a stage without stamping: the stage loop's moves alone never make the device's copy newer.
    void ChangeStage(int idx) { stage = idx; }
    /// Moves to a stage as a change of the progress.
    void UpdateStage(int idx) {
        stage = idx;
        stamp();
    }

    /// The form fields of "player/sync", in order.
    std::vector<std::pair<std::string, std::string>> getParam() const;
    std::string MakeDataToJson() const;

    static const std::vector<std::string>& roles();

private:
    void stamp();
    std::string _mana = BBNumber(START_MANA).ToString();
    std::string _metal = BBNumber::Zero.ToString();
};

/// The last return to base and the start of the pioneer buff that follows it.
class PlayerReturn : public foundation::Bean {
public:
    int player_id = 0;
    int64_t last_return_at = 0;
    int64_t pioneer_start_at = 0;
    BEAN_FIELDS(player_id, last_return_at, pioneer_start_at)
    bool isPioneerBuffExist() const { return pioneer_start_at != 0; }
    /// Five hours after the last return. The return itself goes by the table's cool time instead.
    bool canReturn() const;
};

/// The constants of the return to base.
class ReturnConstModel : public foundation::Bean {
public:
    int id = 0;
    int return_cool_time = 0;  // minutes
    BBNumber pioneer_per_min;
    BBNumber max_pioneer_percent;
    BEAN_FIELDS(id, return_cool_time, pioneer_per_min, max_pioneer_percent)
};

}  // namespace features
