/*
 * Takes the player from the title to the game scene, in one coroutine shared by all builds and in
 * a longer one for the publisher's build. Both work by taking a Lock key, sending a request or
 * opening a popup, and polling until other code ends that key. The shared coroutine starts with
 * the title and loops when a phase fails. The publisher's starts from a button press, moves a
 * progress bar through five steps and hands the start button back when a step is aborted. The two
 * statics for the live title let hooks, popups and toasts reach it without holding a pointer.
 */
#include "features/startup/TitleMain.h"

#include "engine/net/HttpClient.h"
#include "features/events/daily/data/VersionHotNewsDataSet.h"

#include <fmt/format.h>
#include <fstream>

#include "engine/animation/SkeletonAnimation.h"
#include "engine/animation/SkeletonData.h"
#include "engine/audio/Audio.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Time.h"
#include "engine/text/Label.h"
#include "engine/widgets/Slider.h"
#include "features/events/framework/data/EventDataSet.h"
#include "features/missions/passes/PassDataSet.h"
#include "features/platform/AmbriskManager.h"
#include "features/platform/ads/AdsManager.h"
#include "features/platform/sdk/PluginManager.h"
#include "features/platform/sdk/TrackingParam.h"
#include "features/player/data/PlayerDataSet.h"
#include "features/rewards/data/GachaDataSet.h"
#include "features/shop/data/InAppDataSet.h"
#include "features/startup/OpeningManager.h"
#include "features/startup/StartMain.h"
#include "features/startup/TitlePopups.h"
#include "features/startup/logic/StartFlow.h"
#include "features/startup/logic/StartFlowLogin.h"
#include "foundation/assets/ResourceManagerYoo.h"
#include "foundation/assets/WebBannerManager.h"
#include "foundation/core/BuildConfig.h"
#include "foundation/core/CSave.h"
#include "foundation/core/Locale.h"
#include "foundation/core/Lock.h"
#include "foundation/core/Log.h"
#include "foundation/core/Setting.h"
#include "foundation/core/TextResources.h"
#include "foundation/core/ZUtil.h"
#include "foundation/session/Comm.h"
#include "foundation/session/CommEvent.h"
#include "foundation/session/LoadingManager.h"
#include "foundation/session/SceneManager.h"
#include "foundation/session/SoundManager.h"
#include "foundation/session/ZVManager.h"
#include "foundation/ui/ToastManager.h"

