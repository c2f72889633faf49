#pragma once
#include <utility>
#include <vector>

#include "engine/core/Dict.h"
#include "engine/routines/Routine.h"
#include "engine/scene/Component.h"
#include "engine/scene/Handle.h"
#include "foundation/ui/UI.h"
#include "foundation/ui/UITutorialData.h"

namespace engine {
class GameObject;
}

namespace features {

/// Keeps the one guide arrow on the button that leads towards the current guide step: screens carry anchors by
/// indicator id, and whenever a screen with an anchor for the current id shows or hides, the arrow moves to the
/// top-most shown one (by layer rank, then by order of first showing), or hides.
class UIGuideManager {
public:
    /// Rank of a layer when two shown screens both hold the anchor; layers not listed rank 0.
    static constexpr std::pair<UI::Layer, int> LAYER_ORDER[] = {{UI::Layer::Popup, 6},    {UI::Layer::Page, 5},
                                                                {UI::Layer::Top, 4},      {UI::Layer::Below, 3},
                                                                {UI::Layer::UserInfo, 2}, {UI::Layer::Menu, 1}};
    static int LayerOrder(UI::Layer layer);

    static void Init(engine::GameObject* arrow);
    static void AddIndicatorData(UIGuideIndicatorData& data);
    static engine::Dict<UI::Type, engine::Handle<UIGuideIndicatorData>>& GetGuideIdDataDic(int indicatorId);
    static void ShowUI(UI::Type uiType);
    static void HideUI(UI::Type uiType);
    static void UpdateGuide();
    /// Hides the arrow when the chain is finished or its step is waiting for its claim.
    static void CheckGuideProcessing();
    /// The screen the arrow sits on now, NONE while hidden; for tests and the driver.
    static UI::Type shownOn() { return _shownOn; }
    static engine::GameObject* arrow() { return _arrowTransform.tryGet(); }
    /// Forgets every registration (a fresh UI scene).
    static void Reset();
    /// Takes the arrow down with the guide of the account signing out: the screens keep their anchors, and the next
    /// account's step puts it up again as its screens show.
    static void ClearPlayerSessionData() { hideArrow(); }

private:
    static int currentIndicatorId();
    static void hideArrow();
    static void mark(UI::Type uiType, bool shown);

    static inline engine::Handle<engine::GameObject> _arrowTransform;
    /// Where the arrow was made, and where it waits while hidden.
    static inline engine::Handle<engine::GameObject> _arrowHome;
    static inline engine::Dict<int, engine::Dict<UI::Type, engine::Handle<UIGuideIndicatorData>>> _loadDataDic;
    static inline engine::Dict<UI::Type, bool> _activeUIDic;
    static inline UI::Type _shownOn = UI::Type::NONE;
};

}  // namespace features

namespace features {

/// The guide arrow itself: it bobs above its anchor while shown.
class UIGuideArrow : public engine::Component {
    COMPONENT(UIGuideArrow)
public:
    /// Makes the arrow on the UI root and hands it to the guide.
    static void Create(engine::GameObject& uiRoot);

protected:
    void onEnable() override;

private:
    engine::Routine bob();
    engine::RoutineHandle _bobbing;
};

}  // namespace features
