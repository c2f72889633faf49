/*
 * Moves the player between a content page, the world map and the main stage. Activating a page
 * hides the main screens; its back shows the map and the menus again and returns the battle to the
 * stage. The home button goes to the stage directly: it starts two loadings, restores the menus in
 * `AfterLoading`, and `WaitUIShow` ends both.
 */
#include "features/stage/screens/worldmap/PageWorldmapContents.h"

#include "engine/layout/RectTransform.h"

#include "features/battle/battle/engine/CombatMain.h"
#include "features/battle/view/CombatLobbyMain.h"
#include "features/home/screens/UIBottomMenu.h"
#include "features/startup/UIMain.h"
#include "foundation/session/LoadingManager.h"
#include "foundation/ui/UIManager.h"

using features::CombatMain;
using foundation::LoadingManager;
using foundation::LoadingType;

// The box is marked before the flush so that the flush includes it.
void PageWorldmapContents::PlaceNow(engine::GameObject& box) {
    if (auto* rt = box.getComponent<engine::RectTransform>()) rt->markDirty();
    engine::Layout::flush();
}

void PageWorldmapContents::onCreate() {
    UIBase::onCreate();
    if (_inventoryBtn) _inventoryBtn->onClick.add(*this, [this] { OnClickInventoryBtn(); });
}

void PageWorldmapContents::onActivate(const ParamRef& param) {
    UIBase::onActivate(param);
    // Clears a block left over from an earlier showing, which would otherwise leave back dead.
    _isBlockBack = false;
    UIManager::hide(UI::Type::StageMain);
    UIManager::hide(UI::Type::BottomMenu);
    UIManager::hide(UI::Type::EnumInfo);
    // Must run before the next line, which reads `saveBelowType`; `NONE` means there is no further
    // screen to hide.
    UIManager::saveBelowLayer();
    if (UIManager::saveBelowType != UI::Type::NONE) UIManager::hide(UIManager::saveBelowType);
}

void PageWorldmapContents::onBack() {
    if (_isBlockBack) return;
    UIManager::show(UI::Type::Worldmap);
    UIManager::show(UI::Type::BottomMenu, UIBottomMenu::MakeParam(true));
    UIManager::show(UI::Type::EnumInfo);
    ReturnStage();
}

void PageWorldmapContents::ReturnStage() {
    // Stage mode means only the lobby has to be left; any other mode is switched to the stage.
    // Without a `CombatMain` nothing happens.
    if (CombatMain::IsStageMode())
        features::CombatLobbyMain::LeaveLobby();
    else if (auto* root = CombatMain::instance())
        root->changeFSMState(features::GameMode::Stage);
}

void PageWorldmapContents::OnClickEventBoostBtn() { UIManager::show(UI::Type::EventBoost); }

void PageWorldmapContents::OnClickInventoryBtn() { UIManager::show(UI::Type::PopupInventory); }

UIWorldmapHome::UIWorldmapHome(UIBase& page, bool isChangeStageState)
    : _uiBase(&page), _isChangeStageState(isChangeStageState) {}

void UIWorldmapHome::OnClickHomeBtn(std::function<void()> afterLoading) {
    _afterLoadingCb = std::move(afterLoading);
    OnClickHomeBtn();
}

void UIWorldmapHome::OnClickHomeBtn() {
    // The callback keeps a bare `this`, so this object has to live until the loading calls it.
    LoadingManager::startLoading(LoadingType::Common, [this] { AfterLoading(); });
    LoadingManager::startLoading(LoadingType::Transparent);
}

void UIWorldmapHome::AfterLoading() {
    if (_isChangeStageState) features::CombatLobbyMain::LeaveLobby();
    UIManager::show(UI::Type::BottomMenu, UIBottomMenu::MakeParam(true));
    UIManager::show(UI::Type::EnumInfo);
    if (_afterLoadingCb) _afterLoadingCb();
    // The wait lives on the UI root's object; without a UI scene (a check of the page alone) the screen manager's
    // runner hosts it.
    auto wait = WaitUIShow(_uiBase ? _uiBase->type : UI::Type::NONE);
    if (auto* ui = startup::UIMain::instance)
        ui->startRoutine(std::move(wait));
    else
        UIManager::run(std::move(wait));
}

// Static and given only the page's type, so the wait does not depend on the home button's object
// or the page staying alive.
engine::Routine UIWorldmapHome::WaitUIShow(UI::Type pageType) {
    // Goes on only when both hold: the stage display is active and the battle is playing.
    co_await engine::whileTrue([] { return !UIManager::isActive(UI::Type::StageMain) || !CombatMain::isPlaying(); });
    if (pageType != UI::Type::NONE) {
        // The page is hidden only now and waited out, so the covers do not lift while it is still
        // active.
        UIManager::hide(pageType);
        co_await engine::whileTrue([pageType] { return UIManager::isActive(pageType); });
    }
    LoadingManager::endLoading(LoadingType::Common);
    LoadingManager::endLoading(LoadingType::Transparent);
}
