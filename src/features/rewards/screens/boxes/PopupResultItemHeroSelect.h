#pragma once
#include <functional>
#include <vector>

#include "engine/layout/View.h"
#include "engine/widgets/Button.h"
#include "engine/widgets/RecyclingList.h"
#include "features/heroes/data/HeroTables.h"
#include "foundation/core/ResultItem.h"
#include "foundation/ui/FilterManager.h"
#include "foundation/ui/UIBase.h"

namespace features {

/// The heroes of one hero box, narrowed by element and role, best grades first; the chosen hero's id goes to the
/// caller when the player confirms.
class PopupResultItemHeroSelect : public UIBase, public IFilter {
    COMPONENT(PopupResultItemHeroSelect)
public:
    VIEW(UIObjFilter, _uiFilter);
    VIEW(engine::RecyclingList, _scroll);
    VIEW(engine::Button, _closeBtn);
    VIEW(engine::Button, _selectBtn);

    static ParamRef MakeParam(foundation::ResultItemTarget rewardType, int rewardId, std::function<void(int)> selectCb);
    void onCreate() override;
    void onActivate(const ParamRef& param) override;
    foundation::FilterManager& filterManager() override { return _filter; }
    foundation::FilterManager& FilterManager() { return _filter; }
    /// The filter changed: the list is built again and the choice dropped.
    void CompleteFilter() override { BuildScroll(); }
    void BuildHeroList();
    void BuildScroll();
    void OnClickSlot(int index, int heroId);
    void OnClickSelectBtn();

    const std::vector<Ref<HeroModel>>& shown() const { return _shown; }
    int currentHeroId() const { return _currentHeroId; }

private:
    foundation::ResultItemTarget _rewardType = foundation::ResultItemTarget::None;
    int _rewardId = 0;
    std::function<void(int)> _selectCb;
    std::vector<Ref<HeroModel>> _heroList, _shown;
    int _currentHeroId = 0;
    foundation::FilterManager _filter;
};

/// The frame of a soul choice: the same opening as the hero choice, with a filter and a close button. It lists
/// nothing of its own, so only its close button leaves it.
class PopupResultItemSoulSelect : public UIBase, public IFilter {
    COMPONENT(PopupResultItemSoulSelect)
public:
    VIEW(UIObjFilter, _uiFilter);
    VIEW(engine::RecyclingList, _scroll);
    VIEW(engine::Button, _closeBtn);
    VIEW(engine::Button, _selectBtn);

    static ParamRef MakeParam(foundation::ResultItemTarget rewardType, int rewardId, std::function<void(int)> selectCb);
    void onCreate() override;
    void onActivate(const ParamRef& param) override;
    foundation::FilterManager& filterManager() override { return _filter; }
    void CompleteFilter() override {}
    void OnClickSelectBtn();

private:
    foundation::ResultItemTarget _rewardType = foundation::ResultItemTarget::None;
    int _rewardId = 0;
    std::function<void(int)> _selectCb;
    int _currerntHeroId = 0;
    foundation::FilterManager _filter;
};

}  // namespace features
