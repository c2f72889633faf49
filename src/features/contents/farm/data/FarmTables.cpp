// The farm's table rows: the constants' text pairs, the boss rows' own fields and the id lists of the drop rows.
#include "features/contents/farm/data/FarmTables.h"

#include <charconv>
#include <cmath>
#include <functional>
#include <unordered_map>

#include "engine/core/Error.h"
#include "features/stage/data/StageTables.h"
#include "foundation/core/Locale.h"
#include "foundation/core/TimeControl.h"
#include "foundation/core/ZUtil.h"

namespace features {

using engine::Json;

namespace {

// Turns the farm's configuration rows, which arrive as JSON, into typed fields and lists.
// Constants come as pairs of field name and text; each pair is looked up in a table of setters
// that converts the text and writes the matching member. Conversion is strict for constants, where
// bad text ends in engine::fail, but lenient for id lists, where bad parts are dropped. The row
// types first let Bean fill the plain fields and then set the ones that need their own conversion.
std::string_view trim(std::string_view s) {
    while (!s.empty() && std::isspace(static_cast<unsigned char>(s.front()))) s.remove_prefix(1);
    while (!s.empty() && std::isspace(static_cast<unsigned char>(s.back()))) s.remove_suffix(1);
    return s;
}

// The text must be a whole number from end to end, apart from outer spaces and a leading plus
// sign: " +12 " gives 12, while "12x" and "1.5" fail.
int parseInt(std::string_view field, std::string_view text) {
    // The plus sign has to go first because from_chars does not accept one.
    auto s = foundation::ZUtil::withoutPlusSign(trim(text));
    int v = 0;
    auto [p, ec] = std::from_chars(s.data(), s.data() + s.size(), v);
    // Empty text, a value too large for int and leftover characters are all refused, so a damaged
    // constant is reported instead of being read in part.
    if (s.empty() || ec != std::errc() || p != s.data() + s.size())
        engine::fail("farm constant " + std::string(field) + " is no whole number: " + std::string(text));
    return v;
}

float parseFloat(std::string_view field, std::string_view text) {
    auto s = foundation::ZUtil::withoutPlusSign(trim(text));
    float v = 0;
    auto [p, ec] = std::from_chars(s.data(), s.data() + s.size(), v);
    // The finite check is needed because from_chars also reads words such as "inf" and "nan" as
    // valid floats.
    if (s.empty() || ec != std::errc() || p != s.data() + s.size() || !std::isfinite(v))
        engine::fail("farm constant " + std::string(field) + " is no number: " + std::string(text));
    return v;
}

}  // namespace

// Splits at single spaces and keeps the parts that are whole numbers: "3 x 12" gives 3 and 12.
// Doubled spaces produce empty parts, which are skipped, and a part such as "12a" or one too large
// for int is dropped entirely. Order and duplicates are kept.
std::vector<int> farmIdList(std::string_view text) {
    std::vector<int> out;
    size_t start = 0;
    // The last part sets end to the text's size, so start becomes size + 1 and the loop stops. A
    // start equal to the size is still allowed and gives an empty part.
    while (start <= text.size()) {
        size_t end = text.find(' ', start);
        if (end == std::string_view::npos) end = text.size();
        auto part = text.substr(start, end - start);
        int v = 0;
        auto [p, ec] = std::from_chars(part.data(), part.data() + part.size(), v);
        if (!part.empty() && ec == std::errc() && p == part.data() + part.size()) out.push_back(v);
        start = end + 1;
    }
    return out;
}

// Always returns a row: input that is no array gives one with the members' initial values. If a
// field appears twice, the later pair overwrites the earlier one.
Ref<FarmConstModel> FarmConstModel::Parse(const Json& pairs) {
    auto row = engine::makeRef<FarmConstModel>();
    if (!pairs.isArray()) return row;
    for (Json e : pairs.elements()) {
        if (!e.isObject()) continue;
        Json f = e["field"], v = e["value"];
        // Only plain values can be read as text here, so a pair with a missing, null or nested
        // side is skipped and its member keeps the value it had.
        if (!f.exists() || !v.exists() || f.isNull() || v.isNull() || f.isObject() || f.isArray() || v.isObject() ||
            v.isArray())
            continue;
        row->ApplyEntry(f.asText(), v.asText());
    }
    return row;
}

void FarmConstModel::ApplyEntry(std::string_view field, std::string_view value) {
    using C = FarmConstModel;
    using Setter = std::function<void(C&, std::string_view, std::string_view)>;
    // The setter captures the member pointer and not an object; the row is passed in at each call.
    // That is why one static table can serve every row.
    auto i = [](int C::* m) {
        return Setter([m](C& c, std::string_view f, std::string_view v) { c.*m = parseInt(f, v); });
    };
    auto fl = [](float C::* m) {
        return Setter([m](C& c, std::string_view f, std::string_view v) { c.*m = parseFloat(f, v); });
    };
// The key is the member's own name turned into text, so renaming a member also changes the field
// name that is accepted from the data.
#define FARM_INT(name) {#name, i(&C::name)}
    // Filled on the first call and reused afterwards. The keys are views of string literals, which
    // live as long as the program. A new constant needs an entry here, or its pair is ignored.
    static const std::unordered_map<std::string_view, Setter> setters{FARM_INT(max_ticket),
                                                                      FARM_INT(buy_ticket_cash),
                                                                      FARM_INT(max_buy_ticket_count),
                                                                      FARM_INT(battle_time),
                                                                      FARM_INT(water_reduce_time),
                                                                      FARM_INT(fertilize_reduce_time),
                                                                      FARM_INT(assist_in_watering),
                                                                      FARM_INT(assist_in_fertilizing),
                                                                      FARM_INT(self_water_count),
                                                                      FARM_INT(self_fertilize_count),
                                                                      FARM_INT(friend_water_count),
                                                                      FARM_INT(friend_fertilize_count),
                                                                      FARM_INT(friend_max_count),
                                                                      FARM_INT(stealcrop_unlocklv),
                                                                      FARM_INT(crop_protecttime),
                                                                      {"base_steal_limit", fl(&C::base_steal_limit)},
                                                                      FARM_INT(friend_steal_limit_per_crop),
                                                                      FARM_INT(max_warehouse_capacity),
                                                                      FARM_INT(max_warehouse_expand_cost),
                                                                      FARM_INT(vip_add_slots),
                                                                      FARM_INT(daily_sell_limit_per_fruit),
                                                                      FARM_INT(create_team_cash),
                                                                      FARM_INT(rename_cash),
                                                                      FARM_INT(rejoin_team_cd),
                                                                      FARM_INT(rename_team_cd),
                                                                      {"team_points_buff", fl(&C::team_points_buff)},
                                                                      FARM_INT(seed_count_win),
                                                                      FARM_INT(seed_count_lose),
                                                                      FARM_INT(chest_count_win),
                                                                      FARM_INT(chest_count_lose),
                                                                      FARM_INT(max_team_request_receive),
                                                                      FARM_INT(max_team_request_send),
                                                                      FARM_INT(earn_friend_farmseed),
                                                                      FARM_INT(max_send_farmseed),
                                                                      FARM_INT(max_receive_farmseed),
                                                                      FARM_INT(min_steal),
                                                                      FARM_INT(max_steal),
                                                                      FARM_INT(daily_steal_limit_per_friend),
                                                                      FARM_INT(daily_plot_steal_limit_per_friend),
                                                                      FARM_INT(daily_steal_cap),
                                                                      FARM_INT(daily_stolen_cap),
                                                                      FARM_INT(initial_warehouse_capacity),
                                                                      FARM_INT(single_grid_stack_limit),
                                                                      FARM_INT(capacity_expansion_time),
                                                                      FARM_INT(care_unlock_level),
                                                                      FARM_INT(drop_captainskincolorstone),
                                                                      FARM_INT(adv_count),
                                                                      FARM_INT(adv_tick),
                                                                      FARM_INT(repeat_buy_dress_up_cash),
                                                                      FARM_INT(max_user_deposit)};
#undef FARM_INT
    // Unknown field names are passed over silently, whereas a known name with unreadable text ends
    // in engine::fail.
    if (auto it = setters.find(field); it != setters.end()) it->second(*this, field, value);
}

void FarmShopModel::setdata(const Json& json) {
    Bean::setdata(json);
    // Reset before reading, so that filling the same row again with data that lacks an objective
    // does not keep the old one. Unknown names also become NONE.
    objective = MissionObjective::NONE;
    if (auto text = GetJsonText(json, "objective"); text && !text->empty())
        objective = foundation::ZUtil::stringToEnum<MissionObjective>(*text, MissionObjective::NONE);
}

const std::vector<std::string>& FarmDressUpType::All() {
    static const std::vector<std::string> all{Windmill, Mailbox, Nest, Field, Grassland, Ship};
    return all;
}

// Both conditions must hold: the row is switched on and its active time has been reached by the
// clock.
bool FarmDressUpModel::isActive() const { return is_active && foundation::TimeControl::nowIsAfter(active_time); }

// The base call runs first, so the values set below are the ones that remain.
void FarmBossMonsterModel::setdata(const Json& json) {
    Bean::setdata(json);
    // The figures go to BBNumber as text, without passing through int or float. Missing or empty
    // text becomes "0".
    auto big = [&](const char* key) {
        auto text = GetJsonText(json, key);
        return BBNumber(text && !text->empty() ? *text : "0");
    };
    // The default applies only when no text is available for the key; an empty text that is
    // returned is kept as it is.
    attribute = GetJsonText(json, "attribute").value_or("Fire");
    base_hp = big("base_hp");
    base_atk = big("base_atk");
    base_def = big("base_def");
    base_penetration = big("base_penetration");
}

Ref<MonsterResourceModel> FarmBossMonsterModel::GetResourceModel() {
    // A row that was found is kept for later calls, while a miss is not remembered and is looked
    // up again next time.
    if (!_resource) _resource = StageDataSet::GetMonsterResourceModel(monster_id);
    return _resource;
}

// Without a resource row the name is empty instead of failing, so callers should expect empty
// text.
std::string FarmBossMonsterModel::getName() {
    auto row = GetResourceModel();
    return row ? foundation::Locale::get(row->monster_name) : std::string();
}

// The text is parsed again at each call and the caller gets a list of its own, so one needed
// repeatedly is better held in a local variable.
std::vector<int> FarmBossSeedDropModel::GetDropSeedList() const { return farmIdList(drop_seed); }

std::vector<int> FarmBossMonthlyRewardModel::GetRewardList() const { return farmIdList(reward_list); }

}  // namespace features
