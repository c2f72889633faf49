/*
 * Runs the farm's dress-up popup and paints the equipped looks onto the farm page. Opening it
 * loads the dress-up page through FarmLogic, and the answer fills the tabs of kinds, the preview
 * and the list of looks in that order. These share `_selectedPartIndex`, `_currentDressId` and
 * `_selectedEntry`, which have to be set before the view that reads them is redrawn. A click on a
 * tab or look comes back through the callback stored in the slot's parameters. Equipping redraws
 * the preview and the list and publishes a message; UIFarmDressThing takes the equipped looks from
 * FarmDataSet on its own.
 */
#include "features/contents/farm/screens/PopupFarmDressup.h"

#include <algorithm>

#include "engine/render/Sprite.h"
#include "engine/scene/GameObject.h"
#include "features/contents/farm/data/FarmDataSet.h"
#include "features/contents/farm/logic/FarmLogic.h"
#include "foundation/core/Locale.h"
#include "foundation/core/MM.h"
#include "foundation/session/Comm.h"
#include "foundation/ui/UIManager.h"

namespace features {

using foundation::Locale;
using foundation::MM;
using foundation::MMKey;

namespace {

engine::SpriteRef spriteOf(const foundation::SpriteKey& key) {
    return key.empty() ? nullptr : engine::Sprites::tryFind(key.name);
}

/// Sets an image to a look's scene picture; a look of no id, or one without its picture, keeps the default.
void dress(engine::Image* image, const std::string& kind, int dressId, const std::string& suffix = {}) {
    // Ids of looks start at 1 and 0 stands for none. A null image is accepted too, so callers may
    // pass the result of an optional view or of `imageIn` unchecked.
    if (!image || dressId < 1) return;
    if (auto sprite = spriteOf(FarmDataSet::GetDressUpSceneSprite(kind, dressId, suffix))) image->setSprite(sprite);
}

engine::Image* imageIn(engine::GameObject& view, const char* name) {
    auto* node = view.findDeep(name, true);
    return node ? node->getComponent<engine::Image>() : nullptr;
}

}  // namespace

// ---- a tab of part kinds ----

UIParam SlotFarmToggle::MakeParam(int id, std::function<void(int)> clickCb, bool isSelected) {
    UIParam p;
    p.set("id", id);
    if (clickCb) p.set("click_cb", std::move(clickCb));
    p.set("is_selected", isSelected);
    return p;
}

std::string SlotFarmToggle::TitleOf(int id) {
    // The kinds' names stand as their own text keys.
    static const char* const kLabels[] = {"风车", "信箱", "小窝", "草地", "田地", "飞船"};
    // Index 0 gives 风车 and 5 gives 飞船, while -1 or 6 gives an empty string. The same index picks
    // the kind in `KindAt`, so the order of these labels has to match `FarmDressUpType::All()`;
    // otherwise a tab would list the looks of another kind than it names.
    return id >= 0 && id < 6 ? Locale::getValue(kLabels[id], std::vector<std::string>{}) : std::string();
}

void SlotFarmToggle::OnCreate() {
    CustomSlotInterface::OnCreate();
    _thisBtn->onClick.add(*this, [this] { OnClickThisBtn(); });
}

void SlotFarmToggle::OnActivate(const UIParam& param) {
    CustomSlotInterface::OnActivate(param);
    _id = param.getOr<int>("id", 0);
    _clickCb = param.getOr<std::function<void(int)>>("click_cb", nullptr);
    _isSelected = param.getOr<bool>("is_selected", false);
    Build();
}

void SlotFarmToggle::Build() {
    _titleText->setText(TitleOf(_id));
    _selectTypeSetting->active(_isSelected ? 1 : 0);
}

void SlotFarmToggle::OnClickThisBtn() {
    if (_clickCb) _clickCb(_id);
}

// ---- a look of the list ----

UIParam SlotFarmThumbnail::MakeParam(const std::string& dressType, int dressId, std::function<void(int, int)> cb) {
    UIParam p;
    p.set("dressType", dressType);
    p.set("dressId", dressId);
    if (cb) p.set("cb", std::move(cb));
    return p;
}

SlotFarmThumbnail::TypeSetting SlotFarmThumbnail::LookOf(const std::string& dressType, int dressId) {
    // Ownership is asked first, so a look that is equipped but not owned still reads as NonHave.
    // The number of the result is the setting `Build` activates: 0 owned, 1 equipped, 2 not owned.
    if (!FarmDataSet::IsDressUpOwned(dressType, dressId)) return TypeSetting::NonHave;
    return FarmDataSet::IsDressUpEquipped(dressType, dressId) ? TypeSetting::Equipped : TypeSetting::Base;
}

void SlotFarmThumbnail::OnCreate() {
    CustomSlotInterface::OnCreate();
    _thisBtn->onClick.add(*this, [this] { OnClickThisBtn(); });
}

void SlotFarmThumbnail::OnActivate(const UIParam& param) {
    CustomSlotInterface::OnActivate(param);
    _dressId = param.getOr<int>("dressId", 0);
    _dressType = param.getOr<std::string>("dressType", "");
    _cb = param.getOr<std::function<void(int, int)>>("cb", nullptr);
    Build();
}

void SlotFarmThumbnail::Build() {
    if (auto sprite = spriteOf(FarmDataSet::GetDressUpListIcon(_dressType, _dressId))) _dressupImage->setSprite(sprite);
    _typeSetting->active(static_cast<int>(LookOf(_dressType, _dressId)));
}

// The mark is not among the slot's parameters: the popup's `fillSlot` sets it after each fill, so
// moving the choice needs a refresh but no new parameters.
void SlotFarmThumbnail::BuildIsSelect(bool isSelect) { _selectObj->setActive(isSelect); }

void SlotFarmThumbnail::OnClickThisBtn() {
    if (_cb) _cb(idx, _dressId);
}

// ---- the popup ----

const std::string& PopupFarmDressup::KindAt(int partIndex) {
    auto& all = FarmDressUpType::All();
    // The function returns a reference, so the fallback is a static that outlives the call. An
    // index outside the list, such as -1, reads as the windmill kind.
    static const std::string windmill = FarmDressUpType::Windmill;
    return partIndex >= 0 && partIndex < static_cast<int>(all.size()) ? all[static_cast<size_t>(partIndex)] : windmill;
}

std::vector<int> PopupFarmDressup::ListedDressIds(const std::string& dressType) {
    std::vector<int> out;
    for (auto& row : FarmDataSet::GetDressUpModelListByType(dressType)) {
        if (!row || row->dress_id <= 0 || !row->isActive()) continue;
        if (row->is_hide && !FarmDataSet::IsDressUpOwned(dressType, row->dress_id)) continue;
        out.push_back(row->dress_id);
    }
    return out;
}

void PopupFarmDressup::onCreate() {
    UIBase::onCreate();
    tBtn_Change->onClick().add(*this, [this] { OnClickChangeBtn(); });
    tBtn_Close->onClick.add(*this, [this] { onBack(); });
    tTouch->onClick.add(*this, [this] { onBack(); });
    _tempToggleSlot->gameObject().setActive(false);
    InitSlots(*_scroll, *_tempSlot, 5);
    // Tab rows are filled here, apart from the look list's slot source. The selected index is
    // compared at fill time, so after `_selectedPartIndex` changes a refresh is enough to move the
    // mark.
    _idScroll->onFill = [this](engine::GameObject& row, int i) {
        auto* tab = row.getComponent<SlotFarmToggle>();
        if (!tab) return;
        // Rows are reused, and a second `OnCreate` would add a second click listener, so that one
        // click would report twice.
        if (!tab->isInit) tab->OnCreate();
        auto p =
            SlotFarmToggle::MakeParam(i, [this](int index) { OnToggleValueChanged(index); }, i == _selectedPartIndex);
        p.set("idx", i);
        tab->OnActivate(p);
    };
}

void PopupFarmDressup::onActivate(const ParamRef& param) {
    UIBase::onActivate(param);
    _currentDressId = 0;
    _selectedPartIndex = 0;
    _selectedEntry = -1;
    // Before sign-in there is no server to ask.
    if (!foundation::Comm::site(foundation::CommType::main)) return;
    auto life = lifetimeToken();
    FarmLogic::DressUpPage([this, life] {
        if (!life.expired()) OnDressUpPageLoaded();
    });
}

void PopupFarmDressup::onDeactivate() {
    // The farm page redraws its decoration and takes touches again.
    MM::pub(MMKey::FarmDressEquipRefresh);
    MM::pub(MMKey::FarmStageInputEnable);
    UIBase::onDeactivate();
}

void PopupFarmDressup::OnDressUpPageLoaded() {
    // The popup opens on the look worn for the first kind; the id comes first because both the
    // preview and the list's marked entry are worked out from it.
    _currentDressId = FarmDataSet::GetEquippedDressId(KindAt(_selectedPartIndex));
    _tabsBuilt = false;
    BuildTabs(false);
    BuildCurrentDress();
    BuildScroll(false);
}

void PopupFarmDressup::BuildTabs(bool refresh) {
    int n = static_cast<int>(FarmDressUpType::All().size());
    // A refresh asked for before the first build becomes a build, as when a tab is selected before
    // the page has loaded.
    if (refresh && _tabsBuilt)
        _idScroll->refresh(n);
    else
        _idScroll->build(n);
    _tabsBuilt = true;
}

void PopupFarmDressup::SelectPartTab(int partIndex) {
    _selectedPartIndex = partIndex;
    BuildTabs(true);
}

void PopupFarmDressup::OnToggleValueChanged(int partIndex) {
    // A click on the chosen tab is ignored; going on would replace the look being previewed with
    // the one worn.
    if (partIndex == _selectedPartIndex) return;
    _selectedPartIndex = partIndex;
    _currentDressId = FarmDataSet::GetEquippedDressId(KindAt(partIndex));
    BuildTabs(true);
    BuildCurrentDress();
    BuildScroll(true);
}

void PopupFarmDressup::BuildCurrentDress() {
    const auto& kind = KindAt(_selectedPartIndex);
    if (_currentDressId < 1) {
        tText_Name->setText("");
        tText_Story->setText("");
        tText_Unlock->setText("");
        tImg_FullView->setSprite(engine::SpriteRef{});
        thaveTypeSetting->active(1);
        tBtn_Change->EnableSettingActive(false);
        return;
    }
    tText_Name->setText(FarmDataSet::GetDressUpName(_currentDressId));
    tText_Story->setText(FarmDataSet::GetDressUpDesc(_currentDressId, kind));
    if (auto sprite = spriteOf(FarmDataSet::GetDressUpListIcon(kind, _currentDressId)))
        tImg_FullView->setSprite(sprite);
    bool owned = FarmDataSet::IsDressUpOwned(kind, _currentDressId);
    thaveTypeSetting->active(owned ? 0 : 1);
    std::string acquire;
    // An item, when there is one, decides how the look is obtained, and the table row is read only
    // without an item. An item with an empty acquire type does not fall back to the row; the
    // unlock text is then empty.
    if (auto item = FarmDataSet::GetDressUpItem(kind, _currentDressId))
        acquire = item->acquire_type;
    else if (auto row = FarmDataSet::GetDressUpModel(_currentDressId))
        acquire = row->acquire_type;
    tText_Unlock->setText(acquire.empty() ? std::string()
                                          : Locale::getValue("FARM.DRESSUP_ACQUIRE_CONDITION",
                                                             FarmDataSet::GetDressUpAcquireDesc(acquire)));
    tBtn_Change->EnableSettingActive(owned);
}

void PopupFarmDressup::fillSlot(engine::GameObject& slot, int index) {
    ParamSlotSource<SlotFarmThumbnail>::fillSlot(slot, index);
    if (auto* entry = slot.getComponent<SlotFarmThumbnail>()) entry->BuildIsSelect(index == _selectedEntry);
}

void PopupFarmDressup::BuildScroll(bool refresh) {
    const auto& kind = KindAt(_selectedPartIndex);
    _listed = ListedDressIds(kind);
    _params.clear();
    for (size_t i = 0; i < _listed.size(); ++i) {
        auto p = std::make_shared<UIParam>(SlotFarmThumbnail::MakeParam(
            kind, _listed[i], [this](int idx, int dressId) { OnClickDressSlot(idx, dressId); }));
        p->set("idx", static_cast<int>(i));
        _params.push_back(p);
    }
    auto it = std::find(_listed.begin(), _listed.end(), _currentDressId);
    // With looks 3, 5 and 8 listed, a current id of 5 marks entry 1. A current id that is not
    // listed, such as 0, marks entry 0 while the preview keeps to `_currentDressId`. An empty list
    // gives -1, which matches no entry.
    _selectedEntry = _listed.empty() ? -1 : it == _listed.end() ? 0 : static_cast<int>(it - _listed.begin());
    if (refresh)
        _scroll->refresh(static_cast<int>(_listed.size()));
    else
        _scroll->build(static_cast<int>(_listed.size()));
}

void PopupFarmDressup::SelectEntry(int idx) {
    _selectedEntry = idx;
    _scroll->refresh();
}

void PopupFarmDressup::OnClickDressSlot(int idx, int dressId) {
    SelectEntry(idx);
    if (dressId == _currentDressId) return;
    _currentDressId = dressId;
    BuildCurrentDress();
}

void PopupFarmDressup::OnClickChangeBtn() {
    const auto& kind = KindAt(_selectedPartIndex);
    // The preview shows the button disabled in these cases, yet the test is repeated here so that
    // no equip request is sent for a look that is missing or not owned.
    if (_currentDressId < 1 || !FarmDataSet::IsDressUpOwned(kind, _currentDressId))
        return UIManager::playToast(Locale::get("SERVER_not_have_dressup"));
    auto life = lifetimeToken();
    // After a failure the looks worn have been asked again: the list marks the servers' one.
    auto redraw = [this, life] {
        if (life.expired()) return;
        BuildCurrentDress();
        BuildScroll(true);
        MM::pub(MMKey::FarmDressEquipRefresh);
    };
    // One redraw serves success and failure alike, since the preview and the list read ownership
    // and the equipped look from FarmDataSet again.
    FarmLogic::DressUpEquip(kind, _currentDressId, redraw, redraw);
}

// ---- the decoration on the farm page ----

void UIFarmDressThing::RefreshFromDataSet() {
    auto equip = FarmDataSet::GetActiveDressEquip();
    ApplyDressEquip(equip ? equip.get() : nullptr);
}

void UIFarmDressThing::ApplyDressEquip(const PlayerFarmDressEquip* e) {
    if (!e) return;
    using K = FarmDressUpType;
    dress(tBg_Floor.get(), K::Field, e->field_id, "floor");
    dress(tBg_farmland.get(), K::Field, e->field_id, "Bfield");
    dress(tBg_Mail.get(), K::Mailbox, e->mailbox_id);
    dress(tBg_corvane.get(), K::Ship, e->ship_id);
    dress(tBg_Need.get(), K::Nest, e->nest_id);
    dress(tBg_fan.get(), K::Windmill, e->windmill_id, "fan");
    dress(tBg_fan1.get(), K::Windmill, e->windmill_id, "head");
    dress(tBg_fan2.get(), K::Windmill, e->windmill_id, "blade");
    auto images = GetFarmlandImages();
    // The images come in pairs, ground then lock: three lands give six entries, and i takes 0, 2
    // and 4. Comparing `i + 1` with the size keeps half a pair from being read and ends the loop
    // at once for an empty list.
    for (size_t i = 0; i + 1 < images.size(); i += 2) {
        dress(images[i], K::Grassland, e->grassland_id, "Gfield");
        dress(images[i + 1], K::Grassland, e->grassland_id, "lock");
    }
}

std::vector<engine::Image*> UIFarmDressThing::GetFarmlandImages() {
    std::vector<engine::Image*> out;
    for (auto* view : tFarmFarmland.all()) {
        // Nulls are pushed as well: leaving one out would shift the entries after it, and land i
        // would no longer sit at 2i and 2i + 1.
        out.push_back(imageIn(*view, "tImg_Farmland"));
        out.push_back(imageIn(*view, "tImg_Lock"));
    }
    return out;
}

engine::Image* UIFarmDressThing::GetFarmlandImage(int index) {
    auto views = tFarmFarmland.all();
    if (index < 0 || index >= static_cast<int>(views.size())) return nullptr;
    return imageIn(*views[static_cast<size_t>(index)], "tImg_Farmland");
}

}  // namespace features
