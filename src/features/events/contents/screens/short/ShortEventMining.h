#pragma once
#include <vector>

#include "engine/layout/View.h"
#include "engine/routines/Routine.h"
#include "engine/text/Label.h"
#include "engine/widgets/Button.h"
#include "features/events/contents/screens/short/PopupShortEvent.h"
#include "features/rewards/screens/slots/SlotResultReward.h"
#include "foundation/ui/UIButtonUtil.h"
#include "foundation/ui/UITypeSetting.h"

namespace features {

/// One tile of the mining grid: closed until the server says what lay under it.
class ObjEventShortMiniGame : public engine::Component {
    COMPONENT(ObjEventShortMiniGame)
public:
    VIEW(UITypeSetting, _openTypeSetting);
    VIEW_OPTIONAL(engine::Label, _objText);
    VIEW(engine::Button, _objBtn);

    void OnCreate(int objId);
    void SetOpen(bool open);
    void OnclickThisBtn();
    void AfterOpen(const foundation::ResultItemRef& line);
    int objId() const { return _objId; }
    bool isOpened() const { return _isOpened; }

private:
    int _objId = 0;
    bool _isOpened = false;
};

/// The mining game: 25 tiles a floor, the floor's three special finds, the move to the next floor once any special
/// find was made, and an auto mode that opens tile after tile.
class SlotShortEventMiniGameMining : public SlotShortEventMiniGame {
    COMPONENT(SlotShortEventMiniGameMining)
public:
    static constexpr int TileCount = 25;
    static constexpr float AutoWaitSeconds = 1.5f;

    VIEW_MAP(int, ObjEventShortMiniGame, _objDic);
    VIEW(SlotResultRewardBtn, _rewardSlot1);
    VIEW(SlotResultRewardBtn, _rewardSlot2);
    VIEW(SlotResultRewardBtn, _rewardSlot3);
    VIEW(UITypeSetting, _rewardTypeSetting1);
    VIEW(UITypeSetting, _rewardTypeSetting2);
    VIEW(UITypeSetting, _rewardTypeSetting3);
    VIEW(UIButtonUtil, _autoBtn);
    VIEW(engine::Button, _autoStopDimBtn);
    VIEW(UIButtonUtil, _nextFloorBtn);
    VIEW(engine::Label, _floorText);
    VIEW(UITypeSetting, _topFloorTypeSetting);
    VIEW(engine::Label, _nextFloorText);

    void OnCreate() override;
    void OnActivate() override;
    void OnDeactivate() override;
    void Build();
    void OnClickNextFloor();
    void AfterNextFloor(const foundation::ResultItemRef& line);
    void OnClickAutoBtn();
    void OnClickAutoStop();
    void StartAuto();
    void StopAuto();
    void ResetMiniGame();

    /// The tile the auto mode opens next: the lowest not yet open, 25 when 1 to 24 are.
    static int NextAutoTile(const std::vector<int>& opened);
    bool isAuto() const { return _isAuto; }
    bool enableNextFloor() const { return _enableNextFloor; }
    bool isTopFloor() const { return _isTopFloor; }

private:
    void BuildNextFloor();
    void BuildMiniGame();
    void BuildReward();
    void AfterAutoOpen(const foundation::ResultItemRef& line);
    static engine::Routine AutoOpen(engine::Handle<SlotShortEventMiniGameMining> self);
    bool _enableNextFloor = false, _isTopFloor = false, _isAuto = false, _subscribed = false;
};

/// Shows what a tile held: the reward it gave, or the portal's notice.
void ShowMiningFind(const foundation::ResultItemRef& line);

}  // namespace features
