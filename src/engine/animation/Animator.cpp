/*
 * Builds animator controllers from JSON and runs them on a game object. Loading resolves names to
 * indices and prepares, per state, the lists of transitions that can leave it. At run time the
 * setters write floats into one value table, and a frame's `advance` takes the layers in order: it
 * moves their clocks, fires clip events, tries transitions against that table, and poses the
 * object once at the end. `rebind` has to fill the values and layers before a frame can run, so
 * `awake`, `play` and `advance` call it when the controller has not been entered yet. A version
 * number on the values lets a layer skip conditions that have already failed.
 */
#include "engine/animation/Animator.h"

#include <algorithm>
#include <bit>
#include <cstdint>
#include <limits>

#include "engine/core/Dict.h"
#include "engine/core/Log.h"
#include "engine/json/Json.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Time.h"

namespace engine {

// Linear search by exact name; -1 when nothing matches, which callers must test before indexing.
int AnimatorController::Layer::findState(std::string_view n) const {
    for (size_t i = 0; i < states.size(); ++i)
        if (states[i].name == n) return static_cast<int>(i);
    return -1;
}

int AnimatorController::findParameter(std::string_view n) const {
    for (size_t i = 0; i < parameters.size(); ++i)
        if (parameters[i].name == n) return static_cast<int>(i);
    return -1;
}

std::shared_ptr<const AnimatorController> AnimatorController::parse(std::string_view text) {
    return fromJson(Json::parse(text));
}

// The order of reading matters: parameters and clips come before the layers, and a layer's states
// before its default and transitions, because each later part looks up names in the earlier ones.
// An unknown or missing name fails the whole load, so a finished controller holds only valid
// indices.
std::shared_ptr<const AnimatorController> AnimatorController::fromJson(const Json& j) {
    auto c = std::make_shared<AnimatorController>();
    for (auto [name, value] : j["parameters"].orEmpty().members()) {
        Parameter p;
        p.name = std::string(name);
        // A parameter is written either as a bare type name or as an object with a type and an
        // optional default.
        Json type = value.isObject() ? value.at("type") : value;
        auto t = enumTryParse<AnimatorParameterType>(type.text());
        if (!t) fail("animator parameter " + p.name + ": unknown type " + type.asText());
        p.type = *t;
        // Values of all types are held as floats, so a default of true becomes 1 and false becomes
        // 0.
        if (value.isObject() && value["default"].exists())
            p.defaultValue =
                value["default"].isBool() ? (value["default"].asBool() ? 1.f : 0.f) : value["default"].asFloat();
        c->parameters.push_back(std::move(p));
    }
    Dict<std::string, std::shared_ptr<const AnimationClip>> clips;
    for (auto [name, value] : j["clips"].orEmpty().members())
        clips.set(std::string(name), AnimationClip::fromJson(value, std::string(name)));
    for (auto lj : j.at("layers").elements()) {
        Layer layer;
        layer.name = lj.at("name").asText();
        layer.defaultWeight = lj["weight"].exists() ? lj["weight"].asFloat() : 1;
        for (auto sj : lj.at("states").elements()) {
            State s;
            s.name = sj.at("name").asText();
            s.nameHash = Animator::stringToHash(s.name);
            if (sj["clip"].exists()) {
                auto* clip = clips.find(sj["clip"].asText());
                if (!clip) fail("animator state " + s.name + ": unknown clip " + sj["clip"].asText());
                s.clip = *clip;
                // The clip's own loop flag is the starting value; a "loop" on the state, read
                // next, overrides it.
                s.loop = s.clip->loop;
            }
            if (sj["loop"].exists()) s.loop = sj["loop"].asBool();
            if (sj["speed"].exists()) s.speed = sj["speed"].asFloat();
            if (sj["speedParameter"].exists()) {
                s.speedParameter = c->findParameter(sj["speedParameter"].text());
                if (s.speedParameter < 0) fail("animator state " + s.name + ": unknown speed parameter");
            }
            if (sj["tag"].exists()) s.tag = sj["tag"].asInt();
            // Checked before the push, so the search sees only the states already added and the
            // new one cannot match itself.
            if (layer.findState(s.name) >= 0) fail("animator layer " + layer.name + ": a second state " + s.name);
            layer.states.push_back(std::move(s));
        }
        if (layer.states.empty()) fail("animator layer " + layer.name + " has no state");
        if (lj["default"].exists()) {
            layer.defaultState = layer.findState(lj["default"].text());
            if (layer.defaultState < 0) fail("animator layer " + layer.name + ": unknown default state");
        }
        for (auto tj : lj["transitions"].orEmpty().elements()) {
            Transition t;
            auto from = tj.at("from").asText();
            // -1 stands both for "any" and for a name that was not found, so the check below has
            // to compare the text as well.
            t.from = from == "any" ? -1 : layer.findState(from);
            t.to = layer.findState(tj.at("to").text());
            if ((t.from < 0 && from != "any") || t.to < 0)
                fail("animator layer " + layer.name + ": a transition " + from + " -> " + tj.at("to").asText() +
                     " names an unknown state");
            if (tj["exitTime"].exists()) {
                // The flag, not the number, tells whether a transition waits: without it
                // `exitTime` is ignored, even though it defaults to 1.
                t.hasExitTime = true;
                t.exitTime = tj["exitTime"].asFloat();
            }
            if (tj["duration"].exists()) t.duration = tj["duration"].asFloat();
            for (auto cj : tj["conditions"].orEmpty().elements()) {
                // A condition is an array of parameter, mode and an optional threshold, as in
                // ["atk_spd", "Greater", 0]; the threshold stays 0 when left out.
                Condition cond;
                cond.parameter = c->findParameter(cj[0].text());
                if (cond.parameter < 0) fail("animator transition: unknown parameter " + cj[0].asText());
                auto mode = enumTryParse<AnimatorConditionMode>(cj[1].text());
                if (!mode) fail("animator transition: unknown condition " + cj[1].asText());
                cond.mode = *mode;
                if (cj.size() > 2) cond.threshold = cj[2].asFloat();
                t.conditions.push_back(cond);
            }
            layer.transitions.push_back(std::move(t));
        }
        // The frame's search for a way out of a state looks only at the transitions that can take it.
        layer.transitionsFrom.resize(layer.states.size());
        layer.exitsFrom.resize(layer.states.size());
        // Infinity means that no exit time can be reached, so the comparison in `advance` turns
        // such a state away without a special case.
        layer.firstExitFrom.assign(layer.states.size(), std::numeric_limits<float>::infinity());
        for (size_t state = 0; state < layer.states.size(); ++state)
            for (size_t i = 0; i < layer.transitions.size(); ++i) {
                const Transition& t = layer.transitions[i];
                // A transition with a source belongs to that state alone; one from any state
                // belongs to all but its destination. With states entry, idle, dead and
                // transitions entry -> idle (exit time 1) and any -> dead, the lists are {0, 1},
                // {1} and {}, and only entry gets an exit, at 1. Indices keep the order of the
                // file, and `advance` takes the first that opens.
                if (t.from >= 0 ? t.from != static_cast<int>(state) : t.to == static_cast<int>(state)) continue;
                layer.transitionsFrom[state].push_back(static_cast<int>(i));
                if (!t.hasExitTime) continue;
                layer.exitsFrom[state].push_back(static_cast<int>(i));
                layer.firstExitFrom[state] = std::min(layer.firstExitFrom[state], t.exitTime);
            }
        c->layers.push_back(std::move(layer));
    }
    if (c->layers.empty()) fail("an animator needs a layer");
    return c;
}

bool AnimatorStateInfo::isName(std::string_view name) const { return state && state->name == name; }

// The cast may give a negative number; the hash is meant for comparing for equality, not for
// ordering or indexing.
int Animator::stringToHash(std::string_view name) {
    // 32-bit FNV-1a: stable across runs and machines.
    uint32_t h = 2166136261u;
    for (unsigned char ch : name) {
        h ^= ch;
        h *= 16777619u;
    }
    return static_cast<int>(h);
}

// Clearing `_entered` makes the old values and layer states obsolete. On an inactive object the
// rebind is put off until `awake`, `play` or `advance` needs it.
void Animator::setController(std::shared_ptr<const AnimatorController> controller) {
    _controller = std::move(controller);
    _entered = false;
    if (_controller && isActiveAndEnabled()) rebind();
}

void Animator::awake() {
    if (_controller && !_entered) rebind();
}

// Gives the index of a parameter only when both name and type match. Otherwise the result is -1,
// on which setters do nothing and getters return false or 0. Having no controller is not logged.
int Animator::param(std::string_view name, AnimatorParameterType type) const {
    if (!_controller) return -1;
    int i = _controller->findParameter(name);
    if (i < 0 || _controller->parameters[static_cast<size_t>(i)].type != type) {
        // Once per name: callers set some parameters every frame.
        std::string key = enumName(type) + " " + std::string(name);
        if (std::find(_reported.begin(), _reported.end(), key) == _reported.end()) {
            _reported.push_back(key);
            Log::w("[Animator] {} has no {} parameter {}", gameObject().path(), enumName(type), name);
        }
        return -1;
    }
    return i;
}

// A trigger is a value of 1 that stays until a transition uses it, `resetTrigger` clears it or
// `rebind` restores the defaults.
void Animator::setTrigger(std::string_view n) {
    if (int i = param(n, AnimatorParameterType::Trigger); i >= 0) setValue(i, 1);
}
void Animator::resetTrigger(std::string_view n) {
    if (int i = param(n, AnimatorParameterType::Trigger); i >= 0) setValue(i, 0);
}
void Animator::setBool(std::string_view n, bool v) {
    if (int i = param(n, AnimatorParameterType::Bool); i >= 0) setValue(i, v ? 1.f : 0.f);
}
// Integers share the float table, so they are exact only up to 16777216 in magnitude.
void Animator::setInteger(std::string_view n, int v) {
    if (int i = param(n, AnimatorParameterType::Int); i >= 0) setValue(i, static_cast<float>(v));
}
void Animator::setFloat(std::string_view n, float v) {
    if (int i = param(n, AnimatorParameterType::Float); i >= 0) setValue(i, v);
}
// All writes to a single value must go through here: the version bump is what makes resting layers
// test their conditions again. A write that skipped it could leave a transition shut although its
// conditions hold.
void Animator::setValue(int parameter, float value) {
    // Callers set some parameters every frame to the value they already hold: only a real change can open a way out.
    float& held = _values[static_cast<size_t>(parameter)];
    // Comparing bits rather than values means that storing the same NaN again is no change, while
    // going from 0 to -0 is one.
    if (std::bit_cast<uint32_t>(held) == std::bit_cast<uint32_t>(value)) return;
    held = value;
    ++_valuesVersion;
}
bool Animator::getBool(std::string_view n) const {
    int i = param(n, AnimatorParameterType::Bool);
    return i >= 0 && _values[static_cast<size_t>(i)] != 0;
}
int Animator::getInteger(std::string_view n) const {
    int i = param(n, AnimatorParameterType::Int);
    return i >= 0 ? static_cast<int>(_values[static_cast<size_t>(i)]) : 0;
}
float Animator::getFloat(std::string_view n) const {
    int i = param(n, AnimatorParameterType::Float);
    return i >= 0 ? _values[static_cast<size_t>(i)] : 0;
}
bool Animator::hasParameter(std::string_view n) const { return _controller && _controller->findParameter(n) >= 0; }

namespace {
// Hashes the name of each Float parameter on the way to a match, so the cost grows with their
// number. Parameters of other types are passed over, the first match wins, and a miss is not
// logged, unlike in `param`.
int floatByHash(const AnimatorController* c, int nameHash) {
    if (!c) return -1;
    for (size_t i = 0; i < c->parameters.size(); ++i)
        if (c->parameters[i].type == AnimatorParameterType::Float &&
            Animator::stringToHash(c->parameters[i].name) == nameHash)
            return static_cast<int>(i);
    return -1;
}
}  // namespace

void Animator::setFloat(int nameHash, float v) {
    if (int i = floatByHash(_controller.get(), nameHash); i >= 0) setValue(i, v);
}
float Animator::getFloat(int nameHash) const {
    int i = floatByHash(_controller.get(), nameHash);
    return i >= 0 ? _values[static_cast<size_t>(i)] : 0;
}

int Animator::layerCount() const { return _controller ? static_cast<int>(_controller->layers.size()) : 0; }
int Animator::getLayerIndex(std::string_view n) const {
    for (int i = 0; i < layerCount(); ++i)
        if (_controller->layers[static_cast<size_t>(i)].name == n) return i;
    return -1;
}
float Animator::getLayerWeight(int layer) const {
    return layer >= 0 && layer < static_cast<int>(_layers.size()) ? _layers[static_cast<size_t>(layer)].weight : 0;
}
// The weight is stored as given, without clamping. For layer 0 it has no effect on the pose, since
// `sampleAll` always takes that layer at 1.
void Animator::setLayerWeight(int layer, float weight) {
    if (layer >= 0 && layer < static_cast<int>(_layers.size())) _layers[static_cast<size_t>(layer)].weight = weight;
}

void Animator::rebind() {
    if (!_controller) return;
    _values.clear();
    for (auto& p : _controller->parameters) _values.push_back(p.defaultValue);
    // The table was rebuilt without `setValue`, so the version is moved by hand.
    ++_valuesVersion;
    _layers.assign(_controller->layers.size(), {});
    // Set before the states are entered, because a handler of `onStateEnter` may call `play`,
    // which would otherwise start another rebind.
    _entered = true;
    for (size_t i = 0; i < _layers.size(); ++i) {
        _layers[i].weight = _controller->layers[i].defaultWeight;
        // Duration 0 enters the default state without a crossfade. The handlers run here, when the
        // parameters already hold their defaults.
        enter(static_cast<int>(i), _controller->layers[i].defaultState, 0);
    }
    sampleAll();
}

// Without a controller, or for a layer out of range, the result has a null `state`. Length falls
// back to 1 for a state without a clip, so the division is defined; 3 seconds into a 2-second clip
// gives 1.5.
AnimatorStateInfo Animator::currentState(int layer) const {
    AnimatorStateInfo info;
    if (!_controller || layer < 0 || layer >= static_cast<int>(_layers.size())) return info;
    auto& run = _layers[static_cast<size_t>(layer)];
    auto& s = _controller->layers[static_cast<size_t>(layer)].states[static_cast<size_t>(run.state)];
    info.state = &s;
    info.nameHash = s.nameHash;
    info.tag = s.tag;
    info.length = s.length();
    info.normalizedTime = run.time / s.length();
    return info;
}

bool Animator::isInTransition(int layer) const {
    return layer >= 0 && layer < static_cast<int>(_layers.size()) && _layers[static_cast<size_t>(layer)].fromState >= 0;
}

// Cuts to the state without testing transitions and drops a crossfade in progress. The pose is
// updated at once instead of at the next frame.
bool Animator::play(std::string_view state, int layer, float normalizedTime) {
    if (!_controller || layer < 0 || layer >= layerCount()) return false;
    if (!_entered) rebind();
    int s = _controller->layers[static_cast<size_t>(layer)].findState(state);
    if (s < 0) {
        Log::w("[Animator] {} has no state {}", gameObject().path(), state);
        return false;
    }
    enter(layer, s, 0);
    auto& run = _layers[static_cast<size_t>(layer)];
    // Must follow `enter`, which sets the time to 0. A share of 0.5 in a 2-second clip becomes 1
    // second.
    run.time = normalizedTime * _controller->layers[static_cast<size_t>(layer)].states[static_cast<size_t>(s)].length();
    sampleAll();
    return true;
}

// Multiplies the state's speed, the animator's and, if named, the parameter's current value; a
// parameter at 0 therefore freezes the state's clock.
float Animator::stateSpeed(const AnimatorController::State& s) const {
    float v = s.speed * speed;
    if (s.speedParameter >= 0) v *= _values[static_cast<size_t>(s.speedParameter)];
    return v;
}

// All conditions must hold, and an empty list holds, which is how a transition with only an exit
// time opens. Nothing but parameter values is read here; the quiet check in `advance` depends on
// that.
bool Animator::conditionsHold(const AnimatorController::Transition& t) const {
    for (auto& c : t.conditions) {
        float v = _values[static_cast<size_t>(c.parameter)];
        bool ok = false;
        switch (c.mode) {
            case AnimatorConditionMode::If:
                ok = v != 0;
                break;
            case AnimatorConditionMode::IfNot:
                ok = v == 0;
                break;
            case AnimatorConditionMode::Greater:
                ok = v > c.threshold;
                break;
            case AnimatorConditionMode::Less:
                ok = v < c.threshold;
                break;
            case AnimatorConditionMode::Equals:
                ok = v == c.threshold;
                break;
            case AnimatorConditionMode::NotEqual:
                ok = v != c.threshold;
                break;
        }
        if (!ok) return false;
    }
    return true;
}

// Makes `state` current at time 0. With a positive duration the state being left is kept as the
// source of a crossfade, replacing an earlier source; otherwise it is dropped at once.
void Animator::enter(int layer, int state, float duration) {
    auto& run = _layers[static_cast<size_t>(layer)];
    if (duration > 0) {
        run.fromState = run.state;
        run.fromTime = run.time;
        run.blend = 0;
        run.blendDuration = duration;
    } else {
        run.fromState = -1;
    }
    run.state = state;
    run.time = 0;
    // Entering the same state again would still match the remembered one, so it is cleared to have
    // all its ways out tried afresh.
    run.quietState = -1;
    // Comes last, when the layer is consistent, because handlers may call back into the animator.
    // Callers must not rely on the layer still being in `state` afterwards.
    onStateEnter(*this, layer, currentState(layer));
}

void Animator::update() { advance(unscaledTime ? Time::unscaledDeltaTime : Time::deltaTime); }

// Moves the layers one by one, then poses. An event or entry handler may destroy or disable the
// object; the method then returns at once, without touching the remaining layers or the pose.
void Animator::advance(float delta) {
    if (!_controller) return;
    if (!_entered) rebind();
    // The animator's life is taken only before something outside may run (a clip's events, a state's entry): most
    // frames of most animators call nothing, and taking it costs two atomic counts.
    decltype(weak_from_this()) life;
    bool held = false;
    auto hold = [&] {
        if (!held) life = weak_from_this();
        held = true;
    };
    // The order of the tests matters: once the life has been taken, it is checked before any
    // member is used. Until then nothing outside has run, so the object is known to exist.
    auto alive = [&] { return (!held || !life.expired()) && isActiveAndEnabled() && !gameObject().isDestroying(); };
    for (size_t li = 0; li < _layers.size(); ++li) {
        auto& layerData = _controller->layers[li];
        auto& run = _layers[li];
        auto& s = layerData.states[static_cast<size_t>(run.state)];
        float from = run.time;
        run.time += delta * stateSpeed(s);
        if (run.fromState >= 0) {
            auto& fs = layerData.states[static_cast<size_t>(run.fromState)];
            run.fromTime += delta * stateSpeed(fs);
            // The blend runs in plain seconds of `delta`, not scaled by either state's speed,
            // while both states' clocks go on at their own.
            run.blend += delta;
            if (run.blend >= run.blendDuration) run.fromState = -1;
        }
        // Clip moments of the layer's state, once each (the layers that weigh nothing are silent).
        if (s.clip && (li == 0 || run.weight > 0)) {
            float len = s.clip->length;
            float to = run.time;
            // Only the window for events is cut here; `run.time` keeps growing, so exit times
            // above 1 can still be reached. A one-shot clip of length 1 going from 0.9 to 1.2
            // fires over 0.9 to 1.000001.
            if (!s.loop && len > 0 && from < len && to >= len) to = len + 1e-6f;
            // A one-shot that had already ended gets an empty window, so its last events are not
            // fired again.
            if (!s.loop && from >= len && len > 0) to = from;
            if (!s.clip->events.empty()) hold();
            if (!s.clip->fireEvents(gameObject(), from, to) || !alive()) return;
            // The address is compared because an event may have called `play`; the transitions
            // worked out for `s` would no longer apply.
            if (&layerData.states[static_cast<size_t>(_layers[li].state)] != &s) continue;  // an event moved it
        }
        // One transition a frame per layer, and none while a crossfade runs.
        if (run.fromState >= 0) continue;
        auto state = static_cast<size_t>(run.state);
        // Null when the controller has no prepared lists; the loop then goes through all
        // transitions and its own source checks do the filtering.
        const std::vector<int>* leaving =
            state < layerData.transitionsFrom.size() ? &layerData.transitionsFrom[state] : nullptr;
        // Conditions read only the parameters: on the values they failed on last time, they fail again. So only a
        // way out that waits for an exit time it had not reached then can open, once that time has come, and from
        // a state with none (a layer resting in its idle state) nothing can.
        bool quiet = run.quietState == run.state && run.quietVersion == _valuesVersion;
        bool onlyExits = quiet && leaving && state < layerData.exitsFrom.size();
        if (onlyExits && layerData.exitsFrom[state].empty()) continue;
        float normalized = run.time / s.length();
        if (onlyExits) {
            if (normalized < layerData.firstExitFrom[state]) continue;
            leaving = &layerData.exitsFrom[state];
        }
        size_t count = leaving ? leaving->size() : layerData.transitions.size();
        bool left = false;
        for (size_t k = 0; k < count; ++k) {
            auto& t = layerData.transitions[leaving ? static_cast<size_t>((*leaving)[k]) : k];
            if (t.from >= 0 && t.from != run.state) continue;
            if (t.from < 0 && t.to == run.state) continue;
            // An exit-time transition is skipped before its time, and also when it was already
            // tried past that time on the same values. With exit time 0.8, a last reach of 0.7 and
            // 0.9 now, it is tried; if it fails, the reach becomes 0.9 and it waits for a
            // parameter to change. Transitions without an exit time are skipped whenever the layer
            // is quiet.
            if (t.hasExitTime ? normalized < t.exitTime || (quiet && !(run.quietReach < t.exitTime)) : quiet) continue;
            if (!conditionsHold(t)) continue;
            // Triggers are used up only once the whole transition holds, and before `enter`, so
            // its handlers see them cleared. A later layer waiting for the same trigger finds it
            // at 0 in this frame too.
            for (auto& c : t.conditions)
                if (_controller->parameters[static_cast<size_t>(c.parameter)].type == AnimatorParameterType::Trigger)
                    setValue(c.parameter, 0);
            hold();
            enter(static_cast<int>(li), t.to, t.duration);
            if (!alive()) return;
            left = true;
            break;
        }
        if (!left) {
            auto& settled = _layers[li];
            // After a parameter change the earlier reach says nothing about the new values, so it
            // starts over. Otherwise the furthest point is kept, even if the clock has run
            // backwards.
            if (!quiet) settled.quietReach = normalized;
            settled.quietReach = std::max(settled.quietReach, normalized);
            settled.quietState = settled.state;
            settled.quietVersion = _valuesVersion;
        }
    }
    sampleAll();
}

// Poses the layers from first to last, each laid over the ones before it, without moving time or
// firing events.
void Animator::sampleAll() {
    if (!_controller) return;
    for (size_t li = 0; li < _layers.size(); ++li) {
        auto& run = _layers[li];
        float w = li == 0 ? 1.f : run.weight;
        if (w <= 0) continue;
        auto& layerData = _controller->layers[li];
        auto& s = layerData.states[static_cast<size_t>(run.state)];
        auto timeIn = [](const AnimatorController::State& st, float t) {
            float len = st.clip ? st.clip->length : 0;
            // A one-shot state holds its last moment, since its clock runs on past the end.
            if (!st.loop && len > 0) t = std::min(t, len);
            return t;
        };
        if (run.fromState >= 0) {
            auto& fs = layerData.states[static_cast<size_t>(run.fromState)];
            // The outgoing clip is laid down at the layer's full weight and the incoming one over
            // it at a growing share. With weight 0.8 and 0.05 of 0.2 seconds blended, `f` is 0.25:
            // the old clip gets 0.8, the new one 0.2.
            if (fs.clip) fs.clip->sample(gameObject(), timeIn(fs, run.fromTime), w);
            float f = run.blendDuration > 0 ? clamp01(run.blend / run.blendDuration) : 1;
            if (s.clip) s.clip->sample(gameObject(), timeIn(s, run.time), w * f);
        } else if (s.clip) {
            s.clip->sample(gameObject(), timeIn(s, run.time), w);
        }
    }
}

}  // namespace engine
