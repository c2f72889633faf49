#pragma once

namespace features {
/// Registers the mailbox, its mail button and the player's other ties to other players: their screens and slots.
void installCommunity();
}  // namespace features
