/*
 * Shows the recorded battles beside live figures of the running stage. The record rows are filled
 * on activation, while the live part is refreshed then and on each update as long as the popup is
 * active. The live part reads the current CombatMain and falls back to zeros when there is none.
 * The health bar is bound to one unit at a time, remembered by a weak pointer so that the popup
 * does not keep a dead foe alive.
 */
#include "features/stage/screens/record/PopupStageRecordInfo.h"

#include <fmt/format.h>

#include <algorithm>
#include <cmath>

#include "features/battle/battle/engine/CombatMain.h"
#include "features/battle/battle/field/CombatGroup.h"
#include "features/battle/battle/units/CombatUnit.h"
#include "features/battle/screens/BattleBars.h"
#include "foundation/core/BBNumber.h"
#include "foundation/core/CommonEnum.h"
#include "foundation/core/Locale.h"
#include "foundation/ui/UIManager.h"

using features::CombatMain;
using features::CombatUnit;
using features::StageBattleRecordLogic;
using foundation::Locale;

namespace {

/// Whole seconds as two-digit hours, minutes and seconds.
std::string clockText(int seconds) {
    // A countdown that has already run out shows as 00:00:00 instead of negative parts.
    seconds = std::max(0, seconds);
    // 3725 seconds give 1 hour, 62 % 60 = 2 minutes and 5 seconds: 01:02:05.
    return fmt::format("{:02}:{:02}:{:02}", seconds / 3600, seconds / 60 % 60, seconds % 60);
}

}  // namespace

void StageBattleRecordItem::Build(const std::optional<StageBattleRecordLogic::RecordData>& record) {
    // Set in both directions, since a row hidden earlier must come back once it has a record.
    gameObject().setActive(record.has_value());
    if (!record) return;
    Text_outcome->setText(record->isWin ? Locale::get("STAGE_RECORD.WIN", "胜")
                                        : Locale::get("STAGE_RECORD.LOSE", "败"));
    Text_stage->setText(
        Locale::format(Locale::get("STAGE_RECORD.STAGE", "关卡：{0}"), {std::to_string(record->stage)}));
    // A battle shorter than one second is shown as lasting 1 second.
    Text_harm->setText(Locale::format(Locale::get("STAGE_RECORD.DAMAGE", "本关造成总伤害：{0}（{1}秒）"),
                                      {record->totalDamage, std::to_string(std::max(1, record->battleSeconds))}));
    // Wound and frostbite damage are stored as text, and an empty one is shown as 0.
    auto orZero = [](const std::string& s) { return s.empty() ? std::string("0") : s; };
    if (Text_woundHarm)
        Text_woundHarm->setText(
            Locale::format(Locale::get("STAGE_RECORD.WOUND", "伤痕：{0}"), {orZero(record->woundDamage)}));
    if (Text_frostbiteHarm)
        Text_frostbiteHarm->setText(
            Locale::format(Locale::get("STAGE_RECORD.FROSTBITE", "冻伤：{0}"), {orZero(record->frostbiteDamage)}));
    Text_recordingTime->setText(record->recordingTime);
}

void PopupStageRecordInfo::onCreate() {
    UIBase::onCreate();
    _dimBtn->onClick.add(*this, [this] { OnClickDimBtn(); });
}

void PopupStageRecordInfo::onActivate(const ParamRef& param) {
    UIBase::onActivate(param);
    BuildRecordList();
    UpdateRealtimeBattleInfo();
}

void PopupStageRecordInfo::onDeactivate() {
    UIBase::onDeactivate();
    // Forgetting the unit makes the next refresh set the health bar up from the start, even for
    // the same foe.
    _cachedBossUnit.reset();
}

void PopupStageRecordInfo::update() {
    if (isActive) UpdateRealtimeBattleInfo();
}

