#include "features/battle/view/UnitAnimator.h"

#include <fmt/format.h>

#include "engine/animation/Animator.h"

namespace features {

namespace {
const char* kParameters = R"("parameters": {
    "attackOn": "Trigger", "attackOff": "Trigger", "skillOn": "Trigger", "skillOff": "Trigger",
    "damage": "Trigger", "hitEffect": "Trigger", "winning_pose": "Trigger", "boss_dead": "Trigger", "init": "Trigger",
    "dead": "Bool", "stun": "Bool", "sleep": "Bool", "petrification": "Bool", "move": "Bool",
    "unit_layer": "Int", "atk_spd": {"type": "Float", "default": 1}, "monster_init_spd": {"type": "Float", "default": 1}})";

// The entry walk lasts a second at speed 1 and ends on the event that lets the unit fight; a boss's fall explodes
// halfway and ends after two seconds; a hit reaction holds the state for 0.4 s.
const char* kClips = R"("clips": {
    "entry": {"length": 1, "events": [{"time": 1, "function": "AnimEventListener"}]},
    "boss_dead": {"length": 2, "events": [{"time": 1, "function": "BossDeadBombEventHandler"},
                                          {"time": 2, "function": "BossDeadEndEventHandler"}]},
    "hit": {"length": 0.4}})";

// Layers that weigh nothing still move through their states, so each layer's transitions also ask that the
// figure's unit plays on it ("unit_layer", set by the figure when it is bound): the others stay idle and leave the
// triggers to it.
std::string guarded(std::string transitions, int index) {
    std::string guard = fmt::format(R"(["unit_layer", "Equals", {}], )", index);
    for (size_t at = 0; (at = transitions.find("\"conditions\": [", at)) != std::string::npos;) {
        at += 15;
        transitions.insert(at, guard);
    }
    return transitions;
}

std::string layer(const std::string& name, int index, bool walksIn, bool bossFall, bool moves) {
    std::string states = R"({"name": "idle", "loop": true},
        {"name": "attack", "tag": 1}, {"name": "skill", "tag": 2}, {"name": "dead"},
        {"name": "stun", "loop": true}, {"name": "petrification", "loop": true}, {"name": "sleep", "loop": true},
        {"name": "damage", "clip": "hit"}, {"name": "winning_pose"})";
    states += walksIn ? R"(, {"name": "move", "clip": "entry", "speedParameter": "monster_init_spd"})"
                      : R"(, {"name": "move", "loop": true})";
    if (bossFall) states += R"(, {"name": "boss_fall", "clip": "boss_dead"})";
    std::string alive = R"(["dead", "IfNot"])";
    // A boss's fall is its death: it starts with the "dead" flag set beside its trigger and runs to its end, whose
    // event ends the fight, so on a layer with a fall the flag leads to "dead" from every state but the fall.
    std::string t;
    if (bossFall) {
        t = R"({"from": "any", "to": "boss_fall", "conditions": [["boss_dead", "If"]]})";
        for (const char* from :
             {"idle", "attack", "skill", "stun", "petrification", "sleep", "damage", "winning_pose", "move"})
            t += fmt::format(R"(, {{"from": "{}", "to": "dead", "conditions": [["dead", "If"]]}})", from);
    } else {
        t = R"({"from": "any", "to": "dead", "conditions": [["dead", "If"]]})";
    }
    t += R"(, {"from": "dead", "to": "idle", "conditions": [["dead", "IfNot"]]})";
    for (const char* cc : {"petrification", "stun", "sleep"})
        t += fmt::format(R"(, {{"from": "any", "to": "{0}", "conditions": [["{0}", "If"], {1}]}},
            {{"from": "{0}", "to": "idle", "conditions": [["{0}", "IfNot"]]}})",
                         cc, alive);
    t += R"(, {"from": "idle", "to": "attack", "conditions": [["attackOn", "If"]]},
        {"from": "attack", "to": "idle", "conditions": [["attackOff", "If"]]},
        {"from": "idle", "to": "skill", "conditions": [["skillOn", "If"]]},
        {"from": "skill", "to": "idle", "conditions": [["skillOff", "If"]]},
        {"from": "idle", "to": "damage", "conditions": [["damage", "If"]]},
        {"from": "damage", "to": "idle", "exitTime": 1},
        {"from": "any", "to": "winning_pose", "conditions": [["winning_pose", "If"], ["dead", "IfNot"]]})";
    if (walksIn)
        t += R"(, {"from": "any", "to": "move", "conditions": [["init", "If"]]},
            {"from": "move", "to": "idle", "exitTime": 1})";
    if (moves)
        t += R"(, {"from": "idle", "to": "move", "conditions": [["move", "If"]]},
            {"from": "move", "to": "idle", "conditions": [["move", "IfNot"]]})";
    t = guarded(std::move(t), index);
    // A transition without conditions (the end of a hit or of the walk in) needs the guard as well.
    const std::string plain = R"("exitTime": 1})";
    const std::string with = fmt::format(R"("exitTime": 1, "conditions": [["unit_layer", "Equals", {}]]}})", index);
    for (size_t at = 0; (at = t.find(plain, at)) != std::string::npos; at += with.size())
        t.replace(at, plain.size(), with);
    return fmt::format(R"({{"name": "{}", "weight": 0, "default": "idle", "states": [{}], "transitions": [{}]}})", name,
                       states, t);
}
}  // namespace

std::string UnitAnimator::json() {
    struct Row {
        const char* name;
        bool walksIn, bossFall, moves;
    };
    static const Row rows[] = {
        {"hero_unit", false, false, true},
        {"player_unit", false, false, true},
        {"arena_enemy_unit", false, false, true},
        {"monster_unit", true, false, false},
        {"boss_unit", true, true, false},
        {"wasteland_boss", true, true, false},
        {"souldungeon_enemy_unit", true, false, false},
        {"guildboss_unit", false, true, false},
    };
    // The first layer always weighs fully, so it holds nothing of its own.
    std::string layers = R"({"name": "base", "default": "base", "states": [{"name": "base"}], "transitions": []})";
    int index = 1;
    for (auto& r : rows) layers += ",\n" + layer(r.name, index++, r.walksIn, r.bossFall, r.moves);
    return fmt::format("{{{},\n{},\n\"layers\": [{}]}}", kParameters, kClips, layers);
}

std::shared_ptr<const engine::AnimatorController> UnitAnimator::shared() {
    static auto controller = engine::AnimatorController::parse(json());
    return controller;
}

}  // namespace features
