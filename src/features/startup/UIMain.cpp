#include "features/startup/UIMain.h"

#include <algorithm>
#include <cctype>

#include "features/gear/logic/EnchantLogic.h"
#include "features/home/screens/UIBottomMenu.h"
#include "features/social/chat/logic/ChatLogic.h"

#include "features/corvane/logic/EngineLogic.h"

#include "engine/animation/Animator.h"
#include "engine/audio/Audio.h"
#include "engine/camera/CameraRig.h"
#include "engine/core/Random.h"
#include "engine/device/Device.h"
#include "engine/input/Input.h"
#include "engine/layout/RectTransform.h"
#include "engine/render/Canvas.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Time.h"
#include "engine/scene/World.h"
#include "engine/text/Label.h"
#include "engine/widgets/Image.h"
#include "engine/widgets/Slider.h"
#include "features/battle/battle/engine/CombatMain.h"
#include "features/battle/screens/UIBattleResultBase.h"
#include "features/battle/view/CombatCameraManager.h"
#include "features/contents/islands/logic/IslandsLogic.h"
#include "features/contents/towers/logic/LevelTowerLogic.h"
#include "features/missions/screens/UIGuideManager.h"
#include "features/platform/AmbriskManager.h"
#include "features/player/data/ContentsDataSet.h"
#include "features/player/data/PlayerDataSet.h"
#include "features/player/logic/PlayerLogic.h"
#include "features/rewards/screens/recruit/GachaDirection.h"
#include "features/stage/data/PlayerStageInfo.h"
#include "features/startup/TitlePopups.h"
#include "features/startup/logic/GameOptionManager.h"
#include "foundation/core/Locale.h"
#include "foundation/core/Lock.h"
#include "foundation/core/Log.h"
#include "foundation/core/TimeControl.h"
#include "foundation/core/ZUtil.h"
#include "foundation/session/LoadingManager.h"
#include "foundation/session/SceneManager.h"
#include "foundation/session/SoundManager.h"
#include "foundation/ui/UIManager.h"
#include "foundation/ui/UIPopupLayer.h"

