#pragma once
#include <memory>
#include <string>
#include <vector>

#include "engine/animation/SkeletonAnimation.h"
#include "engine/core/Event.h"
#include "engine/layout/View.h"
#include "engine/text/Label.h"
#include "engine/widgets/Button.h"
#include "engine/widgets/Image.h"
#include "engine/widgets/RecyclingList.h"
#include "features/events/campaigns/data/RookieKingDataSet.h"
#include "foundation/core/ResultItem.h"
#include "foundation/ui/LoopScrollSource.h"
#include "foundation/ui/SlotPool.h"
#include "foundation/ui/UIBase.h"

namespace features {

/// One vanguard milestone: the relationship level it asks, its reward, and who reached it first. Its reward may
/// be claimed once someone has reached it, until it is claimed.
class SlotRookieKingVanGuard : public CustomSlotInterface {
    COMPONENT(SlotRookieKingVanGuard)
public:
    enum class State { Vacant, Claimable, Claimed };

    VIEW(engine::Label, _firstNameText);
    VIEW(engine::Label, _desText);
    VIEW_OPTIONAL(engine::GameObject, _lockImage);
    VIEW_OPTIONAL(engine::GameObject, _checkImage);
    VIEW(engine::Button, _rewardBtn);
    VIEW_OPTIONAL(engine::GameObject, _lowmask);
    VIEW_OPTIONAL(engine::GameObject, _heighmask);
    VIEW_OPTIONAL(engine::GameObject, _glowEffect);
    VIEW(engine::Label, _countText);
    VIEW(engine::Image, _iconImage);
    VIEW(engine::SkeletonGraphic, _captainSD);
    VIEW(engine::Label, _levelText);
    VIEW(engine::Button, _thisBtn);
    VIEW_OPTIONAL(engine::GameObject, _head);

    /// Raised once a claim has been followed by a fresh list of milestones: the open page rebuilds.
    static inline engine::Event<> RequestVanguardUIRefresh;

    static ParamRef makeParam(const Ref<RookieKingVanguardModel>& milestone);
    /// Only the first player and the claim decide: the server's own reached and claimable flags are not read.
    static State StateOf(const RookieKingVanguardModel& milestone);
    void OnCreate() override;
    void OnActivate(const UIParam& param) override;
    void OnClickReward();
    void OnClickHead();
    const Ref<RookieKingVanguardModel>& milestone() const { return _model; }

private:
    void Reset();
    Ref<RookieKingVanguardModel> _model;
    int _id = 0;
    std::string _type;
    foundation::ResultItemTarget rewardType = foundation::ResultItemTarget::None;
};

/// The vanguard milestones of the contest, lowest level first.
class PageRookieKingVanGuard : public UIBase, public LoopScrollSource<SlotRookieKingVanGuard> {
    COMPONENT(PageRookieKingVanGuard)
public:
    VIEW(engine::Button, _exitBtn);
    VIEW(engine::Label, _titleText);
    VIEW(engine::RecyclingList, _scroll);
    VIEW(SlotRookieKingVanGuard, _tempSlot);

    void onCreate() override;
    void onActivate(const ParamRef& param) override;
    void AfterActivate() override;
    void onDeactivate() override;
    void BuildList();
    int rowCount() const { return static_cast<int>(_rows.size()); }

    void fillSlot(engine::GameObject& slot, int index) override;

private:
    std::vector<Ref<RookieKingVanguardModel>> _rows;
};

}  // namespace features
