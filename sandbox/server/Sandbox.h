#pragma once
#include <cstdint>
#include <filesystem>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <set>
#include <string>
#include <thread>
#include <vector>

#include "server/Clock.h"
#include "server/Http.h"
#include "server/Json.h"
#include "server/Server.h"
#include "server/Speech.h"
#include "server/Store.h"
#include "server/Tables.h"

namespace sandbox {

struct SandboxOptions {
    /// Where the accounts are kept; empty keeps them in memory.
    std::filesystem::path dataDir;
    /// The sample account the next login signs in to (made on first use): "new", "veteran", "returning",
    /// "banned" or "suspended".
    std::string account = "new";
    /// The asset package the content server serves.
    std::filesystem::path contentDir;
    /// Offer the package's next version (the packer's "samples" folder) instead of the shipped one.
    bool offerUpdate = false;
    /// The repository, for the texts of content/**/texts.tsv.
    std::filesystem::path root;
    /// The language of the service server's texts and of the names in the tables and replies (see `Speech`).
    Speech speech = Speech::English;
    /// The key the service server expects from the client.
    std::string clientKey = "sandbox-client-key";
    uint64_t seed = 1;
    /// A fixed start of the servers' clock (unix seconds); 0 follows the system clock.
    int64_t clockStart = 0;
    /// Where the servers' clock reads the time (unix seconds), in place of the above: a journey gives the game's
    /// clock, so that both sides see the same time however fast the game runs.
    std::function<int64_t()> clockSource;
    /// The whole body of "ResourceUpdateAccess.txt" on the company-network resource server ("/company/").
    std::string accessText = "CORVANE_INNER_NETWORK";
    /// One line on standard error per request.
    bool verbose = false;
    /// Installs more actions after the features; tests use it for probes of the shared part.
    std::function<void(Server&)> extra;
};

/// The switches of the login exchange that a test or the driver turns.
struct Switches {
    /// The state of the one game server in the gate list; below 1 is maintenance, when the game server answers
    /// only masters and everyone else gets 503.
    int serverState = 1;
    bool isMaster = false;
    /// Lowest allowed and lowest recommended client versions; empty for no rule.
    std::string limitVersion;
    std::string recommendedVersion;
    /// The game server refuses the publisher login ("ambrisk_result" 0).
    bool refusePublisherLogin = false;
    /// Tables left out of "model/detail_multi".
    std::set<std::string> missingTables;
    /// The chat replies carry an urgent notice, shown over every screen from a minute ago to an hour ahead.
    bool urgentNotice = false;
    /// Other players' names, guild names, notices and chat lines come with markup, control characters,
    /// right-to-left marks, 200-letter words and mixed scripts; some names come empty.
    bool hostileText = false;
};

/// How the content server spoils the answer for a file.
enum class ContentFault { None, NotFound, ServerError, NoAnswer, EmptyBody, Corrupt };

/// One request as the servers saw it, for `requests` of the driver and for tests. Secrets are masked.
struct RequestRecord {
    std::string site;
    std::string action;
    Pairs fields;
    int status = 0;
};

/// The stand-in servers in one object. `handle` answers one request exactly as the HTTP servers do; `listen`
/// serves the same over loopback. The controls below are for tests and the driver.
class Sandbox {
public:
    explicit Sandbox(SandboxOptions options);
    ~Sandbox();
    Sandbox(const Sandbox&) = delete;
    Sandbox& operator=(const Sandbox&) = delete;

    HttpResponse handle(const HttpRequest& request);

    /// Serves on 127.0.0.1 from a thread of its own; 0 picks a free port. Returns the port, or -1.
    int listen(int port = 0);
    void stop();

