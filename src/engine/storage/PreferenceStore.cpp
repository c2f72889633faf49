#include "engine/storage/PreferenceStore.h"

#include <sqlite3.h>

#include <condition_variable>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <map>
#include <mutex>
#include <optional>
#include <set>
#include <string_view>
#include <thread>
#include <vector>

#include "engine/core/Log.h"

namespace engine {
namespace {
namespace fs = std::filesystem;

struct Value {
    PreferenceStore::Kind kind;
    int64_t integer = 0;
    double real = 0;
    std::string text;
    /// A long text that is not held in memory: it is in the file, or in changes handed to a save that has not
    /// written them yet.
    bool elsewhere = false;
    /// The digest of such a text as this store read or wrote it, so that a text another copy of the game has written
    /// over it since is not taken for it.
    size_t digest = 0;
};

size_t digestOf(std::string_view text) { return std::hash<std::string_view>{}(text); }

/// Texts from this length on (the cached tables) are kept in memory only until a save takes them to the file;
/// they are read from there when asked for. Nothing else need stay in memory the whole run.
constexpr size_t kLongText = size_t{64} << 10;

/// A prepared statement that finalises itself.
class Statement {
public:
    Statement(sqlite3* db, const char* sql) { _rc = sqlite3_prepare_v2(db, sql, -1, &_s, nullptr); }
    ~Statement() { sqlite3_finalize(_s); }
    Statement(const Statement&) = delete;
    sqlite3_stmt* get() const { return _s; }
    int prepared() const { return _rc; }

private:
    sqlite3_stmt* _s = nullptr;
    int _rc;
};

bool damaged(int rc) { return (rc & 0xff) == SQLITE_NOTADB || (rc & 0xff) == SQLITE_CORRUPT; }

std::shared_ptr<PreferenceStore>& preferenceStoreSlot() {
    static std::shared_ptr<PreferenceStore> store;
    return store;
}

}  // namespace

struct PreferenceStore::Impl {
    std::string path;
    sqlite3* db = nullptr;
    std::map<std::string, Value, std::less<>> values;
    std::set<std::string, std::less<>> dirty;
    bool clearAll = false;
    bool fileFailed = false;
    bool saveFailing = false;

    Impl() { opened().push_back(this); }
    ~Impl() {
        std::erase(opened(), this);
        close();
    }
    /// The stores open in this process, so that one opened on a file waits for the background writes of another.
    /// The list is never destroyed: a store held by a static (the installed one) closes after the other statics
    /// have gone, and still takes itself off the list then.
    static std::vector<Impl*>& opened() {
        static auto* stores = new std::vector<Impl*>();
        return *stores;
    }

    void close() {
        if (db) sqlite3_close_v2(db);
        db = nullptr;
    }

    std::string lastError() const { return db ? sqlite3_errmsg(db) : "cannot open"; }

    // Opens the file and reads every value. The result code of the first step that failed, or SQLITE_OK.
    int openAndLoad() {
        int rc = sqlite3_open_v2(path.c_str(), &db, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr);
        if (rc != SQLITE_OK) return rc;
        sqlite3_extended_result_codes(db, 1);
        sqlite3_busy_timeout(db, 200);
        // Write-ahead logging keeps a committed save whole even when the process dies right after it. The log is
        // synced to the disk at its checkpoints rather than at every commit, so a save made while the game plays
        // does not hold its frame for the disk.
        rc = sqlite3_exec(db,
                          "PRAGMA journal_mode=WAL; PRAGMA synchronous=NORMAL;"
                          "CREATE TABLE IF NOT EXISTS preferences (key TEXT PRIMARY KEY NOT NULL,"
                          " kind INTEGER NOT NULL, value)",
                          nullptr, nullptr, nullptr);
        if (rc != SQLITE_OK) return rc;
        // Long texts are left in the file, to be read when asked for; only their digests are kept.
        Statement read(db, "SELECT key, kind, value, kind = ?1 AND length(value) >= ?2 FROM preferences");
        if (read.prepared() != SQLITE_OK) return read.prepared();
        sqlite3_bind_int(read.get(), 1, static_cast<int>(Kind::Text));
        sqlite3_bind_int64(read.get(), 2, static_cast<sqlite3_int64>(kLongText));
        std::map<std::string, Value, std::less<>> loaded;
        while ((rc = sqlite3_step(read.get())) == SQLITE_ROW) {
            auto* s = read.get();
            std::string key(reinterpret_cast<const char*>(sqlite3_column_text(s, 0)), sqlite3_column_bytes(s, 0));
            int kind = sqlite3_column_int(s, 1);
            if (kind < 0 || kind > static_cast<int>(Kind::Text)) continue;  // written by a later version
            Value v{static_cast<Kind>(kind)};
            if (sqlite3_column_int(s, 3)) {
                v.elsewhere = true;
                auto* data = static_cast<const char*>(sqlite3_column_blob(s, 2));
                v.digest = digestOf({data ? data : "", static_cast<size_t>(sqlite3_column_bytes(s, 2))});
            } else if (v.kind == Kind::Text) {
                auto* data = static_cast<const char*>(sqlite3_column_blob(s, 2));
                v.text.assign(data ? data : "", sqlite3_column_bytes(s, 2));
            } else if (v.kind == Kind::Float) {
                v.real = sqlite3_column_double(s, 2);
            } else {
                v.integer = sqlite3_column_int64(s, 2);
            }
            loaded.insert_or_assign(std::move(key), std::move(v));
        }
        if (rc != SQLITE_DONE) return rc;
        values = std::move(loaded);
        return SQLITE_OK;
    }

