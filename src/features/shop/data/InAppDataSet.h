#pragma once
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "engine/json/Json.h"
#include "features/shop/data/InAppTables.h"

namespace features {

/// The in-app catalogue of the session: provider rows and prices, the shop entries and their products, step-up
/// chains, the first- and repeat-purchase bonus tables, and the player's purchase counters and bonus states. The login
/// and "in_app/page" rebuild it; purchase replies update single counters. Rows are shared: a reload replaces them
/// while open screens and the suggestion sequence still hold the old ones.
class InAppDataSet {
public:
    /// Rebuilds the whole catalogue when the reply carries "in_app_data_set"; anything else changes nothing.
    static void InitModel(const engine::Json& json);
    static void SetPremiumStatusList(const engine::Json& json);
    /// "inapp_user" as an array replaces every counter.
    static void setInappUserList(const engine::Json& json);
    /// "inapp_user" as an array replaces the counters it lists and keeps the others.
    static void updateInappUserList(const engine::Json& json);
    /// "inapp_user" as one object.
    static void updateInappUser(const engine::Json& json);
    static void updateInappUser(const Ref<InappUser>& row);
    static void SetPlayerShopFirstPurchase(const engine::Json& json);
    static void SetPlayerShopRepeatPurchase(const engine::Json& json);
    static void SetPlayerShopRepeatPurchaseMission(const engine::Json& array);
    static void SetPlayerShopRepeatPurchaseMission(const Ref<PlayerShopRepeatPurchaseMission>& row);
    static void SetBuyInAppProviderModel(const Ref<InAppProviderModel>& row) { _buyProvider = row; }
    static Ref<InAppProviderModel> BuyInAppProviderModel() { return _buyProvider; }

    static InAppProvider GetProvider();
    static std::vector<Ref<InAppProviderModel>> GetInAppProviderModelList();
    static Ref<InAppProviderModel> GetInAppProviderModel(const std::string& key);
    static Ref<InAppProviderModel> GetInAppProviderModelByCode(const std::string& code);
    static Ref<InAppProviderPriceModel> GetInAppProviderPriceModel(const std::string& code);
    static Ref<ShopInAppModel> GetInAppModel(int id);
    static Ref<ShopInAppProductModel> GetInAppProductModel(int id);
    static Ref<ShopInAppChainModel> GetChainModel(int groupId);
    static Ref<ShopInAppChainModel> GetChainModel(const ShopInAppModel& entry) { return GetChainModel(entry.group_id); }
    static std::vector<Ref<ShopInAppChainModel>> GetChainModelList();
    static Ref<PremiumStatus> GetPremiumStatus(int shopInappId);
    /// The player's counter of an entry as it stands now: a daily, weekly or monthly counter whose renewal time
    /// (`refresh_at`, server time) has passed counts from nothing again, as the servers count it after the game
    /// day's change, though the row kept here is the one they last sent.
    static Ref<InappUser> GetInappUser(int shopInappId);
    static std::vector<Ref<InappUser>> GetInappUserList();
    /// The same reading of a counter row that came with another reply (a gift shop's product carries its own).
    static Ref<InappUser> CounterNow(const Ref<InappUser>& row);
    static std::vector<Ref<ShopInAppProductItemModel>> GetInAppProductItemModelList(int productId);
    static std::vector<Ref<ShopInAppProductItemModel>> GetInAppPremiumItemModelList(int productId);
    static std::vector<Ref<ShopFirstPurchaseModel>> GetFirstPurchaseModelList(int day);
    static Ref<ShopRepeatPurchaseModel> GetShopRepeatPurchaseModel(int id, int idx);
    static std::vector<Ref<ShopRepeatPurchaseModel>> GetShopRepeatPurchaseModelList(int id);
    static engine::Dict<int, Ref<PlayerShopRepeatPurchaseMission>> GetPlayerShopRepeatPurchaseMission(int id);
    static Ref<PlayerShopRepeatPurchaseMission> GetPlayerShopRepeatPurchaseMission(int id, int idx);
    /// Every entry by `order`, ties in table order.
    static std::vector<Ref<ShopInAppModel>> GetAllInAppModelList();
    static std::vector<Ref<ShopInAppModel>> GetInAppModelList(ShopInAppType shopType);
    static std::vector<Ref<ShopInAppModel>> GetInAppModelChainList(int chainId);
    static Ref<ShopInAppModel> GetInappModelChain(int chainId);
    /// The chain that the main screens offer: the first in the list's order that loads on the main screen and whose
    /// first step can be shown; none without one.
    static Ref<ShopInAppChainModel> GetMainLoadChain();
    static Ref<ShopInAppModel> GetShopInAppModelByKey(const std::string& key);
    static Ref<PlayerShopFirstPurchase> PlayerFirstPurchase() { return _firstPurchase; }
    static Ref<PlayerShopRepeatPurchase> PlayerRepeatPurchase() { return _repeatPurchase; }
    static int FirstPurchaseMaxDay() { return _firstPurchaseMaxDay; }

