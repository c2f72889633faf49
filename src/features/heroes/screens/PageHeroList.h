#pragma once
#include <vector>

#include "engine/layout/View.h"
#include "engine/text/Label.h"
#include "engine/widgets/Button.h"
#include "engine/widgets/RecyclingList.h"
#include "features/heroes/data/HeroTables.h"
#include "features/heroes/screens/PageHeroInfo.h"
#include "features/heroes/screens/SlotHeroCard.h"
#include "foundation/ui/FilterManager.h"
#include "foundation/ui/LoopScrollSource.h"
#include "foundation/ui/UIBase.h"

namespace features {

/// The heroes page: every fielded hero as a card in a grid, filtered by element and role, with the soul link and the
/// soul conversion below. A card opens the hero's info page, which steps through the same list.
class PageHeroList : public UIBase,
                     public PageHeroInfo::IUIHeroInfo,
                     public IFilter,
                     public LoopScrollSource<SlotHeroCard> {
    COMPONENT(PageHeroList)
public:
    VIEW(UIObjFilter, _uiFilter);
    VIEW(engine::RecyclingList, _heroList);
    VIEW(SlotHeroCard, _tempCard);
    VIEW(engine::Button, _soulConvertBtn);
    VIEW_OPTIONAL(engine::Button, _closeBtn);
    VIEW_OPTIONAL(engine::Button, _captainBtn);
    VIEW_OPTIONAL(engine::GameObject, _captainRedDot);

    void onCreate() override;
    void onActivate(const ParamRef& param) override;
    void onDeactivate() override;
    /// The rows of the listed heroes, in the order shown.
    const std::vector<Ref<HeroModel>>& CurrentHeroModelList() const override { return _currentHeroModelList; }
    foundation::FilterManager& FilterManager() { return _filter; }
    foundation::FilterManager& filterManager() override { return _filter; }
    void CompleteFilter() override { BuildScroll(true); }
    void BuildScroll(bool fresh);
    void BuildFilterRedDots();
    void ClickHeroSlot(int heroId);
    void RefreshAll();
    void BuildCaptainRedDot();
    // The cards come from ten made with the page.
    void fillSlot(engine::GameObject& slot, int index) override;

private:
    foundation::FilterManager _filter;
    std::vector<Ref<HeroModel>> _currentHeroModelList;
    std::vector<int> _cardIds;
};

}  // namespace features
