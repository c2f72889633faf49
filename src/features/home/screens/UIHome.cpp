/*
 * Drives the home screen: its buttons open features, and its labels, locked looks and red dots
 * follow the player's data. Each showing redraws everything from the data sets and then subscribes
 * to messages that repeat single parts, until onDeactivate unsubscribes them. Buttons whose screen
 * needs fresh data ask a Logic class first and open the screen in its callback; the others open it
 * directly, some after an unlock test. Activation also ends the loading overlays that cover a tab
 * switch.
 */
#include "features/home/screens/UIHome.h"
#include "features/social/guild/data/GuildDataSet.h"
#include "features/social/guild/data/GuildMissionDataSet.h"
#include "features/social/guild/logic/GuildLogic.h"
#include "features/social/guild/screens/GuildEntryScreens.h"

#include "features/captain/data/CaptainDataSet.h"
#include "features/captain/screens/user_info/PopupUserInfo.h"
#include "features/contents/starry_coast/data/RelicDataSet.h"
#include "features/gear/data/AlchemyDataSet.h"
#include "features/gear/logic/AlchemyLogic.h"
#include "features/missions/data/MissionDataSet.h"
#include "features/missions/logic/MissionLogic.h"
#include "features/player/data/ContentsDataSet.h"
#include "features/player/data/PlayerDataSet.h"
#include "features/player/logic/PlayerLogic.h"
#include "features/shop/logic/ShopLogic.h"
#include "features/shop/screens/token/PageShopToken.h"
#include "features/social/collections/universal/data/UniversalCollectionDataSet.h"
#include "foundation/core/Locale.h"
#include "foundation/core/MM.h"
#include "foundation/core/ZUtil.h"
#include "foundation/session/LoadingManager.h"
#include "foundation/ui/UIManager.h"

using features::ContentsDataSet;
using features::ContentsType;
using foundation::LoadingManager;
using foundation::LoadingType;
using foundation::MM;
using foundation::MMKey;

namespace {

// Each list is read by both onActivate and onDeactivate, which keeps subscribing and unsubscribing
// in step when a key is added.
constexpr MMKey kUserInfoKeys[] = {MMKey::TutorialFinishCustom, MMKey::change_name, MMKey::StageBossFinish};
constexpr MMKey kCaptainDotKeys[] = {MMKey::ChangeCaptainCostumeRedDot, MMKey::UniversalCollectionUpdate};

}  // namespace

// The buttons are bound once for the life of the screen. Binding them in onActivate instead would
// add another listener at each showing, and one tap would then run its handler several times.
void UIHome::onCreate() {
    UIBase::onCreate();
    _captainRoomBtn->onClick.add(*this, [this] { OnClickCaptainRoomBtn(); });
    _shopTokenBtn->onClick.add(*this, [this] { OnClickShopTokenBtn(); });
    _guildBtn->onClick.add(*this, [this] { OnClickGuildBtn(); });
    _missionBtn->onClick.add(*this, [this] { OnClickMissionBtn(); });
    _alchemyBtn->onClick.add(*this, [this] { OnClickAlchemyBtn(); });
    _returnBtn->onClick.add(*this, [this] { OnClickReturnBtn(); });
    _corvanePartsBtn->onClick.add(*this, [this] { OnClickCorvanePartsBtn(); });
    _relicBtn->onClick.add(*this, [this] { OnClickRelicBtn(); });
}

