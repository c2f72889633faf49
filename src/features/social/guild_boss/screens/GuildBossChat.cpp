#include "features/social/guild_boss/screens/GuildBossChat.h"

#include "features/social/chat/logic/ChatLogic.h"
#include "features/social/guild/data/GuildDataSet.h"
#include "foundation/core/TimeControl.h"
#include "foundation/session/Comm.h"

namespace features::guild_boss_chat {

bool CanAsk() {
    auto mine = GuildDataSet::getPlayerGuild();
    return foundation::Comm::site(foundation::CommType::main) && mine && mine->guild_id > 0;
}

void Fetch(std::function<void()> after) {
    if (!CanAsk()) {
        if (after) after();
        return;
    }
    ChatLogic::getGuildChatList(std::move(after), false, false);
}

void FetchThenShow(UIObjChat& ticker, bool isGuildBoss) {
    auto handle = ticker.handle<UIObjChat>();
    Fetch([handle, isGuildBoss] {
        if (auto* t = handle.tryGet()) t->OnActivate(ChatType::Guild, isGuildBoss);
    });
}

engine::Routine Poll(std::function<float()> wait) {
    for (;;) {
        co_await foundation::GameTimeManager::WaitForSeconds(wait());
        if (CanAsk()) ChatLogic::getGuildChatList(nullptr, false, false);
    }
}

}  // namespace features::guild_boss_chat
