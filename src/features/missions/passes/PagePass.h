#pragma once
#include "engine/layout/View.h"
#include "engine/text/Label.h"
#include "engine/widgets/Button.h"
#include "engine/widgets/Image.h"
#include "engine/widgets/RecyclingList.h"
#include "engine/widgets/Slider.h"
#include "engine/widgets/Toggle.h"
#include "features/missions/passes/PassSlots.h"
#include "features/missions/passes/PassTables.h"
#include "features/player/data/ContentsDataSet.h"
#include "foundation/core/TickGenerator.h"
#include "foundation/ui/ParamSlotSource.h"
#include "foundation/ui/UIBase.h"

namespace features {

struct ShopInAppModel;

/// Opens the shop's purchase popup for the entry that sells a pass's gold track; the shop pays, stores the pass
/// states of its reply and publishes the pass updates that rebuild the pages. An entry at its limit only toasts.
void BuyPassGoldTrack(const engine::Ref<ShopInAppModel>& entry);

ENUM(PassPanelType, int, NONE = 0, Season = 1, Contents = 2)

/// What the season and contents panels of the pass page share: texts, the gold track's purchase, the banner, the
/// level list and the claim of every claimable level.
class PanelPassBase : public UIPanel {
public:
    VIEW(engine::Label, _titleText);
    VIEW(engine::Label, _descText);
    VIEW(engine::Button, _purchaseBtn);
    VIEW(engine::GameObject, _purchaseCompleteObj);
    VIEW(engine::Image, _bannerImage);
    VIEW(engine::RecyclingList, _scroll);
    VIEW(engine::Button, _allClearBtn);

    void OnCreate() override;
    virtual void OnActivate(int passId);
    using UIPanel::OnActivate;
    virtual void OnClickPurchaseBtn() {}
    virtual void OnClickAllClearBtn() {}
    /// The list rows, one parameter set per level.
    const std::vector<ParamRef>& entries() const { return _entries; }

protected:
    /// Builds the list anew at a row, or redraws it in place.
    void ShowEntries(bool refresh, int startRow);
    /// A contents pass's levels, one row each in table order: built anew on the highest level reached, or redrawn
    /// in place.
    void BuildContentsScroll(int passId, bool isRefresh);
    std::vector<ParamRef> _entries;
};

/// The contents passes (story, tower, raid, relic), one at a time, chosen with a row of selectors.
class PanelPassContents : public PanelPassBase {
    COMPONENT(PanelPassContents)
public:
    VIEW_MAP(ContentsPassType, engine::Toggle, _toggleDic);
    VIEW(SlotPassContents, _tempSlot);
    /// The banner picture of each pass, laid out with the panel and never shown itself.
    VIEW_MAP(ContentsPassType, engine::Image, _spriteDic);
    /// Each selector holds its red dot ("Dot") and, when a content gates it, its grey lock ("Grey").
    engine::Dict<ContentsType, engine::Handle<engine::GameObject>> _toggleGrayDic;
    engine::Dict<ContentsPassType, engine::Handle<engine::GameObject>> _redDotDic;

    void OnCreate() override;
    void OnActivate(int passId) override;
    void OnDeactivate() override;
    void OnClickPurchaseBtn() override;
    void OnClickAllClearBtn() override;
    void OnChangeToggle(bool on, ContentsPassType type);
    void Build();
    void BuildInfo();
    void BuildScroll(bool isRefresh);
    void AfterAllClear(const std::vector<foundation::ResultItemRef>& lines);
    void AfterUpdate();
    ContentsPassType currentType() const { return _currentType; }
    bool subscribed() const { return _subscribed; }
    /// Level rows made and idle, ready for the list.
    int pooledRows() { return _scrollInterface.pool() ? _scrollInterface.pool()->queueCount() : 0; }

private:
    ContentsPassType _currentType = ContentsPassType::StoryPass;
    bool _subscribed = false;
    PooledSlots<SlotPassContents> _scrollInterface;
};

/// The raid's contents pass with the time left of the raid season; the raid page shows it.
class PanelPassRaid : public PanelPassBase {
    COMPONENT(PanelPassRaid)
public:
    VIEW(engine::Label, _remainTimeText);
    VIEW_OPTIONAL(engine::Label, _levelText);
    VIEW(SlotPassContents, _tempSlot);

    void OnCreate() override;
    void OnActivate() override;
    using PanelPassBase::OnActivate;
    void OnDeactivate() override;
    void OnClickPurchaseBtn() override;
    void OnClickAllClearBtn() override;
    void BuildInfo();
    void AfterUpdate();

