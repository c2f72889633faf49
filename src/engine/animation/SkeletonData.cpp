/*
 * Turns a skeleton's JSON text into an immutable SkeletonData and holds the arithmetic that later
 * reads it: curve bending, key sampling, attachment corners and lookups by name. parse builds the
 * JSON document, then passes one Reader and one growing SkeletonData through a fixed chain: bones,
 * slots, skins, events, animations. Each step turns names into indices into lists filled by
 * earlier steps, so the chain cannot be reordered. Reader tracks the current place in the
 * document, and a fault throws from there, so no half-read skeleton reaches a caller.
 */
#include "engine/animation/SkeletonData.h"

#include <boost/json.hpp>
#include <fstream>
#include <sstream>

#include "engine/core/Error.h"

namespace engine {

namespace json = boost::json;

// Bends linear progress t between two keys. Linear returns t as it is; Stepped returns 0, so
// Timeline::sample keeps the earlier key's value for the whole span. With control points 0.25, 0,
// 0.75, 1, a t of about 0.2266 is met at u = 0.25, where y is 0.15625: a slow start.
float Curve::apply(float t) const {
    if (kind == Kind::Linear) return t;
    if (kind == Kind::Stepped) return 0;
    // Solve x(u) = t for the bezier's parameter by bisection (x is monotonic for control x in 0..1), then y(u).
    auto bez = [](float a, float b, float u) {
        float v = 1 - u;
        // The curve's ends are fixed at 0 and 1, so the first Bernstein term vanishes and the last
        // has weight one; only the two inner control values are passed in.
        return 3 * v * v * u * a + 3 * v * u * u * b + u * u * u;
    };
    float lo = 0, hi = 1, u = t;
    // Each pass halves the interval that holds u, so 24 passes narrow it to 2^-24, about the
    // resolution of a float near 1. The count is fixed, so the cost is too, and flat stretches of
    // x(u) cannot stall it as they could a slope-based solver.
    for (int i = 0; i < 24; ++i) {
        u = (lo + hi) / 2;
        if (bez(cx1, cx2, u) < t)
            lo = u;
        else
            hi = u;
    }
    return bez(cy1, cy2, u);
}

// Scales the half extents, rotates them about the attachment's centre, then moves them to x, y. A
// 40 by 60 region turned by 90 degrees takes its first corner from (-20, -30) to (30, -20) before
// the move. A negative scale mirrors the rectangle, so the corners then run the other way round.
std::array<Vec2, 4> RegionAttachment::corners() const {
    constexpr float rad = 3.14159265358979f / 180.f;
    float c = std::cos(rotation * rad), s = std::sin(rotation * rad);
    float hw = width * scaleX / 2, hh = height * scaleY / 2;
    std::array<Vec2, 4> local{Vec2{-hw, -hh}, Vec2{hw, -hh}, Vec2{hw, hh}, Vec2{-hw, hh}};
    // Both sums in the braces are worked out before p is assigned, so the second still reads the
    // unrotated p.x. Split into two assignments, this would need a temporary.
    for (auto& p : local) p = {x + p.x * c - p.y * s, y + p.x * s + p.y * c};
    return local;
}

// Returns a pointer into the entry list, or null when the pair is absent. A later set that appends
// may move the list and leave the pointer dangling, so don't keep it across changes to the skin.
const AttachmentRef* Skin::find(int slot, std::string_view attachment) const {
    for (auto& e : _entries)
        if (e.slot == slot && e.name == attachment) return &e.attachment;
    return nullptr;
}

// Keeps one entry per slot and name: a known pair is replaced in its place, a new one goes to the
// end.
void Skin::set(int slot, const std::string& attachment, AttachmentRef value) {
    for (auto& e : _entries)
        if (e.slot == slot && e.name == attachment) {
            e.attachment = std::move(value);
            return;
        }
    _entries.push_back({slot, attachment, std::move(value)});
}

void Skin::addSkin(const Skin& other) {
    // Copies the reference, not the picture: both skins then share the same const
    // RegionAttachment.
    for (auto& e : other.entries()) set(e.slot, e.name, e.attachment);
}

// How many floats each key owns in `values`; sample multiplies by it to find a key. It must match
// what readKeys pushes for the kind. Attachment keys give 0 because their data lies in `names`.
int Timeline::stride() const {
    switch (kind) {
        case Kind::Rotate:
            return 1;
        case Kind::Translate:
        case Kind::Scale:
            return 2;
        case Kind::Color:
            return 4;
        case Kind::Attachment:
            return 0;
    }
    return 0;
}

// Finds the first key later than `time` and steps back one, which needs `times` sorted, as
// readKeys ensures. Of several keys at one time the last wins: with times 0, 0.4, 0.4, 0.8, a time
// of 0.4 gives index 2.
int Timeline::keyAt(float time) const {
    auto it = std::upper_bound(times.begin(), times.end(), time);
    return static_cast<int>(it - times.begin()) - 1;
}

bool Timeline::sample(float time, float* out) const {
    int k = keyAt(time);
    // `out` is left untouched here, so the caller must keep its own value when the result is
    // false.
    if (k < 0) return false;
    int n = stride();
    const float* a = values.data() + static_cast<size_t>(k) * n;
    // From the last key on there is nothing to blend towards, so its values hold. This also covers
    // a timeline of a single key.
    if (k + 1 >= static_cast<int>(times.size())) {
        std::copy(a, a + n, out);
        return true;
    }
    float span = times[k + 1] - times[k];
    // The curve of the earlier key shapes the span. For rotate keys 0 at time 0 and 30 at time
    // 0.4, time 0.1 gives a progress of 0.25 and, on a linear curve, 7.5 degrees. A bezier's y may
    // leave 0..1, so the result can overshoot both keys.
    float t = span > 0 ? curves[k].apply((time - times[k]) / span) : 0;
    const float* b = a + n;
    for (int i = 0; i < n; ++i) out[i] = a[i] + (b[i] - a[i]) * t;
    return true;
}

namespace {
template <class T>
int indexByName(const std::vector<T>& list, std::string_view name) {
    // A linear search that returns the first match, or -1. The readers rely on -1 both to spot
    // unknown names and to refuse second ones.
    for (size_t i = 0; i < list.size(); ++i)
        if (list[i].name == name) return static_cast<int>(i);
    return -1;
}

/// Walks the document and names the place of every fault: "hero.json: animations.attack.bones.arm.rotate[2]: ...".
/// The place is kept as the names and indices walked through, which outlive their step, and spelt out only for a
/// fault: a skeleton reads thousands of numbers, each a step of its own.
class Reader {
public:
    explicit Reader(std::string source) : _source(std::move(source)) { _path.reserve(16); }

