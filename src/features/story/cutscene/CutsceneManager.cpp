/*
 * Loads the template of the cutscene picked by ContentsDataSet::playCutsceneId, runs it and brings
 * the game back afterwards. CutsceneManager instantiates the template in a routine begun in start,
 * joins it to its CutsceneController and the dialogue view, then loads the line voices. From there
 * the timeline leads: its signals reach the controller, which pauses it when dialogue starts and
 * resumes it through restart. A failed load, a skip and the closing signal all arrive at
 * CutsceneManager::cutsceneFinish, which undoes what CutsceneLoadSuccess switched off. The smaller
 * components make, dress and move the template's figures, or pass template values on to an
 * animator or a label.
 */
#include "features/story/cutscene/CutsceneManager.h"

#include "engine/animation/Animator.h"
#include "engine/animation/SkeletonAnimation.h"
#include "engine/animation/Timeline.h"
#include "engine/animation/Tween.h"
#include "engine/audio/Audio.h"
#include "engine/camera/CameraRig.h"
#include "engine/scene/GameObject.h"
#include "engine/widgets/EventSystem.h"
#include "engine/widgets/Image.h"
#include "features/battle/battle/engine/CombatMain.h"
#include "features/battle/view/FigureProvider.h"
#include "features/captain/data/CaptainDataSet.h"
#include "features/captain/data/PlayerCaptain.h"
#include "features/captain/screens/SDManager.h"
#include "features/missions/data/MissionDataSet.h"
#include "features/platform/AmbriskManager.h"
#include "features/player/data/ContentsDataSet.h"
#include "features/player/data/PlayerDataSet.h"
#include "features/story/cutscene/CutsceneTracks.h"
#include "features/story/cutscene/UIDialogue.h"
#include "features/story/logic/CutsceneLogic.h"
#include "foundation/assets/ResourceManager.h"
#include "foundation/core/Locale.h"
#include "foundation/core/Log.h"
#include "foundation/core/Setting.h"
#include "foundation/session/SceneManager.h"
#include "foundation/session/SoundManager.h"
#include "foundation/ui/BGScroll.h"
#include "foundation/ui/UIManager.h"

