#pragma once
#include <cstdint>

#include "engine/animation/SkeletonAnimation.h"
#include "engine/layout/View.h"
#include "engine/text/Label.h"
#include "engine/widgets/Button.h"
#include "engine/widgets/Toggle.h"

namespace platform {

/// What the user tabs of both option popups share: the player's name, support id, channel and captain, the copy
/// of the support id, the local push switches and the server's guild-torch switch.
class UserSettingPage : public engine::Component {
public:
    VIEW(engine::Label, _userNameText);
    VIEW(engine::Label, _userIdText);
    VIEW(engine::Label, _channelText);
    VIEW(engine::SkeletonGraphic, _thumbnailSD);
    VIEW(engine::Button, _idCopyBtn);
    VIEW(engine::Button, _deleteAccountBtn);
    VIEW(engine::Toggle, _pushTicketToggle);
    VIEW(engine::Toggle, _pushIdleRewardToggle);
    VIEW(engine::Toggle, _pushNightToggle);
    VIEW(engine::Toggle, _pushGuildTorch);

    /// The player's name, support id, channel and captain. Built at every showing of the popup, so that the next
    /// account after a logout never sees the previous one's.
    void BuildUserInfo();
    /// What the guild-torch switch shows before the servers have told the player's push state (they tell it only in
    /// the reply to a change): the publisher's popup leaves the switch as it stands, the standard one turns it off.
    enum class WithoutPushState { Keep, Off };
    /// The push switches from their stored states, in the order the tab lists them: tickets, idle rewards, the
    /// standard family's not-connected switch when given, night, then the guild torch.
    void BuildPushToggles(WithoutPushState withoutState, engine::Toggle* notConnected = nullptr);
    void OnClickIdCopy();

protected:
    /// Binds the shared controls.
    void bindShared();

private:
    /// The player whose guild-torch switch the popup showed last; 0 before any.
    int64_t _torchShownFor = 0;
};

}  // namespace platform
