/*
 * Runs the start-up as one routine that ends with the game ready to enter or with a message on the
 * bar. In host mode it first settles the server address, gets an update plan and applies a code
 * patch if the plan asks for one. Both modes then bring up the asset package and preload the first
 * screens' atlases and sprite assets. `IsDownloadReady` is lowered at the beginning and raised
 * only after the last check. Progress reaches the bar through the presentation policy, which
 * replaces the steps' own names.
 */
#include "features/startup/GameInit.h"

#include <fmt/format.h>

#include "engine/net/HttpClient.h"
#include "engine/package/CodePatch.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Time.h"
#include "engine/text/Label.h"
#include "engine/widgets/Slider.h"
#include "features/startup/StartMain.h"
#include "foundation/assets/IFixPatchLoader.h"
#include "foundation/assets/ResourceManager.h"
#include "foundation/assets/ResourceManagerYoo.h"
#include "foundation/assets/WebBannerManager.h"
#include "foundation/assets/YooAssetResourceUpdateGate.h"
#include "foundation/core/BuildConfig.h"
#include "foundation/core/Log.h"
#include "foundation/core/SettingInfo.h"
#include "foundation/session/ZVManager.h"

namespace startup {
using foundation::Log;

namespace {
/// The same words for every step, whatever the step calls itself: the start-up's own, not a text of the tables.
std::string calmLoadingMessage(const std::string&) { return "加载资源（此过程不消耗流量）"; }
/// A code patch may reword the loading line.
engine::Patchable<std::string(const std::string&)> loadingMessage("startup.loading_message", calmLoadingMessage);
}  // namespace

// Step names such as "gate" or "patch" go in and, unless a code patch has replaced the function,
// the same fixed line comes out.
std::string StartupLoadingPresentationPolicy::ResourceLoadingMessage(const std::string& internalMessage) {
    return loadingMessage(internalMessage);
}

// Multiplies before dividing: 7 bytes at 3/4 give 21 / 4 = 5, where dividing first would give 0.
// The denominator must not be zero.
int64_t StartupLoadingPresentationPolicy::Scale(int64_t bytes, int numerator, int denominator) {
    return bytes * numerator / denominator;  // exact in integers, truncated toward zero
}

// The total alone picks the factor, so both figures of a line get the same one. Up to and
// including 20 MB nothing changes; up to and including 100 MB the figures show 4/5, and above that
// 3/4. With 25 of 50 MB done the player reads 20 of 40; a total of 200 MB reads 150. The figures
// shown are therefore smaller than the real sizes.
int64_t StartupLoadingPresentationPolicy::GetDisplayedDownloadBytes(int64_t bytes, int64_t totalBytes) {
    if (bytes < 1 || totalBytes <= 20 * Megabyte) return bytes;
    if (totalBytes <= 100 * Megabyte) return Scale(bytes, 4, 5);
    return Scale(bytes, 3, 4);
}

// Starts from an empty bar each time; with no message the line reads "0.0%".
void TopBgResourcesLoding::Show() {
    gameObject().setActive(true);
    UpdateProgress(0, "");
}

void TopBgResourcesLoding::Hide() { gameObject().setActive(false); }

// 1572864 bytes give "1.50". The factor is a power of two, so the scaling itself adds no rounding
// error.
std::string TopBgResourcesLoding::FormatBytesToMB(int64_t bytes) {
    return fmt::format("{:.2f}", static_cast<float>(bytes) * (1.0f / 1048576.0f));
}

void TopBgResourcesLoding::UpdateProgress(float progress, const std::string& message, int64_t downloaded,
                                          int64_t total) {
    using P = StartupLoadingPresentationPolicy;
    // Without usable figures, as with the default -1 and -1, the percentage form is used: 42.5
    // sets the slider to 0.425 and writes "42.5%", followed by the message if there is one. Only
    // the slider is clamped. The test on `total` also keeps zero out of the division below.
    if (downloaded < 0 || total < 1) {
        if (_loadingSlider) _loadingSlider->setValue(std::clamp(progress / 100.f, 0.f, 1.f));
        if (_loadingText)
            _loadingText->setText(fmt::format("{:.1f}%", progress) + (message.empty() ? "" : " - " + message));
        return;
    }
    // The slider uses the real bytes and the text the displayed ones: 30 of 60 MB gives 0.5 and
    // "24.00 MB/48.00 MB". `progress` and `message` are not used in this form.
    if (_loadingSlider)
        _loadingSlider->setValue(std::clamp(static_cast<float>(downloaded) / static_cast<float>(total), 0.f, 1.f));
    if (_loadingText)
        _loadingText->setText(FormatBytesToMB(P::GetDisplayedDownloadBytes(downloaded, total)) + " MB/" +
                              FormatBytesToMB(P::GetDisplayedDownloadBytes(total, total)) + " MB");
}

void TopBgResourcesLoding::SetLoadingText(const std::string& text) {
    if (_loadingText) _loadingText->setText(text);
}

namespace {
// The caller may have held `bar` across several frames. It is compared with `Instance`, which is
// cleared on destruction, before it is used, so a bar that has gone is never touched.
void report(TopBgResourcesLoding* bar, float percent, const std::string& message) {
    if (bar && TopBgResourcesLoding::Instance == bar)
        bar->UpdateProgress(percent, StartupLoadingPresentationPolicy::ResourceLoadingMessage(message));
}
}  // namespace

std::string GameInit::GetEndpointFileUrl(const std::string& baseUrl, const std::string& platformKey) {
    return ResourceManagerYoo::GetEndpointFileUrl(baseUrl, platformKey);
}

std::string GameInit::GetLegacyEndpointFileUrl(const std::string& baseUrl) {
    return ResourceManagerYoo::GetLegacyEndpointFileUrl(baseUrl);
}

// Both outputs are overwritten even on failure, with an empty string for a part not found, so the
// return value has to be checked first.
bool GameInit::TryParseEndpointContent(const std::string& text, std::string& serviceUrl, std::string& clientKey) {
    std::optional<std::string> service, key;
    bool ok = ResourceManagerYoo::TryParseEndpointContent(text, service, key);
    serviceUrl = service.value_or("");
    clientKey = key.value_or("");
    return ok;
}

// Takes the address by value because the routine runs over several frames and needs its own copy.
// `onReceived` is called once whichever way the request ends, with no value on failure.
engine::Routine GameInit::RequestTextFromUrl(std::string fileUrl,
                                             std::function<void(std::optional<std::string>)> onReceived) {
    std::shared_ptr<engine::HttpExchange> ex;
    try {
        engine::HttpRequest r;
        r.method = "GET";
        r.url = fileUrl;
        r.timeout = RequestTimeoutSeconds;
        ex = engine::HttpClient::current().send(std::move(r));
    } catch (const std::exception& e) {
        Log::w("[GameInit] cannot fetch", fileUrl, e.what());
        onReceived(std::nullopt);
        co_return;
    }
    float waited = 0;
    // Counts the wait itself in unscaled time, so a slowed or stopped game clock does not lengthen
    // it.
    while (!ex->done() && waited < RequestTimeoutSeconds) {
        waited += engine::Time::unscaledDeltaTime;
        co_await engine::nextFrame();
    }
    // Tested again because the loop also ends when the request is done; only one still running is
    // aborted.
    if (!ex->done()) {
        ex->abort();
        onReceived(std::nullopt);
        co_return;
    }
    if (ex->ok())
        onReceived(ex->body());
    else
        onReceived(std::nullopt);
}

engine::Routine GameInit::RequestEndpointFromServer(std::string baseUrl, std::function<void(bool)> onCompleted,
                                                    std::function<void(float, std::string)> progressCb) {
    // Cleared before the request, so a failed one leaves no override or flag from an earlier
    // attempt.
    IsEndpointBootstrapApplied = false;
    foundation::ZVManager::ClearBootstrapServiceOverride();
    auto url = GetEndpointFileUrl(baseUrl, ResourceManagerYoo::GetEndpointPlatformKey());
    if (progressCb) progressCb(2, StartupLoadingPresentationPolicy::ResourceLoadingMessage("endpoint"));
    std::optional<std::string> text;
    co_await RequestTextFromUrl(url, [&text](std::optional<std::string> t) { text = std::move(t); });
    // The older address is tried only when the first gave nothing or an empty text, not when its
    // text fails to parse. If both addresses are equal, the second request is skipped.
    if (!text || text->empty()) {
        auto legacy = GetLegacyEndpointFileUrl(baseUrl);
        if (legacy != url)
            co_await RequestTextFromUrl(legacy, [&text](std::optional<std::string> t) { text = std::move(t); });
    }
    std::string service, key;
    if (text && TryParseEndpointContent(*text, service, key)) {
        // The override and the flag come before `remoteServerURL` is read, because the resource
        // manager can ask for both through the hooks that `bootstrap` installs.
        foundation::ZVManager::SetBootstrapServiceOverride(service, key);
        IsEndpointBootstrapApplied = true;
        remoteServerURL = ResourceManagerYoo::Instance().remoteServerURL();
        if (onCompleted) onCompleted(true);
    } else if (onCompleted) {
        onCompleted(false);
    }
}

void GameInit::start() {
    // Any other value leaves `playMode` as it was; if that is 0, `bootstrap` takes it as host
    // mode.
    auto mode = foundation::BuildConfig::get("asset_mode");
    if (mode == "offline") playMode = 1;
    if (mode == "host") playMode = 2;
    startRoutine(bootstrap());
}

namespace {
/// Where the start stops when the assets cannot be brought up: the bar back at 0 and the words as they stand.
void failStart(const char* text) {
    // The text goes to the bar directly, past the policy that would replace it with the loading
    // line, and reads "0.0% - " followed by the text.
    if (auto* b = TopBgResourcesLoding::Instance) b->UpdateProgress(0, text);
}
}  // namespace

engine::Routine GameInit::bootstrap() {
    IsDownloadReady = false;
    if (playMode == 0) playMode = 2;
    auto* bar = TopBgResourcesLoding::Instance;
    if (bar) bar->Show();
    auto& yoo = ResourceManagerYoo::Instance();
    // These hooks are set before the first request. Each looks up its answer when called, so it
    // follows later changes such as an applied endpoint.
    WebBannerManager::runner = []() -> engine::Component* { return StartMain::Instance; };
    ResourceManagerYoo::usesTestServiceServer = [] {
        return foundation::ZVManager::IsTestServiceUrl(foundation::ZVManager::GetServiceBaseUrl());
    };
    ResourceManagerYoo::usesLocalServiceServer = [] {
        return foundation::ZVManager::IsLocalServiceUrl(foundation::ZVManager::GetServiceBaseUrl());
    };
    ResourceManagerYoo::endpointBootstrapApplied = [] { return IsEndpointBootstrapApplied; };
    std::optional<YooAssetRemoteUpdatePlan> plan;
    // Offline mode never asks the gate, so this plan stands there unchanged.
    plan.emplace(YooAssetRemoteUpdatePlan::allow());
    if (playMode == 2) {
        if (foundation::SettingInfo::build().serverEnvironment == "live") {
            // No completion callback is given, so a failed endpoint does not stop the start: it
            // goes on with the address already set or, if that is empty, the resource manager's
            // own.
            co_await RequestEndpointFromServer(remoteServerURL.empty() ? yoo.remoteServerURL() : remoteServerURL,
                                               nullptr, [bar](float p, std::string m) { report(bar, p, m); });
        } else {
            IsEndpointBootstrapApplied = false;
            foundation::ZVManager::ClearBootstrapServiceOverride();
        }
        if (remoteServerURL.empty()) remoteServerURL = yoo.remoteServerURL();
        auto folder = yoo.GetPlatformFolder();
        report(bar, 4, "gate");
        co_await YooAssetResourceUpdateGate::Resolve(remoteServerURL, folder,
                                                     ResourceManagerYoo::CompanyNetworkResourceServerURL(),
                                                     [&plan](YooAssetRemoteUpdatePlan p) { plan.emplace(p); });
        // A patch is applied before the bring-up, so that it already governs it.
        if (plan->ShouldDownloadPatch) {
            report(bar, 5, "patch");
            co_await IFixPatchLoader::TryDownloadAndLoad(remoteServerURL, folder, nullptr);
        }
    }
    auto progress = [](float p, std::string m) { report(TopBgResourcesLoding::Instance, p, m); };
    // Every report with its figures, or with none (-1, -1): the bar chooses its form.
    auto sized = [](float p, std::string m, int64_t done, int64_t total) {
        if (auto* b = TopBgResourcesLoding::Instance)
            b->UpdateProgress(p, StartupLoadingPresentationPolicy::ResourceLoadingMessage(m), done, total);
    };
    co_await yoo.InitAndDownload(playMode == 1 ? EPlayMode::OfflinePlayMode : EPlayMode::HostPlayMode, remoteServerURL,
                                 progress, sized, plan->ShouldUseRemoteYooAsset);
    // The package's own state decides here; without a ready package there is nothing to preload
    // from.
    if (!yoo.IsReady()) {
        Log::e("[GameInit] the asset package could not be brought up");
        failStart("资源加载失败，请检查网络后重启");
        co_return;
    }
    // The first screens' atlases and text sprite assets, from the package: the atlases fill the bar from 95 to 97,
    // the sprite assets from 97 to 100.
    report(bar, 95, "preload");
    // Maps a step's 0 to 100 onto its share of the bar: halfway through, `stretch(95, 2)` reports
    // 96 and `stretch(97, 3)` reports 98.5. The clamp keeps a step from running past its share.
    auto stretch = [](float from, float span) {
        return [from, span](float p, std::string m) {
            report(TopBgResourcesLoding::Instance, from + span * std::clamp(p / 100.f, 0.f, 1.f), m);
        };
    };
    // Both begin as false, so a preload that never reports its result counts as failed.
    bool atlasReady = false, spriteAssetReady = false;
    ResourceManager::InitYooAssetAtlasSet();
    co_await ResourceManager::PreloadYooAssetAtlas(stretch(95, 2), [&atlasReady](bool ok) { atlasReady = ok; });
    ResourceManager::InitYooAssetSpriteAssetSet();
    co_await ResourceManager::PreloadYooAssetSpriteAsset(stretch(97, 3),
                                                         [&spriteAssetReady](bool ok) { spriteAssetReady = ok; });
    ResourceManager::useActivePackage();
    // Holds only in host mode with a plan limited to local assets; offline mode passes false to
    // the startup gate.
    bool localOnly = playMode == 2 && plan->ShouldUseLocalOnlyYooAsset();
    if (!YooAssetStartupGate::CanEnterGame(yoo.IsReady(), atlasReady, spriteAssetReady, localOnly)) {
        Log::e("[GameInit] the first screens' atlases could not be loaded", atlasReady, spriteAssetReady);
        failStart("关键界面资源加载失败，请重启游戏");
        co_return;
    }
    // Raised before the delay, so the start can go on while the bar stays up for
    // `hideTopBgDelaySeconds`.
    IsDownloadReady = true;
    if (hideTopBgDelaySeconds > 0) co_await engine::seconds(hideTopBgDelaySeconds);
    // Looked up again instead of using `bar`, since the bar may have been destroyed during the
    // delay.
    if (TopBgResourcesLoding::Instance) TopBgResourcesLoding::Instance->Hide();
}

}  // namespace startup
