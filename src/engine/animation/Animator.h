#pragma once
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/animation/AnimationClip.h"
#include "engine/core/Event.h"
#include "engine/scene/Component.h"

namespace engine {

class Json;

ENUM(AnimatorParameterType, uint8_t, Float, Int, Bool, Trigger)
ENUM(AnimatorConditionMode, uint8_t, If, IfNot, Greater, Less, Equals, NotEqual)

/// A figure's states and the rules that move between them, as data shared by every figure that uses it.
///
///   {"parameters": {"attackOn": "Trigger", "dead": "Bool", "atk_spd": {"type": "Float", "default": 1}},
///    "clips": {"entry": {"length": 1, "events": [{"time": 1, "function": "AnimEventListener"}]}},
///    "layers": [{"name": "monster_unit", "weight": 1, "default": "entry",
///      "states": [{"name": "entry", "clip": "entry", "speed": 1, "speedParameter": "monster_init_spd", "tag": 0},
///                 {"name": "idle", "loop": true}],
///      "transitions": [{"from": "entry", "to": "idle", "exitTime": 1},
///                      {"from": "any", "to": "dead", "duration": 0.1, "conditions": [["dead", "If"]]},
///                      {"from": "idle", "to": "attack", "conditions": [["attackOn", "If"], ["atk_spd", "Greater",
///                      0]]}]}]}
///
/// A transition with an "exitTime" waits until the state has played that share of its length; one from "any" is
/// tried first, from every state but its own destination. Triggers stay set until a transition uses them.
struct AnimatorController {
    struct Parameter {
        std::string name;
        AnimatorParameterType type = AnimatorParameterType::Float;
        float defaultValue = 0;
    };
    struct Condition {
        int parameter = 0;
        AnimatorConditionMode mode = AnimatorConditionMode::If;
        float threshold = 0;
    };
    struct Transition {
        int from = -1;  // -1: from any state
        int to = 0;
        std::vector<Condition> conditions;
        bool hasExitTime = false;
        float exitTime = 1;
        float duration = 0;  // seconds of crossfade
    };
    struct State {
        std::string name;
        int nameHash = 0;
        std::shared_ptr<const AnimationClip> clip;
        float speed = 1;
        int speedParameter = -1;
        bool loop = false;
        int tag = 0;
        float length() const { return clip && clip->length > 0 ? clip->length : 1; }
    };
    struct Layer {
        std::string name;
        float defaultWeight = 1;
        int defaultState = 0;
        std::vector<State> states;
        std::vector<Transition> transitions;
        /// For each state, the transitions that may leave it, in the order of `transitions`; a controller built
        /// by hand may leave it empty, and every transition is then looked at.
        std::vector<std::vector<int>> transitionsFrom;
        /// For each state, those of its ways out that wait for an exit time, and the earliest of their exit times:
        /// while the parameters stay as they were, only these can open, and none before that time.
        std::vector<std::vector<int>> exitsFrom;
        std::vector<float> firstExitFrom;
        int findState(std::string_view name) const;
    };
    std::vector<Parameter> parameters;
    std::vector<Layer> layers;

    int findParameter(std::string_view name) const;
    /// A GameError names what was wrong.
    static std::shared_ptr<const AnimatorController> fromJson(const Json& json);
    static std::shared_ptr<const AnimatorController> parse(std::string_view text);
};

/// Where a layer is: its state and how far into it.
struct AnimatorStateInfo {
    const AnimatorController::State* state = nullptr;
    int nameHash = 0;
    int tag = 0;
    /// Loops played, and the share of the current one: 1.5 is halfway through the second pass.
    float normalizedTime = 0;
    float length = 0;
    bool isName(std::string_view name) const;
};

/// Runs an AnimatorController on its object: parameters, layers with weights, states that play their clips on the
/// object and its children, and transitions. Clip events call methods by name on the object. Every layer runs its
/// states and tells their entry whatever it weighs; the first layer always weighs fully, the others lay their clips
/// over it by their weight and are silent while they weigh nothing.
class Animator : public Component {
    COMPONENT(Animator)
public:
    /// The hash a state name is known by, as `AnimatorStateInfo::nameHash` gives it.
    static int stringToHash(std::string_view name);

    void setController(std::shared_ptr<const AnimatorController> controller);
    const AnimatorController* controller() const { return _controller.get(); }

    void setTrigger(std::string_view name);
    void resetTrigger(std::string_view name);
    void setBool(std::string_view name, bool value);
    void setInteger(std::string_view name, int value);
    void setFloat(std::string_view name, float value);
    bool getBool(std::string_view name) const;
    int getInteger(std::string_view name) const;
    float getFloat(std::string_view name) const;
    /// The same by the parameter's hash (`stringToHash`), for callers that set a parameter every frame.
    void setFloat(int nameHash, float value);
    float getFloat(int nameHash) const;
    bool hasParameter(std::string_view name) const;

    int layerCount() const;
    int getLayerIndex(std::string_view name) const;
    float getLayerWeight(int layer) const;
    void setLayerWeight(int layer, float weight);

    /// Jumps to a state of a layer at a share of its length; false for an unknown state.
    bool play(std::string_view state, int layer = 0, float normalizedTime = 0);
    /// Parameters, weights and states back to their defaults; the default states are entered again.
    void rebind();
    AnimatorStateInfo currentState(int layer) const;
    bool isInTransition(int layer) const;

    float speed = 1;
    bool unscaledTime = false;

    /// Raised each time a layer enters a state (the default states too, on start and rebind).
    Event<Animator&, int, const AnimatorStateInfo&> onStateEnter;

    /// Moves the machine by `delta` seconds; the update does this with the frame's time.
    void advance(float delta);

protected:
    void awake() override;
    void update() override;

private:
    struct LayerRun {
        int state = 0;
        float time = 0;
        float weight = 1;
        int fromState = -1;
        float fromTime = 0;
        float blend = 0, blendDuration = 0;
        // The state and the parameters' version at which no transition could leave it, and the furthest share of
        // its length it had then played: until the state or the parameters change, only a transition that waits
        // for a later exit time can open.
        int quietState = -1;
        uint32_t quietVersion = 0;
        float quietReach = 0;
    };
    int param(std::string_view name, AnimatorParameterType type) const;
    float stateSpeed(const AnimatorController::State& s) const;
    bool conditionsHold(const AnimatorController::Transition& t) const;
    void setValue(int parameter, float value);
    void enter(int layer, int state, float duration);
    void sampleAll();

    std::shared_ptr<const AnimatorController> _controller;
    std::vector<float> _values;
    uint32_t _valuesVersion = 0;  // bumped whenever `_values` may have changed
    std::vector<LayerRun> _layers;
    bool _entered = false;
    mutable std::vector<std::string> _reported;  // unknown parameters already logged
};

}  // namespace engine
