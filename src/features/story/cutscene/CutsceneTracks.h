#pragma once
#include <memory>
#include <string>
#include <vector>

#include "engine/animation/Timeline.h"
#include "engine/core/Math.h"
#include "engine/layout/View.h"
#include "engine/scene/Component.h"
#include "engine/scene/Handle.h"

class BGScroll;

namespace engine {
class AudioClip;
class AudioSource;
class CanvasGroup;
class SkeletonAnimation;
class TweenPlayer;
struct Animation;
}  // namespace engine

namespace features {

// The track kinds that cutscene timelines use besides the engine's own. Each kind is a track (what a binding of
// the timeline must be, and the mixer it builds), a clip (its settings as authored in the timeline file), a
// behaviour (the run-time copy of one clip) and, for most, a mixer that combines the clips by weight. Weights are
// never divided by their sum: a lone clip at 0.3 writes 0.3 of its values.

/// The object named "player" in a template is the captain's figure.
inline constexpr const char* CAPTAIN_OBJ_NAME = "player";

/// Whether two numbers are the same to single precision.
bool approximately(float a, float b);

// ---- background scroll

struct BGBehaviour : engine::ClipBehaviour {
    float speed = 0;
    bool loop = false;
    float scrollX = 0;
    bool left = false;
    bool local = false;
    engine::Handle<BGScroll> bgScroll;
    void onPlay(const engine::ClipContext& ctx) override;
    void processFrame(const engine::ClipContext& ctx) override;
};

struct BGClip {
    float speed = 0;
    bool loop = false;
    float scrollX = 0;
    bool left = false;
    bool local = false;
    engine::Handle<BGScroll> bgScroll;
    static constexpr bool blends = true;
    explicit BGClip(const engine::Json& settings);
    std::unique_ptr<BGBehaviour> CreatePlayable() const;
};

struct BGMixer : engine::TrackMixer {
    void processFrame(engine::TimelineDirector&, engine::GameObject* binding,
                      std::span<const engine::MixerInput> inputs) override;
};

struct BGTrack : engine::TrackKind {
    engine::Handle<BGScroll> bgScroll;  // the bound scroll, handed to each clip
    std::unique_ptr<engine::ClipBehaviour> createBehaviour(const engine::TimelineTrack& track,
                                                           const engine::TimelineClip& clip) override;
    std::unique_ptr<engine::TrackMixer> createMixer(const engine::TimelineTrack&) override;
};

// ---- sound

struct CutsceneSoundBehaviour : engine::ClipBehaviour {
    std::shared_ptr<const engine::AudioClip> audioClip;
    float volume = 1;
    bool loop = true;
};

struct CutsceneSoundClip {
    CutsceneSoundBehaviour templateBehaviour;  // the clip's settings; each instance is a copy
    static constexpr bool blends = true;
    explicit CutsceneSoundClip(const engine::Json& settings);
};

struct CutsceneSoundMixerBehaviour : engine::TrackMixer {
    std::shared_ptr<const engine::AudioClip> m_DefaultAudioClip;
    float m_DefaultVolume = 1;
    bool m_DefaultLoop = false;
    std::shared_ptr<const engine::AudioClip> m_AssingedAudioClip;
    float m_AssignedVolume = 1;
    bool m_AssignedLoop = false;
    engine::Handle<engine::AudioSource> m_TrackBinding;
    void processFrame(engine::TimelineDirector&, engine::GameObject* binding,
                      std::span<const engine::MixerInput> inputs) override;
    void onPause(engine::TimelineDirector& director, engine::GameObject* binding) override;
};

struct CutsceneSoundTrack : engine::TrackKind {
    std::unique_ptr<engine::ClipBehaviour> createBehaviour(const engine::TimelineTrack&,
                                                           const engine::TimelineClip& clip) override;
    std::unique_ptr<engine::TrackMixer> createMixer(const engine::TimelineTrack&) override;
};

// ---- tween

struct CutsceneTweenBehaviour : engine::ClipBehaviour {
    std::string id = "1";
    float duration = 1;
    bool isPlaying = false;
};

struct CutsceneTweenClip {
    CutsceneTweenBehaviour templateBehaviour;
    static constexpr bool blends = true;
    explicit CutsceneTweenClip(const engine::Json& settings);
};

struct CutsceneTweenMixerBehaviour : engine::TrackMixer {
    std::string m_DefaultId, m_AssignedId;
    float m_DefaultDuration = 0, m_AssignedDuration = 0;
    engine::Handle<engine::TweenPlayer> m_TrackBinding;
    void processFrame(engine::TimelineDirector&, engine::GameObject* binding,
                      std::span<const engine::MixerInput> inputs) override;
};

struct CutsceneTweenTrack : engine::TrackKind {
    std::unique_ptr<engine::ClipBehaviour> createBehaviour(const engine::TimelineTrack&,
                                                           const engine::TimelineClip& clip) override;
    std::unique_ptr<engine::TrackMixer> createMixer(const engine::TimelineTrack&) override;
};

// ---- UI direction (a canvas group's alpha)

struct CutsceneUIDirectionBehaviour : engine::ClipBehaviour {
    float alpha = 0;
};

struct CutsceneUIDirectionClip {
    CutsceneUIDirectionBehaviour templateBehaviour;
    static constexpr bool blends = true;
    explicit CutsceneUIDirectionClip(const engine::Json& settings);
};

struct CutsceneUIDirectionMixerBehaviour : engine::TrackMixer {
    float m_DefaultAlpha = 1, m_AssignedAlpha = 1;
    engine::Handle<engine::CanvasGroup> m_TrackBinding;
    void processFrame(engine::TimelineDirector&, engine::GameObject* binding,
                      std::span<const engine::MixerInput> inputs) override;
};

struct CutsceneUIDirectionTrack : engine::TrackKind {
    std::unique_ptr<engine::ClipBehaviour> createBehaviour(const engine::TimelineTrack&,
                                                           const engine::TimelineClip& clip) override;
    std::unique_ptr<engine::TrackMixer> createMixer(const engine::TimelineTrack&) override;
};

// ---- face slots

struct SlotBehaviour : engine::ClipBehaviour {
    int eye = 0, mouth = 0;
    void processFrame(const engine::ClipContext& ctx) override;
};

struct SlotClip {
    SlotBehaviour templateBehaviour;
    static constexpr bool blends = false;
    explicit SlotClip(const engine::Json& settings);
};

struct SlotTrack : engine::TrackKind {
    std::unique_ptr<engine::ClipBehaviour> createBehaviour(const engine::TimelineTrack&,
                                                           const engine::TimelineClip& clip) override;
};

// ---- slow motion

struct SlowmotionBehaviour : engine::ClipBehaviour {
    float speed = 0.1f;
    engine::TimelineDirector* director = nullptr;
    void processFrame(const engine::ClipContext& ctx) override;
    void onPause(const engine::ClipContext& ctx) override;
};

struct SlowmotionClip {
    float speed = 0.1f;
    engine::TimelineDirector* director = nullptr;
    static constexpr bool blends = false;
    explicit SlowmotionClip(const engine::Json& settings);
    std::unique_ptr<SlowmotionBehaviour> CreatePlayable() const;
};

struct SlowmotionTrack : engine::TrackKind {
    std::unique_ptr<engine::ClipBehaviour> createBehaviour(const engine::TimelineTrack&,
                                                           const engine::TimelineClip& clip) override;
};

// ---- skeleton animation

struct SkeletonControlBehaviour : engine::ClipBehaviour {
    std::string anim_name;
    float alpha = 1;
    float play_time = 0;
    float speed = 1;
    const engine::Animation* anim = nullptr;
    engine::Handle<engine::SkeletonAnimation> skel_anim;
    bool loop = false, reverse = false, isCaptain = false;
    int trackIndex = 0;
    float start_time = 0;
    std::string cur_anim;
    bool cur_track = false;  // whether the last set entry is still the track's
    engine::GameObject* obj = nullptr;

