/*
 * Runs the China options popup: its account and service tabs, the logout, the coupon entry and the
 * openers of configured web pages that the standard popup shares. The service tab adapts to the
 * store that OptionsPorts reports, and for TikTok also to a version setting from ZVManager. Logout
 * wipes the device's preferences, reloads the options from the emptied store and restarts the
 * game, in that order. A coupon goes from the text field through _inputCode to AmbriskCouponLogic,
 * which answers by callback.
 */
#include "features/platform/options/PopupGameOptionChina.h"

#include "engine/storage/PreferenceStore.h"
#include "features/platform/AmbriskManager.h"
#include "features/platform/account/logic/PlatformManager.h"
#include "features/platform/options/OptionFrame.h"
#include "features/platform/options/OptionsPorts.h"
#include "features/platform/sdk/PluginManager.h"
#include "features/player/data/PlayerDataSet.h"
#include "features/shop/logic/InAppLogic.h"
#include "features/startup/StartMain.h"
#include "features/startup/TitlePopups.h"
#include "features/startup/logic/GameOptionManager.h"
#include "foundation/core/BuildConfig.h"
#include "foundation/core/CSave.h"
#include "foundation/core/Locale.h"
#include "foundation/core/Log.h"
#include "foundation/core/Setting.h"
#include "foundation/core/SettingInfo.h"
#include "foundation/session/SoundManager.h"
#include "foundation/session/ZVManager.h"
#include "foundation/ui/UIManager.h"

