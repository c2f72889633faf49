#pragma once
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Dict.h"
#include "engine/core/Ref.h"
#include "foundation/core/Bean.h"
#include "foundation/core/Locale.h"
#include "foundation/core/ResultItem.h"

namespace features {

using engine::Ref;
using foundation::Bean;

/// A shop row's objective name from its column: empty for none, whether the column is absent, empty or "NONE" in any
/// case, without a warning.
std::string ShopObjectiveOf(const engine::Json& json, std::string_view key);

/// What a catalogue product is: the premium currency, a package of items, ad removal, a premium period, a pass, a
/// free or advertisement-paid claim, a step of a step-up chain, a skin.
ENUM(InAppProductType, int, NONE = 0, Cash = 1, Package = 2, RemoveAd = 3, Premium = 4, Pass = 5, Free = 6, Ad = 7,
     Chain = 8, Skin = 9)
/// The shop page an entry sits on.
ENUM(ShopInAppType, int, NONE = 0, Cash = 1, Package = 2, Special = 3, Limit = 4)
ENUM(ShopInAppTabType, int, NONE = 0, Chain = 1, Event = 2)
/// When the server renews an entry's counter; the Limited kinds also have a sale window.
ENUM(InappRefreshType, int, Always = 0, Daily = 1, Weekly = 2, Monthly = 3, Limited = 4, LimitedDaily = 5,
     LimitedWeekly = 6, LimitedMonthly = 7)
ENUM(InAppProvider, int, NONE = 0, googleplay = 1, appstore = 2, dev = 3, onestore = 4, ambrisk = 5)

struct ShopInAppProductModel;
struct InAppProviderModel;
struct InappUser;

/// One store product of one provider: the key that entries name, and the code that the payment and the price use.
struct InAppProviderModel : Bean {
    using Provider = InAppProvider;
    Provider provider = Provider::NONE;
    std::string key;
    std::string code;
    bool available = false;
    BEAN_FIELDS(key, code, available)
    void setdata(const engine::Json& json) override;
};

/// The price of a provider code, in hundredths of the currency unit.
struct InAppProviderPriceModel : Bean {
    InAppProvider provider = InAppProvider::NONE;
    std::string key;
    std::string code;
    int price = 0;
    BEAN_FIELDS(key, code, price)
    void setdata(const engine::Json& json) override;
    /// Whole currency units: the single-precision price times 0.01, ties to the even neighbour.
    int GetPrice() const;
};

/// One entry of a shop page: which product it sells, its limit, its sale window, its step-up group and the objective
/// that lists it or suggests it.
struct ShopInAppModel : Bean {
    using ShopInAppType = features::ShopInAppType;
    using ShopInAppTabType = features::ShopInAppTabType;
    using InappRefreshType = features::InappRefreshType;

    int id = 0;
    ShopInAppType shopType = ShopInAppType::NONE;
    ShopInAppTabType tabType = ShopInAppTabType::NONE;
    int product_id = 0;
    std::string key;
    int price = 0;
    int mileage = 0;
    int buy_count = 0;
    int64_t start_at = 0, end_at = 0;
    InappRefreshType refreshType = InappRefreshType::Always;
    int limit_time = 0;
    int step_up_id = 0;
    int group_id = 0;
    /// Objective names as the server writes them; empty or "NONE" is no objective.
    std::string objective, view_objective;
    int objective_value = 0;
    int view_objective_value = 0;
    int is_banner = 0, banner_type = 0, is_sale = 0, label = 0, order = 0;
    BEAN_FIELDS(id, product_id, key, price, mileage, start_at, end_at, buy_count, step_up_id, group_id, limit_time,
                objective_value, view_objective_value, is_banner, banner_type, is_sale, order)
    void setdata(const engine::Json& json) override;

    /// The provider row of the entry's key (current provider) and its product, looked up once and kept.
    Ref<InAppProviderModel> inappProviderModel();
    Ref<ShopInAppProductModel> shopInAppProductModel();

    bool isLimited() const;
    bool isAvailable();
    /// Listed on the shop pages and by other contents' package panels.
    bool isView();
    /// May pop up once as a purchase suggestion.
    bool isInducePopup();
    /// The end of the sale window that countdowns show; 0 for none.
    int64_t getEndTime() const;

    Ref<ShopInAppModel> getGroupPrevShopModel();
    Ref<ShopInAppModel> getGroupNextShopModel();
    Ref<ShopInAppModel> getGroupFirstShopModel();
    Ref<ShopInAppModel> getGroupLastShopModel();
    int getGroupIdx();

