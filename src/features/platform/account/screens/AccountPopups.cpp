/*
 * Drives the account popups: linking the current account to a platform identity, loading the
 * account behind an identity, and resetting or deleting the account. Linking and loading both
 * start with PlatformSignIn and pass the resulting user id to PlatformManager; loading then opens
 * a confirmation popup, whose confirm moves the device over and quits the application. Sign-in and
 * server replies can arrive after a popup is gone, so callbacks that need the popup hold a handle
 * and test it. Reset asks for a typed code before calling PlayerLogic.
 */
#include "features/platform/account/screens/AccountPopups.h"

#include <fmt/format.h>

#include "engine/core/Random.h"
#include "features/captain/data/PlayerCaptain.h"
#include "features/captain/screens/SDManager.h"
#include "features/missions/logic/MissionLogic.h"
#include "features/platform/account/logic/PlatformManager.h"
#include "features/platform/account/logic/PlatformSignIn.h"
#include "features/player/data/PlayerBeans.h"
#include "features/player/data/PlayerDataSet.h"
#include "features/player/logic/PlayerLogic.h"
#include "foundation/core/Locale.h"
#include "foundation/session/Comm.h"
#include "foundation/ui/UIManager.h"

namespace platform {

using features::PlayerDataSet;
using foundation::Locale;

namespace {
// Every type other than IOS gets the Google text, Line and Facebook included.
std::string signInFailText(AccountType type) {
    return type == AccountType::IOS ? Locale::get("PLATFORM.TOAST_IOS_LOGIN_FAIL", "IOS 로그인 실패")
                                    : Locale::get("PLATFORM.TOAST_GOOGLE_LOGIN_FAIL", "구글 로그인 실패");
}
// Gives 0 when no player is loaded, so callers can compare ids without a null check.
int currentPlayerId() {
    auto me = PlayerDataSet::getPlayer();
    return me ? me->id : 0;
}
}  // namespace

// ---- link

ParamRef PopupGameOptionAccount::MakeParam(AccountType accountType) {
    auto p = ::makeParam();
    p->set("account_type", accountType);
    return p;
}

void PopupGameOptionAccount::onCreate() {
    UIBase::onCreate();
    _closeBtn->onClick.add(*this, [this] { onBack(); });
    _confirmBtn->onClick.add(*this, [this] { OnClickConfirm(); });
}

// Without a parameter the popup falls back to Google. Line and Facebook leave the description as
// it was, and OnClickConfirm does nothing for them.
void PopupGameOptionAccount::onActivate(const ParamRef& param) {
    UIBase::onActivate(param);
    _accountType = param ? param->getOr<AccountType>("account_type", AccountType::Google) : AccountType::Google;
    clearFlags();
    if (_accountType == AccountType::Google)
        _descText->setText(Locale::get("OPTION.ACCOUNT_POPUP_GOOGLE_DESC"));
    else if (_accountType == AccountType::IOS)
        _descText->setText(Locale::get("OPTION.ACCOUNT_POPUP_IOS_DESC"));
}

void PopupGameOptionAccount::OnClickConfirm() {
    if (_accountType == AccountType::Google || _accountType == AccountType::IOS) startLink(_accountType);
}

// The busy flag is set before the sign-in starts, so a second tap is ignored. The sign-in runs
// outside this popup and may outlast it: a failure then still shows its toast, while a success is
// dropped and nothing gets linked.
void PopupGameOptionAccount::startLink(AccountType type) {
    bool& busy = type == AccountType::IOS ? _isIosLoading : _isGoogleLoading;
    if (busy) return;
    busy = true;
    auto handle = this->handle<PopupGameOptionAccount>();
    PlatformSignIn::start(type, [handle, type](bool ok, const std::string& uid) {
        if (auto* self = handle.tryGet())
            self->afterSignIn(type, ok, uid);
        else if (!ok)
            UIManager::playToast(signInFailText(type));
    });
}

// Only a failure clears the busy flag here. After a success it stays set through the precheck and
// the link, and link() clears it once the mission check is done.
void PopupGameOptionAccount::afterSignIn(AccountType type, bool ok, const std::string& uid) {
    if (!ok) {
        UIManager::playToast(signInFailText(type));
        (type == AccountType::IOS ? _isIosLoading : _isGoogleLoading) = false;
        return;
    }
    // Kept in a member because link() needs it later, after the precheck reply and perhaps the
    // player's answer to the warning.
    _accountUID = uid;
    auto handle = this->handle<PopupGameOptionAccount>();
    PlatformManager::platformLinkPreCheck(
        [handle](bool alreadyLinked) {
            if (auto* self = handle.tryGet()) self->afterPreCheck(alreadyLinked);
        },
        std::string(engine::enumName(_accountType)), _accountUID);
}

void PopupGameOptionAccount::afterPreCheck(bool alreadyLinked) {
    if (!alreadyLinked) {
        link();
        return;
    }
    auto handle = this->handle<PopupGameOptionAccount>();
    // A no leaves the busy flag set: the flow ends here until the popup opens again.
    UIManager::showYesnoPopup(Locale::get("OPTION.ACCOUNT_POPUP_WARNING_ALREADY_LINKED_PLATFORM",
                                          "이미 연동된 계정이 존재합니다. \n이전 계정연동을 해제하고 현재 계정으로 "
                                          "다시 연결하시겠습니까?"),
                              [handle] {
                                  if (auto* self = handle.tryGet()) self->link();
                              });
}

// Three steps run in a chain: the server link, the platform mission check, then the toast. The
// toast appears even when the popup has gone, but onBack is called only while the popup is still
// active.
void PopupGameOptionAccount::link() {
    auto handle = this->handle<PopupGameOptionAccount>();
    PlatformManager::platformLink(
        [handle] {
            features::MissionLogic::CheckPlatformMission([handle] {
                UIManager::playToast(Locale::get("OPTION.ACCOUNT_TOAST_ACCOUNT_LINKED", "계정연동 성공"));
                if (auto* self = handle.tryGet()) {
                    self->clearFlags();
                    if (self->isActive) self->onBack();
                }
            });
        },
        std::string(engine::enumName(_accountType)), _accountUID);
}

// ---- load another account

void PopupGameOptionLoadingAccount::onCreate() {
    UIBase::onCreate();
    _closeBtn->onClick.add(*this, [this] { onBack(); });
    _confirmBtn->onClick.add(*this, [this] { onBack(); });
    _googleLinkBtn->onClick.add(*this, [this] { startLoad(AccountType::Google); });
    _iosLinkBtn->onClick.add(*this, [this] { startLoad(AccountType::IOS); });
    // The button is hidden after it is wired, so a tap can start only the Google path; startLoad
    // itself handles both.
    _iosLinkBtn->gameObject().setActive(false);
}

void PopupGameOptionLoadingAccount::onActivate(const ParamRef& param) {
    UIBase::onActivate(param);
    _isGoogleLoading = _isIosLoading = false;
    _googleLinkText->setText(Locale::get("OPTION.ACCOUNT_LINK_LOAD_GOOGLE_BTN"));
    _iosLinkText->setText(Locale::get("OPTION.ACCOUNT_LINK_LOAD_IOS_BTN"));
}

void PopupGameOptionLoadingAccount::startLoad(AccountType type) {
    bool& busy = type == AccountType::IOS ? _isIosLoading : _isGoogleLoading;
    if (busy) return;
    busy = true;
    auto handle = this->handle<PopupGameOptionLoadingAccount>();
    PlatformSignIn::start(type, [handle, type](bool ok, const std::string& uid) {
        if (auto* self = handle.tryGet())
            self->afterSignIn(type, ok, uid);
        else if (!ok)
            UIManager::playToast(signInFailText(type));
    });
}

// The flag covers only the sign-in and is cleared on either outcome, unlike in the link popup. The
// lookup's callback captures the type alone, so the confirmation opens even if this popup has
// closed meanwhile.
void PopupGameOptionLoadingAccount::afterSignIn(AccountType type, bool ok, const std::string& uid) {
    (type == AccountType::IOS ? _isIosLoading : _isGoogleLoading) = false;
    if (!ok) {
        UIManager::playToast(signInFailText(type));
        return;
    }
    _accountType = type;
    _accountUID = uid;
    PlatformManager::platformLinkUserInfo(
        [type](engine::Ref<features::Player> player, engine::Ref<features::PlayerCaptain> captain,
               const std::string& csId) {
            if (!player) {
                // The identity is linked to no account: there is nothing to load.
                UIManager::playToast(Locale::get("OPTION.ACCOUNT_NO_LINKED_ACCOUNT"));
                return;
            }
            // The same account gets a toast but no early return: the confirmation still opens, and
            // its confirm button is what refuses the change.
            if (player->id == currentPlayerId()) UIManager::playToast(Locale::get("PLATFORM.TOAST_SAMEUSER"));
            UIManager::show(UI::Type::OptionPlatformLoadingAccountConfirm,
                            PopupGameOptionLoadingAccountConfirm::MakeParam(type, player, captain, csId));
        },
        std::string(engine::enumName(type)), uid);
}

// ---- the account to load

ParamRef PopupGameOptionLoadingAccountConfirm::MakeParam(AccountType accountType,
                                                         engine::Ref<features::Player> changeUser,
                                                         engine::Ref<features::PlayerCaptain> changeCaptain,
                                                         const std::string& changeCsId) {
    auto p = ::makeParam();
    p->set("accountType", accountType);
    p->set("changeUser", changeUser);
    p->set("changeCaptain", changeCaptain);
    p->set("changeCsId", changeCsId);
    return p;
}

void PopupGameOptionLoadingAccountConfirm::onCreate() {
    UIBase::onCreate();
    _closeBtn->onClick.add(*this, [this] { onBack(); });
    _confirmBtn->onClick.add(*this, [this] { OnClickConfirm(); });
}

// Needs a parameter with accountType and a non-empty changeUser, which are read without a check;
// the lookup callback above returns early when there is no player. The captain and changeCsId may
// be missing and then give a null view and empty text.
void PopupGameOptionLoadingAccountConfirm::onActivate(const ParamRef& param) {
    UIBase::onActivate(param);
    _accountType = param->get<AccountType>("accountType");
    auto player = param->get<engine::Ref<features::Player>>("changeUser");
    auto captain = param->getOr<engine::Ref<features::PlayerCaptain>>("changeCaptain", {});
    changePlayerId = player->id;
    _userNameText->setText(player->name);
    _userIdText->setText(param->getOr<std::string>("changeCsId", ""));
    _channelText->setText(PlayerDataSet::GetPlayerChannelName(player->channel));
    features::SDManager::loadCaptainAssetUI(&*_thumbnailSD, captain ? captain->captainView : nullptr, "");
    _accountTypeText->setText(std::string(engine::enumName(_accountType)));
}

// The request names no player: changeLinkByPlatform sends the identity of the last sign-in, so no
// other sign-in may come between the lookup and this confirm. changePlayerId serves only to refuse
// the account already in use.
void PopupGameOptionLoadingAccountConfirm::OnClickConfirm() {
    if (changePlayerId == currentPlayerId()) {
        UIManager::showYesPopup(Locale::get("PLATFORM.LINK_CHANGE_SAME_PLAYER"));
        return;
    }
    // The servers now open the other account for this device while the client still holds this one: the only way
    // on is the restart, so the message is one that the back key cannot put away.
    PlatformManager::changeLinkByPlatform([] {
        UIManager::showSystemPopup(
            Locale::get("PLATFORM.CHANGE_USER_LINK_BY_PLATFORM", "계정 불러오기가 완료되었습니다. 앱을 재시작합니다."),
            [] { foundation::Comm::quitApplication(); });
    });
}

// ---- reset and deletion

ParamRef PopupGameOptionAccountReset::MakeParam(AccountResetType type) {
    auto p = ::makeParam();
    p->set("type", type);
    return p;
}

// The width is a minimum: 42 becomes 0042, while a number of five digits would keep all five.
std::string PopupGameOptionAccountReset::formatCode(int code) { return fmt::format("{:04d}", code); }

void PopupGameOptionAccountReset::onCreate() {
    UIBase::onCreate();
    _closeBtn->onClick.add(*this, [this] { onBack(); });
    _confirmBtn->onClick.add(*this, [this] { OnClickConfirm(); });
}

void PopupGameOptionAccountReset::onActivate(const ParamRef& param) {
    UIBase::onActivate(param);
    _resetCode = formatCode(engine::Random::current().range(0, 10000));
    _resetType = param ? param->getOr<AccountResetType>("type", AccountResetType::Delete) : AccountResetType::Delete;
    // Both views are hidden first, as an earlier activation may have left the other one showing.
    _delObj->setActive(false);
    _resetObj->setActive(false);
    if (_resetType == AccountResetType::Reset) {
        _resetObj->setActive(true);
        _resetCodeText->setText(_resetCode);
    } else {
        _delObj->setActive(true);
        _delCodeText->setText(_resetCode);
    }
}

// The code is compared as text, so leading zeros must be typed: for 0042 an entry of 42 is
// ignored. A mismatch does nothing and leaves the popup open for another try.
void PopupGameOptionAccountReset::OnClickConfirm() {
    if (_inputField->text() != _resetCode) return;
    features::PlayerLogic::resetPlayer();
}

}  // namespace platform
