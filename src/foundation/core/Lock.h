#pragma once
#include <set>
#include <string>
#include <unordered_map>

#include "engine/core/Enum.h"

namespace foundation {

ENUM(LockKey, int, asset_download, title, start_flow, wait_title_loading, cutscene_playing, stage_init_flow,
     social_platform_auth, LocaleFlow, PluginFlow, GoogleLogin, LineLogin, IosLogin, AttendanceFlow, InAppFlow,
     PreloadUI, ModelDataRequest, CorvaneComponentAuto)

/// Named busy flags that keep the start-up, login and popup flows from overlapping: a flow marks its flag, others
/// wait while it is marked, and the flow clears it on every way out. A set, not a count: one clear frees a flag.
class Lock {
public:
    using Key = LockKey;
    static void start(Key key) { _busy.insert(key); }
    static void end(Key key) { _busy.erase(key); }
    static bool onLock(Key key) { return _busy.count(key) != 0; }
    /// Frees every flag; for a test's clean start.
    static void reset() { _busy.clear(); }

private:
    static inline std::set<Key> _busy;
};

/// Named counters that hand out 1, 2, 3 ... per name, for this run only (request numbers come from "comm").
class Counter {
public:
    static int next(const std::string& name) { return instance().getNext(name); }
    int getNext(const std::string& name) { return ++_dict[name]; }
    static Counter& instance() {
        static Counter counter;
        return counter;
    }

private:
    std::unordered_map<std::string, int> _dict;
};

}  // namespace foundation
