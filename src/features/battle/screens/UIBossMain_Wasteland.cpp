/*
 * Runs the bar of a boss that has levels: its name and level, a front and a back health bar
 * coloured by level, its buffs, the time left and the crew's health. onActivate stores the
 * parameters, AfterActivate starts the bars and the opening routine, and update follows the fight
 * once that routine has set isActivated. Time share and buff icons come from UIBossMain's static
 * helpers. Yes-or-no methods such as barFollowsLevel and hpBackgroundAfterIntro switch single
 * parts of the bar on or off. UIBossMainFame, at the end, has its own parameters, title and buff
 * icons.
 */
#include "features/battle/screens/UIBossMain_Wasteland.h"
#include "features/contents/dungeons/battle/CombatMagiciteMineStates.h"

#include <fmt/format.h>

#include "engine/scene/GameObject.h"
#include "engine/scene/Time.h"
#include "features/battle/battle/engine/CombatMain.h"
#include "features/battle/battle/field/CombatGroup.h"
#include "features/battle/battle/units/LevelingBossUnit.h"
#include "features/battle/screens/BattleBars.h"
#include "features/battle/screens/UIBossMain.h"
#include "features/social/guild_boss/battle/GuildBossUnit.h"
#include "features/social/guild_boss/data/GuildCashBossDataSet.h"

