#pragma once
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/layout/View.h"
#include "engine/text/Label.h"
#include "engine/widgets/Button.h"
#include "engine/widgets/Image.h"
#include "engine/widgets/RecyclingList.h"
#include "engine/widgets/Slider.h"
#include "features/stage/screens/worldmap/PageWorldmapContents.h"
#include "foundation/core/TickGenerator.h"
#include "foundation/ui/ParamSlotSource.h"
#include "foundation/ui/SlotPool.h"
#include "foundation/ui/UIObjEnum.h"
#include "foundation/ui/UITypeSetting.h"

namespace features {

/// One cell of the islands map: an island with its number, its state (free, held, locked), its guards' health, the
/// party stationed on it and the withdraw button of a held one; or a filler that keeps the rows staggered.
class SlotWorldmapIsland : public CustomSlotInterface {
    COMPONENT(SlotWorldmapIsland)
public:
    static constexpr int EMPTY_ISLAND_ID = -1;
    static constexpr engine::Color LevelBgGrayColor{0.5f, 0.5f, 0.5f, 1};
    using ClickCb = std::function<void(int islandId)>;

    VIEW(engine::Label, Txt_Name);
    VIEW(engine::Image, _levelBgImage);
    VIEW(engine::GameObject, _emptyObj);
    VIEW(engine::GameObject, _currentObj);
    VIEW(engine::GameObject, bg_defeat);
    VIEW(engine::Image, _slotImage);
    VIEW(engine::Button, _thisButton);
    VIEW(UITypeSetting, tUITypeSetting);
    VIEW(engine::Gauge, Slider_HP);
    VIEW(engine::GameObject, _party1Obj);
    VIEW(engine::GameObject, _party2Obj);
    VIEW(engine::Button, _withdrawBtn);
    /// Three pictures per resource kind, kind 1 first: held, free, locked.
    std::vector<std::string> _slotSprites;

    static ParamRef MakeParam(int islandId, ClickCb clickCb, int groupIndex);
    static ParamRef MakeEmptyParam();
    void OnCreate() override;
    void OnActivate(const UIParam& param) override;
    int islandId() const { return _islandId; }
    int smallIslandsId() const { return _smallIslandsId; }

private:
    void OnClickWithdraw();
    int _islandId = EMPTY_ISLAND_ID, _smallIslandsId = 0, _groupIndex = -1;
    ClickCb _clickCb;
};

/// The islands season's home: the islands of the current difficulty on a scrolling sea in staggered rows of three,
/// the first layer at the bottom, with the season's time, the islands currencies, the difficulty, the main world's
/// bonus and the ways to the roster, parties, reports, income, shop, pass and ranking.
class PageWorldmapIsland : public PageWorldmapContents, public PooledSlotSource<SlotWorldmapIsland> {
    COMPONENT(PageWorldmapIsland)
public:
    static constexpr int IslandsGiftPackageId = 931;

    VIEW(engine::Button, Btn_Home);
    VIEW(engine::Button, Btn_Close);
    VIEW(engine::Button, Btn_Formation);
    VIEW(engine::Button, _heroBtn);
    VIEW(engine::Button, _reportBtn);
    VIEW(engine::Button, _revenueBtn);
    VIEW_OPTIONAL(engine::Button, Btn_concentrate);
    VIEW(engine::Button, _rankBtn);
    VIEW(engine::Button, _shopBtn);
    VIEW(engine::Button, Btn_islandPass);
    VIEW(engine::Button, Btn_Gift);
    VIEW_OPTIONAL(engine::Button, _collectBtn);
    VIEW_OPTIONAL(engine::GameObject, _collectRedDot);
    VIEW_OPTIONAL(engine::GameObject, islandPassReddot);
    VIEW_OPTIONAL(engine::Button, _ruleBtn);
    VIEW(engine::Button, _stageDifficultyBtn);
    VIEW_OPTIONAL(engine::Label, _stageDifficultyText);
    VIEW(engine::Label, _timeText);
    VIEW(engine::Label, Text_addition);
    VIEW(UIObjEnum, _enumSlot);
    VIEW(UIObjEnum, _enumSlot1);
    VIEW_OPTIONAL(UIObjEnum, EnumSlot_2);
    VIEW_OPTIONAL(engine::Button, Btn_BuyTicket);
    VIEW(engine::RecyclingList, _stageScroll);
    VIEW(SlotWorldmapIsland, _tempSlot);
    VIEW_OPTIONAL(engine::RectTransform, _cloud1);
    VIEW_OPTIONAL(engine::RectTransform, _cloud2);
    VIEW_OPTIONAL(engine::RectTransform, _waterImage);
    VIEW_OPTIONAL(engine::RectTransform, _background);
    VIEW_VALUE(float, _cloudMargin, 400);
    VIEW_VALUE(float, _cloudMoveTime, 12);
    VIEW_VALUE(float, _cloud1Delay, 3);
    VIEW_VALUE(float, _waterMoveDistance, 900);
    VIEW_VALUE(float, _waterMoveTime, 12);

    /// The next activation scrolls to the newest island the player may attack (after a flight from battle).
    static void MarkRepositionToLatestOnNextActivate() { _repositionToLatestOnNextActivate = true; }
    /// Back from a battle under the common cover: once it covers the screen the lobby goes, the stage comes back
    /// and the map opens; the map lifts the cover when it has been shown.
    static void ReturnFromBattle();
    void RefreshStageDifficulty();
    void RefreshIslandList();

    void onCreate() override;
    void onActivate(const ParamRef& param) override;
    void AfterActivate() override;
    void onDeactivate() override;
    void onBack() override;

    void fillSlot(engine::GameObject& slot, int index) override;

    void OnClickIslandSlot(int islandId);
    void AfterMapLoaded();
    void TryAutoOpenRosterSetIfNotFull();
    bool CanAutoOpenRosterSet() const;
    /// The cells as the list shows them, top row first.
    const std::vector<ParamRef>& cells() const { return _cells; }

protected:
    void lateUpdate() override;

private:
    void BuildSlots(bool inPlace);
    void BuildEnums();
    void BuildPassRedDot();
    void BuildCollectRedDot();
    void BuildDifficultyText();
    void BuildAdditionText();
    void BuildSeasonTime();
    void OpenBattleInfo(int islandId);
    void OnPartyEditClose();
    void OnClickBuyTicket();
    void StartDecorations();
    void StopDecorations();

    static inline bool _repositionToLatestOnNextActivate = false;
    std::unique_ptr<UIWorldmapHome> _worldmapHome;
    foundation::RemainTimer _seasonTimer;
    std::vector<ParamRef> _cells;
    bool _keepBattleScroll = false, _needInitialJump = false, _repositionToLatestAfterBattle = false;
    int _rosterAutoOpenToken = 0;
    double _lastPeriodicMapRefreshAt = 0;
    bool _periodicMapRefreshInFlight = false;
    engine::Vec2 _backgroundStart{}, _cloud1Start{}, _cloud2Start{}, _waterStart{};
};

}  // namespace features
