// The rules read off the event tables and the player's states: the running rows of each kind, growth buffs and
// boosts, shop limits, achievement slots, the short event's days and score rewards.
#include <cmath>

#include "features/battle/battle/records/BossRecord.h"
#include "features/battle/battle/records/CombatUnitInfo.h"
#include "features/events/framework/data/EventDataSet.h"
#include "features/heroes/data/HeroDataSet.h"
#include "features/missions/data/MissionDataSet.h"
#include "features/shop/data/InAppDataSet.h"
#include "features/stage/data/PartyDataSet.h"
#include "features/stage/data/StageTables.h"
#include "foundation/assets/ResourceManager.h"
#include "foundation/core/Locale.h"
#include "foundation/core/Log.h"
#include "foundation/core/TimeControl.h"

namespace features {

using foundation::Locale;
using foundation::Log;
using foundation::SpriteKey;
using foundation::TimeControl;

namespace {
std::string idText(int id) { return std::to_string(id); }
}  // namespace

// ---- the running row of each kind ----

Ref<EventSeasonalModel> EventDataSet::getNowSeasonalModel() {
    // The model is keyed by the event's content_id, not by the event's own id. The result can be
    // null, and the rules below test it before reading.
    auto event = GetEventByType(GameEventType::SeasonalEvent);
    return event ? getSeasonalModel(event->content_id) : nullptr;
}

Ref<EventDungeonModel> EventDataSet::getNowDungeonModel() {
    auto event = GetEventByType(GameEventType::DungeonEvent);
    return event ? getDungeonModel(event->content_id) : nullptr;
}

Ref<EventShortModel> EventDataSet::getNowShortModel() {
    auto event = GetEventByType(GameEventType::ShortEvent);
    return event ? getShortModel(event->content_id) : nullptr;
}

Ref<EventHotTimeModel> EventDataSet::getNowHotTimeModel() {
    auto event = GetEventByType(GameEventType::HotTime);
    // Reads the map directly, so a running event whose content_id has no row gives null, just as
    // no event does.
    return event ? _hotTimeModelDic.get(event->content_id, nullptr) : nullptr;
}

MiniGameType EventDataSet::GetMiniGameType(bool isSeasonal, int contentsId) {
    // A missing row and a row without a game both come out as NONE. The same contentsId can exist
    // in both tables, so the flag must match the event's kind.
    if (isSeasonal) {
        auto row = getSeasonalModel(contentsId);
        return row ? row->miniGameType : MiniGameType::NONE;
    }
    auto row = getDungeonModel(contentsId);
    return row ? row->miniGameType : MiniGameType::NONE;
}

// ---- pictures and texts ----

SpriteKey EventDataSet::getDungeonEventSprite(int id) {
    return {AtlasName::BASE_BILINEAR, "img_Dungeon_Event_" + idText(id) + "_China"};
}
SpriteKey EventDataSet::getSeasonalTokenSprite(int id) {
    return {AtlasName::RESULT_REWARD, "icon_resultitem_2000_" + idText(id)};
}
SpriteKey EventDataSet::getSeasonalEventSprite(int id) {
    return {AtlasName::BASE_BILINEAR, "img_Seasonal_Event_" + idText(id) + "_China"};
}
SpriteKey EventDataSet::getShortEventSprite(int id) {
    return {AtlasName::BASE_BILINEAR, "img_Short_Event_" + idText(id) + "_China"};
}
std::string EventDataSet::getSeasonalEventTitle(int id) { return Locale::get("EVENT.SEASONAL_TITLE_" + idText(id)); }

// ---- seasonal rankings ----

Ref<EventSeasonalDailyRewardModel> EventDataSet::GetSeasonalDailyRewardModelByRank(int eventId, int rank) {
    // Rows are tried in table order and the first that fits wins, so overlapping ranges are
    // settled by their order.
    for (auto& row : getSeasonalDailyRankingRewardModelList(eventId)) {
        // A negative bound on either side makes the row match whatever the rank is. Rows placed
        // after such a row are not reached.
        if (row->max_rank < 0 || row->min_rank < 0) return row;
        // max_rank is the best place, thus the smaller number: a row with max_rank 4 and min_rank
        // 10 takes ranks 4 to 10, both ends included.
        if (row->max_rank <= rank && rank <= row->min_rank) return row;
    }
    return nullptr;
}

// ---- achievement tracks ----

EventAchieveSlotState EventDataSet::GetAchieveSlotState(const EventAchieveReward& slot, int points, int claimed) {
    // Points are tested first, so a slot short of points is Locked whatever was claimed. With
    // achieve_count 50 and slot_id 3, 49 points give Locked, 50 points with claimed 2 give Due,
    // and with claimed 3 Claimed.
    if (points < slot.achieve_count) return EventAchieveSlotState::Locked;
    return claimed >= slot.slot_id ? EventAchieveSlotState::Claimed : EventAchieveSlotState::Due;
}

bool EventDataSet::IsAchieveRewardDue(int trackId, int points, int claimed) {
    // claimed is the id of the last slot taken, so only the slot right after it is tested. This
    // needs slot ids without gaps; past the last slot there is no row and the answer is false.
    auto next = getAchieveReward(trackId, claimed + 1);
    return next && points >= next->achieve_count;
}

std::vector<Ref<EventAchieveReward>> EventDataSet::GetAchieveClaimRows(int trackId, int startSlotId, int slotId) {
    std::vector<Ref<EventAchieveReward>> out;
    // Both ends are included, and ids without a row are skipped. From 2 to 4 gives up to three
    // rows; a start above the end gives none.
    for (int s = startSlotId; s <= slotId; ++s)
        if (auto row = getAchieveReward(trackId, s)) out.push_back(row);
    return out;
}

// ---- boosts ----

Ref<GameEvent> EventDataSet::GetEventBoostEvent(EventBoostType type) {
    // The first event of the type decides: a later one of the same type is never looked at.
    for (auto& event : getEventListByType(GameEventType::EventBoost)) {
        auto boost = GetEventBoostModel(event->content_id);
        // An event whose boost row is missing does not count as the first of its type; the search
        // goes on to the next.
        if (!boost || boost->boostType != type) continue;
        return TimeControl::nowIsWithIn(event->start_at, event->end_at) ? event : nullptr;
    }
    return nullptr;
}

float EventDataSet::GetEventBoostValue(EventBoostType type) {
    auto event = GetEventBoostEvent(type);
    auto boost = event ? GetEventBoostModel(event->content_id) : nullptr;
    // Falls back to 1 rather than 0, so an amount multiplied by the result stays as it was when no
    // boost runs.
    return boost ? boost->boost_value : 1.f;
}

Ref<GameEvent> EventDataSet::GetEventBoostByType(EventBoostType type) {
    // Unlike GetEventBoostEvent, this does not test the time window, so the event returned may be
    // over or not yet begun.
    for (auto& event : getEventListByType(GameEventType::EventBoost)) {
        auto boost = GetEventBoostModel(event->content_id);
        if (boost && boost->boostType == type) return event;
    }
    return nullptr;
}

Ref<GameEvent> EventDataSet::GetEventBoostByContentId(int id) {
    // The id and the window are tested together, so an event outside its window does not hide a
    // later one with the same content id.
    for (auto& event : getEventListByType(GameEventType::EventBoost))
        if (event->content_id == id && TimeControl::nowIsWithIn(event->start_at, event->end_at)) return event;
    return nullptr;
}

// ---- growth buffs ----

float EventDataSet::GetSeasonalTotalBuffValue(EventSeasonalBuffType type) {
    // The view test comes before the row: an event that is not on view gives no buff even if its
    // row can be found.
    if (!IsEventView(GameEventType::SeasonalEvent)) return 0.f;
    auto row = getNowSeasonalModel();
    if (!row) return 0.f;
    auto normal = GetSeasonalBuffModel(row->normal_growth_buff_id);
    auto awaken = GetSeasonalBuffModel(row->awaken_growth_buff_id);
    float sum = 0.f;
    // Each target hero adds up to two parts: the normal buff read at its grade and the awaken buff
    // read at its awake level, each only if that buff is of the asked type. Two heroes whose grade
    // reads 5 add 10. An id of 0 is an empty place in the list.
    for (int heroId : row->target_hero_id) {
        if (heroId == 0) continue;
        auto hero = HeroDataSet::getHero(heroId);
        if (!hero) continue;
        if (normal && normal->buffType == type) sum += normal->at(hero->grade);
        if (awaken && awaken->buffType == type) sum += awaken->at(hero->awake);
    }
    return sum;
}

float EventDataSet::GetDungeonFloorBuffValue(EventDungeonBuffType type, const std::vector<int>& heroIds) {
    if (!IsEventView(GameEventType::DungeonEvent)) return 0.f;
    auto row = getNowDungeonModel();
    if (!row) return 0.f;
    auto normal = GetDungeonBuffModel(row->normal_growth_buff_id);
    auto awaken = GetDungeonBuffModel(row->awaken_growth_buff_id);
    // Here the party decides who counts, where the seasonal total goes through the row's target
    // heroes.
    auto party = PartyDataSet::GetParty(PartyType::EventDungeon);
    if (!party) return 0.f;
    float sum = 0.f;
    for (int heroId : party->heroIdList()) {
        // A hero must stand in the party and in heroIds. The loop runs over the party, so an id
        // repeated in heroIds still adds once.
        if (heroId == 0 || std::find(heroIds.begin(), heroIds.end(), heroId) == heroIds.end()) continue;
        auto hero = HeroDataSet::getHero(heroId);
        if (!hero) continue;
        if (normal && normal->buffType == type) sum += normal->at(hero->grade);
        if (awaken && awaken->buffType == type) sum += awaken->at(hero->awake);
    }
    return sum;
}

// index is passed to the row's at(), which the totals above read by grade for the normal buff and
// by awake level for the awaken one.
float EventDataSet::GetBuffValue(bool isSeasonal, int buffId, int index) {
    if (isSeasonal) {
        auto row = GetSeasonalBuffModel(buffId);
        return row ? row->at(index) : 0.f;
    }
    auto row = GetDungeonBuffModel(buffId);
    return row ? row->at(index) : 0.f;
}

// Gives 0 when no event of that kind has a row.
int EventDataSet::GetEventBuffId(bool isSeasonal, bool isNormal) {
    if (isSeasonal) {
        auto row = getNowSeasonalModel();
        return row ? (isNormal ? row->normal_growth_buff_id : row->awaken_growth_buff_id) : 0;
    }
    auto row = getNowDungeonModel();
    return row ? (isNormal ? row->normal_growth_buff_id : row->awaken_growth_buff_id) : 0;
}

std::string EventDataSet::getEventBuffLocale(bool isSeasonal, int buffId, const std::string& value) {
    // The same buffId means different rows for the two kinds: 3 reads EVENT.SEASONAL_DIARY_DESC_3
    // or EVENT.DUNGEON_DIARY_DESC_3.
    return isSeasonal ? getSeasoanlEventBuffLocale(buffId, value) : getDungeonEventBuffLocale(buffId, value);
}
std::string EventDataSet::getSeasoanlEventBuffLocale(int buffId, const std::string& value) {
    return Locale::getValue("EVENT.SEASONAL_DIARY_DESC_" + idText(buffId), value);
}
std::string EventDataSet::getDungeonEventBuffLocale(int buffId, const std::string& value) {
    return Locale::getValue("EVENT.DUNGEON_DIARY_DESC_" + idText(buffId), value);
}

// ---- hot time ----

std::string EventDataSet::HotTimeClaimRefusal() {
    // Only the end is tested, and only once it has passed: a current hot time that has not begun yet is not refused
    // here (the openers show the popup only while it runs), nor one at the very second of its end. A state left from
    // an earlier hot-time event does not block the claim.
    auto event = GetEventByType(GameEventType::HotTime);
    if (!event || TimeControl::nowIsAfter(event->end_at)) return "EVENT.END_DESC";
    auto state = _playerEventHotTime;
    // The state is matched by the event's own id, not by its content_id. The empty string returned
    // below means the claim may go on.
    if (state && state->event_id == event->id && state->is_reward) return "SERVER_already_get_reward";
    return {};
}

// ---- token shops ----

int64_t EventDataSet::objectiveCount(MissionObjective objective) {
    // NONE is answered here, without asking the mission data.
    if (objective == MissionObjective::NONE) return 0;
    return MissionDataSet::getMissionTotalCount(objective);
}

bool EventDataSet::saleWindowClosed(int64_t start, int64_t end) {
    return TimeControl::nowIsAfter(end) || TimeControl::nowIsBefore(start);
}

bool EventDataSet::CanBuyShortFreePackage() {
    auto row = getNowShortModel();
    if (!row) return false;
    // The package is looked up again whenever the short event changes, so a new event's red dot is its own.
    if (_shortFreePackageEventId != row->id || _shortFreePackage == 0) {
        // The id is stored before the search. While no free product is found the package stays 0,
        // so the next call searches again and can find one whose shop entry arrives later.
        _shortFreePackageEventId = row->id;
        _shortFreePackage = 0;
        for (int productId : row->shopProductId) {
            // Products without a shop entry are skipped, and the first one priced 0 in the row's
            // order is taken.
            auto entry = InAppDataSet::GetInAppModel(productId);
            if (entry && entry->price == 0) {
                _shortFreePackage = productId;
                break;
            }
        }
    }
    if (_shortFreePackage == 0) return false;
    // Only the product id is kept between calls. The remaining count is read each time, so a
    // purchase shows at once.
    auto entry = InAppDataSet::GetInAppModel(_shortFreePackage);
    return entry && InAppDataSet::IsRemainBuyCount(*entry);
}

// ---- short event ----

bool EventDataSet::CanGetShortScoreReward() {
    auto row = getNowShortModel();
    auto state = _playerEventShort;
    if (!row || !state) return false;
    // score_reward is the last step taken, and the next step is the table's day key with idx 1.
    // With score_reward 2 the row of day 3 is read; past the last step there is no row and nothing
    // is due.
    auto next = GetEventShortScoreModel(row->id, state->score_reward + 1, 1);
    return next && state->score >= next->score;
}

int EventDataSet::getShortEventDays() {
    auto event = GetEventByType(GameEventType::ShortEvent);
    if (!event) return 0;
    int64_t first = TimeControl::GetDayStartByGame(event->start_at);
    int64_t today = TimeControl::GetServerDayStartByGame();
    // Counts from 1: on the first game day the division gives 0 and the result is 1, two days
    // later it is 3. The added second still counts a full day if today's start falls one second
    // short of it. 0 is returned above when there is no short event, and the count is not capped
    // at the event's end.
    return static_cast<int>((today + 1 - first) / TimeControl::DAY_SECONDS) + 1;
}

// ---- the dungeon's boss ----

std::vector<std::shared_ptr<CombatUnitInfo>> EventDataSet::MakeEventBossInfo(int eventId, int floor) {
    auto row = GetDungeonFloorModel(eventId, floor);
    if (!row) return {};
    // The floor row makes the boss strong; its monster row gives the figure and the fighting manner.
    auto monster = StageDataSet::getMonsterModel(row->monster_id);
    BossLook look;
    if (monster) {
        // Of fills the whole look, so it must come before the assignments that follow, which
        // replace some of its fields.
        look = BossLook::Of(*monster, CombatUnitType::event_boss);
        look.modelId = monster->monster_id;
    }
    // Set outside the branch so that a boss without a monster row is still an event boss.
    look.type = CombatUnitType::event_boss;
    look.name = "NEED_BOSS_NAME_DATA";
    look.level = row->level;
    look.attribute = foundation::Attribute::Normal;
    // Reads one field of the monster row through a member pointer, or 0 when there is no row, so
    // the record can be built either way.
    auto of = [&](float MonsterModel::* field) { return BBNumber(monster ? (*monster).*field : 0.f); };
    // Attack, defence, health and penetration come from the floor row; attack speed, critical size
    // and critical resistance from the monster row. Critical and skill chance are fixed at zero.
    // The list holds this one boss.
    return {MakeBossRecord(look,
                           {.atk = row->bossAtk,
                            .def = row->bossDef,
                            .maxHp = row->bossHp,
                            .penetration = row->bossPen,
                            .atkSpd = of(&MonsterModel::base_atkspd),
                            .critProb = BBNumber::Zero,
                            .critMag = of(&MonsterModel::base_crit_mag),
                            .critRes = of(&MonsterModel::base_crit_res),
                            .skillProb = BBNumber::Zero},
                           monster ? BossResists::Of(*monster) : BossResists{})};
}

}  // namespace features
