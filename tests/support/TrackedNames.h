/*
 * Records what the game reports, for tests that check which events were sent or in what order.
 * TrackedNames collects event names through the tracking manager's list; StartOrder puts events
 * and state start lines into one shared list, so positions in it can be compared. Both work only
 * while registered: the first by a listen and stop pair, the second by its own lifetime.
 */
#pragma once
#include <algorithm>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Log.h"
#include "features/platform/sdk/PluginManager.h"
#include "foundation/core/Log.h"

namespace testing_support {

/// Keeps the names of the tracking events sent while it is registered (from `listen` until `stop`).
struct TrackedNames : platform::ITrackingManager {
    std::vector<std::string> names;
    void Init() override {}
    // Both overloads store the name alone; parameters are dropped and repeated events are kept as
    // repeated entries.
    void LogEvent(const std::string& name) override { names.push_back(name); }
    void LogEvent(const std::string& name, const platform::TrackingParam&) override { names.push_back(name); }
    void TrackAdRevenue(platform::AdsManagerType, double, const std::string&, const std::string&) override {}
    void LogInAppEvent(const std::string&, double, const std::string&, const std::string&, const std::string&, int,
                       double) override {}
    void SetCustomUserId(const std::string&) override {}

    static std::shared_ptr<TrackedNames> listen() {
        auto tracked = std::make_shared<TrackedNames>();
        platform::TrackingManager::_trackingManagerList().push_back(tracked);
        return tracked;
    }
    static void stop(const std::shared_ptr<TrackedNames>& tracked) {
        // Compares pointers, so only this tracker's entry goes and other managers stay registered.
        std::erase(platform::TrackingManager::_trackingManagerList(), tracked);
    }
    bool sent(const std::string& name) const { return std::find(names.begin(), names.end(), name) != names.end(); }
};

/// While it lives: the tracking events and the start lines of the states (":: OnBegin()"), in the order they came.
struct StartOrder {
    struct Tracker : TrackedNames {
        std::shared_ptr<std::vector<std::string>> seen;
        void LogEvent(const std::string& name) override { seen->push_back("track " + name); }
        // Goes through the override above, so each event is written once to `seen`. The inherited
        // `names` stays empty, and `sent` finds nothing on a Tracker.
        void LogEvent(const std::string& name, const platform::TrackingParam&) override { LogEvent(name); }
    };
    // Held by shared pointer because the guard, the tracker and the log listener all use the same
    // list.
    std::shared_ptr<std::vector<std::string>> seen = std::make_shared<std::vector<std::string>>();
    std::shared_ptr<Tracker> tracker = std::make_shared<Tracker>();
    // Read before the constructor's body sets TRACE, so the destructor can put the former level
    // back.
    foundation::Log::Level level = foundation::Log::level();
    int listener = 0;
    StartOrder() {
        // Set before the tracker is registered: an event that came earlier would go through a null
        // pointer.
        tracker->seen = seen;
        platform::TrackingManager::_trackingManagerList().push_back(tracker);
        foundation::Log::setLevel(foundation::Log::Level::TRACE);
        // The lambda holds its own copy of the shared pointer rather than `this`, so it depends
        // only on the list.
        listener = engine::Log::listen([seen = seen](engine::LogLevel, std::string_view marked) {
            // The marks are taken off first, so the entries compare as plain text.
            auto line = foundation::Log::plain(marked);
            if (line.find(":: OnBegin()") != std::string_view::npos) seen->push_back("log " + std::string(line));
        });
    }
    ~StartOrder() {
        engine::Log::unlisten(listener);
        foundation::Log::setLevel(level);
        TrackedNames::stop(tracker);
    }
    StartOrder(const StartOrder&) = delete;
    StartOrder& operator=(const StartOrder&) = delete;
    /// Where an entry ("track NAME" or "log LINE") came; the count of entries when it never came.
    std::ptrdiff_t at(const std::string& entry) const {
        // The first match counts. With three entries, a missing one gives 3, the same as count(),
        // so a test that one came before another should also check that the earlier one is below
        // count().
        return std::find(seen->begin(), seen->end(), entry) - seen->begin();
    }
    std::ptrdiff_t count() const { return static_cast<std::ptrdiff_t>(seen->size()); }
};

}  // namespace testing_support
