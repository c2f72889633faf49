/*
 * Works out prices, odds, power and the daily refresh from plain numbers, and adds hero records
 * and carrying effect rows to the account. A level price is the difference of two running totals,
 * so neighbouring batches join without gap or overlap. The power is only returned, and the caller
 * stores it after changing a hero.
 */
#include "heroes/HeroRules.h"

#include <algorithm>
#include <cmath>

namespace sandbox {

int soulsForNextGrade(int grade) { return 10 * grade * grade + 10; }

// The chance drops from 100 at level 9 to 90 at level 10, and stays at 5 from level 95.
int revealChance(int level) { return level < 10 ? 100 : std::max(5, 100 - level); }

namespace {

// The total for reaching level d from level 1. Whole blocks of 20 come from the closed sum, the
// rest from the loop: d = 19 gives about 3585 without the loop, and d = 20 adds (18 * 18 + 100) *
// 1.3.
BBNumber totalCost(int d) {
    BBNumber base = BBNumber::fromFloat(1.3f);
    int i = (d + 1) / 20;
    BBNumber x = 0;
    if (d + 1 >= 20) {
        BBNumber p = BBNumber::Pow(base, i);
        BBNumber bi(i);
        x = (p - 1) * 160000 / 3 - 19737;
        x = x - p * BBNumber(16000 * i - 18000);
        x = x +
            (p * BBNumber::fromFloat(0.3f)) * (BBNumber(10) * (BBNumber(800) * BBNumber::Pow(bi, 2) - bi * 1000 + 579));
        x = x * 100 / 9 - 205;
    }
    BBNumber s = 0;
    if ((d + 1) % 20 > 0)
        for (int level = std::max(20 * i, 2); level <= d; ++level) {
            BBNumber steps = BBNumber::Floor(BBNumber::fromFloat(static_cast<float>(level) * 0.05f));
            s = s + (BBNumber(level - 2) * BBNumber(level - 2) + 100) * BBNumber::Pow(base, steps.toDouble());
            s.gameRounding();
        }
    return x + s;
}

}  // namespace

Amount levelCost(int from, int to) { return Amount(totalCost(to) - totalCost(from)); }

Amount battlePower(const json::object& hero) {
    double level = static_cast<double>(intAt(hero, "level", 1));
    double grade = static_cast<double>(intAt(hero, "grade"));
    double awake = static_cast<double>(intAt(hero, "awake"));
    // Reveal levels above the cap add no power: grade 5, awakening 1 and reveal level 99 count as
    // 60.
    double reveal = static_cast<double>(
        std::min<int64_t>(intAt(hero, "reveal_level"), (intAt(hero, "grade") + intAt(hero, "awake")) * 10));
    if (grade <= 0) return Amount(0);
    double power = 100.0 * std::pow(1.05, level - 1) * (1 + 0.2 * (grade - 1)) * (1 + 0.3 * awake) + 20 * reveal;
    return Amount(std::floor(power));
}

int64_t nextRefresh(int64_t now) {
    constexpr int64_t kDay = 86400, kSix = 6 * 3600, kZone = 8 * 3600;
    // The shift puts 06:00 at UTC+8 on a day boundary: now = 0 gives 79200, and now = 79200 gives
    // 165600, a full day later.
    int64_t local = now + kZone - kSix;
    return (local / kDay + 1) * kDay - kZone + kSix;
}

json::object& heroRecordOf(Call& call, int64_t heroId) {
    if (auto* hero = findHero(call, heroId)) return *hero;
    // Appending can move the list's storage, so don't use a reference to another hero taken before
    // this call.
    call.list("hero").push_back(json::object{{"hero_id", heroId},
                                             {"level", 1},
                                             {"grade", 0},
                                             {"soul", 0},
                                             {"awake", 0},
                                             {"skin_list", "0"},
                                             {"set_skin", 0},
                                             {"collection_grade", 0},
                                             {"reveal_level", 0},
                                             {"is_soul_link", false},
                                             {"is_favorite", false},
                                             {"battle_power", "0"}});
    return call.list("hero").back().as_object();
}

void earnCarryingEffect(Call& call, int effectId) {
    auto& list = call.list("carrying_effect_list");
    for (auto& row : list)
        if (intAt(row.as_object(), "carrying_effect_id") == effectId) {
            // Each effect keeps one row, and earning it again raises the count.
            row.as_object()["count"] = intAt(row.as_object(), "count") + 1;
            call.reply["player_carrying_effect"] = row;
            return;
        }
    json::object row{{"player_id", intAt(call.state("player"), "id")}, {"carrying_effect_id", effectId}, {"count", 1}};
    list.push_back(row);
    call.reply["player_carrying_effect"] = row;
}

}  // namespace sandbox
