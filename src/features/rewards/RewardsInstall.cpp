#include "features/rewards/RewardsInstall.h"

#include "engine/scene/ComponentRegistry.h"
#include "features/rewards/screens/slots/PopupRewardList.h"
#include "features/rewards/screens/slots/SlotResultReward.h"
#include "foundation/ui/UIManager.h"

namespace features {

void installRewards() {
    using engine::ComponentRegistry;
    ComponentRegistry::add<SlotResultReward>();
    ComponentRegistry::add<SlotResultRewardBtn>();
    ComponentRegistry::add<SlotResultRewardAnim>();
    ComponentRegistry::add<PopupRewardList>();
    ComponentRegistry::add<SlotResultItemHero>();
    ComponentRegistry::add<PopupRewardListHero>();
    ComponentRegistry::add<PopupResultRewardInfo>();

    using Type = UI::Type;
    using T = foundation::ResultItem::Target;
    auto& samples = UIManager::sampleParams();
    samples.set(Type::RewardList, [] {
        std::vector<foundation::ResultItemRef> lines{foundation::ResultItemUtil::MakeResultItem(T::Cash, 0, 300),
                                                     foundation::ResultItemUtil::MakeResultItem(T::GachaTicket, 0, 5),
                                                     foundation::ResultItemUtil::MakeResultItem(T::Magicite, 0, 12000)};
        return PopupRewardList::MakeParam(lines, std::nullopt, nullptr, false, false, false);
    });
    samples.set(Type::RewardInfo, [] { return PopupResultRewardInfo::MakeParam(T::GachaTicket, 0); });
}

}  // namespace features
