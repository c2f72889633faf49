#pragma once
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/animation/SkeletonData.h"
#include "engine/core/Math.h"

namespace engine {

/// One bone of a posed skeleton: its local values, and after `Skeleton::updateWorldTransform` its place in
/// skeleton space as a 2x3 affine transform.
struct Bone {
    const BoneData* data = nullptr;
    int parent = -1;
    float x = 0, y = 0, rotation = 0, scaleX = 1, scaleY = 1;
    float a = 1, b = 0, c = 0, d = 1, worldX = 0, worldY = 0;

    Vec2 localToWorld(Vec2 p) const { return {a * p.x + b * p.y + worldX, c * p.x + d * p.y + worldY}; }
    /// Degrees, counter-clockwise, of the bone's x axis in skeleton space.
    float worldRotation() const;
    void setToSetupPose();
};

struct Slot {
    const SlotData* data = nullptr;
    Color color;
    /// What is shown now.
    AttachmentRef attachment;
    /// What the slot returns to when no animation keys it: the setup attachment or the one code put there.
    AttachmentRef chosen;
};

/// A figure's pose: bones, slots with their attachments, a draw order, a skin, a tint and a flip. Many skeletons
/// share one SkeletonData; each swaps its attachments on its own.
class Skeleton {
public:
    explicit Skeleton(std::shared_ptr<const SkeletonData> data);

    const SkeletonData& data() const { return *_data; }
    const std::shared_ptr<const SkeletonData>& dataRef() const { return _data; }
    std::vector<Bone>& bones() { return _bones; }
    const std::vector<Bone>& bones() const { return _bones; }
    std::vector<Slot>& slots() { return _slots; }
    const std::vector<Slot>& slots() const { return _slots; }
    /// Slot indices, back to front.
    std::vector<int>& drawOrder() { return _drawOrder; }
    const std::vector<int>& drawOrder() const { return _drawOrder; }

    Bone* findBone(std::string_view name);
    Slot* findSlot(std::string_view name);

    /// Wears a skin by name; false, changing nothing, when the data has no such skin. Slots whose attachment came
    /// from a skin show the new skin's attachment of the same name.
    bool setSkin(std::string_view name);
    /// Wears a skin made at run time, such as one joined from several of the data's skins; the skeleton keeps it.
    void setSkin(std::shared_ptr<const Skin> skin);
    const Skin* skin() const { return _skin; }
    /// The attachment of that name for a slot: from the worn skin, else from the default skin; null when none.
    AttachmentRef findAttachment(int slot, std::string_view name) const;
    /// Shows the named attachment in the slot (empty name: none); false when slot or attachment is unknown.
    bool setAttachment(std::string_view slot, std::string_view attachment);
    /// Shows this attachment in the slot of this skeleton only: how one figure is dressed differently from others.
    void setAttachment(int slot, AttachmentRef attachment);

    void setToSetupPose();
    void setBonesToSetupPose();
    /// Colours, attachments (dressing included) and draw order back to the setup pose.
    void setSlotsToSetupPose();
    void setAttachmentsToSetupPose();
    void setDrawOrderToSetupPose();
    /// The attachment of one slot back to its setup attachment.
    void setSlotAttachmentToSetupPose(int slot);

    /// Computes every bone's place in skeleton space from the local values, the flip and the position.
    void updateWorldTransform();
    /// The box around every shown attachment in skeleton space, after `updateWorldTransform`. Empty with none.
    Rect bounds() const;

    Color color;
    float x = 0, y = 0;
    /// -1 mirrors the figure; the flip of a figure that faces the other way.
    float scaleX = 1, scaleY = 1;

private:
    AttachmentRef findAttachmentIn(const Skin* skin, int slot, std::string_view name) const;
    void wear(const Skin* next);
    std::shared_ptr<const SkeletonData> _data;
    std::vector<Bone> _bones;
    std::vector<Slot> _slots;
    std::vector<int> _drawOrder;
    const Skin* _skin = nullptr;
    std::shared_ptr<const Skin> _madeSkin;
};

/// A copy of an attachment moved onto another atlas region of the given size: how a figure's hair or weapon is
/// swapped while keeping the place the artist gave the slot.
AttachmentRef remapAttachment(const RegionAttachment& from, const std::string& region, float width, float height);
/// A new attachment for a region, named after it, centred on the slot's bone with no rotation.
AttachmentRef regionAttachment(const std::string& region, float width, float height, float scale = 1);

/// Dresses one slot of one figure with an atlas region of `width` x `height` pixels: with `inherit` and an
/// attachment in the slot, a copy of it moved onto the region (at the region's own size times `scale` when
/// `useRegionSize`, else at the old attachment's size); otherwise a new attachment named after the region. An
/// empty region name empties the slot. False for an unknown slot.
bool dressSlot(Skeleton& skeleton, std::string_view slot, const std::string& region, Vec2 regionSize, bool inherit,
               bool useRegionSize, float scale);

}  // namespace engine
