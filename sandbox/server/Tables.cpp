/*
 * Builds the tables the client loads and gives each a checksum made from its key, revision and
 * contents. build must come first, since change throws for a key it has not made and follow only
 * revisits existing entries. After that, change raises a table's revision, while follow rebuilds
 * term tables whose term number differs.
 */
#include "server/Tables.h"

#include <algorithm>
#include <stdexcept>

#include "server/Server.h"

namespace sandbox {

const std::vector<std::string>& Tables::clientKeys() {
    static const std::vector<std::string> keys = {
        "player",
        "hero",
        "guild",
        "stage",
        "skill",
        "gacha",
        "arena",
        "tower",
        "level_tower",
        "party",
        "corvane",
        "facility",
        "engine",
        "familiar",
        "laboratory",
        "training",
        "captain",
        "equipment",
        "alchemy",
        "fly_island",
        "collection",
        "contents",
        "soul_dungeon",
        "mission",
        "raid",
        "friend",
        "carrying_effect",
        "shop",
        "pick_item",
        "random_item",
        "attendance",
        "idle_reward",
        "period_mission",
        "pass",
        "refferal",
        "wasteland",
        "adv_contents",
        "holiday_event",
        "event",
        "starry_coast",
        "relic",
        "guild_boss",
        "guild_cash_boss",
        "guild_mission",
        "gvg",
        "abyss_dungeon",
        "magicite_mine",
        "chat",
        "emblem",
        "bingo",
        "corvane_component",
        "version_hot_news",
        "pet",
        "farm",
        "ambrisk",
        "privilege",
        "gift_shop",
        "universal_collection",
        "rookie_king",
        "islands",
        "money_spent",
    };
    return keys;
}

void Tables::put(const std::string& key, json::object table, int revision) {
    Entry e;
    // The revision is part of the hashed text, so unchanged contents still hash different text
    // after a change: "hero#0#{}" becomes "hero#1#{}". It is computed before the table is moved
    // away.
    e.checksum = checksumOf(key + "#" + std::to_string(revision) + "#" + json::serialize(table));
    e.table = std::move(table);
    e.revision = revision;
    // A rebuilt key keeps its place in the order; only a new key is appended.
    if (_tables.find(key) == _tables.end()) _order.push_back(key);
    _tables[key] = std::move(e);
}

void Tables::make(const Server& server, const std::string& key, int revision, int64_t now) {
    // Checked first because a term table is also listed among the ordinary tables, with a builder
    // that gives an empty object.
    if (auto* term = server.termTable(key)) {
        put(key, term->builder(now), revision);
        // Set after put, which replaces the whole entry and with it the term.
        _tables[key].term = term->term(now);
        return;
    }
    auto it = std::find_if(server.tables().begin(), server.tables().end(), [&](auto& e) { return e.first == key; });
    put(key, it == server.tables().end() ? json::object{} : it->second(), revision);
}

void Tables::build(const Server& server, int64_t now) {
    _tables.clear();
    _order.clear();
    for (auto& key : clientKeys()) make(server, key, 0, now);
    // Tables outside the client's list follow in order of registration; those already built are
    // skipped.
    for (auto& entry : server.tables())
        if (_tables.find(entry.first) == _tables.end()) make(server, entry.first, 0, now);
}

void Tables::change(const Server& server, std::string_view key, int64_t now) {
    auto it = _tables.find(key);
    if (it == _tables.end()) throw std::invalid_argument("sandbox: no table " + std::string(key));
    make(server, std::string(key), it->second.revision + 1, now);
}

void Tables::follow(const Server& server, int64_t now) {
    for (auto& [key, entry] : _tables)
        if (auto* term = server.termTable(key); term && term->term(now) != entry.term)
            make(server, key, entry.revision, now);
}

const json::object& Tables::get(std::string_view key) const {
    // Static, so that the returned reference outlives the call.
    static const json::object empty;
    auto it = _tables.find(key);
    return it == _tables.end() ? empty : it->second.table;
}

int64_t Tables::checksum(std::string_view key) const {
    auto it = _tables.find(key);
    return it == _tables.end() ? 0 : it->second.checksum;
}

}  // namespace sandbox
