#pragma once
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "engine/json/Json.h"
#include "foundation/core/ResultItem.h"

namespace foundation {
struct Response;
}

namespace features {

class PopupAbyssInlayRune;

/// Every abyss action of the game server and its reply handler. Each request kind keeps one callback slot: a
/// second call before the first reply replaces the first caller's callback. The last battle's gains are kept here
/// for the result popup.
class AbyssLogic {
public:
    using Action = std::function<void()>;
    using Lines = std::vector<foundation::ResultItemRef>;
    using LinesAction = std::function<void(const Lines&)>;
    static constexpr int PAGE_REQUEST_TOTAL = 2;

    // ---- the main flow ----
    /// The page and the inlaid page, one after the other; done runs once both replies are in, either order.
    static void Page(Action done);
    /// Enters the abyss's lobby with its page over it; `after` runs once it stands.
    static void EnterLobby(Action after = nullptr);
    static void InlaidPageRequest(Action done);
    /// Paid in gems: after a lost or broken reply the holdings and then the page are asked again, and `failed` runs.
    static void BuyTicket(int buyCount, LinesAction done, Action failed);
    /// Paid in gems: after a failure the holdings and then the season passes are asked again, and `failed` runs.
    static void BuyPassSeasonExp(int count, LinesAction done, Action failed);
    /// The start takes a ticket. After a failure `onFail` runs at once; the ticket it may have taken comes back with
    /// the holdings and the page asked again, after which `redraw` runs.
    static void BattleStart(int floor, Action onStarted, Action onFail, Action redraw = nullptr);
    /// Reports the fight; without a started battle nothing is sent and done runs at once.
    static void BattleEnd(bool isWin, float clearTime, Action done, Action onFail);
    /// Paid in tickets: after its own failure path the same as a purchase.
    static void Sweep(int floor, int count, LinesAction done, Action failed);
    static void RollbackClaim(LinesAction done, Action onFail);
    static void ShopPage(Action done);
    /// Paid for: after a failure the holdings and the shop's page are asked again, and then `failed` runs.
    static void ShopBuy(int shopId, int count, LinesAction done, int pickId, Action failed = nullptr);
    /// The page alone without overlay, for a mail that may have brought tickets: `done` runs once the reply's abyss
    /// record is stored, and not for a reply without one.
    static void PageQuiet(Action done);

    // ---- runes ----
    static void InlaidSet(int layerId, const std::string& type, int runeId, int slotId, Action done);
    static void RuneDown(int layerId, Action done);
    static void RuneHideSet(int hide, std::function<void(bool)> done);
    static void MixPage(Action done);
    static void MixDone(int runeId, int count, LinesAction done);
    static void RuneChangePage(Action done);
    static void RuneChangeDone(const std::vector<std::pair<int, int>>& sourceList, int targetRuneId, int count,
                               LinesAction done);
    static void RequestRuneCountSnapshot(Action done);
    /// The open inlay popup, looked up once and kept until it is destroyed.
    static PopupAbyssInlayRune* GetInlayRuneUI();
    static void ClearCachedInlayRuneUI() { _cachedInlayRuneUI = nullptr; }
    static void UpdateRuneConverDailyInfo(const engine::Json& reply);

    // ---- the spirit altar ----
    static void DuckPage(Action done);
    /// The same without overlay, at login; done may be empty.
    static void DuckPagePreload(Action done);
    /// The paid actions of the altar (a look after the first, a slot, an extraction, a colour): after a lost or
    /// broken reply the holdings and then the panel are asked again (the runes too, for an extraction), and `failed`
    /// runs.
    static void DuckSwitchPet(const std::string& petType, Action done, Action failed = nullptr);
    static void DuckInlayRune(int slotIndex, int64_t runeInstanceId, Action done);
    static void DuckUnlockSlot(int slotIndex, LinesAction done, Action failed = nullptr);
    static void DuckExtractRune(int slotIndex, LinesAction done, Action failed = nullptr);
    static void DuckAvailableRunes(Action done);
    static void DuckBonusDetail(Action done);
    static void DuckRandomColor(LinesAction done, Action failed = nullptr);
    static void AfterDuckPage(foundation::Response& res);
    static void AfterDuckSwitchPet(foundation::Response& res);
    static void AfterDuckInlayRune(foundation::Response& res);
    static void AfterDuckUnlockSlot(foundation::Response& res);
    static void AfterDuckExtractRune(foundation::Response& res);
    static void AfterDuckAvailableRunes(foundation::Response& res);
    static void AfterDuckBonusDetail(foundation::Response& res);
    static void AfterDuckRandomColor(foundation::Response& res);
    static void ApplyDuckPanelResponse(const engine::Json& reply);
    /// The panel, the cash and resources, then the reply's reward lines; gives the lines acquired (none without).
    static std::optional<Lines> ApplyDuckWriteResponse(const engine::Json& reply);
    static void ApplyDuckRuneInstanceResponse(const engine::Json& reply);
    static void ApplyDuckRuneCountResponse(const engine::Json& reply);

