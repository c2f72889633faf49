#include "features/events/campaigns/CampaignsInstall.h"

#include "engine/scene/ComponentRegistry.h"
#include "features/events/campaigns/screens/PageGiftShop.h"
#include "features/events/campaigns/screens/PopupGiftShopTokenShop.h"
#include "foundation/ui/UIManager.h"

namespace features {

void installCampaigns() {
    using engine::ComponentRegistry;
    ComponentRegistry::add<PageGiftShop>();
    ComponentRegistry::add<SlotGiftShopTab>();
    ComponentRegistry::add<SlotGiftShopReward>();
    ComponentRegistry::add<SlotGiftShopAchieveReward>();
    ComponentRegistry::add<SlotGiftShopAchieveRewardPoint>();
    ComponentRegistry::add<PopupGiftShopTokenShop>();
    ComponentRegistry::add<SlotCommonTokenShop>();
    // The gallery draws the exchange of the first open content.
    UIManager::sampleParams().set(UI::Type::PopupGiftShopTokenShop, [] {
        auto open = GiftShopDataSet::GetOpenContentsModelList();
        return PopupGiftShopTokenShop::MakeParam(open.empty() ? 1 : open.back()->id);
    });
}

}  // namespace features
