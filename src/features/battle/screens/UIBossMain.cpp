/*
 * Drives a boss bar in two stages, an opening count played by a routine and then a frame-by-frame
 * reading of the live battle. onActivate takes the boss and resets the texts, AfterActivate starts
 * the bars and the routine, and update does nothing until the routine sets isActivated. The boss
 * is held from onActivate to onDeactivate, while the crew's group and the time limit are fetched
 * from CombatMain at each use and may be absent. TimeLeftRatio and FillBuffIcons are static and
 * keep no state, so other boss bars can use them too.
 */
#include "features/battle/screens/UIBossMain.h"

#include <algorithm>

#include "engine/scene/GameObject.h"
#include "engine/scene/Time.h"
#include "features/battle/battle/engine/CombatMain.h"
#include "features/battle/battle/field/CombatGroup.h"
#include "features/battle/battle/stats/CombatStat.h"
#include "features/battle/battle/units/CombatUnit.h"
#include "features/battle/screens/BattleBars.h"
#include "features/battle/view/BattleViewClock.h"
#include "foundation/core/CommonEnum.h"
#include "foundation/session/LoadingManager.h"
#include "foundation/ui/UIObjEnum.h"

namespace features {

// onActivate reads these values back by the same keys and types; its fallback for a missing key is
// no boss, an empty name or a time of 0.
ParamRef UIBossMain::MakeParam(engine::Ref<CombatUnit> bossUnit, const std::string& desc, float animTime,
                               float delayTime) {
    auto p = ::makeParam();
    p->set("boss_unit", bossUnit);
    p->set("boss_desc", desc);
    p->set("anim_time", animTime);
    p->set("delay_time", delayTime);
    return p;
}

void UIBossMain::onCreate() {
    for (auto* b : m_buffList.all()) b->Init();
    UIBase::onCreate();
}

void UIBossMain::onActivate(const ParamRef& param) {
    // Everything from an earlier opening is cleared first, so a reused bar cannot show the last
    // boss or run on its timings.
    animPlayTime = 0;
    animDelayTime = 0;
    isActivated = false;
    m_targetBoss = nullptr;
    std::string desc;
    if (param) {
        m_targetBoss = param->getOr<engine::Ref<CombatUnit>>("boss_unit", {}).shared();
        desc = param->getOr<std::string>("boss_desc", {});
        animPlayTime = param->getOr<float>("anim_time", 0);
        animDelayTime = param->getOr<float>("delay_time", 0);
    }
    // Id 0 empties an icon.
    for (auto* b : m_buffList.all()) b->UpdateView(0);
    // Without a boss its element shows no icon, rather than an empty picture.
    if (m_attributeObj) m_attributeObj->setEnabled(false);
    // Without a boss AfterActivate starts no count either, so isActivated stays false and update
    // leaves the bar alone.
    if (!m_targetBoss) return;
    m_bossNameTxt->setText(desc);
    if (m_attributeObj && m_targetBoss->unit_info)
        showSprite(*m_attributeObj,
                   foundation::CommonEnumUtil::getAttributeSprite(m_targetBoss->info().m_unitAttribute).name);
    m_bossHpTxt->setText("0");
    m_playerHpTxt->setText("0");
    // Overrides can rely on targetBoss() being set here, as the method has already returned
    // without one.
    BuildContentInfo(param);
    UIBase::onActivate(param);
}

std::shared_ptr<HpBarUnit> UIBossMain::bossSource() const { return UnitBarSource(m_targetBoss); }

std::shared_ptr<HpBarGroup> UIBossMain::groupSource() const {
    auto* root = CombatMain::instance();
    return root ? GroupBarSource(&root->m_playerGroup) : nullptr;
}

void UIBossMain::AfterActivate() {
    UIBase::AfterActivate();
    if (!m_targetBoss) return;
    // The two health bars and the time bar get the same play time and delay, so that they open
    // together.
    m_hpSlider->InitHpRatio(bossSource(), animPlayTime, animDelayTime);
    m_playerHpSlider->InitHpRatio(groupSource(), animPlayTime, animDelayTime);
    InitTimeSlider(animPlayTime, animDelayTime);
    foundation::LoadingManager::endLoading(foundation::LoadingType::Transparent);
}

void UIBossMain::InitTimeSlider(float initTime, float delayTime) {
    // Two counts running at once would both write the numbers and the time bar, so the earlier one
    // ends first.
    timeInitCoroutine.stop();
    timeInitCoroutine = startRoutine(InitTimeSliderCoroutine(initTime, delayTime));
}

engine::Routine UIBossMain::InitTimeSliderCoroutine(float initTime, float delayTime) {
    float ratio = 0;
    m_bossTimeSlider->setValue(0);
    if (delayTime > 0) co_await engine::seconds(delayTime);
    // The count shortens with the battle's speed: 1 second at speed 2 plays in 0.5. The delay
    // above is not scaled.
    float playTime = initTime / BattleViewClock::corvaneSpeed();
    // The crew's number counts up to its maximum health as it stands in each frame.
    auto groupMax = [] {
        auto* root = CombatMain::instance();
        return root ? root->m_playerGroup.GetGroupMaxHp() : BBNumber::Zero;
    };
    // Each frame adds its share: with playTime 0.5 and frames of 0.25 the ratio goes 0.5, 1. A
    // last frame can carry it past 1, hence the cap on the slider and the exact numbers written
    // after the loop. A play time of 0 skips straight to those.
    for (float t = 0; t < playTime;) {
        float dt = engine::Time::deltaTime;
        t += dt;
        ratio += playTime > 0 ? dt / playTime : 1;
        m_bossHpTxt->setText((IntroBossHp(false) * static_cast<double>(ratio)).toDmgString(0, 2));
        m_playerHpTxt->setText((groupMax() * static_cast<double>(ratio)).toDmgString(0, 2));
        m_bossTimeSlider->setValue(std::min(1.f, ratio));
        co_await engine::nextFrame();
    }
    m_bossHpTxt->setText(IntroBossHp(true).toDmgString(0, 2));
    m_playerHpTxt->setText(groupMax().toDmgString(0, 2));
    timeInitCoroutine = {};
    // From here update takes over the texts and bars, so this comes after the count's last write.
    isActivated = true;
}

BBNumber UIBossMain::IntroBossHp(bool atEnd) const {
    if (!m_targetBoss) return BBNumber::Zero;
    return atEnd ? m_targetBoss->GetCurHp() : m_targetBoss->GetCurHp(true);
}

float UIBossMain::TimeLeftRatio() {
    auto* root = CombatMain::instance();
    // Without a battle, an end time or a limit the share is 0, which also keeps the division below
    // from a zero limit. With the end at 120, the clock at 90 and a limit of 60 it is 0.5.
    if (!root || root->m_stageExpireAt <= 0 || root->m_expireTime <= 0) return 0;
    return std::clamp(static_cast<float>((root->m_stageExpireAt - CombatMain::gameTime()) / root->m_expireTime), 0.f,
                      1.f);
}

void UIBossMain::FillBuffIcons(const engine::ViewList<SlotBattleBuffView>& icons, const CombatUnit* unit) {
    auto slots = icons.all();
    // Emptying all icons first clears those of buffs that have ended, and leaves them empty for a
    // unit that is null or has no stat.
    for (auto* b : slots) b->UpdateView(0);
    if (!unit || !unit->stat) return;
    auto running = unit->stat->GetRunningBDCTypeIdList();
    for (size_t i = 0; i < running.size() && i < slots.size(); ++i) slots[i]->UpdateView(running[i]);
}

void UIBossMain::UpdateBossBuff() { FillBuffIcons(m_buffList, m_targetBoss.get()); }

BBNumber UIBossMain::UpdateGroundBattlePlayerHp() {
    auto& bar = *m_playerHpSlider;
    bar.isActive = false;
    auto* root = CombatMain::instance();
    auto* group = root ? &root->m_playerGroup : nullptr;
    auto show = [&bar](float main, float sub) {
        if (bar.m_mainSlider) bar.m_mainSlider->setFillAmount(main);
        if (bar.m_subSlider) bar.m_subSlider->setFillAmount(sub);
    };
    // A group that is not alive drops both fills to 0 at once, without a trail.
    if (!group || group->groupState != GroupState::alive) {
        show(0, 0);
        return BBNumber::Zero;
    }
    // Only living units count towards the number; the fill comes from the group's own ratio
    // instead.
    BBNumber sum = BBNumber::Zero;
    for (auto& u : group->GetAllUnitList())
        if (u && u->IsAlive()) sum = sum + u->GetCurHp();
    float ratio = group->GetUnitTotalHpRatio();
    // At full health the trailing bar jumps to 1 as well instead of creeping up.
    if (ratio >= 1) {
        show(1, 1);
        return sum;
    }
    // The trail goes on from the fill it has now, so its position carries over between frames
    // without a field of its own.
    float trail = bar.m_subSlider ? bar.m_subSlider->fillAmount() : ratio;
    show(ratio, TrailStep(trail, ratio, bar.m_spd, engine::Time::deltaTime));
    return sum;
}

void UIBossMain::update() {
    if (!isActivated) return;
    // Emptied before the check below, so a dead boss keeps no icons; UpdateBossBuff fills them
    // again for a living one.
    for (auto* b : m_buffList.all()) b->UpdateView(0);
    if (!m_targetBoss || !m_targetBoss->IsAlive()) {
        // Returning here leaves the time bar and the crew's number as they were last written.
        m_bossHpTxt->setText("");
        return;
    }
    m_hpSlider->SetHpRatio(bossSource());
    // The crew's bar follows the group in every battle; on the ground the units' health then drives its two fills
    // instead, with the bar's own following (and so its ending of an opening fill) off.
    m_playerHpSlider->SetHpRatio(groupSource());
    BBNumber player = BBNumber::Zero;
    if (CombatMain::IsCorvaneBattle()) {
        if (auto* root = CombatMain::instance()) player = root->m_playerGroup.GetGroupCurHp();
    } else {
        player = UpdateGroundBattlePlayerHp();
    }
    UpdateBossBuff();
    m_bossHpTxt->setText(m_targetBoss->GetCurHp().toDmgString(0, 2));
    m_playerHpTxt->setText(player.toDmgString(0, 2));
    UpdateTimer();
}

void UIBossMain::onDeactivate() {
    m_targetBoss = nullptr;
    isActivated = false;
    // A null source detaches the health bar from the boss that was just released.
    m_hpSlider->InitHpRatio(nullptr, 0, 0);
    UIBase::onDeactivate();
}

}  // namespace features
