// The event calendar of the game server, made from the servers' clock so that it never runs out: every kind has a
// running row whose window ends at a 06:00, and each kind runs in turns from a fixed first day, one of a kind at a
// time, so that their contents come round and each ends. Recruitment's pick-up runs one game day at a time.
#include <algorithm>
#include <cstdlib>
#include <sstream>
#include <utility>
#include <vector>

#include "events/EventRules.h"
#include "rewards/RewardRules.h"

namespace sandbox {

namespace {

constexpr int64_t kDay = ServerClock::kDay;

json::object row(int id, const char* type, const char* show, int content, int64_t viewStart, int64_t start, int64_t end,
                 int64_t viewEnd, std::string banner) {
    return json::object{{"id", id},
                        {"type", type},
                        {"event_target_type", "Everyone"},
                        {"event_show_type", show},
                        {"content_id", content},
                        {"view_start_at", viewStart},
                        {"start_at", start},
                        {"end_at", end},
                        {"view_end_at", viewEnd},
                        {"banner_img", std::move(banner)}};
}

/// The turn of a rotation of `days`-long windows, counted from game day `firstDay`, that holds the moment, and that
/// turn's window.
using Turn = EventTurn;
Turn turnOf(int64_t now, int days, int64_t firstDay = 0) {
    int64_t day = ServerClock::dayOf(now) - firstDay;
    int64_t index = day >= 0 ? day / days : -((-day + days - 1) / days);
    int64_t start = ServerClock::dayStart(now) - (day - index * days) * kDay;
    return {index, start, start + days * kDay};
}

/// The turn after one.
Turn nextOf(const Turn& turn) { return {turn.index + 1, turn.end, turn.end + (turn.end - turn.start)}; }

/// A turn's place among a hundred ids.
int idOf(int base, const Turn& turn) { return base + static_cast<int>(((turn.index % 100) + 100) % 100); }

/// The season passes run four weeks each, the first from 2025-12-23 (game day 20445); each turn is an event of its
/// own, so that a pass's progress begins again with it.
constexpr int kPassDays = 28;
constexpr int64_t kPassFirstDay = 20445;
/// The event attendance and the holiday run two weeks each; the event pass and the buff too, from the Monday of
/// 2025-12-29 (game day 20451), from which the notices, the boosts and the hot time run a week each.
constexpr int kAttendanceDays = 14, kHolidayDays = 14, kLongDays = 14, kWeekDays = 7;
constexpr int64_t kAttendanceFirstDay = 20447, kHolidayFirstDay = 20448, kWeekFirstDay = 20451;

}  // namespace

EventTurn attendanceTurn(int64_t now) { return turnOf(now, kAttendanceDays, kAttendanceFirstDay); }

json::array eventCalendar(int64_t now) {
    int64_t today = ServerClock::dayStart(now);
    int64_t day = ServerClock::dayOf(now);
    json::array rows;
    auto around = [&](int id, const char* type, const char* show, int content, int before, int after,
                      std::string banner) {
        rows.push_back(row(id, type, show, content, today - before * kDay, today - before * kDay, today + after * kDay,
                           today + after * kDay, std::move(banner)));
    };
    auto turnRow = [&](int base, const char* type, const char* show, int content, const Turn& turn,
                       std::string banner) {
        rows.push_back(
            row(idOf(base, turn), type, show, content, turn.start, turn.start, turn.end, turn.end, std::move(banner)));
    };
    // Each kind runs its turn; the next turn of the attendance and of the notices is announced beside it, the
    // notice for the whole of the week before.
    auto attendance = attendanceTurn(now);
    turnRow(2000, "EventAttendance", "BannerOnly", 1 + static_cast<int>((attendance.index % 2 + 2) % 2), attendance,
            "event_attendance.png");
    auto nextAttendance = nextOf(attendance);
    turnRow(2000, "EventAttendance", "BannerOnly", 1 + static_cast<int>((nextAttendance.index % 2 + 2) % 2),
            nextAttendance, "event_attendance.png");
    around(21, "PeriodMission", "PageOnly", 1, 3, 11, "");
    int pickUp = 100 + static_cast<int>(day % 100);
    rows.push_back(
        row(pickUp, "PickUp", "All", kPickUpBanner, today, today, today + kDay, today + kDay, "recruit_banner_3.png"));
    auto longTurn = turnOf(now, kLongDays, kWeekFirstDay);
    turnRow(2100, "EventPass", "NONE", 1, longTurn, "");
    turnRow(2200, "Buff", "NONE", 1, longTurn, "");
    auto week = turnOf(now, kWeekDays, kWeekFirstDay), nextWeek = nextOf(week);
    turnRow(2300, "InfoOnly", "BannerOnly", 1 + static_cast<int>((week.index % 2 + 2) % 2), week, "event_notice.png");
    rows.push_back(row(idOf(2300, nextWeek), "InfoOnly", "BannerOnly",
                       1 + static_cast<int>((nextWeek.index % 2 + 2) % 2), week.start, nextWeek.start, nextWeek.end,
                       nextWeek.end, "event_notice.png"));
    turnRow(2400, "HolidayEvent", "All", kHolidayId, turnOf(now, kHolidayDays, kHolidayFirstDay), "holiday_1.png");

    auto seasonal = turnOf(now, 7);
    int seasonalContent = 1 + static_cast<int>(seasonal.index % kSeasonalCount);
    rows.push_back(row(800 + static_cast<int>(seasonal.index % 100), "SeasonalEvent", "All", seasonalContent,
                       seasonal.start, seasonal.start, seasonal.end, seasonal.end,
                       "seasonal_" + std::to_string(seasonalContent) + ".png"));
    auto dungeon = turnOf(now, 5);
    int dungeonContent = 1 + static_cast<int>(dungeon.index % kDungeonCount);
    rows.push_back(row(900 + static_cast<int>(dungeon.index % 100), "DungeonEvent", "BannerOnly", dungeonContent,
                       dungeon.start, dungeon.start, dungeon.end, dungeon.end,
                       "dungeon_" + std::to_string(dungeonContent) + ".png"));
    auto passTurn = turnOf(now, kPassDays, kPassFirstDay);
    int passIndex = static_cast<int>(((passTurn.index % 100) + 100) % 100);
    for (auto [base, type] : {std::pair{1001, "SeasonPass"}, std::pair{1101, "RaidPass"}, std::pair{1201, "AbyssPass"}})
        rows.push_back(
            row(base + passIndex, type, "NONE", 1, passTurn.start, passTurn.start, passTurn.end, passTurn.end, ""));
    // One boost of each kind in each week; the ship's dash only on the week's last two days, so that the stages
    // keep their usual pace most of the time.
    int boostIds = 2500 + 10 * static_cast<int>(((week.index % 50) + 50) % 50);
    for (int type = 1; type <= 4; ++type)
        rows.push_back(
            row(boostIds + type, "EventBoost", "NONE", type, week.start, week.start, week.end, week.end, ""));
    rows.push_back(
        row(boostIds + 5, "EventBoost", "NONE", 5, week.end - 2 * kDay, week.end - 2 * kDay, week.end, week.end, ""));
    turnRow(3000, "HotTime", "PageOnly", kHotTimeId, week, "");
    auto shortTurn = turnOf(now, 3);
    int shortContent = 1 + static_cast<int>(shortTurn.index % kShortCount);
    rows.push_back(row(1500 + static_cast<int>(shortTurn.index % 100), "ShortEvent", "BannerOnly", shortContent,
                       shortTurn.start, shortTurn.start, shortTurn.end, shortTurn.end,
                       "short_" + std::to_string(shortContent) + ".png"));
    return rows;
}

int64_t eventCheck(int64_t now) { return checksumOf("event calendar #" + std::to_string(ServerClock::dayOf(now))); }

RunningEvent runningEvent(int64_t now, std::string_view type) {
    for (auto& value : eventCalendar(now)) {
        auto& r = value.as_object();
        if (textAt(r, "type") != type) continue;
        int64_t start = intAt(r, "start_at"), end = intAt(r, "end_at");
        if (start <= now && now < end)
            return {static_cast<int>(intAt(r, "id")), static_cast<int>(intAt(r, "content_id")), start, end};
    }
    return {};
}

float eventBoostValue(Call& call, std::string_view boostType) {
    for (auto& value : eventCalendar(call.now())) {
        auto& r = value.as_object();
        if (textAt(r, "type") != "EventBoost") continue;
        auto* boost = eventRow(call, "boost_model", {{"id", intAt(r, "content_id")}});
        if (!boost || textAt(*boost, "boost_type") != boostType) continue;
        bool running = intAt(r, "start_at") <= call.now() && call.now() < intAt(r, "end_at");
        auto* factor = boost->if_contains("boost_value");
        return running && factor && factor->is_number() ? static_cast<float>(factor->to_number<double>()) : 1.f;
    }
    return 1.f;
}

namespace {
/// Entry `index` of a growth buff's values, grade (or awakening) 1 first; 0 for grade 0 and past the last.
float growthAt(const json::object& buff, int64_t index) {
    std::istringstream in(textAt(buff, "value"));
    std::string piece;
    for (int64_t i = 1; in >> piece; ++i)
        if (i == index) return std::strtof(piece.c_str(), nullptr);
    return 0.f;
}
}  // namespace

float seasonalGrowthBonus(Call& call, std::string_view buffType) {
    json::array calendar = eventCalendar(call.now());
    const json::object* event = nullptr;
    for (auto& value : calendar)
        if (textAt(value.as_object(), "type") == "SeasonalEvent" &&
            call.now() < intAt(value.as_object(), "view_end_at")) {
            event = &value.as_object();
            break;
        }
    if (!event || call.now() < intAt(*event, "view_start_at")) return 0.f;
    auto* season = eventRow(call, "seasonal_model", {{"id", intAt(*event, "content_id")}});
    if (!season) return 0.f;
    auto* normal = eventRow(call, "seasonal_buff_model", {{"id", intAt(*season, "normal_growth_buff_id")}});
    auto* awaken = eventRow(call, "seasonal_buff_model", {{"id", intAt(*season, "awaken_growth_buff_id")}});
    auto* heroes = call.readAccount().if_contains("hero");
    if (!heroes || !heroes->is_array()) return 0.f;
    float sum = 0.f;
    std::istringstream targets(textAt(*season, "target_hero_id"));
    for (int64_t heroId = 0; targets >> heroId;) {
        const json::object* hero = nullptr;
        for (auto& h : heroes->as_array())
            if (h.is_object() && intAt(h.as_object(), "hero_id") == heroId) hero = &h.as_object();
        if (heroId == 0 || !hero) continue;
        if (normal && textAt(*normal, "buff_type") == buffType) sum += growthAt(*normal, intAt(*hero, "grade"));
        if (awaken && textAt(*awaken, "buff_type") == buffType) sum += growthAt(*awaken, intAt(*hero, "awake"));
    }
    return sum;
}

float dungeonTokenBonus(Call& call, const json::object& floor) {
    auto* state = call.readAccount().if_contains("player_event_dungeon");
    if (!state || !state->is_object()) return 0.f;
    auto* dungeon = eventRow(call, "dungeon_model", {{"id", intAt(state->as_object(), "contents_id")}});
    if (!dungeon) return 0.f;
    auto* normal = eventRow(call, "dungeon_buff_model", {{"id", intAt(*dungeon, "normal_growth_buff_id")}});
    auto* awaken = eventRow(call, "dungeon_buff_model", {{"id", intAt(*dungeon, "awaken_growth_buff_id")}});
    auto* parties = call.readAccount().if_contains("party");
    auto* heroes = call.readAccount().if_contains("hero");
    if (!parties || !parties->is_array() || !heroes || !heroes->is_array()) return 0.f;
    const json::object* party = nullptr;
    for (auto& p : parties->as_array())
        if (p.is_object() && textAt(p.as_object(), "type") == "EventDungeon") party = &p.as_object();
    if (!party) return 0.f;
    std::vector<int64_t> bonus;
    std::istringstream named(textAt(floor, "bonus_hero_id"));
    for (int64_t id = 0; named >> id;) bonus.push_back(id);
    float sum = 0.f;
    for (int slot = 1; slot <= 6; ++slot) {
        int64_t heroId = intAt(*party, "hero_" + std::to_string(slot));
        if (heroId == 0 || std::find(bonus.begin(), bonus.end(), heroId) == bonus.end()) continue;
        const json::object* hero = nullptr;
        for (auto& h : heroes->as_array())
            if (h.is_object() && intAt(h.as_object(), "hero_id") == heroId) hero = &h.as_object();
        if (!hero) continue;
        if (normal && textAt(*normal, "buff_type") == "DungeonEventToken")
            sum += growthAt(*normal, intAt(*hero, "grade"));
        if (awaken && textAt(*awaken, "buff_type") == "DungeonEventToken")
            sum += growthAt(*awaken, intAt(*hero, "awake"));
    }
    return sum;
}

bool pickUpRunning(Call& call, int bannerId) {
    auto event = runningEvent(call.now(), "PickUp");
    return event.running() && event.contentId == bannerId;
}

void countEventDraws(Call& call, int64_t draws) {
    // Heroes recruited while the seasonal or the dungeon event runs move that event's mission counter of draws.
    if (runningEvent(call.now(), "SeasonalEvent").running()) call.count("SSEventGachaCount", draws);
    if (runningEvent(call.now(), "DungeonEvent").running()) call.count("DGEventGachaCount", draws);
}

}  // namespace sandbox
