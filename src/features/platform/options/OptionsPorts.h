#pragma once
#include <functional>
#include <optional>

#include "engine/core/Enum.h"

namespace platform {

/// The publisher's stores that the options' service tab tells apart.
ENUM(ServiceStore, int, TapTap = 0, AppStore = 1, TikTok = 2, Tencent = 3, BiliBili = 4, Xiao7 = 5, LeiDian = 6,
     MuMu = 7)

/// What the option screens need of the publisher's SDK and of the server's push switches. Those services set these
/// when they start; until then the store is TapTap and the guild-torch switch is not offered.
struct OptionsPorts {
    /// The store the publisher's build was made for.
    std::function<ServiceStore()> store;
    /// The server's guild-torch push switch; nothing while the player has no push state.
    std::function<std::optional<bool>()> guildTorchPush;
    /// Sends the guild-torch switch to the server.
    std::function<void(bool)> setGuildTorchPush;

    static OptionsPorts& get() {
        static OptionsPorts p;
        return p;
    }
    static ServiceStore currentStore() { return get().store ? get().store() : ServiceStore::TapTap; }
};

}  // namespace platform
