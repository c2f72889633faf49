#pragma once
#include <functional>
#include <memory>
#include <string>

#include "engine/scene/Handle.h"

namespace engine {
class GameObject;
class SkeletonData;
}  // namespace engine

namespace features {

class CombatUnit;
class CombatUnitView;
struct CombatUnitInfo;
class UnitFigure;

/// Gives every battle unit a drawn figure: a pooled unit view whose skeleton the unit's swings play on, with the
/// unit's numbers and effects shown over it. The figure's own component moves its time, so the battle does not.
class FigureProvider {
public:
    /// The skeleton of a resource key; the asset package answers it once it is up.
    static inline std::function<std::shared_ptr<const engine::SkeletonData>(const std::string& key)> skeletonSource;
    /// Where new figures are placed; the battle scene sets it.
    static inline engine::Handle<engine::GameObject> unitLayer;

    /// Sets itself as the battle's figure maker.
    static void install();
    static std::shared_ptr<UnitFigure> Make(const CombatUnitInfo& info);
    /// A new drawn figure on a skeleton, outside the pools (the developer's custom views).
    static std::shared_ptr<UnitFigure> MakeView(const std::string& name,
                                                std::shared_ptr<const engine::SkeletonData> data, bool captain);
    /// The view that draws a figure, or null for figures made elsewhere.
    static CombatUnitView* ViewOf(const UnitFigure* figure);

private:
    /// A drawn figure of the view, known to `ViewOf`; the battle moves its time.
    static std::shared_ptr<UnitFigure> wrap(CombatUnitView& view);
};

}  // namespace features
