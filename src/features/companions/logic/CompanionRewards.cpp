/*
 * Puts the familiar and pet beans of reward lines into their data sets; a familiar bean that is
 * not an object is skipped and leaves both the line and the data alone.
 */
#include "features/companions/logic/CompanionRewards.h"

#include "features/companions/data/FamiliarDataSet.h"
#include "features/companions/data/PetDataSet.h"

namespace features {

void CompanionRewards::familiar(Line& line, const engine::Json& bean) {
    if (!bean.isObject()) return;
    line.FamiliarView = Bean::makeBean<FamiliarView>(bean);
    FamiliarDataSet::updateFamiliarByFamiliarView(bean);
}

// Without a table row the line keeps the reward_id it came with.
void CompanionRewards::familiarSoul(Line& line, const engine::Json& bean) {
    if (!bean.isObject()) return;
    auto familiar = Bean::makeBean<Familiar>(bean);
    FamiliarDataSet::updateFamiliar(familiar);
    // The line is named by the familiar's table row.
    if (auto model = familiar->getModel()) line.reward_id = model->id;
}

void CompanionRewards::petDungeon(Line&, const engine::Json& bean) { PetDataSet::SetPlayerPetDungeon(bean); }

}  // namespace features
