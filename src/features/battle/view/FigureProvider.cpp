/*
 * Gives battle units their drawn figures and remembers which view draws which figure. After
 * install the battle's figure maker is Make, which takes a view from the pool or builds one on a
 * skeleton found by key, and wrap then ties a new figure to that view. Skeletons come through
 * skeletonSource, by default the active package with a cache in front. The registry filled by wrap
 * is what ViewOf answers from.
 */
#include "features/battle/view/FigureProvider.h"

#include <unordered_map>

#include "engine/animation/SkeletonAnimation.h"
#include "engine/animation/SkeletonData.h"
#include "engine/core/Log.h"
#include "engine/package/Package.h"
#include "engine/scene/GameObject.h"
#include "features/battle/battle/records/CombatUnitInfo.h"
#include "features/battle/battle/units/CombatUnit.h"
#include "features/battle/battle/units/UnitFigure.h"
#include "features/battle/view/CombatEffectManager.h"
#include "features/battle/view/CombatTextObjects.h"
#include "features/battle/view/CombatUnitView.h"
#include "features/battle/view/DrawnUnitFigure.h"
#include "features/battle/view/UnitAnimator.h"
#include "features/captain/screens/SDManager.h"
#include "foundation/assets/ResourceManagerYoo.h"

namespace features {

namespace {
// Keyed by the figure's address, which serves for comparison only. The map owns neither side: the
// handle turns empty once its view is gone.
std::unordered_map<const UnitFigure*, engine::Handle<CombatUnitView>>& registry() {
    static std::unordered_map<const UnitFigure*, engine::Handle<CombatUnitView>> r;
    return r;
}
}  // namespace

namespace {
/// A unit's skeleton from the active package: the key as it stands, or as a hero's, monster's or captain's figure.
std::shared_ptr<const engine::SkeletonData> fromPackage(const std::string& key) {
    // A key that was searched without success is cached too, as null, and is not searched again.
    static std::unordered_map<std::string, std::shared_ptr<const engine::SkeletonData>> cache;
    if (auto it = cache.find(key); it != cache.end()) return it->second;
    auto package = ResourceManagerYoo::Instance().package();
    // This returns before the cache is written, so a key asked for before the package is up gets a
    // real search later.
    if (!package || key.empty()) return nullptr;
    std::shared_ptr<const engine::SkeletonData> data;
    // A figure delivered later as a hot variant wins over the one shipped under the plain key.
    std::vector<std::string> forms;
    // The key "abc" is tried as "abc", then as "unit_skeleton/hero/abc_SkeletonData.asset", then
    // under monster and captain. With a hot variant ahead of each form there are at most eight
    // places, and the first that parses wins.
    for (const std::string& form :
         {key, "unit_skeleton/hero/" + key + "_SkeletonData.asset",
          "unit_skeleton/monster/" + key + "_SkeletonData.asset", "captain/skeleton/" + key + "_SkeletonData.asset"}) {
        if (auto hot = YooLegacyAddressMap::TryGetHotOverrideLogicalKey(form)) forms.push_back(*hot);
        forms.push_back(form);
    }
    for (const std::string& where : forms) {
        if (!package->contains(where)) continue;
        auto bytes = package->loadBytes(where, engine::package::AssetKind::Skeleton);
        if (!bytes) continue;
        // A file that fails to parse is logged and the search goes on, so a broken hot variant
        // falls back to the shipped form.
        try {
            data = engine::SkeletonData::parse(*bytes, where);
        } catch (const std::exception& e) {
            engine::Log::e("[FigureProvider] {}: {}", where, e.what());
        }
        if (data) break;
    }
    cache[key] = data;
    return data;
}
}  // namespace

void FigureProvider::install() {
    UnitFigure::provider = &FigureProvider::Make;
    // A source set before install is kept, so one that replaces the package has to be set first or
    // assigned over this one.
    if (!skeletonSource) skeletonSource = &fromPackage;
}

// Returns null when the skeleton is missing or the view ends up without a valid one.
std::shared_ptr<UnitFigure> FigureProvider::Make(const CombatUnitInfo& info) {
    const std::string& key = info.m_skeletonKey.empty() ? info.m_prefabKey : info.m_skeletonKey;
    // The pool key joins the skeleton key with the unit type, so a view is reused for the same
    // kind of unit. A pooled view already has its skeleton, and the source is not asked.
    std::string poolKey = CombatUnitView::PoolKey(key, info.m_unitType);
    CombatUnitView* view = CombatUnitView::GetEntryFromQueue(poolKey);
    if (!view) {
        // A unit whose art is missing gets no figure, as without a presentation.
        auto data = skeletonSource ? skeletonSource(key) : nullptr;
        if (!data) return nullptr;
        auto obj = CombatUnitView::Create(poolKey, std::move(data), UnitAnimator::shared(),
                                          unitLayer ? unitLayer.get() : nullptr, info.isCaptain(), info.m_unitType);
        view = obj->getComponent<CombatUnitView>();
    }
    auto* skel = view ? view->skeleton() : nullptr;
    if (!skel || !skel->valid()) return nullptr;
    // The player's captain wears its own hair, eyes and weapon over the figure of its outfit and colour.
    if (info.m_unitType == CombatUnitType::player_captain) SDManager::dressLocalCaptain(skel);
    // Set on pooled views as well, since they may still carry the scale of the unit they showed
    // before.
    view->m_scale = {info.m_scale, info.m_scale, info.m_scale};
    if (view->m_spineObj) view->m_spineObj->setLocalScale(view->m_scale);
    auto figure = wrap(*view);
    if (figure && info.isCaptain()) figure->m_captainSkeletonKey = key;
    return figure;
}

// Unlike Make, this does not look in the pool, dress a captain or set a scale; the view is new
// each time.
std::shared_ptr<UnitFigure> FigureProvider::MakeView(const std::string& name,
                                                     std::shared_ptr<const engine::SkeletonData> data, bool captain) {
    if (!data) return nullptr;
    auto obj = CombatUnitView::Create(name, std::move(data), UnitAnimator::shared(),
                                      unitLayer ? unitLayer.get() : nullptr, captain);
    auto* view = obj->getComponent<CombatUnitView>();
    auto* skel = view ? view->skeleton() : nullptr;
    if (!skel || !skel->valid()) return nullptr;
    return wrap(*view);
}

std::shared_ptr<UnitFigure> FigureProvider::wrap(CombatUnitView& view) {
    view.isDummy = false;
    // The battle moves the figure's time, so blows land whether it is drawn or not; the drawing only poses it.
    if (auto* skel = view.skeleton()) skel->timeScale = 0;
    auto figure = std::make_shared<DrawnUnitFigure>(view);
    auto& r = registry();
    // Entries whose view is gone are dropped whenever a figure is made, which keeps the map from
    // growing from battle to battle.
    std::erase_if(r, [](auto& kv) { return !kv.second; });
    // Assignment replaces any old entry, which matters because a new figure can be given the
    // address of a freed one.
    r[figure.get()] = view.handle<CombatUnitView>();
    return figure;
}

// The pointer is looked up and not followed. An unknown figure and one whose view is gone both
// give null.
CombatUnitView* FigureProvider::ViewOf(const UnitFigure* figure) {
    auto it = registry().find(figure);
    return it == registry().end() || !it->second ? nullptr : it->second.get();
}

}  // namespace features
