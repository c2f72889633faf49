#pragma once
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "engine/core/Dict.h"
#include "engine/json/Json.h"
#include "foundation/session/ZVManager.h"

namespace startup {

/// The steps of the login: the game-server login and its reply, the static tables by checksum with their local
/// cache, the player's data applied key by key, and the country lookup. The login drivers (the title routines) run
/// the steps in order and wait on busy flags between them.
class StartFlowLogin {
public:
    using ModelInit = std::function<void(const engine::Json&)>;
    /// One step of applying "player/main": what it reads and the operation, given the whole reply.
    struct PlayerMainRow {
        const char* reads;
        std::function<void(const engine::Json& reply)> apply;
    };

    static inline bool WasLastGameServerLoginAborted = false;
    static inline bool WasLastGameServerDataAborted = false;
    /// A table step failed (the list or the download): the flow stops there and may be tried again.
    static inline bool WasLastModelAborted = false;
    static inline int _playerMainRequestToken = 0;
    static inline engine::Dict<std::string, int64_t> requestKeyDict;
    static inline int modelRequestCount = 0;
    static inline int receiveDataSize = 0;

    /// The table key -> initialiser table and the "player/main" rows, both in their fixed order; the program's
    /// tables fill them at start.
    static engine::Dict<std::string, ModelInit>& modelInitializer();
    static std::vector<PlayerMainRow>& playerMainRows();

    /// What the login shows on the title scene; the title controller sets them when it is created.
    struct Hooks {
        std::function<void(const foundation::UserBan&)> showUserBanPopup;
        std::function<void()> showAmbriskLoginFailedPopup;
    };
    static Hooks& hooks();

    static void gameServerLogin();
    static void gameLoginLoaded(const engine::Json& reply);
    static void AmbriskLoginLoaded(const engine::Json& reply);
    static void gameServerData();
    static void getCountryFromIpApi();

    static void gameServerModelList();
    static void modelListLoaded(const engine::Json& reply);
    static bool checkModelUpdate() { return !requestKeyDict.empty(); }
    static void loadModelDetailMultiRequest();
    static void ReceiveMultiModel(const engine::Json& reply, const engine::Dict<std::string, int64_t>& keys);
    static void ReceiveMultiFailCallbackModel(const engine::Json& reply, const std::string& text);
    static void loadModelDetailRequest();
    static void ReceiveModel(const engine::Json& reply, const std::string& key, int64_t checksum);
    static void ReceiveFailCallbackModel(const engine::Json& reply, const std::string& key);
    static void loadAllModelRequest_ForTest();
    static void ReceiveAllModel(const engine::Json& reply);
    static void initModel(const std::string& key, const engine::Json& json);
    static void gameDataLoaded(const engine::Json& reply);
    /// Applies the rows that read any of `keys` from a later "player/main" (for a content whose records come with no
    /// other reply), when the reply has every one of them.
    static void gameDataTakenAgain(const engine::Json& reply, const std::vector<std::string>& keys);

    /// What came of asking for a table again: whether the servers answered (with the same checksum or a new table)
    /// and whether a new table was taken.
    struct TableAgain {
        bool answered = false, taken = false;
    };
    /// Takes one table again while the game runs, as the sign-in takes it: the servers' list of tables, then that
    /// table when its checksum differs from the cached one. `take` applies it and says whether it could; only a
    /// table taken is cached. `done` (when set) runs once. A refused or failed exchange and a table that `take`
    /// turns down leave the table as it was, with a log line and no popup; a reply that comes after a later
    /// sign-in is dropped.
    static void TakeTableAgain(const std::string& key, std::function<bool(const engine::Json&)> take,
                               std::function<void(TableAgain)> done);

    /// The day-change hook of the daily timer.
    static void OnDayChange();

    // Readers of "player/main" values for the rows: null (an absent handle) where the value is of another kind.
    static engine::Json onlyObject(const engine::Json& reply, const char* key);
    static engine::Json onlyArray(const engine::Json& reply, const char* key);
    /// A boolean that reads false when the key is missing.
    static bool falseIfAbsent(const engine::Json& reply, const char* key);

    /// The local table cache: plain preference keys, not per account.
    static int64_t storedChecksum(const std::string& key);
    static void reset();
};

}  // namespace startup