void PopupStageRecordInfo::BuildRecordList() {
    auto records = StageBattleRecordLogic::GetRecords();
    if (_emptyNote) _emptyNote->setActive(records.empty());
    for (size_t i = 0; i < StageBattleRecordItems.size(); ++i) {
        std::optional<StageBattleRecordLogic::RecordData> record;
        // Rows without a record get an empty optional and hide themselves; records beyond the last
        // row are not shown.
        if (i < records.size()) record = records[i];
        StageBattleRecordItems[static_cast<long long>(i)].Build(record);
    }
}

void PopupStageRecordInfo::UpdateSaveCountdownText() {
    if (!Text_saveCountdown) return;
    Text_saveCountdown->setText(Locale::format(Locale::get("STAGE_RECORD.SAVE_COUNTDOWN", "保存倒计时：{0}"),
                                               {clockText(StageBattleRecordLogic::GetRemainSecondsToNextRecord())}));
}

std::shared_ptr<CombatUnit> PopupStageRecordInfo::GetCurrentBossUnit(CombatMain* root) {
    if (!root) return nullptr;
    const auto& units = root->m_enemyGroup.m_unitList;
    // Two passes, so a boss anywhere in the list wins over an ordinary foe standing before it. The
    // unit info is tested before info() is called.
    for (const auto& unit : units)
        if (unit && unit->unit_info && unit->info().isBossMonster()) return unit.shared();
    for (const auto& unit : units)
        if (unit) return unit.shared();
    return nullptr;
}

void PopupStageRecordInfo::UpdateRealtimeBattleInfo() {
    // Comes before the battle check because this countdown does not need a running battle.
    UpdateSaveCountdownText();
    auto* root = CombatMain::instance();
    // Clears only the boss part, so a stage with no foes still shows its number and time.
    auto unbind = [this] {
        Text_BossHPValue->setText("0/0");
        HP_Boss->InitHpRatio(nullptr, 0, 0);
        _cachedBossUnit.reset();
    };
    if (!root) {
        Text_curStage->setText(Locale::format(Locale::get("STAGE_RECORD.CURRENT_STAGE", "当前关卡{0}"), {"0"}));
        Text_countdown->setText(Locale::format(Locale::get("STAGE_RECORD.STAGE_COUNTDOWN", "关卡倒计时{0}秒"), {"0"}));
        Slider_Time->setValue(0);
        unbind();
        return;
    }
    Text_curStage->setText(Locale::format(Locale::get("STAGE_RECORD.CURRENT_STAGE", "当前关卡{0}"),
                                          {std::to_string(std::max(0, CombatMain::m_curStageIdx()))}));
    // Stays at 0 once the game time has passed the stage's end.
    double left = std::max(0.0, root->m_stageExpireAt - root->m_gameTime);
    // Rounded up, so 12.3 seconds left read as 13 and 0 appears only when the time is really over.
    Text_countdown->setText(Locale::format(Locale::get("STAGE_RECORD.STAGE_COUNTDOWN", "关卡倒计时{0}秒"),
                                           {std::to_string(static_cast<long long>(std::ceil(left)))}));
    // At least 1, which keeps the division below from dividing by zero. With 30 of 120 seconds
    // left the gauge stands at 0.25.
    double full = std::max(1.0, static_cast<double>(root->m_expireTime));
    Slider_Time->setValue(static_cast<float>(std::clamp(left / full, 0.0, 1.0)));

    auto boss = GetCurrentBossUnit(root);
    if (!boss) {
        unbind();
        return;
    }
    // The bar is initialised only when the foe changes; later refreshes just set the ratio. If the
    // remembered unit is gone, lock() gives null, which differs from the new foe and starts a
    // fresh binding.
    if (_cachedBossUnit.lock() != boss) {
        HP_Boss->InitHpRatio(features::UnitBarSource(boss), 0, 0);
        _cachedBossUnit = boss;
    }
    HP_Boss->SetHpRatio(features::UnitBarSource(boss));
    Text_BossHPValue->setText(boss->GetCurHp(true).toSimpleString(0, 2) + "/" +
                              boss->GetStat(foundation::StatType::MaxHp).toSimpleString(0, 2));
}

void PopupStageRecordInfo::OnClickDimBtn() { UIManager::hide(UI::Type::PopupStageRecordInfo); }
