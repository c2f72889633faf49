// The island mark collection: the heroes' cards, which of them are shown, their rewards and the bonuses they give,
// and how a claim or a swap patches them.
#include <vector>

#include "features/contents/islands/data/IslandsDataSet.h"
#include "features/heroes/data/HeroTables.h"

namespace features {

using engine::Json;
using foundation::StatType;
namespace ij = islands_json;
using Rules = IslandsConcentrateRules;

namespace {

/// One column of the collection rows in row order, a missing row counting 0.
std::vector<float> collectColumn(float HeroConcentrateCollectModel::* column) {
    // A missing row must keep its place, because callers read the column by level: index 0 belongs
    // to level 1, and dropping a row would shift every later level.
    std::vector<float> values;
    for (auto& row : IslandsDataSet::GetConcentrateCollectModelList()) values.push_back(row ? (*row).*column : 0.f);
    return values;
}

}  // namespace

// Only a hero whose row says it has no mark stage is left out; a hero with no row at all is kept.
bool IslandsDataSet::HasConcentrateCollectHero(int heroId) {
    auto row = GetHeroModel(heroId);
    return !row || row->concentrate_stage_id > 0;
}

std::vector<Ref<IslandsConcentrateCollectCard>> IslandsDataSet::GetConcentrateCollectRenderList() {
    std::vector<Ref<IslandsConcentrateCollectCard>> out;
    for (auto& card : _concentrateCollectList)
        if (card && HasConcentrateCollectHero(card->hero_id)) out.push_back(card);
    return out;
}

bool IslandsDataSet::HasConcentrateCollectReward() {
    for (auto& card : _concentrateCollectList)
        if (card && card->can_collect) return true;
    return false;
}

// Returns the stored card itself, not a copy: ApplyConcentrateCollectPatch relies on this when it
// writes its changes through the result.
Ref<IslandsConcentrateCollectCard> IslandsDataSet::GetConcentrateCollectCard(int heroId) {
    if (heroId <= 0) return nullptr;
    for (auto& card : _concentrateCollectList)
        if (card && card->hero_id == heroId) return card;
    return nullptr;
}

// Uses the total from the server's record and does not recompute it from the cards; it is zero
// until such a record has arrived.
BBNumber IslandsDataSet::GetConcentrateCollectAtkBonus() {
    return _concentrateCollectAtk ? _concentrateCollectAtk->total_atk_bonus : BBNumber::Zero;
}

BBNumber IslandsDataSet::GetConcentrateCollectHeroIslandBonus(const IslandsConcentrateCollectCard* card,
                                                              StatType stat) {
    // The collection raises only Atk and MaxHp in the islands, and a card below level 1 has
    // claimed nothing yet.
    if (!card || card->level < 1 || (stat != StatType::Atk && stat != StatType::MaxHp)) return BBNumber::Zero;
    auto values = collectColumn(stat == StatType::Atk ? &HeroConcentrateCollectModel::isl_atk_value
                                                      : &HeroConcentrateCollectModel::isl_hp_value);
    return BBNumber::fromFloat(Rules::CombineCollectedBonuses(&values, card->level));
}

BBNumber IslandsDataSet::GetConcentrateCollectIslandBonus(StatType stat) {
    if (stat != StatType::Atk && stat != StatType::MaxHp) return BBNumber::Zero;
    // The cards multiply: bonuses of 0.10 and 0.20 give 1.10 * 1.20 - 1 = 0.32, not 0.30. Starting
    // from one makes an empty list come out as zero.
    BBNumber product = BBNumber::One;
    for (auto& card : GetConcentrateCollectRenderList())
        product = product * (BBNumber::One + GetConcentrateCollectHeroIslandBonus(card.tryGet(), stat));
    return product - BBNumber::One;
}

// Puts the card from the reply in the old one's place, so the list keeps its order, or appends it
// if the hero had none. A part the reply lacks is null and leaves the stored data alone.
void IslandsDataSet::ApplyConcentrateCollectClaim(const Json& payload) {
    if (!payload.isObject()) return;
    auto claim = Bean::makeBean<IslandsConcentrateCollectClaimResult>(payload);
    if (auto card = claim->collectCard; card && card->hero_id > 0) {
        auto at = std::find_if(_concentrateCollectList.begin(), _concentrateCollectList.end(),
                               [&](const auto& c) { return c && c->hero_id == card->hero_id; });
        if (at != _concentrateCollectList.end())
            *at = card;
        else
            _concentrateCollectList.push_back(card);
    }
    if (claim->collectAtk) _concentrateCollectAtk = claim->collectAtk;
}

// Changes the hero's card in place, creating it if needed, and then derives the flags and bonuses
// again from the new levels. Patches without a valid hero id are ignored.
void IslandsDataSet::ApplyConcentrateCollectPatch(const Json& patch) {
    int heroId = Bean::GetJsonInt(patch, "hero_id", 0);
    if (heroId < 1) return;
    auto card = GetConcentrateCollectCard(heroId);
    if (!card) {
        card = engine::makeRef<IslandsConcentrateCollectCard>();
        card->hero_id = heroId;
        _concentrateCollectList.push_back(card);
    }
    // Type and maximum level keep their stored values when the patch omits them, whereas level and
    // available level fall back to 0.
    if (patch.contains("concentrate_type_id"))
        card->concentrate_type_id = Bean::GetJsonInt(patch, "concentrate_type_id", card->concentrate_type_id);
    if (patch.contains("max_level")) card->max_level = Bean::GetJsonInt(patch, "max_level", card->max_level);
    card->level = std::max(0, Bean::GetJsonInt(patch, "level", 0));
    card->available_level = std::max(0, Bean::GetJsonInt(patch, "available_level", 0));
    // A maximum of 0 means none is known, so such a card is never shown as full.
    card->max = card->max_level > 0 && card->level >= card->max_level;
    // With level 2 and available level 4 there is something to claim; once the two are equal there
    // is not.
    card->can_collect = card->level < card->available_level;
    auto atk = collectColumn(&HeroConcentrateCollectModel::atk_value);
    card->hero_atk_bonus = BBNumber::fromFloat(Rules::CombineCollectedBonuses(&atk, card->level));
    // The column starts at level 1, so the current level is also the index of the next one: at
    // level 2, atk[2] is the value of level 3. Past the last row there is no next value and 0 is
    // stored.
    card->next_atk_value = card->level < static_cast<int>(atk.size()) ? atk[card->level] : 0.f;
}

}  // namespace features
