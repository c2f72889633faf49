// Other players' text as a careless or hostile player writes it. With the servers' `hostileText` switch on, every
// reply's texts that other players wrote (names, guild names, notices and introductions, chat lines, the owners and
// visitors of farms, opponents) come out with markup, control characters, right-to-left marks, words of 200
// letters and mixed scripts, and some names empty, the same text always spoiled the same way. The player's own
// records stay as they are.
#include <algorithm>
#include <array>
#include <string>
#include <string_view>

#include "others/OthersText.h"

#include "server/Sandbox.h"

namespace sandbox {
namespace {

/// Keys that always hold another player's words when they are not the caller's own.
constexpr std::array<std::string_view, 14> kOthersKeys = {
    "player_name",       "guild_name", "opponent_name", "owner_name", "visitor_name",  "leader_name",   "create_name",
    "first_player_name", "rival_name", "notice",        "intro",      "target_name_1", "target_name_2", "nickname"};

bool onlyDigits(std::string_view s) {
    for (char c : s)
        if (c < '0' || c > '9') return false;
    return true;
}

}  // namespace

std::string hostileText(std::string_view plain, bool name) {
    std::string s(plain), mark(kOthersMark);
    std::string longWord = mark + std::string(199, 'W');
    switch (checksumOf(plain) % 7) {
        case 0:
            return "<b>" + mark + s + "</b><size=90><color=#ff00ff>!</color></size><sprite=missing>";
        case 1:
            return mark + s + "\x01\x07\t\x1b[2J\r\n\x7f" + "end";
        case 2:
            return "\xE2\x80\xAE" + mark + s + "\xE2\x80\x8F \xD8\xA7\xD8\xB3\xD9\x85\xE2\x80\xAC";  // RLO, RLM, PDF
        case 3:
            return longWord;
        case 4:
            return mark + s +
                   " \xE9\xBE\x8D\xE3\x81\xAE\xE5\x90\x8D \xD0\x98\xD0\xBC\xD1\x8F "
                   "\xE0\xB8\x8A\xE0\xB8\xB7\xE0\xB9\x88\xE0\xB8\xAD \xF0\x9F\x90\x89";
        case 5:
            if (name) return "";
            [[fallthrough]];
        default:
            return "<color=red>" + mark + s + "</color>\xE2\x80\xAE\x01" + longWord +
                   " \xE5\x90\x8D\xE5\x89\x8D &amp; &lt;b&gt;";
    }
}

namespace {

bool isCallers(const json::object& o, int64_t me) {
    // A row that carries a player's view is that player's, whoever else it names: a request the caller received
    // names the caller as the one asked, and shows the one who asked.
    if (auto* v = o.if_contains("info_id")) return intOf(*v, -1) == me;
    for (const char* key : {"player_id", "info_id", "id", "target_player_id", "guild_player_id"})
        if (auto* v = o.if_contains(key); v && intOf(*v, -1) == me) return true;
    return false;
}

/// Lists whose rows are other players named by a bare "id" (the players the caller blocked).
constexpr std::array<std::string_view, 2> kPlayerLists = {"chat_block_list", "player_name_view_list"};

void spoil(json::value& value, int64_t me, bool players = false) {
    if (value.is_array()) {
        for (auto& v : value.as_array()) spoil(v, me, players);
        return;
    }
    if (!value.is_object()) return;
    auto& o = value.as_object();
    bool mine = isCallers(o, me);
    // A bare "name" is a player's or a guild's only in a row that names one; "message" is a player's in a chat line.
    bool namesSomeone = players || o.contains("player_id") || o.contains("guild_id") || o.contains("info_id") ||
                        o.contains("leader_id");
    bool chatLine = o.contains("chat_id");
    for (auto& [key, v] : o) {
        if (v.is_string()) {
            if (mine) continue;
            std::string_view k = key;
            bool others = false;
            for (auto ok : kOthersKeys) others = others || k == ok;
            others = others || (k == "name" && namesSomeone) || (k == "message" && chatLine);
            std::string_view text = v.as_string();
            // Only a player's name comes empty: the servers take no empty line, notice, introduction or guild name.
            bool guildRow = (o.contains("guild_id") || o.contains("leader_id")) && !o.contains("player_id") &&
                            !o.contains("info_id");
            bool guildName = k == "guild_name" || (k == "name" && guildRow);
            bool name = !guildName && (k == "nickname" || (k.size() >= 4 && k.substr(k.size() - 4) == "name"));
            if (others && !text.empty() && !onlyDigits(text)) v = hostileText(text, name);
        } else {
            spoil(v, me);
        }
    }
}

}  // namespace

void installOthersText(Server& server) {
    server.afterAction([](Call& call) {
        if (!call.sandbox().switches().hostileText || call.action().rfind("model/", 0) == 0) return;
        auto* player = call.readAccount().if_contains("player");
        int64_t me = player && player->is_object() ? intAt(player->as_object(), "id", -1) : -1;
        for (auto& [key, v] : call.reply) {
            // The player's own record, with their own guild's name, stays.
            if (key == "player") continue;
            spoil(v, me, std::find(kPlayerLists.begin(), kPlayerLists.end(), key) != kPlayerLists.end());
        }
    });
}

}  // namespace sandbox
