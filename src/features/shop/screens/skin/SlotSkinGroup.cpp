/*
 * Draws limited skin offers and takes one through to purchase. A group slot gets a list of offers,
 * fills a pooled banner per offer and runs a countdown taken from the first one. A banner's buy
 * button opens the purchase popup with a callback; the popup runs it, the callback sends the
 * purchase, and the reward lines come back to the banner, which shows them and publishes the
 * refresh messages. Data passes between these classes as string-keyed params, so the key set in a
 * MakeParam has to match the one its activation reads.
 */
#include "features/shop/screens/skin/SlotSkinGroup.h"

#include "features/heroes/data/HeroDataSet.h"
#include "features/shop/data/InAppDataSet.h"
#include "features/shop/data/ShopDataSet.h"
#include "features/shop/logic/ShopLogic.h"
#include "features/shop/screens/skin/PageShopSkinVer3.h"
#include "features/shop/screens/skin/PopupShopSkinInfo.h"
#include "foundation/assets/WebBannerManager.h"
#include "foundation/core/Locale.h"
#include "foundation/core/Log.h"
#include "foundation/core/MM.h"
#include "foundation/core/TimeControl.h"
#include "foundation/ui/UIManager.h"

namespace features {

using foundation::Locale;
using foundation::MM;
using foundation::MMKey;
using foundation::ResultItemRef;
using foundation::ResultItemUtil;
using T = foundation::ResultItemTarget;

ParamRef SlotShopSkinPackage::MakeParam(const Ref<ShopSkinModel>& entry) {
    auto p = makeParam();
    p->set("shop_skin_model", entry);
    return p;
}

void SlotShopSkinPackage::OnCreate() {
    CustomSlotInterface::OnCreate();
    _buyBtn->onClick.add(*this, [this] { OnClickBuyBtn(); });
    _illustBtn->onClick.add(*this, [this] { OnClickIllustBtn(); });
    // Switched off and on once, so that what starts when the banner is switched on starts afresh.
    gameObject().setActive(false);
    gameObject().setActive(true);
}

void SlotShopSkinPackage::OnActivate(const UIParam& param) {
    CustomSlotInterface::OnActivate(param);
    // Numbers this activation, because a banner is pooled and may be activated for another offer
    // while an image is still loading.
    ++_activation;
    _shopSkinModel = param.getOr<Ref<ShopSkinModel>>("shop_skin_model", nullptr);
    if (!_shopSkinModel) return;
    _shopSkinItemModel = _shopSkinModel->getSkinItemModel();
    _playerShopSkin = ShopDataSet::GetPlayerShopSkin(_shopSkinModel->id);
    _costText->setText(ResultItemUtil::getAmountStr(_shopSkinModel->costType, _shopSkinModel->cost, true));
    // Look 2 marks an offer that can't be bought any more, look 0 one on sale. A player record
    // with remain_count 0 gives 2, with remain_count 1 gives 0; with no record yet the offer
    // counts as on sale.
    int look = _playerShopSkin && _playerShopSkin->remain_count < 1 ? 2 : 0;
    // Ownership wins over the count: a skin the player already has gives look 2 even with
    // remain_count 1.
    if (_shopSkinItemModel && ShopSkinOwned(*_shopSkinItemModel)) look = 2;
    _uiTypeSetting->active(look);
    _bannerImage->gameObject().setActive(false);
    _mainImgLoadingObj->setActive(true);
    int activation = _activation;
    auto handle = gameObject().handle();
    ::WebBannerManager::ImageLoad(_shopSkinModel->banner_link_global(),
                                  [this, handle, activation](engine::SpriteRef sprite) {
                                      // Two cases drop a late image: the banner object is gone, or
                                      // it was activated again. If activation 4 asked for an image
                                      // and activation 5 has begun, the reply holding 4 is ignored
                                      // and the loading object stays until the reply holding 5
                                      // arrives. The handle is tested first, since _activation
                                      // can't be read from a destroyed slot.
                                      if (!handle.tryGet() || _activation != activation) return;
                                      _bannerImage->setSprite(sprite);
                                      _bannerImage->gameObject().setActive(true);
                                      _mainImgLoadingObj->setActive(false);
                                  });
}

void SlotShopSkinPackage::OnClickBuyBtn() {
    if (!_shopSkinModel) return;
    // The callbacks capture this local and not the member, so the purchase is for the offer that
    // was clicked even if the slot is activated for another one while the popup is open.
    auto entry = _shopSkinModel;
    // The player record and the skin item may both be null here, hence the plain pointers.
    if (!ShopSkinPurchasable(*entry, _playerShopSkin.tryGet(), _shopSkinItemModel.tryGet())) return;
    auto handle = gameObject().handle();
    UIManager::show(UI::Type::ShopSkinPurchasePackage,
                    PopupShopSkinPurchasePackage::MakeParam(entry, [this, handle, entry] {
                        ShopLogic::BuySkinShop(entry->id, [this, handle](const std::vector<ResultItemRef>& lines) {
                            // The reply can come after the banner is destroyed; the handle is
                            // tested before this is used.
                            if (handle.tryGet()) AfterPurchase(lines);
                        });
                    }));
}

// Ends a purchase. Without reward lines it logs and stops, so neither the reward popup nor the
// refreshes follow.
void SlotShopSkinPackage::AfterPurchase(const std::vector<ResultItemRef>& lines) {
    if (lines.empty()) {
        foundation::Log::e("[SlotShopSkinPackage] a purchase without reward lines");
        return;
    }
    ResultItemUtil::ShowGetResultItemPopup(lines, nullptr);
    MM::pub(MMKey::ShopSkinRefresh);
    // UIStageShopEntries rebuilds its buttons on this message too.
    MM::pub(MMKey::ShopInAppRefresh);
}

void SlotShopSkinPackage::OnClickIllustBtn() {
    if (!_shopSkinItemModel) return;
    // The item's reward_id is used as the hero skin's id, which is why an offer without a skin
    // item has nothing to open.
    UIManager::show(UI::Type::PopupShopSkinIllustDetail,
                    PopupShopSkinIllustDetail::MakeParam(HeroDataSet::GetHeroSkin(_shopSkinItemModel->reward_id)));
}

ParamRef SlotSkinGroup::MakeParam(const std::vector<Ref<ShopSkinModel>>& entries) {
    auto p = makeParam();
    p->set("shopSkinModelList", entries);
    return p;
}

void SlotSkinGroup::OnCreate() {
    CustomSlotInterface::OnCreate();
    _skinSlotPool = std::make_unique<SlotPool<SlotShopSkinPackage>>(*_gridTr, _tempSlot->gameObject(), 3);
    _periodTimer.setTickCallback([this] {
        // Reads the end time from the timer itself, so the text follows whichever sale BuildPeriod
        // set last.
        _periodText->setText(
            foundation::TimeControl::getRemainTimeStr(foundation::TimeStrType::d_HH_mm_ss, _periodTimer.end_time()));
    });
    // With the game away past the sale's end the countdown ends without a tick: the end shows the sale as over, as
    // the slot shows it once built after the end.
    _periodTimer.setCompleteCallback([this] { BuildPeriod(); });
}

void SlotSkinGroup::OnActivate(const UIParam& param) {
    CustomSlotInterface::OnActivate(param);
    // Resets the timer before the empty-list return, so a pooled group can't go on counting for
    // the offers it showed before.
    _periodTimer.setTime(0);
    _shopSkinModelList = param.get<std::vector<Ref<ShopSkinModel>>>("shopSkinModelList");
    if (_shopSkinModelList.empty()) return;
    // The first offer stands for the whole group: the sale period, and the group id in a shared
    // title, come from it.
    _shopSkinModel = _shopSkinModelList.front();
    auto& first = *_shopSkinModel;
    // A lone offer is titled by its own id, several by their group. One offer with id 12 reads
    // SHOP_SKIN_12; two offers with group_id 3 read INAPP.SHOP_IN_APP_GROUP_3.
    _titleText->setText(_shopSkinModelList.size() < 2
                            ? Locale::get("SHOP_SKIN_" + std::to_string(first.id))
                            : Locale::get("INAPP.SHOP_IN_APP_GROUP_" + std::to_string(first.group_id)));
    // The old banners go back before new ones are taken, so the same objects can be used again.
    // The list holds plain pointers to slots lent by the pool.
    for (auto* slot : _slotList) _skinSlotPool->returnObj(*slot);
    _slotList.clear();
    for (auto& entry : _shopSkinModelList) {
        auto* slot = _skinSlotPool->getObj();
        if (!slot) continue;
        slot->OnActivate(*SlotShopSkinPackage::MakeParam(entry));
        _slotList.push_back(slot);
    }
    BuildPeriod();
}

// Runs on activation and again when the timer completes, so it starts by hiding the label and
// works out the state from scratch.
void SlotSkinGroup::BuildPeriod() {
    _periodText->gameObject().setActive(false);
    if (!_shopSkinModel) return;
    auto& first = *_shopSkinModel;
    // An offer counts as limited in time when both its start and its end are set; with either at 0
    // the label stays hidden and no countdown starts.
    if (first.start_at <= 0 || first.end_at <= 0) return;
    _periodText->gameObject().setActive(true);
    // The end itself is already over: with end_at 1000, a now of 999 starts the countdown and 1000
    // shows the end text.
    if (InAppDataSet::now() < first.end_at) {
        _periodTimer.setTime(first.end_at);
        // Written at once, so that the label doesn't keep its old text until the first tick.
        _periodText->setText(
            foundation::TimeControl::getRemainTimeStr(foundation::TimeStrType::d_HH_mm_ss, first.end_at));
    } else {
        _periodText->setText(Locale::get("SKIN.LIMITED_PERIOD_END"));
    }
}

void SlotSkinGroup::Clear() {
    CustomSlotInterface::Clear();
    _periodTimer.setTime(0);
}

ParamRef SlotShopSkinItemInfo::MakeParam(const Ref<ShopSkinItemModel>& item) {
    auto p = makeParam();
    p->set("shopSkinModelItem", item);
    return p;
}

void SlotShopSkinItemInfo::OnCreate() {
    CustomSlotInterface::OnCreate();
    // The reward slot may have been created already; the check keeps its OnCreate from running a
    // second time.
    if (!_rewardSlot->isInit) _rewardSlot->OnCreate();
}

void SlotShopSkinItemInfo::OnActivate(const UIParam& param) {
    CustomSlotInterface::OnActivate(param);
    auto row = param.getOr<Ref<ShopSkinItemModel>>("shopSkinModelItem", nullptr);
    if (!row) return;
    BBNumber amount(static_cast<double>(row->reward_value));
    _rewardSlot->BuildInfo(row->rewardType, row->reward_id, amount);
    _infoText->setText(ResultItemUtil::getNameAmount(row->rewardType, row->reward_id, amount));
}

ParamRef PopupShopSkinPurchasePackage::MakeParam(const Ref<ShopSkinModel>& entry, std::function<void()> buyCb) {
    auto p = makeParam();
    p->set("shopSkinModel", entry);
    // An empty callback is left out of the params; onActivate then reads null and the buy button
    // just closes the popup.
    if (buyCb) p->set("buyCb", std::move(buyCb));
    return p;
}

void PopupShopSkinPurchasePackage::onCreate() {
    UIBase::onCreate();
    _closeBtn->onClick.add(*this, [this] { onBack(); });
    _buyBtn->onClick.add(*this, [this] {
        // Runs a copy, so the function stays alive even if the call leads to _buyCb being
        // replaced.
        auto cb = _buyCb;
        if (cb) cb();
        onBack();
    });
    _scrollInterface.Init(*_itemScroll, *_tempItemSlot, 10);
    // Fills a row when the list asks for it. Rows are reused, so each fill passes the item again,
    // while OnCreate runs just for a slot not yet set up.
    _itemScroll->onFill = [this](engine::GameObject& row, int i) {
        auto* slot = row.getComponent<SlotShopSkinItemInfo>();
        if (!slot || !_shopSkinModel) return;
        auto& items = _shopSkinModel->itemModelList();
        if (i < 0 || i >= static_cast<int>(items.size())) return;
        if (!slot->isInit) slot->OnCreate();
        slot->OnActivate(*SlotShopSkinItemInfo::MakeParam(items[static_cast<size_t>(i)]));
    };
}

void PopupShopSkinPurchasePackage::onActivate(const ParamRef& param) {
    UIBase::onActivate(param);
    _shopSkinModel = param ? param->getOr<Ref<ShopSkinModel>>("shopSkinModel", nullptr) : nullptr;
    _buyCb = param ? param->getOr<std::function<void()>>("buyCb", nullptr) : nullptr;
    if (!_shopSkinModel) {
        // Empties the list, so rows of an earlier offer don't remain.
        _itemScroll->build(0);
        return;
    }
    _costText->setText(ResultItemUtil::getAmountStr(_shopSkinModel->costType, _shopSkinModel->cost, true));
    _titleText->setText(Locale::get("SHOP_SKIN_" + std::to_string(_shopSkinModel->id)));
    // Comes after _shopSkinModel is set, because onFill takes its items from there.
    _itemScroll->build(static_cast<int>(_shopSkinModel->itemModelList().size()));
}

}  // namespace features
