#pragma once
// The rules the tower actions, tables and samples share: table sizes, the boss curves and the seasons' clock.
#include <cmath>

#include "server/Sandbox.h"

namespace sandbox {

constexpr int kTowerMaxTicket = 5;
constexpr int kTowerTicketTick = 3600;
constexpr int kInfiniteTries = 3;
constexpr int kInfiniteMaxFloor = 90;
constexpr int kSkyFloors = 30;
/// The tower ids of the seasons: the sky tower's floor effects and the infinite tower's floors and shop.
constexpr int kSkyTowerId = 1;
/// The sky boss's share of health left when no fight has touched it.
constexpr double kWholeBoss = 1.0;
constexpr int kInfiniteTowerId = 1;
constexpr int64_t kTowerSeasonLength = 14 * 86400;

/// A sky boss's health and blow: steep enough that every floor is a wall for a while.
inline double skyBossHp(int floor) { return 3000.0 * std::pow(4.0, floor - 1); }
inline double skyBossAtk(int floor) { return 10.0 * std::pow(2.5, floor - 1); }
/// An infinite boss's health per level, its levels and its blow.
inline double infiniteBossHp(int floor) { return 1500.0 * std::pow(1.5, floor - 1); }
inline int infiniteBossLevels(int floor) { return 3 + floor / 10; }
inline double infiniteBossAtk(int floor) { return 8.0 * std::pow(1.4, floor - 1); }

/// The seasons run back to back, fourteen days each; the last ten minutes are the count, then the next one starts.
struct TowerSeasonClock {
    int64_t id, startAt, closeAt, endAt;
    static TowerSeasonClock at(int64_t now) {
        int64_t id = now / kTowerSeasonLength;
        int64_t start = id * kTowerSeasonLength;
        return {id, start, start + kTowerSeasonLength - 600, start + kTowerSeasonLength};
    }
    json::object record(int towerId) const {
        return json::object{{"id", id},        {"start_at", startAt}, {"close_at", closeAt},
                            {"end_at", endAt}, {"state", "running"},  {"tower_id", towerId}};
    }
};

}  // namespace sandbox
