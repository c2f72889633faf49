/*
 * Asks for the guild's chat lines on behalf of the guild boss screens, once with a follow-up or
 * over and over, and sends no request while GuildBossLogic::CanAsk() says no.
 */
#include "features/social/guild_boss/screens/GuildBossChat.h"

#include "features/social/chat/logic/ChatLogic.h"
#include "features/social/guild_boss/logic/GuildBossLogic.h"
#include "foundation/core/TimeControl.h"

namespace features::guild_boss_chat {

void Fetch(std::function<void()> after) {
    if (!GuildBossLogic::CanAsk()) {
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
        // When nobody can be asked only this turn is skipped; the loop goes on and polls again
        // once CanAsk() allows it.
        if (GuildBossLogic::CanAsk()) ChatLogic::getGuildChatList(nullptr, false, false);
    }
}

}  // namespace features::guild_boss_chat
