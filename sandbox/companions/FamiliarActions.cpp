// The familiar actions of the game server: each checks its cost and conditions, changes the account and answers
// with the new state. A refusal changes nothing.
#include <algorithm>

#include "companions/CompanionRules.h"

namespace sandbox {

// Runs the familiar side of the companion game: levelling, evolving, wearing skins, transcending
// and trading souls. Familiars live as JSON records in the account's familiar_list, and a record's
// "exp" holds its souls, so a grade-0 record can exist just to hold them. Handlers look up a
// record, refuse what does not qualify, pay, change the record in place and copy it into the
// reply. The wallet entries set up at the end lead soul and familiar grants back to the same
// records, so handlers and rewards share one state.
void installCompanionTables(Server& server);
void installPetActions(Server& server);

namespace {

// Returns a pointer into the account's own list, so writes through it change the account. Adding
// to familiar_list may move the records, so do not keep the pointer across a push. Null means
// there is no record, not even one of souls only.
json::object* findFamiliar(Call& call, int64_t id) {
    for (auto& f : call.list("familiar_list"))
        if (intAt(f.as_object(), "familiar_id") == id) return &f.as_object();
    return nullptr;
}

bool isFamiliarId(int64_t id) {
    return std::find(std::begin(kFamiliarIds), std::end(kFamiliarIds), id) != std::end(kFamiliarIds);
}

/// The familiar, made with grade 0 (souls only) when the player has none yet.
json::object& familiarOrSouls(Call& call, int64_t id) {
    // An existing record is returned before the id is checked; the id check guards only the making
    // of a new one.
    if (auto* f = findFamiliar(call, id)) return *f;
    if (!isFamiliarId(id)) call.refuse(406, "no_familiar");
    call.list("familiar_list")
        .push_back(json::object{
            {"familiar_id", id}, {"grade", 0}, {"level", 1}, {"exp", 0}, {"is_equip", false}, {"transcend", 0}});
    return call.list("familiar_list").back().as_object();
}

/// A familiar the player has at grade 1 or more.
json::object& liveFamiliar(Call& call, int64_t id) {
    auto* f = findFamiliar(call, id);
    // A souls-only record has grade 0 and is refused like a missing one. The dereference below
    // relies on refuse not returning.
    if (!f || intAt(*f, "grade") <= 0) call.refuse(406, "no_familiar");
    return *f;
}

// Each transcend step, of whichever effect, adds 5 levels to the cap of the grade: a transcend
// count of 3 gives 15 more.
int maxLevel(const json::object& f) { return maxLevelOfGrade(intAt(f, "grade")) + 5 * intAt(f, "transcend"); }

/// Levels, paid in familiar magicite; the table's cost of -1 ends the levels.
void enchant(Call& call) {
    auto& f = liveFamiliar(call, call.integer("familiar_id"));
    int64_t amount = call.integer("amount");
    if (amount < 1) call.refuse(400, "invalid_amount");
    int level = static_cast<int>(intAt(f, "level"));
    // The level reached may equal the cap but not pass it.
    if (level + amount > maxLevel(f)) call.refuse(406, "need_evolution");
    Amount cost;
    for (int l = level; l < level + amount; ++l) {
        // levelCost(l) is the price of going from l to l+1, so from level 3 with amount 2 the
        // costs of 3 and 4 are summed.
        Amount step = levelCost(l);
        // Must be tested before adding, as a negative step would lower the total instead of ending
        // the levels.
        if (step < Amount()) call.refuse(406, "max_level");
        cost = cost + step;
    }
    call.spend("FamiliarMagicite", 0, cost);
    f["level"] = level + amount;
    call.count("FamiliarEnchant", amount);
    call.reply["familiar"] = f;
}

/// Back to level 1 for premium currency; the magicite of the levels comes back.
void reset(Call& call) {
    auto& f = liveFamiliar(call, call.integer("familiar_id"));
    int level = static_cast<int>(intAt(f, "level"));
    // At level 1 there is nothing to give back, so no cash is taken.
    if (level < 2) call.refuse(406, "familiar_level_reset_unable");
    call.spend("Cash", 0, Amount(kFamiliarResetCash));
    Amount refund;
    // Sums the same steps that enchant charges: level 4 returns the costs of levels 1, 2 and 3.
    // Grade, souls and transcend count stay as they are.
    for (int l = 1; l < level; ++l) refund = refund + levelCost(l);
    f["level"] = 1;
    call.grant("FamiliarMagicite", 0, refund);
    call.reply["familiar"] = f;
}

/// The next grade for the grade's souls. The heroes and the captain travel along, as their stats follow.
void evolution(Call& call) {
    // Uses findFamiliar and not liveFamiliar, because a souls-only record of grade 0 may evolve
    // too; that is how collected souls become a grade 1 familiar.
    auto* f = findFamiliar(call, call.integer("familiar_id"));
    if (!f) call.refuse(406, "no_familiar");
    int grade = static_cast<int>(intAt(*f, "grade"));
    int need = soulsToEvolve(grade);
    // A negative need marks a grade with no further evolution. It has to be caught before the soul
    // check, which any soul count would pass.
    if (need < 0) call.refuse(406, "max_grade");
    if (intAt(*f, "exp") < need) call.refuse(406, "lack_familiar_soul");
    (*f)["exp"] = intAt(*f, "exp") - need;
    (*f)["grade"] = grade + 1;
    // The achievements follow each of the first nine familiars' evolutions under an objective of its own.
    int64_t id = intAt(*f, "familiar_id");
    if (id >= 1 && id <= 9) call.count("Familiar" + std::to_string(id) + "Evolve");
    call.reply["familiar"] = *f;
    call.reply["hero"] = call.list("hero");
    call.reply["player_captain"] = call.state("player_captain");
}

json::object* skinOf(Call& call, int64_t skinId) {
    for (auto& s : call.list("familiar_skin_list"))
        if (intAt(s.as_object(), "skin_id") == skinId) return &s.as_object();
    return nullptr;
}

// A missing or non-boolean is_equip counts as not worn.
bool worn(const json::object& skin) {
    auto it = skin.find("is_equip");
    return it != skin.end() && it->value().is_bool() && it->value().as_bool();
}

void skinChange(Call& call) {
    int64_t id = call.integer("skin_id");
    auto* skin = skinOf(call, id);
    if (!skin) call.refuse(406, "not_have_skin");
    json::object* before = nullptr;
    // The skin being put on is left out of the search, so choosing the skin already worn takes
    // nothing off and sends no before_familiar_skin.
    for (auto& s : call.list("familiar_skin_list"))
        if (worn(s.as_object()) && intAt(s.as_object(), "skin_id") != id) before = &s.as_object();
    if (before) {
        (*before)["is_equip"] = false;
        call.reply["before_familiar_skin"] = *before;
    }
    (*skin)["is_equip"] = true;
    call.reply["update_familiar_skin"] = *skin;
}

void skinUnEquip(Call& call) {
    for (auto& s : call.list("familiar_skin_list"))
        if (worn(s.as_object())) {
            s.as_object()["is_equip"] = false;
            call.reply["un_equip_skin"] = s;
            return;
        }
    // Reached only when the loop found no worn skin.
    call.refuse(406, "no_equip_skin");
}

const json::array& transcendLevels(Call& call) {
    return call.table("familiar")
        .at("familiar_model_set")
        .as_object()
        .at("familiar_transcend_effect_level_model")
        .as_array();
}

/// The highest level of a transcend effect with a row.
int transcendMax(Call& call, int64_t effectId) {
    // Stays -1 for an effect without rows, so transcend refuses it even at level 0.
    int top = -1;
    for (auto& row : transcendLevels(call))
        if (intAt(row.as_object(), "id") == effectId)
            top = std::max(top, static_cast<int>(intAt(row.as_object(), "level")));
    return top;
}

/// The account bonus of the familiars' feature effects, as the client reads it.
json::object familiarFeatures(Call& call) {
    json::object data{{"type", "Familiar"}};
    double magicite = 1.0;
    // Adds up effect 3 over all familiars: records at levels 2 and 3 give 1 + 0.10 + 0.15 = 1.25.
    // With no such level the key is left out.
    for (auto& e : call.list("familiar_transcend_effect_list"))
        if (intAt(e.as_object(), "effect_id") == 3) magicite += 0.05 * intAt(e.as_object(), "level");
    data["IncMainCritMag"] = Amount(0.05).text();
    if (magicite > 1.0) data["IncMagiciteEarn"] = Amount(magicite).text();
    return data;
}

void transcend(Call& call) {
    auto& f = liveFamiliar(call, call.integer("familiar_id"));
    int64_t effectId = call.integer("effect_id");
    // Only a familiar at the last grade may transcend, and it pays with souls, which evolution no
    // longer needs.
    if (intAt(f, "grade") < kFamiliarLastGrade) call.refuse(406, "need_max_grade");
    if (effectId < 1 || effectId > 3) call.refuse(406, "invalid_effect");
    json::object* record = nullptr;
    for (auto& e : call.list("familiar_transcend_effect_list"))
        if (intAt(e.as_object(), "familiar_id") == intAt(f, "familiar_id") &&
            intAt(e.as_object(), "effect_id") == effectId)
            record = &e.as_object();
    // Levels are kept per familiar and effect, while the familiar's own "transcend" counts the
    // steps of all its effects together.
    int level = record ? static_cast<int>(intAt(*record, "level")) : 0;
    if (level >= transcendMax(call, effectId)) call.refuse(406, "max_level");
    int cost = transcendCost(level);
    if (intAt(f, "exp") < cost) call.refuse(406, "lack_resource");
    f["exp"] = intAt(f, "exp") - cost;
    f["transcend"] = intAt(f, "transcend") + 1;
    if (!record) {
        call.list("familiar_transcend_effect_list")
            .push_back(json::object{{"familiar_id", intAt(f, "familiar_id")}, {"effect_id", effectId}, {"level", 0}});
        // Taken from the list after the push, so the level below is written to the account's
        // record.
        record = &call.list("familiar_transcend_effect_list").back().as_object();
    }
    (*record)["level"] = level + 1;
    // Must follow the level change, since the bonus is recomputed from the stored records.
    call.account()["familiar_feature_data"] = familiarFeatures(call);
    call.reply["familiar"] = f;
    call.reply["familiar_transcend_effect"] = *record;
    call.reply["familiar_feature_data"] = call.account()["familiar_feature_data"];
    call.reply["hero"] = call.list("hero");
    call.reply["player_captain"] = call.state("player_captain");
}

constexpr int kExchangeStages[] = {2000, 5000, 10000};

// The end of the stage that the day's count is in. A count exactly on an end belongs to the next
// stage: 2000 gives 5000. From 10000 on it stays 10000, which leaves no room to exchange.
int stageEnd(int64_t used) {
    for (int end : kExchangeStages)
        if (used < end) return end;
    return kExchangeStages[2];
}

/// The souls an exchange of `amount` from `used` gives: the stages pay 1, 0.8 and 0.5 for each soul.
int64_t exchangeReward(int64_t used, int64_t amount) {
    const double rates[] = {1.0, 0.8, 0.5};
    int64_t start = 0, total = 0;
    for (int i = 0; i < 3; ++i) {
        int64_t end = kExchangeStages[i];
        // The overlap of the exchange with this stage, or 0 if they do not meet. For used 2000 and
        // amount 1000 the stages get 0, 1000 and 0, which pays 800.
        int64_t part = std::max<int64_t>(0, std::min(used + amount, end) - std::max(start, used));
        // Each stage's pay is cut to whole souls on its own before it is added.
        total += static_cast<int64_t>(static_cast<float>(part) * static_cast<float>(rates[i]));
        start = end;
    }
    return total;
}

void soulExchange(Call& call) {
    int64_t costId = call.integer("cost_familiar_id"), rewardId = call.integer("reward_familiar_id");
    int64_t amount = call.integer("cost_amount");
    if (costId != 4 && costId != 5) call.refuse(406, "invalid_cost_familiar");
    if (rewardId != 2) call.refuse(406, "invalid_reward_familiar");
    if (amount < 100 || amount % 100 != 0) call.refuse(406, "invalid_amount");
    auto& state = call.state("player_familiar_soul_exchange");
    int64_t used = intAt(state, "daily_cost_count");
    // An exchange may fill its stage but not cross into the next: at 1900 used, 200 is refused,
    // while 100 passes and the next exchange is paid at 0.8.
    if (used + amount > stageEnd(used)) call.refuse(406, "exchange_limit");
    // Makes a souls-only record when the player lacks the reward familiar, so the souls have a
    // place to go.
    familiarOrSouls(call, rewardId);
    call.spend("FamiliarSoul", static_cast<int>(costId), Amount(amount));
    call.grant("FamiliarSoul", static_cast<int>(rewardId), Amount(exchangeReward(used, amount)));
    state["daily_cost_count"] = used + amount;
    call.reply["player_familiar_soul_exchange"] = state;
}

void soulExchangePage(Call& call) {
    call.reply["player_familiar_soul_exchange"] = call.state("player_familiar_soul_exchange");
}

/// A familiar gained, named by its table row's idx (the familiar and a grade): one not yet owned joins at that
/// grade, one owned below it rises to it, and one owned at it or above turns into the souls of its next evolution.
/// The view of the gain is kept for the reward line.
void gainFamiliar(Call& call, int idx) {
    // The last two digits are the grade: 203 is familiar 2 at grade 3.
    int id = idx / 100, grade = idx % 100;
    if (!isFamiliarId(id) || grade < 1 || grade > kFamiliarLastGrade) call.refuse(406, "no_familiar");
    auto& f = familiarOrSouls(call, id);
    json::object view{{"familiar_idx", idx}, {"is_new", false}, {"familiar_soul", 0}};
    int64_t owned = intAt(f, "grade");
    // A souls-only record counts as new here, and the souls it has collected are kept.
    if (owned <= 0) {
        f["grade"] = grade;
        view["is_new"] = true;
    } else if (owned < grade) {
        f["grade"] = grade;
    } else {
        // The souls follow the grade gained, not the grade owned. At least 1 is given, even where
        // soulsToEvolve returns a negative number for a grade without a next one.
        int souls = std::max(1, soulsToEvolve(grade));
        f["exp"] = intAt(f, "exp") + souls;
        view["familiar_soul"] = souls;
    }
    call.notes()["last_familiar_view"] = view;
}

}  // namespace

void installCompanions(Server& server) {
    installCompanionTables(server);
    // Souls of a familiar are its "exp"; every line carries the whole familiar.
    server.wallet().define(
        "FamiliarSoul",
        {.balance = [](Call& call, int id) { return Amount(intAt(familiarOrSouls(call, id), "exp")); },
         .change =
             [](Call& call, int id, Amount d) {
                 auto& f = familiarOrSouls(call, id);
                 f["exp"] = intAt(f, "exp") + d.whole();
             },
         .bean = [](Call& call, int id) -> std::optional<json::value> { return familiarOrSouls(call, id); }});
    server.wallet().define("Familiar", {.balance =
                                            [](Call& call, int idx) {
                                                // A plain lookup, so asking for the balance adds no
                                                // record and an unknown familiar reads as 0. Owning
                                                // a higher grade also counts as having this one.
                                                auto* f = findFamiliar(call, idx / 100);
                                                return Amount(f && intAt(*f, "grade") >= idx % 100 ? 1 : 0);
                                            },
                                        .change =
                                            [](Call& call, int idx, Amount d) {
                                                // Copies are handled one by one, as each changes
                                                // what the next finds: two of 203 for a player
                                                // without familiar 2 give the familiar at grade 3,
                                                // then souls. The note keeps only the last copy's
                                                // view.
                                                for (int64_t i = 0; i < d.whole(); ++i) gainFamiliar(call, idx);
                                            },
                                        .bean = [](Call& call, int) -> std::optional<json::value> {
                                            return call.notes()["last_familiar_view"];
                                        }});
    // The new day starts again at the first stage, where each soul pays 1.
    server.onNewDay([](Call& call) { call.state("player_familiar_soul_exchange")["daily_cost_count"] = 0; });
    server.on("familiar/enchant", enchant);
    server.on("familiar/reset", reset);
    server.on("familiar/evolution", evolution);
    server.on("familiar/skin_change", skinChange);
    server.on("familiar/skin_un_equip", skinUnEquip);
    server.on("familiar/transcend", transcend);
    server.on("familiar/soul_exchange", soulExchange);
    server.on("familiar/soul_exchange_page", soulExchangePage);
    installPetActions(server);
}

}  // namespace sandbox
