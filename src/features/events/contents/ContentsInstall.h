#pragma once

namespace features {

/// Registers the event contents' screens and slots.
void installEventContents();

}  // namespace features
