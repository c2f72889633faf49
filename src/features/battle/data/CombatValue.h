/*
 * Pairs each tuning key with the client's own value, so that battle code asks for a named number
 * and never spells a key itself. An instance is one parsed row; the static side reads the table
 * that InitCombatValue installs. The named accessors hold no state and forward to one of the three
 * typed getters, so their results can change after a new load.
 */
#pragma once
#include <cstdint>
#include <limits>
#include <string>

#include "engine/core/Dict.h"
#include "engine/json/Json.h"

namespace features {

/// The battle's tuning numbers, sent by the server with the stage tables ("combat_value"). Each getter reads its key
/// afresh and falls back to the client's value, with a warning at every read, when the table lacks it.
class CombatValue {
public:
    // The texts as sent; a missing or null field becomes an empty string.
    std::string key, value, type;
    // NaN marks "no number", since it cannot be confused with a real tuning value such as 0.
    float floatValue = std::numeric_limits<float>::quiet_NaN();
    int intValue = std::numeric_limits<int>::min();

    // Does not reject an empty key; InitCombatValue drops such rows.
    explicit CombatValue(const engine::Json& row);

    // Replaces the whole table instead of merging, so a key absent from the new rows goes back to
    // its fallback.
    static void InitCombatValue(const engine::Json& rows);
    // The fallback covers a missing key and a non-numeric type, not a bad number: a "float" row
    // with the text "abc" yields 0.
    static float GetFloatValue(const std::string& key, float fallback);
    // Reads the separately parsed whole number, so a row "5.5" yields 0 here, neither 5 nor the
    // fallback.
    static int GetIntValue(const std::string& key, int fallback);
    // Returns the raw text whatever the row's type is; an empty value is returned as it stands,
    // without the fallback.
    static std::string GetStringValue(const std::string& key, const std::string& fallback);

