/*
 * Reads shipped files and installs the shipped manifest pair into the cache. The public readers
 * share one routine, which picks a web request or a direct file read by the look of the path and
 * turns failures into result values. The installer reads both sources completely, writes them to
 * temporary files and then renames these into place, manifest before hash. Its file helpers report
 * trouble by throwing, and Install catches that in one place to clean up and report.
 */
#include "foundation/assets/YooAssetBuildinFiles.h"

#include <fmt/format.h>

#include <filesystem>
#include <fstream>
#include <sstream>

#include "engine/net/HttpClient.h"

namespace fs = std::filesystem;

namespace {
struct Fetched {
    bool ok = false;
    std::string body;
    std::string error;
};

/// One GET; `error` carries the failure's text when the request could not even be made.
engine::Routine fetch(std::string url, double timeout, bool needBytes, std::function<void(Fetched)> done) {
    Fetched out;
    std::shared_ptr<engine::HttpExchange> ex;
    // Only the sending is guarded: an exception there becomes an error text, while a request that
    // was sent reports its failure through the exchange.
    try {
        engine::HttpRequest r;
        r.method = "GET";
        r.url = url;
        r.timeout = timeout;
        ex = engine::HttpClient::current().send(std::move(r));
    } catch (const std::exception& e) {
        out.error = e.what();
        done(out);
        co_return;
    }
    co_await ex->finished();
    // An empty body is a failure for bytes but a valid text. In that case the error may well show
    // a good status such as http=200.
    out.ok = ex->ok() && (!needBytes || !ex->body().empty());
    out.body = ex->body();
    if (!out.ok) out.error = fmt::format("http={} error={}", ex->status(), ex->error());
    done(out);
}

// `error` is written only when nothing is returned. A directory or other non-regular file is
// reported as not existing.
std::optional<std::string> readWhole(const std::string& path, std::string& error) {
    try {
        if (!fs::is_regular_file(path)) {
            error = "Build-in file does not exist: " + path;
            return std::nullopt;
        }
        std::ifstream in(path, std::ios::binary);
        if (!in) {
            error = "Build-in file cannot be opened: " + path;
            return std::nullopt;
        }
        std::ostringstream s;
        s << in.rdbuf();
        return s.str();
    } catch (const std::exception& e) {
        error = e.what();
        return std::nullopt;
    }
}

void writeWhole(const std::string& path, const std::string& bytes) {
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    out.close();
    // Closing first flushes the buffered bytes, so a write that fails only at the flush, as on a
    // full disk, still shows in the stream's state and throws.
    if (!out) throw std::runtime_error("cannot write " + path);
}
}  // namespace

// The second test is needed for paths such as "jar:file:/a.apk!/b", which hold no "://".
bool YooAssetBuildinFileReader::RequiresWebRequest(const std::string& path) {
    return path.find("://") != std::string::npos ||
           (path.size() >= 4 && assets_text::equalsIgnoreCase(std::string_view(path).substr(0, 4), "jar:"));
}

namespace {
/// Reads a shipped file whole into either kind of result: it succeeded with the contents, or the error. An address
/// is fetched within `timeoutSeconds` (0: no limit), as bytes when `binary`.
template <class Result>
engine::Routine readShipped(std::string path, double timeoutSeconds, bool binary,
                            std::function<void(Result)> completed) {
    // Both result types have the same member order (success, contents, error), which lets one
    // template fill either by braces.
    Result result;
    if (assets_text::isBlank(path)) {
        result.Error = "Build-in file path is empty.";
    } else if (YooAssetBuildinFileReader::RequiresWebRequest(path)) {
        Fetched f;
        co_await fetch(path, timeoutSeconds, binary, [&f](Fetched r) { f = std::move(r); });
        if (f.ok)
            result = {true, f.body, std::nullopt};
        else
            result.Error = f.error;
    } else {
        std::string error;
        if (auto contents = readWhole(path, error))
            result = {true, std::move(*contents), std::nullopt};
        else
            result.Error = error;
    }
    // Every branch ends here, so the callback runs once whatever the outcome. A file-system read
    // gets here without suspending.
    if (completed) completed(result);
}
}  // namespace

engine::Routine YooAssetBuildinFileReader::ReadText(std::string path,
                                                    std::function<void(YooAssetBuildinFileReadResult)> completed) {
    return readShipped(std::move(path), RequestTimeoutSeconds, false, std::move(completed));
}

