#pragma once
#include <functional>
#include <string>
#include <vector>

#include "engine/core/Ref.h"
#include "engine/routines/Routine.h"
#include "features/player/data/PlayerBeans.h"
#include "foundation/core/ParamValue.h"
#include "foundation/core/ResultItem.h"

namespace engine {
class Component;
}
namespace foundation {
struct Response;
}

namespace features {

/// The requests of the player's own state: the periodic autosave of the stage progress, the account reset, the
/// server-time check, another player's profile, a buff renewed after an advert, and the newcomers' ranking.
class PlayerLogic {
public:
    static constexpr float AUTO_SAVE_DELAY = 60.f;
    static constexpr int RENEW_TIME = 300;

    /// The long-lived object the autosave runs on; the game root sets it when it starts.
    static void setAutoSaveHost(engine::Component* host) { _host = host; }
    /// Restarts the autosave: one routine at most, counting from now in real seconds.
    static void startAutoSave(float delay);
    static void StopAutoSave();
    static bool autoSaveRunning();

    static void resetPlayer();
    static void checkServerTime();
    /// On every tick: the server time is asked again on every 302nd.
    static void tickCheckServerTime();
    static void GetPlayerInfo(int playerId, std::function<void(engine::Ref<PlayerInfo>)> cb);
    /// The same for callers that ask for several profiles at once: each call keeps its own callback, and a reply
    /// without a profile hands it none.
    static void GetPlayerInfoEach(int playerId, std::function<void(engine::Ref<PlayerInfo>)> cb);
    static void GetPlayerBuff(int buffId, std::function<void()> cb);
    static void startNewbieRanking();
    static void endNewbieRanking();
    static void refreshNewbieRanking(std::function<void()> cb);
    static void checkNewbieRanking(std::function<void()> cb);
    static void rewardNewbieRanking(std::function<void()> cb);
    /// Sends an action that the player pays for in gems or resources. Its reply may be lost or broken after the
    /// servers made it: on any failure, after the transport's popup, the player's holdings are asked for again
    /// (`AskHoldingsAgain`) and then `again` runs (the content's own state asked again, or the screen let go), so
    /// no screen goes on showing what the servers may have taken. `reads` names the keys of the player's state that
    /// carry the content's own records, for a content whose records come with no reply but that state (its parts,
    /// its pets): they are taken from it too.
    static void SendPaid(const std::string& action, std::function<void(foundation::Response&)> after,
                         std::function<void()> again, const foundation::Params& params = {},
                         std::vector<std::string> reads = {});
    /// The same for an action with its own failure path (a start that takes a ticket): `fail` runs first, as it
    /// would alone, and then the holdings (with the keys `reads` names) and `again` follow.
    static void SendPaid(const std::string& action, std::function<void(foundation::Response&)> after,
                         std::function<void(foundation::Response&)> fail, std::function<void()> again,
                         const foundation::Params& params = {}, std::vector<std::string> reads = {});
    /// Asks for the player's state under the overlay and takes its gems and resources, then runs `done`, also when
    /// this fails too (nothing more is shown for it). The keys `reads` names are taken as a login takes them, when
    /// the reply has them all.
    static void AskHoldingsAgain(std::function<void()> done, std::vector<std::string> reads = {});

    static void afterResetPlayer(foundation::Response& res);
    static void afterCheckServerTime(foundation::Response& res);
    static void failCheckServerTime(foundation::Response& res);
    static void AfterGetPlayerInfo(foundation::Response& res);
    static void AfterGetPlayerBuff(foundation::Response& res);
    static void AfterStartNewbieRanking(foundation::Response& res);
    static void AfterEndNewbieRanking(foundation::Response& res);
    static void AfterRefreshNewbieRanking(foundation::Response& res);
    static void AfterCheckNewbieRanking(foundation::Response& res);
    static void AfterRewardNewbieRanking(foundation::Response& res);

    /// The six lines of the newcomers' rewards: the stage row's three, then the hero row's.
    static std::vector<foundation::ResultItemRef> newbieRewardLines(int stageRank, int heroRank);
    static int checkTime() { return _checkTime; }
    static void reset();

private:
    static engine::Routine autoSaveEnumerator(float delay);
    static inline engine::Component* _host = nullptr;
    static inline engine::RoutineHandle _autoSaveCoroutine;
    static inline int _checkTime = 0;
    static inline std::function<void(engine::Ref<PlayerInfo>)> _playerInfoCb;
    static inline std::function<void()> _playerBuffCb, _newbieRefreshCb, _newbieCheckCb, _newbieRewardCb;
};

/// The storehouse request: opening a pick box with the player's choice.
class StorehouseLogic {
public:
    using LinesCallback = std::function<void(const std::vector<foundation::ResultItemRef>&)>;
    static void UsePickItem(foundation::ResultItemTarget pickTarget, int pickItemId, int pickId, int useCount,
                            int version, LinesCallback cb, std::function<void()> failCb);
    static void AfterUsePickItem(foundation::Response& res);
    static void FailUsePickItem(foundation::Response& res);

private:
    static inline LinesCallback _usePickItemCb;
    static inline std::function<void()> _usePickItemFailCb;
};

}  // namespace features
