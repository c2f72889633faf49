// The island marks of the game server: three mark types of three stages with three stars each, a collection card
// per hero that grows with its stars, and the six actions (a hero's page, opening a stage, raising a star, swapping
// two heroes' marks, the collection's page and a claim). A refusal changes nothing.
#include <algorithm>
#include <cstdio>
#include <string>
#include <vector>

#include "contents/islands/IslandsRules.h"
#include "corvane/CorvaneRules.h"
#include "heroes/HeroRules.h"

namespace sandbox {

namespace {

// Rows indexed by these counts must grow with them: names, descs, kNeeds and kStarCosts hold one
// entry per type or stage. kCollectLevels caps both the claimed and the available level of a card.
constexpr int kTypes = 3, kStages = 3, kIslandsConcentrateStars = 3, kStarMax = 10, kCollectLevels = 30;
constexpr int kSwapsPerDay = 3, kSwapCash = 500, kCollectCash = 50;

// Type, stage and star packed in decimal: type 2, stage 1, star 3 gives 200013. The star index
// must stay below 10, or it would run into the stage's digits. The same numbers are the keys of a
// mark's "stars" object, so changing the packing would orphan saved levels.
int starIdOf(int type, int stage, int index) { return type * 100000 + stage * 10 + index; }
int stageIdOf(int type, int stage) { return type * 100 + stage; }
// Takes either a bare index or a full stage id: 2 gives 2, and 202 gives 202 % 100 = 2.
int stageIndexOf(int64_t stageId) { return static_cast<int>(stageId < 100 ? stageId : stageId % 100); }
/// A star of maximum 0 counts 10 levels, as the client reads it.
int starMaxOf(int stage, int index) { return stage == 2 && index == 3 ? 0 : kStarMax; }
// Turns the client's 0 back into the 10 levels it stands for. Rule checks must compare with this
// value, since against the raw 0 the third star of stage 2 would count as full at level 0.
int realMax(int max) { return max < 1 ? kStarMax : max; }

// What a hero must have before a stage opens, plus the crystals spent on opening it. The first
// three are thresholds that are only compared, while crystals is a price that is taken.
struct StageNeeds {
    int star, equip, reveal, crystals;
};
// Row s - 1 belongs to stage s. Stage 3, for instance, asks for 8 stars, 3 pieces of equipment,
// reveal level 1 and 20 crystals. The table rows and the server's checks both read from here, so
// client and server agree on the needs.
constexpr StageNeeds kNeeds[kStages] = {{3, 1, 0, 5}, {6, 2, 0, 10}, {8, 3, 1, 20}};

/// Every star level of a stage costs meteor stones of the stage's kind.
struct StarCost {
    const char* target;
    int id, num;
};
// Indexed by stage - 1. A stage has 3 stars of 10 levels, so filling it takes 30 stones of id 1
// for stage 1, 60 of id 1 for stage 2 and 30 of id 3 for stage 3.
constexpr StarCost kStarCosts[kStages] = {{"IslMeteorStone", 1, 1}, {"IslMeteorStone", 1, 2}, {"IslMeteorStone", 3, 1}};

}  // namespace

/// The mark rows of the islands table.
void addIslandsConcentrateTables(json::object& set) {
    json::array types, stages, stars, items, collect;
    const Words names[] = {{"Tide", "潮汐"}, {"Reef", "礁岩"}, {"Gale", "疾风"}};
    const Words descs[] = {{"Tide mark", "潮汐印记"}, {"Reef mark", "礁岩印记"}, {"Gale mark", "疾风印记"}};
    for (int t = 1; t <= kTypes; ++t) {
        types.push_back(json::object{{"type_id", t},
                                     {"type_name", names[t - 1].said()},
                                     {"type_category", "isl"},
                                     {"type_desc", descs[t - 1].said()}});
        for (int s = 1; s <= kStages; ++s) {
            // The client's stage row is filled from the same needs that concentrateStageUp
            // enforces.
            auto& n = kNeeds[s - 1];
            stages.push_back(json::object{{"stage_id", stageIdOf(t, s)},
                                          {"stage_name", say("Stage ", "第") + std::to_string(s) + say("", "阶")},
                                          {"stage_ascend_item_type", "IslConcCrystal"},
                                          {"stage_ascend_item_id", 0},
                                          {"stage_ascend_item_num", n.crystals},
                                          {"unlock_tarrant_star", n.star},
                                          {"unlock_equip_count", n.equip},
                                          {"unlock_find_effect", n.reveal},
                                          {"unlock_pre_stage_max", s > 1 ? 1 : 0},
                                          {"star_count", kIslandsConcentrateStars},
                                          {"max_level", kStarMax}});
            for (int k = 1; k <= kIslandsConcentrateStars; ++k) {
                // Each star raises its owner's attack and the whole side's health; the later stages more.
                stars.push_back(
                    json::object{{"star_id", starIdOf(t, s, k)},
                                 {"star_name", say("Star ", "星位") + std::to_string(s) + "-" + std::to_string(k)},
                                 {"belong_stage_id", stageIdOf(t, s)},
                                 {"star_index", k},
                                 {"star_resource", k},
                                 {"unlock_pre_star_max", k > 1 ? 1 : 0},
                                 {"level_up_id", s},
                                 {"initial_value", 0.0},
                                 {"max_level", starMaxOf(s, k)},
                                 {"data_1", "Aura|StatType:Atk Value:{v1} TargetKey:CasterSelf"},
                                 {"desc_1", say("Own ATK +{0}", "自身攻击力 +{0}")},
                                 {"per_level_add_value_1", 0.01 * s},
                                 {"data_2", "Aura|StatType:MaxHp Value:{v1} TargetKey:AllyAll"},
                                 {"desc_2", say("Allies' HP +{0}", "全体友方生命值 +{0}")},
                                 {"per_level_add_value_2", 0.005 * s}});
            }
        }
    }
    // One cost row per stage, whose id is the value the star rows carry in level_up_id. All types
    // share these rows.
    for (int s = 1; s <= kStages; ++s)
        items.push_back(json::object{{"id", s},
                                     {"item_type", kStarCosts[s - 1].target},
                                     {"item_id", kStarCosts[s - 1].id},
                                     {"item_num", kStarCosts[s - 1].num}});
    // The 0.002 here is the step that cardAtk compounds as 1.002 and cardJson sends as
    // next_atk_value, so the three must change together.
    for (int l = 1; l <= kCollectLevels; ++l)
        collect.push_back(
            json::object{{"star_id", l}, {"atk_value", 0.002}, {"isl_atk_value", 0.01}, {"isl_hp_value", 0.01}});
    set["hero_concentrate"] = std::move(types);
    set["hero_concentrate_stage"] = std::move(stages);
    set["hero_concentrate_star"] = std::move(stars);
    set["hero_concentrate_star_item"] = std::move(items);
    set["hero_concentrate_collect"] = std::move(collect);
}

/// The veteran's marks: hero 2 has its first stage full and its second open with stars at 10, 4 and 0; hero 3 may
/// open its first stage; hero 7 is short of stars and equipment; one swap of three is used. Three cards: one with a
/// level to claim, one full, one at 25 of 30.
void makeIslandsConcentrate(json::object& state, bool veteran) {
    json::object marks, cards;
    if (veteran) {
        json::object a{{"opened", 2}, {"equip", 4}};
        json::object starsA;
        // The keys carry type 2, so these levels are found only while hero 2's own row gives type
        // 2. The third star of stage 2 gets no entry, because a star that was never raised counts
        // as level 0.
        for (int k = 1; k <= kIslandsConcentrateStars; ++k) starsA[std::to_string(starIdOf(2, 1, k))] = kStarMax;
        starsA[std::to_string(starIdOf(2, 2, 1))] = 10;
        starsA[std::to_string(starIdOf(2, 2, 2))] = 4;
        a["stars"] = std::move(starsA);
        marks["2"] = std::move(a);
        marks["3"] = json::object{{"opened", 0}, {"equip", 3}, {"stars", json::object{}}};
        marks["7"] = json::object{{"opened", 0}, {"equip", 0}, {"stars", json::object{}}};
        cards["2"] = json::object{{"level", 20}, {"available_level", 21}};
        cards["5"] = json::object{{"level", kCollectLevels}, {"available_level", kCollectLevels}};
        cards["6"] = json::object{{"level", 25}, {"available_level", 25}};
    }
    state["concentrate"] = std::move(marks);
    state["collect"] = std::move(cards);
    // The key is written for new players too, so the day's count starts at 0.
    state["concentrate_swap_used"] = veteran ? 1 : 0;
}

namespace {

json::object& islands(Call& call) { return islandsState(call); }
json::object& marks(Call& call) { return objectAt(islands(call), "concentrate"); }
json::object& cards(Call& call) { return objectAt(islands(call), "collect"); }

// Finds the player's own entry for a hero by walking the list, or gives nullptr when the player
// does not have it. The pointer leads into the list itself, so it must not be kept across a change
// to the hero list.
const json::object* ownedHero(Call& call, int64_t heroId) {
    for (auto& h : call.list("hero"))
        if (h.is_object() && intAt(h.as_object(), "hero_id") == heroId) return &h.as_object();
    return nullptr;
}

// The mark type comes from the hero's table row, not from the player's state, so it stays fixed
// through swaps. An id outside 1 to kHeroCount gives 0 before any row is looked up, and callers
// read a type below 1 as a hero without marks.
int typeOf(Call&, int64_t heroId) {
    return heroId >= 1 && heroId <= kHeroCount
               ? static_cast<int>(intAt(heroRow(static_cast<int>(heroId)), "concentrate_type_id"))
               : 0;
}
// The highest stage this hero can ever open, from its table row. The row's stage id is cut down to
// its index, so 203 means stages up to 3.
int ceilingOf(Call&, int64_t heroId) {
    return heroId >= 1 && heroId <= kHeroCount
               ? stageIndexOf(intAt(heroRow(static_cast<int>(heroId)), "concentrate_stage_id"))
               : 0;
}

/// The hero's mark state, made empty on first use.
json::object& markOf(Call& call, int64_t heroId) {
    // Fetch the mark anew after adding another hero's: the marks sit side by side in one object,
    // and an insertion may move them.
    auto& m = objectAt(marks(call), std::to_string(heroId));
    if (!m.contains("opened")) m["opened"] = 0;
    objectAt(m, "stars");
    return m;
}
int starLevel(json::object& mark, int starId) {
    return static_cast<int>(intAt(objectAt(mark, "stars"), std::to_string(starId)));
}

// The star count that the stage needs are measured against: grade plus awake, where a negative
// awake counts as 0. Grade 5 with awake 3 gives 8, enough for stage 3, while grade 5 with awake -1
// stays at 5. A hero the player does not own gives 0.
int tarrantStar(Call& call, int64_t heroId) {
    auto* h = ownedHero(call, heroId);
    return h ? static_cast<int>(intAt(*h, "grade") + std::max<int64_t>(0, intAt(*h, "awake"))) : 0;
}
int revealOf(Call& call, int64_t heroId) {
    auto* h = ownedHero(call, heroId);
    return h ? static_cast<int>(intAt(*h, "reveal_level")) : 0;
}

// True only when all three stars of the stage stand at their real maximum. The type must be the
// one of the mark's hero, since it is part of the keys being looked up.
bool stageMaxed(json::object& mark, int type, int stage) {
    for (int k = 1; k <= kIslandsConcentrateStars; ++k)
        if (starLevel(mark, starIdOf(type, stage, k)) < realMax(starMaxOf(stage, k))) return false;
    return true;
}

// Sums whatever levels are stored, across all stages, without looking at the ids.
int totalStarLevels(json::object& mark) {
    int total = 0;
    for (auto& [id, level] : objectAt(mark, "stars")) total += static_cast<int>(intOf(level));
    return total;
}

/// The collection grows with the stars: one level for every two star levels.
void growCard(Call& call, int64_t heroId) {
    // The division rounds down and the cap holds it at 30: 43 star levels reach 21, 44 reach 22,
    // and anything from 60 on reaches 30.
    int reach = std::min(kCollectLevels, totalStarLevels(markOf(call, heroId)) / 2);
    auto& card = objectAt(cards(call), std::to_string(heroId));
    // The available level never drops here, even if the stars alone would now reach less. Only
    // this level grows; the claimed one waits for concentrateCollect.
    card["available_level"] = std::max<int64_t>(intAt(card, "available_level"), reach);
    if (!card.contains("level")) card["level"] = 0;
}

/// The summed attack fraction of a card's claimed levels, as the client combines them.
double cardAtk(int level) {
    // Levels compound instead of adding up: 20 levels give 1.002^20 - 1, about 0.0408, where plain
    // addition would give 0.04. Levels past 30 add nothing, and level 0 gives 0.
    double product = 1;
    for (int l = 0; l < std::min(level, kCollectLevels); ++l) product *= 1.002;
    return product - 1;
}

// Multiplies the cards' factors together, counting claimed levels only. Two cards at level 1 give
// 1.002 * 1.002 = 1.004004, sent as the texts "1.00400400" for the multiplier and "0.00400400" for
// the bonus. With no cards the multiplier is 1 and the bonus 0.
json::object collectAtkOf(const json::object& cards) {
    double product = 1;
    for (auto& [id, card] : cards) product *= 1 + cardAtk(static_cast<int>(intAt(card.as_object(), "level")));
    char text[64];
    std::snprintf(text, sizeof text, "%.8f", product - 1);
    char mult[64];
    std::snprintf(mult, sizeof mult, "%.8f", product);
    return json::object{{"total_mult", mult}, {"total_atk_bonus", text}};
}

json::object collectAtk(Call& call) { return collectAtkOf(cards(call)); }

// Builds the client's view of one card. Asking for a hero without a card adds an empty one, so
// this must not be called while walking the cards.
json::object cardJson(Call& call, int64_t heroId) {
    auto& card = objectAt(cards(call), std::to_string(heroId));
    int level = static_cast<int>(intAt(card, "level")), available = static_cast<int>(intAt(card, "available_level"));
    char bonus[64];
    std::snprintf(bonus, sizeof bonus, "%.8f", cardAtk(level));
    return json::object{{"hero_id", heroId},
                        {"concentrate_type_id", typeOf(call, heroId)},
                        {"max_level", kCollectLevels},
                        {"level", level},
                        {"available_level", available},
                        {"hero_atk_bonus", bonus},
                        {"next_atk_value", level < kCollectLevels ? 0.002 : 0.0},
                        {"max", level >= kCollectLevels},
                        {"can_collect", level < available}};
}

/// A hero's mark as the client reads it, with the snapshot of the values that open its stages.
json::object heroJson(Call& call, int64_t heroId) {
    int type = typeOf(call, heroId);
    auto& mark = markOf(call, heroId);
    int opened = static_cast<int>(intAt(mark, "opened"));
    json::array progress;
    // Stage 1 is listed even before it is opened, so the client has stars to show. With two stages
    // open the list holds six entries.
    for (int s = 1; s <= std::max(1, opened); ++s)
        for (int k = 1; k <= kIslandsConcentrateStars; ++k) {
            int id = starIdOf(type, s, k);
            progress.push_back(json::object{{"star_id", id},
                                            {"star_index", k},
                                            {"belong_stage_id", stageIdOf(type, s)},
                                            {"level", starLevel(mark, id)},
                                            {"max_level", starMaxOf(s, k)}});
        }
    // Held at the last stage, so a hero with all three open still gets a valid id for
    // next_stage_id.
    int next = std::min(opened + 1, kStages);
    auto* h = ownedHero(call, heroId);
    // Compares with the hero's ceiling alone. The stars, equipment and reveal level go out beside
    // it in the snapshot, and concentrateStageUp does the full check.
    bool canOpenNext = opened < ceilingOf(call, heroId);
    return json::object{{"hero_id", heroId},
                        {"concentrate_type_id", type},
                        {"concentrate_stage_id", type > 0 ? stageIdOf(type, ceilingOf(call, heroId)) : 0},
                        {"opened_stage", opened > 0 ? stageIdOf(type, opened) : 0},
                        {"star_progress", std::move(progress)},
                        {"unlock_snapshot", json::object{{"grade", h ? intAt(*h, "grade") : 0},
                                                         {"reveal_level", revealOf(call, heroId)},
                                                         {"equip_count", intAt(mark, "equip")},
                                                         {"next_stage_id", stageIdOf(type, next)},
                                                         {"can_open_next", canOpenNext}}}};
}

// One short entry per owned hero that has a mark type. Reading a hero's opened stage through
// markOf also creates its empty mark, which touches the marks and not the hero list being walked.
json::array concentrateSummaries(Call& call) {
    json::array out;
    for (auto& h : call.list("hero")) {
        int64_t id = intAt(h.as_object(), "hero_id");
        int type = typeOf(call, id);
        if (type < 1) continue;
        int opened = static_cast<int>(intAt(markOf(call, id), "opened"));
        out.push_back(json::object{{"hero_id", id},
                                   {"opened_stage", opened > 0 ? stageIdOf(type, opened) : 0},
                                   {"concentrate_type_id", type},
                                   {"concentrate_stage_id", stageIdOf(type, ceilingOf(call, id))}});
    }
    return out;
}

// The keys shared by the page, stage, star and swap replies. They are built from the current
// state, so call this after all changes, or the wallet and swap count would go out stale.
void metaKeys(Call& call) {
    int used = static_cast<int>(intAt(islands(call), "concentrate_swap_used"));
    call.reply["concentrate_summary"] = concentrateSummaries(call);
    call.reply["concentrate_swap_used"] = used;
    // Never below 0, even if the stored count exceeds the daily limit.
    call.reply["concentrate_swap_remain"] = std::max(0, kSwapsPerDay - used);
    call.reply["swap_daily_max_times"] = kSwapsPerDay;
    call.reply["swap_cost_cash"] = kSwapCash;
    call.reply["player_islands_wallet"] = islandsWallet(call);
}

// Lays the hero's keys directly into the top level of the reply, with the shared keys after them.
void heroReply(Call& call, int64_t heroId) {
    for (auto& [k, v] : heroJson(call, heroId)) call.reply[k] = v;
    metaKeys(call);
}

// Reads a hero id from the named request field and lets it through only if the player owns the
// hero and it has a mark type. Callers can then build star ids from a type of at least 1. The code
// after a refusal counts on refuse ending the action.
int64_t requireMarkHero(Call& call, std::string_view field) {
    int64_t heroId = call.integer(field);
    if (!ownedHero(call, heroId)) call.refuse(406, "invalid_hero");
    if (typeOf(call, heroId) < 1) call.refuse(406, "islands_concentrate_hero_not_found");
    return heroId;
}

void concentratePage(Call& call) {
    requireIslandsOpen(call);
    int64_t heroId = call.integer("hero_id");
    // Without a hero the page still answers, with the shared keys alone.
    if (heroId <= 0) return metaKeys(call);
    requireMarkHero(call, "hero_id");
    heroReply(call, heroId);
}

void concentrateStageUp(Call& call) {
    requireIslandsOpen(call);
    int64_t heroId = requireMarkHero(call, "hero_id");
    int type = typeOf(call, heroId);
    int64_t stageId = call.integer("stage_id");
    int index = stageIndexOf(stageId);
    // Must come before the kNeeds lookup below, which uses index - 1 as an array position.
    if (index < 1 || index > kStages) call.refuse(406, "islands_concentrate_stage_not_found");
    auto& mark = markOf(call, heroId);
    int opened = static_cast<int>(intAt(mark, "opened"));
    // Stages open strictly in order: with one open, only stage 2 passes. This also refuses a stage
    // that is already open, so it cannot be paid for twice.
    if (index != opened + 1 || index > ceilingOf(call, heroId)) call.refuse(406, "islands_concentrate_stage_locked");
    auto& n = kNeeds[index - 1];
    if (tarrantStar(call, heroId) < n.star || intAt(mark, "equip") < n.equip || revealOf(call, heroId) < n.reveal)
        call.refuse(406, "islands_concentrate_stage_locked");
    // The stage below must be full. For a hero of type 2 opening stage 2, stars 200011, 200012 and
    // 200013 must all be at 10. Stage 1 has none below it, so it skips this.
    if (index > 1 && !stageMaxed(mark, type, index - 1)) call.refuse(406, "islands_concentrate_stage_locked");
    // The balance is checked last and before spending, so a refusal leaves both crystals and mark
    // untouched.
    if (call.balance("IslConcCrystal", 0) < Amount(static_cast<int64_t>(n.crystals)))
        call.refuse(406, "islands_concentrate_cost_invalid");
    call.spend("IslConcCrystal", 0, Amount(static_cast<int64_t>(n.crystals)));
    mark["opened"] = index;
    heroReply(call, heroId);
}

void concentrateStarUp(Call& call) {
    requireIslandsOpen(call);
    int64_t heroId = requireMarkHero(call, "hero_id");
    int type = typeOf(call, heroId);
    int64_t starId = call.integer("star_id");
    // Undoes starIdOf: 200023 gives stage 200023 % 100000 / 10 = 2 and index 3, with type 200023 /
    // 100000 = 2 checked next. A star of another hero's type is refused like an unknown one. Past
    // that check the id is small enough for the cast to int further down.
    int stage = static_cast<int>(starId % 100000 / 10), index = static_cast<int>(starId % 10);
    if (starId / 100000 != type || stage < 1 || stage > kStages || index < 1 || index > kIslandsConcentrateStars)
        call.refuse(406, "islands_concentrate_star_not_found");
    auto& mark = markOf(call, heroId);
    if (intAt(mark, "opened") < stage) call.refuse(406, "islands_concentrate_stage_not_opened");
    int level = starLevel(mark, static_cast<int>(starId));
    if (level >= realMax(starMaxOf(stage, index))) call.refuse(406, "islands_concentrate_star_max");
    // Within a stage the stars fill one after another: the second can rise only when the first is
    // at 10, and the third only when the second is.
    if (index > 1 && starLevel(mark, starIdOf(type, stage, index - 1)) < realMax(starMaxOf(stage, index - 1)))
        call.refuse(406, "islands_concentrate_pre_star_not_max");
    auto& cost = kStarCosts[stage - 1];
    if (call.balance(cost.target, cost.id) < Amount(static_cast<int64_t>(cost.num)))
        call.refuse(406, "islands_concentrate_cost_invalid");
    call.spend(cost.target, cost.id, Amount(static_cast<int64_t>(cost.num)));
    // The level must be stored before growCard runs, because that sums the stored stars. Going
    // from 43 to 44 levels in total lifts the available card level from 21 to 22.
    objectAt(mark, "stars")[std::to_string(starId)] = level + 1;
    growCard(call, heroId);
    heroReply(call, heroId);
}

/// Whether a hero meets the needs of every stage it would take over, up to its own ceiling.
bool canReceive(Call& call, int64_t heroId, int current, int incoming) {
    if (incoming > ceilingOf(call, heroId)) return false;
    auto& mark = markOf(call, heroId);
    // Only stages the hero has not opened itself are checked. Going from 1 to 3 tests the needs of
    // stages 2 and 3; when incoming is not above current the loop is empty, so giving stages up
    // needs nothing.
    for (int s = current + 1; s <= incoming; ++s) {
        auto& n = kNeeds[s - 1];
        if (tarrantStar(call, heroId) < n.star || intAt(mark, "equip") < n.equip || revealOf(call, heroId) < n.reveal)
            return false;
    }
    return true;
}

// Exchanges stars, opened stages and cards between two heroes for cash. Everything that can refuse
// comes before the spend. The equipment count stays with each hero, as do type and ceiling, which
// come from the hero table.
void concentrateSwap(Call& call) {
    requireIslandsOpen(call);
    int64_t a = requireMarkHero(call, "hero_id_a"), b = requireMarkHero(call, "hero_id_b");
    if (a == b) call.refuse(406, "invalid_hero");
    int used = static_cast<int>(intAt(islands(call), "concentrate_swap_used"));
    if (used >= kSwapsPerDay) call.refuse(406, "islands_concentrate_swap_limit");
    int openA = static_cast<int>(intAt(markOf(call, a), "opened")),
        openB = static_cast<int>(intAt(markOf(call, b), "opened"));
    // canReceive tests the ceiling too, but checking it here first gives this case its own refusal
    // code.
    if (openA > ceilingOf(call, b) || openB > ceilingOf(call, a)) call.refuse(406, "islands_concentrate_stage_cap");
    if (!canReceive(call, a, openA, openB) || !canReceive(call, b, openB, openA))
        call.refuse(406, "islands_concentrate_unlock_star");
    if (call.balance("Cash") < Amount(static_cast<int64_t>(kSwapCash))) call.refuse(406, "lack_cash");
    call.spend("Cash", 0, Amount(static_cast<int64_t>(kSwapCash)));
    // Stars move by their place in the ladder, the types stay with their heroes.
    auto move = [&](int64_t from, int64_t to) {
        json::object stars;
        int typeFrom = typeOf(call, from), typeTo = typeOf(call, to);
        for (int s = 1; s <= kStages; ++s)
            for (int k = 1; k <= kIslandsConcentrateStars; ++k)
                if (int l = starLevel(markOf(call, from), starIdOf(typeFrom, s, k)); l > 0)
                    stars[std::to_string(starIdOf(typeTo, s, k))] = l;
        return stars;
    };
    // Both sets are copied out before either mark is written; otherwise the second move would read
    // back the stars that had just arrived.
    auto starsA = move(a, b), starsB = move(b, a);
    markOf(call, a)["stars"] = std::move(starsB);
    markOf(call, b)["stars"] = std::move(starsA);
    // Uses the numbers read before the exchange, so the order of these two writes does not matter.
    markOf(call, a)["opened"] = openB;
    markOf(call, b)["opened"] = openA;
    // Both cards exist before either is held: adding one may move the other.
    objectAt(cards(call), std::to_string(a));
    // From here on both keys exist, so the assignments below replace values and insert nothing.
    objectAt(cards(call), std::to_string(b));
    // A full copy, not a reference, because the next line overwrites this entry.
    json::object cardA = cards(call).at(std::to_string(a)).as_object();
    cards(call)[std::to_string(a)] = cards(call).at(std::to_string(b));
    cards(call)[std::to_string(b)] = std::move(cardA);
    islands(call)["concentrate_swap_used"] = used + 1;
    call.reply["hero_a"] = heroJson(call, a);
    call.reply["hero_b"] = heroJson(call, b);
    call.reply["collect_a"] = cardJson(call, a);
    call.reply["collect_b"] = cardJson(call, b);
    call.reply["player_islands_concentrate_collect_atk"] = collectAtk(call);
    // The total is kept in the player's state as well as sent in the reply; a claim does the same.
    call.state("player_islands_concentrate_collect_atk") = collectAtk(call);
    metaKeys(call);
}

void concentrateCollectPage(Call& call) {
    requireIslandsOpen(call);
    // The ids first: making a card's reply may add to the cards, which moves the ones being walked.
    std::vector<int64_t> ids;
    // The keys are hero ids written as decimal text. std::stoll throws on a key that does not
    // begin with a number, so only such ids may be used as card keys.
    for (auto& [id, card] : cards(call)) ids.push_back(std::stoll(std::string(id)));
    json::array list;
    for (int64_t id : ids) list.push_back(cardJson(call, id));
    call.reply["collect_list"] = std::move(list);
    call.reply["cash_reward"] = kCollectCash;
    call.reply["player_islands_concentrate_collect_atk"] = collectAtk(call);
}

void concentrateCollect(Call& call) {
    requireIslandsOpen(call);
    int64_t heroId = call.integer("hero_id");
    // Looks the card up without creating it, so a hero that never earned one is refused and no
    // empty card is left behind.
    auto* card = cards(call).if_contains(std::to_string(heroId));
    if (!card || !card->is_object()) call.refuse(406, "invalid_state");
    auto& c = card->as_object();
    // Checked before the comparison below, so a full card at 30 of 30 answers already_max and not
    // cannot_collect.
    if (intAt(c, "level") >= kCollectLevels) call.refuse(406, "already_max");
    if (intAt(c, "level") >= intAt(c, "available_level")) call.refuse(406, "cannot_collect");
    // One claim takes all waiting levels at once and pays the cash once: level 20 with 23
    // available goes straight to 23 for 50 cash. The attack total is worked out after this line so
    // that it includes the new levels.
    c["level"] = intAt(c, "available_level");
    call.grant("Cash", 0, Amount(static_cast<int64_t>(kCollectCash)));
    auto atk = collectAtk(call);
    call.state("player_islands_concentrate_collect_atk") = atk;
    call.reply["player_islands_concentrate_collect"] = json::object{{"hero_id", heroId},
                                                                    {"level", intAt(c, "level")},
                                                                    {"available_level", intAt(c, "available_level")},
                                                                    {"update_at", call.now()}};
    call.reply["collect_card"] = cardJson(call, heroId);
    call.reply["player_islands_concentrate_collect_atk"] = atk;
}

}  // namespace

// The same total for callers that hold the islands state but no Call. It reads the cards under
// "collect", where makeIslandsConcentrate puts them.
json::object islandsCollectAtk(json::object& state) { return collectAtkOf(objectAt(state, "collect")); }

// Ties the six actions to their routes and resets the swap count each new day.
void installIslandsConcentrate(Server& server) {
    server.onNewDay([](Call& call) {
        // Accounts without islands state are passed over, so the daily reset touches only players
        // who already have it.
        if (call.readAccount().contains("_islands")) islands(call)["concentrate_swap_used"] = 0;
    });
    server.on("islands/concentrate_page", concentratePage);
    server.on("islands/concentrate_stage_up", concentrateStageUp);
    server.on("islands/concentrate_star_up", concentrateStarUp);
    server.on("islands/concentrate_swap", concentrateSwap);
    server.on("islands/concentrate_collect_page", concentrateCollectPage);
    server.on("islands/concentrate_collect", concentrateCollect);
}

}  // namespace sandbox
