/*
 * Per-frame components that push the settings in their view values into drawing properties,
 * animator parameters and object visibility. The scroller accumulates an offset for its graphic,
 * the emoji and shake components drive animators, and the weather and demo components switch game
 * objects. Graphics and animators are looked up on the component's own game object, and a missing
 * one is skipped quietly.
 */
#include "foundation/ui/BGScroll.h"

#include "engine/core/Random.h"
#include "engine/input/Input.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Time.h"

void BGScroll::update() {
    // At speed 0.1 a frame of 0.02 s moves the offset by 0.002, or by -0.002 when `left` is set.
    // The offset is not wrapped here.
    if (*loop) scrollX = *scrollX + (*left ? -*speed : *speed) * engine::Time::deltaTime;
    if (!mbp) mbp = std::make_unique<engine::MaterialPropertyBlock>();
    if (!_renderer.alive())
        if (auto* g = gameObject().getComponent<engine::TextureScroll>()) _renderer = g->handle<engine::Graphic>();
    auto* renderer = _renderer.tryGet();
    if (!renderer) return;
    // Read back first, so that writing the one float keeps the graphic's other property values.
    renderer->GetPropertyBlock(*mbp);
    mbp->SetFloat("_ScrollSpeed", *scrollX);
    renderer->SetPropertyBlock(*mbp);
}

void WeatherEffectController::PlayWeatherEffect(int type) {
    switch (type) {
        case 1:
            if (snowObj) snowObj->setActive(true);
            break;
        case 2:
            if (blossomObj) blossomObj->setActive(true);
            break;
        case 3:
            if (confettiObj) confettiObj->setActive(true);
            break;
        default:
            break;
    }
}

void EmojiControl::awake() {
    if (auto* a = gameObject().getComponent<engine::Animator>()) emojiAnimator = a->handle<engine::Animator>();
}

void EmojiControl::update() {
    if (auto* a = emojiAnimator.tryGet()) {
        a->setInteger("icon", *emojiNum);
        a->speed = *speed;
    }
}

void EmojiControl::EmojiStart() {
    if (auto* a = emojiAnimator.tryGet()) {
        // An "Exit" still pending from an earlier EmojiEnd could otherwise end the new emoji at
        // once.
        a->resetTrigger("Exit");
        a->setTrigger("Change");
    }
}

void EmojiControl::EmojiEnd() {
    if (auto* a = emojiAnimator.tryGet()) a->setTrigger("Exit");
}

engine::Animator* VibrationScript::animator() { return gameObject().getComponent<engine::Animator>(); }

void VibrationScript::VibeOne() {
    if (auto* a = animator()) a->setTrigger("vibeOne");
}

void VibrationScript::update() {
    auto* a = animator();
    if (a) {
        a->setFloat("Blend", *vibeweight);
        a->setBool("X", *sideX);
    }
    if (*vibeLoop && *normalLoop) {
        if (a) a->setBool("vibeLoop", true);
    } else if (*vibeLoop) {
        if (a) a->setBool("vibeLoop", false);
        // This runs every frame, so a new routine starts only when none is running; otherwise
        // shakes would pile up.
        if (!cur_cor.valid() || cur_cor.done()) cur_cor = startRoutine(repeat());
    } else {
        if (a) a->setBool("vibeLoop", false);
        cur_cor.stop();
        cur_cor = {};
    }
}

engine::Routine VibrationScript::repeat() {
    while (true) {
        VibeOne();
        float wait = *waitTime;
        // Shortens the pause by up to a second: a `waitTime` of 3 gives 2 to 3 seconds.
        if (*randomBool) wait += engine::Random::current().range(-1.0f, 0.0f);
        co_await engine::seconds(wait);
    }
}

void UIController::ChangeType(int t) {
    type = t;
    // Other values are stored in `type` but leave the objects as they are.
    if (t != 0 && t != 1) return;
    bool rain = t == 0;
    if (rainObject) rainObject->setActive(rain);
    if (rainSliders) rainSliders->setActive(rain);
    if (snowSliders) snowSliders->setActive(!rain);
    if (snowObject) snowObject->setActive(!rain);
}

void UIController::update() {
    if (engine::Input::keyPressed(engine::Key::H) && settingsBar) settingsBar->setActive(!settingsBar->activeSelf());
}
