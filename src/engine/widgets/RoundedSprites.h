#pragma once

namespace engine {

/// Lets go of the rounded-corner textures that no image drew in the last minute, as when a screen is let go: the
/// panels of a content left long ago keep none of theirs, and an image that draws again makes its own anew.
void forgetIdleRoundedSprites();

}  // namespace engine
