#pragma once
#include <vector>

#include "engine/layout/View.h"
#include "engine/text/Label.h"
#include "engine/widgets/Button.h"
#include "engine/widgets/Kit.h"
#include "engine/widgets/RecyclingList.h"
#include "engine/widgets/Toggle.h"
#include "features/rewards/screens/slots/SlotResultReward.h"
#include "features/shop/data/ShopTables.h"
#include "foundation/ui/FilterManager.h"
#include "foundation/ui/ParamSlotSource.h"
#include "foundation/ui/UIBase.h"
#include "foundation/ui/UIObjEnum.h"

namespace features {

/// Whether the player owns the skin a skin shop row sells: the hero's skin or the captain's costume.
bool ShopSkinOwned(const ShopSkinItemModel& row);
/// What the player holds of a cost currency: the total cash, or the resource.
BBNumber ShopSkinBalance(foundation::ResultItemTarget costType);
/// Whether a skin row can be bought now: false, after saying why (the shop's purchase suggestion for cash that is
/// short), when the price is not held, no purchase is left or the skin is owned already.
bool ShopSkinPurchasable(const ShopSkinModel& entry, const PlayerShopSkin* bought, const ShopSkinItemModel* item);

/// One skin on sale: its icon and name, purchases left, price, and the buy flow through the confirmation popup.
class SlotShopSkinVer3 : public CustomSlotInterface {
    COMPONENT(SlotShopSkinVer3)
public:
    VIEW(UITypeSetting, _cantBuyTypeSetting);
    VIEW(SlotResultRewardBtn, _slotReward);
    VIEW(engine::Label, _nameText);
    VIEW(engine::Label, _buyCountText);
    VIEW(engine::CostButton, _buyBtn);
    VIEW(engine::Label, _costText);

    static ParamRef MakeParam(const Ref<ShopSkinModel>& entry);
    void OnCreate() override;
    void OnActivate(const UIParam& param) override;
    void OnClickBuyBtn();
    void AfterPurchase(const std::vector<foundation::ResultItemRef>& lines);
    Ref<ShopSkinModel> entry() const { return _shopSkinModel; }

protected:
    Ref<ShopSkinModel> _shopSkinModel;
    Ref<ShopSkinItemModel> _shopSkinItemModel;
    Ref<PlayerShopSkin> _playerShopSkin;
    foundation::ResultItemRef _firstItem;
};

/// The skin slot of the older shop page's skin panel; it behaves as the current one.
class SlotShopSkin : public SlotShopSkinVer3 {
    COMPONENT(SlotShopSkin)
public:
    static ParamRef MakeParam(const Ref<ShopSkinModel>& entry) { return SlotShopSkinVer3::MakeParam(entry); }
};

/// The skin panel: hero skins (filtered by element and role) and costumes, with the player's skin tickets.
class PanelShopSkinVer3Skin : public engine::Component, public IFilter {
    COMPONENT(PanelShopSkinVer3Skin)
public:
    VIEW(UIObjFilter, _uiFilter);
    VIEW(UIObjEnum, _skinTicketEnum);
    VIEW(engine::RecyclingList, _scroll);
    VIEW(engine::Toggle, _skinToggle);
    VIEW(SlotShopSkinVer3, _tempSlot);
    VIEW(engine::Toggle, _costumeToggle);
    /// The limited sales: one skin group slot per group of limited packages, shown while any is on sale.
    VIEW(engine::Toggle, _limitedToggle);
    VIEW(engine::RecyclingList, _groupScroll);

    void OnCreate();
    void OnActivate();
    void OnDeactivate();
    void BuildHeroSkinTab();
    void BuildCostumeTab();
    void BuildLimitedTab();
    void Refresh();
    foundation::FilterManager& filterManager() override { return _filter; }
    void CompleteFilter() override { BuildHeroSkinTab(); }
    const std::vector<Ref<ShopSkinModel>>& entries() const { return _entries; }
    /// The entries of a tab as listed: highest order first, then only those on sale.
    static std::vector<Ref<ShopSkinModel>> ListedEntries(ShopSkinTabType tab, const foundation::FilterManager* filter);
    /// The limited packages on sale, grouped by their group in the order the groups first appear.
    static std::vector<std::vector<Ref<ShopSkinModel>>> LimitedGroups();

private:
    void buildTicket();
    void showList(bool groups);
    foundation::FilterManager _filter;
    std::vector<Ref<ShopSkinModel>> _entries;
    std::vector<std::vector<Ref<ShopSkinModel>>> _groups;
    /// Three entries are kept ready from the panel's set-up.
    PooledSlots<SlotShopSkinVer3> _scrollInterface;
};

/// The skin shop: hero skins and costumes for in-game currencies, and the skin gift package.
class PageShopSkinVer3 : public UIBase {
    COMPONENT(PageShopSkinVer3)
public:
    static constexpr const char* KeyOpenCostumeTab = "openCostumeTab";
    static constexpr const char* KeyOpenSkinTab = "openSkinTab";
    static constexpr const char* KeyRestoreCollectBook = "restoreCollectBook";
    static constexpr int SkinGiftPackageId = 926;

    VIEW(PanelShopSkinVer3Skin, _skinPanel);
    VIEW(engine::Toggle, _skinToggle);
    VIEW(engine::Button, _backBtn);
    VIEW(engine::Button, Btn_gift);

    static ParamRef MakeParam(bool openCostumeTab, bool openSkinTab, bool restoreCollectBook);
    void onCreate() override;
    void onActivate(const ParamRef& param) override;
    void AfterActivate() override;
    void onDeactivate() override;
    void onBack() override;

private:
    bool _openCostumeTabOnActivate = false, _openSkinTabOnActivate = false, _restoreCollectBookOnBack = false;
};

}  // namespace features
