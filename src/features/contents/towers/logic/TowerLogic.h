#pragma once
#include <functional>
#include <string>
#include <vector>

#include "foundation/core/BBNumber.h"
#include "foundation/core/CommonEnum.h"
#include "foundation/core/ResultItem.h"

namespace foundation {
struct Response;
}

namespace features {

struct TowerInfiniteGradeModel;

/// One hero of the party as a star condition sees it at the end of a fight, fallen or not.
struct TowerFightHero {
    foundation::Attribute attribute = foundation::Attribute::NONE;
    int modelId = 0;
    int grade = 0;
    int awake = 0;
    bool alive = true;
};

/// The tower actions of the game server: the page loads, the battle starts and ends of both towers and the star
/// shop's purchase. Each call keeps the caller's callbacks in its action's slot; the after-handler feeds the reply to
/// the tower data set and its neighbours, then calls back. The battle starts answer a refusal through their failure
/// callback.
class TowerLogic {
public:
    using Action = std::function<void()>;

    static void towerPage(Action cb);
    static void towerInfinitePage(Action cb);
    /// The starts take a ticket (the endless tower's a free try first). After a failure `failCb` runs at once;
    /// what the start may have taken comes back with the holdings and the world map's states asked again, after
    /// which `redraw` runs.
    static void Start(bool isCash, Action cb, Action failCb, Action redraw = nullptr);
    /// `failed` runs after the error popup when the servers did not take the result.
    static void End(bool isWin, const BBNumber& remainHp, const BBNumber& dealDamage, Action cb, Action failed = {});
    static void InfiniteStart(bool isCash, int floor, Action cb, Action failCb, Action redraw = nullptr);
    static void InfiniteEnd(bool isWin, const std::vector<TowerFightHero>& heroList, float clearTime,
                            std::function<void(const std::string&)> cb, Action failed = {});
    /// After a failure the stars and the goods bought are asked again, and then `failed` redraws the shop.
    static void InfiniteBuy(int infiniteSeasonId, int shopId, int pickId, int count,
                            std::function<void(const std::vector<foundation::ResultItemRef>&)> cb, Action failed);

    /// Claims the finished infinite season's roll-back reward; `cb` gets the gained lines.
    static void InfiniteRollbackClaim(std::function<void(const std::vector<foundation::ResultItemRef>&)> cb,
                                      Action failCb);

    /// Whether a star condition holds for the party and the clear time in seconds.
    static bool checkGrade(const std::vector<TowerFightHero>& heroList, float clearTime,
                           const TowerInfiniteGradeModel& grade);
    /// The three-character star text of a won fight on the held floor: "1" for a met condition, "0" for not.
    static std::string ClearGradeText(const std::vector<TowerFightHero>& heroList, float clearTime);

    static void AfterTowerPage(foundation::Response& res);
    static void AfterTowerInfinitePage(foundation::Response& res);
    static void AfterStart(foundation::Response& res);
    static void AfterStartFail(foundation::Response& res);
    static void AfterEnd(foundation::Response& res);
    static void AfterInfiniteStart(foundation::Response& res);
    static void AfterInfiniteStartFail(foundation::Response& res);
    static void AfterInfiniteEnd(foundation::Response& res);
    static void AfterInfiniteBuy(foundation::Response& res);
    static void AfterInfiniteRollbackClaim(foundation::Response& res);
    static void AfterInfiniteRollbackClaimFail(foundation::Response& res);

    static void reset();

private:
    static inline Action towerCb, towerInfiniteCb, startCb, _startFailCb, endCb, infiniteStartCb, infiniteStartFailCb;
    static inline std::function<void(const std::string&)> infiniteEndCb;
    static inline std::function<void(const std::vector<foundation::ResultItemRef>&)> _buyInfiniteCb, _rollbackCb;
    static inline Action _rollbackFailCb;
};

}  // namespace features