    void open(const std::string& folder) {
        std::error_code ec;
        fs::create_directories(folder, ec);
        path = (fs::path(folder) / "preferences.db").string();
        for (Impl* other : opened())
            if (other != this && other->path == path) other->waitForWriter();
        if (ec) {
            Log::e("[Store] the folder {} cannot be made ({}); settings are kept in memory for this run", folder,
                   ec.message());
            fileFailed = true;
            return;
        }
        int rc = openAndLoad();
        if (rc == SQLITE_OK) return;
        std::string why = lastError();
        close();
        if (damaged(rc)) {
            std::string aside = path + ".damaged";
            fs::rename(path, aside, ec);
            for (const char* extra : {"-wal", "-shm"}) fs::remove(path + extra, ec);
            if (openAndLoad() == SQLITE_OK) {
                Log::e("[Store] {} is damaged ({}); it is kept as {} and the settings start afresh", path, why, aside);
                return;
            }
            why = lastError();
            close();
        }
        Log::e("[Store] {} cannot be used ({}); settings are kept in memory for this run", path, why);
        fileFailed = true;
    }

    /// What a save writes: the keys changed since the last save with their values (none for a key removed), after
    /// everything was deleted when `clearAll` is set.
    struct Changes {
        bool clearAll = false;
        std::map<std::string, std::optional<Value>, std::less<>> keys;
        bool empty() const { return !clearAll && keys.empty(); }
        /// Takes in changes made after these.
        void add(Changes&& later) {
            if (later.clearAll) {
                *this = std::move(later);
                return;
            }
            for (auto& [key, value] : later.keys) keys.insert_or_assign(key, std::move(value));
        }
    };

    // The writer of background saves, and what it shares with the game's thread. Only one of the two writes at a
    // time (`writing`); the changes it was handed stay in `handed` while they wait, and go back there when their
    // write failed, so that the next save tries them again. The writer never logs: what it could not do is told on
    // the game's thread by the next save.
    std::thread writer;
    std::mutex lock;
    std::condition_variable wake, done;
    Changes handed;
    bool asked = false, writing = false, stopping = false;
    bool wroteInBackground = false;
    std::optional<std::string> backgroundFailure;

    /// The changes since the last save, which the store then counts as saved.
    /// Long texts move to the changes, out of memory once written: their values then read them from the file.
    Changes takeChanges() {
        Changes c;
        c.clearAll = clearAll;
        for (auto& key : dirty) {
            auto it = values.find(key);
            if (it == values.end()) {
                c.keys.emplace(key, std::nullopt);
                continue;
            }
            Value& v = it->second;
            if (v.kind == Kind::Text && !v.elsewhere && v.text.size() >= kLongText) {
                v.digest = digestOf(v.text);
                Value moved{Kind::Text, 0, 0, std::move(v.text)};
                v.text = std::string();
                v.elsewhere = true;
                c.keys.emplace(key, std::move(moved));
            } else {
                c.keys.emplace(key, v);
            }
        }
        dirty.clear();
        clearAll = false;
        return c;
    }

