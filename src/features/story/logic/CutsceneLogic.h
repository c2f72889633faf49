#pragma once
#include <functional>

namespace foundation {
struct Response;
}

namespace features {

/// Starts a cutscene in the cutscene scene over the paused battle, reports a first view to the server, and runs what
/// follows its end: the new player's opening (prologue, captain creation, first cutscene, stage 1), the review
/// popup after two story chapters, and the content-open popup after the others. Only the opening's own first chapter
/// leads on to the first voyage; a cutscene never moves the player's stage.
class CutsceneLogic {
public:
    /// Plays a cutscene; a replay reports nothing and runs no follow-up.
    static void CutscenePlay(int cutsceneId, bool isReplay);
    /// The start of a new account's opening: the prologue as a first view.
    static void PlayPrologue();
    /// The first-view report: sent for a cutscene without a stage, and for a stage cutscene only when it is the
    /// next one on the player's story ladder.
    static void Save(int cutsceneId);
    static void AfterSave(foundation::Response& res);
    /// What runs once the cutscene scene has ended a cutscene.
    static void CutsceneFinish();
    /// What follows a first view of the cutscene: the captain's creation after the prologue, the first voyage after
    /// the opening's first chapter, the review after chapters 3 and 11, and the newly opened contents.
    static void RunFollowUps(int cutsceneId);
    static void AfterPrologue();
    static void AfterCaptainCustomChange();
    static void AfterFirstCutscene();
    static void AfterCutscene();
};

}  // namespace features
