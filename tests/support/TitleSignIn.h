#pragma once
#include <string>

namespace testing_support {

class Driver;

/// Starts the driver, waits for the title's start button, agrees to the terms when asked and taps start.
bool tapThroughTitle(Driver& driver, std::string* why);

/// Starts the driver and goes through the title as a player does: agrees when asked, taps start, and waits until
/// the title scene has gone, so that nothing of an earlier run in the process passes for this one's data.
bool signInThroughTitle(Driver& driver, std::string* why);

/// The same until the player's record is in and the game's start has finished loading, then closes the day's
/// popups and anything else that opened, so the journey begins on a quiet home.
bool signInToQuietHome(Driver& driver, std::string* why);

/// The same until the player's heroes have arrived with the player's data (the heroes of an earlier run in the
/// process are dropped first, so they cannot pass for this one's), then `settle` seconds more.
bool signInForHeroes(Driver& driver, std::string* why, double settle);

}  // namespace testing_support
