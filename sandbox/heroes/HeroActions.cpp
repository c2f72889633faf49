// The hero actions of the game server: each checks its cost and conditions, changes the account and answers with
// the new state. A refusal changes nothing.
#include <algorithm>
#include <cstdint>
#include <limits>

#include "heroes/HeroRules.h"

namespace sandbox {

// Both are defined outside this source file; installHeroes runs them before it registers its own
// wallet entry and routes.
void installHeroTables(Server& server);
void installSoulLink(Server& server);

// Finds any record, also one of grade 0 that only holds souls. The result refers into the
// account's own list, so writes through it change the account. Nothing is returned after the
// refusal, so refuse must not come back.
json::object& heroOf(Call& call, int64_t heroId) {
    for (auto& h : call.list("hero"))
        if (intAt(h.as_object(), "hero_id") == heroId) return h.as_object();
    call.refuse(406, "not_found_hero");
}

namespace {

// Grade 0 marks a hero known only by its souls. It is refused with the same code as a hero without
// a record.
json::object& ownedHeroOf(Call& call, int64_t heroId) {
    auto& hero = heroOf(call, heroId);
    if (intAt(hero, "grade") <= 0) call.refuse(406, "not_found_hero");
    return hero;
}

// Gives the first row whose key matches, or null, which the caller must test before reading.
const json::object* tableRow(Call& call, const char* table, const char* key, int64_t value) {
    auto& set = call.table("hero").at("hero_model_set").as_object();
    for (auto& row : set.at(table).as_array())
        if (intAt(row.as_object(), key) == value) return &row.as_object();
    return nullptr;
}

// Takes a JSON bool or a nonzero number as true, since the tables write flags both ways; a missing
// key is false.
bool isTrue(const json::object& o, const char* key) {
    auto it = o.find(key);
    return it != o.end() && ((it->value().is_bool() && it->value().as_bool()) || intOf(it->value()) != 0);
}

// The power is stored as text and doesn't follow the hero by itself, so call this after each
// change of level, grade, awakening or reveal level.
void refreshPower(json::object& hero) { hero["battle_power"] = battlePower(hero).text(); }

/// Buys `amount` levels for magicite, priced by the closed formula. A soul-linked hero takes the link's level.
void heroLevelUp(Call& call) {
    auto& hero = ownedHeroOf(call, call.integer("hero_id"));
    int64_t amount = call.integer("amount");
    int level = static_cast<int>(intAt(hero, "level", 1));
    // Any batch the magicite pays for is sold at once, up to the level the 32-bit level field holds.
    if (amount < 1 || amount > std::numeric_limits<int32_t>::max() - int64_t{level}) call.refuse(400, "invalid_amount");
    if (isTrue(hero, "is_soul_link")) call.refuse(406, "soul_link_hero");
    // The price covers the levels gained, not the one already held: from level 1 to 4 it is 100 +
    // 101 + 104 = 305 before rounding.
    call.spend("Magicite", 0, levelCost(level, level + static_cast<int>(amount)));
    hero["level"] = level + amount;
    refreshPower(hero);
    call.grant("HeroEnhance", static_cast<int>(intAt(hero, "hero_id")), Amount(amount));
    call.count("TarrantLevelUpCount", amount);
    call.reply["level_up_hero"] = hero;
}

/// Promotion: the souls of the next grade raise the grade and earn that grade's carrying effect.
void heroPromote(Call& call) {
    auto& hero = ownedHeroOf(call, call.integer("hero_id"));
    int64_t id = intAt(hero, "hero_id");
    int grade = static_cast<int>(intAt(hero, "grade"));
    if (grade >= kMaxGrade) call.refuse(406, "already_max_grade");
    // The price depends on the grade held now: 20 souls at grade 1, 170 at grade 4. The HeroSoul
    // entry set up in installHeroes works on this same record, so the reply shows the lowered soul
    // count.
    call.spend("HeroSoul", static_cast<int>(id), Amount(soulsForNextGrade(grade)));
    hero["grade"] = grade + 1;
    refreshPower(hero);
    // The local grade still holds the old value, so the sum names the new grade's effect: hero 7
    // going from grade 2 to 3 earns effect 73.
    earnCarryingEffect(call, static_cast<int>(id * 10 + grade + 1));
    call.count("TarrantPromoteCount");
    call.reply["hero"] = json::array{hero};
}

/// Awakening: a top-grade hero spends its own souls, the souls of two other heroes of its element and base grade
/// above 2, and awakening stones.
void awake(Call& call) {
    int64_t id = call.integer("hero_id"), other1 = call.integer("other_hero_id_1"),
            other2 = call.integer("other_hero_id_2");
    auto& hero = ownedHeroOf(call, id);
    int level = static_cast<int>(intAt(hero, "awake"));
    if (intAt(hero, "grade") < kMaxGrade) call.refuse(406, "need_max_grade");
    if (level >= kMaxAwake) call.refuse(406, "already_max_awake");
    auto* self = tableRow(call, "hero_model", "id", id);
    // The cost row is keyed by the awakening held now, not the one to reach: at 2 it asks for 40
    // own souls, 20 and 15 of the others, and 15 stones.
    auto* cost = tableRow(call, "hero_awake_model", "awake", level);
    if (!self || !cost) call.refuse(406, "already_max_awake");
    // Both materials are checked before anything is spent. They must differ from the hero and from
    // each other, and the test for a missing row has to come before its fields are read.
    for (int64_t other : {other1, other2}) {
        auto* row = tableRow(call, "hero_model", "id", other);
        if (other == id || other1 == other2 || !row || intAt(*row, "base_grade") <= 2 ||
            textAt(*row, "attribute") != textAt(*self, "attribute"))
            call.refuse(406, "invalid_awake_material");
        // A record is enough here: a hero of grade 0 can still give its souls.
        if (!findHero(call, other)) call.refuse(406, "lack_resource");
    }
    call.spend("HeroSoul", static_cast<int>(id), Amount(intAt(*cost, "soul_self")));
    call.spend("HeroSoul", static_cast<int>(other1), Amount(intAt(*cost, "soul_other1")));
    call.spend("HeroSoul", static_cast<int>(other2), Amount(intAt(*cost, "soul_other2")));
    call.spend("AwakenStone", 0, Amount(intAt(*cost, "awaken_stone")));
    hero["awake"] = level + 1;
    refreshPower(hero);
    // Slot 6 of a hero's effect ids belongs to awakening at any level, so hero 2 earns effect 26
    // each time and a repeat raises its count.
    earnCarryingEffect(call, static_cast<int>(id * 10 + 6));
    call.count("TarrantAwakenOwn");
    // All three records go back because each of them lost souls.
    call.reply["hero"] = json::array{hero, heroOf(call, other1), heroOf(call, other2)};
}

/// Back to level 1 for cash; the magicite of every bought level comes back.
void levelReset(Call& call) {
    auto& hero = ownedHeroOf(call, call.integer("hero_id"));
    int level = static_cast<int>(intAt(hero, "level", 1));
    if (level <= 1) call.refuse(406, "already_min_level");
    if (isTrue(hero, "is_soul_link")) call.refuse(406, "soul_link_hero");
    auto& set = call.table("hero").at("hero_model_set").as_object();
    call.spend("Cash", 0, Amount(intAt(set.at("hero_const").as_object(), "level_reset_cost")));
    // The refund uses the same formula as the purchase, from level 1 up: a hero bought to 3 for
    // 201 and then to 4 for 104 gets 305 back, before rounding. Grade, awakening and reveal level
    // stay as they are.
    call.grant("Magicite", 0, levelCost(1, level));
    hero["level"] = 1;
    refreshPower(hero);
    call.reply["hero"] = hero;
}

/// One reveal attempt for a power star: the level's chance, rolled from the servers' seed.
void reveal(Call& call) {
    auto& hero = ownedHeroOf(call, call.integer("hero_id"));
    int level = static_cast<int>(intAt(hero, "reveal_level"));
    // Each grade and each awakening opens ten reveal levels, so grade 3 without awakening stops at
    // 30, and grade 5 with awakening 5 reaches the full 100.
    int top = static_cast<int>((intAt(hero, "grade") + intAt(hero, "awake")) * 10);
    if (level >= top || level >= kRevealChances) call.refuse(406, "max_reveal_level");
    // The price rises by one star every ten levels: 1 star at levels 0 to 9, 3 at level 25. It is
    // charged whether or not the roll succeeds.
    call.spend("PowerStar", 0, Amount(1 + level / 10));
    if (call.chance().percent(revealChance(level))) hero["reveal_level"] = level + 1;
    refreshPower(hero);
    // Counts attempts, so a failed roll counts too.
    call.count("RevealCount");
    call.reply["reveal_hero"] = hero;
}

/// Today's conversions start again at the day's refresh.
json::object& conversionState(Call& call) {
    // No timer is needed: the first call at or after refresh_at clears both counters and sets the
    // next refresh. Read the counters through this function, or yesterday's may still stand.
    auto& state = call.state("player_hero_convert");
    if (intAt(state, "refresh_at") <= call.now()) {
        state["convert_count"] = 0;
        state["awaken_convert_count"] = 0;
        state["refresh_at"] = nextRefresh(call.now());
    }
    return state;
}

// The number of rows is the daily limit. The tables hold counts 0 to 2, so a fourth conversion
// finds no row and is refused.
const json::object& conversionRow(Call& call, const char* table, int64_t count) {
    auto& rows = call.table("hero").at("hero_model_set").as_object().at(table).as_array();
    const json::object* found = nullptr;
    for (auto& row : rows)
        if (intAt(row.as_object(), "convert_count") == count) found = &row.as_object();
    if (!found) call.refuse(406, "max_convert_count");
    return *found;
}

// A hero without a row in the manage table is not convertible, nor is an inactive, guild or arena
// hero.
bool convertible(Call& call, int64_t heroId) {
    auto* manage = tableRow(call, "hero_manage_model", "hero_id", heroId);
    return manage && isTrue(*manage, "is_active") && !isTrue(*manage, "is_guild") && !isTrue(*manage, "is_arena");
}

void convert(Call& call) {
    int64_t material = call.integer("material_hero_id"), reward = call.integer("reward_hero_id");
    if (material == reward || !convertible(call, material) || !convertible(call, reward))
        call.refuse(406, "invalid_convert_hero");
    auto& state = conversionState(call);
    // The count of conversions already made picks the price: the first takes 10 souls, the second
    // 20 and the third 30, for 5 souls each time.
    auto& row = conversionRow(call, "hero_convert_model", intAt(state, "convert_count"));
    call.spend("HeroSoul", static_cast<int>(material), Amount(intAt(row, "need_count")));
    // The HeroSoul entry refuses a hero without a record, so one must exist before the grant. A
    // hero the player never had gets one of grade 0 and stays unowned.
    heroRecordOf(call, reward);
    call.grant("HeroSoul", static_cast<int>(reward), Amount(intAt(row, "reward_count")));
    state["convert_count"] = intAt(state, "convert_count") + 1;
    call.reply["player_hero_convert"] = state;
}

void convertToAwakenStone(Call& call) {
    int64_t id = call.integer("hero_id");
    if (!convertible(call, id)) call.refuse(406, "invalid_convert_hero");
    auto& state = conversionState(call);
    // This conversion has its own counter and table, so it doesn't use up hero conversions, though
    // its rows are keyed by convert_count as well.
    auto& row = conversionRow(call, "hero_convert_awaken_stone_model", intAt(state, "awaken_convert_count"));
    call.spend("HeroSoul", static_cast<int>(id), Amount(intAt(row, "need_count")));
    call.grant("AwakenStone", 0, Amount(intAt(row, "reward_count")));
    state["awaken_convert_count"] = intAt(state, "awaken_convert_count") + 1;
    call.reply["player_hero_convert"] = state;
}

// Opening the page can itself reset the counters when the refresh has passed.
void convertPage(Call& call) { call.reply["player_hero_convert"] = conversionState(call); }

/// Wears an owned, released skin.
void setSkin(Call& call) {
    auto& hero = ownedHeroOf(call, call.integer("hero_id"));
    int64_t skin = call.integer("skin_id");
    auto& skins = call.table("hero").at("hero_model_set").as_object().at("hero_skin_model").as_array();
    auto row = std::find_if(skins.begin(), skins.end(), [&](const json::value& v) {
        return intAt(v.as_object(), "hero_id") == intAt(hero, "hero_id") && intAt(v.as_object(), "skin_id") == skin;
    });
    // The end test must come first, as the other two read the row. A skin with a later active_time
    // is refused until that moment.
    if (row == skins.end() || !isTrue(row->as_object(), "is_active") ||
        intAt(row->as_object(), "active_time") > call.now())
        call.refuse(406, "not_found_skin");
    // Skin 0 can be worn without being listed, but it still needs an active row in the table.
    if (!listsId(textAt(hero, "skin_list"), skin) && skin != 0) call.refuse(406, "not_have_skin");
    hero["set_skin"] = skin;
    call.reply["hero"] = hero;
}

void setFavorite(Call& call) {
    auto& hero = ownedHeroOf(call, call.integer("hero_id"));
    hero["is_favorite"] = call.flag("favorite");
    call.reply["hero"] = hero;
}

}  // namespace

void installHeroes(Server& server) {
    installHeroTables(server);
    installSoulLink(server);
    // Souls have no store of their own: the id is the hero's, and the balance lives in the hero's
    // record. Every access goes through heroOf, so a hero without a record is refused.
    server.wallet().define("HeroSoul",
                           {.balance = [](Call& call, int id) { return Amount(intAt(heroOf(call, id), "soul")); },
                            .change =
                                [](Call& call, int id, Amount d) {
                                    auto& h = heroOf(call, id);
                                    h["soul"] = intAt(h, "soul") + d.whole();
                                },
                            .bean = [](Call& call, int id) -> std::optional<json::value> { return heroOf(call, id); }});
    server.on("hero/level_up", heroLevelUp);
    server.on("hero/promote", heroPromote);
    server.on("hero/awake", awake);
    server.on("hero/level_reset", levelReset);
    server.on("hero/reveal", reveal);
    server.on("hero/convert", convert);
    server.on("hero/convert_page", convertPage);
    server.on("hero/convert_to_awaken_stone", convertToAwakenStone);
    server.on("hero/set_skin", setSkin);
    server.on("hero/set_favorite", setFavorite);
}

}  // namespace sandbox
