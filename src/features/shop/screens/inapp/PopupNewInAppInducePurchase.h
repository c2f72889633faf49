/*
 * Declares the two suggestion popups and the callback type they share, which receives the
 * catalogue entry. Each is opened with MakeParam, resolves the entry in onActivate and keeps it
 * until the next activation, so that deactivation can still report it. The general popup carries
 * two complete layouts side by side and fills the one that suits the offer's banner type.
 */
#pragma once
#include <functional>
#include <memory>

#include "engine/animation/SkeletonAnimation.h"
#include "engine/layout/View.h"
#include "engine/text/Label.h"
#include "engine/widgets/Button.h"
#include "engine/widgets/Image.h"
#include "features/heroes/data/HeroTables.h"
#include "features/shop/data/InAppTables.h"
#include "foundation/core/TickGenerator.h"
#include "foundation/ui/UIBase.h"
#include "foundation/ui/UITypeSetting.h"

// Lives in the global namespace, so it is declared outside features. It stays incomplete here,
// which rules out inline construction or destruction of the popup owning it.
class UIFullIllustManager;

namespace features {

using InAppEntryAction = std::function<void(const Ref<ShopInAppModel>&)>;

/// A purchase suggestion: the offer's banner, price, purchases left, a countdown for limited offers, a speaking
/// character, and buy and shop buttons. Closing it reports the offer as seen and frees the suggestion sequence.
class PopupNewInAppInducePurchase : public UIBase {
    COMPONENT(PopupNewInAppInducePurchase)
public:
    VIEW(engine::Button, _closeBtn);
    // Index 0 is the layout for banner type 0, index 1 the one for all others. Views ending in 1
    // belong to the former, those ending in 2 to the latter.
    VIEW(UITypeSetting, _uiTypeSetting);
    VIEW(engine::GameObject, _bubbleObj);
    VIEW(engine::GameObject, _bubbleSpineObj);
    VIEW(engine::SkeletonGraphic, _bubbleSpine);
    VIEW(engine::Label, _bubbleText);
    VIEW(engine::Image, _bannerImage1);
    VIEW(engine::GameObject, _mainImgLoadingObj1);
    VIEW(engine::GameObject, _infoObj1);
    VIEW(engine::Label, _costText1);
    VIEW(engine::Label, _countText1);
    VIEW(engine::Button, _illustBtn1);
    VIEW(engine::Button, _buyBtn1);
    VIEW(engine::Button, _shopBtn1);
    VIEW(engine::GameObject, _periodObj1);
    VIEW(engine::Label, _periodText1);
    // The second layout's variant for banner type 1: a single downloaded image.
    VIEW(engine::GameObject, _banner1Obj2);
    VIEW(engine::Image, _bannerImage2);
    VIEW(engine::GameObject, _mainImgLoadingObj2);
    // The second layout's variant for types from 2 up: icon, titles and description over one of
    // three backgrounds.
    VIEW(engine::GameObject, _banner2Obj2);
    VIEW(UITypeSetting, _backgroundImageSetting2);
    VIEW(engine::Image, _iconImage2);
    VIEW(engine::Label, _title1Text2);
    VIEW(engine::Label, _title2Text2);
    VIEW(engine::Label, _title3Text2);
    VIEW(engine::Label, _descText2);
    VIEW(engine::GameObject, _infoObj2);
    VIEW(engine::Label, _costText2);
    VIEW(engine::Label, _countText2);
    VIEW(engine::GameObject, _periodObj2);
    VIEW(engine::Label, _periodText2);
    VIEW(engine::Button, _buyBtn2);
    VIEW(engine::Button, _shopBtn2);

    // Either callback may be empty; its button then hands the entry to no one.
    static ParamRef MakeParam(int shopInAppModelId, InAppEntryAction buyCb, InAppEntryAction shopCb,
                              bool isSpecialInduce);
    void onCreate() override;
    void onActivate(const ParamRef& param) override;
    void onDeactivate() override;
    // The build methods dereference the entry, and some the product too, so they may run only
    // after onActivate has found both.
    void buildInApp();
    void buildBanner();
    void BuildPeriodTime();
    void buildBubble();
    void AfterRefresh();
    void OnClickBuyBtn();
    void OnClickShopBtn();
    // Null when the id passed to the popup has no catalogue entry.
    Ref<ShopInAppModel> entry() const { return _shopInAppModel; }
    /// A timed suggestion of the stage, not one of the login's sequence.
    bool isSpecialInduce() const { return _isSpecialInduce; }

private:
    void tickPeriod();
    // Time 0 stands for no countdown; otherwise it holds the end that tickPeriod formats.
    foundation::RemainTimer _periodTimer;
    Ref<ShopInAppModel> _shopInAppModel;
    Ref<ShopInAppProductModel> _shopInAppProductModel;
    InAppEntryAction _buyCb, _shopCb;
    bool _isSpecialInduce = false;
    // Number of the current activation, compared by late load callbacks to tell whether they still
    // belong to the offer shown.
    int _activation = 0;
};

/// The suggestion of a skin product: the skin's name and the hero in it, and the shop button.
class PopupNewInAppInducePurchaseSkin : public UIBase {
    COMPONENT(PopupNewInAppInducePurchaseSkin)
public:
    VIEW(engine::Button, _closeBtn);
    VIEW(engine::Button, _shopBtn);
    VIEW(engine::Label, _nameText);
    VIEW(engine::SkeletonGraphic, _mainSD);
    VIEW(engine::GameObject, _illustParent);

    static ParamRef MakeParam(int shopInAppModelId, InAppEntryAction buyCb, InAppEntryAction shopCb,
                              bool isSpecialInduce);
    // Both are defined in the source file, where UIFullIllustManager is complete.
    PopupNewInAppInducePurchaseSkin();
    ~PopupNewInAppInducePurchaseSkin() override;
    void onCreate() override;
    void onActivate(const ParamRef& param) override;
    void onDeactivate() override;

private:
    Ref<ShopInAppModel> _shopInAppModel;
    Ref<ShopInAppProductModel> _shopInAppProductModel;
    // Null when the product holds no hero skin; the popup then shows the name alone.
    Ref<HeroSkinModel> _heroSkinModel;
    InAppEntryAction _shopCb;
    bool _isSpecialInduce = false;
    // Created in onCreate over _illustParent, so it is null before that.
    std::unique_ptr<UIFullIllustManager> _illustManager;
};

}  // namespace features
