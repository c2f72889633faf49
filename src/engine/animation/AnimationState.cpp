#include "engine/animation/AnimationState.h"

#include "engine/core/Error.h"
#include "engine/core/Log.h"

namespace engine {

namespace {
// Bits of what a timeline keys, per bone and per slot.
constexpr uint8_t kRotate = 1, kTranslate = 2, kScale = 4;
constexpr uint8_t kColor = 1, kAttachment = 2;
// Upper bound of loops counted in one update, so a near-zero duration cannot stall the frame.
constexpr int kMaxLoopsPerUpdate = 1000;

uint8_t bitOf(Timeline::Kind k) {
    switch (k) {
        case Timeline::Kind::Rotate:
            return kRotate;
        case Timeline::Kind::Translate:
            return kTranslate;
        case Timeline::Kind::Scale:
            return kScale;
        case Timeline::Kind::Color:
            return kColor;
        case Timeline::Kind::Attachment:
            return kAttachment;
    }
    return 0;
}
bool onBone(Timeline::Kind k) {
    return k == Timeline::Kind::Rotate || k == Timeline::Kind::Translate || k == Timeline::Kind::Scale;
}
bool keys(const Animation& a, Timeline::Kind kind, int target) {
    for (auto& t : a.timelines)
        if (t.kind == kind && t.target == target) return true;
    return false;
}

/// Lays `alphaFor(timeline)` of the animation's pose at `time` over the skeleton.
template <class AlphaFor>
void pose(const Animation& animation, Skeleton& skeleton, float time, AlphaFor alphaFor) {
    float v[4];
    for (auto& t : animation.timelines) {
        float alpha = alphaFor(t);
        if (alpha <= 0 || !t.sample(time, v)) continue;
        switch (t.kind) {
            case Timeline::Kind::Rotate: {
                auto& b = skeleton.bones()[static_cast<size_t>(t.target)];
                b.rotation = lerp(b.rotation, b.data->rotation + v[0], alpha);
                break;
            }
            case Timeline::Kind::Translate: {
                auto& b = skeleton.bones()[static_cast<size_t>(t.target)];
                b.x = lerp(b.x, b.data->x + v[0], alpha);
                b.y = lerp(b.y, b.data->y + v[1], alpha);
                break;
            }
            case Timeline::Kind::Scale: {
                auto& b = skeleton.bones()[static_cast<size_t>(t.target)];
                b.scaleX = lerp(b.scaleX, b.data->scaleX * v[0], alpha);
                b.scaleY = lerp(b.scaleY, b.data->scaleY * v[1], alpha);
                break;
            }
            case Timeline::Kind::Color: {
                auto& s = skeleton.slots()[static_cast<size_t>(t.target)];
                s.color = Color::lerp(s.color, {v[0], v[1], v[2], v[3]}, alpha);
                break;
            }
            case Timeline::Kind::Attachment: {
                if (alpha < 0.5f) break;
                auto& s = skeleton.slots()[static_cast<size_t>(t.target)];
                auto& name = t.names[static_cast<size_t>(t.keyAt(time))];
                // A slot dressed by code keeps its own picture where the clip names the attachment it replaced
                // (a captain's eyes return from a blink in their dressed colour).
                if (!name.empty() && s.chosen && s.chosen->name == name)
                    s.attachment = s.chosen;
                else
                    s.attachment = name.empty() ? nullptr : skeleton.findAttachment(t.target, name);
                break;
            }
        }
    }
}
}  // namespace

void applyAnimation(const Animation& animation, Skeleton& skeleton, float time, bool loop, float alpha) {
    if (loop && animation.duration > 0) time = std::fmod(time, animation.duration);
    pose(animation, skeleton, time, [alpha](const Timeline&) { return alpha; });
}

float TrackEntry::animationTime() const {
    float d = animation->duration;
    float t = std::max(0.f, trackTime);
    if (d <= 0) return 0;
    return loop ? std::fmod(t, d) : std::min(t, d);
}

bool TrackEntry::isEmpty() const { return animation == &AnimationState::emptyAnimation(); }

const Animation& AnimationState::emptyAnimation() {
    static const Animation empty;
    return empty;
}

AnimationState::AnimationState(std::shared_ptr<const SkeletonData> data) : _data(std::move(data)) {
    if (!_data) fail("an animation state needs skeleton data");
    _boneKeyed.assign(_data->bones.size(), 0);
    _slotKeyed.assign(_data->slots.size(), 0);
}

const Animation& AnimationState::find(std::string_view name) const {
    auto* a = _data->findAnimation(name);
    if (!a) fail("no animation " + std::string(name) + " in skeleton " + _data->name);
    return *a;
}

std::shared_ptr<TrackEntry>& AnimationState::slot(int track) {
    if (track < 0 || track > 64) fail("track " + std::to_string(track) + " out of range");
    if (static_cast<size_t>(track) >= _tracks.size()) _tracks.resize(static_cast<size_t>(track) + 1);
    return _tracks[static_cast<size_t>(track)];
}

TrackEntry* AnimationState::current(int track) const {
    if (track < 0 || static_cast<size_t>(track) >= _tracks.size()) return nullptr;
    return _tracks[static_cast<size_t>(track)].get();
}

std::shared_ptr<TrackEntry> AnimationState::newEntry(int track, const Animation& animation, bool loop) {
    auto e = std::make_shared<TrackEntry>();
    e->animation = &animation;
    e->track = track;
    e->loop = loop;
    e->_data = _data;
    return e;
}

void AnimationState::setMix(std::string_view from, std::string_view to, float duration) {
    std::string key = std::string(from) + "\n" + std::string(to);
    for (auto& m : _mixes)
        if (m.first == key) {
            m.second = duration;
            return;
        }
    _mixes.emplace_back(std::move(key), duration);
}

float AnimationState::mixFor(const Animation* from, const Animation* to) const {
    if (!from || !to) return defaultMix;
    std::string key = from->name + "\n" + to->name;
    for (auto& m : _mixes)
        if (m.first == key) return m.second;
    return defaultMix;
}

void AnimationState::stop(TrackEntry& e, bool interrupted) {
    e._stopped = true;
    // Stopped by a handler: what it had reached but not yet told is dropped. Stopped by the state moving on, what
    // it reached before is still told.
    if (_draining) e._silenced = true;
    if (interrupted) _notes.push_back({Note::Kind::Interrupt, e.shared_from_this()});
}

void AnimationState::replace(int track, std::shared_ptr<TrackEntry> next) {
    auto& cur = slot(track);
    if (cur) {
        stop(*cur, true);
        if (auto from = std::move(cur->_mixingFrom); from && !from->_ended) {
            from->_ended = true;
            _notes.push_back({Note::Kind::End, from});
        }
        // The old entry stays for the pose of a crossfade (a mix may be set on the new entry after this call);
        // without a mix at this moment it is told its end at once.
        next->_mixingFrom = cur;
        if (next->mixDuration <= 0) {
            cur->_ended = true;
            _notes.push_back({Note::Kind::End, cur});
        }
        cur->_next.reset();
    }
    cur = std::move(next);
    _notes.push_back({Note::Kind::Start, cur});
}

TrackEntry& AnimationState::setAnimation(int track, std::string_view name, bool loop) {
    const Animation& a = find(name);
    auto e = newEntry(track, a, loop);
    auto* cur = current(track);
    e->mixDuration = mixFor(cur ? cur->animation : nullptr, &a);
    replace(track, e);
    drain();
    return *e;
}

TrackEntry& AnimationState::addAnimation(int track, std::string_view name, bool loop, float delay) {
    const Animation& a = find(name);
    auto e = newEntry(track, a, loop);
    e->delay = delay;
    auto& cur = slot(track);
    if (!cur) {
        e->trackTime = delay > 0 ? -delay : 0;
        replace(track, e);
        drain();
        return *e;
    }
    TrackEntry* last = cur.get();
    while (last->_next) last = last->_next.get();
    e->mixDuration = mixFor(last->animation, &a);
    last->_next = e;
    return *e;
}

TrackEntry& AnimationState::setEmptyAnimation(int track, float mix) {
    auto e = newEntry(track, emptyAnimation(), false);
    e->mixDuration = mix;
    replace(track, e);
    drain();
    return *e;
}

TrackEntry& AnimationState::addEmptyAnimation(int track, float mix, float delay) {
    auto& cur = slot(track);
    if (!cur) return setEmptyAnimation(track, mix);
    auto e = newEntry(track, emptyAnimation(), false);
    e->mixDuration = mix;
    e->delay = delay;
    TrackEntry* last = cur.get();
    while (last->_next) last = last->_next.get();
    last->_next = e;
    return *e;
}

void AnimationState::clearTrack(int track) {
    if (track < 0 || static_cast<size_t>(track) >= _tracks.size()) return;
    auto cur = std::move(_tracks[static_cast<size_t>(track)]);
    if (!cur) return;
    stop(*cur, false);
    if (auto from = std::move(cur->_mixingFrom); from && !from->_ended) {
        from->_ended = true;
        _notes.push_back({Note::Kind::End, from});
    }
    cur->_next.reset();
    cur->_ended = true;
    _notes.push_back({Note::Kind::End, cur});
    drain();
}

void AnimationState::clearTracks() {
    bool was = _draining;
    _draining = true;  // one drain for all tracks
    for (int i = 0; i < trackCount(); ++i) clearTrack(i);
    _draining = was;
    drain();
}

void AnimationState::advance(TrackEntry& e, float step) {
    if (step <= 0 || e._stopped) return;
    float t0 = e.trackTime, t1 = t0 + step;
    e.trackTime = t1;
    if (t1 < 0) return;  // still waiting out its delay
    t0 = std::max(t0, 0.f);
    const Animation& a = *e.animation;
    float d = a.duration;
    // The entry is held by its notes; most steps note nothing and need no hold on it.
    std::shared_ptr<TrackEntry> self;
    auto note = [&](Note::Kind kind, const EventKey* key) {
        if (!self) self = e.shared_from_this();
        _notes.push_back({kind, self, key});
    };
    auto fire = [&](float from, float to, bool inclusiveEnd) {
        for (auto& k : a.events)
            if (k.time >= from && (k.time < to || (inclusiveEnd && k.time <= to))) note(Note::Kind::Event, &k);
    };
    if (d <= 0) {
        // Nothing to play through: one completion, and only one.
        if (e.completions == 0) {
            fire(0, 0, true);
            ++e.completions;
            note(Note::Kind::Complete, nullptr);
        }
        return;
    }
    if (!e.loop) {
        if (t0 >= d) return;  // complete already, holding the last pose
        fire(t0, std::min(t1, d), t1 >= d);
        if (t1 >= d) {
            ++e.completions;
            note(Note::Kind::Complete, nullptr);
        }
        return;
    }
    auto k0 = static_cast<long long>(std::floor(t0 / d)), k1 = static_cast<long long>(std::floor(t1 / d));
    if (k1 - k0 > kMaxLoopsPerUpdate) k0 = k1 - kMaxLoopsPerUpdate;
    for (long long k = k0; k <= k1; ++k) {
        float base = static_cast<float>(k) * d;
        float from = k == k0 ? t0 - base : 0;
        bool completes = k < k1;
        fire(from, completes ? d : t1 - base, completes);
        if (completes) {
            ++e.completions;
            note(Note::Kind::Complete, nullptr);
        }
    }
}

void AnimationState::update(float delta) {
    float dt = delta * timeScale;
    if (!(dt >= 0)) return;  // time never runs back (and a NaN moves nothing)
    for (int i = 0; i < trackCount(); ++i) {
        // The track holds its entry, and the entry the next: no handler runs before the drain below, and an entry
        // replaced stays held as the next one's crossfade or by its notes.
        TrackEntry* cur = _tracks[static_cast<size_t>(i)].get();
        if (!cur) continue;
        float remaining = dt;
        // A long step may run through several queued entries; each gets its share, and its moments.
        for (int guard = 0; guard < 64 && cur; ++guard) {
            float speed = cur->timeScale;
            TrackEntry* next = cur->_next.get();
            if (next && speed > 0) {
                float startAt;
                float d = cur->animation->duration;
                if (next->delay > 0)
                    startAt = next->delay;
                else if (cur->loop && d > 0)
                    startAt = d * (std::floor(std::max(0.f, cur->trackTime) / d) + 1);
                else
                    startAt = std::max(0.f, d);
                float need = (startAt - cur->trackTime) / speed;
                if (need <= remaining) {
                    advance(*cur, std::max(0.f, need) * speed);
                    remaining -= std::max(0.f, need);
                    replace(i, cur->_next);
                    cur = next;
                    continue;
                }
            }
            advance(*cur, remaining * speed);
            break;
        }
        // The entry being faded out moves on for its pose only: it fires nothing.
        if (auto& from = cur->_mixingFrom) {
            cur->mixTime += remaining;
            if (from->timeScale > 0) from->trackTime += remaining * from->timeScale;
            if (cur->mixTime >= cur->mixDuration) {
                if (!from->_ended) _notes.push_back({Note::Kind::End, from});
                from->_ended = true;
                from.reset();
            }
        }
    }
    drain();
}

bool AnimationState::apply(Skeleton& skeleton) {
    if (&skeleton.data() != _data.get()) fail("an animation state posed a skeleton of other data");
    auto& bones = _boneNow;
    auto& slots = _slotNow;
    bones.assign(_boneKeyed.size(), 0);
    slots.assign(_slotKeyed.size(), 0);
    bool any = false;
    auto mark = [&](const TrackEntry& e) {
        for (auto& t : e.animation->timelines)
            (onBone(t.kind) ? bones : slots)[static_cast<size_t>(t.target)] |= bitOf(t.kind);
    };
    for (auto& cur : _tracks) {
        if (!cur) continue;
        any = true;
        mark(*cur);
        if (cur->_mixingFrom) mark(*cur->_mixingFrom);
    }
    bool released = false;
    for (auto k : _boneKeyed) released = released || k;
    for (auto k : _slotKeyed) released = released || k;
    if (!any && !released) return false;

    // Everything keyed now or a frame ago starts from the setup pose: what no entry keys any more returns to it.
    for (size_t i = 0; i < bones.size(); ++i) {
        uint8_t m = bones[i] | _boneKeyed[i];
        auto& b = skeleton.bones()[i];
        if (m & kRotate) b.rotation = b.data->rotation;
        if (m & kTranslate) b.x = b.data->x, b.y = b.data->y;
        if (m & kScale) b.scaleX = b.data->scaleX, b.scaleY = b.data->scaleY;
    }
    for (size_t i = 0; i < slots.size(); ++i) {
        uint8_t m = slots[i] | _slotKeyed[i];
        auto& s = skeleton.slots()[i];
        if (m & kColor) s.color = s.data->color;
        if (m & kAttachment) s.attachment = s.chosen;
    }
    std::swap(_boneKeyed, _boneNow);
    std::swap(_slotKeyed, _slotNow);

    for (auto& cur : _tracks) {
        if (!cur) continue;
        if (auto& from = cur->_mixingFrom; from && cur->mixDuration > 0) {
            float f = cur->mixDuration > 0 ? clamp01(cur->mixTime / cur->mixDuration) : 1;
            const Animation* to = cur->animation;
            // What both key is crossfaded by the newer entry's alpha; what only the old one keys fades out.
            pose(*from->animation, skeleton, from->animationTime(),
                 [&](const Timeline& t) { return from->alpha * (keys(*to, t.kind, t.target) ? 1 : 1 - f); });
            float a = cur->alpha * f;
            pose(*cur->animation, skeleton, cur->animationTime(), [a](const Timeline&) { return a; });
            continue;
        }
        float a = cur->alpha;
        pose(*cur->animation, skeleton, cur->animationTime(), [a](const Timeline&) { return a; });
    }
    return true;
}

void AnimationState::drain() {
    if (_draining) return;
    // Most frames note nothing: no handler is called, so the state need not hold on to itself.
    if (_notes.empty()) return;
    _draining = true;
    // Handlers may destroy the figure that owns this state; hold it until the queue is done.
    auto keep = weak_from_this().lock();
    _dropPending = false;
    for (size_t i = 0; i < _notes.size() && !_dropPending; ++i) {
        Note n = _notes[i];
        TrackEntry& e = *n.entry;
        try {
            switch (n.kind) {
                case Note::Kind::Start:
                    e.onStart(e);
                    onStart(e);
                    break;
                case Note::Kind::Interrupt:
                    e.onInterrupt(e);
                    onInterrupt(e);
                    break;
                case Note::Kind::End:
                    e._stopped = true;
                    e.onEnd(e);
                    onEnd(e);
                    break;
                case Note::Kind::Complete:
                    if (e._silenced) break;
                    e.onComplete(e);
                    onComplete(e);
                    break;
                case Note::Kind::Event:
                    if (e._silenced) break;
                    e.onEvent(e, *n.key);
                    if (!e._silenced) onEvent(e, *n.key);
                    break;
            }
        } catch (const std::exception& ex) {
            Log::e("[AnimationState] a handler of {} in {} failed: {}", e.animation->name, _data->name, ex.what());
        }
    }
    _notes.clear();
    _draining = false;
    _dropPending = false;
}

}  // namespace engine
