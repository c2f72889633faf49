// The collection's tables: the book's grade rewards, the equipment collections, the relationships with their levels,
// the account relationship ladder and the relationship pass; and its share of the sample accounts.
#include <string>

#include "collections/CollectionRules.h"
#include "gear/GearRules.h"
#include "heroes/HeroRules.h"
#include "server/Sandbox.h"

namespace sandbox {

namespace {

// Builds the collection tables and writes matching starting records into the sample accounts.
// `installCollectionTables` registers both builders: `collectionTables` makes the static rows, and
// `makeCollections` notes one account's progress against the same ids. A relationship carries no
// id of its own: its place in the array plus one is its id in the table and in the account, so
// reordering the array changes what stored progress refers to. The experience step is shared state
// that `accountLevelExp` reads both while the tables are built and while a veteran account is
// made.
struct Relationship {
    // Hero ids separated by spaces; the string goes out unparsed as `target_id_list`.
    const char* members;
    const char* stat;
};
// Four stats, and groups of two, three and four heroes of the samples.
constexpr Relationship kRelationships[kRelationshipCount] = {
    {"1 5 9", "Atk"},           {"2 3", "Atk"},      {"4 6 8 10", "Atk"},    {"7 11 13", "Atk"},
    {"12 14", "Def"},           {"15 16 17", "Def"}, {"18 19 20 24", "Def"}, {"2 4", "Penetration"},
    {"6 12 18", "Penetration"}, {"1 3", "MaxHp"},    {"5 7 9 11", "MaxHp"},  {"13 15", "MaxHp"}};

// Indexed by part - 1 side by side with `kParts`, so the two arrays have to keep the same order.
const char* kPartStats[] = {"Atk", "Def", "MaxHp"};

/// A pass level's rewards; the first stage's third level, reached with the account level that opens the colour
/// workshop, hands out the ten basic stones of a first colour.
json::object passRow(int contentId, int level) {
    // The requirement runs on across the contents: content 2, level 3 gives 10 + 3 = 13. It also
    // scales the cash, here 20 * 13 = 260 in the base column and 60 * 13 = 780 in the gold one.
    int req = passRequirement(contentId, level);
    // The stones share the third base slot with the last level's ticket. The ticket is tested
    // first, so moving the stones to level 10 would hide their type and amount behind it.
    bool stones = contentId == 1 && level == 3;
    return json::object{{"content_id", contentId},
                        {"mail_id", 9000 + contentId},
                        {"relationship_exp", req},
                        {"level", level},
                        {"base_reward_type_1", "Cash"},
                        {"base_reward_id_1", 0},
                        {"base_reward_value_1", 20 * req},
                        {"base_reward_type_2", "AwakenStone"},
                        {"base_reward_id_2", 0},
                        {"base_reward_value_2", level % 2 == 0 ? 2 : 0},
                        {"base_reward_type_3", level == kPassLevels ? "GachaTicket"
                                               : stones             ? "CaptainSkinColorStone"
                                                                    : "None"},
                        {"base_reward_id_3", stones ? 1 : 0},
                        {"base_reward_value_3", level == kPassLevels ? 1
                                                : stones             ? 10
                                                                     : 0},
                        {"gold_reward_type_1", "Cash"},
                        {"gold_reward_id_1", 0},
                        {"gold_reward_value_1", 60 * req},
                        {"gold_reward_type_2", "GachaTicket"},
                        {"gold_reward_id_2", 0},
                        {"gold_reward_value_2", 1}};
}

json::object collectionTables() {
    json::array grades, equipment, relationships, levels, account, pass;
    for (int g = 1; g <= kMaxGrade; ++g) grades.push_back(json::object{{"hero_grade", g}, {"reward_value", 10 * g}});
    // The id packs part, tier and rarity: part 1, tier 3, rarity index 1 gives 1031, worth 0.002 *
    // 3 * 2 = 0.012. The veteran's equipment records below name such ids, so a change of the
    // formula has to be carried over there.
    for (int part = 1; part <= 3; ++part)
        for (int tier = 1; tier <= kGearTiers; ++tier)
            for (int r = 0; r < 4; ++r)
                equipment.push_back(json::object{{"id", part * 1000 + tier * 10 + r},
                                                 {"equip_part", kParts[part - 1]},
                                                 {"tier", tier},
                                                 {"rarity", kRarities[r]},
                                                 {"stat_type", kPartStats[part - 1]},
                                                 {"value", 0.002 * tier * (r + 1)},
                                                 {"count_per_level", 2}});
    for (int id = 1; id <= kRelationshipCount; ++id)
        relationships.push_back(json::object{{"id", id},
                                             {"target_id_list", kRelationships[id - 1].members},
                                             {"stat_type", kRelationships[id - 1].stat},
                                             {"value_per_level", 0.01}});
    for (int l = 1; l <= kRelationshipMaxLevel; ++l)
        levels.push_back(json::object{{"level", l},
                                      {"reward_value", 10 * l},
                                      {"exp_reward_2", 20 + 5 * l},
                                      {"exp_reward_3", 30 + 5 * l},
                                      {"exp_reward_4", 40 + 5 * l}});
    // Level 1 starts at experience 0. The thresholds are taken from the step in force during this
    // build, so a table built earlier keeps its old ones.
    for (int l = 1; l <= kAccountLevels; ++l) {
        // Level 20 is the last capped one, at 200 layers. From level 21 on the layer count is 0
        // together with a cleared `if_restricted`, so the 0 has to be read with that flag and not
        // as a cap of none.
        bool restricted = l <= kRestrictedLevels;
        account.push_back(json::object{{"relationship_level", l},
                                       {"layers_unlocked", restricted ? 10 * l : 0},
                                       {"exp_restricted", accountLevelExp(l)},
                                       {"if_restricted", restricted ? 1 : 0}});
    }
    // Three contents of ten levels give requirements 1 to 30 without gaps, which ends exactly at
    // the top account level. More contents or levels would ask for levels the ladder lacks, unless
    // `kAccountLevels` grows too.
    for (int c = 1; c <= kPassContents; ++c)
        for (int l = 1; l <= kPassLevels; ++l) pass.push_back(passRow(c, l));
    return json::object{{"collection_model_set", json::object{{"collection_hero_model", std::move(grades)},
                                                              {"collection_equipment_data_model", std::move(equipment)},
                                                              {"relationship_model", std::move(relationships)},
                                                              {"relationship_level_model", std::move(levels)},
                                                              {"relationship_exp", std::move(account)},
                                                              {"relationship_pass_model", std::move(pass)}}}};
}

// Returns a pointer into the account's own hero array, so a write through it changes the account.
// It is null when the hero is missing, and adding heroes to the array may invalidate it.
json::object* heroIn(json::object& account, int heroId) {
    for (auto& h : arrayAt(account, "hero"))
        if (intAt(h.as_object(), "hero_id") == heroId) return &h.as_object();
    return nullptr;
}

// The veteran's part writes onto hero records that are already in the account, so the heroes have
// to be filled in before this runs; one added later gets no `collection_grade` from here.
void makeCollections(json::object& account, SampleContext& sample) {
    bool vet = sample.veteran();
    // The veteran has claimed some relationships part way and can claim more.
    const int claimed[kRelationshipCount] = {1, 3, 2, 0, 4, 2, 2, 6, 1, 8, 0, 2};
    json::array relationships;
    // A new account gets all twelve records too, at level 0, so the list has the same length for
    // both kinds of account.
    for (int id = 1; id <= kRelationshipCount; ++id)
        relationships.push_back(
            json::object{{"relationship_id", id}, {"level", vet ? claimed[id - 1] : 0}, {"available_level", 0}});
    account["player_relationship"] = std::move(relationships);
    // With the default step this is 1100 + 50 = 1150, halfway from level 12 to level 13.
    int64_t exp = vet ? accountLevelExp(12) + 50 : 0;
    account["player_relationship_exp"] = accountState(exp);
    json::array pass;
    for (int c = 1; c <= kPassContents; ++c)
        pass.push_back(json::object{{"content_id", c},
                                    {"base_level", vet && c == 1 ? 6 : 0},
                                    {"gold_level", 0},
                                    {"is_gold", false},
                                    {"all_cleared_at", ""},
                                    {"icon_hide_at", ""}});
    account["player_relationship_pass"] = std::move(pass);
    account["relationship_pass_icon_visible"] = true;
    if (vet) {
        // Some book entries to claim: heroes whose collection grade lags their grade.
        for (int heroId : {1, 2, 5, 13})
            if (auto* h = heroIn(account, heroId)) (*h)["collection_grade"] = heroId == 2 ? 3 : 1;
        // The remaining heroes get a collection grade equal to their grade, which leaves them
        // nothing to claim. The four ids excluded below have to match the list above, or this loop
        // would overwrite their lagging grades.
        for (auto& h : arrayAt(account, "hero")) {
            auto& hero = h.as_object();
            int id = static_cast<int>(intAt(hero, "hero_id"));
            if (id != 1 && id != 2 && id != 5 && id != 13) hero["collection_grade"] = intAt(hero, "grade");
        }
        // Equipment collections: a weapon one ready to level, an armour one part way.
        account["player_equipment_collection"] =
            json::array{json::object{{"player_id", 0}, {"collection_id", 1031}, {"level", 1}, {"count", 4}},
                        json::object{{"player_id", 0}, {"collection_id", 2020}, {"level", 0}, {"count", 1}},
                        json::object{{"player_id", 0}, {"collection_id", 1011}, {"level", 2}, {"count", 5}}};
    }
}

/// The experience between two account relationship levels; see setRelationshipStep.
int s_relationshipStep = 100;

}  // namespace

// The level is counted from 1, so level 1 needs 0 and level 12 needs 1100 at the default step. The
// cast comes before the multiplication, which is therefore done in 64 bits.
int64_t accountLevelExp(int level) { return static_cast<int64_t>(s_relationshipStep) * (level - 1); }

// Keeping the step at 1 or more makes the thresholds rise strictly from level to level. The value
// is held for the whole process, not for one server.
void setRelationshipStep(int exp) { s_relationshipStep = exp < 1 ? 100 : exp; }

// The builder is handed over as a function, not as a finished table, so a later build picks up a
// step that was changed in between.
void installCollectionTables(Server& server) {
    server.table("collection", collectionTables);
    server.sample(makeCollections);
}

}  // namespace sandbox
