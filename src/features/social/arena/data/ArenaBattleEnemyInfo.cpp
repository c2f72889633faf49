/*
 * Holds an opponent's strength for an arena fight and answers stat questions about it, and also
 * keeps the smaller record of an opponent offered for choice. The full snapshot takes over the
 * lists from its arguments, works out two bonus tables once, and ties gear and emblems to the
 * heroes and pieces to the captain. After that, its lookups search the stored lists or tables and
 * give an empty or zero answer when nothing matches. The smaller record pairs the party's slots
 * with heroes from its own list.
 */
#include "features/social/arena/data/ArenaBattleEnemyInfo.h"

#include "features/battle/battle/records/CombatUnitInfo.h"
#include "features/battle/data/SkillTables.h"
#include "features/captain/data/PlayerCaptain.h"
#include "features/contents/starry_coast/data/RelicDataSet.h"
#include "features/corvane/data/LaboratoryDataSet.h"
#include "features/corvane/data/ResearchTables.h"
#include "features/devtools/battle/CombatTest.h"
#include "features/gear/data/EmblemDataSet.h"
#include "features/gear/data/EquipmentDataSet.h"
#include "features/gear/data/EquipmentTables.h"
#include "features/heroes/data/CarryingEffectDataSet.h"
#include "features/heroes/data/Hero.h"
#include "features/social/arena/data/ArenaTables.h"
#include "features/stage/data/PartyDataSet.h"

