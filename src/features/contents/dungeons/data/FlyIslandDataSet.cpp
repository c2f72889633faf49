/*
 * Keeps the fly island's tables and the player's record in static members for the session.
 * initModel replaces the tables and forgets the player's state, so the player's setters have to
 * run after it. The rows read their plain fields through Bean and convert the rest in their own
 * setdata. A ladder's id links everything: its floors are grouped under it, its best floor comes
 * from "stage_" plus the id, and ids 1 to 4 match the party types 6 to 9.
 */
#include "features/contents/dungeons/data/FlyIslandDataSet.h"

#include <fmt/format.h>

#include <algorithm>

#include "features/battle/battle/records/MonsterRecords.h"
#include "features/captain/screens/SDManager.h"
#include "features/contents/dungeons/DungeonsUtil.h"
#include "features/heroes/data/HeroDataSet.h"
#include "features/stage/data/StageTables.h"
#include "foundation/core/Locale.h"
#include "foundation/core/Log.h"
#include "foundation/core/TimeControl.h"
#include "foundation/core/ZUtil.h"

namespace features {

using engine::Json;
using foundation::Attribute;
using foundation::Bean;
using foundation::Locale;
using foundation::Log;
using foundation::ResultItem;
using foundation::ZUtil;

// The cast relies on the clock and the enum both counting from Sunday as 0. An empty list holds no
// day.
bool HoldsGameToday(const std::vector<FlyIslandDay>& days) {
    auto today = static_cast<FlyIslandDay>(foundation::TimeControl::GetNowDayOfWeekByGame());
    return std::ranges::find(days, today) != days.end();
}

std::vector<FlyIslandDay> FlyIslandModel::parseDays(const std::string& text) {
    std::vector<FlyIslandDay> out;
    if (text.empty()) return out;
    size_t start = 0;
    // Cuts at single spaces: "1 3 7" gives three pieces, the last one taken when no further space
    // is found.
    while (true) {
        size_t end = text.find(' ', start);
        auto piece = text.substr(start, end == std::string::npos ? std::string::npos : end - start);
        int n = -1;
        try {
            n = std::stoi(piece);
        } catch (const std::exception&) {
            // Text that is no number, or the empty piece between two spaces, goes on as -1 and
            // still adds an entry.
            n = -1;
        }
        out.push_back(static_cast<FlyIslandDay>(foundation::TimeControl::serverToClientDayOfWeek(n)));
        if (end == std::string::npos) break;
        start = end + 1;
    }
    return out;
}

void FlyIslandModel::setdata(const Json& json) {
    Bean::setdata(json);
    // A key that is absent leaves its field as it was; a list that is present replaces the old one
    // whole.
    if (auto text = GetJsonText(json, "enter_day")) enter_day = parseDays(*text);
    if (json.contains("bonus_type"))
        bonusType = ZUtil::stringToEnum(json["bonus_type"].asNullableText(), Attribute::NONE);
    if (json.contains("reward_type")) rewardType = ResultItem::parseTarget(json["reward_type"].asNullableText());
}

std::string FlyIslandModel::getName() const { return Locale::get(fmt::format("FLYISLAND.ISLAND_{}", id)); }

PartyType FlyIslandModel::partyType() const {
    // Ladder 1 gives party type 6 and ladder 4 gives 9. GetModelByPartyType undoes this, so the
    // two offsets must change together.
    return id >= 1 && id <= 4 ? static_cast<PartyType>(id + 5) : PartyType::None;
}

std::string FlyIslandModel::getEnterDayStr() const {
    std::string out;
    for (auto day : enter_day) {
        if (!out.empty()) out += " ";
        out += foundation::TimeControl::getDayOfWeekShortStr(static_cast<int>(day));
    }
    return out;
}

Ref<FlyIslandModel> FlyIslandFloorModel::getModel() const { return FlyIslandDataSet::GetModel(id); }

std::string FlyIslandFloorModel::getBossName() const {
    // The boss changes at floor 11: on ladder 3, floor 10 reads BOSS_3_1 and floor 11 reads
    // BOSS_3_2.
    return Locale::get(fmt::format("FLYISLAND.BOSS_{}_{}", id, floor < 11 ? 1 : 2));
}

std::vector<Ref<MonsterModel>> FlyIslandFloorModel::getMonsterList() const {
    auto monster = StageDataSet::getMonsterModel(monster_id);
    if (!monster) {
        // An unknown monster is logged and gives an empty list, so the floor then has no enemies
        // instead of a null one.
        Log::e(fmt::format("{} is invalid monster id. check", monster_id));
        return {};
    }
    return {monster};
}

void PlayerFlyIsland::setdata(const Json& json) {
    Bean::setdata(json);
    // A ladder missing from the json keeps its current floor, which is 0 in a new record.
    for (int ladder = 1; ladder <= 4; ++ladder)
        stage.set(ladder, GetJsonInt(json, fmt::format("stage_{}", ladder), stage.get(ladder, 0)));
}

int PlayerFlyIsland::getBestStage() const {
    int best = 0;
    for (auto& [ladder, floor] : stage) best = std::max(best, floor);
    return best;
}

// The constants need no null check, since the static member starts with a default object and reset
// puts one back. That default allows 0 tickets.
int PlayerFlyIsland::getMaxTicketCount() const { return FlyIslandDataSet::constModel()->max_ticket; }

void PlayerFlyIslandParty::setdata(const Json& json) {
    Bean::setdata(json);
    if (json.contains("party_type"))
        partyType = ZUtil::stringToEnum(json["party_type"].asNullableText(), PartyType::None);
    for (int slot = 1; slot <= 6; ++slot) {
        auto key = fmt::format("hero_{}", slot);
        int id = 0;
        // The id may come as a number or as text. A null or missing one becomes 0, and every slot
        // is written, so no hero of an earlier read remains.
        if (json.contains(key) && !json[key].isNull())
            id = json[key].isText() ? std::atoi(json[key].asText().c_str()) : json[key].asInt();
        heroMap.set(slot, id);
    }
}

void FlyIslandDataSet::reset() {
    _constModel = engine::makeRef<FlyIslandConstModel>();
    _modelDic.clear();
    _floorDic.clear();
    _partyDic.clear();
    _playerFlyIsland = {};
    battleId = 0;
    rewardItem = {};
}

void FlyIslandDataSet::initModel(const Json& json) {
    auto set = json["fly_island_model_set"];
    // Without the constants' table a default object is used, because callers read through the
    // pointer unchecked.
    _constModel = DungeonsUtil::Present(set["fly_island_const_model"])
                      ? Bean::makeBean<FlyIslandConstModel>(set["fly_island_const_model"])
                      : engine::makeRef<FlyIslandConstModel>();
    // Filled aside and moved in at the end, so ladders of an earlier login do not stay among the
    // new ones.
    engine::Dict<int, Ref<FlyIslandModel>> models;
    if (DungeonsUtil::Present(set["fly_island_model"]))
        for (auto& row : Bean::makeBeanList<FlyIslandModel>(set["fly_island_model"])) models.set(row->id, row);
    _modelDic = std::move(models);
    // The rows below are appended, so without this a second login would list each floor twice.
    _floorDic.clear();
    if (DungeonsUtil::Present(set["fly_island_floor_model"]))
        for (auto& row : Bean::makeBeanList<FlyIslandFloorModel>(set["fly_island_floor_model"]))
            _floorDic[row->id].push_back(row);
    // The player's state follows the tables at every login.
    ClearPlayerSessionData();
}

void FlyIslandDataSet::ClearPlayerSessionData() {
    // battleId and rewardItem are not touched here; only reset clears them.
    _partyDic.clear();
    _playerFlyIsland = {};
}

void FlyIslandDataSet::SetPlayerFlyIsland(const Json& json) {
    if (!DungeonsUtil::Present(json)) return;
    // The record is replaced and not merged, so fields missing from this json fall back to their
    // defaults. Absent json keeps the old record.
    _playerFlyIsland = Bean::makeBean<PlayerFlyIsland>(json);
}

void FlyIslandDataSet::SetPlayerFlyIslandParty(const Json& json) {
    if (!DungeonsUtil::Present(json)) return;
    // Takes either a list of parties or a single one. Each replaces only the party of its own
    // type.
    if (json.isArray()) {
        for (auto& party : Bean::makeBeanList<PlayerFlyIslandParty>(json)) _partyDic.set(party->partyType, party);
        return;
    }
    auto party = Bean::makeBean<PlayerFlyIslandParty>(json);
    _partyDic.set(party->partyType, party);
}

std::vector<Ref<FlyIslandModel>> FlyIslandDataSet::GetModelList() {
    std::vector<Ref<FlyIslandModel>> out;
    for (auto& [id, row] : _modelDic) out.push_back(row);
    return out;
}

Ref<FlyIslandModel> FlyIslandDataSet::GetModelByPartyType(PartyType type) {
    int n = static_cast<int>(type);
    // Type 6 is ladder 1 and type 9 is ladder 4; other types give a null ladder.
    return n >= 6 && n <= 9 ? GetModel(n - 5) : Ref<FlyIslandModel>{};
}

const std::vector<Ref<FlyIslandFloorModel>>* FlyIslandDataSet::GetFloorModelList(int ladderId) {
    // Null for a ladder without floors. The pointer leads into the table, so it must not be kept
    // across initModel or reset.
    return _floorDic.find(ladderId);
}

Ref<FlyIslandFloorModel> FlyIslandDataSet::GetFloorModel(int ladderId, int floor) {
    if (auto* floors = _floorDic.find(ladderId))
        for (auto& row : *floors)
            if (row->floor == floor) return row;
    return {};
}

std::vector<UnitInfoRef> FlyIslandDataSet::GetFloorMonsterInfoList(int ladderId, int floor) {
    auto row = GetFloorModel(ladderId, floor);
    // A missing floor is an error here, so callers unsure of the floor should ask GetFloorModel
    // first, which answers null.
    if (!row) engine::fail(fmt::format("fly island {} has no floor {}", ladderId, floor));
    std::vector<UnitInfoRef> out;
    int cell = 0;
    // The cell counts up from 0 in list order, and the floor's level_adjust is applied to each
    // monster.
    for (auto& monster : row->getMonsterList())
        out.push_back(MonsterRecords::LevelledMonsterBoss(*monster, row->level_adjust, cell++));
    return out;
}

int FlyIslandDataSet::GetBonusValue(const std::vector<int>& heroIds, const FlyIslandModel& ladder) {
    int count = 0;
    for (int id : heroIds) {
        // An id of 0 is an empty slot and earns nothing.
        if (id == 0) continue;
        auto hero = HeroDataSet::getHeroModel(id);
        if (hero && hero->attribute == ladder.bonusType) ++count;
    }
    // The result is a whole percentage: with attribute_bonus 0.25, two matching heroes give 50.
    // The cast drops any fraction, so 12.5 becomes 12.
    float bonus = _constModel->attribute_bonus * static_cast<float>(count) * 100.0f;
    return static_cast<int>(bonus);
}

void FlyIslandDataSet::SetFlyIslandBossSD(engine::SkeletonGraphic& view, const FlyIslandFloorModel& row) {
    SDManager::SetMonsterSkeletonGraphic(&view, row.monster_id, true, nullptr);
}

}  // namespace features
