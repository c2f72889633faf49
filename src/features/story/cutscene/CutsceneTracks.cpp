/*
 * Provides the timeline track kinds that cutscenes use for scrolling backgrounds, sound, tweens,
 * fades, faces, slow motion and skeleton animation, and the components that tint figures and turn
 * objects to the camera. A clip's JSON settings are read into a small clip object, which yields a
 * behaviour carrying the values; the behaviour acts on the bound object itself, or a track mixer
 * combines the behaviours by weight. The background and skeleton tracks store their target in
 * createMixer and read it in createBehaviour, so the mixer has to be made first.
 * registerCutsceneTracks must run before a timeline looks these kinds up.
 */
#include "features/story/cutscene/CutsceneTracks.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "engine/animation/SkeletonAnimation.h"
#include "engine/animation/Tween.h"
#include "engine/audio/Audio.h"
#include "engine/render/Canvas.h"
#include "engine/scene/GameObject.h"
#include "features/captain/data/CaptainDataSet.h"
#include "features/captain/screens/SDManager.h"
#include "features/player/data/PlayerDataSet.h"
#include "foundation/assets/ResourceManager.h"
#include "foundation/core/Log.h"
#include "foundation/session/SoundManager.h"
#include "foundation/ui/BGScroll.h"

namespace features {

using engine::ClipContext;
using engine::Json;
using engine::MixerInput;
using foundation::Log;

// The tolerance is a millionth of the larger value: 0.5 and 0.5000002 count as equal, 0.5 and
// 0.50001 do not. Against zero the relative part can never be met, so just the tiny floor is left
// and a weight of 0.0001 already counts as different from 0.
bool approximately(float a, float b) {
    float tolerance = std::max(0.000001f * std::max(std::fabs(a), std::fabs(b)), std::numeric_limits<float>::min() * 8);
    return std::fabs(b - a) < tolerance;
}

namespace {
// These three readers give the fallback when the settings are no object or lack the key, so a clip
// may leave out what it does not change.
float number(const Json& s, std::string_view key, float fallback) {
    return s.isObject() && s.contains(key) ? s[key].asFloat() : fallback;
}
bool flag(const Json& s, std::string_view key, bool fallback) {
    return s.isObject() && s.contains(key) ? s[key].asBool() : fallback;
}
std::string text(const Json& s, std::string_view key, std::string fallback) {
    return s.isObject() && s.contains(key) ? s[key].asText() : fallback;
}
// Gives null both for a track with no object and for an object without the component, so the
// callers need a single test.
template <class T>
T* bound(engine::GameObject* binding) {
    return binding ? binding->getComponent<T>() : nullptr;
}
/// The slots of the face that a reset puts back to their setup attachment, where the skeleton has them.
void resetSlotsToSetup(engine::Skeleton& skeleton, std::initializer_list<const char*> names) {
    // findSlot returns a pointer into this list, so subtracting the list's start gives the slot's
    // index, which the reset call takes.
    auto& slots = skeleton.slots();
    for (const char* name : names)
        if (auto* slot = skeleton.findSlot(name))
            skeleton.setSlotAttachmentToSetupPose(static_cast<int>(slot - slots.data()));
}
}  // namespace

// ---- background scroll

BGClip::BGClip(const Json& s)
    : speed(number(s, "speed", 0)),
      loop(flag(s, "loop", false)),
      scrollX(number(s, "scrollX", 0)),
      left(flag(s, "left", false)),
      local(flag(s, "local", false)) {}

// The values are copied, so the clip object can be a temporary; its bgScroll has to be set before
// this call or the behaviour gets an empty handle.
std::unique_ptr<BGBehaviour> BGClip::CreatePlayable() const {
    auto b = std::make_unique<BGBehaviour>();
    b->speed = speed;
    b->loop = loop;
    b->scrollX = scrollX;
    b->left = left;
    b->local = local;
    b->bgScroll = bgScroll;
    return b;
}

void BGBehaviour::onPlay(const ClipContext&) {
    if (!local || !bgScroll) return;
    // A local clip starts from where the background stands and ignores the scrollX in its
    // settings. Whole units are dropped first: 3.25 becomes 0.25, and -1.5 becomes -0.5 because
    // trunc rounds toward zero.
    float whole = std::trunc(*bgScroll->scrollX);
    bgScroll->scrollX = *bgScroll->scrollX - whole;
    scrollX = *bgScroll->scrollX;
}

void BGBehaviour::processFrame(const ClipContext& ctx) {
    auto* scroll = bound<BGScroll>(ctx.binding);
    if (!scroll) {
        Log::w("[BGBehaviour] bgScroll is null");
        return;
    }
    scroll->speed = speed;
    scroll->loop = loop;
    // Without loop the position is pinned to the clip's value on each frame; with loop it is left
    // to the scroll.
    if (!loop) scroll->scrollX = scrollX;
    scroll->left = left;
}

void BGMixer::processFrame(engine::TimelineDirector&, engine::GameObject* binding, std::span<const MixerInput> inputs) {
    auto* scroll = bound<BGScroll>(binding);
    if (!scroll) Log::w("[BGMixer] bgScroll is null");
    if (inputs.empty()) return;
    // The weighted values are summed and not divided by the total: positions 0.2 and 0.6 at
    // weights 0.25 and 0.75 give 0.05 + 0.45 = 0.5.
    float x = 0, speed = 0, total = 0;
    for (auto& in : inputs) {
        if (in.weight == 0) continue;
        auto* b = static_cast<BGBehaviour*>(in.behaviour);
        x += in.weight * b->scrollX;
        speed += in.weight * b->speed;
        total += in.weight;
    }
    // A looping scroll is not held in place, and with no clip of any weight the background stays
    // where the last one left it.
    if (!scroll || total == 0 || *scroll->loop) return;
    scroll->scrollX = x;
    scroll->speed = speed;
}

std::unique_ptr<engine::TrackMixer> BGTrack::createMixer(const engine::TimelineTrack&) {
    // The track's scroll, or none when its object is no scroll, goes to every clip as the clips are made.
    auto* scroll = bound<BGScroll>(binding);
    bgScroll = scroll ? scroll->handle<BGScroll>() : engine::Handle<BGScroll>();
    return std::make_unique<BGMixer>();
}

std::unique_ptr<engine::ClipBehaviour> BGTrack::createBehaviour(const engine::TimelineTrack&,
                                                                const engine::TimelineClip& clip) {
    // The handle kept by createMixer is placed on the clip before CreatePlayable copies it.
    BGClip c(clip.settings);
    c.bgScroll = bgScroll;
    return c.CreatePlayable();
}

// ---- sound

CutsceneSoundClip::CutsceneSoundClip(const Json& s) {
    // A clip without a sound key keeps a null audio clip; volume 1 and looping are the defaults
    // for the rest.
    auto key = text(s, "audioClip", "");
    if (!key.empty()) templateBehaviour.audioClip = ResourceManager::loadPackageSound(key);
    templateBehaviour.volume = number(s, "volume", 1);
    templateBehaviour.loop = flag(s, "loop", true);
}

std::unique_ptr<engine::ClipBehaviour> CutsceneSoundTrack::createBehaviour(const engine::TimelineTrack&,
                                                                           const engine::TimelineClip& clip) {
    // The behaviour is a copy of the clip's template, so the temporary clip may go, and behaviours
    // made from equal settings share no state. The tween, fade and face tracks do the same.
    return std::make_unique<CutsceneSoundBehaviour>(CutsceneSoundClip(clip.settings).templateBehaviour);
}

std::unique_ptr<engine::TrackMixer> CutsceneSoundTrack::createMixer(const engine::TimelineTrack&) {
    return std::make_unique<CutsceneSoundMixerBehaviour>();
}

void CutsceneSoundMixerBehaviour::processFrame(engine::TimelineDirector&, engine::GameObject* binding,
                                               std::span<const MixerInput> inputs) {
    auto* source = bound<engine::AudioSource>(binding);
    if (!source) return;
    m_TrackBinding = source->handle<engine::AudioSource>();
    // A value other than the one this mixer last wrote was set from outside and becomes the new
    // default. After writing 0.3, finding 0.3 changes nothing, while finding 0.8 makes 0.8 the
    // volume to blend back to. The loop and the clip are followed in the same way.
    if (!approximately(source->volume, m_AssignedVolume)) m_DefaultVolume = source->volume;
    if (source->loop != m_AssignedLoop) m_DefaultLoop = source->loop;
    if (source->clip != m_AssingedAudioClip) m_DefaultAudioClip = source->clip;

    // The heaviest clip sets the loop and the clip, once it is known: a clip blending in does not restart the
    // source on every frame it is the heaviest so far. The volumes blend with what the source had before.
    float greatest = 0, total = 0, volume = 0;
    int live = 0;
    CutsceneSoundBehaviour* heaviest = nullptr;
    for (auto& in : inputs) {
        auto* b = static_cast<CutsceneSoundBehaviour*>(in.behaviour);
        float w = in.weight;
        // The comparison is strict, so of two equal weights the first input wins, and with all
        // weights at zero there is no heaviest clip and the source keeps its sound.
        if (w > greatest) {
            greatest = w;
            heaviest = b;
        }
        if (!approximately(w, 0)) ++live;
        total += w;
        volume += w * b->volume;
    }
    if (heaviest) {
        source->loop = m_AssignedLoop = heaviest->loop;
        // The source is started when the sound changes, so two neighbouring clips with the same
        // sound play on without a break.
        if (!source->clip || source->clip != heaviest->audioClip) {
            source->clip = m_AssingedAudioClip = heaviest->audioClip;
            source->play();
        }
    }
    // The share the clips leave free goes to the default volume: a clip of volume 0.8 at weight
    // 0.25 over a default of 0.4 gives 0.2 + 0.75 * 0.4 = 0.5. A mute lowers the volume to 0 but
    // does not stop the source, so the sound keeps its place.
    float heard =
        foundation::SoundManager::isInit() && foundation::SoundManager::GetMute(foundation::SoundType::Cutscene)
            ? 0.f
            : volume + (1 - total) * m_DefaultVolume;
    // The muted 0 is recorded too; otherwise the next frame would take it for a change from
    // outside and lose the default.
    m_AssignedVolume = heard;
    source->volume = heard;
    // The default loop returns when the free share outweighs the heaviest clip: weights 0.2 and
    // 0.3 leave 0.5, which is more than 0.3. A single live clip keeps its own loop however light
    // it is.
    if (live != 1 && 1 - total > greatest) source->loop = m_DefaultLoop;
}

void CutsceneSoundMixerBehaviour::onPause(engine::TimelineDirector& director, engine::GameObject* binding) {
    auto* source = bound<engine::AudioSource>(binding);
    if (!source) return;
    // Only the pause at the very end of the timeline silences the track; a dialogue pause keeps it playing.
    if (director.duration() <= director.time() + director.lastDelta()) {
        source->stop();
        Log::i("pause");
    }
}

// ---- tween

CutsceneTweenClip::CutsceneTweenClip(const Json& s) {
    // The id must match a tween on the bound player; the jolts made in CutsceneController::init
    // carry the name of their figure's object.
    templateBehaviour.id = text(s, "id", "1");
    templateBehaviour.duration = number(s, "duration", 1);
}

std::unique_ptr<engine::ClipBehaviour> CutsceneTweenTrack::createBehaviour(const engine::TimelineTrack&,
                                                                           const engine::TimelineClip& clip) {
    return std::make_unique<CutsceneTweenBehaviour>(CutsceneTweenClip(clip.settings).templateBehaviour);
}

std::unique_ptr<engine::TrackMixer> CutsceneTweenTrack::createMixer(const engine::TimelineTrack&) {
    return std::make_unique<CutsceneTweenMixerBehaviour>();
}

void CutsceneTweenMixerBehaviour::processFrame(engine::TimelineDirector&, engine::GameObject* binding,
                                               std::span<const MixerInput> inputs) {
    auto* player = bound<engine::TweenPlayer>(binding);
    if (!player) return;
    m_TrackBinding = player->handle<engine::TweenPlayer>();
    float greatest = 0;
    for (auto& in : inputs) {
        auto* b = static_cast<CutsceneTweenBehaviour*>(in.behaviour);
        if (in.weight > greatest) {
            greatest = in.weight;
            // isPlaying lets the tween start on the frame its clip takes over and not again on the
            // frames after. A clip whose weight has dropped to zero has the mark cleared below, so
            // it can start afresh the next time.
            if (!b->isPlaying) {
                player->duration = b->duration;
                // The player's tweens go back to their start before one is restarted, so a move
                // that was cut short does not leave the object part of the way.
                player->rewindAll();
                player->restart(b->id);
                m_AssignedId = b->id;
                m_AssignedDuration = b->duration;
                b->isPlaying = true;
            }
        } else {
            b->isPlaying = false;
        }
    }
}

// ---- UI direction

CutsceneUIDirectionClip::CutsceneUIDirectionClip(const Json& s) { templateBehaviour.alpha = number(s, "alpha", 0); }

std::unique_ptr<engine::ClipBehaviour> CutsceneUIDirectionTrack::createBehaviour(const engine::TimelineTrack&,
                                                                                 const engine::TimelineClip& clip) {
    return std::make_unique<CutsceneUIDirectionBehaviour>(CutsceneUIDirectionClip(clip.settings).templateBehaviour);
}

std::unique_ptr<engine::TrackMixer> CutsceneUIDirectionTrack::createMixer(const engine::TimelineTrack&) {
    return std::make_unique<CutsceneUIDirectionMixerBehaviour>();
}

void CutsceneUIDirectionMixerBehaviour::processFrame(engine::TimelineDirector&, engine::GameObject* binding,
                                                     std::span<const MixerInput> inputs) {
    auto* group = bound<engine::CanvasGroup>(binding);
    if (!group) return;
    m_TrackBinding = group->handle<engine::CanvasGroup>();
    // As with the sound volume, an alpha that differs from the one last written was set from
    // outside and becomes the default.
    if (!approximately(group->alpha, m_AssignedAlpha)) m_DefaultAlpha = group->alpha;
    float alpha = 0, total = 0;
    for (auto& in : inputs) {
        alpha += in.weight * static_cast<CutsceneUIDirectionBehaviour*>(in.behaviour)->alpha;
        total += in.weight;
    }
    // A clip fading to 0 at weight 0.4 over a default of 1 gives 0 + 0.6 * 1 = 0.6; with no clip
    // live the default comes back in full.
    alpha += (1 - total) * m_DefaultAlpha;
    m_AssignedAlpha = alpha;
    group->alpha = alpha;
}

// ---- face slots

SlotClip::SlotClip(const Json& s) {
    templateBehaviour.eye = static_cast<int>(number(s, "eye", 0));
    templateBehaviour.mouth = static_cast<int>(number(s, "mouth", 0));
}

void SlotBehaviour::processFrame(const ClipContext& ctx) {
    auto* skel = bound<engine::SkeletonAnimation>(ctx.binding);
    if (!skel || !skel->valid()) return;
    // The zero is fixed text, not padding: 3 gives "eye_03", but 10 would give "eye_010".
    skel->skeleton().setAttachment("eye", "eye_0" + std::to_string(eye));
    skel->skeleton().setAttachment("mouth", "mouth_0" + std::to_string(mouth));
}

std::unique_ptr<engine::ClipBehaviour> SlotTrack::createBehaviour(const engine::TimelineTrack&,
                                                                  const engine::TimelineClip& clip) {
    return std::make_unique<SlotBehaviour>(SlotClip(clip.settings).templateBehaviour);
}

// ---- slow motion

SlowmotionClip::SlowmotionClip(const Json& s) : speed(number(s, "speed", 0.1f)) {}

std::unique_ptr<SlowmotionBehaviour> SlowmotionClip::CreatePlayable() const {
    auto b = std::make_unique<SlowmotionBehaviour>();
    b->speed = speed;
    b->director = director;
    return b;
}

// Set on each frame the clip runs; at 0.1, one second of the bound timeline lasts ten.
void SlowmotionBehaviour::processFrame(const ClipContext& ctx) {
    // The bound director plays at the clip's speed.
    if (auto* bound = ctx.binding ? ctx.binding->getComponent<engine::TimelineDirector>() : nullptr)
        bound->setRootSpeed(speed);
}

void SlowmotionBehaviour::onPause(const ClipContext&) {
    // The speed returns to 1, not to what it was before the clip.
    if (director) director->setRootSpeed(1);
}

std::unique_ptr<engine::ClipBehaviour> SlowmotionTrack::createBehaviour(const engine::TimelineTrack&,
                                                                        const engine::TimelineClip& clip) {
    // Every clip knows the director that plays its track, through which its end puts the speed back.
    SlowmotionClip c(clip.settings);
    // The director has to be on the clip before CreatePlayable copies it, or onPause has nothing
    // to put back to speed.
    c.director = director;
    return c.CreatePlayable();
}

// ---- skeleton animation

SkeletonClip::SkeletonClip(const Json& s)
    : anim_name(text(s, "anim_name", "")),
      loop(flag(s, "loop", false)),
      reverse(flag(s, "reverse", false)),
      speed(number(s, "speed", 1)),
      start_time(number(s, "start_time", 0)) {}

std::unique_ptr<SkeletonControlBehaviour> SkeletonClip::CreatePlayable() const {
    auto b = std::make_unique<SkeletonControlBehaviour>();
    b->loop = loop;
    b->reverse = reverse;
    b->skel_anim = skel_anim;
    b->anim_name = anim_name;
    b->speed = speed;
    b->trackIndex = trackIndex;
    b->start_time = start_time;
    // Played with no one signed in (a template tried on its own), the captain wears the stand-in look, once a run.
    auto* skel = skel_anim.tryGet();
    // Making a behaviour can therefore change the figure as well. CutsceneSkeletonObject::awake
    // uses the same testLoad flag, so a captain dressed there is not dressed again.
    if (!PlayerDataSet::getPlayer() && !SDManager::testLoad && skel && skel->gameObject().name() == CAPTAIN_OBJ_NAME) {
        CaptainDataSet::initTestCutscene();
        SDManager::setTestCutsceneCpatain(skel);
        Log::i("[SkeletonClip] the captain wears the stand-in look");
        SDManager::testLoad = true;
    }
    return b;
}

namespace {
/// Puts the captain's own eyes and hair back after a reset to the set-up pose.
void captainReset(bool isCaptain, engine::SkeletonAnimation& skel) {
    if (!isCaptain) return;
    SDManager::setCutsceneCaptainFaceIdle(&skel);
    SDManager::setCutsceneCaptainHairIdle(&skel);
}
}  // namespace

void SkeletonControlBehaviour::applyAt(float weight) {
    auto* skel = skel_anim.tryGet();
    if (!skel || !anim) return;
    // In reverse, play_time already counts down from the end, so the offset is taken away. Half a
    // second into a 2 second animation with start_time 0.3, forward reads 0.5 + 0.3 = 0.8 and
    // reverse 1.5 - 0.3 = 1.2.
    float at = reverse ? play_time - start_time : play_time + start_time;
    engine::applyAnimation(*anim, skel->skeleton(), at, false, weight);
    skel->skeleton().updateWorldTransform();
}

// The reserved "clear" names are tested before the skeleton's animations, so an animation with one
// of those names could not be played. A clear clip repeats its reset on each frame it is
// processed, and the resets that touch the captain's eyes or hair are followed by putting the
// player's own look back.
void SkeletonControlBehaviour::processFrame(const ClipContext& ctx) {
    auto* skel = skel_anim.tryGet();
    if (!skel || !skel->valid()) return;
    obj = &skel->gameObject();
    isCaptain = obj->name() == CAPTAIN_OBJ_NAME;
    auto& skeleton = skel->skeleton();
    if (anim_name == "clearall") {
        skeleton.setBonesToSetupPose();
        skeleton.setSlotsToSetupPose();
        captainReset(isCaptain, *skel);
    } else if (anim_name == "clearbone") {
        // Bones hold no attachments, so the captain's look survives this and needs no repair.
        skeleton.setBonesToSetupPose();
    } else if (anim_name == "clearslot") {
        skeleton.setSlotsToSetupPose();
        captainReset(isCaptain, *skel);
    } else if (anim_name == "clearattachment") {
        skeleton.setAttachmentsToSetupPose();
        captainReset(isCaptain, *skel);
    } else if (anim_name == "cleardraworder") {
        skeleton.setDrawOrderToSetupPose();
    } else if (anim_name == "cleareye") {
        resetSlotsToSetup(skeleton, {"eye", "eyeball", "eye_cry", "eye_spiral1", "eye_spiral2"});
        // Only the eyes: the captain's hair stays as the cutscene has it.
        if (isCaptain) SDManager::setCutsceneCaptainFaceIdle(skel);
    } else if (anim_name == "clearmouth") {
        resetSlotsToSetup(skeleton, {"mouth"});
    } else if (anim_name == "cleartrack") {
        // Clearing the track stops its animation but leaves the skeleton in the pose it has
        // reached.
        skel->state().clearTrack(trackIndex);
    } else if (auto* found = skel->skeletonData->findAnimation(anim_name)) {
        anim = found;
        // A looping clip is left to the animation state, which moves it on by itself; SetAnimation
        // may be called on each frame because it restarts nothing while the name stays the same.
        if (loop) {
            SetAnimation(*skel, trackIndex, anim_name, speed);
            auto* entry = skel->state().current(trackIndex);
            if (entry) entry->alpha = alpha;
            // The track may hold something else by now, or nothing, while cur_anim still carries
            // this clip's name. Emptying it forces SetAnimation to set the animation again.
            if (!entry || !entry->animation || entry->animation->name != anim_name) {
                cur_anim.clear();
                SetAnimation(*skel, trackIndex, anim_name, speed);
                if (auto* again = skel->state().current(trackIndex)) again->alpha = alpha;
            }
        } else {
            // The pose is worked out from the clip's time alone, so jumping to a moment gives the
            // same pose as playing up to it. The state's track is cleared first, or its own
            // animation would go on writing over this pose.
            play_time = playTimeAt(ctx.localTime, speed, anim->duration, reverse);
            skel->state().clearTrack(trackIndex);
            cur_anim.clear();
            applyAt(alpha);
        }
    } else {
        // A name that is neither reserved nor found works as a face reset: the track stops, and
        // the eyes and mouth return to their setup attachments.
        skel->state().clearTrack(trackIndex);
        resetSlotsToSetup(skeleton, {"eye", "eyeball", "eye_cry", "mouth", "eye_spiral1", "eye_spiral2"});
        captainReset(isCaptain, *skel);
    }
}

// Wraps the time into the animation's length, so a clip longer than its animation begins it again.
// With a length of 2, time 2.5 at speed 1 gives 0.5, or 1.5 in reverse; exactly 2 gives 0, or 2 in
// reverse. The first test keeps an animation without length from dividing by zero.
float SkeletonControlBehaviour::playTimeAt(double clipTime, float speed, float duration, bool reverse) {
    if (duration <= 0) return 0;
    float t = static_cast<float>(clipTime) * speed;
    float at = t - duration * std::trunc(t / duration);
    return reverse ? duration - at : at;
}

void SkeletonControlBehaviour::SetAnimation(engine::SkeletonAnimation& skeleton, int track, const std::string& name,
                                            float timeScale) {
    // Setting the animation anew would send it back to its first frame, so for an unchanged name
    // just the speed is updated.
    if (cur_anim != name) {
        auto& entry = skeleton.state().setAnimation(track, name, true);
        entry.timeScale = timeScale;
        cur_anim = name;
        cur_track = true;
    } else if (auto* entry = skeleton.state().current(track)) {
        entry->timeScale = timeScale;
    }
}

void SkeletonMixer::processFrame(engine::TimelineDirector&, engine::GameObject*, std::span<const MixerInput> inputs) {
    for (auto& in : inputs) {
        if (in.weight == 0) continue;
        auto* b = static_cast<SkeletonControlBehaviour*>(in.behaviour);
        // processFrame applies its pose, or sets its track entry, with this weight.
        b->alpha = in.weight;
        // A partly weighted clip is posed here in input order, each over the result of those
        // before it. Clear clips have no anim and are passed over.
        if (in.weight > 0 && in.weight < 1 && b->anim) b->applyAt(in.weight);
        auto* skel = b->skel_anim.tryGet();
        // The clips of a track share the one figure that the track handed them, so once it is gone
        // for one there is nothing left to do for the others.
        if (!skel) break;
        if (skel->valid()) skel->skeleton().updateWorldTransform();
    }
}

std::unique_ptr<engine::ClipBehaviour> SkeletonTrack::createBehaviour(const engine::TimelineTrack&,
                                                                      const engine::TimelineClip& clip) {
    // The figure and track index are filled in before CreatePlayable, which copies them and may
    // dress the figure.
    SkeletonClip c(clip.settings);
    c.skel_anim = skel_anim;
    c.trackIndex = trackIndex;
    return c.CreatePlayable();
}

std::unique_ptr<engine::TrackMixer> SkeletonTrack::createMixer(const engine::TimelineTrack& track) {
    // The bound figure, or none when the track's object is none, and the track's index go to every clip.
    auto* skel = bound<engine::SkeletonAnimation>(binding);
    skel_anim = skel ? skel->handle<engine::SkeletonAnimation>() : engine::Handle<engine::SkeletonAnimation>();
    // A track without the setting keeps the index it already has.
    trackIndex = static_cast<int>(number(track.settings, "trackIndex", static_cast<float>(trackIndex)));
    return std::make_unique<SkeletonMixer>();
}

void registerCutsceneTracks() {
    using engine::TimelineTrackKinds;
    // One kind stands for the whole list: if it is known, the function has run before. The names
    // are the keys by which timelines find their tracks, so changing one breaks the templates that
    // use it.
    if (TimelineTrackKinds::has("BGTrack")) return;
    TimelineTrackKinds::add("BGTrack", [] { return std::make_unique<BGTrack>(); });
    TimelineTrackKinds::add("CutsceneSoundTrack", [] { return std::make_unique<CutsceneSoundTrack>(); });
    TimelineTrackKinds::add("CutsceneTweenTrack", [] { return std::make_unique<CutsceneTweenTrack>(); });
    TimelineTrackKinds::add("CutsceneUIDirectionTrack", [] { return std::make_unique<CutsceneUIDirectionTrack>(); });
    TimelineTrackKinds::add("SlotTrack", [] { return std::make_unique<SlotTrack>(); });
    TimelineTrackKinds::add("SlowmotionTrack", [] { return std::make_unique<SlowmotionTrack>(); });
    TimelineTrackKinds::add("SkeletonTrack", [] { return std::make_unique<SkeletonTrack>(); });
}

// ---- template components

void CharacterColorChanger::start() {
    // A renderer that is already set is kept; otherwise the first skeleton on this object or below
    // it is taken.
    if (_renderer) return;
    if (auto* s = gameObject().getComponentInChildren<engine::SkeletonAnimation>(true))
        _renderer = s->handle<engine::SkeletonAnimation>();
}

void CharacterColorChanger::update() {
    auto* skel = _renderer.tryGet();
    if (!skel) return;
    // The tint, with the value as brightness and the saturation pulling toward grey; the hue turns the colour.
    engine::Color c = _tintColor;
    // For the tint (1, 0.5, 0) the grey is 0.5; a saturation of 0.5 gives (0.75, 0.5, 0.25), and a
    // value of 0.8 then (0.6, 0.4, 0.2). A saturation above 1 pushes away from grey, which is why
    // the result is clamped.
    float grey = (c.r + c.g + c.b) / 3;
    auto mix = [&](float ch) { return std::clamp((grey + (ch - grey) * _sat) * _val, 0.f, 1.f); };
    c = {mix(c.r), mix(c.g), mix(c.b), c.a};
    // This turns the colour about the grey axis. At 120 degrees k and s3 are both 0.5, so each
    // channel moves one place on and pure red becomes pure green. The factors in a row add up to
    // 1, so greys stay as they are.
    if (_hue != 0) {
        float a = _hue * 3.14159265f / 180.f, cosA = std::cos(a), sinA = std::sin(a);
        float k = (1 - cosA) / 3, s3 = std::sqrt(1.f / 3) * sinA;
        float r = c.r * (cosA + k) + c.g * (k - s3) + c.b * (k + s3);
        float g = c.r * (k + s3) + c.g * (cosA + k) + c.b * (k - s3);
        float b = c.r * (k - s3) + c.g * (k + s3) + c.b * (cosA + k);
        c = {std::clamp(r, 0.f, 1.f), std::clamp(g, 0.f, 1.f), std::clamp(b, 0.f, 1.f), c.a};
    }
    // Written on each update, so a colour set on the skeleton by other code does not last while
    // this component runs.
    skel->color = c;
    // The dark colour: what the figure's dark parts take (black leaves the plain tint).
    skel->darkColor = _darkColor;
}

namespace {
/// The local angles that give an object the world turn `world` under its parent's turn (its scale taken out).
engine::Vec3 localAnglesFor(const engine::GameObject& o, engine::Vec3 world) {
    const engine::GameObject* parent = o.parent();
    if (!parent) return world;
    engine::Mat4 turn = parent->worldMatrix();
    // Each column is brought to length 1 to leave the turn alone; a column of length zero is
    // skipped, as dividing by it would spoil the matrix.
    for (int c = 0; c < 3; ++c) {
        float* col = &turn.m[c * 4];
        float len = std::sqrt(col[0] * col[0] + col[1] * col[1] + col[2] * col[2]);
        if (len > 0)
            for (int r = 0; r < 3; ++r) col[r] /= len;
    }
    turn.m[12] = turn.m[13] = turn.m[14] = 0;
    // The parent's turn is undone first, so that parent and local turn together give the world
    // turn asked for.
    engine::Mat4 local = turn.inverse() * engine::Mat4::trs({0, 0, 0}, world, {1, 1, 1});
    // Read back in the order the angles are applied: z, then x, then y.
    auto at = [&](int row, int col) { return local.m[col * 4 + row]; };
    constexpr float degrees = 180.f / 3.14159265f;
    // The clamp keeps a rounding error just beyond 1 from making asin return no number.
    float sx = std::clamp(-at(1, 2), -1.f, 1.f);
    float x = std::asin(sx);
    // Near 90 degrees up or down, y and z turn about the same line and cannot be told apart, so z
    // is set to 0 and y takes the whole turn.
    if (std::fabs(sx) > 0.99999f) return {x * degrees, std::atan2(-at(2, 0), at(0, 0)) * degrees, 0};
    return {x * degrees, std::atan2(at(0, 2), at(2, 2)) * degrees, std::atan2(at(1, 0), at(1, 1)) * degrees};
}
}  // namespace

// Done in the late step, after the ordinary updates, so that the turn follows where the camera and
// the objects stand in this frame.
void CutsceneBillboard::lateUpdate() {
    auto* cam = camPos.tryGet();
    if (!cam) return;
    engine::Vec3 target = cam->position();
    for (auto& h : objArr) {
        auto* o = h.tryGet();
        if (!o) continue;
        engine::Vec3 d = target - o->position();
        // The object looks at the camera with the world's up kept up, then takes a half turn about its own axis so
        // that the picture is the right way round: both are turns in the world, whatever its parents' turns. They
        // are set afresh each frame, so the half turn never adds up.
        constexpr float degrees = 180.f / 3.14159265f;
        // A camera along +z gives yaw 0 and one along +x gives 90. The height is negated because a
        // positive pitch looks down: a camera as far above as it is away gives -45.
        float yaw = std::atan2(d.x, d.z) * degrees;
        float pitch = std::atan2(-d.y, std::sqrt(d.x * d.x + d.z * d.z)) * degrees;
        o->setLocalEulerAngles(localAnglesFor(*o, {pitch, yaw, 180.f}));
    }
}

}  // namespace features
