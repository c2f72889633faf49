/*
 * Turns a content folder into a package: bundles with a manifest, loose resource files, service
 * texts and a sample of a following version. A run first lists the content and plans units, each a
 * name, its input files and a function that makes the bundle; that function is called only when
 * the stamp of name, settings and input digests differs from the last run's or the bundle file is
 * gone or has another size. Tables are read and checked in the planning step, so their mistakes
 * are reported even when the bundles are up to date. Loose files are made outside the units, with
 * stamps of their own, and whatever a run did not claim is deleted from the output. The state file
 * that makes reuse possible is written last, after everything else has succeeded.
 */
#include "Packer.h"

#include <fmt/format.h>
#include <boost/json.hpp>
#include <pugixml.hpp>

#include <algorithm>
#include <fstream>
#include <map>
#include <set>
#include <sstream>

#include "AtlasBuilder.h"
#include "Content.h"
#include "Figures.h"
#include "Raster.h"
#include "Sounds.h"
#include "Unit.h"
#include "engine/package/AtlasFormat.h"
#include "engine/package/PackageFormat.h"

namespace fs = std::filesystem;
namespace json = boost::json;
using engine::package::AssetKind;
using engine::package::AssetRecord;
using engine::package::BundleEntry;
using engine::package::BundleRecord;

namespace packer {
namespace {
// Bumped whenever the packer writes anything differently, so that every bundle is made anew once.
constexpr int kFormat = 4;

// Reads a whole input or throws a ContentError that names it by its path in the content folder,
// which is what the author of the content knows, and not by its full path on disk.
std::string readAll(const fs::path& path, const std::string& shown) {
    std::string error;
    auto bytes = engine::package::readFile(path.string(), &error);
    if (!bytes) throw ContentError(shown, 0, "cannot be read");
    return std::move(*bytes);
}

// A failed write is a plain runtime_error, not a ContentError, because no content file is to blame
// for it.
void writeOut(const fs::path& path, std::string_view bytes) {
    std::string error;
    if (!engine::package::writeFileAtomically(path.string(), bytes, &error)) throw std::runtime_error(error);
}

/// Writes a file only when its bytes differ, so that an unchanged result keeps its time stamp.
void writeIfChanged(const fs::path& path, std::string_view bytes) {
    // The error_code form of exists does not throw. When the check or the read of the old file
    // fails, the code falls through to the write, and that reports the real problem.
    std::error_code ec;
    if (fs::exists(path, ec)) {
        std::string error;
        if (auto old = engine::package::readFile(path.string(), &error); old && *old == bytes) return;
    }
    writeOut(path, bytes);
}

// The parsed document is thrown away, as callers pack the text itself. The parse serves to catch
// broken XML while packing, with the byte offset from pugixml turned into a line for the message.
void checkXml(const std::string& text, const std::string& shown) {
    pugi::xml_document doc;
    auto result = doc.load_buffer(text.data(), text.size());
    if (!result)
        throw ContentError(shown, lineOf(text, result.offset), std::string("bad XML: ") + result.description());
}

// What is kept of a made bundle: enough to put it and its assets into the manifest again without
// calling the unit's build function.
struct StoredUnit {
    std::string stamp;
    BundleRecord bundle;
    std::vector<AssetRecord> assets;
};

/// What the last run left: the digests of the inputs (by time stamp and size) and the bundles made.
struct State {
    // The time is the raw tick count of the file clock. It is compared for equality and has no
    // meaning as a date.
    struct File {
        int64_t mtime = 0;
        uint64_t size = 0;
        std::string sha;
    };
    // Keyed by the path relative to the content folder, while the units below are keyed by unit
    // name.
    std::map<std::string, File> files;
    std::map<std::string, StoredUnit> units;
    std::map<std::string, std::string> outputs;  // files made outside bundles -> the stamp they were made from

    // Restores what write() stored. A file that is absent, does not parse or has another format
    // number gives an empty state, which costs a full rebuild and is not an error.
    static State load(const fs::path& path) {
        State s;
        std::string error;
        auto text = engine::package::readFile(path.string(), &error);
        if (!text) return s;
        boost::system::error_code ec;
        auto value = json::parse(*text, ec);
        if (ec || !value.is_object()) return s;
        // The at() and as_...() calls throw when a member is absent or has the wrong type, so a
        // damaged state needs no checks of its own.
        try {
            auto& root = value.as_object();
            if (root.at("format").to_number<int>() != kFormat) return s;
            for (auto& [key, v] : root.at("files").as_object()) {
                auto& o = v.as_object();
                s.files[std::string(key)] = {o.at("mtime").to_number<int64_t>(), o.at("size").to_number<uint64_t>(),
                                             std::string(o.at("sha").as_string())};
            }
            for (auto& [key, v] : root.at("units").as_object()) {
                auto& o = v.as_object();
                StoredUnit u;
                u.stamp = o.at("stamp").as_string();
                // The bundle name is not stored as a field: it is the key of the entry.
                u.bundle = {std::string(key), std::string(o.at("file").as_string()), o.at("size").to_number<uint64_t>(),
                            std::string(o.at("sha").as_string())};
                for (auto& av : o.at("assets").as_array()) {
                    auto& a = av.as_object();
                    AssetRecord r;
                    r.path = a.at("path").as_string();
                    r.address = a.at("address").as_string();
                    // A kind name that is not known is read as Text.
                    r.kind = engine::package::kindFromName(a.at("kind").as_string()).value_or(AssetKind::Text);
                    u.assets.push_back(std::move(r));
                }
                s.units[std::string(key)] = std::move(u);
            }
            for (auto& [key, v] : root.at("outputs").as_object()) s.outputs[std::string(key)] = v.as_string();
        } catch (const std::exception&) {
            // A fresh state is returned because s may be half filled by now, and a half-read state
            // would mix known and unknown units.
            return State{};
        }
        return s;
    }