namespace features {

using foundation::Locale;
using foundation::Log;
using foundation::SoundManager;
using foundation::SoundType;

namespace {
/// The captain's gender as the captain record names it: "Male", "Female" or nothing.
std::string captainGender() {
    // An unset gender gives the same empty result as no captain, so a caller has to treat an empty
    // string as a case of its own.
    auto captain = PlayerDataSet::GetPlayerCaptain();
    if (!captain || captain->captainView->gender == CaptainGender::NONE) return {};
    return engine::enumName(captain->captainView->gender);
}
}  // namespace

// ---- the manager

void CutsceneManager::awake() {
    _instance = this;
    _illustDic.clear();
    uiDialogue->onCreate();
    _skinPopup->onCreate();
    _skinPopup->gameObject().setActive(false);
    if (auto* events = gameObject().getComponent<engine::EventSystem>())
        _cutsceneEventSystem = events->handle<engine::EventSystem>();
}

void CutsceneManager::onDestroy() {
    // The pointer is cleared just when it is still this object's, so a manager that woke up later
    // keeps its place.
    if (_instance == this) _instance = nullptr;
}

void CutsceneManager::start() { startRoutine(startSequence()); }

// The voices are requested after the template has been handled, so the picture does not wait for
// the sound.
engine::Routine CutsceneManager::startSequence() {
    co_await LoadCutscene();
    LoadDialogueVoice();
}

engine::Routine CutsceneManager::LoadCutscene() {
    platform::PluginManager::LogEvent("log_cutscene_play", false);
    // The scene's own event system runs in test play and is switched off in the game.
    if (auto* events = _cutsceneEventSystem.tryGet()) events->setEnabled(*isTestPlay);
    int id = ContentsDataSet::playCutsceneId;
    // The callback writes this flag by reference. That holds because the flag lives in the
    // routine's frame, which stays in place while the load is awaited.
    bool made = false;
    co_await ResourceManager::procInstantiateAsync("cutscene/prefab/Cutscene" + std::to_string(id) + ".prefab",
                                                   [this, &made](engine::GameObject* obj) {
                                                       made = true;
                                                       CutsceneLoadSuccess(obj);
                                                   });
    // When the callback never ran, the null object takes the failure branch there, so a missing
    // prefab still ends the cutscene.
    if (!made) CutsceneLoadSuccess(nullptr);
}

void CutsceneManager::CutsceneLoadSuccess(engine::GameObject* loaded) {
    int id = ContentsDataSet::playCutsceneId;
    // A cutscene that cannot play ends at once through the usual end, so the battle and the screens come back.
    _isBeforeBGMState = SoundManager::GetMute(SoundType::BGM);
    // The music's mute state is read before this check because cutsceneFinish writes it back on
    // the failure paths too.
    if (!loaded) {
        Log::e("CutsceneManager::[Cutscene " + std::to_string(id) + "] is NOT EXIST");
        cutsceneFinish();
        return;
    }
    auto* controller = loaded->getComponent<CutsceneController>();
    if (!controller) {
        Log::e("Cutscene Play error. controller is null");
        // The template is already in the scene here, so it is removed before the cutscene ends.
        loaded->destroy();
        cutsceneFinish();
        return;
    }
    _cutsceneController = controller->handle<CutsceneController>();
    // The controller is wired first: the timeline's signals, the jolts and the scrolling
    // backgrounds are set up before the template is placed and activated.
    controller->init(*this);
    loaded->setParent(&*cutsceneParent);
    loaded->setLocalPosition({0, 0, 0});
    loaded->setActive(true);
    uiDialogue->init(id, *this, *controller);
    uiDialogue->onActivate();
    // Test play leaves here with the battle, the stage cameras, the screens and the music
    // untouched; cutsceneFinish has a matching early return, and the two must stay in step.
    if (isTestPlay) {
        Locale::init();
        return;
    }
    // These four switches are turned back in cutsceneFinish; one added here needs its counterpart
    // there.
    CombatMain::ChangePlayState(false);
    if (UIManager::hooks().setStageCamEnable) UIManager::hooks().setStageCamEnable(false);
    UIManager::setAllUIActive(false);
    SoundManager::SetMute(SoundType::BGM, true, false);
}

std::string CutsceneManager::voicePath(int cutsceneId, int lineId, int speakerId) {
    std::string language;
    if (foundation::Setting::buildType == foundation::BuildType::ambrisk) {
        language = "chinese";
    } else {
        auto lang = Locale::getCurLocaleLang();
        language = lang == foundation::Language::Japanese ? "japanese"
                   : lang == foundation::Language::Korean ? "korean"
                                                          : "english";
    }
    std::string path = "cutscene/dialogue_voice/" + language + "_cutscene_" + std::to_string(cutsceneId) + "_" +
                       std::to_string(lineId);
    if (speakerId == 1000 || speakerId == 1034 || speakerId == 1035) {
        // The male voice speaks for a player without a captain and for a male captain, the female one otherwise.
        auto captain = PlayerDataSet::GetPlayerCaptain();
        bool male = !captain || !captain->captainView || captain->captainView->gender == CaptainGender::Male;
        return path + (male ? "_male.mp3" : "_female.mp3");
    }
    return path + ".mp3";
}

void CutsceneManager::LoadDialogueVoice() {
    // Emptied before the chapter check, so a chapter without voices cannot find a clip under an
    // old line id.
    _voiceDic.clear();
    int id = ContentsDataSet::playCutsceneId;
    if (id > 3) return;  // only the opening chapters are voiced
    // Each line's voice loads on its own, the line's id going with it; a line whose clip is missing has no voice.
    auto self = handle<CutsceneManager>();
    for (auto& line : ContentsDataSet::GetCutsceneDialogueModelList(id)) {
        int lineId = line->id;
        auto missing = [lineId] { Log::e("CutsceneManager::[Dialogue " + std::to_string(lineId) + "] is NOT EXIST"); };
        // The package keeps sounds under their names without the extension.
        auto path = voicePath(id, lineId, line->speaker_id);
        // The cut at the last dot turns "..._15_male.mp3" into "..._15_male". The line id travels
        // as the load's parameter and must stay a plain int, since the any_cast below throws on
        // another type.
        ResourceManager::loadAsset<engine::AudioClip>(
            path.substr(0, path.rfind('.')), lineId,
            [self, missing](ResourceManager::Param param, std::shared_ptr<const engine::AudioClip> clip) {
                // A clip can arrive after the scene has gone; the handle then gives null and the
                // clip is dropped.
                auto* manager = self.tryGet();
                if (!manager) return;
                if (!clip) return missing();
                manager->_voiceDic[std::any_cast<int>(param)] = std::move(clip);
            },
            [missing](const std::string&) { missing(); });
    }
}

void CutsceneManager::dialoguePlay() { uiDialogue->play(); }

// The one place where a cutscene ends. The flag is set before anything else is done, so a call
// that comes back in from the steps below returns at once.
void CutsceneManager::cutsceneFinish() {
    if (_finished) return;  // a skip and the timeline's own end may both arrive
    _finished = true;
    // The dialogue is closed in test play as well; what follows touches the game and is skipped
    // there.
    uiDialogue->onDeactivate();
    if (isTestPlay) return;
    // A battle in its ready state is not set playing, but the play lock is released in either
    // case.
    if (!CombatMain::IsReadyState()) CombatMain::ChangePlayState(true);
    CombatMain::playStateLock = false;
    foundation::SceneManager::unload(foundation::SceneType::Cutscene);
    if (UIManager::hooks().setStageCamEnable) UIManager::hooks().setStageCamEnable(true);
    UIManager::setAllUIActive(true);
    CutsceneLogic::CutsceneFinish();
    // The saved state is written back rather than a plain unmute, so music that was muted before
    // the cutscene stays muted.
    SoundManager::SetMute(SoundType::BGM, _isBeforeBGMState, false);
    MissionDataSet::PlayMissionToast();
}

bool CutsceneManager::PlayDialogueVoice(int dialogueId) {
    if (SoundManager::GetMute(SoundType::Cutscene)) return false;
    auto it = _voiceDic.find(dialogueId);
    if (it == _voiceDic.end() || !it->second || !_voiceAudioSource) return false;
    // All lines share one source, so the previous line is cut off before the next begins.
    _voiceAudioSource->stop();
    _voiceAudioSource->clip = it->second;
    _voiceAudioSource->play();
    return true;
}

void CutsceneManager::StopDialogueVoice() {
    if (_voiceAudioSource) _voiceAudioSource->stop();
}

engine::SpriteRef CutsceneManager::getHeroThumbnail(int heroId, int faceId) const {
    if (isTestPlay) return nullptr;
    // The id goes through portraitOf first, so speaker 1036 is looked up as 1001 while the face
    // number stays the same.
    return ResourceManager::getHeroDialogueThumbnail(portraitOf(heroId), faceId);
}

void CutsceneManager::showAskSkipPopup() {
    _skinPopup->open(PopupCommon::makeParam(CommonPopupType::YesOrNo, Locale::get("CUTSCENE.SKIP_DESC"),
                                            [this] { afterAskSkipComfirm(); }));
}

void CutsceneManager::afterAskSkipComfirm() {
    platform::AmbriskManager::TrackingEvent("B0047", true);
    _skinPopup->gameObject().setActive(false);
    // Both branches end in the manager's cutsceneFinish; the direct call serves a skip confirmed
    // while no controller exists, such as before the template has loaded.
    if (auto* controller = _cutsceneController.tryGet())
        controller->cutsceneFinish();
    else
        cutsceneFinish();
}

// ---- the template root

void CutsceneController::init(CutsceneManager& manager) {
    _cutsceneManager = manager.handle<CutsceneManager>();
    // The director is looked for on the object named "timeline", so a template has to keep that
    // name.
    if (auto* timeline = gameObject().find("timeline")) {
        if (auto* d = timeline->getComponent<engine::TimelineDirector>())
            _director = d->handle<engine::TimelineDirector>();
    }
    // Without a director init just logs this and goes on with the figures and backgrounds; restart
    // and the pause in dialoguePlay then do nothing.
    if (!_director) {
        Log::e("[CutsceneController] the template has no timeline");
    } else {
        // The timeline's signals name the controller's two steps.
        _director->onSignal.add(*this, [this](engine::TimelineDirector&, const engine::TimelineMarker& marker) {
            // Markers are matched by their exact text, so renaming one in a template cuts its link
            // to the step; other names pass without effect here.
            if (marker.name == "dialoguePlay") dialoguePlay();
            if (marker.name == "cutsceneFinish") cutsceneFinish();
        });
    }
    // The template's own moves: a jolt for every figure, which tween tracks start by the figure's name.
    for (auto* figure : gameObject().getComponentsInChildren<CutsceneSkeletonObject>(true)) {
        auto& player = figure->gameObject().getOrAddComponent<engine::TweenPlayer>();
        auto& o = figure->gameObject();
        // A figure at scale 1 grows to 1.08 in 0.12 seconds and, with two yoyo loops, shrinks back
        // in another 0.12. The target is worked out from the scale at this moment, and the tween
        // stays paused until a tween track restarts it by its id.
        auto jolt = engine::tween::scaleTo(o, o.localScale() * 1.08f, 0.12f);
        jolt->id = o.name();
        jolt->loops = 2;
        jolt->yoyo = true;
        jolt->pause();
        player.add(jolt);
        player.id = o.name();
    }
    for (auto* scroll : gameObject().getComponentsInChildren<BGScroll>(true)) {
        auto* image = scroll->gameObject().getComponent<engine::Image>();
        // A scroll that already has a TextureScroll is left alone, so none is added twice.
        // Otherwise the new component takes over the image's sprite and the image is switched off,
        // or the picture would be drawn by both.
        if (!image || scroll->gameObject().getComponent<engine::TextureScroll>()) continue;
        auto& texture = scroll->gameObject().addComponent<engine::TextureScroll>();
        texture.sprite = image->sprite();
        image->setEnabled(false);
    }
}

// Despite its name this carries on from the point where dialoguePlay paused the timeline; it does
// not go back to the beginning.
void CutsceneController::restart() {
    if (auto* d = _director.tryGet()) d->resume();
}

void CutsceneController::dialoguePlay() {
    if (auto* m = _cutsceneManager.tryGet()) m->dialoguePlay();
    if (auto* d = _director.tryGet()) d->pause();
}

void CutsceneController::cutsceneFinish() {
    if (auto* m = _cutsceneManager.tryGet()) m->cutsceneFinish();
}

void CutsceneController::testCaptainSD() {
    auto* skel = _playerSkeleton ? _playerSkeleton.get() : nullptr;
    if (!skel || !skel->valid()) {
        Log::e("Player Skeleton is null.");
        return;
    }
    // One skin joined from the first hair, costume and face, to see the parts fit together; a part the figure
    // lacks adds nothing.
    auto& skeleton = skel->skeleton();
    auto custom = std::make_shared<engine::Skin>();
    custom->name = "custom_skin";
    for (const char* part : {"f_hair_1", "f_costume_1", "face_1"})
        if (const auto* skin = skeleton.data().findSkin(part)) custom->addSkin(*skin);
    // The slots return to their setup pose after the skin is changed, because that is when they
    // pick up the new skin's attachments; the world transform is refreshed last to match.
    skeleton.setSkin(std::move(custom));
    skeleton.setSlotsToSetupPose();
    skeleton.updateWorldTransform();
}

// ---- template components

void CutsceneSkeletonObject::awake() {
    // The node's own key counts for ordinary figures; for the object named CAPTAIN_OBJ_NAME it is
    // replaced below.
    std::string key = *figure;
    // The captain stands in its gender's plain figure at once and is dressed in the player's look a frame later.
    bool captain = gameObject().name() == CAPTAIN_OBJ_NAME;
    if (captain)
        key = captainGender() == "Female" ? "captain/skeleton/playable_captain_female_SkeletonData.asset"
                                          : "captain/skeleton/playable_captain_male_SkeletonData.asset";
    if (key.empty()) return;
    // The source is a hook that may be unset; that ends the same way as an unknown key, with a log
    // line and no figure.
    auto data = FigureProvider::skeletonSource ? FigureProvider::skeletonSource(key) : nullptr;
    if (!data) {
        Log::e("[CutsceneSkeletonObject] no figure " + key);
        return;
    }
    auto* skel = gameObject().getComponent<engine::SkeletonGraphic>();
    if (!skel) skel = &gameObject().addComponent<engine::SkeletonGraphic>();
    skel->skeletonData = data;
    skel->scale = figureScale;
    // An animation the skeleton lacks is replaced by no animation. The fields are filled before
    // initialize, which builds the figure from them.
    skel->animationName = data->findAnimation(*startAnimation) ? *startAnimation : std::string();
    skel->initialize(true);
    if (!captain) return;
    if (PlayerDataSet::getPlayer()) {
        // A signed-in player wears their own look; one who has not made the captain yet (the prologue) the default
        // look that the captain creation starts from. The stand-in below is for the developer scenes alone.
        try {
            // If dressing throws, the plain figure set up above stays on stage and the cutscene
            // goes on.
            SDManager::loadCutsceneCaptainAsset(skel);
        } catch (const std::exception& e) {
            Log::e("Captain SD is test character", e.what());
        }
    } else if (!SDManager::testLoad) {
        // A cutscene played before anyone signed in (the developer scenes) dresses a stand-in captain once a run.
        CaptainDataSet::initTestCutscene();
        SDManager::setTestCutsceneCpatain(skel);
        Log::i("[CutsceneSkeletonObject] the captain wears the stand-in look");
        // SkeletonClip::CreatePlayable tests and sets this same flag, so whichever of the two runs
        // first does the dressing.
        SDManager::testLoad = true;
    }
}

void CutsceneSkeletonObject::start() {
    if (auto* s = gameObject().getComponentInChildren<engine::SkeletonAnimation>(true)) {
        skel_anim = s->handle<engine::SkeletonAnimation>();
        // A raw pointer into the skeleton's state, left null when there is no valid skeleton; the
        // Play methods test it before use.
        if (s->valid()) anim_state = &s->state();
    }
}

void CutsceneSkeletonObject::PlayMove() {
    // A figure without a "move" animation keeps doing what it did.
    if (anim_state && skel_anim->hasAnimation("move")) anim_state->setAnimation(0, "move", true);
}

void CutsceneSkeletonObject::PlayIdle() {
    if (!anim_state) return;
    // The empty animation with no mix time ends the current one at once, and the looping idle is
    // queued behind it.
    anim_state->setEmptyAnimation(0, 0);
    anim_state->addAnimation(0, "idle", true, 0);
}

void CutsceneSkeletonObject::PlayAttack() {
    if (!anim_state) return;
    // The attack runs once; the idle queued after it keeps the figure from stopping in its last
    // pose.
    anim_state->setAnimation(0, "attack", false);
    anim_state->addAnimation(0, "idle", true, 0);
}

// A turn sets the skeleton's own horizontal scale to one side; the figure's size is its graphic's scale.
void CutsceneSkeletonObject::SetLeftDir() {
    // The side is assigned, not multiplied, so two left turns in a row still leave the figure
    // facing left.
    if (auto* s = skel_anim.tryGet()) s->skeletonScale.x = -1;
}

void CutsceneSkeletonObject::SetRightDir() {
    if (auto* s = skel_anim.tryGet()) s->skeletonScale.x = 1;
}

void CutsceneCamObject::start() {
    if (auto* cam = gameObject().getComponent<engine::VirtualCamera>()) cine_cam = cam->handle<engine::VirtualCamera>();
}

void CutsceneCamObject::ChangeCamBlendTime(float) {}

void TimelineAnimatorControl::start() {
    if (auto* a = gameObject().getComponent<engine::Animator>()) _animator = a->handle<engine::Animator>();
}

void TimelineAnimatorControl::setAnimator() {
    auto* a = _animator.tryGet();
    if (!a) return;
    // Every name the template holds is set, an empty one too: the animator passes over a name it does not know.
    a->setTrigger(*_trigger);
    a->setFloat(*_float, _floatset);
    a->setBool(*_bool, _boolset);
    a->setInteger(*_int, _intset);
}

// Reads back what the label holds: after setText with m_DisableWordWrap on, that is the text with
// no-break spaces, not the string that was passed in.
std::string DialogText::text() const {
    auto* label = gameObject().getComponent<engine::Label>();
    return label ? label->text() : std::string();
}

void DialogText::setText(const std::string& value) {
    auto* label = gameObject().getComponent<engine::Label>();
    if (!label) return;
    if (!m_DisableWordWrap) {
        label->setText(value);
        return;
    }
    std::string out;
    // Going byte by byte is fine for UTF-8, where the value of a blank never occurs inside a
    // longer character.
    for (char c : value) out += c == ' ' ? std::string("\u00a0") : std::string(1, c);
    label->setText(out);
}

}  // namespace features
