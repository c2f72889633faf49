/*
 * Builds filtered and ordered lists of heroes and of hero models. Hero lists mostly pass through a
 * filter and then normalSorting, which sets the common order; the functions built on top only
 * split or thin out that result and keep its order. Model lists have sorts of their own, by base
 * grade. Each call returns a new list and keeps no state, but the entries are shared references to
 * the same heroes.
 */
#include "features/heroes/logic/HeroListManager.h"

#include <algorithm>
#include <limits>
#include <tuple>

#include "features/battle/data/BattleParse.h"

namespace features {

using foundation::Attribute;
using foundation::BanType;
using foundation::Role;

namespace {

// A hero without a table row counts as NONE, so sorting and ban checks need no null test of their
// own.
int attributeOf(const Hero& h) {
    auto m = h.heroModel();
    return m ? static_cast<int>(m->attribute) : static_cast<int>(Attribute::NONE);
}
int roleOf(const Hero& h) {
    auto m = h.heroModel();
    return m ? static_cast<int>(m->role) : static_cast<int>(Role::NONE);
}

}  // namespace

bool HeroListManager::passes(const Ref<HeroModel>& model, const foundation::FilterManager& filter) {
    // With no row there is nothing to match, so such a hero passes only while neither attribute
    // nor role is filtered.
    if (!model) return filter.IsAttributeEmpty() && filter.IsRoleEmpty();
    return filter.Allows(model->attribute, model->role);
}

HeroListManager::Heroes HeroListManager::normalSorting() { return normalSorting(HeroDataSet::getHeroList()); }

HeroListManager::Heroes HeroListManager::normalSorting(Heroes heroes) {
    // The keys of each hero, worked out once: a lower tuple comes first.
    auto keyOf = [](const Ref<Hero>& h) {
        // false sorts before true, so favourites lead and soul-link members follow non-members of
        // the same level. Negated numbers put the higher value first. A favourite at level 10 thus
        // comes before any other hero at level 200.
        return std::make_tuple(!h->is_favorite, -h->GetApplyLevel(), HeroDataSet::isSoulLinkMember(h->hero_id),
                               -h->awake, -h->grade, attributeOf(*h), roleOf(*h));
    };
    using Key = decltype(keyOf(heroes.front()));
    // The decltype above only names the key's type and never runs front(), so an empty list is
    // fine.
    std::vector<std::pair<Key, Ref<Hero>>> keyed;
    keyed.reserve(heroes.size());
    for (auto& h : heroes) keyed.emplace_back(keyOf(h), h);
    // Compares the keys alone; heroes with equal keys keep the order they came in.
    stableSort(keyed, [](auto& a, auto& b) { return a.first < b.first; });
    Heroes out;
    out.reserve(keyed.size());
    for (auto& [k, h] : keyed) out.push_back(h);
    return out;
}

// Grade 0 marks a hero the player doesn't own. Owned heroes that are not active are left out too.
HeroListManager::Heroes HeroListManager::HaveHeroList() {
    Heroes owned;
    for (auto& h : HeroDataSet::getHeroList())
        if (h->grade != 0 && HeroDataSet::IsActiveHero(h->hero_id)) owned.push_back(h);
    return normalSorting(std::move(owned));
}

Ref<Hero> HeroListManager::FirstHaveHero() {
    auto heroes = HaveHeroList();
    return heroes.empty() ? nullptr : heroes.front();
}

HeroListManager::Heroes HeroListManager::AwakenMaterialSorting(int currentHeroId) {
    Heroes out;
    for (auto& h : HaveHeroList())
        if (h->hero_id != currentHeroId) out.push_back(h);
    return out;
}

HeroListManager::Heroes HeroListManager::filterSorting(const Heroes& heroes, const foundation::FilterManager& filter) {
    Heroes kept;
    for (auto& h : heroes)
        if (passes(h->heroModel(), filter)) kept.push_back(h);
    return normalSorting(std::move(kept));
}

// Filtering comes first, so a party member the filter rejects is missing from the result. Both
// groups keep the normal order; the order of partyHeroIds has no effect.
HeroListManager::Heroes HeroListManager::partyFilterSorting(const Heroes& heroes,
                                                            const foundation::FilterManager& filter,
                                                            const std::vector<int>& partyHeroIds) {
    Heroes inParty, others;
    for (auto& h : filterSorting(heroes, filter))
        (std::find(partyHeroIds.begin(), partyHeroIds.end(), h->hero_id) != partyHeroIds.end() ? inParty : others)
            .push_back(h);
    inParty.insert(inParty.end(), others.begin(), others.end());
    return inParty;
}

HeroListManager::Heroes HeroListManager::removeBanHeroSorting(const Heroes& heroes,
                                                              const std::vector<BanType>& banTypes) {
    std::vector<int> attributes, roles;
    for (auto ban : banTypes) {
        // Ban numbers 1 to 4 mean attributes 0 to 3 and 5 to 8 mean roles 0 to 3: 3 bans attribute
        // 2, and 6 bans role 1. Other numbers ban nothing. This ties the three enums' numbering
        // together.
        int v = static_cast<int>(ban);
        if (v >= 1 && v <= 4)
            attributes.push_back(v - 1);
        else if (v >= 5 && v <= 8)
            roles.push_back(v - 5);
    }
    auto has = [](const std::vector<int>& list, int v) { return std::find(list.begin(), list.end(), v) != list.end(); };
    Heroes out;
    for (auto& h : heroes)
        if (!has(attributes, attributeOf(*h)) && !has(roles, roleOf(*h))) out.push_back(h);
    return out;
}

HeroListManager::Heroes HeroListManager::AttributeSorting(Heroes heroes, Attribute attribute) {
    stableSort(heroes, [attribute](const Ref<Hero>& a, const Ref<Hero>& b) {
        auto key = [attribute](const Hero& h) {
            // The attribute comes last in the key and only breaks ties: a level 50 hero of another
            // attribute stays ahead of a level 40 one of the requested attribute.
            return std::make_tuple(-h.GetHeroLevel(0), -h.awake, -h.grade,
                                   attributeOf(h) == static_cast<int>(attribute) ? 0 : 1);
        };
        return key(*a) < key(*b);
    });
    return heroes;
}

// Higher base grade first, then lower id. The entries must not be null, unlike in
// modelFilterSorting.
HeroListManager::Models HeroListManager::ModelNormalSorting(Models models) {
    stableSort(models, [](const Ref<HeroModel>& a, const Ref<HeroModel>& b) {
        return std::make_tuple(-a->base_grade, a->id) < std::make_tuple(-b->base_grade, b->id);
    });
    return models;
}

HeroListManager::Models HeroListManager::modelFilterSorting(const Models& models,
                                                            const foundation::FilterManager& filter) {
    Models kept;
    for (auto& m : models)
        if (passes(m, filter)) kept.push_back(m);
    // A hero a box names but the tables lack stays in the list, last, for the list to skip.
    auto grade = [](const Ref<HeroModel>& m) { return m ? m->base_grade : std::numeric_limits<int>::min(); };
    // Compares with > instead of negating as the other sorts do, because negating the smallest
    // int, used for a missing model, would overflow.
    stableSort(kept, [&](const Ref<HeroModel>& a, const Ref<HeroModel>& b) { return grade(a) > grade(b); });
    return kept;
}

HeroListManager::Models HeroListManager::ActiveHeroModelList() {
    Models out;
    for (auto& m : HeroDataSet::getHeroModelList()) {
        auto manage = HeroDataSet::getManageModel(m->id);
        // A hero without a manage row counts as inactive. The order of the tables is kept.
        if (manage && manage->is_active) out.push_back(m);
    }
    return out;
}

}  // namespace features