    void processFrame(const engine::ClipContext& ctx) override;
    /// Where a clip that does not loop stands in its animation: clip time times speed, wrapped into the animation,
    /// counted from the end when reversed. A zero-length animation stays at 0.
    static float playTimeAt(double clipTime, float speed, float duration, bool reverse);
    void SetAnimation(engine::SkeletonAnimation& skeleton, int track, const std::string& name, float timeScale);
    /// Poses the non-looping animation at `play_time` with `weight`.
    void applyAt(float weight);
};

struct SkeletonClip {
    std::string anim_name;
    bool loop = false, reverse = false;
    float speed = 1, start_time = 0;
    engine::Handle<engine::SkeletonAnimation> skel_anim;
    int trackIndex = 0;
    static constexpr bool blends = true;
    explicit SkeletonClip(const engine::Json& settings);
    std::unique_ptr<SkeletonControlBehaviour> CreatePlayable() const;
};

struct SkeletonMixer : engine::TrackMixer {
    std::string skel_animation;
    void processFrame(engine::TimelineDirector&, engine::GameObject* binding,
                      std::span<const engine::MixerInput> inputs) override;
};

struct SkeletonTrack : engine::TrackKind {
    int trackIndex = 0;
    engine::Handle<engine::SkeletonAnimation> skel_anim;  // the bound figure, handed to each clip
    std::unique_ptr<engine::ClipBehaviour> createBehaviour(const engine::TimelineTrack& track,
                                                           const engine::TimelineClip& clip) override;
    std::unique_ptr<engine::TrackMixer> createMixer(const engine::TimelineTrack&) override;
};

/// Registers the seven kinds with the timeline, once.
void registerCutsceneTracks();

// ---- template components

/// Tints a figure of a template: its colour, its dark colour and a hue, saturation and value shift.
class CharacterColorChanger : public engine::Component {
    COMPONENT(CharacterColorChanger)
public:
    engine::Color _tintColor{1, 1, 1, 1};
    engine::Color _darkColor{0, 0, 0, 1};
    float _hue = 0, _sat = 1, _val = 1;
    /// The figure it tints; when none is set as it starts, the first among its children.
    engine::Handle<engine::SkeletonAnimation> _renderer;

protected:
    void start() override;
    void update() override;
};

/// Turns the listed objects to face the camera at the end of every frame.
class CutsceneBillboard : public engine::Component {
    COMPONENT(CutsceneBillboard)
public:
    std::vector<engine::Handle<engine::GameObject>> objArr;
    engine::Handle<engine::GameObject> camPos;

protected:
    void lateUpdate() override;
};

}  // namespace features
