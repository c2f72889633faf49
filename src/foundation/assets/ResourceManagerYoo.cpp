/*
 * Brings the asset package up and then serves sprites, atlases, skeletons, sounds, templates and
 * texts from it by address. InitAndDownload chooses the road by play mode: a host run asks for the
 * remote version, activates its manifest and downloads what is missing, and a step that fails
 * there leads to the last version known to be complete, then to the resources shipped with the
 * client. The roads share defaultPackage, the initialized flag and _hostRemoteServices, and each
 * new initialization destroys the previous package first. Steps are coroutines that hand their
 * result to a callback, which the caller stores in a local before going on. The typed loads at the
 * end pass a guard first and keep what they read until the package is destroyed.
 */
#include "foundation/assets/ResourceManagerYoo.h"

#include <fmt/format.h>

#include <filesystem>

#include "engine/animation/SkeletonData.h"
#include "engine/audio/Audio.h"
#include "engine/core/Log.h"
#include "engine/json/Json.h"
#include "engine/layout/Layouts.h"
#include "engine/package/Atlas.h"
#include "engine/scene/Component.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Time.h"
#include "engine/storage/PreferenceStore.h"
#include "foundation/assets/YooAssetBuildinFiles.h"
#include "foundation/core/BuildConfig.h"
#include "foundation/core/Locale.h"
#include "foundation/core/Log.h"
#include "foundation/core/SettingInfo.h"
#include "foundation/core/TimeControl.h"

namespace fs = std::filesystem;
using foundation::Locale;
using foundation::Log;
using foundation::SettingInfo;
using namespace assets_text;
using engine::package::PackageRuntime;

// The text goes into the message for an unsupported play mode, so a value outside the enum must
// still give a name: it falls past the switch to "Unknown".
const char* playModeName(EPlayMode mode) {
    switch (mode) {
        case EPlayMode::EditorSimulateMode:
            return "EditorSimulateMode";
        case EPlayMode::OfflinePlayMode:
            return "OfflinePlayMode";
        case EPlayMode::HostPlayMode:
            return "HostPlayMode";
        case EPlayMode::WebPlayMode:
            return "WebPlayMode";
    }
    return "Unknown";
}

namespace {
// With an empty folder the file comes back as it is, so an unset root gives a relative path
// instead of one that starts at the file system's root.
std::string joinPath(const std::string& folder, const std::string& file) {
    return folder.empty() ? file : (fs::path(folder) / file).string();
}
}  // namespace

// Absent fields keep their defaults, so a catalog without "Wrappers" still parses, with an empty
// list. Text that is not a JSON object, or a conversion that throws, gives nothing at all instead
// of a half-filled catalog.
std::optional<BuildinCatalogJsonDto> BuildinCatalogJsonDto::parse(const std::string& text) {
    auto json = engine::Json::tryParse(text);
    if (!json || !json->isObject()) return std::nullopt;
    try {
        BuildinCatalogJsonDto dto;
        auto j = *json;
        if (j.contains("PackageName")) dto.PackageName = j["PackageName"].asText();
        if (j.contains("PackageVersion")) dto.PackageVersion = j["PackageVersion"].asText();
        // Anything but an array is passed over here, which leaves Wrappers empty; the import
        // treats that the same as a catalog it could not read.
        if (j.contains("Wrappers") && j["Wrappers"].isArray())
            for (engine::Json w : j["Wrappers"].elements()) {
                BuildinCatalogWrapperDto item;
                if (w.contains("BundleGUID")) item.BundleGUID = w["BundleGUID"].asText();
                if (w.contains("FileName")) item.FileName = w["FileName"].asText();
                dto.Wrappers.push_back(std::move(item));
            }
        return dto;
    } catch (const std::exception&) {
        return std::nullopt;
    }
}

// ---- the URL provider

ResourceManagerYoo::HostRemoteServices::HostRemoteServices(std::string platformRoot, std::string packageName,
                                                           std::string resourceChannel, bool allowRemoteRequests)
    : _platformRoot(withoutTrailingSlashes(std::move(platformRoot))),
      _packageName(std::move(packageName)),
      _resourceChannel(std::move(resourceChannel)),
      _allowRemoteRequests(allowRemoteRequests) {}

// Version files lie directly under the platform root, because they are asked for before any
// version is known; other files lie in the folder of PackageVersion. With root "R/PC" and
// PackageVersion "1.2", a mapped name "a.bundle" gives "R/PC/1.2/a.bundle", while "x.version"
// gives "R/PC/x.version". Without leave for remote requests the address is empty, whatever the
// file.
std::string ResourceManagerYoo::HostRemoteServices::BuildUrl(const std::string& fileName) const {
    if (!_allowRemoteRequests) return {};
    if (fileName.empty()) return _platformRoot;
    // The mapping comes before the suffix test, so it is the name for the resource channel, not
    // the one asked for, that decides which folder is used.
    auto name = YooAssetResourceChannelPolicy::MapRemoteVersionFileName(fileName, _packageName, _resourceChannel);
    bool versionFile = name.size() >= 8 && equalsIgnoreCase(std::string_view(name).substr(name.size() - 8), ".version");
    // The size test guards the subtraction: a name shorter than the eight characters of ".version"
    // would make the start position wrap round.
    if (versionFile || PackageVersion.empty()) return _platformRoot + "/" + name;
    return _platformRoot + "/" + PackageVersion + "/" + name;
}

// ---- locations and records

ResourceManagerYoo::ResourceManagerYoo() = default;

std::string ResourceManagerYoo::CdnRemoteServerURL() { return foundation::BuildConfig::get("content_url"); }
std::string ResourceManagerYoo::LocalRemoteServerURL() { return foundation::BuildConfig::get("company_content_url"); }
std::string ResourceManagerYoo::CompanyNetworkResourceServerURL() { return LocalRemoteServerURL(); }

// The environment "local" settles the choice alone; "dev" goes to the local server only when the
// hook is set and says so. Any other case, an unset hook included, ends at the content server.
std::string ResourceManagerYoo::remoteServerURL() const {
    auto env = SettingInfo::build().serverEnvironment;
    if (env == "local") return LocalRemoteServerURL();
    if (env == "dev" && usesLocalServiceServer && usesLocalServiceServer()) return LocalRemoteServerURL();
    return CdnRemoteServerURL();
}

std::string ResourceManagerYoo::GetEndpointPlatformKey() { return "PC"; }

// The prefix follows the test server, but "live" has a further condition: the endpoint bootstrap
// must have been applied. So "dev" with the test hook true gives "test_PC", and "live" with the
// same hook gives "PC" until the bootstrap is in. Unset hooks count as false.
std::string ResourceManagerYoo::GetPlatformFolder() const {
    auto env = SettingInfo::build().serverEnvironment;
    bool test = usesTestServiceServer && usesTestServiceServer();
    bool endpoint = endpointBootstrapApplied && endpointBootstrapApplied();
    bool prefix = (env == "dev" && test) || (env == "live" && endpoint && test);
    return (prefix ? "test_" : "") + GetEndpointPlatformKey();
}

// An empty platform key stands for this client's own, so the name ends in "_PC.version"; the
// legacy name has no platform part at all.
std::string ResourceManagerYoo::GetEndpointFileName(const std::string& platformKey) {
    return std::string("endpoint_") + SettingInfo::endpointChannel + "_" +
           (platformKey.empty() ? GetEndpointPlatformKey() : platformKey) + ".version";
}
std::string ResourceManagerYoo::GetLegacyEndpointFileName() {
    return std::string("endpoint_") + SettingInfo::endpointChannel + ".version";
}
std::string ResourceManagerYoo::GetEndpointFileUrl(const std::string& bootstrapBaseUrl,
                                                   const std::string& platformKey) {
    return withoutTrailingSlashes(bootstrapBaseUrl) + "/" + GetEndpointFileName(platformKey);
}
std::string ResourceManagerYoo::GetLegacyEndpointFileUrl(const std::string& bootstrapBaseUrl) {
    return withoutTrailingSlashes(bootstrapBaseUrl) + "/" + GetLegacyEndpointFileName();
}

