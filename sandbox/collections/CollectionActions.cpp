// The collection's actions: book claims by hero grade, equipment collection levels, relationship claims with the
// account relationship experience they give, and the relationship pass with its gold tracks sold by the store. A
// refusal changes nothing.
#include <algorithm>
#include <sstream>
#include <string>

#include "collections/CollectionRules.h"
#include "heroes/HeroRules.h"
#include "server/Sandbox.h"

namespace sandbox {

namespace {

const json::object& collectionModelSet(Call& call) {
    return call.table("collection").at("collection_model_set").as_object();
}

// Returns the first row whose key column equals the value, or null when there is none, so each
// caller decides which refusal fits. The table itself must exist, since it is looked up with at().
const json::object* collectionRowOf(Call& call, const char* table, const char* key, int64_t value) {
    for (auto& r : collectionModelSet(call).at(table).as_array())
        if (intAt(r.as_object(), key) == value) return &r.as_object();
    return nullptr;
}

/// The player's record of a hero, read without counting the heroes as changed (every action looks them over).
const json::object* heroSeen(Call& call, int64_t heroId) {
    auto* heroes = call.readAccount().if_contains("hero");
    // Without a readable hero array in the account, the lookup goes through findHero instead.
    if (!heroes || !heroes->is_array()) return findHero(call, heroId);
    for (auto& h : heroes->get_array())
        if (intAt(h.as_object(), "hero_id") == heroId) return &h.as_object();
    return nullptr;
}

// The ids are parsed as whitespace-separated numbers, and reading stops at the first thing that is
// not one: "3 8 12" gives three members.
std::vector<int> membersOf(const json::object& row) {
    std::vector<int> out;
    std::istringstream in(textAt(row, "target_id_list"));
    for (int id; in >> id;) out.push_back(id);
    return out;
}

// Finds the player's record or creates it at level 0. The reference points into the list, and a
// later call that adds a record may move the elements, so finish with one reference before asking
// for another relationship.
json::object& relationshipOf(Call& call, int64_t id) {
    for (auto& r : call.list("player_relationship"))
        if (intAt(r.as_object(), "relationship_id") == id) return r.as_object();
    // The id is checked against the table before anything is added, so an unknown id never gets a
    // record.
    if (!collectionRowOf(call, "relationship_model", "id", id)) call.refuse(406, "not_found_relationship");
    auto& list = call.list("player_relationship");
    list.push_back(json::object{{"relationship_id", id}, {"level", 0}, {"available_level", 0}});
    return list.back().as_object();
}

// Works like relationshipOf, but validates the content by range. Callers rely on that check to
// reject a content id before they narrow it to int. The reference is likewise only good until
// another record is added.
json::object& passOf(Call& call, int64_t contentId) {
    if (contentId < 1 || contentId > kPassContents) call.refuse(406, "not_found_pass");
    for (auto& p : call.list("player_relationship_pass"))
        if (intAt(p.as_object(), "content_id") == contentId) return p.as_object();
    auto& list = call.list("player_relationship_pass");
    list.push_back(json::object{{"content_id", contentId},
                                {"base_level", 0},
                                {"gold_level", 0},
                                {"is_gold", false},
                                {"all_cleared_at", ""},
                                {"icon_hide_at", ""}});
    return list.back().as_object();
}

// A record without the field counts as not bought; when the field is present it must be a boolean.
bool isGold(const json::object& pass) { return pass.contains("is_gold") && pass.at("is_gold").as_bool(); }

// Reads the level stored with the experience and does not compute it; the stored level stays right
// as long as the state is written through accountState.
int accountLevel(Call& call) {
    return static_cast<int>(intAt(call.state("player_relationship_exp"), "relationship_level"));
}

/// Brings every relationship's reached level up to date with the heroes; answers the records that changed.
json::array refreshReachable(Call& call) {
    json::array changed;
    for (int id = 1; id <= kRelationshipCount; ++id) {
        auto& r = relationshipOf(call, id);
        // Taking the larger of the two keeps the reached level from dropping below the level
        // already claimed, even if the heroes now support less. With level 6 claimed and heroes
        // good for 4, the result is 6.
        int64_t reach = std::max<int64_t>(reachableLevel(call, id), intAt(r, "level"));
        // Records that already agree are left out, so the answer holds real changes only. A record
        // just created with nothing reachable counts as unchanged too.
        if (intAt(r, "available_level") == reach) continue;
        r["available_level"] = reach;
        changed.push_back(r);
    }
    return changed;
}

// --- The book and the equipment collections --------------------------------------------------------------------

/// A hero's book entry, one grade at a time: the next grade after the one claimed, up to the hero's grade.
void collectionHero(Call& call) {
    // The claim moves exactly one step: a hero of grade 5 with grade 2 claimed accepts only 3.
    // Asking for 2 or 4 is an invalid grade, and asking for 6 once 5 is claimed is a lack of
    // grade.
    int64_t heroId = call.integer("hero_id"), grade = call.integer("select_grade");
    auto* hero = findHero(call, heroId);
    if (!hero || intAt(*hero, "grade") < 1) call.refuse(406, "not_found_hero");
    if (grade != intAt(*hero, "collection_grade") + 1) call.refuse(406, "invalid_grade");
    if (grade > intAt(*hero, "grade")) call.refuse(406, "lack_grade");
    // The reward row is found before the claim is recorded, so a grade without a row is refused
    // instead of being marked as claimed for nothing.
    auto* row = collectionRowOf(call, "collection_hero_model", "hero_grade", grade);
    if (!row) call.refuse(406, "invalid_grade");
    (*hero)["collection_grade"] = grade;
    call.grant("Cash", 0, Amount(intAt(*row, "reward_value")));
    call.count("CollectionRewardCount");
    call.reply["hero"] = *hero;
}

/// Pieces of one part, tier and rarity that the player owns.
int64_t collectionPiecesOf(Call& call, const json::object& row) {
    static const char* parts[] = {"", "Weapon", "Armor", "Accessory"};
    int64_t n = 0;
    std::string part = textAt(row, "equip_part");
    for (auto& p : call.list("player_equipment")) {
        auto& piece = p.as_object();
        int64_t id = intAt(piece, "equipment_id");
        // The part follows from the equipment id, which cycles through three parts from 1001 on:
        // 1001 is a weapon, 1002 armor, 1003 an accessory, and 1004 a weapon again. The first
        // entry of the array is a filler, so that parts count from 1.
        int partIndex = static_cast<int>((id - 1001) % 3 + 1);
        if (parts[partIndex] == part && intAt(piece, "tier") == intAt(row, "tier") &&
            textAt(piece, "rarity") == textAt(row, "rarity"))
            ++n;
    }
    return n;
}

/// A level of an equipment collection once its count covers the next threshold.
void collectionEquipment(Call& call) {
    int64_t id = call.integer("collection_id");
    auto* row = collectionRowOf(call, "collection_equipment_data_model", "id", id);
    if (!row) call.refuse(406, "not_found_collection");
    json::object* entry = nullptr;
    for (auto& e : call.list("player_equipment_collection"))
        if (intAt(e.as_object(), "collection_id") == id) entry = &e.as_object();
    // The first request for a collection creates its entry at level 0, with the pieces owned at
    // that moment as its count.
    if (!entry) {
        call.list("player_equipment_collection")
            .push_back(json::object{{"player_id", intAt(call.state("player"), "id")},
                                    {"collection_id", id},
                                    {"level", 0},
                                    {"count", collectionPiecesOf(call, *row)}});
        entry = &call.list("player_equipment_collection").back().as_object();
    }
    int64_t level = intAt(*entry, "level");
    // Thresholds are multiples of count_per_level and the count is not used up. With 5 per level,
    // going from level 2 to 3 needs a count of 15, not 5 more on top of what was spent.
    if (intAt(*entry, "count") < intAt(*row, "count_per_level") * (level + 1)) call.refuse(406, "lack_level");
    (*entry)["level"] = level + 1;
    call.reply["equipment_collection"] = *entry;
    call.reply["hero"] = json::array{};
    call.reply["player_captain"] = call.state("player_captain");
}

// --- Relationships -----------------------------------------------------------------------------------------------

void collectRelationship(Call& call) {
    int64_t id = call.integer("relationship_id");
    auto* row = collectionRowOf(call, "relationship_model", "id", id);
    if (!row) call.refuse(406, "not_found_relationship");
    // The stored available_level may lag behind the heroes, so it is refreshed before being
    // compared. Doing it before taking the reference below also matters, because the refresh can
    // add records to the same list.
    refreshReachable(call);
    auto& r = relationshipOf(call, id);
    int64_t level = intAt(r, "level");
    if (level >= kRelationshipMaxLevel) call.refuse(406, "max_level");
    if (level >= intAt(r, "available_level")) call.refuse(406, "lack_level");
    // Rewards sit on the row of the level being reached, so a claim from level 3 reads row 4.
    auto* next = collectionRowOf(call, "relationship_level_model", "level", level + 1);
    if (!next) call.refuse(406, "max_level");
    r["level"] = level + 1;
    call.grant("Cash", 0, Amount(intAt(*next, "reward_value")));
    size_t members = membersOf(*row).size();
    // The experience depends on the size of the group: three members read exp_reward_3. The
    // columns are used for two to four members only, and any other size gains nothing.
    int64_t gained = members >= 2 && members <= 4 ? intAt(*next, ("exp_reward_" + std::to_string(members)).c_str()) : 0;
    auto& state = call.state("player_relationship_exp");
    // The whole state is rebuilt from the new experience total, so level, progress and limits
    // cannot drift apart. The flag below is computed afterwards because a higher account level may
    // open pass levels.
    state = accountState(intAt(state, "relationship_exp") + gained);
    call.account()["has_relationship_pass_clear"] = passClaimable(call);
    call.reply["player_relationship"] = r;
    call.reply["player_relationship_exp"] = state;
    call.reply["hero"] = json::array{};
    call.reply["player_captain"] = call.state("player_captain");
}

// --- The relationship pass -------------------------------------------------------------------------------------------

json::object purchaseState(Call& call) {
    json::array stages;
    for (int c = 1; c <= kPassContents; ++c) {
        auto& p = passOf(call, c);
        stages.push_back(json::object{{"content_id", c},
                                      {"is_gold", isGold(p)},
                                      {"can_buy_single", !isGold(p)},
                                      {"product_id", "corvane.relationship_pass_" + std::to_string(c)},
                                      {"shop_id", kPassShopBase + c},
                                      {"price", 3000}});
    }
    return json::object{{"stages", std::move(stages)},
                        {"bundle", json::object{{"can_buy", false}, {"product_id", ""}, {"shop_id", 0}, {"price", 0}}}};
}

// Refreshes the account's claimable flag first and then sends that same value, so the reply and
// the account agree. Call it after the pass records have been changed.
void replyPass(Call& call) {
    call.account()["has_relationship_pass_clear"] = passClaimable(call);
    call.reply["player_relationship_pass"] = call.list("player_relationship_pass");
    call.reply["player_relationship_exp"] = call.state("player_relationship_exp");
    call.reply["has_relationship_pass_clear"] = call.account()["has_relationship_pass_clear"];
}

void passPage(Call& call) {
    // Creates the records still missing, so that the list copied into the reply covers each
    // content.
    for (int c = 1; c <= kPassContents; ++c) passOf(call, c);
    replyPass(call);
    call.reply["relationship_pass_icon_visible"] = true;
    call.reply["relationship_pass_purchase_state"] = purchaseState(call);
}

/// Grants one level of one track.
void grantLevel(Call& call, int64_t contentId, int64_t level, bool gold) {
    auto* row = [&]() -> const json::object* {
        for (auto& r : collectionModelSet(call).at("relationship_pass_model").as_array())
            if (intAt(r.as_object(), "content_id") == contentId && intAt(r.as_object(), "level") == level)
                return &r.as_object();
        return nullptr;
    }();
    if (!row) call.refuse(406, "not_found_pass_level");
    // The base track has three reward slots and the gold track two. Column names are put together
    // from track, field and slot, such as gold_reward_type_2, and a slot with an empty type or no
    // amount is skipped.
    for (int slot = 1; slot <= (gold ? 2 : 3); ++slot) {
        std::string prefix = std::string(gold ? "gold" : "base") + "_reward_";
        std::string type = textAt(*row, (prefix + "type_" + std::to_string(slot)).c_str());
        int64_t amount = intAt(*row, (prefix + "value_" + std::to_string(slot)).c_str());
        if (!type.empty() && amount > 0)
            call.grant(type, static_cast<int>(intAt(*row, (prefix + "id_" + std::to_string(slot)).c_str())),
                       Amount(amount));
    }
}

/// One level of one track; every reached level below it still unclaimed comes with it.
void passClear(Call& call) {
    int64_t contentId = call.integer("content_id"), level = call.integer("level");
    bool gold = call.flag("is_gold");
    auto& p = passOf(call, contentId);
    // The range check comes before the level is narrowed to int and before the loop, which bounds
    // the number of grants.
    if (level < 1 || level > kPassLevels) call.refuse(406, "not_found_pass_level");
    if (gold && !isGold(p)) call.refuse(406, "pass_not_gold");
    const char* key = gold ? "gold_level" : "base_level";
    if (intAt(p, key) >= level) call.refuse(406, "already_receive");
    if (passRequirement(static_cast<int>(contentId), static_cast<int>(level)) > accountLevel(call))
        call.refuse(406, "lack_relationship_level");
    // The record holds only the highest claimed level, so everything between it and the request
    // must be granted now. With 3 claimed and 6 requested, levels 4, 5 and 6 are paid; setting the
    // mark to 6 without them would lose 4 and 5.
    for (int64_t l = intAt(p, key) + 1; l <= level; ++l) grantLevel(call, contentId, l, gold);
    p[key] = level;
    replyPass(call);
}

/// Every reached and unclaimed level of a content, on both tracks when gold is bought.
void passAllClear(Call& call) {
    int64_t contentId = call.integer("content_id");
    auto& p = passOf(call, contentId);
    // Counts up from level 1 and stops at the first requirement the account does not meet, so top
    // is 0 when nothing is reached. This depends on requirements not falling as levels rise.
    int top = 0;
    while (top < kPassLevels && passRequirement(static_cast<int>(contentId), top + 1) <= accountLevel(call)) ++top;
    bool any = false;
    // Each track has its own mark. With top at 5, base at 5 and gold at 2, the base track is
    // skipped and gold pays 3 to 5; the call is refused only if neither track had anything to
    // give.
    for (bool gold : {false, true}) {
        if (gold && !isGold(p)) continue;
        const char* key = gold ? "gold_level" : "base_level";
        if (intAt(p, key) >= top) continue;
        for (int64_t l = intAt(p, key) + 1; l <= top; ++l) grantLevel(call, contentId, l, gold);
        p[key] = top;
        any = true;
    }
    if (!any) call.refuse(406, "no_reward");
    replyPass(call);
}

/// A bought gold track: the store's reply carries the pass and what is still for sale. A track owned already is
/// refused and the purchase undone.
void afterPassPurchase(Call& call) {
    // The hook is called after other actions too, so it filters on the action name first, and then
    // leaves purchases of other products alone when no content matches the code.
    if (call.action() != "in_app/buy_in_app/ambrisk/purchase_token") return;
    int contentId = 0;
    for (int c = 1; c <= kPassContents; ++c)
        if (call.text("code") == "corvane.relationship_pass_" + std::to_string(c)) contentId = c;
    if (contentId == 0) return;
    auto& p = passOf(call, contentId);
    if (isGold(p)) call.refuse(406, "inapp_no_valid_time");
    p["is_gold"] = true;
    replyPass(call);
    call.reply["relationship_pass_purchase_state"] = purchaseState(call);
}

/// Relationships follow the heroes: a promotion may open levels, which the reply of that action tells.
void afterAnyAction(Call& call) {
    // Looking through the read-only account keeps this from creating relationship records in an
    // account that has none.
    if (!call.readAccount().contains("player_relationship")) return;
    auto changed = refreshReachable(call);
    if (call.action() == "player/main") {
        // The main page gets the full list whether or not anything changed. Other actions get only
        // the changed records, and only if they have not filled player_relationship themselves, so
        // the record collectRelationship puts there is not overwritten.
        call.reply["player_relationship"] = call.list("player_relationship");
        call.reply["has_relationship_pass_clear"] = passClaimable(call);
    } else if (!changed.empty() && !call.reply.contains("player_relationship")) {
        call.reply["player_relationship"] = std::move(changed);
    }
}

}  // namespace

// The weakest member decides: grades 3 and 5 give 2 * 3 = 6, capped at the maximum level. One
// member missing or below grade 1 makes the result 0, as does an unknown relationship.
int reachableLevel(Call& call, int relationshipId) {
    auto* row = collectionRowOf(call, "relationship_model", "id", relationshipId);
    if (!row) return 0;
    int64_t lowest = kRelationshipMaxLevel;
    for (int heroId : membersOf(*row)) {
        auto* hero = heroSeen(call, heroId);
        if (!hero || intAt(*hero, "grade") < 1) return 0;
        lowest = std::min(lowest, intAt(*hero, "grade"));
    }
    return static_cast<int>(std::min<int64_t>(kRelationshipMaxLevel, 2 * lowest));
}

// Derives everything from the experience total. The level is the highest whose cumulative
// threshold is met: if level 2 began at 100 and level 3 at 300, then 150 would be level 2 with
// progress (150 - 100) / (300 - 100) = 0.25.
json::object accountState(int64_t exp) {
    int level = 1;
    while (level < kAccountLevels && accountLevelExp(level + 1) <= exp) ++level;
    bool restricted = level <= kRestrictedLevels;
    // The top level has no next threshold to divide by, so its progress is fixed at 1, and
    // next_exp_restricted below falls back to the experience itself.
    double progress = level >= kAccountLevels
                          ? 1.0
                          : static_cast<double>(exp - accountLevelExp(level)) /
                                static_cast<double>(accountLevelExp(level + 1) - accountLevelExp(level));
    return json::object{{"relationship_exp", exp},
                        {"relationship_level", level},
                        {"progress", progress},
                        {"layers_unlocked", restricted ? 10 * level : 0},
                        {"max_challenge_floor", restricted ? 10 * level : -1},
                        {"if_restricted", restricted ? 1 : 0},
                        {"next_exp_restricted", level < kAccountLevels ? accountLevelExp(level + 1) : exp}};
}

// Tells whether some pass record has a reached level still unclaimed. The gold mark counts only
// once gold is bought, so buying it can turn the answer to true although the base track is fully
// claimed.
bool passClaimable(Call& call) {
    int level = static_cast<int>(intAt(call.state("player_relationship_exp"), "relationship_level"));
    for (auto& v : call.list("player_relationship_pass")) {
        auto& p = v.as_object();
        int content = static_cast<int>(intAt(p, "content_id"));
        for (int l = 1; l <= kPassLevels; ++l) {
            // Requirements are taken to rise with the level, as in passAllClear, so the first one
            // out of reach ends the search for this content.
            if (passRequirement(content, l) > level) break;
            if (l > intAt(p, "base_level") || (isGold(p) && l > intAt(p, "gold_level"))) return true;
        }
    }
    return false;
}

void installCollectionTables(Server& server);

void installCollections(Server& server) {
    installCollectionTables(server);
    server.on("collection/collection_hero", collectionHero);
    server.on("collection/collection_equipment", collectionEquipment);
    server.on("collection/collect_relationship", collectRelationship);
    server.on("abyss/relationship_pass_page", passPage);
    server.on("abyss/relationship_pass_clear", passClear);
    server.on("abyss/relationship_pass_all_clear", passAllClear);
    server.afterAction(afterPassPurchase);
    server.afterAction(afterAnyAction);
    // Contents that open with the account relationship level.
    server.unlockRule("Relationship", [](Call& call, int64_t value) {
        // The content opens at the given level itself, not one above it.
        return intAt(call.state("player_relationship_exp"), "relationship_level") >= value;
    });
}

}  // namespace sandbox
