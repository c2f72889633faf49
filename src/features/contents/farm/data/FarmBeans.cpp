// The own readings of the farm's records: alternative key names, older fruit totals and the guard's texts.
#include "features/contents/farm/data/FarmBeans.h"

#include <algorithm>
#include <cctype>

#include "foundation/core/TimeControl.h"

namespace features {

using engine::Json;

namespace {

// A key holding null counts as missing, so callers fall back just as they do without the key.
bool present(const Json& json, std::string_view key) {
    return json.isObject() && json.contains(key) && !json[key].isNull();
}

/// Fills a field that is still 0 from another key, when that key is present and holds a whole number.
template <class T>
void fillFrom(T& field, const Json& json, std::string_view key) {
    // The main key wins when it gave anything but 0; a 0 sent under the main key is still replaced
    // by the other key's value.
    if (field != 0 || !present(json, key)) return;
    // 64-bit fields take the long reading, so large ids and times are not squeezed through an int.
    if constexpr (std::is_same_v<T, int64_t>)
        field = Bean::GetJsonLong(json, key, field);
    else
        field = Bean::GetJsonInt(json, key, field);
}

// Shared by both visit logs, whose four totals have the same names. A seed total below 1 takes the
// fruit total: seeds 0 and fruit 5 become seeds 5, while seeds 3 stay 3.
template <class Log>
void seedTotalsFromFruit(Log& log) {
    if (log.steal_seed_total < 1 && log.steal_fruit_total > 0) log.steal_seed_total = log.steal_fruit_total;
    if (log.stolen_seed_total < 1 && log.stolen_fruit_total > 0) log.stolen_seed_total = log.stolen_fruit_total;
}

// Seeds 0 and fruit 5 give 5, seeds 3 and fruit 5 give 3, and seeds -2 with no fruit give 0.
int stealTotal(int seed, int fruit) { return std::max(0, seed < 1 && fruit > 0 ? fruit : seed); }

}  // namespace

bool farmEqualsIgnoreCase(std::string_view a, std::string_view b) {
    // The size test must come first: std::equal is given no end for b and would read past a
    // shorter text.
    return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) {
               // std::tolower is undefined for negative values, which a plain char can hold for
               // bytes outside ASCII.
               return std::tolower(static_cast<unsigned char>(x)) == std::tolower(static_cast<unsigned char>(y));
           });
}

void PlayerFarmLand::setdata(const Json& json) {
    Bean::setdata(json);
    // Read apart from the field list because a land without a seed must end as -1, not keep an
    // earlier value or the default 0.
    seed_id = present(json, "seed_id") ? GetJsonInt(json, "seed_id", -1) : -1;
    // These run after Bean::setdata, since they only fill what the main keys left at 0.
    fillFrom(remaining_fruit, json, "fruit_remain");
    fillFrom(pending_fruit_count, json, "fruit_yield_total");
    fillFrom(protect_end_time, json, "protect_end_at");
    fillFrom(steal_count, json, "crop_steal_count");
    fillFrom(self_stolen, json, "self_steal_used");
}

bool PlayerFarmLand::HasRipeStatus() const {
    size_t a = status.find_first_not_of(" \t\r\n"), b = status.find_last_not_of(" \t\r\n");
    // A blank or empty status has no first character to cut from, so it leaves before substr. For
    // "  Ripe" followed by a line break, a is 2 and b is 5, which cuts out the four letters.
    if (a == std::string::npos) return false;
    std::string_view text = std::string_view(status).substr(a, b - a + 1);
    for (const char* ripe : {"ripe", "mature", "ready", "harvest"})
        if (farmEqualsIgnoreCase(text, ripe)) return true;
    return false;
}

void FarmCollectOpResult::setdata(const Json& json) {
    Bean::setdata(json);
    // The fruit figures sit in a nested object. Without one they keep the values they had, and the
    // flat fields read above still stand.
    Json reward = json.isObject() ? json["fruit_reward"] : Json();
    if (!reward.isObject()) return;
    // Each read from its text when it holds a whole number.
    fruit_id = GetJsonInt(reward["fruit_id"], fruit_id);
    fruit_quality = GetJsonInt(reward["quality"], fruit_quality);
    fruit_count = GetJsonInt(reward["count"], fruit_count);
}

void FarmAtlasChainPageModel::setdata(const Json& json) {
    Bean::setdata(json);
    // Cleared before the array test, so reading a record again without a list leaves no stages
    // from the last reading.
    stage_list.clear();
    Json list = json["stage_list"];
    if (!list.isArray()) return;
    for (Json e : list.elements())
        if (e.isObject()) stage_list.push_back(Bean::makeBean<FarmAtlasStagePageModel>(e));
}