// Takes the first two non-empty lines as service address and client key and ignores the rest.
// "A\r\n\r\nB\r\n" gives A and B. Both outputs are cleared first, but one may be filled when the
// answer is false, so callers must go by the return value.
bool ResourceManagerYoo::TryParseEndpointContent(const OptText& text, OptText& serviceUrl, OptText& clientKey) {
    serviceUrl.reset();
    clientKey.reset();
    if (isBlank(text)) return false;
    std::vector<std::string> pieces;
    size_t at = 0;
    const std::string& s = *text;
    while (at <= s.size()) {
        // Cutting at either line-break character makes "\r\n" yield an empty piece between the
        // two, which the next test drops; so both styles of line end read alike.
        auto end = s.find_first_of("\r\n", at);
        auto piece = s.substr(at, end == std::string::npos ? std::string::npos : end - at);
        if (!piece.empty()) pieces.push_back(piece);
        if (end == std::string::npos) break;
        at = end + 1;
    }
    if (pieces.size() < 2) return false;
    serviceUrl = trim(pieces[0]);
    clientKey = trim(pieces[1]);
    // A line of blanks alone counts as a piece above and is empty only after trimming, so it is
    // refused here.
    return !serviceUrl->empty() && !clientKey->empty();
}

// Gives the one form in which versions are compared, stored and put into file names. Line breaks
// inside the text go as well as those round it: "1.2\n" and "1.\n2" both become "1.2". Blank input
// gives nothing, so a present result is never empty.
OptText ResourceManagerYoo::NormalizePackageVersion(const OptText& raw) {
    if (isBlank(raw)) return std::nullopt;
    std::string s;
    for (char c : trim(raw))
        if (c != '\r' && c != '\n') s += c;
    if (s.empty()) return std::nullopt;
    return s;
}

// Returns -1, 0 or 1. A missing version is lower than a present one, and two missing ones are
// equal. Otherwise the dotted parts are compared as numbers from the left, so "1.10" is higher
// than "1.9" though it sorts lower as text.
int ResourceManagerYoo::ComparePackageVersion(const OptText& a, const OptText& b) {
    auto na = NormalizePackageVersion(a), nb = NormalizePackageVersion(b);
    if (!na) return nb ? -1 : 0;
    if (!nb) return 1;
    if (equalsIgnoreCase(*na, *nb)) return 0;
    // Drops one leading "v" and turns each dotted piece into a number. A piece that is empty, too
    // large or not wholly a number counts as 0, so "v1.2b.3" becomes 1, 0, 3.
    auto parts = [](std::string s) {
        if (!s.empty() && (s[0] == 'v' || s[0] == 'V')) s.erase(0, 1);
        std::vector<long long> out;
        size_t at = 0;
        while (true) {
            auto cut = s.find('.', at);
            auto piece = s.substr(at, cut == std::string::npos ? std::string::npos : cut - at);
            long long v = 0;
            try {
                size_t used = 0;
                v = std::stoll(piece, &used);
                // stoll stops quietly at the first character that is no digit; without this check
                // "2b" would count as 2.
                if (used != piece.size()) v = 0;
            } catch (const std::exception&) {
                v = 0;
            }
            out.push_back(v);
            if (cut == std::string::npos) return out;
            at = cut + 1;
        }
    };
    auto pa = parts(*na), pb = parts(*nb);
    // The shorter version is filled up with zeros: "1.2" and "1.2.0" are equal, and "1.2.1" is
    // higher than both.
    for (size_t i = 0; i < std::max(pa.size(), pb.size()); ++i) {
        long long x = i < pa.size() ? pa[i] : 0, y = i < pb.size() ? pb[i] : 0;
        if (x != y) return x < y ? -1 : 1;
    }
    return 0;
}

// While no package is active, or its version is blank, the answer is the version read from the
// built-in resources, which may itself be missing.
OptText ResourceManagerYoo::ActivePackageVersion() const {
    if (defaultPackage && defaultPackage->isValid()) {
        auto v = NormalizePackageVersion(defaultPackage->activeVersion());
        if (v) return v;
    }
    return NormalizePackageVersion(LastBuildinPackageVersion);
}

// The key depends on package, platform folder and resource channel, so a switch between test and
// live folders looks up a different stored version.
OptText ResourceManagerYoo::GetLastKnownGoodVersionKey() const {
    return YooAssetResourceChannelPolicy::GetLastKnownGoodKey(packageName, GetPlatformFolder(),
                                                              SettingInfo::resourceChannel);
}

// The stored text is checked against the current channel again on reading, so a version the policy
// refuses for this channel is treated as if none were stored.
OptText ResourceManagerYoo::GetLastKnownGoodVersion() const {
    auto key = GetLastKnownGoodVersionKey();
    if (!key) return std::nullopt;
    auto v = NormalizePackageVersion(engine::PreferenceStore::current().getText(*key));
    if (!YooAssetResourceChannelPolicy::IsPackageVersionCompatible(v, SettingInfo::resourceChannel))
        return std::nullopt;
    return v;
}

// Stores the version a later start may fall back on. The host run calls it after the download has
// succeeded; calling it earlier would record a version whose files are not all there.
void ResourceManagerYoo::SaveLastKnownGoodVersion(const OptText& version) {
    auto v = NormalizePackageVersion(version);
    auto key = GetLastKnownGoodVersionKey();
    // Besides guarding the channel, this check must have refused a missing version, because v is
    // dereferenced on the next line.
    if (!key || !YooAssetResourceChannelPolicy::IsPackageVersionCompatible(v, SettingInfo::resourceChannel)) return;
    engine::PreferenceStore::current().setText(*key, *v);
    engine::PreferenceStore::current().save();
}

std::string ResourceManagerYoo::GetBuildinPackageRoot() const {
    return joinPath(joinPath(BuildinRoot, "yoo"), packageName);
}

// The runtime's own name for the version file is used when it gives one; the fixed name covers a
// package name for which it gives an empty text.
std::string ResourceManagerYoo::GetBuildinPackageVersionPath() const {
    auto name = PackageRuntime::versionFileName(packageName);
    return joinPath(GetBuildinPackageRoot(), name.empty() ? "DefaultPackage.version" : name);
}

// An explicit cache root is taken as it stands, without the package name added. Otherwise the root
// is the persistent folder, then the runtime's cache folder if it has one, then the package name.
std::string ResourceManagerYoo::GetResolvedCachePackageRoot() const {
    if (auto explicitRoot = GetCachePackageRoot(); explicitRoot && !explicitRoot->empty()) return *explicitRoot;
    std::string folder = PackageRuntime::kDefaultCacheFolder;
    return folder.empty() ? joinPath(PersistentDataPath, packageName)
                          : joinPath(joinPath(PersistentDataPath, folder), packageName);
}

// Tells whether both manifest files of a version lie in the cache, and where. All four outputs are
// reset first, so a refused version leaves the paths empty and both flags false. The answer is
// true only when both files exist; either one alone is not enough.
bool ResourceManagerYoo::GetCachedManifestFileState(const OptText& version, bool& hashExists, bool& manifestExists,
                                                    std::string& hashPath, std::string& manifestPath) const {
    hashExists = manifestExists = false;
    hashPath.clear();
    manifestPath.clear();
    try {
        auto v = trim(version);
        // The version becomes part of two file names, so it must be a plain file name before a
        // path is built from it.
        if (v.empty() || !engine::package::isPlainFileName(v)) return false;
        auto folder = joinPath(GetResolvedCachePackageRoot(), PackageRuntime::kManifestFolder);
        hashPath = joinPath(folder, PackageRuntime::hashFileName(packageName, v));
        manifestPath = joinPath(folder, PackageRuntime::manifestFileName(packageName, v));
        hashExists = fs::is_regular_file(hashPath);
        manifestExists = fs::is_regular_file(manifestPath);
    } catch (const std::exception&) {
        // A file system error may strike after the first flag was set; clearing both keeps a half
        // answer from getting out.
        hashExists = manifestExists = false;
    }
    return hashExists && manifestExists;
}

