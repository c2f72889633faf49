#pragma once
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "engine/core/Ref.h"
#include "engine/package/Atlas.h"
#include "engine/package/PackageFormat.h"

namespace engine {

/// Where the files of one package version lie: the folder with its hash and manifest, and the folders searched in
/// order for each bundle (a download cache first, then the folder shipped with the client).
struct PackageFiles {
    std::string manifestFolder;
    std::vector<std::string> bundleFolders;
};

/// One version of an asset package, opened from its checked manifest. Assets are found by path or by address and
/// loaded by kind; a bundle is read and checked against its digest the first time one of its assets is loaded. No
/// bundle stays in memory: each asset is read from its file when loaded (a packed picture again whenever its pixels
/// are made) and checked against what the file held when it passed. A missing or damaged piece gives nothing and
/// one error line naming it; an unknown location gives nothing without a line, since callers try several forms of
/// a key.
class Package {
public:
    /// Opens a version whose hash file and manifest lie in `files.manifestFolder`. Nothing, with one error line,
    /// when either is missing, they do not match, or the manifest is damaged or of another package or version.
    static Ref<Package> open(const std::string& name, const std::string& version, PackageFiles files);
    /// The version named by a package's version file in a folder, trimmed; nothing when it is missing or blank.
    static std::optional<std::string> readVersion(const std::string& folder, const std::string& name);
    /// Checks downloaded bundle bytes against their record and stores them in `folder` through a temporary file.
    static bool storeBundle(const std::string& folder, const package::BundleRecord& bundle, std::string_view bytes,
                            std::string* error);

    const std::string& name() const { return _manifest.package; }
    const std::string& version() const { return _manifest.version; }
    const package::Manifest& manifest() const { return _manifest; }
    const PackageFiles& files() const { return _files; }

    /// Whether a path or an address names an asset of this package.
    bool contains(std::string_view location) const { return find(location) != nullptr; }
    const package::AssetRecord* find(std::string_view location) const;
    /// Every path and address, in manifest order.
    std::vector<std::string> keys() const;
    /// The bundles that no bundle folder holds with the recorded size.
    std::vector<package::BundleRecord> missingBundles() const;

    Ref<Atlas> loadAtlas(std::string_view location);
    /// A text sprite asset: an atlas whose sprites stand for characters in rich text.
    Ref<Atlas> loadSpriteAsset(std::string_view location);
    /// A picture packed on its own (a banner, a background), as a sprite with its pivot in the middle.
    SpriteRef loadSprite(std::string_view location);
    /// The bytes of a text, template, skeleton or audio asset.
    std::optional<std::string> loadBytes(std::string_view location, package::AssetKind kind);
    std::optional<std::string> loadText(std::string_view location) {
        return loadBytes(location, package::AssetKind::Text);
    }

private:
    struct BundleIndex;
    std::shared_ptr<const BundleIndex> bundle(int index);
    std::shared_ptr<const std::string> entry(const package::AssetRecord& asset, const std::string& name);
    /// Reads an entry again from its bundle file whenever called, after the bundle passed its check.
    std::function<std::shared_ptr<const std::string>()> rereader(const package::AssetRecord& asset,
                                                                 const std::string& name);
    const package::AssetRecord* findKind(std::string_view location, package::AssetKind kind) const;
    Ref<Atlas> loadAtlasOf(const package::AssetRecord& asset);

    package::Manifest _manifest;
    PackageFiles _files;
    std::unordered_map<std::string, size_t> _index;
    std::map<int, std::shared_ptr<const BundleIndex>> _bundles;  // null for a bundle that failed
    std::unordered_map<std::string, Ref<Atlas>> _atlases;
    std::unordered_map<std::string, SpriteRef> _sprites;
};

/// The files shipped with the client outside any package (the packaged texts, the title music), found by key: the
/// key itself as a path under the root, or the key with one of the usual file endings.
class BuiltinResources {
public:
    explicit BuiltinResources(std::string root) : _root(std::move(root)) {}
    const std::string& root() const { return _root; }
    /// The full path of a key, when such a file exists.
    std::optional<std::string> locate(std::string_view key) const;
    std::optional<std::string> read(std::string_view key) const;
    /// A picture file as a sprite of its own (pivot in the middle, no borders).
    SpriteRef loadSprite(std::string_view key) const;

private:
    std::string _root;
};

}  // namespace engine
