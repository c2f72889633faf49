/*
 * Parses and keeps the coast's tables and the player's progress in static containers shared by the
 * scene and the screens. InitModel fills the tables and drops the player's map, tiles and
 * research, so it has to run before player data is applied. Server JSON passes through setdata,
 * which reads enums and points from text, and then through setters that file tiles by point and
 * research by id. The getters combine both sides, as when the player's research level selects the
 * table row that holds its value.
 */
#include "features/contents/starry_coast/data/StarryCoastDataSet.h"

#include <fmt/format.h>
#include <algorithm>
#include <charconv>

#include "features/contents/starry_coast/data/RelicDataSet.h"
#include "foundation/core/Locale.h"
#include "foundation/core/ZUtil.h"

namespace features {

using engine::Json;
using engine::Ref;
using foundation::Bean;
using foundation::Locale;
using foundation::ZUtil;
using T = foundation::ResultItemTarget;
using D = StarryCoastDataSet;

namespace {

// The whole text has to be one number that fits an int: "12" and "-3" are read, while "12a", " 12"
// and an empty text give nothing.
std::optional<int> decimal(std::string_view s) {
    int v = 0;
    auto [end, ec] = std::from_chars(s.data(), s.data() + s.size(), v);
    if (ec != std::errc() || end != s.data() + s.size() || s.empty()) return std::nullopt;
    return v;
}

/// Whole numbers separated by single spaces; empty pieces and pieces that are no number are skipped.
std::vector<int> spaceList(std::string_view text) {
    std::vector<int> out;
    size_t at = 0;
    // The bound includes the text's length so that an empty last piece is still a valid substr
    // start. The last piece ends at the length, and at then becomes length + 1, which stops the
    // loop. "3  x 7" splits into "3", "", "x" and "7" and yields 3 and 7.
    while (at <= text.size()) {
        size_t end = text.find(' ', at);
        if (end == std::string_view::npos) end = text.size();
        if (auto v = decimal(text.substr(at, end - at))) out.push_back(*v);
        at = end + 1;
    }
    return out;
}

// Lookups can be chained without checks in between, because a parent that is no object yields an
// empty Json.
Json member(const Json& json, const char* key) { return json.isObject() ? json[key] : Json(); }

// Accepts a single object or an array of them, since both forms go through the same setters; other
// JSON, and array items that are no objects, store nothing. Callers name V explicitly, which also
// selects the right overload of the setter whose address they pass.
template <class V>
void setEach(const Json& json, void (*store)(Ref<V>)) {
    if (json.isObject()) {
        store(Bean::makeBean<V>(json));
    } else if (json.isArray()) {
        for (Json item : json.elements())
            if (item.isObject()) store(Bean::makeBean<V>(item));
    }
}

template <class V>
Ref<V> at(const StarryCoastDataSet::PointDict<V>& dict, CoastPoint p) {
    auto* v = dict.find(p);
    return v ? *v : nullptr;
}

}  // namespace

// Coordinates are read as whole numbers and only then turned into floats, so points that serve as
// dictionary keys compare exactly. A missing coordinate, or one such as "2.5", becomes 0.
CoastPoint ParseCoastPoint(const Json& json) {
    auto read = [&](const char* key) {
        auto text = Bean::GetJsonText(json, key);
        auto v = text ? decimal(*text) : std::nullopt;
        return static_cast<float>(v.value_or(0));
    };
    return {read("pos_x"), read("pos_y")};
}

// The two fallbacks differ: an unknown relic type becomes NONE, whereas an unknown difficulty
// counts as Normal.
void StarryCoastMapModel::setdata(const Json& json) {
    Bean::setdata(json);
    relicType = ZUtil::stringToEnum(GetJsonText(json, "relic_type"), RelicType::NONE);
    difficulty = ZUtil::stringToEnum(GetJsonText(json, "difficulty"), CoastDifficulty::Normal);
}

void StarryCoastRewardPoolModel::setdata(const Json& json) {
    Bean::setdata(json);
    // A reward type that cannot be read becomes -1 instead of passing for some real type; the
    // reward tiles and views below do the same.
    rewardType = ZUtil::stringToEnum(GetJsonText(json, "reward_type"), static_cast<T>(-1));
}

void StarryCoastResearchModel::setdata(const Json& json) {
    Bean::setdata(json);
    researchType = ZUtil::stringToEnum(GetJsonText(json, "research_type"), CoastResearchType::NONE);
}

// The cleared maps arrive as one text of ids separated by spaces. Without that text the list is
// emptied, so no ids from an earlier read remain.
void PlayerStarryCoast::setdata(const Json& json) {
    Bean::setdata(json);
    auto text = GetJsonText(json, "clear_map_list");
    clearMapList = text ? spaceList(*text) : std::vector<int>{};
}

// Grants one shovel per call and does not look at the clock; the caller decides when a tick has
// passed.
void PlayerStarryCoast::UpdateCoastShovel() {
    auto c = D::GetConst();
    // At the maximum neither the count nor the time moves.
    if (!c || coast_shovel >= c->max_coast_shovel) return;
    coast_shovel += 1;
    // The time advances by one tick, not to the present, so time already run towards the next
    // shovel is kept. With a tick of 600, a last time of 1000 becomes 1600.
    last_coast_shovel_at += c->coast_shovel_tick;
}

// Map id 0 counts as cleared without a look at the list.
bool PlayerStarryCoast::IsClear(int mapId) const {
    return mapId == 0 || std::find(clearMapList.begin(), clearMapList.end(), mapId) != clearMapList.end();
}

void PlayerStarryCoastMap::setdata(const Json& json) {
    Bean::setdata(json);
    // The table row is fetched once, while the player's map is read. The map table therefore has
    // to be loaded first, and an id it lacks leaves mapModel null.
    mapModel = D::GetMapModel(map_id);
}

// The value of the player's sweep research is the highest difficulty number allowed: a value of 2
// admits difficulties up to 2. Research the player has not started is judged by its level 0 row,
// and without a matching row the answer is false.
bool PlayerStarryCoastMap::CanSweepDifficulty() const {
    auto research = D::GetResearchModel(CoastResearchType::SweepDifficulty);
    if (!research || !mapModel) return false;
    auto mine = D::GetPlayerResearch(research->id);
    auto level = D::GetResearchLevelModel(research->id, mine ? mine->level : 0);
    return level && level->stat_value >= static_cast<int>(mapModel->difficulty);
}

// The point derived here is the key under which SetPlayerTile files the tile, so it has to be set
// before the tile is stored. The other tile types follow the same order.
void PlayerStarryCoastTile::setdata(const Json& json) {
    Bean::setdata(json);
    point = ParseCoastPoint(json);
}

void PlayerStarryCoastRelicTile::setdata(const Json& json) {
    Bean::setdata(json);
    point = ParseCoastPoint(json);
}

void PlayerStarryCoastObstacleTile::setdata(const Json& json) {
    Bean::setdata(json);
    point = ParseCoastPoint(json);
}

void PlayerStarryCoastRewardTile::setdata(const Json& json) {
    Bean::setdata(json);
    point = ParseCoastPoint(json);
    rewardType = ZUtil::stringToEnum(GetJsonText(json, "reward_type"), static_cast<T>(-1));
}

void RelicTileGetView::setdata(const Json& json) {
    Bean::setdata(json);
    point = ParseCoastPoint(json);
}

void RewardTileGetView::setdata(const Json& json) {
    Bean::setdata(json);
    point = ParseCoastPoint(json);
    rewardType = ZUtil::stringToEnum(GetJsonText(json, "reward_type"), static_cast<T>(-1));
}

// ---- the data set ----

void StarryCoastDataSet::reset() {
    _const = nullptr;
    _mapModel.clear();
    _tileModel.clear();
    _relicPoolModel.clear();
    _obstacleModel.clear();
    _rewardPoolModel.clear();
    _researchModel.clear();
    _researchLevelModel.clear();
    MapRelicTypeList.clear();
    ClearPlayerSessionData();
}

// Leaves the tables alone, including MapRelicTypeList, which is derived from the map rows and not
// from the player.
void StarryCoastDataSet::ClearPlayerSessionData() {
    _playerTile.clear();
    _playerRelicTile.clear();
    _playerObstacle.clear();
    _playerReward.clear();
    _playerResearch.clear();
    UnlockMapList.clear();
    Player = nullptr;
    PlayerMap = nullptr;
}

void StarryCoastDataSet::InitModel(const Json& json) {
    Json set = member(json, "starry_coast_model_set");
    _const = Bean::makeBean<StarryCoastConstModel>(member(set, "const"));
    MapRelicTypeList.clear();
    _mapModel.clear();
    // A missing section, or one that is no array, is replaced by an empty array, so its table
    // simply ends up empty.
    auto rows = [&](const char* key) {
        Json a = member(set, key);
        return a.isArray() ? a : Json::parse("[]");
    };
    for (auto& row : Bean::makeBeanList<StarryCoastMapModel>(rows("map"))) {
        _mapModel.set(row->id, row);
        // Keeps each relic type once, in the order of its first map: rows of Leo, Aries, Leo give
        // Leo, Aries.
        if (std::find(MapRelicTypeList.begin(), MapRelicTypeList.end(), row->relicType) == MapRelicTypeList.end())
            MapRelicTypeList.push_back(row->relicType);
    }
    _tileModel.clear();
    for (auto& row : Bean::makeBeanList<StarryCoastTileModel>(rows("tile"))) _tileModel.set(row->id, row);
    // Pool rows share an id, so they are gathered in a list per id. Storing them with set, as the
    // tile rows are, would keep only the last row of each pool. The reward pool below works the
    // same way.
    _relicPoolModel.clear();
    for (auto& row : Bean::makeBeanList<StarryCoastRelicPoolModel>(rows("relic_pool")))
        _relicPoolModel[row->id].push_back(row);
    _obstacleModel.clear();
    for (auto& row : Bean::makeBeanList<StarryCoastObstacleModel>(rows("obstacle"))) _obstacleModel.set(row->id, row);
    _rewardPoolModel.clear();
    for (auto& row : Bean::makeBeanList<StarryCoastRewardPoolModel>(rows("reward_pool")))
        _rewardPoolModel[row->id].push_back(row);
    _researchModel.clear();
    for (auto& row : Bean::makeBeanList<StarryCoastResearchModel>(rows("research"))) _researchModel.set(row->id, row);
    // Filed in two steps, by research id and then by level, which is how GetResearchLevelModel
    // finds a row.
    _researchLevelModel.clear();
    for (auto& row : Bean::makeBeanList<StarryCoastResearchLevelModel>(rows("research_level")))
        _researchLevelModel[row->research_id].set(row->level, row);
    // The player's state belongs to the tables it was read against: PlayerMap, for one, holds a
    // row of the map table just replaced.
    _playerRelicTile.clear();
    _playerTile.clear();
    _playerObstacle.clear();
    _playerReward.clear();
    _playerResearch.clear();
    Player = nullptr;
    PlayerMap = nullptr;
}

Ref<StarryCoastMapModel> StarryCoastDataSet::GetMapModel(int id) { return _mapModel.get(id, nullptr); }

// Searches all rows and returns the first that matches both type and difficulty, or null.
Ref<StarryCoastMapModel> StarryCoastDataSet::GetMapModel(RelicType relicType, Difficulty difficulty) {
    for (auto& [id, row] : _mapModel)
        if (row->relicType == relicType && row->difficulty == difficulty) return row;
    return nullptr;
}

std::vector<Ref<StarryCoastMapModel>> StarryCoastDataSet::GetMapModelList(RelicType relicType) {
    std::vector<Ref<StarryCoastMapModel>> out;
    for (auto& [id, row] : _mapModel)
        if (row->relicType == relicType) out.push_back(row);
    return out;
}

Ref<StarryCoastTileModel> StarryCoastDataSet::GetTileModel(int id) { return _tileModel.get(id, nullptr); }

// The pointer leads into the dictionary itself and is null for an unknown id. Do not keep it
// across InitModel or reset, which clear that dictionary.
const std::vector<Ref<StarryCoastRelicPoolModel>>* StarryCoastDataSet::GetRelicPoolModel(int id) {
    return _relicPoolModel.find(id);
}

Ref<StarryCoastObstacleModel> StarryCoastDataSet::GetObstacleModel(int id) { return _obstacleModel.get(id, nullptr); }

Ref<StarryCoastResearchModel> StarryCoastDataSet::GetResearchModel(int id) { return _researchModel.get(id, nullptr); }

Ref<StarryCoastResearchModel> StarryCoastDataSet::GetResearchModel(ResearchType type) {
    for (auto& [id, row] : _researchModel)
        if (row->researchType == type) return row;
    return nullptr;
}

// Null both for an unknown research and for a level it has no row for, so callers need a single
// check.
Ref<StarryCoastResearchLevelModel> StarryCoastDataSet::GetResearchLevelModel(int researchId, int level) {
    auto* levels = _researchLevelModel.find(researchId);
    return levels ? levels->get(level, nullptr) : nullptr;
}

// An object replaces the player's record as a whole, while any other JSON leaves the current one
// in place.
void StarryCoastDataSet::SetPlayer(const Json& json) {
    if (json.isObject()) Player = Bean::makeBean<PlayerStarryCoast>(json);
}

void StarryCoastDataSet::SetPlayerMap(const Json& json) {
    if (json.isObject()) PlayerMap = Bean::makeBean<PlayerStarryCoastMap>(json);
}

// A tile replaces the one stored at the same point, and tiles at other points stay. A reply can
// thus bring only the tiles that changed. The relic, obstacle and reward tiles are merged alike.
void StarryCoastDataSet::SetPlayerTile(Ref<PlayerStarryCoastTile> tile) {
    if (tile) {
        auto key = tile->point;  // read before the entry moves into the set
        _playerTile.set(key, std::move(tile));
    }
}
void StarryCoastDataSet::SetPlayerTile(const Json& json) { setEach<PlayerStarryCoastTile>(json, &D::SetPlayerTile); }

void StarryCoastDataSet::SetPlayerRelicTile(Ref<PlayerStarryCoastRelicTile> tile) {
    if (tile) {
        auto key = tile->point;  // read before the entry moves into the set
        _playerRelicTile.set(key, std::move(tile));
    }
}
void StarryCoastDataSet::SetPlayerRelicTile(const Json& json) {
    setEach<PlayerStarryCoastRelicTile>(json, &D::SetPlayerRelicTile);
}

void StarryCoastDataSet::SetPlayerObstacleTile(Ref<PlayerStarryCoastObstacleTile> tile) {
    if (tile) {
        auto key = tile->point;  // read before the entry moves into the set
        _playerObstacle.set(key, std::move(tile));
    }
}
void StarryCoastDataSet::SetPlayerObstacleTile(const Json& json) {
    setEach<PlayerStarryCoastObstacleTile>(json, &D::SetPlayerObstacleTile);
}

void StarryCoastDataSet::SetPlayerRewardTile(Ref<PlayerStarryCoastRewardTile> tile) {
    if (tile) {
        auto key = tile->point;  // read before the entry moves into the set
        _playerReward.set(key, std::move(tile));
    }
}
void StarryCoastDataSet::SetPlayerRewardTile(const Json& json) {
    setEach<PlayerStarryCoastRewardTile>(json, &D::SetPlayerRewardTile);
}

void StarryCoastDataSet::SetPlayerResearch(Ref<PlayerStarryCoastResearch> research) {
    if (research) {
        auto key = research->research_id;  // read before the entry moves into the set
        _playerResearch.set(key, std::move(research));
    }
}
void StarryCoastDataSet::SetPlayerResearch(const Json& json) {
    setEach<PlayerStarryCoastResearch>(json, &D::SetPlayerResearch);
}

// The new list replaces the old one and is not added to it; an absent or empty text means that no
// map is unlocked.
void StarryCoastDataSet::SetUnlockMapList(const std::optional<std::string>& text) {
    UnlockMapList.clear();
    if (!text || text->empty()) return;
    UnlockMapList = spaceList(*text);
}

// A point without an entry gives null, as it does for the three tile getters that follow.
Ref<PlayerStarryCoastTile> StarryCoastDataSet::GetPlayerTile(CoastPoint p) { return at(_playerTile, p); }
Ref<PlayerStarryCoastRelicTile> StarryCoastDataSet::GetPlayerRelicTile(CoastPoint p) { return at(_playerRelicTile, p); }
Ref<PlayerStarryCoastObstacleTile> StarryCoastDataSet::GetPlayerObstacleTile(CoastPoint p) {
    return at(_playerObstacle, p);
}
Ref<PlayerStarryCoastRewardTile> StarryCoastDataSet::GetPlayerRewardTile(CoastPoint p) { return at(_playerReward, p); }

Ref<PlayerStarryCoastResearch> StarryCoastDataSet::GetPlayerResearch(int id) {
    return _playerResearch.get(id, nullptr);
}

// Counts the relic tiles already collected, one for each piece and not for each finished relic:
// three tiles with two collected give 2.
int StarryCoastDataSet::GetRelicCount() {
    int n = 0;
    for (auto& [p, tile] : _playerRelicTile) n += tile && tile->is_get ? 1 : 0;
    return n;
}

// Takes the plain number because it serves map difficulties, sweep research values and, from
// RelicDataSet, relic tiers.
std::string StarryCoastDataSet::GetCoastDifficultyStr(int difficultyId) {
    return Locale::get(fmt::format("COAST.DIFFICULTY_{}", difficultyId));
}

std::string StarryCoastDataSet::GetResearchName(int researchId) {
    return Locale::get(fmt::format("COAST.RESEARCH_NAME_{}", researchId));
}

// Research the player does not hold is described at level 0, and a level without a row shows the
// value 0.
std::string StarryCoastDataSet::GetResearchDesc(int researchId) {
    auto research = GetResearchModel(researchId);
    auto mine = GetPlayerResearch(researchId);
    int level = mine ? mine->level : 0;
    auto row = GetResearchLevelModel(researchId, level);
    int value = row ? row->stat_value : 0;
    auto key = fmt::format("COAST.RESEARCH_DESC_{}", researchId);
    // For sweep research the value is a difficulty number, so it is shown by name: at level 1 with
    // a value of 2 the text receives COAST.DIFFICULTY_2. Level 0 has a fixed text of its own and
    // uses no value.
    if (research && research->researchType == ResearchType::SweepDifficulty) {
        if (level == 0) return Locale::get("COAST.SWEEP_ALLOW");
        return Locale::getValue(key, {GetCoastDifficultyStr(value)});
    }
    return Locale::getValue(key, {ZUtil::commaNotation(value)});
}

// Joins the type's and the difficulty's texts: an Aries map of difficulty 2 combines
// COAST.RELIC_NAME_2 with COAST.DIFFICULTY_2. An unknown map has an empty name.
std::string StarryCoastDataSet::GetMapName(int mapId) {
    auto map = GetMapModel(mapId);
    if (!map) return {};
    return Locale::getValue("COAST.MAP_NAME",
                            {RelicDataSet::GetRelicTypeStr(map->relicType), GetCoastDifficultyStr(map->difficulty)});
}

}  // namespace features
