// What the servers' tables name that the client shows by a text key of its own: each box a row sells or pays is a
// box of the reward tables, with its name and description in the texts; each product of the in-app shop has its
// name and each step of a step-up chain its title. A row naming a box that does not exist shows the raw key and
// opens empty.
#include <filesystem>
#include <fstream>
#include <map>
#include <regex>
#include <set>

#include "SandboxFixture.h"
#include "shop/ShopRules.h"

namespace sandbox_testing {
namespace table_texts_test {
namespace {

using sandbox::intAt;
using sandbox::textAt;

std::set<std::string> textKeys() {
    std::set<std::string> keys;
    for (auto& file : std::filesystem::recursive_directory_iterator("content")) {
        if (file.path().filename() != "texts.tsv") continue;
        std::ifstream in(file.path());
        std::string line;
        while (std::getline(in, line))
            if (auto tab = line.find('\t'); tab != std::string::npos && tab > 0) keys.insert(line.substr(0, tab));
    }
    return keys;
}

/// Every text of the content, key to the line's two columns after it.
std::map<std::string, std::string> textLines() {
    std::map<std::string, std::string> lines;
    for (auto& file : std::filesystem::recursive_directory_iterator("content")) {
        if (file.path().filename() != "texts.tsv") continue;
        std::ifstream in(file.path());
        std::string line;
        while (std::getline(in, line))
            if (auto tab = line.find('\t'); tab != std::string::npos && tab > 0)
                lines[line.substr(0, tab)] = line.substr(tab + 1);
    }
    return lines;
}

/// The box kinds the tables name, with the client's number for the kind and the reward table that holds its boxes.
struct BoxKind {
    int number;
    const char *table, *list;
};
const std::map<std::string, BoxKind>& boxKinds() {
    static const std::map<std::string, BoxKind> kinds = {
        {"PickHero", {10000, "pick_item", "hero"}},
        {"PickHeroCondition", {10001, "pick_item", "hero_condition"}},
        {"PickEquipment", {10002, "pick_item", "equip"}},
        {"PickEquipmentCondition", {10003, "pick_item", "equip_condition"}},
        {"PickSoul", {10004, "pick_item", "soul"}},
        {"PickSoulCondition", {10005, "pick_item", "soul_condition"}},
        {"PickFamiliarSoul", {10008, "pick_item", "familiar_soul"}},
        {"PickRune", {2710, "pick_item", "rune"}},
        {"PickRuneCondition", {2720, "pick_item", "rune_condition"}},
        {"PickCaptainSkinColorStone", {2920, "pick_item", "captain_skin_color_stone"}},
        {"PickCommon", {40001, "pick_item", "common"}},
        {"RandomHero", {20000, "random_item", "hero"}},
        {"RandomHeroCondition", {20001, "random_item", "hero_condition"}},
        {"RandomResource", {20002, "random_item", "resource"}},
        {"RandomEquipment", {20003, "random_item", "equip"}},
        {"RandomEquipmentCondition", {20004, "random_item", "equip_condition"}},
        {"RandomFamiliarCondition", {20006, "random_item", "familiar_condition"}},
        {"GuildFrame", {503, "guild", "frame_model"}},
    };
    return kinds;
}

struct Named {
    std::string kind, where;
    int64_t id;
};

/// Every box a row names: a reward of a box kind with its id, and the guild boss's season rewards, whose columns
/// name the kind.
void collect(const sandbox::json::value& v, const std::string& where, std::vector<Named>& out) {
    if (v.is_array()) {
        for (auto& e : v.as_array()) collect(e, where, out);
        return;
    }
    if (!v.is_object()) return;
    auto& row = v.as_object();
    for (auto* field : {"reward_type", "reward_target"})
        if (auto kind = textAt(row, field); boxKinds().contains(kind))
            out.push_back({kind, where, intAt(row, "reward_id")});
    if (row.contains("random_hero_id") && intAt(row, "random_hero_count") > 0)
        out.push_back({"PickSoul", where + ".random_hero_id", intAt(row, "random_hero_id")});
    if (row.contains("pick_familiar_soul_id") && intAt(row, "pick_familiar_soul_amount") > 0)
        out.push_back({"PickFamiliarSoul", where + ".pick_familiar_soul_id", intAt(row, "pick_familiar_soul_id")});
    if (intAt(row, "guild_frame_id") > 0)
        out.push_back({"GuildFrame", where + ".guild_frame_id", intAt(row, "guild_frame_id")});
    if (row.contains("season_reward_pick_soul_id"))
        out.push_back({"PickSoul", where + ".season_reward_pick_soul_id", intAt(row, "season_reward_pick_soul_id")});
    for (auto& [key, child] : row) collect(child, where + "." + std::string(key), out);
}

TEST_F(SandboxTest, EveryBoxTheTablesNameExistsWithItsNameAndDescription) {
    open();
    auto texts = textKeys();
    ASSERT_GT(texts.size(), 1000u) << "the tests run from the repository's root";
    std::vector<Named> named;
    for (auto& key : sandbox::Tables::clientKeys()) collect(servers->tables().get(key), key, named);
    ASSERT_GT(named.size(), 20u);
    for (auto& n : named) {
        auto& kind = boxKinds().at(n.kind);
        bool exists = false;
        auto& set = servers->tables().get(kind.table);
        for (auto& [setKey, lists] : set)
            if (lists.is_object() && lists.as_object().contains(kind.list))
                for (auto& box : lists.as_object().at(kind.list).as_array())
                    exists = exists || intAt(box.as_object(), "id") == n.id;
        EXPECT_TRUE(exists) << n.where << " names " << n.kind << " " << n.id << ", which no reward table holds";
        for (auto* text : {"REWARD.NAME_", "REWARD.DESC_"}) {
            auto key = text + std::to_string(kind.number) + "_" + std::to_string(n.id);
            EXPECT_TRUE(texts.contains(key)) << n.where << ": " << key << " has no text";
        }
    }
}

/// The rewards whose name and description the client forms from the kind and the reward id, with the key
/// prefixes it uses (none where that text comes from elsewhere) and what it adds to the id.
struct NamedById {
    std::string name, desc;
    int offset = 0;
    bool idZeroByKind = false;  // an id of 0 names the kind's own texts instead
};
const std::map<std::string, NamedById>& namedById() {
    static const std::map<std::string, NamedById> kinds = [] {
        std::map<std::string, NamedById> k = {
            {"FarmToken", {"REWARD.NAME_FarmToken_", "REWARD.DESC_FarmToken_"}},
            {"RuneQuery", {"REWARD.NAME_RuneQuery_", "REWARD.DESC_RuneQuery_", 1}},
        };
        const std::pair<const char*, int> numbered[] = {
            {"HolidayEventToken", 1600},
            {"SeasonalEventToken", 2000},
            {"SeasonalEventMiniGameTicket", 2001},
            {"DungeonEventTokenA", 2100},
            {"DungeonEventMiniGameTicket", 2101},
            {"DungeonEventTicket", 2102},
            {"DungeonEventTokenB", 2103},
            {"ShortEventToken", 2200},
            {"ShortEventMiniGameTicket", 2201},
            {"CaptainHair", 3000},
            {"CaptainColor", 3100},
            {"CaptainFace", 3200},
            {"GiftPoints", 3300},
            {"GiftToken", 3301},
            {"PassSeasonExp", 5101},
            {"RelationshipExp", 5102},
            {"PassRelationship", 5103},
            {"FarmDressUpWindmill", 2820},
            {"FarmDressUpMailbox", 2821},
            {"FarmDressUpNeed", 2822},
            {"FarmDressUpField", 2823},
            {"FarmDressUpGrassland", 2824},
            {"FarmDressUpShip", 2825},
            {"CaptainSkinColor", 2901},
            {"PassIslands", 5010},
            {"AdvRemovePeriod", 6001},
            {"FamiliarSoul", 30102},
            {"MagiciteBox", 40000},
        };
        for (auto [kind, number] : numbered) {
            auto n = std::to_string(number) + "_";
            k[kind] = {"REWARD.NAME_" + n, "REWARD.DESC_" + n};
        }
        // A colour stone's name is its item's own; a meteor stone of id 0 is the kind's.
        k["CaptainSkinColorStone"] = {"", "REWARD.DESC_2900_"};
        k["IslMeteorStone"] = {"REWARD.NAME_3505_", "REWARD.DESC_3505_", 0, true};
        return k;
    }();
    return kinds;
}

/// Every reward a row names by a kind column ("reward_type", "reward_target_2", "first_reward_type" ...) and the
/// id column beside it.
void rewardsIn(const sandbox::json::value& v, const std::string& where, std::vector<Named>& out) {
    static const std::regex kindColumn("(.*reward_)(type|target)(_?[0-9]*)");
    if (v.is_array()) {
        for (auto& e : v.as_array()) rewardsIn(e, where, out);
        return;
    }
    if (!v.is_object()) return;
    auto& row = v.as_object();
    for (auto& [key, child] : row) {
        std::string column(key);
        std::smatch m;
        if (child.is_string() && std::regex_match(column, m, kindColumn)) {
            auto idColumn = m[1].str() + "id" + m[3].str();
            if (row.contains(idColumn))
                out.push_back({textAt(row, column), where + "." + idColumn, intAt(row, idColumn)});
        }
        rewardsIn(child, where + "." + column, out);
    }
}

// A reward named by its id shows the texts of its kind and id: a row that pays a ticket or a token of an id without
// them shows the raw key in every reward cell and mail that holds it.
TEST_F(SandboxTest, EveryRewardNamedByItsIdHasItsNameAndDescription) {
    open();
    auto texts = textKeys();
    std::vector<Named> rewards;
    for (auto& key : sandbox::Tables::clientKeys()) rewardsIn(servers->tables().get(key), key, rewards);
    std::set<std::string> kinds;
    for (auto& r : rewards) {
        auto it = namedById().find(r.kind);
        if (it == namedById().end()) continue;
        kinds.insert(r.kind);
        if (it->second.idZeroByKind && r.id < 1) continue;
        for (auto& prefix : {it->second.name, it->second.desc}) {
            if (prefix.empty()) continue;
            auto key = prefix + std::to_string(r.id + it->second.offset);
            EXPECT_TRUE(texts.contains(key))
                << r.where << " pays " << r.kind << " " << r.id << ": " << key << " has no text";
        }
    }
    for (auto* kind : {"FarmToken", "SeasonalEventMiniGameTicket", "DungeonEventTokenA"})
        EXPECT_TRUE(kinds.contains(kind)) << "no row pays " << kind;
}

void keysIn(const sandbox::json::value& v, const std::string& where, std::map<std::string, std::string>& out) {
    static const std::regex key("[A-Z][A-Z0-9_]*\\.[A-Za-z0-9_.]+");
    if (v.is_array())
        for (auto& e : v.as_array()) keysIn(e, where, out);
    else if (v.is_object())
        for (auto& [k, child] : v.as_object()) keysIn(child, where + "." + std::string(k), out);
    else if (v.is_string() && std::regex_match(v.as_string().c_str(), key))
        out.emplace(v.as_string().c_str(), where);
}

// A text key a row holds (a monster's name, a chain's title) is shown through the texts as it stands.
TEST_F(SandboxTest, EveryTextKeyTheTablesHoldHasItsText) {
    open();
    auto texts = textKeys();
    std::map<std::string, std::string> keys;
    for (auto& key : sandbox::Tables::clientKeys()) keysIn(servers->tables().get(key), key, keys);
    ASSERT_GT(keys.size(), 40u);
    for (auto& [key, where] : keys)
        EXPECT_TRUE(texts.contains(key)) << where << " holds " << key << ", which has no text";
}

// The rows the screens name by their id: a new row needs its text.
TEST_F(SandboxTest, EveryRowAScreenNamesByItsIdHasItsText) {
    open();
    auto texts = textKeys();
    struct Family {
        const char *table, *set, *list, *field, *prefix;
    } families[] = {
        {"chat", "chat_model_set", "chat_stamp_model", "id", "CHAT.STAMP_"},
        {"corvane", "corvane_model_set", "corvane_model", "id", "CORVANE.NAME_"},
        {"corvane", "corvane_model_set", "corvane_model", "id", "CORVANE.DESC_"},
        {"corvane_component", "corvane_component_model_set", "model", "id", "CORVANE_COMPONENT.NAME_"},
        {"wasteland", "wasteland_model_set", "parts_model", "id", "CORVANEPARTS.NAME_"},
        {"starry_coast", "starry_coast_model_set", "research", "id", "COAST.RESEARCH_NAME_"},
        {"event", "event", "dungeon_model", "id", "EVENT.DUNGEON_TITLE_"},
        {"event", "event", "seasonal_model", "id", "EVENT.SEASONAL_TITLE_"},
        {"event", "event", "short_model", "id", "EVENT.SHORT_TITLE_"},
        {"familiar", "familiar_model_set", "familiar_model", "id", "FAMILIAR.NAME_"},
        // Each familiar's souls, in a bag, a reward list or an exchange.
        {"familiar", "familiar_model_set", "familiar_model", "id", "REWARD.NAME_30102_"},
        {"familiar", "familiar_model_set", "familiar_model", "id", "REWARD.DESC_30102_"},
        {"farm", "farm_model_set", "dress_up", "dress_id", "FARM.DRESSUP.NAME_"},
        {"fly_island", "fly_island_model_set", "fly_island_model", "id", "FLYISLAND.ISLAND_"},
        {"guild", "guild_model_set", "research_model", "id", "GUILD.RESEARCH_NAME_"},
        {"mission", "mission_model_set", "model", "mission_id", "MISSION.TITLE_"},
        {"mission", "mission_model_set", "achievement_model", "mission_id", "MISSION.ACHIEVEMENT_TITLE_"},
        {"pass", "pass", "model_contents", "id", "PASS.NAME_"},
        {"skill", "skill_data_set", "combat_skill_model", "id", "SKILL.COMBAT_TITLE_"},
        {"captain", "captain_model_set", "captain_equipment_effect_model", "id", "CAPTAIN.EQUIPMENT_EFFECT_"},
        {"player", "player_model_set", "tag_model", "id", "TAG.TITLE_"},
        {"arena", "arena_model_set", "arena_league_model", "id", "ARENA.LEAGUE_"},
        // A monster is named by its look's row, that is by its monster id, which a stage boss's own row shares.
        {"stage", "stage_data_set", "monster_model", "monster_id", "MONSTER.NAME_"},
    };
    for (auto& f : families) {
        auto& set = servers->tables().get(f.table);
        ASSERT_TRUE(set.contains(f.set) && set.at(f.set).as_object().contains(f.list)) << f.table << " " << f.list;
        auto& rows = set.at(f.set).as_object().at(f.list).as_array();
        EXPECT_FALSE(rows.empty()) << f.list;
        for (auto& row : rows) {
            auto key = f.prefix + std::to_string(intAt(row.as_object(), f.field));
            EXPECT_TRUE(texts.contains(key)) << f.table << "." << f.list << ": " << key << " has no text";
        }
    }
}

// The fly island's boss card writes the floor's boss name over the figure of the floor's monster: both name one
// monster, in both columns.
TEST_F(SandboxTest, EveryFlyIslandBossIsNamedAsTheMonsterItDraws) {
    open();
    auto texts = textLines();
    auto& floors =
        servers->tables().get("fly_island").at("fly_island_model_set").as_object().at("fly_island_floor_model");
    ASSERT_FALSE(floors.as_array().empty());
    for (auto& row : floors.as_array()) {
        auto& floor = row.as_object();
        auto boss = "FLYISLAND.BOSS_" + std::to_string(intAt(floor, "id")) + (intAt(floor, "floor") < 11 ? "_1" : "_2");
        auto monster = "MONSTER.NAME_" + std::to_string(intAt(floor, "monster_id"));
        ASSERT_TRUE(texts.contains(boss) && texts.contains(monster)) << boss << " " << monster;
        EXPECT_EQ(texts[boss], texts[monster]) << boss << " on floor " << intAt(floor, "floor") << " draws " << monster;
    }
}

// The shop's slots and the purchase question name a product by its own id, the step-up popup a chain's step by its
// entry's.
TEST_F(SandboxTest, EveryProductHasItsNameAndEveryStepOfAChainItsTitle) {
    auto texts = textKeys();
    auto catalogue = sandbox::inAppCatalogue(kBeforeDayChange);
    for (auto& p : catalogue.at("shop_in_app_product_model").as_array()) {
        auto key = "SHOP_IN_APP_" + std::to_string(intAt(p.as_object(), "id"));
        EXPECT_TRUE(texts.contains(key)) << key << " has no text";
    }
    int steps = 0;
    for (auto& e : catalogue.at("shop_in_app_model").as_array()) {
        if (textAt(e.as_object(), "tab_type") != "Chain") continue;
        ++steps;
        auto key = "INAPP.PACKAGE_TITLE_" + std::to_string(intAt(e.as_object(), "id"));
        EXPECT_TRUE(texts.contains(key)) << key << " has no text";
    }
    EXPECT_GT(steps, 10);
    for (auto& chain : catalogue.at("shop_in_app_chain_model").as_array())
        EXPECT_TRUE(texts.contains(textAt(chain.as_object(), "title_locale_key")))
            << textAt(chain.as_object(), "title_locale_key");
}

}  // namespace
}  // namespace table_texts_test
}  // namespace sandbox_testing
