#pragma once

namespace features {
/// Lets every reply's event checksum reload the event calendar.
void installEvents();
}  // namespace features
