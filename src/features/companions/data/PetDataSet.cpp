/*
 * Turns the pet tables into lookup dictionaries and keeps the player's pet records beside them,
 * all in static state shared by the whole program. Loading the tables empties the player's
 * records, so those have to be stored after InitModel. Storing a pet looks up its unlocked effects
 * at its level, keeps their values per pet and then rebuilds the summed stat bonus that
 * GetPetEffectBonus reads. The remaining functions are lookups and small calculations over the
 * tables, answering null, zero or an empty list when a row is missing.
 */
#include "features/companions/data/PetDataSet.h"

#include <algorithm>

#include "foundation/core/Locale.h"
#include "foundation/core/Log.h"

namespace features {

using engine::Json;
using foundation::Log;
using foundation::StatType;

namespace {

template <class T>
std::vector<Ref<T>> rowsOf(const Json& set, const char* key) {
    // A missing or malformed table is logged and read as empty, so the other tables still load.
    if (!set.isObject() || !set.contains(key) || !set[key].isArray()) {
        Log::e("[PetDataSet] the pet tables lack", key);
        return {};
    }
    return Bean::makeBeanList<T>(set[key]);
}

// The first row with a key wins; a later duplicate is logged and dropped.
template <class K, class V>
void addPetRow(Dict<K, V>& dict, const K& key, V value, const char* table) {
    if (dict.contains(key)) {
        Log::e("[PetDataSet]", table, "lists", key, "twice");
        return;
    }
    dict.set(key, std::move(value));
}

}  // namespace

void PetDataSet::InitModel(const Json& json) {
    Json set = json.isObject() ? json["pet_model_set"] : Json();
    if (!set.isObject()) {
        Log::w("[PetDataSet] the pet tables have no pet_model_set");
        clear();
        return;
    }
    if (set["pet_const"].isObject()) petConstModel = Bean::makeBean<PetConstModel>(set["pet_const"]);
    petDungeonModelDict = {};
    for (auto& row : rowsOf<PetDungeonModel>(set, "pet_dungeon_model"))
        addPetRow(petDungeonModelDict, row->id, row, "pet_dungeon_model");
    petModelDict = {};
    for (auto& row : rowsOf<PetModel>(set, "pet_model")) addPetRow(petModelDict, row->id, row, "pet_model");
    petLevelModelDict = {};
    for (auto& row : rowsOf<PetLevelModel>(set, "pet_level_model"))
        addPetRow(petLevelModelDict, row->level, row, "pet_level_model");
    petEffectModelDict = {};
    // Effects are keyed by id and then by level, so a row counts as a duplicate when both match.
    // The inner dictionary comes into being with the first row of an id.
    for (auto& row : rowsOf<PetEffectModel>(set, "pet_effect_model"))
        addPetRow(petEffectModelDict[row->id], row->level, row, "pet_effect_model");
    petShopModelDict = {};
    for (auto& row : rowsOf<PetShopModel>(set, "pet_shop_model"))
        addPetRow(petShopModelDict, row->level, row, "pet_shop_model");
    petDungeonRewardModelDict = {};
    for (auto& row : rowsOf<PetDungeonRewardModel>(set, "pet_dungeon_reward_model"))
        addPetRow(petDungeonRewardModelDict, row->level, row, "pet_dungeon_reward_model");
    petDungeonBossModelDict = {};
    for (auto& row : rowsOf<PetDungeonBossModel>(set, "pet_dungeon_boss_model"))
        addPetRow(petDungeonBossModelDict, row->id, row, "pet_dungeon_boss_model");
    petSkinModelDict = {};
    for (auto& row : rowsOf<PetSkinModel>(set, "pet_skin_model"))
        addPetRow(petSkinModelDict[row->id], row->skin_id, row, "pet_skin_model");

    ClearPlayerSessionData();
}

void PetDataSet::ClearPlayerSessionData() {
    playerPetDict = {};
    playerPetDungeon = nullptr;
    playerPetShop = nullptr;
    // The bonuses belong to the pets: an account that has none must not keep those of the account before it.
    petEffectDict = {};
    petEffectBonusDict = {};
}

void PetDataSet::SetPlayerPet(const Json& json) {
    if (json.isArray()) {
        for (auto& pet : Bean::makeBeanList<PlayerPet>(json)) SetPlayerPet(pet);
    } else if (json.isObject()) {
        SetPlayerPet(Bean::makeBean<PlayerPet>(json));
    }
}

// Replaces the stored record and the effect values of this pet. A pet without a table row is still
// stored, but with no values, so it adds nothing to the bonus.
void PetDataSet::SetPlayerPet(const Ref<PlayerPet>& pet) {
    if (!pet) return;
    playerPetDict.set(pet->pet_id, pet);
    Dict<StatType, BBNumber> values;
    auto row = GetPetModel(pet->pet_id);
    int n = GetUnlockedPetEffectCount(pet->pet_id, pet->level);
    for (int i = 0; row && i < n && i < static_cast<int>(row->effectList.size()); ++i) {
        auto effect = GetPetEffectModel(row->effectList[i], pet->level);
        if (!effect) continue;
        // Values are kept per stat, so a second effect on the same stat replaces the first.
        // Feature effects all share the None entry, which updateBonus skips, hence no warning for
        // them.
        if (values.contains(effect->stat_type) && effect->stat_type != StatType::None)
            Log::w("[PetDataSet] pet", pet->pet_id, "has two effects on", engine::enumName(effect->stat_type));
        values.set(effect->stat_type, effect->stat_value);
    }
    petEffectDict.set(pet->pet_id, std::move(values));
    updateBonus();
}

// Sums from scratch over all stored pets, because adding a levelled pet on top would count its old
// value again. With pets giving 10 and 5 to a stat the bonus is 15; when the first rises to 12 it
// becomes 17, not 27.
void PetDataSet::updateBonus() {
    petEffectBonusDict = {};
    for (auto& [petId, values] : petEffectDict)
        for (auto& [stat, value] : values) {
            if (stat == StatType::None) continue;  // feature effects are shown, never added to stats
            petEffectBonusDict.set(stat, petEffectBonusDict.get(stat, BBNumber::Zero) + value);
        }
}

// Anything but an object, null included, leaves the current record in place.
void PetDataSet::SetPlayerPetDungeon(const Json& json) {
    if (json.isObject()) playerPetDungeon = Bean::makeBean<PlayerPetDungeon>(json);
}
void PetDataSet::SetPlayerPetDungeon(const Ref<PlayerPetDungeon>& dungeon) {
    if (dungeon) playerPetDungeon = dungeon;
}
void PetDataSet::SetPlayerPetShop(const Json& json) {
    if (json.isObject()) playerPetShop = Bean::makeBean<PlayerPetShop>(json);
}
void PetDataSet::SetPlayerPetShop(const Ref<PlayerPetShop>& shop) {
    if (shop) playerPetShop = shop;
}

Ref<PetEffectModel> PetDataSet::GetPetEffectModel(int effectId, int level) {
    auto* levels = petEffectModelDict.find(effectId);
    return levels ? levels->get(level, nullptr) : nullptr;
}

// PlayerPet's key getters pass the evolution_level of the pet's level row as skinId.
Ref<PetSkinModel> PetDataSet::GetPetSkinModel(int petId, int skinId) {
    auto* skins = petSkinModelDict.find(petId);
    return skins ? skins->get(skinId, nullptr) : nullptr;
}

Ref<PetDungeonBossModel> PetDataSet::GetPetDungeonBossModel() {
    return petConstModel ? petDungeonBossModelDict.get(petConstModel->boss_id, nullptr) : nullptr;
}

std::vector<Ref<PetModel>> PetDataSet::GetPetModelList() {
    std::vector<Ref<PetModel>> out;
    for (auto& [id, row] : petModelDict) out.push_back(row);
    return out;
}

std::vector<Ref<PlayerPet>> PetDataSet::GetPlayerPetList() {
    std::vector<Ref<PlayerPet>> out;
    for (auto& [id, pet] : playerPetDict) out.push_back(pet);
    return out;
}

Ref<PlayerPet> PetDataSet::GetPartyFamiliar(PartyType) { return GetPlayerPet(PartyPetId); }

BBNumber PetDataSet::GetPetEffectBonus(StatType statType) { return petEffectBonusDict.get(statType, BBNumber::Zero); }

// The count is the evolution level of the level row, raised to at least 2 and capped by the pet's
// effect list. Evolution 0 or 1, or a missing level row, gives 2; evolution 4 with three effects
// gives 3.
int PetDataSet::GetUnlockedPetEffectCount(int petId, int level) {
    auto row = GetPetModel(petId);
    if (!row || row->effectList.empty()) return 0;
    auto levelRow = GetPetLevelModel(level);
    int e = levelRow ? levelRow->evolution_level : DefaultUnlockedPetEffectCount;
    if (e <= 1) e = DefaultUnlockedPetEffectCount;
    return std::min(e, static_cast<int>(row->effectList.size()));
}

BBNumber PetDataSet::GetPetFirstEffectValueAtLevel(int petId, int level) {
    auto row = GetPetModel(petId);
    if (!row || row->effectList.empty()) return BBNumber::Zero;
    auto effect = GetPetEffectModel(row->effectList.front(), level);
    return effect ? effect->stat_value : BBNumber::Zero;
}

// Table values are whole values at a level, so the part gained within a step is the value minus
// that at the end of the previous step. Level 1000 has one star and subtracts the value at 900;
// level 900 has none and returns its value unchanged.
BBNumber PetDataSet::GetPetEffectCurrentStarTierValue(int effectId, int level, bool useFeatureValue) {
    if (level <= 0) return BBNumber::Zero;
    auto row = GetPetEffectModel(effectId, level);
    if (!row) return BBNumber::Zero;
    BBNumber v = useFeatureValue ? row->feature_value : row->stat_value;
    int s = StarCount(level);
    if (s == 0) return v;
    auto base = GetPetEffectModel(effectId, s * PetAscensionLevelStep);
    // Without a row to subtract, the whole value is returned.
    if (!base) return v;
    return v - (useFeatureValue ? base->feature_value : base->stat_value);
}

namespace {
// Compound growth counted from level 1, where the power is 0 and the base comes back unchanged.
// With a factor of 1.1, level 3 gives 1.21 times the base. Without settings the factor is one, so
// the level has no effect.
BBNumber grown(const BBNumber& base, int level) {
    auto factor = PetDataSet::GetPetConstModel() ? PetDataSet::GetPetConstModel()->boss_level_up_factor : BBNumber::One;
    return base * BBNumber::Pow(factor, level - 1);
}
}  // namespace

BBNumber PetDataSet::GetPetDungeonBossHp(const BBNumber& baseHp, int level) { return grown(baseHp, level); }
BBNumber PetDataSet::GetPetDungeonBossAtk(const BBNumber& baseAtk, int level) { return grown(baseAtk, level); }

foundation::SpriteKey PetDataSet::getPetIcon(int petId, int skinId) {
    return {"UIAtlas_Dynamic_TarrantThumb",
            foundation::Locale::format("Pet_Thum_{0}_{1}", {std::to_string(petId), std::to_string(skinId)})};
}

// Goes further than ClearPlayerSessionData: the tables, the settings, the reward list and the
// battle id go too.
void PetDataSet::clear() {
    petConstModel = nullptr;
    petDungeonModelDict = {};
    petModelDict = {};
    petLevelModelDict = {};
    petEffectModelDict = {};
    petShopModelDict = {};
    petDungeonRewardModelDict = {};
    petDungeonBossModelDict = {};
    petSkinModelDict = {};
    ClearPlayerSessionData();
    RewardList.clear();
    BattleId = 0;
}

}  // namespace features