    // Controls.
    int64_t now();
    void moveClock(int64_t seconds);
    void setClock(int64_t unixSeconds);
    /// The next reply of that action gets this status (0: the connection drops) and the action does nothing; a lost
    /// or held-back reply planned for it is forgotten.
    void fail(const std::string& action, int status, std::string message = {});
    /// The next reply of that action is held back that long.
    void delay(const std::string& action, double seconds);
    /// The next request of that action is made and kept, and then its reply is lost on the way: the connection
    /// drops (status 0), or with `cut` the body comes cut short.
    void loseReply(const std::string& action, bool cut = false);
    /// Damages that share of the JSON replies of the game and service servers: a key left out, a value of the
    /// wrong type, a cut body.
    void garble(double percent);
    /// Spoils the content server's answers for a file, named by its path below "/content/" or by its file name:
    /// every answer, or only the first `times` (then it is served again); "*" spoils every file. `ContentFault::None`
    /// lifts it.
    void spoilContent(const std::string& file, ContentFault fault, int times = 0);
    /// The body of the access file; empty takes the file away (404).
    void setAccessText(std::string text);
    /// Offer the package's next version from now on (see SandboxOptions::offerUpdate).
    void setOfferUpdate(bool on) { _options.offerUpdate = on; }
    /// The requests since the last call: all of them, up to the newest `kRequestsKept` or more for a run that
    /// does not ask (a soak of hours keeps no list of everything it sent).
    std::vector<RequestRecord> takeRequests();
    static constexpr size_t kRequestsKept = 200;
    /// Gives a table a new checksum, as a server update would.
    void changeTable(const std::string& key);
    /// Runs `change` on the switches under the servers' lock.
    template <class F>
    void configure(F&& change) {
        std::lock_guard lock(_mutex);
        change(_switches);
    }
    /// The sample account of the next login.
    void useAccount(const std::string& name);
    /// A copy of an account as stored, null when it was never made.
    std::optional<json::object> storedAccount(const std::string& name);
    /// The names of every stored account.
    std::vector<std::string> accountNames();

    const SandboxOptions& options() const { return _options; }
    const Tables& tables() const { return _tables; }
    const Server& server() const { return _server; }
    const Switches& switches() const { return _switches; }
    ServerClock& clock() { return _clock; }
    Chance& chance() { return _chance; }
    /// The service server's texts, in the column of the servers' language: one "KEY||text" line each, and their
    /// checksum.
    const std::string& texts() const { return _texts; }
    int64_t textsChecksum() const { return _textsChecksum; }
    /// The sample account that the next login uses.
    const std::string& accountName() const { return _accountName; }

    /// For the sign-in actions, inside their transaction: a new sample account, writing an account, and a new
    /// session of an account (the token of its cookie).
    json::object makeAccount(const std::string& sample);
    void saveAccount(const std::string& name, const json::object& account);
    std::string openSession(const std::string& account, const std::string& device);
    /// 128 random bits as hex, for sessions and tokens.
    static std::string randomToken();
    static constexpr const char* kSessionCookie = "session";

private:
    struct Spoil {
        int status;
        std::string message;
    };
    HttpResponse answer(const HttpRequest& request, RequestRecord& record);
    HttpResponse serveContent(const std::string& path, const HttpRequest& request);
    HttpResponse runAction(Site site, const std::string& action, const Server::Route& route, const Form& form,
                           const HttpRequest& request);
    void startDay(Call& call);
    void loadTexts();
    void garbleReply(HttpResponse& response);
    /// Keeps the store's clock no older than the running one: a start after a kill resumes from it, and finds
    /// nothing stamped later than its own time. See `kClockAhead`.
    void saveClock();
    /// An account kept in memory between actions, so that an action reads no text, with the text and the place
    /// each of its keys has in the store.
    struct Held {
        struct Stored {
            std::string text;
            int64_t place = 0;
        };
        json::object account;
        std::map<std::string, Stored, std::less<>> stored;
    };
    Held* heldAccount(const std::string& name);
    std::optional<Held> readAccount(const std::string& name);
    /// Writes the keys of the account that an action reached and changed (when `whole`, any key may have changed).
    void writeAccount(const std::string& name, Held& held, bool whole, const std::set<std::string, std::less<>>& keys);

    SandboxOptions _options;
    std::recursive_mutex _mutex;
    Server _server;
    Tables _tables;
    Store _store;
    ServerClock _clock;
    Chance _chance;
    Chance _garbleChance;
    Switches _switches;
    std::string _accountName;
    /// The clock's offset as the store holds it; none until written or read.
    std::optional<int64_t> _storedOffset;
    std::map<std::string, Spoil> _spoils;
    std::map<std::string, double> _delays;
    std::map<std::string, bool> _lostReplies;
    struct ContentSpoil {
        ContentFault fault;
        int times;
    };
    std::map<std::string, ContentSpoil> _contentSpoils;
    double _garblePercent = 0;
    std::vector<RequestRecord> _requests;
    std::string _texts;
    int64_t _textsChecksum = 0;
    struct Listener;
    std::unique_ptr<Listener> _listener;
    /// The accounts as the store holds them, while no other program writes to the file.
    std::map<std::string, Held, std::less<>> _held;
    int64_t _heldVersion = -1;
    /// The account of the action being answered, and whether it must be written whole.
    struct Running {
        std::string name;
        bool whole = false;
    };
    Running _running;
};

}  // namespace sandbox
