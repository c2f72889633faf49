#pragma once
#include <functional>
#include <string>
#include <vector>

#include "engine/json/Json.h"
#include "foundation/core/ParamValue.h"
#include "foundation/core/ResultItem.h"
#include "foundation/session/Comm.h"

namespace features {

/// Every farm action of the game server and what its reply does to the farm data set. Dedicated actions keep their
/// caller's callback in one slot each; the generic ones carry it with the request and share one after-handler. Every
/// request but the quiet ones brackets itself with the server overlay. It has no instances.
class FarmLogic {
public:
    using Action = std::function<void()>;
    using Lines = std::vector<foundation::ResultItemRef>;
    using LinesAction = std::function<void(const Lines&)>;
    using Response = foundation::Response;

    static void reset();

    // ----- the farm page and visits -----
    /// The own farm; `onFail` runs after the transport has shown a refusal.
    static void Page(Action cb, Action onFail = nullptr);
    static void VisitPage(int ownerPlayerId, Action cb, bool showLoading = true);
    static void SetSuppressTransitionLoading(bool on) { _suppressTransitionLoading = on; }
    static bool IsSuppressTransitionLoading() { return _suppressTransitionLoading; }

    // ----- lands -----
    static void Plant(int landIndex, int seedId, Action cb);
    static void Plant(const std::vector<int>& landIndexes, int seedId, Action cb);
    static void Shovel(int landIndex, Action cb);
    static void Collect(int landIndex, Action cb);
    static void Collect(const std::vector<int>& landIndexes, Action cb);
    static void Water(int landIndex, Action cb, int ownerPlayerId = 0);
    static void Water(const std::vector<int>& landIndexes, Action cb, int ownerPlayerId = 0);
    static void Fertilize(int landIndex, Action cb, int ownerPlayerId = 0);
    static void Fertilize(const std::vector<int>& landIndexes, Action cb, int ownerPlayerId = 0);
    static void StealFruit(int landIndex, int ownerPlayerId, Action cb);
    static void StealFruit(const std::vector<int>& landIndexes, int ownerPlayerId, Action cb);
    /// Whether a visited friend has taken all the assists a farm may receive today.
    static bool IsAssistOwnerDailyLimitReached();

    // ----- seeds, atlas, shop, warehouse -----
    static void SeedList(Action cb);
    /// Paid in farm tokens: after a lost or broken reply, once the transport has told of it, the holdings and the
    /// farm are asked again (`AskFarmAgain`) and `failed` runs.
    static void SeedSynthesize(int fromSeedId, int count, Action cb, Action failed = nullptr);
    static void AtlasPage(Action cb, Action onFail = nullptr);
    /// Claims an atlas stage's gems: after a lost or broken reply, once the transport has told of it, the holdings and
    /// the atlas are asked again and the atlas redraws, so that a stage the servers paid is not offered again.
    static void AtlasUnlock(int seedId, int state, Action cb);
    static void ShopPage(Action cb);
    /// Paid in farm tokens or gems: after a lost or broken reply the holdings and then the shop's page are asked
    /// again, and `failed` runs.
    static void ShopBuy(const std::string& shopType, int shopId, int count, LinesAction cb, int pickId = 0,
                        Action failed = nullptr);
    static void WarehousePage(Action cb, bool showLoading = true);
    /// Paid in farm tokens: on failure the same as a synthesis.
    static void WarehouseExpand(LinesAction cb, Action failed = nullptr);
    /// The own farm and its warehouse asked again, after the holdings, when a paid action's reply was lost or broken
    /// (a visited friend's farm, when one is on screen): under the overlay, with no loading cover and nothing more
    /// shown when this fails too (the player has been told once). The farm page redraws from them, then `done` runs,
    /// either way.
    static void AskFarmAgain(Action done);
    /// Sells fruit for tokens: after its own failure path (a toast of the servers' refusal), the holdings and the
    /// farm are asked again as after a synthesis, and `failed` runs; when the servers answered with a refusal, which
    /// changed nothing, `refused` runs instead, where the caller gives one.
    static void FruitSell(const std::vector<int>& slotIndexes, bool isAll, int count, Action cb,
                          Action failed = nullptr, Action refused = nullptr);
    static std::string GetFruitSellErrorToast(const std::string& code);

