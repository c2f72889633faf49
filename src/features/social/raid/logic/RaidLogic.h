#pragma once
#include <cstdint>
#include <functional>
#include <vector>

#include "engine/json/Json.h"
#include "features/social/raid/data/RaidTables.h"
#include "foundation/core/ResultItem.h"

namespace foundation {
struct Response;
}

namespace features {

/// The raid's actions on the game server and their reply handlers. The server spends the stones, counts the fights,
/// breaks the hearts, ends the raids, draws the search prizes and grants the rewards; the client sends the player's
/// choice or the fight's outcome and stores what comes back. Each kind of action keeps one callback slot (the two
/// paid searches share one): a second call before the first reply replaces the first caller's callback.
class RaidLogic {
public:
    using Action = std::function<void()>;
    using Lines = std::vector<foundation::ResultItemRef>;
    using LinesCb = std::function<void(const Lines&)>;

    static void Page(Action cb);
    /// The summon and the searches are paid: after a lost or broken reply the holdings and then the raid's page
    /// are asked again, and `failed` runs.
    static void Summon(bool useAdv, int tier, int level, Action cb, Action failed);
    static void BattleStart(int64_t battleId, Action cb, Action failCb);
    static void BattleFinish(int64_t battleId, const BBNumber& damage, const BBNumber& remainHp, bool isWin,
                             std::function<void(bool isSweepUpdate, bool isNotError)> cb);
    static void BattleMember(int64_t battleId, std::function<void(const std::vector<Ref<PlayerRaidBattle>>&)> cb);
    static void Calculate(int64_t battleId, std::function<void(const Ref<RaidBattleInfo>&, const Lines&)> cb);
    static void CalculateAll(std::function<void(int win, int lose, const Lines&)> cb);
    static void Search(int count, LinesCb cb, Action failed);
    static void SearchDia(int count, LinesCb cb, Action failed);
    static void SearchAdv(LinesCb cb);
    static void Sweep(int64_t battleId, LinesCb cb);

    static void AfterPage(foundation::Response& res);
    static void AfterSummon(foundation::Response& res);
    static void AfterBattleStart(foundation::Response& res);
    static void AfterBattleStartFail(foundation::Response& res);
    static void AfterBattleFinish(foundation::Response& res);
    static void AfterBattleFinishFail(foundation::Response& res);
    static void AfterBattleMember(foundation::Response& res);
    static void AfterCalculate(foundation::Response& res);
    static void AfterCalculateAll(foundation::Response& res);
    static void AfterSearch(foundation::Response& res);
    static void AfterSearchAdv(foundation::Response& res);
    static void AfterSweep(foundation::Response& res);

    /// The season, the player's state and every raid list of a reply, each through the data set.
    static void SetRaidState(const engine::Json& reply);

private:
    static inline Action _pageCb, _summonCb, _startCb, _startFailCb;
    static inline std::function<void(bool, bool)> _finishCb;
    static inline std::function<void(const std::vector<Ref<PlayerRaidBattle>>&)> _memberCb;
    static inline std::function<void(const Ref<RaidBattleInfo>&, const Lines&)> _calculateCb;
    static inline std::function<void(int, int, const Lines&)> _calculateAllCb;
    static inline LinesCb _searchCb, _searchAdvCb, _sweepCb;
};

}  // namespace features
