#pragma once
#include <memory>
#include <vector>

#include "engine/layout/View.h"
#include "engine/scene/Component.h"
#include "engine/text/Label.h"
#include "engine/widgets/Button.h"
#include "engine/widgets/RecyclingList.h"
#include "engine/widgets/Toggle.h"
#include "features/companions/screens/familiar/FamiliarWidgets.h"
#include "features/social/raid/data/RaidDataSet.h"
#include "features/stage/data/PartyDataSet.h"
#include "features/stage/screens/worldmap/PageWorldmapContents.h"
#include "foundation/core/MM.h"
#include "foundation/core/TickGenerator.h"
#include "foundation/ui/PooledSlotList.h"
#include "foundation/ui/SlotPool.h"
#include "foundation/ui/UITypeSetting.h"

namespace features {

class PageRaid;
class PlayerResource;
class PanelRaidSummon;
class PanelRaidRecord;
class PanelRaidSearch;

/// The base of the raid page's three tabs: the owning page, and whether the tab is the one shown.
class PanelRaid : public engine::Component {
public:
    PageRaid* _page = nullptr;
    bool isActive = false;
    static Ref<features::PlayerRaid> PlayerRaid() { return RaidDataSet::PlayerRaid; }
    static Ref<features::PlayerResource> PlayerResource();
    virtual void OnCreate(PageRaid& page) { _page = &page; }
    virtual void OnActivate();
    virtual void OnDeactivate();
};

/// A recycling list of raid slots from a pool made once.
template <class T>
using RaidSlotList = PooledSlotList<T>;

/// The raid's home: the season with its countdown, the season's raid points, the best summon and sweep records,
/// the summon, record and search tabs, and the ways to the raid party, the familiar, the rewards, the raid pass and
/// home.
class PageRaid : public PageWorldmapContents {
    COMPONENT(PageRaid)
public:
    using PanelRaid = features::PanelRaid;
    VIEW(engine::Button, _formationBtn);
    VIEW(engine::Button, _homeBtn);
    VIEW_OPTIONAL(ObjFamiliarButton, _familiarBtn);
    VIEW(engine::Label, _seasonText);
    VIEW(engine::Label, _raidPointText);
    VIEW(engine::Label, _remainSeasonText);
    VIEW(engine::Label, _bestRecordText);
    VIEW(engine::Label, _sweepRecordText);
    VIEW(engine::Button, _rewardInfoBtn);
    VIEW(engine::Toggle, _summonToggle);
    VIEW(engine::Toggle, _recordToggle);
    VIEW(engine::Toggle, _researchToggle);
    VIEW(engine::Button, _closeBtn);
    VIEW(UITypeSetting, _panelType);
    VIEW(PanelRaidSummon, _panelSummon);
    VIEW(PanelRaidRecord, _panelRecord);
    VIEW(PanelRaidSearch, _panelSearch);
    VIEW(engine::Button, _passBtn);
    VIEW(engine::GameObject, _passReddotObj);
    bool afterBattle = false;

    static ParamRef MakeParam(bool afterBattle);
    /// Enters the raid's lobby with this page over it: from the world map, or back from a fight (`afterBattle`).
    static void EnterLobby(bool afterBattle);
    static Ref<features::PlayerRaid> PlayerRaid() { return RaidDataSet::PlayerRaid; }
    void onCreate() override;
    void onActivate(const ParamRef& param) override;
    void AfterActivate() override;
    void onDeactivate() override;
    void BuildAll();
    void BuildSeason();
    void BuildPassReddot();
    void AfterBattleChange();
    void AfterPage() { BuildAll(); }
    void OnClickFormationBtn();
    void OnClickRewardInfoBtn();
    void AfterSeasonPage();
    void OnClickPassBtn();
    void OnChangeSummonToggle(bool on);
    void OnChangeRecordToggle(bool on);
    void OnChangeSearchToggle(bool on);
    void OnCompleteRemainSeasonTimer();

private:
    void OnTickSeasonTimer();
    foundation::RemainTimer _seasonTimer;
    std::unique_ptr<UIWorldmapHome> _worldmapHome;
};

}  // namespace features
