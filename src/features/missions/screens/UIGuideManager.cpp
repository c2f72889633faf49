/*
 * Moves one shared arrow among the anchors that screens register, following the indicator id of
 * the current guide step. Anchors are kept by indicator id and then by screen type, while a
 * separate table remembers which screens are shown; UpdateGuide joins the two to pick a place.
 * Registering an anchor does not move the arrow by itself: a later show, hide or direct call of
 * UpdateGuide does. All of this state is static, so Init must hand over the arrow before anything
 * can appear. The component at the end creates that arrow and bobs it while it is enabled.
 */
#include "features/missions/screens/UIGuideManager.h"

#include "engine/layout/Layouts.h"
#include "engine/layout/RectTransform.h"
#include "engine/scene/ComponentRegistry.h"
#include "engine/scene/GameObject.h"
#include "engine/widgets/Tween.h"
#include "features/missions/data/MissionDataSet.h"
#include "foundation/ui/UIMeta.h"

namespace features {

int UIGuideManager::LayerOrder(UI::Layer layer) {
    for (auto& [l, rank] : LAYER_ORDER)
        if (l == layer) return rank;
    return 0;
}

// The arrow's parent at this moment becomes its home, so it must already sit under the UI root.
// Anchors registered earlier are dropped, but the shown flags stay.
void UIGuideManager::Init(engine::GameObject* arrow) {
    _arrowTransform = arrow ? arrow->handle() : engine::Handle<engine::GameObject>();
    _arrowHome = arrow && arrow->parent() ? arrow->parent()->handle() : engine::Handle<engine::GameObject>();
    _loadDataDic = {};
    hideArrow();
}

void UIGuideManager::Reset() {
    _arrowTransform = {};
    _arrowHome = {};
    _loadDataDic = {};
    _activeUIDic = {};
    _shownOn = UI::Type::NONE;
}

// One screen may carry anchors for several ids, and its handle is filed under each of them.
// Registering the same screen type again replaces the handle.
void UIGuideManager::AddIndicatorData(UIGuideIndicatorData& data) {
    for (auto& [id, anchor] : data.indicatorData())
        GetGuideIdDataDic(id).set(data.Type, data.handle<UIGuideIndicatorData>());
}

// Creates an empty table for an id not seen before; the lookups that only read use find instead,
// so they add nothing.
engine::Dict<UI::Type, engine::Handle<UIGuideIndicatorData>>& UIGuideManager::GetGuideIdDataDic(int indicatorId) {
    return _loadDataDic[indicatorId];
}

int UIGuideManager::currentIndicatorId() {
    auto manager = MissionDataSet::playerMissionManager();
    auto row = manager ? manager->getGuideModel() : nullptr;
    return row ? row->indicator_id : 0;
}

// The flag is stored first because UpdateGuide reads it. A hidden screen keeps its entry with
// false, which keeps its place in the order. A screen without an anchor for the current id cannot
// change the choice, so no update is made for it.
void UIGuideManager::mark(UI::Type uiType, bool shown) {
    _activeUIDic.set(uiType, shown);
    auto* screens = _loadDataDic.find(currentIndicatorId());
    if (screens && screens->contains(uiType)) UpdateGuide();
}

void UIGuideManager::ShowUI(UI::Type uiType) { mark(uiType, true); }
void UIGuideManager::HideUI(UI::Type uiType) { mark(uiType, false); }

void UIGuideManager::hideArrow() {
    _shownOn = UI::Type::NONE;
    auto* arrow = _arrowTransform.tryGet();
    if (!arrow) return;
    arrow->setActive(false);
    // A hidden arrow waits on the UI root where it was made: a closed screen is let go after a while, and the arrow
    // left under one of its anchors would go with it, for the rest of the session.
    if (auto* home = _arrowHome.tryGet(); home && arrow->parent() != home) arrow->setParent(home, false);
}

// Starts by hiding, so every early return below leaves the arrow down and parked at home.
void UIGuideManager::UpdateGuide() {
    hideArrow();
    auto manager = MissionDataSet::playerMissionManager();
    if (!manager || manager->isCompleteGuide()) return;
    // The very first step keeps its arrow while it waits for its claim: it points at the claim itself.
    if (manager->guide_id != 1 && manager->CanClearGuide()) return;
    bool anyShown = false;
    for (auto& [type, shown] : _activeUIDic) anyShown = anyShown || shown;
    if (!anyShown) return;
    auto row = manager->getGuideModel();
    auto* screens = row ? _loadDataDic.find(row->indicator_id) : nullptr;
    if (!screens) return;

    UI::Type chosen = UI::Type::NONE;
    int chosenRank = -1;
    for (auto& [type, shown] : _activeUIDic) {
        if (!shown || !screens->contains(type)) continue;
        auto* meta = UIMeta::find(type);
        if (!meta) continue;
        int rank = LayerOrder(meta->layer);
        // The first candidate is taken whatever its rank, and a later one must rank strictly
        // higher. With a page (5) shown first, a popup (6) takes the arrow over, but a second page
        // does not.
        if (chosen == UI::Type::NONE || rank > chosenRank) {
            chosen = type;
            chosenRank = rank;
        }
    }
    if (chosen == UI::Type::NONE) return;
    auto* data = screens->at(chosen).get();
    if (!data || row->indicator_id == 0) return;
    auto* anchor = data->GetIndicatorTransform(row->indicator_id);
    auto* arrow = _arrowTransform.tryGet();
    if (!anchor || !arrow) return;
    // The parent is set before the position, since the lift is measured from the anchor.
    // Activation comes last, so the arrow appears already in place.
    arrow->setParent(anchor, false);
    float lift = row->indicator_id == 5 ? 50.f : 25.f;
    if (auto* rect = arrow->getComponent<engine::RectTransform>())
        rect->setAnchoredPosition({0.f, lift});
    else
        arrow->setLocalPosition({0.f, lift, 0.f});
    arrow->setAsLastSibling();
    arrow->setActive(true);
    _shownOn = chosen;
}

// Only takes the arrow down; putting it up again is left to UpdateGuide.
void UIGuideManager::CheckGuideProcessing() {
    auto manager = MissionDataSet::playerMissionManager();
    if (!manager || manager->isCompleteGuide() || manager->CanClearGuide()) hideArrow();
}

}  // namespace features

