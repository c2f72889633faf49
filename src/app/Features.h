#pragma once

namespace app {
/// Installs every feature, in the order of the table in Features.cpp.
void installFeatures();
}  // namespace app
