/*
 * Shows one shop entry as a package card whose drawing and clicks depend on its product type. The
 * slot owns the views and a state machine with a state per type; a state reads the entry and
 * product from the slot, writes to the slot's views and receives its button clicks. Activation
 * stores the models before it changes state, because a state draws as soon as it begins. The time
 * line is kept apart from the states and is built last. An activation counter lets late banner
 * downloads tell whether the card has moved on.
 */
#include "features/shop/screens/inapp/SlotShopInAppPackageVer3.h"

#include "features/heroes/data/HeroDataSet.h"
#include "features/player/data/PlayerDataSet.h"
#include "features/shop/data/InAppDataSet.h"
#include "features/shop/logic/InAppLogic.h"
#include "features/shop/screens/chain/PopupChainPackage.h"
#include "features/shop/screens/inapp/InAppText.h"
#include "features/shop/screens/skin/PopupShopSkinInfo.h"
#include "foundation/assets/WebBannerManager.h"
#include "foundation/core/Locale.h"
#include "foundation/core/Log.h"
#include "foundation/core/TimeControl.h"
#include "foundation/ui/UIManager.h"

namespace features {

using foundation::Locale;
using foundation::TimeControl;
using Look = PackageSlotLook;

namespace {
void toast(const char* key) { UIManager::playToast(Locale::get(key)); }
}  // namespace

// Derived states call this before their own Build, so each one starts from blank views and sets
// just what it needs.
void PackageSlotState::OnBegin(const foundation::FSMParam*) { _outer->Reset(); }

void PackageSlotState::Build() {}

// Has to come first in a Build. The state objects live as long as the slot and serve one entry
// after another, so the models held here belong to the previous entry until this replaces them.
void PackageSlotState::takeEntry() {
    _shopInAppModel = _outer->entry();
    _shopProductModel = _outer->product();
    _providerModel = _shopInAppModel ? InAppDataSet::GetInAppProviderModel(_shopInAppModel->key) : nullptr;
    _inAppUser = _shopInAppModel ? InAppDataSet::GetInappUser(_shopInAppModel->id) : nullptr;
}

// Needs an entry. Reaching the value is enough: a total of 30 meets an objective_value of 30.
bool PackageSlotState::objectiveMet() const {
    return InAppDataSet::objectiveTotal(_shopInAppModel->objective) >= _shopInAppModel->objective_value;
}

// The start is included and the end is not: for 100 to 200, times 100 and 199 pass and 200 fails.
// An entry that is not limited, or lacks either end, passes at any time.
bool PackageSlotState::validTime() const {
    auto& e = *_shopInAppModel;
    if (!e.isLimited() || e.start_at <= 0 || e.end_at <= 0) return true;
    int64_t now = InAppDataSet::now();
    return now >= e.start_at && now < e.end_at;
}

int PackageSlotState::bought() const { return _inAppUser ? _inAppUser->buy_count : 0; }

// The explanation is looked up by entry id, so each entry locked this way needs a text of its own.
void PackageSlotState::lockedByObjective() {
    _outer->setLook(Look::Lock);
    _outer->_objectiveText->setText(Locale::get("INAPP.SHOP_IN_APP_OBJECTIVE_" + intText(_shopInAppModel->id)));
}

void PackageSlotState::BuildBanner(const std::string& key) {
    auto* outer = _outer;
    // The old banner is hidden while the new one loads, so a recycled card does not show another
    // entry's picture in the meantime.
    outer->_bannerImage->setEnabled(false);
    outer->_loadingObj->setActive(true);
    // Taken now and compared on arrival: if the load began at activation 7 and the slot has since
    // been activated again, the counter reads 8 and the sprite is dropped. The handle is tested
    // before that, since the captured slot pointer can be used only while the object still exists.
    int activation = outer->activation();
    auto handle = outer->gameObject().handle();
    ::WebBannerManager::ImageLoad(key, [outer, handle, activation](engine::SpriteRef sprite) {
        // The list recycles its slots: a banner that arrives after the slot moved on belongs to no one.
        if (!handle.tryGet() || outer->activation() != activation) return;
        outer->_bannerImage->setSprite(sprite);
        outer->_bannerImage->setEnabled(true);
        outer->_loadingObj->setActive(false);
    });
}

// The conditions are tested again at the click, because time and counts may have changed since the
// card was drawn. The first one that fails decides the toast: count, then period, then objective.
void PackageSlotState::Buy() {
    if (!_shopInAppModel) return;
    if (!InAppDataSet::IsRemainBuyCount(*_shopInAppModel)) return toast("SERVER_lack_count");
    if (!validTime()) return toast("SERVER_inapp_no_valid_time");
    if (!objectiveMet()) return toast("SERVER_inapp_lack_objective_count");
    InAppLogic::CheckInAppAfterPopupShopInAppPurchase(_shopInAppModel);
}

void BaseState::OnBegin(const foundation::FSMParam* param) {
    PackageSlotState::OnBegin(param);
    Build();
}

void BaseState::Build() {
    takeEntry();
    if (!_shopInAppModel) return;
    // Set ahead of the objective test, so a locked card has its price too.
    _outer->_costText->setText(_providerModel ? InappManager::GetPriceStr(_providerModel->key) : "");
    // Returns before the buy button is switched on, so the button stays as Reset left it, and no
    // banner is requested.
    if (!objectiveMet()) return lockedByObjective();
    auto& e = *_shopInAppModel;
    _outer->setLook(InAppDataSet::IsRemainBuyCount(e) ? Look::CanPurchase : Look::PurchaseComplete);
    // With a limit of 3 and 1 bought the text gets 2 and 3. A limit of 0 has no meaningful count,
    // and _infoObj is hidden for it below.
    _outer->_countText->setText(
        Locale::getValue("INAPP.PACKAGE_PURCHASE_COUNT", {intText(e.buy_count - bought()), intText(e.buy_count)}));
    _outer->_infoObj->setActive(e.buy_count != 0);
    _outer->_buyBtn->gameObject().setActive(true);
    if (_shopProductModel) BuildBanner(_shopProductModel->new_banner_link_global());
}

void BaseState::Info() { InAppLogic::ShowPopupShopInAppPurchase(_shopInAppModel); }

void PassState::OnBegin(const foundation::FSMParam* param) {
    PackageSlotState::OnBegin(param);
    Build();
}

// Differs from BaseState in leaving the purchase count and _infoObj blank and in locking without
// an objective text.
void PassState::Build() {
    takeEntry();
    if (!_shopInAppModel) return;
    _outer->_costText->setText(_providerModel ? InappManager::GetPriceStr(_providerModel->key) : "");
    if (!objectiveMet()) {
        _outer->setLook(Look::Lock);
        return;
    }
    _outer->setLook(InAppDataSet::IsRemainBuyCount(*_shopInAppModel) ? Look::CanPurchase : Look::PurchaseComplete);
    _outer->_buyBtn->gameObject().setActive(true);
    if (_shopProductModel) BuildBanner(_shopProductModel->new_banner_link_global());
}

void PassState::Info() { InAppLogic::ShowPopupShopInAppPurchase(_shopInAppModel); }

void FreeState::OnBegin(const foundation::FSMParam* param) {
    PackageSlotState::OnBegin(param);
    Build();
}

void FreeState::Build() {
    takeEntry();
    if (!_shopInAppModel) return;
    auto& e = *_shopInAppModel;
    // The claim text covers the first claim and entries limited to one. Later claims take an
    // advert, and the free one is left out of their total: with a limit of 4 and 2 claimed the
    // text gets 2 and 3.
    if (!_inAppUser || bought() == 0 || e.buy_count == 1) {
        _outer->_costText->setText(Locale::get("INAPP.FREE_COST_TEXT"));
        _outer->_infoObj->setActive(false);
    } else {
        _outer->_costText->setText(Locale::get("INAPP.AD_BTN_TEXT"));
        _outer->_infoObj->setActive(true);
        _outer->_countText->setText(
            Locale::getValue("INAPP.AD_REMAIN_COUNT", {intText(e.buy_count - bought()), intText(e.buy_count - 1)}));
    }
    // Comes after the cost text, so a locked card still tells whether the next claim is free or
    // takes an advert.
    if (!objectiveMet()) return lockedByObjective();
    _outer->setLook(InAppDataSet::IsRemainBuyCount(e) ? Look::CanPurchase : Look::PurchaseComplete);
    _outer->_buyBtn->gameObject().setActive(true);
    if (_shopProductModel) BuildBanner(_shopProductModel->new_banner_link_global());
}

// Runs the same tests in the same order as PackageSlotState::Buy but ends in a claim instead of
// the purchase popup, so a new condition has to be added in both.
void FreeState::Buy() {
    if (!_shopInAppModel) return;
    if (!InAppDataSet::IsRemainBuyCount(*_shopInAppModel)) return toast("SERVER_lack_count");
    if (!validTime()) return toast("SERVER_inapp_no_valid_time");
    if (!objectiveMet()) return toast("SERVER_inapp_lack_objective_count");
    // Copied so that the advert callback depends neither on this state nor on the entry it holds
    // by then.
    int id = _shopInAppModel->id;
    if (!_inAppUser || bought() == 0)
        InAppLogic::BuyFreeInapp(id, nullptr, false);
    else
        InAppLogic::showRewardedAd([id] { InAppLogic::BuyFreeInapp(id, nullptr, true); });
}

void ChainState::OnBegin(const foundation::FSMParam* param) {
    PackageSlotState::OnBegin(param);
    Build();
}

// The buy button stays hidden, as Reset left it; the way on is Info, which opens the chain's
// popup. Unlike the other states, a locked card loads its banner too, and takes it from the chain
// rather than the product.
void ChainState::Build() {
    takeEntry();
    if (!_shopInAppModel) return;
    _chainModel = InAppDataSet::GetChainModel(*_shopInAppModel);
    if (!_chainModel) return;
    if (objectiveMet())
        _outer->setLook(InAppDataSet::IsRemainBuyCount(*_shopInAppModel) ? Look::CanPurchase : Look::PurchaseComplete);
    else
        lockedByObjective();
    BuildBanner(_chainModel->banner_key);
}

void ChainState::Info() {
    if (_chainModel) UIManager::show(UI::Type::ShopInAppChain, PopupChainPackage::MakeParam(_chainModel->id));
}

void SkinState::OnBegin(const foundation::FSMParam* param) {
    PackageSlotState::OnBegin(param);
    Build();
}

void SkinState::Build() {
    takeEntry();
    if (!_shopInAppModel || !_shopProductModel) return;
    _outer->_costText->setText(_providerModel ? InappManager::GetPriceStr(_providerModel->key) : "");
    // Cleared before the search because the state outlives the entry: a product with no HeroSkin
    // item would otherwise keep the previous card's skin, and Illust would open it.
    _skinModel = nullptr;
    _isSkinSoldOut = false;
    // The first HeroSkin item decides which skin the card stands for; later ones are not looked
    // at.
    for (auto& item : _shopProductModel->itemModelList())
        if (item->rewardType == foundation::ResultItemTarget::HeroSkin) {
            _skinModel = HeroDataSet::GetHeroSkin(item->reward_id);
            break;
        }
    if (!_skinModel) {
        foundation::Log::e("[SlotShopInAppPackageVer3.SkinState] heroSkinModel is null");
        return;
    }
    auto hero = HeroDataSet::getHero(_skinModel->hero_id);
    // Owning the skin closes the card even when purchases remain, as the skin may have come from
    // elsewhere. Without a hero record it counts as not owned.
    _isSkinSoldOut = hero && hero->IsHaveSkin(_skinModel->skin_id);
    bool open = !_isSkinSoldOut && InAppDataSet::IsRemainBuyCount(*_shopInAppModel);
    _outer->setLook(open ? Look::CanPurchase : Look::PurchaseComplete);
    // A skin is owned once, so the text is 1 of 1 or 0 of 1 whatever the entry's buy_count.
    _outer->_countText->setText(Locale::getValue("INAPP.PACKAGE_PURCHASE_COUNT", {open ? "1" : "0", "1"}));
    BuildBanner(_shopProductModel->new_banner_link_global());
    _outer->_infoObj->setActive(true);
    _outer->_buyBtn->gameObject().setActive(true);
}

// A click on an owned skin is ignored without a toast; an entry that merely ran out of purchases
// still gets the toast from the shared Buy.
void SkinState::Buy() {
    if (!_isSkinSoldOut) PackageSlotState::Buy();
}

void SkinState::Info() {
    if (!_isSkinSoldOut) InAppLogic::ShowPopupShopInAppPurchase(_shopInAppModel);
}

// Not tied to _isSkinSoldOut, so the illustration can still be opened for a skin the player owns.
void SkinState::Illust() {
    if (_skinModel)
        UIManager::show(UI::Type::PopupShopSkinIllustDetail, PopupShopSkinIllustDetail::MakeParam(_skinModel));
}

ParamRef SlotShopInAppPackageVer3::MakeParam(int shopInAppModelId) {
    auto p = makeParam();
    p->set("shopInAppModelId", shopInAppModelId);
    return p;
}

void SlotShopInAppPackageVer3::OnCreate() {
    CustomSlotInterface::OnCreate();
    _periodTimer.setTickCallback([this] { OnTickPeriod(); });
    // With the game away past a card's end the countdown ends without a tick: the end draws the text again.
    _periodTimer.setCompleteCallback([this] { OnTickPeriod(); });
    // The handlers look the state up at the moment of the click, so one subscription made here
    // serves whichever state is current.
    _infoBtn->onClick.add(*this, [this] {
        if (auto s = _fsmSystem.currentState) s->Info();
    });
    _buyBtn->onClick.add(*this, [this] {
        if (auto s = _fsmSystem.currentState) s->Buy();
    });
    _illustBtn->onClick.add(*this, [this] {
        if (auto s = _fsmSystem.currentState) s->Illust();
    });
    using P = InAppProductType;
    // States are made once per slot and found by product type. A type that should draw something
    // needs an entry here; several types share the BaseState class, but each has its own object.
    _fsmSystem.AddState(std::make_shared<DefaultState>(*this, P::NONE));
    for (P type : {P::Cash, P::Package, P::RemoveAd, P::Premium})
        _fsmSystem.AddState(std::make_shared<BaseState>(*this, type));
    _fsmSystem.AddState(std::make_shared<PassState>(*this, P::Pass));
    _fsmSystem.AddState(std::make_shared<FreeState>(*this, P::Free));
    _fsmSystem.AddState(std::make_shared<BaseState>(*this, P::Ad));
    _fsmSystem.AddState(std::make_shared<ChainState>(*this, P::Chain));
    _fsmSystem.AddState(std::make_shared<SkinState>(*this, P::Skin));
}

// Covers the views that states set only in some cases. The banner and the time line are not
// touched here: BuildBanner and BuildLimitTime clear those themselves.
void SlotShopInAppPackageVer3::Reset() {
    _stateType->active(0);
    _costText->setText("");
    _objectiveText->setText("");
    _countText->setText("");
    _illustBtn->gameObject().setActive(false);
    _infoObj->setActive(false);
    _buyBtn->gameObject().setActive(false);
}

void SlotShopInAppPackageVer3::OnActivate(const UIParam& param) {
    CustomSlotInterface::OnActivate(param);
    // Raised before anything is drawn, so a banner still loading for the previous entry fails its
    // comparison when it arrives.
    ++_activation;
    // Going through NONE makes the next step a real change of state even when the new entry has
    // the same product type as the last. It is also where the slot stays if no product is found.
    _fsmSystem.ChangeState(InAppProductType::NONE);
    _shopInAppModel = InAppDataSet::GetInAppModel(param.get<int>("shopInAppModelId"));
    _shopProductModel = _shopInAppModel ? InAppDataSet::GetInAppProductModel(_shopInAppModel->product_id) : nullptr;
    // Both models must be stored by now, since the new state reads them through entry() and
    // product() as it begins.
    if (_shopProductModel) _fsmSystem.ChangeState(_shopProductModel->productType);
    BuildLimitTime();
}

void SlotShopInAppPackageVer3::BuildLimitTime() {
    // Stops the countdown and empties the text first, so each early return below leaves a blank
    // line.
    _periodTimer.tickOff();
    _limitTimeText->setText("");
    if (!_shopInAppModel) return;
    int id = _shopInAppModel->id;
    // These entries take their time from the premium status and return here, so their own end_at
    // is not shown even when the status is inactive.
    if (id == 300 || id == 301 || id == 302 || id == 305) {
        auto status = InAppDataSet::GetPremiumStatus(id);
        // A status received at 1000 with 600 seconds remaining ends at 1600, whether the card is
        // shown at 1100 or at 1500.
        if (status && status->is_active && status->remaining_seconds > 0) {
            // The time left counts from when the status arrived, not from each showing of the slot.
            _periodTimer.setTime(status->received_at + status->remaining_seconds);
            // Draws at once, so the line is not blank until the first tick.
            OnTickPeriod();
        }
        return;
    }
    // Other limited entries show a fixed end date, converted to the client's time, and need no
    // timer.
    if (_shopInAppModel->isLimited() && _shopInAppModel->end_at != 0)
        _limitTimeText->setText(Locale::getValue(
            "INAPP.TIME_END_AT",
            {TimeControl::ConvertDateTimeToStr(foundation::TimeStrType::YYYY_MM_DD_HH_mm_ss,
                                               TimeControl::GetClientConvertedTime(_shopInAppModel->end_at))}));
}

void SlotShopInAppPackageVer3::OnTickPeriod() {
    // The words before the time are the game's own, written in code, whatever texts the servers lay over (as the
    // islands' and the farm's countdowns write them).
    _limitTimeText->setText(
        "剩余时间：" + TimeControl::getRemainTimeStr(foundation::TimeStrType::d_HH_mm_ss, _periodTimer.end_time()));
}

}  // namespace features
