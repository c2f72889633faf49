#pragma once
#include "engine/layout/View.h"
#include "engine/text/Label.h"
#include "engine/widgets/Button.h"
#include "engine/widgets/RecyclingList.h"
#include "features/events/framework/data/EventTables.h"
#include "features/missions/data/MissionTables.h"
#include "features/rewards/screens/slots/SlotResultReward.h"
#include "foundation/ui/ParamSlotSource.h"
#include "foundation/ui/UIBase.h"

namespace features {

/// One step of a mini-game's mission ladder: its reward, the count it asks and, for the last step, that it repeats.
class SlotEventMiniGameReward : public CustomSlotInterface {
    COMPONENT(SlotEventMiniGameReward)
public:
    VIEW(SlotResultRewardBtn, _slotResultRewardBtn);
    VIEW(engine::Label, _titleText);
    VIEW(engine::Label, _descText);

    /// {"model", "minigame_id", "isLast"}.
    static ParamRef MakeParam(const engine::Ref<MissionEventMiniGameModel>& row, int miniGameId, bool isLast);
    void OnCreate() override;
    void OnActivate(const UIParam& param) override;
    bool isLast() const { return _isLast; }

private:
    engine::Ref<MissionEventMiniGameModel> _model;
    bool _isLast = false;
    int _miniGameId = 0;
};

/// The rewards of a mini-game's missions, one row a step; the last step repeats.
class PopupEventMiniGameReward : public UIBase, public ParamSlotSource<SlotEventMiniGameReward> {
    COMPONENT(PopupEventMiniGameReward)
public:
    VIEW(engine::Label, _descText);
    VIEW(engine::RecyclingList, _scroll);
    VIEW(SlotEventMiniGameReward, _tempSlot);
    VIEW(engine::Button, _dimBtn);

    /// {"mini_game_id", "mission_id"}: the mini-game's type and its mission group.
    static ParamRef MakeParam(int miniGameId, int missionId);
    void onCreate() override;
    void onActivate(const ParamRef& param) override;
    int rowCount() const { return static_cast<int>(_params.size()); }

private:
    void BuildScroll();
    int _miniGameId = 0, _missionId = 0;
};

/// The board's bonus reward, named with its amount; a tap anywhere closes it.
class PopupToastInfoBlueMarbleReward : public UIBase {
    COMPONENT(PopupToastInfoBlueMarbleReward)
public:
    VIEW(engine::Label, _text);
    VIEW(engine::Button, _dimBtn);

    /// {"id"}: the board's content id.
    static ParamRef MakeParam(int id);
    void onCreate() override;
    void onActivate(const ParamRef& param) override;
};

/// The prizes of an oven or a star machine, one line each; a tap anywhere closes it.
class PopupToastInfoMiniGame : public UIBase {
    COMPONENT(PopupToastInfoMiniGame)
public:
    VIEW_LIST(engine::Label, _textList);
    VIEW(engine::Button, _dimBtn);

    /// {"mini_game_type", "id"}: the game and its content id.
    static ParamRef MakeParam(MiniGameType miniGameType, int id);
    void onCreate() override;
    void onActivate(const ParamRef& param) override;
    /// How many lines show a prize.
    int shownLines() const;

private:
    MiniGameType _miniGameType = MiniGameType::NONE;
    int _contentId = 0;
};

}  // namespace features
