/*
 * Shows one shop entry as a tile and starts the way of obtaining it that fits its product type; a
 * second slot shows one reward line. Activation looks the entry up by id, then its product, and
 * both must exist before anything is drawn. Paid types and free or advert types have separate
 * builders, and the period badge is set after either. Tiles are reused, so a builder also has to
 * blank the labels it does not need. A click tests the purchase count again instead of relying on
 * what was drawn.
 */
#include "features/shop/screens/inapp/SlotShopInApp.h"

#include "features/shop/data/InAppDataSet.h"
#include "features/shop/logic/InAppLogic.h"
#include "features/shop/screens/inapp/InAppText.h"
#include "foundation/core/Locale.h"
#include "foundation/core/Setting.h"
#include "foundation/ui/UIManager.h"
#include "foundation/ui/UIObjEnum.h"

namespace features {

using foundation::Locale;
using foundation::ResultItemUtil;
using T = foundation::ResultItemTarget;

ParamRef SlotShopInApp::MakeParam(int shopInAppModelId) {
    auto p = makeParam();
    p->set("shopInAppModelId", shopInAppModelId);
    return p;
}

void SlotShopInApp::OnCreate() {
    CustomSlotInterface::OnCreate();
    _buyBtn->onClick.add(*this, [this] { OnClickBuyBtn(); });
}

// Asks the data set on each call rather than keeping a number, so a redraw after a purchase shows
// the new count. It gives 0 while the tile has no entry.
int SlotShopInApp::bought() const { return _shopInAppModel ? InAppDataSet::boughtOf(_shopInAppModel->id) : 0; }

void SlotShopInApp::OnActivate(const UIParam& param) {
    CustomSlotInterface::OnActivate(param);
    _shopInAppModel = InAppDataSet::GetInAppModel(param.get<int>("shopInAppModelId"));
    _shopInAppProductModel =
        _shopInAppModel ? InAppDataSet::GetInAppProductModel(_shopInAppModel->product_id) : nullptr;
    // The builders dereference both models without checking them, so this return is what protects
    // them.
    if (!_shopInAppModel || !_shopInAppProductModel) return;
    switch (_shopInAppProductModel->productType) {
        case InAppProductType::Cash:
        case InAppProductType::Package:
        case InAppProductType::RemoveAd:
        case InAppProductType::Premium:
            buildInApp();
            break;
        case InAppProductType::Free:
        case InAppProductType::Ad:
            buildFree();
            break;
        default:
            break;
    }
    buildTypeSetting();
}

void SlotShopInApp::buildInApp() {
    auto& e = *_shopInAppModel;
    auto& p = *_shopInAppProductModel;
    _nameText->setText(Locale::get("SHOP_IN_APP_" + intText(p.id)));
    auto provider = InAppDataSet::GetInAppProviderModel(e.key);
    // The price is found through the provider that matches the entry's key; without a provider the
    // label is emptied so that a reused tile does not show another entry's price.
    _costText->setText(provider ? InappManager::GetPriceStr(provider->key) : "");
    _adObj->setActive(false);
    // Tiles are pooled: one that last showed an advert entry would keep its "adverts left" line under this one.
    _AdText->setText("");
    // Below 1, a Cash product takes a sprite named after its id, such as image_inapp_dia_7 for id
    // 7, and the others take their reward's sprite. From 1 up, the product's own banner key is
    // used.
    if (foundation::Setting::GetInteger("is_inapp_new") < 1)
        showSprite(*_iconImage, p.productType == InAppProductType::Cash
                                    ? "image_inapp_dia_" + intText(p.id)
                                    : ResultItemUtil::getResultItemSprite(p.rewardType, p.reward_id).name);
    else
        showSprite(*_iconImage, p.new_banner_key);
    // The entry's buy_count is the limit, while the user record's buy_count is how many were
    // bought. With a limit of 5 and 2 bought the text gets 3 and 5; a limit below 1 means no count
    // is shown.
    int limit = e.buy_count;
    _countText->setText(
        limit < 1 ? "" : Locale::getValue("INAPP.PURCHASE_COUNT", {intText(limit - bought()), intText(limit)}));
    _saleObj->setActive(e.is_sale > 0);
    _dimObj->setActive(InAppDataSet::IsBoughtOut(e));
}

// Builds two cases: an Ad product, where each claim takes an advert, and a Free product, whose
// first claim takes none. The same split is made in OnClickBuyBtn, so a change here has to be
// matched there.
void SlotShopInApp::buildFree() {
    auto& e = *_shopInAppModel;
    auto& p = *_shopInAppProductModel;
    _nameText->setText(Locale::get("SHOP_IN_APP_" + intText(p.id)));
    if (foundation::Setting::GetInteger("is_inapp_new") < 1)
        showSprite(*_iconImage, ResultItemUtil::getResultItemSprite(p.rewardType, p.reward_id).name);
    else
        showSprite(*_iconImage, p.new_banner_key);
    int limit = e.buy_count;
    _adObj->setActive(false);
    _saleObj->setActive(false);
    _dimObj->setActive(InAppDataSet::IsBoughtOut(e));
    // As in the paid build, a pooled tile drops the advert line of the entry it showed before.
    _AdText->setText("");
    if (p.productType == InAppProductType::Ad) {
        _costText->setText("");
        _adObj->setActive(true);
        // The whole limit counts as adverts here: with a limit of 5 and 2 claimed the text gets 3
        // and 5.
        if (limit >= 1) {
            _countText->setText("");
            _AdText->setText(Locale::getValue("INAPP.AD_REMAIN_COUNT", {intText(limit - bought()), intText(limit)}));
        }
        return;
    }
    // With a limit of 1 no advert claim ever follows, so the claim text stays even after the claim
    // has been used.
    if (bought() == 0 || limit == 1) {
        _costText->setText(Locale::get("INAPP.FREE_COST_TEXT", "수령하기"));
        _countText->setText("");
        return;
    }
    // The free first claim is used: the others cost an advert each.
    _costText->setText("");
    _adObj->setActive(true);
    // The free claim is left out of the total but is already part of bought(): with a limit of 4,
    // one claim made gives 3 of 3, and two give 2 of 3.
    if (limit >= 1) {
        _countText->setText("");
        _AdText->setText(Locale::getValue("INAPP.AD_REMAIN_COUNT", {intText(limit - bought()), intText(limit - 1)}));
    }
}

void SlotShopInApp::buildTypeSetting() {
    auto user = InAppDataSet::GetInappUser(_shopInAppModel->id);
    // Tested ahead of the refresh type, so a Cash entry the user has not bought yet gets setting 5
    // whatever its refresh type. After the first purchase it falls through to the switch.
    if (_shopInAppProductModel->productType == InAppProductType::Cash && (!user || user->buy_count < 1)) {
        _periodSetting->active(5);
        return;
    }
    using R = InappRefreshType;
    switch (_shopInAppModel->refreshType) {
        case R::Always:
            _periodSetting->active(0);
            break;
        // A limited variant shares the setting of its plain refresh type; Limited alone has its
        // own.
        case R::Daily:
        case R::LimitedDaily:
            _periodSetting->active(1);
            break;
        case R::Weekly:
        case R::LimitedWeekly:
            _periodSetting->active(2);
            break;
        case R::Monthly:
        case R::LimitedMonthly:
            _periodSetting->active(3);
            break;
        case R::Limited:
            _periodSetting->active(4);
            break;
    }
}

void SlotShopInApp::OnClickBuyBtn() {
    if (!_shopInAppModel || !_shopInAppProductModel) return;
    // The dim object does not switch the button off here, so a click on a sold-out tile still
    // arrives and is answered with a toast.
    if (InAppDataSet::IsBoughtOut(*_shopInAppModel)) {
        UIManager::playToast(Locale::get("SERVER_lack_count"));
        return;
    }
    auto type = _shopInAppProductModel->productType;
    int id = _shopInAppModel->id;
    // Three ways out: an unused free claim goes straight through, paid types open the purchase
    // popup, and what remains, an Ad entry or a later Free claim, plays an advert first.
    if (bought() == 0 && type == InAppProductType::Free) {
        InAppLogic::BuyFreeInapp(id, nullptr, false);
    } else if (type != InAppProductType::Free && type != InAppProductType::Ad) {
        InAppLogic::ShowPopupShopInAppPurchase(_shopInAppModel);
    } else {
        // The id is captured by value because the tile may show another entry by the time the
        // advert ends. The last argument is true for a claim made through an advert.
        InAppLogic::showRewardedAd([id] { InAppLogic::BuyFreeInapp(id, nullptr, true); });
    }
}

ParamRef SlotShopInAppItemInfo::MakeParam(const Ref<ShopInAppProductItemModel>& item, int bonusType) {
    auto p = makeParam();
    p->set("shopInAppModelItem", item);
    // Despite its key this is a number, not a flag: 1 picks the daily label, 2 the total label,
    // and other values hide the label.
    p->set("is_bonus", bonusType);
    return p;
}

void SlotShopInAppItemInfo::OnCreate() {
    CustomSlotInterface::OnCreate();
    // The nested reward slot has to be created before BuildInfo fills it; the isInit test keeps
    // its OnCreate from running twice.
    if (!_rewardSlot->isInit) _rewardSlot->OnCreate();
}

void SlotShopInAppItemInfo::OnActivate(const UIParam& param) {
    CustomSlotInterface::OnActivate(param);
    _shopInAppItemModel = param.get<Ref<ShopInAppProductItemModel>>("shopInAppModelItem");
    _bonusType = param.get<int>("is_bonus");
    Build();
}

void SlotShopInAppItemInfo::Build() {
    if (!_shopInAppItemModel) return;
    auto& item = *_shopInAppItemModel;
    BBNumber amount(static_cast<double>(item.reward_value));
    _rewardSlot->BuildInfo(item.rewardType, item.reward_id, amount);
    _infoText->setText(ResultItemUtil::getNameAmount(item.rewardType, item.reward_id, amount));
    _bonusText->gameObject().setActive(_bonusType == 1 || _bonusType == 2);
    if (_bonusType == 1) _bonusText->setText(Locale::get("INAPP.REWARD_DAILY"));
    if (_bonusType == 2) _bonusText->setText(Locale::get("INAPP.REWARD_TOTAL"));
}

// Leaves the stored item and bonus type as they were, so a later Build draws the stored item
// again. The target number must be a valid ResultItemTarget, since it is cast unchecked; a missing
// text empties the label.
void SlotShopInAppItemInfo::BuildItemInfo(int target, int id, const BBNumber& amount,
                                          const std::optional<std::string>& infoText) {
    _rewardSlot->BuildInfo(static_cast<T>(target), id, amount);
    _infoText->setText(infoText.value_or(""));
    _bonusText->gameObject().setActive(false);
}

}  // namespace features
