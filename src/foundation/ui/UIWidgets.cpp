/*
 * Holds the working code of the small screen parts: a slider-driven count, a curved row of
 * children, toggle-driven looks, sprite and quality-colour helpers, sound messages, a spark burst
 * and two colour effects. The parts are independent of one another and mostly act when something
 * calls them: a slider, button or toggle event, a layout message, or the engine's awake, enable
 * and frame steps. Targets that may disappear are kept as handles and looked up again at each use,
 * so a missing one usually turns the action into a no-op. The picture helpers log what failed and
 * leave the image as it was.
 */
#include "foundation/ui/UIWidgets.h"

#include <algorithm>
#include <cctype>
#include <cmath>

#include "engine/core/Log.h"
#include "engine/layout/RectTransform.h"
#include "engine/package/Atlas.h"
#include "engine/render/Sprite.h"
#include "engine/scene/GameObject.h"
#include "engine/widgets/Tween.h"
#include "foundation/assets/ResourceManager.h"

// The listeners capture this, so they are registered against _life, which the object owns, and the
// class forbids copying.
UICountSliderUtil::UICountSliderUtil(engine::Slider& slider, engine::Button* minBtn, engine::Button* maxBtn,
                                     engine::Button* minusBtn, engine::Button* plusBtn, std::function<void()> changeCb)
    : _slider(slider.handle<engine::Slider>()), _changeCb(std::move(changeCb)) {
    slider.onValueChanged.add(*_life, [this](float) {
        if (_changeCb) _changeCb();
    });
    // A null button is simply not wired. The slider is looked up at each click rather than
    // captured, so clicks after it has gone do nothing.
    auto wire = [this](engine::Button* b, std::function<void(engine::Slider&)> step) {
        if (!b) return;
        b->onClick.add(*_life, [this, step] {
            if (auto* s = _slider.tryGet()) step(*s);
        });
    };
    wire(minBtn, [](engine::Slider& s) { s.setValue(s.minValue()); });
    wire(maxBtn, [](engine::Slider& s) { s.setValue(s.maxValue()); });
    wire(minusBtn, [](engine::Slider& s) { s.setValue(s.value() - 1); });
    wire(plusBtn, [](engine::Slider& s) { s.setValue(s.value() + 1); });
}

void UICountSliderUtil::SetValue(int minValue, int maxValue, int initValue) {
    auto* s = _slider.tryGet();
    if (!s) return;
    // Minimum, then maximum, then value; the slider keeps its value within its range.
    s->setRange(static_cast<float>(minValue), std::max(static_cast<float>(minValue), s->maxValue()));
    // The call above may set a provisional maximum so that the range is not inverted halfway:
    // going from 1..5 to 10..20 it sets 10..10, since the old maximum 5 lies below the new
    // minimum, and this call then widens it to 10..20.
    s->setRange(static_cast<float>(minValue), static_cast<float>(maxValue));
    s->setValue(static_cast<float>(initValue));
}

// The fraction is cut off, not rounded: 2.9 gives 2. A slider that has gone reads as 0, the same
// as a real count of 0.
int UICountSliderUtil::CurrentValue() const {
    auto* s = _slider.tryGet();
    return s ? static_cast<int>(s->value()) : 0;
}

void UICurveGrid::awake() {
    // A curve already set by code wins over the authored text.
    if (!_curvePoints->empty() && _curve.empty()) {
        std::vector<engine::Keyframe> keys;
        std::string w;
        // The added space ends the last word, which would otherwise never be turned into a key.
        // "0:5 100:20" gives the keys (0, 5) and (100, 20).
        for (char c : *_curvePoints + " ") {
            if (!std::isspace(static_cast<unsigned char>(c))) {
                w += c;
                continue;
            }
            // A word without a colon is dropped, but text around a colon that is not a number
            // makes std::stof throw.
            if (auto colon = w.find(':'); colon != std::string::npos) {
                engine::Keyframe k;
                k.time = std::stof(w.substr(0, colon));
                k.value = std::stof(w.substr(colon + 1));
                keys.push_back(k);
            }
            w.clear();
        }
        // Sorting by time lets the layout write its points in any order.
        std::sort(keys.begin(), keys.end(), [](auto& a, auto& b) { return a.time < b.time; });
        if (!keys.empty()) _curve = engine::KeyCurve(keys);
    }
}

