#pragma once
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/animation/KeyCurve.h"
#include "engine/core/Enum.h"
#include "engine/core/Event.h"
#include "engine/core/Math.h"
#include "engine/render/Graphic.h"
#include "engine/render/Sprite.h"
#include "engine/scene/Component.h"

namespace engine {

class GameObject;

ENUM(Ease, uint8_t, Linear, InSine, OutSine, InOutSine, InQuad, OutQuad, InOutQuad, InCubic, OutCubic, InOutCubic,
     InQuart, OutQuart, InOutQuart, InQuint, OutQuint, InOutQuint, InExpo, OutExpo, InOutExpo, InCirc, OutCirc,
     InOutCirc, InBack, OutBack, InOutBack, InElastic, OutElastic, InOutElastic, InBounce, OutBounce, InOutBounce)

/// Progress 0..1 bent by the easing.
float ease(Ease kind, float t);

/// A change of something over time: a move, a fade, any value. It lives on an object (through its TweenPlayer), so
/// it pauses while the object is inactive and dies with it. Tweens that share an id are played, paused or killed
/// together through `Tweens`.
class Tween : public std::enable_shared_from_this<Tween> {
public:
    std::string id;
    float duration = 1;
    float delay = 0;
    Ease easing = Ease::OutQuad;
    /// When set, the curve's value over the progress 0..1 replaces the easing.
    std::optional<KeyCurve> curve;
    /// Passes to play; -1 repeats for ever. With `yoyo` every other pass runs backwards.
    int loops = 1;
    bool yoyo = false;
    bool unscaledTime = false;
    /// Called with the eased progress (0 at the start, 1 at the end).
    std::function<void(float)> setter;
    /// Called once when the tween first leaves its delay: where a move reads the place it starts from.
    std::function<void()> onBegin;
    /// Raised once when the last pass ends, or when `complete` is called.
    Event<> onComplete;

    void play();
    void pause();
    /// Back to the start, paused, its first value written.
    void rewind();
    /// Back to the start and playing.
    void restart();
    /// Back to the start and playing, with its start read again from where the object stands now (a move goes on
    /// from the object's present place rather than jumping back to its first one).
    void restartFromHere();
    /// Jumps to the end, writes the last value and raises the completion.
    void complete();
    /// Stops it for good; with `complete` it first jumps to the end.
    void kill(bool complete = false);

    bool isPlaying() const { return _playing && !_killed; }
    bool isKilled() const { return _killed; }
    bool isComplete() const { return _completed; }
    float elapsed() const { return _elapsed; }

    /// Moves it on; the player does this every frame.
    void advance(float delta);

private:
    void writeAt(float elapsedInPasses);
    float _elapsed = 0;  // seconds after the delay
    float _waited = 0;
    bool _playing = true;
    bool _begun = false;
    bool _completed = false;
    bool _killed = false;
};

/// Runs the tweens of its object. Added on demand by the helpers below.
class TweenPlayer : public Component {
    COMPONENT(TweenPlayer)
public:
    /// Adds a tween to this object's list; it starts with the next update (or at once with `play`).
    std::shared_ptr<Tween> add(std::shared_ptr<Tween> tween);
    const std::vector<std::shared_ptr<Tween>>& tweens() const { return _tweens; }
    /// Set-up of a prepared animation: an id and a duration that `restart(id)` gives to its tweens.
    std::string id;
    float duration = 1;
    /// Every tween of this object with that id back to the start and playing; returns how many.
    int restart(std::string_view id);
    void rewindAll();
    /// Every tween of this object back to its start and playing: a prepared change effect played once more.
    void restartAll();
    /// Every tween of this object stopped where it stands, to go on from there when played again.
    void pauseAll();
    void killAll();

protected:
    void update() override;
    void onDestroy() override { killAll(); }

private:
    std::vector<std::shared_ptr<Tween>> _tweens;
};

/// Tweens by id, wherever they live.
struct Tweens {
    static int play(std::string_view id);
    static int pause(std::string_view id);
    static int rewind(std::string_view id);
    static int restart(std::string_view id);
    static int complete(std::string_view id);
    static int kill(std::string_view id, bool complete = false);
    /// Live tweens of that id that are playing.
    static int playing(std::string_view id);
};

namespace tween {
/// A value from `from` to `to` handed to `apply`, on `host`.
std::shared_ptr<Tween> value(GameObject& host, float from, float to, float duration, std::function<void(float)> apply);
std::shared_ptr<Tween> moveTo(GameObject& o, Vec3 localTo, float duration);
std::shared_ptr<Tween> scaleTo(GameObject& o, Vec3 to, float duration);
std::shared_ptr<Tween> rotateTo(GameObject& o, Vec3 eulerTo, float duration);
/// The alpha of the object's canvas group, else of its graphic.
std::shared_ptr<Tween> fadeTo(GameObject& o, float alpha, float duration);
std::shared_ptr<Tween> colorTo(GameObject& o, Color to, float duration);
}  // namespace tween

/// A sprite whose picture slides across its rectangle and wraps around: clouds, flowing ground, speed lines.
class TextureScroll : public Graphic {
    COMPONENT(TextureScroll)
public:
    SpriteRef sprite;
    /// Shares of the picture per second.
    Vec2 speed;
    Vec2 offset;
    bool unscaledTime = false;
    void draw(DrawList& list) override;

protected:
    void update() override;
};

}  // namespace engine
