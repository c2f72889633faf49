/*
 * Turns the figure tables into skeletons, full-body pictures, thumbnails and the atlases that hold
 * their parts. For each row of a table, FigureMaker fills the row's values into a rig and its SVG
 * parts, which gives a Figure, and then serializes or draws it. Drawn parts gather in one shared
 * map while the rows are made, so the parts atlas has to be packed after the rows. Thumbnail
 * atlases come last because icons from outside join them. planFigures() wraps all this in a unit
 * whose build function runs later.
 */
#include "Figures.h"

#include <cairo.h>
#include <fmt/format.h>

#include <boost/json.hpp>
#include <cmath>
#include <map>
#include <set>

#include "AtlasBuilder.h"
#include "Content.h"
#include "Raster.h"
#include "engine/animation/SkeletonData.h"
#include "engine/core/Error.h"
#include "engine/package/PackageFormat.h"

namespace fs = std::filesystem;
namespace json = boost::json;
using engine::package::AssetKind;

namespace packer {
namespace {
constexpr float kPartScale = 2;  // atlas pixels per skeleton unit
constexpr int kThumbnailPixels = 128;
// A full-body picture: the whole figure fitted into a portrait frame.
constexpr int kPictureWidth = 400, kPictureHeight = 600;
const std::string kMeta = "figures/figures.tsv";
const std::string kPartsAtlas = "figures/Atlas_Figures";

/// A row of a table whose first row names its columns.
struct Record {
    std::string table;
    int line = 0;
    std::map<std::string, std::string> values;
};

std::vector<Record> readRecords(const fs::path& content, const std::string& table) {
    auto rows = readTable(content / table, table, 1, 64);
    if (rows.empty()) return {};
    std::vector<Record> out;
    const auto& header = rows.front().cells;
    for (size_t r = 1; r < rows.size(); ++r) {
        // readTable() is called with a minimum of one cell and drops empty cells at the end of a
        // row, so a row whose last column is empty counts as short here. Tables write "-" where a
        // column has nothing to say.
        if (rows[r].cells.size() != header.size())
            throw ContentError(
                table, rows[r].line,
                fmt::format("expected {} cells as in the first row, found {}", header.size(), rows[r].cells.size()));
        Record rec{table, rows[r].line, {}};
        // If the header names a column twice, the cell further right wins.
        for (size_t c = 0; c < header.size(); ++c) rec.values[header[c]] = rows[r].cells[c];
        out.push_back(std::move(rec));
    }
    return out;
}

// A factor below 1 darkens by multiplying, and one above 1 moves the channel that far towards
// white. A channel of 100 becomes 72 at 0.72, and 100 + 155 * 0.35 = 154 at 1.35. Alpha in the low
// byte is kept.
uint32_t shade(uint32_t rgba, float factor) {
    auto channel = [&](int shift) {
        float v = static_cast<float>((rgba >> shift) & 255);
        v = factor < 1 ? v * factor : v + (255 - v) * (factor - 1);
        return static_cast<uint32_t>(std::clamp(v, 0.f, 255.f)) << shift;
    };
    return channel(24) | channel(16) | channel(8) | (rgba & 255);
}

/// Replaces "{name}" by the record's values; a colour value "#rrggbb" also gives "{name_dark}" and "{name_light}".
/// Whatever "{...}" is left is a fault of the content, named by `where`.
std::string substitute(std::string text, const std::map<std::string, std::string>& values, const std::string& file,
                       int line) {
    std::string out;
    size_t pos = 0;
    while (true) {
        size_t open = text.find('{', pos);
        if (open == std::string::npos) break;
        size_t close = text.find('}', open);
        if (close == std::string::npos) break;
        std::string name = text.substr(open + 1, close - open - 1);
        bool word = !name.empty() && std::all_of(name.begin(), name.end(), [](char c) {
            return std::isalnum(static_cast<unsigned char>(c)) || c == '_';
        });
        if (!word) {  // not a mark: a brace of JSON or CSS
            // Copies just the opening brace and goes on right behind it, so a mark nested in JSON
            // is still found. In { "x": {len} } the first try spans from the outer brace to the
            // end of "len" and is no word; the second try finds {len}.
            out += text.substr(pos, open + 1 - pos);
            pos = open + 1;
            continue;
        }
        std::string value;
        bool found = false;
        // A column of exactly this name wins over the suffixes, so a table can give its own
        // "skin_dark" instead of the computed shade.
        if (auto it = values.find(name); it != values.end()) {
            value = it->second;
            found = true;
        } else {
            for (auto [suffix, factor] :
                 {std::pair{"_dark", 0.72f}, std::pair{"_light", 1.35f}, std::pair{"_deep", 0.5f}}) {
                std::string s = suffix;
                if (name.size() > s.size() && name.compare(name.size() - s.size(), s.size(), s) == 0) {
                    auto base = values.find(name.substr(0, name.size() - s.size()));
                    uint32_t rgba;
                    if (base != values.end() && parseColour(base->second, rgba)) {
                        // The shift drops alpha, leaving six digits. With skin = "#804020",
                        // {skin_dark} becomes "#5c2e17": 128, 64 and 32 times 0.72, rounded down.
                        value = fmt::format("#{:06x}", shade(rgba, factor) >> 8);
                        found = true;
                    }
                }
            }
        }
        if (!found) throw ContentError(file, line, "nothing gives the value of {" + name + "}");
        // The value goes straight to the output and is not searched again, so braces inside a
        // value stay as they are.
        out += text.substr(pos, open - pos) + value;
        pos = close + 1;
    }
    return out + text.substr(pos);
}

// A 2D placement that maps a point (px, py) to (a * px + b * py + x, c * px + d * py + y). The
// default is the identity.
struct Affine {
    float a = 1, b = 0, c = 0, d = 1, x = 0, y = 0;
    // The result applies `local` first and this one after it, as a child bone needs under its
    // parent. With a parent at (10, 0) turned by 90 degrees, a child at (5, 0) lands at (10, 5).
    Affine then(const Affine& local) const {  // this * local
        return {a * local.a + b * local.c, a * local.b + b * local.d,     c * local.a + d * local.c,
                c * local.b + d * local.d, a * local.x + b * local.y + x, c * local.x + d * local.y + y};
    }
    // Scales first, then rotates, then moves. The rotation is in degrees and counterclockwise
    // while y points up.
    static Affine of(float x, float y, float rotation, float sx, float sy) {
        float r = rotation * 3.14159265f / 180.f, cs = std::cos(r), sn = std::sin(r);
        return {cs * sx, -sn * sy, sn * sx, cs * sy, x, y};
    }
};

// A number written as a string counts as missing and gives the fallback, so marks that stand for
// numbers must not be quoted in a rig.
float num(const json::object& o, const char* key, float fallback) {
    auto* v = o.if_contains(key);
    return v && v->is_number() ? v->to_number<float>() : fallback;
}

/// A part drawn for a figure: its region in the parts atlas and its size and anchor in skeleton units.
struct Part {
    std::string region;
    float width = 0, height = 0, pivotX = 0.5f, pivotY = 0.5f;
    Picture picture;
    std::string svg, file;  // its drawing, for pictures drawn larger than the atlas holds it
    int firstTable = 0;     // the row of the figure tables that first drew it
};

class FigureMaker {
public:
    FigureMaker(const fs::path& content) : _content(content) {}

