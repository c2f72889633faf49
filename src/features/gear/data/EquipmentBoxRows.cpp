/*
 * Builds the equipment pieces that box rows describe when they are first asked for, not while the
 * row is read, because EquipmentData looks its rows up in EquipmentDataSet and those tables have
 * to be loaded by then.
 */
#include "features/gear/data/EquipmentBoxRows.h"

#include "features/gear/data/EquipmentDataSet.h"

namespace features {

void PickEquipModel::setdata(const engine::Json& json) {
    Bean::setdata(json);
    // A row read again may name another piece, so the one built before is dropped.
    _equipmentData.reset();
}

const EquipmentData& PickEquipModel::GetEquipmentData() const {
    if (!_equipmentData) _equipmentData = EquipmentData(equipment_id, tier, rarity);
    return *_equipmentData;
}

const std::vector<EquipmentData>& PickEquipConditionModel::GetEquipmentDataList() const {
    if (_equipmentDataList) return *_equipmentDataList;
    std::vector<EquipmentData> out;
    for (auto& model : EquipmentDataSet::GetModelList()) {
        bool keep = (model->equip_part == EquipPart::Weapon && is_weapon_active) ||
                    (model->equip_part == EquipPart::Armor && is_armor_active) ||
                    (model->equip_part == EquipPart::Accessory && is_accessory_active);
        if (keep) out.emplace_back(model->id, tier, rarity);
    }
    _equipmentDataList = std::move(out);
    return *_equipmentDataList;
}

}  // namespace features
