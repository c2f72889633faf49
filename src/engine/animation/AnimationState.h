#pragma once
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/animation/Skeleton.h"
#include "engine/core/Event.h"

namespace engine {

/// One animation playing (or queued) on a track. It stays valid while someone holds it; the state lets go of it
/// when it ends.
struct TrackEntry : std::enable_shared_from_this<TrackEntry> {
    const Animation* animation = nullptr;
    int track = 0;
    bool loop = false;
    /// Speed of this entry; 0 holds it.
    float timeScale = 1;
    /// How much of its pose this entry lays over the tracks below it (and, on track 0, over the setup pose).
    float alpha = 1;
    /// Seconds over which it fades in over the entry it replaces.
    float mixDuration = 0;
    /// For a queued entry: seconds of the previous entry's play after which it starts; 0 or less, when the previous
    /// one completes (its next loop end, for a looping one).
    float delay = 0;
    /// Seconds played, counting every loop; negative while a first entry waits out its delay.
    float trackTime = 0;
    float mixTime = 0;
    int completions = 0;

    Event<TrackEntry&> onStart, onInterrupt, onEnd, onComplete;
    Event<TrackEntry&, const EventKey&> onEvent;

    const std::string& animationName() const { return animation->name; }
    /// The time within the animation that the pose shows.
    float animationTime() const;
    /// True once replaced, cleared or ended: it fires nothing more.
    bool stopped() const { return _stopped; }
    bool isEmpty() const;

private:
    friend class AnimationState;
    std::shared_ptr<const SkeletonData> _data;  // keeps `animation` and the event keys alive
    std::shared_ptr<TrackEntry> _next, _mixingFrom;
    bool _stopped = false;
    bool _silenced = false;
    bool _ended = false;
};

/// The tracks of a figure: what plays, queued behind what, how fast, and the moments it reaches. `update` only
/// moves time and fires notifications, so the battle runs the same whether figures are drawn or not; `apply` poses
/// a skeleton. Notifications fire in time order after the state has moved, so a handler may set, clear or stop
/// anything, its own figure included: an entry that is stopped fires no event or completion after that.
class AnimationState : public std::enable_shared_from_this<AnimationState> {
public:
    explicit AnimationState(std::shared_ptr<const SkeletonData> data);
    /// The animation that keys nothing: a track playing it holds no pose of its own.
    static const Animation& emptyAnimation();

    const SkeletonData& data() const { return *_data; }

    /// Plays the animation now on the track, replacing what plays there and dropping what was queued. An unknown
    /// name is a GameError that names the animation and the skeleton.
    TrackEntry& setAnimation(int track, std::string_view name, bool loop);
    /// Queues the animation behind the last one of the track (plays it at once on an empty track).
    TrackEntry& addAnimation(int track, std::string_view name, bool loop, float delay = 0);
    /// The empty animation: the track lets go of the pose, fading back to the setup pose over `mix` seconds.
    TrackEntry& setEmptyAnimation(int track, float mix = 0);
    TrackEntry& addEmptyAnimation(int track, float mix = 0, float delay = 0);
    void clearTrack(int track);
    void clearTracks();
    /// What plays on the track, or null.
    TrackEntry* current(int track) const;
    int trackCount() const { return static_cast<int>(_tracks.size()); }

    /// Seconds of fading from one animation to another, for entries set without a mix of their own.
    void setMix(std::string_view from, std::string_view to, float duration);
    float mixFor(const Animation* from, const Animation* to) const;
    float defaultMix = 0;
    float timeScale = 1;

    /// Moves every track by `delta` seconds and fires what was passed, each moment exactly once however long the
    /// step. Never poses.
    void update(float delta);
    /// Poses the skeleton from the tracks, lowest first; properties that no entry keys any more go back to the
    /// setup pose. False, leaving the skeleton as it is, when every track is empty.
    bool apply(Skeleton& skeleton);

    /// Drops what is still to be told from the update in progress: a figure that a handler hid or sent back to its
    /// pool hears nothing more of that frame.
    void dropPending() {
        if (_draining) _dropPending = true;
    }

    /// Every entry's notifications, after the entry's own.
    Event<TrackEntry&> onStart, onInterrupt, onEnd, onComplete;
    Event<TrackEntry&, const EventKey&> onEvent;

private:
    struct Note {
        enum class Kind { Start, Interrupt, End, Complete, Event } kind;
        std::shared_ptr<TrackEntry> entry;
        const EventKey* key = nullptr;
    };
    std::shared_ptr<TrackEntry> newEntry(int track, const Animation& animation, bool loop);
    const Animation& find(std::string_view name) const;
    void replace(int track, std::shared_ptr<TrackEntry> next);
    void advance(TrackEntry& entry, float step);
    void stop(TrackEntry& entry, bool interrupted);
    void drain();
    std::shared_ptr<TrackEntry>& slot(int track);

    std::shared_ptr<const SkeletonData> _data;
    std::vector<std::shared_ptr<TrackEntry>> _tracks;
    std::vector<Note> _notes;
    std::vector<std::pair<std::string, float>> _mixes;  // "from\nto" -> seconds
    std::vector<uint8_t> _boneKeyed, _slotKeyed;        // what the last apply keyed, to release it
    std::vector<uint8_t> _boneNow, _slotNow;            // scratch of the same, kept to spare allocations
    bool _draining = false;
    bool _dropPending = false;
};

/// Poses a skeleton with one animation at a time, mixing `alpha` of the keyed pose into the current one (1 replaces
/// it). Attachment keys apply when alpha is at least one half. Events are not fired.
void applyAnimation(const Animation& animation, Skeleton& skeleton, float time, bool loop, float alpha);

}  // namespace engine
