// The story's tables (cutscenes, their lines and choices, tutorials and their steps) and its actions: a cutscene
// seen, a tutorial seen, and the new captain's look and name.
#include "server/Sandbox.h"
#include "story/StoryTables.h"

namespace sandbox {
namespace {

constexpr int64_t kStageCutsceneLimit = 10000;

json::object& contentsOf(Call& call) { return call.state("player_contents"); }

/// Marks a cutscene as seen; a story cutscene also moves the player's place on the story ladder.
void markSeen(Call& call, int64_t id) {
    auto& contents = contentsOf(call);
    contents["cutscene_list"] = withListedId(textAt(contents, "cutscene_list"), id);
    if (id < kStageCutsceneLimit && id > intAt(contents, "cutscene_id")) contents["cutscene_id"] = id;
}

const json::object* cutsceneRow(Call& call, int64_t id) {
    auto& set = call.table("contents").at("contents_model_set").as_object();
    for (auto& row : set.at("cutscene").as_array())
        if (intAt(row.as_object(), "id") == id) return &row.as_object();
    return nullptr;
}

void viewCutscene(Call& call) {
    int64_t id = call.integer("cutscene_id");
    if (!cutsceneRow(call, id)) call.refuse(406, "not_found_cutscene");
    markSeen(call, id);
    call.reply["player_contents"] = contentsOf(call);
}

void viewTutorial(Call& call) {
    int64_t id = call.integer("tutorial_id");
    auto& contents = contentsOf(call);
    contents["tutorial_list"] = withListedId(textAt(contents, "tutorial_list"), id);
    call.reply["player_contents"] = contents;
}

/// The name and look that the prologue's captain creation chose.
void tutorialCaptainCustom(Call& call) {
    auto name = call.text("name");
    auto gender = call.text("gender");
    int64_t hair = call.integer("hair"), hairColor = call.integer("hair_color");
    int64_t eye = call.integer("eye"), eyeColor = call.integer("eye_color");
    if (name.empty()) call.refuse(406, "empty_name");
    if (name.size() > 36) call.refuse(406, "long_name");
    if (gender != "Male" && gender != "Female") call.refuse(400, "invalid_gender");
    auto& player = call.state("player");
    player["name"] = name;
    auto& captain = call.state("player_captain");
    auto& view = objectAt(captain, "captain_view");
    view["gender"] = gender;
    view["hair_idx"] = hair;
    view["hair_color"] = hairColor;
    view["eye_idx"] = eye;
    view["eye_color"] = eyeColor;
    call.reply["player"] = player;
    call.reply["player_captain"] = captain;
}

/// A won boss fight plays the cutscene that follows that boss; the server marks it as the client plays it.
void afterBossWin(Call& call) {
    if (call.action() != "stage/boss_end" || !call.flagOr("is_win", false) || !call.hasAccount()) return;
    int64_t boss = intAt(call.state("player"), "last_boss_id");
    auto& set = call.table("contents").at("contents_model_set").as_object();
    for (auto& row : set.at("cutscene").as_array()) {
        auto& r = row.as_object();
        if (intAt(r, "stage") != boss || boss == 0) continue;
        markSeen(call, intAt(r, "id"));
        call.reply["player_contents"] = contentsOf(call);
        return;
    }
}

}  // namespace

void installStory(Server& server) {
    server.on("contents/view_cutscene", viewCutscene);
    server.on("contents/view_tutorial", viewTutorial);
    server.on("contents/tutorial_captain_custom", tutorialCaptainCustom);
    server.afterAction(afterBossWin);
}

}  // namespace sandbox