    // The counterpart of load(): a field added here must be read there, and kFormat raised so that
    // older state files are dropped. The bundle index of an asset is left out because it depends
    // on the order of the units in a run; go() sets it anew.
    std::string write() const {
        json::object root;
        root["format"] = kFormat;
        json::object fo;
        for (auto& [key, f] : files) fo[key] = json::object{{"mtime", f.mtime}, {"size", f.size}, {"sha", f.sha}};
        root["files"] = std::move(fo);
        json::object uo;
        for (auto& [key, u] : units) {
            json::array as;
            for (auto& a : u.assets)
                as.push_back(json::object{
                    {"path", a.path}, {"address", a.address}, {"kind", engine::package::kindName(a.kind)}});
            uo[key] = json::object{{"stamp", u.stamp},
                                   {"file", u.bundle.file},
                                   {"size", u.bundle.size},
                                   {"sha", u.bundle.sha256},
                                   {"assets", std::move(as)}};
        }
        root["units"] = std::move(uo);
        json::object oo;
        for (auto& [key, stamp] : outputs) oo[key] = stamp;
        root["outputs"] = std::move(oo);
        return json::serialize(root);
    }
};

// One packing run. The planners fill members that later steps rely on, and scan() appends to the
// file list, so an object is meant for a single call of go().
class Run {
public:
    Run(const Options& options) : _o(options) {}

    // The order of the steps matters. scan() feeds the planners; planAtlases() collects the icons
    // that planFigures() then takes over by move; planSounds() and writeTexts() claim their
    // resource files before copyResources() deletes the unclaimed ones. The first error leaves by
    // exception, so the state of the last good run stays on disk.
    Report go() {
        if (!fs::is_directory(_o.content)) throw ContentError(_o.content.string(), 0, "is not a folder");
        _statePath = _o.out / ".packer" / "state.json";
        _old = State::load(_statePath);
        scan();
        std::vector<Unit> units;
        planAtlases(units);
        planFeatureFiles(units);
        planSounds(units);
        planFigures(_o.content, _files, units, std::move(_figureIcons));
        writeTexts();
        copyResources();

        Report report;
        engine::package::Manifest manifest;
        manifest.package = _o.package;
        manifest.version = _o.version;
        // Paths and addresses share one name space, so an asset may not have the address that
        // another has as its path. An empty address is skipped, since many assets have none.
        std::map<std::string, std::string> paths;  // asset path or address -> the bundle that makes it
        std::set<std::string> names;
        for (auto& unit : units) {
            if (!names.insert(unit.name).second) throw ContentError(unit.name, 0, "two bundles have this name");
            StoredUnit stored = makeOrReuse(unit, report);
            // The index is the position the bundle is about to take. It is written into copies of
            // the asset records, so that the stored unit stays free of run-dependent numbers.
            int index = static_cast<int>(manifest.bundles.size());
            manifest.bundles.push_back(stored.bundle);
            for (auto asset : stored.assets) {
                asset.bundle = index;
                for (auto& key : {asset.path, asset.address}) {
                    if (key.empty()) continue;
                    if (auto [it, fresh] = paths.emplace(key, unit.name); !fresh)
                        throw ContentError(key, 0, "is made by two bundles, " + it->second + " and " + unit.name);
                }
                manifest.assets.push_back(asset);
            }
            // The move comes last in the loop because the manifest entries above are still read
            // from this record.
            _new.units[unit.name] = std::move(stored);
        }
        // The manifest is complete here. The sample version is derived from it and from the bundle
        // files on disk, so it comes after the package.
        writePackage(manifest);
        writeNextVersion(manifest);
        // Written last: had it been stored before a failing step, the next run could take
        // unfinished output for finished.
        writeOut(_statePath, _new.write());
        return report;
    }

private:
    // --- the content folder -------------------------------------------------------------------------------------
    void scan() {
        for (auto it = fs::recursive_directory_iterator(_o.content); it != fs::recursive_directory_iterator(); ++it) {
            auto name = it->path().filename().string();
            // Names that start with a dot are skipped. For a folder the recursion must be switched
            // off as well, or its files would still be visited under their own, dotless names.
            if (!name.empty() && name[0] == '.') {
                if (it->is_directory()) it.disable_recursion_pending();
                continue;
            }
            if (!it->is_regular_file()) continue;
            // generic_string() gives forward slashes on every platform. The rest of the code
            // splits on '/' and uses these paths as state keys and in stamps.
            _files.push_back(fs::relative(it->path(), _o.content).generic_string());
        }
        // Directory order is unspecified. Sorting makes the input order the same from run to run,
        // and with it the stamps and the entry order in the bundles.
        std::sort(_files.begin(), _files.end());
    }

    Input input(const std::string& rel) const { return {rel, _o.content / rel}; }

    /// Files under `<feature>/<folder>/`, as (feature, path inside the folder, input).
    struct Found {
        // For "heroes/layouts/sub/PopupX.xml" looked up under "layouts", the feature is "heroes"
        // and the inner path "sub/PopupX.xml".
        std::string feature, inner;
        Input in;
    };
    // Picks the files whose second path part is the folder. With the folder "art" and
    // "heroes/art/ui/x.svg" the first slash is at 6, the comparison starts at 7 with "art/", and
    // the inner path from 11 on is "ui/x.svg". Files at the top of the content folder have no
    // feature and are passed over. The result keeps the sorted order of _files.
    std::vector<Found> featureFiles(const std::string& folder) const {
        std::vector<Found> out;
        for (auto& rel : _files) {
            auto slash = rel.find('/');
            if (slash == std::string::npos) continue;
            std::string prefix = folder + "/";
            if (rel.compare(slash + 1, prefix.size(), prefix) != 0) continue;
            out.push_back({rel.substr(0, slash), rel.substr(slash + 1 + prefix.size()), input(rel)});
        }
        return out;
    }

    // The SHA-256 of an input. When time stamp and size both match the last run, the stored digest
    // is taken and the file is not read; otherwise it is hashed again. Either way the entry goes
    // into _new, so the next state holds just the files this run asked about, and files gone from
    // the content drop out.
    std::string digest(const Input& in) {
        std::error_code ec;
        auto size = fs::file_size(in.path, ec);
        auto time = fs::last_write_time(in.path, ec).time_since_epoch().count();
        if (ec) throw ContentError(in.shown, 0, "cannot be read");
        if (auto it = _old.files.find(in.shown);
            it != _old.files.end() && it->second.mtime == time && it->second.size == size) {
            _new.files[in.shown] = it->second;
            return it->second.sha;
        }
        auto sha = engine::package::sha256Hex(readAll(in.path, in.shown));
        _new.files[in.shown] = {time, size, sha};
        return sha;
    }

    // --- atlases ------------------------------------------------------------------------------------------------
    struct AtlasSpec {
        // The settings of one row of the atlas table; the initial values hold where a cell is
        // absent or empty.
        std::string name;
        bool spriteAsset = false, point = false;
        float scale = 1;
        int iconSize = 96;
        int line = 0;
    };

