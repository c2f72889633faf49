#pragma once
#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "engine/core/Enum.h"
#include "features/missions/data/MissionTables.h"
#include "foundation/core/BBNumber.h"
#include "foundation/core/Bean.h"
#include "foundation/core/ResultItem.h"

// The rows of the event table set and the player's state in each event kind. Reward kinds travel as member names;
// id lists as integers separated by blanks.

namespace features {

using RewardTarget = foundation::ResultItemTarget;

ENUM(MiniGameType, int, NONE = 0, StarMachine = 1, BlueMarble = 2, Roulette = 3, Oven = 4, Mooncake = 5)
ENUM(ShortMiniGameType, int, NONE = 0, Mining = 1, Trading = 2, Bingo = 3)
ENUM(EventBoostType, int, NONE = 0, ReturnMagiciteBonus = 1, MagiciteDungeonBonus = 2, SoulDungeonBonus = 3,
     FlyIslandBonus = 4, CorvaneDash = 5)
ENUM(EventSeasonalBuffType, int, NONE = 0, ReturnMagicite = 1, SeasonalEventToken = 2)
ENUM(EventDungeonBuffType, int, NONE = 0, DungeonEventToken = 1)

namespace event_read {
/// The reward kind under a key, by member name; None for a missing, empty or unknown name.
RewardTarget target(const engine::Json& json, std::string_view key);
/// The integers of a blank-separated text (or of an array); empty pieces are skipped and a piece that is not a
/// number is left out with a warning.
std::vector<int> ids(const engine::Json& json, std::string_view key);
/// A big number written as text; zero when the key is missing.
BBNumber big(const engine::Json& json, std::string_view key);
/// A shop item's unlocking objective under "objective": NONE for a missing or empty name, and NONE with a warning
/// for a name that is no objective.
MissionObjective objective(const engine::Json& json);
}  // namespace event_read

// ---- achievement tracks ----

/// One reward slot of an event's achievement track: unlocked at a number of achievement points.
struct EventAchieveReward : foundation::Bean {
    int id = 0, slot_id = 0, achieve_count = 0;
    RewardTarget rewardType = RewardTarget::None;
    int reward_id = 0, reward_value = 0;
    BEAN_FIELDS(id, slot_id, achieve_count, reward_id, reward_value)
    void setdata(const engine::Json& json) override;
};

// ---- seasonal event ----

/// The content row of a seasonal event: its mini-game, mission groups, track, growth buffs and packages.
struct EventSeasonalModel : foundation::Bean {
    int id = 0;
    MiniGameType miniGameType = MiniGameType::NONE;
    int mini_game_content_id = 0, achieve_reward_id = 0, mission_id = 0, mini_game_mission_id = 0;
    /// The heroes whose growth counts for the buffs; unused places stay 0.
    std::array<int, 4> target_hero_id{};
    int normal_growth_buff_id = 0, awaken_growth_buff_id = 0;
    std::vector<int> shopProductId;
    BEAN_FIELDS(id, mini_game_content_id, achieve_reward_id, mission_id, mini_game_mission_id, normal_growth_buff_id,
                awaken_growth_buff_id)
    void setdata(const engine::Json& json) override;
    bool isTargetShopInApp(int productId) const;
};

/// A daily ranking reward of a seasonal event for a range of ranks.
struct EventSeasonalDailyRewardModel : foundation::Bean {
    int seasonal_event_id = 0, id = 0, max_rank = 0, min_rank = 0;
    RewardTarget reward_target_1 = RewardTarget::SeasonalEventMiniGameTicket, reward_target_2 = RewardTarget::Cash,
                 reward_target_3 = RewardTarget::MineTicket;
    int reward_id_1 = 0, reward_id_2 = 0, reward_id_3 = 0;
    int reward_amount_1 = 0, reward_amount_2 = 0, reward_amount_3 = 0;
    BEAN_FIELDS(seasonal_event_id, id, max_rank, min_rank, reward_target_1, reward_target_2, reward_target_3,
                reward_id_1, reward_id_2, reward_id_3, reward_amount_1, reward_amount_2, reward_amount_3)
};

/// A reward of the whole seasonal ranking: skins, title tags and premium currency.
struct EventSeasonalAllRewardModel : foundation::Bean {
    int seasonal_event_id = 0, id = 0, max_rank = 0, min_rank = 0;
    std::string skin_reward, tag_reward;
    int dia_reward = 0;
    std::vector<int> skinRewardList, tagRewardList;
    BEAN_FIELDS(seasonal_event_id, id, max_rank, min_rank, skin_reward, tag_reward, dia_reward)
    void setdata(const engine::Json& json) override;
    int getFirstSkinId() const { return skinRewardList.empty() ? 0 : skinRewardList.front(); }
    int getFirstTagId() const { return tagRewardList.empty() ? 0 : tagRewardList.front(); }
};

/// The ranking points of the four score sources, shown by the ranking's information.
struct EventScoreModel : foundation::Bean {
    int token_score = 0, minigame_score = 0, repeat_mission_score = 0, daily_mission_score = 0;
    BEAN_FIELDS(token_score, minigame_score, repeat_mission_score, daily_mission_score)
    /// Tokens, mini-game, repeat missions, daily missions for 0 to 3; 0 for any other index.
    int GetValue(int idx) const;
};
struct EventSeasonalScoreModel : EventScoreModel {};
struct EventDungeonScoreModel : EventScoreModel {};

/// The player's state in the running seasonal event. Replies replace it whole.
struct PlayerEventSeasonal : foundation::Bean {
    static constexpr const char* KEY = "player_event_seasonal";
    int contents_id = 0, token = 0, mini_game_ticket = 0, score = 0, daily_score = 0;
    int64_t refresh_at = 0;
    int mission_achieve_count = 0, achieve_reward_count = 0, mini_game_value = 0, mini_game_mission_count = 0,
        mini_game_reward_count = 0;
    bool available_receive_reward = false;
    BEAN_FIELDS(contents_id, token, mini_game_ticket, score, daily_score, refresh_at, mission_achieve_count,
                achieve_reward_count, mini_game_value, mini_game_mission_count, mini_game_reward_count,
                available_receive_reward)
};

// ---- dungeon event ----

/// The content row of a dungeon event: its mini-game, track, growth buffs, packages, cutscene and scenery.
struct EventDungeonModel : foundation::Bean {
    int id = 0;
    MiniGameType miniGameType = MiniGameType::NONE;
    int mini_game_content_id = 0, achieve_reward_id = 0, mission_id = 0, mini_game_mission_id = 0;
    int normal_growth_buff_id = 0, awaken_growth_buff_id = 0;
    std::vector<int> shopProductId;
    int cutscene_id = 0;
    std::string lobby_bg_key, lobby_bgm_key, dungeon_bg_key, dungeon_bgm_key;
    BEAN_FIELDS(id, mini_game_content_id, achieve_reward_id, mission_id, mini_game_mission_id, normal_growth_buff_id,
                awaken_growth_buff_id, cutscene_id, lobby_bg_key, lobby_bgm_key, dungeon_bg_key, dungeon_bgm_key)
    void setdata(const engine::Json& json) override;
    bool isTargetShopInApp(int productId) const;
};

/// One floor of a dungeon: a boss that rises a level per `bossHp` of damage and is beaten at `level`.
struct EventDungeonFloorModel : foundation::Bean {
    int id = 0, floor = 0, monster_id = 0, level = 0;
    BBNumber bossAtk, bossHp, bossDef, bossPen;
    /// The cleared floor that opens this one.
    int open_floor = 0;
    std::vector<int> bonusHeroList;
    RewardTarget rewardType = RewardTarget::None;
    int reward_id = 0;
    BBNumber rewardAmount;
    RewardTarget firstRewardType = RewardTarget::None;
    int first_reward_id = 0;
    BBNumber firstRewardAmount;
    int cutscene_id = 0;
    BEAN_FIELDS(id, floor, monster_id, level, open_floor, reward_id, first_reward_id, cutscene_id)
    void setdata(const engine::Json& json) override;
};

/// The player's state in the running dungeon event. Replies and reward lines replace it whole.
struct PlayerEventDungeon : foundation::Bean {
    static constexpr const char* KEY = "player_event_dungeon";
    int contents_id = 0, token1 = 0, token2 = 0, mini_game_ticket = 0, dungeon_ticket = 0;
    int64_t ticket_refresh_at = 0;
    /// The floors cleared.
    std::vector<int> floor;
    int mission_achieve_count = 0, achieve_reward_count = 0, mini_game_value = 0, mini_game_mission_count = 0,
        mini_game_reward_count = 0;
    int battle_id = 0;
    BEAN_FIELDS(contents_id, token1, token2, mini_game_ticket, dungeon_ticket, ticket_refresh_at, mission_achieve_count,
                achieve_reward_count, mini_game_value, mini_game_mission_count, mini_game_reward_count)
    void setdata(const engine::Json& json) override;
    bool isCanBattle(int openFloor) const { return hasFloor(openFloor); }
    bool isCanSweep(int selectFloor) const { return hasFloor(selectFloor); }
    /// The highest floor cleared, at least 1.
    int getCurrentFloor() const;
    bool isLackDungeonTicket() const { return dungeon_ticket < 1; }

private:
    bool hasFloor(int f) const;
};

// ---- token shops ----

/// One item of a seasonal event's token shop, always paid in the seasonal token.
struct EventSeasonalShopModel : foundation::Bean {
    int seasonal_event_id = 0, shop_id = 0;
    RewardTarget rewardType = RewardTarget::None;
    int reward_id = 0;
    BBNumber rewardAmount;
    int cost = 0, max_buy_count = 0;
    /// The objective whose overall count unlocks the item; NONE for none.
    MissionObjective objective = MissionObjective::NONE;
    int objective_value = 0;
    int64_t start_at = 0, end_at = 0;
    BEAN_FIELDS(seasonal_event_id, shop_id, reward_id, cost, max_buy_count, objective_value, start_at, end_at)
    void setdata(const engine::Json& json) override;
    int eventId() const { return seasonal_event_id; }
};

/// One item of a dungeon event's token shop, paid in either token or any resource.
struct EventDungeonShopModel : foundation::Bean {
    int dungeon_event_id = 0, shop_id = 0;
    RewardTarget rewardType = RewardTarget::None;
    int reward_id = 0;
    BBNumber rewardAmount;
    RewardTarget costType = RewardTarget::None;
    int cost_id = 0, cost = 0, max_buy_count = 0;
    MissionObjective objective = MissionObjective::NONE;
    int objective_value = 0;
    int64_t start_at = 0, end_at = 0;
    BEAN_FIELDS(dungeon_event_id, shop_id, reward_id, cost_id, cost, max_buy_count, objective_value, start_at, end_at)
    void setdata(const engine::Json& json) override;
    int eventId() const { return dungeon_event_id; }
};

/// One item of a short event's shop, paid in premium currency or the short event's token.
struct EventShortShopModel : foundation::Bean {
    int short_event_id = 0, shop_id = 0;
    RewardTarget reward_type = RewardTarget::None;
    int reward_id = 0, reward_amount = 0, cost = 0, max_buy_count = 0;
    MissionObjective objective = MissionObjective::NONE;
    int objective_value = 0;
    RewardTarget cost_type = RewardTarget::None;
    int64_t start_at = 0, end_at = 0;
    BEAN_FIELDS(short_event_id, shop_id, reward_id, reward_amount, cost, max_buy_count, objective_value, start_at,
                end_at)
    void setdata(const engine::Json& json) override;
    int eventId() const { return short_event_id; }
};

/// The purchases the player made of one shop item, as the server counts them. The three event kinds share it.
struct PlayerEventShop : foundation::Bean {
    int contents_id = 0, shop_id = 0, buy_count = 0;
    BEAN_FIELDS(contents_id, shop_id, buy_count)
};
// Each kind's purchase rows by its own name; the three are of one shape.
using PlayerEventSeasonalShop = PlayerEventShop;
using PlayerEventDungeonShop = PlayerEventShop;
using PlayerEventShortShop = PlayerEventShop;

// ---- growth buffs, boosts and hot time ----

/// A growth buff: bonus fractions by hero grade or awakening, 1 to 5; entry 0 is always 0.
template <class BuffTypeT>
struct EventBuffModel : foundation::Bean {
    using BuffType = BuffTypeT;
    int id = 0;
    BuffType buffType = BuffType::NONE;
    std::array<float, 6> value{};
    BEAN_FIELDS(id)
    void setdata(const engine::Json& json) override;
    /// The entry at a grade or awakening; 0 outside 0 to 5.
    float at(int index) const { return index >= 0 && index < int(value.size()) ? value[size_t(index)] : 0.f; }
};
struct EventSeasonalBuffModel : EventBuffModel<EventSeasonalBuffType> {};
struct EventDungeonBuffModel : EventBuffModel<EventDungeonBuffType> {};

/// A timed multiplier of one kind of gain.
struct EventBoostModel : foundation::Bean {
    using BoostType = EventBoostType;
    int id = 0;
    BoostType boostType = BoostType::NONE;
    float boost_value = 1.f;
    BEAN_FIELDS(id, boost_value)
    void setdata(const engine::Json& json) override;
    /// The boost as a percentage: 1.5 shows as 50.
    float getDisplayValue() const { return (boost_value - 1.f) * 100.f; }
};

/// A hot time: its banner and whether its popup offers the community.
struct EventHotTimeModel : foundation::Bean {
    int id = 0, mail_id = 0;
    std::string banner_key;
    bool is_community = false;
    BEAN_FIELDS(id, mail_id, banner_key, is_community)
};

/// One reward of a hot time, claimed once per hot-time event and sent by mail.
struct EventHotTimeRewardModel : foundation::Bean {
    int id = 0, reward_idx = 0;
    RewardTarget reward_type = RewardTarget::None;
    int reward_id = 0;
    BBNumber reward_amount;
    BEAN_FIELDS(id, reward_idx, reward_id)
    void setdata(const engine::Json& json) override;
};

/// Whether the player took the hot time's rewards, and of which hot-time event.
struct PlayerEventHotTime : foundation::Bean {
    static constexpr const char* KEY = "player_event_hot_time";
    int player_id = 0, event_id = 0, hot_time_id = 0;
    bool is_reward = false;
    int64_t reward_at = 0;
    BEAN_FIELDS(player_id, event_id, hot_time_id, is_reward, reward_at)
};

// ---- mini-games ----

/// A cell or prize of a mini-game, drawn by the server with its weight.
struct EventMiniGameSlotRow : foundation::Bean {
    int id = 0, slot_id = 0, weight = 0;
    RewardTarget rewardType = RewardTarget::None;
    int reward_id = 0, reward_value = 0;
    BEAN_FIELDS(id, slot_id, weight, reward_id, reward_value)
    void setdata(const engine::Json& json) override;
};
struct EventMiniGameRouletteModel : EventMiniGameSlotRow {};
struct EventMiniGameMooncakeModel : EventMiniGameSlotRow {};
struct EventMiniGameStarMachineModel : EventMiniGameSlotRow {};
struct EventMiniGameOvenModel : EventMiniGameSlotRow {};
/// A cell of the board; the board has no weights.
struct EventMiniGameBlueMarbleModel : EventMiniGameSlotRow {};

/// The one prize of a mini-game: a full oven, or the board's bonus.
struct EventMiniGameRewardRow : foundation::Bean {
    int id = 0;
    RewardTarget rewardType = RewardTarget::None;
    int reward_id = 0, reward_value = 0;
    BEAN_FIELDS(id, reward_id, reward_value)
    void setdata(const engine::Json& json) override;
};
struct EventMiniGameOvenRewardModel : EventMiniGameRewardRow {};
struct EventMiniGameBlueMarbleRewardModel : EventMiniGameRewardRow {};

/// The oven's thresholds, shared by every oven.
struct EventMiniGameConstModel : foundation::Bean {
    int id = 0, oven_small_count = 0, oven_max_count = 0, ticket_per_oven_count = 0;
    BEAN_FIELDS(id, oven_small_count, oven_max_count, ticket_per_oven_count)
};

// ---- short event ----

/// The content row of a short event: its game and its packages.
struct EventShortModel : foundation::Bean {
    int id = 0;
    ShortMiniGameType shortMiniGameType = ShortMiniGameType::NONE;
    int mini_game_content_id = 0;
    std::vector<int> shopProductId;
    BEAN_FIELDS(id, mini_game_content_id)
    void setdata(const engine::Json& json) override;
    bool isTargetShopInApp(int productId) const;
};

/// A short event's reward row with a kind read by name; the base of its tables.
struct EventShortRewardRow : foundation::Bean {
    RewardTarget reward_type = RewardTarget::None;
    void setdata(const engine::Json& json) override;
};

/// A floor of the mining game; the floors are exactly the numbers with a row.
struct EventShortFloorModel : EventShortRewardRow {
    int id = 0, floor = 0, reward_id = 0, reward_value = 0, pass_available = 0;
    BEAN_FIELDS(id, floor, reward_id, reward_value, pass_available)
};

/// A reward any mining tile may hold, with its weight among them.
struct EventShortMiniGameRewardNormalModel : EventShortRewardRow {
    int id = 0, idx = 0, reward_id = 0, reward_value = 0, weight = 0;
    BEAN_FIELDS(id, idx, reward_id, reward_value, weight)
};

/// One of the four special finds of a mining floor; a row of kind None is the floor's portal.
struct EventShortMiniGameRewardSpecialModel : EventShortRewardRow {
    int id = 0, floor = 0, idx = 0, reward_id = 0, reward_value = 0, weight = 0;
    /// The chance shown, out of 10000.
    int view_weight = 0;
    BEAN_FIELDS(id, floor, idx, reward_id, reward_value, weight, view_weight)
};

/// A score reward of one day of a short event; the row with idx 1 sets the day's threshold.
struct EventShortScoreModel : EventShortRewardRow {
    int id = 0, day = 0, idx = 0, score = 0, reward_id = 0, reward_value = 0;
    BEAN_FIELDS(id, day, idx, score, reward_id, reward_value)
};

/// A trade of short event tokens for a reward, open from its floor on, once per event.
struct EventShortMiniGameTradingModel : EventShortRewardRow {
    int id = 0, floor = 0, idx = 0, reward_id = 0, reward_value = 0, cost = 0;
    bool is_special = false;
    BEAN_FIELDS(id, floor, idx, reward_id, reward_value, cost, is_special)
};

/// A reward of a bingo floor; idx 12 is the floor's sticker.
struct EventShortBingoModel : EventShortRewardRow {
    static constexpr int StickerIdx = 12;
    int id = 0, floor = 0, idx = 0, reward_id = 0, reward_amount = 0;
    BEAN_FIELDS(id, floor, idx, reward_id, reward_amount)
};

/// The player's state in the running short event. Replies and reward lines replace it whole.
struct PlayerEventShort : foundation::Bean {
    static constexpr const char* KEY = "player_event_short";
    int contents_id = 0, event_id = 0, token = 0, mini_game_ticket = 0, floor = 0;
    /// The cells opened on the current floor or board.
    std::vector<int> obj_opened;
    int score = 0;
    bool got_reward_1 = false, got_reward_2 = false, got_reward_3 = false, got_reward_4 = false;
    /// Score-reward days claimed.
    int score_reward = 0;
    BEAN_FIELDS(contents_id, event_id, token, mini_game_ticket, floor, score, got_reward_1, got_reward_2, got_reward_3,
                got_reward_4, score_reward)
    void setdata(const engine::Json& json) override;
    /// Whether the special find 1 to 4 was found on this floor; false for any other number.
    bool gotReward(int idx) const;
};

/// Which of a floor's three offers the player traded.
struct PlayerEventShortTrading : foundation::Bean {
    static constexpr const char* KEY = "player_event_short_trading";
    int contents_id = 0, floor = 0;
    bool reward_1 = false, reward_2 = false, reward_3 = false;
    BEAN_FIELDS(contents_id, floor, reward_1, reward_2, reward_3)
    /// Whether offer 1 to 3 was traded; false for any other number.
    bool traded(int idx) const;
};

/// The bingo board: 25 cells, five a row, numbered from 1; eleven lines (five rows, five columns, one diagonal).
struct BingoBoard {
    static constexpr int Size = 5;
    static constexpr int Cells = 25;
    static int row(int cell) { return (cell - 1) / Size; }
    static int column(int cell) { return (cell - 1) % Size; }
    static bool onDiagonal(int cell) { return (cell - 1) % (Size + 1) == 0; }
    /// The completed lines among the opened cells.
    static int completedLines(const std::vector<int>& opened);
};

}  // namespace features
