#pragma once

namespace platform {

/// Registers the option and account screens.
void installOptions();

}  // namespace platform
