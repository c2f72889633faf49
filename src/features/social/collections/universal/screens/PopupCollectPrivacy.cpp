/*
 * Runs the popups in which a player sets what others may see of the collection: one for the whole
 * setting, one for a single module. Both read the privacy detail held by the data set, send a
 * choice through PrivacySet, and replace the held detail only in that call's callback. Until then
 * a choice lives in the toggles and, for tabs, in a draft list of tab type ids. Mode numbers are
 * shared throughout: 1 shows everything, 2 hides everything, 3 hides chosen parts. The module
 * popup looks up the whole-setting popup while that one is active, to read its unsaved choice and
 * to refresh it after a save.
 */
#include "features/social/collections/universal/screens/PopupCollectPrivacy.h"

#include <algorithm>

#include "engine/layout/Layouts.h"
#include "features/battle/data/BattleParse.h"
#include "features/social/collections/universal/data/UniversalCollectionDataSet.h"
#include "features/social/collections/universal/logic/UniversalCollectionLogic.h"
#include "foundation/core/Locale.h"
#include "foundation/core/MM.h"
#include "foundation/ui/UIManager.h"

namespace features {

using foundation::Locale;
using DS = UniversalCollectionDataSet;
using PrivacyRef = engine::Ref<UniversalCollectionPrivacyDetailModel>;

namespace {

// Joins ids with commas and no spaces: {4, 7} gives "4,7", and an empty list gives an empty
// string.
std::string joined(const std::vector<int>& values) {
    std::string out;
    for (size_t i = 0; i < values.size(); ++i) out += (i ? "," : "") + std::to_string(values[i]);
    return out;
}

/// The popup that confirms a save, shown once the server has kept it: shown before the reply, it would tell a
/// refused save as saved.
void showSaved() { UIManager::showSystemPopup(Locale::get("UNIVERSAL_COLLECTION.PRIVACY_SAVED", "保存成功")); }

// Gives null unless the popup is active, so callers have to test the result; without it they fall
// back on the held privacy detail.
PopupCollectPrivacy* privacyPopup() {
    return UIManager::isActive(UI::Type::PopupCollectPrivacy)
               ? UIManager::get<PopupCollectPrivacy>(UI::Type::PopupCollectPrivacy)
               : nullptr;
}

}  // namespace

// ---- one module row ----

void ObjCollectStage::OnCreate() {
    // BuildStageList calls OnCreate by hand on each clone. The flag keeps a further call from
    // adding a second listener, which would open the module popup twice per tap.
    if (_clickBound) return;
    _clickBound = true;
    clickBtn->onClick.add(*this, [this] { OnClickThisBtn(); });
}

void ObjCollectStage::Setup(int moduleId) {
    _stageId = moduleId;
    nameStage->setText(DS::GetCollectionName(moduleId));
    RefreshStatusText();
}

int ObjCollectStage::ResolveLocalModeForDisplay() const {
    // A "hide all" that is chosen but not yet saved outranks the module's stored mode, so the rows
    // follow the toggle at once.
    if (auto* popup = privacyPopup(); popup && popup->IsAllHideSelected()) return 2;
    return DS::GetCollectionLocalPrivacyMode(DS::GetPrivacyDetail(), _stageId);
}

void ObjCollectStage::RefreshStatusText() {
    int mode = ResolveLocalModeForDisplay();
    // Modes other than 2 and 3 fall through to the "show all" text.
    statusStage->setText(mode == 3   ? Locale::get("UNIVERSAL_COLLECTION.PRIVACY_SOME", "指定隐藏")
                         : mode == 2 ? Locale::get("UNIVERSAL_COLLECTION.PRIVACY_ALL", "全部隐藏")
                                     : Locale::get("UNIVERSAL_COLLECTION.PRIVACY_NONE", "全部展示"));
}

void ObjCollectStage::OnClickThisBtn() {
    UIManager::show(UI::Type::PopupCollectAnyPrivacy, PopupCollectAnyPrivacy::MakeParam(nameStage->text(), _stageId));
}

// ---- the whole setting ----

void PopupCollectPrivacy::onCreate() {
    UIBase::onCreate();
    if (_closeBtn) _closeBtn->onClick.add(*this, [this] { onBack(); });
    dimBtn->onClick.add(*this, [this] { onBack(); });
    saveBtn->onClick.add(*this, [this] { OnClickSave(); });
    // Only allToggle is listened to, because the row texts depend on that toggle alone.
    allToggle->onValueChanged.add(*this, [this](bool) { RefreshStageStatusTexts(); });
    // This object is only the template for the rows. It stays inactive, and BuildStageList
    // activates each clone.
    tObjCollectStage->gameObject().setActive(false);
}

void PopupCollectPrivacy::onActivate(const ParamRef& param) {
    UIBase::onActivate(param);
    // The toggles come first: each row works out its status text while it is built, and that may
    // read allToggle.
    RefreshPrivacyToggles();
    BuildStageList();
}

void PopupCollectPrivacy::RefreshPrivacyToggles() {
    bool all = DS::AreAllEditableCollectionsFullyHidden(DS::GetPrivacyDetail());
    // Set silently so that the listener on allToggle does not run. Callers that already have rows
    // on screen must refresh the texts themselves, as SyncTogglesFromPrivacyDetail does.
    allToggle->setOnSilently(all);
    anyToggle->setOnSilently(!all);
}

void PopupCollectPrivacy::BuildStageList() {
    ClearStageSlots();
    for (auto& book : DS::GetCollectionBookList()) {
        if (!book) continue;
        int id = book->collection_id;
        if (DS::IsComingSoonCollection(id) || DS::IsEmptyShelfCollection(id)) continue;
        auto* made = engine::Layouts::clone(tObjCollectStage->gameObject(), Parent_ObjCollectStage.get());
        auto* row = made ? made->getComponent<ObjCollectStage>() : nullptr;
        // A failed clone ends the loop; the rows made so far stay listed and usable.
        if (!row) break;
        made->setActive(true);
        row->OnCreate();
        row->Setup(id);
        _stageSlotList.push_back(row);
    }
}

void PopupCollectPrivacy::ClearStageSlots() {
    // The list holds plain pointers, so it is emptied right after the objects are destroyed; a
    // later refresh would otherwise go through dead rows.
    for (auto* row : _stageSlotList) row->gameObject().destroy();
    _stageSlotList.clear();
}

void PopupCollectPrivacy::RefreshStageStatusTexts() {
    for (auto* row : _stageSlotList) row->RefreshStatusText();
}

void PopupCollectPrivacy::onDeactivate() {
    ClearStageSlots();
    UIBase::onDeactivate();
}

void PopupCollectPrivacy::SyncTogglesFromPrivacyDetail() {
    RefreshPrivacyToggles();
    RefreshStageStatusTexts();
}

PrivacyRef PopupCollectPrivacy::CreatePrivacy(int mode) {
    // Only the mode is filled in, which is enough for modes 1 and 2: they are sent with empty id
    // lists.
    auto privacy = engine::makeRef<UniversalCollectionPrivacyDetailModel>();
    privacy->privacy_mode = mode;
    return privacy;
}

void PopupCollectPrivacy::afterSave(const PrivacyRef& saved) {
    // The held detail is replaced before the message goes out, so that a subscriber reading the
    // data set finds the new setting.
    DS::ReplacePrivacyDetail(saved);
    foundation::MM::pub(foundation::MMKey::UniversalCollectionUpdate);
    showSaved();
    // The player may have closed the popup before the reply came, hence the test before going
    // back.
    if (isActive) onBack();
}

// Picks one of three requests. With "hide all" on, it sends mode 2. Otherwise a held mode 3 that
// names at least one module or tab is sent again unchanged: hidden modules {4} and no tabs go out
// as 3, "4", "". What remains, including a held mode 2 whose toggle was just turned off, is sent
// as mode 1.
void PopupCollectPrivacy::OnClickSave() {
    if (IsAllHideSelected()) {
        UniversalCollectionLogic::PrivacySet(2, "", "", [this] { afterSave(CreatePrivacy(2)); });
        return;
    }
    auto held = DS::GetPrivacyDetail();
    if (held && held->privacy_mode == 3 &&
        (!held->hidden_collection_id.empty() || !held->hidden_tab_type_ids.empty())) {
        UniversalCollectionLogic::PrivacySet(3, joined(held->hidden_collection_id), joined(held->hidden_tab_type_ids),
                                             [this, held] { afterSave(held); });
        return;
    }
    UniversalCollectionLogic::PrivacySet(1, "", "", [this] { afterSave(CreatePrivacy(1)); });
}

// ---- one tab toggle ----

void SlotCollectTabToggle::Setup(const CollectionComponentTabModel& tab, bool hidden) {
    TabTypeId = tab.tab_type_id;
    TabName->setText(tab.tab_name);
    // Silent, because a slot is filled while its neighbours may still carry another module's tabs;
    // a change event here could rebuild the draft from that mixture.
    _toggle->setOnSilently(hidden);
}

void SlotCollectTabToggle::BindValueChanged(std::function<void(bool)> cb) {
    // The callback is replaced on every call while the toggle's listener is added once. The
    // listener reads the member when it fires, so the latest callback is the one that runs.
    _onValueChanged = std::move(cb);
    if (_listenerBound) return;
    _listenerBound = true;
    _toggle->onValueChanged.add(*this, [this](bool on) {
        if (_onValueChanged) _onValueChanged(on);
    });
}

// ---- one module's setting ----

ParamRef PopupCollectAnyPrivacy::MakeParam(const std::string& titleText, int moduleId) {
    auto p = makeParam();
    p->set("title", titleText);
    p->set("module_id", moduleId);
    return p;
}

void PopupCollectAnyPrivacy::onCreate() {
    UIBase::onCreate();
    if (_closeBtn) _closeBtn->onClick.add(*this, [this] { onBack(); });
    dimBtn->onClick.add(*this, [this] { onBack(); });
    saveBtn->onClick.add(*this, [this] { OnClickSave(); });
    for (size_t i = 0; i < toggles.size(); ++i)
        toggles[static_cast<long long>(i)].onValueChanged.add(*this, [this, i](bool on) {
            // Mode is position plus one. Events for a toggle going off are dropped, so a switch is
            // handled for the newly chosen mode only.
            if (on) OnLocalModeToggleChanged(static_cast<int>(i) + 1);
        });
    tabToggle->gameObject().setActive(false);
}

// The order matters: the module id selects the tabs, the draft decides which slots start on, and
// the mode toggles decide whether the slots can be changed.
void PopupCollectAnyPrivacy::onActivate(const ParamRef& param) {
    UIBase::onActivate(param);
    _moduleId = param ? param->getOr<int>("module_id", 0) : 0;
    // The popup is reused from row to row: a given title, even an empty one, replaces the last row's.
    auto* text = param ? param->values().find("title") : nullptr;
    // The pointer form of any_cast gives null for a value of another type instead of throwing, so
    // such a title leaves the label as it was.
    if (auto* given = text ? std::any_cast<std::string>(text) : nullptr) title->setText(*given);
    LoadSelectiveDraftFromPrivacy();
    RefreshModeToggles();
    BuildTabList();
    RefreshTabToggleInteractable();
}

void PopupCollectAnyPrivacy::onDeactivate() {
    _selectiveHiddenTabIds.clear();
    // Slots are hidden and kept for the next module, unlike the rows of the other popup, which are
    // destroyed.
    for (auto* slot : _tabSlotList) slot->gameObject().setActive(false);
    UIBase::onDeactivate();
}

void PopupCollectAnyPrivacy::LoadSelectiveDraftFromPrivacy() {
    _selectiveHiddenTabIds.clear();
    auto held = DS::GetPrivacyDetail();
    if (!held) return;
    for (auto& tab : DS::GetTabModelList(_moduleId))
        if (held->IsTabTypeHidden(tab->tab_type_id)) _selectiveHiddenTabIds.push_back(tab->tab_type_id);
}

void PopupCollectAnyPrivacy::RefreshModeToggles() {
    auto* parent = privacyPopup();
    int mode = parent && parent->IsAllHideSelected()
                   ? 2
                   : DS::GetCollectionLocalPrivacyMode(DS::GetPrivacyDetail(), _moduleId);
    int count = static_cast<int>(toggles.size());
    // Turns a mode into a toggle position. With three toggles, mode 3 gives position 2, while
    // modes 0 and 4 are out of range and select the first.
    int position = mode < 1 || mode > count ? 0 : mode - 1;
    for (int i = 0; i < count; ++i) toggles[i].setOnSilently(i == position);
}

void PopupCollectAnyPrivacy::BuildTabList() {
    auto tabs = DS::GetTabModelList(_moduleId);
    // Sorts by order_2 and settles ties by tab_id: (order_2, tab_id) pairs (5,7), (2,9), (2,8)
    // come out as tabs 8, 9, 7.
    stableSort(tabs, [](const auto& a, const auto& b) {
        if (a->order_2 != b->order_2) return a->order_2 < b->order_2;
        return a->tab_id < b->tab_id;
    });
    for (size_t i = 0; i < tabs.size(); ++i) {
        auto* slot = GetOrCreateTabSlot(i);
        if (!slot) break;
        slot->gameObject().setActive(true);
        slot->Setup(*tabs[i],
                    std::ranges::find(_selectiveHiddenTabIds, tabs[i]->tab_type_id) != _selectiveHiddenTabIds.end());
    }
    // Slots left over from a module with more tabs are switched off. After five tabs, a module
    // with three leaves slots 3 and 4 inactive, which keeps their old ids out of the draft.
    for (size_t i = tabs.size(); i < _tabSlotList.size(); ++i) _tabSlotList[i]->gameObject().setActive(false);
}

SlotCollectTabToggle* PopupCollectAnyPrivacy::GetOrCreateTabSlot(size_t index) {
    // Grows the pool up to the index asked for. A new slot stays inactive until BuildTabList fills
    // it, and a failed clone gives null.
    while (_tabSlotList.size() <= index) {
        auto* made = engine::Layouts::clone(tabToggle->gameObject(), Parent_SlotCollectTabToggle.get());
        auto* slot = made ? made->getComponent<SlotCollectTabToggle>() : nullptr;
        if (!slot) return nullptr;
        made->setActive(false);
        slot->BindValueChanged([this](bool) { OnTabToggleValueChanged(); });
        _tabSlotList.push_back(slot);
    }
    return _tabSlotList[index];
}

// Works as the filter for the pool: the draft, the interactable state and the silent updates go
// through it, so slots unused by the current module never count.
std::vector<SlotCollectTabToggle*> PopupCollectAnyPrivacy::shownTabSlots() const {
    std::vector<SlotCollectTabToggle*> out;
    for (auto* slot : _tabSlotList)
        if (slot->gameObject().activeSelf()) out.push_back(slot);
    return out;
}

void PopupCollectAnyPrivacy::OnLocalModeToggleChanged(int mode) {
    // Entering mode 3 puts the draft back into the slots; choosing another mode first stores what
    // the slots show, so the selection survives switching back and forth.
    if (mode == 3)
        ApplySelectiveDraftToTabSlots();
    else
        SyncSelectiveDraftFromTabSlots();
    RefreshTabToggleInteractable();
}

void PopupCollectAnyPrivacy::OnTabToggleValueChanged() {
    if (GetSelectedLocalMode() == 3) SyncSelectiveDraftFromTabSlots();
}

void PopupCollectAnyPrivacy::ApplySelectiveDraftToTabSlots() {
    // Silent updates matter here: an event halfway through the loop would rebuild the very draft
    // being applied from slots not yet updated.
    for (auto* slot : shownTabSlots())
        slot->SetIsOnWithoutNotify(std::ranges::find(_selectiveHiddenTabIds, slot->TabTypeId) !=
                                   _selectiveHiddenTabIds.end());
}

void PopupCollectAnyPrivacy::SyncSelectiveDraftFromTabSlots() {
    // The draft is taken afresh from the toggles, in the order the tabs are listed: that is the order the saved
    // setting names the hidden tabs in.
    std::vector<int> next;
    // Two tabs can carry the same tab type; the type is then listed once, and one switched-on slot
    // is enough to list it.
    for (auto* slot : shownTabSlots())
        if (slot->IsOn() && std::ranges::find(next, slot->TabTypeId) == next.end()) next.push_back(slot->TabTypeId);
    _selectiveHiddenTabIds = std::move(next);
}

void PopupCollectAnyPrivacy::RefreshTabToggleInteractable() {
    bool selective = GetSelectedLocalMode() == 3;
    for (auto* slot : shownTabSlots()) slot->SetInteractable(selective);
}

int PopupCollectAnyPrivacy::GetSelectedLocalMode() const {
    for (size_t i = 0; i < toggles.size(); ++i)
        if (toggles[static_cast<long long>(i)].isOn()) return static_cast<int>(i) + 1;
    // With no toggle on, the module counts as fully visible.
    return 1;
}

void PopupCollectAnyPrivacy::OnClickSave() {
    int mode = GetSelectedLocalMode();
    // Stays unset for modes 1 and 2, which differs from a mode 3 choice with an empty list.
    std::optional<std::vector<int>> kinds;
    if (mode == 3) {
        SyncSelectiveDraftFromTabSlots();
        kinds = _selectiveHiddenTabIds;
    }
    // Builds the whole setting with this module's change in it. The request below therefore
    // follows next->privacy_mode, not the local mode, and the callback keeps its own reference to
    // next until the reply.
    auto next = DS::BuildPrivacyAfterCollectionLocalChange(_moduleId, mode, kinds);
    auto after = [this, next] {
        DS::ReplacePrivacyDetail(next);
        SyncParentPrivacyToggles();
        showSaved();
        if (isActive) onBack();
    };
    if (next->privacy_mode == 3)
        UniversalCollectionLogic::PrivacySet(3, joined(next->hidden_collection_id), joined(next->hidden_tab_type_ids),
                                             after);
    else
        UniversalCollectionLogic::PrivacySet(next->privacy_mode, "", "", after);
}

void PopupCollectAnyPrivacy::SyncParentPrivacyToggles() {
    if (auto* parent = privacyPopup()) parent->SyncTogglesFromPrivacyDetail();
}

}  // namespace features
