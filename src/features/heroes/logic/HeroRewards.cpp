#include "features/heroes/logic/HeroRewards.h"

#include "features/heroes/data/HeroDataSet.h"

namespace features {

void HeroRewards::hero(Line& line, const engine::Json& bean) {
    if (bean.isAbsent() || bean.isNull()) return;
    auto view = foundation::Bean::makeBean<HeroView>(bean);
    line.HeroView = view;
    HeroDataSet::updateHeroByHeroView(view, true, 0);
}

void HeroRewards::heroSoul(Line& line, const engine::Json& bean) {
    if (bean.isAbsent() || bean.isNull()) return;
    // Only a whole-hero line keeps its view on the line: the hero reward list shows a line with a view as a card
    // of that hero.
    auto view = foundation::Bean::makeBean<HeroView>(bean);
    auto amount = static_cast<int>(line.amount);
    HeroDataSet::updateHeroByHeroView(view, false, line.type == foundation::ResultItemType::Consume ? -amount : amount);
}

void HeroRewards::heroSkin(Line&, const engine::Json& bean) {
    if (bean.isAbsent() || bean.isNull()) return;
    HeroDataSet::updateHero(foundation::Bean::makeBean<HeroSkinView>(bean)->hero);
}

}  // namespace features
