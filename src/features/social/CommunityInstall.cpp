#include "features/social/CommunityInstall.h"

#include "engine/scene/ComponentRegistry.h"
#include "features/social/friends/screens/FriendScreens.h"
#include "features/social/mail/screens/MailScreens.h"
#include "foundation/core/TimeControl.h"
#include "foundation/ui/UIManager.h"

namespace features {

void installCommunity() {
    engine::ComponentRegistry::add<UIObjMailBtn>();
    engine::ComponentRegistry::add<SlotMail>();
    engine::ComponentRegistry::add<PopupMail>();
    engine::ComponentRegistry::add<PopupMailInfo>();
    engine::ComponentRegistry::add<SlotFriend>();
    engine::ComponentRegistry::add<PageFriend>();
    engine::ComponentRegistry::add<PopupFriendSortingOption>();
    engine::ComponentRegistry::add<PopupFriendInfo>();
    engine::ComponentRegistry::add<SlotPlayerEmblemList>();
    engine::ComponentRegistry::add<PopupPlayerEmblemEdit>();

    // A mail to show when a tool opens the detail by name: the first one held, or a gift of gems.
    UIManager::sampleParams().set(UI::Type::MailInfo, [] {
        auto mails = MailDataSet::GetMailList();
        if (!mails.empty()) return PopupMailInfo::makeParam(mails.front(), false);
        auto mail = engine::makeRef<MailView>();
        mail->id = 1;
        mail->title = "Welcome gift";
        mail->content = "Gems for the road, from the crew.";
        mail->rewardTarget = foundation::ResultItemTarget::Cash;
        mail->reward_amount = BBNumber(500.0);
        mail->send_at = foundation::TimeControl::getCurrentServerTime() - 3600;
        mail->expire_at = mail->send_at + 5 * 86400;
        return PopupMailInfo::makeParam(mail, false);
    });
}

}  // namespace features
