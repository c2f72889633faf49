#include "features/battle/view/FigureProvider.h"

#include <unordered_map>

#include "engine/animation/SkeletonAnimation.h"
#include "engine/scene/GameObject.h"
#include "features/battle/battle/records/CombatUnitInfo.h"
#include "features/battle/battle/units/CombatUnit.h"
#include "features/battle/battle/units/UnitFigure.h"
#include "features/battle/view/CombatEffectManager.h"
#include "features/battle/view/CombatTextObjects.h"
#include "features/battle/view/CombatUnitView.h"
#include "features/battle/view/UnitAnimator.h"

namespace features {

namespace {
std::unordered_map<const UnitFigure*, engine::Handle<CombatUnitView>>& registry() {
    static std::unordered_map<const UnitFigure*, engine::Handle<CombatUnitView>> r;
    return r;
}
}  // namespace

void FigureProvider::install() { UnitFigure::provider = &FigureProvider::Make; }

std::shared_ptr<UnitFigure> FigureProvider::Make(const CombatUnitInfo& info) {
    const std::string& key = info.m_skeletonKey.empty() ? info.m_prefabKey : info.m_skeletonKey;
    CombatUnitView* view = CombatUnitView::GetEntryFromQueue(key);
    if (!view) {
        // TODO(assets): skeletons come from the package once the asset delivery brings it up; until then a unit
        // without art gets no figure, as before.
        auto data = skeletonSource ? skeletonSource(key) : nullptr;
        if (!data) return nullptr;
        auto obj =
            CombatUnitView::Create(key, std::move(data), UnitAnimator::shared(), unitLayer ? unitLayer.get() : nullptr);
        view = obj->getComponent<CombatUnitView>();
    }
    auto* skel = view ? view->skeleton() : nullptr;
    if (!skel || !skel->valid()) return nullptr;
    view->m_scale = {info.m_scale, info.m_scale, info.m_scale};
    if (view->m_spineObj) view->m_spineObj->setLocalScale(view->m_scale);
    view->isDummy = false;
    auto figure = std::make_shared<UnitFigure>(skel->stateRef(), false);
    auto& r = registry();
    std::erase_if(r, [](auto& kv) { return !kv.second; });
    r[figure.get()] = view->handle<CombatUnitView>();
    // The figure stands where the battle puts it and faces its side.
    auto h = view->handle<CombatUnitView>();
    figure->onAnimation.add([h](UnitFigure& f, const std::string&) {
        if (!h) return;
        h->gameObject().setPosition({f.position.x, f.position.y, f.position.y});
        h->SetDir(static_cast<int>(f.dir));
    });
    return figure;
}

CombatUnitView* FigureProvider::ViewOf(const UnitFigure* figure) {
    auto it = registry().find(figure);
    return it == registry().end() || !it->second ? nullptr : it->second.get();
}

void FigureProvider::Present(CombatUnit& unit) {
    unit.onDamageText.add([](CombatUnit& u, const std::string& text, DmgTxtType type, bool isCrit) {
        auto* view = ViewOf(u.unitView.get());
        if (!view) return;
        CombatDmgFontObject::PrintDmgFont(view->GetDmgTxtPos(u.info().m_unitType, 0, isCrit), text, type, 0);
    });
    unit.onStatusText.add([](CombatUnit& u, const std::string& text, StatusType type, bool) {
        if (auto* view = ViewOf(u.unitView.get()))
            CombatStatusFontObject::PrintStatus(view->GetCenterPos(), text, type, 0);
    });
    unit.onEffect.add([](CombatUnit& u, const std::string& key) {
        auto* view = ViewOf(u.unitView.get());
        if (!view) return;
        auto c = view->GetCenterPos();
        CombatEffectManager::PlayFx(key, c.x, c.y, c.z, 1);
    });
}

}  // namespace features
