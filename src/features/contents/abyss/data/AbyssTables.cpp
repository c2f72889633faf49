/*
 * Fills the abyss table rows from JSON and answers the questions that need more than a stored
 * column. Rows run the generic Bean reading first and then convert the columns kept as text, such
 * as attributes, big numbers and reward targets. The constants arrive differently, as a list of
 * field and value pairs that Parse feeds one by one to ApplyEntry. Unknown names end in a fixed
 * default, and a constant that does not parse keeps the value it had.
 */
#include "features/contents/abyss/data/AbyssTables.h"

#include <charconv>
#include <cstdlib>

#include "features/stage/data/StageTables.h"
#include "foundation/core/Locale.h"
#include "foundation/core/ZUtil.h"

namespace features {

using engine::Json;
using foundation::ZUtil;
using T = foundation::ResultItemTarget;

namespace {

// Reads a whole number text or nothing: " +12 " gives 12, while "12x" fails. On failure out is
// untouched, which lets callers keep a default by ignoring the result.
template <class N>
bool readNumber(std::string_view text, N& out) {
    while (!text.empty() && text.front() == ' ') text.remove_prefix(1);
    while (!text.empty() && text.back() == ' ') text.remove_suffix(1);
    // std::from_chars does not accept a leading plus, so it is removed first.
    if (!text.empty() && text.front() == '+') text.remove_prefix(1);
    if (text.empty()) return false;
    N v{};
    auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), v);
    // Covers overflow as well as leftover characters: for an int both "99999999999" and "12.5" are
    // refused.
    if (ec != std::errc() || end != text.data() + text.size()) return false;
    out = v;
    return true;
}

// A name the enum does not know becomes None, so a new kind in the data does not stop the table
// from loading.
T targetOf(const std::string& name) { return ZUtil::parseEnum<T>(name).value_or(T::None); }

T targetMember(const Json& json, const char* key) {
    if (!json.isObject() || !json.contains(key)) return T::None;
    auto text = json[key].isNull() ? std::nullopt : std::optional<std::string>(json[key].asText());
    return text ? targetOf(*text) : T::None;
}

}  // namespace

// Text that names no known attribute is treated as Fire, so a boss has an attribute in every case.
foundation::Attribute AbyssBossModel::AttributeOf(std::string_view text) {
    return ZUtil::parseEnumName<foundation::Attribute>(text).value_or(foundation::Attribute::Fire);
}

void AbyssBossModel::setdata(const Json& json) {
    Bean::setdata(json);
    if (!json.isObject()) return;
    auto text = [&](const char* key) -> std::string {
        return json.contains(key) && !json[key].isNull() ? json[key].asText() : std::string();
    };
    attribute = AttributeOf(text("attribute"));
    // The columns base_atk and base_life feed members with other names, atk and base_hp. A missing
    // column leaves the member as it was, while the attribute above is set anew every time.
    if (json.contains("base_atk")) atk = BBNumber(text("base_atk"));
    if (json.contains("base_life")) base_hp = BBNumber(text("base_life"));
}

std::optional<int> LevelMonsterModel::MonsterId() const {
    // strtol on empty text would consume nothing and still pass the end check below with a 0, so
    // the empty id is turned away here.
    if (monster_id.empty()) return std::nullopt;
    char* end = nullptr;
    long v = std::strtol(monster_id.c_str(), &end, 10);
    // The id counts only if the whole text is a number within int: "1203" gives 1203, "1203a"
    // gives no value.
    if (end != monster_id.c_str() + monster_id.size() || v < INT32_MIN || v > INT32_MAX) return std::nullopt;
    return static_cast<int>(v);
}

// Looked up on first use and then kept. A lookup that found nothing is not remembered, so the next
// call tries again.
Ref<MonsterResourceModel> AbyssBossModel::GetResourceModel() {
    if (!_resourceModel) _resourceModel = StageDataSet::GetMonsterResourceModel(monster_id);
    return _resourceModel;
}

// Goes through the cached resource, which is why it cannot be const. Without a resource the name
// is empty.
std::string AbyssBossModel::GetName() {
    auto resource = GetResourceModel();
    return resource ? foundation::Locale::get(resource->monster_name) : std::string();
}

// Gives the quality one step below the promoted one, so "Epic" is made from "Rare". Names are
// compared exactly, and anything outside the four steps answers "Common".
std::string RunePromotionModel::GetSourceQuality() const {
    if (promotion_quality == "Rare") return "Common";
    if (promotion_quality == "Epic") return "Rare";
    if (promotion_quality == "Legendary") return "Epic";
    if (promotion_quality == "Peerless") return "Legendary";
    return "Common";
}

T AbyssShopModel::rewardTarget() const { return targetOf(reward_type); }
T AbyssShopModel::costTarget() const { return targetOf(cost_type); }

void AbyssRankingRewardBase::setdata(const Json& json) {
    Bean::setdata(json);
    // The targets are set after the generic reading and without checking for presence, so a
    // missing or null column resets its target to None.
    reward_target1 = targetMember(json, "reward_target1");
    reward_target2 = targetMember(json, "reward_target2");
    reward_target3 = targetMember(json, "reward_target3");
    reward_target4 = targetMember(json, "reward_target4");
}

