/*
 * Makes the reward screens known to the engine and the UI manager in a single call. installRewards
 * first fills ComponentRegistry, then sets the hook that tells UIManager whether a reward list
 * being asked for differs from the one on screen, and last gives UIManager sample parameters for a
 * range of these screens. The hook relies on sameRewardLines, which judges lists by their content.
 * The hook and the sample makers are functions without captures, so they can be called after the
 * install has returned.
 */
#include "features/rewards/RewardsInstall.h"

#include <algorithm>

#include "engine/animation/SkeletonAnimation.h"
#include "engine/animation/Timeline.h"
#include "engine/scene/ComponentRegistry.h"
#include "features/heroes/data/HeroDataSet.h"
#include "features/home/screens/ObjSoul.h"
#include "features/rewards/screens/boxes/PopupHeroRate.h"
#include "features/rewards/screens/boxes/PopupResultItemHeroSelect.h"
#include "features/rewards/screens/boxes/PopupResultItemSelect.h"
#include "features/rewards/screens/boxes/SlotResultItemSelect.h"
#include "features/rewards/screens/purchase/PopupInventory.h"
#include "features/rewards/screens/purchase/PopupMultiPay.h"
#include "features/rewards/screens/purchase/PopupMultiPayItem.h"
#include "features/rewards/screens/recruit/GachaDirection.h"
#include "features/rewards/screens/recruit/PageGacha.h"
#include "features/rewards/screens/recruit/PageGachaResult.h"
#include "features/rewards/screens/recruit/PopupGachaMileageHeroSelect.h"
#include "features/rewards/screens/slots/PopupRewardList.h"
#include "features/rewards/screens/slots/SlotResultReward.h"
#include "foundation/core/Locale.h"
#include "foundation/ui/UIManager.h"

