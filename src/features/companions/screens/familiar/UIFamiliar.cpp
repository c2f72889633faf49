/*
 * Lets the player try looks on the familiar in use and confirm one. A tap on an owned row
 * publishes FamiliarSkinSelect; the screen, subscribed only between onActivate and onDeactivate,
 * stores the id in _selectedId and redraws list and preview from it. There 0 stands for the base
 * look. FamiliarLogic is called only on confirm, and going back is its callback.
 */
#include "features/companions/screens/familiar/UIFamiliar.h"

#include "features/captain/screens/SDManager.h"
#include "features/companions/data/FamiliarDataSet.h"
#include "features/companions/logic/FamiliarLogic.h"
#include "features/companions/screens/familiar/PopupFamiliarList.h"
#include "foundation/core/Log.h"
#include "foundation/core/MM.h"
#include "foundation/ui/UIManager.h"

namespace features {

using foundation::MM;
using foundation::MMKey;

ParamRef SlotFamiliarSkinList::makeParam(int skinId, bool isSelect) {
    // The leading :: is needed: inside this member a bare makeParam would find the member itself,
    // not the global function.
    auto p = ::makeParam();
    p->set("skin_id", skinId);
    p->set("is_selected", isSelect);
    return p;
}

void SlotFamiliarSkinList::OnCreate() {
    CustomSlotInterface::OnCreate();
    _thisBtn->onClick.add(*this, [this] {
        // The handler is added once and reads _skinId at the tap, so a refilled row publishes the
        // look it shows now.
        if (FamiliarDataSet::isHaveFamiliarSkin(_skinId)) MM::pub(MMKey::FamiliarSkinSelect, {std::any(_skinId)});
    });
}

void SlotFamiliarSkinList::OnActivate(const UIParam& param) {
    CustomSlotInterface::OnActivate(param);
    OnActivate(param.getOr<int>("skin_id", 0), param.getOr<bool>("is_selected", false));
}

void SlotFamiliarSkinList::OnActivate(int skinId, bool isSelected) {
    _skinId = skinId;
    _isSelected = isSelected;
    if (auto row = FamiliarDataSet::getSkinModel(skinId)) {
        _nameText->setText(row->getName());
        _descText->setText(row->getDesc());
    }
    _selectedObj->setActive(isSelected);
    auto current = FamiliarDataSet::getCurrentSkin();
    bool worn = current && current->skin_id == skinId;
    // Type 2 is a look not owned, 1 the worn one, 0 owned but not worn. Worn follows the data set,
    // not the choice, so choosing another row moves _selectedObj and leaves this state alone.
    _typeSetting->active(!FamiliarDataSet::isHaveFamiliarSkin(skinId) ? 2 : worn ? 1 : 0);
    SDManager::SetFamiliarSkeletonGraphic(&*_familiarSD, skinId, worn);
}

void UIFamiliar::onCreate() {
    UIBase::onCreate();
    _cancelBtn->onClick.add(*this, [this] { onBack(); });
    _familiarBtn->onClick.add(
        *this, [] { UIManager::show(UI::Type::FamiliarList, PopupFamiliarList::MakeParam(PartyType::None)); });
    _currentSkinBtn->onClick.add(*this, [this] {
        _selectedId = 0;
        BuildList(false);
        BuildPreview();
    });
    _confirmBtn->onClick.add(*this, [this] { OnConfirm(); });
    InitSlots(*_scroll, *_tempSlot, 10);
}

void UIFamiliar::onActivate(const ParamRef& param) {
    UIBase::onActivate(param);
    _selectedId = 0;
    // Kept from the opening: OnConfirm uses it to tell whether there is a worn look to take off.
    _currentSkin = FamiliarDataSet::getCurrentSkin();
    if (_currentSkin) _selectedId = _currentSkin->skin_id;
    if (auto familiar = FamiliarDataSet::useFamiliar()) {
        if (auto row = familiar->getModel()) _nameText->setText(row->getName());
        _stepText->setText(std::to_string(familiar->familiar_id) + " Step");
    }
    BuildPreview();
    BuildList(true);
    MM::sub(MMKey::FamiliarSkinSelect, this, &UIFamiliar::OnSkinSelect);
}

void UIFamiliar::onDeactivate() {
    UIBase::onDeactivate();
    MM::unsub(MMKey::FamiliarSkinSelect, this, &UIFamiliar::OnSkinSelect);
}

void UIFamiliar::BuildPreview() {
    _currentSkinBtn->gameObject().setActive(_selectedId != 0);
    int skin = _selectedId;
    // The base look has no id of its own here, so the familiar's base_skin is drawn for 0. If that
    // yields nothing either, the picture stays as it was.
    if (skin == 0)
        if (auto familiar = FamiliarDataSet::useFamiliar())
            if (auto row = familiar->getModel()) skin = row->base_skin;
    if (skin) SDManager::SetFamiliarSkeletonGraphic(&*_familiarSD, skin, true);
}

void UIFamiliar::BuildList(bool fresh) {
    _params.clear();
    for (auto& row : FamiliarDataSet::getSkinModelList())
        _params.push_back(SlotFamiliarSkinList::makeParam(row->id, row->id == _selectedId));
    // A change of the choice fills the rows in view again where they stand.
    if (fresh)
        _scroll->build(static_cast<int>(_params.size()));
    else
        _scroll->refresh();
}

void UIFamiliar::OnSkinSelect(const std::vector<std::any>& args) {
    if (args.empty()) return;
    int id = std::any_cast<int>(args.front());
    if (id == _selectedId) return;
    _selectedId = id;
    BuildList(false);
    BuildPreview();
}

void UIFamiliar::OnConfirm() {
    auto done = [this] {
        foundation::Log::w("UIFamiliar::afterSkinChange()");
        onBack();
    };
    if (_selectedId != 0) {
        FamiliarLogic::skinChange(_selectedId, done);
    } else if (!_currentSkin) {
        // The base look was chosen and none was worn at the opening, so there is nothing to
        // request and the screen just goes back.
        done();
    } else {
        FamiliarLogic::skinUnEquip(done);
    }
}

}  // namespace features
