#pragma once

namespace app {

/// Hands every reward target to the data set that stores its records; called once at start.
void installRewardReceivers();

}  // namespace app
