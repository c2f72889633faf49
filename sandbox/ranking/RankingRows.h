#pragma once
// The rows every leaderboard is made of, for the contents that send their rankings with their own pages.
#include "server/Server.h"

namespace sandbox {

/// A generated rival at a rank (player id 50000 + rank), whose profile "player/player_info" gives.
json::object rankingRival(int rank);
/// The player's own row at a rank; 0 is not ranked.
json::object rankingMine(Call& call, int64_t rank);

}  // namespace sandbox