namespace startup {
using foundation::Locale;
using foundation::Lock;
using foundation::LockKey;
using foundation::Log;
using foundation::ZVManager;
using platform::AmbriskManager;
using platform::PluginManager;

namespace {
constexpr const char* kTitleShip = "corvane/skeleton/corvane_1_SkeletonData.asset";
}  // namespace

// The base controller.

void TitleMain::awake() {
    instance = this;
    if (titlePopup) titlePopup->hide();
    if (banPopup) banPopup->gameObject().setActive(false);
    toastManager = {};
    // The handle is static and outlives the title, so it is emptied first; a title without a toast
    // area then does not keep the handle of an earlier one.
    if (toastTransform)
        if (auto* toasts = toastTransform->getComponent<ToastManager>()) {
            toastManager = toasts->handle<ToastManager>();
            toasts->BuildPools();
        }
    // The hooks are static functions that look up the live title when they are called. They can
    // stay set after the title is gone, and then do nothing.
    StartFlowLogin::hooks().showUserBanPopup = &TitleMain::showUserBanPopup;
    StartFlowLogin::hooks().showAmbriskLoginFailedPopup = &TitleMain::showAmbriskLoginFailedPopup;
}

void TitleMain::onDestroy() {
    // The static is cleared only while it still points here, so that a newer title that has
    // already registered itself is not wiped out by the end of the old one.
    if (instance == this) instance = nullptr;
}

void TitleMain::TitleStart() { _startCoroutine = startRoutine(TitleStartCoroutine()); }

// Runs the terms, then phase1, the gate check and phase2. A failed phase2 can send the player back
// to phase1, so everything inside the loop has to stand being run more than once.
engine::Routine TitleMain::TitleStartCoroutine() {
    StartMain::ShowLoading(true);
    // This build type shows its terms at every start, whatever consent is saved. The other builds
    // skip theirs once PLAYER_TERMS_AGREE is set.
    if (foundation::Setting::buildType == foundation::BuildType::ambrisk) {
        Log::w("Player Terms Check-CN");
        // The key is taken before the popup opens. If the answer ended the key first, the wait
        // below would hold on a key that nobody ends any more.
        Lock::start(LockKey::title);
        if (popupTosChina) popupTosChina->gameObject().setActive(true);
        co_await engine::whileTrue([] { return Lock::onLock(LockKey::title); });
    } else if (!foundation::CSave::GetBool("PLAYER_TERMS_AGREE", false)) {
        Log::w("Player Terms Check");
        Lock::start(LockKey::title);
        if (popupTos) popupTos->gameObject().setActive(true);
        co_await engine::whileTrue([] { return Lock::onLock(LockKey::title); });
    }
    while (true) {
        StartMain::SetLoadingText(Locale::get("SYSTEM.LOADING_MESSAGE_1", "Identifying captain's ID Card..."));
        Log::i("TitleMain", "phase1");
        {
            platform::TrackingParam device{{"uid", foundation::Setting::uid}};
            PluginManager::LogEvent("app_title_main_start", true, &device);
        }
        co_await StartFlow::phase1();

        StartMain::SetLoadingText(Locale::get("SYSTEM.LOADING_MESSAGE_2", "Injecting mana into the Flightstone..."));
        // The key must be held before check() runs, because a passing verdict ends it inside that
        // very call. With the two swapped, the wait would never finish.
        Lock::start(LockKey::title);
        check();
        // The maintenance and forced-update popups have no button that ends this key, so the start
        // stays here while they are up.
        co_await engine::whileTrue([] { return Lock::onLock(LockKey::title); });

        StartMain::SetLoadingText(Locale::get("SYSTEM.LOADING_MESSAGE_3", "Checking crew list..."));
        Log::i("TitleMain", "phase2");
        co_await StartFlow::phase2();
        if (!StartFlow::failed) break;
        // A failed step: the player may try again (or write to support) instead of waiting for ever.
        _retryLogin = false;
        Lock::start(LockKey::title);
        // The first button opens the support mail and leaves the key held, so the popup stays and
        // a retry is still possible afterwards. The second sets the flag before it ends the key,
        // because the flag is read as soon as the wait is over.
        if (titlePopup)
            titlePopup->onActivate(PopupTestTitle::makeParam(
                CommonPopupType::Loading, [this] { openFaqURL(); },
                [this] {
                    _retryLogin = true;
                    titlePopup->hide();
                    Lock::end(LockKey::title);
                }));
        co_await engine::whileTrue([] { return Lock::onLock(LockKey::title); });
        // The title key is shared with other popups, so its end alone does not prove that a retry
        // was asked for. Without the flag the routine ends instead of running the phases again.
        if (!_retryLogin) co_return;
    }
    StartMain::SetLoadingText(Locale::get("SYSTEM.LOADING_MESSAGE_4", "Greasing the rudder..."));
    PreloadBanner();
    foundation::SceneManager::load(foundation::SceneType::game);
}

// Stops a routine that is still running and starts no new one. The publisher's controller calls
// this first and then resets its own screen.
void TitleMain::Restart() {
    if (_startCoroutine.valid() && !_startCoroutine.done()) _startCoroutine.stop();
}

// Turns the verdict into a popup or the end of the title key. The caller must already hold that
// key: Pass ends it at once, RecommendVersion when the player declines, and the other two leave it
// held.
void TitleMain::check() {
    switch (ZVManager::gateVerdict()) {
        case ZVManager::GateVerdict::Maintenance:
            Log::i("점검 중");
            showMaintenancePopup();
            break;
        case ZVManager::GateVerdict::LimitVersion:
            Log::i("버전 제한");
            showLimitPopup();
            break;
        case ZVManager::GateVerdict::RecommendVersion:
            Log::i("버전 권장");
            showRecommendPopup();
            break;
        case ZVManager::GateVerdict::Pass:
            Lock::end(LockKey::title);
            break;
    }
}

void TitleMain::showMaintenancePopup() {
    if (maintenancePopup) maintenancePopup->onActivate();
}

void TitleMain::showLimitPopup() {
    if (titlePopup)
        titlePopup->onActivate(PopupTestTitle::makeParam(CommonPopupType::LimitVersion, [this] { openUpdateURL(); }));
}

// Opening the update page does not end the key, so a player who comes back without updating can
// still decline and go on.
void TitleMain::showRecommendPopup() {
    if (titlePopup)
        titlePopup->onActivate(PopupTestTitle::makeParam(
            CommonPopupType::RecommendVersion, [this] { openUpdateURL(); },
            [this] {
                titlePopup->hide();
                Lock::end(LockKey::title);
            }));
}

// Static, so that it can serve as a plain hook. A ban reported while no title is alive is dropped.
void TitleMain::showUserBanPopup(const foundation::UserBan& ban) {
    if (instance && instance->banPopup) instance->banPopup->onActivate(PopupBanUser::makeParam(ban));
}

void TitleMain::showAmbriskLoginFailedPopup() {
    if (instance) instance->ShowLoginFailedPopup();
}

void TitleMain::ShowLoginFailedPopup() {
    if (titlePopup)
        titlePopup->onActivate(
            PopupTestTitle::makeParam(CommonPopupType::LoginFailed, [] { foundation::Comm::quitApplication(); }));
}

// The first button lets the login go on by ending the authentication key; the second writes to
// support and leaves the key held. This is the reverse of the Loading popup, where the first
// button writes to support.
void TitleMain::showLoginTimeOutPopup() {
    if (!instance || !instance->titlePopup) return;
    auto* self = instance;
    self->titlePopup->onActivate(PopupTestTitle::makeParam(
        CommonPopupType::LoginTimeOut,
        [self] {
            self->titlePopup->hide();
            Lock::end(LockKey::social_platform_auth);
        },
        [self] { self->openFaqURL(); }));
}

void TitleMain::openMaintenanceURL() { openAddress(ZVManager::getMaintenanceUrl()); }
void TitleMain::openUpdateURL() { openAddress(ZVManager::getUpdateUrl()); }
// Opens the support mail, not a web page.
void TitleMain::openFaqURL() { openAddress(supportMailAddress()); }

std::string TitleMain::MyEscapeURL(const std::string& text) {
    // Escaped as a form field is, then every "+" (a blank there) as "%20", which a mail program reads as a blank.
    std::string out = engine::urlEncode(text);
    // The blank in "a b" arrives here as "a+b". The plus at index 1 becomes "%20", giving "a%20b",
    // and the search resumes at index 4, just past the inserted text. A plus typed by the player
    // is "%2B" by now and is not touched.
    for (size_t at = out.find('+'); at != std::string::npos; at = out.find('+', at + 3)) out.replace(at, 1, "%20");
    return out;
}

std::string TitleMain::supportMailAddress() {
    // Takes the first pair of that name that has a value. A missing or empty one yields "NONE", so
    // that the support form keeps its line.
    auto value = [](const foundation::Params& pairs, const char* name) {
        for (auto& p : pairs)
            if (p.name == name && p.value.present()) return *p.value.text();
        return std::string("NONE");
    };
    auto pairs = foundation::Setting::getParamForGameLogin();
    // Subject and body are escaped on their own, before they are joined. An "&" or "?" in a
    // translated text would otherwise be read as a separator of the mail address.
    auto subject = MyEscapeURL(Locale::get("QA_EMAIL_HEAD"));
    // The values carry no names here, so their order has to match the places in the CS_FORM text;
    // the last one is left empty.
    auto body = MyEscapeURL(Locale::getValue(
        "CS_FORM",
        std::vector<std::string>{value(pairs, "provider"), value(pairs, "version"), value(pairs, "lang_device"),
                                 value(pairs, "device_uid"), value(pairs, "extra1"), value(pairs, "extra2"), ""}));
    return "mailto:" + foundation::BuildConfig::get("support_mail") + "?subject=" + subject + "&body=" + body;
}

void TitleMain::playToast(const std::string& text) {
    // The title shows its toasts in its own area, over the title, whatever the common toast layer holds. Once the
    // title is gone (the game calls this for a page that cannot open, too), the common toasts show it.
    auto* toasts = toastManager.tryGet();
    // The test asks whether the title itself is active, not its toast area. An area that is merely
    // switched off is turned on below, while an inactive title sends the toast to the common
    // layer, or to the log if there is none.
    if (!instance || !instance->toastTransform || !toasts || !instance->gameObject().activeInHierarchy()) {
        if (auto* common = ToastManager::instance())
            common->PlayToast(text);
        else
            Log::i("[TitleMain] toast", text);
        return;
    }
    instance->toastTransform->setActive(true);
    toasts->PlayToast(text);
}

// Requests the pictures without waiting for them: each load gets a null callback, and the callers
// go straight on towards the game.
void TitleMain::PreloadBanner() {
    // The shop's banner link is loaded as it stands: the package slots and the purchase suggestion show that same
    // link as it stands, and the build has no banner server of its own to put before a bare name, so the preload
    // warms exactly the pictures those screens ask for.
    for (auto& entry : features::InAppDataSet::GetAllInAppModelList())
        if (auto product = entry->shopInAppProductModel(); product && !product->new_banner_key.empty())
            WebBannerManager::ImageLoad(product->new_banner_link_global(), nullptr);
    // A row without a picture name is passed over, here and for the recruitments: its address would name the banner
    // folder alone.
    for (auto& season : features::PassDataSet::GetSeasonModelList())
        if (season && !season->banner_url.empty()) WebBannerManager::ImageLoad(season->getImgUrl(), nullptr);
    // The table names the recruitment's standing banner by its file alone, which loads nothing: it is loaded from
    // the banner folder, where the recruitment page finds it.
    if (auto constants = features::GachaDataSet::getGachaConstModel();
        constants && !constants->default_banner_image.empty())
        WebBannerManager::ImageLoad(std::string(WebBannerManager::BANNER_IMG_URL) + constants->default_banner_image,
                                    nullptr);
    // Each recruitment has two pictures. getBannerUrl() is used as it stands, while the event
    // banner needs the banner folder put before it; an empty banner_img skips both.
    for (auto& banner : features::GachaDataSet::getModelList()) {
        if (banner->banner_img.empty()) continue;
        WebBannerManager::ImageLoad(banner->getBannerUrl(), nullptr);
        WebBannerManager::ImageLoad(std::string(WebBannerManager::BANNER_IMG_URL) + banner->getEventBannerUrl(),
                                    nullptr);
    }
    for (auto& event : features::EventDataSet::GetEventList())
        if (!event->banner_img.empty()) WebBannerManager::ImageLoad(event->getBannerUrl(), nullptr);
    for (auto& news : features::VersionHotNewsDataSet::GetModelList())
        if (!news->banner_key.empty()) WebBannerManager::ImageLoad(news->banner_key, nullptr);
    for (auto& chain : features::InAppDataSet::GetChainModelList())
        if (!chain->banner_key.empty()) WebBannerManager::ImageLoad(chain->banner_key, nullptr);
}

// The login bar.

void TitleMainAmbriskLoading::Show() {
    // The bar goes back to zero before monitoring starts, because StartMonitoring takes the
    // current value as the one to compare later movement with.
    gameObject().setActive(true);
    SetSliderValue(0);
    StartMonitoring();
}

// Hiding also stops the watchdog, so an idle title is not restarted because its bar stands still.
void TitleMainAmbriskLoading::Hide() {
    gameObject().setActive(false);
    StopMonitoring();
}

// Takes a value from 0 to 1 and shows it as a percentage, 0.25 being 25 percent. It is also what
// feeds the watchdog, so a wait that does not call it counts as standing still.
void TitleMainAmbriskLoading::SetSliderValue(float value) {
    _value = value;
    if (_loadingSlider) _loadingSlider->setValue(value);
    if (_loadingText) _loadingText->setText(foundation::ZUtil::commaNotation(value * 100, 2) + "%");
    // Movement is measured from the last value that counted, not from the previous call, so slow
    // creeping adds up. With steps of 0.0003 the fourth one reaches 0.0012 and clears the timer.
    if (std::abs(value - _lastSliderValue) > 0.001f) {
        _lastSliderValue = value;
        _noChangeTimer = 0;
    }
}

// Starts the count afresh. The login routine also uses this after the recommended-update popup, so
// that the time spent reading it is not held against the bar.
void TitleMainAmbriskLoading::StartMonitoring() {
    _isMonitoring = true;
    _lastSliderValue = _value;
    _noChangeTimer = 0;
}

void TitleMainAmbriskLoading::StopMonitoring() {
    _isMonitoring = false;
    _noChangeTimer = 0;
}

// Counts the time since the bar last moved and acts once the limit is reached.
void TitleMainAmbriskLoading::update() {
    if (!_isMonitoring) return;
    _noChangeTimer += engine::Time::deltaTime;
    if (_noChangeTimer < LoginProgressTimeoutSeconds) return;
    // Monitoring ends before the restart is asked for. Restart hides the bar only later, in its
    // loading callback, and until then each further update would find the timer expired and
    // restart again.
    StopMonitoring();
    TitleMain::playToast("加载异常");
    if (TitleMainAmbrisk::Instance) TitleMainAmbrisk::Instance->Restart();
}

// The publisher's controller.

void TitleMainAmbrisk::awake() {
    // The base runs first and sets the shared static and the hooks. A new title also starts with
    // IsAlreadyLoad off, so its first login fetches the tables.
    TitleMain::awake();
    Instance = this;
    IsAlreadyLoad = false;
    Log::i("[TitleMainAmbrisk] created");
}

void TitleMainAmbrisk::start() {
    ShowShip();
    // The opening plays over the title once per device.
    if (_openingManager) _openingManager->startRoutine(_openingManager->Show());
}

// Without the holder object or the asset it returns and the sky stays empty. The component is
// reused if it is already there, so a second call does not add another.
void TitleMainAmbrisk::ShowShip() {
    if (!_titleShip) return;
    auto data = ResourceManagerYoo::Instance().LoadAssetSync<engine::SkeletonData>(kTitleShip);
    if (!data) return;
    auto& ship = _titleShip->getOrAddComponent<engine::SkeletonGraphic>();
    ship.skeletonData = data;
    ship.scale = 1.8f;
    // A skeleton without an "idle" animation gets an empty name rather than one it cannot find.
    ship.animationName = data->findAnimation("idle") ? "idle" : "";
    ship.initialize(true);
}

void TitleMainAmbrisk::onDestroy() {
    if (Instance == this) Instance = nullptr;
    TitleMain::onDestroy();
}

void TitleMainAmbrisk::onEnable() {
    // onEnable can run many times in the life of the title, so the music object is made only on
    // the first.
    if (!_bgmAudioSource) {
        auto o = engine::GameObject::create("TitleMusic", &gameObject());
        _bgmAudioSource = &o->addComponent<engine::AudioSource>();
        _bgmAudioSource->group = "BGM";
        _bgmAudioSource->loop = true;
        auto path = foundation::TextResources::root() + "/" + foundation::SoundName::BGM_TITLE + ".wav";
        // The clip stays unset when the file cannot be opened, and the last play() below checks
        // for that.
        if (std::ifstream(path).good()) _bgmAudioSource->clip = engine::AudioClip::fromFile(path);
    }
    // The music starts over when it can be heard; a muted channel keeps it going silently, so that it is there when
    // the music is turned on again.
    if (!foundation::SoundManager::GetMute(foundation::SoundType::BGM)) {
        _bgmAudioSource->stop();
        _bgmAudioSource->play();
    }
    if (_bgmAudioSource->clip && !_bgmAudioSource->isPlaying()) _bgmAudioSource->play();
    // The restart from the game covered the screen; on the first visit the overlays do not exist yet.
    if (foundation::LoadingManager::instance()) foundation::LoadingManager::endLoading(foundation::LoadingType::Common);
}

// Undoes the look of a running login. SetLoadingState(false) also clears the popup's processing
// flag; with that flag left set, the returned start button would ignore every press.
void TitleMainAmbrisk::backToIdle() {
    if (_popupAmbriskAgree) _popupAmbriskAgree->SetLoadingState(false);
    if (_loadingObj) _loadingObj->Hide();
}

// Begins a fresh login and first clears away whatever an earlier attempt left behind.
void TitleMainAmbrisk::OnClickSocialPlatform(bool isAgree) {
    // A held key means that an authentication is still running, so a second press is ignored.
    if (Lock::onLock(LockKey::social_platform_auth)) return;
    StopLoginNetworkRecoveryIfAny();
    // A stopped routine cannot end the keys it was waiting on, so they are ended here, since the
    // new run works with the same ones. The session player goes too, so that data of the
    // broken-off login is not carried into the next.
    if (_startCoroutine.valid()) {
        _startCoroutine.stop();
        _startCoroutine = {};
        Lock::end(LockKey::start_flow);
        Lock::end(LockKey::LocaleFlow);
        Lock::end(LockKey::ModelDataRequest);
        features::PlayerDataSet::ClearSessionPlayerForAccountSwitch();
    }
    // This comes after the clean-up, so a refusal also cancels a login that was under way.
    if (!isAgree) {
        playToast(Locale::get("COMMON.NEED_AGREEMENT"));
        return;
    }
    foundation::CSave::SetBool("PLAYER_TERMS_AGREE", true);
    platform::AdsManager::InitializeAfterConsent();
    // The key is taken before authentication starts, because the routine started below first waits
    // for that key to end. An answer that came before the key was taken would leave it held for
    // good.
    Lock::start(LockKey::social_platform_auth);
    platform::SocialPlatformManager::ProcessAuthentication();
    _startCoroutine = startRoutine(SocialPlatform());
}

// Creeps at 0.02 per second while a step waits, and stops 0.001 short of that step's end. In step
// 1 of 5 the ceiling is 0.199, reached from zero after about 10 seconds. From then on the bar
// stands still and the watchdog's 14 seconds run.
void TitleMainAmbrisk::AddLoadingGauge(int idx, int totalCount) {
    _loadingTime = std::min(_loadingTime + engine::Time::deltaTime * 0.02f,
                            static_cast<float>(idx) / static_cast<float>(totalCount) - 0.001f);
    if (_loadingObj) _loadingObj->SetSliderValue(_loadingTime);
}

// Fills the rest of a finished step at 0.25 per second, so a whole fifth takes 0.8 seconds. The
// minimum makes the value land exactly on the target, which ends the loop; a bar already there
// returns at once.
engine::Routine TitleMainAmbrisk::WaitRemainLoading(int idx, int totalCount) {
    float target = static_cast<float>(idx) / static_cast<float>(totalCount);
    while (_loadingTime < target) {
        co_await engine::nextFrame();
        _loadingTime = std::min(_loadingTime + engine::Time::deltaTime * 0.25f, target);
        if (_loadingObj) _loadingObj->SetSliderValue(_loadingTime);
    }
}

// Has no time limit of its own. If the key is never ended, the bar reaches its ceiling and the
// watchdog stops the whole routine through Restart. A key that is already free returns without
// moving the bar.
engine::Routine TitleMainAmbrisk::waitOn(int key, int idx) {
    while (Lock::onLock(static_cast<LockKey>(key))) {
        AddLoadingGauge(idx, 5);
        co_await engine::nextFrame();
    }
}

// Must be started with the authentication key held. Each later step sends its request, creeps
// while it waits and then fills its fifth of the bar; an abort flag is read before the fill, so a
// failed step never shows as complete.
engine::Routine TitleMainAmbrisk::SocialPlatform() {
    co_await engine::whileTrue([] { return Lock::onLock(LockKey::social_platform_auth); });
    if (!AmbriskManager::IsLoginSuccess) {
        backToIdle();
        co_return;
    }
    // Step 1: the gate.
    foundation::Comm::setSite(foundation::CommType::service, ZVManager::GetServiceBaseUrl());
    Lock::start(LockKey::start_flow);
    ZVManager::getAllServiceData();
    if (_popupAmbriskAgree) _popupAmbriskAgree->SetLoadingState(true);
    if (_loadingObj) _loadingObj->Show();
    // Entering the loading state does not hide the waiting text, only leaving it does, so the text
    // is taken away here as the bar replaces it.
    if (_popupAmbriskAgree) _popupAmbriskAgree->HideWaitStartText();
    // The field still holds the value of an earlier attempt. One that broke off at 0.6 would
    // otherwise make this bar jump straight to 0.199, the ceiling of step 1.
    _loadingTime = 0;
    co_await waitOn(static_cast<int>(LockKey::start_flow), 1);
    co_await WaitRemainLoading(1, 5);

    // Step 2: the server texts.
    ZVManager::checkLocaleServer();
    // This key is not taken here. If checkLocaleServer() has not left it held, the wait is over at
    // once and the bar just fills to 0.4.
    co_await waitOn(static_cast<int>(LockKey::LocaleFlow), 2);
    co_await WaitRemainLoading(2, 5);

    StartFlow::chooseGameServer();
    // Each verdict has to deal with the bar as well, which check() does not do. A watchdog left
    // running behind a popup would restart the title while the player is reading.
    auto verdict = ZVManager::gateVerdict();
    if (verdict == ZVManager::GateVerdict::Maintenance) {
        showMaintenancePopup();
        if (_loadingObj) _loadingObj->Hide();
        co_return;
    }
    if (verdict == ZVManager::GateVerdict::LimitVersion) {
        showLimitPopup();
        if (_loadingObj) _loadingObj->Hide();
        co_return;
    }
    if (verdict == ZVManager::GateVerdict::RecommendVersion) {
        // Declining the recommended update goes on with the login (it used to leave no way forward).
        if (_loadingObj) _loadingObj->StopMonitoring();
        Lock::start(LockKey::title);
        showRecommendPopup();
        co_await engine::whileTrue([] { return Lock::onLock(LockKey::title); });
        if (_loadingObj) _loadingObj->StartMonitoring();
    }

    // Step 3: the game-server login.
    AmbriskManager::TrackingEvent("A0004", true);
    // Several steps reuse start_flow, so it has to be taken again before each request; the end of
    // the last step would otherwise count for this one.
    Lock::start(LockKey::start_flow);
    StartFlowLogin::gameServerLogin();
    co_await waitOn(static_cast<int>(LockKey::start_flow), 3);
    if (StartFlowLogin::WasLastGameServerLoginAborted) {
        BeginLoginNetworkFailureRecovery();
        co_return;
    }
    co_await WaitRemainLoading(3, 5);

    AmbriskManager::TrackingEvent("A0005", true);
    foundation::CommEvent::login();
    ZVManager::userCheck();

    // Step 4: the tables.
    if (!IsAlreadyLoad) {
        Lock::start(LockKey::start_flow);
        StartFlowLogin::gameServerModelList();
        co_await waitOn(static_cast<int>(LockKey::start_flow), 4);
        // An aborted list is tested first, so that the update check and the detail requests are
        // not run on it.
        if (!StartFlowLogin::WasLastModelAborted && StartFlowLogin::checkModelUpdate()) {
            Lock::start(LockKey::ModelDataRequest);
            StartFlowLogin::loadModelDetailMultiRequest();
            co_await waitOn(static_cast<int>(LockKey::ModelDataRequest), 4);
        }
        // Read again after the detail requests, so one branch handles a failure in the list and in
        // the details.
        if (StartFlowLogin::WasLastModelAborted) {
            BeginLoginNetworkFailureRecovery();
            co_return;
        }
    }
    co_await WaitRemainLoading(4, 5);

    // Step 5: the player.
    Lock::start(LockKey::start_flow);
    StartFlowLogin::gameServerData();
    co_await waitOn(static_cast<int>(LockKey::start_flow), 5);
    if (StartFlowLogin::WasLastGameServerDataAborted) {
        BeginLoginNetworkFailureRecovery();
        co_return;
    }
    PreloadBanner();
    co_await WaitRemainLoading(5, 5);

    if (auto player = features::PlayerDataSet::getPlayer(); player && player->IsSecondDay())
        AmbriskManager::TrackingEvent("C0008", true);
    co_await engine::endOfFrame();
    // The watchdog stays on until the cover hides the bar: a cover that never comes ends in the title's restart.
    if (_loadingObj) _loadingObj->SetSliderValue(1);
    if (_bgmAudioSource) _bgmAudioSource->stop();
    // Set only after every step has succeeded; a login that broke off earlier looks at the tables
    // again.
    IsAlreadyLoad = true;
    // The callback may run when the title no longer exists, so it holds a handle and not the bare
    // pointer.
    auto self = handle<TitleMainAmbrisk>();
    foundation::LoadingManager::startLoading(foundation::LoadingType::GameStart, [self] {
        foundation::SceneManager::load(foundation::SceneType::game);
        if (auto* t = self.tryGet(); t && t->_loadingObj) t->_loadingObj->Hide();
    });
}

// Any earlier timer is stopped first, so that two of them cannot give the button back at different
// moments.
void TitleMainAmbrisk::BeginLoginNetworkFailureRecovery() {
    StopLoginNetworkRecoveryIfAny();
    // The bar's watchdog keeps watching while the start button waits to come back: whichever of the two acts first
    // gives the button back.
    _loginNetworkRecoverCoroutine = startRoutine(recovery());
}

void TitleMainAmbrisk::StopLoginNetworkRecoveryIfAny() {
    if (_loginNetworkRecoverCoroutine.valid()) _loginNetworkRecoverCoroutine.stop();
    _loginNetworkRecoverCoroutine = {};
}

// Waits as long as the bar's own limit and then returns the title to idle, which also silences the
// watchdog. Emptying its own handle at the end makes recovering() report false.
engine::Routine TitleMainAmbrisk::recovery() {
    co_await engine::seconds(14.f);
    backToIdle();
    _loginNetworkRecoverCoroutine = {};
}

// Stops the login before the cover goes up, so that it cannot carry on into the game behind it. No
// new login begins here: the player gets the start button back, and the next run checks the tables
// again.
void TitleMainAmbrisk::Restart() {
    TitleMain::Restart();
    IsAlreadyLoad = false;
    auto self = handle<TitleMainAmbrisk>();
    foundation::LoadingManager::startLoading(foundation::LoadingType::Common, [self] {
        auto* t = self.tryGet();
        if (!t) return;
        // A recovery timer left running could fire in the middle of the next login and put the
        // title back to idle.
        t->StopLoginNetworkRecoveryIfAny();
        // The bar goes before the start button comes back.
        if (t->_loadingObj) t->_loadingObj->Hide();
        if (t->_popupAmbriskAgree) t->_popupAmbriskAgree->SetLoadingState(false);
        foundation::LoadingManager::endLoading(foundation::LoadingType::Common);
    });
}

// Both routines are stopped before the logout, so that no login step goes on with the account
// being removed.
void TitleMainAmbrisk::SwitchAccount() {
    StopLoginNetworkRecoveryIfAny();
    if (_startCoroutine.valid()) _startCoroutine.stop();
    _startCoroutine = {};
    AmbriskManager::Logout();
    // Only the saved login is deleted, followed by a single save. The agreement to the terms and
    // the sound setting stay, as they are not in this list.
    for (auto* key : {"USER_TOKEN", "USER_ID", "network_type", "network_data", "network_time"})
        foundation::CSave::DelData(key);
    foundation::CSave::save();
    features::PlayerDataSet::ClearSessionPlayerForAccountSwitch();
    IsAlreadyLoad = false;
    backToIdle();
}

void TitleMainAmbrisk::HideCadpa() {
    if (_popupCadpa) _popupCadpa->setActive(false);
}

void TitleMainAmbrisk::ShowPopupCadpa() {
    if (_popupCadpa) _popupCadpa->setActive(true);
}

}  // namespace startup
