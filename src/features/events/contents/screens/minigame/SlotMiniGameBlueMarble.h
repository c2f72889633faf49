#pragma once
#include <vector>

#include "engine/layout/View.h"
#include "engine/routines/Routine.h"
#include "engine/text/Label.h"
#include "engine/widgets/Button.h"
#include "engine/widgets/Image.h"
#include "features/events/contents/screens/SlotMiniGameRouletteReward.h"
#include "features/events/contents/screens/minigame/MiniGamePanels.h"
#include "foundation/ui/UIButtonUtil.h"
#include "foundation/ui/UITypeSetting.h"

namespace features {

/// One cell of the board: its reward, and whether the piece passes or stands on it.
class SlotMiniGameBlueMarbleSpace : public engine::Component {
    COMPONENT(SlotMiniGameBlueMarbleSpace)
public:
    enum Look { Plain = 0, Passing = 1, Standing = 2 };
    VIEW(UITypeSetting, _uiTypeSetting);
    VIEW(engine::Image, _iconImage);
    VIEW(engine::Label, _amountText);

    void OnActivate(foundation::ResultItemTarget target, int id, const BBNumber& amount);
    void BuildType(int look);
    int look() const { return _look; }

private:
    int _look = Plain;
};

/// The board: a ring of reward cells and one piece. The server throws the die and moves the piece; the board
/// tumbles the die onto the thrown face and walks the piece there cell by cell, then shows the rewards. The
/// automatic mode throws again until the tickets run out or the player stops it.
class SlotMiniGameBlueMarble : public SlotMiniGameAuto {
    COMPONENT(SlotMiniGameBlueMarble)
public:
    static constexpr float DICE_ANIMATION_TIME = 0.05f;
    static constexpr float PIECE_ANIMATION_TIME = 0.15f;
    static constexpr float PIECE_REST_TIME = 0.2f;
    static constexpr int kTumblingFaces = 8;

    VIEW(engine::Button, _rewardBtn);
    VIEW_LIST(SlotMiniGameBlueMarbleSpace, _spaceList);
    VIEW(UITypeSetting, _diceTypeSetting);
    VIEW(DoTweenAnimationManager, _diceTweenManager);
    /// The die itself, which the tumbling tween turns.
    VIEW(engine::GameObject, _dice);
    VIEW(engine::GameObject, _diceParticleSystem);
    VIEW(UIButtonUtil, _onceBtn);
    VIEW(engine::Image, _onceImg);
    VIEW(engine::Button, _autoBtn);
    VIEW(engine::Label, _autoText);
    VIEW(UITypeSetting, _autoBtnUITypeSetting);

    void OnCreate() override;
    void OnActivate(bool isSeasonal, int contentId) override;

    void BuildSlot();
    void BuildButton() override;
    void OnClickOnceBtn();
    void OnClickRewardBtn();
    void PlayDice(int face);
    void AfterAuto(int face);
    /// The cell index of a cell number counted on from the first cell, wrapping past the last.
    int GetPiecePosition(int cell) const;
    static int GetPiecePosition(int cell, int cells);
    /// Eight tumbling faces, none the same as the one before it (the first not the face shown).
    static std::vector<int> TumblingFaces(int shownFace);

    int currentEyes() const { return _currentEyes; }
    int currentPos() const { return _currentPos; }

protected:
    void RequestAuto() override;
    /// The piece stands on the servers' cell, and the buttons show the tickets.
    void Redraw() override;

private:
    void ShowFace(int face);
    void send(void (SlotMiniGameBlueMarble::*after)(int));
    static engine::Routine ChangeDiceEyes(engine::Handle<SlotMiniGameBlueMarble> self, std::vector<int> faces,
                                          int face);
    static engine::Routine MovePiece(engine::Handle<SlotMiniGameBlueMarble> self, int steps);

    int _currentEyes = 0;
    int _currentPos = 0;
};

}  // namespace features
