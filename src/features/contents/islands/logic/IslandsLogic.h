#pragma once
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Ref.h"
#include "features/contents/islands/concentrate/ConcentrateRequestQueue.h"
#include "foundation/core/ParamValue.h"
#include "foundation/core/ResultItem.h"
#include "foundation/session/Comm.h"

namespace features {

enum class IslandsMedicineMode : int;
struct CombatUnitInfo;
struct IslandsBattleLogHero;

/// Every islands action of the game server and what its reply does to the islands data set. Each request shows
/// the server overlay while it runs (unless it is silent), takes its failures alone (toasts, never the common
/// popups) and closes the overlay before its caller's callback runs. Replies of the requests that are bound to the
/// login session are dropped once the session has changed.
class IslandsLogic {
public:
    using Action = std::function<void()>;
    using Lines = std::vector<foundation::ResultItemRef>;
    using LinesAction = std::function<void(const Lines&)>;
    using CodeAction = std::function<void(const std::string& code)>;
    using Handler = foundation::ResponseCallback;

    // ----- session and page flow -----
    static Handler BindSession(Handler handler, bool endLoadingOnStale);
    static void InvalidateSession();
    static void InvalidateConcentrateSession();
    static void ResetConcentrateCollectPageCache();
    static void Page(Action callback, bool retryContentsOpen = true);
    static void Map(Action success, Action failure);
    static bool IsContentsNotOpenIslands(const std::string& code) { return code == "contents_not_open_islands"; }
    static int SessionEpoch() { return _sessionEpoch; }

    // ----- stations and income -----
    static void IncomeClaim(LinesAction success, Action failure, bool silent);
    static void Withdraw(int partySlot, int smallIslandsId, Action success, Action failure);
    static void RefreshIncome(Action success, Action failure);
    static void AutoClaimIncomeOnLogin();
    static constexpr float IncomeAutoClaimDelay = 1.0f;

    // ----- roster -----
    static void RosterGet(Action success, Action failure);
    static void RosterSet(const std::vector<int>& heroIds, Action success, Action failure);
    static void RosterSet(const std::vector<int>& heroIds, const std::vector<int>& appendHeroIds, Action success,
                          Action failure);
    static void RosterConfirm(const std::vector<int>& heroIds, Action success, Action failure);
    static void RosterReset(Action success, Action failure);
    static void RosterPage(Action success, Action failure);
    static void EnsureConcentrateCollectData(bool silent, Action success, Action failure);
    static void PlayRosterFailToast(const std::string& code);

    // ----- party slots -----
    static void PartyGet(Action success, Action failure);
    static void PartyGet(int syncSlot, Action success, Action failure);
    static void PartySet(int slot, const std::vector<int>& heroIds, Action success, Action failure);

    // ----- island marks (one request in flight at a time, for all heroes) -----
    static void ConcentratePage(int heroId, Action success, Action failure);
    /// Opening a stage and raising a star are paid for: after a failure `failure` runs at once, and the holdings and
    /// the hero's page are asked again, after which the marks and the wallet are told changed.
    static void ConcentrateStageUp(int heroId, int stageId, LinesAction success, Action failure);
    static void ConcentrateStarUp(int heroId, int starId, LinesAction success, Action failure);
    /// Paid in gems: after a failure `failure` runs at once, and the holdings, both heroes' marks and the collection
    /// are asked again, after which the marks, the cards and the wallet are told changed and `redraw` runs.
    static void ConcentrateSwap(int heroIdA, int heroIdB, Action success, Action failure, Action redraw = nullptr);
    static void PlayConcentrateFailToast(const foundation::Response* res);
    static std::string GetConcentrateErrorText(const std::string& code);
    /// Ends the overlay; whether the reply is still the latest of its hero in this session.
    static bool EndConcentrateLoadingAndValidate(const ConcentrateRequestToken& token);
    static void CompleteStaleConcentrateRequest(int heroId, int sessionVersion, const ConcentrateRequestToken& token,
                                                const Action& failure);
    static ConcentrateRequestQueue& ConcentrateQueue() { return _concentrateRequestQueue; }
    static ConcentrateRequestVersionTracker& ConcentrateTracker() { return _concentrateRequestTracker; }