namespace features {

void UIGuideArrow::Create(engine::GameObject& uiRoot) {
    if (!engine::ComponentRegistry::has("UIGuideArrow")) return;
    auto* arrow = engine::Layouts::open<UIGuideArrow>("missions/UI-GuideArrow", &uiRoot);
    if (!arrow) return;
    if (auto* rect = arrow->gameObject().getComponent<engine::RectTransform>()) rect->setIgnoreLayout(true);
    UIGuideManager::Init(&arrow->gameObject());
}

// A loop still running from an earlier showing is stopped first, so two loops never move the glyph
// against each other.
void UIGuideArrow::onEnable() {
    if (_bobbing.valid() && !_bobbing.done()) _bobbing.stop();
    _bobbing = startRoutine(bob());
}

// Rises 10 units in 0.45 s and sinks back in another 0.45 s, so one bob takes 0.9 s. Moving the
// glyph child leaves the lift set by UpdateGuide alone; without that child the arrow itself is
// moved. The steps hold handles because the object may go away between frames.
engine::Routine UIGuideArrow::bob() {
    engine::Handle<engine::GameObject> self = gameObject().handle();
    auto* glyph = gameObject().find("_glyph");
    engine::Handle<engine::GameObject> g = glyph ? glyph->handle() : self;
    while (true) {
        co_await engine::tweenValue(0, 1, 0.45f, engine::easing::outCubic, [g](float t) {
            if (auto* o = g.tryGet())
                if (auto* r = o->getComponent<engine::RectTransform>()) r->setAnchoredPosition({0, 10 * t});
        });
        co_await engine::tweenValue(1, 0, 0.45f, engine::easing::linear, [g](float t) {
            if (auto* o = g.tryGet())
                if (auto* r = o->getComponent<engine::RectTransform>()) r->setAnchoredPosition({0, 10 * t});
        });
    }
}

}  // namespace features
