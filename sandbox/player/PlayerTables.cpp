// The player's tables: the account tables (still bare) and the content-unlock rows that decide when each part
// of the game opens.
#include <array>

#include "server/Sandbox.h"

namespace sandbox {
namespace {

constexpr std::array kContents = {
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

struct Special {
    const char* type;
    const char* unlock;
    int value;
};
// Rows that open otherwise than by the stage ladder.
constexpr Special kSpecial[] = {
    {"Corvane1", "Stage", 1},
    {"PartySlot1", "Stage", 1},
    {"EnchantTab", "Stage", 1},
    {"Chat", "Level", 3},
    {"Guild", "Level", 10},
    {"Arena", "Level", 15},
    {"AutoEnchant", "Guide", 5},
    {"CaptainAwakenBattle", "CaptainPromote", 3},
    {"CaptainSkinColor", "Relationship", 3},
};

}  // namespace

/// One row per content. Most open along the stage ladder, one every eight stages, so that a new player meets
/// something new every few minutes; the opening of the recruitment and the fly island is announced.
json::object contentsTable() {
    json::array rows;
    int ladder = 0;
    for (size_t i = 0; i < kContents.size(); ++i) {
        std::string type = kContents[i];
        std::string unlock = "Stage";
        int value = 0;
        bool found = false;
        for (auto& s : kSpecial)
            if (type == s.type) {
                unlock = s.unlock;
                value = s.value;
                found = true;
            }
        if (!found) value = 4 + 8 * ladder++;
        rows.push_back(json::object{{"id", static_cast<int>(i) + 1},
                                    {"contents_type", type},
                                    {"unlock_type", unlock},
                                    {"unlock_value", value},
                                    {"unlock_objective", unlock == "Guide" ? "GuideCount" : ""},
                                    {"is_active", type != "CorvaneComponentDessert"},
                                    {"is_special", type == "Gacha" || type == "FlyIsland"},
                                    {"limit_version", type == "LevelTower" ? "99.0.0" : ""}});
    }
    json::object set;
    set["model"] = std::move(rows);
    for (auto* key : {"tutorial", "tutorial_dialogue", "tutorial_stage", "cutscene", "cutscene_dialogue",
                      "cutscene_dialogue_select", "cutscene_dialogue_direction", "help"})
        set[key] = json::array{};
    set["external_source"] =
        json::array{json::object{{"id", 1}, {"language", "chinesesimplified"}, {"link", "https://example.invalid/"}}};
    return json::object{{"contents_model_set", std::move(set)}};
}

void installPlayerTables(Server& server) {
    server.table("player", [] {
        json::object set;
        for (auto* key :
             {"tag_model", "tag_limit_model", "tag_effect_model", "player_buff_model", "player_buff_base_model",
              "player_buff_set_model", "feedback_btn_config_list", "newbie_ranking_reward_model"})
            set[key] = json::array{};
        set["return_const_model"] = json::object{};
        return json::object{{"player_model_set", std::move(set)}};
    });
    server.table("contents", contentsTable);
}

}  // namespace sandbox
