/*
 * Registers the component types for chat, mail, friends, emblems, referral and community follow
 * with the engine's component registry, through one function that runs from top to bottom. It also
 * points the touch effect's hook at the chat logic, so that input anywhere the hook fires resets
 * the chat's idle time. Last, it gives the UI manager two sample builders, which make the
 * parameters for the referral confirmation and the mail detail. Those builders are only stored
 * here: their bodies, with the server time and mail list they read, run when a sample is asked
 * for.
 */
#include "features/social/CommunityInstall.h"

#include "engine/scene/ComponentRegistry.h"
#include "features/social/chat/logic/ChatLogic.h"
#include "features/social/chat/screens/ChatPopups.h"
#include "features/social/chat/screens/PageChat.h"
#include "features/social/friends/screens/FriendScreens.h"
#include "features/social/mail/screens/MailScreens.h"
#include "features/social/referral/screens/PopupCommunityFollow.h"
#include "features/social/referral/screens/RefferalScreens.h"
#include "foundation/core/TimeControl.h"
#include "foundation/ui/TouchEffectMain.h"
#include "foundation/ui/UIManager.h"

namespace features {

// Adding a screen or slot to this feature means adding its type here too. The touch hook is set by
// assignment and holds the chat's handler from then on, so another assignment to onTouch elsewhere
// would take its place.
void installCommunity() {
    engine::ComponentRegistry::add<SlotChat>();
    engine::ComponentRegistry::add<SlotChatStamp>();
    engine::ComponentRegistry::add<SlotChatSystem>();
    engine::ComponentRegistry::add<SlotChatTeamwork>();
    engine::ComponentRegistry::add<SlotChatNotice>();
    engine::ComponentRegistry::add<SlotChatStampSelect>();
    engine::ComponentRegistry::add<PageChatWorld>();
    engine::ComponentRegistry::add<PageChatLanguage>();
    engine::ComponentRegistry::add<PageChatSystem>();
    engine::ComponentRegistry::add<PageChatGuild>();
    engine::ComponentRegistry::add<PageChat>();
    engine::ComponentRegistry::add<SlotChatBlockList>();
    engine::ComponentRegistry::add<PopupChatBlockList>();
    engine::ComponentRegistry::add<PopupChatChannel>();
    engine::ComponentRegistry::add<UIObjChat>();
    engine::ComponentRegistry::add<UIObjMailBtn>();
    // Every touch keeps the chat polling.
    TouchEffectMain::onTouch = [] { ChatLogic::resetChatDeactiveTime(); };
    engine::ComponentRegistry::add<SlotMail>();
    engine::ComponentRegistry::add<PopupMail>();
    engine::ComponentRegistry::add<PopupMailInfo>();
    engine::ComponentRegistry::add<SlotFriend>();
    engine::ComponentRegistry::add<PageFriend>();
    engine::ComponentRegistry::add<PopupFriendSortingOption>();
    engine::ComponentRegistry::add<PopupFriendInfo>();
    engine::ComponentRegistry::add<SlotPlayerEmblemList>();
    engine::ComponentRegistry::add<PopupPlayerEmblemEdit>();
    engine::ComponentRegistry::add<SlotRefferal>();
    engine::ComponentRegistry::add<SlotRefferalReward>();
    engine::ComponentRegistry::add<PopupRefferal>();
    engine::ComponentRegistry::add<PopupRefferalConfirm>();
    engine::ComponentRegistry::add<PopupCommunityFollow>();

    // A captain to confirm when a tool opens the referral confirmation by name.
    UIManager::sampleParams().set(UI::Type::RefferalConfirm, [] {
        auto view = engine::makeRef<RefferalView>();
        view->info_id = 5001;
        view->player_name = "Mira";
        view->player_level = 42;
        // An hour before the current server time, worked out on each call so that the sample login
        // stays recent however long the program has run.
        view->login_at = foundation::TimeControl::getCurrentServerTime() - 3600;
        return PopupRefferalConfirm::makeParam(view);
    });
    // A mail to show when a tool opens the detail by name: the first one held, or a gift of gems.
    UIManager::sampleParams().set(UI::Type::MailInfo, [] {
        auto mails = MailDataSet::GetMailList();
        // The list must be checked before front() is read, since front() on an empty vector is
        // undefined. With mails held, nothing below runs and no sample mail is made.
        if (!mails.empty()) return PopupMailInfo::makeParam(mails.front(), false);
        auto mail = engine::makeRef<MailView>();
        mail->id = 1;
        mail->title = "Welcome gift";
        mail->content = "Gems for the road, from the crew.";
        mail->rewardTarget = foundation::ResultItemTarget::Cash;
        mail->reward_amount = BBNumber(500.0);
        mail->send_at = foundation::TimeControl::getCurrentServerTime() - 3600;
        // Counted from the sending time and not from now: 5 * 86400 is 432000 seconds, or five
        // days, and as the mail was sent an hour ago it has four days and 23 hours left.
        mail->expire_at = mail->send_at + 5 * 86400;
        return PopupMailInfo::makeParam(mail, false);
    });
}

}  // namespace features
