/*
 * Turns reply and table JSON into beans, holds them in the class's static containers and answers
 * look-ups from there. The tables come in through initModel, which ends by emptying the player's
 * guild state, so it has to run before initGuild and the other setters, or what they stored is
 * lost. The setters differ in what a missing key means: members, teamworks and board lines stay as
 * they were, while the two request lists become empty. The getters work from the stored rows,
 * joining the player's state with the tables where a value needs both.
 */
#include "features/social/guild/data/GuildDataSet.h"

#include <algorithm>

#include "features/battle/data/BattleParse.h"
#include "features/player/data/PlayerDataSet.h"
#include "features/social/guild/GuildShared.h"
#include "foundation/core/Locale.h"
#include "foundation/core/Log.h"

namespace features {

using engine::Json;
using foundation::Locale;
using foundation::Log;
using foundation::ResultItemUtil;

namespace {

// An absent key and a value that is not an array both give an empty vector, so callers of this
// helper cannot tell them from an array without rows.
template <class T>
std::vector<Ref<T>> rowsOf(const Json& json, const char* name) {
    Json rows = guildField(json, name);
    return rows.isArray() ? Bean::makeBeanList<T>(rows) : std::vector<Ref<T>>{};
}

/// A table array by a key of its rows; a repeated key keeps its first row.
template <class T, class KeyOf>
Dict<int, Ref<T>> tableOf(const Json& set, const char* name, KeyOf keyOf) {
    // Rows go in as they come, and the key is read from the finished bean, after its fields have
    // been parsed.
    Dict<int, Ref<T>> dict;
    for (auto& row : rowsOf<T>(set, name)) {
        if (dict.contains(keyOf(*row))) {
            Log::w("[GuildDataSet]", name, "lists", keyOf(*row), "twice");
            continue;
        }
        dict.set(keyOf(*row), row);
    }
    return dict;
}

// Builds a board line that no server message stands behind. The caller picks the chat id, and
// passes a negative one so that the line is marked as made by the client.
Ref<GuildBoard> teamworkLine(const GuildTeamwork& teamwork, int64_t chatId) {
    auto line = engine::makeRef<GuildBoard>();
    line->chat_id = chatId;
    line->action_type = GuildBoard::ActionType::Teamwork;
    line->player_id = teamwork.create_id;
    line->create_at = teamwork.create_at;
    line->target_name_1 = teamwork.create_name;
    line->teamwork_id = teamwork.id;
    return line;
}

}  // namespace

void GuildDataSet::initModel(const Json& json) {
    // Most tables are replaced only when their key is present, so a set that carries just some of
    // them leaves the others loaded.
    Json set = guildField(json, "guild_model_set");
    if (set.isAbsent()) return;
    if (set.contains("frame_model"))
        _frameModelDic = tableOf<GuildFrameModel>(set, "frame_model", [](auto& r) { return r.id; });
    if (set.contains("color_model")) {
        colorModelDict = tableOf<GuildColorModel>(set, "color_model", [](auto& r) { return r.color_id; });
        // The two maps are filled by index below, so colours of the previous table would linger
        // without this. A row of another type stays reachable through colorModelDict alone.
        sigilColorModelDict.clear();
        shapeColorModelDict.clear();
        for (auto& [id, row] : colorModelDict) {
            if (row->type == "sigil") sigilColorModelDict[id] = row;
            if (row->type == "shape") shapeColorModelDict[id] = row;
        }
    }
    if (set.contains("thumb_model"))
        _thumbModelDic = tableOf<GuildThumbModel>(set, "thumb_model", [](auto& r) { return r.id; });
    if (set.contains("level_model"))
        levelModelDict = tableOf<GuildLevelModel>(set, "level_model", [](auto& r) { return r.level; });
    if (set["guild_model"].isObject()) guildModel = Bean::makeBean<GuildModel>(set["guild_model"]);
    if (set.contains("research_model"))
        _researchModelDic = tableOf<GuildResearchModel>(set, "research_model", [](auto& r) { return r.id; });
    // This table has two levels, research id and then level, so tableOf does not fit. Research 5
    // at level 3 is stored under [5], then 3.
    _researchLevelModelDic = {};
    for (auto& row : rowsOf<GuildResearchLevelModel>(set, "research_level_model"))
        _researchLevelModelDic[row->id].set(row->level, row);
    if (set.contains("member_lobby_state_model"))
        _lobbyStateModelDic =
            tableOf<GuildMemberLobbyStateModel>(set, "member_lobby_state_model", [](auto& r) { return r.id; });
    resetPlayerState();
}

// Leaves the reward flag and both reward lists alone. ClearPlayerSessionData resets those as well,
// so a reload of the tables keeps them and a change of session does not.
void GuildDataSet::resetPlayerState() {
    guild = nullptr;
    playerGuild = nullptr;
    guildMemberDict = {};
    guildTeamworkDict = {};
    _guildResearchDic = {};
    myRequestList.clear();
    requestList.clear();
    guildBoardList.clear();
    guildTeamworkBoardList.clear();
}

void GuildDataSet::clear() {
    guildModel = nullptr;
    colorModelDict = {};
    sigilColorModelDict.clear();
    shapeColorModelDict.clear();
    _frameModelDic = {};
    _thumbModelDic = {};
    levelModelDict = {};
    _researchModelDic = {};
    _researchLevelModelDic = {};
    _lobbyStateModelDic = {};
    ClearPlayerSessionData();
}

void GuildDataSet::ClearPlayerSessionData() {
    resetPlayerState();
    isReward = false;
    _attendenceRewardList.reset();
    _rewardList.reset();
}

void GuildDataSet::initGuild(const Json& json) {
    setGuild(json);
    setPlayerGuild(json);
    setGuildMemberList(json);
    setGuildResearchList(json);
}

// A reply without a guild object keeps the current guild; it takes leaveGuild or a reset to drop
// it.
void GuildDataSet::setGuild(const Json& json) {
    Json g = guildField(json, "guild");
    if (g.isObject()) guild = Bean::makeBean<Guild>(g);
}

Ref<PlayerGuild> GuildDataSet::setPlayerGuild(const Json& json) {
    Json row = guildField(json, PlayerGuild::KEY);
    if (!row.isObject()) return nullptr;
    playerGuild = Bean::makeBean<PlayerGuild>(row);
    return playerGuild;
}

void GuildDataSet::setGuildMemberList(const Json& json) {
    auto rows = rowsOf<PlayerGuild>(json, "guild_member_list");
    if (rows.empty()) return;
    // Emptied only once there are new rows, so the list replaces the old one as a whole and
    // members who have left disappear.
    guildMemberDict = {};
    for (auto& row : rows) guildMemberDict.set(row->player_id, row);
}

// Merges by research id instead of replacing: a reply that names one research updates that one and
// leaves the rest of the progress in place.
void GuildDataSet::setGuildResearchList(const Json& json) {
    for (auto& row : rowsOf<GuildResearch>(json, "guild_research")) setGuildResearch(row);
}

void GuildDataSet::setGuildResearch(const Ref<GuildResearch>& research) {
    if (research) _guildResearchDic.set(research->research_id, research);
}

// Cleared before the key is looked at, so a reply without the list means no open requests. The
// member and teamwork setters treat the same case as no change.
void GuildDataSet::setMyRequestList(const Json& json) {
    myRequestList.clear();
    if (guildField(json, "my_request_list").isArray()) myRequestList = rowsOf<GuildRequestMsg>(json, "my_request_list");
}

void GuildDataSet::setRequestList(const Json& json) {
    requestList.clear();
    if (guildField(json, "request_list").isArray()) requestList = rowsOf<GuildRequestMsg>(json, "request_list");
}

void GuildDataSet::setTeamworkList(const Json& json) {
    auto rows = rowsOf<GuildTeamwork>(json, "guild_teamwork_list");
    if (rows.empty()) return;
    guildTeamworkDict = {};
    for (auto& row : rows)
        if (!guildTeamworkDict.contains(row->id)) guildTeamworkDict.set(row->id, row);
}

void GuildDataSet::addGuildTeamwork(const Ref<GuildTeamwork>& teamwork) {
    if (teamwork) guildTeamworkDict.set(teamwork->id, teamwork);
}

// Stores whatever the parse gives, even when there are no lines, so an old reward list never
// outlives a newer reply. The attendance list below does the opposite.
void GuildDataSet::setGuildRewardList(const Json& reply) { _rewardList = ResultItemUtil::setResultItemList(reply); }

void GuildDataSet::setGuildAttendenceRewardList(const Json& reply) {
    auto lines = ResultItemUtil::setResultItemList(reply);
    if (lines && !lines->empty()) _attendenceRewardList = std::move(lines);
}

// The new lines replace the board and are not appended to it.
void GuildDataSet::updateGuildBoardList(const Json& json) {
    auto rows = rowsOf<GuildBoard>(json, "message_all");
    if (rows.empty()) return;
    guildBoardList = std::move(rows);
}

void GuildDataSet::setGuildBoardList(const Json& json) {
    updateGuildBoardList(json);
    Log::i("[GuildDataSet] board lines:", guildBoardList.size());
}

void GuildDataSet::deQueueGuildBoard() {
    // The front line is taken as the oldest, so lines must be kept in ascending order of time.
    // With 101 lines one goes and 100 stay; with 130 it takes 30 calls to get down to the limit.
    if (guildBoardList.size() > MaxBoardLines) guildBoardList.erase(guildBoardList.begin());
}

void GuildDataSet::removeMemberOne(int playerId) {
    if (playerId > 0) guildMemberDict.erase(playerId);
}

void GuildDataSet::leaveGuild() {
    guild = nullptr;
    guildTeamworkDict = {};
    _guildResearchDic = {};
    guildMemberDict = {};
}

Ref<GuildResearchLevelModel> GuildDataSet::getResearchLevelModel(int id, int level) {
    // Uses find rather than the index operator that initModel fills the table with, and gets a
    // null pointer for an unknown research.
    auto* levels = _researchLevelModelDic.find(id);
    return levels ? levels->get(level, nullptr) : nullptr;
}

// A guild whose only member is the player gives an empty list, not null, so callers have two
// different empty cases to handle.
std::optional<std::vector<Ref<PlayerGuild>>> GuildDataSet::getGuildMemberList() {
    if (guildMemberDict.empty()) return std::nullopt;
    std::vector<Ref<PlayerGuild>> out;
    int me = guildMyPlayerId();
    for (auto& [id, row] : guildMemberDict)
        if (row->player_id != me) out.push_back(row);
    return out;
}

bool GuildDataSet::IsGuildMember(int playerId, bool includeMe) {
    // Without a guild the answer is no, even if member rows are already stored.
    if (!guild) return false;
    if (!includeMe && playerId == guildMyPlayerId()) return false;
    return guildMemberDict.contains(playerId);
}

Ref<PlayerGuild> GuildDataSet::GetBestMonthlyFameGuildMember() {
    if (guildMemberDict.empty()) return nullptr;
    // Sorts a separate vector, so the member order the screens see is untouched. With month fame
    // 50 for both and fame 300 against 200, the member with 300 wins; full ties keep the order of
    // the dictionary.
    auto members = guildMemberDict.values();
    stableSort(members, [](const Ref<PlayerGuild>& a, const Ref<PlayerGuild>& b) {
        if (a->month_fame != b->month_fame) return a->month_fame > b->month_fame;
        if (a->fame != b->fame) return a->fame > b->fame;
        return a->join_at < b->join_at;
    });
    return members.front();
}

int GuildDataSet::getSubMasterNum() {
    int n = 0;
    for (auto& [id, row] : guildMemberDict)
        if (row->position == PlayerGuild::MemberPosition::subMaster) ++n;
    return n;
}

int GuildDataSet::getCurResearchLevel(int researchId) {
    auto state = getGuildResearch(researchId);
    return state ? state->level : 0;
}

int GuildDataSet::getCurResearchExp(int researchId) {
    auto state = getGuildResearch(researchId);
    return state ? state->exp : 0;
}

// Takes the level from the guild's progress and the value from the level table. A level that the
// table does not list also counts as zero, so callers can use the result without a check.
BBNumber GuildDataSet::getCurResearchValue(int researchId) {
    auto state = getGuildResearch(researchId);
    if (!state) return BBNumber::Zero;
    auto level = getResearchLevelModel(researchId, state->level);
    return level ? level->value : BBNumber::Zero;
}

Ref<GuildBoard> GuildDataSet::getAbleJoinTeamworkMessage() {
    if (guildTeamworkDict.empty()) return nullptr;
    int me = playerGuild ? playerGuild->player_id : 0;
    for (auto& [id, teamwork] : guildTeamworkDict) {
        // Skips teamworks the player has joined or created, and those whose creator is no longer
        // among the members. The first match in dictionary order is taken, not the oldest. Without
        // an own row, me is 0.
        if (!teamwork->isViewChatTeamwork() || teamwork->isAlreadyJoin() || teamwork->create_id == me ||
            !guildMemberDict.contains(teamwork->create_id))
            continue;
        return teamworkLine(*teamwork, -1);
    }
    return nullptr;
}

// Rebuilds one shared vector on each call and returns a reference to it, so a caller that needs
// the lines beyond the next call must copy them. Unlike getAbleJoinTeamworkMessage, it keeps
// teamworks the player created or has already joined.
const std::vector<Ref<GuildBoard>>& GuildDataSet::getGuildTeamworkBoardList() {
    guildTeamworkBoardList.clear();
    int64_t next = -1;
    int max = guildModel ? guildModel->getMaxTeamworkJoinMember() : 3;
    for (auto& [id, teamwork] : guildTeamworkDict) {
        if (!teamwork->isViewChatTeamwork() || !guildMemberDict.contains(teamwork->create_id) ||
            teamwork->getMember() >= max)
            continue;
        // Ids count down from -1, so each line has its own. Inserting at the front reverses the
        // order, which the stable sort keeps for equal times: A, B and C created at 10, 10 and 5
        // get -1, -2 and -3 and end up as C, B, A.
        guildTeamworkBoardList.insert(guildTeamworkBoardList.begin(), teamworkLine(*teamwork, next--));
    }
    stableSort(guildTeamworkBoardList,
               [](const Ref<GuildBoard>& a, const Ref<GuildBoard>& b) { return a->create_at < b->create_at; });
    return guildTeamworkBoardList;
}

bool GuildDataSet::isSendRequestGuild(int guildId) {
    return std::any_of(myRequestList.begin(), myRequestList.end(),
                       [guildId](const Ref<GuildRequestMsg>& r) { return r->guild_id == guildId; });
}

std::string GuildDataSet::GetGuildNameStr(const std::optional<std::string>& name) {
    if (!name || name->empty()) return Locale::get("USERINFO.NO_GUILD");
    return *name;
}

std::string GuildDataSet::GetAcceptTypeStr(Guild::GuildAccept accept) {
    switch (accept) {
        case Guild::GuildAccept::Instant:
            return Locale::get("GUILD.CREATE_APPLY_TYPE_INSTANT");
        case Guild::GuildAccept::Apply:
            return Locale::get("GUILD.CREATE_APPLY_TYPE_REQUEST");
        case Guild::GuildAccept::Reject:
            return Locale::get("GUILD.CREATE_APPLY_TYPE_REJECT");
        // NONE and numbers outside the enum give an empty text.
        default:
            return {};
    }
}

std::string GuildDataSet::GetLobbyStateName(int id) {
    return Locale::get(fmt::format("GUILD.MEMBER_LOBBY_STATE_{}", id));
}

foundation::SpriteKey GuildDataSet::GetLobbyStateEmoji(int id) {
    return {foundation::AtlasName::BASE_POINT, fmt::format("icon_member_state_{}", id)};
}

// The name is built from the id without a look in the frame table, so an unknown id still yields a
// key.
foundation::SpriteKey GuildDataSet::GetFrameSprite(int frameId) {
    return {"UIAtlas_Dynamic_GuildEmblem", fmt::format("Img_GuildFrame_List_{}", frameId)};
}

foundation::SpriteKey GuildDataSet::GetThumbSprite(int thumbId) {
    // The picture is named after the hero and not after the thumb id, hence the table row: a row
    // with hero_id 12 gives "Dialog_Thum_12_1". An unknown id gives an empty key.
    auto row = GetThumbModel(thumbId);
    if (!row) return {};
    return {"UIAtlas_Dynamic_DialogThumb", fmt::format("Dialog_Thum_{}_1", row->hero_id)};
}

// Frames and pictures follow the same rule, so the first argument is ignored. For the Level type
// with an unlock value of 5, a guild at level 5 passes, while level 4 or no guild does not. Reward
// falls to the default and reads as locked here, whatever the guild owns.
bool GuildDataSet::IsEmblemUnlock(bool, Guild::EmblemUnlockType type, int unlockValue, const Ref<Guild>& g) {
    switch (type) {
        case Guild::EmblemUnlockType::NONE:
            return true;
        case Guild::EmblemUnlockType::Level:
            return g && g->level >= unlockValue;
        default:
            return false;
    }
}

}  // namespace features
