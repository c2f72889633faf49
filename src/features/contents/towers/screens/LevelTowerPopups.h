#pragma once
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "engine/animation/Tween.h"
#include "engine/layout/View.h"
#include "engine/text/Label.h"
#include "engine/widgets/Button.h"
#include "engine/widgets/Image.h"
#include "engine/widgets/RecyclingList.h"
#include "engine/widgets/Slider.h"
#include "features/contents/towers/data/LevelTowerTables.h"
#include "features/rewards/screens/slots/SlotResultReward.h"
#include "features/shop/screens/content/ContentShop.h"
#include "features/shop/screens/inapp/SlotShopInApp.h"
#include "foundation/ui/ParamSlotSource.h"
#include "foundation/ui/SlotPool.h"
#include "foundation/ui/UIBase.h"
#include "foundation/ui/UIObjEnum.h"

namespace features {

// ---- the idle income

/// What the level tower earned while the player was away: the idle level and its next milestone, the hourly
/// rates of both essences, the time counted against the cap, and the collection.
class PopupLevelTowerIdleReward : public UIBase {
    COMPONENT(PopupLevelTowerIdleReward)
public:
    VIEW(engine::Label, _textLevel);
    VIEW(engine::Label, _desText);
    VIEW(SlotResultRewardBtn, _idleMileStoneReward);
    VIEW(engine::Gauge, _progressSlider);
    VIEW(engine::Label, _numText);
    VIEW(SlotResultRewardBtn, _perHourMagiciteSlot);
    VIEW(SlotResultRewardBtn, _perHourLevelSlot);
    VIEW(engine::Label, _timeText);
    VIEW(engine::Button, _getBtn);
    VIEW(engine::Button, _closeBtn);

    static ParamRef MakeParam(const Ref<LevelTowerIdlePreview>& preview);
    void onCreate() override;
    void onActivate(const ParamRef& param) override;
    void OnClickGet();
    /// The time line: the time counted and the cap in hours with at most two decimals.
    static std::string TimeText(int64_t elapsedSeconds, int capSeconds);

private:
    void Build();
    void AfterCollect(const std::vector<foundation::ResultItemRef>& lines);
    Ref<LevelTowerIdlePreview> _idlePreview;
};

// ---- the laboratory

/// One research of the laboratory: its level and value, and whether it can start, runs, is done, waits for a
/// requirement or is at its top level.
class SlotLevelTowerLaboratory : public CustomSlotInterface {
    COMPONENT(SlotLevelTowerLaboratory)
public:
    ENUM_NESTED(ResearchState, int, None = -1, Wait = 0, Researching = 1, Done = 2, Impossible = 3, MaxLevel = 4)
    static constexpr engine::Color BG_COLOR_WAIT{0.6196f, 0.4627f, 0.2824f, 1};
    static constexpr engine::Color BG_COLOR_RESEARCHING{0.2832f, 0.5943f, 0.5901f, 1};

    VIEW(engine::Label, _nameText);
    VIEW(engine::Label, _statText);
    VIEW(engine::Label, _statValueText);
    VIEW(engine::Label, _timeText);
    VIEW(engine::Label, _costText);
    VIEW_OPTIONAL(engine::Label, _unlockText);
    VIEW(engine::Button, _researchBtn);
    VIEW(engine::GameObject, _hourglassObj);
    VIEW(engine::Image, _bgImage);

    static ParamRef MakeParam(int laboratoryId);
    void OnCreate() override;
    void OnActivate(const UIParam& param) override;
    void Build();
    void OnClickResearch();
    ResearchState state() const { return _researchState; }
    /// A research's value in its own unit: a count, hours or a percentage, signed.
    static std::string FormatEffect(const std::string& name, float value);

protected:
    void update() override;

private:
    void SetWorkingLook();
    int _laboratoryId = 0;
    ResearchState _researchState = ResearchState::None;
    Ref<LevelTowerLaboratory> _laboratoryModel;
    Ref<LevelTowerLaboratoryLevel> _currentLevel, _nextLevel;
    int64_t _finishAt = 0;
    std::shared_ptr<engine::Tween> _hourglassTween;
};

/// The laboratory: every research of the player, with the cash and level essence held.
class PopupLevelTowerLaboratory : public UIBase, public ParamSlotSource<SlotLevelTowerLaboratory> {
    COMPONENT(PopupLevelTowerLaboratory)
public:
    VIEW(engine::Label, _titleText);
    VIEW(UIObjEnum, _cashObj);
    VIEW(UIObjEnum, _levelEssenceObj);
    VIEW(engine::RecyclingList, _scroll);
    VIEW(SlotLevelTowerLaboratory, _tempSlot);
    VIEW(engine::Button, _closeBtn);

    static ParamRef MakeParam() { return ::makeParam(); }
    void onCreate() override;
    void onActivate(const ParamRef& param) override;
    void onDeactivate() override;
    /// Below a million with digit grouping, below a billion in millions, above in the short form.
    static std::string FormatBigNumber(const BBNumber& value);

    int rowCount() const { return static_cast<int>(_params.size()); }

private:
    void BuildCounters();
    void BuildList(bool refresh);
    void OnLaboratoryChange() { BuildList(true); }
};

/// One research in full: its value now and next, what the next level costs and takes, and the way to start it.
class PopupLevelTowerLaboratoryDes : public UIBase {
    COMPONENT(PopupLevelTowerLaboratoryDes)
public:
    using ResearchState = SlotLevelTowerLaboratory::ResearchState;

