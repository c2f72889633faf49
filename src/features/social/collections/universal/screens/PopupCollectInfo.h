#pragma once
#include <vector>

#include "engine/animation/SkeletonAnimation.h"
#include "engine/core/Ref.h"
#include "engine/layout/View.h"
#include "engine/text/Label.h"
#include "engine/widgets/Button.h"
#include "engine/widgets/Image.h"
#include "features/social/collections/universal/data/UniversalCollectionBeans.h"
#include "foundation/core/ResultItem.h"
#include "foundation/ui/UIBase.h"

namespace features {

/// One item of the collection: its picture or figure, what each star gives, its star-up and where to get it. The
/// arrows step through the items of the same tab.
class PopupCollectInfo : public UIBase {
    COMPONENT(PopupCollectInfo)
public:
    using Target = foundation::ResultItem::Target;
    /// The chain package offered for farm looks that are for sale.
    static constexpr int FarmGiftPackageId = 925;

    VIEW(engine::SkeletonGraphic, _mainSD);
    VIEW(engine::GameObject, _mainSDLoadingObj);
    VIEW(engine::Image, Img_resources);
    VIEW(engine::Label, Text_Name);
    VIEW(engine::Label, Text_Desc);
    VIEW(engine::Label, Text_starLvDesc1);
    VIEW(engine::Label, Text_starLvDesc2);
    VIEW(engine::Label, Text_starLvDesc3);
    VIEW(engine::Button, _levelupBtn);
    VIEW(engine::Button, _getBtn);
    VIEW(engine::Button, dim);
    VIEW(engine::Button, Btn_Left);
    VIEW(engine::Button, Btn_Right);
    VIEW_LIST(engine::GameObject, tUIEffect);

    static ParamRef MakeParam(int moduleId, Target rewardType, int rewardId, int targetPlayerId);
    void onCreate() override;
    void onActivate(const ParamRef& param) override;
    void RefreshView();
    void RebuildSiblingList();
    void OnClickLeftBtn() { SwitchSibling(-1); }
    void OnClickRightBtn() { SwitchSibling(1); }
    void SwitchSibling(int step);
    void BuildResourcePreview();
    void ApplyMainSdTransform();
    void BeginMainSdLoading();
    void BuildSpinePreview();
    void BuildImagePreview();
    foundation::SpriteKey GetImagePreviewSprite() const;
    void AfterMainSdLoaded();
    void AfterMainSdLoadFailed();
    void HideMainSdLoading();
    void BuildStarDesc(const UniversalCollectionItemDetailModel& view);
    void BuildUIEffect(int star);
    void OnClickLevelUpBtn();
    void OnClickGetBtn();
    void OnGetCaptainSkin(int isBuy);
    void OnGetHeroSkin(int isBuy);
    void OnGetFarmDressUp(int isBuy);
    void OpenShopSkinVer3(bool costumeTab, bool skinTab);
    void PlayAlreadyOwnedToast();
    void PlayNoFixedGetWayToast();
    static bool IsFarmDressUpTarget(Target rewardType);

    int siblingIndex() const { return _siblingIndex; }
    size_t siblingCount() const { return _siblingList.size(); }
    int rewardId() const { return _rewardId; }

private:
    int _moduleId = 0, _targetPlayerId = 0, _rewardId = 0;
    Target _rewardType = Target::None;
    std::vector<engine::Ref<UniversalCollectionItemSummaryModel>> _siblingList;
    int _siblingIndex = 0;
    /// Counts the figure loads, so that a late load of an item no longer shown changes nothing.
    int _loadTicket = 0;
};

}  // namespace features
