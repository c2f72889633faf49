/*
 * Holds the ship's rooms: their tables, the player's rooms, a map from hero to room and the two
 * research countdowns, all as static state. The table load resets the player's rooms and the
 * timers, so player data must be set after it. Battle bonuses are read from a room's current level
 * row, for some rooms with the skills of the heroes standing in it added. The hero map is not kept
 * up to date by the room setters; SetHeroFacilityInfo rebuilds it on request. FacilityUtil builds
 * on this to propose heroes for a room and to word the effects for the screens.
 */
#include "features/corvane/data/FacilityDataSet.h"

#include "features/heroes/data/HeroDataSet.h"
#include "features/heroes/logic/HeroListManager.h"
#include "foundation/core/CSave.h"
#include "foundation/core/Locale.h"
#include "foundation/core/Log.h"
#include "foundation/core/MM.h"

namespace features {

using foundation::CSave;
using foundation::Locale;
using foundation::Log;

// New countdowns carry neither end time nor callback: the callbacks are attached here, and the end
// times come from CorvaneDataSet::SetPlayerCorvane. A pointer or reference kept to an earlier
// timer is dead after this call.
void FacilityDataSet::makeTimers() {
    // The old countdowns leave the tick as they are destroyed.
    _laboratoryTimer = std::make_unique<foundation::RemainTimer>();
    _trainingTimer = std::make_unique<foundation::RemainTimer>();
    // Both countdowns publish the same message when they finish, so a listener can't tell from the
    // key which of the two ended.
    _laboratoryTimer->setCompleteCallback([] { foundation::MM::pub(foundation::MMKey::CorvaneReddot); });
    _trainingTimer->setCompleteCallback([] { foundation::MM::pub(foundation::MMKey::CorvaneReddot); });
}

void FacilityDataSet::InitModel(const engine::Json& json) {
    // JSON without the set changes nothing, and the running countdowns and the player's rooms stay
    // as well.
    if (!json.isObject() || !json["facility_model_set"].isObject()) return;
    engine::Json set = json["facility_model_set"];
    engine::Dict<FacilityType, Ref<FacilityModel>> rows;
    if (set["facility_model"].isArray())
        for (auto& row : Bean::makeBeanList<FacilityModel>(set["facility_model"])) {
            // A second row of one room is refused: the first stays.
            if (rows.contains(row->facility_type)) {
                Log::w("[FacilityDataSet] a room is listed twice:", engine::enumName(row->facility_type));
                continue;
            }
            rows.set(row->facility_type, row);
        }
    _facilityModelDic = std::move(rows);
    _levelModelDic = {};
    if (set["facility_level_model"].isArray())
        for (auto& row : Bean::makeBeanList<FacilityLevelModel>(set["facility_level_model"])) {
            // The room's inner table is created by its first row, so a room missing from the outer
            // table has no level rows at all, which the lookups below test for.
            auto& levels = _levelModelDic[row->facility_type];
            if (levels.contains(row->level)) {
                Log::w("[FacilityDataSet] a room level is listed twice:", row->level);
                continue;
            }
            levels.set(row->level, row);
        }
    // From here on the countdowns are unarmed and the player owns no rooms until the player's data
    // is set again.
    makeTimers();
    ClearPlayerSessionData();
}

void FacilityDataSet::ClearPlayerSessionData() {
    _playerFacilityDic = {};
    // The hero map is derived from the rooms, so the two are emptied together; a map left behind
    // would place heroes in rooms that are gone.
    _heroFacilityDic = {};
}

// IsFacilityUnlock and GetFacilityUnlockLevel both go through this mapping. A room added to
// FacilityType needs its own case here, or both will ask about ContentsType::NONE.
ContentsType FacilityDataSet::GetContentsType(FacilityType type) {
    switch (type) {
        case FacilityType::Bridge:
            return ContentsType::Bridge;
        case FacilityType::Engine:
            return ContentsType::Engine;
        case FacilityType::SteelMill:
            return ContentsType::SteelMill;
        case FacilityType::Laboratory:
            return ContentsType::Laboratory;
        case FacilityType::RemodelRoom:
            return ContentsType::RemodelRoom;
        case FacilityType::TrainingRoom:
            return ContentsType::TrainingRoom;
        case FacilityType::Kitchen:
            return ContentsType::Kitchen;
        case FacilityType::StrategyRoom:
            return ContentsType::StrategyRoom;
        default:
            return ContentsType::NONE;
    }
}

bool FacilityDataSet::IsFacilityUnlock(FacilityType type) {
    return ContentsDataSet::IsContentsUnlock(GetContentsType(type));
}

int FacilityDataSet::GetFacilityUnlockLevel(FacilityType type) {
    return ContentsDataSet::GetContentsUnlockLevel(GetContentsType(type));
}

std::vector<Ref<FacilityModel>> FacilityDataSet::GetFacilityModelList() {
    std::vector<Ref<FacilityModel>> out;
    for (auto& [t, row] : _facilityModelDic) out.push_back(row);
    return out;
}

Ref<FacilityModel> FacilityDataSet::GetFacilityModel(FacilityType type) { return _facilityModelDic.get(type, nullptr); }

std::vector<Ref<FacilityLevelModel>> FacilityDataSet::GetFacilityLevelModelList(FacilityType type) {
    std::vector<Ref<FacilityLevelModel>> out;
    if (_levelModelDic.contains(type))
        for (auto& [l, row] : _levelModelDic.at(type)) out.push_back(row);
    return out;
}

Ref<FacilityLevelModel> FacilityDataSet::GetFacilityLevelModel(FacilityType type, int level) {
    if (!_levelModelDic.contains(type)) return nullptr;
    return _levelModelDic.at(type).get(level, nullptr);
}

std::vector<Ref<PlayerFacility>> FacilityDataSet::GetFacilityList() {
    std::vector<Ref<PlayerFacility>> out;
    for (auto& [t, f] : _playerFacilityDic) out.push_back(f);
    return out;
}

Ref<PlayerFacility> FacilityDataSet::GetFacility(FacilityType type) { return _playerFacilityDic.get(type, nullptr); }

BBNumber FacilityDataSet::GetFacilityLevelUpCost(FacilityType type, int level) {
    auto row = GetFacilityLevelModel(type, level);
    // A missing level row is logged and answers zero, so a zero from here is not proof of a free
    // level. A caller that must know tests GetFacilityLevelModel first.
    if (!row) {
        Log::e("Get Facility level up cost error!! Level model is null.");
        return BBNumber::Zero;
    }
    return BBNumber(row->levelUpCost());
}

namespace {
/// The room's first stat value plus its heroes' skills of one stat, or the neutral value without the room.
BBNumber roomWithHeroes(FacilityType type, StatType stat, const BBNumber& without) {
    auto room = FacilityDataSet::GetFacility(type);
    auto row = room ? room->getFacilityLevelModel() : nullptr;
    // The neutral value covers a room the player does not have and a room whose level has no row;
    // the heroes are not looked at in either case.
    if (!row) return without;
    // A room value of 1.2 with two heroes adding 0.05 and 0.03 gives 1.28: the skills are added to
    // the room's value, not multiplied with it.
    BBNumber sum = row->stat_value_1;
    for (int heroId : room->heroes)
        if (heroId != 0)
            if (auto hero = HeroDataSet::getHeroModel(heroId)) sum += hero->GetHeroFacilityStatBonus(stat);
    return sum;
}

// Null stands for a missing room as well as a missing level row, so the getters below need a
// single test.
Ref<FacilityLevelModel> levelRowOf(FacilityType type) {
    auto room = FacilityDataSet::GetFacility(type);
    return room ? room->getFacilityLevelModel() : nullptr;
}
}  // namespace

BBNumber FacilityDataSet::GetKitchenMaxHpBonus() {
    // The level row's value is used as it stands: One is only the answer without the room and is
    // not added to the value, unlike in GetFamiliarAtkSpdBonus.
    return roomWithHeroes(FacilityType::Kitchen, StatType::IncStageMaxHp, BBNumber::One);
}

int FacilityDataSet::GetKitchenStageImmune() {
    auto row = levelRowOf(FacilityType::Kitchen);
    return row ? row->stat_value_2.toInt() : 0;
}

BBNumber FacilityDataSet::GetStrategyAtkBonus() {
    return roomWithHeroes(FacilityType::StrategyRoom, StatType::IncStageAtk, BBNumber::One);
}

// Reads only the room's level row; heroes standing there add nothing. Without the room the answer
// is Zero, while the speed bonus below answers One.
BBNumber FacilityDataSet::GetFamiliarAtkBonus() {
    auto row = levelRowOf(FacilityType::RemodelRoom);
    return row ? row->stat_value_1 : BBNumber::Zero;
}

BBNumber FacilityDataSet::GetFamiliarAtkSpdBonus() {
    auto row = levelRowOf(FacilityType::RemodelRoom);
    // The row holds only the increase, so a value of 0.15 gives 1.15.
    return row ? BBNumber::One + row->stat_value_2 : BBNumber::One;
}

// Answers from the map as SetHeroFacilityInfo last built it. A room set since then does not show
// until that method runs again.
FacilityType FacilityDataSet::GetHeroFacilityInfo(int heroId) {
    return _heroFacilityDic.get(heroId, FacilityType::NONE);
}

// A null record is ignored, and a room of the same type is replaced. The hero map is left as it
// was.
void FacilityDataSet::SetPlayerFacility(Ref<PlayerFacility> facility) {
    if (facility) {
        auto key = facility->facility_type;  // read before the entry moves into the set
        _playerFacilityDic.set(key, std::move(facility));
    }
}

void FacilityDataSet::SetPlayerFacility(const engine::Json& json) {
    if (json.isObject()) SetPlayerFacility(Bean::makeBean<PlayerFacility>(json));
}

// Rooms missing from the array stay as they are; this adds and replaces but does not remove.
void FacilityDataSet::SetPlayerFacilityList(const engine::Json& array) {
    if (!array.isArray()) return;
    for (engine::Json item : array.elements()) SetPlayerFacility(item);
}

void FacilityDataSet::SetNewPlayerFacilityList(const engine::Json& array) {
    if (!array.isArray()) return;
    for (engine::Json item : array.elements()) {
        if (!item.isObject()) continue;
        auto facility = Bean::makeBean<PlayerFacility>(item);
        // The flag outlives this call in the save under the enumerator's name, "Kitchen_new" for
        // the kitchen, so renaming an enumerator would lose its flag. It is set before the room is
        // stored and stays until RemoveNewFacility deletes it; the ordinary list setter above
        // leaves it alone.
        CSave::SetBool(std::string(engine::enumName(facility->facility_type)) + "_new", true);
        SetPlayerFacility(facility);
    }
}

bool FacilityDataSet::IsNewFacility(FacilityType type) {
    return CSave::GetBool(std::string(engine::enumName(type)) + "_new", false);
}

void FacilityDataSet::RemoveNewFacility(FacilityType type) {
    CSave::DelData(std::string(engine::enumName(type)) + "_new");
}

// Call this after the player's rooms change. It starts from an empty map, so heroes who left their
// rooms drop out.
void FacilityDataSet::SetHeroFacilityInfo() {
    _heroFacilityDic = {};
    for (auto& [type, room] : _playerFacilityDic)
        for (int heroId : room->heroes) {
            if (heroId == 0) continue;
            // The first room met keeps the hero, and a later one is logged and skipped, so a hero
            // maps to a single room.
            if (_heroFacilityDic.contains(heroId)) {
                Log::w("[FacilityDataSet] a hero stands in two rooms:", heroId);
                continue;
            }
            _heroFacilityDic.set(heroId, type);
        }
}

std::string FacilityDataSet::GetFacilityName(FacilityType type) {
    // The enum's number is part of the text key, as it is of the sprite names below, so
    // renumbering FacilityType would break texts and pictures alike.
    return Locale::get("CORVANE.FACILITY_" + std::to_string(static_cast<int>(type)));
}

std::string FacilityDataSet::GetFacilityDesc(FacilityType type) {
    return Locale::get("CORVANE.FACILITY_DESC_" + std::to_string(static_cast<int>(type)));
}

std::string FacilityDataSet::GetFeatureTypeName(FeatureType type) {
    return foundation::CommonEnumUtil::getFeatureTypeName(type);
}

ResourceManager::SpriteRef FacilityDataSet::GetIcon(FacilityType type) {
    return ResourceManager::getSpriteFromAtlas(BASE_POINT, "icon_facility_" + std::to_string(static_cast<int>(type)));
}

ResourceManager::SpriteRef FacilityDataSet::GetBgSprite(FacilityType type) {
    return ResourceManager::getSpriteFromAtlas(BASE_POINT, "facility_" + std::to_string(static_cast<int>(type)));
}

void FacilityDataSet::clear() {
    _facilityModelDic = {};
    _levelModelDic = {};
    ClearPlayerSessionData();
    // Fresh countdowns replace the old ones instead of leaving none, which stops the running ones
    // while the timers stay usable.
    makeTimers();
}

// ---- FacilityUtil ----

namespace {
/// The hero's skill row for the room, the first row tested first.
Ref<HeroFacilityModel> skillFor(int heroId, FacilityType type) {
    auto hero = HeroDataSet::getHeroModel(heroId);
    if (!hero) return nullptr;
    // A hero carries up to two room skills and either may be null. If both belong to this room,
    // the first is the one returned.
    for (auto row : {hero->getFacilityModel1(), hero->getFacilityModel2()})
        if (row && row->facilityType == type) return row;
    return nullptr;
}

/// Whether either of the hero's rows belongs to the room with an id below `id`.
bool hasWeakerSkill(int heroId, FacilityType type, int id) {
    auto hero = HeroDataSet::getHeroModel(heroId);
    if (!hero) return false;
    for (auto row : {hero->getFacilityModel1(), hero->getFacilityModel2()})
        if (row && row->facilityType == type && row->id < id) return true;
    return false;
}
}  // namespace

// Proposes two heroes for a room and returns their ids, with 0 for a place left empty; nothing is
// stored, so the caller has to apply the result. Candidates are the owned heroes who stand in no
// other room and have a skill for this one, taken in the order of HaveHeroList, which therefore
// affects the outcome.
std::pair<int, int> FacilityUtil::autoSetHero(FacilityType type) {
    std::pair<int, int> result{0, 0};
    std::vector<int> elsewhere;
    for (auto& room : FacilityDataSet::GetFacilityList()) {
        // The room's own heroes are not counted as taken, so they compete for their places again.
        if (room->facility_type == type) continue;
        for (int id : room->heroes)
            if (id != 0) elsewhere.push_back(id);
    }
    for (auto& hero : HeroListManager::HaveHeroList()) {
        int id = hero->hero_id;
        if (std::find(elsewhere.begin(), elsewhere.end(), id) != elsewhere.end()) continue;
        auto skill = skillFor(id, type);
        // A hero without a skill for this room is not proposed, even if a place stays empty.
        if (!skill) continue;
        // Empty places are filled first; after that a candidate displaces a hero whose skill for
        // the room has a lower id, the first place being tested before the second. With skill ids
        // 3, 5, 7 and 6 in list order, 3 and 5 fill the places, 7 takes the first from 3, and 6
        // takes the second from 5.
        if (result.first == 0)
            result.first = id;
        else if (result.second == 0)
            result.second = id;
        else if (hasWeakerSkill(result.first, type, skill->id))
            result.first = id;
        else if (hasWeakerSkill(result.second, type, skill->id))
            result.second = id;
    }
    return result;
}

std::pair<std::string, std::string> FacilityUtil::getLocaleData(int index, const FacilityModel& model,
                                                                const FacilityLevelModel* level) {
    using foundation::CommonEnumUtil;
    // Index 1 selects the room's first effect, and any other index the second. The values below
    // follow the same rule, so name and value belong together.
    StatType stat = index == 1 ? model.statType1 : model.statType2;
    FeatureType feature = index == 1 ? model.featureType1 : model.featureType2;
    // Without a level row there is no value to show, so both texts are empty.
    if (!level) return {"", ""};
    // An effect is a stat or an account bonus; if both are set, the stat is shown. If neither is,
    // the pair comes back empty.
    if (stat != StatType::None)
        return {CommonEnumUtil::getStatTypeLocaleFull(stat),
                CommonEnumUtil::getStatStr(stat, index == 1 ? level->stat_value_1 : level->stat_value_2)};
    if (feature != FeatureType::NONE)
        return {FacilityDataSet::GetFeatureTypeName(feature),
                CommonEnumUtil::getFeatureTypeValueStr(
                    feature, index == 1 ? level->feature_value_1 : level->feature_value_2, false)};
    return {"", ""};
}

// A hero's skill carries its own value, so no level row is needed. The order is the same as for a
// room: stat first, then account bonus, then two empty texts.
std::pair<std::string, std::string> FacilityUtil::getLocaleData(const HeroFacilityModel& skill) {
    using foundation::CommonEnumUtil;
    if (skill.statType != StatType::None)
        return {CommonEnumUtil::getStatTypeLocaleFull(skill.statType),
                CommonEnumUtil::getStatStr(skill.statType, BBNumber(skill.value))};
    auto feature = skill.featureType;
    if (feature != FeatureType::NONE)
        return {FacilityDataSet::GetFeatureTypeName(feature),
                CommonEnumUtil::getFeatureTypeValueStr(feature, BBNumber(skill.value), false)};
    return {"", ""};
}

}  // namespace features
