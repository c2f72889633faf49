// The chat: other captains talk without any shared state, one line every 20 seconds made from the clock, and the
// player's own lines and stamps are kept in the notes; blocking, reporting and channel changes act on the player's
// own lists.
#include <algorithm>

#include "guild/GuildRules.h"
#include "others/OtherPlayers.h"
#include "server/Sandbox.h"

namespace sandbox {
namespace {

constexpr int64_t kLineEvery = 20, kWindow = 180;
constexpr int kMaxChannel = 9999;
constexpr size_t kMaxText = 100;

/// The captains who talk; the veteran blocked Grim.
constexpr int64_t kTalkers[] = {7001, 7002, 7003, 7004, 7005};
constexpr const char* kLines[] = {"Anyone up for the tower tonight?", "Just cleared stage 1200!",
                                  "Which familiar do you run?", "Good morning, captains.",
                                  "The abyss is rough this week."};

/// Rex's line, as players write: lines with markup, braces and entities are the servers' hostile runs' own
/// (`hostileText`), which spoil every other player's line.
constexpr const char* kRexLine = "lol, the tower boss got me again :(";

bool talks(int64_t id) { return std::find(std::begin(kTalkers), std::end(kTalkers), id) != std::end(kTalkers); }

/// The rivals' line of one 20-second slot: mostly talk, now and then a recruit, a raid or a stamp.
json::object clockLine(int64_t slot, int64_t channel) {
    int64_t who = kTalkers[slot % std::size(kTalkers)];
    std::string name = playerName(who);
    json::object line{{"chat_id", slot * kLineEvery * 100},
                      {"channel_group", 1},
                      {"chat_channel_id", channel},
                      {"player_id", who},
                      {"player_name", name},
                      {"tag_id", playerTagOf(who)},
                      {"message", ""},
                      {"create_at", slot * kLineEvery},
                      {"target_name_1", ""},
                      {"target_name_2", ""},
                      {"action_type", "Message"}};
    if (slot % 7 == 3) {
        line["action_type"] = "HeroGacha";
        line["target_name_1"] = name;
        line["target_name_2"] = std::to_string(1 + slot % 4);
    } else if (slot % 11 == 5) {
        line["action_type"] = "RaidSummon";
        line["target_name_1"] = name;
    } else if (slot % 13 == 6) {
        line["action_type"] = "Stamp";
        line["target_name_1"] = std::to_string(1 + slot % 2);
    } else {
        line["message"] = who == 7001 ? kRexLine : kLines[slot % std::size(kLines)];
    }
    return line;
}

json::array& sentLines(Call& call) { return arrayAt(call.notes(), "chat_sent"); }

/// The last three minutes of a channel: the rivals' lines and the player's own, oldest first.
json::array channelWindow(Call& call, int64_t channel) {
    std::vector<json::object> lines;
    int64_t now = call.now();
    for (int64_t slot = (now - kWindow) / kLineEvery + 1; slot * kLineEvery <= now; ++slot)
        lines.push_back(clockLine(slot, channel));
    for (auto& v : sentLines(call)) {
        auto& line = v.as_object();
        if (intAt(line, "chat_channel_id") == channel && intAt(line, "create_at") > now - kWindow)
            lines.push_back(line);
    }
    // Oldest first; lines of one second keep the order they were made in.
    std::vector<size_t> order(lines.size());
    for (size_t i = 0; i < order.size(); ++i) order[i] = i;
    std::sort(order.begin(), order.end(), [&](size_t a, size_t b) {
        int64_t ta = intAt(lines[a], "create_at"), tb = intAt(lines[b], "create_at");
        return ta != tb ? ta < tb : a < b;
    });
    json::array out;
    for (size_t i : order) out.push_back(std::move(lines[i]));
    return out;
}

int64_t currentChannel(Call& call) { return intAt(call.readAccount(), "chat_channel", 1); }

void answer(Call& call, int64_t channel) {
    call.reply["message_type"] = "chat_all";
    call.reply["message_all"] = channelWindow(call, channel);
    int64_t now = call.now();
    // The week's notice, from Monday 06:00 to the next: a notice of its own each week.
    int64_t week = ServerClock::weekOf(now);
    int64_t weekStart = ServerClock::weekStart(week);
    json::object notice{{"check_id", week},
                        {"start_at", weekStart},
                        {"expire_at", weekStart + 7 * ServerClock::kDay},
                        {"message_English", "The captains' festival starts this weekend: follow the news on our page."},
                        {"link_English", "https://example.invalid/news"}};
    json::object urgent{{"check_id", 2},
                        {"start_at", now - 60},
                        {"expire_at", now + 3600},
                        {"content", "Maintenance soon"},
                        {"message_English", "The servers close for maintenance in an hour."}};
    // A notice carries a text for each language the servers write in; the client takes its own language's, else the
    // English one.
    if (speech() == Speech::Chinese) {
        notice["message_ChineseSimplified"] = "船长庆典本周末开幕，详情请关注官方主页。";
        notice["link_ChineseSimplified"] = "https://example.invalid/news";
        urgent["message_ChineseSimplified"] = "服务器将在一小时后停机维护。";
    }
    call.reply["chat_notice_msg"] = std::move(notice);
    if (call.sandbox().switches().urgentNotice) call.reply["urgent_msg"] = std::move(urgent);
}

/// The player's line or stamp, in the channel the player is in.
void chatSay(Call& call, int64_t channel, json::object line) {
    auto& player = call.state("player");
    line["chat_id"] = call.now() * 100 + 1 + static_cast<int64_t>(sentLines(call).size() % 99);
    line["channel_group"] = 1;
    line["chat_channel_id"] = channel;
    line["player_id"] = intAt(player, "id");
    line["player_name"] = textAt(player, "name");
    line["tag_id"] = intAt(player, "tag_id", 1);
    line["create_at"] = call.now();
    auto& sent = sentLines(call);
    sent.push_back(std::move(line));
    // Only what the window can still show is kept.
    while (sent.size() > 50) sent.erase(sent.begin());
}

int64_t sendingChannel(Call& call) {
    int64_t channel = call.integer("chat_channel_id");
    if (channel != currentChannel(call)) call.refuse(406, "not_current_channel");
    return channel;
}

std::string textOf(Call& call, const char* field) {
    std::string text = call.text(field);
    bool blank = std::all_of(text.begin(), text.end(), [](unsigned char c) { return std::isspace(c); });
    if (text.empty() || blank) call.refuse(406, "empty_message");
    size_t points = std::count_if(text.begin(), text.end(), [](unsigned char c) { return (c & 0xC0) != 0x80; });
    if (points > kMaxText) call.refuse(406, "message_too_long");
    return text;
}

/// The stamp the player sends, which must be one of theirs.
int64_t ownedStamp(Call& call) {
    int64_t stamp = call.integer("stamp_id");
    auto owned = " " + textAt(call.state("player_chat_stamp"), "chat_stamp_list") + " ";
    if (owned.find(" " + std::to_string(stamp) + " ") == std::string::npos) call.refuse(406, "not_have_stamp");
    return stamp;
}

void sendStampLine(Call& call, int64_t channel) {
    int64_t stamp = ownedStamp(call);
    chatSay(call, channel,
            json::object{{"message", ""}, {"action_type", "Stamp"}, {"target_name_1", std::to_string(stamp)}});
}

json::array& blockList(Call& call) { return call.list("chat_block_list"); }

void block(Call& call, int64_t id) {
    if (!talks(id)) call.refuse(406, "not_found_player");
    auto& list = blockList(call);
    bool already = std::any_of(list.begin(), list.end(), [id](auto& v) { return intAt(v.as_object(), "id") == id; });
    if (!already) list.push_back(json::object{{"id", id}, {"name", playerName(id)}});
    call.reply["player_name_view_list"] = list;
}

// ---- the guild's chat: the board of the player's own guild, named by the guild and the member the session is

json::object& myGuildBoardRecord(Call& call) {
    if (call.integer("player_id") != intAt(call.state("player"), "id")) call.refuse(406, "not_guild_member");
    json::object* record = myGuildRecord(call);
    if (!record || call.integer("guild_id") != intAt(record->at("guild").as_object(), "id"))
        call.refuse(406, "not_guild_member");
    return *record;
}

}  // namespace

void installChat(Server& server) {
    server.table("chat", [] {
        // Stamps 1 to 3 are owned and valid; 4 is switched off, 5 has expired, 6 is not owned.
        auto row = [](int id, const char* key, int valid, int64_t start, int64_t end) {
            return json::object{{"id", id},      {"img_key", key},    {"order", id}, {"start_at", start},
                                {"end_at", end}, {"is_valid", valid}, {"is_sale", 0}};
        };
        return json::object{
            {"chat_model_set",
             json::object{
                 {"chat_stamp_model", json::array{row(1, "stamp_hello", 1, 0, 0), row(2, "stamp_thanks", 1, 0, 0),
                                                  row(3, "stamp_cheer", 1, 0, 0), row(4, "stamp_laugh", 0, 0, 0),
                                                  row(5, "stamp_bye", 1, 1, 2), row(6, "stamp_laugh", 1, 0, 0)}}}}};
    });
    server.sample([](json::object& account, SampleContext& s) {
        account["chat_channel"] = s.veteran() ? 3 : 0;
        account["player_chat_stamp"] = json::object{{"player_id", intAt(objectAt(account, "player"), "id")},
                                                    {"chat_stamp_list", s.veteran() ? "1 2 3 4 5" : "1"}};
        json::array blocked;
        if (s.veteran()) blocked.push_back(json::object{{"id", 7002}, {"name", playerName(7002)}});
        account["chat_block_list"] = std::move(blocked);
    });
    server.on("chat/chat_list", [](Call& call) {
        call.flagOr("is_new", false);
        answer(call, call.integer("chat_channel_id"));
    });
    server.on("chat/send_chat", [](Call& call) {
        int64_t channel = sendingChannel(call);
        chatSay(call, channel, json::object{{"message", textOf(call, "msg")}, {"action_type", "Message"}});
        answer(call, channel);
    });
    server.on("chat/send_chat_stamp", [](Call& call) {
        int64_t channel = sendingChannel(call);
        sendStampLine(call, channel);
        answer(call, channel);
    });
    // The language chat is one more channel, keyed by the language.
    constexpr int64_t kLanguageChannel = -1;
    server.on("chat/language_chat_list", [](Call& call) {
        call.text("key");
        answer(call, kLanguageChannel);
    });
    server.on("chat/language_send_chat", [](Call& call) {
        call.text("key");
        chatSay(call, kLanguageChannel, json::object{{"message", textOf(call, "msg")}, {"action_type", "Message"}});
        answer(call, kLanguageChannel);
    });
    server.on("chat/language_send_chat_stamp", [](Call& call) {
        call.text("key");
        sendStampLine(call, kLanguageChannel);
        answer(call, kLanguageChannel);
    });
    server.on("chat/change_chat_channel", [](Call& call) {
        if (auto channel = call.optionalInteger("change_channel_id")) {
            if (*channel < 1 || *channel > kMaxChannel) call.refuse(406, "invalid_channel");
            call.account()["chat_channel"] = *channel;
        } else {
            call.text("key");
        }
    });
    server.on("chat/guild_chat_list", [](Call& call) {
        auto& record = myGuildBoardRecord(call);
        call.flagOr("is_new", false);
        call.reply["message_all"] = guildBoardOf(record);
    });
    server.on("chat/send_guild_chat", [](Call& call) {
        auto& record = myGuildBoardRecord(call);
        tellGuild(call, record, "Message", json::object{{"message", textOf(call, "msg")}});
        call.reply["message_all"] = guildBoardOf(record);
    });
    server.on("chat/send_guild_chat_stamp", [](Call& call) {
        auto& record = myGuildBoardRecord(call);
        tellGuild(call, record, "Stamp", json::object{{"target_name_1", std::to_string(ownedStamp(call))}});
        call.reply["message_all"] = guildBoardOf(record);
    });
    server.on("chat/block", [](Call& call) { block(call, call.integer("blocked_player_id")); });
    server.on("chat/unblock", [](Call& call) {
        int64_t id = call.integer("unblocked_player_id");
        auto& list = blockList(call);
        auto at = std::find_if(list.begin(), list.end(), [id](auto& v) { return intAt(v.as_object(), "id") == id; });
        if (at == list.end()) call.refuse(406, "not_blocked_player");
        list.erase(at);
        call.reply["player_name_view_list"] = list;
    });
    // A report is kept for the moderators and blocks the player for the reporter.
    server.on("chat/report", [](Call& call) {
        int64_t id = call.integer("reported_player_id");
        arrayAt(call.notes(), "chat_reports")
            .push_back(json::object{{"player_id", id}, {"message", call.textOr("message", "")}, {"at", call.now()}});
        block(call, id);
    });
}

}  // namespace sandbox
