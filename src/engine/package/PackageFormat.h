#pragma once
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

// The files of an asset package, shared by the packer that writes them and the client that reads them.
//
// A package folder holds, for a package P at version V:
//   P.version        the version text V
//   P_V.hash         the SHA-256 of the manifest, as 64 hex digits
//   P_V.bytes        the manifest: the bundles with their sizes and digests, and every asset with its bundle
//   *.bundle         the bundles, named after their content so that a changed bundle gets a new name
// and, for the package shipped with the client, BuildinCatalog.json (the bundle files it carries).
namespace engine::package {

/// What an asset is, and so which loader reads it.
enum class AssetKind { Image, Atlas, SpriteAsset, Template, Audio, Text, Skeleton };
const char* kindName(AssetKind kind);
std::optional<AssetKind> kindFromName(std::string_view name);

/// One bundle of a version: a file of assets, downloaded and checked as a whole.
struct BundleRecord {
    std::string name;  // stable name, e.g. "atlas_ui_common"
    std::string file;  // file name in the package folder; changes with the content
    uint64_t size = 0;
    std::string sha256;  // 64 lower-case hex digits
};

/// One asset: found by its path (a logical key such as "ui/Common/UI-Home.prefab") or by its short address.
struct AssetRecord {
    std::string path;
    std::string address;  // may be empty
    AssetKind kind = AssetKind::Text;
    int bundle = 0;  // index into Manifest::bundles
};

struct Manifest {
    std::string package;
    std::string version;
    std::vector<BundleRecord> bundles;
    std::vector<AssetRecord> assets;

    std::string write() const;
    /// Reads a manifest; on failure gives nothing and says why in `error`. A bundle file name that is not a plain
    /// file name (a folder part, "..", an absolute path) makes the whole manifest invalid, so that no downloaded
    /// manifest can make the client write or read outside its package folder.
    static std::optional<Manifest> parse(std::string_view text, std::string* error);
};

std::string versionFileName(std::string_view package);
std::string hashFileName(std::string_view package, std::string_view version);
std::string manifestFileName(std::string_view package, std::string_view version);
inline constexpr const char* kBuiltinCatalogFile = "BuildinCatalog.json";

/// A name that may be joined to a folder without leaving it.
bool isPlainFileName(std::string_view name);

std::string sha256Hex(std::string_view bytes);

/// The bundle container: a named list of entries. An atlas, for example, is one entry for its region table and one
/// for each page picture.
struct BundleEntry {
    std::string name;
    std::string bytes;
};
std::string writeBundle(const std::vector<BundleEntry>& entries);
/// Splits a bundle into its entries; nothing when the container is damaged.
std::optional<std::vector<BundleEntry>> readBundle(std::string_view bytes, std::string* error);
/// Where each entry of a bundle lies in it, in order, without copying their bytes; nothing when it is damaged.
struct BundlePlace {
    std::string name;
    size_t offset = 0, size = 0;
};
std::optional<std::vector<BundlePlace>> readBundleIndex(std::string_view bytes, std::string* error);

/// Whole-file helpers that report failures as text.
std::optional<std::string> readFile(const std::string& path, std::string* error);
/// Writes through a temporary name and renames it, so that a reader never sees half a file.
bool writeFileAtomically(const std::string& path, std::string_view bytes, std::string* error);

}  // namespace engine::package