    // Plans a unit for each declared atlas out of two sources: icons drawn from glyphs and SVG
    // art. Tables, names and frame files are checked here, while reading and drawing the pictures
    // is left to the build function, so an unchanged atlas costs no rendering.
    void planAtlases(std::vector<Unit>& units) {
        const std::string atlasTable = "theme/atlases.tsv", iconTable = "theme/icons.tsv";
        std::map<std::string, AtlasSpec> specs;
        // The map finds an atlas by name; this list keeps the order of the table, which becomes
        // the order of the units and so of the bundles in the manifest.
        std::vector<std::string> order;
        if (fs::exists(_o.content / atlasTable)) {
            for (auto& row : readTable(_o.content / atlasTable, atlasTable, 2, 5)) {
                AtlasSpec s;
                s.name = row.cells[0];
                s.line = row.line;
                if (row.cells[1] == "sprites")
                    s.spriteAsset = true;
                else if (row.cells[1] != "atlas")
                    throw ContentError(atlasTable, row.line, "the kind must be \"atlas\" or \"sprites\"");
                // Cells from the third on may be absent or empty, hence the two checks before each
                // is used.
                if (row.cells.size() > 2 && !row.cells[2].empty()) {
                    if (row.cells[2] == "point")
                        s.point = true;
                    else if (row.cells[2] != "bilinear")
                        throw ContentError(atlasTable, row.line, "the filter must be \"bilinear\" or \"point\"");
                }
                if (row.cells.size() > 3 && !row.cells[3].empty()) s.scale = number(row.cells[3], atlasTable, row.line);
                if (row.cells.size() > 4 && !row.cells[4].empty())
                    s.iconSize = static_cast<int>(number(row.cells[4], atlasTable, row.line));
                // The scale multiplies picture sizes and borders, so it must be above zero. Icons
                // may be 8 to 512 pixels, both included.
                if (s.scale <= 0 || s.iconSize < 8 || s.iconSize > 512)
                    throw ContentError(atlasTable, row.line, "scale or icon size out of range");
                if (!specs.emplace(s.name, s).second)
                    throw ContentError(atlasTable, row.line, "the atlas " + s.name + " is declared twice");
                order.push_back(s.name);
            }
        }

        // Icons: one row a sprite (or a numbered range of sprites), drawn from a glyph of the emoji font.
        struct Icon {
            // One sprite to draw. The line number is kept for messages and stays out of the stamp,
            // so moving a row down by adding a blank line does not remake the atlas.
            std::string sprite, glyph, frame;
            uint32_t tint = 0xffffffffu;
            int line;
        };
        std::map<std::string, std::vector<Icon>> icons;
        std::map<std::string, std::string> iconRows;  // atlas -> the table rows it uses, for its stamp
        // The frame files named by any icon row. They become inputs of every atlas planned below,
        // so a change to one frame makes all of these atlases again.
        std::set<std::string> frames;
        // An icon may go into an atlas that the figures make (their thumbnails' atlas); the figures draw it there.
        const auto figureAtlases = figureThumbnailAtlases(_o.content);
        std::set<std::string> figureFrames;
        if (fs::exists(_o.content / iconTable)) {
            std::map<std::string, int> seen;
            for (auto& row : readTable(_o.content / iconTable, iconTable, 3, 5)) {
                Icon base{"", row.cells[2], row.cells.size() > 3 ? row.cells[3] : "", 0xffffffffu, row.line};
                // A "-" in the frame or tint cell means none, which lets a row leave the frame out
                // and still give a tint.
                if (base.frame == "-") base.frame.clear();
                if (row.cells.size() > 4 && !row.cells[4].empty() && row.cells[4] != "-" &&
                    !parseColour(row.cells[4], base.tint))
                    throw ContentError(iconTable, row.line, "the tint must be written #rrggbb or #rrggbbaa");
                if (base.glyph.empty()) throw ContentError(iconTable, row.line, "the glyph is empty");
                // The frame is looked for now, so that a misspelt name is reported with its table
                // row and not later as an unreadable file.
                if (!base.frame.empty()) {
                    std::string frameFile = "theme/frames/" + base.frame + ".svg";
                    if (!fs::exists(_o.content / frameFile))
                        throw ContentError(iconTable, row.line, "there is no frame " + frameFile);
                    frames.insert(frameFile);
                }
                // The whole row as text goes into the stamp of the atlases it feeds: glyph, frame,
                // tint or a renamed sprite changes the stamp, though no input file of the unit
                // did.
                std::string joined;
                for (auto& c : row.cells) joined += c + "\t";
                // A row makes every sprite of its range in every atlas of its list: a range of 5
                // and two atlases give 10 sprites. The atlas names are separated by commas and
                // compared as they stand, so a space after a comma counts as part of the name.
                for (auto& sprite : expandRange(row.cells[0], iconTable, row.line)) {
                    std::stringstream atlases(row.cells[1]);
                    std::string atlas;
                    while (std::getline(atlases, atlas, ',')) {
                        // An atlas declared in the table wins over a figures' atlas of the same
                        // name.
                        bool ofFigures = !specs.count(atlas) && figureAtlases.count(atlas);
                        if (!specs.count(atlas) && !ofFigures)
                            throw ContentError(iconTable, row.line, "the atlas " + atlas + " is not in " + atlasTable);
                        std::string key = atlas + "/" + sprite;
                        // The key joins atlas and sprite, so the same sprite name may appear in
                        // different atlases but once in each.
                        if (auto [it, fresh] = seen.emplace(key, row.line); !fresh)
                            throw ContentError(
                                iconTable, row.line,
                                "the sprite " + key + " is also made on line " + std::to_string(it->second));
                        Icon icon = base;
                        icon.sprite = sprite;
                        if (ofFigures) {
                            // The drawing is deferred to the build of the figures. The function
                            // holds its own copy of the icon, since the loop's variable is gone by
                            // then, and points at this Run, which must still exist when it is
                            // called. It has its own frame map, so nothing is shared between
                            // calls.
                            _figureIcons.icons.push_back({atlas, sprite, firstCodepoint(icon.glyph), [this, icon] {
                                                              std::map<std::string, std::string> frameSvgs;
                                                              return iconPicture(icon.glyph, icon.frame, icon.tint,
                                                                                 kFigureIconSize, frameSvgs);
                                                          }});
                            _figureIcons.rows += joined + "\n";
                            // Several icons may use one frame; the set lets its file in as an
                            // input once.
                            if (!icon.frame.empty() && figureFrames.insert(icon.frame).second)
                                _figureIcons.inputs.push_back(input("theme/frames/" + icon.frame + ".svg"));
                            continue;
                        }
                        icons[atlas].push_back(icon);
                        iconRows[atlas] += joined + "\n";
                    }
                }
            }
        }

        // SVG art: content/<feature>/art/<atlas>/<sprite>.svg.
        std::map<std::string, std::vector<Found>> art;
        // The first folder under art/ names the atlas. The sprite takes the bare file name, so for
        // "ui/small/x.svg" the atlas is "ui" and the sprite "x", and deeper folders serve for
        // sorting only. Unlike icons, art cannot go into a figures' atlas.
        for (auto& f : featureFiles("art")) {
            auto slash = f.inner.find('/');
            if (slash == std::string::npos || fs::path(f.inner).extension() != ".svg")
                throw ContentError(f.in.shown, 0, "art must be an SVG file in a folder named after its atlas");
            std::string atlas = f.inner.substr(0, slash);
            if (!specs.count(atlas))
                throw ContentError(f.in.shown, 0, "the atlas " + atlas + " is not in " + atlasTable);
            art[atlas].push_back(f);
        }

        for (auto& name : order) {
            const AtlasSpec spec = specs.at(name);
            Unit unit;
            unit.name = "atlas_" + name;
            for (auto& f : art[name]) unit.inputs.push_back(f.in);
            for (auto& frame : frames) unit.inputs.push_back(input(frame));
            // Everything that shapes the result but is not the content of an input file must be in
            // this text, because the stamp sees nothing else. A new setting of AtlasSpec that
            // changes the output belongs here too.
            unit.extra = fmt::format("{} {} {} {} {}\n{}", spec.spriteAsset, spec.point, spec.scale, spec.iconSize,
                                     name, iconRows[name]);
            // Copies, because the build function runs after this method and its maps are gone.
            auto arts = art[name];
            auto atlasIcons = icons[name];
            unit.build = [this, spec, arts, atlasIcons]() {
                AtlasBuilder builder;
                std::set<std::string> names;
                // Art and icons share the sprite names of the atlas. This catches what the table
                // check cannot see: an art file named like an icon, or two art files of one name
                // in different subfolders.
                auto claim = [&](const std::string& sprite, const std::string& where) {
                    if (!names.insert(sprite).second)
                        throw ContentError(where, 0,
                                           "the sprite " + sprite + " is in the atlas " + spec.name + " twice");
                };
                for (auto& f : arts) {
                    std::string svg = readAll(f.in.path, f.in.shown);
                    SvgInfo info = inspectSvg(svg, f.in.shown);
                    AtlasBuilder::Item item;
                    item.region.name = fs::path(f.inner).stem().string();
                    claim(item.region.name, f.in.shown);
                    // The pivot is passed on as the SVG gives it, while the borders are lengths
                    // and have to grow with the picture: a border of 10 at scale 1.5 becomes 15
                    // pixels. The order in the array is left, right, top, bottom.
                    item.region.pivotX = info.pivotX;
                    item.region.pivotY = info.pivotY;
                    item.region.borderLeft = static_cast<int>(std::lround(info.border[0] * spec.scale));
                    item.region.borderRight = static_cast<int>(std::lround(info.border[1] * spec.scale));
                    item.region.borderTop = static_cast<int>(std::lround(info.border[2] * spec.scale));
                    item.region.borderBottom = static_cast<int>(std::lround(info.border[3] * spec.scale));
                    item.picture = rasteriseSvg(svg, f.in.shown, spec.scale);
                    builder.add(std::move(item));
                }
                // Lives for the whole atlas, so that a frame shared by many icons is read from
                // disk once.
                std::map<std::string, std::string> frameSvgs;
                for (auto& icon : atlasIcons) {
                    claim(icon.sprite, "theme/icons.tsv:" + std::to_string(icon.line));
                    AtlasBuilder::Item item;
                    item.region.name = icon.sprite;
                    item.region.code = firstCodepoint(icon.glyph);
                    item.picture = iconPicture(icon.glyph, icon.frame, icon.tint, spec.iconSize, frameSvgs);
                    builder.add(std::move(item));
                }
                auto packed = builder.pack(spec.name, spec.name, spec.point, spec.scale);
                Built built;
                // The atlas record is an entry under the plain atlas name, and the page pictures
                // follow under the names the record lists. Only the record is announced as an
                // asset; the pages are found through it.
                built.entries.push_back({spec.name, packed.record.write()});
                for (size_t i = 0; i < packed.pagePngs.size(); ++i)
                    built.entries.push_back({packed.record.pages[i], std::move(packed.pagePngs[i])});
                built.assets.push_back(
                    {spec.name, "", spec.spriteAsset ? AssetKind::SpriteAsset : AssetKind::Atlas, 0});
                return built;
            };
            units.push_back(std::move(unit));
        }
    }

