/*
 * Runs the opposing side's HUD: a health bar for each group and slots for the enemy's units.
 * Opening reads both groups and the animation times and clears the hero slots; after activation
 * the bars start and the slots are bound. In islands mode the units come later, through
 * BindIslandsUnits. The soul dungeon's screen reuses the same helpers for groups, slots and bars,
 * but shows a dungeon name and binds no units in its own steps. Closing detaches the bars from
 * their groups.
 */
#include "features/battle/screens/UIBattleInfoEnemy.h"

#include "engine/scene/GameObject.h"
#include "features/battle/battle/engine/CombatMain.h"
#include "features/battle/battle/field/CombatGroup.h"
#include "features/battle/screens/BattleBars.h"

namespace features {

using B = BattleInfoType;

// Here "target_group" is the enemy's group, while the player's HUD uses the same key for the
// player's group. Swapping the two would show each side's health on the other's bar.
ParamRef UIBattleInfoEnemy::MakeParam(BattleInfoType type, const std::string& enemyName, CombatGroup* playerGroup,
                                      CombatGroup* enemyGroup, float animTime, float delayTime) {
    auto p = ::makeParam();
    p->set("info_type", type);
    p->set("enemy_name", enemyName);
    p->set("target_group", enemyGroup);
    p->set("player_group", playerGroup);
    p->set("anim_time", animTime);
    p->set("delay_time", delayTime);
    return p;
}

void UIBattleInfoEnemy::onCreate() {
    if (m_captainSlot) m_captainSlot->Init();
    for (auto* s : m_heroSlotList.all()) s->Init();
    UIBase::onCreate();
}

// Without parameters both groups become null, so no group of an earlier battle remains. This must
// run before startGroupBars.
void UIBattleInfoEnemy::readGroups(const ParamRef& param) {
    m_enemyGroup = param ? LiveGroup(param->getOr<CombatGroup*>("target_group", nullptr)) : nullptr;
    m_playerGroup = param ? LiveGroup(param->getOr<CombatGroup*>("player_group", nullptr)) : nullptr;
}

void UIBattleInfoEnemy::clearHeroSlots() {
    // The captain's slot is left to its binding after activation.
    for (auto* s : m_heroSlotList.all()) s->SetTargetUnit(nullptr, animPlayTime, animDelayTime);
}

void UIBattleInfoEnemy::onActivate(const ParamRef& param) {
    // As the player's HUD: a dictionary short of a key opens the screen with what it has instead of failing.
    if (param) {
        // Missing keys keep the screen's earlier values, here and for the times below, whereas the
        // player's HUD resets its times to zero.
        infoType = param->getOr<BattleInfoType>("info_type", infoType);
        if (battleTypeSetting) {
            if (infoType == B::Arena) battleTypeSetting->active(0);
            // Other kinds, such as the fly island, keep the look already set.
            if (infoType == B::PromoteBattle || infoType == B::AwakenBattle) battleTypeSetting->active(1);
        }
        if (m_playerNameTxt) m_playerNameTxt->setText(param->getOr<std::string>("enemy_name", {}));
        animPlayTime = param->getOr<float>("anim_time", animPlayTime);
        animDelayTime = param->getOr<float>("delay_time", animDelayTime);
    }
    readGroups(param);
    clearHeroSlots();
    UIBase::onActivate(param);
}

// Needs the groups and the times, so it may run only after they have been read.
void UIBattleInfoEnemy::startGroupBars() {
    m_enemyHpSlider->InitHpRatio(GroupBarSource(m_enemyGroup), animPlayTime, animDelayTime);
    m_playerHpSlider->InitHpRatio(GroupBarSource(m_playerGroup), animPlayTime, animDelayTime);
}

void UIBattleInfoEnemy::AfterActivate() {
    // The bars start in every mode, even where no units are bound below.
    startGroupBars();
    if (!CombatMain::IsIslandsMode())
        if (auto* g = LiveGroup(m_enemyGroup)) {
            auto& units = g->GetAllUnitList();
            auto heroes = m_heroSlotList.all();
            for (size_t i = 0; i < units.size() && i <= heroes.size(); ++i) {
                // Without a captain's slot the leader is skipped and not moved along: unit 1 still
                // goes to heroes[0].
                if (i == 0 && !m_captainSlot) continue;
                auto& slot = i == 0 ? *m_captainSlot : *heroes[i - 1];
                slot.Init();
                slot.SetTargetUnit(units[i].shared(), animPlayTime, animDelayTime);
            }
        }
    UIBase::AfterActivate();
}

void UIBattleInfoEnemy::ChangeInfoMode(SlotBattleInfo::InfoMode mode) {
    curInfoMode = mode;
    if (m_captainSlot) m_captainSlot->ChangeInfoMode(mode);
    for (auto* s : m_heroSlotList.all()) s->ChangeInfoMode(mode);
}

void UIBattleInfoEnemy::BindIslandsUnits(std::shared_ptr<CombatUnit> captain, std::shared_ptr<CombatUnit> fighter) {
    // Starts the bars anew, so they fill together with the slots bound here.
    startGroupBars();
    if (m_captainSlot) {
        m_captainSlot->Init();
        m_captainSlot->SetTargetUnit(std::move(captain), animPlayTime, animDelayTime);
    }
    auto heroes = m_heroSlotList.all();
    for (size_t i = 0; i < heroes.size(); ++i) {
        heroes[i]->Init();
        heroes[i]->SetTargetUnit(i == 0 ? fighter : nullptr, animPlayTime, animDelayTime);
    }
}

// A null source detaches the bars, just as a null unit clears a slot. The groups belong to the
// battle and are not freed here.
void UIBattleInfoEnemy::ResetInfo() {
    if (m_captainSlot) m_captainSlot->SetTargetUnit(nullptr, 0, 0);
    for (auto* s : m_heroSlotList.all()) s->SetTargetUnit(nullptr, 0, 0);
    m_enemyHpSlider->InitHpRatio(nullptr, 0, 0);
    m_playerHpSlider->InitHpRatio(nullptr, 0, 0);
}

void UIBattleInfoEnemy::onDeactivate() {
    ResetInfo();
    UIBase::onDeactivate();
}

// The soul dungeon's side.

ParamRef UIBattleInfoEnemy_Souldungeon::MakeParam(const std::string& dungeonName, CombatGroup* playerGroup,
                                                  CombatGroup* enemyGroup, float animTime, float delayTime) {
    // There is no kind or enemy name among these keys, as this screen's onActivate reads neither.
    auto p = ::makeParam();
    p->set("dungeon_name", dungeonName);
    p->set("player_group", playerGroup);
    p->set("target_group", enemyGroup);
    p->set("anim_time", animTime);
    p->set("delay_time", delayTime);
    return p;
}

void UIBattleInfoEnemy_Souldungeon::onActivate(const ParamRef& param) {
    txtDungeonName->setText(param ? param->getOr<std::string>("dungeon_name", {}) : std::string());
    readGroups(param);
    if (param) {
        animPlayTime = param->getOr<float>("anim_time", animPlayTime);
        animDelayTime = param->getOr<float>("delay_time", animDelayTime);
    }
    // Comes after the times are read, since clearing passes them to the slots.
    clearHeroSlots();
    UIBase::onActivate(param);
}

void UIBattleInfoEnemy_Souldungeon::AfterActivate() {
    // Only the bars are started; the hero slots stay cleared, as onActivate left them.
    startGroupBars();
    // The direction animations and guide arrow of the base, without its tutorial check.
    baseAfterActivate();
}

void UIBattleInfoEnemy_Souldungeon::onDeactivate() {
    // The bars are the only thing this screen attached itself, so they are what it detaches before
    // the base closes it.
    m_enemyHpSlider->InitHpRatio(nullptr, 0, 0);
    m_playerHpSlider->InitHpRatio(nullptr, 0, 0);
    baseOnDeactivate();
}

}  // namespace features
