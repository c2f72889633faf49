#include "features/social/collections/CollectionsInstall.h"

#include "engine/scene/ComponentRegistry.h"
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
    ComponentRegistry::add<PopupRelationshipPass::UIButtonWithTwoImage>();
    ComponentRegistry::add<PopupRelationshipPass>();

    using Type = UI::Type;
    auto& samples = UIManager::sampleParams();
    samples.set(Type::RelationshipFilter,
                [] { return PopupRelationshipFilterOption::MakeParam(RelationshipFilterType::All); });
}

}  // namespace features