    // Draws one icon. Without a frame the tint colours the glyph itself. With a frame the tint
    // goes into the frame and the glyph keeps its own colours. The map is a cache of frame texts
    // that the caller owns.
    Picture iconPicture(const std::string& glyph, const std::string& frame, uint32_t tintColour, int size,
                        std::map<std::string, std::string>& frameSvgs) {
        if (frame.empty()) {
            Picture p = renderGlyph(glyph, size);
            tint(p, tintColour);
            return p;
        }
        // A frame is an SVG whose "{tint}" marks take the row's tint; the glyph sits in its middle.
        std::string file = "theme/frames/" + frame + ".svg";
        auto& svg = frameSvgs[file];
        // The first use creates an empty entry and fills it; later calls find the text there. The
        // marks are replaced in a copy, so the cached text keeps them for the next tint.
        if (svg.empty()) svg = readAll(_o.content / file, file);
        std::string coloured = svg;
        char hex[10];
        // The colour is held as 0xRRGGBBAA, and the shift drops the alpha: 0xff8800ff becomes
        // "#ff8800". That is 7 characters and the terminator, which fit the buffer.
        std::snprintf(hex, sizeof hex, "#%06x", tintColour >> 8);
        // The 6 is the length of "{tint}". The loop ends because the colour put in contains no
        // mark.
        for (size_t at; (at = coloured.find("{tint}")) != std::string::npos;) coloured.replace(at, 6, hex);
        SvgInfo info = inspectSvg(coloured, file);
        // The longer side is brought to the icon size and the proportions are kept: a 128 by 64
        // frame at size 96 is scaled by 0.75 to 96 by 48.
        Picture p = rasteriseSvg(coloured, file, size / std::max(info.width, info.height));
        // The glyph is made smaller than the frame to leave a rim: 96 * 0.74 is cut to 71. A glyph
        // picture 71 wide on a frame 96 wide starts at (96 - 71) / 2 = 12.
        Picture g = renderGlyph(glyph, static_cast<int>(size * 0.74f));
        drawOver(p, g, (p.width - g.width) / 2, (p.height - g.height) / 2);
        return p;
    }

