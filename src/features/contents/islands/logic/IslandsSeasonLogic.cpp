// The islands requests of the season's economy: shop and tickets, pass, missions, rankings and logs, medicine.
#include "features/contents/islands/IslandsUtil.h"
#include "features/contents/islands/data/IslandsDataSet.h"
#include "features/contents/islands/data/IslandsRules.h"
#include "features/contents/islands/logic/IslandsLogic.h"
#include "features/heroes/data/HeroDataSet.h"
#include "features/missions/data/MissionDataSet.h"
#include "features/player/data/PlayerDataSet.h"
#include "features/player/logic/PlayerLogic.h"
#include "foundation/core/Locale.h"
#include "foundation/core/Log.h"
#include "foundation/core/MM.h"
#include "foundation/session/ServerOverlay.h"
#include "foundation/session/SessionText.h"
#include "foundation/session/TellFailure.h"
#include "foundation/ui/UIManager.h"

namespace features {

using engine::Json;
using foundation::Locale;
using foundation::MM;
using foundation::MMKey;
using foundation::Params;
using foundation::Response;
using foundation::ResultItemUtil;
using foundation::ServerOverlay;
namespace ij = islands_json;

namespace {

/// The toast of "SERVER_" + code, or the fallback without a code. The pass's and the missions' fallbacks are fixed
/// words, not texts of the table.
void toastByServerKey(const std::string& code, const std::string& fallback) {
    UIManager::playToast(code.empty() ? fallback : foundation::refusalText(code));
}

/// A request whose handlers close the overlay first and treat a success without payload as a failure. With
/// `again`, the action is paid for: after any failure the player's holdings are asked again, with the keys of the
/// player's state that `reads` names, and then `again` runs (the content's state asked again), as the servers may
/// have made it.
void request(const std::string& action, const Params& params, std::function<void(const Json&)> ok,
             std::function<void(const std::string&)> fail, std::function<void()> again = nullptr,
             std::vector<std::string> reads = {}) {
    auto onFail = [fail](Response& res) {
        ServerOverlay::hide();
        // A dropped connection or a body that cannot be read comes as the transport's own code, whose words tell of
        // the broken connection.
        if (fail) fail(IslandsUtil::CodeOf(res));
    };
    auto onOk = [ok, fail, again, reads](Response& res) {
        ServerOverlay::hide();
        // A success without payload fails with no code: its message is the transport's status text.
        if (!IslandsUtil::HasPayload(res)) {
            if (fail) fail("");
            if (again) PlayerLogic::AskHoldingsAgain(again, reads);
            return;
        }
        if (ok) ok(res.json);
    };
    if (again) return PlayerLogic::SendPaid(action, onOk, onFail, again, params, std::move(reads));
    // A connection that drops with no reply is told where the failure path says nothing of it.
    ServerOverlay::send(action, onOk, onFail, params);
}

/// The key of the player's state that carries the islands' wallet, for an action whose re-ask needs no more.
const std::vector<std::string> kWalletKey = {"player_islands_wallet"};

/// After a paid action that failed: the wallet was taken again with the holdings; the screens that show it redraw,
/// then `redraw`.
IslandsLogic::Action walletTold(IslandsLogic::Action redraw) {
    return [redraw = std::move(redraw)] {
        MM::pub(MMKey::IslandsWalletChanged);
        IslandsUtil::Run(redraw);
    };
}

}  // namespace

// ---------------------------------------------------------------------------------------------------------------
// Shop and tickets

void IslandsLogic::ShopPage(Action success, Action failure) {
    request(
        "islands/shop_page", {},
        [success](const Json& r) {
            IslandsDataSet::ApplyShopList(ij::array(r, "shop_list"));
            IslandsDataSet::ApplyWallet(ij::object(r, "player_islands_wallet"));
            IslandsUtil::Run(success);
        },
        [failure](const std::string&) { IslandsUtil::Run(failure); });
}

void IslandsLogic::ShopBuy(const std::string& shopType, int shopId, int buyCount, int pickId, LinesAction success,
                           Action failure, Action redraw) {
    Params params{{"shop_type", shopType}, {"shop_id", shopId}, {"buy_count", std::max(1, buyCount)}};
    if (pickId >= 1) params.push_back({"pick_id", pickId});
    request(
        "islands/shop_buy", params,
        [success](const Json& r) {
            IslandsDataSet::ApplyShopList(ij::array(r, "shop_list"));
            IslandsDataSet::ApplyWallet(ij::object(r, "player_islands_wallet"));
            auto lines = IslandsUtil::Acquired(r);
            MM::pub(MMKey::IslandsShopBuy);
            if (success) success(lines);
        },
        [failure](const std::string& code) {
            PlayShopBuyFailToast(code);
            IslandsUtil::Run(failure);
        },
        [redraw] { ShopPage(redraw, redraw); });
}

void IslandsLogic::BuyTicket(int buyCount, LinesAction success, Action failure, Action redraw) {
    request(
        "islands/buy_ticket", {{"buy_count", buyCount}},
        [success](const Json& r) {
            IslandsDataSet::ApplyWallet(ij::object(r, "player_islands_wallet"));
            auto lines = IslandsUtil::Acquired(r);
            MM::pub(MMKey::IslandsWalletChanged);
            if (success) success(lines);
        },
        [failure](const std::string& code) {
            PlayBuyTicketFailToast(code);
            IslandsUtil::Run(failure);
        },
        walletTold(std::move(redraw)), kWalletKey);
}

void IslandsLogic::PlayShopBuyFailToast(const std::string& code) {
    if (code == "islands_shop_buy_limit") return UIManager::playToast(Locale::get(code, "已达限购次数"));
    if (code == "islands_shop_pick_id_required") return UIManager::playToast(Locale::get(code, "请先选择要兑换的物品"));
}

void IslandsLogic::PlayBuyTicketFailToast(const std::string& code) {
    // The general words are fixed: without a code they stand as they are, with one they are its default.
    static const std::string failed = "购买征海令失败";
    if (code.empty()) return UIManager::playToast(failed);
    IslandsUtil::ToastByCode(code,
                             {{"islands_ticket_buy_limit", "今日购买次数已达上限"},
                              {"lack_cash", "钻石不足"},
                              {"invalid_state", "购买数量不合法"}},
                             failed);
}

// ---------------------------------------------------------------------------------------------------------------
// Pass

void IslandsLogic::PlayPassFailToast(const std::string& code, const std::string& fallback) {
    toastByServerKey(code, fallback);
}

void IslandsLogic::PassPage(Action success, Action failure) {
    request(
        "islands/pass_page", {},
        [success](const Json& r) {
            IslandsDataSet::ApplyPassPage(r);
            MM::pub(MMKey::IslandsPassChanged);
            IslandsUtil::Run(success);
        },
        [failure](const std::string& code) {
            toastByServerKey(code, "占岛战令数据获取失败");
            IslandsUtil::Run(failure);
        });
}

IslandsLogic::Lines IslandsLogic::ParsePassClearAllRewards(const Json& payload) {
    try {
        auto lines = ResultItemUtil::setResultItemList(payload);
        if (!lines) return {};
        Lines chosen;
        for (auto& l : *lines)
            if (l->type == foundation::ResultItemType::Acquire) chosen.push_back(l);
        if (chosen.empty())
            for (auto& l : *lines)
                if (l->target != IslandsTarget::None && (l->amount > 0 || l->big_amount > BBNumber::Zero))
                    chosen.push_back(l);
        return ResultItemUtil::MergeResultItemList(chosen);
    } catch (const std::exception& e) {
        // Reward lines that cannot be read were not paid into the holdings the player sees: the claim's reply is
        // broken, and is told as such rather than shown as rewards.
        foundation::Log::e("[IslandsLogic] pass_clear_all result parse fail ", e.what());
        throw;
    }
}

void IslandsLogic::PassClearAll(LinesAction success, Action failure) {
    request(
        "islands/pass_clear_all", {},
        [success](const Json& r) {
            auto before = IslandsDataSet::PlayerIslandsPass();
            int base = before->base_level, adv = before->advanced_level, prem = before->premium_level;
            IslandsDataSet::ApplyPlayerIslandsPass(ij::object(r, PlayerIslandsPass::KEY));
            auto rewards = ParsePassClearAllRewards(r);
            if (rewards.empty())
                rewards = ResultItemUtil::MergeResultItemList(
                    IslandsDataSet::CollectClaimedPassRewards(base, adv, prem, *IslandsDataSet::PlayerIslandsPass()));
            MM::pub(MMKey::IslandsPassChanged);
            if (success) success(rewards);
        },
        [failure](const std::string& code) {
            PlayPassFailToast(code, "领取失败");
            IslandsUtil::Run(failure);
        });
}

void IslandsLogic::PassBuyExp(Action success, Action failure) {
    request(
        "islands/pass_buy_exp", {},
        [success](const Json& r) {
            IslandsDataSet::ApplyPlayerIslandsPass(ij::object(r, PlayerIslandsPass::KEY));
            ResultItemUtil::setResultItemList(r);
            MM::pub(MMKey::IslandsPassChanged);
            IslandsUtil::Run(success);
        },
        [failure](const std::string& code) {
            PlayPassFailToast(code, "购买失败");
            IslandsUtil::Run(failure);
        },
        // The pass's page redraws from its own page asked again.
        [] { PassPage(nullptr, nullptr); });
}

// ---------------------------------------------------------------------------------------------------------------
// Missions

void IslandsLogic::PlayMissionFailToast(const std::string& code, const std::string& fallback) {
    toastByServerKey(code, fallback);
}

namespace {

/// The mission requests are bound to the login session; a stale reply only closes the overlay.
void missionRequest(const std::string& action, const Params& params, std::function<void(const Json&)> ok,
                    std::function<void(const std::string&)> fail) {
    ServerOverlay::show();
    auto onFail = [fail](Response& res) {
        ServerOverlay::hide();
        if (fail) fail(IslandsUtil::CodeOf(res));
    };
    auto onOk = [ok, fail](Response& res) {
        ServerOverlay::hide();
        // A success without payload fails with no code: its message is the transport's status text.
        if (!IslandsUtil::HasPayload(res)) {
            if (fail) fail("");
            return;
        }
        if (ok) ok(res.json);
    };
    foundation::Comm::request(foundation::CommType::main, action, IslandsLogic::BindSession(onOk, true),
                              IslandsLogic::BindSession(onFail, true), params);
}

}  // namespace

void IslandsLogic::MissionPage(Action success, Action failure) {
    missionRequest(
        "islands/mission_page", {},
        [success](const Json& r) {
            IslandsDataSet::ApplyMissionPage(r);
            IslandsUtil::Run(success);
        },
        [failure](const std::string& code) {
            PlayMissionFailToast(code, "占岛任务数据获取失败");
            IslandsUtil::Run(failure);
        });
}

void IslandsLogic::MissionClearRequest(const std::string& action, const Params& params, LinesAction success,
                                       Action failure) {
    missionRequest(
        action, params,
        [success](const Json& r) {
            IslandsDataSet::ApplyMissionResponse(r);
            auto rewards = CollectMissionClearRewards(r);
            MM::pub(MMKey::IslandsMissionChanged);
            MM::pub(MMKey::IslandsPassChanged);
            if (success) success(rewards);
        },
        [failure](const std::string& code) {
            PlayMissionFailToast(code, "领取失败");
            IslandsUtil::Run(failure);
        });
}

void IslandsLogic::MissionClear(int missionId, int step, LinesAction success, Action failure) {
    MissionClearRequest("islands/mission_clear", {{"mission_id", missionId}, {"idx", step}}, std::move(success),
                        std::move(failure));
}

void IslandsLogic::MissionClearAll(LinesAction success, Action failure) {
    MissionClearRequest("islands/mission_clear_all", {}, std::move(success), std::move(failure));
}

IslandsLogic::Lines IslandsLogic::CollectMissionClearRewards(const Json& payload) {
    Lines list = IslandsUtil::Acquired(payload);
    AppendMissionRewards(payload[PlayerIslandsMission::FINISHED_KEY], list);
    AppendMissionRewards(payload[PlayerIslandsMission::FINISHED_LIST_KEY], list);
    return ResultItemUtil::MergeResultItemList(list);
}

void IslandsLogic::AppendMissionRewards(const Json& value, Lines& list) {
    auto one = [&](const Json& o) {
        if (!o.isObject()) return;
        auto p = Bean::makeBean<PlayerIslandsMission>(o);
        AppendMissionReward(p->mission_id, p->current_idx, list);
    };
    if (value.isObject()) {
        one(value);
    } else if (value.isArray()) {
        for (Json e : value.elements()) one(e);
    }
}

void IslandsLogic::AppendMissionReward(int missionId, int step, Lines& list) {
    auto row = IslandsDataSet::GetIslandsMissionModel(missionId, step);
    if (!row || row->rewardType == IslandsTarget::None || row->reward_value < 1) return;
    list.push_back(ResultItemUtil::MakeResultItem(row->rewardType, row->reward_id, row->reward_value));
}

void IslandsLogic::ApplyMissionRedDotResponse(const Json& payload) {
    if (IslandsDataSet::TryApplyMissionRedDotResponse(payload)) MM::pub(MMKey::IslandsMissionChanged);
}

// ---------------------------------------------------------------------------------------------------------------
// Rankings, reward info, battle logs

void IslandsLogic::RankList(const std::string& rankType, Action success, Action failure) {
    request(
        "islands/rank_list", {{"rank_type", rankType}},
        [success](const Json& r) {
            IslandsDataSet::ApplyRankList(r);
            IslandsUtil::Run(success);
        },
        [failure](const std::string&) { IslandsUtil::Run(failure); });
}

void IslandsLogic::RewardInfo(Action success, Action failure) {
    request(
        "islands/reward_info", {},
        [success](const Json& r) {
            IslandsDataSet::ApplyRewardInfo(r);
            IslandsUtil::Run(success);
        },
        [failure](const std::string&) { IslandsUtil::Run(failure); });
}

void IslandsLogic::BattleLogList(int seasonId, int offset, int count, Action success, Action failure) {
    Params params;
    if (seasonId >= 1) params.push_back({"season_id", seasonId});
    params.push_back({"offset", offset});
    params.push_back({"count", count});
    request(
        "islands/battle_log_list", params,
        [success](const Json& r) {
            IslandsDataSet::ApplyBattleLogList(r);
            IslandsUtil::Run(success);
        },
        [failure](const std::string&) { IslandsUtil::Run(failure); });
}

// ---------------------------------------------------------------------------------------------------------------
// Medicine and free heal

void IslandsLogic::Heal(int heroId, Action success, CodeAction failure, bool silentFailToast, Action redraw) {
    MedicineRequest("islands/heal", heroId, IslandsMedicineMode::Heal, std::move(success), std::move(failure),
                    silentFailToast, std::move(redraw));
}

void IslandsLogic::Undying(int heroId, Action success, CodeAction failure, bool silentFailToast, Action redraw) {
    MedicineRequest("islands/undying", heroId, IslandsMedicineMode::Undying, std::move(success), std::move(failure),
                    silentFailToast, std::move(redraw));
}

void IslandsLogic::MedicineRequest(const std::string& action, int heroId, IslandsMedicineMode mode, Action success,
                                   CodeAction failure, bool silentFailToast, Action redraw) {
    // The heroes' health comes with the islands' page, which brings the wallet too.
    auto again = [told = walletTold(std::move(redraw))] { RefreshIncome(told, told); };
    request(
        action, {{"hero_id", heroId}},
        [heroId, success, failure](const Json& r) {
            bool applied = IslandsDataSet::ApplyMedicineResponse(r, heroId);
            ApplyMissionRedDotResponse(r);
            if (applied) {
                MM::pub(MMKey::IslandsWalletChanged);
                IslandsUtil::Run(success);
                return;
            }
            // The reply held no state of this hero: the page brings it.
            RosterPage(
                [success] {
                    MM::pub(MMKey::IslandsWalletChanged);
                    IslandsUtil::Run(success);
                },
                [failure] {
                    if (failure) failure("");
                });
        },
        [mode, failure, silentFailToast](const std::string& code) {
            // A batch of uses passes over the heroes the servers turn down, and tells the failure that ends it.
            if (silentFailToast)
                foundation::keepFailureQuiet();
            else
                PlayMedicineFailToast(code, mode);
            if (failure) failure(code);
        },
        again);
}

void IslandsLogic::PlayMedicineFailToast(const std::string& code, IslandsMedicineMode mode) {
    // The mode's general words are fixed: without a code they stand as they are, with one they are its default.
    std::string fallback = mode == IslandsMedicineMode::Heal ? "补血玉浆使用失败" : "渡厄玉浆使用失败";
    if (code.empty()) return UIManager::playToast(fallback);
    IslandsUtil::ToastByCode(code,
                             {{"islands_hero_hp_healthy", "该英雄血量健康"},
                              {"islands_hero_hp_full", "该英雄血量健康"},
                              {"islands_hero_not_dying", "该英雄未处于虚弱状态"},
                              {"islands_heal_pill_not_enough", "补血玉浆不足"},
                              {"islands_undying_item_not_enough", "渡厄玉浆不足"}},
                             fallback);
}

void IslandsLogic::PlayMedicineEmptyToast(IslandsMedicineMode mode) {
    UIManager::playToast(mode == IslandsMedicineMode::Heal
                             ? Locale::get("ISLANDS.MEDICINE_HEAL_EMPTY", "补血玉浆不足")
                             : Locale::get("ISLANDS.MEDICINE_UNDYING_EMPTY", "渡厄玉浆不足"));
}

void IslandsLogic::PlayMedicineNoTargetToast() {
    UIManager::playToast(Locale::get("ISLANDS.MEDICINE_NO_TARGET", "没有需要使用的Tarrant"));
}

void IslandsLogic::PartyFreeHeal(Action success, Action failure) {
    request(
        "islands/party_free_heal", {},
        [success](const Json& r) {
            IslandsDataSet::ApplyPartyFreeHealResponse(r);
            IslandsUtil::Run(success);
        },
        [failure](const std::string& code) {
            PlayPartyFreeHealFailToast(code);
            IslandsUtil::Run(failure);
        });
}

void IslandsLogic::PlayPartyFreeHealFailToast(const std::string& code) {
    if (code.empty()) return UIManager::playToast(Locale::get("ISLANDS.PARTY_FREE_HEAL_FAILED", "免费恢复失败"));
    IslandsUtil::ToastByCode(code,
                             {{"islands_party_locked", "编队未解锁"},
                              {"islands_party_empty", "没有登岛英雄"},
                              {"islands_free_heal_limit", "今日免费恢复次数已用尽"},
                              {"islands_party_no_need_heal", "没有需要恢复的登岛英雄"},
                              {"contents_not_open_islands", "dado未解锁"},
                              {"islands_season_not_running", "dado赛季未开放"}},
                             "");
}

void IslandsLogic::RarePowerStar(int heroId, Action success, Action failure, Action redraw) {
    request(
        "islands/rare_power_star", {{"hero_id", heroId}},
        [success](const Json& r) {
            ResultItemUtil::setResultItemList(r);
            ApplyRarePowerStarHero(r);
            if (auto c = ij::object(r, "player_captain"); c.isObject()) PlayerDataSet::setPlayerCaptain(c);
            if (auto w = ij::object(r, "player_islands_wallet"); w.isObject()) IslandsDataSet::MergeWallet(w);
            MissionDataSet::SetCanClearViewList(r, true);
            MM::pub(MMKey::IslandsWalletChanged);
            IslandsUtil::Run(success);
        },
        [failure](const std::string& code) {
            PlayRarePowerStarFailToast(code);
            IslandsUtil::Run(failure);
        },
        // The heroes come again with the player's state, as at sign-in.
        walletTold(std::move(redraw)), {"player_islands_wallet", "hero"});
}

void IslandsLogic::ApplyRarePowerStarHero(const Json& r) {
    if (!r.isObject()) return;
    if (auto list = ij::array(r, "hero_list"); list.isArray()) HeroDataSet::updateHeroList(list);
    if (auto one = ij::object(r, "reveal_hero"); one.isObject()) HeroDataSet::updateHero(one);
    if (r["hero"].isObject())
        HeroDataSet::updateHero(r["hero"]);
    else if (r["hero"].isArray())
        HeroDataSet::updateHeroList(r["hero"]);
}

void IslandsLogic::PlayRarePowerStarFailToast(const std::string& code) {
    if (code.empty()) return UIManager::playToast(std::string("珍稀超级星使用失败"));
    IslandsUtil::ToastByCode(code,
                             {{"invalid_hero", "英雄不存在或未拥有"},
                              {"reveal_max_level", "发现效果已满级"},
                              {"islands_item_not_enough", "珍稀超级星不足"}},
                             "");
}

}  // namespace features
