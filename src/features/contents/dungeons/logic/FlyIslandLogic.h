#pragma once
#include <functional>
#include <vector>

#include "foundation/core/ResultItem.h"

namespace foundation {
struct Response;
}

namespace features {

/// The fly island's actions of the game server: one function per action, one after-handler per reply, each keeping
/// the caller's callback in its action's slot. The page request runs without the server overlay; the start answers
/// a refusal only through its failure callback.
class FlyIslandLogic {
public:
    using Action = std::function<void()>;
    using Rewards = std::vector<foundation::ResultItemRef>;

    static void page(Action cb);
    /// After a failure `failCb` runs at once; the ticket it may have taken comes back with the holdings and the
    /// world map's states asked again, after which `redraw` runs.
    static void start(int flyIslandId, int floor, Action cb, Action failCb, Action redraw = nullptr);
    /// `failed` runs after the error popup when the servers do not take the result.
    static void win(int battleId, Action cb, Action failed);
    static void lose(int battleId, Action cb, Action failed);
    /// The sweep and the ticket purchase are paid for: after any failure (and the transport's popup) the player's
    /// holdings and the islands' record are asked again, and then `failed` redraws what the caller shows of them.
    static void sweep(int flyIslandId, int floor, int count, Action cb, Action failed = nullptr);
    static void buyTicket(int count, std::function<void(Rewards)> cb, Action failed = nullptr);

    static void afterPage(foundation::Response& res);
    static void afterStart(foundation::Response& res);
    static void AfterStartFail(foundation::Response& res);
    static void afterWin(foundation::Response& res);
    static void afterLose(foundation::Response& res);
    static void afterSweep(foundation::Response& res);
    static void afterBuyTicket(foundation::Response& res);

    /// The ladder of the fight last started: its result leads back there.
    static inline int battleFlyIslandId = 0;
    static void reset();

private:
    static inline Action _pageCb, _startCb, _startFailCb, _winCb, _loseCb, _sweepCb;
    static inline std::function<void(Rewards)> _buyTicketCb;
    static inline int _sweepCount = 0;
};

}  // namespace features
