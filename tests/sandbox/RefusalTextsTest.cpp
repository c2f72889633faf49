// Every refusal the servers can send is told to the player in words of its own. A refused action's popup looks the
// code up under "SERVER_" and the code; for 401 and 403 the common popup takes the reply's status line ("Unauthorized")
// as its key. Each of those keys needs its text in both columns, or the player reads the general refusal message. The
// codes are read from the servers' own sources, so that a new code without a text fails here.
#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <filesystem>
#include <fstream>
#include <map>
#include <optional>
#include <set>
#include <sstream>
#include <string>
#include <vector>

namespace sandbox_testing {
namespace refusal_texts_test {
namespace {

namespace fs = std::filesystem;

/// The codes no real client meets, which keep the general message.
const std::map<std::string, std::string>& untold() {
    static const std::map<std::string, std::string> codes = [] {
        std::map<std::string, std::string> c = {
            // The transport: requests the client never makes.
            {"invalid_path", "a path that does not decode"},
            {"invalid_form", "a form that does not parse"},
            {"unknown_action", "an action the servers do not have"},
            {"method_not_allowed", "a content request that is not a read"},
            {"forbidden", "a content path that leaves the package folder"},
            {"not_found", "an unknown site, content file or access text; the downloads tell their own failures"},
            {"not_found_model", "a table the servers do not hold; the client asks for the ones they list"},
            {"invalid_client_key", "the client's key comes with the endpoint file the servers write"},
            // The servers' own data.
            {"no_rows", "an event table of the servers without rows; a 500 is told as the servers' error"},
        };
        // A malformed field (400): the client writes these fields from its own state and the servers' tables.
        for (const char* code :
             {"invalid_parameter", "bad_land_index",       "bad_slot_index",      "bad_count",
              "bad_buy_count",     "bad_dress_type",       "bad_owner_player_id", "invalid_params",
              "invalid_list",      "invalid_mission_list", "invalid_stones",      "invalid_hide",
              "invalid_type",      "invalid_rank_type",    "invalid_cost_type",   "invalid_sweep_bonus_type",
              "invalid_gender",    "wrong_type",           "no_such_floor",       "no_such_item",
              "no_such_offer"})
            c[code] = "a malformed field";
        return c;
    }();
    return codes;
}

struct Source {
    std::string path, text;
};

std::vector<Source> serverSources() {
    std::vector<Source> out;
    for (auto& f : fs::recursive_directory_iterator("sandbox")) {
        auto ext = f.path().extension();
        if (ext != ".cpp" && ext != ".h") continue;
        std::ifstream in(f.path());
        std::stringstream s;
        s << in.rdbuf();
        out.push_back({f.path().generic_string(), s.str()});
    }
    return out;
}

bool identifierChar(char c) { return std::isalnum(static_cast<unsigned char>(c)) || c == '_'; }

std::string trim(std::string s) {
    while (!s.empty() && std::isspace(static_cast<unsigned char>(s.back()))) s.pop_back();
    size_t b = 0;
    while (b < s.size() && std::isspace(static_cast<unsigned char>(s[b]))) ++b;
    return s.substr(b);
}

/// The arguments of the call whose '(' is at `open`, split at their own commas, and where the call ends.
std::vector<std::string> arguments(const std::string& s, size_t open, size_t* end = nullptr) {
    std::vector<std::string> args(1);
    int depth = 0;
    for (size_t i = open + 1; i < s.size(); ++i) {
        char c = s[i];
        if (c == '"' || c == '\'') {
            size_t j = i + 1;
            while (j < s.size() && s[j] != c) j += s[j] == '\\' ? 2 : 1;
            args.back() += s.substr(i, j - i + 1);
            i = j;
            continue;
        }
        if (c == '(' || c == '{' || c == '[') ++depth;
        if (c == ')' || c == '}' || c == ']') {
            if (depth == 0) {
                if (end) *end = i;
                for (auto& a : args) a = trim(a);
                return args;
            }
            --depth;
        }
        if (c == ',' && depth == 0)
            args.emplace_back();
        else
            args.back() += c;
    }
    return {};
}

std::vector<std::string> literals(const std::string& s) {
    std::vector<std::string> out;
    for (size_t i = s.find('"'); i != std::string::npos; i = s.find('"', i + 1)) {
        size_t j = s.find('"', i + 1);
        if (j == std::string::npos) break;
        out.push_back(s.substr(i + 1, j - i - 1));
        i = j;
    }
    return out;
}

/// The code a whole argument names when it is one text as written, or two picked by a condition.
std::optional<std::vector<std::string>> written(const std::string& arg) {
    auto texts = literals(arg);
    if (texts.size() == 1 && arg == "\"" + texts[0] + "\"") return texts;
    auto ask = arg.find('?');
    if (texts.size() == 2 && ask != std::string::npos &&
        trim(arg.substr(ask + 1)) == "\"" + texts[0] + "\" : \"" + texts[1] + "\"")
        return texts;
    return std::nullopt;
}

/// The top-level function around a place in a source: where its first line starts, its name and its parameters'
/// names.
struct Function {
    size_t start = std::string::npos;
    std::string name;
    std::vector<std::string> parameters;
};

Function enclosing(const std::string& s, size_t at) {
    Function f;
    for (size_t line = s.rfind('\n', at); line != std::string::npos && line > 0; line = s.rfind('\n', line - 1)) {
        char first = s[line + 1];
        auto eol = s.find('\n', line + 1);
        auto open = s.find('(', line + 1);
        if (!std::isalpha(static_cast<unsigned char>(first)) || open > eol) continue;
        size_t b = open;
        while (b > line + 1 && identifierChar(s[b - 1])) --b;
        f.start = line + 1;
        f.name = s.substr(b, open - b);
        for (auto& p : arguments(s, open)) {
            auto name = trim(p.substr(0, p.find('=')));
            size_t n = name.size();
            while (n > 0 && identifierChar(name[n - 1])) --n;
            f.parameters.push_back(name.substr(n));
        }
        return f;
    }
    return f;
}

struct Found {
    std::map<std::string, std::set<int>> statuses;        // code → the statuses it is sent with
    std::map<std::string, std::set<std::string>> places;  // code → the sources that send or pass it
    std::vector<std::string> unread;                      // refusals whose code the check cannot read
};

void add(Found& found, const std::string& code, int status, const std::string& path) {
    if (code.empty()) return;
    found.statuses[code].insert(status);
    found.places[code].insert(path);
}

/// The codes a function's callers pass at one of its parameters, with a prefix the function adds.
void passed(const std::vector<Source>& sources, const Source& home, const Function& f, size_t index,
            const std::string& prefix, int status, const std::string& where, Found& found) {
    int calls = 0;
    for (auto& src : sources) {
        const std::string& s = src.text;
        for (size_t i = s.find(f.name + "("); i != std::string::npos; i = s.find(f.name + "(", i + 1)) {
            if (i > 0 && identifierChar(s[i - 1])) continue;
            if (&src == &home && i >= f.start && i < s.find('\n', f.start)) continue;  // the definition itself
            auto args = arguments(s, i + f.name.size());
            if (args.size() != f.parameters.size()) continue;
            auto code = written(args[index]);
            if (!code) {
                found.unread.push_back(src.path + ": " + f.name + " is passed " + args[index]);
                continue;
            }
            for (auto& c : *code) add(found, prefix + c, status, src.path);
            ++calls;
        }
    }
    if (calls == 0) found.unread.push_back(where + ": nothing passes a code to " + f.name);
}

/// What an argument that is not written out carries: a parameter of its function, with or without a written prefix,
/// or the error the action wrote for one item of its reply.
void forwarded(const std::vector<Source>& sources, const Source& src, size_t at, const std::string& arg, int status,
               Found& found) {
    const std::string& s = src.text;
    std::string where = src.path + ": refuse(" + std::to_string(status) + ", " + arg + ")";
    auto f = enclosing(s, at);
    std::string prefix, name = arg;
    auto texts = literals(arg);
    if (texts.size() == 1 && arg.starts_with("\"" + texts[0] + "\"")) {
        // A written prefix and a parameter: "bad_" + std::string(name).
        name = trim(arg.substr(texts[0].size() + 2));
        if (name.starts_with("+")) {
            prefix = texts[0];
            name = trim(name.substr(1));
            if (name.starts_with("std::string(") && name.ends_with(")")) name = name.substr(12, name.size() - 13);
        }
    }
    for (size_t p = 0; p < f.parameters.size(); ++p)
        if (f.parameters[p] == name) return passed(sources, src, f, p, prefix, status, where, found);
    if (texts.size() == 1 && texts[0] == "error" && f.start != std::string::npos) {
        int written = 0;
        auto body = s.substr(f.start, at - f.start);
        for (const std::string assign : {"error = ", "[\"error\"] = "}) {
            for (size_t i = body.find(assign); i != std::string::npos; i = body.find(assign, i + 1)) {
                if (assign[0] == 'e' && i > 0 && identifierChar(body[i - 1])) continue;
                size_t from = i + assign.size();
                for (auto& c : literals(body.substr(from, body.find(';', from) - from))) {
                    add(found, c, status, src.path);
                    written += !c.empty();
                }
            }
        }
        if (written > 0) return;
    }
    found.unread.push_back(where);
}

Found refusalCodes(const std::vector<Source>& sources) {
    Found found;
    for (auto& src : sources) {
        const std::string& s = src.text;
        for (const std::string call : {"refuse(", "refusal("}) {
            for (size_t i = s.find(call); i != std::string::npos; i = s.find(call, i + 1)) {
                if (i > 0 && identifierChar(s[i - 1])) continue;
                auto args = arguments(s, i + call.size() - 1);
                // Only a refusal with its status written out: the declarations and the test tools' own failures
                // (which take a status and a message given from outside) are not the servers' codes.
                if (args.size() != 2 || args[0].size() != 3 || !std::isdigit(static_cast<unsigned char>(args[0][0])))
                    continue;
                int status = std::stoi(args[0]);
                if (auto code = written(args[1]))
                    for (auto& c : *code) add(found, c, status, src.path);
                else
                    forwarded(sources, src, i, args[1], status, found);
            }
        }
    }
    return found;
}

/// Each text key with its two columns.
std::map<std::string, std::pair<std::string, std::string>> texts() {
    std::map<std::string, std::pair<std::string, std::string>> out;
    for (auto& f : fs::recursive_directory_iterator("content")) {
        if (f.path().filename() != "texts.tsv") continue;
        std::ifstream in(f.path());
        std::string line;
        while (std::getline(in, line)) {
            if (line.empty() || line[0] == '#') continue;
            std::vector<std::string> cells;
            std::stringstream row(line);
            for (std::string cell; std::getline(row, cell, '\t');) cells.push_back(cell);
            cells.resize(3);
            out[cells[0]] = {cells[1], cells[2]};
        }
    }
    return out;
}

TEST(RefusalTexts, EveryCodeTheServersSendHasItsTextInBothColumns) {
    ASSERT_TRUE(fs::is_directory("sandbox") && fs::is_directory("content"))
        << "the tests run from the repository's root";
    auto sources = serverSources();
    auto found = refusalCodes(sources);
    EXPECT_TRUE(found.unread.empty()) << "refusals whose code this check cannot read (write the code out, or teach "
                                         "the check the way it is passed):\n"
                                      << ::testing::PrintToString(found.unread);
    ASSERT_GT(found.statuses.size(), 400u);
    // The codes that are passed on rather than written at the refusal are found too.
    for (const char* code : {"lack_coast_shovel", "farm_land_ripe", "farm_fruit_sell_limit_exceeded", "bad_land_index",
                             "not_enough_gacha_mileage_pickup"})
        EXPECT_TRUE(found.statuses.contains(code)) << code;

    // The client's own code for a failure whose reply could not be read: the failure paths look it up as one of the
    // servers'.
    found.statuses["DATA_PARSE_ERROR"].insert(0);
    auto all = texts();
    for (auto& [code, statuses] : found.statuses) {
        if (untold().contains(code)) continue;
        std::set<std::string> keys = {"SERVER_" + code};
        if (statuses.contains(401)) keys.insert("Unauthorized");
        if (statuses.contains(403)) keys.insert("Forbidden");
        for (auto& key : keys) {
            auto t = all.find(key);
            EXPECT_TRUE(t != all.end() && !t->second.first.empty() && !t->second.second.empty())
                << "the refusal " << code << " has no text in both columns under " << key;
        }
    }
    for (auto& [code, why] : untold())
        EXPECT_TRUE(found.statuses.contains(code))
            << code << " (" << why << ") is no longer sent: take it off the list";

    // The islands' screens look a refusal up by its own code and show the code where the texts lack it, so every
    // code of the islands' actions has its text under the code itself as well.
    for (auto& [code, places] : found.places) {
        bool islands = std::any_of(places.begin(), places.end(),
                                   [](const std::string& path) { return path.find("/islands/") != std::string::npos; });
        if (!islands || untold().contains(code)) continue;
        auto t = all.find(code);
        EXPECT_TRUE(t != all.end() && !t->second.first.empty() && !t->second.second.empty())
            << "the islands' refusal " << code << " has no text in both columns under its own code";
    }
}

}  // namespace
}  // namespace refusal_texts_test
}  // namespace sandbox_testing
