#pragma once

namespace features {
/// Registers the collection book, the relationship and relationship pass screens and their slots.
void installCollections();
}  // namespace features
