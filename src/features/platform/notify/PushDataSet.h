#pragma once
#include <functional>
#include <map>

#include "engine/core/Enum.h"
#include "engine/core/Ref.h"
#include "engine/json/Json.h"
#include "engine/routines/Routine.h"
#include "foundation/core/Bean.h"

namespace foundation {
struct Response;
}

namespace platform {

ENUM(PushContents, int, Normal = 0, GuildTorch = 1)

/// The player's server-side push flags, one per content that has one (only the guild torch does).
struct PlayerPush : foundation::Bean {
    static constexpr const char* KEY = "player_push";
    std::map<PushContents, bool> _isPushDic;
    void setdata(const engine::Json& json) override;
    /// True for a content without a flag.
    bool IsPush(PushContents contents) const;
};

class PushDataSet {
public:
    using Contents = PushContents;
    static engine::Ref<PlayerPush> GetPlayerPush() { return _playerPush; }
    /// Replaces the flags from a "player_push" object; an absent one keeps them.
    static void SetPlayerPush(const engine::Json& json);
    static void clear() { _playerPush = nullptr; }

private:
    static inline engine::Ref<PlayerPush> _playerPush;
};

/// The push flag request.
class PushLogic {
public:
    static void SetIsPush(PushContents contents, bool isPush, std::function<void()> cb);
    static void AfterSetIsPush(foundation::Response& res);
    /// The player-data load asks for it; there is nothing to fetch, so it completes at once.
    static engine::Routine Update();
    static void AfterUpdate(foundation::Response& res);

private:
    static inline std::function<void()> _setIsPushCb;
};

}  // namespace platform
