#pragma once
#include <map>
#include <string>
#include <vector>

#include "engine/core/Ref.h"
#include "engine/json/Json.h"
#include "foundation/core/BBNumber.h"
#include "foundation/core/CommonEnum.h"

namespace features {

using engine::Ref;
class PlayerArena;
class PlayerCaptain;
class PlayerCaptainPreset;
class PlayerCaptainTrait;
class Party;
class PartyView;
class Hero;
class CaptainEquipment;
class CaptainView;
class PlayerEquipment;
struct PlayerCarryingEffect;
struct PlayerTraining;
struct PlayerEquipmentCollection;
struct PlayerRelic;
class PlayerEmblem;
struct CombatUnitInfo;
class TestPlayerData;
enum class CarrySource;

/// The stored copy of an opponent's fighting strength that an arena battle is fought against: the captain with its
/// preset, traits and equipment, the defence party and its heroes with their gear, and the account-wide sources
/// (carrying effects, training, collections, relics). Built once per battle from the start reply and never edited.
class ArenaBattleEnemyInfo {
public:
    ArenaBattleEnemyInfo() = default;
    ArenaBattleEnemyInfo(Ref<PlayerArena> arena, Ref<PlayerCaptain> captain, Ref<PlayerCaptainPreset> preset,
                         std::vector<Ref<PlayerCaptainTrait>> traits, Ref<Party> party, std::vector<Ref<Hero>> heroes,
                         std::vector<Ref<PlayerEquipment>> equips, std::vector<Ref<PlayerCarryingEffect>> effects,
                         std::vector<Ref<PlayerTraining>> trains, std::vector<Ref<CaptainEquipment>> captainEquips,
                         std::vector<Ref<PlayerEquipmentCollection>> collections, std::vector<Ref<PlayerRelic>> relics,
                         std::vector<Ref<PlayerEmblem>> emblems);
    /// The developer test scenes' opponent: its captain with a default preset, its heroes and their sources.
    explicit ArenaBattleEnemyInfo(const TestPlayerData& test);

    Ref<PlayerArena> playerArena;
    Ref<PlayerCaptain> playerCaptain;
    Ref<PlayerCaptainPreset> captainPreset;
    std::vector<Ref<PlayerCaptainTrait>> captainTraitList;
    Ref<Party> party;
    std::vector<Ref<Hero>> heroList;
    std::vector<Ref<CaptainEquipment>> captainEquipList;
    std::vector<Ref<PlayerEquipment>> equipList;
    std::vector<Ref<PlayerCarryingEffect>> effectList;
    std::vector<Ref<PlayerTraining>> trainList;
    std::vector<Ref<PlayerEquipmentCollection>> equipCollectionList;
    std::map<foundation::StatType, float> equipCollectionStatBonus;
    std::map<foundation::StatType, float> heroRevealStatBonus;
    /// The opponent's relics with their restoration state: their bonuses count for the opponent's units.
    std::vector<Ref<PlayerRelic>> relicList;
    std::vector<Ref<PlayerEmblem>> emblemList;

    bool empty() const { return !playerArena; }
    /// The hero of that id, or a new empty hero (id 0) for id 0 and for an id the snapshot lacks.
    Ref<Hero> GetHero(int heroId) const;
    std::vector<Ref<PlayerEquipment>> GetHeroEquipList(int heroId) const;
    Ref<PlayerEmblem> GetHeroEmblem(int heroId) const;
    float GetEquipCollectionBonusStat(foundation::StatType type) const;
    BBNumber getEnemyRevealStatBonus(foundation::StatType type) const;
    float GetCarryBonus(const CombatUnitInfo& unit, CarrySource carryType, foundation::StatType type) const;
    float GetTrainingStat(const CombatUnitInfo& unit, foundation::StatType type) const;
};

/// One of the three opponents the arena page offers: its standing, party summary, captain and heroes.
class ArenaTargetInfo {
public:
    ArenaTargetInfo() = default;
    ArenaTargetInfo(const PlayerArena& arena, Ref<PartyView> party, Ref<PlayerCaptain> captain,
                    std::vector<Ref<Hero>> heroes);

    int playerId = 0;
    std::string name;
    int ranking = 0;
    int score = 0;
    Ref<PartyView> partyView;
    Ref<CaptainView> captainView;
    Ref<PlayerCaptain> playerCaptain;
    std::vector<Ref<Hero>> heroList;
    std::vector<Ref<Hero>> partyHeroList;

    std::vector<Ref<Hero>> getEnemyPartyHeroList(const PartyView& party) const;
    Ref<Hero> GetHero(int heroId) const;
};

}  // namespace features
