/*
 * Lists the captain's outfits in a scrolling row, shows the name and effects of the one selected,
 * and equips it. BuildScroll turns the outfit table into parameter sets, which the list's fill
 * step hands to recycled slots; a tap travels back through the slot's callback to OnClickSlot. The
 * selection (_currentSkinModel, _selectedIndex) is kept apart from the outfit worn, which is read
 * from the captain's view. Equipping goes through CaptainLogic, and AfterSetSkin then rebuilds the
 * list and publishes CaptainChangeSkin, to which the panel listens while it is active in order to
 * redraw the figure.
 */
#include "features/captain/screens/PanelCaptainSkin.h"

#include "features/captain/data/CaptainDataSet.h"
#include "features/captain/data/CaptainSkinColorDataSet.h"
#include "features/captain/data/PlayerCaptain.h"
#include "features/captain/logic/CaptainLogic.h"
#include "features/captain/logic/ColorSkinLogic.h"
#include "features/captain/screens/CaptainScreenUtil.h"
#include "features/captain/screens/PageCaptainInfo.h"
#include "features/captain/screens/SDManager.h"
#include "features/captain/screens/colorful/PopupColorfulSmelt.h"
#include "features/player/data/ContentsDataSet.h"
#include "features/player/data/PlayerDataSet.h"
#include "foundation/core/Locale.h"
#include "foundation/core/MM.h"
#include "foundation/core/ZUtil.h"
#include "foundation/ui/ParamSlotSource.h"
#include "foundation/ui/UIManager.h"

