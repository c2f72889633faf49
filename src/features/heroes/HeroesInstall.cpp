#include "features/heroes/HeroesInstall.h"

#include "engine/scene/ComponentRegistry.h"
#include "features/heroes/data/HeroDataSet.h"
#include "features/heroes/screens/PageHeroList.h"
#include "features/heroes/screens/PopupHeroInfoLevelUp.h"
#include "features/heroes/screens/SlotHeroCard.h"
#include "features/heroes/screens/UIHeroList.h"
#include "foundation/assets/ResourceManager.h"

namespace features {

void installHeroes() {
    engine::ComponentRegistry::add<SlotHeroCard>();
    engine::ComponentRegistry::add<PageHeroList>();
    engine::ComponentRegistry::add<UIHeroList>();
    engine::ComponentRegistry::add<PopupHeroInfoLevelUp>();
    engine::ComponentRegistry::add<PopupHeroInfoPartyEnhanceNotice>();
    // A hero's thumbnail shows the skin it wears.
    ResourceManager::ownedHeroSkin = [](int heroId) -> std::optional<int> {
        auto hero = HeroDataSet::getHero(heroId);
        if (!hero) return std::nullopt;
        return hero->set_skin;
    };
}

}  // namespace features