// An empty base address means the server for the current environment. "H/" as base gives "H/PC",
// or "H/test_PC" when the platform folder has its prefix.
std::string ResourceManagerYoo::GetHostPlatformRoot(const std::string& baseUrl) const {
    auto base = baseUrl.empty() ? remoteServerURL() : baseUrl;
    return withoutTrailingSlashes(base) + "/" + GetPlatformFolder();
}

// ---- state

bool ResourceManagerYoo::IsReady() const {
    // initialized says that a road has activated a manifest; IsInitAndDownloadCompleted is set
    // later, when that road is marked ready. Both are needed, and so is a package that is still
    // valid.
    return initialized && IsInitAndDownloadCompleted && defaultPackage && defaultPackage->isValid();
}

// Gives the active package, or an empty reference when there is none, so a caller that has waited
// a frame can ask again and test the result.
engine::Ref<engine::Package> ResourceManagerYoo::package() const {
    return defaultPackage && defaultPackage->isValid() ? defaultPackage->active() : engine::Ref<engine::Package>{};
}

// Sends one progress step to whichever callbacks are set, on a scale of 0 to 100. The byte counts
// go out as -1 because these steps have none; the download reports its own counts directly.
void ResourceManagerYoo::StandardReport(const ProgressCb& progressCb, const ProgressWithSizeCb& sizeCb, float progress,
                                        const std::string& message) {
    progress = std::clamp(progress, 0.f, 100.f);
    if (progressCb) progressCb(progress, message);
    if (sizeCb) sizeCb(progress, message, -1, -1);
}

// Works readiness out from the state instead of taking the caller's word, so a road must set
// initialized before it calls this. If the package is not valid after all, progress falls back to
// 0 with the message that the package is not ready, and the caller's tip is dropped.
void ResourceManagerYoo::StandardMarkReady(const ProgressCb& progressCb, const ProgressWithSizeCb& sizeCb,
                                           const std::string& tip) {
    IsInitAndDownloadCompleted = initialized && defaultPackage && defaultPackage->isValid();
    if (IsInitAndDownloadCompleted)
        StandardReport(progressCb, sizeCb, 100, tip);
    else
        StandardReport(progressCb, sizeCb, 0, std::string("资源包未就绪"));
}

// Lets go of the package and of all that was read from its bytes, and takes back both readiness
// flags. It may be called when nothing is there.
void ResourceManagerYoo::StandardDestroyCurrentPackage() {
    auto package = defaultPackage;
    // The runtime may still hold a package of this name though our pointer is empty; it must go
    // too, or the next initialization would find it and reuse it.
    if (!package && PackageRuntime::initialized()) package = PackageRuntime::getPackage(packageName);
    if (package) {
        package->destroyAsync();  // finishes at once: nothing of ours runs in the background
        PackageRuntime::removePackage(package->name());
    }
    defaultPackage = nullptr;
    // These assets are keyed by type and path, not by version; kept on, they would be served in
    // place of the next package's files of the same path.
    _loaded.clear();
    initialized = false;
    IsInitAndDownloadCompleted = false;
}

// ---- the road

engine::Routine ResourceManagerYoo::InitAndDownload(EPlayMode playMode, OptText serverUrl, ProgressCb progressCb,
                                                    ProgressWithSizeCb sizeCb, bool allowRemoteUpdate) {
    // The results of an earlier run are cleared before the first wait, so nothing can read the old
    // state as ready while this run is under way.
    LastBuildinPackageVersion.reset();
    initialized = IsInitAndDownloadCompleted = SkipHotDownload = UsedOfflineFallback = false;
    if (!PackageRuntime::initialized()) PackageRuntime::initialize();
    if (playMode == EPlayMode::HostPlayMode && allowRemoteUpdate) {
        co_await StandardRunHostPlayMode(serverUrl, progressCb, sizeCb);
    } else if (playMode == EPlayMode::HostPlayMode) {
        // Host mode without leave to update goes straight to the local resources and asks the
        // network for nothing. The platform root is still handed on, since the initialization
        // takes one in any case.
        SkipHotDownload = true;
        co_await StandardEnterLocalFallback(GetHostPlatformRoot(serverUrl.value_or("")), progressCb, sizeCb);
    } else if (playMode == EPlayMode::OfflinePlayMode) {
        OptText version;
        // Offline mode goes to the built-in package directly and does not try the last known good
        // version; UsedOfflineFallback stays false, because here this is the chosen road and not a
        // retreat. The empty root does no harm, as this road builds its URL provider with remote
        // requests off.
        co_await StandardActivateBuildinPackage(progressCb, sizeCb, [&version](OptText v) { version = v; }, "");
        if (version) StandardMarkReady(progressCb, sizeCb, std::string("已使用包内资源"));
    } else {
        StandardReport(progressCb, sizeCb, 0,
                       Locale::format(std::string("不支持的资源运行模式: {0}"), {std::string(playModeName(playMode))}));
    }
}

// The steps depend on one another: package, remote version, manifest, import, download. The
// fallback is entered at most once, and the routine ends after it, because the fallback marks
// readiness or failure itself.
engine::Routine ResourceManagerYoo::StandardRunHostPlayMode(OptText serverUrl, ProgressCb progressCb,
                                                            ProgressWithSizeCb sizeCb) {
    auto platformRoot = GetHostPlatformRoot(serverUrl.value_or(""));
    bool ok = false;
    co_await StandardInitializeHostPackage(
        platformRoot, std::string("初始化资源包"), progressCb, sizeCb, [&ok](bool r) { ok = r; }, true);
    if (!ok) {
        co_await StandardEnterLocalFallback(platformRoot, progressCb, sizeCb);
        co_return;
    }
    // Read even though the remote version is wanted, so that ActivePackageVersion has something to
    // answer while the package has no version of its own. A failed read stores nothing and does
    // not stop the road.
    co_await ReadBuildinPackageVersionAsync([this](OptText v) { LastBuildinPackageVersion = v; });

    // Squeezes a step's own 0 to 100 into 15 points above a floor. With floor 20, a step reporting
    // 5 shows as 20.75; with floor 35, one reporting 40 shows as 41. The references stay good
    // across the waits because the callbacks are parameters held in this coroutine's frame.
    auto band = [&progressCb, &sizeCb](float floor) {
        return [&progressCb, &sizeCb, floor](float p, std::string message) {
            StandardReport(progressCb, sizeCb, floor + 15 * std::clamp(p / 100.f, 0.f, 1.f), message);
        };
    };
    OptText remote;
    co_await OfficialRequestPackageVersionWithRetry([&remote](OptText v) { remote = v; }, band(20));
    if (!remote) {
        co_await StandardEnterLocalFallback(platformRoot, progressCb, sizeCb);
        co_return;
    }
    // Must come before the manifest is asked for: from here on BuildUrl puts files in this
    // version's folder, where before it had only the platform root.
    if (_hostRemoteServices) _hostRemoteServices->PackageVersion = *remote;
    ok = false;
    co_await TryUpdatePackageManifest(*remote, HotUpdateOpMaxRetry, std::string("更新资源清单"), band(35),
                                      [&ok](bool r) { ok = r; });
    if (!ok || !defaultPackage || !defaultPackage->isValid()) {
        co_await StandardEnterLocalFallback(platformRoot, progressCb, sizeCb);
        co_return;
    }
    // This downloader is never started; it only counts what the cache lacks against the new
    // manifest. A count of -1 means that no downloader could be made, and the policy decides on
    // that too.
    auto counter = defaultPackage->createResourceDownloader(1, 0);
    int pending = counter ? counter->totalCount() : -1;
    if (YooAssetBuildinReusePolicy::ShouldImportBeforeRemoteDownload(pending)) {
        StandardReport(progressCb, sizeCb, 55, std::string("加载包内资源（不消耗流量）"));
        // The import gives no result, because its failure is not fatal: the download after it
        // counts again and fetches what is still missing.
        co_await ImportBuildinBundlesToCache(progressCb, sizeCb);
    }
    ok = false;
    co_await OfficialDownloadPackageFiles(progressCb, sizeCb, [&ok](bool r) { ok = r; });
    if (!ok) {
        co_await StandardEnterLocalFallback(platformRoot, progressCb, sizeCb);
        co_return;
    }
    // initialized has to be set before StandardMarkReady, which reads it; the version is saved
    // only now that every step has succeeded.
    initialized = true;
    SaveLastKnownGoodVersion(*remote);
    StandardMarkReady(progressCb, sizeCb, std::string("完成"));
}

