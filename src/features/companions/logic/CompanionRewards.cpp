#include "features/companions/logic/CompanionRewards.h"

#include "features/companions/data/FamiliarDataSet.h"
#include "features/companions/data/PetDataSet.h"

namespace features {

void CompanionRewards::familiar(Line& line, const engine::Json& bean) {
    if (!bean.isObject()) return;
    line.FamiliarView = Bean::makeBean<FamiliarView>(bean);
    FamiliarDataSet::updateFamiliarByFamiliarView(bean);
}

void CompanionRewards::familiarSoul(Line&, const engine::Json& bean) { FamiliarDataSet::updateFamiliar(bean); }

void CompanionRewards::petDungeon(Line&, const engine::Json& bean) { PetDataSet::SetPlayerPetDungeon(bean); }

}  // namespace features
