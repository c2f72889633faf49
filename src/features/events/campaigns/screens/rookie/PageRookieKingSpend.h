#pragma once
#include <memory>
#include <vector>

#include "engine/core/Event.h"
#include "engine/layout/View.h"
#include "engine/text/Label.h"
#include "engine/widgets/Button.h"
#include "engine/widgets/RecyclingList.h"
#include "engine/widgets/Slider.h"
#include "engine/widgets/Toggle.h"
#include "features/events/campaigns/data/RookieKingDataSet.h"
#include "features/rewards/screens/slots/SlotResultReward.h"
#include "foundation/ui/ParamSlotSource.h"
#include "foundation/ui/SlotPool.h"
#include "foundation/ui/UIBase.h"

namespace features {

/// One spending quest: its title and text by category, the progress against its target, its reward and its claim.
class SlotRookieKingSpend : public CustomSlotInterface {
    COMPONENT(SlotRookieKingSpend)
public:
    VIEW(engine::Label, _titleText);
    VIEW(engine::Label, _descText);
    VIEW(engine::Gauge, _progressSlider);
    VIEW(engine::Label, _progressText);
    VIEW(engine::Button, _claimBtn);
    VIEW(SlotResultRewardBtn, _rewardBtn);
    VIEW(engine::GameObject, _complete);
    VIEW(engine::GameObject, _mask);

    /// Raised once a claim has been followed by a fresh page: the open page rebuilds.
    static inline engine::Event<> Fresh;

    static ParamRef makeParam(const Ref<RookieKingSpendQuestModel>& quest);
    void OnCreate() override;
    void OnActivate(const UIParam& param) override;
    void Build();
    void OnClickClaim();
    /// The text key words of a category: ONE, TWO, and THREE for any other.
    static const char* CategoryWord(int idx);
    const Ref<RookieKingSpendQuestModel>& quest() const { return _model; }

private:
    Ref<RookieKingSpendQuestModel> _model;
};

/// The contest's spending quests: a tab per category, the chosen category's quests with the open ones first.
class PageRookieKingSpend : public UIBase, public PooledSlotSource<SlotRookieKingSpend> {
    COMPONENT(PageRookieKingSpend)
public:
    VIEW_OPTIONAL(engine::Label, _topTitle);
    VIEW_OPTIONAL(engine::Label, _subTitle);
    VIEW_LIST(engine::Toggle, _toggles);
    VIEW(engine::RecyclingList, _scroll);
    VIEW(SlotRookieKingSpend, _tempSlot);
    VIEW(engine::Button, _backBtn);
    VIEW(engine::Label, _text1);
    VIEW(engine::Label, _text2);
    VIEW(engine::Label, _text3);

    void onCreate() override;
    void onActivate(const ParamRef& param) override;
    void onDeactivate() override;
    void OnToggleChanged(bool isOn);
    void Build();
    void OnFresh() { Build(); }
    /// The position, from 1, of the first tab that is on; 0 when none is.
    int FirstOnTab() const;
    /// The quests of a category, the unclaimed ones first, each group in the server's order.
    static std::vector<Ref<RookieKingSpendQuestModel>> QuestsOf(const std::vector<Ref<RookieKingSpendQuestModel>>& all,
                                                                int idx);
    int shownCategory() const { return idx; }
    const std::vector<Ref<RookieKingSpendQuestModel>>& shown() const { return _shown; }

    void fillSlot(engine::GameObject& slot, int index) override;

private:
    std::vector<Ref<RookieKingSpendQuestModel>> _questList, _shown;
    int idx = -1;
};

}  // namespace features
