/*
 * Registers and looks up what features add to the server. Routes are keyed by site and action,
 * tables keep their order of registration, and a repeated route or table key throws
 * std::logic_error. The lookups return a pointer into the maps, or null when nothing matches.
 */
#include "server/Server.h"

#include <stdexcept>

namespace sandbox {

void Server::on(Site site, std::string action, Handler handler, Access access) {
    auto key = std::pair{site, action};
    if (_routes.count(key)) throw std::logic_error("sandbox: the action " + action + " is answered twice");
    _routes.emplace(std::move(key), Route{site, access, std::move(handler)});
}

void Server::table(std::string key, TableBuilder builder) {
    for (auto& [k, b] : _tables)
        if (k == key) throw std::logic_error("sandbox: the table " + key + " is built twice");
    _tables.emplace_back(std::move(key), std::move(builder));
}

void Server::table(std::string key, TermTableBuilder builder, std::function<int64_t(int64_t now)> term) {
    // Listed as a table like the others; what it holds comes from the term's builder.
    table(key, [] { return json::object{}; });
    _termTables[std::move(key)] = {std::move(builder), std::move(term)};
}

const Server::TermTable* Server::termTable(std::string_view key) const {
    auto it = _termTables.find(key);
    return it == _termTables.end() ? nullptr : &it->second;
}

const Server::Route* Server::route(Site site, std::string_view action) const {
    auto it = _routes.find(std::pair{site, std::string(action)});
    if (it != _routes.end()) return &it->second;
    // An exact action wins; "*" is the fallback for its own site only.
    it = _routes.find(std::pair{site, std::string("*")});
    return it == _routes.end() ? nullptr : &it->second;
}

const Server::UnlockRule* Server::unlockRuleFor(std::string_view unlockType) const {
    auto it = _unlockRules.find(unlockType);
    return it == _unlockRules.end() ? nullptr : &it->second;
}

}  // namespace sandbox
