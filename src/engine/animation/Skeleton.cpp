/*
 * Keeps one figure's pose over shared, read-only skeleton data. Local bone values and slot
 * attachments are set first, by the setup pose or by callers; updateWorldTransform then turns the
 * bones into skeleton-space matrices, which bounds and worldRotation read, so both are stale until
 * it has run. Each slot holds two attachments, the shown one and the chosen one, and a skin change
 * or dressing works on that pair. The free functions at the end make new attachments instead of
 * changing shared ones.
 */
#include "engine/animation/Skeleton.h"

#include "engine/core/Checked.h"
#include "engine/core/Error.h"

namespace engine {

namespace {
constexpr float kRad = 3.14159265358979f / 180.f;
}

// The bone's x axis lands on (a, c), so its angle comes from these two. The result lies within
// -180 to 180: a bone turned by 270 degrees reports -90.
float Bone::worldRotation() const { return std::atan2(c, a) / kRad; }

void Bone::setToSetupPose() {
    x = data->x;
    y = data->y;
    rotation = data->rotation;
    scaleX = data->scaleX;
    scaleY = data->scaleY;
}

Skeleton::Skeleton(std::shared_ptr<const SkeletonData> data) : _data(std::move(data)) {
    if (!_data) fail("a skeleton needs its data");
    _bones.resize(_data->bones.size());
    for (size_t i = 0; i < _bones.size(); ++i) {
        // These pointers lead into the shared data, which _data keeps alive as long as the
        // skeleton.
        _bones[i].data = &_data->bones[i];
        _bones[i].parent = _data->bones[i].parent;
    }
    _slots.resize(_data->slots.size());
    for (size_t i = 0; i < _slots.size(); ++i) _slots[i].data = &_data->slots[i];
    // The skin must be set before the setup pose, which looks the setup attachments up by name.
    _skin = &_data->defaultSkin();
    setToSetupPose();
    updateWorldTransform();
}

Bone* Skeleton::findBone(std::string_view name) {
    int i = _data->findBone(name);
    return i < 0 ? nullptr : &_bones[static_cast<size_t>(i)];
}

Slot* Skeleton::findSlot(std::string_view name) {
    int i = _data->findSlot(name);
    return i < 0 ? nullptr : &_slots[static_cast<size_t>(i)];
}

bool Skeleton::setSkin(std::string_view name) {
    const Skin* next = _data->findSkin(name);
    if (!next) return false;
    wear(next);
    // Released only after the change, because wear still searches the previous skin, which may be
    // this one. The named skin belongs to the data and needs no owner here.
    _madeSkin.reset();
    return true;
}

void Skeleton::setSkin(std::shared_ptr<const Skin> skin) {
    if (!skin) fail("a skeleton cannot wear a missing skin");
    wear(skin.get());
    _madeSkin = std::move(skin);  // after the change: the slots looked the old attachments up in the old skin
}

// Tells skin attachments from dressed ones by identity: the chosen attachment follows only if a
// lookup of its name in the old skin gives the very same object. A remapped copy keeps its name
// but is another object, so it stays.
void Skeleton::wear(const Skin* next) {
    const Skin* before = _skin;
    _skin = next;
    for (size_t i = 0; i < _slots.size(); ++i) {
        auto& s = _slots[i];
        if (!s.chosen) continue;
        // Only what the old skin provided follows the skin; a dressed attachment stays.
        if (findAttachmentIn(before, static_cast<int>(i), s.chosen->name) != s.chosen) continue;
        auto a = findAttachment(static_cast<int>(i), s.chosen->name);
        // A slot showing something other than its choice, such as an attachment keyed by an
        // animation, keeps showing it; only the choice changes underneath.
        if (s.attachment == s.chosen) s.attachment = a;
        // This may be null when neither the new skin nor the default one has the name. The slot
        // then has no choice left, and a later skin change passes it over.
        s.chosen = a;
    }
}

AttachmentRef Skeleton::findAttachmentIn(const Skin* skin, int slot, std::string_view name) const {
    if (skin)
        if (auto* a = skin->find(slot, name)) return *a;
    if (auto* a = _data->defaultSkin().find(slot, name)) return *a;
    return nullptr;
}

AttachmentRef Skeleton::findAttachment(int slot, std::string_view name) const {
    return findAttachmentIn(_skin, slot, name);
}

bool Skeleton::setAttachment(std::string_view slotName, std::string_view attachment) {
    int slot = _data->findSlot(slotName);
    if (slot < 0) return false;
    AttachmentRef a;
    if (!attachment.empty()) {
        a = findAttachment(slot, attachment);
        // An unknown name leaves the slot as it was, unlike an empty name, which clears it.
        if (!a) return false;
    }
    setAttachment(slot, std::move(a));
    return true;
}

void Skeleton::setAttachment(int slot, AttachmentRef attachment) {
    auto& s = at(_slots, slot);
    // Both are set, so the attachment shows now and also becomes what the slot returns to.
    s.attachment = attachment;
    s.chosen = std::move(attachment);
}

void Skeleton::setToSetupPose() {
    setBonesToSetupPose();
    setSlotsToSetupPose();
}

void Skeleton::setBonesToSetupPose() {
    for (auto& b : _bones) b.setToSetupPose();
}

void Skeleton::setSlotsToSetupPose() {
    for (auto& s : _slots) s.color = s.data->color;
    setAttachmentsToSetupPose();
    setDrawOrderToSetupPose();
}

void Skeleton::setAttachmentsToSetupPose() {
    for (size_t i = 0; i < _slots.size(); ++i) setSlotAttachmentToSetupPose(static_cast<int>(i));
}

void Skeleton::setSlotAttachmentToSetupPose(int slot) {
    auto& s = at(_slots, slot);
    // The lookup goes through the worn skin, so the setup name can give a different picture under
    // each skin. This also drops whatever dressSlot put in the slot.
    AttachmentRef a = s.data->attachment.empty() ? nullptr : findAttachment(slot, s.data->attachment);
    s.attachment = a;
    s.chosen = a;
}

void Skeleton::setDrawOrderToSetupPose() {
    _drawOrder.resize(_slots.size());
    for (size_t i = 0; i < _slots.size(); ++i) _drawOrder[i] = static_cast<int>(i);
}

// A single pass is enough only if each parent stands before its children in the list, since a
// child reads its parent's finished matrix.
void Skeleton::updateWorldTransform() {
    for (auto& b : _bones) {
        float r = b.rotation * kRad;
        float cs = std::cos(r), sn = std::sin(r);
        // The scale applies before the rotation: with 90 degrees and scaleX 2, la is 0 and lc is
        // 2, so the x axis points along y at double length.
        float la = cs * b.scaleX, lb = -sn * b.scaleY, lc = sn * b.scaleX, ld = cs * b.scaleY;
        if (b.parent < 0) {
            // The skeleton's scale multiplies whole rows, so it mirrors the figure along skeleton
            // axes whatever the root's rotation. Its position is added afterwards, unscaled, and
            // children inherit both through their parent.
            b.a = la * scaleX;
            b.b = lb * scaleX;
            b.c = lc * scaleY;
            b.d = ld * scaleY;
            b.worldX = b.x * scaleX + x;
            b.worldY = b.y * scaleY + y;
            continue;
        }
        const Bone& p = _bones[static_cast<size_t>(b.parent)];
        b.a = p.a * la + p.b * lc;
        b.b = p.a * lb + p.b * ld;
        b.c = p.c * la + p.d * lc;
        b.d = p.c * lb + p.d * ld;
        // With a parent at (10, 0) turned by 90 degrees, a child at local (5, 0) lands on (10, 5).
        b.worldX = p.a * b.x + p.b * b.y + p.worldX;
        b.worldY = p.c * b.x + p.d * b.y + p.worldY;
    }
}

Rect Skeleton::bounds() const {
    float x0 = 0, y0 = 0, x1 = 0, y1 = 0;
    bool any = false;
    for (auto& s : _slots) {
        if (!s.attachment) continue;
        const Bone& bone = _bones[static_cast<size_t>(s.data->bone)];
        for (auto p : s.attachment->corners()) {
            Vec2 w = bone.localToWorld(p);
            if (!any) {
                // The first corner starts the box. Growing it from the zeros instead would always
                // take in the origin, even for a figure standing far from it.
                x0 = x1 = w.x;
                y0 = y1 = w.y;
                any = true;
            }
            x0 = std::min(x0, w.x);
            x1 = std::max(x1, w.x);
            y0 = std::min(y0, w.y);
            y1 = std::max(y1, w.y);
        }
    }
    return {x0, y0, x1 - x0, y1 - y0};
}

AttachmentRef remapAttachment(const RegionAttachment& from, const std::string& region, float width, float height) {
    // Works on a copy, because other skeletons may show the same attachment. All but region and
    // size is kept, the name included.
    auto a = std::make_shared<RegionAttachment>(from);
    a->region = region;
    a->width = width;
    a->height = height;
    return a;
}

AttachmentRef regionAttachment(const std::string& region, float width, float height, float scale) {
    auto a = std::make_shared<RegionAttachment>();
    a->name = region;
    a->region = region;
    a->width = width * scale;
    a->height = height * scale;
    return a;
}

bool dressSlot(Skeleton& skeleton, std::string_view slotName, const std::string& region, Vec2 size, bool inherit,
               bool useRegionSize, float scale) {
    int slot = skeleton.data().findSlot(slotName);
    if (slot < 0) return false;
    auto& s = skeleton.slots()[static_cast<size_t>(slot)];
    if (region.empty()) {
        skeleton.setAttachment(slot, nullptr);
        return true;
    }
    if (inherit && s.attachment) {
        // The scale counts only with the region's own size: a 40 x 20 region at 0.5 becomes 20 x
        // 10, while keeping the old size ignores the scale.
        float w = useRegionSize ? size.x * scale : s.attachment->width;
        float h = useRegionSize ? size.y * scale : s.attachment->height;
        skeleton.setAttachment(slot, remapAttachment(*s.attachment, region, w, h));
    } else {
        skeleton.setAttachment(slot, regionAttachment(region, size.x, size.y, scale));
    }
    return true;
}

}  // namespace engine