    // ----- island mark collection (neither queued nor bound to the session) -----
    static void ConcentrateCollectPage(int typeId, Action success, Action failure);
    static void ConcentrateCollect(int heroId, LinesAction success, Action failure);
    static void FinishCollectPageRequest();
    static void FlushCollectPageWaiters();
    static void PlayConcentrateCollectFailToast(const foundation::Response* res);
    static std::string GetConcentrateCollectErrorText(const std::string& code);

    // ----- shop and tickets -----
    static void ShopPage(Action success, Action failure);
    /// Paid for: after a failure `failure` runs at once, and the holdings and the shop's page are asked again,
    /// after which `redraw` runs.
    static void ShopBuy(const std::string& shopType, int shopId, int buyCount, int pickId, LinesAction success,
                        Action failure, Action redraw = nullptr);
    /// Paid in gems: after a failure `failure` runs at once, and the holdings and the wallet are asked again, after
    /// which the wallet is told changed and `redraw` runs.
    static void BuyTicket(int buyCount, LinesAction success, Action failure, Action redraw = nullptr);
    static void PlayShopBuyFailToast(const std::string& code);
    static void PlayBuyTicketFailToast(const std::string& code);

    // ----- pass -----
    static void PassPage(Action success, Action failure);
    static void PassClearAll(LinesAction success, Action failure);
    /// Paid in gems: after a failure `failure` runs at once, and the holdings and the pass's page are asked again.
    static void PassBuyExp(Action success, Action failure);
    static Lines ParsePassClearAllRewards(const engine::Json& payload);
    static void PlayPassFailToast(const std::string& code, const std::string& fallback);

    // ----- missions -----
    static void MissionPage(Action success, Action failure);
    static void MissionClear(int missionId, int step, LinesAction success, Action failure);
    static void MissionClearAll(LinesAction success, Action failure);
    static Lines CollectMissionClearRewards(const engine::Json& payload);
    static void AppendMissionRewards(const engine::Json& value, Lines& list);
    static void AppendMissionReward(int missionId, int step, Lines& list);
    static void PlayMissionFailToast(const std::string& code, const std::string& fallback);
    /// A non-empty "player_islands_mission_list" is applied as a mission reply, with its change message.
    static void ApplyMissionRedDotResponse(const engine::Json& payload);

    // ----- rankings, reward info, battle logs -----
    static void RankList(const std::string& rankType, Action success, Action failure);
    static void RewardInfo(Action success, Action failure);
    static void BattleLogList(int seasonId, int offset, int count, Action success, Action failure);

    // ----- the attack -----
    using BattleStats = std::vector<engine::Ref<IslandsBattleLogHero>>;
    /// The island's guards' health; failures are toasted unless silent, and a closed content is asked for once more.
    static void Info(int islandId, Action success, Action failure, bool silent);
    /// Starts an attack on the island with the party slot: on success the battle queues are ready. The attack takes
    /// a ticket: after a failure `failure` runs at once, and the ticket it may have taken comes back with the
    /// holdings and the islands' page asked again, after which the wallet is told changed.
    static void BattleStart(int islandId, int partySlot, Action success, Action failure);
    /// The same with the party slot last picked for battle.
    static void BattleStart(int islandId, Action success, Action failure);
    /// Reports the attack's end and applies the reply; without a token of the start only the local statistics.
    static void BattleEnd(int islandId, bool won, const BattleStats& attacker, const BattleStats& defender,
                          LinesAction result, Action failure);
    static void ClearInfoCallbacks();
    /// The mark page of each distinct hero of the units that has a mark type, one after another.
    static void PreloadBattleConcentrate(const std::vector<std::shared_ptr<CombatUnitInfo>>& units, Action success,
                                         Action failure);

