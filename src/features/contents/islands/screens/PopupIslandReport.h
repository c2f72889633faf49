#pragma once
#include <memory>
#include <vector>

#include "engine/layout/View.h"
#include "engine/text/Label.h"
#include "engine/widgets/Button.h"
#include "engine/widgets/Image.h"
#include "engine/widgets/RecyclingList.h"
#include "engine/widgets/Slider.h"
#include "engine/widgets/Toggle.h"
#include "features/contents/islands/data/IslandsBeans.h"
#include "foundation/core/BBNumber.h"
#include "foundation/ui/ParamSlotSource.h"
#include "foundation/ui/SlotPool.h"
#include "foundation/ui/UIBase.h"

namespace features {

class SlotBattleInfo;
class SlotArenaUnit;

/// One logged islands battle: when, which island, won or lost, attack or defence, both sides' damage dealt and
/// taken as compared bars, and both captains. A tap opens its details.
class SlotIslandReport : public CustomSlotInterface {
    COMPONENT(SlotIslandReport)
public:
    VIEW(engine::Label, _timeText);
    VIEW_OPTIONAL(engine::Label, _myNameText);
    VIEW_OPTIONAL(engine::Label, _enemyNameText);
    VIEW_OPTIONAL(engine::GameObject, _winImage);
    VIEW_OPTIONAL(engine::GameObject, _loseImage);
    VIEW_OPTIONAL(engine::GameObject, _attackImage);
    VIEW_OPTIONAL(engine::GameObject, _defenseImage);
    VIEW_OPTIONAL(engine::Gauge, _myAtkSlider);
    VIEW_OPTIONAL(engine::Label, _myAtkText);
    VIEW_OPTIONAL(engine::Gauge, _enemyAtkSlider);
    VIEW_OPTIONAL(engine::Label, _enemyAtkText);
    VIEW_OPTIONAL(engine::Gauge, _myDefSlider);
    VIEW_OPTIONAL(engine::Label, _myDefText);
    VIEW_OPTIONAL(engine::Gauge, _enemyDefSlider);
    VIEW_OPTIONAL(engine::Label, _enemyDefText);
    VIEW_OPTIONAL(SlotBattleInfo, _mySlot);
    VIEW_OPTIONAL(SlotBattleInfo, _enemySlot);
    VIEW_OPTIONAL(engine::Button, _thisBtn);

    static ParamRef MakeParam(const Ref<PlayerIslandsBattleLog>& log);
    void OnCreate() override;
    void OnActivate(const UIParam& param) override;
    void Build();
    void OnClickBtn();
    /// The share a compared bar fills: the larger value fills its bar, the smaller shows its part of it.
    static float CompareShare(const BBNumber& own, const BBNumber& other);
    /// The island a record names: the defending side's, else the record's own.
    static int IslandOf(const PlayerIslandsBattleLog& log);
    const Ref<PlayerIslandsBattleLog>& battleLog() const { return _battleLog; }

private:
    static void BuildCompareSlider(engine::Gauge* bar, engine::Label* text, const BBNumber& own, const BBNumber& other);
    Ref<PlayerIslandsBattleLog> _battleLog;
};

/// The player's logged islands battles, those attacked in and those defended in, from the first page the servers
/// keep.
class PopupIslandReport : public UIBase, public ParamSlotSource<SlotIslandReport> {
    COMPONENT(PopupIslandReport)
public:
    VIEW(engine::Toggle, _attackToggle);
    VIEW(engine::Toggle, _defenseToggle);
    VIEW(engine::RecyclingList, _scroll);
    VIEW(SlotIslandReport, _tempSlot);
    VIEW(engine::Button, _closeBtn);

    void onCreate() override;
    void onActivate(const ParamRef& param) override;
    void BuildScroll();
    void OnChangeAttackToggle(bool on);
    void OnChangeDefenseToggle(bool on);
    bool isAttack() const { return _isAttack; }
    int rowCount() const { return static_cast<int>(_params.size()); }

private:
    bool _isAttack = true;
};

/// One logged battle in detail: its row again and, for each side, each hero's damage dealt and taken against the
/// best of the battle.
class PopupIslandReportInfo : public UIBase {
    COMPONENT(PopupIslandReportInfo)
public:
    /// One side's block: its name and one line a hero position.
    struct SlotSideStatistic {
        engine::Label* sideNameText = nullptr;
        std::vector<SlotArenaUnit*> slotList;
        void Build(const std::string& sideName, const std::vector<Ref<IslandsBattleLogHero>>& lines,
                   const BBNumber& bestDealt, const BBNumber& bestTaken) const;
    };

    VIEW_OPTIONAL(engine::Label, _titleText);
    VIEW_OPTIONAL(SlotIslandReport, _reportSlot);
    VIEW_OPTIONAL(engine::Label, _attackerNameText);
    VIEW_LIST(SlotArenaUnit, _attackerList);
    VIEW_OPTIONAL(engine::Label, _defenderNameText);
    VIEW_LIST(SlotArenaUnit, _defenderList);
    VIEW(engine::Button, _closeBtn);

    static ParamRef MakeParam(const Ref<PlayerIslandsBattleLog>& log);
    void onCreate() override;
    void onActivate(const ParamRef& param) override;

private:
    SlotSideStatistic _attackerSlot, _defenderSlot;
};

}  // namespace features
