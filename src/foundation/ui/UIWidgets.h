#pragma once
#include <functional>
#include <string>
#include <vector>

#include "engine/animation/KeyCurve.h"
#include "engine/effects/ParticleSystem.h"
#include "engine/layout/View.h"
#include "engine/render/Graphic.h"
#include "engine/widgets/Button.h"
#include "engine/widgets/Image.h"
#include "engine/widgets/Slider.h"
#include "engine/widgets/Toggle.h"

/// A count chosen with a slider and optional minimum, maximum, minus and plus buttons; every change of the value
/// calls the screen back.
class UICountSliderUtil {
public:
    UICountSliderUtil(engine::Slider& slider, engine::Button* minBtn, engine::Button* maxBtn, engine::Button* minusBtn,
                      engine::Button* plusBtn, std::function<void()> changeCb);
    UICountSliderUtil(const UICountSliderUtil&) = delete;
    UICountSliderUtil& operator=(const UICountSliderUtil&) = delete;
    void SetValue(int minValue, int maxValue, int initValue);
    int CurrentValue() const;

private:
    engine::Handle<engine::Slider> _slider;
    std::function<void()> _changeCb;
    std::unique_ptr<engine::Lifetime> _life = std::make_unique<engine::Lifetime>();
};

ENUM(GridType, int, Left = 0, Center = 1, Right = 2)

/// Lays its shown children in a row, centred, each lifted by a curve of its horizontal position (a fan of cards).
class UICurveGrid : public engine::Component {
    COMPONENT(UICurveGrid)
public:
    VIEW_VALUE(GridType, _gridType, GridType::Center);
    VIEW_VALUE(float, _cellSize, 100.0f);
    VIEW_VALUE(float, _space, 10.0f);
    /// "x:y x:y ...": the lift at horizontal positions, straight between them; empty lifts nothing.
    VIEW_VALUE(std::string, _curvePoints, "");
    engine::KeyCurve _curve;

    void rebuild();
    const std::vector<engine::GameObject*>& children() const { return _childTransformList; }

protected:
    void awake() override;
    void onEnable() override { rebuild(); }
    void lateUpdate() override;

private:
    std::vector<engine::GameObject*> _childTransformList;
};

/// The on and off objects of one grade star.
struct UIGradeObj {
    engine::Handle<engine::GameObject> _onObj, _offObj;
    void setActive(bool isActive);
};

/// A short spray of sparks that ends by itself, every way from its node, fading as they fly; they never take taps.
struct SparkBurst {
    int count = 10;
    engine::ParticleSystem::Range lifetime{0.25f, 0.4f}, speed{60, 140}, size{5, 10};
    float drag = 2;
    engine::Color color{1, 1, 1, 1};
};
/// Gives the node that burst as its particle effect.
engine::ParticleSystem& AddSparkBurst(engine::GameObject& node, const SparkBurst& burst);

/// Tells its listeners when the particle effect on its node has stopped.
class UIParticleCallback : public engine::Component {
    COMPONENT(UIParticleCallback)
public:
    void addCallback(std::function<void()> cb) { _finishCb.add(*this, std::move(cb)); }
    template <class O>
    void addCallback(O* obj, void (O::*method)()) {
        _finishCb.add(obj, method);
    }
    template <class O>
    void removeCallback(O* obj, void (O::*method)()) {
        _finishCb.remove(obj, method);
    }

protected:
    void start() override;

private:
    engine::Event<> _finishCb;
};

/// Tints the particle effect on its node every frame through its drawing values: the target colour, and with power
/// input on an additive glow of it of strength `m_Power`, of which `m_Ins` covers the particles' own colour.
class UICustomAdditiveCtrl : public engine::Component {
    COMPONENT(UICustomAdditiveCtrl)
public:
    VIEW_VALUE(engine::Color, m_TargetColor, engine::Color(1, 1, 1, 1));
    VIEW_VALUE(bool, m_PowerInput, false);
    VIEW_VALUE(float, m_Power, 0.5f);
    VIEW_VALUE(float, m_Ins, 0.1f);

