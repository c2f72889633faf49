#pragma once
#include <map>
#include <memory>
#include <string>

#include "engine/layout/View.h"
#include "engine/routines/Routine.h"
#include "engine/scene/Component.h"
#include "engine/scene/Handle.h"
#include "engine/text/Label.h"

#include "engine/animation/SkeletonAnimation.h"
#include "engine/animation/Timeline.h"
#include "engine/audio/Audio.h"
#include "engine/render/Sprite.h"

namespace engine {
class Animator;
class EventSystem;
class VirtualCamera;
}  // namespace engine

namespace features {

class CutsceneController;
class UICutsceneSkipPopup;
class UIDialogue;
class UIDialogueIllust;

/// The cutscene scene's root: loads the playing cutscene's template under `cutsceneParent`, hands its dialogue
/// blocks to the dialogue view, plays the voices of the first chapters, asks before a skip, and ends the cutscene:
/// the battle, the stage cameras, the screens and the music come back and the follow-ups run.
class CutsceneManager : public engine::Component {
    COMPONENT(CutsceneManager)
public:
    VIEW(UIDialogue, uiDialogue);
    VIEW(UICutsceneSkipPopup, _skinPopup);
    VIEW(engine::GameObject, cutsceneParent);
    VIEW_OPTIONAL(engine::AudioSource, _voiceAudioSource);
    /// Seconds between two revealed characters, and the pause before an automatic advance.
    VIEW_VALUE(float, _textSpeed, 0.04f);
    VIEW_VALUE(float, _autoDelay, 1.5f);
    /// Test play: the cutscene scene run on its own, without the game. Nothing in the game sets it.
    VIEW_VALUE(bool, isTestPlay, false);

    engine::Handle<CutsceneController> _cutsceneController;
    engine::Handle<engine::EventSystem> _cutsceneEventSystem;
    std::map<int, engine::Handle<UIDialogueIllust>> _illustDic;
    engine::Handle<UIDialogueIllust> _currentIllust;
    bool _isBeforeBGMState = false;
    std::map<int, std::shared_ptr<const engine::AudioClip>> _voiceDic;

    static CutsceneManager* instance() { return _instance; }

    void dialoguePlay();
    void cutsceneFinish();
    /// Plays the line's voice; false when the cutscene sound is muted or the line has none.
    bool PlayDialogueVoice(int dialogueId);
    void StopDialogueVoice();
    /// The portrait of a speaker with a face; none in test play.
    engine::SpriteRef getHeroThumbnail(int heroId, int faceId) const;
    /// Whose portraits a speaker of the dialogue is drawn with: its own, but the navigator's for speaker 1036, the
    /// navigator under another name. A speaker of a character of its own needs an id of its own.
    static int portraitOf(int speakerId) { return speakerId == 1036 ? 1001 : speakerId; }
    void showAskSkipPopup();
    void afterAskSkipComfirm();
    float getTextSpeed() const { return _textSpeed; }
    float getAutoDelay() const { return _autoDelay; }
    bool testPlay() const { return isTestPlay; }
    /// The voice file of a line, for the language of the interface and the captain's gender.
    static std::string voicePath(int cutsceneId, int lineId, int speakerId);
    /// Loads the voices of the playing chapter's lines, each on its own; only the opening's chapters have them.
    void LoadDialogueVoice();

protected:
    void awake() override;
    void start() override;
    void onDestroy() override;

private:
    engine::Routine startSequence();
    engine::Routine LoadCutscene();
    void CutsceneLoadSuccess(engine::GameObject* loaded);
    bool _finished = false;
    static inline CutsceneManager* _instance = nullptr;
};

/// The root of a cutscene's template: drives its timeline, which calls `dialoguePlay` at each dialogue block and
/// `cutsceneFinish` at its end.
class CutsceneController : public engine::Component {
    COMPONENT(CutsceneController)
public:
    VIEW_OPTIONAL(engine::SkeletonAnimation, _playerSkeleton);

    void init(CutsceneManager& manager);
    void restart();
    VIEW_EVENT(dialoguePlay);
    VIEW_EVENT(cutsceneFinish);
    /// A check of the captain figure's dressing that nothing in the game calls.
    void testCaptainSD();
    engine::TimelineDirector* director() const { return _director.get(); }

private:
    engine::Handle<CutsceneManager> _cutsceneManager;
    engine::Handle<engine::TimelineDirector> _director;
};

/// A figure of a template, made from the figure key of its node, with the moves that timeline signals call.
class CutsceneSkeletonObject : public engine::Component {
    COMPONENT(CutsceneSkeletonObject)
public:
    /// The figure: a skeleton asset key, or a hero's or monster's key.
    VIEW_VALUE(std::string, figure, "");
    VIEW_VALUE(float, figureScale, 1.0f);
    VIEW_VALUE(std::string, startAnimation, "idle");

    engine::Handle<engine::SkeletonAnimation> skel_anim;
    engine::AnimationState* anim_state = nullptr;

    VIEW_EVENT(PlayMove);
    VIEW_EVENT(PlayIdle);
    VIEW_EVENT(PlayAttack);
    VIEW_EVENT(SetLeftDir);
    VIEW_EVENT(SetRightDir);

protected:
    void awake() override;
    void start() override;
};

/// The cutscene camera's blend set-up; the blend time cannot be changed from the timeline.
class CutsceneCamObject : public engine::Component {
    COMPONENT(CutsceneCamObject)
public:
    engine::Handle<engine::VirtualCamera> cine_cam;
    void ChangeCamBlendTime(float time);

protected:
    void start() override;
};

/// Sets parameters of its object's animator when a timeline signal calls `setAnimator`.
class TimelineAnimatorControl : public engine::Component {
    COMPONENT(TimelineAnimatorControl)
public:
    VIEW_VALUE(std::string, _trigger, "");
    VIEW_VALUE(std::string, _float, "");
    VIEW_VALUE(float, _floatset, 0.0f);
    VIEW_VALUE(std::string, _bool, "");
    VIEW_VALUE(bool, _boolset, false);
    VIEW_VALUE(std::string, _int, "");
    VIEW_VALUE(int, _intset, 0);
    VIEW_EVENT(setAnimator);

protected:
    void start() override;

private:
    engine::Handle<engine::Animator> _animator;
};

/// A plain text of a template; with `m_DisableWordWrap` its blanks do not break lines.
class DialogText : public engine::Component {
    COMPONENT(DialogText)
public:
    VIEW_VALUE(bool, m_DisableWordWrap, false);
    std::string text() const;
    void setText(const std::string& value);
};

}  // namespace features
