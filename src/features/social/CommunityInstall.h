#pragma once

namespace features {
/// Registers the chat, the mailbox with its mail button, the friends and the frame editor: their screens and slots.
void installCommunity();
}  // namespace features
