/*
 * Turns chat records from JSON into lines, notices and stamps. Each setdata lets the base read the
 * listed fields first, then handles by hand what needs more than a plain copy: the action kind,
 * the texts whose keys depend on the language, and the stamp list packed in one string.
 */
#include "features/social/chat/data/ChatBeans.h"

#include <algorithm>
#include <charconv>

#include "features/social/chat/data/ChatDataSet.h"
#include "foundation/core/Locale.h"
#include "foundation/core/TimeControl.h"

namespace features {

using foundation::Locale;
using foundation::TimeControl;

void ChatBoard::setdata(const engine::Json& json) {
    Bean::setdata(json);
    if (!json.isObject()) return;
    // Only a member's name counts: a number or an unknown name is a plain message, never a kind we cannot show.
    auto name = json["action_type"].isText() ? json["action_type"].asText() : std::string();
    auto kind = engine::enumInfo<ActionType>().valueOfAnyCase(name);
    actionType = kind ? static_cast<ActionType>(*kind) : ActionType::Message;
}

// The line has id 0 and takes its time from the chat's time floor; while no floor is set (below
// 1), it uses the server time less 180, the same span as ChatDataSet::InitCheckTime.
engine::Ref<ChatBoard> ChatBoard::GetChannelChatBoard(int channel) {
    auto line = engine::makeRef<ChatBoard>();
    line->chat_id = 0;
    line->chat_channel_id = channel;
    line->actionType = ActionType::Channel;
    line->create_at =
        ChatDataSet::checkChatTime >= 1 ? ChatDataSet::checkChatTime : TimeControl::getCurrentServerTime() - 180;
    return line;
}

// The result refers to one of the three arguments, so they must outlive its use; a temporary
// passed in would leave it dangling.
const std::string& pickByLanguage(const std::string& base, const std::string& english, const std::string& language) {
    using foundation::Language;
    Language lang = Locale::getCurLocaleLang();
    if (lang == Language::Korean) return base;
    if (Locale::hasOwnVersion(lang)) return language.empty() ? english : language;
    return english;
}

namespace {

/// Sets a text only when the record carries its key.
void readText(const engine::Json& json, const std::string& key, std::string& into) {
    // A missing key keeps the text already held, while a null value empties it.
    if (json.contains(key)) into = json[key].asNullableText().value_or("");
}

// For Japanese, "message_" becomes "message_Japanese". The key is chosen when the record is read,
// so after a change of language the own-language text stays the old one until the record is read
// again.
std::string languageKey(const char* prefix) {
    return std::string(prefix) + engine::enumName(Locale::getCurLocaleLang());
}

}  // namespace

void ChatNotice::setdata(const engine::Json& json) {
    Bean::setdata(json);
    if (!json.isObject()) return;
    readText(json, "message", message);
    readText(json, "message_English", messageEn);
    readText(json, languageKey("message_"), messageLang);
    readText(json, "link", link);
    readText(json, "link_English", linkEn);
    readText(json, languageKey("link_"), linkLang);
}

void UrgentChatBoard::setdata(const engine::Json& json) {
    Bean::setdata(json);
    if (!json.isObject()) return;
    readText(json, "message", message);
    readText(json, "message_English", messageEn);
    readText(json, languageKey("message_"), messageLang);
}

bool ChatStampModel::isValid() const {
    if (is_valid == 0) return false;
    // A 0 in either bound switches the whole window off, not just that side.
    if (start_at == 0 || end_at == 0) return true;
    // The start second is outside the window, the end second inside.
    return TimeControl::nowIsAfter(start_at) && !TimeControl::nowIsAfter(end_at);
}

void PlayerChatStamp::setdata(const engine::Json& json) {
    Bean::setdata(json);
    chatStampList.clear();
    std::string_view text = chat_stamp_list;
    size_t at = 0;
    // Pieces that are empty or do not start with a number are skipped: "3 7  x 12" gives 3, 7 and
    // 12. At the last piece, end is the text's size, so the next start lies past it and ends the
    // loop.
    while (at <= text.size()) {
        size_t end = text.find(' ', at);
        if (end == std::string_view::npos) end = text.size();
        auto piece = text.substr(at, end - at);
        int id = 0;
        if (!piece.empty() && std::from_chars(piece.data(), piece.data() + piece.size(), id).ec == std::errc())
            chatStampList.push_back(id);
        at = end + 1;
    }
}

bool PlayerChatStamp::isHaveStamp(int stampId) const {
    return std::find(chatStampList.begin(), chatStampList.end(), stampId) != chatStampList.end();
}

}  // namespace features
