#pragma once
#include <functional>
#include <vector>

#include "foundation/core/ResultItem.h"
#include "foundation/session/Comm.h"

namespace features {

/// The guild war's requests: each stores its callback, shows the server overlay, feeds the reply into the guild
/// war's data and then calls back. Only the battle start handles its own failure (quietly, through its fail
/// callback); the others leave a failure to the transport's popup.
class GVGLogic {
public:
    using Action = std::function<void()>;
    using Lines = std::vector<foundation::ResultItemRef>;
    using LinesAction = std::function<void(const Lines&)>;
    using LineAction = std::function<void(const foundation::ResultItemRef&)>;

    static void Page(Action cb);
    /// A screen of the war opened before the war's page came (not from the world map): asks for the page once and
    /// builds again on its reply. False, asking nothing, when the page is there or nobody is signed in.
    static bool LoadPageFor(Action rebuild);
    /// The start takes a ticket. After a failure `failCb` runs at once; the ticket it may have taken comes back with
    /// the holdings and the war's page asked again, after which `redraw` runs.
    static void BattleStart(int floor, Action cb, Action failCb, Action redraw = nullptr);
    static void BattleEnd(int battleId, int battleFloor, int level, const BBNumber& damage, Action cb,
                          Action failCb = nullptr);
    /// The sweep and the ticket purchase are paid for: after any failure (and the transport's popup) the player's
    /// holdings and the war's page are asked again, and then `failed` redraws what the caller shows of them.
    static void Sweep(int floor, int count, LinesAction cb, Action failed = nullptr);
    static void BuyTicket(int count, LineAction cb, Action failed = nullptr);
    /// Paid for: after a failure the holdings and the war's page (which carries the shop's purchases) are asked
    /// again, and then `failed` redraws the shop.
    static void BuyShop(int shopId, int pickId, int count, LinesAction cb, Action failed);
    static void ClearBase(int level, LinesAction cb);
    static void ClearGold(int level, LinesAction cb);
    static void ClearAll(LinesAction cb);
    /// The gold track bought through the war's own action; the shop sells it as a product instead, so nothing
    /// sends it, but its reply still takes the overlay off and calls back.
    static void PurchaseGold(Action cb);
    /// The war's term has ended while the game runs: asks the servers' list of tables whether the war's tables have
    /// changed (the next term's come once its closed day is over) and, when they have, takes them as a sign-in
    /// does, then runs `cb`. Asks nothing while the term runs, and once in ten minutes at most after its end.
    static void TakeNextTerm(Action cb);
    static constexpr const char* TableKey = "gvg";
    static constexpr int64_t TermAskEvery = 600;
    /// The cutscene of the war's sixteenth floor, once.
    static void PlayGVGCutscene();
    static constexpr int FloorCutsceneId = 20002;
    static constexpr int FloorCutsceneFloor = 16;
    static constexpr int EntryCutsceneId = 20001;
    static void reset();

private:
    using Response = foundation::Response;
    static void AfterPage(Response& res);
    static void AfterBattleStart(Response& res);
    static void AfterBattleStartFail(Response& res);
    static void AfterBattleEnd(Response& res);
    static void AfterSweep(Response& res);
    static void AfterBuyTicket(Response& res);
    static void AfterBuyShop(Response& res);
    static void AfterClear(Response& res, const LinesAction& cb);
    static void AfterPurchaseGold(Response& res);

    static inline Action _pageCb, _battleStartCb, _battleStartFailCb, _battleEndCb;
    static inline LinesAction _clearBaseCb, _clearGoldCb, _clearAllCb;
    static inline Action _purchaseCb;
    static inline LinesAction _sweepCb;
    static inline LineAction _buyTicketCb;
    static inline LinesAction _buyShopCb;
    static inline Action _battleEndFailCb;
    /// When the list of tables was last asked after the term's end (server seconds), 0 for never.
    static inline int64_t _termAskedAt = 0;
};

}  // namespace features