    void Init();
    void UpdateParticleRenderer();

protected:
    void awake() override { Init(); }
    void update() override { UpdateParticleRenderer(); }

private:
    engine::Handle<engine::ParticleSystem> _renderer;
    engine::MaterialPropertyBlock _block;
};

/// Colours the picture or text on its object with a two-colour gradient across it at an angle, over the colours it
/// already has: `m_color1` where the angle points (the top at 0 degrees, the right at 90), `m_color2` opposite. With
/// `m_ignoreRatio` off the angle is taken in the rectangle's own proportions.
class SimpleGradient : public engine::MeshEffect {
    COMPONENT(SimpleGradient)
public:
    VIEW_VALUE(engine::Color, m_color1, engine::Color(1, 1, 1, 1));
    VIEW_VALUE(engine::Color, m_color2, engine::Color(1, 1, 1, 1));
    VIEW_VALUE(float, m_angle, 0.0f);
    VIEW_VALUE(bool, m_ignoreRatio, true);
    void modifyMesh(std::span<engine::Vertex> vertices, const engine::Graphic& graphic,
                    const engine::Mat4& toLocal) override;
};

/// Draws nothing but takes touches: an invisible hit area.
class RaycastTarget : public engine::Graphic {
    COMPONENT(RaycastTarget)
public:
    void draw(engine::DrawList&) override {}
};

ENUM(TransitionType, int, Deactive = 0, Tint = 1, Switch = 2, SpriteSwap = 3, Behavior = 4)

/// What a toggle's state drives without code: a hidden object, a tint, a pair of switched objects, a sprite, or a
/// component's enabled flag.
class ToggleTransition : public engine::Component {
    COMPONENT(ToggleTransition)
public:
    VIEW_VALUE(TransitionType, _transitionType, TransitionType::Deactive);
    VIEW_OPTIONAL(engine::GameObject, _targetObject);
    VIEW_OPTIONAL(engine::Graphic, _targetGraphic);
    VIEW_VALUE(float, _duration, 0.1f);
    /// Left unset, both tints are 255 in every channel: drawn as opaque white, as the look has always had it.
    VIEW_VALUE(engine::Color, _offColor, engine::Color(255, 255, 255, 255));
    VIEW_VALUE(engine::Color, _onColor, engine::Color(255, 255, 255, 255));
    VIEW_OPTIONAL(engine::GameObject, _offSwitch);
    VIEW_OPTIONAL(engine::GameObject, _onSwitch);
    /// The node whose first component (or "node/Class") follows the state.
    VIEW_VALUE(std::string, _targetBehaviour, "");
    VIEW_VALUE(bool, isReverse, false);
    VIEW_VALUE(std::string, _onSprite, "");
    VIEW_VALUE(std::string, _offSprite, "");

    void transition(bool on, bool immediate);

protected:
    void awake() override;
    void onEnable() override;

private:
    engine::Routine fade(engine::Color to, float seconds);
    engine::Component* behaviour();
    engine::Handle<engine::Toggle> _toggle;
    engine::RoutineHandle _fading;
    engine::SpriteRef _ownSprite;
    bool _ownSpriteKept = false;
};

/// Small helpers for pictures and rune qualities.
class UIUtility {
public:
    static void SetImage(engine::Image* image, const std::string& basePath, const std::string& imageName,
                         const std::string& extension = "");
    static void SetImageFromAtlas(engine::Image* image, const std::string& imageName, const std::string& atlasName);
    static void SetQualityColor(engine::Image* image, const std::string& quality);
    static void SetQualityColor(engine::Image* image, int qualityIndex);
    static int GetRuneQualityIndex(const std::string& quality);
    static const engine::Color _runeQualityColors[5];
};

/// Plays music or a sound named by a button or animation event of a layout.
class UISoundPlay : public engine::Component {
    COMPONENT(UISoundPlay)
public:
    void PlayBGM(const std::string& soundName);
    void PlayEffectSound(const std::string& soundName);
    bool onMessage(std::string_view message, const std::string& argument) override;

    /// Set by the sound system when it installs.
    static inline std::function<void(const std::string&)> playBGM, playEffect;
};
