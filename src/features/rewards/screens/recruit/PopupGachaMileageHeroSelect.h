#pragma once
#include <functional>
#include <vector>

#include "engine/layout/View.h"
#include "engine/widgets/Button.h"
#include "engine/widgets/RecyclingList.h"
#include "engine/widgets/Toggle.h"
#include "features/heroes/data/HeroTables.h"
#include "features/rewards/data/GachaTables.h"
#include "features/rewards/screens/boxes/SlotResultItemSelect.h"
#include "foundation/ui/FilterManager.h"
#include "foundation/ui/ParamSlotSource.h"
#include "foundation/ui/UIBase.h"

namespace features {

/// The mileage reward of a full pick-up gauge: one of the banner's pick-up heroes of base grade 3, filtered by
/// element, chosen and confirmed.
class PopupGachaMileageHeroSelect : public UIBase, public IFilter {
    COMPONENT(PopupGachaMileageHeroSelect)
public:
    VIEW(engine::RecyclingList, _scroll);
    VIEW(SlotResultItemHeroSelect, _tempSlot);
    VIEW(engine::Button, _closeBtn);
    VIEW(engine::Button, _selectBtn);
    VIEW(UIObjFilter, _uiFilter);

    static ParamRef MakeParam(int gachaId, std::function<void(int)> selectCb);
    void onCreate() override;
    void onActivate(const ParamRef& param) override;
    void BuildHeroList();
    void BuildScroll();
    void CompleteFilter() override { BuildScroll(); }
    void OnClickSlot(int index, int heroId);
    void OnClickSelectBtn();
    foundation::FilterManager& FilterManager() { return _filter; }
    foundation::FilterManager& filterManager() override { return _filter; }
    int currentHeroId() const { return _currentHeroId; }
    const std::vector<Ref<HeroModel>>& shownHeroes() const { return _shown; }

private:
    Ref<GachaModel> _gachaModel;
    std::function<void(int)> _selectCb;
    std::vector<Ref<HeroModel>> _heroList, _shown;
    int _currentHeroId = 0;
    foundation::FilterManager _filter;
    /// Ten hero slots are kept ready from the popup's creation.
    PooledSlots<SlotResultItemHeroSelect> _slotPool;
};

}  // namespace features