namespace features {

namespace {
// Turns channels of 0 to 255 into 0 to 1, so 51 becomes 0.2. The divisor must stay a float, as
// whole-number division would turn everything below 255 into 0.
engine::Color bytes(int r, int g, int b, int a) { return {r / 255.f, g / 255.f, b / 255.f, a / 255.f}; }

std::shared_ptr<HpBarGroup> playerGroupBar() {
    auto* root = CombatMain::instance();
    return root ? GroupBarSource(&root->m_playerGroup) : nullptr;
}
}  // namespace

// The order matters, since ColorIndexes steps through the pairs by level. The list is static, so
// the returned reference stays valid after the call.
const std::array<UIBossMain_Wasteland::ColorPair, 5>& UIBossMain_Wasteland::colorList() {
    static const std::array<ColorPair, 5> list = {{
        {bytes(252, 56, 37, 255), bytes(255, 183, 66, 255)},
        {bytes(115, 77, 255, 255), bytes(186, 0, 255, 255)},
        {bytes(37, 252, 189, 255), bytes(0, 234, 255, 255)},
        {bytes(180, 255, 0, 255), bytes(63, 255, 126, 255)},
        {bytes(255, 199, 29, 255), bytes(246, 255, 0, 255)},
    }};
    return list;
}

std::pair<int, int> UIBossMain_Wasteland::ColorIndexes(int level) {
    int n = static_cast<int>(colorList().size());
    // The bar behind carries the colours the front bar takes at the next level.
    auto mod = [n](int v) { return ((v % n) + n) % n; };
    // Adding 4 to a list of 5 is one step back, so the two change together if the list grows.
    // Level 1 gives front 0 and back 1, level 2 gives 1 and 2, and level 5 wraps to 4 and 0. The
    // double modulo keeps the index in range below zero too, where % alone is negative: -1 becomes
    // 4.
    return {mod(level + 4), mod(level)};
}

ParamRef UIBossMain_Wasteland::MakeParam(engine::Ref<LevelingBossUnit> bossUnit, const std::string& desc,
                                         float animTime, float delayTime, bool showPlayerHp) {
    auto p = ::makeParam();
    p->set("boss_unit", bossUnit);
    p->set("boss_desc", desc);
    p->set("anim_time", animTime);
    p->set("delay_time", delayTime);
    p->set("show_player_hp", showPlayerHp);
    return p;
}

bool UIBossMain_Wasteland::hpBackgroundAfterIntro() const {
    // The guild cash boss keeps its health background hidden.
    return CombatMain::gameMode() != GameMode::GuildCashBoss;
}

void UIBossMain_Wasteland::onCreate() {
    for (auto* b : m_buffList.all()) b->Init();
    // The front bar is the one whose colours change with the level.
    m_hpSlider->m_mainSlider = m_hpFrontImg->handle<engine::Image>();
    UIBase::onCreate();
}

void UIBossMain_Wasteland::onActivate(const ParamRef& param) {
    isActivated = false;
    m_targetBoss = nullptr;
    if (param) {
        m_targetBoss = param->getOr<engine::Ref<LevelingBossUnit>>("boss_unit", {}).shared();
        // A missing time keeps the value the bar already has, so the fallback here is the field
        // itself and not 0.
        animPlayTime = param->getOr<float>("anim_time", animPlayTime);
        animDelayTime = param->getOr<float>("delay_time", animDelayTime);
        // alwaysShowsPlayerHp overrules the parameter, and a missing key means that the crew's
        // health is shown.
        showPlayerHp = alwaysShowsPlayerHp() || param->getOr<bool>("show_player_hp", true);
        bossName = param->getOr<std::string>("boss_desc", {});
    }
    for (auto* b : m_buffList.all()) b->UpdateView(0);
    // With no boss isActivated stays false, because AfterActivate returns before it starts the
    // routine.
    if (!m_targetBoss) return;
    SetBossName();
    m_bossHpTxt->setText("0");
    m_playerHpTxt->setText("0");
    m_playerHpSlider.setActive(showPlayerHp);
    UIBase::onActivate(param);
}

void UIBossMain_Wasteland::SetBossName() {
    // The guild cash boss never climbs within a fight: it shows the level its record names. Any other boss shows the
    // level it has climbed to, in whatever mode it fights.
    int level = m_targetBoss ? m_targetBoss->curLevel : 0;
    if (dynamic_cast<const GuildCashBossUnit*>(m_targetBoss.get()))
        if (auto monster = GuildCashBossDataSet::GetGuildCashBossMonster()) level = monster->current_grade;
    // The boss's own curLevel stands when the guild record is not there. The cast gives null for a
    // null boss, so it needs no check of its own.
    m_bossLevelTxt->setText(fmt::format("Lv.{}", level));
    m_bossNameTxt->setText(bossName);
}

void UIBossMain_Wasteland::UpdateBossBuff() {
    // The mine's boss is no unit on the field: nothing can buff it, so it shows no icons.
    if (dynamic_cast<MagiciteMineBossUnit*>(m_targetBoss.get())) return;
    // FillBuffIcons empties the icons itself before filling them, so ended buffs disappear even
    // when emptiesIconsEachFrame says no.
    UIBossMain::FillBuffIcons(m_buffList, m_targetBoss.get());
}

void UIBossMain_Wasteland::UpdateBarColor(const ColorPair& front, const ColorPair& back) {
    m_hpFrontImg->gradient = front;
    m_hpBackImg->gradient = back;
}

void UIBossMain_Wasteland::UpdateTimer() { m_bossTimeSlider->setValue(UIBossMain::TimeLeftRatio()); }

void UIBossMain_Wasteland::AfterActivate() {
    UIBase::AfterActivate();
    if (!m_targetBoss) return;
    // The background stays hidden during the opening; the routine decides at its end whether to
    // show it.
    bossHpBg.setActive(false);
    // The opening runs with the first pair in front and plain white behind. The level's colours
    // come with the first update after it, if barFollowsLevel allows them.
    UpdateBarColor(colorList()[0], {engine::Color{1, 1, 1, 1}, engine::Color{1, 1, 1, 1}});
    m_hpSlider->InitHpRatio(UnitBarSource(m_targetBoss), animPlayTime, animDelayTime);
    // A hidden crew bar gets no opening fill.
    if (showPlayerHp) m_playerHpSlider->InitHpRatio(playerGroupBar(), animPlayTime, animDelayTime);
    InitTimeSlider(animPlayTime, animDelayTime);
}

void UIBossMain_Wasteland::InitTimeSlider(float initTime, float delayTime) {
    // Ends a count that is still running, so only one routine writes the texts and sets
    // isActivated.
    timeInitCoroutine.stop();
    timeInitCoroutine = startRoutine(InitTimeSliderCoroutine(initTime, delayTime));
}

engine::Routine UIBossMain_Wasteland::InitTimeSliderCoroutine(float initTime, float delayTime) {
    float ratio = 0;
    m_bossTimeSlider->setValue(0);
    if (delayTime > 0) co_await engine::seconds(delayTime);
    // The crew's number counts up to its maximum health as it stands in each frame.
    auto groupMax = [] {
        auto* root = CombatMain::instance();
        return root ? root->m_playerGroup.GetGroupMaxHp() : BBNumber::Zero;
    };
    // The level's health is what the boss reports as its maximum.
    auto levelHp = [this] {
        return m_targetBoss ? m_targetBoss->GetStat(foundation::StatType::MaxHp) : BBNumber::Zero;
    };
    // The ratio grows by each frame's share of initTime: with 1 second and frames of 0.25 it takes
    // four steps. The time is used as given, not divided by the battle's speed. A time of 0 skips
    // the loop.
    for (float t = 0; t < initTime;) {
        float dt = engine::Time::deltaTime;
        t += dt;
        ratio += initTime > 0 ? dt / initTime : 1;
        m_bossHpTxt->setText((levelHp() * static_cast<double>(ratio)).toDmgString(0, 2));
        m_playerHpTxt->setText((groupMax() * static_cast<double>(ratio)).toDmgString(0, 2));
        m_bossTimeSlider->setValue(std::min(1.f, ratio));
        co_await engine::nextFrame();
    }
    // The loop can end a little past the full ratio or not run at all, so the final numbers and
    // the full time bar are written outright.
    m_bossHpTxt->setText(levelHp().toDmgString(0, 2));
    m_playerHpTxt->setText(groupMax().toDmgString(0, 2));
    m_bossTimeSlider->setValue(1);
    bossHpBg.setActive(hpBackgroundAfterIntro());
    timeInitCoroutine = {};
    // Set last, since update would otherwise write the same texts and bars while the count still
    // runs.
    isActivated = true;
}

void UIBossMain_Wasteland::update() {
    if (!isActivated) return;
    if (emptiesIconsEachFrame())
        for (auto* b : m_buffList.all()) b->UpdateView(0);
    if (!m_targetBoss) {
        m_bossHpTxt->setText("");
        return;
    }
    // Repeated each frame because the level can rise during the fight, and done before the check
    // for death, so a dead boss still shows its final level.
    SetBossName();
    if (!m_targetBoss->IsAlive()) {
        m_bossHpTxt->setText("");
        // Fully transparent colours hide the back bar, which would otherwise still show the next
        // level's colours behind the front one.
        m_hpBackImg->gradient = ColorPair{engine::Color{0, 0, 0, 0}, engine::Color{0, 0, 0, 0}};
        return;
    }
    // The bar gets a plain ratio here, while its opening was given the boss as a source.
    m_hpSlider->SetHpRatio(m_targetBoss->GetRemainHpRatio());
    if (auto bar = playerGroupBar()) m_playerHpSlider->SetHpRatio(bar);
    UpdateBossBuff();
    if (auto* root = CombatMain::instance())
        m_playerHpTxt->setText(root->m_playerGroup.GetGroupCurHp().toDmgString(0, 2));
    // Colours are picked again every frame, so a new level changes both bars in the frame it is
    // seen.
    if (barFollowsLevel()) {
        auto [front, back] = ColorIndexes(m_targetBoss->curLevel);
        UpdateBarColor(colorList()[front], colorList()[back]);
    }
    // The opening count ended on the level's full health; from now on the number comes from
    // shownBossHp.
    m_bossHpTxt->setText(shownBossHp().toDmgString(0, 2));
    UpdateTimer();
}

// Needs a boss: update calls it only after its checks for null and death.
BBNumber UIBossMain_Wasteland::shownBossHp() const { return m_targetBoss->GetCurLeftHp(); }

void UIBossMain_Wasteland::onDeactivate() {
    m_targetBoss = nullptr;
    isActivated = false;
    // With a null source the health bar no longer follows the boss released above.
    m_hpSlider->InitHpRatio(nullptr, 0, 0);
    UIBase::onDeactivate();
}

// The farm boss's bar.

ParamRef UIBossMainFame::MakeParam(engine::Ref<LevelingBossUnit> bossUnit, const std::string& desc, float animTime,
                                   float delayTime) {
    // Carries no show_player_hp, which UIBossMain_Wasteland::onActivate reads as true when it is
    // missing.
    auto p = ::makeParam();
    p->set("boss_unit", bossUnit);
    p->set("boss_desc", desc);
    p->set("anim_time", animTime);
    p->set("delay_time", delayTime);
    return p;
}

void UIBossMainFame::SetBossName() {
    // Takes the level from the boss alone, without the guild record that
    // UIBossMain_Wasteland::SetBossName looks up.
    m_bossLevelTxt->setText(fmt::format("Lv.{}", m_targetBoss ? m_targetBoss->curLevel : 0));
    m_bossNameTxt->setText(bossName);
}

// Makes no exception for the mine's boss: whichever boss is set has its running buffs shown, and
// none leaves the icons empty.
void UIBossMainFame::UpdateBossBuff() { UIBossMain::FillBuffIcons(m_buffList, m_targetBoss.get()); }

}  // namespace features
