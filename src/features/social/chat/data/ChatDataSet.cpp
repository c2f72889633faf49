/*
 * Holds the chat's shared state: the stamp table, the channel, the blocked players, the notices
 * and two boards of lines keyed by chat id, one for the channel and one for the language. New
 * lines pass through merge, which filters them by id, by block list and by a time floor,
 * checkChatTime, that both boards share. Resetting a board puts an entry line under id 0, stamped
 * with that floor, so the floor should be set before the board is reset. Lines are stored as data
 * and turned into display text only when GetContentText is called.
 */
#include "features/social/chat/data/ChatDataSet.h"

#include "engine/text/Markup.h"
#include "features/heroes/data/HeroDataSet.h"
#include "features/social/chat/ChatLanguage.h"
#include "features/social/guild/data/GuildBeans.h"
#include "foundation/assets/ResourceManager.h"
#include "foundation/core/Locale.h"
#include "foundation/core/Log.h"
#include "foundation/core/TimeControl.h"
#include "foundation/core/ZUtil.h"

namespace features {

using engine::Json;
using foundation::Bean;
using foundation::Locale;
using foundation::TimeControl;
using foundation::ZUtil;

namespace {
// Game events carry the hero as an id in text form. Text that is no number, or too large for an
// int, makes stoi throw and is shown as it stands, escaped.
std::string heroName(const std::string& idText) {
    int id = 0;
    try {
        id = std::stoi(idText);
    } catch (...) {
        return engine::markup::escape(idText);
    }
    return HeroDataSet::GetName(id);
}

}  // namespace

void ChatDataSet::InitModel(const Json& table) {
    if (!table.isObject() || !table["chat_model_set"].isObject()) return;
    auto rows = table["chat_model_set"]["chat_stamp_model"];
    if (!rows.isArray()) return;
    // Cleared only after the checks above, so a table without stamp rows leaves the earlier stamps
    // in place.
    _chatStampModelDict.clear();
    _stampOrder.clear();
    for (auto row : rows.elements()) {
        if (!row.isObject()) continue;
        auto stamp = Bean::makeBean<ChatStampModel>(row);
        // The first row with an id wins. A duplicate is kept out of the order list too, which
        // follows the table's rows and not their order field.
        if (_chatStampModelDict.emplace(stamp->id, stamp).second) _stampOrder.push_back(stamp);
    }
}

void ChatDataSet::SetBlockPlayerList(const Json& array) {
    // Cleared before the check, unlike the stamp table: anything but an array leaves nobody
    // blocked.
    blockPlayerList.clear();
    if (!array.isArray()) return;
    for (auto item : array.elements())
        if (item.isObject()) blockPlayerList.push_back(Bean::makeBean<PlayerNameView>(item));
}

void ChatDataSet::setCurChatChannel(const Json& json) {
    // A reply without the key changes neither the channel nor its board.
    if (json.isObject() && json.contains("chat_channel")) setCurChatChannel(Bean::GetJsonInt(json["chat_channel"], 0));
}

void ChatDataSet::setCurChatChannel(int channel) {
    // Channels up to 9999 are taken as given; 10000 and above become channel 1. The channel's
    // board then starts afresh with its entry line, while the language board is left alone.
    curChatChannel = channel < 10000 ? channel : 1;
    InitChatBoard();
}

void ChatDataSet::SetPlayerChatStamp(const Json& json) {
    if (json.isObject()) playerChatStamp = Bean::makeBean<PlayerChatStamp>(json);
}

// Puts the floor 180 behind the server's time, so the first merge still lets in lines from shortly
// before.
void ChatDataSet::InitCheckTime() { checkChatTime = TimeControl::getCurrentServerTime() - 180; }
void ChatDataSet::UpdateCheckTime() { checkChatTime = TimeControl::getCurrentServerTime(); }

void ChatDataSet::InitChatBoard() {
    _chatBoardDic.clear();
    // Id 0 is taken by the entry line, so merge would pass over an incoming line with that id.
    _chatBoardDic[0] = ChatBoard::GetChannelChatBoard(curChatChannel);
}

void ChatDataSet::InitLanguageChatBoard() {
    _languageChatBoardDic.clear();
    _languageChatBoardDic[0] = ChatBoard::GetChannelChatBoard(curChatChannel);
}

std::vector<ChatBoardRef> ChatDataSet::listOf(const Board& board) {
    std::vector<ChatBoardRef> out;
    out.reserve(board.size());
    for (auto& [id, line] : board) out.push_back(line);
    return out;
}

bool ChatDataSet::isBlocked(int playerId) {
    for (auto& b : blockPlayerList)
        if (b->id == playerId) return true;
    return false;
}

// The floor stays fixed during the loop, so the lines of one array are all measured against the
// same time. With a floor of 100, lines at 99, 100 and 104 lose only the first, and the floor
// becomes 104. A line exactly at the floor passes, and the id check keeps it from being added
// twice.
void ChatDataSet::merge(Board& board, const Json& array) {
    if (!array.isArray() || array.size() == 0) return;
    int64_t floor = checkChatTime;
    int64_t running = checkChatTime;
    for (auto item : array.elements()) {
        if (!item.isObject()) continue;
        auto line = Bean::makeBean<ChatBoard>(item);
        if (board.count(line->chat_id) || line->create_at < floor) continue;
        // Moved on before the block check, so an array holding only blocked players' lines still
        // raises the floor.
        running = line->create_at;
        if (isBlocked(line->player_id)) continue;
        board[line->chat_id] = line;
    }
    checkChatTime = running;
}

// Merge filters only what arrives, so lines already on the boards must be taken off here. The
// block list itself is not changed. Entry lines have player id 0 and stay when a real player's id
// is given.
void ChatDataSet::RemoveBlockPlayerChat(int playerId) {
    for (Board* board : {&_chatBoardDic, &_languageChatBoardDic})
        std::erase_if(*board, [playerId](const auto& entry) { return entry.second->player_id == playerId; });
}

void ChatDataSet::setUrgentMessage(const Json& reply) {
    curUrgentMsg = Bean::makeBean<UrgentChatBoard>(reply["urgent_msg"]);
}

void ChatDataSet::setChatNoticeMessage(const Json& reply) {
    curChatNoticeMsg = Bean::makeBean<ChatNotice>(reply["chat_notice_msg"]);
}

void ChatDataSet::urgentMsgLog() {
    using foundation::Log;
    if (!curUrgentMsg) {
        Log::i("no urgent");
        return;
    }
    Log::i("urgent msg : " + curUrgentMsg->content);
    // With a start of 100 and an expiry of 200, the notice counts as not started at 100, as shown
    // from 101 to 200 and as expired from 201.
    if (!TimeControl::nowIsAfter(curUrgentMsg->start_at))
        Log::i("urgent not start");
    else if (TimeControl::nowIsAfter(curUrgentMsg->expire_at))
        Log::i("urgent expire");
    else
        Log::i("urgent show");
}

engine::Ref<ChatStampModel> ChatDataSet::getChatStampModel(int stampId) {
    auto it = _chatStampModelDict.find(stampId);
    return it == _chatStampModelDict.end() ? nullptr : it->second;
}

// Null for an unknown stamp and for one without a picture key, so callers must be ready for no
// icon.
engine::SpriteRef ChatDataSet::GetStampIcon(int stampId) {
    auto row = getChatStampModel(stampId);
    if (!row || row->img_key.empty()) return nullptr;
    return ::ResourceManager::getSpriteFromAtlas("UIAtlas_Dynamic_ChatStamp", row->img_key);
}

// Plain messages, stamps and raid wins have no sentence here and give an empty text.
std::string ChatDataSet::GetContentText(const ChatBoard& line) {
    // Players' names are theirs to choose: they join the text as typed, never as markup.
    std::string name = engine::markup::escapeLine(line.target_name_1);
    switch (line.actionType) {
        case ChatActionType::RaidSummon:
            return Locale::getValue("CHAT.RAID_CREATE", name);
        case ChatActionType::HeroGacha:
            return Locale::getValue("CHAT.HERO_GACHA", name, heroName(line.target_name_2));
        case ChatActionType::HeroPromote:
            return Locale::getValue("CHAT.HERO_PROMOTE_7", name, heroName(line.target_name_2));
        case ChatActionType::HeroAwake:
            return Locale::getValue("CHAT.HERO_AWAKE", name, heroName(line.target_name_2));
        case ChatActionType::Channel:
            // Depends on the current isLanguage setting and not on the line, so the same entry
            // line can name the language at one time and its channel at another.
            if (IsExistLanguageChat() && isLanguage) return Locale::getValue("CHAT.SYSTEM_ENTER", chatLanguageName());
            if (line.chat_channel_id == 0) return Locale::get("CHAT.SYSTEM_ENTER_NEWBIE");
            return Locale::getValue("CHAT.SYSTEM_ENTER", ZUtil::commaNotation(line.chat_channel_id));
        default:
            return "";
    }
}

std::string ChatDataSet::GetContentText(const GuildBoard& line) {
    using Action = GuildBoard::ActionType;
    // Both names are escaped up front, but heroName gets the raw second field, since it has to
    // read a number from it and does its own escaping.
    std::string first = engine::markup::escapeLine(line.target_name_1);
    std::string second = engine::markup::escapeLine(line.target_name_2);
    switch (line.action_type) {
        case Action::Join:
            return Locale::getValue("CHAT.GUILD_JOIN", first);
        case Action::Attendance:
            return Locale::getValue("CHAT.GUILD_ATTENDANCE", first);
        case Action::Dismiss:
            return Locale::getValue("CHAT.GUILD_DISMISS", first);
        case Action::Deport:
            // The only line about the second name alone; the other single-name lines take the
            // first.
            return Locale::getValue("CHAT.GUILD_DEPORT", second);
        case Action::Quit:
            return Locale::getValue("CHAT.GUILD_QUIT", first);
        case Action::Delegate:
            return Locale::getValue("CHAT.GUILD_DELEGATE", first);
        case Action::Promote:
            return Locale::getValue("CHAT.GUILD_PROMOTE_VICE", first);
        case Action::Demote:
            return Locale::getValue("CHAT.GUILD_DEMOTE", first);
        case Action::Teamwork:
            return Locale::getValue("CHAT.GUILD_TEAMWORK_CREATE", first, second);
        case Action::TeamworkJoin:
            return Locale::getValue("CHAT.GUILD_TEAMWORK_JOIN", first, second);
        case Action::Levelup:
            return Locale::getValue("CHAT.GUILD_LEVELUP", first);
        case Action::GuildBossWin:
            return Locale::getValue("GUILDBOSS.BOARD_PURIFY_SUCCESS", first);
        case Action::GuildBossTorch:
            return Locale::get("GUILDBOSS.BOARD_TORCH_EFFECT");
        case Action::HeroGacha:
            return Locale::getValue("CHAT.HERO_GACHA", first, heroName(line.target_name_2));
        case Action::HeroAwake:
            return Locale::getValue("CHAT.HERO_AWAKE", first, heroName(line.target_name_2));
        default:
            return "";
    }
}

// In any other language the entry line falls back to the channel's number or the newbie text.
bool ChatDataSet::IsExistLanguageChat() {
    using foundation::Language;
    auto lang = Locale::getCurLocaleLang();
    return lang == Language::English || lang == Language::Japanese || lang == Language::Korean ||
           lang == Language::ChineseTraditional;
}

void ChatDataSet::SetChatPageActive(bool active) {
    ChatRefreshTime = active ? CHAT_REFRESH_TIME : CHAT_REFRESH_TIME_MAX;
    ChatPageActive = active;
}

// Drops what belongs to the player and the session but keeps the stamp table, which comes from
// InitModel. The boards are left without even an entry line until they are initialised again, and
// a floor of 0 makes that line take the server time less 180.
void ChatDataSet::clear() {
    ChatRefreshTime = CHAT_REFRESH_TIME_MAX;
    ChatPageActive = false;
    playerChatStamp = nullptr;
    isLanguage = true;
    curChatChannel = 0;
    checkChatTime = 0;
    blockPlayerList.clear();
    checkUrgentId = checkChatNoticeId = kNoId;
    curUrgentMsg = nullptr;
    curChatNoticeMsg = nullptr;
    _chatBoardDic.clear();
    _languageChatBoardDic.clear();
}

}  // namespace features
