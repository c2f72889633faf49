#pragma once
#include <functional>
#include <memory>
#include <string>

#include "engine/routines/Routine.h"
#include "foundation/core/TickGenerator.h"

namespace foundation {
struct Response;
}

namespace features {

/// The chat's requests: polling the world (or language) chat, sending lines and stamps, changing channel, and
/// blocking, unblocking and reporting players. One endless routine polls from the game's start; a touch keeps it
/// going, and a while without one pauses it. The urgent notice is shown and hidden at its times.
class ChatLogic {
public:
    using Callback = std::function<void()>;

    static void getAllChatList(Callback cb, int channelId, bool isNew, bool isLoading);
    static void sendAllChat(int channelId, const std::string& text, Callback cb);
    static void sendAllChatStamp(int channelId, int stampId, Callback cb);
    static void getLanguageChatList(Callback cb, bool isNew, bool isLoading);
    static void sendLanguageChat(const std::string& text, Callback cb);
    static void sendLanguageChatStamp(int stampId, Callback cb);
    /// The guild's lines, a full reload of the guild board. The overlay shows (and ends) only with isLoading; a
    /// quiet poll that fails leaves a log line and nobody's overlay.
    static void getGuildChatList(Callback cb, bool isNew, bool isLoading);
    static void sendGuildChat(const std::string& text, Callback cb);
    static void sendGuildChatStamp(int stampId, Callback cb);

    static void Block(int playerId, Callback cb);
    static void Unblock(int playerId, Callback cb);
    static void Report(int playerId, const std::string& text, Callback cb);
    static void ChangeChannel(int channel, bool isLanguage, Callback cb);
    /// Leaves the newcomers' channel for one of 1 to 10; nothing while the language chat is followed.
    static void ChangeNotNewbieChannel();

    /// At the game's start: enters the channel, then starts polling.
    static void ChatLoadFirst();
    static void resetChatDeactiveTime() { deactivateTime = 0; }
    /// Shows or hides the urgent notice by its start and expiry, and arms the timers for what comes next.
    static void procUrgentMessage();
    /// Forgets the callbacks, the idle time and the timers (a new process, and tests).
    static void reset();

    static inline float deactivateTime = 0;

private:
    static engine::Routine ChatRefreshEnumerator();
    static void AfterChatRefresh();
    static void applyReply(foundation::Response& res, bool language);
    static inline Callback listCallback, sendCallback, sendStampCallback, listLanguageCallback, sendLanguageCallback,
        sendLanguageStampCallback, listGuildCallback, sendGuildCallback, sendGuildStampCallback, _blockCb, _unblockCb,
        _reportCb, _changeChannelCb;
    static inline std::unique_ptr<foundation::RemainTimer> startUrgentTimer, endUrgentTimer;
};

}  // namespace features
