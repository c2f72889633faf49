#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include "engine/core/Dict.h"
#include "engine/core/Ref.h"
#include "engine/json/Json.h"
#include "features/captain/data/PlayerCaptain.h"
#include "foundation/core/Bean.h"
#include "foundation/core/ResultItem.h"

namespace features {

using engine::Ref;

/// The contest's settings: the server channels it hides on and the level its button needs.
struct RookieKingConst : foundation::Bean {
    static constexpr const char* KEY = "rookie_king_const";
    int min_hide_channel = 0, max_hide_channel = 0, start_channel = 0, rookie_king_level = 0;
    std::string rookie_king_first_start_time;
    BEAN_FIELDS(min_hide_channel, max_hide_channel, start_channel, rookie_king_level, rookie_king_first_start_time)
    /// Below 1 the button needs level 4.
    int LevelNeeded() const { return rookie_king_level < 1 ? 4 : rookie_king_level; }
};

struct RookieKingConstExtra : foundation::Bean {
    int period_mission_id = 0, event_short_content_id = 0, pick_hero_rookie_id = 0;
    BEAN_FIELDS(period_mission_id, event_short_content_id, pick_hero_rookie_id)
};

/// One of the contest's time windows: 1 the whole contest, 3 the rush packs, 5 the stage ranking.
struct RookieKingEventModel : foundation::Bean {
    int event_id = 0;
    bool open = false, rush_open = false;
    std::string phase;
    int64_t remain_seconds = 0, start_at = 0, close_at = 0, end_at = 0;
    int state = 0;
    /// Each key is read on its own: integers from their text, flags only from true or the texts "1" and "true".
    void setdata(const engine::Json& json) override;
};

struct RookieKingEnterModel : foundation::Bean {
    static constexpr const char* KEY = "rookie_king_entry";
    bool rookie_king_visible = false, has_rookie_king_clear = false, has_rookie_king_vanguard_clear = false,
         has_rookie_king_spend_clear = false, has_rookie_king_pack_clear = false, has_rookie_king_ended = false;
    std::vector<Ref<RookieKingEventModel>> rookie_king_event_list;
    Ref<RookieKingConstExtra> rookie_king_const_extra = engine::makeRef<RookieKingConstExtra>();
    BEAN_FIELDS(rookie_king_visible, has_rookie_king_clear, has_rookie_king_vanguard_clear, has_rookie_king_spend_clear,
                has_rookie_king_pack_clear, has_rookie_king_ended)
    void setdata(const engine::Json& json) override;
    /// The window of that id, or none.
    Ref<RookieKingEventModel> Event(int eventId) const;
    /// The window at that place of the list, or none.
    Ref<RookieKingEventModel> EventAt(size_t position) const;
};

struct PlayerRookieKing : foundation::Bean {
    static constexpr const char* KEY = "player_rookie_king";
    int player_id = 0, pack_max_order = 0;
    int64_t spend_claim_mask = 0, vanguard_claim_mask = 0;
    int ranking_reward_sent = 0;
    int64_t update_at = 0;
    BEAN_FIELDS(player_id, pack_max_order, spend_claim_mask, vanguard_claim_mask, ranking_reward_sent, update_at)
};

struct PlayerRookieKingSpend : foundation::Bean {
    static constexpr const char* KEY = "player_rookie_king_spend";
    int player_id = 0, idx = 0, baseline_count = 0;
    int64_t snapshotted_at = 0;
    BEAN_FIELDS(player_id, idx, baseline_count, snapshotted_at)
};

/// A row of the stage ranking: the player, the highest stage and the captain's looks.
struct RookieKingRankingItem : foundation::Bean {
    static constexpr const char* KEY = "rookie_king_ranking_list";
    int rank = 0, player_id = 0;
    std::string name, guild_name;
    int level = 0, max_stage = 0;
    int64_t stage_change_at = 0;
    int relationship_exp = 0;
    Ref<CaptainView> captain_view;
    BEAN_FIELDS(rank, player_id, level, max_stage, stage_change_at)
    void setdata(const engine::Json& json) override;
};

/// A band of ranks and the rewards its mail brings.
struct RookieKingRewardListModel : foundation::Bean {
    static constexpr const char* KEY = "rookie_king_reward_list";
    static constexpr int RewardCount = 4;
    int id = 0, min_rank = 0, max_rank = 0;
    foundation::ResultItemTarget reward_target[RewardCount] = {
        foundation::ResultItemTarget::None, foundation::ResultItemTarget::None, foundation::ResultItemTarget::None,
        foundation::ResultItemTarget::None};
    int reward_id[RewardCount] = {}, reward_amount[RewardCount] = {};
    int mail_id = 8000;
    /// Either spelling of the reward keys ("reward_target_1" or "reward_target1"); the mail 8000 without one.
    void setdata(const engine::Json& json) override;
};

/// A reward line of a rush pack's product.
struct RookieKingShopProductItem : foundation::Bean {
    static constexpr const char* KEY = "rookie_king_shop_product_item";
    int id = 0, product_id = 0;
    std::string reward_type;
    int reward_id = 0, reward_value = 0;
    foundation::ResultItemTarget rewardType = foundation::ResultItemTarget::None;
    BEAN_FIELDS(id, product_id, reward_type, reward_id, reward_value)
    void setdata(const engine::Json& json) override;
};

struct RookieKingSpendQuestModel : foundation::Bean {
    static constexpr const char* KEY = "rookie_king_spend_quest_list";
    int id = 0, idx = 0;
    std::string objective;
    int objective_value = 0;
    std::string reward_type;
    int reward_id = 0, reward_value = 0, progress = 0;
    bool can_claim = false, claimed = false;
    BEAN_FIELDS(id, idx, objective, objective_value, reward_type, reward_id, reward_value, progress, can_claim, claimed)
};

struct RookieKingSpendPageModel : foundation::Bean {
    static constexpr const char* KEY = "rookie_king_spend_page";
    int rookie_king_spend_idx = 0, rookie_king_spend_progress = 0;
    Ref<PlayerRookieKing> player_rookie_king;
    std::vector<Ref<RookieKingSpendQuestModel>> rookie_king_spend_quest_list;
    BEAN_FIELDS(rookie_king_spend_idx, rookie_king_spend_progress)
    void setdata(const engine::Json& json) override;
};

/// A vanguard milestone: an account relationship level, its reward, and who reached it first.
struct RookieKingVanguardModel : foundation::Bean {
    static constexpr const char* KEY = "rookie_king_vanguard_list";
    int objective_value = 0;
    std::string reward_type;
    int reward_id = 0, reward_value = 0;
    bool reached = false, can_claim = false, claimed = false;
    int first_player_id = 0;
    std::string first_player_name;
    int64_t achieved_at = 0;
    std::string name, guild_name;
    int level = 0, max_stage = 0;
    int64_t stage_change_at = 0;
    int relationship_exp = 0;
    Ref<CaptainView> captain_view;
    BEAN_FIELDS(objective_value, reward_type, reward_id, reward_value, reached, can_claim, claimed, first_player_id,
                first_player_name, achieved_at, name, guild_name, level, max_stage, stage_change_at, relationship_exp)
    void setdata(const engine::Json& json) override;
};

/// One rush pack: free, paid in the premium currency, or bought through the in-app shop.
struct RookieKingPackItem : foundation::Bean {
    static constexpr const char* KEY = "rookie_king_pack_list";
    int order = 0, type = 0, product_price = 0, shop_product_id = 0, shop_id = 0, is_buy = 0;
    bool unlocked = false, claimed = false, can_claim = false;
    /// Every field from its own key, tolerantly: numbers from text, floats truncated, flags from text or numbers.
    void setdata(const engine::Json& json) override;
};

struct RookieKingPackModel : foundation::Bean {
    static constexpr const char* KEY = "rookie_king_pack_page";
    int rookie_king_pack_next_order = 0;
    Ref<PlayerRookieKing> player_rookie_king;
    std::vector<Ref<RookieKingPackItem>> rookie_king_pack_list;
    void setdata(const engine::Json& json) override;
};

/// The newcomer contest: its tables (settings, rank bands, the rush packs' reward lines) and what the contest's
/// replies last said (entry, own row, ranking, vanguard milestones, spending quests, rush packs). The server
/// decides every rule; this only keeps and finds. Every reply makes new rows: read again after each one.
class RookieKingDataSet {
public:
    /// Tolerant readers of the rush packs: integers from numbers or text (floats truncated, wide numbers keep
    /// their low bits), flags from booleans, numbers or text.
    static int ReadTolerantInt(const engine::Json& value);
    static bool ReadTolerantBool(const engine::Json& value);

