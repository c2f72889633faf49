/*
 * Keeps a process-wide table of asset packages and brings each one to a chosen version. The usual
 * path is initializeHost, requestPackageVersion for the version text, updatePackageManifest to
 * make that version active, and then a downloader or importer for the bundles the cache lacks.
 * Results come back through Operation objects, which are completed either at once or by the HTTP
 * callbacks. A FileTransfer moves its items through pump and finishItem until each is finished,
 * and only then settles its own outcome.
 */
#include "engine/package/PackageRuntime.h"

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <map>

#include "engine/core/Log.h"
#include "engine/net/HttpClient.h"

namespace fs = std::filesystem;

namespace engine::package {
namespace {
// The path operator drops the folder when `file` is absolute, so `file` has to be a plain name.
std::string join(const std::string& folder, const std::string& file) { return (fs::path(folder) / file).string(); }

// A version or hash may come with a line end; left on, it would make the hash differ from a
// computed digest. A string of blanks alone becomes empty.
std::string trimmed(std::string s) {
    auto blank = [](unsigned char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n'; };
    while (!s.empty() && blank(static_cast<unsigned char>(s.back()))) s.pop_back();
    size_t i = 0;
    while (i < s.size() && blank(static_cast<unsigned char>(s[i]))) ++i;
    return s.substr(i);
}

// Compares sizes only, without reading the contents; a missing file sets `ec` and counts as not
// held.
bool cacheHolds(const std::string& folder, const BundleRecord& b) {
    std::error_code ec;
    auto size = fs::file_size(join(folder, b.file), ec);
    return !ec && size == b.size;
}

// Null means the request could not be made at all. One that was sent and then failed shows up
// later in its onDone callback, so callers handle both paths.
std::shared_ptr<HttpExchange> get(const std::string& url, double timeoutSeconds, std::string* error) {
    try {
        HttpRequest r;
        r.method = "GET";
        r.url = url;
        r.timeout = timeoutSeconds;
        // Keeps the request's own connect limit unless the whole request is given less time than
        // that.
        r.connectTimeout = std::min(timeoutSeconds, r.connectTimeout);
        return HttpClient::current().send(std::move(r));
    } catch (const std::exception& e) {
        if (error) *error = e.what();
        return nullptr;
    }
}

// Status 0 is treated as no reply, so the exchange's own error text is used; a 404 gives "http
// 404".
std::string failureOf(const HttpExchange& ex) {
    return ex.status() ? "http " + std::to_string(ex.status()) : "no reply: " + ex.error();
}

// The default package is held separately from the table, so it need not be in `packages`, and
// either holder keeps it alive.
struct Registry {
    bool initialized = false;
    std::map<std::string, std::shared_ptr<AssetPackage>> packages;
    std::shared_ptr<AssetPackage> defaultPackage;
};
// Built on first use, so it is ready even when called during static initialisation of another
// file.
Registry& R() {
    static Registry r;
    return r;
}

/// Whether a folder holds a version's hash and a manifest that matches it.
bool soundCopy(const std::string& folder, const std::string& name, const std::string& version) {
    // No error text is asked for, because a missing copy is an ordinary answer that sends
    // updatePackageManifest to the remote.
    auto hash = readFile(join(folder, hashFileName(name, version)), nullptr);
    auto text = hash ? readFile(join(folder, manifestFileName(name, version)), nullptr) : std::nullopt;
    return text && trimmed(*hash) == sha256Hex(*text);
}
}  // namespace

int64_t utcTicks() {
    using namespace std::chrono;
    // The 719162 days from the start of year 1 to 1970, times 86400 seconds, times 10,000,000
    // ticks a second.
    constexpr int64_t unixEpochTicks = 621355968000000000LL;
    auto since = duration_cast<nanoseconds>(system_clock::now().time_since_epoch()).count();
    return unixEpochTicks + since / 100;
}

// ---- transfers

int64_t FileTransfer::totalBytes() const {
    int64_t sum = 0;
    for (auto& i : _items) sum += static_cast<int64_t>(i.bundle.size);
    return sum;
}

// The reply callbacks hold a plain `this`, so requests still running are aborted here. Dropping
// the last reference to a transfer therefore cancels it.
FileTransfer::~FileTransfer() {
    for (auto& ex : _exchanges)
        if (!ex->done()) ex->abort();
}

// Set onProgress before this call: an import runs to its end inside it, while a download goes on
// in its callbacks. A second call does nothing, even after a failure.
void FileTransfer::start() {
    if (_started) return;
    _started = true;
    if (_items.empty()) {
        succeed();
        return;
    }
    pump();
}

void FileTransfer::report() {
    // Bundles that are all empty add up to 0, which must not be divided by; progress then stays at
    // 0 until succeed sets it to 1. Otherwise 30 of 120 bytes gives 0.25.
    if (totalBytes() > 0) progress = static_cast<float>(_doneBytes) / static_cast<float>(totalBytes());
    if (onProgress) onProgress({totalCount(), _doneCount, totalBytes(), _doneBytes});
}

// Ends one try, already counted by pump. With _maxTries 3, failures 1 and 2 only clear `running`,
// which makes the item eligible again; the third marks it finished and is logged. Ending the whole
// transfer is left to pump.
void FileTransfer::finishItem(Item& item, bool ok, const std::string& why) {
    item.running = false;
    if (!ok && item.tries < _maxTries) return;  // the next pump tries again
    item.finished = true;
    if (ok) {
        ++_doneCount;
        _doneBytes += static_cast<int64_t>(item.bundle.size);
    } else {
        Log::w("[Package] {} failed after {} tries: {}", item.bundle.file, item.tries, why);
        // Only the first failure is kept for the transfer's error; later ones appear in the log
        // alone.
        if (_firstError.empty()) _firstError = item.bundle.file + ": " + why;
    }
    report();
}

// Makes one pass: starts waiting items up to the limit, then checks whether all are finished. It
// is called by start, by each reply's callback, and by itself when nothing is in flight.
void FileTransfer::pump() {
    if (done()) return;
    int running = 0;
    for (auto& i : _items) running += i.running ? 1 : 0;
    for (auto& item : _items) {
        if (running >= _maxConcurrent) break;
        if (item.running || item.finished) continue;
        ++item.tries;
        // An import is finished within the pass, so it takes no slot and _maxConcurrent does not
        // hold it back.
        if (!_download) {
            std::string why;
            auto bytes = readFile(item.source, &why);
            bool ok = bytes && Package::storeBundle(_cacheFolder, item.bundle, *bytes, &why);
            finishItem(item, ok, why);
            continue;
        }
        std::string why;
        // An item with no address uses up its tries like any other, without a request being sent.
        auto ex = item.source.empty() ? nullptr : get(item.source, 60, &why);
        if (!ex) {
            finishItem(item, false, item.source.empty() ? "no remote address" : why);
            continue;
        }
        item.running = true;
        ++running;
        // Kept for the destructor to abort. Each retry adds another exchange, and none is removed
        // while the transfer lives.
        _exchanges.push_back(ex);
        // The callback finds its item by index; _items is filled before the transfer is handed out
        // and not resized afterwards.
        size_t index = static_cast<size_t>(&item - _items.data());
        ex->onDone([this, index](HttpExchange& done) {
            auto& it = _items[index];
            std::string error;
            bool ok = done.ok() && Package::storeBundle(_cacheFolder, it.bundle, done.body(), &error);
            // A good reply can still fail when storeBundle does not accept the bytes; that costs a
            // try too, and the reason is then its text instead of the HTTP one.
            finishItem(it, ok, done.ok() ? error : failureOf(done));
            pump();
        });
    }
    bool all = true;
    for (auto& i : _items) all = all && i.finished;
    if (!all) {
        // A download goes on as replies arrive; with none in flight (an import, or a request that could not be
        // made) the next tries start now.
        if (running == 0) pump();
        return;
    }
    // Decided only once each item is finished, so one failed bundle does not stop the others from
    // being tried.
    if (_firstError.empty())
        succeed();
    else
        fail(_firstError);
}

// ---- the package

std::string AssetPackage::manifestFolder() const { return join(_host.cacheRoot, PackageRuntime::kManifestFolder); }
std::string AssetPackage::bundleFolder() const { return join(_host.cacheRoot, PackageRuntime::kBundleFolder); }

std::shared_ptr<Operation> AssetPackage::initializeHost(HostParameters parameters) {
    auto op = std::make_shared<Operation>();
    // Must come before the folders are made, since both folder paths are derived from
    // _host.cacheRoot.
    _host = std::move(parameters);
    // A manifest active until now belonged to the earlier parameters, so updatePackageManifest is
    // needed again after this.
    _active = {};
    std::error_code ec;
    fs::create_directories(manifestFolder(), ec);
    if (!ec) fs::create_directories(bundleFolder(), ec);
    if (ec) {
        op->fail("the cache folder " + _host.cacheRoot + " cannot be made: " + ec.message());
        return op;
    }
    _initialized = true;
    op->succeed();
    return op;
}

std::shared_ptr<VersionOperation> AssetPackage::requestPackageVersion(bool appendTimeTicks, double timeoutSeconds) {
    auto op = std::make_shared<VersionOperation>();
    if (!_initialized || !_host.remote) {
        op->fail("the package is not initialised");
        return op;
    }
    auto url = _host.remote->mainUrl(PackageRuntime::versionFileName(_name));
    if (url.empty()) {
        op->fail("no remote address for the version");
        return op;
    }
    // An address that already has a query is extended: "P.version" gets "?t=...", "P.version?x=1"
    // gets "&t=...".
    if (appendTimeTicks) url += (url.find('?') == std::string::npos ? "?t=" : "&t=") + std::to_string(utcTicks());
    std::string why;
    auto ex = get(url, timeoutSeconds, &why);
    if (!ex) {
        op->fail(why);
        return op;
    }
    // The callback shares ownership of `op` and does not touch the package, so the answer arrives
    // even if the package is gone by then.
    ex->onDone([op, ex](HttpExchange& done) {
        if (!done.ok()) return op->fail(failureOf(done));
        op->packageVersion = trimmed(done.body());
        op->succeed();
    });
    return op;
}

// _active is replaced only after the new version has opened, so a failure leaves the previous one
// in use.
void AssetPackage::activate(const std::string& version, Operation& op) {
    auto package = Package::open(_name, version, PackageFiles{manifestFolder(), {bundleFolder(), _host.builtinFolder}});
    if (!package) return op.fail("the manifest of " + version + " cannot be opened");
    _active = package;
    op.succeed();
}

std::shared_ptr<Operation> AssetPackage::updatePackageManifest(const std::string& version, double timeoutSeconds) {
    auto op = std::make_shared<Operation>();
    if (!_initialized) {
        op->fail("the package is not initialised");
        return op;
    }
    // The version becomes part of file names in the cache folder, so it is checked before the
    // first path is built from it.
    if (!isPlainFileName(version)) {
        op->fail("the version \"" + version + "\" is not a plain name");
        return op;
    }
    // With a sound copy in the cache the remote is not asked, so this works with no remote set.
    if (soundCopy(manifestFolder(), _name, version)) {
        activate(version, *op);
        return op;
    }
    auto hashUrl = _host.remote ? _host.remote->mainUrl(PackageRuntime::hashFileName(_name, version)) : "";
    auto manifestUrl = _host.remote ? _host.remote->mainUrl(PackageRuntime::manifestFileName(_name, version)) : "";
    if (hashUrl.empty() || manifestUrl.empty()) {
        op->fail("the cache has no manifest of " + version + " and there is no remote");
        return op;
    }
    std::string why;
    auto hashEx = get(hashUrl, timeoutSeconds, &why);
    if (!hashEx) {
        op->fail(why);
        return op;
    }
    // A waiting request does not keep the package alive. Each callback locks the pointer when its
    // reply arrives and fails the operation if the package is gone.
    std::weak_ptr<AssetPackage> weak = weak_from_this();
    hashEx->onDone([weak, op, version, manifestUrl, timeoutSeconds, hashEx](HttpExchange& hashDone) {
        auto self = weak.lock();
        if (!self) return op->fail("the package was destroyed");
        if (!hashDone.ok()) return op->fail("hash: " + failureOf(hashDone));
        op->progress = 0.5f;
        auto hash = trimmed(hashDone.body());
        std::string why;
        auto manifestEx = get(manifestUrl, timeoutSeconds, &why);
        if (!manifestEx) return op->fail(why);
        manifestEx->onDone([weak, op, version, hash, manifestEx](HttpExchange& done) {
            auto self = weak.lock();
            if (!self) return op->fail("the package was destroyed");
            if (!done.ok()) return op->fail("manifest: " + failureOf(done));
            // Compared before anything is parsed or stored. The match is exact, so the remote's
            // hash has to be in lower-case digits.
            if (sha256Hex(done.body()) != hash)
                return op->fail("the manifest of " + version + " does not match its hash");
            std::string error;
            // The parsed result is dropped, as this only tests the text; activate opens the
            // version from the manifest folder once the files are written.
            if (!Manifest::parse(done.body(), &error)) return op->fail("the manifest is damaged: " + error);
            // The manifest first and its hash last, so that a hash file never stands beside a manifest it does not
            // describe.
            auto folder = self->manifestFolder();
            if (!writeFileAtomically(join(folder, PackageRuntime::manifestFileName(self->name(), version)), done.body(),
                                     &error) ||
                !writeFileAtomically(join(folder, PackageRuntime::hashFileName(self->name(), version)), hash, &error))
                return op->fail(error);
            self->activate(version, *op);
        });
    });
    return op;
}

std::shared_ptr<FileTransfer> AssetPackage::createResourceDownloader(int maxConcurrent, int maxTries) {
    if (!isValid()) return nullptr;
    std::vector<std::string> all;
    // Naming each bundle leaves the cache check as the only filter in createBundleDownloader.
    for (auto& b : _active->manifest().bundles) all.push_back(b.name);
    return createBundleDownloader(all, maxConcurrent, maxTries);
}

std::shared_ptr<FileTransfer> AssetPackage::createBundleDownloader(const std::vector<std::string>& bundleNames,
                                                                   int maxConcurrent, int maxTries) {
    if (!isValid()) return nullptr;
    auto t = std::make_shared<FileTransfer>();
    t->_download = true;
    // At least 1, because with a limit of 0 pump would start nothing and call itself without end.
    t->_maxConcurrent = std::max(1, maxConcurrent);
    t->_maxTries = std::max(1, maxTries);
    t->_cacheFolder = bundleFolder();
    for (auto& b : _active->manifest().bundles) {
        // Names that match no bundle are passed over without an error. If nothing is left to
        // fetch, the transfer is empty and start ends it at once.
        if (cacheHolds(bundleFolder(), b) ||
            std::find(bundleNames.begin(), bundleNames.end(), b.name) == bundleNames.end())
            continue;
        t->_items.push_back({b, _host.remote ? _host.remote->mainUrl(b.file) : std::string()});
    }
    return t;
}

std::shared_ptr<FileTransfer> AssetPackage::createResourceImporter(const std::vector<std::string>& filePaths,
                                                                   int maxConcurrent, int maxTries) {
    if (!isValid()) return nullptr;
    auto t = std::make_shared<FileTransfer>();
    t->_download = false;
    t->_maxConcurrent = std::max(1, maxConcurrent);
    t->_maxTries = std::max(1, maxTries);
    t->_cacheFolder = bundleFolder();
    for (auto& path : filePaths) {
        // Only the last part of the path is matched, so "/some/folder/x.bundle" stands for the
        // manifest's "x.bundle". Files the manifest does not name are ignored.
        auto file = fs::path(path).filename().string();
        for (auto& b : _active->manifest().bundles) {
            bool queued = false;
            // When two paths share a file name, the first is queued and the second is skipped.
            for (auto& i : t->_items) queued = queued || i.bundle.file == b.file;
            if (b.file == file && !queued && !cacheHolds(bundleFolder(), b)) t->_items.push_back({b, path});
        }
    }
    return t;
}

// The cached files and the entry in the runtime's table stay; removePackage takes out the latter.
std::shared_ptr<Operation> AssetPackage::destroyAsync() {
    _active = {};
    _initialized = false;
    auto op = std::make_shared<Operation>();
    op->succeed();
    return op;
}

// ---- the runtime

bool PackageRuntime::initialized() { return R().initialized; }
void PackageRuntime::initialize() { R().initialized = true; }

std::shared_ptr<AssetPackage> PackageRuntime::getPackage(const std::string& name) {
    auto it = R().packages.find(name);
    return it == R().packages.end() ? nullptr : it->second;
}

std::shared_ptr<AssetPackage> PackageRuntime::createPackage(const std::string& name) {
    // operator[] adds an empty slot for a new name, and assigning through the reference fills it
    // in the table. A known name gives back the existing package.
    auto& slot = R().packages[name];
    if (!slot) slot = std::make_shared<AssetPackage>(name);
    return slot;
}

void PackageRuntime::removePackage(const std::string& name) {
    auto it = R().packages.find(name);
    if (it == R().packages.end()) return;
    // The default is cleared along with the table entry, or it would go on holding the removed
    // package.
    if (R().defaultPackage == it->second) R().defaultPackage = nullptr;
    R().packages.erase(it);
}

void PackageRuntime::setDefaultPackage(std::shared_ptr<AssetPackage> package) { R().defaultPackage = package; }
std::shared_ptr<AssetPackage> PackageRuntime::defaultPackage() { return R().defaultPackage; }

// Clears the initialized flag and the default as well, so initialize has to be called again.
void PackageRuntime::reset() { R() = Registry{}; }

}  // namespace engine::package
