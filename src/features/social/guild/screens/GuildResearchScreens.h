#pragma once
#include <vector>

#include "engine/layout/View.h"
#include "engine/text/Label.h"
#include "engine/widgets/Button.h"
#include "engine/widgets/RecyclingList.h"
#include "engine/widgets/Slider.h"
#include "features/social/guild/data/GuildBeans.h"
#include "features/social/guild/screens/GuildPanels.h"
#include "foundation/ui/ParamSlotSource.h"
#include "foundation/ui/SlotPool.h"
#include "foundation/ui/UIBase.h"
#include "foundation/ui/UIObjEnum.h"
#include "foundation/ui/UITypeSetting.h"

namespace features {

/// One research of the guild: its level, progress and effect; a tap leads to investing in it.
class SlotGuildResearch : public CustomSlotInterface {
    COMPONENT(SlotGuildResearch)
public:
    VIEW(engine::Label, _nameText);
    VIEW(engine::Label, _descText);
    VIEW(engine::Label, _unlockText);
    VIEW(engine::Label, _effectValueText);
    VIEW(engine::Button, _researchBtn);
    VIEW(UITypeSetting, _typeSetting);
    VIEW(engine::Gauge, _expSlider);
    VIEW(engine::Label, _expText);
    static ParamRef MakeParam(int researchId);
    void OnCreate() override;
    void OnActivate(const UIParam& param) override;
    /// 0 open, 1 locked by the guild's level, 2 complete.
    static int Look(const GuildResearchModel& model);
    void AfterResearch();

private:
    void OnClick();
    Ref<GuildResearchModel> _guildResearchModel;
};

/// The research tab: the player's contribution and every research of the guild.
class PanelGuildResearch : public GuildPanel {
    COMPONENT(PanelGuildResearch)
public:
    VIEW(UIObjEnum, _contributionText);
    VIEW(engine::RecyclingList, _scroll);
    VIEW(SlotGuildResearch, _tempSlotGuildResearch);
    void OnCreate() override;
    void OnActivate() override;
    void OnDeactivate() override;

private:
    void BuildInfo();
    void BuildList(bool refresh);
    void OnResearchUpdate();
    PooledSlots<SlotGuildResearch> _slotPool;
    std::vector<int> _ids;
    bool _subscribed = false;
};

/// How much contribution to put into one research: at most what completes its level, at least 1.
class PopupGuildResearchMultiPay : public UIBase {
    COMPONENT(PopupGuildResearchMultiPay)
public:
    VIEW(UIObjEnum, _contributionEnum);
    VIEW(engine::Label, _nameText);
    VIEW(engine::Label, _descText);
    VIEW(engine::Label, _currentLevelText);
    VIEW(engine::Label, _currentValueText);
    VIEW(engine::Label, _nextLevelText);
    VIEW(engine::Label, _nextValueText);
    VIEW(engine::Label, _expText);
    VIEW(engine::Gauge, _currentExpSlider);
    VIEW(engine::Gauge, _nextExpSlider);
    VIEW(engine::Slider, _slider);
    VIEW(engine::Label, _sliderValueText);
    VIEW(engine::Button, _downBtn);
    VIEW(engine::Button, _upBtn);
    VIEW(engine::Button, _closeBtn);
    VIEW(engine::Button, _dimBtn);
    VIEW(engine::Button, _confirmBtn);
    static ParamRef makeParam(const Ref<GuildResearchModel>& model);
    /// The largest amount: what the level still needs, within the player's contribution, never below 0.
    static int MaxAmount(int needExp, int curExp, int contribution);
    void onCreate() override;
    void onActivate(const ParamRef& param) override;
    int currentCount() const { return _currentCount; }

private:
    void BuildInfo();
    void BuildBars();
    int _currentCount = 0, _maxCount = 0;
    Ref<GuildResearchModel> _guildResearchModel;
    int curLevel = 0, curExp = 0, needExp = 0;
};

}  // namespace features
