#pragma once
#include <list>
#include <vector>

#include "engine/core/Ref.h"
#include "engine/layout/View.h"
#include "engine/scene/Component.h"
#include "engine/scene/Handle.h"
#include "features/story/data/StoryTables.h"

#include "engine/layout/RectTransform.h"
#include "engine/text/Label.h"
#include "engine/widgets/Button.h"
#include "engine/widgets/Image.h"

class ObjTutorialIndicator;

namespace features {

/// The tutorial overlay of the UI scene: the steps of one tutorial over whatever screen is open, each a dialogue
/// box with the speaking hero, and for some a frame over a widget whose tap goes through to it.
class UITutorial : public engine::Component {
    COMPONENT(UITutorial)
public:
    /// One dialogue box: its root with the portrait, name, text and the hint shown while the next button waits.
    struct UITutorialDialogue {
        engine::GameObject* root = nullptr;
        engine::Image* heroThumb = nullptr;
        engine::Label* heroNameText = nullptr;
        engine::Label* contentText = nullptr;
        engine::GameObject* tabObj = nullptr;
        void bind(engine::GameObject& node);
        void Build(const TutorialDialogueModel& model);
    };

    VIEW(engine::GameObject, _indicatorObj);
    VIEW(engine::RectTransform, _indicator);
    VIEW(engine::Button, _indicatorBtn);
    VIEW(engine::GameObject, _indicatorEff);
    VIEW(engine::GameObject, _leftDialogueObj);
    VIEW(engine::GameObject, _rightDialogueObj);
    VIEW(engine::GameObject, _topDialogueObj);
    VIEW(engine::GameObject, _bottomDialogueObj);
    VIEW(engine::Button, _nextBtn);
    VIEW(engine::GameObject, _dim);

    static UITutorial* instance() { return _instance; }
    static bool isPlaying() { return _instance && _instance->gameObject().activeSelf(); }

    void Play(int tutorialId);
    void OnClickNextBtn();
    void OnClickIndicatorBtn();
    void OnDeactivate();
    void UpdateIndicator();
    const engine::Ref<TutorialDialogueModel>& current() const;

protected:
    void awake() override;
    void onDestroy() override;
    void update() override { UpdateIndicator(); }

private:
    void Build();
    void BuildDialogue();
    void BuildBtns();
    void BuildIndicator();

    UITutorialDialogue _leftDialogue, _rightDialogue;
    UITutorialDialogue* _dialogueObj = nullptr;
    std::list<engine::Ref<TutorialDialogueModel>> _currentDialogueList;
    std::list<engine::Ref<TutorialDialogueModel>>::iterator _currentDialogueNode = _currentDialogueList.end();
    engine::Handle<ObjTutorialIndicator> _indicatorPos;
    /// A marker that was hidden until its step showed it (a tutorial's own button over a widget); hidden again when
    /// the step is left, so that it never stands in for the widget outside the tutorial.
    engine::Handle<ObjTutorialIndicator> _shownMarker;
    void hideShownMarker();
    static inline UITutorial* _instance = nullptr;
};

}  // namespace features
