#pragma once

namespace features {
/// Registers the cutscene scene, its track kinds and components, the tutorial overlay and the story screens.
void installStory();
}  // namespace features
