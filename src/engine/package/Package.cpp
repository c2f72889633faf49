#include "engine/package/Package.h"

#include <filesystem>
#include <fstream>
#include <functional>
#include <string_view>

#include "engine/core/Log.h"

namespace fs = std::filesystem;

namespace engine {
using package::AssetKind;
using package::AssetRecord;
using package::BundleRecord;

namespace {
std::string join(const std::string& folder, const std::string& file) { return (fs::path(folder) / file).string(); }

std::string trimmed(std::string s) {
    auto blank = [](unsigned char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n' || c == '\v'; };
    while (!s.empty() && blank(static_cast<unsigned char>(s.back()))) s.pop_back();
    size_t i = 0;
    while (i < s.size() && blank(static_cast<unsigned char>(s[i]))) ++i;
    return s.substr(i);
}

/// The bytes of the bundle checked last, kept while the load that needed it reads its entries from it: they passed
/// the check just now, so its entries are taken from them rather than read from the file and checked again. The load
/// lets them go as it ends.
struct Fresh {
    const void* package = nullptr;
    int index = -1;
    std::string bytes;
};
Fresh& fresh() {
    static Fresh f;
    return f;
}
struct DropFresh {
    // Swapped out, not assigned over: a string assigned an empty one keeps its buffer, which is the whole bundle.
    ~DropFresh() {
        auto& f = fresh();
        std::string().swap(f.bytes);
        f = Fresh{};
    }
};

SpriteRef spriteOfPicture(std::string name, std::string_view png) {
    auto texture = decodePng(png, nullptr);
    if (!texture) return nullptr;
    return Sprite::whole(std::move(name), std::move(texture));
}
}  // namespace

Ref<Package> Package::open(const std::string& name, const std::string& version, PackageFiles files) {
    std::string error;
    std::string hashPath = join(files.manifestFolder, package::hashFileName(name, version));
    std::string manifestPath = join(files.manifestFolder, package::manifestFileName(name, version));
    auto hash = package::readFile(hashPath, &error);
    if (!hash) {
        Log::e("asset package {} {}: the hash file {} is missing", name, version, hashPath);
        return {};
    }
    auto text = package::readFile(manifestPath, &error);
    if (!text) {
        Log::e("asset package {} {}: the manifest {} is missing", name, version, manifestPath);
        return {};
    }
    if (trimmed(*hash) != package::sha256Hex(*text)) {
        Log::e("asset package {} {}: the manifest {} does not match its hash file", name, version, manifestPath);
        return {};
    }
    auto manifest = package::Manifest::parse(*text, &error);
    if (!manifest) {
        Log::e("asset package {} {}: the manifest {} is damaged: {}", name, version, manifestPath, error);
        return {};
    }
    if (manifest->package != name || manifest->version != version) {
        Log::e("asset package {} {}: the manifest {} belongs to {} {}", name, version, manifestPath, manifest->package,
               manifest->version);
        return {};
    }
    auto p = makeRef<Package>();
    p->_manifest = std::move(*manifest);
    p->_files = std::move(files);
    for (size_t i = 0; i < p->_manifest.assets.size(); ++i) {
        auto& a = p->_manifest.assets[i];
        p->_index.emplace(a.path, i);
        if (!a.address.empty()) p->_index.emplace(a.address, i);
    }
    return p;
}

std::optional<std::string> Package::readVersion(const std::string& folder, const std::string& name) {
    auto text = package::readFile(join(folder, package::versionFileName(name)), nullptr);
    if (!text) return std::nullopt;
    std::string version = trimmed(*text);
    if (version.empty()) return std::nullopt;
    return version;
}

bool Package::storeBundle(const std::string& folder, const BundleRecord& bundle, std::string_view bytes,
                          std::string* error) {
    if (!package::isPlainFileName(bundle.file)) {
        if (error) *error = "bundle file name \"" + bundle.file + "\" is not a plain name";
        return false;
    }
    if (bytes.size() != bundle.size || package::sha256Hex(bytes) != bundle.sha256) {
        if (error) *error = "bundle " + bundle.file + " does not match its digest";
        return false;
    }
    return package::writeFileAtomically(join(folder, bundle.file), bytes, error);
}

const AssetRecord* Package::find(std::string_view location) const {
    auto it = _index.find(std::string(location));
    return it == _index.end() ? nullptr : &_manifest.assets[it->second];
}

std::vector<std::string> Package::keys() const {
    std::vector<std::string> out;
    for (auto& a : _manifest.assets) {
        out.push_back(a.path);
        if (!a.address.empty()) out.push_back(a.address);
    }
    return out;
}

std::vector<BundleRecord> Package::missingBundles() const {
    std::vector<BundleRecord> out;
    for (auto& b : _manifest.bundles) {
        bool found = false;
        for (auto& folder : _files.bundleFolders) {
            std::error_code ec;
            auto size = fs::file_size(join(folder, b.file), ec);
            if (!ec && size == b.size) {
                found = true;
                break;
            }
        }
        if (!found) out.push_back(b);
    }
    return out;
}

namespace {
/// A fingerprint of an entry's bytes, to tell whether the file still holds what passed its check. The bundle's
/// own digest vouches for the bytes once; this only has to notice a file changed or replaced since, so it is a
/// quick hash rather than a second digest of every entry.
size_t entryFingerprint(std::string_view bytes) { return std::hash<std::string_view>{}(bytes); }
}  // namespace

/// Where the entries of a bundle lie in its file, with the fingerprint each had when the file passed its check.
struct Package::BundleIndex {
    struct Place {
        size_t offset = 0, size = 0;
        size_t fingerprint = 0;
    };
    // The file that passed first, then the bundle's other folders: a copy of the same bundle elsewhere serves too.
    std::vector<std::string> paths;
    std::string label;  // how error lines name the bundle
    std::unordered_map<std::string, Place> places;