    // Decodes the first UTF-8 character. The lead byte tells how many bytes follow, and each of
    // them adds 6 bits: C3 A9 gives 3, then 3 * 64 + 0x29 = 0xE9. Later characters of a glyph made
    // of several are ignored. An empty string gives 0, and a sequence cut short stops at the end
    // of the string.
    static char32_t firstCodepoint(const std::string& s) {
        if (s.empty()) return 0;
        auto c = static_cast<unsigned char>(s[0]);
        int extra = c < 0x80 ? 0 : c < 0xe0 ? 1 : c < 0xf0 ? 2 : 3;
        char32_t cp = extra == 0 ? c : extra == 1 ? c & 0x1f : extra == 2 ? c & 0x0f : c & 0x07;
        for (int i = 1; i <= extra && i < static_cast<int>(s.size()); ++i) cp = (cp << 6) | (s[i] & 0x3f);
        return cp;
    }

    // The text must be used up completely, so "12px" is refused although stof would read 12 from
    // it. Text that is no number and values out of range make stof throw, and both end in the same
    // message with the table row.
    static float number(const std::string& text, const std::string& file, int line) {
        try {
            size_t used = 0;
            float v = std::stof(text, &used);
            if (used == text.size()) return v;
        } catch (const std::exception&) {
        }
        throw ContentError(file, line, "\"" + text + "\" is not a number");
    }

    /// "Icon_Element_[1-5]" stands for Icon_Element_1 to Icon_Element_5; a name without brackets stands for itself.
    static std::vector<std::string> expandRange(const std::string& pattern, const std::string& file, int line) {
        // Text after the bracket is kept: "Icon_[1-3]_Big" gives Icon_1_Big to Icon_3_Big. The
        // first dash after the bracket splits the range, so a negative start leaves an empty first
        // number and is refused.
        auto open = pattern.find('[');
        if (open == std::string::npos) return {pattern};
        auto dash = pattern.find('-', open), close = pattern.find(']', open);
        if (dash == std::string::npos || close == std::string::npos || dash > close)
            throw ContentError(file, line, "a range is written [first-last]");
        // The numbers are written back without padding, so "[01-03]" makes names ending in 1, 2
        // and 3.
        int first = static_cast<int>(number(pattern.substr(open + 1, dash - open - 1), file, line));
        int last = static_cast<int>(number(pattern.substr(dash + 1, close - dash - 1), file, line));
        // A range may hold 1 to 1000 names, which stops a slip of the pen from making a huge
        // atlas.
        if (last < first || last - first > 999) throw ContentError(file, line, "the range is empty or too long");
        std::vector<std::string> out;
        for (int i = first; i <= last; ++i)
            out.push_back(pattern.substr(0, open) + std::to_string(i) + pattern.substr(close + 1));
        return out;
    }

    // --- layouts, templates, files and pictures of each feature --------------------------------------------------
    void planFeatureFiles(std::vector<Unit>& units) {
        // Ties a folder name to the prefix of its bundles: the files of heroes/layouts go into
        // "ui_heroes". There is one bundle for each pair of kind and feature that has files, so a
        // change in one feature leaves the bundles of the others alone.
        struct Kind {
            const char* folder;
            const char* bundle;
        };
        static constexpr Kind kinds[] = {
            {"layouts", "ui_"}, {"templates", "templates_"}, {"files", "files_"}, {"images", "images_"}};
        for (auto& kind : kinds) {
            // The ordered map puts the features in the order of their names, which keeps the
            // bundle order steady between runs.
            std::map<std::string, std::vector<Found>> byFeature;
            for (auto& f : featureFiles(kind.folder)) byFeature[f.feature].push_back(f);
            for (auto& [feature, found] : byFeature) {
                Unit unit;
                unit.name = kind.bundle + feature;
                for (auto& f : found) unit.inputs.push_back(f.in);
                std::string folder = kind.folder;
                // Folder and file list are captured by value because the loop variables are gone
                // when the unit is built. No extra text is needed for the stamp: the output
                // follows from the paths and contents of the inputs, and both are in it.
                unit.build = [this, folder, found]() {
                    Built built;
                    for (auto& f : found) addFeatureFile(folder, f, built);
                    return built;
                };
                units.push_back(std::move(unit));
            }
        }
    }

    // Adds one file as a bundle entry and as an asset of the same path. The folder decides which
    // extensions are allowed, how the path is formed and whether there is an address. A file that
    // breaks a rule throws, and the bundle is not written.
    void addFeatureFile(const std::string& folder, const Found& f, Built& built) {
        fs::path inner(f.inner);
        std::string ext = inner.extension().string();
        // Keeps the subfolders and drops the extension: "bg/bg_sky.xml" becomes "bg/bg_sky".
        std::string withoutExt = (inner.parent_path() / inner.stem()).generic_string();
        if (folder == "layouts" || folder == "templates") {
            if (ext != ".xml") throw ContentError(f.in.shown, 0, "a layout or template is an .xml file");
            std::string text = readAll(f.in.path, f.in.shown);
            checkXml(text, f.in.shown);
            // content/heroes/layouts/PopupX.xml is the screen asset "ui/heroes/PopupX.prefab" and the layout
            // "heroes/PopupX"; content/stage/templates/bg/bg_sky.xml is the template "bg/bg_sky.prefab".
            bool layout = folder == "layouts";
            std::string path = (layout ? "ui/" + f.feature + "/" : "") + withoutExt + ".prefab";
            built.entries.push_back({path, std::move(text)});
            built.assets.push_back({path, layout ? f.feature + "/" + withoutExt : "", AssetKind::Template, 0});
        } else if (folder == "images") {
            if (ext != ".svg") throw ContentError(f.in.shown, 0, "a picture is an .svg file");
            std::string svg = readAll(f.in.path, f.in.shown);
            // The path does not contain the feature: heroes/images/banner/a.svg becomes
            // "banner/a.png". The same inner path in two features is therefore a clash, which go()
            // reports.
            std::string path = withoutExt + ".png";
            built.entries.push_back({path, encodePng(rasteriseSvg(svg, f.in.shown, 1))});
            // Pictures are packed as PNG; servers may name the same picture as a JPEG.
            built.assets.push_back({path, withoutExt + ".jpg", AssetKind::Image, 0});
        } else {
            // Here the extension alone picks the asset kind. It is compared exactly, so ".PNG" is
            // refused.
            static const std::map<std::string, AssetKind> byExt = {
                {".json", AssetKind::Text},     {".txt", AssetKind::Text},      {".csv", AssetKind::Text},
                {".xml", AssetKind::Text},      {".wav", AssetKind::Audio},     {".png", AssetKind::Image},
                {".skel", AssetKind::Skeleton}, {".asset", AssetKind::Skeleton}};
            auto it = byExt.find(ext);
            if (it == byExt.end())
                throw ContentError(f.in.shown, 0, "files of the kind \"" + ext + "\" cannot be packed");
            std::string bytes = readAll(f.in.path, f.in.shown);
            // Skeleton files are XML text too and are checked like .xml. The bytes go into the
            // bundle as they were read.
            if (ext == ".xml" || ext == ".skel" || ext == ".asset") checkXml(bytes, f.in.shown);
            if (ext == ".json") checkJson(bytes, f.in.shown);
            built.entries.push_back({f.inner, std::move(bytes)});
            built.assets.push_back({f.inner, "", it->second, 0});
        }
    }

