#pragma once

namespace features {

/// Registers the guild boss's screens and fights and lends the battle its time limit and torch.
void installGuildBoss();

}  // namespace features
