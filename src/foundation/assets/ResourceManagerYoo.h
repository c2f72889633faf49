#pragma once
#include <any>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <unordered_map>
#include <vector>

#include "engine/package/PackageRuntime.h"
#include "engine/render/Sprite.h"
#include "engine/routines/Routine.h"
#include "foundation/assets/AssetTypes.h"
#include "foundation/assets/YooAssetPolicies.h"
#include "foundation/assets/YooLegacyAddressMap.h"
#include "foundation/core/FSMSystem.h"

namespace engine {
class Component;
class GameObject;
}  // namespace engine

/// How the package is run: from the remote with a cache (host), or from the shipped files alone (offline).
enum class EPlayMode { EditorSimulateMode = 0, OfflinePlayMode = 1, HostPlayMode = 2, WebPlayMode = 3 };
const char* playModeName(EPlayMode mode);

/// The files shipped in "BuildinCatalog.json": the bundle files the client carries.
struct BuildinCatalogWrapperDto {
    std::string BundleGUID;
    std::string FileName;
};
struct BuildinCatalogJsonDto {
    std::string PackageName;
    std::string PackageVersion;
    std::vector<BuildinCatalogWrapperDto> Wrappers;
    static std::optional<BuildinCatalogJsonDto> parse(const std::string& text);
};

/// The client's one asset package. At every start `InitAndDownload` brings it up along one of three roads, in this
/// order of preference: the version the content server offers for this build's channel (downloaded completely), the
/// last version an earlier start downloaded completely, or the version shipped with the client. Afterwards
/// `IsReady` tells the loaders whether they may load from it.
class ResourceManagerYoo : public foundation::Singleton<ResourceManagerYoo> {
public:
    using ProgressCb = std::function<void(float, std::string)>;
    using ProgressWithSizeCb = std::function<void(float, std::string, int64_t, int64_t)>;

    // The pauses between retries are game seconds, like every fixed wait of a routine.
    static constexpr int RemoteVersionMaxRetry = 5;
    static constexpr float RemoteVersionRetryWaitSeconds = 5.0f;
    static constexpr int RemoteVersionRequestTimeoutSeconds = 5;
    static constexpr int HotUpdateOpMaxRetry = 5;
    static constexpr float HotUpdateOpRetryWaitSeconds = 5.0f;

    /// Names every remote file of one initialisation: the version pointer of the channel at the platform root, the
    /// files of a version in its folder; nothing at all when remote requests are not allowed.
    class HostRemoteServices : public engine::package::RemoteServices {
    public:
        HostRemoteServices(std::string platformRoot, std::string packageName, std::string resourceChannel,
                           bool allowRemoteRequests);
        std::string mainUrl(const std::string& fileName) override { return BuildUrl(fileName); }
        std::string fallbackUrl(const std::string& fileName) override { return BuildUrl(fileName); }
        std::string BuildUrl(const std::string& fileName) const;
        std::string PackageVersion;

    private:
        const std::string _platformRoot;
        const std::string _packageName;
        const std::string _resourceChannel;
        const bool _allowRemoteRequests;
    };

    ResourceManagerYoo();

    // ---- where things are (set at start from the build's folders and configuration)
    /// The folder of read-only files shipped with the client, and the persistent data folder.
    static inline std::string BuildinRoot;
    static inline std::string PersistentDataPath;
    static std::string CdnRemoteServerURL();
    static std::string LocalRemoteServerURL();
    static std::string CompanyNetworkResourceServerURL();
    /// Hooks of the session floor: whether the service server in use is the test one, and whether it is the local
    /// development one.
    static inline std::function<bool()> usesTestServiceServer;
    static inline std::function<bool()> usesLocalServiceServer;
    static inline std::function<bool()> endpointBootstrapApplied;

