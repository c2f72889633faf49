#include "features/startup/StartMain.h"

#include "engine/device/Device.h"
#include "engine/input/Input.h"
#include "engine/render/Canvas.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Time.h"
#include "engine/storage/PreferenceStore.h"
#include "engine/text/Label.h"
#include "engine/widgets/InputField.h"
#include "features/battle/battle/engine/CombatMain.h"
#include "features/home/screens/UIEnumInfo.h"
#include "features/platform/AmbriskManager.h"
#include "features/platform/notify/LocalNotificationManager.h"
#include "features/platform/sdk/PluginManager.h"
#include "features/player/data/PlayerDataSet.h"
#include "features/player/logic/PlayerLogic.h"
#include "features/stage/data/PlayerStageInfo.h"
#include "features/stage/screens/UIStageMain.h"
#include "features/startup/GameInit.h"
#include "features/startup/TitleMain.h"
#include "features/startup/logic/StartFlowLogin.h"
#include "foundation/core/BuildConfig.h"
#include "foundation/core/Locale.h"
#include "foundation/core/Lock.h"
#include "foundation/core/Log.h"
#include "foundation/core/Setting.h"
#include "foundation/core/TickGenerator.h"
#include "foundation/session/Comm.h"
#include "foundation/session/CommEvent.h"
#include "foundation/session/LoadingManager.h"
#include "foundation/session/SceneManager.h"
#include "foundation/ui/UIManager.h"

