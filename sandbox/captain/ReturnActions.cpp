// The return to base: the stages start again from the first, paid in magicite that grows with the stage left and
// is multiplied by the account's magicite bonus, the chosen grade, the pioneer buff grown since the last return,
// the return boost event and the seasonal growth bonus, the very total the confirmation shows. A cool time from the
// player's table separates two returns.
#include <cmath>

#include "captain/CaptainRules.h"
#include "corvane/CorvaneRules.h"
#include "events/EventRules.h"

namespace sandbox {
namespace {

constexpr int64_t kCoolMinutes = 30;

/// The pioneer buff's share, as a fraction: it grows by the minute since the last return up to its cap, at the pace
/// of the player table's return constants raised by the account's pioneer bonuses.
BBNumber pioneerShare(Call& call, const json::object& ret) {
    int64_t start = intAt(ret, "pioneer_start_at");
    if (start == 0) return BBNumber::Zero;
    auto& constants = call.table("player").at("player_model_set").as_object().at("return_const_model").as_object();
    BBNumber perMin = BBNumber(textAt(constants, "pioneer_per_min", "0")) + bonusTotal(call, "IncPioneerSpeed", false);
    BBNumber cap = BBNumber(textAt(constants, "max_pioneer_percent", "0")) + bonusTotal(call, "IncPioneerMax", false);
    BBNumber hundred(100);
    BBNumber gain = BBNumber((call.now() - start) / 60) * perMin * hundred;
    return (gain > cap * hundred ? cap * hundred : gain) * BBNumber(0.01);
}

void returnBase(Call& call) {
    int64_t type = call.integer("return_type");
    call.flag("is_tutorial");
    // The progress's own "stage" comes first and the stage being left after it; both must be within reach.
    auto& player = call.state("player");
    int64_t best = intAt(player, "max_stage");
    int64_t stage = call.integer("stage");
    if (stage < 1 || stage > best + 10) call.refuse(406, "stage_error");
    const ReturnGrade* grade = nullptr;
    for (auto& g : kReturnGrades)
        if (g.id == type) grade = &g;
    if (!grade) call.refuse(406, "invalid_return_type");
    auto& ret = call.state("player_return");
    if (call.now() < intAt(ret, "last_return_at") + kCoolMinutes * 60) call.refuse(406, "return_cannot_get_reward");
    bool vip = player.contains("has_vip_privilege") && player.at("has_vip_privilege").is_bool() &&
               player.at("has_vip_privilege").as_bool();
    if (vip)
        for (auto& g : kPrivilegeReturnGrades)
            if (g.id == type) grade = &g;
    if (grade->cash > 0) call.spend("Cash", 0, Amount(grade->cash));

    BBNumber pioneer = BBNumber::One + pioneerShare(call, ret);
    BBNumber earned = returnMagiciteBase(stage, 1.15) * bonusTotal(call, "IncMagiciteEarn", true);
    BBNumber boost(eventBoostValue(call, "ReturnMagiciteBonus"));
    BBNumber growth = BBNumber(seasonalGrowthBonus(call, "ReturnMagicite")) + BBNumber::One;
    call.grant("Magicite", 0, Amount(BBNumber::Floor(earned * BBNumber(grade->bonus) * pioneer * boost * growth)));
    player["return_count"] = intAt(player, "return_count") + 1;
    player["max_stage"] = 1;
    player["clear_stage_id"] = 0;
    ret["player_id"] = intAt(player, "id");
    ret["last_return_at"] = call.now();
    ret["pioneer_start_at"] = call.now();
    auto& sync = call.state("player_sync_data");
    sync["stage"] = 1;
    sync["mana"] = "3000";
    sync["metal"] = "0";
    sync["change_at"] = call.now();
    call.reply["player"] = player;
    call.reply["player_stage_info"] = sync;
    call.reply["player_return"] = ret;
}

}  // namespace

void installReturnBase(Server& server) { server.on("captain/return_base", returnBase); }

}  // namespace sandbox
