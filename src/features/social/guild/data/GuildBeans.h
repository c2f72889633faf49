#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include "engine/core/Enum.h"
#include "engine/core/Ref.h"
#include "engine/json/Json.h"
#include "features/captain/data/PlayerCaptain.h"
#include "foundation/core/BBNumber.h"
#include "foundation/core/Bean.h"
#include "foundation/core/CommonEnum.h"
#include "foundation/core/ResultItem.h"

namespace features {

using engine::Ref;
using foundation::Bean;

/// A guild: the player's own (the reply key "guild") and every guild a list or a look-up shows.
class Guild : public Bean {
public:
    /// How a guild takes new members.
    ENUM_NESTED(GuildAccept, int, NONE = 0, Instant = 1, Apply = 2, Reject = 3)
    /// What opens an emblem frame or picture to a guild.
    ENUM_NESTED(EmblemUnlockType, int, NONE = 0, Level = 1, Reward = 2)

    int id = 0;
    std::string name;
    int leader_id = 0;
    std::string leader_name;
    int frame_id = 0;
    int thumb_id = 0;
    /// The owned frames and pictures as the server packs them: decimal ids separated by blanks.
    std::string frame_list;
    std::string thumb_list;
    std::string intro;
    int level = 0;
    int exp = 0;
    int fame = 0;
    std::string notice;
    int member = 0;
    int max_member = 0;
    int64_t create_at = 0;
    int prev_exp = 0;
    /// Negative at the highest level.
    int next_exp = 0;
    int attendance_reward = 0;
    /// -1 when unranked. A row that leaves a rank out reads as unranked, not as a place 0 that no guild holds.
    int fame_rank = -1;
    int boss_rank = -1;
    int total_teamwork = 0;
    int64_t teamwork_refresh_at = 0;
    int64_t next_name_change_at = 0;
    BEAN_FIELDS(id, name, leader_id, leader_name, frame_id, thumb_id, frame_list, thumb_list, intro, level, exp, fame,
                notice, member, max_member, create_at, prev_exp, next_exp, attendance_reward, fame_rank, boss_rank,
                total_teamwork, teamwork_refresh_at, next_name_change_at)

    GuildAccept guildAccept = GuildAccept::Instant;
    std::vector<int> frameList;
    std::vector<int> thumbList;

    void setdata(const engine::Json& json) override;
    bool isHaveFrame(int frameId) const;
    bool isHaveThumb(int thumbId) const;
    /// Equal in what a screen shows of a guild (the fame and ranks are not compared).
    bool isEqual(const Guild& other) const;
    /// A copy without the fame, the ranks and the rename time.
    Ref<Guild> Clone() const;
};

/// One member of a guild; the player's own row comes as "player_guild".
class PlayerGuild : public Bean {
public:
    static constexpr const char* KEY = "player_guild";
    ENUM_NESTED(MemberPosition, int, master = 0, subMaster = 1, member = 2)

    int64_t attendance_at = 0;
    int contribution = 0;
    int fame = 0;
    int month_fame = 0;
    /// Below 1 when the player is in no guild.
    int guild_id = 0;
    int64_t join_at = 0;
    int64_t login_at = 0;
    int max_stage = 0;
    int player_id = 0;
    int player_level = 0;
    std::string player_name;
    int64_t rejoin_at = 0;
    int tag = 0;
    /// Teamwork joins left in the current period.
    int teamwork_count = 0;
    int64_t teamwork_create_at = 0;
    int64_t teamwork_join_at = 0;
    int use_contribution = 0;
    int lobby_state_id = 0;
    BEAN_FIELDS(attendance_at, contribution, fame, month_fame, guild_id, join_at, login_at, max_stage, player_id,
                player_level, player_name, rejoin_at, tag, teamwork_count, teamwork_create_at, teamwork_join_at,
                use_contribution, lobby_state_id)

    MemberPosition position = MemberPosition::member;
    Ref<CaptainView> captainView;

    void setdata(const engine::Json& json) override;
    /// Master and sub-master manage the guild.
    bool isManagePosition() const { return static_cast<int>(position) < 2; }
    int totalContribution() const { return contribution + use_contribution; }
    bool equalPlayerGuild(const PlayerGuild& other) const;
};

/// One request to join a guild: to the player's guild, or one of the player's own.
class GuildRequestMsg : public Bean {
public:
    int id = 0;
    int guild_id = 0;
    int player_id = 0;
    int tag = 0;
    std::string player_name;
    int player_level = 0;
    int64_t send_at = 0;
    std::string guild_name;
    int guild_level = 0;
    int frame_id = 0;
    int thumb_id = 0;
    BEAN_FIELDS(id, guild_id, player_id, tag, player_name, player_level, send_at, guild_name, guild_level, frame_id,
                thumb_id)
    Ref<CaptainView> captainView;
    void setdata(const engine::Json& json) override;
};

/// A guild's progress in one research: its level and the contribution put into that level.
class GuildResearch : public Bean {
public:
    int guild_id = 0;
    int research_id = 0;
    int level = 0;
    int exp = 0;
    BEAN_FIELDS(guild_id, research_id, level, exp)
};

/// A joint operation that up to three members join.
class GuildTeamwork : public Bean {
public:
    int id = 0;
    int guild_id = 0;
    int create_id = 0;
    std::string create_name;
    int64_t create_at = 0;
    int64_t expire_at = 0;
    /// The slots: three player ids separated by commas, 0 or nothing for a free one.
    std::string data;
    /// The server has closed it.
    bool expire = false;
    BEAN_FIELDS(id, guild_id, create_id, create_name, create_at, expire_at, data, expire)

    std::vector<int> dataList;

