/*
 * Runs the two guild bosses in a fight: it adds up the damage they take, decides when they fall
 * and drives their figures through attack, fall and purification. A hit enters through
 * TakeDmgAndCheckDie, which adds it to totalDmg and leads to DoDie once the goal is met; DoDie
 * changes the state and clears the stage. PlayDieAnim is a separate step that stops play and hangs
 * callbacks on the figure's controller, with isDieProc marking the fall until it ends. SetUnitInfo
 * has to run before the base stats are set, because it zeroes the totals and reads the grade that
 * the guild boss's health depends on.
 */
#include "features/social/guild_boss/battle/GuildBossUnit.h"

#include <fmt/format.h>

#include <algorithm>
#include <memory>

#include "engine/animation/Animator.h"
#include "engine/animation/SkeletonAnimation.h"
#include "engine/animation/SkeletonData.h"
#include "engine/scene/GameObject.h"
#include "features/battle/battle/engine/CombatMain.h"
#include "features/battle/battle/records/CombatUnitInfo.h"
#include "features/battle/battle/units/UnitFigure.h"
#include "features/battle/data/CombatValue.h"
#include "features/battle/view/CombatEffectManager.h"
#include "features/battle/view/CombatUnitView.h"
#include "features/battle/view/FigureProvider.h"
#include "features/battle/view/SpineEventHandler.h"
#include "features/social/guild_boss/battle/GuildRaidFieldObject.h"
#include "features/social/guild_boss/data/GuildBossDataSet.h"
#include "foundation/core/Log.h"
#include "foundation/core/MM.h"
#include "foundation/session/LoadingManager.h"
#include "foundation/session/SoundManager.h"

