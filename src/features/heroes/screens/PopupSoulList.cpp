/*
 * Shows a caller's heroes as rows and hands back the one the player confirms. BuildList takes the
 * candidates from IUISoulList, filters and sorts them, and keeps their ids in _shown, from which
 * the scroll fills its rows by index. A tap on a usable row goes through the slot's callback to
 * OnSelectSlot, which just remembers it; OnConfirm passes it to the caller. The caller is held as
 * a plain pointer, so it must outlive the showing.
 */
#include "features/heroes/screens/PopupSoulList.h"

#include "features/heroes/data/HeroDataSet.h"
#include "features/heroes/logic/HeroListManager.h"
#include "features/home/screens/ObjSoul.h"
#include "foundation/core/Locale.h"
#include "foundation/core/ZUtil.h"
#include "foundation/ui/UIManager.h"

namespace features {

using foundation::Locale;

// The keys must match those read in OnActivate. The callback may be empty, in which case a tap on
// a usable row does nothing.
ParamRef SoulListSlot::MakeParam(int heroId, bool isBlock, int needCount, Callback cb) {
    auto p = ::makeParam();
    p->set("hero_id", heroId);
    p->set("is_block", isBlock);
    p->set("need_count", needCount);
    p->set("cb", std::move(cb));
    return p;
}

void SoulListSlot::OnCreate() {
    CustomSlotInterface::OnCreate();
    _thisBtn->onClick.add(*this, [this] { OnClick(); });
}

// Rows are reused for different heroes, so index, id, flags and texts are all set anew here. The
// isInit check leaves the click handler to the first use, as adding it on each fill would make one
// tap fire several times.
void SoulListSlot::OnActivate(int index, const ParamRef& param) {
    if (!isInit) OnCreate();
    _index = index;
    _heroId = param->get<int>("hero_id");
    _isBlock = param->get<bool>("is_block");
    int need = param->get<int>("need_count");
    _cb = param->getOr<Callback>("cb", nullptr);
    auto hero = HeroDataSet::getHero(_heroId);
    int souls = hero ? hero->soul : 0;
    // Having exactly the needed amount is enough: with need 30, 30 souls make the row usable and
    // 29 do not. A need of 0 accepts a hero without souls.
    _isActive = souls >= need;
    _typeSetting->active(_isActive ? 0 : 1);
    _rewardSlot->onActive(ObjSoul::MakeParam(_heroId));
    _countText->setText(foundation::ZUtil::commaNotation(souls));
    _blockObj->setActive(_isBlock);
    // The hero's name in the player's language: the table's designer name is one language's working name.
    auto model = HeroDataSet::getHeroModel(_heroId);
    _heroName->setText(model ? HeroDataSet::GetName(_heroId) : "");
}

void SoulListSlot::BuildIsSelect(bool isSelect) { _selectObj->setActive(isSelect); }

// The block is tested first, so a blocked hero who also lacks souls gets the message about the
// block.
void SoulListSlot::OnClick() {
    if (_isBlock) {
        UIManager::playToast(Locale::get("TARRANT.CONVERT_CANNOT_USE_RESOURCE"));
        return;
    }
    if (!_isActive) {
        UIManager::playToast(Locale::get("SERVER_lack_soul"));
        return;
    }
    if (_cb) _cb(_index, _heroId);
}

// An id of 0 stands for no hero, both for the selection and for the block.
ParamRef PopupSoulList::MakeParam(IUISoulList* iUISoulList, int selectHeroId, int blockHeroId) {
    auto p = ::makeParam();
    p->set("i_ui_soul_list", iUISoulList);
    p->set("select_hero_id", selectHeroId);
    p->set("block_hero_id", blockHeroId);
    return p;
}

void PopupSoulList::onCreate() {
    UIBase::onCreate();
    _confirmBtn->onClick.add(*this, [this] { OnConfirm(); });
    _closeBtn->onClick.add(*this, [this] { onBack(); });
    _awakenFilterBtn->onClick.add(*this, [this] {
        bool open = !_awakenFilterPopup->activeSelf();
        _awakenFilterPopup->setActive(open);
        _awakenFilterPopupBg->gameObject().setActive(open);
    });
    _awakenFilterPopupBg->onClick.add(*this, [this] {
        _awakenFilterPopup->setActive(false);
        _awakenFilterPopupBg->gameObject().setActive(false);
    });
    _awakenFilterAllBtn->onClick.add(*this, [this] { SetAwakenFilter(AwakenFilterType::All); });
    _awakenFilterNotFullBtn->onClick.add(*this, [this] { SetAwakenFilter(AwakenFilterType::NotFullAwaken); });
    _awakenFilterFullBtn->onClick.add(*this, [this] { SetAwakenFilter(AwakenFilterType::FullAwaken); });
    _slotPool.Init(*_scroll, *_tempSlot, 16);
    // _shown must still be the list that the scroll was built from, because the row index goes
    // straight into it. The caller is used without a check here: without one BuildList leaves no
    // rows to fill.
    _scroll->onFill = [this](engine::GameObject& row, int i) {
        auto* slot = row.getComponent<SoulListSlot>();
        if (!slot) return;
        int heroId = _shown.at(static_cast<size_t>(i));
        slot->OnActivate(i, SoulListSlot::MakeParam(heroId, heroId == _blockHeroId, _iUISoulList->needCount(),
                                                    [this](int index, int id) { OnSelectSlot(index, id); }));
        // Set on each fill, since a reused row may still carry the mark of the hero it showed
        // before.
        slot->BuildIsSelect(_scroll->selected() == i);
    };
}

void PopupSoulList::onActivate(const ParamRef& param) {
    UIBase::onActivate(param);
    // Opened by name alone it has no caller and lists nothing.
    _iUISoulList = param ? param->getOr<IUISoulList*>("i_ui_soul_list", nullptr) : nullptr;
    _selectHeroId = param ? param->get<int>("select_hero_id") : 0;
    _blockHeroId = param ? param->get<int>("block_hero_id") : 0;
    // ShowAwakenFilter changes the filter without listing. SetAwakenFilter would build the rows
    // here with the sort and filter settings of the last opening, before _filter.Init() has reset
    // them.
    ShowAwakenFilter(AwakenFilterType::All);
    // The filter bar's reset brings the awakening filter back to all too, before it lists again.
    _filter.Init();
    _uiFilter->initData(*this, [this] { ShowAwakenFilter(AwakenFilterType::All); });
    BuildList();
}

// Closes the filter menu along with the popup, so it does not stand open at the next showing.
void PopupSoulList::onDeactivate() {
    UIBase::onDeactivate();
    _awakenFilterPopup->setActive(false);
    _awakenFilterPopupBg->gameObject().setActive(false);
}

void PopupSoulList::SetAwakenFilter(AwakenFilterType type) {
    ShowAwakenFilter(type);
    BuildList();
}

void PopupSoulList::ShowAwakenFilter(AwakenFilterType type) {
    _currentAwakenFilter = type;
    // The button's words are the popup's own, not texts the servers may replace.
    static const char* const texts[] = {"全部", "未满觉", "已满觉"};
    // The enum value is the index into the texts, so the enumerators must keep the order all, not
    // full, full and start at 0.
    _awakenFilterBtnText->setText(texts[static_cast<int>(type)]);
    _awakenFilterPopup->setActive(false);
    _awakenFilterPopupBg->gameObject().setActive(false);
    _awakenFilterAllSelected->setActive(type == AwakenFilterType::All);
    _awakenFilterNotFullSelected->setActive(type == AwakenFilterType::NotFullAwaken);
    _awakenFilterFullSelected->setActive(type == AwakenFilterType::FullAwaken);
}

void PopupSoulList::BuildList() {
    _shown.clear();
    // Without a caller there is nobody to pick for: the list is empty, never the rows of an earlier opening.
    auto candidates = _iUISoulList ? _iUISoulList->heroSoulList() : std::vector<Ref<HeroModel>>{};
    for (auto& model : HeroListManager::modelFilterSorting(candidates, _filter)) {
        auto manage = HeroDataSet::getManageModel(model->id);
        if (!manage || !manage->is_active) continue;
        auto hero = HeroDataSet::getHero(model->id);
        // A hero without a player record counts as not fully awakened, so it passes the not-full
        // filter and is dropped by the full one. With a maximum of 5, awake 5 is full and 4 is
        // not.
        bool full = hero && hero->awake >= HeroDataSet::MaxAwake();
        if (_currentAwakenFilter == AwakenFilterType::NotFullAwaken && full) continue;
        if (_currentAwakenFilter == AwakenFilterType::FullAwaken && !full) continue;
        _shown.push_back(model->id);
    }
    // The selection is a row index, and after a filter change row 3 may be another hero, so the
    // mark is cleared before the rows are built.
    _scroll->select(-1);
    _scroll->build(static_cast<int>(_shown.size()));
}

// The caller hears nothing yet, so the player can change the choice freely until confirming.
void PopupSoulList::OnSelectSlot(int index, int heroId) {
    _selectHeroId = heroId;
    _scroll->select(index);
    _scroll->refresh();
}

// The caller gets the hero before the list closes. If nothing was chosen it receives the id it
// passed in, which may be 0.
void PopupSoulList::OnConfirm() {
    if (_iUISoulList) _iUISoulList->SelectHero(_selectHeroId);
    onBack();
}

}  // namespace features
