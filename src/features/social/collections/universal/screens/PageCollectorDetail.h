/*
 * Declares three UI classes around collector levels: a list row, the page that lists the rows, and
 * a popup for rewards just claimed. Data enters each through a parameter object built by its
 * static MakeParam and handed over on activation. The page keeps one parameter object per row and
 * shows them through pooled row widgets, so a row must cope with being activated again with other
 * data. A claim leaves the row through a callback taking an int, the same shape as the page's own
 * claim handler.
 */
#pragma once
#include <functional>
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
#include "foundation/core/ResultItem.h"
#include "foundation/ui/ParamSlotSource.h"
#include "foundation/ui/SlotPool.h"
#include "foundation/ui/UIBase.h"
#include "foundation/ui/UITypeSetting.h"

namespace features {

/// One collector level: its badge and title, the experience it needs, how far the collector has come, its rewards
/// and their claim.
class SlotCollectorLvReward : public CustomSlotInterface {
    COMPONENT(SlotCollectorLvReward)
public:
    VIEW(engine::Button, Btn_receive);
    VIEW(UITypeSetting, tUITypeSetting);
    VIEW(engine::Image, img_CollectorTag);
    VIEW(engine::Image, _honorIma);
    VIEW(engine::GameObject, bg_Received);
    VIEW(engine::Gauge, Slider_CollectorLv);
    VIEW(engine::GameObject, RewardGroup);
    VIEW(SlotResultRewardBtn, tSlotResultRewardBtn);
    VIEW(engine::Label, Text_experience);
    VIEW(engine::Label, Text_CollectorTag);

    // The row gets its claim handler as a callback and so needs no knowledge of the page class.
    // The reward rows are taken by value, which lets a caller move a finished list in.
    static ParamRef MakeParam(const engine::Ref<UniversalCollectionAchieveSlotModel>& slot,
                              std::vector<engine::Ref<CollectionAchieveRewardModel>> rewardModels, int prevAchieveCount,
                              bool isSelf, std::function<void(int)> onClaim);
    void OnCreate() override;
    void OnActivate(const UIParam& param) override;
    void BuildInfo();
    void BuildCollectorTag();
    float BuildSliderProgress();
    void BuildRewardButtons();
    SlotResultRewardBtn* GetOrCreateRewardButton(size_t index);
    void OnClickReceive();

private:
    bool claimable() const;
    // Raw pointers: clearing or destroying this vector frees no button.
    std::vector<SlotResultRewardBtn*> _rewardBtnList;
    engine::Ref<UniversalCollectionAchieveSlotModel> _slot;
    std::vector<engine::Ref<CollectionAchieveRewardModel>> _rewardModels;
    int _prevAchieveCount = 0;
    bool _isSelf = false;
    // Empty until one is supplied. Calling an empty std::function throws std::bad_function_call,
    // so test it before the call.
    std::function<void(int)> _onClaim;
};

/// The collector's levels and their rewards, claimed in order.
class PageCollectorDetail : public UIBase {
    COMPONENT(PageCollectorDetail)
public:
    VIEW(engine::Button, _exitBtn);
    VIEW(engine::Label, _titleText);
    VIEW(engine::Label, Text_experience);
    VIEW(engine::RecyclingList, _scroll);
    VIEW(SlotCollectorLvReward, tSlotCollectorLvReward);

    static ParamRef MakeParam(int targetPlayerId);
    void onCreate() override;
    void onActivate(const ParamRef& param) override;
    void RefreshView();
    void BuildScroll(std::vector<ParamRef> rows);
    void OnClaimSlotReward(int slotId);
    void AfterClaimSlotReward();
    void onBack() override;

    // Counts the parameter objects, not the widgets on screen: 30 levels with 8 widgets in view
    // still give 30.
    size_t rowCount() const { return _rows.size(); }
    /// The level rows made ahead and not yet in view.
    int idleRows() { return _scrollInterface.pool() ? _scrollInterface.pool()->queueCount() : 0; }

private:
    std::vector<ParamRef> _rows;
    // Its pool can be null, in which case idleRows answers 0 instead of reading a queue.
    PooledSlots<SlotCollectorLvReward> _scrollInterface;
    int _targetPlayerId = 0;
};

/// A collector level's rewards, just claimed.
class PopupCollectorSuccess : public UIBase {
    COMPONENT(PopupCollectorSuccess)
public:
    VIEW(engine::Image, _successIcon);
    VIEW(engine::Image, _tagIcon);
    VIEW(engine::Label, _levelText);
    VIEW(engine::Label, Text_CollectorTag);
    VIEW(engine::GameObject, node_Reward);
    VIEW(SlotResultRewardBtn, tSlotResultRewardBtn);
    VIEW(engine::Button, _dimBtn);

    static ParamRef MakeParam(int collectorLevel, std::vector<foundation::ResultItemRef> rewardList);
    void onCreate() override;
    void onActivate(const ParamRef& param) override;
    void onDeactivate() override;
    void BuildLevelInfo();
    void BuildRewardList(const std::vector<foundation::ResultItemRef>& lines);
    void ClearRewardSlots();

    size_t rewardButtonCount() const { return _rewardBtnList.size(); }

private:
    // Holds plain pointers without owning them; rewardButtonCount reports the size of this vector,
    // not the number of buttons that exist under the popup.
    std::vector<SlotResultRewardBtn*> _rewardBtnList;
    int _collectorLevel = 0;
};

}  // namespace features
