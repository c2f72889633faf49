// What the islands change inside their duels: the element, role and dying multipliers, the caps of attack speed and
// skill chance, the guards' stat pieces and the two captains that stand beside the duel.
#include "features/battle/battle/records/CombatUnitInfo.h"
#include "features/battle/battle/units/CombatUnit.h"
#include "features/captain/data/CaptainCombatData.h"
#include "features/captain/data/CaptainDataSet.h"
#include "features/captain/data/PlayerCaptain.h"
#include "features/contents/islands/data/IslandsDataSet.h"
#include "features/gear/data/EmblemDataSet.h"
#include "features/gear/data/EquipmentTables.h"
#include "features/heroes/data/HeroTables.h"
#include "features/player/data/PlayerDataSet.h"
#include "features/stage/data/PartyDataSet.h"

namespace features {

using foundation::Attribute;
using foundation::Role;
using foundation::StatType;

namespace {

/// The season's constants, held for as long as the caller reads them (without a table the data set makes an
/// empty row that only this reference keeps alive).
Ref<IslandsConstModel> constants() { return IslandsDataSet::GetConstModel(); }

// Both captain builders below take their preset id from here, so the player's captain and the
// island's captain stand on the same preset. Without an islands party the id is 1.
int islandsPresetId() {
    auto party = PartyDataSet::GetParty(PartyType::IslandsBattle);
    return party ? party->captain_preset_id : 1;
}

}  // namespace

// The four pairs form a ring: Fire beats Wind, Wind beats Earth, Earth beats Water and Water beats
// Fire. Only the winning direction is looked up, so Water hitting Earth falls through to 1 and the
// weaker side gets no penalty here. With fire_beat_wind at 1.2, Fire against Wind gives 1.2; with
// 0 in the table it gives 1.
float IslandsDataSet::GetAttributeBeatMul(Attribute a, Attribute t) {
    auto held = constants();
    auto& c = *held;
    if (a == Attribute::Fire && t == Attribute::Wind) return PositiveOrOne(c.fire_beat_wind);
    if (a == Attribute::Wind && t == Attribute::Earth) return PositiveOrOne(c.wind_beat_earth);
    if (a == Attribute::Earth && t == Attribute::Water) return PositiveOrOne(c.earth_beat_water);
    if (a == Attribute::Water && t == Attribute::Fire) return PositiveOrOne(c.water_beat_fire);
    return 1;
}

// Works as the element ring does, one way round: melee over supporter, supporter over tanker,
// tanker over ranged, ranged over melee. Equal roles and the reverse direction give 1.
float IslandsDataSet::GetRoleBeatMul(Role a, Role t) {
    auto held = constants();
    auto& c = *held;
    if (a == Role::MeleeDealer && t == Role::Supporter) return PositiveOrOne(c.meleedealer_deat_supporter);
    if (a == Role::Supporter && t == Role::Tanker) return PositiveOrOne(c.supporter_deat_tanker);
    if (a == Role::Tanker && t == Role::RangeDealer) return PositiveOrOne(c.tanker_deat_rangedealer);
    if (a == Role::RangeDealer && t == Role::MeleeDealer) return PositiveOrOne(c.rangedealer_deat_meleedealer);
    return 1;
}

// A missing target counts as not dying, so the caller's product stays unchanged.
float IslandsDataSet::GetDyingTakenMul(const CombatUnitInfo* target) {
    if (!target || !target->isIslandsDying) return 1;
    return PositiveOrOne(constants()->dying_damage_mul);
}

// The three factors multiply: an element factor of 1.2, a role factor of 1.1 and a dying factor of
// 1.5 give 1.98. The dying state is read from the target alone; an attacker who is dying gains or
// loses nothing here. If either side or its record is missing, the result is a neutral 1.
BBNumber IslandsDataSet::GetIslandsExtraDmgMul(const CombatUnit* a, const CombatUnit* t) {
    if (!a || !t || !a->unit_info || !t->unit_info) return BBNumber(1);
    float m = GetAttributeBeatMul(a->unit_info->m_unitAttribute, t->unit_info->m_unitAttribute) *
              GetRoleBeatMul(a->unit_info->m_unitRole, t->unit_info->m_unitRole) * GetDyingTakenMul(t->unit_info.get());
    return BBNumber(m);
}

BBNumber IslandsDataSet::ClampIslandsAtkSpd(const BBNumber& v) {
    float cap = constants()->isl_hero_atkspd_max;
    // A cap of zero or less means no cap rather than a speed of zero. With a cap of 3, a speed of
    // 4.5 becomes 3 and a speed of 2 stays 2.
    if (cap <= 0) return v;
    return BBNumber::Min(v, BBNumber(cap));
}

BBNumber IslandsDataSet::ClampIslandsSkillProb(const BBNumber& v) {
    float cap = constants()->isl_hero_skill_prob_max;
    // The same rule as for attack speed: an unset cap lets the chance through unchanged.
    if (cap <= 0) return v;
    return BBNumber::Min(v, BBNumber(cap));
}

void IslandsDataSet::AddStat(StatMap& map, StatType type, const BBNumber& value) {
    // Rows without a stat carry None; dropping it here lets the callers pass their table values on
    // unchecked.
    if (type == StatType::None) return;
    // try_emplace starts a new type at zero and leaves an existing sum alone, so repeated types
    // add up: 10 and then 5 of one stat give 15.
    auto it = map.try_emplace(type, BBNumber::Zero).first;
    it->second = it->second + value;
}

IslandsDataSet::StatMap IslandsDataSet::MakeNpcEmblemStat(int heroId, int reinforceLevel) {
    StatMap out;
    auto hero = GetHeroModel(heroId);
    // The emblem follows the hero's element when the islands hero table knows the hero, and is
    // looked up by hero id otherwise.
    auto emblem = hero ? EmblemDataSet::GetModel(hero->attribute) : EmblemDataSet::GetModelByHeroId(heroId);
    if (!emblem) return out;
    // The main stats depend on the reinforce row, with a negative level read as 0. Without that
    // row the emblem still gives its sub stat below.
    if (auto r = EmblemDataSet::GetReinforceModel(std::max(0, reinforceLevel))) {
        AddStat(out, emblem->mainStat1, BBNumber(r->main_stat_value_1));
        AddStat(out, emblem->mainStat2, BBNumber(r->main_stat_value_2));
    }
    AddStat(out, emblem->subStat, BBNumber(emblem->sub_stat_value));
    return out;
}

IslandsDataSet::StatMap IslandsDataSet::MakeNpcEquipCrestStat(const std::vector<int>* ids) {
    StatMap out;
    if (!ids) return out;
    for (int id : *ids) {
        // Ids of zero or less are empty sockets and add nothing. The crest built for a real id
        // lives just long enough to give its stat type and value.
        if (id <= 0) continue;
        PlayerEquipmentCrest crest(id, false);
        AddStat(out, crest.statType(), BBNumber(crest.StatValue()));
    }
    return out;
}

IslandsDataSet::StatMap IslandsDataSet::MakeNpcEmblemCrestStat(const std::vector<int>* ids) {
    StatMap out;
    if (!ids) return out;
    for (int id : *ids) {
        if (id <= 0) continue;
        PlayerEmblemCrest crest(id, false);
        AddStat(out, crest.statType(), BBNumber(crest.StatValue()));
    }
    return out;
}

// The level is raised to at least 0 before the model is asked; a missing model or the None type
// gives zero, which adds nothing to a sum.
BBNumber IslandsDataSet::GetNpcRevealBaseStat(const HeroModel* model, int revealLevel, StatType type) {
    if (!model || type == StatType::None) return BBNumber::Zero;
    return model->GetHeroRevealStatBonus(type, std::max(0, revealLevel));
}

UnitInfoRef IslandsDataSet::MakePlayerCaptainDisplayInfo() {
    auto captain = PlayerDataSet::GetPlayerCaptain();
    auto preset = CaptainDataSet::GetPlayerPreset(islandsPresetId());
    if (!captain || !preset) return nullptr;
    auto data = std::make_shared<CaptainCombatData>(captain, preset,
                                                    CaptainDataSet::GetPlayerTraitList(preset->preset_id).values());
    // The islands line-up's captain is the session's current one: the duel's heroes wear its equipment's bonus.
    PlayerDataSet::captainCombatData = data;
    // The unit's level is the one the captain has for the islands party type, whereas the island's
    // captain below gets a fixed 1.
    return data->MakeUnitInfo(captain->GetCaptainLevel(PartyType::IslandsBattle), CombatUnitType::player_captain);
}

// Builds a throwaway captain that lends the row's look to the player's islands preset. Unlike the
// player's version, it leaves PlayerDataSet::captainCombatData alone, so the duel's heroes keep
// the bonus of the player's captain.
UnitInfoRef IslandsDataSet::MakeNpcCaptainDisplayInfo(int smallIslandsId) {
    auto row = GetPveCaptain(smallIslandsId);
    if (!row) return nullptr;
    auto preset = CaptainDataSet::GetPlayerPreset(islandsPresetId());
    if (!preset) return nullptr;
    auto captain = engine::makeRef<PlayerCaptain>();
    captain->awake = 0;
    captain->level = 1;
    captain->grade = 1;
    // A row that yields no view leaves the captain with the view it was created with.
    if (auto view = row->MakeCaptainView()) captain->captainView = view;
    // The trait list is deliberately empty: the preset belongs to the player, but the player's
    // traits must not carry over to the enemy side.
    auto data = std::make_shared<CaptainCombatData>(captain, preset, std::vector<Ref<PlayerCaptainTrait>>{});
    return data->MakeUnitInfo(1, CombatUnitType::enemy_captain);
}

}  // namespace features