namespace features {

using foundation::StatType;

namespace {
// Copies the engine's dictionary into an ordered std::map, the type of the two bonus tables.
std::map<StatType, float> toMap(const engine::Dict<StatType, float>& dict) {
    std::map<StatType, float> out;
    for (auto& [stat, value] : dict) out[stat] = value;
    return out;
}
}  // namespace

ArenaBattleEnemyInfo::ArenaBattleEnemyInfo(Ref<PlayerArena> arena, Ref<PlayerCaptain> captain,
                                           Ref<PlayerCaptainPreset> preset, std::vector<Ref<PlayerCaptainTrait>> traits,
                                           Ref<Party> party, std::vector<Ref<Hero>> heroes,
                                           std::vector<Ref<PlayerEquipment>> equips,
                                           std::vector<Ref<PlayerCarryingEffect>> effects,
                                           std::vector<Ref<PlayerTraining>> trains,
                                           std::vector<Ref<CaptainEquipment>> captainEquips,
                                           std::vector<Ref<PlayerEquipmentCollection>> collections,
                                           std::vector<Ref<PlayerRelic>> relics, std::vector<Ref<PlayerEmblem>> emblems)
    : playerArena(std::move(arena)),
      playerCaptain(std::move(captain)),
      captainPreset(std::move(preset)),
      captainTraitList(std::move(traits)),
      party(std::move(party)),
      heroList(std::move(heroes)),
      captainEquipList(std::move(captainEquips)),
      equipList(std::move(equips)),
      effectList(std::move(effects)),
      trainList(std::move(trains)),
      equipCollectionList(std::move(collections)),
      relicList(std::move(relics)),
      emblemList(std::move(emblems)) {
    // Works from the member, because the collections argument has already been moved from in the
    // initializer list. The same holds for the other lists used in this body, and equipList and
    // emblemList must be filled before the loop that dresses the heroes.
    equipCollectionStatBonus = toMap(EquipmentDataSet::CalcEquipCollectionBonusStat(equipCollectionList));
    heroRevealStatBonus = CombatUnitInfo::CalcHeroRevealStatBonus(heroList);
    // The opponent's heroes wear the opponent's pieces and emblems, never the local player's.
    for (auto& hero : heroList)
        if (hero && hero->hero_id != 0)
            hero->UseOwnerGear(GetHeroEquipList(hero->hero_id), GetHeroEmblem(hero->hero_id));
    // The captain's own pieces come with the snapshot rather than inside the captain record.
    if (playerCaptain)
        for (auto& piece : captainEquipList) playerCaptain->SetCaptainEquip(piece);
}

// The captain falls back to a new default one if the test has none. playerArena is created
// although it holds no real record, because empty() tests just that pointer. The two bonus tables
// stay empty here, so their lookups return zero for a test opponent.
ArenaBattleEnemyInfo::ArenaBattleEnemyInfo(const TestPlayerData& test)
    : playerArena(engine::makeRef<PlayerArena>()),
      playerCaptain(test.m_playerCaptain ? Ref<PlayerCaptain>(test.m_playerCaptain) : engine::makeRef<PlayerCaptain>()),
      captainPreset(engine::makeRef<PlayerCaptainPreset>()),
      party(engine::makeRef<Party>()),
      heroList(test.m_heroList),
      equipList(test.m_equipList),
      effectList(test.m_carryingList),
      trainList(test.m_trainingList) {
    captainPreset->SetDefault();
}

// Skips null entries and returns the first match if an id occurs twice. The result is never null,
// so callers can read it directly but must check hero_id to tell a real hero from the empty one.
Ref<Hero> ArenaBattleEnemyInfo::GetHero(int heroId) const {
    if (heroId != 0)
        for (auto& hero : heroList)
            if (hero && hero->hero_id == heroId) return hero;
    return engine::makeRef<Hero>();
}

std::vector<Ref<PlayerEquipment>> ArenaBattleEnemyInfo::GetHeroEquipList(int heroId) const {
    std::vector<Ref<PlayerEquipment>> out;
    for (auto& piece : equipList) {
        // A piece doesn't name its hero here: the hero comes from the equipment table's row for
        // it. Null pieces and pieces without a row are left out, and the rest keep their order
        // from equipList.
        auto row = piece ? EquipmentDataSet::GetModel(piece->equipment_id) : nullptr;
        if (row && row->hero_id == heroId) out.push_back(piece);
    }
    return out;
}

// Unlike GetHero, this returns null when no emblem belongs to the hero, so the caller must allow
// for that.
Ref<PlayerEmblem> ArenaBattleEnemyInfo::GetHeroEmblem(int heroId) const {
    for (auto& emblem : emblemList)
        if (emblem && emblem->hero_id == heroId) return emblem;
    return nullptr;
}

float ArenaBattleEnemyInfo::GetEquipCollectionBonusStat(StatType type) const {
    auto it = equipCollectionStatBonus.find(type);
    return it == equipCollectionStatBonus.end() ? 0.0f : it->second;
}

// A stat without an entry gives zero, and a stored float is widened to BBNumber on the way out.
BBNumber ArenaBattleEnemyInfo::getEnemyRevealStatBonus(StatType type) const {
    auto it = heroRevealStatBonus.find(type);
    return it == heroRevealStatBonus.end() ? BBNumber::Zero : BBNumber(it->second);
}

float ArenaBattleEnemyInfo::GetCarryBonus(const CombatUnitInfo& unit, CarrySource carryType, StatType type) const {
    // The check holds the unit by reference, so it is only good while that unit exists.
    auto fits = [&unit](std::string_view base) { return CombatTargetModel::CheckTargetBaseSatisfy(unit, base); };
    // The cast goes by number, so CarrySource and CarryType must keep the same numeric order: a
    // value inserted in just one of them would make this ask for the wrong kind of effect.
    auto kind = static_cast<CarryingEffectModel::CarryType>(static_cast<int>(carryType));
    return CarryingEffectDataSet::GetCarryingEffectStat(effectList, fits, kind, type);
}

float ArenaBattleEnemyInfo::GetTrainingStat(const CombatUnitInfo& unit, StatType type) const {
    float sum = 0;
    for (auto& training : trainList) {
        // Each step yields null if the one before it did, so a null entry, an entry without a
        // level model and one without a table row all drop out at the single test below.
        auto level = training ? training->getLevelModel() : nullptr;
        auto row = level ? TrainingDataSet::getModel(training->id) : nullptr;
        if (row && row->stat_type == type) sum += training->GetTrainingStatValue(unit);
    }
    return sum;
}

ArenaTargetInfo::ArenaTargetInfo(const PlayerArena& arena, Ref<PartyView> party, Ref<PlayerCaptain> captain,
                                 std::vector<Ref<Hero>> heroes)
    : playerId(arena.player_id),
      name(arena.name),
      ranking(arena.ranking),
      score(arena.score),
      partyView(party ? std::move(party) : engine::makeRef<PartyView>()),
      captainView(arena.captainView),
      playerCaptain(std::move(captain)),
      heroList(std::move(heroes)) {
    // Safe to dereference because a missing party was replaced by an empty PartyView above. It
    // also needs heroList to be filled already, since GetHero searches it.
    partyHeroList = getEnemyPartyHeroList(*partyView);
}

// Returns one hero per slot in slot order, so positions still match the party. With slots 101, 0
// and null and only hero 101 in heroList, the result is hero 101 followed by two empty heroes.
std::vector<Ref<Hero>> ArenaTargetInfo::getEnemyPartyHeroList(const PartyView& party) const {
    std::vector<Ref<Hero>> out;
    for (auto& view : party.heroViewList) out.push_back(GetHero(view ? view->hero_id : 0));
    return out;
}

Ref<Hero> ArenaTargetInfo::GetHero(int heroId) const {
    if (heroId != 0)
        for (auto& hero : heroList)
            if (hero && hero->hero_id == heroId) return hero;
    // A new empty hero on each call, so changing one empty slot's hero doesn't affect another.
    return engine::makeRef<Hero>();
}

}  // namespace features
