#pragma once
#include <functional>
#include <vector>

#include "engine/layout/View.h"
#include "engine/text/Label.h"
#include "engine/widgets/Button.h"
#include "engine/widgets/RecyclingList.h"
#include "features/contents/towers/data/TowerDataSet.h"
#include "features/stage/screens/worldmap/ObjWorldmapContents.h"
#include "foundation/ui/ParamSlotSource.h"
#include "foundation/ui/UIBase.h"
#include "foundation/ui/UIObjEnum.h"
#include "foundation/ui/UITypeSetting.h"

namespace features {

/// The towers on the world map, with the sky tower's tickets. A tap opens the choice of tower.
class ObjWorldmapTower : public ObjWorldmapContents {
    COMPONENT(ObjWorldmapTower)
public:
    void OnCreate() override;
    void BuildInfo() override;
    void BuildTicket() override;
    bool IsEvent() override { return false; }
    void OnClickBtn() override;
};

/// One entry of the tower choice: its tower's checks, page load and lobby.
class ObjWorldmapTowerBtn : public engine::Component {
    COMPONENT(ObjWorldmapTowerBtn)
public:
    using TowerType = TowerDataSet::TowerType;
    VIEW(engine::Button, _thisBtn);
    VIEW_VALUE(TowerType, _towerType, TowerType::Tower);
    void onCreate();
    void Build(TowerType type) { _towerType = type; }
    bool IsUnlock() const;
    void onClickThisBtn();
    TowerType towerType() const { return _towerType; }

private:
    static void AfterTowerPage();
    static void AfterLevelTowerPage();
    static void AfterTowerInfinitePage();
    bool _created = false;
};

/// The choice of tower: one entry per tower type, each with its open look, and the two towers' tickets.
class PopupWorldmapChoiceTower : public UIBase {
    COMPONENT(PopupWorldmapChoiceTower)
public:
    VIEW_LIST(ObjWorldmapTowerBtn, _objList);
    VIEW(engine::Button, _dimBtn);
    VIEW(UITypeSetting, _TowerTypeSetting);
    VIEW(UITypeSetting, _TowerInfiniteTypeSetting);
    VIEW_OPTIONAL(UITypeSetting, _LevelTowerTypeSetting);
    /// What keeps each tower shut, shown on its card while it is: a content not yet open says what opens it, a
    /// season being counted says so.
    VIEW_OPTIONAL(engine::Label, _towerClosed);
    VIEW_OPTIONAL(engine::Label, _infiniteClosed);
    VIEW_OPTIONAL(engine::Label, _levelClosed);
    VIEW(engine::Label, _towerTicketText);
    VIEW(UIObjEnum, _infiniteTicketObjEnum);
    VIEW(engine::Label, _towerInfiniteText);
    void onCreate() override;
    void onActivate(const ParamRef& param) override;
    void onDeactivate() override;
    void onClickBtn();

private:
    void BuildTower();
    void BuildTowerInfinite();
    void BuildLevelTower();
};

/// One floor of the sky-tower floor list.
class SlotWorldContentsTowerLevel : public CustomSlotInterface {
    COMPONENT(SlotWorldContentsTowerLevel)
public:
    VIEW(engine::Label, _floorText);
    VIEW(engine::Button, _thisBtn);
    /// The row's parameters: {"floor", "cb"}.
    static ParamRef makeParam(int floor, std::function<void(int)> cb);
    void OnCreate() override;
    void OnActivate(const UIParam& param) override;
    void OnClickThisBtn();

private:
    int _floor = 0;
    std::function<void(int)> _cb;
};

/// Every sky-tower floor in a list; nothing in the game opens it and a floor's tap does nothing.
class PopupWorldContentsTowerLevel : public UIBase, public ParamSlotSource<SlotWorldContentsTowerLevel> {
    COMPONENT(PopupWorldContentsTowerLevel)
public:
    /// The rows the list keeps ready from its opening.
    static constexpr int PooledRows = 10;
    VIEW(engine::Label, _titleText);
    VIEW(engine::RecyclingList, _scroll);
    VIEW(SlotWorldContentsTowerLevel, _tempSlot);
    VIEW(engine::Button, _dimBtn);
    void onCreate() override;
    void onActivate(const ParamRef& param) override;
    void OnClickTowerLevelSlot(int) {}
};

}  // namespace features
