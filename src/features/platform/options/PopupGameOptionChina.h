#pragma once
#include <optional>
#include <string>

#include "engine/widgets/InputField.h"
#include "features/platform/options/GameSettingPage.h"
#include "features/platform/options/UserSettingPage.h"

namespace platform {

/// The options popup the game opens: game settings, the account with logout and deletion, and the service tab with
/// the coupon entry. Its three tabs are pages nested in it.
class PopupGameOptionChina : public UIBase {
    COMPONENT(PopupGameOptionChina)
public:
    class PopupGameOptionGameSetting : public GameSettingPage {
        OPTION_PAGE(PopupGameOptionChina, PopupGameOptionGameSetting)
    };

    /// The account tab: who is signed in, logout, deletion and the push switches.
    class PopupGameOptionUserSetting : public UserSettingPage {
        OPTION_PAGE(PopupGameOptionChina, PopupGameOptionUserSetting)
    public:
        VIEW(engine::Button, _logoutBtn);
        void OnCreate();
        void BuildUserSetting();
    };

    /// The service tab: community, customer service, the store page and the coupon.
    class PopupGameOptionService : public engine::Component {
        OPTION_PAGE(PopupGameOptionChina, PopupGameOptionService)
    public:
        VIEW(engine::Button, _serviceLoungeBtn);
        VIEW(engine::Button, _noticeBtn);
        VIEW(engine::Button, _communityBtn);
        VIEW(engine::Button, _askBtn);
        VIEW(engine::Button, _termsBtn);
        VIEW(engine::Button, _policyBtn);
        VIEW(engine::Button, _moreGameBtn);
        VIEW(engine::Button, _couponBtn);
        VIEW(engine::GameObject, _serviceGuide);
        void OnCreate();
        void BuildService();
        /// Whether the guide, community and notice show for the TikTok store: only while this version is below
        /// the service server's "tiktok_community".
        static bool tikTokCommunityOpen(const std::optional<std::string>& setting, const std::string& version);
    };

    VIEW(engine::Toggle, _gameSettingToggle);
    VIEW(engine::Toggle, _userSettingToggle);
    VIEW(engine::Toggle, _serviceToggle);
    VIEW(engine::Button, _confirmBtn);
    VIEW(engine::Button, _dimBtn);
    VIEW(engine::Label, _versionText);
    VIEW(PopupGameOptionGameSetting, _popupGameSetting);
    VIEW(PopupGameOptionUserSetting, _popupUserSetting);
    VIEW(PopupGameOptionService, _popupService);

    void onCreate() override;
    void onActivate(const ParamRef& param) override;
};

/// Signs out of the publisher's account and of this device's copy of the game, back to the title.
class PopupGameOptionChinaLogout : public UIBase {
    COMPONENT(PopupGameOptionChinaLogout)
public:
    VIEW(engine::Button, _LogoutBtn);
    VIEW(engine::Button, _closeBtn);
    void onCreate() override;
    void OnClickLogout();
    /// Everything of the logout after the publisher's: the device's preferences wiped, back to the title.
    static void Quit();
};

/// A publisher coupon code, typed and redeemed; its reward arrives by mail.
class PopupGameOptionChinaCoupon : public UIBase {
    COMPONENT(PopupGameOptionChinaCoupon)
public:
    VIEW(engine::InputField, _codeField);
    VIEW(engine::Button, _confirmBtn);
    VIEW(engine::Button, _closeBtn);
    void onCreate() override;
    void OnClickConfirm();
    const std::optional<std::string>& inputCode() const { return _inputCode; }

private:
    std::optional<std::string> _inputCode;
};

/// Opens an address of the configuration in the browser; an empty one opens nothing.
void openConfiguredAddress(const char* key, const char* fallback);
/// Opens the game's community page: the build for China has its own, Korean players the lounge, others the invite.
/// The service lounge of both option families: the community lounge in Korean, the community-server invite in
/// every other language.
void openServiceLounge();
void openCommunityPage();

}  // namespace platform
