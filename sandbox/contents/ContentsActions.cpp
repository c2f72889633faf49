// The world-map page and the report of the promotion cutscene.
#include "server/Sandbox.h"

namespace sandbox {

/// The tower seasons as they stand now (sandbox/towers).
void worldmapTowerSeasons(Call& call);
/// The mine's tickets with the day's refill, once its time has passed (sandbox/dungeons).
void worldmapMineTickets(Call& call);
/// The counts that come back with time, brought up to now: the sky tower's tickets (sandbox/towers), the starry
/// coast's shovels (sandbox/starry_coast), the fly island's tickets and the soul dungeon's day (sandbox/dungeons).
void worldmapTowerTickets(Call& call);
void worldmapCoastShovels(Call& call);
void worldmapFlyIslandTickets(Call& call);
void worldmapSoulDungeonTickets(Call& call);

namespace {

const char* const kDays[] = {"SUNDAY", "MONDAY", "TUESDAY", "WEDNESDAY", "THURSDAY", "FRIDAY", "SATURDAY"};

/// The server's day of the week of the game day (which begins at 06:00 in its zone), and the world-map states that
/// the account holds, as they stand now.
void worldmapPage(Call& call) {
    int64_t zone = call.now() + ServerClock::kTimezoneHours * 3600 - ServerClock::kDayChange;
    int64_t days = zone >= 0 ? zone / 86400 : (zone - 86399) / 86400;
    call.reply["today"] = kDays[((days % 7) + 7 + 4) % 7];  // 1970-01-01 was a Thursday
    worldmapMineTickets(call);
    worldmapTowerTickets(call);
    worldmapCoastShovels(call);
    worldmapFlyIslandTickets(call);
    worldmapSoulDungeonTickets(call);
    for (auto* key : {"player_fly_island", "player_soul_dungeon", "player_arena", "player_tower",
                      "player_tower_infinite", "player_raid", "player_magicite_mine", "player_starry_coast",
                      "player_tower_infinite_floor", "player_tower_infinite_shop"})
        if (auto* v = call.readAccount().if_contains(key)) call.reply[key] = *v;
    worldmapTowerSeasons(call);
}

void viewPromoteCutscene(Call& call) {
    auto& contents = call.state("player_contents");
    contents["is_promote_cutscene"] = true;
    call.reply["player_contents"] = contents;
}

}  // namespace

void installContents(Server& server) {
    server.on("contents/worldmap_page", worldmapPage);
    server.on("contents/view_promote_cutscene", viewPromoteCutscene);
}

}  // namespace sandbox
