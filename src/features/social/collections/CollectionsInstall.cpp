/*
 * Hands the collection and relationship screens to two shared tables: the engine's component
 * registry, which gets each widget, slot, popup and page class by type, and the UI manager's
 * sample params, which get a param maker for two of the popups. It keeps no state of its own, so a
 * single call does all the work.
 */
#include "features/social/collections/CollectionsInstall.h"

#include "engine/scene/ComponentRegistry.h"
#include "features/social/collections/screens/CollectionEquipment.h"
#include "features/social/collections/screens/PageCollection.h"
#include "features/social/collections/screens/PageHeroCollection.h"
#include "features/social/collections/screens/PopupRelationshipPass.h"
#include "features/social/collections/screens/RelationshipScreens.h"
#include "foundation/ui/UIManager.h"

namespace features {

using engine::ComponentRegistry;

void installCollections() {
    ComponentRegistry::add<SlotRelationshipCard>();
    ComponentRegistry::add<SlotRelationshipList>();
    ComponentRegistry::add<PageRelationship>();
    ComponentRegistry::add<PopupRelationshipFilterOption>();
    ComponentRegistry::add<PopupRelationshipStatus>();
    ComponentRegistry::add<SlotResultRewardRelationship>();
    ComponentRegistry::add<SlotRelationshipPassResultList>();
    // The button type nested in the popup needs its own entry, as adding the popup class names
    // only that class.
    ComponentRegistry::add<PopupRelationshipPass::UIButtonWithTwoImage>();
    ComponentRegistry::add<PopupRelationshipPass>();
    ComponentRegistry::add<SlotCollectionHeroCard>();
    ComponentRegistry::add<CollectionGroupSlot>();
    ComponentRegistry::add<CollectionGroupEventSlot>();
    ComponentRegistry::add<UICollectionBase>();
    ComponentRegistry::add<UICollectionCollaboration>();
    ComponentRegistry::add<SlotCollectionEquipLevelUp>();
    ComponentRegistry::add<CollectionGroupEquipmentSlot>();
    ComponentRegistry::add<UICollectionEquipment>();
    ComponentRegistry::add<SlotCollectionEquip>();
    ComponentRegistry::add<PopupCollectionEquipInfo>();
    ComponentRegistry::add<PageCollection>();
    ComponentRegistry::add<PanelHeroCollection>();
    ComponentRegistry::add<PageHeroCollection>();

    using Type = UI::Type;
    // Bound by reference so that both entries below land in the manager's own table; a plain auto
    // would fill a local copy that is lost on return.
    auto& samples = UIManager::sampleParams();
    samples.set(Type::RelationshipFilter,
                [] { return PopupRelationshipFilterOption::MakeParam(RelationshipFilterType::All); });
    // The lambda captures nothing and makes a new param at each call, here with the fixed values
    // 3, Epic and Armor.
    samples.set(Type::CollectionEquipInfo,
                [] { return PopupCollectionEquipInfo::MakeParam(3, EquipRarity::Epic, EquipPart::Armor); });
}

}  // namespace features