    std::string remoteServerURL() const;
    std::string GetPlatformFolder() const;
    static std::string GetEndpointPlatformKey();
    static std::string GetEndpointFileName(const std::string& platformKey = {});
    static std::string GetLegacyEndpointFileName();
    static std::string GetEndpointFileUrl(const std::string& bootstrapBaseUrl, const std::string& platformKey = {});
    static std::string GetLegacyEndpointFileUrl(const std::string& bootstrapBaseUrl);
    static bool TryParseEndpointContent(const OptText& text, OptText& serviceUrl, OptText& clientKey);
    static OptText NormalizePackageVersion(const OptText& raw);
    static int ComparePackageVersion(const OptText& a, const OptText& b);
    OptText ActivePackageVersion() const;
    OptText GetLastKnownGoodVersionKey() const;
    OptText GetLastKnownGoodVersion() const;
    void SaveLastKnownGoodVersion(const OptText& version);
    std::string GetBuildinPackageRoot() const;
    std::string GetBuildinPackageVersionPath() const;
    OptText GetCachePackageRoot() const { return std::nullopt; }
    std::string GetResolvedCachePackageRoot() const;
    bool GetCachedManifestFileState(const OptText& version, bool& hashExists, bool& manifestExists,
                                    std::string& hashPath, std::string& manifestPath) const;
    std::string GetHostPlatformRoot(const std::string& baseUrl) const;

    // ---- the road
    engine::Routine InitAndDownload(EPlayMode playMode, OptText serverUrl, ProgressCb progressCb,
                                    ProgressWithSizeCb progressWithSizeCb = nullptr, bool allowRemoteUpdate = true);

    bool IsReady() const;
    bool IsInitAndDownloadCompleted = false;
    bool SkipHotDownload = false;
    OptText LastBuildinPackageVersion;
    bool UsedOfflineFallback = false;
    const std::string packageName = "DefaultPackage";
    std::shared_ptr<engine::package::AssetPackage> defaultPackage;
    bool initialized = false;
    /// The active package's files, or null before the bring-up.
    engine::Ref<engine::Package> package() const;
    static inline std::unordered_map<std::string, engine::SpriteRef> _spriteCache;

    // ---- loading (every load needs an activated package, even before the bring-up's road has ended)
    /// Whether the active package knows an address.
    bool CheckLocationValid(const std::string& address) const;
    /// The active package's asset records, in manifest order; empty without one.
    std::vector<engine::package::AssetRecord> GetAllAssetInfos() const;
    /// The first address whose bare file name (no folder, no extension) is the address's, ignoring case.
    OptText DebugFindSimilarAddress(const std::string& address) const;
    /// Lists the addresses holding a keyword on the debug log; nothing shows in a shipped client.
    void DebugListAllAssets(const std::string& keyword) const;
    /// Assets are never read from the editor's folders here.
    static bool UseEditorLocalAssets() { return false; }
    /// An address the package knows for one it does not: the address's other usual spellings, then any asset of
    /// the same bare file name.
    OptText TryConvertAddress(const std::string& address) const;

    /// A typed load at an address: the asset, or null when no package is active, the address is unknown, the
    /// asset is of another kind or it is damaged. The package keeps what it loaded.
    template <class T>
    std::shared_ptr<const T> LoadAssetSync(const std::string& address);
    /// The same over the next frame; `done` is called exactly once, with null on any failure.
    template <class T>
    engine::Routine LoadAssetAsync(std::string address, std::function<void(std::shared_ptr<const T>)> done);

    engine::SpriteRef GetSpriteFromAtlas(const engine::Ref<engine::Atlas>& atlas, const std::string& spriteName) const;
    engine::Ref<engine::Atlas> LoadAtlasSync(const std::string& atlasKey);
    engine::Routine LoadAtlasAsync(std::string atlasKey, std::function<void(engine::Ref<engine::Atlas>)> onLoaded);
    /// A text sprite asset (the sprites that stand for characters in rich text).
    engine::Routine LoadSpriteAssetAsync(std::string address, std::function<void(engine::Ref<engine::Atlas>)> onLoaded);
    /// A picture, from the sprites already loaded when it is one of them.
    engine::SpriteRef LoadSpriteSync(const std::string& address);
    /// Loads a picture over the next frame; `onLoaded`(nothing) when no package is active, no call when the load
    /// fails.
    engine::Routine LoadSpriteAsync(std::string address, std::function<void(engine::SpriteRef)> onLoaded);

