#include "features/stage/screens/StageMonsterInfo.h"

#include <cmath>

#include "engine/scene/GameObject.h"
#include "engine/scene/Time.h"
#include "features/battle/battle/engine/CombatMain.h"
#include "features/battle/battle/units/CombatUnit.h"
#include "features/battle/screens/BattleBars.h"
#include "features/stage/data/StageTables.h"
#include "features/startup/UIMain.h"
#include "foundation/core/Locale.h"
#include "foundation/core/Log.h"
#include "foundation/core/ZUtil.h"

using features::CombatMain;
using features::CombatUnit;
using foundation::Log;

void StageMonsterInfo::Init(engine::Label& countdown) {
    instance = this;
    isInit = true;
    _mainLineCountdownText = countdown.handle<engine::Label>();
    // Every hit on a stage monster or boss moves the panel's health bar to that unit.
    CombatMain::onMonsterHpChanged.add(*this, [](CombatUnit& unit) { UpdateTargetHpRatio(unit); });
    if (!m_timeFillImg)
        if (auto* fill = m_timeSlider->gameObject().findDeep("Fill"))
            if (auto* image = fill->getComponent<engine::Image>()) m_timeFillImg.set(*image);
}

void StageMonsterInfo::onDestroy() {
    if (_fill.valid()) _fill.stop();
    if (instance == this) instance = nullptr;
}

void StageMonsterInfo::SetStageIdx(const features::StageData& data) {
    if (!isInit || !instance) {
        Log::w("StageMonsterInfo::SetStageIdx() - Uninitialized. CHECK THIS OUT");
        return;
    }
    std::string name;
    auto row = data.model();
    // A stage past its row's last index is the table played again.
    if (row && data.stageIdx() > row->end_idx) name = foundation::Locale::get("STAGE.CYCLE", "LOOP_default") + " ";
    name += foundation::Locale::get(data.stageNameKey(), data.stageNameKey());
    instance->m_stageNameText->setText(name);
    instance->m_stageIdxText->setText(foundation::ZUtil::commaNotation(data.stageIdx()));
}

void StageMonsterInfo::SetTargetUnit(const std::shared_ptr<CombatUnit>& unit) {
    if (!isInit || !instance) {
        Log::w("StageMonsterInfo::SetTargetUnit() - Uninitialized. CHECK THIS OUT");
        return;
    }
    auto& self = *instance;
    self.m_targetUnit = unit;
    self.isTimerOn = false;
    if (unit) {
        self.m_hpSlider->InitHpRatio(features::UnitBarSource(unit), 0.8f, 0);
        self.InitTimeSlider();
        return;
    }
    // A fill still under way would raise the emptied bar again and restart the time with no foe.
    if (self._fill.valid()) self._fill.stop();
    self.m_timeSlider->setValue(0);
    self.m_hpSlider->InitHpRatio(nullptr, 0.8f, 0);
    self._mainLineCountdownLastSec = EMPTY_SEC;
    if (auto* label = self._mainLineCountdownText.tryGet()) label->setText("");
}

void StageMonsterInfo::UpdateTargetHpRatio(CombatUnit& unit) {
    if (!isInit || !instance) {
        Log::w("StageMonsterInfo::UpdateTargetHpRatio() - Uninitialized. CHECK THIS OUT");
        return;
    }
    instance->m_targetUnit = unit.shared_from_this();
    instance->m_hpSlider->SetHpRatio(features::UnitBarSource(unit.shared_from_this()));
}

void StageMonsterInfo::InitTimeSlider() {
    if (_fill.valid()) _fill.stop();
    // A new foe's bar fills in white, whatever colour the last stage's time left it in.
    if (m_timeFillImg) {
        m_timeFillImg->color = engine::Color(1, 1, 1, 1);
        m_timeFillImg->gradient.reset();
    }
    m_timeSlider->setValue(0);
    // The bar fills as the ship comes up to the foe; a faster ship fills it sooner. It fills on the UI root: the
    // ship fights on under a page over the stage, and a foe met there must start its bar all the same, or back on
    // the stage the bar stays empty until the next foe.
    engine::Component* host = startup::UIMain::instance;
    if (!host) host = this;
    _fill = host->startRoutine(fillTime(0.8f / std::max(0.1f, CombatMain::GetCorvaneSpd())));
}

engine::Routine StageMonsterInfo::fillTime(float playTime) {
    auto self = handle<StageMonsterInfo>();
    float elapsed = 0, value = 0;
    while (elapsed < playTime) {
        auto* s = self.tryGet();
        if (!s) co_return;
        float dt = engine::Time::deltaTime;
        value += dt / playTime;
        elapsed += dt;
        s->m_timeSlider->setValue(std::min(value, 1.f));
        co_await engine::nextFrame();
    }
    if (auto* s = self.tryGet()) {
        s->m_timeSlider->setValue(1);
        s->isTimerOn = true;
    }
}

void StageMonsterInfo::update() {
    if (!isInit) return;
    if (CombatMain::isPlaying()) UpdateTimer();
    RefreshMainLineCountdownText();
}

void StageMonsterInfo::UpdateTimer() {
    auto* root = CombatMain::instance();
    if (!isTimerOn || !root) return;
    if (root->m_stageExpireAt <= 0 || root->m_expireTime <= 0) {
        m_timeSlider->setValue(0);
        return;
    }
    float ratio = static_cast<float>((root->m_stageExpireAt - root->m_gameTime) / root->m_expireTime);
    if (m_timeFillImg) {
        engine::Color colour = ratio <= 0.3f   ? engine::Color(1, 0, 0, 1)
                               : ratio <= 0.6f ? engine::Color(1, 0.92156863f, 0.015686275f, 1)
                                               : engine::Color(1, 1, 1, 1);
        m_timeFillImg->color = colour;
        m_timeFillImg->gradient.reset();
    }
    m_timeSlider->setValue(std::clamp(ratio, 0.f, 1.f));
}

std::string StageMonsterInfo::countdownText(double secondsLeft) {
    int seconds = secondsLeft > 0 ? static_cast<int>(std::ceil(secondsLeft)) : 0;
    return std::to_string(seconds) + "s";
}

void StageMonsterInfo::RefreshMainLineCountdownText() {
    auto* label = _mainLineCountdownText.tryGet();
    if (!label) return;
    auto* root = CombatMain::instance();
    bool running = !m_targetUnit.expired() && root && CombatMain::isInit() && CombatMain::isPlaying() &&
                   (CombatMain::IsStageMode() || CombatMain::IsBossMode()) && root->m_stageExpireAt > 0;
    if (running) {
        double left = root->m_stageExpireAt - root->m_gameTime;
        int seconds = left > 0 ? static_cast<int>(std::ceil(left)) : 0;
        if (seconds == _mainLineCountdownLastSec) return;
        _mainLineCountdownLastSec = seconds;
        label->setText(countdownText(left));
        return;
    }
    if (_mainLineCountdownLastSec == EMPTY_SEC) return;
    _mainLineCountdownLastSec = EMPTY_SEC;
    label->setText("");
}
