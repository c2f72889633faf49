// What both guild bosses do with their parties: the line-up of a party type, the heroes that already fought (kept
// as one text of ids between blanks), and the saving of a new line-up.
#include <algorithm>

#include "guild_boss/GuildBossRules.h"

namespace sandbox {

std::vector<int64_t> partyOfType(Call& call, std::string_view type) {
    for (auto& p : call.list("party")) {
        auto& party = p.as_object();
        if (textAt(party, "type") != type) continue;
        std::vector<int64_t> ids;
        for (int i = 1; i <= 6; ++i) ids.push_back(intAt(party, "hero_" + std::to_string(i)));
        return ids;
    }
    return {};
}

std::vector<int64_t> usedHeroes(const json::object& me) {
    std::vector<int64_t> out;
    for (auto& hero : piecesOf(textAt(me, "battle_hero"))) out.push_back(std::stoll(hero));
    return out;
}

void markUsedHeroes(json::object& me, const std::vector<int64_t>& party) {
    auto used = usedHeroes(me);
    for (int64_t id : party)
        if (id) used.push_back(id);
    std::string heroes;
    for (int64_t id : used) heroes += (heroes.empty() ? "" : " ") + std::to_string(id);
    me["battle_hero"] = heroes;
}

void savePartyOfType(Call& call, std::string_view type) {
    auto ids = call.fieldList("hero_id_arr");
    int64_t preset = call.integer("captain_preset_id");
    int64_t familiar = call.integer("familiar_id");
    if (ids.size() != 6) call.refuse(400, "invalid_party");
    // Six ids, each 0 or a hero the player owns, none twice.
    std::vector<int64_t> line;
    for (auto& piece : ids) {
        int64_t id = 0;
        try {
            id = std::stoll(piece);
        } catch (...) {
            call.refuse(400, "invalid_party");
        }
        if (id == 0) {
            line.push_back(0);
            continue;
        }
        bool owned = std::any_of(call.list("hero").begin(), call.list("hero").end(), [&](auto& h) {
            return intAt(h.as_object(), "hero_id") == id && intAt(h.as_object(), "grade") >= 1;
        });
        if (!owned || std::find(line.begin(), line.end(), id) != line.end()) call.refuse(406, "invalid_party");
        line.push_back(id);
    }
    for (auto& p : call.list("party")) {
        auto& party = p.as_object();
        if (textAt(party, "type") != type) continue;
        for (int i = 0; i < 6; ++i) party["hero_" + std::to_string(i + 1)] = line[i];
        party["captain_preset_id"] = preset;
        party["familiar_id"] = familiar;
        call.reply["party"] = party;
    }
    call.reply["hero_list"] = json::array{};
    call.reply["facility_list"] = json::array{};
}

}  // namespace sandbox
