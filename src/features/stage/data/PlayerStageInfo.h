#pragma once
#include <cstdint>
#include <map>
#include <string>
#include <utility>
#include <vector>

#include "foundation/core/BBNumber.h"
#include "foundation/core/Bean.h"
#include "foundation/core/CommonEnum.h"

namespace features {

/// The player's progress on the main stage: stage, mana, metal, guide count, enchant levels per role and play time.
/// It is kept on the device and sent to the server with "player/sync"; every change of mana or metal stamps it with
/// the server time, so the newer of the device's and the server's copy wins at the next login.
class PlayerStageInfo : public foundation::Bean {
public:
    using Role = foundation::Role;
    /// While set, the progress is neither sent nor stamped: the session is ending or a return to base is in flight.
    static inline bool SyncStop = false;
    static constexpr int START_MANA = 3000;

    int player_id = 0;
    int64_t change_at = 0;
    int64_t PlayTime = 0;
    int syncCount = 1;

    BEAN_FIELDS(player_id, change_at)
    PlayerStageInfo();
    /// The device's copy as `MakeDataToJson` wrote it; an empty text is a fresh progress.
    explicit PlayerStageInfo(const std::string& text);
    void setdata(const engine::Json& json) override;

    BBNumber getMana() const { return BBNumber(_cryptMana); }
    BBNumber getMetal() const { return BBNumber(_cryptMetal); }
    void setMana(const BBNumber& v);
    void setMetal(const BBNumber& v);
    int getGuideCount() const { return _cryptGuideCount; }
    void setGuideCount(int count);
    /// The enchant level of a role; 1 for a role the record does not hold.
    int getEnchantLevel(Role role) const;
    /// Sets the enchant level of a role the record holds, as a change of the progress; other roles are ignored.
    void setEnchantLevel(Role role, int level);
    /// The same by the role's name in the sync form ("tanker", "melee_dealer", "range_dealer", "supporter").
    int enchantLevel(const std::string& role) const;
    void setEnchantLevel(const std::string& role, int level);
    int GetStage() const { return _cryptStage; }
    /// Moves to a stage without stamping: the stage loop's moves alone never make the device's copy newer.
    void ChangeStage(int idx) { _cryptStage = idx; }
    /// Moves to a stage as a change of the progress.
    void UpdateStage(int idx) {
        _cryptStage = idx;
        updateChangeAt();
    }
    /// Stamps the record with the server's time, unless syncing has stopped.
    void updateChangeAt();

    /// The form fields of "player/sync", in order.
    std::vector<std::pair<std::string, std::string>> getParam() const;
    std::string MakeDataToJson() const;
    /// The enchant levels as the device keeps them: one member per role, named by the role.
    std::string getEnchantDataToJson() const;

    /// The four roles with their names in the sync form, in the order the form sends them.
    static const std::vector<std::pair<Role, std::string>>& roles();

private:
    int _cryptStage = 1;
    std::string _cryptMana = BBNumber(START_MANA).ToString();
    std::string _cryptMetal = BBNumber::Zero.ToString();
    int _cryptGuideCount = 0;
    std::map<Role, int> _enchantDict;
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