    // The key strings must match the server's exactly, including the leading underscore that some
    // have and others lack.
    static std::string BGM_TITLE() { return GetStringValue("_USING_TITLE_BGM", "bgm_title"); }
    static float MONSTER_FACTOR_01() { return GetFloatValue("STAGE_MONSTER_FACTOR_01", 0.05f); }
    static float MONSTER_FACTOR_02() { return GetFloatValue("STAGE_MONSTER_FACTOR_02", 1.07f); }
    static float MONSTER_FACTOR_03() { return GetFloatValue("STAGE_MONSTER_FACTOR_03", 0.1f); }
    static float MONSTER_FACTOR_04() { return GetFloatValue("STAGE_MONSTER_FACTOR_04", 1.2f); }
    static float MONSTER_FACTOR_05() { return GetFloatValue("STAGE_MONSTER_FACTOR_05", 0.01f); }
    static float ISLAND_BOSS_FACTOR() { return GetFloatValue("ISLAND_BOSS_LEVEL_FACTOR", 1.1f); }
    // Shares its fallback of 1.03 with STAT_PLAYER_LEVEL_FACTOR and FEATURE_PLAYER_LEVEL_FACTOR,
    // but each has its own key and is tuned alone.
    static float HERO_LEVEL_FACTOR() { return GetFloatValue("BASE_STAT_HERO_LEVEL_FACTOR", 1.03f); }
    static float PARTY_ENHANCE_LEVEL_FACTOR() { return GetFloatValue("PARTY_ENHANCE_LEVEL_FACTOR", 1.05f); }
    static float PLAYER_LEVEL_FACTOR() { return GetFloatValue("GROUND_STAT_PLAYER_LEVEL_FACTOR", 0.1f); }
    static int BACK_STAGE_COUNT() { return GetIntValue("_BACK_STAGE_COUNT", 5); }
    static int BOSS_STAGE_CYCLE() { return GetIntValue("_BOSS_STAGE_CYCLE", 10); }
    static float ARENA_EXPIRE_TIME() { return GetFloatValue("_ARENA_STAGE_EXPIRE_TIME", 60); }
    static float BOSS_STAGE_EXPIRE_TIME() { return GetFloatValue("_BOSS_STAGE_EXPIRE_TIME", 30); }
    static float NORMAL_STAGE_EXPIRE_TIME() { return GetFloatValue("_NORMAL_STAGE_EXPIRE_TIME", 10); }
    // The key says ISLAND where the accessor says FLYISLAND, so look up a sheet entry by its key
    // string and not by the method name.
    static float FLYISLAND_EXPIRE_TIME() { return GetFloatValue("_ISLAND_STAGE_EXPIRE_TIME", 30); }
    static float TOWER_EXPIRE_TIME() { return GetFloatValue("_TOWER_STAGE_EXPIRE_TIME", 60); }
    static float TOWER_INFINITE_EXPIRE_TIME() { return GetFloatValue("_TOWER_INFINITE_STAGE_EXPIRE_TIME", 30); }
    static float SOULDUNGEON_EXPIRE_TIME() { return GetFloatValue("_SOULDUNGEON_STAGE_EXPIRE_TIME", 60); }
    static float RAID_EXPIRE_TIME() { return GetFloatValue("_RAID_STAGE_EXPIRE_TIME", 90); }
    static float WASTELAND_EXPIRE_TIME() { return GetFloatValue("_WASTELAND_STAGE_EXPIRE_TIME", 30); }
    static float WASTELAND_BONUS_TIME() { return GetFloatValue("_WASTELAND_BONUS_TIME", 0); }
    static float ELITE_STAGE_EXPIRE_TIME() { return GetFloatValue("_ELITE_STAGE_EXPIRE_TIME", 20); }
    static int WEATHER_EFFECT_TYPE() { return GetIntValue("_WEATHER_EFFECT_TYPE", 0); }
    static float GVG_BOSS_ATK_FACTOR() { return GetFloatValue("_GVG_BOSS_ATK_FACTOR", 2); }
    static float GVG_BOSS_HP_FACTOR() { return GetFloatValue("_GVG_BOSS_HP_FACTOR", 2); }
    static float GUILD_BOSS_ATK_GRADE_FACTOR() { return GetFloatValue("GUILD_BOSS_ATK_GRADE_FACTOR", 0.1f); }
    static float GUILD_BOSS_ATK_LEVEL_FACTOR() { return GetFloatValue("GUILD_BOSS_ATK_LEVEL_FACTOR", 1.2f); }
    static float GUILD_BOSS_HP_GRADE_FACTOR() { return GetFloatValue("GUILD_BOSS_HP_GRADE_FACTOR", 0.1f); }
    static float GUILD_BOSS_HP_LEVEL_FACTOR() { return GetFloatValue("GUILD_BOSS_HP_LEVEL_FACTOR", 1.5f); }
    static float FARM_HP_LEVEL_1_FACTOR() { return GetFloatValue("FARM_HP_LEVEL_1_FACTOR", 1); }
    static float FARM_HP_LEVEL_2_FACTOR() { return GetFloatValue("FARM_HP_LEVEL_2_FACTOR", 1.75f); }
    static float FARM_ATK_LEVEL_FACTOR() { return GetFloatValue("FARM_ATK_LEVEL_FACTOR", 5); }
    static float ARENA_MAX_HP_FACTOR() { return GetFloatValue("ARENA_MAX_HP_FACTOR", 3); }
    static float STAT_PLAYER_LEVEL_FACTOR() { return GetFloatValue("STAT_PLAYER_LEVEL_FACTOR", 1.03f); }
    static float FEATURE_PLAYER_LEVEL_FACTOR() { return GetFloatValue("FEATURE_PLAYER_LEVEL_FACTOR", 1.03f); }
    static float MAX_DEFENSE() { return GetFloatValue("MAX_DEFENSE", 0.8f); }
    static float MAX_HP() { return GetFloatValue("MAX_HP", 0.8f); }
    static float DEFENSE_REDUCTION_C() { return GetFloatValue("DEFENSE_REDUCTION_C", 0.2f); }
    static float HP_REDUCTION_C() { return GetFloatValue("HP_REDUCTION_C", 0.2f); }
};

}  // namespace features
