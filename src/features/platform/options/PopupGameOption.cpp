/*
 * Runs the standard options popup with its account and service tabs, and the help and contact
 * popups behind the service tab. OptionFrame drives the tabs, while the pages wire their own
 * buttons once, on creation. Link state is read from PlatformDataSet each time the account tab is
 * built, and a platformLink message or a finished unlink builds it again. Help and contact put
 * together an address from the configuration, the language and the player's data when a button is
 * pressed, and hand it to startup::openAddress.
 */
#include "features/platform/options/PopupGameOption.h"

#include "features/platform/account/data/PlatformDataSet.h"
#include "features/platform/account/logic/PlatformManager.h"
#include "features/platform/account/screens/AccountPopups.h"
#include "features/platform/options/OptionFrame.h"
#include "features/platform/options/PopupGameOptionChina.h"
#include "features/player/data/PlayerDataSet.h"
#include "features/startup/TitleMain.h"
#include "features/startup/TitlePopups.h"
#include "features/startup/logic/GameOptionManager.h"
#include "foundation/core/BuildConfig.h"
#include "foundation/core/MM.h"
#include "foundation/core/ParamValue.h"
#include "foundation/core/Setting.h"
#include "foundation/core/SettingInfo.h"
#include "foundation/ui/UIManager.h"

