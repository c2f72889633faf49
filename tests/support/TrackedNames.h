#pragma once
#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "features/platform/sdk/PluginManager.h"

namespace testing_support {

/// Keeps the names of the tracking events sent while it is registered (from `listen` until `stop`).
struct TrackedNames : platform::ITrackingManager {
    std::vector<std::string> names;
    void Init() override {}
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
        std::erase(platform::TrackingManager::_trackingManagerList(), tracked);
    }
    bool sent(const std::string& name) const { return std::find(names.begin(), names.end(), name) != names.end(); }
};

}  // namespace testing_support
