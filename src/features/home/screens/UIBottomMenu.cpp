/*
 * Switches the main screen between tabs, opens recruitment and the shop, and keeps the tabs'
 * locked looks and red dots current. Taps, shortcuts and the reopening after a showing meet in the
 * OnClick methods, with a flag that says whether loading overlays cover the switch. Four tabs go
 * straight through selectTab, while the ship's tab first asks CorvaneLogic for its page and
 * continues in a success or failure callback. _currentType outlives a hide, so a later showing can
 * open the same tab again. Message subscriptions last from onActivate to onDeactivate.
 */
#include "features/home/screens/UIBottomMenu.h"
#include "features/social/guild/data/GuildDataSet.h"
#include "features/social/guild/data/GuildMissionDataSet.h"

#include "features/captain/data/CaptainDataSet.h"
#include "features/captain/data/PlayerCaptain.h"
#include "features/corvane/data/CorvaneDataSet.h"
#include "features/corvane/logic/CorvaneLogic.h"
#include "features/heroes/data/HeroDataSet.h"
#include "features/missions/data/MissionDataSet.h"
#include "features/player/data/ContentsDataSet.h"
#include "features/player/data/PlayerDataSet.h"
#include "features/rewards/logic/GachaLogic.h"
#include "features/shop/logic/InAppLogic.h"
#include "features/shop/screens/inapp/PageShopInAppVer3.h"
#include "foundation/core/Log.h"
#include "foundation/core/MM.h"
#include "foundation/core/Setting.h"
#include "foundation/core/SettingInfo.h"
#include "foundation/session/LoadingManager.h"
#include "foundation/session/ServerLoadingLateResponsePolicy.h"
#include "foundation/ui/UIManager.h"

using features::ContentsDataSet;
using features::ContentsType;
using foundation::LoadingManager;
using foundation::LoadingType;
using foundation::MM;
using foundation::MMKey;
using BottomMenuType = UIBottomMenu::BottomMenuType;

namespace {

/// A tab with a screen of its own: its content (NONE: always open), its screen and its highlight value.
struct Tab {
    // The highlight value is separate from the enum's number: Home is 4 in BottomMenuType but
    // lights with 0, and Corvane is 5 but lights with 4. Casting the type to get the highlight
    // would light the wrong tab.
    BottomMenuType type;
    ContentsType unlock;
    UI::Type screen;
    int anim;
};
constexpr Tab kTabs[] = {
    {BottomMenuType::Home, ContentsType::NONE, UI::Type::Home, 0},
    {BottomMenuType::Enchant, ContentsType::EnchantTab, UI::Type::Enchant, 1},
    {BottomMenuType::Engine, ContentsType::EngineTab, UI::Type::Engine, 2},
    {BottomMenuType::Tarrant, ContentsType::TarrantsTab, UI::Type::HeroList, 3},
    {BottomMenuType::Corvane, ContentsType::CorvaneTab, UI::Type::Corvane, 4},
};

const Tab& tabOf(BottomMenuType type) {
    for (auto& t : kTabs)
        if (t.type == type) return t;
    // A type without a row falls back to the first one, so Home must stay at the top of the table.
    // Recruit, for example, would resolve to Home with no lock and highlight 0.
    return kTabs[0];
}

// onActivate and onDeactivate both loop over these lists, so a key added here is subscribed and
// unsubscribed together. A key handled outside the lists needs its own line in both methods.
constexpr MMKey kTarrantDotKeys[] = {MMKey::HeroChange, MMKey::AlchemyFinish, MMKey::CaptainPromoteResult,
                                     MMKey::CaptainInfoTraitChange, MMKey::CaptainChangeJob};
// The captain's looks count in the home dot but are not listened to: the menu's next showing picks them up.
constexpr MMKey kHomeDotKeys[] = {MMKey::MissionUpdateRedDot, MMKey::GuildMissionUpdate};
constexpr MMKey kCorvaneDotKeys[] = {MMKey::CorvaneReddot, MMKey::FacilityResearchChange};

}  // namespace

ParamRef UIBottomMenu::MakeParam(bool loadBeforeMenu) {
    auto param = makeParam();
    param->set("loadBeforeMenu", loadBeforeMenu);
    return param;
}

