/*
 * Sends the chat's requests and hands their replies to ChatDataSet or GuildDataSet before the
 * caller's callback runs. Each kind of request keeps its callback in a static slot of its own, so
 * a newer request of the same kind replaces it. Requests the player waits for go through
 * ServerOverlay, while quiet polls go through Comm and share one failure count. ChatLoadFirst has
 * to come first: it makes the urgent timers, enters the channel and only then starts the endless
 * polling routine. Each poll that succeeds there ends in AfterChatRefresh, which publishes the
 * changes and brings the urgent notice up to date.
 */
#include "features/social/chat/logic/ChatLogic.h"

#include "engine/core/Random.h"
#include "features/player/data/PlayerDataSet.h"
#include "features/social/chat/data/ChatDataSet.h"
#include "features/social/guild/data/GuildDataSet.h"
#include "features/startup/UIMain.h"
#include "foundation/core/Locale.h"
#include "foundation/core/Log.h"
#include "foundation/core/MM.h"
#include "foundation/core/TimeControl.h"
#include "foundation/session/Comm.h"
#include "foundation/session/FailureStreak.h"
#include "foundation/session/ServerOverlay.h"
#include "foundation/ui/UIManager.h"

namespace features {

using foundation::Comm;
using foundation::Locale;
using foundation::Log;
using foundation::MM;
using foundation::MMKey;
using foundation::Response;
using foundation::ServerOverlay;

namespace {

// The player's own channel, sent as "channel" beside the "chat_channel_id" of the chat; 0 while
// there is no player.
int serverChannel() {
    auto p = PlayerDataSet::getPlayer();
    return p ? p->channel : 0;
}

// Worked out anew for each request, so a change of the client's language counts from the next one.
std::string languageKey() { return engine::enumName(Locale::getCurLocaleLang()); }

// Calling an empty std::function throws, so callers may pass nullptr and reset() may empty the
// slots.
void run(const ChatLogic::Callback& cb) {
    if (cb) cb();
}

/// The chat's polls that failed in a row, its world, language and guild lines alike: the next poll asks again, so
/// one failure says nothing, and the third in a row tells the player once that the chat cannot be reached.
foundation::FailureStreak& pollFailures() {
    // Made at the first use and kept for the life of the process; reset() therefore ends the
    // streak instead of making a new one.
    static foundation::FailureStreak streak(3, "CHAT.POLL_FAILED");
    return streak;
}

/// A poll: silent on a failure the next one may mend, with the overlay only when the caller asked for it.
void poll(const std::string& action, foundation::Params params, bool isNew, bool isLoading,
          std::function<void(Response&)> after, ChatLogic::Callback* cb) {
    if (isLoading) ServerOverlay::show();
    Comm::request(
        foundation::CommType::main, action,
        [after, isLoading](Response& res) {
            // Two failures, a success and another failure make a streak of one, so the player is
            // told nothing.
            pollFailures().succeeded();
            after(res);
            if (isLoading) ServerOverlay::hide();
        },
        [isNew, isLoading, cb](Response& res) {
            // A reply without a message yields the bare key "SERVER_".
            std::string key = "SERVER_" + res.message.value_or("");
            Log::i("FAIL RECEIVED CHAT - " + Locale::get(key, key));
            pollFailures().failed();
            // Only a caller that asked with isNew hears of a failure; the routine's polls pass
            // false and simply ask again. The pointer leads to a static slot, read when the
            // failure arrives, so it may be empty by then.
            if (isNew && cb && *cb) (*cb)();
            if (isLoading) ServerOverlay::hide();
        },
        params);
}

/// Who asks for the guild's lines: the guild and the member as the guild data knows them.
foundation::Params guildParams() {
    // Without a guild both ids go out as 0.
    auto mine = GuildDataSet::getPlayerGuild();
    return {{"guild_id", mine ? mine->guild_id : 0}, {"player_id", mine ? mine->player_id : 0}};
}

// A reply that is no object, or has no "message_all", leaves the guild board as it was.
void applyGuildReply(Response& res) {
    if (res.json.isObject() && res.json.contains("message_all")) GuildDataSet::updateGuildBoardList(res.json);
}

/// A line or a stamp to the guild, under the overlay; the reply brings the guild's lines.
void sendToGuild(const std::string& action, foundation::Param what, const ChatLogic::Callback* cb) {
    // The request's own field is added to the two guild ids, so "msg" or "stamp_id" is the one
    // difference between a line and a stamp. The callback is held by pointer until the reply
    // comes, so it must point to a static slot and not to a local.
    auto params = guildParams();
    params.push_back(std::move(what));
    ServerOverlay::send(
        action,
        [cb](Response& res) {
            // The board is updated first, so the callback already finds the line just sent.
            applyGuildReply(res);
            ServerOverlay::hide();
            run(*cb);
        },
        params);
}

}  // namespace

// Shared by polls and sends. The caller says by the flag which board the lines belong to, as the
// reply is read the same way for both chats.
void ChatLogic::applyReply(Response& res, bool language) {
    auto& r = res.json;
    if (!r.isObject()) return;
    // Lines count only when the reply calls itself "chat_all". The two notices below are looked at
    // on their own, so a reply without lines can still bring one.
    if (r.contains("message_all") && r["message_type"].isText() && r["message_type"].asText() == "chat_all") {
        if (language)
            ChatDataSet::UpdateLanguageChatBoard(r["message_all"]);
        else
            ChatDataSet::UpdateChatBoard(r["message_all"]);
    }
    if (r.contains("urgent_msg")) ChatDataSet::setUrgentMessage(r);
    if (r.contains("chat_notice_msg")) ChatDataSet::setChatNoticeMessage(r);
}

void ChatLogic::getAllChatList(Callback cb, int channelId, bool isNew, bool isLoading) {
    // Stored before the request, because poll() gets the slot's address and the reply runs
    // whatever the slot then holds.
    listCallback = std::move(cb);
    poll(
        "chat/chat_list", {{"chat_channel_id", channelId}, {"is_new", isNew}, {"channel", serverChannel()}}, isNew,
        isLoading,
        [](Response& res) {
            applyReply(res, false);
            run(listCallback);
        },
        &listCallback);
}

void ChatLogic::sendAllChat(int channelId, const std::string& text, Callback cb) {
    sendCallback = std::move(cb);
    ServerOverlay::send("chat/send_chat",
                        [](Response& res) {
                            Log::i("RECEIVED FROM WEBSOCKET :: " + res.json.dump());
                            applyReply(res, false);
                            ServerOverlay::hide();
                            run(sendCallback);
                        },
                        {{"chat_channel_id", channelId}, {"msg", text}, {"channel", serverChannel()}});
}

void ChatLogic::sendAllChatStamp(int channelId, int stampId, Callback cb) {
    sendStampCallback = std::move(cb);
    ServerOverlay::send("chat/send_chat_stamp",
                        [](Response& res) {
                            applyReply(res, false);
                            ServerOverlay::hide();
                            run(sendStampCallback);
                        },
                        {{"chat_channel_id", channelId}, {"stamp_id", stampId}, {"channel", serverChannel()}});
}

// The language chat is found by the language key, where the world chat is found by its channel id.
void ChatLogic::getLanguageChatList(Callback cb, bool isNew, bool isLoading) {
    listLanguageCallback = std::move(cb);
    poll(
        "chat/language_chat_list", {{"key", languageKey()}, {"is_new", isNew}, {"channel", serverChannel()}}, isNew,
        isLoading,
        [](Response& res) {
            applyReply(res, true);
            run(listLanguageCallback);
        },
        &listLanguageCallback);
}

void ChatLogic::sendLanguageChat(const std::string& text, Callback cb) {
    sendLanguageCallback = std::move(cb);
    ServerOverlay::send("chat/language_send_chat",
                        [](Response& res) {
                            applyReply(res, true);
                            ServerOverlay::hide();
                            run(sendLanguageCallback);
                        },
                        {{"key", languageKey()}, {"msg", text}, {"channel", serverChannel()}});
}

void ChatLogic::sendLanguageChatStamp(int stampId, Callback cb) {
    sendLanguageStampCallback = std::move(cb);
    ServerOverlay::send("chat/language_send_chat_stamp",
                        [](Response& res) {
                            applyReply(res, true);
                            ServerOverlay::hide();
                            run(sendLanguageStampCallback);
                        },
                        {{"key", languageKey()}, {"stamp_id", stampId}, {"channel", serverChannel()}});
}

void ChatLogic::getGuildChatList(Callback cb, bool isNew, bool isLoading) {
    listGuildCallback = std::move(cb);
    auto params = guildParams();
    params.push_back({"is_new", isNew});
    // One success handler for both ways of asking, so a load under the overlay also ends a streak
    // of failed quiet polls.
    auto after = [isLoading](Response& res) {
        pollFailures().succeeded();
        Log::i("RECEIVED FROM WEBSOCKET :: " + res.json.dump());
        applyGuildReply(res);
        // Only the overlay this call showed is ended: a quiet reload must not lift a send's guard.
        if (isLoading) ServerOverlay::hide();
        run(listGuildCallback);
    };
    if (isLoading) {
        ServerOverlay::send("chat/guild_chat_list", after, params);
        return;
    }
    // The quiet way: a failure is logged and counted together with those of the world and language
    // polls, and the callback is not run.
    Comm::request(
        foundation::CommType::main, "chat/guild_chat_list", after,
        [](Response& res) {
            std::string key = "SERVER_" + res.message.value_or("");
            Log::i("FAIL RECEIVED GUILD CHAT - " + Locale::get(key, key));
            pollFailures().failed();
        },
        params);
}

void ChatLogic::sendGuildChat(const std::string& text, Callback cb) {
    sendGuildCallback = std::move(cb);
    sendToGuild("chat/send_guild_chat", {"msg", text}, &sendGuildCallback);
}

void ChatLogic::sendGuildChatStamp(int stampId, Callback cb) {
    sendGuildStampCallback = std::move(cb);
    sendToGuild("chat/send_guild_chat_stamp", {"stamp_id", stampId}, &sendGuildStampCallback);
}

void ChatLogic::Block(int playerId, Callback cb) {
    _blockCb = std::move(cb);
    ServerOverlay::send("chat/block",
                        [playerId](Response& res) {
                            ServerOverlay::hide();
                            // The new block list goes in before the lines go out: merging skips
                            // blocked senders, so a later poll cannot bring the removed lines
                            // back.
                            ChatDataSet::SetBlockPlayerList(res.json["player_name_view_list"]);
                            ChatDataSet::RemoveBlockPlayerChat(playerId);
                            run(_blockCb);
                        },
                        {{"blocked_player_id", playerId}});
}

// Only the block list changes here; lines that Block took off the boards are not put back.
void ChatLogic::Unblock(int playerId, Callback cb) {
    _unblockCb = std::move(cb);
    ServerOverlay::send("chat/unblock",
                        [](Response& res) {
                            ServerOverlay::hide();
                            ChatDataSet::SetBlockPlayerList(res.json["player_name_view_list"]);
                            run(_unblockCb);
                        },
                        {{"unblocked_player_id", playerId}});
}

void ChatLogic::Report(int playerId, const std::string& text, Callback cb) {
    _reportCb = std::move(cb);
    ServerOverlay::send("chat/report",
                        [playerId](Response& res) {
                            ServerOverlay::hide();
                            ChatDataSet::SetBlockPlayerList(res.json["player_name_view_list"]);
                            // The reply's list decides whether the reported player is now blocked
                            // as well; if not, the lines stay.
                            if (ChatDataSet::isBlocked(playerId)) ChatDataSet::RemoveBlockPlayerChat(playerId);
                            run(_reportCb);
                        },
                        {{"reported_player_id", playerId}, {"message", text}});
}

void ChatLogic::ChangeChannel(int channel, bool isLanguage, Callback cb) {
    _changeChannelCb = std::move(cb);
    foundation::Params params;
    // The language chat is entered by key alone. The channel number is not sent then, but it is
    // still kept as the current one when the reply comes.
    if (isLanguage)
        params = {{"key", languageKey()}, {"channel", serverChannel()}};
    else
        params = {{"change_channel_id", channel}, {"channel", serverChannel()}};
    ServerOverlay::send(
        "chat/change_chat_channel",
        [channel, isLanguage](Response&) {
            // Nothing changes until the server has answered, so polls sent in the meantime still
            // follow the old chat.
            ChatDataSet::isLanguage = isLanguage;
            // Setting a channel starts the world board again, so entering the current one, as
            // ChatLoadFirst does, must not set it.
            if (channel != ChatDataSet::curChatChannel) ChatDataSet::setCurChatChannel(channel);
            ServerOverlay::hide();
            run(_changeChannelCb);
            // Published last: subscribers such as the preview read isLanguage and the board as
            // soon as they are told.
            MM::pub(MMKey::ChatChangeChannel);
        },
        params);
}

void ChatLogic::ChangeNotNewbieChannel() {
    if (ChatDataSet::isLanguage) return;
    // The upper bound is left out, so the channel is one of 1 to 10.
    int channel = engine::Random::current().range(1, 11);
    ServerOverlay::send("chat/change_chat_channel",
                        [channel](Response&) {
                            ChatDataSet::setCurChatChannel(channel);
                            ServerOverlay::hide();
                            MM::pub(MMKey::ChatChangeChannel);
                        },
                        {{"change_channel_id", channel}, {"channel", serverChannel()}});
}

void ChatLogic::ChatLoadFirst() {
    // A game starts with no chat page open, whatever the last game in this process left: the polls begin slow.
    ChatDataSet::SetChatPageActive(false);
    ChatDataSet::InitLanguageChatBoard();
    startUrgentTimer = std::make_unique<foundation::RemainTimer>();
    endUrgentTimer = std::make_unique<foundation::RemainTimer>();
    startUrgentTimer->setCompleteCallback([] {
        // The message is read when the timer ends, not when it is armed, so a notice replaced in
        // between shows its newer text.
        if (auto u = ChatDataSet::getUrgentMessage()) UIManager::showUrgentNotice(u->getMsg());
    });
    endUrgentTimer->setCompleteCallback([] { UIManager::hideUrgentNotice(); });
    deactivateTime = 0;
    // A game never starts in the newcomers' channel.
    if (ChatDataSet::curChatChannel == 0) ChatDataSet::setCurChatChannel(1);
    // Polling starts in the callback, so the first poll already asks for the chat that was
    // entered. Where the client's language has a chat of its own, that one is followed from the
    // start.
    ChangeChannel(ChatDataSet::curChatChannel, ChatDataSet::IsExistLanguageChat(), [] {
        if (auto* root = startup::GameMain::instance) root->startRoutine(ChatRefreshEnumerator());
    });
}

engine::Routine ChatLogic::ChatRefreshEnumerator() {
    while (true) {
        // The wait comes before the poll, and the interval is read anew each round: opening the
        // chat page shortens the next wait, not the one under way.
        co_await engine::seconds(ChatDataSet::ChatRefreshTime);
        float limit =
            ChatDataSet::ChatPageActive ? ChatDataSet::CHAT_DEACTIVE_TIME_PAGE : ChatDataSet::CHAT_DEACTIVE_TIME;
        // With the page closed each poll adds 10 to the idle time and the limit is 30, so three
        // polls go out and the fourth round is skipped. The loop keeps waking, so once a touch
        // sets the time to 0 the next round polls again.
        if (deactivateTime >= limit) continue;
        if (ChatDataSet::isLanguage)
            getLanguageChatList(&ChatLogic::AfterChatRefresh, false, false);
        else
            getAllChatList(&ChatLogic::AfterChatRefresh, ChatDataSet::curChatChannel, false, false);
        // Only rounds that polled are counted, so the idle time stands still during the pause.
        deactivateTime += ChatDataSet::ChatRefreshTime;
    }
}

// Runs after each successful poll of the routine, even one that brought no new line.
void ChatLogic::AfterChatRefresh() {
    MM::pub(MMKey::ChatUpdate);
    // This also holds when there is no urgent message at all, so a notice the server has withdrawn
    // is hidden at the next poll.
    if (ChatDataSet::isChangeUrgent()) {
        MM::pub(MMKey::UrgentNoticeUpdate);
        ChatDataSet::refreshCheakUrgentId();
        procUrgentMessage();
    }
    if (ChatDataSet::isChangeChatNotice()) {
        MM::pub(MMKey::ChatNoticeUpdate);
        ChatDataSet::refreshCheakChatNoticeId();
    }
}

// Three cases. With the start 60 seconds ahead the notice is hidden and both timers are armed;
// between start and expiry it is shown and only the end timer is armed; after the expiry, or
// without a text, both counts go to 0 and it is hidden.
void ChatLogic::procUrgentMessage() {
    using foundation::TimeControl;
    auto urgent = ChatDataSet::getUrgentMessage();
    if (urgent && !urgent->getMsg().empty() && startUrgentTimer && endUrgentTimer) {
        if (TimeControl::getRemainTime(urgent->start_at) > 0) {
            startUrgentTimer->setTime(urgent->start_at);
            // Armed together with the start, because the start timer's callback only shows the
            // notice and arms nothing.
            endUrgentTimer->setTime(urgent->expire_at);
            UIManager::hideUrgentNotice();
            return;
        }
        if (TimeControl::getRemainTime(urgent->expire_at) > 0) {
            startUrgentTimer->setCount(0);
            endUrgentTimer->setTime(urgent->expire_at);
            UIManager::showUrgentNotice(urgent->getMsg());
            return;
        }
    }
    // The timers exist only between ChatLoadFirst and reset(); without them the notice is just
    // hidden.
    if (startUrgentTimer) startUrgentTimer->setCount(0);
    if (endUrgentTimer) endUrgentTimer->setCount(0);
    UIManager::hideUrgentNotice();
}

// The boards, the block list and the channel stay as they are: they belong to ChatDataSet, which
// has its own clear().
void ChatLogic::reset() {
    listCallback = sendCallback = sendStampCallback = listLanguageCallback = sendLanguageCallback =
        sendLanguageStampCallback = listGuildCallback = sendGuildCallback = sendGuildStampCallback = _blockCb =
            _unblockCb = _reportCb = _changeChannelCb = nullptr;
    deactivateTime = 0;
    pollFailures().succeeded();
    startUrgentTimer.reset();
    endUrgentTimer.reset();
}

}  // namespace features