void UIHome::onActivate(const ParamRef& param) {
    UIBase::onActivate(param);
    // Cleared at each showing, so the flag never carries over from an earlier visit.
    isReturuning = false;
    // The full redraw covers whatever changed while the screen was hidden and unsubscribed. The
    // messages below only have to report what happens from now on.
    BuildUserInfo();
    BuildMissionRedDot();
    BuildRelicRedDot();
    BuildCaptainRedDot();
    BuildGuildRedDot();
    BuildAlchemyTypeSetting();
    BuildRelicTypeSetting();
    BuildReturnTypeSetting();
    BuildGuildTypeSetting();
    for (auto key : kUserInfoKeys) MM::sub(key, this, &UIHome::BuildUserInfo);
    MM::sub(MMKey::MissionUpdateRedDot, this, &UIHome::BuildMissionRedDot);
    MM::sub(MMKey::RelicRestore, this, &UIHome::BuildRelicRedDot);
    for (auto key : kCaptainDotKeys) MM::sub(key, this, &UIHome::BuildCaptainRedDot);
    MM::sub(MMKey::GuildMissionUpdate, this, &UIHome::BuildGuildRedDot);
    MM::sub(MMKey::TutorialUpdate, this, &UIHome::BuildReturnTypeSetting);
    // The bottom menu covers a tab switch with these two; ending them when they are not shown changes nothing.
    LoadingManager::endLoading(LoadingType::Below, [] { LoadingManager::endLoading(LoadingType::Transparent); });
}

void UIHome::onDeactivate() {
    // Each line undoes one subscription of onActivate with the same key and method. Anything added
    // there needs its counterpart here, or a hidden screen goes on being called.
    UIBase::onDeactivate();
    for (auto key : kUserInfoKeys) MM::unsub(key, this, &UIHome::BuildUserInfo);
    MM::unsub(MMKey::MissionUpdateRedDot, this, &UIHome::BuildMissionRedDot);
    MM::unsub(MMKey::RelicRestore, this, &UIHome::BuildRelicRedDot);
    for (auto key : kCaptainDotKeys) MM::unsub(key, this, &UIHome::BuildCaptainRedDot);
    MM::unsub(MMKey::GuildMissionUpdate, this, &UIHome::BuildGuildRedDot);
    MM::unsub(MMKey::TutorialUpdate, this, &UIHome::BuildReturnTypeSetting);
}

void UIHome::OnClickCaptainRoomBtn() {
    auto player = features::PlayerDataSet::getPlayer();
    // Without a player there is no id to ask for, so the tap does nothing. Otherwise the popup
    // waits for the reply and is built from the info it brings.
    if (!player) return;
    features::PlayerLogic::GetPlayerInfo(player->id, [](engine::Ref<features::PlayerInfo> info) {
        UIManager::show(UI::Type::UserInfoPopup, features::PopupUserInfo::MakeParam(info, true));
    });
}

void UIHome::OnClickShopTokenBtn() {
    // The shop's page is loaded first and the screen opens in the callback, on the Arena tab.
    features::ShopLogic::Page([] {
        UIManager::show(UI::Type::ShopToken, features::PageShopToken::MakeParam(features::ShopTokenType::Arena));
    });
}

// Two requests run one after the other. The player's own membership is refreshed first, because it
// decides which screen applies; the guild itself is reloaded only for a member.
void UIHome::OnClickGuildBtn() {
    if (!ContentsDataSet::UnlockedOrToast(ContentsType::Guild)) return;
    features::GuildLogic::refreshPlayerGuild([] {
        auto mine = features::GuildDataSet::getPlayerGuild();
        // Guild ids start at 1 here, so a missing record and an id of 0 both mean no guild and
        // lead to the GuildBefore screen. An id of 7 goes on to the reload and then the lobby.
        if (!mine || mine->guild_id < 1) {
            UIManager::show(UI::Type::GuildBefore);
            return;
        }
        features::GuildLogic::reloadGuild(
            [] { features::UIGuildUtil::ShowGuildMainUI(features::GuildMainTab::Lobby); });
    });
}

void UIHome::OnClickMissionBtn() {
    features::MissionLogic::Page([] { UIManager::show(UI::Type::Mission); });
}

