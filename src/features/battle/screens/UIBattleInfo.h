#pragma once
#include <memory>
#include <string>

#include "engine/core/Ref.h"
#include "engine/layout/View.h"
#include "engine/text/Label.h"
#include "engine/widgets/Button.h"
#include "engine/widgets/Toggle.h"
#include "features/battle/screens/BattleInfoTypes.h"
#include "features/battle/screens/SlotBattleInfo.h"
#include "foundation/ui/UIBase.h"
#include "foundation/ui/UIParam.h"
#include "foundation/ui/UITypeSetting.h"

namespace features {

class CombatGroup;
class Player;
class UIBattleInfoEnemy;
enum class StageType : int;
enum class GameMode : int;

/// The battle HUD of content battles: the captain and heroes as unit slots with their health and one line of
/// figures the player switches through, the time left, the double-speed control and the run button. A content's
/// battle state opens it once its units stand and starts its clock when the fight begins.
class UIBattleInfo : public UIBase {
    COMPONENT(UIBattleInfo)
public:
    using BattleInfoType = features::BattleInfoType;

    VIEW(SlotBattleInfo, m_captainSlot);
    VIEW_LIST(SlotBattleInfo, m_heroSlotList);
    VIEW(engine::Button, _runBtn);
    VIEW(engine::Button, _changeInfoModeBtn);
    VIEW(engine::Button, spdModeBtn);
    VIEW(engine::Toggle, _changeSpdToggle);
    VIEW(engine::GameObject, toggleObject);
    VIEW(engine::Label, _curInfoModeText);
    VIEW(engine::Label, _remainTimeText);
    VIEW(engine::Label, m_playerNameTxt);
    VIEW(engine::GameObject, _dataViewObject);
    VIEW(UITypeSetting, battleTypeSetting);
    VIEW(UITypeSetting, spdModeTypeSetting);

    BattleInfoType battleInfoType = BattleInfoType::StoryBoss;
    SlotBattleInfo::InfoMode curInfoMode = SlotBattleInfo::InfoMode::level;
    float animPlayTime = 0, animDelayTime = 0;
    bool isUpdateInfo = false;
    bool useFastMode = false;

    static ParamRef MakeParam(BattleInfoType type, engine::Ref<Player> player, CombatGroup* playerGroup, float animTime,
                              float delayTime);
    /// The HUDs that show damage a second against a boss in place of levels.
    static bool isDpsDisplayMode(BattleInfoType type);
    /// The text key of the run button's question in a battle of that mode.
    static const char* EscapeKey(GameMode mode);
    /// The stage kind whose time limit a HUD's battle has (the guild cash boss has none: its limit is its own).
    static StageType StageTypeOf(BattleInfoType type);
    /// The time limit of a HUD's battle, in seconds.
    static float ExpireTimeOf(BattleInfoType type);

    void onCreate() override;
    void onActivate(const ParamRef& param) override;
    void AfterActivate() override;
    void onDeactivate() override;
    void onBack() override;

    void SetBattleInfoUpdate(bool on) { isUpdateInfo = on; }
    void SetCurInfoMode(SlotBattleInfo::InfoMode mode);
    void SetFastMode(bool on);
    void SetRemainTime(int seconds);
    void BindIslandsUnits(std::shared_ptr<CombatUnit> captain, std::shared_ptr<CombatUnit> fighter);
    void ResetInfo();
    UIBattleInfoEnemy* enemyInfo() const;

    void onClickRunBtn();
    void onClickRunConfirmBtn();
    void onClickRunCancelBtn();
    void onClickInfoModeChange();
    void toggleFastModeChange();
    void onToggleChangeSpd(bool on);
    void OnApplicationPause(bool paused);
    void battleResultConfirmCb();

protected:
    void update() override;
    void onApplicationPause(bool paused) override { OnApplicationPause(paused); }

private:
    void InitTimeToggle(bool visible, bool fast);
    void bindGroup(const CombatGroup* group);
    CombatGroup* m_targetGroup = nullptr;
    engine::Handle<UIBattleInfoEnemy> m_enemyInfoObject;
    int _shownSeconds = -1;
};

/// A further bottom part of the battle HUD with nothing of its own beyond the screen base.
class UIBattleInfoBottom : public UIBase {
    COMPONENT(UIBattleInfoBottom)
};

}  // namespace features
