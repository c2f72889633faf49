#include "features/gear/GearInstall.h"

#include "engine/scene/ComponentRegistry.h"
#include "features/battle/battle/records/StatLayers.h"
#include "features/gear/data/EquipmentDataSet.h"
#include "features/gear/logic/EnchantLogic.h"
#include "foundation/core/ResultItem.h"

namespace features {

void installGear() {
    StatLayers::terms().enchantBonus = [](foundation::Role role) {
        return static_cast<float>(EnchantLogic::GetEnchantStat(role));
    };
    foundation::ResultItemUtil::updateCanEquip = [](const engine::Ref<foundation::Bean>& bean) {
        auto view = bean.as<EquipmentView>();
        if (!view) return;
        if (auto model = view->getModel()) EquipmentDataSet::UpdateCanEquip(model->hero_id);
    };
}

}  // namespace features
