// The player's island mark progress: the heroes' records and their summaries, the swap counters, how replies are
// merged into them, and the questions the screens and the battle ask of them.
#include <algorithm>
#include <climits>
#include <string>

#include "features/contents/islands/data/IslandsDataSet.h"
#include "features/gear/data/EquipmentDataSet.h"
#include "features/heroes/data/Hero.h"
#include "features/heroes/data/HeroDataSet.h"
#include "features/heroes/data/HeroTables.h"

namespace features {

using engine::Json;
namespace ij = islands_json;
using Rules = IslandsConcentrateRules;

namespace {

// Hands out the stored summary, so a change made through it, as in UpsertConcentrateSummary, shows
// in the list.
Ref<IslandsConcentrateSummary> summaryOf(int heroId) {
    for (auto& s : IslandsDataSet::GetConcentrateSummaryList())
        if (s && s->hero_id == heroId) return s;
    return nullptr;
}

// Without a wallet every amount is 0, so anything with a positive price counts as out of reach.
int64_t walletAmount(IslandsTarget target, int itemId) {
    auto w = IslandsDataSet::Wallet();
    return w ? w->GetAmount(target, itemId) : 0;
}

}  // namespace

// Null means the server has sent no record for this hero; the callers here read that as no opened
// stage and level 0 on every star.
Ref<IslandsConcentrateHeroData> IslandsDataSet::GetConcentrateHero(int heroId) {
    if (heroId < 1) return nullptr;
    auto it = _concentrateHeroDic.find(heroId);
    return it == _concentrateHeroDic.end() ? nullptr : it->second;
}

int IslandsDataSet::GetConcentrateSwapUsed() { return _concentrateSwapUsed.value_or(0); }

int IslandsDataSet::GetConcentrateSwapDailyMaxTimes() {
    // A value from the server wins even when it is 0. Only the table's value is replaced by 3 when
    // it is below 1, so a server 0 allows no swaps while a table 0 allows three.
    if (_concentrateSwapDailyMaxTimes) return std::max(0, *_concentrateSwapDailyMaxTimes);
    int c = GetConstModel() ? GetConstModel()->swap_daily_max_times : 0;
    return c < 1 ? 3 : c;
}

int IslandsDataSet::GetConcentrateSwapRemain() {
    // The server's own remainder is preferred; otherwise it is worked out, for example 3 allowed
    // less 1 used leaves 2. Neither way goes below 0.
    if (_concentrateSwapRemain) return std::max(0, *_concentrateSwapRemain);
    return std::max(0, GetConcentrateSwapDailyMaxTimes() - GetConcentrateSwapUsed());
}

int IslandsDataSet::GetConcentrateSwapCostCash() {
    // Follows the same order as the daily limit: a server 0 makes the swap free, while a table
    // value below 1 falls back to 1000.
    if (_concentrateSwapCostCash) return std::max(0, *_concentrateSwapCostCash);
    int c = GetConstModel() ? GetConstModel()->swap_cost_cash : 0;
    return c < 1 ? 1000 : c;
}

int IslandsDataSet::GetConcentrateTotalLevel(int heroId) {
    return Rules::GetConcentrateTotalLevel(GetConcentrateHero(heroId));
}

int IslandsDataSet::GetHeroEquipCollectCount(int heroId) { return EquipmentDataSet::GetHeroEquipCollectCount(heroId); }

// Takes the higher of what the client knows and what the snapshot says, for each value on its own.
// With 3 pieces of equipment counted locally and 5 in the snapshot, the result is 5.
IslandsDataSet::ConcentrateUnlockProgress IslandsDataSet::GetConcentrateUnlockProgress(int heroId) {
    auto record = GetConcentrateHero(heroId);
    auto snapshot = record && record->has_unlock_snapshot ? record->unlock_snapshot : nullptr;
    int snapGrade = snapshot ? std::max(0, snapshot->grade) : 0;
    ConcentrateUnlockProgress p;
    auto hero = heroId >= 1 ? HeroDataSet::getHero(heroId) : nullptr;
    // The grade is raised to the snapshot's before the star is worked out, but the awakening comes
    // from the local hero alone; without that hero it is 0.
    if (hero)
        p.star = Rules::GetTarrantStar(std::max(hero->grade, snapGrade), hero->awake);
    else
        p.star = Rules::GetTarrantStar(snapGrade, 0);
    p.equipCount = std::max(GetHeroEquipCollectCount(heroId), snapshot ? snapshot->equip_count : 0);
    p.revealLevel = std::max(hero ? hero->reveal_level : 0, snapshot ? snapshot->reveal_level : 0);
    return p;
}

// Compares positions, not ids, so opening a stage implies all those before it: with index 3
// opened, stages 1 to 3 count as open.
bool IslandsDataSet::IsConcentrateStageOpened(int heroId, int stageId) {
    auto record = GetConcentrateHero(heroId);
    return record && GetConcentrateStageIndex(record->opened_stage) >= GetConcentrateStageIndex(stageId);
}

// True only if each star of the stage has reached its maximum. Without a record, or for a stage
// with no stars, the answer is no, so missing data cannot satisfy a previous-stage condition.
bool IslandsDataSet::IsConcentrateStageMaxed(int heroId, int stageId) {
    auto record = GetConcentrateHero(heroId);
    if (stageId < 1 || !record) return false;
    auto stars = GetConcentrateStars(record->concentrate_type_id, stageId);
    if (stars.empty()) return false;
    for (auto& star : stars)
        if (record->GetStarLevel(star->star_id) < Rules::StarMaxLevel(star->max_level)) return false;
    return true;
}

bool IslandsDataSet::IsConcentratePreviousStarMaxed(int heroId, const HeroConcentrateStarModel* star) {
    // The first star has nothing before it, and a star without the rule does not care, so both
    // pass.
    if (!star || star->star_index < 2 || !star->NeedPreStarMax()) return true;
    for (auto& other : GetConcentrateStars(star->concentrateTypeId, star->belong_stage_id)) {
        // Looks for the neighbour one position lower within the same stage: star 3 waits for star
        // 2.
        if (other->star_index != star->star_index - 1) continue;
        auto record = GetConcentrateHero(heroId);
        int level = record ? record->GetStarLevel(other->star_id) : 0;
        return level >= Rules::StarMaxLevel(other->max_level);
    }
    // The rule applies but the star before is not in the table, so the condition counts as unmet.
    return false;
}

// Gathers the facts and leaves the verdict to the rules. With index 2 opened, stage 2 is passed as
// already open, stage 3 as the next in turn and stage 4 as neither.
ConcentrateStageEligibility IslandsDataSet::GetConcentrateStageEligibility(int heroId, int typeId, int stageIndex) {
    auto stage = GetConcentrateStageModel(typeId, stageIndex);
    auto record = GetConcentrateHero(heroId);
    int openIndex = record ? GetConcentrateStageIndex(record->opened_stage) : 0;
    auto progress = GetConcentrateUnlockProgress(heroId);
    bool needPrev = false, prevMaxed = false;
    // Without a stage row these stay at the largest int, so an unknown stage has requirements that
    // ordinary progress cannot meet.
    int owned = 0, reqStar = INT_MAX, reqEquip = INT_MAX, reqReveal = INT_MAX, reqCost = INT_MAX;
    if (stage) {
        needPrev = stageIndex > 1 && stage->NeedPreStageMax();
        // Asked only if the stage demands it; otherwise the flag stays false, and needPrev tells
        // the rules to which case it belongs.
        if (needPrev) prevMaxed = IsConcentrateStageMaxed(heroId, MakeConcentrateStageId(typeId, stageIndex - 1));
        // The wallet counts in 64 bits, so the amount is capped before narrowing; a plain cast of
        // a huge balance could turn negative and look like too little.
        owned = static_cast<int>(
            std::min<int64_t>(INT_MAX, walletAmount(stage->stageAscendItemType, stage->stage_ascend_item_id)));
        reqStar = stage->unlock_tarrant_star;
        reqEquip = stage->unlock_equip_count;
        reqReveal = stage->unlock_find_effect;
        reqCost = stage->stage_ascend_item_num;
    }
    return Rules::EvaluateStage(openIndex >= stageIndex, stageIndex == openIndex + 1, progress.star, reqStar,
                                progress.equipCount, reqEquip, progress.revealLevel, reqReveal, needPrev, prevMaxed,
                                owned, reqCost);
}

// Brings together the opened stage, the star's level, the star before it and the price. A null
// star is judged with every condition unmet.
ConcentrateStarEligibility IslandsDataSet::GetConcentrateStarEligibility(int heroId,
                                                                         const HeroConcentrateStarModel* star) {
    if (!star) return Rules::EvaluateStar(false, 0, 0, false, false, false, false);
    auto record = GetConcentrateHero(heroId);
    int level = record ? record->GetStarLevel(star->star_id) : 0;
    auto& lines = GetConcentrateStarCost(star->level_up_id);
    // Affordable starts out equal to configured, because a star with no cost lines would otherwise
    // pass the loop and look free.
    bool configured = !lines.empty(), affordable = configured;
    for (auto& line : lines)
        if (walletAmount(line->itemType, line->item_id) < line->item_num) affordable = false;
    bool stageOpen = IsConcentrateStageOpened(heroId, star->belong_stage_id);
    return Rules::EvaluateStar(stageOpen, level, Rules::StarMaxLevel(star->max_level), star->NeedPreStarMax(),
                               IsConcentratePreviousStarMaxed(heroId, star), configured, affordable);
}

// Counts how many levels the wallet can pay for in one go. The eligibility check comes first, so a
// star that cannot be raised even once gives 0 without looking at amounts.
int IslandsDataSet::GetConcentrateStarUpgradeableCount(int heroId, const HeroConcentrateStarModel* star) {
    if (!star || !GetConcentrateStarEligibility(heroId, star).CanUpgrade()) return 0;
    std::vector<std::string> keys;
    std::vector<int64_t> owned, costs;
    std::vector<std::pair<IslandsTarget, int>> seen;
    for (auto& line : GetConcentrateStarCost(star->level_up_id)) {
        std::pair<IslandsTarget, int> pair{line->itemType, line->item_id};
        // Lines asking for the same item get the same key, so the rules can see that they draw on
        // one balance: items X, Y, X give the keys 0, 1, 0. The balance itself is repeated on each
        // line.
        auto at = std::find(seen.begin(), seen.end(), pair);
        // The iterator must be taken from insert, since growing the vector may invalidate the old
        // one and the key is computed from it.
        if (at == seen.end()) at = seen.insert(seen.end(), pair);
        keys.push_back(std::to_string(at - seen.begin()));
        owned.push_back(walletAmount(line->itemType, line->item_id));
        costs.push_back(line->item_num);
    }
    auto record = GetConcentrateHero(heroId);
    int level = record ? record->GetStarLevel(star->star_id) : 0;
    return Rules::GetMaxUpgradeableCount(level, Rules::StarMaxLevel(star->max_level), &keys, &owned, &costs);
}

// Describes one side of a swap. The summary is asked first because it may exist for heroes whose
// full record has not been loaded; the record comes next and the hero table last.
IslandsDataSet::ConcentrateSwapState IslandsDataSet::GetConcentrateSwapState(int heroId) {
    auto summary = summaryOf(heroId);
    auto record = GetConcentrateHero(heroId);
    auto row = GetHeroModel(heroId);
    ConcentrateSwapState s;
    // A summary without a type does not settle the matter, so the record or the table is tried
    // instead.
    if (summary && summary->concentrate_type_id >= 1)
        s.typeId = summary->concentrate_type_id;
    else if (record)
        s.typeId = record->concentrate_type_id;
    else if (row)
        s.typeId = row->concentrate_type_id;
    // Here a summary is final even when it says 0, since having no opened stage is a valid state.
    int opened = summary ? summary->opened_stage : record ? record->opened_stage : 0;
    s.openedStageIndex = GetConcentrateStageIndex(opened);
    int highest = 0;
    if (summary && summary->concentrate_stage_id >= 1)
        highest = summary->concentrate_stage_id;
    else if (record)
        highest = record->concentrate_stage_id;
    else if (row)
        highest = row->concentrate_stage_id;
    s.maxStageIndex = GetMaxConcentrateStageIndex(s.typeId, highest);
    return s;
}

// Checks whether a hero could take over the other's progress, using its own type's stages and its
// own unlock values.
bool IslandsDataSet::CanReceiveConcentrateSwapProgress(int heroId, int typeId, int currentIndex, int incomingIndex,
                                                       int maxIndex) {
    auto progress = GetConcentrateUnlockProgress(heroId);
    std::vector<Ref<HeroConcentrateStageModel>> stages;
    // Only stages the hero has not opened yet are collected: going from 2 to 4 gathers 3 and 4. If
    // the incoming index is not higher, the list stays empty.
    for (int i = currentIndex + 1; i <= incomingIndex; ++i)
        if (auto stage = GetConcentrateStageModel(typeId, i)) stages.push_back(stage);
    return Rules::CanReceiveConcentrateSwapProgress(currentIndex, incomingIndex, maxIndex, progress.star,
                                                    progress.equipCount, progress.revealLevel, &stages);
}

// A swap must work in both directions. If one hero has stage 1 open and the other stage 3, the
// first must qualify for stages 2 and 3, while the second has no new stages to gather.
bool IslandsDataSet::CanSwapConcentrate(int sourceHeroId, int targetHeroId) {
    if (sourceHeroId == targetHeroId || sourceHeroId < 1 || targetHeroId < 1) return false;
    if (!CanConcentrate(sourceHeroId) || !CanConcentrate(targetHeroId)) return false;
    auto a = GetConcentrateSwapState(sourceHeroId), b = GetConcentrateSwapState(targetHeroId);
    return CanReceiveConcentrateSwapProgress(sourceHeroId, a.typeId, a.openedStageIndex, b.openedStageIndex,
                                             a.maxStageIndex) &&
           CanReceiveConcentrateSwapProgress(targetHeroId, b.typeId, b.openedStageIndex, a.openedStageIndex,
                                             b.maxStageIndex);
}

// ---------------------------------------------------------------------------------------------------------------
// Merging replies

void IslandsDataSet::ApplyConcentratePage(const Json& payload) {
    // Merges the mark page reply, whose top level also serves as the hero's record when it carries
    // a hero id.
    if (!payload.isObject()) return;
    if (auto w = ij::object(payload, "player_islands_wallet"); w.isObject()) ApplyWallet(w);
    // A list in the reply replaces the stored one completely; without it the old summaries stay.
    if (auto list = ij::array(payload, "concentrate_summary"); list.isArray())
        _concentrateSummaryList = ij::beans<IslandsConcentrateSummary>(list);
    ApplyConcentrateSwapMeta(payload);
    // Must come after the list is replaced, because it also writes the hero's summary into that
    // list and the entry would otherwise be lost.
    if (Bean::GetJsonInt(payload, "hero_id", 0) > 0) UpsertConcentrateHero(payload);
}

// Only keys present in the reply are stored. The others keep their earlier value or stay unset,
// and the getters then use the table or a default.
void IslandsDataSet::ApplyConcentrateSwapMeta(const Json& payload) {
    auto take = [&](const char* key, std::optional<int>& into) {
        if (auto v = TryGetJsonInt(payload, key)) into = *v;
    };
    take("concentrate_swap_used", _concentrateSwapUsed);
    take("concentrate_swap_remain", _concentrateSwapRemain);
    take("swap_daily_max_times", _concentrateSwapDailyMaxTimes);
    take("swap_cost_cash", _concentrateSwapCostCash);
}

// Replaces the hero's whole record, so heroObj must be complete: stars it omits read as level 0
// afterwards. A reference taken earlier still points to the old record.
void IslandsDataSet::UpsertConcentrateHero(const Json& heroObj) {
    if (!heroObj.isObject() || Bean::GetJsonInt(heroObj, "hero_id", 0) <= 0) return;
    auto record = Bean::makeBean<IslandsConcentrateHeroData>(heroObj);
    _concentrateHeroDic[record->hero_id] = record;
    // The summary must follow the record, because GetConcentrateSwapState trusts the summary first
    // and would go on using the old stage.
    UpsertConcentrateSummary(*record);
}

void IslandsDataSet::UpsertConcentrateSummary(const IslandsConcentrateHeroData& hero) {
    if (hero.hero_id <= 0) return;
    // An existing summary is updated in place, so each hero keeps one entry and its position in
    // the list.
    if (auto s = summaryOf(hero.hero_id)) {
        s->opened_stage = hero.opened_stage;
        s->concentrate_type_id = hero.concentrate_type_id;
        s->concentrate_stage_id = hero.concentrate_stage_id;
        return;
    }
    auto s = engine::makeRef<IslandsConcentrateSummary>();
    s->hero_id = hero.hero_id;
    s->opened_stage = hero.opened_stage;
    s->concentrate_type_id = hero.concentrate_type_id;
    s->concentrate_stage_id = hero.concentrate_stage_id;
    _concentrateSummaryList.push_back(s);
}

// Takes both heroes, both collection cards, the collection's attack bonus, the wallet and the swap
// counters from one reply. Each part is optional, and one that is not an object leaves its data as
// it was.
void IslandsDataSet::ApplyConcentrateSwapResponse(const Json& payload) {
    if (!payload.isObject()) return;
    for (const char* key : {"hero_a", "hero_b"})
        if (auto o = ij::object(payload, key); o.isObject()) UpsertConcentrateHero(o);
    // Cards go through the patch and not through a full replacement, so a type or maximum level
    // missing from the reply is kept.
    for (const char* key : {"collect_a", "collect_b"})
        if (auto o = ij::object(payload, key); o.isObject()) ApplyConcentrateCollectPatch(o);
    if (auto o = ij::object(payload, PlayerIslandsConcentrateCollectAtk::KEY); o.isObject())
        ApplyConcentrateCollectAtk(o);
    if (auto w = ij::object(payload, "player_islands_wallet"); w.isObject()) ApplyWallet(w);
    ApplyConcentrateSwapMeta(payload);
}

}  // namespace features