namespace startup {
using foundation::Locale;
using foundation::Lock;
using foundation::LockKey;
using foundation::Log;
using foundation::SceneManager;
using foundation::SceneType;
using foundation::SoundManager;
using foundation::SoundType;

// Power-saving view.

std::string UISafeMode::batteryText(float level) { return foundation::ZUtil::commaNotation(level * 100, 2) + "%"; }

void UISafeMode::OnCreate() { gameObject().setActive(false); }

void UISafeMode::OnActivate() {
    _isMultiTouch = false;
    if (_characterObjList.size() > 0) {
        auto pick =
            static_cast<long long>(engine::Random::current().range(0, static_cast<int>(_characterObjList.size())));
        for (long long i = 0; i < static_cast<long long>(_characterObjList.size()); ++i)
            _characterObjList[i].setActive(i == pick);
    }
    gameObject().setActive(true);
    if (UIMain::instance) _refresh = UIMain::instance->startRoutine(BuildEnumerator());
}

engine::Routine UISafeMode::BuildEnumerator() {
    auto self = handle<UISafeMode>();
    while (auto* view = self.tryGet()) {
        // A device that cannot tell its battery (a desktop) reports -1: then the battery is not shown at all.
        float level = engine::Device::current().batteryLevel();
        bool known = level >= 0;
        if (view->_batterySlider) {
            view->_batterySlider->gameObject().setActive(known);
            view->_batterySlider->setValue(std::clamp(level, 0.f, 1.f));
        }
        if (view->_batteryText) {
            view->_batteryText->gameObject().setActive(known);
            view->_batteryText->setText(known ? batteryText(level) : std::string());
        }
        if (view->_timeText)
            view->_timeText->setText(foundation::TimeControl::ConvertDateTimeToStr(
                foundation::TimeStrType::HH_mm, foundation::TimeControl::deviceNow()));
        // The stage being played.
        if (view->_stageText)
            view->_stageText->setText(foundation::ZUtil::commaNotation(
                features::CombatMain::isInit() ? features::CombatMain::m_curStageIdx() : 0));
        co_await engine::seconds(1.f);
    }
}

void UISafeMode::OnDeactivate() {
    if (_refresh.valid()) _refresh.stop();
    _refresh = {};
    _isMultiTouch = false;
    gameObject().setActive(false);
}

void UISafeMode::OnClickCloseBtn() {
    float t = static_cast<float>(engine::Time::time);
    if (t - lastTouchTime < 1) {
        GameSafeModeLogic::SetActiveSafeMode(false);
        Log::d("UISafeMode Close");
    } else {
        Log::w("#Safe - UISafeMode - touch 1");
        lastTouchTime = t;
    }
}

// UI root.

void UIMain::awake() {
    instance = this;
    features::CombatCameraManager::belowTransformTopPos = [] {
        return instance ? instance->GetBelowTransformTopPos().y : 0.f;
    };
    features::CombatCameraManager::battleInfoTransformTopPos = [] {
        return instance ? instance->GetBattleInfoTransformTopPos() : 0.f;
    };
    SceneManager::checkInit();
    GameSafeModeLogic::hooks().showView = [](bool on) {
        if (!instance || !instance->uiSafeMode) return;
        if (on)
            instance->uiSafeMode->OnActivate();
        else
            instance->uiSafeMode->OnDeactivate();
    };
    // Power saving waits for a story scene to end.
    GameSafeModeLogic::hooks().cutscenePlaying = [] { return features::ContentsDataSet::isCutscenePlaying(); };
    // The stage is not drawn under power saving, under a page without the stage behind it, or under a story scene.
    auto stageCamera = [](bool on) {
        if (auto* cameras = features::CombatCameraManager::battleRig.tryGet()) cameras->SetStageCamEnable(on);
    };
    GameSafeModeLogic::hooks().setStageCamEnable = stageCamera;
    UIManager::hooks().setStageCamEnable = stageCamera;
    UIBase::uiRootHost = [] { return static_cast<engine::Component*>(instance); };
    // As the root is made (the scene's references are set before it wakes): the layers go to the screen manager,
    // then the power-saving view, the recruitment reveal and the guide arrow are set up, and the touch-to-start
    // label is written.
    buildLayers();
    if (uiSafeMode) uiSafeMode->OnCreate();
    gachaDirection = features::GachaDirection::Create(gameObject());
    features::UIGuideArrow::Create(gameObject());
    if (txtTouchToStart) txtTouchToStart->setText(Locale::get("TITLE.TOUCH_TO_START", "Touch_To_Start"));
}

void UIMain::onDestroy() {
    if (instance != this) return;
    instance = nullptr;
    features::CombatCameraManager::belowTransformTopPos = nullptr;
    features::CombatCameraManager::battleInfoTransformTopPos = nullptr;
}

void UIMain::buildLayers() {
    auto* layersRoot = gameObject().find("Layers");
    if (!layersRoot) return;
    // The screens' layers draw on a canvas of their own, which the power-saving view switches off beside it.
    layersRoot->getOrAddComponent<engine::Canvas>();
    UIManager::hooks().setMainCanvasEnabled = [](bool on) {
        auto* layers = instance ? instance->gameObject().find("Layers") : nullptr;
        if (auto* canvas = layers ? layers->getComponent<engine::Canvas>() : nullptr) canvas->setEnabled(on);
    };
    layerDataArray.clear();
    std::vector<UIManager::LayerEntry> layers;
    for (auto layer : engine::enumValues<UI::Layer>()) {
        auto* obj = layersRoot->find(engine::enumName(layer));
        if (!obj) obj = engine::GameObject::create(engine::enumName(layer), layersRoot).get();
        layerDataArray.push_back({layer, obj});
        layers.push_back({layer, obj});
    }
    std::vector<UIPopupLayer*> depths;
    if (auto* popups = layersRoot->find("LayerPopups"))
        for (auto& child : popups->children())
            if (auto* d = child->getComponent<UIPopupLayer>()) depths.push_back(d);
    UIManager::initLayer(layers, depths);
    // The system messages (a failed exchange, a restart) are answered even over a scene loaded after this one, and
    // the toasts show over everything too: the title a logout loads again comes after this scene.
    for (auto layer : {UI::Layer::Toast, UI::Layer::System})
        if (auto* obj = layersRoot->find(engine::enumName(layer)))
            obj->getOrAddComponent<engine::Canvas>().overScenes = true;
    // The loading overlays cover every screen: they live on the loading layer. A stage change's fade is the
    // exception: it hides only the battle while its field is rebuilt, so it lies under every screen, and a page or
    // popup open over the battle neither darkens nor loses a tap to a stage that changes behind it.
    if (auto* loading = layersRoot->find(engine::enumName(UI::Layer::Loading))) {
        foundation::LoadingManager::createIn(*loading);
        if (auto* stageFade = loading->find("LoadingManager/StageLoading")) {
            stageFade->setParent(layersRoot, false);
            stageFade->setAsFirstSibling();
        }
    }
}

namespace {
// The title logo fades in over the stage, and fades out once the voyage starts; its touch area goes with the first
// moment of the way out, so that nothing taps the start a second time while it fades. Where no touch starts the
// voyage the title is not shown: the layer only fades, with neither the title nor its touch area. Until a clip is
// asked for, the layer shows nothing.
const char* kLogoAnimator = R"({"parameters": {"logo_show": "Trigger", "logo_out": "Trigger",
    "logo_onlyfade": "Trigger"},
  "clips": {
    "idle": {"length": 0.1, "curves": [
      {"path": "", "property": "Alpha", "keys": [[0, 0], [0.1, 0]]},
      {"path": "_title", "property": "Active", "keys": [[0, 0], [0.1, 0]]},
      {"path": "_touchBtn", "property": "Active", "keys": [[0, 0], [0.1, 0]]}]},
    "show": {"length": 0.6, "curves": [
      {"path": "", "property": "Alpha", "keys": [[0, 0], [0.6, 1]]},
      {"path": "_title", "property": "Active", "keys": [[0, 1], [0.6, 1]]},
      {"path": "_touchBtn", "property": "Active", "keys": [[0, 1], [0.6, 1]]}]},
    "onlyfade": {"length": 0.6, "curves": [
      {"path": "", "property": "Alpha", "keys": [[0, 0], [0.6, 1]]},
      {"path": "_title", "property": "Active", "keys": [[0, 0], [0.6, 0]]},
      {"path": "_touchBtn", "property": "Active", "keys": [[0, 0], [0.6, 0]]}]},
    "out": {"length": 0.5, "curves": [
      {"path": "", "property": "Alpha", "keys": [[0, 1], [0.5, 0]]},
      {"path": "_touchBtn", "property": "Active", "keys": [[0, 0], [0.5, 0]]}]}},
  "layers": [{"name": "logo", "default": "idle",
    "states": [{"name": "idle", "clip": "idle"}, {"name": "logo_show", "clip": "show"},
               {"name": "logo_out", "clip": "out"}, {"name": "logo_onlyfade", "clip": "onlyfade"}],
    "transitions": [{"from": "any", "to": "logo_show", "conditions": [["logo_show", "If"]]},
                    {"from": "any", "to": "logo_onlyfade", "conditions": [["logo_onlyfade", "If"]]},
                    {"from": "any", "to": "logo_out", "conditions": [["logo_out", "If"]]}]}]})";