    Built make(const std::vector<FigureAtlasIcon>& icons) {
        Built built;
        std::map<std::string, AtlasBuilder> thumbnails;
        std::map<std::string, std::set<std::string>> thumbnailNames;
        std::set<std::string> paths;
        for (auto& meta : readRecords(_content, kMeta)) {
            // Counted up before any row is dressed, because part() stamps this number on the parts
            // it creates and the parts atlas groups by it.
            ++_table;
            for (auto* column : {"table", "rig", "path", "thumbnail_atlas", "thumbnail", "overrides"})
                if (!meta.values.count(column))
                    throw ContentError(kMeta, meta.line, std::string("the column \"") + column + "\" is missing");
            std::string table = "figures/" + meta.values["table"];
            for (auto record : readRecords(_content, table)) {
                // Has to come before the first substitute(), since overridden columns may choose
                // the rig, the path and the thumbnail name as well as colours.
                applyOverrides(meta, record);
                std::string rigName = substitute(meta.values["rig"], record.values, table, record.line);
                Figure figure = dress(rigName, record);
                if (meta.values["path"] != "-") {
                    std::string path = substitute(meta.values["path"], record.values, table, record.line);
                    // Skeletons and full-body pictures share this set, because both become entries
                    // under their path.
                    if (!paths.insert(path).second)
                        throw ContentError(table, record.line, "the figure " + path + " is made twice");
                    std::string text = json::serialize(figure.skeleton);
                    try {
                        // The parsed result is dropped; the call is there for its exceptions, so
                        // that a faulty rig fails here with the table row that dressed it. It must
                        // read the text before that is moved into the entries below.
                        engine::SkeletonData::parse(text, path);
                    } catch (const engine::GameError& e) {
                        throw ContentError(table, record.line,
                                           std::string("the dressed rig ") + rigName + " is faulty: " + e.what());
                    }
                    built.entries.push_back({path, std::move(text)});
                    built.assets.push_back({path, "", AssetKind::Skeleton, 0});
                }
                // A full-body picture of its own (the large illustrations of screens), for tables that ask.
                if (auto it = meta.values.find("picture"); it != meta.values.end() && it->second != "-") {
                    std::string path = substitute(it->second, record.values, table, record.line);
                    if (!paths.insert(path).second)
                        throw ContentError(table, record.line, "the picture " + path + " is made twice");
                    // Takes the place of the rig's own thumbnail box: everything shown is fitted
                    // in, except the slot named "shadow", which would otherwise widen the bounds.
                    json::object box{{"fit", true}, {"skip", json::array{"shadow"}}};
                    built.entries.push_back({path, encodePng(render(figure, box, kPictureWidth, kPictureHeight, table,
                                                                    record.line, true))});
                    built.assets.push_back({path, "", AssetKind::Image, 0});
                }
                if (meta.values["thumbnail"] != "-") {
                    std::string atlas = meta.values["thumbnail_atlas"];
                    std::string name = substitute(meta.values["thumbnail"], record.values, table, record.line);
                    if (!thumbnailNames[atlas].insert(name).second)
                        throw ContentError(table, record.line, "the thumbnail " + name + " is made twice");
                    AtlasBuilder::Item item;
                    item.region.name = name;
                    item.picture = thumbnail(figure, table, record.line);
                    thumbnails[atlas].add(std::move(item));
                }
            }
        }
        // Dressing atlases: pictures that code puts on a figure's slots (a captain's hair, eyes and weapon styles).
        std::map<std::string, AtlasBuilder> dressings;
        const std::string dressingTable = "figures/dressings.tsv";
        if (fs::exists(_content / dressingTable)) {
            std::map<std::string, std::set<std::string>> names;
            for (auto& record : readRecords(_content, dressingTable)) {
                for (auto* column : {"atlas", "region", "part"})
                    if (!record.values.count(column))
                        throw ContentError(dressingTable, record.line,
                                           std::string("the column \"") + column + "\" is missing");
                // The same part() as for rigs, so a drawing a figure already uses is shared, not
                // drawn again. The 48 is the size for "glyph:" names and has no effect on SVG
                // parts.
                const Part* p = part(record.values["part"], record, 48);
                if (!p) throw ContentError(dressingTable, record.line, "there is no part " + record.values["part"]);
                std::string atlas = record.values["atlas"], region = record.values["region"];
                if (!names[atlas].insert(region).second)
                    throw ContentError(dressingTable, record.line,
                                       "the region " + region + " is in " + atlas + " twice");
                AtlasBuilder::Item item;
                item.region.name = region;
                item.region.pivotX = p->pivotX;
                item.region.pivotY = p->pivotY;
                item.picture = p->picture;
                dressings[atlas].add(std::move(item));
            }
        }
        for (auto& [atlas, builder] : dressings) addAtlas(built, atlas, builder, kPartScale);

        // Packed after the figures and dressings, when no more calls of part() can add to _parts.
        // The skeletons name their regions by Part::region, so the items must carry exactly that
        // name.
        AtlasBuilder parts;
        for (auto& [name, part] : _parts) {
            AtlasBuilder::Item item;
            item.region.name = part.region;
            item.region.pivotX = part.pivotX;
            item.region.pivotY = part.pivotY;
            item.picture = part.picture;
            // The figure tables come in the order a battle draws them most (heroes first): a part goes onto the
            // first page with the others of its table, so the parts of one figure share a texture and the figures
            // of a field join a few batches.
            item.group = part.firstTable;
            parts.add(std::move(item));
        }
        addAtlas(built, kPartsAtlas, parts, kPartScale);
        for (auto& icon : icons) {
            // Checks against the thumbnails' names too, since icons and thumbnails of one atlas
            // share its region table.
            if (!thumbnailNames[icon.atlas].insert(icon.sprite).second)
                throw ContentError("theme/icons.tsv", 0,
                                   "the sprite " + icon.sprite + " is in the atlas " + icon.atlas + " twice");
            AtlasBuilder::Item item;
            item.region.name = icon.sprite;
            item.region.code = icon.code;
            item.picture = icon.draw();
            thumbnails[icon.atlas].add(std::move(item));
        }
        // Thumbnails and icons are packed at scale 1, unlike the parts, which hold 2 pixels per
        // skeleton unit.
        for (auto& [atlas, builder] : thumbnails) addAtlas(built, atlas, builder, 1);
        return built;
    }

private:
    // What dress() hands to render(): the skeleton that is written out, the filled-in rig with the
    // thumbnail box, and the parts of the setup pose. The pointers lead into FigureMaker::_parts,
    // so a Figure must not outlive its maker.
    struct Figure {
        json::object skeleton;
        json::object rig;
        std::map<std::string, const Part*> shown;  // slot -> its setup part
    };

