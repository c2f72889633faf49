#pragma once
#include <functional>
#include <string>
#include <vector>

#include "engine/core/Ref.h"
#include "features/contents/towers/data/LevelTowerTables.h"
#include "foundation/core/ResultItem.h"

namespace foundation {
struct Response;
}

namespace features {

/// The level tower's actions of the game server. Every action takes its own failure handler: a failure shows no
/// common error popup, only the toasts named here, and the caller's failure callback decides what follows. The
/// page and the chest page merge calls made while they are in flight; the chest opening, its make-up and the
/// shop purchase drop them.
class LevelTowerLogic {
public:
    using Action = std::function<void()>;
    using Lines = std::vector<foundation::ResultItemRef>;
    using LinesCallback = std::function<void(const Lines&)>;
    using ChestCallback = std::function<void(int claimCount, const Lines&)>;

    static constexpr float CHEST_MAKEUP_AUTO_CLAIM_DELAY = 1.2f;

    /// `failCb`, when given, runs when the page cannot be had; without it a failure only closes the overlay.
    static void Page(Action cb, bool showLoading, Action failCb = nullptr);
    static void Start(Action cb, Action failCb, int floor);
    static void End(bool isWin, int clearMs, Action cb, Action failCb);
    static void IdleInfo(Action cb, Action failCb);
    static void LaboratoryPage(Action cb, Action failCb);
    static void MagiciteChestPage(Action cb, Action failCb, bool showLoading);
    static void MagiciteChestOpen(ChestCallback cb, Action failCb);
    static void MagiciteChestMakeup(ChestCallback cb, Action failCb);
    static void RankList(Action cb, Action failCb, int offset, int count, bool showLoading);
    static void ShopPage(Action cb, Action failCb);
    /// Paid for: after a failure `failCb` runs at once, and the holdings and the shop's page are asked again, after
    /// which `redraw` runs. A connection that drops with no reply is told as for any other action.
    static void ShopBuy(int shopId, int buyCount, LinesCallback cb, Action failCb, Action redraw = nullptr);
    /// The idle store's collection, level-up and the research upgrade ask the servers nothing in this client.
    static void IdleCollect(LinesCallback cb);
    static void IdleLevelUp(Action cb);
    static void LaboratoryUp(int laboratoryId, Action cb);

    /// Loads the page with the overlay and opens the level tower's lobby; a failed page opens nothing.
    static void EnterLevelTower();
    /// Enters the level tower's lobby with its page over it (from the world map, after a result or a refused report).
    static void EnterLobby();
    /// Once a run of the client, after the home screen's popups: claims the chests of earlier days silently and
    /// shows what they gave.
    static void AutoClaimChestMakeupOnLogin();

    // ---- the daily magicite chests: the level tower's preview, and the magicite mine's confirmation and result
    static void OpenDailyChestPreview(Action onUiRefresh);
    static void ClaimDailyChest(Action onUiRefresh);
    static void ConfirmDailyChest(const Ref<MagiciteChestInfo>& chestInfo, Action onUiRefresh);
    static void RequestClaimDailyChest(Action onUiRefresh);
    /// Why no chest can be opened: the mine is not cleared, or the day's chests are gone. Gives the text shown.
    static std::string PlayDailyChestUnavailableToast(const Ref<MagiciteChestInfo>& chestInfo);

    /// The integer "claim_count" of a chest reply; 0 when it is missing or no integer.
    static int GetMagiciteChestClaimCount(const foundation::Response& res);
    /// The toasts of the known refusals; any other code shows nothing. Each gives the text it showed, or "".
    static std::string PlayMagiciteChestOpenFailToast(const std::optional<std::string>& code);
    static std::string PlayRankListFailToast(const std::optional<std::string>& code);
    static std::string PlayShopBuyFailToast(const std::optional<std::string>& code);
    /// The fight's time limit: the server's for this fight, else the table's, else two minutes.
    static int BattleTimeLimitSeconds();

    static bool isPageRequesting() { return pageRequesting; }
    static bool isShopBuyRequesting() { return shopBuyRequesting; }
    static bool isMagiciteChestOpenRequesting() { return magiciteChestOpenRequesting; }
    static void reset();

    static inline int BattleId = 0, BattleFloor = 0, BattleDurationSeconds = 0;
    static inline Lines LastRewardList;

private:
    static void AfterPage(foundation::Response& res);
    static void AfterPageFail(foundation::Response& res);
    static void AfterMagiciteChestPage(foundation::Response& res);
    static void AfterMagiciteChestPageFail(foundation::Response& res);

    static inline Action pageCb, pagePendingCb, pageFailCb, pagePendingFailCb;
    static inline bool pageRequesting = false, pageShowLoading = false;
    static inline Action startCb, startFailCb, endCb, endFailCb, idleInfoCb, idleInfoFailCb;
    static inline LinesCallback idleCollectCb;
    static inline Action laboratoryPageCb, laboratoryPageFailCb, laboratoryUpCb;
    static inline Action magiciteChestPageCb, magiciteChestPageFailCb, magiciteChestPagePendingCb,
        magiciteChestPagePendingFailCb;
    static inline bool magiciteChestPageRequesting = false, magiciteChestPageShowLoading = false;
    static inline bool chestMakeupAutoClaimStarted = false;
    static inline bool shopBuyRequesting = false, magiciteChestOpenRequesting = false,
                       magiciteChestMakeupRequesting = false;
};

}  // namespace features
