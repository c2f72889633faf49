/*
 * Works out the islands' rules from the values passed in and keeps no state between calls. Health
 * entries read from JSON become ratios between 0 and 1, which can then be turned back into
 * persistent health on another maximum. Battle figures are gathered per hero, completed from the
 * party snapshots and written as JSON. The rest decides roster completeness, medicine use, shop
 * order and unlocking, and fills in meteor stone ids that reward lines lack. Bad input mostly ends
 * in an empty result, 0, -1 or false, so callers must test for these.
 */
#include "features/contents/islands/data/IslandsRules.h"
#include "features/battle/data/BattleParse.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <limits>

#include <fmt/format.h>

namespace features {

using engine::Json;
using foundation::ResultItem;

// Trims the ends, lowers the letters and accepts just the two known states; all other text,
// including an empty one, becomes None. Spaces inside the text are kept, so they prevent a match.
std::string IslandsNpcStatusRules::Normalize(std::string_view status) {
    std::string s;
    for (char c : status)
        if (!std::isspace(static_cast<unsigned char>(c)) || !s.empty()) s += c;
    while (!s.empty() && std::isspace(static_cast<unsigned char>(s.back()))) s.pop_back();
    // Only the ASCII letters are changed, which keeps the result independent of the locale.
    for (char& c : s)
        if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
    if (s == InProgress || s == Occupied) return s;
    return None;
}

// ---------------------------------------------------------------------------------------------------------------

std::optional<float> IslandsBattleHpRules::TryGetRatio(double hp, double maxHp) {
    // Not-a-number and infinite values are refused before the division, because the limits below
    // would not catch a NaN. Health of 30 out of 120 gives 0.25, and 150 out of 120 gives 1.
    if (!std::isfinite(hp) || !std::isfinite(maxHp) || maxHp <= 0) return std::nullopt;
    double r = hp / maxHp;
    r = std::min(r, 1.0);
    r = std::max(r, 0.0);
    return static_cast<float>(r);
}

// The search includes startIndex itself, and a negative start counts as 0. The answer is -1 when
// nobody alive is left or there is no list.
int IslandsBattleHpRules::FindNextAliveIndex(const std::vector<float>* ratios, int startIndex) {
    if (!ratios) return -1;
    for (int i = std::max(0, startIndex); i < static_cast<int>(ratios->size()); ++i)
        if (!IsPreBattleDead((*ratios)[i])) return i;
    return -1;
}

// A hero without an entry gives an empty result rather than 1, which leaves the choice of a
// default to the caller.
std::optional<float> IslandsBattleHpRules::TryGetHeroRatioOrFull(const std::map<int, float>* ratios, int heroId) {
    if (!ratios || heroId <= 0) return std::nullopt;
    auto it = ratios->find(heroId);
    if (it == ratios->end()) return std::nullopt;
    return std::clamp(it->second, 0.f, 1.f);
}

// An entry without a usable maximum is left out instead of being stored as 0, so it cannot be
// mistaken for a dead hero. Of two valid entries for one hero the later wins.
std::map<int, float> IslandsBattleHpRules::BuildRatioMap(const std::vector<IslandsBattleHpEntry>& entries) {
    std::map<int, float> out;
    for (auto& e : entries)
        if (e.hero_id > 0)
            if (auto r = TryGetRatio(e.hp, e.max_hp)) out[e.hero_id] = *r;
    return out;
}

// Gives the health of the whole defending party. Heroes that have no entry are counted as unhurt,
// each with the average maximum of the known ones. For 50 of 100 and 100 of 200 in a party of
// three, the third adds 150 of 150, so the ratio is 300 / 450, about 0.67.
std::optional<float> IslandsBattleHpRules::TryGetIslandNpcTotalRatio(const std::vector<int>* allHeroIds,
                                                                     const std::vector<IslandsBattleHpEntry>& entries) {
    int n = 0;
    double S = 0, H = 0;
    for (auto& e : entries) {
        // Written as a negation so that a NaN maximum is skipped too.
        if (!(e.max_hp > 0)) continue;
        ++n;
        S += e.max_hp;
        // Each hero is limited separately, so excess health of one cannot make up for damage to
        // another.
        H += std::clamp(e.hp, 0.0, e.max_hp);
    }
    if (n == 0 || S <= 0) return std::nullopt;
    int c = 0;
    if (allHeroIds)
        for (int id : *allHeroIds)
            if (id > 0) ++c;
    // Only a party larger than the number of entries needs the estimate; otherwise the plain sum
    // is used.
    if (n < c) {
        double E = S / n * (c - n);
        return static_cast<float>((H + E) / (S + E));
    }
    return static_cast<float>(H / S);
}

// Carries the ratio, not the battle's own number, over to the persistent maximum, because the two
// maxima can differ. Ending at 300 of 600 with a base of 1000 gives 500.
std::optional<IslandsBattleHpRules::PersistentHp> IslandsBattleHpRules::TryResolvePersistentHp(double battleHp,
                                                                                               double battleMaxHp,
                                                                                               int64_t knownMaxHpBase) {
    auto ratio = TryGetRatio(battleHp, battleMaxHp);
    if (!ratio) return std::nullopt;
    int64_t base = knownMaxHpBase;
    // Without a known base the battle's maximum takes its place, raised to at least 1 so that the
    // result can be divided by it later.
    if (base < 1) base = std::max<int64_t>(1, ToHpLong(battleMaxHp));
    PersistentHp out;
    out.maxHpBase = base;
    // A double cannot hold every large 64-bit integer exactly, so the product may round to above
    // the base; the minimum prevents that.
    out.hp = std::min(base, ToHpLong(static_cast<double>(base) * static_cast<double>(*ratio)));
    return out;
}

int64_t IslandsBattleHpRules::ToHpLong(double value) {
    if (!std::isfinite(value) || value <= 0) return 0;
    constexpr double top = 9223372036854774784.0;  // the largest double below 2^63
    // Converting a double outside the range of int64_t is undefined, so large values are capped
    // before the cast. Smaller ones are rounded, with halves going up: 2.5 becomes 3.
    if (value >= top) return std::numeric_limits<int64_t>::max();
    return static_cast<int64_t>(std::round(value));
}

// Accepts a bare number as a ratio, an object with current and maximum health, or an object with a
// ratio. A ratio is stored as health out of a maximum of 1, so TryGetRatio can treat all three
// alike.
std::optional<IslandsBattleHpEntry> IslandsBattleHpRules::TryParseNpcHpEntry(const Json& token) {
    if (token.isAbsent() || token.isNull()) return std::nullopt;
    if (!token.isObject()) {
        if (token.isNumber()) return IslandsBattleHpEntry{0, token.asDouble(), 1};
        return std::nullopt;
    }
    auto num = [&](const char* key) -> std::optional<double> {
        if (!token.contains(key)) return std::nullopt;
        Json v = token[key];
        if (v.isNumber()) return v.asDouble();
        if (v.isText()) {
            double d = 0;
            auto t = v.text();
            auto [p, ec] = std::from_chars(t.data(), t.data() + t.size(), d);
            // The text must be a number to its last character, so 12a is refused rather than read
            // as 12.
            if (ec == std::errc() && p == t.data() + t.size()) return d;
        }
        return std::nullopt;
    };
    // The first name that is present decides, even when its value cannot be read; later names are
    // tried only when it is absent.
    auto first = [&](std::initializer_list<const char*> keys) -> std::optional<double> {
        for (auto k : keys)
            if (token.contains(k)) return num(k);
        return std::nullopt;
    };
    int heroId = foundation::Bean::GetJsonInt(token, "hero_id", 0);
    if (heroId < 1) heroId = foundation::Bean::GetJsonInt(token, "id", 0);
    double maxHp = first({"max_hp", "max_hp_base", "hp_max"}).value_or(0);
    double hp = first({"hp", "cur_hp", "current_hp"}).value_or(0);
    // A positive maximum is enough for an entry. Health that is missing then counts as 0.
    if (maxHp > 0) return IslandsBattleHpEntry{heroId, hp, maxHp};
    auto ratio = token.contains("hp_ratio") ? num("hp_ratio") : num("npc_hp_ratio");
    // A negative ratio is refused, while one above 1 passes and is limited later by TryGetRatio.
    if (!ratio || *ratio < 0) return std::nullopt;
    return IslandsBattleHpEntry{heroId, *ratio, 1};
}

// ---------------------------------------------------------------------------------------------------------------

float IslandsBattleSpeedRules::GetTimeScale(int mode) {
    // The order must match the labels in GetLabel, as both are indexed by the same mode.
    // NormalizeMode has to return 0 to 3 for either table.
    static constexpr float scales[] = {1, 3, 6, 12};
    return scales[NormalizeMode(mode)];
}

std::string IslandsBattleSpeedRules::GetLabel(int mode) {
    static const char* labels[] = {"x1", "x3", "x6", "x12"};
    return labels[NormalizeMode(mode)];
}

void IslandsBattleHeroPayload::RecordKill(Stats* battleStats, int heroId) {
    if (!battleStats || heroId <= 0) return;
    // The lookup inserts an empty reference for a hero not seen before, which is why the entry is
    // tested and filled before the kill is counted.
    auto& entry = (*battleStats)[heroId];
    if (!entry) {
        entry = engine::makeRef<IslandsBattleLogHero>();
        entry->hero_id = heroId;
    }
    ++entry->kills;
}

// The snapshots decide who is in the result and in what order, so a hero found only in the
// statistics is not reported. One without statistics still appears, with the health of the
// snapshot.
std::vector<Ref<IslandsBattleLogHero>> IslandsBattleHeroPayload::CompleteParty(
    const std::vector<Ref<IslandsBattleLogHero>>& snapshots, const Stats& battleStats) {
    std::vector<Ref<IslandsBattleLogHero>> out;
    for (auto& s : snapshots) {
        if (!s || s->hero_id <= 0) continue;
        if (auto it = battleStats.find(s->hero_id); it != battleStats.end() && it->second) {
            // The same object is handed on, not a copy, so later changes to the statistics show in
            // the result as well.
            out.push_back(it->second);
            continue;
        }
        auto r = engine::makeRef<IslandsBattleLogHero>();
        r->hero_id = s->hero_id;
        r->hp = s->hp;
        r->max_hp = s->max_hp;
        out.push_back(r);
    }
    return out;
}

IslandsBattlePartiesPayload IslandsBattleHeroPayload::CompleteParties(
    const std::vector<Ref<IslandsBattleLogHero>>& attackerSnapshots, const Stats& attackerStats,
    const std::vector<Ref<IslandsBattleLogHero>>& defenderSnapshots, const Stats& defenderStats) {
    return {CompleteParty(attackerSnapshots, attackerStats), CompleteParty(defenderSnapshots, defenderStats)};
}

std::string IslandsBattleHeroPayload::MakeJson(const std::vector<Ref<IslandsBattleLogHero>>& heroes) {
    std::string out = "[";
    // A flag is used instead of the index because skipped heroes would otherwise leave a leading
    // comma. An empty list gives [].
    bool first = true;
    for (auto& h : heroes) {
        if (!h || h->hero_id <= 0) continue;
        if (!first) out += ',';
        first = false;
        // A figure that is not finite is written as 0: JSON has no word for it, and the servers would refuse the
        // whole report.
        out += fmt::format(R"({{"hero_id":{},"damage":{},"taken":{},"kills":{},"hp":{},"max_hp":{}}})", h->hero_id,
                           std::isfinite(h->damage) ? h->damage : 0.f, std::isfinite(h->taken) ? h->taken : 0.f,
                           h->kills, h->hp, h->max_hp);
    }
    return out + "]";
}

// ---------------------------------------------------------------------------------------------------------------

IslandsRosterSlotState IslandsRosterRules::ResolveSlotState(int slot, int rosterSlotCount, int heroId) {
    // The lock is checked before the hero, so a slot beyond the count is Locked even if it holds
    // an id.
    if (slot < 1 || slot > ClampSlotCount(rosterSlotCount)) return IslandsRosterSlotState::Locked;
    return heroId > 0 ? IslandsRosterSlotState::Have : IslandsRosterSlotState::Empty;
}

// Full means exactly as many different heroes as places. With a count of 2, the ids 3, 0, 5 are
// full, while 3, 3 are not.
bool IslandsRosterRules::IsFull(const std::vector<int>* heroIds, int rosterSlotCount) {
    if (!heroIds || rosterSlotCount <= 0) return false;
    std::vector<int> ids;
    for (int id : *heroIds)
        if (id > 0) ids.push_back(id);
    if (static_cast<int>(ids.size()) != rosterSlotCount) return false;
    // Sorting puts equal ids side by side, which is what adjacent_find needs to notice a
    // duplicate.
    std::sort(ids.begin(), ids.end());
    return std::adjacent_find(ids.begin(), ids.end()) == ids.end();
}

bool IslandsRosterRules::IsFullOfEligible(const std::vector<int>* heroIds, int n, const std::vector<int>& eligible) {
    if (IsFull(heroIds, n)) return true;
    if (!heroIds || n <= 0) return false;
    std::vector<int> placed;
    for (int id : *heroIds)
        if (id > 0) placed.push_back(id);
    std::sort(placed.begin(), placed.end());
    if (std::adjacent_find(placed.begin(), placed.end()) != placed.end()) return false;
    // Sorted like the placed ids, because std::includes requires both ranges in order. Duplicates
    // are removed so that the size below counts different heroes.
    std::vector<int> wanted(eligible.begin(), eligible.end());
    std::sort(wanted.begin(), wanted.end());
    wanted.erase(std::unique(wanted.begin(), wanted.end()), wanted.end());
    std::erase_if(wanted, [](int id) { return id < 1; });
    // With at least as many eligible heroes as places, only a complete roster counts, and IsFull
    // has already said no.
    if (static_cast<int>(wanted.size()) >= n) return false;
    // With 5 places and heroes 1, 2 and 3 eligible, placing those three is full and placing two is
    // not. If nobody is eligible, the empty list is contained in any roster and the answer is
    // true.
    return std::includes(placed.begin(), placed.end(), wanted.begin(), wanted.end());
}

bool IslandsRosterRules::CanSelectHero(const std::vector<int>* selected, int currentSlot, int n, int heroId,
                                       bool isBanned) {
    if (!selected || currentSlot < 1 || currentSlot > n || heroId < 1 || isBanned) return false;
    // The hero's own slot does not count as a conflict, so choosing the same hero again for it is
    // allowed.
    for (int i = 0; i < n && i < static_cast<int>(selected->size()); ++i)
        if ((*selected)[i] == heroId && i + 1 != currentSlot) return false;
    return true;
}

bool IslandsRosterRules::IsRecommendedHero(int heroId) { return rankOf(heroId) >= 0; }

// The rank is the position in the list, starting at 0. That is why IsRecommendedHero tests for 0
// or more, and why -1 stands for a hero not listed.
int IslandsRosterRules::rankOf(int heroId) {
    for (size_t i = 0; i < RecommendedHeroIds.size(); ++i)
        if (RecommendedHeroIds[i] == heroId) return static_cast<int>(i);
    return -1;
}

std::string IslandsRosterRules::MakeHeroIds(const std::vector<int>& heroIds) {
    std::string out;
    for (int id : heroIds) {
        // Ids below 1 stand for open places and are dropped: 7, 0, 12 becomes 7,12.
        if (id < 1) continue;
        if (!out.empty()) out += ',';
        out += std::to_string(id);
    }
    return out;
}

std::string IslandsRosterRules::MakeHeroesJson(const std::vector<IslandsRosterHeroHp>& heroes) {
    std::string out = "[";
    bool first = true;
    for (auto& h : heroes) {
        if (h.heroId < 1) continue;
        if (!first) out += ',';
        first = false;
        out += fmt::format(R"({{"hero_id":{},"hp":{},"max_hp":{}}})", h.heroId, h.hp, h.maxHp);
    }
    return out + "]";
}

float IslandsRosterRules::GetHpRatio(int64_t hp, int64_t maxHp) {
    // Avoids a division by zero; an unknown maximum reads as no health.
    if (maxHp < 1) return 0;
    return std::clamp(static_cast<float>(hp) / static_cast<float>(maxHp), 0.f, 1.f);
}

int IslandsRosterRules::GetHpColorIndex(int64_t hp, int64_t maxHp) {
    float r = GetHpRatio(hp, maxHp) * 100.f;
    // Both limits belong to the better colour. 75 percent gives 0, 45 percent gives 1 and 10
    // percent gives 2.
    return r >= 60 ? 0 : r >= 30 ? 1 : 2;
}

int IslandsRosterRules::GetAttributeStyleIndex(int attributeValue) {
    // The styles are not in the order of the attribute values: 1 and 3 change places. An unknown
    // value gives -1, which must not be used as an index.
    switch (attributeValue) {
        case 0:
            return 0;
        case 1:
            return 3;
        case 2:
            return 2;
        case 3:
            return 1;
        default:
            return -1;
    }
}

// The first failing check gives the reason, so the order decides what is reported. A hero at 80 of
// 80 with no items gets HpHealthy, not ItemNotEnough.
IslandsMedicineValidation IslandsRosterRules::ValidateMedicine(IslandsMedicineMode mode, int64_t hp, int64_t hpCap,
                                                               bool isDying, int itemCount) {
    using V = IslandsMedicineValidation;
    if (mode == IslandsMedicineMode::None) return V::ModeNotSelected;
    // Has to come before the health check, since a cap of 0 would otherwise make any hero look
    // healthy.
    if (hpCap < 1) return V::HeroStateMissing;
    if (mode == IslandsMedicineMode::Heal && hp >= hpCap) return V::HpHealthy;
    if (mode == IslandsMedicineMode::Undying && !isDying) return V::NotDying;
    if (itemCount < 1) return V::ItemNotEnough;
    return V::Allowed;
}

// ---------------------------------------------------------------------------------------------------------------

std::vector<Ref<IslandsShopModel>> IslandsShopRules::OrderForDisplay(const std::vector<Ref<IslandsShopModel>>& rows) {
    std::vector<Ref<IslandsShopModel>> out;
    // Empty references are removed before sorting because the comparison reads through both of its
    // arguments.
    for (auto& r : rows)
        if (r) out.push_back(r);
    stableSort(out,
               [](const auto& a, const auto& b) { return a->order != b->order ? a->order < b->order : a->id < b->id; });
    return out;
}

bool IslandsShopRules::IsPurchaseUnlocked(const IslandsShopModel* row, int maxClearedSmallId) {
    // Only a row with the season objective and a positive value can be locked. A value of 12 is
    // locked at a cleared id of 11 and open from 12 on.
    if (!row || row->objective != SeasonClearIslands || row->objective_value < 1) return true;
    return maxClearedSmallId >= row->objective_value;
}

// ---------------------------------------------------------------------------------------------------------------

int IslandsRewardRules::ParsePositiveInt(const Json& value) {
    // The servers' ids are read as every other whole number of a reply is; a negative one stands for none.
    return std::max(0, foundation::Bean::GetJsonInt(value, 0));
}

int IslandsRewardRules::InferMeteorStoneRewardId(const Json& state) {
    return foundation::ResultItem::InferMeteorStoneId(state);
}

// Returns 0 for a row that is not a meteor stone. For one that is, reward_id is tried first, then
// id, and finally the nested bean.
int IslandsRewardRules::ReadMeteorStoneRewardId(const Json& row) {
    if (!row.isObject() || !row["target"].isText()) return 0;
    std::string t(row["target"].text());
    for (char& c : t) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    if (t != "islmeteorstone") return 0;
    if (int id = ParsePositiveInt(row["reward_id"]); id > 0) return id;
    if (int id = ParsePositiveInt(row["id"]); id > 0) return id;
    return row["bean"].isObject() ? InferMeteorStoneRewardId(row["bean"]) : 0;
}

// Rows without an id leave no gap, so positions in the result do not match positions in the reply.
// It suits FillMissingMeteorStoneRewardIds, which hands out ids in order.
std::vector<int> IslandsRewardRules::ReadMeteorStoneRewardIds(const Json& rows) {
    std::vector<int> out;
    if (!rows.isArray()) return out;
    for (Json r : rows.elements())
        if (int id = ReadMeteorStoneRewardId(r); id >= 1) out.push_back(id);
    return out;
}

bool IslandsRewardRules::IsMissingMeteorStoneId(const ResultItem* line) {
    return line && line->target == IslandsTarget::IslMeteorStone && line->reward_id < 1;
}

// Gives the same id to each line that lacks one; lines that already have an id are left alone.
void IslandsRewardRules::FillMissingMeteorStoneRewardId(Lines* lines, int id) {
    if (!lines || id < 1) return;
    for (auto& l : *lines)
        if (IsMissingMeteorStoneId(l.tryGet())) l->reward_id = id;
}

// Hands out the ids in order, one per line that lacks one. With ids 0, 41, 42 and lines missing,
// 9, missing, the result is 41, 9, 42: the 0 is skipped and the line with 9 uses none up.
void IslandsRewardRules::FillMissingMeteorStoneRewardIds(Lines* lines, const std::vector<int>* ids) {
    if (!lines || !ids) return;
    size_t next = 0;
    for (auto& l : *lines) {
        if (!IsMissingMeteorStoneId(l.tryGet())) continue;
        while (next < ids->size() && (*ids)[next] < 1) ++next;
        // Once the ids run out, the remaining lines stay without one.
        if (next >= ids->size()) return;
        l->reward_id = (*ids)[next++];
    }
}

// Matches line and row by position, so both must be in the same order. Where the lengths differ
// only the common part is looked at, and a row without an id leaves its line unchanged.
void IslandsRewardRules::FillMissingMeteorStoneRewardIdsFromResultRows(Lines* lines, const Json& rows) {
    if (!lines || !rows.isArray()) return;
    size_t n = std::min(lines->size(), rows.size());
    for (size_t i = 0; i < n; ++i) {
        auto& l = (*lines)[i];
        if (!IsMissingMeteorStoneId(l.tryGet())) continue;
        if (int id = ReadMeteorStoneRewardId(rows[i]); id > 0) l->reward_id = id;
    }
}

}  // namespace features
