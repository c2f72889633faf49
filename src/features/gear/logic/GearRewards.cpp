#include "features/gear/logic/GearRewards.h"

#include "features/gear/data/EquipmentDataSet.h"

namespace features {

void GearRewards::equipment(foundation::ResultItem& line, const engine::Json& bean) {
    if (bean.isAbsent() || bean.isNull()) return;
    auto view = Bean::makeBean<EquipmentView>(bean);
    line.EquipmentView = view;
    EquipmentDataSet::UpdateEquipmentView(*view);
    if (auto model = view->getModel()) EquipmentDataSet::UpdateCanEquip(model->hero_id);
    // The line's own rule then announces the collection's level-up and the alchemy's end.
}

}  // namespace features
