#pragma once
#include <functional>
#include <memory>

#include "engine/animation/Animator.h"
#include "engine/animation/Tween.h"
#include "engine/layout/View.h"
#include "engine/render/Graphic.h"
#include "engine/routines/Routine.h"

/// Slides a background picture sideways: by itself while looping, else to the offset a timeline writes.
class BGScroll : public engine::Component {
    COMPONENT(BGScroll)
public:
    VIEW_VALUE(float, scrollX, 0.0f);
    VIEW_VALUE(float, speed, 0.1f);
    VIEW_VALUE(bool, loop, false);
    VIEW_VALUE(bool, left, false);

protected:
    void update() override;

private:
    // The picture's graphic, and the drawing values written to it each frame.
    engine::Handle<engine::Graphic> _renderer;
    std::unique_ptr<engine::MaterialPropertyBlock> mbp;
};

/// One of the battle background's weather effects: 1 snow, 2 blossom, 3 confetti.
class WeatherEffectController : public engine::Component {
    COMPONENT(WeatherEffectController)
public:
    VIEW_OPTIONAL(engine::GameObject, snowObj);
    VIEW_OPTIONAL(engine::GameObject, blossomObj);
    VIEW_OPTIONAL(engine::GameObject, confettiObj);
    /// Shows the effect of the type; shows only, never hides.
    void PlayWeatherEffect(int type);
};

/// An emoji shown and hidden through its animator.
class EmojiControl : public engine::Component {
    COMPONENT(EmojiControl)
public:
    VIEW_VALUE(int, emojiNum, 0);
    VIEW_VALUE(float, speed, 1.0f);
    void EmojiStart();
    void EmojiEnd();

protected:
    void awake() override;
    void update() override;

private:
    engine::Handle<engine::Animator> emojiAnimator;
};

/// A shake through its animator: single shakes at a pause, or the animator's own loop.
class VibrationScript : public engine::Component {
    COMPONENT(VibrationScript)
public:
    VIEW_VALUE(float, vibeweight, 1.0f);
    VIEW_VALUE(bool, sideX, false);
    VIEW_VALUE(bool, vibeLoop, false);
    VIEW_VALUE(bool, normalLoop, false);
    VIEW_VALUE(bool, randomBool, false);
    VIEW_VALUE(float, waitTime, 0.0f);
    void VibeOne();

protected:
    void update() override;

private:
    engine::Animator* animator();
    engine::Routine repeat();
    engine::RoutineHandle cur_cor;
};

/// What the cells of a snap list share: the selected index and what a click on a cell does.
struct FancyContext {
    int SelectedIndex = -1;
    std::function<void(int)> OnCellClicked;
};

/// A demonstration of the rain and snow effects and their settings.
class UIController : public engine::Component {
    COMPONENT(UIController)
public:
    VIEW_OPTIONAL(engine::GameObject, settingsBar);
    VIEW_OPTIONAL(engine::GameObject, rainObject);
    VIEW_OPTIONAL(engine::GameObject, snowObject);
    VIEW_OPTIONAL(engine::GameObject, rainSliders);
    VIEW_OPTIONAL(engine::GameObject, snowSliders);
    int type = 0;
    void ChangeType(int t);

protected:
    void start() override { ChangeType(0); }
    /// The H key shows or hides the settings bar.
    void update() override;
};
