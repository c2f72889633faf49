/*
 * Holds the event calendar and answers what is running, what may be shown and when the banners
 * next change. A new checksum leads checkEvent to loadEvent, whose reply EventLoaded turns into
 * several maps over the same shared rows: by id, by type and, for four kinds, by content_id.
 * Queries by type start from GetEventByType, which picks one current row, and then test a window
 * of that row; the banner and page lists walk the id map instead. Player states come in separately
 * through EventDataLoded and are dropped at each calendar rebuild.
 */
#include "features/events/framework/data/EventDataSet.h"

#include <algorithm>

#include "features/battle/data/BattleParse.h"
#include "features/missions/period/PeriodMissionDataSet.h"
#include "features/rewards/data/GachaDataSet.h"
#include "foundation/assets/WebBannerManager.h"
#include "foundation/core/JsonEnum.h"
#include "foundation/core/Locale.h"
#include "foundation/core/Log.h"
#include "foundation/core/MM.h"
#include "foundation/core/TimeControl.h"
#include "foundation/core/ZUtil.h"
#include "foundation/session/Comm.h"

namespace features {

using foundation::Language;
using foundation::Locale;
using foundation::Log;
using foundation::TimeControl;

// ---- the rows ----

bool PlayerEventContent::IsActive() const {
    // Start included, end excluded: for a window from 100 to 200, second 199 has 1 left and
    // passes, while 200 has 0 and fails.
    return TimeControl::getRemainTime(start_at) <= 0 && TimeControl::getRemainTime(end_at) >= 1;
}

bool PlayerEventContent::CanView() const {
    return TimeControl::getRemainTime(view_start_at) <= 0 && TimeControl::getRemainTime(view_end_at) >= 1;
}

void GameEvent::setdata(const engine::Json& json) {
    // Must run first: the converted times below are computed from the start_at and end_at it
    // fills.
    foundation::Bean::setdata(json);
    using foundation::ZUtil;
    type = foundation::looseEnum(json, "type", GameEventType::NONE);
    targetType = foundation::looseEnum(json, "event_target_type", EventTargetType::Everyone);
    showType = foundation::looseEnum(json, "event_show_type", EventShowType::NONE);
    converted_start_at = TimeControl::GetClientConvertedTime(start_at);
    converted_end_at = TimeControl::GetClientConvertedTime(end_at);
}

// Differs from the inherited IsActive by its first letter and by its test, so check which one a
// caller means.
bool GameEvent::isActive() const { return TimeControl::nowIsWithIn(start_at, end_at); }
bool GameEvent::isViewActive() const { return TimeControl::nowIsWithIn(view_start_at, view_end_at); }

// For "sale.jpg" the base is "sale": Korean gets "sale.jpg" unchanged, a language with its own
// version gets "sale_" plus its enum name and ".png", and the others get "sale_English.png". Every
// name but the Korean one ends in .png whatever the original extension. A name under four
// characters is kept whole as the base, since the subtraction would wrap around.
std::string GameEvent::banner_link_global() const {
    // The banner file names carry a four-character extension; each language has its own picture.
    std::string base = banner_img.size() >= 4 ? banner_img.substr(0, banner_img.size() - 4) : banner_img;
    Language lang = Locale::getCurLocaleLang();
    if (lang == Language::Korean) return banner_img;
    if (Locale::hasOwnVersion(lang)) return base + "_" + std::string(engine::enumName(lang)) + ".png";
    return base + "_English.png";
}

std::string GameEvent::getBannerUrl() const {
    return std::string(WebBannerManager::BANNER_IMG_URL) + banner_link_global();
}

NormalGachaEvent::NormalGachaEvent() {
    id = BaseId;
    content_id = 1;
    // A standing banner has no real period, so its converted times span two centuries.
    converted_start_at = foundation::DateTime::of(2022, 1, 1);
    converted_end_at = foundation::DateTime::of(2222, 1, 1);
}

// The default constructor runs first for the converted times; both ids are then replaced. Gacha 1
// takes its picture from the constants, or an empty name while those are not loaded.
NormalGachaEvent::NormalGachaEvent(const GachaModel& gacha) : NormalGachaEvent() {
    content_id = gacha.id;
    id = gacha.id + BaseId;
    auto constants = GachaDataSet::getGachaConstModel();
    banner_img = gacha.id == 1 ? (constants ? constants->default_banner_image : "") : gacha.getEventBannerUrl();
}

// ---- the calendar ----

std::vector<Ref<GameEvent>> EventDataSet::getEventListByType(GameEventType type) { return eventTypeMap.get(type, {}); }

std::optional<std::vector<Ref<GameEvent>>> EventDataSet::getEventListOrderByStart(GameEventType type) {
    auto* list = eventTypeMap.find(type);
    if (!list) return std::nullopt;
    // A copy is sorted, because GetEventByType needs the stored list in reply order.
    auto out = *list;
    stableSort(out, [](auto& a, auto& b) { return a->start_at > b->start_at; });
    return out;
}

Ref<GameEvent> EventDataSet::GetEventByType(GameEventType type) {
    if (auto* list = eventTypeMap.find(type))
        for (auto& row : *list)
            if (TimeControl::nowIsBefore(row->view_end_at)) return row;
    return nullptr;
}

bool EventDataSet::IsEventView(GameEventType type) {
    auto row = GetEventByType(type);
    return row && !TimeControl::nowIsBefore(row->view_start_at) && !TimeControl::nowIsAfter(row->view_end_at);
}

bool EventDataSet::IsEventActive(GameEventType type) {
    auto row = GetEventByType(type);
    // The row was chosen by its view window but is tested on its active one, so an event past
    // end_at that is still in view answers false.
    return row && !TimeControl::nowIsBefore(row->start_at) && !TimeControl::nowIsAfter(row->end_at);
}

Ref<GameEvent> EventDataSet::GetSeasonPassEvent(int passId) {
    // Each pass borrows the window of an event type, and passes 3 and 4 follow the seasonal and
    // dungeon events. An unknown pass id gives no event.
    static const Dict<int, GameEventType> gates{{1, GameEventType::SeasonPass},
                                                {2, GameEventType::RaidPass},
                                                {3, GameEventType::SeasonalEvent},
                                                {4, GameEventType::DungeonEvent},
                                                {5, GameEventType::AbyssPass}};
    auto* type = gates.find(passId);
    return type ? GetEventByType(*type) : nullptr;
}

bool EventDataSet::IsSeasonPassActive(int passId) {
    auto row = GetSeasonPassEvent(passId);
    // This is the view window: a pass counts as active as soon as its event may be seen, even
    // before start_at.
    return row && !TimeControl::nowIsBefore(row->view_start_at) && !TimeControl::nowIsAfter(row->view_end_at);
}

bool EventDataSet::IsBannerEvent(const Ref<GameEvent>& row) {
    return row && (row->showType == EventShowType::BannerOnly || row->showType == EventShowType::All);
}

bool EventDataSet::IsPageEvent(const Ref<GameEvent>& row) {
    return row && (row->showType == EventShowType::PageOnly || row->showType == EventShowType::All);
}

Ref<PlayerEventContent> EventDataSet::GetPlayerEventContent(const Ref<GameEvent>& row) {
    if (!row) return nullptr;
    if (row->type == GameEventType::PeriodMission) {
        return PeriodMissionDataSet::GetPlayerMission(row->content_id);
    }
    return row;
}

namespace {
constexpr size_t kMaxShownEvents = 10;

std::vector<Ref<GameEvent>> shownEvents(bool (*kind)(const Ref<GameEvent>&), const Dict<int, Ref<GameEvent>>& events) {
    std::vector<Ref<GameEvent>> out;
    for (auto& [id, row] : events) {
        // `kind` has to be tested first, as it is what rejects a null row before the window is
        // read.
        if (!kind(row) || TimeControl::getRemainTime(row->view_start_at) > 0 ||
            TimeControl::getRemainTime(row->view_end_at) < 1)
            continue;
        auto window = EventDataSet::GetPlayerEventContent(row);
        // The row being in view is not enough: a period mission must also be in view for this
        // player, and one without a player mission is left out. For other kinds this repeats the
        // test above.
        if (!window || !window->CanView()) continue;
        out.push_back(row);
        // Only rows that passed count toward the limit, so hidden ones do not use up places.
        if (out.size() == kMaxShownEvents) break;
    }
    return out;
}
}  // namespace

std::vector<Ref<GameEvent>> EventDataSet::getBannerEvents() {
    return shownEvents([](const Ref<GameEvent>& r) { return IsBannerEvent(r); }, eventMap);
}

std::vector<Ref<GameEvent>> EventDataSet::GetPageEvents() {
    return shownEvents([](const Ref<GameEvent>& r) { return IsPageEvent(r); }, eventMap);
}

bool EventDataSet::IsReddot(const Ref<GameEvent>& row) {
    if (!row || row->type != GameEventType::PeriodMission) return false;
    return PeriodMissionDataSet::IsReddot(row->content_id);
}

int64_t EventDataSet::getEventViewRefreshTime() {
    int64_t next = 0;
    for (auto& [id, row] : eventMap) {
        if (!IsBannerEvent(row) || TimeControl::getRemainTime(row->view_end_at) < 1) continue;
        // A banner in view next changes at its end, one still to come at its start. With one in
        // view until 500 and another opening at 300, the answer is 300. Banners already over were
        // skipped above, so they cannot pull the result into the past.
        int64_t candidate = TimeControl::getRemainTime(row->view_start_at) <= 0 ? row->view_end_at : row->view_start_at;
        if (next == 0 || candidate < next) next = candidate;
    }
    return next;
}

void EventDataSet::setEventData(const Ref<PlayerEvent>& row) {
    if (row) eventDataMap.set(row->event_id, row);
}

void EventDataSet::testPrint() {
    for (auto& [id, row] : eventMap)
        Log::i("[EventDataSet]", engine::enumName(row->type),
               TimeControl::GetTimeStr(foundation::TimeStrType::YYYY_MM_DD_HH_mm_ss, row->start_at), "~",
               TimeControl::GetTimeStr(foundation::TimeStrType::YYYY_MM_DD_HH_mm_ss, row->end_at), "id", id);
}

// ---- the reload ----

void EventDataSet::checkEvent(int64_t check) {
    // The flag turns away a call made while loadEvent is still running. If loadEvent throws, the
    // checksum is not stored and the next reply with the same value tries again.
    if (check == eventCheck || isProcessEvent) return;
    isProcessEvent = true;
    try {
        loadEvent();
        // Stored on sending: a failed reload waits for a different checksum or a forced one.
        eventCheck = check;
    } catch (const std::exception& e) {
        Log::e("Event Error ", e.what());
    }
    isProcessEvent = false;
}

void EventDataSet::loadEvent() { foundation::Comm::request("event/event_list", &EventDataSet::EventLoaded); }

void EventDataSet::EventLoaded(foundation::Response& res) {
    // Checked before anything is cleared, so a malformed reply leaves the previous calendar in
    // place.
    if (!res.json.isObject()) {
        Log::e("[EventDataSet.EventLoaded] res or res.json is null (data error), skip.");
        return;
    }
    // All the maps are emptied together so that none keeps a row the others lack. The player
    // states go too, and stay empty until they are set again.
    eventMap.clear();
    eventDataMap.clear();
    eventTypeMap.clear();
    _holidayEventMap.clear();
    _seasonalEventMap.clear();
    _dungeonEventMap.clear();
    _shortEventMap.clear();
    // A reply without "event" leaves an empty calendar and publishes nothing.
    if (!res.json.contains("event")) return;
    for (auto& row : foundation::Bean::makeBeanList<GameEvent>(res.json["event"])) {
        if (eventMap.contains(row->id)) {
            // Ids are unique; a repeated one is a data error, and the first row stands so the maps agree.
            Log::w("[EventDataSet] event", row->id, "is listed twice; the first row is kept");
            continue;
        }
        // Four kinds are also filed by content_id for direct lookup; the rest are found by id or
        // type alone.
        switch (row->type) {
            case GameEventType::HolidayEvent:
                _holidayEventMap.set(row->content_id, row);
                break;
            case GameEventType::SeasonalEvent:
                _seasonalEventMap.set(row->content_id, row);
                break;
            case GameEventType::DungeonEvent:
                _dungeonEventMap.set(row->content_id, row);
                break;
            case GameEventType::ShortEvent:
                _shortEventMap.set(row->content_id, row);
                break;
            default:
                break;
        }
        eventMap.set(row->id, row);
        eventTypeMap[row->type].push_back(row);
    }
    // Published last, so that listeners find every map filled.
    foundation::MM::pub(foundation::MMKey::EventUpdate);
}

void EventDataSet::EventDataLoded(foundation::Response& res) {
    // Rows are merged into the states already held, with no clearing first, so events the reply
    // does not name keep theirs.
    if (!res.json.isObject() || !res.json["player_event"].isArray()) return;
    for (auto& row : foundation::Bean::makeBeanList<PlayerEvent>(res.json["player_event"])) setEventData(row);
}

}  // namespace features
