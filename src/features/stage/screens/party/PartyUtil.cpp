/*
 * Keeps the line-up under edit in static state, so all callers share one copy: a map from slot
 * number to hero entry, plus the captain preset and the familiar. Loading a party or a preset
 * replaces the whole map, and later edits act on single slots. Each entry remembers the level and
 * awakening read when it was made, and the change checks compare them with the hero's current
 * data.
 */
#include "features/stage/screens/party/PartyUtil.h"

#include "features/heroes/data/Hero.h"
#include "features/heroes/data/HeroDataSet.h"
#include "features/stage/data/PartyDataSet.h"

namespace features {

namespace {
int levelOf(const Hero& hero) { return hero.GetHeroLevel(PartyType::None); }
}  // namespace

void PartyUtil::SimpleHeroData::UpdateHeroData(const SimpleHeroData& data) {
    // The mark is only set here, so a second update that changes nothing keeps an earlier change
    // pending.
    if (data.id != id || data.level != level || data.awake != awake) isChanged = true;
    id = data.id, level = data.level, awake = data.awake;
}

bool PartyUtil::SimpleHeroData::CheckDataChanged() {
    if (isChanged) {
        isChanged = false;
        return true;
    }
    if (id == 0) return false;
    auto hero = HeroDataSet::getHero(id);
    if (!hero) return false;
    // Growth is compared but not stored, so a grown hero reports a change on each call until its
    // entry is replaced.
    return levelOf(*hero) != level || hero->awake != awake;
}

PartyUtil::SimpleHeroData PartyUtil::entryFor(int heroId) {
    SimpleHeroData d;
    if (heroId == 0) return d;
    d.id = heroId;
    // A hero that is not found keeps its id, with level and awakening 0.
    if (auto hero = HeroDataSet::getHero(heroId)) d.level = levelOf(*hero), d.awake = hero->awake;
    return d;
}

void PartyUtil::SetPartyData(const Party& party) {
    captainPresetId = party.captain_preset_id;
    familiarId = party.familiar_id;
    _slotHeroDataMap.clear();
    for (auto& [slot, id] : party.heroMap) _slotHeroDataMap[slot] = entryFor(id);
}

void PartyUtil::SetPartyPresetData(const PartyPreset& preset) {
    captainPresetId = preset.captain_preset_id;
    familiarId = preset.familiar_id;
    _slotHeroDataMap.clear();
    for (size_t i = 0; i < preset.heroList.size(); ++i)
        _slotHeroDataMap[static_cast<int>(i) + 1] = entryFor(preset.heroList[i]);
}

int PartyUtil::GetPartyMember(int slotId) {
    auto it = _slotHeroDataMap.find(slotId);
    return it == _slotHeroDataMap.end() ? 0 : it->second.id;
}

std::vector<int> PartyUtil::heroList() {
    std::vector<int> ids;
    for (auto& [slot, d] : _slotHeroDataMap) ids.push_back(d.id);
    return ids;
}

bool PartyUtil::IsContainHero(int heroId) {
    for (auto& [slot, d] : _slotHeroDataMap)
        if (d.id == heroId) return true;
    return false;
}

std::vector<int> PartyUtil::SetPartyMember(int targetSlotIdx, int heroId) {
    // The target's entry is copied first: the swap below must not read it after it has been replaced.
    SimpleHeroData target = _slotHeroDataMap[targetSlotIdx];
    SimpleHeroData incoming = entryFor(heroId);
    // With hero 10 in slot 1 and hero 20 in slot 3, placing 20 into slot 1 moves 10 to slot 3 and
    // returns 1 and 3, plus any slot whose hero has grown. Hero 0 skips the swap and just empties
    // the target.
    if (heroId != 0)
        for (auto& [slot, d] : _slotHeroDataMap)
            if (d.id == heroId) {
                d.UpdateHeroData(target);
                break;
            }
    _slotHeroDataMap[targetSlotIdx].UpdateHeroData(incoming);
    std::vector<int> changed;
    for (auto& [slot, d] : _slotHeroDataMap)
        if (d.CheckDataChanged()) changed.push_back(slot);
    return changed;
}

void PartyUtil::RemovePartyMember(int slotId) { _slotHeroDataMap[slotId] = SimpleHeroData{}; }

void PartyUtil::ClearHero() {
    for (auto& [slot, d] : _slotHeroDataMap) d = SimpleHeroData{};
    // Slots the loaded party did not have are added empty, so heroList() then gives a 0 for each
    // place.
    for (int slot = 1; slot <= PartyDataSet::MAX_PARTY; ++slot) _slotHeroDataMap.try_emplace(slot);
}

void PartyUtil::Clear() {
    captainPresetId = 1;
    familiarId = 0;
    ClearHero();
}

bool PartyUtil::IsEqual(const std::vector<int>& heroIds, int captainPreset, int familiar) {
    // Order counts: the ids are compared slot by slot, with 0 for an empty slot.
    return heroList() == heroIds && captainPresetId == captainPreset && familiarId == familiar;
}

bool PartyUtil::CheckPartyChanged() {
    // Stops at the first changed slot, so marks on later slots stay for the next call.
    for (auto& [slot, d] : _slotHeroDataMap)
        if (d.CheckDataChanged()) return true;
    return false;
}

}  // namespace features