void UIHome::OnClickAlchemyBtn() {
    // When alchemy is closed no page is requested. The toast names the floor that opens tier 1,
    // with its digits grouped, so 1200 reads as "1,200".
    if (features::AlchemyDataSet::IsAlchemyOpen()) {
        features::AlchemyLogic::Page([] { UIManager::show(UI::Type::Alchemy); });
        return;
    }
    UIManager::playToast(foundation::Locale::getValue(
        "CONTENTS.FLYISLAND_STAGE_LOCKED",
        foundation::ZUtil::commaNotation(features::AlchemyDataSet::ConstModel()->openFloor(1))));
}

void UIHome::OnClickReturnBtn() {
    // UnlockedOrToast tells the player about the lock itself, so a false result needs nothing more
    // than leaving. An unlocked tap opens the confirmation screen and starts no return from here.
    if (!ContentsDataSet::UnlockedOrToast(ContentsType::Return)) return;
    UIManager::show(UI::Type::ReturnConfirm);
}

void UIHome::OnClickCorvanePartsBtn() {
    // Open to every player: the list shows what the parts give before the wasteland pays the cores to raise them.
    UIManager::show(UI::Type::CorvaneParts);
}

void UIHome::OnClickRelicBtn() {
    if (!ContentsDataSet::UnlockedOrToast(ContentsType::StarryCoast)) return;
    UIManager::show(UI::Type::RelicList);
}

// Without player data the screen shows level 0 and an empty name, so this can run before the data
// is in. The name, level and their layout are refreshed together, whichever key in kUserInfoKeys
// arrives.
void UIHome::BuildUserInfo() {
    auto player = features::PlayerDataSet::getPlayer();
    _userLevelText->setText(
        foundation::Locale::getValue("COMMON.LEVEL", foundation::ZUtil::commaNotation(player ? player->level : 0)));
    _userNameText->setText(player ? player->name : std::string());
}

void UIHome::BuildMissionRedDot() {
    using features::MissionDataSet;
    // One flag is enough to light the dot. They are plain values kept by MissionDataSet, so this
    // only reads them and relies on MissionUpdateRedDot being sent when they change.
    _missionRedDot->setActive(MissionDataSet::CanClearAbyssNormal || MissionDataSet::CanClearAbyssAchievement ||
                              MissionDataSet::CanClearTotal);
}

void UIHome::BuildRelicRedDot() { _relicRedDot->setActive(features::RelicDataSet::CanLevelUpRelic()); }

void UIHome::BuildCaptainRedDot() {
    // The dot joins two separate sources, customization and the universal collection, and
    // kCaptainDotKeys holds a message for each. A third source would need its key in that list to
    // be noticed while the screen is up.
    _captainRedDotObj->setActive(features::CaptainDataSet::isExistCustomizeRedDot(features::CaptainGender::NONE) ||
                                 features::UniversalCollectionDataSet::HasUniversalCollectionRedDot());
}

void UIHome::BuildGuildRedDot() {
    // The guild test comes first, so mission data is consulted only for a player who has a guild.
    // The bottom menu's home dot uses the same condition.
    _guildRedDot->setActive(features::GuildDataSet::getGuild() && features::GuildMissionDataSet::IsExistCanClear());
}

// The look depends on tier 1 being open, the same tier whose floor the locked toast of
// OnClickAlchemyBtn quotes.
void UIHome::BuildAlchemyTypeSetting() { _alchemyTypeSetting->active(features::AlchemyDataSet::IsTierOpen(1)); }

void UIHome::BuildRelicTypeSetting() {
    _relicTypeSetting->active(ContentsDataSet::IsContentsUnlock(ContentsType::StarryCoast));
}

void UIHome::BuildReturnTypeSetting() {
    // Inverted on purpose: set 1 is the locked look here.
    _returnTypeSetting->active(!ContentsDataSet::IsContentsUnlock(ContentsType::Return));
}

void UIHome::BuildGuildTypeSetting() {
    // Here true is the unlocked look, as with the relic button and the reverse of the return
    // button above. The same unlock is tested again at the tap, so the look alone does not decide
    // whether the guild opens.
    _guildTypeSetting->active(ContentsDataSet::IsContentsUnlock(ContentsType::Guild));
}
