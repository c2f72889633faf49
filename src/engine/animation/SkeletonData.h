#pragma once
#include <array>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Math.h"

// The skeleton file: one JSON object, written by hand or by the art kit, loaded by SkeletonData::parse.
//
//   {
//     "name": "hero",                                  optional; for log lines
//     "bones": [                                       parents before children; the first bone is the root
//       {"name": "root"},
//       {"name": "body", "parent": "root", "x": 0, "y": 40, "rotation": 0, "scaleX": 1, "scaleY": 1, "length": 30}
//     ],
//     "slots": [                                       draw order, back to front
//       {"name": "body", "bone": "body", "attachment": "body", "color": "#ffffff"}
//     ],
//     "skins": {                                       "default" holds what no other skin overrides
//       "default": {"body": {"body": {"region": "hero/body", "x": 0, "y": 0, "rotation": 0,
//                                     "scaleX": 1, "scaleY": 1, "width": 40, "height": 60, "color": "#ffffff"}}}
//     },
//     "events": {"atk_eff": {}, "step": {"int": 1, "float": 0.5, "string": "left"}},
//     "animations": {
//       "attack": {
//         "duration": 0.8,                             optional: the last key's time
//         "bones": {"body": {"rotate": [{"time": 0, "angle": 0, "curve": [0.25, 0, 0.75, 1]}, {"time": 0.4, "angle":
//         30}],
//                            "translate": [{"time": 0, "x": 0, "y": 0, "curve": "stepped"}],
//                            "scale": [{"time": 0, "x": 1, "y": 1}]}},
//         "slots": {"body": {"color": [{"time": 0, "color": "#ffffffff"}],
//                            "attachment": [{"time": 0.2, "name": "body_hit"}, {"time": 0.3, "name": null}]}},
//         "events": [{"time": 0.4, "name": "atk_eff"}]  each may override "int", "float" and "string"
//       }
//     }
//   }
//
// Space is y-up, in the skeleton's own units (the figure's component scales it); angles are degrees,
// counter-clockwise. Bone values are relative to the parent; an attachment's values are relative to its slot's bone,
// and it is a rectangle of `width` by `height` centred on its place, drawn with the atlas region named by `region`
// (the attachment's own name when absent). Rotate keys are offsets from the setup rotation, translate keys offsets
// from the setup place, scale keys factors of the setup scale. A key's "curve" bends the way to the next key:
// absent is straight, "stepped" holds the value, four numbers are a cubic bezier from (0,0) to (1,1). Colours are
// "#rrggbb" or "#rrggbbaa". Every name must be known where it is used; a fault names the file and the place.

namespace engine {

/// The bend between two keys.
struct Curve {
    enum class Kind : uint8_t { Linear, Stepped, Bezier };
    Kind kind = Kind::Linear;
    float cx1 = 0, cy1 = 0, cx2 = 1, cy2 = 1;
    /// Progress 0..1 along the way to the next key, bent.
    float apply(float t) const;
};

struct BoneData {
    int index = 0;
    std::string name;
    int parent = -1;
    float length = 0, x = 0, y = 0, rotation = 0, scaleX = 1, scaleY = 1;
};

struct SlotData {
    int index = 0;
    std::string name;
    int bone = 0;
    Color color;
    /// The colour the slot's dark parts take when its figure is drawn in two colours; black when the data gives none.
    Color dark{0, 0, 0, 1};
    /// The attachment shown in the setup pose; empty for none.
    std::string attachment;
};

/// A picture from an atlas region, placed on a bone.
struct RegionAttachment {
    std::string name;
    std::string region;
    float x = 0, y = 0, rotation = 0, scaleX = 1, scaleY = 1, width = 0, height = 0;
    Color color;
    /// The four corners relative to the bone: lower left, lower right, upper right, upper left.
    std::array<Vec2, 4> corners() const;
};
using AttachmentRef = std::shared_ptr<const RegionAttachment>;

/// A named set of attachments per slot. A skeleton looks in its own skin first, then in the default skin.
class Skin {
public:
    std::string name;
    const AttachmentRef* find(int slot, std::string_view attachment) const;
    void set(int slot, const std::string& attachment, AttachmentRef value);
    /// Takes in every entry of another skin, over an entry of its own for the same slot and name.
    void addSkin(const Skin& other);
    /// Every entry, for copying a skin or listing what a slot may show.
    struct Entry {
        int slot;
        std::string name;
        AttachmentRef attachment;
    };
    const std::vector<Entry>& entries() const { return _entries; }

private:
    std::vector<Entry> _entries;
};

struct EventData {
    std::string name;
    int intValue = 0;
    float floatValue = 0;
    std::string stringValue;
};

/// An event at a moment of an animation, with its values (the event's own unless the key overrides them).
struct EventKey {
    float time = 0;
    int event = 0;
    int intValue = 0;
    float floatValue = 0;
    std::string stringValue;
};

/// Keys of one property of one bone or slot, sorted by time.
struct Timeline {
    enum class Kind : uint8_t { Rotate, Translate, Scale, Color, Attachment };
    Kind kind = Kind::Rotate;
    int target = 0;  // bone index, or slot index for colour and attachment
    std::vector<float> times;
    std::vector<float> values;       // per key: 1 (rotate), 2 (translate, scale) or 4 (colour) numbers
    std::vector<Curve> curves;       // per key: the bend towards the next
    std::vector<std::string> names;  // attachment keys: the attachment, empty for none

    int stride() const;
    /// The index of the last key at or before `time`, or -1 before the first.
    int keyAt(float time) const;
    /// The interpolated values at `time` into `out` (stride numbers); false before the first key.
    bool sample(float time, float* out) const;
};

struct Animation {
    std::string name;
    float duration = 0;
    std::vector<Timeline> timelines;
    std::vector<EventKey> events;  // sorted by time; keys of one time keep their file order
};

/// A skeleton as loaded: shared, never changed, by every figure that shows it.
class SkeletonData {
public:
    std::string name;
    std::vector<BoneData> bones;
    std::vector<SlotData> slots;
    std::vector<Skin> skins;  // the first is "default"
    std::vector<EventData> events;
    std::vector<Animation> animations;

    int findBone(std::string_view name) const;
    int findSlot(std::string_view name) const;
    int findEvent(std::string_view name) const;
    const Skin* findSkin(std::string_view name) const;
    const Animation* findAnimation(std::string_view name) const;
    const Skin& defaultSkin() const { return skins.front(); }

    /// Reads a skeleton file's text. A fault throws a GameError that names `source` and the place in the file.
    static std::shared_ptr<const SkeletonData> parse(std::string_view text, const std::string& source);
    /// Reads the file at `path`; a missing file is a GameError too.
    static std::shared_ptr<const SkeletonData> loadFile(const std::string& path);
};

}  // namespace engine
