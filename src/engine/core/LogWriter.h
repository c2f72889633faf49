#pragma once

namespace engine {

/// The log prints its lines through a writer thread of their own, so a slow disk under the error stream never holds
/// up a frame. The lines come out in order, and whole at an exit, an abort or a crash; a process that ends in another
/// way (`_Exit`) first waits here until every line printed so far is written out.
void flushLog();

}  // namespace engine
