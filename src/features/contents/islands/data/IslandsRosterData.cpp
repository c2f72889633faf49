// The season roster with its heroes' persistent health, the numbered party slots, the season's bans and the
// medicine and free-heal replies.
#include <algorithm>

#include "features/battle/battle/records/CombatUnitInfo.h"
#include "features/battle/battle/records/StatLayers.h"
#include "features/battle/data/BattleParse.h"
#include "features/contents/islands/data/IslandsDataSet.h"
#include "features/contents/islands/data/IslandsRules.h"
#include "features/heroes/data/Hero.h"
#include "features/heroes/data/HeroDataSet.h"
#include "features/heroes/logic/HeroListManager.h"
#include "features/player/data/PlayerDataSet.h"
#include "features/stage/data/PartyDataSet.h"
#include "foundation/core/CSave.h"
#include "foundation/core/Locale.h"
#include "foundation/core/ZUtil.h"

namespace features {

using engine::Json;
using foundation::CSave;
using foundation::Locale;
namespace ij = islands_json;

// ---------------------------------------------------------------------------------------------------------------
// Roster

int IslandsDataSet::RosterSlotCount() { return IslandsRosterRules::ClampSlotCount(_rosterSlotCount); }

bool IslandsDataSet::IsRosterConfirmed() { return _playerIslands && _playerIslands->roster_confirmed == 1; }

// A positive limit taken from a reply by ApplyResetHeroLimit wins over the configured one. With
// neither at hand the maximum is 0, so no resets remain.
int IslandsDataSet::GetRosterResetMaxCount() {
    if (_resetHeroLimit > 0) return _resetHeroLimit;
    return _constModel ? _constModel->reset_hero_used_each : 0;
}

// Floored at 0: a limit of 3 with 5 resets used gives 0, not -2.
int IslandsDataSet::GetRosterResetRemainCount() {
    return std::max(0, GetRosterResetMaxCount() - (_playerIslands ? _playerIslands->reset_hero_used : 0));
}

// Slots count from 1 and the vector from 0, and a 0 marks an open place. With three selectable
// places and hero 12 in slot 2 the result is 0, 12, 0. Places beyond the selectable count are left
// out.
std::vector<int> IslandsDataSet::GetRosterSelectableHeroIds() {
    std::vector<int> ids(std::max(0, RosterSelectableCount()), 0);
    for (auto& place : _rosterList)
        if (place->hero_id > 0 && place->slot >= 1 && place->slot <= static_cast<int>(ids.size()))
            ids[place->slot - 1] = place->hero_id;
    return ids;
}

bool IslandsDataSet::IsRosterSelectableFull() {
    int n = RosterSelectableCount();
    // With nothing to select the roster counts as full. This must be decided here, because
    // IsFullOfEligible answers false for a count below 1.
    if (n < 1) return true;
    auto ids = GetRosterSelectableHeroIds();
    // A player who owns fewer heroes that may join than there are places is full once all of them are placed.
    return IslandsRosterRules::IsFullOfEligible(&ids, n, GetRosterEligibleHeroIds());
}

int IslandsDataSet::GetRosterHeroId(int slot) {
    for (auto& place : _rosterList)
        if (place->slot == slot) return place->hero_id;
    return 0;
}

bool IslandsDataSet::IsRosterHero(int heroId) {
    if (heroId < 1) return false;
    return std::any_of(_rosterList.begin(), _rosterList.end(), [&](const auto& p) { return p->hero_id == heroId; });
}

// Banned heroes are left out, so IsRosterSelectableFull does not wait for a hero who may not join.
std::vector<int> IslandsDataSet::GetRosterEligibleHeroIds() {
    std::vector<int> ids;
    for (auto& hero : GetRosterPickerHeroes(true)) ids.push_back(hero->hero_id);
    return ids;
}

std::vector<Ref<Hero>> IslandsDataSet::GetRosterPickerHeroes(bool excludeBanned) {
    std::vector<Ref<Hero>> out;
    for (auto& hero : HeroListManager::HaveHeroList()) {
        // A hero without an id or a model is passed over, so callers may read both from each entry
        // of the result.
        if (!hero || hero->hero_id <= 0 || !hero->heroModel()) continue;
        if (excludeBanned && IsHeroBanned(hero->hero_id)) continue;
        out.push_back(hero);
    }
    return out;
}

Ref<::features::PlayerIslandsHero> IslandsDataSet::GetPlayerIslandsHero(int heroId) {
    for (auto& h : _playerIslandsHeroList)
        if (h->hero_id == heroId) return h;
    return nullptr;
}

bool IslandsDataSet::IsPlayerHeroDying(int heroId) {
    auto h = GetPlayerIslandsHero(heroId);
    return h && h->IsDying();
}

// Builds the hero list for confirming the roster. Each maximum comes from the ground stats first
// and from the persistent pool second; ids below 1 are dropped and the given order is kept.
std::string IslandsDataSet::MakeRosterConfirmHeroesJson(const std::vector<int>& heroIds) {
    std::vector<int> ids;
    for (int id : heroIds)
        if (id >= 1) ids.push_back(id);
    // Second source for a maximum: the last known base from the pool, or 0 when the hero has no
    // record there.
    auto poolMax = [](int id) {
        auto s = GetPlayerIslandsHero(id);
        return s ? std::max<int64_t>(0, s->max_hp_base) : 0;
    };
    std::map<int, int64_t> maxima;
    for (auto& record : PartyDataSet::MakeIslandsHeroInfoListFromHeroIds(ids, CombatUnitType::hero)) {
        if (!record || record->m_unitModelId < 1) continue;
        auto stats = StatLayers::MakeGroundStat(*record, nullptr);
        int64_t max = 0;
        if (auto it = stats.find(foundation::StatType::MaxHp); it != stats.end())
            max = std::max<int64_t>(0, static_cast<int64_t>(it->second));
        // A stat that is missing or not positive is replaced by the pool's figure, so one bad
        // calculation does not hide a known maximum.
        maxima[record->m_unitModelId] = max > 0 ? max : poolMax(record->m_unitModelId);
    }
    std::vector<IslandsRosterHeroHp> entries;
    for (int id : ids) {
        auto it = maxima.find(id);
        // The pool is asked again here for heroes that got no entry in the map, because no unit
        // record was built for them.
        int64_t hp = it != maxima.end() && it->second >= 1 ? it->second : poolMax(id);
        // Current and maximum health are the same number, so a confirmed hero starts at full
        // health: a maximum of 1200 gives 1200 of 1200.
        entries.push_back({id, hp, hp});
    }
    return IslandsRosterRules::MakeHeroesJson(entries);
}

// Each section replaces its local state only when the reply carries it. An absent roster_list
// keeps the current roster, while an empty one clears it.
void IslandsDataSet::ApplyRosterResponse(const Json& json) {
    if (!json.isObject()) return;
    MergePlayerIslands(ij::object(json, "player_islands"));
    if (json.contains("roster_list")) {
        _rosterList.clear();
        // Rows without a slot or a hero are not kept, so an empty place is one that has no entry
        // at all. GetRosterHeroId then answers 0 for it.
        for (auto& place : ij::beans<IslandsRosterSlot>(ij::array(json, "roster_list")))
            if (place->slot > 0 && place->hero_id > 0) _rosterList.push_back(place);
        stableSort(_rosterList, [](const auto& a, const auto& b) { return a->slot < b->slot; });
    }
    if (json.contains("roster_slot_count"))
        _rosterSlotCount = IslandsRosterRules::ClampSlotCount(Bean::GetJsonInt(json, "roster_slot_count", 0));
    // The whole pool is replaced, so a reference taken earlier from GetPlayerIslandsHero no longer
    // belongs to it and must be fetched again.
    if (auto h = ij::array(json, "player_islands_hero"); h.isArray())
        _playerIslandsHeroList = ij::beans<::features::PlayerIslandsHero>(h);
    ApplyResetHeroLimit(json);
}

void IslandsDataSet::ClearRosterLocal() {
    _rosterList.clear();
    _playerIslandsHeroList.clear();
}

// The local roster is cleared first because ApplyRosterResponse leaves alone whatever the reply
// does not mention; without that, old heroes would survive a reset.
void IslandsDataSet::ApplyRosterResetResponse(const Json& json) {
    ClearRosterLocal();
    // Set before the reply is merged, so that the reply has the last word on the confirmed state.
    if (_playerIslands) _playerIslands->roster_confirmed = 0;
    if (json.isObject()) {
        ApplyRosterResponse(json);
        ApplyPartyGetResponse(json);
        ClearAllStationsLocal();
    } else {
        // Without a usable reply the reset is carried out locally: stations are cleared and the
        // party slots start again as empty shells.
        ClearAllStationsLocal();
        _partySlotDic.clear();
        EnsurePartySlotShells();
    }
    // Comes last because it copies a slot into the battle party, and the slots and the chosen slot
    // number may both have changed above.
    SyncIslandsBattlePartyFromSlot(GetBattlePartySlot());
}

// A negative limit is stored as 0, and 0 makes GetRosterResetMaxCount fall back to the configured
// value. A reply without the key keeps the earlier limit.
void IslandsDataSet::ApplyResetHeroLimit(const Json& json) {
    if (json.isObject() && json.contains("reset_hero_limit"))
        _resetHeroLimit = std::max(0, Bean::GetJsonInt(json, "reset_hero_limit", 0));
}

// Takes a row only when its id is the one the caller expects, and returns whether it was taken. A
// known hero is updated in place, so references to the record stay current; an unknown one is
// appended.
bool IslandsDataSet::UpsertPlayerIslandsHero(const Json& heroObj, int expectedHeroId) {
    if (!heroObj.isObject()) return false;
    int h = Bean::GetJsonInt(heroObj, "hero_id", 0);
    if (h < 1 || h != expectedHeroId) return false;
    if (auto state = GetPlayerIslandsHero(h)) {
        state->setdata(heroObj);
        return true;
    }
    _playerIslandsHeroList.push_back(Bean::makeBean<::features::PlayerIslandsHero>(heroObj));
    return true;
}

// Separates a missing value from a real 0, which a plain default could not do. Integers and text
// that reads as an integer are accepted; null, fractions and other kinds give an empty result.
std::optional<int> IslandsDataSet::TryGetJsonInt(const Json& json, std::string_view key) {
    if (!json.isObject() || !json.contains(key)) return std::nullopt;
    Json v = json[key];
    if (v.isNull()) return std::nullopt;
    if (v.isInteger()) return v.asInt();
    if (v.isText()) return Bean::TryTextInt(v.text());
    return std::nullopt;
}

// ---------------------------------------------------------------------------------------------------------------
// Party slots

void IslandsDataSet::EnsurePartySlotShells() {
    // Only absent numbers get a shell, so calling this again never wipes a slot that is already
    // filled.
    for (int n = 1; n <= GetMaxTeamBattleCount(); ++n)
        if (!_partySlotDic.count(n)) _partySlotDic[n] = std::make_shared<IslandsPartySlot>(n);
}

// An unknown slot yields a new object that is not in the dictionary. Changes to it are lost unless
// the caller stores it, as SetPartySlotHeroIds does.
std::shared_ptr<IslandsPartySlot> IslandsDataSet::GetPartySlot(int slot) {
    auto it = _partySlotDic.find(slot);
    return it != _partySlotDic.end() ? it->second : std::make_shared<IslandsPartySlot>(slot);
}

std::vector<int> IslandsDataSet::GetPartySlotHeroIds(int slot) {
    auto s = GetPartySlot(slot);
    // A slot without a list reads as MAX_HERO zeros, so callers can go through positions without
    // first testing for an empty list.
    return s->heroIds.empty() ? std::vector<int>(IslandsPartySlot::MAX_HERO, 0) : s->heroIds;
}

void IslandsDataSet::SetPartySlotHeroIds(int slot, const std::vector<int>& heroIds) {
    auto s = GetPartySlot(slot);
    s->slot = slot;
    // The list is brought to a fixed length: short input is padded with 0 and ids beyond MAX_HERO
    // are dropped. Positions are kept, so a 0 in the middle stays an open place.
    s->heroIds.assign(IslandsPartySlot::MAX_HERO, 0);
    for (size_t k = 0; k < heroIds.size() && k < IslandsPartySlot::MAX_HERO; ++k) s->heroIds[k] = heroIds[k];
    // Needed for a slot that GetPartySlot has just created; for a known slot it stores the same
    // object again.
    _partySlotDic[slot] = s;
    // The battle party mirrors one slot, so it is refreshed only when the changed slot is the
    // edited or the chosen one.
    if (slot == EditingPartySlot || slot == GetBattlePartySlot()) SyncIslandsBattlePartyFromSlot(slot);
}

bool IslandsDataSet::IsHeroInOtherPartySlot(int heroId, int editingSlot) {
    if (heroId < 1) return false;
    // The edited slot is skipped, so a hero can change position within their own party without
    // being reported as taken.
    for (auto& [n, s] : _partySlotDic)
        if (n != editingSlot && std::find(s->heroIds.begin(), s->heroIds.end(), heroId) != s->heroIds.end())
            return true;
    return false;
}

bool IslandsDataSet::CanSetIslandsPartyHero(int heroId, int editingSlot) {
    return IsRosterHero(heroId) && !IsHeroBanned(heroId) && !IsHeroInOtherPartySlot(heroId, editingSlot);
}

// The limit is the larger of the two counts, and a number outside it becomes 1 rather than the
// nearest valid slot. With a limit of 3, slot 5 gives 1, not 3.
int IslandsDataSet::ClampPartySlot(int slot) {
    int m = std::max(PartyUnlockCount(), GetMaxTeamBattleCount());
    return slot >= 1 && slot <= m ? slot : 1;
}

// The player id is part of the key, so accounts on one device keep separate choices. Without a
// player the id is 0.
std::string IslandsDataSet::GetBattlePartySlotSaveKey() {
    auto p = PlayerDataSet::getPlayer();
    return std::string(BATTLE_PARTY_SLOT_SAVE_KEY) + "_" + std::to_string(p ? p->id : 0);
}

int IslandsDataSet::LoadBattlePartySlot() {
    _battlePartySlot = ClampPartySlot(CSave::GetInt(GetBattlePartySlotSaveKey(), 1));
    return _battlePartySlot;
}

// A field below 1 means the choice has not been loaded yet. A loaded one is clamped on each read,
// since the counts behind the limit can change after it was set.
int IslandsDataSet::GetBattlePartySlot() {
    return _battlePartySlot >= 1 ? ClampPartySlot(_battlePartySlot) : LoadBattlePartySlot();
}

void IslandsDataSet::SetBattlePartySlot(int slot) {
    _battlePartySlot = ClampPartySlot(slot);
    CSave::SetInt(GetBattlePartySlotSaveKey(), _battlePartySlot);
    SyncIslandsBattlePartyFromSlot(_battlePartySlot);
}

void IslandsDataSet::TryApplyBattlePartySlotFromJson(const Json& json) {
    if (!json.isObject()) return;
    // The names are tried in this order and the first one holding a number ends the search. If
    // that number is 0 or less the current choice stays, and later names are not looked at.
    for (auto key : {"battle_party_slot", "battle_slot", "attack_party_slot"}) {
        if (!ij::hasNumber(json, key)) continue;
        int v = Bean::GetJsonInt(json, key, 0);
        if (v > 0) {
            _battlePartySlot = ClampPartySlot(v);
            CSave::SetInt(GetBattlePartySlotSaveKey(), _battlePartySlot);
        }
        return;
    }
}

int IslandsDataSet::CurrentBattleAttackSlot() {
    return _battleAttackSlot >= 1 ? ClampPartySlot(_battleAttackSlot) : GetBattlePartySlot();
}

int IslandsDataSet::LastAttackSlot() {
    return _lastAttackSlot >= 1 ? ClampPartySlot(_lastAttackSlot) : GetBattlePartySlot();
}

// Creates the battle party once and leaves an existing one untouched. The captain preset and the
// heroes are taken from the basic party or, without one, the arena party; with neither, the preset
// is 1 and there are no heroes.
void IslandsDataSet::EnsureIslandsParty() {
    if (PartyDataSet::GetParty(PartyType::IslandsBattle)) return;
    auto party = engine::makeRef<Party>();
    party->partyType = PartyType::IslandsBattle;
    party->familiar_id = 0;
    auto source = PartyDataSet::GetParty(PartyType::Basic);
    if (!source) source = PartyDataSet::GetParty(PartyType::Arena);
    party->captain_preset_id = source ? source->captain_preset_id : 1;
    if (source)
        for (auto& [pos, id] : source->heroMap) party->heroMap[pos] = id;
    PartyDataSet::SetParty(party);
}

void IslandsDataSet::SyncIslandsBattlePartyFromSlot(int slot) {
    EnsureIslandsParty();
    auto party = PartyDataSet::GetParty(PartyType::IslandsBattle);
    auto ids = GetPartySlotHeroIds(slot);
    // All six positions are written, with 0 where the slot has no hero, so nobody from a
    // previously copied slot lingers. Position 1 reads index 0.
    for (int pos = 1; pos <= 6; ++pos) party->heroMap[pos] = pos - 1 < static_cast<int>(ids.size()) ? ids[pos - 1] : 0;
    party->familiar_id = 0;
    // The copied slot becomes the edited one, so later changes to it through SetPartySlotHeroIds
    // reach the battle party as well.
    EditingPartySlot = slot;
}

void IslandsDataSet::ApplyPartyResponse(const Json& json) {
    if (!json.isObject()) return;
    // Read before the battle slot is applied, because ClampPartySlot uses this count; a stale
    // count could turn a newly unlocked slot into 1.
    _partyUnlockCount = ij::hasNumber(json, "party_unlock_count") ? Bean::GetJsonInt(json, "party_unlock_count", 0)
                                                                  : GetMaxTeamBattleCount();
    EnsurePartySlotShells();
    TryApplyBattlePartySlotFromJson(json);
    if (auto list = ij::array(json, "party_list"); list.isArray())
        for (Json e : list.elements()) {
            auto s = IslandsPartySlot::Parse(e);
            // A listed slot replaces its shell or earlier content, and slots not listed keep what
            // they had.
            if (s->slot > 0) _partySlotDic[s->slot] = std::make_shared<IslandsPartySlot>(*s);
        }
}

// Clearing first makes the reply a full replacement: slots it does not list come back as empty
// shells, whereas ApplyPartyResponse alone would keep their heroes.
void IslandsDataSet::ApplyPartyGetResponse(const Json& json) {
    _partySlotDic.clear();
    ApplyPartyResponse(json);
}

Ref<IslandsPartyStatusHero> IslandsDataSet::GetPartyStatusHero(int partySlot, int heroId) {
    if (partySlot < 1 || heroId < 1) return nullptr;
    for (auto& s : _partyStatusList) {
        // Rows without a hero list are passed over. The first row of this slot that has one
        // decides, even if the hero is not in it.
        if (s->slot != partySlot || !s->hasHeroList) continue;
        for (auto& h : s->heroes)
            if (h->hero_id == heroId) return h;
        return nullptr;
    }
    return nullptr;
}

// Copies health from the party status rows into the persistent pool. Current health is taken as it
// comes, while a missing maximum or status leaves the known value in place.
void IslandsDataSet::MergePartyStatusHeroesIntoGlobalPool() {
    for (auto& s : _partyStatusList) {
        if (!s->hasHeroList) continue;
        for (auto& h : s->heroes) {
            if (h->hero_id < 1) continue;
            if (auto state = GetPlayerIslandsHero(h->hero_id)) {
                state->hp = h->hp;
                if (h->max_hp_base >= 1) state->max_hp_base = h->max_hp_base;
                if (!h->status.empty()) state->status = h->status;
            } else if (h->max_hp_base >= 1) {
                auto fresh = engine::makeRef<::features::PlayerIslandsHero>();
                fresh->hero_id = h->hero_id;
                fresh->max_hp_base = h->max_hp_base;
                fresh->hp = h->hp;
                fresh->hp_cap_ratio = 1.0f;
                fresh->status = h->status.empty() ? "normal" : h->status;
                _playerIslandsHeroList.push_back(fresh);
            }
        }
    }
}

// ---------------------------------------------------------------------------------------------------------------
// Bans and hero rows

void IslandsDataSet::ApplyBanList(const Json& banArr) {
    _banList = ij::beans<IslandsBanModel>(banArr);
    RebuildBanSetsFromConfig();
}

// Derives both sets from the ban rows, comparing the type without regard to case. The details hold
// a hero id or a buff name depending on the type; rows of other types and unreadable details add
// nothing.
void IslandsDataSet::RebuildBanSetsFromConfig() {
    _banHeroSet.clear();
    _banBuffSet.clear();
    auto lower = [](std::string s) {
        // The cast to unsigned char is required, because tolower is undefined for negative char
        // values.
        for (char& c : s) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
        return s;
    };
    for (auto& row : _banList) {
        if (row->ban_type.empty() || row->ban_details.empty()) continue;
        auto type = lower(row->ban_type);
        if (type == "hero") {
            int id = IslandsConstModel::ParseInt(row->ban_details);
            if (id > 0) _banHeroSet.insert(id);
        } else if (type == "buff") {
            auto buff = foundation::ZUtil::stringToEnum<BuffType>(row->ban_details, BuffType::None);
            if (buff != BuffType::None) _banBuffSet.insert(buff);
        }
    }
}

// Adds to the sets without touching the ban rows, so these bans last until
// RebuildBanSetsFromConfig next clears the sets.
void IslandsDataSet::AddBattleBans(const std::vector<int>& heroIds, const std::vector<BuffType>& buffs) {
    for (int id : heroIds)
        if (id > 0) _banHeroSet.insert(id);
    for (auto b : buffs)
        if (b != BuffType::None) _banBuffSet.insert(b);
}

Ref<HeroModel> IslandsDataSet::GetHeroModel(int heroId) {
    // The season's own model takes precedence over the general hero table.
    if (auto* row = _heroModelDic.find(heroId)) return *row;
    return HeroDataSet::getHeroModel(heroId);
}

bool IslandsDataSet::CanConcentrate(int heroId) {
    return heroId >= 1 && !IsHeroBanned(heroId) && HeroDataSet::IsActiveHero(heroId);
}

// ---------------------------------------------------------------------------------------------------------------
// Medicine and free heal

int IslandsDataSet::GetFreeHealDailyMaxTimes() {
    // A limit from a reply is honoured even when it is 0, which means no free heals. Only without
    // one does the configuration count, where a value below 1 stands for 2.
    if (_freeHealDailyMaxTimes) return std::max(0, *_freeHealDailyMaxTimes);
    int c = GetConstModel()->free_heal_daily_max_times;
    return c < 1 ? 2 : c;
}

int IslandsDataSet::GetFreeHealRemainCount() {
    // The remaining count from a reply is preferred to subtracting. Otherwise a limit of 2 with 1
    // used leaves 1.
    if (_freeHealRemain) return std::max(0, *_freeHealRemain);
    return std::max(0, GetFreeHealDailyMaxTimes() - (_playerIslands ? _playerIslands->free_heal_used : 0));
}

std::string IslandsDataSet::GetFreeHealConfirmText() {
    return Locale::format(Locale::get("ISLANDS.PARTY_FREE_HEAL_CONFIRM",
                                      "是否使用免费恢复，使所有登岛英雄恢复满血并解除虚弱状态？\n今日剩余{0}次"),
                          {std::to_string(GetFreeHealRemainCount())});
}

std::string IslandsDataSet::FormatFreeHealCountText(int remain, int dailyMax) {
    return Locale::format(Locale::get("ISLANDS.PARTY_FREE_HEAL_COUNT", "免费恢复({0}/{1})"),
                          {std::to_string(remain), std::to_string(dailyMax)});
}

// Values the reply does not carry keep their earlier state, while an explicit 0 is stored as 0.
void IslandsDataSet::ApplyFreeHealMeta(const Json& json) {
    if (auto v = TryGetJsonInt(json, "free_heal_remain")) _freeHealRemain = *v;
    if (auto v = TryGetJsonInt(json, "free_heal_daily_max_times")) _freeHealDailyMaxTimes = *v;
}

// The result tells whether the expected hero was updated. The wallet is merged before that is
// known, so it changes even when the answer is false.
bool IslandsDataSet::ApplyMedicineResponse(const Json& json, int expectedHeroId) {
    if (!json.isObject()) return false;
    if (auto w = ij::object(json, "player_islands_wallet"); w.isObject()) MergeWallet(w);
    Json h = json["player_islands_hero"];
    if (h.isObject()) return UpsertPlayerIslandsHero(h, expectedHeroId);
    // The heroes may also come as an array; the search stops at the first row with the expected id
    // and ignores the others.
    if (h.isArray())
        for (Json e : h.elements())
            if (e.isObject() && UpsertPlayerIslandsHero(e, expectedHeroId)) return true;
    return false;
}

void IslandsDataSet::ApplyPartyFreeHealResponse(const Json& json) {
    if (!json.isObject()) return;
    MergePlayerIslands(ij::object(json, "player_islands"));
    // Applied after the player record is merged, so a used count at the top level overrides the
    // one inside player_islands.
    if (auto used = TryGetJsonInt(json, "free_heal_used")) {
        if (!_playerIslands) _playerIslands = engine::makeRef<::features::PlayerIslands>();
        _playerIslands->free_heal_used = std::max(0, *used);
    }
    ApplyFreeHealMeta(json);
    // Each row is checked against its own id, so every row with a valid id is taken. Heroes not
    // listed keep their health.
    if (auto list = ij::array(json, "hero_list"); list.isArray())
        for (Json e : list.elements())
            if (e.isObject())
                if (auto id = TryGetJsonInt(e, "hero_id"); id && *id > 0) UpsertPlayerIslandsHero(e, *id);
}

}  // namespace features
