/*
 * Computes the bonus and price of each role's enchant level, buys levels with mana and decides
 * when to save. A purchase reads the level from the stage info, takes the mana, writes the level
 * back and refreshes a cached bonus per role, which is what the stat getters return.
 * InitEnchantStat must fill that cache first; until then the bonus reads as zero and purchases do
 * not add to it. The automatic purchase is a routine on the game root that goes through the same
 * levelUp as a manual one.
 */
#include "features/gear/logic/EnchantLogic.h"

#include <cmath>

#include "engine/scene/Time.h"
#include "features/battle/battle/engine/CombatMain.h"
#include "features/platform/AmbriskManager.h"
#include "features/player/data/ContentsDataSet.h"
#include "features/player/data/PlayerDataSet.h"
#include "features/startup/UIMain.h"
#include "foundation/core/CSave.h"
#include "foundation/core/FeatureTypeManager.h"
#include "foundation/core/Locale.h"
#include "foundation/core/MM.h"
#include "foundation/core/TimeControl.h"

namespace features {

using foundation::CSave;
using foundation::FeatureType;
using foundation::FeatureTypeManager;
using foundation::MM;
using foundation::MMKey;

namespace {
void defaultSave() { PlayerDataSet::SaveData(true, false); }
void save() { EnchantLogic::saveNow ? EnchantLogic::saveNow() : defaultSave(); }
engine::Component* host() { return startup::GameMain::instance; }
}  // namespace

// Drops the session's state: the bonus reads as zero until InitEnchantStat runs again, and the
// automatic purchase stops. The stored on/off setting is left alone.
void EnchantLogic::reset() {
    lastCalcStatDict.clear();
    _levelUpCb = nullptr;
    if (_autoHandle.valid()) _autoHandle.stop();
    _autoHandle = {};
    _autoLevelUpDataDic.reset();
    _isReadyAutoSave = false;
}

bool EnchantLogic::isEnchantType(Role role) {
    for (auto r : ENCHANT_TYPE_LIST)
        if (r == role) return true;
    return false;
}

// A role outside the list has level 0, which CalcRatio turns into a bonus of zero; a listed role
// counts as level 1 while there is no stage info.
int EnchantLogic::getEnchantLevel(Role role) {
    if (!isEnchantType(role)) return 0;
    auto info = PlayerDataSet::getPlayerStageInfo();
    return info ? info->getEnchantLevel(role) : 1;
}

bool EnchantLogic::isAutoLevelUp() { return CSave::GetBool(AUTO_KEY, false); }
void EnchantLogic::setAutoLevelUp(bool on) { CSave::SetBool(AUTO_KEY, on); }

// Needs the stage info loaded, or every role is cached at level 1. The 0 passed here asks for the
// current level.
void EnchantLogic::InitEnchantStat() {
    engine::Dict<Role, BBNumber> fresh;
    for (auto r : ENCHANT_TYPE_LIST) fresh.set(r, CalcStatValue(r, 0));
    lastCalcStatDict = std::move(fresh);
}

BBNumber EnchantLogic::CalcRatio(int level) {
    // Each level adds 0.05 × 1.2^e; every fiftieth level multiplies the total, base included, by 1.2.
    int e = static_cast<int>(std::floor(static_cast<float>(level) * 0.02f));
    BBNumber power = BBNumber::Pow(BBNumber(1.2f), static_cast<double>(e));
    // Taking off 250 per fifty levels cancels their linear part, so the curve has no jump at a
    // boundary. Level 49 gives 1495 and a ratio of 2.45; level 50 gives 1.2 × 1250 = 1500 and 2.5;
    // level 51 gives 1.2 × 1255 = 1506 and 2.56.
    float linear = 5.0f * static_cast<float>(level) + 1250.0f - 250.0f * static_cast<float>(e);
    BBNumber v = power * BBNumber(linear);
    return (v - BBNumber(1250)) * BBNumber(0.01f);
}

BBNumber EnchantLogic::CalcStatValue(Role role, int lvl) { return CalcRatio(lvl == 0 ? getEnchantLevel(role) : lvl); }

// Level 1 costs 100 + 1.13^0 = 101 before the discount. The amount is rounded both before and
// after the discount.
BBNumber EnchantLogic::LevelUpCostAt(int level) {
    BBNumber x = BBNumber(100) + BBNumber::Pow(BBNumber(1.13f), static_cast<double>(level - 1));
    x.gameRounding();
    x = FeatureTypeManager::getResultValue(FeatureType::DecEnchantCost, x);
    x.gameRounding();
    return x;
}

BBNumber EnchantLogic::getLevelUpCost(Role role) { return LevelUpCostAt(getEnchantLevel(role)); }

BBNumber EnchantLogic::getAnyLevelUpCost(Role role, int step) { return AnyLevelUpCostAt(getEnchantLevel(role), step); }

BBNumber EnchantLogic::AnyLevelUpCostAt(int level, int step) {
    BBNumber sum = BBNumber::Zero;
    for (int i = 0; i < step; ++i) {
        // Each term is 100 plus the power, added to the running sum as one amount.
        sum = sum + (BBNumber(100) + BBNumber::Pow(BBNumber(1.13f), static_cast<double>(level - 1 + i)));
        sum.gameRounding();
    }
    // The discount applies once to the whole sum, not to each term. From level 1, two steps add
    // 101 and 101.13 before rounding.
    sum = FeatureTypeManager::getResultValue(FeatureType::DecEnchantCost, sum);
    sum.gameRounding();
    return sum;
}

// Outside the stage bonus mode this is zero whatever the levels are, so texts built from it show
// zero too.
BBNumber EnchantLogic::GetEnchantStat(Role role) {
    if (!CombatMain::IsStageBonusMode()) return BBNumber::Zero;
    return lastCalcStatDict.get(role, BBNumber::Zero);
}

std::string EnchantLogic::getEnchantStatStr(Role role, const BBNumber& ratio) {
    return (ratio * BBNumber(100)).toSimpleString(2, 2) + "%";
}

std::string EnchantLogic::getEnchantStatStr(Role role) { return getEnchantStatStr(role, GetEnchantStat(role)); }

// Level 49 gives 5 and level 50 gives 6, matching the step of 0.06 in CalcRatio from level 50 to
// 51.
BBNumber EnchantLogic::IncrementPercent(int level) {
    // A float figure, unlike the ratio: the power of 1.2 is taken in double and brought back to a float, and the
    // product by 5 stays a float.
    int e = level / 50;
    float power = static_cast<float>(std::pow(static_cast<double>(1.2f), static_cast<double>(e)));
    return BBNumber(5.0f * power);
}

// Buys up to addValue levels, as many as the mana covers. A role outside the list returns before
// the callback is stored, so that callback does not run.
void EnchantLogic::levelUp(Role role, int addValue, std::function<void()> cb) {
    if (!isEnchantType(role)) return;
    _levelUpCb = std::move(cb);
    auto res = PlayerDataSet::playerResource();
    auto info = PlayerDataSet::getPlayerStageInfo();
    BBNumber c = getLevelUpCost(role);
    BBNumber total = BBNumber::Zero;
    BBNumber mana = res ? res->mana() : BBNumber::Zero;
    int k = 0;
    // Every step costs the next level's price: the level is not raised inside the loop.
    while (k < addValue) {
        // Mana that exactly matches the total is enough. With 250 mana and a price of 101, two
        // steps fit and 48 mana remains, since a third would need 303.
        if (mana < total + c) break;
        total = total + c;
        ++k;
    }
    if (res) res->addMana(BBNumber::Zero - total);
    int level = getEnchantLevel(role) + k;
    if (info) info->setEnchantLevel(role, level);
    if (lastCalcStatDict.contains(role)) lastCalcStatDict.set(role, CalcStatValue(role, level));

    auto player = PlayerDataSet::getPlayer();
    int p = player ? player->level : 1;
    // Saves come less often as the player advances: on multiples of 5 below player level 3, of 30
    // up to level 5, of 50 beyond. A missing player counts as level 1.
    if (p < 3) {
        if (level % 5 == 0) save();
    } else if (p <= 5) {
        if (level % 30 == 0) save();
    } else if (level % 50 == 0) {
        // While the automatic purchase is on, the save is put off to a routine, and the flag keeps
        // a second one from starting while the first waits.
        if (!isAutoLevelUp())
            save();
        else if (!_isReadyAutoSave && host())
            host()->startRoutine(AutoSave());
    }
    if (level % 20 == 0) {
        auto param = platform::AmbriskManager::CreateTrackingExtendParam(
            {"qh_type", std::string(engine::enumName(role)), "qh_after_lev", level, "qh_level",
             CombatMain::m_curStageIdx(), "qh_role_max", player ? player->last_boss_id : 0});
        platform::AmbriskManager::TrackingInfo("d0008", &param);
    }
    afterLevelUp();
}

// The callback stays stored until the next levelUp or reset; the automatic purchase passes none
// and so clears it.
void EnchantLogic::afterLevelUp() {
    if (_levelUpCb) _levelUpCb();
}

engine::Routine EnchantLogic::AutoSave() {
    _isReadyAutoSave = true;
    co_await foundation::GameTimeManager::WaitForSeconds(1.0f);
    save();
    _isReadyAutoSave = false;
}

// A stored "on" with the feature still locked ends in autoLevelUp(false), which also writes the
// setting back as off.
void EnchantLogic::initAutoEnchant() {
    if (!isAutoLevelUp())
        autoLevelUp(false);
    else if (ContentsDataSet::IsContentsUnlock(ContentsType::AutoEnchant))
        autoLevelUp(true);
    else
        autoLevelUp(false);
}

// Stores the setting even when nothing starts or stops. The running check keeps repeated calls
// from starting a second routine.
void EnchantLogic::autoLevelUp(bool isActive) {
    setAutoLevelUp(isActive);
    if (isActive && !isAutoRunning()) {
        if (host()) _autoHandle = host()->startRoutine(autoLevelUpEnumerator());
    } else if (!isActive && isAutoRunning()) {
        _autoHandle.stop();
        _autoHandle = {};
    }
}

engine::Routine EnchantLogic::autoLevelUpEnumerator() {
    if (!_autoLevelUpDataDic) {
        _autoLevelUpDataDic.emplace();
        for (auto r : ENCHANT_TYPE_LIST) _autoLevelUpDataDic->set(r, AutoLevelUpData{r, 0, BBNumber::Zero});
    }
    float acc = 0;
    while (true) {
        // Purchases wait for at least 0.02 seconds of frame time, one level at a time: at 60
        // frames a second that is every second frame, at 30 every frame.
        acc += engine::Time::deltaTime;
        if (acc < 0.02f) {
            co_await engine::nextFrame();
            continue;
        }
        auto res = PlayerDataSet::playerResource();
        BBNumber mana = res ? res->mana() : BBNumber::Zero;
        AutoLevelUpData* best = nullptr;
        for (auto& [role, data] : *_autoLevelUpDataDic) {
            // Level and price are read anew each round, because manual purchases change them as
            // well.
            data.level = getEnchantLevel(role);
            data.cost = getLevelUpCost(role);
            // The cheapest affordable role; on equal costs the earlier one in the list.
            if (data.cost <= mana && (!best || data.cost < best->cost)) best = &data;
        }
        if (best) {
            Role role = best->role;
            // Taken before levelUp, which overwrites the cached bonus, so that listeners receive
            // the old value.
            BBNumber before = GetEnchantStat(role);
            levelUp(role, 1, nullptr);
            MM::pub(MMKey::EnchantAuto, {role, before});
        }
        acc = 0;
        co_await engine::nextFrame();
    }
}

// Unlike autoLevelUp(false), leaves the stored setting on, which is what lets autoLevelUpRestart
// resume.
void EnchantLogic::autoLevelUpPause() {
    if (_autoHandle.valid()) _autoHandle.stop();
    _autoHandle = {};
}

void EnchantLogic::autoLevelUpRestart() {
    if (isAutoLevelUp()) autoLevelUp(true);
}

std::string EnchantLogic::getEnchantTitle(Role role) {
    switch (role) {
        case Role::Tanker:
            return foundation::Locale::get("COMMON.TANKER");
        case Role::MeleeDealer:
            return foundation::Locale::get("COMMON.MELEEDEALER");
        case Role::RangeDealer:
            return foundation::Locale::get("COMMON.RANGEDEALER");
        case Role::Supporter:
            return foundation::Locale::get("COMMON.SUPPORTER");
        default:
            return "";
    }
}

}  // namespace features
