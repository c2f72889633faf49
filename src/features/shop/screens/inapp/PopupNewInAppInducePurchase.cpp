/*
 * Runs two purchase suggestion popups, a general one and one for skins. An entry id and callbacks
 * go in through MakeParam; onActivate resolves the id to the catalogue entry and its product and
 * fills the views from them. Banner and character loads finish later, so the general popup numbers
 * its activations and lets a late result through only if the number still matches. While it is
 * open, a shop refresh redraws price and count or closes a bought-out offer. Deactivation reports
 * the entry as seen, which ends the suggestion's turn, and a special suggestion also switches
 * inducing back on.
 */
#include "features/shop/screens/inapp/PopupNewInAppInducePurchase.h"

#include "features/heroes/data/HeroDataSet.h"
#include "features/heroes/screens/HeroManager.h"
#include "features/shop/data/InAppDataSet.h"
#include "features/shop/logic/InAppLogic.h"
#include "features/shop/screens/inapp/InAppText.h"
#include "foundation/assets/WebBannerManager.h"
#include "foundation/core/Locale.h"
#include "foundation/core/MM.h"
#include "foundation/core/TimeControl.h"
#include "foundation/session/Comm.h"
#include "foundation/session/LoadingManager.h"
#include "foundation/ui/UIFullIllustManager.h"
#include "foundation/ui/UIObjEnum.h"

