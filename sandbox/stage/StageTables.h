#pragma once
#include "server/Json.h"

namespace sandbox {
/// The stage bosses as served: their order, stage, level and rewards.
json::array stageBossRows();
/// How many bosses wait in each ten stages past the first boss (one, as served), and how many levels a boss won
/// raises (one, as served). More of both bring the contents that open with the level nearer, for a run that plays a
/// new account up to them; the stages take effect when the "stage" table is next built (`Sandbox::changeTable`).
/// Below 1 sets each back.
void setBossPace(int perTenStages, int levelsEach = 1);
/// The levels a boss won raises now.
int levelsPerBoss();

class Call;
/// Refuses, as "stage_error", a current stage that the player cannot stand on: below the first, more than a few
/// beyond the furthest the servers heard of, or further below the last stage they took than lost stages throw a
/// crew back between two syncs. A return to base starts that record again at stage 1; nothing else lowers it.
void refuseStageOutOfReach(Call& call, int64_t stage);
}  // namespace sandbox