    static void initModel(const engine::Json& json);
    static void ApplyRookieKingConst(const engine::Json& token);
    static void ApplyRewardList(const engine::Json& array);
    static void ApplyShopProductItemList(const engine::Json& array);
    static void ApplyRankingList(const engine::Json& array);
    static void ApplySpendList(const engine::Json& array);
    static void ApplyVanguardList(const engine::Json& arrayOrReply);
    static void ApplyRanking(const engine::Json& reply);
    static void ApplyRankingSelf(const engine::Json& json);
    static void ApplyRankingEvent(const engine::Json& json);
    static void ApplyEntry(const engine::Json& json);
    static void ApplyPlayer(const engine::Json& json);
    static void ApplySpendPage(const engine::Json& json);
    static void ApplyPackPage(const engine::Json& json);
    static void SetHasRookieKingClear(bool clear);
    static void SetHasRookieKingClearState(bool clear, bool vanguard, bool spend, bool pack);
    /// Forgets everything (a fresh start).
    static void clear();
    /// The player's record, spending and own ranking row; the tables and the others' rows stay.
    static void ClearPlayerSessionData();

    static Ref<RookieKingConst> GetRookieKingConst() { return _rookieKingConst; }
    static Ref<RookieKingEnterModel> GetEnterModel() { return _enterModel; }
    static void SetEnterModel(Ref<RookieKingEnterModel> model) { _enterModel = std::move(model); }
    static Ref<PlayerRookieKing> GetPlayerRookieKing() { return _playerRookieKing; }
    static void SetPlayerRookieKing(Ref<PlayerRookieKing> row) { _playerRookieKing = std::move(row); }
    static const std::vector<Ref<RookieKingRewardListModel>>& GetRewardList() { return _rewardList; }
    static void SetRewardList(std::vector<Ref<RookieKingRewardListModel>> list) { _rewardList = std::move(list); }
    static const std::vector<Ref<PlayerRookieKingSpend>>& GetPlayerSpendList() { return _playerSpendList; }
    static void SetPlayerSpendList(std::vector<Ref<PlayerRookieKingSpend>> list) { _playerSpendList = std::move(list); }
    static const std::vector<Ref<RookieKingVanguardModel>>& GetVanguardList() { return _vanguardList; }
    static void SetVanguardList(std::vector<Ref<RookieKingVanguardModel>> list) { _vanguardList = std::move(list); }
    static const std::vector<Ref<RookieKingRankingItem>>& GetRankingList() { return _rankingList; }
    static void SetRankingList(std::vector<Ref<RookieKingRankingItem>> list) { _rankingList = std::move(list); }
    static const std::vector<Ref<RookieKingShopProductItem>>& GetShopProductItemList() { return _shopProductItemList; }
    static Ref<RookieKingRankingItem> GetRankingSelf() { return _rankingSelf; }
    static void SetRankingSelf(Ref<RookieKingRankingItem> row) { _rankingSelf = std::move(row); }
    static Ref<RookieKingEventModel> GetRankingEvent() { return _rankingEvent; }
    static void SetRankingEvent(Ref<RookieKingEventModel> row) { _rankingEvent = std::move(row); }
    static Ref<RookieKingSpendPageModel> GetSpendPageModel() { return _spendPageModel; }
    static Ref<RookieKingPackModel> GetPackPageModel() { return _packPageModel; }
    static int GetCurrentSpendIdx() { return _currentSpendIdx; }
    static void SetCurrentSpendIdx(int idx) { _currentSpendIdx = idx; }

