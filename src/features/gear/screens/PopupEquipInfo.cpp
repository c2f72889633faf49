/*
 * Shows one piece of equipment, named by model, tier and rarity, whether the player owns it or
 * not, and sends the player's actions on it to EquipmentLogic. The shown piece is the current
 * value of _equipmentMove; _playerEquipment is the player's own copy of it, null when not owned,
 * and RefreshPiece looks it up again after a step or a successful reply. That lookup has to come
 * before the Build methods, which draw from the cached piece. Changes that matter elsewhere, such
 * as a mount or a crest roll, go out as MM messages.
 */
#include "features/gear/screens/PopupEquipInfo.h"

#include "features/gear/logic/EquipmentLogic.h"
#include "features/gear/screens/GearScreenShared.h"
#include "features/player/data/PlayerDataSet.h"
#include "foundation/core/CommonEnum.h"
#include "foundation/core/Locale.h"
#include "foundation/core/MM.h"
#include "foundation/core/ResultItem.h"
#include "foundation/ui/PopupCommon.h"
#include "foundation/ui/UIManager.h"

namespace features {

using foundation::Locale;
using foundation::MM;
using foundation::MMKey;
using foundation::ResultItemTarget;
using foundation::ResultItemUtil;

// The key and the stored type must match what onActivate reads back from the parameter.
ParamRef PopupEquipInfo::MakeParam(const EquipmentData& data) {
    auto p = makeParam();
    p->set("equipment_data", data);
    return p;
}

void PopupEquipInfo::onCreate() {
    UIBase::onCreate();
    _slotEquipInfo->OnCreate();
    // The two labels are looked up by name in the button's face and may be absent, so they are
    // kept as handles and tested with tryGet before each use.
    if (auto* l = faceLabel(_crestBtn->gameObject(), "_crestPriceText")) _crestPriceText = l->handle<engine::Label>();
    if (auto* l = faceLabel(_crestBtn->gameObject(), "_crestBtnText")) _crestBtnText = l->handle<engine::Label>();
    _orbEnum->OnCreate(ResultItemTarget::EquipmentOrb, false);
    _crestBtn->onClick().add(*this, [this] { OnClickCrestBtn(); });
    _mountBtn->onClick.add(*this, [this] { OnClickMount(true); });
    _unmountBtn->onClick.add(*this, [this] { OnClickMount(false); });
    _crestRateBtn->onClick.add(*this, [] { UIManager::show(UI::Type::EquipCrestRate); });
    _dimBtn->onClick.add(*this, [this] { onBack(); });
    _presetToggleDic = {};
    _presetToggleDic.set(0, _preset0Toggle.get());
    _presetToggleDic.set(1, _preset1Toggle.get());
    _presetToggleDic.set(2, _preset2Toggle.get());
    _presetUITypeSettingDic = {};
    // Preset 0 has no lock look and is left out; BuildPresetToggles therefore looks up ids 1 and 2
    // only.
    _presetUITypeSettingDic.set(1, _preset1TypeSetting.get());
    _presetUITypeSettingDic.set(2, _preset2TypeSetting.get());
    for (auto& [id, toggle] : _presetToggleDic)
        toggle->onValueChanged.add(*this, [this, id](bool on) { OnChangePreset(id, on); });
    // Runs on a step to another piece. BuildEquipment comes first because it reloads
    // _playerEquipment, from which the preset toggles are set.
    _equipmentMove = std::make_unique<LinkedListMove<EquipmentData>>(
        false,
        [this](bool) {
            BuildEquipment();
            BuildPresetToggles();
        },
        _prevBtn.get(), _nextBtn.get(), nullptr, std::nullopt);
}

engine::Toggle& PopupEquipInfo::toggleOf(int presetId) {
    auto* toggle = _presetToggleDic.find(presetId);
    return toggle ? **toggle : *_preset0Toggle;
}

void PopupEquipInfo::onActivate(const ParamRef& param) {
    UIBase::onActivate(param);
    auto first = param->get<EquipmentData>("equipment_data");
    _navigation.clear();
    // Orders the steps by tier, then by rarity: with four rarities, the entry after tier 1's
    // rarest is tier 2's lowest, at index 4. The vector is complete before SetData gets its
    // address.
    for (int tier = 1; tier <= EquipmentDataSet::getMaxTier(); ++tier)
        for (auto rarity : kEquipRarities) _navigation.emplace_back(first.modelId, tier, rarity);
    if (_navigation.empty()) _navigation.push_back(first);
    _equipmentMove->SetData(&_navigation, first);
    // If the requested piece isn't among the steps, the popup starts at the first entry, so that
    // equipmentData() has a current value to return.
    if (!_equipmentMove->hasCurrent()) _equipmentMove->SetData(&_navigation, _navigation.front());
    BuildEquipment();
    _currentPresetId = 0;
    MM::sub(MMKey::HeroEquipCrestLockChange, this, &PopupEquipInfo::OnCrestLockChange);
}

void PopupEquipInfo::AfterActivate() {
    UIBase::AfterActivate();
    // Needs the _playerEquipment that BuildEquipment loaded in onActivate.
    BuildPresetToggles();
}

void PopupEquipInfo::onDeactivate() {
    UIBase::onDeactivate();
    _crestChangeEffect->setActive(false);
    MM::unsub(MMKey::HeroEquipCrestLockChange, this, &PopupEquipInfo::OnCrestLockChange);
}

void PopupEquipInfo::RefreshPiece() { _playerEquipment = EquipmentDataSet::GetPlayerEquipment(equipmentData()); }

// The cost is asked of the piece, so the piece is fetched again before the price and the button
// are redrawn.
void PopupEquipInfo::OnCrestLockChange() {
    RefreshPiece();
    BuildPriceAndCounter();
}

void PopupEquipInfo::BuildEquipment() {
    auto data = equipmentData();
    RefreshPiece();
    _dataModel = EquipmentDataSet::GetDataModel(data.tier, data.rarity);
    _ownTypeSetting->active(_playerEquipment ? 0 : 1);
    float own = _dataModel ? _dataModel->stat_own_value : 0.0f;
    _ownBonusText->setText(
        (data.model ? foundation::CommonEnumUtil::getStatTypeLocaleShort(data.model->stat_own) : std::string()) + " " +
        GearPercent(own));
    _slotEquipInfo->OnActivate(data, false);
    // An unowned piece shows neither button, a worn one only unmount, an owned but unworn one only
    // mount.
    _mountBtn->gameObject().setActive(_playerEquipment && !_playerEquipment->is_equip);
    _unmountBtn->gameObject().setActive(_playerEquipment && _playerEquipment->is_equip);
    // True only with a non-null _playerEquipment, which is what lets the label below read
    // isCrestOpened without a check of its own.
    bool canRoll = _playerEquipment && _dataModel && _dataModel->crest_count > 0;
    _crestBtn->EnableSettingActive(canRoll);
    if (auto* l = _crestBtnText.tryGet())
        l->setText(
            Locale::get(canRoll && _playerEquipment->isCrestOpened ? "EQUIP.MAGICCREST" : "EQUIP.MAGICCREST_OPEN"));
    BuildPriceAndCounter();
}

// An owned piece gives its own cost, an unowned one the base crest_orb of its tier and rarity.
// With 100 orbs, a cost of 120 disables the button and sets the lack color; a cost of exactly 100
// leaves it enabled.
void PopupEquipInfo::BuildPriceAndCounter() {
    _orbEnum->BuildValue(BBNumber(equipmentOrbs()));
    if (_playerEquipment) {
        int price = _playerEquipment->GetCrestOrbCost();
        if (auto* l = _crestPriceText.tryGet())
            l->setText(ResultItemUtil::getAmountStr(ResultItemTarget::EquipmentOrb, int64_t{price}, true));
        _crestBtn->EnableSettingActive(equipmentOrbs() >= price);
        _crestBtn->SetLackResourceColor(equipmentOrbs() < price);
    } else {
        int price = _dataModel ? _dataModel->crest_orb : 0;
        if (auto* l = _crestPriceText.tryGet())
            l->setText(ResultItemUtil::getAmountStr(ResultItemTarget::EquipmentOrb, int64_t{price}, true));
    }
}

// Puts the toggles on the piece's stored preset, or on 0 when not owned. For an owned piece this
// sends no request, because OnChangePreset returns when the id equals preset_id.
void PopupEquipInfo::BuildPresetToggles() {
    int current = _playerEquipment ? _playerEquipment->preset_id : 0;
    auto& toggle = toggleOf(current);
    if (toggle.isOn())
        OnChangePreset(current, true);
    else
        toggle.setOn(true);
    for (int id = 1; id <= 2; ++id) {
        bool locked = !_playerEquipment || !_playerEquipment->IsUnlockPreset(id);
        if (auto* look = _presetUITypeSettingDic.find(id)) (*look)->active(locked ? 1 : 0);
    }
}

void PopupEquipInfo::OnChangePreset(int presetId, bool isOn) {
    // The toggle being switched off reports too; only the one switched on counts as a choice.
    if (!isOn) return;
    if (!_playerEquipment) {
        // A piece the player doesn't own has no preset to change, so the selection jumps back.
        toggleOf(_currentPresetId).setOn(true);
        return;
    }
    if (presetId == _playerEquipment->preset_id) return;
    // Copied into the callbacks, so the request concerns the piece shown at the tap rather than
    // whatever is current when the popup is answered.
    auto data = equipmentData();
    // The toggle has already moved before the server answers; on failure this sets it back to the
    // preset the piece still has.
    auto failed = [this] { BuildPresetToggles(); };
    if (!_playerEquipment->IsUnlockPreset(presetId)) {
        auto cash = PlayerDataSet::playerCash();
        UIManager::show(
            UI::Type::CommonPopupPay,
            PopupCommonPay::MakeParam(
                Locale::get("EQUIP.MAGICCREST_ADD_SLOT_DESC"), ResultItemTarget::Cash,
                BBNumber(cash ? cash->totalCash() : 0), BBNumber(EquipmentDataSet::GetConst()->unlock_preset_cost),
                [this] { toggleOf(_playerEquipment ? _playerEquipment->preset_id : 0).setOn(true); },
                [this, data, presetId, failed] {
                    // The server decides whether the cash suffices.
                    EquipmentLogic::unlockPreset(
                        data, presetId,
                        [this] {
                            // Buying a preset doesn't ask for a switch to it: the toggles go to
                            // the preset_id of the refreshed piece, and the new preset loses its
                            // lock look.
                            RefreshPiece();
                            BuildPresetToggles();
                        },
                        failed);
                },
                "", true));
        return;
    }
    EquipmentLogic::changePreset(
        data, presetId,
        [this] {
            // Has to precede the rest: is_equip, the toggles and the price are all read from the
            // refreshed piece. Only a worn piece announces its changed crests.
            RefreshPiece();
            if (_playerEquipment && _playerEquipment->is_equip) MM::pub(MMKey::EquipmentCrestChange);
            BuildPresetToggles();
            BuildPriceAndCounter();
            _slotEquipInfo->OnActivate(equipmentData(), false);
        },
        failed);
}

// Ownership is tested first because the later tests dereference the piece. A piece without crest
// slots ends silently, while all crests locked or too few orbs give a toast, and in none of these
// cases is a request sent.
void PopupEquipInfo::OnClickCrestBtn() {
    if (!_playerEquipment) {
        UIManager::playToast(Locale::get("SERVER_magic_crest_unable_no_equipment"));
        return;
    }
    if (!_dataModel || _dataModel->crest_count == 0) return;
    if (_playerEquipment->IsAllCrestLock()) {
        UIManager::playToast(Locale::get("SERVER_magic_crest_unable_locked"));
        return;
    }
    if (equipmentOrbs() < _playerEquipment->GetCrestOrbCost()) {
        UIManager::playToast(Locale::get("SERVER_lack_orb"));
        return;
    }
    _isCrestOpened = _playerEquipment->isCrestOpened;
    EquipmentLogic::crest(equipmentData(), [this] { AfterCrest(); });
}

// The refreshed piece is in place before the price is drawn, and the effect goes off and on around
// the drawing of the new crests so that it starts afresh. The last message lets the hero page's
// equipment tab redraw its orb count.
void PopupEquipInfo::AfterCrest() {
    playCrestChange();
    RefreshPiece();
    if (_playerEquipment && _playerEquipment->is_equip) MM::pub(MMKey::EquipmentCrestChange);
    _crestChangeEffect->setActive(false);
    BuildPriceAndCounter();
    _slotEquipInfo->SetAfterCrestSlot(false);
    _crestChangeEffect->setActive(true);
    MM::pub(MMKey::ChangeEquipmentOrb);
}

void PopupEquipInfo::OnClickMount(bool mount) {
    // Passed to the request as its callback. The message goes out before the popup closes, and the
    // equipment tab redraws its worn pieces and list on it.
    auto after = [this] {
        MM::pub(MMKey::EquipChangeMount);
        onBack();
    };
    if (mount)
        EquipmentLogic::Mount(equipmentData(), after);
    else
        EquipmentLogic::Unmount(equipmentData(), after);
}

}  // namespace features
