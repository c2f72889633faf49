// Seeds, levels and the seed atlas; the shop's turn and purchases; the farm's attack bonuses, the harvest reminder
// and the boss's rows and formulas.
#include <algorithm>
#include <cctype>

#include "features/battle/battle/engine/CombatMain.h"
#include "features/battle/data/BattleParse.h"
#include "features/battle/data/CombatValue.h"
#include "features/contents/farm/data/FarmDataSet.h"
#include "features/player/data/PlayerDataSet.h"
#include "foundation/core/TimeControl.h"

namespace features {

using engine::Json;

namespace {

// Looks a key up without inserting it, which operator[] would do. The result is a copy, empty or
// null for an unknown key; the copied list still refers to the stored records, so changing a
// record through it takes effect while adding to the list does not.
template <class M>
auto listAt(const M& map, int key) -> typename M::mapped_type {
    auto it = map.find(key);
    return it == map.end() ? typename M::mapped_type() : it->second;
}

}  // namespace

// ---------------------------------------------------------------------------------------------------------------
// Seeds and levels

Ref<FarmSeedModel> FarmDataSet::GetSeedModelByTypeQualityStage(int type, int quality, int stage) {
    // Packs the three parts into one seed id: type 2, quality 3, stage 1 becomes 20301. Quality
    // and stage must stay below 100, or they would run into the part above.
    return GetSeedModel(type * 10000 + quality * 100 + stage);
}

FarmDataSet::List<FarmSeedModel> FarmDataSet::GetSeedModelList() {
    List<FarmSeedModel> out;
    for (auto& [_, r] : _seedModelDic) out.push_back(r);
    return out;
}

FarmDataSet::List<FarmSeedModel> FarmDataSet::GetFruitListByQuality(int quality) {
    return listAt(_fruitByQualityDic, quality);
}

FarmDataSet::List<FarmSeedModel> FarmDataSet::GetSeedStageListByQualityLineKey(int key) {
    return listAt(_seedByQualityLineDic, key);
}

Ref<FarmSeedSynthesizeModel> FarmDataSet::GetSeedSynthesizeModelByFromSeedId(int seedId) {
    for (auto& r : _seedSynthesizeModelList)
        if (r->from_seed_id == seedId) return r;
    return nullptr;
}

FarmDataSet::List<FarmLevelModel> FarmDataSet::GetLevelModelList() {
    List<FarmLevelModel> out;
    for (auto& [_, r] : _levelModelDic) out.push_back(r);
    return out;
}

FarmDataSet::List<FarmLevelExpModel> FarmDataSet::GetLevelExpModelList() {
    List<FarmLevelExpModel> out;
    for (auto& [_, r] : _levelExpModelDic) out.push_back(r);
    // Sorted by row id, since the dictionary's own order need not follow it.
    stableSort(out, [](auto& a, auto& b) { return a->id < b->id; });
    return out;
}

// Adds the time of the stages from fromStage to toStage, both included and limited to 1 to 3. With
// times 60, 120 and 180, stages 2 to 5 give 300. Only the type and quality of seedId count, not
// its own stage, and a missing row or a negative time adds nothing.
int FarmDataSet::GetConfiguredGrowSecondsFromStage(int seedId, int fromStage, int toStage) {
    if (seedId <= 0 || toStage < fromStage) return 0;
    int type = GetSeedTypeKey(seedId), quality = GetSeedQualityById(seedId);
    int total = 0;
    for (int stage = std::max(fromStage, 1); stage <= std::min(toStage, 3); ++stage)
        if (auto row = GetSeedModelByTypeQualityStage(type, quality, stage)) total += std::max(0, row->stage_time);
    return total;
}

int FarmDataSet::GetTotalConfiguredGrowSeconds(int seedId) { return GetConfiguredGrowSecondsFromStage(seedId, 1, 3); }

// Compares the time since planting with the configured time less what water and fertilizer saved:
// 3600 less 600 and 900 is ripe after 2100. An unplanted or harvested land is never complete.
bool FarmDataSet::IsLandGrowthComplete(const PlayerFarmLand* land) {
    if (!land || land->seed_id < 1 || land->plant_at < 1 || land->harvested != 0) return false;
    int total = std::max(1, GetTotalConfiguredGrowSeconds(land->seed_id));
    int grow = std::max(0, total - std::max(0, land->water_reduce_total) - std::max(0, land->fertilize_reduce_total));
    // A planting time ahead of the server clock counts as no time passed.
    int64_t since = std::max<int64_t>(0, foundation::TimeControl::getCurrentServerTime() - land->plant_at);
    // At least one second must pass, even when the reductions use up the whole growing time.
    return since >= std::max(1, grow);
}

// ---------------------------------------------------------------------------------------------------------------
// Seed atlas

void FarmDataSet::ParseAtlasListAll(const Json& array) {
    // The new list replaces the old one entirely. If it is no array the dictionary stays empty,
    // and GetAtlasAtkBonus then takes its value from _farmAtkList.
    _atlasPageDic.clear();
    if (!array.isArray()) return;
    for (Json e : array.elements()) {
        if (!e.isObject()) continue;
        auto chain = Bean::makeBean<FarmAtlasChainPageModel>(e);
        List<FarmAtlasStagePageModel> pages;
        for (auto& p : chain->stage_list)
            if (p->seed_id > 0) pages.push_back(p);
        // A chain without a usable page is left out, so each stored list has a first and a last
        // page.
        if (pages.empty()) continue;
        // Later lookups rely on this order: the first locked page is the next stage to reach, and
        // the last page is the highest.
        stableSort(pages, [](auto& a, auto& b) { return a->state < b->state; });
        // The chain id goes through the same key function as a seed id; without one, the seed of
        // the lowest stage stands in. Of two chains with the same key the later one stays.
        int key = GetSeedQualityLineKey(chain->chain_id >= 1 ? chain->chain_id : pages.front()->seed_id);
        _atlasPageDic[key] = std::move(pages);
    }
}

void FarmDataSet::ParseAtlasStageHintList(const Json& array) {
    _atlasHintDic.clear();
    if (!array.isArray()) return;
    for (Json e : array.elements()) {
        if (!e.isObject()) continue;
        auto hint = Bean::makeBean<FarmAtlasStageHintModel>(e);
        // One hint is kept per line, so a later hint for the same line replaces the earlier.
        if (hint->seed_id >= 1) _atlasHintDic[GetSeedQualityLineKey(hint->seed_id)] = hint;
    }
}

// Marks a stage as unlocked in the loaded pages without waiting for a new list. A state outside 1
// to 3 is pulled to the nearest, so 0 means stage 1. Nothing happens if the line or the stage has
// no page.
void FarmDataSet::ApplyAtlasStageUnlockLocal(int seedId, int state) {
    if (seedId < 1) return;
    int stage = std::clamp(state, 1, 3);
    for (auto& p : listAt(_atlasPageDic, GetSeedQualityLineKey(seedId)))
        if (p->state == stage) {
            p->is_unlocked = 1;
            return;
        }
}

// A stage without a page counts as locked.
bool FarmDataSet::IsAtlasStageUnlocked(int line, int stage) {
    for (auto& p : listAt(_atlasPageDic, line))
        if (p->state == stage) return p->is_unlocked == 1;
    return false;
}

bool FarmDataSet::IsAtlasQualityLineUnlocked(int line) { return GetAtlasUnlockedStageCountByQualityLine(line) > 0; }

int FarmDataSet::GetAtlasUnlockedStageCountByQualityLine(int line) {
    auto pages = listAt(_atlasPageDic, line);
    return static_cast<int>(std::count_if(pages.begin(), pages.end(), [](auto& p) { return p->is_unlocked == 1; }));
}

std::string FarmDataSet::GetAtlasSeedNameByQualityLine(int line) {
    auto pages = listAt(_atlasPageDic, line);
    for (auto& p : pages)
        if (!p->name.empty()) return p->name;
    return pages.empty() ? std::string() : pages.front()->name;
}

// Gives the cash of the first locked stage, the next one to earn: with stage 1 unlocked and 2
// locked, it is that of stage 2. Once no stage is locked, the last page's cash is returned.
int FarmDataSet::GetAtlasRewardCashByQualityLine(int line) {
    auto pages = listAt(_atlasPageDic, line);
    if (pages.empty()) return 0;
    for (auto& p : pages)
        if (p->is_unlocked == 0) return p->stat_reward_cash;
    return pages.back()->stat_reward_cash;
}

Ref<FarmAtlasStageHintModel> FarmDataSet::GetAtlasStageHintByQualityLine(int line) {
    auto hint = listAt(_atlasHintDic, line);
    return hint && hint->seed_id > 0 && GetSeedQualityLineKey(hint->seed_id) == line ? hint : nullptr;
}

// True while the line's hint points at a stage that is still locked in the pages. Unlocking that
// stage with ApplyAtlasStageUnlockLocal turns it off without a new hint list.
bool FarmDataSet::IsAtlasRewardAvailableByQualityLine(int line) {
    auto hint = GetAtlasStageHintByQualityLine(line);
    return hint && !IsAtlasStageUnlocked(line, std::clamp(hint->state, 1, 3));
}

// Counts of 0 to 2 are returned as they are. Above 2 the result is 3, or 2 while the line still
// has a reward open.
int FarmDataSet::GetAtlasProgressStageByQualityLine(int line) {
    int n = GetAtlasUnlockedStageCountByQualityLine(line);
    if (n > 2) return IsAtlasRewardAvailableByQualityLine(line) ? 2 : 3;
    return std::max(0, n);
}

// Wraps the single seed as a reward line, so that both forms share the adding and tidying below.
void FarmDataSet::ApplySeedRewardDelta(int seedId, int gain) {
    if (seedId < 1 || gain < 1) return;
    ApplySeedRewardDelta(
        {foundation::ResultItemUtil::MakeResultItem(foundation::ResultItemTarget::FarmSeed, seedId, gain)});
}

// Adds gained seeds to the held stacks: 3 of a seed already held 5 times make 8, and a seed not
// held yet gets a new stack. Lines for other targets, or with an id or amount below 1, are
// skipped.
void FarmDataSet::ApplySeedRewardDelta(const Lines& lines) {
    for (auto& line : lines) {
        if (!line || line->target != foundation::ResultItemTarget::FarmSeed || line->reward_id < 1 || line->amount < 1)
            continue;
        auto it =
            std::find_if(_seedList.begin(), _seedList.end(), [&](auto& s) { return s->seed_id == line->reward_id; });
        if (it != _seedList.end()) {
            (*it)->count += static_cast<int>(line->amount);
        } else {
            auto seed = engine::makeRef<PlayerFarmSeed>();
            seed->player_id = _playerFarm ? _playerFarm->player_id : 0;
            seed->seed_id = line->reward_id;
            seed->count = static_cast<int>(line->amount);
            _seedList.push_back(seed);
        }
    }
    // The held stacks are tidied after every reward, seeds among it or not.
    std::erase_if(_seedList, [](auto& s) { return s->count <= 0; });
    // New stacks were added at the end, so sorting moves them to their place by seed id.
    stableSort(_seedList, [](auto& a, auto& b) { return a->seed_id < b->seed_id; });
}

// ---------------------------------------------------------------------------------------------------------------
// Shop

std::string FarmDataSet::MakePlayerFarmShopKey(const std::string& type, int id) {
    // The control character keeps type and id apart. Without it, type A1 with id 2 and type A with
    // id 12 would both become A12.
    return type + '\x1f' + std::to_string(id);
}

void FarmDataSet::SetPlayerFarmShop(const Ref<PlayerFarmShop>& record) {
    if (record) _playerFarmShopDic[MakePlayerFarmShopKey(record->shop_type, record->shop_id)] = record;
}

// An array is the full set and replaces all records, while a single object updates just its own
// entry. Anything else leaves the records as they are.
void FarmDataSet::ParsePlayerFarmShop(const Json& token) {
    if (token.isArray()) {
        _playerFarmShopDic.clear();
        for (Json e : token.elements())
            if (e.isObject()) SetPlayerFarmShop(Bean::makeBean<PlayerFarmShop>(e));
    } else if (token.isObject()) {
        SetPlayerFarmShop(Bean::makeBean<PlayerFarmShop>(token));
    }
}

Ref<PlayerFarmShop> FarmDataSet::GetPlayerFarmShop(const std::string& type, int id) {
    auto it = _playerFarmShopDic.find(MakePlayerFarmShopKey(type, id));
    return it == _playerFarmShopDic.end() ? nullptr : it->second;
}

// Reads the active list if it has any rows at all, even if none is of this type. Only an empty
// active list leads to the config rows of the current turn, which share the turn's id and are told
// apart by type and shop_id.
FarmDataSet::List<FarmShopModel> FarmDataSet::GetActiveFarmShopListByShopType(const std::string& type) {
    List<FarmShopModel> out;
    if (!_activeShopList.empty()) {
        for (auto& r : _activeShopList)
            if (r->shop_type == type) out.push_back(r);
    } else if (_currentFarmShopTurn && _currentFarmShopTurn->turn_id >= 1) {
        for (auto& r : _shopModelList)
            if (r->id == _currentFarmShopTurn->turn_id && r->shop_type == type) out.push_back(r);
    }
    stableSort(out, [](auto& a, auto& b) { return a->shop_id < b->shop_id; });
    return out;
}

// Unlike the list above, this goes on to the current turn's config rows whenever the active list
// lacks the item, even if that list has other rows. An empty type skips the active list.
Ref<FarmShopModel> FarmDataSet::GetActiveFarmShopItem(const std::string& type, int id) {
    if (!type.empty())
        for (auto& r : _activeShopList)
            if (r->shop_type == type && r->shop_id == id) return r;
    if (_currentFarmShopTurn && _currentFarmShopTurn->turn_id > 0)
        for (auto& r : _shopModelList)
            if (r->id == _currentFarmShopTurn->turn_id && r->shop_type == type && r->shop_id == id) return r;
    return nullptr;
}

// ---------------------------------------------------------------------------------------------------------------
// Bonuses and the harvest reminder

float FarmDataSet::GetAtlasAtkBonus() {
    // Checked before the fallback, so that Abyss mode gets no farm bonus from either source.
    if (CombatMain::IsAbyssMode()) return 0;
    if (_atlasPageDic.empty()) return GetPlayerMainFarmAtkBonus();
    // Bonuses multiply: lines with 0.1 and 0.2 give 1.1 × 1.2 = 1.32, so the result is 0.32 and
    // not 0.3.
    double f = 1;
    for (auto& [line, pages] : _atlasPageDic) {
        // A line counts only with all three stages unlocked, and then just the bonus on its stage
        // 3 page is used.
        if (!IsAtlasStageUnlocked(line, 1) || !IsAtlasStageUnlocked(line, 2) || !IsAtlasStageUnlocked(line, 3))
            continue;
        for (auto& p : pages)
            if (p->state == 3) {
                if (p->is_unlocked == 1 && farmEqualsIgnoreCase(p->bonus_type, "Atk") && p->bonus_value > 0)
                    f *= 1 + p->bonus_value;
                break;
            }
    }
    return f - 1 > 0 ? static_cast<float>(f - 1) : 0;
}

// Multiplies the attack rows in the same way as GetAtlasAtkBonus, which uses this while no atlas
// pages are loaded. The Abyss check is in that method, not here.
float FarmDataSet::GetPlayerMainFarmAtkBonus() {
    if (_farmAtkList.empty()) return 0;
    double f = 1;
    for (auto& r : _farmAtkList)
        if (farmEqualsIgnoreCase(r->bonus_type, "Atk") && r->bonus_value > 0) f *= 1 + r->bonus_value;
    return f - 1 > 0 ? static_cast<float>(f - 1) : 0;
}

void FarmDataSet::SetPlayerFarmAtk(const Json& array) {
    _farmAtkList = {};
    if (!array.isArray()) return;
    for (Json e : array.elements())
        if (e.isObject()) _farmAtkList.push_back(Bean::makeBean<PlayerFarmAtk>(e));
}

// Turning ripe arms the reminder again, while turning unripe leaves the consumed mark alone. The
// callback runs on each call, even if the value stays the same.
void FarmDataSet::SetIsMyFarmRiped(bool ripe) {
    _isMyFarmRiped = ripe;
    if (ripe) _isFarmHarvestTipsConsumed = false;
    if (harvestTipsChanged) harvestTipsChanged();
}

// Uses up the reminder once per ripening; further calls do nothing until SetIsMyFarmRiped(true).
// The mark is set before the callback, so a listener already reads the new state.
void FarmDataSet::ConsumeFarmHarvestTips() {
    if (!_isMyFarmRiped || _isFarmHarvestTipsConsumed) return;
    _isFarmHarvestTipsConsumed = true;
    if (harvestTipsChanged) harvestTipsChanged();
}

// ---------------------------------------------------------------------------------------------------------------
// Boss

FarmDataSet::List<FarmBossMileageRewardModel> FarmDataSet::GetBossMileageRewardList() {
    List<FarmBossMileageRewardModel> out;
    for (auto& [_, r] : _bossMileageRewardModelDic) out.push_back(r);
    // Puts the rewards in order of rising team requirement, whatever their dictionary keys are.
    stableSort(out, [](auto& a, auto& b) { return a->teams_required < b->teams_required; });
    return out;
}

FarmDataSet::List<FarmBossMonthlyRewardModel> FarmDataSet::GetBossMonthlyRewardList() {
    List<FarmBossMonthlyRewardModel> out;
    for (auto& [_, r] : _bossMonthlyRewardModelDic) out.push_back(r);
    stableSort(out, [](auto& a, auto& b) { return a->start < b->start; });
    return out;
}

// Returns 0 for a stage without a summary.
int FarmDataSet::GetBossStageHistoryHighestFloor(int stageId) {
    for (auto& s : _bossStageSummaryList)
        if (s->stage_id == stageId) return s->highest_floor;
    return 0;
}

// The multiplier is 1 + f1 × (f2^(level - 1) - 1), rounded down. With factors of 0.5 and 2 chosen
// as an example, level 4 gives 1 + 0.5 × 7 = 4.5, so 4 times the base. Level 1 gives the base
// itself.
BBNumber FarmDataSet::GetFarmBossHp(const BBNumber& baseHp, int level) {
    BBNumber f1(static_cast<double>(CombatValue::FARM_HP_LEVEL_1_FACTOR()));
    BBNumber f2(static_cast<double>(CombatValue::FARM_HP_LEVEL_2_FACTOR()));
    BBNumber p = BBNumber::Pow(f2, level - 1);
    BBNumber m = BBNumber::One + f1 * (p - BBNumber::One);
    // Rounding down happens before the base is multiplied, so health grows in whole multiples of
    // it, and the lower bound keeps it from falling under the base.
    m = BBNumber::Max(BBNumber::Floor(m), BBNumber::One);
    return baseHp * m;
}

// Grows by one factor per level above 1 and, unlike health, is not rounded: with an example factor
// of 1.5, level 3 gives 2.25 times the base.
BBNumber FarmDataSet::GetFarmBossAtk(const BBNumber& baseAtk, int level) {
    return baseAtk * BBNumber::Pow(BBNumber(static_cast<double>(CombatValue::FARM_ATK_LEVEL_FACTOR())), level - 1);
}

// Compares the player's level with the battle stage's unlock level: for 30, a player of 29 gets
// true and one of 30 false. No stage, no player or no positive unlock level gives false.
bool FarmDataSet::ShouldLockFarmBattlePartyLevelToOne() {
    auto player = PlayerDataSet::getPlayer();
    return _battleStage && _battleStage->unlock_level > 0 && player && player->level < _battleStage->unlock_level;
}

// The caller's fallback is used while the constants are not loaded or their battle time is not
// positive.
float FarmDataSet::BattleTimeLimit(float fallback) {
    return _constModel && _constModel->battle_time > 0 ? static_cast<float>(_constModel->battle_time) : fallback;
}

}  // namespace features
