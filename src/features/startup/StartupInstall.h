#pragma once

namespace startup {

/// Registers the start-up's classes and the start, title, UI and game scenes, and sets the hooks by which the
/// session reaches the stage progress and the screens.
void install();

}  // namespace startup
