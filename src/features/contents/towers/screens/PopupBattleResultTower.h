#pragma once
#include <string>
#include <vector>

#include "engine/layout/View.h"
#include "engine/text/Label.h"
#include "engine/widgets/Button.h"
#include "engine/widgets/Slider.h"
#include "features/battle/screens/UIBattleResultBase.h"
#include "features/contents/towers/data/TowerTables.h"
#include "foundation/ui/UITypeSetting.h"

namespace features {

/// A tower boss's health left: the short form of the amount, then the share in percent with up to two decimals.
std::string TowerBossHpText(const BBNumber& maxHp, float remain);

/// One star condition line: whether it was met and its text.
class SlotTowerInfiniteProgress : public engine::Component {
    COMPONENT(SlotTowerInfiniteProgress)
public:
    VIEW(UITypeSetting, _clearType);
    VIEW(UITypeSetting, _starType);
    VIEW(engine::Label, _descText);
    void Build(int gradeModelId, bool isClear);
};

/// The end of a sky-tower fight: the floor's reward after a win, the boss's remaining health after a loss.
class PopupBattleResultTower : public UIBattleResultBase {
    COMPONENT(PopupBattleResultTower)
public:
    VIEW(engine::Button, _confirm);
    VIEW(engine::GameObject, _bossHpObj);
    VIEW(engine::Gauge, _bossHpSlider);
    VIEW(engine::Label, _bossHpText);
    void onCreate() override;
    void onActivate(const ParamRef& param) override;
    void BuildResultItem() override;
    void OnClickConfirmBtn() override;
};

/// The end of an infinite-tower fight: the floor's three star conditions and which of them are met, the free tries
/// left, and the way on to the next floor (or the same one after a loss), by hand or by the auto-continue countdown.
class PopupBattleResultTowerInfinite : public UIBattleResultBase {
    COMPONENT(PopupBattleResultTowerInfinite)
public:
    static constexpr const char* TOWER_AUTO_CONTINUE = "CSave_TOWER_INFINITE_AUTO_CONTINUE";
    /// The continue button answers only once this many seconds have passed since the popup opened.
    static constexpr double CONTINUE_GUARD_SECONDS = 4;

    VIEW(engine::Button, _confirm);
    VIEW_OPTIONAL(SlotResultRewardAnim, _awakenStoneRewardSlot);
    VIEW_LIST(UITypeSetting, _pureStarTypeList);
    VIEW_LIST(SlotTowerInfiniteProgress, _progressSlotList);
    VIEW(engine::Button, _continueButton);
    VIEW(engine::Label, _tryCountText);

    static ParamRef makeParam(bool isWin, int floor, const std::string& clearGrade);
    void onCreate() override;
    void onActivate(const ParamRef& param) override;
    void BuildResultItem() override;
    void OnClickConfirmBtn() override;
    std::string GetAutoContinueSaveKey() const override { return TOWER_AUTO_CONTINUE; }
    float GetAutoContinueCountdownSec() const override { return 2; }
    void OnAutoContinueCountdownFinished() override;
    void OnClickContinueBtn();
    int continueFloor() const { return _continueFloor; }

private:
    void ContinueNow();
    int _floor = 0;
    std::string _clearGrade;
    Ref<TowerInfiniteFloorModel> _floorModel;
    Ref<PlayerTowerInfiniteFloor> _playerTowerInfiniteFloor;
    int _continueFloor = 0;
    double _startLock = 0;
    // Set once a way out has been taken (a start sent, the lobby entered). The countdown runs on while a start by
    // hand is open, and a second start would spend a second try or ticket: the first way out is the only one.
    bool _continuing = false;
};

}  // namespace features