engine::Routine ResourceManagerYoo::StandardInitializeHostPackage(std::string platformRoot, std::string tip,
                                                                  ProgressCb progressCb, ProgressWithSizeCb sizeCb,
                                                                  std::function<void(bool)> onDone,
                                                                  bool allowRemoteRequests) {
    // The old package goes before the new provider is made. The provider starts without a version,
    // so each road has to set PackageVersion once it knows which one it is activating.
    StandardDestroyCurrentPackage();
    _hostRemoteServices = std::make_shared<HostRemoteServices>(platformRoot, packageName, SettingInfo::resourceChannel,
                                                               allowRemoteRequests);
    // The provider is shared with the package, so a version set later through _hostRemoteServices
    // reaches the object the package was given.
    engine::package::HostParameters parameters{GetBuildinPackageRoot(), GetResolvedCachePackageRoot(),
                                               _hostRemoteServices};
    bool ok = false;
    co_await StandardInitializeFreshPackage(parameters, tip, progressCb, sizeCb, [&ok](bool r) { ok = r; });
    if (onDone) onDone(ok);
}

engine::Routine ResourceManagerYoo::StandardInitializeFreshPackage(engine::package::HostParameters parameters,
                                                                   std::string tip, ProgressCb progressCb,
                                                                   ProgressWithSizeCb sizeCb,
                                                                   std::function<void(bool)> onDone) {
    StandardReport(progressCb, sizeCb, 5, tip);
    // The package is looked up by name first and created only when the runtime has none, so one
    // left registered is used again.
    defaultPackage = PackageRuntime::getPackage(packageName);
    if (!defaultPackage) defaultPackage = PackageRuntime::createPackage(packageName);
    PackageRuntime::setDefaultPackage(defaultPackage);
    std::shared_ptr<engine::package::Operation> op;
    try {
        // Initialization can fail in two ways, by throwing here or by an operation that ends
        // without success. Both are logged and reach the caller as false.
        op = defaultPackage->initializeHost(std::move(parameters));
    } catch (const std::exception& e) {
        Log::w("[YooAsset] 初始化失败", e.what());
        if (onDone) onDone(false);
        co_return;
    }
    while (!op->done()) {
        // Maps the operation's share onto 5 to 20, so half done shows as 12.5; the steps after
        // this one start at 20 or above.
        StandardReport(progressCb, sizeCb, 5 + 15 * op->progress, tip);
        co_await engine::nextFrame();
    }
    if (!op->succeeded()) Log::w("[YooAsset] 初始化失败", op->error);
    if (onDone) onDone(op->succeeded());
}

// An unreadable file, an empty one and one holding only blanks all end as a missing version, so
// callers have a single case to test.
engine::Routine ResourceManagerYoo::ReadBuildinPackageVersionAsync(std::function<void(OptText)> onDone) {
    YooAssetBuildinFileReadResult read;
    co_await YooAssetBuildinFileReader::ReadText(GetBuildinPackageVersionPath(),
                                                 [&read](YooAssetBuildinFileReadResult r) { read = std::move(r); });
    OptText version;
    if (read.Succeeded && read.Text && !read.Text->empty()) version = NormalizePackageVersion(read.Text);
    if (onDone) onDone(version);
}

// Tries up to RemoteVersionMaxRetry times and calls onDone once, with the version or with nothing.
// Only a failed or empty answer leads to another try.
engine::Routine ResourceManagerYoo::OfficialRequestPackageVersionWithRetry(std::function<void(OptText)> onDone,
                                                                           ProgressCb progressCb) {
    auto report = [&progressCb](float p, const std::string& m) {
        if (progressCb) progressCb(p, m);
    };
    for (int attempt = 1; attempt <= RemoteVersionMaxRetry; ++attempt) {
        report(5, attempt == 1 ? std::string("获取版本号")
                               : Locale::format(std::string("获取版本号（重试 {0}/{1}）"),
                                                {std::to_string(attempt), std::to_string(RemoteVersionMaxRetry)}));
        // Each request gets at least 15 seconds, even if the configured timeout is shorter.
        // Without a package op is null, and the attempt counts as failed.
        auto op = defaultPackage
                      ? defaultPackage->requestPackageVersion(true, std::max(RemoteVersionRequestTimeoutSeconds, 15))
                      : nullptr;
        while (op && !op->done()) co_await engine::nextFrame();
        if (op && op->succeeded() && !op->packageVersion.empty()) {
            auto version = NormalizePackageVersion(op->packageVersion);
            // An answer of another resource channel ends the loop at once with nothing: the server
            // did reply, so this is not the network failure that the retries are for.
            if (YooAssetResourceChannelPolicy::IsPackageVersionCompatible(version, SettingInfo::resourceChannel)) {
                if (onDone) onDone(version);
            } else {
                Log::w("[YooAsset] 远端版本不属于当前资源渠道", version.value_or(""), SettingInfo::resourceChannel);
                if (onDone) onDone(std::nullopt);
            }
            co_return;
        }
        if (op) Log::w("[YooAsset] 获取版本号失败", op->error);
        // No wait follows the last attempt, so the fallback is not held up for nothing.
        if (attempt < RemoteVersionMaxRetry) {
            report(5, Locale::format(std::string("当前网络异常，5秒后重试（{0}/{1}）"),
                                     {std::to_string(attempt), std::to_string(RemoteVersionMaxRetry)}));
            co_await foundation::GameTimeManager::WaitForSeconds(RemoteVersionRetryWaitSeconds);
        }
    }
    if (onDone) onDone(std::nullopt);
}

// Here maxRetry is the number of tries in all, not of extra ones, and anything below 1 is raised
// to 1. Without a version or a package it answers false at once.
engine::Routine ResourceManagerYoo::TryUpdatePackageManifest(std::string version, int maxRetry, std::string tip,
                                                             ProgressCb progressCb, std::function<void(bool)> onDone) {
    auto report = [&progressCb](float p, const std::string& m) {
        if (progressCb) progressCb(p, m);
    };
    if (version.empty() || !defaultPackage) {
        if (onDone) onDone(false);
        co_return;
    }
    maxRetry = std::max(1, maxRetry);
    for (int i = 0; i < maxRetry; ++i) {
        // Each try moves the bar by one point of this step's own scale: in the host run's band
        // from 35, the first shows as 41 and the second as 41.15.
        report(40 + static_cast<float>(i),
               i == 0 ? tip
                      : tip + Locale::format(std::string("（重试 {0}/{1}）"),
                                             {std::to_string(i + 1), std::to_string(maxRetry)}));
        auto op = defaultPackage->updatePackageManifest(version, 60);
        while (!op->done()) co_await engine::nextFrame();
        if (op->succeeded()) {
            if (onDone) onDone(true);
            co_return;
        }
        Log::w("[YooAsset] 更新资源清单失败", version, op->error);
        if (i + 1 < maxRetry) {
            report(40, std::string("当前网络异常，5秒后重试"));
            co_await foundation::GameTimeManager::WaitForSeconds(HotUpdateOpRetryWaitSeconds);
        }
    }
    if (onDone) onDone(false);
}

