/*
 * Turns JSON into tracks of clips and markers, and plays them on scene objects through a director.
 * Parsing gives a shared, constant asset; build() then makes run-time tracks from it, each with a
 * kind, one behaviour per clip and often a mixer. As time advances, due signals go out first, then
 * evaluate() tells the clips whether they play and hands their weights to the track's mixer, which
 * writes the result to the bound object. Stopping ends the playing clips and lets the mixers
 * restore what they captured. The run-time tracks point into the asset, so the director holds a
 * share of the one it built from.
 */
#include "engine/animation/Timeline.h"

#include <map>

#include "engine/animation/AnimationClip.h"
#include "engine/camera/CameraRig.h"
#include "engine/core/Log.h"
#include "engine/render/Graphic.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Time.h"
#include "engine/scene/World.h"

namespace engine {

namespace {

// Takes "#rrggbb" or "#rrggbbaa" in either letter case; alpha is 1 when its digits are absent. For
// instance "#ff000080" gives red 1, green and blue 0, and alpha 128 / 255, about 0.5.
Color parseColor(std::string_view t) {
    auto hex = [&](size_t i) {
        auto d = [&](char c) -> int {
            if (c >= '0' && c <= '9') return c - '0';
            if (c >= 'a' && c <= 'f') return c - 'a' + 10;
            if (c >= 'A' && c <= 'F') return c - 'A' + 10;
            fail("bad colour " + std::string(t));
        };
        return static_cast<float>(d(t[i]) * 16 + d(t[i + 1])) / 255.f;
    };
    // The length is tested first, so t[0] and the digit pairs read below lie inside the text.
    if ((t.size() != 7 && t.size() != 9) || t[0] != '#') fail("bad colour " + std::string(t));
    return {hex(1), hex(3), hex(5), t.size() == 9 ? hex(7) : 1.f};
}

// Activation: the object is on while any of the track's clips plays, off between them; when the timeline stops
// it goes back to how it was ("postPlayback": "Revert", "Active", "Inactive" or "LeaveAsIs").
class ActivationMixer : public TrackMixer {
public:
    explicit ActivationMixer(std::string post) : _post(std::move(post)) {}
    void processFrame(TimelineDirector&, GameObject* b, std::span<const MixerInput> inputs) override {
        if (!b) return;
        // Captured only on the first frame with an object. Later frames would read back the state
        // this mixer set itself.
        if (!_captured) _was = b->activeSelf(), _captured = true;
        bool on = false;
        for (auto& in : inputs) on = on || in.weight > 0;
        b->setActive(on);
    }
    void onStop(TimelineDirector&, GameObject* b) override {
        if (!b || !_captured) return;
        // Any text other than the three named here, not just "Revert", restores the captured
        // state.
        if (_post == "Active")
            b->setActive(true);
        else if (_post == "Inactive")
            b->setActive(false);
        else if (_post != "LeaveAsIs")
            b->setActive(_was);
        // Lets the next run capture the state anew, since the object may be switched by others in
        // between.
        _captured = false;
    }

private:
    std::string _post;
    bool _was = false, _captured = false;
};
class ActivationKind : public TrackKind {
    std::unique_ptr<TrackMixer> createMixer(const TimelineTrack& t) override {
        auto post = t.settings["postPlayback"];
        return std::make_unique<ActivationMixer>(post.exists() ? post.asText() : "Revert");
    }
};

/// Keyed properties: each clip's curves in its own time, mixed by weight over the value the object had before the
/// track touched it.
class KeyedMixer : public TrackMixer {
public:
    struct Channel {
        ClipProperty property;
        float before = 0;
        bool captured = false;
    };
    using Sampler = std::function<bool(const TimelineClip&, ClipProperty, double, float&)>;
    KeyedMixer(std::vector<ClipProperty> properties, Sampler sampler) : _sample(std::move(sampler)) {
        for (auto p : properties) _channels.push_back({p});
    }
    void processFrame(TimelineDirector&, GameObject* b, std::span<const MixerInput> inputs) override {
        if (!b) return;
        for (auto& ch : _channels) {
            // The value is read once, before the first write, because every later frame needs the
            // untouched value as its base.
            if (!ch.captured) ch.before = readProperty(*b, ch.property), ch.captured = true;
            float sum = 0, total = 0;
            bool any = false;
            for (auto& in : inputs) {
                float v;
                if (in.weight <= 0 || !_sample(*in.clip, ch.property, in.localTime, v)) continue;
                sum += in.weight * v;
                total += in.weight;
                any = true;
            }
            // Weight not claimed by the clips goes to the earlier value. With 20 before and one
            // clip giving 100 at weight 0.25, the result is 25 + 0.75 * 20 = 40. With no clip
            // contributing, the earlier value is written back, so gaps between clips show the
            // original.
            writeProperty(*b, ch.property, any ? sum + (1 - total) * ch.before : ch.before);
        }
    }
    void onStop(TimelineDirector&, GameObject* b) override {
        if (!b) return;
        for (auto& ch : _channels)
            if (ch.captured) writeProperty(*b, ch.property, ch.before), ch.captured = false;
    }

private:
    std::vector<Channel> _channels;
    Sampler _sample;
};

class TransformKind : public TrackKind {
    std::unique_ptr<TrackMixer> createMixer(const TimelineTrack& t) override {
        // Shared because the sampler is stored in a std::function, which must be copyable, and the
        // curves must outlive this call. The keys are clip addresses: the mixer is later handed
        // the same clips of the same asset, so the lookup matches.
        auto curves = std::make_shared<std::map<std::pair<const TimelineClip*, ClipProperty>, KeyCurve>>();
        std::vector<ClipProperty> props;
        for (auto& clip : t.clips)
            for (auto [name, keys] : clip.settings["curves"].orEmpty().members()) {
                auto p = enumTryParse<ClipProperty>(name);
                if (!p || *p == ClipProperty::Active) fail("transform track: unknown property " + std::string(name));
                (*curves)[{&clip, *p}] = KeyCurve::fromJson(keys);
                // The channels are the union over all clips. A clip that lacks one of these
                // properties is skipped for that channel by the failed lookup in the sampler.
                if (std::find(props.begin(), props.end(), *p) == props.end()) props.push_back(*p);
            }
        return std::make_unique<KeyedMixer>(props,
                                            [curves](const TimelineClip& c, ClipProperty p, double t, float& out) {
                                                auto it = curves->find({&c, p});
                                                if (it == curves->end()) return false;
                                                out = it->second.evaluate(static_cast<float>(t));
                                                return true;
                                            });
    }
};

class ColorKind : public TrackKind {
    std::unique_ptr<TrackMixer> createMixer(const TimelineTrack& t) override {
        // A clip holds "color", or goes "from" one colour "to" another over its length.
        struct Span {
            // A fixed colour is stored with both ends equal, so the sampler needs no separate case
            // for it.
            Color from, to;
        };
        auto spans = std::make_shared<std::map<const TimelineClip*, Span>>();
        for (auto& clip : t.clips) {
            auto& s = clip.settings;
            if (s["color"].exists()) {
                Color c = parseColor(s["color"].text());
                (*spans)[&clip] = {c, c};
            } else {
                (*spans)[&clip] = {parseColor(s.at("from").text()), parseColor(s.at("to").text())};
            }
        }
        return std::make_unique<KeyedMixer>(
            std::vector<ClipProperty>{ClipProperty::ColorR, ClipProperty::ColorG, ClipProperty::ColorB,
                                      ClipProperty::ColorA},
            [spans](const TimelineClip& c, ClipProperty p, double t, float& out) {
                auto it = spans->find(&c);
                if (it == spans->end()) return false;
                // Local time includes clipIn, so taking it off leaves the seconds since the clip's
                // start. A clip at 1 of length 2 is a quarter of the way at timeline time 1.5,
                // whatever its clipIn.
                float k = c.duration > 0 ? clamp01(static_cast<float>((t - c.clipIn) / c.duration)) : 1;
                Color v = Color::lerp(it->second.from, it->second.to, k);
                out = p == ClipProperty::ColorR   ? v.r
                      : p == ClipProperty::ColorG ? v.g
                      : p == ClipProperty::ColorB ? v.b
                                                  : v.a;
                return true;
            });
    }
};

/// Signals need nothing per clip: the director fires their markers.
class SignalKind : public TrackKind {};

struct KindTable {
    // std::less<> allows lookups by string_view without making a std::string.
    std::map<std::string, TimelineTrackKinds::Factory, std::less<>> kinds;
    KindTable() {
        kinds["Activation"] = [] { return std::make_unique<ActivationKind>(); };
        kinds["Transform"] = [] { return std::make_unique<TransformKind>(); };
        kinds["Color"] = [] { return std::make_unique<ColorKind>(); };
        kinds["Signal"] = [] { return std::make_unique<SignalKind>(); };
        kinds["Camera"] = [] { return makeCameraShotTrackKind(); };
    }
};
// The table is made on first use, so the built-in kinds are in place before the first add()
// returns, even one called during static initialisation.
KindTable& kinds() {
    static KindTable t;
    return t;
}
}  // namespace

// The start belongs to the clip and the end does not, so of two clips that touch only the later
// one has weight at the seam. The smaller of the two ramps wins: a clip from 0 to 2 with easeOut
// 0.5 has weight 0.5 at 1.75.
float TimelineClip::weightAt(double t) const {
    if (t < start || t >= end() || duration <= 0) return 0;
    double w = 1;
    if (easeIn > 0) w = std::min(w, (t - start) / easeIn);
    if (easeOut > 0) w = std::min(w, (end() - t) / easeOut);
    return static_cast<float>(std::clamp(w, 0.0, 1.0));
}

// Kinds that act only through a mixer keep this default. The behaviour does nothing, but
// evaluate() can call it without a null check.
std::unique_ptr<ClipBehaviour> TrackKind::createBehaviour(const TimelineTrack&, const TimelineClip&) {
    return std::make_unique<ClipBehaviour>();
}

// Adding a name that exists replaces its factory, the built-in ones included. Tracks already built
// keep the kind they have.
void TimelineTrackKinds::add(const std::string& kind, Factory factory) { kinds().kinds[kind] = std::move(factory); }
bool TimelineTrackKinds::has(std::string_view kind) { return kinds().kinds.find(kind) != kinds().kinds.end(); }
std::unique_ptr<TrackKind> TimelineTrackKinds::create(std::string_view kind) {
    auto it = kinds().kinds.find(kind);
    return it == kinds().kinds.end() ? nullptr : it->second();
}

std::shared_ptr<const TimelineAsset> TimelineAsset::parse(std::string_view text) { return fromJson(Json::parse(text)); }

std::shared_ptr<const TimelineAsset> TimelineAsset::fromJson(const Json& j) {
    auto a = std::make_shared<TimelineAsset>();
    double last = 0;
    for (auto tj : j["tracks"].orEmpty().elements()) {
        TimelineTrack t;
        t.kind = tj.at("kind").asText();
        t.name = tj["name"].exists() ? tj["name"].asText() : "";
        t.binding = tj["binding"].exists() ? tj["binding"].asText() : "";
        t.muted = tj["muted"].exists() && tj["muted"].asBool();
        // The whole track object is kept, so a kind can read keys of its own, such as
        // "postPlayback"; clips do the same below.
        t.settings = tj;
        for (auto cj : tj["clips"].orEmpty().elements()) {
            TimelineClip c;
            c.name = cj["name"].exists() ? cj["name"].asText() : "";
            c.start = cj.at("start").asDouble();
            c.duration = cj.at("duration").asDouble();
            if (c.start < 0 || c.duration < 0)
                fail("timeline track " + t.kind + ": a clip before 0 or of negative length");
            c.easeIn = cj["easeIn"].exists() ? cj["easeIn"].asDouble() : 0;
            c.easeOut = cj["easeOut"].exists() ? cj["easeOut"].asDouble() : 0;
            c.clipIn = cj["clipIn"].exists() ? cj["clipIn"].asDouble() : 0;
            c.settings = cj;
            last = std::max(last, c.end());
            t.clips.push_back(std::move(c));
        }
        for (auto mj : tj["markers"].orEmpty().elements()) {
            TimelineMarker m{mj.at("time").asDouble(), mj.at("name").asText(),
                             mj["argument"].exists() ? mj["argument"].asText() : ""};
            if (m.time < 0) fail("timeline: a marker before 0");
            last = std::max(last, m.time);
            t.markers.push_back(std::move(m));
        }
        a->tracks.push_back(std::move(t));
    }
    // Without a "duration" the timeline lasts to its latest clip end or marker: a clip from 1 to 3
    // and a marker at 3.5 give 3.5. A stated duration is taken as it is, even when clips reach
    // past it.
    a->duration = j["duration"].exists() ? j["duration"].asDouble() : last;
    return a;
}

// A null object is also kept as an override, so the track is then unbound rather than falling back
// to its path. Dropping _built makes the next build() remake the tracks with the new binding.
void TimelineDirector::setBinding(std::string_view track, GameObject* object) {
    Handle<GameObject> h = object ? object->handle() : Handle<GameObject>{};
    for (auto& [name, o] : _overrides)
        if (name == track) {
            o = h;
            _built.reset();
            return;
        }
    _overrides.emplace_back(std::string(track), h);
    _built.reset();
}

GameObject* TimelineDirector::binding(size_t track) const {
    return track < _tracks.size() ? _tracks[track].binding.tryGet() : nullptr;
}

bool TimelineDirector::alive() const { return !isDestroyed() && !gameObject().isDestroying(); }

void TimelineDirector::build() {
    // Play, seek and evaluate all come through here, so an unchanged asset must cost nothing and
    // must not lose the state of running clips.
    if (_built == asset && !_tracks.empty()) return;
    _tracks.clear();
    _signals.clear();
    _nextSignal = 0;
    _built = asset;
    if (!asset) return;
    for (size_t i = 0; i < asset->tracks.size(); ++i) {
        auto& t = asset->tracks[i];
        TrackRun run;
        run.data = &t;
        GameObject* b = nullptr;
        bool overridden = false;
        // An override wins over the path even if its object is gone. The path is searched below
        // the director's object first and then in the world; with neither override nor path the
        // director's own object is used.
        for (auto& [name, o] : _overrides)
            if (name == (t.name.empty() ? t.kind : t.name)) b = o.tryGet(), overridden = true;
        if (!overridden && !t.binding.empty()) {
            b = gameObject().find(t.binding);
            if (!b) b = World::findObject(t.binding);
            if (!b)
                Log::w("[Timeline] {}: the {} track's object {} is missing", gameObject().path(), t.kind, t.binding);
        } else if (!overridden) {
            b = &gameObject();
        }
        if (b) run.binding = b->handle();
        if (!t.muted) {
            // A track that cannot be built is left without kind, mixer and clips, and the others
            // still play. Its entry stays in _tracks, so indices keep matching those of the asset.
            try {
                run.kind = TimelineTrackKinds::create(t.kind);
                if (!run.kind) Log::e("[Timeline] {}: no track kind {}", gameObject().path(), t.kind);
                if (run.kind) {
                    run.kind->director = this;
                    run.kind->binding = b;
                    run.mixer = run.kind->createMixer(t);
                    for (auto& c : t.clips) run.clips.push_back({run.kind->createBehaviour(t, c)});
                }
            } catch (const std::exception& e) {
                Log::e("[Timeline] {}: the {} track cannot be built: {}", gameObject().path(), t.kind, e.what());
                run.kind.reset();
                run.mixer.reset();
                run.clips.clear();
            }
            // Outside the try block, so the markers count even when the track's kind failed. Those
            // of a muted track are left out.
            for (auto& m : t.markers) _signals.push_back({&m, i});
        }
        _tracks.push_back(std::move(run));
    }
    // In time order; markers of one time keep their track and list order.
    for (size_t i = 1; i < _signals.size(); ++i)
        for (size_t k = i; k > 0 && _signals[k].marker->time < _signals[k - 1].marker->time; --k)
            std::swap(_signals[k], _signals[k - 1]);
}

// Starts from the current time, which is 0 after a stop, and also continues from a pause. When
// already playing it fires no event and evaluates nothing.
void TimelineDirector::play() {
    if (!asset) {
        Log::e("[Timeline] {} has no timeline to play", gameObject().path());
        return;
    }
    build();
    _autoplay = false;
    if (_state == TimelinePlayState::Playing) return;
    _state = TimelinePlayState::Playing;
    onPlayed(*this);
    // A handler of onPlayed may have stopped, paused or destroyed the director, so the first frame
    // is applied only if it still plays.
    if (alive() && isPlaying()) evaluate();
}

// Clips stay marked as playing, so going on does not call their onPlay again; only the mixers are
// told.
void TimelineDirector::pause() {
    if (_state != TimelinePlayState::Playing) return;
    _state = TimelinePlayState::Paused;
    for (auto& run : _tracks)
        if (run.mixer) run.mixer->onPause(*this, run.binding.tryGet());
    onPaused(*this);
}

void TimelineDirector::resume() {
    if (_state == TimelinePlayState::Paused) {
        _state = TimelinePlayState::Playing;
        onPlayed(*this);
    }
}

void TimelineDirector::endClips() {
    for (auto& run : _tracks) {
        GameObject* b = run.binding.tryGet();
        for (size_t c = 0; c < run.clips.size(); ++c) {
            auto& cr = run.clips[c];
            if (!cr.playing) continue;
            // Cleared before the call, so a behaviour that ends up back here is not told twice.
            cr.playing = false;
            auto& clip = run.data->clips[c];
            cr.behaviour->onPause({*this, b, *run.data, clip, clip.localTime(_time), 0});
        }
        if (run.mixer) run.mixer->onStop(*this, b);
    }
}

void TimelineDirector::stop() {
    _autoplay = false;
    if (_state == TimelinePlayState::Stopped) return;
    // The state changes before any callback, so a stop() from within one returns at once. The
    // clips are ended before the time is reset, so they see the moment at which the timeline
    // stopped.
    _state = TimelinePlayState::Stopped;
    endClips();
    _time = 0;
    _nextSignal = 0;
    _rootSpeed = 1;
    onStopped(*this);
}

void TimelineDirector::setTime(double t) {
    // The inner max keeps the upper bound from falling below the lower one, which std::clamp
    // requires.
    _time = std::clamp(t, 0.0, std::max(0.0, duration()));
    build();
    // Must follow build(), which may refill the signal list. Signals strictly before the new time
    // are passed over; one exactly at it is still to be fired by the next advance.
    _nextSignal = 0;
    while (_nextSignal < _signals.size() && _signals[_nextSignal].marker->time < _time) ++_nextSignal;
    if (_state != TimelinePlayState::Stopped) evaluate();
}

void TimelineDirector::evaluate() {
    build();
    for (auto& run : _tracks) {
        if (!run.kind) continue;
        GameObject* b = run.binding.tryGet();
        std::vector<MixerInput> inputs;
        inputs.reserve(run.clips.size());
        for (size_t c = 0; c < run.clips.size(); ++c) {
            auto& cr = run.clips[c];
            auto& clip = run.data->clips[c];
            float w = clip.weightAt(_time);
            bool inside = _time >= clip.start && _time < clip.end();
            // At the very end a clip that ends with the timeline still shows its last frame (a held timeline).
            if (!inside && _time >= duration() && _time == clip.end() && clip.duration > 0) {
                // The span test leaves out the end, which would switch the last clip off just as
                // the timeline reaches its end. The weight is set by hand since weightAt() gives 0
                // there: 0 if the clip eases out, otherwise 1.
                inside = true;
                w = clip.easeOut > 0 ? 0.f : 1.f;
            }
            ClipContext ctx{*this, b, *run.data, clip, clip.localTime(_time), w};
            try {
                if (inside && !cr.playing) {
                    cr.playing = true;
                    cr.behaviour->onPlay(ctx);
                } else if (!inside && cr.playing) {
                    cr.playing = false;
                    cr.behaviour->onPause(ctx);
                }
                if (cr.playing) cr.behaviour->processFrame(ctx);
            } catch (const std::exception& e) {
                Log::e("[Timeline] {}: a {} clip failed: {}", gameObject().path(), run.data->kind, e.what());
            }
            // A behaviour may destroy the director's object, after which neither the tracks nor
            // the mixer may be touched.
            if (!alive()) return;
            // Clips outside their span are passed too, with weight 0, so the mixer gets one input
            // per clip in track order.
            inputs.push_back({cr.behaviour.get(), &clip, inside ? w : 0.f, clip.localTime(_time)});
        }
        if (run.mixer) {
            try {
                run.mixer->processFrame(*this, b, inputs);
            } catch (const std::exception& e) {
                Log::e("[Timeline] {}: the {} track failed: {}", gameObject().path(), run.data->kind, e.what());
            }
        }
        if (!alive()) return;
    }
}

bool TimelineDirector::fireSignals(double to, bool inclusiveEnd) {
    // This share keeps the markers alive while handlers run, and comparing it with _built shows
    // whether a handler caused a rebuild.
    auto built = _built;
    while (_nextSignal < _signals.size()) {
        Signal s = _signals[_nextSignal];
        double t = s.marker->time;
        if (t > to || (t == to && !inclusiveEnd)) break;
        ++_nextSignal;  // told once, even when a handler comes back here
        GameObject* receiver = _tracks[s.track].binding.tryGet();
        if (!receiver) receiver = &gameObject();
        try {
            onSignal(*this, *s.marker);
            // The message is sent as part of this condition. The warning appears only when the
            // receiver did not take it and onSignal has no listener either.
            if (alive() && _built == built && !receiver->isDestroying() &&
                !receiver->sendMessage(s.marker->name, s.marker->argument) && onSignal.count() == 0)
                Log::w("[Timeline] {}: nothing took the signal {}", gameObject().path(), s.marker->name);
        } catch (const std::exception& e) {
            Log::e("[Timeline] {}: the signal {} failed: {}", gameObject().path(), s.marker->name, e.what());
        }
        if (!alive() || _built != built || _state == TimelinePlayState::Stopped) return false;
        if (_state == TimelinePlayState::Paused) {
            // Held at this signal's moment; the signals after it wait for the timeline to go on.
            _time = t;
            evaluate();
            return false;
        }
    }
    return true;
}

void TimelineDirector::advance(double delta) {
    if (_state != TimelinePlayState::Playing || !asset) return;
    _lastDelta = delta * _rootSpeed;
    double to = _time + _lastDelta;
    double d = duration();
    // A signal exactly at `to` waits for the next step. At the end of the timeline no later step
    // would reach it in this pass, so there the end is included.
    if (to < d) {
        if (!fireSignals(to, false)) return;
        _time = to;
        evaluate();
        return;
    }
    if (!fireSignals(d, true)) return;
    if (wrap == TimelineWrap::Loop && d > 0) {
        // The overshoot carries into the next pass: with length 4 and a step to 4.5, play goes on
        // at 0.5. fmod keeps the rest below the length even for a very long step.
        double rest = std::fmod(to - d, d);
        _time = 0;
        _nextSignal = 0;
        // Also runs each mixer's onStop, so keyed properties return to their earlier values before
        // the new pass captures them again.
        endClips();
        if (!fireSignals(rest, false)) return;
        _time = rest;
        evaluate();
        return;
    }
    _time = d;
    evaluate();
    // Hold stays in the playing state at the end and applies the last frame again on each update.
    // A handler may already have stopped or paused the timeline, hence the checks.
    if (alive() && wrap == TimelineWrap::None && _state == TimelinePlayState::Playing) stop();
}

void TimelineDirector::onEnable() {
    if (playOnAwake) _autoplay = true;
}

void TimelineDirector::onDisable() { stop(); }

void TimelineDirector::update() {
    if (_autoplay) {
        // This update only shows the current time; the clock starts to move with the next one.
        // Waiting for an update also lets a stop() or a disable before it cancel the automatic
        // start.
        play();
        return;
    }
    advance(unscaledTime ? Time::unscaledDeltaTime : Time::deltaTime);
}

void TimelineDirector::onDestroy() {
    if (_state != TimelinePlayState::Stopped) stop();
}

}  // namespace engine
