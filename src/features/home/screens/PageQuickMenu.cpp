/*
 * Runs the side menu: onCreate wires the buttons and onActivate refreshes the red dots. A tap
 * either shows a screen directly or first calls a logic class, which gets a callback that opens
 * the screen. The introduction and community pages leave the game through openWebAddress.
 */
#include "features/home/screens/PageQuickMenu.h"
#include "features/events/daily/data/AttendanceDataSet.h"
#include "features/events/daily/logic/AdvContentsLogic.h"
#include "features/events/daily/logic/AttendanceLogic.h"
#include "features/events/daily/screens/adv/AdvContentsPopups.h"

#include "engine/core/Log.h"
#include "engine/device/Device.h"
#include "features/gear/data/EquipmentDataSet.h"
#include "features/heroes/data/HeroDataSet.h"
#include "features/heroes/logic/HeroLogic.h"
#include "features/missions/logic/MissionLogic.h"
#include "features/platform/AmbriskManager.h"
#include "features/platform/sdk/SdkInterface.h"
#include "features/platform/web/RewardPageManager.h"
#include "features/player/data/ContentsDataSet.h"
#include "features/player/logic/PlayerLogic.h"
#include "features/rewards/logic/GachaLogic.h"
#include "features/social/collections/data/CollectionDataSet.h"
#include "features/social/referral/logic/RefferalLogic.h"
#include "foundation/core/BuildConfig.h"
#include "foundation/core/Locale.h"
#include "foundation/core/Setting.h"
#include "foundation/core/TimeControl.h"
#include "foundation/session/ZVManager.h"
#include "foundation/ui/UIManager.h"

using features::ContentsDataSet;
using foundation::Locale;

namespace {
/// The external-source entry of the introduction page.
constexpr int kIntroSourceId = 1;

}  // namespace

void PageQuickMenu::onCreate() {
    UIBase::onCreate();
    _collectionBtn->onClick.add(*this, [this] { OnClickCollectionBtn(); });
    _relationshipBtn->onClick.add(*this, [this] { OnClickRelationshipBtn(); });
    _missionBtn->onClick.add(*this, [this] { OnClickMissionBtn(); });
    _gachaBtn->onClick.add(*this, [this] { OnClickGachaBtn(); });
    _optionBtn->onClick.add(*this, [this] { OnClickOptionBtn(); });
    _resetBtn->onClick.add(*this, [this] { OnClickResetBtn(); });
    _storeBtn->onClick.add(*this, [this] { OnClickStoreBtn(); });
    _storyBtn->onClick.add(*this, [this] { OnClickStoryBtn(); });
    _stampBtn->onClick.add(*this, [this] { OnClickStampBtn(); });
    _soulConvertBtn->onClick.add(*this, [this] { OnClickSoulConvertBtn(); });
    _attendanceBtn->onClick.add(*this, [this] { OnClickAttendanceBtn(); });
    _introBtn->onClick.add(*this, [this] { OnClickIntroRewardBtn(); });
    _noticeBtn->onClick.add(*this, [this] { OnClickNoticeBtn(); });
    _communityBtn->onClick.add(*this, [this] { OnClickCommunityBtn(); });
    _recommendBtn->onClick.add(*this, [this] { OnClickRecommendBtn(); });
    _helpBtn->onClick.add(*this, [this] { OnClickHelpBtn(); });
    _closeBtn->onClick.add(*this, [this] { onBack(); });
    // The store entry has nothing behind it, so it is not offered. The attendance entry stays: it is the player's
    // way to the calendars between the day changes, which the attendance offers from this menu.
    _storeBtn->gameObject().setActive(false);
    // Decided once at creation, unlike the red dots, which are worked out again at each
    // activation.
    BuildNoticeBtn();
}

void PageQuickMenu::onActivate(const ParamRef& param) {
    UIBase::onActivate(param);
    // What can be claimed may have changed while the menu was closed, so the dots are refreshed on
    // each opening.
    BuildCollectionReddot();
    BuildRelationshipReddot();
    BuildRecommendReddot();
}

void PageQuickMenu::OnClickCollectionBtn() { UIManager::show(UI::Type::Collection); }

void PageQuickMenu::OnClickMissionBtn() {
    // The callback captures nothing and calls a static method, so it does not depend on this menu
    // still existing when it runs. The stamp and soul conversion entries follow the same pattern.
    features::MissionLogic::Page([] { afterMissionPage(); });
}

void PageQuickMenu::OnClickGachaBtn() {
    features::GachaLogic::gachaPage([] { UIManager::show(UI::Type::Gacha); });
}

void PageQuickMenu::OnClickOptionBtn() { UIManager::show(UI::Type::OptionChina); }

void PageQuickMenu::OnClickResetBtn() {
    // The tap itself resets nothing. The reset is handed to the yes/no popup as its callback,
    // which keeps a stray tap from wiping the account.
    UIManager::showYesnoPopup(Locale::get("COMMON.SIMPLE_RESET_NOTICE", "계정초기화를 진행하겠습니까?"),
                              [] { features::PlayerLogic::resetPlayer(); });
}

