#pragma once
// The rules the hero actions and the hero tables share: sizes of the tables, prices and the battle power.
#include "server/Sandbox.h"

namespace sandbox {

constexpr int kHeroCount = 58;
constexpr int kMaxGrade = 5;
/// Awakening levels 0 to 4 have a cost row, so 5 is the highest.
constexpr int kMaxAwake = 5;
constexpr int kRevealChances = 100;
constexpr int kInactiveHero = 58, kGuildHero = 21, kArenaHero = 22, kCollaborationHero = 23;
/// The one hero whose island mark has no stage.
constexpr int kNoMarkHero = 16;

int soulsForNextGrade(int grade);
/// The chance in percent of a reveal attempt at a level.
int revealChance(int level);
/// The magicite that levelling from `from` to `to` costs, by the same closed formula the client shows.
Amount levelCost(int from, int to);
Amount battlePower(const json::object& hero);
/// The hero table's row of a hero, as the "hero" table sends it.
json::object heroRow(int id);
/// The next 06:00 of the server's day after `now`, when the day's conversions start again.
int64_t nextRefresh(int64_t now);
/// Counts one more earning of a carrying effect (a hero's or the captain's grade, an awakening) and answers with
/// its row.
void earnCarryingEffect(Call& call, int effectId);
/// The player's record of a hero; none for a hero the player has never had.
inline json::object* findHero(Call& call, int64_t heroId) {
    for (auto& h : call.list("hero"))
        if (intAt(h.as_object(), "hero_id") == heroId) return &h.as_object();
    return nullptr;
}
/// The same, made (with no grade, so not owned) for a hero the player has never had.
json::object& heroRecordOf(Call& call, int64_t heroId);
/// Whether the player holds a hero: one of grade 1 or more.
inline bool ownsHero(Call& call, int64_t heroId) {
    for (auto& h : call.list("hero"))
        if (intAt(h.as_object(), "hero_id") == heroId && intAt(h.as_object(), "grade") > 0) return true;
    return false;
}

}  // namespace sandbox
