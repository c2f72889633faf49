/*
 * Builds clips of curves and timed events from JSON, poses an object tree from them and plays them
 * by name. Loading puts the events in order and settles the clip's length, on which both posing
 * and event firing rely. While a clip plays, each update moves the time on, writes the pose and
 * then calls the events passed on the way, so a handler finds the new pose in place. Properties
 * are read and written through one pair of helpers, and a colour's graphic is looked up only when
 * it is needed.
 */
#include "engine/animation/AnimationClip.h"

#include <optional>

#include "engine/core/Log.h"
#include "engine/json/Json.h"
#include "engine/render/Canvas.h"
#include "engine/render/Graphic.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Time.h"

namespace engine {

namespace {
/// An object's graphic, looked for once however many of its colours a clip drives.
struct GraphicOf {
    GameObject& object;
    Graphic* graphic = nullptr;
    // Tells "not looked for yet" from "looked for and not there", so an object without a graphic
    // is searched only once.
    bool looked = false;
    Graphic* operator()() {
        if (!looked) graphic = object.getComponent<Graphic>();
        looked = true;
        return graphic;
    }
};

float readFrom(GameObject& o, ClipProperty p, GraphicOf& graphic) {
    Vec3 pos = o.localPosition(), rot = o.localEulerAngles(), sc = o.localScale();
    // Without a graphic a colour reads as the default Color, not as an error.
    auto colour = [&] {
        auto* g = graphic();
        return g ? g->color : Color{};
    };
    switch (p) {
        case ClipProperty::PositionX:
            return pos.x;
        case ClipProperty::PositionY:
            return pos.y;
        case ClipProperty::PositionZ:
            return pos.z;
        case ClipProperty::RotationX:
            return rot.x;
        case ClipProperty::RotationY:
            return rot.y;
        case ClipProperty::RotationZ:
            return rot.z;
        case ClipProperty::ScaleX:
            return sc.x;
        case ClipProperty::ScaleY:
            return sc.y;
        case ClipProperty::ScaleZ:
            return sc.z;
        case ClipProperty::ColorR:
            return colour().r;
        case ClipProperty::ColorG:
            return colour().g;
        case ClipProperty::ColorB:
            return colour().b;
        case ClipProperty::ColorA:
            return colour().a;
        case ClipProperty::Alpha:
            if (auto* group = o.getComponent<CanvasGroup>()) return group->alpha;
            return colour().a;
        case ClipProperty::Active:
            return o.activeSelf() ? 1.f : 0.f;
    }
    return 0;
}

// Only the colours look for the object's graphic: most curves move, turn or scale.
void writeTo(GameObject& o, ClipProperty p, float v, GraphicOf& graphic) {
    // Changes one axis of a copy, so the other two keep their current values. The axis is the
    // distance from the X property: RotationY less RotationX gives 1, which is y. X, Y and Z of
    // each group must therefore stay adjacent and in that order in ClipProperty.
    auto withVec = [&](Vec3 value, int axis) {
        (axis == 0 ? value.x : axis == 1 ? value.y : value.z) = v;
        return value;
    };
    switch (p) {
        case ClipProperty::PositionX:
        case ClipProperty::PositionY:
        case ClipProperty::PositionZ:
            o.setLocalPosition(
                withVec(o.localPosition(), static_cast<int>(p) - static_cast<int>(ClipProperty::PositionX)));
            break;
        case ClipProperty::RotationX:
        case ClipProperty::RotationY:
        case ClipProperty::RotationZ:
            o.setLocalEulerAngles(
                withVec(o.localEulerAngles(), static_cast<int>(p) - static_cast<int>(ClipProperty::RotationX)));
            break;
        case ClipProperty::ScaleX:
        case ClipProperty::ScaleY:
        case ClipProperty::ScaleZ:
            o.setLocalScale(withVec(o.localScale(), static_cast<int>(p) - static_cast<int>(ClipProperty::ScaleX)));
            break;
        case ClipProperty::ColorR:
            if (auto* g = graphic()) g->color.r = v;
            break;
        case ClipProperty::ColorG:
            if (auto* g = graphic()) g->color.g = v;
            break;
        case ClipProperty::ColorB:
            if (auto* g = graphic()) g->color.b = v;
            break;
        case ClipProperty::ColorA:
            if (auto* g = graphic()) g->color.a = v;
            break;
        case ClipProperty::Alpha:
            if (auto* group = o.getComponent<CanvasGroup>())
                group->alpha = v;
            else if (auto* g = graphic())
                g->color.a = v;
            break;
        case ClipProperty::Active:
            o.setActive(v > 0.5f);
            break;
    }
}
}  // namespace

float readProperty(GameObject& o, ClipProperty p) {
    GraphicOf graphic{o};
    return readFrom(o, p, graphic);
}

void writeProperty(GameObject& o, ClipProperty p, float v) {
    GraphicOf graphic{o};
    writeTo(o, p, v, graphic);
}

std::shared_ptr<AnimationClip> AnimationClip::fromJson(const Json& j, std::string name) {
    auto c = std::make_shared<AnimationClip>();
    c->name = std::move(name);
    c->loop = j["loop"].exists() && j["loop"].asBool();
    // Gathers the latest key or event time, which becomes the length when the JSON gives none:
    // keys ending at 1 and an event at 1.2 make 1.2.
    float last = 0;
    for (auto cj : j["curves"].orEmpty().elements()) {
        Curve curve;
        curve.path = cj["path"].exists() ? cj["path"].asText() : "";
        auto prop = enumTryParse<ClipProperty>(cj.at("property").text());
        if (!prop) fail("clip " + c->name + ": unknown property " + cj.at("property").asText());
        curve.property = *prop;
        curve.keys = KeyCurve::fromJson(cj.at("keys"));
        last = std::max(last, curve.keys.duration());
        c->curves.push_back(std::move(curve));
    }
    for (auto ej : j["events"].orEmpty().elements()) {
        ClipEvent e{ej.at("time").asFloat(), ej.at("function").asText(),
                    ej["argument"].exists() ? ej["argument"].asText() : ""};
        if (e.time < 0) fail("clip " + c->name + ": an event before the start");
        last = std::max(last, e.time);
        c->events.push_back(std::move(e));
    }
    // An insertion sort that swaps only on a strictly earlier time, so events of equal time keep
    // their order from the JSON.
    for (size_t i = 1; i < c->events.size(); ++i)
        for (size_t k = i; k > 0 && c->events[k].time < c->events[k - 1].time; --k)
            std::swap(c->events[k], c->events[k - 1]);
    // A given length wins even when it is shorter than the last key. Zero is accepted, and such a
    // clip does not wrap even when it loops.
    c->length = j["length"].exists() ? j["length"].asFloat() : last;
    if (c->length < 0) fail("clip " + c->name + ": negative length");
    return c;
}

void AnimationClip::sample(GameObject& root, float time, float weight) const {
    // With a length of 1, time 2.5 samples at 0.5 and time 1 at the start again. A time below zero
    // holds the first pose.
    if (loop && length > 0) time = std::fmod(std::max(0.f, time), length);
    // The curves of one object follow each other: its path is followed, and its graphic looked for, once for all
    // of them. Switching an object on or off may run its components' code, which may change the tree: the next
    // curve looks again.
    const std::string* path = nullptr;
    GameObject* target = nullptr;
    std::optional<GraphicOf> graphic;
    for (auto& c : curves) {
        if (!path || c.path != *path) {
            path = &c.path;
            target = c.path.empty() ? &root : root.find(c.path);
            if (target) graphic.emplace(*target);
        }
        // A path that leads to no object skips its curves; the rest of the clip still plays.
        if (!target) continue;
        float v = c.keys.evaluate(time);
        // The mix starts from the value the object has now: 10 there, 30 on the curve and a weight
        // of 0.25 give 15.
        if (weight < 1 && c.property != ClipProperty::Active)
            v = lerp(readFrom(*target, c.property, *graphic), v, weight);
        // On and off cannot be blended, so the switch is applied only from half weight upwards.
        if (c.property == ClipProperty::Active && weight < 0.5f) continue;
        writeTo(*target, c.property, v, *graphic);
        if (c.property == ClipProperty::Active) path = nullptr;
    }
}

bool AnimationClip::fireEvents(GameObject& root, float from, float to) const {
    if (events.empty() || to <= from) return true;
    // A called method may destroy the root, so the handle is asked before the root is touched
    // again.
    auto life = root.handle();
    auto call = [&](const ClipEvent& e) {
        if (!life.alive()) return false;
        if (!root.sendMessage(e.function, e.argument))
            Log::w("[AnimationClip] no receiver for {} of clip {} on {}", e.function, name, root.path());
        // Being switched off or marked for destruction also ends the firing, not only being gone.
        return life.alive() && !root.isDestroying() && root.activeInHierarchy();
    };
    if (!loop || length <= 0) {
        for (auto& e : events)
            if (e.time >= from && e.time < to)
                if (!call(e)) return false;
        return true;
    }
    auto k0 = static_cast<long long>(std::floor(from / length)), k1 = static_cast<long long>(std::floor(to / length));
    // Bounds the work when a long step meets a very short clip; the oldest rounds are dropped.
    if (k1 - k0 > 1000) k0 = k1 - 1000;
    // Each round gets its own window in clip time. With length 1, going from 0.8 to 1.3 covers 0.8
    // to 1 in round 0, then 0 to 0.3 in round 1.
    for (long long k = k0; k <= k1; ++k) {
        float base = static_cast<float>(k) * length;
        float a = std::max(from - base, 0.f), b = std::min(to - base, length);
        // A round run to its end includes an event lying exactly at the length, which the
        // half-open window would leave out. An event beyond the length is not called while
        // looping.
        bool whole = k < k1;
        for (auto& e : events)
            if (e.time >= a && (e.time < b || (whole && e.time <= length)))
                if (!call(e)) return false;
    }
    return true;
}

const AnimationClip* ClipAnimation::clip(std::string_view name) const {
    for (auto& c : clips)
        if (c && c->name == name) return c.get();
    return nullptr;
}

float ClipAnimation::length(std::string_view name) const {
    auto* c = clip(name);
    return c ? c->length : 0;
}

bool ClipAnimation::play(std::string_view name) {
    auto* c = clip(name);
    // An unknown name leaves the clip that was current, and its playing state, untouched.
    if (!c) {
        Log::w("[ClipAnimation] {} has no clip {}", gameObject().path(), name);
        return false;
    }
    // A bare pointer to a clip held by the list: the clip must stay alive for as long as it is
    // current.
    _clip = c;
    _time = 0;
    _playing = true;
    // Shows the first pose at once instead of at the next update. Events at time 0 wait for that
    // update, whose window starts at 0.
    c->sample(gameObject(), 0);
    return true;
}

// Keeps the clip, its time and the pose reached; a later play starts from the beginning.
void ClipAnimation::stop() { _playing = false; }

void ClipAnimation::rewind() {
    _time = 0;
    if (_clip) _clip->sample(gameObject(), 0);
}

void ClipAnimation::onEnable() {
    if (!playOnEnable.empty()) play(playOnEnable);
}

void ClipAnimation::update() {
    if (!_clip || !_playing) return;
    float dt = (unscaledTime ? Time::unscaledDeltaTime : Time::deltaTime) * speed;
    float from = _time;
    // A looping clip's time is not wrapped here, because the event firing counts rounds from it
    // and sampling takes the remainder itself.
    _time += dt;
    const AnimationClip* c = _clip;
    // Stepping from 0.95 to 1.05 in a clip of length 1 lands on 1, so the last pose is drawn
    // exactly. Playing ends before the events are called, so a handler that starts a clip again is
    // not overruled.
    if (!c->loop && _time >= c->length) {
        _time = c->length;
        _playing = false;
    }
    c->sample(gameObject(), _time);
    // Comes last because a handler may start another clip or destroy this object; no member is
    // used after it.
    c->fireEvents(gameObject(), from, c->loop ? _time : (_playing ? _time : c->length + 1e-6f));
}

}  // namespace engine
