#pragma once
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

namespace testing_support {

class Driver;

// Each action the journeys send, failed or answered late at the moment its journey sends it. The journeys list
// what they send (sent-actions.txt in the build folder: action, test, milliseconds into the test, the input that
// sent it, 1 when its reply went through); a run plays one journey again in a process of its own with the nth request
// of one action spoiled or its reply held back, checks from there that play goes on, writes what it found and ends.

/// A failure planned for this process: the nth request of an action ("game/hero/promote") gets this status (0
/// drops the connection), or, with `lateBy`, is made by the servers and its reply comes that many game seconds
/// late; what the checks find goes to the file `report`.
struct FailedActionPlan {
    std::string action;
    int nth = 1;
    int status = 0;
    double lateBy = 0;
    std::string report;
    /// A late reply held back even where the journey itself fails or loses that request: for an action whose only
    /// journeys spoil every one of its replies (a purchase whose reply is lost), which are otherwise never late.
    bool overJourney = false;
};
/// The plan that CORVANE_FAIL_AT ("ACTION NTH STATUS") or CORVANE_LATE_AT ("ACTION NTH SECONDS"), and
/// CORVANE_FAIL_REPORT, give this process, if any; CORVANE_LATE_OVER_JOURNEY=1 holds the late reply over the
/// journey's own failures.
const std::optional<FailedActionPlan>& failedActionPlan();

/// Run by the driver once the planned failure is answered: the loading overlay must end within the client's
/// time-out, the player must hold what the servers say, the action must go through when tried again (by the
/// error popup's button, the same input again, or the game by itself), and the back key must lead home. For a
/// late reply, while it is out the same input is made again (a double tap), the back key pressed and another page
/// opened from the bottom menu where it shows; once it has come the overlay must end, the action must have gone to
/// the servers once (a second time only where the servers take it), the player must hold what the servers say, no
/// error may be logged, and the back key must lead home. Writes one line a finding to the report and ends the
/// process.
[[noreturn]] void checkFailedAction(Driver& driver, const FailedActionPlan& plan);

/// An action and the journey that sends it earliest.
struct ActionHost {
    std::string action;
    std::string test;
    long long ms = 0;
    std::string step;
    /// The reply to the journey's first send went through (the servers neither refused nor failed it, the journey
    /// neither lost nor cut it).
    bool through = true;
};
/// Every action of the list once, each with the test that sends it soonest, in the order of the actions' names,
/// those whose first send went through before the others; with `rank` above 0, the test that comes that many places
/// after it instead, for the actions that so many send.
std::vector<ActionHost> readSentActions(const std::filesystem::path& list, size_t rank = 0);

struct FailedActionRun {
    ActionHost host;
    int status = 0;
    /// Above 0: the reply comes that many game seconds late instead of failing.
    double lateBy = 0;
    /// The late reply is held back even where the journey spoils that request itself.
    bool overJourney = false;
};
/// "with status 500" or "late by 5 s", for the messages.
std::string describe(const FailedActionRun& run);
struct FailedActionOutcome {
    FailedActionRun run;
    /// The spoiled reply was sent, and the checks ran to their end.
    bool reached = false, checked = false;
    std::vector<std::string> faults, notes;
    /// The run's output, kept for a run with faults.
    std::string log;
};
/// Plays each run's journey in a process of its own (this test program, filtered to it) with the failure planned,
/// `jobs` at once, each given `seconds` at most; the output of runs with faults is kept in `logs`.
std::vector<FailedActionOutcome> failEachInTurn(const std::vector<FailedActionRun>& runs, int jobs, double seconds,
                                                const std::filesystem::path& logs);

}  // namespace testing_support
