/*
 * Runs the purchase confirmations of the in-app shop, one for cash products and one for packages,
 * premium products and passes. Both get an entry id and a buy callback, look the entry and its
 * product up on activation and show the price, mileage and terms; the buy button does nothing but
 * run the callback. The package popup also turns the product into a flat list of reward lines,
 * which its scroll reads row by row through onFill. The lines must therefore be in place before
 * the scroll is built.
 */
#include "features/shop/screens/inapp/PopupShopInAppPurchase.h"

#include "features/contents/islands/data/IslandsDataSet.h"
#include "features/missions/passes/PassDataSet.h"
#include "features/platform/AmbriskManager.h"
#include "features/shop/data/InAppDataSet.h"
#include "features/shop/screens/inapp/InAppText.h"
#include "features/social/collections/data/CollectionDataSet.h"
#include "features/social/guild/data/GVGDataSet.h"
#include "foundation/assets/ResourceManager.h"
#include "foundation/core/Locale.h"
#include "foundation/core/MM.h"
#include "foundation/core/ZUtil.h"
#include "foundation/ui/UIObjEnum.h"

namespace features {

using foundation::Locale;
using foundation::ResultItemUtil;
using foundation::ZUtil;
using T = foundation::ResultItemTarget;

namespace {
// Shared by both popups so that they read the same keys. An empty callback is stored as an
// explicit null.
ParamRef purchaseParam(int id, std::function<void()> buyCb) {
    auto p = makeParam();
    p->set("shopInAppModelId", id);
    if (buyCb)
        p->set("buyCb", std::move(buyCb));
    else
        p->setNull("buyCb");
    return p;
}
// The entry names its provider by key, and the provider gives the price text; with no provider the
// price is blank.
std::string priceOf(const ShopInAppModel& entry) {
    auto provider = InAppDataSet::GetInAppProviderModel(entry.key);
    return provider ? InappManager::GetPriceStr(provider->key) : "";
}
}  // namespace

ParamRef PopupShopInAppPurchaseDia::MakeParam(int shopInAppModelId, std::function<void()> buyCb) {
    return purchaseParam(shopInAppModelId, std::move(buyCb));
}

void PopupShopInAppPurchaseDia::onCreate() {
    UIBase::onCreate();
    _closeBtn->onClick.add(*this, [this] { onBack(); });
    // Reads the member at click time, so this single registration serves whichever callback the
    // latest activation stored.
    _buyBtn->onClick.add(*this, [this] {
        if (_buyCb) _buyCb();
    });
}

// The old callback is dropped before anything can return early. If the new id is unknown, a press
// on the buy button then does nothing instead of buying the previous entry.
void PopupShopInAppPurchaseDia::onActivate(const ParamRef& param) {
    UIBase::onActivate(param);
    _buyCb = nullptr;
    _shopInAppModel = param ? InAppDataSet::GetInAppModel(param->get<int>("shopInAppModelId")) : nullptr;
    _shopInAppProductModel = _shopInAppModel ? _shopInAppModel->shopInAppProductModel() : nullptr;
    if (!_shopInAppModel || !_shopInAppProductModel) return;
    _buyCb = param->getOr<std::function<void()>>("buyCb", nullptr);
    auto& p = *_shopInAppProductModel;
    if (p.productType != InAppProductType::Cash) return;
    // The icon is the product's picture of the in-app atlas, and of no other.
    auto icon = ResourceManager::getSpriteFromAtlas(AtlasName::INAPP, p.new_banner_key);
    _iconImage->setSprite(icon);
    _iconImage->setEnabled(icon != nullptr);  // an empty image would draw a white box
    std::string price = priceOf(*_shopInAppModel);
    _priceText->setText(price);
    _mileageText->setText(ZUtil::commaNotation(_shopInAppModel->mileage));
    _infoText->setText(Locale::get("INAPP.PURCHASE_DESC_" + intText(p.terms_type)));
    // The sentence takes the price first and then the reward's name with its amount, in the order
    // of the text's placeholders.
    _descText->setText(Locale::getValue(
        "INAPP.PURCHASE_DIA_DESC",
        {price,
         ResultItemUtil::getNameAmount(p.rewardType, p.reward_id, BBNumber(static_cast<double>(p.reward_value)))}));
}

ParamRef PopupShopInAppPurchasePackage::MakeParam(int shopInAppModelId, std::function<void()> buyCb) {
    return purchaseParam(shopInAppModelId, std::move(buyCb));
}

void PopupShopInAppPurchasePackage::onCreate() {
    UIBase::onCreate();
    _closeBtn->onClick.add(*this, [this] { onBack(); });
    _buyBtn->onClick.add(*this, [this] {
        if (_buyCb) _buyCb();
    });
    // Rows are pooled from the template slot; without a template the pool is not set up.
    if (_tempItemSlot) _scrollInterface.Init(*_itemScroll, *_tempItemSlot, 10);
    // Called for a row as it comes into view, with the row's index into _lines. Rows are reused,
    // so the slot is filled afresh each time, while its OnCreate runs just once.
    _itemScroll->onFill = [this](engine::GameObject& row, int i) {
        auto* slot = row.getComponent<SlotShopInAppItemInfo>();
        // An index outside the current lines leaves the row as it is rather than reading past the
        // vector.
        if (!slot || i < 0 || i >= static_cast<int>(_lines.size())) return;
        if (!slot->isInit) slot->OnCreate();
        auto& line = _lines[static_cast<size_t>(i)];
        slot->OnActivate(*SlotShopInAppItemInfo::MakeParam(line.item, line.bonus));
    };
}

// Lists what a purchase gives, in display order. Each line pairs an item with a number for its
// label: 0 for the plain contents, 1 for the premium extras, 2 for a pass's gold rewards. It
// depends on its two arguments and the data sets alone, not on the popup's state.
std::vector<PopupShopInAppPurchasePackage::Line> PopupShopInAppPurchasePackage::LinesOf(
    const ShopInAppModel& entry, const ShopInAppProductModel& product) {
    std::vector<Line> out;
    using P = InAppProductType;
    // Appends the product's own items, all under the given label number.
    auto items = [&](int bonus) {
        for (auto& item : InAppDataSet::GetInAppProductItemModelList(product.id)) out.push_back({item, bonus});
    };
    switch (product.productType) {
        case P::RemoveAd:
            // The product's main reward is not among its items, so a line is made for it and put
            // ahead of them.
            out.push_back({ShopInAppProductItemModel::makePassModel(product.id, product.rewardType, product.reward_id,
                                                                    product.reward_value),
                           0});
            items(0);
            break;
        case P::Package:
        case P::Chain:
        case P::Skin:
            items(0);
            break;
        case P::Premium:
            // For these two entries a card line of amount 1 is written in by hand ahead of the
            // items. Other premium entries start directly with their items.
            if (entry.id == 300)
                out.push_back({ShopInAppProductItemModel::makePassModel(product.id, T::PrivilegedCard, 6002, 1), 0});
            if (entry.id == 305)
                out.push_back(
                    {ShopInAppProductItemModel::makePassModel(product.id, T::FarmPrivilegedCard, 6003, 1), 0});
            items(0);
            // The premium extras follow the plain items and are told apart from them by label 1.
            for (auto& item : InAppDataSet::GetInAppPremiumItemModelList(product.id)) out.push_back({item, 1});
            break;
        case P::Pass:
            // A relationship pass lists its content's gold rewards, level by level.
            if (InAppDataSet::IsRelationshipPassShopId(entry.id)) {
                // Passes are told apart by shop id first and by reward type after that, and each
                // match leaves the switch. The last branch takes every pass not matched before it,
                // so a new kind of pass has to be tested above it.
                int contentId = InAppDataSet::GetRelationshipPassContentIdByShopId(entry.id);
                // The first argument of makePassModel carries the level here, where the other
                // product types pass the product id.
                for (auto& row : CollectionDataSet::getRelationshipPassModelList(contentId))
                    for (auto& line : row->GetGoldRewardList())
                        out.push_back({ShopInAppProductItemModel::makePassModel(row->level, line->target,
                                                                                line->reward_id, line->amount),
                                       2});
                break;
            }
            // An islands pass lists its levels' advanced column (666, 668) and premium column (667, 668), each
            // with the "total" label as every pass's gold rewards.
            if (IslandsDataSet::IsIslandsPassShopId(entry.id)) {
                for (auto& row : IslandsDataSet::GetIslandsPassList()) {
                    if (!row) continue;
                    // Slot 1 is the advanced column, slot 2 the premium one. Entry 666 fails the
                    // second test and lists slot 1; 667 fails the first and lists slot 2; 668
                    // passes both, so each level gives its advanced reward and then its premium
                    // one.
                    for (int slot : {1, 2}) {
                        bool wanted = slot == 1 ? entry.id != IslandsDataSet::PassShopIdPremium
                                                : entry.id != IslandsDataSet::PassShopIdAdvanced;
                        // A level without a reward in the wanted column adds no line, so the list
                        // can be shorter than the levels suggest.
                        if (!wanted || !row->HasReward(slot)) continue;
                        auto r = row->GetReward(slot);
                        out.push_back(
                            {ShopInAppProductItemModel::makePassModel(row->level, r.target, r.id, r.amount), 2});
                    }
                }
                break;
            }
            // The guild war's pass lists each level's gold reward.
            if (product.rewardType == T::PassGVG) {
                for (auto& level : GVGDataSet::GetPassGVGLevelModelList())
                    out.push_back(
                        {ShopInAppProductItemModel::makePassModel(level->level, level->gold_reward_type,
                                                                  level->gold_reward_id, level->gold_reward_value),
                         2});
                break;
            }
            // A contents pass lists each level's gold reward; any other pass the player's season's levels.
            if (product.rewardType == T::PassContents) {
                for (auto& level : PassDataSet::GetContentsLevelModelList(product.reward_id))
                    out.push_back(
                        {ShopInAppProductItemModel::makePassModel(level->level, level->gold_reward_type,
                                                                  level->gold_reward_id, level->gold_reward_value),
                         2});
                break;
            }
            // Two lookups can fail here: the player may have no season for this pass, or the
            // season no level list. Either way the list stays empty.
            if (auto season = PassDataSet::GetPlayerPassSeason(product.reward_id)) {
                if (auto levels = PassDataSet::GetSeasonLevelModelList(season->pass_id, season->content_id))
                    for (auto& level : *levels)
                        out.push_back(
                            {ShopInAppProductItemModel::makePassModel(level->level, level->goldRewardType,
                                                                      level->gold_reward_id, level->gold_reward_value),
                             2});
            }
            break;
        // Product types without a list, such as Cash, return no lines.
        default:
            break;
    }
    return out;
}

// Writes everything above the list. It dereferences entry and product, so onActivate calls it
// after its null test.
void PopupShopInAppPurchasePackage::buildHeader(bool itemView) {
    auto& e = *_shopInAppModel;
    auto& p = *_shopInAppProductModel;
    _priceText->setText(priceOf(e));
    _titleText->setText(Locale::get("SHOP_IN_APP_" + intText(p.id)));
    _mileageText->setText(ZUtil::commaNotation(e.mileage));
    _descText->setText(Locale::get("INAPP.PURCHASE_DESC_" + intText(p.terms_type)));
    // This text is chosen per product in the item view and per terms type otherwise: product 12
    // with terms 3 reads the key ending in 12 as a package but the one ending in 3 as a pass. The
    // label is optional in the layout.
    if (_descNewText)
        _descNewText->setText(Locale::get("INAPP.PURCHASE_DESC_NEW_" + intText(itemView ? p.id : p.terms_type)));
}

// Callback and lines are cleared first, so a failed lookup leaves neither the old purchase nor the
// old rewards behind.
void PopupShopInAppPurchasePackage::onActivate(const ParamRef& param) {
    UIBase::onActivate(param);
    _buyCb = nullptr;
    _lines.clear();
    _shopInAppModel = param ? InAppDataSet::GetInAppModel(param->get<int>("shopInAppModelId")) : nullptr;
    _shopInAppProductModel = _shopInAppModel ? _shopInAppModel->shopInAppProductModel() : nullptr;
    if (!_shopInAppModel || !_shopInAppProductModel) {
        // The scroll keeps its rows until it is built again, so an empty list has to be built
        // explicitly.
        _itemScroll->build(0);
        return;
    }
    _buyCb = param->getOr<std::function<void()>>("buyCb", nullptr);
    _buyBtn->setUsableLook(InAppDataSet::IsRemainBuyCount(*_shopInAppModel));
    using P = InAppProductType;
    auto type = _shopInAppProductModel->productType;
    // These four types count as item views, which affects the wording in buildHeader; premium
    // products and passes get a header and lines as well.
    bool itemView = type == P::Package || type == P::RemoveAd || type == P::Chain || type == P::Skin;
    if (itemView || type == P::Premium || type == P::Pass) {
        buildHeader(itemView);
        _lines = LinesOf(*_shopInAppModel, *_shopInAppProductModel);
    }
    // Comes after _lines is assigned, because onFill looks rows up there. A type outside the list
    // above arrives with no lines and builds an empty scroll.
    _itemScroll->build(static_cast<int>(_lines.size()));
    // Posted at once with the channel already known, not after the wait for one that the other codes take.
    if (_shopInAppModel->key == "NewbiePackage") platform::AmbriskManager::TrackingEvent("B0018", 1);
}

// Publishes the stage's input message on every close, whether or not an entry was found or bought.
void PopupShopInAppPurchasePackage::onDeactivate() {
    foundation::MM::pub(foundation::MMKey::FarmStageInputEnable);
    UIBase::onDeactivate();
}

}  // namespace features