// The stage's frame: the heads-up layers fade away and back. The way back from a return to base dips and comes up
// again; the "top" keys move only the layer of the stage's heads-up display.
const char* kFrameAnimator = R"({"parameters": {"hide": "Trigger", "show": "Trigger", "return": "Trigger",
    "show_top": "Trigger", "hide_top": "Trigger"},
  "clips": {
    "hide": {"length": 0.4, "curves": [
      {"path": "Frame", "property": "Alpha", "keys": [[0, 1], [0.4, 0]]},
      {"path": "Top", "property": "Alpha", "keys": [[0, 1], [0.4, 0]]}]},
    "show": {"length": 0.4, "curves": [
      {"path": "Frame", "property": "Alpha", "keys": [[0, 0], [0.4, 1]]},
      {"path": "Top", "property": "Alpha", "keys": [[0, 0], [0.4, 1]]}]},
    "return": {"length": 0.6, "curves": [
      {"path": "Frame", "property": "Alpha", "keys": [[0, 1], [0.3, 0], [0.6, 1]]},
      {"path": "Top", "property": "Alpha", "keys": [[0, 1], [0.3, 0], [0.6, 1]]}]},
    "show_top": {"length": 0.4, "curves": [{"path": "Top", "property": "Alpha", "keys": [[0, 0], [0.4, 1]]}]},
    "hide_top": {"length": 0.4, "curves": [{"path": "Top", "property": "Alpha", "keys": [[0, 1], [0.4, 0]]}]}},
  "layers": [{"name": "frame", "default": "idle",
    "states": [{"name": "idle"}, {"name": "Hide", "clip": "hide"}, {"name": "Show", "clip": "show"},
               {"name": "Return", "clip": "return"}, {"name": "Show_Top", "clip": "show_top"},
               {"name": "Hide_Top", "clip": "hide_top"}],
    "transitions": [{"from": "any", "to": "Hide", "conditions": [["hide", "If"]]},
                    {"from": "any", "to": "Show", "conditions": [["show", "If"]]},
                    {"from": "any", "to": "Return", "conditions": [["return", "If"]]},
                    {"from": "any", "to": "Show_Top", "conditions": [["show_top", "If"]]},
                    {"from": "any", "to": "Hide_Top", "conditions": [["hide_top", "If"]]}]}]})";
}  // namespace

