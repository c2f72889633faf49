// The recruitment and storehouse actions of the game server: each checks its cost and conditions, changes the
// account and answers from the new state. A refusal changes nothing.
#include <algorithm>

#include "gear/GearRules.h"
#include "heroes/HeroRules.h"
#include "rewards/RewardRules.h"

namespace sandbox {

// Draws heroes from banners, turns banner mileage into chosen heroes, and opens storehouse boxes
// that let the player choose their content. Heroes are handed out through the wallet: a "Hero"
// grant runs the hook registered at install time, which calls gainHero, and that leaves its view
// in the call's notes, to be read before the next grant overwrites it. Boxes go from a chosen
// entry to a Gain, then to payment, then to the grant, so a bad choice is refused before the box
// is spent. Mileage lives in "gacha_adjust" and boxes in "storehouse_pick". The checks rely on
// call.refuse not returning.
void installRewardTables(Server& server);
json::object& heroOf(Call& call, int64_t heroId);
bool pickUpRunning(Call& call, int bannerId);
void countEventDraws(Call& call, int64_t draws);

// Finds the banner by a linear scan and returns a pointer into the table's own row, or null for an
// unknown id, which callers must check before they dereference it.
const json::object* bannerRow(Call& call, int64_t bannerId) {
    auto& set = call.table("gacha").at("gacha_model_set").as_object();
    for (auto& row : set.at("gacha_model").as_array())
        if (intAt(row.as_object(), "id") == bannerId) return &row.as_object();
    return nullptr;
}

// Splits each piece of "prob_data" at its first comma into a key and a number, so "prob3_one,0.5"
// becomes {"prob3_one", 0.5}. A piece without a comma is skipped, but std::stod throws when the
// text after the comma does not start with a number.
std::vector<std::pair<std::string, double>> oddsOf(const json::object& banner) {
    std::vector<std::pair<std::string, double>> out;
    for (auto& entry : piecesOf(textAt(banner, "prob_data")))
        if (auto comma = entry.find(','); comma != std::string::npos)
            out.emplace_back(entry.substr(0, comma), std::stod(entry.substr(comma + 1)));
    return out;
}

namespace {

// A missing key counts as 0, which drawHero treats as "cannot be drawn". When a key appears twice,
// the first one wins.
double oddsValue(const std::vector<std::pair<std::string, double>>& odds, const std::string& key) {
    for (auto& [k, v] : odds)
        if (k == key) return v;
    return 0;
}

/// A hero gained: a new one joins at its base grade; one already owned turns into its souls. The view of the
/// gain is kept for the reward line and the reply's "hero_view".
json::object gainHero(Call& call, int heroId) {
    int baseGrade = baseGradeOf(heroId);
    json::object view{{"hero_id", heroId}, {"grade", baseGrade}, {"is_new", false}, {"stone", 0}};
    auto* hero = &heroRecordOf(call, heroId);
    // Ownership is read from the grade, not from the presence of a record: a hero can have a
    // record and still be at grade 0, for instance when souls came first.
    if (intAt(*hero, "grade") > 0) {
        int souls = duplicateSouls(baseGrade);
        (*hero)["soul"] = intAt(*hero, "soul") + souls;
        view["stone"] = souls;
    } else {
        (*hero)["grade"] = baseGrade;
        (*hero)["battle_power"] = battlePower(*hero).text();
        view["is_new"] = true;
    }
    // The wallet hook returns nothing to whoever made the grant, so the view travels through the
    // notes. The slot holds one view, and each gain replaces the last.
    call.notes()["last_hero_view"] = view;
    return view;
}

// Finds the banner's mileage entry or appends one at 0, so callers never meet a missing gauge. The
// reference points into the list itself: writing through it changes the account, and it stays
// valid only until the list grows again.
json::object& adjustOf(Call& call, int bannerId) {
    for (auto& a : call.list("gacha_adjust"))
        if (intAt(a.as_object(), "gacha_id") == bannerId) return a.as_object();
    call.list("gacha_adjust")
        .push_back(
            json::object{{"player_id", intAt(call.state("player"), "id")}, {"gacha_id", bannerId}, {"mileage", 0}});
    return call.list("gacha_adjust").back().as_object();
}

/// Draws one hero by the banner's published odds: each hero's share from the base pool and the pick-up pool.
int drawHero(Call& call, const json::object& banner) {
    auto odds = oddsOf(banner);
    std::vector<std::pair<int, double>> weights;
    auto add = [&](int poolId, const char* prefix) {
        for (int hero : poolOf(poolId)) {
            // The key joins the pool's prefix, the hero's base grade and "_one": a grade 3 hero
            // reads "prob3_one" in the base pool and "event_prob3_one" in the pick-up pool. The
            // weight belongs to each hero, not to the grade as a whole, so ten heroes at 0.1 share
            // 1.0 between them.
            double w = oddsValue(odds, std::string(prefix) + std::to_string(baseGradeOf(hero)) + "_one");
            if (w <= 0) continue;
            // A hero in both pools keeps one entry whose weights add up: 0.5 from the base pool
            // and 0.7 from the pick-up pool make 1.2.
            auto it = std::find_if(weights.begin(), weights.end(), [&](auto& p) { return p.first == hero; });
            if (it == weights.end())
                weights.emplace_back(hero, w);
            else
                it->second += w;
        }
    };
    add(static_cast<int>(intAt(banner, "base_pool_id")), "prob");
    add(static_cast<int>(intAt(banner, "pick_pool_id")), "event_prob");
    double total = 0;
    for (auto& [hero, w] : weights) total += w;
    if (weights.empty() || total <= 0) call.refuse(406, "invalid_gacha");
    // The roll is scaled by the real total, so the weights need not add up to 100 or to 1.
    double roll = static_cast<double>(call.chance().range(0, 999999)) / 1000000.0 * total;
    for (auto& [hero, w] : weights) {
        // Walks the weights, taking each one off the roll until it falls inside one. With weights
        // 1.5 and 0.5 and a roll of 1.6, the first is passed, 0.1 is left, and the second hero is
        // drawn.
        if (roll < w) return hero;
        roll -= w;
    }
    // Reached only if floating-point rounding leaves a remainder after the last subtraction; the
    // last hero then takes it.
    return weights.back().first;
}

void answerState(Call& call) { call.reply["player_gacha"] = call.state("player_gacha"); }

void gachaData(Call& call) {
    call.reply["gacha_model_set"] = call.table("gacha").at("gacha_model_set");
    answerState(call);
    call.reply["gacha_adjust"] = call.list("gacha_adjust");
}

/// A pull of one or eleven heroes, paid with tickets, cash or a watched advertisement.
void pick(Call& call) {
    int64_t bannerId = call.integer("type");
    int64_t count = call.integer("count");
    std::string costType = call.text("cost_type");
    const json::object* banner = bannerRow(call, bannerId);
    if (!banner) call.refuse(406, "not_found_gacha");
    if (count != 1 && count != 11) call.refuse(400, "invalid_count");
    // Only banners marked as events depend on a running pick-up; the others can be drawn from at
    // any time.
    if (intAt(*banner, "is_event") >= 1 && !pickUpRunning(call, static_cast<int>(bannerId)))
        call.refuse(406, "gacha_event_end");
    if (costType == "GachaTicket") {
        // Eleven heroes cost ten tickets, so the eleventh is free. Mileage further down still
        // counts all eleven.
        call.spend("GachaTicket", 0, Amount(count == 1 ? 1 : 10));
    } else if (costType == "Cash") {
        call.spend("Cash", 0, Amount(count == 1 ? kOnePrice : kMultiPrice));
    } else if (costType == "Adv") {
        // An advertisement pays for a single draw only and uses up one "free_count", which must be
        // at least 1 beforehand.
        auto& state = call.state("player_gacha");
        if (count != 1) call.refuse(400, "invalid_count");
        if (intAt(state, "free_count") < 1) call.refuse(406, "lack_count");
        state["free_count"] = intAt(state, "free_count") - 1;
        // A watched video stamps the card, as every video anywhere does.
        call.count("WatchAds");
    } else {
        call.refuse(400, "invalid_cost_type");
    }
    json::array views, heroes;
    for (int64_t i = 0; i < count; ++i) {
        int heroId = drawHero(call, *banner);
        call.grant("Hero", heroId, Amount(1));
        // Must be read straight after the grant, since the next draw overwrites the note.
        views.push_back(call.notes()["last_hero_view"]);
        bool listed = false;
        // Views keep one entry per draw, while the hero list names each hero once: a hero drawn
        // three times in eleven gives three views but one row.
        for (auto& h : heroes) listed = listed || intOf(h) == heroId;
        if (!listed) heroes.push_back(json::value(heroId));
    }
    auto& adjust = adjustOf(call, static_cast<int>(bannerId));
    adjust["mileage"] = intAt(adjust, "mileage") + count;
    call.count("GachaCount", count);
    countEventDraws(call, count);
    json::array heroRows;
    // Rows are read after all the grants, so a hero drawn several times shows its final souls.
    for (auto& id : heroes) heroRows.push_back(heroOf(call, intOf(id)));
    answerState(call);
    call.reply["gacha_adjust"] = adjust;
    call.reply["hero"] = std::move(heroRows);
    call.reply["hero_view"] = std::move(views);
}

/// A full mileage gauge of a banner buys one hero: the chosen pick-up hero of base grade 3, or for the standard
/// banner a hero of grade 3 from its pool.
void claimMileage(Call& call, int bannerId, int heroId) {
    const json::object* banner = bannerRow(call, bannerId);
    if (!banner) call.refuse(406, "not_found_gacha");
    auto& adjust = adjustOf(call, bannerId);
    int64_t max = intAt(*banner, "mileage_max");
    // The gauge is checked before the hero, so a short gauge is the reason given even when the
    // choice is wrong too.
    if (intAt(adjust, "mileage") < max)
        call.refuse(406, bannerId == kStandardBanner ? "not_enough_gacha_mileage" : "not_enough_gacha_mileage_pickup");
    // The standard banner pays from its base pool and any other banner from its pick-up pool, so a
    // base pool hero cannot be bought with a pick-up gauge unless it is in both.
    auto pool = poolOf(static_cast<int>(intAt(*banner, bannerId == kStandardBanner ? "base_pool_id" : "pick_pool_id")));
    if (std::find(pool.begin(), pool.end(), heroId) == pool.end() || baseGradeOf(heroId) < 3)
        call.refuse(406, "invalid_hero");
    // Only the price is taken off, and the surplus carries over: a gauge of 305 with a maximum of
    // 300 keeps 5.
    adjust["mileage"] = intAt(adjust, "mileage") - max;
    call.grant("Hero", heroId, Amount(1));
    answerState(call);
    call.reply["gacha_adjust"] = adjust;
    call.reply["hero"] = json::array{heroOf(call, heroId)};
}

void useMileageNormal(Call& call) {
    // The standard banner's reward is the first grade-3 hero of its pool the player lacks, else the first.
    auto pool = poolOf(kBasePool);
    int chosen = 0;
    for (int id : pool)
        if (baseGradeOf(id) >= 3 && !ownsHero(call, id)) {
            chosen = id;
            break;
        }
    // With every grade 3 hero owned, the first one is given again and gainHero turns it into
    // souls. If the pool has none, chosen stays 0 and claimMileage refuses it once the gauge is
    // full.
    if (!chosen)
        for (int id : pool)
            if (baseGradeOf(id) >= 3) {
                chosen = id;
                break;
            }
    claimMileage(call, kStandardBanner, chosen);
}

void useMileageEvent(Call& call) {
    claimMileage(call, static_cast<int>(call.integer("type")), static_cast<int>(call.integer("hero_id")));
}

// A box is identified by kind and item id together, since different kinds may use the same id.
// Returns null when the player has never held the box; a used-up box keeps its row at count 0.
json::object* storeRowOf(Call& call, const std::string& target, int64_t itemId) {
    for (auto& r : call.list("storehouse_pick")) {
        auto& row = r.as_object();
        if (textAt(row, "pick_target") == target && intAt(row, "pick_item_id") == itemId) return &row;
    }
    return nullptr;
}

void pickItemList(Call& call) {
    int64_t limit = call.optionalInteger("limit").value_or(200);
    int64_t offset = call.optionalInteger("offset").value_or(0);
    json::array rows;
    int64_t i = 0;
    for (auto& r : call.list("storehouse_pick")) {
        if (intAt(r.as_object(), "count") < 1) continue;
        // The offset counts only rows that still hold boxes. With five rows, the second empty,
        // offset 1 and limit 2 return the third and fourth.
        if (i++ < offset) continue;
        if (static_cast<int64_t>(rows.size()) >= limit) break;
        rows.push_back(r);
    }
    call.reply["pick_item_list"] = std::move(rows);
}

// A member the table lacks reads as an empty list, so its boxes end in a refusal rather than an
// exception. The empty array is static because the function returns a reference.
const json::array& pickMember(Call& call, const char* member) {
    static const json::array none;
    auto& set = call.table("pick_item").at("pick_item").as_object();
    auto it = set.find(member);
    return it == set.end() ? none : it->value().as_array();
}

/// What one unit of a box gives for the chosen entry: a target, an id and an amount; refuses an entry the box does
/// not hold.
struct Gain {
    // The wallet type that grantGain pays out, or "Equipment", which it handles apart from the
    // wallet.
    std::string target;
    int id;
    // Amount for one box. grantGain multiplies it by the boxes used, except for heroes and
    // equipment, which it hands out one by one without reading this field.
    int64_t amount;
    // A piece of equipment is owned by its tier and rarity too.
    int tier = 0;
    std::string rarity;
};

// Tells whether a condition row admits a hero: both the flag of its element and the flag of its
// base grade must be true. A missing flag counts as false.
bool heroInCondition(Call& call, const json::object& row, int heroId) {
    constexpr const char* kElements[] = {"Fire", "Water", "Earth", "Wind"};
    constexpr const char* kFlags[] = {"is_fire", "is_water", "is_earth", "is_wind"};
    if (!isRecruitable(heroId)) return false;
    // Elements repeat every four ids in the order of kFlags: hero 1 is fire, 4 is wind, and hero 6
    // gives (6 - 1) % 4 = 1, water.
    int element = (heroId - 1) % 4;
    (void)kElements;
    auto flag = [&](const char* key) {
        auto it = row.find(key);
        return it != row.end() && it->value().is_bool() && it->value().as_bool();
    };
    return flag(kFlags[element]) && flag(("is_grade" + std::to_string(baseGradeOf(heroId))).c_str());
}

// Resolves a choice without changing the account, so it can run before payment. Each branch
// returns on a match; anything unmatched, an unknown kind included, falls through to the refusal
// at the end.
Gain gainOf(Call& call, const std::string& target, int64_t box, int64_t pickId) {
    // Several rows may share one box id, each being a choice or a condition of that box. The
    // pointers lead into the table, so nothing is copied.
    auto rowsOf = [&](const char* member) {
        std::vector<const json::object*> out;
        for (auto& r : pickMember(call, member))
            if (intAt(r.as_object(), "id") == box) out.push_back(&r.as_object());
        return out;
    };
    if (target == "PickHero") {
        for (auto* r : rowsOf("hero"))
            if (intAt(*r, "hero_id") == pickId) return {"Hero", static_cast<int>(pickId), 1};
    } else if (target == "PickHeroCondition") {
        for (auto* r : rowsOf("hero_condition"))
            if (heroInCondition(call, *r, static_cast<int>(pickId))) return {"Hero", static_cast<int>(pickId), 1};
    } else if (target == "PickSoul") {
        for (auto* r : rowsOf("soul"))
            if (intAt(*r, "hero_id") == pickId) return {"HeroSoul", static_cast<int>(pickId), intAt(*r, "soul_count")};
    } else if (target == "PickSoulCondition") {
        // The first row that admits the hero decides the number of souls, so row order matters
        // when conditions overlap.
        for (auto* r : rowsOf("soul_condition"))
            if (heroInCondition(call, *r, static_cast<int>(pickId)))
                return {"HeroSoul", static_cast<int>(pickId), intAt(*r, "soul_count")};
    } else if (target == "PickEquipment") {
        for (auto* r : rowsOf("equip"))
            if (intAt(*r, "pick_id") == pickId)
                return {"Equipment", static_cast<int>(intAt(*r, "equipment_id")), 1,
                        static_cast<int>(intAt(*r, "tier")), textAt(*r, "rarity")};
    } else if (target == "PickEquipmentCondition") {
        // The chosen piece must be of a part the box allows, for a hero that has gear.
        constexpr const char* kActive[] = {"is_weapon_active", "is_armor_active", "is_accessory_active"};
        for (auto* r : rowsOf("equip_condition")) {
            // Ids below 1001 leave before the part is worked out, because the part indexes
            // kActive, which has three entries and so needs a part from 1 to 3.
            if (pickId < 1001) break;
            int id = static_cast<int>(pickId);
            auto it = r->find(kActive[partOfEquipment(id) - 1]);
            bool active = it != r->end() && it->value().is_bool() && it->value().as_bool();
            if (active && isRecruitable(heroOfEquipment(id)))
                return {"Equipment", id, 1, static_cast<int>(intAt(*r, "tier")), textAt(*r, "rarity")};
        }
    } else if (target == "PickFamiliarSoul") {
        for (auto* r : rowsOf("familiar_soul"))
            if (intAt(*r, "familiar_id") == pickId)
                return {"FamiliarSoul", static_cast<int>(pickId), intAt(*r, "soul_count")};
    } else if (target == "PickRune") {
        for (auto* r : rowsOf("rune"))
            if (intAt(*r, "rune_id") == pickId) return {"AbyssRune", static_cast<int>(pickId), intAt(*r, "rune_count")};
    } else if (target == "PickRuneCondition") {
        // This kind never yields a gain: a listed rune is refused as locked, and any other as an
        // invalid pick.
        for (auto* r : rowsOf("rune_condition"))
            if (intAt(*r, "rune_id") == pickId) call.refuse(406, "pick_locked");
    } else if (target == "PickCaptainSkinColorStone") {
        for (auto* r : rowsOf("captain_skin_color_stone"))
            if (intAt(*r, "captainskincolorstone_id") == pickId)
                return {"CaptainSkinColorStone", static_cast<int>(pickId), intAt(*r, "captainskincolorstone_count")};
    } else if (target == "PickCommon") {
        for (auto* r : rowsOf("common"))
            if (intAt(*r, "pick_id") == pickId) {
                std::string objective = textAt(*r, "objective");
                // An entry tied to an objective is refused outright; only an empty objective or
                // "NONE" lets it through.
                if (!objective.empty() && objective != "NONE") call.refuse(406, "pick_locked");
                if (textAt(*r, "reward_type") == "CaptainSkin" && intAt(*r, "reward_id") == 0)
                    call.refuse(406, "already_owned");
                return {textAt(*r, "reward_type"), static_cast<int>(intAt(*r, "reward_id")),
                        intAt(*r, "reward_amount")};
            }
    }
    call.refuse(406, "invalid_pick");
}

// Declared early because the definition comes after grantPicked, in a reopened unnamed namespace,
// which is the same namespace within one source file.
void grantGain(Call& call, const Gain& gain, int64_t count);

/// Uses several units of one storehouse box for the chosen entry. The version guards against a stale list.
void usePickItem(Call& call) {
    std::string target = call.text("pick_target");
    int64_t item = call.integer("pick_item_id");
    int64_t pickId = call.integer("pick_id");
    int64_t count = call.integer("use_count");
    int64_t version = call.integer("version");
    auto* row = storeRowOf(call, target, item);
    if (!row || intAt(*row, "count") < 1) call.refuse(406, "not_enough_resource");
    // The caller must send the version it last saw, and each use raises it by one. A request sent
    // twice with version 1 therefore works once: the row is at 2 when the second arrives. Gaining
    // more boxes leaves the version alone.
    if (intAt(*row, "version") != version) call.refuse(406, "invalid_version");
    if (count < 1 || count > 100) call.refuse(400, "invalid_count");
    // Resolved before the spend, so an entry the box does not hold is refused while the boxes are
    // still there.
    Gain gain = gainOf(call, target, item, pickId);
    call.spend(target, static_cast<int>(item), Amount(count));
    grantGain(call, gain, count);
    (*row)["version"] = version + 1;
}

}  // namespace

// Grants a chosen entry directly, without touching the storehouse: stock, version and the range of
// the count are not checked here, and nothing is spent, so that is up to the caller.
void grantPicked(Call& call, const std::string& target, int64_t box, int64_t pickId, int64_t count) {
    grantGain(call, gainOf(call, target, box, pickId), count);
}

// Adds to a box's count, creating the row at count 0 and version 1 on first use. The count is
// added as given, with no floor at zero, and it is also the wallet's change hook for each box
// kind.
void storePickBox(Call& call, const std::string& target, int64_t box, int64_t count) {
    auto* row = storeRowOf(call, target, box);
    if (!row) {
        call.list("storehouse_pick")
            .push_back(json::object{{"pick_target", target}, {"pick_item_id", box}, {"count", 0}, {"version", 1}});
        row = &call.list("storehouse_pick").back().as_object();
    }
    (*row)["count"] = intAt(*row, "count") + count;
}

namespace {

void grantGain(Call& call, const Gain& gain, int64_t count) {
    if (gain.target == "Equipment") {
        // Each unit is a whole piece with its record; a piece already owned turns into crest orbs.
        for (int64_t i = 0; i < count; ++i) grantPiece(call, gain.id, gain.tier, gain.rarity);
    } else if (gain.target == "Hero") {
        // One hero joins; each further unit gives its souls.
        for (int64_t i = 0; i < count; ++i) call.grant("Hero", gain.id, Amount(1));
        // Set once after the loop, so the row shows the hero with the souls of all units.
        call.reply["hero"] = json::array{heroOf(call, gain.id)};
    } else {
        // Called for its effect, the result being dropped: the hero's record has to be there
        // before souls are added and heroOf reads it, even for a hero not yet owned.
        if (gain.target == "HeroSoul") heroRecordOf(call, gain.id);
        // Stackable gains are paid in one grant: 30 souls per box and 4 boxes make 120.
        call.grant(gain.target, gain.id, Amount(gain.amount * count));
        if (gain.target == "HeroSoul") call.reply["hero"] = json::array{heroOf(call, gain.id)};
    }
}

}  // namespace

void installRewards(Server& server) {
    installRewardTables(server);
    // A hero's balance is 1 or 0, owned or not.
    server.wallet().define(
        "Hero", {.balance = [](Call& call, int id) { return Amount(ownsHero(call, id) ? 1 : 0); },
                 .change =
                     [](Call& call, int id, Amount d) {
                         // One grant gives one hero whatever its amount, which is why callers
                         // grant Amount(1) in a loop. A negative change is ignored, so heroes
                         // cannot be spent.
                         if (d.whole() > 0) gainHero(call, id);
                     },
                 .bean = [](Call& call, int) -> std::optional<json::value> { return call.notes()["last_hero_view"]; }});
    // Every choose-one box kind is held by item id in the storehouse.
    for (const char* kind :
         {"PickHero", "PickHeroCondition", "PickEquipment", "PickEquipmentCondition", "PickSoul", "PickSoulCondition",
          "PickFamiliarSoul", "PickRune", "PickRuneCondition", "PickCaptainSkinColorStone", "PickCommon"}) {
        // Each hook captures its own copy of the kind, since the hooks are called long after this
        // loop has ended.
        std::string target = kind;
        server.wallet().define(
            target, {.balance =
                         [target](Call& call, int id) {
                             auto* row = storeRowOf(call, target, id);
                             return Amount(row ? intAt(*row, "count") : 0);
                         },
                     .change = [target](Call& call, int id, Amount d) { storePickBox(call, target, id, d.whole()); },
                     .bean = [](Call&, int) -> std::optional<json::value> { return std::nullopt; }});
    }
    server.on("gacha/data", gachaData);
    server.on("gacha/pick", pick);
    server.on("gacha/use_mileage_normal", useMileageNormal);
    server.on("gacha/use_mileage_event", useMileageEvent);
    server.on("storehouse/pick_item_list", pickItemList);
    server.on("storehouse/use_pick_item", usePickItem);
}

}  // namespace sandbox
