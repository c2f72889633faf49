/*
 * Turns server JSON and table data into the player's abyss records. PlayerAbyss builds the
 * battle's enemy from the boss model of its floor and the rune reductions held by
 * AbyssDungeonDataSet. The roll-back reward and the duck types are read key by key through shared
 * helpers that answer malformed numbers with 0 or a fallback. Both duck setdata methods walk
 * beanFields() first and then handle the members that may arrive in several shapes.
 */
#include "features/contents/abyss/data/AbyssPlayer.h"

#include <cmath>

#include "features/battle/battle/records/BossRecord.h"
#include "features/battle/battle/records/CombatUnitInfo.h"
#include "features/contents/abyss/data/AbyssDungeonDataSet.h"
#include "features/stage/data/StageTables.h"

namespace features {

using engine::Json;
using foundation::StatType;

AbyssSeasonState AbyssSeasonStateOf(const std::string& text) {
    static const std::pair<const char*, AbyssSeasonState> states[] = {
        {"notStarted", AbyssSeasonState::NotStarted},
        {"running", AbyssSeasonState::Running},
        {"waiting", AbyssSeasonState::Waiting},
        {"calculating", AbyssSeasonState::Calculating},
        {"done", AbyssSeasonState::Done},
    };
    // The match is exact, so "Running" with a capital is Undone, as is the empty state of a season
    // not yet filled.
    for (auto& [name, state] : states)
        if (text == name) return state;
    return AbyssSeasonState::Undone;
}

std::vector<std::shared_ptr<CombatUnitInfo>> PlayerAbyss::MakeAbyssEnemyInfo() const {
    auto boss = AbyssDungeonDataSet::GetAbyssBossModel(floor);
    if (!boss) return {};
    auto info = MakeBossRecord(*boss, BossLook::Of(*boss, CombatUnitType::boss), boss->atk, BBNumber(boss->def),
                               boss->base_hp, BBNumber(boss->penetration));
    // The runes weaken the boss: it keeps its whole maximum but starts with less health, and its armour is cut.
    float hpCut = AbyssDungeonDataSet::GetAbyssRuneHpReductionRateForBossCombat();
    // With 1000 base health and a cut of 0.25 the boss starts at 750. Without a cut the base value
    // is taken as it is and not sent through a float product.
    info->m_remainHp = hpCut > 0 ? boss->base_hp * BBNumber(1.0f - hpCut) : boss->base_hp;
    info->abyssBossArmorMaxCutRate = AbyssDungeonDataSet::GetAbyssRuneDefenseReductionRateForBossCombat();
    return {info};
}

namespace {

// Accepts an integer, a double without a fraction or decimal text; everything else gives 0, so a
// caller cannot tell a bad member from a real 0.
int64_t longOf(const Json& json, const char* key) {
    if (!json.contains(key)) return 0;
    Json v = json[key];
    if (v.isInteger()) return v.asInt64();
    if (v.isDouble()) {
        double d = v.asDouble();
        // 12.0 becomes 12 while 12.5 becomes 0. The 9e18 bound lies just under the int64 limit,
        // because casting a larger double would be undefined.
        return std::isfinite(d) && d == std::trunc(d) && std::abs(d) < 9e18 ? static_cast<int64_t>(d) : 0;
    }
    if (v.isText()) {
        auto text = std::string(v.text());
        if (text.empty()) return 0;
        char* end = nullptr;
        long long n = std::strtoll(text.c_str(), &end, 10);
        // The number must reach the end of the text: "42" gives 42, "42x" gives 0.
        return end == text.c_str() + text.size() ? n : 0;
    }
    return 0;
}

int intOf(const Json& json, const char* key) {
    int64_t v = longOf(json, key);
    // A value outside int gives 0 instead of wrapping: 3000000000 does not turn into a negative
    // number.
    return v >= INT32_MIN && v <= INT32_MAX ? static_cast<int>(v) : 0;
}

}  // namespace

// Never returns null. A non-object gives a record of defaults, for which CanClaim() is true and
// HasAnyReward() is false, so the two answers have to be read together.
Ref<PlayerAbyssRollbackReward> PlayerAbyssRollbackReward::Read(const Json& json) {
    auto r = Ref<PlayerAbyssRollbackReward>::make();
    if (!json.isObject()) return r;
    r->season_id = intOf(json, "season_id");
    r->source_season_id = intOf(json, "source_season_id");
    r->source_best_floor = intOf(json, "source_best_floor");
    r->settlement_floor = intOf(json, "settlement_floor");
    r->applied_floor = intOf(json, "applied_floor");
    r->applied_best_floor = intOf(json, "applied_best_floor");
    r->reward_ticket = intOf(json, "reward_ticket");
    r->reward_blackcash = longOf(json, "reward_blackcash");
    r->reward_abyss_stone = intOf(json, "reward_abyss_stone");
    r->claimed = intOf(json, "claimed");
    r->floor_applied = intOf(json, "floor_applied");
    r->claimed_at = longOf(json, "claimed_at");
    // Entries that are not objects are dropped, but an object with a missing count stays in the
    // list with count 0; HasAnyReward() therefore checks the counts and not the size.
    if (json.contains("random_resource_rewards") && json["random_resource_rewards"].isArray())
        for (Json e : json["random_resource_rewards"].elements())
            if (e.isObject()) r->random_resource_rewards.push_back({intOf(e, "reward_id"), intOf(e, "count")});
    return r;
}

bool PlayerAbyssRollbackReward::HasAnyReward() const {
    if (reward_ticket > 0 || reward_blackcash > 0 || reward_abyss_stone > 0) return true;
    for (auto& r : random_resource_rewards)
        if (r.count >= 1) return true;
    return false;
}

void AbyssDuckPanelSlot::setdata(const Json& json) {
    Bean::setdata(json);
    if (!json.isObject()) return;
    // These three ids are not in the slot's BEAN_FIELDS. They are assigned on each object read, so
    // a slot whose rune is now null goes back to 0 and HasInlaidRune() turns false.
    rune_instance_id = ParseNullableLong(json, "rune_instance_id");
    rune_id = ParseNullableInt(json, "rune_id");
    rune_config_id = ParseNullableInt(json, "rune_config_id");
}

int64_t AbyssDuckPanelSlot::ParseNullableLong(const Json& json, const char* key) {
    if (!json.contains(key) || json[key].isNull()) return 0;
    return longOf(json, key);
}

int AbyssDuckPanelSlot::ParseNullableInt(const Json& json, const char* key) {
    if (!json.contains(key) || json[key].isNull()) return 0;
    return intOf(json, key);
}

namespace {
// Cuts toward zero: 12.9 gives 12 and -3.5 gives -3. The 2e9 bound keeps the cast within int.
// Missing, null, non-finite or too large values, and kinds other than number or text, return the
// fallback.
int truncatedWeight(const Json& json, int fallback) {
    if (!json.contains("duck_weight") || json["duck_weight"].isNull()) return fallback;
    Json v = json["duck_weight"];
    if (!v.isNumber() && !v.isText()) return fallback;
    double d = v.isText() ? std::strtod(std::string(v.text()).c_str(), nullptr) : v.asDouble();
    return std::isfinite(d) && std::abs(d) < 2e9 ? static_cast<int>(std::trunc(d)) : fallback;
}
}  // namespace

void AbyssDuckPanel::setdata(const Json& json) {
    // The weight may come with a fraction, which the generic filling would refuse: it is read by hand.
    if (!json.isObject()) return;
    // A key that is absent is skipped, so its member keeps the value of the previous message.
    for (auto& field : beanFields()) {
        if (field.name == "duck_weight" || !json.contains(field.name)) continue;
        field.write(*this, json[field.name], field.member);
    }
    // The current weight is the fallback, so an unusable weight leaves it unchanged.
    duck_weight = truncatedWeight(json, duck_weight);
    if (json.contains("available_pet_types") && json["available_pet_types"].isArray()) {
        available_pet_types.clear();
        for (Json e : json["available_pet_types"].elements())
            if (e.isText()) available_pet_types.emplace_back(e.text());
    }
    // Slots are emptied even when the message has none, whereas available_pet_types is replaced
    // only when a new array arrives.
    slots.clear();
    if (json.contains("slots") && json["slots"].isArray()) {
        // Only a message with a slots array resets a missing or null pet type and colours; in
        // other messages a missing one keeps its old text.
        if (!json.contains("pet_type") || json["pet_type"].isNull()) pet_type.clear();
        if (!json.contains("pet_colors") || json["pet_colors"].isNull()) pet_colors.clear();
        for (Json e : json["slots"].elements())
            if (e.isObject()) slots.push_back(Bean::makeBean<AbyssDuckPanelSlot>(e));
    }
}

// Looks for the slot_index the server gave, not the position in the vector. With duplicates the
// first one wins; without a match the result is null.
Ref<AbyssDuckPanelSlot> AbyssDuckPanel::GetSlot(int slotIndex) const {
    for (auto& s : slots)
        if (s && s->slot_index == slotIndex) return s;
    return nullptr;
}

void PlayerAbyssDuck::setdata(const Json& json) {
    if (!json.isObject()) return;
    for (auto& field : beanFields()) {
        if (field.name == "duck_weight" || !json.contains(field.name)) continue;
        field.write(*this, json[field.name], field.member);
    }
    duck_weight = truncatedWeight(json, duck_weight);
    if (json.contains("locked_runes") && json["locked_runes"].isText()) locked_runes = json["locked_runes"].text();
    // An absent member is passed on as an empty Json, so the id list is cleared and no locks from
    // an earlier message remain.
    ParseLockedRunes(json.contains("locked_runes") ? json["locked_runes"] : Json());
}

// Takes either a JSON array or text that holds one: both [12, 40] and "[12, 40]" give the ids 12
// and 40. The list is cleared first, so unreadable input means nothing is locked. Elements that
// are not integers are skipped.
void PlayerAbyssDuck::ParseLockedRunes(const Json& member) {
    lockedRuneIdList.clear();
    if (member.isAbsent() || member.isNull()) return;
    Json array = member;
    if (member.isText()) {
        auto parsed = Json::tryParse(member.text());
        if (!parsed || !parsed->isArray()) return;
        array = *parsed;
    }
    if (!array.isArray()) return;
    for (Json e : array.elements())
        if (e.isInteger()) lockedRuneIdList.push_back(e.asInt64());
}

bool PlayerAbyssDuck::IsRuneLocked(int64_t runeInstanceId) const {
    for (auto id : lockedRuneIdList)
        if (id == runeInstanceId) return true;
    return false;
}

}  // namespace features