void PlayerFarmVisitLog::setdata(const Json& json) {
    Bean::setdata(json);
    // The visitor's fields also accept keys spelled "vistor_", but only where the usual key gave
    // no usable value.
    if (visitor_player_id < 1 && present(json, "vistor_player_id"))
        visitor_player_id = GetJsonInt(json, "vistor_player_id", visitor_player_id);
    if (visitor_level < 1 && present(json, "vistor_level")) visitor_level = GetJsonInt(json, "vistor_level", 0);
    if (visitor_name.empty() && present(json, "vistor_name")) visitor_name = json["vistor_name"].asText();
    // Missing or null becomes -1, which tells a visit without a land from a real id.
    land_id = present(json, "land_id") ? GetJsonLong(json, "land_id", -1) : -1;
    // A record without an update time counts as last changed when it was created.
    if (update_at < 1) update_at = create_at;
    seedTotalsFromFruit(*this);
}

// The fallback is applied again on reading, so it also holds for a record whose totals were set
// without setdata.
int PlayerFarmVisitLog::GetStealSeedTotal() const { return stealTotal(steal_seed_total, steal_fruit_total); }
int PlayerFarmVisitLog::GetStolenSeedTotal() const { return stealTotal(stolen_seed_total, stolen_fruit_total); }

void PlayerFarmMyVisitLog::setdata(const Json& json) {
    Bean::setdata(json);
    // The name is not in the field list, so this is where it is read; a name already held is kept.
    if (owner_name.empty() && present(json, "owner_name")) owner_name = json["owner_name"].asText();
    seedTotalsFromFruit(*this);
}

int PlayerFarmMyVisitLog::GetStealSeedTotal() const { return stealTotal(steal_seed_total, steal_fruit_total); }
int PlayerFarmMyVisitLog::GetStolenSeedTotal() const { return stealTotal(stolen_seed_total, stolen_fruit_total); }

void FarmStealableLandItem::setdata(const Json& json) {
    Bean::setdata(json);
    // Accepts the names a land record uses for its crop when the item's own keys gave 0.
    if (fruit_id == 0 && present(json, "pending_fruit_id")) fruit_id = GetJsonInt(json, "pending_fruit_id", 0);
    if (original_fruit == 0 && present(json, "pending_fruit_count"))
        original_fruit = GetJsonInt(json, "pending_fruit_count", 0);
}

void FarmVisitOwnerGuard::setdata(const Json& json) {
    // Bean::setdata is not called, and an absent key leaves its field alone, so a partial reply
    // keeps the earlier guard state.
    if (!json.isObject()) return;
    // Each present key is read again from its text: 0 for a null or a text that holds no whole number.
    if (json.contains("owner_guard_active")) owner_guard_active = GetJsonInt(json["owner_guard_active"], 0);
    if (json.contains("owner_guard_familiar_id"))
        owner_guard_familiar_id = GetJsonInt(json["owner_guard_familiar_id"], 0);
    if (json.contains("owner_guard_end_at")) owner_guard_end_at = GetJsonLong(json["owner_guard_end_at"], 0);
}

bool FarmVisitOwnerGuard::IsGuardActive() const {
    // An end below 1 means the guard has no end. With a set end, the guard is already off at that
    // very moment.
    return owner_guard_active == 1 &&
           (owner_guard_end_at < 1 || foundation::TimeControl::getCurrentServerTime() < owner_guard_end_at);
}

// A stated type decides alone. Without one the index does: slot 1000 is normal, slot 1001 is VIP.
bool PlayerFarmFruitWarehouseSlot::isVip() const { return slot_type.empty() ? slot_index > 1000 : slot_type == "vip"; }

int PlayerFarmDressEquip::GetDressId(std::string_view type) const {
    if (type == FarmDressUpType::Windmill) return windmill_id;
    if (type == FarmDressUpType::Mailbox) return mailbox_id;
    if (type == FarmDressUpType::Nest) return nest_id;
    if (type == FarmDressUpType::Field) return field_id;
    if (type == FarmDressUpType::Grassland) return grassland_id;
    if (type == FarmDressUpType::Ship) return ship_id;
    // A type outside the list gives 0 rather than an error.
    return 0;
}

// The flag alone is not enough: a dress marked active ahead of its time does not count until that
// time has passed.
bool PlayerFarmDressOwn::IsActiveNow() const { return is_active && foundation::TimeControl::nowIsAfter(active_time); }

}  // namespace features
