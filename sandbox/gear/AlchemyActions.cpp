// The alchemy actions: the record with its free refreshes, new offers for a tier, and the creations, which roll
// each piece's rarity by the odds of the player's alchemy level and grant it through a reward line.
#include <algorithm>
#include <string>
#include <vector>

#include "gear/GearRules.h"
#include "heroes/HeroRules.h"
#include "server/Call.h"
#include "server/Sandbox.h"

namespace sandbox {
namespace {

// Runs the alchemy screen from the alchemy table and the player_alchemy record, where the offers
// of a tier are kept as one text. A refresh writes that text, and the single and batch creations
// read it back, mark the offers they use and store it again. The special creation draws its heroes
// from a pool in the table instead and leaves the offers alone. Creations check the tier first,
// add up material costs in a five-slot list, spend them, and only then roll and grant pieces. The
// code relies on refuse not returning: what follows it uses the checked values directly.
const json::object& alchemySet(Call& call) { return call.table("alchemy").at("alchemy_data_set").as_object(); }
const json::object& consts(Call& call) { return alchemySet(call).at("alchemy_const_model").as_object(); }

// One piece on offer. count is 0 while it can still be made and 1 once it has been.
struct Offer {
    int heroId = 0;
    std::string part;
    int count = 0;
};

// Reads back what storeOffers wrote. An entry that does not split into exactly three parts is
// skipped, so a part name must not contain an underscore, and slot numbers count only the entries
// that were kept.
std::vector<Offer> offersOf(const json::object& record, int tier) {
    std::vector<Offer> out;
    for (auto& o : piecesOf(textAt(record, "tier" + std::to_string(tier) + "_hero_data"), ' ')) {
        auto parts = piecesOf(o, '_');
        if (parts.size() != 3) continue;
        out.push_back({std::stoi(parts[0]), parts[1], std::stoi(parts[2])});
    }
    return out;
}

// Replaces the tier's whole text. Hero 7, part "x", count 1 becomes "7_x_1 " with its closing
// blank; offersOf depends on this layout, so the two must change together.
void storeOffers(json::object& record, int tier, const std::vector<Offer>& offers) {
    std::string text;
    for (auto& o : offers) text += std::to_string(o.heroId) + "_" + o.part + "_" + std::to_string(o.count) + " ";
    record["tier" + std::to_string(tier) + "_hero_data"] = text;
}

// The highest of the four stage values, never below 0. Progress in any one of them is enough to
// open a tier.
int bestFloor(Call& call) {
    auto& fly = call.state("player_fly_island");
    int64_t best = 0;
    for (int l = 1; l <= 4; ++l) best = std::max(best, intAt(fly, "stage_" + std::to_string(l)));
    return static_cast<int>(best);
}

// Refuses a tier outside 1 to max_tier, or one whose opening floor is not reached. With
// tier_3_open at 40, a best floor of 39 is refused and 40 passes. A tier without such a key needs
// floor 10000, which keeps it shut by default.
void checkTier(Call& call, int tier) {
    auto key = "tier_" + std::to_string(tier) + "_open";
    int64_t need = consts(call).contains(key) ? intAt(consts(call), key) : 10000;
    if (tier < 1 || tier > intAt(consts(call), "max_tier") || bestFloor(call) < need)
        call.refuse(406, "alchemy_tier_locked");
}

/// Free refreshes come back one per tick while below the cap.
json::object& record(Call& call) {
    auto& r = call.state("player_alchemy");
    // At least 1, because the tick is a divisor below.
    int64_t cap = intAt(consts(call), "free_refresh_count"),
            tick = std::max<int64_t>(1, intAt(consts(call), "refresh_tick"));
    int64_t count = intAt(r, "free_refresh_count");
    if (count < cap) {
        int64_t back = (call.now() - intAt(r, "free_refresh_at")) / tick;
        if (back > 0) {
            count = std::min(cap, count + back);
            // Below the cap the clock moves by whole ticks only, so the started one is not lost.
            // With a tick of 100, a clock at 1000 and now at 1250, two refreshes come back and the
            // clock goes to 1200, leaving 50 counted towards the next. At the cap there is nothing
            // to carry over.
            r["free_refresh_at"] = count >= cap ? call.now() : intAt(r, "free_refresh_at") + back * tick;
            r["free_refresh_count"] = count;
        }
    }
    return r;
}

// Gives the hero's index into kAlchemyMaterials and the need list: 0 to 3 for the named
// attributes, 4 for any other.
int heroAttribute(Call& call, int heroId) {
    static const char* names[] = {"Fire", "Water", "Earth", "Wind"};
    for (auto& row : call.table("hero").at("hero_model_set").as_object().at("hero_model").as_array())
        if (intAt(row.as_object(), "id") == heroId) {
            auto a = textAt(row.as_object(), "attribute");
            for (int i = 0; i < 4; ++i)
                if (a == names[i]) return i;
            return 4;
        }
    call.refuse(406, "not_found_hero");
}

// Same order as the names in heroAttribute, with the fifth entry for its index 4. Reordering one
// without the other would charge the wrong material.
const char* kAlchemyMaterials[] = {"FireMaterial", "WaterMaterial", "EarthMaterial", "WindMaterial", "ChaosMaterial"};

/// One creation's cost by element: the hero's own element takes the main cost; the others follow the cycle.
void addCost(Call& call, int tier, int heroId, std::vector<int64_t>& need) {
    const json::object* row = nullptr;
    for (auto& r : alchemySet(call).at("alchemy_model").as_array())
        if (intAt(r.as_object(), "tier") == tier) row = &r.as_object();
    if (!row) call.refuse(406, "alchemy_tier_locked");
    int a = heroAttribute(call, heroId);
    // Costs are added, not set, so a batch can pass the same list for one offer after another.
    // need must have five slots.
    need[a] += intAt(*row, "main_cost");
    // The fifth element stands outside the cycle and costs its own material alone.
    if (a == 4) return;
    // For a Water hero (1) the main cost is Water, the superior cost Fire (0), the equal cost Wind
    // (3) and the inferior cost Earth (2).
    need[(a + 3) % 4] += intAt(*row, "superior_cost");
    need[(a + 2) % 4] += intAt(*row, "equal_cost");
    need[(a + 1) % 4] += intAt(*row, "inferior_cost");
}

// Elements with no cost are skipped, so spend is never called with an amount of zero.
void spendNeeds(Call& call, const std::vector<int64_t>& need) {
    for (int i = 0; i < 5; ++i)
        if (need[i] > 0) call.spend(kAlchemyMaterials[i], 0, Amount(need[i]));
}

// Weighted draw over the odds in the level 1 row. The order of keys must match kRarities, since
// the index found in one picks from the other.
std::string rollRarity(Call& call) {
    int64_t bonus = 0;  // no account bonus in the sample
    int64_t level = 1 + bonus;
    static const char* keys[] = {"advanced", "rare", "epic", "legendary"};
    for (auto& r : alchemySet(call).at("alchemy_level_model").as_array()) {
        auto& o = r.as_object();
        if (intAt(o, "level") != level) continue;
        int64_t total = 0;
        for (auto* k : keys) total += intAt(o, k);
        // The draw starts at 1, so a rarity with weight 0 can never be picked. With weights 70,
        // 20, 8 and 2, a draw of 75 leaves 5 after the first and -15 after the second, which gives
        // kRarities[1].
        int64_t pick = call.chance().range(1, std::max<int64_t>(1, total));
        for (int i = 0; i < 4; ++i) {
            pick -= intAt(o, keys[i]);
            if (pick <= 0) return kRarities[i];
        }
    }
    // Reached when there is no matching row or its weights add up to nothing.
    return kRarities[1];
}

// Part numbers start at 1, as equipmentId is given them here and in the special creation's draw
// from 1 to 3. An unknown name counts as part 1.
int partNumber(const std::string& name) {
    for (int i = 0; i < 3; ++i)
        if (name == kParts[i]) return i + 1;
    return 1;
}

/// Creates one piece and notes it for the presentation and the heroes to send back.
void createPiece(Call& call, int heroId, int part, int tier, json::array& views, std::vector<int>& heroes) {
    // The length before the grant is the index of the first line the grant adds to the reply's
    // result, which is how the new piece's bean is found afterwards.
    size_t before = arrayAt(call.reply, "result").size();
    grantPiece(call, equipmentId(heroId, part), tier, rollRarity(call));
    views.push_back(arrayAt(call.reply, "result").at(before).as_object().at("bean"));
    if (std::find(heroes.begin(), heroes.end(), heroId) == heroes.end()) heroes.push_back(heroId);
}

// Call it after the pieces are granted and the offers stored, because the hero, resource and
// alchemy records are put in the reply as they stand at this moment.
void answerCreation(Call& call, json::array views, const std::vector<int>& heroIds) {
    json::array heroes;
    for (auto& h : call.list("hero"))
        if (std::find(heroIds.begin(), heroIds.end(), intAt(h.as_object(), "hero_id")) != heroIds.end())
            heroes.push_back(h);
    // Counts pieces, not calls, and must read the size before views is moved into the reply.
    call.count("DudidedozAlchemy", static_cast<int64_t>(views.size()));
    call.reply["alchemy_result"] = std::move(views);
    call.reply["hero"] = std::move(heroes);
    call.reply["player_resource"] = call.state("player_resource");
    call.reply["player_alchemy"] = call.state("player_alchemy");
}

void alchemyPage(Call& call) { call.reply["player_alchemy"] = record(call); }

void refreshHero(Call& call) {
    int tier = static_cast<int>(call.integer("tier"));
    checkTier(call, tier);
    // Ticks that have passed are credited first, so a Cube is taken only when no free refresh is
    // really left.
    auto& r = record(call);
    int64_t free = intAt(r, "free_refresh_count");
    if (free > 0) {
        // While the count is full, record leaves the clock untouched and it may be long out of
        // date. Without this restart, the refresh just used would come back at once.
        if (free >= intAt(consts(call), "free_refresh_count")) r["free_refresh_at"] = call.now();
        r["free_refresh_count"] = free - 1;
    } else {
        if (call.balance("Cube") < Amount(1)) call.refuse(406, "lack_refresh_count");
        call.spend("Cube", 0, Amount(1));
    }
    // Pieces drawn from those the player's heroes can wear, each once.
    std::vector<Offer> offers;
    auto pieces = alchemyPieces(call.list("hero"));
    size_t n = static_cast<size_t>(intAt(consts(call), "hero_count"));
    // A drawn piece leaves the pool, so no entry is drawn twice. With fewer wearable pieces than
    // hero_count, the tier simply gets fewer offers.
    while (offers.size() < n && !pieces.empty()) {
        auto at = static_cast<size_t>(call.chance().range(0, static_cast<int64_t>(pieces.size()) - 1));
        offers.push_back({pieces[at].first, pieces[at].second, 0});
        pieces.erase(pieces.begin() + static_cast<long>(at));
    }
    storeOffers(r, tier, offers);
    call.count("AlchemyRefreshCount");
    call.reply["player_alchemy"] = r;
}

void creation(Call& call) {
    int heroId = static_cast<int>(call.integer("hero_id"));
    std::string part = call.text("part");
    int tier = static_cast<int>(call.integer("tier"));
    checkTier(call, tier);
    auto& r = record(call);
    auto offers = offersOf(r, tier);
    // The client names the offer by hero and part; one that was already made no longer matches and
    // is refused before anything is spent.
    auto it = std::find_if(offers.begin(), offers.end(),
                           [&](const Offer& o) { return o.heroId == heroId && o.part == part && o.count < 1; });
    if (it == offers.end()) call.refuse(406, "lack_count");
    std::vector<int64_t> need(5, 0);
    addCost(call, tier, heroId, need);
    spendNeeds(call, need);
    it->count += 1;
    storeOffers(r, tier, offers);
    json::array views;
    std::vector<int> heroes;
    createPiece(call, heroId, partNumber(part), tier, views, heroes);
    call.reply["alchemy_result"] = views.at(0);
    call.reply["player_alchemy"] = r;
}

void creationMulti(Call& call) {
    int tier = static_cast<int>(call.integer("tier"));
    call.flagOr("is_tutorial", false);
    checkTier(call, tier);
    auto& r = record(call);
    auto offers = offersOf(r, tier);
    // The slots as the client writes them: each followed by a blank.
    auto slots = piecesOf(call.text("creation_list"), ' ');
    if (slots.empty()) call.refuse(406, "alchemy_not_selected");
    std::vector<int64_t> need(5, 0);
    std::vector<size_t> chosen;
    for (auto& s : slots) {
        if (s.find_first_not_of("0123456789") != std::string::npos || s.size() > 3)
            call.refuse(400, "invalid_parameter");
        // Slots come numbered from 1. A "0" wraps round to the largest size_t and so fails the
        // range test below.
        size_t slot = static_cast<size_t>(std::stoi(s)) - 1;
        // Offer counts rise only after payment, so a slot repeated within the list, as in "1 1 ",
        // has to be caught through chosen.
        if (slot >= offers.size() || offers[slot].count > 0 ||
            std::find(chosen.begin(), chosen.end(), slot) != chosen.end())
            call.refuse(406, "lack_count");
        chosen.push_back(slot);
        addCost(call, tier, offers[slot].heroId, need);
    }
    // The whole batch is paid in one go, after every slot has passed its checks.
    spendNeeds(call, need);
    json::array views;
    std::vector<int> heroes;
    for (auto slot : chosen) {
        offers[slot].count += 1;
        createPiece(call, offers[slot].heroId, partNumber(offers[slot].part), tier, views, heroes);
    }
    storeOffers(r, tier, offers);
    answerCreation(call, std::move(views), heroes);
}

void creationSpecialMulti(Call& call) {
    int id = static_cast<int>(call.integer("special_id"));
    int tier = static_cast<int>(call.integer("tier"));
    int count = static_cast<int>(call.integer("count"));
    checkTier(call, tier);
    // Called for its effect on the record: due refreshes are credited before answerCreation sends
    // it.
    record(call);
    if (count < 1 || count > intAt(consts(call), "hero_count")) call.refuse(406, "invalid_count");
    const json::object* row = nullptr;
    for (auto& r : alchemySet(call).at("alchemy_special_tier_model").as_array())
        if (intAt(r.as_object(), "alchemy_special_id") == id && intAt(r.as_object(), "tier") == tier)
            row = &r.as_object();
    if (!row) call.refuse(406, "not_found_alchemy_special");
    std::vector<int> pool;
    // Pool entries read "special,hero". From "1,101 1,102 2,103", special 1 gets heroes 101 and
    // 102. A hero listed twice is twice as likely to be drawn.
    for (auto& entry : piecesOf(textAt(alchemySet(call), "alchemy_special_pool_str"), ' ')) {
        auto parts = piecesOf(entry, ',');
        if (parts.size() == 2 && std::stoi(parts[0]) == id) pool.push_back(std::stoi(parts[1]));
    }
    if (pool.empty()) call.refuse(406, "not_found_alchemy_special");
    // The tier row prices one piece, multiplied here by count. The order is that of
    // kAlchemyMaterials, and the fifth material is not used.
    std::vector<int64_t> need{intAt(*row, "fire_material_cost") * count, intAt(*row, "water_material_cost") * count,
                              intAt(*row, "earth_material_cost") * count, intAt(*row, "wind_material_cost") * count, 0};
    spendNeeds(call, need);
    json::array views;
    std::vector<int> heroes;
    for (int i = 0; i < count; ++i) {
        // Heroes are drawn with replacement, so one may come up several times; createPiece still
        // lists it once for the reply.
        int hero = pool[static_cast<size_t>(call.chance().range(0, static_cast<int64_t>(pool.size()) - 1))];
        createPiece(call, hero, static_cast<int>(call.chance().range(1, 3)), tier, views, heroes);
    }
    answerCreation(call, std::move(views), heroes);
}

}  // namespace

// The handlers above are local to this source file, so they are reached only through the routes
// registered here.
void installAlchemy(Server& server) {
    server.on("alchemy/page", alchemyPage);
    server.on("alchemy/refresh_hero", refreshHero);
    server.on("alchemy/creation", creation);
    server.on("alchemy/creation_multi", creationMulti);
    server.on("alchemy/creation_special_multi", creationSpecialMulti);
}

}  // namespace sandbox