    // Writes "column=value" pairs over the row's own values, adding columns the table lacks. Pairs
    // are split at single spaces, so a value cannot hold a space and a doubled space is a fault.
    // The first "=" divides a pair, so later ones belong to the value.
    static void applyOverrides(Record& meta, Record& record) {
        std::string overrides = meta.values["overrides"];
        if (overrides == "-") return;
        std::stringstream ss(overrides);
        std::string pair;
        while (std::getline(ss, pair, ' ')) {
            auto eq = pair.find('=');
            if (eq == std::string::npos) throw ContentError(kMeta, meta.line, "overrides are written column=value");
            record.values[pair.substr(0, eq)] = pair.substr(eq + 1);
        }
    }

    /// The rig of that name with the record's values put in: any "{column}" of the file, also in numbers.
    json::object rig(const std::string& name, const Record& record) {
        std::string file = "figures/rigs/" + name + ".json";
        auto it = _rigs.find(name);
        if (it == _rigs.end()) {
            std::string error;
            auto text = engine::package::readFile((_content / file).string(), &error);
            if (!text) throw ContentError(record.table, record.line, "there is no rig " + file);
            // Kept as read, with its marks still in place, because each row fills in its own
            // values.
            it = _rigs.emplace(name, std::move(*text)).first;
        }
        // A mark without a value is blamed on the table row, while bad JSON is blamed on the rig
        // file.
        std::string text = substitute(it->second, record.values, record.table, record.line);
        checkJson(text, file);  // the marks take no lines, so a fault's line is the file's
        // checkJson() has already thrown for bad text with a line number, which an exception from
        // json::parse would not give.
        auto value = json::parse(text);
        if (!value.is_object()) throw ContentError(file, 1, "a rig is a JSON object");
        return std::move(value.as_object());
    }

