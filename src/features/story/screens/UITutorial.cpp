#include "features/story/screens/UITutorial.h"

#include "engine/layout/RectTransform.h"
#include "engine/scene/GameObject.h"
#include "engine/text/Label.h"
#include "engine/widgets/Button.h"
#include "engine/widgets/Image.h"
#include "features/heroes/data/HeroDataSet.h"
#include "features/player/data/ContentsDataSet.h"
#include "foundation/assets/ResourceManager.h"
#include "foundation/core/Log.h"
#include "foundation/core/MM.h"
#include "foundation/session/LoadingManager.h"
#include "foundation/ui/UIManager.h"
#include "foundation/ui/UITutorialData.h"

namespace features {

using foundation::LoadingManager;
using foundation::LoadingType;
using foundation::MM;
using Pos = TutorialDialogueModel::SpeakerPosType;

void UITutorial::UITutorialDialogue::bind(engine::GameObject& node) {
    root = &node;
    auto child = [&](const char* name) { return node.find(name); };
    if (auto* o = child("heroThumb")) heroThumb = o->getComponent<engine::Image>();
    if (auto* o = child("heroNameText")) heroNameText = o->getComponent<engine::Label>();
    if (auto* o = child("contentText")) contentText = o->getComponent<engine::Label>();
    tabObj = child("tabObj");
}

void UITutorial::UITutorialDialogue::Build(const TutorialDialogueModel& model) {
    root->setActive(true);
    if (heroThumb) heroThumb->setSprite(ResourceManager::getHeroDialogueThumbnail(model.speaker_id, model.face_id));
    if (heroNameText) heroNameText->setText(HeroDataSet::GetName(model.speaker_id));
    if (contentText) contentText->setText(ContentsDataSet::GetTutorialDialogueLocale(model.tutorial_id, model.idx));
    if (tabObj) tabObj->setActive(!model.is_tab);
}

void UITutorial::awake() {
    _instance = this;
    _leftDialogue.bind(*_leftDialogueObj);
    _rightDialogue.bind(*_rightDialogueObj);
    _nextBtn->onClick.add(*this, [this] { OnClickNextBtn(); });
    _indicatorBtn->onClick.add(*this, [this] { OnClickIndicatorBtn(); });
    gameObject().setActive(false);
}

void UITutorial::onDestroy() {
    if (_instance == this) _instance = nullptr;
}

const engine::Ref<TutorialDialogueModel>& UITutorial::current() const {
    static const engine::Ref<TutorialDialogueModel> none;
    return _currentDialogueNode == _currentDialogueList.end() ? none : *_currentDialogueNode;
}

void UITutorial::Play(int tutorialId) {
    auto steps = ContentsDataSet::GetTutorialDialogueList(tutorialId);
    _currentDialogueList.assign(steps.begin(), steps.end());
    _currentDialogueNode = _currentDialogueList.begin();
    if (_currentDialogueNode == _currentDialogueList.end()) {
        LoadingManager::endLoading(LoadingType::Transparent);
        return;
    }
    if (auto contents = ContentsDataSet::PlayerContents()) contents->tutorialList.push_back(tutorialId);
    _indicatorObj->setActive(false);
    gameObject().setActive(true);
    LoadingManager::endLoading(LoadingType::Transparent);
    MM::pub(MM::Key::TutorialUpdate);
    Build();
}

void UITutorial::Build() {
    auto& step = current();
    if (!step) return;
    _indicatorEff->setActive(step->is_tab);
    BuildDialogue();
    BuildBtns();
    if (step->is_indicator) {
        _dim->setActive(false);
        BuildIndicator();
    } else {
        hideShownMarker();
        _dim->setActive(true);
        _indicatorObj->setActive(false);
    }
}

void UITutorial::BuildDialogue() {
    auto& step = *current();
    _leftDialogue.root->setActive(false);
    _rightDialogue.root->setActive(false);
    bool left = step.speakerPosType == Pos::TopLeft || step.speakerPosType == Pos::BottomLeft;
    _dialogueObj = left ? &_leftDialogue : &_rightDialogue;
    bool top = step.speakerPosType == Pos::TopLeft || step.speakerPosType == Pos::TopRight;
    _dialogueObj->root->setParent(top ? &*_topDialogueObj : &*_bottomDialogueObj, false);
    _dialogueObj->root->setLocalPosition({0, 0, 0});
    _dialogueObj->Build(step);
}

void UITutorial::BuildBtns() {
    auto& step = *current();
    _indicatorBtn->interactable = step.is_tab;
    _nextBtn->gameObject().setActive(!step.is_tab);
}

// A widget that a step had to bring out is put away again once the step is over, so that it does not stay on its
// screen outside the state that shows it.
void UITutorial::hideShownMarker() {
    if (auto* marker = _shownMarker.tryGet()) marker->gameObject().setActive(false);
    _shownMarker = {};
}

void UITutorial::BuildIndicator() {
    auto& step = *current();
    hideShownMarker();
    _indicatorPos = {};
    for (auto& h : UIManager::uiTutorialDataList) {
        auto* data = h.tryGet();
        if (!data) continue;
        if (auto* marker = data->GetIndicator(step.tutorial_id, step.idx)) {
            _indicatorPos = marker->handle<ObjTutorialIndicator>();
            break;
        }
    }
    if (auto* marker = _indicatorPos.tryGet()) {
        if (!marker->gameObject().activeSelf()) _shownMarker = _indicatorPos;
        marker->gameObject().setActive(true);
        _indicatorObj->setActive(true);
        UpdateIndicator();
    } else if (step.is_tab) {
        // A tap step with nothing to frame could never be left: say so and let the next button move on.
        foundation::Log::e("[UITutorial] tutorial " + std::to_string(step.tutorial_id) + " step " +
                           std::to_string(step.idx) + " has no marker on any screen");
        _nextBtn->gameObject().setActive(true);
    }
}

void UITutorial::UpdateIndicator() {
    auto* marker = _indicatorPos.tryGet();
    if (!marker) return;
    auto* rect = marker->rect();
    if (!rect) return;
    // The frame covers the widget wherever it moves: the same box in the world, whatever the parents.
    auto box = rect->worldRect();
    _indicator->setAnchors({0.5f, 0.5f}, {0.5f, 0.5f});
    _indicator->setPivot({0.5f, 0.5f});
    float sx = 1, sy = 1;
    if (auto* parent = _indicator->gameObject().parent()) {
        sx = parent->worldMatrix().transformVector({1, 0, 0}).x;
        sy = parent->worldMatrix().transformVector({0, 1, 0}).y;
    }
    _indicator->setSizeDelta({box.w / (sx == 0 ? 1 : sx), box.h / (sy == 0 ? 1 : sy)});
    _indicator->gameObject().setPosition({box.x + box.w / 2, box.y + box.h / 2, 0});
}

void UITutorial::OnClickNextBtn() {
    if (_currentDialogueNode == _currentDialogueList.end()) return;
    if (std::next(_currentDialogueNode) != _currentDialogueList.end()) {
        ++_currentDialogueNode;
        Build();
    } else {
        OnDeactivate();
    }
}

void UITutorial::OnClickIndicatorBtn() {
    auto* marker = _indicatorPos.tryGet();
    if (!marker) return;
    marker->ButtonAction();
    OnClickNextBtn();
}

void UITutorial::OnDeactivate() {
    auto& step = current();
    MM::pub(MM::Key::TutorialEnd, {std::any(step ? step->tutorial_id : UIManager::playedTutorialId)});
    hideShownMarker();
    _indicatorPos = {};
    gameObject().setActive(false);
}

}  // namespace features
