#pragma once
#include <memory>
#include <vector>

#include "engine/animation/Tween.h"
#include "engine/core/Math.h"
#include "engine/layout/View.h"
#include "engine/routines/Routine.h"
#include "engine/text/Label.h"
#include "engine/widgets/Button.h"
#include "engine/widgets/Image.h"
#include "features/stage/screens/worldmap/ObjWorldmapContents.h"
#include "foundation/core/GameObjectPool.h"
#include "foundation/core/TickGenerator.h"
#include "foundation/ui/UIBase.h"
#include "foundation/ui/UISequentialPlay.h"

/// The running event dungeon's title and the time left to see it.
class SlotWorldmapEvent : public engine::Component {
    COMPONENT(SlotWorldmapEvent)
public:
    VIEW(engine::Label, _eventTitleText);
    VIEW(engine::Label, _eventTimeText);

    void OnCreate();
    void Build(const std::string& title, int64_t endTime);
    void OnTickTimer();

private:
    foundation::RemainTimer _timer;
};

/// The world map, the hub of every content outside the main stage: a button per content over a drawn map, the time
/// to the next daily reset, the running event dungeon's timer, the inventory, and clouds drifting across.
class PageWorldmap : public UIBase {
    COMPONENT(PageWorldmap)
public:
    VIEW(engine::Button, _backBtn);
    VIEW(engine::Button, _inventoryBtn);
    /// The fourteen content buttons, in the page's order.
    VIEW(ObjWorldmapContents, _flyIsland);
    VIEW(ObjWorldmapContents, _arena);
    VIEW(ObjWorldmapContents, _soulDungeon);
    VIEW(ObjWorldmapContents, _raid);
    VIEW(ObjWorldmapContents, _tower);
    VIEW_OPTIONAL(ObjWorldmapContents, _captainPromoteBattle);
    VIEW(ObjWorldmapContents, _wasteland);
    VIEW(ObjWorldmapContents, _starryCoast);
    VIEW(ObjWorldmapContents, _guildBoss);
    VIEW(ObjWorldmapContents, _magiciteMine);
    VIEW(ObjWorldmapSanctuary, _sanctuary);
    VIEW(ObjWorldmapContents, _eventDungeon);
    VIEW_OPTIONAL(ObjWorldmapContents, _petDungeon);
    VIEW_OPTIONAL(ObjWorldmapContents, _gvg);
    VIEW(ObjWorldmapContents, tBtn_Farm);
    VIEW(ObjWorldmapContents, tBtn_Islands);
    VIEW(engine::Label, _refreshTimeText);
    VIEW(SlotWorldmapEvent, _slotEventTimer);
    VIEW(engine::GameObject, _cloudParent);
    VIEW(engine::GameObject, _tempCloudObj);
    /// The sprites a cloud is drawn from, separated by spaces; each cloud takes one at random.
    VIEW_VALUE(std::string, _cloudSpriteList, "worldmap_cloud_1");
    /// The map's entry, its rows of islands one after another; shown only while the page is.
    VIEW(UISequentialPlay, _contentPlay);

    static constexpr int CLOUD_COUNT = 5;
    static constexpr float CLOUD_SCALE = 3;

    void onCreate() override;
    void onActivate(const ParamRef& param) override;
    void AfterActivate() override;
    void onDeactivate() override;
    /// Back waits for the entry to finish.
    void onBack() override;
    void BuildContents();
    void BuildEvent();
    void BuildRefreshTimer() { OnTickRefreshTimer(); }
    void OnTickRefreshTimer();
    void OnCompleteRefreshTimer();
    void AfterWorldmapPage();
    void RefreshIslandsEntry();
    void OnClickInventoryBtn();
    void BuildCloud();
    int cloudCount() const { return static_cast<int>(_cloudObjList.size()); }
    /// The moving clouds, in the order they set off.
    std::vector<engine::GameObject*> clouds() const {
        std::vector<engine::GameObject*> out;
        for (auto& c : _cloudObjList) out.push_back(c.obj);
        return out;
    }

    static void SetSuppressCommonLoadingEnd(bool on) { _suppressCommonLoadingEnd = on; }
    /// Makes the page without showing it.
    static void EnsureLoadedSilently();

private:
    struct Cloud {
        engine::GameObject* obj;
        /// Its drift across the map, a tween with the library's own easing.
        std::shared_ptr<engine::Tween> move;
    };
    std::vector<ObjWorldmapContents*> contents();
    engine::Routine CloudEnumerator();
    void ReturnCloud(engine::GameObject* cloud);
    std::unique_ptr<foundation::GameObjectPool<engine::Image>> _cloudPool;
    std::vector<Cloud> _cloudObjList;
    engine::RoutineHandle _cloudCoroutine;
    static inline bool _suppressCommonLoadingEnd = false;
};
