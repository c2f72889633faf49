#pragma once
#include <map>
#include <utility>

#include "engine/layout/RectTransform.h"
#include "engine/layout/View.h"
#include "engine/scene/Component.h"
#include "engine/scene/Handle.h"
#include "foundation/ui/UI.h"

namespace engine {
class Button;
class Toggle;
}  // namespace engine

/// Marks a widget that a tutorial step may frame. The frame's tap runs the widget's own click: the marker's button,
/// or the nearest button above it when the marker is a frame inside the widget.
class ObjTutorialIndicator : public engine::Component {
    COMPONENT(ObjTutorialIndicator)
public:
    /// The tutorial and step that frame this widget: `tutorial="1" idx="2"` on its node.
    VIEW_VALUE(int, tutorial, 0);
    VIEW_VALUE(int, idx, 0);

    /// The widget's click, or nothing without a button.
    void ButtonAction();
    engine::RectTransform* rect();

private:
    engine::Handle<engine::RectTransform> _rect;
};

/// The markers of a screen's tutorial steps, by tutorial and step, gathered from the screen's layout when it is
/// made.
class UITutorialData : public engine::Component {
    COMPONENT(UITutorialData)
public:
    struct TutorialIndicatorKey {
        int tutorialId = 0, idx = 0;
        auto operator<=>(const TutorialIndicatorKey&) const = default;
    };
    using TutorialIndicatorData = std::map<TutorialIndicatorKey, engine::Handle<ObjTutorialIndicator>>;

    /// Collects the markers below the object.
    void collect();
    ObjTutorialIndicator* GetIndicator(int tutorialId, int idx) const;
    const TutorialIndicatorData& indicators() const { return _indicatorData; }

private:
    TutorialIndicatorData _indicatorData;
};

/// Marks where a guide mission's arrow points on a screen: `guide="5"` on the node.
class UIGuideIndicatorAnchor : public engine::Component {
    COMPONENT(UIGuideIndicatorAnchor)
public:
    VIEW_VALUE(int, guide, 0);
};

/// The anchors of the guide arrow on a screen, by indicator id.
class UIGuideIndicatorData : public engine::Component {
    COMPONENT(UIGuideIndicatorData)
public:
    using IndicatorData = std::map<int, engine::Handle<engine::GameObject>>;
    UI::Type Type = UI::Type::NONE;
    void OnCreate(UI::Type type);
    engine::GameObject* GetIndicatorTransform(int indicatorId) const;
    const IndicatorData& indicatorData() const { return _indicatorData; }

private:
    IndicatorData _indicatorData;
};
