#pragma once
#include <functional>
#include <string>

#include "engine/layout/View.h"
#include "engine/routines/Routine.h"
#include "engine/scene/Component.h"
#include "foundation/session/ZVManager.h"
#include "foundation/ui/ToastManager.h"

namespace engine {
class AudioSource;
class Label;
class Gauge;
}  // namespace engine

namespace startup {

class PopupTestTitle;
class PopupBanUser;
class PopupMaintenance;
class PopupTOS;
class PopupTOSChina;
class PopupAmbriskAgree;
class OpeningManagerAmbrisk;

/// The title controller: takes the player through the terms, the two login phases with the maintenance and version
/// check between them, and into the game. It owns the title popups, the toast area and the support mail, and is the
/// base of the publisher's controller.
class TitleMain : public engine::Component {
    COMPONENT(TitleMain)
public:
    static inline TitleMain* instance = nullptr;

    PopupTestTitle* titlePopup = nullptr;
    PopupBanUser* banPopup = nullptr;
    PopupMaintenance* maintenancePopup = nullptr;
    PopupTOS* popupTos = nullptr;
    PopupTOSChina* popupTosChina = nullptr;
    VIEW_OPTIONAL(engine::GameObject, toastTransform);
    /// The toast list of the title's own toast area, taken as the title is made.
    static inline engine::Handle<ToastManager> toastManager;

    void TitleStart();
    virtual engine::Routine TitleStartCoroutine();
    virtual void Restart();
    void check();
    void showMaintenancePopup();
    void showLimitPopup();
    void showRecommendPopup();
    static void showUserBanPopup(const foundation::UserBan& ban);
    static void showAmbriskLoginFailedPopup();
    void ShowLoginFailedPopup();
    static void showLoginTimeOutPopup();
    void openMaintenanceURL();
    void openUpdateURL();
    void openFaqURL();
    static std::string MyEscapeURL(const std::string& text);
    static void playToast(const std::string& text);
    /// Loads every banner picture the first screens show.
    void PreloadBanner();
    /// The support mail's address with its subject and body.
    static std::string supportMailAddress();

protected:
    void awake() override;
    void onDestroy() override;
    engine::RoutineHandle _startCoroutine;

private:
    bool _retryLogin = false;
};

/// The login's five-step progress bar of the publisher's title, with a watchdog that restarts the title when the bar
/// has not moved for 14 seconds.
class TitleMainAmbriskLoading : public engine::Component {
    COMPONENT(TitleMainAmbriskLoading)
public:
    static constexpr float LoginProgressTimeoutSeconds = 14.0f;
    VIEW_OPTIONAL(engine::Gauge, _loadingSlider);
    VIEW_OPTIONAL(engine::Label, _loadingText);

    void Show();
    void Hide();
    void SetSliderValue(float value);
    void StartMonitoring();
    void StopMonitoring();
    float value() const { return _value; }

protected:
    void update() override;

private:
    float _value = 0;
    float _lastSliderValue = 0;
    float _noChangeTimer = 0;
    bool _isMonitoring = false;
};

/// The publisher build's title controller. Its agreement popup is the title screen; the start button begins the
/// publisher's login and then the login routine, which runs the login steps one by one on a five-step bar. A failed
/// game login or player data gives the start button back after 14 seconds; a bar that stands still for 14 seconds
/// restarts the title.
class TitleMainAmbrisk : public TitleMain {
    COMPONENT(TitleMainAmbrisk)
public:
    static inline TitleMainAmbrisk* Instance = nullptr;
    bool IsAlreadyLoad = false;
    PopupAmbriskAgree* _popupAmbriskAgree = nullptr;
    TitleMainAmbriskLoading* _loadingObj = nullptr;
    OpeningManagerAmbrisk* _openingManager = nullptr;
    /// A top bar of the title scene; nothing reads it.
    class TopBgResourcesLoding* tTopBg_ResourcesLoding = nullptr;
    class TopBgResourcesLoding* ResourcesLoading() const { return tTopBg_ResourcesLoding; }
    VIEW_OPTIONAL(engine::GameObject, _popupCadpa);
    /// Where the ship sails over the title's sky; it stays empty while the package is not up.
    VIEW_OPTIONAL(engine::GameObject, _titleShip);
    bool _isLogoutFromAccountSwitch = false;
    engine::AudioSource* _bgmAudioSource = nullptr;

    void OnClickSocialPlatform(bool isAgree);
    engine::Routine SocialPlatform();
    void SwitchAccount();
    void Restart() override;
    /// The ship of the story's scenes, in its idle, over the title's sky.
    void ShowShip();
    void ShowPopupCadpa();
    VIEW_EVENT(HideCadpa);
    void BeginLoginNetworkFailureRecovery();
    void StopLoginNetworkRecoveryIfAny();
    void AddLoadingGauge(int idx, int totalCount);
    engine::Routine WaitRemainLoading(int idx, int totalCount);
    float loadingTime() const { return _loadingTime; }
    bool recovering() const { return _loginNetworkRecoverCoroutine.valid() && !_loginNetworkRecoverCoroutine.done(); }

protected:
    void awake() override;
    void start() override;
    void onEnable() override;
    void onDestroy() override;

private:
    engine::Routine waitOn(int key, int idx);
    engine::Routine recovery();
    void backToIdle();
    float _loadingTime = 0;
    engine::RoutineHandle _loginNetworkRecoverCoroutine;
};

}  // namespace startup
