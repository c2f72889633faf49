#pragma once
#include <functional>

namespace foundation {
struct Response;
}

namespace features {

/// The guild mission actions: the day's missions again, and the clear of one for its reward.
class GuildMissionLogic {
public:
    using Action = std::function<void()>;
    static void refreshGuildMission(Action cb);
    /// The transparent overlay stays up until the reward list opens.
    static void Clear(int missionId, Action cb);
    static void reset() { _refreshCb = _clearCb = nullptr; }

private:
    static void AfterRefresh(foundation::Response& res);
    static void AfterClear(foundation::Response& res);
    static inline Action _refreshCb, _clearCb;
};

}  // namespace features
