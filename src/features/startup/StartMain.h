#pragma once
#include <string>

#include "engine/layout/View.h"
#include "engine/routines/Routine.h"
#include "engine/scene/Component.h"
#include "foundation/core/TMPUtil.h"

namespace engine {
class Label;
}

namespace startup {

/// The root of the start scene, which stays loaded for the whole run. It starts the client's systems (settings,
/// transport, event log, screens, texts, the one-second tick, the platform services), asks for the country, waits
/// for the assets and loads the title and UI scenes. It hosts the routines of the transport, the scene loader, the
/// screen manager and the tick, and offers the restart to the title and the loading canvas to later scenes.
class StartMain : public engine::Component {
    COMPONENT(StartMain)
public:
    static inline StartMain* Instance = nullptr;
    static inline float startTime = 0;

    /// Back to the title: on the title it resets the title flow; from the game it covers the screen, stops what
    /// runs here, hides every screen, forgets the player, unloads the game and loads the title.
    void Restart();
    static void ShowLoading(bool flag);
    static engine::Routine FadeLoadingCanvas(bool isActive, float time);
    static void SetLoadingText(const std::string& text);
    static void StartCamDisable();
    void AfterServerSaveSync();
    void AfterSdkInterfaceInitCb(const std::string& msg);

    VIEW_OPTIONAL(engine::GameObject, canvasObject);
    VIEW_OPTIONAL(engine::GameObject, settingObject);
    VIEW_OPTIONAL(engine::Label, loadingTxt);
    VIEW_OPTIONAL(engine::Label, versionTxt);
    VIEW_OPTIONAL(foundation::TMPUtil, tmpUtil);
    engine::GameObject* cameraStart = nullptr;

protected:
    void awake() override;
    void start() override;
    void update() override;
    void onApplicationFocus(bool focused) override;
    void onApplicationQuit() override;
    void onDestroy() override;

private:
    engine::Routine startSequence();
    void restartFromGame();
};

}  // namespace startup