    /// The part of that name drawn with the record's values; null when the part has no file.
    const Part* part(const std::string& name, const Record& record, float glyphSize) {
        std::string svg;
        std::string file;
        if (name.rfind("glyph:", 0) == 0) {
            std::string glyph = name.substr(6);
            // The size is part of the key, so one glyph at two sizes makes two parts. The spaces
            // keep these keys apart from the hexadecimal digests used for SVG parts.
            std::string key = fmt::format("glyph {} {}", glyph, glyphSize);
            if (auto it = _parts.find(key); it != _parts.end()) return &it->second;
            Part p;
            p.region = "fig/glyph_" + engine::package::sha256Hex(key).substr(0, 10);
            p.width = p.height = glyphSize;
            p.pivotY = 0;  // a creature stands on its bone
            p.picture = renderGlyph(glyph, static_cast<int>(glyphSize * kPartScale));
            p.firstTable = _table;
            return &_parts.emplace(key, std::move(p)).first->second;
        }
        // A plain name is a part of figures/parts; a path names any SVG of the content, such as effect art.
        file = name.find('/') == std::string::npos ? "figures/parts/" + name + ".svg" : name + ".svg";
        std::string error;
        auto text = engine::package::readFile((_content / file).string(), &error);
        // Left to the caller to judge: dress() skips a missing part marked optional, and a
        // dressing without its part is an error.
        if (!text) return nullptr;
        svg = substitute(*text, record.values, record.table, record.line);
        // The digest is taken after substitution, so rows that give the same drawing share one
        // part, even when they differ in columns the SVG does not use. A new colour gives another
        // digest and another region.
        std::string key = engine::package::sha256Hex(svg);
        if (auto it = _parts.find(key); it != _parts.end()) return &it->second;
        SvgInfo info = inspectSvg(svg, file);
        Part p;
        p.region = "fig/" + fs::path(name).filename().string() + "_" + key.substr(0, 8);
        p.width = info.width;
        p.height = info.height;
        p.pivotX = info.pivotX;
        p.pivotY = info.pivotY;
        p.picture = rasteriseSvg(svg, file, kPartScale);
        p.svg = svg;
        p.file = file;
        p.firstTable = _table;
        // Callers keep this pointer while more parts are added, which works because a std::map
        // does not move its elements on insertion. Another kind of container could leave them
        // dangling.
        return &_parts.emplace(key, std::move(p)).first->second;
    }

