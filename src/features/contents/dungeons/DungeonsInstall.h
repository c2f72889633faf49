#pragma once

namespace features {

/// The resource dungeons' screens, world-map buttons and battle states.
void installDungeons();

}  // namespace features
