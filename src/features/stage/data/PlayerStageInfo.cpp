/*
 * Holds the stage progress and converts it between the device's JSON text, the server's JSON and
 * the form fields of a sync. Loading writes the members directly, while the setters here also go
 * through updateChangeAt, so a load keeps the stamp it read and a change in play gets a new one.
 * Mana and metal are kept as BBNumber text, and every write passes through BBNumber first so that
 * the stored form stays uniform. The roles table ties each role to its name and fixes the order of
 * the enchant fields.
 */
#include "features/stage/data/PlayerStageInfo.h"

#include <cctype>

#include "engine/core/Enum.h"
#include "engine/json/Json.h"
#include "foundation/core/Log.h"
#include "foundation/core/TimeControl.h"

namespace features {

bool PlayerReturn::canReturn() const {
    // The comparison is strict: with a last return at 1000, a server time of 19000 still gives
    // false and 19001 gives true.
    return foundation::TimeControl::getCurrentServerTime() > last_return_at + 18000;
}

using engine::Json;
using engine::JsonBuilder;

const std::vector<std::pair<foundation::Role, std::string>>& PlayerStageInfo::roles() {
    static const std::vector<std::pair<Role, std::string>> r{{Role::Tanker, "tanker"},
                                                             {Role::MeleeDealer, "melee_dealer"},
                                                             {Role::RangeDealer, "range_dealer"},
                                                             {Role::Supporter, "supporter"}};
    return r;
}

namespace {

/// The sync form's field that carries a role's enchant level.
std::string enchantField(foundation::Role role) {
    switch (role) {
        case foundation::Role::Tanker:
            return "enchant_tanker";
        case foundation::Role::MeleeDealer:
            return "enchant_melee_dealer";
        case foundation::Role::RangeDealer:
            return "enchant_range_dealer";
        case foundation::Role::Supporter:
            return "enchant_supporter";
        default:
            return {};
    }
}

/// A role of the device's copy: its enumerator name in any case ("MeleeDealer"), or the sync form's name that
/// earlier copies wrote ("melee_dealer"); anything else counts as the tank, as it always has.
foundation::Role roleOfSaved(std::string_view name) {
    // Dropping underscores and case lets both spellings meet: "MeleeDealer" and "melee_dealer"
    // both become "meleedealer". The cast to unsigned char is needed because std::tolower is
    // undefined for negative char values.
    auto lower = [](std::string_view text) {
        std::string out;
        for (char c : text)
            if (c != '_') out += static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
        return out;
    };
    std::string key = lower(name);
    for (auto& [role, saved] : PlayerStageInfo::roles())
        if (lower(engine::enumName(role)) == key || lower(saved) == key) return role;
    return foundation::Role::Tanker;
}

}  // namespace

// Each role needs an entry from the start, because setEnchantLevel ignores a role that the map
// lacks.
PlayerStageInfo::PlayerStageInfo() {
    for (auto& [role, name] : roles()) _enchantDict[role] = 1;
}

// Delegating to the default constructor first fills in the starting values, so a key absent from
// the text simply keeps its default.
PlayerStageInfo::PlayerStageInfo(const std::string& text) : PlayerStageInfo() {
    if (text.empty()) {
        foundation::Log::i("==========Make New Sync Data From Local Data==========");
        return;
    }
    Json j = Json::parse(text);
    if (j.contains("player_stage")) _cryptStage = j["player_stage"].asInt();
    if (j.contains("player_mana")) _cryptMana = BBNumber(j["player_mana"].asText()).ToString();
    if (j.contains("metal")) _cryptMetal = BBNumber(j["metal"].asText()).ToString();
    if (j.contains("guide_count")) _cryptGuideCount = j["guide_count"].asInt();
    if (j.contains("enchant_data") && j["enchant_data"].isObject())
        for (auto [role, level] : j["enchant_data"].members()) _enchantDict[roleOfSaved(role)] = level.asInt();
    if (j.contains("play_time")) PlayTime = j["play_time"].asInt64();
    // The saved stamp is taken over as it is. Using the setters above would have stamped the copy
    // with the present time and made old progress look new.
    if (j.contains("change_at")) change_at = j["change_at"].asInt64();
}

void PlayerStageInfo::setdata(const Json& json) {
    Bean::setdata(json);
    // try_emplace adds only the roles that are absent and leaves levels already held untouched.
    for (auto& [role, name] : roles()) _enchantDict.try_emplace(role, 1);
    // The server says "stage" and "mana" where the device's copy says "player_stage" and
    // "player_mana", so the two readers can't be swapped. A reply with only some keys changes only
    // those values.
    if (json.contains("stage")) _cryptStage = json["stage"].asInt();
    if (json.contains("mana")) _cryptMana = BBNumber(json["mana"].asText()).ToString();
    if (json.contains("metal")) _cryptMetal = BBNumber(json["metal"].asText()).ToString();
    if (json.contains("guide_count")) _cryptGuideCount = json["guide_count"].asInt();
    for (auto& [role, name] : roles()) {
        std::string key = enchantField(role);
        if (json.contains(key)) _enchantDict[role] = json[key].asInt();
    }
    if (json.contains("play_time")) PlayTime = json["play_time"].asInt64();
}

void PlayerStageInfo::updateChangeAt() {
    if (!SyncStop) change_at = foundation::TimeControl::getCurrentServerTime();
}

void PlayerStageInfo::setMana(const BBNumber& v) {
    _cryptMana = v.ToString();
    updateChangeAt();
}

void PlayerStageInfo::setMetal(const BBNumber& v) {
    _cryptMetal = v.ToString();
    updateChangeAt();
}

void PlayerStageInfo::setGuideCount(int count) {
    _cryptGuideCount = count;
    updateChangeAt();
}

int PlayerStageInfo::getEnchantLevel(Role role) const {
    auto it = _enchantDict.find(role);
    return it == _enchantDict.end() ? 1 : it->second;
}

void PlayerStageInfo::setEnchantLevel(Role role, int level) {
    auto it = _enchantDict.find(role);
    // A role without an entry returns before the stamp, so an ignored call does not make the
    // record look newer.
    if (it == _enchantDict.end()) return;
    it->second = level;
    updateChangeAt();
}

int PlayerStageInfo::enchantLevel(const std::string& role) const {
    for (auto& [r, name] : roles())
        if (name == role) return getEnchantLevel(r);
    return 1;
}

void PlayerStageInfo::setEnchantLevel(const std::string& role, int level) {
    for (auto& [r, name] : roles())
        if (name == role) setEnchantLevel(r, level);
}

std::vector<std::pair<std::string, std::string>> PlayerStageInfo::getParam() const {
    std::vector<std::pair<std::string, std::string>> p{{"stage", std::to_string(_cryptStage)},
                                                       {"mana", _cryptMana},
                                                       {"metal", _cryptMetal},
                                                       {"guide_count", std::to_string(_cryptGuideCount)}};
    for (auto& [role, name] : roles()) p.emplace_back(enchantField(role), std::to_string(getEnchantLevel(role)));
    p.emplace_back("play_time", std::to_string(PlayTime));
    // The count is sent as it stands; building the form does not advance it.
    p.emplace_back("sync_count", std::to_string(syncCount));
    return p;
}

namespace {
JsonBuilder enchantObject(const std::map<foundation::Role, int>& levels) {
    auto data = JsonBuilder::object();
    // Members are named by enumerator, in the map's key order; roleOfSaved turns these names back
    // into roles.
    for (auto& [role, level] : levels) data.set(engine::enumName(role), level);
    return data;
}
}  // namespace

std::string PlayerStageInfo::getEnchantDataToJson() const { return enchantObject(_enchantDict).dump(); }

// The keys must match those the text constructor reads. The player id and sync count are not
// written, so a restored record starts with 0 and 1 for them.
std::string PlayerStageInfo::MakeDataToJson() const {
    return JsonBuilder::object({{"player_stage", _cryptStage},
                                {"player_mana", _cryptMana},
                                {"metal", _cryptMetal},
                                {"guide_count", _cryptGuideCount},
                                {"enchant_data", enchantObject(_enchantDict)},
                                {"play_time", PlayTime},
                                {"change_at", change_at}})
        .dump();
}

}  // namespace features
