/*
 * Fills the guild's beans from JSON and answers questions about membership, teamwork, the board
 * and research. Each setdata lets Bean::setdata read the plain fields first, then handles enums,
 * big numbers, nested views and packed id lists by hand. The packed texts are unpacked into
 * vectors that the lookups search, so a change to a text needs another unpacking. Teamwork and
 * board checks also consult GuildDataSet and the current time, so their answers can change without
 * new data.
 */
#include "features/social/guild/data/GuildBeans.h"

#include <algorithm>
#include <charconv>

#include "features/player/data/PlayerDataSet.h"
#include "features/social/guild/GuildShared.h"
#include "features/social/guild/data/GuildDataSet.h"
#include "foundation/core/JsonEnum.h"
#include "foundation/core/Locale.h"
#include "foundation/core/Log.h"
#include "foundation/core/TimeControl.h"
#include "foundation/core/ZUtil.h"

namespace features {

using engine::Json;
using foundation::Locale;
using foundation::TimeControl;
using foundation::ZUtil;

namespace {

// Passes the fallback on to looseEnum. The beans for the guild, its members and its board first
// test that the key exists, so a partial record keeps the current value; table rows call this
// directly.
template <class E>
E enumOf(const Json& json, const char* key, E fallback) {
    return foundation::looseEnum<E>(json, key, fallback);
}

/// A decimal piece of a packed list; a piece that is no number counts as 0, with a warning.
int pieceOf(std::string_view piece, std::string_view whole) {
    int value = 0;
    auto [ptr, ec] = std::from_chars(piece.data(), piece.data() + piece.size(), value);
    // Both tests are needed: from_chars reads "12a" as 12 without an error, and only the end
    // pointer shows the rest. A number too large for int fails through the error code and also
    // counts as 0.
    if (ec != std::errc() || ptr != piece.data() + piece.size()) {
        foundation::Log::w("[Guild] a list piece that is not a number:", std::string(whole));
        return 0;
    }
    return value;
}

/// Ids separated by blanks; empty pieces are skipped, duplicates kept.
std::vector<int> blankList(const std::string& text) {
    std::vector<int> out;
    size_t start = 0;
    // "3  7 3" gives 3, 7, 3: the double blank yields a piece of length zero, which is skipped.
    // After the last piece start passes the text's size, which ends the loop.
    while (start <= text.size()) {
        size_t end = text.find(' ', start);
        if (end == std::string::npos) end = text.size();
        if (end > start) out.push_back(pieceOf(std::string_view(text).substr(start, end - start), text));
        start = end + 1;
    }
    return out;
}

// Never returns null: without a captain_view object the caller gets a default view.
Ref<CaptainView> captainViewOf(const Json& json) {
    Json view = json.isObject() ? json["captain_view"] : Json();
    return view.isObject() ? Bean::makeBean<CaptainView>(view) : engine::makeRef<CaptainView>();
}

}  // namespace

// ---- Guild

void Guild::setdata(const Json& json) {
    Bean::setdata(json);
    if (json.isObject() && json.contains("guild_accept"))
        guildAccept = enumOf(json, "guild_accept", GuildAccept::Instant);
    // Unpacked after the base call, so the lists follow the texts as they stand once the record is
    // read. isHaveFrame and isHaveThumb search these lists, not the texts.
    frameList = blankList(frame_list);
    thumbList = blankList(thumb_list);
}

bool Guild::isHaveFrame(int frameId) const {
    return std::find(frameList.begin(), frameList.end(), frameId) != frameList.end();
}

bool Guild::isHaveThumb(int thumbId) const {
    return std::find(thumbList.begin(), thumbList.end(), thumbId) != thumbList.end();
}

// Fame, the ranks, the next name change and the emblem lists are left out, so a difference in
// those alone still counts as equal.
bool Guild::isEqual(const Guild& o) const {
    return id == o.id && name == o.name && leader_id == o.leader_id && leader_name == o.leader_name &&
           frame_id == o.frame_id && thumb_id == o.thumb_id && intro == o.intro && guildAccept == o.guildAccept &&
           level == o.level && exp == o.exp && notice == o.notice && member == o.member &&
           total_teamwork == o.total_teamwork;
}

// Copies the guild, then puts fame, both ranks and the name change time back to their defaults.
// isEqual ignores those four fields, so a fresh clone still compares equal to its source and can
// show later edits.
Ref<Guild> Guild::Clone() const {
    auto copy = engine::makeRef<Guild>(*this);
    // A default guild supplies the reset values, so they follow the class's own initial values.
    Guild blank;
    copy->fame = blank.fame;
    copy->fame_rank = blank.fame_rank;
    copy->boss_rank = blank.boss_rank;
    copy->next_name_change_at = blank.next_name_change_at;
    return copy;
}

// ---- PlayerGuild

void PlayerGuild::setdata(const Json& json) {
    Bean::setdata(json);
    if (json.isObject() && json.contains("position")) position = enumOf(json, "position", MemberPosition::member);
    // Rebuilt at each load, unlike position: a record without a captain_view leaves a default view
    // here.
    captainView = captainViewOf(json);
}

// The captain view and teamwork_join_at are not compared, so a change in those alone goes
// unnoticed here.
bool PlayerGuild::equalPlayerGuild(const PlayerGuild& o) const {
    return player_id == o.player_id && guild_id == o.guild_id && player_level == o.player_level &&
           player_name == o.player_name && position == o.position && contribution == o.contribution &&
           attendance_at == o.attendance_at && login_at == o.login_at && join_at == o.join_at &&
           use_contribution == o.use_contribution;
}

void GuildRequestMsg::setdata(const Json& json) {
    Bean::setdata(json);
    captainView = captainViewOf(json);
}

// ---- GuildTeamwork

void GuildTeamwork::setdata(const Json& json) {
    Bean::setdata(json);
    processData();
}

void GuildTeamwork::processData() {
    // Starts from three free slots, so ids from an earlier load cannot linger. A slot of 0 means
    // nobody has taken it.
    dataList.assign(3, 0);
    size_t start = 0;
    // The position in the text decides the slot: "12,,7" becomes 12, 0, 7, with the empty middle
    // piece left free. Pieces after the third are ignored.
    for (size_t slot = 0; slot < 3 && start <= data.size(); ++slot) {
        size_t end = data.find(',', start);
        if (end == std::string::npos) end = data.size();
        if (end > start) dataList[slot] = pieceOf(std::string_view(data).substr(start, end - start), data);
        start = end + 1;
    }
}

bool GuildTeamwork::isAlreadyJoin() const {
    int me = guildMyPlayerId();
    // The test against 0 matters because free slots hold 0: a player without an id would otherwise
    // be found in one.
    return me != 0 && std::find(dataList.begin(), dataList.end(), me) != dataList.end();
}

// Needs a running teamwork the player has not joined, and a member record whose teamwork_join_at
// has passed. Whether a slot is still free is a separate question, answered by isComplete.
bool GuildTeamwork::isAbleJoin() const {
    if (isAlreadyJoin() || expire || TimeControl::nowIsAfter(expire_at)) return false;
    auto mine = GuildDataSet::getPlayerGuild();
    return mine && TimeControl::nowIsAfter(mine->teamwork_join_at);
}

int GuildTeamwork::getMember() {
    // Unpacks on demand for a bean whose setdata has not run; afterwards the list has three slots
    // and is not empty again.
    if (dataList.empty()) processData();
    return static_cast<int>(std::count_if(dataList.begin(), dataList.end(), [](int id) { return id != 0; }));
}

bool GuildTeamwork::isComplete() const {
    // An unfilled list has no 0 in it either, so it is ruled out first or it would pass as
    // complete.
    return !dataList.empty() && std::find(dataList.begin(), dataList.end(), 0) == dataList.end();
}

bool GuildTeamwork::isViewChatTeamwork() const { return !expire && !TimeControl::nowIsAfter(expire_at); }

// ---- GuildBoard

void GuildBoard::setdata(const Json& json) {
    Bean::setdata(json);
    // The type is replaced only when the key is present, so a partial row keeps the one it had.
    if (json.isObject() && json.contains("action_type")) action_type = enumOf(json, "action_type", ActionType::Join);
}

std::string GuildBoard::returnActionString() const {
    const char* key = nullptr;
    switch (action_type) {
        case ActionType::Join:
            key = "GUILD.BOARD_JOIN_TITLE";
            break;
        case ActionType::Attendance:
            key = "GUILD.BOARD_ATTENDANCE_TITLE";
            break;
        case ActionType::Dismiss:
            key = "GUILD.BOARD_DISMISS_TITLE";
            break;
        case ActionType::Deport:
            key = "GUILD.BOARD_DEPORT_TITLE";
            break;
        case ActionType::Quit:
            key = "GUILD.BOARD_QUIT_TITLE";
            break;
        case ActionType::Delegate:
            key = "GUILD.BOARD_DELEGATE_TITLE";
            break;
        case ActionType::Promote:
            key = "GUILD.BOARD_PROMOTE_TITLE";
            break;
        case ActionType::Demote:
            key = "GUILD.BOARD_DEMOTE_TITLE";
            break;
        case ActionType::TeamworkJoin:
            key = "GUILD.BOARD_TEAMWORK_JOIN_TITLE";
            break;
        case ActionType::Levelup:
            key = "GUILD.BOARD_LEVELUP_TITLE";
            break;
        case ActionType::HeroGacha:
            key = "GUILD.BOARD_HERO_GACHA_TITLE";
            break;
        case ActionType::HeroAwake:
            key = "GUILD.BOARD_HERO_AWAKE_TITLE";
            break;
        default:
            // Action types without a title leave here with an empty string, so the lookup below
            // never gets a null key.
            return {};
    }
    return Locale::get(key);
}

// Looks the teamwork up by id at each call, so the row follows its current members and expiry. An
// unknown id answers no.
bool GuildBoard::isViewTeamwork() const {
    auto teamwork = GuildDataSet::getGuildTeamwork(teamwork_id);
    if (!teamwork || teamwork->expire) return false;
    auto model = GuildDataSet::getGuildModel();
    // Without a guild row the limit is 3, the number of slots processData unpacks.
    int max = model ? model->getMaxTeamworkJoinMember() : 3;
    return teamwork->getMember() < max && !TimeControl::nowIsAfter(teamwork->expire_at);
}

// ---- table rows

void GuildModel::setdata(const Json& json) {
    // Each of the three rewards has its own fallback target: contribution, guild coin and cash in
    // that order.
    Bean::setdata(json);
    teamwork_reward_target_1 = enumOf(json, "teamwork_reward_target_1", Target::GuildContribution);
    teamwork_reward_target_2 = enumOf(json, "teamwork_reward_target_2", Target::GuildCoin);
    teamwork_reward_target_3 = enumOf(json, "teamwork_reward_target_3", Target::Cash);
}

// The index counts from 0 while the fields count from 1, so index 0 reads
// teamwork_reward_target_1. Outside 0 to 2 the answer is -1.
int GuildModel::getTeamworkRewardTarget(int index) const {
    switch (index) {
        case 0:
            return static_cast<int>(teamwork_reward_target_1);
        case 1:
            return static_cast<int>(teamwork_reward_target_2);
        case 2:
            return static_cast<int>(teamwork_reward_target_3);
        default:
            return -1;
    }
}

// Uses the same index as getTeamworkRewardTarget, so one index names a matching target and amount;
// outside 0 to 2 the amount is 0.
int GuildModel::getTeamworkRewardAmount(int index) const {
    switch (index) {
        case 0:
            return teamwork_reward_amount_1;
        case 1:
            return teamwork_reward_amount_2;
        case 2:
            return teamwork_reward_amount_3;
        default:
            return 0;
    }
}

int GuildModel::getTeamworkMissionCount(int index) const {
    switch (index) {
        case 0:
            return teamwork_mission_count1;
        case 1:
            return teamwork_mission_count2;
        case 2:
            return teamwork_mission_count3;
        default:
            return 0;
    }
}

void GuildResearchModel::setdata(const Json& json) {
    Bean::setdata(json);
    // The JSON names differ from the fields: feature_type fills researchType and stat_type fills
    // statType. ValueText hands both on to choose the wording.
    researchType = enumOf(json, "feature_type", foundation::FeatureType::NONE);
    statType = enumOf(json, "stat_type", foundation::StatType::None);
}

std::string GuildResearchModel::GetName() const { return Locale::get(fmt::format("GUILD.RESEARCH_NAME_{}", id)); }

std::string GuildResearchModel::GetDesc() const { return Locale::get(fmt::format("GUILD.RESEARCH_DESC_{}", id)); }

// Researches 5 and 6 hold a fraction, so it is multiplied by 100 before the percent sign is added:
// 0.15 is shown from 15. The others leave the format to the shared stat texts.
std::string GuildResearchModel::ValueText(const BBNumber& value) const {
    // The two researches the unit stats take as a factor (see the stat layers).
    if (id == 5 || id == 6) return (value * BBNumber(100)).toSimpleString(0, 2) + "%";
    // The call returns a pair, of which the second part is used as the value's text.
    return foundation::CommonEnumUtil::getLocaleData(statType, researchType, value).second;
}

void GuildResearchLevelModel::setdata(const Json& json) {
    Bean::setdata(json);
    auto text = GetJsonText(json, "value");
    // Built from text like the war's big numbers; a missing or empty value becomes zero, so a
    // level row always has a usable number.
    value = text && !text->empty() ? BBNumber(*text) : BBNumber::Zero;
}

void GuildFrameModel::setdata(const Json& json) {
    Bean::setdata(json);
    // Passes NONE as the fallback for the unlock type; thumbs below follow the same rule.
    unlockType = enumOf(json, "unlock_type", Guild::EmblemUnlockType::NONE);
}

void GuildThumbModel::setdata(const Json& json) {
    Bean::setdata(json);
    unlockType = enumOf(json, "unlock_type", Guild::EmblemUnlockType::NONE);
}

}  // namespace features
