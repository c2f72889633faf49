/*
 * Builds the guild boss cover from code and drives it by animator triggers instead of a timer.
 * startLoading fires the way in, whose last key at 0.4 s sends an event that reaches onMessage and
 * ends the fade-in; End fires the way out, which finishes by the same route. The base class's
 * flags and callbacks are therefore moved on by animation events, so the names in the animator
 * text and in onMessage must agree.
 */
#include "foundation/session/UIGuildBossLoading.h"

#include <utility>

#include "engine/animation/Animator.h"
#include "engine/render/Canvas.h"
#include "engine/render/Graphic.h"
#include "engine/scene/GameObject.h"
#include "engine/text/Label.h"
#include "foundation/core/Locale.h"

namespace foundation {

namespace {

// The cover rises over the screen in 0.4 s and drops away in 0.4 s; the emblem swells in as it comes.
const char* kAnimator = R"({"parameters": {"loading_start": "Trigger", "loading_end": "Trigger"},
  "clips": {
    "hidden": {"length": 0.1, "curves": [{"path": "", "property": "Alpha", "keys": [[0, 0], [0.1, 0]]}]},
    "loading_start": {"length": 0.4,
      "curves": [{"path": "", "property": "Alpha", "keys": [[0, 0], [0.4, 1]]},
                 {"path": "emblem", "property": "ScaleX", "keys": [[0, 0.6], [0.4, 1]]},
                 {"path": "emblem", "property": "ScaleY", "keys": [[0, 0.6], [0.4, 1]]}],
      "events": [{"time": 0.4, "function": "StartFinishCallback"}]},
    "shown": {"length": 0.1, "curves": [{"path": "", "property": "Alpha", "keys": [[0, 1], [0.1, 1]]}]},
    "loading_end": {"length": 0.4, "curves": [{"path": "", "property": "Alpha", "keys": [[0, 1], [0.4, 0]]}],
      "events": [{"time": 0.4, "function": "EndFinishCallback"}]}},
  "layers": [{"name": "cover", "default": "hidden",
    "states": [{"name": "hidden", "clip": "hidden", "loop": true}, {"name": "loading_start", "clip": "loading_start"},
               {"name": "shown", "clip": "shown", "loop": true}, {"name": "loading_end", "clip": "loading_end"}],
    "transitions": [{"from": "any", "to": "loading_start", "conditions": [["loading_start", "If"]]},
                    {"from": "loading_start", "to": "shown", "exitTime": 1},
                    {"from": "any", "to": "loading_end", "conditions": [["loading_end", "If"]]},
                    {"from": "loading_end", "to": "hidden", "exitTime": 1}]}]})";

}  // namespace

UIGuildBossLoading& UIGuildBossLoading::Create(engine::GameObject& parent) {
    auto o = engine::GameObject::create("GuildBossLoading", &parent);
    // The cover starts with its canvas off and alpha 0, matching the animator's default "hidden"
    // state, so nothing flashes up before the first trigger.
    o->addComponent<engine::Canvas>().setEnabled(false);
    o->getOrAddComponent<engine::CanvasGroup>().alpha = 0;
    auto& dim = o->addComponent<engine::SolidRect>();
    // Centred on the origin: x runs from -360 to 360 and y from -640 to 640.
    dim.setRect({-360, -640, 720, 1280});
    dim.color = engine::Color::hex(0x1a1030);
    auto emblem = engine::GameObject::create("emblem", o.get());
    auto& glyph = emblem->addComponent<engine::Label>();
    glyph.setRect({-200, -40, 400, 240});
    engine::TextStyle big;
    big.size = 150;
    big.align = engine::TextAlign::Center;
    glyph.setStyle(big);
    glyph.setText("🐉");
    auto caption = engine::GameObject::create("caption", o.get());
    auto& text = caption->addComponent<engine::Label>();
    text.setRect({-300, -160, 600, 80});
    engine::TextStyle line;
    line.size = 30;
    line.align = engine::TextAlign::Center;
    text.setStyle(line);
    text.setText(Locale::get("GUILDBOSS.LOADING"));
    auto& animator = o->addComponent<engine::Animator>();
    // Parsed on the first call only; later covers share the same controller.
    static auto controller = engine::AnimatorController::parse(kAnimator);
    animator.setController(controller);
    animator.unscaledTime = true;
    auto& cover = o->addComponent<UIGuildBossLoading>();
    cover.m_animator = &animator;
    return cover;
}

// Finds the group Create has already added, or adds one when the component was put on an object by
// other means.
void UIGuildBossLoading::awake() { _canvasGroup = &gameObject().getOrAddComponent<engine::CanvasGroup>(); }

// The state is reset before the trigger is set, so the event at the end of the way in meets a
// fresh run: not finished, no end asked for, and the new callback in place. Without an animator no
// event comes, and the callback is not run from here.
void UIGuildBossLoading::startLoading(float time, Callback cb) {
    _startCb = std::move(cb);
    _time = time;  // the animations keep their own pace
    _isFinish = false;
    _isEndCall = false;
    _nowLoading = true;
    // The text is looked up again on each start, since the language may have changed after Create.
    if (auto* caption = gameObject().find("caption"))
        if (auto* label = caption->getComponent<engine::Label>()) label->setText(Locale::get("GUILDBOSS.LOADING"));
    if (m_animator) m_animator->setTrigger("loading_start");
}

void UIGuildBossLoading::End() {
    if (m_animator) m_animator->setTrigger("loading_end");
}

// Takes the two event names used in the animator's clips. Any other message returns false, which
// reports it as not handled here.
bool UIGuildBossLoading::onMessage(std::string_view message, const std::string&) {
    if (message == "StartFinishCallback")
        StartFinishCallback();
    else if (message == "EndFinishCallback")
        EndFinishCallback();
    else
        return false;
    return true;
}

}  // namespace foundation
