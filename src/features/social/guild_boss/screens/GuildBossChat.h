#pragma once

#include <functional>

#include "engine/routines/Routine.h"
#include "features/social/chat/screens/ChatPopups.h"

namespace features {

/// The guild chat line of the guild boss screens: one fetch of the guild's lines, after which the ticker shows the
/// newest, and (for the screens that keep it fresh) a quiet poll on the game's scaled clock.
namespace guild_boss_chat {

/// Fetches the guild's lines without the overlay, then runs `after` (at once when there is nobody to ask).
void Fetch(std::function<void()> after);

/// Fetches the guild's lines, then activates the ticker on the guild's chat.
void FetchThenShow(UIObjChat& ticker, bool isGuildBoss);

/// Polls the guild's lines for ever, waiting `wait()` seconds of game time (read anew) before each poll.
engine::Routine Poll(std::function<float()> wait);

}  // namespace guild_boss_chat

}  // namespace features
