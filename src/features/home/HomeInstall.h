#pragma once

namespace home {
/// Registers the home screens and connects the screen framework to the session (loading overlays, late replies,
/// the system popup of the transport) and to the player's data.
void install();
}  // namespace home
