#include "features/story/cutscene/UIDialogue.h"

#include <algorithm>

#include "engine/animation/Tween.h"
#include "engine/core/Random.h"
#include "engine/input/Input.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Time.h"
#include "engine/text/Label.h"
#include "engine/widgets/Image.h"
#include "features/player/data/ContentsDataSet.h"
#include "features/player/data/PlayerDataSet.h"
#include "features/startup/UIMain.h"
#include "features/story/cutscene/CutsceneManager.h"
#include "foundation/assets/ResourceManager.h"
#include "foundation/core/CSave.h"
#include "foundation/core/Locale.h"
#include "foundation/core/Log.h"
#include "foundation/core/MM.h"
#include "foundation/session/SoundManager.h"
#include "foundation/ui/UISequentialPlay.h"

namespace features {

using foundation::CSave;
using foundation::Locale;
using foundation::Log;
using foundation::MM;
using foundation::SoundManager;
using Pos = DialogueModel::SpeakerPosType;

namespace {
constexpr const char* kAutoKey = "dialogue_auto";
/// One run of the auto toggle's line across it.
constexpr float kToggleRunSeconds = 1.5f;
}  // namespace

// ---- auto play

void UIDialogueAutoPlay::play(bool isDelay) {
    stop();
    _routine = _uiDialogue.startRoutine(run(isDelay));
}

void UIDialogueAutoPlay::stop() {
    if (_routine.valid()) _routine.stop();
    _routine = {};
}

engine::Routine UIDialogueAutoPlay::run(bool isDelay) {
    UIDialogue* view = &_uiDialogue;
    co_await engine::whileTrue([view] { return view->isRevealing(); });
    float waited = 0;
    float delay = view->cutsceneManager() ? view->cutsceneManager()->getAutoDelay() : 1.5f;
    while (waited < delay) {
        waited += engine::Time::deltaTime;
        co_await engine::nextFrame();
    }
    if (isDelay) co_await engine::seconds(DELAY_TIME);
    _routine = {};
    view->buildNextDialogue();
}

// ---- choices

UIDialogueSelect::UIDialogueSelectSlot::UIDialogueSelectSlot(UIDialogueSelect& owner, engine::GameObject& slot)
    : _dialogueSelect(owner), _slot(slot) {
    _thisBtn = slot.getComponent<engine::Button>();
    if (auto* t = slot.find("Text_InterationText")) _contentText = t->getComponent<engine::Label>();
    if (_thisBtn) _thisBtn->onClick.add(owner, [this] { onClickBtn(); });
}

void UIDialogueSelect::UIDialogueSelectSlot::build(const engine::Ref<DialogueSelectModel>& model) {
    _selectModel = model;
    if (_contentText)
        _contentText->setText(Locale::get("CUTSCENE.DIALOGUE_SELECT_" + std::to_string(model->chapter) + "_" +
                                          std::to_string(model->dialogue_id) + "_" + std::to_string(model->id)));
}

void UIDialogueSelect::UIDialogueSelectSlot::setActive(bool on) { _slot.setActive(on); }

void UIDialogueSelect::UIDialogueSelectSlot::onClickBtn() {
    if (!_selectModel) return;
    // The waiting auto choice stops before the choice is announced: the choice may lead straight to another choice
    // line, whose own auto choice starts during the announcement and must not be stopped.
    _dialogueSelect.stopAutoSelect();
    MM::pub(MM::Key::DialogueSelect, {std::any(_selectModel)});
}

void UIDialogueSelect::onCreate(UIDialogue& view) {
    _uiDialogue = &view;
    _slotArr.clear();
    for (auto* slot : _slotObjArr.all()) _slotArr.push_back(std::make_unique<UIDialogueSelectSlot>(*this, *slot));
}

void UIDialogueSelect::onActivate(int chapterId, int dialogueId) {
    auto choices = ContentsDataSet::GetCutsceneSelectModelList(chapterId, dialogueId);
    for (size_t i = 0; i < _slotArr.size(); ++i) {
        bool shown = i < choices.size();
        if (shown) _slotArr[i]->build(choices[i]);
        _slotArr[i]->setActive(shown);
    }
    gameObject().setActive(true);
    if (UIDialogue::isAuto() && !choices.empty()) {
        int pick = engine::Random::current().range(0, static_cast<int>(choices.size()));
        stopAutoSelect();
        _autoRoutine = startRoutine(autoSelect(choices[static_cast<size_t>(pick)]));
    }
}

void UIDialogueSelect::onDeactivate() {
    stopAutoSelect();
    gameObject().setActive(false);
}

void UIDialogueSelect::stopAutoSelect() {
    if (_autoRoutine.valid()) _autoRoutine.stop();
    _autoRoutine = {};
}

engine::Routine UIDialogueSelect::autoSelect(engine::Ref<DialogueSelectModel> choice) {
    float delay = _uiDialogue && _uiDialogue->cutsceneManager() ? _uiDialogue->cutsceneManager()->getAutoDelay() : 1.5f;
    co_await engine::seconds(delay);
    _autoRoutine = {};
    MM::pub(MM::Key::DialogueSelect, {std::any(choice)});
}

// ---- portraits

void UIDialogueDirection::onCreate(UIDialogue& view) { _uiDialogue = &view; }

void UIDialogueDirection::play(const engine::Ref<DialogueModel>& model) {
    if (!model || model->speaker_pos_type == Pos::NONE) return;
    _model = model;
    _currentSpeakerPos = model->speaker_pos_type;
    auto* manager = _uiDialogue ? _uiDialogue->cutsceneManager() : nullptr;
    auto sprite = manager ? manager->getHeroThumbnail(model->speaker_id, model->face) : nullptr;
    if (!sprite && manager) sprite = manager->getHeroThumbnail(2, 1);
    // The other side keeps the portrait of whoever spoke there last: two speakers face each other.
    auto& image = model->speaker_pos_type == Pos::Left ? _leftHeroImage : _rightHeroImage;
    image->setSprite(sprite);
    image->gameObject().setActive(true);
}

// ---- illustration faces

void UIDialogueIllust::onCreate() {
    // Every face has its entry; one whose object the illustration lacks keeps an empty one, which `setFace` tells
    // apart from a face that has no entry at all.
    for (int face = 2; face <= 19; ++face) {
        auto* o = gameObject().find("face_" + std::to_string(face));
        _faceDic[face] = o ? o->handle() : engine::Handle<engine::GameObject>{};
    }
}

void UIDialogueIllust::setFace(int faceId) {
    for (auto& [id, h] : _faceDic)
        if (auto* o = h.tryGet()) o->setActive(false);
    if (faceId == 1) return;
    auto it = _faceDic.find(faceId);
    if (it == _faceDic.end()) {
        Log::e("Cutscene Illust error. Face is null. Face ID is " + std::to_string(faceId));
        return;
    }
    auto* o = it->second.tryGet();
    if (!o) {
        Log::e("Cutscene Illust error. Face Object is null. Face ID is " + std::to_string(faceId));
        return;
    }
    o->setActive(true);
}

// ---- skip question

void UICutsceneSkipPopup::onCreate() {
    // The common popup's own wiring closes through the screen manager; this one lives in the cutscene scene.
    PopupCommon::onCreate();
}

void UICutsceneSkipPopup::open(const ParamRef& param) {
    onActivate(param);
    gameObject().setActive(true);
}

// Each answer runs its handler while the question still shows, then hides it. The yes handler ends the cutscene,
// but the scene that holds this popup is unloaded by a routine and its objects go at the end of the frame, so the
// popup is still there to hide.
void UICutsceneSkipPopup::onBack() {
    if (_noCb) _noCb();
    gameObject().setActive(false);
}

void UICutsceneSkipPopup::onClickYesBtn() {
    if (_yesCb) _yesCb();
    gameObject().setActive(false);
}

void UICutsceneSkipPopup::update() {
    if (engine::Input::backPressed()) onBack();
}

// ---- typing sound

void CutsceneTextManager::awake() {
    if (_instance && _instance != this) {
        gameObject().destroy();
        return;
    }
    _instance = this;
    textSound = ResourceManager::loadPackageSound(textSoundKey);
}

void CutsceneTextManager::onDestroy() {
    if (_instance == this) _instance = nullptr;
}

// ---- the view

bool UIDialogue::isAuto() { return CSave::GetInt(kAutoKey, 0) == 1; }
void UIDialogue::setAuto(bool on) { CSave::SetInt(kAutoKey, on ? 1 : 0); }

void UIDialogue::onCreate() {
    _contentObj->setActive(false);
    _bubbleObjDic = {{Pos::Left, &*_leftBubbleObj}, {Pos::Right, &*_rightBubbleObj}, {Pos::Center, &*_centerBubbleObj}};
    _dialogueText->onCreate();
    _dialogueText->setFinishCb([this] { buildExitDirection(); });
    _dialogueText->addSequentialCb([this] { playSequentialTextSound(); });
    _dialogueDirection->onCreate(*this);
    // The scene's portrait images hold no face of their own: each waits hidden until a line puts one on it. The
    // choices wait hidden too, until a line opens them.
    _dialogueDirection->_leftHeroImage->gameObject().setActive(false);
    _dialogueDirection->_rightHeroImage->gameObject().setActive(false);
    _uiSelect->onCreate(*this);
    _uiSelect->gameObject().setActive(false);
    _autoPlay = std::make_unique<UIDialogueAutoPlay>(*this);
    _coverBtn->onClick.add(*this, [this] { onClickCoverBtn(); });
    _skipBtn->onClick.add(*this, [this] { onClickSkipBtn(); });
    _autoToggle->onValueChanged.add(*this, [this](bool on) { onChangeAutoToggle(on); });
    prepareToggleAnimation();
}

void UIDialogue::init(int chapterId, CutsceneManager& manager, CutsceneController& controller) {
    _cutsceneManager = &manager;
    _cutsceneController = &controller;
    _chapterId = chapterId;
    auto lines = ContentsDataSet::GetCutsceneDialogueModelList(chapterId);
    _modelList.assign(lines.begin(), lines.end());
    _currentModel = _modelList.begin();
    if (_autoToggle->isOn() != isAuto()) _autoToggle->setOn(isAuto());
    if (_modelList.empty()) Log::e("UIDialogue error. Model list is null. ChapterID is " + std::to_string(chapterId));
}

void UIDialogue::onActivate() {
    if (!_subscribed) {
        MM::sub(MM::Key::DialogueSelect, this, &UIDialogue::afterDialogueSelect);
        _subscribed = true;
    }
    gameObject().setActive(true);
    if (isAuto()) playToggleAnimation(true);
}

void UIDialogue::onDeactivate() {
    if (_subscribed) {
        MM::unsub(MM::Key::DialogueSelect, this, &UIDialogue::afterDialogueSelect);
        _subscribed = false;
    }
    _uiSelect->onDeactivate();
    if (_autoPlay) _autoPlay->stop();
    _contentObj->setActive(false);
    _dialogueText->stop();
    _revealing = false;
    gameObject().setActive(false);
    stopTypingSound();
}

const engine::Ref<DialogueModel>& UIDialogue::currentModel() const {
    static const engine::Ref<DialogueModel> none;
    return _currentModel == _modelList.end() ? none : *_currentModel;
}

bool UIDialogue::isRevealing() const { return _revealing; }

void UIDialogue::play() {
    if (_currentModel == _modelList.end()) return;  // a chapter without lines has nothing to show
    buildDialogue();
    _contentObj->setActive(true);
}

void UIDialogue::buildDialogue() {
    auto model = currentModel();
    if (!model) return;
    using CT = DialogueModel::ContentType;
    switch (model->contentType) {
        case CT::Dialogue: {
            auto job = model->getJobStr();
            auto name = model->getSpeakerName();
            auto pos = model->speaker_pos_type;
            if (pos == Pos::Right)
                _nameText->setText("<align=right><margin-right=168px><size=16><uppercase>" + job +
                                   "</uppercase></size> " + name + "</align></margin>");
            else if (pos == Pos::Left)
                _nameText->setText("<align=left><margin-left=168px>" + name + "<size=16><uppercase> " + job +
                                   "</uppercase></size></align></margin>");
            else
                _nameText->setText(name + "<size=16><uppercase> " + job + "</uppercase></size>");
            for (auto& [p, obj] : _bubbleObjDic) obj->setActive(false);
            _bubbleObjDic[pos == Pos::NONE ? Pos::Center : pos]->setActive(true);
            if (!_bubbleParent->activeSelf()) _bubbleParent->setActive(true);
            _dialogueDirection->play(model);
            if (_lineRoutine.valid()) _lineRoutine.stop();
            _lineRoutine = _cutsceneController->startRoutine(lineRoutine(model));
            break;
        }
        case CT::Narration:
            _centerBubbleObj->setActive(true);
            _leftBubbleObj->setActive(false);
            _rightBubbleObj->setActive(false);
            _bubbleParent->setActive(true);
            _nameText->setText("");
            if (_lineRoutine.valid()) _lineRoutine.stop();
            _lineRoutine = _cutsceneController->startRoutine(lineRoutine(model));
            break;
        case CT::Select:
            _bubbleParent->setActive(false);
            _uiSelect->onActivate(model->chapter, model->id);
            _autoPlay->stop();
            break;
    }
}

engine::Routine UIDialogue::lineRoutine(engine::Ref<DialogueModel> model) {
    bool voiced = _cutsceneManager && _cutsceneManager->PlayDialogueVoice(model->id);
    auto* textObj = &_dialogueText->gameObject();
    co_await engine::until([textObj] { return textObj->activeInHierarchy(); });
    auto player = PlayerDataSet::getPlayer();
    std::string name = player ? player->name : Locale::get("TARRANT.JOB_0");
    bool test = _cutsceneManager && _cutsceneManager->testPlay();
    std::string text;
    if (test) {
        text = Locale::format(model->content, {name});
        std::replace(text.begin(), text.end(), '^', '\n');
    } else {
        text = Locale::getValue("CUTSCENE.DIALOGUE_" + std::to_string(model->chapter) + "_" + std::to_string(model->id),
                                name);
    }
    _dialogueText->setDelayTime(_cutsceneManager ? _cutsceneManager->getTextSpeed() : 0.04f);
    auto* texts = CutsceneTextManager::Instance();
    _dialogueText->setTextSoundSpeed(texts ? texts->textSoundSpeed : 1);
    _revealing = true;
    // What a player types is shown as it is; the line's own markup stays.
    _dialogueText->play(text);
    stopTypingSound();
    if (!voiced && !test) {
        if (auto* main = startup::UIMain::instance) _typingRoutine = main->startRoutine(typingSound());
    }
    if (isAuto()) _autoPlay->play(voiced);
}

engine::Routine UIDialogue::typingSound() {
    auto* texts = CutsceneTextManager::Instance();
    auto key = texts ? *texts->textSoundKey : std::string("sfx_ui_typing");
    while (true) {
        SoundManager::playRealSound(foundation::SoundType::Effect, key);
        co_await engine::seconds(0.1f);
    }
}

void UIDialogue::stopTypingSound() {
    if (_typingRoutine.valid()) _typingRoutine.stop();
    _typingRoutine = {};
}

void UIDialogue::buildExitDirection() {
    _revealing = false;
    stopTypingSound();
    auto model = currentModel();
    if (model && model->exit_direction != 0) _dialogueDirection->play(model);
}

void UIDialogue::onClickCoverBtn() {
    if (_revealing) {
        _dialogueText->skip();
        return;
    }
    // A choice is made with its own buttons; the cover does not pass it (moving on would leave the choices open
    // over the lines that follow).
    auto model = currentModel();
    if (model && model->contentType == DialogueModel::ContentType::Select) return;
    _autoPlay->stop();
    buildNextDialogue();
}

std::list<engine::Ref<DialogueModel>>::iterator UIDialogue::locate(int id) {
    auto row = ContentsDataSet::GetCutsceneDialogueModel(_chapterId, id);
    return std::find(_modelList.begin(), _modelList.end(), row);
}

void UIDialogue::buildNextDialogue() {
    auto model = currentModel();
    if (!model) return;
    if (model->is_finish) {
        finish();
        return;
    }
    if (model->next_id != 0) {
        auto at = locate(model->next_id);
        if (at != _modelList.end()) _currentModel = at;
    } else if (std::next(_currentModel) != _modelList.end()) {
        ++_currentModel;
    }
    buildDialogue();
}

void UIDialogue::finish() {
    if (_currentModel != _modelList.end() && std::next(_currentModel) != _modelList.end()) ++_currentModel;
    _contentObj->setActive(false);
    if (_cutsceneController) _cutsceneController->restart();
    if (_cutsceneManager) _cutsceneManager->StopDialogueVoice();
}

void UIDialogue::afterDialogueSelect(const std::vector<std::any>& args) {
    const engine::Ref<DialogueSelectModel>* choice =
        args.empty() ? nullptr : std::any_cast<engine::Ref<DialogueSelectModel>>(&args[0]);
    if (!choice || !*choice) {
        Log::e("Dialogue select model is null.");
        return;
    }
    // The choices go first, so that a choice leading to another choice line shows the new ones.
    _uiSelect->onDeactivate();
    auto at = locate((*choice)->next_dialogue_id);
    if (at != _modelList.end()) _currentModel = at;
    buildDialogue();
}

void UIDialogue::onClickSkipBtn() {
    SoundManager::playClickSound(foundation::SoundClickType::Button);
    if (_cutsceneManager) _cutsceneManager->showAskSkipPopup();
    stopTypingSound();
}

void UIDialogue::prepareToggleAnimation() {
    if (!_autoToggleTween || _autoToggleTween->getComponent<engine::TweenPlayer>()) return;
    // The line under the toggle fills from its left end (where the layout holds it), over and over; it stands empty
    // until auto is first turned on.
    auto& line = *_autoToggleTween;
    line.setLocalScale({0, 1, 1});
    auto run = engine::tween::value(line, 0, 1, kToggleRunSeconds, [&line](float v) { line.setLocalScale({v, 1, 1}); });
    run->id = "dialogue_auto";
    run->easing = engine::Ease::Linear;
    run->loops = -1;
    run->rewind();
    auto& player = *line.getComponent<engine::TweenPlayer>();
    player.id = run->id;
    player.duration = kToggleRunSeconds;
}

void UIDialogue::playToggleAnimation(bool on) {
    if (!_autoToggleTween) return;
    auto* player = _autoToggleTween->getComponent<engine::TweenPlayer>();
    if (!player) return;
    if (on) {
        player->rewindAll();
        player->restart(player->id);
    } else {
        // Turned off, the line stops where it stands; turned on again, it runs from its start.
        player->pauseAll();
    }
}

void UIDialogue::onChangeAutoToggle(bool isOn) {
    setAuto(isOn);
    if (!isOn) {
        _autoPlay->stop();
        playToggleAnimation(false);
        return;
    }
    playToggleAnimation(true);
    if (!_contentObj->activeSelf()) return;
    // Turned on at a choice line, it chooses; otherwise it moves on once the line is shown.
    auto model = currentModel();
    if (model && model->contentType == DialogueModel::ContentType::Select)
        _uiSelect->onActivate(model->chapter, model->id);
    else
        _autoPlay->play(false);
}

}  // namespace features