    // Builds the skeleton from the rig: bones and events are copied, attachment specs become
    // regions with sizes, and variant animations are settled for this row. It records the setup
    // parts on the way, so that render() need not look them up by region.
    Figure dress(const std::string& rigName, const Record& record) {
        const json::object r = rig(rigName, record);
        std::string rigFile = "figures/rigs/" + rigName + ".json";
        Figure figure;
        figure.rig = r;
        json::object& out = figure.skeleton;
        out["name"] = record.values.count("key") ? record.values.at("key") : rigName;
        try {
            out["bones"] = r.at("bones");
            json::array slots = r.at("slots").as_array();
            json::object skin;
            auto* attachments = r.if_contains("attachments");
            for (auto& sv : slots) {
                auto& slot = sv.as_object();
                std::string slotName(slot.at("name").as_string());
                json::object forSlot;
                if (attachments && attachments->as_object().contains(slotName)) {
                    for (auto& [attName, specValue] : attachments->as_object().at(slotName).as_object()) {
                        auto& spec = specValue.as_object();
                        std::string partName(spec.at("part").as_string());
                        // An empty name or "-", often the result of a column put into the rig,
                        // means no part. That is accepted when the spec has the key "optional",
                        // whatever its value.
                        const Part* p = partName.empty() || partName == "-"
                                            ? nullptr
                                            : part(partName, record, num(spec, "size", 48));
                        if (!p) {
                            if (spec.contains("optional")) continue;
                            throw ContentError(record.table, record.line,
                                               "the part figures/parts/" + partName + ".svg of the rig " + rigName +
                                                   " does not exist");
                        }
                        json::object a;
                        a["region"] = p->region;
                        float sx = num(spec, "scaleX", 1), sy = num(spec, "scaleY", 1);
                        // The skeleton places a region by its centre, the rig by the part's pivot,
                        // so the difference is added. For an unrotated part 40 wide with pivotX
                        // 0.25 and x 10, the centre is at 10 + 0.25 * 40 = 20, the left edge at 0
                        // and the pivot at 10. A glyph 48 high with pivotY 0 is raised by 24 and
                        // so stands on its bone.
                        a["x"] = num(spec, "x", 0) + (0.5f - p->pivotX) * p->width * sx;
                        a["y"] = num(spec, "y", 0) + (0.5f - p->pivotY) * p->height * sy;
                        a["rotation"] = num(spec, "rotation", 0);
                        a["scaleX"] = sx;
                        a["scaleY"] = sy;
                        a["width"] = p->width;
                        a["height"] = p->height;
                        if (auto* c = spec.if_contains("color")) a["color"] = *c;
                        forSlot[attName] = std::move(a);
                        if (slot.contains("attachment") && slot.at("attachment").as_string() == attName)
                            figure.shown[slotName] = p;
                    }
                }
                // When the optional part of the setup pose was skipped, the slot must not go on
                // naming it. render() looks up the attachment of a shown slot with at(), which
                // throws for a missing name.
                if (slot.contains("attachment") && !forSlot.contains(slot.at("attachment").as_string()))
                    slot.erase("attachment");
                if (!forSlot.empty()) skin[slotName] = std::move(forSlot);
            }
            out["slots"] = std::move(slots);
            out["skins"] = json::object{{"default", std::move(skin)}};
            if (auto* events = r.if_contains("events")) out["events"] = *events;
            // "attack@weapon=bow" replaces "attack" for the rows whose weapon is a bow.
            json::object animations;
            if (auto* anims = r.if_contains("animations")) {
                // Plain names go first and variants second, so a matching variant replaces its
                // base wherever the two stand in the rig. Among several matching variants of one
                // animation the last one wins.
                for (auto& [name, anim] : anims->as_object())
                    if (std::string(name).find('@') == std::string::npos) animations[name] = anim;
                for (auto& [name, anim] : anims->as_object()) {
                    std::string n(name);
                    auto at = n.find('@'), eq = n.find('=');
                    if (at == std::string::npos) continue;
                    if (eq == std::string::npos || eq < at)
                        throw ContentError(rigFile, 0, "a variant animation is named name@column=value: " + n);
                    // For "attack@weapon=bow", at is 6 and eq is 13: the column is the 6
                    // characters from 7, "weapon", and the value starts at 14, "bow". A column the
                    // row lacks just means no match.
                    auto it = record.values.find(n.substr(at + 1, eq - at - 1));
                    if (it != record.values.end() && it->second == n.substr(eq + 1)) animations[n.substr(0, at)] = anim;
                }
            }
            out["animations"] = std::move(animations);
        } catch (const ContentError&) {
            // ContentError is itself a std::exception, so without this clause the handler below
            // would wrap it and lose its file and line.
            throw;
        } catch (const std::exception& e) {
            throw ContentError(rigFile, 0, std::string("the rig is not complete: ") + e.what());
        }
        return figure;
    }

