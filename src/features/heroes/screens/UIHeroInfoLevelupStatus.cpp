/*
 * Shows a hero's stats for stage or arena battles behind two toggles, and finds the value labels
 * of a separate attribute panel. Both modes write their rows through buildFor, reached from the
 * toggle handlers or straight from build. The stored state keeps a repeated toggle event from
 * building the same view twice. Both components set themselves up on first use, so opening them
 * again binds nothing twice.
 */
#include "features/heroes/screens/UIHeroInfoLevelupStatus.h"

#include "features/battle/data/BattleEnums.h"
#include "features/captain/data/PlayerCaptain.h"
#include "features/heroes/data/HeroDataSet.h"
#include "features/player/data/PlayerDataSet.h"

namespace features {

using foundation::StatType;

void UIHeroInfoLevelupStatus::onCreate() {
    if (_created) return;
    _created = true;
    for (auto& [stat, slot] : _statSlots.byStat()) _slotDic.set(stat, slot->handle<SlotStat>());
    _pveToggle->onValueChanged.add(*this, [this](bool on) { onChangePvEToggle(on); });
    _pvpToggle->onValueChanged.add(*this, [this](bool on) { onChangePvPToggle(on); });
}

void UIHeroInfoLevelupStatus::build(int heroId) {
    onCreate();
    _heroId = heroId;
    // A toggle that is already on has no change to report, so the rows are built directly.
    // Otherwise switching it on is relied on to reach buildPvE through its handler.
    if (_pveToggle->isOn())
        buildPvE();
    else
        _pveToggle->setOn(true);
    gameObject().setActive(true);
}

void UIHeroInfoLevelupStatus::buildFor(bool arena) {
    auto captain = PlayerDataSet::GetPlayerCaptain();
    int captainGrade = captain ? captain->grade : 0;
    // An inactive hero counts as missing and falls back to the table's base stats, which are the
    // same in both modes. With no table row either, each stat shows 0.
    auto hero = HeroDataSet::IsActiveHero(_heroId) ? HeroDataSet::getHero(_heroId) : nullptr;
    auto model = HeroDataSet::getHeroModel(_heroId);
    for (auto& [stat, slot] : _slotDic) {
        // The handle may no longer lead to a slot; such a stat is skipped and the others are still
        // filled.
        auto* row = slot.tryGet();
        if (!row) continue;
        if (hero)
            row->buildStat(stat,
                           hero->GetStatValue(stat, captainGrade, arena ? GameMode::Arena : GameMode::Stage, false));
        else
            row->buildStat(stat, BBNumber(model ? model->getBaseStat(stat) : 0.0f));
    }
}

void UIHeroInfoLevelupStatus::buildPvE() { buildFor(false); }
void UIHeroInfoLevelupStatus::buildPvP() { buildFor(true); }

void UIHeroInfoLevelupStatus::onChangePvEToggle(bool isOn) {
    // The event for switching off is ignored, as the toggle going on does the building. The state
    // check drops a repeat for the view already chosen.
    if (!isOn || _statusState == StatusState::PvE) return;
    _statusState = StatusState::PvE;
    buildPvE();
}

void UIHeroInfoLevelupStatus::onChangePvPToggle(bool isOn) {
    if (!isOn || _statusState == StatusState::PvP) return;
    _statusState = StatusState::PvP;
    buildPvP();
}

void UIHeroInfoLevelupStatus::onDeactivate() {
    // None matches neither mode, so the next toggle event builds again even for the mode shown
    // last, which matters when another hero is opened.
    _statusState = StatusState::None;
    gameObject().setActive(false);
}

void UIHeroInfoAttribute::onCreate() {
    if (_created) return;
    _created = true;
    // A missing node or label gives an empty handle, so a layout may lack some of the lines.
    auto bind = [this](const char* path) {
        auto* node = gameObject().find(path);
        auto* label = node ? node->getComponent<engine::Label>() : nullptr;
        return label ? label->handle<engine::Label>() : engine::Handle<engine::Label>();
    };
    attackValue = bind("AttackSlot/ValueText");
    criticalValue = bind("CriticalSlot/ValueText");
    defenseValue = bind("DefenseSlot/ValueText");
    hpValue = bind("HpSlot/ValueText");
    sailorAbility1Value = bind("Ability1Slot/ValueText");
    sailorAbility2Value = bind("Ability2Slot/ValueText");
}

void UIHeroInfoAttribute::onActivate(int heroId_) {
    onCreate();
    heroId = heroId_;
    buildAttribute();
    gameObject().setActive(true);
}

void UIHeroInfoAttribute::onDeactivate() { gameObject().setActive(false); }

engine::Ref<Hero> UIHeroInfoAttribute::hero() const { return HeroDataSet::getHero(heroId); }

}  // namespace features
