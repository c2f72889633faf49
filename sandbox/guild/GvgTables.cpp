// The guild war's tables and the sample accounts' guild war: floors, a token shop and a pass. The tables are those of
// the war's term: its window moves on with each, and within a term they stay the same, so that a client's cached
// copy stays good.
#include <string>

#include "guild/GuildRules.h"

namespace sandbox {
namespace {

// Builds the war's table set for a given moment, seeds sample accounts with progress in that war,
// and lets the wallet hold its tokens and tickets. The table builder uses the clock only through
// the term, and it is registered together with gvgTermOf, so both agree on when the content
// changes. Progress is kept apart from the tables: the sample writes it to the account's notes
// under "gvg", next to the term it belongs to. The two wallet kinds work on the "player_gvg"
// object through gvgOf, so a payment and the progress share one set of numbers.
constexpr int kGvgFloors = 20;
constexpr int kGvgMaxTicket = 5;
// Sets both the pass's max_level and the number of pass_level rows, so the two stay in step.
constexpr int kGvgPassLevels = 10;
constexpr int kGvgLevelScore = 100;
/// The floors' bosses, in turn.
constexpr int kGvgBosses[] = {201, 202, 203, 204, 205};

// Only start_at, end_at and view_end_at depend on the time, and they follow the term's start, not
// the moment itself. Letting any other value follow now would make the tables differ within one
// term.
json::object gvgTables(int64_t now) {
    json::array floors, shop, passLevels;
    const char* attributes[] = {"Fire", "Water", "Earth", "Wind", "Chaos"};
    // Rewards and boss strength grow in a straight line with the floor, while boss and attribute
    // share one index and so stay paired. Floor 1 gives 25 cash against boss 201, Fire, with 2000
    // life; floor 6 meets 201 and Fire again with 12000 life; floor 20 gives 120 cash against 205,
    // Chaos. Attack and life go out as text, defence as a number.
    for (int f = 1; f <= kGvgFloors; ++f)
        floors.push_back(json::object{{"floor", f},
                                      {"first_cash", 20 + 5 * f},
                                      {"first_essence", 10 * f},
                                      {"level_reward", 15 + 5 * f},
                                      {"monster_id", kGvgBosses[(f - 1) % 5]},
                                      {"attribute", attributes[(f - 1) % 5]},
                                      {"base_atk", std::to_string(30 + 10 * f)},
                                      {"base_def", 10.0 * f},
                                      {"base_life", std::to_string(2000 * f)},
                                      {"base_penetration", 0.0},
                                      {"base_atkspd", 100.0},
                                      {"atk_cooltime", 2.5},
                                      {"base_crit_prob", 0.05},
                                      {"base_crit_mag", 1.5},
                                      {"base_crit_res", 0.0}});
    // The sample's purchase rows name these entries by shop_id, so renumbering one means changing
    // the sample as well.
    shop.push_back(json::object{{"shop_id", 1},
                                {"reward_type", "PickHero"},
                                {"reward_id", 1},
                                {"reward_value", 1},
                                {"cost", 120},
                                {"max_buy_count", 2}});
    shop.push_back(json::object{{"shop_id", 2},
                                {"reward_type", "Essence"},
                                {"reward_id", 0},
                                {"reward_value", 500},
                                {"cost", 50},
                                {"max_buy_count", 1}});
    shop.push_back(json::object{{"shop_id", 3},
                                {"reward_type", "Cash"},
                                {"reward_id", 0},
                                {"reward_value", 100},
                                {"cost", 30},
                                {"max_buy_count", 5}});
    shop.push_back(json::object{{"shop_id", 4},
                                {"reward_type", "AwakenStone"},
                                {"reward_id", 0},
                                {"reward_value", 1},
                                {"cost", 1},
                                {"max_buy_count", 150}});
    // Both reward tracks grow with the level: level 1 gives 20 cash and 5 stones, level 10 gives
    // 200 and 50. Every row carries pass_id 1, the id of the single pass listed in the set below.
    for (int l = 1; l <= kGvgPassLevels; ++l)
        passLevels.push_back(json::object{{"pass_id", 1},
                                          {"level", l},
                                          {"base_reward_type", "Cash"},
                                          {"base_reward_id", 0},
                                          {"base_reward_value", 20 * l},
                                          {"gold_reward_type", "AwakenStone"},
                                          {"gold_reward_id", 0},
                                          {"gold_reward_value", 5 * l}});
    // The war opens with the term and lasts kGvgWarDays from there, so end is worked out from the
    // term's start and not from now.
    int64_t start = gvgTermStart(gvgTermOf(now)), end = start + kGvgWarDays * ServerClock::kDay;
    json::object constants{
        {"max_ticket", kGvgMaxTicket}, {"max_ticket_buy", 3}, {"ticket_cost", 50}, {"ticket_tick", 3600},
        {"max_level", kGvgFloors},     {"start_at", start},   {"end_at", end},     {"view_end_at", end}};
    return json::object{
        {"gvg_model_set",
         json::object{
             {"const", constants},
             {"floor", floors},
             {"shop", shop},
             {"pass", json::array{json::object{
                          {"id", 1}, {"mail_id", 0}, {"level_score", kGvgLevelScore}, {"max_level", kGvgPassLevels}}}},
             {"pass_level", passLevels}}}};
}

// Returns a reference into the notes, so what a caller writes through it is the stored progress
// itself.
json::object& gvgOf(Call& call) { return objectAt(objectAt(call.notes(), "gvg"), "player_gvg"); }

}  // namespace

// Rounds down on both sides of the first day, so days before it fall into terms -1, -2 and so on.
// If a term had 7 days, days -1 to -7 would give -1 and day -8 would give -(14 / 7) = -2. Plain
// division would put days -6 to 6 all into term 0.
int64_t gvgTermOf(int64_t now) {
    int64_t day = ServerClock::dayOf(now) - kGvgFirstDay;
    return day >= 0 ? day / kGvgTermDays : -((-day + kGvgTermDays - 1) / kGvgTermDays);
}

// The inverse of gvgTermOf for a term's first day; both must count from kGvgFirstDay, or the
// window in the tables would not match the term.
int64_t gvgTermStart(int64_t term) {
    return ServerClock::dayStart(0) + (kGvgFirstDay + term * kGvgTermDays) * ServerClock::kDay;
}

void installGvgActions(Server& server);

void installGvgTables(Server& server) {
    server.table("gvg", gvgTables, gvgTermOf);
    installGvgActions(server);
    // A veteran has climbed three floors and has spent some tickets; any other sample account
    // starts at floor 0 with no tokens and a full set of tickets.
    server.sample([](json::object& account, SampleContext& s) {
        bool vet = s.veteran();
        json::object gvg{{"floor", vet ? 3 : 0},
                         {"token", vet ? 300 : 0},
                         {"accumulate_token", vet ? 250 : 0},
                         {"ticket", vet ? 2 : kGvgMaxTicket},
                         {"ticket_buy", 0},
                         {"last_ticket_at", s.now - 600},
                         {"refresh_at", ServerClock::nextDayStart(s.now)}};
        json::array floors;
        // One row for each floor climbed, so the bound must match the "floor" value above. The
        // veteran gets levels 11, 12 and 13; other accounts get an empty list.
        for (int f = 1; f <= (vet ? 3 : 0); ++f)
            floors.push_back(
                json::object{{"floor", f}, {"level", 10 + f}, {"damage", "1.5E6"}, {"is_first_clear", true}});
        json::array shop;
        // Entry 2 is bought out, at 1 of 1, and entry 3 is partly used, at 2 of 5, so the sample
        // shows both cases.
        if (vet) {
            shop.push_back(json::object{{"shop_id", 2}, {"buy_count", 1}});
            shop.push_back(json::object{{"shop_id", 3}, {"buy_count", 2}});
        }
        // The veteran, three floors up, has seen the war's opening scene.
        if (vet) {
            auto& contents = objectAt(account, "player_contents");
            contents["cutscene_list"] = withListedId(textAt(contents, "cutscene_list"), 20001);
        }
        auto& notes = objectAt(account, "_sandbox");
        // Replaces the whole "gvg" note, and stamps it with the current term so that the progress
        // can be told apart from another term's.
        notes["gvg"] =
            json::object{{"term", gvgTermOf(s.now)},
                         {"player_gvg", gvg},
                         {"player_gvg_floor", floors},
                         {"player_gvg_shop", shop},
                         {"player_gvg_pass", json::object{{"player_id", intAt(objectAt(account, "player"), "id")},
                                                          {"base_level", vet ? 1 : 0},
                                                          {"gold_level", 0},
                                                          {"is_gold", false}}}};
    });
    // Makes a wallet holding over one number of the player's progress. The key is copied into a
    // string that the callbacks capture by value, since they are called long after this lambda has
    // returned.
    auto field = [](const char* key) {
        std::string k = key;
        return Wallet::Holding{.balance = [k](Call& call, int) { return Amount(intAt(gvgOf(call), k)); },
                               .change =
                                   [k](Call& call, int, Amount d) {
                                       // The change carries its own sign and is added as it comes;
                                       // the number is not capped at kGvgMaxTicket here.
                                       auto& gvg = gvgOf(call);
                                       gvg[k] = intAt(gvg, k) + d.whole();
                                       // Only gains count towards accumulate_token, so spending
                                       // leaves it alone. From 300 held and 250 accumulated, a
                                       // gain of 50 gives 350 and 300; spending 120 then gives 230
                                       // and still 300.
                                       if (k == "token" && d.whole() > 0)
                                           gvg["accumulate_token"] = intAt(gvg, "accumulate_token") + d.whole();
                                   },
                               .bean = [](Call& call, int) -> std::optional<json::value> { return gvgOf(call); }};
    };
    server.wallet().define("GVGEventToken", field("token"));
    server.wallet().define("GVGEventEntry", field("ticket"));
}

}  // namespace sandbox