void PageQuickMenu::OnClickStoryBtn() { UIManager::show(UI::Type::Story); }

void PageQuickMenu::OnClickStampBtn() {
    features::AdvContentsLogic::getPlayerAdv([] { AfterOnClickStampBtn(); });
}

void PageQuickMenu::AfterOnClickStampBtn() {
    UIManager::show(UI::Type::EventStamp, features::PopupEventStamp::MakeParam(true));
}

void PageQuickMenu::afterMissionPage() { UIManager::show(UI::Type::Mission); }

void PageQuickMenu::OnClickSoulConvertBtn() {
    features::HeroLogic::convertPage([] { AfterOnClickSoulConvertBtn(); });
}

void PageQuickMenu::AfterOnClickSoulConvertBtn() { UIManager::show(UI::Type::SoulConversion); }

void PageQuickMenu::OnClickAttendanceBtn() {
    // A new game day since the last check is counted first; its own queue shows what it counted.
    auto checkedAt = features::AttendanceDataSet::refreshAt;
    // A time below 1 means attendance has not been checked yet, and it is tested first so that an
    // unset time is not compared with today. The home entry chain uses the same test. When
    // isFirstInPageChk is set, this branch is skipped and the calendars are loaded and shown
    // directly.
    if (!UIManager::isFirstInPageChk && (checkedAt < 1 || !foundation::TimeControl::isTodayByGame(checkedAt))) {
        features::AttendanceLogic::attendancePage(nullptr);
        return;
    }
    features::AttendanceLogic::loadPage([] { features::AttendanceLogic::showAttendancePopup(); });
}

void PageQuickMenu::OnClickIntroRewardBtn() {
    // The addresses of the introduction page are keyed by language string, so the player's current
    // language picks the entry. A language without an entry passes an empty address on, leaving
    // the decision to openWebAddress.
    auto sources = ContentsDataSet::GetExternalSourceDic(kIntroSourceId);
    auto it = sources.find(Locale::getCurLocaleLangStr());
    openWebAddress(it == sources.end() ? std::string() : it->second);
}

void PageQuickMenu::OnClickNoticeBtn() {
    // The call is made first and showsPage is asked afterwards by the page's name, so the string
    // must stay equal to the name of the call. The home entry chain makes the same call without
    // the message, since no tap is waiting for an answer there.
    platform::SdkInterface::callNoticeDialog();
    // A board the publisher's kit cannot show is told, rather than a tap that does nothing.
    if (!platform::SdkInterface::showsPage("callNoticeDialog")) platform::OpenUrlManager::TellCannotOpen();
}

void PageQuickMenu::OnClickCommunityBtn() { openWebAddress(communityAddress()); }

void PageQuickMenu::OnClickRecommendBtn() {
    features::RefferalLogic::page([] { UIManager::show(UI::Type::Refferal); });
}

void PageQuickMenu::OnClickHelpBtn() { UIManager::show(UI::Type::Help); }

void PageQuickMenu::OnClickRelationshipBtn() { UIManager::show(UI::Type::Relationship); }

void PageQuickMenu::OnClickBrenlowRewardBtn() {
    if (foundation::ZVManager::getValue(foundation::ZVManager::zvCOUPONWEBKEY) == "1")
        platform::RewardPageManager::getToken();
    else
        platform::RewardPageManager::getTokenOpen();
}

void PageQuickMenu::BuildCollectionReddot() {
    // One dot serves two collections: a hero collection reward or an equipment collection level-up
    // is enough to light it.
    _collectionReddot->setActive(features::HeroDataSet::CanCollectionReward() ||
                                 features::EquipmentDataSet::CanCollectionLevelUp());
}

void PageQuickMenu::BuildRelationshipReddot() {
    _relationshipReddot->setActive(features::CollectionDataSet::CanRewardRelationship());
}

void PageQuickMenu::BuildRecommendReddot() {
    _recommendReddot->setActive(features::RefferalDataSet::AbleReceiveReward());
}

void PageQuickMenu::BuildNoticeBtn() {
    // The notice entry is offered for these two stores alone; for any other store value the button
    // is hidden.
    auto store = platform::AmbriskManager::GetStore();
    _noticeBtn->gameObject().setActive(store == platform::AmbriskStore::TapTap ||
                                       store == platform::AmbriskStore::AppStore);
}

std::string PageQuickMenu::communityAddress() {
    using foundation::BuildConfig;
    // The build is tested before the language, so a china build gets the china page even when the
    // language is Korean. Elsewhere Korean has its own page and the other languages share the
    // general one.
    if (foundation::Setting::buildType == foundation::BuildType::china)
        return BuildConfig::get("community_url_china", "https://community.corvane.example/cn");
    if (Locale::getCurLocaleLang() == foundation::Language::Korean)
        return BuildConfig::get("community_url_korean", "https://community.corvane.example/ko");
    return BuildConfig::get("community_url", "https://community.corvane.example/");
}

bool PageQuickMenu::openWebAddress(const std::string& address) {
    return platform::OpenUrlManager::OpenPage(address, true);
}