    static bool hasObjective(const std::string& name) { return !name.empty() && name != "NONE"; }

private:
    Ref<InAppProviderModel> _provider;
    Ref<ShopInAppProductModel> _product;
    bool _providerLooked = false, _productLooked = false;
    // The group's position, found once; a reload replaces every row and so starts it afresh.
    int _groupIdx = -1;
    std::vector<Ref<ShopInAppModel>> groupList() const;
};

/// One reward item of a product (also the row type of the premium daily items).
struct ShopInAppProductItemModel : Bean {
    int product_id = 0;
    foundation::ResultItemTarget rewardType = foundation::ResultItemTarget::None;
    int reward_id = 0;
    int64_t reward_value = 0;
    BEAN_FIELDS(product_id, reward_id, reward_value)
    void setdata(const engine::Json& json) override;
    /// A single line made on the spot, for a pass level or a privilege shown in an item list.
    static Ref<ShopInAppProductItemModel> makePassModel(int productId, foundation::ResultItemTarget rewardType,
                                                        int rewardId, int64_t rewardValue);
};

/// A product: its type, banners, terms, suggestion look and its own reward (the currency of a cash pack, a pass).
struct ShopInAppProductModel : Bean {
    int id = 0;
    InAppProductType productType = InAppProductType::NONE;
    std::string name;
    std::string banner_key, banner_locale_key, new_banner_key;
    int period = 0;
    int terms_type = 0;
    int induce_type = 0;
    foundation::ResultItemTarget rewardType = foundation::ResultItemTarget::None;
    int reward_id = 0;
    int64_t reward_value = 0;
    BEAN_FIELDS(id, name, banner_key, banner_locale_key, new_banner_key, period, terms_type, induce_type, reward_id,
                reward_value)
    void setdata(const engine::Json& json) override;
    virtual std::string banner_link_global() const { return banner_key; }
    virtual std::string banner_locale_link_global() const;
    virtual std::string new_banner_link_global() const;

    /// The reward lines of the product as sold by an entry; a cash pack bought exactly once lists its line twice.
    std::vector<foundation::ResultItemRef> getRewardItemList(int shopInappId);
    const std::vector<Ref<ShopInAppProductItemModel>>& itemModelList();

    /// A banner file name in the current language: the key's stem, "_", the language's name and the extension.
    static std::string localisedName(const std::string& key, const char* extension);
    /// The same in a given interface language.
    static std::string localisedName(const std::string& key, const char* extension, foundation::Language lang);

private:
    std::vector<foundation::ResultItemRef> _rewardList;
    std::vector<Ref<ShopInAppProductItemModel>> _items;
    bool _itemsLooked = false;
};

/// A step-up chain: its title, its banner and whether the main screens have a button for it.
struct ShopInAppChainModel : Bean {
    int id = 0;
    std::string title_locale_key;
    std::string banner_key;
    bool is_main_load = false;
    BEAN_FIELDS(id, title_locale_key, banner_key, is_main_load)
};

/// The player's purchase counter of one entry, with the personal sale window and the suggestion mark.
struct InappUser : Bean {
    int player_id = 0, shop_inapp_id = 0, buy_count = 0, acc_count = 0, daily_count = 0;
    int64_t refresh_at = 0, buy_at = 0, daily_at = 0, start_at = 0, end_at = 0;
    int is_view = 0;
    BEAN_FIELDS(player_id, shop_inapp_id, buy_count, acc_count, daily_count, refresh_at, buy_at, daily_at, start_at,
                end_at, is_view)
};

/// The player's state of a premium product.
struct PremiumStatus : Bean {
    int shop_inapp_id = 0, product_id = 0;
    std::string key, name;
    int period = 0;
    int64_t start_at = 0, end_at = 0, remaining_seconds = 0;
    bool is_active = false;
    int64_t buy_count = 0;
    int acc_count = 0, daily_count = 0;
    BEAN_FIELDS(shop_inapp_id, product_id, key, name, period, start_at, end_at, remaining_seconds, is_active, buy_count,
                acc_count, daily_count)
    /// The server time at which the status arrived: `remaining_seconds` counts from then.
    int64_t received_at = 0;
    std::string toString() const;
};

/// One reward of one day of the first-purchase bonus.
struct ShopFirstPurchaseModel : Bean {
    int id = 0, day = 0, idx = 0;
    foundation::ResultItemTarget rewardType = foundation::ResultItemTarget::None;
    int reward_id = 0, reward_value = 0;
    BEAN_FIELDS(id, day, idx, reward_id, reward_value)
    void setdata(const engine::Json& json) override;
};

/// The player's first-purchase state: whether a paid purchase was made, when, and the last bonus day claimed.
struct PlayerShopFirstPurchase : Bean {
    bool is_purchase = false;
    int64_t first_purchase_at = 0;
    int reward_day = 0;
    BEAN_FIELDS(is_purchase, first_purchase_at, reward_day)

    /// The highest bonus day reached: the purchase's game day is day 1, capped at the table's last day.
    int CanGetDay() const;
    bool CanGetReward() const { return is_purchase && CanGetDay() >= reward_day + 1; }
    bool IsAlreadyGet(int day) const { return reward_day >= day; }
    bool IsCanGetDay(int day) const { return CanGetDay() >= day; }
};

/// One step of a repeat-purchase bonus set.
struct ShopRepeatPurchaseModel : Bean {
    int id = 0, idx = 0, reward_id = 0;
    foundation::ResultItemTarget rewardType = foundation::ResultItemTarget::None;
    int64_t reward_value = 0;
    int objective_value = 0;
    BEAN_FIELDS(id, idx, reward_id, reward_value, objective_value)
    void setdata(const engine::Json& json) override;
};

struct PlayerShopRepeatPurchase : Bean {
    int64_t last_purchase_at = 0;
    int reward_day = 0;
    BEAN_FIELDS(last_purchase_at, reward_day)
};

/// Whether a repeat-purchase step is claimable (CanClear), in progress (Ready) or claimed (Clear).
ENUM(ShopMissionState, int, CanClear = 0, Ready = 1, Clear = 2)

struct PlayerShopRepeatPurchaseMission : Bean {
    int id = 0, idx = 0, objective_value = 0;
    ShopMissionState state = ShopMissionState::Ready;
    BEAN_FIELDS(id, idx, objective_value)
    void setdata(const engine::Json& json) override;
};

}  // namespace features
