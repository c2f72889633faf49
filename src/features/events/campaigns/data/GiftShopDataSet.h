#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include "engine/core/Dict.h"
#include "engine/core/Enum.h"
#include "engine/core/Ref.h"
#include "engine/json/Json.h"
#include "features/missions/data/MissionTables.h"
#include "features/shop/data/InAppTables.h"
#include "features/shop/data/ShopTables.h"
#include "foundation/core/Bean.h"
#include "foundation/core/ResultItem.h"

namespace features {

using engine::Ref;

/// Where a point threshold of a gift content stands for the player.
ENUM(GiftAchieveState, int, None = 0, Locked = 1, CanClear = 2, Cleared = 3)

/// One gift content: a tab of the gift shop with its own window, points, thresholds and exchange shop.
struct GiftContentsModel : foundation::Bean {
    int id = 0;
    std::string name;
    int gift_shop_id = 0;
    int64_t start_at = 0, end_at = 0;
    int is_gift_cycle = 0, gift_cycle_interval = 0, is_achieve_cycle = 0, is_cycle = 0, cycle_interval = 0;
    int mail_id = 0, order = 0, unlock_level_value = 0, gift_cycle_index = 0;
    int64_t period_key = 0, period_start_at = 0, period_end_at = 0;
    BEAN_FIELDS(id, name, gift_shop_id, start_at, end_at, is_gift_cycle, gift_cycle_interval, is_achieve_cycle,
                is_cycle, cycle_interval, mail_id, order, unlock_level_value, gift_cycle_index, period_key,
                period_start_at, period_end_at)
    /// An older row names its gift cycle "is_cycle"/"cycle_interval"; the gift-cycle keys win when both come.
    void setdata(const engine::Json& json) override;
    bool IsAchieveCycle() const { return is_achieve_cycle == 1; }
    /// Strictly inside its window.
    bool IsOpen() const;
    bool IsUnlockLevelReached() const;
};

/// A product of a gift content: a store entry (or a free package) and the gift points it adds.
struct GiftShopProductModel : foundation::Bean {
    int id = 0, idx = 0, shop_product_id = 0, giftpoints_value = 0;
    /// In hundredths of the currency unit.
    int price = 0;
    int is_free_package = 0;
    /// The player's counters of the store entry, when the page reply carries them.
    Ref<InappUser> inapp_user;
    BEAN_FIELDS(id, idx, shop_product_id, giftpoints_value, price, is_free_package)
    void setdata(const engine::Json& json) override;
    bool IsFreePackage() const { return price == 0 || is_free_package == 1; }
};

/// One point threshold of a gift content and its reward.
struct GiftAchieveRewardModel : foundation::Bean {
    using AchieveState = GiftAchieveState;
    int id = 0, slot_id = 0, achieve_count = 0;
    foundation::ResultItemTarget rewardType = foundation::ResultItemTarget::None;
    int reward_id = 0, reward_value = 0, is_cycle = 0, mail_id = 0;
    AchieveState state = AchieveState::None;
    BEAN_FIELDS(id, slot_id, achieve_count, reward_id, reward_value, is_cycle, mail_id)
    void setdata(const engine::Json& json) override;
};

/// One good of a gift content's exchange shop, with the player's purchases when an exchange reply brings them.
struct GiftExchangeModel : foundation::Bean {
    int short_gift_id = 0, shop_id = 0;
    foundation::ResultItemTarget rewardType = foundation::ResultItemTarget::None;
    int reward_id = 0, reward_amount = 0;
    foundation::ResultItemTarget costType = foundation::ResultItemTarget::None;
    int cost_id = 0, cost_amount = 0, max_buy_count = 0;
    std::string objective;
    int objective_value = 0;
    int64_t start_at = 0, end_at = 0;
    ShopTokenRefreshType refreshType = ShopTokenRefreshType::Always;
    int is_hide = 0, buy_count = 0;
    int64_t refresh_at = 0;
    MissionObjective objectiveType = MissionObjective::NONE;
    BEAN_FIELDS(short_gift_id, shop_id, reward_id, reward_amount, cost_id, cost_amount, max_buy_count, objective,
                objective_value, start_at, end_at, is_hide, buy_count, refresh_at)
    void setdata(const engine::Json& json) override;
};

/// One content as the entry reply lists it, with what can be claimed there.
struct GiftShopEntryModel : foundation::Bean {
    int content_id = 0;
    std::string name;
    int order = 0;
    int64_t end_at = 0, remain_days = 0;
    bool has_gift_exchange = false;
    std::vector<int> can_clear_achieve_list, can_claim_free_package_list;
    BEAN_FIELDS(content_id, name, order, end_at, remain_days, has_gift_exchange)
    void setdata(const engine::Json& json) override;
};

/// The player's standing in one gift content.
struct PlayerGiftShop : foundation::Bean {
    static constexpr const char* KEY = "player_gift_shop";
    int player_id = 0, content_id = 0;
    int64_t period_key = 0;
    int points = 0, gift_token = 0, achieve_cycle = 0, achieve_slot = 0, pending_points = 0, pending_gift_token = 0;
    int64_t update_at = 0;
    BEAN_FIELDS(player_id, content_id, period_key, points, gift_token, achieve_cycle, achieve_slot, pending_points,
                pending_gift_token, update_at)
};

/// The gift shop: the four login tables, what each content's last page and exchange replies said, and the entry
/// reply's flags behind the home button and the red dots.
class GiftShopDataSet {
public:
    using AchieveState = GiftAchieveState;
    template <class V>
    using ById = engine::Dict<int, V>;

