#pragma once

namespace ui {
/// Registers the screen framework's screens, slots and widgets, the look steps they need, and the toast host of
/// the toast layer. Run once at start, after the engine's widgets.
void install();
}  // namespace ui
