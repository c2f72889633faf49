#pragma once
#include <functional>
#include <vector>

#include "features/contents/dungeons/data/MagiciteMineDataSet.h"
#include "foundation/core/ResultItem.h"

namespace foundation {
struct Response;
}

namespace features {

/// The mine's actions of the game server: one function per action, one after-handler per reply. Each call keeps
/// the caller's callback in its action's slot (a second call before the reply replaces it); the after-handler hands
/// the reply to the mine's data set, refreshes the missions, calls back and closes the server overlay. The battle
/// start answers a refusal only through its failure callback.
class MagiciteMineLogic {
public:
    using Action = std::function<void()>;
    using Rewards = std::vector<foundation::ResultItemRef>;
    using RewardAction = std::function<void(Rewards)>;
    using LineAction = std::function<void(foundation::ResultItemRef)>;

    /// Into the mine's lobby with its page over the battle.
    static void EnterMagiciteMine();
    /// After a failure `failCb` runs at once; the ticket it may have taken comes back with the holdings and the
    /// world map's states asked again, after which `redraw` runs.
    static void BattleStart(int stage, Action cb, Action failCb, Action redraw = nullptr);
    /// `failed` runs after the error popup when the servers do not take the end.
    static void BattleEnd(int battleId, int level, Action cb, Action failed);
    /// The sweep and the purchases are paid for: after any failure (and the transport's popup) the player's
    /// holdings and the mine's record are asked again, and then `failed` redraws what the caller shows of them.
    static void Sweep(int stage, int count, MagiciteMineDataSet::SweepBonusType type, RewardAction cb,
                      Action failed = nullptr);
    static void BuyTicket(LineAction cb, Action failed = nullptr);
    static void BuyTicketAdv(LineAction cb, Action failed = nullptr);

    static void AfterBattleStart(foundation::Response& res);
    static void AfterBattleStartFail(foundation::Response& res);
    static void AfterBattleEnd(foundation::Response& res);
    static void AfterSweep(foundation::Response& res);
    static void AfterBuyTicket(foundation::Response& res);
    static void AfterBuyTicketAdv(foundation::Response& res);

    static void reset();

private:
    static inline Action _battleStartCb, _battleStartFailCb, _battleEndCb;
    static inline RewardAction _sweepCb;
    static inline LineAction _buyTicketCb, _buyTicketAdvCb;
};

}  // namespace features