    int pooledRows() { return _scrollInterface.pool() ? _scrollInterface.pool()->queueCount() : 0; }

private:
    foundation::RemainTimer _remainTimer;
    bool _subscribed = false;
    PooledSlots<SlotPassContents> _scrollInterface;
};

/// The season passes (season, raid, seasonal event, dungeon event, abyss) of the running events, one at a time:
/// level, score bar, time left, the levels and their claims, and the way to the missions that earn score.
class PanelPassSeason : public PanelPassBase {
    COMPONENT(PanelPassSeason)
public:
    VIEW(engine::Label, _remainTimeText);
    VIEW(engine::Label, _levelText);
    VIEW(engine::Label, _scoreText);
    VIEW(engine::Label, _raidAccumulateText);
    VIEW(engine::Label, _purchaseText);
    VIEW(engine::Image, _tokenImage);
    VIEW(engine::Gauge, _scoreSlider);
    VIEW(engine::Button, _missionBtn);
    VIEW(engine::GameObject, _missionObj);
    VIEW_MAP(SeasonPassType, engine::Toggle, _toggleDic);
    VIEW(SlotPassSeason, _tempSlot);
    engine::Dict<SeasonPassType, engine::Handle<engine::GameObject>> _toggleGrayDic, _redDotDic;
    VIEW_OPTIONAL(engine::Button, tBuyLvBtn);

    void OnCreate() override;
    void OnActivate(int passId) override;
    void OnDeactivate() override;
    void OnClickPurchaseBtn() override;
    void OnClickAllClearBtn() override;
    void OnChangeToggle(bool on, SeasonPassType type);
    void Build();
    void BuildInfo();
    void BuildScore();
    void BuildTokenIcon();
    void BuildScroll(bool isRefresh);
    void BuildRemainTimer();
    void OnClickMissionBtn();
    void OnClickBuyLvBtn();
    /// The use-N popup's confirm: buys that many abyss pass levels for cash.
    void BuyPassSeasonExpLogic(int count);
    void AfterBuyPassSeasonExp(const std::vector<foundation::ResultItemRef>& lines);
    void AfterAllClear(const std::vector<foundation::ResultItemRef>& lines);
    void AfterUpdate();
    SeasonPassType currentType() const { return _currentType; }
    /// The content id of the running event of the shown pass, 0 when none.
    int currentContentId() const;
    /// Level rows made and idle, ready for the list.
    int pooledRows() { return _scrollInterface.pool() ? _scrollInterface.pool()->queueCount() : 0; }

protected:
    void onDestroy() override;

private:
    Ref<PassSeasonModel> currentRow() const;
    SeasonPassType _currentType = SeasonPassType::SeasonPass;
    foundation::RemainTimer _remainTimer;
    /// Counts banner loads, so that a picture that arrives after another pass was chosen is dropped.
    int _bannerRequest = 0;
    PooledSlots<SlotPassSeason> _scrollInterface;
};

/// The pass screen: a season tab and a contents tab, each with its panel, and red dots on both tabs and on every
/// pass selector.
class PagePass : public UIBase {
    COMPONENT(PagePass)
public:
    using PanelType = PassPanelType;
    VIEW_MAP(PassPanelType, engine::Toggle, _toggleDic);
    VIEW(PanelPassSeason, _seasonPanel);
    VIEW(PanelPassContents, _contentsPanel);
    VIEW(engine::GameObject, _seasonRedDot);
    VIEW(engine::GameObject, _contentsRedDot);
    VIEW(engine::Button, _backBtn);

    static ParamRef MakeParam(bool isSeason, int passId);
    void onCreate() override;
    void onActivate(const ParamRef& param) override;
    void AfterActivate() override;
    void onDeactivate() override;
    void onBack() override;
    void OnChangeToggle(bool on, PanelType type);
    void BuildReddot();
    PanelType currentType() const { return _currentType; }

private:
    PanelPassBase* panelOf(PanelType type);
    /// The panels and the tab dots by tab, and the dots of every season and contents pass selector, gathered
    /// from the layout at creation.
    engine::Dict<PanelType, PanelPassBase*> _panelDic;
    engine::Dict<PanelType, engine::Handle<engine::GameObject>> _redDotDic;
    engine::Dict<SeasonPassType, engine::Handle<engine::GameObject>> _seasonRedDotDic;
    engine::Dict<ContentsPassType, engine::Handle<engine::GameObject>> _contentsRedDotDic;
    PanelType _firstPanelType = PanelType::Season;
    PanelType _currentType = PanelType::NONE;
    int _passId = 1;
};

}  // namespace features