namespace features {

using foundation::LoadingManager;
using foundation::LoadingType;
using foundation::Log;
using foundation::SoundManager;
using foundation::SoundType;

namespace {

// Compared with curState by exact, case-sensitive name; the rise and the purification count as
// idling too.
const std::vector<std::string> kIdles = {"idle", "init", "Purification"};
const std::vector<std::string> kAttacks = {"attack", "skill"};

// Null while the unit has no figure, so callers test the result before using it.
CombatUnitView* viewOf(const CombatUnit& unit) {
    return unit.unitView ? FigureProvider::ViewOf(unit.unitView.get()) : nullptr;
}

/// Where the bosses' effects land: a random point of the figure, or under its centre for the ground ones.
engine::Vec3 bossFxPos(const CombatUnit& unit, EffectPos posType) {
    // A unit without a figure yields a default vector instead of dereferencing a null view.
    if (!unit.unitView) return {};
    if (posType == EffectPos::ground || posType == EffectPos::ground_rand) {
        auto p = unit.unitView->CenterPos();
        p.y -= 1;
        return p;
    }
    return unit.unitView->RandomHitPos();
}

}  // namespace

// ---- the figure ----

bool GuildBossController::IsIdle() const { return std::ranges::find(kIdles, curState) != kIdles.end(); }

bool GuildBossController::IsAttack() const { return std::ranges::find(kAttacks, curState) != kAttacks.end(); }

// Only the fall is intercepted; other hashes go to the base class. The state name "boss_dead" is
// in neither kIdles nor kAttacks, so it reads as neither idle nor attacking, and it is set even
// when the skeleton lacks the clip.
void GuildBossController::SetEnterState(int hashKey, AnimType animType) {
    static const int fall = engine::Animator::stringToHash("boss_fall");
    if (hashKey != fall) return TarrantAnimController::SetEnterState(hashKey, animType);
    curState = "boss_dead";
    curAnimType = animType;
    if (hasAnimation("boss_dead")) PlayOneAnimation(0, "boss_dead", 1, false);
}

void GuildBossController::Idle() { PlayLoopAnimation(0, "idle", 1); }

// The animator's "atk_spd" float sets the playing speed of the attack and skill clips; without an
// animator they run at normal speed.
float GuildBossController::attackSpeed() const {
    auto* a = animator();
    return a ? a->getFloat("atk_spd") : 1.0f;
}

void GuildBossController::Attack() {
    SoundManager::playFxSound(SoundType::Battle, "sound/fx/sfx_guild_boss_atk_start.wav");
    PlayOneAnimation(0, "attack", attackSpeed(), false);
}

void GuildBossController::Skill() { PlayOneAnimation(0, "skill", attackSpeed(), false); }

// Swaps the skeleton in a fixed order: data, new state, controller, event handler. Each step
// relies on the one before it, and null data leaves the figure as it was.
void GuildBossController::rebuild(const std::shared_ptr<const engine::SkeletonData>& data) {
    auto* skel = skeletonAnimation();
    if (!skel || !data) return;
    // Built afresh even when the data is the one it has: the tracks start empty on a new state. The skin it was
    // given stays.
    skel->skeletonData = data;
    // The bindings below need the new state, so they are skipped when it could not be built.
    if (!skel->initialize(true)) return;
    // Takes the new state and listens to it, once.
    RebindSpineAfterInitialize();
    // Then the figure's event handler is bound to the new skeleton.
    if (auto* handler = gameObject().getComponentInParent<SpineEventHandler>()) handler->Init();
}

// The skeleton now on the figure is adopted as the boss's own only if none was assigned. The first
// call therefore has to precede PlayPurify, or the purified skeleton could be remembered as the
// original.
void GuildBossController::ResetBoss() {
    auto* skel = skeletonAnimation();
    if (!orgBossAsset && skel) orgBossAsset = skel->skeletonData;
    rebuild(orgBossAsset);
}

void GuildBossController::PlayInit() {
    auto* skel = skeletonAnimation();
    if (!skel || !skel->valid()) return;
    if (skel->hasAnimation("init")) skel->state().setAnimation(0, "init", false);
    // Queued on the same track, so the loop follows the rise instead of cutting it off.
    if (skel->hasAnimation("idle")) skel->state().addAnimation(0, "idle", true, 0);
}

void GuildBossController::PlayPurify() {
    rebuild(purifyBossAsset ? purifyBossAsset : orgBossAsset);
    auto* skel = skeletonAnimation();
    if (!skel || !skel->valid()) return;
    // A skeleton without its own purification clip plays its rise instead; with neither clip the
    // method stops here and the swapped skeleton stays without an animation from this call.
    const char* clip = skel->hasAnimation("Purification") ? "Purification" : "init";
    if (!skel->hasAnimation(clip)) return;
    skel->state().setAnimation(0, clip, false);
    // The purified skeleton's own state is listened to, for as long as it lives.
    auto keep = handle<GuildBossController>();
    // The callback holds a handle and looks the controller up again at each event, so it does
    // nothing once the component is gone.
    skel->state().onEvent.add(*this, [keep](engine::TrackEntry&, const engine::EventKey& key) {
        auto* self = keep.tryGet();
        auto* s = self ? self->skeletonAnimation() : nullptr;
        if (!s || !s->valid()) return;
        const auto& events = s->state().data().events;
        // The event arrives as an index into the skeleton's event list, so it is range-checked
        // before the name is read.
        if (key.event < 0 || key.event >= static_cast<int>(events.size())) return;
        if (events[key.event].name != "purification_fx") return;
        // The figure's own position serves when the skeleton has no "effect" bone.
        engine::Vec3 at = s->gameObject().position();
        if (s->skeletonData && s->skeletonData->findBone("effect") >= 0) at = s->boneWorldPosition("effect");
        CombatEffectManager::PlayFx("fx_prefab/fx_boss_souldevoulora_after.prefab", at.x, at.y, at.z, 5);
        SoundManager::playFxSound(SoundType::Battle, "sound/fx/sfx_guild_boss_purified.mp3");
    });
    if (skel->hasAnimation("idle")) skel->state().addAnimation(0, "idle", true, 0);
}

// ---- what both bosses share ----

void GuildFightBossUnit::InitBossAnim() {
    // The pointer is taken from the figure as it is now, so the view must exist first. It stays
    // null without a view or with another kind of controller, and StartPurify then skips the
    // purification clip.
    auto* view = viewOf(*this);
    bossAnimController = view ? dynamic_cast<GuildBossController*>(view->controller()) : nullptr;
}

// The comparison is strict: after a skill at second 12 the limit is 17, so second 17 itself is
// still too early and the next moment is not.
bool GuildFightBossUnit::CheckSkillUse() { return nextSkillUseTime < static_cast<float>(CombatMain::gameTime()); }

void GuildFightBossUnit::SetSkillCooltime() {
    nextSkillUseTime = static_cast<float>(CombatMain::gameTime()) + SKILL_COOLTIME;
}

void GuildFightBossUnit::DoSkill() {
    LevelingBossUnit::DoSkill();
    SetSkillCooltime();
}

void GuildFightBossUnit::SetDir(CombatUnit*) {}

engine::Vec3 GuildFightBossUnit::GetFxPos(EffectPos posType) const { return bossFxPos(*this, posType); }

// The state changes first, so whatever the stage clear sets off already finds the boss in its die
// state.
void GuildFightBossUnit::DoDie() {
    ChangeState(CombatUnitState::die);
    CombatMain::StageClearProc(true);
}

// ---- the unit ----

GuildBossUnit::GuildBossUnit() {
    curLevel = 1;
    prevTotalDmg = BBNumber::Zero;
}

void GuildBossUnit::SetUnitInfo(CombatGroup* group, UnitInfoRef info) {
    LevelingBossUnit::SetUnitInfo(group, std::move(info));
    curLevel = 1;
    prevTotalDmg = totalDmg = maximumDmg = BBNumber::Zero;
    bossGrade = unit_info ? unit_info->m_unitGrade : 0;
    nextLevelDmg = GuildBossDataSet::GetGuildBossHp(bossBaseHp, bossGrade, 1);
    isDieProc = false;
}

// The hp given is a base value, not the health shown: GetGuildBossHp turns it, with the grade,
// into the first level's health. bossGrade must already be set by SetUnitInfo.
void GuildBossUnit::SetBossBaseStat(const BBNumber& hp, const BBNumber& atk) {
    LevelingBossUnit::SetBossBaseStat(hp, atk);
    nextLevelDmg = GuildBossDataSet::GetGuildBossHp(bossBaseHp, bossGrade, 1);
    SetBossHp(nextLevelDmg);
}

// Returns false even for the hit that fells the boss, since the fall goes through UpdateLevel and
// DoDie. Hits outside play or on a dead boss are not counted.
bool GuildBossUnit::TakeDmgAndCheckDie(CombatUnit*, const BBNumber& damage, bool addHitCount) {
    if (!CombatMain::isPlaying() || !IsAlive()) return false;
    if (addHitCount) AddHitCount(1);
    if (damage > maximumDmg) maximumDmg = damage;
    totalDmg += damage;
    UpdateLevel();
    SetBossHp(GetCurLeftHp());
    return false;
}

// prevTotalDmg is the damage used up by finished levels and nextLevelDmg the size of the current
// one. If the levels held 100, 150 and 200, a total of 260 would pass 100 and then 250, giving
// level 3 with 10 damage into it and two purifications. A total of exactly 100 stays on level 1,
// as the test is strict.
void GuildBossUnit::UpdateLevel() {
    int level = curLevel;
    while (totalDmg > prevTotalDmg + nextLevelDmg) {
        BBNumber before = prevTotalDmg;
        prevTotalDmg += nextLevelDmg;
        if (!(prevTotalDmg > before)) break;  // a level too small to count would climb for ever
        level += 1;
        // Added per level climbed, so one hit that covers two levels extends the time twice.
        if (auto* main = CombatMain::instance()) main->AddStageExpireTime(CombatValue::WASTELAND_BONUS_TIME());
        nextLevelDmg = GuildBossDataSet::GetGuildBossHp(bossBaseHp, bossGrade, level);
        if (nextLevelDmg <= BBNumber::Zero) break;
    }
    curLevel = level;
    auto info = GuildBossDataSet::GetPlayerGuildBossBattleInfo();
    // Purifications in current_purify_count are taken off so that they are not counted again
    // beside the guild's. At level 6 with 3 of them, 2 remain; with a guild count of 47 and a need
    // of 49 the boss falls.
    int unreported = (level - 1) - (info ? info->current_purify_count : 0);
    int need = GuildBossDataSet::GetCurrentBossNeedPurifyCount();
    auto monster = GuildBossDataSet::GetGuildBossMonster();
    int guild = monster ? monster->purify_count : 0;
    if (IsAlive() && unreported + guild >= need) {
        Log::w(fmt::format("BOSS DIE : {} + {} / {}", guild, unreported, need));
        DoDie();
    }
    // Stored before the message goes out, so a listener reading it gets the new count.
    GuildBossDataSet::battleLevel = level - 1;
    foundation::MM::pub(foundation::MMKey::GuildBossPurifyUpdate);
}

void GuildBossUnit::DoNormalAttack() {
    CombatUnit* t = target_unit.tryGet();
    if (!CheckAttackAvailable(t)) return;
    // Keeps the unit alive until the attack has run, even if the attack drops the last other
    // reference to it.
    auto keep = shared_from_this();
    AddAtkCount(1);
    LevelAttackInfo(*this, *t, GuildBossDataSet::GetGuildBossAtk(bossBaseAtk, bossGrade, curLevel)).ExecAction();
    if (auto* crowd = GuildRaidFieldObject::current.tryGet()) crowd->PlayHitAnimation();
}

void GuildBossUnit::PlayDieAnim() {
    isDieProc = true;
    CombatMain::ChangePlayState(false);
    // The callbacks stored in the controller hold the unit weakly, so they neither prolong its
    // life nor touch it after it is gone.
    std::weak_ptr<CombatUnit> weak = shared_from_this();
    auto boss = [weak] { return std::static_pointer_cast<GuildBossUnit>(weak.lock()); };
    auto* view = viewOf(*this);
    auto* controller = view ? view->controller() : nullptr;
    if (!controller || !view->animator()) {
        // A boss without a figure has no fall to wait for.
        StartPurify();
        return;
    }
    controller->RegisterBossDeadBombEvent([boss] {
        if (auto b = boss()) b->StartWhiteOut();
    });
    controller->RegisterBossDeadEndEvent([boss] {
        if (auto b = boss()) b->StartPurify();
    });
    view->PlaySpineAnimator("boss_dead");
}

void GuildBossUnit::StartWhiteOut() {
    // Ignores a blast that arrives after the fall was ended, and a second one while the flash is
    // up, so the loading cover is not started twice.
    if (!isDieProc || _whiteOut) return;
    _whiteOut = true;
    LoadingManager::startLoading(LoadingType::CommonWhite);
}

// The skeleton is swapped before the flash is lifted, so the change happens behind the white.
void GuildBossUnit::StartPurify() {
    if (bossAnimController) bossAnimController->PlayPurify();
    LoadingManager::endLoading(LoadingType::CommonWhite);
    _whiteOut = false;
    isDieProc = false;
}

// Clearing isDieProc also makes a blast event that arrives later do nothing in StartWhiteOut.
void GuildBossUnit::CutFallShort() {
    if (_whiteOut) LoadingManager::endLoading(LoadingType::CommonWhite);
    _whiteOut = false;
    isDieProc = false;
}

// ---- the cash boss ----

GuildCashBossUnit::GuildCashBossUnit() {
    curLevel = 1;
    prevTotalDmg = nextLevelDmg = BBNumber::Zero;
}

// nextLevelDmg is zero until a base stat is set, and any hit before that would already meet the
// fall condition.
void GuildCashBossUnit::SetUnitInfo(CombatGroup* group, UnitInfoRef info) {
    LevelingBossUnit::SetUnitInfo(group, std::move(info));
    curLevel = 1;
    prevTotalDmg = nextLevelDmg = totalDmg = maximumDmg = BBNumber::Zero;
    bossLevel = unit_info ? unit_info->m_level : 0;
    isDieProc = false;
}

void GuildCashBossUnit::SetBossBaseStatWithCurrentHp(const BBNumber& fullHp, const BBNumber& currentHp,
                                                     const BBNumber& atk) {
    LevelingBossUnit::SetBossBaseStat(fullHp, atk);
    nextLevelDmg = fullHp;
    // Earlier damage is rebuilt from the missing health: with 1000 full and 300 left the total
    // starts at 700, and another 300 brings the fall.
    totalDmg = fullHp - currentHp;
    SetBossHp(currentHp);
}

void GuildCashBossUnit::SetBossBaseStat(const BBNumber& hp, const BBNumber& atk) {
    LevelingBossUnit::SetBossBaseStat(hp, atk);
    nextLevelDmg = hp;
    SetBossHp(hp);
}

bool GuildCashBossUnit::TakeDmgAndCheckDie(CombatUnit*, const BBNumber& damage, bool addHitCount) {
    if (!CombatMain::isPlaying() || !IsAlive()) return false;
    if (addHitCount) AddHitCount(1);
    if (damage > maximumDmg) maximumDmg = damage;
    totalDmg += damage;
    // Reaching the full health exactly is enough here, unlike the guild boss's climb. The total
    // already includes the last hit when DoDie runs.
    if (totalDmg >= nextLevelDmg) DoDie();
    SetBossHp(GetCurLeftHp());
    return false;
}

void GuildCashBossUnit::DoNormalAttack() {
    CombatUnit* t = target_unit.tryGet();
    if (!CheckAttackAvailable(t)) return;
    auto keep = shared_from_this();
    AddAtkCount(1);
    // Uses the base attack unchanged, as this boss's strength does not grow during the fight.
    LevelAttackInfo(*this, *t, bossBaseAtk).ExecAction();
}

// Like the guild boss's fall but without flash or purification: only the end event is awaited, and
// it just clears isDieProc.
void GuildCashBossUnit::PlayDieAnim() {
    isDieProc = true;
    CombatMain::ChangePlayState(false);
    std::weak_ptr<CombatUnit> weak = shared_from_this();
    auto* view = viewOf(*this);
    auto* controller = view ? view->controller() : nullptr;
    if (!controller || !view->animator()) {
        // Without a figure no end of the fall will come to clear the flag.
        OnDieAnimEnd();
        return;
    }
    controller->RegisterBossDeadEndEvent([weak] {
        if (auto b = std::static_pointer_cast<GuildCashBossUnit>(weak.lock())) b->OnDieAnimEnd();
    });
    view->PlaySpineAnimator("boss_dead");
}

}  // namespace features