    // ---- missions ----
    static void MissionPage(Action done);
    /// The same without overlay, for the red dots at login; done may be empty.
    static void MissionPageForRedDot(Action done);
    static void MissionClear(int missionId, int idx, LinesAction done);
    /// Claims the claimable steps of the normal or the achievement list, the first 100 by mission and step; with
    /// none, done gets nothing at once and nothing is sent.
    static void MissionAllClear(bool isAchievement, LinesAction done);
    static void AfterMissionPage(foundation::Response& res);
    static void AfterMissionClear(foundation::Response& res);
    static void AfterMissionAllClear(foundation::Response& res);
    /// The (mission, step) pairs a claim-all sends, in order.
    static std::vector<std::pair<int, int>> ClaimAllSteps(bool isAchievement);

    // ---- the result data ----
    static const engine::Json& GetBattleResultRuneInstances() { return _battleResultRuneInstances; }
    static int GetBattleResultBlackcashReward() { return _battleResultBlackcashReward; }
    static int GetBattleResultAbyssstoneReward() { return _battleResultAbyssstoneReward; }
    static void ClearBattleResultData();
    /// Opens the roll-back claim when the failure says the chest must be claimed first.
    static bool TryOpenRollbackClaimIfNeeded(const foundation::Response& res);
    /// The runes a battle gained, one {"rune_id", "rune_value"} per unit; absent when none.
    static engine::Json CalculateNewRunes(const engine::Json& reply);
    using RuneCounts = std::map<int, int>;
    static RuneCounts SaveCurrentRuneCounts();
    static void RestoreSavedRuneCounts(const RuneCounts& saved);

    static void AfterPage(foundation::Response& res);
    static void AfterInlaidPage(foundation::Response& res);
    static void AfterInlaidPageAlone(foundation::Response& res);
    static void AfterBuyTicket(foundation::Response& res);
    static void AfterBuyPassSeasonExp(foundation::Response& res);
    static void AfterBattleStart(foundation::Response& res);
    static void AfterBattleStartFail(foundation::Response& res);
    static void AfterBattleEnd(foundation::Response& res);
    static void AfterBattleEndFail(foundation::Response& res);
    static void AfterSweep(foundation::Response& res);
    static void AfterSweepFail(foundation::Response& res);
    static void AfterRollbackClaim(foundation::Response& res);
    static void AfterRollbackClaimFail(foundation::Response& res);
    static void AfterShopPage(foundation::Response& res);
    static void AfterShopBuy(foundation::Response& res);
    static void AfterInlaidSet(foundation::Response& res);
    static void AfterRuneDown(foundation::Response& res);
    static void AfterRuneHideSet(foundation::Response& res);
    static void AfterRuneHideSetFail(foundation::Response& res);
    static void AfterMixPage(foundation::Response& res);
    static void AfterMixDone(foundation::Response& res);
    static void AfterRuneChangePage(foundation::Response& res);
    static void AfterRuneChangeDone(foundation::Response& res);

    static void reset();

private:
    static void pageReplyIn();
    static void syncBlackCash(const engine::Json& reply);
    static void applyInstances(const engine::Json& reply);
    static inline Action _pageCb, _inlaidPageCb, _battleStartCb, _battleStartFailCb, _battleEndCb, _battleEndFailCb,
        _rollbackClaimFailCb, _shopPageCb, _quietPageCb, _inlaidSetCb, _runeDownCb, _runeChangePageCb,
        _runeCountSnapshotCb;
    static inline LinesAction _buyTicketCb, _buyPassSeasonExpCb, _sweepCb, _rollbackClaimCb, _shopBuyCb, _mixDoneCb,
        _runeChangeDoneCb;
    static inline std::function<void(bool)> _runeHideSetCb;
    static inline Action _missionPageCb;
    static inline LinesAction _missionClearCb, _missionAllClearCb;
    static inline int _lastMissionClearMissionId = 0, _lastMissionClearIdx = 0;
    static inline std::vector<std::pair<int, int>> _lastMissionAllClearList;
    static inline Action _duckPageCb, _duckSwitchPetCb, _duckInlayRuneCb, _duckAvailableRunesCb, _duckBonusDetailCb;
    static inline LinesAction _duckUnlockSlotCb, _duckExtractRuneCb, _duckRandomColorCb;
    static inline bool _duckPageShowLoading = false;
    static inline PopupAbyssInlayRune* _cachedInlayRuneUI = nullptr;
    static inline int _pageRequestCount = 0;
    static inline int _lastMixDoneRuneId = 0;
    static inline engine::Json _battleResultRuneInstances;
    static inline int _battleResultBlackcashReward = 0;
    static inline int _battleResultAbyssstoneReward = 0;
};

}  // namespace features
