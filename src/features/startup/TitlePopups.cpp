/*
 * Shows the title's popups and turns their buttons into callbacks, opened pages, saved settings or
 * the end of a Lock key. The common popup is set up anew on each opening with a type and two
 * callbacks, while the maintenance, ban and terms popups have fixed actions. The publisher's
 * agreement popup is the title screen itself: it saves consent and sound, guards against double
 * presses and passes the start on to the title controller, which later calls back to restore the
 * button. The emergency notice follows a broadcast message for as long as it is open.
 */
#include "features/startup/TitlePopups.h"
#include "features/social/chat/data/ChatDataSet.h"

#include "engine/app/Application.h"
#include "engine/audio/Audio.h"
#include "engine/device/Device.h"
#include "engine/scene/GameObject.h"
#include "engine/text/Label.h"
#include "engine/widgets/Toggle.h"
#include "features/platform/AmbriskManager.h"
#include "features/platform/sdk/SdkInterface.h"
#include "features/platform/web/RewardPageManager.h"
#include "features/startup/StartMain.h"
#include "features/startup/TitleMain.h"
#include "foundation/assets/ResourceManagerYoo.h"
#include "foundation/core/BuildConfig.h"
#include "foundation/core/CSave.h"
#include "foundation/core/Locale.h"
#include "foundation/core/Lock.h"
#include "foundation/core/Log.h"
#include "foundation/core/MM.h"
#include "foundation/core/Setting.h"
#include "foundation/core/TimeControl.h"
#include "foundation/session/Comm.h"
#include "foundation/session/SceneManager.h"
#include "foundation/ui/UIManager.h"

