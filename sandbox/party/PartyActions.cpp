// The player's parties, one per content, and the party presets: saved as the client sends them once the line-up
// is one the player can field.
#include <set>

#include "server/Sandbox.h"

namespace sandbox {
namespace {

// Every content that keeps a party of its own; the islands duel makes its own from the main one.
constexpr const char* kPartyPartyTypes[] = {"Basic",         "Arena",         "ArenaDefense",   "Tower",
                                            "TowerInfinite", "FlyIslandFire", "FlyIslandWater", "FlyIslandEarth",
                                            "FlyIslandWind", "SoulDungeon",   "Raid",           "CaptainPromote",
                                            "Wasteland",     "GVG",           "GuildBoss",      "GuildCashBoss",
                                            "MagiciteMine",  "CaptainAwaken", "EventDungeon",   "StageBoss",
                                            "PetDungeon",    "AbyssDungeon",  "Farm",           "LevelTower"};
constexpr int kPresetCount = 3;

json::object partyOf(const std::string& type, const std::vector<int64_t>& heroes, int64_t captainPreset,
                     int64_t familiar) {
    json::object p{{"type", type}, {"captain_preset_id", captainPreset}, {"familiar_id", familiar}};
    for (size_t i = 0; i < 6; ++i) p["hero_" + std::to_string(i + 1)] = i < heroes.size() ? heroes[i] : 0;
    return p;
}

/// Six ids, each 0 or a hero the player owns, none twice.
std::vector<int64_t> lineUp(Call& call) {
    auto pieces = call.fieldList("hero_id_arr");
    if (pieces.size() != 6) call.refuse(400, "invalid_party");
    std::set<int64_t> owned, seen;
    // A hero of grade 0 is only souls so far.
    for (auto& h : call.list("hero"))
        if (intAt(h.as_object(), "grade") >= 1) owned.insert(intAt(h.as_object(), "hero_id"));
    std::vector<int64_t> ids;
    for (auto& piece : pieces) {
        int64_t id = 0;
        try {
            id = std::stoll(piece);
        } catch (...) {
            call.refuse(400, "invalid_party");
        }
        if (id < 0 || (id > 0 && (!owned.count(id) || !seen.insert(id).second))) call.refuse(406, "invalid_hero");
        ids.push_back(id);
    }
    return ids;
}

void partyChange(Call& call) {
    auto type = call.text("party_type");
    bool known = false;
    for (auto* t : kPartyPartyTypes) known |= type == t;
    if (!known && type != "IslandsBattle") call.refuse(406, "invalid_party_type");
    auto ids = lineUp(call);
    int64_t preset = call.integer("captain_preset_id");
    int64_t familiar = call.integer("familiar_id");
    if (preset < 1 || preset > 2) call.refuse(406, "invalid_captain_preset");
    auto party = partyOf(type, ids, preset, familiar);
    auto& parties = call.list("party");
    bool replaced = false;
    for (auto& p : parties)
        if (textAt(p.as_object(), "type") == type) {
            p = party;
            replaced = true;
        }
    if (!replaced) parties.push_back(party);
    call.reply["party"] = party;
}

json::value* presetAt(Call& call, int64_t id) {
    for (auto& p : call.list("party_preset"))
        if (intAt(p.as_object(), "preset_id") == id) return &p;
    return nullptr;
}

void partyChangePreset(Call& call) {
    int64_t id = call.integer("preset_id");
    auto ids = lineUp(call);
    int64_t captainPreset = call.integer("captain_preset_id");
    int64_t familiar = call.integer("familiar_id");
    auto* preset = presetAt(call, id);
    if (!preset) call.refuse(406, "invalid_preset");
    auto& p = preset->as_object();
    for (size_t i = 0; i < 6; ++i) p["hero_" + std::to_string(i + 1)] = ids[i];
    p["captain_preset_id"] = captainPreset;
    p["familiar_id"] = familiar;
    call.reply["party_preset"] = p;
}

void changePresetName(Call& call) {
    int64_t id = call.integer("preset_id");
    auto name = call.text("preset_name");
    if (name.empty() || name.size() > 48) call.refuse(406, "invalid_name");
    auto* preset = presetAt(call, id);
    if (!preset) call.refuse(406, "invalid_preset");
    preset->as_object()["preset_name"] = name;
    call.reply["party_preset"] = *preset;
}

/// A party of every content and three presets. A new player fields one hero in the slot that is always open; a
/// veteran fields six.
void makeParties(json::object& account, SampleContext& sample) {
    std::vector<int64_t> line =
        sample.veteran() ? std::vector<int64_t>{1, 2, 3, 4, 5, 6} : std::vector<int64_t>{0, 1, 0, 0, 0, 0};
    json::array parties;
    for (auto* type : kPartyPartyTypes) {
        std::string t = type;
        // The guild boss fields a hero of its own, so that it shows apart from the main party.
        auto ids = line;
        if (t == "GuildBoss")
            ids = sample.veteran() ? std::vector<int64_t>{1, 2, 3, 4, 5, 8} : std::vector<int64_t>{0, 2};
        parties.push_back(partyOf(t, ids, 1, sample.veteran() ? 1 : 0));
    }
    account["party"] = std::move(parties);
    json::array presets;
    for (int id = 1; id <= kPresetCount; ++id) {
        auto p = partyOf("", id == 1 ? line : std::vector<int64_t>{}, id == 2 ? 2 : 1, 0);
        p.erase("type");
        p["preset_id"] = id;
        p["preset_name"] = "";
        presets.push_back(std::move(p));
    }
    account["party_preset"] = std::move(presets);
}

json::object partyTable() {
    return json::object{
        {"party_model_set", json::object{{"party_const", json::object{{"preset_count", kPresetCount}}}}}};
}

}  // namespace

void installParty(Server& server) {
    server.table("party", partyTable);
    server.sample(makeParties);
    server.on("party/change", partyChange);
    server.on("party/change_preset", partyChangePreset);
    server.on("party/change_preset_name", changePresetName);
}

}  // namespace sandbox
