#pragma once
#include <cstdint>
#include <functional>
#include <optional>
#include <string>

#include "engine/layout/View.h"
#include "engine/routines/Routine.h"
#include "engine/scene/Component.h"

namespace engine {
class Label;
class Gauge;
}  // namespace engine

namespace startup {

/// How the start-up's progress reads to the player: one calm message for every step, and download figures shaded
/// for large packages (both figures of a line by the same factor, so the ratio stays true).
class StartupLoadingPresentationPolicy {
public:
    static constexpr int64_t Megabyte = 1048576;
    static std::string ResourceLoadingMessage(const std::string& internalMessage);
    static int64_t GetDisplayedDownloadBytes(int64_t bytes, int64_t totalBytes);
    static int64_t Scale(int64_t bytes, int numerator, int denominator);
};

/// The start scene's progress bar at the top: a slider and a line of text.
class TopBgResourcesLoding : public engine::Component {
    COMPONENT(TopBgResourcesLoding)
public:
    static inline TopBgResourcesLoding* Instance = nullptr;
    void Show();
    void Hide();
    void UpdateProgress(float progress, const std::string& message, int64_t downloadedBytes = -1,
                        int64_t totalBytes = -1);
    void SetLoadingText(const std::string& text);
    static std::string FormatBytesToMB(int64_t bytes);

    VIEW_OPTIONAL(engine::Gauge, _loadingSlider);
    VIEW_OPTIONAL(engine::Label, _loadingText);

protected:
    void awake() override { Instance = this; }
    void onDestroy() override {
        if (Instance == this) Instance = nullptr;
    }
};

/// Brings the assets up at start: in host mode and the live environment it first reads the endpoint file of the
/// content server (the service server's address and key), then the asset package is made ready and the first
/// screens' atlases preloaded. When it is done it raises `IsDownloadReady`, on which the start goes on.
class GameInit : public engine::Component {
    COMPONENT(GameInit)
public:
    static inline bool IsDownloadReady = false;
    static inline bool IsEndpointBootstrapApplied = false;
    static constexpr float RequestTimeoutSeconds = 5.0f;

    /// 0 (unset) is taken as 2; 1 offline, 2 host.
    int playMode = 0;
    std::string remoteServerURL;
    float hideTopBgDelaySeconds = 2.0f;

    static engine::Routine RequestTextFromUrl(std::string fileUrl,
                                              std::function<void(std::optional<std::string>)> onReceived);
    /// Reads the endpoint file and, when it names a service server, lays it over the build's; the content server
    /// named by the file in force then becomes this start's `remoteServerURL`.
    engine::Routine RequestEndpointFromServer(std::string bootstrapBaseUrl, std::function<void(bool)> onCompleted,
                                              std::function<void(float, std::string)> progressCb);
    /// Splits an endpoint text into the service address and the client key.
    static bool TryParseEndpointContent(const std::string& text, std::string& serviceUrl, std::string& clientKey);
    static std::string GetEndpointFileUrl(const std::string& baseUrl, const std::string& platformKey);
    static std::string GetLegacyEndpointFileUrl(const std::string& baseUrl);

protected:
    void start() override;

private:
    engine::Routine bootstrap();
};

}  // namespace startup