    /// The bytes of one entry from the file; null, with one error line, when every copy is gone or has changed.
    std::shared_ptr<const std::string> read(const Place& place, const std::string& name) const {
        auto bytes = std::make_shared<std::string>(place.size, '\0');
        for (auto& path : paths) {
            std::ifstream in(path, std::ios::binary);
            if (in) in.seekg(static_cast<std::streamoff>(place.offset));
            if (in && in.read(bytes->data(), static_cast<std::streamsize>(place.size)) &&
                entryFingerprint(*bytes) == place.fingerprint)
                return bytes;
        }
        Log::e("{}: {} cannot be read again: the file is gone or has changed since it was checked", label, name);
        return nullptr;
    }
};

std::shared_ptr<const Package::BundleIndex> Package::bundle(int index) {
    if (auto it = _bundles.find(index); it != _bundles.end()) return it->second;
    auto& record = _manifest.bundles.at(static_cast<size_t>(index));
    std::shared_ptr<BundleIndex> result;
    std::string bytes, path;
    bool found = false;
    for (auto& folder : _files.bundleFolders) {
        path = join(folder, record.file);
        if (auto read = package::readFile(path, nullptr)) {
            bytes = std::move(*read);
            found = true;
            break;
        }
    }
    std::string error;
    if (!found) {
        Log::e("asset package {} {}: the bundle {} ({}) is missing", name(), version(), record.file, record.name);
    } else if (bytes.size() != record.size || package::sha256Hex(bytes) != record.sha256) {
        Log::e("asset package {} {}: the bundle {} ({}) is damaged: it does not match its digest", name(), version(),
               record.file, record.name);
    } else if (auto places = package::readBundleIndex(bytes, &error)) {
        result = std::make_shared<BundleIndex>();
        result->paths.push_back(path);
        for (auto& folder : _files.bundleFolders)
            if (join(folder, record.file) != path) result->paths.push_back(join(folder, record.file));
        result->label = "asset package " + name() + " " + version() + ": the bundle " + record.file;
        // An entry named twice is found where its first copy lies.
        std::string_view all = bytes;
        for (auto& p : *places)
            result->places.try_emplace(
                p.name, BundleIndex::Place{p.offset, p.size, entryFingerprint(all.substr(p.offset, p.size))});
        fresh() = Fresh{this, index, std::move(bytes)};
    } else {
        Log::e("asset package {} {}: the bundle {} ({}) is damaged: {}", name(), version(), record.file, record.name,
               error);
    }
    // A failed bundle is remembered too, so that its error line is written once and not on every lookup.
    return _bundles[index] = std::move(result);
}

std::shared_ptr<const std::string> Package::entry(const AssetRecord& asset, const std::string& name) {
    auto index = bundle(asset.bundle);
    if (!index) return nullptr;
    auto it = index->places.find(name);
    if (it == index->places.end()) {
        Log::e("asset package {} {}: the bundle {} lacks {}", this->name(), version(),
               _manifest.bundles[static_cast<size_t>(asset.bundle)].file, name);
        return nullptr;
    }
    if (auto& f = fresh(); f.package == this && f.index == asset.bundle && it->second.offset <= f.bytes.size() &&
                           it->second.size <= f.bytes.size() - it->second.offset)
        return std::make_shared<const std::string>(f.bytes, it->second.offset, it->second.size);
    return index->read(it->second, name);
}

std::function<std::shared_ptr<const std::string>()> Package::rereader(const AssetRecord& asset,
                                                                      const std::string& name) {
    // Holds the bundle's index only: the package may go before the picture does.
    auto index = bundle(asset.bundle);
    const BundleIndex::Place* place = nullptr;
    if (index)
        if (auto it = index->places.find(name); it != index->places.end()) place = &it->second;
    if (!place) return [] { return std::shared_ptr<const std::string>(); };
    return [index, place = *place, name] { return index->read(place, name); };
}

const AssetRecord* Package::findKind(std::string_view location, AssetKind kind) const {
    auto* asset = find(location);
    return asset && asset->kind == kind ? asset : nullptr;
}

Ref<Atlas> Package::loadAtlasOf(const AssetRecord& asset) {
    if (auto it = _atlases.find(asset.path); it != _atlases.end()) return it->second;
    DropFresh drop;
    auto table = entry(asset, asset.path);
    if (!table) return {};
    std::string error;
    auto record = package::AtlasRecord::parse(*table, &error);
    if (!record) {
        Log::e("asset package {} {}: the atlas {} is damaged: {}", name(), version(), asset.path, error);
        return {};
    }
    // Pages are decoded when first drawn or read, not here: a screen that shows one sprite of a large atlas, or
    // none, costs no pixels for the rest. The small pages of text sprite assets are decoded now and kept, since
    // texts copy their sprites from them as they are laid out.
    bool keep = asset.kind == AssetKind::SpriteAsset;
    std::vector<TextureRef> pages;
    for (auto& page : record->pages) {
        auto png = entry(asset, page);
        if (!png) return {};
        auto texture = keep ? decodePng(*png, &error) : deferPng(*png, rereader(asset, page), &error);
        if (!texture) {
            Log::e("asset package {} {}: the page {} of the atlas {} is damaged: {}", name(), version(), page,
                   asset.path, error);
            return {};
        }
        pages.push_back(std::move(texture));
    }
    auto atlas = Atlas::make(*record, std::move(pages));
    _atlases.emplace(asset.path, atlas);
    return atlas;
}

Ref<Atlas> Package::loadAtlas(std::string_view location) {
    auto* asset = findKind(location, AssetKind::Atlas);
    return asset ? loadAtlasOf(*asset) : Ref<Atlas>{};
}

Ref<Atlas> Package::loadSpriteAsset(std::string_view location) {
    auto* asset = findKind(location, AssetKind::SpriteAsset);
    return asset ? loadAtlasOf(*asset) : Ref<Atlas>{};
}

SpriteRef Package::loadSprite(std::string_view location) {
    auto* asset = findKind(location, AssetKind::Image);
    if (!asset) return nullptr;
    if (auto it = _sprites.find(asset->path); it != _sprites.end()) return it->second;
    DropFresh drop;
    auto png = entry(*asset, asset->path);
    if (!png) return nullptr;
    auto stem = fs::path(asset->path).stem().string();
    auto texture = deferPng(*png, rereader(*asset, asset->path), nullptr);
    auto sprite = texture ? Sprite::whole(stem, std::move(texture)) : nullptr;
    if (!sprite) {
        Log::e("asset package {} {}: the picture {} is damaged", name(), version(), asset->path);
        return nullptr;
    }
    _sprites.emplace(asset->path, sprite);
    return sprite;
}

std::optional<std::string> Package::loadBytes(std::string_view location, AssetKind kind) {
    auto* asset = findKind(location, kind);
    if (!asset) return std::nullopt;
    DropFresh drop;
    auto bytes = entry(*asset, asset->path);
    if (!bytes) return std::nullopt;
    return *bytes;
}

std::optional<std::string> BuiltinResources::locate(std::string_view key) const {
    // A key names a file below the root and nothing else.
    if (key.empty() || key.front() == '/' || key.find("..") != std::string_view::npos) return std::nullopt;
    static constexpr const char* endings[] = {"", ".txt", ".json", ".xml", ".wav", ".png", ".skel"};
    for (auto* ending : endings) {
        std::string path = join(_root, std::string(key) + ending);
        std::error_code ec;
        if (fs::is_regular_file(path, ec)) return path;
    }
    return std::nullopt;
}

std::optional<std::string> BuiltinResources::read(std::string_view key) const {
    auto path = locate(key);
    if (!path) return std::nullopt;
    std::string error;
    auto bytes = package::readFile(*path, &error);
    if (!bytes) Log::e("built-in resource {} cannot be read: {}", *path, error);
    return bytes;
}

SpriteRef BuiltinResources::loadSprite(std::string_view key) const {
    auto path = locate(key);
    if (!path || fs::path(*path).extension() != ".png") return nullptr;
    auto bytes = read(key);
    if (!bytes) return nullptr;
    auto sprite = spriteOfPicture(fs::path(*path).stem().string(), *bytes);
    if (!sprite) Log::e("built-in resource {} is not a picture", *path);
    return sprite;
}

}  // namespace engine
