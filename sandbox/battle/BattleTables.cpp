// The battle's tables: skills in both forms, their effects, every kind of buff, the target rules and the group
// effects of stages; and the tuning numbers the stage tables carry.
#include "battle/BattleTables.h"

#include <iterator>
#include <string>
#include <string_view>

#include "battle/HeroKitRows.h"

namespace sandbox {
namespace {

// Builds, as JSON, the battle's skill table and a separate list of tuning numbers. Small row
// builders fill in the fixed columns, and skillTable gathers the row lists under one
// skill_data_set object, which installBattle registers with the server as "skill". Rows refer to
// one another by id or key: skills list effect ids, effects name target rules, buffs and other
// effects, and group effects name target rules and buffs. Nothing here checks these references
// while the tables are built, so an id has to be changed wherever it is named. The rows are built
// afresh on each call.
json::object buff(int typeId, int id, const char* category, const char* type, const char* turn, const char* stat,
                  double value, int duration, int removable = 1) {
    return json::object{{"type_id", typeId},
                        {"id", id},
                        {"name", std::string("buff_") + std::to_string(id)},
                        {"buff_category", category},
                        {"buff_type", type},
                        {"check_turn", turn},
                        {"effect_stat", stat},
                        {"effect_value", value},
                        {"duration", duration},
                        {"removable", removable}};
}

/// One row of each of the 25 kinds, over the four turn types; 2001 and 2002 share a type id, 2006 cannot be removed.
json::array buffRows() {
    // Other rows name several of these ids in plain text: effect 1002 carries 2017, 1011 lists
    // 2001, 2003 and 2022, 1025 carries 2013 and 2026, and group effect 3 names 2001. Removing or
    // renumbering one of those here leaves that text pointing at no row. The id also makes the
    // name, so 2001 becomes "buff_2001".
    return json::array{
        buff(201, 2001, "Buff", "Stat", "StartAttack", "Atk", 0.2, 3),
        buff(201, 2002, "Buff", "Stat", "StartAttack", "Atk", 0.4, 2),
        buff(301, 2003, "Buff", "Immune_Damage", "OnDamage", "None", 0, 2),
        buff(304, 2004, "Buff", "Immune_Debuff", "StartAttack", "None", 0, 2),
        buff(305, 2005, "Buff", "Immune_CC", "StartAttack", "None", 0, 2),
        buff(306, 2006, "Buff", "Provoke", "StartAttack", "Threat", 5, 3, 0),
        buff(302, 2007, "Buff", "Invincible", "OnDamage", "None", 0, 1),
        buff(303, 2008, "Buff", "Undying", "None", "None", 0, 1),
        buff(307, 2009, "Buff", "Stealth", "OnAttack", "None", 0, 3),
        buff(308, 2010, "Buff", "DotHeal", "StartAttack", "MaxHpRatio", 0.05, 3),
        buff(401, 2011, "Debuff", "Targeting", "StartAttack", "None", 0, 3),
        buff(402, 2012, "Debuff", "Darkness", "StartAttack", "None", 0, 2),
        buff(14, 2013, "Debuff", "Burn", "StartAttack", "MaxHpRatio", 0.03, 3),
        buff(403, 2014, "Debuff", "Silence", "StartAttack", "None", 0, 2),
        buff(404, 2015, "Debuff", "Ban_Heal", "StartAttack", "None", 0, 2),
        buff(405, 2016, "Debuff", "Ban_Buff", "StartAttack", "None", 0, 2),
        buff(501, 2017, "CC", "Stun", "StartAttack", "None", 0, 1),
        buff(502, 2018, "CC", "Daze", "StartAttack", "None", 0, 1),
        buff(503, 2019, "CC", "Petrification", "StartAttack", "None", 0, 1),
        buff(504, 2020, "CC", "Sleep", "None", "None", 0, 1),
        buff(505, 2021, "CC", "Stiff", "StartAttack", "None", 0, 1),
        buff(601, 2022, "Shield", "Shield_CasterBase", "OnDamage", "Atk", 1.5, 3),
        buff(602, 2023, "Shield", "Shield_TargetBase", "OnDamage", "MaxHpRatio", 0.2, 3),
        buff(406, 2024, "Debuff", "ResonanceMark", "OnDamage", "None", 0, 3),
        buff(407, 2025, "Debuff", "Frostbite", "StartAttack", "MaxHpRatio", 0.01, 3),
        buff(408, 2026, "Debuff", "Wound", "OnDamage", "None", 0, 3),
    };
}

/// The effect a row shows on each target: a hit for the attacks, a ring for the heals, none for the rest.
const char* effectFx(std::string_view type) {
    // Apart from "Attack", the start of the kind decides: "Atk_LifeSteal" gets the hit and
    // "Heal_LostHpRatio" the ring, while "Custom_GuardianHeal" passes neither test because its
    // "Heal" stands at the end. "Attack" needs its own comparison, since it does not begin with
    // "Atk_".
    if (type == "Attack" || type.starts_with("Atk_")) return "fx_prefab/fx_skill_hit.prefab";
    if (type.starts_with("Heal")) return "fx_prefab/fx_skill_heal.prefab";
    return "";
}

// The optional arguments do not follow the order of the columns: condData comes last, after
// actionData, though cond_data is written ahead of cond_action. In effect 1026 the arguments
// "PartyWith", "Add", "1002", "1" give action data "1002" and condition data "1". fx_res is
// derived from the kind, so a row cannot choose it through an argument.
json::object effect(int id, const char* type, const char* target, const char* data, const char* cond = "None",
                    const char* action = "None", const char* actionData = "", const char* condData = "") {
    return json::object{{"id", id},
                        {"type", type},
                        {"target", target},
                        {"data", data},
                        {"islands_data", ""},
                        {"fx_res", effectFx(type)},
                        {"start_pos", "center"},
                        {"check_cond", cond},
                        {"cond_data", condData},
                        {"cond_action", action},
                        {"action_data", actionData},
                        {"buff_view", ""}};
}

/// One row of each of the 22 kinds, and rows that alter, add, apply buffs where a condition holds, or ask for a
/// hero in the party.
json::array effectRows() {
    // What data holds depends on the kind: a number for "Attack", a buff id for "BDC", several
    // buff ids for "RandomBuff", effect ids for "RandomEffect". Conditional rows work the same
    // way: "Alter" and "Add" carry an effect id, as 1023 does with 1013, but "BDC" carries buff
    // ids, as 1025 does with 2013 and 2026. A new row also has to be listed in skillRows if the
    // skills are still to reach every effect.
    json::array rows{
        effect(1001, "Attack", "TargetRandomEnemy", "1.5"),
        effect(1002, "BDC", "TargetCurrent", "2017"),
        effect(1003, "RemoveDebuff", "AllAlly", "1"),
        effect(1004, "RemoveBuff", "TargetCurrent", "1"),
        effect(1005, "RemoveCC", "AllAlly", "-1"),
        effect(1006, "RemoveShield", "TargetCurrent", ""),
        effect(1007, "Heal", "WeakestAlly", "1"),
        effect(1008, "Heal_MaxHpRatio", "CasterSelf", "0.1"),
        effect(1009, "Heal_LostHpRatio", "WeakestAlly", "0.3"),
        effect(1010, "Heal_CasterMaxHpRatio", "AllAlly", "0.05"),
        effect(1011, "RandomBuff", "CasterSelf", "2001 2003 2022"),
        effect(1012, "RandomEffect", "TargetCurrent", "1001 1002"),
        effect(1013, "Atk_IgnoreDef", "TargetCurrent", "1.2"),
        effect(1014, "Atk_IgnoreDefHalf", "TargetAndAroundAll", "1"),
        effect(1015, "Atk_MaxHpRatio", "TargetCurrent", "0.05"),
        effect(1016, "Atk_CurHpRatio", "TargetCurrent", "0.1"),
        effect(1017, "Atk_IgnoreDefAndMaxHpRatio", "TargetCurrent", "0.05"),
        effect(1018, "Custom_GuardianHeal", "CasterSelf", "0.02"),
        effect(1019, "Custom_BurnExplosion", "AllEnemy", "0.06"),
        effect(1020, "ManaEarn", "CasterSelf", "1"),
        effect(1021, "Atk_LifeSteal", "TargetCurrent", "1.2 0.3"),
        effect(1022, "Atk_Executable", "TargetCurrent", "1 0.05"),
        effect(1023, "Attack", "TargetCurrent", "1", "TargetCc", "Alter", "1013"),
        effect(1024, "Attack", "TargetCurrent", "1", "HpRatioUnder_50", "Add", "1016"),
        effect(1025, "Attack", "TargetCurrent", "1", "TargetIsHero", "BDC", "2013 2026"),
        effect(1026, "Attack", "TargetCurrent", "1", "PartyWith", "Add", "1002", "1"),
    };
    // The row builder has no argument for islands_data, so this row is built first, gets "1.2" in
    // that column beside its ordinary data of "2", and is appended last.
    auto islands = effect(1027, "Attack", "TargetCurrent", "2");
    islands["islands_data"] = "1.2";
    rows.push_back(islands);
    return rows;
}

// In this table the NoCond rules carry a count of -1, and the rules that select by a condition
// carry 1 or 2. Effects and group effects refer to a rule by its key, so a key must be unique and
// spelled exactly as those rows write it.
json::object target(const std::string& key, const char* group, const char* base, int count, const char* cond) {
    return json::object{
        {"key", key}, {"target_group", group}, {"target_base", base}, {"target_count", count}, {"condition", cond}};
}

/// The rules that code and rows name, and one rule for each remaining base and condition.
json::array targetRows() {
    json::array rows{
        target("CasterSelf", "Ally", "Caster", -1, "NoCond"),
        target("CasterAroundAll", "Ally", "CasterAround", -1, "NoCond"),
        target("TargetAndAroundAll", "Enemy", "TargetAndAround", -1, "NoCond"),
        target("TargetCurrent", "Enemy", "Target", -1, "NoCond"),
        target("AllAlly", "Ally", "All", -1, "NoCond"),
        target("AllEnemy", "Enemy", "All", -1, "NoCond"),
        target("TargetRandomEnemy", "Enemy", "All", 1, "Random"),
        target("WeakestAlly", "Ally", "All", 1, "MinHpRatio"),
    };
    // Bases that none of the named rules above uses. Each becomes an allied rule with its own name
    // behind "Ally_", so "Melee" gives the key "Ally_Melee"; the prefix keeps these keys apart
    // from the named ones.
    const char* bases[] = {"CasterAndAround",
                           "TargetAround",
                           "Melee",
                           "Range",
                           "FireAttribute",
                           "WindAttribute",
                           "WaterAttribute",
                           "EarthAttribute",
                           "RoleMD",
                           "RoleRD",
                           "RoleTK",
                           "RoleSPT",
                           "Captain",
                           "RevealRelicType_Aquarius",
                           "RevealRelicType_Aries",
                           "RevealRelicType_Cancer",
                           "RevealRelicType_Libra",
                           "RevealRelicType_Leo",
                           "RevealRelicType_Gemini"};
    for (auto* b : bases) rows.push_back(target(std::string("Ally_") + b, "Ally", b, -1, "NoCond"));
    // The same for conditions, on the enemy side: "BestAtk" gives the key "Enemy_BestAtk" over
    // base "All" with a count of 2. Random and MinHpRatio are left out because TargetRandomEnemy
    // and WeakestAlly already use them.
    const char* conds[] = {"RangeFirst",    "MeleeFirst",     "ExceptCaster",   "CcStateFirst",        "AttributeFire",
                           "AttributeWind", "AttributeWater", "AttributeEarth", "CasterSameAttribute", "BestAtk",
                           "BestDef",       "BestAtkSpd",     "BestMaxHp",      "RoleMDOnly",          "RoleRDOnly",
                           "RoleTKOnly",    "RoleSPTOnly"};
    for (auto* c : conds) rows.push_back(target(std::string("Enemy_") + c, "Enemy", "All", 2, c));
    return rows;
}

// The data text has its own small format: entries are separated by commas, and each is a kind, a
// bar, and then name:value pairs separated by spaces. Row 3 below therefore holds two entries, a
// BDC and a SkillEffect.
json::object groupEffect(int id, const char* group, const char* base, double interval, const char* data) {
    return json::object{
        {"id", id}, {"base_group", group}, {"target_base", base}, {"interval", interval}, {"data", data}};
}

/// Once at the start for each side, one every few seconds, a revival, and descriptions of all nine kinds.
json::array groupEffectRows() {
    // Adjacent string literals are joined with nothing between them. The space ending the literal
    // after "Value:0.05" and the comma after "Value:1.5" thus belong to the format; without that
    // space the value would run into "TargetKey".
    return json::array{
        groupEffect(1, "PlayerGroup", "All", 0, "Aura|StatType:Atk Value:0.1 TargetKey:CasterSelf"),
        groupEffect(2, "EnemyGroup", "All", 0, "Passive|StatType:Def Value:10"),
        groupEffect(3, "PlayerGroup", "Melee", 5,
                    "BDC|Id:2001 TargetKey:CasterSelf,SkillEffect|EffectType:Heal_MaxHpRatio Value:0.05 "
                    "TargetKey:CasterSelf"),
        groupEffect(4, "PlayerGroup", "All", 0, "PartyEffect|UseSalvation:1 MaxCount:1 Value:0.3"),
        groupEffect(5, "EnemyGroup", "All", 0,
                    "ToggleEffect|immuneStun:true,AtkAmp|CheckTrigger:SkillAttackHit Value:1.5,"
                    "DeferredDmg|Interval:2 CondType:TargetIsHero,Custom|Value:1"),
    };
}

// The id alone does not identify a row: both forms of a skill share it and differ in type. The
// effects argument is a list of effect ids separated by spaces.
json::object skill(int id, const char* type, const char* effects) {
    return json::object{{"id", id}, {"type", type}, {"name", ""}, {"icon", ""}, {"effect_list", effects}, {"desc", ""}};
}

/// Each sample hero's skill in both forms: a blow and a second effect, and one more effect once awakened.
void addHeroSkills(json::array& rows) {
    static const char* kNormal[] = {"1013",      "1014",      "1001 1011", "1016",      "1021",      "1023",
                                    "1024",      "1025",      "1026",      "1013 1007", "1001 1008", "1027",
                                    "1015",      "1013 1017", "1022",      "1012",      "1019 1020", "1001 1003",
                                    "1013 1004", "1001 1005", "1001 1006", "1001 1009", "1001 1010", "1013 1018"};
    static const char* kAwakened[] = {"1002", "1011", "1008", "1020", "1004", "1010", "1007"};
    // The lengths come from the arrays, so entries can be added to either list without touching
    // the loop.
    constexpr int n = static_cast<int>(std::size(kNormal)), m = static_cast<int>(std::size(kAwakened));
    // The remainder picks the entries, so hero 1 takes entry 1, "1014", and hero 24 wraps round to
    // entry 0, "1013". The lists have 24 and 7 entries, which share no factor, so a pairing would
    // come back only after 168 heroes, far beyond the 58 here.
    for (int hero = 1; hero <= kKitHeroCount; ++hero) {
        std::string normal = kNormal[hero % n];
        rows.push_back(skill(1000 + hero, "Normal", normal.c_str()));
        // The awakened form repeats the normal list and appends to it: for hero 1 that is "1014
        // 1011". The skill ids 1001 to 1058 overlap the effect ids in number, but they belong to a
        // different model.
        rows.push_back(skill(1000 + hero, "Awaken", (normal + " " + kAwakened[hero % m]).c_str()));
    }
}

/// Skills in both forms that between them reach every effect row, and the heroes' skills.
json::array skillRows() {
    // Skills 1 to 4 divide effects 1001 to 1027 among their forms; skill 100 has a normal form
    // only. These ids must stay clear of 1001 to 1058, which addHeroSkills uses.
    json::array rows{
        skill(1, "Normal", "1001 1002"),
        skill(1, "Awaken", "1001 1002 1011"),
        skill(2, "Normal", "1003 1004 1005 1006"),
        skill(2, "Awaken", "1007 1008 1009 1010"),
        skill(3, "Normal", "1012 1013 1014"),
        skill(3, "Awaken", "1015 1016 1017 1018"),
        skill(4, "Normal", "1019 1020 1021"),
        skill(4, "Awaken", "1022 1023 1024 1025 1026 1027"),
        skill(100, "Normal", "1001"),
    };
    addHeroSkills(rows);
    return rows;
}

json::object skillTable() {
    json::object set;
    set["combat_skill_effect_model"] = effectRows();
    set["combat_buff_model"] = buffRows();
    set["combat_target_model"] = targetRows();
    set["combat_group_effect_model"] = groupEffectRows();
    set["combat_skill_model"] = skillRows();
    return json::object{{"skill_data_set", std::move(set)}};
}

}  // namespace

// Opens the file-local rows to other files. They are the ones the "skill" table carries, so the
// two cannot drift apart.
json::array skillEffectRows() { return effectRows(); }

// Values travel as text with their type named beside them, and the reader has to go by that type:
// "30" is marked "float" although it looks like a whole number. The leading underscore that some
// keys have is part of the key.
json::array combatValueRows() {
    struct V {
        const char* key;
        const char* value;
        const char* type;
    };
    static const V values[] = {
        {"_USING_TITLE_BGM", "bgm_title", "string"},
        {"STAGE_MONSTER_FACTOR_01", "0.05", "float"},
        {"STAGE_MONSTER_FACTOR_02", "1.07", "float"},
        {"STAGE_MONSTER_FACTOR_03", "0.1", "float"},
        {"STAGE_MONSTER_FACTOR_04", "1.2", "float"},
        {"STAGE_MONSTER_FACTOR_05", "0.01", "float"},
        {"ISLAND_BOSS_LEVEL_FACTOR", "1.1", "float"},
        {"BASE_STAT_HERO_LEVEL_FACTOR", "1.03", "float"},
        {"PARTY_ENHANCE_LEVEL_FACTOR", "1.05", "float"},
        {"GROUND_STAT_PLAYER_LEVEL_FACTOR", "0.1", "float"},
        {"_BACK_STAGE_COUNT", "5", "int"},
        {"_BOSS_STAGE_CYCLE", "10", "int"},
        {"_ARENA_STAGE_EXPIRE_TIME", "60", "float"},
        {"_BOSS_STAGE_EXPIRE_TIME", "30", "float"},
        {"_NORMAL_STAGE_EXPIRE_TIME", "10", "float"},
        {"_ISLAND_STAGE_EXPIRE_TIME", "30", "float"},
        {"_TOWER_STAGE_EXPIRE_TIME", "60", "float"},
        {"_TOWER_INFINITE_STAGE_EXPIRE_TIME", "30", "float"},
        {"_SOULDUNGEON_STAGE_EXPIRE_TIME", "60", "float"},
        {"_RAID_STAGE_EXPIRE_TIME", "90", "float"},
        {"_WASTELAND_STAGE_EXPIRE_TIME", "30", "float"},
        {"_WASTELAND_BONUS_TIME", "0", "float"},
        {"_ELITE_STAGE_EXPIRE_TIME", "20", "float"},
        {"_WEATHER_EFFECT_TYPE", "0", "int"},
        {"_GVG_BOSS_ATK_FACTOR", "2", "float"},
        {"_GVG_BOSS_HP_FACTOR", "2", "float"},
        {"GUILD_BOSS_ATK_GRADE_FACTOR", "0.1", "float"},
        {"GUILD_BOSS_ATK_LEVEL_FACTOR", "1.2", "float"},
        {"GUILD_BOSS_HP_GRADE_FACTOR", "0.1", "float"},
        {"GUILD_BOSS_HP_LEVEL_FACTOR", "1.5", "float"},
        {"FARM_HP_LEVEL_1_FACTOR", "1", "float"},
        {"FARM_HP_LEVEL_2_FACTOR", "1.75", "float"},
        {"FARM_ATK_LEVEL_FACTOR", "5", "float"},
        {"ARENA_MAX_HP_FACTOR", "3", "float"},
        {"STAT_PLAYER_LEVEL_FACTOR", "1.03", "float"},
        {"FEATURE_PLAYER_LEVEL_FACTOR", "1.03", "float"},
        {"MAX_DEFENSE", "0.8", "float"},
        {"MAX_HP", "0.8", "float"},
        {"DEFENSE_REDUCTION_C", "0.2", "float"},
        {"HP_REDUCTION_C", "0.2", "float"},
    };
    json::array rows;
    for (auto& v : values) rows.push_back(json::object{{"key", v.key}, {"value", v.value}, {"type", v.type}});
    return rows;
}

// Hands over the function that builds the table, not a finished table. The tuning numbers are not
// part of it; they go out with whatever calls combatValueRows.
void installBattle(Server& server) { server.table("skill", skillTable); }

}  // namespace sandbox