void UICurveGrid::lateUpdate() {
    // Any change of the shown children (one added, removed, swapped for another or moved) lays the row again once,
    // at the end of the frame; an unchanged row is left alone.
    size_t i = 0;
    bool same = true;
    for (auto& c : gameObject().children()) {
        if (!c->activeSelf()) continue;
        // The remembered pointers are only compared here, never followed, because a child may have
        // been destroyed since the last rebuild.
        if (i >= _childTransformList.size() || _childTransformList[i] != c.get()) {
            same = false;
            break;
        }
        ++i;
    }
    // The count catches children missing from the end: with A, B, C remembered and only A, B
    // shown, the loop finds no difference but stops at i = 2 against 3. A change of cell size or
    // spacing alone is not noticed, so it needs a call to rebuild().
    if (!same || i != _childTransformList.size()) rebuild();
}

void UICurveGrid::rebuild() {
    _childTransformList.clear();
    for (auto& c : gameObject().children())
        if (c->activeSelf()) _childTransformList.push_back(c.get());
    auto lift = [this](float x) { return _curve.empty() ? 0.0f : _curve.evaluate(x); };
    auto place = [&](size_t i, float x) {
        auto* o = _childTransformList[i];
        if (auto* rt = o->getComponent<engine::RectTransform>()) {
            rt->setIgnoreLayout(true);
            // Both anchors sit at the parent's centre, so x = 0 is the middle of the row.
            rt->setAnchors({.5f, .5f}, {.5f, .5f});
            rt->setAnchoredPosition({x, lift(x)});
        } else {
            o->setLocalPosition({x, lift(x), 0});
        }
    };
    size_t n = _childTransformList.size();
    float pitch = *_cellSize + *_space;
    if (n == 0) return;
    // An odd row has a child at the middle and grows outwards in pairs. With size 100 and space 10
    // the pitch is 110, so three children stand at -110, 0 and 110.
    if (n % 2 == 1) {
        size_t mid = n / 2;
        place(mid, 0);
        for (size_t k = 1; k <= mid; ++k) {
            place(mid - k, -static_cast<float>(k) * pitch);
            place(mid + k, static_cast<float>(k) * pitch);
        }
    } else {
        // An even row has no middle child, so the inner pair stands half a pitch either side: four
        // children at pitch 110 stand at -165, -55, 55 and 165.
        float half = pitch / 2;
        for (size_t k = 0; k < n / 2; ++k) {
            place(n / 2 - 1 - k, -half - static_cast<float>(k) * pitch);
            place(n / 2 + k, half + static_cast<float>(k) * pitch);
        }
    }
}

// The two objects always get opposite states, and each is tested by itself, so a star may have
// only one of them.
void UIGradeObj::setActive(bool isActive) {
    if (auto* on = _onObj.tryGet()) on->setActive(isActive);
    if (auto* off = _offObj.tryGet()) off->setActive(!isActive);
}

engine::ParticleSystem& AddSparkBurst(engine::GameObject& node, const SparkBurst& burst) {
    auto& p = node.addComponent<engine::ParticleSystem>();
    p.loop = false;
    p.duration = 0.1f;
    // With no steady rate and no looping, the single burst at time 0 is all that is emitted.
    p.rateOverTime = 0;
    p.bursts = {{0, burst.count}};
    p.startLifetime = burst.lifetime;
    p.startSpeed = burst.speed;
    p.startSize = burst.size;
    p.coneAngle = 180;
    p.drag = burst.drag;
    p.startColor = burst.color;
    p.colorTo = {1, 1, 1, 0};
    p.raycastTarget = false;
    return p;
}

