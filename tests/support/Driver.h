#pragma once
#include <functional>
#include <iosfwd>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Math.h"

namespace engine {
class GameObject;
class ManualClock;
}  // namespace engine
namespace sandbox {
class Sandbox;
class Server;
}  // namespace sandbox

namespace testing_support {

struct DriverOptions {
    /// The sample account: "new" or "veteran".
    std::string account = "new";
    /// Keep the client's store and the servers' accounts here, so a second run is a restart; empty: a fresh
    /// temporary folder, removed afterwards.
    std::string dataDir;
    uint64_t seed = 1;
    /// Stop at the first scene instead of the running main stage.
    bool title = false;
    /// Sit through the story's opening on the way to the stage; otherwise its cutscenes are skipped with their skip
    /// button, as a player may.
    bool watchOpening = false;
    /// Talk to the servers over real HTTP on a loopback port instead of in process.
    bool realHttp = false;
    /// Sanitizer runs are slower; the driver only notes it for its messages.
    bool sanitize = false;
    /// More lines of the client's configuration ("key=value\n").
    std::string extraConfig;
    /// The Chinese column: the client shows only its packed texts and the servers write their names in Chinese.
    /// Otherwise the servers send the English column's texts, laid over the packed ones, and English names.
    bool chinese = false;
    /// Runs on the servers before the client boots, to set their switches.
    std::function<void(sandbox::Sandbox&)> beforeBoot;
    /// Installs more on the servers after their features, as their `extra` option does: a journey's listener of
    /// every action's reply, say.
    std::function<void(sandbox::Server&)> serverExtra;
    /// With `title`: runs at the first frame that shows the title's start button, before the title settles.
    std::function<void()> atTitle;
    /// The package folder the client ships with and the content server serves; empty: the one the build packed.
    std::string packageDir;
    /// The build profile, as the developer program sets it ("dev"); the shipped game's is "live".
    std::string profile = "live";
    /// The servers spoil what other players wrote (their `hostileText` switch), and every run of frames also looks at
    /// each such text that shows, once the screens have stood still for a second: one read as markup, with a control
    /// or reordering mark drawn, out of its box, over another text or off the screen is a fault of the run, like an
    /// error line.
    bool hostileText = false;
};

/// Plays the real client with no display: the servers run in process, game time runs as fast as it can, and every
/// input is a real pointer or key event at the place of a visible node. The scripted `tools/drive` and the journey
/// tests use the same commands. A run fails on a command that fails, or on an error line that no `fail` or
/// `garble` explains.
class Driver {
public:
    explicit Driver(DriverOptions options = {});
    ~Driver();
    Driver(const Driver&) = delete;

    /// Boots the client and plays until the main stage runs with its entry popups closed (or, with `title`, until
    /// the first scene is up). False, with the reason, when it does not get there.
    bool start(std::string* why = nullptr);
    /// Closes the client (saving what it saves on the way out) and the servers.
    void stop();

    struct Result {
        bool ok = true;
        std::string output;
    };
    /// Runs one command line of the script language (see tools/drive --help).
    Result run(const std::string& line);
    /// Runs a whole script; returns the exit status (0 when every command passed and no unexpected error showed).
    int runScript(std::istream& in, std::ostream& out, std::ostream& err);