    /// Draws the figure's setup pose and crops the box the rig names around its thumbnail bone.
    Picture thumbnail(const Figure& figure, const std::string& table, int line) {
        auto* box = figure.rig.if_contains("thumbnail");
        if (!box) throw ContentError(table, line, "its rig names no thumbnail box");
        return render(figure, box->as_object(), kThumbnailPixels, kThumbnailPixels, table, line);
    }

    /// Draws the figure's setup pose into a picture of that size: the box around a bone, or everything shown
    /// ("fit"), centred and kept in proportion.
    /// `sharp` draws each part afresh at the picture's size instead of scaling its atlas copy.
    Picture render(const Figure& figure, const json::object& tb, int width, int height, const std::string& table,
                   int line, bool sharp = false) {
        // Places bones in one pass, so a parent has to stand before its children: operator[] gives
        // a name not met yet the identity placement, not an error.
        std::map<std::string, Affine> world;
        for (auto& bv : figure.skeleton.at("bones").as_array()) {
            auto& b = bv.as_object();
            Affine local = Affine::of(num(b, "x", 0), num(b, "y", 0), num(b, "rotation", 0), num(b, "scaleX", 1),
                                      num(b, "scaleY", 1));
            auto* parent = b.if_contains("parent");
            world[std::string(b.at("name").as_string())] =
                parent ? world[std::string(parent->as_string())].then(local) : local;
        }
        auto& skins = figure.skeleton.at("skins").as_object().at("default").as_object();
        // The setup pose: each shown part with its place in skeleton space.
        struct Shown {
            const Part* part;
            Affine at;
        };
        std::vector<Shown> shown;
        std::set<std::string> skipped;  // slots left out of the thumbnail, such as a shadow
        if (auto* skip = tb.if_contains("skip"))
            for (auto& v : skip->as_array()) skipped.insert(std::string(v.as_string()));
        // The order of the slots is the drawing order: later slots are painted over earlier ones.
        for (auto& sv : figure.skeleton.at("slots").as_array()) {
            auto& slot = sv.as_object();
            if (!slot.contains("attachment")) continue;
            std::string slotName(slot.at("name").as_string());
            auto it = figure.shown.find(slotName);
            if (it == figure.shown.end() || skipped.count(slotName)) continue;
            auto& a = skins.at(slotName).as_object().at(slot.at("attachment").as_string()).as_object();
            shown.push_back({it->second, world[std::string(slot.at("bone").as_string())].then(
                                             Affine::of(num(a, "x", 0), num(a, "y", 0), num(a, "rotation", 0),
                                                        num(a, "scaleX", 1), num(a, "scaleY", 1)))});
        }
        float sizeX = 0, sizeY = 0, cx = 0, cy = 0;
        // The presence of the key decides, not its value.
        if (tb.contains("fit")) {
            // The square around everything shown, with a small margin.
            float x0 = 1e9f, y0 = 1e9f, x1 = -1e9f, y1 = -1e9f;
            for (auto& s : shown)
                for (auto [u, v] : {std::pair{-0.5f, -0.5f}, {0.5f, -0.5f}, {0.5f, 0.5f}, {-0.5f, 0.5f}}) {
                    // All four corners are carried into skeleton space, because a rotated part can
                    // reach further than its unrotated box.
                    float px = u * s.part->width, py = v * s.part->height;
                    float wx = s.at.a * px + s.at.b * py + s.at.x, wy = s.at.c * px + s.at.d * py + s.at.y;
                    x0 = std::min(x0, wx), x1 = std::max(x1, wx), y0 = std::min(y0, wy), y1 = std::max(y1, wy);
                }
            // With nothing shown the bounds are still 1e9 and -1e9 and would give a negative size.
            if (shown.empty()) throw ContentError(table, line, "its figure shows nothing to make a thumbnail of");
            // The factor adds 4 percent of the size on each side, as the box stays centred on the
            // bounds.
            sizeX = (x1 - x0) * 1.08f;
            sizeY = (y1 - y0) * 1.08f;
            if (width == height) sizeX = sizeY = std::max(sizeX, sizeY);
            cx = (x0 + x1) / 2;
            cy = (y0 + y1) / 2;
        } else {
            // The bone gives just the centre: x and y of the box are added along the axes of the
            // skeleton, so a turned bone does not turn the crop.
            const Affine& anchor = world[std::string(tb.at("bone").as_string())];
            sizeX = sizeY = num(tb, "size", 80);
            cx = anchor.x + num(tb, "x", 0);
            cy = anchor.y + num(tb, "y", 0);
        }
        // The smaller ratio keeps the whole box in view: a box of 200 by 240 in a picture of 400
        // by 600 gives min(2, 2.5) = 2 pixels per unit, with spare room above and below. The
        // default thumbnail box of 80 gives 128 / 80 = 1.6.
        float scale = std::min(width / sizeX, height / sizeY);

        Picture out(width, height);
        // Cairo draws straight into the pixels of `out` without a copy, so the picture must keep
        // its buffer until the surface is destroyed. The rows have no gaps, as a stride of width *
        // 4 says.
        cairo_surface_t* dst =
            cairo_image_surface_create_for_data(reinterpret_cast<unsigned char*>(out.pixels.data()),
                                                CAIRO_FORMAT_ARGB32, out.width, out.height, out.width * 4);
        cairo_t* cr = cairo_create(dst);
        for (auto& s : shown) {
            const Part& p = *s.part;
            const Affine& m = s.at;
            // Skeleton space is y-up around the box centre; the picture is y-down.
            cairo_save(cr);
            cairo_matrix_t to;
            // The arguments go column by column: xx, yx, xy, yy, x0, y0. Both the part's own y and
            // the result's y are flipped, which is why b and c change sign while a and d do not;
            // flipping one side alone would mirror the parts. With cy 50, m.y 80, scale 2 and
            // height 128, the part's centre lands at (50 - 80) * 2 + 64 = 4, near the top.
            cairo_matrix_init(&to, m.a * scale, -m.c * scale, -m.b * scale, m.d * scale,
                              (m.x - cx) * scale + width / 2.0, (cy - m.y) * scale + height / 2.0);
            cairo_transform(cr, &to);
            // The square root of the determinant is the placement's mean scale, so this is how
            // many picture pixels one unit of the part covers. Above 2 the atlas copy would be
            // stretched, so sharp drawing rasterises the SVG anew. Glyph parts keep no SVG and use
            // their atlas copy.
            float partScale = scale * std::sqrt(std::abs(m.a * m.d - m.b * m.c));
            Picture copy =
                sharp && !p.svg.empty() && partScale > kPartScale ? rasteriseSvg(p.svg, p.file, partScale) : p.picture;
            cairo_surface_t* src =
                cairo_image_surface_create_for_data(reinterpret_cast<unsigned char*>(copy.pixels.data()),
                                                    CAIRO_FORMAT_ARGB32, copy.width, copy.height, copy.width * 4);
            // Brings the copy's pixels back to skeleton units, whatever scale it was rasterised
            // at: a part 40 wide held in 80 pixels gets 0.5. The source is then set with its
            // middle at the origin, to match the centre that dress() stored.
            cairo_scale(cr, p.width / copy.width, p.height / copy.height);
            cairo_set_source_surface(cr, src, -copy.width / 2.0, -copy.height / 2.0);
            cairo_paint(cr);
            cairo_surface_destroy(src);
            // Undoes the part's transform and lets go of the source surface as well, which must
            // happen before `copy` and its pixels end with this round of the loop.
            cairo_restore(cr);
        }
        cairo_destroy(cr);
        cairo_surface_destroy(dst);
        return out;
    }

