#pragma once
#include <string>

namespace app {

/// Tells, through the log, where named nodes are on the window, so that a script outside the game can click them
/// with the real mouse however the layouts move. Each entry is a node name, or "Ancestor/name" for names that
/// several screens use. A line `[node] ENTRY X Y` (window points from the top-left) is written when the first
/// matching node that would take a click at its middle appears or moves, and `[node] ENTRY gone` when none does any
/// more. When that node is a text, `[text] ENTRY HEIGHT WORDS` tells its height in window points and what it shows,
/// each time either changes. Off unless the environment variable CORVANE_REPORT_NODES names the entries, separated by
/// commas.
class NodeReport {
public:
    /// Starts reporting the comma-separated entries; an empty list stops it.
    static void watch(const std::string& entries);
    /// Looks at the watched nodes once; called every frame, it reports about four times a second.
    static void frame();
};

}  // namespace app
