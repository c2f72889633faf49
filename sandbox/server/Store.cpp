/*
 * Keeps accounts, sign-ins and settings in one SQLite database. The constructor opens the file,
 * creates the tables and then converts accounts still held as one JSON text each. Reads and writes
 * go through statements that are prepared once per SQL text and shared, with a small guard that
 * resets them after each use. The write methods open no transaction themselves, so a caller that
 * needs several writes to succeed or fail together wraps them in begin and commit, with rollback
 * on failure.
 */
#include "server/Store.h"

#include <sqlite3.h>

#include <stdexcept>

#include "server/Json.h"

namespace sandbox {
namespace {
/// One use of a kept statement: its bindings, and its reset for the next use.
struct Statement {
    sqlite3_stmt* stmt;
    explicit Statement(sqlite3_stmt* kept) : stmt(kept) {}
    // The reset ends the statement even when it was left on a row, as selectOne leaves it. Without
    // it the read would stay open and the next bind on the kept statement would fail. Clearing the
    // bindings keeps old values out of the next use.
    ~Statement() {
        sqlite3_reset(stmt);
        sqlite3_clear_bindings(stmt);
    }
    // Indexes start at 1, as in ?1. SQLITE_TRANSIENT makes SQLite take its own copy, so the string
    // may go away before the step.
    void bind(int index, const std::string& text) {
        sqlite3_bind_text(stmt, index, text.data(), static_cast<int>(text.size()), SQLITE_TRANSIENT);
    }
};
}  // namespace

Store::Store(const std::filesystem::path& file) {
    std::string name = file.empty() ? std::string(":memory:") : file.string();
    if (!file.empty() && file.has_parent_path()) std::filesystem::create_directories(file.parent_path());
    // sqlite3_open can hand back a handle even when it fails, so the handle is closed here: a
    // throwing constructor runs no destructor. The message is copied first because it belongs to
    // the handle.
    if (sqlite3_open(name.c_str(), &_db) != SQLITE_OK) {
        std::string message = sqlite3_errmsg(_db);
        sqlite3_close(_db);
        throw std::runtime_error("sandbox store: cannot open " + name + ": " + message);
    }
    // Waits up to 5000 ms for another connection's lock before a statement fails as busy.
    sqlite3_busy_timeout(_db, 5000);
    exec("PRAGMA journal_mode=WAL");
    // A committed action is in the system's file cache at once, so it outlives a kill of this process (or of the
    // game that runs the servers inside it). The servers never wait for the disk itself: a sync there, when the
    // log is copied into the file, stalled the frame of whichever request set it off.
    exec("PRAGMA synchronous=OFF");
    exec(
        "CREATE TABLE IF NOT EXISTS account_part (name TEXT NOT NULL, key TEXT NOT NULL, place INTEGER NOT NULL, "
        "data TEXT NOT NULL, PRIMARY KEY (name, key))");
    exec("CREATE TABLE IF NOT EXISTS sign_in (token TEXT PRIMARY KEY, account TEXT NOT NULL, device TEXT NOT NULL)");
    exec("CREATE TABLE IF NOT EXISTS setting (key TEXT PRIMARY KEY, value TEXT NOT NULL)");
    // Runs last because it writes into account_part, which must exist by now.
    splitWholeAccounts();
}

// Moves each row of the old account table into account_part, one part per top-level key. It does
// nothing when that table is absent, so it can run at every opening. The whole move is one
// transaction: a failure leaves the old rows as they were.
void Store::splitWholeAccounts() {
    // Statements of their own, not kept: the table they read goes at the end.
    auto run = [&](const char* sql, auto&& bind, auto&& row) {
        sqlite3_stmt* stmt = nullptr;
        if (sqlite3_prepare_v2(_db, sql, -1, &stmt, nullptr) != SQLITE_OK)
            throw std::runtime_error(std::string("sandbox store: ") + sqlite3_errmsg(_db));
        bind(stmt);
        int rc;
        while ((rc = sqlite3_step(stmt)) == SQLITE_ROW) row(stmt);
        // Finalized before the result is checked, so a failed step does not leave the statement
        // open. An open statement would also block the DROP TABLE below.
        sqlite3_finalize(stmt);
        if (rc != SQLITE_DONE) throw std::runtime_error(std::string("sandbox store: ") + sqlite3_errmsg(_db));
    };
    auto none = [](sqlite3_stmt*) {};
    auto text = [](sqlite3_stmt* stmt, int column) {
        auto* t = reinterpret_cast<const char*>(sqlite3_column_text(stmt, column));
        return std::string(t ? t : "", static_cast<size_t>(sqlite3_column_bytes(stmt, column)));
    };
    bool found = false;
    run("SELECT 1 FROM sqlite_master WHERE type = 'table' AND name = 'account'", none,
        [&](sqlite3_stmt*) { found = true; });
    if (!found) return;
    begin();
    try {
        // The rows are read out in full first, so that the deletes below do not change the table
        // while a SELECT is still walking through it.
        std::vector<std::pair<std::string, std::string>> whole;
        run("SELECT name, data FROM account", none,
            [&](sqlite3_stmt* stmt) { whole.emplace_back(text(stmt, 0), text(stmt, 1)); });
        bool unreadable = false;
        for (auto& [name, data] : whole) {
            boost::system::error_code ec;
            auto parsed = json::parse(data, ec);
            // A damaged account stays as it was, for whoever looks into it.
            if (ec || !parsed.is_object()) {
                // One unreadable row keeps the old table from being dropped, and the row is tried
                // again at the next opening. Rows that were converted are deleted one by one, so
                // they are not converted twice.
                unreadable = true;
                continue;
            }
            std::vector<Part> parts;
            // The place is the number of parts already collected, which preserves the key order:
            // {"a":1,"b":2} gives "a" place 0 and "b" place 1.
            for (auto& [key, value] : parsed.as_object())
                parts.push_back({std::string(key), static_cast<int64_t>(parts.size()), json::serialize(value)});
            putAccount(name, parts, true);
            run(
                "DELETE FROM account WHERE name = ?1",
                [&](sqlite3_stmt* stmt) {
                    sqlite3_bind_text(stmt, 1, name.data(), static_cast<int>(name.size()), SQLITE_TRANSIENT);
                },
                none);
        }
        if (!unreadable) exec("DROP TABLE account");
        commit();
    } catch (...) {
        // Also reached when COMMIT itself throws, since the transaction flag is cleared only after
        // a successful commit.
        rollback();
        throw;
    }
}

// An open transaction is undone, not committed. The kept statements must be finalized before the
// close, because sqlite3_close refuses a connection that still has some.
Store::~Store() {
    if (_inTransaction) rollback();
    for (auto& [sql, stmt] : _statements) sqlite3_finalize(stmt);
    sqlite3_close(_db);
}

// Two callers with the same SQL text get the same statement, so one use must end before the next
// begins; nested uses would overwrite each other's bindings and position.
sqlite3_stmt* Store::prepared(const char* sql) {
    if (auto it = _statements.find(std::string_view(sql)); it != _statements.end()) return it->second;
    sqlite3_stmt* stmt = nullptr;
    if (sqlite3_prepare_v2(_db, sql, -1, &stmt, nullptr) != SQLITE_OK)
        throw std::runtime_error(std::string("sandbox store: ") + sqlite3_errmsg(_db));
    _statements.emplace(sql, stmt);
    return stmt;
}

void Store::exec(const char* sql) {
    char* error = nullptr;
    if (sqlite3_exec(_db, sql, nullptr, nullptr, &error) != SQLITE_OK) {
        std::string message = error ? error : "unknown error";
        // The error text is allocated by SQLite and has to be freed with sqlite3_free, hence the
        // copy before it.
        sqlite3_free(error);
        throw std::runtime_error("sandbox store: " + message);
    }
}

void Store::begin() {
    // IMMEDIATE takes the write lock at once, so a competing writer shows up here and not halfway
    // through the work. Transactions do not nest: a second begin throws, and the flag keeps its
    // value.
    exec("BEGIN IMMEDIATE");
    _inTransaction = true;
}
void Store::commit() {
    exec("COMMIT");
    _inTransaction = false;
}
void Store::rollback() {
    if (!_inTransaction) return;
    // Cleared before the statement runs, so a ROLLBACK that throws is not attempted again by the
    // destructor. Without an open transaction the call does nothing.
    _inTransaction = false;
    exec("ROLLBACK");
}

// Returns the chosen column of the first row, or nullopt when there is no row. A NULL column comes
// back as an empty string, so it stays distinct from a missing row.
std::optional<std::string> Store::selectOne(const char* sql, const std::string& key, int column) {
    Statement s(prepared(sql));
    s.bind(1, key);
    int rc = sqlite3_step(s.stmt);
    if (rc == SQLITE_ROW) {
        auto* text = reinterpret_cast<const char*>(sqlite3_column_text(s.stmt, column));
        return std::string(text ? text : "", static_cast<size_t>(sqlite3_column_bytes(s.stmt, column)));
    }
    if (rc != SQLITE_DONE) throw std::runtime_error(std::string("sandbox store: ") + sqlite3_errmsg(_db));
    return std::nullopt;
}

void Store::upsert(const char* sql, const std::string& a, const std::string& b) {
    Statement s(prepared(sql));
    s.bind(1, a);
    s.bind(2, b);
    if (sqlite3_step(s.stmt) != SQLITE_DONE)
        throw std::runtime_error(std::string("sandbox store: ") + sqlite3_errmsg(_db));
}

// Rows with equal places fall back to rowid, which keeps the order stable between reads.
std::vector<Store::Part> Store::account(const std::string& name) {
    Statement s(prepared("SELECT key, place, data FROM account_part WHERE name = ?1 ORDER BY place, rowid"));
    s.bind(1, name);
    std::vector<Part> parts;
    int rc;
    while ((rc = sqlite3_step(s.stmt)) == SQLITE_ROW) {
        auto text = [&](int column) {
            auto* t = reinterpret_cast<const char*>(sqlite3_column_text(s.stmt, column));
            return std::string(t ? t : "", static_cast<size_t>(sqlite3_column_bytes(s.stmt, column)));
        };
        parts.push_back({text(0), sqlite3_column_int64(s.stmt, 1), text(2)});
    }
    if (rc != SQLITE_DONE) throw std::runtime_error(std::string("sandbox store: ") + sqlite3_errmsg(_db));
    return parts;
}

// Without `whole`, parts that are not listed stay as they are: storing only "b" over "a" and "b"
// leaves "a" untouched. With `whole` and an empty list the account disappears.
void Store::putAccount(const std::string& name, const std::vector<Part>& parts, bool whole) {
    auto done = [&](sqlite3_stmt* stmt) {
        if (sqlite3_step(stmt) != SQLITE_DONE)
            throw std::runtime_error(std::string("sandbox store: ") + sqlite3_errmsg(_db));
    };
    if (whole) {
        Statement clear(prepared("DELETE FROM account_part WHERE name = ?1"));
        clear.bind(1, name);
        done(clear.stmt);
    }
    for (auto& part : parts) {
        // Scoped to one pass of the loop, so the shared statement is reset before the next part
        // binds to it.
        Statement s(
            prepared("INSERT INTO account_part (name, key, place, data) VALUES (?1, ?2, ?3, ?4) "
                     "ON CONFLICT(name, key) DO UPDATE SET place = excluded.place, data = excluded.data"));
        s.bind(1, name);
        s.bind(2, part.key);
        sqlite3_bind_int64(s.stmt, 3, part.place);
        s.bind(4, part.text);
        done(s.stmt);
    }
}

// Commits made through this same connection do not move the number, and it only means something
// when compared with an earlier value from this connection.
int64_t Store::dataVersion() {
    Statement s(prepared("PRAGMA data_version"));
    if (sqlite3_step(s.stmt) != SQLITE_ROW)
        throw std::runtime_error(std::string("sandbox store: ") + sqlite3_errmsg(_db));
    return sqlite3_column_int64(s.stmt, 0);
}

// Names come from the parts, so an account without parts is not listed.
std::vector<std::string> Store::accountNames() {
    Statement s(prepared("SELECT DISTINCT name FROM account_part ORDER BY name"));
    std::vector<std::string> out;
    while (sqlite3_step(s.stmt) == SQLITE_ROW) {
        auto* text = reinterpret_cast<const char*>(sqlite3_column_text(s.stmt, 0));
        out.emplace_back(text ? text : "");
    }
    return out;
}

std::optional<Store::Session> Store::session(const std::string& token) {
    auto account = selectOne("SELECT account, device FROM sign_in WHERE token = ?1", token, 0);
    if (!account) return std::nullopt;
    // The same SQL runs a second time for the other column. This works with the shared statement
    // because the first selectOne has already reset it.
    return Session{*account, selectOne("SELECT account, device FROM sign_in WHERE token = ?1", token, 1).value_or("")};
}
void Store::putSession(const std::string& token, const Session& session) {
    // Replacing a known token deletes its row and inserts a new one with a higher rowid, so the
    // token counts as the latest sign-in again.
    Statement s(prepared("INSERT OR REPLACE INTO sign_in (token, account, device) VALUES (?1, ?2, ?3)"));
    s.bind(1, token);
    s.bind(2, session.account);
    s.bind(3, session.device);
    if (sqlite3_step(s.stmt) != SQLITE_DONE)
        throw std::runtime_error(std::string("sandbox store: ") + sqlite3_errmsg(_db));
    // Only the latest sign-ins of an account are worth remembering.
    Statement prune(
        prepared("DELETE FROM sign_in WHERE account = ?1 AND rowid NOT IN "
                 "(SELECT rowid FROM sign_in WHERE account = ?1 ORDER BY rowid DESC LIMIT 8)"));
    prune.bind(1, session.account);
    if (sqlite3_step(prune.stmt) != SQLITE_DONE)
        throw std::runtime_error(std::string("sandbox store: ") + sqlite3_errmsg(_db));
}
std::optional<std::string> Store::setting(const std::string& key) {
    return selectOne("SELECT value FROM setting WHERE key = ?1", key);
}
void Store::putSetting(const std::string& key, const std::string& value) {
    upsert("INSERT INTO setting (key, value) VALUES (?1, ?2) ON CONFLICT(key) DO UPDATE SET value = excluded.value",
           key, value);
}

}  // namespace sandbox
