#pragma once
#include <memory>
#include <string>
#include <string_view>

#include "engine/animation/AnimationState.h"
#include "engine/animation/Skeleton.h"
#include "engine/render/Graphic.h"
#include "engine/render/Sprite.h"

namespace engine {

/// A skeleton figure in the world: its skeleton, its tracks and its drawing. Time moves in `update` whether the
/// figure is drawn, hidden or off screen, so its events keep the battle going; the pose is computed only when the
/// figure is drawn or someone asks for its bones or bounds. `color` tints the whole figure.
///
/// A figure may be drawn in two colours: each picture as picture × light + (1 − picture) × dark, channel by channel,
/// its alpha that of the light tint. Light is the usual tint; dark is `darkColor`, plus the slot's own dark colour
/// when `tintBlack` is on. With a black dark colour that is the plain tint.
class SkeletonAnimation : public Graphic {
    COMPONENT(SkeletonAnimation)
public:
    /// Set-up, read by `initialize`.
    std::shared_ptr<const SkeletonData> skeletonData;
    std::string initialSkinName;  // empty: the default skin
    std::string animationName;    // started on track 0 when built; empty: none
    bool loop = true;
    /// Object units per skeleton unit.
    float scale = 1;

    float timeScale = 1;
    /// Follow real time instead of game time (screens that play while the battle is slowed).
    bool unscaledTime = false;
    /// False stops the drawing only; the tracks keep moving.
    bool visible = true;
    bool flipX = false, flipY = false;
    /// Whether the slots' own dark colours (from the skeleton data) take part in the drawing.
    bool tintBlack = false;
    /// The dark colour of the whole figure (its alpha is not used).
    Color darkColor{0, 0, 0, 1};
    /// The dark colour a slot is drawn with now, at most white.
    Color darkOf(size_t slot) const;
    /// The skeleton's own scale (negative mirrors), times the flips: a figure's facing as its template sets it.
    Vec2 skeletonScale{1, 1};

    /// Builds the skeleton and a fresh animation state from `skeletonData`; with `overwrite` an existing one is
    /// rebuilt (handlers on the old state are gone: listen to `onRebuild`). False, with an error line, without
    /// data. The bones are posed at once.
    bool initialize(bool overwrite = false);
    /// New data, rebuilt at once.
    bool setSkeletonData(std::shared_ptr<const SkeletonData> data, std::string skin = {});
    bool valid() const { return static_cast<bool>(_skeleton); }

    /// The posed skeleton; a GameError when the figure is not built.
    Skeleton& skeleton();
    AnimationState& state();
    const std::shared_ptr<AnimationState>& stateRef() const { return _state; }
    bool hasAnimation(std::string_view name) const;

    /// Poses now if time or the tracks moved since the last pose.
    void pose();
    /// Poses the figure at one point of an animation, laid fully over the current pose, firing no event and moving
    /// no track: a scrubbed pose, drawn until the tracks move again.
    void poseAt(const Animation& animation, float time);
    /// A bone's position in world space; a GameError for an unknown bone.
    Vec3 boneWorldPosition(std::string_view bone);
    /// A point of skeleton space in the object's own units (flip and scale applied).
    Vec3 skeletonToLocal(Vec2 p) const;
    /// The box around what the figure shows, in the object's own units.
    Rect bounds();

    /// Raised after every build, so that listeners can subscribe to the new state.
    Event<SkeletonAnimation&> onRebuild;

    void draw(DrawList& list) override;
    bool hits(Vec2 designPoint, const Mat4& toDesign) const override;

protected:
    void awake() override;
    void update() override;
    void onDisable() override;

private:
    /// The sprite a slot draws, found by name when the slot shows another attachment (or the sprites were set
    /// anew), not at every frame. A name not found is asked again at the next frame, as the picture may come later.
    struct SlotSprite {
        AttachmentRef attachment;
        SpriteRef sprite;
        unsigned generation = 0;
    };
    const SpriteRef& spriteOf(size_t slot, const AttachmentRef& attachment);

    std::unique_ptr<Skeleton> _skeleton;
    std::vector<SlotSprite> _sprites;
    std::shared_ptr<AnimationState> _state;
    bool _poseDirty = true;
    Rect _lastBounds{};
};

/// The same figure on a screen: laid out and clipped with the widgets around it.
class SkeletonGraphic : public SkeletonAnimation {
    COMPONENT(SkeletonGraphic)
public:
    /// Fits the object's layout rectangle to the box around what the figure shows now, leaving the figure where it
    /// stands; false without a built figure, a rectangle or anything shown.
    bool MatchRectTransformWithBounds();
};

/// Keeps its object on a bone of a figure (an effect on a weapon's tip, a name over a head).
class BoneFollower : public Component {
    COMPONENT(BoneFollower)
public:
    Handle<SkeletonAnimation> skeleton;
    std::string boneName;
    bool followRotation = false;
    /// Puts the object on the bone now; false when the figure or the bone is missing.
    bool follow();

protected:
    void lateUpdate() override { follow(); }
};

}  // namespace engine
