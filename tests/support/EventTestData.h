/*
 * Builds JSON text by plain concatenation, so a test can state only the rows it cares about and
 * get a complete document around them. One function walks the shared list of table names and
 * merges the caller's rows into it; the other formats a single event object. Nothing is parsed or
 * escaped, so whatever callers pass in must already be valid JSON at the place it lands.
 */
#pragma once
// The event table set and calendar rows as the server sends them, for the event tests.
#include <initializer_list>
#include <string>
#include <utility>

namespace testing_support {

// The order here is the order of the keys in the output, and a table given under a name not listed
// here adds nothing.
inline const char* kEventTables[] = {"achieve_reward",
                                     "seasonal_model",
                                     "seasonal_shop_model",
                                     "seasonal_buff_model",
                                     "seasonal_daily_ranking_reward_model",
                                     "seasonal_all_ranking_reward_model",
                                     "dungeon_model",
                                     "dungeon_shop_model",
                                     "dungeon_floor_model",
                                     "dungeon_buff_model",
                                     "miniGame_roulette_model",
                                     "miniGame_oven_model",
                                     "miniGame_oven_reward_model",
                                     "miniGame_starmachine_model",
                                     "miniGame_bluemarble_model",
                                     "miniGame_bluemarble_reward_model",
                                     "miniGame_mooncake_model",
                                     "boost_model",
                                     "hot_time_model",
                                     "hot_time_reward_model",
                                     "short_model",
                                     "short_shop_model",
                                     "short_floor_model",
                                     "short_miniGame_reward_normal_model",
                                     "short_miniGame_reward_special_model",
                                     "short_score_model",
                                     "short_miniGame_trading_model",
                                     "short_bingo_model"};

/// A whole set: every table empty unless given, the three single rows present.
inline std::string eventSet(std::initializer_list<std::pair<const char*, const char*>> tables, const char* skip = "") {
    // These three are written before the loop, so `skip` cannot remove them, and each later table
    // can start with a comma.
    std::string out = R"({"event":{"seasonal_score_model":{},"dungeon_score_model":{},"miniGame_const_model":{"id":1})";
    for (const char* key : kEventTables) {
        // Skipping comes before the lookup, so a skipped table stays out even when rows are given
        // for it. The std::string makes this compare text, not pointers.
        if (std::string(key) == skip) continue;
        std::string rows = "[]";
        // There is no early exit, so the last of two pairs with the same key wins.
        for (auto& [k, v] : tables)
            if (std::string(k) == key) rows = v;
        out += ",\"" + std::string(key) + "\":" + rows;
    }
    return out + "}}";
}

// Returns one bare object; a caller that needs an array adds the brackets. The shown period equals
// the running one: start 100 and end 200 give view_start_at and start_at 100, end_at and
// view_end_at 200.
inline std::string event(int id, const char* type, int content, int64_t start, int64_t end) {
    return "{\"id\":" + std::to_string(id) + ",\"type\":\"" + type + "\",\"event_target_type\":\"Everyone\"," +
           "\"event_show_type\":\"All\",\"content_id\":" + std::to_string(content) +
           ",\"view_start_at\":" + std::to_string(start) + ",\"start_at\":" + std::to_string(start) +
           ",\"end_at\":" + std::to_string(end) + ",\"view_end_at\":" + std::to_string(end) + ",\"banner_img\":\"\"}";
}

}  // namespace testing_support
