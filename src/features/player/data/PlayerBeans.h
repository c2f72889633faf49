/*
 * Declares the records of the account, its profile, resources, buffs and tags, together with the
 * table rows that describe them. BEAN_FIELDS lists what is read by name from JSON; members left
 * off a list are filled by a setdata override or looked up later. PlayerDataSet owns the current
 * instances and often replaces a whole object when a reply arrives, so code should fetch a record
 * again and not hold on to an old one. Player records such as PlayerBuff and Tag carry little more
 * than an id and times, and find their meaning in the matching model rows.
 */
#pragma once
#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "engine/core/Enum.h"
#include "engine/core/Ref.h"
#include "foundation/core/BBNumber.h"
#include "foundation/core/Bean.h"
#include "foundation/core/CommonEnum.h"
#include "foundation/core/ResultItem.h"
#include "foundation/core/TimeControl.h"

namespace features {

using engine::Ref;
using foundation::Bean;
// Forward declarations are enough here because PlayerInfo holds these types only through Ref; code
// that opens the views must include their own headers.
class CaptainView;
class PartyView;

/// The signed-in account.
class Player : public Bean {
public:
    static constexpr const char* KEY = "player";
    // The stage progress saved on the device is stored under a key made from this id, which keeps
    // the accounts on one device apart.
    int id = 0;
    int channel = 0;
    std::string name;
    int level = 0;
    int return_count = 0;
    int guild_id = 0;
    std::string guild_name;
    // Can lag behind the stage progress kept on the client. PlayerDataSet::GetMaxStage takes the
    // larger of the two: 120 here and 125 there give 125.
    int max_stage = 0;
    int clear_stage_id = 0;
    // The tag being worn. The tags owned are kept apart, in PlayerDataSet.
    int tag = 0;
    // In seconds, as IsSecondDay adds 86400 to it for one day.
    int64_t create_at = 0;
    int is_payed = 0;
    int is_payed_rewarded = 0;
    int last_boss_id = 0;
    // A sync reply can also carry this flag outside the player record. AfterSyncCallback therefore
    // writes it after setPlayer, which may just have replaced the whole Player. It decides whether
    // the privileged return bonus applies.
    bool has_vip_privilege = false;
    BEAN_FIELDS(id, channel, name, level, return_count, guild_id, guild_name, max_stage, clear_stage_id, tag, create_at,
                is_payed, is_payed_rewarded, last_boss_id, has_vip_privilege)

    bool isHaveTag(int tagId) const;
    std::string getTagname() const;
    /// Today is the calendar day after the account was made.
    bool IsSecondDay() const;
};

/// One player's profile as others see it.
class PlayerInfo : public Bean {
public:
    static constexpr const char* KEY = "player_info";
    int player_id = 0;
    std::string player_name;
    int player_level = 0;
    int tag_id = 0;
    int channel = 0;
    std::string guild_name;
    int guild_level = 0;
    int guild_frame_id = 0;
    int guild_thumb_id = 0;
    int cutscene_id = 0;
    int hero_count = 0;
    int hero_awake_count = 0;
    int return_count = 0;
    int tag_count = 0;
    int best_stage = 0;
    int current_arena_league = 0;
    int current_stage_ranking = 0;
    // CreatePlayerInfo sets a ranking it does not know to -1, so display code has to expect that
    // value besides real ranks.
    int current_arena_ranking = 0;
    int current_hero_ranking = 0;
    int current_tower_ranking = 0;
    int abyss_max_floor = 0;
    int current_abyss_ranking = 0;
    bool is_ban = false;
    int collector_level = 0;
    int64_t collector_exp = 0;
    // A flag kept as a number: CreatePlayerInfo writes 1 to hide the runes and 0 to show them.
    int abyss_hide_rune = 0;
    // The captain view, the party views and the rune counts are not listed; setdata reads them
    // itself, and a new member of that kind needs the same treatment.
    BEAN_FIELDS(player_id, player_name, player_level, tag_id, channel, guild_name, guild_level, guild_frame_id,
                guild_thumb_id, cutscene_id, hero_count, hero_awake_count, return_count, tag_count, best_stage,
                current_arena_league, current_stage_ranking, current_arena_ranking, current_hero_ranking,
                current_tower_ranking, abyss_max_floor, current_abyss_ranking, is_ban, collector_level, collector_exp,
                abyss_hide_rune)