// Gives the parsed list of bundles shipped with the client, or nothing when the file cannot be
// read, is empty or does not parse.
engine::Routine ResourceManagerYoo::ReadBuildinCatalogJsonAsync(
    std::function<void(std::optional<BuildinCatalogJsonDto>)> onDone) {
    YooAssetBuildinFileReadResult read;
    co_await YooAssetBuildinFileReader::ReadTextUntimed(
        joinPath(GetBuildinPackageRoot(), engine::package::kBuiltinCatalogFile),
        [&read](YooAssetBuildinFileReadResult r) { read = std::move(r); });
    std::optional<BuildinCatalogJsonDto> catalog;
    if (read.Succeeded && read.Text && !read.Text->empty()) catalog = BuildinCatalogJsonDto::parse(*read.Text);
    if (onDone) onDone(catalog);
}

// Copies shipped bundles into the cache so that they need not be downloaded. It reports no result:
// every way out, from a missing catalog to a partly failed import, leaves the rest to the
// download.
engine::Routine ResourceManagerYoo::ImportBuildinBundlesToCache(ProgressCb progressCb, ProgressWithSizeCb sizeCb) {
    std::optional<BuildinCatalogJsonDto> catalog;
    co_await ReadBuildinCatalogJsonAsync([&catalog](std::optional<BuildinCatalogJsonDto> c) { catalog = c; });
    if (!catalog || catalog->Wrappers.empty()) {
        Log::w("[YooAsset] 无法读取 BuildinCatalog，跳过首包导入兜底");
        co_return;
    }
    std::vector<std::string> paths;
    // Entries without a file name are left out, since joining one to the root would give the
    // folder itself as a bundle to import.
    for (auto& w : catalog->Wrappers)
        if (!w.FileName.empty()) paths.push_back(joinPath(GetBuildinPackageRoot(), w.FileName));
    if (paths.empty() || !defaultPackage) co_return;
    auto importer = defaultPackage->createResourceImporter(paths, 10, 3);
    if (!importer || importer->totalCount() == 0) {
        Log::i("[YooAsset] 首包导入跳过（缓存已齐或无可导入项）");
        co_return;
    }
    Log::i(
        fmt::format("[YooAsset] 开始从首包导入缓存 count={} bytes={}", importer->totalCount(), importer->totalBytes()));
    importer->onProgress = [&progressCb, &sizeCb](const engine::package::FileTransfer::Progress& p) {
        // A total below 1 would make the division meaningless, so the share stays 0. The share is
        // spread over 62 to 70, where the download's range begins; half the bytes show as 66.
        float share = p.totalBytes < 1 ? 0.f : static_cast<float>(p.currentBytes) / static_cast<float>(p.totalBytes);
        StandardReport(progressCb, sizeCb, 62 + 8 * share,
                       Locale::format(std::string("加载资源（此过程不消耗流量） {0}/{1}"),
                                      {std::to_string(p.currentCount), std::to_string(p.totalCount)}));
    };
    importer->start();
    while (!importer->done()) co_await engine::nextFrame();
    if (importer->succeeded())
        Log::i("[YooAsset] 首包导入缓存完成");
    else
        Log::w("[YooAsset] 首包导入未完全成功: " + importer->error);
}

// Makes up to HotUpdateOpMaxRetry passes and answers true when nothing is missing or a pass
// succeeds. Each pass makes a new downloader, so it counts afresh what is missing and does not
// repeat the whole list.
engine::Routine ResourceManagerYoo::OfficialDownloadPackageFiles(ProgressCb progressCb, ProgressWithSizeCb sizeCb,
                                                                 std::function<void(bool)> onDone) {
    for (int pass = 1; pass <= HotUpdateOpMaxRetry; ++pass) {
        auto downloader = defaultPackage ? defaultPackage->createResourceDownloader(10, 3) : nullptr;
        // Only a downloader that finds nothing missing is done; one that could not be made has checked nothing.
        if (downloader && downloader->totalCount() == 0) {
            StandardReport(progressCb, sizeCb, 90, std::string("无需下载"));
            if (onDone) onDone(true);
            co_return;
        }
        if (downloader) {
            // The download fills 70 to 95: 25 of 100 bytes show as 76.25. It calls both callbacks
            // itself, because StandardReport would replace the byte counts with -1. The captured
            // references live in this coroutine's frame, which outlasts the transfer it waits for.
            downloader->onProgress = [&progressCb, &sizeCb](const engine::package::FileTransfer::Progress& p) {
                float share =
                    p.totalBytes < 1 ? 0.f : static_cast<float>(p.currentBytes) / static_cast<float>(p.totalBytes);
                float progress = std::clamp(70 + 25 * share, 0.f, 100.f);
                auto text = Locale::format(std::string("下载中 {0}/{1}"),
                                           {std::to_string(p.currentCount), std::to_string(p.totalCount)});
                if (progressCb) progressCb(progress, text);
                if (sizeCb) sizeCb(progress, text, p.currentBytes, p.totalBytes);
            };
            downloader->start();
            while (!downloader->done()) co_await engine::nextFrame();
            if (downloader->succeeded()) {
                if (onDone) onDone(true);
                co_return;
            }
            Log::w("[YooAsset] 下载失败", pass, downloader->error);
        } else {
            Log::w("[YooAsset] 无法创建下载器", pass);
        }
        // Leaves before the wait, so the last failure is reported at once and no message announces
        // a pass that will not come.
        if (pass == HotUpdateOpMaxRetry) break;
        StandardReport(progressCb, sizeCb, 70,
                       Locale::format(std::string("当前网络异常，5秒后重试（{0}/{1}）"),
                                      {std::to_string(pass + 1), std::to_string(HotUpdateOpMaxRetry)}));
        co_await foundation::GameTimeManager::WaitForSeconds(HotUpdateOpRetryWaitSeconds);
    }
    if (onDone) onDone(false);
}

// Tries the last known good version first, because it may be newer than the one shipped, and then
// the built-in package. If neither can be used, both flags are cleared and progress ends at 0 with
// an error message.
engine::Routine ResourceManagerYoo::StandardEnterLocalFallback(std::string platformRoot, ProgressCb progressCb,
                                                               ProgressWithSizeCb sizeCb) {
    UsedOfflineFallback = true;
    bool lastKnownGood = false;
    co_await StandardTryActivateLastKnownGood(platformRoot, progressCb, sizeCb,
                                              [&lastKnownGood](bool r) { lastKnownGood = r; });
    if (lastKnownGood) {
        StandardMarkReady(progressCb, sizeCb, std::string("已使用本地完整资源"));
        co_return;
    }
    OptText version;
    co_await StandardActivateBuildinPackage(progressCb, sizeCb, [&version](OptText v) { version = v; }, platformRoot);
    if (version) {
        StandardMarkReady(progressCb, sizeCb, std::string("已使用包内资源"));
        co_return;
    }
    initialized = IsInitAndDownloadCompleted = false;
    StandardReport(progressCb, sizeCb, 0, std::string("资源加载失败，请检查安装包或网络"));
}

