// The requests of an attack: the island's guards, the start with its refusals, and the end report.
#include <algorithm>
#include <memory>

#include "features/battle/battle/records/CombatUnitInfo.h"
#include "features/contents/islands/IslandsUtil.h"
#include "features/contents/islands/data/IslandsDataSet.h"
#include "features/contents/islands/data/IslandsRules.h"
#include "features/contents/islands/logic/IslandsLogic.h"
#include "features/heroes/data/HeroTables.h"
#include "features/player/data/ContentsDataSet.h"
#include "features/player/logic/ContentsLogic.h"
#include "features/player/logic/PlayerLogic.h"
#include "features/stage/data/PartyDataSet.h"
#include "foundation/core/Locale.h"
#include "foundation/core/MM.h"
#include "foundation/session/ServerOverlay.h"
#include "foundation/session/TellFailure.h"
#include "foundation/ui/UIManager.h"

namespace features {

using engine::Json;
using foundation::Locale;
using foundation::MM;
using foundation::MMKey;
using foundation::Response;
using foundation::ResultItemUtil;
using foundation::ServerOverlay;

namespace {

/// The default words of a failed island request, for its code's text; without a code they are told as they stand.
std::string infoFailText(const std::string& code) {
    if (code == "contents_not_open_islands") return "dado未解锁";
    if (code == "islands_season_not_running") return "dado赛季未开放";
    if (code == "islands_stage_invalid") return "岛屿不存在";
    if (code.empty()) return "岛屿信息获取失败";
    // A code not listed above is its own default, so the toast shows the bare code when the locale
    // has no text for it.
    return code;
}

}  // namespace

// Forgets the pending request. Info takes what it still needs (callbacks, island id, silence) out
// of these fields first, and runs a callback only after this call, so a callback that asks for
// another island does not have its new state wiped. The retry flag is left alone on purpose: it
// has to outlive the clear between the first try and the second.
void IslandsLogic::ClearInfoCallbacks() {
    _infoCb = _infoFailCb = nullptr;
    _infoIslandId = 0;
    _infoSilent = false;
}

// The callbacks, the island and the silence are kept in static fields and read when the reply
// comes; the reply handlers capture none of them. A call therefore sets the fields before it
// sends.
void IslandsLogic::Info(int islandId, Action success, Action failure, bool silent) {
    SetInfoCallbacks(std::move(success), std::move(failure));
    _infoIslandId = islandId;
    _infoSilent = silent;
    auto AfterInfoFail = [](Response& res) {
        std::string code = res.message.value_or("");
        // Read before the clear below, which resets the field to false and would make a silent
        // request toast its failure.
        bool silentNow = _infoSilent;
        // A second try is made only for the player's own request, only once, and only where the
        // client holds the islands as unlocked while the servers say they are not open. The flag
        // is what keeps a repeated refusal from looping.
        if (!silentNow && !_infoContentsRetry && IsContentsNotOpenIslands(code) &&
            ContentsDataSet::IsContentsUnlock(ContentsType::Islands)) {
            _infoContentsRetry = true;
            int id = _infoIslandId;
            // The id and both callbacks move into locals, because the clear on the next line sets
            // the fields to 0 and null; the second Info call then stores them again as its own.
            Action ok = TakeInfoCallback(), ko = TakeInfoFailCallback();
            ClearInfoCallbacks();
            ServerOverlay::hide();
            // Asked again once the contents are known; that answer tells.
            foundation::keepFailureQuiet();
            ContentsLogic::RefreshPlayerContents([id, ok, ko, silentNow] { Info(id, ok, ko, silentNow); }, true);
            return;
        }
        // The request ends here, so the next one may have its single retry again.
        _infoContentsRetry = false;
        if (!silentNow) ServerOverlay::hide();
        std::string fallback = infoFailText(code);
        Action ko = TakeInfoFailCallback();
        ClearInfoCallbacks();
        if (!silentNow) UIManager::playToast(code.empty() ? fallback : Locale::get(code, fallback));
        IslandsUtil::Run(ko);
    };
    auto AfterInfo = [AfterInfoFail](Response& res) {
        // The order matters: the data set is given the reply only when it is an object. A reply it
        // does not accept takes the same path as a refusal, including the retry check.
        if (!res.json.isObject() || !IslandsDataSet::ApplyIslandInfo(res.json)) return AfterInfoFail(res);
        _infoContentsRetry = false;
        if (!_infoSilent) ServerOverlay::hide();
        Action cb = TakeInfoCallback();
        ClearInfoCallbacks();
        IslandsUtil::Run(cb);
    };
    send("islands/info", AfterInfo, AfterInfoFail, {{"small_islands_id", islandId}}, !silent);
}

void IslandsLogic::BattleStart(int islandId, Action success, Action failure) {
    BattleStart(islandId, IslandsDataSet::GetBattlePartySlot(), std::move(success), std::move(failure));
}

void IslandsLogic::BattleStart(int islandId, int partySlot, Action success, Action failure) {
    // The island is selected first and then looked up. Where that leaves no selected island, the
    // failure runs and no request is sent.
    IslandsDataSet::SelectIsland(islandId);
    if (!IslandsDataSet::GetSelectedIsland()) return IslandsUtil::Run(failure);
    IslandsDataSet::EnsureIslandsParty();
    IslandsDataSet::EnsurePartySlotShells();
    auto heroes = PartyDataSet::MakeIslandsHeroInfoListFromSlot(partySlot, CombatUnitType::hero);
    // The start's own refusals are the game's fixed words, whatever texts the servers lay over the packaged ones.
    if (heroes.empty()) {
        UIManager::playToast(std::string("请先编排Tarrant（船长不参战）"));
        return IslandsUtil::Run(failure);
    }
    // Serves refusals and unusable replies alike. An empty text from the data set means no toast
    // here, but the failure callback runs in either case.
    auto fail = [failure](Response& res) {
        ServerOverlay::hide();
        auto text = IslandsDataSet::GetStartErrorText(res.message.value_or(""));
        if (!text.empty()) UIManager::playToast(text);
        IslandsUtil::Run(failure);
    };
    // The refresh publishes the wallet event whether it succeeds or fails, so listeners redraw in
    // both cases.
    auto askAgain = [] {
        auto told = [] { MM::pub(MMKey::IslandsWalletChanged); };
        RefreshIncome(told, told);
    };
    // The reply is stored before the queues are built from the party slot. Success runs only when
    // both sides have a fighter; an empty queue on either side tells its own words and ends in the
    // failure callback.
    auto ok = [success, failure, fail, askAgain, partySlot](Response& res) {
        if (!res.json.isObject()) {
            fail(IslandsUtil::WithoutCode(res));
            // The servers may have made the start all the same: its ticket is theirs to tell.
            return PlayerLogic::AskHoldingsAgain(askAgain);
        }
        ServerOverlay::hide();
        IslandsDataSet::ApplyAttackStart(res.json);
        IslandsDataSet::PrepareBattleQueues(partySlot);
        if (IslandsDataSet::BattleAttackerQueue().empty()) {
            UIManager::playToast(std::string("没有可出战的Tarrant"));
            return IslandsUtil::Run(failure);
        }
        if (IslandsDataSet::BattleDefenderQueue().empty()) {
            UIManager::playToast(std::string("守卫数据异常"));
            return IslandsUtil::Run(failure);
        }
        IslandsUtil::Run(success);
    };
    // The heroes' mark pages come first and the paid start is sent from their success callback, so
    // a page that fails ends the attempt before the start is requested.
    auto sendIt = [islandId, partySlot, ok, fail, askAgain, heroes, failure] {
        PreloadBattleConcentrate(
            heroes,
            [islandId, partySlot, ok, fail, askAgain] {
                PlayerLogic::SendPaid("islands/attack_start", ok, fail, askAgain,
                                      {{"small_islands_id", islandId}, {"party_slot", partySlot}});
            },
            failure);
    };
    // The full order is collection page, mark pages, start. The collection is asked for only when
    // it is not loaded yet; its failure ends the attempt as well.
    if (!IslandsDataSet::IsConcentrateCollectPageLoaded())
        EnsureConcentrateCollectData(false, sendIt, failure);
    else
        sendIt();
}

namespace {

/// The mark pages of the heroes from `i` on, one after another; each must bring its hero's record.
void preloadConcentrateStep(std::shared_ptr<const std::vector<int>> ids, size_t i, IslandsLogic::Action success,
                            IslandsLogic::Action failure) {
    // Also the way out for an empty list. With ids {101, 205}, step 0 asks for 101, step 1 for
    // 205, and step 2 finds the end and runs the success callback.
    if (i >= ids->size()) return IslandsUtil::Run(success);
    int id = (*ids)[i];
    IslandsLogic::ConcentratePage(
        id,
        [ids, i, id, success, failure] {
            // A page that arrived is not enough: the hero's record must now be in the data set, or
            // the chain stops here and the remaining heroes are not asked for.
            if (IslandsDataSet::GetConcentrateHero(id)) return preloadConcentrateStep(ids, i + 1, success, failure);
            UIManager::playToast(Locale::get("ISLANDS.CONCENTRATE_REQUEST_FAIL", "凝神数据获取失败"));
            IslandsUtil::Run(failure);
        },
        failure);
}

}  // namespace

// Collects the heroes that need a mark page: a null unit counts as id 0 and is skipped, as is a
// hero without a model row or without a positive type, and a repeated id is taken once. If 7 and 9
// both have a type, units 7, null, 7, 9 give {7, 9}. The list is shared because the steps go on
// after this method returns.
void IslandsLogic::PreloadBattleConcentrate(const std::vector<UnitInfoRef>& units, Action success, Action failure) {
    auto ids = std::make_shared<std::vector<int>>();
    for (auto& unit : units) {
        int id = unit ? unit->m_unitModelId : 0;
        auto row = id > 0 ? IslandsDataSet::GetHeroModel(id) : nullptr;
        if (row && row->concentrate_type_id > 0 && std::find(ids->begin(), ids->end(), id) == ids->end())
            ids->push_back(id);
    }
    preloadConcentrateStep(ids, 0, std::move(success), std::move(failure));
}

void IslandsLogic::BattleEnd(int islandId, bool won, const BattleStats& attacker, const BattleStats& defender,
                             LinesAction result, Action failure) {
    auto token = IslandsDataSet::BattleToken();
    // Without a token there is nothing to report to the servers: the result is settled locally,
    // the queues are cleared and the caller gets an empty list at once. The failure callback is
    // not used on this path.
    if (!token || token->empty()) {
        IslandsDataSet::ApplyAttackEnd(Json(), attacker);
        IslandsDataSet::ApplyBattleEndLocal(islandId, won);
        IslandsDataSet::ClearBattleQueues();
        if (result) result({});
        return;
    }
    // The queues are cleared on failure too. The failure callback is handed to the popup instead
    // of being run here.
    auto AfterEndFail = [failure](Response& res) {
        ServerOverlay::hide();
        IslandsDataSet::ClearBattleQueues();
        std::string code = res.message.value_or("");
        UIManager::showSystemPopup(code.empty() ? "" : Locale::get(code, code),
                                   [failure] { IslandsUtil::Run(failure); });
    };
    // The attacker's statistics are captured by copy, since the reply comes after this method has
    // returned and the caller's reference may be gone.
    auto AfterEnd = [islandId, won, attacker, result, AfterEndFail](Response& res) {
        if (!res.json.isObject()) return AfterEndFail(IslandsUtil::WithoutCode(res));
        ServerOverlay::hide();
        const Json& r = res.json;
        IslandsDataSet::ApplyAttackEnd(r, attacker);
        // The wallet is stored before its event is published, so listeners that redraw at once
        // read the new amounts.
        if (auto w = r["player_islands_wallet"]; w.isObject()) IslandsDataSet::ApplyWallet(w);
        MM::pub(MMKey::IslandsWalletChanged);
        ApplyMissionRedDotResponse(r);
        if (won) {
            IslandsDataSet::ApplyBattleEndLocal(islandId, true);
            auto island = IslandsDataSet::GetIsland(islandId);
            // The winning slot is stationed on the island. If the island is not found in the data
            // set, the id passed in is used instead.
            IslandsDataSet::TransferStation(IslandsDataSet::CurrentBattleAttackSlot(),
                                            island ? island->smallIslandsId : islandId);
            MM::pub(MMKey::IslandsStationChanged);
        }
        // Reads the island again silently, after a win or a loss, and publishes the station event
        // once more when the reply has been stored. No failure callback is given, so a failed
        // reading changes nothing for the caller.
        Info(islandId, [] { MM::pub(MMKey::IslandsStationChanged); }, nullptr, true);
        auto lines = ResultItemUtil::setResultItemAndGetAcquireList(r);
        // Cleared before the result callback, so that a callback which prepares another battle
        // keeps the queues it builds.
        IslandsDataSet::ClearBattleQueues();
        if (result) result(lines ? *lines : Lines{});
    };
    send("islands/attack_end", AfterEnd, AfterEndFail,
         {{"battle_token", *token},
          {"result", won ? "win" : "lose"},
          {"attacker_heroes_json", IslandsBattleHeroPayload::MakeJson(attacker)},
          {"defender_heroes_json", IslandsBattleHeroPayload::MakeJson(defender)}});
}

}  // namespace features
