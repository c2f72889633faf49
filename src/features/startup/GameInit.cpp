#include "features/startup/GameInit.h"

#include <fmt/format.h>

#include "engine/net/HttpClient.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Time.h"
#include "engine/text/Label.h"
#include "engine/widgets/Slider.h"
#include "foundation/core/BuildConfig.h"
#include "foundation/core/Log.h"
#include "foundation/core/SettingInfo.h"
#include "foundation/session/ZVManager.h"

namespace startup {
using foundation::Log;

std::string StartupLoadingPresentationPolicy::ResourceLoadingMessage(const std::string&) {
    return "加载资源（此过程不消耗流量）";
}

int64_t StartupLoadingPresentationPolicy::Scale(int64_t bytes, int numerator, int denominator) {
    return bytes * numerator / denominator;  // exact in integers, truncated toward zero
}

int64_t StartupLoadingPresentationPolicy::GetDisplayedDownloadBytes(int64_t bytes, int64_t totalBytes) {
    if (bytes < 1 || totalBytes <= 20 * Megabyte) return bytes;
    if (totalBytes <= 100 * Megabyte) return Scale(bytes, 4, 5);
    return Scale(bytes, 3, 4);
}

void TopBgResourcesLoding::Show() {
    gameObject().setActive(true);
    UpdateProgress(0, "");
}

void TopBgResourcesLoding::Hide() { gameObject().setActive(false); }

std::string TopBgResourcesLoding::FormatBytesToMB(int64_t bytes) {
    return fmt::format("{:.2f}", static_cast<float>(bytes) * (1.0f / 1048576.0f));
}

void TopBgResourcesLoding::UpdateProgress(float progress, const std::string& message, int64_t downloaded,
                                          int64_t total) {
    using P = StartupLoadingPresentationPolicy;
    if (downloaded < 0 || total < 1) {
        if (_loadingSlider) _loadingSlider->setValue(std::clamp(progress / 100.f, 0.f, 1.f));
        if (_loadingText)
            _loadingText->setText(fmt::format("{:.1f}%", progress) + (message.empty() ? "" : " - " + message));
        return;
    }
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
std::string withoutSlash(std::string s) {
    while (!s.empty() && s.back() == '/') s.pop_back();
    return s;
}
std::string trim(const std::string& s) {
    auto b = s.find_first_not_of(" \t");
    if (b == std::string::npos) return {};
    return s.substr(b, s.find_last_not_of(" \t") - b + 1);
}
void report(TopBgResourcesLoding* bar, float percent, const std::string& message) {
    if (bar && TopBgResourcesLoding::Instance == bar)
        bar->UpdateProgress(percent, StartupLoadingPresentationPolicy::ResourceLoadingMessage(message));
}
}  // namespace

std::string GameInit::GetEndpointFileUrl(const std::string& baseUrl, const std::string& platformKey) {
    return withoutSlash(baseUrl) + "/endpoint_" + foundation::SettingInfo::endpointChannel + "_" + platformKey +
           ".version";
}

std::string GameInit::GetLegacyEndpointFileUrl(const std::string& baseUrl) {
    return withoutSlash(baseUrl) + "/endpoint_" + foundation::SettingInfo::endpointChannel + ".version";
}

bool GameInit::TryParseEndpointContent(const std::string& text, std::string& serviceUrl, std::string& clientKey) {
    serviceUrl.clear();
    clientKey.clear();
    std::vector<std::string> pieces;
    size_t at = 0;
    while (at <= text.size()) {
        auto end = text.find_first_of("\r\n", at);
        auto piece = text.substr(at, end == std::string::npos ? std::string::npos : end - at);
        if (!piece.empty()) pieces.push_back(piece);
        if (end == std::string::npos) break;
        at = end + 1;
    }
    if (pieces.size() < 2) return false;
    serviceUrl = trim(pieces[0]);
    clientKey = trim(pieces[1]);
    return !serviceUrl.empty() && !clientKey.empty();
}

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
    while (!ex->done() && waited < RequestTimeoutSeconds) {
        waited += engine::Time::unscaledDeltaTime;
        co_await engine::nextFrame();
    }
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
    IsEndpointBootstrapApplied = false;
    foundation::ZVManager::ClearBootstrapServiceOverride();
    auto url = GetEndpointFileUrl(baseUrl, "PC");
    if (progressCb) progressCb(2, StartupLoadingPresentationPolicy::ResourceLoadingMessage("endpoint"));
    std::optional<std::string> text;
    co_await RequestTextFromUrl(url, [&text](std::optional<std::string> t) { text = std::move(t); });
    if (!text || text->empty()) {
        auto legacy = GetLegacyEndpointFileUrl(baseUrl);
        if (legacy != url)
            co_await RequestTextFromUrl(legacy, [&text](std::optional<std::string> t) { text = std::move(t); });
    }
    std::string service, key;
    if (text && TryParseEndpointContent(*text, service, key)) {
        foundation::ZVManager::SetBootstrapServiceOverride(service, key);
        IsEndpointBootstrapApplied = true;
        if (onCompleted) onCompleted(true);
    } else if (onCompleted) {
        onCompleted(false);
    }
}

void GameInit::start() {
    if (remoteServerURL.empty()) remoteServerURL = foundation::BuildConfig::get("content_url");
    auto mode = foundation::BuildConfig::get("asset_mode");
    if (mode == "offline") playMode = 1;
    if (mode == "host") playMode = 2;
    startRoutine(bootstrap());
}

engine::Routine GameInit::bootstrap() {
    IsDownloadReady = false;
    if (playMode == 0) playMode = 2;
    auto* bar = TopBgResourcesLoding::Instance;
    if (bar) bar->Show();
    if (playMode == 2) {
        if (foundation::SettingInfo::build().serverEnvironment == "live") {
            co_await RequestEndpointFromServer(remoteServerURL, nullptr,
                                               [bar](float p, std::string m) { report(bar, p, m); });
        } else {
            IsEndpointBootstrapApplied = false;
            foundation::ZVManager::ClearBootstrapServiceOverride();
        }
        report(bar, 4, "gate");
        // TODO(assets): the update gate (ResourceUpdateGate.json) decides whether this start may take a code patch
        // and remote assets; until it exists both are allowed and nothing is patched.
        report(bar, 5, "patch");
    }
    // TODO(assets): ResourceManagerYoo::InitAndDownload brings the package up to the content server's version; the
    // packaged content is what this build runs on until then.
    report(bar, 95, "preload");
    // TODO(assets): the critical atlases and text sprites are preloaded here.
    IsDownloadReady = true;
    if (hideTopBgDelaySeconds > 0) co_await engine::seconds(hideTopBgDelaySeconds);
    if (TopBgResourcesLoding::Instance) TopBgResourcesLoding::Instance->Hide();
}

}  // namespace startup