    // Joins the path into one text: the parts bones, 2, x become ".bones[2].x", and the leading
    // dot is then dropped. At the root the place is empty and only the source is named. Callers
    // count on it not returning: they use the checked value straight after.
    [[noreturn]] void fault(const std::string& what) const {
        std::string place;
        for (auto& p : _path) place += p.inList ? "[" + std::to_string(p.index) + "]" : "." + std::string(p.key);
        if (!place.empty() && place[0] == '.') place.erase(0, 1);
        fail(_source + ": " + (place.empty() ? "" : place + ": ") + what);
    }

    /// A step of the path: a member's name, or a place in a list.
    struct Part {
        std::string_view key;
        size_t index = 0;
        bool inList = false;
    };
    // Pushes a step when made and pops it when destroyed, so the path follows the nesting of C++
    // blocks. It must be held in a named local: an unnamed one would pop at the end of its own
    // statement. A copy would pop twice; `at` returns a fresh object that is built in place, so
    // none is made.
    struct Scope {
        Reader& r;
        Scope(Reader& reader, Part part) : r(reader) { r._path.push_back(part); }
        ~Scope() { r._path.pop_back(); }
    };
    Scope at(std::string_view key) { return Scope(*this, {key}); }
    Scope at(size_t index) { return Scope(*this, {{}, index, true}); }

