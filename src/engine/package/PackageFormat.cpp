/*
 * Turns an asset package's manifest and bundle container into bytes and back, with the naming,
 * hashing and whole-file helpers that go with them. Manifest::write builds JSON, and writeBundle
 * lays out an index followed by the entry data. The readers check as they go and give nothing,
 * with a reason in `error`, for input they find malformed; readBundle leaves that checking to
 * readBundleIndex and then only copies slices. No state is kept between calls.
 */
#include "engine/package/PackageFormat.h"

#include <openssl/evp.h>

#include <array>
#include <boost/json.hpp>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <sstream>

namespace json = boost::json;

namespace engine::package {
namespace {
// Serves both kindName and kindFromName, so the names written are the ones read back. A new
// AssetKind needs a row here and a larger count; without it kindName writes "text" and the asset
// comes back as Text.
constexpr std::array<std::pair<AssetKind, const char*>, 7> kKinds = {{
    {AssetKind::Image, "image"},
    {AssetKind::Atlas, "atlas"},
    {AssetKind::SpriteAsset, "sprite_asset"},
    {AssetKind::Template, "template"},
    {AssetKind::Audio, "audio"},
    {AssetKind::Text, "text"},
    {AssetKind::Skeleton, "skeleton"},
}};

constexpr char kBundleMagic[4] = {'C', 'V', 'B', '1'};

// Writes the lowest byte first whatever the machine's byte order: 0x0102 becomes 02 01 00 00.
void putU32(std::string& out, uint32_t v) {
    for (int i = 0; i < 4; ++i) out.push_back(static_cast<char>((v >> (8 * i)) & 0xff));
}
// Moves `pos` past the number on success; on short input it leaves both `pos` and `v` as they
// were.
bool getU32(std::string_view in, size_t& pos, uint32_t& v) {
    if (pos + 4 > in.size()) return false;
    v = 0;
    // Going through unsigned char keeps a byte such as 0xFF from being sign-extended where char is
    // signed, which would set the higher bits of the result too.
    for (int i = 0; i < 4; ++i) v |= static_cast<uint32_t>(static_cast<unsigned char>(in[pos + i])) << (8 * i);
    pos += 4;
    return true;
}

// Throws when the field is missing or not a string; Manifest::parse catches that and passes the
// message on as its `error`.
std::string text(const json::object& o, const char* key) {
    auto* v = o.if_contains(key);
    if (!v || !v->is_string()) throw std::runtime_error(std::string("missing text field \"") + key + "\"");
    return std::string(v->as_string());
}
}  // namespace

const char* kindName(AssetKind kind) {
    for (auto& [k, name] : kKinds)
        if (k == kind) return name;
    return "text";
}

std::optional<AssetKind> kindFromName(std::string_view name) {
    for (auto& [k, n] : kKinds)
        if (name == n) return k;
    return std::nullopt;
}

std::string versionFileName(std::string_view package) { return std::string(package) + ".version"; }
std::string hashFileName(std::string_view package, std::string_view version) {
    return std::string(package) + "_" + std::string(version) + ".hash";
}
std::string manifestFileName(std::string_view package, std::string_view version) {
    return std::string(package) + "_" + std::string(version) + ".bytes";
}

// The rule is the same on each platform: "a..b" passes, while "..", "a/b", "a\b" and "C:x" do not.
// An embedded zero is refused because C file functions would end the name there.
bool isPlainFileName(std::string_view name) {
    if (name.empty() || name == "." || name == "..") return false;
    for (char c : name)
        if (c == '/' || c == '\\' || c == '\0' || c == ':') return false;
    return true;
}

std::string sha256Hex(std::string_view bytes) {
    unsigned char digest[EVP_MAX_MD_SIZE];
    unsigned int length = 0;
    EVP_Digest(bytes.data(), bytes.size(), digest, &length, EVP_sha256(), nullptr);
    static constexpr char hex[] = "0123456789abcdef";
    std::string out;
    out.reserve(length * 2);
    // Each byte gives two digits, high half first: 0xAF becomes "af". The 32 bytes of SHA-256 make
    // the 64 digits that Manifest::parse demands.
    for (unsigned i = 0; i < length; ++i) {
        out.push_back(hex[digest[i] >> 4]);
        out.push_back(hex[digest[i] & 15]);
    }
    return out;
}

std::string Manifest::write() const {
    json::object root;
    root["package"] = package;
    root["version"] = version;
    json::array bs;
    for (auto& b : bundles)
        bs.push_back(json::object{{"name", b.name}, {"file", b.file}, {"size", b.size}, {"sha256", b.sha256}});
    root["bundles"] = std::move(bs);
    json::array as;
    for (auto& a : assets) {
        json::object o{{"path", a.path}, {"kind", kindName(a.kind)}, {"bundle", a.bundle}};
        // An empty address is left out; parse leaves the field empty when the key is absent, so
        // the record survives the round trip.
        if (!a.address.empty()) o["address"] = a.address;
        as.push_back(std::move(o));
    }
    root["assets"] = std::move(as);
    return json::serialize(root);
}

std::optional<Manifest> Manifest::parse(std::string_view text_, std::string* error) {
    auto failWith = [&](const std::string& why) -> std::optional<Manifest> {
        if (error) *error = why;
        return std::nullopt;
    };
    boost::system::error_code ec;
    json::value value = json::parse(text_, ec);
    if (ec) return failWith("not JSON: " + ec.message());
    if (!value.is_object()) return failWith("not a JSON object");
    // A missing key, a wrong JSON type or a number that does not fit throws inside this block; the
    // catch turns it into the same empty result as failWith.
    try {
        auto& root = value.as_object();
        Manifest m;
        m.package = text(root, "package");
        m.version = text(root, "version");
        for (auto& bv : root.at("bundles").as_array()) {
            auto& b = bv.as_object();
            BundleRecord r{text(b, "name"), text(b, "file"), b.at("size").to_number<uint64_t>(), text(b, "sha256")};
            if (!isPlainFileName(r.file)) return failWith("bundle file name \"" + r.file + "\" is not a plain name");
            if (r.sha256.size() != 64) return failWith("bundle \"" + r.name + "\" has no SHA-256 digest");
            m.bundles.push_back(std::move(r));
        }
        // Assets must come after the bundles, because their indexes are checked against m.bundles:
        // with 3 bundles, 0 to 2 pass while 3 and -1 are refused.
        for (auto& av : root.at("assets").as_array()) {
            auto& a = av.as_object();
            AssetRecord r;
            r.path = text(a, "path");
            if (auto* addr = a.if_contains("address"); addr && addr->is_string()) r.address = addr->as_string();
            auto kind = kindFromName(text(a, "kind"));
            if (!kind) return failWith("asset \"" + r.path + "\" has an unknown kind");
            r.kind = *kind;
            r.bundle = a.at("bundle").to_number<int>();
            if (r.bundle < 0 || static_cast<size_t>(r.bundle) >= m.bundles.size())
                return failWith("asset \"" + r.path + "\" names a bundle that does not exist");
            m.assets.push_back(std::move(r));
        }
        return m;
    } catch (const std::exception& e) {
        return failWith(e.what());
    }
}

// Layout: magic, entry count, then for each entry its name length, name and data size, then the
// data of them all. One entry "a" holding "xyz" takes 4 + 4 + (4 + 1 + 4) + 3 = 20 bytes.
std::string writeBundle(const std::vector<BundleEntry>& entries) {
    std::string out(kBundleMagic, 4);
    putU32(out, static_cast<uint32_t>(entries.size()));
    for (auto& e : entries) {
        putU32(out, static_cast<uint32_t>(e.name.size()));
        out += e.name;
        putU32(out, static_cast<uint32_t>(e.bytes.size()));
    }
    // The order must match the index above, since no offsets are stored and the reader derives
    // them by adding up the sizes.
    for (auto& e : entries) out += e.bytes;
    return out;
}

std::optional<std::vector<BundlePlace>> readBundleIndex(std::string_view bytes, std::string* error) {
    auto failWith = [&](const char* why) -> std::optional<std::vector<BundlePlace>> {
        if (error) *error = why;
        return std::nullopt;
    };
    // Eight bytes cover the magic and the count, so the getU32 for the count cannot fail and its
    // result needs no test.
    if (bytes.size() < 8 || std::memcmp(bytes.data(), kBundleMagic, 4) != 0) return failWith("not a bundle");
    size_t pos = 4;
    uint32_t count = 0;
    getU32(bytes, pos, count);
    std::vector<BundlePlace> places;
    for (uint32_t i = 0; i < count; ++i) {
        uint32_t nameLength = 0, size = 0;
        if (!getU32(bytes, pos, nameLength) || pos + nameLength > bytes.size()) return failWith("bundle index is cut");
        places.push_back({std::string(bytes.substr(pos, nameLength)), 0, 0});
        pos += nameLength;
        if (!getU32(bytes, pos, size)) return failWith("bundle index is cut");
        places.back().size = size;
    }
    // Offsets can be worked out only now that `pos` stands just past the index. In writeBundle's
    // 20-byte example it is 17: the entry gets offset 17 and size 3, and `pos` ends at 20.
    for (auto& place : places) {
        if (pos + place.size > bytes.size()) return failWith("bundle data is cut");
        place.offset = pos;
        pos += place.size;
    }
    if (pos != bytes.size()) return failWith("bundle has trailing bytes");
    return places;
}

std::optional<std::vector<BundleEntry>> readBundle(std::string_view bytes, std::string* error) {
    auto places = readBundleIndex(bytes, error);
    if (!places) return std::nullopt;
    std::vector<BundleEntry> entries;
    entries.reserve(places->size());
    for (auto& place : *places)
        entries.push_back({std::move(place.name), std::string(bytes.substr(place.offset, place.size))});
    return entries;
}

std::optional<std::string> readFile(const std::string& path, std::string* error) {
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        if (error) *error = "cannot open " + path;
        return std::nullopt;
    }
    // Read whole into a string of the file's size: a bundle of several megabytes is read at start, and a stream
    // copy of it would grow and copy it a few times over.
    std::string bytes;
    in.seekg(0, std::ios::end);
    auto size = in.tellg();
    in.seekg(0, std::ios::beg);
    // The size is -1 when it cannot be told; that and 0 both skip the sized read.
    if (size > 0) {
        bytes.resize(static_cast<size_t>(size));
        in.read(bytes.data(), static_cast<std::streamsize>(size));
        // Cuts off the zeros that resize filled in, should the file have shrunk since its size was
        // taken.
        bytes.resize(static_cast<size_t>(in.gcount()));
    }
    // A file that grew since its size was taken (or one whose size cannot be told) is read to its end.
    if (in || size <= 0) {
        in.clear();
        std::ostringstream rest;
        // With nothing left to read, this sets the fail bit of `rest` and not of `in`, so an
        // unchanged file is not taken for an error.
        rest << in.rdbuf();
        bytes += std::move(rest).str();
    }
    if (in.bad()) {
        if (error) *error = "cannot read " + path;
        return std::nullopt;
    }
    return bytes;
}

bool writeFileAtomically(const std::string& path, std::string_view bytes, std::string* error) {
    namespace fs = std::filesystem;
    std::error_code ec;
    fs::path target(path);
    // A failure here is not reported by itself: without the folder the open below fails and gives
    // "cannot write".
    if (target.has_parent_path()) fs::create_directories(target.parent_path(), ec);
    std::string temporary = path + ".writing";
    {
        std::ofstream out(temporary, std::ios::binary | std::ios::trunc);
        out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
        if (!out) {
            if (error) *error = "cannot write " + temporary;
            fs::remove(temporary, ec);
            return false;
        }
    }
    fs::rename(temporary, target, ec);
    if (ec) {
        // The message is built before the remove, which overwrites `ec`.
        if (error) *error = "cannot move " + temporary + " to " + path + ": " + ec.message();
        fs::remove(temporary, ec);
        return false;
    }
    return true;
}

}  // namespace engine::package
