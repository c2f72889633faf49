// The screen manager's back key, alert queue and the entry points of the common popups and toasts.
#include <algorithm>

#include "engine/app/Application.h"
#include "engine/core/Log.h"
#include "engine/scene/Component.h"
#include "foundation/core/Locale.h"
#include "foundation/core/MM.h"
#include "foundation/core/Setting.h"
#include "foundation/ui/PopupCommon.h"
#include "foundation/ui/PopupSystem.h"
#include "foundation/ui/ToastManager.h"
#include "foundation/ui/UIBase.h"
#include "foundation/ui/UIManager.h"

using foundation::Locale;

namespace {

// A screen that is being opened is found in the loading list and an open one through isActive, so
// callers that need to know whether a screen is open or on its way test both.
bool showUnderWay(UI::Type type) {
    const auto& list = UIManager::loadingList();
    return std::find(list.begin(), list.end(), type) != list.end();
}

void askQuit() { UIManager::showYesnoPopup(Locale::get("COMMON.GAME_QUIT"), &UIManager::onAfterExit); }

/// Keeps the common overlay up until the world map is shown, or its show has ended without it.
engine::Routine worldmapUnderOverlay() {
    UIManager::show(UI::Type::Worldmap);
    // The second half of the condition ends the wait when the show is over but the screen is not
    // active. With isActive alone, a map that fails to open would keep the overlay up for good.
    co_await engine::until([] { return UIManager::isActive(UI::Type::Worldmap) || !showUnderWay(UI::Type::Worldmap); });
    if (!UIManager::isActive(UI::Type::Worldmap)) engine::Log::w("[UIManager] the world map did not open");
    // Runs after success and failure alike, as this routine is what takes down the overlay that
    // showWorldmapPage started.
    if (UIManager::hooks().endCommonLoading) UIManager::hooks().endCommonLoading();
}
}  // namespace

// The key goes to the first listed layer whose current screen does not ignore it. With an Ignore
// popup over a Back page, the popup is passed over and the page gets the key; a None popup in the
// same place takes the key and nothing happens.
void UIManager::onBack() {
    if (hooks().isLoadingShown && hooks().isLoadingShown()) return;
    for (auto layer : {UI::Layer::System, UI::Layer::Popup, UI::Layer::Page, UI::Layer::Battle, UI::Layer::Below}) {
        if (!current(layer) || checkBackTypeIsIgnore(layer)) continue;
        onBackCall(layer);
        return;
    }
    // Reached when every listed layer is empty or holds a screen that ignores the key.
    askQuit();
}

// The tutorial test sits here and not in onBack, so during a tutorial the chosen layer still uses
// up the key press and it does not fall through to a lower layer.
void UIManager::onBackCall(UI::Layer layer) {
    if (hooks().isTutorialActive && hooks().isTutorialActive()) return;
    auto row = current(layer);
    if (!row) return;
    switch (row->backButtonType) {
        case UI::BackType::Exit:
            askQuit();
            break;
        case UI::BackType::Back:
            // The script pointer is null until the screen has been created. The message below is
            // published either way, after the screen's own onBack has returned.
            if (row->script) row->script->onBack();
            foundation::MM::pub(foundation::MMKey::on_click_back);
            break;
        case UI::BackType::None:
        case UI::BackType::Ignore:
            break;
    }
}

// An empty layer gives false, the same answer as a screen that takes the key, which is why onBack
// tests current first.
bool UIManager::checkBackTypeIsIgnore(UI::Layer layer) {
    auto row = current(layer);
    return row && row->backButtonType == UI::BackType::Ignore;
}

void UIManager::onAfterExit() { engine::Application::quit(); }

// Messages are shown in the order they came. If A, B and C are asked for in a row, A is shown at
// once while B and C wait, and two later calls of checkAlert bring up B and then C.
void UIManager::showAlertPopup(const std::string& message) {
    // An alert whose show is still under way counts as open, so a second request waits rather than being refused.
    if (isActive(UI::Type::alert) || showUnderWay(UI::Type::alert))
        alertQueue.push_back(message);
    else
        showAlert(message);
}

void UIManager::showAlert(const std::string& message) { show(UI::Type::alert, UIAlert::makeParam(message)); }

