#pragma once

namespace engine {
class GameObject;
}

namespace foundation {

/// The two short clips a result slot plays as it shows what was won: a thing new to the player springs up, one the
/// player already had turns over into what it was changed for.
namespace ResultClip {

inline constexpr const char* New = "UI_Common_MultyResult_ObjNew";
inline constexpr const char* Change = "UI_Common_MultyResult_ObjChange";

/// Plays the clip on `target` once this frame is laid out, and again each time a reveal shows it; the clips are added
/// to the object on its first use.
void Play(engine::GameObject& target, bool isNew);
/// The same clip played once, at the end of this frame, by a routine of the screens' root rather than of the slot: it
/// is played even when the slot or its screen was hidden before then.
void PlayFromUiRoot(engine::GameObject& target, bool isNew);

}  // namespace ResultClip
}  // namespace foundation
