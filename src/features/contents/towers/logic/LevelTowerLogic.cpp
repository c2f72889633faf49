/*
 * Sends the level tower's requests and routes their replies: a success handler typically stores
 * the reply in LevelTowerDataSet, hides the overlay if one was shown and runs the caller's
 * callback, which can then read the new data. The state is static and shared by callers: callback
 * slots, in-flight flags, and the battle's id, floor and duration, which Start sets and End relies
 * on. Page and MagiciteChestPage merge calls made while one is in flight, whereas buying and
 * claiming ignore them. The daily chest goes from page to confirmation to claim, and reset returns
 * the shared state to its start.
 */
#include "features/contents/towers/logic/LevelTowerLogic.h"

#include <algorithm>
#include <exception>
#include <initializer_list>
#include <utility>

#include "engine/routines/Routine.h"
#include "features/battle/view/CombatLobbyMain.h"
#include "features/contents/towers/data/LevelTowerDataSet.h"
#include "features/contents/towers/screens/PopupMagiciteMineDailyReward.h"
#include "features/player/data/ContentsDataSet.h"
#include "features/player/logic/PlayerLogic.h"
#include "features/rewards/screens/slots/PopupRewardList.h"
#include "features/stage/data/PartyDataSet.h"
#include "features/startup/UIMain.h"
#include "foundation/core/Locale.h"
#include "foundation/core/Log.h"
#include "foundation/core/MM.h"
#include "foundation/session/Comm.h"
#include "foundation/session/ServerOverlay.h"
#include "foundation/ui/PopupCommon.h"
#include "foundation/ui/UIManager.h"

