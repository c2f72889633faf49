#pragma once
#include <functional>
#include <string>

#include "engine/core/Enum.h"
#include "engine/layout/View.h"
#include "engine/routines/Routine.h"
#include "engine/scene/Component.h"
#include "foundation/core/Locale.h"
#include "foundation/session/ZVManager.h"
#include "foundation/ui/UIBase.h"

namespace engine {
class Label;
class Button;
class Toggle;
}  // namespace engine

namespace startup {

ENUM(CommonPopupType, int, Maintenance = 0, LimitVersion = 1, RecommendVersion = 2, Loading = 3, LoginTimeOut = 4,
     LoginFailed = 5)

/// The common popup of the title: maintenance, forced and recommended updates, time-outs and login failure, with one
/// or two buttons whose actions the caller gives. It closes only when an action hides it.
class PopupTestTitle : public engine::Component {
    COMPONENT(PopupTestTitle)
public:
    struct Param {
        CommonPopupType popup_type = CommonPopupType::Maintenance;
        std::function<void()> yes_cb, no_cb;
    };
    static Param makeParam(CommonPopupType type, std::function<void()> yes, std::function<void()> no = nullptr) {
        return {type, std::move(yes), std::move(no)};
    }
    void onActivate(const Param& param);
    void hide();
    void buildYes();
    void buildYesOrNo();
    void buildNo();
    CommonPopupType popupType() const { return _popupType; }

    VIEW(engine::Label, _titleText);
    VIEW(engine::Label, _messageText);
    VIEW(engine::Label, _yesBtnText);
    VIEW(engine::Label, _noBtnText);
    VIEW(engine::GameObject, _yesBtn);
    VIEW(engine::GameObject, _noBtn);
    VIEW_EVENT(onClickYesBtn);
    VIEW_EVENT(onBack);

private:
    CommonPopupType _popupType = CommonPopupType::Maintenance;
    std::function<void()> _yesCb, _noCb;
};

/// The title's options: the support mail and quit.
class PopupTitleOption : public engine::Component {
    COMPONENT(PopupTitleOption)
public:
    void onActivate();
    VIEW_EVENT(onClickFQA);
    VIEW_EVENT(onClickClose);
    VIEW_EVENT(onClickHide);
};

/// The maintenance notice of the gate: closing it quits; its link and help open in the browser.
class PopupMaintenance : public engine::Component {
    COMPONENT(PopupMaintenance)
public:
    void onActivate();
    VIEW(engine::Label, _titleText);
    VIEW(engine::Label, _messageText);
    VIEW_EVENT(onClickClose);
    VIEW_EVENT(onClickLink);
    VIEW_EVENT(onClickHelp);
};

/// A ban reported by the login; its one button quits.
class PopupBanUser : public engine::Component {
    COMPONENT(PopupBanUser)
public:
    /// The popup's parameters: the ban under "user_ban".
    static ParamRef makeParam(const foundation::UserBan& ban);
    /// Shows the ban given under "user_ban"; without one it stays as it is.
    void onActivate(const ParamRef& param);
    /// The texts the popup shows for a ban, at the current server time.
    static std::pair<std::string, std::string> texts(const foundation::UserBan& ban);
    VIEW(engine::Label, _titleText);
    VIEW(engine::Label, _messageText);
    VIEW_EVENT(onClickQuit);
};

/// The terms popup of the other builds: excerpts of the terms and the privacy policy, and an agree button.
class PopupTOS : public engine::Component {
    COMPONENT(PopupTOS)
public:
    VIEW(engine::Label, _serviceText);
    VIEW(engine::Label, _privacyText);
    VIEW_OPTIONAL(engine::GameObject, _serviceAllBtn);
    VIEW_OPTIONAL(engine::GameObject, _privacyAllBtn);
    VIEW_OPTIONAL(engine::GameObject, _agreeBtn);
    /// The language in force when the popup was made.
    foundation::Language _language = foundation::Language::ChineseSimplified;
    VIEW_EVENT(OnClickServiceAllBtn);
    VIEW_EVENT(OnClickPrivacyAllBtn);
    VIEW_EVENT(OnClickAgreeBtn);

protected:
    void awake() override;
};

/// The publisher's terms popup for the base title: an agreement box and a confirm button.
class PopupTOSChina : public engine::Component {
    COMPONENT(PopupTOSChina)
public:
    VIEW(engine::Toggle, _agreeToggle);
    VIEW_OPTIONAL(engine::GameObject, _userAgreementBtn);
    VIEW_OPTIONAL(engine::GameObject, _privacyPolicyBtn);
    VIEW_EVENT(OnClickUserAgreementBtn);
    VIEW_EVENT(OnClickPrivacyPolicyBtn);
    VIEW_EVENT(OnClickConfirmBtn);

protected:
    void awake() override;
};

/// The publisher build's title screen: the agreement box and its two policies, the start button, a waiting text,
/// the version, the sound switch, the account switch, the age-rating notice and the announcement.
class PopupAmbriskAgree : public engine::Component {
    COMPONENT(PopupAmbriskAgree)
public:
    /// The setting-off text, one more dot at each beat.
    static inline const char* _waitStartTexts[4] = {"启程中", "启程中.", "启程中..", "启程中..."};
    static constexpr float _waitStartTextInterval = 0.35f;

