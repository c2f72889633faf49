#include "features/player/PlayerFeature.h"

#include "engine/scene/ComponentRegistry.h"
#include "features/companions/data/FamiliarDataSet.h"
#include "features/companions/data/PetDataSet.h"
#include "features/contents/islands/data/IslandsDataSet.h"
#include "features/contents/starry_coast/data/StarryCoastDataSet.h"
#include "features/heroes/data/HeroDataSet.h"
#include "features/heroes/logic/HeroListManager.h"
#include "features/player/data/PlayerDataSet.h"
#include "features/player/logic/PlayerLogic.h"
#include "features/player/screens/FeatureTypeSlots.h"
#include "features/player/screens/PlayerBuffSlots.h"
#include "features/player/screens/PopupContentsOpen.h"
#include "features/player/screens/PopupPlayerBuff.h"
#include "features/player/screens/UILocaleTool.h"
#include "foundation/core/ResultItem.h"
#include "foundation/session/Comm.h"
#include "foundation/ui/UIManager.h"

namespace features {

namespace {

using foundation::ResultItemUtil;
using T = foundation::ResultItemTarget;

/// What the player holds of an inventory target.
BBNumber inventoryAmount(T target, int id) {
    switch (target) {
        case T::Cash:
            return PlayerDataSet::playerCash() ? BBNumber(PlayerDataSet::playerCash()->totalCash()) : BBNumber();
        case T::IslMeteorStone:
        case T::IslConcCrystal:
            return BBNumber(IslandsDataSet::Wallet()->GetAmount(target, id));
        case T::PetCrystal: {
            auto dungeon = PetDataSet::GetPlayerPetDungeon();
            return BBNumber(dungeon ? dungeon->pet_crystal : 0);
        }
        case T::CoastCoin:
            return BBNumber(StarryCoastDataSet::Player ? StarryCoastDataSet::Player->coast_coin : 0);
        default:
            return PlayerDataSet::playerResource() ? PlayerDataSet::playerResource()->GetResource(target) : BBNumber();
    }
}

/// Every active hero's souls, in the table's normal order; a hero the player lacks holds none.
std::vector<ResultItemUtil::InventoryView> inventorySouls() {
    std::vector<ResultItemUtil::InventoryView> out;
    for (auto& model : HeroListManager::ModelNormalSorting(HeroDataSet::getHeroModelList())) {
        auto manage = HeroDataSet::getManageModel(model->id);
        if (!manage || !manage->is_active) continue;
        auto hero = HeroDataSet::getHero(model->id);
        out.push_back({T::HeroSoul, model->id, BBNumber(hero ? hero->soul : 0)});
    }
    return out;
}
}  // namespace

void installPlayer() {
    engine::ComponentRegistry::add<PopupPlayerBuff>();
    engine::ComponentRegistry::add<PopupContentsOpen>();
    engine::ComponentRegistry::add<SlotPlayerBuff>();
    engine::ComponentRegistry::add<SlotPioneerBuff>();
    engine::ComponentRegistry::add<SlotFeatureTypeStatSingle>();
    engine::ComponentRegistry::add<SlotFeatureTypeStatDouble>();
    engine::ComponentRegistry::add<PopupMainBuff>();
    engine::ComponentRegistry::add<UILocaleTool>();
    // The bonus bubble, which no screen opens, with the ship list's texts.
    UIManager::sampleParams().set(UI::Type::CorvaneBuff, [] {
        return PopupMainBuff::MakeParam("CORVANE.ALL_CARRYING_EFFECT_TITLE", "CORVANE.ALL_CARRYING_EFFECT_DESC");
    });
    // The announcement of what is pending, else of every open special content, else of the world map's contents.
    UIManager::sampleParams().set(UI::Type::ContentsOpen, [] {
        std::vector<ContentsType> list = ContentsDataSet::newOpenContentsList();
        if (list.empty())
            for (auto c : engine::enumValues<ContentsType>())
                if (ContentsDataSet::IsSpecialOpenContent(c) && ContentsDataSet::IsContentsUnlock(c)) list.push_back(c);
        if (list.empty()) list = ContentsDataSet::WORLDMAP_CONTENTS_LIST();
        return PopupContentsOpen::MakeParam(list);
    });
    // A reply overtaken by a later try, of a request that names nothing of its own to ask again.
    foundation::Comm::hooks().askHoldingsAgain = [] { PlayerLogic::AskHoldingsAgain(nullptr); };
    ResultItemUtil::inventoryAmount = &inventoryAmount;
    ResultItemUtil::inventorySouls = &inventorySouls;
}

}  // namespace features