    const json::object& object(const json::value& v) {
        if (!v.is_object()) fault("expected an object");
        return v.get_object();
    }
    const json::array& array(const json::value& v) {
        if (!v.is_array()) fault("expected a list");
        return v.get_array();
    }
    // Null means that the key is absent. A key present with a JSON null gives a pointer to that
    // null value, a difference readKeys depends on.
    const json::value* member(const json::object& o, std::string_view key) {
        auto it = o.find(key);
        return it == o.end() ? nullptr : &it->value();
    }
    // Only an absent key takes the fallback; an explicit null is a fault. Whole numbers are
    // accepted too, since to_number converts them.
    float number(const json::object& o, std::string_view key, float fallback) {
        auto* v = member(o, key);
        if (!v) return fallback;
        auto s = at(key);
        if (!v->is_number()) fault("expected a number");
        double d = v->to_number<double>();
        if (!std::isfinite(d)) fault("expected a finite number");
        return static_cast<float>(d);
    }
    int integer(const json::object& o, std::string_view key, int fallback) {
        auto* v = member(o, key);
        if (!v) return fallback;
        auto s = at(key);
        // Looks at how the number was parsed, not at its value: 1 passes, while 1.0 is held as a
        // double and is refused.
        if (!v->is_int64() && !v->is_uint64()) fault("expected a whole number");
        auto i = v->is_int64() ? v->get_int64() : static_cast<int64_t>(v->get_uint64());
        if (i < INT32_MIN || i > INT32_MAX) fault("number out of range");
        return static_cast<int>(i);
    }
    std::string text(const json::object& o, std::string_view key, std::string fallback = {}) {
        auto* v = member(o, key);
        // Null counts as absent here, unlike in number and integer, so a file can write null for
        // "no parent" or "no attachment".
        if (!v || v->is_null()) return fallback;
        auto s = at(key);
        if (!v->is_string()) fault("expected a text");
        return std::string(v->get_string());
    }
    std::string requiredText(const json::object& o, std::string_view key) {
        auto* v = member(o, key);
        if (!v) fault("missing \"" + std::string(key) + "\"");
        auto t = text(o, key);
        // Catches both an empty text and a null, which text turns into its empty fallback. The
        // step is opened again because the one inside text has already closed; a missing key is
        // reported at the enclosing object instead.
        if (t.empty()) {
            auto s = at(key);
            fault("empty name");
        }
        return t;
    }
    Color color(const json::object& o, std::string_view key) {
        auto* v = member(o, key);
        if (!v) return {};
        auto s = at(key);
        if (!v->is_string()) fault("expected a colour \"#rrggbb\" or \"#rrggbbaa\"");
        std::string_view t = v->get_string();
        if (t.size() != 7 && t.size() != 9) fault("expected a colour \"#rrggbb\" or \"#rrggbbaa\"");
        if (t[0] != '#') fault("expected a colour \"#rrggbb\" or \"#rrggbbaa\"");
        // Alpha starts at 255, so the seven-character form is opaque. "#ff8000" fills 255, 128, 0
        // and leaves 255, giving about 1, 0.502, 0, 1.
        uint32_t parts[4] = {0, 0, 0, 255};
        // The length check above leaves an even number of digits after the '#', so t[i + 1] stays
        // inside the text and p stays below 4.
        for (size_t i = 1, p = 0; i < t.size(); i += 2, ++p) {
            auto hex = [&](char c) -> int {
                if (c >= '0' && c <= '9') return c - '0';
                if (c >= 'a' && c <= 'f') return c - 'a' + 10;
                if (c >= 'A' && c <= 'F') return c - 'A' + 10;
                fault("bad hex digit in colour");
            };
            parts[p] = static_cast<uint32_t>(hex(t[i]) * 16 + hex(t[i + 1]));
        }
        return {parts[0] / 255.f, parts[1] / 255.f, parts[2] / 255.f, parts[3] / 255.f};
    }
    // Reads the bend from a key object. With no "curve" the default Curve, which is linear, is
    // returned; the empty "linear" branch keeps that default while stopping the word from falling
    // through to the fault.
    Curve curve(const json::object& key) {
        Curve c;
        auto* v = member(key, "curve");
        if (!v) return c;
        auto s = at("curve");
        if (v->is_string() && v->get_string() == "stepped") {
            c.kind = Curve::Kind::Stepped;
        } else if (v->is_string() && v->get_string() == "linear") {
        } else if (v->is_array() && v->get_array().size() == 4) {
            float n[4];
            for (size_t i = 0; i < 4; ++i) {
                auto& e = v->get_array()[i];
                if (!e.is_number()) fault("expected four numbers");
                n[i] = static_cast<float>(e.to_number<double>());
            }
            // Curve::apply bisects on x, which works only while x never runs backwards; control x
            // within 0..1 guarantees that. The y values n[1] and n[3] are left free so that a
            // curve can overshoot.
            if (n[0] < 0 || n[0] > 1 || n[2] < 0 || n[2] > 1) fault("bezier control x must lie in 0..1");
            c = {Curve::Kind::Bezier, n[0], n[1], n[2], n[3]};
        } else {
            fault("expected \"stepped\", \"linear\" or four numbers");
        }
        return c;
    }

private:
    std::string _source;
    std::vector<Part> _path;
};

int lineOf(std::string_view text, size_t offset) {
    return 1 + static_cast<int>(std::count(text.begin(), text.begin() + std::min(offset, text.size()), '\n'));
}

// Leaves the bones so that a parent's index is smaller than its child's and bone 0 is the only
// root. Code that walks the list forwards can therefore rely on a parent being handled before its
// children.
void readBones(Reader& r, const json::object& root, SkeletonData& d) {
    auto* list = r.member(root, "bones");
    if (!list) r.fault("missing \"bones\"");
    auto s = r.at("bones");
    auto& bones = r.array(*list);
    if (bones.empty()) r.fault("a skeleton needs a root bone");
    for (size_t i = 0; i < bones.size(); ++i) {
        auto b = r.at(i);
        auto& o = r.object(bones[i]);
        BoneData bone;
        bone.index = static_cast<int>(i);
        bone.name = r.requiredText(o, "name");
        // The bone is not in the list yet, so this compares it with earlier ones only. For the
        // same reason the parent lookup below refuses a bone that names itself or a later one,
        // which rules out cycles.
        if (d.findBone(bone.name) >= 0) r.fault("a second bone named " + bone.name);
        auto parent = r.text(o, "parent");
        if (!parent.empty()) {
            bone.parent = d.findBone(parent);
            if (bone.parent < 0) r.fault("parent " + parent + " is not a bone listed before it");
        } else if (i != 0) {
            r.fault("only the first bone may have no parent");
        }
        bone.length = r.number(o, "length", 0);
        bone.x = r.number(o, "x", 0);
        bone.y = r.number(o, "y", 0);
        bone.rotation = r.number(o, "rotation", 0);
        bone.scaleX = r.number(o, "scaleX", 1);
        bone.scaleY = r.number(o, "scaleY", 1);
        d.bones.push_back(std::move(bone));
    }
}

void readSlots(Reader& r, const json::object& root, SkeletonData& d) {
    auto* list = r.member(root, "slots");
    if (!list) return;
    auto s = r.at("slots");
    auto& slots = r.array(*list);
    for (size_t i = 0; i < slots.size(); ++i) {
        auto b = r.at(i);
        auto& o = r.object(slots[i]);
        SlotData slot;
        slot.index = static_cast<int>(i);
        slot.name = r.requiredText(o, "name");
        if (d.findSlot(slot.name) >= 0) r.fault("a second slot named " + slot.name);
        auto bone = r.requiredText(o, "bone");
        slot.bone = d.findBone(bone);
        if (slot.bone < 0) r.fault("unknown bone " + bone);
        slot.color = r.color(o, "color");
        // Asked for only when present: color returns a default Color for an absent key, and that
        // would overwrite the black set by SlotData.
        if (r.member(o, "dark")) slot.dark = r.color(o, "dark");
        // Kept as an unchecked name, since the skins that could hold it are read later;
        // checkSetupAttachments tests it then.
        slot.attachment = r.text(o, "attachment");
        d.slots.push_back(std::move(slot));
    }
}

void readSkins(Reader& r, const json::object& root, SkeletonData& d) {
    // The default skin is added before "skins" is looked for, so it exists even in a file without
    // any and stays at index 0. SkeletonData::defaultSkin takes front() and needs both.
    d.skins.push_back(Skin{});
    d.skins.back().name = "default";
    auto* list = r.member(root, "skins");
    if (!list) return;
    auto s = r.at("skins");
    for (auto& [skinName, skinValue] : r.object(*list)) {
        auto sk = r.at(skinName);
        Skin* skin = nullptr;
        if (skinName == "default") {
            skin = &d.skins.front();
        } else {
            d.skins.push_back(Skin{});
            // The pointer is taken after push_back, which may move the whole list. Nothing is
            // added to d.skins while this skin is being filled, so it stays valid for the loops
            // below.
            skin = &d.skins.back();
            skin->name = std::string(skinName);
        }
        for (auto& [slotName, slotValue] : r.object(skinValue)) {
            auto sl = r.at(slotName);
            int slot = d.findSlot(slotName);
            if (slot < 0) r.fault("unknown slot");
            for (auto& [attName, attValue] : r.object(slotValue)) {
                auto at = r.at(attName);
                auto& o = r.object(attValue);
                auto a = std::make_shared<RegionAttachment>();
                a->name = std::string(attName);
                // Without a "region" the attachment's own name is used, so an attachment "body"
                // draws the region "body".
                a->region = r.text(o, "region", a->name);
                a->x = r.number(o, "x", 0);
                a->y = r.number(o, "y", 0);
                a->rotation = r.number(o, "rotation", 0);
                a->scaleX = r.number(o, "scaleX", 1);
                a->scaleY = r.number(o, "scaleY", 1);
                // -1 marks a missing size, so the check below catches absent and negative values
                // alike. An explicit 0 passes.
                a->width = r.number(o, "width", -1);
                a->height = r.number(o, "height", -1);
                if (a->width < 0 || a->height < 0) r.fault("an attachment needs its \"width\" and \"height\"");
                a->color = r.color(o, "color");
                // The name is read before the attachment moves: the order a call's arguments are worked out in is
                // the compiler's.
                std::string name = a->name;
                skin->set(slot, name, std::move(a));
            }
        }
    }
}

void checkSetupAttachments(Reader& r, const SkeletonData& d) {
    // Every setup attachment must exist in the default skin or in another skin that may be worn.
    for (auto& slot : d.slots) {
        if (slot.attachment.empty()) continue;
        bool found = false;
        for (auto& skin : d.skins) found = found || skin.find(slot.index, slot.attachment);
        if (!found) {
            // This runs after the slots have been walked, so their steps are gone from the path;
            // they are put back here for the message to point at slots[i].
            auto s2 = r.at("slots");
            auto s3 = r.at(static_cast<size_t>(slot.index));
            r.fault("setup attachment " + slot.attachment + " is in no skin");
        }
    }
}

// The values read here are the event's defaults: readAnimations uses them wherever a key gives
// none of its own.
void readEvents(Reader& r, const json::object& root, SkeletonData& d) {
    auto* list = r.member(root, "events");
    if (!list) return;
    auto s = r.at("events");
    for (auto& [name, value] : r.object(*list)) {
        auto e = r.at(name);
        auto& o = r.object(value);
        EventData ev;
        ev.name = std::string(name);
        ev.intValue = r.integer(o, "int", 0);
        ev.floatValue = r.number(o, "float", 0);
        ev.stringValue = r.text(o, "string");
        d.events.push_back(std::move(ev));
    }
}

// Appends one entry to times and curves per key, plus stride() floats to values or one name to
// names, so that one index fits all the lists. `duration` is carried across the timelines of an
// animation and only ever grows.
void readKeys(Reader& r, const json::value& keysValue, Timeline& t, float& duration) {
    auto& keys = r.array(keysValue);
    if (keys.empty()) r.fault("a timeline needs at least one key");
    for (size_t i = 0; i < keys.size(); ++i) {
        auto k = r.at(i);
        auto& o = r.object(keys[i]);
        float time = r.number(o, "time", 0);
        if (time < 0) r.fault("a key's time cannot be negative");
        // Equal times are allowed and make a jump, since keyAt picks the later key. A key without
        // "time" counts as 0, so it is refused after a key at 0.4.
        if (!t.times.empty() && time < t.times.back()) r.fault("keys must be in time order");
        t.times.push_back(time);
        duration = std::max(duration, time);
        t.curves.push_back(r.curve(o));
        switch (t.kind) {
            case Timeline::Kind::Rotate:
                t.values.push_back(r.number(o, "angle", 0));
                break;
            case Timeline::Kind::Translate:
                t.values.push_back(r.number(o, "x", 0));
                t.values.push_back(r.number(o, "y", 0));
                break;
            case Timeline::Kind::Scale:
                // Scale keys are factors, so a missing axis falls back to 1, where an offset falls
                // back to 0.
                t.values.push_back(r.number(o, "x", 1));
                t.values.push_back(r.number(o, "y", 1));
                break;
            case Timeline::Kind::Color: {
                Color c = r.color(o, "color");
                t.values.insert(t.values.end(), {c.r, c.g, c.b, c.a});
                break;
            }
            case Timeline::Kind::Attachment: {
                // Presence is checked apart from the value because text gives an empty name for
                // both an absent key and a null. Null is a real key that hides the attachment;
                // leaving the name out is a fault.
                auto* n = r.member(o, "name");
                if (!n) r.fault("an attachment key needs \"name\" (null for none)");
                t.names.push_back(r.text(o, "name"));
                break;
            }
        }
    }
}

// Needs bones, slots and events already filled, since timelines and event keys store indices into
// them. An animation is added to the list only once it has been read whole.
void readAnimations(Reader& r, const json::object& root, SkeletonData& d) {
    auto* list = r.member(root, "animations");
    if (!list) return;
    auto s = r.at("animations");
    for (auto& [name, value] : r.object(*list)) {
        auto a = r.at(name);
        auto& o = r.object(value);
        Animation anim;
        anim.name = std::string(name);
        if (name.empty()) r.fault("an animation needs a name");
        float duration = 0;
        if (auto* bones = r.member(o, "bones")) {
            auto sb = r.at("bones");
            for (auto& [boneName, props] : r.object(*bones)) {
                auto sbn = r.at(boneName);
                int bone = d.findBone(boneName);
                if (bone < 0) r.fault("unknown bone");
                for (auto& [prop, keys] : r.object(props)) {
                    auto sp = r.at(prop);
                    Timeline t;
                    t.target = bone;
                    if (prop == "rotate")
                        t.kind = Timeline::Kind::Rotate;
                    else if (prop == "translate")
                        t.kind = Timeline::Kind::Translate;
                    else if (prop == "scale")
                        t.kind = Timeline::Kind::Scale;
                    else
                        r.fault("a bone timeline is \"rotate\", \"translate\" or \"scale\"");
                    readKeys(r, keys, t, duration);
                    anim.timelines.push_back(std::move(t));
                }
            }
        }
        if (auto* slots = r.member(o, "slots")) {
            auto ss = r.at("slots");
            for (auto& [slotName, props] : r.object(*slots)) {
                auto ssn = r.at(slotName);
                int slot = d.findSlot(slotName);
                if (slot < 0) r.fault("unknown slot");
                for (auto& [prop, keys] : r.object(props)) {
                    auto sp = r.at(prop);
                    Timeline t;
                    t.target = slot;
                    if (prop == "color")
                        t.kind = Timeline::Kind::Color;
                    else if (prop == "attachment")
                        t.kind = Timeline::Kind::Attachment;
                    else
                        r.fault("a slot timeline is \"color\" or \"attachment\"");
                    readKeys(r, keys, t, duration);
                    anim.timelines.push_back(std::move(t));
                }
            }
        }
        if (auto* events = r.member(o, "events")) {
            auto se = r.at("events");
            auto& keys = r.array(*events);
            for (size_t i = 0; i < keys.size(); ++i) {
                auto sk = r.at(i);
                auto& ko = r.object(keys[i]);
                EventKey key;
                key.time = r.number(ko, "time", 0);
                if (key.time < 0) r.fault("an event's time cannot be negative");
                auto evName = r.requiredText(ko, "name");
                key.event = d.findEvent(evName);
                if (key.event < 0) r.fault("unknown event " + evName + " (list it under \"events\")");
                // The reference holds because d.events no longer grows at this point. Each field
                // falls back on its own: a key that gives only "int" keeps the event's float and
                // string.
                auto& ev = d.events[static_cast<size_t>(key.event)];
                key.intValue = r.integer(ko, "int", ev.intValue);
                key.floatValue = r.number(ko, "float", ev.floatValue);
                key.stringValue = r.text(ko, "string", ev.stringValue);
                duration = std::max(duration, key.time);
                anim.events.push_back(std::move(key));
            }
            // Keys of one time keep their file order (an insertion sort: the lists are short and nearly sorted).
            for (size_t i = 1; i < anim.events.size(); ++i)
                for (size_t j = i; j > 0 && anim.events[j].time < anim.events[j - 1].time; --j)
                    std::swap(anim.events[j], anim.events[j - 1]);
        }
        // A given duration may extend the animation but not cut it. With the last key or event at
        // 0.4, 0.8 is kept, 0.3 is a fault, and no "duration" gives 0.4.
        anim.duration = r.number(o, "duration", duration);
        if (anim.duration < duration) r.fault("\"duration\" is shorter than the last key");
        if (d.findAnimation(anim.name)) r.fault("a second animation of that name");
        d.animations.push_back(std::move(anim));
    }
}
}  // namespace

int SkeletonData::findBone(std::string_view n) const { return indexByName(bones, n); }
int SkeletonData::findSlot(std::string_view n) const { return indexByName(slots, n); }
int SkeletonData::findEvent(std::string_view n) const { return indexByName(events, n); }
// The pointer leads into the skeleton's own list, so it lasts only as long as the skeleton does;
// null means that no skin has the name.
const Skin* SkeletonData::findSkin(std::string_view n) const {
    int i = indexByName(skins, n);
    return i < 0 ? nullptr : &skins[static_cast<size_t>(i)];
}
const Animation* SkeletonData::findAnimation(std::string_view n) const {
    int i = indexByName(animations, n);
    return i < 0 ? nullptr : &animations[static_cast<size_t>(i)];
}

std::shared_ptr<const SkeletonData> SkeletonData::parse(std::string_view text, const std::string& source) {
    // With an error code the parser reports bad JSON instead of throwing, so the message can be
    // built here with the source and the line.
    boost::system::error_code ec;
    json::parse_options options;
    options.allow_trailing_commas = true;
    // The document lives only while it is read: its values come from one block that goes with it.
    json::monotonic_resource memory;
    json::stream_parser parser({}, options);
    parser.reset(&memory);
    size_t used = parser.write_some(text.data(), text.size(), ec);
    // Reports a text that ends too early. All of it has been consumed by then, so the message
    // names the last line.
    if (!ec) parser.finish(ec);
    if (ec) fail(source + ":" + std::to_string(lineOf(text, used)) + ": not valid JSON: " + ec.message());
    json::value doc = parser.release();

    Reader r(source);
    auto& root = r.object(doc);
    // What is stored here is copied out of the document, which is gone once parse returns. The
    // caller receives a pointer to const, so figures can share one skeleton.
    auto d = std::make_shared<SkeletonData>();
    d->name = r.text(root, "name", source);
    readBones(r, root, *d);
    readSlots(r, root, *d);
    readSkins(r, root, *d);
    checkSetupAttachments(r, *d);
    readEvents(r, root, *d);
    readAnimations(r, root, *d);
    return d;
}

std::shared_ptr<const SkeletonData> SkeletonData::loadFile(const std::string& path) {
    // Binary mode keeps the bytes as they are in the file, with no line-end translation.
    std::ifstream in(path, std::ios::binary);
    if (!in) fail(path + ": cannot be read");
    std::stringstream ss;
    ss << in.rdbuf();
    return parse(ss.str(), path);
}

}  // namespace engine
