// The attack as the data set keeps it: what the start reply says of the heroes, the guards and the bans, the two
// battle queues with their persisted health, and what the end reply writes back into the roster and the map.
#include <cctype>
#include <charconv>
#include <cmath>
#include <set>

#include "features/battle/battle/records/IslandsGuardRecords.h"
#include "features/contents/islands/data/IslandsDataSet.h"
#include "features/contents/islands/data/IslandsRules.h"
#include "features/heroes/data/HeroDataSet.h"
#include "features/heroes/data/HeroTables.h"
#include "features/stage/data/PartyDataSet.h"
#include "foundation/core/Locale.h"
#include "foundation/core/ZUtil.h"

namespace features {

using engine::Json;
using foundation::Locale;
namespace ij = islands_json;

namespace {

/// A number of the reply: numbers as they are, texts that hold one, else 0.
double numberAt(const Json& obj, std::string_view key) {
    if (!obj.isObject()) return 0;
    Json v = obj[key];
    try {
        if (v.isNumber() || v.isText()) return v.asDouble();
    } catch (...) {
    }
    return 0;
}

// The maximum sits under a different key by side: the heroes' states carry max_hp_base, the
// guards' list carries max_hp. An entry without a readable hero_id gets id 0.
IslandsBattleHpEntry entryOf(const Json& e, const char* maxKey) {
    return {IslandsDataSet::TryGetJsonInt(e, "hero_id").value_or(0), numberAt(e, "hp"), numberAt(e, maxKey)};
}

}  // namespace

// ---------------------------------------------------------------------------------------------------------------
// Start

void IslandsDataSet::ApplyAttackStart(const Json& r) {
    // A reply that is no object leaves the previous attack's token, duration, ratios and bans as
    // they were. Otherwise this must run before PrepareBattleQueues, which reads the ratio maps
    // and the bans set here.
    if (!r.isObject()) return;
    _battleToken = Bean::GetJsonText(r, "battle_token");
    // A missing duration is stored as 0, which GetAttackDuration reads as a cue to ask the const
    // table.
    _battleAttackDuration = Bean::GetJsonInt(r, "attack_duration", 0);
    ApplyAttackStartHeroStates(ij::array(r, "hero_states"));
    if (auto w = ij::object(r, "player_islands_wallet"); w.isObject()) ApplyWallet(w);
    ApplyBattleConstBans(ij::object(r, "const"));
    ApplyAttackStartNpc(ij::object(r, "npc"));
}

void IslandsDataSet::ApplyAttackStartHeroStates(const Json& heroStates) {
    // Cleared before the kind check, so ratios of an earlier attack can't leak into this one; with
    // the map empty, GetAttackerHpRatiosOrFallback computes them from the roster.
    _battleAttackerHpRatios.clear();
    if (!heroStates.isArray()) return;
    std::vector<IslandsBattleHpEntry> entries;
    for (Json e : heroStates.elements()) {
        if (!e.isObject()) continue;
        auto entry = entryOf(e, "max_hp_base");
        entries.push_back(entry);
        // The roster row is updated from the same entry, so the fallback ratios and the later end
        // reply start from the health the server has just stated. Entries without a valid id don't
        // reach the roster.
        if (entry.hero_id > 0) UpsertPlayerIslandsHero(e, entry.hero_id);
    }
    CopyHpRatios(IslandsBattleHpRules::BuildRatioMap(entries), _battleAttackerHpRatios);
}

void IslandsDataSet::ApplyBattleConstBans(const Json& constObj) {
    // The sets are rebuilt before the kind check, so a reply without a const object still ends
    // with the configured bans. The reply's own bans come on top of them through AddBattleBans.
    RebuildBanSetsFromConfig();
    if (!constObj.isObject()) return;
    std::vector<int> heroes;
    std::vector<BuffType> buffs;
    if (auto ids = ij::array(constObj, "banned_hero_ids"); ids.isArray())
        for (Json e : ids.elements()) {
            try {
                // A value that doesn't convert throws and is skipped alone; the ids after it are
                // still read.
                int v = e.asInt();
                if (v > 0) heroes.push_back(v);
            } catch (...) {
            }
        }
    if (auto names = ij::array(constObj, "banned_buffs"); names.isArray())
        for (Json e : names.elements()) {
            std::string text;
            try {
                text = e.asText();
            } catch (...) {
                continue;
            }
            auto buff = foundation::ZUtil::parseEnum<BuffType>(text);
            // An unknown name parses to nothing, and None is dropped too, since it names no buff
            // to ban.
            if (buff && *buff != BuffType::None) buffs.push_back(*buff);
        }
    AddBattleBans(heroes, buffs);
}

void IslandsDataSet::ApplyAttackStartNpc(const Json& npc) {
    // Emptied first for the same reason as the attackers' map: what stays empty here is later
    // taken from the selected island.
    _battleDefenderHpRatios.clear();
    if (!npc.isObject()) return;
    auto island = GetSelectedIsland();
    // The reply's list wins over the ratios stored on the island. The island's copy is used here
    // when no list came; an empty list leaves the map empty, and GetDefenderHpRatiosOrFallback
    // then falls back to the island anyway.
    if (auto list = ij::array(npc, "hp_list"); list.isArray()) {
        std::vector<IslandsBattleHpEntry> entries;
        for (Json e : list.elements())
            if (e.isObject()) entries.push_back(entryOf(e, "max_hp"));
        CopyHpRatios(IslandsBattleHpRules::BuildRatioMap(entries), _battleDefenderHpRatios);
    } else if (island && !island->guardHpRatios.empty()) {
        CopyHpRatios(island->guardHpRatios, _battleDefenderHpRatios);
    }
    // The guards are replaced only by a list that holds at least one valid id, so an absent,
    // unreadable or empty monster_list keeps the guards the island already had.
    if (auto ids = ParseHeroIdList(npc["monster_list"]); ids && !ids->empty() && island) island->guardHeroIds = *ids;
}

// Nothing is returned for an absent or null token, while an array without usable ids gives an
// empty list, so callers can tell "not sent" from "sent but empty". A single text or number goes
// through the overload for texts.
std::optional<std::vector<int>> IslandsDataSet::ParseHeroIdList(const Json& token) {
    if (token.isAbsent() || token.isNull()) return std::nullopt;
    if (!token.isArray()) {
        try {
            return ParseHeroIdList(std::optional<std::string>(token.asText()));
        } catch (...) {
            return std::nullopt;
        }
    }
    // Each element counts by its text: 103.0 reads "103", while 104.5 or true name no hero.
    std::vector<int> out;
    for (Json e : token.elements()) {
        if (!e.isNumber() && !e.isText()) continue;
        std::string text;
        try {
            text = e.asText();
        } catch (...) {
            continue;
        }
        std::string_view t = text;
        while (!t.empty() && std::isspace(static_cast<unsigned char>(t.front()))) t.remove_prefix(1);
        while (!t.empty() && std::isspace(static_cast<unsigned char>(t.back()))) t.remove_suffix(1);
        // std::from_chars accepts a minus but no plus, so the plus is taken off by hand: " +12 "
        // is trimmed to "+12" and read as 12.
        if (!t.empty() && t.front() == '+') t.remove_prefix(1);
        int v = 0;
        auto [p, ec] = std::from_chars(t.data(), t.data() + t.size(), v);
        // The whole text must be consumed, which is what turns "104.5" away: parsing stops at the
        // point with 104 in hand. Overflowing numbers fail through ec, and zero or negative ids
        // are dropped.
        if (ec == std::errc() && p == t.data() + t.size() && !t.empty() && v > 0) out.push_back(v);
    }
    return out;
}

// Builds both queues for a party slot and then lays the persisted health over them. The ratios
// come last because they are written into records that must already exist.
void IslandsDataSet::PrepareBattleQueues(int slot) {
    int clamped = ClampPartySlot(slot);
    _battleAttackSlot = _lastAttackSlot = clamped;
    SyncIslandsBattlePartyFromSlot(slot);
    _battleAttackerQueue = PartyDataSet::MakeIslandsHeroInfoListFromSlot(slot, CombatUnitType::hero);
    auto island = GetSelectedIsland();
    _battleDefenderQueue = BuildGuardQueue(island.get());
    ApplyBattleHpRatios(_battleAttackerQueue, GetAttackerHpRatiosOrFallback());
    ApplyBattleHpRatios(_battleDefenderQueue, GetDefenderHpRatiosOrFallback());
}

// The guards keep the order of guardHeroIds. The number passed to each record is the queue's size
// plus one, so skipped guards leave no gap: with the second of three banned, the others get 1 and
// 2.
std::vector<UnitInfoRef> IslandsDataSet::BuildGuardQueue(const IslandsInfo* island) {
    std::vector<UnitInfoRef> out;
    if (!island) return out;
    for (int id : island->guardHeroIds) {
        if (IsHeroBanned(id)) continue;
        auto model = GetHeroModel(id);
        if (!model) continue;
        out.push_back(IslandsGuardRecords::MakeIslandsNpc(*model, island, static_cast<int>(out.size()) + 1));
    }
    if (!out.empty()) return out;
    // An island whose every guard is banned or unknown is guarded by the first heroes the season allows.
    std::vector<Ref<HeroModel>> models = _heroModelDic.values();
    // The data set's own models come first; the general hero list is used when there are none.
    if (models.empty()) models = HeroDataSet::getHeroModelList();
    for (auto& m : models) {
        if (out.size() >= 3) break;
        if (!m || IsHeroBanned(m->id)) continue;
        out.push_back(IslandsGuardRecords::MakeIslandsNpc(*m, island, static_cast<int>(out.size()) + 1));
    }
    return out;
}

// The ratios of the start reply win as a whole; the two sources are not mixed per hero. The
// fallback divides the roster's hp by max_hp_base, and a hero whose ratio can't be worked out is
// left out of the map.
std::map<int, float> IslandsDataSet::GetAttackerHpRatiosOrFallback() {
    if (!_battleAttackerHpRatios.empty()) return _battleAttackerHpRatios;
    std::map<int, float> out;
    for (auto& h : _playerIslandsHeroList)
        if (h->hero_id > 0)
            if (auto r =
                    IslandsBattleHpRules::TryGetRatio(static_cast<double>(h->hp), static_cast<double>(h->max_hp_base)))
                out[h->hero_id] = *r;
    return out;
}

std::map<int, float> IslandsDataSet::GetDefenderHpRatiosOrFallback() {
    if (!_battleDefenderHpRatios.empty()) return _battleDefenderHpRatios;
    if (auto island = GetSelectedIsland()) return island->guardHpRatios;
    return {};
}

// Matches records to ratios by unit model id. A record without an entry keeps the health it was
// built with, and an empty map changes nothing.
void IslandsDataSet::ApplyBattleHpRatios(std::vector<UnitInfoRef>& queue, const std::map<int, float>& ratios) {
    if (ratios.empty()) return;
    for (auto& rec : queue) {
        if (!rec) continue;
        auto it = ratios.find(rec->m_unitModelId);
        if (it == ratios.end()) continue;
        // The absolute amount is cleared so that the ratio carries the health; IsBattleQueueDead
        // also looks at the ratio alone.
        rec->m_remainHp = BBNumber::Zero;
        rec->m_remainHpRatio = it->second;
    }
}

// A missing record counts as dead, so a search for the next fighter steps over holes in the queue.
bool IslandsDataSet::IsBattleQueueDead(const UnitInfoRef& record) {
    return !record || IslandsBattleHpRules::IsPreBattleDead(record->m_remainHpRatio);
}

// The search includes startIndex itself, so pass the index after the fallen fighter to move on. A
// negative start counts as 0, and a start past the end gives -1, as does a queue with nobody
// alive.
int IslandsDataSet::FindNextAliveBattleIndex(const std::vector<UnitInfoRef>* queue, int startIndex) {
    if (!queue) return -1;
    for (int i = std::max(0, startIndex); i < static_cast<int>(queue->size()); ++i)
        if (!IsBattleQueueDead((*queue)[i])) return i;
    return -1;
}

// Takes the first duration of at least 1 second from the start reply, then the const table, then
// 60, so the battle clock doesn't start at zero.
float IslandsDataSet::GetAttackDuration() {
    int d = _battleAttackDuration;
    if (d < 1) d = GetConstModel() ? GetConstModel()->attack_duration : 0;
    if (d < 1) d = 60;
    return static_cast<float>(d);
}

std::string IslandsDataSet::GetStartErrorText(const std::string& code) {
    if (code.empty()) return "";
    if (code == "islands_hero_hp_low") {
        // Without a const table the text shows 0 percent. A ratio of 0.125 gives 12.5, which
        // rounds to the even 12.
        float ratio = GetConstModel() ? GetConstModel()->hero_attack_island_req_hp_ratio : 0;
        // One float product, rounded half to even.
        float percent = ratio * 100.0f;
        auto shown = static_cast<long long>(std::nearbyint(percent));
        return Locale::format(Locale::get(code, "全体Tarrant血量不满{0}，无法发起挑战"), {std::to_string(shown)});
    }
    static const std::pair<const char*, const char*> defaults[] = {
        {"islands_party_locked", "编队未解锁"},       {"islands_roster_not_confirmed", "请先确认登岛Tarrant"},
        {"islands_ticket_not_enough", "征海令不足"},  {"islands_party_empty", "出战编队为空"},
        {"contents_not_open_islands", "dado未解锁"},  {"islands_season_not_running", "dado赛季未开放"},
        {"islands_stage_locked", "该岛屿暂不可攻打"},
    };
    for (auto& [c, text] : defaults)
        if (code == c) return Locale::get(code, text);
    // Any other code is its own default: the servers' message may be words of their own.
    return Locale::get(code, code);
}

// ---------------------------------------------------------------------------------------------------------------
// End

void IslandsDataSet::ApplyAttackEnd(const Json& r, const std::vector<Ref<IslandsBattleLogHero>>& attacker) {
    // Three sources are tried from strongest to weakest: the server's roster states, the server's
    // battle heroes, then the local battle's own figures. The shared set of applied ids keeps a
    // weaker source from overwriting a stronger one, so this order matters. The local figures are
    // applied even when the reply is no object.
    auto applied = ApplyServerPlayerHeroStates(r);
    ApplyServerBattleHeroStates(r, applied);
    ApplyLocalPlayerHeroStates(attacker, applied);
    if (!r.isObject()) return;
    if (auto p = ij::object(r, "player_islands"); p.isObject())
        _playerIslands = Bean::makeBean<::features::PlayerIslands>(p);
    if (auto w = ij::object(r, "player_islands_wallet"); w.isObject()) ApplyWallet(w);
    if (r.contains("player_islands_atk")) ApplyPlayerIslandsAtk(ij::object(r, "player_islands_atk"));
    if (auto o = ij::object(r, "occupied_island"); o.isObject()) ApplyOccupiedIsland(o);
}

std::set<int> IslandsDataSet::ApplyServerPlayerHeroStates(const Json& r) {
    std::set<int> applied;
    if (!r.isObject()) return applied;
    // A key of the wrong kind counts as absent, and the states are then read under their other name.
    Json states = r["player_islands_hero"];
    if (!states.isObject() && !states.isArray()) states = r["hero_states"];
    // A single object is read as one hero's state, not as a map of heroes by id.
    if (states.isObject()) {
        ApplyServerPlayerHeroState(states, applied);
    } else if (states.isArray()) {
        for (Json e : states.elements()) ApplyServerPlayerHeroState(e, applied);
    }
    return applied;
}

void IslandsDataSet::ApplyServerPlayerHeroState(const Json& hero, std::set<int>& applied) {
    if (!hero.isObject()) return;
    int id = TryGetJsonInt(hero, "hero_id").value_or(0);
    int64_t base = Bean::GetJsonLong(hero, "max_hp_base", 0);
    // Without a positive max_hp_base the hero isn't marked as applied, which leaves it open to the
    // battle figures that follow.
    if (id > 0 && base > 0 && UpsertPlayerIslandsHero(hero, id)) applied.insert(id);
}

void IslandsDataSet::ApplyServerBattleHeroStates(const Json& r, std::set<int>& applied) {
    if (!r.isObject()) return;
    Json heroes = ij::array(ij::object(r, "attacker"), "heroes");
    if (!heroes.isArray()) heroes = ij::array(r, "heroes");
    if (!heroes.isArray()) return;
    for (Json e : heroes.elements()) {
        if (!e.isObject()) continue;
        int id = TryGetJsonInt(e, "hero_id").value_or(0);
        // Marking ids as they are applied also settles duplicates: the first entry that resolves
        // wins and later ones are skipped.
        if (id < 1 || applied.count(id)) continue;
        if (TryApplyResolvedPlayerHp(id, numberAt(e, "hp"), numberAt(e, "max_hp"), GetPlayerIslandsHero(id)))
            applied.insert(id);
    }
}

void IslandsDataSet::ApplyLocalPlayerHeroStates(const std::vector<Ref<IslandsBattleLogHero>>& stats,
                                                std::set<int>& applied) {
    for (auto& s : stats) {
        if (!s || s->hero_id < 1 || applied.count(s->hero_id)) continue;
        if (TryApplyResolvedPlayerHp(s->hero_id, static_cast<double>(s->hp), static_cast<double>(s->max_hp),
                                     GetPlayerIslandsHero(s->hero_id)))
            applied.insert(s->hero_id);
    }
}

// Battle health may be measured against another maximum than the roster's, so the rules turn it
// into persistent hp and base first. Returns false, with nothing written, when they can't.
bool IslandsDataSet::TryApplyResolvedPlayerHp(int heroId, double battleHp, double battleMaxHp,
                                              const Ref<::features::PlayerIslandsHero>& state) {
    auto resolved = IslandsBattleHpRules::TryResolvePersistentHp(battleHp, battleMaxHp, state ? state->max_hp_base : 0);
    if (!resolved) return false;
    if (state) {
        state->max_hp_base = resolved->maxHpBase;
        state->hp = resolved->hp;
        return true;
    }
    // A hero the roster doesn't hold yet gets a new row, so its health survives the battle too.
    auto h = engine::makeRef<::features::PlayerIslandsHero>();
    h->hero_id = heroId;
    h->status = "normal";
    h->max_hp_base = resolved->maxHpBase;
    h->hp = resolved->hp;
    _playerIslandsHeroList.push_back(h);
    return true;
}

void IslandsDataSet::ApplyOccupiedIsland(const Json& obj) {
    if (!obj.isObject()) return;
    auto rec = Bean::makeBean<PlayerIslandsIsland>(obj);
    // The ids are also accepted under alternative keys, tried only when the usual field gave no
    // valid id. Without a small island id there is nothing to mark, and the record is dropped.
    if (rec->small_islands_id < 1) rec->small_islands_id = Bean::GetJsonInt(obj, "small_island_id", 0);
    if (rec->big_islands_id < 1)
        rec->big_islands_id = obj.contains("big_islands_id") ? Bean::GetJsonInt(obj, "big_islands_id", 0)
                                                             : Bean::GetJsonInt(obj, "bbg_islands_id", 0);
    if (rec->small_islands_id < 1) return;
    for (auto& row : _islandsMapList)
        if (row->small_islands_id == rec->small_islands_id) {
            // The flags and the status are set together, since ToIslandStatus reads the status
            // when the row had one and the flags when it had not; 2 means self-occupied there.
            row->occupied = true;
            row->can_attack = false;
            row->status = 2;
            row->occupy = rec;
            break;
        }
    auto island = GetIsland(rec->small_islands_id);
    // When the id matches no loaded island, the selected one is marked as occupied instead.
    if (!island) island = GetSelectedIsland();
    if (island) island->status = IslandsStatus::SelfOccupied;
}

// Marks a win on the island alone, without touching the map rows or the roster; a loss changes
// nothing.
void IslandsDataSet::ApplyBattleEndLocal(int islandId, bool won) {
    if (!won) return;
    if (auto island = GetIsland(islandId)) island->status = IslandsStatus::SelfOccupied;
}

}  // namespace features