    VIEW(engine::Toggle, _agreeToggle);
    VIEW(engine::GameObject, _startBtn);
    VIEW_OPTIONAL(engine::GameObject, _bottomObj);
    VIEW_OPTIONAL(engine::GameObject, _groupObj);
    VIEW_OPTIONAL(engine::Label, _versionText);
    VIEW_OPTIONAL(engine::GameObject, tWait_Start);
    VIEW_OPTIONAL(engine::Label, tText_Wait_Start);
    VIEW_OPTIONAL(engine::GameObject, _img_On);
    VIEW_OPTIONAL(engine::GameObject, _img_Off);

    VIEW_EVENT(OnClickConfirmBtn);
    VIEW_EVENT(OnSoundState);
    VIEW_EVENT(OnClickAccount);
    VIEW_EVENT(OnClickCadpaBtn);
    VIEW_EVENT(OnUpdateAnnoun);
    VIEW_EVENT(OnClickUserAgreementBtn);
    VIEW_EVENT(OnClickPrivacyPolicyBtn);

    void SetLoadingState(bool isLoading);
    void ShowWaitStartText();
    void HideWaitStartText();
    void RefreshVersionText();
    /// The tail of a package version for the label ("2.10.7" gives "7").
    static std::string versionTail(const std::string& packageVersion);
    bool isStartProcessing() const { return _isStartProcessing; }
    bool isSoundOn() const { return _isSoundOn; }
    /// The global volume the sound switch sets (1 on, 0 off).
    static inline float globalVolume = 1;
    static void setGlobalVolume(float volume);

protected:
    void awake() override;
    void start() override;
    void onEnable() override;
    void onDestroy() override;

private:
    engine::Routine waitText();
    void initSound();
    engine::RoutineHandle _waitStartCoroutine;
    bool _isStartProcessing = false;
    bool _isSoundOn = true;
};

/// The emergency notice, a screen of the system layer: the server's message, refreshed on each urgent-notice change.
class PopupEmergencyNotice : public UIBase {
    COMPONENT(PopupEmergencyNotice)
public:
    static ParamRef MakeParam(const std::string& message);
    void onActivate(const ParamRef& param) override;
    void onDeactivate() override;
    void OnUrgentNoticeUpdate();
    VIEW(engine::Label, _messageText);
    VIEW_EVENT(OnClickClose);
};

/// Opens an address in the browser or mail program, never through a shell; tells the player when it cannot.
void openAddress(const std::string& address);

}  // namespace startup
