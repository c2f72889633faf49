#pragma once
#include <functional>
#include <string>

#include "engine/routines/Routine.h"

enum class OptionalPatchDownloadDecision { Load = 0, Missing = 1, Failed = 2 };

class IFixPatchDownloadPolicy {
public:
    static OptionalPatchDownloadDecision Resolve(bool requestSucceeded, int64_t responseCode, int64_t byteCount);
};

/// The interfaces patched functions may implement; a patched function may itself be a routine.
struct IFixCustomBridge {
    static inline const char* bridge[] = {"engine::Routine"};
};

/// Fetches this channel's code patch once per process and applies it, but only when the SHA-256 digest that the
/// configuration holds for this platform and channel matches its bytes; with no digest configured nothing is
/// applied.
class IFixPatchLoader {
public:
    static constexpr double RequestTimeoutSeconds = 5;
    static inline bool Attempted = false;
    static inline bool Loaded = false;

    static engine::Routine TryDownloadAndLoad(std::string remoteServerUrl, std::string platformFolder,
                                              std::function<void(bool)> completed);
    static bool TryApplyPatchBytes(const std::string& bytes, const std::string& source);
    /// The configuration key of the expected digest ("patch_sha256_PC_2.10").
    static std::string DigestSettingKey(const std::string& platformFolder);
    static inline std::string platformOfLastRequest;
};
