#pragma once
#include <functional>
#include <map>
#include <string>
#include <string_view>
#include <vector>

#include "server/Call.h"
#include "server/Json.h"
#include "server/Wallet.h"

namespace sandbox {

/// The stand-in servers, each under its own path: "/game/" (the game server), "/service/" (the maker's service
/// server), "/log/" (the event log), "/content/" (asset packages), "/geoip/" and "/tracking/".
enum class Site { Game, Service, Log, Content, GeoIp, Tracking };

/// Who may call an action: the signed-in player (the session cookie), anyone, or a client with the client key.
enum class Access { Session, Open, ClientKey };

using Handler = std::function<void(Call&)>;

/// What a sample account is made for: "new", "veteran", "returning", "banned", "suspended".
struct SampleContext {
    std::string name;
    int64_t now = 0;
    Chance& chance;
    bool veteran() const { return name == "veteran"; }
    bool fresh() const { return name == "new"; }
};

/// Everything the features register: their actions, their tables, their share of the sample accounts and the
/// hooks they listen to. A feature's `install` function fills it; the list of features is in Features.cpp.
class Server {
public:
    struct Route {
        Site site;
        Access access;
        Handler handler;
    };
    using TableBuilder = std::function<json::object()>;
    /// A table of a term: built from a moment of that term.
    using TermTableBuilder = std::function<json::object(int64_t now)>;
    struct TermTable {
        TermTableBuilder builder;
        /// The number of the term that holds a moment.
        std::function<int64_t(int64_t now)> term;
    };
    using SampleBuilder = std::function<void(json::object& account, SampleContext& sample)>;
    /// Told of every change of an objective counter: the objective's name and its updated counts.
    using CountListener = std::function<void(Call&, std::string_view objective, const json::object& counts)>;
    /// Whether an unlock condition of the content table holds for the player: the row's "unlock_value".
    using UnlockRule = std::function<bool(Call&, int64_t value)>;

    /// A game-server action behind the session: `on("hero/promote", [](Call& call) {...})`.
    void on(std::string action, Handler handler) { on(Site::Game, std::move(action), std::move(handler)); }
    void on(Site site, std::string action, Handler handler, Access access = Access::Session);
    /// A static table of "model/list"; built once, and again when the driver marks it changed.
    void table(std::string key, TableBuilder builder);
    /// A static table that changes from one term to the next, as a server update would at each: built again, with a
    /// new checksum, when the servers' clock first reads a moment of the next term.
    void table(std::string key, TermTableBuilder builder, std::function<int64_t(int64_t now)> term);
    /// Adds to every sample account as it is made; builders run in install order.
    void sample(SampleBuilder builder) { _samples.push_back(std::move(builder)); }
    /// Runs before the first action of each game day (06:00) on an account; `Call::notes()["new_week"]` is true
    /// when a game week began too.
    void onNewDay(Handler handler) { _newDay.push_back(std::move(handler)); }
    /// Runs after every successful game action on the account, before the reply is sealed.
    void afterAction(Handler handler) { _after.push_back(std::move(handler)); }
    void onCount(CountListener listener) { _countListeners.push_back(std::move(listener)); }
    /// How a content row's unlock type ("Level", "Stage" ...) is judged.
    void unlockRule(std::string unlockType, UnlockRule rule) { _unlockRules[std::move(unlockType)] = std::move(rule); }
    /// What every game reply carries as "event_check" at a moment; the "event" table's checksum when unset.
    void eventCheck(std::function<int64_t(int64_t now)> rule) { _eventCheck = std::move(rule); }
    const std::function<int64_t(int64_t)>& eventCheckRule() const { return _eventCheck; }
    Wallet& wallet() { return _wallet; }

    const Route* route(Site site, std::string_view action) const;
    const std::vector<std::pair<std::string, TableBuilder>>& tables() const { return _tables; }
    /// The term table of a key, or null.
    const TermTable* termTable(std::string_view key) const;
    const std::vector<SampleBuilder>& samples() const { return _samples; }
    const std::vector<Handler>& newDayHandlers() const { return _newDay; }
    const std::vector<Handler>& afterActionHandlers() const { return _after; }
    const std::vector<CountListener>& countListeners() const { return _countListeners; }
    const UnlockRule* unlockRuleFor(std::string_view unlockType) const;
    const Wallet& wallet() const { return _wallet; }

private:
    std::map<std::pair<Site, std::string>, Route, std::less<>> _routes;
    std::vector<std::pair<std::string, TableBuilder>> _tables;
    std::map<std::string, TermTable, std::less<>> _termTables;
    std::vector<SampleBuilder> _samples;
    std::vector<Handler> _newDay;
    std::vector<Handler> _after;
    std::vector<CountListener> _countListeners;
    std::map<std::string, UnlockRule, std::less<>> _unlockRules;
    Wallet _wallet;
    std::function<int64_t(int64_t)> _eventCheck;
};

/// The shared rules every feature relies on: counter resets and content unlocks.
void installCore(Server& server);
/// Installs every feature's actions, tables and sample shares, in order.
void installFeatures(Server& server);

}  // namespace sandbox