// Activates the stored version from the cache alone. The cheap checks on the version and its two
// manifest files come first, because the initialization after them destroys the current package.
// Every way out calls onDone exactly once.
engine::Routine ResourceManagerYoo::StandardTryActivateLastKnownGood(std::string platformRoot, ProgressCb progressCb,
                                                                     ProgressWithSizeCb sizeCb,
                                                                     std::function<void(bool)> onDone) {
    auto finish = [&onDone](bool r) {
        if (onDone) onDone(r);
    };
    auto version = GetLastKnownGoodVersion();
    if (!version) {
        finish(false);
        co_return;
    }
    bool hashExists = false, manifestExists = false;
    std::string hashPath, manifestPath;
    GetCachedManifestFileState(version, hashExists, manifestExists, hashPath, manifestPath);
    if (!YooAssetRecoveryPolicy::CanAttemptLastKnownGood(version, hashExists, manifestExists)) {
        finish(false);
        co_return;
    }
    bool ok = false;
    co_await StandardInitializeHostPackage(
        platformRoot, std::string("初始化本地缓存"), progressCb, sizeCb, [&ok](bool r) { ok = r; }, false);
    if (!ok || !defaultPackage) {
        finish(false);
        co_return;
    }
    // Set for the same reason as in the host run, though this provider has remote requests off and
    // answers with empty addresses.
    if (_hostRemoteServices) _hostRemoteServices->PackageVersion = *version;
    auto op = defaultPackage->updatePackageManifest(*version, 5);
    bool inTime = false;
    co_await WaitForLocalManifestActivation(op, [&inTime](bool r) { inTime = r; });
    // On a timeout the operation is still unfinished, so the package it works on is destroyed
    // before the built-in road starts.
    if (!inTime) {
        StandardDestroyCurrentPackage();
        finish(false);
        co_return;
    }
    bool loaded = op->succeeded() && defaultPackage->isValid();
    // Stays -1 unless the manifest loaded and the files could be counted, which keeps "not
    // counted" apart from 0, "nothing missing". For example, a loaded manifest with three absent
    // bundles gives 3.
    int missing = -1;
    if (loaded) {
        auto counter = defaultPackage->createResourceDownloader(1, 0);
        missing = counter ? counter->totalCount() : -1;
    }
    // A version judged unusable leaves its package in place; the built-in road that follows begins
    // by destroying it.
    bool usable = YooAssetRecoveryPolicy::CanUseLastKnownGood(loaded, missing);
    if (usable) initialized = true;
    finish(usable);
}

// Activates the version shipped with the client: initialize, read its version, put its manifest
// into the cache, then activate that manifest. Gives the version on success and nothing otherwise.
// A failure after the initialization destroys the package, so no half-made one stays behind.
engine::Routine ResourceManagerYoo::StandardActivateBuildinPackage(ProgressCb progressCb, ProgressWithSizeCb sizeCb,
                                                                   std::function<void(OptText)> onDone,
                                                                   std::string platformRoot) {
    auto finish = [&onDone](OptText v) {
        if (onDone) onDone(std::move(v));
    };
    bool ok = false;
    co_await StandardInitializeHostPackage(
        platformRoot, std::string("初始化包内资源"), progressCb, sizeCb, [&ok](bool r) { ok = r; }, false);
    if (!ok) {
        finish(std::nullopt);
        co_return;
    }
    StandardReport(progressCb, sizeCb, 25, std::string("读取包内资源版本"));
    OptText version;
    co_await ReadBuildinPackageVersionAsync([&version](OptText v) { version = v; });
    if (!version) {
        StandardDestroyCurrentPackage();
        finish(std::nullopt);
        co_return;
    }
    StandardReport(progressCb, sizeCb, 30, std::string("准备包内资源清单"));
    bool installed = false;
    // The activation below works on the manifest in the cache, so the shipped copy has to be there
    // before updatePackageManifest is called.
    co_await InstallBuildinManifestToCache(*version, [&installed](bool r) { installed = r; });
    if (!installed) {
        StandardDestroyCurrentPackage();
        finish(std::nullopt);
        co_return;
    }
    if (_hostRemoteServices) _hostRemoteServices->PackageVersion = *version;
    StandardReport(progressCb, sizeCb, 35, std::string("加载包内资源清单"));
    auto op = defaultPackage ? defaultPackage->updatePackageManifest(*version, 5) : nullptr;
    bool inTime = false;
    co_await WaitForLocalManifestActivation(op, [&inTime](bool r) { inTime = r; });
    // inTime is true only for an operation that exists and has finished, which is why op may be
    // dereferenced after it without a null check.
    if (inTime && op->succeeded() && defaultPackage && defaultPackage->isValid()) {
        LastBuildinPackageVersion = version;
        initialized = true;
        finish(version);
        co_return;
    }
    StandardDestroyCurrentPackage();
    finish(std::nullopt);
}

// Differs from the built-in road in that the caller brings the parameters and the package itself
// is asked for its version; no manifest is installed and the shared URL provider is not replaced.
// Gives the activated version, or nothing.
engine::Routine ResourceManagerYoo::StandardInitializeAndActivateLocalPackage(
    engine::package::HostParameters parameters, std::string tip, ProgressCb progressCb, ProgressWithSizeCb sizeCb,
    std::function<void(OptText)> onDone) {
    auto finish = [&onDone](OptText v) {
        if (onDone) onDone(std::move(v));
    };
    StandardDestroyCurrentPackage();
    bool ok = false;
    co_await StandardInitializeFreshPackage(std::move(parameters), tip, progressCb, sizeCb, [&ok](bool r) { ok = r; });
    if (!ok || !defaultPackage) {
        finish(std::nullopt);
        co_return;
    }
    StandardReport(progressCb, sizeCb, 25, std::string("读取编辑器模拟版本"));
    auto request = defaultPackage->requestPackageVersion(true, 60);
    while (!request->done()) co_await engine::nextFrame();
    // A blank version is refused here because its normalized form is dereferenced below.
    if (!request->succeeded() || isBlank(request->packageVersion)) {
        finish(std::nullopt);
        co_return;
    }
    auto version = NormalizePackageVersion(request->packageVersion);
    StandardReport(progressCb, sizeCb, 35, std::string("加载编辑器模拟清单"));
    auto op = defaultPackage->updatePackageManifest(*version, 30);
    bool inTime = false;
    co_await WaitForLocalManifestActivation(op, [&inTime](bool r) { inTime = r; });
    if (!inTime) {
        StandardDestroyCurrentPackage();
        finish(std::nullopt);
        co_return;
    }
    if (op->succeeded() && defaultPackage && defaultPackage->isValid()) {
        initialized = true;
        finish(version);
        co_return;
    }
    finish(std::nullopt);
}

// The manifest and its hash go together into the folder where GetCachedManifestFileState looks for
// them, under the names the runtime forms from package and version. A failure is logged here, and
// the caller learns only that it failed.
engine::Routine ResourceManagerYoo::InstallBuildinManifestToCache(std::string buildinVersion,
                                                                  std::function<void(bool)> onDone) {
    auto source = GetBuildinPackageRoot();
    auto destination = joinPath(GetResolvedCachePackageRoot(), PackageRuntime::kManifestFolder);
    auto hash = PackageRuntime::hashFileName(packageName, buildinVersion);
    auto manifest = PackageRuntime::manifestFileName(packageName, buildinVersion);
    YooAssetBuildinManifestInstallResult result;
    co_await YooAssetBuildinManifestInstaller::Install(
        joinPath(source, hash), joinPath(source, manifest), joinPath(destination, hash),
        joinPath(destination, manifest), 5,
        [&result](YooAssetBuildinManifestInstallResult r) { result = std::move(r); });
    if (!result.Succeeded) Log::w("[YooAsset] 包内资源清单安装失败", result.Error.value_or(""));
    if (onDone) onDone(result.Succeeded);
}

// True means that the operation finished, not that it succeeded; callers must still ask
// succeeded(). A missing operation and a timeout both give false.
engine::Routine ResourceManagerYoo::WaitForLocalManifestActivation(
    std::shared_ptr<engine::package::Operation> operation, std::function<void(bool)> onDone) {
    if (!operation) {
        if (onDone) onDone(false);
        co_return;
    }
    // Unscaled time is used so that a slowed or halted game clock does not stretch the limit.
    double started = engine::Time::unscaledTime;
    while (true) {
        // Asked before the time limit, so an operation that finishes in the very frame the limit
        // is reached still counts.
        if (operation->done()) {
            if (onDone) onDone(true);
            co_return;
        }
        if (YooAssetRecoveryPolicy::IsLocalManifestActivationTimedOut(engine::Time::unscaledTime - started)) {
            if (onDone) onDone(false);
            co_return;
        }
        co_await engine::nextFrame();
    }
}