namespace features {

using foundation::Comm;
using foundation::CommType;
using foundation::Locale;
using foundation::Log;
using foundation::Params;
using foundation::Response;
using foundation::ServerOverlay;
using D = LevelTowerDataSet;
using L = LevelTowerLogic;

namespace {

// Callbacks are optional throughout, and calling an empty std::function would throw, so they go
// through this test.
void run(const L::Action& a) {
    if (a) a();
}

/// Sends an action with its own failure handler; the overlay only when asked.
void send(const std::string& action, foundation::ResponseCallback ok, foundation::ResponseCallback fail,
          const Params& params, bool overlay) {
    // The overlay goes up before the request leaves, so a reply cannot hide it ahead of time.
    // Nothing here takes it down: a caller that passes true has to hide it in both its handlers.
    if (overlay) ServerOverlay::show();
    Comm::request(CommType::main, action, std::move(ok), std::move(fail), params);
}

/// Applies a reply to the data set; a reply that cannot be applied is logged and the action goes on.
template <class F>
void apply(const char* what, F&& f) {
    // An exception that left a reply handler here would skip the steps after it, such as hiding
    // the overlay, clearing an in-flight flag and running the callback. Callbacks therefore also
    // run when the data set could not take the reply in.
    try {
        f();
    } catch (const std::exception& e) {
        Log::e(std::string("[LevelTower] ") + what + ": " + e.what());
    }
}

// A null list becomes an empty one, so callers can count and pass on the lines without a test of
// their own.
L::Lines acquired(const engine::Json& payload) {
    auto lines = foundation::ResultItemUtil::setResultItemAndGetAcquireList(payload);
    return lines ? *lines : L::Lines{};
}

bool hasBody(const Response& res) { return res.json.isObject(); }

/// The toast of a known code under its own key; nothing for any other code.
std::string toastOf(const std::optional<std::string>& code,
                    std::initializer_list<std::pair<const char*, const char*>> known) {
    if (!code) return "";
    for (auto& [c, fallback] : known)
        if (*code == c) {
            // The reply's code doubles as the text key, and the second item of the pair is the
            // text to fall back on. The shown text is returned, so an empty result tells the
            // caller that no toast was played.
            std::string text = Locale::get(c, fallback);
            UIManager::playToast(text);
            return text;
        }
    return "";
}

/// Waits for the home screen's popups and any reward list, claims the make-up chests, and shows their rewards.
engine::Routine chestMakeupRoutine() {
    // These waits run one after the other: the progress check has to finish, then an open reward
    // list has to close, then the delay passes. The unlock test comes last so that it sees the
    // state at the time of the claim.
    co_await engine::whileTrue([] { return UIManager::isProgressEventChk; });
    co_await engine::whileTrue([] { return UIManager::isActive(UI::Type::RewardList); });
    co_await engine::seconds(L::CHEST_MAKEUP_AUTO_CLAIM_DELAY);
    if (!ContentsDataSet::IsLevelTowerUnlock()) co_return;
    // Shared pointers, because the reply's callbacks hold these values as well as the routine; a
    // reply that comes after the routine has been destroyed still writes to live memory.
    auto claimed = std::make_shared<int>(0);
    auto collected = std::make_shared<L::Lines>();
    auto finished = std::make_shared<bool>(false);
    L::MagiciteChestMakeup(
        [claimed, collected, finished](int count, const L::Lines& lines) {
            *claimed = count;
            *collected = lines;
            *finished = true;
        },
        [finished] { *finished = true; });
    // Both outcomes set finished. A failure leaves claimed at 0, so the next test ends the routine
    // without a popup.
    co_await engine::whileTrue([finished] { return !*finished; });
    if (*claimed <= 0 || collected->empty()) co_return;
    // Another reward list may have opened while the claim was under way, so the wait is repeated
    // right before showing this one.
    co_await engine::whileTrue([] { return UIManager::isActive(UI::Type::RewardList); });
    UIManager::show(UI::Type::RewardList,
                    PopupRewardList::MakeParam(*collected, std::nullopt, nullptr, false, false, false), false);
}

/// Shows the reward list once the chest result popup is up, so that the list lies above it; a result that never
/// comes up delays the list by a few seconds at most.
engine::Routine rewardListAboveResult(L::Lines lines) {
    // The routine takes its lines by value because it outlives the callback that starts it; a
    // reference would dangle after the first suspension. frames lives in the routine's own frame,
    // so the lambda may hold it by reference across the wait.
    int frames = 0;
    // The counter advances just on checks that find the popup not yet up, and the 180th such check
    // ends the wait. With one check a frame at 60 frames a second that is 3 seconds.
    co_await engine::whileTrue(
        [&frames] { return !UIManager::isActive(UI::Type::MagiciteMineDailyReward) && ++frames < 180; });
    UIManager::show(UI::Type::RewardList,
                    PopupRewardList::MakeParam(lines, std::nullopt, nullptr, false, false, false));
}

}  // namespace

void LevelTowerLogic::EnterLobby() {
    CombatLobbyMain::EnterLobby(CombatLobbyMain::MakeBaseParam(GameMode::LevelTowerReady, PartyType::LevelTower,
                                                               UI::Type::PageLevelTower, nullptr));
}

// The lobby opens from the page's success callback, so a failed request leaves the player where
// they are. If a page request is already in flight, this callback waits as the pending one and a
// later Page call can replace it.
void LevelTowerLogic::EnterLevelTower() {
    Page(
        [] {
            EnterLobby();
            foundation::MM::pub(foundation::MMKey::SelectTower);
        },
        true);
}

// Runs at most once until reset clears the flag. The flag is set after the test for GameMain, so a
// call made before the instance exists does not use up the one attempt.
void LevelTowerLogic::AutoClaimChestMakeupOnLogin() {
    if (chestMakeupAutoClaimStarted || !startup::GameMain::instance) return;
    chestMakeupAutoClaimStarted = true;
    startup::GameMain::instance->startRoutine(chestMakeupRoutine());
}

// Callbacks, in-flight flags and battle values are cleared together: a flag left set would make
// later calls wait behind, or be ignored for, a request of the earlier session. Callbacks captured
// by a request's own handlers, as in RankList or ShopPage, are not in these slots and stay with
// their request.
void LevelTowerLogic::reset() {
    pageCb = pagePendingCb = pageFailCb = pagePendingFailCb = nullptr;
    pageRequesting = pageShowLoading = false;
    startCb = startFailCb = endCb = endFailCb = idleInfoCb = idleInfoFailCb = nullptr;
    idleCollectCb = nullptr;
    laboratoryPageCb = laboratoryPageFailCb = laboratoryUpCb = nullptr;
    magiciteChestPageCb = magiciteChestPageFailCb = magiciteChestPagePendingCb = magiciteChestPagePendingFailCb =
        nullptr;
    magiciteChestPageRequesting = magiciteChestPageShowLoading = false;
    shopBuyRequesting = magiciteChestOpenRequesting = magiciteChestMakeupRequesting = false;
    chestMakeupAutoClaimStarted = false;
    BattleId = BattleFloor = BattleDurationSeconds = 0;
    LastRewardList.clear();
}

// ---- the page, merged while in flight

void LevelTowerLogic::Page(Action cb, bool showLoading, Action failCb) {
    // One request serves the calls that overlap it. If A starts the request and B and then C
    // arrive before the reply, C takes the pending slot from B, and the reply runs A's callback
    // and then C's; B's never runs. pageShowLoading lets the overlay be shown once per request, to
    // match the single hide in the reply handler.
    if (pageRequesting) {
        // A later call replaces an earlier pending one; an overlay asked for now shows at once.
        pagePendingCb = std::move(cb);
        pagePendingFailCb = std::move(failCb);
        if (showLoading && !pageShowLoading) {
            pageShowLoading = true;
            ServerOverlay::show();
        }
        return;
    }
    pageRequesting = true;
    pageCb = std::move(cb);
    pageFailCb = std::move(failCb);
    pagePendingCb = pagePendingFailCb = nullptr;
    pageShowLoading = showLoading;
    send("level_tower/page", &AfterPage, &AfterPageFail, {}, showLoading);
}

void LevelTowerLogic::AfterPage(Response& res) {
    apply("page 解析失败", [&] { D::setPageResponse(res.json); });
    if (pageShowLoading) ServerOverlay::hide();
    // The callbacks move to locals and the flags are cleared before either runs, because a
    // callback may call Page again. With pageRequesting still set, that call would be parked as
    // pending behind a request that is already over, and would never be sent.
    Action first = std::move(pageCb), pending = std::move(pagePendingCb);
    pageCb = pagePendingCb = pageFailCb = pagePendingFailCb = nullptr;
    pageRequesting = pageShowLoading = false;
    run(first);
    run(pending);
}

// Clears the same state in the same order as AfterPage, so a page can be asked for again after a
// failure.
void LevelTowerLogic::AfterPageFail(Response&) {
    if (pageShowLoading) ServerOverlay::hide();
    // Only callers that said what a failure leads to hear of it; the others' callbacks are dropped.
    Action first = std::move(pageFailCb), pending = std::move(pagePendingFailCb);
    pageCb = pagePendingCb = pageFailCb = pagePendingFailCb = nullptr;
    pageRequesting = pageShowLoading = false;
    run(first);
    run(pending);
}

// ---- the fight

void LevelTowerLogic::Start(Action cb, Action failCb, int floor) {
    // The callbacks sit in static slots, so there is room for one start at a time. The reply's
    // battle_id is kept for End, which sends it back; a reply without one leaves 0.
    startCb = std::move(cb);
    startFailCb = std::move(failCb);
    send(
        "level_tower/attack_start",
        [](Response& res) {
            const auto& r = res.json;
            if (r.isObject() && r[PlayerLevelTower::KEY].isObject()) D::setPlayerLevelTower(r[PlayerLevelTower::KEY]);
            BattleId = foundation::Bean::GetJsonInt(r, "battle_id", 0);
            BattleDurationSeconds = foundation::Bean::GetJsonInt(r, "battle_duration_seconds", 0);
            // Read after the reply's player record has been stored, since the battle's floor comes
            // from that record and not from the floor argument. Without a player record it is 0.
            auto player = D::getPlayerLevelTower();
            BattleFloor = player ? player->battle_floor : 0;
            ServerOverlay::hide();
            run(startCb);
        },
        [](Response&) {
            ServerOverlay::hide();
            run(startFailCb);
        },
        {{"floor", floor}}, true);
}

// BattleId is copied into the parameters when the request is sent, so clearing it in the reply
// does not affect what was sent. A failure leaves BattleId and BattleFloor as they are, and a
// further End then reports the same battle.
void LevelTowerLogic::End(bool isWin, int clearMs, Action cb, Action failCb) {
    endCb = std::move(cb);
    endFailCb = std::move(failCb);
    send(
        "level_tower/attack_end",
        [](Response& res) {
            const auto& r = res.json;
            if (r.isObject() && r[PlayerLevelTower::KEY].isObject()) D::setPlayerLevelTower(r[PlayerLevelTower::KEY]);
            BattleId = BattleFloor = 0;
            // Set before endCb runs, so the callback can read the rewards from LastRewardList.
            // BattleDurationSeconds is not cleared with the id, so BattleTimeLimitSeconds keeps
            // its answer until the next Start or reset.
            LastRewardList = acquired(r);
            Log::i(
                Locale::format("[LevelTower] attack_end 成功，奖励 {0} 项", {std::to_string(LastRewardList.size())}));
            ServerOverlay::hide();
            run(endCb);
        },
        [](Response&) {
            ServerOverlay::hide();
            run(endFailCb);
        },
        {{"battle_id", BattleId}, {"is_win", isWin}, {"clear_ms", clearMs}}, true);
}

// The limit from the start reply wins, then the one in the settings, then 120. With 0 in the reply
// and 90 in the settings the limit is 90; zero and negative values count as not given.
int LevelTowerLogic::BattleTimeLimitSeconds() {
    if (BattleDurationSeconds > 0) return BattleDurationSeconds;
    auto c = D::getConst();
    if (c && c->battle_duration_seconds > 0) return c->battle_duration_seconds;
    return 120;
}

// ---- idle, laboratory, ranking, shop

void LevelTowerLogic::IdleInfo(Action cb, Action failCb) {
    // The pair of slots holds the latest caller. Both outcomes hide the overlay before running a
    // callback, so a popup or a new request from the callback starts without it.
    idleInfoCb = std::move(cb);
    idleInfoFailCb = std::move(failCb);
    send(
        "level_tower/idle_info",
        [](Response& res) {
            apply("idle_info 解析失败", [&] { D::setIdleInfoResponse(res.json); });
            ServerOverlay::hide();
            run(idleInfoCb);
        },
        [](Response&) {
            ServerOverlay::hide();
            run(idleInfoFailCb);
        },
        {}, true);
}

void LevelTowerLogic::LaboratoryPage(Action cb, Action failCb) {
    laboratoryPageCb = std::move(cb);
    laboratoryPageFailCb = std::move(failCb);
    send(
        "level_tower/laboratory_page",
        [](Response& res) {
            apply("laboratory_page 解析失败", [&] { D::setLaboratoryPageResponse(res.json); });
            ServerOverlay::hide();
            run(laboratoryPageCb);
        },
        [](Response&) {
            ServerOverlay::hide();
            run(laboratoryPageFailCb);
        },
        {}, true);
}

// The callbacks are captured by the handlers instead of kept in slots, so requests for different
// offsets can overlap and each reply reaches its own caller. A failure plays its toast before
// failCb, which therefore need not show that message itself.
void LevelTowerLogic::RankList(Action cb, Action failCb, int offset, int count, bool showLoading) {
    send(
        "level_tower/rank_list",
        [cb, showLoading](Response& res) {
            if (showLoading) ServerOverlay::hide();
            apply("rank_list 解析失败", [&] { D::ApplyRankList(res.json); });
            run(cb);
        },
        [failCb, showLoading](Response& res) {
            if (showLoading) ServerOverlay::hide();
            PlayRankListFailToast(res.message);
            run(failCb);
        },
        {{"offset", offset}, {"count", count}}, showLoading);
}

void LevelTowerLogic::ShopPage(Action cb, Action failCb) {
    send(
        "level_tower/shop_page",
        [cb](Response& res) {
            ServerOverlay::hide();
            apply("shop 响应解析失败", [&] { D::setShopPageResponse(res.json); });
            run(cb);
        },
        [failCb](Response&) {
            ServerOverlay::hide();
            run(failCb);
        },
        {}, true);
}

// A call while a purchase is in flight returns at once and runs neither callback, so a double tap
// sends one purchase. A buyCount below 1 is sent as 1. The flag is cleared first in both handlers,
// which lets a callback start the next purchase.
void LevelTowerLogic::ShopBuy(int shopId, int buyCount, LinesCallback cb, Action failCb, Action redraw) {
    if (shopBuyRequesting) return;
    shopBuyRequesting = true;
    // Paid for: the reply may be lost or broken after the servers sold the good, so after any failure the holdings
    // and the shop's page (the goods bought and the tower's essences) are asked again.
    auto again = [redraw = std::move(redraw)] { ShopPage(redraw, redraw); };
    PlayerLogic::SendPaid(
        "level_tower/shop_buy",
        [cb, failCb, again](Response& res) {
            shopBuyRequesting = false;
            ServerOverlay::hide();
            // A success without an object body is handled as a failure: with no code there is no
            // toast, failCb runs, and the holdings are asked for again, since the purchase may
            // have gone through. The failure handler does not ask itself, because SendPaid is
            // given the same step.
            if (!hasBody(res)) {
                PlayShopBuyFailToast(std::nullopt);
                run(failCb);
                return PlayerLogic::AskHoldingsAgain(again);
            }
            apply("shop 响应解析失败", [&] { D::setShopPageResponse(res.json); });
            auto lines = acquired(res.json);
            if (cb) cb(lines);
        },
        [failCb](Response& res) {
            shopBuyRequesting = false;
            ServerOverlay::hide();
            PlayShopBuyFailToast(res.message);
            run(failCb);
        },
        again, {{"shop_id", shopId}, {"buy_count", std::max(1, buyCount)}});
}

// ---- the daily magicite chests

void LevelTowerLogic::MagiciteChestPage(Action cb, Action failCb, bool showLoading) {
    // Merges overlapping calls the way Page does, but with its own flags and slots, so this
    // request and the tower's page can be in flight together without touching each other's
    // callbacks.
    if (magiciteChestPageRequesting) {
        magiciteChestPagePendingCb = std::move(cb);
        magiciteChestPagePendingFailCb = std::move(failCb);
        if (showLoading && !magiciteChestPageShowLoading) {
            magiciteChestPageShowLoading = true;
            ServerOverlay::show();
        }
        return;
    }
    magiciteChestPageRequesting = true;
    magiciteChestPageCb = std::move(cb);
    magiciteChestPageFailCb = std::move(failCb);
    magiciteChestPagePendingCb = magiciteChestPagePendingFailCb = nullptr;
    magiciteChestPageShowLoading = showLoading;
    send("level_tower/magicite_chest_page", &AfterMagiciteChestPage, &AfterMagiciteChestPageFail, {}, showLoading);
}

void LevelTowerLogic::AfterMagiciteChestPage(Response& res) {
    apply("magicite_chest_page 解析失败", [&] { D::setMagiciteChestPageResponse(res.json); });
    if (magiciteChestPageShowLoading) ServerOverlay::hide();
    // As in AfterPage, the slots are emptied before the callbacks run. ConfirmDailyChest and the
    // preview start from here, and what they trigger may ask for this page again.
    Action first = std::move(magiciteChestPageCb), pending = std::move(magiciteChestPagePendingCb);
    magiciteChestPageCb = magiciteChestPageFailCb = magiciteChestPagePendingCb = magiciteChestPagePendingFailCb =
        nullptr;
    magiciteChestPageRequesting = magiciteChestPageShowLoading = false;
    run(first);
    run(pending);
}

void LevelTowerLogic::AfterMagiciteChestPageFail(Response&) {
    if (magiciteChestPageShowLoading) ServerOverlay::hide();
    Action first = std::move(magiciteChestPageFailCb), pending = std::move(magiciteChestPagePendingFailCb);
    magiciteChestPageCb = magiciteChestPageFailCb = magiciteChestPagePendingCb = magiciteChestPagePendingFailCb =
        nullptr;
    magiciteChestPageRequesting = magiciteChestPageShowLoading = false;
    run(first);
    run(pending);
}

// A second call during the request is dropped without a callback. The data set takes the reply in
// before cb runs, so a screen redrawn from the callback already sees the chest's new state.
void LevelTowerLogic::MagiciteChestOpen(ChestCallback cb, Action failCb) {
    if (magiciteChestOpenRequesting) return;
    magiciteChestOpenRequesting = true;
    send(
        "level_tower/magicite_chest_open",
        [cb, failCb](Response& res) {
            magiciteChestOpenRequesting = false;
            ServerOverlay::hide();
            // Without an object there is neither a count nor a reward to show, so this takes the
            // failure path; the missing code means no toast.
            if (!hasBody(res)) {
                PlayMagiciteChestOpenFailToast(std::nullopt);
                return run(failCb);
            }
            apply("magicite_chest_open 响应解析失败", [&] { D::setMagiciteChestOpenResponse(res.json); });
            auto lines = acquired(res.json);
            if (cb) cb(GetMagiciteChestClaimCount(res), lines);
        },
        [failCb](Response& res) {
            magiciteChestOpenRequesting = false;
            ServerOverlay::hide();
            PlayMagiciteChestOpenFailToast(res.message);
            run(failCb);
        },
        {}, true);
}

// The quiet counterpart of MagiciteChestOpen: it shows no overlay and plays no toast on failure,
// as it runs by itself after login. Its handlers must therefore not hide an overlay, which could
// belong to another request.
void LevelTowerLogic::MagiciteChestMakeup(ChestCallback cb, Action failCb) {
    if (magiciteChestMakeupRequesting) return;
    magiciteChestMakeupRequesting = true;
    send(
        "level_tower/magicite_chest_makeup",
        [cb, failCb](Response& res) {
            magiciteChestMakeupRequesting = false;
            if (!hasBody(res)) return run(failCb);
            apply("magicite_chest_makeup 响应解析失败", [&] { D::setMagiciteChestMakeupResponse(res.json); });
            auto lines = acquired(res.json);
            if (cb) cb(GetMagiciteChestClaimCount(res), lines);
        },
        [failCb](Response&) {
            magiciteChestMakeupRequesting = false;
            run(failCb);
        },
        {}, false);
}

// A missing body or a missing claim_count reads as 0, which chestMakeupRoutine takes as nothing
// claimed and so shows no reward list.
int LevelTowerLogic::GetMagiciteChestClaimCount(const Response& res) {
    return hasBody(res) ? foundation::Bean::GetJsonInt(res.json, "claim_count", 0) : 0;
}

std::string LevelTowerLogic::PlayMagiciteChestOpenFailToast(const std::optional<std::string>& code) {
    return toastOf(code, {{"magicite_mine_not_cleared", "通关魔石矿山后才能领取"},
                          {"level_tower_magicite_chest_limit", "今日已领取完毕"}});
}

std::string LevelTowerLogic::PlayRankListFailToast(const std::optional<std::string>& code) {
    return toastOf(code, {{"level_tower_not_started", "还在准备中"}});
}

std::string LevelTowerLogic::PlayShopBuyFailToast(const std::optional<std::string>& code) {
    return toastOf(code, {{"level_tower_shop_buy_limit", "已达限购次数"},
                          {"level_tower_floor_not_reached", "通关层数不足"},
                          {"inapp_lack_objective_count", "条件未达成"},
                          {"level_tower_shop_not_found", "商品不存在"}});
}

// Asks for the page first, so claimable is judged on the latest reply. onUiRefresh runs before the
// popup opens and is also handed to it. With nullptr for failure, a failed page opens nothing and
// refreshes nothing.
void LevelTowerLogic::OpenDailyChestPreview(Action onUiRefresh) {
    MagiciteChestPage(
        [onUiRefresh] {
            run(onUiRefresh);
            auto info = D::getMagiciteChestInfo();
            if (!info) return;
            if (info->claimable)
                UIManager::show(UI::Type::MagiciteMineDailyReward,
                                PopupMagiciteMineDailyReward::MakePreviewParam(info, onUiRefresh));
            else
                PlayDailyChestUnavailableToast(info);
        },
        nullptr, true);
}

// First step of the claim: a new page, then ConfirmDailyChest, and on a yes
// RequestClaimDailyChest. The claim request is thus not sent until the player agrees.
void LevelTowerLogic::ClaimDailyChest(Action onUiRefresh) {
    MagiciteChestPage(
        [onUiRefresh] {
            run(onUiRefresh);
            ConfirmDailyChest(D::getMagiciteChestInfo(), onUiRefresh);
        },
        nullptr, true);
}

// Can be called with info obtained elsewhere, so it tests for null and for claimable itself. A
// chest that cannot be claimed leads to a toast that gives the reason, not to the question.
void LevelTowerLogic::ConfirmDailyChest(const Ref<MagiciteChestInfo>& chestInfo, Action onUiRefresh) {
    if (!chestInfo) return;
    if (!chestInfo->claimable) {
        PlayDailyChestUnavailableToast(chestInfo);
        return;
    }
    UIManager::show(UI::Type::CommonPopup,
                    PopupCommon::makeParam(
                        CommonPopupType::YesOrNo,
                        Locale::get("LEVEL_TOWER.MAGICITE_CHEST_OPEN_CONFIRM", "确定要领取今日的魔石宝箱吗？"),
                        [onUiRefresh] { RequestClaimDailyChest(onUiRefresh); }, nullptr));
}

// onUiRefresh serves both outcomes: on success it runs before the result popup is shown, and on
// failure it is the whole reaction besides the toast.
void LevelTowerLogic::RequestClaimDailyChest(Action onUiRefresh) {
    MagiciteChestOpen(
        [onUiRefresh](int claimCount, const Lines& lines) {
            run(onUiRefresh);
            UIManager::show(UI::Type::MagiciteMineDailyReward,
                            PopupMagiciteMineDailyReward::MakeParam(claimCount, lines));
            // The reward list goes above the result, once the result is up.
            if (startup::GameMain::instance)
                startup::GameMain::instance->startRoutine(rewardListAboveResult(lines));
            else
                UIManager::show(UI::Type::RewardList,
                                PopupRewardList::MakeParam(lines, std::nullopt, nullptr, false, false, false));
        },
        onUiRefresh);
}

// Meant for info whose claimable is false; it does not test that itself. The reason is told from
// mine_stage: 0 gives the toast for a mine not cleared, 1 or more the one for the daily limit.
std::string LevelTowerLogic::PlayDailyChestUnavailableToast(const Ref<MagiciteChestInfo>& chestInfo) {
    if (!chestInfo) return "";
    return PlayMagiciteChestOpenFailToast(chestInfo->mine_stage < 1 ? "magicite_mine_not_cleared"
                                                                    : "level_tower_magicite_chest_limit");
}

// ---- what this client asks the servers nothing for

void LevelTowerLogic::IdleCollect(LinesCallback cb) {
    // No request is sent, so the callback runs before this returns, with an empty list of lines.
    // The slot is filled first because the call below goes through it.
    idleCollectCb = std::move(cb);
    ServerOverlay::show();
    ServerOverlay::hide();
    if (idleCollectCb) idleCollectCb({});
}

void LevelTowerLogic::IdleLevelUp(Action cb) { run(cb); }

// The first argument is unused and no data changes; the callback runs before this returns, as
// though the step had succeeded.
void LevelTowerLogic::LaboratoryUp(int, Action cb) {
    laboratoryUpCb = std::move(cb);
    ServerOverlay::show();
    ServerOverlay::hide();
    run(laboratoryUpCb);
}

}  // namespace features
