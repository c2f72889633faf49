#pragma once
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/core/Ref.h"
#include "engine/package/Package.h"

namespace engine {
class HttpExchange;
}

namespace engine::package {

/// Where the runtime asks for every remote file of a package: the version pointer, the hash, the manifest and the
/// bundles. An empty address means the file has no remote source.
class RemoteServices {
public:
    virtual ~RemoteServices() = default;
    virtual std::string mainUrl(const std::string& fileName) = 0;
    virtual std::string fallbackUrl(const std::string& fileName) = 0;
};

enum class OperationStatus { Processing, Succeed, Failed };

/// Work the runtime does across frames. Callers poll `done()` once a frame; the outcome stays readable afterwards.
class Operation {
public:
    virtual ~Operation() = default;
    bool done() const { return status != OperationStatus::Processing; }
    bool succeeded() const { return status == OperationStatus::Succeed; }
    OperationStatus status = OperationStatus::Processing;
    float progress = 0;
    std::string error;

    void succeed() {
        progress = 1;
        status = OperationStatus::Succeed;
    }
    void fail(std::string why) {
        error = std::move(why);
        status = OperationStatus::Failed;
    }
};

struct VersionOperation : Operation {
    std::string packageVersion;
};

/// Copies files into the cache: a downloader fetches the bundles of the active manifest that the cache lacks, an
/// importer copies given local files that the active manifest needs and the cache lacks. Every file is checked
/// against its recorded digest and written through a temporary name.
class FileTransfer : public Operation {
public:
    struct Progress {
        int totalCount = 0, currentCount = 0;
        int64_t totalBytes = 0, currentBytes = 0;
    };
    int totalCount() const { return static_cast<int>(_items.size()); }
    int64_t totalBytes() const;
    int currentCount() const { return _doneCount; }
    int64_t currentBytes() const { return _doneBytes; }
    ~FileTransfer() override;
    std::function<void(const Progress&)> onProgress;
    /// Begins the transfer; with nothing to move it succeeds at once.
    void start();

private:
    friend class AssetPackage;
    struct Item {
        BundleRecord bundle;
        std::string source;  // a URL for a download, a file path for an import
        int tries = 0;
        bool running = false, finished = false;
    };
    void pump();
    void report();
    void finishItem(Item& item, bool ok, const std::string& why);
    bool _download = true;
    int _maxConcurrent = 1;
    int _maxTries = 1;
    bool _started = false;
    std::string _cacheFolder;
    std::vector<Item> _items;
    std::vector<std::shared_ptr<HttpExchange>> _exchanges;
    int _doneCount = 0;
    int64_t _doneBytes = 0;
    std::string _firstError;
};

/// What a host-mode package is made of: the folder shipped with the client, the cache folder it downloads into,
/// and where remote files come from.
struct HostParameters {
    std::string builtinFolder;
    std::string cacheRoot;
    std::shared_ptr<RemoteServices> remote;
};

/// One package of the runtime. In host mode its manifests come from the cache's "ManifestFiles" folder, filled from
/// the remote when the cache lacks them; its bundles are read from the cache first, then from the built-in folder.
class AssetPackage : public std::enable_shared_from_this<AssetPackage> {
public:
    explicit AssetPackage(std::string name) : _name(std::move(name)) {}
    const std::string& name() const { return _name; }

    std::shared_ptr<Operation> initializeHost(HostParameters parameters);
    /// Asks the remote for the version its pointer names; `appendTimeTicks` adds "?t=" to beat caches.
    std::shared_ptr<VersionOperation> requestPackageVersion(bool appendTimeTicks, double timeoutSeconds);
    /// Makes that version's manifest the active one: from the cache when it holds a sound copy, else downloaded
    /// (hash first, then the manifest, which must match it) and stored in the cache.
    std::shared_ptr<Operation> updatePackageManifest(const std::string& version, double timeoutSeconds);
    /// Null when no manifest is active.
    std::shared_ptr<FileTransfer> createResourceDownloader(int maxConcurrent, int maxTries);
    /// The same for the named bundles alone.
    std::shared_ptr<FileTransfer> createBundleDownloader(const std::vector<std::string>& bundleNames, int maxConcurrent,
                                                         int maxTries);
    std::shared_ptr<FileTransfer> createResourceImporter(const std::vector<std::string>& filePaths, int maxConcurrent,
                                                         int maxTries);
    std::shared_ptr<Operation> destroyAsync();

    bool initialized() const { return _initialized; }
    /// Initialised with an active manifest.
    bool isValid() const { return _initialized && _active; }
    std::string activeVersion() const { return _active ? _active->version() : std::string(); }
    Ref<Package> active() const { return _active; }
    const HostParameters& parameters() const { return _host; }
    std::string manifestFolder() const;
    std::string bundleFolder() const;

private:
    void activate(const std::string& version, Operation& op);
    std::string _name;
    HostParameters _host;
    bool _initialized = false;
    Ref<Package> _active;
};

/// The process's package runtime: the packages by name and the default one.
class PackageRuntime {
public:
    static bool initialized();
    static void initialize();
    static std::shared_ptr<AssetPackage> getPackage(const std::string& name);
    static std::shared_ptr<AssetPackage> createPackage(const std::string& name);
    static void removePackage(const std::string& name);
    static void setDefaultPackage(std::shared_ptr<AssetPackage> package);
    static std::shared_ptr<AssetPackage> defaultPackage();
    /// Forgets every package (tests, and a second start in one process).
    static void reset();

    /// The runtime's file names and its cache folder's name under the persistent data folder.
    static std::string versionFileName(const std::string& package) { return package::versionFileName(package); }
    static std::string hashFileName(const std::string& p, const std::string& v) { return package::hashFileName(p, v); }
    static std::string manifestFileName(const std::string& p, const std::string& v) {
        return package::manifestFileName(p, v);
    }
    static constexpr const char* kDefaultCacheFolder = "yoo";
    static constexpr const char* kManifestFolder = "ManifestFiles";
    static constexpr const char* kBundleFolder = "BundleFiles";
};

/// UTC now in units of 100 ns since the start of the year 1, the usual cache-buster of content requests.
int64_t utcTicks();

}  // namespace engine::package
