#pragma once
#include "foundation/core/SettingInfo.h"

namespace platform {

/// The frame that both option popups share: three tab toggles, each showing its page and building it, the confirm
/// and dim buttons that close the popup, and the version line. `Popup` has the same named views in both families.
template <class Popup>
struct OptionFrame {
    static void showPage(Popup& popup, int index) {
        popup._popupGameSetting->gameObject().setActive(index == 0);
        popup._popupUserSetting->gameObject().setActive(index == 1);
        popup._popupService->gameObject().setActive(index == 2);
    }

    static void create(Popup& popup) {
        popup._confirmBtn->onClick.add(popup, [&popup] { popup.onBack(); });
        if (popup._dimBtn) popup._dimBtn->onClick.add(popup, [&popup] { popup.onBack(); });
        popup._versionText->setText("ver : " + foundation::SettingInfo::version);
        popup._gameSettingToggle->onValueChanged.add(popup, [&popup](bool on) {
            if (!on) return;
            showPage(popup, 0);
            popup._popupGameSetting->BuildGameSetting();
        });
        popup._userSettingToggle->onValueChanged.add(popup, [&popup](bool on) {
            if (!on) return;
            showPage(popup, 1);
            popup._popupUserSetting->BuildUserSetting();
        });
        popup._serviceToggle->onValueChanged.add(popup, [&popup](bool on) {
            if (!on) return;
            showPage(popup, 2);
            popup._popupService->BuildService();
        });
    }

    /// Each showing starts on the game tab, with the account's details built afresh: the popup outlives a logout,
    /// and the next account is someone else.
    static void activate(Popup& popup) {
        popup._popupUserSetting->BuildUserInfo();
        if (popup._gameSettingToggle->isOn()) {
            showPage(popup, 0);
            popup._popupGameSetting->BuildGameSetting();
        } else {
            popup._gameSettingToggle->setOn(true);
        }
    }
};

}  // namespace platform
