#pragma once
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/animation/KeyCurve.h"
#include "engine/core/Enum.h"
#include "engine/scene/Component.h"

namespace engine {

class GameObject;
class Json;

/// What a clip curve drives on its object. Colours are those of the object's graphic; alpha is its canvas group's
/// when it has one, else its graphic's; active is on above one half.
ENUM(ClipProperty, uint8_t, PositionX, PositionY, PositionZ, RotationX, RotationY, RotationZ, ScaleX, ScaleY, ScaleZ,
     ColorR, ColorG, ColorB, ColorA, Alpha, Active)

float readProperty(GameObject& object, ClipProperty property);
void writeProperty(GameObject& object, ClipProperty property, float value);

/// A moment of a clip that calls a method by name on the clip's object: every component there is offered the
/// message with the argument.
struct ClipEvent {
    float time = 0;
    std::string function;
    std::string argument;
};

/// Curves over the properties of an object and its children, and events, over a length of time.
///
///   {"length": 1.0, "loop": false,
///    "curves": [{"path": "Body/Arm", "property": "RotationZ", "keys": [[0, 0], [0.5, 30, 0, 0], [1, 0]]}],
///    "events": [{"time": 0.9, "function": "AnimEventListener", "argument": ""}]}
///
/// A path is a list of child names from the clip's object ("" is the object itself).
struct AnimationClip {
    struct Curve {
        std::string path;
        ClipProperty property = ClipProperty::PositionX;
        KeyCurve keys;
    };
    std::string name;
    float length = 0;
    bool loop = false;
    std::vector<Curve> curves;
    std::vector<ClipEvent> events;  // by time

    static std::shared_ptr<AnimationClip> fromJson(const Json& json, std::string name);
    /// Writes the curves at `time` onto the objects below `root`, mixing `weight` of them into the current values.
    void sample(GameObject& root, float time, float weight = 1) const;
    /// Calls the events whose time lies in [from, to) of clip time, looping as the clip does; every one once (a
    /// caller that reaches the end of a clip that does not loop passes a `to` just past its length). Returns false
    /// when the root died in a call, so the caller stops.
    bool fireEvents(GameObject& root, float from, float to) const;
};

/// Plays clips on its object by name: the plain clip player with its speed, for effects that need no states.
class ClipAnimation : public Component {
    COMPONENT(ClipAnimation)
public:
    std::vector<std::shared_ptr<const AnimationClip>> clips;
    /// Played when the object is first enabled, when set.
    std::string playOnEnable;
    float speed = 1;
    bool unscaledTime = false;

    /// Starts the clip from its beginning; false for an unknown name.
    bool play(std::string_view name);
    void stop();
    /// Back to the current clip's start, its first pose drawn; playing or not, it stays so.
    void rewind();
    bool isPlaying() const { return _clip && _playing; }
    const AnimationClip* clip(std::string_view name) const;
    const AnimationClip* current() const { return _clip; }
    float time() const { return _time; }
    /// Seconds the clip of that name lasts; 0 for an unknown one.
    float length(std::string_view name) const;

protected:
    void onEnable() override;
    void update() override;

private:
    const AnimationClip* _clip = nullptr;
    float _time = 0;
    bool _playing = false;
};

}  // namespace engine