// CorvaneComponent keeps a value of its own here instead of being folded into Engine;
// SetAfterOnActivate is where the two lead to the same tab. Screens such as the shop fall to NONE.
BottomMenuType UIBottomMenu::GetBottomMenuType(UI::Type type) {
    switch (type) {
        case UI::Type::Home:
            return BottomMenuType::Home;
        case UI::Type::HeroList:
            return BottomMenuType::Tarrant;
        case UI::Type::Enchant:
            return BottomMenuType::Enchant;
        case UI::Type::Corvane:
            return BottomMenuType::Corvane;
        case UI::Type::Engine:
            return BottomMenuType::Engine;
        case UI::Type::Gacha:
            return BottomMenuType::Recruit;
        case UI::Type::CorvaneComponent:
            return BottomMenuType::CorvaneComponent;
        default:
            return BottomMenuType::NONE;
    }
}

// Player taps pass true, which asks for the loading overlays; the shortcut and reopening paths
// call the same methods with false. Listeners are bound once here, unlike the message
// subscriptions, which are renewed at each showing.
void UIBottomMenu::onCreate() {
    UIBase::onCreate();
    _homeBtn->onClick.add(*this, [this] { OnClickHomeBtn(true); });
    _enchantBtn->onClick.add(*this, [this] { OnClickEnchantBtn(true); });
    _engineBtn->onClick.add(*this, [this] { OnClickEngineBtn(true); });
    _tarrantBtn->onClick.add(*this, [this] { OnClickTarrantToggle(true); });
    _corvaneBtn->onClick.add(*this, [this] { OnChangeCorvaneBtn(true); });
    _recruitBtn->onClick.add(*this, [this] { OnClickRecruitBtn(); });
    _inappBtn->onClick.add(*this, [this] { OnClickShopInAppBtn(); });
    // Only a developer build has the test toggle.
    bool developer = foundation::SettingInfo::developerBuild();
    _testToggle->gameObject().setActive(developer);
    if (developer) _testToggle->onValueChanged.add(this, &UIBottomMenu::onChangeTestToggle);
}

void UIBottomMenu::onActivate(const ParamRef& param) {
    UIBase::onActivate(param);
    // Every look and dot is rebuilt before subscribing, because messages sent while the menu was
    // hidden did not reach it.
    BuildTutorialTypeSetting();
    BuildTarrantRedDot();
    BuildHomeRedDot();
    BuildCorvaneRedDot();
    BuildInAppTypeSetting();
    BuildRecruitTypeSetting();
    // Only records which tab to open; AfterActivate does the opening. With the flag set and
    // Enchant open last, this holds Enchant. Without the flag, or with a null param, it holds
    // NONE, which SetAfterOnActivate turns into Home.
    _loadBeforeMenuType = param && param->getOr<bool>("loadBeforeMenu", false) ? _currentType : BottomMenuType::NONE;
    MM::sub(MMKey::AfterReturnBase, this, &UIBottomMenu::afterReturnBase);
    for (auto key : kTarrantDotKeys) MM::sub(key, this, &UIBottomMenu::BuildTarrantRedDot);
    for (auto key : kHomeDotKeys) MM::sub(key, this, &UIBottomMenu::BuildHomeRedDot);
    for (auto key : kCorvaneDotKeys) MM::sub(key, this, &UIBottomMenu::BuildCorvaneRedDot);
    MM::sub(MMKey::TutorialUpdate, this, &UIBottomMenu::BuildTutorialTypeSetting);
}

void UIBottomMenu::AfterActivate() {
    UIBase::AfterActivate();
    SetAfterOnActivate(_loadBeforeMenuType);
}

// Mirrors the subscriptions of onActivate one for one, with the same key and method. A pair left
// out here would go on calling a hidden menu, and the next showing would subscribe it again.
void UIBottomMenu::onDeactivate() {
    UIBase::onDeactivate();
    MM::unsub(MMKey::AfterReturnBase, this, &UIBottomMenu::afterReturnBase);
    for (auto key : kTarrantDotKeys) MM::unsub(key, this, &UIBottomMenu::BuildTarrantRedDot);
    for (auto key : kHomeDotKeys) MM::unsub(key, this, &UIBottomMenu::BuildHomeRedDot);
    for (auto key : kCorvaneDotKeys) MM::unsub(key, this, &UIBottomMenu::BuildCorvaneRedDot);
    MM::unsub(MMKey::TutorialUpdate, this, &UIBottomMenu::BuildTutorialTypeSetting);
}

// Recruit has to be caught before the default, since SetAfterOnActivate does nothing for it. The
// other types share the reopening path and so switch without overlays.
void UIBottomMenu::onClickBtn(BottomMenuType type) {
    switch (type) {
        case BottomMenuType::Recruit:
            OnClickRecruitBtn();
            break;
        case BottomMenuType::InApp:
            break;
        default:
            SetAfterOnActivate(type);
    }
}

