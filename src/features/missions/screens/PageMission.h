#pragma once
#include <vector>

#include "engine/layout/View.h"
#include "engine/text/Label.h"
#include "engine/widgets/Button.h"
#include "engine/widgets/RecyclingList.h"
#include "engine/widgets/Toggle.h"
#include "features/missions/data/MissionTables.h"
#include "features/missions/screens/SlotMission.h"
#include "foundation/core/TickGenerator.h"
#include "foundation/ui/ParamSlotSource.h"
#include "foundation/ui/UIBase.h"

namespace features {

/// The mission screen: the main page with daily, weekly, repeat and achievement tabs, and the abyss and islands
/// pages with their normal and achievement missions, over one recycling list, with the time left of the shown list and
/// one claim of everything claimable. It opens on the first tab with something to claim.
class PageMission : public UIBase {
    COMPONENT(PageMission)
public:
    static constexpr int MainPageIndex = 0, AbyssPageIndex = 1, IslandsPageIndex = 2;

    VIEW(engine::Toggle, _dailyToggle);
    VIEW(engine::Toggle, _weeklyToggle);
    VIEW(engine::Toggle, _repeatToggle);
    VIEW(engine::Toggle, _achievementToggle);
    VIEW(engine::GameObject, _dailyRedDot);
    VIEW(engine::GameObject, _weeklyRedDot);
    VIEW(engine::GameObject, _repeatRedDot);
    VIEW(engine::GameObject, _achievementRedDot);
    VIEW(engine::GameObject, tMainTab);
    /// The two-tab bar of the abyss and islands pages, normal missions and achievements; its labels and red dots
    /// follow the page shown, and its selection is one for both pages.
    VIEW(engine::GameObject, tAbyssTab);
    VIEW(engine::Toggle, tAbyssTab3);
    VIEW(engine::Toggle, tAbyssTab4);
    VIEW(engine::GameObject, tAbyssRedDot3);
    VIEW(engine::GameObject, tAbyssRedDot4);
    VIEW(engine::Label, tText_BigTitle);
    VIEW(engine::Label, _titleText);
    VIEW(engine::GameObject, tText_AchievementDesc);
    VIEW(engine::GameObject, _infoTimeObj);
    VIEW(engine::Label, _infoTimeText);
    VIEW(engine::RecyclingList, _scroll);
    VIEW(SlotMission, _tempSlot);
    VIEW(engine::Button, _backBtn);
    VIEW(engine::Button, _allClearBtn);
    VIEW(engine::Button, tBtn_Convert);

    static ParamRef MakeIslandsOpenParam();

    void onCreate() override;
    void onActivate(const ParamRef& param) override;
    void AfterActivate() override;
    void onDeactivate() override;

    /// The list entries of the shown tab, in their order; each is a slot's parameters.
    const std::vector<ParamRef>& entries() const { return _entries; }
    MissionType missionType() const { return _missionType; }
    int currentPageIndex() const { return _currentPageIndex; }
    /// The rows made ahead and idle in the list's pool.
    int pooledRows() { return _slotPool.pool() ? _slotPool.pool()->queueCount() : 0; }
    bool IsAbyssPageAvailable() const;

    /// The rows of a tab in list order: claimable first, then in progress, then claimed; ties keep table order.
    static std::vector<ParamRef> BuildMainEntries(MissionType type, int passId);
    static std::vector<ParamRef> BuildAbyssEntries(bool achievement);
    /// The islands season's normal or achievement missions.
    static std::vector<ParamRef> BuildIslandsEntries(bool achievement);

private:
    void OnMainToggle(MissionType type, bool on);
    void OnAbyssToggle(bool on);
    void OnClickAllClear();
    void OnClickConvert();
    void ChooseByRedDots(bool includeAbyss);
    void SelectMainTab(MissionType type);
    void EnterPage(int index);
    void LoadAbyssPage(bool normalTab);
    void SetNormalTab();
    void RefreshPageFrame();
    void BuildTitle();
    void WriteTimeText();
    void BuildList(bool fresh);
    void BuildAllClearBtn();
    void BuildRedDots();
    void OnMissionChange();
    void OnIslandsMissionChange();
    void OnDailyReset();

    std::vector<ParamRef> _entries;
    PooledSlots<SlotMission> _slotPool;
    foundation::RemainTimer _dailyTimer, _missionTypeTimer;
    MissionType _missionType = MissionType::Daily;
    int _passId = 0;
    int _currentPageIndex = MainPageIndex;
    int _openPageIndex = -1;
    bool _building = false;
};

}  // namespace features
