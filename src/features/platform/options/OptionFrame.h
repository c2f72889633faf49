#pragma once
#include <algorithm>

#include "engine/layout/RectTransform.h"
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

    /// The three pages share one frame, as tall as the tallest of them, so that the popup keeps its height and its
    /// tabs stay under the finger from tab to tab. Measured at the width the pages are laid out at, once they are.
    static void keepOneHeight(Popup& popup) {
        engine::RectTransform* pages[] = {
            popup._popupGameSetting->gameObject().template getComponent<engine::RectTransform>(),
            popup._popupUserSetting->gameObject().template getComponent<engine::RectTransform>(),
            popup._popupService->gameObject().template getComponent<engine::RectTransform>()};
        float width = 0;
        for (auto* page : pages)
            if (page) width = std::max(width, page->rect().w);
        if (width <= 0) return;
        float tallest = 0;
        for (auto* page : pages) {
            if (!page) continue;
            page->setMinSize({});
            tallest = std::max(tallest, page->preferredSize(width).y);
        }
        for (auto* page : pages)
            if (page) page->setMinSize({0, tallest});
    }

    static void create(Popup& popup) {
        popup._confirmBtn->onClick.add(popup, [&popup] { popup.onBack(); });
        popup._dimBtn->onClick.add(popup, [&popup] { popup.onBack(); });
        popup._versionText->setText(foundation::SettingInfo::version);
        popup._gameSettingToggle->onValueChanged.add(popup, [&popup](bool on) {
            if (!on) return;
            showPage(popup, 0);
            popup._popupGameSetting->BuildGameSetting();
            keepOneHeight(popup);
        });
        popup._userSettingToggle->onValueChanged.add(popup, [&popup](bool on) {
            if (!on) return;
            showPage(popup, 1);
            popup._popupUserSetting->BuildUserSetting();
            keepOneHeight(popup);
        });
        popup._serviceToggle->onValueChanged.add(popup, [&popup](bool on) {
            if (!on) return;
            showPage(popup, 2);
            popup._popupService->BuildService();
            keepOneHeight(popup);
        });
    }

    /// Each showing starts on the game tab, with the account's details built afresh: the popup outlives a logout,
    /// and the next account is someone else.
    static void activate(Popup& popup) {
        popup._popupUserSetting->BuildUserInfo();
        if (popup._gameSettingToggle->isOn()) {
            showPage(popup, 0);
            popup._popupGameSetting->BuildGameSetting();
            keepOneHeight(popup);
        } else {
            popup._gameSettingToggle->setOn(true);
        }
    }
};

}  // namespace platform