engine::Routine YooAssetBuildinFileReader::ReadTextUntimed(
    std::string path, std::function<void(YooAssetBuildinFileReadResult)> completed) {
    return readShipped(std::move(path), 0, false, std::move(completed));
}

engine::Routine YooAssetBuildinFileReader::ReadBytes(std::string path, double timeoutSeconds,
                                                     std::function<void(YooAssetBuildinBinaryReadResult)> completed) {
    // The floor of one second also keeps a 0 from meaning "no limit": 0 becomes 1, while 30 stays
    // 30.
    return readShipped(std::move(path), std::max(timeoutSeconds, 1.0), true, std::move(completed));
}

void YooAssetBuildinManifestInstaller::EnsureParentDirectory(const std::string& filePath) {
    // A bare file name has an empty parent, and then there is no folder to create.
    auto parent = fs::path(filePath).parent_path();
    if (!parent.empty()) fs::create_directories(parent);
}

void YooAssetBuildinManifestInstaller::DeleteIfExists(const std::string& path) {
    std::error_code ec;
    // A failed existence check counts as absent, but a file that is there and cannot be removed
    // throws, which stops the installation.
    if (fs::exists(path, ec)) fs::remove(path);
}

engine::Routine YooAssetBuildinManifestInstaller::Install(
    std::string sourceHashPath, std::string sourceManifestPath, std::string destinationHashPath,
    std::string destinationManifestPath, double timeoutSeconds,
    std::function<void(YooAssetBuildinManifestInstallResult)> completed) {
    // Capturing by reference is enough, since `completed` lives in this routine's frame. Each way
    // out calls this once.
    auto finish = [&completed](bool ok, OptText error) {
        if (completed) completed({ok, std::move(error)});
    };
    using assets_text::isBlank;
    if (isBlank(sourceHashPath) || isBlank(sourceManifestPath) || isBlank(destinationHashPath) ||
        isBlank(destinationManifestPath)) {
        finish(false, "Build-in manifest path is empty.");
        co_return;
    }
    // Both sources are in memory before the cache is touched, so a failed read leaves the cached
    // pair as it was.
    YooAssetBuildinBinaryReadResult hash, manifest;
    co_await YooAssetBuildinFileReader::ReadBytes(sourceHashPath, timeoutSeconds,
                                                  [&hash](YooAssetBuildinBinaryReadResult r) { hash = std::move(r); });
    // The emptiness test matters for files read from disk, where an empty file counts as a
    // successful read.
    if (!hash.Succeeded || !hash.Data || hash.Data->empty()) {
        finish(false, "Read build-in hash failed: " + hash.Error.value_or(""));
        co_return;
    }
    co_await YooAssetBuildinFileReader::ReadBytes(
        sourceManifestPath, timeoutSeconds,
        [&manifest](YooAssetBuildinBinaryReadResult r) { manifest = std::move(r); });
    if (!manifest.Succeeded || !manifest.Data || manifest.Data->empty()) {
        finish(false, "Read build-in manifest failed: " + manifest.Error.value_or(""));
        co_return;
    }
    // The temporary files stand beside their destinations, so each rename stays within one folder
    // and moves a completely written file.
    auto hashTemp = destinationHashPath + ".installing";
    auto manifestTemp = destinationManifestPath + ".installing";
    bool manifestReplaced = false;
    try {
        EnsureParentDirectory(destinationHashPath);
        EnsureParentDirectory(destinationManifestPath);
        DeleteIfExists(hashTemp);
        DeleteIfExists(manifestTemp);
        writeWhole(hashTemp, *hash.Data);
        writeWhole(manifestTemp, *manifest.Data);
        DeleteIfExists(destinationManifestPath);
        fs::rename(manifestTemp, destinationManifestPath);
        // From here on a hash file still at the destination belongs to the previous manifest.
        manifestReplaced = true;
        DeleteIfExists(destinationHashPath);
        fs::rename(hashTemp, destinationHashPath);
    } catch (const std::exception& e) {
        // The error-code overloads keep the clean-up from throwing out of the handler, so the
        // failure is still reported.
        std::error_code ec;
        fs::remove(hashTemp, ec);
        fs::remove(manifestTemp, ec);
        // Without this, a failure while swapping the hash could leave the old hash beside the new
        // manifest.
        if (manifestReplaced) fs::remove(destinationHashPath, ec);
        finish(false, std::string(e.what()));
        co_return;
    }
    finish(true, std::nullopt);
}
