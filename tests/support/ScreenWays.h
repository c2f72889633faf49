#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include "foundation/ui/UI.h"
#include "support/Driver.h"

namespace testing_support {

/// Opens a screen by name the way the game opens it, so that it shows what a player sees there: first the request
/// the game makes before it opens the screen (the content's page, say), waited for until its reply has come, then
/// the screen with the arguments that its calling page passes (the screen's sample when the game's own way has
/// none). A content that the game enters as a scene of its own is entered so. Fails when the reply does not come or
/// the screen does not open.
Driver::Result openAsTheGameDoes(Driver& driver, const std::string& screen);

/// Game time from now to the turn in which the game shows that screen filled: the short event's floor rewards and
/// digging odds belong to its mining turn, and show nothing in the turn of another game. 0 for a screen of any
/// turn, or when the turn is on already.
double timeToTurnOf(Driver& driver, const std::string& screen);
/// Plays on into that turn, as a player would: game time and the servers' clock move to it, the day's first replies
/// bring the new calendar, and the day's popups are closed. Nothing when the turn is on.
void enterTurnOf(Driver& driver, const std::string& screen);

/// Whether the screen is one that a fight shows as it runs (its heads-up, its bars), opened as the fight is laid
/// out: the fight goes on meanwhile, so it is looked at as soon as it opened, before the fight ends.
bool drawnAsTheFightRuns(const std::string& screen);

/// Whether the screen opens after every other: what the player does to open it changes the game for the screens
/// after it (the clock moved on, the stages started over).
bool opensLast(const std::string& screen);

/// Takes the next of the screens left to open later out of the list: the one whose turn comes first, so that
/// playing on into one turn does not pass another by (a day's refill before a season's end); one whose opening signs
/// another account in (the veteran has never met what makes it) after every other.
UI::Type takeNextOfTheLater(Driver& driver, std::vector<UI::Type>& later);

/// Why the signed-in account cannot open the screen yet, as the game keeps it from a player there: its content is
/// still locked (the content and its lock text), the account has no guild for a guild's screen, or it lacks what
/// the screen shows (the emblem of the hero it is opened on). Empty when the account can open it.
std::string closedFor(const std::string& screen);

/// Closes the screen again, and leaves the scene its opening entered, back to the main stage.
void closeAsTheGameDoes(Driver& driver, const std::string& screen);

/// The contents whose fights `startContentFight` starts: the arena, the guild boss, the abyss, the level tower, the
/// sky tower, the magicite mine, the pet dungeon and the raid.
const std::vector<std::string>& contentFights();

/// What a content's record holds of the two that its fights spend and move on, -1 where it has none of them: its
/// tickets, and its progress (a best score, floor or stage, the raid points), which only grows.
struct ContentTally {
    int64_t tickets = -1, progress = -1;
    bool operator==(const ContentTally&) const = default;
    /// "tickets 3, progress 120".
    std::string text() const;
};
/// The content's tally as the client holds it, and as the servers hold it in the account.
ContentTally clientTally(const std::string& content);
ContentTally serverTally(Driver& driver, const std::string& content);

/// From wherever the game stands, the way home, then into the content's page and the start of its fight with real
/// taps, as a player starts it (a party with an open place started all the same, the arena's tickets bought when
/// none is left). Its output tells the content's tally as the client holds it once the fight has started; fails,
/// with the step that did not answer, when the fight does not start. `doubleTap`: the start button is given an
/// impatient player's double tap.
Driver::Result startContentFight(Driver& driver, const std::string& content, bool doubleTap = false);

}  // namespace testing_support
