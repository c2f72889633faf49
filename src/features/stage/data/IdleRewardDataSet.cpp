/*
 * Holds the idle reward's constants and the player's idle state in static storage, and works out
 * from them what has been gathered. InitModel must load the constants before the time cap has a
 * base, and the player's state must be set before any seconds count. A day-change subscription,
 * tracked by a flag, asks for the state again each game day.
 */
#include "features/stage/data/IdleRewardDataSet.h"

#include <algorithm>

#include "features/stage/logic/IdleRewardLogic.h"
#include "foundation/core/FeatureTypeManager.h"
#include "foundation/core/MM.h"
#include "foundation/core/TimeControl.h"

namespace features {
using foundation::FeatureType;
using foundation::FeatureTypeManager;

// The general switch comes first: when it is off, no store's own switch is looked at.
bool IdleRewardConstModel::ShouldShowComebackIcon(int store) const {
    if (!comeback_icon_view) return false;
    switch (store) {
        case 1:
            return comeback_icon_view_ios != 0;
        case 2:
            return comeback_icon_view_douyin != 0;
        case 3:
            return comeback_icon_view_haoyou != 0;
        case 4:
            return comeback_icon_view_bilibili != 0;
        case 5:
            return comeback_icon_view_xiao7 != 0;
        case 6:
            return comeback_icon_view_leidian != 0;
        case 7:
            return comeback_icon_view_mumu != 0;
        default:
            return comeback_icon_view_taptap != 0;
    }
}

void IdleRewardDataSet::reset() {
    if (_subscribed) foundation::MM::unsub(foundation::MMKey::DailyTimerComplete, &IdleRewardDataSet::onNewDay);
    _subscribed = false;
    _constModel = nullptr;
    _offlineRewardData = nullptr;
    _playerIdleRewardBase = nullptr;
    _baseRewardList.clear();
}

void IdleRewardDataSet::onNewDay() { IdleRewardLogic::Page(nullptr); }

// Loading the tables again drops the player's state, so accumulated seconds read 0 until it is set
// anew. The flag keeps a second load from subscribing twice.
void IdleRewardDataSet::InitModel(const engine::Json& json) {
    _constModel = foundation::Bean::makeBean<IdleRewardConstModel>(json["idle_reward_model_set"]["const"]);
    // The advert counter starts again each game day; the state is fetched anew then.
    if (!_subscribed) foundation::MM::sub(foundation::MMKey::DailyTimerComplete, &IdleRewardDataSet::onNewDay);
    _subscribed = true;
    _playerIdleRewardBase = nullptr;
}

void IdleRewardDataSet::ClearPlayerSessionData() {
    _offlineRewardData = nullptr;
    _playerIdleRewardBase = nullptr;
    _baseRewardList.clear();
}

// Anything but a JSON object leaves the stored reward as it was.
void IdleRewardDataSet::SetOfflineRewardData(const engine::Json& json) {
    if (json.isObject()) _offlineRewardData = foundation::Bean::makeBean<OfflineRewardData>(json);
}

void IdleRewardDataSet::SetPlayerIdleRewardBase(const engine::Json& json) {
    if (json.isObject()) _playerIdleRewardBase = foundation::Bean::makeBean<PlayerIdleRewardBase>(json);
}

// For 3600 seconds at level 2 without bonus: metal is 3600 * 1 * 1500 * 2.2^0 * 11 = 59,400,000,
// magicite 7200 * 1.1 = about 7920, essence 0.002512 * 3600 = 9.04, cut to 9. At level 1 the
// factor level - 1 makes the base metal 0.
IdleRewardDataSet::Amounts IdleRewardDataSet::CalculateIdleRewardBase(int64_t t, int level, bool useBonus) {
    Amounts a;
    // The server's formula, step for step: a 64-bit product, then big-number powers of single-precision constants.
    BBNumber metal(t * static_cast<int64_t>(level - 1) * 1500);
    metal = metal * BBNumber::Pow(BBNumber(static_cast<double>(2.2f)), level - 2);
    metal = metal * BBNumber(5 * level + 1);
    if (useBonus) metal = FeatureTypeManager::getResultValue(FeatureType::IncMetalEarn, metal);
    BBNumber magicite = BBNumber(2 * t) * BBNumber::Pow(BBNumber(static_cast<double>(1.1f)), level - 1);
    if (useBonus) magicite = FeatureTypeManager::getResultValue(FeatureType::IncMagiciteEarn, magicite);
    float essence = (static_cast<float>(level) * 0.000006f + 0.0025f) * static_cast<float>(t);
    a.metal = BBNumber::Max(metal, BBNumber::Zero);
    a.magicite = BBNumber::Max(magicite, BBNumber::Zero);
    a.essence = essence > 0 ? static_cast<int>(essence) : 0;
    return a;
}

int64_t IdleRewardDataSet::GetMaxRewardTime() {
    int64_t base = _constModel ? _constModel->base_reward_time : 0;
    // The bonus is applied even before the tables are loaded, then on a base of 0.
    return FeatureTypeManager::getResultValue(FeatureType::IncIdleRewardBaseMaxTime, base);
}

int64_t IdleRewardDataSet::GetAccumulatedSeconds() {
    if (!_playerIdleRewardBase) return 0;
    int64_t passed = foundation::TimeControl::getCurrentServerTime() - _playerIdleRewardBase->reward_at;
    // A collection time ahead of the server clock gives 0 rather than a negative span; with a cap
    // of 28800, 30000 seconds passed give 28800.
    return std::clamp<int64_t>(passed, 0, GetMaxRewardTime());
}

}  // namespace features
