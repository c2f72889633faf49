#pragma once

namespace features {

/// The battle's world is measured in pixels of the 720 x 1280 view; the presentation's sizes, offsets and speeds are
/// written in battle units of a hundred pixels and turned into the world's through this.
inline constexpr float kBattleUnit = 100;

}  // namespace features