    static void InitModel(const engine::Json& json);
    static void ApplyPage(int contentId, const engine::Json& reply);
    static void ApplyEntry(const engine::Json& reply);
    static void ClearEntry();
    static void SetPlayerGiftShop(int contentId, const engine::Json& json);
    static void SyncPageAchieveStates(int contentId);
    static void ApplyExchangePage(int contentId, const engine::Json& reply);
    static void ApplyExchangeBuyUpdate(int contentId, const engine::Json& json);
    /// Forgets the tables and every reply (a fresh start).
    static void clear();
    /// Forgets the replies: the player's pages, purchases, points and entries; the tables stay.
    static void ClearPlayerSessionData();

    static Ref<GiftContentsModel> GetContentsModel(int id) { return _contentsModelDic.get(id, nullptr); }
    /// By order, lowest first.
    static std::vector<Ref<GiftContentsModel>> GetContentsModelList();
    /// The same, keeping the contents open now whose level the player has reached.
    static std::vector<Ref<GiftContentsModel>> GetOpenContentsModelList();
    static Ref<GiftContentsModel> GetPageContentModel(int id) { return _pageContentDic.get(id, nullptr); }
    static Ref<GiftShopProductModel> GetShopProductModel(int contentId, int idx);
    static ById<Ref<GiftShopProductModel>> GetShopProductModelDic(int contentId);
    static std::vector<Ref<GiftShopProductModel>> GetShopProductModelList(int contentId);
    static std::vector<Ref<GiftShopProductModel>> GetPageShopProductList(int contentId);
    static Ref<GiftAchieveRewardModel> GetAchieveRewardModel(int contentId, int slotId);
    static ById<Ref<GiftAchieveRewardModel>> GetAchieveRewardModelDic(int contentId);
    static std::vector<Ref<GiftAchieveRewardModel>> GetAchieveRewardModelList(int contentId);
    static Ref<GiftAchieveRewardModel> GetPageAchieveRewardModel(int contentId, int slotId);
    static std::vector<Ref<GiftAchieveRewardModel>> GetPageAchieveRewardModelList(int contentId);
    /// The page's thresholds when it sent any, else the table's.
    static std::vector<Ref<GiftAchieveRewardModel>> GetAchieveRewardListForUI(int contentId);
    static bool IsAchieveCycle(int contentId);
    /// The bar stops at the last threshold unless the content's thresholds repeat.
    static int GetAchieveSliderPoints(int contentId, int points, int maxPoints);
    static AchieveState GetAchieveRewardState(int contentId, int slotId, int achieveCount);
    static Ref<PlayerGiftShop> GetPlayerGiftShop(int contentId) { return _playerGiftShopDic.get(contentId, nullptr); }
    static int GetGiftToken(int contentId);
    static Ref<GiftExchangeModel> GetExchangeModel(int contentId, int shopId);
    static ById<Ref<GiftExchangeModel>> GetExchangeModelDic(int contentId);
    static std::vector<Ref<GiftExchangeModel>> GetExchangePageList(int contentId);
    static bool HasEntryData() { return _entryApplied; }
    static bool IsGiftShopIconVisible() { return _giftShopIconVisible; }
    static bool HasGiftShopClear() { return _hasGiftShopClear; }
    /// By order, highest first.
    static std::vector<Ref<GiftShopEntryModel>> GetEntryModelList();
    static bool HasTabAchieveClear(int contentId);
    static bool HasTabFreePackageClear(int contentId);
    static bool HasTabReddot(int contentId) {
        return HasTabAchieveClear(contentId) || HasTabFreePackageClear(contentId);
    }
    static bool HasVisibleExchangeConfig(int contentId);
    static bool HasGiftExchange(int contentId);

private:
    static inline ById<Ref<GiftContentsModel>> _contentsModelDic;
    static inline ById<ById<Ref<GiftShopProductModel>>> _shopProductModelDic;
    static inline ById<ById<Ref<GiftAchieveRewardModel>>> _achieveRewardModelDic;
    static inline ById<ById<Ref<GiftExchangeModel>>> _exchangeModelDic;
    static inline ById<Ref<GiftContentsModel>> _pageContentDic;
    static inline ById<Ref<PlayerGiftShop>> _playerGiftShopDic;
    static inline ById<std::vector<Ref<GiftShopProductModel>>> _pageShopListDic;
    static inline ById<std::vector<Ref<GiftExchangeModel>>> _exchangePageListDic;
    static inline ById<std::vector<Ref<GiftAchieveRewardModel>>> _pageAchieveListDic;
    static inline bool _giftShopIconVisible = false, _hasGiftShopClear = false, _entryApplied = false;
    static inline ById<Ref<GiftShopEntryModel>> _entryModelDic;
};

}  // namespace features
