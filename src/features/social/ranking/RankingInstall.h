#pragma once

namespace features {

/// Registers the ranking hub, its panels, popups and rows.
void installRanking();

}  // namespace features
