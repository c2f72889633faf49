#pragma once
#include <string>

namespace testing_support {

class Driver;

/// Starts the driver and goes through the title as a player does: agrees when asked, taps start, and waits until
/// the title scene has gone, so that nothing of an earlier run in the process passes for this one's data.
bool signInThroughTitle(Driver& driver, std::string* why);

}  // namespace testing_support
