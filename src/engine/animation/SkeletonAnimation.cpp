/*
 * Drives a skeleton from animation tracks and draws it. The update step advances the tracks and
 * marks the pose as out of date; pose then applies them, sets the flips, computes the bones and
 * stores the bounds, once, when drawing, bounds or bone access asks for it. Drawing carries each
 * shown attachment's corners through bone, scale and world matrix, and adds a second quad when a
 * dark colour is in play. The layout fitting and bone following at the end use the same lazily
 * made pose.
 */
#include "engine/animation/SkeletonAnimation.h"

#include <algorithm>
#include <cmath>
#include <unordered_map>

#include "engine/core/Log.h"
#include "engine/layout/RectTransform.h"
#include "engine/render/Sprite.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Time.h"

namespace engine {

void SkeletonAnimation::awake() {
    // A figure already built by an earlier initialize call is left as it is, with its tracks.
    if (skeletonData && !valid()) initialize();
}

bool SkeletonAnimation::initialize(bool overwrite) {
    if (valid() && !overwrite) return true;
    if (!skeletonData) {
        Log::e("[{}] {} has no skeleton data", className(), gameObject().path());
        return false;
    }
    _skeleton = std::make_unique<Skeleton>(skeletonData);
    // An unknown skin only brings a warning: the build goes on in the default skin and still
    // returns true.
    if (!initialSkinName.empty() && !_skeleton->setSkin(initialSkinName))
        Log::w("[{}] {} has no skin {}", className(), gameObject().path(), initialSkinName);
    _state = std::make_shared<AnimationState>(skeletonData);
    _poseDirty = true;
    if (!animationName.empty()) {
        if (hasAnimation(animationName))
            _state->setAnimation(0, animationName, loop);
        else
            Log::e("[{}] {} has no animation {}", className(), gameObject().path(), animationName);
    }
    // Posed before listeners are told, so a handler of onRebuild finds bones and bounds ready.
    pose();
    onRebuild(*this);
    return true;
}

bool SkeletonAnimation::setSkeletonData(std::shared_ptr<const SkeletonData> data, std::string skin) {
    skeletonData = std::move(data);
    initialSkinName = std::move(skin);
    return initialize(true);
}

Skeleton& SkeletonAnimation::skeleton() {
    if (!_skeleton) fail(std::string(className()) + " of " + gameObject().path() + " is not built");
    pose();
    return *_skeleton;
}

AnimationState& SkeletonAnimation::state() {
    if (!_state) fail(std::string(className()) + " of " + gameObject().path() + " is not built");
    // The mark is set at the call. Changes made through a reference kept past the next pose show
    // only after another call or the next update.
    _poseDirty = true;  // the caller may change the tracks
    return *_state;
}

bool SkeletonAnimation::hasAnimation(std::string_view name) const {
    return skeletonData && skeletonData->findAnimation(name);
}

void SkeletonAnimation::update() {
    if (!_state) return;
    float dt = unscaledTime ? Time::unscaledDeltaTime : Time::deltaTime;
    _poseDirty = true;
    // Holding a copy matters because initialize replaces _state, which could otherwise destroy the
    // object whose update is still running.
    auto keep = _state;  // a handler may rebuild this figure
    keep->update(dt * timeScale);
}

void SkeletonAnimation::onDisable() {
    if (_state) _state->dropPending();
}

void SkeletonAnimation::pose() {
    if (!_skeleton || !_poseDirty) return;
    _poseDirty = false;
    _state->apply(*_skeleton);
    // A flip multiplies the template's facing, so flipX on a skeletonScale.x of -1 gives 1 and the
    // figure faces the original way. This must come before updateWorldTransform, which builds the
    // scale into the root bones.
    _skeleton->scaleX = skeletonScale.x * (flipX ? -1.f : 1.f);
    _skeleton->scaleY = skeletonScale.y * (flipY ? -1.f : 1.f);
    _skeleton->updateWorldTransform();
    Rect b = _skeleton->bounds();
    // The skeleton's box already contains the flips; only the object scale is left to apply.
    _lastBounds = {b.x * scale, b.y * scale, b.w * scale, b.h * scale};
    setRect(_lastBounds);
}

void SkeletonAnimation::poseAt(const Animation& animation, float time) {
    if (!_skeleton) return;
    // Brings the tracks' pose up to date first, as the base on which the animation is laid.
    pose();
    applyAnimation(animation, *_skeleton, time, false, 1);
    _skeleton->updateWorldTransform();
    Rect b = _skeleton->bounds();
    _lastBounds = {b.x * scale, b.y * scale, b.w * scale, b.h * scale};
    setRect(_lastBounds);
    // With the mark clear, pose returns early and leaves the scrubbed pose in place. The next
    // update or state call sets it again, and the tracks take over.
    _poseDirty = false;
}

Vec3 SkeletonAnimation::skeletonToLocal(Vec2 p) const { return {p.x * scale, p.y * scale, 0}; }

Vec3 SkeletonAnimation::boneWorldPosition(std::string_view name) {
    // Going through skeleton() poses the figure first, so the bone's place is current.
    Bone* bone = skeleton().findBone(name);
    if (!bone) fail("no bone " + std::string(name) + " in skeleton " + skeletonData->name);
    return gameObject().worldMatrix().transformPoint(skeletonToLocal({bone->worldX, bone->worldY}));
}

Rect SkeletonAnimation::bounds() {
    pose();
    return _lastBounds;
}

namespace {
/// A picture with every colour turned to its complement and its alpha kept. Added over the picture drawn in its
/// light tint, in the dark colour, it gives the dark parts their share of that colour. Made once for each picture
/// (again when the picture changes), and only from its pixels when first drawn.
const TextureRef& complementOf(const TextureRef& picture) {
    struct Made {
        std::weak_ptr<Texture> source;
        uint32_t version = 0;
        TextureRef complement;
    };
    static std::unordered_map<const Texture*, Made> made;
    auto& entry = made[picture.get()];
    // The key is a bare address, which a new texture can reuse after the old one is gone.
    // Comparing the weak reference catches that, and the version catches changed contents.
    if (!entry.complement || entry.source.lock() != picture || entry.version != picture->version()) {
        // Pictures gone since are forgotten first: their complements go with them.
        std::erase_if(made, [](auto& kv) { return kv.second.source.expired() && kv.second.complement; });
        // Looked up again because the clearing above may have erased the very entry that `entry`
        // refers to.
        auto& fresh = made[picture.get()];
        // A weak reference, so that neither the cache nor the deferred function keeps the picture
        // alive.
        std::weak_ptr<Texture> source = picture;
        fresh.source = source;
        fresh.version = picture->version();
        int w = picture->width(), h = picture->height();
        fresh.complement = Texture::deferred(w, h, [source, w, h] {
            auto from = source.lock();
            // Zero pixels add nothing when drawn additively, so a picture gone by now has no
            // visible effect.
            if (!from) return std::vector<uint8_t>(static_cast<size_t>(w) * static_cast<size_t>(h) * 4, 0);
            auto px = from->copyOfPixels();
            // Four bytes a pixel, the fourth left alone: (200, 50, 0, 128) becomes (55, 205, 255,
            // 128).
            for (size_t i = 0; i + 3 < px.size(); i += 4)
                for (size_t k = 0; k < 3; ++k) px[i + k] = static_cast<uint8_t>(255 - px[i + k]);
            return px;
        });
        fresh.complement->smooth = picture->smooth;
        return fresh.complement;
    }
    return entry.complement;
}
}  // namespace

Color SkeletonAnimation::darkOf(size_t slot) const {
    Color d = darkColor;
    if (tintBlack && _skeleton && slot < _skeleton->slots().size()) {
        const Color& own = _skeleton->slots()[slot].data->dark;
        d = {d.r + own.r, d.g + own.g, d.b + own.b, 1};
    }
    // Each channel is capped after the sum: 0.7 from the figure and 0.5 from the slot give 1, not
    // 1.2. The alpha here is a filler, as draw puts the light tint's alpha in its place.
    return {std::min(d.r, 1.f), std::min(d.g, 1.f), std::min(d.b, 1.f), 1};
}

void SkeletonAnimation::draw(DrawList& list) {
    if (!visible || !_skeleton) return;
    pose();
    const Mat4& m = world();
    Color tint = color * _skeleton->color;
    for (int index : _skeleton->drawOrder()) {
        auto& slot = _skeleton->slots()[static_cast<size_t>(index)];
        if (!slot.attachment) continue;
        Color c = tint * slot.color * slot.attachment->color;
        // A fully transparent slot is skipped before its sprite is looked up; its dark share would
        // have the same zero alpha.
        if (c.a <= 0) continue;
        const SpriteRef& sprite = spriteOf(static_cast<size_t>(index), slot.attachment);
        if (!sprite) continue;
        const Bone& bone = _skeleton->bones()[static_cast<size_t>(slot.data->bone)];
        auto corners = slot.attachment->corners();
        Vec2 q[4];
        // Each corner goes from attachment to bone, skeleton, object units and then world, in that
        // order.
        for (int i = 0; i < 4; ++i) q[i] = m.transformPoint(skeletonToLocal(bone.localToWorld(corners[i]))).xy();
        list.quad(sprite->texture, q, sprite->uv(), c);
        // The dark colour's share, added where the picture is dark; nothing to add for black.
        Color dark = darkOf(static_cast<size_t>(index));
        if ((dark.r > 0 || dark.g > 0 || dark.b > 0) && sprite->texture)
            list.additiveQuad(complementOf(sprite->texture), q, sprite->uv(), dark.withAlpha(c.a));
    }
}

const SpriteRef& SkeletonAnimation::spriteOf(size_t slot, const AttachmentRef& attachment) {
    // Makes room for all slots at once. The list never shrinks, and entries from an earlier
    // skeleton are replaced when their attachment no longer matches.
    if (_sprites.size() <= slot) _sprites.resize(std::max(slot + 1, _skeleton->slots().size()));
    auto& kept = _sprites[slot];
    unsigned generation = Sprites::generation();
    if (!kept.sprite || kept.attachment != attachment || kept.generation != generation) {
        kept.sprite = Sprites::find(attachment->region);
        // A failed lookup keeps no attachment, and its empty sprite forces a new search at the
        // next call. After a success, holding the attachment also stops a new one from taking the
        // same address and passing for it.
        kept.attachment = kept.sprite ? attachment : nullptr;
        kept.generation = generation;
    }
    return kept.sprite;
}

bool SkeletonAnimation::hits(Vec2 designPoint, const Mat4& toDesign) const {
    // The point is brought into the object's units, where the box is stored. Being const, this
    // cannot pose, so it tests the box of the last pose.
    Vec3 local = toDesign.inverse().transformPoint(Vec3(designPoint));
    return _lastBounds.contains(local.xy());
}

bool SkeletonGraphic::MatchRectTransformWithBounds() {
    auto* rt = gameObject().getComponent<RectTransform>();
    if (!rt || !valid()) return false;
    Rect box = bounds();
    if (box.w <= 0 || box.h <= 0) return false;
    rt->localRect();  // placed as the layout has it now
    Vec3 at = gameObject().localPosition();
    auto* parent = rt->parentRect();
    Rect pr = parent ? parent->rect() : Rect{};
    // Anchored at the point where the figure's origin stands, with the box around it: the origin stays put.
    Vec2 anchor = pr.w > 0 && pr.h > 0 ? Vec2{(at.x - pr.x) / pr.w, (at.y - pr.y) / pr.h} : Vec2{0.5f, 0.5f};
    rt->setIgnoreLayout(true);
    rt->setFixedSize(NAN, NAN);
    rt->setAnchors(anchor, anchor);
    // The pivot is the origin's share of the box: from -20 with width 80 it is 0.25. The offsets
    // below then run from -20 to 60 around the anchor.
    rt->setPivot({-box.x / box.w, -box.y / box.h});
    rt->setOffsets({box.x, box.y}, {box.x + box.w, box.y + box.h});
    return true;
}

bool BoneFollower::follow() {
    auto* figure = skeleton.tryGet();
    if (!figure || !figure->valid() || boneName.empty()) return false;
    // Checking the bone first matters, as boneWorldPosition fails on an unknown name instead of
    // returning.
    Bone* bone = figure->skeleton().findBone(boneName);
    if (!bone) return false;
    gameObject().setPosition(figure->boneWorldPosition(boneName));
    if (followRotation) {
        Vec3 e = gameObject().localEulerAngles();
        // Only the z angle follows the bone. It is an angle in skeleton space, set as the object's
        // local one, so rotations of the figure's own object are not included.
        gameObject().setLocalEulerAngles({e.x, e.y, bone->worldRotation()});
    }
    return true;
}

}  // namespace engine