    /// Writes changes in one transaction. What failed, or nothing.
    std::optional<std::string> writeChanges(const Changes& c) {
        auto failed = [&](const char* step) {
            std::string why = std::string(step) + ": " + lastError();
            sqlite3_exec(db, "ROLLBACK", nullptr, nullptr, nullptr);
            return std::optional<std::string>(why);
        };
        if (sqlite3_exec(db, "BEGIN IMMEDIATE", nullptr, nullptr, nullptr) != SQLITE_OK)
            return std::optional<std::string>(lastError());
        if (c.clearAll && sqlite3_exec(db, "DELETE FROM preferences", nullptr, nullptr, nullptr) != SQLITE_OK)
            return failed("clearing");
        Statement put(db, "INSERT OR REPLACE INTO preferences (key, kind, value) VALUES (?1, ?2, ?3)");
        Statement drop(db, "DELETE FROM preferences WHERE key = ?1");
        if (put.prepared() != SQLITE_OK || drop.prepared() != SQLITE_OK) return failed("preparing");
        for (auto& [key, value] : c.keys) {
            sqlite3_stmt* s = value ? put.get() : drop.get();
            sqlite3_reset(s);
            sqlite3_bind_text(s, 1, key.data(), static_cast<int>(key.size()), SQLITE_STATIC);
            if (value) {
                auto& v = *value;
                sqlite3_bind_int(s, 2, static_cast<int>(v.kind));
                if (v.kind == Kind::Text)
                    sqlite3_bind_blob64(s, 3, v.text.data(), v.text.size(), SQLITE_STATIC);
                else if (v.kind == Kind::Float)
                    sqlite3_bind_double(s, 3, v.real);
                else
                    sqlite3_bind_int64(s, 3, v.integer);
            }
            if (sqlite3_step(s) != SQLITE_DONE) return failed("writing");
        }
        if (sqlite3_exec(db, "COMMIT", nullptr, nullptr, nullptr) != SQLITE_OK) return failed("committing");
        return std::nullopt;
    }

    /// Tells how a write went, on the game's thread: a failure once, until a write succeeds again.
    void tell(const std::optional<std::string>& failure) {
        if (!failure) {
            saveFailing = false;
            return;
        }
        if (!saveFailing)
            Log::e(
                "[Store] the settings could not be saved to {} ({}); they stay in memory and the next save tries again",
                path, *failure);
        saveFailing = true;
    }
    /// Tells how the writer's last write went, once. Called with `lock` held.
    void tellBackground() {
        if (!wroteInBackground) return;
        wroteInBackground = false;
        tell(backgroundFailure);
    }

    bool write() {
        if (!db) return !fileFailed;
        Changes mine = takeChanges();
        std::unique_lock l(lock);
        done.wait(l, [&] { return !writing; });
        tellBackground();
        Changes all = std::move(handed);
        handed = {};
        asked = false;
        all.add(std::move(mine));
        if (all.empty()) return true;
        writing = true;
        l.unlock();
        auto failure = writeChanges(all);
        l.lock();
        writing = false;
        if (failure) {
            all.add(std::move(handed));
            handed = std::move(all);
        }
        done.notify_all();
        tell(failure);
        return !failure;
    }

    void writeLater() {
        if (!db) return;
        Changes mine = takeChanges();
        std::lock_guard l(lock);
        tellBackground();
        if (mine.empty() && handed.empty()) return;
        handed.add(std::move(mine));
        asked = true;
        if (!writer.joinable()) writer = std::thread([this] { writeInBackground(); });
        wake.notify_one();
    }

    void writeInBackground() {
        std::unique_lock l(lock);
        while (true) {
            wake.wait(l, [&] { return stopping || (asked && !writing); });
            if (stopping) return;
            Changes c = std::move(handed);
            handed = {};
            asked = false;
            writing = true;
            l.unlock();
            auto failure = writeChanges(c);
            l.lock();
            writing = false;
            if (failure) {
                c.add(std::move(handed));
                handed = std::move(c);
            }
            wroteInBackground = true;
            backgroundFailure = failure;
            done.notify_all();
        }
    }

    /// Waits until what was handed to the writer is written (or failed).
    void waitForWriter() {
        std::unique_lock l(lock);
        done.wait(l, [&] { return !writing && !asked; });
    }

    /// Ends the writer once it has finished the write it is doing; what waits is then written by the last save.
    void stopWriter() {
        {
            std::lock_guard l(lock);
            stopping = true;
        }
        wake.notify_one();
        if (writer.joinable()) writer.join();
    }

    /// A long text that is not in memory: from changes not yet written, which stand over the file, or from the
    /// file once no save is under way. Nothing, with an error line, when the file has lost it; nothing, with a
    /// warning, when another copy of the game running on the same file has written another text there since this
    /// store read or wrote it: the other copy's text may belong with values this store does not hold (a stored table
    /// of the servers of another language, beside this store's checksum of its own).
    std::optional<std::string> readElsewhere(std::string_view key, size_t digest) {
        std::unique_lock l(lock);
        done.wait(l, [&] { return !writing; });
        if (auto it = handed.keys.find(key); it != handed.keys.end() && it->second) return it->second->text;
        if (!db) return std::nullopt;
        Statement get(db, "SELECT value FROM preferences WHERE key = ?1 AND kind = ?2");
        if (get.prepared() != SQLITE_OK) return std::nullopt;
        sqlite3_bind_text(get.get(), 1, key.data(), static_cast<int>(key.size()), SQLITE_STATIC);
        sqlite3_bind_int(get.get(), 2, static_cast<int>(Kind::Text));
        if (sqlite3_step(get.get()) != SQLITE_ROW) {
            Log::e("[Store] {} lost the text under {} ({})", path, key, lastError());
            return std::nullopt;
        }
        auto* data = static_cast<const char*>(sqlite3_column_blob(get.get(), 0));
        std::string text(data ? data : "", static_cast<size_t>(sqlite3_column_bytes(get.get(), 0)));
        if (digestOf(text) != digest) {
            Log::w(
                "[Store] the text under {} in {} was written by another run of the game since this one read it; "
                "it is not used",
                key, path);
            return std::nullopt;
        }
        return text;
    }

