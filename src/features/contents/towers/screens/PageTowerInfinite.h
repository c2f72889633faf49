#pragma once
#include <functional>
#include <memory>
#include <vector>

#include "engine/layout/View.h"
#include "engine/text/Label.h"
#include "engine/widgets/Button.h"
#include "engine/widgets/Image.h"
#include "engine/widgets/RecyclingList.h"
#include "features/contents/towers/data/TowerTables.h"
#include "features/contents/towers/screens/PopupBattleResultTower.h"
#include "features/rewards/screens/slots/SlotResultReward.h"
#include "features/stage/screens/party/UIPartyInfoMini.h"
#include "features/stage/screens/worldmap/PageWorldmapContents.h"
#include "foundation/core/TickGenerator.h"
#include "foundation/ui/ParamSlotSource.h"
#include "foundation/ui/UIObjEnum.h"
#include "foundation/ui/UITypeSetting.h"

namespace features {

/// One floor of the endless tower's list: its reward, boss, the stars earned on it and the selection mark.
class SlotTowerInfiniteStage : public CustomSlotInterface {
    COMPONENT(SlotTowerInfiniteStage)
public:
    using CustomSlotInterface::OnActivate;
    VIEW(SlotResultRewardBtn, _slotResultReward);
    VIEW(engine::Label, _floorText);
    VIEW(UITypeSetting, _star1);
    VIEW(UITypeSetting, _star2);
    VIEW(UITypeSetting, _star3);
    VIEW(engine::Image, _bossImage);
    VIEW(engine::Button, _thisButton);
    VIEW(engine::GameObject, _selectImg);
    void OnCreate() override;
    void OnActivate(int floor, int currentFloor, int towerId, std::function<void(int)> clickCb);
    void OnClickThisBtn();
    int floor() const { return _floor; }

private:
    void Build();
    int _floor = 0, _currentFloor = 0, _towerId = 0;
    std::function<void(int)> _clickCb;
    Ref<TowerInfiniteModel> _towerInfiniteModel;
    Ref<PlayerTowerInfiniteFloor> _playerTowerInfiniteFloor;
    Ref<TowerInfiniteBossModel> _bossModel;
};

/// The endless tower over its lobby: the floors the player may see, top first, with their stars; the selected
/// floor's boss, reward, effects and star conditions; the season's time, best floor, league, total stars, tickets
/// and free tries; and the shop, the roll-back reward and the challenge.
class PageTowerInfinite : public PageWorldmapContents {
    COMPONENT(PageTowerInfinite)
public:
    static constexpr int FLOOR_BLOCK = 30;

    VIEW_OPTIONAL(engine::Button, _homeBtn);
    VIEW(engine::Label, _seasonTimeText);
    VIEW(engine::Label, _titleText);
    VIEW(engine::GameObject, _bossInfo);
    VIEW(engine::Image, _bossImage);
    VIEW(engine::Image, _bossAttributeImage);
    VIEW(engine::Label, _bossFloorText);
    VIEW(engine::Label, _bossNameText);
    /// The line of the boss's name, as wide as the name.
    VIEW(engine::GameObject, _bossNameTransform);
    VIEW(SlotResultRewardBtn, _rewardSlot);
    VIEW_LIST(engine::GameObject, _bossEffectObjList);
    VIEW(engine::Label, _progressFloorText);
    VIEW_LIST(SlotTowerInfiniteProgress, _progressList);
    VIEW(engine::Label, _starNum);
    VIEW(engine::Label, _bestFloorText);
    VIEW(engine::Image, _leagueImage);
    VIEW_LIST(engine::Label, _rankTextList);
    VIEW(engine::Button, _rankingBtn);
    VIEW(engine::Button, _enterBtn);
    VIEW(engine::Label, _tryCountText);
    VIEW(UIObjEnum, _tokenUIObjEnum);
    VIEW(engine::Button, _closeBtn);
    VIEW(engine::Button, _shopBtn);
    VIEW(engine::Button, _upBtn);
    VIEW(engine::Button, _downBtn);
    VIEW_OPTIONAL(engine::Button, _formationBtn);
    VIEW(UIPartyInfoMini, _uiPartyInfo);
    VIEW(engine::RecyclingList, _stageScroll);
    VIEW(SlotTowerInfiniteStage, _tempSlot);

    void onCreate() override;
    void onActivate(const ParamRef& param) override;
    void onDeactivate() override;
    void AfterActivate() override;
    void OnClickStartBtn() override;
    void AfterStartFail() override;
    /// After the roll-back claim: the player's floors again, and everything built anew.
    void RefreshTowerInfinite();
    void SelectFloor(int floor);
    void OnClickMoveBtn(bool up);
    void OnScroll();

    /// The highest floor listed: the end of the block of thirty above the best floor, within the tower's top.
    static int MaxFloorOf(int bestFloor, int infiniteMaxFloor);
    int currentFloor() const { return _currentFloor; }
    int maxFloor() const { return _maxFloor; }
    const std::vector<Ref<TowerInfiniteModel>>& listedFloors() const { return _rows; }

private:
    /// Ten floor slots are kept ready from the page's creation.
    PooledSlots<SlotTowerInfiniteStage> _stageSlotPool;
    void Build();
    void LookUpFloor();
    void BuildSeasonTimer();
    void OnTickSeasonTimer();
    void BuildSlots(bool isRefresh);
    void BuildBossInfo();
    void BuildRanking();
    void BuildProgress();
    void BuildPartyInfo();
    void BuildTicket();
    void OnClickBackBtn();
    void BattleStart();

    engine::Button* _backBtn = nullptr;
    Ref<TowerInfiniteSeason> _towerInfiniteSeason;
    Ref<TowerInfiniteModel> _infiniteModel;
    Ref<TowerInfiniteFloorModel> _infiniteFloorModel;
    Ref<TowerInfiniteBossModel> _infiniteBossModel;
    std::vector<Ref<TowerInfiniteModel>> _rows;
    foundation::RemainTimer _seasonTimer;
    std::unique_ptr<UIWorldmapHome> _worldmapHome;
    int _currentFloor = 0, _bestFloor = 0, _maxFloor = 0;
};

}  // namespace features
