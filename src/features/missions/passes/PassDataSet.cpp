/*
 * Holds the pass tables and the player's pass states in static dictionaries and derives from them
 * what can be claimed. InitModel loads the tables and also empties the player states, so states
 * have to be stored after it. The row and state types look back into the same dictionaries for the
 * row they belong to, while the event calendar decides which season passes run. The CanGetReward
 * scans bring tables, states and calendar together into a single yes or no.
 */
#include "features/missions/passes/PassDataSet.h"

#include "engine/core/Enum.h"
#include "features/events/framework/data/EventDataSet.h"
#include "features/missions/data/MissionDataSet.h"
#include "features/missions/data/MissionRows.h"
#include "features/social/raid/data/RaidDataSet.h"
#include "foundation/assets/WebBannerManager.h"
#include "foundation/core/Locale.h"
#include "foundation/core/ZUtil.h"

namespace features {

using Json = engine::Json;
using foundation::Locale;

// The objective is set after the base call, so the value chosen here is the one that stays. A row
// that is no object, or lacks the key, gets NONE, and GetContentsModelList(NONE) would then list
// it.
void PassContentsModel::setdata(const Json& json) {
    Bean::setdata(json);
    objective = json.isObject() && json.contains("objective")
                    ? foundation::ZUtil::stringToEnum<MissionObjective>(json["objective"].asNullableText(),
                                                                        MissionObjective::NONE)
                    : MissionObjective::NONE;
}

// banner_url is a bare file name without extension: a value of "spring" ends the address in
// spring.png.
std::string PassSeasonModel::getImgUrl() const {
    return std::string(WebBannerManager::BANNER_IMG_URL) + banner_url + ".png";
}

void PassSeasonLevelModel::setdata(const Json& json) {
    Bean::setdata(json);
    // A track without a reward kind reads as none, quietly, as the other fields of the row do.
    auto target = [&json](std::string_view key) {
        using T = foundation::ResultItem::Target;
        // The parser runs only when there is text to parse. The view handed to it points into
        // text, which stays alive until the result has been computed.
        auto text = GetJsonText(json, key);
        return text ? foundation::ZUtil::stringToEnum(std::optional<std::string_view>(*text), T::None) : T::None;
    };
    baseRewardType = target("base_reward_type");
    goldRewardType = target("gold_reward_type");
}

// The need grows linearly: level 3 of a season with a level_score of 100 needs 300. The level is
// widened before the multiplication, so the product is formed in 64 bits. An unknown season gives
// 0.
int64_t PassSeasonLevelModel::NeedScore() const {
    auto season = PassDataSet::GetSeasonModel(pass_id, content_id);
    return int64_t(level) * (season ? season->level_score : 0);
}

// The objective of the contents row picks the mission counter that drives this pass. Null comes
// back for a pass id without a row, so callers have to test it.
Ref<PlayerMissionCount> PlayerPassContents::CountData() const {
    auto row = PassDataSet::GetContentsModel(pass_id);
    return row ? MissionDataSet::GetMissionCount(row->objective) : nullptr;
}

int64_t PlayerPassContents::Count() const {
    if (pass_id == PassContentsModel::PASS_RAID) {
        // The raid pass climbs with the raid points of the season; without a raid state nothing is reached.
        auto raid = RaidDataSet::PlayerRaid;
        return raid ? raid->accumulate_raid_point : 0;
    }
    // The other passes climb with the total of their mission counter; without a counter the
    // progress reads 0.
    auto c = CountData();
    return c ? c->total_count : 0;
}

// base_level and gold_level mark how far each track is claimed, and a reached row above its mark
// is enough for true. With base_level 3, gold_level 1 and rows 1 to 3 reached, the base track
// offers nothing, but row 2 still counts once is_gold is set.
bool PlayerPassContents::CanGetReward() const {
    for (auto& row : PassDataSet::GetContentsLevelModelList(pass_id)) {
        if (base_level < row->level && Reached(*row)) return true;
        if (is_gold && gold_level < row->level && Reached(*row)) return true;
    }
    return false;
}

Ref<PassSeasonModel> PlayerPassSeason::SeasonModel() const { return PassDataSet::GetSeasonModel(pass_id, content_id); }

// Inverse of NeedScore, rounded down: a score of 250 at 100 per level is level 2. The zero test
// keeps the division valid, and the result is not capped at the last level of the table.
int PlayerPassSeason::Level() const {
    auto season = SeasonModel();
    return season && season->level_score != 0 ? score / season->level_score : 0;
}

// Same two-track rule as for the contents pass, but a state without an event has nothing to claim,
// whatever its levels say.
bool PlayerPassSeason::CanGetReward() const {
    if (event_id == 0) return false;
    auto rows = PassDataSet::GetSeasonLevelModelList(pass_id, content_id);
    if (!rows) return false;
    for (auto& row : *rows) {
        if (base_level < row->level && Reached(*row)) return true;
        if (is_gold && gold_level < row->level && Reached(*row)) return true;
    }
    return false;
}

// Each dictionary is replaced by an empty one before its rows go in, so a second load keeps no
// rows of the first.
void PassDataSet::InitModel(const Json& json) {
    Json set = json.isObject() ? json["pass"] : Json();
    // A missing table, or one that is not an array, is handed on as an empty Json instead of being
    // indexed.
    auto rows = [&](const char* key) { return set.isObject() && set[key].isArray() ? set[key] : Json(); };
    _contentsModelDic = {};
    eachRow<PassContentsModel>(rows("model_contents"),
                               [](const Ref<PassContentsModel>& row) { _contentsModelDic.set(row->id, row); });
    _contentsLevelModelDic = {};
    eachRow<PassContentsLevelModel>(rows("model_contents_level"), [](const Ref<PassContentsLevelModel>& row) {
        _contentsLevelModelDic[row->pass_id].set(row->level, row);
    });
    _seasonMissionModelDic = {};
    eachRow<PassSeasonMissionModel>(rows("model_season_mission"), [](const Ref<PassSeasonMissionModel>& row) {
        _seasonMissionModelDic[row->pass_season_id].set(row->mission_id, row);
    });
    _seasonModelDic = {};
    // The id of a season row is the pass id and repeats from season to season; only together with
    // content_id does it name one row.
    eachRow<PassSeasonModel>(rows("model_season"), [](const Ref<PassSeasonModel>& row) {
        _seasonModelDic[row->id].set(row->content_id, row);
    });
    _seasonLevelModelDic = {};
    eachRow<PassSeasonLevelModel>(rows("model_season_level"), [](const Ref<PassSeasonLevelModel>& row) {
        _seasonLevelModelDic[row->pass_id][row->content_id].set(row->level, row);
    });
    // The player states go too, so they must be set again after each load.
    _playerPassContentsDic = {};
    _playerPassSeasonDic = {};
}

PassDataSet::List<PassContentsModel> PassDataSet::GetContentsModelList() { return _contentsModelDic.values(); }

PassDataSet::List<PassContentsModel> PassDataSet::GetContentsModelList(MissionObjective objective) {
    List<PassContentsModel> out;
    for (auto& [id, row] : _contentsModelDic)
        if (row->objective == objective) out.push_back(row);
    return out;
}

// An unknown pass gives an empty list, which lets callers loop without a test; the season
// counterpart returns an empty optional instead.
PassDataSet::List<PassContentsLevelModel> PassDataSet::GetContentsLevelModelList(int passId) {
    List<PassContentsLevelModel> out;
    if (auto* levels = _contentsLevelModelDic.find(passId))
        for (auto& [level, row] : *levels) out.push_back(row);
    return out;
}

Ref<PassContentsLevelModel> PassDataSet::GetContentsLevelModel(int passId, int level) {
    auto* levels = _contentsLevelModelDic.find(passId);
    return levels ? levels->get(level, nullptr) : nullptr;
}

Ref<PassSeasonModel> PassDataSet::GetSeasonModel(int passId, int contentId) {
    auto* seasons = _seasonModelDic.find(passId);
    return seasons ? seasons->get(contentId, nullptr) : nullptr;
}

PassDataSet::List<PassSeasonModel> PassDataSet::GetSeasonModelList() {
    List<PassSeasonModel> out;
    for (auto& [id, seasons] : _seasonModelDic)
        for (auto& [content, row] : seasons) out.push_back(row);
    return out;
}

// No value means that the pass or its content has no level table at all, so the caller must test
// before it loops.
std::optional<PassDataSet::List<PassSeasonLevelModel>> PassDataSet::GetSeasonLevelModelList(int passId, int contentId) {
    auto* seasons = _seasonLevelModelDic.find(passId);
    auto* levels = seasons ? seasons->find(contentId) : nullptr;
    if (!levels) return std::nullopt;
    return levels->values();
}

Ref<PassSeasonLevelModel> PassDataSet::GetSeasonLevelModel(int passId, int contentId, int level) {
    auto* seasons = _seasonLevelModelDic.find(passId);
    auto* levels = seasons ? seasons->find(contentId) : nullptr;
    return levels ? levels->get(level, nullptr) : nullptr;
}

Ref<PassSeasonMissionModel> PassDataSet::GetSeasonMissionModel(int passSeasonId, int missionId) {
    auto* rows = _seasonMissionModelDic.find(passSeasonId);
    return rows ? rows->get(missionId, nullptr) : nullptr;
}

void PassDataSet::SetPlayerPassContents(const Ref<PlayerPassContents>& state) {
    if (state) _playerPassContentsDic.set(state->pass_id, state);
}
void PassDataSet::SetPlayerPassContents(const Json& json) {
    eachObject(json, [](const Json& o) { SetPlayerPassContents(Bean::makeBean<PlayerPassContents>(o)); });
}
// Kept by pass id alone, so the state of a new season takes the place of the last one. That is why
// IsSeasonStateCurrent has to compare the content id. A null state changes nothing.
void PassDataSet::SetPlayerPassSeason(const Ref<PlayerPassSeason>& state) {
    if (state) _playerPassSeasonDic.set(state->pass_id, state);
}
void PassDataSet::SetPlayerPassSeason(const Json& json) {
    if (json.isObject()) SetPlayerPassSeason(Bean::makeBean<PlayerPassSeason>(json));
}
// Passes that the list does not name keep the state they had, since nothing is cleared first.
void PassDataSet::SetPlayerPassSeasonList(const Json& json) {
    if (!json.isArray()) return;
    eachObject(json, [](const Json& o) { SetPlayerPassSeason(Bean::makeBean<PlayerPassSeason>(o)); });
}

std::string PassDataSet::GetPassContentsName(int passId) { return Locale::get("PASS.NAME_" + std::to_string(passId)); }
std::string PassDataSet::GetPassContentsDesc(int passId) { return Locale::get("PASS.DESC_" + std::to_string(passId)); }
// The name key carries both ids, so pass 3 with content 1 looks up PASS.SEASON_NAME_3_1, while the
// description below is shared by all seasons of a pass.
std::string PassDataSet::GetPassSeasonName(int passId, int contentId) {
    return Locale::get("PASS.SEASON_NAME_" + std::to_string(passId) + "_" + std::to_string(contentId));
}
std::string PassDataSet::GetPassSeasonDesc(int passId) {
    return Locale::get("PASS.SEASON_DESC_" + std::to_string(passId));
}

foundation::SpriteKey PassDataSet::GetChinesePassSprite() {
    return {foundation::AtlasName::BASE_POINT, "Icon_WorldCont_Element3"};
}

// Types without a case of their own, StoryPass among them, map to NONE.
ContentsType PassDataSet::GetContentsType(ContentsPassType type) {
    switch (type) {
        case ContentsPassType::TowerPass:
            return ContentsType::Tower;
        case ContentsPassType::RaidPass:
            return ContentsType::Raid;
        case ContentsPassType::RelicPass:
            return ContentsType::StarryCoast;
        default:
            return ContentsType::NONE;
    }
}

// Which event opens a pass, and when it counts as running, are the event calendar's.
bool PassDataSet::IsSeasonPassActive(SeasonPassType type) {
    return EventDataSet::IsSeasonPassActive(static_cast<int>(type));
}

// The calendar may know an event that is not running, so both are tested. Callers read 0 as "no
// season".
int PassDataSet::ActiveSeasonContentId(SeasonPassType type) {
    auto event = EventDataSet::GetSeasonPassEvent(static_cast<int>(type));
    return event && IsSeasonPassActive(type) ? event->content_id : 0;
}

// The id is checked against the enum before the cast. A state of content 4 while content 5 runs is
// not current, and the test against 0 keeps a state with content_id 0 from matching a pass that is
// not running.
bool PassDataSet::IsSeasonStateCurrent(int passId) {
    if (!engine::enumDefined<SeasonPassType>(passId)) return false;
    auto state = GetPlayerPassSeason(passId);
    int content = ActiveSeasonContentId(static_cast<SeasonPassType>(passId));
    return state && content != 0 && state->content_id == content;
}

// Only the story, tower and relic passes are scanned; a claimable raid pass does not turn this
// true.
bool PassDataSet::CanGetRewardContentsPass() {
    for (auto type : {ContentsPassType::StoryPass, ContentsPassType::TowerPass, ContentsPassType::RelicPass}) {
        auto state = GetPlayerPassContents(static_cast<int>(type));
        if (state && state->CanGetReward()) return true;
    }
    return false;
}

bool PassDataSet::CanGetRewardSeasonPass() {
    // Passes are tried in id order, and those that are not running are skipped before their state
    // is looked up. A pass with an id outside this range is not seen here.
    for (int id = 1; id <= 5; ++id) {
        if (!IsSeasonPassActive(static_cast<SeasonPassType>(id))) continue;
        auto state = GetPlayerPassSeason(id);
        // An open pass whose state has not arrived ends the scan: nothing is known to be claimable.
        if (!state) return false;
        if (state->CanGetReward()) return true;
    }
    return false;
}

}  // namespace features
