#pragma once
#include <memory>

#include "engine/animation/SkeletonAnimation.h"
#include "engine/layout/View.h"
#include "engine/text/Label.h"
#include "engine/widgets/Button.h"
#include "features/heroes/data/HeroTables.h"
#include "features/shop/data/ShopTables.h"
#include "foundation/ui/UIBase.h"
#include "foundation/ui/UITypeSetting.h"

class UIFullIllustManager;

namespace features {

/// A hero skin or captain costume as a reward: its name, description and the figure wearing it.
class PopupShopSkinInfo : public UIBase {
    COMPONENT(PopupShopSkinInfo)
public:
    VIEW(engine::SkeletonGraphic, _mainSD);
    VIEW(engine::Label, _nameText);
    VIEW(engine::Label, _descText);
    VIEW(engine::Button, _dimBtn);
    VIEW(engine::GameObject, _mainSDLoadingObj);

    static ParamRef MakeParam(foundation::ResultItemTarget rewardType, int rewardId);
    static ParamRef MakeParam(const Ref<ShopSkinModel>& entry);
    void onCreate() override;
    void onActivate(const ParamRef& param) override;

private:
    Ref<ShopSkinModel> _shopSkinModel;
    foundation::ResultItemTarget _rewardType = foundation::ResultItemTarget::None;
    int _rewardId = 0;
};

/// One hero skin in full: the hero's name, job and element, the skin's large illustration and its idle figure.
class PopupShopSkinIllustDetail : public UIBase {
    COMPONENT(PopupShopSkinIllustDetail)
public:
    VIEW(engine::Label, _jobText);
    VIEW(engine::Label, _nameText);
    VIEW(UITypeSetting, _attributeTypeSetting);
    VIEW(engine::SkeletonGraphic, _mainSD);
    VIEW(engine::GameObject, _loadingObj);
    VIEW(engine::Button, _backBtn);

    VIEW(engine::GameObject, _illustParent);

    static ParamRef MakeParam(const Ref<HeroSkinModel>& skin);
    PopupShopSkinIllustDetail();
    ~PopupShopSkinIllustDetail() override;
    void onCreate() override;
    void onActivate(const ParamRef& param) override;

private:
    Ref<HeroSkinModel> _heroSkinModel;
    Ref<HeroModel> _heroModel;
    std::unique_ptr<UIFullIllustManager> _illustManager;
};

}  // namespace features
