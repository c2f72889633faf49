#pragma once
#include <functional>
#include <string>
#include <vector>

#include "engine/layout/View.h"
#include "engine/routines/Routine.h"
#include "engine/text/Label.h"
#include "engine/widgets/Button.h"
#include "engine/widgets/Image.h"
#include "features/events/framework/data/EventTables.h"
#include "features/missions/data/MissionTables.h"
#include "features/rewards/screens/slots/SlotResultReward.h"
#include "foundation/core/ResultItem.h"
#include "foundation/ui/UIBase.h"
#include "foundation/ui/UITypeSetting.h"

namespace features {

/// The base of the mini-game slots of the seasonal and the dungeon event. A slot knows which event it plays for,
/// the id of its game's tables and whether a play is under way; the host keeps the player on the tab while it is.
class SlotMiniGame : public engine::Component {
public:
    /// Once, when the host is made.
    virtual void OnCreate() {}
    /// Each time the tab shows this game: for the seasonal event's game or the dungeon event's.
    virtual void OnActivate(bool isSeasonal, int contentId);
    virtual void OnDeactivate();
    /// A play is under way (or an automatic run, for the games that have one).
    virtual bool getIsPlaying() const { return _isPlaying; }

    /// The tickets of the event this game plays for.
    int GetMiniGameTicketValue() const;
    /// The game's own value in the player's event state: the oven's fill level, the piece's cell on the board.
    int GetMiniGameValue() const;
    bool isSeasonal() const { return _isSeasonal; }
    int contentId() const { return _contentId; }
    int eventContentsId() const { return _eventContentsId; }
    /// After a play whose reply was lost, broken or refused, once the holdings and the event were asked again: no
    /// play is under way, the game draws the event's state as the servers keep it and the mission strip its count.
    virtual void AfterFailedPlay();

protected:
    /// Draws what the game shows of the player's event state: its buttons, and the fill level or the piece of the
    /// games that have one.
    virtual void Redraw() = 0;
    /// The failure path of this game's plays: `AfterFailedPlay` while the game is there.
    std::function<void()> failedPlay();
    /// The games' own routines (a throw, a walk, the automatic mode's pause) run on the game root, which outlives
    /// every screen and the UI root's own routines.
    static void runOnGameRoot(engine::Routine routine);
    /// The ticket of this game's event, and its small icon in the variant of a game.
    foundation::ResultItemTarget ticketTarget() const;
    void showTicketIcon(engine::Image& image, MiniGameType variant) const;
    /// Shows the toast of a refused play and answers true when a play is under way.
    bool refuseWhilePlaying() const;
    /// Shows the lack toast and answers true when fewer than `need` tickets are held.
    bool refuseLackOfTickets(int need) const;
    /// The common reward list of the last play.
    static void ShowRewardList();
    /// The odds of this game.
    void ShowRate(MiniGameType type) const;

    bool _isSeasonal = false;
    int _eventContentsId = 0;
    int _contentId = 0;
    bool _isPlaying = false;
};

/// A game that can also play on its own, one play after another, each result shown a second before the next, until
/// the tickets run out or the player stops it. It counts as playing for as long as the automatic mode is on.
class SlotMiniGameAuto : public SlotMiniGame {
public:
    static constexpr float kResultSeconds = 1.f;

    bool getIsPlaying() const override { return _isPlaying || _isAuto; }
    VIEW_EVENT(OnClickAutoBtn);
    void StartAuto();
    void StopAuto();
    virtual void BuildButton() = 0;
    bool isAuto() const { return _isAuto; }
    /// A failed play also ends the automatic mode: no spin is under way, and a mode left on would hold the player on
    /// the game's tab, refused as playing, until the auto button is found.
    void AfterFailedPlay() override;

protected:
    /// Sends one play of the automatic mode.
    virtual void RequestAuto() = 0;
    /// Once a play of the automatic mode shows its result: the next play after it, or the end at the last ticket
    /// (the play that has begun still plays out).
    void ContinueAuto();
    bool _isAuto = false;

private:
    static engine::Routine Auto(engine::Handle<SlotMiniGameAuto> self);
};

/// One step of a mini-game's mission ladder as the strip shows it: its row and the count it asks for.
struct MiniGameMissionStep {
    Ref<MissionEventMiniGameModel> row;
    int64_t target = 0;
    bool repeat = false;
};

/// The mini-game mission strip: the next step of the ladder, its reward and the plays counted towards it.
class SlotMiniGameMission : public engine::Component {
    COMPONENT(SlotMiniGameMission)
public:
    VIEW(engine::Button, _infoBtn);
    VIEW(engine::Label, _titleText);
    VIEW(SlotResultRewardBtn, _slotResultRewardBtn);
    VIEW(UITypeSetting, _uiTypeSetting);
    VIEW(engine::Label, _descText);
    VIEW(engine::Label, _countText);
    VIEW(engine::Button, _getRewardBtn);

    void OnCreate();
    void Build(int miniGameId, bool isSeasonal, SlotMiniGame* slotMiniGame);
    void BuildMission();
    void OnClickInfoBtn();
    void OnClickGetRewardBtn();
    void AfterGetReward();

    /// The step after `rewardCount` claims of a ladder whose rows are in slot order: one-time steps first, the last
    /// row repeating with a target that grows by its own value at each claim. None for a ladder of no rows.
    static MiniGameMissionStep StepOf(const std::vector<Ref<MissionEventMiniGameModel>>& rows, int rewardCount);
    int missionId() const;

private:
    bool _isSeasonal = false;
    int _miniGameId = 0;
    engine::Handle<SlotMiniGame> _slotMiniGame;
};

/// The mini-game tab of an event popup: the running event's one game and its mission strip.
class PanelMiniGameBase : public UIPanel {
public:
    VIEW(SlotMiniGameMission, _slotMiniGameMission);
    VIEW_MAP(MiniGameType, SlotMiniGame, _slotMiniGameDic);
    VIEW_OPTIONAL(engine::GameObject, _emptyObj);

    void OnCreate() override;
    void OnActivate() override;
    void OnDeactivate() override;
    bool CanOnBack() override;
    void Build();
    void BuildMiniGame();
    void BuildMission();
    /// The game of the running event, or null when it has none that this panel holds.
    SlotMiniGame* currentGame() const;

protected:
    virtual bool isSeasonal() const = 0;
    /// The running event's row: its game, the game's content id and its mission ladder.
    struct Row {
        int id = 0;
        MiniGameType miniGameType = MiniGameType::NONE;
        int contentId = 0;
    };
    virtual Row currentRow() const = 0;
    Row _model;
    bool _subscribed = false;
};

/// The seasonal event popup's mini-game tab.
class PanelSeasonalEventMiniGame : public PanelMiniGameBase {
    COMPONENT(PanelSeasonalEventMiniGame)
protected:
    bool isSeasonal() const override { return true; }
    Row currentRow() const override;
};

/// The dungeon event popup's mini-game tab.
class PanelDungeonEventMiniGame : public PanelMiniGameBase {
    COMPONENT(PanelDungeonEventMiniGame)
protected:
    bool isSeasonal() const override { return false; }
    Row currentRow() const override;
};

}  // namespace features
