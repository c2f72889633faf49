#pragma once
#include <cstdint>
#include <map>
#include <string>
#include <vector>

#include "engine/core/Enum.h"
#include "engine/core/Ref.h"
#include "engine/json/Json.h"
#include "engine/render/Sprite.h"
#include "features/player/data/PlayerBeans.h"
#include "features/social/chat/data/ChatBeans.h"

namespace features {

class GuildBoard;

/// The tabs of the chat page.
ENUM(ChatType, int, NONE = 0, Language = 1, World = 2, Guild = 3, System = 4)

using ChatBoardRef = engine::Ref<ChatBoard>;

/// The chat as the polls told it: the stamp table and the player's stamps, the world board of the current channel
/// and the language board, the time floor below which polled lines are ignored, the block list, the notices and
/// the poll interval.
class ChatDataSet {
public:
    static constexpr float CHAT_REFRESH_TIME = 1.0f;
    static constexpr float CHAT_REFRESH_TIME_MAX = 10.0f;
    static constexpr float CHAT_SEND_DELAY_TIME = 5.0f;
    static constexpr float CHAT_DEACTIVE_TIME = 30.0f;
    static constexpr float CHAT_DEACTIVE_TIME_PAGE = 300.0f;
    static constexpr int BLOCK_COUNT = 50;
    static constexpr int64_t kNoId = -10;

    static void InitModel(const engine::Json& table);
    static void SetBlockPlayerList(const engine::Json& array);
    /// The "chat_channel" of the sign-in's data, when it has one.
    static void setCurChatChannel(const engine::Json& json);
    /// Channels of 10000 and above become 1; the world board starts again with the channel line.
    static void setCurChatChannel(int channel);
    static void SetPlayerChatStamp(const engine::Json& json);
    /// Puts the floor three minutes back, so that the first poll shows at most the last three minutes.
    static void InitCheckTime();
    static void UpdateCheckTime();

    static void InitChatBoard();
    static void InitLanguageChatBoard();
    static std::vector<ChatBoardRef> getChatBoardList() { return listOf(_chatBoardDic); }
    static std::vector<ChatBoardRef> getLanguageChatBoardList() { return listOf(_languageChatBoardDic); }
    /// Merges polled lines: new ids at or above the floor go in, unless their sender is blocked; the floor becomes
    /// the time of the last line (in array order) that was new and not too old, blocked or not.
    static void UpdateChatBoard(const engine::Json& array) { merge(_chatBoardDic, array); }
    static void UpdateLanguageChatBoard(const engine::Json& array) { merge(_languageChatBoardDic, array); }
    static void RemoveBlockPlayerChat(int playerId);
    static bool isBlocked(int playerId);

    static void setUrgentMessage(const engine::Json& reply);
    static engine::Ref<UrgentChatBoard> getUrgentMessage() { return curUrgentMsg; }
    static bool isChangeUrgent() { return !curUrgentMsg || curUrgentMsg->check_id != checkUrgentId; }
    static void refreshCheakUrgentId() { checkUrgentId = curUrgentMsg ? curUrgentMsg->check_id : kNoId; }
    static void setChatNoticeMessage(const engine::Json& reply);
    static engine::Ref<ChatNotice> getChatNoticeMessage() { return curChatNoticeMsg; }
    static bool isChangeChatNotice() { return !curChatNoticeMsg || curChatNoticeMsg->check_id != checkChatNoticeId; }
    static void refreshCheakChatNoticeId() {
        checkChatNoticeId = curChatNoticeMsg ? curChatNoticeMsg->check_id : kNoId;
    }
    static void urgentMsgLog();

    static engine::Ref<ChatStampModel> getChatStampModel(int stampId);
    static std::vector<engine::Ref<ChatStampModel>> getChatStampModelList() { return _stampOrder; }
    static engine::SpriteRef GetStampIcon(int stampId);
    /// The text of a line of what happened (raids, heroes, the channel entered); empty for a player's line.
    static std::string GetContentText(const ChatBoard& line);
    /// The text of a guild event (joins, promotions, teamworks, the guild boss); empty for a member's line.
    static std::string GetContentText(const GuildBoard& line);
    /// Only some client languages have a chat of their own; the client's language has none.
    static bool IsExistLanguageChat();
    /// The chat page polls every second while it is open, every ten seconds otherwise.
    static void SetChatPageActive(bool active);

    /// Forgets everything (a new process, and tests).
    static void clear();

    static inline float ChatRefreshTime = CHAT_REFRESH_TIME_MAX;
    static inline bool ChatPageActive = false;
    static inline engine::Ref<PlayerChatStamp> playerChatStamp;
    static inline bool isLanguage = true;
    static inline int curChatChannel = 0;
    static inline int64_t checkChatTime = 0;
    static inline std::vector<engine::Ref<PlayerNameView>> blockPlayerList;
    static inline int64_t checkUrgentId = kNoId;
    static inline engine::Ref<UrgentChatBoard> curUrgentMsg;
    static inline int64_t checkChatNoticeId = kNoId;
    static inline engine::Ref<ChatNotice> curChatNoticeMsg;

private:
    using Board = std::map<int64_t, ChatBoardRef>;
    static std::vector<ChatBoardRef> listOf(const Board& board);
    static void merge(Board& board, const engine::Json& array);
    static inline Board _chatBoardDic, _languageChatBoardDic;
    static inline std::map<int, engine::Ref<ChatStampModel>> _chatStampModelDict;
    static inline std::vector<engine::Ref<ChatStampModel>> _stampOrder;
};

}  // namespace features
