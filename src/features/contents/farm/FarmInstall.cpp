#include "features/contents/farm/FarmInstall.h"

#include "engine/scene/ComponentRegistry.h"
#include "features/contents/farm/battle/CombatFarmStates.h"
#include "features/contents/farm/data/FarmDataSet.h"
#include "features/contents/farm/screens/PageWorldmapFarmBattle.h"
#include "features/contents/farm/screens/PopupBattleResultFarm.h"
#include "features/contents/farm/screens/PopupFarmCrop.h"
#include "foundation/core/ResultItemFarm.h"
#include "foundation/ui/UIManager.h"

namespace features {

void installFarm() {
    using engine::ComponentRegistry;
    foundation::farmDressTypeOfDressId = [](int dressId) {
        auto row = FarmDataSet::GetDressUpModel(dressId);
        return row ? row->dress_type : std::string();
    };
    ComponentRegistry::add<FarmSeepRewardLikelihood>();
    ComponentRegistry::add<PageWorldmapFarmBattle>();
    ComponentRegistry::add<PopupFarmBattleDifficulty>();
    ComponentRegistry::add<PopupBattleResultFarm>();
    ComponentRegistry::add<CropStageSet>();
    ComponentRegistry::add<PopupFarmCrop>();
    installFarmBattle();

    using Type = UI::Type;
    auto& samples = UIManager::sampleParams();
    samples.set(Type::BattleResultFarm, [] { return PopupBattleResultFarm::makeParam(true, {}); });
    samples.set(Type::PopupFarmCrop, [] { return PopupFarmCrop::MakeParam(20303); });
    samples.set(Type::PopupFarmBattleDifficulty, [] { return PopupFarmBattleDifficulty::MakeParam(nullptr, 0); });
}

}  // namespace features