// NONE counts as Home, so a first showing still ends up with a screen. CorvaneComponent has no tab
// of its own and reopens Engine. Recruit and InApp do nothing here: they are pages opened by their
// own buttons and are never stored in _currentType.
void UIBottomMenu::SetAfterOnActivate(BottomMenuType type) {
    switch (type) {
        case BottomMenuType::NONE:
        case BottomMenuType::Home:
            OnClickHomeBtn(false);
            break;
        case BottomMenuType::Enchant:
            OnClickEnchantBtn(false);
            break;
        case BottomMenuType::Engine:
        case BottomMenuType::CorvaneComponent:
            OnClickEngineBtn(false);
            break;
        case BottomMenuType::Tarrant:
            OnClickTarrantToggle(false);
            break;
        case BottomMenuType::Corvane:
            OnChangeCorvaneBtn(false);
            break;
        case BottomMenuType::Recruit:
        case BottomMenuType::InApp:
            break;
    }
}

void UIBottomMenu::OnClickHomeBtn(bool isLoading) { selectTab(BottomMenuType::Home, isLoading); }
void UIBottomMenu::OnClickEnchantBtn(bool isLoading) { selectTab(BottomMenuType::Enchant, isLoading); }
void UIBottomMenu::OnClickEngineBtn(bool isLoading) { selectTab(BottomMenuType::Engine, isLoading); }
void UIBottomMenu::OnClickTarrantToggle(bool isLoading) { selectTab(BottomMenuType::Tarrant, isLoading); }

// Both tests come before any change, so a tap on the tab already showing or on a locked one leaves
// the remembered tab, the highlight and the stage as they were. For Engine the row gives the
// EngineTab lock, highlight 2 and the Engine screen. A tab whose unlock is NONE passes the lock
// test.
void UIBottomMenu::selectTab(BottomMenuType type, bool isLoading) {
    const Tab& tab = tabOf(type);
    if (UIManager::isActive(tab.screen)) return;
    if (!ContentsDataSet::UnlockedOrToast(tab.unlock)) return;
    _currentType = type;
    _buttonAnim->active(tab.anim);
    showStageMain();
    showTabScreen(tab.screen, isLoading);
}

// Without overlays the screen is shown at once. With them, the show is handed to the Below overlay
// as its callback, so code after this call must not count on the screen being active already.
void UIBottomMenu::showTabScreen(UI::Type screen, bool isLoading) {
    if (!isLoading) {
        UIManager::show(screen);
        return;
    }
    // The tab screen ends both overlays when it activates; the transparent one holds touches off meanwhile.
    LoadingManager::startLoading(LoadingType::Below, [screen] { UIManager::show(screen); });
    LoadingManager::startLoading(LoadingType::Transparent);
}

// Repeats the two guards of selectTab but cannot use it, because the highlight and the screen have
// to wait for the page. Until a callback runs, the old tab stays lit although _currentType already
// names the ship. isLoading travels through both callbacks so that the switch keeps its overlay
// choice.
void UIBottomMenu::OnChangeCorvaneBtn(bool isLoading) {
    if (UIManager::isActive(UI::Type::Corvane)) return;
    if (!ContentsDataSet::UnlockedOrToast(ContentsType::CorvaneTab)) return;
    // The ship is the tab to open again from here on, whether or not its page comes.
    _currentType = BottomMenuType::Corvane;
    features::CorvaneLogic::Page([this, isLoading] { AfterCorvanePage(isLoading); },
                                 [this, isLoading] { AfterFailedCorvanePage(isLoading); });
}

void UIBottomMenu::AfterFailedCorvanePage(bool isLoading) {
    // A tap on the stage leaves the screen that shows, and the ship stays the tab to open again. A menu brought back
    // over a content's page, whose way home waits for the stage, opens the home tab in place of the ship's: without
    // it the page stays up with nothing to leave by.
    if (UIManager::isActive(UI::Type::StageMain)) return;
    selectTab(BottomMenuType::Home, isLoading);
}

void UIBottomMenu::AfterCorvanePage(bool isLoading) {
    // A page reply that came after its overlay gave up opens no ship over what the player went to meanwhile: its
    // covers would wait for a tab screen that a late reply may not open, and stay up.
    if (foundation::ServerLoadingLateResponsePolicy::Shared().IsHandlingLateResponse()) {
        foundation::Log::i("[UIBottomMenu] a late reply opens no ship page");
        return;
    }
    // This is the highlight value of the Corvane row in kTabs, written out because this path does
    // not read the table. Changing one means changing the other.
    _buttonAnim->active(4);
    showStageMain();
    showTabScreen(UI::Type::Corvane, isLoading);
}

