#pragma once
#include <string>

#include "features/platform/options/GameSettingPage.h"
#include "features/platform/options/UserSettingPage.h"

namespace platform {

/// The standard options popup: game settings with the language, the account with platform links, loading another
/// account and the reset, and a service tab that leads to help and contact. No button of this build opens it; its
/// account popups are reached from elsewhere too.
class PopupGameOption : public UIBase {
    COMPONENT(PopupGameOption)
public:
    class PopupGameOptionGameSetting : public GameSettingPage {
        OPTION_PAGE(PopupGameOption, PopupGameOptionGameSetting)
    };

    /// The account tab with the platform links.
    class PopupGameOptionUserSetting : public UserSettingPage {
        OPTION_PAGE(PopupGameOption, PopupGameOptionUserSetting)
    public:
        VIEW(engine::Button, _googleLinkBtn);
        VIEW(engine::Label, _googleLinkText);
        VIEW(engine::Button, _iosLinkBtn);
        VIEW(engine::Label, _iosLinkText);
        VIEW(engine::Button, _resetAccountBtn);
        VIEW(engine::Button, _platformBtn);
        VIEW(engine::Toggle, _pushNotConnectToggle);
        void OnCreate();
        /// Link texts and switches; also on every link change while the popup is open.
        void BuildUserSetting();
        void OnClickLink(const std::string& platform);
        void AfterUnlink(const std::string& platform);
    };

    /// The service tab: community, help and contact.
    class PopupGameOptionService : public engine::Component {
        OPTION_PAGE(PopupGameOption, PopupGameOptionService)
    public:
        VIEW(engine::Button, _serviceLoungeBtn);
        VIEW(engine::Button, _noticeBtn);
        VIEW(engine::Button, _communityBtn);
        VIEW(engine::Button, _askBtn);
        VIEW(engine::Button, _termsBtn);
        VIEW(engine::Button, _policyBtn);
        VIEW(engine::Button, _moreGameBtn);
        void OnCreate();
        void BuildService() {}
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
    void onDeactivate() override;
    void OnPlatformLink();
};

/// Help: the help centre of the player's language, and the contact popup.
class PopupGameOptionFAQ : public UIBase {
    COMPONENT(PopupGameOptionFAQ)
public:
    VIEW(engine::Button, _contactBtn);
    VIEW(engine::Button, _faqBtn);
    VIEW(engine::Button, _closeBtn);
    void onCreate() override;
    /// The help centre's code of a language; empty where it has no page.
    static std::string helpCode(foundation::Language language);
    /// The help centre address of a language, or empty.
    static std::string helpAddress(foundation::Language language);
};

/// Mail to the support team about one of six topics, with the player's and the device's details in the body.
class PopupGameOptionContactUs : public UIBase {
    COMPONENT(PopupGameOptionContactUs)
public:
    VIEW(engine::Button, _accountBtn);
    VIEW(engine::Button, _inappBtn);
    VIEW(engine::Button, _suggestBtn);
    VIEW(engine::Button, _errorBtn);
    VIEW(engine::Button, _reportBtn);
    VIEW(engine::Button, _etcBtn);
    VIEW(engine::Button, _closeBtn);
    void onCreate() override;

    /// The support address of the configuration.
    static std::string supportMail();
    /// URL escaping with blanks as "%20" and a plus as "%2B".
    static std::string MyEscapeURL(const std::string& text);
    /// The whole "mailto:" address of a topic's subject key.
    static std::string mailAddress(const std::string& subjectKey);
    static std::string mailBody();
};

}  // namespace platform
