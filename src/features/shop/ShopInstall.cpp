/*
 * Hooks the shop's screens into the UI layer in a single call. Component types are registered with
 * ComponentRegistry at once, while the cash-shop hook and the sample parameters are stored as
 * lambdas that run only when something calls them. Lookups in ShopDataSet and HeroDataSet
 * therefore happen when a sample is built, not during installation, so the catalogue may be loaded
 * after this call but has to be there before a sample that reads it is opened.
 */
#include "features/shop/ShopInstall.h"

#include "engine/scene/ComponentRegistry.h"
#include "features/contents/towers/screens/PopupMoneyInfo.h"
#include "features/events/campaigns/screens/SlotGiftShopResultReward.h"
#include "features/events/contents/screens/SlotMiniGameRouletteReward.h"
#include "features/heroes/data/HeroDataSet.h"
#include "features/shop/data/InAppDataSet.h"
#include "features/shop/data/ShopDataSet.h"
#include "features/shop/screens/bonus/PopupFirstPurchase.h"
#include "features/shop/screens/campaign/PopupMoneySpent.h"
#include "features/shop/screens/chain/PopupChainPackage.h"
#include "features/shop/screens/inapp/PageShopInAppVer3.h"
#include "features/shop/screens/inapp/PopupNewInAppInducePurchase.h"
#include "features/shop/screens/inapp/PopupShopInAppPurchase.h"
#include "features/shop/screens/skin/PageShopSkinVer3.h"
#include "features/shop/screens/skin/PopupShopSkinInfo.h"
#include "features/shop/screens/skin/SlotSkinGroup.h"
#include "features/shop/screens/token/PageShopMileage.h"
#include "features/shop/screens/token/PageShopToken.h"
#include "features/shop/screens/token/PopupShopPurchase.h"
#include "foundation/ui/UIManager.h"

