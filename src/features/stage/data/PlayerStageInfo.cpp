#include "features/stage/data/PlayerStageInfo.h"

#include "engine/json/Json.h"
#include "foundation/core/TimeControl.h"

namespace features {

bool PlayerReturn::canReturn() const {
    return foundation::TimeControl::getCurrentServerTime() > last_return_at + 18000;
}

using engine::Json;
using engine::JsonBuilder;

const std::vector<std::string>& PlayerStageInfo::roles() {
    static const std::vector<std::string> r{"tanker", "melee_dealer", "range_dealer", "supporter"};
    return r;
}

PlayerStageInfo::PlayerStageInfo(const std::string& text) {
    for (auto& r : roles()) enchant[r] = 1;
    if (text.empty()) return;
    Json j = Json::parse(text);
    if (j.contains("player_stage")) stage = j["player_stage"].asInt();
    if (j.contains("player_mana")) _mana = BBNumber(j["player_mana"].asText()).ToString();
    if (j.contains("metal")) _metal = BBNumber(j["metal"].asText()).ToString();
    if (j.contains("guide_count")) guide_count = j["guide_count"].asInt();
    if (j.contains("enchant_data") && j["enchant_data"].isObject())
        for (auto [role, level] : j["enchant_data"].members()) enchant[std::string(role)] = level.asInt();
    if (j.contains("play_time")) PlayTime = j["play_time"].asInt64();
    if (j.contains("change_at")) change_at = j["change_at"].asInt64();
}

void PlayerStageInfo::setdata(const Json& json) {
    Bean::setdata(json);
    for (auto& r : roles()) enchant.try_emplace(r, 1);
    if (json.contains("stage")) stage = json["stage"].asInt();
    if (json.contains("mana")) _mana = BBNumber(json["mana"].asText()).ToString();
    if (json.contains("metal")) _metal = BBNumber(json["metal"].asText()).ToString();
    if (json.contains("guide_count")) guide_count = json["guide_count"].asInt();
    for (auto& r : roles()) {
        std::string key = "enchant_" + r;
        if (json.contains(key)) enchant[r] = json[key].asInt();
    }
}

void PlayerStageInfo::stamp() {
    if (!SyncStop) change_at = foundation::TimeControl::getCurrentServerTime();
}

void PlayerStageInfo::setMana(const BBNumber& v) {
    _mana = v.ToString();
    stamp();
}

void PlayerStageInfo::setMetal(const BBNumber& v) {
    _metal = v.ToString();
    stamp();
}

int PlayerStageInfo::enchantLevel(const std::string& role) const {
    auto it = enchant.find(role);
    return it == enchant.end() ? 1 : it->second;
}

void PlayerStageInfo::setEnchantLevel(const std::string& role, int level) {
    auto it = enchant.find(role);
    if (it == enchant.end()) return;
    it->second = level;
    stamp();
}

std::vector<std::pair<std::string, std::string>> PlayerStageInfo::getParam() const {
    std::vector<std::pair<std::string, std::string>> p{{"stage", std::to_string(stage)},
                                                       {"mana", getMana().ToString()},
                                                       {"metal", getMetal().ToString()},
                                                       {"guide_count", std::to_string(guide_count)}};
    for (auto& r : roles()) p.emplace_back("enchant_" + r, std::to_string(enchantLevel(r)));
    p.emplace_back("play_time", std::to_string(PlayTime));
    p.emplace_back("sync_count", std::to_string(syncCount));
    return p;
}

std::string PlayerStageInfo::MakeDataToJson() const {
    auto enchantData = JsonBuilder::object();
    for (auto& r : roles()) enchantData.set(r, enchantLevel(r));
    return JsonBuilder::object({{"player_stage", stage},
                                {"player_mana", _mana},
                                {"metal", _metal},
                                {"guide_count", guide_count},
                                {"enchant_data", std::move(enchantData)},
                                {"play_time", PlayTime},
                                {"change_at", change_at}})
        .dump();
}

}  // namespace features
