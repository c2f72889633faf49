/*
 * Gives a result slot its two clips and starts one by name at the end of the frame. Both entry
 * points prepare the clip player first, then differ in who runs the routine: the player itself, or
 * the screens' root through UIManager.
 */
#include "foundation/ui/ResultClip.h"

#include "engine/animation/AnimationClip.h"
#include "engine/json/Json.h"
#include "engine/routines/Routine.h"
#include "engine/scene/GameObject.h"
#include "foundation/ui/UIManager.h"

namespace foundation {

namespace {

constexpr const char* kNewJson = R"({"length": 0.4, "curves": [
  {"path": "", "property": "ScaleX", "keys": [[0, 0.2], [0.25, 1.15], [0.4, 1]]},
  {"path": "", "property": "ScaleY", "keys": [[0, 0.2], [0.25, 1.15], [0.4, 1]]}]})";
// The width shrinks to 0 at 0.2, overshoots to 1.1 at 0.4 and settles at 1, while the tilt peaks
// at 8 at 0.3 and returns to 0.
constexpr const char* kChangeJson = R"({"length": 0.6, "curves": [
  {"path": "", "property": "ScaleX", "keys": [[0, 1], [0.2, 0], [0.4, 1.1], [0.6, 1]]},
  {"path": "", "property": "RotationZ", "keys": [[0, 0], [0.3, 8], [0.6, 0]]}]})";

engine::Routine playAtEndOfFrame(engine::ClipAnimation& clips, const char* name) {
    co_await engine::endOfFrame();
    clips.play(name);
}

// Run by the root, this can outlive the slot, so it holds a handle and plays nothing once the
// player is gone.
engine::Routine playHeldAtEndOfFrame(engine::Handle<engine::ClipAnimation> clips, const char* name) {
    co_await engine::endOfFrame();
    if (auto* c = clips.tryGet()) c->play(name);
}

/// The object's clip player with both clips, added on its first use.
engine::ClipAnimation& withResultClips(engine::GameObject& target) {
    auto& clips = target.getOrAddComponent<engine::ClipAnimation>();
    // Looking each clip up by name first keeps a reused slot from collecting duplicates.
    for (auto [name, json] : {std::pair{ResultClip::New, kNewJson}, std::pair{ResultClip::Change, kChangeJson}})
        if (!clips.clip(name)) clips.clips.push_back(engine::AnimationClip::fromJson(engine::Json::parse(json), name));
    return clips;
}

}  // namespace

void ResultClip::PlayFromUiRoot(engine::GameObject& target, bool isNew) {
    auto& clips = withResultClips(target);
    UIManager::run(playHeldAtEndOfFrame(clips.handle<engine::ClipAnimation>(), isNew ? New : Change));
}

void ResultClip::Play(engine::GameObject& target, bool isNew) {
    auto& clips = withResultClips(target);
    const char* name = isNew ? New : Change;
    // A slot still hidden plays it as its reveal shows it.
    clips.playOnEnable = name;
    if (target.activeInHierarchy()) clips.startRoutine(playAtEndOfFrame(clips, name));
}

}  // namespace foundation