    // The atlas name is also the prefix of its pages, giving names such as
    // "figures/Atlas_Figures.page0.png". The pages are added as entries but not as assets; the
    // atlas record lists them.
    static void addAtlas(Built& built, const std::string& name, AtlasBuilder& builder, float scale) {
        auto packed = builder.pack(name, name, false, scale);
        built.entries.push_back({name, packed.record.write()});
        for (size_t i = 0; i < packed.pagePngs.size(); ++i)
            built.entries.push_back({packed.record.pages[i], std::move(packed.pagePngs[i])});
        built.assets.push_back({name, "", AssetKind::Atlas, 0});
    }

    // The caches below hold for one run: the build function in planFigures() makes a new
    // FigureMaker each time it is called.
    fs::path _content;
    std::map<std::string, std::string> _rigs;  // the text of each rig file
    std::map<std::string, Part> _parts;        // by the digest of what was drawn
    int _table = 0;                            // the row of the figure tables being made
};
}  // namespace

// Reads just the list of tables and draws nothing, so it can be asked before any figure is made.
// Without that list the set is empty.
std::set<std::string> figureThumbnailAtlases(const fs::path& content) {
    std::set<std::string> atlases;
    if (!fs::exists(content / kMeta)) return atlases;
    for (auto& meta : readRecords(content, kMeta))
        if (auto it = meta.values.find("thumbnail_atlas"); it != meta.values.end() && it->second != "-")
            atlases.insert(it->second);
    return atlases;
}

void planFigures(const fs::path& content, const std::vector<std::string>& files, std::vector<Unit>& units,
                 FigureAtlasIcons icons) {
    // Without the list of tables no unit is added, and the icons passed in are not used.
    if (!fs::exists(content / kMeta)) return;
    Unit unit;
    unit.name = "figures";
    // Art of the theme is listed beside the figures' own files because a part name with a slash
    // can point to an SVG there.
    for (auto& rel : files)
        if (rel.rfind("figures/", 0) == 0 || rel.rfind("theme/art/", 0) == 0)
            unit.inputs.push_back({rel, content / rel});
    for (auto& in : icons.inputs) unit.inputs.push_back(in);
    unit.extra = icons.rows;
    // The function owns copies of the path and the icons, since it runs after this call has
    // returned. The icons are moved out here, so the other fields have to be read before.
    unit.build = [content, extra = std::move(icons.icons)]() { return FigureMaker(content).make(extra); };
    units.push_back(std::move(unit));
}

}  // namespace packer
