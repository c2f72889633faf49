#pragma once
#include <string>
#include <vector>

#include "engine/core/Dict.h"
#include "engine/core/Math.h"
#include "engine/scene/Component.h"
#include "engine/scene/Handle.h"

namespace engine {
class GameObject;
class SkeletonAnimation;
class AnimationState;
struct TrackEntry;
struct Bone;
struct Slot;
}  // namespace engine

namespace features {

/// Marks a figure's bones and slots with labelled followers, so that an artist sees where each bone is. The bone
/// followers move with their bones every frame; the slot followers stay where they were made.
class SkeletonBoneChecker : public engine::Component {
    COMPONENT(SkeletonBoneChecker)
public:
    static constexpr const char* FOLLOWER = "bone_follower";

    engine::Handle<engine::GameObject> boneTransform, slotTransform;
    engine::Dict<std::string, int> boneDict, slotDict;
    engine::Dict<std::string, engine::Handle<engine::GameObject>> boneFollowerDict, slotFollowerDict;
    /// The names to mark; empty marks all.
    std::vector<std::string> selectedBoneList, selectedSlotList;
    engine::Handle<engine::SkeletonAnimation> sa;

    void initBone();
    void initSlot();
    /// Where a bone is in the world: the object's place plus the bone's skeleton position, scaled.
    engine::Vec3 getBonePos(const std::string& boneName);

protected:
    void start() override;
    void lateUpdate() override;
    void onEnable() override;
    void onDisable() override;
    void onDestroy() override;

private:
    engine::Handle<engine::GameObject> makeFollower(const std::string& prefix, const std::string& name,
                                                    engine::GameObject& layer);
    void showBoneFollowers(bool show);
};

/// Poses a figure at one animation and one point of it: `animationSlider` 0 is the start, 1 the end. Changing the
/// skin or the animation's name poses it again at once, and moving the slider scrubs through the animation.
class SkeletonAnimationChecker : public engine::Component {
    COMPONENT(SkeletonAnimationChecker)
public:
    engine::Handle<engine::SkeletonAnimation> sa;
    std::string initialSkinName;
    std::string targetAnimation;
    float animationSlider = 0;
    std::string lastAnimationKey;

    void updateAnimation();
    engine::TrackEntry* curAnimation() const { return _curAnimation.get(); }
    /// The figure's animation state; null before the figure is ready.
    engine::AnimationState* animState() const;

protected:
    void awake() override;
    void update() override;

private:
    void setUp();
    void changeAnimFrame();
    std::shared_ptr<engine::TrackEntry> _curAnimation;
};

/// Sets or queues a figure's animations by name on one track.
class SkeletonTester : public engine::Component {
    COMPONENT(SkeletonTester)
public:
    engine::Handle<engine::SkeletonAnimation> skelAnim;
    int curTrackIdx = 0;

    void SetAnim(const std::string& name, bool loop);
    void AddAnim(const std::string& name, bool loop, float delay);
    /// The figure's animation state; null before the figure is ready.
    engine::AnimationState* animState() const;

protected:
    void awake() override;
};

}  // namespace features
