#pragma once
#include <vector>

#include "engine/core/Dict.h"
#include "engine/json/Json.h"
#include "features/companions/data/PetTables.h"
#include "foundation/core/ResultItem.h"

namespace features {

using engine::Dict;
enum class PartyType : int;

/// The pet tables of the session and the player's pets, pet dungeon and pet shop. Storing a pet recomputes the
/// account-wide stat bonus that every hero and the captain take into battle; the pet screens, the pet figure and
/// the pet dungeon read the rest.
class PetDataSet {
public:
    static constexpr int DefaultUnlockedPetEffectCount = 2;
    static constexpr int PetAscensionLevelStep = 900;
    /// The pet every party takes along.
    static constexpr int PartyPetId = 1;

    /// Loads the "pet" table object and empties the player's pets, with the bonuses they gave.
    static void InitModel(const engine::Json& json);
    /// An array (the login) or one object (a level-up); null changes nothing.
    static void SetPlayerPet(const engine::Json& json);
    static void SetPlayerPet(const Ref<PlayerPet>& pet);
    static void SetPlayerPetDungeon(const engine::Json& json);
    static void SetPlayerPetDungeon(const Ref<PlayerPetDungeon>& dungeon);
    static void SetPlayerPetShop(const engine::Json& json);
    static void SetPlayerPetShop(const Ref<PlayerPetShop>& shop);
    static void SetRewardList(const std::vector<foundation::ResultItemRef>& lines) { RewardList = lines; }
    static void SetBattleId(int battleId) { BattleId = battleId; }

    static Ref<PetConstModel> GetPetConstModel() { return petConstModel; }
    static Ref<PetModel> GetPetModel(int petId) { return petModelDict.get(petId, nullptr); }
    static Ref<PetLevelModel> GetPetLevelModel(int level) { return petLevelModelDict.get(level, nullptr); }
    static Ref<PetShopModel> GetPetShopModel(int level) { return petShopModelDict.get(level, nullptr); }
    static Ref<PetDungeonRewardModel> GetPetDungeonRewardModel(int level) {
        return petDungeonRewardModelDict.get(level, nullptr);
    }
    static Ref<PetDungeonModel> GetPetDungeonModel(int id) { return petDungeonModelDict.get(id, nullptr); }
    static Ref<PetEffectModel> GetPetEffectModel(int effectId, int level);
    static Ref<PetSkinModel> GetPetSkinModel(int petId, int skinId);
    static Ref<PetDungeonBossModel> GetPetDungeonBossModel();
    static std::vector<Ref<PetModel>> GetPetModelList();
    static std::vector<Ref<PlayerPet>> GetPlayerPetList();
    static Ref<PlayerPet> GetPlayerPet(int petId) { return playerPetDict.get(petId, nullptr); }
    static Ref<PlayerPetDungeon> GetPlayerPetDungeon() { return playerPetDungeon; }
    static Ref<PlayerPetShop> GetPlayerPetShop() { return playerPetShop; }
    /// The pet that goes with a party: the owned pet 1 for every party.
    static Ref<PlayerPet> GetPartyFamiliar(PartyType partyType);

    static BBNumber GetPetEffectBonus(foundation::StatType statType);
    static int GetUnlockedPetEffectCount(int petId, int level);
    static BBNumber GetPetFirstEffectValueAtLevel(int petId, int level);
    /// The part of an effect's value gained within the ascension step of that level.
    static BBNumber GetPetEffectCurrentStarTierValue(int effectId, int level, bool useFeatureValue);
    static BBNumber GetPetDungeonBossHp(const BBNumber& baseHp, int level);
    static BBNumber GetPetDungeonBossAtk(const BBNumber& baseAtk, int level);
    static foundation::SpriteKey getPetIcon(int petId, int skinId);

    /// Completed ascension steps (stars) of a level, and the level within its step (1 to 900).
    static int StarCount(int level) { return level > PetAscensionLevelStep ? (level - 1) / PetAscensionLevelStep : 0; }
    static int DisplayLevel(int level) { return level >= 1 ? (level - 1) % PetAscensionLevelStep + 1 : 1; }

    static inline std::vector<foundation::ResultItemRef> RewardList;
    static inline int BattleId = 0;

    static void clear();
    /// Forgets the player's pets, dungeon and shop records and the pets' bonuses; the tables stay.
    static void ClearPlayerSessionData();

private:
    static void updateBonus();

    static inline Ref<PetConstModel> petConstModel;
    static inline Dict<int, Ref<PetDungeonModel>> petDungeonModelDict;
    static inline Dict<int, Ref<PetModel>> petModelDict;
    static inline Dict<int, Ref<PetLevelModel>> petLevelModelDict;
    static inline Dict<int, Dict<int, Ref<PetEffectModel>>> petEffectModelDict;
    static inline Dict<int, Ref<PetShopModel>> petShopModelDict;
    static inline Dict<int, Ref<PetDungeonRewardModel>> petDungeonRewardModelDict;
    static inline Dict<int, Ref<PetDungeonBossModel>> petDungeonBossModelDict;
    static inline Dict<int, Dict<int, Ref<PetSkinModel>>> petSkinModelDict;
    static inline Dict<int, Ref<PlayerPet>> playerPetDict;
    static inline Ref<PlayerPetDungeon> playerPetDungeon;
    static inline Ref<PlayerPetShop> playerPetShop;
    static inline Dict<int, Dict<foundation::StatType, BBNumber>> petEffectDict;
    static inline Dict<foundation::StatType, BBNumber> petEffectBonusDict;
};

}  // namespace features
