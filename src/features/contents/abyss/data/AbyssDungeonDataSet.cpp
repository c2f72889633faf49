/*
 * Fills the static abyss store from Json, answers lookups on it and works out the bonuses that
 * combat adds. initModel comes first, because it ends by wiping the player half of the store; the
 * setters then fill that half one reply at a time. The altar panel has to be set before the rune
 * counts, which are reduced by what the altar holds. Layer rules join the inlaid records with the
 * rune and layer tables, and the bonus getters check the combat mode before they turn a multiplier
 * into an added share.
 */
#include "features/contents/abyss/data/AbyssDungeonDataSet.h"

#include <algorithm>
#include <cmath>

#include "features/battle/battle/engine/CombatMain.h"
#include "features/battle/data/CombatValue.h"
#include "foundation/core/Log.h"
#include "foundation/core/MM.h"
#include "foundation/core/ZUtil.h"

namespace features {

using engine::Json;
using foundation::Log;
using foundation::MM;
using foundation::MMKey;
using foundation::StatType;
using foundation::ZUtil;

namespace {

// A missing key or a parent that is no object gives a default Json, so nested lookups can be
// chained without a check at each step.
Json member(const Json& set, const char* key) { return set.isObject() && set.contains(key) ? set[key] : Json(); }

// The key getter is a plain function pointer. Callers spell out T and K because a generic lambda
// converts to that pointer only once both types are known.
template <class T, class K>
engine::Dict<K, Ref<T>> keyed(const Json& array, K (*key)(const T&)) {
    engine::Dict<K, Ref<T>> out;
    if (!array.isArray()) return out;
    for (auto& row : Bean::makeBeanList<T>(array)) out.set(key(*row), row);
    return out;
}

// Anything but an array reads as an empty list, so an absent table section ends up empty instead
// of failing.
template <class T>
std::vector<Ref<T>> listOf(const Json& array) {
    return array.isArray() ? Bean::makeBeanList<T>(array) : std::vector<Ref<T>>{};
}

// The whole text has to be one finite number. "1.5" gives 1.5, while "1.5x", "inf" and an empty
// text all give 0.
float parseFloat(const std::string& text) {
    if (text.empty()) return 0;
    char* end = nullptr;
    float v = std::strtof(text.c_str(), &end);
    return end == text.c_str() + text.size() && std::isfinite(v) ? v : 0.0f;
}

}  // namespace

// ---- tables ----

void AbyssDungeonDataSet::initModel(const Json& json) {
    // If the wrapper key is absent, set is a default Json and the sections read through member
    // come out empty.
    Json set = member(json, "abyss_dungeon_model_set");
    _constModel = AbyssConstModel::Parse(member(set, "const"));
    _blockModelList = listOf<AbyssBlockModel>(member(set, "abyss_block"));
    // This set is filled by insertion, not assigned like the dictionaries, so heroes of an earlier
    // load would stay barred without the clear.
    _configBlockHeroSet.clear();
    for (auto& row : _blockModelList)
        if (row->block_hero > 0) _configBlockHeroSet.insert(row->block_hero);
    // Rows are keyed by their own id, and GetLevelMonsterModel looks them up with a floor number,
    // so in this table the id has to be the floor.
    _levelMonsterModelDict = keyed<LevelMonsterModel, int>(member(set, "level_monster"), [](auto& r) { return r.id; });
    _runeModelDict = keyed<RuneModel, int>(member(set, "rune"), [](auto& r) { return r.id; });
    _runeInlaidLayerModelDict =
        keyed<RuneInlaidLayerModel, int>(member(set, "rune_inlaid_layer"), [](auto& r) { return r.id; });
    _levelRewardRuneWeightModelDict =
        keyed<LevelRewardRuneWeightModel, int>(member(set, "level_reward_rune_weight"), [](auto& r) { return r.id; });
    _levelRewardRuneAmountModelDict =
        keyed<LevelRewardRuneAmountModel, int>(member(set, "level_reward_rune_amount"), [](auto& r) { return r.id; });
    _levelRewardAtkModelDict =
        keyed<LevelRewardAtkModel, int>(member(set, "level_reward_atk"), [](auto& r) { return r.id; });
    _shopModelDict = keyed<AbyssShopModel, int>(member(set, "shop"), [](auto& r) { return r.shop_id; });
    _runePromotionModelDict =
        keyed<RunePromotionModel, int>(member(set, "rune_promotion"), [](auto& r) { return r.promotion_id; });
    _duckSlotBuffModelList = listOf<AbyssDuckSlotBuffModel>(member(set, "slot_buff"));
    // Unlike the sections above, an absent ranking section leaves the list as it was. The same
    // holds for the daily list below.
    if (set.isObject() && set.contains("ranking_reward")) {
        _rankingRewardList = listOf<AbyssRankingRewardModel>(set["ranking_reward"]);
        Log::i("AbyssDungeonDataSet.initModel: ranking_reward count=" + std::to_string(_rankingRewardList.size()));
    }
    if (set.isObject() && set.contains("ranking_daily_reward")) {
        _rankingDailyRewardList = listOf<AbyssRankingDailyRewardModel>(set["ranking_daily_reward"]);
        Log::i("AbyssDungeonDataSet.initModel: ranking_daily_reward count=" +
               std::to_string(_rankingDailyRewardList.size()));
    }
    // The table decides the limit from here on. GetBlockHeroList compares against it, and
    // SetPlayerAbyssPartyList stores it for bare hero ids.
    ABYSS_HERO_MAX_BATTLE_COUNT = _constModel->max_battle;
    // Loading tables also drops the player's data, so player setters have to run after initModel,
    // not before it.
    resetPlayer();
}

// Shared by initModel, reset and ClearPlayerSessionData. A new player field has to be cleared here
// too, or it would carry over to the next player. The battle limit is left alone because it
// belongs to the tables.
void AbyssDungeonDataSet::resetPlayer() {
    _abyssSeason = nullptr;
    _abyssDailySeason = nullptr;
    _playerAbyss = nullptr;
    _playerAbyssRollbackReward = nullptr;
    _playerAbyssAtk = nullptr;
    _playerAbyssRuneEffectBonus = nullptr;
    _playerAbyssRuneDict = {};
    _serverRuneCountSnapshot = {};
    // Cleared together with the snapshot, so that its getters answer -1 for "not received" again,
    // not 0 for "owns none".
    _serverRuneCountSnapshotLoaded = false;
    _playerAbyssShopDict = {};
    _playerAbyssRuneInlaidDict = {};
    _unstoredLayerRecords.clear();
    _playerAbyssRuneInstanceDict = {};
    _playerAbyssHeroBattleCount = {};
    _abyssDuckPanel = nullptr;
    _playerAbyssDuck = nullptr;
    _abyssDuckBonus = nullptr;
    _abyssDuckAvailableRunes.clear();
    _battleId.reset();
    _runeConverRemainDaily = 0;
}

void AbyssDungeonDataSet::reset() {
    _constModel = nullptr;
    _blockModelList.clear();
    _configBlockHeroSet.clear();
    _levelMonsterModelDict = {};
    _runeModelDict = {};
    _runeInlaidLayerModelDict = {};
    _levelRewardRuneWeightModelDict = {};
    _levelRewardRuneAmountModelDict = {};
    _levelRewardAtkModelDict = {};
    _shopModelDict = {};
    _runePromotionModelDict = {};
    _duckSlotBuffModelList.clear();
    _rankingRewardList.clear();
    _rankingDailyRewardList.clear();
    // Matches the initial value in the header, which holds until a table load replaces it.
    ABYSS_HERO_MAX_BATTLE_COUNT = 5;
    resetPlayer();
}

// Builds a new boss object from the floor's row on each call, so a caller may change the result
// without touching the table. Gives null when the floor has no row or the row names no monster.
Ref<AbyssBossModel> AbyssDungeonDataSet::GetAbyssBossModel(int floor) {
    auto row = GetLevelMonsterModel(floor);
    if (!row) return nullptr;
    auto monster = row->MonsterId();
    if (!monster) return nullptr;
    auto boss = Ref<AbyssBossModel>::make();
    boss->id = row->id;
    boss->monster_id = *monster;
    boss->attribute = AbyssBossModel::AttributeOf(row->attribute);
    // Attack and life go to BBNumber as text, and an empty cell becomes zero without being parsed.
    boss->atk = row->base_atk.empty() ? BBNumber::Zero : BBNumber(row->base_atk);
    boss->base_hp = row->base_life.empty() ? BBNumber::Zero : BBNumber(row->base_life);
    // Defence and penetration are plain floats here, so a cell that is no number counts as 0.
    boss->def = parseFloat(row->base_def);
    boss->penetration = parseFloat(row->base_penetration);
    boss->max_level = 2;
    boss->atk_spd = row->base_atkspd;
    boss->atk_cooltime = row->atk_cooltime;
    boss->crit_prob = row->base_crit_prob;
    boss->crit_mag = row->base_crit_mag;
    boss->crit_res = row->base_crit_res;
    boss->skill_prob = row->base_skill_prob;
    boss->base_resist_all = row->base_resist_all;
    boss->base_resist_fire = row->base_resist_fire;
    boss->base_resist_water = row->base_resist_water;
    boss->base_resist_earth = row->base_resist_earth;
    boss->base_resist_wind = row->base_resist_wind;
    boss->base_resist_debuff = row->base_resist_debuff;
    boss->base_resist_cc = row->base_resist_cc;
    return boss;
}

// Keeps the column order and drops zero cells: 11, 0, 13, 0 gives 11, 13. An unknown floor gives
// an empty list.
std::vector<int> AbyssDungeonDataSet::GetBossBuffList(int floor) {
    std::vector<int> out;
    auto row = GetLevelMonsterModel(floor);
    if (!row) return out;
    for (int id : {row->group_effect_id_1, row->group_effect_id_2, row->group_effect_id_3, row->group_effect_id_4})
        if (id != 0) out.push_back(id);
    return out;
}

// The match is exact, case included, unlike GetRuneQualityIndex. If several rows share a quality,
// the first one met wins.
Ref<RunePromotionModel> AbyssDungeonDataSet::GetRunePromotionModelByQuality(const std::string& quality) {
    for (auto& [id, row] : _runePromotionModelDict)
        if (row->promotion_quality == quality) return row;
    return nullptr;
}

// Searches by the row's level_id. The dictionary is keyed by the row's own id, which
// GetLevelRewardAtkModel uses, so the two lookups can give different rows for one number.
Ref<LevelRewardAtkModel> AbyssDungeonDataSet::GetLevelRewardAtkModelByLevelId(int floor) {
    for (auto& [id, row] : _levelRewardAtkModelDict)
        if (row->level_id == floor) return row;
    return nullptr;
}

AbyssDungeonDataSet::RuneProbabilities AbyssDungeonDataSet::GetRuneProbabilities(int floor) {
    RuneProbabilities out;
    auto row = GetLevelRewardRuneWeightModel(floor);
    // A floor without a row passes null on, which gives five entries of 0 percent and not an empty
    // list.
    FillRuneProbabilities(row.tryGet(), out);
    return out;
}

// Turns the row's weights into percentages in a fixed order, from Common to Peerless. Weights 3,
// 1, 0, 0, 0 have a total of 4 and give 75, 25, 0, 0, 0. The output is cleared first, so one
// vector can be reused.
void AbyssDungeonDataSet::FillRuneProbabilities(const LevelRewardRuneWeightModel* row, RuneProbabilities& out) {
    out.clear();
    static const char* names[] = {"Common", "Rare", "Epic", "Legendary", "Peerless"};
    int weights[5] = {0, 0, 0, 0, 0};
    if (row) {
        weights[0] = row->Common;
        weights[1] = row->Rare;
        weights[2] = row->Epic;
        weights[3] = row->Legendary;
        weights[4] = row->Peerless;
    }
    int total = weights[0] + weights[1] + weights[2] + weights[3] + weights[4];
    for (int i = 0; i < 5; ++i) {
        float p = 0;
        // The total is tested to avoid a division by zero, and both sides are cast first because
        // an integer division would cut 3 / 4 to 0.
        if (row && total >= 1) p = static_cast<float>(weights[i]) / static_cast<float>(total) * 100.0f;
        out.emplace_back(names[i], p);
    }
}

void AbyssDungeonDataSet::SetShopModelList(const Json& array) {
    if (!array.isArray()) return;
    // Rows are merged into the table. Shops the array doesn't name keep the row that initModel
    // gave them.
    for (auto& row : Bean::makeBeanList<AbyssShopModel>(array)) _shopModelDict.set(row->shop_id, row);
}

// Both ends of a band count. With bands 1 to 1 and 2 to 10, rank 2 takes the second row; a rank
// outside the bands gives null.
Ref<AbyssRankingRewardModel> AbyssDungeonDataSet::GetRankingRewardByRank(int rank) {
    for (auto& row : _rankingRewardList)
        if (row->min_rank <= rank && rank <= row->max_rank) return row;
    return nullptr;
}

// Maps a quality name to its step from 0 to 4, ignoring case, so that qualities can be compared as
// numbers: "Epic" gives 2. A missing or unknown name gives 0, the same as common.
int AbyssDungeonDataSet::GetRuneQualityIndex(const std::optional<std::string>& quality) {
    if (!quality) return 0;
    static const char* ladder[] = {"common", "rare", "epic", "legendary", "peerless"};
    for (int i = 0; i < 5; ++i)
        if (ZUtil::equalsIgnoreCase(*quality, ladder[i])) return i;
    return 0;
}

// Compares the exact spelling used in the table. A rune without a row is not peerless.
bool AbyssDungeonDataSet::IsPeerlessRune(int runeId) {
    auto row = GetRuneModel(runeId);
    return row && row->quality == "Peerless";
}

// ---- the player ----

void AbyssDungeonDataSet::SetAbyssSeason(const Json& json) {
    // A login reply without a season leaves none.
    _abyssSeason = json.isObject() ? Bean::makeBean<AbyssSeason>(json) : nullptr;
}

void AbyssDungeonDataSet::SetAbyssDailySeason(const Json& json) {
    _abyssDailySeason = json.isObject() ? Bean::makeBean<AbyssDailySeason>(json) : nullptr;
}

void AbyssDungeonDataSet::SetPlayerAbyss(const Json& json) {
    // A reply without the object keeps the record already held, where the season setters would
    // drop theirs.
    if (!json.isObject()) return;
    _playerAbyss = Bean::makeBean<PlayerAbyss>(json);
}

void AbyssDungeonDataSet::SetPlayerAbyssAtk(const Json& json) {
    // Once this is null, the historical best floor and the total attack addition both read as 0
    // and the hide flag reads as off.
    _playerAbyssAtk = json.isObject() ? Bean::makeBean<PlayerAbyssAtk>(json) : nullptr;
}

int AbyssDungeonDataSet::GetPlayerAbyssCurrentSeasonBestFloor() {
    // The altar panel's figure wins whenever a panel is held, even if it differs from the one in
    // the player record.
    if (_abyssDuckPanel) return _abyssDuckPanel->current_best_floor;
    return _playerAbyss ? _playerAbyss->best_floor : 0;
}

void AbyssDungeonDataSet::SetPlayerAbyssRollbackReward(const Json& json) {
    // An object replaces the held chest entirely, whether or not that one was claimed.
    if (json.isObject()) {
        _playerAbyssRollbackReward = PlayerAbyssRollbackReward::Read(json);
        return;
    }
    // Without an object a claimed chest stays to show its state; an unclaimed one is gone.
    if (_playerAbyssRollbackReward && _playerAbyssRollbackReward->claimed != 1) _playerAbyssRollbackReward = nullptr;
}

bool AbyssDungeonDataSet::HasClaimedRollbackReward() {
    return _playerAbyssRollbackReward && _playerAbyssRollbackReward->claimed == 1;
}

bool AbyssDungeonDataSet::CanClaimRollbackReward() {
    return _playerAbyssRollbackReward && _playerAbyssRollbackReward->CanClaim();
}

bool AbyssDungeonDataSet::ShouldAutoOpenRollbackClaim() {
    // CanClaimRollbackReward also proves that the record exists, so it has to be the first
    // operand.
    return CanClaimRollbackReward() && _playerAbyssRollbackReward->HasAnyReward();
}

// A hero without an entry has fought 0 times, so callers need no separate check for absence.
int AbyssDungeonDataSet::GetHeroBattleCount(int heroId) {
    auto* count = _playerAbyssHeroBattleCount.find(heroId);
    return count ? *count : 0;
}

// Joins the heroes barred by the table with those who used up their fights. With a limit of 5, a
// hero with 5 fights is in the set and one with 4 is not. The set is built anew on each call, so
// it follows changes to the counts.
std::set<int> AbyssDungeonDataSet::GetBlockHeroList() {
    std::set<int> out = _configBlockHeroSet;
    for (auto& [hero, count] : _playerAbyssHeroBattleCount)
        if (count >= ABYSS_HERO_MAX_BATTLE_COUNT) out.insert(hero);
    return out;
}

bool AbyssDungeonDataSet::HasBlockedHero(const std::vector<int>& heroIds) {
    // Built once before the loop, because each call copies the table's set and walks the counts.
    auto barred = GetBlockHeroList();
    for (int hero : heroIds)
        if (hero != 0 && barred.count(hero)) return true;
    return false;
}

// Replaces the counts as a whole. They are cleared before the array check, so a reply without an
// array leaves no hero with a count.
void AbyssDungeonDataSet::SetPlayerAbyssPartyList(const Json& array) {
    _playerAbyssHeroBattleCount = {};
    if (!array.isArray()) return;
    for (Json e : array.elements()) {
        // The array may mix two shapes: objects that carry a count, and bare integers.
        if (e.isObject() && e.contains("hero_id") && e.contains("battle_count")) {
            int hero = Bean::GetJsonInt(e["hero_id"], 0);
            if (hero > 0) _playerAbyssHeroBattleCount.set(hero, Bean::GetJsonInt(e["battle_count"], 0));
        } else if (e.isInteger()) {
            // A bare hero id is a hero at its limit.
            int hero = Bean::GetJsonInt(e, 0);
            if (hero >= 1) _playerAbyssHeroBattleCount.set(hero, ABYSS_HERO_MAX_BATTLE_COUNT);
        }
    }
}

// Adds one fight for each hero in the keys hero_1 to hero_6. With a limit of 5, a hero at 4 goes
// to 5 and is barred from then on. Each call adds again, so it has to run once per fight.
void AbyssDungeonDataSet::AddBattleHeroesToBlockList(const Json& party) {
    if (!party.isObject()) return;
    for (int i = 1; i <= 6; ++i) {
        std::string key = "hero_" + std::to_string(i);
        // Absent or non-integer cells are skipped, and the test below also drops a 0, so an empty
        // place never gets a count.
        if (!party.contains(key) || !party[key].isInteger()) continue;
        int hero = Bean::GetJsonInt(party[key], 0);
        if (hero > 0) _playerAbyssHeroBattleCount.set(hero, GetHeroBattleCount(hero) + 1);
    }
}

void AbyssDungeonDataSet::SetPlayerAbyssShopList(const Json& array) {
    // Cleared before the array check, so a reply without an array leaves no purchase records.
    _playerAbyssShopDict = {};
    if (!array.isArray()) return;
    for (auto& record : Bean::makeBeanList<PlayerAbyssShop>(array)) _playerAbyssShopDict.set(record->shop_id, record);
}

void AbyssDungeonDataSet::SetPlayerAbyssShop(const Ref<PlayerAbyssShop>& record) {
    // Replaces one shop's record and leaves the others. A null record is ignored.
    if (record) _playerAbyssShopDict.set(record->shop_id, record);
}

// ---- runes ----

void AbyssDungeonDataSet::SetPlayerAbyssRuneList(const Json& array) {
    _playerAbyssRuneDict = {};
    if (array.isArray())
        for (auto& rune : Bean::makeBeanList<PlayerAbyssRune>(array)) {
            // The entry is stored first and reduced after. The dictionary holds the same object
            // through its Ref, so the reduced count is the one that readers see.
            _playerAbyssRuneDict.set(rune->rune_id, rune);
            TakeOffAltarCopies(*rune);
        }
    // Sent also when the argument was no array, since the list has just been emptied and listeners
    // have to hear of that.
    MM::pub(MMKey::AbyssRuneListChange);
}

void AbyssDungeonDataSet::TakeOffAltarCopies(PlayerAbyssRune& rune) {
    // The servers count a rune the altar holds with the rest; it is not in the bag.
    if (!_abyssDuckPanel) return;
    // Each matching slot takes one copy off: a count of 5 with two slots holding the rune becomes
    // 3. The object itself is changed, so a second run on the same object would take the copies
    // off twice.
    for (auto& slot : _abyssDuckPanel->slots) {
        if (!slot || slot->rune_instance_id <= 0 || slot->rune_id <= 0 || slot->rune_id != rune.rune_id) continue;
        // Stops at zero when the count is smaller than the number of slots that hold the rune.
        if (rune.count > 0) rune.count -= 1;
    }
}

void AbyssDungeonDataSet::SetPlayerAbyssRune(const Ref<PlayerAbyssRune>& rune) {
    if (!rune) return;
    // Sends no AbyssRuneListChange, unlike the list setter.
    _playerAbyssRuneDict.set(rune->rune_id, rune);
    TakeOffAltarCopies(*rune);
}

void AbyssDungeonDataSet::SetRuneCount(int runeId, int count) {
    if (auto rune = GetPlayerAbyssRune(runeId)) {
        // Written in place, so whoever already holds the Ref sees the new count. The number is
        // taken as it is, with no altar copies removed.
        rune->count = count;
        return;
    }
    auto rune = Ref<PlayerAbyssRune>::make();
    rune->rune_id = runeId;
    rune->count = count;
    _playerAbyssRuneDict.set(runeId, rune);
}

void AbyssDungeonDataSet::SetPlayerAbyssRuneInstanceList(const Json& array) {
    // Units are replaced as a whole. The per-rune counts are left untouched until
    // RecalculatePlayerAbyssRuneCountFromInstances runs.
    _playerAbyssRuneInstanceDict = {};
    if (!array.isArray()) return;
    for (auto& unit : Bean::makeBeanList<PlayerAbyssRuneInstance>(array))
        _playerAbyssRuneInstanceDict.set(unit->id, unit);
}

std::vector<Ref<PlayerAbyssRuneInstance>> AbyssDungeonDataSet::GetPlayerAbyssRuneInstanceInBagList() {
    std::vector<Ref<PlayerAbyssRuneInstance>> out;
    for (auto& [id, unit] : _playerAbyssRuneInstanceDict)
        if (unit->InBag()) out.push_back(unit);
    return out;
}

// Rebuilds the counts from single units: each unit in the bag and each occupied inlaid record adds
// one. Two units of a rune in the bag and one inlaid give 3. The instance list and the inlaid list
// both have to be loaded before this, or their share is missing.
void AbyssDungeonDataSet::RecalculatePlayerAbyssRuneCountFromInstances() {
    engine::Dict<int, int> counted;
    for (auto& [id, unit] : _playerAbyssRuneInstanceDict)
        if (unit->InBag()) counted[unit->rune_id] += 1;
    for (auto& record : GetPlayerAbyssRuneInlaidList())
        if (record->Occupied()) counted[record->rune_id] += 1;
    for (auto& [runeId, count] : counted) SetRuneCount(runeId, count);
    // Runes with no unit left are set to 0 and keep their entry, so HasPlayerAbyssRuneData doesn't
    // turn false because of this.
    for (auto& [runeId, rune] : _playerAbyssRuneDict)
        if (!counted.contains(runeId)) rune->count = 0;
    MM::pub(MMKey::AbyssRuneListChange);
}

void AbyssDungeonDataSet::SetPlayerAbyssRuneInlaidList(const Json& array) {
    _playerAbyssRuneInlaidDict = {};
    if (!array.isArray()) return;
    // Indexing makes the layer's list on its first record, and records stay in the order of the
    // reply.
    for (auto& record : Bean::makeBeanList<PlayerAbyssRuneInlaid>(array))
        _playerAbyssRuneInlaidDict[record->layer_id].push_back(record);
}

// Updates one record within its layer. A held record with the same id or the same slot is
// replaced, so that a slot doesn't get a second record; otherwise the record is added at the end.
void AbyssDungeonDataSet::SetPlayerAbyssRuneInlaid(const Ref<PlayerAbyssRuneInlaid>& record) {
    if (!record) return;
    auto& list = _playerAbyssRuneInlaidDict[record->layer_id];
    for (auto& held : list)
        if (held->id == record->id || held->slot_id == record->slot_id) {
            held = record;
            return;
        }
    list.push_back(record);
}

void AbyssDungeonDataSet::DownLevelRune(int layerId) {
    // Only the layer's records go. Its key stays with an empty list, and the rune counts are not
    // changed.
    if (auto* list = _playerAbyssRuneInlaidDict.find(layerId)) list->clear();
}

// Copies the Refs of all layers into one new vector. Adding to it or removing from it doesn't
// change the store, but changing a record does.
std::vector<Ref<PlayerAbyssRuneInlaid>> AbyssDungeonDataSet::GetPlayerAbyssRuneInlaidList() {
    std::vector<Ref<PlayerAbyssRuneInlaid>> out;
    for (auto& [layer, list] : _playerAbyssRuneInlaidDict) out.insert(out.end(), list.begin(), list.end());
    return out;
}

std::vector<Ref<PlayerAbyssRuneInlaid>>& AbyssDungeonDataSet::GetPlayerAbyssRuneInlaidByLayerId(int layerId) {
    // Looks the layer up with find, since indexing would create an entry for each layer that was
    // merely asked about.
    if (auto* list = _playerAbyssRuneInlaidDict.find(layerId)) return *list;
    _unstoredLayerRecords.clear();
    return _unstoredLayerRecords;
}

Ref<PlayerAbyssRuneInlaid> AbyssDungeonDataSet::GetPlayerAbyssRuneInlaidByLayerAndSlot(int layerId, int slotId) {
    for (auto& record : GetPlayerAbyssRuneInlaidByLayerId(layerId))
        if (record->slot_id == slotId) return record;
    return nullptr;
}

int AbyssDungeonDataSet::GetInlaidPeerlessRuneCount() {
    int n = 0;
    // A record without a rune has an id below 1 and is skipped before the table lookup.
    for (auto& record : GetPlayerAbyssRuneInlaidList())
        if (record->rune_id >= 1 && IsPeerlessRune(record->rune_id)) ++n;
    return n;
}

void AbyssDungeonDataSet::SetServerRuneCountSnapshot(const Json& array) {
    // Without an array the earlier snapshot and its flag both stay.
    if (!array.isArray()) return;
    _serverRuneCountSnapshot = {};
    // The first row for a rune wins, and later rows with the same id are ignored, not added up.
    for (auto& rune : Bean::makeBeanList<PlayerAbyssRune>(array))
        if (!_serverRuneCountSnapshot.contains(rune->rune_id)) _serverRuneCountSnapshot.set(rune->rune_id, rune->count);
    // Set even for an empty array, so "the player owns none" can be told from "nothing received".
    _serverRuneCountSnapshotLoaded = true;
}

int AbyssDungeonDataSet::GetRuneCountFromServerSnapshot(int runeId) {
    // -1 means that no snapshot has come yet. Once one has, a rune it doesn't name gives 0.
    if (!_serverRuneCountSnapshotLoaded) return -1;
    auto* count = _serverRuneCountSnapshot.find(runeId);
    return count ? *count : 0;
}

// Adds up the snapshot counts of the runes the table calls Peerless, so it needs both the rune
// table and the snapshot. A rune in the snapshot without a table row is not counted.
int AbyssDungeonDataSet::GetPeerlessRuneCountFromServerSnapshot() {
    if (!_serverRuneCountSnapshotLoaded) return -1;
    int n = 0;
    for (auto& [id, row] : _runeModelDict)
        if (row->quality == "Peerless")
            if (auto* count = _serverRuneCountSnapshot.find(id)) n += *count;
    return n;
}

std::string AbyssDungeonDataSet::FormatAbyssRuneCountDisplay(int64_t count, bool hide) {
    return hide ? "?" : ZUtil::commaNotation(count);
}

int AbyssDungeonDataSet::ParseDailyCount(const std::optional<std::string>& text) {
    // Missing text gives 0, and a negative number is raised to 0.
    return text ? std::max(0, Bean::GetTextInt(*text, 0)) : 0;
}

// ---- bonuses ----

void AbyssDungeonDataSet::SetPlayerAbyssRuneEffectBonus(const Json& json) {
    _playerAbyssRuneEffectBonus = json.isObject() ? Bean::makeBean<PlayerAbyssRuneEffectBonus>(json) : nullptr;
}

// The attack addition counts only outside the abyss and only for Atk. Any other stat, or any stat
// during an abyss fight, gets zero.
BBNumber AbyssDungeonDataSet::GetAbyssBonus(StatType type) {
    if (CombatMain::IsAbyssMode() || type != StatType::Atk) return BBNumber::Zero;
    return BBNumber(GetTotalAtkAddition());
}

// Picks the field that belongs to the stat, with Life standing for MaxHp. There is no check of the
// combat mode here, so the caller decides where the runes count. The two reduction values are not
// reachable this way; they go through the boss combat functions below.
BBNumber AbyssDungeonDataSet::GetAbyssRuneEffectBonus(StatType type) {
    auto& b = _playerAbyssRuneEffectBonus;
    if (!b) return BBNumber::Zero;
    switch (type) {
        case StatType::Atk:
            return BBNumber(b->Atk);
        case StatType::MaxHp:
            return BBNumber(b->Life);
        case StatType::Def:
            return BBNumber(b->Def);
        case StatType::Penetration:
            return BBNumber(b->Penetration);
        case StatType::CritProb:
            return BBNumber(b->CritProb);
        case StatType::CritMag:
            return BBNumber(b->CritMag);
        case StatType::CritRes:
            return BBNumber(b->CritRes);
        case StatType::SkillProb:
            return BBNumber(b->SkillProb);
        case StatType::ResistFire:
            return BBNumber(b->ResistFire);
        case StatType::ResistWater:
            return BBNumber(b->ResistWater);
        case StatType::ResistEarth:
            return BBNumber(b->ResistEarth);
        case StatType::ResistWind:
            return BBNumber(b->ResistWind);
        default:
            return BBNumber::Zero;
    }
}

// Gives 1 - baseC ^ (totalA / 600), a curve with diminishing returns when baseC lies between 0 and
// 1. With baseC 0.5, a total of 600 gives 0.5 and 1200 gives 0.75, so doubling the total doesn't
// double the rate.
float AbyssDungeonDataSet::ComputeAbyssRuneReductionRateFromTotalA(float totalA, float baseC) {
    // Written as a negated comparison so that NaN also ends here, which totalA <= 0 would let
    // through.
    if (!(totalA > 0)) return 0;
    float exponent = totalA / AbyssRuneReductionExponentDivisor;
    float rate = 1.0f - std::pow(baseC, exponent);
    // A baseC above 1 makes the rate negative, which counts as no reduction. NaN is caught here as
    // well.
    if (!(rate > 0)) return 0;
    return rate > 1 ? 1.0f : rate;
}

float AbyssDungeonDataSet::GetAbyssRuneHpReductionRateForBossCombat() {
    if (!_playerAbyssRuneEffectBonus) return 0;
    float rate = ComputeAbyssRuneReductionRateFromTotalA(_playerAbyssRuneEffectBonus->HPReduction,
                                                         CombatValue::HP_REDUCTION_C());
    // The curve alone can come close to 1, so combat's own cap has the last word.
    return std::min(rate, CombatValue::MAX_HP());
}

float AbyssDungeonDataSet::GetAbyssRuneDefenseReductionRateForBossCombat() {
    if (!_playerAbyssRuneEffectBonus) return 0;
    float rate = ComputeAbyssRuneReductionRateFromTotalA(_playerAbyssRuneEffectBonus->DefenseReduction,
                                                         CombatValue::DEFENSE_REDUCTION_C());
    return std::min(rate, CombatValue::MAX_DEFENSE());
}

// ---- layers ----

bool AbyssDungeonDataSet::hasDemand(const RuneInlaidLayerModel& row) {
    // A layer asks something of the one below only with a real quality name and an amount of at
    // least 1. An empty name, "None" or an amount of 0 means no demand.
    return !row.upper_level_quality.empty() && row.upper_level_quality != "None" && row.upper_level_amount >= 1;
}

// Counts the layer's runes whose quality is at or above the demanded step. For a demand of Epic,
// step 2, the qualities Rare, Epic and Peerless give 2. Runes in leaveOut are treated as already
// removed.
int AbyssDungeonDataSet::countQualifying(int layerId, const RuneInlaidLayerModel& demand,
                                         const std::set<int>& leaveOut) {
    int need = GetRuneQualityIndex(demand.upper_level_quality);
    int n = 0;
    for (auto& record : GetPlayerAbyssRuneInlaidByLayerId(layerId)) {
        // leaveOut works by rune id, so each record of that rune in the layer is skipped, not just
        // one.
        if (!record->Occupied() || leaveOut.count(record->rune_id)) continue;
        auto rune = GetRuneModel(record->rune_id);
        // A rune without a table row never qualifies, even when the demand is common.
        if (rune && GetRuneQualityIndex(rune->quality) >= need) ++n;
    }
    return n;
}

bool AbyssDungeonDataSet::layerHoldsRune(int layerId) {
    for (auto& record : GetPlayerAbyssRuneInlaidByLayerId(layerId))
        if (record->Occupied()) return true;
    return false;
}

// A layer needs a table row, enough best floor and, where its row has a demand, enough good runes
// in the layer directly below. Whether that lower layer is itself unlocked is not checked here.
bool AbyssDungeonDataSet::IsRuneInlaidLayerUnlocked(int layerId) {
    auto row = GetRuneInlaidLayerModel(layerId);
    if (!row) return false;
    // Tested before the player record, so the first layer is open even when no player data has
    // arrived.
    if (layerId == 1) return true;
    if (!_playerAbyss || _playerAbyss->best_floor < row->unlock_layers) return false;
    if (!hasDemand(*row)) return true;
    return countQualifying(layerId - 1, *row, {}) >= row->upper_level_amount;
}

int AbyssDungeonDataSet::GetHighestUnlockedLayerId() {
    auto ids = _runeInlaidLayerModelDict.keys();
    // Sorting through reverse iterators puts the largest id first, so the first unlocked layer
    // found is the highest.
    std::sort(ids.rbegin(), ids.rend());
    for (int id : ids)
        if (IsRuneInlaidLayerUnlocked(id)) return id;
    // Also the answer when no layer passes or the layer table is empty.
    return 1;
}

int AbyssDungeonDataSet::GetHighestInlaidLayerId() {
    std::set<int> layers;
    for (auto& record : GetPlayerAbyssRuneInlaidList())
        if (record->layer_id > 0) layers.insert(record->layer_id);
    // A layer may hold records with no rune in them, so each candidate is checked from the top
    // down. 0 means that no layer holds a rune.
    for (auto it = layers.rbegin(); it != layers.rend(); ++it)
        if (layerHoldsRune(*it)) return *it;
    return 0;
}

bool AbyssDungeonDataSet::IsRuneAlreadyInlaidInLayer(int layerId, int runeId) {
    for (auto& record : GetPlayerAbyssRuneInlaidByLayerId(layerId))
        if (record->rune_id == runeId) return true;
    return false;
}

bool AbyssDungeonDataSet::CanUnmountRuneWithoutLockingNextLayer(int layerId, int runeId) {
    return CanUnmountRuneWithoutLockingNextLayer(layerId, runeId, {});
}

bool AbyssDungeonDataSet::CanUnmountRuneWithoutLockingNextLayer(int layerId, int runeId,
                                                                const std::set<int>& alsoRemoved) {
    // The demand on this layer is written in the row of the layer above it.
    auto next = GetRuneInlaidLayerModel(layerId + 1);
    // Nothing can be locked when the layer above doesn't exist, holds no rune or asks for nothing.
    if (!next || !layerHoldsRune(layerId + 1) || !hasDemand(*next)) return true;
    if (!IsRuneAlreadyInlaidInLayer(layerId, runeId)) return true;
    auto rune = GetRuneModel(runeId);
    // A rune below the demanded quality was never counted, so removing it can't lower the count.
    if (rune && GetRuneQualityIndex(rune->quality) < GetRuneQualityIndex(next->upper_level_quality)) return true;
    std::set<int> leaveOut = alsoRemoved;
    leaveOut.insert(runeId);
    // Counts what would remain. If the layer above wants 3 Epic runes and this one holds 4
    // different ones, removing one leaves 3 and is allowed; with another already in alsoRemoved
    // only 2 remain, and it is refused.
    return countQualifying(layerId, *next, leaveOut) >= next->upper_level_amount;
}

bool AbyssDungeonDataSet::CanUnmountAllRunesInLayerWithoutLockingNextLayer(int layerId) {
    auto next = GetRuneInlaidLayerModel(layerId + 1);
    // No count is needed here: an emptied layer has 0 qualifying runes, and a demand is at least
    // 1.
    return !next || !layerHoldsRune(layerId + 1) || !hasDemand(*next);
}

// ---- the spirit altar ----

void AbyssDungeonDataSet::SetAbyssDuckPanel(const Json& json) {
    // Has to be in place before rune counts are stored, since TakeOffAltarCopies reads the panel
    // held at that moment. Without an object the panel is dropped, and the altar bonuses become
    // zero.
    _abyssDuckPanel = json.isObject() ? Bean::makeBean<AbyssDuckPanel>(json) : nullptr;
}

void AbyssDungeonDataSet::SetPlayerAbyssDuck(const Json& json) {
    _playerAbyssDuck = json.isObject() ? Bean::makeBean<PlayerAbyssDuck>(json) : nullptr;
}

void AbyssDungeonDataSet::SetAbyssDuckAvailableRuneList(const Json& array) {
    _abyssDuckAvailableRunes = listOf<AbyssDuckAvailableRune>(array);
}

void AbyssDungeonDataSet::SetAbyssDuckBonus(const Json& json) {
    _abyssDuckBonus = json.isObject() ? Bean::makeBean<AbyssDuckBonus>(json) : nullptr;
}

// Slot numbers start at 1 here, and both ends of a range count. Callers that hold a slot_index,
// which starts at 0, add one first.
Ref<AbyssDuckSlotBuffModel> AbyssDungeonDataSet::GetDuckSlotBuffModel(int slotNumber) {
    for (auto& row : _duckSlotBuffModelList)
        if (row->min_slot <= slotNumber && slotNumber <= row->max_slot) return row;
    return nullptr;
}

int AbyssDungeonDataSet::CountDuckInlaidRunes(const AbyssDuckPanel* panel) {
    if (!panel) return 0;
    int n = 0;
    for (auto& slot : panel->slots)
        if (slot && slot->HasInlaidRune()) ++n;
    return n;
}

// Multiplies the shares of the filled slots instead of adding them. Slots worth 10 and 20 percent
// give 1.1 * 1.2 = 1.32, which is 32 percent in total. A filled slot with no matching row changes
// nothing, and a null panel gives 1.
float AbyssDungeonDataSet::CalcDuckMainWorldAtkMultiplier(const AbyssDuckPanel* panel) {
    if (!panel) return 1;
    float m = 1;
    for (auto& slot : panel->slots) {
        if (!slot || !slot->HasInlaidRune()) continue;
        if (auto row = GetDuckSlotBuffModel(slot->slot_index + 1)) m *= 1.0f + static_cast<float>(row->atk) / 100.0f;
    }
    return m;
}

// The return value says whether the altar affects this stat at all. Without a const table Atk and
// Penetration still return true, with rate and floor at 0, which adds nothing.
bool AbyssDungeonDataSet::TryGetDuckAbyssBonusConfig(StatType type, float& rate, int& floor) {
    rate = 0;
    floor = 0;
    auto c = _constModel;
    if (type == StatType::Atk) {
        rate = c ? c->duck_atk_bonus_rate : 0;
        floor = c ? c->duck_atk_bonus_floor : 0;
        return true;
    }
    if (type == StatType::Penetration) {
        rate = c ? c->duck_penetration_bonus_rate : 0;
        floor = c ? c->duck_penetration_bonus_floor : 0;
        return true;
    }
    return false;
}

float AbyssDungeonDataSet::CalcDuckAbyssBonusMultiplierByRate(const AbyssDuckPanel* panel, float rate) {
    int n = CountDuckInlaidRunes(panel);
    if (n < 1) return 1;
    // The rate is a fraction here, not a percentage as in the slot rows. A rate of 0.1 with 2
    // runes gives 1.1 ^ 2 = 1.21, and which slots they sit in doesn't matter.
    return std::pow(1.0f + rate, static_cast<float>(n));
}

float AbyssDungeonDataSet::CalcDuckAbyssBonusMultiplier(const AbyssDuckPanel* panel, StatType type) {
    float rate = 0;
    int floor = 0;
    // Other stats get the neutral factor 1. The floor is not checked here, so this is the altar's
    // value whether or not it is active yet.
    if (!TryGetDuckAbyssBonusConfig(type, rate, floor)) return 1;
    return CalcDuckAbyssBonusMultiplierByRate(panel, rate);
}

int64_t AbyssDungeonDataSet::MultiplierToBonusPercent(float multiplier) {
    float p = MultiplierToBonusDecimal(multiplier) * 100.0f;
    // Rounds to the nearest whole percent, with halves going to the even number in the default
    // rounding mode: 1.125 is 12.5 percent and shows as 12.
    return static_cast<int64_t>(std::nearbyint(static_cast<double>(p)));
}

int64_t AbyssDungeonDataSet::GetDuckMainWorldAtkPercent(const AbyssDuckPanel* panel) {
    return MultiplierToBonusPercent(CalcDuckMainWorldAtkMultiplier(panel));
}

int64_t AbyssDungeonDataSet::GetDuckAbyssBonusPercent(const AbyssDuckPanel* panel, StatType type) {
    return MultiplierToBonusPercent(CalcDuckAbyssBonusMultiplier(panel, type));
}

bool AbyssDungeonDataSet::IsDuckAbyssBonusFloorActive(int floorNeeded) {
    // Looks at floor, not best_floor, and is false while there is no player record.
    return _playerAbyss && _playerAbyss->floor >= floorNeeded;
}

BBNumber AbyssDungeonDataSet::GetDuckMainWorldAtkBonus() {
    // Outside the abyss the bonus also needs a mode in which stage bonuses count.
    if (CombatMain::IsAbyssMode() || !CombatMain::IsStageBonusMode() || !_abyssDuckPanel) return BBNumber::Zero;
    return BBNumber(MultiplierToBonusDecimal(CalcDuckMainWorldAtkMultiplier(_abyssDuckPanel.get())));
}

BBNumber AbyssDungeonDataSet::GetDuckAbyssBonus(StatType type) {
    float rate = 0;
    int floor = 0;
    // The mode is tested first. After that the call fills rate and floor, which the next lines
    // rely on.
    if (!CombatMain::IsAbyssMode() || !TryGetDuckAbyssBonusConfig(type, rate, floor)) return BBNumber::Zero;
    if (!IsDuckAbyssBonusFloorActive(floor) || !_abyssDuckPanel) return BBNumber::Zero;
    // Returns only the part above 1, so a multiplier of 1.21 is handed over as 0.21.
    return BBNumber(MultiplierToBonusDecimal(CalcDuckAbyssBonusMultiplierByRate(_abyssDuckPanel.get(), rate)));
}

void AbyssDungeonDataSet::LogDuckCombatDamage(const BBNumber& damage) {
    // A hit of zero or less, or a player without an altar panel, has nothing to log.
    if (!(damage > BBNumber::Zero) || !_abyssDuckPanel) return;
    // Lines for the editor only: a built game writes nothing for a hit.
    if (CombatMain::IsAbyssMode())
        Log::iEditor(LOG_TAG_DUCK_ABYSS, damage, LogDuckAbyssCombatDamage(*_abyssDuckPanel, damage));
    else if (CombatMain::gameMode() == GameMode::Stage || CombatMain::gameMode() == GameMode::StageBoss)
        Log::iEditor(LOG_TAG_DUCK_MAIN_WORLD, damage, LogDuckMainWorldCombatDamage(*_abyssDuckPanel, damage));
}

BBNumber AbyssDungeonDataSet::LogDuckAbyssCombatDamage(const AbyssDuckPanel& panel, const BBNumber& damage) {
    float rate = 0;
    // Only the two floors are used from these calls; rate is there because the function needs
    // somewhere to write it.
    int atkFloor = 0, penFloor = 0;
    TryGetDuckAbyssBonusConfig(StatType::Atk, rate, atkFloor);
    TryGetDuckAbyssBonusConfig(StatType::Penetration, rate, penFloor);
    if (!IsDuckAbyssBonusFloorActive(atkFloor) && !IsDuckAbyssBonusFloorActive(penFloor)) return damage;
    float m = CalcDuckAbyssBonusMultiplier(&panel, StatType::Atk);
    // Dividing takes the altar's factor out again: a hit of 121 with a multiplier of 1.21 gives
    // 100. At 1 the hit is returned as it is.
    return m > 1 ? damage / BBNumber(m) : damage;
}

BBNumber AbyssDungeonDataSet::LogDuckMainWorldCombatDamage(const AbyssDuckPanel& panel, const BBNumber& damage) {
    float m = CalcDuckMainWorldAtkMultiplier(&panel);
    return m > 1 ? damage / BBNumber(m) : damage;
}

}  // namespace features
