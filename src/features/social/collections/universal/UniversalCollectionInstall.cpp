/*
 * Registers the collection's components with the engine, then hands the UI manager a maker of
 * sample parameters for six of its screen types. Each maker is a lambda, so its parameters are
 * built when it is called and not during the install. Slots and helper objects are registered next
 * to the pages and popups but get no sample of their own, as does any screen that is missing from
 * the second half.
 */
#include "features/social/collections/universal/UniversalCollectionInstall.h"

#include "engine/scene/ComponentRegistry.h"
#include "features/social/collections/universal/data/UniversalCollectionDataSet.h"
#include "features/social/collections/universal/screens/PageCollect.h"
#include "features/social/collections/universal/screens/PageCollectBook.h"
#include "features/social/collections/universal/screens/PageCollectorDetail.h"
#include "features/social/collections/universal/screens/PopupCollectInfo.h"
#include "features/social/collections/universal/screens/PopupCollectLevelUp.h"
#include "features/social/collections/universal/screens/PopupCollectPrivacy.h"
#include "foundation/ui/UIManager.h"

namespace features {

// A new component of this feature needs its own `add` line here, and a sample maker as well if the
// tools are to open it with parameters.
void installUniversalCollection() {
    engine::ComponentRegistry::add<SlotCollectBook>();
    engine::ComponentRegistry::add<PageCollect>();
    engine::ComponentRegistry::add<SlotCollectBookTag>();
    engine::ComponentRegistry::add<SlotCollectBookReward>();
    engine::ComponentRegistry::add<PageCollectBook>();
    engine::ComponentRegistry::add<PopupCollectInfo>();
    engine::ComponentRegistry::add<PopupCollectLevelUp>();
    engine::ComponentRegistry::add<PopupCollectLevelUpResult>();
    engine::ComponentRegistry::add<SlotCollectorLvReward>();
    engine::ComponentRegistry::add<PageCollectorDetail>();
    engine::ComponentRegistry::add<PopupCollectorSuccess>();
    engine::ComponentRegistry::add<ObjCollectStage>();
    engine::ComponentRegistry::add<PopupCollectPrivacy>();
    engine::ComponentRegistry::add<SlotCollectTabToggle>();
    engine::ComponentRegistry::add<PopupCollectAnyPrivacy>();

    // What the tools open the screens by name with: the ships' module, by the name the servers give it, and its first
    // ship.
    UIManager::sampleParams().set(UI::Type::PageCollectBook, [] { return PageCollectBook::MakeParam(1, 0); });
    UIManager::sampleParams().set(UI::Type::PopupCollectInfo, [] {
        return PopupCollectInfo::MakeParam(1, foundation::ResultItem::Target::Corvane, 1, 0);
    });
    // The name is looked up when the maker runs, so installing before the tables are loaded does
    // no harm; with no tables loaded by then, the name is empty.
    UIManager::sampleParams().set(UI::Type::PopupCollectAnyPrivacy, [] {
        return PopupCollectAnyPrivacy::MakeParam(UniversalCollectionDataSet::GetCollectionName(1), 1);
    });
    UIManager::sampleParams().set(UI::Type::PopupCollectLevelUp, [] {
        return PopupCollectLevelUp::MakeParam(1, foundation::ResultItem::Target::Corvane, 2, nullptr);
    });
    // The two reward items are made anew on each call, so one opening of the popup does not share
    // them with the next.
    UIManager::sampleParams().set(UI::Type::PopupCollectorSuccess, [] {
        return PopupCollectorSuccess::MakeParam(
            2, {foundation::ResultItemUtil::MakeResultItem(foundation::ResultItem::Target::Cash, 0, 100),
                foundation::ResultItemUtil::MakeResultItem(foundation::ResultItem::Target::UniversePoints, 0, 200)});
    });
    UIManager::sampleParams().set(UI::Type::PopupCollectLevelUpResult, [] {
        return PopupCollectLevelUpResult::MakeParam(1, foundation::ResultItem::Target::Corvane, 2, nullptr);
    });
}

}  // namespace features
