#pragma once

namespace platform {

/// Connects the platform services to the screens that use them.
void install();

}  // namespace platform
