// The "mission" table: daily, weekly and repeat missions, achievement chains, the guide chain that leads a new
// player, the abyss missions and the missions of the events, mini-game and bingo board.
#include "events/EventRules.h"
#include "missions/MissionRules.h"

namespace sandbox {
namespace {

struct Mission {
    int id;
    const char* type;
    const char* objective;
    int value;
    const char* reward;
    int64_t amount;
};
constexpr Mission kMissions[] = {
    {1, "Daily", "Attendance", 1, "Cash", 50},
    {2, "Daily", "GachaCount", 1, "GachaTicket", 1},
    {3, "Daily", "StageClearCount", 5, "Mana", 5000},
    {11, "Weekly", "DailyClear", 5, "Cash", 300},
    {12, "Weekly", "BossStageClearCount", 3, "GachaTicket", 3},
    {21, "Repeat", "TarrantLevelUpCount", 10, "Mana", 2000},
    {22, "Repeat", "GachaCount", 10, "Cash", 100},
};

struct Step {
    int chain, idx;
    const char* objective;
    int value;
    const char* reward;
    int rewardId;
    int64_t amount;
    int tag;
};
// One chain per kind of objective: a count, a condition, a level to reach, a condition with a text per target.
constexpr Step kAchievements[] = {
    {101, 1, "GachaCount", 1, "Cash", 0, 100, 0},
    {101, 2, "GachaCount", 20, "Cash", 0, 500, 0},
    {102, 1, "EnchantTanker", 3, "Mana", 0, 3000, 0},
    {102, 2, "EnchantTanker", 10, "Mana", 0, 10000, 0},
    {103, 1, "StageClearBest", 10, "GachaTicket", 0, 2, 0},
    {103, 2, "StageClearBest", 30, "GachaTicket", 0, 5, 0},
    {104, 1, "Familiar1Evolve", 1, "CaptainEquipment", 1, 1, 0},
    {104, 2, "Familiar1Evolve", 2, "CaptainEquipment", 2, 1, 0},
};

struct Guide {
    int id;
    const char* objective;
    int value;
    int indicator;
    const char* reward;
    const char* amount;
};
// The first steps point at the recruitment tab, the party button, the boss button, the heroes tab (where a hero is
// levelled up: every step waits for something the player does, so its arrow shows until it is done), the enchant tab
// and the return to base; passing step 5 opens the automatic enchant. Twenty stages cleared then open
// the fly island, and the last steps follow it: the earth isle's first floor (which opens the other isles), the
// alchemy that turns their materials into gear (the first creation is the guided one), and that gear worn (which
// shows the alchemy's refresh and the gear's automatic wear).
constexpr Guide kGuides[] = {
    {1, "GachaCount", 1, 1, "Cash", "100"},
    {2, "StagePositionCount", 1, 2, "GachaTicket", "1"},
    {3, "BossStageClearCount", 1, 3, "Cash", "150"},
    {4, "TarrantLevelUpCount", 1, 4, "Mana", "3000"},
    {5, "EnchantTanker", 2, 5, "Magicite", "5000"},
    {6, "ReturnCount", 1, 6, "GachaTicket", "2"},
    {7, "StageClearCount", 20, 0, "Cash", "200"},
    {kEarthIsleGuideStep, "FlyIslandEarthClear", 1, kEarthIsleIndicator, "Mana", "8000"},
    {9, "DudidedozAlchemy", 1, 0, "Cash", "300"},
    {10, "EquipmentEquipCount", 1, 0, "GachaTicket", "3"},
};

json::array missionRows() {
    json::array rows;
    for (auto& m : kMissions)
        rows.push_back(json::object{{"mission_id", m.id},
                                    {"mission_type", m.type},
                                    {"objective", m.objective},
                                    {"objective_value", m.value},
                                    {"reward_type", m.reward},
                                    {"reward_id", 0},
                                    {"reward_value", m.amount}});
    return rows;
}

}  // namespace

json::object missionTable() {
    json::object set;
    set["model"] = missionRows();
    json::array guides;
    for (auto& g : kGuides)
        guides.push_back(json::object{{"id", g.id},
                                      {"objective", g.objective},
                                      {"objective_value", g.value},
                                      {"indicator_id", g.indicator},
                                      {"reward_type", g.reward},
                                      {"reward_id", 0},
                                      {"reward_value", g.amount}});
    set["guide_model"] = std::move(guides);
    json::array steps;
    for (auto& s : kAchievements)
        steps.push_back(json::object{{"mission_id", s.chain},
                                     {"idx", s.idx},
                                     {"objective", s.objective},
                                     {"objective_value", s.value},
                                     {"reward_type", s.reward},
                                     {"reward_id", s.rewardId},
                                     {"reward_value", s.amount},
                                     {"tag_id", s.tag}});
    set["achievement_model"] = std::move(steps);

    // The abyss: a normal chain and an achievement chain of three steps each.
    json::array abyss;
    for (int kind = 0; kind < 2; ++kind)
        for (int idx = 1; idx <= 3; ++idx)
            abyss.push_back(json::object{{"mission_id", kind == 0 ? 1 : 2},
                                         {"idx", idx},
                                         {"is_achievement", kind},
                                         {"objective", kind == 0 ? "AbyssChallenge" : "RuneComposite"},
                                         {"objective_name", kind == 0 ? "AbyssChallenge" : "RuneComposite"},
                                         {"objective_value", idx * (kind == 0 ? 3 : 2)},
                                         {"reward_type", "Cash"},
                                         {"reward_id", 0},
                                         {"reward_value", 50 * idx},
                                         {"abyss_pass_score", 10 * idx}});
    set["abyss_mission_model"] = std::move(abyss);

    // The seasonal (set 1) and dungeon (set 2) events.
    json::array events;
    for (int setId = 1; setId <= 2; ++setId) {
        const char* prefix = setId == 1 ? "SSEvent" : "DGEvent";
        events.push_back(json::object{{"id", setId},
                                      {"mission_id", setId * 100 + 1},
                                      {"mission_type", "Daily"},
                                      {"objective", std::string(prefix) + "Attendance"},
                                      {"objective_value", 1},
                                      {"reward_type", "Cash"},
                                      {"reward_id", 0},
                                      {"reward_value", 30}});
        events.push_back(json::object{{"id", setId},
                                      {"mission_id", setId * 100 + 2},
                                      {"mission_type", "Repeat"},
                                      {"objective", std::string(prefix) + "GachaCount"},
                                      {"objective_value", 5},
                                      {"reward_type", "GachaTicket"},
                                      {"reward_id", 0},
                                      {"reward_value", 1}});
    }
    set["event_model"] = std::move(events);
    // The mini-game ladders: the seasonal events' (1) and the dungeon events' (2). The last step of each repeats.
    json::array minigame;
    struct Step {
        int id, slot, objective;
        const char* reward;
        int amount;
    };
    constexpr Step kLadder[] = {{1, 1, 3, "Cash", 30},        {1, 2, 10, "GachaTicket", 1}, {1, 3, 20, "Cash", 80},
                                {1, 4, 15, "Magicite", 5000}, {2, 1, 3, "Cash", 30},        {2, 2, 8, "GachaTicket", 1},
                                {2, 3, 10, "Magicite", 5000}};
    for (const auto& step : kLadder)
        minigame.push_back(json::object{{"id", step.id},
                                        {"slot_id", step.slot},
                                        {"objective_value", step.objective},
                                        {"reward_type", step.reward},
                                        {"reward_id", 0},
                                        {"reward_amount", std::to_string(step.amount)}});
    set["event_minigame_model"] = std::move(minigame);
    json::array bingo;
    constexpr const char* kBingo[] = {"Attendance",      "GachaCount",          "StageClearCount",
                                      "IdleRewardClaim", "TarrantLevelUpCount", "BossStageClearCount",
                                      "ReturnCount",     "StagePositionCount",  "DailyClear"};
    // Each board has its own missions: 1 to 9 for the first, 11 to 19 (asking more) for the second.
    for (int board = 1; board <= 2; ++board)
        for (int i = 0; i < 9; ++i)
            bingo.push_back(json::object{{"id", board},
                                         {"mission_id", (board - 1) * 10 + i + 1},
                                         {"objective", kBingo[i]},
                                         {"objective_type", "Count"},
                                         {"objective_value", (1 + i % 3) * board}});
    set["bingo_model"] = std::move(bingo);
    // Every short event has missions on each of its day tabs, under the event's own id; a day's two missions score
    // the day's first step of the score ladder.
    json::array shortRows;
    for (int id = 1; id <= kShortCount; ++id)
        for (int day = 1; day <= kShortEventDays; ++day)
            for (int idx = 1; idx <= 2; ++idx)
                shortRows.push_back(json::object{{"id", id},
                                                 {"day", day},
                                                 {"idx", idx},
                                                 {"order", idx},
                                                 {"objective", idx == 1 ? "Attendance" : "StageClearCount"},
                                                 {"objective_value", idx == 1 ? 1 : 10 * day},
                                                 {"reward_score", 50},
                                                 {"reward_type", "Cash"},
                                                 {"reward_id", 0},
                                                 {"reward_value", 20}});
    set["event_short_model"] = std::move(shortRows);
    return json::object{{"mission_model_set", std::move(set)}};
}

}  // namespace sandbox