    // --- sounds -------------------------------------------------------------------------------------------------
    void planSounds(std::vector<Unit>& units) {
        // Splits the sound table in two: "package" rows become one bundle, "builtin" rows become
        // loose files in the resources folder, written right here during planning. Without a table
        // there is no sound bundle.
        const std::string table = "theme/sounds.tsv";
        if (!fs::exists(_o.content / table)) return;
        Unit unit;
        unit.name = "sound";
        // The table is the only input of the bundle. An edit to any row, a built-in one too,
        // changes its digest and makes the bundle again.
        unit.inputs.push_back(input(table));
        struct Sound {
            std::string key, recipe;
            std::map<std::string, float> params;
            bool builtin;
            int line = 0;
        };
        std::vector<Sound> sounds;
        std::set<std::string> keys;
        for (auto& row : readTable(_o.content / table, table, 3, 4)) {
            Sound s{row.cells[0], row.cells[1], {}, false};
            if (row.cells[2] == "builtin")
                s.builtin = true;
            else if (row.cells[2] != "package")
                throw ContentError(table, row.line, "the place must be \"package\" or \"builtin\"");
            if (!knownRecipe(s.recipe)) throw ContentError(table, row.line, "there is no sound recipe " + s.recipe);
            // Keys are unique across both places, although the two kinds end up in different
            // folders.
            if (!keys.insert(s.key).second)
                throw ContentError(table, row.line, "the sound " + s.key + " is made twice");
            if (row.cells.size() > 3) {
                // Parameters are separated by white space: "a=1 b=2.5" gives a the value 1 and b
                // the value 2.5. If a name is repeated, the last value stays.
                std::stringstream ss(row.cells[3]);
                std::string pair;
                while (ss >> pair) {
                    auto eq = pair.find('=');
                    if (eq == std::string::npos)
                        throw ContentError(table, row.line, "parameters are written name=value");
                    s.params[pair.substr(0, eq)] = number(pair.substr(eq + 1), table, row.line);
                }
            }
            if (s.builtin) {
                // A built-in sound is a file of its own, made again only when its row changed.
                std::string path = s.key + ".wav";
                // The stamp covers the format, the recipe and the parameter text, which is what
                // the sound is computed from. Other rows do not matter to it.
                std::string stamp = engine::package::sha256Hex(fmt::format(
                    "{}\n{}", kFormat, row.cells.size() > 3 ? row.cells[1] + " " + row.cells[3] : row.cells[1]));
                auto target = resourcesFolder(_o) / path;
                auto old = _old.outputs.find(path);
                std::error_code ec;
                // The sound is computed when it is new, when its row changed, or when someone
                // deleted the file.
                if (old == _old.outputs.end() || old->second != stamp || !fs::exists(target, ec)) {
                    try {
                        writeIfChanged(target, synthesise(s.recipe, s.params));
                    } catch (const std::invalid_argument& e) {
                        // The recipe reports unusable parameters as invalid_argument; this turns
                        // it into a message that points at the table row.
                        throw ContentError(table, row.line, e.what());
                    }
                }
                // Recorded even when nothing was written, because the next state is made from _new
                // alone and would otherwise forget the file.
                _new.outputs[path] = stamp;
                // Claims the path, which keeps the clean-up in copyResources() from deleting the
                // file.
                _resources.insert(path);
            }
            s.line = row.line;
            if (!s.builtin) sounds.push_back(std::move(s));
        }
        // Captures the rows by value, so building does not read the table again. The line numbers
        // came along for the error messages.
        unit.build = [sounds, table]() {
            Built built;
            for (auto& s : sounds) {
                std::string path = s.key + ".wav";
                try {
                    built.entries.push_back({path, synthesise(s.recipe, s.params)});
                } catch (const std::invalid_argument& e) {
                    throw ContentError(table, s.line, e.what());
                }
                // The bare key is the address, so the sound can be asked for with or without
                // ".wav".
                built.assets.push_back({path, s.key, AssetKind::Audio, 0});
            }
            return built;
        };
        units.push_back(std::move(unit));
    }

    // --- texts and built-in resources ---------------------------------------------------------------------------
    void writeTexts() {
        // Joins the text tables of the features into one file a language, a "key||text" line for
        // each row. Chinese is required. A row without English adds no line to the English file.
        std::string chinese, english;
        std::map<std::string, std::string> seen;
        for (auto& rel : _files) {
            auto slash = rel.find('/');
            // Only a texts.tsv directly inside a feature folder counts; one in a deeper folder
            // does not match.
            if (slash == std::string::npos || rel.substr(slash + 1) != "texts.tsv") continue;
            for (auto& row : readTable(_o.content / rel, rel, 2, 3)) {
                const std::string& key = row.cells[0];
                std::string where = rel + ":" + std::to_string(row.line);
                // "||" ends the key in the output line, so a key that contained it would be split
                // in the wrong place.
                if (key.empty() || key.find("||") != std::string::npos || key.find(' ') != std::string::npos)
                    throw ContentError(rel, row.line, "a text key is one word without \"||\"");
                // Keys must be unique over all features, since their texts end up in the same
                // file. The map remembers file and line, so that the message can name both places.
                if (auto [it, fresh] = seen.emplace(key, where); !fresh)
                    throw ContentError(rel, row.line, "the text key " + key + " is also at " + it->second);
                if (row.cells[1].empty()) throw ContentError(rel, row.line, "the Chinese text of " + key + " is empty");
                chinese += key + "||" + row.cells[1] + "\n";
                if (row.cells.size() > 2 && !row.cells[2].empty()) english += key + "||" + row.cells[2] + "\n";
            }
        }
        auto locale = resourcesFolder(_o) / "locale" / "ChineseSimplified";
        writeIfChanged(locale, chinese);
        // Claimed like the built-in sounds. The English file below lies outside the resources
        // folder, which the clean-up does not touch.
        _resources.insert("locale/ChineseSimplified");
        writeIfChanged(serviceTextsFile(_o), english);
    }

