#pragma once
#include <cstdint>
#include <filesystem>
#include <map>
#include <optional>
#include <string>
#include <vector>

struct sqlite3;
struct sqlite3_stmt;

namespace sandbox {

/// The servers' memory: each account as the JSON texts of its top-level keys, the login sessions and a few
/// settings, in one SQLite file. An action writes only the keys it changed, in one transaction, so a kill loses at
/// most the action in flight. An empty path keeps everything in memory.
class Store {
public:
    explicit Store(const std::filesystem::path& file);
    ~Store();
    Store(const Store&) = delete;
    Store& operator=(const Store&) = delete;

    void begin();
    void commit();
    void rollback();

    /// One top-level key of an account: its place among the account's keys and its value's JSON text.
    struct Part {
        std::string key;
        int64_t place = 0;
        std::string text;
    };
    /// An account's parts in the order of its keys; none for an account never stored.
    std::vector<Part> account(const std::string& name);
    /// Writes these parts of an account over the ones it had. `whole` first takes away every part it had, for an
    /// account written anew.
    void putAccount(const std::string& name, const std::vector<Part>& parts, bool whole);
    std::vector<std::string> accountNames();
    /// Changes whenever another connection commits to the file: what was read before may be stale.
    int64_t dataVersion();

    struct Session {
        std::string account;
        std::string device;
    };
    std::optional<Session> session(const std::string& token);
    void putSession(const std::string& token, const Session& session);

    std::optional<std::string> setting(const std::string& key);
    void putSetting(const std::string& key, const std::string& value);

private:
    void exec(const char* sql);
    /// Accounts kept by earlier versions as one JSON text each are split into their parts.
    void splitWholeAccounts();
    std::optional<std::string> selectOne(const char* sql, const std::string& key, int column = 0);
    void upsert(const char* sql, const std::string& a, const std::string& b);

    /// The statement of that text, prepared once and kept: the same few are run at every action.
    sqlite3_stmt* prepared(const char* sql);

    sqlite3* _db = nullptr;
    bool _inTransaction = false;
    std::map<std::string, sqlite3_stmt*, std::less<>> _statements;
};

}  // namespace sandbox
