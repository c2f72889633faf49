#pragma once
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Enum.h"
#include "engine/routines/Routine.h"
#include "features/platform/ads/MediationRewardFlow.h"
#include "features/platform/sdk/PluginManager.h"

namespace engine {
class AdLoader;
class RewardedVideo;
}  // namespace engine

namespace platform {

ENUM(AdType, int, Gacha = 0, ShopInApp = 1)
ENUM(InitializationState, int, NotStarted = 0, Initializing = 1, Initialized = 2, Failed = 3)

/// One ad network's manager: starts its SDK and plays a rewarded video in a routine, after which `ShowResult` tells
/// whether the reward was earned.
class IAdsManager {
public:
    virtual ~IAdsManager() = default;
    virtual bool ShowResult() const = 0;
    virtual std::string SuccessLogKey() const = 0;
    virtual std::string FailLogKey() const = 0;
    virtual void Init() = 0;
    virtual engine::Routine Show(AdType adType) = 0;
};

/// The ad-mediation SDK's manager. It keeps one video preloaded; a show waits up to 15 s of real time for the
/// SDK and a ready video, then watches the show for at most 180 s (a frame counts at most 1 s) and succeeds only
/// when the reward was verified during the show.
class MediationAdsManager : public IAdsManager, public std::enable_shared_from_this<MediationAdsManager> {
public:
    static constexpr int64_t MediaId = 5301207;
    static constexpr const char* MediaName = "Corvane";
    static constexpr int64_t RewardSpaceId = 102410;
    static constexpr double LoadTimeoutSeconds = 15.0;
    static constexpr double ShowActiveTimeTimeoutSeconds = 180.0;
    static constexpr double MaxShowWatchdogFrameSeconds = 1.0;
    static constexpr double AttTimeoutSeconds = 30.0;
    static constexpr const char* kShortName = "mediation";
    static constexpr const char* kNetworkName = "Mediation";
    /// The account's media key: a secret, so it comes from the configuration ("ad_media_key").
    static std::string MediaKey();

    bool ShowResult() const override { return _showResult; }
    std::string SuccessLogKey() const override { return std::string("log_ad_") + kShortName + "_success"; }
    std::string FailLogKey() const override { return std::string("log_ad_") + kShortName + "_fail"; }
    void Init() override;
    engine::Routine Show(AdType adType) override;

    void InitializeSdk(bool allowIdfa);
    void EnsureLoad();
    void DiscardInvalidReadyAd();
    void DiscardReadyAd();
    void ReleaseRewardAd();
    void CancelPendingLoad();
    void BindRewardAdEvents(engine::RewardedVideo& video);
    void UnbindRewardAdEvents(engine::RewardedVideo& video);
    void OnRewardVerified(const bool* verified);
    void TrackRewardCompletion();
    void OnAdClosed();
    static double GetShowWatchdogFrameSeconds();

    MediationRewardFlow _flow;
    InitializationState _initializationState = InitializationState::NotStarted;
    std::shared_ptr<engine::AdLoader> _adNative;
    std::shared_ptr<engine::RewardedVideo> _rewardAd;
    bool _showRoutineActive = false;
    int _loadGeneration = 0;

    /// The end of a show, on every way out of the routine that began one.
    void finishShow();

private:
    static engine::Routine showRoutine(std::shared_ptr<MediationAdsManager> self, AdType adType);
    bool _showResult = false;
};

/// Rewarded videos for every content: `Show` runs the registered managers in order and calls the success callback
/// only after a verified reward, the failure callback and a popup otherwise. With the ads removed, success is
/// immediate.
class AdsManager {
public:
    using AdsManagerType = platform::AdsManagerType;
    using AdType = platform::AdType;
    using Callback = std::function<void()>;

    static std::map<AdsManagerType, std::shared_ptr<IAdsManager>>* _adsManagerDic();
    static inline std::vector<AdsManagerType> _adsManagerOrderList;
    static inline AdsManagerType lastSource = AdsManagerType::Mediation;
    static inline double value = 0;
    static inline std::string currency;
    static inline std::string lastNetwork;

    static void Init();
    static void InitializeAfterConsent();
    static void Show(AdType adType, Callback successCb, Callback failCb);
    static engine::Routine ShowEnumerator(AdType adType, Callback successCb, Callback failCb);
    static std::shared_ptr<IAdsManager> manager(AdsManagerType type);
    static void reset();
};

}  // namespace platform
