/*
 * Fills a collection module's page from UniversalCollectionDataSet, the state shared by the
 * header, the tabs and the item rows. Opening the page sets the module and clears the chosen tab;
 * RefreshView then draws the header, lets BuildTags settle the tab and builds the rows for it, so
 * tabs must come before rows. A tab tap rebuilds the rows alone, while update messages redraw both
 * header and rows. The static functions at the end move the page aside for another screen.
 */
#include "features/social/collections/universal/screens/PageCollectBook.h"

#include <algorithm>

#include <fmt/format.h>

#include "engine/layout/Layouts.h"
#include "engine/routines/Routine.h"
#include "features/battle/data/BattleParse.h"
#include "features/rewards/screens/slots/PopupRewardList.h"
#include "features/social/collections/universal/data/UniversalCollectionDataSet.h"
#include "features/social/collections/universal/logic/UniversalCollectionLogic.h"
#include "features/social/collections/universal/screens/PopupCollectInfo.h"
#include "features/startup/UIMain.h"
#include "foundation/assets/ResourceManager.h"
#include "foundation/core/Locale.h"
#include "foundation/core/MM.h"
#include "foundation/ui/PopupCommon.h"
#include "foundation/ui/UIManager.h"
#include "foundation/ui/UIMeta.h"

namespace features {

using foundation::Locale;
using foundation::MM;
using foundation::MMKey;
using DS = UniversalCollectionDataSet;
using TabRef = engine::Ref<CollectionComponentTabModel>;

namespace {

// Orders by order_2 and breaks ties by tab_id: tabs with (order_2, tab_id) of (2, 7), (1, 9) and
// (1, 4) come out as 4, 9, 7. ResolveDefaultTabTypeId takes the front of this order, so a change
// here can also change which tab opens first.
void sortTabs(std::vector<TabRef>& tabs) {
    stableSort(tabs, [](const TabRef& a, const TabRef& b) {
        if (a->order_2 != b->order_2) return a->order_2 < b->order_2;
        return a->tab_id < b->tab_id;
    });
}

void showSprite(engine::Image& image, const foundation::SpriteKey& key) {
    auto sprite = ::ResourceManager::getSpriteFromAtlas(key.atlas, key.name);
    image.setSprite(sprite);
    image.gameObject().setActive(static_cast<bool>(sprite));
}

}  // namespace

// ---- tab button ----

void SlotCollectBookTag::onCreate(std::function<void(int)> onClick) {
    // The callback is replaced on each call, but the button handler is added once, so a second
    // onCreate can't make one tap fire twice. The handler reads TabTypeId at the tap, which lets
    // Setup give the same button another tab.
    _onClick = std::move(onClick);
    if (_bound) return;
    _bound = true;
    _thisBtn->onClick.add(*this, [this] {
        if (_onClick) _onClick(TabTypeId);
    });
}

void SlotCollectBookTag::Setup(const CollectionComponentTabModel& tab) {
    TabTypeId = tab.tab_type_id;
    TabName = tab.tab_name;
    _nameText->setText(tab.tab_name);
    Obj_Reddot->setActive(false);
}

void SlotCollectBookTag::SetSelected(bool selected) { _typeSetting->active(selected ? 1 : 0); }

// ---- item row ----

ParamRef SlotCollectBookReward::MakeParam(const engine::Ref<UniversalCollectionItemSummaryModel>& item, int moduleId,
                                          int targetPlayerId, bool clickable) {
    auto p = makeParam();
    p->set("item", item);
    p->set("module_id", moduleId);
    p->set("target_player_id", targetPlayerId);
    p->set("clickable", clickable);
    return p;
}

void SlotCollectBookReward::OnActivate(const UIParam& param) {
    CustomSlotInterface::OnActivate(param);
    _item = param.getOr<engine::Ref<UniversalCollectionItemSummaryModel>>("item", nullptr);
    _moduleId = param.getOr<int>("module_id", 0);
    _targetPlayerId = param.getOr<int>("target_player_id", 0);
    _clickable = param.getOr<bool>("clickable", true);
    // Rows are recycled, so OnActivate runs again on the same button; without this clear, handlers
    // from earlier fills would pile up.
    _thisBtn->onClick.clear();
    // A row shown for its looks alone takes no taps at all.
    _thisBtn->gameObject().setActive(_clickable);
    if (_clickable) _thisBtn->onClick.add(*this, [this] { OnClickThisBtn(); });
    BuildInfo();
}

void SlotCollectBookReward::BuildInfo() {
    if (!_item) return;
    name->setText(_item->name);
    SetStarDisplay(_item->star_level);
    tSlotResultReward->BuildInfo(_item->rewardType, _item->reward_id, BBNumber(1));
    showSprite(*Img_icon, DS::GetCollectionValueIcon(_moduleId));
    int value = DS::GetItemCollectionValueAmount(_moduleId, _item->rewardType, _item->reward_id);
    Text_num->setText(std::to_string(value));
    SetValueIcon(value);
}

// Stars outside 0 to 3 are pulled to the nearest end, so 5 shows as 3 and -1 as 0.
void SlotCollectBookReward::SetStarDisplay(int star) { tUITypeSetting->active(std::clamp(star, 0, 3)); }

void SlotCollectBookReward::SetValueIcon(int value) {
    // A bound belongs to the higher tier: 19 gives 0, 20 gives 1, 30 gives 2 and 50 gives 3. The
    // loop leaves on just the icon at that index, so _iconList has to be in tier order.
    int tier = value < 20 ? 0 : value < 30 ? 1 : value < 50 ? 2 : 3;
    for (size_t i = 0; i < _iconList.size(); ++i)
        _iconList[static_cast<long long>(i)].setActive(static_cast<int>(i) == tier);
}

void SlotCollectBookReward::OnClickThisBtn() {
    // BuildItemParamList makes its rows clickable for visitors too, so this check is what keeps a
    // visitor's tap from opening the popup.
    if (!_clickable || !_item || _moduleId <= 0 || !DS::IsViewingSelf()) return;
    UIManager::show(UI::Type::PopupCollectInfo,
                    PopupCollectInfo::MakeParam(_moduleId, _item->rewardType, _item->reward_id, _targetPlayerId));
}

// ---- the module page ----

ParamRef PageCollectBook::MakeParam(int moduleId, int targetPlayerId) {
    auto p = makeParam();
    p->set("module_id", moduleId);
    p->set("target_player_id", targetPlayerId);
    return p;
}

void PageCollectBook::onCreate() {
    UIBase::onCreate();
    _CloseBtn->onClick.add(*this, [this] { onBack(); });
    Btn_moduleBox->onClick.add(*this, [this] { OnClickModuleBox(); });
    _ruleBtn->onClick.add(*this, [this] { OnClickRuleBtn(); });
    ObjEnumSlot->OnCreate(foundation::ResultItem::Target::UniversePoints, false);
    tSlotCollectBookTag->gameObject().setActive(false);
    // Nine item rows are made before the first tab shows.
    _scrollInterface.Init(*_scroll, *_tempSlot, 9);
    // Rows are read by index from _rows, so BuildScroll stores the new rows before it calls build
    // with their count. An index outside _rows leaves the row untouched.
    _scroll->onFill = [this](engine::GameObject& row, int i) {
        auto* slot = row.getComponent<SlotCollectBookReward>();
        if (slot && i >= 0 && i < static_cast<int>(_rows.size())) slot->OnActivate(*_rows[static_cast<size_t>(i)]);
    };
}

void PageCollectBook::onActivate(const ParamRef& param) {
    UIBase::onActivate(param);
    MM::sub(MMKey::UniversalCollectionUpdate, this, &PageCollectBook::OnUniversalCollectionUpdate);
    _moduleId = param ? param->getOr<int>("module_id", 0) : 0;
    _targetPlayerId = param ? param->getOr<int>("target_player_id", 0) : 0;
    // Zero means no tab is chosen, so BuildTags picks a default afresh on each opening instead of
    // keeping the tab of the module shown before.
    _currentTabTypeId = 0;
    Text_title->setText(
        Locale::get(fmt::format("UNIVERSAL_COLLECTION_MODULE_NAME_{}", _moduleId), fmt::format("收藏集{}", _moduleId)));
    Text_desc->setText(Locale::get(DS::GetCollectionDescLocaleKey(_moduleId), ""));
    RefreshView();
}

void PageCollectBook::onDeactivate() {
    _boxDone->setActive(false);
    MM::unsub(MMKey::UniversalCollectionUpdate, this, &PageCollectBook::OnUniversalCollectionUpdate);
    UIBase::onDeactivate();
}

void PageCollectBook::onBack() { UIBase::onBack(); }

// The detail in the data set may be absent or belong to another module. Without this check the
// page could show another module's level, tabs and items.
bool PageCollectBook::heldViewIsThisModule() const {
    auto view = DS::GetModuleDetail();
    return view && view->module_id == _moduleId;
}

void PageCollectBook::RefreshView() {
    RefreshModuleHeader();
    RefreshResourceBar();
    if (heldViewIsThisModule()) {
        BuildTags(*DS::GetModuleDetail());
        BuildScroll(BuildItemParamList());
    } else {
        HideAllTags();
        BuildScroll({});
    }
}

void PageCollectBook::RefreshModuleHeader() {
    int level = 0, value = 0;
    // Level and value come from the detail if it is this module's, else from the module's own
    // model, and stay 0 when neither exists.
    if (heldViewIsThisModule()) {
        auto view = DS::GetModuleDetail();
        level = view->module_level;
        value = view->module_collection_value;
    } else if (auto module = DS::GetModuleModel(_moduleId)) {
        level = module->module_level;
        value = module->module_collection_value;
    }
    // Levels count from 1 and the styles from 0, so level 1 gives 0 and level 6 gives 5; anything
    // outside is held at the ends.
    tUITypeSetting->active(std::clamp(level - 1, 0, 5));
    int current = DS::GetModuleStageCurrentValue(_moduleId, level, value);
    int required = DS::GetModuleStageRequiredAmount(_moduleId, level);
    bool max = DS::IsMaxModuleLevel(_moduleId, level);
    Text_moduleNum->setText(fmt::format("{}/{}", current, required));
    // At the top level the bar is full whatever the numbers say. Otherwise 30 of 40 gives 0.75,
    // and a required amount below 1 gives an empty bar, which also avoids dividing by zero.
    float progress = max ? 1.0f
                     : required < 1
                         ? 0.0f
                         : std::clamp(static_cast<float>(current) / static_cast<float>(required), 0.0f, 1.0f);
    BoxSlider->setValue(progress);
    bool claimable = DS::IsViewingSelf() && DS::CanClaimModuleBox(_moduleId);
    FX_UI_GetReward->setActive(claimable);
    Btn_moduleBox->interactable = claimable;
    Btn_moduleBox->setUsableLook(claimable);
    showSprite(*Icon_boxExp, DS::GetCollectionValueIcon(_moduleId));
}

void PageCollectBook::RefreshResourceBar() {
    bool self = DS::IsViewingSelf();
    ObjEnumSlot->gameObject().setActive(self);
    if (self) ObjEnumSlot->BuildValue(BBNumber(DS::GetUniversePoints()));
}

void PageCollectBook::BuildTags(const UniversalCollectionModuleDetailModel& view) {
    auto tabs = DS::GetTabModelList(_moduleId);
    sortTabs(tabs);
    // With no tab list for the module, the tabs in the detail are used instead, less those whose
    // collection_id is another module's.
    if (tabs.empty()) {
        for (auto& tab : view.GetSortedTabList())
            if (tab->collection_id == _moduleId) tabs.push_back(tab);
        sortTabs(tabs);
    }
    bool known = std::ranges::any_of(tabs, [this](const TabRef& t) { return t->tab_type_id == _currentTabTypeId; });
    // A chosen tab survives a refresh as long as it is still in the list. This must be settled
    // before the rows are built, since BuildItemParamList reads the result.
    if (_currentTabTypeId < 1 || !known) _currentTabTypeId = ResolveDefaultTabTypeId(tabs);
    for (size_t i = 0; i < tabs.size(); ++i) {
        auto* slot = GetOrCreateTagSlot(i);
        if (!slot) break;
        slot->gameObject().setActive(true);
        slot->Setup(*tabs[i]);
        slot->SetSelected(tabs[i]->tab_type_id == _currentTabTypeId);
    }
    // Buttons are kept for reuse, so those past the tab count are hidden: with five buttons and
    // three tabs, indexes 3 and 4 go off.
    for (size_t i = tabs.size(); i < _tagSlotList.size(); ++i) _tagSlotList[i]->gameObject().setActive(false);
    UpdateTagSelection();
}

// For a visitor, the first tab visible to visitors wins over the first in sort order. With no such
// tab, or for the owner, the front tab is used, and an empty list gives 0, meaning no tab.
int PageCollectBook::ResolveDefaultTabTypeId(const std::vector<TabRef>& tabs) const {
    if (!DS::IsViewingSelf()) {
        int visible = DS::GetFirstVisibleTabTypeIdForVisitor(_moduleId);
        if (visible > 0) return visible;
    }
    return tabs.empty() ? 0 : tabs.front()->tab_type_id;
}

// Grows the list until the index exists, so asking for index 2 on an empty list makes three
// buttons. New ones start hidden and BuildTags turns them on. Null means a clone could not be
// made, and BuildTags then stops adding tabs.
SlotCollectBookTag* PageCollectBook::GetOrCreateTagSlot(size_t index) {
    while (_tagSlotList.size() <= index) {
        auto* made = engine::Layouts::clone(tSlotCollectBookTag->gameObject(), CollectBookTagList.get());
        auto* slot = made ? made->getComponent<SlotCollectBookTag>() : nullptr;
        if (!slot) return nullptr;
        slot->onCreate([this](int kind) { OnTagClicked(kind); });
        made->setActive(false);
        _tagSlotList.push_back(slot);
    }
    return _tagSlotList[index];
}

void PageCollectBook::HideAllTags() {
    for (auto* slot : _tagSlotList) slot->gameObject().setActive(false);
}

void PageCollectBook::UpdateTagSelection() {
    for (auto* slot : _tagSlotList)
        if (slot->gameObject().activeSelf()) slot->SetSelected(slot->TabTypeId == _currentTabTypeId);
}

std::vector<ParamRef> PageCollectBook::BuildItemParamList() const {
    std::vector<ParamRef> rows;
    if (_currentTabTypeId < 1) return rows;
    for (auto& item : DS::GetModuleDetailItemListByTab(_currentTabTypeId))
        rows.push_back(SlotCollectBookReward::MakeParam(item, _moduleId, _targetPlayerId, true));
    return rows;
}

void PageCollectBook::BuildScroll(std::vector<ParamRef> rows) {
    _rows = std::move(rows);
    _scroll->build(static_cast<int>(_rows.size()));
}

void PageCollectBook::OnTagClicked(int tabTypeId) {
    // This comes before the selection changes, so a tab hidden from visitors gives a toast and
    // leaves the current tab and rows as they were.
    if (!DS::IsViewingSelf() && DS::IsTabHiddenToVisitor(_moduleId, tabTypeId)) {
        auto tab = DS::GetTabModelByTypeId(_moduleId, tabTypeId);
        UIManager::playToast(Locale::format(Locale::get("UNIVERSAL_COLLECTION.PLAYER_HIDE_TAB", "{0}-{1}被隐藏"),
                                            {DS::GetCollectionName(_moduleId), tab ? tab->tab_name : std::string()}));
        return;
    }
    if (tabTypeId == _currentTabTypeId) return;
    _currentTabTypeId = tabTypeId;
    UpdateTagSelection();
    BuildScroll(BuildItemParamList());
}

void PageCollectBook::OnClickModuleBox() {
    if (!DS::IsViewingSelf() || !DS::CanClaimModuleBox(_moduleId)) return;
    UniversalCollectionLogic::BoxClaim(_moduleId, [this] { AfterBoxClaim(); });
    _boxDone->setActive(true);
}

void PageCollectBook::AfterBoxClaim() {
    RefreshModuleHeader();
    RefreshResourceBar();
    const auto& lines = DS::GetLastBoxClaimRewardList();
    if (lines.empty()) return;
    UIManager::show(UI::Type::RewardList, PopupRewardList::MakeParam(
                                              lines, std::nullopt,
                                              [this] {
                                                  // The callback may come after the page has closed,
                                                  // so the resource bar is redrawn just if the page is
                                                  // still active.
                                                  if (isActive) RefreshResourceBar();
                                              },
                                              false, false, false));
}

void PageCollectBook::OnUniversalCollectionUpdate() {
    RefreshModuleHeader();
    RefreshResourceBar();
    if (heldViewIsThisModule())
        BuildScroll(BuildItemParamList());
    else
        BuildScroll({});
}

void PageCollectBook::OnClickRuleBtn() {
    UIManager::show(UI::Type::PopupCommonRule,
                    PopupCommonRule::MakeParam(fmt::format("UNIVERSAL_COLLECTION_BOOK_RULE_TITLE_{}", _moduleId),
                                               fmt::format("UNIVERSAL_COLLECTION_BOOK_RULE_DESC_{}", _moduleId)),
                    true);
}

void PageCollectBook::SetVisibleForExternalNavigation(bool visible) {
    auto* meta = UIMeta::find(UI::Type::PageCollectBook);
    auto* canvas = meta ? meta->canvas.tryGet() : nullptr;
    if (!canvas) return;
    canvas->setEnabled(visible);
    bool active = UIManager::isActive(UI::Type::PageCollectBook);
    if (!visible) {
        if (active) {
            UIManager::SetCurrentPopupDimActive(false);
            // The flag records that this function turned the dim off, so a later call to show the
            // page turns it on again just in that case. If the page is no longer active by then,
            // the flag is cleared and the dim is left alone.
            _dimSuppressedForExternalNavigation = true;
        }
    } else if (_dimSuppressedForExternalNavigation) {
        if (active) UIManager::SetCurrentPopupDimActive(true);
        _dimSuppressedForExternalNavigation = false;
    }
}

namespace {

/// The page put out of the way of another screen: hidden while that screen is in front, or closed for one that does
/// not come back to it.
void stepAside(bool close) {
    if (close)
        UIManager::hide(UI::Type::PageCollectBook);
    else
        PageCollectBook::SetVisibleForExternalNavigation(false);
}

// cb is taken by value so that the coroutine frame owns it; a reference could dangle, because the
// caller returns while the wait is still going on.
engine::Routine stepAsideAfterItemPopup(bool close, std::function<void()> cb) {
    co_await engine::until([] { return !UIManager::isActive(UI::Type::PopupCollectInfo); });
    stepAside(close);
    if (cb) cb();
}

void stepAsideAndThen(bool close, std::function<void()> cb) {
    // The wait needs a UIMain to host the routine. Without one, the page steps aside and cb runs
    // before this function returns; with one, cb may run later, so callers can't count on it being
    // done.
    if (auto* root = startup::UIMain::instance) {
        root->startRoutine(stepAsideAfterItemPopup(close, std::move(cb)));
        return;
    }
    stepAside(close);
    if (cb) cb();
}

}  // namespace

void PageCollectBook::SuppressForExternalNavigationAndThen(std::function<void()> cb) {
    stepAsideAndThen(false, std::move(cb));
}

void PageCollectBook::CloseForExternalNavigationAndThen(std::function<void()> cb) {
    stepAsideAndThen(true, std::move(cb));
}

}  // namespace features
