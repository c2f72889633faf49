#pragma once
#include <functional>

#include "features/gear/data/EquipmentTables.h"
#include "foundation/session/Comm.h"

namespace features {

/// The equipment requests: wearing and taking off a piece, mounting the best pieces, rolling and locking crests,
/// and switching and buying crest presets. The server decides every outcome; each reply stores the pieces before the
/// hero, because building a hero reads them.
class EquipmentLogic {
public:
    using Action = std::function<void()>;
    /// Run when the servers refuse or fail the request, before the transport's own popup and the overlay's end.
    using Fail = std::function<void()>;

    static void Mount(const EquipmentData& piece, Action cb);
    static void Unmount(const EquipmentData& piece, Action cb);
    static void AutoMount(int heroId, std::function<void(bool)> cb);
    static void crest(const EquipmentData& piece, Action cb);
    /// `idx` is the crest slot, 0 to 2; the server counts them from 1.
    static void setLock(const EquipmentData& piece, int idx, bool isLock, Action cb);
    static void changePreset(const EquipmentData& piece, int presetId, Action cb, Fail fail);
    static void unlockPreset(const EquipmentData& piece, int presetId, Action cb, Fail fail);

    static void AfterEquip(foundation::Response& res);
    static void AfterUnequip(foundation::Response& res);
    static void AfterAutoMount(foundation::Response& res);
    static void AfterCrest(foundation::Response& res);
    static void AfterSetLock(foundation::Response& res);
    static void AfterChangePreset(foundation::Response& res);
    static void AfterUnlockPreset(foundation::Response& res);

    /// The three fields that name a piece in every request.
    static foundation::Params pieceParams(const EquipmentData& piece);

private:
    /// Builds the hero of the reply, recomputes its red dots, then stores it.
    static void updateHeroWithRedDots(const engine::Json& hero);

    static inline Action _equipCb, _unequipCb, _crestCb, _setLockCb, _changePresetCb, _unlockPresetCb;
    static inline std::function<void(bool)> _autoMountCb;
};

}  // namespace features
