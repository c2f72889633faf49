#pragma once
#include <functional>
#include <string>

#include "engine/layout/View.h"
#include "engine/text/Label.h"
#include "engine/widgets/Button.h"
#include "engine/widgets/Image.h"
#include "engine/widgets/RecyclingList.h"
#include "engine/widgets/Toggle.h"
#include "features/events/contents/screens/PageEventDungeon.h"
#include "foundation/core/Locale.h"
#include "foundation/core/TickGenerator.h"
#include "foundation/ui/ParamSlotSource.h"
#include "foundation/ui/SlotPool.h"
#include "foundation/ui/UIBase.h"
#include "foundation/ui/UITypeSetting.h"

namespace features {

/// One running event boost: its look, title, what it adds and the time it has left; it hides when it ends.
class SlotEventBoost : public CustomSlotInterface {
    COMPONENT(SlotEventBoost)
public:
    VIEW(UITypeSetting, _boostTypeSetting);
    VIEW(engine::Label, _timeText);
    VIEW(engine::Label, _titleText);
    VIEW(engine::Label, _descText);

    static ParamRef MakeParam(int buffId);
    void OnCreate() override;
    void OnActivate(const UIParam& param) override;
    int buffId() const { return _buffId; }

private:
    void Build();
    void WriteTime();
    int _buffId = 0;
    foundation::RemainTimer _timer;
};

/// The event boosts running now, each with its time left.
class PopupEventBoost : public UIBase, public ParamSlotSource<SlotEventBoost> {
    COMPONENT(PopupEventBoost)
public:
    VIEW(engine::Button, _dimBtn);
    VIEW(engine::RecyclingList, _scroll);
    VIEW(SlotEventBoost, _tempSlot);

    /// The list keeps this many slots ready from the start.
    static constexpr int kReadySlots = 10;

    void onCreate() override;
    void onActivate(const ParamRef& param) override;
    const std::vector<int>& boosts() const { return _boosts; }

private:
    std::vector<int> _boosts;
};

/// What the seasonal event's target heroes add through their grade and awakening, hero by hero.
class PopupEventGrowthDiary : public UIBase {
    COMPONENT(PopupEventGrowthDiary)
public:
    ENUM_NESTED(PanelType, int, SeasonalEvent = 0, DungeonEvent = 1)
    VIEW(engine::GameObject, _dividerObj);
    VIEW_MAP(PanelType, engine::Toggle, _toggleDic);
    VIEW_LIST(SlotEventGrowthDiary, _slotList);
    VIEW(engine::Button, _dimBtn);

    /// {"is_seasonal"}: whether the seasonal event is in view, which opens its tab first.
    static ParamRef MakeParam(bool isSeasonal);
    void onCreate() override;
    void onActivate(const ParamRef& param) override;
    void AfterActivate() override;
    void SelectTab(PanelType type);
    PanelType currentType() const { return _currentType; }

private:
    static bool IsAvailable(PanelType type);
    void Build();
    PanelType _firstType = PanelType::SeasonalEvent, _currentType = PanelType::SeasonalEvent;
};

/// The hot time: its banner, time left and the claim of its reward, sent by mail; the way to the community.
class PopupHotTime : public UIBase {
    COMPONENT(PopupHotTime)
public:
    VIEW(engine::Button, _communityBtn);
    VIEW(engine::Button, _claimBtn);
    VIEW(engine::Button, _dimBtn);
    VIEW(engine::GameObject, _claimReddot);
    VIEW(engine::Image, _bannerImage);
    VIEW(engine::Label, _timeText);

    /// {"close_cb"}: what runs when the popup closes (the home's chain of popups goes on).
    static ParamRef makeParam(std::function<void()> closeCb);
    void onCreate() override;
    void onActivate(const ParamRef& param) override;
    void onDeactivate() override;
    void OnClickClaim();
    /// The banner's file for the interface language.
    virtual std::string new_banner_link_global() const;
    static std::string LocalisedBanner(const std::string& key, foundation::Language language);
    bool countdownRunning() const { return _timer.is_tick(); }

private:
    void Build();
    void BuildTimer();
    void BuildReddot();
    foundation::RemainTimer _timer;
    std::string _bannerKey;
    bool _isCommunity = false;
    std::function<void()> _closeCb;
};

}  // namespace features
