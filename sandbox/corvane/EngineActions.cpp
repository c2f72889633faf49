// The engine's steps. The client holds the metal and pays for each step itself; the server keeps the grade and
// the reinforce steps and refuses a step that does not follow from them.
#include "corvane/CorvaneRules.h"

namespace sandbox {

namespace {

int64_t reinforceCount(Call& call, int64_t grade) {
    for (auto& r : call.table("engine").at("engine_model_set").as_object().at("engine_model").as_array())
        if (intAt(r.as_object(), "grade") == grade) return intAt(r.as_object(), "reinforce_count");
    return -1;
}

/// The engine the request names must be the player's, and not at the top grade.
json::object& checkedEngine(Call& call) {
    auto& engine = call.state("player_engine");
    if (call.integer("grade") != intAt(engine, "grade") || call.integer("reinforce") != intAt(engine, "reinforce"))
        call.refuse(406, "invalid_engine_state");
    if (intAt(engine, "grade") >= kEngineGrades) call.refuse(406, "max_level");
    return engine;
}

void nextGrade(Call& call, json::object& engine) {
    engine["grade"] = intAt(engine, "grade") + 1;
    engine["reinforce"] = 0;
    call.count("EngineUpgrade");
    call.reply["player_engine"] = engine;
}

}  // namespace

void installEngineActions(Server& server) {
    server.on("engine/page", [](Call& call) { call.reply["player_engine"] = call.state("player_engine"); });
    server.on("engine/reinforce", [](Call& call) {
        auto& engine = checkedEngine(call);
        if (intAt(engine, "reinforce") >= reinforceCount(call, intAt(engine, "grade")))
            call.refuse(406, "need_upgrade");
        engine["reinforce"] = intAt(engine, "reinforce") + 1;
        call.count("EngineReinforce");
        call.reply["player_engine"] = engine;
    });
    server.on("engine/upgrade", [](Call& call) {
        auto& engine = checkedEngine(call);
        if (intAt(engine, "reinforce") < reinforceCount(call, intAt(engine, "grade")))
            call.refuse(406, "need_reinforce");
        nextGrade(call, engine);
    });
    server.on("engine/passupgrade", [](Call& call) { nextGrade(call, checkedEngine(call)); });
}

}  // namespace sandbox
