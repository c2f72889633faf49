#pragma once
#include <memory>

namespace engine {
class GameObject;
class Tween;
}  // namespace engine

namespace features {

/// Where a prize wheel may stop for a cell: a range of its final rotation in degrees.
struct AngleData {
    float minValue = 0, maxValue = 0;
};

/// The turning of a prize wheel of eight cells, each owning 45 degrees: fast full turns, then one slowing turn that
/// stops inside the drawn cell, clear of its borders. The server draws the cell; the wheel only shows it.
struct PrizeWheel {
    static constexpr int kCells = 8;
    /// The stopping range of a cell index, the middle 40 degrees of its 45; the nearest cell's for one out of range.
    static AngleData AngleOf(int cellIndex);
    /// The landing rotation for a cell: a point `share` (0 to 1) into its range, one full turn further.
    static float LandingAngle(int cellIndex, float share);
    /// Full turns of the wheel from 0 to 360 degrees, `turns` times in `seconds` each, at an even pace. The tween is
    /// paused; `restart` plays it again from its first turn.
    static std::shared_ptr<engine::Tween> MakeSpin(engine::GameObject& wheel, int turns, float seconds);
    /// The slowing turn from where the wheel is to `angle`, the whole way round.
    static std::shared_ptr<engine::Tween> Land(engine::GameObject& wheel, float angle, float seconds);
};

}  // namespace features
