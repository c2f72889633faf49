#pragma once
#include <functional>
#include <vector>

#include "foundation/core/ResultItem.h"

namespace foundation {
struct Response;
}

namespace features {

/// The soul dungeon's actions of the game server: one function per action, one after-handler per reply, each
/// keeping the caller's callback in its action's slot. The start answers a refusal only through its failure
/// callback.
class SoulDungeonLogic {
public:
    using Action = std::function<void()>;
    using Rewards = std::vector<foundation::ResultItemRef>;

    static void Page(Action cb);
    /// A refresh, free or paid in cubes, that fails in any way (after the transport's popup) asks for the state
    /// again (a paid one the player's holdings first), and `cb` draws the page from it.
    static void Refresh(Action cb);
    static void RefreshCube(Action cb);
    /// After a failure `failCb` runs at once; the ticket it may have taken comes back with the holdings and the
    /// page asked again, after which `redraw` runs.
    static void Start(int floorId, Action cb, Action failCb, Action redraw = nullptr);
    /// `failed` runs after the error popup when the servers do not take the win.
    static void Win(int battleId, Action cb, Action failed);
    static void Lose(int battleId, Action cb);
    /// Paid with a ticket: after any failure (and the transport's popup) the holdings and the state are asked
    /// again, and `failed` draws the page from them.
    static void Sweep(int floorId, std::function<void(Rewards)> cb, Action failed = nullptr);

    static void AfterPage(foundation::Response& res);
    static void AfterRefresh(foundation::Response& res);
    static void AfterRefreshCube(foundation::Response& res);
    static void AfterStart(foundation::Response& res);
    static void AfterStartFail(foundation::Response& res);
    static void AfterWin(foundation::Response& res);
    static void AfterLose(foundation::Response& res);
    static void AfterSweep(foundation::Response& res);
    static void reset();

private:
    static void AskAgainAfterFailedRefresh(Action cb);
    static inline Action _pageCb, _refreshCb, _refreshCashCb, _startCb, _startFailCb, _winCb, _loseCb;
    static inline std::function<void(Rewards)> _sweepCb;
};

}  // namespace features