// ---- loads by address

// Asking what the package holds needs only a valid package; loading from it also needs the bring-up to have
// activated it.
bool ResourceManagerYoo::CheckLocationValid(const std::string& address) const {
    return packageValid() && !address.empty() && defaultPackage->active()->contains(address);
}

// Returns a copy of the records, so the list stays good even if the package goes away; for a large
// manifest the copy has its cost.
std::vector<engine::package::AssetRecord> ResourceManagerYoo::GetAllAssetInfos() const {
    if (!packageValid()) return {};
    return defaultPackage->active()->manifest().assets;
}

namespace {
// Drops the folders and the last extension only: "ui/Common/Home.prefab" gives "Home", and
// "a.b.png" gives "a.b".
std::string bareName(const std::string& address) {
    auto name = fs::path(address).filename();
    return name.replace_extension().string();
}
}  // namespace

// Looks through the whole manifest for a record with the same bare name, whatever its folder,
// extension or letter case. The first in manifest order wins, so where two folders hold the same
// name the result depends on that order.
OptText ResourceManagerYoo::DebugFindSimilarAddress(const std::string& address) const {
    if (!packageValid()) return std::nullopt;
    auto target = bareName(address);
    if (target.empty()) return std::nullopt;
    // A record is found by its address; one packed without an address is found by its path.
    for (auto& record : GetAllAssetInfos()) {
        const std::string& where = record.address.empty() ? record.path : record.address;
        if (equalsIgnoreCase(bareName(where), target)) return where;
    }
    return std::nullopt;
}

// The keyword is matched within the path and letter case counts; an empty one matches every
// record.
void ResourceManagerYoo::DebugListAllAssets(const std::string& keyword) const {
    for (auto& record : GetAllAssetInfos())
        if (record.path.find(keyword) != std::string::npos)
            Log::iEditor("ResourceManagerYoo", record.path, engine::package::kindName(record.kind));
}

// Turns an address the package does not know into one it does. The rewritten forms are tried in
// the order listed and the first valid one wins; only then comes the loose search by bare name.
// When that fails too, the paths holding the name are logged and the result is nothing.
OptText ResourceManagerYoo::TryConvertAddress(const std::string& address) const {
    auto name = bareName(address);
    auto removeAll = [](std::string s, std::string_view what) {
        // The search goes on from the place of the cut, so every occurrence goes, not just the
        // first.
        for (auto at = s.find(what); at != std::string::npos; at = s.find(what, at)) s.erase(at, what.size());
        return s;
    };
    // For "ui/Common/Home.prefab" the forms after the address itself are "Home", "Home.prefab",
    // "Common/Home.prefab", "ui/Common/Home", and then two below LocalRoot: the whole address, and
    // "ui/Home.prefab" without the folder between.
    std::vector<std::string> forms = {address,
                                      name,
                                      name + ".prefab",
                                      removeAll(address, "ui/"),
                                      removeAll(address, ".prefab"),
                                      std::string(YooLegacyAddressMap::LocalRoot) + address,
                                      std::string(YooLegacyAddressMap::LocalRoot) + "ui/" + name + ".prefab"};
    // A legacy key also has a mapped asset path, which is tried both with and without its leading
    // "Assets/", since a package may know it by either.
    if (auto path = YooLegacyAddressMap::LogicalKeyToAssetPath(address)) {
        forms.push_back(*path);
        if (path->size() >= 7 && equalsIgnoreCase(std::string_view(*path).substr(0, 7), "Assets/"))
            forms.push_back(path->substr(7));
    }
    for (auto& form : forms)
        if (!form.empty() && CheckLocationValid(form)) return form;
    if (auto similar = DebugFindSimilarAddress(address)) return similar;
    DebugListAllAssets(name);
    return std::nullopt;
}

engine::GameObject* ObjectTemplate::instantiate(engine::GameObject* parent) const {
    // A template keeps its layout as text, so each call has the layout read again and one template
    // can serve any number of objects.
    return engine::Layouts::loadText(name, layout, parent);
}

// ---- typed loads

namespace {
using engine::package::AssetKind;

// Says how each asset type is loaded. A specialization has either load(), where the package makes
// the asset, or a kind and make(), where it is built from bytes. The general case has no body, so
// a type without a specialization does not compile.
template <class T>
struct Loader;
template <>
struct Loader<engine::Sprite> {
    static std::shared_ptr<const engine::Sprite> load(engine::Package& p, const std::string& a) {
        return p.loadSprite(a);
    }
};
template <>
struct Loader<engine::Atlas> {
    // A skeleton's atlas, a UI atlas or a text sprite asset: all are atlases.
    static std::shared_ptr<const engine::Atlas> load(engine::Package& p, const std::string& a) {
        auto* record = p.find(a);
        if (!record) return nullptr;
        // The record's kind picks the call, because a text sprite asset and an ordinary atlas
        // share one C++ type but are loaded differently.
        auto atlas = record->kind == AssetKind::SpriteAsset ? p.loadSpriteAsset(a) : p.loadAtlas(a);
        return atlas.shared();
    }
};
/// Assets read from bytes, kept once read.
template <>
struct Loader<engine::SkeletonData> {
    static constexpr AssetKind kind = AssetKind::Skeleton;
    static std::shared_ptr<const engine::SkeletonData> make(const std::string& a, const std::string& bytes) {
        return engine::SkeletonData::parse(bytes, a);
    }
};
template <>
struct Loader<engine::AudioClip> {
    static constexpr AssetKind kind = AssetKind::Audio;
    static std::shared_ptr<const engine::AudioClip> make(const std::string& a, const std::string& bytes) {
        return engine::AudioClip::fromWav(a, {reinterpret_cast<const uint8_t*>(bytes.data()), bytes.size()});
    }
};
template <>
struct Loader<ObjectTemplate> {
    static constexpr AssetKind kind = AssetKind::Template;
    static std::shared_ptr<const ObjectTemplate> make(const std::string& a, const std::string& bytes) {
        return std::make_shared<ObjectTemplate>(ObjectTemplate{a, bytes});
    }
};
template <>
struct Loader<TextAsset> {
    static constexpr AssetKind kind = AssetKind::Text;
    static std::shared_ptr<const TextAsset> make(const std::string& a, const std::string& bytes) {
        return std::make_shared<TextAsset>(TextAsset{a, bytes});
    }
};
// A specialization counts as read from bytes as soon as it has a kind member; adding one to the
// sprite or atlas loader would send that type down the wrong branch of LoadAssetSync.
template <class T>
concept FromBytes = requires { Loader<T>::kind; };
}  // namespace

template <class T>
std::shared_ptr<const T> ResourceManagerYoo::LoadAssetSync(const std::string& address) {
    // Every failure comes back as null: a closed guard, an empty address, an unknown record, a
    // record of another kind or an exception.
    if (!loadGuard() || address.empty()) return nullptr;
    auto package = defaultPackage->active();
    try {
        if constexpr (FromBytes<T>) {
            auto* record = package->find(address);
            if (!record || record->kind != Loader<T>::kind) return nullptr;
            // The path is used, not the address asked for, so different addresses of one record
            // share an entry. The type is in the key because the stored pointer has lost its own,
            // and the cast below is right only if T is the type it was stored with.
            std::string key = std::string(typeid(T).name()) + "|" + record->path;
            if (auto it = _loaded.find(key); it != _loaded.end()) return std::static_pointer_cast<const T>(it->second);
            auto bytes = package->loadBytes(address, Loader<T>::kind);
            if (!bytes) return nullptr;
            auto asset = Loader<T>::make(record->path, *bytes);
            // Only successes are kept, so a load that failed is tried again next time.
            if (asset) _loaded[key] = asset;
            return asset;
        } else {
            return Loader<T>::load(*package, address);
        }
    } catch (const std::exception& e) {
        engine::Log::e("[ResourceManagerYoo] {} cannot be loaded: {}", address, e.what());
        return nullptr;
    }
}

