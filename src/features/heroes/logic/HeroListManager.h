#pragma once
#include <vector>

#include "engine/core/Ref.h"
#include "features/heroes/data/Hero.h"
#include "features/heroes/data/HeroDataSet.h"
#include "foundation/ui/FilterManager.h"

namespace features {

/// The ordered and filtered hero lists of every hero picker. It keeps nothing: each call reads its input and the
/// hero data set and returns a new list. Every order is stable, so equal heroes keep the order they came in.
class HeroListManager {
public:
    using Heroes = std::vector<Ref<Hero>>;
    using Models = std::vector<Ref<HeroModel>>;

    static Heroes normalSorting();
    /// Favourites first, then the level in effect, non-members of the soul link, awakening and grade (all higher
    /// first), then element and role.
    static Heroes normalSorting(Heroes heroes);
    /// The heroes the player can field: grade above 0 and active, in the normal order.
    static Heroes HaveHeroList();
    /// The first of them, or null when the player fields none.
    static Ref<Hero> FirstHaveHero();
    static Heroes AwakenMaterialSorting(int currentHeroId);
    static Heroes filterSorting(const Heroes& heroes, const foundation::FilterManager& filter);
    /// The filtered heroes, those in the party (by hero id) first.
    static Heroes partyFilterSorting(const Heroes& heroes, const foundation::FilterManager& filter,
                                     const std::vector<int>& partyHeroIds);
    static Heroes removeBanHeroSorting(const Heroes& heroes, const std::vector<foundation::BanType>& banTypes);
    static Heroes AttributeSorting(Heroes heroes, foundation::Attribute attribute);
    static Models ModelNormalSorting(Models models);
    static Models modelFilterSorting(const Models& models, const foundation::FilterManager& filter);
    static Models ActiveHeroModelList();
    /// Skin shop rows (anything with a `hero_id`) whose hero passes the filter; rows of hero 0 never do.
    template <class Row>
    static std::vector<Ref<Row>> shopSkinModelFilterSorting(const std::vector<Ref<Row>>& rows,
                                                            const foundation::FilterManager& filter) {
        std::vector<Ref<Row>> out;
        for (auto& row : rows)
            if (row->hero_id > 0 && passes(HeroDataSet::getHeroModel(row->hero_id), filter)) out.push_back(row);
        return out;
    }

    static bool passes(const Ref<HeroModel>& model, const foundation::FilterManager& filter);
};

}  // namespace features