namespace startup {
using foundation::Lock;
using foundation::LockKey;
using foundation::Log;
using foundation::SceneManager;
using foundation::SceneType;
using platform::AmbriskManager;

void StartMain::awake() {
    // The version label starts empty as the object is made; the start routine writes the version.
    if (versionTxt) versionTxt->setText("");
}

void StartMain::onDestroy() {
    if (Instance == this) Instance = nullptr;
}

void StartMain::start() { startRoutine(startSequence()); }

engine::Routine StartMain::startSequence() {
    Instance = this;
    SetLoadingText("");
    AmbriskManager::TrackingEvent("A0001", true);
    startTime = static_cast<float>(engine::Time::unscaledTime);

    if (tmpUtil) tmpUtil->Init();
    foundation::GameScreen::initScreen(true);
    const auto& facts = engine::Device::current().facts();
    foundation::Setting::init({facts.uniqueId, facts.model, facts.operatingSystem, facts.systemMemoryMb,
                               facts.graphicsName, facts.graphicsMemoryMb, facts.systemLanguage, facts.culture},
                              // The language by its name, as the device's own language goes.
                              std::string(engine::enumName(foundation::Locale::getCurLocaleLang())));
    SceneManager::init(*this);
    foundation::Comm::init(*this);
    foundation::CommEvent::init(*this, foundation::Setting::logUrl);
    foundation::CommEvent::start();
    platform::PluginManager::LogEvent("app_start");
    UIManager::init(*this);
    foundation::Locale::init();
    foundation::TickGenerator::init(this);
    // One finger at a time; the pages that pinch turn more on while they are open.
    engine::Input::setMultiTouchEnabled(false);

    // The advertising id is only written down, never kept, and at error level so that every build's log shows it.
    if (auto ad = engine::Device::current().advertisingInfo())
        Log::e("advertisingId " + ad->id + ", " + (ad->limitTracking ? "True" : "False"));
    else
        Log::e("advertisingId error");

    platform::PluginManager::init(*this);

    if (versionTxt) versionTxt->setText("v" + foundation::SettingInfo::version);
    SetLoadingText(foundation::Locale::get("SYSTEM.LOADING_MESSAGE_1"));

    try {
        auto geo = foundation::BuildConfig::get("geoip_url");
        if (!geo.empty() && geo.back() != '/') geo += '/';
        foundation::Comm::setSite(foundation::CommType::ip_api, geo);
        StartFlowLogin::getCountryFromIpApi();
    } catch (const std::exception& e) {
        Log::e("unexpected_error_sending_country_req");
        Log::e(e.what());
    }

    co_await engine::nextFrame();
    co_await engine::until([] { return GameInit::IsDownloadReady; });
    AmbriskManager::TrackingEvent("A0003", true);
    Lock::start(LockKey::LocaleFlow);
    SceneManager::load(SceneType::title);
    SceneManager::load(SceneType::ui);
}

void StartMain::update() {
    platform::PluginManager::update();
    // The Delete key goes back to the title, but not while the player is typing into a field. The start root stays
    // under the title, so this one check serves the title too: a second one on the title's controller would restart
    // the title twice for one press.
    if (engine::Input::keyPressed(engine::Key::Delete) && !engine::InputField::current()) Restart();
}

void StartMain::Restart() {
    if (SceneManager::IsSceneActive(SceneType::title)) {
        if (TitleMain::instance) TitleMain::instance->Restart();
        return;
    }
    auto handle = this->handle<StartMain>();
    foundation::LoadingManager::startLoading(foundation::LoadingType::Common, [handle] {
        if (auto* self = handle.tryGet()) self->restartFromGame();
    });
}

void StartMain::restartFromGame() {
    stopAllRoutines();
    UIManager::HideAll();
    // The resource bar stays loaded, hidden; its countdowns belong to the account signing out.
    if (auto* bar = UIManager::get<UIEnumInfo>(UI::Type::EnumInfo)) bar->EndSession();
    if (auto* hud = UIManager::get<::UIStageMain>(UI::Type::StageMain)) hud->EndSession();
    if (auto* root = features::CombatMain::instance()) {
        features::CombatMain::ChangePlayState(false);
        root->changeFSMState(features::GameMode::None);
    }
    features::PlayerDataSet::ClearSessionPlayerForAccountSwitch();
    // The overlays of the game being left go with it: a stage change's fade caught half-way would stay over the
    // title, which lies under the screens' scene.
    using foundation::LoadingManager;
    using foundation::LoadingType;
    for (auto type : {LoadingType::Stage, LoadingType::Below, LoadingType::Transparent, LoadingType::GuildBoss})
        if (LoadingManager::GetNowLoading(type)) LoadingManager::endLoading(type);
    SceneManager::unload(SceneType::combat);
    SceneManager::unload(SceneType::game);
    if (cameraStart) cameraStart->setActive(true);
    SceneManager::load(SceneType::title);
    // The one-second tick ran here and was stopped with the rest: exactly one starts again.
    foundation::TickGenerator::restart(this);
}

void StartMain::ShowLoading(bool flag) {
    if (!Instance) return;
    if (Instance->canvasObject) Instance->canvasObject->setActive(flag);
    if (Instance->settingObject) Instance->settingObject->setActive(flag);
}

engine::Routine StartMain::FadeLoadingCanvas(bool isActive, float time) {
    if (!Instance || !Instance->canvasObject) co_return;
    auto canvas = Instance->canvasObject->handle();
    auto& group = canvas->getOrAddComponent<engine::CanvasGroup>();
    auto groupHandle = group.handle<engine::CanvasGroup>();
    if (Instance->settingObject) Instance->settingObject->setActive(isActive);
    if (time == 0) {
        group.alpha = isActive ? 1.f : 0.f;
        canvas->setActive(isActive);
        co_return;
    }
    // The canvas keeps its state until the end: a hidden one fading out stays hidden.
    float alpha = isActive ? 0.f : 1.f, elapsed = 0;
    while (elapsed < time) {
        elapsed += engine::Time::deltaTime;
        alpha += (isActive ? 1.f : -1.f) * engine::Time::deltaTime / time;
        if (auto* g = groupHandle.tryGet()) g->alpha = std::clamp(alpha, 0.f, 1.f);
        co_await engine::nextFrame();
    }
    if (auto* g = groupHandle.tryGet()) g->alpha = isActive ? 1.f : 0.f;
    if (auto* c = canvas.tryGet()) c->setActive(isActive);
}

void StartMain::SetLoadingText(const std::string& text) {
    if (Instance && Instance->loadingTxt) Instance->loadingTxt->setText(text);
}

void StartMain::StartCamDisable() {
    if (Instance && Instance->cameraStart) Instance->cameraStart->setActive(false);
}

void StartMain::AfterServerSaveSync() { features::PlayerLogic::startAutoSave(60); }

void StartMain::AfterSdkInterfaceInitCb(const std::string& msg) {
    // The code is read as a whole number, written as a number or as a text ("0", " 0", "00"); a reply without one,
    // or with a null or a fraction there, is a failure rather than an error thrown out of the handler.
    auto parsed = engine::Json::tryParse(msg);
    bool ok = false;
    if (parsed && parsed->isObject() && parsed->contains("code") && !(*parsed)["code"].isObject() &&
        !(*parsed)["code"].isArray()) {
        auto code = (*parsed)["code"].asNullableText().value_or("");
        auto first = code.find_first_not_of(" \t\r\n"), last = code.find_last_not_of(" \t\r\n");
        if (first != std::string::npos) code = code.substr(first, last - first + 1);
        if (!code.empty() && (code[0] == '+' || code[0] == '-')) code.erase(0, 1);
        ok = !code.empty() && code.find_first_not_of('0') == std::string::npos;
    }
    Log::d(ok ? "SDK Interface Init Success" : "SDK Interface Init Fail");
}

void StartMain::onApplicationFocus(bool focused) {
    platform::LocalNotificationManager::CancelNotifications();
    // Before the battle exists there is no stage to keep.
    if (!features::CombatMain::isInit()) return;
    if (!focused) {
        features::PlayerLogic::StopAutoSave();
        return;
    }
    auto self = handle<StartMain>();
    features::PlayerDataSet::ServerSaveSyncData(features::PlayerDataSet::getPlayerStageInfo(), false, [self] {
        if (auto* main = self.tryGet()) main->AfterServerSaveSync();
    });
}

void StartMain::onApplicationQuit() {
    // The process used to end at once on a quit request and lost what the store had not yet written: save first.
    engine::PreferenceStore::current().save();
}

}  // namespace startup
