// The guild actions of the game server: founding, finding, joining and leaving guilds, running one (roles,
// settings, name, requests), its research, teamworks, lobby states, the day's attendance and the guild missions.
// A refusal changes nothing.
#include <algorithm>
#include <cctype>
#include <string>

#include "guild/GuildRules.h"

namespace sandbox {
namespace {

// A guild record holds "guild" (the guild's own fields) and the arrays "members", "research",
// "teamworks" and "requests", as createGuild builds it. The accessors return references into the
// stored record, so a write through them changes the guild itself; at() throws when a part is
// missing.
json::object& guildOf(json::object& record) { return record.at("guild").as_object(); }
// The caller is not in this array: their own row comes from myMemberRow, and publicMembers joins
// the two. Code that counts or searches members has to reckon with that.
json::array& membersOf(json::object& record) { return record.at("members").as_array(); }

// Gives the caller's guild record or refuses. The dereference relies on refuse not returning, as
// do the other lookups here that refuse on a miss. Some handlers call it for the refusal alone and
// drop the result.
json::object& myGuild(Call& call) {
    auto* record = myGuildRecord(call);
    if (!record) call.refuse(406, "not_join_guild");
    return *record;
}

// A row without a position counts as a plain member, so a missing field never gives guild rights.
std::string position(const json::object& row) { return textAt(row, "position", "member"); }
bool isManager(const json::object& row) { return position(row) == "master" || position(row) == "subMaster"; }

// Passes the master and the sub-masters. It reads only the caller's own row and does not check
// that they are in a guild, so handlers call myGuild first.
void requireManager(Call& call) {
    if (!isManager(myMemberRow(call))) call.refuse(406, "not_guild_manager");
}
void requireMaster(Call& call) {
    if (position(myMemberRow(call)) != "master") call.refuse(406, "not_guild_master");
}

// Returns the requested admission mode if it is one of the four known words, matched with exact
// case. join later demands "Instant" and sendJoin "Apply"; with the other two, neither way in is
// open.
std::string acceptOf(Call& call) {
    std::string accept = call.text("is_accept");
    for (const char* known : {"NONE", "Instant", "Apply", "Reject"})
        if (accept == known) return accept;
    call.refuse(400, "invalid_parameter");
}

std::string lower(std::string s) {
    // The unsigned char parameter matters: std::tolower is undefined for negative values, which
    // bytes of non-ASCII text can be where char is signed. The change is made byte by byte, so a
    // multibyte character is not folded as a whole.
    std::transform(s.begin(), s.end(), s.begin(), [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return s;
}

/// The bytes a guild name has, and a search for one: every guild can be found by its whole name.
constexpr size_t kMinNameBytes = 4, kMaxNameBytes = 16;

// Compares names without regard to case, so "Star" and "STAR" clash. The guild with the id in
// except is passed over, which lets a guild keep its own name in another case.
bool nameTaken(Call& call, const std::string& name, int64_t except) {
    for (auto& g : arrayAt(call.notes(), "guild_world")) {
        auto& guild = g.as_object().at("guild").as_object();
        if (intAt(guild, "id") != except && lower(textAt(guild, "name")) == lower(name)) return true;
    }
    return false;
}

// Shared by founding and renaming. The empty name is tested before the length so that it gets its
// own refusal. Lengths are in bytes: a name of two characters that take three bytes each in UTF-8
// has 6 and passes.
void checkName(Call& call, const std::string& name, int64_t except) {
    if (name.empty()) call.refuse(406, "no_guild_name");
    if (name.size() < kMinNameBytes || name.size() > kMaxNameBytes) call.refuse(406, "invalid_guild_name");
    if (nameTaken(call, name, except)) call.refuse(406, "duplicate_guild_name");
}

/// The founding's conditions: no guild yet, the level, a usable name and intro, existing emblem pieces.
void checkFounding(Call& call) {
    if (myGuildRecord(call)) call.refuse(406, "already_join_guild");
    if (intAt(call.state("player"), "level") < kGuildCreateLevel) call.refuse(406, "not_enough_level");
    // The exception 0 matches no guild made by createGuild, whose ids start at 500, so the name is
    // compared with those of all of them.
    checkName(call, call.text("name"), 0);
    std::string intro = call.text("intro");
    if (intro.empty()) call.refuse(406, "no_guild_intro");
    if (intro.size() > 200) call.refuse(406, "invalid_guild_intro");
    int64_t frame = call.integer("frame_id"), thumb = call.integer("thumb_id");
    if (frame < 1 || frame > 6 || thumb < 1 || thumb > 8) call.refuse(406, "invalid_emblem");
    // Called only for its refusal: an unknown admission mode has to fail here, before createGuild
    // takes the price.
    acceptOf(call);
}

// The player's own copies of their open join requests. Each has a twin with the same id in the
// target guild's "requests", and sendJoin and cancelJoinRequest change both lists together.
json::array& myRequests(Call& call) { return arrayAt(call.notes(), "guild_my_requests"); }

// Turns the caller's own row into a membership of this guild, for founders and for those who join
// at once. The record's "members" array is left alone because the caller's row is kept outside it.
// Callers must have done their checks already; nothing is refused here.
void joinRecord(Call& call, json::object& record, const char* role) {
    auto& me = myMemberRow(call);
    me["guild_id"] = intAt(guildOf(record), "id");
    me["position"] = role;
    me["join_at"] = call.now();
    // Zero marks no attendance yet, so the first reload with "check_attendance" in the new guild
    // pays even on the day of joining.
    me["attendance_at"] = 0;
    me["teamwork_count"] = kGuildTeamworkJoins;
    me["lobby_state_id"] = 0;
    tellGuild(call, record, "Join", json::object{{"target_name_1", textAt(call.state("player"), "name")}});
    // Requests to other guilds end with the join.
    for (auto& g : arrayAt(call.notes(), "guild_world")) {
        // Goes through every guild of the world, since the requests may lie with several of them.
        // They are matched by player id, so no request ids are needed.
        auto& requests = g.as_object().at("requests").as_array();
        int64_t mine = intAt(me, "player_id");
        requests.erase(std::remove_if(requests.begin(), requests.end(),
                                      [&](auto& r) { return intAt(r.as_object(), "player_id") == mine; }),
                       requests.end());
    }
    myRequests(call).clear();
    // A new member meets the day's missions.
    auto& missions = call.list("guild_mission_list");
    // Filled only when empty: a player who leaves and joins again keeps the states of the
    // missions, so one already claimed today cannot be claimed again by changing guilds.
    if (missions.empty())
        for (int d = 1; d <= 5; ++d)
            missions.push_back(json::object{{"difficulty", std::to_string(d)}, {"mission_id", d}, {"state", "Ready"}});
}

// Ends the membership by clearing the caller's row. No guild record needs changing, as the row was
// never in "members". The time written to rejoin_at is what checkJoinable holds against the next
// join.
void leaveRecord(Call& call) {
    auto& me = myMemberRow(call);
    me["guild_id"] = 0;
    me["position"] = "member";
    me["rejoin_at"] = call.now() + kGuildRejoinWait;
    me["lobby_state_id"] = 0;
}

/// Moves a guild's experience and level together.
void addGuildExp(json::object& guild, int amount) {
    // Experience is a running total that is not reduced on a level up, so guildLevelExp(level + 1)
    // is compared with the whole sum. One large gain can pass several levels in the loop, and at
    // the last level the total still grows.
    int64_t exp = intAt(guild, "exp") + amount;
    guild["exp"] = exp;
    int level = static_cast<int>(intAt(guild, "level", 1));
    while (level < kGuildLastLevel && exp >= guildLevelExp(level + 1)) ++level;
    guild["level"] = level;
}

// Finds another member of the guild by player id. The caller's own id is refused as not found,
// because their row is not in the array; promote, delegate and deport therefore cannot be aimed at
// oneself. The reference is valid only until the array changes.
json::object& memberOf(Call& call, json::object& record, int64_t playerId) {
    for (auto& m : membersOf(record))
        if (intAt(m.as_object(), "player_id") == playerId) return m.as_object();
    call.refuse(406, "not_found_member");
}

// Builds the full member list as copies. The caller's row is put first, but only if their guild_id
// is this guild's; for a foreign guild the stored members are the whole list.
json::array publicMembers(Call& call, json::object& record) {
    json::array out;
    if (intAt(myMemberRow(call), "guild_id") == intAt(guildOf(record), "id")) out.push_back(myMemberRow(call));
    for (auto& m : membersOf(record)) out.push_back(m);
    return out;
}

json::object publicGuild(Call& call, json::object& record) {
    // A copy on purpose: the member count and capacity added below are worked out for each reply
    // and must not end up in the stored guild.
    json::object guild = guildOf(record);
    // Counted through publicMembers so that the caller is included in their own guild: a master
    // with four stored members gives 5.
    guild["member"] = static_cast<int64_t>(publicMembers(call, record).size());
    int level = static_cast<int>(intAt(guild, "level", 1));
    guild["max_member"] = guildCapacity(level);
    return guild;
}

void replyMyRequests(Call& call) { call.reply["my_request_list"] = myRequests(call); }

// ---- founding and finding

void checkValid(Call& call) { checkFounding(call); }

void createGuild(Call& call) {
    // Checked again here because guild/check_valid is a separate request and proves nothing about
    // this one. All conditions come before the spending.
    checkFounding(call);
    call.spend("Cash", 0, Amount(kGuildCreatePrice));
    auto& notes = call.notes();
    // Ids start at 500 and go up by one: with no serial yet, max(500, 1) gives 500, and the next
    // founding gives 501. The serial is kept apart from the guild list, so the id of a disbanded
    // guild is not used again.
    int64_t id = std::max<int64_t>(500, intAt(notes, "guild_serial") + 1);
    notes["guild_serial"] = id;
    auto& player = call.state("player");
    json::object guild{{"id", id},
                       {"name", call.text("name")},
                       {"leader_id", intAt(player, "id")},
                       {"leader_name", textAt(player, "name")},
                       {"frame_id", call.integer("frame_id")},
                       {"thumb_id", call.integer("thumb_id")},
                       {"frame_list", ""},
                       {"thumb_list", ""},
                       {"intro", call.text("intro")},
                       {"guild_accept", acceptOf(call)},
                       {"level", 1},
                       {"exp", 0},
                       {"fame", 0},
                       {"notice", ""},
                       {"create_at", call.now()},
                       {"fame_rank", -1},
                       {"boss_rank", -1},
                       {"total_teamwork", 0},
                       {"next_name_change_at", 0}};
    // The founder is not put into "members"; joinRecord makes their own row the master's.
    arrayAt(notes, "guild_world")
        .push_back(json::object{{"guild", guild},
                                {"members", json::array{}},
                                {"research", json::array{}},
                                {"teamworks", json::array{}},
                                {"requests", json::array{}}});
    // The record is looked up again because push_back stored a copy of the local guild object. The
    // lookup has to find it, since it was added just above, so the pointer is used without a
    // check.
    joinRecord(call, *guildRecord(call, id), "master");
    call.count("GuildJoin");
    replyGuild(call);
    call.reply["player"] = player;
}

void recommendList(Call& call) {
    json::array list;
    // A player without a guild has guild_id 0 after leaving, which excludes no guild founded here;
    // otherwise their own guild is left out.
    int64_t mine = intAt(myMemberRow(call), "guild_id");
    for (auto& g : arrayAt(call.notes(), "guild_world")) {
        auto& record = g.as_object();
        // The first ten other guilds in stored order, with no ranking and no filter on free places
        // or admission mode.
        if (intAt(guildOf(record), "id") != mine && list.size() < 10) list.push_back(publicGuild(call, record));
    }
    call.reply["player_guild"] = myMemberRow(call);
    replyMyRequests(call);
    call.reply["guild_list"] = list;
}

void searchGuilds(Call& call) {
    std::string name = call.text("name");
    // The same bounds as for a guild name. A shorter text could match too widely, and a longer one
    // could match no name that checkName lets through.
    if (name.size() < kMinNameBytes || name.size() > kMaxNameBytes) call.refuse(406, "invalid_search_length");
    json::array list;
    for (auto& g : arrayAt(call.notes(), "guild_world")) {
        auto& record = g.as_object();
        // Matches any part of the name without regard to case: "star" finds "MorningStars". The
        // caller's own guild can appear here, unlike in recommendList.
        if (lower(textAt(guildOf(record), "name")).find(lower(name)) != std::string::npos)
            list.push_back(publicGuild(call, record));
    }
    call.reply["player_guild"] = myMemberRow(call);
    call.reply["guild_list"] = list;
}

void guildInfo(Call& call) {
    int64_t id = call.integer("guild_id");
    auto* record = guildRecord(call, id);
    // A guild of the rankings is shown too, though no list of the world leads to it.
    json::object ranked = record ? json::object{} : rankedGuildRecord(id, call.now());
    // The pointer now refers to the local object, which lives until the handler returns. The
    // replies below take copies, so nothing keeps pointing to it.
    if (!record && !ranked.empty()) record = &ranked;
    if (!record) call.refuse(406, "not_found_guild");
    call.reply["target_guild"] = publicGuild(call, *record);
    call.reply["target_guild_member_list"] = publicMembers(call, *record);
    call.reply["target_guild_research_list"] = record->at("research");
}

// publishGuild comes first, before the player's own row and state are put into the reply.
void refreshPlayer(Call& call) {
    publishGuild(call);
    call.reply["player_guild"] = myMemberRow(call);
    call.reply["player"] = call.state("player");
}

/// The whole own guild; asked with "check_attendance", the first reload of a game day pays the attendance.
void reload(Call& call) {
    auto& record = myGuild(call);
    bool attend = call.flag("check_attendance");
    auto& me = myMemberRow(call);
    // Compares game days, not elapsed time: an attendance shortly before the day changes and
    // another shortly after it both pay, while a second one on the same day does not.
    if (attend && ServerClock::dayOf(intAt(me, "attendance_at")) != ServerClock::dayOf(call.now())) {
        me["attendance_at"] = call.now();
        // The level is read before the guild gains its experience, so a level reached by this
        // attendance raises the pay only from the next one. At level 3 the caller gets 20 + 5 * 3
        // = 35 contribution.
        int level = static_cast<int>(intAt(guildOf(record), "level", 1));
        call.grant("GuildContribution", 0, Amount(20 + 5 * level));
        call.grant("GuildCoin", 0, Amount(30));
        addGuildExp(guildOf(record), 10);
        call.reply["get_reward"] = true;
    }
    replyGuild(call);
    call.reply["guild_teamwork_list"] = record.at("teamworks");
    call.reply["request_list"] = record.at("requests");
    call.reply["player_guild_mission_list"] = call.list("guild_mission_list");
}

// ---- joining and leaving

json::object& targetGuild(Call& call) {
    auto* record = guildRecord(call, call.integer("guild_id"));
    if (!record) call.refuse(406, "not_found_guild");
    return *record;
}

// The conditions common to joining at once and sending a request. Because the caller is in no
// guild at this point, the member count taken from publicGuild covers just the stored members.
void checkJoinable(Call& call, json::object& record) {
    if (myGuildRecord(call)) call.refuse(406, "already_join_guild");
    // rejoin_at is the time from which joining is allowed again, so the wait is over once now
    // reaches it.
    if (intAt(myMemberRow(call), "rejoin_at") > call.now()) call.refuse(406, "rejoin_wait");
    auto guild = publicGuild(call, record);
    if (intAt(guild, "member") >= intAt(guild, "max_member")) call.refuse(406, "guild_member_full");
}

void join(Call& call) {
    auto& record = targetGuild(call);
    checkJoinable(call, record);
    if (textAt(guildOf(record), "guild_accept") != "Instant") call.refuse(406, "not_instant_guild");
    joinRecord(call, record, "member");
    call.count("GuildJoin");
    replyGuild(call);
    call.reply["player"] = call.state("player");
    call.reply["guild_teamwork_list"] = record.at("teamworks");
}

void sendJoin(Call& call) {
    auto& record = targetGuild(call);
    checkJoinable(call, record);
    auto& guild = guildOf(record);
    if (textAt(guild, "guild_accept") != "Apply") call.refuse(406, "not_apply_guild");
    // The duplicate check comes before the limit, so a player with three open requests who asks
    // one of those guilds again is told of the repeat rather than the limit.
    auto& mine = myRequests(call);
    for (auto& r : mine)
        if (intAt(r.as_object(), "guild_id") == intAt(guild, "id")) call.refuse(406, "already_request_guild");
    if (mine.size() >= 3) call.refuse(406, "max_request_count");
    auto& notes = call.notes();
    int64_t id = std::max<int64_t>(100, intAt(notes, "guild_request_serial") + 1);
    notes["guild_request_serial"] = id;
    auto& me = myMemberRow(call);
    // A snapshot of the player and the guild at the time of sending. accept builds the new
    // member's row from it alone, so a level gained later does not show there.
    json::object request{{"id", id},
                         {"guild_id", intAt(guild, "id")},
                         {"player_id", intAt(me, "player_id")},
                         {"tag", intAt(call.state("player"), "tag")},
                         {"player_name", textAt(me, "player_name")},
                         {"player_level", intAt(call.state("player"), "level")},
                         {"send_at", call.now()},
                         {"captain_view", me.contains("captain_view") ? me["captain_view"] : json::object{}},
                         {"guild_name", textAt(guild, "name")},
                         {"guild_level", intAt(guild, "level")},
                         {"frame_id", intAt(guild, "frame_id")},
                         {"thumb_id", intAt(guild, "thumb_id")}};
    mine.push_back(request);
    // The second copy, for the guild's managers. Both carry the same id, by which
    // cancelJoinRequest removes the pair.
    record.at("requests").as_array().push_back(request);
    replyMyRequests(call);
}

void cancelJoinRequest(Call& call) {
    int64_t id = call.integer("request_id");
    auto& mine = myRequests(call);
    auto it = std::find_if(mine.begin(), mine.end(), [&](auto& r) { return intAt(r.as_object(), "id") == id; });
    if (it == mine.end()) call.refuse(406, "not_found_request");
    // The guild may have been disbanded since the request was sent; then only the player's own
    // entry is left to remove.
    if (auto* record = guildRecord(call, intAt(it->as_object(), "guild_id"))) {
        auto& requests = record->at("requests").as_array();
        requests.erase(
            std::remove_if(requests.begin(), requests.end(), [&](auto& r) { return intAt(r.as_object(), "id") == id; }),
            requests.end());
    }
    // The iterator is still valid, since the erasure above was in the guild's array and not in
    // this one.
    mine.erase(it);
    replyMyRequests(call);
}

// Removes a request from the guild's list and hands it over, for both accept and reject. Managers
// only; the check stands here so that neither handler can miss it.
json::object takeRequest(Call& call, json::object& record) {
    requireManager(call);
    int64_t id = call.integer("request_id");
    auto& requests = record.at("requests").as_array();
    auto it = std::find_if(requests.begin(), requests.end(), [&](auto& r) { return intAt(r.as_object(), "id") == id; });
    if (it == requests.end()) call.refuse(406, "not_found_request");
    // Copied before the erase, which destroys the stored element and would leave a reference
    // dangling.
    json::object request = it->as_object();
    requests.erase(it);
    return request;
}

void accept(Call& call) {
    auto& record = myGuild(call);
    json::object request = takeRequest(call, record);
    // The request stores no capacity, so room is checked again now: the guild may have filled up
    // since it was sent. The caller belongs to this guild and is counted.
    auto guild = publicGuild(call, record);
    if (intAt(guild, "member") >= intAt(guild, "max_member")) call.refuse(406, "guild_member_full");
    // login_at starts at now, which matters if this member later becomes master: dismiss measures
    // absence from that field.
    json::object row{{"player_id", intAt(request, "player_id")},
                     {"player_name", textAt(request, "player_name")},
                     {"player_level", intAt(request, "player_level")},
                     {"tag", intAt(request, "tag")},
                     {"guild_id", intAt(guildOf(record), "id")},
                     {"position", "member"},
                     {"join_at", call.now()},
                     {"login_at", call.now()},
                     {"teamwork_count", kGuildTeamworkJoins},
                     {"captain_view", request.contains("captain_view") ? request["captain_view"] : json::object{}}};
    membersOf(record).push_back(row);
    replyGuild(call);
    call.reply["request_list"] = record.at("requests");
}

void reject(Call& call) {
    auto& record = myGuild(call);
    takeRequest(call, record);
    replyGuild(call);
    call.reply["request_list"] = record.at("requests");
}

void rejectAll(Call& call) {
    auto& record = myGuild(call);
    requireManager(call);
    record.at("requests").as_array().clear();
    replyGuild(call);
}

void leave(Call& call) {
    myGuild(call);
    // A guild must not be left without a master. The master first hands over through delegate, or
    // ends the guild with breakGuild.
    if (position(myMemberRow(call)) == "master") call.refuse(406, "master_cannot_leave");
    leaveRecord(call);
    publishGuild(call);
    call.reply["player_guild"] = myMemberRow(call);
    call.reply["player"] = call.state("player");
}

void breakGuild(Call& call) {
    auto& record = myGuild(call);
    requireMaster(call);
    // "members" lacks the caller, so empty means that the master is the last one left.
    if (!membersOf(record).empty()) call.refuse(406, "guild_member_exist");
    // Taken while the record still exists. The erase below destroys it, and the record reference
    // must not be used after that.
    int64_t id = intAt(guildOf(record), "id");
    // The master gets the same wait before joining again as anyone who leaves.
    leaveRecord(call);
    auto& world = arrayAt(call.notes(), "guild_world");
    world.erase(std::remove_if(world.begin(), world.end(),
                               [&](auto& g) { return intAt(g.as_object().at("guild").as_object(), "id") == id; }),
                world.end());
    publishGuild(call);
    call.reply["player_guild"] = myMemberRow(call);
    call.reply["player"] = call.state("player");
}

// ---- members

int subMasters(json::object& record) {
    // Counts the stored members only. That is the full number for promote, where the caller is the
    // master and so no sub-master.
    int n = 0;
    for (auto& m : membersOf(record))
        if (position(m.as_object()) == "subMaster") ++n;
    return n;
}

void promote(Call& call) {
    auto& record = myGuild(call);
    requireMaster(call);
    auto& target = memberOf(call, record, call.integer("target_id"));
    // Only plain members can rise, so promoting a sub-master again is refused before the limit is
    // looked at.
    if (position(target) != "member") call.refuse(406, "invalid_position");
    if (subMasters(record) >= kGuildMaxSubMasters) call.refuse(406, "max_sub_master");
    target["position"] = "subMaster";
    replyGuild(call);
}

void demote(Call& call) {
    auto& record = myGuild(call);
    requireMaster(call);
    auto& target = memberOf(call, record, call.integer("target_id"));
    if (position(target) != "subMaster") call.refuse(406, "invalid_position");
    target["position"] = "member";
    replyGuild(call);
}

void delegate(Call& call) {
    auto& record = myGuild(call);
    requireMaster(call);
    auto& target = memberOf(call, record, call.integer("target_id"));
    // The old master drops to plain member, not to sub-master, so the sub-master limit needs no
    // check. If the target was a sub-master, that place becomes free.
    target["position"] = "master";
    myMemberRow(call)["position"] = "member";
    // The guild keeps its own copy of the leader's id and name, which must follow each change of
    // master; dismiss does the same.
    guildOf(record)["leader_id"] = intAt(target, "player_id");
    guildOf(record)["leader_name"] = textAt(target, "player_name");
    replyGuild(call);
}

/// A sub-master takes over a master who has not played for a week.
void dismiss(Call& call) {
    auto& record = myGuild(call);
    if (position(myMemberRow(call)) != "subMaster") call.refuse(406, "not_guild_sub_master");
    // The caller is a sub-master, so the master must be among the stored members. If none is
    // found, the takeover is refused just as with an active master.
    json::object* master = nullptr;
    for (auto& m : membersOf(record))
        if (position(m.as_object()) == "master") master = &m.as_object();
    // Allowed from exactly seven days after the last login: at six days and 23 hours the sum is
    // still ahead of now and the call is refused.
    if (!master || intAt(*master, "login_at") + 7 * ServerClock::kDay > call.now())
        call.refuse(406, "master_is_active");
    (*master)["position"] = "member";
    myMemberRow(call)["position"] = "master";
    guildOf(record)["leader_id"] = intAt(myMemberRow(call), "player_id");
    guildOf(record)["leader_name"] = textAt(myMemberRow(call), "player_name");
    replyGuild(call);
}

void deport(Call& call) {
    auto& record = myGuild(call);
    requireManager(call);
    int64_t id = call.integer("target_id");
    auto& target = memberOf(call, record, id);
    // The master can expel anyone else, a sub-master plain members only. This must come before the
    // erase, as target refers into the array that is about to shift.
    if (position(target) == "master" || (position(target) == "subMaster" && position(myMemberRow(call)) != "master"))
        call.refuse(406, "invalid_position");
    auto& members = membersOf(record);
    members.erase(std::remove_if(members.begin(), members.end(),
                                 [&](auto& m) { return intAt(m.as_object(), "player_id") == id; }),
                  members.end());
    replyGuild(call);
}

// ---- settings

void changeEmblem(Call& call) {
    auto& record = myGuild(call);
    requireManager(call);
    int64_t frame = call.integer("frame_id"), thumb = call.integer("thumb_id");
    auto& guild = guildOf(record);
    int level = static_cast<int>(intAt(guild, "level", 1));
    // The list holds ids separated by spaces. Padding both sides makes the match whole: looking
    // for 6 in "16 8" searches " 16 8 " for " 6 " and finds nothing, where a plain search would
    // hit the 16.
    auto owns = [](const std::string& list, int64_t id) {
        return (" " + list + " ").find(" " + std::to_string(id) + " ") != std::string::npos;
    };
    if (frame < 1 || frame > 6 || thumb < 1 || thumb > 8) call.refuse(406, "invalid_emblem");
    // Some pieces open with the guild's level: frame 4 at level 3, frame 5 at level 5, thumb 6 at
    // level 2 and thumb 7 at level 6.
    if ((frame == 4 && level < 3) || (frame == 5 && level < 5) || (thumb == 6 && level < 2) ||
        (thumb == 7 && level < 6))
        call.refuse(406, "need_guild_level");
    // Frame 6 and thumb 8 depend on ownership instead of level: their id must be in the guild's
    // own list.
    if ((frame == 6 && !owns(textAt(guild, "frame_list"), 6)) || (thumb == 8 && !owns(textAt(guild, "thumb_list"), 8)))
        call.refuse(406, "not_owned_emblem");
    guild["frame_id"] = frame;
    guild["thumb_id"] = thumb;
    replyGuild(call);
}

void changeInfo(Call& call) {
    auto& record = myGuild(call);
    requireManager(call);
    std::string intro = call.text("intro");
    if (intro.size() > 200) call.refuse(406, "invalid_guild_intro");
    guildOf(record)["intro"] = intro;
    guildOf(record)["guild_accept"] = acceptOf(call);
    replyGuild(call);
}

void changeNotice(Call& call) {
    auto& record = myGuild(call);
    requireManager(call);
    std::string notice = call.text("notice");
    // The limit is in bytes. An empty text passes and clears the notice.
    if (notice.size() > 120) call.refuse(406, "invalid_guild_notice");
    guildOf(record)["notice"] = notice;
    replyGuild(call);
}

void changeName(Call& call) {
    auto& record = myGuild(call);
    requireMaster(call);
    auto& guild = guildOf(record);
    if (intAt(guild, "next_name_change_at") > call.now()) call.refuse(406, "name_change_wait");
    std::string name = call.text("name");
    // Only the exact same name is refused here. Going from "Star" to "STAR" is a real change and
    // passes checkName, because the guild's own id is the exception there.
    if (name == textAt(guild, "name")) call.refuse(406, "same_guild_name");
    checkName(call, name, intAt(guild, "id"));
    // Paid only after the wait and the name have been checked. The field set below holds the time
    // from which the next change is allowed, not the time of this one.
    call.spend("Cash", 0, Amount(kGuildNameChangePrice));
    guild["name"] = name;
    guild["next_name_change_at"] = call.now() + kGuildRenameWait;
    replyGuild(call);
}

// ---- teamworks, research, lobby

std::vector<int64_t> slotsOf(const json::object& teamwork) {
    // Starts with three free slots, 0 meaning free, so short or empty data leaves the rest free:
    // "42" gives 42, 0, 0 and "42,,7" gives 42, 0, 7. Anything after a third comma is ignored, and
    // text that is no number makes std::stoll throw.
    std::vector<int64_t> slots(3, 0);
    std::string data = textAt(teamwork, "data");
    size_t start = 0;
    for (int i = 0; i < 3 && start <= data.size(); ++i) {
        size_t end = data.find(',', start);
        if (end == std::string::npos) end = data.size();
        if (end > start) slots[i] = std::stoll(data.substr(start, end - start));
        start = end + 1;
    }
    return slots;
}

// The reverse of slotsOf. It reads three elements without a check, so the vector must have at
// least that many.
std::string packSlots(const std::vector<int64_t>& slots) {
    return std::to_string(slots[0]) + "," + std::to_string(slots[1]) + "," + std::to_string(slots[2]);
}

void makeTeamwork(Call& call) {
    auto& record = myGuild(call);
    auto& me = myMemberRow(call);
    // teamwork_create_at on the member's row is the time from which the next one may be made; the
    // field of the same name on the teamwork is when it was made.
    if (intAt(me, "teamwork_create_at") > call.now()) call.refuse(406, "teamwork_create_wait");
    auto& notes = call.notes();
    int64_t id = std::max<int64_t>(100, intAt(notes, "guild_teamwork_serial") + 1);
    notes["guild_teamwork_serial"] = id;
    json::object teamwork{{"id", id},
                          {"guild_id", intAt(guildOf(record), "id")},
                          {"create_id", intAt(me, "player_id")},
                          {"create_name", textAt(me, "player_name")},
                          {"create_at", call.now()},
                          {"expire_at", call.now() + kGuildTeamworkLength},
                          {"data", std::to_string(intAt(me, "player_id")) + ",0,0"},
                          {"expire", false}};
    record.at("teamworks").as_array().push_back(teamwork);
    tellGuild(call, record, "Teamwork",
              json::object{{"target_name_1", textAt(me, "player_name")}, {"teamwork_id", id}});
    me["teamwork_create_at"] = call.now() + kGuildTeamworkWait;
    call.grant("GuildContribution", 0, Amount(30));
    replyGuild(call);
    call.reply["teamwork"] = teamwork;
}

void joinTeamwork(Call& call) {
    auto& record = myGuild(call);
    auto& me = myMemberRow(call);
    int64_t id = call.integer("teamwork_id"), mine = intAt(me, "player_id");
    json::object* teamwork = nullptr;
    for (auto& t : record.at("teamworks").as_array())
        if (intAt(t.as_object(), "id") == id) teamwork = &t.as_object();
    if (!teamwork) call.refuse(406, "not_found_teamwork");
    if (intAt(me, "teamwork_count") < 1) call.refuse(406, "lack_teamwork_count");
    // Either the flag or the passed time ends a teamwork. The time is tested as well because an
    // old one may not carry the flag yet; at expire_at itself it is already over.
    if ((*teamwork)["expire"].as_bool() || intAt(*teamwork, "expire_at") <= call.now())
        call.refuse(406, "expired_teamwork");
    if (intAt(me, "teamwork_join_at") > call.now()) call.refuse(406, "teamwork_join_wait");
    auto slots = slotsOf(*teamwork);
    if (std::find(slots.begin(), slots.end(), mine) != slots.end()) call.refuse(406, "already_join_teamwork");
    // The first 0 is the free slot. The iterator writes straight into the vector, which is then
    // packed back into the stored text.
    auto free = std::find(slots.begin(), slots.end(), 0);
    if (free == slots.end()) call.refuse(406, "teamwork_member_full");
    *free = mine;
    (*teamwork)["data"] = packSlots(slots);
    me["teamwork_count"] = intAt(me, "teamwork_count") - 1;
    call.grant("GuildCoin", 0, Amount(20));
    // True for the join that takes the last slot. It happens once for a teamwork, since a full one
    // refuses further joins, so the guild's total and its 30 experience are not counted twice.
    if (std::find(slots.begin(), slots.end(), 0) == slots.end()) {
        auto& guild = guildOf(record);
        guild["total_teamwork"] = intAt(guild, "total_teamwork") + 1;
        addGuildExp(guild, 30);
    }
    replyGuild(call);
    call.reply["guild_teamwork_list"] = record.at("teamworks");
}

// Puts the caller's contribution into one of the guild's researches. Any member may do so, as no
// role is asked for. Progress is kept per research and starts from zero again at each level.
void research(Call& call) {
    auto& record = myGuild(call);
    int64_t id = call.integer("research_id"), amount = call.integer("amount");
    // The id is checked against the known ones first, before it is passed to the unlock and cost
    // functions.
    if (std::find(std::begin(kGuildResearchIds), std::end(kGuildResearchIds), id) == std::end(kGuildResearchIds))
        call.refuse(406, "not_found_research");
    if (intAt(guildOf(record), "level", 1) < guildResearchUnlock(static_cast<int>(id)))
        call.refuse(406, "research_locked");
    if (amount < 1) call.refuse(406, "invalid_amount");
    auto& states = record.at("research").as_array();
    json::object* state = nullptr;
    for (auto& r : states)
        if (intAt(r.as_object(), "research_id") == id) state = &r.as_object();
    if (!state) {
        // A research has no entry until someone first contributes. The pointer is taken after
        // push_back, which may move the array's elements.
        states.push_back(
            json::object{{"guild_id", intAt(guildOf(record), "id")}, {"research_id", id}, {"level", 0}, {"exp", 0}});
        state = &states.back().as_object();
    }
    int level = static_cast<int>(intAt(*state, "level"));
    int need = guildResearchNeed(static_cast<int>(id), level);
    // A negative need means that there is no further level.
    if (need < 0) call.refuse(406, "research_max_level");
    // Cuts the amount to what the level still lacks, so nothing is overpaid and one call gains at
    // most one level. With need 100, exp 80 and amount 50, only 20 is spent, the level rises and
    // exp returns to 0.
    amount = std::min<int64_t>(amount, need - intAt(*state, "exp"));
    call.spend("GuildContribution", 0, Amount(amount));
    int64_t exp = intAt(*state, "exp") + amount;
    if (exp >= need) {
        (*state)["level"] = level + 1;
        exp = 0;
    }
    (*state)["exp"] = exp;
    call.reply["player_guild"] = myMemberRow(call);
    call.reply["guild_research"] = json::array{*state};
}

void changeLobbyState(Call& call) {
    myGuild(call);
    int64_t state = call.integer("state");
    // Both ends are allowed; 0 is the state that joining and leaving set.
    if (state < 0 || state > kGuildLobbyStates) call.refuse(406, "invalid_lobby_state");
    myMemberRow(call)["lobby_state_id"] = state;
    call.reply["player_guild"] = myMemberRow(call);
}

// ---- guild missions

/// The guild's missions and the player's mission manager, whose next daily reset the missions tab counts down to.
void missionRefresh(Call& call) {
    call.reply["player_guild_mission_list"] = call.list("guild_mission_list");
    // An account without a mission manager gets a reply that lacks the field instead of an empty
    // one.
    if (auto* manager = call.readAccount().if_contains("mission_manager")) call.reply["mission_manager"] = *manager;
}

// Claims the reward of a finished mission. The state goes from Ready to CanClear by the day's
// counts and from there to Clear here, so a second claim on the same day is refused.
void missionClear(Call& call) {
    myGuild(call);
    int64_t id = call.integer("mission_id");
    for (auto& m : call.list("guild_mission_list")) {
        auto& mission = m.as_object();
        if (intAt(mission, "mission_id") != id) continue;
        if (textAt(mission, "state") != "CanClear") call.refuse(406, "not_clear_mission");
        mission["state"] = "Clear";
        int d = static_cast<int>(id);
        // Missions 1 to 3 pay 10, 20 and 30 Cash; 4 and 5 pay 1 and 2 GuildBossTorch. Each also
        // gives fame, from 10 for the first to 50 for the fifth.
        if (d >= 4)
            call.grant("GuildBossTorch", 0, Amount(d - 3));
        else
            call.grant("Cash", 0, Amount(10 * d));
        call.grant("GuildFame", 0, Amount(10 * d));
        call.reply["player_guild_mission"] = mission;
        return;
    }
    call.refuse(406, "not_found_mission");
}

}  // namespace

void installGuildTables(Server& server);
void installGvgTables(Server& server);

// Connects the guild to the server: its tables, two currencies that live on the member's row, the
// request handlers, and the hooks that move the missions along.
void installGuild(Server& server) {
    installGuildTables(server);
    installGvgTables(server);
    // Makes a wallet currency out of a field of the caller's member row, so that spend and grant
    // work on it as on other goods. The optional second field is a running tally kept beside the
    // balance.
    auto field = [](const char* key, const char* also = nullptr) {
        // Copied into strings because the lambdas capture them by value and outlive this call.
        std::string k = key, a = also ? also : "";
        return Wallet::Holding{.balance = [k](Call& call, int) { return Amount(intAt(myMemberRow(call), k)); },
                               .change =
                                   [k, a](Call& call, int, Amount d) {
                                       auto& row = myMemberRow(call);
                                       // Spending 50 contribution lowers the balance by 50 and
                                       // raises use_contribution by 50, while earning leaves the
                                       // tally alone. Fame works the other way: gaining 30 adds 30
                                       // to month_fame as well, and a loss does not lower it.
                                       row[k] = intAt(row, k) + d.whole();
                                       // Spent contribution counts on; fame earned counts for the month too.
                                       if (!a.empty() && (a == "month_fame" ? d.whole() > 0 : d.whole() < 0))
                                           row[a] = intAt(row, a) + (d.whole() < 0 ? -d.whole() : d.whole());
                                   },
                               .bean = [](Call& call, int) -> std::optional<json::value> { return myMemberRow(call); }};
    };
    server.wallet().define("GuildContribution", field("contribution", "use_contribution"));
    server.wallet().define("GuildFame", field("fame", "month_fame"));
    server.on("guild/check_valid", checkValid);
    server.on("guild/create", createGuild);
    server.on("guild/recommend_list", recommendList);
    server.on("guild/search", searchGuilds);
    server.on("guild/guild_info", guildInfo);
    server.on("guild/refresh_player", refreshPlayer);
    server.on("guild/reload", reload);
    server.on("guild/join", join);
    server.on("guild/send_join", sendJoin);
    server.on("guild/cancel_request", cancelJoinRequest);
    server.on("guild/accept", accept);
    server.on("guild/reject", reject);
    server.on("guild/reject_all", rejectAll);
    server.on("guild/leave", leave);
    server.on("guild/break", breakGuild);
    server.on("guild/promote", promote);
    server.on("guild/demote", demote);
    server.on("guild/delegate", delegate);
    server.on("guild/dismiss", dismiss);
    server.on("guild/deport", deport);
    server.on("guild/change_setting_emblem", changeEmblem);
    server.on("guild/change_setting_info", changeInfo);
    server.on("guild/change_notice", changeNotice);
    server.on("guild/change_guild_name", changeName);
    server.on("guild/make_teamwork", makeTeamwork);
    server.on("guild/join_teamwork", joinTeamwork);
    server.on("guild/research", research);
    server.on("guild/change_lobby_state", changeLobbyState);
    server.on("guild_mission/refresh", missionRefresh);
    server.on("guild_mission/clear", missionClear);
    // A guild mission turns claimable once the day's count of its objective reaches its value.
    server.onCount([](Call& call, std::string_view objective, const json::object& counts) {
        // Accounts without a mission list are passed over; joinRecord fills the list on joining a
        // guild.
        if (!call.readAccount().contains("guild_mission_list")) return;
        // In the order of the mission ids: mission 1 follows the first objective and mission 5 the
        // last. A change of order here changes what each mission asks for.
        const char* objectives[] = {"DailyClear", "GachaCount", "TarrantLevelUpCount", "StageClearCount",
                                    "ReturnCount"};
        for (auto& m : call.list("guild_mission_list")) {
            auto& mission = m.as_object();
            int d = static_cast<int>(intAt(mission, "mission_id"));
            // Only a Ready mission moves on, so further counts on the same day cannot reopen one
            // that is already claimed. The range test on d also guards the array index.
            if (d < 1 || d > 5 || objective != objectives[d - 1] || textAt(mission, "state") != "Ready") continue;
            // Mission 1 needs a count of 1, the others twice their number: 4, 6, 8 and 10.
            if (intAt(counts, "daily_count") >= (d == 1 ? 1 : 2 * d)) mission["state"] = "CanClear";
        }
    });
    // Each game day the missions start again.
    server.onNewDay([](Call& call) {
        if (!call.readAccount().contains("guild_mission_list")) return;
        // Every state is reset, claimed or not, so a reward left in CanClear lapses with the day.
        for (auto& m : call.list("guild_mission_list")) m.as_object()["state"] = "Ready";
    });
}

}  // namespace sandbox