void UIMain::start() {
    uiCanvasGroup = &gameObject().getOrAddComponent<engine::CanvasGroup>();
    if (logoObj) {
        logoCanvasGroup = &logoObj->getOrAddComponent<engine::CanvasGroup>();
        static auto logoController = engine::AnimatorController::parse(kLogoAnimator);
        logoAnimator = &logoObj->getOrAddComponent<engine::Animator>();
        logoAnimator->setController(logoController);
    }
    if (auto* layers = gameObject().find("Layers")) {
        // The layers the frame's clips fade take their alpha from a group of their own.
        for (auto layer : {UI::Layer::Frame, UI::Layer::Top})
            if (auto* obj = layers->find(engine::enumName(layer))) obj->getOrAddComponent<engine::CanvasGroup>();
        static auto frameController = engine::AnimatorController::parse(kFrameAnimator);
        _frameAnimator = &layers->getOrAddComponent<engine::Animator>();
        _frameAnimator->setController(frameController);
    }
    ActiveLogoCanvas(false);
    startRoutine(startSequence());
}

engine::Routine UIMain::startSequence() {
    co_await engine::nextFrame();
    mainCanvasScaler = foundation::GameScreen::canvasScalerValue;
    co_await engine::whileTrue([] { return Lock::onLock(LockKey::LocaleFlow); });
    UIManager::preload();
}

