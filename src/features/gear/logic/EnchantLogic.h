#pragma once
#include <array>
#include <functional>
#include <optional>
#include <string>

#include "engine/core/Dict.h"
#include "engine/routines/Routine.h"
#include "foundation/core/BBNumber.h"
#include "foundation/core/CommonEnum.h"

namespace features {

using foundation::Role;

/// The role enchant: a permanent level per hero role, bought with mana on the client, that raises attack and health
/// of that role's heroes in stage battles. The levels and the mana travel with the stage progress; this class
/// decides when to save it. The automatic purchase runs on the game root, so it goes on while no screen shows it.
class EnchantLogic {
public:
    static constexpr std::array<Role, 4> ENCHANT_TYPE_LIST = {Role::Tanker, Role::MeleeDealer, Role::RangeDealer,
                                                              Role::Supporter};
    static constexpr const char* AUTO_KEY = "enchant_auto_level_up";

    struct AutoLevelUpData {
        Role role = Role::NONE;
        int level = 0;
        BBNumber cost;
    };

    static bool isEnchantType(Role role);
    static int getEnchantLevel(Role role);
    static bool isAutoLevelUp();
    static void setAutoLevelUp(bool on);
    static void InitEnchantStat();
    /// The bonus ratio at a level; 0 means the role's current level.
    static BBNumber CalcStatValue(Role role, int lvl);
    static BBNumber CalcRatio(int level);
    static BBNumber getLevelUpCost(Role role);
    static BBNumber LevelUpCostAt(int level);
    static BBNumber getAnyLevelUpCost(Role role, int step);
    /// The price of `step` levels bought together from a level.
    static BBNumber AnyLevelUpCostAt(int level, int step);
    static BBNumber GetEnchantStat(Role role);
    static std::string getEnchantStatStr(Role role);
    static std::string getEnchantStatStr(Role role, const BBNumber& ratio);
    /// What one level adds at a level, in percent: 5 × 1.2 to the number of fifties.
    static BBNumber IncrementPercent(int level);
    static void levelUp(Role role, int addValue, std::function<void()> cb);
    static void afterLevelUp();
    static engine::Routine AutoSave();
    static void initAutoEnchant();
    static void autoLevelUp(bool isActive);
    static engine::Routine autoLevelUpEnumerator();
    static void autoLevelUpPause();
    static void autoLevelUpRestart();
    static bool isAutoRunning() { return _autoHandle.valid() && !_autoHandle.done(); }
    static std::string getEnchantTitle(Role role);
    static bool isReadyAutoSave() { return _isReadyAutoSave; }
    static void reset();

    /// The save itself; a test replaces it.
    static inline std::function<void()> saveNow;

private:
    static inline engine::Dict<Role, BBNumber> lastCalcStatDict;
    static inline std::function<void()> _levelUpCb;
    static inline engine::RoutineHandle _autoHandle;
    static inline std::optional<engine::Dict<Role, AutoLevelUpData>> _autoLevelUpDataDic;
    static inline bool _isReadyAutoSave = false;
};

}  // namespace features