// Shows at most one waiting message per call, so it has to be called again after each alert for
// the queue to drain.
void UIManager::checkAlert() {
    if (alertQueue.empty()) return;
    // Copied out before the erase, since a reference to the front element would no longer be valid
    // afterwards.
    std::string next = alertQueue.front();
    alertQueue.erase(alertQueue.begin());
    // Goes straight to showAlert. Through showAlertPopup the message would return to the end of
    // the queue if an alert still counted as open.
    showAlert(next);
}

// Unlike an alert, a notice asked for while one is active is dropped and not queued.
void UIManager::showUrgentNotice(const std::string& message) {
    if (isActive(UI::Type::UrgentNotice)) return;
    if (!hooks().urgentNoticeParam) {
        engine::Log::w("[UIManager] no urgent notice screen to show: {}", message);
        return;
    }
    show(UI::Type::UrgentNotice, hooks().urgentNoticeParam(message));
}

// Does nothing when no notice is active, so callers need not check first.
void UIManager::hideUrgentNotice() {
    if (isActive(UI::Type::UrgentNotice)) hide(UI::Type::UrgentNotice);
}

void UIManager::showYesnoPopup(const std::string& message, Callback yesCb, Callback noCb,
                               std::optional<std::string> yesText, std::optional<std::string> noText) {
    show(UI::Type::CommonPopup, PopupCommon::makeParam(CommonPopupType::YesOrNo, message, std::move(yesCb),
                                                       std::move(noCb), std::move(yesText), std::move(noText)));
}

void UIManager::showYesPopup(const std::string& message, Callback cb, std::optional<std::string> yesText) {
    show(UI::Type::CommonPopup,
         PopupCommon::makeParam(CommonPopupType::Yes, message, std::move(cb), nullptr, std::move(yesText)));
}

void UIManager::showItemYesNoPopup(const std::string& message, foundation::ResultItem::Target target,
                                   const BBNumber& amount, Callback yesCb, Callback noCb) {
    show(UI::Type::CommonPopup,
         PopupCommon::makeResultItemParam(message, target, amount, std::move(yesCb), std::move(noCb)));
}

void UIManager::showSystemPopup(const std::string& message, Callback cb) { PopupSystem::show(message, std::move(cb)); }

void UIManager::showPurchaseInducement(Callback yesCb) {
    // Holds its own copy of yesCb because the popup answers after this function has returned. The
    // shop step runs first: it hides all popups, and would also close one that yesCb had just
    // opened.
    Callback yes = [yesCb] {
        showDiaShopFromInducement();
        if (yesCb) yesCb();
    };
    show(UI::Type::CommonPopup, PopupCommon::makeParam(CommonPopupType::YesOrNo, Locale::get("SERVER_lack_cash"), yes,
                                                       nullptr, Locale::get("COMMON.PURCHASE")));
}

// Popups are closed before the build type is looked at, so on the china build a yes answer still
// clears them but opens no shop.
void UIManager::showDiaShopFromInducement() {
    HideAllPopup();
    if (foundation::Setting::buildType == foundation::BuildType::china) return;
    if (hooks().showDiaShop) hooks().showDiaShop();
}

namespace {
// The toast layer's host; before the layers are built, whichever host is up (the title's).
ToastManager* layerToasts() {
    // Either source can give null, so both toast methods test the result before using it.
    if (auto* toasts = UIManager::toastManager.tryGet()) return toasts;
    return ToastManager::instance();
}
}  // namespace

// While a late response is being handled the text is dropped. noteTold is called only once a host
// has been found, so a toast that nobody could show is not noted as told.
void UIManager::playToast(const std::string& text) {
    if (UIManager::isHandlingLateResponse()) return;
    if (auto* toasts = layerToasts()) {
        noteTold();
        toasts->PlayToast(text);
    }
}

void UIManager::PlayGuildBossToast(const std::string& text) {
    if (UIManager::isHandlingLateResponse()) return;
    if (auto* toasts = layerToasts()) {
        noteTold();
        toasts->PlayGuildBossToast(text);
    }
}

// With the overlay hook set, the map is not shown until the hook calls back, and
// worldmapUnderOverlay then sees to both the show and the end of the overlay. Without the hook the
// map is shown directly.
void UIManager::showWorldmapPage() {
    if (!hooks().startCommonLoading) {
        show(UI::Type::Worldmap);
        return;
    }
    hooks().startCommonLoading([] { run(worldmapUnderOverlay()); });
}

void UIManager::eventUpdateCheck() {
    if (hooks().eventUpdateCheck) hooks().eventUpdateCheck();
}
