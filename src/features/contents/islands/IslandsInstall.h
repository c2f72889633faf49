#pragma once

namespace features {

/// The islands season's screens, its duels and their sample parameters.
void installIslands();

}  // namespace features
