#include "features/startup/StartupInstall.h"

#include "engine/layout/Layouts.h"
#include "engine/render/Canvas.h"
#include "engine/scene/ComponentRegistry.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/World.h"
#include "engine/text/Label.h"
#include "engine/widgets/Button.h"
#include "engine/widgets/EventSystem.h"
#include "engine/widgets/Image.h"
#include "engine/widgets/Slider.h"
#include "engine/widgets/Toggle.h"
#include "features/platform/AmbriskManager.h"
#include "features/startup/GameInit.h"
#include "features/startup/OpeningManager.h"
#include "features/startup/StartMain.h"
#include "features/startup/TitleMain.h"
#include "features/startup/TitlePopups.h"
#include "features/startup/UIMain.h"
#include "foundation/assets/ResourceManager.h"
#include "foundation/core/Locale.h"
#include "foundation/core/ScreenshotTaker.h"
#include "foundation/core/Setting.h"
#include "foundation/core/TMPUtil.h"
#include "foundation/session/Comm.h"
#include "foundation/session/ServerLoadingLateResponsePolicy.h"
#include "foundation/session/ZVManager.h"
#include "foundation/ui/PopupSystem.h"
#include "foundation/ui/UIConstValue.h"
#include "foundation/ui/UIManager.h"
#include "foundation/ui/UIPopupLayer.h"

