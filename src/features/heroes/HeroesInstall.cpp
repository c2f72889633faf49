#include "features/heroes/HeroesInstall.h"

#include "engine/scene/ComponentRegistry.h"
#include "features/heroes/screens/PageHeroList.h"
#include "features/heroes/screens/PopupHeroInfoLevelUp.h"
#include "features/heroes/screens/SlotHeroCard.h"
#include "features/heroes/screens/UIHeroList.h"

namespace features {

void installHeroes() {
    engine::ComponentRegistry::add<SlotHeroCard>();
    engine::ComponentRegistry::add<PageHeroList>();
    engine::ComponentRegistry::add<UIHeroList>();
    engine::ComponentRegistry::add<PopupHeroInfoLevelUp>();
    engine::ComponentRegistry::add<PopupHeroInfoPartyEnhanceNotice>();
}

}  // namespace features
