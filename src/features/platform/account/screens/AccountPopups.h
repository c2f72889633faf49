#pragma once
#include <string>

#include "engine/animation/SkeletonAnimation.h"
#include "engine/core/Ref.h"
#include "engine/layout/View.h"
#include "engine/text/Label.h"
#include "engine/widgets/Button.h"
#include "engine/widgets/InputField.h"
#include "features/platform/account/data/PlatformDataSet.h"
#include "foundation/ui/UIBase.h"

namespace features {
class Player;
class PlayerCaptain;
}  // namespace features

namespace platform {

/// Links the current game account to a platform identity: a platform sign-in, a warning when that identity already
/// belongs to another account, then the link and the account-link mission.
class PopupGameOptionAccount : public UIBase {
    COMPONENT(PopupGameOptionAccount)
public:
    VIEW(engine::Label, _descText);
    VIEW(engine::Button, _closeBtn);
    VIEW(engine::Button, _confirmBtn);

    static ParamRef MakeParam(AccountType accountType);
    void onCreate() override;
    void onActivate(const ParamRef& param) override;
    void OnClickConfirm();
    bool isLoading(AccountType type) const { return type == AccountType::IOS ? _isIosLoading : _isGoogleLoading; }

private:
    void startLink(AccountType type);
    void afterSignIn(AccountType type, bool ok, const std::string& uid);
    void afterPreCheck(bool alreadyLinked);
    void link();
    void clearFlags() { _isGoogleLoading = _isIosLoading = false; }

    AccountType _accountType = AccountType::Google;
    std::string _accountUID;
    bool _isGoogleLoading = false, _isIosLoading = false;
};

/// Loads the game account linked to a platform identity onto this device: a platform sign-in, then the account's
/// summary in the confirmation popup.
class PopupGameOptionLoadingAccount : public UIBase {
    COMPONENT(PopupGameOptionLoadingAccount)
public:
    VIEW(engine::Button, _googleLinkBtn);
    VIEW(engine::Label, _googleLinkText);
    VIEW(engine::Button, _iosLinkBtn);
    VIEW(engine::Label, _iosLinkText);
    VIEW(engine::Button, _closeBtn);
    VIEW(engine::Button, _confirmBtn);

    void onCreate() override;
    void onActivate(const ParamRef& param) override;
    void startLoad(AccountType type);

private:
    void afterSignIn(AccountType type, bool ok, const std::string& uid);
    AccountType _accountType = AccountType::Google;
    std::string _accountUID;
    bool _isGoogleLoading = false, _isIosLoading = false;
};

/// The account found for a platform identity; confirm moves this device onto it and restarts the game.
class PopupGameOptionLoadingAccountConfirm : public UIBase {
    COMPONENT(PopupGameOptionLoadingAccountConfirm)
public:
    VIEW(engine::Label, _userNameText);
    VIEW(engine::Label, _userIdText);
    VIEW(engine::Label, _channelText);
    VIEW(engine::SkeletonGraphic, _thumbnailSD);
    VIEW(engine::Label, _accountTypeText);
    VIEW(engine::Button, _closeBtn);
    VIEW(engine::Button, _confirmBtn);

    static ParamRef MakeParam(AccountType accountType, engine::Ref<features::Player> changeUser,
                              engine::Ref<features::PlayerCaptain> changeCaptain, const std::string& changeCsId);
    void onCreate() override;
    void onActivate(const ParamRef& param) override;
    void OnClickConfirm();

    int changePlayerId = 0;

private:
    AccountType _accountType = AccountType::Google;
};

/// Resets (or deletes) the account after the player types the four digits shown.
class PopupGameOptionAccountReset : public UIBase {
    COMPONENT(PopupGameOptionAccountReset)
public:
    VIEW(engine::Label, _titleText);
    VIEW(engine::Label, _mainDescText);
    VIEW(engine::Label, _subDescText);
    VIEW(engine::InputField, _inputField);
    VIEW(engine::GameObject, _delObj);
    VIEW(engine::Label, _delCodeText);
    VIEW(engine::GameObject, _resetObj);
    VIEW(engine::Label, _resetCodeText);
    VIEW(engine::Button, _closeBtn);
    VIEW(engine::Button, _confirmBtn);

    static ParamRef MakeParam(AccountResetType type);
    void onCreate() override;
    void onActivate(const ParamRef& param) override;
    void OnClickConfirm();
    const std::string& resetCode() const { return _resetCode; }
    AccountResetType resetType() const { return _resetType; }

    /// Four digits with leading zeros.
    static std::string formatCode(int code);

private:
    AccountResetType _resetType = AccountResetType::Delete;
    std::string _resetCode;
};

}  // namespace platform
