#pragma once
#include <functional>
#include <string>

#include "engine/routines/Routine.h"
#include "foundation/assets/YooAssetPolicies.h"

/// Reads a file shipped with the client, from the file system or, for an address ("://", "jar:"), through a web
/// request; every outcome is a result value.
class YooAssetBuildinFileReader {
public:
    static constexpr double RequestTimeoutSeconds = 10;
    struct YooAssetBuildinFileReadResult {
        bool Succeeded = false;
        OptText Text;
        OptText Error;
    };
    struct YooAssetBuildinBinaryReadResult {
        bool Succeeded = false;
        std::optional<std::string> Data;
        OptText Error;
    };
    static engine::Routine ReadText(std::string path, std::function<void(YooAssetBuildinFileReadResult)> completed);
    /// The same with no time-out of its own: the shipped bundle list is waited for however long it takes.
    static engine::Routine ReadTextUntimed(std::string path,
                                           std::function<void(YooAssetBuildinFileReadResult)> completed);
    static engine::Routine ReadBytes(std::string path, double timeoutSeconds,
                                     std::function<void(YooAssetBuildinBinaryReadResult)> completed);
    static bool RequiresWebRequest(const std::string& path);
};
using YooAssetBuildinFileReadResult = YooAssetBuildinFileReader::YooAssetBuildinFileReadResult;
using YooAssetBuildinBinaryReadResult = YooAssetBuildinFileReader::YooAssetBuildinBinaryReadResult;

/// Copies the shipped hash file and manifest into the cache. The hash file is moved last, so that after a failure a
/// hash file never stands beside a manifest it does not describe.
class YooAssetBuildinManifestInstaller {
public:
    struct YooAssetBuildinManifestInstallResult {
        bool Succeeded = false;
        OptText Error;
    };
    static engine::Routine Install(std::string sourceHashPath, std::string sourceManifestPath,
                                   std::string destinationHashPath, std::string destinationManifestPath,
                                   double timeoutSeconds,
                                   std::function<void(YooAssetBuildinManifestInstallResult)> completed);
    static void EnsureParentDirectory(const std::string& filePath);
    static void DeleteIfExists(const std::string& path);
};
using YooAssetBuildinManifestInstallResult = YooAssetBuildinManifestInstaller::YooAssetBuildinManifestInstallResult;
