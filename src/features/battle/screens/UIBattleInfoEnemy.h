#pragma once
#include <memory>
#include <string>

#include "engine/layout/View.h"
#include "engine/text/Label.h"
#include "features/battle/screens/BattleInfoTypes.h"
#include "features/battle/screens/SlotBattleInfo.h"
#include "features/battle/view/HpSliders.h"
#include "foundation/ui/UIBase.h"
#include "foundation/ui/UIParam.h"
#include "foundation/ui/UITypeSetting.h"

namespace features {

class CombatGroup;
class CombatUnit;

/// The other side of a two-sided battle: the opponent's name and units, and both sides' group health. It takes
/// the info mode that the player's HUD gives it.
class UIBattleInfoEnemy : public UIBase {
    COMPONENT(UIBattleInfoEnemy)
public:
    VIEW_OPTIONAL(SlotBattleInfo, m_captainSlot);
    engine::ViewList<SlotBattleInfo> m_heroSlotList{this, "m_heroSlotList", false};
    VIEW_OPTIONAL(engine::Label, m_playerNameTxt);
    VIEW(GroupHpSlider, m_enemyHpSlider);
    VIEW(GroupHpSlider, m_playerHpSlider);
    VIEW_OPTIONAL(UITypeSetting, battleTypeSetting);

    BattleInfoType infoType = BattleInfoType::Arena;
    SlotBattleInfo::InfoMode curInfoMode = SlotBattleInfo::InfoMode::level;
    float animPlayTime = 1, animDelayTime = 1;

    static ParamRef MakeParam(BattleInfoType type, const std::string& enemyName, CombatGroup* playerGroup,
                              CombatGroup* enemyGroup, float animTime, float delayTime);

    void onCreate() override;
    void onActivate(const ParamRef& param) override;
    void AfterActivate() override;
    void onDeactivate() override;
    virtual void ChangeInfoMode(SlotBattleInfo::InfoMode mode);
    void BindIslandsUnits(std::shared_ptr<CombatUnit> captain, std::shared_ptr<CombatUnit> fighter);
    void ResetInfo();

protected:
    void readGroups(const ParamRef& param);
    void startGroupBars();
    void clearHeroSlots();
    CombatGroup* m_enemyGroup = nullptr;
    CombatGroup* m_playerGroup = nullptr;
};

/// The soul dungeon's side of its battle: the dungeon's name and both sides' group health, with no unit slots.
class UIBattleInfoEnemy_Souldungeon : public UIBattleInfoEnemy {
    COMPONENT(UIBattleInfoEnemy_Souldungeon)
public:
    VIEW(engine::Label, txtDungeonName);

    static ParamRef MakeParam(const std::string& dungeonName, CombatGroup* playerGroup, CombatGroup* enemyGroup,
                              float animTime, float delayTime);
    void onActivate(const ParamRef& param) override;
    void AfterActivate() override;
    void onDeactivate() override;
    void ChangeInfoMode(SlotBattleInfo::InfoMode) override {}
};

}  // namespace features
