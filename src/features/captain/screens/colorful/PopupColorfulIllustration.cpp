/*
 * Shows the album of colour variants, one block per skin, with tabs, a filter, a total progress
 * and the attack bonus. Opening resets tab and filter, then BuildScroll turns them into two
 * parallel lists: the params of the blocks and their variant counts. The recycling list gets row
 * heights from the counts, takes pooled blocks through the popup as its slot source and has them
 * filled from the params; a filled block clones one entry per variant and measures itself.
 * Changing the tab or the filter builds the list again, while the scroll mode only switches which
 * level scrolls.
 */
#include "features/captain/screens/colorful/PopupColorfulIllustration.h"

#include <cmath>

#include "engine/layout/Layouts.h"
#include "engine/layout/RectTransform.h"
#include "engine/text/Label.h"
#include "engine/widgets/Button.h"
#include "engine/widgets/Image.h"
#include "engine/widgets/RecyclingList.h"
#include "engine/widgets/ScrollView.h"
#include "engine/widgets/Slider.h"
#include "engine/widgets/Toggle.h"
#include "features/captain/data/CaptainDataSet.h"
#include "features/captain/data/CaptainSkinColorDataSet.h"
#include "features/captain/data/PlayerCaptain.h"
#include "features/player/data/PlayerDataSet.h"
#include "foundation/core/Locale.h"
#include "foundation/core/Log.h"
#include "foundation/core/ResultItem.h"
#include "foundation/core/ZUtil.h"

