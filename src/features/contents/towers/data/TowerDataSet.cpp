/*
 * Fills and answers queries on the static store shared by the sky tower and the infinite tower.
 * Tables come in together through initModel, while the player's records and seasons come in
 * through separate setters that can run again at any time. Rows that belong to a tower sit in
 * two-level dictionaries, the tower id first and then the floor or shop item. Combat effects are
 * held only as ids and looked up in SkillDataSet on every query, so its rows must be loaded before
 * an effect list is asked for.
 */
#include "features/contents/towers/data/TowerDataSet.h"

#include <algorithm>

#include "features/battle/data/SkillDataSet.h"
#include "features/contents/towers/data/TowerRows.h"
#include "features/heroes/data/HeroDataSet.h"
#include "foundation/core/Locale.h"
#include "foundation/core/Log.h"
#include "foundation/core/ZUtil.h"

namespace features {

using engine::Json;
using foundation::Log;

namespace {

using tower_rows::fresh;
using tower_rows::put;
using tower_rows::rowsOf;

// Keeps the order and the repeats of `ids` but drops those without a row, so the result can be
// shorter: 5, 9, 5 with 9 unknown gives the row of 5 twice. Positions in the result therefore need
// not match positions in `ids`.
std::vector<Ref<CombatGroupEffectModel>> effectsOf(const std::vector<int>& ids) {
    std::vector<Ref<CombatGroupEffectModel>> out;
    for (int id : ids)
        if (auto row = SkillDataSet::GetCombatGroupEffectModel(id)) out.push_back(row);
    return out;
}

}  // namespace

// Ends with ClearPlayerSessionData, so a full clear and a session clear reset the player's side in
// the same way; a new player field needs its reset only there.
void TowerDataSet::clear() {
    towerConstModel = nullptr;
    towerModelDict.clear();
    bossModelDict.clear();
    infiniteBossModelDict.clear();
    infiniteGradeModelDict.clear();
    _floorModelDic.clear();
    infiniteModelDict.clear();
    infiniteFloorModelDict.clear();
    infiniteShopModelDict.clear();
    infiniteLeagueModelDict.clear();
    infiniteRewardModelDict.clear();
    ClearPlayerSessionData();
}

void TowerDataSet::ClearPlayerSessionData() {
    playerTower = nullptr;
    towerSeason = nullptr;
    playerTowerInfinite = nullptr;
    towerInfiniteSeason = nullptr;
    playerTowerInfiniteFloorDict.clear();
    playerTowerInfiniteShopDict.clear();
    best_floor = roll_back = roll_back_cash = roll_back_star = 0;
    // Not part of the zero reset above, because 0 would read as a claim state that a page had
    // sent.
    claimed = -1;
    battleId = battleFloor = infiniteBattleId = infiniteBattleFloor = 0;
    isFirstPage = false;
    beforeFloor = 0;
}

void TowerDataSet::initModel(const Json& json) {
    // Takes both shapes: the set wrapped in "tower_model_set", or the bare set itself.
    Json set = json.isObject() && json.contains("tower_model_set") ? json["tower_model_set"] : json;
    Json constRow = set.isObject() ? set["tower_const_model"] : Json();
    // The constants may come as a table of rows, of which only the first counts. An empty array
    // stays an array, fails the object test below and leaves the model null.
    if (constRow.isArray() && constRow.size() > 0) constRow = constRow[0];
    towerConstModel = constRow.isObject() ? Bean::makeBean<TowerConstModel>(constRow) : nullptr;
    towerModelDict.clear();
    for (auto& r : rowsOf<TowerModel>(set, "tower_model")) put(towerModelDict, r->id, r, "sky floor");
    bossModelDict.clear();
    for (auto& r : rowsOf<TowerBossModel>(set, "tower_boss_model")) put(bossModelDict, r->id, r, "sky boss");
    infiniteBossModelDict.clear();
    for (auto& r : rowsOf<TowerInfiniteBossModel>(set, "tower_infinite_boss_model"))
        put(infiniteBossModelDict, r->id, r, "infinite boss");
    infiniteGradeModelDict.clear();
    for (auto& r : rowsOf<TowerInfiniteGradeModel>(set, "tower_infinite_grade_model"))
        put(infiniteGradeModelDict, r->id, r, "star condition");
    _floorModelDic.clear();
    // Several rows may share a tower and floor, one per group effect, so they are appended rather
    // than put: two rows for tower 3, floor 10 give a list of two, not a replacement.
    for (auto& r : rowsOf<TowerFloorModel>(set, "tower_floor_model")) _floorModelDic[r->id][r->floor].push_back(r);
    infiniteModelDict.clear();
    for (auto& r : rowsOf<TowerInfiniteModel>(set, "tower_infinite_model"))
        put(infiniteModelDict[r->id], r->floor, r, "infinite floor");
    infiniteFloorModelDict.clear();
    for (auto& r : rowsOf<TowerInfiniteFloorModel>(set, "tower_infinite_floor_model"))
        put(infiniteFloorModelDict[r->id], r->floor, r, "infinite floor conditions");
    infiniteShopModelDict.clear();
    for (auto& r : rowsOf<TowerInfiniteShopModel>(set, "tower_infinite_shop_model"))
        put(infiniteShopModelDict[r->tower_id], r->shop_id, r, "infinite shop item");
    infiniteLeagueModelDict.clear();
    for (auto& r : rowsOf<TowerInfiniteLeagueModel>(set, "tower_infinite_league_model"))
        put(infiniteLeagueModelDict, r->id, r, "league");
    infiniteRewardModelDict.clear();
    for (auto& r : rowsOf<TowerInfiniteRewardModel>(set, "tower_infinite_reward_model"))
        put(infiniteRewardModelDict, r->id, r, "league reward");
    // A table load also drops the sky tower's record and season, so setPlayerTower and
    // setTowerSeason must run after it; until then skyTowerId() is 0. The infinite tower's records
    // are left as they were.
    playerTower = nullptr;
    towerSeason = nullptr;
}

void TowerDataSet::setPlayerTower(const Json& json) {
    // When `fresh` yields nothing, the record already held stays; the three setters below follow
    // the same rule.
    if (auto r = fresh<PlayerTower>(json)) playerTower = r;
}

void TowerDataSet::setTowerSeason(const Json& json) {
    if (auto r = fresh<TowerSeason>(json)) towerSeason = r;
}

void TowerDataSet::setPlayerTowerInfinite(const Json& json) {
    if (auto r = fresh<PlayerTowerInfinite>(json)) playerTowerInfinite = r;
}

void TowerDataSet::setTowerInfiniteSeason(const Json& json) {
    if (auto r = fresh<TowerInfiniteSeason>(json)) towerInfiniteSeason = r;
}

void TowerDataSet::setPlayerTowerInfiniteFloor(const Ref<PlayerTowerInfiniteFloor>& floor) {
    // The key is the floor number alone, without a tower id, so the dictionary can hold the floors
    // of one infinite tower at a time.
    if (floor) playerTowerInfiniteFloorDict.set(floor->floor, floor);
}

void TowerDataSet::setPlayerTowerInfiniteFloor(const Json& json) {
    if (json.isObject()) {
        setPlayerTowerInfiniteFloor(Bean::makeBean<PlayerTowerInfiniteFloor>(json));
        return;
    }
    // A list is the whole record: floors it leaves out are gone.
    playerTowerInfiniteFloorDict.clear();
    // The clear has already run, so a null reply ends here with no floors stored.
    if (!json.isArray()) return;
    for (Json item : json.elements())
        if (item.isObject()) setPlayerTowerInfiniteFloor(Bean::makeBean<PlayerTowerInfiniteFloor>(item));
}

void TowerDataSet::SetPlayerTowerInfiniteShop(const Ref<PlayerTowerInfiniteShop>& shop) {
    // Indexing creates the tower's inner dictionary on its first purchase record.
    if (shop) playerTowerInfiniteShopDict[shop->tower_id].set(shop->shop_id, shop);
}

void TowerDataSet::SetPlayerTowerInfiniteShop(const Json& json) {
    if (json.isObject()) {
        SetPlayerTowerInfiniteShop(Bean::makeBean<PlayerTowerInfiniteShop>(json));
        return;
    }
    // Unlike the floors, nothing has been cleared at this point, so a null reply leaves the
    // purchases untouched.
    if (!json.isArray()) return;
    for (Json item : json.elements())
        if (item.isObject()) SetPlayerTowerInfiniteShop(Bean::makeBean<PlayerTowerInfiniteShop>(item));
}

std::vector<Ref<TowerModel>> TowerDataSet::getTowerModelList() {
    std::vector<Ref<TowerModel>> out;
    for (auto& [id, row] : towerModelDict) out.push_back(row);
    return out;
}

// The pointer leads into the stored table, so it must not be kept across initModel or clear.
const std::vector<Ref<TowerFloorModel>>* TowerDataSet::GetFloorModelList(int towerId, int floor) {
    // Static, so that its address stays valid after the return.
    static const std::vector<Ref<TowerFloorModel>> none;
    auto* tower = _floorModelDic.find(towerId);
    if (!tower) return nullptr;
    auto* rows = tower->find(floor);
    return rows ? rows : &none;
}

std::vector<Ref<CombatGroupEffectModel>> TowerDataSet::GetFloorEffectList(int towerId, int floor) {
    std::vector<int> ids;
    // An unknown tower gives null here and skips the loop, so the caller gets an empty list.
    if (auto* rows = GetFloorModelList(towerId, floor))
        for (auto& r : *rows) ids.push_back(r->group_effect_id);
    return effectsOf(ids);
}

std::vector<Ref<TowerInfiniteModel>> TowerDataSet::getTowerInfiniteModelList(int towerId) {
    std::vector<Ref<TowerInfiniteModel>> out;
    if (auto* tower = infiniteModelDict.find(towerId))
        for (auto& [floor, row] : *tower) out.push_back(row);
    return out;
}

Ref<TowerInfiniteModel> TowerDataSet::getTowerInfiniteModel(int towerId, int floor) {
    // `find` rather than indexing, so asking for an unknown tower does not add an empty entry to
    // the table.
    auto* tower = infiniteModelDict.find(towerId);
    return tower ? tower->get(floor, nullptr) : nullptr;
}

Ref<TowerInfiniteFloorModel> TowerDataSet::getTowerInfiniteFloorModel(int towerId, int floor) {
    auto* tower = infiniteFloorModelDict.find(towerId);
    return tower ? tower->get(floor, nullptr) : nullptr;
}

std::vector<Ref<CombatGroupEffectModel>> TowerDataSet::GetInfiniteFloorEffectList(int towerId, int floor) {
    auto row = getTowerInfiniteFloorModel(towerId, floor);
    return row ? effectsOf(row->groupIdList) : std::vector<Ref<CombatGroupEffectModel>>{};
}

// The condition's type picks both the text key and the meaning of `value`: an attribute, a hero id
// or a plain number. A new type whose value is an id needs its own case, or the id is shown as a
// number.
std::string TowerDataSet::GetTowerInfiniteGradeDesc(int id) {
    auto row = getTowerInfiniteGradeModel(id);
    if (!row) return {};
    using G = TowerInfiniteGradeModel::GradeType;
    std::string param;
    switch (row->gradeType) {
        case G::DoNotUseAttribute:
            param = foundation::CommonEnumUtil::GetAttributeStr(static_cast<foundation::Attribute>(row->value));
            break;
        case G::UseHero:
        case G::DoNotUseHero:
        case G::UseHeroGrade5:
        case G::UseHeroAwake5:
            param = HeroDataSet::GetName(row->value);
            break;
        default:
            param = foundation::ZUtil::commaNotation(row->value);
    }
    // The enum's number is part of the key, so type 3 reads "TOWER.INFINITE_GRADE_3"; renumbering
    // GradeType would point conditions at other texts.
    return foundation::Locale::getValue("TOWER.INFINITE_GRADE_" + std::to_string(static_cast<int>(row->gradeType)),
                                        param);
}

std::vector<Ref<TowerInfiniteShopModel>> TowerDataSet::getTowerInfiniteShopModelList(int towerId) {
    std::vector<Ref<TowerInfiniteShopModel>> out;
    if (auto* tower = infiniteShopModelDict.find(towerId))
        for (auto& [id, row] : *tower) out.push_back(row);
    return out;
}

Ref<TowerInfiniteShopModel> TowerDataSet::getTowerInfiniteShopModel(int towerId, int shopId) {
    auto* tower = infiniteShopModelDict.find(towerId);
    return tower ? tower->get(shopId, nullptr) : nullptr;
}

// Null means no purchase record is stored for this item, which is also the case for a tower
// without any records.
Ref<PlayerTowerInfiniteShop> TowerDataSet::getPlayerTowerInfiniteShop(int towerId, int shopId) {
    auto* tower = playerTowerInfiniteShopDict.find(towerId);
    return tower ? tower->get(shopId, nullptr) : nullptr;
}

std::vector<Ref<TowerInfiniteLeagueModel>> TowerDataSet::GetLeagueModelList() {
    std::vector<Ref<TowerInfiniteLeagueModel>> out;
    for (auto& [id, row] : infiniteLeagueModelDict) out.push_back(row);
    return out;
}

// Builds the sprite name from the number without consulting the league table: league 2 gives
// "icon_infinitetower_league_2", whether or not such a league is loaded.
foundation::SpriteKey TowerDataSet::GetLeagueIcon(int league) {
    return {foundation::AtlasName::BASE_POINT, "icon_infinitetower_league_" + std::to_string(league)};
}

}  // namespace features