// Expects entries such as {"field": "max_ticket", "value": "5"}, which sets max_ticket to 5. If a
// field is repeated the last readable value wins. The result is never null: input that is not an
// array gives a row of defaults.
Ref<AbyssConstModel> AbyssConstModel::Parse(const Json& token) {
    auto row = Ref<AbyssConstModel>::make();
    if (!token.isArray()) return row;
    for (Json entry : token.elements()) {
        if (!entry.isObject() || !entry.contains("field") || !entry.contains("value")) continue;
        // A null on either side skips the entry, so that constant keeps its default.
        if (entry["field"].isNull() || entry["value"].isNull()) continue;
        row->ApplyEntry(entry["field"].asText(), entry["value"].asText());
    }
    return row;
}

// Searches the int table, then the float table, then the two single fields, and stops at the first
// match. A field found in none of them is ignored, so the server may send constants this code does
// not use.
void AbyssConstModel::ApplyEntry(std::string_view field, std::string_view value) {
    struct IntField {
        const char* name;
        int AbyssConstModel::* member;
    };
    // Maps the server's name to the member it sets. Names are matched letter by letter, so an
    // unusual spelling such as conver_max_daily has to stay as it is. A new int constant needs its
    // member and a row here, or its value is dropped.
    static const IntField ints[] = {
        {"max_ticket", &AbyssConstModel::max_ticket},
        {"max_buy_ticket_count", &AbyssConstModel::max_buy_ticket_count},
        {"ticket_cost", &AbyssConstModel::ticket_cost},
        {"max_battle", &AbyssConstModel::max_battle},
        {"passeasonexp_cash", &AbyssConstModel::passeasonexp_cash},
        {"convert_need_count", &AbyssConstModel::convert_need_count},
        {"convert_reward_count", &AbyssConstModel::convert_reward_count},
        {"conver_max_daily", &AbyssConstModel::conver_max_daily},
        {"max_reforge", &AbyssConstModel::max_reforge},
        {"relationship_pass_max_level", &AbyssConstModel::relationship_pass_max_level},
        {"legacy_layers_unlocked", &AbyssConstModel::legacy_layers_unlocked},
        {"floor300_reward_floor", &AbyssConstModel::floor300_reward_floor},
        {"floor300_reward_mail_id", &AbyssConstModel::floor300_reward_mail_id},
        {"floor300_reward_pick_id", &AbyssConstModel::floor300_reward_pick_id},
        {"duck_unlock_level", &AbyssConstModel::duck_unlock_level},
        {"duck_unlock_floor", &AbyssConstModel::duck_unlock_floor},
        {"duck_initial_slot_count", &AbyssConstModel::duck_initial_slot_count},
        {"duck_unlock_slot_cash", &AbyssConstModel::duck_unlock_slot_cash},
        {"duck_extract_cash", &AbyssConstModel::duck_extract_cash},
        {"duck_max_slot", &AbyssConstModel::duck_max_slot},
        {"duck_lock_max_count", &AbyssConstModel::duck_lock_max_count},
        {"duck_atk_bonus_floor", &AbyssConstModel::duck_atk_bonus_floor},
        {"duck_penetration_bonus_floor", &AbyssConstModel::duck_penetration_bonus_floor},
        {"duck_enable_function1", &AbyssConstModel::duck_enable_function1},
        {"duck_enable_function2", &AbyssConstModel::duck_enable_function2},
        {"duck_profile_max_height", &AbyssConstModel::duck_profile_max_height},
        {"duck_profile_max_weight", &AbyssConstModel::duck_profile_max_weight},
        {"duck_unlock_random_color", &AbyssConstModel::duck_unlock_random_color},
        {"duck_random_color_need_cash", &AbyssConstModel::duck_random_color_need_cash},
        {"unlock_rune_peerless_min", &AbyssConstModel::unlock_rune_peerless_min},
    };
    struct FloatField {
        const char* name;
        float AbyssConstModel::* member;
    };
    static const FloatField floats[] = {
        {"max_hp_reduction", &AbyssConstModel::max_hp_reduction},
        {"max_defense_reduction", &AbyssConstModel::max_defense_reduction},
        {"duck_atk_bonus_rate", &AbyssConstModel::duck_atk_bonus_rate},
        {"duck_penetration_bonus_rate", &AbyssConstModel::duck_penetration_bonus_rate},
    };
    for (auto& f : ints)
        if (field == f.name) {
            // The result is ignored on purpose: a value such as "abc" leaves the member's default
            // in place.
            readNumber(value, this->*f.member);
            return;
        }
    for (auto& f : floats)
        if (field == f.name) {
            // Decimals with a point, whatever the device's language.
            std::string text(value);
            char* end = nullptr;
            float v = std::strtof(text.c_str(), &end);
            // The text must be used up to its end: "0.3" is stored, "0.3%" keeps the default.
            // Unlike readNumber, nothing is trimmed here, so a trailing space also refuses the
            // value.
            if (!text.empty() && end == text.c_str() + text.size()) this->*f.member = v;
            return;
        }
    if (field == "passeasonexp_buy_time") {
        // Handled outside the tables; readNumber takes the number type from the member itself.
        readNumber(value, passeasonexp_buy_time);
        return;
    }
    // Stored as plain text without any parsing, so whoever uses it has to interpret the format.
    if (field == "unlocked_before_create_at") unlocked_before_create_at = std::string(value);
}

}  // namespace features