// The effect is looked up once, here; one added to the node later is not listened to.
void UIParticleCallback::start() {
    if (auto* p = gameObject().getComponent<engine::ParticleSystem>())
        p->onStopped.add(*this, [this](engine::ParticleSystem&) { _finishCb(); });
}

// Toggle transitions.

void ToggleTransition::awake() {
    if (auto* t = gameObject().getComponent<engine::Toggle>()) {
        _toggle = t->handle<engine::Toggle>();
        t->onValueChanged.add(*this, [this](bool on) { transition(on, false); });
    }
}

// Brings the look in line with the toggle at once, without a fade. It relies on awake() having
// stored the toggle; without one nothing happens.
void ToggleTransition::onEnable() {
    if (auto* t = _toggle.tryGet()) transition(t->isOn(), true);
}

// Resolves the target anew at each call. "Panel/Image" is split at the first slash into node
// "Panel" and class "Image"; with no class given, the first component that is not a RectTransform
// is taken. The node's own name is tried before the search below it.
engine::Component* ToggleTransition::behaviour() {
    if (_targetBehaviour->empty()) return nullptr;
    std::string path = *_targetBehaviour, cls;
    if (auto slash = path.find('/'); slash != std::string::npos) {
        cls = path.substr(slash + 1);
        path.resize(slash);
    }
    auto* node = path == gameObject().name() ? &gameObject() : gameObject().findDeep(path);
    if (!node) return nullptr;
    for (auto& c : node->components())
        if (cls.empty() ? c->className() != "RectTransform" : c->className() == cls) return c.get();
    return nullptr;
}

engine::Routine ToggleTransition::fade(engine::Color to, float seconds) {
    auto* g = _targetGraphic.operator bool() ? _targetGraphic.get() : nullptr;
    if (!g) co_return;
    // Starting from the present colour lets a fade that replaces an unfinished one carry on
    // without a jump.
    engine::Color from = g->color;
    // The tween outlasts this call, so each step goes through a handle and skips a graphic that
    // has gone.
    engine::Handle<engine::Graphic> h = g->handle<engine::Graphic>();
    co_await engine::tweenValue(0, 1, seconds, engine::easing::linear, [h, from, to](float t) {
        if (auto* gr = h.tryGet()) gr->color = engine::Color::lerp(from, to, t);
    });
}

void ToggleTransition::transition(bool on, bool immediate) {
    auto behaviourRule = [&] {
        if (auto* c = behaviour()) c->setEnabled(*isReverse ? !on : on);
    };
    switch (*_transitionType) {
        case TransitionType::Deactive:
            if (_targetObject) _targetObject->setActive(!on);
            break;
        case TransitionType::Tint:
            if (_targetGraphic) {
                // Stopped first, even for an immediate change, or the old fade would go on writing
                // over the new colour.
                _fading.stop();
                engine::Color to = on ? *_onColor : *_offColor;
                if (immediate || *_duration <= 0)
                    _targetGraphic->color = to;
                else
                    _fading = startRoutine(fade(to, *_duration));
            }
            break;
        case TransitionType::Switch:
            if (_onSwitch) _onSwitch->setActive(on);
            if (_offSwitch) _offSwitch->setActive(!on);
            // The pair of objects and the component can be driven together; a target left unset is
            // skipped.
            behaviourRule();
            break;
        case TransitionType::SpriteSwap:
            if (_targetGraphic)
                if (auto* img = dynamic_cast<engine::Image*>(_targetGraphic.get())) {
                    // The swapped sprite lies over the image's own: where the state has none, its own shows.
                    if (!_ownSpriteKept) {
                        // Taken once, before the first swap. Taken later, it could pick up a
                        // swapped sprite and lose the image's own.
                        _ownSprite = img->sprite();
                        _ownSpriteKept = true;
                    }
                    const std::string& name = on ? *_onSprite : *_offSprite;
                    auto swapped = name.empty() ? nullptr : engine::Sprites::tryFind(name);
                    // An empty name and a name that is not found both fall back to the image's own
                    // sprite.
                    img->setSprite(swapped ? swapped : _ownSprite);
                }
            break;
        case TransitionType::Behavior:
            behaviourRule();
            break;
    }
}