    void copyResources() {
        // Files are copied as they are; an SVG becomes a PNG picture of the same name. Each is made again only when
        // its input changed or its output is gone.
        for (auto& f : featureFiles("resources")) {
            bool svg = fs::path(f.inner).extension() == ".svg";
            // For example, "icons/a.svg" is written as "icons/a.png". The feature is not part of
            // the path.
            std::string out = svg ? fs::path(f.inner).replace_extension(".png").generic_string() : f.inner;
            // The set also holds the built-in sounds and the text file, so a resource that would
            // overwrite one of them is refused here, as are "a.svg" and "a.png" side by side.
            if (!_resources.insert(out).second) throw ContentError(f.in.shown, 0, "this resource is made twice");
            std::string stamp = fmt::format("{} {}", kFormat, digest(f.in));
            auto target = resourcesFolder(_o) / out;
            std::error_code ec;
            if (auto old = _old.outputs.find(out);
                old == _old.outputs.end() || old->second != stamp || !fs::exists(target, ec)) {
                std::string bytes = readAll(f.in.path, f.in.shown);
                writeIfChanged(target, svg ? encodePng(rasteriseSvg(bytes, f.in.shown, 1)) : bytes);
            }
            // Carried over also for a file that was kept; without it the next run would make the
            // file again.
            _new.outputs[out] = stamp;
        }
        // Remove resources that no content makes any more.
        std::error_code ec;
        // From here on the folder is compared with the claimed paths, so whatever writes a
        // resource has to claim it before this point. A file put there by hand is deleted as well.
        // Emptied folders stay.
        auto root = resourcesFolder(_o);
        if (!fs::is_directory(root, ec)) return;
        // The paths are collected first and removed afterwards, so that the folder does not change
        // under the iterator.
        std::vector<fs::path> stale;
        for (auto& e : fs::recursive_directory_iterator(root))
            if (e.is_regular_file() && !_resources.count(fs::relative(e.path(), root).generic_string()))
                stale.push_back(e.path());
        for (auto& p : stale) fs::remove(p, ec);
    }

    // --- bundles and the package --------------------------------------------------------------------------------
    StoredUnit makeOrReuse(Unit& unit, Report& report) {
        // The stamp is a hash over the format, the unit's name, its extra text and then path and
        // digest of each input in order. Adding, removing, renaming, reordering or editing an
        // input therefore gives a new stamp.
        std::string stampText = fmt::format("{}\n{}\n{}\n", kFormat, unit.name, unit.extra);
        for (auto& in : unit.inputs) stampText += in.shown + " " + digest(in) + "\n";
        std::string stamp = engine::package::sha256Hex(stampText);
        auto folder = packageFolder(_o);
        if (auto it = _old.units.find(unit.name); it != _old.units.end() && it->second.stamp == stamp) {
            std::error_code ec;
            // A matching stamp is not enough: the bundle file must still exist with its recorded
            // size. Its contents are not hashed again, which keeps a run without changes quick.
            if (fs::file_size(folder / it->second.bundle.file, ec) == it->second.bundle.size && !ec) {
                ++report.kept;
                return it->second;
            }
        }
        // The one place where units are built, and so where most reading and drawing happens.
        Built built = unit.build();
        std::string bytes = engine::package::writeBundle(built.entries);
        StoredUnit stored;
        stored.stamp = stamp;
        stored.bundle.name = unit.name;
        stored.bundle.sha256 = engine::package::sha256Hex(bytes);
        stored.bundle.size = bytes.size();
        std::string safe = unit.name;
        // A slash in the unit name would make a subfolder out of the file name.
        std::replace(safe.begin(), safe.end(), '/', '_');
        // The first 16 hex digits of the digest are part of the file name, so changed contents get
        // a new file beside the old one, and writePackage() removes the old one later. The full
        // digest is in the manifest.
        stored.bundle.file = safe + "_" + stored.bundle.sha256.substr(0, 16) + ".bundle";
        stored.assets = std::move(built.assets);
        writeIfChanged(folder / stored.bundle.file, bytes);
        ++report.built;
        // The callback may be empty. The size is cut to whole KB, so a bundle under 1024 bytes is
        // reported as 0 KB.
        if (_o.say)
            _o.say(fmt::format("packer: {} ({} assets, {} KB)", unit.name, stored.assets.size(), bytes.size() / 1024));
        return stored;
    }

    // Writes the files that describe the version and then clears the folder of everything else. It
    // must run after the bundles are made, since its list of files to keep comes from the finished
    // manifest.
    void writePackage(const engine::package::Manifest& manifest) {
        auto folder = packageFolder(_o);
        fs::create_directories(folder);
        // Serialised once, because the hash file must hold the digest of exactly the bytes in the
        // manifest file.
        std::string text = manifest.write();
        writeIfChanged(folder / engine::package::manifestFileName(_o.package, _o.version), text);
        writeIfChanged(folder / engine::package::hashFileName(_o.package, _o.version),
                       engine::package::sha256Hex(text));
        writeIfChanged(folder / engine::package::versionFileName(_o.package), _o.version);
        // The catalog names each bundle by its digest and its file name, in the order of the
        // manifest.
        json::array wrappers;
        for (auto& b : manifest.bundles)
            wrappers.push_back(json::object{{"BundleGUID", b.sha256}, {"FileName", b.file}});
        json::object catalog{
            {"PackageName", _o.package}, {"PackageVersion", _o.version}, {"Wrappers", std::move(wrappers)}};
        writeIfChanged(folder / engine::package::kBuiltinCatalogFile, json::serialize(catalog));

        // Remove what no longer belongs to the version: old bundles and the manifests of other versions.
        std::set<std::string> keep = {engine::package::manifestFileName(_o.package, _o.version),
                                      engine::package::hashFileName(_o.package, _o.version),
                                      engine::package::versionFileName(_o.package),
                                      engine::package::kBuiltinCatalogFile};
        // Whatever is not in this set is removed, so a new kind of file written to this folder
        // must be added to it. Subfolders are left alone.
        for (auto& b : manifest.bundles) keep.insert(b.file);
        std::vector<fs::path> stale;
        for (auto& e : fs::directory_iterator(folder))
            if (e.is_regular_file() && !keep.count(e.path().filename().string())) stale.push_back(e.path());
        std::error_code ec;
        for (auto& p : stale) fs::remove(p, ec);
    }