namespace features {

using foundation::Locale;
using foundation::Log;

// ---- an entry

void ObjClothesItem::Build(const engine::Ref<CaptainSkinColorModel>& model, int, CaptainGender gender) {
    _model = model;
    _gender = static_cast<int>(gender);
    // A rare variant is concealed until unlocked, so its icon, name and bonus must all depend on
    // this one flag. A null model is neither rare nor unlocked: it shows an empty name, a dash for
    // the bonus and the lock mask.
    bool unlocked = IsUnlocked(), rare = model && model->is_rare, hidden = rare && !unlocked;
    ticon_question->setActive(hidden);
    ticon_clothes->gameObject().setActive(!hidden);
    if (!hidden && model) {
        auto key = foundation::ResultItemUtil::getCaptainSkinColorIconSprite(model->captainskincolor_id, _gender);
        ticon_clothes->setSprite(key.empty() ? nullptr : engine::Sprites::tryFind(key.name));
    }
    Text_name->setText(hidden ? "???" : model ? model->color_name : "");
    Text_bonus->setText(hidden ? "???" : model ? CaptainDataSet::GetCaptainSkinEffectListStr(&model->effectList) : "-");
    // The progress words are the game's own, in every text column.
    Text_progress->setText(unlocked ? "已收集" : "未收集");
    tSlider_progress->setProgress(unlocked ? 1.f : 0.f, 1.f);
    tlock_mask->setActive(!unlocked);
    obj_collected->setActive(unlocked);
}

bool ObjClothesItem::IsUnlocked() const {
    if (!_model) return false;
    // Owned counts here even when the album entry is still locked.
    return CaptainSkinColorDataSet::IsColorSkinAlbumUnlocked(_model->captainskin_id(), _model->color_id) ||
           CaptainSkinColorDataSet::GetPlayerColor(_model->captainskincolor_id);
}

// ---- a tab

void ObjClothesName::Init() {
    auto* btn = gameObject().getComponent<engine::Button>();
    if (!btn) btn = &gameObject().addComponent<engine::Button>();
    _btn = btn->handle<engine::Button>();
    // Bound once per clone; the callback and index are read at the tap, so Build can replace both
    // without binding again.
    btn->onClick.add(*this, [this] {
        if (_onClickCallback) _onClickCallback(_clothesIndex);
    });
}

void ObjClothesName::Build(int index, const std::string& name, bool selected, std::function<void(int)> onClick) {
    _onClickCallback = std::move(onClick);
    _clothesIndex = index;
    Text_Stage->setText(name);
    SetSelected(selected);
}

void ObjClothesName::SetSelected(bool selected) { Active->setActive(selected); }

// ---- the filter

void ColorfulFilterOption::onCreate() {
    UIBase::onCreate();
    // Closing skips the handler, so the album keeps its filter; the next PrepareAndShow sets the
    // toggles back to it.
    _closeBtn->onClick.add(*this, [this] { gameObject().setActive(false); });
    _confirmBtn->onClick.add(*this, [this] { Confirm(); });
}

void ColorfulFilterOption::PrepareAndShow(FilterType current) {
    // Set silently, so showing the panel does not fire the toggles' change listeners.
    for (auto type : ToggleApplyOrder)
        if (auto* t = _toggleDic.find(type)) t->setOnSilently(type == current);
    gameObject().setActive(true);
}

void ColorfulFilterOption::Confirm() {
    FilterType result = FilterType::All;
    // The first toggle that is on wins, in the order All, CanReceive, NotMax. With CanReceive and
    // NotMax both on the result is CanReceive; with none on it is All.
    for (auto type : ToggleApplyOrder)
        if (auto* t = _toggleDic.find(type); t && t->isOn()) {
            result = type;
            break;
        }
    if (_onConfirmed) _onConfirmed(result);
    gameObject().setActive(false);
}

// ---- a skin's block

UIParam SlotColorfulClothing::MakeParam(const std::string& name, std::vector<engine::Ref<CaptainSkinColorModel>> rows) {
    UIParam p;
    p.set("clothes_name", name);
    p.set("clothes_model_list", std::move(rows));
    return p;
}

namespace {
float preferredHeight(const engine::GameObject& obj) {
    auto* rt = obj.getComponent<engine::RectTransform>();
    return rt ? rt->preferredSize().y : 0;
}
}  // namespace

float SlotColorfulClothing::TitleHeight() const { return Text_Title ? preferredHeight(Text_Title->gameObject()) : 50; }

// With a title of 50 and items of 120, three variants give 50 + 360 + 10 = 420. The entries need
// not exist yet at this point, so the template's height stands for each.
float SlotColorfulClothing::HeightFor(size_t variants) const {
    return BlockHeight(TitleHeight(), preferredHeight(tObjClothesItem->gameObject()) * static_cast<float>(variants));
}

void SlotColorfulClothing::OnActivate(const UIParam& param) {
    CustomSlotInterface::OnActivate(param);
    auto rows = param.getOr<std::vector<engine::Ref<CaptainSkinColorModel>>>("clothes_model_list", {});
    // The skin is taken from the first row, so all rows of one param must belong to the same skin;
    // an empty list gives 0.
    int skinId = rows.empty() ? 0 : rows.front()->id;
    if (Text_Title) Text_Title->setText(CaptainDataSet::GetCaptainSkinName(skinId));
    auto captain = PlayerDataSet::GetPlayerCaptain();
    auto gender = captain && captain->captainView ? captain->captainView->gender : CaptainGender::Female;
    // Reused blocks still hold the entries of their last skin. The loop runs over a copy of the
    // child list, so destroying children cannot disturb it, and it spares the template, which the
    // clones below are made from.
    for (auto& child : std::vector(clothesContainer->children()))
        if (child.get() != &tObjClothesItem->gameObject()) child->destroy();
    tObjClothesItem->gameObject().setActive(false);
    if (rows.empty()) return;
    std::vector<engine::GameObject*> made;
    for (auto& row : rows) {
        auto* obj = engine::Layouts::clone(tObjClothesItem->gameObject(), &*clothesContainer);
        if (!obj) continue;
        obj->setActive(true);
        if (auto* item = obj->getComponent<ObjClothesItem>()) item->Build(row, skinId, gender);
        made.push_back(obj);
    }
    AdjustHeight(made);
    if (clothesScrollRect) clothesScrollRect->setEnabled(_scrollEnabled);
}

// Sized from what was just made: the items removed above may still hang under the container until the frame ends.
void SlotColorfulClothing::AdjustHeight(const std::vector<engine::GameObject*>& items) {
    auto* entry = gameObject().getComponent<engine::RectTransform>();
    if (!entry || !clothesContainer->getComponent<engine::RectTransform>()) return;
    float title = TitleHeight(), itemHeight = 0;
    for (auto* item : items) itemHeight += preferredHeight(*item);
    // The same rule as HeightFor, so the finished block matches the row height the list was given,
    // as long as each entry is as tall as the template.
    float total = BlockHeight(title, itemHeight);
    entry->setSizeDelta({entry->sizeDelta().x, total});
    // One line: the log would join separate items with tabs.
    Log::d(fmt::format("[SlotColorfulClothing] AdjustHeight - titleHeight: {}, itemHeight: {}, totalHeight: {}", title,
                       itemHeight, total));
}

void SlotColorfulClothing::SetScrollEnabled(bool enabled) {
    _scrollEnabled = enabled;
    if (clothesScrollRect) clothesScrollRect->setEnabled(enabled);
}

// ---- the album

bool PopupColorfulIllustration::IsColorCollected(const engine::Ref<CaptainSkinColorModel>& row) {
    // Counts the album entry alone. ObjClothesItem::IsUnlocked also accepts a variant the player
    // owns, so the two can differ for the same variant.
    return row && CaptainSkinColorDataSet::IsColorSkinAlbumUnlocked(row->id, row->color_id);
}

std::vector<engine::Ref<CaptainSkinColorModel>> PopupColorfulIllustration::FilterClothesList(
    const std::vector<engine::Ref<CaptainSkinColorModel>>& rows, FilterType type) {
    if (rows.empty()) return {};
    switch (type) {
        case FilterType::All:
            return rows;
        case FilterType::NotMax: {
            std::vector<engine::Ref<CaptainSkinColorModel>> out;
            for (auto& r : rows)
                if (r && !IsColorCollected(r)) out.push_back(r);
            return out;
        }
        // No variant qualifies under this choice, so BuildScroll skips each skin and the list is
        // empty.
        case FilterType::CanReceive:
            return {};
    }
    return {};
}

void PopupColorfulIllustration::onCreate() {
    UIBase::onCreate();
    _filterOption->onCreate();
    _filterOption->gameObject().setActive(false);
    _CloseBtn->onClick.add(*this, [this] { onBack(); });
    Btn_All->onClick.add(*this, [this] { OnClickAll(); });
    if (Toggle_ScrollMode) {
        // Matches the initial _isOuterScrollEnabled, and is set silently before the listener is
        // added, so nothing reacts during creation.
        Toggle_ScrollMode->setOnSilently(true);
        Toggle_ScrollMode->onValueChanged.add(*this, [this](bool on) { OnScrollModeChanged(on); });
    }
    _filterOption->SetConfirmHandler([this](FilterType t) { OnFilterConfirmed(t); });
    _filterBtn->onClick.add(*this, [this] { _filterOption->PrepareAndShow(_filterType); });
    tObjClothesName->gameObject().setActive(false);
    // The height is asked for by row index, so _rowSizes must be filled before build() is called
    // and keep step with _rows.
    _scroll->rowSize = [this](int i) { return tSlotColorfulClothing->HeightFor(_rowSizes.at(static_cast<size_t>(i))); };
    tSlotColorfulClothing->gameObject().setActive(false);
    // Without a content object no pool is made; GetSlot then returns null and takeSlot passes that
    // on to the list.
    if (auto* content = _scroll->content())
        _scrollInterface = std::make_unique<LoopScrollInterface<SlotColorfulClothing>>(
            content->gameObject(), *tSlotColorfulClothing, PooledEntries);
    _scroll->setSource(this);
}

CustomSlotInterface* PopupColorfulIllustration::GetSlot(const UIParam& param) {
    return _scrollInterface ? _scrollInterface->GetSlot(param) : nullptr;
}

void PopupColorfulIllustration::ReturnSlot(CustomSlotInterface& slot) {
    if (_scrollInterface) _scrollInterface->ReturnSlot(slot);
}

engine::GameObject* PopupColorfulIllustration::takeSlot(engine::RecyclingList&) {
    // The block is requested with an empty param; its data arrives in fillSlot, where the row
    // index is known.
    auto* slot = GetSlot(UIParam());
    return slot ? &slot->gameObject() : nullptr;
}

void PopupColorfulIllustration::returnSlot(engine::GameObject& slot) {
    if (auto* s = slot.getComponent<SlotColorfulClothing>()) ReturnSlot(*s);
}

void PopupColorfulIllustration::fillSlot(engine::GameObject& row, int i) {
    auto* slot = row.getComponent<SlotColorfulClothing>();
    if (!slot || i < 0 || i >= static_cast<int>(_rows.size())) return;
    if (!slot->isInit) slot->OnCreate();
    slot->OnActivate(_rows[static_cast<size_t>(i)]);
    // Every block, made now or later, follows the chosen mode: either the whole list scrolls or each block does,
    // never both at once. A new block left scrolling on its own inside the scrolling list would take the drags
    // along the list's own direction, and the list would not move under a finger on a block.
    slot->SetScrollEnabled(!_isOuterScrollEnabled);
}

void PopupColorfulIllustration::onActivate(const ParamRef& param) {
    UIBase::onActivate(param);
    // Both are reset before the builders below, which read them. The scroll mode is not touched
    // here, so it carries over from the last opening.
    _selectedClothesIndex = -1;
    _filterType = FilterType::All;
    BuildClothesNameTabs();
    RefreshAllButtonState();
    RefreshTotalProgress();
    RefreshTotalDegree();
    BuildScroll();
}

void PopupColorfulIllustration::BuildClothesNameTabs() {
    _clothesNameList.clear();
    for (auto& row : CaptainSkinColorDataSet::GetConfigChoiceList())
        _clothesNameList.push_back(CaptainDataSet::GetCaptainSkinName(row->captainskin_id));
    // Tabs are reused: five tabs for three names lose the last two, and three tabs for five names
    // gain two clones. After both loops there are never more tabs than names, which keeps the
    // indexing below in range.
    while (_clothesNameItems.size() > _clothesNameList.size()) {
        if (auto* t = _clothesNameItems.back().tryGet()) t->gameObject().destroy();
        _clothesNameItems.pop_back();
    }
    while (_clothesNameItems.size() < _clothesNameList.size()) {
        auto* obj = engine::Layouts::clone(tObjClothesName->gameObject(), &*_scrollNamesContent);
        auto* tab = obj ? obj->getComponent<ObjClothesName>() : nullptr;
        // Without a usable tab the count would not grow, so the loop ends here instead of running
        // forever.
        if (!tab) break;
        obj->setActive(true);
        tab->Init();
        _clothesNameItems.push_back(tab->handle<ObjClothesName>());
    }
    for (size_t i = 0; i < _clothesNameItems.size(); ++i)
        if (auto* t = _clothesNameItems[i].tryGet())
            t->Build(static_cast<int>(i), _clothesNameList[i], static_cast<int>(i) == _selectedClothesIndex,
                     [this](int index) { OnClickClothesName(index); });
}

void PopupColorfulIllustration::RefreshAllButtonState() { Obj_AllSelect->setActive(_selectedClothesIndex == -1); }

void PopupColorfulIllustration::RefreshTotalProgress() {
    int n = 0, c = 0;
    // Goes over every skin in the config, whatever tab or filter is chosen.
    for (auto& choice : CaptainSkinColorDataSet::GetConfigChoiceList())
        for (auto& row : CaptainSkinColorDataSet::GetColorModelListByCaptainSkinId(choice->captainskin_id)) {
            ++n;
            if (IsColorCollected(row)) ++c;
        }
    // The total is at least 1, so an empty config shows 0/1 and the slider never gets a maximum of
    // 0; 3 collected of 12 show 3/12.
    int total = std::max(n, 1), shown = std::clamp(c, 0, total);
    if (Line_Slider) Line_Slider->setProgress(static_cast<float>(shown), static_cast<float>(total));
    if (ratio) ratio->setText(std::to_string(shown) + "/" + std::to_string(total));
}

void PopupColorfulIllustration::RefreshTotalDegree() {
    auto bonus = CaptainSkinColorDataSet::GetCaptainSkinColorStatBonus(foundation::StatType::Atk);
    // The bonus is a fraction: 0.125 becomes 12.5 before it is written as a percentage.
    std::string value = foundation::ZUtil::commaNotationPercent(static_cast<float>(bonus.toDouble() * 100.0), 2);
    Text_Degree->setText(
        Locale::format(Locale::get("COLOR_SKIN.ATLAS_TOTAL_ATK_BONUS", "焕金皮肤总加成：{0}"), {std::move(value)}));
}

void PopupColorfulIllustration::BuildScroll() {
    _rows.clear();
    _rowSizes.clear();
    auto& choices = CaptainSkinColorDataSet::GetConfigChoiceList();
    // Both lists grow together, so index i means the same skin in each. A skin left with no
    // variant by the filter gets no block at all, and block numbers can then differ from tab
    // numbers.
    auto add = [this](const engine::Ref<CaptainSkinColorChoiceModel>& choice) {
        auto rows = FilterClothesList(CaptainSkinColorDataSet::GetColorModelListByCaptainSkinId(choice->captainskin_id),
                                      _filterType);
        if (rows.empty()) return;
        _rowSizes.push_back(rows.size());
        _rows.push_back(
            SlotColorfulClothing::MakeParam(CaptainDataSet::GetCaptainSkinName(choice->captainskin_id), rows));
    };
    // -1 means all skins. A tab index points into the same config list the tabs were made from;
    // one out of range adds nothing and leaves the list empty.
    if (_selectedClothesIndex == -1)
        for (auto& choice : choices) add(choice);
    else if (_selectedClothesIndex >= 0 && static_cast<size_t>(_selectedClothesIndex) < choices.size())
        add(choices[static_cast<size_t>(_selectedClothesIndex)]);
    _scroll->build(static_cast<int>(_rows.size()));
}

void PopupColorfulIllustration::OnClickAll() {
    _selectedClothesIndex = -1;
    RefreshAllButtonState();
    for (size_t i = 0; i < _clothesNameItems.size(); ++i)
        if (auto* t = _clothesNameItems[i].tryGet()) t->SetSelected(false);
    BuildScroll();
}

void PopupColorfulIllustration::OnClickClothesName(int index) {
    _selectedClothesIndex = index;
    RefreshAllButtonState();
    for (size_t i = 0; i < _clothesNameItems.size(); ++i)
        if (auto* t = _clothesNameItems[i].tryGet()) t->SetSelected(static_cast<int>(i) == index);
    BuildScroll();
}

void PopupColorfulIllustration::OnFilterConfirmed(FilterType type) {
    _filterType = type;
    BuildScroll();
}

void PopupColorfulIllustration::OnScrollModeChanged(bool isOn) {
    _isOuterScrollEnabled = isOn;
    UpdateScrollMode();
}

void PopupColorfulIllustration::UpdateScrollMode() {
    _scroll->vertical = _isOuterScrollEnabled;
    // Only the blocks the list reports as visible are switched here; the others take the mode in
    // fillSlot.
    for (auto& [i, h] : _scroll->visibleSlots())
        if (auto* o = h.tryGet())
            if (auto* slot = o->getComponent<SlotColorfulClothing>()) slot->SetScrollEnabled(!_isOuterScrollEnabled);
}

}  // namespace features
