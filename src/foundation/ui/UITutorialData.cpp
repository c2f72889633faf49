/*
 * Finds the widgets that tutorials and guide arrows point at. Each collector searches its node's
 * children, inactive ones included, and stores handles in a map that the getters search by number;
 * an unknown number gives null.
 */
#include "foundation/ui/UITutorialData.h"

#include "engine/scene/GameObject.h"
#include "engine/widgets/Button.h"

void ObjTutorialIndicator::ButtonAction() {
    // The marker is the button itself, or a frame laid inside the widget whose button it stands for.
    for (auto* o = &gameObject(); o; o = o->parent())
        if (auto* button = o->getComponent<engine::Button>()) {
            button->onClick();
            return;
        }
}

engine::RectTransform* ObjTutorialIndicator::rect() {
    // The rectangle is looked up once and its handle kept for later calls.
    if (!_rect)
        if (auto* r = gameObject().getComponent<engine::RectTransform>()) _rect = r->handle<engine::RectTransform>();
    return _rect.get();
}

void UITutorialData::collect() {
    // Emptying the map first lets a changed layout be collected again. If two markers share a
    // tutorial and step, emplace keeps the first one found.
    _indicatorData.clear();
    for (auto* marker : gameObject().getComponentsInChildren<ObjTutorialIndicator>(true))
        _indicatorData.emplace(TutorialIndicatorKey{marker->tutorial, marker->idx},
                               marker->handle<ObjTutorialIndicator>());
}

ObjTutorialIndicator* UITutorialData::GetIndicator(int tutorialId, int idx) const {
    auto it = _indicatorData.find({tutorialId, idx});
    return it == _indicatorData.end() ? nullptr : it->second.get();
}

void UIGuideIndicatorData::OnCreate(UI::Type type) {
    Type = type;
    _indicatorData.clear();
    // Here too the first anchor wins when two carry the same guide number.
    for (auto* anchor : gameObject().getComponentsInChildren<UIGuideIndicatorAnchor>(true))
        _indicatorData.emplace(anchor->guide, anchor->gameObject().handle());
}

engine::GameObject* UIGuideIndicatorData::GetIndicatorTransform(int indicatorId) const {
    auto it = _indicatorData.find(indicatorId);
    return it == _indicatorData.end() ? nullptr : it->second.get();
}
