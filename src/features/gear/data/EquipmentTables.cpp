/*
 * Implements the behaviour of equipment records: linking them to their table rows, reading presets
 * and crests from json, and working out stats and orb costs. Rows are looked up in
 * EquipmentDataSet, some once when a record is built or read and others at each call, so the
 * tables must be loaded before any piece is made. The stat methods return separate maps for base
 * stats, crests and the owning bonus, which the caller combines.
 */
#include "features/gear/data/EquipmentTables.h"

#include <fmt/format.h>

#include "features/gear/data/EquipmentDataSet.h"
#include "foundation/core/ZUtil.h"

namespace features {

using foundation::ZUtil;

const EquipmentData EquipmentData::Default{};

// Both rows are looked up once and kept. An unknown id or tier leaves the matching reference
// empty, and an object built before the tables load is not filled in later.
EquipmentData::EquipmentData(int id, int t, EquipRarity r) : modelId(id), tier(t), rarity(r) {
    model = EquipmentDataSet::GetModel(id);
    tierModel = EquipmentDataSet::GetTierModel(id, t);
}

EquipmentData::EquipmentData(const PlayerEquipment& piece)
    : EquipmentData(piece.equipment_id, piece.tier, piece.rarity) {}

// Sums when the stat is already there, so pieces or crests raising the same stat add up.
// StatType::None is dropped here, which lets callers pass unused stat columns unchecked.
void addStat(Dict<StatType, BBNumber>& map, StatType stat, const BBNumber& value) {
    if (stat == StatType::None) return;
    if (auto* v = map.find(stat))
        *v = *v + value;
    else
        map.set(stat, value);
}

PlayerEquipmentCrest::PlayerEquipmentCrest(int id, bool lock) : crestValueProbId(id), isLock(lock) {
    // Id 0 stands for an empty slot and gets no row.
    if (id != 0) valueProbModel = EquipmentDataSet::GetCrestValueProbModel(id);
}

namespace {
bool isRatioStat(StatType s) {
    switch (s) {
        case StatType::Atk:
        case StatType::MaxHp:
        case StatType::Def:
        case StatType::Penetration:
        case StatType::CritProb:
        case StatType::CritMag:
        case StatType::CritRes:
        case StatType::SkillProb:
            return true;
        default:
            return false;
    }
}
}  // namespace

// A share of 0.125 reads "12.5%"; an empty slot gives an empty text.
std::string PlayerEquipmentCrest::GetStatValueStr() const {
    if (!valueProbModel) return "";
    float v = valueProbModel->value;
    // A share reads as its per-cent figure in full (the shortest form that gives the value back), with no grouping
    // and no cut of its decimals; any other stat as an amount with at most two decimals.
    if (isRatioStat(valueProbModel->stat_type)) return fmt::format("{}%", v * 100.0f);
    return ZUtil::commaNotation(v, 2);
}

// A piece made without json has preset 0 unlocked and no other.
PlayerEquipment::PlayerEquipment(int equipmentId, int t, EquipRarity r)
    : equipment_id(equipmentId), tier(t), rarity(r), unlockPresetIdList{0} {
    model = EquipmentDataSet::GetModel(equipmentId);
}

// Can be run again on a piece with a partial record: preset and crest keys missing from the json
// keep their present values.
void PlayerEquipment::setdata(const engine::Json& json) {
    Bean::setdata(json);
    if (auto text = GetJsonText(json, "unlock_preset_id_list")) {
        // The text replaces the list as a whole: "0 2" gives presets 0 and 2, repeated spaces are
        // skipped, and an empty text leaves none unlocked.
        unlockPresetIdList.clear();
        size_t start = 0;
        while (start <= text->size()) {
            size_t end = text->find(' ', start);
            if (end == std::string::npos) end = text->size();
            if (end > start) {
                auto piece = text->substr(start, end - start);
                try {
                    unlockPresetIdList.push_back(std::stoi(piece));
                } catch (const std::exception&) {
                    engine::fail("unlock_preset_id_list holds \"" + piece + "\", which is no preset");
                }
            }
            start = end + 1;
        }
    }
    for (int p = 0; p < 3; ++p)
        for (int s = 0; s < 3; ++s) {
            // In the keys presets count from 0 but crests from 1, so crestArr[0][0] is read from
            // "preset_0_crest_value_prob_id_1".
            auto idKey = fmt::format("preset_{}_crest_value_prob_id_{}", p, s + 1);
            auto lockKey = fmt::format("preset_{}_crest_lock_{}", p, s + 1);
            int id = json.contains(idKey) ? GetJsonInt(json, idKey, 0) : crestArr[p][s].crestValueProbId;
            bool lock =
                json.contains(lockKey) && !json[lockKey].isNull() ? json[lockKey].asBool() : crestArr[p][s].isLock;
            // Built anew instead of edited, so that the crest's table row always matches its id.
            crestArr[p][s] = PlayerEquipmentCrest(id, lock);
        }
    // Must follow Bean::setdata, which reads equipment_id.
    model = EquipmentDataSet::GetModel(equipment_id);
    // Looks at the active preset only; crests in the other two don't count as opened.
    isCrestOpened = false;
    if (preset_id >= 0 && preset_id < 3)
        for (auto& c : crestArr[preset_id])
            if (c.statType() != StatType::None) isCrestOpened = true;
}

// Slots count from 0 within the active preset. An index or preset out of range yields a shared
// empty crest, so the reference is valid either way.
const PlayerEquipmentCrest& PlayerEquipment::GetCrest(int idx) const {
    static const PlayerEquipmentCrest empty;
    if (preset_id < 0 || preset_id > 2 || idx < 0 || idx > 2) return empty;
    return crestArr[preset_id][idx];
}

// Checks only as many slots as the tier and rarity grant, at most three. With no slots or no data
// row there is nothing unlocked, and the answer is true.
bool PlayerEquipment::IsAllCrestLock() const {
    auto row = EquipmentDataSet::GetDataModel(tier, rarity);
    int n = row ? row->crest_count : 0;
    for (int i = 0; i < n && i < 3; ++i)
        if (!GetCrest(i).isLock) return false;
    return true;
}

// The price depends on how many crests are locked, not on which: locks on the first and third slot
// give crest_orb_lock_2. With all three locked the cost is 0.
int PlayerEquipment::GetCrestOrbCost() const {
    auto row = EquipmentDataSet::GetDataModel(tier, rarity);
    if (!row) return 0;
    int locked = 0;
    for (int i = 0; i < 3; ++i)
        if (GetCrest(i).isLock) ++locked;
    switch (locked) {
        case 0:
            return row->crest_orb;
        case 1:
            return row->crest_orb_lock_1;
        case 2:
            return row->crest_orb_lock_2;
        default:
            return 0;
    }
}

bool PlayerEquipment::IsUnlockPreset(int presetId) const {
    for (int id : unlockPresetIdList)
        if (id == presetId) return true;
    return false;
}

// Rarity 1 yields the main and first sub stat, 2 or higher all three. The tier row is looked up by
// the piece's own id only.
Dict<StatType, BBNumber> PlayerEquipment::GetEquipmentStats() const {
    Dict<StatType, BBNumber> out;
    auto row = EquipmentDataSet::GetTierModel(equipment_id, tier);
    if (!row || !model) return out;
    addStat(out, model->stat_main, BBNumber(row->stat_main));
    if (static_cast<int>(rarity) >= 1) addStat(out, model->stat_sub_1, BBNumber(row->stat_sub_1));
    if (static_cast<int>(rarity) >= 2) addStat(out, model->stat_sub_2, BBNumber(row->stat_sub_2));
    return out;
}

// Counts the crests of the active preset, so switching presets changes the result.
Dict<StatType, BBNumber> PlayerEquipment::GetCrestStats() const {
    Dict<StatType, BBNumber> out;
    for (int i = 0; i < 3; ++i) {
        auto& c = GetCrest(i);
        if (c.statType() != StatType::None) addStat(out, c.statType(), BBNumber(c.StatValue()));
    }
    return out;
}

// The model says which stat is raised, the tier and rarity row by how much.
Dict<StatType, BBNumber> PlayerEquipment::GetEquipOwnStat() const {
    Dict<StatType, BBNumber> out;
    auto row = EquipmentDataSet::GetDataModel(tier, rarity);
    if (!row || !model) return out;
    addStat(out, model->stat_own, BBNumber(row->stat_own_value));
    return out;
}

// Reading a view already stores the collection entry it carries and renews the collection bonus.
// The piece or orbs wait until the view is passed to EquipmentDataSet::UpdateEquipmentView.
void EquipmentView::setdata(const engine::Json& json) {
    Bean::setdata(json);
    if (json.contains(PlayerEquipmentCollection::KEY) && json[PlayerEquipmentCollection::KEY].isObject())
        EquipmentDataSet::SetEquipmentCollection(json[PlayerEquipmentCollection::KEY]);
}

Ref<EquipmentModel> EquipmentView::getModel() const { return EquipmentDataSet::GetModel(equipment_id); }

}  // namespace features