void UIMain::ShowStageMainUI(FrameAnimKey key, std::function<void()> cb) {
    if (key == FrameAnimKey::NONE) {
        Log::w("[UIMain] ShowStageMainUI() key is NONE");
        return;
    }
    _frameAnimCb = std::move(cb);
    if (_frameAnimator) {
        _frameAnimator->rebind();
        std::string trigger(engine::enumName(key));
        std::transform(trigger.begin(), trigger.end(), trigger.begin(),
                       [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
        _frameAnimator->setTrigger(trigger);
    }
    startRoutine(frameAnimation(key));
}

engine::Routine UIMain::frameAnimation(FrameAnimKey key) {
    // The callback is due once the clip has played through, or at 0.8015 of the way back from a return to base.
    co_await engine::endOfFrame();
    float threshold = key == FrameAnimKey::Return ? 0.8015f : 1.0f;
    while (_frameAnimator && _frameAnimator->currentState(0).normalizedTime <= threshold) co_await engine::nextFrame();
    if (auto cb = _frameAnimCb) cb();
}

void UIMain::ActiveLogoCanvas(bool flag) {
    if (uiCanvasGroup) uiCanvasGroup->interactable = !flag;
    // The label was written when the UI came up, before the sign-in brought the servers' texts; as the layer shows
    // again (after the opening's story, at each start) it speaks with the texts the game speaks with now.
    if (flag && txtTouchToStart) txtTouchToStart->setText(Locale::get("TITLE.TOUCH_TO_START", "Touch_To_Start"));
    if (logoObj) logoObj->setActive(flag);
}

void UIMain::PlayTitleLogoStart() {
    ActiveLogoCanvas(true);
    for (auto& logo : logoList) {
        if (logo.language != Locale::getCurLocaleLang()) continue;
        if (logoImg) logoImg->setSprite(logo.logoSpr);
        if (whiteLogoImg) whiteLogoImg->setSprite(logo.whiteSpr);
        break;
    }
    logoTrigger = LOGO_SHOW_TRIGGER;
    // A way out asked for while the layer was down (a start with no touch) must not cut this showing short.
    if (logoAnimator) {
        logoAnimator->resetTrigger(LOGO_OUT_TRIGGER);
        logoAnimator->setTrigger(logoTrigger);
    }
}

void UIMain::PlayTitleLogoOnlyFade() {
    logoTrigger = LOGO_ONLYFADE_TRIGGER;
    if (logoAnimator) {
        logoAnimator->resetTrigger(LOGO_OUT_TRIGGER);
        logoAnimator->setTrigger(logoTrigger);
    }
}

void UIMain::PlayTitleLogoOut() {
    // The layer stays up while the logo fades; the stage start takes it down once the voyage has begun.
    logoTrigger = LOGO_OUT_TRIGGER;
    if (logoAnimator) {
        logoAnimator->resetTrigger(LOGO_SHOW_TRIGGER);
        logoAnimator->resetTrigger(LOGO_ONLYFADE_TRIGGER);
        logoAnimator->setTrigger(logoTrigger);
    }
    if (uiCanvasGroup) uiCanvasGroup->interactable = true;
}

void UIMain::TestTouchToStart() {
    Lock::end(LockKey::stage_init_flow);
    UIManager::show(UI::Type::BottomMenu, UIBottomMenu::MakeParam(false), false);
    UIManager::show(UI::Type::EnumInfo, nullptr, false);
    GameSafeModeLogic::Init();
}

void UIMain::TestCanvasEnable() {
    if (auto* canvas = mainCanvas ? mainCanvas->getComponent<engine::Canvas>() : nullptr)
        canvas->setEnabled(!canvas->enabled());
}

engine::Routine UIMain::appear(bool flag, float duration) {
    auto* group = uiCanvasGroup;
    if (!group) co_return;
    group->interactable = false;
    if (flag) {
        group->alpha = 0;
        while (group->alpha < 1) {
            group->alpha += engine::Time::deltaTime / duration;
            co_await engine::nextFrame();
        }
        group->alpha = 1;
        group->interactable = true;
    } else {
        group->alpha = 1;
        while (group->alpha > 0) {
            group->alpha -= engine::Time::deltaTime / duration;
            co_await engine::nextFrame();
        }
        group->alpha = 0;
    }
}

namespace {
/// The battle's world point at the screen's horizontal centre, `height` design units above the bottom edge.
engine::Vec2 battlePointAbove(float height) {
    auto* cameras = features::CombatCameraManager::firstActive();
    auto* cam = cameras ? cameras->mainCam() : nullptr;
    if (!cam) return {};
    auto bottom = cameras->GetWorldPosFromViewport(0.5f, 0);
    auto s = cam->worldToScreen(bottom);
    auto w = cam->screenToWorld({s.x, s.y + height});
    return {w.x, w.y};
}
}  // namespace

engine::Vec2 UIMain::GetBelowTransformTopPos() {
    float h = 0;
    if (mainBelowRect)
        if (auto* rt = mainBelowRect->getComponent<engine::RectTransform>()) h = rt->worldRect().h;
    return battlePointAbove(h);
}

float UIMain::GetBattleInfoTransformTopPos() { return battlePointAbove(318).y; }

void UIMain::firstPage() {
    auto player = features::PlayerDataSet::getPlayer();
    if (!player || player->name.empty() || player->return_count < 1) return;
    if (!UIManager::isTutorialReturnChk && UIManager::isFirstInPageChk) {
        UIManager::eventUpdateCheck();
        UIManager::isFirstInPageChk = false;
        features::IslandsLogic::AutoClaimIncomeOnLogin();
        features::LevelTowerLogic::AutoClaimChestMakeupOnLogin();
    }
}

// Game root.

const char* GameMain::playTimeEvent(int64_t seconds) {
    switch (seconds) {
        case 3600:
            return "playtime_001";
        case 7200:
            return "playtime_002";
        case 10800:
            return "playtime_003";
        case 18000:
            return "playtime_005";
        case 36000:
            return "playtime_010";
        case 180000:
            return "playtime_050";
        default:
            return nullptr;
    }
}

engine::RoutineHandle GameMain::run(engine::Routine routine) {
    if (instance) return instance->startRoutine(std::move(routine));
    return UIManager::run(std::move(routine));
}

void GameMain::awake() { SceneManager::checkInit(); }

void GameMain::onDestroy() {
    if (instance != this) return;
    instance = nullptr;
    features::PlayerLogic::StopAutoSave();
    features::PlayerLogic::setAutoSaveHost(nullptr);
}

void GameMain::start() {
    instance = this;
    features::PlayerLogic::setAutoSaveHost(this);
    audioMixer = [](const std::string& parameter, float db) { engine::Audio::setGroupVolume(parameter, db); };
    SoundManager::init(*this, audioMixer);
    // The battle scene's root opens the session's first stage.
    SceneManager::load(SceneType::combat);
    GameOptionManager::Init();
    if (UIMain::instance) UIMain::instance->ShowStageMainUI(FrameAnimKey::Hide);
    engine::Audio::configurationChanged().add(*this,
                                              [this](bool deviceWasChanged) { CheckAudioSetting(deviceWasChanged); });
    SetAllSoundType(PopupAmbriskAgree::globalVolume == 0);
    // The start's fade stays up: the first stage lifts it once its ship and crew are in place, or the opening
    // cutscene once its scene is in.
}

void GameMain::SetAllSoundType(bool mute) {
    PopupAmbriskAgree::setGlobalVolume(1);
    for (auto t : {SoundType::BGM, SoundType::Effect, SoundType::Cutscene}) SoundManager::SetMute(t, mute, true);
    GameOptionManager::SetCombatVoiceEnable(!mute);
}

void GameMain::update() {
    if (!SceneManager::checkSceneActive(SceneType::Cutscene) && engine::Input::backPressed()) UIManager::onBack();
    if (engine::Input::pointerPressed()) GameSafeModeLogic::ResetSafeTime();
}

void GameMain::CheckAudioSetting(bool deviceWasChanged) {
    Log::d(deviceWasChanged ? "Device was changed" : "Reset was called");
    if (deviceWasChanged) return;
    SoundManager::SetVolumeSetting();
    SoundManager::stop(SoundType::BGM);
    SoundManager::replay(SoundType::BGM);
}

void GameMain::onApplicationPause(bool paused) {
    Log::d(std::string("Application Pause: ") + (paused ? "True" : "False"));
    if (!paused) SoundManager::SetVolumeSetting();
}

void GameMain::onApplicationQuit() {
    if (SoundManager::GetMute(SoundType::BGM) && SoundManager::GetMute(SoundType::Effect) &&
        SoundManager::GetMute(SoundType::Cutscene))
        PopupAmbriskAgree::setGlobalVolume(0);
}

void GameMain::PlayOnGameStart() {
    startRoutine(features::EngineLogic::AddMana());
    features::EnchantLogic::initAutoEnchant();
    features::EngineLogic::initAutoReinforce();
    features::ChatLogic::ChatLoadFirst();
    features::PlayerLogic::startAutoSave(60);
    startRoutine(SavePlayTimeEnumerator());
}

engine::Routine GameMain::SavePlayTimeEnumerator() {
    while (true) {
        co_await engine::seconds(1.f);
        auto info = features::PlayerDataSet::getPlayerStageInfo();
        if (!info) continue;
        info->PlayTime += 1;
        if (auto* event = playTimeEvent(info->PlayTime)) platform::PluginManager::LogEvent(event, false);
    }
}

}  // namespace startup
