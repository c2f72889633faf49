#pragma once

namespace features {
/// Registers the raid's screens and battle states.
void installRaid();
}  // namespace features
