#pragma once
#include <functional>
#include <string>
#include <vector>

#include "engine/animation/Animator.h"
#include "engine/animation/SkeletonAnimation.h"
#include "engine/core/Dict.h"
#include "engine/layout/View.h"

ENUM(PlayType, int, Once = 0, Loop = 1, End = 2)

/// One row of a key-to-animation mapping of a skeleton.
struct SimpleAnimData {
    std::string dataKey;
    std::string animKey;
    int layerIdx = 0;
    PlayType playType = PlayType::Once;
};

/// Plays a skeleton's animations by short keys; the mapping comes from the layout. Owners hold either kind.
class SpineBaseAnimator : public engine::Component {
public:
    virtual void SetFlip(int dir) {}
    virtual void PlayAnim(const std::string& animKey, bool flag, float spd) {}
    virtual void PlayAnim(const SimpleAnimData& animData, bool flag, float playSpd) {}

    /// "key:animKey:track:Type ..." rows.
    VIEW_VALUE(std::string, _rows, "");
    std::vector<SimpleAnimData> animDataList;
    engine::Dict<std::string, SimpleAnimData> animDataDict;

protected:
    void buildDict();
};

/// Drives the skeleton's tracks directly: an animation named by its key, then idle after a one-off, or an empty
/// track after an ending one above track 0.
class SimpleSpineAnimator : public SpineBaseAnimator {
    COMPONENT(SimpleSpineAnimator)
public:
    using SpineBaseAnimator::PlayAnim;
    void SetFlip(int dir) override;
    void PlayAnim(const std::string& animKey, bool flag, float playSpd) override;
    std::string GetCurAnimName(int track) const;
    bool hasAnimation(const std::string& key) const;
    void InitSpine();
    virtual void OnSpineStart(engine::TrackEntry&) {}
    virtual void OnSpineComplete(engine::TrackEntry&) {}
    virtual void OnSpineInterrupt(engine::TrackEntry&) {}
    virtual void OnSpineEnd(engine::TrackEntry&) {}
    virtual void OnSpineEvent(engine::TrackEntry&, const engine::EventKey&) {}
    const SimpleAnimData* curAnimData() const { return _cur ? &*_cur : nullptr; }

protected:
    void start() override;

private:
    engine::Handle<engine::SkeletonAnimation> _skel;
    std::optional<SimpleAnimData> _cur;
};

/// Drives a skeleton through its state machine: one-offs fire triggers, loops set flags.
class SimpleSpineMecanim : public SpineBaseAnimator {
    COMPONENT(SimpleSpineMecanim)
public:
    void SetFlip(int dir) override;
    void PlayAnim(const std::string& animKey, bool flag, float spd) override;
    void PlayAnim(const SimpleAnimData& animData, bool flag, float playSpd) override;
    /// Whether the figure stands or walks, so it may take a new destination.
    bool IsMovable() const;

    /// The figure the state machine drives, and the state machine; both on the object.
    engine::Handle<engine::SkeletonAnimation> m_skelMecanim;
    engine::Handle<engine::Animator> m_animator;

protected:
    void start() override;

private:
    engine::Animator* animator() const;
};

/// The ground of the guild lobby: keeps the callback that moves the player's captain.
class SimpleColliderListener : public engine::Component {
    COMPONENT(SimpleColliderListener)
public:
    void SetCallback(std::function<void(engine::GameObject&)> cb) { callback = std::move(cb); }
    std::function<void(engine::GameObject&)> callback;
};
