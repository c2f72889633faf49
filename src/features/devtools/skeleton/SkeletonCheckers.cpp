/*
 * Three components for examining a skeleton figure on the same object. The bone checker records
 * the chosen bones and slots by name, makes a follower for each and moves the bone followers in
 * lateUpdate. The animation checker compares its public fields with the figure on each update,
 * sets the figure up again when they differ, and otherwise poses it at the slider's point. The
 * tester passes animation names on to one track. Each keeps a handle to the figure and does
 * nothing to it while that handle is empty.
 */
#include "features/devtools/skeleton/SkeletonCheckers.h"

#include "engine/animation/SkeletonAnimation.h"
#include "engine/scene/GameObject.h"
#include "engine/text/Label.h"
#include "foundation/assets/ResourceManager.h"
#include "foundation/core/Log.h"

namespace features {

// ---- SkeletonBoneChecker ----

void SkeletonBoneChecker::start() {
    // Without a valid figure, sa stays empty and no followers are made, so lateUpdate has nothing
    // to move.
    auto* figure = gameObject().getComponent<engine::SkeletonAnimation>();
    if (!figure || !figure->valid()) {
        foundation::Log::e("Skeleton Animation is null");
        return;
    }
    sa = figure->handle<engine::SkeletonAnimation>();
    initBone();
    initSlot();
}

namespace {
bool selected(const std::vector<std::string>& list, const std::string& name) {
    return list.empty() || std::find(list.begin(), list.end(), name) != list.end();
}

// Creates the layer object on first use and stores its handle in the caller's field, so a repeated
// initBone or initSlot reuses the layer as long as it is alive.
engine::GameObject& layer(engine::Handle<engine::GameObject>& slot, const char* name, engine::GameObject& parent) {
    if (!slot.tryGet()) slot = engine::GameObject::create(name, &parent)->handle();
    return *slot.tryGet();
}
}  // namespace

// When the prefab cannot be loaded or instantiated, a plain object takes its place, without a
// label but still named and placed. With the prefab, the bone "head" is labelled "bone::head"
// while the object itself is named "head".
engine::Handle<engine::GameObject> SkeletonBoneChecker::makeFollower(const std::string& prefix, const std::string& name,
                                                                     engine::GameObject& parent) {
    engine::GameObject* follower = nullptr;
    if (auto tpl = ResourceManager::loadPrefab(FOLLOWER)) {
        follower = tpl->instantiate(&parent);
        if (follower)
            if (auto* text = follower->find("bone_name"))
                if (auto* label = text->getComponent<engine::Label>()) label->setText(prefix + name);
    }
    if (!follower) follower = engine::GameObject::create(name, &parent).get();
    follower->setName(name);
    follower->setActive(true);
    return follower->handle();
}

void SkeletonBoneChecker::initBone() {
    auto* figure = sa.tryGet();
    if (!figure) return;
    auto& boneLayer = layer(boneTransform, "bone_layer", gameObject());
    boneDict.clear();
    const auto& bones = figure->skeleton().bones();
    // The stored number is the bone's position in the whole skeleton, not among the selected ones,
    // because getBonePos uses it to index bones(). If only the bone at position 7 is selected, the
    // value is 7.
    for (size_t i = 0; i < bones.size(); ++i) {
        const auto& name = bones[i].data->name;
        if (!selected(selectedBoneList, name)) continue;
        foundation::Log::i(name);
        boneDict.set(name, static_cast<int>(i));
    }
    for (const auto& [name, index] : boneDict) {
        foundation::Log::i("bone follower for [" + name + "] has added");
        boneFollowerDict.set(name, makeFollower("bone::", name, boneLayer));
    }
}

void SkeletonBoneChecker::initSlot() {
    auto* figure = sa.tryGet();
    if (!figure) return;
    auto& slotLayer = layer(slotTransform, "slot_layer", gameObject());
    slotDict.clear();
    const auto& slots = figure->skeleton().slots();
    // As with the bones, the index counts all the skeleton's slots, including those the selection
    // skips.
    for (size_t i = 0; i < slots.size(); ++i) {
        const auto& name = slots[i].data->name;
        if (!selected(selectedSlotList, name)) continue;
        foundation::Log::i(name);
        slotDict.set(name, static_cast<int>(i));
    }
    for (const auto& [name, index] : slotDict) {
        foundation::Log::i("slot follower for [" + name + "] has added");
        slotFollowerDict.set(name, makeFollower("slot::", name, slotLayer));
    }
}

// An unknown bone or a lost figure gives the object's own position. Otherwise the bone's skeleton
// coordinates are scaled twice, by the skeleton and by the object: worldX 50, scaleX -1 and a
// local scale of 2 give -100, so an object at x 300 puts the bone at x 200.
engine::Vec3 SkeletonBoneChecker::getBonePos(const std::string& boneName) {
    engine::Vec3 offset{0, 0, 0};
    auto* figure = sa.tryGet();
    const int* index = boneDict.find(boneName);
    if (figure && index) {
        figure->pose();
        auto& skeleton = figure->skeleton();
        const auto& bone = skeleton.bones()[static_cast<size_t>(*index)];
        auto local = gameObject().localScale();
        offset = {bone.worldX * skeleton.scaleX * local.x, bone.worldY * skeleton.scaleY * local.y, 0};
    }
    return gameObject().position() + offset;
}

void SkeletonBoneChecker::lateUpdate() {
    // Followers destroyed elsewhere are skipped through their handles, and their names stay in the
    // dictionary.
    for (auto& [name, follower] : boneFollowerDict)
        if (auto* obj = follower.tryGet()) obj->setPosition(getBonePos(name));
}

// The dictionary is empty until start has run, so an earlier enable or disable has no effect.
void SkeletonBoneChecker::showBoneFollowers(bool show) {
    for (auto& [name, follower] : boneFollowerDict)
        if (auto* obj = follower.tryGet()) obj->setActive(show);
}

void SkeletonBoneChecker::onEnable() { showBoneFollowers(true); }
void SkeletonBoneChecker::onDisable() { showBoneFollowers(false); }

void SkeletonBoneChecker::onDestroy() {
    for (auto& [name, follower] : boneFollowerDict)
        if (auto* obj = follower.tryGet()) obj->destroy();
    boneFollowerDict.clear();
    boneDict.clear();
}

// ---- SkeletonAnimationChecker ----

void SkeletonAnimationChecker::awake() {
    foundation::Log::i(gameObject().name() + " awake");
    setUp();
}

// Also serves as the retry path: while the object has no figure, sa stays empty and update calls
// this again on the next frame.
void SkeletonAnimationChecker::setUp() {
    auto* figure = gameObject().getComponent<engine::SkeletonAnimation>();
    if (!figure) return;
    sa = figure->handle<engine::SkeletonAnimation>();
    // The skin name goes in before initialize so that the figure is built with it. It also makes
    // the two names equal, which stops update from setting the figure up again every frame.
    figure->initialSkinName = initialSkinName;
    figure->initialize(true);
    updateAnimation();
}

engine::AnimationState* SkeletonAnimationChecker::animState() const {
    auto* figure = sa.tryGet();
    return figure && figure->valid() ? &figure->state() : nullptr;
}

// Starts targetAnimation from a fresh setup pose. An empty or unknown name is logged and leaves
// the current pose and entry in place.
void SkeletonAnimationChecker::updateAnimation() {
    auto* figure = sa.tryGet();
    auto* state = animState();
    if (!state) return;
    if (targetAnimation.empty()) {
        foundation::Log::w("targetAnimation is null. return");
        return;
    }
    if (!figure->hasAnimation(targetAnimation)) {
        foundation::Log::w(targetAnimation + " is not valid animation. check this out");
        return;
    }
    // Recorded only once the name is known to exist, so update keeps trying an unknown name until
    // the name changes or the animation is found.
    lastAnimationKey = targetAnimation;
    // The pose is reset and the tracks emptied before the new animation is set, so nothing of the
    // previous animation carries over into the new pose.
    figure->skeleton().setToSetupPose();
    state->clearTracks();
    state->addEmptyAnimation(0, 0, 0);
    // Shared ownership keeps the entry alive for changeAnimFrame even after the track lets go of
    // it.
    _curAnimation = state->setAnimation(0, targetAnimation, false).shared_from_this();
    animationSlider = 0;
}

// A missing or invalid figure or a changed skin takes the whole frame for the setup; the slider is
// applied again from the next update. A changed animation name is handled before the slider, so
// the new animation is posed in the same frame.
void SkeletonAnimationChecker::update() {
    auto* figure = sa.tryGet();
    if (!figure || !figure->valid() || figure->initialSkinName != initialSkinName) {
        setUp();
        return;
    }
    if (!targetAnimation.empty() && targetAnimation != lastAnimationKey) updateAnimation();
    if (_curAnimation) changeAnimFrame();
}

// The caller has checked _curAnimation. The slider is a fraction of the duration: 0.25 of an
// animation of length 2 poses it at 0.5.
void SkeletonAnimationChecker::changeAnimFrame() {
    auto* figure = sa.tryGet();
    if (!figure || !_curAnimation->animation) return;
    figure->poseAt(*_curAnimation->animation, animationSlider * _curAnimation->animation->duration);
}

// ---- SkeletonTester ----

void SkeletonTester::awake() {
    auto* figure = gameObject().getComponent<engine::SkeletonAnimation>();
    if (!figure) return;
    // The figure is initialised before its handle is stored, so animState does not reach it any
    // earlier.
    figure->initialize(true);
    skelAnim = figure->handle<engine::SkeletonAnimation>();
}

engine::AnimationState* SkeletonTester::animState() const {
    auto* figure = skelAnim.tryGet();
    return figure && figure->valid() ? &figure->state() : nullptr;
}

// Ignored while the figure is not ready; the request is not kept for later. curTrackIdx is read at
// the call, so changing it affects only later calls.
void SkeletonTester::SetAnim(const std::string& name, bool loop) {
    if (auto* state = animState()) state->setAnimation(curTrackIdx, name, loop);
}

// Queues behind what the track already holds, where SetAnim replaces it.
void SkeletonTester::AddAnim(const std::string& name, bool loop, float delay) {
    if (auto* state = animState()) state->addAnimation(curTrackIdx, name, loop, delay);
}

}  // namespace features