    // ----- medicine and free heal -----
    /// The medicine and the rare power star are paid in the wallet's items, as the ticket is in gems: after a failure
    /// the holdings and the wallet come again, with the islands' page for the heroes' health (the medicine) or the
    /// heroes of the player's state (the star), and then `redraw` runs.
    static void Heal(int heroId, Action success, CodeAction failure, bool silentFailToast, Action redraw = nullptr);
    static void Undying(int heroId, Action success, CodeAction failure, bool silentFailToast, Action redraw = nullptr);
    static void PartyFreeHeal(Action success, Action failure);
    static void RarePowerStar(int heroId, Action success, Action failure, Action redraw = nullptr);
    static void PlayMedicineFailToast(const std::string& code, IslandsMedicineMode mode);
    /// A use-on-all that finds none of the mode's medicine left, and one that finds no hero to treat.
    static void PlayMedicineEmptyToast(IslandsMedicineMode mode);
    static void PlayMedicineNoTargetToast();
    static void PlayPartyFreeHealFailToast(const std::string& code);
    static void PlayRarePowerStarFailToast(const std::string& code);
    /// The heroes a rare power star's reply brings: its list, the revealed hero and "hero", one or a list.
    static void ApplyRarePowerStarHero(const engine::Json& payload);

    /// Forgets everything pending and the automatic claim's mark: for a new start in the same process.
    static void reset();

private:
    static void send(const std::string& action, Handler success, Handler failure, const foundation::Params& params = {},
                     bool overlay = true);
    /// A roster request: its reply goes to `apply`, a refusal or a reply without its payload toasts in the
    /// roster's words.
    static void RosterRequest(const std::string& action, const foundation::Params& params,
                              std::function<void(const engine::Json&)> apply, Action success, Action failure);
    static void MedicineRequest(const std::string& action, int heroId, IslandsMedicineMode mode, Action success,
                                CodeAction failure, bool silentFailToast, Action redraw);
    static void AfterPartyGet(foundation::Response& res);
    static void AfterPartyGetFail(foundation::Response& res);
    static void AfterPartySet(foundation::Response& res);
    static void AfterPartySetFail(foundation::Response& res);
    static void FinishCollectPage(foundation::Response& res, int64_t version);
    static void FailCollectPage(foundation::Response& res);
    static void MissionClearRequest(const std::string& action, const foundation::Params& params, LinesAction success,
                                    Action failure);

    static inline int _sessionEpoch = 0;
    static inline Action _partyGetCb, _partyGetFailCb, _partySetCb, _partySetFailCb;
    static inline int _partyGetSyncSlot = 1;
    // Callbacks of the pending island information request; the attack's own code fills them.
    static inline Action _infoCb, _infoFailCb;

public:
    static inline int _infoIslandId = 0;
    static inline bool _infoSilent = false, _infoContentsRetry = false;
    static void SetInfoCallbacks(Action success, Action failure) {
        _infoCb = std::move(success);
        _infoFailCb = std::move(failure);
    }
    static Action TakeInfoCallback() { return std::exchange(_infoCb, nullptr); }
    static Action TakeInfoFailCallback() { return std::exchange(_infoFailCb, nullptr); }

private:
    static inline bool _collectPageInFlight = false, _collectPageSilent = true, _collectPageShowLoading = false;
    static inline int64_t _collectPageVersion = 0;
    static inline std::vector<Action> _collectPageWaiters, _collectPageFailWaiters;
    static inline bool _incomeAutoClaimStarted = false;
    static inline ConcentrateRequestQueue _concentrateRequestQueue;
    static inline ConcentrateRequestVersionTracker _concentrateRequestTracker;
    /// Sends one queued mark request for `heroId`. `apply` takes the reply once it is the latest of its hero and
    /// gives what runs after the queue has moved on. With `again` the request is paid for: after its failure path
    /// the holdings are asked again, and then `again` runs.
    static void SendConcentrate(const std::string& action, int heroId, const foundation::Params& params,
                                std::function<bool(const engine::Json&)> matches,
                                std::function<Action(const engine::Json&)> apply, Action failure,
                                Action again = nullptr);
    /// The hero's page asked again after a paid mark request failed.
    static Action AskConcentrateAgain(int heroId);

public:
    /// A collect claim advances the version, so that a page load in flight is dropped.
    static void AdvanceCollectPageVersion() { ++_collectPageVersion; }
};

}  // namespace features
