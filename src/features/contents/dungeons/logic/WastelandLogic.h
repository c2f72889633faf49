#pragma once
#include <functional>

#include "features/contents/dungeons/data/WastelandDataSet.h"

namespace foundation {
struct Response;
}

namespace features {

/// The wasteland's actions of the game server: its page, the fight's start and end, and the upgrade of a ship
/// part. Each call keeps the caller's callback in its action's slot (a second call before the reply replaces it);
/// the after-handler hands the reply to the wasteland's data set and its neighbours, then calls back.
class WastelandLogic {
public:
    using Action = std::function<void()>;

    static void Page(Action cb);
    /// No overlay and no popup on a refusal: only `failCb` runs.
    static void BattleStart(Action cb, Action failCb);
    /// The fight's report; `failed` runs after the error popup when the servers do not take it.
    static void BattleEnd(int level, int battleId, int bestDamageHeroId, Action cb, const BBNumber (&damages)[6],
                          const BBNumber& bestDamage, const BBNumber& captainDamage, Action failed = nullptr);
    /// `cb` is told whether the attempt raised the part's rank (a first acquisition always does).
    /// Paid in cores: after a lost or broken reply the holdings and the parts (which come only with the player's
    /// state) are asked again and `failed` runs.
    static void UpgradeCorvaneParts(int partsId, std::function<void(bool)> cb, Action failed);

    static void AfterPage(foundation::Response& res);
    static void AfterBattleStart(foundation::Response& res);
    static void AfterBattleStartFail(foundation::Response& res);
    static void AfterBattleEnd(foundation::Response& res);
    static void AfterUpgradeCorvaneParts(foundation::Response& res);

    static void reset();

private:
    static inline Action _pageCb, _battleStartCb, _battleStartFailCb, _battleEndCb;
    static inline std::function<void(bool)> _upgradeCorvanePartsCb;
};

}  // namespace features
