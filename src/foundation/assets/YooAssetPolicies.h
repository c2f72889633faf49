#pragma once
#include <cstdint>
#include <optional>
#include <string>

// The small rules the asset delivery shares: which package versions and patches fit this build's resource channel,
// the names, keys and addresses derived from it, the thresholds of the bring-up's fallbacks, and who may enter the
// game. All are plain functions of plain values. An absent text counts as empty.

using OptText = std::optional<std::string>;

/// Whether this start may take a code patch and update the asset package from the content server.
class YooAssetRemoteUpdatePlan {
public:
    YooAssetRemoteUpdatePlan(bool shouldDownloadPatch, bool shouldUseRemoteYooAsset)
        : ShouldDownloadPatch(shouldDownloadPatch), ShouldUseRemoteYooAsset(shouldUseRemoteYooAsset) {}
    static YooAssetRemoteUpdatePlan allow() { return {true, true}; }
    static YooAssetRemoteUpdatePlan localOnly() { return {false, false}; }
    bool ShouldUseLocalOnlyYooAsset() const { return !ShouldUseRemoteYooAsset; }

    const bool ShouldDownloadPatch;
    const bool ShouldUseRemoteYooAsset;
};

enum class ResourceUpdateGateLookup { Missing = 0, Present = 1, Uncertain = 2 };

class YooAssetResourceUpdateGatePolicy {
public:
    static OptText BuildGateUrl(const OptText& remoteServerUrl, const OptText& platformFolder, int64_t cacheBustValue);
    static ResourceUpdateGateLookup ResolveGateLookup(bool requestSucceeded, int64_t responseCode);
    static YooAssetRemoteUpdatePlan ResolvePlan(ResourceUpdateGateLookup gateLookup, bool companyProofRequestSucceeded,
                                                int64_t companyProofResponseCode, const OptText& companyProofContent);
    static OptText BuildCompanyProofUrl(const OptText& localRemoteServerUrl, int64_t cacheBustValue);
    /// The access text this build expects in the access file (a setting, "resource_access_text").
    static std::string ExpectedAccessText();
};

class YooAssetResourceChannelPolicy {
public:
    static bool IsValidResourceChannel(const OptText& resourceChannel);
    static bool IsDigitsOnly(const OptText& value);
    static bool IsPackageVersionCompatible(const OptText& packageVersion, const OptText& resourceChannel);
    static OptText GetVersionPointerFileName(const OptText& packageName, const OptText& resourceChannel);
    static std::string MapRemoteVersionFileName(const std::string& requestedFileName, const OptText& packageName,
                                                const OptText& resourceChannel);
    /// The patch of a channel is named after the client's patchable code module.
    static constexpr const char* PatchedModuleName = "CorvaneClient";
    static OptText GetPatchFileName(const OptText& resourceChannel);
    static OptText BuildPatchUrl(const OptText& remoteServerUrl, const OptText& platformFolder,
                                 const OptText& resourceChannel, int64_t cacheBuster);
    static OptText GetLastKnownGoodKey(const OptText& packageName, const OptText& platformFolder,
                                       const OptText& resourceChannel);
};

class YooAssetRecoveryPolicy {
public:
    static constexpr double LocalManifestActivationTimeoutSeconds = 5;
    static bool CanAttemptLastKnownGood(const OptText& packageVersion, bool cachedHashExists,
                                        bool cachedManifestExists);
    static bool CanUseLastKnownGood(bool manifestLoaded, int missingBundleCount);
    static bool IsLocalManifestActivationTimedOut(double elapsedSeconds);
};

class YooAssetBuildinReusePolicy {
public:
    static bool ShouldImportBeforeRemoteDownload(int pendingDownloadCount);
};

class YooAssetStartupGate {
public:
    static bool CanEnterGame(bool packageReady, bool atlasReady, bool spriteAssetReady,
                             bool allowLocalOnlyDegradedEntry);
};

/// Rules of development runs and of the package build; the start-up road on a device does not consult them.
class YooAssetEditorResourceModePolicy {
public:
    static bool ShouldUseSimulatedPackage(bool useHotUpdateResources) { return !useHotUpdateResources; }
    static OptText ResolveRemoteServerUrl(bool useHotUpdateResources, const OptText& cdnServerUrl);
};
class YooAssetVersionPolicy {
public:
    static OptText ResolveRequired(const OptText& explicitVersion);
    static bool CanCreateBuildOutput(const OptText& versionDirectory);
};
class YooAssetCatalogPolicy {
public:
    static bool MatchesIdentity(const OptText& expectedPackageName, const OptText& expectedPackageVersion,
                                const OptText& catalogPackageName, const OptText& catalogPackageVersion);
};

namespace assets_text {
bool isBlank(const OptText& s);
std::string trim(const OptText& s);
std::string withoutTrailingSlashes(std::string s);
std::string withoutOuterSlashes(std::string s);
bool equalsIgnoreCase(std::string_view a, std::string_view b);
bool startsWithIgnoreCase(std::string_view s, std::string_view prefix);
}  // namespace assets_text
