// The hero actions of the game server: each checks its cost and conditions, changes the account and answers with
// the new state. A refusal changes nothing.
#include "heroes/HeroRules.h"

namespace sandbox {

void installHeroTables(Server& server);

namespace {

json::object& heroOf(Call& call, int64_t heroId) {
    for (auto& h : call.list("hero"))
        if (intAt(h.as_object(), "hero_id") == heroId) return h.as_object();
    call.refuse(406, "not_found_hero");
}

json::object& ownedHeroOf(Call& call, int64_t heroId) {
    auto& hero = heroOf(call, heroId);
    if (intAt(hero, "grade") <= 0) call.refuse(406, "not_found_hero");
    return hero;
}

void refreshPower(json::object& hero) { hero["battle_power"] = battlePower(hero).text(); }

/// Buys `level_up_count` levels for magicite, priced by the closed formula.
void levelUp(Call& call) {
    auto& hero = ownedHeroOf(call, call.integer("hero_id"));
    int64_t count = call.integer("level_up_count");
    if (count < 1 || count > 10000) call.refuse(400, "invalid_level_up_count");
    if (hero["is_soul_link"].is_bool() && hero["is_soul_link"].as_bool()) call.refuse(406, "soul_link_hero");
    int level = static_cast<int>(intAt(hero, "level", 1));
    call.spend("Magicite", 0, levelCost(level, level + static_cast<int>(count)));
    hero["level"] = level + count;
    refreshPower(hero);
    call.count("HeroLevelUp", count);
    call.reply["hero"] = json::array{hero};
}

}  // namespace

void installHeroes(Server& server) {
    installHeroTables(server);
    server.wallet().define("HeroSoul",
                           {.balance = [](Call& call, int id) { return Amount(intAt(heroOf(call, id), "soul")); },
                            .change =
                                [](Call& call, int id, Amount d) {
                                    auto& h = heroOf(call, id);
                                    h["soul"] = intAt(h, "soul") + d.whole();
                                },
                            .bean = [](Call& call, int id) -> std::optional<json::value> { return heroOf(call, id); }});
    server.on("hero/level_up", levelUp);
}

}  // namespace sandbox
