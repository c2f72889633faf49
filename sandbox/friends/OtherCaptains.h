// The other captains of the server, as the friend and referral screens meet them: made from their ids.
#pragma once
#include <cctype>
#include <cstdint>
#include <string>

#include "others/OtherPlayers.h"
#include "server/Sandbox.h"

namespace sandbox {

/// Ids from 5001.
constexpr int kFirstOther = 5001, kOthers = 40;

inline bool isOther(int64_t id) { return id >= kFirstOther && id < kFirstOther + kOthers; }

/// When another captain last signed in, seen at `now`: each keeps their own hours, so every list that shows them
/// says the same.
inline int64_t lastLoginOf(int64_t id, int64_t now) { return now - (id % 7) * 3600 - (id % 5) * 60; }

/// The record the lists show of another captain.
inline json::object viewOf(int64_t id, int64_t now) {
    return json::object{
        {"info_id", id},          {"player_name", playerName(id)},    {"player_level", playerLevelOf(id)},
        {"tag", playerTagOf(id)}, {"login_at", lastLoginOf(id, now)}, {"captain_view", playerLookOf(id)}};
}

/// Kept records (friends, requests) show the captain's last sign-in as of now, not as of the record's making.
inline void refreshLogins(json::array& records, int64_t now) {
    for (auto& v : records)
        if (v.is_object() && v.as_object().contains("info_id"))
            v.as_object()["login_at"] = lastLoginOf(intAt(v.as_object(), "info_id"), now);
}

/// Captains whose name holds the text, letter case aside; the calling player is among them when their own name
/// matches (the screens leave them out).
inline json::array captainsNamedLike(Call& call, const std::string& text) {
    auto lower = [](std::string s) {
        for (auto& c : s) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
        return s;
    };
    json::array found;
    std::string needle = lower(text);
    for (int64_t id = kFirstOther; id < kFirstOther + kOthers; ++id)
        if (lower(playerName(id)).find(needle) != std::string::npos) found.push_back(viewOf(id, call.now()));
    auto& player = call.state("player");
    if (lower(textAt(player, "name")).find(needle) != std::string::npos) {
        auto me = viewOf(kFirstOther, call.now());
        me["info_id"] = intAt(player, "id");
        me["player_name"] = textAt(player, "name");
        found.push_back(std::move(me));
    }
    return found;
}

}  // namespace sandbox
