/*
 * Runs the choose-one popups of hero boxes. The param carries the box kind, its id and the
 * callback; onActivate reads them, resets the filter, and the hero popup then gathers the box's
 * heroes once and narrows them again at each filter change. A tap only notes the hero id, and the
 * select button passes it to the callback and closes. An id of 0 means no choice, and each rebuild
 * returns to it, so a hero the filter has hidden cannot be confirmed.
 */
#include "features/rewards/screens/boxes/PopupResultItemHeroSelect.h"

#include "features/heroes/data/HeroDataSet.h"
#include "features/heroes/logic/HeroListManager.h"
#include "features/rewards/data/PickItemDataSet.h"
#include "features/rewards/screens/boxes/SlotResultItemSelect.h"

namespace features {

using T = foundation::ResultItemTarget;

ParamRef PopupResultItemChoice::MakeParam(T rewardType, int rewardId, std::function<void(int)> selectCb) {
    auto p = makeParam();
    p->set("rewardType", rewardType);
    p->set("rewardId", rewardId);
    // A missing callback is stored as an explicit null, so the key is present either way and a
    // reader can tell "none wanted" from a value of the wrong type.
    if (selectCb)
        p->set("selectCb", std::move(selectCb));
    else
        p->setNull("selectCb");
    return p;
}

void PopupResultItemChoice::onCreate() {
    UIBase::onCreate();
    _closeBtn->onClick.add(*this, [this] { onBack(); });
    _selectBtn->onClick.add(*this, [this] { OnClickSelect(); });
    _filter.Init();
}

void PopupResultItemChoice::onActivate(const ParamRef& param) {
    UIBase::onActivate(param);
    _rewardType = param ? param->getOr<T>("rewardType", T::None) : T::None;
    _rewardId = param ? param->getOr<int>("rewardId", 0) : 0;
    _selectCb = param ? param->getOr<std::function<void(int)>>("selectCb", nullptr) : nullptr;
    _filter.Init();
    _uiFilter->initData(*this, nullptr);
}

// ---- the hero choice ----

void PopupResultItemHeroSelect::onCreate() {
    PopupResultItemChoice::onCreate();
    _slotPool.Init(*_scroll, *_tempSlot, 10);
    _scroll->onFill = [this](engine::GameObject& row, int i) {
        auto* slot = row.getComponent<SlotResultItemHeroSelect>();
        if (!slot || i >= static_cast<int>(_shown.size())) return;
        auto p = SlotResultItemHeroSelect::MakeParam(_shown[static_cast<size_t>(i)],
                                                     [this](int index, int id) { OnClickSlot(index, id); });
        p->set("idx", i);
        slot->OnActivate(*p);
        // Rows are reused while scrolling, so the mark is set at each fill; otherwise a row could
        // keep the mark of the hero it showed before.
        slot->BuildIsSelect(i == _scroll->selected());
    };
}

void PopupResultItemHeroSelect::onActivate(const ParamRef& param) {
    PopupResultItemChoice::onActivate(param);
    // Gathering comes first, as BuildScroll only filters what `_heroList` already holds.
    BuildHeroList();
    BuildScroll();
}

void PopupResultItemHeroSelect::BuildHeroList() {
    if (_rewardType == T::PickHeroCondition) {
        auto row = PickItemDataSet::GetHeroConditionModel(_rewardId);
        _heroList = row ? row->GetHeroModelList() : std::vector<Ref<HeroModel>>{};
    } else if (_rewardType == T::PickHero) {
        _heroList.clear();
        // An offer whose hero has no row is left out.
        for (auto& offer : PickItemDataSet::GetHeroList(_rewardId))
            if (auto hero = HeroDataSet::getHeroModel(offer->hero_id)) _heroList.push_back(hero);
    }
}

std::vector<Ref<HeroModel>> PopupResultItemHeroSelect::Choosable(const std::vector<Ref<HeroModel>>& heroes,
                                                                 const foundation::FilterManager& filter) {
    std::vector<Ref<HeroModel>> shown;
    for (auto& row : HeroListManager::modelFilterSorting(heroes, filter))
        if (row && row->role != foundation::Role::NONE) shown.push_back(row);
    return shown;
}

void PopupResultItemHeroSelect::BuildScroll() {
    _currentHeroId = 0;
    _shown = Choosable(_heroList, _filter);
    // Clears the mark before building, since the old index would point at another hero in the new
    // list.
    _scroll->select(-1);
    _scroll->build(static_cast<int>(_shown.size()));
}

void PopupResultItemHeroSelect::OnClickSlot(int index, int heroId) {
    _currentHeroId = heroId;
    // The list marks the row; the rows in view keep what they show.
    _scroll->select(index);
}

void PopupResultItemHeroSelect::OnClickSelect() {
    if (_currentHeroId == 0) return;
    // The callback runs while this popup is still open; the close follows it.
    if (_selectCb) _selectCb(_currentHeroId);
    onBack();
}

// ---- the soul choice ----

void PopupResultItemSoulSelect::onCreate() {
    PopupResultItemChoice::onCreate();
    _scrollInterface.Init(*_scroll, *_tempSlot, 10);
}

void PopupResultItemSoulSelect::OnClickSelect() {
    if (_currerntHeroId == 0) return;
    if (_selectCb) _selectCb(_currerntHeroId);
    onBack();
}

}  // namespace features