    // ----- dress-up, gifts, boss -----
    static void DressUpPage(Action cb);
    /// Wears an owned look: after a lost or broken reply, once the transport has told of it, the holdings and the
    /// farm (with the looks worn) are asked again and `failed` runs.
    static void DressUpEquip(const std::string& dressType, int dressId, Action cb, Action failed = nullptr);
    /// A seed sent to a friend (to all friends who may have one) for a seed in return: after a lost or broken reply,
    /// once the transport has told of it, the holdings, the friend page and the farm are asked again and the friends'
    /// page redraws, so that no friend already given a seed today is offered one again.
    static void ExchangeFarmseed(int friendId, Action cb);
    static void ExchangeFarmseedAll(Action cb);
    /// Paid in gems: after a lost or broken reply the holdings and then the boss page are asked again, and
    /// `failed` runs.
    static void BuyTicket(int count, LinesAction cb, Action failed);
    static void BattlePage(Action cb);
    static void BattleStart(int stageId, Action cb, Action failCb);
    static void BattleEnd(const std::string& battleId, float clearTime, int attackLevel, int stageId, bool isWin,
                          LinesAction cb, Action failCb);

    // ----- the generic form -----
    /// A land action (sowing, the shovel, a harvest, a watering, a fertilizing, a steal, on one land or several) is
    /// sent as a paid one: on any failure, after the transport's popup, the holdings and the farm on screen are asked
    /// again (`AskFarmAgain`); `cb` runs only after a reply.
    static void RequestFarmApi(const std::string& action, Action cb, const foundation::Params& params,
                               bool showLoading);
    static void AfterFarmApi(const std::string& action, const engine::Json& reply, const Action& cb, bool showLoading);
    /// The "land_index" text of several lands: indexes above 0, repeats dropped, in order.
    static std::string LandIndexJson(const std::vector<int>& landIndexes, bool filter);
    static std::vector<int> ExtractFarmSeedIdsFromResult(const engine::Json& reply);

private:
    static void AfterPage(Response& res);
    static void FinishAfterPage();
    static void AfterBattlePage(Response& res);
    static void AfterBattleStart(Response& res);
    static void AfterBattleStartFail(Response& res);
    static void AfterBattleEnd(Response& res);
    static void AfterBattleEndFail(Response& res);
    static void AfterFarmShopBuy(Response& res);
    static void AfterDressUpPage(Response& res);
    static void AfterDressUpEquip(Response& res);
    static void AfterExchangeFarmseed(Response& res);
    static void AfterExchangeFarmseedAll(Response& res);
    static void AfterExchangeFarmseedCommon(const engine::Json& reply, bool all);
    static void AskSeedGiftsAgain();
    static void AskAtlasAgain();
    static void AfterBuyTicket(Response& res);
    static void AfterWarehouseExpand(Response& res);
    static void AfterFruitSellFail(Response& res);
    static void PlayFarmBehaviorToast(const std::string& action, const engine::Json& reply, int expBefore);
    static bool IsAssistOtherFarmAction();
    static void ApplyFarmResultDelta(const engine::Json& reply);
    static void ApplyFarmRewardDelta(const Lines& lines);
    static void ShowFruitSellResultToasts(const engine::Json& reply);
    static void WaterLands(const std::vector<int>& landIndexes, bool filter, Action cb, int ownerPlayerId);
    static void StealLands(const std::vector<int>& landIndexes, bool filter, int ownerPlayerId, Action cb);
    static void SendLands(const std::string& action, const std::vector<int>& landIndexes, bool filter,
                          foundation::Params before, foundation::Params after, Action cb);

    static inline Action _pageCb, _battlePageCb, _battleStartCb, _battleStartFailCb, _fruitSellCb, _dressUpPageCb,
        _dressUpEquipCb, _battleEndFailCb, _exchangeFarmseedCb;
    static inline LinesAction _farmShopBuyCb, _farmBuyTicketCb, _warehouseExpandCb, _battleEndCb;
    static inline std::string _farmShopBuyShopType;
    static inline int _farmShopBuyShopId = 0, _pendingVisitOwnerPlayerId = 0;
    static inline int _atlasUnlockRequestSeedId = 0, _atlasUnlockRequestState = 0;
    static inline bool _suppressTransitionLoading = false;
};

}  // namespace features