    // --- the content server's sample versions ---------------------------------------------------------------
    /// The version the content server offers when it is asked to offer an update, under "samples/": the next
    /// version of the package, made of the shipped one with the pictures of every `<feature>/next/` folder added to
    /// the bundle of their plain folder's pictures (so that bundle changes), a bundle of its own that only it has,
    /// and the version pointers of this channel and of another one.
    void writeNextVersion(engine::package::Manifest manifest) {
        namespace pkg = engine::package;
        auto root = _o.out / "samples";
        std::error_code ec;
        // Cleared before the check for pictures, so that samples of an earlier run do not outlive
        // the last next/ folder.
        fs::remove_all(root, ec);
        auto next = featureFiles("next");
        if (next.empty()) return;
        const std::string version = "v2.10.2.1";
        auto folder = root / "PC" / version;
        fs::create_directories(folder);
        manifest.version = version;
        auto shipped = packageFolder(_o);
        for (auto& f : next) {
            fs::path inner(f.inner);
            if (inner.extension() != ".svg") throw ContentError(f.in.shown, 0, "a picture is an .svg file");
            std::string path = (inner.parent_path() / inner.stem()).generic_string() + ".png";
            // The bundle of the plain pictures of that folder: ".../banner_hot/x" joins the bundle of ".../banner/".
            std::string plain = inner.parent_path().generic_string();
            // "banner_hot" becomes "banner". The size check keeps a folder called just "_hot" from
            // ending up as an empty name.
            if (plain.size() > 4 && plain.ends_with("_hot")) plain.resize(plain.size() - 4);
            int index = -1;
            // The slash after the folder name matters: "banner/" matches "banner/x.png" but not
            // "banner2/x.png". If several bundles have pictures there, the last one found is
            // taken.
            for (auto& a : manifest.assets)
                if (a.kind == AssetKind::Image && a.path.rfind(plain + "/", 0) == 0) index = a.bundle;
            if (index < 0) throw ContentError(f.in.shown, 0, "no shipped picture lies in " + plain);
            // The reference stays valid to the end of the loop body, because only the asset list
            // grows in this loop and the bundle list does not.
            auto& bundle = manifest.bundles[static_cast<size_t>(index)];
            std::string error;
            // When an earlier picture has already changed this bundle, its new file is in the
            // sample folder and the record carries the new name. Reading it from there keeps the
            // earlier picture; the first change starts from the shipped file.
            auto from = fs::exists(folder / bundle.file) ? folder / bundle.file : shipped / bundle.file;
            auto bytes = pkg::readFile(from.string(), &error);
            auto entries = bytes ? pkg::readBundle(*bytes, &error) : std::nullopt;
            if (!entries) throw ContentError(bundle.file, 0, "cannot be read: " + error);
            entries->push_back({path, encodePng(rasteriseSvg(readAll(f.in.path, f.in.shown), f.in.shown, 1))});
            manifest.assets.push_back({path, "", AssetKind::Image, index});
            auto written = pkg::writeBundle(*entries);
            // Digest, size and file name must change together with the contents. The bundle's name
            // and index stay, so the assets that point at it need no change.
            bundle.sha256 = pkg::sha256Hex(written);
            bundle.size = written.size();
            bundle.file = bundle.name + "_" + bundle.sha256.substr(0, 16) + ".bundle";
            writeOut(folder / bundle.file, written);
        }
        // A bundle with no counterpart in the shipped version. Its asset below takes the last
        // index, so the record has to be pushed first.
        auto note = pkg::writeBundle({{"texts/next_version.txt", "v2.10.2.1"}});
        manifest.bundles.push_back({"next_version", "next_version_" + pkg::sha256Hex(note).substr(0, 16) + ".bundle",
                                    note.size(), pkg::sha256Hex(note)});
        manifest.assets.push_back(
            {"texts/next_version.txt", "", AssetKind::Text, static_cast<int>(manifest.bundles.size() - 1)});
        writeOut(folder / manifest.bundles.back().file, note);
        auto text = manifest.write();
        writeOut(folder / pkg::manifestFileName(_o.package, version), text);
        writeOut(folder / pkg::hashFileName(_o.package, version), pkg::sha256Hex(text));
        writeOut(root / "PC" / (_o.package + "_2.10.version"), version + "\n");
        // The test channel points at a version of another line, which the client must not take.
        fs::create_directories(root / "test_PC");
        writeOut(root / "test_PC" / (_o.package + "_2.10.version"), "v2.9.3.1\n");
    }

    // A reference, not a copy: the options must live as long as the run.
    const Options& _o;
    fs::path _statePath;
    // The old state is only looked things up in, and the new one is built from nothing, which is
    // how entries no longer used disappear.
    State _old, _new;
    /// The icons that go into the figures' atlases, handed to the figures when they are planned.
    FigureAtlasIcons _figureIcons;
    /// The pixel size of those icons, as in the other atlases.
    static constexpr int kFigureIconSize = 96;
    // Sorted paths relative to the content folder, filled once by scan().
    std::vector<std::string> _files;
    // Paths below the resources folder that this run has claimed; the clean-up removes the files
    // that are not in it.
    std::set<std::string> _resources;
};
}  // namespace

// These three functions are the one place where the output layout is defined. The package and
// resources folders belong to the packer, which deletes files in them that it does not know, so
// neither may be pointed at a folder with other files.
fs::path packageFolder(const Options& options) { return options.out / "yoo" / options.package; }
fs::path resourcesFolder(const Options& options) { return options.out / "resources"; }
fs::path serviceTextsFile(const Options& options) { return options.out / "service" / "texts" / "English"; }

// Each call starts with a fresh Run; what passes from one call to the next is the state file and
// the output on disk. Mistakes in the content leave as ContentError, failed writes as
// runtime_error.
Report pack(const Options& options) { return Run(options).go(); }

}  // namespace packer