    void setdata(const engine::Json& json) override;
    void processData();
    bool isAlreadyJoin() const;
    bool isAbleJoin() const;
    int getMember();
    bool isComplete() const;
    bool isViewChatTeamwork() const;
};

/// One line of the guild board: a chat line, a stamp, or a guild event.
class GuildBoard : public Bean {
public:
    ENUM_NESTED(ActionType, int, Join = 0, Attendance = 1, Dismiss = 2, Deport = 3, Quit = 4, Delegate = 5, Promote = 6,
                Demote = 7, NoticeChange = 8, InfoChange = 9, Teamwork = 10, TeamworkJoin = 11, Levelup = 12,
                ResearchEnd = 13, GuildBossWin = 14, GuildBossTorch = 15, WarSeasonStart = 16, HeroGacha = 17,
                HeroPromote = 18, HeroAwake = 19, Message = 20, Stamp = 21)

    /// Lines the client makes for open teamworks carry negative ids.
    int64_t chat_id = 0;
    int player_id = 0;
    std::string player_name;
    int tag_id = 0;
    std::string message;
    int64_t create_at = 0;
    /// The creator's name on a teamwork line, the stamp id on a stamp line.
    std::string target_name_1;
    std::string target_name_2;
    int teamwork_id = 0;
    BEAN_FIELDS(chat_id, player_id, player_name, tag_id, message, create_at, target_name_1, target_name_2, teamwork_id)

    ActionType action_type = ActionType::Join;

    void setdata(const engine::Json& json) override;
    std::string returnActionString() const;
    /// Whether a teamwork line still offers a place.
    bool isViewTeamwork() const;
};

// ---- the table "guild_model_set"

/// The guild constants.
class GuildModel : public Bean {
public:
    int create_price = 0;
    int create_req_level = 0;
    int max_teamwork_total_count = 0;
    int max_teamwork_join_member = 0;
    int teamwork_mission_count1 = 0, teamwork_mission_count2 = 0, teamwork_mission_count3 = 0;
    int teamwork_reward_amount_1 = 0, teamwork_reward_amount_2 = 0, teamwork_reward_amount_3 = 0;
    int name_change_price = 0;
    BEAN_FIELDS(create_price, create_req_level, max_teamwork_total_count, max_teamwork_join_member,
                teamwork_mission_count1, teamwork_mission_count2, teamwork_mission_count3, teamwork_reward_amount_1,
                teamwork_reward_amount_2, teamwork_reward_amount_3, name_change_price)

    using Target = foundation::ResultItemTarget;
    Target teamwork_reward_target_1 = Target::GuildContribution;
    Target teamwork_reward_target_2 = Target::GuildCoin;
    Target teamwork_reward_target_3 = Target::Cash;

    void setdata(const engine::Json& json) override;
    /// Members per teamwork; 3 when the table leaves it below 1.
    int getMaxTeamworkJoinMember() const { return max_teamwork_join_member < 1 ? 3 : max_teamwork_join_member; }
    /// The milestone's reward kind, or -1 as the kind for an index outside 0 to 2.
    int getTeamworkRewardTarget(int index) const;
    int getTeamworkRewardAmount(int index) const;
    int getTeamworkMissionCount(int index) const;
};

class GuildLevelModel : public Bean {
public:
    int level = 0;
    int next_exp = 0;
    int max_member = 0;
    std::string guildlevel_bonus;
    std::string guildlevel_daily;
    BEAN_FIELDS(level, next_exp, max_member, guildlevel_bonus, guildlevel_daily)
    const std::string& bonus() const { return guildlevel_bonus; }
    const std::string& daily() const { return guildlevel_daily; }
};

class GuildResearchModel : public Bean {
public:
    int id = 0;
    int max_level = 0;
    int unlock_level = 0;
    BEAN_FIELDS(id, max_level, unlock_level)
    foundation::FeatureType researchType = foundation::FeatureType::NONE;
    foundation::StatType statType = foundation::StatType::None;
    void setdata(const engine::Json& json) override;
    std::string GetName() const;
    std::string GetDesc() const;
    /// The effect of a level as the research shows it. The penetration and attack speed researches multiply the
    /// units' stat by one plus their value, so they show it as the percent it adds ("2%"), where the stat's own
    /// wording (whole points) would show a value under one as 0; the others are worded by their stat or feature.
    std::string ValueText(const BBNumber& value) const;
};

/// One level of one research; the last level needs -1 contribution.
class GuildResearchLevelModel : public Bean {
public:
    int id = 0;
    int level = 0;
    int contribution = 0;
    BEAN_FIELDS(id, level, contribution)
    BBNumber value;
    void setdata(const engine::Json& json) override;
    bool isLastLevel() const { return contribution < 0; }
};

class GuildFrameModel : public Bean {
public:
    int id = 0;
    int unlock_level = 0;
    BEAN_FIELDS(id, unlock_level)
    Guild::EmblemUnlockType unlockType = Guild::EmblemUnlockType::NONE;
    void setdata(const engine::Json& json) override;
};

class GuildThumbModel : public Bean {
public:
    int id = 0;
    int hero_id = 0;
    int unlock_level = 0;
    BEAN_FIELDS(id, hero_id, unlock_level)
    Guild::EmblemUnlockType unlockType = Guild::EmblemUnlockType::NONE;
    void setdata(const engine::Json& json) override;
};

/// An emblem colour: "sigil" colours the frame, "shape" the picture.
class GuildColorModel : public Bean {
public:
    int color_id = 0;
    std::string code;
    std::string type;
    BEAN_FIELDS(color_id, code, type)
};

/// A state a member shows in the lobby, with its icon and the animation the avatar plays.
class GuildMemberLobbyStateModel : public Bean {
public:
    int id = 0;
    std::string icon_name;
    std::string animation_key;
    BEAN_FIELDS(id, icon_name, animation_key)
};

}  // namespace features
