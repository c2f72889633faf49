/*
 * Plays rewarded video adverts and tells the caller whether the reward was earned.
 * AdsManager::Show starts a routine that tries the registered managers in order until one reports
 * success. MediationAdsManager starts the ad SDK, keeps one video preloaded and runs a show with
 * _flow as its state machine; SDK callbacks change that flow, and the show routine polls it frame
 * by frame. InitializeAfterConsent has to run before a show can succeed, since that call starts
 * the SDK.
 */
#include "features/platform/ads/AdsManager.h"

#include <algorithm>

#include "engine/device/PlatformServices.h"
#include "engine/scene/Component.h"
#include "engine/scene/Time.h"
#include "features/events/daily/data/AdvContentsDataSet.h"
#include "features/platform/sdk/AmbriskManager.h"
#include "features/player/data/PlayerDataSet.h"
#include "foundation/core/BuildConfig.h"
#include "foundation/core/Locale.h"
#include "foundation/core/Log.h"
#include "foundation/ui/UIManager.h"

namespace platform {
using foundation::Log;

namespace {
std::unique_ptr<std::map<AdsManagerType, std::shared_ptr<IAdsManager>>>& dic() {
    static std::unique_ptr<std::map<AdsManagerType, std::shared_ptr<IAdsManager>>> d;
    return d;
}

/// Runs the end of a show when the routine leaves, also when it is stopped.
struct ShowFinish {
    std::shared_ptr<MediationAdsManager> self;
    // Destructors are noexcept by default, so an exception that got out of here would end the
    // program; a std::exception is caught and logged instead.
    ~ShowFinish() {
        try {
            self->finishShow();
        } catch (const std::exception& e) {
            Log::e(std::string("[MediationAdsManager] the end of a show failed: ") + e.what());
        }
    }
};
}  // namespace

// The mediation manager.

std::string MediationAdsManager::MediaKey() { return foundation::BuildConfig::get("ad_media_key"); }

// Does nothing while a start is running or once it has succeeded; a failed start may be tried
// again.
void MediationAdsManager::Init() {
    if (_initializationState != InitializationState::NotStarted && _initializationState != InitializationState::Failed)
        return;
    _initializationState = InitializationState::Initializing;
    InitializeSdk(true);
}

void MediationAdsManager::InitializeSdk(bool allowIdfa) {
    engine::AdMediationConfig config;
    config.mediaId = MediaId;
    config.mediaName = MediaName;
    config.mediaKey = MediaKey();
    config.debug = false;
    config.shakeInteraction = false;
    config.allowAdvertisingId = allowIdfa;
    std::weak_ptr<MediationAdsManager> weak = weak_from_this();
    engine::PlatformServices::ads().start(
        config,
        [weak](bool success) {
            auto self = weak.lock();
            if (!self) return;
            if (!success) {
                self->_initializationState = InitializationState::Failed;
                return;
            }
            self->_initializationState = InitializationState::Initialized;
            self->_adNative = engine::PlatformServices::ads().createLoader();
            self->EnsureLoad();
        },
        [weak](int code, std::string message) {
            if (auto self = weak.lock()) self->_initializationState = InitializationState::Failed;
            Log::w("[MediationAdsManager] the ad SDK did not start: " + std::to_string(code) + " " + message);
        });
}

// Does nothing before the SDK is up, while a video is held, or when the flow refuses a new load,
// so callers need not check first.
void MediationAdsManager::EnsureLoad() {
    if (_initializationState != InitializationState::Initialized || !_adNative || _rewardAd) return;
    if (!_flow.TryBeginLoad()) return;
    // Each load remembers its own number, so an old answer can be told from the current one. If
    // load 3 is cancelled, the counter goes to 4; a video that then arrives for 3 is destroyed and
    // the flow stays as it is.
    int generation = ++_loadGeneration;
    std::weak_ptr<MediationAdsManager> weak = weak_from_this();
    _adNative->loadRewardedVideo(
        RewardSpaceId,
        [weak, generation](std::shared_ptr<engine::RewardedVideo> video) {
            auto self = weak.lock();
            bool current = self && generation == self->_loadGeneration;
            if (current && self->_flow.IsLoading() && video) {
                self->_rewardAd = std::move(video);
                self->_flow.MarkLoaded();
                return;
            }
            // A late or superseded answer: its video is thrown away and changes nothing else.
            if (video) video->destroy();
            if (current) self->_flow.MarkLoadFailed();
        },
        [weak, generation](int code, std::string message) {
            auto self = weak.lock();
            if (self && generation == self->_loadGeneration) self->_flow.MarkLoadFailed();
            Log::i("[MediationAdsManager] no video: " + std::to_string(code) + " " + message);
        });
}

void MediationAdsManager::DiscardInvalidReadyAd() {
    if (_flow.IsReady() && (!_rewardAd || !_rewardAd->isLoaded() || !_rewardAd->isValid())) DiscardReadyAd();
}

void MediationAdsManager::DiscardReadyAd() {
    _flow.DiscardReadyAd();
    ReleaseRewardAd();
}

// The callbacks are removed before destroy, so that destroying the video cannot report a close to
// the flow.
void MediationAdsManager::ReleaseRewardAd() {
    if (!_rewardAd) return;
    UnbindRewardAdEvents(*_rewardAd);
    _rewardAd->destroy();
    _rewardAd = nullptr;
}

void MediationAdsManager::CancelPendingLoad() {
    if (!_flow.IsLoading()) return;
    ++_loadGeneration;
    _flow.MarkLoadFailed();
}

// The manager owns the video and the video owns these callbacks, so a shared pointer in them would
// form a cycle; a weak one does not.
void MediationAdsManager::BindRewardAdEvents(engine::RewardedVideo& video) {
    std::weak_ptr<MediationAdsManager> weak = weak_from_this();
    video.onRewardVerified = [weak](bool verified) {
        if (auto self = weak.lock()) self->OnRewardVerified(&verified);
    };
    video.onClosed = [weak] {
        if (auto self = weak.lock()) self->OnAdClosed();
    };
}

void MediationAdsManager::UnbindRewardAdEvents(engine::RewardedVideo& video) {
    video.onRewardVerified = nullptr;
    video.onClosed = nullptr;
}

// Nothing is recorded unless the flow accepts the reward. The static fields set here are what
// ShowEnumerator passes to TrackAdRevenue after the show.
void MediationAdsManager::OnRewardVerified(const bool* verified) {
    if (!verified || !_flow.AcceptReward(*verified)) return;
    AdsManager::lastSource = AdsManagerType::Mediation;
    AdsManager::value = 0;
    AdsManager::currency.clear();
    AdsManager::lastNetwork = kNetworkName;
    TrackRewardCompletion();
}

void MediationAdsManager::TrackRewardCompletion() {
    AmbriskManager::TrackingEvent("C0005", true);
    if (auto adv = features::AdvContentsDataSet::GetPlayerAdv()) {
        if (adv->stamp_count == 1) AmbriskManager::TrackingEvent("C0003", true);
        if (adv->stamp_count == 2) AmbriskManager::TrackingEvent("C0004", true);
    }
    auto player = features::PlayerDataSet::getPlayer();
    if (player && player->IsSecondDay()) AmbriskManager::TrackingEvent("C0010", true);
}

void MediationAdsManager::OnAdClosed() { _flow.CompleteShow(); }

// Caps a single frame's share of the watchdog, so one long stall counts as no more than
// MaxShowWatchdogFrameSeconds. A negative frame time counts as zero.
double MediationAdsManager::GetShowWatchdogFrameSeconds() {
    return std::clamp(static_cast<double>(engine::Time::unscaledDeltaTime), 0.0, MaxShowWatchdogFrameSeconds);
}

// The routine gets its own shared pointer and so keeps the manager alive while suspended.
// shared_from_this needs a shared owner, which make_shared in AdsManager::Init provides.
engine::Routine MediationAdsManager::Show(AdType adType) { return showRoutine(shared_from_this(), adType); }

engine::Routine MediationAdsManager::showRoutine(std::shared_ptr<MediationAdsManager> self, AdType) {
    // A show is running: this request fails and leaves the running one alone.
    if (self->_showRoutineActive) co_return;
    self->_showResult = false;
    self->_showRoutineActive = true;
    // Created after the busy check, so a refused request does not run finishShow and end the show
    // in progress. From here on every exit runs it.
    ShowFinish finish{self};
    // One deadline covers both waits: if the SDK start takes 2 seconds, the load has
    // LoadTimeoutSeconds less 2.
    double deadline = engine::Time::unscaledTime + LoadTimeoutSeconds;

    while (self->_initializationState == InitializationState::Initializing && engine::Time::unscaledTime < deadline)
        co_await engine::nextFrame();
    if (self->_initializationState != InitializationState::Initialized) co_return;

    self->DiscardInvalidReadyAd();
    self->EnsureLoad();
    while (!self->_flow.IsReady() && engine::Time::unscaledTime < deadline) co_await engine::nextFrame();
    if (!self->_flow.IsReady()) {
        self->CancelPendingLoad();
        co_return;
    }
    auto video = self->_rewardAd;
    if (!video || !video->isLoaded() || !video->isValid()) {
        self->DiscardReadyAd();
        co_return;
    }
    if (!self->_flow.TryBeginShow()) co_return;

    // The callbacks must be in place before show, or an early event would be lost. A show that
    // does not open is completed at once, so the loop below need not wait for the watchdog.
    self->BindRewardAdEvents(*video);
    if (!video->show()) self->_flow.CompleteShow();

    double seconds = 0;
    while (!self->_flow.IsShowFinished) {
        if (seconds >= ShowActiveTimeTimeoutSeconds) {
            self->_flow.TimeoutShow();
            break;
        }
        co_await engine::nextFrame();
        seconds += GetShowWatchdogFrameSeconds();
    }
    self->_showResult = self->_flow.WasRewardVerified;
}

// If the routine is stopped in the middle of a show, the flow is still showing and is timed out
// here. The video must be released before EnsureLoad, which loads nothing while one is held.
void MediationAdsManager::finishShow() {
    if (_flow.IsShowing()) _flow.TimeoutShow();
    ReleaseRewardAd();
    _showRoutineActive = false;
    if (_initializationState == InitializationState::Initialized) EnsureLoad();
}

// The front.

std::map<AdsManagerType, std::shared_ptr<IAdsManager>>* AdsManager::_adsManagerDic() { return dic().get(); }

void AdsManager::Init() {
    dic() = std::make_unique<std::map<AdsManagerType, std::shared_ptr<IAdsManager>>>();
    (*dic())[AdsManagerType::Mediation] = std::make_shared<MediationAdsManager>();
    _adsManagerOrderList = {AdsManagerType::Mediation};
}

void AdsManager::InitializeAfterConsent() {
    if (!dic()) Init();
    if (auto m = manager(AdsManagerType::Mediation)) m->Init();
}

std::shared_ptr<IAdsManager> AdsManager::manager(AdsManagerType type) {
    if (!dic()) return nullptr;
    auto it = dic()->find(type);
    return it == dic()->end() ? nullptr : it->second;
}

// With adverts removed the success callback runs at once, with no video and no revenue tracking.
// Without a host the fail callback runs but no popup appears, unlike a failure inside
// ShowEnumerator.
void AdsManager::Show(AdType adType, Callback successCb, Callback failCb) {
    PluginManager::LogEvent("ad_button_click", false);
    if (features::AdvContentsDataSet::GetPlayerAdv() && features::AdvContentsDataSet::isAdvRemoved()) {
        if (successCb) successCb();
        return;
    }
    auto* host = PluginManager::host();
    if (!host) {
        Log::e("[AdsManager] no scene object to play the advert on");
        if (failCb) failCb();
        return;
    }
    host->startRoutine(ShowEnumerator(adType, std::move(successCb), std::move(failCb)));
}

engine::Routine AdsManager::ShowEnumerator(AdType adType, Callback successCb, Callback failCb) {
    PluginManager::LogEvent("log_ad_start", false);
    // A copy, because the loop suspends during a show and reset may clear the list meanwhile.
    auto order = _adsManagerOrderList;
    for (auto type : order) {
        auto m = manager(type);
        if (!m) continue;
        co_await m->Show(adType);
        if (m->ShowResult()) {
            if (successCb) successCb();
            TrackingManager::TrackAdRevenue(lastSource, value, currency, lastNetwork);
            PluginManager::LogEvent(m->SuccessLogKey(), false);
            co_return;
        }
        PluginManager::LogEvent(m->FailLogKey(), false);
    }
    PluginManager::LogEvent("log_ad_end", false);
    if (failCb) failCb();
    UIManager::showYesPopup(foundation::Locale::get("COMMON.AD_LOADING_FAILED"));
}

// Drops the registry's managers; one in the middle of a show lives on until its routine ends,
// since the routine shares ownership.
void AdsManager::reset() {
    dic().reset();
    _adsManagerOrderList.clear();
    lastSource = AdsManagerType::Mediation;
    value = 0;
    currency.clear();
    lastNetwork.clear();
}

}  // namespace platform
