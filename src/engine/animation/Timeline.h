#pragma once
#include <functional>
#include <memory>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Enum.h"
#include "engine/core/Event.h"
#include "engine/json/Json.h"
#include "engine/scene/Component.h"
#include "engine/scene/Handle.h"

namespace engine {

class GameObject;

/// One clip of a track: a span of the timeline with its settings. Its weight rises over `easeIn` from its start and
/// falls over `easeOut` to its end (how two clips blend where they overlap); weights are handed on as they are,
/// never divided by their sum.
struct TimelineClip {
    std::string name;
    double start = 0, duration = 0;
    double easeIn = 0, easeOut = 0;
    /// Seconds into the clip's own content at its start.
    double clipIn = 0;
    Json settings;
    double end() const { return start + duration; }
    float weightAt(double time) const;
    double localTime(double time) const { return time - start + clipIn; }
};

/// A moment of a signal track: its name is called as a method on the track's object (the director's when unbound).
struct TimelineMarker {
    double time = 0;
    std::string name;
    std::string argument;
};

struct TimelineTrack {
    std::string name;
    std::string kind;
    /// Path of the bound object from the director's object ("" for the director's own); a name not found there is
    /// looked up among the scenes' objects.
    std::string binding;
    bool muted = false;
    std::vector<TimelineClip> clips;
    std::vector<TimelineMarker> markers;
    Json settings;
};

/// A timeline as data:
///
///   {"duration": 4,
///    "tracks": [
///      {"kind": "Activation", "binding": "Flash", "clips": [{"start": 0.5, "duration": 1}]},
///      {"kind": "Transform", "binding": "Hero", "clips": [{"start": 0, "duration": 2, "easeOut": 0.5,
///                                                          "curves": {"PositionX": [[0, 0], [2, 300]]}}]},
///      {"kind": "Color", "binding": "Hero", "clips": [{"start": 1, "duration": 1, "color": "#ff000080"}]},
///      {"kind": "Camera", "binding": "Brain", "clips": [{"start": 0, "duration": 2, "shot": "CloseCam"}]},
///      {"kind": "Signal", "markers": [{"time": 3.5, "name": "Finish"}]}]}
///
/// Other kinds are those the game registers with TimelineTrackKinds; their clips carry their own settings.
struct TimelineAsset {
    double duration = 0;
    std::vector<TimelineTrack> tracks;
    static std::shared_ptr<const TimelineAsset> fromJson(const Json& json);
    static std::shared_ptr<const TimelineAsset> parse(std::string_view text);
};

class TimelineDirector;

/// What a clip's behaviour sees each time it is called.
struct ClipContext {
    TimelineDirector& director;
    GameObject* binding;
    const TimelineTrack& track;
    const TimelineClip& clip;
    double localTime;
    float weight;
};

/// The run-time copy of one clip: told when its clip starts playing, every frame while it plays, and when it stops.
class ClipBehaviour {
public:
    virtual ~ClipBehaviour() = default;
    virtual void onPlay(const ClipContext&) {}
    virtual void processFrame(const ClipContext&) {}
    virtual void onPause(const ClipContext&) {}
};

struct MixerInput {
    ClipBehaviour* behaviour;
    const TimelineClip* clip;
    float weight;  // 0 outside the clip
    double localTime;
};

/// Combines the clips of a track by their weights, once a frame, after the clips' own frames.
class TrackMixer {
public:
    virtual ~TrackMixer() = default;
    virtual void processFrame(TimelineDirector& director, GameObject* binding, std::span<const MixerInput> inputs) = 0;
    /// When the timeline pauses.
    virtual void onPause(TimelineDirector& director, GameObject* binding) {}
    /// When the timeline stops: the mixer puts back what it changed, if that is its way.
    virtual void onStop(TimelineDirector& director, GameObject* binding) {}
};

/// What makes the behaviours and the mixer of one track of a kind.
class TrackKind {
public:
    /// The director that builds the track and the object the track is bound to (null when none), both in place
    /// before the mixer and then the clips are made, so that a kind may hand them to its clips as it makes them.
    TimelineDirector* director = nullptr;
    GameObject* binding = nullptr;

