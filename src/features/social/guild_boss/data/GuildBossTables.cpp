/*
 * Fills in the guild boss records after the registered bean fields have been read, and answers
 * questions about them. Each setdata override lets Bean::setdata run first, then parses what the
 * field list cannot carry: elements and states by name, big numbers, numbered seats and heroes,
 * and the used hero list. Lookups go through GuildBossDataSet and StageDataSet, so the settings
 * must be in place before a GuildBoss is read or tickets are judged.
 */
#include "features/social/guild_boss/data/GuildBossTables.h"

#include <algorithm>

#include "features/social/guild_boss/data/GuildBossDataSet.h"
#include "features/social/guild_boss/data/GuildCashBossTables.h"
#include "features/stage/data/PartyDataSet.h"
#include "features/stage/data/StageTables.h"
#include "foundation/core/Locale.h"
#include "foundation/core/TimeControl.h"

namespace features {

using engine::Json;
using foundation::TimeControl;
using foundation::ZUtil;

namespace {
/// A big number written as a text or a number; absent reads as zero.
BBNumber bigOf(const Json& json, const char* key) {
    return foundation::Bean::GetJsonBigNumber(json, key, BBNumber::Zero);
}
}  // namespace

void GuildBossMonsterModel::setdata(const Json& json) {
    Bean::setdata(json);
    // The element travels as its name only: a number names no element and reads as Fire, as an empty text does.
    attribute = ZUtil::parseEnumName<foundation::Attribute>(GetJsonText(json, "attribute").value_or(""))
                    .value_or(foundation::Attribute::Fire);
    atk = bigOf(json, "atk");
    maxHp = bigOf(json, "max_hp");
}

Ref<MonsterResourceModel> GuildBossMonsterModel::GetResourceModel() {
    // The flag, not the pointer, marks the lookup as done, so a monster without a resource row is
    // searched for only once.
    if (!_resourceLooked) {
        _resourceModel = StageDataSet::GetMonsterResourceModel(monster_id);
        _resourceLooked = true;
    }
    return _resourceModel;
}

std::string GuildBossMonsterModel::GetName() {
    auto resource = GetResourceModel();
    return foundation::Locale::get(resource ? resource->monster_name : std::string("GUILD_BOSS_NAME_DEFAULT"),
                                   "GUILD_BOSS_NAME_DEFAULT");
}

void GuildBoss::setdata(const Json& json) {
    Bean::setdata(json);
    joinMemberList.clear();
    auto c = GuildBossDataSet::GetConst();
    // The settings decide the seat count, not the reply: with a count of 3, "join_member_0" to
    // "join_member_2" are read, and without settings the list stays empty.
    int seats = c ? c->join_member_count : 0;
    for (int i = 0; i < seats; ++i) {
        Json seat = json.isObject() ? json["join_member_" + std::to_string(i)] : Json();
        // A seat the reply left out is a free one.
        joinMemberList.push_back(seat.isObject() ? Bean::makeBean<GuildBossJoinMember>(seat)
                                                 : Ref<GuildBossJoinMember>(std::make_shared<GuildBossJoinMember>()));
    }
}

bool GuildBoss::IsTorchActive() const { return !TimeControl::nowIsAfter(torch_end_at); }

Ref<GuildBossMonsterGradeModel> GuildBossMonster::GetGradeModel() {
    // The cached row carries its own grade and so serves as the cache key; a failed lookup leaves
    // null and is tried again on the next call.
    if (!_gradeModel || _gradeModel->grade != grade)
        _gradeModel = GuildBossDataSet::GetMonsterGradeModelBySeason(grade);
    return _gradeModel;
}

Ref<GuildBossMonsterModel> GuildBossMonster::GetModel() {
    auto g = GetGradeModel();
    return g ? GuildBossDataSet::GetMonsterModel(g->monster_id) : nullptr;
}

void GuildBossSeason::setdata(const Json& json) {
    Bean::setdata(json);
    // By name only: a number names no state, so the season reads as not started.
    state =
        ZUtil::parseEnumName<SeasonState>(GetJsonText(json, "state").value_or("")).value_or(SeasonState::notStarted);
}

bool GuildBossSeason::IsPrepare() const {
    // State and clock must agree. With a battle start at 200 and a state still at prepare, time
    // 250 is neither preparing nor running.
    return state == SeasonState::prepare && TimeControl::nowIsAfter(start_at) &&
           !TimeControl::nowIsAfter(battle_start_at);
}

bool GuildBossSeason::IsRunning() const {
    return state == SeasonState::running && TimeControl::nowIsAfter(battle_start_at) &&
           !TimeControl::nowIsAfter(close_at);
}

// Not the opposite of IsRunning: a season in the waiting state before close_at is neither running
// nor closed.
bool GuildBossSeason::IsClosed() const {
    if (state == SeasonState::notStarted) return true;
    // The start is compared with the device's own clock, as the season's opening is announced by it.
    if (TimeControl::DateTimeToUnixTimestamp(TimeControl::deviceNow()) < start_at) return true;
    return TimeControl::nowIsAfter(close_at);
}

void GuildBossPartyView::setdata(const Json& json) {
    Bean::setdata(json);
    heroList.clear();
    // Hero keys count from 1, unlike the seats, so "hero_1" lands at index 0. A missing hero gets
    // a blank view, which keeps later heroes at their own index.
    for (int i = 1; i <= 6; ++i) {
        Json hero = json.isObject() ? json["hero_" + std::to_string(i)] : Json();
        heroList.push_back(hero.isObject() ? Bean::makeBean<PartyHeroView>(hero)
                                           : Ref<PartyHeroView>(std::make_shared<PartyHeroView>()));
    }
}

void PlayerGuildBoss::setdata(const Json& json) {
    Bean::setdata(json);
    battleHeroList = ParseBattleHeroes(GetJsonText(json, "battle_hero").value_or(""));
}

bool PlayerGuildBoss::IsMaxTicket() const {
    auto c = GuildBossDataSet::GetConst();
    // Without settings the limit is 0, so even an empty stock counts as full.
    return ticket >= (c ? c->max_ticket : 0);
}

bool PlayerGuildBoss::IsContainsBattleHero(const Party& party) const {
    for (int id : party.heroIdList())
        if (id != 0 && std::find(battleHeroList.begin(), battleHeroList.end(), id) != battleHeroList.end()) return true;
    return false;
}

// Does not check whether the refill is due; the caller decides that.
void PlayerGuildBoss::RefreshDaily() {
    auto c = GuildBossDataSet::GetConst();
    ticket = c ? c->max_ticket : 0;
    battleHeroList.clear();
    daily_refresh_at = TimeControl::getServerNextDayStartByGame();
}

}  // namespace features
