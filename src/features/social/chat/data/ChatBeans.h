#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include "engine/core/Enum.h"
#include "engine/json/Json.h"
#include "foundation/core/Bean.h"

namespace features {

ENUM(ChatActionType, int, Message = 0, RaidSummon = 1, RaidWin = 2, HeroGacha = 3, HeroPromote = 4, HeroAwake = 5,
     Channel = 6, Stamp = 7)

/// One line of world (or language) chat: a player's text or stamp, or a line of what happened in the game.
class ChatBoard : public foundation::Bean {
public:
    using ActionType = ChatActionType;
    int64_t chat_id = 0;
    int channel_group = 0;
    int chat_channel_id = 0;
    int player_id = 0;
    std::string player_name;
    int tag_id = 0;
    std::string message;
    int64_t create_at = 0;
    std::string target_name_1;
    std::string target_name_2;
    ActionType actionType = ActionType::Message;

    BEAN_FIELDS(chat_id, channel_group, chat_channel_id, player_id, player_name, tag_id, message, create_at,
                target_name_1, target_name_2)
    /// The listed keys, then the kind from "action_type" (any letter case; anything else is a message).
    void setdata(const engine::Json& json) override;
    const std::string& target_name1() const { return target_name_1; }
    const std::string& target_name2() const { return target_name_2; }
    /// The line that tells the channel just entered, made by the client at the time floor.
    static engine::Ref<ChatBoard> GetChannelChatBoard(int channel);
};

/// A notice's text for the client's language from its base, English and own-language texts: the base one in
/// Korean, the English one in English, the own one where the language has it, else the English one.
const std::string& pickByLanguage(const std::string& base, const std::string& english, const std::string& language);

/// The running notice of the chat page, with an optional link.
class ChatNotice : public foundation::Bean {
public:
    int64_t check_id = 0, start_at = 0, expire_at = 0;
    std::string message, messageEn, messageLang;
    std::string link, linkEn, linkLang;
    BEAN_FIELDS(check_id, start_at, expire_at)
    void setdata(const engine::Json& json) override;
    const std::string& getMsg() const { return pickByLanguage(message, messageEn, messageLang); }
    const std::string& getLink() const { return pickByLanguage(link, linkEn, linkLang); }
};

/// The urgent notice shown over every screen between its start and its expiry.
class UrgentChatBoard : public foundation::Bean {
public:
    int64_t check_id = 0, start_at = 0, expire_at = 0;
    std::string content, content_en, content_jp, content_cs, content_ct;
    std::string message, messageEn, messageLang;
    BEAN_FIELDS(check_id, start_at, expire_at, content, content_en, content_jp, content_cs, content_ct)
    void setdata(const engine::Json& json) override;
    const std::string& getMsg() const { return pickByLanguage(message, messageEn, messageLang); }
};

/// A stamp of the table: its picture and the window in which it can be sent.
class ChatStampModel : public foundation::Bean {
public:
    int id = 0;
    std::string img_key;
    int order = 0;
    int64_t start_at = 0, end_at = 0;
    int is_valid = 0, is_sale = 0;
    BEAN_FIELDS(id, img_key, order, start_at, end_at, is_valid, is_sale)
    bool isValid() const;
};

/// The stamps the player owns.
class PlayerChatStamp : public foundation::Bean {
public:
    static constexpr const char* KEY = "player_chat_stamp";
    int player_id = 0;
    std::string chat_stamp_list;
    std::vector<int> chatStampList;
    BEAN_FIELDS(player_id, chat_stamp_list)
    void setdata(const engine::Json& json) override;
    bool isHaveStamp(int stampId) const;
};

}  // namespace features
