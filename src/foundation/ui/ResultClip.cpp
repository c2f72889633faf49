#include "foundation/ui/ResultClip.h"

#include "engine/animation/AnimationClip.h"
#include "engine/json/Json.h"
#include "engine/routines/Routine.h"
#include "engine/scene/GameObject.h"

namespace foundation {

namespace {

constexpr const char* kNewJson = R"({"length": 0.4, "curves": [
  {"path": "", "property": "ScaleX", "keys": [[0, 0.2], [0.25, 1.15], [0.4, 1]]},
  {"path": "", "property": "ScaleY", "keys": [[0, 0.2], [0.25, 1.15], [0.4, 1]]}]})";
constexpr const char* kChangeJson = R"({"length": 0.6, "curves": [
  {"path": "", "property": "ScaleX", "keys": [[0, 1], [0.2, 0], [0.4, 1.1], [0.6, 1]]},
  {"path": "", "property": "RotationZ", "keys": [[0, 0], [0.3, 8], [0.6, 0]]}]})";

engine::Routine playAtEndOfFrame(engine::ClipAnimation& clips, const char* name) {
    co_await engine::endOfFrame();
    clips.play(name);
}

}  // namespace

void ResultClip::Play(engine::GameObject& target, bool isNew) {
    auto& clips = target.getOrAddComponent<engine::ClipAnimation>();
    for (auto [name, json] : {std::pair{New, kNewJson}, std::pair{Change, kChangeJson}})
        if (!clips.clip(name)) clips.clips.push_back(engine::AnimationClip::fromJson(engine::Json::parse(json), name));
    const char* name = isNew ? New : Change;
    // A slot still hidden plays it as its reveal shows it.
    clips.playOnEnable = name;
    if (target.activeInHierarchy()) clips.startRoutine(playAtEndOfFrame(clips, name));
}

}  // namespace foundation