namespace startup {
using engine::GameObject;

namespace {
/// The root of a scene from its layout, or a bare object with the class when the layout cannot be read.
template <class T>
GameObject* sceneRoot(const char* layout, const char* name) {
    GameObject* root = engine::Layouts::load(layout, nullptr);
    if (!root) {
        root = GameObject::create(name).get();
        root->addComponent<T>();
    }
    root->getOrAddComponent<engine::Canvas>();
    return root;
}

void buildStart(engine::Scene&) {
    auto* root = sceneRoot<StartMain>("startup/StartScene", "StartMain");
    root->addComponent<GameInit>();
    // The asset facade lives with the start scene, which stays for the whole run.
    GameObject::create("ResourceManager", root)->addComponent<ResourceManager>();
    auto* main = root->getComponent<StartMain>();
    auto camera = GameObject::create("CameraStart", root);
    camera->addComponent<engine::Camera>();
    if (main) main->cameraStart = camera.get();
}

void buildTitle(engine::Scene&) {
    // The title's layout comes out asleep: the title is made (it hides its popups then) once its references are set.
    auto* root = sceneRoot<TitleMainAmbrisk>("startup/TitleScene", "TitleMain");
    auto* title = root->getComponent<TitleMainAmbrisk>();
    if (!title) {
        root->setActive(true);
        return;
    }
    title->titlePopup = root->getComponentInChildren<PopupTestTitle>(true);
    title->banPopup = root->getComponentInChildren<PopupBanUser>(true);
    title->maintenancePopup = root->getComponentInChildren<PopupMaintenance>(true);
    title->popupTos = root->getComponentInChildren<PopupTOS>(true);
    title->popupTosChina = root->getComponentInChildren<PopupTOSChina>(true);
    title->_popupAmbriskAgree = root->getComponentInChildren<PopupAmbriskAgree>(true);
    title->_loadingObj = root->getComponentInChildren<TitleMainAmbriskLoading>(true);
    title->_openingManager = root->getComponentInChildren<OpeningManagerAmbrisk>(true);
    if (title->_openingManager && title->_popupAmbriskAgree)
        title->_openingManager->_uiCanvas = &title->_popupAmbriskAgree->gameObject();
    root->setActive(true);
}

void buildUI(engine::Scene&) {
    // The root's layout comes out asleep: the root is made (it wakes) once the scene around it is whole and its
    // references are set, as it hands its layers and views on at that moment.
    GameObject* root = engine::Layouts::load("startup/UIScene", nullptr);
    if (!root) {
        root = GameObject::create("UIMain").get();
        root->setActive(false);
        root->addComponent<UIMain>();
    }
    root->getOrAddComponent<engine::Canvas>();
    root->getOrAddComponent<engine::EventSystem>();
    for (auto& overlay : UIMain::overlays) engine::Layouts::load(overlay, root);
    if (auto* ui = root->getComponent<UIMain>()) {
        ui->uiSafeMode = root->getComponentInChildren<UISafeMode>(true);
        ui->mainCanvas = root;
    }
    root->setActive(true);
}

void buildGame(engine::Scene&) {
    auto root = GameObject::create("GameMain");
    root->addComponent<GameMain>();
}
}  // namespace

void install() {
    using engine::ComponentRegistry;
    ComponentRegistry::add<StartMain>();
    if (!ComponentRegistry::has("ScreenshotTaker")) ComponentRegistry::add<foundation::ScreenshotTaker>();
    if (!ComponentRegistry::has("TMPUtil")) ComponentRegistry::add<foundation::TMPUtil>();
    // The UI scene's palette.
    if (!ComponentRegistry::has(UIConstValue::kClassName)) ComponentRegistry::add<UIConstValue>();
    ComponentRegistry::add<TopBgResourcesLoding>();
    ComponentRegistry::add<GameInit>();
    ComponentRegistry::add<TitleMain>();
    ComponentRegistry::add<TitleMainAmbrisk>();
    ComponentRegistry::add<TitleMainAmbriskLoading>();
    ComponentRegistry::add<PopupTestTitle>();
    ComponentRegistry::add<PopupTitleOption>();
    ComponentRegistry::add<PopupMaintenance>();
    ComponentRegistry::add<PopupBanUser>();
    ComponentRegistry::add<PopupTOS>();
    ComponentRegistry::add<PopupTOSChina>();
    ComponentRegistry::add<PopupAmbriskAgree>();
    ComponentRegistry::add<PopupEmergencyNotice>();
    ComponentRegistry::add<OpeningClip>();
    ComponentRegistry::add<SubtitleDisplayer>();
    ComponentRegistry::add<OpeningManager>();
    ComponentRegistry::add<OpeningManagerAmbrisk>();
    ComponentRegistry::add<UIMain>();
    ComponentRegistry::add<UISafeMode>();
    ComponentRegistry::add<GameMain>();
    if (!ComponentRegistry::has(UIPopupLayer::kClassName)) ComponentRegistry::add<UIPopupLayer>();

    engine::World::registerScene("Start", buildStart);
    engine::World::registerScene("Title", buildTitle);
    engine::World::registerScene("UI", buildUI);
    engine::World::registerScene("Game", buildGame);

    // Layout texts are keys of the text table.
    if (!engine::Label::lookup)
        engine::Label::lookup = [](const std::string& key) { return foundation::Locale::get(key); };
    foundation::Setting::publisherAppId = [] { return platform::AmbriskManager::appId(); };
    foundation::Setting::clientKey = [] { return foundation::ZVManager::GetZvClientKey(); };
    if (!ComponentRegistry::has(PopupSystem::kClassName)) ComponentRegistry::add<PopupSystem>();
    if (!foundation::Comm::hooks().showSystemPopup)
        foundation::Comm::hooks().showSystemPopup = [](const std::string& message, std::function<void()> confirm) {
            PopupSystem::show(message, std::move(confirm));
        };
    foundation::ServerLoadingLateResponsePolicy::gateScreens();
    // The screen manager's urgent notice is the emergency notice of the system layer.
    UIManager::hooks().urgentNoticeParam = [](const std::string& message) {
        return PopupEmergencyNotice::MakeParam(message);
    };
    // Opened alone, it tells of a maintenance, as the servers' notices do.
    UIManager::sampleParams().set(UI::Type::UrgentNotice, [] {
        return PopupEmergencyNotice::MakeParam(foundation::Locale::get("SERVER_server_in_maintenance"));
    });
}

}  // namespace startup