namespace features {

using foundation::Locale;
using foundation::MM;

namespace {
Ref<PlayerCaptain> me() { return PlayerDataSet::GetPlayerCaptain(); }
}  // namespace

// ---- an outfit

UIParam SlotCaptainSkin::MakeParam(engine::Ref<CaptainSkinModel> skinModel, bool isMount, ClickAction clickCb) {
    UIParam p;
    p.set("skinModel", std::move(skinModel));
    p.set("isMount", isMount);
    p.set("clickCb", std::move(clickCb));
    return p;
}

void SlotCaptainSkin::OnCreate() {
    CustomSlotInterface::OnCreate();
    _thisBtn->onClick().add(*this, [this] { OnClickThisBtn(); });
}

void SlotCaptainSkin::OnActivate(const UIParam& param) {
    CustomSlotInterface::OnActivate(param);
    _skinModel = param.getOr<engine::Ref<CaptainSkinModel>>("skinModel", nullptr);
    _isMount = param.getOr<bool>("isMount", false);
    _clickCb = param.getOr<ClickAction>("clickCb", nullptr);
    BuildSlot();
}

// Draws the outfit on the player's own captain. The figure is hidden before the load so that a
// recycled slot does not show its previous outfit in the meantime. The variant flag is false, so
// the card shows the plain outfit even when a colour variant is equipped; the badge alone tells
// that variants exist.
void SlotCaptainSkin::BuildSlot() {
    if (!_skinModel) return;
    auto* g = &*_captainSD;
    g->gameObject().setActive(false);
    auto c = me();
    SDManager::loadCaptainAssetUI(g, c ? c->captainView : nullptr, _skinModel->id, SDManager::ANIM_EMPTY,
                                  CaptainScreenUtil::ShowWhenLoaded(g), false, 0);
    _mountObj->setActive(_isMount);
    tColorfulBadgeObj->setActive(CaptainSkinColorDataSet::HasColorChoice(_skinModel->id));
    _thisBtn->EnableSettingActive(c && c->isHaveSkin(_skinModel->id));
}

void SlotCaptainSkin::BuildIsSelect(bool isSelect) {
    CustomSlotInterface::BuildIsSelect(isSelect);
    _selectObj->setActive(isSelect);
}

void SlotCaptainSkin::OnClickThisBtn() {
    if (_clickCb) _clickCb(idx, _skinModel);
}

// ---- the panel

void PanelCaptainSkin::OnCreate(PageCaptainInfo* page) {
    // The page is held as a plain pointer and may be null; AfterSetSkin checks it before use.
    _captainInfo = page;
    _setSkinBtn->onClick.add(*this, [this] { OnClickSetSkinBtn(); });
    tBtn_ColorfulCreate->onClick.add(*this, [this] { OnClickColorfulCreate(); });
    tBtn_ColourfulGamut->onClick.add(*this, [this] { OnClickColourGamut(); });
    // Reset first, bound after, so that the reset does not rebuild.
    tToggle->setOnSilently(false);
    tToggle->onValueChanged.add(*this, [this](bool on) { OnToggleChange(on); });
    // A row across: each outfit as wide as its card.
    _scroll->rowSize = [](int) { return 170.f; };
    _scrollInterface.Init(*_scroll, *_tempSlot, 3);
    _scroll->onFill = [this](engine::GameObject& row, int i) {
        auto* slot = row.getComponent<SlotCaptainSkin>();
        if (!slot) return;
        // Slots are recycled, so OnCreate must run once per slot and not once per fill: each run
        // adds another click handler, and a tap would then be reported several times.
        if (!slot->isInit) slot->OnCreate();
        // The slot tells its own place with a tap, so the frame moves to the slot tapped.
        slot->idx = i;
        // OnActivate replaces the model, worn mark and callback together from the row's
        // parameters, so nothing of the row shown before stays in the slot.
        slot->OnActivate(_rows.at(static_cast<size_t>(i)));
        slot->BuildIsSelect(i == _selectedIndex);
    };
}

void PanelCaptainSkin::OnActivate() {
    MM::sub(MM::Key::CaptainChangeSkin, this, &PanelCaptainSkin::BuildCaptainSD);
    auto c = me();
    // The selection starts at the outfit worn each time the panel opens. It has to be set before
    // the builds below, because the name, the effects, the marked row and the variant buttons are
    // all taken from it.
    _currentSkinModel = c ? c->GetCaptainSkinModel() : nullptr;
    BuildCurrentSkin();
    BuildCaptainSD();
    BuildScroll();
    RefreshColorfulButtons();
    UIPanel::OnActivate();
}

void PanelCaptainSkin::OnDeactivate() {
    // Pairs with the subscription in OnActivate; without it a closed panel would go on redrawing
    // its figure, and reopening it would subscribe again.
    MM::unsub(MM::Key::CaptainChangeSkin, this, &PanelCaptainSkin::BuildCaptainSD);
    UIPanel::OnDeactivate();
}

void PanelCaptainSkin::BuildScroll() {
    _rows.clear();
    _selectedIndex = 0;
    auto c = me();
    // Without a captain the worn id is 0, the same value DefaultView gives to set_skin.
    int worn = c && c->captainView ? c->captainView->set_skin : 0;
    for (auto& row : CaptainDataSet::getCaptainSkinModelList()) {
        if (!row->isActive()) continue;
        if (tToggle->isOn() && !CaptainSkinColorDataSet::HasColorChoice(row->id)) continue;
        bool owned = c && c->isHaveSkin(row->id);
        // A hidden outfit is listed only for a player who owns it; the others are listed whether
        // owned or not.
        if (!owned && row->is_hide) continue;
        // The index is the row count before this row is added, so skipped outfits do not count: if
        // the third table entry is selected and the first was skipped, one row is already in and
        // the index is 1.
        if (_currentSkinModel && row->id == _currentSkinModel->id) _selectedIndex = static_cast<int>(_rows.size());
        _rows.push_back(SlotCaptainSkin::MakeParam(
            row, row->id == worn, [this](int i, engine::Ref<CaptainSkinModel> r) { OnClickSlot(i, r); }));
    }
    _scroll->build(static_cast<int>(_rows.size()));
    _scroll->select(_selectedIndex);
}

void PanelCaptainSkin::BuildCurrentSkin() {
    int id = _currentSkinModel ? _currentSkinModel->id : 0;
    _skinNameText->setText(CaptainDataSet::GetCaptainSkinName(id));
    std::string text;
    // A line break goes in front of each effect except the first, so two effects give two lines
    // with no blank one at the end. No outfit or no effects leaves the text empty, and "-" is
    // shown.
    if (_currentSkinModel)
        for (int e : _currentSkinModel->effectList)
            text += (text.empty() ? "" : "\n") + CaptainDataSet::GetCaptainSkinEffectStr(e);
    _statText->setText(text.empty() ? "-" : text);
}

void PanelCaptainSkin::BuildCaptainSD() {
    auto c = me();
    // The large figure shows the outfit worn, not the one selected, so tapping through the list
    // leaves it alone; it changes when CaptainChangeSkin is published or the panel opens.
    auto worn = c ? c->GetCaptainSkinModel() : nullptr;
    if (!worn) return;
    auto* g = &*_captainSD;
    SDManager::loadCaptainEquippedSkinPreviewUI(g, c->captainView, worn->id, SDManager::ANIM_IDLE,
                                                CaptainScreenUtil::ShowWhenLoaded(g));
}

void PanelCaptainSkin::OnClickSlot(int index, engine::Ref<CaptainSkinModel> row) {
    _currentSkinModel = row;
    BuildCurrentSkin();
    RefreshColorfulButtons();
    _selectedIndex = index;
    // Only the selection marks are renewed here; the rows themselves stay, since a tap changes
    // neither the filter nor the outfit worn.
    MarkSelectedRows<SlotCaptainSkin>(*_scroll, index);
}

void PanelCaptainSkin::RefreshColorfulButtons() {
    bool show = _currentSkinModel && CaptainSkinColorDataSet::HasColorChoice(_currentSkinModel->id);
    tBtn_ColorfulCreate->gameObject().setActive(show);
    tBtn_ColourfulGamut->gameObject().setActive(show);
}

void PanelCaptainSkin::OnClickSetSkinBtn() {
    auto c = me();
    if (!_currentSkinModel || !c) return;
    // The worn outfit is tested before ownership, and both refusals end in a toast without calling
    // changeSkin.
    if (_currentSkinModel->id == c->captainView->set_skin) {
        UIManager::playToast(Locale::get("SERVER_captain_skin_already_mounted"));
        return;
    }
    if (!c->isHaveSkin(_currentSkinModel->id)) {
        UIManager::playToast(Locale::get("SERVER_captain_no_skin"));
        return;
    }
    CaptainLogic::changeSkin(_currentSkinModel->id, [this] { AfterSetSkin(); });
}

void PanelCaptainSkin::AfterSetSkin() {
    if (_captainInfo) {
        _captainInfo->RefreshCaptainCombatData();
        _captainInfo->BuildCaptainSD();
    }
    // The worn mark is worked out while the rows are built, so the list has to be built again for
    // the mark to move to the new outfit.
    BuildScroll();
    MM::pub(MM::Key::CaptainChangeSkin);
}

bool PanelCaptainSkin::TryOpenColorfulContents() {
    // Returns true silently when the feature is unlocked; otherwise it tells the player the level
    // needed and returns false, so callers simply stop.
    if (ContentsDataSet::IsContentsUnlock(ContentsType::CaptainSkinColor)) return true;
    UIManager::playToast(Locale::format(
        Locale::get("CONTENTS.CAPTAIN_LEVEL_LOCKED", "冒险等级{0}解锁"),
        {foundation::ZUtil::commaNotation(ContentsDataSet::GetContentsUnlockLevel(ContentsType::CaptainSkinColor))}));
    return false;
}

void PanelCaptainSkin::OnClickColorfulCreate() {
    // The selection is tested first, so with nothing selected no level toast appears.
    if (!_currentSkinModel || !TryOpenColorfulContents()) return;
    UIManager::show(UI::Type::ColorfulCreate, PopupColorfulCreate::MakeParam(_currentSkinModel->id, "", nullptr));
}

void PanelCaptainSkin::OnClickColourGamut() {
    if (!_currentSkinModel || !TryOpenColorfulContents()) return;
    ColorSkinLogic::OpenColorfulGamut(_currentSkinModel->id);
}

}  // namespace features
