/*
 * Lets the player pick one hero from a gacha's pick-up pool and hands the hero's id to the
 * caller's callback after a yes/no question. Opening the popup reads the pool once into the full
 * list, and each completed filter change derives the shown list from it and drops the choice. Row
 * indexes refer to the shown list, so the rows are rebuilt whenever that list changes.
 */
#include "features/rewards/screens/recruit/PopupGachaMileageHeroSelect.h"

#include "features/heroes/data/HeroDataSet.h"
#include "features/rewards/data/GachaDataSet.h"
#include "features/rewards/screens/boxes/PopupResultItemHeroSelect.h"
#include "features/rewards/screens/boxes/SlotResultItemSelect.h"
#include "foundation/core/Locale.h"
#include "foundation/ui/ParamSlotSource.h"
#include "foundation/ui/UIManager.h"

namespace features {

using foundation::Locale;

ParamRef PopupGachaMileageHeroSelect::MakeParam(int gachaId, std::function<void(int)> selectCb) {
    auto p = makeParam();
    p->set("gachaId", gachaId);
    if (selectCb) p->set("selectCb", std::move(selectCb));
    return p;
}

void PopupGachaMileageHeroSelect::onCreate() {
    UIBase::onCreate();
    _closeBtn->onClick.add(*this, [this] { onBack(); });
    _selectBtn->onClick.add(*this, [this] { OnClickSelectBtn(); });
    _slotPool.Init(*_scroll, *_tempSlot, 10);
    // Rows are reused while scrolling, so a fill also sets the selection mark: the chosen row is
    // marked again when it comes back into view, and a row last used for it loses the mark.
    _scroll->onFill = [this](engine::GameObject& row, int i) {
        auto* slot = row.getComponent<SlotResultItemHeroSelect>();
        if (!slot) return;
        auto p = SlotResultItemHeroSelect::MakeParam(_shown.at(static_cast<size_t>(i)),
                                                     [this](int index, int heroId) { OnClickSlot(index, heroId); });
        p->set("idx", i);
        slot->OnActivate(*p);
        slot->BuildIsSelect(i == _scroll->selected());
    };
    // The list marks the chosen entry and unmarks the others in view; the entries are not filled again.
    _scroll->onSelected.add(*this,
                            [this](int selected) { MarkSelectedRows<SlotResultItemHeroSelect>(*_scroll, selected); });
}

void PopupGachaMileageHeroSelect::onActivate(const ParamRef& param) {
    UIBase::onActivate(param);
    int gachaId = param ? param->getOr<int>("gachaId", 3) : 3;
    _gachaModel = GachaDataSet::getGachaModel(gachaId);
    _selectCb = param ? param->getOr<std::function<void(int)>>("selectCb", nullptr) : nullptr;
    _filter.Init();
    BuildHeroList();
    _uiFilter->initData(*this, nullptr);
    BuildScroll();
}

void PopupGachaMileageHeroSelect::BuildHeroList() {
    _heroList.clear();
    auto* pool = _gachaModel ? GachaDataSet::getHeroPoolList(_gachaModel->pick_pool_id) : nullptr;
    if (!pool) return;
    // Keeps the pool's order. An id without a hero row is skipped, and so are base grades 1 and 2.
    for (int heroId : *pool)
        if (auto row = HeroDataSet::getHeroModel(heroId); row && row->base_grade > 2) _heroList.push_back(row);
}

void PopupGachaMileageHeroSelect::BuildScroll() {
    // The old index could point to another hero, or past the end, once the filter has changed, so
    // id and selection are reset together. The id 0 means that nothing is chosen.
    _currentHeroId = 0;
    _shown = PopupResultItemHeroSelect::Choosable(_heroList, _filter);
    _scroll->select(-1);
    _scroll->build(static_cast<int>(_shown.size()));
}

void PopupGachaMileageHeroSelect::OnClickSlot(int index, int heroId) {
    _currentHeroId = heroId;
    _scroll->select(index);
}

void PopupGachaMileageHeroSelect::OnClickSelectBtn() {
    if (_currentHeroId == 0) {
        UIManager::playToast(Locale::get("GACHA.RECRUIT_NOT_CHOOSE_MILEAGE"));
        return;
    }
    // The answer comes later, when the popup may be gone or hold another choice. The id and the
    // callback are therefore copied, and the popup is reached through a handle: if it no longer
    // exists, the callback still runs and only the closing is skipped.
    int heroId = _currentHeroId;
    auto cb = _selectCb;
    engine::Handle<PopupGachaMileageHeroSelect> self = handle<PopupGachaMileageHeroSelect>();
    UIManager::showYesnoPopup(Locale::get("GACHA.RECRUIT_NOTICE_MILEAGE_PICKUP"), [self, cb, heroId] {
        if (cb) cb(heroId);
        if (auto* popup = self.tryGet()) popup->onBack();
    });
}

}  // namespace features
