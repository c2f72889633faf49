#include "features/platform/options/UserSettingPage.h"

#include "engine/device/Device.h"
#include "features/captain/data/PlayerCaptain.h"
#include "features/captain/screens/SDManager.h"
#include "features/platform/account/data/PlatformDataSet.h"
#include "features/platform/account/screens/AccountPopups.h"
#include "features/platform/options/OptionsPorts.h"
#include "features/player/data/PlayerDataSet.h"
#include "features/startup/logic/GameOptionManager.h"
#include "foundation/core/Locale.h"
#include "foundation/ui/UIManager.h"

namespace platform {

using features::PlayerDataSet;
using foundation::Locale;
using startup::GameOptionManager;

void UserSettingPage::BuildUserInfo() {
    auto player = PlayerDataSet::getPlayer();
    _userNameText->setText(player ? player->name : std::string());
    _userIdText->setText(PlayerDataSet::getCsId());
    _channelText->setText(PlayerDataSet::GetPlayerChannelName(player ? player->channel : 0));
    auto captain = PlayerDataSet::GetPlayerCaptain();
    // Before the player's data arrives there is no captain to show.
    if (captain) features::SDManager::loadCaptainAssetUI(&*_thumbnailSD, captain->captainView, "");
}

void UserSettingPage::BuildPushToggles(WithoutPushState withoutState, engine::Toggle* notConnected) {
    _pushTicketToggle->setOn(GameOptionManager::GetBool(GameOptionManager::PUSH_TICKET_ENABLE, true));
    _pushIdleRewardToggle->setOn(GameOptionManager::GetBool(GameOptionManager::PUSH_IDLE_REWARD_ENABLE, true));
    if (notConnected)
        notConnected->setOn(GameOptionManager::GetBool(GameOptionManager::PUSH_NOT_CONNECTED_ENABLE, true));
    _pushNightToggle->setOn(GameOptionManager::GetBool(GameOptionManager::PUSH_NIGHT_ENABLE, true));
    auto& ports = OptionsPorts::get();
    // Without the push service the switch would send nothing, so it is not offered.
    _pushGuildTorch->gameObject().setActive(static_cast<bool>(ports.setGuildTorchPush));
    auto torch = ports.guildTorchPush ? ports.guildTorchPush() : std::nullopt;
    // A switch that moves sends its new state to the servers, so a switch left alone sends nothing.
    auto player = PlayerDataSet::getPlayer();
    int64_t account = player ? static_cast<int64_t>(player->id) : 0;
    if (torch)
        _pushGuildTorch->setOn(*torch);
    else if (withoutState == WithoutPushState::Off)
        _pushGuildTorch->setOn(false);
    else if (account != _torchShownFor)
        // The popup outlives a logout: what it stood at was another account's switch. This account's starts off,
        // as on a first showing, and nothing is sent for it.
        _pushGuildTorch->setOnSilently(false);
    _torchShownFor = account;
}

void UserSettingPage::OnClickIdCopy() {
    engine::Device::current().setClipboardText(PlayerDataSet::getCsId());
    UIManager::playToast(Locale::get("COMMON.COMPLETE"));
}

void UserSettingPage::bindShared() {
    _idCopyBtn->onClick.add(*this, [this] { OnClickIdCopy(); });
    _deleteAccountBtn->onClick.add(*this, [] {
        UIManager::show(UI::Type::OptionAccountReset, PopupGameOptionAccountReset::MakeParam(AccountResetType::Delete));
    });
    auto local = [this](engine::Toggle& t, const char* key) {
        t.onValueChanged.add(*this, [key](bool on) { GameOptionManager::SetBool(key, on); });
    };
    local(*_pushTicketToggle, GameOptionManager::PUSH_TICKET_ENABLE);
    local(*_pushIdleRewardToggle, GameOptionManager::PUSH_IDLE_REWARD_ENABLE);
    local(*_pushNightToggle, GameOptionManager::PUSH_NIGHT_ENABLE);
    _pushGuildTorch->onValueChanged.add(*this, [](bool on) {
        if (auto& set = OptionsPorts::get().setGuildTorchPush) set(on);
    });
}

}  // namespace platform
