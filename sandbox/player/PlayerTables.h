#pragma once

namespace sandbox {
/// How many stages apart the contents past a new player's first half hour open on the stage ladder (eight, as
/// served). A smaller step brings them nearer, for a run that plays a new account into its first contents; it takes
/// effect when the "contents" table is next built (`Sandbox::changeTable`). Below 1 sets it back.
void setContentsStep(int step);
}  // namespace sandbox
