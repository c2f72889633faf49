#pragma once

namespace devtools {

/// The developer test scenes: their classes, the battle scene's test objects and the bottom menu's test toggle.
/// A developer build installs them; a live build takes back whatever an earlier start in the process added, so it
/// registers none of them.
void setInstalled(bool installed);

}  // namespace devtools
