#pragma once
#include <cstdint>
#include <functional>
#include <string>

#include "engine/routines/Routine.h"
#include "foundation/assets/YooAssetPolicies.h"

/// The start's remote update plan, from the gate file on the content server: absent, every network may update;
/// present, only a device that reads the expected access text from the company-network server may; unreadable,
/// the start stays local.
class YooAssetResourceUpdateGate {
public:
    static constexpr double RequestTimeoutSeconds = 2;
    static constexpr int PublicGateMaxAttempts = 3;

    struct GateHttpResponse {
        bool Succeeded = false;
        int64_t ResponseCode = 0;
        OptText Text;
        OptText Error;
    };

    static engine::Routine Resolve(std::string remoteServerUrl, std::string platformFolder,
                                   std::string localRemoteServerUrl,
                                   std::function<void(YooAssetRemoteUpdatePlan)> completed);
    static engine::Routine RequestText(std::string url, std::function<void(GateHttpResponse)> completed);
};