namespace platform {

using foundation::Language;
using foundation::Locale;
using foundation::MM;
using foundation::MMKey;
using startup::GameOptionManager;
using Std = PopupGameOption;

// ---- the frame

void PopupGameOption::onCreate() {
    UIBase::onCreate();
    // The frame adds the tab, confirm and dim handlers; each page then wires its own controls. All
    // of this belongs in onCreate and not in onActivate, because adding handlers at every showing
    // would pile them up.
    OptionFrame<PopupGameOption>::create(*this);
    _popupGameSetting->OnCreate();
    _popupGameSetting->ShowLanguage(true);
    _popupUserSetting->OnCreate();
    _popupService->OnCreate();
}

void PopupGameOption::onActivate(const ParamRef& param) {
    UIBase::onActivate(param);
    // The frame rebuilds the account details and the game tab at each showing. The link texts and
    // push switches are rebuilt when the account tab is switched on.
    OptionFrame<PopupGameOption>::activate(*this);
    // Paired with the unsub in onDeactivate, with the same key, object and method, so link
    // messages reach the popup only between the two calls. A change made while it is closed is
    // picked up when the account tab is next built.
    MM::sub(MMKey::platformLink, this, &PopupGameOption::OnPlatformLink);
}

void PopupGameOption::onDeactivate() {
    MM::unsub(MMKey::platformLink, this, &PopupGameOption::OnPlatformLink);
    UIBase::onDeactivate();
}

void PopupGameOption::OnPlatformLink() { _popupUserSetting->BuildUserSetting(); }

// ---- the user tab

void Std::PopupGameOptionUserSetting::OnCreate() {
    // The controls are filled before handlers are added. The first fill therefore cannot set off
    // the handler below that writes PUSH_NOT_CONNECTED_ENABLE.
    BuildUserInfo();
    BuildUserSetting();
    bindShared();
    // "Google" and "IOS" are lookup keys as well as names: BuildUserSetting, OnClickLink and
    // AfterUnlink compare or look up the same spelling, so a change has to be made in all of them.
    _googleLinkBtn->onClick.add(*this, [this] { OnClickLink("Google"); });
    _iosLinkBtn->onClick.add(*this, [this] { OnClickLink("IOS"); });
    _platformBtn->onClick.add(*this, [] { UIManager::show(UI::Type::OptionPlatformLoadingAccount); });
    _resetAccountBtn->onClick.add(*this, [] {
        UIManager::show(UI::Type::OptionAccountReset, PopupGameOptionAccountReset::MakeParam(AccountResetType::Reset));
    });
    _pushNotConnectToggle->onValueChanged.add(
        *this, [](bool on) { GameOptionManager::SetBool(GameOptionManager::PUSH_NOT_CONNECTED_ENABLE, on); });
    _iosLinkBtn->gameObject().setActive(false);
}

void Std::PopupGameOptionUserSetting::BuildUserSetting() {
    _googleLinkText->setText(PlatformDataSet::isLinked("Google")
                                 ? Locale::get("OPTION.ACCOUNT_UNLINK_GOOGLE_BTN", "GOOGLE 연동 완료")
                                 : Locale::get("OPTION.ACCOUNT_LINK_GOOGLE_BTN", "GOOGLE으로 연동"));
    _iosLinkText->setText(PlatformDataSet::isLinked("IOS")
                              ? Locale::get("OPTION.ACCOUNT_UNLINK_IOS_BTN", "IOS 연동 완료")
                              : Locale::get("OPTION.ACCOUNT_LINK_IOS_BTN", "IOS로 연동"));
    BuildPushToggles(WithoutPushState::Off, &*_pushNotConnectToggle);
}

// One button serves both directions, and the stored entry decides at the moment of the click. For
// a linked "Google" it asks first, then unlinks with the stored uid and ends in
// AfterUnlink("Google"); for an unlinked one it opens the account popup with AccountType::Google.
void Std::PopupGameOptionUserSetting::OnClickLink(const std::string& platform) {
    auto entry = PlatformDataSet::getPlatform(platform);
    bool google = platform == "Google";
    if (entry && entry->is_linked) {
        std::string uid = entry->uid;
        // The answer and the unlink both come back later, when this page may be gone. The
        // callbacks hold a handle and copies of the platform and uid instead of a bare this; if
        // tryGet gives null, the refresh and the toast are skipped.
        auto handle = this->handle<PopupGameOptionUserSetting>();
        std::string text =
            google ? Locale::get("OPTION.ACCOUNT_UNLINK_GOOGLE_POPUP", "구글 연동을 해제합니다. 계속 진행하시겠습니까?")
                   : Locale::get("OPTION.ACCOUNT_UNLINK_IOS_POPUP", "IOS 연동을 해제합니다. 계속 진행하시겠습니까?");
        UIManager::showYesnoPopup(text, [handle, platform, uid] {
            PlatformManager::platformUnlink(
                [handle, platform] {
                    if (auto* self = handle.tryGet()) self->AfterUnlink(platform);
                },
                platform, uid);
        });
        return;
    }
    // Every name other than "Google" is taken as IOS here, so a further platform needs its own
    // case.
    UIManager::show(UI::Type::OptionAccount,
                    PopupGameOptionAccount::MakeParam(google ? AccountType::Google : AccountType::IOS));
}

// The texts are rebuilt first, from the link state as it is after the unlink. A platform that none
// of the branches names still gets the refresh, but no toast.
void Std::PopupGameOptionUserSetting::AfterUnlink(const std::string& platform) {
    BuildUserSetting();
    if (platform == "Google")
        UIManager::playToast(
            Locale::get("OPTION.ACCOUNT_TOAST_GOOGLE_ACCOUNT_UNLINKED", "연동 해제가 완료되었습니다."));
    else if (platform == "IOS")
        UIManager::playToast(Locale::get("OPTION.ACCOUNT_TOAST_IOS_ACCOUNT_UNLINKED", "연동 해제가 완료되었습니다."));
    else if (platform == "Line")
        UIManager::playToast(
            Locale::get("OPTION.ACCOUNT_TOAST_LINE_ACCOUNT_UNLINKED", "라인 연동 해제가 완료되었습니다."));
}

// ---- the service tab

void Std::PopupGameOptionService::OnCreate() {
    // Both openers are defined with the China popup and shared by the two families, so a change
    // there affects this tab too.
    _serviceLoungeBtn->onClick.add(*this, [] { openServiceLounge(); });
    _noticeBtn->onClick.add(*this, [] { UIManager::show(UI::Type::OptionFAQ); });
    _communityBtn->onClick.add(*this, [] { openCommunityPage(); });
    // Asking, the terms, the policy and more games lead nowhere in this family: hidden, not left as dead buttons.
    for (auto* b : {&*_askBtn, &*_termsBtn, &*_policyBtn, &*_moreGameBtn}) b->gameObject().setActive(false);
}

// ---- help

std::string PopupGameOptionFAQ::helpCode(Language language) {
    static const engine::Dict<Language, std::string> codes = {{Language::English, "en-001"},
                                                              {Language::French, "fr"},
                                                              {Language::German, "de"},
                                                              {Language::Indonesian, "id"},
                                                              {Language::Italian, "it"},
                                                              {Language::Japanese, "ja"},
                                                              {Language::Korean, "ko"},
                                                              {Language::Portuguese, "pt"},
                                                              {Language::Russian, "ru"},
                                                              {Language::Spanish, "es"},
                                                              {Language::Thai, "th"},
                                                              {Language::Vietnamese, "vi"},
                                                              {Language::ChineseSimplified, "zh-cn"},
                                                              {Language::ChineseTraditional, "zh-tw"}};
    // A language without an entry yields an empty code. That empties helpAddress as well, and the
    // help button then opens nothing.
    return codes.get(language, "");
}

std::string PopupGameOptionFAQ::helpAddress(Language language) {
    auto code = helpCode(language);
    if (code.empty()) return "";
    // Trailing slashes are stripped so that the joined path has exactly one before "hc": a base
    // ending in "//" loses both, and Korean then adds "/hc/ko".
    auto base = foundation::BuildConfig::get("help_center_url", "https://help.example.com");
    while (!base.empty() && base.back() == '/') base.pop_back();
    return base + "/hc/" + code;
}

void PopupGameOptionFAQ::onCreate() {
    UIBase::onCreate();
    _contactBtn->onClick.add(*this, [] { UIManager::show(UI::Type::OptionContactUs); });
    _closeBtn->onClick.add(*this, [this] { onBack(); });
    // The language is read at the click, so a language changed after this popup was created still
    // leads to its own help page.
    _faqBtn->onClick.add(*this, [] {
        auto address = helpAddress(Locale::getCurLocaleLang());
        if (!address.empty()) startup::openAddress(address);
    });
}

// ---- contact

std::string PopupGameOptionContactUs::supportMail() {
    return foundation::BuildConfig::get("support_mail", "support@example.com");
}

std::string PopupGameOptionContactUs::MyEscapeURL(const std::string& text) {
    return startup::TitleMain::MyEscapeURL(text);
}

namespace {
// Returns the first pair of that name. A missing name and a value without text both become an
// empty string, so the mail form is filled even when a login parameter is absent.
std::string loginValue(const foundation::Params& pairs, const std::string& key) {
    for (auto& p : pairs)
        if (p.name == key) return p.value.text().value_or("");
    return "";
}
}  // namespace

std::string PopupGameOptionContactUs::mailBody() {
    auto pairs = foundation::Setting::getParamForGameLogin();
    auto player = features::PlayerDataSet::getPlayer();
    // Id, name and CS id are joined by blanks: id 42, name "Ace" and CS id "7" give "42 Ace 7".
    // Without a player the id is 0 and the name empty, which leaves two blanks in a row: "0  7".
    std::string who = std::to_string(player ? player->id : 0) + " " + (player ? player->name : std::string()) + " " +
                      features::PlayerDataSet::getCsId();
    std::string provider =
        loginValue(pairs, "provider") + " " + std::string(engine::enumName(foundation::Setting::buildType));
    // The seven values fill CS_FORM by position, so their order here and the placeholders in the
    // translated texts have to change together.
    return Locale::format(Locale::get("CS_FORM"),
                          {who, provider, loginValue(pairs, "version"), loginValue(pairs, "lang_device"),
                           loginValue(pairs, "device_uid"), loginValue(pairs, "extra1"), loginValue(pairs, "extra2")});
}

// Subject and body are escaped separately, before joining. A raw "&" or line break in a player's
// name or a translated text would otherwise cut the mail's fields short, while the "?" and "&"
// that separate the fields must stay as they are.
std::string PopupGameOptionContactUs::mailAddress(const std::string& subjectKey) {
    return "mailto:" + supportMail() + "?subject=" + MyEscapeURL(Locale::get(subjectKey)) +
           "&body=" + MyEscapeURL(mailBody());
}

void PopupGameOptionContactUs::onCreate() {
    UIBase::onCreate();
    _closeBtn->onClick.add(*this, [this] { onBack(); });
    const std::pair<engine::Button*, const char*> topics[] = {
        {&*_accountBtn, "OPTION.CONTACT_DESC_1"}, {&*_inappBtn, "OPTION.CONTACT_DESC_2"},
        {&*_suggestBtn, "OPTION.CONTACT_DESC_3"}, {&*_errorBtn, "OPTION.CONTACT_DESC_4"},
        {&*_reportBtn, "OPTION.CONTACT_DESC_5"},  {&*_etcBtn, "OPTION.CONTACT_DESC_6"}};
    for (auto& [button, key] : topics) {
        // The handler keeps its own copy of the key, since the topics table ends with onCreate.
        // The address is built at the click, so the mail carries the player and language of that
        // moment.
        std::string subject = key;
        button->onClick.add(*this, [subject] { startup::openAddress(mailAddress(subject)); });
    }
}

}  // namespace platform