    /// The captain's looks and the stage, arena and wasteland parties; never empty once filled.
    Ref<CaptainView> captainView;
    Ref<PartyView> stagePartyView, arenaPartyView, wastelandPartyView;
    // Number of abyss runes held for each quality, with the quality's name as key. A quality with
    // no runes may have no entry, so look it up with find.
    std::map<std::string, int> abyss_rune_quality_count;

    void setdata(const engine::Json& json) override;
    bool isMyPlayerInfo() const;
    void ChangePlayerInfo(const Player& player);
    /// Fills the signed-in player's own profile.
    void CreatePlayerInfo(const Player& player);
};

/// Materials, coins, tickets and the big resources. Mana and metal live in the stage progress and are reached here.
class PlayerResource : public Bean {
public:
    static constexpr const char* KEY = "player_resource";
    int friend_point = 0, fire_material = 0, water_material = 0, earth_material = 0, wind_material = 0,
        chaos_material = 0, equipment_orb = 0, honor_coin = 0, gacha_ticket = 0, awaken_stone = 0,
        mutate_awaken_stone = 0, guild_coin = 0;
    int64_t essence = 0;
    int cube = 0, pure_soul = 0;
    int64_t core = 0;
    int mileage = 0, raid_point = 0, power_star = 0, skin_ticket = 0, corvane_component_metal = 0, purchase_token = 0,
        awaken_orb = 0, black_cash = 0, abyssstone = 0;
    // Not in BEAN_FIELDS: these amounts are parsed from text in setdata.
    BBNumber magicite, familiar_magicite;
    BEAN_FIELDS(friend_point, fire_material, water_material, earth_material, wind_material, chaos_material,
                equipment_orb, honor_coin, gacha_ticket, awaken_stone, mutate_awaken_stone, guild_coin, essence, cube,
                pure_soul, core, mileage, raid_point, power_star, skin_ticket, corvane_component_metal, purchase_token,
                awaken_orb, black_cash, abyssstone)

    void setdata(const engine::Json& json) override;
    BBNumber GetResource(foundation::ResultItemTarget target) const;
    // GetResource reports the two kinds separately; with 5 plain and 2 mutated stones this gives
    // 7.
    int totalAwakenStone() const { return awaken_stone + mutate_awaken_stone; }
    BBNumber mana() const;
    void setMana(const BBNumber& v);
    void addMana(const BBNumber& amount);
    BBNumber Metal() const;
    void setMetal(const BBNumber& v);
    void AddMetal(const BBNumber& amount);
};

// Cash is held in two parts, and prices are checked against their sum: 300 and 50 are enough for a
// price of 350. Until a record arrives PlayerDataSet holds none, and PlayerDataSet::isCashEnough
// answers false.
class PlayerCash : public Bean {
public:
    int cash1 = 0, cash2 = 0;
    BEAN_FIELDS(cash1, cash2)
    int totalCash() const { return cash1 + cash2; }
};

// A reply without this record leaves the last one in place; only clearing the player's records, as
// at an account switch, removes it.
class PlayerComeback : public Bean {
public:
    static constexpr const char* KEY = "player_comeback";
    bool is_comeback_user = false;
    int64_t comeback_end_at = 0;
    BEAN_FIELDS(is_comeback_user, comeback_end_at)
};

class PlayerNameView : public Bean {
public:
    static constexpr const char* KEY_LIST = "player_name_view_list";
    int id = 0;
    std::string name;
    BEAN_FIELDS(id, name)
};

ENUM(PlayerBuffType, int, None = 0, StageAtkBuff = 1, StageAtkSpdBuff = 2, StageManaBuff = 3, StageMetalBuff = 4,
     StageCorvaneSpdBuff = 5)
ENUM(PlayerBuffCalculateType, int, Add = 0, Refresh = 1)

/// One effect row of an account buff (several rows per buff id).
class PlayerBuffModel : public Bean {
public:
    static constexpr int STAGE_ATK_BUFF_ID = 1, STAGE_ATKSPD_BUFF_ID = 2, STAGE_MANA_METAL_BUFF_ID = 3,
                         RETURN_BASE_BUFF_ID = 4;
    // The buff's id, not the row's, so it may repeat: PlayerDataSet::initModel collects equal ids
    // into one list, whereas the other buff tables reject a repeated id.
    int id = 0;
    // A fraction, not a percentage: PlayerDataSet::GetBuffDesc multiplies it by 100, so 0.25 is
    // shown as 25.
    float value = 0;
    PlayerBuffType buff_type = PlayerBuffType::None;
    BEAN_FIELDS(id, value, buff_type)
    PlayerBuffType buffType() const { return buff_type; }
    float GetCombatStatBuff(foundation::StatType stat) const;
};

/// The base row of an account buff: adverts a day, cool-down between adverts, duration.
class PlayerBuffBaseModel : public Bean {
public:
    using CalculateType = PlayerBuffCalculateType;
    // Here adv_count is the allowance from the table, while PlayerBuff::adv_count is the player's
    // own running count. The cool-down adv_tick is added to a server time, so it is in seconds.
    int id = 0, adv_count = 0, adv_tick = 0, duration = 0;
    CalculateType calculate_type = CalculateType::Add;
    BEAN_FIELDS(id, adv_count, adv_tick, duration, calculate_type)
    CalculateType calculateType() const { return calculate_type; }
};

class PlayerBuffSetModel : public Bean {
public:
    int id = 0, add_seconds = 0;
    BEAN_FIELDS(id, add_seconds)
};

/// One account buff of the player.
class PlayerBuff : public Bean {
public:
    static constexpr const char* KEY = "player_buff";
    int player_id = 0, buff_id = 0;
    // Every sum of the buff depends on this time: once it has passed, GetStageBuffStat and
    // GetCombatBuffStat return 0 although the rows are still attached.
    int64_t end_at = 0;
    int adv_count = 0;
    int64_t adv_at = 0;
    int64_t refresh_at = 0;
    BEAN_FIELDS(player_id, buff_id, end_at, adv_count, adv_at, refresh_at)
    std::vector<engine::Ref<PlayerBuffModel>> buffList;

