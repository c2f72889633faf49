// The captain's actions on the game server: each checks its cost and conditions, changes the account and answers
// from the new state. A refusal changes nothing. The two battles are fought on the client; the server issues a
// battle id at the start, accepts only that id at the end, and judges the awaken battle's conditions itself.
#include <algorithm>
#include <cstdint>
#include <limits>
#include <map>
#include <set>
#include <sstream>
#include <tuple>

#include "captain/CaptainRules.h"
#include "heroes/HeroRules.h"

namespace sandbox {

// Serves the captain's requests: installCaptain binds each action to a path and tells the wallet
// how to read and add captain equipment and looks. An action reads its arguments from the Call,
// finds table rows with captainRowOf, refuses what does not fit, then spends or grants through the
// wallet and writes the account's JSON. Code after call.refuse uses what was just checked, so it
// relies on that call not returning. A battle spans two requests: the start stores an id and a
// stage in the account, and the end reads them back. Actions that change the captain itself finish
// in answerCaptain, which rebuilds the derived fields.
void installReturnBase(Server& server);
void installCaptainColors(Server& server);
json::object& heroOf(Call& call, int64_t heroId);

namespace {

// Scans the named table from the front and gives the first row whose key field equals the value.
// The result is null when nothing matches, so callers test it before use, and it points into the
// table itself, not to a copy.
const json::object* captainRowOf(Call& call, const char* table, const char* key, int64_t value) {
    for (auto& row : captainModelSet(call).at(table).as_array())
        if (intAt(row.as_object(), key) == value) return &row.as_object();
    return nullptr;
}

json::object& captainOf(Call& call) { return call.state("player_captain"); }

// Gives a reference into the account's preset list, so writing to it changes the stored preset. An
// unknown id is refused here, which is why callers use the result unchecked.
json::object& presetOf(Call& call, int64_t presetId) {
    for (auto& p : call.list("player_captain_preset"))
        if (intAt(p.as_object(), "preset_id") == presetId) return p.as_object();
    call.refuse(406, "not_found_preset");
}

// Reads whitespace-separated numbers and stops at the first piece that is not one. Empty text
// gives an empty list.
std::vector<int64_t> ids(const std::string& text) {
    std::vector<int64_t> out;
    std::istringstream in(text);
    for (int64_t v; in >> v;) out.push_back(v);
    return out;
}

// Compares parsed numbers, not text, so 12 is not found in "112 120".
bool owns(const std::string& list, int64_t id) {
    auto all = ids(list);
    return std::find(all.begin(), all.end(), id) != all.end();
}

/// A new battle id, never the same twice for an account.
int64_t nextBattleId(Call& call) {
    // Both kinds of battle draw on this one serial. It starts from 1000 and moves up by at least 1
    // each time, so ids stay above zero and a stored 0 can mean that no battle is open.
    auto& notes = call.notes();
    int64_t id = intAt(notes, "captain_battle_serial", 1000) + call.chance().range(1, 7);
    notes["captain_battle_serial"] = id;
    return id;
}

// Run this after an action's last change to the captain. Power is recomputed first so that the
// reply carries the new value, and grade and awake are mirrored into captain_view, which would
// otherwise keep the old ones.
void answerCaptain(Call& call) {
    refreshCaptainPower(call.account());
    auto& c = captainOf(call);
    auto& view = objectAt(c, "captain_view");
    view["grade"] = intAt(c, "grade");
    view["awake"] = intAt(c, "awake");
    call.reply["player_captain"] = c;
}

// Guards the actions that need at least one awakening: the job change and the trait save.
void requireAwakened(Call& call) {
    if (intAt(captainOf(call), "awake") < 1) call.refuse(406, "not_awaken");
}

// ---- level ----

void levelUp(Call& call) {
    int64_t amount = call.integer("amount");
    auto& c = captainOf(call);
    int level = static_cast<int>(intAt(c, "level", 1));
    // Any batch the magicite pays for is sold at once, up to the level the 32-bit level field holds.
    if (amount < 1 || amount > std::numeric_limits<int32_t>::max() - int64_t{level}) call.refuse(400, "invalid_amount");
    // The price covers the whole step at once: level 10 with an amount of 5 pays levelCost(10, 15)
    // and ends at level 15. The limit above is tested by subtraction because adding a huge amount
    // to the level could overflow before the comparison.
    call.spend("Magicite", 0, levelCost(level, level + static_cast<int>(amount)));
    c["level"] = level + amount;
    call.count("CaptainLevel", amount);
    answerCaptain(call);
}

// Trades cash for the magicite sunk into levels. At level 1 nothing has been paid in, so the reset
// is refused rather than charged.
void resetLevel(Call& call) {
    auto& c = captainOf(call);
    int level = static_cast<int>(intAt(c, "level", 1));
    if (level <= 1) call.refuse(406, "level_reset_unable");
    auto& heroSet = call.table("hero").at("hero_model_set").as_object();
    call.spend("Cash", 0, Amount(intAt(heroSet.at("hero_const").as_object(), "level_reset_cost")));
    // The refund is computed from the level alone, over the span from 1 to the current level, so
    // it must happen before the level is set back to 1.
    call.grant("Magicite", 0, levelCost(1, level));
    c["level"] = 1;
    answerCaptain(call);
}

// ---- promotion ----

void captainPromote(Call& call) {
    // Moves the captain up one grade, from 1 to at most 5. Trials are not checked here; they
    // matter through the PureSoul their wins grant.
    auto& c = captainOf(call);
    int grade = static_cast<int>(intAt(c, "grade", 1));
    if (grade >= kCaptainMaxGrade) call.refuse(406, "already_max_grade");
    if (!captainRowOf(call, "promote_model", "grade", grade)) call.refuse(406, "already_max_grade");
    // The price is taken for the grade being left, so going from 3 to 4 costs 3.
    call.spend("PureSoul", 0, Amount(promoteCost(grade)));
    c["grade"] = grade + 1;
    // Reaching grade 3, 4 or 5 earns effect 9103, 9104 or 9105; grade 2 earns none.
    if (grade + 1 >= 3) earnCarryingEffect(call, kCaptainCarryBase + grade + 1);
    call.count("CaptainPromoteAchieve");
    answerCaptain(call);
}

// Opens a trial. The grade argument is the trial's number, not the captain's grade, and must be
// exactly one above the last trial cleared, so trials go in order and a cleared one cannot be
// opened again. Starting anew replaces the open id, which makes the earlier one useless.
void promoteBattleStart(Call& call) {
    int64_t grade = call.integer("grade");
    auto& c = captainOf(call);
    if (grade != intAt(c, "clear_promote_battle") + 1 || !captainRowOf(call, "promote_battle_model", "id", grade))
        call.refuse(406, "invalid_promote_grade");
    c["promote_battle_id"] = nextBattleId(call);
    c["promote_battle_grade"] = grade;
    answerCaptain(call);
}

void promoteBattleResult(Call& call) {
    int64_t battleId = call.integer("battle_id");
    bool win = call.flag("is_win");
    auto& c = captainOf(call);
    // Zero is tested on its own because the stored id is 0 when no trial is open, and a request
    // sending 0 would otherwise match it.
    if (battleId == 0 || battleId != intAt(c, "promote_battle_id")) call.refuse(406, "invalid_battle_id");
    // The id is used up on a loss as well as a win, so one start yields one result and another try
    // needs a new start.
    c["promote_battle_id"] = 0;
    if (win) {
        // The trial's number comes from what the start stored, not from this request. Raising it
        // here is what opens the next trial and keeps this one from paying its soul twice.
        c["clear_promote_battle"] = intAt(c, "promote_battle_grade");
        call.grant("PureSoul", 0, Amount(1));
    }
    answerCaptain(call);
}

// ---- awakening ----

void awaken(Call& call) {
    // Raises the awakening by one level at the top grade, paid with pure souls, the souls of two
    // different heroes and awakening stones. The cost row is the one for the level being left, 0
    // to 4.
    int64_t hero1 = call.integer("hero_id_1"), hero2 = call.integer("hero_id_2");
    auto& c = captainOf(call);
    int level = static_cast<int>(intAt(c, "awake"));
    if (intAt(c, "grade") < kCaptainMaxGrade) call.refuse(406, "need_max_grade");
    auto* cost = captainRowOf(call, "awaken_model", "awaken", level);
    if (level >= kCaptainMaxAwaken || !cost) call.refuse(406, "already_max_awake");
    if (hero1 == hero2) call.refuse(406, "invalid_awake_material");
    auto& heroSet = call.table("hero").at("hero_model_set").as_object();
    for (int64_t h : {hero1, hero2}) {
        const json::object* row = nullptr;
        for (auto& r : heroSet.at("hero_model").as_array())
            if (intAt(r.as_object(), "id") == h) row = &r.as_object();
        // Both materials must exist in the hero table and have a base grade of 3 or more.
        if (!row || intAt(*row, "base_grade") <= 2) call.refuse(406, "invalid_awake_material");
    }
    int64_t stones = intAt(*cost, "awaken_stone");
    Amount own = call.balance("AwakenStone");
    // Two currencies together cover the stones, so their sum is checked before anything is spent;
    // neither balance alone would show whether the price can be met.
    if (own + call.balance("MutateAwakenStone") < Amount(stones)) call.refuse(406, "lack_resource");
    call.spend("PureSoul", 0, Amount(intAt(*cost, "pure_soul")));
    call.spend("HeroSoul", static_cast<int>(hero1), Amount(intAt(*cost, "hero_soul")));
    call.spend("HeroSoul", static_cast<int>(hero2), Amount(intAt(*cost, "hero_soul")));
    // Ordinary stones go first and the mutated kind fills the gap: with 5 needed and 3 ordinary
    // ones held, 3 and then 2 are spent. The tests below skip a currency whose share is zero.
    int64_t fromOwn = std::min<int64_t>(own.whole(), stones);
    if (fromOwn > 0) call.spend("AwakenStone", 0, Amount(fromOwn));
    if (stones > fromOwn) call.spend("MutateAwakenStone", 0, Amount(stones - fromOwn));
    c["awake"] = level + 1;
    // Every awakening level earns the same effect id, 9106.
    earnCarryingEffect(call, kCaptainCarryBase + 6);
    call.count("CaptainAwakenAchieve");
    // Both heroes go back in the reply because their souls were just spent.
    call.reply["hero"] = json::array{heroOf(call, hero1), heroOf(call, hero2)};
    answerCaptain(call);
}

// Opens an awakening battle on a stage that exists and lies at most one above the best cleared.
// With a best stage of 3, stages 1 to 4 are open; lower ones may be replayed to meet conditions
// still unmet. Only the battle state changes, so the reply carries that and not the captain.
void awakenBattleStart(Call& call) {
    int64_t stage = call.integer("stage");
    auto& c = captainOf(call);
    if (intAt(c, "grade") < kCaptainMaxGrade) call.refuse(406, "need_max_grade");
    auto& state = call.state("player_captain_awaken_battle");
    if (!captainRowOf(call, "awaken_battle_stage_model", "stage", stage) || stage > intAt(state, "best_stage") + 1)
        call.refuse(406, "invalid_sanctuary_stage");
    state["battle_id"] = nextBattleId(call);
    state["battle_stage"] = stage;
    call.reply["player_captain_awaken_battle"] = state;
}

/// Whether a stage's condition holds for the heroes that survived.
bool conditionMet(Call& call, const json::object& condition, bool win, const std::vector<int64_t>& survivors) {
    // A lost battle meets no condition, whatever the survivors are.
    if (!win) return false;
    std::string type = textAt(condition, "grade_type");
    int64_t value = intAt(condition, "value");
    if (type == "Clear") return true;
    if (type == "Survive") return static_cast<int64_t>(survivors.size()) >= value;
    static const std::map<std::string, std::string> element{
        {"FireSurvive", "Fire"}, {"WaterSurvive", "Water"}, {"EarthSurvive", "Earth"}, {"WindSurvive", "Wind"}};
    auto it = element.find(type);
    // A type that is neither Clear, Survive nor one of the four elements counts as not met.
    if (it == element.end()) return false;
    auto& heroSet = call.table("hero").at("hero_model_set").as_object();
    int64_t n = 0;
    // Counts the survivors whose hero row has the wanted element: with a value of 2 for
    // FireSurvive, two Fire heroes and one Water hero give n = 2, which is enough.
    for (int64_t id : survivors)
        for (auto& r : heroSet.at("hero_model").as_array())
            if (intAt(r.as_object(), "id") == id && textAt(r.as_object(), "attribute") == it->second) ++n;
    return n >= value;
}

// Closes an awakening battle: marks the conditions newly met, pays a star for each, pays the
// stage's first-clear rewards and uses up the id. A loss still closes the battle but earns
// nothing.
void awakenBattleEnd(Call& call) {
    int64_t battleId = call.integer("battle_id");
    bool win = call.flag("is_win");
    auto survivors = ids(call.textOr("survive_hero", ""));
    auto& state = call.state("player_captain_awaken_battle");
    if (battleId == 0 || battleId != intAt(state, "battle_id")) call.refuse(406, "invalid_battle_id");
    // The stage is the one stored at the start, so the result counts for the stage that was
    // opened.
    int64_t stage = intAt(state, "battle_stage");
    auto* row = captainRowOf(call, "awaken_battle_stage_model", "stage", stage);
    if (!row) call.refuse(406, "invalid_sanctuary_stage");
    json::object* record = nullptr;
    for (auto& s : call.list("player_captain_awaken_battle_stage"))
        if (intAt(s.as_object(), "stage") == stage) record = &s.as_object();
    // The first finished battle on a stage creates its record, even when lost. The pointer is
    // taken after push_back, since growing the array can move its elements.
    if (!record) {
        call.list("player_captain_awaken_battle_stage")
            .push_back(json::object{
                {"stage", stage}, {"grade_clear_1", false}, {"grade_clear_2", false}, {"grade_clear_3", false}});
        record = &call.list("player_captain_awaken_battle_stage").back().as_object();
    }
    std::string cleared;
    auto& c = captainOf(call);
    for (int g = 1; g <= 3; ++g) {
        std::string key = "grade_clear_" + std::to_string(g);
        // A condition met in an earlier battle is skipped, so its star is paid once. Each stage
        // can therefore add at most three stars over all its replays.
        if (record->at(key).as_bool()) continue;
        auto* condition =
            captainRowOf(call, "awaken_battle_grade_model", "id", intAt(*row, "grade_id_" + std::to_string(g)));
        if (!condition || !conditionMet(call, *condition, win, survivors)) continue;
        (*record)[key] = true;
        c["pure_star"] = intAt(c, "pure_star") + 1;
        // Lists only what this battle added, separated by spaces: conditions 1 and 3 give "1 3",
        // and none gives an empty text.
        cleared += (cleared.empty() ? "" : " ") + std::to_string(g);
    }
    // Raising best_stage in the same step as the rewards makes them a one-time payment, as a
    // replay no longer exceeds it. The stars above do not depend on this.
    if (win && stage > intAt(state, "best_stage")) {
        state["best_stage"] = stage;
        if (intAt(*row, "clear_pure_soul") > 0) call.grant("PureSoul", 0, Amount(intAt(*row, "clear_pure_soul")));
        if (intAt(*row, "clear_awaken_stone") > 0)
            call.grant("AwakenStone", 0, Amount(intAt(*row, "clear_awaken_stone")));
    }
    state["battle_id"] = 0;
    call.reply["player_captain_awaken_battle"] = state;
    call.reply["player_captain_awaken_battle_stage"] = *record;
    call.reply["clear_grade"] = cleared;
    answerCaptain(call);
}

// ---- presets ----

void jobChange(Call& call) {
    requireAwakened(call);
    auto& preset = presetOf(call, call.integer("preset_id"));
    std::string role = call.text("role"), attribute = call.text("attribute");
    static const std::set<std::string> roles{"Tanker", "MeleeDealer", "RangeDealer", "Supporter"};
    static const std::set<std::string> attributes{"Fire", "Water", "Earth", "Wind", "Normal"};
    // Both texts come from the request and are stored as they are, so only the listed words may
    // pass.
    if (!roles.count(role) || !attributes.count(attribute)) call.refuse(400, "invalid_job");
    preset["role"] = role;
    preset["attribute"] = attribute;
    call.reply["player_captain_preset"] = preset;
}

/// A name's width as the client counts it: one for a plain character, two for any other, four beyond the basic
/// plane.
int nameWidth(const std::string& s) {
    int n = 0;
    // Steps through UTF-8 by lead byte: below 0x80 is one byte, below 0xE0 two, below 0xF0 three,
    // the rest four. A three-byte character adds 2 to the width, so "a" followed by one gives 3.
    // If the text ends inside a character, i passes the end and the loop stops without reading
    // further.
    for (size_t i = 0; i < s.size();) {
        auto c = static_cast<unsigned char>(s[i]);
        if (c < 0x80)
            n += 1, i += 1;
        else if (c >= 0xF0)
            n += 4, i += 4;
        else
            n += 2, i += c >= 0xE0 ? 3 : 2;
    }
    return n;
}

void presetNameChange(Call& call) {
    auto& preset = presetOf(call, call.integer("preset_id"));
    std::string name = call.text("preset_name");
    // all_of is true for an empty range, so an empty name counts as blank. Taking each byte as
    // unsigned char matters because isspace is undefined for negative values.
    bool blank = std::all_of(name.begin(), name.end(), [](unsigned char c) { return std::isspace(c); });
    // A width of 18 allows 18 plain characters or nine that count double.
    if (blank || nameWidth(name) > 18) call.refuse(406, "invalid_preset_name");
    preset["name"] = name;
    call.reply["player_captain_preset"] = preset;
}

// Replaces all traits of one preset with those in trait_str, written as id_level pairs such as
// "101_3 102_1". Everything is checked before the first write. An empty text passes and clears the
// preset's traits.
void traitSave(Call& call) {
    requireAwakened(call);
    int64_t presetId = call.integer("preset_id");
    auto& preset = presetOf(call, presetId);
    std::string text = call.textOr("trait_str", "");
    std::map<int64_t, int64_t> levels;
    std::map<int64_t, int64_t> perTier;
    std::istringstream in(text);
    for (std::string pair; in >> pair;) {
        auto bar = pair.find('_');
        if (bar == std::string::npos) call.refuse(400, "invalid_trait");
        // atoll gives 0 for text without a leading number, and a level of 0 fails the range check
        // below.
        int64_t id = std::atoll(pair.substr(0, bar).c_str()), level = std::atoll(pair.substr(bar + 1).c_str());
        auto* trait = captainRowOf(call, "trait_model", "id", id);
        // Naming a trait twice is refused; otherwise the map would keep one level while perTier
        // counted both.
        if (!trait || level < 1 || level > kTraitMaxLevel || levels.count(id)) call.refuse(406, "invalid_trait");
        levels[id] = level;
        perTier[intAt(*trait, "tier")] += level;
    }
    int64_t total = 0;
    for (auto& [tier, stars] : perTier) total += stars;
    // Stars are a ceiling here and are not deducted. Only this preset's total is compared, so each
    // preset can use the captain's full number of stars.
    if (total > intAt(captainOf(call), "pure_star")) call.refuse(406, "lack_pure_star");
    // A tier may hold stars only if the tier below holds enough: when tier 1's row asks for 5,
    // having 4 there and 1 in tier 2 is refused. The loop stops before the last tier, which has
    // none above it.
    for (int tier = 1; tier < kTraitTierCount; ++tier) {
        auto* row = captainRowOf(call, "trait_tier_model", "tier", tier);
        if (row && perTier[tier + 1] > 0 && perTier[tier] < intAt(*row, "next_tier_pure_star"))
            call.refuse(406, "lack_tier_consume_pure_star");
    }
    std::string stars;
    // Writes one number for each of the five tiers, zeros included, such as "5 2 0 0 0", so a
    // number's position tells its tier.
    for (int tier = 1; tier <= kTraitTierCount; ++tier) stars += (tier > 1 ? " " : "") + std::to_string(perTier[tier]);
    preset["trait_pure_star"] = stars;
    auto& all = call.list("player_captain_trait");
    // kept becomes the whole new list, made of the other presets' rows plus this preset's new
    // ones, while mine holds only the new ones for the reply.
    json::array kept, mine;
    for (auto& t : all)
        if (intAt(t.as_object(), "preset_id") != presetId) kept.push_back(t);
    for (auto& [id, level] : levels) {
        json::object t{{"preset_id", presetId}, {"trait_id", id}, {"level", level}};
        kept.push_back(t);
        mine.push_back(t);
    }
    all = std::move(kept);
    call.reply["player_captain_preset"] = preset;
    call.reply["player_captain_trait"] = std::move(mine);
}

// Adds a preset for cash until there are three. The count doubles as the last preset number, so
// the new one is numbered count + 1 and the count must grow together with the list.
void presetBuy(Call& call) {
    auto& c = captainOf(call);
    int64_t count = intAt(c, "preset_count", 1);
    if (count >= kMaxPresets) call.refuse(406, "max_preset_count");
    call.spend("Cash", 0, Amount(kPresetCost));
    c["preset_count"] = count + 1;
    auto row = presetRow(intAt(call.state("player"), "id"), static_cast<int>(count + 1));
    call.list("player_captain_preset").push_back(row);
    call.reply["player_captain_preset"] = row;
    answerCaptain(call);
}

// ---- equipment ----

const char* partKey(const std::string& part) {
    // Anything other than Weapon or Armor falls to the accessory slot.
    return part == "Weapon" ? "weapon" : part == "Armor" ? "armor" : "accessory";
}

// Puts an owned piece into a preset. The slot follows from the piece's table row, not from the
// request, and whatever was there is replaced without an unmount. Other presets are not looked at,
// so one piece may serve in several.
void equipMount(Call& call) {
    auto& preset = presetOf(call, call.integer("preset_id"));
    int64_t equipId = call.integer("equip_id");
    auto* row = captainRowOf(call, "captain_equipment_model", "id", equipId);
    bool owned = false;
    for (auto& e : arrayAt(captainOf(call), "equip_list"))
        if (intAt(e.as_object(), "equipment_id") == equipId) owned = true;
    if (!row || !owned) call.refuse(406, "not_found_equipment");
    preset[partKey(textAt(*row, "equip_part"))] = equipId;
    call.reply["player_captain_preset"] = preset;
}

void equipUnmount(Call& call) {
    auto& preset = presetOf(call, call.integer("preset_id"));
    int64_t equipId = call.integer("equip_id");
    auto* row = captainRowOf(call, "captain_equipment_model", "id", equipId);
    if (!row) call.refuse(406, "not_found_equipment");
    const char* key = partKey(textAt(*row, "equip_part"));
    // The slot must hold exactly this piece, so a request naming another piece of the same part
    // cannot empty it. An empty slot is stored as 0.
    if (intAt(preset, key) != equipId) call.refuse(406, "not_mounted_equipment");
    preset[key] = 0;
    call.reply["player_captain_preset"] = preset;
}

// ---- looks, name and title ----

void changeSkin(Call& call) {
    int64_t skin = call.integer("skin_id");
    auto& c = captainOf(call);
    // Skin 0 stands for wearing no outfit and needs no ownership.
    if (skin != 0 && !owns(textAt(c, "skin_list"), skin)) call.refuse(406, "not_have_skin");
    auto& view = objectAt(c, "captain_view");
    view["set_skin"] = skin;
    // The view carries the colour variant worn with the new outfit, which is what other players see.
    int64_t variant = 0;
    for (auto& e : call.list("player_captain_skin_color_equip"))
        if (intAt(e.as_object(), "captainskin_id") == skin)
            variant = intAt(e.as_object(), "equipped_captainskincolor_id");
    view["skin_color_id"] = variant;
    answerCaptain(call);
}

// Decides whether one style or colour may be worn. Its row must exist and, unless the gender
// passed is empty, match that gender; colours are checked with an empty one.
bool lookAllowed(Call& call, const char* table, const char* idKey, const std::string& owned, int64_t id,
                 const std::string& gender) {
    auto* row = captainRowOf(call, table, idKey, id);
    if (!row) return false;
    if (!gender.empty() && textAt(*row, "gender") != gender) return false;
    // Ids whose last two digits are 00 to 09 need no ownership: 205 is open to everyone, while 215
    // must be in the owned list.
    return owns(owned, id) || id % 100 < 10;
}

}  // namespace

/// The captain's looks as the customisation chose them; the tutorial's card sends the same.
void applyCaptainLooks(Call& call) {
    // Hair and eye styles are checked against the gender in this same request, not the stored one,
    // so changing gender needs matching styles with it. All four choices are checked before the
    // view is written, so the look changes as a whole or not at all.
    std::string gender = call.text("gender");
    if (gender != "Male" && gender != "Female") call.refuse(400, "invalid_gender");
    int64_t hair = call.integer("hair"), hairColor = call.integer("hair_color"), eye = call.integer("eye"),
            eyeColor = call.integer("eye_color");
    auto& c = captainOf(call);
    if (!lookAllowed(call, "style_hair_model", "id", textAt(c, "hair_list"), hair, gender) ||
        !lookAllowed(call, "style_eye_model", "id", textAt(c, "eye_list"), eye, gender) ||
        !lookAllowed(call, "color_model", "color_id", textAt(c, "color_list"), hairColor, "") ||
        !lookAllowed(call, "color_model", "color_id", textAt(c, "color_list"), eyeColor, ""))
        call.refuse(406, "invalid_custom");
    auto& view = objectAt(c, "captain_view");
    view["gender"] = gender;
    view["hair_idx"] = hair;
    view["hair_color"] = hairColor;
    view["eye_idx"] = eye;
    view["eye_color"] = eyeColor;
    answerCaptain(call);
}

namespace {

// Renames the player, not the captain, for 100 cash. The name is checked first, and one equal to
// the current name is refused so that nothing is paid for no change.
void captainChangeName(Call& call) {
    std::string name = call.text("name");
    auto& player = call.state("player");
    bool blank = std::all_of(name.begin(), name.end(), [](unsigned char c) { return std::isspace(c); });
    if (blank || nameWidth(name) > 16) call.refuse(406, "invalid_nickname");
    if (name == textAt(player, "name")) call.refuse(406, "same_nickname");
    call.spend("Cash", 0, Amount(100));
    player["name"] = name;
    call.reply["player"] = player;
}

// Sets the title the player shows; 0 takes it off. A title counts as owned if it is in the
// permanent list or has a timed entry that ends later than now. Expiry is tested here only at the
// moment of choosing.
void changeTag(Call& call) {
    int64_t tag = call.integer("tag_id");
    bool owned = tag == 0;
    for (auto& t : call.list("tag"))
        if (intAt(t.as_object(), "tag_id") == tag) owned = true;
    for (auto& t : call.list("player_tag_limit"))
        if (intAt(t.as_object(), "tag_id") == tag && intAt(t.as_object(), "end_at") > call.now()) owned = true;
    if (!owned) call.refuse(406, "not_have_tag");
    auto& player = call.state("player");
    player["tag"] = tag;
    call.reply["player"] = player;
}

}  // namespace

void installCaptain(Server& server) {
    // captainModelSet looks the tables up under this same name, so the two must agree.
    server.table("captain", captainTable);
    server.sample(makeCaptain);
    // Owned captain equipment lives on the captain; a granted piece arrives at refine 0.
    server.wallet().define("CaptainEquipment",
                           {.balance =
                                [](Call& call, int id) {
                                    // A piece is either held or not, so the balance is 1 or 0,
                                    // never a count.
                                    for (auto& e : arrayAt(captainOf(call), "equip_list"))
                                        if (intAt(e.as_object(), "equipment_id") == id) return Amount(1);
                                    return Amount(0);
                                },
                            .change =
                                [](Call& call, int id, Amount delta) {
                                    auto& list = arrayAt(captainOf(call), "equip_list");
                                    // A piece already held is left alone, so a second grant
                                    // neither adds a duplicate nor resets its refine.
                                    for (auto& e : list)
                                        if (intAt(e.as_object(), "equipment_id") == id) return;
                                    if (delta > Amount())
                                        list.push_back(json::object{{"equipment_id", id}, {"refine", 0}});
                                },
                            .bean = [](Call& call, int id) -> std::optional<json::value> {
                                for (auto& e : arrayAt(captainOf(call), "equip_list"))
                                    if (intAt(e.as_object(), "equipment_id") == id) return e;
                                return std::nullopt;
                            }});
    // A bought or granted hair style, eye style or colour joins the captain's owned list, where the looks screen
    // and the customisation's check find it; the line carries the style's or colour's row.
    for (auto [target, list, table, key] : {std::tuple{"CaptainHair", "hair_list", "style_hair_model", "id"},
                                            std::tuple{"CaptainFace", "eye_list", "style_eye_model", "id"},
                                            std::tuple{"CaptainColor", "color_list", "color_model", "color_id"}}) {
        // The wallet keeps these functions after the loop ends, so each captures its own copy of
        // the field name. The table and key are pointers to string literals, which live as long as
        // the program.
        std::string field = list;
        server.wallet().define(
            target, {.balance = [field](Call& call,
                                        int id) { return Amount(owns(textAt(captainOf(call), field), id) ? 1 : 0); },
                     .change =
                         [field](Call& call, int id, Amount delta) {
                             auto& c = captainOf(call);
                             std::string owned = textAt(c, field);
                             // Adds the id once, with a space only when something is already
                             // there: an empty list becomes "7", then "7 12". This is the form
                             // that ids reads back.
                             if (delta > Amount() && !owns(owned, id))
                                 c[field] = owned + (owned.empty() ? "" : " ") + std::to_string(id);
                         },
                     .bean = [table, key](Call& call, int id) -> std::optional<json::value> {
                         auto* row = captainRowOf(call, table, key, id);
                         if (!row) return std::nullopt;
                         // The client reads the piece's id under "id", which a colour's row names "color_id".
                         json::object bean = *row;
                         bean["id"] = id;
                         return json::value(std::move(bean));
                     }});
    }
    installReturnBase(server);
    installCaptainColors(server);
    server.on("captain/level_up", levelUp);
    server.on("captain/reset_level", resetLevel);
    server.on("captain/captain_promote", captainPromote);
    server.on("captain/promote_battle_start", promoteBattleStart);
    server.on("captain/promote_battle_result", promoteBattleResult);
    server.on("captain/awaken", awaken);
    server.on("captain/awaken_battle_start", awakenBattleStart);
    server.on("captain/awaken_battle_end", awakenBattleEnd);
    server.on("captain/job_change", jobChange);
    server.on("captain/preset_name_change", presetNameChange);
    server.on("captain/trait_save", traitSave);
    server.on("captain/preset_buy", presetBuy);
    server.on("captain/equip_mount", equipMount);
    server.on("captain/equip_unmount", equipUnmount);
    server.on("captain/change_skin", changeSkin);
    // This action is defined outside the unnamed namespace, unlike the others bound here, so that
    // code elsewhere can call it too.
    server.on("captain/change_custom", applyCaptainLooks);
    server.on("captain/change_name", captainChangeName);
    server.on("captain/change_tag", changeTag);
}

}  // namespace sandbox