template <class T>
engine::Routine ResourceManagerYoo::LoadAssetAsync(std::string address,
                                                   std::function<void(std::shared_ptr<const T>)> done) {
    // A closed guard answers at once, within the caller's own frame; otherwise the answer comes a
    // frame later. Callers must be ready for both.
    if (!loadGuard()) {
        if (done) done(nullptr);
        co_return;
    }
    co_await engine::nextFrame();
    // LoadAssetSync asks the guard again, which matters because the package may have gone away
    // during the frame.
    auto asset = LoadAssetSync<T>(address);
    if (done) done(asset);
}

// The template bodies are in a source file, so other files can link only against the types listed
// here; a new asset type needs a line in this list and one in the list for LoadAssetAsync.
template std::shared_ptr<const engine::Sprite> ResourceManagerYoo::LoadAssetSync(const std::string&);
template std::shared_ptr<const engine::Atlas> ResourceManagerYoo::LoadAssetSync(const std::string&);
template std::shared_ptr<const engine::SkeletonData> ResourceManagerYoo::LoadAssetSync(const std::string&);
template std::shared_ptr<const engine::AudioClip> ResourceManagerYoo::LoadAssetSync(const std::string&);
template std::shared_ptr<const ObjectTemplate> ResourceManagerYoo::LoadAssetSync(const std::string&);
template std::shared_ptr<const TextAsset> ResourceManagerYoo::LoadAssetSync(const std::string&);
template engine::Routine ResourceManagerYoo::LoadAssetAsync(std::string,
                                                            std::function<void(std::shared_ptr<const engine::Sprite>)>);
template engine::Routine ResourceManagerYoo::LoadAssetAsync(std::string,
                                                            std::function<void(std::shared_ptr<const engine::Atlas>)>);
template engine::Routine ResourceManagerYoo::LoadAssetAsync(
    std::string, std::function<void(std::shared_ptr<const engine::SkeletonData>)>);
template engine::Routine ResourceManagerYoo::LoadAssetAsync(
    std::string, std::function<void(std::shared_ptr<const engine::AudioClip>)>);
template engine::Routine ResourceManagerYoo::LoadAssetAsync(std::string,
                                                            std::function<void(std::shared_ptr<const ObjectTemplate>)>);
template engine::Routine ResourceManagerYoo::LoadAssetAsync(std::string,
                                                            std::function<void(std::shared_ptr<const TextAsset>)>);

engine::SpriteRef ResourceManagerYoo::GetSpriteFromAtlas(const engine::Ref<engine::Atlas>& atlas,
                                                         const std::string& spriteName) const {
    if (!atlas || spriteName.empty()) return nullptr;
    return atlas->find(spriteName);
}

// Serves records of the kind Atlas only. A text sprite asset under the same key gives an empty
// reference here, although LoadAssetSync for atlases would accept it.
engine::Ref<engine::Atlas> ResourceManagerYoo::LoadAtlasSync(const std::string& atlasKey) {
    if (atlasKey.empty() || !loadGuard() || !CheckLocationValid(atlasKey)) return {};
    auto package = defaultPackage->active();
    auto* record = package->find(atlasKey);
    if (!record || record->kind != AssetKind::Atlas) return {};
    return package->loadAtlas(atlasKey);
}

engine::Routine ResourceManagerYoo::LoadAtlasAsync(std::string atlasKey,
                                                   std::function<void(engine::Ref<engine::Atlas>)> onLoaded) {
    if (!loadGuard() || atlasKey.empty()) {
        if (onLoaded) onLoaded({});
        co_return;
    }
    co_await engine::nextFrame();
    // The package may have been let go during the frame.
    auto active = package();
    // The lookup is done on the package fetched after the wait, and the record's kind is checked
    // as in LoadAtlasSync.
    auto* record = active ? active->find(atlasKey) : nullptr;
    auto atlas =
        record && record->kind == AssetKind::Atlas ? active->loadAtlas(atlasKey) : engine::Ref<engine::Atlas>{};
    if (onLoaded) onLoaded(atlas);
}

engine::Routine ResourceManagerYoo::LoadSpriteAssetAsync(std::string address,
                                                         std::function<void(engine::Ref<engine::Atlas>)> onLoaded) {
    if (!loadGuard() || address.empty()) {
        if (onLoaded) onLoaded({});
        co_return;
    }
    co_await engine::nextFrame();
    // The package is asked for again after the frame; when it has gone, the callback still runs,
    // with an empty reference.
    auto asset = package() ? package()->loadSpriteAsset(address) : engine::Ref<engine::Atlas>{};
    if (onLoaded) onLoaded(asset);
}

engine::SpriteRef ResourceManagerYoo::LoadSpriteSync(const std::string& address) {
    if (address.empty()) return nullptr;
    // The cache is asked before the guard and is keyed by the address as given, so a sprite loaded
    // once comes back as the same object without another look into the package.
    if (auto it = _spriteCache.find(address); it != _spriteCache.end()) return it->second;
    if (!loadGuard() || !CheckLocationValid(address)) return nullptr;
    auto sprite = LoadAssetSync<engine::Sprite>(address);
    if (sprite) _spriteCache[address] = sprite;
    return sprite;
}

engine::Routine ResourceManagerYoo::LoadSpriteAsync(std::string address,
                                                    std::function<void(engine::SpriteRef)> onLoaded) {
    if (!loadGuard()) {
        if (onLoaded) onLoaded(nullptr);
        co_return;
    }
    co_await engine::nextFrame();
    auto sprite = LoadAssetSync<engine::Sprite>(address);
    if (!sprite) co_return;
    _spriteCache[address] = sprite;
    if (onLoaded) onLoaded(sprite);
}

// Makes an object from a template and calls either success or fail. An address the package does
// not hold is converted first, which may search the whole manifest, so exact addresses are
// cheaper.
engine::Routine ResourceManagerYoo::InstantiateAsync(std::string address, Param param, Instantiated success,
                                                     NotServed fail) {
    engine::GameObject* made = nullptr;
    if (loadGuard()) {
        OptText where = CheckLocationValid(address) ? OptText(address) : TryConvertAddress(address);
        if (where) {
            // The wait happens only when there is something to load; an address that cannot be
            // resolved reports its failure in the same frame.
            co_await engine::nextFrame();
            if (auto tpl = LoadAssetSync<ObjectTemplate>(*where)) made = tpl->instantiate();
        }
    }
    if (made) {
        if (success) success(std::move(param), made);
    } else if (fail) {
        // The caller gets back the address it asked for, not the converted one, so it can match
        // the failure to its request.
        fail(address);
    }
}

// Calls onLoaded in both cases, with null on failure. No fail callback is needed, because made
// stays null unless success has run.
engine::Routine ResourceManagerYoo::LoadAndInstantiateAsync(std::string address,
                                                            std::function<void(engine::GameObject*)> onLoaded) {
    engine::GameObject* made = nullptr;
    co_await InstantiateAsync(address, {}, [&made](Param, engine::GameObject* obj) { made = obj; }, nullptr);
    if (onLoaded) onLoaded(made);
}

// Starts the coroutine above on the given component, for callers that cannot await it; the result
// arrives through onLoaded alone.
void ResourceManagerYoo::LoadAndInstantiateAsync(std::string address, std::function<void(engine::GameObject*)> onLoaded,
                                                 engine::Component& runner) {
    runner.startRoutine(LoadAndInstantiateAsync(std::move(address), std::move(onLoaded)));
}