namespace features {

void installShop() {
    using engine::ComponentRegistry;
    // Checked first because this type belongs to the engine, not to the shop, and may already be
    // registered under that name. The shop's own types below are added without a check, so calling
    // installShop a second time would repeat those additions.
    if (!ComponentRegistry::has("SkeletonGraphic")) ComponentRegistry::add<engine::SkeletonGraphic>();
    ComponentRegistry::add<SlotShopInApp>();
    ComponentRegistry::add<SlotShopInAppItemInfo>();
    ComponentRegistry::add<SlotNewInAppItemGroup>();
    ComponentRegistry::add<SlotNewPackageGroup>();
    ComponentRegistry::add<SlotShopInAppPackageVer3>();
    ComponentRegistry::add<PanelShopInAppPackageVer3>();
    ComponentRegistry::add<PanelShopInAppCashVer3>();
    ComponentRegistry::add<PageShopInAppVer3>();
    ComponentRegistry::add<PopupShopInAppPurchaseDia>();
    ComponentRegistry::add<PopupShopInAppPurchasePackage>();
    ComponentRegistry::add<PopupNewInAppInducePurchase>();
    ComponentRegistry::add<PopupNewInAppInducePurchaseSkin>();
    ComponentRegistry::add<SlotFirstPurchase>();
    ComponentRegistry::add<PopupFirstPurchase>();
    ComponentRegistry::add<SlotRepeatPurchaseToggle>();
    ComponentRegistry::add<SlotShopRepeatPurchase>();
    ComponentRegistry::add<PopupShopRepeatPurchase>();
    ComponentRegistry::add<SlotChainPackage>();
    ComponentRegistry::add<PopupChainPackage>();
    ComponentRegistry::add<SlotShopToken>();
    ComponentRegistry::add<SlotShopTokenDia>();
    ComponentRegistry::add<PageShopToken>();
    ComponentRegistry::add<PopupShopPurchase>();
    ComponentRegistry::add<SlotShopTokenGroupVer3>();
    ComponentRegistry::add<PageShopMileage>();
    // This slot's header lies with the events feature; it is registered here among the mileage
    // roulette's components.
    ComponentRegistry::add<SlotMiniGameRouletteReward>();
    ComponentRegistry::add<PopupMileageRoulette>();
    ComponentRegistry::add<SlotMileageRouletteRate>();
    ComponentRegistry::add<PopupMileageRouletteRate>();
    ComponentRegistry::add<SlotShopSkinVer3>();
    ComponentRegistry::add<SlotShopSkin>();
    ComponentRegistry::add<PanelShopSkinVer3Skin>();
    ComponentRegistry::add<PageShopSkinVer3>();
    ComponentRegistry::add<PopupShopSkinInfo>();
    ComponentRegistry::add<PopupShopSkinIllustDetail>();
    ComponentRegistry::add<SlotShopSkinPackage>();
    ComponentRegistry::add<SlotSkinGroup>();
    ComponentRegistry::add<SlotShopSkinItemInfo>();
    ComponentRegistry::add<PopupShopSkinPurchasePackage>();
    // Another slot from the events feature, registered with the shop's own so that one install
    // call covers both.
    ComponentRegistry::add<SlotGiftShopResultReward>();
    ComponentRegistry::add<SlotMoneySpentMission>();
    ComponentRegistry::add<PopupMoneySpent>();
    ComponentRegistry::add<PopupMoneyInfo>();

    // The hook captures nothing, so it depends on no state of this call. Callers can open the cash
    // shop through UIManager without including any shop header.
    UIManager::hooks().showDiaShop = [] {
        UIManager::show(UI::Type::ShopInApp, PageNewShopInApp::MakeParam(ShopInAppType::Cash), true);
    };

    // What the screen tests and the gallery open each screen with: the sample accounts' catalogue and shops.
    using Type = UI::Type;
    // Bound by reference so that the entries set below land in the manager's own table; a copy
    // would be filled and then dropped when this function returns.
    auto& samples = UIManager::sampleParams();
    // The sample opens the shop on its Package page, while the hook above opens the same screen
    // type on Cash.
    samples.set(Type::ShopInApp, [] { return PageNewShopInApp::MakeParam(ShopInAppType::Package); });
    // The numbers in these samples are literals and nothing here checks them, so a change to the
    // sample data has to keep the rows they point to.
    samples.set(Type::ShopInAppPurchaseDia, [] { return PopupShopInAppPurchaseDia::MakeParam(101, nullptr); });
    samples.set(Type::ShopInAppPurchasePackage, [] { return PopupShopInAppPurchasePackage::MakeParam(202, nullptr); });
    samples.set(Type::ShopInAppInducePurchase,
                [] { return PopupNewInAppInducePurchase::MakeParam(202, nullptr, nullptr, false); });
    samples.set(Type::ShopInAppInducePurchaseSkin,
                [] { return PopupNewInAppInducePurchaseSkin::MakeParam(206, nullptr, nullptr, false); });
    samples.set(Type::ShopInAppChain, [] { return PopupChainPackage::MakeParam(std::vector<int>{920, 923}, true); });
    samples.set(Type::ShopToken, [] { return PageShopToken::MakeParam(ShopTokenType::Arena); });
    // The row is looked up each time the sample is built, so it follows the token list as loaded
    // at that moment.
    samples.set(Type::ShopPurchase, [] {
        auto rows = ShopDataSet::GetTokenModelList(ShopTokenType::Arena);
        // Calling front() on an empty vector is undefined, so an empty Arena list gives a null Ref
        // instead; with rows A and B, the popup gets A.
        return PopupShopPurchase::MakeParam(rows.empty() ? Ref<ShopTokenModel>() : rows.front(), nullptr);
    });
    samples.set(Type::PopupShopSkinInfo,
                [] { return PopupShopSkinInfo::MakeParam(foundation::ResultItemTarget::HeroSkin, 201); });
    samples.set(Type::ShopSkinPurchasePackage,
                [] { return PopupShopSkinPurchasePackage::MakeParam(ShopDataSet::GetSkinModel(1), nullptr); });
    // Uses skin 201, as the PopupShopSkinInfo sample does, but passes the row looked up in
    // HeroDataSet where that one passes a target and an id.
    samples.set(Type::PopupShopSkinIllustDetail,
                [] { return PopupShopSkinIllustDetail::MakeParam(HeroDataSet::GetHeroSkin(201)); });
}

}  // namespace features