    using Param = std::any;
    using Instantiated = std::function<void(Param, engine::GameObject*)>;
    using NotServed = std::function<void(std::string)>;
    /// A new object from the template at an address (or at the address it converts to): success(param, object),
    /// or fail(the address as given).
    engine::Routine InstantiateAsync(std::string address, Param param, Instantiated success, NotServed fail);
    /// The same, reported as `onLoaded`(object or null), exactly once.
    engine::Routine LoadAndInstantiateAsync(std::string address, std::function<void(engine::GameObject*)> onLoaded);
    /// Starts the routine above on the runner's object.
    void LoadAndInstantiateAsync(std::string address, std::function<void(engine::GameObject*)> onLoaded,
                                 engine::Component& runner);

    // The steps of the road; each reports its outcome to the callback given last.
    engine::Routine StandardRunHostPlayMode(OptText serverUrl, ProgressCb progressCb, ProgressWithSizeCb sizeCb);
    engine::Routine StandardInitializeHostPackage(std::string platformRoot, std::string tip, ProgressCb progressCb,
                                                  ProgressWithSizeCb sizeCb, std::function<void(bool)> onDone,
                                                  bool allowRemoteRequests);
    engine::Routine StandardInitializeFreshPackage(engine::package::HostParameters parameters, std::string tip,
                                                   ProgressCb progressCb, ProgressWithSizeCb sizeCb,
                                                   std::function<void(bool)> onDone);
    engine::Routine ReadBuildinPackageVersionAsync(std::function<void(OptText)> onDone);
    engine::Routine OfficialRequestPackageVersionWithRetry(std::function<void(OptText)> onDone, ProgressCb progressCb);
    engine::Routine TryUpdatePackageManifest(std::string version, int maxRetry, std::string tip, ProgressCb progressCb,
                                             std::function<void(bool)> onDone);
    engine::Routine ImportBuildinBundlesToCache(ProgressCb progressCb, ProgressWithSizeCb sizeCb);
    engine::Routine ReadBuildinCatalogJsonAsync(std::function<void(std::optional<BuildinCatalogJsonDto>)> onDone);
    engine::Routine OfficialDownloadPackageFiles(ProgressCb progressCb, ProgressWithSizeCb sizeCb,
                                                 std::function<void(bool)> onDone);
    engine::Routine StandardEnterLocalFallback(std::string platformRoot, ProgressCb progressCb,
                                               ProgressWithSizeCb sizeCb);
    engine::Routine StandardTryActivateLastKnownGood(std::string platformRoot, ProgressCb progressCb,
                                                     ProgressWithSizeCb sizeCb, std::function<void(bool)> onDone);
    engine::Routine StandardActivateBuildinPackage(ProgressCb progressCb, ProgressWithSizeCb sizeCb,
                                                   std::function<void(OptText)> onDone, std::string platformRoot);
    /// The development road: a fresh package activated from whatever version its remote names.
    engine::Routine StandardInitializeAndActivateLocalPackage(engine::package::HostParameters parameters,
                                                              std::string tip, ProgressCb progressCb,
                                                              ProgressWithSizeCb sizeCb,
                                                              std::function<void(OptText)> onDone);
    engine::Routine InstallBuildinManifestToCache(std::string buildinVersion, std::function<void(bool)> onDone);
    static engine::Routine WaitForLocalManifestActivation(std::shared_ptr<engine::package::Operation> operation,
                                                          std::function<void(bool)> onDone);
    void StandardDestroyCurrentPackage();
    void StandardMarkReady(const ProgressCb& progressCb, const ProgressWithSizeCb& sizeCb, const std::string& tip);
    static void StandardReport(const ProgressCb& progressCb, const ProgressWithSizeCb& sizeCb, float progress,
                               const std::string& message);

private:
    /// Whether a package is activated, which every load needs.
    bool loadGuard() const { return initialized && packageValid(); }
    bool packageValid() const { return defaultPackage && defaultPackage->isValid(); }
    std::shared_ptr<HostRemoteServices> _hostRemoteServices;
    /// Assets read from the active package's bytes (skeletons, sounds, templates, texts), by type and address.
    std::unordered_map<std::string, std::shared_ptr<const void>> _loaded;
};