namespace platform {

using foundation::CSave;
using foundation::Locale;
using foundation::ZVManager;
using Page = PopupGameOptionChina;

void openConfiguredAddress(const char* key, const char* fallback) {
    auto address = foundation::BuildConfig::get(key, fallback);
    if (address.empty()) return;
    startup::openAddress(address);
}

void openServiceLounge() {
    if (foundation::Locale::getCurLocaleLang() == foundation::Language::Korean)
        openConfiguredAddress("community_lounge_url", "https://community.example.com/lounge");
    else
        openConfiguredAddress("community_invite_url", "https://community.example.com/invite");
}

// The build type is tested before the language: a China build opens its own invite even when the
// game is set to Korean. Other builds leave the choice to openServiceLounge.
void openCommunityPage() {
    if (foundation::Setting::buildType == foundation::BuildType::china)
        openConfiguredAddress("community_invite_china_url", "https://community.example.com/invite-cn");
    else
        openServiceLounge();
}

// ---- the frame

void PopupGameOptionChina::onCreate() {
    UIBase::onCreate();
    OptionFrame<PopupGameOptionChina>::create(*this);
    _popupGameSetting->OnCreate();
    _popupUserSetting->OnCreate();
    _popupService->OnCreate();
}

void PopupGameOptionChina::onActivate(const ParamRef& param) {
    UIBase::onActivate(param);
    OptionFrame<PopupGameOptionChina>::activate(*this);
}

// ---- the user tab

void Page::PopupGameOptionUserSetting::OnCreate() {
    // Account details and switches are filled before bindShared adds the shared handlers, the same
    // order as in the standard popup.
    BuildUserInfo();
    BuildUserSetting();
    bindShared();
    _logoutBtn->onClick.add(*this, [] { UIManager::show(UI::Type::OptionChinaLogout); });
}

void Page::PopupGameOptionUserSetting::BuildUserSetting() { BuildPushToggles(WithoutPushState::Keep); }

// ---- the service tab

bool Page::PopupGameOptionService::tikTokCommunityOpen(const std::optional<std::string>& setting,
                                                       const std::string& version) {
    // No setting means closed, so the TikTok entries stay hidden until the service server has
    // named a version.
    if (!setting || setting->empty()) return false;
    // A setting that is not three numbers names no version to compare with, and counts as absent.
    int parts = 0;
    bool digits = true;
    // Dots are counted, not numbers, so three numbers show up as two dots. "1.20.0" passes; "1.20"
    // has one dot and "1.2.x" has a letter, and both count as absent.
    for (char c : *setting) {
        if (c == '.')
            ++parts;
        else if (c < '0' || c > '9')
            digits = false;
    }
    if (parts != 2 || !digits) return false;
    // The setting is the first version for which the entries disappear: with "1.5.0" set, version
    // 1.4.0 shows them and 1.5.0 does not.
    return !ZVManager::checkVersion(version, *setting);
}

void Page::PopupGameOptionService::OnCreate() {
    _serviceLoungeBtn->onClick.add(*this, [] { openServiceLounge(); });
    // In this family the notice button leads to customer service and the community button to the
    // store page, unlike the same-named buttons of the standard popup.
    _noticeBtn->onClick.add(*this,
                            [] { openConfiguredAddress("customer_service_url", "https://support.example.com/"); });
    _communityBtn->onClick.add(*this,
                               [] { openConfiguredAddress("store_page_url", "https://store.example.com/corvane"); });
    _couponBtn->onClick.add(*this, [] { UIManager::show(UI::Type::OptionChinaCoupon); });
    // Ask, terms, policy and more games have nothing behind them.
    for (auto* b : {&*_askBtn, &*_termsBtn, &*_policyBtn, &*_moreGameBtn}) b->gameObject().setActive(false);
    _couponBtn->gameObject().setActive(true);
}

// Run by the frame each time the service tab is switched on, so a TikTok setting that arrives
// after the popup was created still takes effect.
void Page::PopupGameOptionService::BuildService() {
    switch (OptionsPorts::currentStore()) {
        case ServiceStore::TikTok: {
            bool open = tikTokCommunityOpen(ZVManager::getValue(ZVManager::zvTIKTOKCOMMUNITYKEY),
                                            foundation::SettingInfo::version);
            _serviceGuide->setActive(open);
            _communityBtn->gameObject().setActive(open);
            _noticeBtn->gameObject().setActive(open);
            break;
        }
        // These stores lose only the guide; the buttons keep the state OnCreate left them in.
        case ServiceStore::Tencent:
        case ServiceStore::BiliBili:
        case ServiceStore::Xiao7:
            _serviceGuide->setActive(false);
            break;
        default:
            _serviceGuide->setActive(true);
            _communityBtn->gameObject().setActive(true);
            break;
    }
}

// ---- logout

void PopupGameOptionChinaLogout::onCreate() {
    UIBase::onCreate();
    _closeBtn->onClick.add(*this, [this] { onBack(); });
    _LogoutBtn->onClick.add(*this, [this] { OnClickLogout(); });
}

// The publisher's session is ended before Quit, because Quit finishes by restarting the game.
void PopupGameOptionChinaLogout::OnClickLogout() {
    SocialPlatformManager::Logout();
    Quit();
}

void PopupGameOptionChinaLogout::Quit() {
    CSave::SetInt("dialogue_auto", 0);
    // This empties the whole preference store, not just the sign-in, so every option kept there
    // goes back to its default. The save after it makes the wipe last.
    engine::PreferenceStore::current().removeAll();
    CSave::save();
    // The options in memory follow the wiped store, so what the game plays is what a fresh start would load.
    startup::GameOptionManager::reset();
    // Has to follow both the wipe and the reset, as it loads the options anew. The sound volumes
    // are applied after it, so that they come from the reloaded options and not from the earlier
    // ones.
    startup::GameOptionManager::Init();
    startup::GameSafeModeLogic::Init();
    foundation::SoundManager::SetVolumeSetting();
    features::PlayerDataSet::LocalSaveSyncData("");
    features::InAppLogic::deleteInduceCheck();
    foundation::Log::i("[PopupGameOptionChinaLogout] signed out");
    // The restart comes last, when stored and in-memory state are already cleared. Without a
    // StartMain instance the data is still wiped, but nothing restarts.
    if (auto* start = startup::StartMain::Instance) start->Restart();
}

// ---- coupon

void PopupGameOptionChinaCoupon::onCreate() {
    UIBase::onCreate();
    // _inputCode follows the field at each edit and has no value until the first one, which is why
    // OnClickConfirm tests for both a missing and an empty code.
    _codeField->onValueChanged.add(*this, [this](const std::string& text) { _inputCode = text; });
    _confirmBtn->onClick.add(*this, [this] { OnClickConfirm(); });
    _closeBtn->onClick.add(*this, [this] { onBack(); });
}

void PopupGameOptionChinaCoupon::OnClickConfirm() {
    if (!_inputCode || _inputCode->empty()) {
        UIManager::playToast(Locale::get("SERVER_not_exist_coupon"));
        return;
    }
    auto handle = this->handle<PopupGameOptionChinaCoupon>();
    // The reply may come after the popup is gone. The success toast is shown regardless, as the
    // coupon has been redeemed either way; only clearing the input needs the popup, and goes
    // through the handle.
    AmbriskCouponLogic::Use(*_inputCode, [handle] {
        UIManager::playToast(Locale::get("SERVER_enter_coupon_success"));
        if (auto* self = handle.tryGet()) {
            // Clearing the code keeps a second press from sending the redeemed coupon again. The
            // field is emptied silently so that its change handler does not store an empty text
            // over the reset value.
            self->_inputCode.reset();
            self->_codeField->setTextSilently("");
        }
    });
}

}  // namespace platform