    VIEW(engine::Label, _titleText);
    VIEW(engine::Label, _nameText);
    VIEW(engine::Label, _statText);
    VIEW(engine::Label, _currentValueText);
    VIEW(engine::Label, _nextValueText);
    VIEW(engine::GameObject, _arrowObj);
    VIEW(UIObjEnum, _cashObj);
    VIEW(UIObjEnum, _levelEssenceObj);
    VIEW(engine::GameObject, _costListNode);
    VIEW(SlotShopInAppItemInfo, _costSlotTemplate);
    VIEW(engine::Label, _timeText);
    VIEW(engine::Label, _descText);
    VIEW(engine::Button, _closeBtn);
    VIEW(engine::Button, _payBtn);
    VIEW(engine::Button, _confirmBtn);
    VIEW(engine::Button, _dimBtn);

    static ParamRef MakeParam(int laboratoryId);
    void onCreate() override;
    void onActivate(const ParamRef& param) override;
    void OnClickConfirm();
    ResearchState state() const { return _state; }
    int shownCostCount() const;

    /// The next level's costs: empty or zero pairs skipped, two pairs of one kind added together.
    struct Cost {
        foundation::ResultItemTarget target;
        int64_t amount;
    };
    static std::vector<Cost> CostsOf(const LevelTowerLaboratory& lab, const LevelTowerLaboratoryLevel* next);

private:
    void Build();
    void BuildCosts();
    int _laboratoryId = 0;
    Ref<LevelTowerLaboratory> _laboratoryModel;
    Ref<LevelTowerLaboratoryLevel> _currentLevel, _nextLevel;
    ResearchState _state = ResearchState::None;
    int64_t _finishAt = 0;
    std::vector<SlotShopInAppItemInfo*> _costItems;
};

/// A research's shown name and the label of its value; the label is empty for researches without one.
std::string LevelTowerLabName(const std::string& name);
std::string LevelTowerLabStatLabel(const std::string& name);

// ---- the shop

/// One good of the level tower's shop.
class SlotLevelTowerShop : public SlotContentShop {
    COMPONENT(SlotLevelTowerShop)
public:
    VIEW_OPTIONAL(engine::Label, _lockText);
    static ParamRef MakeParam(const Ref<LevelTowerShop>& row);
    void OnActivate(const UIParam& param) override;
    Ref<LevelTowerShop> shop() const { return _shop; }
    /// The price with large amounts in their short form inside the currency's own label.
    static std::string FormatPrice(foundation::ResultItemTarget cost, int64_t value);
    static std::string MakeObjectiveText(const LevelTowerShop& shop);
    /// The most one purchase may take: what the limit leaves, else what the balance pays.
    static int MaxCount(const LevelTowerShop& shop, int64_t owned);
    /// What the player holds of a currency of this shop.
    static int64_t GetPlayerAmount(foundation::ResultItemTarget cost);

protected:
    bool ReadGood(const UIParam& param, ContentShopGood& good) override;
    std::vector<Check> Checks() const override { return {Check::Count, Check::Objective, Check::Resource}; }
    const char* ObjectiveRefusal() const override { return "LEVEL_TOWER.SHOP_FLOOR_LOCK"; }
    std::string RefusalText(const std::string& key) const override;
    ContentShop::Look StockLookOf() const override;
    Route RouteOf() const override { return Route::Several; }
    BBNumber owned() const override { return BBNumber(static_cast<double>(GetPlayerAmount(_good.costType))); }
    std::string ObjectiveText() const override { return _shop ? MakeObjectiveText(*_shop) : std::string(); }
    /// A tap checks the stock and the floor as the tower's records hold them then, not as the row was drawn.
    ContentShopGood GoodAtTap() const override;
    void Buy(int pickId, int count, RewardLinesCallback done, std::function<void()> failed) override;
    void OpenSeveral() override;
    /// A purchase changes the level tower's wallet; its message refreshes the shop.
    foundation::MMKey BoughtKey() const override { return foundation::MMKey::ChangeLevelEssence; }

private:
    static void ReadStock(const LevelTowerShop& shop, ContentShopGood& good);
    Ref<LevelTowerShop> _shop;
};

/// The level tower's shop: its goods by id, the essence and level essence held.
class PopupLevelTowerShop : public PopupContentShop {
    COMPONENT(PopupLevelTowerShop)
public:
    VIEW(engine::Label, _titleText);
    VIEW(UIObjEnum, _tokenUIObjEnum);
    VIEW_OPTIONAL(UIObjEnum, _levelEssenceUIObjEnum);
    static ParamRef MakeParam() { return ::makeParam(); }
    void onCreate() override;
    void onActivate(const ParamRef& param) override;
    void onDeactivate() override;

protected:
    void BuildToken() override;
    std::vector<ParamRef> MakeScrollParamList() override;
    int64_t SeasonEnd() const override { return 0; }
    /// A change of the level essence redraws the rows as well as the counters: a purchase whose reply failed is
    /// redrawn by it once the shop's page has been asked again, and rows of unchanged goods draw the same.
    foundation::MMKey BoughtKey() const override { return foundation::MMKey::ChangeLevelEssence; }
    void Load() override;
};

}  // namespace features
