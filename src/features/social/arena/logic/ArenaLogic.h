#pragma once
#include <functional>
#include <vector>

#include "engine/json/Json.h"
#include "foundation/core/ResultItem.h"

namespace foundation {
struct Response;
}

namespace features {

/// The arena's actions on the game server and their reply handlers. The server decides tickets, opponents, score,
/// league and rewards; the client sends only the player's choice and the battle's outcome. Each action keeps one
/// callback slot: a second call before the first reply replaces the first caller's callback.
class ArenaLogic {
public:
    /// Enters the arena's lobby with its page over it: from the world map, after a fight or a refused report.
    static void EnterLobby();
    using Action = std::function<void()>;
    using Lines = std::vector<foundation::ResultItemRef>;

    /// What the end callback receives.
    static constexpr int END_DEFEAT = 0, END_WIN = 1, END_FAILED = 2;

    static void Info(Action done);
    static void ArenaPage(Action done);
    static void RefreshTarget(Action done);
    static void Start(int targetId, Action done, Action fail);
    static void End(bool isWin, std::function<void(int)> done);
    /// Paid for in gems: after any failure (and the transport's popup) the player's holdings and the arena's record
    /// are asked again, and then `failed` redraws what the caller shows of them.
    static void BuyTicket(int count, std::function<void(const Lines&)> done, std::function<void()> failed = nullptr);

    static void AfterInfo(foundation::Response& res);
    static void AfterArenaPage(foundation::Response& res);
    static void AfterRefreshTarget(foundation::Response& res);
    static void AfterStart(foundation::Response& res);
    static void AfterStartFail(foundation::Response& res);
    /// The arena page's tickets, where it is up, once a failed start has asked for the servers' again.
    static void RedrawTickets();
    static void AfterEnd(foundation::Response& res);
    static void AfterFailEnd(foundation::Response& res);
    static void AfterBuyTicket(foundation::Response& res);

    /// The three candidates under their numbered keys.
    static void SetTargets(const engine::Json& reply);
    /// The promotion event of a league change, or none.
    static const char* PromotionEvent(int prevLeagueId, int newLeagueId);

private:
    static inline Action _infoCb, _pageCb, _refreshTargetCb, _startCb, _startFailCb;
    static inline std::function<void(int)> _endCb;
    static inline std::function<void(const Lines&)> _buyTicketCb;
    static inline bool _isWin = false;
};

}  // namespace features
