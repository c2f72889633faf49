#pragma once

namespace features {

/// Registers the daily contents' screens and slots.
void installDaily();

}  // namespace features