    virtual ~TrackKind() = default;
    virtual std::unique_ptr<ClipBehaviour> createBehaviour(const TimelineTrack& track, const TimelineClip& clip);
    /// Null: the clips alone act.
    virtual std::unique_ptr<TrackMixer> createMixer(const TimelineTrack& track) { return nullptr; }
};

/// Track kinds by name. The engine registers Activation, Transform, Color, Camera and Signal; the game adds its
/// own from its set-up.
struct TimelineTrackKinds {
    using Factory = std::function<std::unique_ptr<TrackKind>()>;
    static void add(const std::string& kind, Factory factory);
    static bool has(std::string_view kind);
    static std::unique_ptr<TrackKind> create(std::string_view kind);
};

ENUM(TimelineWrap, uint8_t, None, Hold, Loop)
ENUM(TimelinePlayState, uint8_t, Stopped, Playing, Paused)

/// Plays a timeline on its object. With `playOnAwake` it starts one update after it becomes active; it stops when
/// its object is hidden or it is disabled. Signals fire
/// once each and in time order, however long the frame; a signal that pauses or stops the timeline holds it at its
/// own moment, so the signals after it wait.
class TimelineDirector : public Component {
    COMPONENT(TimelineDirector)
public:
    std::shared_ptr<const TimelineAsset> asset;
    bool playOnAwake = false;
    TimelineWrap wrap = TimelineWrap::None;
    bool unscaledTime = false;

    /// Binds a track (by name, or by kind when unnamed) to an object, in place of its path.
    void setBinding(std::string_view track, GameObject* object);
    GameObject* binding(size_t track) const;

    void play();
    void pause();
    void resume();
    /// Ends every clip, puts back what tracks changed, and returns to time 0.
    void stop();
    TimelinePlayState state() const { return _state; }
    bool isPlaying() const { return _state == TimelinePlayState::Playing; }
    double time() const { return _time; }
    /// Moves to a time without firing the signals in between; the clips are evaluated there at once.
    void setTime(double time);
    double duration() const { return asset ? asset->duration : 0; }
    /// The speed of the whole timeline (slow motion tracks set it).
    float rootSpeed() const { return _rootSpeed; }
    void setRootSpeed(float speed) { _rootSpeed = speed; }

    /// Applies the current time now.
    void evaluate();
    /// The step of the last advance, in timeline seconds.
    double lastDelta() const { return _lastDelta; }
    /// Moves the timeline by `delta` seconds of the clock it follows; the update does this each frame.
    void advance(double delta);

    Event<TimelineDirector&> onPlayed, onPaused, onStopped;
    Event<TimelineDirector&, const TimelineMarker&> onSignal;

protected:
    void onEnable() override;
    void onDisable() override;
    void update() override;
    void onDestroy() override;

private:
    struct ClipRun {
        std::unique_ptr<ClipBehaviour> behaviour;
        bool playing = false;
    };
    struct TrackRun {
        const TimelineTrack* data = nullptr;
        Handle<GameObject> binding;
        std::unique_ptr<TrackKind> kind;
        std::unique_ptr<TrackMixer> mixer;
        std::vector<ClipRun> clips;
    };
    struct Signal {
        const TimelineMarker* marker;
        size_t track;
    };
    void build();
    /// Fires the signals not yet told up to `to`; false when one paused, stopped or ended the timeline.
    bool fireSignals(double to, bool inclusiveEnd);
    void endClips();
    bool alive() const;

    std::vector<TrackRun> _tracks;
    std::vector<Signal> _signals;  // by time
    std::vector<std::pair<std::string, Handle<GameObject>>> _overrides;
    std::shared_ptr<const TimelineAsset> _built;
    TimelinePlayState _state = TimelinePlayState::Stopped;
    double _time = 0;
    size_t _nextSignal = 0;
    double _lastDelta = 0;
    float _rootSpeed = 1;
    bool _autoplay = false;
};

}  // namespace engine
