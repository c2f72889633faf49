#pragma once
#include <list>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Ref.h"
#include "engine/layout/View.h"
#include "engine/routines/Routine.h"
#include "engine/scene/Component.h"
#include "engine/widgets/Button.h"
#include "engine/widgets/Toggle.h"
#include "features/story/data/StoryTables.h"
#include "foundation/ui/PopupCommon.h"

#include "engine/text/Label.h"
#include "engine/widgets/Image.h"
#include "foundation/ui/UISequentialPlay.h"

namespace engine {
class AudioClip;
}  // namespace engine

namespace features {

class CutsceneController;
class CutsceneManager;
class UIDialogue;

/// Advances the dialogue by itself: once the line is shown, after the auto delay (five seconds more while a voice
/// speaks).
class UIDialogueAutoPlay {
public:
    static constexpr float DELAY_TIME = 5.0f;
    explicit UIDialogueAutoPlay(UIDialogue& view) : _uiDialogue(view) {}
    void play(bool isDelay);
    void stop();
    void onDeactivate() { stop(); }

private:
    engine::Routine run(bool isDelay);
    UIDialogue& _uiDialogue;
    engine::RoutineHandle _routine;
};

/// The choices of a `Select` line, one slot each; with auto on it picks one at random after the auto delay.
class UIDialogueSelect : public engine::Component {
    COMPONENT(UIDialogueSelect)
public:
    class UIDialogueSelectSlot {
    public:
        UIDialogueSelectSlot(UIDialogueSelect& owner, engine::GameObject& slot);
        void build(const engine::Ref<DialogueSelectModel>& model);
        void setActive(bool on);
        void onClickBtn();

    private:
        UIDialogueSelect& _dialogueSelect;
        engine::GameObject& _slot;
        engine::Button* _thisBtn = nullptr;
        engine::Label* _contentText = nullptr;
        engine::Ref<DialogueSelectModel> _selectModel;
    };

    VIEW_LIST(engine::GameObject, _slotObjArr);

    void onCreate(UIDialogue& view);
    void onActivate(int chapterId, int dialogueId);
    void onDeactivate();
    void stopAutoSelect();

private:
    engine::Routine autoSelect(engine::Ref<DialogueSelectModel> choice);
    UIDialogue* _uiDialogue = nullptr;
    std::vector<std::unique_ptr<UIDialogueSelectSlot>> _slotArr;
    engine::RoutineHandle _autoRoutine;
};

/// The speaker's portrait: on the left for lines spoken from the left, on the right for the others.
class UIDialogueDirection : public engine::Component {
    COMPONENT(UIDialogueDirection)
public:
    /// Kept for the templates' own direction effects; the dialogue drives none.
    struct DirectionData {
        engine::Handle<engine::GameObject> transform;
        std::vector<std::string> tweenList;
    };
    VIEW(engine::Image, _leftHeroImage);
    VIEW(engine::Image, _rightHeroImage);

    void onCreate(UIDialogue& view);
    void play(const engine::Ref<DialogueModel>& model);

private:
    UIDialogue* _uiDialogue = nullptr;
    engine::Ref<DialogueModel> _model;
    DialogueModel::SpeakerPosType _currentSpeakerPos = DialogueModel::SpeakerPosType::NONE;
    std::map<int, DirectionData> _directionListDic;
};

/// An illustration whose faces ("face_2" to "face_19") the templates switch; face 1 is the bare picture.
class UIDialogueIllust : public engine::Component {
    COMPONENT(UIDialogueIllust)
public:
    void onCreate();
    void setFace(int faceId);

private:
    std::map<int, engine::Handle<engine::GameObject>> _faceDic;
};

/// The skip question inside the cutscene scene: shown and hidden by its object, outside the screen manager; the
/// back key answers no.
class UICutsceneSkipPopup : public PopupCommon {
    COMPONENT(UICutsceneSkipPopup)
public:
    void onCreate() override;
    void onBack() override;
    void onClickYesBtn() override;
    /// Fills the question and shows it.
    void open(const ParamRef& param);

protected:
    void update() override;
};

/// The cutscene scene's typing sound and how many characters make one step of it.
class CutsceneTextManager : public engine::Component {
    COMPONENT(CutsceneTextManager)
public:
    static CutsceneTextManager* Instance() { return _instance; }
    VIEW_VALUE(std::string, textSoundKey, "sfx_ui_typing");
    std::shared_ptr<const engine::AudioClip> textSound;
    int textSoundSpeed = 1;

protected:
    void awake() override;
    void onDestroy() override;

private:
    static inline CutsceneTextManager* _instance = nullptr;
};

/// The dialogue over a paused cutscene: the speaker's name and job, a bubble on the speaker's side, the portrait,
/// the line revealed character by character with a voice or a typing sound, the choices, automatic advance, and the
/// skip button.
class UIDialogue : public engine::Component {
    COMPONENT(UIDialogue)
public:
    VIEW(engine::GameObject, _contentObj);
    VIEW(engine::Label, _nameText);
    VIEW(engine::Button, _coverBtn);
    VIEW(engine::GameObject, _bubbleParent);
    VIEW(engine::GameObject, _leftBubbleObj);
    VIEW(engine::GameObject, _rightBubbleObj);
    VIEW(engine::GameObject, _centerBubbleObj);
    VIEW(UISequentialText, _dialogueText);
    VIEW(UIDialogueDirection, _dialogueDirection);
    VIEW(engine::Button, _skipBtn);
    VIEW(engine::Toggle, _autoToggle);
    VIEW_OPTIONAL(engine::GameObject, _autoToggleTween);
    VIEW(UIDialogueSelect, _uiSelect);

    /// The device-wide preference of automatic advance ("dialogue_auto").
    static bool isAuto();
    static void setAuto(bool on);

    void onCreate();
    void init(int chapterId, CutsceneManager& manager, CutsceneController& controller);
    void onActivate();
    void onDeactivate();
    void play();
    void finish();
    void buildNextDialogue();
    void afterDialogueSelect(const std::vector<std::any>& args);
    void onClickCoverBtn();
    void onClickSkipBtn();
    void onChangeAutoToggle(bool isOn);

    UISequentialText& dialogueText() { return *_dialogueText; }
    CutsceneManager* cutsceneManager() const { return _cutsceneManager; }
    /// Whether the current line is still being revealed.
    bool isRevealing() const;
    const engine::Ref<DialogueModel>& currentModel() const;

private:
    void buildDialogue();
    engine::Routine lineRoutine(engine::Ref<DialogueModel> model);
    engine::Routine typingSound();
    void stopTypingSound();
    void buildExitDirection();
    void playSequentialTextSound() {}
    /// The line of the chapter with that id, as a place in the list; the end when there is none.
    std::list<engine::Ref<DialogueModel>>::iterator locate(int id);
    /// Gives the auto toggle's line its animation, once.
    void prepareToggleAnimation();
    void playToggleAnimation(bool on);

    CutsceneManager* _cutsceneManager = nullptr;
    CutsceneController* _cutsceneController = nullptr;
    int _chapterId = 0;
    std::list<engine::Ref<DialogueModel>> _modelList;
    std::list<engine::Ref<DialogueModel>>::iterator _currentModel = _modelList.end();
    std::map<DialogueModel::SpeakerPosType, engine::GameObject*> _bubbleObjDic;
    std::unique_ptr<UIDialogueAutoPlay> _autoPlay;
    engine::RoutineHandle _typingRoutine, _lineRoutine;
    bool _revealing = false;
    bool _subscribed = false;
};

}  // namespace features
