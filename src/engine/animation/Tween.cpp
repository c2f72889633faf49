/*
 * Moves values over time along easing curves, and scrolls a sprite's texture inside its rectangle.
 * A tween turns elapsed time into a pass and a fraction, eases the fraction and hands it to its
 * setter. The component on the host object owns its tweens and advances them each update, while a
 * global list of weak references finds them by id across objects. The helper functions at the end
 * build tweens whose setters write to an object through a handle, so a tween does nothing once its
 * object has gone.
 */
#include "engine/animation/Tween.h"

#include "engine/core/Log.h"
#include "engine/render/Canvas.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Time.h"

namespace engine {

namespace {
constexpr float kPi = 3.14159265358979f;

// Four parabolas of equal width factor, each shifted to its own low point. The first reaches 1 at
// t = 1 / 2.75, and the later ones dip to 0.75, 0.9375 and 0.984375 before returning to 1. The
// comma operator shifts t before it is squared.
float bounceOut(float t) {
    const float n = 7.5625f, d = 2.75f;
    if (t < 1 / d) return n * t * t;
    if (t < 2 / d) return t -= 1.5f / d, n * t * t + 0.75f;
    if (t < 2.5f / d) return t -= 2.25f / d, n * t * t + 0.9375f;
    return t -= 2.625f / d, n * t * t + 0.984375f;
}

/// Every tween that lives, to find them by id.
std::vector<std::weak_ptr<Tween>>& registry() {
    static std::vector<std::weak_ptr<Tween>> r;
    return r;
}

template <class F>
int forId(std::string_view id, F f) {
    auto& r = registry();
    // Killed tweens are dropped here as well as dead ones, so an id matches only tweens that can
    // still run.
    std::erase_if(r, [](const std::weak_ptr<Tween>& w) {
        auto t = w.lock();
        return !t || t->isKilled();
    });
    // The callbacks may run handlers that add tweens, which would invalidate iterators into the
    // registry. Locking each entry keeps its tween alive during its call, and one killed by an
    // earlier callback is skipped.
    auto snapshot = r;
    int n = 0;
    for (auto& w : snapshot)
        if (auto t = w.lock(); t && !t->isKilled() && t->id == id) {
            f(*t);
            ++n;
        }
    return n;
}
}  // namespace

// Input is held to 0..1, but the result may leave that range for the Back and Elastic shapes:
// OutBack gives about 1.088 at 0.5. The InOut forms join two halves at 0.5, as InOutQuad does with
// 0.125 at 0.25 and 0.875 at 0.75.
float ease(Ease e, float t) {
    t = clamp01(t);
    const float c1 = 1.70158f, c2 = c1 * 1.525f, c3 = c1 + 1, c4 = 2 * kPi / 3, c5 = 2 * kPi / 4.5f;
    switch (e) {
        case Ease::Linear:
            return t;
        case Ease::InSine:
            return 1 - std::cos(t * kPi / 2);
        case Ease::OutSine:
            return std::sin(t * kPi / 2);
        case Ease::InOutSine:
            return -(std::cos(kPi * t) - 1) / 2;
        case Ease::InQuad:
            return t * t;
        case Ease::OutQuad:
            return 1 - (1 - t) * (1 - t);
        case Ease::InOutQuad:
            return t < 0.5f ? 2 * t * t : 1 - std::pow(-2 * t + 2, 2.f) / 2;
        case Ease::InCubic:
            return t * t * t;
        case Ease::OutCubic:
            return 1 - std::pow(1 - t, 3.f);
        case Ease::InOutCubic:
            return t < 0.5f ? 4 * t * t * t : 1 - std::pow(-2 * t + 2, 3.f) / 2;
        case Ease::InQuart:
            return std::pow(t, 4.f);
        case Ease::OutQuart:
            return 1 - std::pow(1 - t, 4.f);
        case Ease::InOutQuart:
            return t < 0.5f ? 8 * std::pow(t, 4.f) : 1 - std::pow(-2 * t + 2, 4.f) / 2;
        case Ease::InQuint:
            return std::pow(t, 5.f);
        case Ease::OutQuint:
            return 1 - std::pow(1 - t, 5.f);
        case Ease::InOutQuint:
            return t < 0.5f ? 16 * std::pow(t, 5.f) : 1 - std::pow(-2 * t + 2, 5.f) / 2;
        case Ease::InExpo:
            // The power alone would give 2^-10 at 0, not 0, so the end is set exactly. The other
            // exponential and elastic cases do the same for their ends.
            return t == 0 ? 0 : std::pow(2.f, 10 * t - 10);
        case Ease::OutExpo:
            return t == 1 ? 1 : 1 - std::pow(2.f, -10 * t);
        case Ease::InOutExpo:
            if (t == 0 || t == 1) return t;
            return t < 0.5f ? std::pow(2.f, 20 * t - 10) / 2 : (2 - std::pow(2.f, -20 * t + 10)) / 2;
        case Ease::InCirc:
            return 1 - std::sqrt(1 - t * t);
        case Ease::OutCirc:
            return std::sqrt(1 - (t - 1) * (t - 1));
        case Ease::InOutCirc:
            return t < 0.5f ? (1 - std::sqrt(1 - 4 * t * t)) / 2 : (std::sqrt(1 - std::pow(-2 * t + 2, 2.f)) + 1) / 2;
        case Ease::InBack:
            return c3 * t * t * t - c1 * t * t;
        case Ease::OutBack:
            return 1 + c3 * std::pow(t - 1, 3.f) + c1 * std::pow(t - 1, 2.f);
        case Ease::InOutBack:
            return t < 0.5f ? (std::pow(2 * t, 2.f) * ((c2 + 1) * 2 * t - c2)) / 2
                            : (std::pow(2 * t - 2, 2.f) * ((c2 + 1) * (t * 2 - 2) + c2) + 2) / 2;
        case Ease::InElastic:
            if (t == 0 || t == 1) return t;
            return -std::pow(2.f, 10 * t - 10) * std::sin((t * 10 - 10.75f) * c4);
        case Ease::OutElastic:
            if (t == 0 || t == 1) return t;
            return std::pow(2.f, -10 * t) * std::sin((t * 10 - 0.75f) * c4) + 1;
        case Ease::InOutElastic:
            if (t == 0 || t == 1) return t;
            return t < 0.5f ? -(std::pow(2.f, 20 * t - 10) * std::sin((20 * t - 11.125f) * c5)) / 2
                            : (std::pow(2.f, -20 * t + 10) * std::sin((20 * t - 11.125f) * c5)) / 2 + 1;
        case Ease::InBounce:
            return 1 - bounceOut(1 - t);
        case Ease::OutBounce:
            return bounceOut(t);
        case Ease::InOutBounce:
            // Each half runs the bounce at double speed and half height. At 0.25 it takes
            // bounceOut(0.5) = 0.765625 and gives (1 - 0.765625) / 2, about 0.117.
            return t < 0.5f ? (1 - bounceOut(1 - 2 * t)) / 2 : (1 + bounceOut(2 * t - 1)) / 2;
    }
    return t;
}

void Tween::play() {
    // A completed tween must be rewound or restarted before it can play; a killed one never plays
    // again.
    if (!_killed && !_completed) _playing = true;
}
void Tween::pause() { _playing = false; }

void Tween::rewind() {
    if (_killed) return;
    _elapsed = 0;
    _waited = 0;
    _completed = false;
    _playing = false;
    // Before the first move there is no start value to write back. _begun stays set, so a later
    // run uses the same start rather than reading it again.
    if (_begun) writeAt(0);
}

void Tween::restart() {
    rewind();
    _playing = !_killed;
}

void Tween::restartFromHere() {
    if (_killed) return;
    _begun = false;  // the start is read again when it next moves, and the old one is not written back
    restart();
}

void Tween::complete() {
    if (_killed || _completed) return;
    // Completing before the first move, even during the delay, must still run onBegin, since that
    // is where the object tweens read their start value.
    if (!_begun) {
        _begun = true;
        if (onBegin) onBegin();
    }
    int passes = loops < 0 ? 1 : std::max(1, loops);
    _elapsed = duration * static_cast<float>(passes);
    writeAt(_elapsed);
    _completed = true;
    _playing = false;
    onComplete();
}

// Killing is final: the other controls do nothing afterwards. The owner drops the tween from its
// list at the end of its next update.
void Tween::kill(bool completeFirst) {
    if (completeFirst) complete();
    _killed = true;
    _playing = false;
}

void Tween::writeAt(float e) {
    if (!setter) return;
    float t;
    // With no length there is nothing to divide by, so the end value is written.
    if (duration <= 0) {
        t = 1;
    } else {
        float pass = std::floor(e / duration);
        float within = e - pass * duration;
        int passes = loops < 0 ? INT32_MAX : std::max(1, loops);
        // The exact end belongs to the last pass, not to a new one. With duration 2 and 3 loops,
        // time 6 gives pass 3, which becomes pass 2 at its full length, so t is 1 rather than 0.
        if (pass >= static_cast<float>(passes)) pass = static_cast<float>(passes - 1), within = duration;
        t = within / duration;
        // Odd passes run backwards, so a yoyo with two loops finishes at its start value.
        if (yoyo && static_cast<long long>(pass) % 2 == 1) t = 1 - t;
    }
    setter(curve ? curve->evaluate(t) : ease(easing, t));
}

void Tween::advance(float delta) {
    if (!isPlaying() || _completed) return;
    auto keep = shared_from_this();  // a handler may drop the last reference
    if (_waited < delay) {
        _waited += delta;
        if (_waited < delay) return;
        // Only the part of the step beyond the delay moves the tween: with delay 0.5, 0.4 waited
        // and a step of 0.3, the tween moves by 0.2.
        delta = _waited - delay;
    }
    if (!_begun) {
        _begun = true;
        if (onBegin) onBegin();
    }
    _elapsed += delta;
    int passes = loops < 0 ? -1 : std::max(1, loops);
    // Endless tweens have passes = -1 and so are never done. Others are held to their exact total
    // time, so the last write does not overshoot.
    bool done = passes > 0 && (duration <= 0 || _elapsed >= duration * static_cast<float>(passes));
    if (done) _elapsed = std::max(0.f, duration) * static_cast<float>(passes);
    writeAt(_elapsed);
    // The setter or onBegin may have killed the tween, in which case its completion is not
    // announced.
    if (done && !_killed) {
        _completed = true;
        _playing = false;
        onComplete();
    }
}

std::shared_ptr<Tween> TweenPlayer::add(std::shared_ptr<Tween> t) {
    _tweens.push_back(t);
    auto& r = registry();
    // The test holds only at powers of two from 256 up, so the sweep is rare compared with the
    // number of additions.
    if (r.size() >= 256 && (r.size() & (r.size() - 1)) == 0)  // now and then, drop the dead
        std::erase_if(r, [](const std::weak_ptr<Tween>& w) { return w.expired(); });
    r.push_back(t);
    return t;
}

// Looks only at this component's own tweens, unlike the search by id over all objects, and gives
// each match the component's current duration before it starts again.
int TweenPlayer::restart(std::string_view wanted) {
    int n = 0;
    for (auto& t : _tweens)
        if (!t->isKilled() && t->id == wanted) {
            t->duration = duration;
            t->restart();
            ++n;
        }
    return n;
}

void TweenPlayer::rewindAll() {
    for (auto& t : _tweens) t->rewind();
}

void TweenPlayer::restartAll() {
    for (auto& t : _tweens) t->restart();
}

void TweenPlayer::pauseAll() {
    for (auto& t : _tweens) t->pause();
}

void TweenPlayer::killAll() {
    for (auto& t : _tweens) t->kill();
    _tweens.clear();
}

void TweenPlayer::update() {
    // Tweens added by a handler join _tweens, not this copy, so they first move on the next
    // update.
    auto list = _tweens;  // handlers may add or kill tweens
    for (auto& t : list) {
        try {
            t->advance(t->unscaledTime ? Time::unscaledDeltaTime : Time::deltaTime);
        } catch (const std::exception& e) {
            Log::e("[Tween] {} on {} failed: {}", t->id, gameObject().path(), e.what());
            t->kill();
        }
    }
    // Completed tweens stay in the list so they can be rewound or restarted; only killed ones go.
    std::erase_if(_tweens, [](const std::shared_ptr<Tween>& t) { return t->isKilled(); });
}

int Tweens::play(std::string_view id) {
    return forId(id, [](Tween& t) { t.play(); });
}
int Tweens::pause(std::string_view id) {
    return forId(id, [](Tween& t) { t.pause(); });
}
int Tweens::rewind(std::string_view id) {
    return forId(id, [](Tween& t) { t.rewind(); });
}
int Tweens::restart(std::string_view id) {
    return forId(id, [](Tween& t) { t.restart(); });
}
int Tweens::complete(std::string_view id) {
    return forId(id, [](Tween& t) { t.complete(); });
}
int Tweens::kill(std::string_view id, bool complete) {
    return forId(id, [complete](Tween& t) { t.kill(complete); });
}
int Tweens::playing(std::string_view id) {
    int n = 0;
    forId(id, [&](Tween& t) { n += t.isPlaying() ? 1 : 0; });
    return n;
}

namespace tween {
namespace {
std::shared_ptr<Tween> make(GameObject& host, float duration) {
    auto t = std::make_shared<Tween>();
    t->duration = duration;
    // The host's player holds the tween, adding the component if needed, so a caller may drop the
    // returned pointer and the tween still runs.
    return host.getOrAddComponent<TweenPlayer>().add(t);
}
template <class V, class Read, class Write>
std::shared_ptr<Tween> between(GameObject& o, V to, float duration, Read read, Write write) {
    auto t = make(o, duration);
    // One start value shared by both lambdas. It is read when the tween first moves, after any
    // delay, so changes made to the object before then are taken into account.
    auto from = std::make_shared<V>();
    Handle<GameObject> h = o.handle();
    t->onBegin = [h, from, read] {
        if (auto* obj = h.tryGet()) *from = read(*obj);
    };
    t->setter = [h, from, to, write](float k) {
        if (auto* obj = h.tryGet()) write(*obj, *from + (to - *from) * k);
    };
    return t;
}
}  // namespace

std::shared_ptr<Tween> value(GameObject& host, float from, float to, float duration, std::function<void(float)> apply) {
    auto t = make(host, duration);
    t->setter = [from, to, apply = std::move(apply)](float k) { apply(from + (to - from) * k); };
    return t;
}
std::shared_ptr<Tween> moveTo(GameObject& o, Vec3 to, float duration) {
    return between(
        o, to, duration, [](GameObject& x) { return x.localPosition(); },
        [](GameObject& x, Vec3 v) { x.setLocalPosition(v); });
}
std::shared_ptr<Tween> scaleTo(GameObject& o, Vec3 to, float duration) {
    return between(
        o, to, duration, [](GameObject& x) { return x.localScale(); },
        [](GameObject& x, Vec3 v) { x.setLocalScale(v); });
}
std::shared_ptr<Tween> rotateTo(GameObject& o, Vec3 to, float duration) {
    // Angles are blended number by number without seeking the shorter way round: going from 350 to
    // 10 passes 180 halfway.
    return between(
        o, to, duration, [](GameObject& x) { return x.localEulerAngles(); },
        [](GameObject& x, Vec3 v) { x.setLocalEulerAngles(v); });
}
std::shared_ptr<Tween> fadeTo(GameObject& o, float alpha, float duration) {
    return between(
        o, alpha, duration,
        [](GameObject& x) {
            // A CanvasGroup takes precedence over a Graphic, and the write below chooses in the
            // same order, so both touch the same value. With neither, the write does nothing.
            if (auto* g = x.getComponent<CanvasGroup>()) return g->alpha;
            auto* gr = x.getComponent<Graphic>();
            return gr ? gr->color.a : 1.f;
        },
        [](GameObject& x, float v) {
            if (auto* g = x.getComponent<CanvasGroup>())
                g->alpha = v;
            else if (auto* gr = x.getComponent<Graphic>())
                gr->color.a = v;
        });
}
std::shared_ptr<Tween> colorTo(GameObject& o, Color to, float duration) {
    auto t = make(o, duration);
    auto from = std::make_shared<Color>();
    Handle<GameObject> h = o.handle();
    t->onBegin = [h, from] {
        if (auto* obj = h.tryGet())
            if (auto* g = obj->getComponent<Graphic>()) *from = g->color;
    };
    t->setter = [h, from, to](float k) {
        if (auto* obj = h.tryGet())
            if (auto* g = obj->getComponent<Graphic>()) g->color = Color::lerp(*from, to, k);
    };
    return t;
}
}  // namespace tween

void TextureScroll::update() {
    float dt = unscaledTime ? Time::unscaledDeltaTime : Time::deltaTime;
    offset.x = offset.x + speed.x * dt;
    offset.y = offset.y + speed.y * dt;
    // Keeps the fraction only, so the offset does not grow and lose precision: 1.2 becomes 0.2,
    // and -0.3 becomes 0.7.
    offset.x -= std::floor(offset.x);
    offset.y -= std::floor(offset.y);
}

void TextureScroll::draw(DrawList& list) {
    if (!sprite) return;
    // The picture shifted by the offset and wrapped: up to four pieces, each a part of the region on a part of the
    // rectangle.
    Rect r = rect();
    Rect uv = sprite->uv();
    const Mat4& m = world();
    // A scroll written into the drawing values ("_ScrollSpeed", an offset despite its name) adds to the own one.
    float sx = offset.x + propertyBlock().GetFloat("_ScrollSpeed", 0), sy = offset.y;
    sx -= std::floor(sx);
    struct Span {
        float from, to, src;
    };
    // Each span gives a stretch of the rectangle and where in the region it starts. With sx = 0.25
    // the first 75% shows the region from 0.25 on, and the last 25% shows its beginning.
    Span xs[2] = {{0, 1 - sx, sx}, {1 - sx, 1, 0}};
    Span ys[2] = {{0, 1 - sy, sy}, {1 - sy, 1, 0}};
    for (auto& xspan : xs)
        for (auto& yspan : ys) {
            // With an offset of 0 on an axis its second span is empty, so an unscrolled picture is
            // a single quad.
            if (xspan.to - xspan.from <= 0 || yspan.to - yspan.from <= 0) continue;
            Vec2 q[4];
            float x0 = r.x + r.w * xspan.from, x1 = r.x + r.w * xspan.to;
            float y0 = r.y + r.h * yspan.from, y1 = r.y + r.h * yspan.to;
            Vec2 local[4] = {{x0, y0}, {x1, y0}, {x1, y1}, {x0, y1}};
            for (int i = 0; i < 4; ++i) q[i] = m.transformPoint(Vec3(local[i])).xy();
            // Texture v grows downwards: the lower part of the rectangle shows the lower part of the region.
            float u0 = uv.x + uv.w * xspan.src, uw = uv.w * (xspan.to - xspan.from);
            float vh = uv.h * (yspan.to - yspan.from);
            // The span's start is counted from the bottom of the region, so it is flipped and the
            // piece's height taken off to get its top edge. With src 0.25 and a span of 0.75, v0
            // is uv.y, the top of the region.
            float v0 = uv.y + uv.h * (1 - yspan.src) - vh;
            list.quad(sprite->texture, q, Rect{u0, v0, uw, vh}, color);
        }
}

}  // namespace engine
