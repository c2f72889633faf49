// The player's tables: the account tables (still bare) and the content-unlock rows that decide when each part
// of the game opens.
#include <array>

#include "captain/CaptainRules.h"
#include "missions/MissionRules.h"
#include "player/PlayerTables.h"
#include "server/Sandbox.h"
#include "story/StoryTables.h"

namespace sandbox {
namespace {

constexpr std::array kPlayerContents = {
    "Corvane1",
    "Corvane2",
    "Corvane3",
    "Corvane4",
    "Bridge",
    "Engine",
    "Laboratory",
    "SteelMill",
    "RemodelRoom",
    "TrainingRoom",
    "StrategyRoom",
    "Gacha",
    "Kitchen",
    "Alchemy",
    "FlyIsland",
    "Arena",
    "Raid",
    "Tower",
    "TowerInfinite",
    "SoulDungeon",
    "PartySlot3",
    "PartySlot5",
    "PartySlot6",
    "Guild",
    "AutoEnchant",
    "CaptainPromoteBattle",
    "EngineTab",
    "EnchantTab",
    "CorvaneTab",
    "TarrantsTab",
    "Return",
    "HeroDoza",
    "PartyEdit",
    "Wasteland",
    "PartySlot1",
    "PartySlot4",
    "PioneerBuff",
    "AutoReinforce",
    "StarryCoast",
    "SoulLink",
    "MagiciteMine",
    "CaptainAwakenBattle",
    "EventDungeon",
    "CorvaneComponentEngine",
    "CorvaneComponentBolt",
    "CorvaneComponentGear",
    "CorvaneComponentScrew",
    "CorvaneComponentHandle",
    "CorvaneComponentBooster",
    "CorvaneComponentWeapon",
    "CorvaneComponentDessert",
    "AutoComponentBox",
    "BossStage",
    "ComponentTab",
    "Chat",
    "MagiciteMineSweepBonus",
    "Pet",
    "PetDungeon",
    "AbyssDungeon",
    "Farm",
    "GreatGiftShop",
    "Collection",
    "CaptainSkinColor",
    "Islands",
    "LevelTower",
};

constexpr int kLadderStep = 8;
/// Where the last bottom tab opens, within a new player's first half hour.
constexpr int kLastTabStage = 28;
/// The ladder's step past that stage; see setContentsStep.
int s_contentsStep = kLadderStep;

/// A ladder stage past the first half hour, at the step now set.
int paced(int value) {
    if (value <= kLastTabStage || s_contentsStep == kLadderStep) return value;
    return kLastTabStage + (value - kLastTabStage) * s_contentsStep / kLadderStep;
}

struct Special {
    const char* type;
    const char* unlock;
    int value;
    /// Keeps its step on the stage ladder, so that the contents after it open where they always did.
    bool keepsStep = false;
    /// Its opening is announced.
    bool announced = false;
};
// Rows that open otherwise than by the stage ladder.
constexpr Special kSpecial[] = {
    {"Corvane1", "Stage", 1},
    {"PartySlot1", "Stage", 1},
    {"EnchantTab", "Stage", 1},
    // Recruitment is the guide's first step, so it is open from the start.
    {"Gacha", "Stage", 1},
    {"Chat", "Level", 3},
    // The guild and the arena open with the adventurer's level, which the stage bosses raise, and are announced.
    {"Guild", "Level", 10, false, true},
    {"Arena", "Level", 15, false, true},
    // The raid opens well up the ladder, where a crew can face its bosses; its own step keeps the others' places.
    {"Raid", "Stage", 108, true},
    {"AutoEnchant", "Guide", 5},
    // The guide's sixth step is the return to base: it opens with that step rather than far up the stage ladder.
    {"Return", "Guide", 5, true},
    // The guide's eighth step is the earth isle's first floor: the fly island opens as the player reaches that step,
    // soon after the return to base, where its place on the stage ladder (kept for the others) lies far beyond.
    {"FlyIsland", "Guide", kEarthIsleGuideStep - 1, true},
    // The sanctuary of the captain's awakening opens at the captain's last grade, where the trials end: its button
    // takes the trials' place on the world map, and its fights ask for that grade.
    {"CaptainAwakenBattle", "CaptainPromote", kCaptainMaxGrade},
    // The main stage's line-up and its boss list from the start; each boss waits for its own stage.
    {"PartyEdit", "Stage", 1, true},
    {"BossStage", "Stage", 1, true},
    {"CaptainSkinColor", "Relationship", 3},
    // The heroes' and the ship's tabs open together a few minutes in, and both are announced: at the first stage
    // boss's stage, as the guide's step after that boss sends the player to the heroes tab.
    {"TarrantsTab", "Stage", 10, true, true},
    {"CorvaneTab", "Stage", 10, true, true},
    // The last bottom tab, the mana engine, follows a few minutes later, within a new player's first half hour.
    {"EngineTab", "Stage", kLastTabStage, true, true},
    // The party's places open in the order the fight's cells count them, the fourth before the third, on the four
    // steps the ladder gave them by their place in the list.
    {"PartySlot4", "Stage", 140, true},
    {"PartySlot3", "Stage", 148, true},
    {"PartySlot5", "Stage", 156, true},
    {"PartySlot6", "Stage", 228, true},
    // The level tower opens with the adventurer's level, which the veteran has long passed; it is announced.
    {"LevelTower", "Level", 30, false, true},
    // The universal collection opens with the adventurer's level, as the profile compares it; the veteran is past it.
    {"Collection", "Level", 40, true, true},
};

}  // namespace

void setContentsStep(int step) { s_contentsStep = step < 1 ? kLadderStep : step; }

/// One row per content. Most open along the stage ladder, one every eight stages, so that a new player meets
/// something new every few minutes; the opening of the recruitment, the heroes' and the ship's tabs, the fly island and
/// the contents that open with the level is announced.
json::object contentsTable() {
    json::array rows;
    int ladder = 0;
    for (size_t i = 0; i < kPlayerContents.size(); ++i) {
        std::string type = kPlayerContents[i];
        std::string unlock = "Stage";
        int value = 0;
        bool found = false, keepsStep = false, announced = type == "Gacha" || type == "FlyIsland";
        for (auto& s : kSpecial)
            if (type == s.type) {
                unlock = s.unlock;
                value = s.value;
                found = true;
                keepsStep = s.keepsStep;
                announced = announced || s.announced;
            }
        if (!found) value = 4 + kLadderStep * ladder;
        if (!found || keepsStep) ++ladder;
        if (unlock == "Stage") value = paced(value);
        rows.push_back(json::object{{"id", static_cast<int>(i) + 1},
                                    {"contents_type", type},
                                    {"unlock_type", unlock},
                                    {"unlock_value", value},
                                    {"unlock_objective", unlock == "Guide" ? "GuideCount" : ""},
                                    {"is_active", type != "CorvaneComponentDessert"},
                                    {"is_special", announced},
                                    {"limit_version", ""}});
    }
    json::object set;
    set["model"] = std::move(rows);
    // The manual's entries, with their related entries; the last one has its own banner.
    json::array help;
    const char* links[] = {"2 3", "1 4 5 6 7", "1", "", "2 6", ""};
    for (int id = 1; id <= 6; ++id) {
        json::object row{{"id", id},
                         {"banner_img", id == 6 ? "02Resource/UI/loadImg/banner/ingame_help_banner_1.png" : ""}};
        row["link_list"] = links[id - 1];
        help.push_back(std::move(row));
    }
    set["help"] = std::move(help);
    addStoryTables(set);
    set["external_source"] =
        json::array{json::object{{"id", 1}, {"language", "chinesesimplified"}, {"link", "https://example.invalid/"}}};
    return json::object{{"contents_model_set", std::move(set)}};
}

/// The account tables: two titles and two timed titles with their effects, four buffs renewed by adverts, the
/// constants of the return to base, the feedback buttons and the newcomers' ranking rewards.
json::object playerTable() {
    using A = json::array;
    using O = json::object;
    O set;
    set["tag_model"] = A{O{{"id", 1}, {"tag_name", "Rookie Captain"}, {"tag_desc", "Took the helm"}},
                         O{{"id", 2}, {"tag_name", "Sky Veteran"}, {"tag_desc", "A hundred stages flown"}}};
    set["tag_limit_model"] = A{O{{"id", 101}, {"name", "Festival Star"}, {"seconds", 7 * 86400}, {"desc", ""}},
                               O{{"id", 102}, {"name", "Storm Chaser"}, {"seconds", 3 * 86400}, {"desc", ""}}};
    set["tag_effect_model"] = A{
        O{{"id", 101}, {"stat_type", "Atk"}, {"stat_value", "0.05"}, {"feature_type", "NONE"}, {"feature_value", "0"}},
        O{{"id", 102},
          {"stat_type", "None"},
          {"stat_value", "0"},
          {"feature_type", "IncMagiciteEarn"},
          {"feature_value", "1.1"}}};
    set["player_buff_model"] = A{O{{"id", 1}, {"value", 0.3}, {"buff_type", "StageAtkBuff"}},
                                 O{{"id", 2}, {"value", 0.2}, {"buff_type", "StageAtkSpdBuff"}},
                                 O{{"id", 3}, {"value", 0.5}, {"buff_type", "StageManaBuff"}},
                                 O{{"id", 3}, {"value", 0.5}, {"buff_type", "StageMetalBuff"}},
                                 O{{"id", 4}, {"value", 0.1}, {"buff_type", "StageCorvaneSpdBuff"}}};
    A base;
    for (int id = 1; id <= 4; ++id)
        base.push_back(O{{"id", id},
                         {"adv_count", 3},
                         {"adv_tick", 30},
                         {"duration", 1800},
                         {"calculate_type", id == 4 ? "Refresh" : "Add"}});
    set["player_buff_base_model"] = std::move(base);
    set["player_buff_set_model"] = A{O{{"id", 1}, {"add_seconds", 1800}}};
    set["return_const_model"] =
        O{{"id", 1}, {"return_cool_time", 30}, {"pioneer_per_min", "0.001"}, {"max_pioneer_percent", "0.5"}};
    set["feedback_btn_config_list"] =
        A{O{{"platform", "taptap"}, {"is_show", 1}}, O{{"platform", "ios"}, {"is_show", 0}},
          O{{"platform", "others"}, {"is_show", 1}}};
    A rewards;
    int id = 1;
    for (const char* type : {"Stage", "Hero"}) {
        rewards.push_back(O{{"id", id++},
                            {"type", type},
                            {"max_rank", 1},
                            {"min_rank", 3},
                            {"reward_target_1", "Cash"},
                            {"reward_amount_1", 1000},
                            {"reward_target_2", "Essence"},
                            {"reward_amount_2", 500},
                            {"reward_target_3", "GachaTicket"},
                            {"reward_amount_3", 10}});
        rewards.push_back(O{{"id", id++},
                            {"type", type},
                            {"max_rank", 4},
                            {"min_rank", 50},
                            {"reward_target_1", "Cash"},
                            {"reward_amount_1", 300},
                            {"reward_target_2", "Essence"},
                            {"reward_amount_2", 200},
                            {"reward_target_3", "GachaTicket"},
                            {"reward_amount_3", 3}});
        rewards.push_back(O{{"id", id++},
                            {"type", type},
                            {"max_rank", -1},
                            {"min_rank", -1},
                            {"reward_target_1", "Cash"},
                            {"reward_amount_1", 50},
                            {"reward_target_2", "Essence"},
                            {"reward_amount_2", 50},
                            {"reward_target_3", "GachaTicket"},
                            {"reward_amount_3", 0}});
    }
    set["newbie_ranking_reward_model"] = std::move(rewards);
    return O{{"player_model_set", std::move(set)}};
}

void installPlayerTables(Server& server) {
    server.table("player", playerTable);
    server.table("contents", contentsTable);
}

}  // namespace sandbox