    // The commands, for journey tests in C++.
    Result tap(const std::string& name, int nth = 0);
    /// Whether a tap on that node would reach it (shown, on the screen, not covered at its middle), without tapping.
    Result reach(const std::string& name, int nth = 0);
    /// Two real taps at the same spot, the second a tenth of a second after the first, wherever the first led: a
    /// player's impatient double tap.
    Result doubleTap(const std::string& name, int nth = 0);
    /// Closes the popups that a login brings (the time away, the collected voyage, newly opened contents) with the
    /// back key, as a player does, until none has come for `quiet` seconds of game time.
    void closeDayPopups(double quiet = 1.5);
    /// Skips a cutscene that is playing with its skip button and the question's yes; false when none plays.
    bool skipCutscene();
    /// Fills in the new captain's card of the opening with real taps: the looks as they are, the given name, the
    /// stamp. False, with the reason in `why`, when a step does not answer.
    bool createCaptain(const std::string& name, std::string* why = nullptr);
    /// After the title, plays a new account's opening through to the main stage: cutscenes skipped (unless
    /// `watchOpening`), the captain's card filled in. True at once for an account that has had its opening.
    bool passOpening(std::string* why = nullptr);
    Result hold(const std::string& name, double seconds);
    Result drag(const std::string& name, float dx, float dy);
    /// Two fingers on the node, 100 design units apart about its middle, spread (or closed) to `factor` times that.
    Result pinch(const std::string& name, float factor);
    Result type(const std::string& text);
    Result back();
    void wait(double seconds);
    Result until(const std::string& screen, double timeout = 30);
    Result open(const std::string& screen);
    std::vector<std::string> screens() const;
    std::string tree() const;
    std::string requests();
    Result shot(const std::string& file);
    void clock(double seconds);
    /// The next reply of that action fails with the status, and with the code as its message when one is given.
    void fail(const std::string& action, int status, const std::string& code = {});
    void delay(const std::string& action, double seconds);
    /// The servers make the next request of that action, and its reply is lost (or, with `cut`, comes cut short).
    void loseReply(const std::string& action, bool cut = false);
    Result monkey(int taps);
    void garble(double percent);
    /// The way home from wherever the game stands, as a player finds it: a tutorial's own button while one plays
    /// (it holds the back key), otherwise the back key, or the answer of a popup that ignores it, until the main
    /// stage shows with nothing over it. Fails, with the screens it is stuck on, when 40 tries do not get there.
    Result home();
    /// The way in from the main stage to a content's page, with real taps as a player goes: "islands" (the world
    /// map's islands), "guild" (the guild's lobby), "farm" (the own farm), "event" (the event page), "arena". Goes
    /// home first; fails, with the step that did not answer, when the page does not open.
    Result enter(const std::string& place);
    /// The places `enter` knows.
    static const std::vector<std::string>& places();

    /// Whether the question to quit the game shows, as the back key brings it on a screen that it does not close.
    bool asksToQuit() const;
    /// Runs whole frames of game time.
    void frames(int count);
    /// Runs frames of `seconds` of game time each, as a device of another frame rate does.
    void frames(int count, double seconds);
    /// Whether each run of frames ends with a look over the screens for texts that show their key, as in every
    /// test (on from the start); a benchmark turns it off while it times frames, as it is none of the game's work.
    void checkRawKeys(bool on);
    /// The visible node of that name (the nth in drawing order), or null. "Parent/name" takes only nodes that lie
    /// under a node called Parent.
    engine::GameObject* find(const std::string& name, int nth = 0) const;
    /// Error lines that no spoiled reply explains, texts seen on screen still showing their key and, with
    /// `hostileText`, other players' texts shown wrongly, since the start.
    const std::vector<std::string>& unexpectedErrors() const;
    /// The next error line is the game's own answer to what the test does, not a fault of the run.
    void expectErrorLine();
    sandbox::Sandbox& servers();
    /// Frames run per second of game time.
    static constexpr int kFrameRate = 30;

    /// What the game has sent of one action ("game/hero/promote") since the test began, across restarts: how many
    /// requests, and the status of the last reply (-1 before the first).
    struct Sent {
        int count = 0;
        int lastStatus = -1;
    };
    Sent sent(const std::string& action) const;
    /// The last input command as a script line ("tap _buyBtn 2"), empty before the first.
    std::string lastInput() const;
    /// The last few, oldest first.
    const std::vector<std::string>& lastInputs() const;

private:
    struct Impl;
    std::unique_ptr<Impl> _impl;
};

/// The words of a line, split at white space: how the driver's commands and the game's replies are read.
std::vector<std::string> words(const std::string& line);

}  // namespace testing_support
