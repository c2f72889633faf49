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
}  // namespace sandbox_testing
