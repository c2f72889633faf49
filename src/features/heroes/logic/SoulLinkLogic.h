#pragma once
#include <functional>

namespace foundation {
struct Response;
}

namespace features {

/// The soul-link actions of the game server: origin heroes set the shared level, member slots take it. One
/// function per action keeps the caller's callback and shows the server overlay; one after-handler per reply
/// stores what came back.
class SoulLinkLogic {
public:
    using Action = std::function<void()>;
    static void AddOrigin(int heroId, int idx, Action cb);
    static void AutoOrigin(Action cb);
    static void RemoveOrigin(int idx, Action cb);
    static void AddMember(int heroId, int idx, Action cb);
    static void RemoveMember(int idx, Action cb);
    static void ResetMemberTime(int idx, Action cb);
    static void BuyMemberCount(Action cb);
    static void reset();

    static void afterAddOrigin(foundation::Response& res);
    static void afterAutoOrigin(foundation::Response& res);
    static void afterRemoveOrigin(foundation::Response& res);
    static void afterAddMember(foundation::Response& res);
    static void afterRemoveMember(foundation::Response& res);
    static void afterResetMemberTime(foundation::Response& res);
    static void afterBuyMemnerCount(foundation::Response& res);

private:
    static inline Action _addOriginCb, _autoOriginCb, _removeOriginCb, _addMemberCb, _removeMemberCb,
        _resetMemberTimeCb, _buyMemberCountCb;
};

}  // namespace features