    void setdata(const engine::Json& json) override;
    bool CheckBuffAvailable() const;
    bool IsBuffActive() const { return CheckBuffAvailable(); }
    /// The end of the buff as a date and time of the server's clock.
    foundation::DateTime endTime() const;
    int64_t AdvRefreshAt() const;
    engine::Ref<PlayerBuffBaseModel> BaseModel() const;
    float GetStageBuffStat(PlayerBuffType type) const;
    float GetCombatBuffStat(foundation::StatType stat) const;
    /// The daily reset: adverts counted again from zero, the next reset a day later.
    void Refresh();

private:
    // Filled by the const BaseModel() on first use, hence mutable. Use BaseModel() and not this
    // member, which is null until then.
    mutable engine::Ref<PlayerBuffBaseModel> _baseModel;
};

/// The updated buffs of a reward line that grants a buff set; reading it stores them.
class PlayerBuffSetView : public Bean {
public:
    // The only part that stays in this object; the buffs sent with it are handed to PlayerDataSet.
    int buff_set_id = 0;
    BEAN_FIELDS(buff_set_id)
    void setdata(const engine::Json& json) override;
};

class TagModel : public Bean {
public:
    int id = 0;
    std::string tag_name, tag_desc;
    BEAN_FIELDS(id, tag_name, tag_desc)
    std::string name() const;
    std::string desc() const;
};

class TagLimitModel : public Bean {
public:
    int id = 0;
    std::string name;
    int seconds = 0;
    std::string desc;
    BEAN_FIELDS(id, name, seconds, desc)
};

// The bonus a tag lends, one row for each tag. PlayerDataSet::SetPlayerTagLimit adds stat_value to
// the total of its stat_type, so two timed tags giving 5 and 3 to the same stat make 8. A tag
// without a row adds zero.
class TagEffectModel : public Bean {
public:
    int id = 0;
    foundation::StatType stat_type = foundation::StatType::None;
    BBNumber stat_value;
    foundation::FeatureType feature_type = foundation::FeatureType::NONE;
    BBNumber feature_value;
    BEAN_FIELDS(id, stat_type, stat_value, feature_type, feature_value)
};

// Ownership of a tag up to end_at. Storing one also enters the plain Tag and adds the tag's bonus,
// so it should go through PlayerDataSet::SetPlayerTagLimit and not straight into the map.
class PlayerTagLimit : public Bean {
public:
    int tag_id = 0;
    int64_t end_at = 0;
    BEAN_FIELDS(tag_id, end_at)
};

// Says only that the player owns the tag; its texts are in the TagModel with the same id, its
// bonus in the TagEffectModel.
class Tag : public Bean {
public:
    int tag_id = 0;
    BEAN_FIELDS(tag_id)
};

// Whether a platform shows the feedback button. PlayerDataSet::ShouldShowFeedbackBtn looks for the
// platform's own row, such as "ios", and falls back to "others"; with neither, the button stays
// hidden. Any is_show other than 0 means shown.
class FeedbackBtnConfigModel : public Bean {
public:
    std::string platform;
    int is_show = 0;
    BEAN_FIELDS(platform, is_show)
};

}  // namespace features