namespace features {

namespace {

/// Whether two reward lists show the same lines: the same things in the same amounts, in order.
bool sameRewardLines(const ParamRef& a, const ParamRef& b) {
    // Absent parameters and parameters without a reward_list both count as an empty list, so two
    // requests without lines are the same.
    auto lines = [](const ParamRef& p) { return p ? p->getOr<RewardLines>("reward_list", {}) : RewardLines{}; };
    auto x = lines(a), y = lines(b);
    // The form with both end iterators also compares the lengths, so a list of two lines never
    // equals one of three that starts with the same two.
    return std::equal(x.begin(), x.end(), y.begin(), y.end(), [](const auto& l, const auto& r) {
        // The first test covers a shared line object and two null entries; a null against a real
        // line is a difference. Separate objects still match when all four fields agree: two lines
        // alike in target and id match at amounts 300 and 300, but not at 300 and 500.
        return l == r || (l && r && l->target == r->target && l->reward_id == r->reward_id && l->amount == r->amount &&
                          l->big_amount == r->big_amount);
    });
}

}  // namespace

void installRewards() {
    using engine::ComponentRegistry;
    // The reveal's layout names the engine's timeline player.
    if (!ComponentRegistry::has("TimelineDirector")) ComponentRegistry::add<engine::TimelineDirector>();
    if (!ComponentRegistry::has("SkeletonGraphic")) ComponentRegistry::add<engine::SkeletonGraphic>();
    // A reward slot shows a hero's souls with the soul widget, so the slot's class brings the widget's with it.
    if (!ComponentRegistry::has("ObjSoul")) ComponentRegistry::add<ObjSoul>();
    // From here on the classes are added without asking has first, unlike the three types above,
    // so each call of installRewards adds them again.
    ComponentRegistry::add<SlotResultReward>();
    ComponentRegistry::add<SlotResultRewardBtn>();
    ComponentRegistry::add<SlotResultRewardAnim>();
    ComponentRegistry::add<PopupRewardList>();
    ComponentRegistry::add<SlotResultItemHero>();
    ComponentRegistry::add<PopupRewardListHero>();
    ComponentRegistry::add<PopupResultRewardInfo>();
    ComponentRegistry::add<SlotResultItemHeroSelect>();
    ComponentRegistry::add<SlotResultItemSoulSelect>();
    ComponentRegistry::add<SlotResultItemFamiliarSoulSelect>();
    ComponentRegistry::add<SlotGachaGradeList>();
    ComponentRegistry::add<PopupGachaRate>();
    ComponentRegistry::add<PopupResultItemRateHero>();
    ComponentRegistry::add<SlotResultItemRate>();
    ComponentRegistry::add<PopupResultItemRateEnum>();
    ComponentRegistry::add<SlotFamiliarRateList>();
    ComponentRegistry::add<PopupResultItemRateFamiliar>();
    ComponentRegistry::add<SlotGachaList>();
    ComponentRegistry::add<GachaScroll>();
    ComponentRegistry::add<PageGacha>();
    ComponentRegistry::add<SlotGachaResultList>();
    ComponentRegistry::add<PageGachaResult>();
    ComponentRegistry::add<GachaDirection>();
    ComponentRegistry::add<PopupGachaMileageHeroSelect>();
    ComponentRegistry::add<PopupResultItemSelect>();
    ComponentRegistry::add<PopupResultItemHeroSelect>();
    ComponentRegistry::add<PopupResultItemSoulSelect>();
    ComponentRegistry::add<PopupMultiPayItem>();
    ComponentRegistry::add<PopupMultiPay>();
    ComponentRegistry::add<PopupInventory>();
    // A reward list of other rewards, asked for while one is up (the friends' gifts and then their farm seeds), waits
    // for it to close; the same list asked for twice shows once.
    UIManager::hooks().showsSomethingElse = [](UI::Type type, const ParamRef& shown, const ParamRef& asked) {
        // The type is tested first, so for other screens the hook answers false without reading
        // their parameters. For a reward list, 300 Cash on screen against 5 GachaTicket asked for
        // gives true, and an identical list gives false.
        return type == UI::Type::RewardList && !sameRewardLines(shown, asked);
    };

    using Type = UI::Type;
    using T = foundation::ResultItem::Target;
    // Each sample is handed over as a function, so hero rows and locale texts are read whenever it
    // is called, and every call builds new parameters.
    auto& samples = UIManager::sampleParams();
    samples.set(Type::RewardList, [] {
        std::vector<foundation::ResultItemRef> lines{foundation::ResultItemUtil::MakeResultItem(T::Cash, 0, 300),
                                                     foundation::ResultItemUtil::MakeResultItem(T::GachaTicket, 0, 5),
                                                     foundation::ResultItemUtil::MakeResultItem(T::Magicite, 0, 12000)};
        return PopupRewardList::MakeParam(lines, std::nullopt, nullptr, false, false, false);
    });
    samples.set(Type::GachaRate, [] { return PopupGachaRate::MakeParam(3); });
    samples.set(Type::ResultItemRateHero, [] { return PopupResultItemRateHero::MakeParam(T::RandomHeroCondition, 2); });
    samples.set(Type::ResultItemRateEnum, [] { return PopupResultItemRateEnum::MakeParam(T::RandomResource, 3); });
    samples.set(Type::ResultItemRateFamiliar,
                [] { return PopupResultItemRateFamiliar::MakeParam(T::RandomFamiliarCondition, 6); });
    samples.set(Type::GachaMileageHeroSelect, [] { return PopupGachaMileageHeroSelect::MakeParam(3, nullptr); });
    samples.set(Type::GachaResult, [] {
        auto heroes = std::make_shared<GachaLogic::Heroes>();
        // The loop makes two new heroes and one repeat: 5 and 14 have is_new true and stone 0,
        // while 3 has is_new false and stone 5.
        for (int id : {5, 3, 14}) {
            auto v = engine::makeRef<HeroView>();
            v->hero_id = id;
            // The grade comes from the hero tables, or is 1 when they have no row for the id, so
            // the sample does not depend on these three heroes being listed.
            v->grade = HeroDataSet::getHeroModel(id) ? HeroDataSet::getHeroModel(id)->base_grade : 1;
            v->is_new = id != 3;
            v->stone = id == 3 ? 5 : 0;
            heroes->push_back(v);
        }
        return PageGachaResult::MakeParam(heroes, 3, nullptr, false, true, false);
    });
    samples.set(Type::ResultItemHeroSelect,
                [] { return PopupResultItemHeroSelect::MakeParam(T::PickHero, 1, nullptr); });
    samples.set(Type::ResultItemSelect, [] { return PopupResultItemSelect::MakeParam(T::PickHero, 1, nullptr); });
    // StorehousePickState makes these parameters, not the popup class registered above, so a
    // change to its MakeParam changes what this sample holds.
    samples.set(Type::MultiPayItem, [] { return StorehousePickState::MakeParam(T::PickSoul, 5, 120, 1, nullptr); });
    samples.set(Type::MultiPay, [] {
        // The title, description and amount texts are looked up on each call, so they are the ones
        // in force when the sample is made.
        return PopupMultiPay::MakeParam(T::Cash, T::GachaTicket, 1200, 100, 7, foundation::Locale::get("RECRUIT.TITLE"),
                                        foundation::Locale::get("RECRUIT.DESC_1"),
                                        foundation::Locale::get("COMMON.ENUM_AMOUNT"), nullptr, 0, false);
    });
    samples.set(Type::RewardInfo, [] { return PopupResultRewardInfo::MakeParam(T::GachaTicket, 0); });
}

}  // namespace features