namespace features {

using foundation::Locale;
using foundation::MM;
using foundation::MMKey;
using foundation::TimeControl;

namespace {
// Both popups build their parameters here, so the key names stay the same for the two. An empty
// callback goes in as an explicit null, which keeps every key present whichever callbacks were
// given.
ParamRef induceParam(int id, InAppEntryAction buyCb, InAppEntryAction shopCb, bool special) {
    auto p = makeParam();
    p->set("shopInAppModelId", id);
    if (buyCb)
        p->set("buyCb", std::move(buyCb));
    else
        p->setNull("buyCb");
    if (shopCb)
        p->set("shopCb", std::move(shopCb));
    else
        p->setNull("shopCb");
    p->set("isSpecialInduce", special);
    return p;
}

/// The view report of a closed suggestion; its reply, or its failure, ends the suggestion's turn.
void reportSeen(int id) {
    // One closure serves three ways out: no main connection, a successful reply and a failed one.
    // The next suggestion waits on this call, so a new path through here has to run it too.
    InAppLogic::Action release = [] { InAppLogic::endSuggestionTurn(); };
    // A popup closed because the session ended has no server to tell.
    if (!foundation::Comm::site(foundation::CommType::main)) return release();
    InAppLogic::ViewPopup(id, release, release);
}
}  // namespace

ParamRef PopupNewInAppInducePurchase::MakeParam(int id, InAppEntryAction buyCb, InAppEntryAction shopCb, bool special) {
    return induceParam(id, std::move(buyCb), std::move(shopCb), special);
}

// The two layouts have their own buy and shop buttons but share the handlers, so the click code
// needs no knowledge of which layout is showing.
void PopupNewInAppInducePurchase::onCreate() {
    UIBase::onCreate();
    _closeBtn->onClick.add(*this, [this] { onBack(); });
    _buyBtn1->onClick.add(*this, [this] { OnClickBuyBtn(); });
    _buyBtn2->onClick.add(*this, [this] { OnClickBuyBtn(); });
    _shopBtn1->onClick.add(*this, [this] { OnClickShopBtn(); });
    _shopBtn2->onClick.add(*this, [this] { OnClickShopBtn(); });
    _illustBtn1->gameObject().setActive(false);
    _periodTimer.setTickCallback([this] { tickPeriod(); });
    // With the game away past the offer's end the countdown ends without a tick: the end shows the offer as over.
    _periodTimer.setCompleteCallback([this] {
        // BuildPeriodTime dereferences the entry, hence the test. Once the present time has
        // reached the end, that call takes its ended branch and writes the closing text instead of
        // starting the timer again.
        if (_shopInAppModel) BuildPeriodTime();
    });
}

// The popup object can be activated repeatedly, so everything left from the last offer is replaced
// here. An unknown id leaves entry and product null; the build steps, which dereference both, are
// then skipped.
void PopupNewInAppInducePurchase::onActivate(const ParamRef& param) {
    UIBase::onActivate(param);
    // Raised before any load starts. A banner requested in activation 3 that arrives during
    // activation 4 finds the numbers different and is dropped, so it cannot cover the new offer's
    // picture.
    ++_activation;
    // Stops a countdown left from the previous offer before the new one decides whether it needs a
    // timer.
    _periodTimer.setTime(0);
    _shopInAppModel = InAppDataSet::GetInAppModel(param->get<int>("shopInAppModelId"));
    _shopInAppProductModel = _shopInAppModel ? _shopInAppModel->shopInAppProductModel() : nullptr;
    _isSpecialInduce = param->get<bool>("isSpecialInduce");
    _buyCb = param->nullable<InAppEntryAction>("buyCb");
    _shopCb = param->nullable<InAppEntryAction>("shopCb");
    if (_shopInAppModel && _shopInAppProductModel) {
        buildInApp();
        buildBanner();
        BuildPeriodTime();
        buildBubble();
    }
    // Subscribed even when the entry is missing, matching the unconditional unsubscribe in
    // onDeactivate; AfterRefresh tests for the null entry itself.
    MM::sub(MMKey::ShopInAppRefresh, this, &PopupNewInAppInducePurchase::AfterRefresh);
}

// Fills price and purchase count for the layout in use. It is separate from the banner and
// countdown because AfterRefresh repeats this part alone after a purchase changes the count.
void PopupNewInAppInducePurchase::buildInApp() {
    auto& e = *_shopInAppModel;
    // Banner type 0 takes the first layout, every other type the second. The same flag then picks
    // the matching labels, so the two choices must stay in step.
    bool layout2 = e.banner_type != 0;
    _uiTypeSetting->active(layout2 ? 1 : 0);
    auto provider = InAppDataSet::GetInAppProviderModel(e.key);
    // The price string comes from the provider found under the entry's key; without a provider the
    // label is left blank.
    std::string price = provider ? InappManager::GetPriceStr(provider->key) : "";
    (layout2 ? _costText2 : _costText1)->setText(price);
    engine::GameObject* info = layout2 ? _infoObj2.get() : _infoObj1.get();
    int limit = e.buy_count;
    // A limit of 0 or 1 hides the count. With a limit of 5 and 2 already bought, the text gets 3
    // and 5: purchases left, then the limit.
    info->setActive(limit >= 2);
    if (limit >= 2)
        (layout2 ? _countText2 : _countText1)
            ->setText(Locale::getValue("INAPP.PACKAGE_PURCHASE_COUNT",
                                       {intText(limit - InAppDataSet::boughtOf(e.id)), intText(limit)}));
}

void PopupNewInAppInducePurchase::buildBanner() {
    auto& e = *_shopInAppModel;
    auto& p = *_shopInAppProductModel;
    // Both second-layout variants are switched off first, since the previous offer may have shown
    // the other one.
    _banner1Obj2->setActive(false);
    _banner2Obj2->setActive(false);
    // Shows the loading mark in place of the image until the sprite arrives. The callback holds
    // raw pointers to both views, which are valid only while the popup's object lives.
    auto load = [this](engine::Image& image, engine::GameObject& loading) {
        image.setEnabled(false);
        loading.setActive(true);
        int activation = _activation;
        auto handle = gameObject().handle();
        engine::Image* img = &image;
        engine::GameObject* mark = &loading;
        ::WebBannerManager::ImageLoad(_shopInAppProductModel->new_banner_link_global(),
                                      [this, handle, activation, img, mark](engine::SpriteRef s) {
                                          // The handle is tested first because the activation
                                          // number is a member and may be read only if the popup
                                          // still exists.
                                          if (!handle.tryGet() || _activation != activation) return;
                                          img->setSprite(s);
                                          img->setEnabled(true);
                                          mark->setActive(false);
                                      });
    };
    if (e.banner_type == 0) {
        load(*_bannerImage1, *_mainImgLoadingObj1);
    } else if (e.banner_type == 1) {
        _banner1Obj2->setActive(true);
        load(*_bannerImage2, *_mainImgLoadingObj2);
    } else {
        // Types from 2 up have no downloaded banner: an icon by key and localized texts keyed by
        // the entry id are composed over a background.
        _banner2Obj2->setActive(true);
        showSprite(*_iconImage2, p.new_banner_key);
        std::string title = Locale::get("INAPP.PACKAGE_TITLE_" + intText(e.id));
        _title1Text2->setText(title);
        _title2Text2->setText(title);
        _title3Text2->setText(title);
        _descText2->setText(Locale::get("INAPP.PACKAGE_DESC_" + intText(e.id)));
        // Type 2 picks background 0, type 4 picks 2, and the rest, such as type 3, pick 1.
        _backgroundImageSetting2->active(e.banner_type == 2 ? 0 : e.banner_type == 4 ? 2 : 1);
    }
}

// Chooses between no countdown, a running one and the ended text. It runs on activation and again
// when the timer completes, so it must give the right result from any timer state.
void PopupNewInAppInducePurchase::BuildPeriodTime() {
    auto& e = *_shopInAppModel;
    if (!e.isLimited()) {
        _periodObj1->setActive(false);
        _periodObj2->setActive(false);
        _periodTimer.setTime(0);
        return;
    }
    _periodObj1->setActive(true);
    _periodObj2->setActive(true);
    int64_t now = InAppDataSet::now();
    auto user = InAppDataSet::GetInappUser(e.id);
    // The timer needs its end set before tickPeriod, which reads the time back from it. Ticking
    // once by hand fills the labels now instead of leaving the old text until the first tick.
    auto countTo = [&](int64_t end) {
        if (now < end) {
            _periodTimer.setTime(end);
            tickPeriod();
        } else {
            _periodText1->setText(Locale::get("INAPP.LIMITED_PERIOD_END"));
            _periodText2->setText(Locale::get("INAPP.LIMITED_PERIOD_END"));
        }
    };
    // The player's own window goes before the catalogue's when both its times are set. With a user
    // window of 100 to 900 and a catalogue end of 500, time 600 still counts down, to 900.
    if (user && user->start_at > 0 && user->end_at > 0)
        countTo(user->end_at);
    else if (e.start_at >= 1 && e.end_at > 0)
        countTo(e.end_at);
}

// Writes both layouts' labels, so no test of the layout is needed; the hidden one is simply
// updated too.
void PopupNewInAppInducePurchase::tickPeriod() {
    auto text = TimeControl::getRemainTimeStr(foundation::TimeStrType::d_HH_mm_ss, _periodTimer.end_time());
    _periodText1->setText(text);
    _periodText2->setText(text);
}

// The character and its speech bubble start hidden and appear together once the skeleton is
// loaded, so no bubble is seen without its speaker.
void PopupNewInAppInducePurchase::buildBubble() {
    _bubbleObj->setActive(false);
    _bubbleSpineObj->setActive(false);
    static const char* kSpeakers[] = {"cutscene/skeleton/soldier_cutscene_SkeletonData.asset",
                                      "unit_skeleton/hero/inventor_SkeletonData.asset",
                                      "cutscene/skeleton/baby_furry_cutscene_SkeletonData.asset"};
    int kind = _shopInAppProductModel->induce_type;
    // induce_type counts from 1 and the speaker table from 0: type 2 reads index 1, the inventor.
    // A value outside 1 to 3 would index past the table, and means no bubble.
    if (kind < 1 || kind > 3) return;
    auto handle = gameObject().handle();
    int activation = _activation;
    HeroManager::setInAppInduceSkeletonGraphic(*_bubbleSpine, kSpeakers[kind - 1], "idle_general", 1.f, false,
                                               [this, handle, activation] {
                                                   if (!handle.tryGet() || _activation != activation) return;
                                                   _bubbleSpineObj->setActive(true);
                                                   _bubbleObj->setActive(true);
                                               });
    // Set without waiting for the skeleton; the bubble object is shown by the callback above.
    _bubbleText->setText(Locale::get("INAPP.INDUCE_BUBBLE_" + intText(_shopInAppProductModel->id)));
}

// Runs on a shop refresh, such as one following a purchase. An offer with nothing left to buy
// closes the popup; otherwise the price and count alone are redrawn, without loading the banner
// again.
void PopupNewInAppInducePurchase::AfterRefresh() {
    if (!_shopInAppModel) return;
    if (InAppDataSet::IsBoughtOut(*_shopInAppModel)) {
        onBack();
        return;
    }
    buildInApp();
}

// Leaves the popup open: closing after a purchase is up to AfterRefresh, once the offer is bought
// out.
void PopupNewInAppInducePurchase::OnClickBuyBtn() {
    if (_buyCb && _shopInAppModel) _buyCb(_shopInAppModel);
}

// The callback gets the entry before the popup goes back, and the popup goes back even when no
// callback was given.
void PopupNewInAppInducePurchase::OnClickShopBtn() {
    if (_shopCb && _shopInAppModel) _shopCb(_shopInAppModel);
    onBack();
}

// Undoes onActivate: the timer is stopped and the refresh subscription removed, so neither acts on
// a closed popup.
void PopupNewInAppInducePurchase::onDeactivate() {
    UIBase::onDeactivate();
    _periodTimer.setTime(0);
    if (_shopInAppModel) reportSeen(_shopInAppModel->id);
    if (_isSpecialInduce) InAppLogic::changeIsAbleInduce(true);
    MM::unsub(MMKey::ShopInAppRefresh, this, &PopupNewInAppInducePurchase::AfterRefresh);
}

ParamRef PopupNewInAppInducePurchaseSkin::MakeParam(int id, InAppEntryAction buyCb, InAppEntryAction shopCb,
                                                    bool special) {
    return induceParam(id, std::move(buyCb), std::move(shopCb), special);
}

// Constructor and destructor are defined here because the header only forward-declares
// UIFullIllustManager, and the unique_ptr needs the complete type to delete it.
PopupNewInAppInducePurchaseSkin::PopupNewInAppInducePurchaseSkin() = default;
PopupNewInAppInducePurchaseSkin::~PopupNewInAppInducePurchaseSkin() = default;

void PopupNewInAppInducePurchaseSkin::onCreate() {
    UIBase::onCreate();
    // Built once per popup object and reused by each activation, so its pictures are switched off
    // again before a new one is shown.
    _illustManager = std::make_unique<UIFullIllustManager>(*_illustParent);
    _closeBtn->onClick.add(*this, [this] { onBack(); });
    _shopBtn->onClick.add(*this, [this] {
        if (_shopCb && _shopInAppModel) _shopCb(_shopInAppModel);
        onBack();
    });
}

void PopupNewInAppInducePurchaseSkin::onActivate(const ParamRef& param) {
    UIBase::onActivate(param);
    _shopInAppModel = InAppDataSet::GetInAppModel(param->get<int>("shopInAppModelId"));
    _shopInAppProductModel = _shopInAppModel ? _shopInAppModel->shopInAppProductModel() : nullptr;
    _shopCb = param->nullable<InAppEntryAction>("shopCb");
    _isSpecialInduce = param->getOr<bool>("isSpecialInduce", false);
    _heroSkinModel = nullptr;
    if (!_shopInAppProductModel) return;
    // The first hero skin among the product's items decides the hero shown; further skins are
    // ignored. Without one, the name is still set and the popup stays without a picture.
    for (auto& item : _shopInAppProductModel->itemModelList())
        if (item->rewardType == foundation::ResultItemTarget::HeroSkin) {
            _heroSkinModel = HeroDataSet::GetHeroSkin(item->reward_id);
            break;
        }
    _nameText->setText(Locale::get("SHOP_IN_APP_" + intText(_shopInAppProductModel->id)));
    // The previous hero stays hidden until the new skeleton is ready.
    _mainSD->gameObject().setActive(false);
    _illustManager->SetAllIllustActive(false);
    if (!_heroSkinModel) return;
    using foundation::LoadingManager;
    using foundation::LoadingType;
    // Put up before the picture is requested, since the picture's callback is what takes it down.
    LoadingManager::startLoading(LoadingType::Transparent);
    auto handle = gameObject().handle();
    // The full picture of the hero in the skin, then the hero itself in its idle pose.
    _illustManager->ShowFullIllust(_heroSkinModel->hero_id, _heroSkinModel->skin_id,
                                   [] { LoadingManager::endLoading(LoadingType::Transparent); });
    HeroManager::setHeroSkinModelSkeletonGraphic(*_mainSD, _heroSkinModel->hero_id, _heroSkinModel->skin_id,
                                                 "idle_armed", 1.f, false, [this, handle] {
                                                     if (handle.tryGet()) _mainSD->gameObject().setActive(true);
                                                 });
}

void PopupNewInAppInducePurchaseSkin::onDeactivate() {
    UIBase::onDeactivate();
    if (_shopInAppModel) reportSeen(_shopInAppModel->id);
    // A closed timed suggestion lets the next timed ones come, as the general popup does.
    if (_isSpecialInduce) InAppLogic::changeIsAbleInduce(true);
}

}  // namespace features