    /// The first band, lowest first, whose ranks hold the rank; none outside every band.
    static Ref<RookieKingRewardListModel> GetRewardForRank(int rank);
    static Ref<RookieKingRewardListModel> GetRewardById(int id);
    static Ref<RookieKingVanguardModel> GetVanguardByObjective(int objective);
    static Ref<PlayerRookieKingSpend> GetPlayerSpendByIdx(int idx);
    static std::vector<Ref<RookieKingShopProductItem>> GetShopProductItemListByProductId(int productId);
    static Ref<RookieKingShopProductItem> GetShopProductItemByProductId(int productId);

private:
    static inline std::vector<Ref<RookieKingRewardListModel>> _rewardList;
    static inline Ref<RookieKingEnterModel> _enterModel;
    static inline Ref<PlayerRookieKing> _playerRookieKing;
    static inline std::vector<Ref<PlayerRookieKingSpend>> _playerSpendList;
    static inline std::vector<Ref<RookieKingVanguardModel>> _vanguardList;
    static inline std::vector<Ref<RookieKingRankingItem>> _rankingList;
    static inline Ref<RookieKingRankingItem> _rankingSelf;
    static inline Ref<RookieKingEventModel> _rankingEvent;
    static inline Ref<RookieKingSpendPageModel> _spendPageModel;
    static inline Ref<RookieKingPackModel> _packPageModel;
    static inline Ref<RookieKingConst> _rookieKingConst;
    static inline std::vector<Ref<RookieKingShopProductItem>> _shopProductItemList;
    static inline engine::Dict<int, std::vector<Ref<RookieKingShopProductItem>>> _shopProductItemDic;
    static inline int _currentSpendIdx = 1;
};

}  // namespace features
