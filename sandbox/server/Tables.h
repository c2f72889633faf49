#pragma once
#include <map>
#include <string>
#include <string_view>
#include <vector>

#include "server/Json.h"

namespace sandbox {

class Server;

/// The static tables of "model/list", each with its checksum. The client loads its tables by these keys, so all
/// of them are always listed; a key whose feature has no table yet is an empty object.
class Tables {
public:
    /// The keys the client loads, in its order.
    static const std::vector<std::string>& clientKeys();

    /// Builds every table, a term table for the term that holds `now`.
    void build(const Server& server, int64_t now);
    /// Builds that table again and gives it a new checksum, as a server update would.
    void change(const Server& server, std::string_view key, int64_t now);
    /// Builds again each term table whose term has passed by `now`.
    void follow(const Server& server, int64_t now);

    bool has(std::string_view key) const { return _tables.find(key) != _tables.end(); }
    /// The table, or an empty object when there is none.
    const json::object& get(std::string_view key) const;
    int64_t checksum(std::string_view key) const;
    const std::vector<std::string>& keys() const { return _order; }

private:
    struct Entry {
        json::object table;
        int revision = 0;
        int64_t checksum = 0;
        /// The term the table was built for (term tables only).
        int64_t term = 0;
    };
    void put(const std::string& key, json::object table, int revision);
    /// Builds the table of a key as the server has it at `now`.
    void make(const Server& server, const std::string& key, int revision, int64_t now);

    std::map<std::string, Entry, std::less<>> _tables;
    std::vector<std::string> _order;
};

}  // namespace sandbox