    // The rules that read the catalogue with the player's counters.
    static bool IsRemainBuyCount(const ShopInAppModel& entry);
    static bool IsObjectiveConditionCheck(int id);
    static bool isSpecialFreeAvailable();
    static bool isPackageFreeAvailable();
    static Ref<ShopInAppModel> getShowIconInappModel();
    static Ref<ShopInAppModel> GetPassInAppModel(int passId, bool isSeason);
    static Ref<ShopInAppModel> GetGVGPassInAppModel();
    static bool IsRelationshipPassShopId(int shopId);
    static int GetRelationshipPassContentIdByShopId(int shopId);
    static Ref<ShopInAppModel> GetRelationshipPassInAppModel(int contentId);
    static std::string GetShopInAppModelTitle(int id);
    static std::string GetShopInAppModelDesc(int id);
    static bool CanGetRepeatPurchaseReward();

    /// Bought so far: the counter's `buy_count`, 0 without a counter.
    static int boughtOf(int shopInappId);
    /// An entry with a purchase limit that the player's purchases have reached; an entry without a limit never is.
    static bool IsBoughtOut(const ShopInAppModel& entry);
    /// The server-counted total of an objective, by name; 0 for none.
    static int64_t objectiveTotal(const std::string& objective);
    /// "Now" of the catalogue's windows: the device clock.
    static int64_t now();

    static void clear();
    /// Forgets the signed-in player's purchase counters, first and repeated purchase records and subscriptions,
    /// keeping the catalogue.
    static void ClearPlayerSessionData();

private:
    static inline engine::Dict<InAppProvider, engine::Dict<std::string, Ref<InAppProviderModel>>> _providers;
    static inline engine::Dict<ShopInAppType, engine::Dict<int, Ref<ShopInAppModel>>> _entriesByType;
    static inline engine::Dict<int, Ref<ShopInAppModel>> _entries;
    static inline engine::Dict<int, Ref<ShopInAppProductModel>> _products;
    static inline engine::Dict<int, std::vector<Ref<ShopInAppProductItemModel>>> _items;
    static inline engine::Dict<int, std::vector<Ref<ShopInAppProductItemModel>>> _premiumItems;
    static inline engine::Dict<std::string, Ref<InAppProviderPriceModel>> _prices;
    static inline engine::Dict<int, std::vector<Ref<ShopFirstPurchaseModel>>> _firstPurchaseDays;
    static inline engine::Dict<int, Ref<ShopInAppChainModel>> _chains;
    static inline engine::Dict<int, engine::Dict<int, Ref<ShopRepeatPurchaseModel>>> _repeatSteps;
    static inline Ref<InAppProviderModel> _buyProvider;
    static inline Ref<PlayerShopFirstPurchase> _firstPurchase;
    static inline Ref<PlayerShopRepeatPurchase> _repeatPurchase;
    static inline engine::Dict<int, engine::Dict<int, Ref<PlayerShopRepeatPurchaseMission>>> _repeatMissions;
    static inline int _firstPurchaseMaxDay = 0;
    static inline engine::Dict<int, Ref<InappUser>> _users;
    static inline engine::Dict<int, Ref<PremiumStatus>> _premium;
};

/// The price text of a product key on every purchase button: the purchase-token amount when the balance pays it,
/// else the amount in yuan (which nothing here can pay).
class InappManager {
public:
    static std::string GetPriceStr(const std::optional<std::string>& key);
    /// The whole-unit price of a product key; none without a provider or price row.
    static std::optional<int> PriceOf(const std::string& key);
};

}  // namespace features
