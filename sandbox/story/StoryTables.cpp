// The story tables of the sample content; the texts are in content/story/texts.tsv.
#include "story/StoryTables.h"

namespace sandbox {
namespace {

struct Line {
    int chapter, id, speaker;
    const char* pos;
    const char* type;
    bool finish;
    int next, face, exitDirection;
};

// The prologue and the first chapter are staged in full; the later chapters and the side stories are short.
constexpr Line kStoryLines[] = {
    {0, 1, 0, "Center", "Narration", false, 0, 1, 0},     {0, 2, 1001, "Left", "Dialogue", false, 0, 1, 0},
    {0, 3, 1034, "Right", "Dialogue", false, 0, 1, 0},    {0, 4, 1001, "Left", "Dialogue", true, 0, 2, 0},
    {0, 5, 1034, "Right", "Select", false, 0, 1, 0},      {0, 6, 1001, "Left", "Dialogue", false, 8, 1, 0},
    {0, 7, 1001, "Left", "Dialogue", false, 0, 3, 0},     {0, 8, 0, "Center", "Narration", false, 0, 1, 0},
    {0, 9, 1001, "Left", "Dialogue", false, 0, 3, 1},     {0, 10, 1034, "Right", "Dialogue", false, 0, 1, 0},
    {0, 11, 1001, "Center", "Dialogue", true, 0, 2, 0},   {1, 1, 0, "Center", "Narration", false, 0, 1, 0},
    {1, 2, 1001, "Left", "Dialogue", false, 0, 3, 0},     {1, 3, 1000, "Right", "Dialogue", true, 0, 1, 0},
    {1, 4, 1002, "Center", "Dialogue", false, 0, 1, 0},   {1, 5, 1001, "Left", "Dialogue", false, 0, 2, 0},
    {1, 6, 1002, "Center", "Dialogue", false, 0, 2, 2},   {1, 7, 1000, "Right", "Dialogue", true, 0, 1, 0},
    {2, 1, 0, "Center", "Narration", false, 0, 1, 0},     {2, 2, 1001, "Left", "Dialogue", false, 0, 2, 0},
    {2, 3, 1000, "Right", "Dialogue", true, 0, 1, 0},     {3, 1, 0, "Center", "Narration", false, 0, 1, 0},
    {3, 2, 1001, "Left", "Dialogue", false, 0, 2, 0},     {3, 3, 1000, "Right", "Dialogue", true, 0, 1, 0},
    {4, 1, 0, "Center", "Narration", false, 0, 1, 0},     {4, 2, 1001, "Left", "Dialogue", false, 0, 2, 0},
    {4, 3, 1000, "Right", "Dialogue", true, 0, 1, 0},     {5, 1, 0, "Center", "Narration", false, 0, 1, 0},
    {5, 2, 1001, "Left", "Dialogue", false, 0, 2, 0},     {5, 3, 1000, "Right", "Dialogue", true, 0, 1, 0},
    {6, 1, 0, "Center", "Narration", false, 0, 1, 0},     {6, 2, 1001, "Left", "Dialogue", false, 0, 2, 0},
    {6, 3, 1000, "Right", "Dialogue", true, 0, 1, 0},     {7, 1, 0, "Center", "Narration", false, 0, 1, 0},
    {7, 2, 1001, "Left", "Dialogue", false, 0, 2, 0},     {7, 3, 1000, "Right", "Dialogue", true, 0, 1, 0},
    {8, 1, 0, "Center", "Narration", false, 0, 1, 0},     {8, 2, 1001, "Left", "Dialogue", false, 0, 2, 0},
    {8, 3, 1000, "Right", "Dialogue", true, 0, 1, 0},     {9, 1, 0, "Center", "Narration", false, 0, 1, 0},
    {9, 2, 1001, "Left", "Dialogue", false, 0, 2, 0},     {9, 3, 1000, "Right", "Dialogue", true, 0, 1, 0},
    {10, 1, 0, "Center", "Narration", false, 0, 1, 0},    {10, 2, 1001, "Left", "Dialogue", false, 0, 2, 0},
    {10, 3, 1000, "Right", "Dialogue", true, 0, 1, 0},    {11, 1, 0, "Center", "Narration", false, 0, 1, 0},
    {11, 2, 1001, "Left", "Dialogue", false, 0, 2, 0},    {11, 3, 1000, "Right", "Dialogue", true, 0, 1, 0},
    {10001, 1, 0, "Center", "Narration", false, 0, 1, 0}, {10001, 2, 1001, "Left", "Dialogue", true, 0, 1, 0},
    {10002, 1, 0, "Center", "Narration", false, 0, 1, 0}, {10002, 2, 1001, "Left", "Dialogue", true, 0, 1, 0},
    {10003, 1, 0, "Center", "Narration", false, 0, 1, 0}, {10003, 2, 1001, "Left", "Dialogue", true, 0, 1, 0},
    {10004, 1, 0, "Center", "Narration", false, 0, 1, 0}, {10004, 2, 1001, "Left", "Dialogue", true, 0, 1, 0},
    {10005, 1, 0, "Center", "Narration", false, 0, 1, 0}, {10005, 2, 1001, "Left", "Dialogue", true, 0, 1, 0},
    {20001, 1, 0, "Center", "Narration", false, 0, 1, 0}, {20001, 2, 1001, "Left", "Dialogue", true, 0, 1, 0},
    {20002, 1, 0, "Center", "Narration", false, 0, 1, 0}, {20002, 2, 1001, "Left", "Dialogue", true, 0, 1, 0},
    {10101, 1, 0, "Center", "Narration", false, 0, 1, 0}, {10101, 2, 1001, "Left", "Dialogue", true, 0, 1, 0},
    {10102, 1, 0, "Center", "Narration", false, 0, 1, 0}, {10102, 2, 1001, "Left", "Dialogue", true, 0, 1, 0},
};

// The stage is the boss whose defeat plays the cutscene: afterBossWin compares it with the
// player's last boss, so winning against boss 4 marks cutscene 5. A stage of 0 ties the row to no
// boss. The id matters too, as markSeen moves the story ladder only for ids below 10000; a new
// main chapter must stay under that limit and a side story above it.
struct Cutscene {
    int id, season, stage, location;
};

// Season 1 follows the stage bosses; season 0 are side stories; season 100 belongs to an event.
constexpr Cutscene kCutscenes[] = {
    {0, 1, 0, 1},     {1, 1, 0, 1},       {2, 1, 1, 1},       {3, 1, 2, 1},     {4, 1, 3, 2},     {5, 1, 4, 2},
    {6, 1, 5, 2},     {7, 1, 6, 2},       {8, 1, 7, 3},       {9, 1, 8, 3},     {10, 1, 9, 3},    {11, 1, 10, 3},
    {10001, 0, 0, 0}, {10002, 0, 0, 0},   {10003, 0, 0, 0},   {10004, 0, 0, 0}, {10005, 0, 0, 0}, {20001, 0, 0, 0},
    {20002, 0, 0, 0}, {10101, 100, 0, 0}, {10102, 100, 0, 0},
};

// One answer offered at a line of type Select: chapter and line name that line, id numbers the
// answer within it, and next is the line in the same chapter that it leads to.
struct Choice {
    int chapter, line, id, next;
};

constexpr Choice kChoices[] = {
    {0, 5, 1, 6},
    {0, 5, 2, 7},
};

// One step of a tutorial. The tutorial field must name an id from kTutorials, and idx counts from
// 1 within that tutorial.
struct StoryStep {
    int tutorial, idx;
    const char* pos;
    bool indicator, tab;
    int speaker, face;
};

// The ids have gaps (4, 7, 10 and 12 are absent), so neither a position nor a count can stand in
// for an id. Each id here has its steps in kSteps; a new one needs an entry in both arrays.
constexpr int kTutorials[] = {1, 2, 3, 5, 6, 8, 9, 11, 13, 14, 15, 16, 17, 18, 19, 20, 21, 22, 23, 24, 25, 26, 27, 28};

// Rows are not sorted by tutorial: 14 and 23 stand before 13. They are sent in this order, so a
// reader has to select by tutorial_id and idx and not by position.
constexpr StoryStep kSteps[] = {
    {1, 1, "TopRight", false, false, 1001, 1},     {1, 2, "BottomLeft", true, true, 1001, 2},
    {2, 1, "TopLeft", false, false, 1001, 1},      {2, 2, "BottomRight", true, true, 1001, 2},
    {2, 3, "BottomLeft", true, true, 1001, 3},     {3, 1, "TopRight", false, false, 1001, 1},
    {3, 2, "BottomLeft", true, false, 1001, 3},    {5, 1, "TopLeft", false, false, 1001, 1},
    {5, 2, "BottomRight", true, false, 1001, 2},   {6, 1, "TopRight", false, false, 1001, 1},
    {6, 2, "BottomLeft", true, false, 1001, 2},    {8, 1, "TopLeft", false, false, 1001, 1},
    {8, 2, "BottomRight", true, false, 1001, 3},   {9, 1, "TopRight", false, false, 1001, 1},
    {9, 2, "BottomLeft", true, false, 1001, 2},    {11, 1, "TopLeft", false, false, 1001, 1},
    {11, 2, "BottomRight", false, false, 1001, 2}, {14, 1, "TopRight", false, false, 1001, 1},
    {14, 2, "BottomLeft", false, false, 1001, 2},  {23, 1, "TopLeft", false, false, 1001, 1},
    {23, 2, "BottomRight", false, false, 1001, 3}, {13, 1, "TopLeft", false, false, 1001, 1},
    {13, 2, "BottomRight", true, false, 1001, 1},  {15, 1, "TopRight", false, false, 1001, 1},
    {15, 2, "BottomLeft", true, false, 1001, 2},   {16, 1, "TopLeft", false, false, 1001, 1},
    {16, 2, "BottomRight", true, false, 1001, 2},  {17, 1, "TopRight", false, false, 1001, 1},
    {17, 2, "BottomLeft", true, false, 1001, 3},   {18, 1, "TopLeft", false, false, 1001, 1},
    {18, 2, "BottomRight", true, false, 1001, 2},  {19, 1, "BottomLeft", false, false, 1001, 1},
    {19, 2, "TopRight", true, false, 1001, 2},     {20, 1, "TopLeft", false, false, 1001, 1},
    {20, 2, "BottomRight", true, false, 1001, 2},  {21, 1, "TopRight", false, false, 1001, 1},
    {21, 2, "BottomLeft", true, false, 1001, 2},   {22, 1, "TopRight", false, false, 1001, 1},
    {22, 2, "BottomLeft", true, false, 1001, 2},   {24, 1, "TopLeft", false, false, 1001, 1},
    {24, 2, "BottomRight", true, false, 1001, 2},  {25, 1, "TopRight", false, false, 1001, 1},
    {25, 2, "BottomLeft", true, false, 1001, 2},   {26, 1, "TopRight", false, false, 1001, 1},
    {26, 2, "BottomLeft", true, false, 1001, 2},   {27, 1, "TopLeft", false, false, 1001, 3},
    {27, 2, "BottomRight", true, false, 1001, 1},  {28, 1, "TopRight", false, false, 1001, 1},
    {28, 2, "BottomLeft", true, false, 1001, 2},
};

}  // namespace

// Gives the ids as one string parted by single spaces, with none at either end: "1 2 3 5 6" and so
// on up to 28. It reads the same array as the tutorial table, so the two cannot drift apart.
std::string tutorialIds() {
    std::string ids;
    // The brackets around the condition are needed. Without them the number would belong to the
    // second branch only, the first pass would add nothing, and the string would stay empty to the
    // end.
    for (int id : kTutorials) ids += (ids.empty() ? "" : " ") + std::to_string(id);
    return ids;
}

// Turns the constant arrays into the JSON tables of the given set. It writes its seven keys and
// leaves others alone; a key that is already there is replaced, not extended, so a second call
// does not double the rows.
void addStoryTables(json::object& set) {
    json::array cutscenes, lines, choices, directions, tutorials, steps;
    // Array order is kept, and it counts: afterBossWin stops at the first row with the boss's
    // stage, so of two cutscenes sharing a stage only the earlier would be marked as seen.
    for (auto& c : kCutscenes)
        cutscenes.push_back(
            json::object{{"id", c.id}, {"season", c.season}, {"stage", c.stage}, {"location", c.location}});
    // The column names differ from the field names here, for instance speaker becomes speaker_id
    // and next becomes next_id. The enter direction has no field in Line and is 0 for all rows.
    for (auto& l : kStoryLines)
        lines.push_back(json::object{{"chapter", l.chapter},
                                     {"id", l.id},
                                     {"speaker_id", l.speaker},
                                     {"speaker_pos_type", l.pos},
                                     {"content_type", l.type},
                                     {"is_finish", l.finish},
                                     {"next_id", l.next},
                                     {"face", l.face},
                                     {"enter_direction", 0},
                                     {"exit_direction", l.exitDirection},
                                     {"content", ""}});
    // The line field goes out as dialogue_id, which together with chapter points back to the id
    // column of the dialogue table.
    for (auto& c : kChoices)
        choices.push_back(json::object{{"chapter", c.chapter},
                                       {"dialogue_id", c.line},
                                       {"id", c.id},
                                       {"next_dialogue_id", c.next},
                                       {"content", ""}});
    // These two rows are written out here, with no constant array behind them; their times are
    // fractions, unlike the whole numbers of the other tables.
    directions.push_back(json::object{{"id", 1}, {"direction_type", "Shout"}, {"time", 0.3}});
    directions.push_back(json::object{{"id", 2}, {"direction_type", "Hit"}, {"time", 0.2}});
    // No tutorial is bound to a stage, so the column is 0 throughout and the bare list of ids is
    // enough as a source.
    for (int id : kTutorials) tutorials.push_back(json::object{{"id", id}, {"stage", 0}});
    for (auto& s : kSteps)
        steps.push_back(json::object{{"tutorial_id", s.tutorial},
                                     {"idx", s.idx},
                                     {"speaker_pos_type", s.pos},
                                     {"is_indicator", s.indicator},
                                     {"is_tab", s.tab},
                                     {"speaker_id", s.speaker},
                                     {"face_id", s.face}});
    // Moving empties the local arrays, so every row has to be added before this point. The key
    // must keep its name, because the story actions look up "cutscene" with at(), which throws
    // when the key is absent.
    set["cutscene"] = std::move(cutscenes);
    set["cutscene_dialogue"] = std::move(lines);
    set["cutscene_dialogue_select"] = std::move(choices);
    set["cutscene_dialogue_direction"] = std::move(directions);
    set["tutorial"] = std::move(tutorials);
    set["tutorial_dialogue"] = std::move(steps);
    // This table has no rows but still gets its key, so a lookup finds an empty array and not a
    // missing entry.
    set["tutorial_stage"] = json::array{};
}

}  // namespace sandbox
