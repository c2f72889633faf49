/*
 * Fills the raid's beans from JSON and answers questions about time and remaining counts from
 * them. Each setdata override lets Bean::setdata read the plain fields first, then converts what
 * that pass does not cover: id lists, enums, big numbers and the nested captain view. Allowances
 * and the stone cap come from the settings row of RaidDataSet, so those methods handle its
 * absence.
 */
#include "features/social/raid/data/RaidTables.h"

#include <cstdlib>
#include <sstream>

#include "features/captain/data/PlayerCaptain.h"
#include "features/social/raid/data/RaidDataSet.h"
#include "features/stage/data/StageTables.h"
#include "foundation/core/JsonEnum.h"
#include "foundation/core/Locale.h"
#include "foundation/core/TimeControl.h"
#include "foundation/core/ZUtil.h"

namespace features {

using foundation::TimeControl;
using foundation::ZUtil;

std::vector<int> RaidIdList(const std::string& text) {
    std::vector<int> out;
    std::istringstream in(text);
    std::string word;
    while (in >> word) {
        char* end = nullptr;
        long v = std::strtol(word.c_str(), &end, 10);
        // A word counts only if strtol consumed all of it: "12 x7 30" gives 12 and 30, while
        // "12,30" is one word and is dropped whole.
        if (end && *end == 0) out.push_back(static_cast<int>(v));
    }
    return out;
}

void RaidModel::setdata(const engine::Json& json) {
    Bean::setdata(json);
    goldBossId = RaidIdList(gold_boss_id);
}

void RaidFloorModel::setdata(const engine::Json& json) {
    Bean::setdata(json);
    bossIdList = RaidIdList(boss_id);
}

void RaidBossModel::setdata(const engine::Json& json) {
    Bean::setdata(json);
    attribute = foundation::looseEnum<foundation::Attribute>(json, "attribute", foundation::Attribute::Fire);
    if (json.isObject() && json.contains("max_hp")) maxHp = foundation::Bean::GetJsonBigNumber(json["max_hp"]);
}

Ref<MonsterResourceModel> RaidBossModel::GetResourceModel() {
    // The flag, not the pointer, marks the lookup as done, so a monster without a row is not
    // searched for again.
    if (!_looked) {
        _resource = StageDataSet::GetMonsterResourceModel(monster_id);
        _looked = true;
    }
    return _resource;
}

std::string RaidBossModel::GetName() {
    auto resource = GetResourceModel();
    return resource ? foundation::Locale::get(resource->monster_name) : std::string();
}

void RaidRewardModel::setdata(const engine::Json& json) {
    Bean::setdata(json);
    rewardType = foundation::ResultItem::parseTarget(GetJsonText(json, "reward_type"));
}

void RaidSeason::setdata(const engine::Json& json) {
    Bean::setdata(json);
    state = foundation::looseEnum<SeasonState>(json, "state", SeasonState::notStarted);
}

bool RaidSeason::IsRunning() const {
    int64_t now = TimeControl::getCurrentServerTime();
    // The start is excluded and the close included: with 100 and 200, 101 to 200 count as running.
    return state == SeasonState::running && now > start_at && now <= close_at;
}

bool RaidSeason::IsClosed() const {
    if (state == SeasonState::notStarted) return true;
    if (TimeControl::DateTimeToUnixTimestamp(TimeControl::deviceNow()) < start_at) return true;
    // With end_at 10000 the season is open at 6400 (3600 left) and closed from 6401; past the end
    // the difference is negative and it stays closed.
    return end_at - TimeControl::getCurrentServerTime() < 3600;
}

void PlayerRaid::UpdateSummonStone() {
    auto c = RaidDataSet::GetConst();
    if (!c || summon_stone >= c->summon_stone_count) return;
    summon_stone += 1;
    // Moves the base by one tick instead of to the present, so time already gathered towards the
    // next stone is kept: base 1000 and tick 600 give 1600, even at 1650.
    last_summon_stone_at += c->summon_stone_tick;
}

int PlayerRaid::RemainAdvSummonCount() const {
    auto c = RaidDataSet::GetConst();
    return (c ? c->adv_summon_count : 0) - adv_summon_count;
}

int PlayerRaid::RemainAdvSearchCount() const {
    auto c = RaidDataSet::GetConst();
    return (c ? c->adv_search_count : 0) - adv_search_count;
}

void RaidBattleInfo::setdata(const engine::Json& json) {
    Bean::setdata(json);
    if (!json.isObject()) return;
    // Health is read as text into a BBNumber; a missing key leaves the earlier value.
    if (json.contains("max_hp")) maxHp = BBNumber(json["max_hp"].asText());
    if (json.contains("remain_hp")) remainHp = BBNumber(json["remain_hp"].asText());
}

bool RaidBattleInfo::isRaidEnd() const { return is_clear || TimeControl::getCurrentServerTime() > end_at; }

Ref<PlayerRaidBattle> PlayerRaidBattle::MakeTemp(int playerId, int64_t battleId) {
    auto temp = engine::makeRef<PlayerRaidBattle>();
    temp->player_id = playerId;
    temp->battle_id = battleId;
    auto c = RaidDataSet::GetConst();
    temp->remain_battle_count = c ? c->other_battle_count : 0;
    temp->damage = BBNumber::Zero;
    return temp;
}

// Created up front because setdata fills the view in place.
RaidMemberView::RaidMemberView() : captainView(engine::makeRef<CaptainView>()) {}

void RaidMemberView::setdata(const engine::Json& json) {
    Bean::setdata(json);
    if (json.isObject() && json.contains("captain_view") && json["captain_view"].isObject())
        captainView->setdata(json["captain_view"]);
}

}  // namespace features
