// The scripted driver: plays the real client from a script on standard input, with no display.
#include <cstring>
#include <iostream>
#include <string>

#include "support/Driver.h"

namespace {
// Printed as it stands, to standard output for --help and to standard error after a bad option, so
// its spacing and line breaks are what the user sees. The options it names are matched by hand in
// main, while the commands are left to the driver's runScript; a change to either has to be made
// here as well.
const char* kHelp =
    R"(usage: tools/drive [--account new|veteran] [--data DIR] [--seed N] [--title] [--real-http] [--developer]
       [--texts packaged] [--hostile-text] < script

Starts on the main stage with the entry popups closed (--title: at the first scene; --data: keep the client's store
and the account there, so a second run is a restart; --developer: the developer build; --texts packaged: the texts
packed with the client, without the servers' laid over them, and the servers' names in Chinese; --hostile-text: the
servers spoil other players' names, notices and chat lines with markup, control characters, right-to-left marks and
200-letter words, and each such text that shows wrongly is a fault of the run, like an error line). One command a
line; '#' starts a comment. The run exits non-zero when a command fails or an error is logged that no `fail` or
`garble` explains.

  tap NAME [N]        a real tap at the middle of the (Nth) visible node of that name; fails when hidden or covered
  doubletap NAME [N]  two real taps at the same spot a tenth of a second apart, wherever the first led
  hold NAME SECONDS   press, hold, release
  drag NAME DX DY     press on the node and move by DX, DY design units
  pinch NAME FACTOR   two fingers on the node spread to FACTOR times their distance (below 1: closed)
  type TEXT           types into the focused text field
  back                the back key
  wait SECONDS        game time, as fast as it will go
  until SCREEN        waits until that screen (a UI::Type name) is open; gives up after 30 s
  open SCREEN         opens that screen directly
  screens             the open screens
  tree                the visible nodes with their rectangles and texts
  echo TEXT           writes TEXT to the output, to mark a place in it
  requests            the requests since last asked, with their fields
  shot FILE           a PNG of the screen
  clock SECONDS       moves the servers' clock
  fail ACTION STATUS [CODE]
                      spoils the next reply of that action (status 0 drops the connection), with the
                      servers' code for the refusal when one is given
  delay ACTION SEC    delays the next reply of that action
  monkey TAPS         seeded random taps on visible buttons, logging in again after a quit; the back key when
                      no button can be pressed
  garble PERCENT      damages that share of replies (missing keys, wrong types, cut bodies)
  home                the back key (a playing tutorial's button, a popup's answer) until the main stage shows
                      with nothing over it; fails when it does not come back
  enter PLACE         home, then real taps into a content's page: islands, guild, farm, event or arena
  fight CONTENT       home, then real taps into a content's fight and its start: arena, guild_boss, abyss,
                      level_tower, tower, magicite_mine, pet_dungeon or raid; writes the content's tickets and
                      progress once it has started
)";
}

// Turns the arguments into DriverOptions, starts the driver and lets it play the script from
// standard input. The exit status is 0 for help, 2 for a bad argument, 1 when the start fails, and
// otherwise whatever runScript returns.
int main(int argc, char** argv) {
    testing_support::DriverOptions options;
    for (int i = 1; i < argc; ++i) {
        std::string a = argv[i];
        // Takes the word after the option and moves `i` onto it, so the loop's own step passes
        // over it. With "--seed 7" and `i` at 1, it sets `i` to 2 and returns "7", and the loop
        // goes on at 3. At the end of the arguments it returns an empty string and leaves `i`
        // alone.
        auto next = [&]() -> std::string { return i + 1 < argc ? argv[++i] : std::string(); };
        // Ends the run at once, before a driver exists, whatever options came earlier.
        if (a == "--help" || a == "-h") {
            std::cout << kHelp;
            return 0;
        } else if (a == "--account")
            options.account = next();
        else if (a == "--data")
            options.dataDir = next();
        else if (a == "--seed")
            options.seed = std::stoull(next());
        else if (a == "--title")
            options.title = true;
        else if (a == "--real-http")
            options.realHttp = true;
        else if (a == "--sanitize")
            options.sanitize = true;
        else if (a == "--texts") {
            // A missing value arrives here as an empty string and is refused like a wrong word.
            if (next() != "packaged") {
                std::cerr << "drive: --texts takes only 'packaged'\n" << kHelp;
                return 2;
            }
            // The driver knows this choice as `chinese`, the same switch the gallery sets for its
            // own --texts packaged.
            options.chinese = true;
        } else if (a == "--hostile-text")
            options.hostileText = true;
        else if (a == "--developer")
            options.profile = "dev";
        else {
            // Refused while still reading the arguments, so a mistyped option ends the run before
            // the client starts or any of the script is read.
            std::cerr << "drive: unknown option " << a << "\n" << kHelp;
            return 2;
        }
    }
    // Made only after the loop, because the driver is given its options here, at construction.
    testing_support::Driver driver(options);
    std::string why;
    // On failure the reason is in `why`, and standard input has not been read by main.
    if (!driver.start(&why)) {
        std::cerr << "drive: " << why << "\n";
        return 1;
    }
    // The status is kept in a variable so that the driver can be stopped before it is returned.
    int status = driver.runScript(std::cin, std::cout, std::cerr);
    driver.stop();
    return status;
}
