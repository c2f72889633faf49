#pragma once

namespace features {

/// Registers the guild's screens and lends its research values and members to the battle.
void installGuild();

}  // namespace features
