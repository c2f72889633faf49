#pragma once
#include <functional>
#include <vector>

#include "engine/layout/View.h"
#include "engine/widgets/Button.h"
#include "engine/widgets/RecyclingList.h"
#include "features/heroes/data/HeroTables.h"
#include "features/heroes/screens/PopupSoulList.h"
#include "features/rewards/screens/boxes/SlotResultItemSelect.h"
#include "foundation/core/ResultItem.h"
#include "foundation/ui/FilterManager.h"
#include "foundation/ui/ParamSlotSource.h"
#include "foundation/ui/UIBase.h"

namespace features {

/// What the choose-one popups of the reward boxes share: the box's kind and id, a filter by element and role over
/// what it offers, a close button and a select button that hands the chosen id to the caller.
class PopupResultItemChoice : public UIBase, public IFilter {
public:
    VIEW(UIObjFilter, _uiFilter);
    VIEW(engine::RecyclingList, _scroll);
    VIEW(engine::Button, _closeBtn);
    VIEW(engine::Button, _selectBtn);

    /// {"rewardType", "rewardId", "selectCb"}: the box and what takes the chosen id.
    static ParamRef MakeParam(foundation::ResultItemTarget rewardType, int rewardId, std::function<void(int)> selectCb);
    void onCreate() override;
    /// Takes the box and the callback (none, 0 and no callback where the param lacks them) and resets the filter.
    void onActivate(const ParamRef& param) override;
    foundation::FilterManager& filterManager() override { return _filter; }
    /// The select button: hands the choice to the caller and closes, or does nothing without one.
    virtual void OnClickSelect() = 0;

protected:
    foundation::ResultItemTarget _rewardType = foundation::ResultItemTarget::None;
    int _rewardId = 0;
    std::function<void(int)> _selectCb;
    foundation::FilterManager _filter;
};

/// The heroes of one hero box, narrowed by element and role, best grades first; the chosen hero's id goes to the
/// caller when the player confirms.
class PopupResultItemHeroSelect : public PopupResultItemChoice {
    COMPONENT(PopupResultItemHeroSelect)
public:
    VIEW(SlotResultItemHeroSelect, _tempSlot);
    void onCreate() override;
    void onActivate(const ParamRef& param) override;
    foundation::FilterManager& FilterManager() { return _filter; }
    /// The filter changed: the list is built again and the choice dropped.
    void CompleteFilter() override { BuildScroll(); }
    void BuildHeroList();
    void BuildScroll();
    void OnClickSlot(int index, int heroId);
    void OnClickSelect() override;
    /// The heroes a hero choice lists of `heroes` under a filter: best grades first, and only those with a role.
    static std::vector<Ref<HeroModel>> Choosable(const std::vector<Ref<HeroModel>>& heroes,
                                                 const foundation::FilterManager& filter);

    const std::vector<Ref<HeroModel>>& shown() const { return _shown; }
    int currentHeroId() const { return _currentHeroId; }

private:
    std::vector<Ref<HeroModel>> _heroList, _shown;
    int _currentHeroId = 0;
    /// Ten hero slots kept ready from the popup's creation; the list marks its chosen row through the row's own mark.
    class HeroSlots : public PooledSlots<SlotResultItemHeroSelect> {
    public:
        void selectSlot(engine::GameObject& slot, bool selected) override {
            if (auto* row = slot.getComponent<SlotResultItemHeroSelect>()) row->BuildIsSelect(selected);
        }
    };
    HeroSlots _slotPool;
};

/// The frame of a soul choice: the same opening as the hero choice, with a filter and a close button. It lists
/// nothing of its own, so only its close button leaves it.
class PopupResultItemSoulSelect : public PopupResultItemChoice {
    COMPONENT(PopupResultItemSoulSelect)
public:
    VIEW(SoulListSlot, _tempSlot);
    void onCreate() override;
    void CompleteFilter() override {}
    void OnClickSelect() override;

private:
    int _currerntHeroId = 0;
    /// Ten soul slots are kept ready from the popup's creation, though it lists nothing yet.
    PooledSlots<SoulListSlot> _scrollInterface;
};

}  // namespace features