// The lock is tested before the request, so a locked tap costs only a toast. _currentType and the
// highlight are left alone: the tab beneath is still the one to reopen.
void UIBottomMenu::OnClickRecruitBtn() {
    if (!ContentsDataSet::UnlockedOrToast(ContentsType::Gacha)) return;
    features::GachaLogic::gachaPage([] { AfterGachaPage(); });
}

void UIBottomMenu::AfterGachaPage() {
    UIManager::show(UI::Type::Gacha);
    showStageMain();
}

void UIBottomMenu::OnClickShopInAppBtn() {
    features::InAppLogic::Page([] { AfterShopInAppPage(); });
}

void UIBottomMenu::AfterShopInAppPage() {
    UIManager::show(UI::Type::ShopInApp, features::PageNewShopInApp::MakeParam(features::ShopInAppType::Limit));
}

void UIBottomMenu::onChangeTestToggle(bool change) {
    if (change) {
        UIManager::show(UI::Type::test_combat_panel);
        hideStageMain();
    } else {
        UIManager::hide(UI::Type::test_combat_panel);
    }
}

// Does nothing when the stage display does not exist or is already up, so callers can use it on
// every switch without showing it a second time.
void UIBottomMenu::showStageMain() {
    auto* hud = UIManager::get(UI::Type::StageMain);
    if (hud && !hud->isActive) UIManager::show(UI::Type::StageMain);
}

void UIBottomMenu::hideStageMain() {
    if (UIManager::isActive(UI::Type::StageMain)) UIManager::hide(UI::Type::StageMain);
}

// Goes home without overlays, then refreshes the shop and recruitment looks. If the home screen is
// already active, selectTab returns early and only the two looks change.
void UIBottomMenu::afterReturnBase() {
    OnClickHomeBtn(false);
    BuildInAppTypeSetting();
    BuildRecruitTypeSetting();
}

// Runs at each showing and on each TutorialUpdate, so a tab unlocked while the menu is up changes
// its look straight away. Recruitment is included because its look depends on a content unlock
// too.
void UIBottomMenu::BuildTutorialTypeSetting() {
    _enchantTypeSetting->active(ContentsDataSet::IsContentsUnlock(ContentsType::EnchantTab));
    _engineTypeSetting->active(ContentsDataSet::IsContentsUnlock(ContentsType::EngineTab));
    _tarrantTypeSetting->active(ContentsDataSet::IsContentsUnlock(ContentsType::TarrantsTab));
    _corvaneTypeSetting->active(ContentsDataSet::IsContentsUnlock(ContentsType::CorvaneTab));
    BuildRecruitTypeSetting();
}

void UIBottomMenu::BuildInAppTypeSetting() {
    // The shop's entry follows a setting instead of a content unlock: 1 gives the active look, 0
    // or a negative value the other one.
    _inappTypeSetting->active(foundation::Setting::GetInteger("is_inapp_shop_open") > 0);
}

void UIBottomMenu::BuildRecruitTypeSetting() {
    _recruitTypeSetting->active(ContentsDataSet::IsContentsUnlock(ContentsType::Gacha));
}

// The tests run from left to right and stop at the first hit. A missing captain or preset counts
// as nothing to show, so this can run before the player's data is in.
void UIBottomMenu::BuildTarrantRedDot() {
    auto captain = features::PlayerDataSet::GetPlayerCaptain();
    bool dot = features::HeroDataSet::CanEquipAll() || features::HeroDataSet::CanPromoteAll() ||
               (captain && captain->CanPromote());
    // The first preset's own dot: traits left to spend, or the notice of what awakening brings.
    if (!dot) {
        auto preset = features::CaptainDataSet::GetPlayerPreset(1);
        dot = preset && preset->IsRedDot();
    }
    _tarrantRedDot->setActive(dot);
}

void UIBottomMenu::BuildHomeRedDot() {
    // The guild is tested first, so a player without one never lights the dot through guild
    // missions. One true source out of the three is enough.
    _homeRedDot->setActive(features::MissionDataSet::CanClearTotal ||
                           (features::GuildDataSet::getGuild() && features::GuildMissionDataSet::IsExistCanClear()) ||
                           features::CaptainDataSet::isExistCustomizeRedDot(features::CaptainGender::NONE));
}

void UIBottomMenu::BuildCorvaneRedDot() {
    // Without ship data the dot is off. With it, a finished laboratory or training levelling
    // lights it.
    auto ship = features::CorvaneDataSet::playerCorvane();
    _corvaneRedDot->setActive(ship && (ship->IsLaboratoryLevelingFinish() || ship->IsTrainingLevelingFinish()));
}