// Picture and quality helpers.

const engine::Color UIUtility::_runeQualityColors[5] = {
    {1, 1, 1, 1}, {0.2f, 0.4f, 1.0f, 1}, {0.6f, 0.2f, 1.0f, 1}, {1.0f, 0.8f, 0.2f, 1}, {1.0f, 0.2f, 0.2f, 1}};

void UIUtility::SetImage(engine::Image* image, const std::string& basePath, const std::string& imageName,
                         const std::string&) {
    if (!image) {
        engine::Log::e("Image为空：{}", imageName);
        return;
    }
    if (imageName.empty()) {
        engine::Log::e("SetImage 失败：imageName 为空");
        return;
    }
    // Looked up in the named atlas only: a sprite of the same name elsewhere is not this one.
    auto sprite = ResourceManager::getSpriteFromAtlas(basePath, imageName);
    if (!sprite) {
        engine::Log::w("SetImage 失败：未在图集 {} 中找到Sprite {}", basePath, imageName);
        return;
    }
    image->setSprite(sprite);
}

void UIUtility::SetImageFromAtlas(engine::Image* image, const std::string& imageName, const std::string& atlasName) {
    if (!image) {
        engine::Log::e("Image为空：{}", imageName);
        return;
    }
    // The atlases the client carries itself, by name.
    auto atlas = ResourceManager::_atlas_dict.find(atlasName);
    // An entry may exist without an atlas, which counts as a failed load just like a missing name.
    if (atlas == ResourceManager::_atlas_dict.end() || !atlas->second) {
        engine::Log::e("无法加载图集: {}", atlasName);
        return;
    }
    auto sprite = atlas->second->find(imageName);
    if (!sprite) {
        engine::Log::w("图集中未找到Sprite: {} 在 {}", imageName, atlasName);
        return;
    }
    image->setSprite(sprite);
    engine::Log::i("成功从图集加载图片: {} 从 {}", imageName, atlasName);
}

// The result indexes _runeQualityColors, so the order of the names must match that table. Case is
// ignored: "Epic" gives 2. An empty name gives 0 silently, an unknown one gives 0 with a warning.
int UIUtility::GetRuneQualityIndex(const std::string& quality) {
    if (quality.empty()) return 0;
    std::string lower = quality;
    // The cast to unsigned char is needed because std::tolower is undefined for negative values,
    // which bytes of non-ASCII text can be.
    for (auto& c : lower) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    static const char* names[] = {"common", "rare", "epic", "legendary", "peerless"};
    for (int i = 0; i < 5; ++i)
        if (lower == names[i]) return i;
    engine::Log::w("[UIUtility] 未知的符石品质: {}，使用默认品质 0", quality);
    return 0;
}

void UIUtility::SetQualityColor(engine::Image* image, const std::string& quality) {
    if (!image) {
        engine::Log::w("[UIUtility] SetRuneBgColor: bgImage 为空");
        return;
    }
    SetQualityColor(image, GetRuneQualityIndex(quality));
}

void UIUtility::SetQualityColor(engine::Image* image, int qualityIndex) {
    if (!image) {
        engine::Log::w("[UIUtility] SetRuneBgColor: bgImage 为空");
        return;
    }
    // Keeps the lookup within the five colours. Indices from the text overload are already in
    // 0..4, so this matters for direct callers.
    if (qualityIndex < 0 || qualityIndex > 4) {
        engine::Log::w("[UIUtility] SetRuneBgColor: 未知的品质 ，使用默认白色");
        qualityIndex = 0;
    }
    image->color = _runeQualityColors[qualityIndex];
}

// An empty name is passed on to the hook here, whereas PlayEffectSound drops it.
void UISoundPlay::PlayBGM(const std::string& soundName) {
    if (playBGM) playBGM(soundName);
}

