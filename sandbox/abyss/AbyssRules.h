// The abyss of the stand-in game server: its tables and the rules its actions share.
#pragma once
#include "server/Sandbox.h"

namespace sandbox {

constexpr int kAbyssFloors = 40;
constexpr int kAbyssMaxBattle = 5;
constexpr int kAbyssTicketCost = 100;
constexpr int kAbyssMaxBuyTicket = 5;
constexpr int kAbyssLayers = 3;
constexpr int kAbyssLayerSlots = 6;
constexpr int kAbyssAltarSlots = 6;
constexpr int kAbyssAltarSlotCash = 200;
constexpr int kAbyssAltarExtractCash = 100;
constexpr int kAbyssConvertNeed = 6;
constexpr int kAbyssConvertDaily = 5;

/// The abyss runs in seasons of one week, from Monday 06:00 to the next, counted from the week of 2025-12-29; the
/// season's last hour is for settling its ranking.
struct AbyssSeasonClock {
    int64_t id, startAt, closeAt, endAt;
    static AbyssSeasonClock at(int64_t now);
    /// The season as the abyss's page and rankings send it, its state as at `now`.
    json::object record(int64_t now) const;
    /// The ranking's day that holds `now`, within this season.
    json::object dayRecord(int64_t now) const;
};

json::object abyssTables();
/// The rune rows: id, quality and effect.
const json::array& abyssRuneRows();
int abyssQualityIndex(const std::string& quality);
/// The count of every rune the player holds, wherever its units are.
json::array abyssRuneCounts(Call& call);

/// The player's rune units, in the bag, a layer or the altar.
inline json::array& abyssRuneUnits(Call& call) { return call.list("player_abyss_rune_instances"); }

/// The row of a rune, or null when no rune has that id.
inline const json::object* abyssRuneRow(int64_t runeId) {
    for (auto& r : abyssRuneRows())
        if (intAt(r.as_object(), "id") == runeId) return &r.as_object();
    return nullptr;
}

}  // namespace sandbox
