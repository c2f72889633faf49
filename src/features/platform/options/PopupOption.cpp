/*
 * Fills the popup's captain, name and version at each activation and keeps the state of its sound
 * switch in the object. The switch writes _currentSound, and onActivate puts that value back on
 * the switch, so it lasts while the object lives. The close button and the dimmed background both
 * end in onBack.
 */
#include "features/platform/options/PopupOption.h"

#include "features/captain/data/PlayerCaptain.h"
#include "features/captain/screens/SDManager.h"
#include "features/player/data/PlayerDataSet.h"
#include "foundation/core/SettingInfo.h"
#include "foundation/ui/UIManager.h"

namespace platform {

using features::PlayerDataSet;

void PopupOption::onCreate() {
    UIBase::onCreate();
    _soundToggle->onValueChanged.add(*this, [this](bool on) { _currentSound = on; });
    _closeBtn->onClick.add(*this, [this] { onBack(); });
    _dimBtn->onClick.add(*this, [this] { onBack(); });
    _applyBtn->onClick.add(*this, [] {});
}

void PopupOption::onActivate(const ParamRef& param) {
    UIBase::onActivate(param);
    auto captain = PlayerDataSet::GetPlayerCaptain();
    if (captain) features::SDManager::loadCaptainAssetUI(&*_captainSD, captain->captainView, "idle_general");
    auto player = PlayerDataSet::getPlayer();
    // Without a player the label is emptied, so no earlier name stays on show.
    _userNameText->setText(player ? player->name : std::string());
    _versionText->setText("ver : " + foundation::SettingInfo::version);
    _soundToggle->setOn(_currentSound);
}

void PopupOption::onBack() {
    // Placed by a scene rather than the screen manager, so it closes itself when the manager does not know it.
    if (type == UI::Type::NONE) {
        gameObject().setActive(false);
        isActive = false;
        return;
    }
    UIBase::onBack();
}

}  // namespace platform