void UISoundPlay::PlayEffectSound(const std::string& soundName) {
    if (!soundName.empty() && playEffect) playEffect(soundName);
}

// Returns true for a message it knows by exact name, even when no sound hook is set and nothing
// plays.
bool UISoundPlay::onMessage(std::string_view message, const std::string& argument) {
    if (message == "PlayBGM") {
        PlayBGM(argument);
        return true;
    }
    if (message == "PlayEffectSound") {
        PlayEffectSound(argument);
        return true;
    }
    return false;
}

void SimpleGradient::modifyMesh(std::span<engine::Vertex> vertices, const engine::Graphic& graphic,
                                const engine::Mat4& toLocal) {
    engine::Rect r = graphic.rect();
    // The width and height are divisors below, so an empty rectangle keeps its colours.
    if (r.w <= 0 || r.h <= 0) return;
    float rad = *m_angle * 3.14159265358979f / 180.f;
    engine::Vec2 d{std::cos(rad), std::sin(rad)};
    if (!*m_ignoreRatio) {
        // Scales the direction by the rectangle's proportions, then restores unit length. At 45
        // degrees in a 200 by 100 rectangle, (0.707, 0.707) becomes (0.354, 0.707) and then about
        // (0.447, 0.894).
        d = {d.x * r.h / r.w, d.y};
        float len = d.length();
        // A direction too short to normalise becomes zero, which makes t 0.5 everywhere: an even
        // mix of both colours.
        d = len <= 1e-5f ? engine::Vec2{0, 0} : d / len;
    }
    engine::Color c1 = *m_color1, c2 = *m_color2;
    // Halves round to even, as the current rounding mode does.
    auto toByte = [](float v) { return static_cast<uint8_t>(std::nearbyint(std::clamp(v, 0.f, 1.f) * 255.f)); };
    for (auto& v : vertices) {
        // Vertices are brought into the graphic's local space first, because r is measured there.
        engine::Vec2 p = toLocal.transformPoint(engine::Vec3(v.pos)).xy();
        float u = (p.x - r.x) / r.w - 0.5f, w = (p.y - r.y) / r.h - 0.5f;
        // The crossed pairing puts 0 degrees at the top: d = (1, 0) leaves t = w + 0.5, which is 1
        // on the top edge and gives m_color1. The clamp is needed at slanted angles: at 45 degrees
        // the top right corner reaches 1.207.
        float t = std::clamp(d.y * u + d.x * w + 0.5f, 0.f, 1.f);
        engine::Color g{c2.r + (c1.r - c2.r) * t, c2.g + (c1.g - c2.g) * t, c2.b + (c1.b - c2.b) * t,
                        c2.a + (c1.a - c2.a) * t};
        // Multiplies the gradient into the existing colour: a channel of 128 under a gradient
        // value of 0.5 becomes 64.
        v.color = {toByte(g.r * v.color.r / 255.f), toByte(g.g * v.color.g / 255.f), toByte(g.b * v.color.b / 255.f),
                   toByte(g.a * v.color.a / 255.f)};
    }
}

void UICustomAdditiveCtrl::Init() {
    if (auto* r = gameObject().getComponent<engine::ParticleSystem>()) _renderer = r->handle<engine::ParticleSystem>();
    _block.Clear();
}

void UICustomAdditiveCtrl::UpdateParticleRenderer() {
    // Looks the effect up again when the handle is dead, so one added or replaced after awake() is
    // picked up at the next update.
    if (!_renderer.alive()) Init();
    auto* renderer = _renderer.tryGet();
    if (!renderer) return;
    // The current values are read first, so that writing the block back changes just the four set
    // below.
    renderer->GetPropertyBlock(_block);
    _block.SetColor("_Color", *m_TargetColor);
    _block.SetFloat("_PowerInput", *m_PowerInput ? 1.0f : 0.0f);
    _block.SetFloat("_Power", *m_Power);
    _block.SetFloat("_Ins", *m_Ins);
    renderer->SetPropertyBlock(_block);
}
