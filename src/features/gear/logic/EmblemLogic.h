#pragma once
#include <functional>

#include "foundation/session/Comm.h"

namespace features {

/// The emblem requests: craft, reinforce, crest roll, crest lock, and buying and switching presets. The server
/// checks and takes the costs; each reply stores the emblem before the hero. The screens publish the changes.
class EmblemLogic {
public:
    using Action = std::function<void()>;
    static void Craft(int heroId, Action cb);
    static void Reinforce(int heroId, Action cb);
    static void Crest(int heroId, Action cb);
    static void UnlockPreset(int heroId, int presetId, Action cb);
    /// `idx` is the crest's place in the current preset, 0 to 3.
    static void SetCrestLock(int heroId, int idx, bool isLock, Action cb);
    static void ChangePreset(int heroId, int presetId, Action cb);

    static void AfterCraft(foundation::Response& res);
    static void AfterReinforce(foundation::Response& res);
    static void AfterCrest(foundation::Response& res);
    static void AfterUnlockPreset(foundation::Response& res);
    static void AfterSetCrestLock(foundation::Response& res);
    static void AfterChangePreset(foundation::Response& res);

private:
    static void send(const char* action, foundation::ResponseCallback after, foundation::Params params);
    static inline Action _craftCb, _reinforceCb, _crestCb, _unlockPresetCb, _setCrestLockCb, _changePresetCb;
};

}  // namespace features
