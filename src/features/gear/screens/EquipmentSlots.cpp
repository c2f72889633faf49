/*
 * Draws equipment pieces as an icon, a list row, a mount place, or a full block with stats and
 * crests, and wraps some of these in popups. The list row and the crest slots take an
 * EquipmentData and look up the player's own copy in EquipmentDataSet, so that data must be
 * current before they are refreshed. After a crest roll, SetAfterCrestSlot updates the block's
 * crest slots; a lock change goes through EquipmentLogic and returns in AfterLock. A block's
 * OnCreate has to run before its OnActivate, since it numbers the crest slots.
 */
#include "features/gear/screens/EquipmentSlots.h"

#include <fmt/format.h>

#include "engine/render/Sprite.h"
#include "features/gear/logic/EquipmentLogic.h"
#include "features/gear/screens/PopupEquipInfo.h"
#include "foundation/core/CommonEnum.h"
#include "foundation/core/Log.h"
#include "foundation/core/MM.h"
#include "foundation/core/ZUtil.h"
#include "foundation/ui/UIManager.h"

namespace features {

using foundation::CommonEnumUtil;
using foundation::Log;
using foundation::MM;
using foundation::MMKey;

// Gives null both when no object has that name and when the object carries no label, so callers
// must check.
engine::Label* faceLabel(engine::GameObject& root, std::string_view name) {
    auto* o = root.findDeep(name);
    return o ? o->getComponent<engine::Label>() : nullptr;
}

std::string GearPercent(float fraction) {
    return foundation::ZUtil::commaNotation(static_cast<float>(static_cast<double>(fraction) * 100), 2) + "%";
}

namespace {
/// The look of a piece's rarity. A rarity the tables do not know takes the first look: the look-up would refuse it,
/// and a reused slot would then go on showing the frame of the piece it held before.
int rarityLook(EquipRarity rarity) { return std::max(0, static_cast<int>(rarity)); }

void showSprite(engine::Image& image, const foundation::SpriteKey& key) {
    auto sprite = key.empty() ? nullptr : engine::Sprites::tryFind(key.name);
    image.setSprite(sprite);
    image.gameObject().setActive(sprite != nullptr);
}
}  // namespace

ParamRef SlotEquip::MakeParam(const EquipmentData& data, bool isNew) {
    auto p = makeParam();
    p->set("equipment_data", data);
    p->set("is_new", isNew);
    return p;
}

void SlotEquip::OnCreate() {
    CustomSlotInterface::OnCreate();
    _newObj->setActive(false);
}

void SlotEquip::OnActivate(const UIParam& param) {
    CustomSlotInterface::OnActivate(param);
    Show(param.get<EquipmentData>("equipment_data"), param.getOr<bool>("is_new", false));
}

void SlotEquip::Show(const EquipmentData& data, bool isNew) {
    if (!isInit) OnCreate();
    _equipmentData = data;
    // Model id 0 stands for no piece: icon and new mark go off and the rarity frame returns to
    // look 0, which also wipes what a reused slot showed.
    if (data.modelId == 0) {
        _equipmentIcon->gameObject().setActive(false);
        _rarityTypeSetting->active(0);
        _newObj->setActive(false);
        return;
    }
    showSprite(*_equipmentIcon, EquipmentDataSet::GetIcon(data.modelId, data.tier));
    _rarityTypeSetting->active(rarityLook(data.rarity));
    _newObj->setActive(isNew);
}

void SlotEquipList::OnCreate() {
    CustomSlotInterface::OnCreate();
    _thisBtn->onClick.add(*this, [this] { OnClickThisBtn(); });
}

void SlotEquipList::OnActivate(const EquipmentData& data, bool isMount) {
    if (!isInit) OnCreate();
    gameObject().setActive(true);
    _equipmentData = data;
    _playerEquipment = EquipmentDataSet::GetPlayerEquipment(data);
    _equipmentSlot->OnActivate(*SlotEquip::MakeParam(data, false));
    _typeSetting->active(_playerEquipment ? 0 : 1);
    SetMountActive(isMount);
}

void SlotEquipList::OnClickThisBtn() {
    UIManager::show(UI::Type::EquipInfo, PopupEquipInfo::MakeParam(_equipmentData));
}

void SlotEquipMount::OnActivate(const PlayerEquipmentRef& piece) {
    playerEquipment = piece;
    // All three parts go off first because each branch turns on only its own; an empty place never
    // reaches the tier icon and would otherwise keep the last one.
    _mountObj->setActive(false);
    _emptySlot->setActive(false);
    _tierImage->gameObject().setActive(false);
    if (piece) {
        equipmentData = EquipmentData(*piece);
        _equipmentSlot->OnActivate(*SlotEquip::MakeParam(equipmentData, false));
        showSprite(*_tierImage, EquipmentDataSet::GetTierIcon(piece->tier));
        _mountObj->setActive(true);
    } else {
        equipmentData = EquipmentData::Default;
        _emptySlot->setActive(true);
    }
}

void SlotEquipMount::BuildEmpty() {
    _emptySlot->setActive(true);
    _mountObj->setActive(false);
}

void SlotEquipInfoCrest::OnCreate(int idx) {
    _idx = idx;
    _lockBtn->onClick.add(*this, [this] { OnClickLockBtn(); });
    _typeSetting->active(0);
}

// Picks the look by elimination: 0 when the place is beyond the crest count of this tier and
// rarity, 1 when it is open but holds no crest or the piece is not owned, 2 for a rolled crest, 3
// for a rolled and locked one. With a crest_count of 2, indexes 0 and 1 are open and index 2 gets
// look 0.
void SlotEquipInfoCrest::OnActivate(const EquipmentData& data, bool isViewOnly) {
    _equipmentData = data;
    _dataModel = EquipmentDataSet::GetDataModel(data.tier, data.rarity);
    _crestEffect->setActive(false);
    // Cleared before the early returns, so a tap on the lock of a closed or empty place finds
    // StatType::None and does nothing.
    _crest = {};
    int open = _dataModel ? _dataModel->crest_count : 0;
    if (_idx >= open) {
        _typeSetting->active(0);
        return;
    }
    auto owned = EquipmentDataSet::GetPlayerEquipment(data);
    if (!owned) {
        _typeSetting->active(1);
        return;
    }
    _crest = owned->GetCrest(_idx);
    if (_crest.statType() == StatType::None) {
        _typeSetting->active(1);
        return;
    }
    // A view-only block draws a locked crest with look 2, the same as an unlocked one.
    _typeSetting->active(isViewOnly || !_crest.isLock ? 2 : 3);
    _statSlot->BuildCrestStatStr(_crest.statType(), BBNumber(_crest.StatValue()));
}

// Refreshes the place after a roll, reading the crest again from the owned piece. A locked crest
// returns before its stat line is touched; with isOpening the new line is written but kept hidden.
void SlotEquipInfoCrest::SetAfterCrestTypeSetting(bool isOpening) {
    int open = _dataModel ? _dataModel->crest_count : 0;
    if (_idx >= open) {
        _typeSetting->active(0);
        return;
    }
    auto owned = EquipmentDataSet::GetPlayerEquipment(_equipmentData);
    if (!owned) return;
    _crest = owned->GetCrest(_idx);
    if (_crest.isLock) {
        _typeSetting->active(3);
        return;
    }
    _typeSetting->active(2);
    _statSlot->BuildCrestStatStr(_crest.statType(), BBNumber(_crest.StatValue()));
    _statSlot->gameObject().setActive(!isOpening);
}

void SlotEquipInfoCrest::EffectAfterCrest() {
    if (auto owned = EquipmentDataSet::GetPlayerEquipment(_equipmentData)) _crest = owned->GetCrest(_idx);
    // Depends on the look SetAfterCrestTypeSetting has just set; closed (0) and locked (3) places
    // do not start the effect.
    int shown = _typeSetting->currentId;
    if (shown == 1 || shown == 2) {
        // Switching off first gives the effect a fresh activation when it is still on from the
        // last roll.
        _crestEffect->setActive(false);
        _crestEffect->setActive(true);
    }
}

void SlotEquipInfoCrest::OnClickLockBtn() {
    if (_crest.statType() == StatType::None) return;
    // The request is the opposite of the cached lock state, so _crest has to be current; AfterLock
    // reads it again in the callback.
    EquipmentLogic::setLock(_equipmentData, _idx, !_crest.isLock, [this] { AfterLock(); });
}

void SlotEquipInfoCrest::AfterLock() {
    if (auto owned = EquipmentDataSet::GetPlayerEquipment(_equipmentData)) _crest = owned->GetCrest(_idx);
    if (_crest.statType() != StatType::None) _typeSetting->active(_crest.isLock ? 3 : 2);
    MM::pub(MMKey::HeroEquipCrestLockChange);
}

void SlotEquipInfo::OnCreate() {
    int i = 0;
    // The number follows the order of the slot list and is the crest index asked of the owned
    // piece, so reordering the slots changes which crest each one shows.
    for (auto* slot : _crestSlotList.all()) slot->OnCreate(i++);
}

void SlotEquipInfo::OnActivate(const EquipmentData& data, bool isViewOnly) {
    showSprite(*_equipmentImage, EquipmentDataSet::GetIcon(data.modelId, data.tier));
    _nameText->setText(EquipmentDataSet::GetName(data.modelId, data.tier));
    _rarityText->setText(EquipmentDataSet::GetRarityName(data.rarity));
    _tierText->setText(EquipmentDataSet::GetTierName(data.tier));
    auto tierRow = EquipmentDataSet::GetTierModel(data.modelId, data.tier);
    // Without its equipment row the block has no stats to name either, so it stops there as for a missing tier row.
    if (!tierRow || !data.model) {
        Log::d(fmt::format("{} equipment tier {} is invalid tiermodel. checkthisout", data.modelId, data.tier));
        return;
    }
    auto dataRow = EquipmentDataSet::GetDataModel(data.tier, data.rarity);
    _subStatSlot1->gameObject().setActive(false);
    _subStatSlot2->gameObject().setActive(false);
    _mainStatSlot->buildStat(data.model->stat_main, BBNumber(tierRow->stat_main));
    // A missing data row counts as no sub stats: 2 shows both lines, 1 only the first, and any
    // other number leaves both hidden as set above.
    int subs = dataRow ? dataRow->stat_sub_count : 0;
    // The lines shown follow the data row; what a worn piece gives follows its rarity.
    if (subs == 2 || subs == 1) {
        _subStatSlot1->gameObject().setActive(true);
        _subStatSlot1->buildStat(data.model->stat_sub_1, BBNumber(tierRow->stat_sub_1));
    }
    if (subs == 2) {
        _subStatSlot2->gameObject().setActive(true);
        _subStatSlot2->buildStat(data.model->stat_sub_2, BBNumber(tierRow->stat_sub_2));
    }
    _typeSetting->active(rarityLook(data.rarity));
    auto owned = EquipmentDataSet::GetPlayerEquipment(data);
    _crestEffect->setActive(owned && owned->isCrestOpened);
    for (auto* slot : _crestSlotList.all()) slot->OnActivate(data, isViewOnly);
}

void SlotEquipInfo::SetAfterCrestSlot(bool isOpening) {
    _crestEffect->setActive(true);
    for (auto* slot : _crestSlotList.all()) {
        slot->SetAfterCrestTypeSetting(isOpening);
        slot->EffectAfterCrest();
    }
}

void SlotEquipCrestRate::OnActivate(StatType stat, float min, float max) {
    _statText->setText(CommonEnumUtil::getStatTypeLocaleShort(stat));
    _valueText->setText(CommonEnumUtil::GetCrestStatStr(stat, BBNumber(min)) + " ~ " +
                        CommonEnumUtil::GetCrestStatStr(stat, BBNumber(max)));
}

void PopupEquipCrestRate::onCreate() {
    UIBase::onCreate();
    _tempSlot->gameObject().setActive(false);
    _slotPool = std::make_unique<SlotPool<SlotEquipCrestRate>>(*_slotParent, _tempSlot->gameObject(), 10);
    // The rows are filled once, at creation, through the virtual ranges(), so a subclass such as
    // PopupEmblemCrestInfo swaps only the data; reopening does not read the ranges again.
    for (auto& [stat, range] : ranges())
        if (auto* slot = _slotPool->getObj()) slot->OnActivate(stat, range.minValue, range.maxValue);
    _closeBtn->onClick.add(*this, [this] { onBack(); });
}

ParamRef PopupToastInfoEquip::MakeParam(const EquipmentData& data) {
    auto p = makeParam();
    p->set("equipmentData", data);
    return p;
}

void PopupToastInfoEquip::onCreate() {
    UIBase::onCreate();
    _slotEquipInfo->OnCreate();
    _dimBtn->onClick.add(*this, [this] { onBack(); });
}

void PopupToastInfoEquip::onActivate(const ParamRef& param) {
    UIBase::onActivate(param);
    // True makes the block view-only, so the toast does not show which crests are locked.
    _slotEquipInfo->OnActivate(param->get<EquipmentData>("equipmentData"), true);
}

}  // namespace features
