#pragma once
#include <functional>
#include <string>
#include <vector>

#include "engine/core/Ref.h"
#include "engine/layout/View.h"
#include "engine/text/Label.h"
#include "engine/widgets/Button.h"
#include "engine/widgets/Image.h"
#include "engine/widgets/RecyclingList.h"
#include "engine/widgets/Slider.h"
#include "features/rewards/screens/slots/SlotResultReward.h"
#include "features/social/collections/universal/data/UniversalCollectionBeans.h"
#include "foundation/ui/ParamSlotSource.h"
#include "foundation/ui/SlotPool.h"
#include "foundation/ui/UIBase.h"
#include "foundation/ui/UIObjEnum.h"
#include "foundation/ui/UITypeSetting.h"

namespace features {

/// One tab button of a module page.
class SlotCollectBookTag : public engine::Component {
    COMPONENT(SlotCollectBookTag)
public:
    VIEW(engine::Label, _nameText);
    VIEW(engine::Button, _thisBtn);
    VIEW(UITypeSetting, _typeSetting);
    VIEW(engine::GameObject, Obj_Reddot);
    int TabTypeId = 0;
    std::string TabName;

    void onCreate(std::function<void(int)> onClick);
    void Setup(const CollectionComponentTabModel& tab);
    void SetSelected(bool selected);

private:
    std::function<void(int)> _onClick;
    bool _bound = false;
};

/// One item of a module: its name, icon, stars and the collection value it gives. The owner's tap opens the item.
class SlotCollectBookReward : public CustomSlotInterface {
    COMPONENT(SlotCollectBookReward)
public:
    VIEW(engine::Button, _thisBtn);
    VIEW(engine::Label, name);
    VIEW(UITypeSetting, tUITypeSetting);
    VIEW(SlotResultReward, tSlotResultReward);
    VIEW(engine::Image, Img_icon);
    VIEW(engine::Label, Text_num);
    VIEW_LIST(engine::GameObject, _iconList);

    static ParamRef MakeParam(const engine::Ref<UniversalCollectionItemSummaryModel>& item, int moduleId,
                              int targetPlayerId, bool clickable = true);
    void OnActivate(const UIParam& param) override;
    void BuildInfo();
    void SetStarDisplay(int star);
    void SetValueIcon(int value);
    void OnClickThisBtn();
    const engine::Ref<UniversalCollectionItemSummaryModel>& item() const { return _item; }

private:
    engine::Ref<UniversalCollectionItemSummaryModel> _item;
    int _moduleId = 0, _targetPlayerId = 0;
    bool _clickable = true;
};

/// One module of the collection: its stage and box, its tabs and the items of the chosen tab.
class PageCollectBook : public UIBase {
    COMPONENT(PageCollectBook)
public:
    VIEW(engine::Button, _CloseBtn);
    VIEW(engine::Button, _ruleBtn);
    VIEW(engine::Button, Btn_moduleBox);
    VIEW(UITypeSetting, tUITypeSetting);
    VIEW(UIObjEnum, ObjEnumSlot);
    VIEW(engine::Label, Text_title);
    VIEW(engine::Label, Text_desc);
    VIEW(engine::Label, Text_moduleNum);
    VIEW(engine::Gauge, BoxSlider);
    VIEW(engine::Image, Icon_boxExp);
    VIEW(engine::GameObject, FX_UI_GetReward);
    VIEW(engine::GameObject, _boxDone);
    VIEW(engine::RecyclingList, _scroll);
    VIEW(SlotCollectBookReward, _tempSlot);
    VIEW(engine::GameObject, CollectBookTagList);
    VIEW(SlotCollectBookTag, tSlotCollectBookTag);

    static ParamRef MakeParam(int moduleId, int targetPlayerId);
    void onCreate() override;
    void onActivate(const ParamRef& param) override;
    void onDeactivate() override;
    void onBack() override;
    void RefreshView();
    void RefreshModuleHeader();
    void RefreshResourceBar();
    void BuildTags(const UniversalCollectionModuleDetailModel& view);
    int ResolveDefaultTabTypeId(const std::vector<engine::Ref<CollectionComponentTabModel>>& tabs) const;
    SlotCollectBookTag* GetOrCreateTagSlot(size_t index);
    void HideAllTags();
    void UpdateTagSelection();
    std::vector<ParamRef> BuildItemParamList() const;
    void BuildScroll(std::vector<ParamRef> rows);
    void OnTagClicked(int tabTypeId);
    void OnClickModuleBox();
    void AfterBoxClaim();
    void OnUniversalCollectionUpdate();
    void OnClickRuleBtn();

    /// Hides or shows the page while another screen is in front of the collection (the skin shop).
    static void SetVisibleForExternalNavigation(bool visible);
    /// Once the item popup has closed, hides the page and then runs `cb`.
    static void SuppressForExternalNavigationAndThen(std::function<void()> cb);
    /// Once the item popup has closed, closes the page for a place that does not come back to it (the farm), and
    /// then runs `cb`.
    static void CloseForExternalNavigationAndThen(std::function<void()> cb);

    int currentTabTypeId() const { return _currentTabTypeId; }
    const std::vector<SlotCollectBookTag*>& tagSlots() const { return _tagSlotList; }
    /// The item rows made ahead and not yet in view.
    int idleItemRows() { return _scrollInterface.pool() ? _scrollInterface.pool()->queueCount() : 0; }

private:
    bool heldViewIsThisModule() const;
    std::vector<SlotCollectBookTag*> _tagSlotList;
    std::vector<ParamRef> _rows;
    PooledSlots<SlotCollectBookReward> _scrollInterface;
    int _moduleId = 0, _targetPlayerId = 0, _currentTabTypeId = 0;
    static inline bool _dimSuppressedForExternalNavigation = false;
};

}  // namespace features
