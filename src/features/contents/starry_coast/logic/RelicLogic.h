#pragma once
#include <functional>

namespace foundation {
struct Response;
}

namespace features {

/// The relics' one action of the game server: restoring a relic whose five pieces are held.
class RelicLogic {
public:
    using Action = std::function<void()>;
    /// `cb` runs once the reply has been applied; a refusal shows the error popup and runs nothing.
    static void restore(int relicId, Action cb);
    static void AfterRestore(foundation::Response& res);
    static void reset() { restoreCb = nullptr; }

    static inline Action restoreCb;
};

}  // namespace features
