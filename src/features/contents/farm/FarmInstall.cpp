/*
 * Wires the farm into the rest of the program in one call: a lookup hook for dress-up types, the
 * component types of its screens, its two battle states and sample parameters for its popups. The
 * hook and the samples are stored as functions, so the farm data is read when they are called and
 * not while installing.
 */
#include "features/contents/farm/FarmInstall.h"

#include "engine/scene/ComponentRegistry.h"
#include "features/contents/farm/battle/CombatFarmStates.h"
#include "features/contents/farm/data/FarmDataSet.h"
#include "features/contents/farm/screens/FarmLandViews.h"
#include "features/contents/farm/screens/PageRelationshipFarmSeed.h"
#include "features/contents/farm/screens/PageWorldmapFarm.h"
#include "features/contents/farm/screens/PageWorldmapFarmBattle.h"
#include "features/contents/farm/screens/PopupBattleResultFarm.h"
#include "features/contents/farm/screens/PopupFarmCrop.h"
#include "features/contents/farm/screens/PopupFarmDressup.h"
#include "features/contents/farm/screens/PopupFarmFriendVistor.h"
#include "features/contents/farm/screens/PopupFarmReinforce.h"
#include "features/contents/farm/screens/PopupFarmTokenShop.h"
#include "features/contents/farm/screens/PopupSellFarmReinforce.h"
#include "foundation/core/ResultItemFarm.h"
#include "foundation/ui/UIManager.h"

namespace features {

void installFarm() {
    using engine::ComponentRegistry;
    // Lets foundation code ask for a dress type without depending on the farm's data set. An id
    // without a table row gives an empty string, so callers get a usable value instead of a null
    // row.
    foundation::farmDressTypeOfDressId = [](int dressId) {
        auto row = FarmDataSet::GetDressUpModel(dressId);
        return row ? row->dress_type : std::string();
    };
    // The component types of the farm are registered here by hand, so a new farm component needs
    // its own line in this list.
    ComponentRegistry::add<FarmSeepRewardLikelihood>();
    ComponentRegistry::add<PageWorldmapFarmBattle>();
    ComponentRegistry::add<PopupFarmBattleDifficulty>();
    ComponentRegistry::add<PopupBattleResultFarm>();
    ComponentRegistry::add<CropStageSet>();
    ComponentRegistry::add<PopupFarmCrop>();
    ComponentRegistry::add<FarmCropItem>();
    ComponentRegistry::add<FarmQualityCrops>();
    ComponentRegistry::add<FarmSeedFilterOption>();
    ComponentRegistry::add<PageRelationshipFarmSeed>();
    ComponentRegistry::add<FarmSlotEventRanking>();
    ComponentRegistry::add<PageFarmRanking>();
    ComponentRegistry::add<SlotFarmTokenShop>();
    ComponentRegistry::add<PopupFarmTokenShop>();
    ComponentRegistry::add<SlotFarmFruitRewardExpand>();
    ComponentRegistry::add<SlotFarmFruitRewardSeepBtn>();
    ComponentRegistry::add<PopupSellFarmReinforce>();
    ComponentRegistry::add<PopupFarmSellOpt>();
    ComponentRegistry::add<SlotFarmToggle>();
    ComponentRegistry::add<SlotFarmThumbnail>();
    ComponentRegistry::add<PopupFarmDressup>();
    ComponentRegistry::add<UIFarmDressThing>();
    ComponentRegistry::add<SlotResultRewardSeepBtn>();
    ComponentRegistry::add<PopupFarmReinforce>();
    ComponentRegistry::add<SlotFarmVistorTrack>();
    ComponentRegistry::add<PopupFarmFriendVistor>();
    ComponentRegistry::add<FarmFarmlandCrop>();
    ComponentRegistry::add<FarmFarmland>();
    ComponentRegistry::add<FarmSowCrop>();
    ComponentRegistry::add<FarmCropBubble>();
    ComponentRegistry::add<PageWorldmapFarmStage>();
    ComponentRegistry::add<PageWorldmapFarm>();
    ComponentRegistry::add<ObjWorldmapFarm>();
    // Adds the boss's animation controller and the ready and fight states, which are kept with the
    // battle code.
    installFarmBattle();

    using Type = UI::Type;
    // A sample parameter lets a popup be opened without the screen that normally supplies its
    // data, which is why the callbacks passed here are null.
    auto& samples = UIManager::sampleParams();
    samples.set(Type::BattleResultFarm, [] { return PopupBattleResultFarm::makeParam(true, {}); });
    samples.set(Type::PopupFarmSellOpt, [] {
        // Takes the first warehouse slot that really holds fruit, passing over null entries and
        // slots with no fruit or a count of zero. If slots 1 and 2 are empty and slot 3 holds five
        // fruits, the sample is for slot 3; a bare warehouse falls back to slot 1.
        for (auto& slot : FarmDataSet::WarehouseSlotList())
            if (slot && slot->fruit_id > 0 && slot->count > 0)
                return PopupFarmSellOpt::MakeParam(slot->slot_index, nullptr);
        return PopupFarmSellOpt::MakeParam(1, nullptr);
    });
    samples.set(Type::PopupFarmReinforce, [] { return PopupFarmReinforce::MakeCompoundParam(nullptr); });
    samples.set(Type::PopupFarmCrop, [] { return PopupFarmCrop::MakeParam(20303); });
    samples.set(Type::PopupFarmBattleDifficulty, [] { return PopupFarmBattleDifficulty::MakeParam(nullptr, 0); });
}

}  // namespace features
