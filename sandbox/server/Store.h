#pragma once
#include <filesystem>
#include <map>
#include <optional>
#include <string>
#include <vector>

struct sqlite3;
struct sqlite3_stmt;

namespace sandbox {

/// The servers' memory: each account as one JSON text, the login sessions and a few settings, in one SQLite file.
/// Every action runs in one transaction, so a kill loses at most the action in flight. An empty path keeps
/// everything in memory.
class Store {
public:
    explicit Store(const std::filesystem::path& file);
    ~Store();
    Store(const Store&) = delete;
    Store& operator=(const Store&) = delete;

    void begin();
    void commit();
    void rollback();

    std::optional<std::string> account(const std::string& name);
    void putAccount(const std::string& name, const std::string& json);
    std::vector<std::string> accountNames();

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
    std::optional<std::string> selectOne(const char* sql, const std::string& key, int column = 0);
    void upsert(const char* sql, const std::string& a, const std::string& b);

    /// The statement of that text, prepared once and kept: the clock's setting is written every game second.
    sqlite3_stmt* prepared(const char* sql);

    sqlite3* _db = nullptr;
    bool _inTransaction = false;
    std::map<std::string, sqlite3_stmt*, std::less<>> _statements;
};

}  // namespace sandbox
