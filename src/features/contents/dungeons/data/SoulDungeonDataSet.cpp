/*
 * Keeps the soul dungeon's floors, constants and player state, and turns a floor into a display
 * name or an enemy unit. The player's parse walks the floor list to pair heroes with floors, so
 * initModel must run before setPlayerSoulDungeon. Loading tables sets the player to null but
 * spares the last rewards and the new-floor mark, which reset and ClearPlayerSessionData clear as
 * well.
 */
#include "features/contents/dungeons/data/SoulDungeonDataSet.h"

#include <fmt/format.h>

#include <algorithm>
#include <charconv>

#include "features/battle/battle/records/HeroRecords.h"
#include "features/contents/dungeons/DungeonsUtil.h"
#include "features/heroes/data/HeroDataSet.h"
#include "foundation/core/JsonEnum.h"
#include "foundation/core/Locale.h"
#include "foundation/core/ZUtil.h"

namespace features {

using engine::Json;
using foundation::Bean;
using foundation::Locale;
using foundation::ZUtil;

namespace {

/// The whole numbers of a text, split at blanks; an empty piece counts as an empty entry.
std::vector<std::string> pieces(const std::string& text) {
    std::vector<std::string> out;
    size_t start = 0;
    // The <= lets an empty text yield one empty piece, and a trailing blank yield an empty last
    // piece. "7  9" with two blanks gives "7", "" and "9".
    while (start <= text.size()) {
        size_t end = text.find(' ', start);
        if (end == std::string::npos) end = text.size();
        out.push_back(text.substr(start, end - start));
        // At the last piece end equals the text's size, so start passes it and the loop stops.
        start = end + 1;
    }
    return out;
}

// Gives 0 unless the whole piece is a number that fits an int, so "12x" is 0 and not 12.
int toInt(const std::string& s) {
    int v = 0;
    auto [p, ec] = std::from_chars(s.data(), s.data() + s.size(), v);
    return ec == std::errc() && p == s.data() + s.size() ? v : 0;
}

}  // namespace

// The difficulty is kept out of BEAN_FIELDS and read loosely, with Normal as the fallback. GetIdx
// depends on it for the floor's number.
void SoulDungeonModel::setdata(const Json& json) {
    Bean::setdata(json);
    difficulty = foundation::looseEnum(json, "difficulty", Difficulty::Normal);
}

// Only Normal and Hard get bounds; getRewardMin and getRewardMax answer 0 for the two higher
// difficulties. A missing key is stored as 0.
void SoulDungeonConstModel::setdata(const Json& json) {
    Bean::setdata(json);
    _rewardMinMap.clear();
    _rewardMaxMap.clear();
    _rewardMinMap.set(SoulDungeonDifficulty::Normal, GetJsonInt(json, "normal_min", 0));
    _rewardMinMap.set(SoulDungeonDifficulty::Hard, GetJsonInt(json, "hard_min", 0));
    _rewardMaxMap.set(SoulDungeonDifficulty::Normal, GetJsonInt(json, "normal_max", 0));
    _rewardMaxMap.set(SoulDungeonDifficulty::Hard, GetJsonInt(json, "hard_max", 0));
}

// Needs the floor table in place: with an empty list no hero is mapped, and currentHeroId answers
// 0 for every floor.
void PlayerSoulDungeon::setdata(const Json& json) {
    Bean::setdata(json);
    _currentHeroMap.clear();
    auto entries = pieces(GetJsonText(json, "current_hero").value_or(""));
    size_t index = 0;
    // Floors take the entries in table order; the first empty entry ends the mapping.
    for (auto& row : SoulDungeonDataSet::GetModelList()) {
        // For "11 12" followed by two blanks and "14", the first two floors get 11 and 12, and the
        // empty third entry stops the loop before 14.
        if (index >= entries.size() || entries[index].empty()) break;
        // An unreadable entry still uses up its floor, as hero 0, so the later entries keep their
        // places.
        _currentHeroMap.set(row->id, toInt(entries[index]));
        ++index;
    }
    _playFloorList.clear();
    // Position means nothing in this list, so empty pieces are skipped instead of ending it.
    for (auto& piece : pieces(GetJsonText(json, "play_floor").value_or("")))
        if (!piece.empty()) _playFloorList.push_back(toInt(piece));
}

bool PlayerSoulDungeon::isAlreadyPlay(int floor) const {
    return std::ranges::find(_playFloorList, floor) != _playFloorList.end();
}

int PlayerSoulDungeon::getMaxTicket() const { return SoulDungeonDataSet::constModel()->max_ticket_count; }

// The hero is looked up by the floor passed in, the grade and level by battle_floor_id, so the
// player's state must already hold the running fight. An unknown hero or floor gives an empty
// list.
std::vector<UnitInfoRef> PlayerSoulDungeon::MakeSoulDungeonUnitInfo(int floor) const {
    auto hero = HeroDataSet::getHeroModel(currentHeroId(floor));
    auto row = SoulDungeonDataSet::getModel(battle_floor_id);
    if (!hero || !row) return {};
    // A table grade of 0 becomes 1 and one of 9 becomes 7.
    int grade = std::clamp(row->grade, 1, 7);
    auto info = HeroRecords::FromRow(*hero, CombatUnitType::enemy_souldungeon, grade, row->level, 0, 0, false);
    return info ? std::vector<UnitInfoRef>{info} : std::vector<UnitInfoRef>{};
}

void SoulDungeonDataSet::reset() {
    // Replaced by an empty bean, never null, since getMaxTicket uses it unchecked.
    _const = engine::makeRef<SoulDungeonConstModel>();
    _modelDic.clear();
    _modelList.clear();
    ClearPlayerSessionData();
}

void SoulDungeonDataSet::ClearPlayerSessionData() {
    _player = {};
    rewardItemList.clear();
    IsNewFloorUnlock = false;
}

void SoulDungeonDataSet::initModel(const Json& json) {
    // New tables forget the player's state, which the next reply brings; the last fight's rewards and its
    // new-floor mark stay for the result that shows them.
    _const = engine::makeRef<SoulDungeonConstModel>();
    _modelDic.clear();
    _modelList.clear();
    _player = {};
    auto set = json["soul_dungeon_model_set"];
    if (DungeonsUtil::Present(set["const"])) _const = Bean::makeBean<SoulDungeonConstModel>(set["const"]);
    if (DungeonsUtil::Present(set["model"]))
        for (auto& row : Bean::makeBeanList<SoulDungeonModel>(set["model"])) {
            // One list entry per id, in table order; PlayerSoulDungeon::setdata relies on that
            // order to match heroes to floors.
            if (!_modelDic.contains(row->id)) _modelList.push_back(row);
            _modelDic.set(row->id, row);
        }
}

// Filters the full list on each call, so the result keeps table order and is empty for a
// difficulty without floors.
std::vector<engine::Ref<SoulDungeonModel>> SoulDungeonDataSet::GetModelList(SoulDungeonDifficulty difficulty) {
    std::vector<engine::Ref<SoulDungeonModel>> out;
    for (auto& row : _modelList)
        if (row->difficulty == difficulty) out.push_back(row);
    return out;
}

// Leaves a non-null player in either case, unlike reset and initModel. In the empty state
// max_floor_id is 0, so isUnlock accepts floor 1 and refuses floor 2.
void SoulDungeonDataSet::setPlayerSoulDungeon(const Json& json) {
    _player =
        DungeonsUtil::Present(json) ? Bean::makeBean<PlayerSoulDungeon>(json) : engine::makeRef<PlayerSoulDungeon>();
}

std::string SoulDungeonDataSet::GetDifficultyName(SoulDungeonDifficulty difficulty) {
    switch (difficulty) {
        case SoulDungeonDifficulty::Hard:
            return Locale::get("SOULDUNGEON.DIFFICULTY_HARD");
        case SoulDungeonDifficulty::VeryHard:
            return Locale::get("SOULDUNGEON.DIFFICULTY_VERYHARD");
        case SoulDungeonDifficulty::Hell:
            return Locale::get("SOULDUNGEON.DIFFICULTY_HELL");
        // Covers Normal and any value outside the named ones.
        default:
            return Locale::get("SOULDUNGEON.DIFFICULTY_NORMAL");
    }
}

std::string SoulDungeonDataSet::GetName(int id) {
    auto row = getModel(id);
    if (!row) return {};
    // A Hard floor with id 6 gets number 6 - 4 * 1 = 2, shown after the name of the difficulty.
    return GetDifficultyName(row->difficulty) + " " + ZUtil::commaNotation(row->GetIdx());
}

// The caller has to note max_floor_id before storing the new reply and pass it here: 5 before and
// 6 now sets the mark. An equal floor or a null player clears it.
void SoulDungeonDataSet::CheckUnlock(int before) { IsNewFloorUnlock = _player && before < _player->max_floor_id; }

}  // namespace features