namespace startup {
using foundation::Locale;
using foundation::Lock;
using foundation::LockKey;

// Web pages and the support mail both go through here, the mail as a "mailto:" address.
void openAddress(const std::string& address) { platform::OpenUrlManager::OpenPage(address); }

// The common title popup.

void PopupTestTitle::onActivate(const Param& param) {
    // Both callbacks are replaced on every opening, so a type that passes only one does not
    // inherit the second from the popup shown before.
    _popupType = param.popup_type;
    _yesCb = param.yes_cb;
    _noCb = param.no_cb;
    switch (_popupType) {
        case CommonPopupType::Maintenance: {
            // The service message may not be there, in which case both texts are left empty.
            auto& m = foundation::ZVManager::getMessage();
            _titleText->setText(m ? m->stop_title : "");
            _messageText->setText(m ? m->stop_message : "");
            buildYes();
            break;
        }
        case CommonPopupType::LimitVersion:
            _titleText->setText(Locale::get("TITLE.POPUP_FORCE_UPDATE_TITLE"));
            _messageText->setText(Locale::get("TITLE.POPUP_FORCE_UPDATE_MESSAGE"));
            buildYes();
            break;
        case CommonPopupType::RecommendVersion:
            _titleText->setText(Locale::get("TITLE.POPUP_UPDATE_TITLE"));
            _messageText->setText(Locale::get("TITLE.POPUP_UPDATE_MESSAGE"));
            buildYesOrNo();
            break;
        // These texts carry built-in fallbacks, because this popup appears when a start step has
        // failed. The first button writes to support and the second reconnects.
        case CommonPopupType::Loading:
            _titleText->setText(Locale::get("TITLE.POPUP_LOADING_TITLE", "통신 시간 만료"));
            _messageText->setText(Locale::get("TITLE.POPUP_LOADING_MESSAGE", "다시 연결을 시도해주세요."));
            _yesBtnText->setText(Locale::get("TITLE.POPUP_LOADING_YES_BTN", "문의 하기"));
            _noBtnText->setText(Locale::get("TITLE.POPUP_LOADING_NO_BTN", "다시 연결"));
            buildYesOrNo();
            break;
        // The buttons are the other way round from Loading: the first goes on and the second
        // writes to support.
        case CommonPopupType::LoginTimeOut:
            _titleText->setText(Locale::get("TITLE.POPUP_LOGIN_TIMEOUT_TITLE", "로그인 시간초과"));
            _messageText->setText(Locale::get("TITLE.POPUP_LOGIN_TIMEOUT_MESSAGE",
                                              "소셜 로그인 실패, 기기에 저장된 정보로 게임정보를 불러옵니다. \n "
                                              "계정불러오기 실패 시 문의해주세요."));
            _yesBtnText->setText(Locale::get("TITLE.POPUP_LOGIN_TIMEOUT_YES_BTN", "확인"));
            _noBtnText->setText(Locale::get("TITLE.POPUP_LOGIN_TIMEOUT_NO_BTN", "문의 하기"));
            buildYesOrNo();
            break;
        case CommonPopupType::LoginFailed:
            _titleText->setText("");
            _messageText->setText(Locale::get("COMMON.PLATFORM_LOGIN_FAILED"));
            buildYes();
            break;
    }
    // Shown last, once the texts and the buttons fit the type.
    gameObject().setActive(true);
}

void PopupTestTitle::hide() { gameObject().setActive(false); }
void PopupTestTitle::buildYes() {
    _yesBtn->setActive(true);
    _noBtn->setActive(false);
}
void PopupTestTitle::buildYesOrNo() {
    _yesBtn->setActive(true);
    _noBtn->setActive(true);
}
void PopupTestTitle::buildNo() {
    _yesBtn->setActive(false);
    _noBtn->setActive(true);
}
void PopupTestTitle::onClickYesBtn() {
    // The callback is copied before it runs. It may open this same popup again, and onActivate
    // would then replace the stored function while it is still executing.
    if (auto cb = _yesCb) cb();
}
// Runs the second callback. Where none was given, as for the forced update, nothing happens and
// the popup stays.
void PopupTestTitle::onBack() {
    if (auto cb = _noCb) cb();
}

// Options of the title.

void PopupTitleOption::onActivate() { gameObject().setActive(true); }
void PopupTitleOption::onClickFQA() { openAddress(TitleMain::supportMailAddress()); }
// Closing here quits the game; onClickHide is the one that only puts the options away.
void PopupTitleOption::onClickClose() { foundation::Comm::quitApplication(); }
void PopupTitleOption::onClickHide() { gameObject().setActive(false); }

// Maintenance.

void PopupMaintenance::onActivate() {
    auto& m = foundation::ZVManager::getMessage();
    _titleText->setText(m ? m->stop_title : "");
    _messageText->setText(m ? m->stop_message : "");
    gameObject().setActive(true);
}
// Leaves the game. No button of this popup ends the title key, so the start behind it stays held.
void PopupMaintenance::onClickClose() { foundation::Comm::quitApplication(); }
void PopupMaintenance::onClickLink() { openAddress(foundation::ZVManager::getMaintenanceUrl()); }
void PopupMaintenance::onClickHelp() { openAddress(foundation::BuildConfig::get("support_page_url")); }

// Ban.

std::pair<std::string, std::string> PopupBanUser::texts(const foundation::UserBan& ban) {
    // Type 4 has its own pair of texts without a remaining time, so end_at is not read for it. For
    // the other types the time left is worked out once, as the popup opens, and does not count
    // down.
    if (ban.type == 4) return {Locale::getValue("USER.BAN_TITLE2", ban.name), Locale::get("USER.BAN_MESSAGE2")};
    auto remain = foundation::TimeControl::getRemainTimeStr(foundation::TimeStrType::d_HH_mm_ss, ban.end_at);
    return {Locale::getValue("USER.BAN_TITLE", ban.name), Locale::getValue("USER.BAN_MESSAGE", remain)};
}

ParamRef PopupBanUser::makeParam(const foundation::UserBan& ban) {
    // The leading "::" is needed: inside the class the plain name would find this function's own
    // name and not the global one.
    auto p = ::makeParam();
    p->set("user_ban", ban);
    return p;
}

void PopupBanUser::onActivate(const ParamRef& param) {
    // Without a ban to show, the popup does not open and its texts stay as they were.
    if (!param || !param->has("user_ban")) return;
    auto [title, message] = texts(param->get<foundation::UserBan>("user_ban"));
    _titleText->setText(title);
    _messageText->setText(message);
    gameObject().setActive(true);
}
void PopupBanUser::onClickQuit() { foundation::Comm::quitApplication(); }

// Terms of the other builds.

namespace {
/// The openings of the terms and of the privacy policy, written out in Japanese, in Korean and, for every other
/// language, in English.
struct TosExcerpts {
    // Both point at string literals, so the struct can be copied and returned freely and nothing
    // has to be released.
    const char* service;
    const char* privacy;
};
TosExcerpts tosExcerpts(foundation::Language language) {
    switch (language) {
        case foundation::Language::Japanese:
            return {"本規約は、当社とゲームの利用者との間の権利、義務および責任を定めるものです。",
                    "当社はゲームの運営に必要な情報のみを収集し、適切に管理します。"};
        case foundation::Language::Korean:
            return {"본 약관은 회사와 게임 이용자 간의 권리, 의무 및 책임 사항을 규정합니다.",
                    "회사는 게임 운영에 필요한 정보만 수집하며 안전하게 보관합니다."};
        default:
            return {
                "These terms set out the rights, duties and responsibilities between the maker and the game's "
                "players.",
                "We collect only what the game needs to run, and keep it safe."};
    }
}
}  // namespace

void PopupTOS::awake() {
    // The language is taken once and kept for the page buttons too. A later change of language
    // does not alter this popup's excerpts or links.
    _language = Locale::getCurLocaleLang();
    auto excerpts = tosExcerpts(_language);
    _serviceText->setText(excerpts.service);
    _privacyText->setText(excerpts.privacy);
}
// The maker's full pages; Korean players get the Korean ones.
void PopupTOS::OnClickServiceAllBtn() {
    openAddress(foundation::BuildConfig::get(_language == foundation::Language::Korean ? "terms_url_ko" : "terms_url"));
}
void PopupTOS::OnClickPrivacyAllBtn() {
    openAddress(
        foundation::BuildConfig::get(_language == foundation::Language::Korean ? "privacy_url_ko" : "privacy_url"));
}
// Ending the title key lets the start routine go on from its wait for the terms. The saved flag
// makes that routine skip this popup at later starts.
void PopupTOS::OnClickAgreeBtn() {
    Lock::end(LockKey::title);
    gameObject().setActive(false);
    foundation::CSave::SetBool("PLAYER_TERMS_AGREE", true);
}

// The publisher's terms popup.

namespace {
// Joins host and page with exactly one slash, whether or not the setting ends in one. Without a
// host the address is empty; that test has to come first, because back() must not be called on an
// empty string.
std::string agreementPage(const char* page) {
    auto host = foundation::BuildConfig::get("publisher_agreement_url");
    if (host.empty()) return {};
    if (host.back() != '/') host += '/';
    return host + page;
}
}  // namespace

void PopupTOSChina::awake() { _agreeToggle->setOnSilently(foundation::CSave::GetBool("PLAYER_TERMS_AGREE", false)); }
void PopupTOSChina::OnClickUserAgreementBtn() { openAddress(agreementPage("user_agreement.html")); }
void PopupTOSChina::OnClickPrivacyPolicyBtn() { openAddress(agreementPage("privacy_policy.html")); }
// With the box unticked the popup stays open and only a toast appears; consent is saved and
// authentication started only past this check.
void PopupTOSChina::OnClickConfirmBtn() {
    if (!_agreeToggle->isOn()) {
        TitleMain::playToast(Locale::get("COMMON.NEED_AGREEMENT"));
        return;
    }
    gameObject().setActive(false);
    platform::SocialPlatformManager::ProcessAuthentication();
    foundation::CSave::SetBool("PLAYER_TERMS_AGREE", true);
}

// The publisher's title screen.

void PopupAmbriskAgree::awake() {
    // The sound and the agreement box are set as the screen is made, so that nothing sees them unset before its
    // first frame.
    initSound();
    if (_agreeToggle) _agreeToggle->setOnSilently(foundation::CSave::GetBool("PLAYER_TERMS_AGREE", false));
}

void PopupAmbriskAgree::initSound() {
    // On the first start there is no saved choice, so "on" is written down at once and the later
    // reads find a value.
    if (!foundation::CSave::isExist("SoundEnabled")) {
        foundation::CSave::SetInt("SoundEnabled", 1);
        foundation::CSave::save();
    }
    // The saved 1 or 0 is used directly as the volume. The flag and the two icons are derived from
    // the volume just set, so they must follow this call.
    setGlobalVolume(static_cast<float>(foundation::CSave::GetInt("SoundEnabled", 1)));
    _isSoundOn = globalVolume == 1;
    if (_img_On) _img_On->setActive(_isSoundOn);
    if (_img_Off) _img_Off->setActive(!_isSoundOn);
}

// The controller's flag is set for as long as this screen lives, from its start to its
// destruction.
void PopupAmbriskAgree::start() {
    if (TitleMainAmbrisk::Instance) TitleMainAmbrisk::Instance->_isLogoutFromAccountSwitch = true;
}

void PopupAmbriskAgree::onEnable() {
    if (_versionText) RefreshVersionText();
}

void PopupAmbriskAgree::onDestroy() {
    if (TitleMainAmbrisk::Instance) TitleMainAmbrisk::Instance->_isLogoutFromAccountSwitch = false;
}

// Cuts the version down to its last part: "1.4.27" gives "27" and "v12", having no dot, gives
// "12". A dot at the very end leaves nothing behind it, so "12." takes the second path and comes
// back whole.
std::string PopupAmbriskAgree::versionTail(const std::string& v) {
    if (v.empty()) return {};
    auto dot = v.rfind('.');
    if (dot != std::string::npos && dot + 1 < v.size()) {
        auto tail = v.substr(dot + 1);
        auto b = tail.find_first_not_of(" \t\r\n");
        // Trims blanks on both sides. For " 27 " the first character kept is at 1 and the last at
        // 2, so 2 - 1 + 1 = 2 characters are taken. A tail of blanks alone gives an empty string.
        return b == std::string::npos ? std::string() : tail.substr(b, tail.find_last_not_of(" \t\r\n") - b + 1);
    }
    // Strips every leading "v" or "V"; a text made of nothing else becomes empty.
    auto b = v.find_first_not_of("vV");
    return b == std::string::npos ? std::string() : v.substr(b);
}

void PopupAmbriskAgree::RefreshVersionText() {
    if (!_versionText) return;
    // Without an active package the tail is empty and the game's version stands alone. With
    // version 2.0 and package 1.4.27 the label reads "v2.0 27".
    auto tail = versionTail(ResourceManagerYoo::Instance().ActivePackageVersion().value_or(""));
    _versionText->setText("v" + foundation::SettingInfo::version + (tail.empty() ? "" : " " + tail));
}

void PopupAmbriskAgree::setGlobalVolume(float volume) {
    globalVolume = volume;
    // The group level is in decibels: 0 is full and -80 practically silent. There is nothing in
    // between, so a volume of 0.5 mutes just as 0 does.
    engine::Audio::setGroupVolume("Master", volume >= 1 ? 0.f : -80.f);
}

// Leaving the loading state also clears the press guard and the waiting text, so whoever ends a
// login without entering the game has to call this with false. Entering it leaves both alone.
void PopupAmbriskAgree::SetLoadingState(bool isLoading) {
    _startBtn->setActive(!isLoading);
    if (_bottomObj) _bottomObj->setActive(!isLoading);
    if (_groupObj) _groupObj->setActive(!isLoading);
    if (!isLoading) {
        _isStartProcessing = false;
        HideWaitStartText();
    }
}

void PopupAmbriskAgree::ShowWaitStartText() {
    // An earlier routine is stopped first, or two of them would write to the same label in turn.
    if (_waitStartCoroutine.valid()) _waitStartCoroutine.stop();
    if (tWait_Start) tWait_Start->setActive(true);
    if (tText_Wait_Start) tText_Wait_Start->gameObject().setActive(true);
    _waitStartCoroutine = startRoutine(waitText());
}

void PopupAmbriskAgree::HideWaitStartText() {
    if (_waitStartCoroutine.valid()) _waitStartCoroutine.stop();
    _waitStartCoroutine = {};
    if (tWait_Start) tWait_Start->setActive(false);
    if (tText_Wait_Start) tText_Wait_Start->gameObject().setActive(false);
}

// Never ends by itself; HideWaitStartText has to stop it. The index runs on and the remainder
// picks one of four texts, so index 5 shows text 1 again.
engine::Routine PopupAmbriskAgree::waitText() {
    for (int index = 0;; ++index) {
        if (tText_Wait_Start) tText_Wait_Start->setText(_waitStartTexts[index % 4]);
        co_await engine::seconds(_waitStartTextInterval);
    }
}

// The choice is saved at once, and initSound reads it back the next time this screen is made.
void PopupAmbriskAgree::OnSoundState() {
    _isSoundOn = !_isSoundOn;
    setGlobalVolume(_isSoundOn ? 1.f : 0.f);
    if (_img_On) _img_On->setActive(_isSoundOn);
    if (_img_Off) _img_Off->setActive(!_isSoundOn);
    foundation::CSave::SetInt("SoundEnabled", _isSoundOn ? 1 : 0);
    foundation::CSave::save();
}

void PopupAmbriskAgree::OnClickConfirmBtn() {
    // The guard is set below before the login begins, and cleared only when the loading state
    // ends, so a second press in between does nothing.
    if (_isStartProcessing) return;
    if (!_agreeToggle->isOn()) {
        TitleMain::playToast(Locale::get("COMMON.NEED_AGREEMENT"));
        return;
    }
    _isStartProcessing = true;
    SetLoadingState(true);
    ShowWaitStartText();
    foundation::CSave::SetBool("PLAYER_TERMS_AGREE", true);
    // The device's identifier becomes the uid before the login is started on the next line.
    foundation::Setting::uid = engine::Device::current().facts().uniqueId;
    if (TitleMainAmbrisk::Instance) TitleMainAmbrisk::Instance->OnClickSocialPlatform(true);
}

// Either controller may be missing, so each is checked on its own.
void PopupAmbriskAgree::OnClickAccount() {
    if (StartMain::Instance) StartMain::Instance->Restart();
    if (TitleMainAmbrisk::Instance) TitleMainAmbrisk::Instance->SwitchAccount();
}
void PopupAmbriskAgree::OnClickCadpaBtn() {
    if (TitleMainAmbrisk::Instance) TitleMainAmbrisk::Instance->ShowPopupCadpa();
}
void PopupAmbriskAgree::OnUpdateAnnoun() {
    platform::SdkInterface::showUpdateNotice();
    // Where the publisher's notice cannot be shown, the player is told so rather than left with a button that does
    // nothing.
    if (!platform::SdkInterface::showsPage("init")) platform::OpenUrlManager::TellCannotOpen();
}
void PopupAmbriskAgree::OnClickUserAgreementBtn() { openAddress(agreementPage("user_agreement.html")); }
void PopupAmbriskAgree::OnClickPrivacyPolicyBtn() { openAddress(agreementPage("privacy_policy.html")); }

// Emergency notice.

ParamRef PopupEmergencyNotice::MakeParam(const std::string& message) {
    auto p = makeParam();
    p->set("message", message);
    return p;
}

void PopupEmergencyNotice::onActivate(const ParamRef& param) {
    // A missing parameter or a missing message gives an empty text, not an error.
    _messageText->setText(param ? param->getOr<std::string>("message", "") : "");
    // Subscribed for as long as the notice is shown. onDeactivate must unsubscribe with the same
    // object and method, or the message would go on calling a closed popup.
    foundation::MM::sub(foundation::MMKey::UrgentNoticeUpdate, this, &PopupEmergencyNotice::OnUrgentNoticeUpdate);
}

void PopupEmergencyNotice::onDeactivate() {
    foundation::MM::unsub(foundation::MMKey::UrgentNoticeUpdate, this, &PopupEmergencyNotice::OnUrgentNoticeUpdate);
    UIBase::onDeactivate();
}

// The message brings no text with it, so the current urgent one is read from the chat data. If
// there is none any more, the text is cleared but the popup stays open.
void PopupEmergencyNotice::OnUrgentNoticeUpdate() {
    auto urgent = features::ChatDataSet::getUrgentMessage();
    _messageText->setText(urgent ? urgent->getMsg() : "");
}

void PopupEmergencyNotice::OnClickClose() { UIManager::hide(*this); }

}  // namespace startup
