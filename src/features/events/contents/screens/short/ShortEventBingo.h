#pragma once
#include <array>
#include <vector>

#include "engine/animation/Animator.h"
#include "engine/layout/View.h"
#include "engine/widgets/Button.h"
#include "engine/widgets/Image.h"
#include "engine/widgets/RecyclingList.h"
#include "features/events/contents/screens/short/PopupShortEvent.h"
#include "features/events/contents/screens/short/ShortEventRewards.h"
#include "foundation/core/MM.h"
#include "foundation/ui/ParamSlotSource.h"

namespace features {

/// One cell of the short event's bingo board; its cover shows while it is closed.
class ObjShortEventBingo : public UIPanel {
    COMPONENT(ObjShortEventBingo)
public:
    VIEW(engine::Button, _objBtn);
    VIEW_OPTIONAL(engine::Animator, _animator);
    /// The closed cover.
    VIEW(engine::GameObject, _coverObj);

    /// The cell's states: at rest, and "Click", which lifts the cover away.
    static std::shared_ptr<const engine::AnimatorController> CellAnimator();

    using UIPanel::OnCreate;
    void OnCreate(int objId);
    void OnActivate() override;
    void Set(bool isOpened, bool canOpen);
    void OnClickThisBtn();
    void AfterOpen();
    /// After an opening whose reply was lost, broken or refused, once the event was asked again.
    void AfterFailedOpen();
    int objId() const { return _objId; }
    bool isOpened() const { return _isOpened; }
    bool canOpen() const { return _canOpen; }

private:
    int _objId = 0;
    bool _isOpened = false, _canOpen = false;
};

/// The bingo of the short event: a board of 25 cells a floor, its eleven lines and their rewards, the floor's
/// sticker, and the list of the six floors' stickers, any of which shows its board for viewing.
class SlotShortEventMiniGameBingo : public SlotShortEventMiniGame, public ParamSlotSource<SlotShortEventSticker> {
    COMPONENT(SlotShortEventMiniGameBingo)
public:
    static constexpr int Floors = 6, LineCount = 11;

    VIEW_LIST(ObjShortEventBingo, _objBingoDic);
    VIEW_LIST(UITypeSetting, _rewardTypeDic);
    VIEW_LIST(SlotResultRewardBtn, _rewardSlotDic);
    VIEW(engine::RecyclingList, _scroll);
    VIEW(SlotShortEventSticker, _tempSlot);
    VIEW(engine::Image, _stickerImg);

    void OnCreate() override;
    void OnActivate() override;
    void OnDeactivate() override;
    /// The completed lines: the five rows from the top, the five columns from the left, then the diagonal from the
    /// first cell to the last.
    static std::array<bool, LineCount> LineMarks(const std::vector<int>& opened);
    /// The floor on view.
    int viewFloor() const { return _viewFloor; }

private:
    void AfterOpening();
    void OnStickerChange(const foundation::MM::Args& args);
    void ShowFloor(int floor);
    void BuildRewards(int floor);
    void BuildBoard(int floor);
    void BuildStickerList();
    void SetMarks(const std::array<bool, LineCount>& marks);
    bool _subscribed = false;
    int _viewFloor = 0;
};

}  // namespace features