    const Value* find(std::string_view key, Kind kind) const {
        auto it = values.find(key);
        return it != values.end() && it->second.kind == kind ? &it->second : nullptr;
    }
    void put(std::string_view key, Value v) {
        auto it = values.find(key);
        if (it == values.end())
            values.emplace(std::string(key), std::move(v));
        else
            it->second = std::move(v);
        if (!dirty.contains(key)) dirty.emplace(key);
    }
};

PreferenceStore::PreferenceStore() : _impl(std::make_unique<Impl>()) {}
PreferenceStore::PreferenceStore(const std::string& folder) : _impl(std::make_unique<Impl>()) { _impl->open(folder); }
PreferenceStore::~PreferenceStore() {
    _impl->stopWriter();
    _impl->write();
}

bool PreferenceStore::exists(std::string_view key) const { return _impl->values.find(key) != _impl->values.end(); }
std::optional<PreferenceStore::Kind> PreferenceStore::kindOf(std::string_view key) const {
    auto it = _impl->values.find(key);
    if (it == _impl->values.end()) return std::nullopt;
    return it->second.kind;
}

void PreferenceStore::setInt(std::string_view key, int value) { _impl->put(key, {Kind::Int, value}); }
void PreferenceStore::setInt64(std::string_view key, int64_t value) { _impl->put(key, {Kind::Int64, value}); }
void PreferenceStore::setFloat(std::string_view key, float value) { _impl->put(key, {Kind::Float, 0, value}); }
void PreferenceStore::setText(std::string_view key, std::string_view value) {
    _impl->put(key, {Kind::Text, 0, 0, std::string(value)});
}

int PreferenceStore::getInt(std::string_view key, int fallback) const {
    auto* v = _impl->find(key, Kind::Int);
    return v ? static_cast<int>(v->integer) : fallback;
}
int64_t PreferenceStore::getInt64(std::string_view key, int64_t fallback) const {
    auto* v = _impl->find(key, Kind::Int64);
    return v ? v->integer : fallback;
}
float PreferenceStore::getFloat(std::string_view key, float fallback) const {
    auto* v = _impl->find(key, Kind::Float);
    return v ? static_cast<float>(v->real) : fallback;
}
std::string PreferenceStore::getText(std::string_view key, std::string_view fallback) const {
    auto* v = _impl->find(key, Kind::Text);
    if (v && v->elsewhere) return _impl->readElsewhere(key, v->digest).value_or(std::string(fallback));
    return v ? v->text : std::string(fallback);
}
const std::string* PreferenceStore::findText(std::string_view key) const {
    auto* v = _impl->find(key, Kind::Text);
    if (!v || !v->elsewhere) return v ? &v->text : nullptr;
    // Asked for in place, a long text comes back into memory, where it stays while it is not changed.
    auto text = _impl->readElsewhere(key, v->digest);
    if (!text) return nullptr;
    auto& held = _impl->values.find(key)->second;
    held.text = std::move(*text);
    held.elsewhere = false;
    return &held.text;
}

void PreferenceStore::remove(std::string_view key) {
    auto it = _impl->values.find(key);
    if (it == _impl->values.end()) return;
    _impl->values.erase(it);
    if (!_impl->dirty.contains(key)) _impl->dirty.emplace(key);
}

void PreferenceStore::removeAll() {
    _impl->values.clear();
    _impl->dirty.clear();
    _impl->clearAll = true;
}

bool PreferenceStore::save() { return _impl->write(); }
void PreferenceStore::saveInBackground() { _impl->writeLater(); }
bool PreferenceStore::persistent() const { return _impl->db != nullptr; }
const std::string& PreferenceStore::path() const { return _impl->path; }

std::string PreferenceStore::defaultFolder() {
    const char* data = std::getenv("XDG_DATA_HOME");
    if (data && *data == '/') return (fs::path(data) / "corvane").string();
    const char* home = std::getenv("HOME");
    return (fs::path(home && *home ? home : ".") / ".local" / "share" / "corvane").string();
}

PreferenceStore& PreferenceStore::current() {
    if (!preferenceStoreSlot()) preferenceStoreSlot() = std::make_shared<PreferenceStore>();
    return *preferenceStoreSlot();
}

void PreferenceStore::install(std::shared_ptr<PreferenceStore> store) {
    preferenceStoreSlot() = store ? std::move(store) : std::make_shared<PreferenceStore>();
}

}  // namespace engine
